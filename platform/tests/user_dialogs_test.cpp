// Dialogs from the tests' own resource script, answered as a user would:
// keyboard (Tab order, radio groups, Enter, Esc, mnemonics) and mouse, the
// values read back by the dialog procedure; a modal dialog nesting a
// second one with each owner's enabled state given back as it was.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dialog_ids.h"
#include "win16test/dialogs.h"
#include "win16test/testing.h"

namespace {

using namespace win16test;

// What the dialog procedure saw; one per test, reached from the procedure.
struct Form {
  std::vector<std::pair<int, int>> notices;  // (id, code) of WM_COMMAND from controls
  LPARAM init_param = 0;
  std::string host, pass, site, kind;
  UINT passive = 0;
  int mode = 0;
  bool outer_enabled_inside = true, owner_enabled_inside = true;
  HWND owner = 0;
  std::function<void(HWND)> answer_second;
};
thread_local Form* g_form = nullptr;
thread_local std::function<void(HWND)> g_answer;

BOOL SecondProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    EndDialog(dlg, int(wParam));
    return TRUE;
  }
  return msg == WM_INITDIALOG;
}

BOOL ConnectProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  Form& f = *g_form;
  switch (msg) {
    case WM_INITDIALOG:
      f.init_param = lParam;
      for (const char* s : {"zeta", "Alpha", "beta"}) SendDlgItemMessage(dlg, IDC_SITES, LB_ADDSTRING, 0, LPARAM(s));
      for (const char* s : {"ftp", "Anon", "lpr"}) SendDlgItemMessage(dlg, IDC_KIND, CB_ADDSTRING, 0, LPARAM(s));
      CheckRadioButton(dlg, IDC_MODE_ASCII, IDC_MODE_TENEX, IDC_MODE_ASCII);
      SetDlgItemText(dlg, IDC_HOST, "host");
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(lParam)) f.notices.push_back({int(wParam), int(HIWORD(lParam))});
      if (wParam == IDOK) {
        f.host = ItemText(dlg, IDC_HOST);
        f.pass = ItemText(dlg, IDC_PASS);
        f.kind = ItemText(dlg, IDC_KIND);
        f.passive = IsDlgButtonChecked(dlg, IDC_PASSIVE);
        for (int id = IDC_MODE_ASCII; id <= IDC_MODE_TENEX; ++id)
          if (IsDlgButtonChecked(dlg, id)) f.mode = id;
        int sel = int(SendDlgItemMessage(dlg, IDC_SITES, LB_GETCURSEL, 0, 0));
        char buf[32] = {};
        if (sel >= 0) SendDlgItemMessage(dlg, IDC_SITES, LB_GETTEXT, WPARAM(sel), LPARAM(buf));
        f.site = buf;
        EndDialog(dlg, IDOK);
      } else if (wParam == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
      } else if (wParam == IDC_MORE && HIWORD(lParam) == BN_CLICKED) {
        DialogBox(GetWindowWord(dlg, GWW_HINSTANCE), MAKEINTRESOURCE(IDD_SECOND), dlg, &SecondProc);
      }
      return TRUE;
  }
  return FALSE;
}

int Answer(const win16::ModalWindow& window, void*) {
  if (window.kind == win16::kModalDialog && g_answer) {
    auto answer = g_answer;
    answer(window.hwnd);
  }
  return 0;
}

int Count(const Form& f, int id, int code) {
  int n = 0;
  for (auto& [i, c] : f.notices) n += i == id && c == code;
  return n;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override { win16::SetModalHook(&Answer, nullptr); }
  void TearDown() override {
    win16::SetModalHook(nullptr, nullptr);
    g_answer = nullptr;
    g_form = nullptr;
  }
  int Run(Form& f, std::function<void(HWND)> answer, LPARAM param = 0) {
    g_form = &f;
    g_answer = std::move(answer);
    return DialogBoxParam(session_.instance(), MAKEINTRESOURCE(IDD_CONNECT), caller_.hwnd(), &ConnectProc, param);
  }
  Session session_;
  CallerWindow caller_;
};

