// The application object and the framework's per-task state. Each task (a
// program instance) has its own application object, instance, resource
// handle and temporary objects; a program declares its application object
// thread_local and its WinMain hands it to AfxWinMain:
//
//   thread_local CVnftpApp theApp;
//   int AppWinMain(HINSTANCE h, HINSTANCE prev, LPSTR cmd, int show) {
//     return AfxWinMain(&theApp, h, prev, cmd, show);
//   }
#pragma once

#include "afx/afxcmd.h"
#include "afx/afxstr.h"

class CDocTemplate;
class CDocument;

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
 public:
  // The title for message boxes; by default the application title string
  // (AFX_IDS_APP_TITLE), else the module name.
  explicit CWinApp(LPCSTR lpszAppName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  LPCSTR m_pszAppName = nullptr;
  LPCSTR m_pszExeName = nullptr;      // the module name
  LPCSTR m_pszProfileName = nullptr;  // the program's INI file: module name + ".INI"
  HINSTANCE m_hInstance = 0;
  HINSTANCE m_hPrevInstance = 0;
  LPSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = 1;
  CWnd* m_pMainWnd = nullptr;
  MSG m_msgCur{};

  virtual BOOL InitApplication();  // first instance only
  virtual BOOL InitInstance();
  virtual int ExitInstance();      // the exit code: WM_QUIT's wParam, signed
  virtual int Run();
  // Idle work while the queue is empty: count 0 runs the update-UI pass,
  // count 1 frees the temporary objects. TRUE while work remains.
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // One message through PreTranslateMessage, TranslateMessage and
  // DispatchMessage; FALSE at WM_QUIT.
  virtual BOOL PumpMessage();
  // AfxMessageBox ends here: the application title as caption.
  virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);

  // The program's INI file (m_pszProfileName).
  UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
  CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
  BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);

  // The recent-file list: File1 to File4 of "Recent File List" in the
  // program's INI file. Adding a path puts it first (once, compared without
  // regard to case) and writes the list at once when it changed.
  void LoadStdProfileSettings();
  virtual void AddToRecentFileList(LPCSTR lpszPathName);
  const CString& GetRecentFile(int nIndex) const;  // 0-based; empty when none
  enum { nRecentFiles = 4 };

  // Help: WinHelp of the program's help file (m_pszHelpFilePath, the
  // module's path with the extension .HLP) for the main window. A failure
  // is told with the framework's box.
  virtual void WinHelp(DWORD dwData, UINT nCmd = HELP_CONTEXT);
  LPCSTR m_pszHelpFilePath = nullptr;
  // The framework's help commands: the index (ID_HELP_INDEX, ID_HELP,
  // ID_DEFAULT_HELP) and help on help (ID_HELP_USING).
  void OnHelpIndex();
  void OnHelpUsing();
  void OnHelp();
  // ID_CONTEXT_HELP: help mode. The next command the user chooses (menu,
  // accelerator, tool bar) shows its topic, context HID_BASE_COMMAND + id,
  // instead of running; Esc leaves the mode.
  void OnContextHelp();

  // The colours the task's dialogs and message boxes answer WM_CTLCOLOR
  // with (light grey, black text by default, as RGB values).
  void SetDialogBkColor(COLORREF clrCtlBk = 0x00C0C0C0, COLORREF clrCtlText = 0x00000000);

  // Document templates: the application owns those it is given.
  void AddDocTemplate(CDocTemplate* pTemplate);
  // File New: a new document of the (first) template.
  void OnFileNew();
  // File Open: asks for a name (DoPromptFileName), then opens it.
  void OnFileOpen();
  // Exit: the main window gets WM_CLOSE and goes through its close logic.
  void OnAppExit();
  virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
  // The file dialog of File Open and Save As (a CFileDialog with the
  // templates' filters, then "All Files"); FALSE when the user cancels.
  virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                CDocTemplate* pTemplate);
  // Every document's SaveModified; FALSE as soon as one refuses.
  virtual BOOL SaveAllModified();
  void CloseAllDocuments(BOOL bEndSession);

  // Startup by AfxWinMain: instance data, names, profile name.
  void SetInstanceData(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

 protected:
  void SaveStdProfileSettings();
  CString m_strRecentFiles[nRecentFiles];
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strAppName;
  CString m_strExeName;
  CString m_strProfileName;
  CString m_strHelpFilePath;
  bool m_bRecentLoaded = false;
};

// The framework's entry: instance data, InitApplication (first instance),
// InitInstance, then Run. A failed InitInstance runs ExitInstance and ends
// the task with -1.
int AfxWinMain(CWinApp* pApp, HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

CWinApp* AfxGetApp();
LPCSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
// Every load of the framework and the program after this comes from hRes.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hResource);

// A string of the resource handle's module, or the framework's built-in
// text for its own ids; cut to the buffer. 0 when there is none.
int AfxLoadString(UINT nID, LPSTR lpszBuf, UINT nMaxBuf = 256);
// The string nIDS with %1 (and %2) replaced.
void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2);
// %1 to %9 of lpszFormat replaced by the strings given.
void AfxFormatStrings(CString& rString, LPCSTR lpszFormat, LPCSTR const* rglpsz, int nString);

int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// Temporary objects made for handles (FromHandle) are kept per task by kind
// and handle until the idle step frees them; detach runs first so that
// freeing the object leaves the handle alone.
typedef void (*AFX_DETACHPROC)(CObject* pObject);
CObject* AfxFindTempObject(UINT nKind, HANDLE h);
void AfxAddTempObject(UINT nKind, HANDLE h, CObject* pObject, AFX_DETACHPROC pfnDetach);
void AfxDeleteTempObjects();

// The dialog colours SetDialogBkColor chose for the task; FALSE when it
// was not called (the system colours then stand).
BOOL AfxGetDialogColors(COLORREF* pclrCtlBk, COLORREF* pclrCtlText);

// The update-UI pass of the idle step: the window classes register it for
// the task (menus of the main window, its tool bar and status bar).
typedef void (*AFX_IDLEUPDATEPROC)(CWinApp* pApp);
void AfxSetIdleUpdateProc(AFX_IDLEUPDATEPROC pfn);
void AfxRunIdleUpdate();
