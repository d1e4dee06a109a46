// The program on an X server (Xvfb): its frame with the status bar and a
// session window with its log show on the screen, and the screen is saved
// as the user sees it (to $VNFTPD_SCREEN_BMP as well when that is set).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "program_fixture.h"
#include "win16test/dialogs.h"
#include "win16test/xvfb.h"

namespace vnftpdtest {
namespace {

namespace fs = std::filesystem;

class OnScreen : public ProgramTest {
 protected:
  std::vector<Account> Accounts() const override { return {{"anna", "Secret", "C:\\FTP\\ANNA", 0, 1, 2, 2}}; }
  std::vector<win16test::IniSetting> ExtraSettings() const override { return {{"display", "backend", "x11"}}; }
  void SetUp() override {
    xvfb_ = std::make_unique<win16test::Xvfb>(1024, 768);
    if (!xvfb_->ok()) GTEST_SKIP() << "no X server: " << xvfb_->why();
    setenv("DISPLAY", xvfb_->display().c_str(), 1);
    ProgramTest::SetUp();
    fs::create_directories(C("FTP/ANNA"));
    std::ofstream(C("FTP/ANNA/hello.txt")) << "hello";
    StartProgram();
  }
  void TearDown() override {
    ProgramTest::TearDown();
    unsetenv("DISPLAY");
  }
  std::unique_ptr<win16test::Xvfb> xvfb_;
};

TEST_F(OnScreen, TheFrameAndASessionWindowWithItsLogAreShown) {
  ASSERT_EQ(RunPython(R"PY(
f = connect("anna", "Secret")
f.pwd()
f.nlst()
f.retrlines("RETR hello.txt", lambda l: None)
f.quit()
)PY"),
            0)
      << Log();
  HWND anna = SessionWindowOf("anna");
  ASSERT_NE(anna, 0);
  HWND client = GetParent(anna);
  SendMessage(client, WM_MDIRESTORE, WPARAM(anna), 0);
  SendMessage(client, WM_MDIACTIVATE, WPARAM(anna), 0);
  ASSERT_TRUE(win16test::PumpUntil([&] { return !IsIconic(anna); }));
  win16test::PumpFor(200);
  std::string bmp = Work("screen.bmp");
  ASSERT_TRUE(win16::SaveScreenBitmap(bmp.c_str()));
  std::string bytes = Bytes(bmp);
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  if (const char* keep = getenv("VNFTPD_SCREEN_BMP")) fs::copy_file(bmp, keep, fs::copy_options::overwrite_existing);
  auto log = LogOf(anna);
  EXPECT_NE(std::find(log.begin(), log.end(), "anna logged out."), log.end());

  // The User Setup dialog over it, with anna selected.
  bool saved = false;
  win16test::ModalHookScope hook([&](const win16::ModalWindow& w) -> int {
    if (w.kind != win16::kModalDialog) return 0;
    win16test::SelectItem(w.hwnd, 126, 0);
    std::string setup = Work("setup.bmp");
    saved = win16::SaveScreenBitmap(setup.c_str());
    if (const char* keep = getenv("VNFTPD_SETUP_BMP")) fs::copy_file(setup, keep, fs::copy_options::overwrite_existing);
    win16test::Press(w.hwnd, 154);
    return 0;
  });
  PostMessage(MainWindow(), WM_COMMAND, 32772, 0);
  ASSERT_TRUE(win16test::PumpUntil([&] { return saved && !win16test::FindWindowBy({"", "User Setup"}); }));
}

}  // namespace
}  // namespace vnftpdtest
