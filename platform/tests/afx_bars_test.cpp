// A single-document program of the test's own with a tool bar (a drive
// combo in its first separator, buttons enabled and checked by update
// handlers), a status bar (a type pane, the lock-key indicators) and a
// static splitter of a form view over a plain view, driven through the
// input path: button clicks run commands through the routing, the combo's
// choice reaches the frame's map, the caps-lock key shows in its pane, the
// splitter's bar dragged resizes the panes, the bars hidden and shown by
// their commands give their room to the view; the idle step runs the bars'
// update pass and stays out of a modal dialog's loop. Pixels show the
// pressed, checked and greyed buttons.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "afx_test_support.h"
#include "afx/afxwin.h"
#include "gtest/gtest.h"
#include "tests_ids.h"
#include "win16test/driver.h"
#include "win16test/drop.h"
#include "win16test/testing.h"

namespace {

thread_local std::vector<std::string> t_log;

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class CBarsDoc : public CDocument {
  DECLARE_DYNCREATE(CBarsDoc)
 public:
  CString m_text;
  void DeleteContents() override { m_text.Empty(); }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar << m_text;
    else
      ar >> m_text;
  }
};
IMPLEMENT_DYNCREATE(CBarsDoc, CDocument)

class CBarsForm : public CFormView {
  DECLARE_DYNCREATE(CBarsForm)
 public:
  CBarsForm() : CFormView(IDD_BARS_FORM) {}
  CString m_strName = "hello";
  int m_nDrawn = 0;
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_BARS_EDIT, m_strName); }
  void OnInitialUpdate() override {
    t_log.push_back("form initial update");
    CFormView::OnInitialUpdate();
  }
  void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* mis) {
    t_log.push_back("form measure " + std::to_string(nIDCtl));
    mis->itemHeight = 16;
  }
  void OnDrawItem(int, DRAWITEMSTRUCT*) { ++m_nDrawn; }
  void OnNameChange() { t_log.push_back("form name changed"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CBarsForm, CFormView)
BEGIN_MESSAGE_MAP(CBarsForm, CFormView)
ON_WM_MEASUREITEM()
ON_WM_DRAWITEM()
ON_EN_CHANGE(IDC_BARS_EDIT, OnNameChange)
END_MESSAGE_MAP()

class CBarsPlainView : public CView {
  DECLARE_DYNCREATE(CBarsPlainView)
};
IMPLEMENT_DYNCREATE(CBarsPlainView, CView)

// An owner-drawn combo in the tool bar, measuring and drawing itself.
class CDriveCombo : public CComboBox {
 public:
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    ++m_nMeasured;
    mis->itemHeight = 14;
  }
  void DrawItem(LPDRAWITEMSTRUCT) override { ++m_nDrawn; }
  int m_nMeasured = 0;
  int m_nDrawn = 0;
};

class CBarsFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CBarsFrame)
 public:
  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
  CSplitterWnd m_wndSplitter;
  CDriveCombo m_wndCombo;
  BOOL m_bReady = FALSE;
  int m_nType = 1;
  BOOL m_bTypeBlank = FALSE;
  int m_nEnterIdle = 0;
  int m_nIdleDuringModal = -1;

  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    static const UINT buttons[] = {ID_SEPARATOR,   ID_SEPARATOR,   ID_FILE_NEW,     IDM_BARS_TRANSFER,
                                   ID_SEPARATOR,   IDM_BARS_ASCII, IDM_BARS_BINARY, IDM_BARS_DELETE};
    if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadBitmap(IDB_BARS_TOOLS) ||
        !m_wndToolBar.SetButtons(buttons, sizeof buttons / sizeof buttons[0]))
      return -1;
    m_wndToolBar.SetButtonInfo(0, IDC_BARS_COMBO, TBBS_SEPARATOR, 100);
    CRect r;
    m_wndToolBar.GetItemRect(0, &r);
    r.bottom = static_cast<int16_t>(r.top + 100);
    if (!m_wndCombo.Create(WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, r,
                           &m_wndToolBar, IDC_BARS_COMBO))
      return -1;
    for (const char* drive : {"A:", "C:", "D:"}) m_wndCombo.AddString(drive);
    static const UINT indicators[] = {ID_SEPARATOR, IDS_BARS_TYPE, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4)) return -1;
    DragAcceptFiles(m_hWnd, TRUE);
    return 0;
  }
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override {
    return m_wndSplitter.CreateStatic(this, 2, 1) &&
           m_wndSplitter.CreateView(0, 0, pContext->m_pNewViewClass, CSize(300, 120), pContext) &&
           m_wndSplitter.CreateView(1, 0, RUNTIME_CLASS(CBarsPlainView), CSize(300, 60), pContext);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ENTERIDLE) ++m_nEnterIdle;
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
  void OnTransfer() { t_log.push_back("frame transfer"); }
  void OnUpdateTransfer(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bReady); }
  void OnAscii() { m_nType = 1; }
  void OnBinary() { m_nType = 2; }
  void OnUpdateAscii(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nType == 1); }
  void OnUpdateBinary(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nType == 2); }
  void OnUpdateType(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_bTypeBlank);
    pCmdUI->SetText(m_nType == 1 ? "Ascii" : "Binary");
  }
  void OnDriveChosen() {
    CString drive;
    m_wndCombo.GetLBText(m_wndCombo.GetCurSel(), drive);
    t_log.push_back("frame drive " + std::string(drive));
  }
  void OnNameDialog();
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CBarsFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CBarsFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(IDM_BARS_TRANSFER, OnTransfer)
ON_UPDATE_COMMAND_UI(IDM_BARS_TRANSFER, OnUpdateTransfer)
ON_COMMAND(IDM_BARS_ASCII, OnAscii)
ON_COMMAND(IDM_BARS_BINARY, OnBinary)
ON_UPDATE_COMMAND_UI(IDM_BARS_ASCII, OnUpdateAscii)
ON_UPDATE_COMMAND_UI(IDM_BARS_BINARY, OnUpdateBinary)
ON_UPDATE_COMMAND_UI(IDS_BARS_TYPE, OnUpdateType)
ON_CBN_SELENDOK(IDC_BARS_COMBO, OnDriveChosen)
ON_COMMAND(IDM_BARS_DIALOG, OnNameDialog)
END_MESSAGE_MAP()

