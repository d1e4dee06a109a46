// The directory and file panes on a session directory with subdirectories
// and files of several kinds: the path's components and subdirectories,
// the pictures by kind, navigation by double click and by the drive combo,
// the filter, several files chosen and printed to LPRng's lpd.
#include <algorithm>
#include <filesystem>

#include "dialog_fixture.h"
#include "peertest/lprng_lpd.h"

namespace {

using lpdtest::LprngLpd;

// One list row as the tests compare it: the item's text, with its 32-bit item data split into two
// words. Data of 655361 (10 * 65536 + 1), for instance, is picture 10 at indent level 1.
struct Item {
  std::string text;
  int indent_level;  // low word of the item data
  int picture;       // high word
  bool operator==(const Item&) const = default;
};
// GoogleTest prints rows through this operator when two lists differ; without it a failure would
// show raw bytes.
std::ostream& operator<<(std::ostream& out, const Item& i) {
  return out << "{" << i.text << " " << i.indent_level << " " << i.picture << "}";
}

// SetUp makes the directories and files before it starts the program, so the panes' first listing
// already has them. The tests then work the panes with mouse and keys and read back what the list
// boxes hold.
class Panes : public vnprinttest::DialogTest {
 protected:
  void SetUp() override {
    // The session is given this server's port below, so the server has to be up first; a fatal
    // failure here keeps the test body from running.
    ASSERT_TRUE(lpd_.up());
    drive_d_ = win16test::TempDir("vnprint-d");
    std::ofstream(drive_d_ + "/ON_D.TXT") << "on d\n";
    std::filesystem::create_directories(drive_d_ + "/GONE");
    // E: is a directory inside D:'s, so a test can delete it and make drive E fail while D: keeps
    // working.
    StartSession(lpd_.port(), 1, {{"drives", "D", drive_d_}, {"drives", "E", drive_d_ + "/GONE"}});
    for (const char* dir : {"WORK", "WORK/NOTES", "WORK/NOTES/SUB1", "WORK/NOTES/SUB2"})
      std::filesystem::create_directories(session_->HostPath(dir));
    MakeFile("C:\\WORK\\OTHER.TXT", "other\n");
    MakeFile("C:\\WORK\\NOTES\\A.TXT", "the a file\n");
    MakeFile("C:\\WORK\\NOTES\\B.DOC", "the b file\n");
    MakeFile("C:\\WORK\\NOTES\\README", "read me\n");
    MakeFile("C:\\WORK\\NOTES\\RUN.EXE", "MZ");
    MakeFile("C:\\WORK\\NOTES\\PIC.GIF", "GIF8");
    Run("0 127.0.0.1 ann");
    dirs_ = win16test::FindWindowBy({"listbox", "", 145, frame_});
    files_ = win16test::FindWindowBy({"listbox", "", 101, frame_});
    ASSERT_NE(dirs_, 0);
    ASSERT_NE(files_, 0);
  }
  void TearDown() override {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(drive_d_, ec);
  }
  static std::vector<Item> Items(HWND list) {
    std::vector<Item> items;
    for (size_t i = 0; i < ListItems(list).size(); ++i) {
      DWORD data = DWORD(SendMessage(list, LB_GETITEMDATA, WPARAM(i), 0));
      items.push_back({ListItems(list)[i], LOWORD(data), HIWORD(data)});
    }
    return items;
  }
  // Gives -1 for a text that isn't listed, which the click helpers turn into a failure before they
  // ask for the item's rectangle.
  static int IndexOf(HWND list, const std::string& text) {
    auto items = ListItems(list);
    auto at = std::find(items.begin(), items.end(), text);
    return at == items.end() ? -1 : int(at - items.begin());
  }
  static RECT ItemRect(HWND list, int index) {
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
    return r;
  }
  void DoubleClickItem(HWND list, const std::string& text) {
    int index = IndexOf(list, text);
    // A fatal assertion in a helper returns from the helper only; the test itself goes on to its
    // next line.
    ASSERT_GE(index, 0) << text;
    RECT r = ItemRect(list, index);
    // Aims 30 pixels in from the item's left edge and at half its height: an item from y 16 to 32
    // is hit at y 24.
    win16test::DoubleClick(list, r.left + 30, (r.top + r.bottom) / 2);
    win16test::SettleInput();
  }
  void ClickItem(HWND list, const std::string& text) {
    int index = IndexOf(list, text);
    ASSERT_GE(index, 0) << text;
    RECT r = ItemRect(list, index);
    win16test::Click(list, r.left + 30, (r.top + r.bottom) / 2);
    win16test::SettleInput();
  }
  // The directory pane keeps its current path as the list box's window text; at the root that is
  // "c:" without a backslash.
  std::string DirPath() {
    char text[260] = "";
    GetWindowText(dirs_, text, sizeof text);
    return text;
  }
  HWND DriveCombo() { return win16test::FindWindowBy({"combobox", "", 102, frame_}); }
  void ChooseDrive(char letter) {
    HWND combo = DriveCombo();
    // -1 searches from the first entry, by prefix and without regard to case, so "d:" matches
    // whatever follows the colon in the entry.
    int index = int(SendMessage(combo, CB_FINDSTRING, WPARAM(-1), LPARAM((std::string(1, letter) + ":").c_str())));
    ASSERT_GE(index, 0) << letter;
    // Dropped with the mouse, the drive chosen with the keys.
    int current = int(SendMessage(combo, CB_GETCURSEL, 0, 0));
    win16test::Click(combo, 10, 5);
    // At most one of the two loops runs: from index 0 to 2 it is two presses of Down, and for the
    // drive already chosen none.
    for (int i = current; i < index; ++i) win16test::PressKey(VK_DOWN);
    for (int i = current; i > index; --i) win16test::PressKey(VK_UP);
    win16test::PressKey(VK_RETURN);
    win16test::SettleInput();
  }
  std::string ChosenDrive() {
    HWND combo = DriveCombo();
    char text[64] = "";
    int sel = int(SendMessage(combo, CB_GETCURSEL, 0, 0));
    if (sel >= 0) SendMessage(combo, CB_GETLBTEXT, WPARAM(sel), LPARAM(text));
    // Keeps the letter and colon and drops the rest of the entry; with nothing selected the text
    // is empty and so is the result.
    return std::string(text).substr(0, 2);
  }

