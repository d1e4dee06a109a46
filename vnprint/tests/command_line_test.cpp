// VNPRINT's command line as the program reads it: a connection, job files
// (one here, the next in a new instance), and a connection without its
// host and user.
#include "vnprint_fixture.h"

namespace {

using vnprinttest::JobFileFields;
using vnprinttest::VnprintTest;

std::vector<std::string> Captions() {
  std::vector<std::string> captions;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char caption[128] = "";
    GetWindowText(w, caption, sizeof caption);
    if (std::string(caption).find("VNPrint") != std::string::npos) captions.emplace_back(caption);
  }
  return captions;
}

// The state of a menu item of the main window.
UINT ItemState(HWND frame, UINT id) { return GetMenuState(GetMenu(frame), id, MF_BYCOMMAND); }

TEST_F(VnprintTest, ADirectConnectionOnTheCommandLineGraysTheQueueStatus) {
  StartSession(win16test::FreePort());
  HWND frame = Run("1 printer7 ann");
  EXPECT_TRUE(ItemState(frame, 32772) & MF_GRAYED);
  Stop();
  EXPECT_TRUE(boxes_.Shown("Save Changes")) << "the document counts as modified";
  boxes_.Clear();
  frame = Run("0 printer7 ann");
  EXPECT_FALSE(ItemState(frame, 32772) & MF_GRAYED);
}

TEST_F(VnprintTest, JobFilesOpenOneHereAndEachFurtherOneInANewInstance) {
  StartSession(win16test::FreePort());
  JobFileFields a, b;
  a.host = "hosta";
  b.host = "hostb";
  b.protocol = 1;
  WriteJobFile("A.PR", a);
  WriteJobFile("B.PR", b);
  Run("C:\\A.PR /x C:\\B.PR");
  // Two instances, each with its job file (the second one's opens after
  // its window came up).
  auto both = [] {
    int a_seen = 0, b_seen = 0;
    for (const std::string& c : Captions()) {
      a_seen += c.find("A.PR") != std::string::npos;
      b_seen += c.find("B.PR") != std::string::npos;
    }
    return Captions().size() == 2 && a_seen == 1 && b_seen == 1;
  };
  ASSERT_TRUE(win16test::PumpUntil(both, 15000));
  win16test::PumpFor(100);
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char caption[128] = "";
    GetWindowText(w, caption, sizeof caption);
    std::string c(caption);
    if (c.find("VNPrint") == std::string::npos) continue;
    bool direct = c.find("B.PR") != std::string::npos;
    EXPECT_EQ((ItemState(w, 32772) & MF_GRAYED) != 0, direct) << c;
    if (w != frame_) PostMessage(w, WM_CLOSE, 0, 0);
  }
  EXPECT_TRUE(win16test::PumpUntil([&] { return Captions().size() == 1; }, 15000));
  EXPECT_TRUE(boxes_.All().empty());
}

TEST_F(VnprintTest, AConnectionWithoutHostAndUserIsRefusedWithAMessage) {
  StartSession(win16test::FreePort());
  for (const char* line : {"0", "1 printer7"}) {
    SCOPED_TRACE(line);
    boxes_.Clear();
    Run(line);
    EXPECT_TRUE(boxes_.Shown("needs 0 or 1, the printer host and the user name"));
    EXPECT_EQ(ItemState(frame_, 32772) & MF_GRAYED, 0u);
    Stop();
    EXPECT_FALSE(boxes_.Shown("Save Changes")) << "nothing was set";
  }
}

}  // namespace
