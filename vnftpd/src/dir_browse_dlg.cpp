#include "dir_browse_dlg.h"

#include "resource_ids.h"
#include "win/dosrt.h"

BEGIN_MESSAGE_MAP(CDirBrowseDlg, CDialog)
ON_LBN_DBLCLK(IDC_BROWSE_DIRECTORIES, OnDirectoryDblClk)
END_MESSAGE_MAP()

CDirBrowseDlg::CDirBrowseDlg(CWnd* pParent, const std::string& start_directory)
    : CDialog(IDD_DIR_BROWSE, pParent), m_start(start_directory) {}

BOOL CDirBrowseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_start.empty()) _chdir(m_start.c_str());
  // A start on another drive makes that drive the current one.
  if (m_start.size() >= 2 && m_start[1] == ':') _chdrive((m_start[0] & ~0x20) - 'A' + 1);
  SetDlgItemText(IDC_BROWSE_FILE_NAME, "*.*");
  FillDirectories();
  return TRUE;
}

void CDirBrowseDlg::FillDirectories() {
  char current[261] = "";
  if (!_getcwd(current, sizeof current)) current[0] = 0;
  SetDlgItemText(IDC_BROWSE_DIRECTORY, current);
  HWND list = ::GetDlgItem(m_hWnd, IDC_BROWSE_DIRECTORIES);
  ::SendMessage(list, LB_RESETCONTENT, 0, 0);
  ::SendMessage(list, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>("*.*"));
}

void CDirBrowseDlg::OnDirectoryDblClk() {
  HWND list = ::GetDlgItem(m_hWnd, IDC_BROWSE_DIRECTORIES);
  int index = int(::SendMessage(list, LB_GETCURSEL, 0, 0));
  if (index < 0) return;
  char item[261] = "";
  int length = int(::SendMessage(list, LB_GETTEXTLEN, WPARAM(index), 0));
  if (length <= 2 || length >= int(sizeof item)) return;
  ::SendMessage(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(item));
  // "[name]": the directory's name between the brackets.
  std::string name(item);
  if (name.front() != '[' || name.back() != ']') return;
  name = name.substr(1, name.size() - 2);
  if (_chdir(name.c_str()) == 0) FillDirectories();
}

void CDirBrowseDlg::OnOK() {
  char current[261] = "";
  if (!_getcwd(current, sizeof current)) return;
  m_strDirectory = current;
  EndDialog(IDOK);
}
