// Dialog 135: a new printer connection, its host (from the hosts file or
// typed), its user and its protocol.
#include "dialogs.h"
#include "vnprint_dialog_ids.h"

CNewConnectionDlg::CNewConnectionDlg(CWnd* parent, const JobSettings& s, std::vector<std::string> hosts)
    : CDialog(IDD_NEW_CONNECTION, parent), m_hosts(std::move(hosts)), m_nCurrentProtocol(s.nProtocol) {}

BOOL CNewConnectionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const std::string& host : m_hosts) ::SendDlgItemMessage(m_hWnd, IDC_CONN_HOST, CB_ADDSTRING, 0, LPARAM(host.c_str()));
  // Host and user fit the 39 characters of their fields.
  ::SendDlgItemMessage(m_hWnd, IDC_CONN_HOST, CB_LIMITTEXT, sizeof(JobSettings::szHost) - 1, 0);
  ::SendDlgItemMessage(m_hWnd, IDC_CONN_USER, EM_LIMITTEXT, sizeof(JobSettings::szUser) - 1, 0);
  bool direct = m_nCurrentProtocol != 0 && m_nCurrentProtocol != -1;
  ::CheckRadioButton(m_hWnd, IDC_CONN_LPD, IDC_CONN_DIRECT, direct ? IDC_CONN_DIRECT : IDC_CONN_LPD);
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_CONN_HOST));
  return FALSE;
}

void CNewConnectionDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  if (!pDX->m_bSaveAndValidate) return;
  DDX_CBString(pDX, IDC_CONN_HOST, m_strHost);
  DDX_Text(pDX, IDC_CONN_USER, m_strUser);
  m_nProtocol = ::IsDlgButtonChecked(m_hWnd, IDC_CONN_DIRECT) ? 1 : 0;
}
