// The program's own commands chosen from its menu as the user chooses
// them: the service switched off and on again (the status pane and the
// engine's answer to new clients), "Minimize on open" written into
// vnftpd.ini in place, and a start minimized by the file's flag; curl and
// lftp served by the program.
#include <filesystem>
#include <fstream>

#include "program_fixture.h"

namespace vnftpdtest {
namespace {

namespace fs = std::filesystem;

// Each test gets a running program with one account that may read and write, and one file in its
// home. The tests drive the program through its menu or by outside clients, then wait for the
// effect in the status text or on disk, since a chosen command need not have taken effect when the
// call returns.
class Service : public ProgramTest {
 protected:
  std::vector<Account> Accounts() const override { return {{"anna", "Secret", "C:\\FTP\\ANNA", 0, 0, 2, 2}}; }
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directories(C("FTP/ANNA"));
    std::ofstream(C("FTP/ANNA/hello.txt")) << "hello";
    StartProgram();
  }
  // Opens a new connection each time, so it shows how the service treats a client arriving now.
  // EXPECT is used because ASSERT cannot return from a function that has a result.
  std::string Greeting() {
    EXPECT_EQ(RunPython("r = Raw()\nout(r.welcome)\nr.close()\n"), 0) << Log();
    return Output();
  }
};

// The same menu item switches both ways. While the service is off a client is still connected, but
// its greeting is a 550 instead of the 220. The status text is awaited before each connection so
// that the client meets the new state.
TEST_F(Service, SwitchedOffAndOnFromTheMenu) {
  ASSERT_TRUE(win16test::ChooseMenuItem(MainWindow(), {"Options", "Service On"}));
  ASSERT_TRUE(win16test::PumpUntil([&] { return StatusText() == "Service OFF"; })) << StatusText();
  EXPECT_EQ(Greeting().substr(0, 4), "550 ") << Output();
  ASSERT_TRUE(win16test::ChooseMenuItem(MainWindow(), {"Options", "Service On"}));
  ASSERT_TRUE(win16test::PumpUntil([&] { return StatusText() == "Service ON"; })) << StatusText();
  EXPECT_EQ(Greeting(), "220 Vantrel Pelmor 3.3 (Windows 3.10) FTP server ready\n");
  ASSERT_EQ(RunPython("f = connect('anna', 'Secret')\nout(f.pwd())\nf.quit()\n"), 0) << Log();
  EXPECT_EQ(Output(), "C:\\FTP\\ANNA\n");
}

TEST_F(Service, MinimizeOnOpenIsWrittenIntoTheFileInPlace) {
  std::string before = Bytes(C("VANTREL/vnftpd.ini"));
  // The section line, the flag and their two line ends make 10 + 2 + 1 + 2 = 15 bytes. Everything
  // from byte 15 on belongs to the accounts and must not change.
  ASSERT_EQ(before.substr(0, 15), "[Minimize]\r\n0\r\n");
  ASSERT_TRUE(win16test::ChooseMenuItem(MainWindow(), {"Window", "Minimize on open"}));
  ASSERT_TRUE(win16test::PumpUntil([&] { return Bytes(C("VANTREL/vnftpd.ini")).substr(0, 15) == "[Minimize]\r\n1\r\n"; }));
  EXPECT_EQ(Bytes(C("VANTREL/vnftpd.ini")).substr(15), before.substr(15)) << "the accounts stay as they were";
  // The flag takes effect at the next start, so the program is ended and started again with the
  // file it has just written.
  StopProgram();
  StartProgram();
  EXPECT_TRUE(IsIconic(MainWindow())) << "started minimized";
  // If the item cannot be chosen from the menu of the minimized window, its command is posted
  // directly. The comma expression makes the condition true either way, so the real check is the
  // next line, where the file must be back to its first bytes.
  ASSERT_TRUE(win16test::ChooseMenuItem(MainWindow(), {"Window", "Minimize on open"}) ||
              (PostMessage(MainWindow(), WM_COMMAND, 32774, 0), true));
  ASSERT_TRUE(win16test::PumpUntil([&] { return Bytes(C("VANTREL/vnftpd.ini")) == before; }));
}

// Both clients are set to active mode, curl by "-P -" and lftp by its setting. The upload URL ends
// in a slash, so curl adds the local name and the file arrives as up.txt. lftp lists after its
// put, so up2.txt must appear in names.txt.
TEST_F(Service, CurlAndLftpGetPutAndList) {
  std::ofstream(Work("up.txt")) << "from curl";
  std::ofstream(Work("up2.txt")) << "from lftp";
  std::string url = "ftp://127.0.0.1:" + std::to_string(port_) + "/";
  std::string curl = "curl -sS --max-time 60 -P - -u anna:Secret ";
  ASSERT_EQ(RunShell(curl + url + "hello.txt -o down.txt"), 0);
  EXPECT_EQ(Bytes(Work("down.txt")), "hello");
  ASSERT_EQ(RunShell(curl + "-T up.txt " + url), 0);
  EXPECT_EQ(Bytes(C("FTP/ANNA/up.txt")), "from curl");
  // %2E%2E is ".." in percent-encoding, the parent of the home. Any failure status of curl will
  // do.
  EXPECT_NE(RunShell(curl + url + "%2E%2E/ -o list.txt"), 0) << "a listing out of the home is refused";
  ASSERT_EQ(RunShell("lftp -e 'set ftp:passive-mode off; set net:max-retries 1; get hello.txt -o lftp.txt; put up2.txt; "
                     "cls -1 > names.txt; bye' -p " +
                     std::to_string(port_) + " -u anna,Secret 127.0.0.1"),
            0);
  EXPECT_EQ(Bytes(Work("lftp.txt")), "hello");
  EXPECT_EQ(Bytes(C("FTP/ANNA/up2.txt")), "from lftp");
  EXPECT_NE(Bytes(Work("names.txt")).find("up2.txt"), std::string::npos) << Bytes(Work("names.txt"));
}

}  // namespace
}  // namespace vnftpdtest

