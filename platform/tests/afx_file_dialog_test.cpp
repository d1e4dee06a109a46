// The framework's file dialog: a "|" filter and a default extension, a
// subclass meeting WM_INITDIALOG and OK through the hook and handing OK on
// to the common dialog, a program template with an OK of its own that
// takes the directory the user moved to, and the application's Save As
// prompt built from a document template's filter.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "afx/afxwin.h"
#include "dialog_ids.h"
#include "gtest/gtest.h"
#include "tests_ids.h"
#include "win/dosrt.h"
#include "win16test/dialogs.h"
#include "win16test/driver.h"
#include "win16test/testing.h"

namespace {

using namespace win16test;

// Each override records that it ran and, where the base has work to do, passes the call on, so the
// dialog still fills itself, checks the name and closes as a plain CFileDialog would.
class CPickDlg : public CFileDialog {
 public:
  CPickDlg()
      : CFileDialog(TRUE, "scr", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    "Scripts (*.scr)|*.scr|All (*.*)|*.*||") {}
  BOOL OnInitDialog() override {
    // FromHandlePermanent finds only objects already attached to a handle and makes no temporary
    // one, so true here means m_hWnd was mapped to this object before WM_INITDIALOG reached it.
    m_sawInit = CWnd::FromHandlePermanent(m_hWnd) == this;
    return CFileDialog::OnInitDialog();
  }
  void OnOK() override {
    ++m_oks;
    CFileDialog::OnOK();
  }
  void OnCancel() override {
    ++m_cancels;
    CFileDialog::OnCancel();
  }
  // Runs while the dialog is still up. FALSE accepts the name, whereas a nonzero result would keep
  // the dialog open. The path is copied so the test can compare it with GetPathName after DoModal.
  BOOL OnFileNameOK() override {
    m_checked = GetPathName();
    return FALSE;
  }
  bool m_sawInit = false;
  int m_oks = 0;
  int m_cancels = 0;
  CString m_checked;
};

// A directory chooser: its own template, OK takes the current directory.
class CBrowseDlg : public CFileDialog {
 public:
  CBrowseDlg() : CFileDialog(TRUE, nullptr, "*.*", OFN_HIDEREADONLY, "All|*.*||") {}
  // The base OnOK is not called, so the "*.*" in the edit field is never taken as a file name. The
  // result is the current directory, which the dialog changes as the user moves about, and
  // EndDialog makes DoModal return IDOK.
  void OnOK() override {
    char dir[260] = "";
    _getcwd(dir, sizeof dir);
    m_strDir = dir;
    EndDialog(IDOK);
  }
  CString m_strDir;
};

class AfxFileDialog : public ::testing::Test {
 protected:
  // The tests count on this tree: one .scr file, one .txt file and one subdirectory. It must exist
  // before _chdir makes C:\SCRIPTS current, since the dialogs start there.
  AfxFileDialog() {
    app_.SetInstanceData(session_.instance(), 0, cmd_, SW_SHOW);
    std::filesystem::create_directories(session_.HostPath("scripts/old"));
    for (const char* f : {"scripts/login.scr", "scripts/notes.txt"}) std::ofstream(session_.HostPath(f)) << "x";
    _chdir("C:\\SCRIPTS");
  }
  // Declared before app_, so it is built first and destroyed last; the constructor also takes the
  // instance handle from it.
  win16test::Session session_;
  char cmd_[1] = "";
  CWinApp app_{"Files"};
};

TEST_F(AfxFileDialog, TheFilterAndDefaultExtensionReachTheDialogAndOkGoesThroughTheBase) {
  CPickDlg dlg;
  dlg.m_ofn.lpstrTitle = "Run Script";
  // Installed before DoModal, which does not return until a button pressed in here ends the
  // dialog.
  ModalHookScope hook([&](const win16::ModalWindow& w) {
    if (w.kind != win16::kModalDialog) return 0;
    HWND h = w.hwnd;
    EXPECT_EQ(ItemText(h, edt1), "*.scr");
    // The filter string holds two name and pattern pairs, hence two entries; the closing "||" adds
    // none.
    EXPECT_EQ(SendDlgItemMessage(h, cmb1, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendDlgItemMessage(h, lst1, LB_GETCOUNT, 0, 0), 1);
    // "login" without extension: the default one is added.
    SetText(h, edt1, "login");
    Press(h, IDOK);
    return 0;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.m_sawInit);
  EXPECT_EQ(dlg.m_oks, 1);
  EXPECT_EQ(std::string(dlg.m_checked), "C:\\SCRIPTS\\LOGIN.SCR");
  EXPECT_EQ(std::string(dlg.GetPathName()), "C:\\SCRIPTS\\LOGIN.SCR");
  EXPECT_EQ(std::string(dlg.GetFileName()), "LOGIN.SCR");
  EXPECT_EQ(std::string(dlg.GetFileExt()), "SCR");
  EXPECT_EQ(std::string(dlg.GetFileTitle()), "LOGIN");
  EXPECT_EQ(dlg.m_hWnd, HWND(0));

  // Again, and Cancel: the override sees it, the base ends the dialog.
  CPickDlg again;
  ModalHookScope cancel([&](const win16::ModalWindow& w) {
    if (w.kind == win16::kModalDialog) Press(w.hwnd, IDCANCEL);
    return 0;
  });
  EXPECT_EQ(again.DoModal(), IDCANCEL);
  EXPECT_EQ(again.m_cancels, 1);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(AfxFileDialog, AProgramTemplateAndItsOwnOkTakeTheDirectoryMovedTo) {
  CBrowseDlg dlg;
  // The template comes from the framework's resource handle.
  dlg.m_ofn.Flags |= OFN_ENABLETEMPLATE;
  // The name counts only with OFN_ENABLETEMPLATE, which is or-ed in above to keep the flags the
  // constructor set.
  dlg.m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_FILE_CUSTOM);
  dlg.m_ofn.lpstrTitle = "Browse";
  ModalHookScope hook([&](const win16::ModalWindow& w) {
    if (w.kind != win16::kModalDialog) return 0;
    HWND h = w.hwnd;
    char caption[32] = {};
    GetWindowText(h, caption, sizeof caption);
    EXPECT_STREQ(caption, "Browse");
    HWND list = GetDlgItem(h, lst2);
    int n = int(SendMessage(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(n, 3);  // c:\, scripts, old
    // EXPECT_EQ does not stop the lambda, so a wrong count must cancel here; otherwise the click
    // would go to the wrong entry or to none.
    if (n != 3) {
      Press(h, IDCANCEL);
      return 0;
    }
    RECT r{};
    // Indexes start at 0, so 2 is "old". A double click at the middle of its rectangle makes it
    // the current directory, which OnOK then reads.
    SendMessage(list, LB_GETITEMRECT, 2, LPARAM(&r));
    DoubleClickAt(h, list, POINT{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)});
    EXPECT_EQ(ItemText(h, stc1), "c:\\scripts\\old");
    Press(h, IDOK);
    return 0;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  std::string dir = static_cast<LPCSTR>(dlg.m_strDir);
  for (char& c : dir) c = char(tolower((unsigned char)c));
  EXPECT_EQ(dir, "c:\\scripts\\old");
}

TEST_F(AfxFileDialog, SaveAsOffersTheTemplatesFilterAndReturnsThePath) {
  CSingleDocTemplate docTemplate(IDR_NOTES, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CView));
  docTemplate.LoadTemplate();
  std::vector<std::string> types;
  ModalHookScope hook([&](const win16::ModalWindow& w) {
    if (w.kind != win16::kModalDialog) return 0;
    HWND h = w.hwnd;
    char caption[32] = {};
    GetWindowText(h, caption, sizeof caption);
    EXPECT_STREQ(caption, "Save As");
    int n = int(SendDlgItemMessage(h, cmb1, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char buf[64] = {};
      // CB_GETLBTEXT takes no buffer size, so buf must hold the longest entry: "Note Files
      // (*.nte)" needs 18 characters and the terminator.
      SendDlgItemMessage(h, cmb1, CB_GETLBTEXT, WPARAM(i), LPARAM(buf));
      types.push_back(buf);
    }
    EXPECT_EQ(ItemText(h, edt1), "Untitled");
    SetText(h, edt1, "memo");
    Press(h, IDOK);
    return 0;
  });
  CString name = "Untitled";
  // The name goes in as the suggestion and comes out as the full path. FALSE asks for a save
  // dialog, and "memo" gains the template's extension to become MEMO.NTE.
  ASSERT_TRUE(app_.DoPromptFileName(name, AFX_IDS_SAVEFILE, 0, FALSE, &docTemplate));
  EXPECT_EQ(std::string(name), "C:\\SCRIPTS\\MEMO.NTE");
  EXPECT_EQ(types, (std::vector<std::string>{"Note Files (*.nte)", "All Files (*.*)"}));
}

}  // namespace
