// Modules: a library found by name, its exports by name and ordinal, LibMain
// and WEP once per session; a program module started as a task by WinExec.
#include <gtest/gtest.h>

#include <atomic>

#include "core/core.h"
#include "core/task.h"
#include "win/toolhelp.h"
#include "win16test/testing.h"

namespace {

// These counters are globals that outlive a session, so the test that reads them sets them to zero
// before it opens one.
std::atomic<int> g_libmain_calls{0};
std::atomic<int> g_wep_calls{0};

BOOL SampleLibMain(HINSTANCE, WORD, WORD, LPSTR) {
  ++g_libmain_calls;
  return TRUE;
}
int SampleWep(int) {
  ++g_wep_calls;
  return 1;
}
int Twice(int x) { return 2 * x; }

// The rows store plain FARPROC values, so a caller must cast back to the real signature before the
// call. Ordinals may have gaps: 1 and 7 exist, and asking for 8 gives null.
const ExportEntry kSampleExports[] = {
    {1, "WEP", reinterpret_cast<FARPROC>(&SampleWep)},
    {7, "TWICE", reinterpret_cast<FARPROC>(&Twice)},
};
// The 2 is the number of rows in kSampleExports and has to change with that table.
const ModuleDescriptor kSample = {"SAMPLELIB", MODULE_LIBRARY, SampleLibMain, SampleWep, nullptr, kSampleExports, 2,
                                  nullptr};
WIN_MODULE(kSample)

std::atomic<int> g_instances{0};
std::atomic<HINSTANCE> g_last_prev{0};
std::atomic<bool> g_args_ok{false};

// The argument results are stored before g_instances rises, so a test that has waited for the
// count can read them. GetMessage returns zero on WM_QUIT and leaves the quit code in wParam,
// which becomes the task's exit code.
int SampleWinMain(HINSTANCE, HINSTANCE prev, LPSTR args, int) {
  g_last_prev = prev;
  g_args_ok = std::string(args) == "one two";
  ++g_instances;
  // Wait for a quit posted to the task.
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
  // Nothing else resets this count. Each test that starts the program relies on earlier instances
  // having passed here.
  --g_instances;
  return int(msg.wParam);
}
const ModuleDescriptor kProgram = {"SAMPLEAPP", MODULE_PROGRAM, nullptr, nullptr, SampleWinMain, nullptr, 0, nullptr};
WIN_MODULE(kProgram)

TEST(Modules, LibraryByNameAndOrdinal) {
  g_libmain_calls = g_wep_calls = 0;
  {
    // The inner scope ends the session before the last check, which needs WEP to have run.
    win16test::Session session;
    HINSTANCE lib = LoadLibrary("C:\\VANTREL\\samplelib.dll");
    ASSERT_GE(lib, 32);
    // Path, extension and letter case make no difference to which module is found. This second
    // load adds a use but does not run LibMain again.
    EXPECT_EQ(LoadLibrary("SAMPLELIB"), lib);
    EXPECT_EQ(g_libmain_calls, 1);
    auto by_ordinal = reinterpret_cast<int (*)(int)>(GetProcAddress(lib, MAKEINTRESOURCE(7)));
    auto by_name = reinterpret_cast<int (*)(int)>(GetProcAddress(lib, "Twice"));
    ASSERT_NE(by_ordinal, nullptr);
    EXPECT_EQ(by_ordinal, by_name);
    EXPECT_EQ(by_ordinal(21), 42);
    EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(8)), nullptr);
    char path[80];
    EXPECT_GT(GetModuleFileName(lib, path, sizeof path), 0);
    EXPECT_STREQ(path, "C:\\VANTREL\\SAMPLELIB.DLL");
    // Two loads succeeded, so this call takes the use count from 2 to 1.
    FreeLibrary(lib);
    EXPECT_EQ(g_wep_calls, 0);  // still loaded once
    EXPECT_LT(LoadLibrary("NOSUCHMODULE"), 32);
  }
  EXPECT_EQ(g_wep_calls, 1);  // the session's end frees it
}

