// The basic types of the Windows 3.1 interface as this layer defines them.
// WORD is 16 bits, LONG and DWORD 32; handles are 16-bit numbers into the
// layer's tables; WPARAM is 16 bits and LPARAM wide enough for a pointer.
#pragma once

#include <cstddef>
#include <cstdint>

#define FAR
#define NEAR
#define PASCAL
#define CALLBACK
#define WINAPI
#define EXPORT
#define _export
#define _far
#define _near
#define _pascal
#define __far
#define __export

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint16_t UINT;
typedef char CHAR;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef uint32_t ULONG;
typedef void VOID;

typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* PSTR;
typedef char* NPSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef int* LPINT;
typedef BOOL* LPBOOL;

typedef uint16_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

typedef WORD HANDLE;
typedef HANDLE HWND;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HTASK;
typedef HANDLE HLOCAL;
typedef HANDLE HGLOBAL;
typedef HANDLE HMENU;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HBRUSH;
typedef HANDLE HDC;
typedef HANDLE HBITMAP;
typedef HANDLE HFONT;
typedef HANDLE HPEN;
typedef HANDLE HGDIOBJ;
typedef HANDLE HRSRC;
typedef HANDLE HFILE;
typedef HANDLE ATOM;
typedef DWORD COLORREF;

typedef void (*FARPROC)();
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT, DWORD);

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
// NULL is the system's (a null pointer constant of integer type), so that
// Windows code may write it where a handle or a number goes as well as where
// a pointer does: GetMessage(&msg, NULL, 0, 0), HWND h = NULL,
// SetTimer(NULL, 0, ms, proc). The compilers' warnings about NULL used as
// a number are off from here on, whatever order the headers come in.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wnull-conversion"
#pragma clang diagnostic ignored "-Wnull-arithmetic"
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wconversion-null"
#pragma GCC diagnostic ignored "-Wpointer-arith"
#endif

#define LOBYTE(w) ((BYTE)((WORD)(w) & 0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
#define LOWORD(l) ((WORD)((DWORD)(l) & 0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define MAKEWORD(lo, hi) ((WORD)(((BYTE)(lo)) | ((WORD)((BYTE)(hi))) << 8))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | ((DWORD)((WORD)(hi))) << 16))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKELRESULT(lo, hi) ((LRESULT)(DWORD)MAKELONG(lo, hi))

// A resource or procedure named by number rather than by string: the number
// sits in the low word of a pointer whose high bits are zero.
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)(WORD)(i))
#define IS_INTRESOURCE(p) (((uintptr_t)(p) >> 16) == 0)

// int was 16 bits in Windows 3.1: records that programs write raw (the
// 22-byte window placement) keep their layout.
struct POINT {
  int16_t x;
  int16_t y;
};
struct RECT {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};
struct SIZE {
  int16_t cx;
  int16_t cy;
};
// Records built from int values (the 16-bit fields make braces narrowing):
// the layer and the programs build them with these.
constexpr POINT MakePoint(int x, int y) { return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }
constexpr RECT MakeRect(int left, int top, int right, int bottom) {
  return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
              static_cast<int16_t>(bottom)};
}
constexpr SIZE MakeSize(int cx, int cy) { return SIZE{static_cast<int16_t>(cx), static_cast<int16_t>(cy)}; }
// A point packed in a DWORD as messages carry it: x in the low word, y in the
// high word, both signed.
constexpr POINT MakePointFromLong(DWORD packed) {
  return POINT{static_cast<int16_t>(LOWORD(packed)), static_cast<int16_t>(HIWORD(packed))};
}
#define MAKEPOINT(l) MakePointFromLong((DWORD)(l))
constexpr DWORD PackPoint(POINT pt) { return MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)); }
typedef POINT* LPPOINT;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
typedef SIZE* LPSIZE;
