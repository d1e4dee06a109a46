// Dialog 107: the queue state of the printer's queue, line by line, and
// the removal of a job by its number.
#pragma once

#include "afx/afxwin.h"

class CQueueDlg : public CDialog {
 public:
  explicit CQueueDlg(CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnRemove();

 private:
  DECLARE_MESSAGE_MAP()
};
