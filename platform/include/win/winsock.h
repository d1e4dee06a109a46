// Windows Sockets 1.1 over the host's sockets, with Windows Sockets' own
// semantics: WSAE error numbers, blocking calls with a blocking hook,
// WSAAsyncSelect notices and asynchronous host lookups posted to windows.
#pragma once

#include <sys/select.h>
#include <sys/time.h>
#include <sys/types.h>

#include <cstdlib>

#include "win/types.h"

// The host's C library declares its own fd_set, timeval, select and u_long;
// they are included first and renamed here, so that a program sees only the
// Windows Sockets forms. Code that needs the host's forms never includes this
// file.
#undef FD_SETSIZE
#undef FD_CLR
#undef FD_SET
#undef FD_ZERO
#undef FD_ISSET
// Macros rewrite every later use of these names, so struct fd_set below really declares
// win16_fd_set and a call to select links to win16_select. A host header first included after this
// point would have its own names rewritten too, which is why the system includes stay above.
#define fd_set win16_fd_set
#define timeval win16_timeval
#define select win16_select

typedef unsigned char u_char;
typedef unsigned short u_short;
typedef unsigned int u_int;
// u_long is 32 bits in Windows Sockets (so FIONBIO is 0x8004667E); the
// host's C library has a 64-bit one of its own, renamed here as above.
#define u_long win16_u_long
typedef uint32_t u_long;

// Socket numbers are the layer's own, 16 bits wide as in Windows 3.1.
typedef WORD SOCKET;
// SOCKET is unsigned, so a failed socket or accept shows as 65535 and a test such as s < 0 is
// never true. Compare with INVALID_SOCKET; SOCKET_ERROR is for the calls that return int.
#define INVALID_SOCKET ((SOCKET)0xFFFF)
#define SOCKET_ERROR (-1)

// Limits how many sockets a set holds, not how large their numbers may be: socket 500 fits as well
// as socket 5.
#define FD_SETSIZE 64
// A counted list rather than the host's bit mask. Only the first fd_count entries mean anything,
// so a set needs FD_ZERO before its first use.
struct fd_set {
  u_short fd_count;
  SOCKET fd_array[FD_SETSIZE];
};
int __WSAFDIsSet(SOCKET s, fd_set* set);
// Removes the first match by moving the later entries down, with i_ going on from search index to
// move index. Clearing 7 from {5, 7, 9} finds i_ = 1, copies 9 into slot 1 and leaves fd_count at
// 2. The break is needed because i_ no longer marks a search position. A socket that is not in the
// set changes nothing.
#define FD_CLR(fd, set)                                            \
  do {                                                             \
    u_short i_;                                                    \
    for (i_ = 0; i_ < (set)->fd_count; i_++) {                     \
      if ((set)->fd_array[i_] == (fd)) {                           \
        while (i_ < (set)->fd_count - 1) {                         \
          (set)->fd_array[i_] = (set)->fd_array[i_ + 1];           \
          i_++;                                                    \
        }                                                          \
        (set)->fd_count--;                                         \
        break;                                                     \
      }                                                            \
    }                                                              \
  } while (0)
// Appends without looking for duplicates, so a socket added twice takes two slots and one FD_CLR
// leaves the other. A full set drops the socket without notice. The set argument is evaluated more
// than once and must have no side effects.
#define FD_SET(fd, set)                                                        \
  do {                                                                         \
    if ((set)->fd_count < FD_SETSIZE) (set)->fd_array[(set)->fd_count++] = (fd); \
  } while (0)
#define FD_ZERO(set) ((set)->fd_count = 0)
#define FD_ISSET(fd, set) __WSAFDIsSet((SOCKET)(fd), (fd_set*)(set))

struct timeval {
  long tv_sec;
  long tv_usec;
};