TEST(Modules, WinExecStartsTasksWithPreviousInstance) {
  win16test::Session session;
  // The command line splits after the program name: "sampleapp.exe" is looked up as the module,
  // and "one two" must reach WinMain unchanged.
  UINT first = WinExec("sampleapp.exe one two", SW_SHOW);
  ASSERT_GE(first, 32u);
  ASSERT_TRUE(win16test::PumpUntil([] { return g_instances == 1; }));
  EXPECT_EQ(g_last_prev, 0);
  EXPECT_TRUE(g_args_ok);
  UINT second = WinExec("SAMPLEAPP one two", SW_SHOW);
  ASSERT_GE(second, 32u);
  ASSERT_TRUE(win16test::PumpUntil([] { return g_instances == 2; }));
  // WinExec returns the new instance's handle, so the second instance must receive that same value
  // as its previous instance.
  EXPECT_EQ(g_last_prev, HINSTANCE(first));
  EXPECT_EQ(GetModuleUsage(HINSTANCE(first)), 2);
  // End both tasks by posting quit messages to them.
  for (auto& task : win16::core::AllTasks())
    if (task->instance == first || task->instance == second) PostAppMessage(task->handle, WM_QUIT, 0, 0);
  EXPECT_TRUE(win16test::PumpUntil([] { return g_instances == 0; }));
  EXPECT_LT(WinExec("no-such-program-anywhere", SW_SHOW), 32u);
  EXPECT_GE(WinExec("true", SW_SHOW), 32u);  // a host command, no shell
}

// What the exit notification saw, in the ending task's own context.
std::atomic<int> g_exit_notices{0};
std::atomic<HTASK> g_ended_parent{0};
std::atomic<bool> g_ended_module_ok{false};
std::atomic<DWORD> g_ended_code{0};

// This runs while the ending task is still current, so GetCurrentTask names that task and its
// entry can still be found. The notice count rises last because the test waits on it before
// reading the other values.
BOOL OnTaskNotice(WORD id, DWORD data) {
  if (id != NFY_EXITTASK) return FALSE;
  TASKENTRY entry{};
  // TaskFindHandle expects the caller to have filled in the structure's size first.
  entry.dwSize = sizeof entry;
  if (TaskFindHandle(&entry, GetCurrentTask())) {
    g_ended_parent = entry.hTaskParent;
    g_ended_module_ok = std::string(entry.szModule) == "SAMPLEAPP";
  }
  g_ended_code = data;
  ++g_exit_notices;
  return FALSE;
}

TEST(Toolhelp, ExitNoticeComesFromTheEndingTask) {
  win16test::Session session;
  g_exit_notices = 0;
  EXPECT_EQ(sizeof(TASKENTRY), 40u);
  ASSERT_TRUE(NotifyRegister(0, OnTaskNotice, NF_NORMAL));
  EXPECT_FALSE(NotifyRegister(0, OnTaskNotice, NF_NORMAL));  // one per task
  UINT inst = WinExec("SAMPLEAPP one two", SW_SHOW);
  ASSERT_GE(inst, 32u);
  ASSERT_TRUE(win16test::PumpUntil([] { return g_instances == 1; }));
  // The 9 travels as the quit's wParam, becomes SampleWinMain's return value and arrives as the
  // notice's data.
  for (auto& task : win16::core::AllTasks())
    if (task->instance == inst) PostAppMessage(task->handle, WM_QUIT, 9, 0);
  ASSERT_TRUE(win16test::PumpUntil([] { return g_exit_notices == 1; }));
  // The test called WinExec, so its own task is the parent.
  EXPECT_EQ(g_ended_parent, GetCurrentTask());
  EXPECT_TRUE(g_ended_module_ok);
  EXPECT_EQ(g_ended_code, 9u);
  EXPECT_TRUE(NotifyUnregister(0));
  EXPECT_FALSE(NotifyUnregister(0));
}

TEST(Kernel, VersionAndDirectories) {
  win16test::Session session;
  DWORD v = GetVersion();
  EXPECT_EQ(LOBYTE(LOWORD(v)), 3);
  EXPECT_EQ(HIBYTE(LOWORD(v)), 10);
  char dir[8];
  // "C:\WINDOWS" has 10 characters. A buffer of 8 gets the size needed with the terminator, 11,
  // while a successful copy returns the length without it, 10.
  EXPECT_EQ(GetWindowsDirectory(dir, sizeof dir), 11u);  // too small: the size needed
  char big[64];
  EXPECT_EQ(GetWindowsDirectory(big, sizeof big), 10u);
  EXPECT_STREQ(big, "C:\\WINDOWS");
}

}  // namespace
