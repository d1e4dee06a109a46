// VNPRINT's other dialogs driven through their controls: the LPD settings
// (seen in the job the server gets), the filter and its recent list (seen
// in the file pane), the file types, a new connection with the hosts
// file's names, and the About box.
#include <sys/stat.h>

#include <filesystem>
#include <mutex>

#include "dialog_fixture.h"
#include "peertest/scripted_lpd.h"

namespace {

using lpdtest::LpdConnection;
using lpdtest::ScriptedLpd;

// The tests open a dialog from the menu with WithDialog, whose callback reads and sets controls by
// their numbers and presses OK or Cancel to end it. What a setting did is then checked outside the
// dialog, in the job a CapturingLpd received or in the file pane, or by opening the dialog again.
// A session and its files come first, then Run, then the dialogs. Tests that print nothing map the
// LPD port to 0 and need no server.
const std::string kZero(1, '\0');

// An LPD that takes whole jobs and keeps the receive-job line and the
// control text of each.
class CapturingLpd {
 public:
  CapturingLpd()
      : server_([this](LpdConnection& c) {
          // Kept as received, with the command byte in front and the line feed at the end, so a
          // test compares with "\x02laser\n".
          std::string queue = c.ReadLine();
          if (queue.empty()) return;
          c.Send(kZero);
          std::string line = c.ReadLine();
          if (line.size() < 2) return;
          c.Send(kZero);
          c.Read(std::stoul(line.substr(1)) + 1);
          c.Send(kZero);
          line = c.ReadLine();
          if (line.size() < 2) return;
          c.Send(kZero);
          std::string control = c.Read(std::stoul(line.substr(1)) + 1);
          c.Send(kZero);
          c.ClosedByClient();
          // The lock is taken only once the connection is over, so Jobs never waits on the
          // network. A job broken off at one of the line checks above is not recorded.
          std::lock_guard<std::mutex> guard(lock_);
          jobs_.push_back({queue, control});
        }) {}
  int port() const { return server_.port(); }
  bool Wait() { return server_.WaitForScripts(); }
  // Returns a copy made under the lock, so a test can poll it and look through it while a script
  // adds another job.
  std::vector<std::pair<std::string, std::string>> Jobs() {
    std::lock_guard<std::mutex> guard(lock_);
    return jobs_;
  }

 private:
  std::mutex lock_;
  std::vector<std::pair<std::string, std::string>> jobs_;
  // Declared last, so the lock and the list exist before a script can run and are destroyed after
  // the server.
  ScriptedLpd server_;
};

class SettingsDialogs : public vnprinttest::DialogTest {
 protected:
  HWND FileList() { return win16test::FindWindowBy({"listbox", "", 101, frame_}); }
  // Chooses a filter in dialog 111 (typed into its field), filter on.
  void ChooseFilter(const std::string& text, bool on = true) {
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(WithDialog({"Options", "Filter..."}, "Filter", [&](HWND d) {
      win16test::SetText(d, 152, text);
      win16test::Check(d, 168, on);
      win16test::Press(d, IDOK);
    }));
  }
  std::vector<std::string> RecentFilters() {
    std::vector<std::string> items;
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The dialog is
    // cancelled, so reading the list does not change its order.
    EXPECT_TRUE(WithDialog({"Options", "Filter..."}, "Filter", [&](HWND d) {
      items = ComboItems(GetDlgItem(d, 152));
      win16test::Press(d, IDCANCEL);
    }));
    return items;
  }
};

TEST_F(SettingsDialogs, LpdSettingsGiveTheQueueAndFormatOfTheJobs) {
  CapturingLpd lpd;
  StartSession(lpd.port());
  MakeFile("C:\\A.TXT", "text\n");
  Run("0 127.0.0.1 ann");
  ASSERT_TRUE(WithDialog({"Options", "Printer Settings..."}, "LPD Settings", [](HWND d) {
    EXPECT_EQ(Text(d, 5), "lp");
    EXPECT_TRUE(Checked(d, 7)) << "format f";
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 5));
    // The field itself cuts the text to 40 characters. This name is replaced below before OK, so
    // it never reaches a job.
    win16test::SetText(d, 5, std::string(45, 'q'));
    EXPECT_EQ(Text(d, 5), std::string(40, 'q')) << "a queue name holds 40 characters at most";
    win16test::SetText(d, 5, "laser");
    win16test::Check(d, 10, true);  // t, troff
    win16test::Press(d, IDOK);
  }));
  Drop({"A.TXT"});
  // A job is recorded after the client closes, which may be later than the end of the progress
  // window, so both are awaited.
  ASSERT_TRUE(win16test::PumpUntil([&] { return !lpd.Jobs().empty() && PrintProgress() == 0; }, 20000));
  auto jobs = lpd.Jobs();
  EXPECT_EQ(jobs[0].first, "\x02laser\n");
  // The leading line feed ties the match to the start of a control line: the data file must be
  // listed under t, and no longer under f.
  EXPECT_NE(jobs[0].second.find("\ntdfA"), std::string::npos) << jobs[0].second;
  EXPECT_EQ(jobs[0].second.find("\nfdfA"), std::string::npos) << jobs[0].second;
  ASSERT_TRUE(WithDialog({"Options", "Printer Settings..."}, "LPD Settings", [](HWND d) {
    EXPECT_EQ(Text(d, 5), "laser");
    EXPECT_TRUE(Checked(d, 10));
    win16test::Press(d, IDCANCEL);
  }));
  EXPECT_TRUE(boxes_.All().empty());
}

