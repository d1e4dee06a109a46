// WM_FTPDNOTIFY: the engine's questions and log lines to the application
// window of a slot.
#pragma once

#include <cstddef>

namespace ftpd {

// Sends the command code with the buffer (which the application may rewrite
// within size bytes) and returns the verdict. The buffer is zero-terminated
// again afterwards. A slot without a living application window answers 0.
int NotifyApplication(int slot, int code, char* buffer, size_t size);
// Sends a notice without a buffer (lParam 0), such as FTPD_CMD_QUIT.
int NotifyApplication(int slot, int code);
// FTPD_CMD_LOG with the text; the application must not change it.
void LogToApplication(int slot, const char* text);

}  // namespace ftpd
