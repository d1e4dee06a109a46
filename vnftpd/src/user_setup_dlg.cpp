/*
 * Edits the accounts through one form and an owner-drawn name list. The form's values pass from
 * the controls to the members by ReadForm and back by ShowForm and CheckRadios; StoreForm puts
 * them into m_users, which stays in memory until Save writes the file. The name list and m_users
 * must change together, since a list item's text is the key for finding its record. m_nSelection
 * is the item that the form holds, which can differ from the list's own selection while
 * OnSelChange decides whether to leave it.
 */
#include "user_setup_dlg.h"

#include <vector>

#include "dir_browse_dlg.h"
#include "password_scramble.h"
#include "resource_ids.h"
#include "common/transparent_bitmap.h"
#include "vnftpd_app.h"

BEGIN_MESSAGE_MAP(CUserSetupDlg, CDialog)
ON_EN_CHANGE(IDC_NAME, OnNameChange)
ON_EN_CHANGE(IDC_PASSWORD, OnFieldChange)
ON_EN_CHANGE(IDC_HOME, OnFieldChange)
ON_BN_CLICKED(IDC_SINGLE_LOGIN, OnFieldChange)
ON_BN_CLICKED(IDC_KEEP_WINDOW, OnFieldChange)
ON_BN_CLICKED(IDC_READ_ANY, OnAccessClicked)
ON_BN_CLICKED(IDC_READ_NONE, OnAccessClicked)
ON_BN_CLICKED(IDC_READ_HOME, OnAccessClicked)
ON_BN_CLICKED(IDC_WRITE_ANY, OnAccessClicked)
ON_BN_CLICKED(IDC_WRITE_NONE, OnAccessClicked)
ON_BN_CLICKED(IDC_WRITE_HOME, OnAccessClicked)
ON_LBN_SELCHANGE(IDC_USER_LIST, OnSelChange)
ON_BN_CLICKED(IDC_ADD, OnAdd)
ON_BN_CLICKED(IDC_UPDATE, OnUpdate)
ON_BN_CLICKED(IDC_DELETE, OnDelete)
ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

