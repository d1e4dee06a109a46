// The line reader on DOS file handles: line ends of both systems, lines
// longer than the buffer, a last line without its end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/line_reader.h"
#include "win/dosrt.h"
#include "win16test/testing.h"

namespace {

// Runs ReadLine over real files in a test session and compares the pieces it returns. Pieces
// stores the bytes unchanged, opens the file by its DOS name and calls ReadLine until NULL, so one
// call covers a whole file. The table test expects the same pieces in binary and in text mode, and
// the last test uses a handle that is not open.
class LineReader : public ::testing::Test {
 protected:
  // Every piece ReadLine gives for the file's bytes, until it gives NULL.
  std::vector<std::string> Pieces(const std::string& bytes, int size, int mode) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before _open reads it.
    std::ofstream(session.HostPath("lines.txt"), std::ios::binary) << bytes;
    int handle = _open("C:\\LINES.TXT", _O_RDONLY | mode);
    EXPECT_GE(handle, 0);
    std::vector<std::string> pieces;
    // The extra byte is a guard: with size 4, text and NUL may use indexes 0 to 3 and buffer[4]
    // must stay 0x7F.
    std::vector<char> buffer(size_t(size) + 1, '\x7F');
    while (LPSTR line = ReadLine(buffer.data(), size, handle)) {
      EXPECT_EQ(line, buffer.data());
      EXPECT_EQ(buffer[size_t(size)], '\x7F') << "written past the buffer";
      pieces.push_back(line);
    }
    _close(handle);
    return pieces;
  }

  win16test::Session session;
};

TEST_F(LineReader, PiecesOfEveryKindOfFile) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string bytes;
    int size;
    Lines expected;
  } cases[] = {
      {"LF ends", "alpha\nbeta\n", 80, {"alpha\n", "beta\n"}},
      {"CR LF ends", "alpha\r\nbeta\r\n", 80, {"alpha\n", "beta\n"}},
      {"no final line end", "alpha\nbeta", 80, {"alpha\n", "beta"}},
      {"blank lines", "\n\r\nx\n", 80, {"\n", "\n", "x\n"}},
      {"longer than the buffer", "abcdefgh\n", 4, {"abc", "def", "gh\n"}},
      {"CR LF split by the buffer", "abc\r\nd\n", 4, {"abc", "\n", "d\n"}},
      {"a CR inside a line is text", "ab\rcd\n", 80, {"ab\rcd\n"}},
      {"a CR at the end of the file", "ab\r", 80, {"ab\r"}},
      {"empty file", "", 80, {}},
      {"no room", "abc\n", 1, {}},
  };
  for (const Case& c : cases) {
    for (int mode : {_O_BINARY, _O_TEXT}) {
      SCOPED_TRACE(std::string(c.name) + (mode == _O_BINARY ? " (binary)" : " (text)"));
      EXPECT_EQ(Pieces(c.bytes, c.size, mode), c.expected);
    }
  }
}

TEST_F(LineReader, ABadHandleGivesNull) {
  char buffer[16];
  EXPECT_EQ(ReadLine(buffer, sizeof buffer, 99), nullptr);
  // The array starts uninitialised, so this NUL has to come from ReadLine even though it returned
  // NULL.
  EXPECT_EQ(buffer[0], '\0');
}

}  // namespace
