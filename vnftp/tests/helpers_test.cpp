// The pure helpers of VNFTP by table: remote name limits, extension
// translation, the older form's password, the result messages and error
// text, the transfer counter, the command line, the recent-file pruning
// and the remote overwrite decision.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "notice_texts.h"
#include "session_doc.h"
#include "startup_rules.h"
#include "transfer_helpers.h"
#include "transfer_names.h"

namespace {

TEST(TransferNames, LongestRemoteNamePerHostType) {
  struct Case {
    int host;
    int longest;
  } cases[] = {{kHostUnix, 256}, {kHostDos, 12}, {kHostNt, 12}, {kHostVms, 78},
               {kHostVm, 21},    {kHostMac, 31}, {kHostMvs, 31}, {kHostOther, 31}};
  // The limit follows from the host type alone; kHostOther gets the same 31 as kHostMac and
  // kHostMvs.
  for (const Case& c : cases) EXPECT_EQ(MaxRemoteNameLength(c.host), c.longest) << c.host;
}

TEST(TransferNames, ExtensionTranslationByDirection) {
  CStringList list;
  // The left side is the local extension and the right side the remote one. ====> applies to
  // uploads (direction 1), <==== to downloads (direction 0), and <===> to both.
  list.AddTail("txt ====> TXT");
  list.AddTail("doc <==== DOC");
  list.AddTail("htm <===> html");
  list.AddTail("bad===>arrow");  // no blanks around the arrow: passed over
  list.AddTail("tar.gz ====> tgz");
  struct Case {
    const char* name;
    int direction;
    const char* expected;
  } cases[] = {
      {"readme.txt", 1, "readme.TXT"},   {"README.TXT", 1, "README.TXT"},  // upload matches without case
      {"readme.TXT", 0, "readme.TXT"},                                       // not a download entry
      {"letter.DOC", 0, "letter.doc"},   {"letter.doc", 0, "letter.doc"},  // download: case counts
      {"letter.doc", 1, "letter.doc"},                                       // not an upload entry
      {"index.htm", 1, "index.html"},    {"index.html", 0, "index.htm"},   // both ways
      {"noextension", 1, "noextension"}, {"trailing.", 1, "trailing."},
      {"x.arrow", 0, "x.arrow"},         {"a.tar.gz", 1, "a.tgz"},         // all after the first '.'
  };
  for (const Case& c : cases) {
    char out[64];
    // The result is TRUE even when no entry matches; the name is then copied unchanged, as with
    // "noextension". FALSE is kept for a result that does not fit.
    EXPECT_TRUE(TranslateExtension(c.name, out, sizeof out, c.direction, list));
    EXPECT_STREQ(out, c.expected) << c.name << " direction " << c.direction;
  }
  // Room for seven characters and the closing zero, so "longname.txt" becomes "longnam". The cut
  // text is still written and terminated although the call returns FALSE.
  char small[8];
  EXPECT_FALSE(TranslateExtension("longname.txt", small, sizeof small, 1, list)) << "cut to the buffer";
  EXPECT_STREQ(small, "longnam");
}

TEST(TransferNames, UnscrambleIsItsOwnInverseAndBounded) {
  const char plain[] = "secret-Pass";
  for (int start : {0, 7, 19, 45}) {
    char scrambled[32], back[32];
    // The same call scrambles and unscrambles, provided start and length are the same both times.
    // The length, 11 here, leaves out the closing zero.
    UnscramblePassword(plain, scrambled, sizeof scrambled, start, int(sizeof plain - 1));
    EXPECT_STRNE(scrambled, plain);
    UnscramblePassword(scrambled, back, sizeof back, start, int(sizeof plain - 1));
    EXPECT_STREQ(back, plain) << start;
  }
  char tiny[4];
  UnscramblePassword(plain, tiny, sizeof tiny, 0, int(sizeof plain - 1));
  // Of the 11 characters a four-byte buffer takes three and the closing zero. A size of 3 shows
  // that the text was both cut and terminated.
  EXPECT_EQ(std::string(tiny).size(), 3u) << "never past the buffer";
}

TEST(NoticeTexts, ResultMessagesAndWhetherTheyAsk) {
  struct Case {
    int result;
    UINT id;
    bool asks;
  } cases[] = {{1001, 61300, false}, {1002, 61301, false}, {1003, 61302, false}, {1004, 61303, false},
               {1005, 57671, false}, {1006, 61304, false}, {1007, 61305, false}, {1012, 61319, true},
               {1013, 57670, false}, {1020, 61320, false}, {1021, 61308, false}, {1023, 61309, false},
               {1024, 61310, false}, {1035, 61311, true},  {1037, 61312, false}, {1039, 61318, false},
               {1040, 59181, false}, {1041, 59181, false}, {1043, 61322, false}, {1044, 61313, false},
               {10061, 61313, false}};
  // Just 1012 and 1035 ask whether to go on. Several codes may share one string: 1040 and 1041 do,
  // and so do 1044 and the socket error 10061, so the string id does not tell which error it was.
  for (const Case& c : cases) {
    ResultMessage m = MessageForResult(c.result);
    EXPECT_EQ(m.string_id, c.id) << c.result;
    EXPECT_EQ(m.asks, c.asks) << c.result;
  }
  // The code goes in brackets after the message, and the server's reply follows its label. With a
  // null reply the label is left out too, so no empty " Reply: " remains.
  EXPECT_EQ(ErrorReportText("Failed: ", "Closed. ", 1012, " Reply: ", "426 Aborted."),
            "Failed: Closed. (1012) Reply: 426 Aborted.");
  EXPECT_EQ(ErrorReportText("Failed: ", "Refused. ", 10061, " Reply: ", nullptr), "Failed: Refused. (10061)");
}

TEST(NoticeTexts, TransferCounterInKilobytes) {
  struct Case {
    LONG bytes;
    const char* shown;
  } cases[] = {{0, ""}, {1023, ""}, {1024, "    1K"}, {1536000, " 1500K"}, {102400000, "100000K"}};
  // Whole kilobytes of 1024 bytes, right-aligned to five places: 1536000 / 1024 = 1500 gives "
  // 1500K". Below 1024 bytes the text is empty. The width is a minimum, so 100000 takes six places
  // and is not cut.
  for (const Case& c : cases) EXPECT_EQ(KilobyteCounterText(c.bytes), c.shown) << c.bytes;
}

TEST(StartupRules, CommandLines) {
  struct Case {
    const char* line;
    CommandLine::Kind kind;
    const char* file;
    bool edit;
  } cases[] = {
      {"", CommandLine::kNewSession, "", false},
      {"-", CommandLine::kConnectAtOnce, "", false},
      {"work", CommandLine::kSessionFile, "work.ft", false},
      {"work -e", CommandLine::kSessionFile, "work.ft", true},
      {"work.ft -e", CommandLine::kSessionFile, "work.ft", true},
      {"C:\\A.DIR\\WORK", CommandLine::kSessionFile, "C:\\A.DIR\\WORK", false},  // a '.' anywhere counts
      {"work x.y", CommandLine::kSessionFile, "work", false},
  };
  // The first word is the file, and ".ft" is added when the line has no '.'. In "work x.y" the '.'
  // belongs to the second word, yet it still keeps "work" without an extension. "-e" sets
  // edit_only and never becomes part of the name.
  for (const Case& c : cases) {
    CommandLine parsed = ParseCommandLine(c.line);
    EXPECT_EQ(parsed.kind, c.kind) << c.line;
    EXPECT_EQ(parsed.file, c.file) << c.line;
    EXPECT_EQ(parsed.edit_only, c.edit) << c.line;
  }
}

TEST(StartupRules, RecentFilesAreRewrittenWheneverTheyChange) {
  // The existence check is passed in as a function, so a set of names replaces the disk.
  std::set<std::string> there = {"A.FT", "C.FT", "D.FT"};
  auto exists = [&](const std::string& p) { return there.count(p) > 0; };
  struct Case {
    std::array<std::string, 4> read;
    std::array<std::string, 4> kept;
    bool changed;
  } cases[] = {
      {{"A.FT", "", "C.FT", "D.FT"}, {"A.FT", "C.FT", "D.FT", ""}, true},
      // A file that has gone is dropped even when no entry was empty.
      {{"A.FT", "GONE.FT", "C.FT", "D.FT"}, {"A.FT", "C.FT", "D.FT", ""}, true},
      {{"A.FT", "C.FT", "D.FT", ""}, {"A.FT", "C.FT", "D.FT", ""}, false},
      {{"", "", "", ""}, {"", "", "", ""}, false},
  };
  for (const Case& c : cases) {
    // Kept entries retain their order, move to the front and are padded with empty ones. changed
    // compares the result with what was read: a gap before C.FT counts as a change, while empty
    // entries at the end do not.
    RecentFiles r = PruneRecentFiles(c.read, exists);
    EXPECT_EQ(r.entries, c.kept);
    EXPECT_EQ(r.changed, c.changed);
  }
}

TEST(TransferHelpers, RemoteOverwriteAsksUnlessTheListingShowsTheNameFree) {
  struct Case {
    RemoteCheck outcome;
    int listed;
    bool asks;
  } cases[] = {{kRemoteCheckListed, 1, true}, {kRemoteCheckListed, 0, false}, {kRemoteCheckFailed, 0, true}};
  // A listing that failed also reports 0 matches, but that does not show the name to be free. The
  // outcome therefore counts before the number, and {kRemoteCheckFailed, 0} still asks.
  for (const Case& c : cases) EXPECT_EQ(RemoteOverwriteNeedsQuestion(c.outcome, c.listed), c.asks);
}

}  // namespace
