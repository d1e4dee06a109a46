// The NFS client device (device id 333Ch): what its callers need to reach
// it. A session loads it with the SYSTEM.INI line "[386Enh] device=VNFS.386";
// INT 2Fh AX=1684h BX=333Ch then gives its entry point in ES:DI (0:0 when
// it is not loaded). The entry is called far with four stack words, nearest
// the return address first: the function code (low word, high word) and the
// far address of the request (offset, segment); the result is AX: 0 or a WN
// code (4 for a request that does not lie in memory, 14 when the server
// does not answer within the device's time-out, WIN16.INI [nfsdev] Timeout).
//
// It speaks NFS version 3 and MOUNT to real servers. Once function 1 has
// connected a drive, DOS serves that drive through the device; a printer
// port connected to an export takes each print job as a new file
// JOBnnnnn.PRN in the export's root. It answers the DOS redirector calls
// 5F02h, 5F03h (CX = NFSDEV_REDIRECTION_MARKER) and 5F04h for its own
// connections, after those of the LPR redirector device.
#pragma once

#include "win/types.h"

#define NFSDEV_DEVICE_ID 0x333C
#define NFSDEV_REDIRECTION_MARKER 0x4E46
#define NFSDEV_NO_ANSWER 14  // the server did not answer in time

// ---- Function codes ------------------------------------------------------------
#define NFSDEV_CONNECT 1         // connect a device, or store its record again
#define NFSDEV_STARTUP 5         // start-up text of the transport device
#define NFSDEV_PRINTER_RECORD 6  // the record of a printer port
#define NFSDEV_CONNECTION 7      // the record of a connected device
#define NFSDEV_NEXT 9            // the next connection ("A:" starts)
#define NFSDEV_PRINTERS 17       // a host's printers (NFSDEV_LIST_REQUEST)
#define NFSDEV_MOUNTS 18         // a host's mount list (NFSDEV_LIST_REQUEST)
#define NFSDEV_EXPORTS 19        // a host's exports (NFSDEV_LIST_REQUEST)
#define NFSDEV_USER_IDS 23       // ids of the user of a connection (NFSDEV_IDS_REQUEST)
#define NFSDEV_USAGE 25          // usage of a connected file system (NFSDEV_USAGE_REQUEST)
#define NFSDEV_HOST_IDS 26       // ids of a user on a host (NFSDEV_IDS_REQUEST)
#define NFSDEV_PING 31           // an RPC NULL call (NFSDEV_RPC_REQUEST)
#define NFSDEV_BROADCAST 32      // an RPC broadcast for hosts (NFSDEV_RPC_REQUEST)

// ---- The request block of functions 1, 6, 7 and 9 (182 bytes) ------------------------
#define NFSREQ_SIZE 182
#define NFSREQ_LOCAL 0            // 8: local device name, NUL-terminated
#define NFSREQ_LOCAL_SIZE 8
#define NFSREQ_PATH 8             // 80: \\host\path
#define NFSREQ_PATH_SIZE 80
#define NFSREQ_USER 88            // 32
#define NFSREQ_USER_SIZE 32
#define NFSREQ_PASSWORD 120       // 32, empty = none
#define NFSREQ_PASSWORD_SIZE 32
#define NFSREQ_ADDRESS 152        // DWORD, IPv4 in network order
#define NFSREQ_RETRIES 158        // BYTE
#define NFSREQ_FLAGS 159          // BYTE: 1 queue for the print manager, 2 sharing, 4 case-insensitive
#define NFSREQ_LOCKD 160          // BYTE
#define NFSREQ_READ_SIZE 162      // WORD
#define NFSREQ_WRITE_SIZE 164     // WORD
#define NFSREQ_FILE_MODE 166      // WORD
#define NFSREQ_DIR_MODE 168       // WORD
#define NFSREQ_TIMEOUT 170        // WORD
#define NFSREQ_TASK 172           // WORD, printers
#define NFSREQ_RESERVED 174       // DWORD, printers
#define NFSREQ_FILTER 178         // BYTE
#define NFSREQ_START_PRINT 179    // BYTE
#define NFSREQ_TYPE 180           // BYTE: 3 printer, 4 disk, 0 end of an enumeration

// ---- List requests (17, 18, 19): header, then capacity bytes of answer ---------
// The answer is NUL-terminated strings: per entry four for 17 (printer name,
// host, comment, status), two for 18 (client host, directory) and for 19
// (directory, the clients allowed, blank-separated). length = bytes used.
#define NFSLIST_ADDRESS 0   // DWORD, network order
#define NFSLIST_CAPACITY 4  // WORD
#define NFSLIST_LENGTH 6    // WORD, set by the device
#define NFSLIST_ANSWER 8

// ---- RPC requests (31, 32): header, then capacity bytes of answer ---------------
// 31 answers 0 when the program answers its NULL call; 32 lists the 4-byte
// addresses (network order) of the hosts that answered the broadcast.
#define NFSRPC_ADDRESS 0     // DWORD, network order; FFFFFFFFh for a broadcast
#define NFSRPC_PROGRAM 4     // DWORD
#define NFSRPC_VERSION 8     // DWORD
#define NFSRPC_PROCEDURE 12  // DWORD (0: the NULL procedure)
#define NFSRPC_PROTOCOL 16   // WORD: 17 UDP, 6 TCP
#define NFSRPC_CAPACITY 22   // WORD (after two reserved words)
#define NFSRPC_LENGTH 24     // WORD, set by the device
#define NFSRPC_ANSWER 26

// ---- Usage request (25) ------------------------------------------------------------
#define NFSUSAGE_LOCAL 0        // 8: the connected drive ("F:")
#define NFSUSAGE_TOTAL_KB 8     // DWORD each, set by the device
#define NFSUSAGE_USED_KB 12
#define NFSUSAGE_FREE_KB 16
#define NFSUSAGE_AVAILABLE_KB 20
#define NFSUSAGE_CAPACITY 24    // percent used
#define NFSUSAGE_SIZE 28

// ---- Id requests (23: by local name; 26: by host, user and password) -------------
#define NFSIDS_LOCAL 0          // 8
#define NFSIDS_ADDRESS 8        // DWORD
#define NFSIDS_USER 12          // 32
#define NFSIDS_PASSWORD 44      // 32
#define NFSIDS_UID 76           // DWORD, set by the device
#define NFSIDS_GID 80           // DWORD
#define NFSIDS_GROUP_COUNT 84   // WORD
#define NFSIDS_GROUPS 86        // DWORD each
#define NFSIDS_MAX_GROUPS 16
#define NFSIDS_SIZE 150
