// The text formatter on its own, over a file of the session: a TAB read
// with 511 bytes waiting in plain text makes 519, and nothing beyond the
// send buffer is touched; the next chunk goes on where it stopped.
#include <gtest/gtest.h>

#include <string>

#include "direct_connection.h"
#include "win/dosrt.h"
#include "win16test/testing.h"

namespace {

TEST(DirectFormatter, ATabAfter511BytesInPlainTextFillsTheRoomAndNoMore) {
  win16test::Session session;
  const std::string text = std::string(511, 'x') + "\tend\n";
  int fd = _open("C:\\TAB.TXT", _O_CREAT | _O_TRUNC | _O_WRONLY | _O_BINARY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(_write(fd, text.data(), unsigned(text.size())), int(text.size()));
  _close(fd);
  JobSettings s;
  s.nMode = 2;
  s.bPageHeader = 0;
  ASSERT_TRUE(BeginDirectFile(s, "C:\\TAB.TXT"));
  ASSERT_TRUE(FormatChunk(s));
  ASSERT_EQ(s.nSendCount, 519);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s.sendBuf), 519), std::string(511, 'x') + std::string(8, ' '));
  EXPECT_EQ(s.bLastChunk, 0);
  // The buffer went out; the rest of the file follows.
  s.nSendCount = 0;
  s.nSendOffset = 0;
  ASSERT_TRUE(FormatChunk(s));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s.sendBuf), size_t(s.nSendCount)), "end\r\n\r\f");
  EXPECT_EQ(s.bLastChunk, 1);
  EXPECT_LT(s.pFile, 0) << "the file is closed at its end";
}

}  // namespace
