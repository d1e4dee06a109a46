// FTPCANCEL and FTPABORT against a scripted server: they read the replies
// the server actually sends (one or two) and never wait out the time-out
// for one that does not come.
#include <chrono>

#include "scripted_server.h"
#include "transfer_fixture_test.h"

namespace ftptest {
namespace {

using namespace scripted;
using Clock = std::chrono::steady_clock;

class AbortScriptedTest : public TransferTest {};

TEST_F(AbortScriptedTest, CancelReadsOnlyTheRepliesTheServerSends) {
  struct Case {
    const char* name;
    std::vector<Step> steps;       // after RETR arrived
    size_t replies_read;           // verbose lines after the cancel
  };
  const Case cases[] = {
      {"transfer under way: 426 then 226",
       {Send("150 go\r\n"), ConnectData(), SendData(std::string(5000, 'd')), Expect("ABOR"),
        Send("426 aborted\r\n226 abort done\r\n"), Expect("PWD"), Send("257 \"/here\"\r\n")},
       2},
      {"final reply already read: ABOR's own reply only",
       {Send("150 go\r\n226 all sent\r\n"), ConnectData(), SendData(std::string(5000, 'd')), Expect("ABOR"),
        Send("225 no transfer to abort\r\n"), Expect("PWD"), Send("257 \"/here\"\r\n")},
       1},
      {"before the server answered RETR",
       {Expect("ABOR"), Send("450 not started\r\n225 abort done\r\n"), Expect("PWD"), Send("257 \"/here\"\r\n")},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartTransfers({}, 60);
    std::vector<Step> steps = {Send("220 scripted\r\n"), Expect("TYPE I"), Send("200 ok\r\n"),
                               Expect("PORT *"),       Send("200 ok\r\n"), Expect("RETR big.bin")};
    steps.insert(steps.end(), c.steps.begin(), c.steps.end());
    ScriptedServer server(steps);
    FtpHandle h = ConnectedTo(server.port());
    EXPECT_TRUE(ASYNCFTPRECVFILE(h, "big.bin", Dos("BIG.BIN").c_str(), FTPTYPE_BINARY, caller_->hwnd(), kNotify));
    ASSERT_TRUE(win16test::PumpUntil([&] { return server.WaitForLine("RETR big.bin", 0); }));
    // Let whatever the server sends first arrive and be handled.
    win16test::PumpFor(300);
    size_t before = VerboseLines().size();
    auto start = Clock::now();
    EXPECT_TRUE(FTPCANCEL(h));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(VerboseLines().size() - before, c.replies_read);
    ExpectIdle(h);
    EXPECT_EQ(Record(h)->control_state, FTPSOCK_IDLE);
    // In step: PWD gets its own reply.
    char directory[64] = {};
    EXPECT_TRUE(FTPPWD(h, directory, sizeof directory));
    EXPECT_STREQ(directory, "/here");
    win16test::PumpFor(200);
    EXPECT_EQ(NoticeCount(), 0u);
    EXPECT_EQ(server.failure(), "");
    TearDown();
  }
}

TEST_F(AbortScriptedTest, AbortSendsAborThenQuitAndClosesTheLocalFile) {
  StartTransfers({}, 60);
  ScriptedServer server({Send("220 scripted\r\n"), Expect("TYPE I"), Send("200 ok\r\n"), Expect("PORT *"),
                         Send("200 ok\r\n"), Expect("RETR big.bin"), Send("150 go\r\n"), ConnectData(),
                         SendData("some"), Expect("ABOR"), Send("426 aborted\r\n226 abort done\r\n"),
                         Expect("QUIT")});
  FtpHandle h = ConnectedTo(server.port());
  EXPECT_TRUE(ASYNCFTPRECVFILE(h, "big.bin", Dos("BIG.BIN").c_str(), FTPTYPE_BINARY, caller_->hwnd(), kNotify));
  ASSERT_TRUE(win16test::PumpUntil([&] { return FTPQUERYXFER(h) == 4; }));
  EXPECT_NE(Record(h)->local_file, 0);
  auto start = Clock::now();
  EXPECT_TRUE(FTPABORT(h));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
  ExpectIdle(h);
  EXPECT_EQ(FTPQUERYCONN(h), FTPERR_NOT_CONNECTED);
  EXPECT_TRUE(server.WaitForLine("QUIT"));
  EXPECT_EQ(ReadFile(Host("BIG.BIN")), "some");
  win16test::PumpFor(200);
  EXPECT_EQ(NoticeCount(), 0u);
  EXPECT_EQ(server.failure(), "");
}

}  // namespace
}  // namespace ftptest
