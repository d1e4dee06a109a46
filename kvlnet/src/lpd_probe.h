// The LPD queue probe: before a port is connected to an LPR queue, the
// driver checks that the server answers for it (RFC 1179 receive-job
// command, any answer, then abort). Blocking calls are bounded by a 60 s
// timer whose procedure cancels them.
#pragma once

#include "win/types.h"
#include "win/winsock.h"

constexpr UINT kProbeWaitMs = 60000;
constexpr WORD kProbeFirstSourcePort = 1023;
constexpr WORD kProbeSkippedSourcePort = 721;
constexpr int kProbeBindAttempts = 303;
constexpr int kProbeConnectAttempts = 7;
constexpr u_short kLpdPort = 515;

// Back to 1023; done when the driver loads.
void ResetProbeSourcePort();

enum LpdConnectResult { kLpdConnected = 0, kLpdSocketFailed = 1, kLpdNoAnswer = 2 };
// Connects a blocking socket from a reserved source port; *out is the
// socket when the result is kLpdConnected.
LpdConnectResult ConnectLpd(u_long address, u_short port, SOCKET* out);

// True when the server at host answers the receive-job command for queue.
bool ProbeLpdQueue(LPCSTR host, LPCSTR queue);

// NETTIMERPROC (export 522): ends the blocking call of the probe.
void NETTIMERPROC(HWND hwnd, UINT msg, UINT id, DWORD time);
