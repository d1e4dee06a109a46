// The application object without windows: per-task state for two instances
// of one program, the program's INI file, the recent-file list written when
// it changed, strings from the resource handle with the framework's
// fallback, message boxes titled with the application, and the main loop's
// idle step run only when the queue is empty.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "afx/afxwin.h"
#include "gtest/gtest.h"
#include "win16test/testing.h"

namespace {

// Checks the application object and the framework's global functions inside a temporary session,
// by their visible results: INI files read back from the host, message boxes caught by a modal
// hook, messages posted to a caller window and a log of loop steps. One test starts a program
// module as two tasks to compare their state. The profile and string tests share a fixture that
// fills in the instance data directly, while the loop tests call Run or AfxWinMain on the test's
// own task.
std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CPlainApp : public CWinApp {
 public:
  using CWinApp::CWinApp;
};

struct BoxSeen {
  std::string caption, text;
};
// Boxes seen by AnswerNo, in order. The list outlives a test, so each test that counts boxes
// clears it first.
std::vector<BoxSeen> g_boxes;

// Stands in for the user: the box is recorded and answered with No. Null captions or texts become
// empty strings, since a std::string cannot be built from a null pointer.
int AnswerNo(const win16::ModalWindow& window, void*) {
  g_boxes.push_back({window.caption ? window.caption : "", window.text ? window.text : ""});
  return IDNO;
}

// ---- A program module of the test's own, run as two tasks ----------------------
// Its first instance moves its resource handle, starts a second instance and
// reports; the second reports what it sees. Reports go to the window whose
// handle the command line names: wParam the instance's number, lParam its
// resource handle and whether its application object is its own.
constexpr UINT kReport = WM_USER + 1;

class CCheckApp : public CWinApp {
 public:
  // Runs once in each of the two tasks. Returning FALSE ends the task after its report, without a
  // main loop.
  BOOL InitInstance() override {
    HWND caller = static_cast<HWND>(std::atoi(m_lpCmdLine));
    bool first = m_hPrevInstance == 0;
    if (first) {
      // Moved before the second instance starts, so a handle shared between tasks would show up as
      // 0x1234 in the second report.
      AfxSetResourceHandle(0x1234);
      char line[64];
      // The caller's handle is passed on in decimal, as atoi above expects, so both reports reach
      // the same window.
      std::snprintf(line, sizeof line, "AFXCHECK %u", caller);
      if (WinExec(line, SW_SHOW) < 32) return FALSE;
      WriteProfileString("Check", "Name", m_pszAppName);
      AfxMessageBox("first instance", MB_YESNO);
    }
    bool own = AfxGetApp() == this && AfxGetInstanceHandle() == m_hInstance;
    // The low word is the resource handle, the high word the instance handle, or 0 when the
    // ownership check failed. With instance 0x0456 the first task sends 0x04561234.
    PostMessage(caller, kReport, first ? 1 : 2, MAKELPARAM(AfxGetResourceHandle(), own ? m_hInstance : 0));
    return FALSE;
  }
};

// Each task runs on a thread of its own, so thread_local gives each its own application object; a
// plain global would be one object for both.
thread_local CCheckApp theCheckApp;

int CheckWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  return AfxWinMain(&theCheckApp, hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}

const ModuleDescriptor kCheckModule = {"AFXCHECK", MODULE_PROGRAM, nullptr, nullptr, CheckWinMain, nullptr, 0, nullptr};
WIN_MODULE(kCheckModule)

TEST(AfxApp, EachInstanceHasItsOwnApplicationAndResourceHandle) {
  win16test::Session session;
  win16test::CallerWindow caller;
  g_boxes.clear();
  // Set before the program starts, because its first instance opens a message box that nobody else
  // would answer.
  win16::SetModalHook(AnswerNo, nullptr);
  char line[64];
  std::snprintf(line, sizeof line, "AFXCHECK %u", caller.hwnd());
  ASSERT_GE(WinExec(line, SW_SHOW), 32u);
  // The box is answered before the first instance posts its report, so two reports also mean the
  // box has been recorded.
  ASSERT_TRUE(win16test::PumpUntil([&] { return caller.Of(kReport).size() == 2; }));
  win16::SetModalHook(nullptr, nullptr);

  std::vector<win16test::Received> reports = caller.Of(kReport);
  // The two reports may arrive in either order, so wParam tells which instance sent each one.
  for (const auto& r : reports) {
    SCOPED_TRACE(r.wParam);
    EXPECT_NE(HIWORD(r.lParam), 0) << "AfxGetApp and the instance handle are the task's own";
    if (r.wParam == 1) {
      EXPECT_EQ(LOWORD(r.lParam), 0x1234) << "the moved resource handle";
    } else {
      EXPECT_EQ(LOWORD(r.lParam), HIWORD(r.lParam)) << "the second task starts with its own instance";
    }
  }
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].caption, "AFXCHECK") << "titled with the application, here its module name";
  EXPECT_EQ(g_boxes[0].text, "first instance");
  EXPECT_NE(ReadHost(session.HostPath("WINDOWS/AFXCHECK.INI")).find("Name=AFXCHECK"), std::string::npos)
      << "the program's INI file is its module name with .INI";
}

