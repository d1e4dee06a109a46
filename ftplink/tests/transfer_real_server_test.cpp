// Uploads, appends and downloads against a real FTP server (pyftpdlib on
// loopback), both types, files compared by SHA-256 on both sides.
#include <algorithm>

#include "transfer_fixture_test.h"

namespace ftptest {
namespace {

using win16test::Sha256OfFile;

// Drives the client's asynchronous transfer calls over a live login and judges them by the files
// left on both disks. Each test starts the transfer session, then the server, then logs in on a
// handle, and the calls report back to the caller window: Notice() delivers wParam as the result
// and lParam as throughput, reply text or zero. ServerFile reaches straight into the server's
// directory, so remote files are planted and inspected without FTP. ExpectIdle and Record then
// look at the handle itself, because a transfer must also leave the session ready for the next
// one.
class TransferRealServerTest : public TransferTest {
 protected:
  std::string ServerFile(const RealServer& server, const std::string& name) { return server.dir + "/" + name; }
  // The SHA-256 of bytes, through a scratch file.
  std::string Sha(const std::string& bytes) {
    // The one scratch name is reused by each call, so the file is removed before returning and the
    // helper can't be nested.
    std::string path = Host("sha.tmp");
    WriteFile(path, bytes);
    std::string sha = Sha256OfFile(path);
    std::filesystem::remove(path);
    return sha;
  }
};

// One row is one upload plus the download of the same file, in the same type.
struct RoundTrip {
  const char* name;
  size_t size;
  int type;
};

// All cases share one login, so each transfer also proves that the one before it left the session
// usable, including the switch from binary to ASCII after BIG.BIN.
TEST_F(TransferRealServerTest, UploadThenDownloadKeepsEveryByte) {
  // Sizes around what one socket event moves, and several megabytes.
  const RoundTrip cases[] = {
      {"EMPTY.BIN", 0, FTPTYPE_BINARY},      {"SMALL.BIN", 21779, FTPTYPE_BINARY},
      {"EVENT.BIN", 21780, FTPTYPE_BINARY},  {"BUFFER.BIN", 65536, FTPTYPE_BINARY},
      {"BUFFER1.BIN", 65537, FTPTYPE_BINARY}, {"BIG.BIN", 5 * 1024 * 1024 + 3, FTPTYPE_BINARY},
      {"EMPTY.TXT", 0, FTPTYPE_ASCII},       {"SMALL.TXT", 20000, FTPTYPE_ASCII},
      {"BIG.TXT", 3 * 1024 * 1024, FTPTYPE_ASCII},
  };
  StartTransfers();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  FtpHandle h = LoggedIn(server);
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    bool ascii = c.type == FTPTYPE_ASCII;
    std::string content = ascii ? DosText(c.size) : BinaryBytes(c.size);
    // Makes the empty text case really empty, whatever DosText builds for a size of 0. The checks
    // below use content.size() rather than c.size for the same reason.
    if (ascii && c.size == 0) content.clear();
    WriteFile(Host(c.name), content);

    // Without this, notices and verbose lines of the previous transfer would be taken for this
    // one's.
    ClearCaller();
    EXPECT_TRUE(ASYNCFTPSENDFILE(h, Dos(c.name).c_str(), c.name, c.type, caller_->hwnd(), kNotify));
    auto sent = Notice();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->wParam, 0);
    // A finished upload reports no throughput in lParam; only the download below does.
    EXPECT_EQ(sent->lParam, 0);
    ExpectIdle(h);
    EXPECT_EQ(Record(h)->type_code, c.type);
    auto upload_lines = VerboseLines();
    // The line may stand anywhere among the upload's verbose lines. rfind with position 0 can
    // match only at the start, so this is a prefix test, for example "file size: 21779 bytes. ".
    EXPECT_NE(std::find_if(upload_lines.begin(), upload_lines.end(),
                           [&](const std::string& l) {
                             return l.rfind("file size: " + std::to_string(content.size()) + " bytes. ", 0) == 0;
                           }),
              upload_lines.end());
    // The server keeps text in its own form and binary as it came.
    EXPECT_EQ(Sha256OfFile(ServerFile(server, c.name)), Sha(ascii ? UnixText(content) : content));

