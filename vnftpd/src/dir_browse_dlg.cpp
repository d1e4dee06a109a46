/*
 * Turns the file-open dialog into a directory chooser by giving it another template and its own OK
 * handling.
 */
#include "dir_browse_dlg.h"

#include "resource_ids.h"
#include "win/dosrt.h"

namespace {

CString BrowseFilter() {
  char filter[128] = "";
  AfxLoadString(IDS_BROWSE_FILTER, filter, sizeof filter);
  return filter[0] ? CString(filter) : CString("All Files (*.*)|*.*||");
}

}  // namespace

CDirBrowseDlg::CDirBrowseDlg(CWnd* pParent, const std::string& start_directory)
    : CFileDialog(TRUE, nullptr, "*.*", OFN_HIDEREADONLY | OFN_ENABLETEMPLATE, BrowseFilter(), pParent),
      m_start(start_directory) {
  m_ofn.hInstance = AfxGetResourceHandle();
  m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_DIR_BROWSE);
  m_ofn.lpstrTitle = "Browse";
  // The structure holds only a pointer, so the text must live in m_start as long as the dialog.
  if (!m_start.empty()) m_ofn.lpstrInitialDir = m_start.c_str();
}

void CDirBrowseDlg::OnOK() {
  char current[261] = "";
  // If the directory cannot be read, the dialog stays open.
  if (!_getcwd(current, sizeof current)) return;
  m_strDirectory = current;
  EndDialog(IDOK);
}
