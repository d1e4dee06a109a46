// The ids of KVLLPR's strings (res/kvllpr.rc), read with LoadString.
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