class CBarsApp : public CWinApp {
 public:
  CBarsApp() : CWinApp("Bars") {}
  BOOL InitInstance() override {
    AddDocTemplate(new CSingleDocTemplate(IDR_BARS, RUNTIME_CLASS(CBarsDoc), RUNTIME_CLASS(CBarsFrame),
                                          RUNTIME_CLASS(CBarsForm)));
    OnFileNew();
    return m_pMainWnd != nullptr;
  }
  BOOL OnIdle(LONG lCount) override {
    ++m_nIdle;
    return CWinApp::OnIdle(lCount);
  }
  int m_nIdle = 0;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBarsApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
END_MESSAGE_MAP()

// A dialog that ends once its owner has been told the modal loop is idle.
class CNameDialog : public CDialog {
 public:
  explicit CNameDialog(CBarsFrame* pFrame) : CDialog(IDD_AFX_NAME, pFrame), m_pFrame(pFrame) {}
  BOOL OnInitDialog() override {
    SetTimer(1, 20);
    return CDialog::OnInitDialog();
  }
  // Ends with IDOK once the owner heard WM_ENTERIDLE; gives up (IDCANCEL)
  // after about ten seconds of ticks so that a fault fails, not hangs.
  void OnTimer(UINT) {
    bool idle = m_pFrame->m_nEnterIdle > 0;
    if (!idle && ++m_nTicks < 500) return;
    KillTimer(1);
    EndDialog(idle ? IDOK : IDCANCEL);
  }
  CBarsFrame* m_pFrame;
  int m_nTicks = 0;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CNameDialog, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

void CBarsFrame::OnNameDialog() {
  CBarsApp* app = static_cast<CBarsApp*>(AfxGetApp());
  int before = app->m_nIdle;
  CNameDialog dlg(this);
  t_log.push_back("dialog " + std::to_string(dlg.DoModal()));
  m_nIdleDuringModal = app->m_nIdle - before;
}

// Message boxes are answered OK; dialogs are left to their own code.
int Answer(const win16::ModalWindow& window, void*) { return window.kind == win16::kModalMessageBox ? IDOK : 0; }

class AfxBars : public ::testing::Test {
 protected:
  AfxBars() {
    app_.m_pszProfileName = "BARS.INI";
    app_.SetInstanceData(session_.instance(), 0, cmd_, SW_SHOW);
    win16::SetModalHook(Answer, nullptr);
    t_log.clear();
    EXPECT_TRUE(app_.InitInstance());
    if (frame()) frame()->MoveWindow(0, 0, 600, 400);
    Pump();
    start_log_ = t_log;
    t_log.clear();
  }
  ~AfxBars() override {
    if (app_.m_pMainWnd && app_.m_pMainWnd->m_hWnd) ::DestroyWindow(app_.m_pMainWnd->m_hWnd);
    win16::SetModalHook(nullptr, nullptr);
  }
  void Pump() { afxtest::PumpApplication(app_); }
  void Choose(UINT id) {
    PostMessage(frame()->m_hWnd, WM_COMMAND, id, 0);
    Pump();
  }
  CBarsFrame* frame() { return static_cast<CBarsFrame*>(app_.m_pMainWnd); }
  CToolBar& bar() { return frame()->m_wndToolBar; }
  CStatusBar& status() { return frame()->m_wndStatusBar; }
  CRect Button(UINT id) {
    CRect r;
    bar().GetItemRect(bar().CommandToIndex(id), &r);
    return r;
  }
  // Clicks the middle of a button through the input queue.
  void ClickButton(UINT id) {
    CRect r = Button(id);
    win16test::Click(bar().m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Pump();
  }
  COLORREF Pixel(HWND hwnd, int x, int y) {
    ::UpdateWindow(hwnd);
    HDC dc = ::GetDC(hwnd);
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(hwnd, dc);
    return c;
  }
  // The window's place in its parent's client area.
  CRect PlaceOf(CWnd* pWnd) {
    CRect r;
    pWnd->GetWindowRect(&r);
    ::ScreenToClient(::GetParent(pWnd->m_hWnd), reinterpret_cast<LPPOINT>(&r.left));
    ::ScreenToClient(::GetParent(pWnd->m_hWnd), reinterpret_cast<LPPOINT>(&r.right));
    return r;
  }
  bool Styled(UINT id, UINT style) { return (bar().GetButtonStyle(bar().CommandToIndex(id)) & style) != 0; }

  win16test::Session session_;
  char cmd_[1] = "";
  CBarsApp app_;
  std::vector<std::string> start_log_;  // what happened during start-up
};

TEST_F(AfxBars, UpdateHandlersSetTheButtonsAndClicksRunTheirCommands) {
  ASSERT_NE(frame(), nullptr);
  // The idle pass: handlers enable and check; a command nobody handles is grey.
  EXPECT_TRUE(Styled(IDM_BARS_TRANSFER, TBBS_DISABLED)) << "its handler disables it while not ready";
  EXPECT_FALSE(Styled(ID_FILE_NEW, TBBS_DISABLED)) << "the application handles File New";
  EXPECT_TRUE(Styled(IDM_BARS_DELETE, TBBS_DISABLED)) << "no handler anywhere";
  EXPECT_TRUE(Styled(IDM_BARS_ASCII, TBBS_CHECKED));
  EXPECT_FALSE(Styled(IDM_BARS_BINARY, TBBS_CHECKED));

  // A click on a grey button does nothing; once the handler enables it
  // (at the next idle step) the click runs the frame's command.
  ClickButton(IDM_BARS_TRANSFER);
  EXPECT_TRUE(t_log.empty());
  frame()->m_bReady = TRUE;
  Pump();
  EXPECT_FALSE(Styled(IDM_BARS_TRANSFER, TBBS_DISABLED));
  ClickButton(IDM_BARS_TRANSFER);
  EXPECT_EQ(t_log, (std::vector<std::string>{"frame transfer"}));

  // Binary clicked: the check moves with the handlers' answer.
  ClickButton(IDM_BARS_BINARY);
  EXPECT_EQ(frame()->m_nType, 2);
  EXPECT_TRUE(Styled(IDM_BARS_BINARY, TBBS_CHECKED));
  EXPECT_FALSE(Styled(IDM_BARS_ASCII, TBBS_CHECKED));

  // Pressed, then released away from the button: no command.
  t_log.clear();
  CRect r = Button(IDM_BARS_TRANSFER);
  win16test::Drag(bar().m_hWnd, POINT{int16_t(r.left + 5), int16_t(r.top + 5)},
                  POINT{int16_t(r.left + 5), int16_t(r.bottom + 40)});
  Pump();
  EXPECT_TRUE(t_log.empty()) << "released outside the button";
  EXPECT_FALSE(Styled(IDM_BARS_TRANSFER, TBBS_PRESSED));
}

TEST_F(AfxBars, ButtonsLookRaisedPressedCheckedAndGrey) {
  ASSERT_NE(frame(), nullptr);
  HWND h = bar().m_hWnd;
  // Images sit centred: a 16x15 image in a 24x22 button starts at (4, 3);
  // each test image is a black frame from (3, 3) to (12, 11).
  CRect up = Button(ID_FILE_NEW);
  EXPECT_EQ(Pixel(h, up.left + 1, up.top + 1), kWhite) << "raised: highlight at the top left";
  EXPECT_EQ(Pixel(h, up.right - 2, up.bottom - 2), kShadow) << "raised: shadow at the bottom right";
  EXPECT_EQ(Pixel(h, up.left + 7, up.top + 6), kBlack) << "the image's frame";
  EXPECT_EQ(Pixel(h, up.left, up.top), kFace) << "the corners are cut";
  EXPECT_EQ(Pixel(h, up.left + 1, up.top), kBlack);

  // Held down: shadow at the top left, the image one pixel down and right.
  SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(up.left + 5, up.top + 5));
  EXPECT_TRUE(Styled(ID_FILE_NEW, TBBS_PRESSED));
  EXPECT_EQ(Pixel(h, up.left + 1, up.top + 1), kShadow);
  EXPECT_EQ(Pixel(h, up.left + 7, up.top + 6), kFace);
  EXPECT_EQ(Pixel(h, up.left + 8, up.top + 7), kBlack);
  // Moved off it the button comes up again; released there, nothing runs.
  SendMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(up.left + 5, up.bottom + 30));
  EXPECT_EQ(Pixel(h, up.left + 1, up.top + 1), kWhite);
  SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(up.left + 5, up.bottom + 30));
  EXPECT_EQ(GetCapture(), 0);
  Pump();
  EXPECT_TRUE(t_log.empty());

