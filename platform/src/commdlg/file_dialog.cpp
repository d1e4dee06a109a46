// GetOpenFileName and GetSaveFileName: the record is checked, the template
// chosen (the layer's own, a program's by OFN_ENABLETEMPLATE or
// OFN_ENABLETEMPLATEHANDLE), and the dialog run modally under the owner.
// Its procedure fills the controls it finds by their standard ids; the
// hook (OFN_ENABLEHOOK) sees every message after WM_INITDIALOG first and
// keeps it by answering non-zero, and gets WM_INITDIALOG itself, with the
// OPENFILENAME as lParam, once the dialog is filled.
#include "commdlg/file_dialog.h"

#include <cstring>
#include <map>

#include "core/subsystems.h"
#include "win/dosrt.h"

namespace win16::commdlg {
namespace {

// The FileDialog objects belong to Run, on whose stack they live; the map only points to them,
// from WM_INITDIALOG until WM_NCDESTROY.
struct Open {
  std::map<HWND, FileDialog*> dialogs;
  DWORD last_error = 0;
};
// Built on first use, so it is ready even for code that runs during static initialization.
Open& Dialogs() {
  static Open open;
  return open;
}

void Forget() { Dialogs() = Open{}; }

const core::Subsystem kCommdlg = [] {
  core::Subsystem part{"COMMDLG", core::kRankUser + 2};
  part.session_end = &Forget;
  return part;
}();
// Evaluated for the call it makes. It must stay below kCommdlg, since statics of one file are
// initialized in order and the call takes that object's address.
const bool kJoined = (core::JoinSession(&kCommdlg), true);

// Null before WM_INITDIALOG and again after WM_NCDESTROY; Proc and FirstProc rely on both.
FileDialog* Of(HWND dialog) {
  auto it = Dialogs().dialogs.find(dialog);
  return it == Dialogs().dialogs.end() ? nullptr : it->second;
}

// "Text\0*.txt\0All\0\0" gives two filters: Text with *.txt, and All, which has no pattern and
// gets *.*.
std::vector<Filter> ReadFilters(LPCSTR filter) {
  std::vector<Filter> out;
  if (!filter) return out;
  // Pairs until an empty description; a last description without its
  // pattern still counts, with "*.*".
  const char* p = filter;
  while (*p) {
    Filter f;
    f.description = p;
    p += strlen(p) + 1;
    f.patterns = p;
    // An empty pattern is not stepped over: it is the end of the list, and the loop must still see
    // that zero to stop there.
    if (*p) p += strlen(p) + 1;
    if (f.patterns.empty()) f.patterns = "*.*";
    out.push_back(std::move(f));
  }
  return out;
}

// A program's own template may leave controls out, so a missing one is no error.
void Show(HWND dialog, int id, bool shown) {
  if (HWND c = GetDlgItem(dialog, id)) ShowWindow(c, shown ? SW_SHOW : SW_HIDE);
}

// The pattern and directory are settled before the lists are filled, and the hook comes last so
// that it finds finished controls. Its answer becomes the result of WM_INITDIALOG, which tells the
// dialog manager whether to set the focus itself.
BOOL Init(HWND dialog, FileDialog& d) {
  OPENFILENAME& o = *d.ofn;
  SetWindowText(dialog, d.title.c_str());
  int index = 0;
  if (!d.filters.empty()) {
    // nFilterIndex counts from 1. With three filters 2 gives index 1, while 0 or 5 falls back to
    // index 0, and the corrected number is written back to the caller's record.
    index = o.nFilterIndex >= 1 && o.nFilterIndex <= d.filters.size() ? int(o.nFilterIndex) - 1 : 0;
    o.nFilterIndex = DWORD(index + 1);
    d.patterns = d.filters[size_t(index)].patterns;
  } else {
    d.patterns = "*.*";
  }
  // The starting directory: the one the initial name gives, else the
  // initial directory; either becomes the task's current one.
  std::string initial = o.lpstrFile ? o.lpstrFile : "";
  std::string dir, name;
  SplitPath(initial, &dir, &name);
  // Only when the directory can be entered is the name cut down to its last part. Otherwise the
  // whole text stays in the field and the initial directory is tried.
  if (!dir.empty() && ChangeTo(dir)) {
    initial = name;
  } else if (o.lpstrInitialDir && *o.lpstrInitialDir) {
    ChangeTo(o.lpstrInitialDir);
  }
  // A pattern passed as the initial name overrides the chosen filter's for the file list, while
  // nFilterIndex stays as set above.
  if (HasWildcards(initial)) {
    d.patterns = initial;
  }
  SendDlgItemMessage(dialog, edt1, EM_LIMITTEXT, 127, 0);
  SetDlgItemText(dialog, edt1, initial.empty() ? d.patterns.c_str() : initial.c_str());
  FillTypes(dialog, d, index);
  FillDrives(dialog);
  Refresh(dialog, d);
  Show(dialog, chx1, !(o.Flags & OFN_HIDEREADONLY));
  CheckDlgButton(dialog, chx1, (o.Flags & OFN_READONLY) ? 1 : 0);
  Show(dialog, pshHelp, (o.Flags & OFN_SHOWHELP) != 0);
  if ((o.Flags & OFN_ENABLEHOOK) && o.lpfnHook)
    return BOOL(o.lpfnHook(dialog, WM_INITDIALOG, WPARAM(GetDlgItem(dialog, edt1)), LPARAM(d.ofn)));
  return TRUE;
}

void TypeChosen(HWND dialog, FileDialog& d) {
  LRESULT sel = SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0);
  // A negative value means that nothing is selected. The upper bound guards the index into the
  // filters.
  if (sel < 0 || size_t(sel) >= d.filters.size()) return;
  d.ofn->nFilterIndex = DWORD(sel + 1);
  d.patterns = d.filters[size_t(sel)].patterns;
  // A file name typed stays; a pattern gives way to the new one.
  char buf[260] = "";
  GetDlgItemText(dialog, edt1, buf, sizeof buf);
  if (!buf[0] || HasWildcards(buf)) SetDlgItemText(dialog, edt1, d.patterns.c_str());
  Refresh(dialog, d);
}

void DriveChosen(HWND dialog, FileDialog& d) {
  char letter[8] = "";
  LRESULT sel = SendDlgItemMessage(dialog, cmb2, CB_GETCURSEL, 0, 0);
  // The text is copied without a size, so its length is checked first: at most 7 characters and
  // the terminating zero fit.
  if (sel < 0 || SendDlgItemMessage(dialog, cmb2, CB_GETLBTEXTLEN, WPARAM(sel), 0) >= LRESULT(sizeof letter)) return;
  SendDlgItemMessage(dialog, cmb2, CB_GETLBTEXT, WPARAM(sel), LPARAM(letter));
  // The first two characters are the drive, such as "c:"; anything after them in the item is
  // dropped.
  std::string drive(letter, 2);
  if (!ChangeTo(drive)) {
    std::string upper = drive;
    for (char& c : upper) c = char(toupper((unsigned char)c));
    MessageBox(dialog, (upper + "\nThe drive is not ready.").c_str(), d.title.c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
  // Runs after a failed change as well as after a successful one.
  Refresh(dialog, d);
}

void OpenDirectory(HWND dialog, FileDialog& d) {
  int sel = int(SendDlgItemMessage(dialog, lst2, LB_GETCURSEL, 0, 0));
  // Without a directory, or with one that cannot be entered, the name field is left alone; the
  // lists are refreshed in either case.
  std::optional<std::string> dir = DirectoryOfItem(dialog, sel);
  if (dir && ChangeTo(*dir)) {
    char buf[260] = "";
    GetDlgItemText(dialog, edt1, buf, sizeof buf);
    if (!buf[0] || HasWildcards(buf)) SetDlgItemText(dialog, edt1, d.patterns.c_str());
  }
  Refresh(dialog, d);
}

void Command(HWND dialog, FileDialog& d, int id, int code) {
  switch (id) {
    case IDOK:
      // Enter in the directory list opens the directory chosen there.
      if (GetFocus() && GetFocus() == GetDlgItem(dialog, lst2))
        OpenDirectory(dialog, d);
      else
        TakeFileName(dialog, d);
      return;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return;
    case pshHelp:
      // Help is for the owner to give: nothing is sent without an owner window or if the help
      // message could not be registered.
      if (code == BN_CLICKED && d.help_message && d.ofn->hwndOwner)
        SendMessage(d.ofn->hwndOwner, d.help_message, WPARAM(dialog), LPARAM(d.ofn));
      return;
    case lst1: {
      LRESULT sel = SendDlgItemMessage(dialog, lst1, LB_GETCURSEL, 0, 0);
      // Other notifications, such as focus changes, must not overwrite what the user has typed.
      if (sel < 0 || (code != LBN_SELCHANGE && code != LBN_DBLCLK)) return;
      char name[260] = "";
      if (SendDlgItemMessage(dialog, lst1, LB_GETTEXTLEN, WPARAM(sel), 0) >= LRESULT(sizeof name)) return;
      SendDlgItemMessage(dialog, lst1, LB_GETTEXT, WPARAM(sel), LPARAM(name));
      SetDlgItemText(dialog, edt1, name);
      // A double click does what a single one does and then accepts the name, as OK would.
      if (code == LBN_DBLCLK) TakeFileName(dialog, d);
      return;
    }
    case lst2:
      if (code == LBN_DBLCLK) OpenDirectory(dialog, d);
      return;
    case cmb1:
      if (code == CBN_SELCHANGE) TypeChosen(dialog, d);
      return;
    case cmb2:
      if (code == CBN_SELCHANGE) DriveChosen(dialog, d);
      return;
  }
}

BOOL Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    auto* d = reinterpret_cast<FileDialog*>(lParam);
    // Stored before Init runs, so that messages sent back to the dialog while its controls are
    // being filled already find their FileDialog. lParam is the pointer Run passed when it started
    // the dialog.
    Dialogs().dialogs[dialog] = d;
    return Init(dialog, *d);
  }
  FileDialog* d = Of(dialog);
  if (!d) return FALSE;
  // Dealt with ahead of the hook, so the entry is removed whatever the hook would answer; the hook
  // does not see this message.
  if (msg == WM_NCDESTROY) {
    Dialogs().dialogs.erase(dialog);
    return FALSE;
  }
  const OPENFILENAME& o = *d->ofn;
  if ((o.Flags & OFN_ENABLEHOOK) && o.lpfnHook && o.lpfnHook(dialog, msg, wParam, lParam)) return TRUE;
  // The hook may have destroyed the dialog during its call. The entry is then gone and there are
  // no controls left to work on.
  if (!IsWindow(dialog) || !Of(dialog)) return TRUE;
  switch (msg) {
    case WM_COMMAND:
      Command(dialog, *d, int(wParam), int(HIWORD(lParam)));
      return TRUE;
    case WM_MEASUREITEM:
      MeasureItem(dialog, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      DrawItem(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
  }
  return FALSE;
}

// Owner-drawn lists are measured while the template is made, before
// WM_INITDIALOG: those messages come to this procedure too.
BOOL FirstProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Only measuring that comes before WM_INITDIALOG is answered here. Later requests go through
  // Proc, where the hook sees them first.
  if (msg == WM_MEASUREITEM && !Of(dialog)) {
    MeasureItem(dialog, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    return TRUE;
  }
  return Proc(dialog, msg, wParam, lParam);
}

// FALSE stands for both cancel and failure. The caller tells them apart by CommDlgExtendedError,
// which stays 0 after a cancel because it is reset here first.
BOOL Run(OPENFILENAME* ofn, bool save) {
  Dialogs().last_error = 0;
  auto fail = [](DWORD error) {
    Dialogs().last_error = error;
    return FALSE;
  };
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) return fail(CDERR_STRUCTSIZE);
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) return fail(CDERR_INITIALIZATION);
  if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) return fail(CDERR_NOHOOK);
  // Lives on this stack frame while the dialog runs; that is enough because the dialog is modal
  // and the calls below return only after it has ended.
  FileDialog d;
  d.ofn = ofn;
  d.save = save;
  d.title = ofn->lpstrTitle && *ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");
  d.filters = ReadFilters(ofn->lpstrFilter);
  // The number is system-wide for the text, so a program that registers the same string recognizes
  // the message.
  d.fileok_message = RegisterWindowMessage(FILEOKSTRING);
  d.help_message = RegisterWindowMessage(HELPMSGSTRING);
  int saved_drive = _getdrive();
  std::vector<std::string> saved_dirs;
  // Each drive has its own current directory and the user may visit several, so all 26 are
  // recorded. One that cannot be read is kept as an empty string and skipped when restoring.
  if (ofn->Flags & OFN_NOCHANGEDIR) {
    for (int drive = 1; drive <= 26; ++drive) {
      char dir[260] = "";
      saved_dirs.push_back(_getdcwd(drive, dir, sizeof dir) ? dir : "");
    }
  }

