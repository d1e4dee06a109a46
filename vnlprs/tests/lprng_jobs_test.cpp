// Jobs from LPRng's lpr arriving byte for byte at the printer ports: text
// with its line ends completed, binary (lpr -l) unchanged, with and
// without form feed, the control file first or the data files first,
// several data files in one job; the queue listing with lpq, removal with
// lprm; unknown and switched-off queues refused with their texts; the
// thirty-first job refused while thirty wait.
#include <filesystem>

#include "lprng_client.h"
#include "lprs_fixture.h"

namespace {

using lprstest::ClientRun;
using lprstest::LprngClient;
using lprstest::LprsTest;

std::string AllBytes(size_t size, unsigned seed) {
  std::string s(size, '\0');
  unsigned x = seed;
  for (size_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = char(i < 256 ? i : (x >> 16) & 0xFF);
  }
  return s;
}

class LprngJobs : public LprsTest {};

TEST_F(LprngJobs, TextIsCompletedBinaryPassesAndEveryDataFileOfAJobPrints) {
  StartSession();
  ASSERT_TRUE(Run());
  LprngClient client(port_);
  std::string text = "one\ntwo\rthree\r\nfour";
  ClientRun r = client.Run("lpr", "lpt1", {client.File("text.txt", text)});
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string text_printed = "one\r\ntwo\n\rthree\r\nfour\r\f";
  ASSERT_TRUE(WaitPrinted(1, text_printed.size()));
  EXPECT_EQ(Printed(1), text_printed);
  // A job ending in a line feed leaves nothing behind for the next one.
  r = client.Run("lpr", "lpt1", {client.File("end.txt", "end\n")});
  ASSERT_EQ(r.status, 0) << r.output;
  r = client.Run("lpr", "lpt1", {client.File("next.txt", "next")});
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string three = text_printed + "end\n\r\f" + "next\r\f";
  ASSERT_TRUE(WaitPrinted(1, three.size()));
  EXPECT_EQ(Printed(1), three);

  // Binary: every byte value, more than a block of the socket and of the
  // printer, and a DOS text of many blocks whose pairs pass as they are.
  std::string binary = AllBytes(70000, 7);
  r = client.Run("lpr", "lpt2", {"-l", client.File("data.bin", binary)});
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_TRUE(WaitPrinted(2, binary.size() + 2));
  EXPECT_TRUE(Printed(2) == binary + "\r\f") << Printed(2).size();

  std::string a, b;
  for (int i = 0; i < 400; ++i) a += "line " + std::to_string(i) + "\r\n";
  b = "second file\r\n";
  r = client.Run("lpr", "lpt3", {client.File("a.txt", a), client.File("b.txt", b)});
  ASSERT_EQ(r.status, 0) << r.output;
  std::string both = a + "\r\f" + b + "\r\f";
  ASSERT_TRUE(WaitPrinted(3, both.size()));
  EXPECT_TRUE(Printed(3) == both) << Printed(3).size() << " of " << both.size();
  // Printed jobs leave nothing in the spool directory.
  EXPECT_TRUE(win16test::PumpUntil([&] { return SpoolFiles().empty() && JobLines() == 0; }));
}

TEST_F(LprngJobs, DataFilesFirstAndNoFormFeed) {
  StartSession();
  WriteIni("[LPT1]\nName=raw\nOn=1\nFormFeed=0\n");
  ASSERT_TRUE(Run());
  LprngClient client(port_, "send_data_first\n");
  std::string binary = AllBytes(3000, 3);
  std::string second = AllBytes(600, 9);
  ClientRun r = client.Run("lpr", "raw", {"-l", client.File("a.bin", binary), client.File("b.bin", second)});
  ASSERT_EQ(r.status, 0) << r.output;
  std::string printed = binary + "\r" + second + "\r";
  ASSERT_TRUE(WaitPrinted(1, printed.size()));
  EXPECT_TRUE(Printed(1) == printed) << Printed(1).size();
}

TEST_F(LprngJobs, RefusalsListingAndRemoval) {
  // LPT1 leads into a directory that is not there: its jobs wait.
  StartSession(1, {{"ports", "LPT1", out_ + "/missing/lpt1.out"}});
  WriteIni("[LPT1]\nName=held\nOn=1\n[LPT2]\nName=off\nOn=0\n[LPT3]\nOn=1\n");
  ASSERT_TRUE(Run());
  LprngClient client(port_);
  std::string file = client.File("job.txt", "a job\n");

  ClientRun r = client.Run("lpr", "nosuch", {file});
  EXPECT_NE(r.status, 0);
  // lpr takes the reply's first byte as its code and shows the rest.
  EXPECT_NE(r.output.find("nknown printer"), std::string::npos) << r.output;
  r = client.Run("lpr", "off", {file});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.output.find("rinter off is off."), std::string::npos) << r.output;

  r = client.Run("lpq", "held", {});
  EXPECT_NE(r.output.find("no entries"), std::string::npos) << r.output;
  for (int i = 0; i < 30; ++i) {
    r = client.Run("lpr", "held", {file});
    ASSERT_EQ(r.status, 0) << i << ": " << r.output;
  }
  r = client.Run("lpr", "held", {file});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.output.find("rinter queue full"), std::string::npos) << r.output;
  EXPECT_EQ(JobLines(), 30u);

  r = client.Run("lpq", "held", {});
  EXPECT_NE(r.output.find(" 1 Job Size:       6 bytes, ID:  0, User: "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("30 Job Size:       6 bytes, ID: 29, User: "), std::string::npos) << r.output;

  // lprm removes the sender's own job by its number.
  r = client.Run("lprm", "held", {"5"});
  EXPECT_TRUE(win16test::PumpUntil([&] { return JobLines() == 29; })) << r.output;
  r = client.Run("lpq", "held", {});
  EXPECT_EQ(r.output.find("ID:  5,"), std::string::npos) << r.output;
  EXPECT_EQ(SpoolFiles().size(), 29u);
  // A number still queued is never given to a new job: the next is 30.
  r = client.Run("lpr", "held", {file});
  ASSERT_EQ(r.status, 0) << r.output;
  r = client.Run("lpq", "held", {});
  EXPECT_NE(r.output.find("ID: 30,"), std::string::npos) << r.output;
}

}  // namespace
