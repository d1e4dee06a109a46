// Printer DCs over WIN16.INI's [devices] and [ports]: pass-through bytes
// arriving byte for byte in the port's file, jobs appended in order and
// written only at EndDoc, an aborted job leaving nothing, a printer that is
// not set up and a port that cannot be written failing as programs expect.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win16test/testing.h"

namespace {

using win16test::IniSetting;
using win16test::Session;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Pass(HDC dc, const std::string& bytes) {
  std::vector<char> in(2 + bytes.size());
  WORD n = WORD(bytes.size());
  memcpy(in.data(), &n, 2);
  memcpy(in.data() + 2, bytes.data(), bytes.size());
  return Escape(dc, PASSTHROUGH, int(in.size()), in.data(), nullptr);
}

class PrintingTest : public ::testing::Test {
 protected:
  PrintingTest()
      : dir_(win16test::TempDir("printing")),
        session_({{"devices", "Epson FX-80", "raw,LPT1:,LPT3:"},
                  {"ports", "LPT1", dir_ + "/lpt1.out"},
                  {"ports", "LPT2:", dir_ + "/missing/lpt2.out"},
                  {"ports", "LPT3", dir_ + "/jobs"}}) {
    std::filesystem::create_directories(dir_ + "/jobs");
  }
  ~PrintingTest() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
  Session session_;
  DOCINFO doc_{sizeof(DOCINFO), "TestDoc", nullptr};
};

TEST_F(PrintingTest, PassThroughBytesArriveExactlyOneJobAfterAnother) {
  std::string first;
  for (int i = 0; i < 256; ++i) first += char(i);  // 0x1A, CR and LF among them
  first += "\r\n\x1A\r\nend";
  std::string second = "second job\n\x0C";

  HDC dc = CreateDC("raw", "Epson FX-80", "LPT1:", nullptr);
  ASSERT_NE(dc, 0);
  WORD asked = PASSTHROUGH;
  EXPECT_NE(Escape(dc, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&asked), nullptr), 0);
  asked = 99;
  EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&asked), nullptr), 0);
  EXPECT_EQ(Pass(dc, "outside"), SP_ERROR);  // no job open

  ASSERT_GT(StartDoc(dc, &doc_), 0);
  EXPECT_EQ(StartDoc(dc, &doc_), SP_ERROR);  // one job at a time
  EXPECT_EQ(Pass(dc, first.substr(0, 100)), 100);
  EXPECT_EQ(Pass(dc, first.substr(100)), int(first.size() - 100));
  // Nothing reaches the port before EndDoc.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/lpt1.out"));
  EXPECT_GT(EndDoc(dc), 0);
  EXPECT_EQ(Slurp(dir_ + "/lpt1.out"), first);

  ASSERT_GT(StartDoc(dc, &doc_), 0);
  EXPECT_EQ(Pass(dc, second), int(second.size()));
  EXPECT_GT(EndDoc(dc), 0);
  EXPECT_EQ(Slurp(dir_ + "/lpt1.out"), first + second);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(PrintingTest, AnAbortedJobLeavesNothing) {
  HDC dc = CreateDC("RAW.DRV", "Epson FX-80", "lpt1", nullptr);
  ASSERT_NE(dc, 0);
  ASSERT_GT(StartDoc(dc, &doc_), 0);
  EXPECT_GT(Pass(dc, "never printed"), 0);
  EXPECT_GT(AbortDoc(dc), 0);
  EXPECT_EQ(EndDoc(dc), SP_ERROR);  // the job is gone
  // A DC deleted in the middle of a job drops it too.
  ASSERT_GT(StartDoc(dc, &doc_), 0);
  EXPECT_GT(Pass(dc, "nor this"), 0);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/lpt1.out"));
}

TEST_F(PrintingTest, ADirectoryPortGetsAFileForEachJob) {
  HDC a = CreateDC("raw", "Epson FX-80", "LPT3:", nullptr);
  HDC b = CreateDC("raw", "Epson FX-80", "LPT3:", nullptr);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  ASSERT_GT(StartDoc(a, &doc_), 0);
  ASSERT_GT(StartDoc(b, &doc_), 0);
  Pass(a, "job a");
  Pass(b, "job b");
  EXPECT_GT(EndDoc(b), 0);
  EXPECT_GT(EndDoc(a), 0);
  std::vector<std::string> jobs;
  for (auto& e : std::filesystem::directory_iterator(dir_ + "/jobs")) jobs.push_back(Slurp(e.path().string()));
  std::sort(jobs.begin(), jobs.end());
  EXPECT_EQ(jobs, (std::vector<std::string>{"job a", "job b"}));
  DeleteDC(a);
  DeleteDC(b);
}

TEST_F(PrintingTest, APrinterNotSetUpOrAPortThatCannotBeWrittenFails) {
  struct Case {
    const char *driver, *device, *port;
  };
  for (Case c : {Case{"raw", "Other Printer", "LPT1:"}, Case{"pscript", "Epson FX-80", "LPT1:"},
                 Case{"raw", "Epson FX-80", "FILE:"}, Case{"raw", "", "LPT1:"}, Case{"raw", nullptr, "LPT1:"}})
    EXPECT_EQ(CreateDC(c.driver, c.device, c.port, nullptr), 0)
        << c.driver << " " << (c.device ? c.device : "-") << " " << c.port;
  // LPT2 leads into a directory that is not there, LPT4 nowhere.
  for (const char* port : {"LPT2:", "LPT4:"}) {
    HDC dc = CreateDC("raw", "Epson FX-80", port, nullptr);
    ASSERT_NE(dc, 0) << port;
    EXPECT_EQ(StartDoc(dc, &doc_), SP_ERROR) << port;
    EXPECT_EQ(Pass(dc, "x"), SP_ERROR) << port;
    DeleteDC(dc);
  }
  // A count argument smaller than the word says is refused.
  HDC dc = CreateDC("raw", "Epson FX-80", "LPT1:", nullptr);
  ASSERT_GT(StartDoc(dc, &doc_), 0);
  char in[6] = {4, 0, 'a', 'b', 'c', 'd'};
  EXPECT_EQ(Escape(dc, PASSTHROUGH, 3, in, nullptr), SP_ERROR);
  EXPECT_EQ(Escape(dc, PASSTHROUGH, 4, in, nullptr), 4);
  EXPECT_GT(EndDoc(dc), 0);
  EXPECT_EQ(Slurp(dir_ + "/lpt1.out"), "abcd");
  DeleteDC(dc);
}

}  // namespace
