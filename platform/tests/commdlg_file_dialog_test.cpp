// The Open and Save As dialogs driven as a user drives them: typing a
// directory or a pattern, double-clicking a directory, changing the type,
// choosing a file; the full DOS path back and the task's current directory
// moved; the overwrite question answered through the modal hook; a
// program's own template with a hook; the failures and their codes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialog_ids.h"
#include "win/dosrt.h"
#include "win16test/dialogs.h"
#include "win16test/driver.h"
#include "win16test/testing.h"

namespace {

using namespace win16test;

std::vector<std::string> Items(HWND dlg, int id) {
  std::vector<std::string> out;
  HWND list = GetDlgItem(dlg, id);
  int n = int(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char buf[260] = {};
    SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(buf));
    out.push_back(buf);
  }
  return out;
}

int IndexOf(HWND dlg, int id, const std::string& text) {
  auto items = Items(dlg, id);
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == text) return int(i);
  return -1;
}

void DoubleClickItem(HWND dlg, int id, int index) {
  HWND list = GetDlgItem(dlg, id);
  RECT r{};
  SendMessage(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
  DoubleClickAt(dlg, list, POINT{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)});
}

// The task's current directory, in lower case (DOS keeps the host's spelling).
std::string Cwd() {
  char buf[260] = {};
  std::string dir = _getcwd(buf, sizeof buf) ? buf : "";
  for (char& c : dir) c = char(tolower((unsigned char)c));
  return dir;
}

// C:\DOCS with text files, a document, a file without extension and a
// subdirectory with one more text file.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::create_directories(session_.HostPath("docs/sub"));
    for (const char* f : {"docs/a.txt", "docs/b.txt", "docs/notes.doc", "docs/readme", "docs/sub/c.txt"})
      std::ofstream(session_.HostPath(f)) << "x";
    memset(file_, 0, sizeof file_);
    memset(&ofn_, 0, sizeof ofn_);
    ofn_.lStructSize = sizeof ofn_;
    ofn_.hwndOwner = caller_.hwnd();
    ofn_.lpstrFilter = "Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
    ofn_.nFilterIndex = 1;
    ofn_.lpstrFile = file_;
    ofn_.nMaxFile = sizeof file_;
    ofn_.lpstrFileTitle = title_;
    ofn_.nMaxFileTitle = sizeof title_;
    ofn_.lpstrInitialDir = "C:\\DOCS";
  }
  Session session_;
  CallerWindow caller_;
  OPENFILENAME ofn_;
  char file_[260];
  char title_[16] = {};
};

TEST_F(FileDialogTest, OpenMovesThroughDirectoriesAndReturnsTheDosPath) {
  ofn_.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  int dialogs = 0;
  ModalHookScope hook([&](const win16::ModalWindow& w) {
    if (w.kind != win16::kModalDialog) return 0;
    ++dialogs;
    HWND dlg = w.hwnd;
    char caption[32] = {};
    GetWindowText(dlg, caption, sizeof caption);
    EXPECT_STREQ(caption, "Open");
    // The initial directory is the task's current one now.
    EXPECT_EQ(Cwd(), "c:\\docs");
    EXPECT_EQ(ItemText(dlg, stc1), "c:\\docs");
    EXPECT_EQ(ItemText(dlg, edt1), "*.txt");
    EXPECT_EQ(Items(dlg, lst1), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(Items(dlg, lst2), (std::vector<std::string>{"c:\\", "docs", "sub"}));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, chx1)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, pshHelp)));

    // A directory typed and OK: the dialog moves there.
    SetText(dlg, edt1, "sub");
    Press(dlg, IDOK);
    EXPECT_EQ(Cwd(), "c:\\docs\\sub");
    EXPECT_EQ(ItemText(dlg, stc1), "c:\\docs\\sub");
    EXPECT_EQ(Items(dlg, lst1), (std::vector<std::string>{"c.txt"}));
    EXPECT_EQ(ItemText(dlg, edt1), "*.txt");

    // A double click on "docs" in the path goes back up.
    DoubleClickItem(dlg, lst2, 1);
    EXPECT_EQ(Cwd(), "c:\\docs");
    // So does Enter on "c:\" in the list, and a double click on "docs" goes down again.
    SelectItem(dlg, lst2, 0);
    Key(dlg, VK_RETURN);
    EXPECT_EQ(Cwd(), "c:\\");
    EXPECT_EQ(ItemText(dlg, stc1), "c:\\");
    DoubleClickItem(dlg, lst2, IndexOf(dlg, lst2, "docs"));
    EXPECT_EQ(Cwd(), "c:\\docs");
    EXPECT_EQ(Items(dlg, lst2), (std::vector<std::string>{"c:\\", "docs", "sub"}));

    // A pattern typed filters the list.
    SetText(dlg, edt1, "*.doc");
    Press(dlg, IDOK);
    EXPECT_EQ(Items(dlg, lst1), (std::vector<std::string>{"notes.doc"}));

    // The second type lists everything and shows its pattern.
    SelectItem(dlg, cmb1, 1);
    EXPECT_EQ(ItemText(dlg, edt1), "*.*");
    EXPECT_EQ(Items(dlg, lst1), (std::vector<std::string>{"a.txt", "b.txt", "notes.doc", "readme"}));

    // A file clicked goes into the name box; OK takes it.
    SelectItem(dlg, lst1, IndexOf(dlg, lst1, "notes.doc"));
    EXPECT_EQ(ItemText(dlg, edt1), "notes.doc");
    Press(dlg, IDOK);
    return 0;
  });
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_STREQ(file_, "C:\\DOCS\\NOTES.DOC");
  EXPECT_STREQ(title_, "NOTES.DOC");
  EXPECT_EQ(ofn_.nFileOffset, 8u);
  EXPECT_EQ(ofn_.nFileExtension, 14u);
  EXPECT_EQ(ofn_.nFilterIndex, 2u);
  EXPECT_EQ(Cwd(), "c:\\docs");
}

