// A single-document program of the test's own, written in the framework:
// its document saved, changed, reopened and closed with the save prompt
// answered through the modal hook (the file's bytes checked against the
// archive layout); commands routed view, document, frame, application;
// the menus' update-UI pass; the creation hook, a frame whose OnCreate
// refuses, and temporary window objects freed by the idle step; owner-draw
// lists measuring and drawing through their own objects.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "afx_test_support.h"
#include "afx/afxwin.h"
#include "gtest/gtest.h"
#include "tests_ids.h"
#include "win16test/testing.h"

namespace {

// Runs a small document program inside a test session and checks what a user would see: captions,
// prompts, menu states and the bytes of saved files. Fixture AfxDocument owns the application and
// answers its message boxes; Choose posts a menu command to the frame and pumps the loop until it
// has been dealt with. InitInstance must come first, as the frame and document are reached through
// the main window it creates. Handlers note their runs in t_log, which the fixture clears. The
// last tests leave the document aside and follow window objects from creation to release.
thread_local std::vector<std::string> t_log;

// Compares every name in the directory without regard to case and reads in binary, so no byte is
// translated. "<missing>" lets a test check that a file does not exist.
std::string ReadHostFile(const std::string& dir, const std::string& name) {
  // DOS names match without regard to case.
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string n = e.path().filename().string();
    if (strcasecmp(n.c_str(), name.c_str()) == 0) {
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      return s.str();
    }
  }
  return "<missing>";
}

void WriteHostFile(const std::string& path, const std::string& bytes) {
  // The unnamed stream closes at the end of this statement, so the bytes are written out before
  // the program opens the file.
  std::ofstream(path, std::ios::binary) << bytes;
}

