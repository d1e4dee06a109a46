// VNPRINT over the direct printer connection: the run's files reach a TCP
// sink of the test's own on the session's port 35 over one connection; the
// bytes are compared with what the printer must get, written out here from
// the rules of the job header, the page header and the text modes.
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <mutex>

#include "direct_job_file.h"
#include "peertest/scripted_lpd.h"
#include "vnprint_fixture.h"

namespace {

using vnprinttest::DirectJobFields;
using lpdtest::LpdConnection;
using lpdtest::ScriptedLpd;
using vnprinttest::VnprintTest;

constexpr std::time_t kFileTime = 741484148;  // an even second: DOS keeps two-second times

// Takes every byte of each connection until the client closes it.
class PrinterSink {
 public:
  // The 16 MiB asked for is far above any job here, so the read ends when the client closes and a
  // whole connection becomes one entry.
  PrinterSink()
      : server_([this](LpdConnection& c) {
          std::string data = c.Read(size_t(1) << 24);
          std::lock_guard<std::mutex> guard(lock_);
          jobs_.push_back(data);
        }) {}
  int port() const { return server_.port(); }
  int connections() const { return server_.connections(); }
  bool WaitForJobs() { return server_.WaitForScripts(); }
  std::vector<std::string> Jobs() {
    std::lock_guard<std::mutex> guard(lock_);
    return jobs_;
  }