TEST_F(SettingsDialogs, TheFilterListsMatchingFilesAndKeepsTenRecentFiltersNewestFirst) {
  StartSession(0);
  MakeFile("C:\\A.TXT", "a");
  MakeFile("C:\\B.DOC", "b");
  MakeFile("C:\\C.EXE", "c");
  Run("0 127.0.0.1 ann");
  ASSERT_TRUE(WithDialog({"Options", "Filter..."}, "Filter", [](HWND d) {
    EXPECT_EQ(ComboItems(GetDlgItem(d, 152)), std::vector<std::string>{"*.*"});
    EXPECT_FALSE(Checked(d, 168));
    win16test::Press(d, IDCANCEL);
  }));
  // A filter longer than 13 characters is refused and the dialog stays.
  ASSERT_TRUE(WithDialog({"Options", "Filter..."}, "Filter", [&](HWND d) {
    // Fourteen characters, one more than allowed. The recent list checked further down also shows
    // that a refused filter is not remembered.
    win16test::SetText(d, 152, "*.abcdefghijkl");
    win16test::Press(d, IDOK);
    EXPECT_TRUE(win16test::PumpUntil([&] { return boxes_.Shown("Please enter no more than 13 characters."); }, 5000));
    EXPECT_TRUE(IsWindow(d));
    win16test::Press(d, IDCANCEL);
  }));
  boxes_.Clear();
  ChooseFilter("*.txt");
  EXPECT_EQ(ListItems(FileList()), std::vector<std::string>{"a.txt"});
  ChooseFilter("*.exe,*.txt");
  EXPECT_EQ(ListItems(FileList()), (std::vector<std::string>{"a.txt", "c.exe"}));
  // A filter confirmed while filtering is off is still remembered, though all three files are
  // listed.
  ChooseFilter("*.txt *.doc", false);
  EXPECT_EQ(ListItems(FileList()).size(), 3u) << "filter off: every file";
  EXPECT_EQ(RecentFilters(), (std::vector<std::string>{"*.txt *.doc", "*.exe,*.txt", "*.txt", "*.*"}));
  ChooseFilter("*.txt");
  EXPECT_EQ(RecentFilters(), (std::vector<std::string>{"*.txt", "*.txt *.doc", "*.exe,*.txt", "*.*"}))
      << "a filter chosen again moves to the top";
  // Four remembered filters and eight new ones make twelve, cut to ten. "*.x7" down to "*.x0" take
  // places 0 to 7, "*.txt" and "*.txt *.doc" the last two, and "*.exe,*.txt" and "*.*" drop out.
  for (int i = 0; i < 8; ++i) ChooseFilter("*.x" + std::to_string(i));
  std::vector<std::string> recent = RecentFilters();
  ASSERT_EQ(recent.size(), 10u);
  EXPECT_EQ(recent.front(), "*.x7");
  EXPECT_EQ(recent[8], "*.txt");
  EXPECT_EQ(recent.back(), "*.txt *.doc") << "the two oldest went";
}