    // BUFFER1 is the longest base name at 7 characters, and the prefix brings it to the limit of
    // 8. A longer case name would break this.
    std::string back = std::string("B") + c.name;  // still an 8.3 name
    ClearCaller();
    EXPECT_TRUE(ASYNCFTPRECVFILE(h, c.name, Dos(back).c_str(), c.type, caller_->hwnd(), kNotify));
    auto received = Notice();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->wParam, 0);
    ExpectIdle(h);
    // The comparison is with the local original, not the server's copy, so for text the
    // conversions in both directions must cancel out.
    EXPECT_EQ(Sha256OfFile(Host(back)), Sha256OfFile(Host(c.name)));
    // lParam is the throughput; a transfer under a second counts as one second.
    EXPECT_LE(DWORD(received->lParam), DWORD(content.size()));
    // An empty file has a rate of 0. The smallest other case holds about 20000 bytes and would
    // need hours to fall below one byte per second.
    if (content.size() > 0) {
      EXPECT_GT(received->lParam, 0);
    }
    auto verbose = VerboseLines();
    // Guards the size() - 2 index below. The download must end with the size line followed by the
    // throughput line.
    ASSERT_GE(verbose.size(), 2u);
    EXPECT_EQ(verbose[verbose.size() - 2].rfind("file size: " + std::to_string(content.size()) + " bytes. transfer time: ", 0),
              0u)
        << verbose[verbose.size() - 2];
    EXPECT_EQ(verbose.back().rfind("throughput: ", 0), 0u);
    // The text must show the same number as the notice, read as unsigned in both places.
    EXPECT_EQ(verbose.back(), "throughput: " + std::to_string(DWORD(received->lParam)) + " bytes/second");
  }
  EXPECT_EQ(FTPCLOSECONNECTION(h, 0), 0);
}

// The remote file exists beforehand with 11 bytes. After 70000 more it must hold 70011, the old
// ones first, so an append that replaced the file or wrote at its start would fail the comparison.
TEST_F(TransferRealServerTest, AppendAddsToTheRemoteFile) {
  StartTransfers();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  WriteFile(ServerFile(server, "log.bin"), "first part|");
  std::string more = BinaryBytes(70000, 3);
  WriteFile(Host("MORE.BIN"), more);
  FtpHandle h = LoggedIn(server);
  EXPECT_TRUE(ASYNCFTPAPPENDFILE(h, Dos("MORE.BIN").c_str(), "log.bin", FTPTYPE_BINARY, caller_->hwnd(), kNotify));
  auto notice = Notice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->wParam, 0);
  ExpectIdle(h);
  EXPECT_EQ(ReadFile(ServerFile(server, "log.bin")), "first part|" + more);
}

// Covers a local name that exists and one that doesn't: a refusal must neither truncate the first
// nor leave an empty file for the second.
TEST_F(TransferRealServerTest, RefusedDownloadLeavesTheLocalFileAsItWas) {
  StartTransfers();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  WriteFile(Host("KEEP.TXT"), "precious local data");
  FtpHandle h = LoggedIn(server);
  for (const char* local : {"KEEP.TXT", "NEW.TXT"}) {
    SCOPED_TRACE(local);
    ClearCaller();
    EXPECT_TRUE(ASYNCFTPRECVFILE(h, "no-such-file", Dos(local).c_str(), FTPTYPE_BINARY, caller_->hwnd(), kNotify));
    auto notice = Notice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->wParam, FTPERR_TRANSFER_REFUSED);
    // On a refusal lParam is a pointer to the server's reply text, so it is checked before being
    // read.
    ASSERT_NE(notice->lParam, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(notice->lParam)).substr(0, 4), "550 ");
    ExpectIdle(h);
    // A refusal ends the transfer only; the control connection must be ready for the next command.
    EXPECT_EQ(Record(h)->control_state, FTPSOCK_IDLE);
  }
  EXPECT_EQ(ReadFile(Host("KEEP.TXT")), "precious local data");
  EXPECT_FALSE(Exists(Host("NEW.TXT")));
  // The session goes on as before.
  WriteFile(ServerFile(server, "there.txt"), "here");
  EXPECT_TRUE(ASYNCFTPRECVFILE(h, "there.txt", Dos("KEEP.TXT").c_str(), FTPTYPE_BINARY, caller_->hwnd(), kNotify));
  auto notice = Notice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->wParam, 0);
  EXPECT_EQ(ReadFile(Host("KEEP.TXT")), "here");
}

