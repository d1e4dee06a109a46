// VNFTP's start-up and main window as a user sees them: title, tool bar
// with its combos, status bar, the two panes, the command line's words;
// and the start without its resource library.
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "vnftp_fixture.h"
#include "win16test/xvfb.h"

namespace {

using vnftptest::TextOf;
using vnftptest::VnftpSession;

class VnftpFrame : public VnftpSession {};

TEST_F(VnftpFrame, StartsWithTitleBarsPanesAndCommandLine) {
  Start();
  std::string title = TextOf(frame_);
  EXPECT_NE(title.find("Untitled"), std::string::npos) << title;

  HWND toolbar = Control(59392);
  HWND status = Control(59393);
  ASSERT_TRUE(toolbar && status);
  EXPECT_TRUE(IsWindowVisible(toolbar) && IsWindowVisible(status));
  // The combos are children of the tool bar, not of the frame, so the lookup needs the tool bar as
  // parent.
  HWND drives = Control(102, toolbar);
  HWND command = Control(101, toolbar);
  ASSERT_TRUE(drives && command);
  EXPECT_EQ(TextOf(command), "Type a command here");
  EXPECT_EQ(SendMessage(command, CB_GETCOUNT, 0, 0), 34) << "each command word of the list";
  // Starts empty so that a failed CB_GETLBTEXT shows up as a plain mismatch instead of reading
  // stray bytes.
  char first[64] = "";
  SendMessage(drives, CB_GETLBTEXT, 0, LPARAM(first));
  EXPECT_STREQ(first, "c:");

  EXPECT_EQ(TextOf(PaneControl(0, 174)), "Local");
  EXPECT_EQ(TextOf(PaneControl(1, 174)), "Remote");
  RECT local, remote;
  GetWindowRect(Pane(0), &local);
  GetWindowRect(Pane(1), &remote);
  // Screen coordinates grow downward, so the smaller bottom is the higher pane. The strict
  // comparison also rules out panes that overlap.
  EXPECT_LT(local.bottom, remote.top) << "the local pane above the remote one";
  EXPECT_EQ(TextOf(status), "Ready");

  // The command line takes what is typed into it.
  HWND field = GetWindow(command, GW_CHILD);
  ASSERT_TRUE(field);
  win16test::Click(field, 5, 5);
  // Home, then End with Shift, selects the whole prompt text, so the typed word replaces it.
  // Without the selection "pwd" would be added to "Type a command here".
  win16test::PressKey(VK_HOME);
  win16test::PressKey(VK_END, true);
  win16test::Type("pwd");
  Settle();
  EXPECT_EQ(TextOf(command), "pwd");
  EXPECT_TRUE(Shown().empty()) << "no message at start";
}

TEST_F(VnftpFrame, ClosingEndsTheProgram) {
  Start();
  PostMessage(frame_, WM_CLOSE, 0, 0);
  // The close is only posted, so the frame handles it while messages are being pumped.
  EXPECT_TRUE(win16test::PumpUntil([&] { return !Running(); }));
  EXPECT_TRUE(Shown().empty());
}

// The host program with a module directory that lacks vnftprc.dll.
TEST(VnftpStart, WithoutTheResourceLibraryItSaysSoAndEnds) {
  namespace fs = std::filesystem;
  std::string modules = win16test::TempDir("vnftp-modules");
  // Links every module but one into an otherwise empty directory, so the missing library is the
  // only difference from a normal start. The name is compared without case.
  for (const auto& e : fs::directory_iterator(VANTREL_MODULE_DIR)) {
    if (strcasecmp(e.path().filename().c_str(), "VNFTPRC.so") == 0) continue;
    fs::create_symlink(e.path(), fs::path(modules) / e.path().filename());
  }
  std::string root = win16test::TempDir("vnftp-root");
  std::string out = root + "/out.txt";
  std::string command = "env WIN16_MODULES=" + modules + " " + WIN_PROGRAM + " --root " + root + " VNFTP > " + out +
                        " 2>&1";
  // Runs the host program as a separate process and waits for it to end, so the message has to be
  // read back from the redirected output.
  int status = std::system(command.c_str());
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Could not find the resource library vnftprc.dll."), std::string::npos) << text.str();
  EXPECT_NE(status, 0) << "the program ends at once";
  fs::remove_all(modules);
  fs::remove_all(root);
}

}  // namespace