// ---- The program's INI file and the recent-file list ----------------------------
class AfxAppProfile : public ::testing::Test {
 protected:
  AfxAppProfile() {
    app_.m_pszProfileName = "TESTAPP.INI";
    // Does by hand what start-up through AfxWinMain would do with the instance data, so the
    // helpers can be tested without running the program.
    app_.SetInstanceData(session_.instance(), 0, cmd_, SW_SHOW);
  }
  // Reads the host file itself, so the checks see what was written out and not what the
  // application object holds in memory.
  std::string Ini() { return ReadHost(session_.HostPath("WINDOWS/TESTAPP.INI")); }
  void WriteIni(const std::string& text) {
    std::ofstream(session_.HostPath("WINDOWS/TESTAPP.INI"), std::ios::binary) << text;
  }
  // Declared before app_, so the session exists when the application object is built and is still
  // there when that object is destroyed.
  win16test::Session session_;
  char cmd_[8] = "";
  CPlainApp app_{"Test Application"};
};

TEST_F(AfxAppProfile, HelpersReadAndWriteTheProgramsIni) {
  EXPECT_STREQ(app_.m_pszAppName, "Test Application");
  EXPECT_TRUE(app_.WriteProfileString("Options", "Host", "ftp.example.com"));
  EXPECT_TRUE(app_.WriteProfileInt("Options", "Port", -21));
  // Section and key differ in case from those written, which the lookup must ignore.
  EXPECT_TRUE(app_.GetProfileString("options", "HOST") == "ftp.example.com");
  EXPECT_TRUE(app_.GetProfileString("Options", "Missing", "dflt") == "dflt");
  EXPECT_TRUE(app_.GetProfileString("Options", "Missing").IsEmpty());
  // The result is unsigned: the low 16 bits of -21 read as 65515, and the cast to short restores
  // the sign.
  EXPECT_EQ(static_cast<short>(app_.GetProfileInt("Options", "Port", 0)), -21);
  EXPECT_EQ(app_.GetProfileInt("Options", "None", 7), 7u);
  EXPECT_NE(Ini().find("[Options]"), std::string::npos);

  CString longValue('p', 300);
  EXPECT_TRUE(app_.WriteProfileString("Options", "Long", longValue));
  EXPECT_EQ(app_.GetProfileString("Options", "Long").GetLength(), 300) << "a value longer than one buffer";
}

TEST_F(AfxAppProfile, RecentFilesAreWrittenWhenTheListChanges) {
  WriteIni("[Recent File List]\r\nFile1=C:\\A.FT\r\nFile2=C:\\B.FT\r\nFile3=C:\\C.FT\r\nFile4=C:\\D.FT\r\n");
  app_.LoadStdProfileSettings();
  // The index counts from 0, so 1 is the File2 entry.
  EXPECT_TRUE(app_.GetRecentFile(1) == "C:\\B.FT");

  app_.AddToRecentFileList("C:\\NEW.FT");
  EXPECT_EQ(Ini(), "[Recent File List]\r\nFile1=C:\\NEW.FT\r\nFile2=C:\\A.FT\r\nFile3=C:\\B.FT\r\nFile4=C:\\C.FT\r\n")
      << "written at once, the oldest dropped";

  // Only the entries above the match move down: B was third, so NEW and A shift while C stays
  // fourth. The new spelling replaces the old one.
  app_.AddToRecentFileList("c:\\b.ft");
  EXPECT_EQ(Ini(), "[Recent File List]\r\nFile1=c:\\b.ft\r\nFile2=C:\\NEW.FT\r\nFile3=C:\\A.FT\r\nFile4=C:\\C.FT\r\n")
      << "an entry already listed (in any case) moves to the top";

  // Nothing changed: nothing is written (a line added behind our back stays).
  WriteIni(Ini() + "Extra=1\r\n");
  // The file is already on top, so the list stays the same. Extra=1 is the probe: a rewrite of the
  // section here or in ExitInstance would drop it.
  app_.AddToRecentFileList("c:\\b.ft");
  EXPECT_EQ(app_.ExitInstance(), 0);
  EXPECT_NE(Ini().find("Extra=1"), std::string::npos);
  // Four entries occupy indexes 0 to 3; one past the end gives an empty string.
  EXPECT_TRUE(app_.GetRecentFile(4).IsEmpty());
}

