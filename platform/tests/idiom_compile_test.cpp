// The Windows 3.1 idioms of the suite's programs compile as they are written
// (under -Wall -Wextra -Werror, with g++ and with clang) and mean what they
// mean in Windows: NULL as a pointer and as a 0 handle, the FAR/NEAR/PASCAL
// and CALLBACK spellings, casts of procedures, MAKELONG/LOWORD/HIWORD and
// the 16-bit records. Here windows.h comes first and the system headers
// after it; idiom_order_test.cpp includes them the other way round.
#include "windows.h"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <cstddef>
#include <cstdio>

#include <gtest/gtest.h>

#include "win16test/testing.h"

namespace {

LRESULT FAR PASCAL _export IdiomWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER) return MAKELRESULT(wParam, HIWORD(lParam));
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void CALLBACK __export IdiomTimerProc(HWND hwnd, UINT msg, UINT id, DWORD time) {
  (void)hwnd, (void)msg, (void)id, (void)time;
}

BOOL NEAR PASCAL IsNullHandle(HWND hwnd) { return hwnd == NULL; }

TEST(IdiomCompile, NullHandlesPackingAndProcedureCasts) {
  // NULL as a handle, a pointer and a number, as Windows code writes it.
  HWND none = NULL;
  HINSTANCE hinst = NULL;
  LPSTR text = NULL;
  void FAR* far_pointer = NULL;
  EXPECT_TRUE(IsNullHandle(none));
  EXPECT_TRUE(IsNullHandle(NULL));
  EXPECT_EQ(hinst, 0);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(far_pointer, nullptr);
  if (none != NULL || text != NULL) ADD_FAILURE();

  // MAKELONG packs a handle and a code; LOWORD and HIWORD take them apart.
  HWND hwnd = 0x1234;
  LONG packed = MAKELONG(hwnd, 0x0300);
  EXPECT_EQ(LOWORD(packed), hwnd);
  EXPECT_EQ(HIWORD(packed), 0x0300);
  LPARAM lParam = MAKELPARAM(NULL, 7);
  EXPECT_EQ(LOWORD(lParam), 0);
  EXPECT_EQ(HIWORD(lParam), 7);
  EXPECT_EQ(LOBYTE(0x1234), 0x34);
  EXPECT_EQ(HIBYTE(0x1234), 0x12);
  EXPECT_EQ(MAKEWORD(0x34, 0x12), 0x1234);

  // Procedures cast as Windows code casts them.
  WNDPROC proc = (WNDPROC)IdiomWndProc;
  FARPROC far_proc = (FARPROC)IdiomWndProc;
  TIMERPROC timer = (TIMERPROC)IdiomTimerProc;
  EXPECT_EQ((WNDPROC)far_proc, proc);
  EXPECT_NE(timer, nullptr);
  EXPECT_EQ(DWORD(proc(0, WM_USER, 5, MAKELONG(0, 9))), MAKELONG(5, 9));

  // The 16-bit records and a point packed in a DWORD.
  static_assert(sizeof(POINT) == 4 && sizeof(RECT) == 8 && sizeof(SIZE) == 4);
  RECT rc = MakeRect(1, 2, 300, 400);
  POINT pt = MAKEPOINT(MAKELONG(WORD(-5), 17));
  EXPECT_EQ(rc.right - rc.left, 299);
  EXPECT_EQ(pt.x, -5);
  EXPECT_EQ(pt.y, 17);
  EXPECT_EQ(PackPoint(pt), DWORD(MAKELONG(WORD(-5), 17)));
  SIZE size = MakeSize(640, 480);
  EXPECT_EQ(size.cy, 480);
}

TEST(IdiomCompile, CallsAsProgramsWriteThem) {
  // String literals go where Windows code passes them; a literal cast to
  // LPSTR, as older code does, compiles too.
  char buffer[32];
  lstrcpy(buffer, "literal");
  LPSTR cast = (LPSTR)"cast";
  EXPECT_EQ(lstrlen(cast), 4);
  wsprintf(buffer, "%d-%s", 3, (LPSTR) "x");
  EXPECT_STREQ(buffer, "3-x");
  EXPECT_EQ(GetModuleHandle(NULL), 0);
  win16test::Session session;
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, NULL, 0, 0, PM_REMOVE));
  UINT timer = SetTimer(NULL, 0, 100, IdiomTimerProc);
  EXPECT_NE(timer, 0u);
  EXPECT_TRUE(KillTimer(NULL, timer));
  EXPECT_FALSE(IsWindow(NULL));
  EXPECT_EQ(SendMessage(NULL, WM_USER, 0, 0L), 0);
  EXPECT_EQ(MessageBox(NULL, "text", "caption", MB_OK), IDOK);
}

}  // namespace
