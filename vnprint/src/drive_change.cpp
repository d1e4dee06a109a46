// Changing drive and directory from the drive combo: the chosen drive with
// its current directory, both panes filled for it; a drive or directory
// that cannot be used leaves the old drive current (and chosen) and says
// why.
#include <cctype>
#include <cstdio>
#include <string>

#include "afx/afxwin.h"
#include "messages.h"
#include "panes.h"
#include "print_frame.h"
#include "vnprint_ids.h"
#include "win/dosrt.h"

namespace {

void Tell(UINT id, const std::string& after) {
  char text[200];
  LoadMessageText(id, text, sizeof text);
  AfxMessageBox((std::string(text) + after).c_str(), MB_OK);
}

// Gives the run time's drive numbers, 'a' or 'A' as 1 and 'c' as 3. The letter must have been
// checked with isalpha.
int DriveOfLetter(char letter) { return std::tolower(static_cast<unsigned char>(letter)) - 'a' + 1; }

void RefillFiles(CDirView* view) {
  if (auto* frame = view ? dynamic_cast<CPrintFrame*>(view->GetParentFrame()) : nullptr)
    if (CFilesView* files = frame->FileView()) files->Refill();
}

}  // namespace

// Takes the wanted path from SharedPath and leaves the resulting current directory there.
// DriveChosen has already changed the drive when it calls, so old then equals drive, and
// DriveChosen itself goes back to the earlier one on FALSE.
BOOL ChangeDrivePath(CDirView* view) {
  char* path = SharedPath();
  const int old = _getdrive();
  if (!std::isalpha(static_cast<unsigned char>(path[0]))) return FALSE;
  const int drive = DriveOfLetter(path[0]);
  char letter[3] = {char(std::tolower(static_cast<unsigned char>(path[0]))), 0, 0};
  if (drive != old) {
    if (_chdrive(drive) != 0) {
      Tell(IDS_NO_DRIVE, std::string(letter) + ":");
      return FALSE;
    }
    char current[260];
    // The directory read here isn't used; the call just finds out whether the drive can be read.
    if (!_getdcwd(drive, current, sizeof current)) {
      Tell(IDS_NO_DRIVE_DIR, letter);
      _chdrive(old);
      return FALSE;
    }
  }
  // Only the drive (its item's text: the letter, ':' and the label): its
  // current directory.
  if (path[1] == '\0' || path[2] == '\0' || path[2] == ' ') {
    // The item "c: label" has a blank at index 2 and comes here; "c:\dos" has a backslash there
    // and keeps its directory.
    char current[260];
    if (!_getdcwd(drive, current, sizeof current)) {
      Tell(IDS_NO_DRIVE_DIR, letter);
      _chdrive(old);
      return FALSE;
    }
    std::snprintf(path, 260, "%s", current);
  }
  if (_chdir(path) != 0) {
    char text[300];
    std::snprintf(text, sizeof text, "Can not change directory to %s", path);
    AfxMessageBox(text, MB_OK);
    _chdrive(old);
    return FALSE;
  }
  // Read back so that the panes get the full path in the system's own form.
  if (!_getcwd(path, 260)) return FALSE;
  if (view) {
    ::SetWindowText(view->List(), path);
    view->FillDirList(path);
  }
  RefillFiles(view);
  return TRUE;
}

void DriveChosen(CComboBox& combo, CDirView* view) {
  int item = combo.GetCurSel();
  if (item < 0) return;
  CString text;
  combo.GetLBText(item, text);
  std::snprintf(SharedPath(), 260, "%s", static_cast<LPCSTR>(text));
  // Taken before the drive is changed, since ChangeDrivePath can't know it any more.
  const int old = _getdrive();
  const char first = SharedPath()[0];
  bool ok = false;
  if (std::isalpha(static_cast<unsigned char>(first))) {
    const int drive = DriveOfLetter(first);
    char current[260];
    if (_chdrive(drive) != 0) {
      Tell(IDS_NO_DRIVE, std::string(1, char(std::tolower(static_cast<unsigned char>(first)))) + ":");
    } else if (!_getdcwd(drive, current, sizeof current)) {
      Tell(IDS_NO_DRIVE_DIR, std::string(1, char(std::tolower(static_cast<unsigned char>(first)))));
    } else {
      ok = ChangeDrivePath(view) != FALSE;
    }
  }
  // On success the combo keeps the new choice.
  if (ok) return;
  _chdrive(old);
  // Drive 3 gives "c:". SelectString looks for an item beginning with that, so the label behind it
  // doesn't matter, and -1 searches the whole list.
  char back[3] = {char('a' + old - 1), ':', 0};
  combo.SelectString(-1, back);
}
