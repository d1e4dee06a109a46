// The one wrapper over the host's POSIX sockets. Only host_socket.cpp sees
// the host's socket headers; everything here uses plain types: host
// descriptors as int, IPv4 addresses as uint32_t in network order, ports in
// host order, and failures as negative Windows Sockets error numbers
// (-WSAEWOULDBLOCK, -WSAECONNREFUSED, ...). Every descriptor is non-blocking;
// the layer waits for it itself. Sending never raises SIGPIPE.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win16::host {

struct Endpoint {
  uint32_t address = 0;  // network order
  uint16_t port = 0;     // host order
};

// Options the layer passes on to the host under its own names.
enum class Option { ReuseAddr, KeepAlive, SendBuffer, ReceiveBuffer, OobInline, NoDelay, Broadcast };

int OpenSocket(bool stream);  // a new non-blocking descriptor, or -error
void CloseSocket(int fd);
// Linger at the host: on with 0 seconds resets the connection on close; off
// closes gracefully in the background.
int SetLinger(int fd, bool on, int seconds);
int Bind(int fd, Endpoint local);
int Listen(int fd, int backlog);
int Accept(int fd, Endpoint* peer);  // a new non-blocking descriptor, or -error
// 0 when connected at once, -WSAEWOULDBLOCK while the attempt runs.
int Connect(int fd, Endpoint peer);
int PendingError(int fd);  // SO_ERROR as a Windows Sockets number (0 = none); reading clears it

struct Flags {
  bool oob = false;
  bool peek = false;
  bool dontroute = false;
};
int Send(int fd, const void* data, size_t length, Flags flags);
int Receive(int fd, void* buffer, size_t length, Flags flags);
int SendTo(int fd, const void* data, size_t length, Flags flags, Endpoint to);
int ReceiveFrom(int fd, void* buffer, size_t length, Flags flags, Endpoint* from);
// A datagram: as ReceiveFrom, but one longer than the buffer fills it and
// gives -WSAEMSGSIZE (the rest of it is lost, as Windows Sockets has it).
int ReceiveDatagram(int fd, void* buffer, size_t length, Flags flags, Endpoint* from);
// One byte peeked without waiting: 1 data, 0 the peer closed, or -error
// (-WSAEWOULDBLOCK when nothing is there yet).
int PeekByte(int fd);
int Shutdown(int fd, int how);  // 0 receive, 1 send, 2 both

int LocalName(int fd, Endpoint* local);
int PeerName(int fd, Endpoint* peer);
int SetOption(int fd, Option option, int value);
int GetOption(int fd, Option option, int* value);
int BytesReadable(int fd);  // FIONREAD, or -error
int AtOobMark(int fd);      // 1 at the mark (or no urgent data), 0 before it, or -error

int HostName(char* buffer, size_t size);  // 0, or -error

// A descriptor that always polls readable: waking a task's wait at once.
int AlwaysReadyFd();

}  // namespace win16::host
