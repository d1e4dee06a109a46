// The reply reader against a scripted server: a line that does not begin
// with a digit is a whole reply that fails, never a wait for another.
#include "scripted_server.h"
#include "transfer_fixture_test.h"

namespace ftptest {
namespace {

using namespace scripted;

class ReplyRulesScriptedTest : public TransferTest {};

TEST_F(ReplyRulesScriptedTest, ALineWithoutADigitIsAFailedReplyAndNoWait) {
  // A short time-out: a reader that waited for a proper reply would lose
  // the connection.
  StartTransfers({}, 3);
  ScriptedServer server({Send("220 hi\r\n"), Expect("CWD pub"), Send("hello there\r\n"), Expect("PWD"),
                         Send("257 \"/pub\"\r\n"), Expect("PORT *"), Send("what?\r\n"), Expect("NOOP")});
  FtpHandle h = ConnectedTo(server.port());
  EXPECT_FALSE(FTPCWD(h, "pub"));
  EXPECT_STREQ(Record(h)->reply_line, "hello there");
  EXPECT_EQ(FTPQUERYCONN(h), 0);
  char directory[16] = {};
  EXPECT_TRUE(FTPPWD(h, directory, sizeof directory));
  EXPECT_STREQ(directory, "/pub");
  // A PORT answered that way sends no data command.
  std::vector<char> buffer(64);
  ASSERT_TRUE(ASYNCFTPFILENLIST(h, nullptr, buffer.data(), UINT(buffer.size()), 1, caller_->hwnd(), kNotify));
  auto notice = Notice(30000);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->wParam, FTPERR_NEGATIVE_REPLY);
  ASSERT_NE(notice->lParam, 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(notice->lParam), "what?");
  ExpectIdle(h);
  EXPECT_EQ(FTPQUOTE(h, "NOOP"), 0);
  EXPECT_EQ(server.failure(), "");
}

}  // namespace
}  // namespace ftptest
