// The hosts-file reader with each program's settings: the format's
// comments, fields and aliases, line ends of both systems, the last line
// without an end, over-long lines, a missing file, and where each program
// looks for the file and what it does at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/hosts_file.h"
#include "win16test/testing.h"

namespace {

// Holds copies of the names, because the reader's own pointers lead into a line buffer that the
// next read overwrites.
struct Entry {
  std::string name;
  std::vector<std::string> aliases;
  bool operator==(const Entry&) const = default;
};

// Lets a failed comparison print the names instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  out << e.name << " [";
  for (const std::string& a : e.aliases) out << " " << a;
  return out << " ]";
}

// Each test gets a fresh session, so no hosts file is left over from another test.
class HostsFile : public ::testing::Test {
 protected:
  // Binary mode keeps CR LF pairs and a missing last line end exactly as given. The temporary
  // stream closes at the end of its statement, so the bytes are in the file before a reader opens
  // it.
  void Write(const std::string& relative, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(session.HostPath(relative)).parent_path());
    std::ofstream(session.HostPath(relative), std::ios::binary) << bytes;
  }

  // Reads until the reader gives null, which for some settings also closes the file.
  static std::vector<Entry> ReadAll(HostsFileReader& reader) {
    std::vector<Entry> entries;
    while (hostent* h = GetHostsEntry(reader)) {
      Entry e{h->h_name, {}};
      for (char** a = h->h_aliases; *a; ++a) e.aliases.push_back(*a);
      entries.push_back(e);
      // Stops a reader that keeps starting over, so that the test fails on its entries instead of
      // hanging.
      if (entries.size() > 1000) break;
    }
    return entries;
  }

  win16test::Session session;
};

// Lines with an address but no name are dropped, even with blanks after the address, while a last
// line without an end still counts.
TEST_F(HostsFile, TheFormatAsTheFtpClientReadsIt) {
  std::string twenty;
  for (int i = 1; i <= 20; ++i) twenty += " a" + std::to_string(i);
  Write("net/hosts",
        "# hosts of the office\n"
        "127.0.0.1 localhost loopback\n"
        "\n"
        "10.0.0.1\n"
        "10.0.0.2 \t \n"
        "   \n"
        "10.0.0.3\talpha \t beta\tgamma  # the print server\n"
        "#10.0.0.4 commented\n"
        "  10.0.0.5 indented\n"
        "10.0.0.6 many" + twenty + "\n"
        "10.0.0.7 last");
  HostsFileReader reader(kFtpClientHosts, "C:\\NET");
  // The line carries twenty aliases, but the settings keep 17; a18 to a20 are ignored and do not
  // spill into the next entry.
  std::vector<std::string> seventeen;
  for (int i = 1; i <= 17; ++i) seventeen.push_back("a" + std::to_string(i));
  std::vector<Entry> expected = {
      {"localhost", {"loopback"}}, {"alpha", {"beta", "gamma"}}, {"indented", {}}, {"many", seventeen}, {"last", {}},
  };
  EXPECT_EQ(ReadAll(reader), expected);
}

// With these settings the address list holds one zeroed address and then the null that ends it,
// while the length is 0.
TEST_F(HostsFile, TheEntryHasTheHostEntryLayout) {
  Write("hosts", "10.1.2.3 alpha beta\n");
  HostsFileReader reader(kFtpClientHosts, "");
  hostent* h = GetHostsEntry(reader);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->h_addrtype, AF_INET);
  EXPECT_EQ(h->h_length, 0);
  ASSERT_NE(h->h_addr_list[0], nullptr);
  EXPECT_EQ(h->h_addr_list[1], nullptr);
  EXPECT_EQ(std::string(h->h_addr_list[0], 4), std::string(4, '\0')) << "the address is never read";
  EXPECT_GE(h->h_name, reader.line.data());
  EXPECT_LT(h->h_name, reader.line.data() + reader.line.size()) << "names point into the line buffer";
}

