// The stand-in layer of the engine's fuzz target (see layer_stub.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "windows.h"

namespace stub {

// The next client sends these bytes on its control connection.
void Begin(const uint8_t* data, size_t size);
// Dispatches one queued message; false when the queue is empty.
bool PumpOne();
// What is still open: files of the run time, sockets other than closed ones.
size_t OpenFiles();
size_t OpenSockets();
// The application's window, which allows every command.
HWND ApplicationWindow();

}  // namespace stub
