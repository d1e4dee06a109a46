// FTPCANCEL and FTPABORT against a scripted server: they read the replies
// the server actually sends (one or two) and never wait out the time-out
// for one that does not come.
#include <chrono>

#include "data_side.h"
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

// A server with nothing moving on the data connection yet (pyftpdlib when
// ABOR comes before it has read or sent any data, or while it is still
// connecting) drops the data connection and answers ABOR alone with 225: the
// data command, or PORT, gets no reply of its own. Nothing more is waited for.
TEST_F(AbortScriptedTest, AborAnsweredAloneWhenNoDataHasMoved) {
  enum Wait { kPortSent, kDataCommandAccepted, kUploadSending };
  struct Case {
    const char* name;
    bool upload;
    bool abort_connection;     // FTPABORT instead of FTPCANCEL
    std::vector<Step> steps;   // after PORT arrived
    Wait wait;                 // how far the client has come when it stops
  };
  const Step lone_225 = Send("225 ABOR command successful; data channel closed.\r\n");
  const Case cases[] = {
      {"upload sending, the server took none of it",
       true,
       false,
       {ConnectData(), Send("200 connected\r\n"), Expect("STOR up.bin"),
        Send("125 Data connection already open. Transfer starting.\r\n"), Expect("ABOR"), CloseData(), lone_225,
        Expect("PWD"), Send("257 \"/here\"\r\n")},
       kUploadSending},
      {"download accepted, the server sent nothing yet",
       false,
       false,
       {ConnectData(), Send("200 connected\r\n"), Expect("RETR big.bin"),
        Send("125 Data connection already open. Transfer starting.\r\n"), Expect("ABOR"), CloseData(), lone_225,
        Expect("PWD"), Send("257 \"/here\"\r\n")},
       kDataCommandAccepted},
      {"PORT not answered, the server still connecting",
       false,
       false,
       {Expect("ABOR"), lone_225, Expect("PWD"), Send("257 \"/here\"\r\n")},
       kPortSent},
      {"abort of an upload sending, the server took none of it",
       true,
       true,
       {ConnectData(), Send("200 connected\r\n"), Expect("STOR up.bin"),
        Send("125 Data connection already open. Transfer starting.\r\n"), Expect("ABOR"), CloseData(), lone_225,
        Expect("QUIT")},
       kUploadSending},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartTransfers({}, 60);
    std::vector<Step> steps = {Send("220 scripted\r\n"), Expect("TYPE I"), Send("200 ok\r\n"), Expect("PORT *")};
    steps.insert(steps.end(), c.steps.begin(), c.steps.end());
    ScriptedServer server(steps);
    FtpHandle h = ConnectedTo(server.port());
    if (c.upload) {
      // Far more than the socket buffers hold: the upload is still sending.
      WriteFile(Host("UP.BIN"), BinaryBytes(16 * 1024 * 1024, 3));
      EXPECT_TRUE(ASYNCFTPSENDFILE(h, Dos("UP.BIN").c_str(), "up.bin", FTPTYPE_BINARY, caller_->hwnd(), kNotify));
    } else {
      EXPECT_TRUE(ASYNCFTPRECVFILE(h, "big.bin", Dos("BIG.BIN").c_str(), FTPTYPE_BINARY, caller_->hwnd(), kNotify));
    }
    switch (c.wait) {
      case kPortSent:
        ASSERT_TRUE(win16test::PumpUntil([&] { return server.SawLine("PORT *"); }));
        EXPECT_EQ(Record(h)->control_state, FTPSOCK_AWAIT_PORT);
        break;
      case kDataCommandAccepted:
        ASSERT_TRUE(win16test::PumpUntil([&] {
          const WORD both = FTPXFER_ACCEPTED | FTPXFER_PRELIMINARY;
          return (Record(h)->transfer_flags & both) == both;
        }));
        break;
      case kUploadSending:
        ASSERT_TRUE(win16test::PumpUntil([&] { return FTPQUERYXFER(h) > 0; }));
        break;
    }
    size_t before = VerboseLines().size();
    auto start = Clock::now();
    EXPECT_TRUE(c.abort_connection ? FTPABORT(h) : FTPCANCEL(h));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    // The 225 alone was read.
    auto verbose = VerboseLines();
    ASSERT_EQ(verbose.size() - before, 1u);
    EXPECT_EQ(verbose.back().substr(0, 4), "225 ");
    ExpectIdle(h);
    if (c.abort_connection) {
      EXPECT_EQ(FTPQUERYCONN(h), FTPERR_NOT_CONNECTED);
      EXPECT_TRUE(server.WaitForLine("QUIT"));
    } else {
      EXPECT_EQ(Record(h)->control_state, FTPSOCK_IDLE);
      EXPECT_EQ(FTPQUERYCONN(h), 0);
      // In step: PWD gets its own reply.
      char directory[64] = {};
      EXPECT_TRUE(FTPPWD(h, directory, sizeof directory));
      EXPECT_STREQ(directory, "/here");
    }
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
