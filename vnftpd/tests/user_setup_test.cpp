// The User Setup dialog driven through its controls as a user drives it:
// an account added with its home chosen in the directory chooser, another
// changed and a third deleted, a password that would break the file
// refused; then vnftpd.ini holds exactly those accounts and a client logs
// in with the new one.
#include <filesystem>
#include <fstream>

#include "program_fixture.h"
#include "user_accounts.h"
#include "win16test/dialogs.h"

namespace vnftpdtest {
namespace {

namespace fs = std::filesystem;

class UserSetup : public ProgramTest {
 protected:
  std::vector<Account> Accounts() const override {
    return {{"anna", "Secret", "C:\\FTP\\ANNA", 0, 0, 2, 2}, {"old", "o", "C:\\FTP\\ANNA", 0, 0, 2, 1}};
  }
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directories(C("FTP/ANNA"));
    fs::create_directories(C("FTP/NEW"));
    StartProgram();
  }
};

std::string Text(HWND dialog, int id) {
  char text[300] = "";
  GetWindowText(GetDlgItem(dialog, id), text, sizeof text);
  return text;
}

int IndexOf(HWND dialog, int id, const std::string& item) {
  return int(SendMessage(GetDlgItem(dialog, id), LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(item.c_str())));
}

// A double click on an item of a list box.
void OpenItem(HWND dialog, int id, const std::string& item) {
  HWND list = GetDlgItem(dialog, id);
  int index = IndexOf(dialog, id, item);
  ASSERT_GE(index, 0) << item;
  RECT rc{};
  SendMessage(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&rc));
  win16test::DoubleClickAt(dialog, list, POINT{short(rc.left + 4), short((rc.top + rc.bottom) / 2)});
}