  HWND owner = ofn->hwndOwner && IsWindow(ofn->hwndOwner) ? ofn->hwndOwner : 0;
  // The value the dialog calls return when no dialog could be made.
  int result = -1;
  // With this flag hInstance holds a global memory handle to the template, not a module. If both
  // template flags are set, this one wins.
  if (ofn->Flags & OFN_ENABLETEMPLATEHANDLE) {
    if (!ofn->hInstance) return fail(CDERR_NOHINSTANCE);
    result = DialogBoxIndirectParam(0, HGLOBAL(ofn->hInstance), owner, &FirstProc, LPARAM(&d));
  } else if (ofn->Flags & OFN_ENABLETEMPLATE) {
    if (!ofn->hInstance) return fail(CDERR_NOHINSTANCE);
    if (!ofn->lpTemplateName || !FindResource(ofn->hInstance, ofn->lpTemplateName, RT_DIALOG))
      return fail(CDERR_FINDRESFAILURE);
    result = DialogBoxParam(ofn->hInstance, ofn->lpTemplateName, owner, &FirstProc, LPARAM(&d));
  } else {
    // DialogBoxIndirectParam takes a global memory handle, so the bytes are copied into a block,
    // which is freed once the modal call has returned.
    std::vector<BYTE> bytes = BuiltInTemplate(save);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
    void* data = block ? GlobalLock(block) : nullptr;
    if (!data) {
      if (block) GlobalFree(block);
      return fail(CDERR_MEMALLOCFAILURE);
    }
    memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block);
    HINSTANCE instance = owner ? HINSTANCE(GetWindowWord(owner, GWW_HINSTANCE)) : 0;
    result = DialogBoxIndirectParam(instance, block, owner, &FirstProc, LPARAM(&d));
    GlobalFree(block);
  }

  // Done before the result is looked at, so the directories also come back after a cancel or a
  // failed dialog. The drive is set last and so ends as the current one whatever the loop did.
  if (ofn->Flags & OFN_NOCHANGEDIR) {
    for (size_t i = 0; i < saved_dirs.size(); ++i)
      if (!saved_dirs[i].empty()) _chdir(saved_dirs[i].c_str());
    _chdrive(saved_drive);
  }
  if (result == -1) return fail(CDERR_DIALOGFAILURE);
  // An error recorded while the dialog ran outweighs the button it ended with.
  if (d.error) return fail(d.error);
  return result == IDOK;
}

}  // namespace
}  // namespace win16::commdlg

BOOL GetOpenFileName(OPENFILENAME* ofn) { return win16::commdlg::Run(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return win16::commdlg::Run(ofn, true); }
// Tells of the latest call only, since the next open or save dialog resets it.
DWORD CommDlgExtendedError() { return win16::commdlg::Dialogs().last_error; }
