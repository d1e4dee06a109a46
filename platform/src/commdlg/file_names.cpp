// What the file dialogs make of the text in the File Name box when the user
// presses OK: a pattern (with a directory before it, perhaps) becomes the
// file list's filter, a directory or drive becomes the current one, and a
// file name is checked (a DOS 8.3 name, not a device; its directory there;
// the file there for OFN_FILEMUSTEXIST; the question of OFN_OVERWRITEPROMPT)
// and returned as a full upper-case DOS path.
#include <cctype>
#include <cstring>

#include "commdlg/file_dialog.h"
#include "dos/aliases.h"
#include "win/dosrt.h"

namespace win16::commdlg {
namespace {

constexpr size_t kPathLimit = 127;  // DOS's longest path, without its NUL

std::string Upper(std::string s) {
  for (char& c : s) c = char(toupper((unsigned char)c));
  return s;
}

std::string Trimmed(const std::string& s) {
  // Only blanks are trimmed; text of nothing but blanks becomes empty.
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

bool IsDriveOnly(const std::string& s) { return s.size() == 2 && s[1] == ':' && isalpha((unsigned char)s[0]); }

bool IsDeviceName(const std::string& name) {
  // The extension is cut off before comparing, because DOS takes "CON.TXT" for the device as well.
  std::string base = Upper(name.substr(0, name.find('.')));
  static const char* const kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "CLOCK$", "LPT1", "LPT2",
                                         "LPT3", "LPT4", "COM1", "COM2", "COM3",   "COM4"};
  for (const char* d : kDevices)
    if (base == d) return true;
  return false;
}

// The full DOS path of a typed name, from the task's current drive and the
// current directory of the drive it names; nothing when it climbs above a
// root or names a drive that is not there.
std::optional<std::string> FullPath(const std::string& text) {
  int drive = _getdrive();
  std::string rest = text;
  if (rest.size() >= 2 && rest[1] == ':' && isalpha((unsigned char)rest[0])) {
    // Drives are numbered from 1 for A, so "C:" gives 3, the form _getdcwd and _chdrive take.
    drive = toupper((unsigned char)rest[0]) - 'A' + 1;
    rest = rest.substr(2);
  }
  std::vector<std::string> parts;
  // Without a leading separator the path is relative, and the parts of that drive's current
  // directory come first. With C:\VANTREL current, "..\A.TXT" starts as {VANTREL}, loses it to
  // "..", and ends as "C:\A.TXT".
  if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) {
    char cwd[260] = "";
    if (!_getdcwd(drive, cwd, sizeof cwd)) return std::nullopt;
    std::string current = cwd;
    size_t at = 3;
    while (at < current.size()) {
      size_t end = current.find('\\', at);
      if (end == std::string::npos) end = current.size();
      if (end > at) parts.push_back(current.substr(at, end - at));
      at = end + 1;
    }
  } else {
    char cwd[260] = "";
    // The directory is not used here; the call only finds out whether the drive is there.
    if (!_getdcwd(drive, cwd, sizeof cwd)) return std::nullopt;
  }
  size_t at = 0;
  while (at <= rest.size()) {
    size_t end = rest.find_first_of("\\/", at);
    if (end == std::string::npos) end = rest.size();
    std::string part = rest.substr(at, end - at);
    if (part == "..") {
      // Going above the root fails instead of stopping there.
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string full(1, char('A' + drive - 1));
  full += ":\\";
  for (size_t i = 0; i < parts.size(); ++i) full += (i ? "\\" : "") + parts[i];
  return Upper(full);
}

bool IsDirectory(const std::string& full) {
  // "C:\" is the only form of three characters FullPath gives. A root is judged by whether its
  // drive answers, not by _stat.
  if (full.size() == 3) {
    char cwd[260];
    return _getdcwd(toupper((unsigned char)full[0]) - 'A' + 1, cwd, sizeof cwd) != nullptr;
  }
  struct _stat st {};
  return _stat(full.c_str(), &st) == 0 && (st.st_mode & _S_IFDIR);
}

int Box(HWND dialog, const FileDialog& d, const std::string& text, UINT type) {
  return MessageBox(dialog, text.c_str(), d.title.c_str(), type);
}

void FocusName(HWND dialog) {
  HWND edit = GetDlgItem(dialog, edt1);
  // A nonzero lParam makes wParam a window handle rather than a direction. WM_NEXTDLGCTL lets the
  // dialog manager move the focus, which also keeps its default button right.
  if (edit && IsWindowVisible(edit)) SendMessage(dialog, WM_NEXTDLGCTL, WPARAM(edit), 1);
}

// The chosen file into the caller's record; false (the dialog then ends
// with FNERR_BUFFERTOOSMALL) when lpstrFile cannot hold it.
bool Fill(HWND dialog, FileDialog& d, const std::string& full) {
  OPENFILENAME& o = *d.ofn;
  // One more than the length, for the NUL. When the buffer is too small, its first two bytes
  // receive the size needed: a path of 40 characters stores 41.
  if (o.nMaxFile < full.size() + 1) {
    if (o.lpstrFile && o.nMaxFile >= 2) {
      WORD need = WORD(full.size() + 1);
      memcpy(o.lpstrFile, &need, sizeof need);
    }
    return false;
  }
  memcpy(o.lpstrFile, full.c_str(), full.size() + 1);
  size_t name_at = full.find_last_of('\\') + 1;
  // The search starts at the name, so a dot in a directory is not taken for the extension. For
  // "C:\A.TXT" the offsets are 3 and 5; without a dot the second one points at the closing NUL.
  size_t dot = full.find('.', name_at);
  o.nFileOffset = UINT(name_at);
  o.nFileExtension = UINT(dot == std::string::npos ? full.size() : dot + 1);
  if (o.lpstrFileTitle && o.nMaxFileTitle > 0) lstrcpyn(o.lpstrFileTitle, full.c_str() + name_at, int(o.nMaxFileTitle));
  HWND ro = GetDlgItem(dialog, chx1);
  if (ro && IsDlgButtonChecked(dialog, chx1))
    o.Flags |= OFN_READONLY;
  else
    o.Flags &= ~DWORD(OFN_READONLY);
  std::string ext = dot == std::string::npos ? "" : full.substr(dot + 1);
  // Both sides are put in upper case, so only a real difference counts. A name without an
  // extension differs from any default.
  if (o.lpstrDefExt && *o.lpstrDefExt && Upper(ext) != Upper(o.lpstrDefExt))
    o.Flags |= OFN_EXTENSIONDIFFERENT;
  else
    o.Flags &= ~DWORD(OFN_EXTENSIONDIFFERENT);
  return true;
}

}  // namespace

std::string CurrentDirectory() {
  char cwd[260] = "";
  // The fallback is a root too, since callers count on a nonempty path that starts with drive,
  // colon and backslash.
  if (!_getcwd(cwd, sizeof cwd)) return "C:\\";
  return cwd;
}

bool ChangeTo(const std::string& path) {
  if (path.empty()) return false;
  // A bare drive letter only switches drives, so that drive's own current directory stays as it
  // was.
  if (IsDriveOnly(path)) return _chdrive(toupper((unsigned char)path[0]) - 'A' + 1) == 0;
  std::optional<std::string> full = FullPath(path);
  if (!full || !IsDirectory(*full)) return false;
  // DOS keeps a current directory for each drive, so setting it does not yet make the drive
  // current; _chdrive does that.
  if (_chdir(full->c_str()) != 0) return false;
  return _chdrive((*full)[0] - 'A' + 1) == 0;
}

bool HasWildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

void SplitPath(const std::string& text, std::string* dir, std::string* name) {
  // Either slash or a colon separates. "C:\VANTREL\A.TXT" splits into "C:\VANTREL" and "A.TXT";
  // text ending in a separator leaves the name empty.
  size_t at = text.find_last_of("\\/:");
  if (at == std::string::npos) {
    dir->clear();
    *name = text;
    return;
  }
  // "C:\x" keeps "C:\", "\x" keeps "\", "C:x" keeps "C:".
  bool keep = text[at] == ':' || at == 0 || (at == 2 && text[1] == ':');
  *dir = text.substr(0, keep ? at + 1 : at);
  *name = text.substr(at + 1);
}

std::vector<std::string> PatternList(const std::string& patterns) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= patterns.size()) {
    size_t end = patterns.find(';', at);
    if (end == std::string::npos) end = patterns.size();
    std::string p = Trimmed(patterns.substr(at, end - at));
    if (!p.empty()) out.push_back(p);
    at = end + 1;
  }
  // An empty list would show no files, so it stands for all of them.
  if (out.empty()) out.push_back("*.*");
  return out;
}

