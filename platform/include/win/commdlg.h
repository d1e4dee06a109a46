// COMMDLG: the common Open and Save As dialogs. GetOpenFileName and
// GetSaveFileName show a real modal dialog (the layer's own template in
// Windows 3.1's layout, or a program's template with the standard control
// ids below), let the user move through drives and directories (which
// changes the task's current drive and directory, as Windows 3.1's dialog
// does, unless OFN_NOCHANGEDIR puts them back afterwards), and return the
// chosen file as a full DOS path in upper case. The existence checks go
// through the layer's DOS, the questions through message boxes owned by
// the dialog. A failure other than Cancel gives its reason through
// CommDlgExtendedError; Cancel gives 0.
#pragma once

#include "win/types.h"

typedef UINT (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
  DWORD lStructSize;  // sizeof(OPENFILENAME)
  HWND hwndOwner;
  HINSTANCE hInstance;      // the template's module (OFN_ENABLETEMPLATE) or a template block (..HANDLE)
  LPCSTR lpstrFilter;       // pairs of description and pattern ("*.txt;*.doc"), each NUL-ended, then a NUL
  LPSTR lpstrCustomFilter;  // not kept
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;    // 1 = the first pair; the pair chosen comes back
  LPSTR lpstrFile;       // in: initial name (or path, or pattern); out: the full path
  DWORD nMaxFile;        // its size in bytes, the NUL included
  LPSTR lpstrFileTitle;  // out: the name alone, when not NULL
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;  // used when lpstrFile names no directory
  LPCSTR lpstrTitle;       // NULL: "Open" or "Save As"
  DWORD Flags;
  UINT nFileOffset;     // out: where the name starts in lpstrFile
  UINT nFileExtension;  // out: where the extension starts (after the dot; the NUL when none)
  LPCSTR lpstrDefExt;   // added, after a dot, to a name typed without one
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;  // with OFN_ENABLEHOOK
  LPCSTR lpTemplateName;   // with OFN_ENABLETEMPLATE
};
typedef OPENFILENAME* LPOPENFILENAME;

#define OFN_READONLY 0x00000001L
#define OFN_OVERWRITEPROMPT 0x00000002L
#define OFN_HIDEREADONLY 0x00000004L
#define OFN_NOCHANGEDIR 0x00000008L
#define OFN_SHOWHELP 0x00000010L
#define OFN_ENABLEHOOK 0x00000020L
#define OFN_ENABLETEMPLATE 0x00000040L
#define OFN_ENABLETEMPLATEHANDLE 0x00000080L
#define OFN_NOVALIDATE 0x00000100L
#define OFN_ALLOWMULTISELECT 0x00000200L
#define OFN_EXTENSIONDIFFERENT 0x00000400L
#define OFN_PATHMUSTEXIST 0x00000800L
#define OFN_FILEMUSTEXIST 0x00001000L
#define OFN_CREATEPROMPT 0x00002000L
#define OFN_SHAREAWARE 0x00004000L
#define OFN_NOREADONLYRETURN 0x00008000L
#define OFN_NOTESTFILECREATE 0x00010000L
// OFN_NOVALIDATE, OFN_ALLOWMULTISELECT, OFN_CREATEPROMPT, OFN_SHAREAWARE,
// OFN_NOREADONLYRETURN and OFN_NOTESTFILECREATE are taken and not acted
// on: a name's directory is always checked, one file is chosen.

// TRUE when the user chose a file (or a hook ended the dialog with IDOK).
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
// Why the last call of this task's dialogs failed; 0 after Cancel or success.
DWORD CommDlgExtendedError();

#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_LOADSTRFAILURE 0x0005
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_LOCKRESFAILURE 0x0008
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define CDERR_NOHOOK 0x000B
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003  // the first WORD of lpstrFile holds the size needed

// Registered messages (RegisterWindowMessage). The hook gets FILEOKSTRING
// with lParam = the OPENFILENAME, filled in, before the dialog ends; a
// non-zero answer keeps the dialog open. The Help button sends HELPMSGSTRING
// to the owner with the dialog in wParam and the OPENFILENAME in lParam.
#define FILEOKSTRING "commdlg_FileNameOK"
#define HELPMSGSTRING "commdlg_help"
#define LBSELCHSTRING "commdlg_LBSelChangedNotify"
#define SHAREVISTRING "commdlg_ShareViolation"

// The standard control ids of the file dialogs; a program's own template
// keeps them (hiding what it does not want shown).
#define stc1 0x0440  // the current directory, in lower case ("c:\vantrel")
#define stc2 0x0441  // "List Files of Type:"
#define stc3 0x0442  // "File Name:"
#define stc4 0x0443  // "Drives:"
#define lst1 0x0460  // files of the current directory that match the pattern
#define lst2 0x0461  // the directory's path and its subdirectories
#define cmb1 0x0470  // the filter's descriptions
#define cmb2 0x0471  // the drives
#define edt1 0x0480  // the file name, a pattern or a directory
#define pshHelp 0x040E
#define psh15 pshHelp
#define chx1 0x0410  // read-only

#define FILEOPENORD 1536
#define FILESAVEORD 1537
