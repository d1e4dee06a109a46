// A library with code and resources for the resource tests: its LibMain
// reads a string of its own, as a driver does at its start.
#include <windows.h>

namespace {

char g_title[32];

BOOL RcCodeLibMain(HINSTANCE hInstance, WORD, WORD, LPSTR) {
  return LoadString(hInstance, 1, g_title, sizeof g_title) > 0;
}

LPCSTR TitleAtStart() { return g_title; }

const ExportEntry kExports[] = {{2, "TITLEATSTART", reinterpret_cast<FARPROC>(&TitleAtStart)}};
const ModuleDescriptor kModule = {"RCCODE", MODULE_LIBRARY, RcCodeLibMain, nullptr, nullptr, kExports, 1, nullptr};

}  // namespace

WIN_MODULE(kModule)
