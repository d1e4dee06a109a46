// win: the host program. `win [--root DIR] [--display] PROGRAM [ARGS]` starts
// a session, runs PROGRAM as its first task and ends when the last task has
// ended, with what the program's WinMain returned as its exit status.
// --display shows the screen in an X window on the server $DISPLAY names.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/modules.h"
#include "core/task.h"
#include "display/display.h"
#include "win/vmm.h"
#include "windows.h"

namespace {

void Usage(const std::string& module_dir) {
  fprintf(stderr, "usage: win [--root DIR] [--display] PROGRAM [ARGS]\n\nprograms:\n");
  std::vector<std::string> names;
  if (DIR* dir = opendir(module_dir.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name.size() > 3 && name.ends_with(".so") && name != "libwin16.so") {
        const ModuleDescriptor* m = win16::core::FindModule(name.substr(0, name.size() - 3));
        if (m && m->kind == MODULE_PROGRAM) names.push_back(m->name);
      }
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  if (names.empty()) fprintf(stderr, "  (none built yet)\n");
  for (auto& n : names) fprintf(stderr, "  %s\n", n.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  win16::core::SessionOptions options;
  int i = 1;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--root") {
      if (i + 1 >= argc || !*argv[i + 1]) {
        fprintf(stderr, "win: --root needs a directory\n");
        Usage(win16::core::ModuleDir());
        return 2;
      }
      options.root = argv[++i];
    } else if (arg == "--display") {
      win16::display::RequestDisplay("x11");
    } else if (arg == "--help" || arg == "-h") {
      Usage(win16::core::ModuleDir());
      return 0;
    } else {
      break;
    }
  }
  if (i >= argc) {
    Usage(win16::core::ModuleDir());
    return 2;
  }
  std::string program = argv[i++];
  std::string args;
  for (; i < argc; ++i) {
    if (!args.empty()) args += ' ';
    args += argv[i];
  }

  // The session's own task loads the drivers and devices, starts the program
  // and keeps answering messages until every other task has ended.
  win16::core::AttachTask(0);
  if (!win16::core::StartSession(options)) {
    fprintf(stderr, "win: cannot use %s as the session root\n", win16::core::HostRoot().c_str());
    return 1;
  }
  // What SYSTEM.INI names is loaded before the first program starts.
  win16::vmm::LoadDevicesFromSystemIni();
  char driver[144];
  GetPrivateProfileString("boot", "network.drv", "", driver, sizeof driver, "SYSTEM.INI");
  if (driver[0] && LoadLibrary(driver) < 32) fprintf(stderr, "win: cannot load the network driver %s\n", driver);
  UINT started = win16::core::StartProgram(win16::core::ModuleNameOf(program), args, SW_SHOWNORMAL);
  if (started < 32) {
    fprintf(stderr, "win: cannot start %s (error %u)\n", program.c_str(), started);
    Usage(win16::core::ModuleDir());
    win16::core::EndSession();
    win16::core::DetachTask();
    return 1;
  }
  while (win16::core::TaskCount() > 1) {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    win16::core::TaskWait(nullptr, 0, 100 * win16::core::ClockSpeed());
  }
  // The exit status is the low byte of what WinMain returned (-1 gives 255).
  int code = win16::core::ExitCodeOf(HINSTANCE(started)).value_or(0);
  win16::core::EndSession();
  win16::core::DetachTask();
  return code & 0xFF;
}