// A type remembered from the old connection must not be taken as set on the new one, or binary
// data would travel as text.
TEST_F(TransferRealServerTest, ReconnectThenBinaryTransferSendsItsType) {
  StartTransfers();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  std::string bytes = BinaryBytes(50000, 11);
  WriteFile(ServerFile(server, "image.bin"), bytes);
  FtpHandle h = LoggedIn(server);
  EXPECT_TRUE(ASYNCFTPRECVFILE(h, "image.bin", Dos("ONE.BIN").c_str(), FTPTYPE_BINARY, caller_->hwnd(), kNotify));
  ASSERT_TRUE(Notice());
  EXPECT_EQ(ReadFile(Host("ONE.BIN")), bytes);
  EXPECT_EQ(Record(h)->type_code, FTPTYPE_BINARY);

  // A new connection starts in the server's default type (ASCII), whatever
  // the session last set.
  EXPECT_EQ(FTPCLOSECONNECTION(h, 0), 0);
  EXPECT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  EXPECT_EQ(FTPSENDUSERNAME(h, "alice"), FTPRES_NEED_PASSWORD);
  EXPECT_EQ(FTPSENDPASSWORD(h, "secret"), 0);
  // The second pass gives 0 for the type, and the bytes must still arrive unaltered, so the binary
  // type of the first pass has to stay in force.
  for (int type : {FTPTYPE_BINARY, 0}) {
    SCOPED_TRACE(type);
    ClearCaller();
    EXPECT_TRUE(ASYNCFTPRECVFILE(h, "image.bin", Dos("TWO.BIN").c_str(), type, caller_->hwnd(), kNotify));
    auto notice = Notice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->wParam, 0);
    EXPECT_EQ(Sha256OfFile(Host("TWO.BIN")), Sha256OfFile(ServerFile(server, "image.bin")));
  }
  // Uploads as well.
  WriteFile(Host("UP.BIN"), bytes);
  EXPECT_EQ(FTPCLOSECONNECTION(h, 0), 0);
  EXPECT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  EXPECT_EQ(FTPSENDUSERNAME(h, "alice"), FTPRES_NEED_PASSWORD);
  EXPECT_EQ(FTPSENDPASSWORD(h, "secret"), 0);
  // Here 0 is the first type given on a fresh connection. The session still remembers binary while
  // the server is back at its default, so the client has to send its type again before the upload.
  EXPECT_TRUE(ASYNCFTPSENDFILE(h, Dos("UP.BIN").c_str(), "up.bin", 0, caller_->hwnd(), kNotify));
  auto notice = Notice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->wParam, 0);
  EXPECT_EQ(Sha256OfFile(ServerFile(server, "up.bin")), Sha256OfFile(Host("UP.BIN")));
}

