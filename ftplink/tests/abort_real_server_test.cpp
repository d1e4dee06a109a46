// FTPCANCEL and FTPABORT against a real FTP server (pyftpdlib on loopback):
// in the middle of a transfer, during a paused listing, and when idle.
#include "transfer_fixture_test.h"

namespace ftptest {
namespace {

class AbortRealServerTest : public TransferTest {
 protected:
  // Starts a download of a file large enough to be in the middle of it when
  // the first bytes have arrived.
  void StartLargeDownload(FtpHandle h, const RealServer& server) {
    WriteFile(server.dir + "/large.bin", BinaryBytes(48 * 1024 * 1024, 9));
    ClearCaller();
    EXPECT_TRUE(
        ASYNCFTPRECVFILE(h, "large.bin", Dos("LARGE.BIN").c_str(), FTPTYPE_BINARY, caller_->hwnd(), kNotify));
    ASSERT_TRUE(win16test::PumpUntil([&] { return FTPQUERYXFER(h) > 0; }, 30000));
    ASSERT_EQ(NoticeCount(), 0u);
  }
};

TEST_F(AbortRealServerTest, CancelInTheMiddleOfADownloadKeepsTheConnection) {
  StartTransfers();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  FtpHandle h = LoggedIn(server);
  StartLargeDownload(h, server);
  ClearCaller();
  EXPECT_TRUE(FTPCANCEL(h));
  // The server's replies to the aborted transfer and to ABOR were read.
  auto verbose = VerboseLines();
  ASSERT_GE(verbose.size(), 2u);
  EXPECT_EQ(verbose[verbose.size() - 2].substr(0, 1), "4") << verbose[verbose.size() - 2];
  EXPECT_EQ(verbose.back().substr(0, 1), "2") << verbose.back();
  ExpectIdle(h);
  EXPECT_EQ(Record(h)->control_state, FTPSOCK_IDLE);
  EXPECT_EQ(FTPQUERYCONN(h), 0);
  // No notice for the cancelled download, ever.
  win16test::PumpFor(300);
  EXPECT_EQ(NoticeCount(), 0u);
  // The local file is closed: another open of it succeeds (it was opened deny-all).
  std::filesystem::remove(Host("LARGE.BIN"));
  // The connection is in step: the next command gets its own reply, and a
  // transfer runs.
  char directory[128] = {};
  EXPECT_TRUE(FTPPWD(h, directory, sizeof directory));
  EXPECT_EQ(std::string(directory), "/");
  WriteFile(server.dir + "/small.txt", "small");
  EXPECT_TRUE(ASYNCFTPRECVFILE(h, "small.txt", Dos("SMALL.TXT").c_str(), FTPTYPE_ASCII, caller_->hwnd(), kNotify));
  auto notice = Notice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->wParam, 0);
  EXPECT_EQ(ReadFile(Host("SMALL.TXT")), "small");
}

TEST_F(AbortRealServerTest, AbortInTheMiddleOfADownloadClosesEverything) {
  StartTransfers();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  FtpHandle h = LoggedIn(server);
  StartLargeDownload(h, server);
  EXPECT_TRUE(FTPABORT(h));
  ExpectIdle(h);
  EXPECT_EQ(Record(h)->control_socket, INVALID_SOCKET);
  EXPECT_EQ(FTPQUERYCONN(h), FTPERR_NOT_CONNECTED);
  win16test::PumpFor(300);
  EXPECT_EQ(NoticeCount(), 0u);
  // The session can be opened again at once.
  ClearCaller();
  EXPECT_TRUE(ASYNCFTPOPENCONNECTION(h, "127.0.0.1", caller_->hwnd(), kNotify));
  auto open = Notice(15000);
  ASSERT_TRUE(open);
  EXPECT_EQ(open->wParam, 0);
}

TEST_F(AbortRealServerTest, CancelDuringAnUploadAndDuringAPausedListing) {
  StartTransfers();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  for (int i = 0; i < 40; ++i) WriteFile(server.dir + "/entry" + std::to_string(i), "");
  WriteFile(Host("UP.BIN"), BinaryBytes(48 * 1024 * 1024, 4));
  FtpHandle h = LoggedIn(server);

  ClearCaller();
  EXPECT_TRUE(ASYNCFTPSENDFILE(h, Dos("UP.BIN").c_str(), "up.bin", FTPTYPE_BINARY, caller_->hwnd(), kNotify));
  ASSERT_TRUE(win16test::PumpUntil([&] { return FTPQUERYXFER(h) > 0; }, 30000));
  EXPECT_TRUE(FTPCANCEL(h));
  ExpectIdle(h);
  EXPECT_EQ(Record(h)->control_state, FTPSOCK_IDLE);

  std::vector<char> buffer(50);
  EXPECT_TRUE(ASYNCFTPGETLIST(h, nullptr, buffer.data(), 50, 1, caller_->hwnd(), kNotify));
  auto piece = Notice();
  ASSERT_TRUE(piece);
  ASSERT_EQ(piece->lParam, 50);
  ClearCaller();
  EXPECT_TRUE(FTPCANCEL(h));
  ExpectIdle(h);
  win16test::PumpFor(300);
  EXPECT_EQ(NoticeCount(), 0u);

  // Still connected and in step: a whole listing runs.
  std::vector<char> big(60000);
  EXPECT_TRUE(ASYNCFTPFILENLIST(h, nullptr, big.data(), UINT(big.size()), 1, caller_->hwnd(), kNotify));
  auto all = Notice();
  ASSERT_TRUE(all);
  EXPECT_EQ(all->wParam, 0);
  std::string text(big.data(), size_t(all->lParam));
  EXPECT_NE(text.find("entry39\r\n"), std::string::npos);
}

TEST_F(AbortRealServerTest, AbortAndCancelWhenIdleOrNotConnected) {
  StartTransfers();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  EXPECT_FALSE(FTPABORT(-1));
  EXPECT_FALSE(FTPCANCEL(15));
  FtpHandle h = LoggedIn(server);

  EXPECT_TRUE(FTPCANCEL(h));  // nothing runs: the connection stays
  EXPECT_EQ(FTPQUERYCONN(h), 0);
  EXPECT_EQ(Record(h)->control_state, FTPSOCK_IDLE);
  char directory[128] = {};
  EXPECT_TRUE(FTPPWD(h, directory, sizeof directory));

  ClearCaller();
  EXPECT_TRUE(FTPABORT(h));  // QUIT sent, connection closed
  EXPECT_EQ(FTPQUERYCONN(h), FTPERR_NOT_CONNECTED);
  ExpectIdle(h);
  EXPECT_FALSE(FTPABORT(h));
  EXPECT_FALSE(FTPCANCEL(h));
  // Opened again at once.
  EXPECT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  EXPECT_EQ(FTPQUERYCONN(h), 0);
}

}  // namespace
}  // namespace ftptest
