// CMainFrame: the main window, which carries the LPD engine's step
// messages and its clock, and the printer commands: Test Print, Printer
// Setup and Remove Job.
#pragma once

#include "afx/afxwin.h"

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  LRESULT OnPrintStep(WPARAM wParam, LPARAM lParam);
  LRESULT OnCommandStep(WPARAM wParam, LPARAM lParam);
  LRESULT OnSubcommandStep(WPARAM wParam, LPARAM lParam);
  LRESULT OnControlFileStep(WPARAM wParam, LPARAM lParam);
  LRESULT OnDataFileStep(WPARAM wParam, LPARAM lParam);
  LRESULT OnDataToEndStep(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT nIDEvent);
  void OnSysColorChange();
  void OnTestPrint();
  void OnPrinterSetup();
  void OnRemoveJob();
  void OnHelpIntroduction();

 private:
  LRESULT SlotStep(WPARAM n, int state);
  DECLARE_MESSAGE_MAP()
};
