// The file pane's pure pieces by table: file kinds by extension, a
// filter's patterns and a path's components.
#include <gtest/gtest.h>

#include "file_kinds.h"

namespace {

// Extension lists are plain text with one extension to a line, and GetFileKind answers 1 for a
// name found in the first list, 2 for the second and 0 for neither. The other tests cover the
// splitting of filters and paths into parts.
const std::string kText = "txt\r\ndoc\r\nbat\r\nasc";
const std::string kBinary = "bmp\r\nexe\r\ncom\r\nbin";

TEST(FileKinds, ByTheExtensionAfterTheFirstDotWithoutRegardToCase) {
  struct Case {
    const char* name;
    int kind;
  } cases[] = {{"a.txt", 1}, {"A.TXT", 1}, {"notes.Doc", 1}, {"run.exe", 2}, {"B.BIN", 2}, {"readme", 0},
               {"pic.gif", 0}, {"a.", 0},   {"x.tar.txt", 0}, {"asc", 0}};
  // For x.tar.txt the extension is tar.txt, which no list holds, so the kind is 0 although the
  // name ends in .txt.
  for (const Case& c : cases) EXPECT_EQ(GetFileKind(c.name, kText, kBinary), c.kind) << c.name;
  EXPECT_EQ(GetFileKind("a.log", "txt\nlog", ""), 1) << "lines ended by LF alone";
}

TEST(FileKinds, FilterPatternsSplitAtBlanksAndCommas) {
  EXPECT_EQ(FilterPatterns("*.txt, *.doc"), (std::vector<std::string>{"*.txt", "*.doc"}));
  EXPECT_EQ(FilterPatterns("*.*"), std::vector<std::string>{"*.*"});
  // Runs of separators yield no empty patterns.
  EXPECT_EQ(FilterPatterns(" ,, "), std::vector<std::string>{});
  EXPECT_EQ(FilterPatterns("a*,b* c?"), (std::vector<std::string>{"a*", "b*", "c?"}));
}

TEST(FileKinds, PathComponents) {
  EXPECT_EQ(PathComponents("c:\\work\\notes"), (std::vector<std::string>{"c:\\", "work", "notes"}));
  // A bare drive gains its backslash and so equals the root.
  EXPECT_EQ(PathComponents("c:"), std::vector<std::string>{"c:\\"});
  EXPECT_EQ(PathComponents("c:\\"), std::vector<std::string>{"c:\\"});
}

}  // namespace