class CNoteDoc : public CDocument {
  DECLARE_DYNCREATE(CNoteDoc)
 public:
  CString m_text;
  WORD m_count = 0;
  bool m_failWrite = false;  // the next store fails part way, as a full disk would
  // A single-document program keeps one document object for New and Open, so old contents must be
  // dropped here. m_failWrite is not contents and stays set until the test clears it.
  void DeleteContents() override {
    m_text.Empty();
    m_count = 0;
  }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_count;
      if (m_failWrite) {
        // Pushes the count out of the archive's buffer first, so the failure comes with part of
        // the data already written.
        ar.Flush();
        AfxThrowFileException(CFileException::diskFull);
      }
      ar << m_text;
    } else {
      // Must read in the order in which the storing branch writes: count, then text.
      ar >> m_count >> m_text;
    }
  }
  void OnAll() { t_log.push_back("doc all"); }
  void OnDoc() { t_log.push_back("doc"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CNoteDoc, CDocument)
BEGIN_MESSAGE_MAP(CNoteDoc, CDocument)
ON_COMMAND(IDM_ROUTE_ALL, OnAll)
ON_COMMAND(IDM_ROUTE_DOC, OnDoc)
END_MESSAGE_MAP()

class CNoteView : public CView {
  DECLARE_DYNCREATE(CNoteView)
 public:
  void OnInitialUpdate() override {
    t_log.push_back("view initial update");
    // The base class calls OnUpdate with a null sender, which is why "view update" follows in the
    // log.
    CView::OnInitialUpdate();
  }
  void OnUpdate(CView* pSender, LPARAM, CObject*) override {
    t_log.push_back(pSender ? "view update from a view" : "view update");
  }
  void OnAll() { t_log.push_back("view all"); }
  void OnUpdateChecked(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
    pCmdUI->SetCheck(1);
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CNoteView, CView)
BEGIN_MESSAGE_MAP(CNoteView, CView)
ON_COMMAND(IDM_ROUTE_ALL, OnAll)
ON_UPDATE_COMMAND_UI(IDM_CHECKED, OnUpdateChecked)
END_MESSAGE_MAP()

class CNoteFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CNoteFrame)
 public:
  void OnAll() { t_log.push_back("frame all"); }
  void OnDoc() { t_log.push_back("frame doc"); }
  void OnFrame() { t_log.push_back("frame"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CNoteFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CNoteFrame, CFrameWnd)
ON_COMMAND(IDM_ROUTE_ALL, OnAll)
ON_COMMAND(IDM_ROUTE_DOC, OnDoc)
ON_COMMAND(IDM_ROUTE_FRAME, OnFrame)
END_MESSAGE_MAP()

class CNoteApp : public CWinApp {
 public:
  CNoteApp() : CWinApp("Notes") {}
  BOOL InitInstance() override {
    // The template has to be registered before OnFileNew, which uses it to make the document,
    // frame and view. A main window is taken as the sign that this worked.
    AddDocTemplate(new CSingleDocTemplate(IDR_NOTES, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CNoteFrame),
                                          RUNTIME_CLASS(CNoteView)));
    OnFileNew();
    return m_pMainWnd != nullptr;
  }
  // Takes the place of the file name dialog. An empty m_strAnswer acts as Cancel, and the count
  // goes up in either case, so a test can tell that the question was asked.
  BOOL DoPromptFileName(CString& fileName, UINT, DWORD, BOOL, CDocTemplate*) override {
    ++m_nPrompts;
    if (m_strAnswer.IsEmpty()) return FALSE;
    fileName = m_strAnswer;
    return TRUE;
  }
  void OnAll() { t_log.push_back("app all"); }
  void OnApp() { t_log.push_back("app"); }
  CString m_strAnswer;
  int m_nPrompts = 0;
  DECLARE_MESSAGE_MAP()
};
// The application also has entries for the document's and frame's ids, and the frame one for the
// document's. A route that skips a target or takes them in the wrong order therefore logs a
// different name instead of nothing.
BEGIN_MESSAGE_MAP(CNoteApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(IDM_ROUTE_ALL, OnAll)
ON_COMMAND(IDM_ROUTE_DOC, OnApp)
ON_COMMAND(IDM_ROUTE_FRAME, OnApp)
ON_COMMAND(IDM_ROUTE_APP, OnApp)
END_MESSAGE_MAP()

// The prompts seen and the answers given, in order.
struct Prompts {
  std::vector<std::string> seen;
  std::vector<int> answers;
};

// Uses up the answers from the front, one per box. When none are left it cancels, so an unplanned
// box cannot hold up the test, and its text is still found in seen.
int Answer(const win16::ModalWindow& window, void* context) {
  Prompts* p = static_cast<Prompts*>(context);
  p->seen.push_back(window.text ? window.text : "");
  if (p->answers.empty()) return IDCANCEL;
  int a = p->answers.front();
  p->answers.erase(p->answers.begin());
  return a;
}

class AfxDocument : public ::testing::Test {
 protected:
  AfxDocument() {
    app_.m_pszProfileName = "NOTES.INI";
    app_.SetInstanceData(session_.instance(), 0, cmd_, SW_SHOW);
    win16::SetModalHook(Answer, &prompts_);
    t_log.clear();
  }
  ~AfxDocument() override {
    // Destroying the window directly sends no WM_CLOSE, so a changed document brings up no save
    // prompt here. After a test that has exited the program, m_pMainWnd is already null.
    if (app_.m_pMainWnd && app_.m_pMainWnd->m_hWnd) ::DestroyWindow(app_.m_pMainWnd->m_hWnd);
    win16::SetModalHook(nullptr, nullptr);
  }
  void Pump() {
    if (!afxtest::PumpApplication(app_)) quit_ = true;
  }
  // A user's choice of a menu command: WM_COMMAND from the menu to the frame.
  void Choose(UINT id) {
    // Posted, not sent, so the command goes through the application's own message loop, and the
    // idle work follows in the same Pump.
    PostMessage(frame()->m_hWnd, WM_COMMAND, id, 0);
    Pump();
  }
  // Null before InitInstance and again after the program has exited; doc() goes through it and
  // needs a live frame.
  CFrameWnd* frame() { return static_cast<CFrameWnd*>(app_.m_pMainWnd); }
  CNoteDoc* doc() { return static_cast<CNoteDoc*>(frame()->GetActiveDocument()); }
  std::string Caption() {
    CString s;
    frame()->GetWindowText(s);
    return static_cast<LPCSTR>(s);
  }

  // Members are destroyed in reverse order, so the session and the command line buffer outlive the
  // application that was given them.
  win16test::Session session_;
  char cmd_[1] = "";
  CNoteApp app_;
  Prompts prompts_;
  bool quit_ = false;
};

TEST_F(AfxDocument, SavedChangedReopenedAndClosedThroughThePrompt) {
  ASSERT_TRUE(app_.InitInstance());
  ASSERT_NE(doc(), nullptr);
  EXPECT_EQ(Caption(), "Notes - Untitled") << "FWS_ADDTOTITLE joins the document's title";
  EXPECT_EQ(t_log, (std::vector<std::string>{"view initial update", "view update"}));
  EXPECT_TRUE(frame()->IsWindowVisible());
  EXPECT_NE(HICON(GetClassWord(frame()->m_hWnd, GCW_HICON)), LoadIcon(0, IDI_APPLICATION))
      << "the frame shows the icon of its resource";

  // Save with no name yet: Save As asks for one.
  doc()->m_text = "hello";
  // Two different bytes, so the file shows their order: 0x0102 is stored as 02 01.
  doc()->m_count = 0x0102;
  doc()->SetModifiedFlag();
  app_.m_strAnswer = "C:\\NOTE1.NTE";
  Choose(ID_FILE_SAVE);
  EXPECT_EQ(app_.m_nPrompts, 1);
  EXPECT_FALSE(doc()->IsModified());
  // The length is given because the data is binary: 2 bytes of count, 1 of length and 5 of text
  // make 8.
  EXPECT_EQ(ReadHostFile(session_.root(), "NOTE1.NTE"), std::string("\x02\x01\x05hello", 8))
      << "a word little-endian, then the string as a length byte and its bytes";
  EXPECT_EQ(Caption(), "Notes - NOTE1.NTE");
  EXPECT_EQ(std::string(app_.GetRecentFile(0)), "C:\\NOTE1.NTE");
  // A caption the program sets itself stays through the idle passes until
  // the document's title changes.
  frame()->SetWindowText("Notes (busy)");
  Pump();
  EXPECT_EQ(Caption(), "Notes (busy)");

  // A change, then New: the prompt names the file; No drops the change.
  doc()->m_text = "changed";
  doc()->SetModifiedFlag();
  prompts_.answers = {IDNO};
  Choose(ID_FILE_NEW);
  ASSERT_EQ(prompts_.seen.size(), 1u);
  EXPECT_EQ(prompts_.seen[0], "Save Changes to C:\\NOTE1.NTE?");
  EXPECT_TRUE(doc()->m_text.IsEmpty());
  EXPECT_EQ(Caption(), "Notes - Untitled");

  // Reopened: the file still holds what was saved.
  ASSERT_NE(app_.OpenDocumentFile("C:\\NOTE1.NTE"), nullptr);
  EXPECT_EQ(std::string(doc()->m_text), "hello");
  EXPECT_EQ(doc()->m_count, 0x0102);
  EXPECT_FALSE(doc()->IsModified());

  // Exit with a change: Cancel keeps the program, Yes saves and ends it.
  doc()->m_text = "second";
  doc()->SetModifiedFlag();
  // Cleared so that the size checked below counts only the two exits, one prompt each.
  prompts_.seen.clear();
  prompts_.answers = {IDCANCEL};
  Choose(ID_APP_EXIT);
  ASSERT_NE(app_.m_pMainWnd, nullptr) << "Cancel keeps the main window";
  EXPECT_TRUE(doc()->IsModified());
  prompts_.answers = {IDYES};
  Choose(ID_APP_EXIT);
  EXPECT_EQ(prompts_.seen.size(), 2u);
  EXPECT_EQ(app_.m_pMainWnd, nullptr) << "the main window is gone";
  EXPECT_TRUE(quit_) << "its end ends the message loop";
  // The count is still 0x0102 from the reopened file; only the text and its length byte differ.
  EXPECT_EQ(ReadHostFile(session_.root(), "NOTE1.NTE"), std::string("\x02\x01\x06second", 9));
}

TEST_F(AfxDocument, ASaveThatFailsPartWayLeavesTheOldFileWhole) {
  ASSERT_TRUE(app_.InitInstance());
  WriteHostFile(session_.HostPath("KEEP.NTE"), std::string("\x02\x01\x05hello", 8));
  ASSERT_NE(app_.OpenDocumentFile("C:\\KEEP.NTE"), nullptr);
  doc()->m_text = "a longer text";
  doc()->m_failWrite = true;
  doc()->SetModifiedFlag();
  // The one answer is for the error box. The document already has a path, so no name is asked for.
  prompts_.answers = {IDOK};
  Choose(ID_FILE_SAVE);
  ASSERT_EQ(prompts_.seen.size(), 1u) << "the failure is reported";
  EXPECT_TRUE(doc()->IsModified()) << "the change is still to be saved";
  // The count had been flushed before the failure, so these old bytes show that the new data was
  // not written over the file itself.
  EXPECT_EQ(ReadHostFile(session_.root(), "KEEP.NTE"), std::string("\x02\x01\x05hello", 8));
  EXPECT_EQ(ReadHostFile(session_.root(), "~DOCSAVE.$$$"), "<missing>") << "no half-written file is left";

  doc()->m_failWrite = false;
  Choose(ID_FILE_SAVE);
  EXPECT_FALSE(doc()->IsModified());
  // The literal is split because "a" is a hex digit and would be read as part of \x0d. The text
  // has 13 characters: 2 + 1 + 13 = 16.
  EXPECT_EQ(ReadHostFile(session_.root(), "KEEP.NTE"), std::string("\x02\x01\x0d" "a longer text", 16));
}

TEST_F(AfxDocument, ATruncatedFileFailsToOpenWithABox) {
  ASSERT_TRUE(app_.InitInstance());
  // The length byte promises 9 characters but only 3 follow, so loading runs into the end of the
  // file inside the string.
  WriteHostFile(session_.HostPath("BAD.NTE"), std::string("\x02\x01\x09hel", 6));
  prompts_.answers = {IDOK};
  EXPECT_EQ(app_.OpenDocumentFile("C:\\BAD.NTE"), nullptr);
  ASSERT_EQ(prompts_.seen.size(), 1u);
  EXPECT_EQ(prompts_.seen[0], "Failed to open document.");
  EXPECT_EQ(Caption(), "Notes - Untitled") << "the failed file does not become the document's";
}

TEST_F(AfxDocument, CommandsRouteViewDocumentFrameApplication) {
  ASSERT_TRUE(app_.InitInstance());
  t_log.clear();
  // Four commands but three log lines: IDM_ROUTE_NONE has no entry in these maps and must leave no
  // trace.
  for (UINT id : {IDM_ROUTE_ALL, IDM_ROUTE_FRAME, IDM_ROUTE_APP, IDM_ROUTE_NONE}) Choose(id);
  EXPECT_EQ(t_log, (std::vector<std::string>{"view all", "frame", "app"}));
  t_log.clear();
  Choose(IDM_ROUTE_DOC);
  EXPECT_EQ(t_log, (std::vector<std::string>{"doc"})) << "the document comes before the frame";
}

TEST_F(AfxDocument, MenuPopupsRunTheUpdatePass) {
  ASSERT_TRUE(app_.InitInstance());
  HMENU bar = frame()->GetMenu();
  ASSERT_NE(bar, 0);
  HMENU route = GetSubMenu(bar, 1);
  ASSERT_NE(route, 0);
  // Sends what Windows sends before it shows a popup: the menu, its position 1 in the bar, and 0
  // for "not the system menu".
  frame()->SendMessage(WM_INITMENUPOPUP, route, MAKELONG(1, 0));
  auto state = [&](UINT id) { return GetMenuState(route, id, MF_BYCOMMAND); };
  EXPECT_EQ(state(IDM_ROUTE_ALL) & MF_GRAYED, 0u) << "a handler somewhere on the route enables";
  EXPECT_EQ(state(IDM_ROUTE_APP) & MF_GRAYED, 0u);
  EXPECT_NE(state(IDM_ROUTE_NONE) & MF_GRAYED, 0u) << "no handler anywhere greys the item";
  EXPECT_NE(state(IDM_CHECKED) & MF_GRAYED, 0u) << "the view's update handler disabled it";
  EXPECT_NE(state(IDM_CHECKED) & MF_CHECKED, 0u);
}

// ---- Windows as objects --------------------------------------------------------------
class CHookedWnd : public CWnd {
 public:
  // Notes the message before passing it on, because the base class runs PostNcDestroy while
  // handling WM_NCDESTROY; the other order would put 0xFFFF before it.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NCCREATE || message == WM_CREATE || message == WM_DESTROY || message == WM_NCDESTROY)
      m_seen.push_back(message);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Only leaves a marker and does not delete, since the test keeps this object on the stack.
  void PostNcDestroy() override { m_seen.push_back(0xFFFF); }
  std::vector<UINT> m_seen;
};

class CRefusingFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CRefusingFrame)
 public:
  // The count outlives the object, so a test can see the deletion without touching freed memory.
  ~CRefusingFrame() override { ++s_deleted; }
  int OnCreate(LPCREATESTRUCT) { return -1; }
  static thread_local int s_deleted;
  DECLARE_MESSAGE_MAP()
};
thread_local int CRefusingFrame::s_deleted = 0;
IMPLEMENT_DYNCREATE(CRefusingFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CRefusingFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(AfxDocument, ObjectsMeetTheirWindowsFirstMessagesAndLetGo) {
  CHookedWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "hooked", WS_OVERLAPPED, 0, 0, 100, 50, 0, 0));
  ASSERT_GE(wnd.m_seen.size(), 2u);
  EXPECT_EQ(wnd.m_seen[0], static_cast<UINT>(WM_NCCREATE)) << "the object is attached before WM_NCCREATE";
  EXPECT_EQ(wnd.m_seen[1], static_cast<UINT>(WM_CREATE));
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
  // Kept aside because m_hWnd is 0 once the window is gone, and the lookup below needs the old
  // value.
  HWND h = wnd.m_hWnd;
  wnd.DestroyWindow();
  EXPECT_EQ(wnd.m_hWnd, 0) << "WM_NCDESTROY detaches the object";
  EXPECT_EQ(wnd.m_seen.back(), 0xFFFFu) << "then PostNcDestroy runs";
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);

  // A window without an object gets a temporary until the idle step.
  HWND plain = CreateWindow(AFX_WND_CLASS, "plain", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, session_.instance(), nullptr);
  ASSERT_NE(plain, 0);
  CWnd* temp = CWnd::FromHandle(plain);
  EXPECT_EQ(CWnd::FromHandle(plain), temp) << "one temporary per handle";
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  // temp must not be used after these idle steps; from here on the test goes by the handle alone.
  app_.OnIdle(0);
  app_.OnIdle(1);
  EXPECT_TRUE(IsWindow(plain)) << "freeing the temporary leaves the window alone";
  DestroyWindow(plain);

  // OnCreate's -1 aborts LoadFrame; the frame deletes itself with its window.
  CRefusingFrame::s_deleted = 0;
  // Must come from new, because the frame deletes itself. The pointer is dead once LoadFrame has
  // failed, so only the static count is read afterwards.
  CRefusingFrame* refusing = new CRefusingFrame;
  EXPECT_FALSE(refusing->LoadFrame(IDR_NOTES));
  EXPECT_EQ(CRefusingFrame::s_deleted, 1);
}

