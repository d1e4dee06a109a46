// WinHelp: the layer has no help viewer; each call is recorded (for tests)
// and succeeds.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_KEY 0x0101

BOOL WinHelp(HWND hwnd, LPCSTR help_file, UINT command, DWORD data);

namespace win16 {
struct HelpCall {
  HWND hwnd;
  std::string file;
  UINT command;
  DWORD data;
};
// The calls of the session so far, oldest first.
std::vector<HelpCall> HelpCalls();
}  // namespace win16
