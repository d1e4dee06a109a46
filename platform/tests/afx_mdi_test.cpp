// A multiple-document program of the test's own, written in the framework:
// two documents opened through File New, each in a child frame of the MDI
// frame; tiled; commands routed view, document, child, frame, application;
// the frame's menu following the active child's template; a child closed
// through WM_CLOSE with the save prompt answered through the hook, another
// through its system menu in the frame's menu bar, the document going with
// its last view. And a session window made and closed inside another
// window's sent message, as the FTP server makes them inside the engine's
// notices, beside hidden children of the frame that the layout leaves be.
#include <string>
#include <vector>

#include "afx_test_support.h"
#include "afx/afxwin.h"
#include "gtest/gtest.h"
#include "mdi_ids.h"
#include "win16test/driver.h"
#include "win16test/testing.h"

namespace {

constexpr UINT kNotice = WM_USER + 10;
constexpr WPARAM kLogin = 1, kQuit = 2, kQuitByClose = 3;

thread_local std::vector<std::string> t_log;

class CSheetDoc : public CDocument {
  DECLARE_DYNCREATE(CSheetDoc)
 public:
  ~CSheetDoc() override { t_log.push_back("doc deleted " + std::string(GetTitle())); }
  void OnDoc() { t_log.push_back("doc"); }
  void OnRouteView() { t_log.push_back("doc saw view's"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CSheetDoc, CDocument)
BEGIN_MESSAGE_MAP(CSheetDoc, CDocument)
ON_COMMAND(IDM_MDI_ROUTE_VIEW, OnRouteView)
ON_COMMAND(IDM_MDI_ROUTE_DOC, OnDoc)
END_MESSAGE_MAP()

class CSheetView : public CView {
  DECLARE_DYNCREATE(CSheetView)
 public:
  void OnInitialUpdate() override {
    m_bReady = true;
    t_log.push_back("view initial update");
    CView::OnInitialUpdate();
  }
  void OnView() { t_log.push_back("view"); }
  void OnDestroy() {
    t_log.push_back("view destroyed");
    CView::OnDestroy();
  }
  // The engine's notice for this session: the end of its connection
  // closes the window while this handler is still running.
  LRESULT OnNotice(WPARAM code, LPARAM) {
    if (code == kQuit) GetParentFrame()->DestroyWindow();
    if (code == kQuitByClose) GetParentFrame()->SendMessage(WM_CLOSE);
    return 1;
  }
  bool m_bReady = false;
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CSheetView, CView)
BEGIN_MESSAGE_MAP(CSheetView, CView)
ON_WM_DESTROY()
ON_COMMAND(IDM_MDI_ROUTE_VIEW, OnView)
ON_MESSAGE(kNotice, OnNotice)
END_MESSAGE_MAP()

class CSheetChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(CSheetChild)
 public:
  void OnChild() { t_log.push_back("child"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CSheetChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CSheetChild, CMDIChildWnd)
ON_COMMAND(IDM_MDI_ROUTE_DOC, OnChild)
ON_COMMAND(IDM_MDI_ROUTE_CHILD, OnChild)
END_MESSAGE_MAP()

class CMainMdi;

// A look-out: a hidden child of the frame that answers the engine for a
// client until it logs in, then has the frame make its session window.
class CLookout : public CWnd {
 public:
  LRESULT OnNotice(WPARAM code, LPARAM) {
    if (code != kLogin) return 0;
    CWnd* main = AfxGetApp()->m_pMainWnd;
    main->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    // The session's window, view and initial update are all there now.
    CMDIChildWnd* child = static_cast<CMDIFrameWnd*>(main)->MDIGetActive();
    CSheetView* view = child ? dynamic_cast<CSheetView*>(child->GetActiveView()) : nullptr;
    if (!view || !view->m_bReady) return 99;
    child->ShowWindow(SW_MINIMIZE);
    return 11;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLookout, CWnd)
ON_MESSAGE(kNotice, OnNotice)
END_MESSAGE_MAP()

// The main frame, with a status bar of one text pane under its MDI client.
class CMainMdi : public CMDIFrameWnd {
 public:
  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
    static const UINT indicators[] = {ID_SEPARATOR};
    if (!m_status.Create(this) || !m_status.SetIndicators(indicators, 1)) return -1;
    return 0;
  }
  void OnFrame() { t_log.push_back("frame"); }
  CLookout m_lookout;
  CStatusBar m_status;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMainMdi, CMDIFrameWnd)
ON_WM_CREATE()
ON_COMMAND(IDM_MDI_ROUTE_DOC, OnFrame)
ON_COMMAND(IDM_MDI_ROUTE_CHILD, OnFrame)
ON_COMMAND(IDM_MDI_ROUTE_FRAME, OnFrame)
END_MESSAGE_MAP()

class CMdiApp : public CWinApp {
 public:
  CMdiApp() : CWinApp("MDI Notes") {}
  BOOL InitInstance() override {
    m_pSheets = new CMultiDocTemplate(IDR_SHEET, RUNTIME_CLASS(CSheetDoc), RUNTIME_CLASS(CSheetChild),
                                      RUNTIME_CLASS(CSheetView));
    AddDocTemplate(m_pSheets);
    m_pPlain = new CMultiDocTemplate(IDR_PLAIN, RUNTIME_CLASS(CSheetDoc), RUNTIME_CLASS(CMDIChildWnd),
                                     RUNTIME_CLASS(CSheetView));
    AddDocTemplate(m_pPlain);
    auto* frame = new CMainMdi;
    if (!frame->LoadFrame(IDR_MDIMAIN)) return FALSE;
    m_pMainWnd = frame;
    frame->MoveWindow(10, 10, 600, 440);
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    return TRUE;
  }
  void OnApp() { t_log.push_back("app"); }
  CMultiDocTemplate* m_pSheets = nullptr;
  CMultiDocTemplate* m_pPlain = nullptr;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMdiApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(IDM_MDI_ROUTE_DOC, OnApp)
ON_COMMAND(IDM_MDI_ROUTE_FRAME, OnApp)
ON_COMMAND(IDM_MDI_ROUTE_APP, OnApp)
END_MESSAGE_MAP()

struct Prompts {
  std::vector<std::string> seen;
  std::vector<int> answers;
};

int Answer(const win16::ModalWindow& window, void* context) {
  if (window.kind == win16::kModalMenu) return 0;
  Prompts* p = static_cast<Prompts*>(context);
  p->seen.push_back(window.text ? window.text : "");
  if (p->answers.empty()) return IDCANCEL;
  int a = p->answers.front();
  p->answers.erase(p->answers.begin());
  return a;
}

constexpr UINT kSocketNotice = WM_USER + 1;

// The engine's window: a socket notice for it sends the program's window
// (wParam) a notice with the code in lParam, and answers with its verdict.
LRESULT EngineProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kSocketNotice) return ::SendMessage(HWND(wParam), kNotice, WPARAM(lParam), 0);
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

class AfxMdi : public ::testing::Test {
 protected:
  AfxMdi() {
    app_.SetInstanceData(session_.instance(), 0, cmd_, SW_SHOW);
    win16::SetModalHook(Answer, &prompts_);
    t_log.clear();
  }
  ~AfxMdi() override {
    if (app_.m_pMainWnd && app_.m_pMainWnd->m_hWnd) ::DestroyWindow(app_.m_pMainWnd->m_hWnd);
    win16::SetModalHook(nullptr, nullptr);
  }
  void Pump() { afxtest::PumpApplication(app_); }
  void Choose(UINT id) {
    PostMessage(frame()->m_hWnd, WM_COMMAND, id, 0);
    Pump();
  }
  CMainMdi* frame() { return static_cast<CMainMdi*>(app_.m_pMainWnd); }
  CMDIChildWnd* active() { return frame()->MDIGetActive(); }
  std::vector<CDocument*> Docs(CDocTemplate* t) {
    std::vector<CDocument*> out;
    for (POSITION pos = t->GetFirstDocPosition(); pos;) out.push_back(t->GetNextDoc(pos));
    return out;
  }
  static std::string Text(HWND h) {
    char buf[128];
    ::GetWindowText(h, buf, sizeof buf);
    return buf;
  }
  // The items of a pop-up, "text" or "text*" when checked.
  static std::vector<std::string> Items(HMENU popup) {
    std::vector<std::string> out;
    for (int i = 0; i < ::GetMenuItemCount(popup); ++i) {
      char buf[64] = "";
      ::GetMenuString(popup, UINT(i), buf, sizeof buf, MF_BYPOSITION);
      bool checked = ::GetMenuState(popup, UINT(i), MF_BYPOSITION) & MF_CHECKED;
      out.push_back(std::string(buf) + (checked ? "*" : ""));
    }
    return out;
  }
  RECT Place(CWnd* child) {
    RECT r;
    child->GetWindowRect(&r);
    frame()->ScreenToClient(&r);
    return r;
  }

  win16test::Session session_;
  char cmd_[1] = "";
  CMdiApp app_;
  Prompts prompts_;
};

TEST_F(AfxMdi, TwoDocumentsTiledRoutedAndClosedTheMenuFollowingTheActiveChild) {
  ASSERT_TRUE(app_.InitInstance());
  HMENU own = frame()->GetMenu();
  ASSERT_EQ(own, frame()->m_hMenuDefault);
  EXPECT_EQ(Text(frame()->m_hWnd), "MDI Notes");
  ASSERT_NE(frame()->m_hWndMDIClient, 0);

  Choose(ID_FILE_NEW);
  Choose(ID_FILE_NEW);
  std::vector<CDocument*> docs = Docs(app_.m_pSheets);
  ASSERT_EQ(docs.size(), 2u) << "one template: File New asked nothing and made a document each time";
  EXPECT_EQ(std::string(docs[0]->GetTitle()), "Sheet1");
  EXPECT_EQ(std::string(docs[1]->GetTitle()), "Sheet2");
  EXPECT_EQ(t_log, (std::vector<std::string>{"view initial update", "view initial update"}));
  CMDIChildWnd* second = active();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetActiveDocument(), docs[1]);
  EXPECT_EQ(Text(second->m_hWnd), "Sheet2") << "the caption is the document's title";
  EXPECT_EQ(Text(frame()->m_hWnd), "MDI Notes - Sheet2");

  // The sheet's own menu, its Window pop-up listing both children.
  HMENU shared = frame()->GetMenu();
  EXPECT_EQ(shared, app_.m_pSheets->m_hMenuShared);
  HMENU window = frame()->GetWindowMenuPopup(shared);
  ASSERT_NE(window, 0);
  EXPECT_EQ(Items(window), (std::vector<std::string>{"&New Window", "&Cascade", "Tile &Horizontally",
                                                     "Tile &Vertically", "&Arrange Icons", "", "&1 Sheet1",
                                                     "&2 Sheet2*"}));
  EXPECT_TRUE(Items(frame()->GetWindowMenuPopup(own)).size() == 3u) << "the frame's own menu lists nothing";

  // Tiled one above the other, the active one first.
  Choose(ID_WINDOW_TILE_HORZ);
  RECT area;
  ::GetClientRect(frame()->m_hWndMDIClient, &area);
  RECT top = Place(second);
  EXPECT_EQ(top.top, 0);
  EXPECT_EQ(top.bottom, area.bottom / 2);
  EXPECT_EQ(top.right - top.left, area.right);

  // The command route: view, document, child frame, MDI frame, application.
  t_log.clear();
  for (UINT id : {IDM_MDI_ROUTE_VIEW, IDM_MDI_ROUTE_DOC, IDM_MDI_ROUTE_CHILD, IDM_MDI_ROUTE_FRAME, IDM_MDI_ROUTE_APP})
    Choose(id);
  EXPECT_EQ(t_log, (std::vector<std::string>{"view", "doc", "child", "frame", "app"}));
  // The template's keys, through the program's loop, take the same route;
  // Ctrl+F6 goes to the next child and back.
  t_log.clear();
  second->GetActiveView()->SetFocus();
  win16test::QueueKey('R', false, true);
  Pump();
  EXPECT_EQ(t_log, (std::vector<std::string>{"doc"}));
  win16test::QueueKey(VK_F6, false, true);
  Pump();
  EXPECT_NE(active(), second);
  win16test::QueueKey(VK_F6, false, true);
  Pump();
  EXPECT_EQ(active(), second);
  // Its update pass enables what a handler anywhere on the route takes.
  HMENU route = ::GetSubMenu(shared, 1);
  frame()->SendMessage(WM_INITMENUPOPUP, route, MAKELONG(1, 0));
  EXPECT_EQ(::GetMenuState(route, IDM_MDI_ROUTE_CHILD, MF_BYCOMMAND) & MF_GRAYED, 0u);
  frame()->SendMessage(WM_INITMENUPOPUP, window, MAKELONG(2, 0));
  EXPECT_EQ(::GetMenuState(window, AFX_IDM_FIRST_MDICHILD, MF_BYCOMMAND) & MF_GRAYED, 0u)
      << "the list of children is never greyed for want of a handler";

  // The first child chosen from the Window menu.
  EXPECT_TRUE(win16test::ChooseMenuItem(frame()->m_hWnd, {"Window", "1 Sheet1"}));
  Pump();
  CMDIChildWnd* first = active();
  ASSERT_NE(first, second);
  EXPECT_EQ(first->GetActiveDocument(), docs[0]);
  EXPECT_EQ(Text(frame()->m_hWnd), "MDI Notes - Sheet1");

  // WM_CLOSE of a changed document asks; Cancel keeps it, No closes it and
  // the document goes with its only view.
  docs[0]->SetModifiedFlag();
  prompts_.answers = {IDCANCEL};
  first->SendMessage(WM_CLOSE);
  ASSERT_EQ(prompts_.seen.size(), 1u);
  EXPECT_EQ(prompts_.seen[0], "Save Changes to Sheet1?");
  EXPECT_EQ(Docs(app_.m_pSheets).size(), 2u);
  EXPECT_EQ(active(), first);
  t_log.clear();
  prompts_.answers = {IDNO};
  first->SendMessage(WM_CLOSE);
  Pump();
  EXPECT_EQ(t_log, (std::vector<std::string>{"view destroyed", "doc deleted Sheet1"}));
  EXPECT_EQ(Docs(app_.m_pSheets), (std::vector<CDocument*>{docs[1]}));
  EXPECT_EQ(active(), second);
  EXPECT_EQ(Items(window).back(), "&1 Sheet2*");

  // A template without a menu of its own: the frame's menu while its
  // document is active, the sheet's again when a sheet is.
  CDocument* plain = app_.m_pPlain->OpenDocumentFile(nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(std::string(plain->GetTitle()), "Plain1");
  EXPECT_EQ(frame()->GetMenu(), own);
  EXPECT_EQ(Items(frame()->GetWindowMenuPopup(own)).back(), "&2 Plain1*");
  second->MDIActivate();
  EXPECT_EQ(frame()->GetMenu(), shared);
  plain->OnCloseDocument();
  EXPECT_TRUE(Docs(app_.m_pPlain).empty());

  // Maximized, then closed through its system menu in the frame's bar.
  second->MDIMaximize();
  Pump();
  BOOL maximized = FALSE;
  EXPECT_EQ(frame()->MDIGetActive(&maximized), second);
  EXPECT_TRUE(maximized);
  EXPECT_EQ(Text(frame()->m_hWnd), "MDI Notes - [Sheet2]");
  t_log.clear();
  EXPECT_TRUE(win16test::ChooseMenuItem(frame()->m_hWnd, {"", "Close"}));
  Pump();
  EXPECT_EQ(t_log, (std::vector<std::string>{"view destroyed", "doc deleted Sheet2"}));
  EXPECT_TRUE(Docs(app_.m_pSheets).empty());
  EXPECT_EQ(active(), nullptr);
  EXPECT_EQ(frame()->GetMenu(), own) << "no child: the frame's own menu again";
  EXPECT_EQ(::GetMenuItemCount(own), 2);
  EXPECT_EQ(Text(frame()->m_hWnd), "MDI Notes");

  // At exit every document still open is asked about and closed.
  Choose(ID_FILE_NEW);
  Docs(app_.m_pSheets)[0]->SetModifiedFlag();
  prompts_.seen.clear();
  prompts_.answers = {IDNO};
  t_log.clear();
  Choose(ID_APP_EXIT);
  EXPECT_EQ(prompts_.seen.size(), 1u);
  EXPECT_EQ(app_.m_pMainWnd, nullptr);
  EXPECT_EQ(t_log, (std::vector<std::string>{"view destroyed", "doc deleted Sheet3"}));
  EXPECT_FALSE(::IsMenu(own));
}

TEST_F(AfxMdi, TheFrameDestroyedWithAChildMaximizedLeavesTheChildsSystemMenuToIt) {
  ASSERT_TRUE(app_.InitInstance());
  // A document of the template without a menu: the frame's own shows.
  ASSERT_NE(app_.m_pPlain->OpenDocumentFile(nullptr), nullptr);
  CMDIChildWnd* child = active();
  child->MDIMaximize();
  Pump();
  HMENU bar = frame()->GetMenu();
  ASSERT_EQ(bar, frame()->m_hMenuDefault);
  HMENU sys = ::GetSystemMenu(child->m_hWnd, FALSE);
  ASSERT_EQ(::GetSubMenu(bar, 0), sys);
  // The system menu is still whole while the child's own end runs.
  bool whole_at_child_end = false;
  struct Watch : CWnd {
    bool* seen = nullptr;
    HMENU sys = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_DESTROY && seen) *seen = ::IsMenu(sys) && ::GetMenuItemCount(sys) > 0;
      return CWnd::WindowProc(message, wParam, lParam);
    }
  } watch;
  watch.seen = &whole_at_child_end;
  watch.sys = sys;
  ASSERT_TRUE(watch.Create(nullptr, "", WS_CHILD, CRect(0, 0, 1, 1), child->GetActiveView(), 7));
  ::DestroyWindow(frame()->m_hWnd);
  EXPECT_TRUE(whole_at_child_end);
  EXPECT_FALSE(::IsMenu(bar));
}

TEST_F(AfxMdi, ASecondWindowOnADocumentClosesWithoutAskingTheLastOneAsks) {
  ASSERT_TRUE(app_.InitInstance());
  Choose(ID_FILE_NEW);
  CMDIChildWnd* first = active();
  CDocument* doc = first->GetActiveDocument();
  Choose(ID_WINDOW_NEW);
  CMDIChildWnd* second = active();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->GetActiveDocument(), doc);
  EXPECT_EQ(doc->GetViews().size(), 2u);
  EXPECT_EQ(Text(first->m_hWnd), "Sheet1:1");
  EXPECT_EQ(Text(second->m_hWnd), "Sheet1:2");

