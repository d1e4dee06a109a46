// A modal dialog of the framework with data exchange, answered through the
// modal hook by the input a user makes: a name too long for its field is
// refused with the framework's own text and the focus goes back to the
// field; a good value ends the dialog with IDOK and lands in the member.
#include <string>
#include <vector>

#include "afx/afxwin.h"
#include "gtest/gtest.h"
#include "tests_ids.h"
#include "win16test/dialogs.h"
#include "win16test/testing.h"

namespace {

class CNameDlg : public CDialog {
 public:
  CNameDlg() : CDialog(IDD_AFX_NAME) {}
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_AFX_NAME, m_name);
    DDV_MaxChars(pDX, m_name, 5);
    DDX_Text(pDX, IDC_AFX_COUNT, m_count);
  }
  BOOL OnInitDialog() override {
    m_sawInit = m_hWnd != 0 && CWnd::FromHandlePermanent(m_hWnd) == this;
    return CDialog::OnInitDialog();
  }
  CString m_name = "abc";
  int m_count = 7;
  bool m_sawInit = false;
};

struct Script {
  std::vector<std::string> boxes;
  HWND focusAfterBox = 0;
  HWND nameField = 0;
  int stage = 0;
};

int Drive(const win16::ModalWindow& window, void* context) {
  Script* s = static_cast<Script*>(context);
  if (window.kind == win16::kModalMessageBox) {
    s->boxes.push_back(window.text ? window.text : "");
    return IDOK;
  }
  if (window.kind != win16::kModalDialog) return 0;
  HWND dlg = window.hwnd;
  s->nameField = win16test::FindControl(dlg, IDC_AFX_NAME);
  EXPECT_EQ(GetWindowTextLength(win16test::FindControl(dlg, IDC_AFX_COUNT)), 1)
      << "the members reach the controls before the user sees them";
  char shown[16] = "";
  GetWindowText(s->nameField, shown, sizeof shown);
  EXPECT_EQ(std::string(shown), "toolong");
  // The field's limit keeps typing within five characters, but the name
  // the program put there is longer: OK gives the box, then the focus is
  // back on the name.
  win16test::Press(dlg, IDOK);
  s->focusAfterBox = GetFocus();
  EXPECT_TRUE(IsWindow(dlg)) << "the refused value keeps the dialog open";
  // Then a value that fits.
  win16test::SetText(dlg, IDC_AFX_NAME, "short");
  win16test::SetText(dlg, IDC_AFX_COUNT, "42");
  win16test::Press(dlg, IDOK);
  return 0;
}

TEST(AfxDialog, DataExchangeRefusesATooLongValueWithTheFrameworksText) {
  win16test::Session session;
  CWinApp app("Names");
  char cmd[1] = "";
  app.SetInstanceData(session.instance(), 0, cmd, SW_SHOW);
  Script script;
  win16::SetModalHook(Drive, &script);
  CNameDlg dlg;
  dlg.m_name = "toolong";
  int result = dlg.DoModal();
  win16::SetModalHook(nullptr, nullptr);

  EXPECT_TRUE(dlg.m_sawInit) << "the object is attached before WM_INITDIALOG";
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(script.boxes, std::vector<std::string>{"Please enter no more than 5 characters."});
  EXPECT_EQ(script.focusAfterBox, script.nameField) << "the focus is back on the refused field";
  EXPECT_EQ(std::string(dlg.m_name), "short");
  EXPECT_EQ(dlg.m_count, 42);
  EXPECT_EQ(dlg.m_hWnd, 0) << "the object lets go of the ended dialog";
}

TEST(AfxDialog, SetDialogBkColorAnswersTheDialogsColourRequests) {
  win16test::Session session;
  CWinApp app("Names");
  char cmd[1] = "";
  app.SetInstanceData(session.instance(), 0, cmd, SW_SHOW);
  app.SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
  CNameDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_AFX_NAME));
  HDC hdc = GetDC(dlg.m_hWnd);
  HBRUSH brush = static_cast<HBRUSH>(SendMessage(dlg.m_hWnd, WM_CTLCOLOR, hdc, MAKELONG(dlg.m_hWnd, CTLCOLOR_DLG)));
  EXPECT_NE(brush, 0);
  EXPECT_EQ(GetBkColor(hdc), RGB(192, 192, 192));
  HBRUSH edit = static_cast<HBRUSH>(SendMessage(dlg.m_hWnd, WM_CTLCOLOR, hdc, MAKELONG(dlg.m_hWnd, CTLCOLOR_EDIT)));
  EXPECT_NE(edit, brush) << "edit fields keep the system's colours";
  ReleaseDC(dlg.m_hWnd, hdc);
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.m_hWnd, 0);
}

TEST(AfxDialog, CancelLeavesTheMembersAsTheyWere) {
  win16test::Session session;
  CWinApp app("Names");
  char cmd[1] = "";
  app.SetInstanceData(session.instance(), 0, cmd, SW_SHOW);
  win16::SetModalHook(
      [](const win16::ModalWindow& w, void*) {
        if (w.kind != win16::kModalDialog) return 0;
        win16test::SetText(w.hwnd, IDC_AFX_NAME, "xyz");
        win16test::Key(w.hwnd, VK_ESCAPE);
        return 0;
      },
      nullptr);
  CNameDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  win16::SetModalHook(nullptr, nullptr);
  EXPECT_EQ(std::string(dlg.m_name), "abc");
}

}  // namespace