TEST_F(DialogTest, KeyboardAndMouseFillTheFormAndOkReadsItBack) {
  Form f;
  int result = Run(f, [&](HWND dlg) {
    // WM_INITDIALOG returned TRUE: the first tab stop has the focus, its text selected.
    ASSERT_EQ(GetFocus(), FindControl(dlg, IDC_HOST));
    EXPECT_EQ(SendDlgItemMessage(dlg, IDC_HOST, EM_GETSEL, 0, 0), MAKELONG(0, 4));
    Type(dlg, "ftp.example");
    Key(dlg, VK_TAB);
    EXPECT_EQ(GetFocus(), FindControl(dlg, IDC_PASS));
    Type(dlg, "Secret");
    Key(dlg, VK_TAB);
    EXPECT_EQ(GetFocus(), FindControl(dlg, IDC_PASSIVE));
    Key(dlg, VK_SPACE);
    // Into the radio group at its checked button; Down moves and checks.
    Key(dlg, VK_TAB);
    EXPECT_EQ(GetFocus(), FindControl(dlg, IDC_MODE_ASCII));
    Key(dlg, VK_DOWN);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_MODE_BINARY), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_MODE_ASCII), 0u);
    // Shift+Tab from the group goes back to the check box.
    Key(dlg, VK_TAB, kShift);
    EXPECT_EQ(GetFocus(), FindControl(dlg, IDC_PASSIVE));
    // The list, sorted case-blind: Alpha, beta, zeta.
    SelectItem(dlg, IDC_SITES, 2);
    EXPECT_EQ(GetFocus(), FindControl(dlg, IDC_SITES));
    Key(dlg, VK_HOME);
    // The combo by mouse: its list drops and an item is clicked.
    SelectItem(dlg, IDC_KIND, 0);
    EXPECT_EQ(SendDlgItemMessage(dlg, IDC_KIND, CB_GETDROPPEDSTATE, 0, 0), 0);
    // Alt+T: the mnemonic of the third radio button.
    Key(dlg, 'T', kAlt);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_MODE_TENEX), 1u);
    EXPECT_EQ(GetFocus(), FindControl(dlg, IDC_MODE_TENEX));
    // A program's own changes notify nobody.
    size_t before = f.notices.size();
    SendDlgItemMessage(dlg, IDC_SITES, LB_SETCURSEL, 1, 0);
    SendDlgItemMessage(dlg, IDC_KIND, CB_SETCURSEL, 2, 0);
    CheckDlgButton(dlg, IDC_PASSIVE, 0);
    CheckDlgButton(dlg, IDC_PASSIVE, 1);
    SetDlgItemText(dlg, IDC_HOST, "ftp.example");
    EXPECT_EQ(f.notices.size(), before);
    // Enter on a radio button presses the default button.
    Key(dlg, VK_RETURN);
  }, 1234);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(f.init_param, 1234);
  EXPECT_EQ(f.host, "ftp.example");
  EXPECT_EQ(f.pass, "Secret");
  EXPECT_EQ(f.passive, 1u);
  EXPECT_EQ(f.mode, IDC_MODE_TENEX);
  EXPECT_EQ(f.site, "beta");
  EXPECT_EQ(f.kind, "lpr");
  EXPECT_EQ(Count(f, IDC_PASSIVE, BN_CLICKED), 1);
  EXPECT_GE(Count(f, IDC_HOST, EN_CHANGE), 11);
  EXPECT_EQ(Count(f, IDC_SITES, LBN_SELCHANGE), 2);
  EXPECT_EQ(Count(f, IDC_KIND, CBN_SELENDOK), 1);
  EXPECT_EQ(Count(f, IDC_KIND, CBN_CLOSEUP), 1);
  EXPECT_EQ(Count(f, IDC_KIND, CBN_SELCHANGE), 1);
  EXPECT_EQ(Count(f, IDC_MODE_BINARY, BN_CLICKED), 1);
  EXPECT_EQ(Count(f, IDC_MODE_TENEX, BN_CLICKED), 1);
  EXPECT_TRUE(IsWindowEnabled(caller_.hwnd()));
}

