// The test support itself: free ports that parallel tests do not share.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "win16test/testing.h"

namespace {

TEST(TestSupport, FreePortsAreFreshAndOutsideTheEphemeralRange) {
  int low = 32768, high = 60999;
  if (FILE* f = fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
    if (fscanf(f, "%d %d", &low, &high) != 2) low = 32768, high = 60999;
    fclose(f);
  }
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    int port = win16test::FreePort();
    ASSERT_GT(port, 1023);
    EXPECT_TRUE(port < low || port > high) << port << " may be taken by an outgoing connection";
    EXPECT_TRUE(seen.insert(port).second) << port << " handed out twice";
  }
}

}  // namespace