  // Checked: down, its face dithered with white.
  CRect checked = Button(IDM_BARS_ASCII);
  EXPECT_EQ(Pixel(h, checked.left + 1, checked.top + 1), kShadow);
  COLORREF a = Pixel(h, checked.left + 2, checked.top + 2), b = Pixel(h, checked.left + 3, checked.top + 2);
  EXPECT_TRUE((a == kWhite && b == kFace) || (a == kFace && b == kWhite)) << a << " " << b;

  // Grey: the image's outline embossed, grey over white one pixel down
  // and right; the button itself stays raised.
  CRect grey = Button(IDM_BARS_DELETE);
  EXPECT_EQ(Pixel(h, grey.left + 1, grey.top + 1), kWhite);
  EXPECT_EQ(Pixel(h, grey.left + 7, grey.top + 6), kShadow) << "black turns grey";
  EXPECT_EQ(Pixel(h, grey.left + 10, grey.top + 9), kShadow) << "so does the filling";
  EXPECT_EQ(Pixel(h, grey.left + 17, grey.top + 10), kWhite) << "the embossed edge right of the shape";
  EXPECT_EQ(Pixel(h, up.left + 17, up.top + 10), kFace) << "an enabled button has none";
}

TEST_F(AfxBars, ComboInASeparatorReachesTheFramesMapAndDrawsItself) {
  ASSERT_NE(frame(), nullptr);
  CDriveCombo& combo = frame()->m_wndCombo;
  EXPECT_GT(combo.m_nMeasured, 0) << "WM_MEASUREITEM during its creation reached the combo's object";
  EXPECT_EQ(bar().GetItemID(0), static_cast<UINT>(IDC_BARS_COMBO));
  UINT id = 0, style = 0;
  int width = 0;
  bar().GetButtonInfo(0, id, style, width);
  EXPECT_EQ(style, static_cast<UINT>(TBBS_SEPARATOR));
  EXPECT_EQ(width, 100);
  CRect place = PlaceOf(&combo);
  EXPECT_EQ(place.left, Button(IDC_BARS_COMBO).left);
  EXPECT_GE(Button(ID_FILE_NEW).left, place.right) << "the buttons after the widened separator move right";
  combo.Invalidate();
  combo.UpdateWindow();
  EXPECT_GT(combo.m_nDrawn, 0) << "the bar hands WM_DRAWITEM to the combo's DrawItem";

  // Dropped with the mouse, the next drive chosen with the keys.
  win16test::Click(combo.m_hWnd, 10, 5);
  win16test::PressKey(VK_DOWN);
  win16test::PressKey(VK_RETURN);
  Pump();
  ASSERT_FALSE(t_log.empty());
  EXPECT_EQ(t_log.back(), "frame drive A:");
}

