// FTPDLINK's module descriptor and export table (imported by name).
#include "ftpdlink.h"
#include "startup.h"

namespace {

// Describes the library to its loader: the table pairs each exported name with an ordinal and a
// function, and the descriptor joins the table to LibMain and Wep. The casts drop the functions'
// signatures, so the compiler cannot check a caller's idea of them.
const ExportEntry kExports[] = {
    {1, "WEP", reinterpret_cast<FARPROC>(ftpd::Wep)},
    {2, "SETSESSIONWINDOW", reinterpret_cast<FARPROC>(SETSESSIONWINDOW)},
    {3, "SETCOMMANDNOTIFYMSG", reinterpret_cast<FARPROC>(SETCOMMANDNOTIFYMSG)},
    {4, "RELEASESESSIONHANDLE", reinterpret_cast<FARPROC>(RELEASESESSIONHANDLE)},
    {5, "GETSESSIONHANDLE", reinterpret_cast<FARPROC>(GETSESSIONHANDLE)},
    {6, "FTPDLINKWNDPROC", reinterpret_cast<FARPROC>(FTPDLINKWNDPROC)},
    {7, "SETSERVICEFLAG", reinterpret_cast<FARPROC>(SETSERVICEFLAG)},
    {8, "SERVERSTARTUP", reinterpret_cast<FARPROC>(SERVERSTARTUP)},
    {9, "SERVERCLEANUP", reinterpret_cast<FARPROC>(SERVERCLEANUP)},
    {10, "QUERYCLIENTNAME", reinterpret_cast<FARPROC>(QUERYCLIENTNAME)},
};

// The count is worked out from the table's size, so an added export needs no change here.
const ModuleDescriptor kFtpdlink = {
    "FTPDLINK", MODULE_LIBRARY, ftpd::LibMain, ftpd::Wep, nullptr, kExports, sizeof kExports / sizeof kExports[0],
    nullptr,
};

}  // namespace

WIN_MODULE(kFtpdlink)