  doc->SetModifiedFlag();
  second->SendMessage(WM_CLOSE);
  Pump();
  EXPECT_TRUE(prompts_.seen.empty()) << "another window still shows the document";
  EXPECT_EQ(Docs(app_.m_pSheets), (std::vector<CDocument*>{doc}));
  EXPECT_EQ(active(), first);
  EXPECT_EQ(Text(first->m_hWnd), "Sheet1");
  prompts_.answers = {IDNO};
  first->SendMessage(WM_CLOSE);
  EXPECT_EQ(prompts_.seen, (std::vector<std::string>{"Save Changes to Sheet1?"}));
  EXPECT_TRUE(Docs(app_.m_pSheets).empty());
}

TEST_F(AfxMdi, ASessionWindowMadeAndClosedInsideAnotherWindowsSentMessage) {
  ASSERT_TRUE(app_.InitInstance());
  // The hidden children the frame keeps beside its MDI client.
  CLookout& lookout = frame()->m_lookout;
  ASSERT_TRUE(lookout.Create(nullptr, "", WS_CHILD, CRect(5, 5, 15, 15), frame(), 0));
  CListBox names;
  ASSERT_TRUE(names.Create(WS_CHILD | LBS_SORT, CRect(0, 0, 30, 30), frame(), 3));
  frame()->MoveWindow(10, 10, 620, 460);
  Pump();
  RECT r;
  lookout.GetWindowRect(&r);
  frame()->ScreenToClient(&r);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.right, 15) << "the layout leaves the frame's other children alone";
  EXPECT_FALSE(lookout.IsWindowVisible());
  RECT whole, client, bar;
  frame()->GetClientRect(&whole);
  ::GetWindowRect(frame()->m_hWndMDIClient, &client);
  frame()->ScreenToClient(&client);
  frame()->m_status.GetWindowRect(&bar);
  frame()->ScreenToClient(&bar);
  EXPECT_EQ(client.top, 0);
  EXPECT_EQ(client.right, whole.right);
  EXPECT_EQ(client.bottom, bar.top) << "the MDI client ends where the status bar begins";
  EXPECT_EQ(bar.bottom, whole.bottom);

