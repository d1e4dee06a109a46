// The direct connection's texts by table: the page header's blanks around
// the time text and the page number of a repeated header.
#include <gtest/gtest.h>

#include "direct_format.h"

namespace {

TEST(DirectFormat, PageHeaderBlanksFollowTheFormWidth) {
  const std::string time(24, 't');
  // Blanks on each side are half of what the width leaves after the path, the 24 characters of
  // time and 14 more: (80 - 20 - 24 - 14) / 2 = 11. Where that is negative, as at width 40, there
  // are none. Width 30000 gives 47, as 132 does, because the width is capped.
  struct Case {
    int width;
    size_t path;
    size_t blanks;
  } cases[] = {{80, 20, 11}, {40, 20, 0}, {132, 20, 37}, {80, 259, 0}, {30000, 0, 47}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    std::string path(c.path, 'p');
    PageHeader h = FirstPageHeader(c.width, path, time, false);
    size_t rule = size_t(std::min(c.width, kWidestForm));
    std::string expected = std::string(rule, '_') + "\r" + path + std::string(c.blanks, ' ') + time +
                           std::string(c.blanks, ' ') + "Page 1\r\n\r\n";
    EXPECT_EQ(h.bytes, expected);
    EXPECT_LE(h.bytes.size(), 500u) << "the saved page header's room";
  }
}

TEST(DirectFormat, ARepeatedHeaderShowsItsOwnPageNumber) {
  // The last argument adds one more line feed, so the tail has 11 characters, and 12 once the page
  // number has two digits.
  PageHeader h = FirstPageHeader(40, "C:\\A.TXT", "Wed Jun 30 21:49:08 1993", true);
  EXPECT_EQ(h.bytes.substr(h.bytes.size() - 11), "Page 1\r\n\r\n\n");
  std::string again = RepeatPageHeader(h, 12);
  EXPECT_EQ(again.substr(again.size() - 12), "Page 12\r\n\r\n\n");
  // Up to the page number both headers must be the same bytes.
  EXPECT_EQ(again.substr(0, h.pageNumberAt), h.bytes.substr(0, h.pageNumberAt));
}

}  // namespace