namespace {

// An X server of the test's own, named in DISPLAY before the session starts.
struct XServerFirst {
  win16test::Xvfb xvfb{1024, 768};
  XServerFirst() {
    if (xvfb.ok()) setenv("DISPLAY", xvfb.display().c_str(), 1);
  }
};

// The session shown in an X window, as "win --display" shows it.
class VnftpOnDisplay : public XServerFirst, public VnftpSession {
 protected:
  // Base classes are built in the order listed, so XServerFirst has set DISPLAY when VnftpSession
  // starts with the x11 backend. They are destroyed in reverse, so the X server outlives the
  // session.
  VnftpOnDisplay() : VnftpSession({{"display", "backend", "x11"}}) {}
};

// After a login the screen shows the frame with its caption, bars and the
// remote files. With VNFTP_SCREENSHOT naming a host file the picture is
// kept there for people to look at.
TEST_F(VnftpOnDisplay, ShowsTheFrameAfterALogin) {
  if (!xvfb.ok()) GTEST_SKIP() << "no X server: " << xvfb.why();
  StartServer({{"alice", "secret"}});
  std::ofstream(dir_ + "/readme.txt") << "hello\n";
  std::ofstream(dir_ + "/data.bin") << "x";
  Start();
  ConnectThroughDialog("alice", "secret");
  ASSERT_TRUE(WaitLoggedIn());
  // The listing arrives after the login itself, so the picture waits until both files are in the
  // remote list.
  ASSERT_TRUE(WaitUntil([&] { return ListItems(PaneControl(1, 186)).size() == 2; }));
  Settle();
  const char* keep = std::getenv("VNFTP_SCREENSHOT");
  std::string path = keep ? keep : win16test::TempDir("vnftp-shot") + "/screen.bmp";
  ASSERT_TRUE(win16::SaveScreenBitmap(path.c_str()));
  std::ifstream in(path, std::ios::binary);
  std::string bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int w = 800, h = 600;
  // Bitmap rows are padded to a multiple of four bytes. Here 800 * 3 = 2400 needs no padding, and
  // with the 54 bytes of headers the file has 54 + 2400 * 600 = 1440054 bytes.
  const size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
  ASSERT_EQ(bmp.size(), 54 + row * size_t(h));
  RECT frame;
  GetWindowRect(frame_, &frame);
  // Half the x of the frame's centre: a frame from 0 to 800 gives 200. The point lies inside the
  // frame only while its right edge is at least three times its left.
  int px = (frame.left + frame.right) / 4, py = frame.top + 10;  // inside the caption bar, left of the title
  // Rows are stored from the bottom up, so screen row py is file row h - 1 - py. With the frame at
  // the top, py = 10 is row 589, which starts at 54 + 589 * 2400 = 1413654. Each pixel is blue,
  // green, red, so the bytes are read backwards for RGB.
  size_t at = 54 + size_t(h - 1 - py) * row + size_t(px) * 3;
  COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
  EXPECT_EQ(RGB(BYTE(bmp[at + 2]), BYTE(bmp[at + 1]), BYTE(bmp[at])), caption) << "the frame's caption is on the screen";
}

}  // namespace

namespace {

// A server that takes the connection and never greets: the connect runs on.
const char kSilentServer[] =
    "import socket, sys, time\n"
    "s = socket.socket()\n"
    "s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)\n"
    "s.bind(('127.0.0.1', int(sys.argv[1])))\n"
    "s.listen(1)\n"
    "c, _ = s.accept()\n"
    "time.sleep(120)\n";

TEST_F(VnftpFrame, ClosingWhileAnOperationRunsSaysSoAndStays) {
  // port_ and server_ are filled by hand in place of StartServer, because this server must never
  // answer.
  port_ = win16test::FreePort();
  server_ = win16test::PeerProcess({"/usr/bin/python3", "-c", kSilentServer, std::to_string(port_)});
  ASSERT_TRUE(server_.WaitForPort(port_));
  Start();
  ConnectThroughDialog("alice", "secret");
  // The close has to arrive while the connect is still running, so the test waits for the status
  // bar text to begin with this message.
  ASSERT_TRUE(WaitUntil([&] { return TextOf(Control(59393)).find("Connecting to 127.0.0.1") == 0; }));
  // The answer is set before the close is posted, so it is ready when the box opens.
  AnswerBoxes(IDOK);
  PostMessage(frame_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return BoxShown("An operation is running."); }));
  Settle();
  EXPECT_TRUE(Running() && IsWindow(frame_)) << "the frame stays open";
  server_.Stop();
}

