// The control connection and reply reader against a scripted server: split
// packets, over-long and empty lines, refusals, silence, refused connects.
#include <chrono>
#include <ctime>

#include "ftp_test_support.h"
#include "scripted_server.h"

namespace ftptest {
namespace {

using namespace scripted;
using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point start) {
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class OpenScriptedTest : public FtplinkTest {};

TEST_F(OpenScriptedTest, GreetingSplitAcrossPackets) {
  Start();
  ScriptedServer server({SendPieces({"2", "20 Hel", "lo the", "re\r", "\n"}, 80), Expect("CWD /pub"),
                         Send("250 ok\r\n")});
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  EXPECT_STREQ(Record(h)->reply_line, "220 Hello there");
  EXPECT_TRUE(FTPCWD(h, "/pub"));
  EXPECT_EQ(server.failure(), "");
}

// A line longer than the reply line keeps its first 127 characters; the rest
// of it is skipped, and the lines after it are read as they come.
TEST_F(OpenScriptedTest, LongAndEmptyLines) {
  const std::string long_text(200, 'x');
  struct Case {
    const char* name;
    std::string greeting;
    std::string reply_line;
  } cases[] = {
      {"single long line", "220 " + long_text + "\r\n", ("220 " + long_text).substr(0, 127)},
      {"long line inside a multi-line reply", "220-" + long_text + "\r\n220 end of greeting\r\n",
       "220 end of greeting"},
      {"empty lines before the reply", "\r\n\r\n220 after blanks\r\n", "220 after blanks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    ScriptedServer server({Send(c.greeting), Expect("NOOP"), Send("200 noop ok\r\n")});
    FtpHandle h = NewHandle(WORD(server.port()));
    ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
    EXPECT_EQ(std::string(Record(h)->reply_line), c.reply_line);
    EXPECT_EQ(Record(h)->reply_line_length, c.reply_line.size());
    EXPECT_EQ(Record(h)->reply_code, 220);
    for (auto& line : VerboseLines()) EXPECT_LE(line.size(), 127u);
    // The rest of the long line is not taken for the next reply.
    EXPECT_EQ(FTPQUOTE(h, "NOOP"), 0);
    EXPECT_STREQ(Record(h)->reply_line, "200 noop ok");
    EXPECT_EQ(server.failure(), "");
    TearDown();
  }
}

TEST_F(OpenScriptedTest, MultiLineEndsAtFirstLineWithCodeAndBlank) {
  Start();
  ScriptedServer server({Send("220-first\r\n220 second ends it\r\n220 stray\r\n"), Expect("NOOP"),
                         Send("200 fine\r\n")});
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  EXPECT_STREQ(Record(h)->reply_line, "220 second ends it");
  auto verbose = VerboseLines();
  ASSERT_EQ(verbose.size(), 2u);
  EXPECT_EQ(verbose[0], "220-first");
  // A stale line left in the socket is dropped before the next command.
  EXPECT_EQ(FTPQUOTE(h, "NOOP"), 0);
  EXPECT_STREQ(Record(h)->reply_line, "200 fine");
}

TEST_F(OpenScriptedTest, RefusingGreetingFailsBothOpens) {
  Start();
  ScriptedServer server({Send("421 Too many users, try later\r\n"), Close()}, 2);
  FtpHandle h = NewHandle(WORD(server.port()));
  EXPECT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), FTPERR_CONNECT_FAILED);
  EXPECT_EQ(FTPQUERYCONN(h), FTPERR_NOT_CONNECTED);

  EXPECT_TRUE(ASYNCFTPOPENCONNECTION(h, "127.0.0.1", caller_->hwnd(), kNotify));
  auto notice = caller_->WaitFor(kNotify);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->wParam, FTPERR_CONNECT_FAILED);
  ASSERT_NE(notice->lParam, 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(notice->lParam), "421 Too many users, try later");
  EXPECT_EQ(Record(h)->control_socket, INVALID_SOCKET);
  EXPECT_EQ(Record(h)->command_state, -1);
  EXPECT_EQ(Record(h)->connect_phase, FTPCONN_NONE);
}

// A server that never answers: every wait ends with the time-out, as a
// whole. The fast session clock runs the 90-second default in under a second.
TEST_F(OpenScriptedTest, SilentServerTimesOut) {
  Start({{"clock", "speed", "100"}}, -1);
  ScriptedServer server({Stall()}, 2);
  FtpHandle h = NewHandle(WORD(server.port()));
  auto start = Clock::now();
  EXPECT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), FTPERR_NO_GREETING);
  EXPECT_LT(MsSince(start), 8000);
  EXPECT_EQ(FTPQUERYCONN(h), FTPERR_NOT_CONNECTED);

  EXPECT_TRUE(ASYNCFTPOPENCONNECTION(h, "127.0.0.1", caller_->hwnd(), kNotify));
  auto notice = caller_->WaitFor(kNotify, 15000);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->wParam, FTPERR_NO_GREETING);
  EXPECT_EQ(notice->lParam, 0);
}