TEST_F(DialogTest, EscAndTheCancelButtonCancel) {
  Form f;
  EXPECT_EQ(Run(f, [](HWND dlg) { Key(dlg, VK_ESCAPE); }), IDCANCEL);
  Form g;
  EXPECT_EQ(Run(g, [](HWND dlg) { Press(dlg, IDCANCEL); }), IDCANCEL);
  EXPECT_TRUE(g.host.empty());
  // Enter in the edit gives the default button: OK.
  Form h;
  EXPECT_EQ(Run(h, [](HWND dlg) { SetText(dlg, IDC_HOST, "x"); Key(dlg, VK_RETURN); }), IDOK);
  EXPECT_EQ(h.host, "x");
}

TEST_F(DialogTest, NestedModalDialogsGiveEachOwnerBackAsItWas) {
  for (bool owner_enabled : {true, false}) {
    EnableWindow(caller_.hwnd(), owner_enabled);
    Form f;
    HWND outer = 0;
    bool outer_enabled_in_inner = true, caller_enabled_in_inner = true, outer_enabled_after = false;
    int result = Run(f, [&](HWND dlg) {
      char caption[32] = {};
      GetWindowText(dlg, caption, sizeof caption);
      if (std::string(caption) == "Second") {
        outer_enabled_in_inner = IsWindowEnabled(outer);
        caller_enabled_in_inner = IsWindowEnabled(caller_.hwnd());
        Key(dlg, VK_RETURN);
        return;
      }
      outer = dlg;
      Key(dlg, 'M', kAlt);  // &More... opens the second dialog
      outer_enabled_after = IsWindowEnabled(dlg);
      Key(dlg, VK_ESCAPE);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(outer_enabled_in_inner);
    EXPECT_FALSE(caller_enabled_in_inner);
    EXPECT_TRUE(outer_enabled_after);
    EXPECT_EQ(bool(IsWindowEnabled(caller_.hwnd())), owner_enabled);
    EXPECT_FALSE(IsWindow(outer));
  }
}

// A subclassed edit as the programs write them: digits only, and Enter
// kept by the control (WM_GETDLGCODE) instead of pressing OK.
thread_local LONG g_edit_proc = 0;
thread_local int g_enters = 0;
LRESULT NumberProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CHAR && !(wParam >= '0' && wParam <= '9') && wParam != '.' && wParam != VK_BACK) return 0;
  if (msg == WM_GETDLGCODE && lParam && reinterpret_cast<MSG*>(lParam)->wParam == VK_RETURN) return DLGC_WANTALLKEYS;
  if (msg == WM_KEYDOWN && wParam == VK_RETURN) {
    ++g_enters;
    return 0;
  }
  return CallWindowProc(g_edit_proc, hwnd, msg, wParam, lParam);
}

