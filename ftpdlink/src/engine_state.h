// The engine's data segment: library-wide values and the thirty session
// slots, shared by every caller of the library.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "ftpdlink.h"
#include "winsock.h"

namespace ftpd {

constexpr int kSlotCount = 30;
constexpr size_t kCommandBufferSize = 300;
constexpr size_t kPathSize = FTPD_PATH_BUFFER;
constexpr size_t kTransferSize = FTPD_TRANSFER_BUFFER;
// What one transfer step moves at most: one file read and one send of a
// download, the receives and one file write of an upload.
constexpr size_t kDataBufferSize = 256 * 1024;
// The data connection's send buffer in the stack, so that one step's send
// is taken whole.
constexpr int kDataSendBuffer = 1024 * 1024;
constexpr int kNoFile = -1;

// Private messages of the hidden windows.
constexpr UINT kMsgAccept = WM_USER + 1;
constexpr UINT kMsgControl = WM_USER + 2;
constexpr UINT kMsgDownload = WM_USER + 3;
constexpr UINT kMsgUpload = WM_USER + 4;

enum SlotState { kSlotFree = 0, kSlotReserved = 1, kSlotConnected = 2 };

// The transfer step run on data-socket readiness.
using DataStep = void (*)(int slot);

struct FtpdSession {
  HWND hidden_window = 0;
  HWND app_window = 0;
  UINT notify_message = 0;
  int state = kSlotFree;
  SOCKET control_socket = INVALID_SOCKET;
  SOCKET data_socket = INVALID_SOCKET;
  char command_buffer[kCommandBufferSize] = {};
  unsigned fill_count = 0;
  uint16_t port_port = 0;     // host order; 0 = no PORT on this connection
  uint32_t port_address = 0;  // network order
  int open_file = kNoFile;
  char rename_from[kPathSize] = {};
  DataStep data_step = nullptr;
  int no_more_data = 0;
  int logged_in = 0;
  char transfer_buffer[kTransferSize] = {};  // the RETR and STOR notice's text
  unsigned pending_count = 0;
  unsigned send_offset = 0;
  // The data of the running transfer (kDataBufferSize bytes): made at the
  // slot's first transfer and kept for the next ones.
  std::unique_ptr<char[]> data_buffer;

  // Counts the connections of this slot: raised when a client is accepted,
  // when its connection ends and when the slot is released, so that a
  // handler that pumped messages can tell whether its client is still there.
  unsigned generation = 0;
  // The last USER was refused (or not answered): a PASS cannot log in.
  int user_refused = 0;
  // A PASS was refused: that ended the login attempt, and the next PASS
  // needs a USER before it.
  int need_user = 0;
  // QUIT was answered: the rest of the connection's input is ignored.
  int quitting = 0;
  // The reader is skipping the rest of an over-long line.
  int discarding = 0;
};

struct EngineData {
  int service_flag = 1;
  int startup_count = 0;
  SOCKET listening_socket = INVALID_SOCKET;
  HWND listener_window = 0;
  int class_registered = 0;
  HINSTANCE instance = 0;
  std::array<FtpdSession, kSlotCount> slots{};
};

// The library's data segment.
extern EngineData g_engine;

inline bool ValidHandle(FtpdSessionHandle handle) { return handle >= 0 && handle < kSlotCount; }
inline FtpdSession& Slot(int index) { return g_engine.slots[size_t(index)]; }

// A handler's hold on its client: still valid while the slot serves the
// same connection it served when the hold was taken.
struct ClientHold {
  int slot = -1;
  unsigned generation = 0;
};
inline ClientHold HoldClient(int slot) { return ClientHold{slot, Slot(slot).generation}; }
inline bool StillHeld(const ClientHold& hold) {
  return hold.slot >= 0 && Slot(hold.slot).generation == hold.generation &&
         Slot(hold.slot).state == kSlotConnected;
}
// The slot's connection has ended or changed hands.
inline void NextConnection(int slot) { ++Slot(slot).generation; }

}  // namespace ftpd