// A greeting that trickles in, each piece within the time-out but the whole
// far beyond it, still ends at the time-out.
TEST_F(OpenScriptedTest, SlowMultiLineReplyIsBoundedAsAWhole) {
  Start({{"clock", "speed", "100"}}, -1);  // 90 session seconds = 0.9 s
  std::vector<std::string> pieces;
  for (int i = 0; i < 20; ++i) pieces.push_back("220-line " + std::to_string(i) + "\r\n");
  pieces.push_back("220 done\r\n");
  ScriptedServer server({SendPieces(pieces, 300)});  // 6 s in all
  FtpHandle h = NewHandle(WORD(server.port()));
  auto start = Clock::now();
  EXPECT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), FTPERR_NO_GREETING);
  EXPECT_LT(MsSince(start), 4500);
}

// A wait is a wait, also while the caller has messages queued that the
// library leaves for later: the process spends next to no processor time.
TEST_F(OpenScriptedTest, WaitWithMessagesQueuedDoesNotSpin) {
  Start({}, 2);
  ScriptedServer server({Stall()});
  FtpHandle h = NewHandle(WORD(server.port()));
  PostMessage(caller_->hwnd(), WM_USER + 5, 0, 0);
  std::clock_t cpu = std::clock();
  EXPECT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), FTPERR_NO_GREETING);
  long cpu_ms = long((std::clock() - cpu) * 1000 / CLOCKS_PER_SEC);
  EXPECT_LT(cpu_ms, 700);
  // The queued message is still there, not taken by the library.
  EXPECT_TRUE(caller_->WaitFor(WM_USER + 5, 2000));
}

TEST_F(OpenScriptedTest, RefusedConnectFailsAtOnce) {
  Start();  // 30-second time-out: a refusal must not wait for it
  int port = win16test::FreePort();
  FtpHandle h = NewHandle(WORD(port));
  auto start = Clock::now();
  EXPECT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), FTPERR_CONNECT_FAILED);
  EXPECT_TRUE(ASYNCFTPOPENCONNECTION(h, "127.0.0.1", caller_->hwnd(), kNotify));
  auto notice = caller_->WaitFor(kNotify, 15000);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->wParam, FTPERR_CONNECT_FAILED);
  EXPECT_EQ(notice->lParam, 0);
  EXPECT_LT(MsSince(start), 10000);
  EXPECT_EQ(Record(h)->control_socket, INVALID_SOCKET);
}

TEST_F(OpenScriptedTest, HostArgumentsAndUnknownHosts) {
  for (const char* description : {kMakerDescription, "Plain Sockets"}) {
    SCOPED_TRACE(description);
    Start({{"winsock", "description", description}});
    FtpHandle h = NewHandle();
    EXPECT_EQ(FTPOPENCONNECTION(h, "", 0), FTPERR_BAD_ARGUMENT);
    EXPECT_EQ(FTPOPENCONNECTION(h, nullptr, 0), FTPERR_BAD_ARGUMENT);
    EXPECT_EQ(FTPOPENCONNECTION(h, "no-such-host.invalid", 0), FTPERR_HOST_UNKNOWN);
    const std::string long_name(300, 'h');
    EXPECT_FALSE(ASYNCFTPOPENCONNECTION(h, long_name.c_str(), caller_->hwnd(), kNotify));
    EXPECT_TRUE(ASYNCFTPOPENCONNECTION(h, "", caller_->hwnd(), kNotify));
    auto empty = caller_->WaitFor(kNotify);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->wParam, FTPERR_BAD_ARGUMENT);

    caller_->Clear();
    EXPECT_TRUE(ASYNCFTPOPENCONNECTION(h, "no-such-host.invalid", caller_->hwnd(), kNotify));
    if (g_ftplink.stack_kind == 1) {
      // The maker's stack looks the name up asynchronously.
      EXPECT_NE(Record(h)->lookup_task, 0);
      EXPECT_EQ(Record(h)->connect_phase, FTPCONN_LOOKUP);
      EXPECT_EQ(Record(h)->command_state, FTPCMD_OPEN);
    } else {
      // Any other stack has looked it up before the call returns.
      EXPECT_EQ(Record(h)->lookup_task, 0);
      EXPECT_EQ(Record(h)->command_state, -1);
    }
    auto unknown = caller_->WaitFor(kNotify);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->wParam, FTPERR_HOST_UNKNOWN);
    EXPECT_EQ(unknown->lParam, 0);
    EXPECT_EQ(Record(h)->command_state, -1);
    EXPECT_EQ(Record(h)->connect_phase, FTPCONN_NONE);
    win16test::PumpFor(100);
    EXPECT_EQ(caller_->Of(kNotify).size(), 1u);
    TearDown();
  }
}

TEST_F(OpenScriptedTest, ConnectionClosedDuringCommand) {
  Start();
  ScriptedServer server({Send("220 hi\r\n"), Expect("CWD x"), Close()});
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  auto start = Clock::now();
  EXPECT_FALSE(FTPCWD(h, "x"));
  EXPECT_LT(MsSince(start), 10000);  // at once, not after the time-out
  EXPECT_EQ(FTPQUERYCONN(h), FTPERR_NOT_CONNECTED);
  EXPECT_EQ(FTPSENDUSERNAME(h, "u"), FTPERR_NOT_CONNECTED);
}

}  // namespace
}  // namespace ftptest