TEST_F(VnftpFrame, RecentFilesThatAreGoneAreDroppedFromTheList) {
  {
    // The inner block closes the stream, so the whole file is on disk before the program starts
    // and reads it. Binary mode keeps the written \r\n as it is.
    std::ofstream ini(session_.HostPath("WINDOWS/VNFTP.INI"), std::ios::binary);
    ini << "[Recent File List]\r\nFile1=C:\\WORK.FT\r\nFile2=C:\\GONE.FT\r\nFile3=C:\\HOME.FT\r\nFile4=\r\n";
  }
  std::ofstream(session_.HostPath("WORK.FT")) << "x";
  std::ofstream(session_.HostPath("HOME.FT")) << "x";
  Start();
  std::ifstream in(session_.HostPath("WINDOWS/VNFTP.INI"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // GONE.FT has no host file, so HOME.FT moves up from File3 to File2 and File3 becomes empty.
  EXPECT_NE(text.str().find("File1=C:\\WORK.FT\r\nFile2=C:\\HOME.FT\r\nFile3=\r\n"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("GONE"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(VnftpFrame, TheDashOpensTheConnectDialogAndItsCancelEndsTheProgram) {
  // Registered before the launch because the dialog opens during start-up, with nothing typed or
  // clicked by the test.
  ExpectDialog("Connect", [](HWND d) { win16test::Press(d, IDCANCEL); });
  instance_ = HINSTANCE(WinExec("VNFTP -", SW_SHOW));
  // WinExec returns an error code below 32 when the program cannot be started.
  ASSERT_GE(instance_, 32);
  EXPECT_TRUE(WaitUntil([&] { return !Running(); })) << "the program ends with the dialog";
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].caption, "Connect");
}

TEST_F(VnftpFrame, TheProtocolLogKeepsTwoHundredAndOneLinesAndDropsLongOnes) {
  Start();
  ASSERT_TRUE(win16test::ChooseMenuItem(frame_, {"View", "Protocol Log"}));
  Settle();
  HWND log = win16test::FindWindowBy({"", "Protocol Log"});
  ASSERT_TRUE(log);
  // Verbose lines as FTPLINK sends them: valid only during the call.
  for (int i = 1; i <= 202; ++i) {
    std::string line = "200 line " + std::to_string(i);
    SendMessage(frame_, WM_USER + 108, 0, LPARAM(line.c_str()));
  }
  // One character on each side of the limit: 149 is kept, 150 is dropped.
  std::string longest(149, 'x'), too_long(150, 'y');
  SendMessage(frame_, WM_USER + 108, 0, LPARAM(longest.c_str()));
  SendMessage(frame_, WM_USER + 108, 0, LPARAM(too_long.c_str()));
  std::vector<std::string> lines = ListItems(Control(107, log));
  ASSERT_EQ(lines.size(), 201u);
  EXPECT_EQ(lines.front(), "200 line 3") << "the oldest lines are gone";
  EXPECT_EQ(lines.back(), longest) << "a line of 150 characters is not shown";
  // Switched off, the window goes.
  ASSERT_TRUE(win16test::ChooseMenuItem(frame_, {"View", "Protocol Log"}));
  Settle();
  EXPECT_FALSE(IsWindow(log));
}

TEST_F(VnftpFrame, ControlUpAndDownMoveTheSplitByFourPixels) {
  Start();
  RECT before, after;
  GetWindowRect(Pane(0), &before);
  // Key presses need an active window to go to, so the frame is made active first.
  SetActiveWindow(frame_);
  win16test::PressKey(VK_DOWN, false, true);
  Settle();
  GetWindowRect(Pane(0), &after);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 4);
  win16test::PressKey(VK_UP, false, true);
  win16test::PressKey(VK_UP, false, true);
  Settle();
  GetWindowRect(Pane(0), &after);
  // Two steps up from the first result: 4 - 2 * 4 = -4 against the starting height. Both
  // directions therefore move by the same amount.
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top - 4);
}

}  // namespace
