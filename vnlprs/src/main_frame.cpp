/*
 * Runs the LPD engine's steps and the printer commands from the main window. A step message
 * carries an index in wParam; its handler performs one step with PrintStep or StepSlot on the
 * application's engine and passes the result to StepDone. The menu commands change the same
 * engine, and Remove Job takes the selection held by the application object.
 */
#include "main_frame.h"

#include "lpd_engine.h"
#include "lprs_settings.h"
#include "setup_dialog.h"
#include "test_print_dialog.h"
#include "vnlprs_app.h"
#include "vnlprs_ids.h"
#include "win/ctl3d.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_MESSAGE(WM_LPD_PRINT, OnPrintStep)
ON_MESSAGE(WM_LPD_COMMAND, OnCommandStep)
ON_MESSAGE(WM_LPD_COMMAND + 1, OnSubcommandStep)
ON_MESSAGE(WM_LPD_COMMAND + 2, OnControlFileStep)
ON_MESSAGE(WM_LPD_COMMAND + 3, OnDataFileStep)
ON_MESSAGE(WM_LPD_COMMAND + 4, OnDataToEndStep)
ON_WM_TIMER()
ON_WM_SYSCOLORCHANGE()
ON_COMMAND(ID_TEST_PRINT, OnTestPrint)
ON_COMMAND(ID_PRINTER_SETUP, OnPrinterSetup)
ON_COMMAND(ID_REMOVE_JOB, OnRemoveJob)
ON_COMMAND(ID_HELP_INTRODUCTION, OnHelpIntroduction)
END_MESSAGE_MAP()

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The title is the program's own, not the document's.
  cs.style &= ~FWS_ADDTOTITLE;
  return CFrameWnd::PreCreateWindow(cs);
}

// wParam is the printer's index from 0. PrintStep gives false for an index out of range, an empty
// queue or a printer still waiting for its retry.
LRESULT CMainFrame::OnPrintStep(WPARAM wParam, LPARAM) {
  LpdEngine& e = VnlprsApp()->m_engine;
  StepDone(e, PrintStep(e, int(wParam)));
  return 0;
}

// The five handlers below differ only in the state they pass: WM_LPD_COMMAND + 2, for one, arrives
// here as kSlotControlFile.
LRESULT CMainFrame::SlotStep(WPARAM n, int state) {
  LpdEngine& e = VnlprsApp()->m_engine;
  StepDone(e, StepSlot(e, int(n), state));
  return 0;
}

LRESULT CMainFrame::OnCommandStep(WPARAM wParam, LPARAM) { return SlotStep(wParam, kSlotCommand); }
LRESULT CMainFrame::OnSubcommandStep(WPARAM wParam, LPARAM) { return SlotStep(wParam, kSlotSubcommand); }
LRESULT CMainFrame::OnControlFileStep(WPARAM wParam, LPARAM) { return SlotStep(wParam, kSlotControlFile); }
LRESULT CMainFrame::OnDataFileStep(WPARAM wParam, LPARAM) { return SlotStep(wParam, kSlotDataFile); }
LRESULT CMainFrame::OnDataToEndStep(WPARAM wParam, LPARAM) { return SlotStep(wParam, kSlotDataToEnd); }

void CMainFrame::OnTimer(UINT) { CountDown(VnlprsApp()->m_engine); }

void CMainFrame::OnSysColorChange() {
  CFrameWnd::OnSysColorChange();
  Ctl3dColorChange();
}

void CMainFrame::OnTestPrint() {
  CTestPrintDlg dialog(this);
  dialog.DoModal();
}

void CMainFrame::OnPrinterSetup() {
  CVnlprsApp* app = VnlprsApp();
  CPrinterSetupDlg dialog(app->m_engine, this);
  // The dialog works on copies, so after Cancel the engine is unchanged and there is nothing to
  // show or write.
  if (dialog.DoModal() != IDOK) return;
  app->RefreshView();
  WritePrinterSettings(app->m_engine, app->m_strIniPath);
}

void CMainFrame::OnRemoveJob() {
  CVnlprsApp* app = VnlprsApp();
  LpdEngine& e = app->m_engine;
  if (app->m_nSelPrinter < 0 || app->m_nSelSpool < 0) {
    AfxMessageBox("Please select print job", MB_OK);
    return;
  }
  // The selection holds a spool number, not a job index, so the index is looked up now; the job
  // may have left the queue since it was chosen.
  int j = FindJob(e, app->m_nSelPrinter, app->m_nSelSpool);
  if (j < 0)
    AfxMessageBox("Remove: Cannot find job", MB_OK);
  else
    RemoveJob(e, app->m_nSelPrinter, j);
  // Cleared in both cases: spool numbers are used again after 999, and a kept one could later name
  // another job.
  app->m_nSelPrinter = -1;
  app->m_nSelSpool = -1;
}

void CMainFrame::OnHelpIntroduction() { ::WinHelp(m_hWnd, "intro.hlp", HELP_CONTEXT, 0x18007); }
