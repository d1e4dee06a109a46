/*
 * Lets the user watch the queue and remove a job: opening hands the list and button handles to the
 * engine before asking for the status, and both ways of closing call EndQueueDialog before the
 * dialog ends.
 */
#include "queue_dialog.h"

#include "lpr_engine.h"
#include "vnprint_ids.h"

BEGIN_MESSAGE_MAP(CQueueDlg, CDialog)
ON_BN_CLICKED(IDC_QUEUE_REMOVE, OnRemove)
END_MESSAGE_MAP()

CQueueDlg::CQueueDlg(CWnd* parent) : CDialog(IDD_QUEUE, parent) {}

BOOL CQueueDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  Engine().hQueueList = ::GetDlgItem(m_hWnd, IDC_QUEUE_LIST);
  Engine().hRemoveButton = ::GetDlgItem(m_hWnd, IDC_QUEUE_REMOVE);
  RequestQueueStatus();
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_QUEUE_JOB));
  // FALSE keeps the focus set above; TRUE would let the dialog manager choose it.
  return FALSE;
}

void CQueueDlg::OnRemove() {
  char job[40] = "";
  ::GetDlgItemText(m_hWnd, IDC_QUEUE_JOB, job, sizeof job);
  RequestJobRemoval(job);
}

void CQueueDlg::OnOK() {
  EndQueueDialog();
  EndDialog(IDOK);
}

void CQueueDlg::OnCancel() {
  EndQueueDialog();
  EndDialog(IDCANCEL);
}