// ReadLine hands out CR LF as a single '\n', so no CR sticks to the last name of a line. The two
// directories also differ in their final backslash, which HostsFilePath adds only where it is
// missing.
TEST_F(HostsFile, FilesOfBothSystemsReadTheSame) {
  Write("dos/hosts", "10.0.0.1 alpha beta\r\n# note\r\n10.0.0.2\tgamma\r\n10.0.0.3 delta");
  Write("unix/hosts", "10.0.0.1 alpha beta\n# note\n10.0.0.2\tgamma\n10.0.0.3 delta");
  HostsFileReader dos(kFtpClientHosts, "C:\\DOS\\");
  HostsFileReader unix(kFtpClientHosts, "C:\\UNIX");
  std::vector<Entry> expected = {{"alpha", {"beta"}}, {"gamma", {}}, {"delta", {}}};
  EXPECT_EQ(ReadAll(dos), expected);
  EXPECT_EQ(ReadAll(unix), expected);
}

// A line longer than the buffer is taken once, cut to the buffer; its tail
// never becomes an entry of its own.
TEST_F(HostsFile, AnOverlongLineGivesOneEntry) {
  // The line has 423 characters before its end. The 200-byte buffer keeps 199 of them, and the
  // other 224 and the line end are dropped in two pieces, 127 and 98 bytes long. The first 17
  // aliases lie well within the kept part.
  std::string aliases;
  for (int i = 0; i < 60; ++i) aliases += " tail" + std::to_string(i);
  Write("hosts", "10.0.0.1 long" + aliases + "\n10.0.0.2 next\n");
  HostsFileReader reader(kFtpClientHosts, "");
  std::vector<Entry> entries = ReadAll(reader);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "long");
  EXPECT_EQ(entries[0].aliases.size(), 17u);
  EXPECT_EQ(entries[1], (Entry{"next", {}}));
}

// A failed open leaves the handle at -1, so the close has nothing to do and reports success.
TEST_F(HostsFile, AMissingFileGivesNothing) {
  for (const HostsFileSettings* settings : {&kFtpClientHosts, &kPrintClientHosts, &kNetDriverHosts}) {
    HostsFileReader reader(*settings, "C:\\NOWHERE");
    EXPECT_EQ(GetHostsEntry(reader), nullptr);
    EXPECT_EQ(reader.handle, -1);
    EXPECT_EQ(CloseHostsFile(reader), 0);
  }
}

TEST_F(HostsFile, TheFtpClientStartsAgainAfterTheEndOrAClose) {
  Write("hosts", "1.1.1.1 one\n2.2.2.2 two\n");
  HostsFileReader reader(kFtpClientHosts, "");
  std::vector<Entry> both = {{"one", {}}, {"two", {}}};
  EXPECT_EQ(ReadAll(reader), both);
  EXPECT_EQ(reader.handle, -1) << "closed at the end";
  // The handle was closed at the end, so the next call opens the file anew and begins with the
  // first line.
  EXPECT_EQ(ReadAll(reader), both);

  // Only one of the two entries is read before the close: the position is not remembered, and the
  // next entry is "one" again, not "two".
  ASSERT_NE(GetHostsEntry(reader), nullptr);
  EXPECT_EQ(CloseHostsFile(reader), 0);
  EXPECT_EQ(CloseHostsFile(reader), 0) << "closing a closed reader does nothing";
  hostent* first = GetHostsEntry(reader);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->h_name, "one");
}