TEST_F(DialogTest, ModelessDialogWithSubclassedEditAndItemNumbers) {
  Form f;
  g_form = &f;
  HWND dlg = CreateDialogParam(session_.instance(), MAKEINTRESOURCE(IDD_CONNECT), caller_.hwnd(), &ConnectProc, 7);
  ASSERT_TRUE(dlg);
  EXPECT_TRUE(IsWindowVisible(dlg));
  EXPECT_EQ(f.init_param, 7);
  HWND edit = GetDlgItem(dlg, IDC_PASS);
  g_edit_proc = SetWindowLong(edit, GWL_WNDPROC, &NumberProc);
  ASSERT_NE(g_edit_proc, 0);
  SetText(dlg, IDC_PASS, "a1b2.5");
  EXPECT_EQ(ItemText(dlg, IDC_PASS), "12.5");
  Key(dlg, VK_RETURN);
  EXPECT_EQ(g_enters, 1);
  EXPECT_TRUE(f.host.empty());  // OK was not pressed
  // GetDlgItemInt reads the number the text starts with.
  struct Case {
    const char* text;
    BOOL is_signed;
    UINT value;
    BOOL translated;
  } cases[] = {{"12.5", FALSE, 12, TRUE}, {"  42", FALSE, 42, TRUE}, {"-3", TRUE, UINT(-3), TRUE},
               {"-3", FALSE, 0, FALSE},   {"x1", FALSE, 0, FALSE},  {"65535", FALSE, 65535, TRUE},
               {"65536", FALSE, 0, FALSE}, {"40000", TRUE, 0, FALSE}};
  for (auto& c : cases) {
    SetDlgItemText(dlg, IDC_HOST, c.text);
    BOOL translated = 2;
    EXPECT_EQ(GetDlgItemInt(dlg, IDC_HOST, &translated, c.is_signed), c.value) << c.text;
    EXPECT_EQ(translated, c.translated) << c.text;
  }
  SetDlgItemInt(dlg, IDC_HOST, UINT(-5), TRUE);
  EXPECT_EQ(ItemText(dlg, IDC_HOST), "-5");
  // The subclass goes back; Enter in an edit now presses the default button.
  SetWindowLong(edit, GWL_WNDPROC, g_edit_proc);
  Click(dlg, edit);
  Key(dlg, VK_RETURN);
  EXPECT_EQ(f.pass, "12.5");
  // DM_SETDEFID moves the default: Enter in the edit presses Cancel.
  SendMessage(dlg, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
  EXPECT_EQ(GetWindowLong(GetDlgItem(dlg, IDCANCEL), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLong(GetDlgItem(dlg, IDOK), GWL_STYLE) & 0x0F, BS_PUSHBUTTON);
  f.notices.clear();
  Key(dlg, VK_RETURN);
  EXPECT_EQ(Count(f, IDCANCEL, BN_CLICKED), 1);
  // A disabled Cancel: Esc does nothing.
  EnableWindow(GetDlgItem(dlg, IDCANCEL), FALSE);
  f.notices.clear();
  Key(dlg, VK_ESCAPE);
  EXPECT_EQ(Count(f, IDCANCEL, BN_CLICKED), 0);
  DestroyWindow(dlg);
  EXPECT_FALSE(IsWindow(edit));
}

}  // namespace

// The default look follows the focus among push buttons and goes back to
// the dialog's default when the focus leaves them; Enter presses the
// button that looks default, and DM_GETDEFID keeps the dialog's own.
TEST_F(DialogTest, TheDefaultButtonFollowsTheFocus) {
  Form f;
  auto looks_default = [](HWND dlg, int id) {
    return (SendDlgItemMessage(dlg, id, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
  };
  int result = Run(f, [&](HWND dlg) {
    EXPECT_TRUE(looks_default(dlg, IDOK));
    SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(FindControl(dlg, IDCANCEL)), 1);
    EXPECT_TRUE(looks_default(dlg, IDCANCEL));
    EXPECT_FALSE(looks_default(dlg, IDOK));
    Key(dlg, VK_TAB);  // on to More...
    EXPECT_EQ(GetFocus(), FindControl(dlg, IDC_MORE));
    EXPECT_TRUE(looks_default(dlg, IDC_MORE));
    EXPECT_FALSE(looks_default(dlg, IDCANCEL));
    EXPECT_EQ(LOWORD(SendMessage(dlg, DM_GETDEFID, 0, 0)), IDOK);
    Click(dlg, FindControl(dlg, IDC_HOST));  // an edit: the dialog's default is back
    EXPECT_TRUE(looks_default(dlg, IDOK));
    EXPECT_FALSE(looks_default(dlg, IDC_MORE));
    SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(FindControl(dlg, IDCANCEL)), 1);
    Key(dlg, VK_RETURN);
  });
  EXPECT_EQ(result, IDCANCEL);
}