// Leaves seven bits for the parameter size, so a command can describe at most 127 bytes.
#define IOCPARM_MASK 0x7f
#define IOC_VOID 0x20000000
#define IOC_OUT 0x40000000
#define IOC_IN 0x80000000
// Packs a command as direction in the top bits, parameter size from bit 16, group letter from bit
// 8 and number in the low byte. The type given as t therefore changes the command's value.
#define _IOR(x, y, t) (IOC_OUT | (((long)sizeof(t) & IOCPARM_MASK) << 16) | ((x) << 8) | (y))
#define _IOW(x, y, t) (IOC_IN | (((long)sizeof(t) & IOCPARM_MASK) << 16) | ((x) << 8) | (y))
#define FIONREAD _IOR('f', 127, u_long)
// Built from 0x80000000, size 4 as 0x00040000, 'f' as 0x6600 and 126 as 0x7E. An eight-byte u_long
// would give 0x8008667E, which no longer matches the Windows number.
#define FIONBIO _IOW('f', 126, u_long)
#define SIOCATMARK _IOR('s', 7, u_long)

struct hostent {
  char* h_name;
  char** h_aliases;
  short h_addrtype;
  short h_length;
  char** h_addr_list;
};
// A plain text macro: it rewrites any later identifier h_addr, and reads the first list entry
// without checking that there is one.
#define h_addr h_addr_list[0]

struct servent {
  char* s_name;
  char** s_aliases;
  // Held in network byte order: port 80 reads as 20480 on a little-endian host until it goes
  // through ntohs.
  short s_port;
  char* s_proto;
};

struct protoent {
  char* p_name;
  char** p_aliases;
  short p_proto;
};

#define IPPROTO_IP 0
#define IPPROTO_TCP 6
#define IPPROTO_UDP 17

#define IPPORT_FTP 21
#define IPPORT_RESERVED 1024

struct in_addr {
  union {
    struct {
      u_char s_b1, s_b2, s_b3, s_b4;
    } S_un_b;
    struct {
      u_short s_w1, s_w2;
    } S_un_w;
    uint32_t S_addr;
  } S_un;
};
#define s_addr S_un.S_addr

#define INADDR_ANY ((uint32_t)0x00000000)
// Given in host order, so it needs htonl before it goes into s_addr. INADDR_ANY and
// INADDR_BROADCAST read the same in either order.
#define INADDR_LOOPBACK 0x7f000001
#define INADDR_BROADCAST ((uint32_t)0xffffffff)
// Has the same bits as INADDR_BROADCAST, so an inet_addr result cannot tell a malformed string
// from 255.255.255.255.
#define INADDR_NONE 0xffffffff

// The fields take 2 + 2 + 4 + 8 = 16 bytes, the size of sockaddr, so a pointer to one can be cast
// for bind or connect. The port and address are in network order.
struct sockaddr_in {
  short sin_family;
  u_short sin_port;
  struct in_addr sin_addr;
  char sin_zero[8];
};

struct sockaddr {
  u_short sa_family;
  char sa_data[14];
};

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128
struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
};
typedef WSADATA* LPWSADATA;

#define SOCK_STREAM 1
#define SOCK_DGRAM 2
#define SOCK_RAW 3

#define SO_DEBUG 0x0001
#define SO_ACCEPTCONN 0x0002
#define SO_REUSEADDR 0x0004
#define SO_KEEPALIVE 0x0008
#define SO_DONTROUTE 0x0010
#define SO_BROADCAST 0x0020
#define SO_USELOOPBACK 0x0040
#define SO_LINGER 0x0080
#define SO_OOBINLINE 0x0100
// With a 32-bit u_int this is 0xFFFFFF7F, which arrives as -129 in the int optname of setsockopt.
#define SO_DONTLINGER (u_int)(~SO_LINGER)
#define SO_SNDBUF 0x1001
#define SO_RCVBUF 0x1002
#define SO_SNDLOWAT 0x1003
#define SO_RCVLOWAT 0x1004
#define SO_SNDTIMEO 0x1005
#define SO_RCVTIMEO 0x1006
#define SO_ERROR 0x1007
#define SO_TYPE 0x1008
#define TCP_NODELAY 0x0001

#define AF_UNSPEC 0
#define AF_INET 2
#define PF_INET AF_INET
#define SOL_SOCKET 0xffff
#define SOMAXCONN 5

#define MSG_OOB 0x1
#define MSG_PEEK 0x2
#define MSG_DONTROUTE 0x4

#define MAXGETHOSTSTRUCT 1024