// Here the end sets at_end and leaves the handle alone. Further calls give null until
// CloseHostsFile clears the flag.
TEST_F(HostsFile, ThePrintClientKeepsTheFileOpenAtTheEnd) {
  Write("lpr/hosts", "1.1.1.1 one alias\n");
  HostsFileReader reader(kPrintClientHosts, "C:\\LPR");
  EXPECT_EQ(ReadAll(reader), (std::vector<Entry>{{"one", {"alias"}}}));
  EXPECT_GE(reader.handle, 0) << "left open";
  EXPECT_EQ(GetHostsEntry(reader), nullptr);
  EXPECT_EQ(CloseHostsFile(reader), 0);
  EXPECT_EQ(ReadAll(reader).size(), 1u) << "after the close it starts again";

  // This file does exist in the current directory, so the null below comes from the setting and
  // not from a missing file.
  Write("hosts", "1.1.1.1 one\n");
  HostsFileReader no_directory(kPrintClientHosts, "");
  EXPECT_EQ(GetHostsEntry(no_directory), nullptr) << "an empty directory names no file";
}

// With room for no aliases the list is just its closing null, and "beta" is passed over. The
// length is 4 although the address list is empty.
TEST_F(HostsFile, TheNetworkDriverTakesNamesOnly) {
  Write("VANTREL/HOSTS", "10.0.0.1\talpha beta\n");
  HostsFileReader reader(kNetDriverHosts, "C:\\VANTREL");
  hostent* h = GetHostsEntry(reader);
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(h->h_name, "alpha");
  EXPECT_EQ(h->h_aliases[0], nullptr);
  EXPECT_EQ(h->h_length, 4);
  EXPECT_EQ(h->h_addr_list[0], nullptr);
  EXPECT_EQ(GetHostsEntry(reader), nullptr);
  EXPECT_GE(reader.handle, 0);
}

// The path size includes the NUL. For the network driver, 3 + 54 + 6 characters and the NUL make
// exactly 64, and one more D gives no path at all. For the FTP client the limit is 261: 3 + 251 +
// 6 + 1 fits, 252 does not.
TEST_F(HostsFile, WhereEachProgramLooks) {
  struct Case {
    const HostsFileSettings* settings;
    std::string directory, path;
  } cases[] = {
      {&kFtpClientHosts, "", "hosts"},
      {&kFtpClientHosts, "C:\\VANTREL\\", "C:\\VANTREL\\hosts"},
      {&kFtpClientHosts, "C:\\VANTREL", "C:\\VANTREL\\hosts"},
      {&kPrintClientHosts, "", ""},
      {&kPrintClientHosts, "D:\\ETC", "D:\\ETC\\hosts"},
      {&kNetDriverHosts, "", "HOSTS"},
      {&kNetDriverHosts, "C:\\VANTREL", "C:\\VANTREL\\HOSTS"},
      {&kNetDriverHosts, "C:\\" + std::string(54, 'D'), "C:\\" + std::string(54, 'D') + "\\HOSTS"},
      {&kNetDriverHosts, "C:\\" + std::string(55, 'D'), ""},
      {&kFtpClientHosts, "C:\\" + std::string(251, 'D'), "C:\\" + std::string(251, 'D') + "\\hosts"},
      {&kFtpClientHosts, "C:\\" + std::string(252, 'D'), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostsFilePath(*c.settings, c.directory), c.path) << c.settings->file_name << " " << c.directory;
  }
}

}  // namespace

namespace {

TEST_F(HostsFile, TheAddressFieldOfEachEntryAsWritten) {
  Write("hosts", "# office\n  10.1.2.3\talpha beta\n0x0a000001 gamma#x\n10.9.9.9\n127.0.0.1 last");
  HostsFileReader reader(kNetDriverHosts, "");
  // No file is open yet and no name is set, so there is no line to take an address from.
  EXPECT_EQ(HostsEntryAddress(reader), "") << "before any entry";
  // Each address is fetched before the next entry is read, since it is taken from the line still
  // in the buffer.
  std::vector<std::pair<std::string, std::string>> seen;
  while (hostent* h = GetHostsEntry(reader)) seen.emplace_back(h->h_name, HostsEntryAddress(reader));
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                      {"alpha", "10.1.2.3"}, {"gamma", "0x0a000001"}, {"last", "127.0.0.1"}}));
}

}  // namespace
