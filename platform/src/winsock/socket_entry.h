// What every call on a socket does first, and the socket operations the
// calls share: settling a connect, closing, peeking.
#pragma once

#include "winsock/socket_record.h"

namespace win16::winsock {

// Records the error for WSAGetLastError and returns SOCKET_ERROR.
int Fail(int error);
// Checks what every call on a socket checks first: Windows Sockets started
// by this task, no blocking call running. Sets the error and returns false.
bool Enter();
// Enter, then the socket: nullptr (WSAENOTSOCK set) when it is unknown.
WinSocket* EnterSocket(SOCKET s);

// Settles a connect in progress without waiting: Connected or ConnectFailed
// (connect_error set) once the host has decided. True when settled.
bool SettleConnect(WinSocket& s);

// Closes a socket as closesocket does, without the checks: drops its
// queued notices, applies its linger setting.
// A blocking call of another task on the socket ends (WSAENOTSOCK): its wait
// is woken, since a host descriptor closed under a poll() never wakes it, and
// so is the wait of the window's task, whose poll() keeps the host socket
// open while it lasts.
void CloseNow(SOCKET s);

// Peeks one byte of a stream socket; a reset found this way (which the host
// reports only once) is kept for the next receive.
int Peek(WinSocket& s);

}  // namespace win16::winsock
