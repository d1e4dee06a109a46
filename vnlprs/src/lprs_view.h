// ClprsView: the form with the list of printers and their queued jobs
// (owner-drawn list box 1001 filling the view); choosing a job line makes
// it the job that Remove Job takes.
#pragma once

#include "afx/afxwin.h"
#include "lpd_engine.h"

class ClprsView : public CFormView {
  DECLARE_DYNCREATE(ClprsView)
 public:
  ClprsView();
  ~ClprsView() override;

  // Fills the list: a line per printer, then a line per queued job.
  void Refresh(const LpdEngine& e);

  void OnInitialUpdate() override;
  void OnSize(UINT nType, int cx, int cy);
  void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* d);
  void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* m);
  void OnSelChange();

 private:
  HBITMAP Picture(UINT id);
  HBITMAP m_hPrinter = 0;
  HBITMAP m_hJob = 0;
  DECLARE_MESSAGE_MAP()
};