namespace vnftpdtest {
namespace {

// What the program says at start when it cannot run, and its dialogs.
class Startup : public ProgramTest {
 protected:
  // SetUp is not overridden, so the program is not running until a test starts it. The home
  // directory is not created, as no client logs in here.
  std::vector<Account> Accounts() const override { return {{"anna", "Secret", "C:\\FTP", 0, 0, 2, 2}}; }
};

// The hook is in place before the first start, so an unexpected message box there would be counted
// too and upset the counts below. It answers each box with IDOK so that the refused instance can
// go on to end.
TEST_F(Startup, ASecondInstanceAndAMissingProfileAreRefusedWithTheirMessages) {
  std::vector<std::string> boxes;
  win16test::ModalHookScope hook([&](const win16::ModalWindow& w) -> int {
    if (w.kind == win16::kModalMessageBox) boxes.push_back(w.text ? w.text : "");
    return w.kind == win16::kModalMessageBox ? IDOK : 0;
  });
  StartProgram();
  HINSTANCE second = HINSTANCE(WinExec("VNFTPD", SW_SHOW));
  // The start itself succeeds; the refusal comes from the new instance once it runs.
  ASSERT_GE(second, 32);
  ASSERT_TRUE(win16test::PumpUntil([&] { return boxes.size() == 1; }));
  EXPECT_EQ(boxes[0], "FTP server is already running");
  // The first instance must be gone before the third starts, or that one would stop at the
  // "already running" message and never reach the missing file.
  StopProgram();
  fs::remove(C("VANTREL/vnftpd.ini"));
  HINSTANCE third = HINSTANCE(WinExec("VNFTPD", SW_SHOW));
  ASSERT_GE(third, 32);
  ASSERT_TRUE(win16test::PumpUntil([&] { return boxes.size() == 2; }));
  EXPECT_EQ(boxes[1], "Cannot read initialization file!");
  EXPECT_TRUE(win16test::PumpUntil([&] { return GetModuleUsage(third) == 0; }, 5000)) << "the program ended";
}

// The hook notes each dialog's title and closes it with IDOK. The commands are posted because a
// sent one would return only after its modal dialog had closed. The second waits for the first,
// which fixes the order of the titles.
TEST_F(Startup, TheAboutBoxAndTheServiceDialogOpenFromTheirCommands) {
  StartProgram();
  std::vector<std::string> dialogs;
  win16test::ModalHookScope hook([&](const win16::ModalWindow& w) -> int {
    if (w.kind != win16::kModalDialog) return 0;
    char title[64] = "";
    GetWindowText(w.hwnd, title, sizeof title);
    dialogs.push_back(title);
    return IDOK;
  });
  PostMessage(MainWindow(), WM_COMMAND, 0xE140, 0);  // About FTP Server...
  ASSERT_TRUE(win16test::PumpUntil([&] { return dialogs.size() == 1; }));
  PostMessage(MainWindow(), WM_COMMAND, 32771, 0);
  ASSERT_TRUE(win16test::PumpUntil([&] { return dialogs.size() == 2; }));
  EXPECT_EQ(dialogs[0], "About FTP Server");
  EXPECT_EQ(dialogs[1], "FTP Service");
  ASSERT_TRUE(win16test::PumpUntil([&] { return !win16test::FindWindowBy({"", "FTP Service"}); }));
}

}  // namespace
}  // namespace vnftpdtest