// Separate bits, to be combined in the lEvent of WSAAsyncSelect: FD_READ | FD_CLOSE is 0x21. They
// have nothing to do with the FD_SET family of macros.
#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_OOB 0x04
#define FD_ACCEPT 0x08
#define FD_CONNECT 0x10
#define FD_CLOSE 0x20

struct linger {
  u_short l_onoff;
  u_short l_linger;
};

// Keeps these codes apart from the host's errno values, which can number the same error
// differently. WSAEWOULDBLOCK is 10035, whatever the host's EWOULDBLOCK is.
#define WSABASEERR 10000
#define WSAEINTR (WSABASEERR + 4)
#define WSAEBADF (WSABASEERR + 9)
#define WSAEACCES (WSABASEERR + 13)
#define WSAEFAULT (WSABASEERR + 14)
#define WSAEINVAL (WSABASEERR + 22)
#define WSAEMFILE (WSABASEERR + 24)
#define WSAEWOULDBLOCK (WSABASEERR + 35)
#define WSAEINPROGRESS (WSABASEERR + 36)
#define WSAEALREADY (WSABASEERR + 37)
#define WSAENOTSOCK (WSABASEERR + 38)
#define WSAEDESTADDRREQ (WSABASEERR + 39)
#define WSAEMSGSIZE (WSABASEERR + 40)
#define WSAEPROTOTYPE (WSABASEERR + 41)
#define WSAENOPROTOOPT (WSABASEERR + 42)
#define WSAEPROTONOSUPPORT (WSABASEERR + 43)
#define WSAESOCKTNOSUPPORT (WSABASEERR + 44)
#define WSAEOPNOTSUPP (WSABASEERR + 45)
#define WSAEPFNOSUPPORT (WSABASEERR + 46)
#define WSAEAFNOSUPPORT (WSABASEERR + 47)
#define WSAEADDRINUSE (WSABASEERR + 48)
#define WSAEADDRNOTAVAIL (WSABASEERR + 49)
#define WSAENETDOWN (WSABASEERR + 50)
#define WSAENETUNREACH (WSABASEERR + 51)
#define WSAENETRESET (WSABASEERR + 52)
#define WSAECONNABORTED (WSABASEERR + 53)
#define WSAECONNRESET (WSABASEERR + 54)
#define WSAENOBUFS (WSABASEERR + 55)
#define WSAEISCONN (WSABASEERR + 56)
#define WSAENOTCONN (WSABASEERR + 57)
#define WSAESHUTDOWN (WSABASEERR + 58)
#define WSAETOOMANYREFS (WSABASEERR + 59)
#define WSAETIMEDOUT (WSABASEERR + 60)
#define WSAECONNREFUSED (WSABASEERR + 61)
#define WSAELOOP (WSABASEERR + 62)
#define WSAENAMETOOLONG (WSABASEERR + 63)
#define WSAEHOSTDOWN (WSABASEERR + 64)
#define WSAEHOSTUNREACH (WSABASEERR + 65)
#define WSAENOTEMPTY (WSABASEERR + 66)
#define WSAEPROCLIM (WSABASEERR + 67)
#define WSAEUSERS (WSABASEERR + 68)
#define WSAEDQUOT (WSABASEERR + 69)
#define WSAESTALE (WSABASEERR + 70)
#define WSAEREMOTE (WSABASEERR + 71)
#define WSASYSNOTREADY (WSABASEERR + 91)
#define WSAVERNOTSUPPORTED (WSABASEERR + 92)
#define WSANOTINITIALISED (WSABASEERR + 93)
#define WSAHOST_NOT_FOUND (WSABASEERR + 1001)
#define HOST_NOT_FOUND WSAHOST_NOT_FOUND
#define WSATRY_AGAIN (WSABASEERR + 1002)
#define TRY_AGAIN WSATRY_AGAIN
#define WSANO_RECOVERY (WSABASEERR + 1003)
#define NO_RECOVERY WSANO_RECOVERY
#define WSANO_DATA (WSABASEERR + 1004)
#define NO_DATA WSANO_DATA
// The same value as WSANO_DATA, 11004, so a switch cannot have a case for each.
#define WSANO_ADDRESS WSANO_DATA
#define NO_ADDRESS WSANO_ADDRESS