TEST_F(AfxBars, StatusBarPanesFollowTheirTextsAndTheLockKeys) {
  ASSERT_NE(frame(), nullptr);
  EXPECT_EQ(std::string(status().GetPaneText(0)), "Ready") << "the idle message at start";
  EXPECT_EQ(status().CommandToIndex(ID_INDICATOR_NUM), 3);
  EXPECT_EQ(std::string(status().GetPaneText(2)), "CAP") << "the framework's text: the module has none";
  EXPECT_EQ(std::string(status().GetPaneText(1)), "Ascii") << "the update handler's text";

  // The window's text is pane 0.
  status().SetWindowText("Connecting");
  EXPECT_EQ(std::string(status().GetPaneText(0)), "Connecting");
  CString text;
  status().GetWindowText(text);
  EXPECT_EQ(std::string(text), "Connecting");

  // Pane 0 stretches; a pane set wider pushes it narrower.
  CRect bar, first, last;
  status().GetClientRect(&bar);
  status().GetItemRect(0, &first);
  status().GetItemRect(3, &last);
  EXPECT_GT(first.Width(), bar.Width() / 2);
  EXPECT_LE(last.right, bar.right);
  EXPECT_GE(last.right, bar.right - 10);
  UINT id = 0, style = 0;
  int cx = 0;
  status().GetPaneInfo(1, id, style, cx);
  EXPECT_EQ(id, static_cast<UINT>(IDS_BARS_TYPE));
  status().SetPaneInfo(1, id, style, cx + 40);
  CRect narrower;
  status().GetItemRect(0, &narrower);
  EXPECT_EQ(narrower.Width(), first.Width() - 40);

  // Caps Lock: its pane shows while the key is on.
  EXPECT_NE(status().GetPaneStyle(2) & SBPS_DISABLED, 0u);
  win16test::PressKey(VK_CAPITAL);
  Pump();
  EXPECT_EQ(status().GetPaneStyle(2) & SBPS_DISABLED, 0u);
  win16test::PressKey(VK_CAPITAL);
  Pump();
  EXPECT_NE(status().GetPaneStyle(2) & SBPS_DISABLED, 0u);

  // Enable(FALSE) blanks a pane; its text stays for when it shows again.
  frame()->m_bTypeBlank = TRUE;
  frame()->m_nType = 2;
  Pump();
  EXPECT_NE(status().GetPaneStyle(1) & SBPS_DISABLED, 0u);
  EXPECT_EQ(std::string(status().GetPaneText(1)), "Binary");
  CRect pane;
  status().GetItemRect(1, &pane);
  for (int x = pane.left + 2; x < pane.right - 2; ++x)
    ASSERT_EQ(Pixel(status().m_hWnd, x, (pane.top + pane.bottom) / 2), kFace) << "blank at " << x;
}

