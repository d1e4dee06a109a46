// The engine's building blocks that need no client: the word splitter, reply
// formatting, the HELP text, file dates, the open-file table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos_date.h"
#include "help_text.h"
#include "open_files.h"
#include "reply.h"
#include "word_splitter.h"

namespace ftpd {
namespace {

TEST(FtpdWordSplitter, WordsQuotesAndLineFeeds) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
    const char* rest;
  };
  const Case cases[] = {
      {"STOR \"a b\"", {"STOR", "a b"}, "a b"},
      {"STOR x\"y z\"w", {"STOR", "xy zw"}, "xy zw"},
      {"  USER\tanna  ", {"USER", "anna"}, "anna"},
      {"STOR \"a \" ", {"STOR", "a "}, "a "},
      {"USER a\r\nPASS b", {"USER", "a\r"}, "a\r"},
      {"STOR my file.txt", {"STOR", "my", "file.txt"}, "my file.txt"},
      {"NOOP \"\" x", {"NOOP"}, " x"},
      {"A 1 2 3 4 5 6 7 8 9 10 11", {"A", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "1 2 3 4 5 6 7 8 9 10 11"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    FtpdArgs args;
    SplitWords(c.line, args);
    TakeRestOfLine(c.line, args);
    std::vector<std::string> words;
    for (int i = 0; i < args.word_count; ++i) words.push_back(args.words[i]);
    EXPECT_EQ(words, c.words) << c.line;
    EXPECT_EQ(args.words[args.word_count], nullptr);
    EXPECT_STREQ(args.rest, c.rest) << c.line;
  }
}

TEST(FtpdReplies, FormatCutAndLineBreaks) {
  char out[kReplySize];
  EXPECT_EQ(FormatReply(out, 550, "%s: %s.", "a", "b"), 11u);
  EXPECT_STREQ(out, "550 a: b.\r\n");
  FormatReply(out, 200, "OK.", "ignored", nullptr);
  EXPECT_STREQ(out, "200 OK.\r\n");
  FormatReply(out, 331, "Password required for %s.", "x\r\n421 fake", nullptr);
  EXPECT_STREQ(out, "331 Password required for x  421 fake.\r\n");
  std::string long_text(500, 'z');
  size_t n = FormatReply(out, 500, "'%s': command not understood.", long_text.c_str(), nullptr);
  EXPECT_EQ(n, 149u);
  EXPECT_EQ(std::strlen(out), 149u);
  EXPECT_EQ(std::string(out + 147), "\r\n");
}

TEST(FtpdHelp, TheWholeTextIs427Characters) {
  char text[kHelpTextSize];
  EXPECT_EQ(BuildHelpText(text), 427u);
  EXPECT_EQ(std::strlen(text), 427u);
  std::string help = text;
  EXPECT_EQ(help.rfind("214 End of help list\r\n"), help.size() - 22);
  EXPECT_NE(help.find("\r\nMRSQ*   MRCP*   ALLO*   REST*   RNFR    RNTO    \r\n"), std::string::npos) << help;
}

TEST(FtpdDosDates, CtimeTextOfTheFilesOwnTime) {
  char text[26];
  // 14 May 1996, 10:30:00
  unsigned short date = (1996 - 1980) << 9 | 5 << 5 | 14;
  unsigned short time = 10 << 11 | 30 << 5 | 0;
  EXPECT_EQ(DosDateToDays(date), 9630);
  DosDateToText(time, date, text);
  EXPECT_STREQ(text, "Tue May 14 10:30:00 1996\n");
  DosDateToText(23 << 11 | 59 << 5 | 29, (2000 - 1980) << 9 | 2 << 5 | 29, text);
  EXPECT_STREQ(text, "Tue Feb 29 23:59:58 2000\n");
  DosDateToText(0, 1 << 5 | 1, text);
  EXPECT_STREQ(text, "Tue Jan  1 00:00:00 1980\n");
}

TEST(FtpdOpenFiles, OnePathOnceWhateverItsCase) {
  EXPECT_TRUE(AddOpenFile(5, "C:\\FTP\\A.BIN"));
  EXPECT_TRUE(IsFileOpen("c:\\ftp\\a.bin"));
  EXPECT_FALSE(IsFileOpen("C:\\FTP\\B.BIN"));
  int added = 1;
  for (int h = 100; h < 200 && AddOpenFile(h, "C:\\X"); ++h) ++added;
  EXPECT_EQ(added, kOpenFileEntries);  // room for one transfer per session
  RemoveOpenFile(5);
  EXPECT_FALSE(IsFileOpen("C:\\FTP\\A.BIN"));
  for (int h = 100; h < 200; ++h) RemoveOpenFile(h);
  EXPECT_FALSE(IsFileOpen("C:\\X"));
}

}  // namespace
}  // namespace ftpd
