// Message maps and command routing without windows: commands reach the
// first target of the chain view, document, frame, application that has a
// handler; update handlers set a command UI's state; ON_MESSAGE results go
// back to the caller; a map may name a base further up than the direct one.
#include <string>
#include <vector>

#include "afx/afxwin.h"
#include "gtest/gtest.h"

namespace {

// Builds a small chain of command targets and checks who answers a command, an update request or a
// window message. Handlers append a line to g_calls, which the whole file shares, so a test clears
// it before the calls it wants to judge. Commands enter at the frame, whose OnCmdMsg tries the
// view, which in turn tries the document, then the frame's own map and the application, stopping
// at the first TRUE. Later classes check which base map a lookup continues in, and how wParam and
// lParam are unpacked into handler arguments and the result handed back.
std::vector<std::string> g_calls;

// Each of the four ONLY ids has a command entry in one map of the chain, ID_EVERYWHERE has one in
// all four, and ID_NOBODY has none. ID_PASSED_ON has update entries only, in the document and the
// application.
enum : UINT {
  ID_VIEW_ONLY = 100,
  ID_DOC_ONLY = 101,
  ID_FRAME_ONLY = 102,
  ID_APP_ONLY = 103,
  ID_EVERYWHERE = 104,
  ID_NOBODY = 105,
  ID_PASSED_ON = 106,
  ID_NOTIFYING = 120,
  kNotifyCode = 9,
};

class CTestDoc : public CCmdTarget {
 public:
  void OnDocOnly() { g_calls.push_back("doc only"); }
  void OnEverywhere() { g_calls.push_back("doc everywhere"); }
  void OnUpdateDocOnly(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
  // ContinueRouting makes this entry count as not handled, so the search goes on past the document
  // to the application's update handler.
  void OnUpdatePassedOn(CCmdUI* pCmdUI) { pCmdUI->ContinueRouting(); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestDoc, CCmdTarget)
  ON_COMMAND(ID_DOC_ONLY, OnDocOnly)
  ON_COMMAND(ID_EVERYWHERE, OnEverywhere)
  ON_UPDATE_COMMAND_UI(ID_DOC_ONLY, OnUpdateDocOnly)
  ON_UPDATE_COMMAND_UI(ID_PASSED_ON, OnUpdatePassedOn)
END_MESSAGE_MAP()

// A view asks its own map, then its document's.
class CTestView : public CCmdTarget {
 public:
  CTestDoc* m_pDocument = nullptr;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pInfo)) return TRUE;
    // Without a document this is FALSE, which lets the frame go on to its own map instead of
    // ending the route here.
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pInfo);
  }
  void OnViewOnly() { g_calls.push_back("view only"); }
  void OnEverywhere() { g_calls.push_back("view everywhere"); }
  void OnNotifying() { g_calls.push_back("view notified"); }
  void OnUpdateViewOnly(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
    pCmdUI->SetText("Run C:\\SCRIPT.SCR");
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestView, CCmdTarget)
  ON_COMMAND(ID_VIEW_ONLY, OnViewOnly)
  ON_COMMAND(ID_EVERYWHERE, OnEverywhere)
  ON_CONTROL(kNotifyCode, ID_NOTIFYING, OnNotifying)
  ON_UPDATE_COMMAND_UI(ID_VIEW_ONLY, OnUpdateViewOnly)
END_MESSAGE_MAP()

