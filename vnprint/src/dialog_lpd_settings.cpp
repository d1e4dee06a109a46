// Dialog 139: the LPD queue and the print format of its jobs.
#include "dialogs.h"
#include "vnprint_dialog_ids.h"

namespace {
constexpr int kQueueMax = 40;
}

CLpdSettingsDlg::CLpdSettingsDlg(CWnd* parent, const JobSettings& s)
    : CDialog(IDD_LPD_SETTINGS, parent), m_nFormat(s.nLpdFormat), m_strQueue(s.szQueue) {
  // DDX_Radio takes a zero-based index in the button group, so a stored 9 or -1 falls back to
  // button 0.
  if (m_nFormat < 0 || m_nFormat > 8) m_nFormat = 0;
}

BOOL CLpdSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_LPD_QUEUE));
  return FALSE;
}

void CLpdSettingsDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_LPD_FORMAT_FIRST, m_nFormat);
  DDX_Text(pDX, IDC_LPD_QUEUE, m_strQueue);
  // The check directly follows its field's exchange, so a text over 40 characters returns the
  // focus to that edit.
  DDV_MaxChars(pDX, m_strQueue, kQueueMax);
}
