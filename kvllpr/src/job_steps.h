// The steps of the job after the connection.
#pragma once

#include "client_state.h"

// Sends every byte; re-registers the socket's notices afterwards, which
// brings a fresh FD_WRITE. False (after the socket error box) on failure.
bool SendAll(ClientState* s, const char* data, int length);
