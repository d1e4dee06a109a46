// Listings against a scripted server: a paused listing is the caller's, not
// a stall; a failure that comes while it waits is reported at the next call.
#include "scripted_server.h"
#include "transfer_fixture_test.h"

namespace ftptest {
namespace {

using namespace scripted;

class ListingScriptedTest : public TransferTest {
 protected:
  static std::vector<Step> Listing(const std::vector<Step>& after_nlst) {
    std::vector<Step> steps = {Send("220 scripted\r\n"), Expect("PORT *"), Send("200 ok\r\n"), Expect("NLST")};
    steps.insert(steps.end(), after_nlst.begin(), after_nlst.end());
    return steps;
  }
  std::optional<win16test::Received> Piece(FtpHandle h, std::vector<char>& buffer, int flags) {
    ClearCaller();
    EXPECT_TRUE(ASYNCFTPFILENLIST(h, nullptr, buffer.data(), UINT(buffer.size()), flags, caller_->hwnd(), kNotify));
    return Notice(30000);
  }
};

TEST_F(ListingScriptedTest, PausedListingOutlivesTheInactivityPeriod) {
  // A minute of the session clock passes in 0.6 s.
  StartTransfers({{"clock", "speed", "100"}}, 3000);
  const std::string listing(200, 'n');
  ScriptedServer server(Listing({Send("150 go\r\n"), ConnectData(), SendData(listing), CloseData(),
                                 Send("226 done\r\n")}));
  FtpHandle h = ConnectedTo(server.port());
  std::vector<char> buffer(64);
  auto first = Piece(h, buffer, 1);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->wParam, 0);
  ASSERT_EQ(first->lParam, 64);
  ClearCaller();
  // Three minutes of the caller's own work.
  win16test::PumpFor(1800);
  EXPECT_EQ(NoticeCount(), 0u);
  EXPECT_EQ(FTPQUERYCONN(h), 0);
  std::string text(buffer.data(), 64);
  for (;;) {
    auto piece = Piece(h, buffer, 0);
    ASSERT_TRUE(piece);
    ASSERT_EQ(piece->wParam, 0);
    text.append(buffer.data(), size_t(piece->lParam));
    if (piece->lParam < 64) break;
  }
  EXPECT_EQ(text, listing);
  ExpectIdle(h);
}

TEST_F(ListingScriptedTest, FailureWhilePausedComesWithTheNextPiece) {
  StartTransfers();
  ScriptedServer server(Listing({Send("150 go\r\n"), ConnectData(), SendData(std::string(100, 'n')),
                                 Send("426 connection lost\r\n")}));
  FtpHandle h = ConnectedTo(server.port());
  std::vector<char> buffer(64);
  auto first = Piece(h, buffer, 1);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->wParam, 0);
  ASSERT_EQ(first->lParam, 64);
  ClearCaller();
  win16test::PumpFor(300);  // the 426 arrives while the listing waits
  EXPECT_EQ(NoticeCount(), 0u);
  auto next = Piece(h, buffer, 0);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->wParam, FTPERR_TRANSFER_REFUSED);
  ASSERT_NE(next->lParam, 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(next->lParam), "426 connection lost");
  ExpectIdle(h);
}

TEST_F(ListingScriptedTest, ControlConnectionLostWhilePaused) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    FtpResult next;   // the next piece's result
    LPARAM placed;    // and its byte count
  };
  const Case cases[] = {
      // The final reply came before the close: the listing is complete.
      {"after the final reply",
       {Send("150 go\r\n"), ConnectData(), SendData(std::string(100, 'n')), Send("226 done\r\n"), Delay(200),
        Close()},
       0, 36},
      // The close waits until the first piece is out: a close handled
      // before it ends the listing at once (the caller is waiting).
      {"before the final reply",
       {Send("150 go\r\n"), ConnectData(), SendData(std::string(100, 'n')), Delay(1000), Close()},
       FTPERR_NOT_CONNECTED, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartTransfers();
    ScriptedServer server(Listing(c.steps));
    FtpHandle h = ConnectedTo(server.port());
    std::vector<char> buffer(64);
    auto first = Piece(h, buffer, 1);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->lParam, 64);
    ClearCaller();
    ASSERT_TRUE(win16test::PumpUntil([&] { return !IsConnected(Record(h)); }));
    EXPECT_EQ(NoticeCount(), 0u);
    auto next = Piece(h, buffer, 0);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->wParam, c.next);
    EXPECT_EQ(next->lParam, c.placed);
    ExpectIdle(h);
    // A later call finds the session simply not connected.
    auto after = Piece(h, buffer, 0);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->wParam, FTPERR_NOT_CONNECTED);
    TearDown();
  }
}

TEST_F(ListingScriptedTest, ListingReadsItsFinalReplyNotThePreliminaryOne) {
  // The data ends before the server's replies arrive; the 150 is no final reply.
  StartTransfers();
  ScriptedServer server(Listing({ConnectData(), SendData("one\r\ntwo\r\n"), CloseData(), Delay(300),
                                 Send("150 go\r\n"), Delay(300), Send("226 done\r\n"), Expect("PWD"),
                                 Send("257 \"/\"\r\n")}));
  FtpHandle h = ConnectedTo(server.port());
  std::vector<char> buffer(64);
  auto piece = Piece(h, buffer, 1);
  ASSERT_TRUE(piece);
  EXPECT_EQ(piece->wParam, 0);
  EXPECT_EQ(piece->lParam, 10);
  EXPECT_STREQ(Record(h)->reply_line, "226 done");
  ExpectIdle(h);
  char directory[16] = {};
  EXPECT_TRUE(FTPPWD(h, directory, sizeof directory));
  EXPECT_EQ(server.failure(), "");
}

}  // namespace
}  // namespace ftptest