TEST_F(AfxAppProfile, ShortListGrowsIntoEmptySlots) {
  // No INI file has been written by this test, so the list starts empty, and the file later gets
  // lines for the two filled slots alone.
  app_.LoadStdProfileSettings();
  app_.AddToRecentFileList("C:\\ONE.FT");
  app_.AddToRecentFileList("C:\\TWO.FT");
  EXPECT_EQ(Ini(), "[Recent File List]\r\nFile1=C:\\TWO.FT\r\nFile2=C:\\ONE.FT\r\n");
  EXPECT_TRUE(app_.GetRecentFile(2).IsEmpty());
}

// ---- Strings and message boxes ---------------------------------------------------
TEST_F(AfxAppProfile, StringsComeFromTheResourceHandleWithTheFrameworksFallback) {
  // No module was loaded under this number, so the texts below have to come from the framework's
  // built-in strings.
  AfxSetResourceHandle(0x2345);
  EXPECT_EQ(AfxGetResourceHandle(), 0x2345);
  EXPECT_EQ(AfxGetInstanceHandle(), session_.instance());
  char buffer[10];
  // Ten bytes hold nine characters and the terminating NUL; the returned length leaves out the
  // NUL.
  EXPECT_EQ(AfxLoadString(AFX_IDP_FAILED_TO_OPEN_DOC, buffer, sizeof buffer), 9) << "cut to the buffer";
  EXPECT_STREQ(buffer, "Failed to");
  CString text;
  AfxFormatString1(text, AFX_IDP_ASK_TO_SAVE, "C:\\SESSION.FT");
  EXPECT_TRUE(text == "Save Changes to C:\\SESSION.FT?");
  AfxFormatString1(text, AFX_IDP_PARSE_STRING_SIZE, "8");
  EXPECT_TRUE(text == "Please enter no more than 8 characters.");
  LPCSTR one[] = {"x"};
  // With one insert given, %1 becomes x and %2 becomes nothing, which leaves two spaces in a row.
  // The % before a space and the one at the end are not inserts.
  AfxFormatStrings(text, "%1 %2 100% %", one, 1);
  EXPECT_TRUE(text == "x  100% %") << "a missing insert is empty; a lone % stays";
  AfxSetResourceHandle(0);
}

// The resource handle moved to a library: every later load comes from it,
// the framework's strings included, with the built-in text where it has none.
TEST(AfxAppResources, LoadsComeFromTheLibraryOnceTheHandleMoves) {
  const char* old = getenv("WIN16_MODULES");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards old only tells
  // whether the variable was set at all.
  std::string saved = old ? old : "";
  setenv("WIN16_MODULES", TEST_MODULE_DIR, 1);
  win16test::Session session;
  CPlainApp app;
  char cmd[1] = "";
  app.SetInstanceData(session.instance(), 0, cmd, SW_SHOW);
  HINSTANCE lib = LoadLibrary("AFXLIB");
  // Values below 32 are error codes in the Win16 convention, not module handles.
  ASSERT_GE(lib, 32);
  CString text;
  ASSERT_TRUE(text.LoadString(1));
  EXPECT_TRUE(text == "Hello, world") << "the program's own string, before the move";

  AfxSetResourceHandle(lib);
  EXPECT_EQ(AfxGetResourceHandle(), lib);
  EXPECT_TRUE(text.LoadString(1));
  EXPECT_TRUE(text == "From the library");
  AfxFormatString1(text, AFX_IDP_ASK_TO_SAVE, "C:\\SESSION.FT");
  EXPECT_TRUE(text == "Save the session C:\\SESSION.FT first?") << "the library's wording of a framework string";
  EXPECT_TRUE(text.LoadString(AFX_IDS_UNTITLED));
  EXPECT_TRUE(text == "Untitled") << "missing from the library: the built-in text";
  // Inserts go by number, not by position: the library's text has %2 ahead of %1.
  AfxFormatString2(text, 2, "one", "two");
  EXPECT_TRUE(text == "two before one");
  EXPECT_FALSE(text.LoadString(3)) << "the program's own strings are no longer looked at";

  // Moved back before the library is freed, so the resource handle does not name an unloaded
  // module.
  AfxSetResourceHandle(session.instance());
  FreeLibrary(lib);
  if (old) setenv("WIN16_MODULES", saved.c_str(), 1); else unsetenv("WIN16_MODULES");
}