 private:
  // The server is declared after the lock and the list its script uses, so it is built after them
  // and destroyed before them.
  std::mutex lock_;
  std::vector<std::string> jobs_;
  ScriptedLpd server_;
};

// Gives 24 characters, such as "Wed Jun 30 21:49:08 1993"; %e pads a one-digit day with a blank
// and so keeps the length.
std::string TimeText(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
  return text;
}

// The defaults are what a connection given on the command line prints with. Host and file have
// none and must be filled in by each test.
struct Header {
  std::string language = "ascii", margin = "0", outlines = "off", copies = "1", width = "80", length = "63",
              forms = "1", host, file, owner = "ann", rules = "off";
};
// The tabs and the quotes are part of the expected bytes and are compared exactly.
std::string JobHeader(const Header& h) {
  return "@document(language " + h.language + ", ecs on, papermargin visible, leftmargin \"" + h.margin +
         "\",\t\t\toutlines \"" + h.outlines + "\", copies \"" + h.copies + "\", formwidth \"" + h.width +
         "\", formlength \"" + h.length + "\",\t\t\tformsperpage \"" + h.forms + "\", jobheader on, host \"" +
         h.host + "\", file \"" + h.file + "\", owner \"" + h.owner + "\",\t\t\trules \"" + h.rules + "\")";
}

// The page header of a page: rule, CR, path, blanks, time, blanks, page.
std::string PageHeader(int width, const std::string& path, int page, bool plain = false) {
  std::string time = TimeText(kFileTime);
  // For "C:\SHORT.TXT" on 80 columns this is (80 - 24 - 12 - 14) / 2 = 15 on each side. A path too
  // long for the line makes it negative, hence the clamp below.
  int blanks = (width - int(time.size()) - int(path.size()) - 14) / 2;
  if (blanks < 0) blanks = 0;
  return std::string(size_t(width), '_') + "\r" + path + std::string(size_t(blanks), ' ') + time +
         std::string(size_t(blanks), ' ') + "Page " + std::to_string(page) + "\r\n\r\n" + (plain ? "\n" : "");
}

class DirectPrint : public VnprintTest {
 protected:
  void SetUp() override { ASSERT_GT(sink_.port(), 0); }
  void StartDirect() {
    // The program connects to port 35; the session's port map leads that to whatever port the sink
    // was given.
    StartSession(0, 1, {{"winsock", "portmap", "35:" + std::to_string(sink_.port())}});
  }
  std::string File(const std::string& name, const std::string& data) {
    MakeFile("C:\\" + name, data);
    // The page header shows the file's time, so a fixed one makes the expected bytes predictable.
    utimbuf times{kFileTime, kFileTime};
    utime(session_->HostPath(name).c_str(), &times);
    return "C:\\" + name;
  }
  void RunJob(const DirectJobFields& f) {
    std::ofstream(session_->HostPath("DIRECT.PR"), std::ios::binary) << vnprinttest::DirectJobFileBytes(f);
    Run("C:\\DIRECT.PR");
  }
  // Drops the files, waits for the run to end, gives what the printer got.
  std::string Print(const std::vector<std::string>& names) {
    // Counted before the drop, so that a connection of an earlier run cannot satisfy the wait
    // below.
    int before = sink_.connections();
    Drop(names);
    // Both conditions are needed: the progress may read 0 before the run has begun, and a
    // connection alone does not mean that the run is over.
    EXPECT_TRUE(win16test::PumpUntil([&] { return sink_.connections() > before && PrintProgress() == 0; }, 20000));
    // The sink adds a job when its connection closes, so the list is read only after the scripts
    // have ended.
    EXPECT_TRUE(sink_.WaitForJobs());
    auto jobs = sink_.Jobs();
    return jobs.empty() ? "" : jobs.back();
  }
  PrinterSink sink_;
};

TEST_F(DirectPrint, FormattedTextGetsTheJobHeaderPageHeaderLineEndsAndTheFinalCrFf) {
  StartDirect();
  File("SHORT.TXT", "one\ttwo\nthree\n");
  Run("1 127.0.0.1 ann");
  std::string got = Print({"SHORT.TXT"});
  Header h;
  h.host = LocalHost();
  h.file = "C:\\SHORT.TXT";
  // Formatted text keeps the tab and turns each line feed into CR LF; CR FF ends the file.
  EXPECT_EQ(got, JobHeader(h) + PageHeader(80, "C:\\SHORT.TXT", 1) + "one\ttwo\r\nthree\r\n\r\f");
  EXPECT_TRUE(boxes_.All().empty());
  EXPECT_EQ(sink_.connections(), 1);
}

TEST_F(DirectPrint, PagesBreakAfterSixtyOneLinesEachWithTheHeaderAgain) {
  StartDirect();
  std::string text, expected_text;
  // 130 lines fill two pages of 61 and leave 8 for the third, so both breaks and a short last page
  // are covered.
  for (int i = 1; i <= 130; ++i) text += "L" + std::to_string(i) + "\n";
  File("LONG.TXT", text);
  Run("1 127.0.0.1 ann");
  std::string got = Print({"LONG.TXT"});
  Header h;
  h.host = LocalHost();
  h.file = "C:\\LONG.TXT";
  std::string expected = JobHeader(h) + PageHeader(80, h.file, 1);
  for (int i = 1; i <= 130; ++i) {
    expected += "L" + std::to_string(i);
    // At a break CR FF takes the place of the line's CR LF, and the next page's header follows
    // directly.
    if (i == 61) expected += "\r\f" + PageHeader(80, h.file, 2);
    else if (i == 122) expected += "\r\f" + PageHeader(80, h.file, 3);
    else expected += "\r\n";
  }
  expected += "\r\f";
  EXPECT_EQ(got, expected);
}

TEST_F(DirectPrint, PlainTextOfTwoFilesExpandsTabsEndsLinesWithEscOAndFillsEvenPages) {
  StartDirect();
  File("A.TXT", "a\tb\n");
  File("B.TXT", "x\fy\n");
  DirectJobFields f;
  f.mode = 2;
  f.pageHeader = 0;
  f.escO = 1;
  f.formsPerPage = 2;
  f.language = "plaintext noheader";
  f.outlines = f.rules = "on";  // plain text sends "off" whatever they say
  f.leftMargin = 7;
  f.copies = 3;
  RunJob(f);
  std::string got = Print({"A.TXT", "B.TXT"});
  Header h;
  h.language = "plaintext noheader";
  h.margin = "7";
  h.copies = "3";
  h.forms = "2";
  h.host = LocalHost();
  h.file = "C:\\A.TXT";
  // The tab becomes eight blanks whatever its column. ESC O stands at the start and again after
  // the line end, and this file's single page gets one form feed.
  std::string first = "\x1bO" "a        b\r\n\x1bO" "\r\f";
  // The second file: a form feed before it; its own form feed starts page
  // 2, and an even last page of two forms per sheet gets a second one.
  std::string second = "\f\x1bO" "x\f\ry\r\n\x1bO" "\r\f\f";
  EXPECT_EQ(got, JobHeader(h) + first + second) << "one connection, the job header once";
  EXPECT_EQ(sink_.connections(), 1);
  EXPECT_TRUE(boxes_.All().empty());
}

TEST_F(DirectPrint, PassThroughSendsEveryByteWhateverTheLanguageAndNothingBeforeIt) {
  StartDirect();
  // The literal is split because "\x1ac" would be read as one escape. The length of 9 counts both
  // 0x1A bytes, the DOS end-of-text mark, which must not cut the file short here.
  const std::string raw("a\r\nb\x1a" "c\r\n\x1a", 9);
  File("RAW.BIN", raw);
  // The page header setting must make no difference in this mode: both rounds expect the job
  // header, the raw bytes and one form feed.
  for (int header : {0, 1}) {
    SCOPED_TRACE(header);
    DirectJobFields f;
    f.mode = 1;
    f.pageHeader = header;
    f.language = "ascii";
    RunJob(f);
    std::string got = Print({"RAW.BIN"});
    Header h;
    h.host = LocalHost();
    h.file = "C:\\RAW.BIN";
    EXPECT_EQ(got, JobHeader(h) + raw + "\f");
    Stop();
  }
}

TEST_F(DirectPrint, AnEmptyFilePrintsAnEmptyJob) {
  StartDirect();
  File("EMPTY.TXT", "");
  struct Case {
    int mode;
    // Formatted text still prints a page header and CR FF for an empty file, while pass-through
    // sends just the form feed.
    std::string body;
  } cases[] = {{0, PageHeader(80, "C:\\EMPTY.TXT", 1) + "\r\f"}, {1, "\f"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    DirectJobFields f;
    f.mode = c.mode;
    RunJob(f);
    std::string got = Print({"EMPTY.TXT"});
    Header h;
    h.host = LocalHost();
    h.file = "C:\\EMPTY.TXT";
    EXPECT_EQ(got, JobHeader(h) + c.body);
    EXPECT_TRUE(boxes_.All().empty());
    Stop();
  }
}

TEST_F(DirectPrint, AHeaderLongerThanTheSendBufferGoesOutWhole) {
  StartDirect();
  File("W.TXT", std::string(600, 'w') + "\n");
  DirectJobFields f;
  // The long language and owner, with the 132-column page header of 261 bytes, push the two
  // headers past 520 bytes; the assertion below makes sure that they do.
  f.language = std::string(149, 'l');
  f.user = std::string(39, 'u');
  f.formWidth = 132;
  RunJob(f);
  std::string got = Print({"W.TXT"});
  Header h;
  h.language = f.language;
  h.owner = f.user;
  h.width = "132";
  h.host = LocalHost();
  h.file = "C:\\W.TXT";
  std::string header = JobHeader(h) + PageHeader(132, "C:\\W.TXT", 1);
  ASSERT_GT(header.size(), 520u);
  // The 600 characters stay on one line although the form is 132 wide: the text is not wrapped.
  EXPECT_EQ(got, header + std::string(600, 'w') + "\r\n\r\f");
}

TEST_F(DirectPrint, AMissingFileEndsTheRunWithItsMessage) {
  StartDirect();
  File("GONE.TXT", "x\n");
  Run("1 127.0.0.1 ann");
  // Removed after the program has started and before the drop, so the run itself meets the missing
  // file.
  std::remove(session_->HostPath("GONE.TXT").c_str());
  int before = sink_.connections();
  Drop({"GONE.TXT"});
  ASSERT_TRUE(win16test::PumpUntil([&] { return boxes_.Shown("GONE.TXT"); }, 20000));
  // The connection is made even though the file cannot be read, and the run must still come to its
  // end.
  EXPECT_TRUE(win16test::PumpUntil([&] { return PrintProgress() == 0 && sink_.connections() > before; }, 5000));
  EXPECT_TRUE(sink_.WaitForJobs());
}

}  // namespace
