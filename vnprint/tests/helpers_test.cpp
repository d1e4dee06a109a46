// The pure pieces of the engine and the start: job numbers and data-file
// names, format lines, Ctrl-Z, control text bounds, progress, the cutting
// of queue lines, message formatting and the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "control_file.h"
#include "messages.h"

namespace {

// These tests call the functions directly with fixed values, without a session, window or printer.
// The control-file tests build on each other: the data-file name made from job number and host
// goes into the format lines, and those go into the control text. The later ones check how text is
// cut, filled in or sorted into words, mostly at the limits.
TEST(ControlFile, JobNumberAndDataName) {
  std::tm t{};
  t.tm_hour = 10, t.tm_min = 7, t.tm_sec = 30;
  EXPECT_EQ(JobNumber(t), 145);
  EXPECT_EQ(DataNameBase(145, "alpha"), "fA145alpha");
  EXPECT_EQ(DataNameBase(7, "alpha"), "fA007alpha");
  // The host is cut to 26 characters, which with fA and three digits makes a name of 31.
  std::string long_host(40, 'h');
  EXPECT_EQ(DataNameBase(967, long_host.c_str()), "fA967" + std::string(26, 'h'));
}

TEST(ControlFile, FormatLinesByCode) {
  struct Case {
    short code;
    const char* lines;
  } cases[] = {{0, "fdfA1h\n"}, {1, "ldfA1h\n"}, {2, "TfA1h\npdfA1h\n"}, {3, "tdfA1h\n"}, {4, "ndfA1h\n"},
               {5, "ddfA1h\n"}, {6, "gdfA1h\n"}, {7, "vdfA1h\n"},       {8, "cdfA1h\n"}, {9, "fdfA1h\n"},
               {-3, "fdfA1h\n"}};
  // Codes outside 0 to 8, here 9 and -3, fall back to the line of code 0. Code 2 is the one that
  // gives two lines.
  for (const Case& c : cases) EXPECT_EQ(FormatLines(c.code, "fA1h"), c.lines) << c.code;
}

TEST(ControlFile, OnlyTextFormatsLoseATrailingCtrlZ) {
  for (short code : {0, 2, 9}) EXPECT_TRUE(DropsTrailingCtrlZ(code)) << code;
  for (short code : {1, 3, 4, 5, 6, 7, 8}) EXPECT_FALSE(DropsTrailingCtrlZ(code)) << code;
}

TEST(ControlFile, ControlTextInOrderAndAlwaysWithinItsBuffer) {
  EXPECT_EQ(ControlText("me", "ann", "C:\\A.TXT", 0, "fA145me"),
            "Hme\nPann\nJC:\\A.TXT\nCme\nLann\nfdfA145me\nUdfA145me\nNC:\\A.TXT\n");
  // Uncut, these inputs would take 843 characters: the path alone has 267 and appears twice.
  // Format 2 adds to the length with its second line.
  std::string host(59, 'h'), user(39, 'u'), path = "C:\\" + std::string(256, 'p') + "\\END.TXT";
  std::string base = DataNameBase(967, host.c_str());
  std::string text = ControlText(host.c_str(), user.c_str(), path.c_str(), 2, base);
  EXPECT_LE(text.size(), 511u);
  EXPECT_EQ(text.back(), '\n');
  // The path loses characters from its front, so the file name still stands right before the C
  // line.
  EXPECT_NE(text.find("\\END.TXT\nC"), std::string::npos) << "the job name keeps the path's end";
  EXPECT_NE(text.find("T" + base + "\npd" + base + "\n"), std::string::npos);
}

TEST(ControlFile, ProgressInSixtyFourBits) {
  // The second argument is what remains, and fractions are dropped: 512 of 1300 bytes sent is
  // 39.4, shown as 39.
  EXPECT_EQ(ProgressPercent(1300, 1300 - 512), 39);
  EXPECT_EQ(ProgressPercent(1300, 1300 - 1024), 78);
  EXPECT_EQ(ProgressPercent(1300, 0), 100);
  // An empty file counts as complete, and nothing is divided by zero.
  EXPECT_EQ(ProgressPercent(0, 0), 100);
  EXPECT_EQ(ProgressPercent(int64_t(30) << 20, int64_t(15) << 20), 50) << "30 MB files do not overflow";
  EXPECT_EQ(ProgressPercent(int64_t(3) << 31, int64_t(1) << 31), 66);
}

TEST(ControlFile, QueueLinesCutAtLineFeedsAndEightyCharacters) {
  std::vector<std::string> lines;
  auto add = [&](const std::string& l) { lines.push_back(l); };
  QueueLineCutter cutter;
  cutter.Feed("a\r\nb\nc", add);
  // The c has no line feed yet, so it is held back. The next check uses a fresh cutter so that it
  // does not turn up there.
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
  lines.clear();
  QueueLineCutter wrap;
  wrap.Feed(std::string(85, 'x'), add);
  wrap.Feed("y\n", add);  // a line may arrive in several pieces
  // Of the 85 characters 80 form a full line; the 5 left over wait for the next piece and become
  // xxxxxy.
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(80, 'x'), "xxxxxy"}));
}

TEST(Messages, FormattedSafelyWithTheArgumentsGiven) {
  EXPECT_EQ(FormatMessageText("Error %d on %s", {MessageArg(10061L), MessageArg("host")}), "Error 10061 on host");
  EXPECT_EQ(FormatMessageText("100%% of %s", {MessageArg("q")}), "100% of q");
  // Three arguments are used at most, so the fourth %s stays in the text although a value was
  // given for it.
  EXPECT_EQ(FormatMessageText("%s %s %s %s", {MessageArg("a"), MessageArg("b"), MessageArg("c"), MessageArg("d")}),
            "a b c %s");
  EXPECT_EQ(FormatMessageText("%s and %n %x", {MessageArg("a")}), "a and %n %x");
  std::string huge(1000, 'z');
  // Filled in whole, the text would have 1008 characters.
  EXPECT_EQ(FormatMessageText("Server: %s", {MessageArg(huge.c_str())}).size(), 203u);
}

TEST(CommandLine, ConnectionsJobFilesAndTooFewWords) {
  PrintCommandLine c = ParseCommandLine("1 printer7 ann");
  EXPECT_TRUE(c.connection);
  EXPECT_EQ(c.protocol, 1);
  EXPECT_EQ(c.host, "printer7");
  EXPECT_EQ(c.user, "ann");

  c = ParseCommandLine("a.pr /x b.pr -y");
  EXPECT_FALSE(c.connection);
  EXPECT_EQ(c.jobFiles, (std::vector<std::string>{"a.pr", "b.pr"}));

  c = ParseCommandLine("1998.pr 0office.pr");
  EXPECT_FALSE(c.connection) << "a job file named with a digit first is a job file";
  EXPECT_EQ(c.jobFiles.size(), 2u);

  for (const char* line : {"0", "1 host", "0 host"}) {
    c = ParseCommandLine(line);
    EXPECT_FALSE(c.connection) << line;
    EXPECT_TRUE(c.refused) << line;
    EXPECT_TRUE(c.jobFiles.empty()) << line;
  }
  // An empty command line is an ordinary start, unlike the incomplete connections above.
  EXPECT_FALSE(ParseCommandLine("").refused);
}

}  // namespace
