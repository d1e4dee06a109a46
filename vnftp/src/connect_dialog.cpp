/*
 * Edits the session's host, login data, port and host type in a modal dialog. The constructor
 * copies the session's values into the members, data exchange moves them to and from the controls,
 * and only an accepted OK writes them back. Cancelling therefore leaves the session as it was.
 */
#include "connect_dialog.h"

#include "session_doc.h"

CConnectDialog::CConnectDialog(CWnd* pParent) : CDialog(114u, pParent) {
  CVnftpDoc* doc = CurrentSession();
  m_strHost = doc->m_strHost;
  m_strUser = doc->m_strUser;
  m_strPassword = doc->m_strPassword;
  m_strAccount = doc->m_strAccount;
  m_strPort = doc->m_strPort;
}

void CConnectDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, 176, m_strHost);
  DDX_Text(pDX, 172, m_strUser);
  DDX_Text(pDX, 173, m_strPassword);
  DDX_Text(pDX, 140, m_strAccount);
  DDX_Text(pDX, 141, m_strPort);
}

BOOL CConnectDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CVnftpDoc* doc = CurrentSession();
  if (doc->m_nHostType >= kHostUnix && doc->m_nHostType <= kHostNt) CheckDlgButton(doc->m_nHostType, 1);
  if (CWnd* host = GetDlgItem(176)) {
    host->SendMessage(EM_SETSEL, 0, MAKELPARAM(0, -1));
    host->SetFocus();
  }
  // FALSE keeps the focus set here; TRUE would let the dialog manager choose the first control.
  return FALSE;
}

void CConnectDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_strHost.IsEmpty() || m_strHost.GetAt(0) == ' ') {
    MessageBeep(UINT(-1));
    if (CWnd* host = GetDlgItem(176)) host->SetFocus();
    return;
  }
  CVnftpDoc* doc = CurrentSession();
  doc->m_strHost = m_strHost;
  doc->m_strUser = m_strUser;
  doc->m_strPassword = m_strPassword;
  doc->m_strAccount = m_strAccount;
  // An empty port field keeps the session's earlier port.
  if (!m_strPort.IsEmpty()) doc->m_strPort = m_strPort;
  int type = GetCheckedRadioButton(kHostUnix, kHostNt);
  doc->m_nHostType = type;
  EndDialog(IDOK);
}