TEST_F(AfxBars, SplitterPanesAreViewsSizedByRowAndDraggedBar) {
  ASSERT_NE(frame(), nullptr);
  CSplitterWnd& split = frame()->m_wndSplitter;
  CBarsForm* form = dynamic_cast<CBarsForm*>(split.GetPane(0, 0));
  CBarsPlainView* plain = dynamic_cast<CBarsPlainView*>(split.GetPane(1, 0));
  ASSERT_NE(form, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(form->GetDocument(), plain->GetDocument());
  EXPECT_NE(form->GetDocument(), nullptr);
  EXPECT_EQ(::GetWindowWord(plain->m_hWnd, GWW_ID), split.IdFromRowCol(1, 0));
  EXPECT_EQ(frame()->GetActiveView(), form) << "the first pane is the active view";

  // The splitter fills the frame between the bars.
  CRect client, place = PlaceOf(&split);
  frame()->GetClientRect(&client);
  EXPECT_EQ(place.top, PlaceOf(&bar()).bottom);
  EXPECT_EQ(place.bottom, PlaceOf(&status()).top);
  EXPECT_EQ(place.Width(), client.Width());

  int cy = 0, cyMin = 0;
  split.GetRowInfo(0, cy, cyMin);
  EXPECT_EQ(cy, 120);
  EXPECT_EQ(PlaceOf(form).Height(), 120);
  CRect lower = PlaceOf(plain);
  EXPECT_GT(lower.top, 120) << "the bar lies between the rows";
  // The bar: a white line above, the face, a grey line below.
  EXPECT_EQ(Pixel(split.m_hWnd, 50, 120), kWhite);
  EXPECT_EQ(Pixel(split.m_hWnd, 50, (120 + lower.top) / 2), kFace);
  EXPECT_EQ(Pixel(split.m_hWnd, 50, lower.top - 1), kShadow);
  EXPECT_EQ(lower.bottom, place.Height());

  // The bar dragged 30 pixels down: the upper pane grows by as much.
  win16test::Drag(split.m_hWnd, POINT{100, 122}, POINT{100, 152});
  Pump();
  split.GetRowInfo(0, cy, cyMin);
  EXPECT_EQ(cy, 150);
  EXPECT_EQ(PlaceOf(form).Height(), 150);
  EXPECT_EQ(PlaceOf(plain).top, lower.top + 30);
  EXPECT_EQ(GetCapture(), 0);

  // The program's own sizes; below the minimum a row is not shown.
  split.SetRowInfo(0, 100, 20);
  split.RecalcLayout();
  split.GetRowInfo(0, cy, cyMin);
  EXPECT_EQ(cy, 100);
  EXPECT_EQ(cyMin, 20);
  split.SetRowInfo(0, 10, 20);
  split.RecalcLayout();
  split.GetRowInfo(0, cy, cyMin);
  EXPECT_EQ(cy, 0);
  EXPECT_FALSE(form->IsWindowVisible());
  split.SetRowInfo(0, 100, 20);
  split.RecalcLayout();
  EXPECT_TRUE(form->IsWindowVisible());

  // The active pane is the frame's active view.
  split.SetActivePane(1, 0);
  EXPECT_EQ(frame()->GetActiveView(), plain);
  int row = -1, col = -1;
  EXPECT_EQ(split.GetActivePane(&row, &col), plain);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 0);

  // A click in the other pane makes that one the active view.
  win16test::Click(form->m_hWnd, 5, 5);
  Pump();
  EXPECT_EQ(frame()->GetActiveView(), form);
  EXPECT_EQ(split.GetActivePane(&row, &col), form);
  EXPECT_EQ(row, 0);
}

TEST_F(AfxBars, FormMeasuresWhileMadeExchangesDataAndTabsBetweenFields) {
  ASSERT_NE(frame(), nullptr);
  CBarsForm* form = dynamic_cast<CBarsForm*>(frame()->m_wndSplitter.GetPane(0, 0));
  ASSERT_NE(form, nullptr);
  // The owner-drawn list measured itself while the template was made, and
  // the form's own map took it, before the initial update.
  const std::vector<std::string>& log = start_log_;
  auto measured = std::find(log.begin(), log.end(), "form measure " + std::to_string(IDC_BARS_LIST));
  auto initial = std::find(log.begin(), log.end(), "form initial update");
  ASSERT_NE(measured, log.end());
  ASSERT_NE(initial, log.end());
  EXPECT_LT(measured, initial);
  EXPECT_EQ(form->GetStyle() & WS_CHILD, static_cast<DWORD>(WS_CHILD));

  // The initial update moved the member into the field.
  char name[32];
  form->GetDlgItemText(IDC_BARS_EDIT, name, sizeof name);
  EXPECT_STREQ(name, "hello");
  HWND list = ::GetDlgItem(form->m_hWnd, IDC_BARS_LIST);
  ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
  ::UpdateWindow(list);
  EXPECT_GT(form->m_nDrawn, 0) << "the list's WM_DRAWITEM reaches the form's map";

  // Typing changes the field (the form hears EN_CHANGE); UpdateData takes it.
  HWND edit = ::GetDlgItem(form->m_hWnd, IDC_BARS_EDIT);
  ::SetFocus(edit);
  t_log.clear();
  win16test::QueueKey('X');
  Pump();
  EXPECT_EQ(t_log, (std::vector<std::string>{"form name changed"}));
  ASSERT_TRUE(form->UpdateData(TRUE));
  EXPECT_EQ(std::string(form->m_strName).find('x'), 0u) << std::string(form->m_strName);

  // Tab, through the program's loop, moves to the next field of the form.
  win16test::QueueKey(VK_TAB);
  Pump();
  EXPECT_EQ(::GetFocus(), ::GetDlgItem(form->m_hWnd, IDC_BARS_EDIT2));
}