class CTestApp : public CCmdTarget {
 public:
  void OnAppOnly() { g_calls.push_back("app only"); }
  void OnEverywhere() { g_calls.push_back("app everywhere"); }
  void OnUpdatePassedOn(CCmdUI* pCmdUI) { pCmdUI->SetRadio(TRUE); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CCmdTarget)
  ON_COMMAND(ID_APP_ONLY, OnAppOnly)
  ON_COMMAND(ID_EVERYWHERE, OnEverywhere)
  ON_UPDATE_COMMAND_UI(ID_PASSED_ON, OnUpdatePassedOn)
END_MESSAGE_MAP()

// A frame routes as the framework's frames do: active view (and through it
// the document), its own map, then the application.
class CTestFrame : public CCmdTarget {
 public:
  CTestView* m_pActiveView = nullptr;
  CTestApp* m_pApp = nullptr;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override {
    // nCode, pExtra and pInfo go on unchanged, so update passes and handler queries take the same
    // route as real commands.
    if (m_pActiveView && m_pActiveView->OnCmdMsg(nID, nCode, pExtra, pInfo)) return TRUE;
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pInfo)) return TRUE;
    return m_pApp && m_pApp->OnCmdMsg(nID, nCode, pExtra, pInfo);
  }
  void OnFrameOnly() { g_calls.push_back("frame only"); }
  void OnEverywhere() { g_calls.push_back("frame everywhere"); }
  // The factor keeps the two arguments apart in the result: 7 and 42 give 7042, while swapped they
  // would give 42007.
  LRESULT OnDeferred(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) * 1000 + lParam; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestFrame, CCmdTarget)
  ON_COMMAND(ID_FRAME_ONLY, OnFrameOnly)
  ON_COMMAND(ID_EVERYWHERE, OnEverywhere)
  ON_MESSAGE(WM_USER + 103, OnDeferred)
END_MESSAGE_MAP()

// A command UI that records what the handlers asked for, as the menu, tool
// bar and status bar forms apply it.
class CRecordingCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn) override {
    CCmdUI::Enable(bOn);
    m_enabled = bOn;
  }
  // SetRadio has no override here; the test expects the application's SetRadio(TRUE) to arrive as
  // SetCheck(1).
  void SetCheck(int nCheck) override { m_check = nCheck; }
  void SetText(LPCSTR lpszText) override { m_text = lpszText; }
  // -1 means that no call came, which keeps "left alone" apart from a call with FALSE or 0.
  int m_enabled = -1;
  int m_check = -1;
  std::string m_text;
};

class AfxCommands : public ::testing::Test {
 protected:
  // Links the chain by plain pointers to the fixture's own members, so a test can cut a link by
  // setting one to null.
  AfxCommands() {
    g_calls.clear();
    view_.m_pDocument = &doc_;
    frame_.m_pActiveView = &view_;
    frame_.m_pApp = &app_;
  }
  // Sends one command in at the frame and names the handler that ran. A target that claims the
  // command without running a handler gives "called 0 times", and two handlers running give
  // "called 2 times", so neither can pass for a correct route.
  std::string Route(UINT nID, int nCode = CN_COMMAND) {
    g_calls.clear();
    BOOL handled = frame_.OnCmdMsg(nID, nCode, nullptr, nullptr);
    if (!handled) return "unhandled";
    return g_calls.size() == 1 ? g_calls[0] : "called " + std::to_string(g_calls.size()) + " times";
  }
  CTestDoc doc_;
  CTestView view_;
  CTestFrame frame_;
  CTestApp app_;
};

TEST_F(AfxCommands, RouteViewDocumentFrameApplication) {
  struct Case {
    UINT id;
    const char* handler;
  };
  const Case cases[] = {
      {ID_VIEW_ONLY, "view only"},   {ID_DOC_ONLY, "doc only"},         {ID_FRAME_ONLY, "frame only"},
      {ID_APP_ONLY, "app only"},     {ID_EVERYWHERE, "view everywhere"}, {ID_NOBODY, "unhandled"},
  };
  for (const Case& c : cases) EXPECT_EQ(Route(c.id), c.handler) << c.id;

  frame_.m_pActiveView = nullptr;
  EXPECT_EQ(Route(ID_EVERYWHERE), "frame everywhere") << "no active view: the frame comes first";
  EXPECT_EQ(Route(ID_DOC_ONLY), "unhandled") << "the document is reached only through the view";
  // The view is back but has no document now, so this also covers the view answering from its own
  // map alone.
  view_.m_pDocument = nullptr;
  frame_.m_pActiveView = &view_;
  EXPECT_EQ(Route(ID_EVERYWHERE), "view everywhere");
}

