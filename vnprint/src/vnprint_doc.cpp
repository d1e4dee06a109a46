/*
 * Keeps one connection's settings and moves them to and from job files. The constructor fills the
 * settings and makes them the current ones, which the rest of the program reaches through
 * CurrentSettings. Serialize writes and reads the binary form field by field in one fixed order,
 * so both halves must change together. OnOpenDocument looks at the version Serialize has read and
 * turns to the older reader when it is not the current one.
 */
#include "vnprint_doc.h"

#include "messages.h"
#include "old_job_file.h"
#include "afx/afxdlgs.h"
#include "dir_list_view.h"
#include "vnprint_app.h"
#include "vnprint_ids.h"
#include "win/dosrt.h"

IMPLEMENT_DYNCREATE(CVnprintDoc, CDocument)
BEGIN_MESSAGE_MAP(CVnprintDoc, CDocument)
ON_COMMAND(ID_FILE_SAVE, OnSaveJobFile)
ON_COMMAND(ID_FILE_SAVE_AS, OnSaveJobFile)
END_MESSAGE_MAP()


namespace {

void StoreField(CArchive& ar, const char* field) { ar << CString(field); }

template <size_t N>
void LoadField(CArchive& ar, char (&field)[N]) {
  CString text;
  ar >> text;
  CopyField(field, static_cast<LPCSTR>(text), size_t(text.GetLength()));
}

// Gives 0 when no frame is recorded or its window is gone, so callers skip the placement instead
// of using a dead handle.
HWND MainWindow(const JobSettings* s) {
  if (s && s->hFrameWnd && IsWindow(s->hFrameWnd)) return s->hFrameWnd;
  return 0;
}

}  // namespace

void InitJobSettings(JobSettings& s) {
  s = JobSettings{};
  LoadMessageText(IDS_DEFAULT_LANGUAGE, s.szLanguage, sizeof s.szLanguage);
}

CVnprintDoc::CVnprintDoc()
    : m_strTextExtensions("txt\r\ndoc\r\nbat\r\nasc"),
      m_strBinaryExtensions("bmp\r\nexe\r\ncom\r\nbin"),
      m_settings(std::make_unique<JobSettings>()) {
  m_filters.AddTail("*.*");
  // The unique_ptr owns the settings; this pointer and the current settings merely refer to them.
  m_pSettings = m_settings.get();
  InitJobSettings(*m_pSettings);
  m_placement.length = sizeof(WINDOWPLACEMENT);
  SetCurrentSettings(m_pSettings);
}

CVnprintDoc::~CVnprintDoc() {
  // Cleared only if still this document's own, so that settings made current by another document
  // stay in place and no pointer to freed settings remains.
  if (CurrentSettings() == m_pSettings) SetCurrentSettings(nullptr);
}

CString CVnprintDoc::CurrentFilter() const {
  if (m_bFilterOn && !m_filters.IsEmpty()) return m_filters.GetHead();
  return CString("*.*");
}

