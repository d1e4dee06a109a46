/*
 * Checks that FindFirstOf finds the earliest character of the text that belongs to the set, and
 * gives null for no match or a null argument.
 */
#include <gtest/gtest.h>

#include "common/char_search.h"

namespace {

TEST(CharSearch, FirstCharacterOfTheSet) {
  // The text's order decides, not the set's: "abc" with "cba" gives 0.
  struct Case {
    const char* text;
    const char* set;
    int expected;  // index, -1 for none
  } cases[] = {
      {"host # comment\n", "#\n", 5}, {"host\n", "#\n", 4}, {"host", "#\n", -1}, {"host", "", -1},
      {"", "#", -1},                  {"a\tb c", " \t", 1}, {"abc", "cba", 0},
  };
  for (const Case& c : cases) {
    LPCSTR found = FindFirstOf(c.text, c.set);
    EXPECT_EQ(found ? int(found - c.text) : -1, c.expected) << c.text << " / " << c.set;
  }
  char text[] = "name#";
  LPSTR found = FindFirstOf(text, "#");
  ASSERT_EQ(found, text + 4);
  *found = '\0';
  EXPECT_STREQ(text, "name");
  EXPECT_EQ(FindFirstOf(static_cast<LPCSTR>(nullptr), "#"), nullptr);
  EXPECT_EQ(FindFirstOf("abc", nullptr), nullptr);
}

}  // namespace