TEST_F(AfxCommands, NotificationsMatchTheirCodeAndId) {
  EXPECT_EQ(Route(ID_NOTIFYING, kNotifyCode), "view notified");
  // The code is 10 here while the id still matches, so the entry must compare both.
  EXPECT_EQ(Route(ID_NOTIFYING, kNotifyCode + 1), "unhandled");
  EXPECT_EQ(Route(ID_NOTIFYING), "unhandled") << "a notification entry is not a command";
}

TEST_F(AfxCommands, HandlerInfoNamesTheTargetWithoutCalling) {
  // A non-null info turns the call into a question: the route is searched as usual, but the target
  // found is written to pTarget and its handler is not run.
  AFX_CMDHANDLERINFO info{nullptr, nullptr};
  g_calls.clear();
  EXPECT_TRUE(frame_.OnCmdMsg(ID_DOC_ONLY, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(info.pTarget, &doc_);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(AfxCommands, UpdateHandlersSetTheCommandUi) {
  CRecordingCmdUI view_item;
  view_item.m_nID = ID_VIEW_ONLY;
  // DoUpdate returns whether an update handler took the request. The second argument says whether
  // an item that no target handles is to be disabled.
  EXPECT_TRUE(view_item.DoUpdate(&frame_, TRUE));
  EXPECT_EQ(view_item.m_enabled, FALSE);
  EXPECT_EQ(view_item.m_text, "Run C:\\SCRIPT.SCR");

  CRecordingCmdUI doc_item;
  doc_item.m_nID = ID_DOC_ONLY;
  EXPECT_TRUE(doc_item.DoUpdate(&frame_, TRUE));
  EXPECT_EQ(doc_item.m_check, 1);
  EXPECT_EQ(doc_item.m_enabled, -1) << "an update handler that leaves Enable alone keeps the item as it is";

  CRecordingCmdUI passed;
  passed.m_nID = ID_PASSED_ON;
  EXPECT_TRUE(passed.DoUpdate(&frame_, TRUE));
  EXPECT_EQ(passed.m_check, 1) << "the document passed it on to the application's SetRadio";

  // Without an update handler: enabled exactly when some target handles the command.
  CRecordingCmdUI frame_item;
  frame_item.m_nID = ID_FRAME_ONLY;
  // FALSE only says that no update handler was found; the item is still enabled, because the frame
  // has a command entry for this id.
  EXPECT_FALSE(frame_item.DoUpdate(&frame_, TRUE));
  EXPECT_EQ(frame_item.m_enabled, TRUE);
  CRecordingCmdUI orphan;
  orphan.m_nID = ID_NOBODY;
  EXPECT_FALSE(orphan.DoUpdate(&frame_, TRUE));
  EXPECT_EQ(orphan.m_enabled, FALSE);
  CRecordingCmdUI left_alone;
  left_alone.m_nID = ID_NOBODY;
  // Same id as orphan, but with FALSE the item is not disabled, so m_enabled keeps its -1.
  EXPECT_FALSE(left_alone.DoUpdate(&frame_, FALSE));
  EXPECT_EQ(left_alone.m_enabled, -1);
  // The fixture's constructor emptied g_calls, so a line here could only come from one of the
  // DoUpdate calls above.
  EXPECT_TRUE(g_calls.empty()) << "no command ran during the update pass";
}

TEST_F(AfxCommands, OnMessageResultGoesBackToTheCaller) {
  LRESULT result = 0;
  EXPECT_TRUE(AfxDispatchWindowMessage(&frame_, WM_USER + 103, 7, 42, &result, nullptr));
  EXPECT_EQ(result, 7042);
  // One message number higher has no entry, and the view has none for the right number either, so
  // both calls report FALSE.
  EXPECT_FALSE(AfxDispatchWindowMessage(&frame_, WM_USER + 104, 7, 42, &result, nullptr));
  EXPECT_FALSE(AfxDispatchWindowMessage(&view_, WM_USER + 103, 7, 42, &result, nullptr));
}

// A class whose map is based on its grandparent's skips its parent's entries.
class CListBase : public CCmdTarget {
 public:
  void OnBase() { g_calls.push_back("base"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CListBase, CCmdTarget)
  ON_COMMAND(1, OnBase)
END_MESSAGE_MAP()

class CFileList : public CListBase {
 public:
  void OnFileList() { g_calls.push_back("file list"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFileList, CListBase)
  ON_COMMAND(1, OnFileList)
  ON_COMMAND(2, OnFileList)
END_MESSAGE_MAP()

class CDirList : public CFileList {
 public:
  void OnDirList() { g_calls.push_back("dir list"); }
  DECLARE_MESSAGE_MAP()
};
// Names CListBase although the direct base is CFileList. Id 1 therefore goes from this map
// straight to OnBase, and id 2, which only CFileList's map holds, is unhandled.
BEGIN_MESSAGE_MAP(CDirList, CListBase)
  ON_COMMAND(3, OnDirList)
END_MESSAGE_MAP()

TEST(AfxMessageMaps, BaseMapIsTheOneTheMapNames) {
  CDirList dir;
  CFileList file;
  struct Case {
    CCmdTarget* target;
    UINT id;
    const char* handler;
  };
  const Case cases[] = {
      {&dir, 3, "dir list"}, {&dir, 1, "base"},  {&dir, 2, "unhandled"},
      {&file, 1, "file list"}, {&file, 2, "file list"}, {&file, 3, "unhandled"},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    BOOL handled = c.target->OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr);
    // at(0) throws if a target reports the command handled but no handler logged, instead of
    // reading past the end.
    EXPECT_EQ(handled ? g_calls.at(0) : std::string("unhandled"), c.handler) << c.id;
  }
}

// Window messages reach their handlers unpacked as Windows 3.1 packs them.
class CPane : public CCmdTarget {
 public:
  // The -1 has to come back as the message's result, where the caller reads it as a refusal to
  // create the window.
  int OnCreate(LPCREATESTRUCT lpcs) {
    Log("create " + std::string(lpcs->lpszName));
    return -1;
  }
  void OnSize(UINT nType, int cx, int cy) { Log("size " + Str(nType) + " " + Str(cx) + "x" + Str(cy)); }
  void OnMove(int x, int y) { Log("move " + Str(x) + "," + Str(y)); }
  void OnTimer(UINT nIDEvent) { Log("timer " + Str(nIDEvent)); }
  void OnClose() { Log("close"); }
  BOOL OnQueryEndSession() {
    Log("query end session");
    return FALSE;
  }
  void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    Log("activate " + Str(nState) + " " + Who(pWndOther) + " " + Str(bMinimized));
  }
  void OnSetFocus(CWnd* pOldWnd) { Log("focus from " + Who(pOldWnd)); }
  void OnLButtonDown(UINT nFlags, CPoint point) { Log("button " + Str(nFlags) + " " + Str(point.x) + "," + Str(point.y)); }
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    Log("cursor " + Who(pWnd) + " " + Str(nHitTest) + " " + Str(message));
    return TRUE;
  }
  void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT*) { Log("draw " + Str(nIDCtl)); }
  void OnDropFiles(HANDLE hDrop) { Log("drop " + Str(hDrop)); }

  static std::string Str(long v) { return std::to_string(v); }
  // Undoes the shift in FakeFromHandle: handle 77 becomes the pointer value 1232 and reads as 77
  // again. These pointers are only markers and must not be dereferenced. Handle 0 becomes null and
  // prints "none".
  static std::string Who(CWnd* p) { return p ? Str(static_cast<long>(reinterpret_cast<uintptr_t>(p) >> 4)) : "none"; }
  void Log(const std::string& s) { g_calls.push_back(s); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPane, CCmdTarget)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_WM_QUERYENDSESSION()
  ON_WM_ACTIVATE()
  ON_WM_SETFOCUS()
  AFX_WM_ENTRY(0x0201, vwp, void, (UINT, CPoint), OnLButtonDown)
  AFX_WM_ENTRY(0x0020, bWww, BOOL, (CWnd*, UINT, UINT), OnSetCursor)
  AFX_WM_ENTRY(0x002B, viDRAW, void, (int, DRAWITEMSTRUCT*), OnDrawItem)
  AFX_WM_ENTRY(0x0233, vh, void, (HANDLE), OnDropFiles)
END_MESSAGE_MAP()

// The window classes' FromHandle; here a marker that carries the handle.
CWnd* FakeFromHandle(HWND hWnd) { return reinterpret_cast<CWnd*>(static_cast<uintptr_t>(hWnd) << 4); }

TEST(AfxWindowMessages, HandlersGetTheirArgumentsAndGiveTheResult) {
  CREATESTRUCT cs{};
  cs.lpszName = "pane";
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const char* call;
    LRESULT result;
  };
  // The halves of lParam are signed where coordinates are meant: MAKELPARAM(-8, 30) has the low
  // word 0xFFF8, which must arrive as -8 and not 65528. For WM_ACTIVATE the low word is the other
  // window and the high word the minimized flag. OnDrawItem returns nothing, yet the expected
  // result is TRUE. Numbers are logged in decimal, so 0x0ABC reads 2748.
  const Case cases[] = {
      {WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs), "create pane", -1},
      {WM_SIZE, 2, MAKELPARAM(600, 400), "size 2 600x400", 0},
      {WM_MOVE, 0, MAKELPARAM(-8, 30), "move -8,30", 0},
      {WM_TIMER, 500, 0, "timer 500", 0},
      {WM_CLOSE, 0, 0, "close", 0},
      {WM_QUERYENDSESSION, 0, 0, "query end session", FALSE},
      {WM_ACTIVATE, 2, MAKELPARAM(77, 1), "activate 2 77 1", 0},
      {WM_ACTIVATE, 0, MAKELPARAM(0, 0), "activate 0 none 0", 0},
      {WM_SETFOCUS, 12, 0, "focus from 12", 0},
      {0x0201, 0x0009, MAKELPARAM(-3, 250), "button 9 -3,250", 0},
      {0x0020, 40, MAKELPARAM(1, 0x0201), "cursor 40 1 513", TRUE},
      {0x002B, 145, 0, "draw 145", TRUE},
      {0x0233, 0x0ABC, 0, "drop 2748", 0},
  };
  CPane pane;
  for (const Case& c : cases) {
    g_calls.clear();
    // A value that no case expects, so a dispatch that forgets to store a result fails even where
    // 0 is the right answer.
    LRESULT result = 12345;
    EXPECT_TRUE(AfxDispatchWindowMessage(&pane, c.message, c.wParam, c.lParam, &result, FakeFromHandle)) << c.call;
    ASSERT_EQ(g_calls.size(), 1u) << c.call;
    EXPECT_EQ(g_calls[0], c.call);
    EXPECT_EQ(result, c.result) << c.call;
  }
  EXPECT_FALSE(AfxDispatchWindowMessage(&pane, WM_DESTROY, 0, 0, nullptr, FakeFromHandle)) << "not in the map";
}

TEST(AfxWindowMessages, CommandsAndNotificationsArriveAsWindows31PacksThem) {
  CTestView view;
  g_calls.clear();
  // The low word of lParam is the control's handle and the high word the notification code. With
  // handle 0 the message is a command, and the 1 marks an accelerator, not a notification.
  EXPECT_TRUE(AfxDispatchCommand(&view, ID_VIEW_ONLY, MAKELPARAM(0, 1)));  // an accelerator
  EXPECT_TRUE(AfxDispatchCommand(&view, ID_NOTIFYING, MAKELPARAM(0x0042, kNotifyCode)));
  EXPECT_FALSE(AfxDispatchCommand(&view, ID_VIEW_ONLY, MAKELPARAM(0x0042, kNotifyCode)))
      << "a control's notification is not the command of the same id";
  EXPECT_EQ(g_calls, (std::vector<std::string>{"view only", "view notified"}));
}

}  // namespace