  // The engine's notices come from inside a message of another window: a
  // socket notice it is handling.
  WNDCLASS wc{};
  wc.lpfnWndProc = &EngineProc;
  wc.hInstance = session_.instance();
  wc.lpszClassName = "MdiEngine";
  ::RegisterClass(&wc);
  HWND engine = ::CreateWindow("MdiEngine", "", WS_POPUP, 0, 0, 0, 0, 0, 0, session_.instance(), nullptr);
  ASSERT_TRUE(engine);
  auto notice = [&](HWND to, WPARAM code) { return ::SendMessage(engine, kSocketNotice, to, LPARAM(code)); };
  EXPECT_EQ(notice(lookout.m_hWnd, kLogin), 11) << "document, child, view and initial update before the verdict";
  EXPECT_EQ(notice(lookout.m_hWnd, kLogin), 11);
  std::vector<CDocument*> docs = Docs(app_.m_pSheets);
  ASSERT_EQ(docs.size(), 2u);
  CMDIChildWnd* newest = active();
  ASSERT_NE(newest, nullptr);
  EXPECT_TRUE(newest->IsIconic());
  ::SendMessage(frame()->m_hWndMDIClient, WM_MDINEXT, 0, 0);
  CMDIChildWnd* other = active();
  EXPECT_NE(other, newest) << "WM_MDINEXT goes to a session window, never to a look-out";
  HMENU window = frame()->GetWindowMenuPopup(frame()->GetMenu());
  EXPECT_EQ(Items(window).size(), 5u + 3u) << "the list names the two session windows only";

