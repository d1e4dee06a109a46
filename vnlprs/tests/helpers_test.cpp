// The engine's pure helpers by table: line-end completion across blocks,
// control-file lines gathered across receives, and the counts of the
// subcommands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_file.h"
#include "line_ends.h"
#include "lpd_engine.h"

namespace {

std::string Complete(const std::vector<std::string>& blocks) {
  LineEndCarry carry;
  std::string all;
  for (const std::string& b : blocks) {
    std::string out(CompletedSize(b.size()), '?');
    size_t n = CompleteLineEnds(reinterpret_cast<const BYTE*>(b.data()), b.size(),
                                reinterpret_cast<BYTE*>(out.data()), carry);
    all += out.substr(0, n);
  }
  return all;
}

TEST(LineEnds, PairsPassLoneEndsGetTheirPartnerAcrossBlocks) {
  struct Case {
    std::vector<std::string> blocks;
    std::string printed;
  } cases[] = {
      {{"a\nb\rc\r\n"}, "a\r\nb\n\rc\r\n"},
      {{"x\n\ry\r\n"}, "x\n\ry\r\n"},
      {{"line\n", "next"}, "line\n\rnext"},  // a block's last LF, then text
      {{"dos\r", "\nmore"}, "dos\r\nmore"},  // a pair split between blocks
      {{"unix\n", "\n"}, "unix\n\r\n"},      // the second LF is the last of its block
      {{"\n\n\n\n"}, "\r\n\r\n\r\n\n"},
      {{"", "plain"}, "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(Complete(c.blocks), c.printed) << c.blocks[0];
}

TEST(LineEnds, EveryLineEndDoubledStillFitsTheBuffer) {
  std::string block(64, '\n');
  LineEndCarry carry;
  carry.pending = '\r';  // the last block ended in a CR that wants its LF
  std::string out(CompletedSize(block.size()) + 8, '#');
  size_t n = CompleteLineEnds(reinterpret_cast<const BYTE*>(block.data()), block.size(),
                              reinterpret_cast<BYTE*>(out.data()), carry);
  EXPECT_LE(n, CompletedSize(block.size()));
  EXPECT_EQ(out.substr(CompletedSize(block.size())), std::string(8, '#'));
}

ControlFields Parse(const std::vector<std::string>& receives) {
  LineCollector collector;
  ControlFields fields;
  auto take = [&](std::string_view line) { ApplyControlLine(line, fields); };
  for (const std::string& r : receives)
    collector.Feed(reinterpret_cast<const BYTE*>(r.data()), r.size(), take);
  collector.Finish(take);
  return fields;
}

TEST(ControlFile, LinesAreWholeAcrossReceives) {
  // The N line is cut right before an 'f': it is still one N line.
  std::string name(300, 'n');
  ControlFields f = Parse({"Hhost\nPann\nN" + name.substr(0, 200), "f" + name.substr(201) + "\nldfA001host\n"});
  EXPECT_EQ(f.bRaw, 1);
  EXPECT_EQ(std::string(f.szSource), std::string(79, 'n'));
  EXPECT_EQ(std::string(f.szUser), "ann");
  EXPECT_EQ(f.dataFiles, (std::vector<std::string>{"dfA001host"}));

  // Text printing, two data files named once each (copies repeat lines),
  // the last line without its LF, and a user cut to the field.
  f = Parse({"P" + std::string(40, 'u') + "\nfdfA0", "01host\nfdfA001host\npdfB001host\nNlast"});
  EXPECT_EQ(f.bRaw, 0);
  EXPECT_EQ(std::string(f.szUser), std::string(29, 'u'));
  EXPECT_EQ(f.dataFiles, (std::vector<std::string>{"dfA001host", "dfB001host"}));
  EXPECT_EQ(std::string(f.szSource), "last");
}

TEST(ControlFile, CountsAreDigitsWithinTheMaximum) {
  struct Case {
    std::string operand;
    DWORD max;
    std::optional<DWORD> count;
  } cases[] = {
      {"6 dfA001host", 100, 6},          {"0 dfA001host", 100, 0},
      {"100 dfA", 100, 100},             {"101 dfA", 100, std::nullopt},
      {"-5 dfA", 100, std::nullopt},     {"12x dfA", 100, std::nullopt},
      {" 5 dfA", 100, std::nullopt},     {"", 100, std::nullopt},
      {"99999999999 dfA", 0xFFFFFFFFUL, std::nullopt},
      {"4294967295", 0xFFFFFFFFUL, 0xFFFFFFFFUL},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCount(c.operand, c.max), c.count) << "'" << c.operand << "'";
}

TEST(SpoolNumbers, RunRoundAndSkipWhatIsStillQueuedOrBeingReceived) {
  LpdEngine e;
  e.nNextSpool = 998;
  e.jobs[3].bUsed = true;
  e.jobs[3].files.resize(2);
  e.jobs[3].files[0].nSpool = 999;
  e.jobs[3].files[1].nSpool = 0;
  e.slots[1].nState = kSlotDataFile;
  e.slots[1].nSpool = 1;
  e.slots[2].nSpool = 2;  // a free slot holds nothing
  std::vector<int> given;
  for (int i = 0; i < 3; ++i) given.push_back(NextSpoolNumber(e));
  EXPECT_EQ(given, (std::vector<int>{998, 2, 3}));
  CopyField(e.szSpoolDir, sizeof e.szSpoolDir, "C:\\LPRS\\spool\\");
  EXPECT_EQ(SpoolPath(e, 7), "C:\\LPRS\\spool\\007");
}

}  // namespace
