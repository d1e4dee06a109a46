// Fuzz target of the engine's command reader and dispatcher: the input is
// what one client sends on its control connection, served by an
// application that allows every command, with data connections that
// connect at once. After the client has gone and its slot is released,
// nothing of it may be left open.
#include <cstdio>
#include <cstdlib>

#include "ftpdlink.h"
#include "layer_stub.h"
#include "winsock.h"

namespace {

bool Started() {
  static bool started = SERVERSTARTUP();
  return started;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Started()) std::abort();
  const size_t sockets_before = stub::OpenSockets();  // the listener
  FtpdSessionHandle handle = GETSESSIONHANDLE();
  if (handle < 0) std::abort();
  SETSESSIONWINDOW(handle, stub::ApplicationWindow());
  SETCOMMANDNOTIFYMSG(handle, WM_USER + 10);
  stub::Begin(data, size);
  FTPDLINKWNDPROC(1, WM_USER + 1, 0, FD_ACCEPT);  // the listener window is the first made
  for (int steps = 0; steps < 200000 && stub::PumpOne(); ++steps) {
  }
  RELEASESESSIONHANDLE(handle);
  while (stub::PumpOne()) {
  }
  if (stub::OpenFiles() != 0 || stub::OpenSockets() != sockets_before) {
    std::fprintf(stderr, "left open: %zu files, %zu sockets (%zu before)\n", stub::OpenFiles(), stub::OpenSockets(), sockets_before);
    std::abort();
  }
  return 0;
}