  // The end of a connection: the view closes its own window from inside
  // the notice, and the verdict still comes back.
  CView* view = newest->GetActiveView();
  HWND hView = view->m_hWnd, hChild = newest->m_hWnd;
  ::PostMessage(hView, kNotice, kQuit, 0);  // still queued when the window goes
  t_log.clear();
  EXPECT_EQ(notice(hView, kQuit), 1);
  EXPECT_FALSE(::IsWindow(hChild));
  EXPECT_EQ(t_log.size(), 2u);
  EXPECT_EQ(t_log[0], "view destroyed");
  EXPECT_EQ(Docs(app_.m_pSheets).size(), 1u) << "the document went with its last view";
  EXPECT_EQ(active(), other);
  Pump();  // the queued notice to the dead window is dropped

  // The other session ends through WM_CLOSE from its view.
  view = other->GetActiveView();
  hChild = other->m_hWnd;
  EXPECT_EQ(notice(view->m_hWnd, kQuitByClose), 1);
  EXPECT_FALSE(::IsWindow(hChild));
  EXPECT_TRUE(Docs(app_.m_pSheets).empty());
  EXPECT_EQ(active(), nullptr);
  EXPECT_EQ(frame()->GetMenu(), frame()->m_hMenuDefault);

  // Logins go on working after both are gone.
  EXPECT_EQ(notice(lookout.m_hWnd, kLogin), 11);
  EXPECT_EQ(Docs(app_.m_pSheets).size(), 1u);
  ::DestroyWindow(engine);
}

}  // namespace