void CVnprintDoc::Serialize(CArchive& ar) {
  JobSettings& s = *m_pSettings;
  if (ar.IsStoring()) {
    ar << kJobFileVersion << m_strTextExtensions << m_strBinaryExtensions << m_bFilterOn;
    ar << WORD(s.nCopies) << WORD(s.bEscO) << WORD(s.nFormsPerPage) << WORD(s.nFormLength) << WORD(s.nFormWidth)
       << WORD(s.bPageHeader) << WORD(s.nLeftMargin) << s.nProtocol << WORD(s.nMode) << WORD(s.nLpdFormat)
       << s.nReserved;
    StoreField(ar, s.szLanguage);
    StoreField(ar, s.szOutlines);
    StoreField(ar, s.szRules);
    StoreField(ar, s.szQueue);
    StoreField(ar, s.szHost);
    StoreField(ar, s.szUser);
    m_filters.Serialize(ar);
    // Without a live frame the placement already held, from an earlier load or the constructor, is
    // written. The 22 below is the record's size in bytes: three words are 6, two points 8 and the
    // rectangle 8.
    if (HWND frame = MainWindow(&s)) GetWindowPlacement(frame, &m_placement);
    // The placement as the 16-bit record it is: its length is always 22.
    ar << WORD(22) << WORD(m_placement.flags) << WORD(m_placement.showCmd) << m_placement.ptMinPosition
       << m_placement.ptMaxPosition << m_placement.rcNormalPosition;
    return;
  }
  ar >> m_nVersionRead;
  // Another version stops the read before any setting changes; OnOpenDocument sees the number and
  // tries the older form.
  if (m_nVersionRead != kJobFileVersion) return;
  WORD w[11];
  ar >> m_strTextExtensions >> m_strBinaryExtensions >> m_bFilterOn;
  // The eleven words come in the order they were stored: w[0] is the copies, w[7] the protocol and
  // w[10] the reserved word.
  for (WORD& v : w) ar >> v;
  s.nCopies = short(w[0]);
  s.bEscO = short(w[1]);
  s.nFormsPerPage = short(w[2]);
  s.nFormLength = short(w[3]);
  s.nFormWidth = short(w[4]);
  s.bPageHeader = short(w[5]);
  s.nLeftMargin = short(w[6]);
  s.nProtocol = ProtocolFromFile(short(w[7]));
  s.nMode = short(w[8]);
  s.nLpdFormat = short(w[9]);
  s.nReserved = w[10];
  LoadField(ar, s.szLanguage);
  LoadField(ar, s.szOutlines);
  LoadField(ar, s.szRules);
  LoadField(ar, s.szQueue);
  LoadField(ar, s.szHost);
  LoadField(ar, s.szUser);
  // Loading a string list appends to it, so without this the constructor's "*.*" would stay in
  // front of the filters from the file.
  m_filters.RemoveAll();
  m_filters.Serialize(ar);
  WORD length, flags, show;
  ar >> length >> flags >> show >> m_placement.ptMinPosition >> m_placement.ptMaxPosition >>
      m_placement.rcNormalPosition;
  // The API needs the size of the structure in memory, not the 22 read from the file.
  m_placement.length = sizeof(WINDOWPLACEMENT);
  m_placement.flags = flags;
  m_placement.showCmd = show;
  if (HWND frame = MainWindow(&s)) SetWindowPlacement(frame, &m_placement);
}

BOOL CVnprintDoc::OnOpenDocument(LPCSTR lpszPathName) {
  // Reset so that a version left by an earlier open cannot pass for this file's.
  m_nVersionRead = 0;
  if (!CDocument::OnOpenDocument(lpszPathName)) return FALSE;
  if (m_nVersionRead == kJobFileVersion) {
    SetModifiedFlag(FALSE);
    return TRUE;
  }
  if (!ReadOldJobFile(lpszPathName, *m_pSettings)) return FALSE;
  char text[200];
  LoadMessageText(IDS_OLD_JOB_FILE, text, sizeof text);
  AfxMessageBox(text, MB_ICONINFORMATION);
  // The settings now differ in form from the file on disk, so closing offers to save them.
  SetModifiedFlag(TRUE);
  return TRUE;
}

void CVnprintDoc::OnSaveJobFile() {
  // The dialog may move through drives and directories: they come back.
  int drive = _getdrive();
  char directory[260] = "";
  _getcwd(directory, sizeof directory);
  CFileDialog dialog(FALSE, "pr", GetTitle(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kJobFileFilter,
                     AfxGetApp()->m_pMainWnd);
  if (JobFileDirectory()[0]) dialog.m_ofn.lpstrInitialDir = JobFileDirectory();
  bool chosen = dialog.DoModal() == IDOK;
  CString path = dialog.GetPathName();
  _chdrive(drive);
  _chdir(directory);
  // Written there; the title and path stay as they were.
  if (chosen) OnSaveDocument(path);
  RefreshPanes();
}