TEST_F(UserSetup, AccountsAddedChangedAndDeletedThroughTheDialogAreWrittenAndServe) {
  std::vector<std::string> boxes;
  std::string chooser_start, home_shown, list_after;
  bool refused_kept_out = false;
  win16test::ModalHookScope hook([&](const win16::ModalWindow& w) -> int {
    if (w.kind == win16::kModalMessageBox) {
      boxes.push_back(w.text ? w.text : "");
      return boxes.back() == "Delete this user account?" ? IDYES : IDOK;
    }
    if (w.kind != win16::kModalDialog) return 0;
    HWND d = w.hwnd;
    char title[64] = "";
    GetWindowText(d, title, sizeof title);
    std::string caption = title;
    if (caption == "Browse") {
      chooser_start = Text(d, stc1);
      OpenItem(d, lst2, "ftp");
      OpenItem(d, lst2, "new");
      win16test::Press(d, IDOK);
      return 0;
    }
    if (caption != "User Setup") return 0;
    // A new account with its home chosen in the chooser.
    win16test::SetText(d, 102, "bob");
    win16test::SetText(d, 103, "Pw1");
    win16test::Press(d, 133);
    home_shown = Text(d, 104);
    win16test::Check(d, 135, true);
    win16test::Check(d, 108, true);
    win16test::Check(d, 110, true);
    win16test::Press(d, 113);
    // anna gets a new password and write access nothing.
    win16test::SelectItem(d, 126, IndexOf(d, 126, "anna"));
    win16test::SetText(d, 103, "NewSecret");
    win16test::Check(d, 109, true);
    win16test::Press(d, 112);
    // old is deleted.
    win16test::SelectItem(d, 126, IndexOf(d, 126, "old"));
    win16test::Press(d, 132);
    // The form is clear again: a new account in it, whose password would
    // put a line feed into the file, is refused until it gets another.
    win16test::SetText(d, 102, "carl");
    win16test::SetText(d, 103, "!" + std::string(22, 'a'));
    win16test::Press(d, 113);
    refused_kept_out = IndexOf(d, 126, "carl") < 0;
    win16test::SetText(d, 103, "fine");
    win16test::Press(d, 113);
    HWND list = GetDlgItem(d, 126);
    for (int i = 0; i < int(SendMessage(list, LB_GETCOUNT, 0, 0)); ++i) {
      char item[32] = "";
      SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(item));
      list_after += std::string(item) + ";";
    }
    win16test::Press(d, 154);
    return 0;
  });
  // The menu's own choosing holds the modal hook while its pop-ups are
  // open, so the command comes as the menu sends it.
  PostMessage(MainWindow(), WM_COMMAND, 32772, 0);
  ASSERT_TRUE(win16test::PumpUntil([&] { return !win16test::FindWindowBy({"", "User Setup"}); }))
      << testing::PrintToString(boxes) << list_after << " home " << home_shown << " start " << chooser_start;

  EXPECT_EQ(chooser_start, "c:\\") << "the chooser starts in the form's home directory";
  EXPECT_EQ(home_shown, "C:\\FTP\\NEW") << "the directory the chooser was in at OK";
  EXPECT_TRUE(refused_kept_out);
  ASSERT_EQ(boxes.size(), 2u) << testing::PrintToString(boxes);
  EXPECT_EQ(boxes[0], "Delete this user account?");
  EXPECT_NE(boxes[1].find("cannot be kept in vnftpd.ini"), std::string::npos) << boxes[1];
  EXPECT_EQ(list_after, "anna;bob;carl;");
  std::string ini = Bytes(C("VANTREL/vnftpd.ini"));
  CUserList saved;
  ASSERT_TRUE(saved.Load("C:\\VANTREL\\vnftpd.ini"));
  ASSERT_EQ(saved.count(), 3u) << ini;
  auto anna = saved.Find("anna"), bob = saved.Find("bob"), carl = saved.Find("carl");
  ASSERT_TRUE(anna && bob && carl) << ini;
  EXPECT_FALSE(saved.Find("old"));
  EXPECT_EQ(anna->password, "NewSecret");
  EXPECT_EQ(anna->write_access, 1);
  EXPECT_EQ(bob->password, "Pw1");
  EXPECT_EQ(bob->home_directory, "C:\\FTP\\NEW");
  EXPECT_EQ(bob->single_login, 1);
  EXPECT_EQ(bob->read_access, 2);
  EXPECT_EQ(bob->write_access, 2);
  EXPECT_EQ(carl->password, "fine");
  EXPECT_EQ(carl->read_access, 1) << "a new account starts with no rights";
  EXPECT_EQ(carl->write_access, 1);
  EXPECT_EQ(carl->home_directory, "C:\\");
  // The file byte for byte, the accounts in the order they were stored,
  // the passwords scrambled (Pw1 as P-3, w-2, 1-1).
  EXPECT_EQ(ini,
            "[Minimize]\r\n0\r\n\r\n"
            "[User]\r\nbob\r\nMu0\r\nC:\\FTP\\NEW\r\n1\r\n0\r\n2\r\n2\r\n\r\n"
            "[User]\r\nanna\r\nE]pM`_ocs\r\nC:\\FTP\\ANNA\r\n0\r\n0\r\n2\r\n1\r\n\r\n"
            "[User]\r\ncarl\r\nbfld\r\nC:\\\r\n0\r\n0\r\n1\r\n1\r\n\r\n");

  std::ofstream(Work("up.txt")) << "bob's file";
  ASSERT_EQ(RunPython(R"PY(
f = connect("bob", "Pw1")
out(f.pwd())
with open(os.path.join(WORK, "up.txt"), "rb") as fh:
    out(f.storbinary("STOR up.txt", fh))
f.quit()
r = Raw()
out(r.cmd("USER anna"), r.cmd("PASS Secret"))
r.close()
)PY"),
            0)
      << Log();
  EXPECT_EQ(Output(), "C:\\FTP\\NEW\n226 Transfer complete.\n331 Password required for anna. 530 Login incorrect.\n");
  EXPECT_EQ(Bytes(C("FTP/NEW/up.txt")), "bob's file");
}

}  // namespace
}  // namespace vnftpdtest

