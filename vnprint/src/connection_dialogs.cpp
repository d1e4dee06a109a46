/*
 * Runs two dialogs that collect a printer connection: one takes host, user and protocol, the other
 * the LPD queue and print format. Each sets up its controls when it opens, and its DoDataExchange
 * ties them to the public members. The hosts list is read from the print hosts file at each
 * opening.
 */
#include "connection_dialogs.h"

#include "job_settings.h"
#include "print_hosts.h"
#include "vnprint_ids.h"

CNewConnectionDlg::CNewConnectionDlg(CWnd* parent) : CDialog(IDD_NEW_CONNECTION, parent) {}

BOOL CNewConnectionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  HWND hosts = ::GetDlgItem(m_hWnd, IDC_CONNECT_HOST);
  while (hostent* entry = GetPrintHostsEntry())
    if (entry->h_name && entry->h_name[0]) ::SendMessage(hosts, CB_ADDSTRING, 0, LPARAM(entry->h_name));
  ClosePrintHostsFile();
  const JobSettings* s = CurrentSettings();
  // A protocol not yet chosen (-1) or missing settings preselect LPD.
  bool direct = s && s->nProtocol != 0 && s->nProtocol != -1;
  ::CheckRadioButton(m_hWnd, IDC_CONNECT_LPD, IDC_CONNECT_DIRECT, direct ? IDC_CONNECT_DIRECT : IDC_CONNECT_LPD);
  ::SetFocus(hosts);
  return FALSE;
}

void CNewConnectionDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_CBString(pDX, IDC_CONNECT_HOST, m_strHost);
  DDX_Text(pDX, IDC_CONNECT_USER, m_strUser);
  // Read on saving only, so m_nProtocol keeps -1 until then.
  if (pDX->m_bSaveAndValidate) m_nProtocol = ::IsDlgButtonChecked(m_hWnd, IDC_CONNECT_DIRECT) ? 1 : 0;
}

CLpdSettingsDlg::CLpdSettingsDlg(CWnd* parent) : CDialog(IDD_LPD_SETTINGS, parent) {}

BOOL CLpdSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SendDlgItemMessage(m_hWnd, IDC_LPD_QUEUE, EM_LIMITTEXT, 40, 0);
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_LPD_QUEUE));
  return FALSE;
}

void CLpdSettingsDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, IDC_LPD_FORMAT_FIRST, m_nFormat);
  DDX_Text(pDX, IDC_LPD_QUEUE, m_strQueue);
  DDV_MaxChars(pDX, m_strQueue, 40);
}