  LprngLpd lpd_;
  std::string drive_d_;
  HWND dirs_ = 0, files_ = 0;
};

TEST_F(Panes, DoubleClicksGoDownAndUpAndTheFilesShowTheirKinds) {
  EXPECT_EQ(DirPath(), "c:");
  std::vector<Item> root = Items(dirs_);
  ASSERT_FALSE(root.empty());
  // Picture 12 marks the current directory, 11 a component above it and 10 a subdirectory below
  // it, so "c:\" changes from 12 to 11 once the panes go down.
  EXPECT_EQ(root[0], (Item{"c:\\", 0, 12})) << "the root alone is the current component";
  EXPECT_NE(std::find(root.begin(), root.end(), Item{"work", 1, 10}), root.end());
  DoubleClickItem(dirs_, "work");
  EXPECT_EQ(DirPath(), "c:\\work");
  DoubleClickItem(dirs_, "notes");
  EXPECT_EQ(DirPath(), "c:\\work\\notes");
  // c:\ (indent 4), work (8), notes (12, the current one), then its
  // subdirectories at 16.
  EXPECT_EQ(Items(dirs_), (std::vector<Item>{{"c:\\", 0, 11}, {"work", 1, 11}, {"notes", 2, 12},
                                              {"sub1", 3, 10}, {"sub2", 3, 10}}));
  // Picture 1 is a text file, 2 a binary file and 0 any other kind; files have no indent.
  EXPECT_EQ(Items(files_), (std::vector<Item>{{"a.txt", 0, 1}, {"b.doc", 0, 1}, {"pic.gif", 0, 0},
                                               {"readme", 0, 0}, {"run.exe", 0, 2}}));
  // The current directory does nothing; a component goes up to it.
  DoubleClickItem(dirs_, "notes");
  EXPECT_EQ(DirPath(), "c:\\work\\notes");
  DoubleClickItem(dirs_, "work");
  EXPECT_EQ(DirPath(), "c:\\work");
  EXPECT_EQ(ListItems(files_), std::vector<std::string>{"other.txt"});
  DoubleClickItem(dirs_, "c:\\");
  EXPECT_EQ(DirPath(), "c:");
  EXPECT_TRUE(boxes_.All().empty());
}

TEST_F(Panes, TheFilterAndSeveralChosenFilesPrintedToLpd) {
  DoubleClickItem(dirs_, "work");
  DoubleClickItem(dirs_, "notes");
  ASSERT_TRUE(WithDialog({"Options", "Filter..."}, "Filter", [](HWND d) {
    win16test::SetText(d, 152, "*.txt, *.doc");
    win16test::Check(d, 168, true);
    win16test::Press(d, IDOK);
  }));
  EXPECT_EQ(ListItems(files_), (std::vector<std::string>{"a.txt", "b.doc"}));
  // A file type added shows with its picture at the next fill.
  ASSERT_TRUE(WithDialog({"Options", "File Types..."}, "File Types", [](HWND d) {
    win16test::Key(d, VK_HOME, win16test::kControl);
    // Ctrl+Home and then Ctrl+Shift+End select the whole text, so the typed "txt" replaces the
    // list of types. That is why b.doc falls from picture 1 to 0 below while a.txt keeps 1.
    win16test::Key(d, VK_END, win16test::kControl | win16test::kShift);
    win16test::Type(d, "txt");
    win16test::Press(d, IDOK);
  }));
  EXPECT_EQ(Items(files_), (std::vector<Item>{{"a.txt", 0, 1}, {"b.doc", 0, 0}}));
  ClickItem(files_, "a.txt");
  ClickItem(files_, "b.doc");
  EXPECT_EQ(SendMessage(files_, LB_GETSELCOUNT, 0, 0), 2);
  ASSERT_TRUE(win16test::ChooseMenuItem(frame_, {"File", "Print"}));
  // The panes move on during the pause between the jobs; the run still
  // prints the files chosen, from the directory they were chosen in.
  DoubleClickItem(dirs_, "sub1");
  // Both jobs can have arrived while the progress window is still up, so the wait is for its end
  // as well.
  ASSERT_TRUE(win16test::PumpUntil([&] { return lpd_.Jobs().size() >= 2 && PrintProgress() == 0; }, 30000));
  std::vector<std::string> data;
  for (auto& job : lpd_.Jobs()) data.push_back(job.data);
  // Sorted, so that the check doesn't depend on the order in which the jobs are listed.
  std::sort(data.begin(), data.end());
  EXPECT_EQ(data, (std::vector<std::string>{"the a file\n", "the b file\n"}));
  EXPECT_TRUE(boxes_.All().empty());
}

TEST_F(Panes, TheDriveComboChangesDriveAndAFailingDriveLeavesTheOldOne) {
  EXPECT_EQ(ChosenDrive(), "c:");
  ChooseDrive('d');
  EXPECT_EQ(DirPath(), "d:");
  EXPECT_EQ(ListItems(files_), std::vector<std::string>{"on_d.txt"});
  EXPECT_EQ(ChosenDrive(), "d:");
  ChooseDrive('c');
  EXPECT_EQ(DirPath(), "c:");
  // A drive whose directory has gone.
  std::filesystem::remove_all(drive_d_ + "/GONE");
  ChooseDrive('e');
  EXPECT_TRUE(win16test::PumpUntil([&] { return !boxes_.All().empty(); }, 5000));
  EXPECT_TRUE(boxes_.Shown("drive e")) << (boxes_.All().empty() ? "" : boxes_.All()[0]);
  EXPECT_EQ(ChosenDrive(), "c:") << "the combo is back on the drive that stayed current";
  EXPECT_EQ(DirPath(), "c:");
}

}  // namespace