TEST_F(AfxAppProfile, MessageBoxesCarryTheApplicationTitle) {
  g_boxes.clear();
  win16::SetModalHook(AnswerNo, nullptr);
  // The text is given by string id and loaded on the way; the hook's IDNO comes back as the return
  // value.
  EXPECT_EQ(AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC, MB_YESNO), IDNO);
  win16::SetModalHook(nullptr, nullptr);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].caption, "Test Application");
  EXPECT_EQ(g_boxes[0].text, "Failed to open document.");
}

// ---- The main loop and its idle step ---------------------------------------------
class CTempObject : public CObject {
 public:
  // The log belongs to the application object, which must outlive this one because the destructor
  // still writes to it.
  explicit CTempObject(std::vector<std::string>* log) : m_log(log) {}
  ~CTempObject() override { m_log->push_back("temp freed"); }
  std::vector<std::string>* m_log;
};

class CLoopApp : public CWinApp {
 public:
  // FALSE lets the message go on to be dispatched. Messages below WM_USER are left out, so the log
  // holds just the test's own, numbered from WM_USER.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message >= WM_USER) m_log.push_back("message " + std::to_string(pMsg->message - WM_USER));
    return FALSE;
  }
  // A round ends when the base class wants no more idle time. The first finished round posts
  // message 3, which must start the count again at 0; the second posts the quit message, so Run
  // can return.
  BOOL OnIdle(LONG lCount) override {
    m_log.push_back("idle " + std::to_string(lCount));
    BOOL more = CWinApp::OnIdle(lCount);
    if (!more && ++m_rounds == 1) PostAppMessage(GetCurrentTask(), WM_USER + 3, 0, 0);
    if (!more && m_rounds == 2) PostQuitMessage(-1);
    return more;
  }
  std::vector<std::string> m_log;
  int m_rounds = 0;
};

TEST(AfxAppLoop, IdleRunsOnlyOnAnEmptyQueueAndRestartsAfterAMessage) {
  win16test::Session session;
  CLoopApp app;
  char cmd[1] = "";
  app.SetInstanceData(session.instance(), 0, cmd, SW_SHOW);
  EXPECT_EQ(AfxGetApp(), &app);

  // The callback is run when the temporary object is dropped, before its deletion, so the log
  // shows "temp detached" ahead of "temp freed".
  AfxAddTempObject(1, 0x55, new CTempObject(&app.m_log), [](CObject* p) {
    static_cast<CTempObject*>(p)->m_log->push_back("temp detached");
  });
  EXPECT_NE(AfxFindTempObject(1, 0x55), nullptr);
  EXPECT_EQ(AfxFindTempObject(2, 0x55), nullptr) << "kinds keep their handles apart";

  PostAppMessage(GetCurrentTask(), WM_USER + 1, 0, 0);
  PostAppMessage(GetCurrentTask(), WM_USER + 2, 0, 0);
  EXPECT_EQ(app.Run(), -1) << "the exit code is WM_QUIT's 16-bit wParam, signed";
  // Both queued messages come before any idle step. The temporary object goes during idle 1, after
  // that step's own entry, and message 3 then starts a second round at idle 0.
  const std::vector<std::string> expected = {"message 1", "message 2", "idle 0", "idle 1", "temp detached",
                                             "temp freed", "message 3", "idle 0", "idle 1"};
  EXPECT_EQ(app.m_log, expected);
  EXPECT_EQ(AfxFindTempObject(1, 0x55), nullptr);
}

}  // namespace

namespace {

class CFailingApp : public CWinApp {
 public:
  BOOL InitInstance() override { return FALSE; }
  // Records the call, then lets the base class do its own work; the flag shows that clean-up
  // happens even though InitInstance refused to start.
  int ExitInstance() override {
    m_bExited = true;
    return CWinApp::ExitInstance();
  }
  bool m_bExited = false;
};

TEST(AfxAppLoop, FailedStartUpReleasesAndEndsTheTaskWithFailure) {
  win16test::Session session;
  CFailingApp app;
  char cmd[1] = "";
  EXPECT_EQ(AfxWinMain(&app, session.instance(), 0, cmd, SW_SHOW), -1) << "not 0, which would read as success";
  EXPECT_TRUE(app.m_bExited);
}

}  // namespace