void TakeFileName(HWND dialog, FileDialog& d) {
  char buf[260] = "";
  GetDlgItemText(dialog, edt1, buf, sizeof buf);
  std::string text = Trimmed(buf);
  if (text.empty()) return;
  // Patterns come first, since a name with wildcards can be neither a directory nor a file to
  // return.
  if (HasWildcards(text)) {
    std::string dir, pattern;
    SplitPath(text, &dir, &pattern);
    if (!dir.empty() && !ChangeTo(dir)) {
      Box(dialog, d, Upper(dir) + "\nPath not found.\nPlease verify the correct path was given.",
          MB_OK | MB_ICONEXCLAMATION);
      FocusName(dialog);
      return;
    }
    // Stored only after the directory change has worked, so a wrong path leaves the list and its
    // filter as they were.
    d.patterns = pattern;
    SetDlgItemText(dialog, edt1, pattern.c_str());
    Refresh(dialog, d);
    FocusName(dialog);
    return;
  }
  // Tried before the text is treated as a file name, so typing an existing directory opens it and
  // the box shows the pattern again.
  if (ChangeTo(text)) {
    SetDlgItemText(dialog, edt1, d.patterns.c_str());
    Refresh(dialog, d);
    FocusName(dialog);
    return;
  }
  std::string dir, name;
  SplitPath(text, &dir, &name);
  const OPENFILENAME& o = *d.ofn;
  // "REPORT" with the default "txt" becomes "REPORT.txt". A typed "REPORT." has a dot, so it gets
  // no extension, and the next step drops the dot.
  if (!name.empty() && name.find('.') == std::string::npos && o.lpstrDefExt && *o.lpstrDefExt)
    name += std::string(".") + o.lpstrDefExt;
  if (!name.empty() && name.back() == '.') name.pop_back();
  if (name.empty() || !dos::IsDosName(name) || IsDeviceName(name)) {
    Box(dialog, d, Upper(text) + "\nThis file name is not valid.", MB_OK | MB_ICONEXCLAMATION);
    FocusName(dialog);
    return;
  }
  // "." stands for the current directory when no directory was typed.
  std::optional<std::string> folder = FullPath(dir.empty() ? "." : dir);
  if (!folder || !IsDirectory(*folder)) {
    Box(dialog, d, Upper(dir) + "\nPath not found.\nPlease verify the correct path was given.",
        MB_OK | MB_ICONEXCLAMATION);
    FocusName(dialog);
    return;
  }
  std::string full = *folder + (folder->back() == '\\' ? "" : "\\") + Upper(name);
  // A path of 127 characters passes, one of 128 does not.
  if (full.size() > kPathLimit) {
    Box(dialog, d, Upper(text) + "\nThis file name is not valid.", MB_OK | MB_ICONEXCLAMATION);
    FocusName(dialog);
    return;
  }
  struct _stat st {};
  bool exists = _stat(full.c_str(), &st) == 0;
  if (!d.save && (o.Flags & OFN_FILEMUSTEXIST) && !exists) {
    Box(dialog, d, full + "\nFile not found.\nPlease verify the correct filename was given.",
        MB_OK | MB_ICONEXCLAMATION);
    FocusName(dialog);
    return;
  }
  if (d.save && (o.Flags & OFN_OVERWRITEPROMPT) && exists) {
    if (Box(dialog, d, full + "\nThis file already exists.\n\nReplace existing file?", MB_YESNO | MB_ICONEXCLAMATION) !=
        IDYES) {
      FocusName(dialog);
      return;
    }
  }
  // Runs before the hook, so that the hook finds the chosen name in the caller's record.
  if (!Fill(dialog, d, full)) {
    d.error = FNERR_BUFFERTOOSMALL;
    EndDialog(dialog, IDCANCEL);
    return;
  }
  // A nonzero answer from the hook refuses the name, and the dialog stays open.
  if ((o.Flags & OFN_ENABLEHOOK) && o.lpfnHook && d.fileok_message &&
      o.lpfnHook(dialog, d.fileok_message, 0, LPARAM(d.ofn)))
    return;
  EndDialog(dialog, IDOK);
}

}  // namespace win16::commdlg