TEST_F(SettingsDialogs, FileTypesShowAndKeepTheExtensionLists) {
  StartSession(0);
  Run("0 127.0.0.1 ann");
  ASSERT_TRUE(WithDialog({"Options", "File Types..."}, "File Types", [](HWND d) {
    EXPECT_EQ(Text(d, 129), "txt\r\ndoc\r\nbat\r\nasc");
    EXPECT_EQ(Text(d, 130), "bmp\r\nexe\r\ncom\r\nbin");
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 129));
    // Moves to the end of the text first, so that Return and "log" add a line after "asc". Return
    // has to reach the field as a new line here, not close the dialog.
    win16test::Key(d, VK_END, win16test::kControl);
    win16test::Key(d, VK_RETURN);
    win16test::Type(d, "log");
    win16test::Press(d, IDOK);
  }));
  ASSERT_TRUE(WithDialog({"Options", "File Types..."}, "File Types", [](HWND d) {
    EXPECT_EQ(Text(d, 129), "txt\r\ndoc\r\nbat\r\nasc\r\nlog");
    win16test::Press(d, IDCANCEL);
  }));
}

TEST_F(SettingsDialogs, ANewConnectionOffersTheHostsFileAndStartsAnotherInstanceOnceItHasOne) {
  CapturingLpd lpd;
  StartSession(lpd.port());
  std::filesystem::create_directories(session_->HostPath("NET"));
  // The list in the dialog is to hold the first name of each entry: the alias ph and the commented
  // line must not appear. The file is written before Run, through the path of the session just
  // started.
  std::ofstream(session_->HostPath("NET/hosts"), std::ios::binary)
      << "127.0.0.1 printhost ph\n# 10.0.0.9 hidden\n10.0.0.1 other\n";
  std::ofstream(session_->HostPath("WINDOWS/VANTREL.INI"), std::ios::binary) << "[VNPrint]\r\nHostsDir=C:\\NET\r\n";
  MakeFile("C:\\A.TXT", "text\n");
  // Started without a host, so the first connection made in the dialog is taken by this instance
  // itself.
  Run("");
  ASSERT_TRUE(WithDialog({"File", "New Connection..."}, "New Printer Connection", [](HWND d) {
    EXPECT_EQ(ComboItems(GetDlgItem(d, 107)), (std::vector<std::string>{"printhost", "other"}));
    EXPECT_TRUE(Checked(d, 12)) << "LPD when no protocol is chosen";
    // In a combo box with an edit field the focus sits in a child window, so either the box or its
    // child is accepted.
    EXPECT_EQ(GetFocus() == GetDlgItem(d, 107) || IsChild(GetDlgItem(d, 107), GetFocus()), true);
    win16test::SetText(d, 107, "127.0.0.1");
    win16test::SetText(d, 8, "bob");
    win16test::Press(d, IDOK);
  }));
  Drop({"A.TXT"});
  ASSERT_TRUE(win16test::PumpUntil([&] { return !lpd.Jobs().empty() && PrintProgress() == 0; }, 20000));
  EXPECT_NE(lpd.Jobs()[0].second.find("\nPbob\n"), std::string::npos) << lpd.Jobs()[0].second;

  // With its printer chosen, this instance hands a further connection to
  // a new one.
  ASSERT_TRUE(WithDialog({"File", "New Connection..."}, "New Printer Connection", [](HWND d) {
    win16test::SetText(d, 107, "printhost");
    win16test::SetText(d, 8, "eve");
    win16test::Check(d, 13, true);
    win16test::Press(d, IDOK);
  }));
  HWND second = 0;
  // FindFrame might return either instance, so this walks the top-level windows and passes over
  // the frame already known.
  auto another = [&] {
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
      char caption[128] = "";
      GetWindowText(w, caption, sizeof caption);
      if (w != frame_ && std::string(caption).find("VNPrint") != std::string::npos) second = w;
    }
    return second != 0;
  };
  ASSERT_TRUE(win16test::PumpUntil(another, 15000)) << "a second instance came up";
  HINSTANCE instance = HINSTANCE(GetWindowWord(second, GWW_HINSTANCE));
  // Stop posts its close to frame_ alone, so the second instance has to be closed here.
  PostMessage(second, WM_CLOSE, 0, 0);
  EXPECT_TRUE(win16test::PumpUntil([&] { return !IsWindow(second); }, 15000));
  (void)instance;
}

TEST_F(SettingsDialogs, TheAboutBoxOpensAndCloses) {
  StartSession(0);
  Run("0 127.0.0.1 ann");
  ASSERT_TRUE(WithDialog({"Help", "About VNPrint..."}, "About VNPrint", [](HWND d) {
    EXPECT_TRUE(IsWindowVisible(d));
    win16test::Press(d, IDOK);
  }));
}

}  // namespace
