// KVLLPR's string table by id, read as LoadString reads a program's
// strings. The texts are those of res/kvllpr.rc.
#pragma once

#include "win/types.h"

constexpr UINT kIdsSocketError = 1;    // second half of the socket error box
constexpr UINT kIdsSocketCall = 2;     // "Function: %s. Error Code: %d:"
constexpr UINT kIdsNoConnect = 3;
constexpr UINT kIdsNoSpoolFile = 4;
constexpr UINT kIdsRefused = 6;        // one-byte refusal, followed by ": code"
constexpr UINT kIdsClosed = 7;         // the server closed before the last acknowledgement
constexpr UINT kIdsNoSourcePort = 8;
constexpr UINT kIdsNoAnswer = 9;

// Copies the string into buffer (at most size - 1 characters and a NUL);
// returns the characters copied, 0 for an unknown id.
int LoadClientString(UINT id, LPSTR buffer, int size);