class CDrawnList : public CListBox {
 public:
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    mis->itemHeight = 20;
    m_measured = true;
  }
  void DrawItem(LPDRAWITEMSTRUCT dis) override { m_drawn.push_back(dis->itemID); }
  bool m_measured = false;
  std::vector<UINT> m_drawn;
};

TEST_F(AfxDocument, OwnerDrawListsMeasureWhileCreatedAndDrawThemselves) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 200, 0, 0));
  CDrawnList list;
  // Windows sends the measure request to the parent while the list is still being created, so the
  // list's object has to be known before Create returns. A fixed-height list asks once for all its
  // items.
  ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 150, 150), &parent, 42));
  EXPECT_TRUE(list.m_measured) << "WM_MEASUREITEM during creation reaches the list's own object";
  EXPECT_EQ(CWnd::FromHandlePermanent(list.m_hWnd), &list);
  list.AddString("one");
  list.AddString("two");
  CString text;
  // Without LBS_SORT the strings keep the order in which they were added, so index 1 is "two".
  list.GetText(1, text);
  EXPECT_EQ(std::string(text), "two");
  // Paints at once instead of waiting for a message loop, which this test does not run. The parent
  // is created visible because a list in a hidden window would not be painted.
  list.UpdateWindow();
  EXPECT_FALSE(list.m_drawn.empty()) << "the parent's WM_DRAWITEM goes to the list's DrawItem";
  // Takes the child list's window down with it while both objects are still in scope.
  parent.DestroyWindow();
}

}  // namespace
