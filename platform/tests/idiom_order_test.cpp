// The Windows idioms with the system headers included before windows.h:
// NULL still works as a handle (GetMessage(&msg, NULL, 0, 0)).
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "windows.h"
#include "win16test/testing.h"

namespace {

TEST(IdiomOrder, NullHandlesAfterTheSystemHeaders) {
  win16test::Session session;
  HWND none = NULL;
  EXPECT_FALSE(IsWindow(none));
  EXPECT_TRUE(PostMessage(NULL, WM_USER, 1, 0L)) << "to the task itself";
  MSG msg;
  EXPECT_TRUE(GetMessage(&msg, NULL, 0, 0));
  EXPECT_EQ(msg.message, UINT(WM_USER));
  EXPECT_EQ(msg.hwnd, NULL);
  UINT timer = SetTimer(NULL, 0, 10, NULL);
  EXPECT_NE(timer, 0u);
  EXPECT_TRUE(KillTimer(NULL, timer));
}

}  // namespace