// A form whose template the module lacks, and a class that is no window.
class CMissingForm : public CFormView {
  DECLARE_DYNCREATE(CMissingForm)
 public:
  CMissingForm() : CFormView(9999) {}
};
IMPLEMENT_DYNCREATE(CMissingForm, CFormView)

class CNotAWindow : public CObject {
  DECLARE_DYNCREATE(CNotAWindow)
};
IMPLEMENT_DYNCREATE(CNotAWindow, CObject)

TEST_F(AfxBars, PanesThatCannotBeMadeFailWithNothingLeft) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED, 0, 0, 300, 200, 0, 0));
  CSplitterWnd split;
  EXPECT_FALSE(split.CreateStatic(&parent, 0, 1)) << "no rows";
  ASSERT_TRUE(split.CreateStatic(&parent, 1, 2));
  CCreateContext context;
  EXPECT_FALSE(split.CreateView(0, 0, RUNTIME_CLASS(CMissingForm), CSize(100, 100), &context));
  EXPECT_FALSE(split.CreateView(0, 1, RUNTIME_CLASS(CNotAWindow), CSize(100, 100), &context));
  EXPECT_FALSE(split.CreateView(0, 2, RUNTIME_CLASS(CBarsPlainView), CSize(100, 100), &context)) << "no column 2";
  EXPECT_EQ(split.GetPane(0, 0), nullptr);
  EXPECT_EQ(split.GetPane(0, 1), nullptr);
  ASSERT_TRUE(split.CreateView(0, 1, RUNTIME_CLASS(CBarsPlainView), CSize(100, 100), &context));
  EXPECT_FALSE(split.CreateView(0, 1, RUNTIME_CLASS(CBarsPlainView), CSize(100, 100), &context)) << "made once";
  parent.DestroyWindow();
}

