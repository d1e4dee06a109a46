// SHELL's drag and drop: a window that accepts files gets WM_DROPFILES
// with a drop handle (a global block: the header's size, the point, whether
// it fell in the non-client area, then the DOS paths each ending in NUL and
// one NUL more), read with DragQueryFile and DragQueryPoint and freed with
// DragFinish. A handle a program builds the same way reads the same.
#pragma once

#include "win/types.h"

#define WM_DROPFILES 0x0233
typedef HANDLE HDROP;

// The header of a drop handle's block, as Windows 3.1 lays it out.
struct DROPFILESTRUCT {
  WORD wSize;  // offset of the first name (8)
  POINT pt;    // client co-ordinates of the window dropped on
  WORD fInNonClientArea;
};

void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFF: the number of names. buffer NULL: the length of name
// index. Else the name cut to size - 1 characters; the characters copied.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// TRUE when the drop fell in the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

// Starts a program (operation NULL or "open") with parameters as its command
// line, in directory when one is given. Above 32: the new instance; else
// an error: 2 file not found, 3 path not found, SE_ERR_NOASSOC another verb.
#define SE_ERR_NOASSOC 31
HINSTANCE ShellExecute(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);