TEST_F(FileDialogTest, AMissingFileIsRefusedWithABoxAndCancelGivesNoError) {
  ofn_.Flags = OFN_FILEMUSTEXIST;
  std::vector<std::string> boxes;
  ModalHookScope hook([&](const win16::ModalWindow& w) {
    if (w.kind == win16::kModalMessageBox) {
      boxes.push_back(w.text);
      return IDOK;
    }
    HWND dlg = w.hwnd;
    // The read-only box shows when it is not hidden.
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, chx1)));
    for (const char* bad : {"nothere.txt", "nodir\\a.txt", "bad*name?x", "LPT1", "toolongname.txt"}) {
      SetText(dlg, edt1, bad);
      Press(dlg, IDOK);
      EXPECT_TRUE(IsWindow(dlg)) << bad;
    }
    Press(dlg, IDCANCEL);
    return 0;
  });
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  // A text with wildcards is taken as a pattern; the others are refused
  // by a box each.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_NE(boxes[0].find("C:\\DOCS\\NOTHERE.TXT\nFile not found."), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[1].find("Path not found."), std::string::npos) << boxes[1];
  EXPECT_NE(boxes[2].find("not valid"), std::string::npos) << boxes[2];
  EXPECT_NE(boxes[3].find("not valid"), std::string::npos) << boxes[3];
  EXPECT_STREQ(file_, "");
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAndAddsTheDefaultExtension) {
  ofn_.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  ofn_.lpstrDefExt = "txt";
  ofn_.lpstrTitle = "Save Job";
  strcpy(file_, "a");
  std::vector<std::string> questions;
  ModalHookScope hook([&](const win16::ModalWindow& w) {
    if (w.kind == win16::kModalMessageBox) {
      questions.push_back(w.caption);
      // The box belongs to the dialog; No first, then Yes.
      char owner[32] = {};
      GetWindowText(GetWindow(w.hwnd, GW_OWNER), owner, sizeof owner);
      EXPECT_STREQ(owner, "Save Job");
      return questions.size() == 1 ? IDNO : IDYES;
    }
    HWND dlg = w.hwnd;
    EXPECT_EQ(ItemText(dlg, edt1), "a");
    Press(dlg, IDOK);
    EXPECT_TRUE(IsWindow(dlg));  // No keeps the dialog open
    Press(dlg, IDOK);
    return 0;
  });
  ASSERT_TRUE(GetSaveFileName(&ofn_));
  EXPECT_EQ(questions, (std::vector<std::string>{"Save Job", "Save Job"}));
  EXPECT_STREQ(file_, "C:\\DOCS\\A.TXT");
  EXPECT_EQ(ofn_.Flags & OFN_EXTENSIONDIFFERENT, 0u);
}

TEST_F(FileDialogTest, HelpTellsTheOwnerThroughItsRegisteredMessage) {
  ofn_.Flags = OFN_SHOWHELP;
  HWND shown = 0;
  ModalHookScope hook([&](const win16::ModalWindow& w) {
    if (w.kind != win16::kModalDialog) return 0;
    shown = w.hwnd;
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(w.hwnd, pshHelp)));
    Press(w.hwnd, pshHelp);
    Press(w.hwnd, IDCANCEL);
    return 0;
  });
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  UINT help = RegisterWindowMessage(HELPMSGSTRING);
  EXPECT_EQ(help, RegisterWindowMessage("COMMDLG_HELP"));  // names match without regard to case
  EXPECT_GE(help, 0xC000u);
  EXPECT_NE(help, RegisterWindowMessage(FILEOKSTRING));
  auto got = caller_.Of(help);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(HWND(got[0].wParam), shown);
  EXPECT_EQ(got[0].lParam, LPARAM(&ofn_));
}

TEST_F(FileDialogTest, ATooSmallBufferFailsWithTheSizeNeeded) {
  ofn_.nMaxFile = 8;
  ModalHookScope hook([&](const win16::ModalWindow& w) {
    if (w.kind != win16::kModalDialog) return 0;
    SetText(w.hwnd, edt1, "a.txt");
    Press(w.hwnd, IDOK);
    return 0;
  });
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
  WORD need = 0;
  memcpy(&need, file_, sizeof need);
  EXPECT_EQ(need, sizeof "C:\\DOCS\\A.TXT");
}