TEST_F(AfxBars, BarsHiddenAndShownByTheirCommandsGiveTheirRoomToTheView) {
  ASSERT_NE(frame(), nullptr);
  CSplitterWnd& split = frame()->m_wndSplitter;
  const int toolHeight = PlaceOf(&bar()).Height();
  const int statusTop = PlaceOf(&status()).top;
  ASSERT_GT(toolHeight, 0);
  EXPECT_EQ(PlaceOf(&split).top, toolHeight);

  HMENU view = GetSubMenu(frame()->GetMenu(), 1);
  auto checked = [&](UINT id) {
    frame()->SendMessage(WM_INITMENUPOPUP, view, MAKELONG(1, 0));
    return (GetMenuState(view, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
  };
  EXPECT_TRUE(checked(ID_VIEW_TOOLBAR));
  Choose(ID_VIEW_TOOLBAR);
  EXPECT_FALSE(bar().IsWindowVisible());
  EXPECT_EQ(PlaceOf(&split).top, 0) << "the view takes the tool bar's room";
  EXPECT_FALSE(checked(ID_VIEW_TOOLBAR));
  Choose(ID_VIEW_STATUS_BAR);
  CRect client;
  frame()->GetClientRect(&client);
  EXPECT_EQ(PlaceOf(&split).bottom, client.bottom);
  EXPECT_FALSE(checked(ID_VIEW_STATUS_BAR));

  Choose(ID_VIEW_TOOLBAR);
  Choose(ID_VIEW_STATUS_BAR);
  EXPECT_TRUE(bar().IsWindowVisible());
  EXPECT_EQ(PlaceOf(&split).top, toolHeight);
  EXPECT_EQ(PlaceOf(&split).bottom, statusTop);
  EXPECT_TRUE(checked(ID_VIEW_TOOLBAR));
  EXPECT_TRUE(checked(ID_VIEW_STATUS_BAR));
}

TEST_F(AfxBars, IdleStepStaysOutOfAModalDialogsLoop) {
  ASSERT_NE(frame(), nullptr);
  Choose(IDM_BARS_DIALOG);
  EXPECT_EQ(t_log.back(), "dialog " + std::to_string(IDOK));
  EXPECT_GT(frame()->m_nEnterIdle, 0) << "the dialog's loop told its owner it was idle";
  EXPECT_EQ(frame()->m_nIdleDuringModal, 0) << "and the application's idle step did not run";
}

TEST_F(AfxBars, DroppedFileOpensAsTheDocument) {
  ASSERT_NE(frame(), nullptr);
  std::ofstream(session_.HostPath("DROP.BAR"), std::ios::binary) << std::string("\x07" "dropped", 8);
  ASSERT_TRUE(win16test::DropFiles(frame()->m_hWnd, {session_.HostPath("DROP.BAR")}, POINT{50, 50}));
  Pump();
  CBarsDoc* doc = static_cast<CBarsDoc*>(frame()->GetActiveDocument());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(std::string(doc->m_text), "dropped");
  EXPECT_EQ(std::string(doc->GetPathName()), "C:\\DROP.BAR");
}

TEST_F(AfxBars, WaitCursorNestsAndHelpGoesToTheProgramsFileWithCommandContexts) {
  ASSERT_NE(frame(), nullptr);
  HCURSOR arrow = LoadCursor(0, IDC_ARROW), wait = LoadCursor(0, IDC_WAIT);
  SetCursor(arrow);
  app_.BeginWaitCursor();
  app_.BeginWaitCursor();
  EXPECT_EQ(GetCursor(), wait);
  app_.EndWaitCursor();
  EXPECT_EQ(GetCursor(), wait) << "one Begin is still open";
  SetCursor(arrow);  // as a message box leaves it
  app_.RestoreWaitCursor();
  EXPECT_EQ(GetCursor(), wait);
  app_.EndWaitCursor();
  EXPECT_EQ(GetCursor(), arrow);
  app_.EndWaitCursor();  // one too many changes nothing
  EXPECT_EQ(GetCursor(), arrow);
  app_.BeginWaitCursor();
  EXPECT_EQ(GetCursor(), wait);
  // The mouse over the frame keeps the hourglass while the wait lasts.
  SetCursor(arrow);
  frame()->SendMessage(WM_SETCURSOR, frame()->m_hWnd, MAKELONG(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), wait);
  app_.EndWaitCursor();
  frame()->SendMessage(WM_SETCURSOR, frame()->m_hWnd, MAKELONG(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), arrow);

  size_t before = win16::HelpCalls().size();
  app_.WinHelp(0x18006);
  auto calls = win16::HelpCalls();
  ASSERT_EQ(calls.size(), before + 1);
  EXPECT_EQ(calls.back().hwnd, frame()->m_hWnd);
  EXPECT_EQ(calls.back().command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(calls.back().data, 0x18006u);
  EXPECT_EQ(calls.back().file, std::string(app_.m_pszHelpFilePath));
  EXPECT_EQ(calls.back().file.substr(calls.back().file.size() - 4), ".HLP");

  // Help mode: the next command chosen shows its topic instead of running;
  // Esc leaves the mode.
  app_.OnContextHelp();
  ClickButton(IDM_BARS_ASCII);
  EXPECT_EQ(frame()->m_nType, 1) << "the command did not run";
  calls = win16::HelpCalls();
  ASSERT_EQ(calls.size(), before + 2);
  EXPECT_EQ(calls.back().command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(calls.back().data, HID_BASE_COMMAND + IDM_BARS_ASCII);
  ClickButton(IDM_BARS_ASCII);
  EXPECT_EQ(win16::HelpCalls().size(), before + 2) << "the mode ends with the topic shown";
  app_.OnContextHelp();
  win16test::QueueKey(VK_ESCAPE);
  Pump();
  ClickButton(IDM_BARS_BINARY);
  EXPECT_EQ(frame()->m_nType, 2) << "Esc left help mode";
  EXPECT_EQ(win16::HelpCalls().size(), before + 2);

  CBitmap strip;
  ASSERT_TRUE(strip.LoadBitmap(IDB_BARS_TOOLS));
  BITMAP info{};
  strip.GetObject(sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 80);
  EXPECT_EQ(info.bmHeight, 15);
  EXPECT_FALSE(strip.LoadBitmap(IDB_BARS_TOOLS)) << "the object holds one already";
  CBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap(9999));
}

}  // namespace

