// The print client's hosts list: names of the usable lines of the hosts
// file in its directory; no directory, no file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "print_hosts.h"
#include "win/dosrt.h"
#include "win16test/testing.h"

namespace {

std::vector<std::string> Names() {
  std::vector<std::string> names;
  while (hostent* entry = GetPrintHostsEntry()) names.emplace_back(entry->h_name);
  ClosePrintHostsFile();
  return names;
}

TEST(PrintHosts, TheUsableLinesGiveTheirNames) {
  win16test::Session session;
  _mkdir("C:\\NET");
  std::ofstream(session.HostPath("NET/hosts"), std::ios::binary)
      << "10.0.0.1 alpha beta\n# 10.0.0.2 commented\n10.0.0.3\tgamma # a comment\n10.0.0.4 last";
  SetPrintHostsDirectory("C:\\NET");
  // (the shared reader takes a last line without its line feed too)
  const std::vector<std::string> all{"alpha", "gamma", "last"};
  EXPECT_EQ(Names(), all);
  EXPECT_EQ(Names(), all) << "closed, it starts again at the top";
  SetPrintHostsDirectory("C:\\NET\\");
  EXPECT_EQ(Names(), all);
  SetPrintHostsDirectory("");
  EXPECT_TRUE(Names().empty()) << "no directory: no hosts file";
  SetPrintHostsDirectory("C:\\NOWHERE");
  EXPECT_TRUE(Names().empty());
  SetPrintHostsDirectory("");
}

}  // namespace