TEST_F(TransferRealServerTest, CallsRefusedAtOnceLeaveTheSessionAlone) {
  StartTransfers();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  WriteFile(Host("HERE.BIN"), "x");
  // A valid handle that is never connected, for the "not connected" row.
  FtpHandle idle = NewHandle(WORD(server.port));
  FtpHandle h = LoggedIn(server);
  struct Case {
    const char* what;
    FtpHandle handle;
    const char* local;
    const char* remote;
    // The expected wParam for each direction. A download of -1 skips that call: a missing local
    // file is an error only when it is to be uploaded.
    FtpResult download, upload;
  };
  const Case cases[] = {
      {"bad handle", 14, "C:\\DATA\\HERE.BIN", "r", FTPERR_BAD_HANDLE, FTPERR_BAD_HANDLE},
      {"not connected", idle, "C:\\DATA\\HERE.BIN", "r", FTPERR_NOT_CONNECTED, FTPERR_NOT_CONNECTED},
      {"no remote name", h, "C:\\DATA\\HERE.BIN", "", FTPERR_BAD_FILENAME, FTPERR_BAD_FILENAME},
      {"null remote name", h, "C:\\DATA\\HERE.BIN", nullptr, FTPERR_BAD_FILENAME, FTPERR_BAD_FILENAME},
      {"no local name", h, "", "r", FTPERR_BAD_FILENAME, FTPERR_BAD_FILENAME},
      {"console", h, "CON", "r", FTPERR_BAD_FILENAME, FTPERR_BAD_FILENAME},
      {"console with dot", h, "con.", "r", FTPERR_BAD_FILENAME, FTPERR_BAD_FILENAME},
      {"a command in the name", h, "C:\\DATA\\HERE.BIN", "r\r\nDELE x", FTPERR_BAD_FILENAME, FTPERR_BAD_FILENAME},
      {"missing local file", h, "C:\\DATA\\NONE.BIN", "r", -1, FTPERR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.download >= 0) {
      ClearCaller();
      EXPECT_TRUE(ASYNCFTPRECVFILE(c.handle, c.remote, c.local, FTPTYPE_BINARY, caller_->hwnd(), kNotify));
      auto notice = Notice(5000);
      ASSERT_TRUE(notice);
      EXPECT_EQ(notice->wParam, c.download);
      EXPECT_EQ(notice->lParam, 0);
    }
    for (bool append : {false, true}) {
      ClearCaller();
      // Both upload calls take the same arguments, so one loop runs each row through either of
      // them.
      auto call = append ? ASYNCFTPAPPENDFILE : ASYNCFTPSENDFILE;
      // The call returns true even when it refuses the arguments; the refusal comes only through
      // the notice.
      EXPECT_TRUE(call(c.handle, c.local, c.remote, FTPTYPE_BINARY, caller_->hwnd(), kNotify));
      auto notice = Notice(5000);
      ASSERT_TRUE(notice);
      EXPECT_EQ(notice->wParam, c.upload);
      EXPECT_EQ(notice->lParam, 0);
    }
    // Gives a wrongly posted second notice time to arrive before the count.
    win16test::PumpFor(50);
    EXPECT_EQ(NoticeCount(), 1u);  // exactly one notice per call
    // Checks the logged-in handle even in rows that used another one, since a bad call must not
    // disturb it.
    ExpectIdle(h);
  }
  // Nothing reached the server's disk.
  EXPECT_TRUE(std::filesystem::is_empty(server.dir));
}

TEST_F(TransferRealServerTest, ByteCountIsReadableDuringADownloadAndZeroAfter) {
  StartTransfers();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  // Large enough that the polling below gets samples while the download is still running.
  const size_t size = 8 * 1024 * 1024;
  WriteFile(ServerFile(server, "large.bin"), BinaryBytes(size, 5));
  FtpHandle h = LoggedIn(server);
  EXPECT_TRUE(ASYNCFTPRECVFILE(h, "large.bin", Dos("LARGE.BIN").c_str(), FTPTYPE_BINARY, caller_->hwnd(), kNotify));
  bool seen_partial = false;
  LONG last = 0;
  bool monotonic = true;
  ASSERT_TRUE(win16test::PumpUntil(
      [&] {
        LONG n = FTPQUERYXFER(h);
        if (n > 0 && n < LONG(size)) seen_partial = true;
        // Zero is left out because the count reads 0 outside a transfer; only a drop between two
        // nonzero samples counts as going backwards.
        if (n != 0 && n < last) monotonic = false;
        if (n) last = n;
        return !caller_->Of(kNotify).empty();
      },
      60000));
  EXPECT_TRUE(seen_partial);
  EXPECT_TRUE(monotonic);
  EXPECT_EQ(caller_->Of(kNotify)[0].wParam, 0);
  EXPECT_EQ(FTPQUERYXFER(h), 0);
  // The record keeps the full 8388608 after the end, although the query above already answers 0.
  EXPECT_EQ(Record(h)->byte_count, size);
  // An invalid handle yields 0, not an error code.
  EXPECT_EQ(FTPQUERYXFER(-1), 0);
}

}  // namespace
}  // namespace ftptest