namespace {

std::string ItemText(HWND list, int index) {
  int length = int(::SendMessage(list, LB_GETTEXTLEN, WPARAM(index), 0));
  if (length < 0) return {};
  // LB_GETTEXTLEN does not count the terminating zero, hence one more.
  std::vector<char> text(size_t(length) + 1);
  ::SendMessage(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

// Drops blanks at the end only; a name made of nothing but blanks becomes empty and is then
// refused by FindFormName.
std::string Trimmed(const CString& text) {
  std::string s = static_cast<LPCSTR>(text);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

CUserSetupDlg::CUserSetupDlg(CWnd* pParent) : CDialog(IDD_USER_SETUP, pParent) {}

int CUserSetupDlg::Box(UINT id, UINT type) {
  char text[256] = "";
  AfxLoadString(id, text, sizeof text);
  return AfxMessageBox(text, type);
}

BOOL CUserSetupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_USER_LIST, this);
  HWND names = VnftpdApp()->m_hUserList;
  int count = int(::SendMessage(names, LB_GETCOUNT, 0, 0));
  // The names come from the application's list, the records behind them from the file that m_users
  // loads below.
  for (int i = 0; i < count; ++i) m_list.AddString(ItemText(names, i).c_str());
  ::SendDlgItemMessage(m_hWnd, IDC_NAME, EM_LIMITTEXT, 10, 0);
  ClearForm();
  ShowForm();
  CheckRadios();
  m_users.Load(VnftpdApp()->m_profilePath);
  m_bModified = FALSE;
  ApplyButtonRule(FALSE);
  return TRUE;
}

// A new account has no rights until they are given: nothing to read or
// write, and no home but the one proposed.
void CUserSetupDlg::ClearForm() {
  m_strName = "";
  m_strPassword = "";
  m_strHome = "C:\\";
  m_nSingleLogin = m_nKeepWindow = 0;
  m_nReadAccess = m_nWriteAccess = ACCESS_NONE;
  m_bNewAccount = TRUE;
  m_nSelection = -1;
}

void CUserSetupDlg::ShowForm() {
  // Setting an edit control's text sends EN_CHANGE at once; without this flag, filling the form
  // would count as an edit by the user.
  m_bFilling = TRUE;
  SetDlgItemText(IDC_NAME, m_strName);
  SetDlgItemText(IDC_PASSWORD, m_strPassword);
  SetDlgItemText(IDC_HOME, m_strHome);
  CheckDlgButton(IDC_SINGLE_LOGIN, m_nSingleLogin ? 1 : 0);
  CheckDlgButton(IDC_KEEP_WINDOW, m_nKeepWindow ? 1 : 0);
  m_bFilling = FALSE;
}

// Leaves out the read and write rights: OnAccessClicked has already put those into their members
// at each click.
void CUserSetupDlg::ReadForm() {
  GetDlgItem(IDC_NAME)->GetWindowText(m_strName);
  GetDlgItem(IDC_PASSWORD)->GetWindowText(m_strPassword);
  GetDlgItem(IDC_HOME)->GetWindowText(m_strHome);
  m_nSingleLogin = IsDlgButtonChecked(IDC_SINGLE_LOGIN) ? 1 : 0;
  m_nKeepWindow = IsDlgButtonChecked(IDC_KEEP_WINDOW) ? 1 : 0;
}

void CUserSetupDlg::CheckRadios() {
  // The order follows the ACCESS_ values, 0 any, 1 none, 2 home, because the loop compares the
  // right with the index.
  static const int read_ids[] = {IDC_READ_ANY, IDC_READ_NONE, IDC_READ_HOME};
  static const int write_ids[] = {IDC_WRITE_ANY, IDC_WRITE_NONE, IDC_WRITE_HOME};
  m_bFilling = TRUE;
  for (int i = 0; i < 3; ++i) {
    CheckDlgButton(read_ids[i], m_nReadAccess == i);
    CheckDlgButton(write_ids[i], m_nWriteAccess == i);
  }
  m_bFilling = FALSE;
}

// Add follows enable alone. Update also needs an account from the list, and Delete needs only
// that, whether or not the form was edited.
void CUserSetupDlg::ApplyButtonRule(BOOL enable) {
  GetDlgItem(IDC_ADD)->EnableWindow(enable);
  GetDlgItem(IDC_UPDATE)->EnableWindow(enable && !m_bNewAccount);
  GetDlgItem(IDC_DELETE)->EnableWindow(!m_bNewAccount);
}

void CUserSetupDlg::OnNameChange() {
  if (m_bFilling) return;
  m_bModified = TRUE;
  ApplyButtonRule(TRUE);
}

void CUserSetupDlg::FormChanged() {
  if (m_bFilling) return;
  m_bModified = TRUE;
  // For a new account the other fields leave the buttons alone; only a change of the name enables
  // Add.
  if (!m_bNewAccount) ApplyButtonRule(TRUE);
}

void CUserSetupDlg::OnFieldChange() { FormChanged(); }

void CUserSetupDlg::OnAccessClicked() {
  if (m_bFilling) return;
  if (IsDlgButtonChecked(IDC_READ_ANY)) m_nReadAccess = ACCESS_ANY;
  if (IsDlgButtonChecked(IDC_READ_NONE)) m_nReadAccess = ACCESS_NONE;
  if (IsDlgButtonChecked(IDC_READ_HOME)) m_nReadAccess = ACCESS_HOME;
  if (IsDlgButtonChecked(IDC_WRITE_ANY)) m_nWriteAccess = ACCESS_ANY;
  if (IsDlgButtonChecked(IDC_WRITE_NONE)) m_nWriteAccess = ACCESS_NONE;
  if (IsDlgButtonChecked(IDC_WRITE_HOME)) m_nWriteAccess = ACCESS_HOME;
  FormChanged();
}

void CUserSetupDlg::OnSelChange() {
  int index = m_list.GetCurSel();
  // No selection means a blank form for a new account. OnDelete comes here on purpose, after
  // clearing the selection.
  if (index < 0) {
    ClearForm();
    ShowForm();
    CheckRadios();
    m_bNewAccount = TRUE;
    m_bModified = FALSE;
    m_nSelection = -1;
    ApplyButtonRule(FALSE);
    GetDlgItem(IDC_NAME)->SetFocus();
    ::SendDlgItemMessage(m_hWnd, IDC_NAME, EM_SETSEL, 0, MAKELPARAM(0, -1));
    return;
  }
  // A click on the account already in the form must not reload it, which would discard its edits.
  if (index == m_nSelection) return;
  ReadForm();
  // Unstored edits are asked about only when there is a name to store them under.
  if (m_bModified && !Trimmed(m_strName).empty()) {
    int answer = Box(IDS_STORE_FORM, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) {
      // Both handlers need m_nSelection and the members as they are for the old account, so the
      // new item is not loaded before this. When they succeed, they select the stored account, and
      // the clicked one is not opened.
      if (m_bNewAccount) OnAdd(); else OnUpdate();
      return;
    }
    if (answer != IDNO) {
      // Back to the account the form holds.
      m_list.SetCurSel(m_nSelection);
      return;
    }
  }
  m_nSelection = index;
  std::optional<CUserRecord> user = m_users.Find(ItemText(m_list.m_hWnd, index));
  if (user) {
    m_strName = user->name.c_str();
    m_strPassword = user->password.c_str();
    m_strHome = user->home_directory.c_str();
    m_nSingleLogin = user->single_login;
    m_nKeepWindow = user->keep_window;
    m_nReadAccess = user->read_access;
    m_nWriteAccess = user->write_access;
  }
  ShowForm();
  CheckRadios();
  m_bNewAccount = FALSE;
  m_bModified = FALSE;
  // An account just loaded can be deleted, but there is nothing to add or update until the form
  // changes.
  GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
  GetDlgItem(IDC_ADD)->EnableWindow(FALSE);
  GetDlgItem(IDC_UPDATE)->EnableWindow(FALSE);
}

// Gives the index of the list item that matches the form's name without regard to case, -1 when
// there is none, and -2 after telling the user that the name is empty. Callers must test for -2
// before they use the result.
int CUserSetupDlg::FindFormName() {
  std::string name = Trimmed(m_strName);
  if (name.empty()) {
    Box(IDS_NAME_EMPTY, MB_OK);
    return -2;
  }
  CUserRecord probe;
  probe.name = name;
  int count = m_list.GetCount();
  for (int i = 0; i < count; ++i) {
    std::string item = ItemText(m_list.m_hWnd, i);
    item = item.substr(0, item.find_first_of(" \n"));
    if (AccountNameMatches(probe, item)) return i;
  }
  return -1;
}

// Both checks come before m_users is touched, and a refusal there leaves the form as typed, to be
// corrected. A full list clears the form instead. On success the modified flag is cleared, so that
// the OnSelChange which follows through SelectName does not ask about storing.
BOOL CUserSetupDlg::StoreForm() {
  CUserRecord user;
  user.name = Trimmed(m_strName);
  user.password = static_cast<LPCSTR>(m_strPassword);
  user.home_directory = static_cast<LPCSTR>(m_strHome);
  user.single_login = m_nSingleLogin;
  user.keep_window = m_nKeepWindow;
  user.read_access = m_nReadAccess;
  user.write_access = m_nWriteAccess;
  if (CheckPasswordStorable(user.password) != PASSWORD_STORABLE) {
    AfxMessageBox("This password cannot be kept in vnftpd.ini: it is too long or holds a character that "
                  "would break the file's lines. Please choose another password.",
                  MB_OK | MB_ICONSTOP);
    GetDlgItem(IDC_PASSWORD)->SetFocus();
    return FALSE;
  }
  if (CheckUserStorable(user) != INI_SAVED) {
    AfxMessageBox("The name or the home directory cannot be kept in vnftpd.ini.", MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  if (!m_users.Replace(user)) {
    Box(IDS_ADD_FAILED, MB_OK | MB_ICONSTOP);
    ClearForm();
    ShowForm();
    CheckRadios();
    m_bModified = FALSE;
    ApplyButtonRule(FALSE);
    return FALSE;
  }
  m_bModified = FALSE;
  m_bNewAccount = FALSE;
  return TRUE;
}

void CUserSetupDlg::SelectName(const std::string& name) {
  // FindString matches by prefix, so "ann" may find "anna"; the loop below prefers an item that is
  // exactly equal.
  int index = m_list.FindString(-1, name.c_str());
  int count = m_list.GetCount();
  for (int i = 0; i < count; ++i) {
    if (ItemText(m_list.m_hWnd, i) == name) index = i;
  }
  // Otherwise OnSelChange could take the index for the one already shown and return without
  // reloading the form.
  m_nSelection = -1;
  m_list.SetCurSel(index < 0 ? 0 : index);
  OnSelChange();
}

void CUserSetupDlg::OnAdd() {
  ReadForm();
  int found = FindFormName();
  if (found == -2) return;
  if (found >= 0 && Box(IDS_REPLACE_ACCOUNT, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // A full list refuses only a new name; replacing an account does not raise the count.
  if (m_users.count() >= kMaxUsers && found < 0) {
    Box(IDS_ADD_FAILED, MB_OK | MB_ICONSTOP);
    ClearForm();
    ShowForm();
    CheckRadios();
    m_list.SetCurSel(-1);
    m_bModified = FALSE;
    ApplyButtonRule(FALSE);
    return;
  }
  std::string name = Trimmed(m_strName);
  if (!StoreForm()) return;
  // The item is deleted and added again because the letter case may differ, as when "Anna"
  // replaces "anna". It happens after StoreForm, so a refusal leaves the list alone.
  if (found >= 0) m_list.DeleteString(UINT(found));
  m_list.AddString(name.c_str());
  SelectName(name);
  ApplyButtonRule(FALSE);
}

void CUserSetupDlg::OnUpdate() {
  ReadForm();
  int found = FindFormName();
  if (found == -2) return;
  // A match on the selected item itself is allowed: the name is unchanged or differs only in case.
  if (found >= 0 && found != m_nSelection) {
    Box(IDS_NAME_TAKEN, MB_OK | MB_ICONSTOP);
    return;
  }
  if (m_nSelection < 0) return;
  std::string old_name = ItemText(m_list.m_hWnd, m_nSelection);
  // This copy is what goes back, at the end of m_users, when StoreForm refuses the form.
  std::optional<CUserRecord> old = m_users.Find(old_name);
  // Replace removes only accounts of the new name, so after renaming "anna" to "bob" the old
  // record would stay beside the new one.
  m_users.Remove(old_name);
  std::string name = Trimmed(m_strName);
  if (!StoreForm()) {
    // Nothing is lost: the account stays as it was.
    if (old) m_users.Add(*old);
    return;
  }
  m_list.DeleteString(UINT(m_nSelection));
  m_list.AddString(name.c_str());
  SelectName(name);
  ApplyButtonRule(FALSE);
}

void CUserSetupDlg::OnDelete() {
  int index = m_list.GetCurSel();
  if (index < 0) return;
  if (AfxMessageBox("Delete this user account?", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDNO) return;
  // Changes m_users alone; the file keeps the account until Save.
  m_users.Remove(ItemText(m_list.m_hWnd, index));
  m_list.DeleteString(UINT(index));
  m_list.SetCurSel(-1);
  m_nSelection = -1;
  OnSelChange();
}

void CUserSetupDlg::OnBrowse() {
  // The chooser receives the directory as it stands in the control, typed changes included.
  GetDlgItem(IDC_HOME)->GetWindowText(m_strHome);
  CDirBrowseDlg chooser(AfxGetApp()->m_pMainWnd, static_cast<LPCSTR>(m_strHome));
  if (chooser.DoModal() != IDOK) return;
  SetDlgItemText(IDC_HOME, chooser.m_strDirectory.c_str());
  m_strHome = chooser.m_strDirectory.c_str();
  FormChanged();
}

void CUserSetupDlg::OnCloseButton() {
  // Enter anywhere but on the Close button moves on to the next control.
  HWND close = ::GetDlgItem(m_hWnd, IDC_CLOSE);
  // A mouse click gives the button the focus before its click is reported, so it passes this test
  // and saves.
  if (::GetFocus() != close) {
    NextDlgCtrl();
    return;
  }
  Save();
}

// Keeps Enter from closing the dialog, as the base class would.
void CUserSetupDlg::OnOK() { NextDlgCtrl(); }

// Escape takes the same way out as the Close button.
void CUserSetupDlg::OnCancel() { Save(); }

void CUserSetupDlg::Save() {
  if (m_bModified && Box(IDS_SAVE_CHANGES, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  CVnftpdApp* app = VnftpdApp();
  // The file is written before the application's name list is refilled, because FindLoginAccount
  // looks up each listed name in the file. After a failure the list still holds the former names.
  IniSaveResult saved = m_users.Save(app->m_profilePath, app->m_minimize);
  if (saved != INI_SAVED) {
    // The old file is whole; the edits stay here for another try.
    AfxMessageBox("vnftpd.ini could not be written; the accounts are not saved. The file is as it was.",
                  MB_OK | MB_ICONSTOP);
    return;
  }
  ::SendMessage(app->m_hUserList, LB_RESETCONTENT, 0, 0);
  int count = m_list.GetCount();
  for (int i = 0; i < count; ++i)
    ::SendMessage(app->m_hUserList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemText(m_list.m_hWnd, i).c_str()));
  EndDialog(IDOK);
}

void CUserSetupDlg::OnMeasureItem(int, MEASUREITEMSTRUCT* mis) {
  HDC dc = ::GetDC(m_hWnd);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  ::ReleaseDC(m_hWnd, dc);
  // The row is as high as the text of the font in the dialog's context; the picture has no part in
  // it.
  mis->itemHeight = UINT(tm.tmHeight);
}

void CUserSetupDlg::OnDrawItem(int, DRAWITEMSTRUCT* dis) {
  if (dis->CtlID != IDC_USER_LIST) return;
  // An item number of -1 comes from an empty list, which can only show the focus.
  if (dis->itemID == UINT(-1)) {
    if (dis->itemState & ODS_FOCUS) DrawFocusRect(dis->hDC, &dis->rcItem);
    return;
  }
  // DrawFocusRect inverts pixels, so the same call draws the rectangle when focus arrives and
  // erases it when focus leaves.
  if (dis->itemAction == ODA_FOCUS) {
    DrawFocusRect(dis->hDC, &dis->rcItem);
    return;
  }
  bool selected = (dis->itemState & ODS_SELECTED) != 0;
  COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  COLORREF fore = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(dis->hDC, &dis->rcItem, brush);
  DeleteObject(brush);
  int x = dis->rcItem.left;
  HBITMAP picture = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_USER));
  if (picture) {
    BITMAP bm{};
    GetObject(picture, sizeof bm, &bm);
    DrawTransparentBitmap(dis->hDC, x, dis->rcItem.top, picture, RGB(0, 0, 0));
    // Text begins 4 pixels after the picture, or at the left edge when the picture could not be
    // loaded.
    x += bm.bmWidth + 4;
    DeleteObject(picture);
  }
  std::string text = ItemText(dis->hwndItem, int(dis->itemID));
  // Only what precedes the first dot is shown: "anna.old" appears as "anna", while the item keeps
  // its full text.
  text = text.substr(0, text.find('.'));
  COLORREF old_text = SetTextColor(dis->hDC, fore);
  COLORREF old_back = SetBkColor(dis->hDC, back);
  int old_mode = SetBkMode(dis->hDC, TRANSPARENT);
  TextOut(dis->hDC, x, dis->rcItem.top, text.c_str(), int(text.size()));
  SetBkMode(dis->hDC, old_mode);
  SetTextColor(dis->hDC, old_text);
  SetBkColor(dis->hDC, old_back);
  // The fill above has painted over any earlier rectangle, so it is drawn afresh.
  if (dis->itemState & ODS_FOCUS) DrawFocusRect(dis->hDC, &dis->rcItem);
}
