// The test support itself: free ports that parallel tests do not share.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>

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

// A peer dies with the test that started it, even when the test dies
// without stopping it, and never holds the test's output open.
bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

TEST(TestSupport, PeersDieWithTheirTest) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    // A test that starts a peer and dies at once, without stopping it.
    close(fds[0]);
    win16test::PeerProcess peer({"sleep", "600"});
    int pid = peer.pid();
    if (write(fds[1], &pid, sizeof pid) != sizeof pid) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  int peer = -1;
  ASSERT_EQ(read(fds[0], &peer, sizeof peer), ssize_t(sizeof peer));
  // The pipe ends with the test: the peer does not hold it.
  char byte;
  EXPECT_EQ(read(fds[0], &byte, 1), 0);
  close(fds[0]);
  int status;
  ASSERT_EQ(waitpid(test, &status, 0), test);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Gone(peer) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(Gone(peer)) << "peer " << peer << " outlived its test";
}

}  // namespace
