// The file dialogs as their files see each other: what one open dialog
// keeps (file_dialog.cpp runs it), the layer's own template
// (file_template.cpp), the lists of files, directories, types and drives
// (file_lists.cpp), and the names the user types (file_names.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "windows.h"

namespace win16::commdlg {

struct Filter {
  std::string description;
  std::string patterns;  // "*.txt;*.doc"; "*.*" for an empty one
};

struct FileDialog {
  OPENFILENAME* ofn = nullptr;
  bool save = false;
  std::string title;
  std::vector<Filter> filters;
  std::string patterns;  // what the file list shows now
  UINT fileok_message = 0;
  UINT help_message = 0;
  DWORD error = 0;  // set when the dialog ends by a failure
};

// ---- The template ---------------------------------------------------------
// The layer's own dialog in Windows 3.1's layout, as template bytes.
std::vector<BYTE> BuiltInTemplate(bool save);

// ---- Lists ------------------------------------------------------------------
// Fills cmb1 with the filter descriptions and selects index.
void FillTypes(HWND dialog, const FileDialog& d, int index);
// Refills the file list (the current patterns in the current directory),
// the directory list and stc1, and selects the current drive in cmb2.
void Refresh(HWND dialog, const FileDialog& d);
void FillDrives(HWND dialog);
// The directory an item of lst2 stands for (a full DOS path).
std::optional<std::string> DirectoryOfItem(HWND dialog, int index);
// Owner-drawn items of the lists and combo boxes.
void MeasureItem(HWND dialog, MEASUREITEMSTRUCT* item);
void DrawItem(HWND dialog, const DRAWITEMSTRUCT* item);

// ---- Names ------------------------------------------------------------------
// The task's current directory as a full DOS path ("C:\VANTREL").
std::string CurrentDirectory();
// Makes path (a directory, with or without a drive) the task's current drive
// and directory; false, changing nothing, when it is not a directory.
bool ChangeTo(const std::string& path);
bool HasWildcards(const std::string& text);
// Splits "dir\name" at the last backslash or colon: the directory part
// ("" when none; "C:\" and "C:" keep their separator) and the name.
void SplitPath(const std::string& text, std::string* dir, std::string* name);
// The filter of the typed patterns: each "*.x" of a ';' list; empty items dropped.
std::vector<std::string> PatternList(const std::string& patterns);

// What OK does with the text of edt1: change to a directory or pattern, or
// check the name and end the dialog with it. Messages boxes are owned by
// the dialog.
void TakeFileName(HWND dialog, FileDialog& d);

}  // namespace win16::commdlg