TEST_F(FileDialogTest, RecordsThatCannotWorkFailWithTheirCodes) {
  OPENFILENAME bad = ofn_;
  bad.lStructSize = 10;
  EXPECT_FALSE(GetOpenFileName(&bad));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
  bad = ofn_;
  bad.Flags = OFN_ENABLEHOOK;
  EXPECT_FALSE(GetOpenFileName(&bad));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_NOHOOK));
  bad = ofn_;
  bad.Flags = OFN_ENABLETEMPLATE;
  bad.hInstance = session_.instance();
  bad.lpTemplateName = MAKEINTRESOURCE(9999);
  EXPECT_FALSE(GetOpenFileName(&bad));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_FINDRESFAILURE));
}

// What the hook of the custom template saw.
struct HookLog {
  LPARAM init_lparam = 0;
  int file_ok = 0;
  std::string note;
};
thread_local HookLog* g_log = nullptr;

UINT CustomHook(HWND dlg, UINT msg, WPARAM, LPARAM lParam) {
  const UINT file_ok = RegisterWindowMessage(FILEOKSTRING);
  if (msg == WM_INITDIALOG) {
    g_log->init_lparam = lParam;
    char buf[64] = {};
    GetDlgItemText(dlg, IDC_FILE_NOTE, buf, sizeof buf);
    g_log->note = buf;
    return TRUE;
  }
  // The first OK is refused, the second accepted.
  if (msg == file_ok) return ++g_log->file_ok == 1;
  return FALSE;
}

TEST_F(FileDialogTest, AProgramTemplateWithAHookChoosesADirectory) {
  HookLog log;
  g_log = &log;
  ofn_.Flags = OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  ofn_.hInstance = session_.instance();
  ofn_.lpTemplateName = MAKEINTRESOURCE(IDD_FILE_CUSTOM);
  ofn_.lpfnHook = &CustomHook;
  ofn_.lpstrFilter = nullptr;
  ofn_.lpstrInitialDir = "C:\\";
  strcpy(file_, "t");
  std::string before = Cwd();
  ModalHookScope hook([&](const win16::ModalWindow& w) {
    if (w.kind != win16::kModalDialog) return 0;
    HWND dlg = w.hwnd;
    EXPECT_EQ(ItemText(dlg, stc1), "c:\\");
    DoubleClickItem(dlg, lst2, IndexOf(dlg, lst2, "docs"));
    EXPECT_EQ(ItemText(dlg, stc1), "c:\\docs");
    EXPECT_EQ(Cwd(), "c:\\docs");
    Press(dlg, IDOK);
    EXPECT_TRUE(IsWindow(dlg));
    Press(dlg, IDOK);
    return 0;
  });
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  g_log = nullptr;
  EXPECT_EQ(log.init_lparam, LPARAM(&ofn_));
  EXPECT_EQ(log.note, "Pick a directory");
  EXPECT_EQ(log.file_ok, 2);
  EXPECT_STREQ(file_, "C:\\DOCS\\T");
  // OFN_NOCHANGEDIR: the task's directory is back where it was.
  EXPECT_EQ(Cwd(), before);
}

}  // namespace

namespace {

// Another drive chosen in the Drives box becomes the task's current drive;
// OK in its root gives the root's path.
TEST(FileDialogDrives, ChoosingADriveMovesThereAndItsRootGivesItsPath) {
  std::string d_dir = win16test::TempDir("file-dialog-d");
  std::filesystem::create_directories(d_dir + "/data");
  {
    win16test::Session session({{"drives", "D", d_dir}});
    win16test::CallerWindow caller;
    char file[260] = "t";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = caller.hwnd();
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.Flags = OFN_HIDEREADONLY;
    std::vector<std::string> drives;
    win16test::ModalHookScope hook([&](const win16::ModalWindow& w) {
      if (w.kind != win16::kModalDialog) return 0;
      HWND dlg = w.hwnd;
      int n = int(SendDlgItemMessage(dlg, cmb2, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < n; ++i) {
        char buf[16] = {};
        SendDlgItemMessage(dlg, cmb2, CB_GETLBTEXT, WPARAM(i), LPARAM(buf));
        drives.push_back(buf);
      }
      SelectItem(dlg, cmb2, 1);
      EXPECT_EQ(ItemText(dlg, stc1), "d:\\");
      EXPECT_EQ(Items(dlg, lst2), (std::vector<std::string>{"d:\\", "data"}));
      Press(dlg, IDOK);
      return 0;
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(drives, (std::vector<std::string>{"c:", "d:"}));
    EXPECT_STREQ(file, "D:\\T");
    EXPECT_EQ(_getdrive(), 4);
  }
  std::filesystem::remove_all(d_dir);
}

}  // namespace