namespace vnftpdtest {
namespace {

// The dialog's refusals and questions: a name that exists in another
// letter case replaces that account when the user says so, a rename onto
// another account's name is refused, unsaved changes keep the dialog open
// when the user says No, a save that fails keeps the old file and the
// edits, and the 101st account is refused.
class UserSetupRules : public ProgramTest {
 protected:
  std::vector<Account> Accounts() const override {
    std::vector<Account> accounts{{"anna", "Secret", "C:\\FTP\\ANNA", 0, 0, 2, 2}, {"bert", "b", "C:\\FTP", 0, 0, 2, 1}};
    for (int i = 0; i < 97; ++i) accounts.push_back({"u" + std::to_string(i), "p", "C:\\FTP", 0, 0, 1, 1});
    return accounts;
  }
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directories(C("FTP/ANNA"));
    StartProgram();
  }
};

TEST_F(UserSetupRules, QuestionsAndRefusals) {
  std::vector<std::string> boxes;
  std::string before = Bytes(C("VANTREL/vnftpd.ini"));
  std::string during_failed_save;
  bool open_after_no = false, open_after_failure = false;
  int answer_save = IDNO;
  win16test::ModalHookScope hook([&](const win16::ModalWindow& w) -> int {
    if (w.kind == win16::kModalMessageBox) {
      std::string text = w.text ? w.text : "";
      boxes.push_back(text);
      if (text.find("Replace it?") != std::string::npos) return IDYES;
      if (text.find("Close User Setup all the same?") != std::string::npos) return answer_save;
      return IDOK;
    }
    if (w.kind != win16::kModalDialog) return 0;
    HWND d = w.hwnd;
    // "ANNA" over "anna": asked, then the one account is replaced.
    win16test::SetText(d, 102, "ANNA");
    win16test::SetText(d, 103, "Upper");
    win16test::Press(d, 113);
    // bert renamed to ANNA: refused.
    win16test::SelectItem(d, 126, IndexOf(d, 126, "bert"));
    win16test::SetText(d, 102, "anna");
    win16test::Press(d, 112);
    // The 100th account goes in, the 101st does not.
    win16test::SelectItem(d, 126, IndexOf(d, 126, "bert"));
    win16test::SetText(d, 102, "u97");
    win16test::Press(d, 113);
    win16test::SetText(d, 102, "u98");
    win16test::Press(d, 113);
    // Unsaved changes and No: the dialog stays.
    win16test::SelectItem(d, 126, IndexOf(d, 126, "bert"));
    win16test::SetText(d, 103, "changed");
    win16test::Press(d, 154);
    open_after_no = IsWindow(d) != 0;
    // A save that cannot be written: told, the dialog stays, the old file whole.
    answer_save = IDYES;
    fs::create_directories(C("VANTREL/vnftpd.$NW/blocker"));
    win16test::Press(d, 154);
    open_after_failure = IsWindow(d) != 0;
    during_failed_save = Bytes(C("VANTREL/vnftpd.ini"));
    fs::remove_all(C("VANTREL/vnftpd.$NW"));
    win16test::Press(d, 154);
    return 0;
  });
  PostMessage(MainWindow(), WM_COMMAND, 32772, 0);
  ASSERT_TRUE(win16test::PumpUntil([&] { return !win16test::FindWindowBy({"", "User Setup"}); }))
      << testing::PrintToString(boxes);

  ASSERT_EQ(boxes.size(), 7u) << testing::PrintToString(boxes);
  EXPECT_EQ(boxes[0], "An account of this name exists. Replace it?");
  EXPECT_EQ(boxes[1], "Another account already has this name.");
  EXPECT_EQ(boxes[2], "The account could not be added: the list is full or the name is taken.");
  EXPECT_NE(boxes[3].find("Close User Setup all the same?"), std::string::npos);
  EXPECT_NE(boxes[4].find("Close User Setup all the same?"), std::string::npos);
  EXPECT_NE(boxes[5].find("could not be written"), std::string::npos) << boxes[5];
  EXPECT_NE(boxes[6].find("Close User Setup all the same?"), std::string::npos) << "the edits were kept";
  EXPECT_TRUE(open_after_no);
  EXPECT_TRUE(open_after_failure);
  EXPECT_EQ(during_failed_save, before) << "the old file stays whole";

  CUserList saved;
  ASSERT_TRUE(saved.Load("C:\\VANTREL\\vnftpd.ini"));
  EXPECT_EQ(saved.count(), 100u);
  EXPECT_FALSE(saved.Find("anna")) << "replaced, not kept beside the new one";
  ASSERT_TRUE(saved.Find("ANNA"));
  EXPECT_EQ(saved.Find("ANNA")->password, "Upper");
  EXPECT_TRUE(saved.Find("bert"));
  EXPECT_TRUE(saved.Find("u97"));
  EXPECT_FALSE(saved.Find("u98"));
}

}  // namespace
}  // namespace vnftpdtest