// The error goes in the high word and the length in the low one. A lookup that fails with 11001
// (0x2AF9) and length 0 gives 0x2AF90000.
#define WSAMAKEASYNCREPLY(buflen, error) MAKELONG(buflen, error)
#define WSAMAKESELECTREPLY(event, error) MAKELONG(event, error)
#define WSAGETASYNCBUFLEN(lParam) LOWORD(lParam)
#define WSAGETASYNCERROR(lParam) HIWORD(lParam)
#define WSAGETSELECTEVENT(lParam) LOWORD(lParam)
#define WSAGETSELECTERROR(lParam) HIWORD(lParam)

SOCKET accept(SOCKET s, struct sockaddr* addr, int* addrlen);
int bind(SOCKET s, const struct sockaddr* addr, int namelen);
int closesocket(SOCKET s);
int connect(SOCKET s, const struct sockaddr* name, int namelen);
// The commands encode a four-byte parameter, so argp must point to this header's 32-bit u_long and
// not to a host long.
int ioctlsocket(SOCKET s, long cmd, u_long* argp);
int getpeername(SOCKET s, struct sockaddr* name, int* namelen);
int getsockname(SOCKET s, struct sockaddr* name, int* namelen);
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);
u_long htonl(u_long hostlong);
u_short htons(u_short hostshort);
unsigned long inet_addr(const char* cp);
char* inet_ntoa(struct in_addr in);
int listen(SOCKET s, int backlog);
u_long ntohl(u_long netlong);
u_short ntohs(u_short netshort);
int recv(SOCKET s, char* buf, int len, int flags);
int recvfrom(SOCKET s, char* buf, int len, int flags, struct sockaddr* from, int* fromlen);
// The sets are not const: on return they hold just the ready sockets, so a loop must refill them
// before each call.
int select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const struct timeval* timeout);
int send(SOCKET s, const char* buf, int len, int flags);
int sendto(SOCKET s, const char* buf, int len, int flags, const struct sockaddr* to, int tolen);
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
int shutdown(SOCKET s, int how);
SOCKET socket(int af, int type, int protocol);

struct hostent* gethostbyaddr(const char* addr, int len, int type);
// The result belongs to the library and a later lookup may overwrite it, so copy what must last.
struct hostent* gethostbyname(const char* name);
int gethostname(char* name, int namelen);
struct servent* getservbyport(int port, const char* proto);
struct servent* getservbyname(const char* name, const char* proto);
struct protoent* getprotobynumber(int proto);
struct protoent* getprotobyname(const char* name);

// Must succeed before the other socket calls are used, and each success needs its own WSACleanup.
// Failure is told by the return value, not through WSAGetLastError.
int WSAStartup(WORD wVersionRequired, LPWSADATA lpWSAData);
int WSACleanup();
void WSASetLastError(int iError);
int WSAGetLastError();
BOOL WSAIsBlocking();
int WSAUnhookBlockingHook();
FARPROC WSASetBlockingHook(FARPROC lpBlockFunc);  // the hook is a BOOL (*)()
int WSACancelBlockingCall();
// The buffer must stay valid until the message wMsg arrives, as the result is written there after
// the call returns. The handle returned here identifies the request in that message and in
// WSACancelAsyncRequest.
HANDLE WSAAsyncGetServByName(HWND hWnd, u_int wMsg, const char* name, const char* proto, char* buf, int buflen);
HANDLE WSAAsyncGetServByPort(HWND hWnd, u_int wMsg, int port, const char* proto, char* buf, int buflen);
HANDLE WSAAsyncGetProtoByName(HWND hWnd, u_int wMsg, const char* name, char* buf, int buflen);
HANDLE WSAAsyncGetProtoByNumber(HWND hWnd, u_int wMsg, int number, char* buf, int buflen);
HANDLE WSAAsyncGetHostByName(HWND hWnd, u_int wMsg, const char* name, char* buf, int buflen);
HANDLE WSAAsyncGetHostByAddr(HWND hWnd, u_int wMsg, const char* addr, int len, int type, char* buf, int buflen);
int WSACancelAsyncRequest(HANDLE hAsyncTaskHandle);
// A new call for the same socket replaces the earlier selection, so pass all wanted events
// together; an lEvent of 0 ends the notices.
int WSAAsyncSelect(SOCKET s, HWND hWnd, u_int wMsg, long lEvent);
