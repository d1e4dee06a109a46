// Listings (LIST, NLST) piece by piece into a caller's buffer much smaller
// than the listing, against a real FTP server (pyftpdlib on loopback).
#include <set>

#include "transfer_fixture_test.h"

namespace ftptest {
namespace {

// Runs both listing calls, ASYNCFTPFILENLIST and ASYNCFTPGETLIST, with buffers far smaller than
// the listing. Each call posts one notice: wParam is the result, lParam the number of bytes placed
// in the caller's buffer. Flags 1 starts a listing and flags 0 asks for the next piece; a piece
// shorter than the buffer, possibly of 0 bytes, is the last. Between two calls the listing stays
// paused on the session with its data socket open, and the tests read that state through
// Record(h). Pieces drives this loop to its end, and Lines makes the joined text comparable
// whatever order the server lists in.
class ListingRealServerTest : public TransferTest {
 protected:
  using ListCall = BOOL (*)(FtpHandle, LPCSTR, LPSTR, UINT, int, HWND, UINT);

  // Runs a listing to its end: the pieces' sizes in order and the whole text.
  std::vector<LPARAM> Pieces(FtpHandle h, ListCall call, const char* path, std::vector<char>& buffer,
                             std::string* text, FtpResult* last = nullptr) {
    std::vector<LPARAM> sizes;
    text->clear();
    for (int flags = 1;; flags = 0) {
      // Must come before the call, so that the notice read below belongs to this piece and not to
      // the one before.
      ClearCaller();
      EXPECT_TRUE(call(h, path, buffer.data(), UINT(buffer.size()), flags, caller_->hwnd(), kNotify));
      auto notice = Notice();
      if (!notice) {
        ADD_FAILURE() << "no notice";
        break;
      }
      if (last) *last = FtpResult(notice->wParam);
      // A failing notice adds no size, so a listing refused at the start returns an empty vector.
      // The result is only visible through last, which is why it is stored first.
      if (notice->wParam != 0) break;
      sizes.push_back(notice->lParam);
      // Takes exactly lParam bytes and does not look for a terminator. A piece may end in the
      // middle of a line, so the text is split only after all pieces are joined.
      text->append(buffer.data(), size_t(notice->lParam));
      if (size_t(notice->lParam) < buffer.size()) break;
      // Keeps a listing that never gives a short piece from looping without end.
      if (sizes.size() > 100000) break;
    }
    return sizes;
  }

  static std::set<std::string> Lines(const std::string& text) {
    std::set<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find("\r\n", at);
      // A last line without CR LF is kept too: "a\r\nb" gives {"a", "b"}. Then at becomes size + 2
      // and the loop ends. A closing CR LF adds no empty line.
      if (end == std::string::npos) end = text.size();
      lines.insert(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
};

TEST_F(ListingRealServerTest, ListingComesPieceByPieceThroughASmallBuffer) {
  StartTransfers();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  std::set<std::string> names;
  for (int i = 0; i < 120; ++i) {
    std::string name = "file-number-" + std::to_string(i) + ".dat";
    WriteFile(server.dir + "/" + name, std::string(size_t(i), 'x'));
    names.insert(name);
  }
  FtpHandle h = LoggedIn(server);
  std::vector<char> buffer(100);
  for (ListCall call : {ListCall(ASYNCFTPFILENLIST), ListCall(ASYNCFTPGETLIST)}) {
    std::string text;
    auto sizes = Pieces(h, call, nullptr, buffer, &text);
    // NLST sends 2410 bytes here: 18 per file for the fixed part and CR LF, plus 250 digits in
    // all. That makes 24 full pieces and one of 10. LIST lines are longer still.
    ASSERT_GT(sizes.size(), 20u);
    for (size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], 100);
    EXPECT_LT(sizes.back(), 100);
    ExpectIdle(h);
    EXPECT_EQ(Record(h)->control_state, FTPSOCK_IDLE);
    // NLST lines are bare names, so the set must match exactly; a name torn at a piece border
    // would show. LIST puts other columns before the name, so only the end of each line is looked
    // for.
    if (call == ListCall(ASYNCFTPFILENLIST)) {
      EXPECT_EQ(Lines(text), names);
    } else {
      for (const std::string& name : names) EXPECT_NE(text.find(" " + name + "\r\n"), std::string::npos) << name;
    }
  }
}

TEST_F(ListingRealServerTest, ListingOfExactlyTwoBuffersEndsWithAnEmptyPiece) {
  StartTransfers();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  // NLST gives "name" CR LF per file: four names of 98 characters make 400 bytes.
  for (char c : {'a', 'b', 'c', 'd'}) WriteFile(server.dir + "/" + std::string(98, c), "");
  FtpHandle h = LoggedIn(server);
  std::vector<char> buffer(200);
  std::string text;
  auto sizes = Pieces(h, ASYNCFTPFILENLIST, "", buffer, &text);
  // The second piece fills the buffer, so the caller cannot tell that it was the last. A third
  // call must succeed with 0 bytes.
  EXPECT_EQ(sizes, (std::vector<LPARAM>{200, 200, 0}));
  EXPECT_EQ(text.size(), 400u);
  ExpectIdle(h);
}

TEST_F(ListingRealServerTest, PausedListingRefusesOtherWorkAndStaysIntact) {
  StartTransfers();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  for (int i = 0; i < 50; ++i) WriteFile(server.dir + "/name" + std::to_string(i), "");
  WriteFile(server.dir + "/fetch.txt", "fetched");
  WriteFile(Host("SEND.TXT"), "sent");
  FtpHandle h = LoggedIn(server);
  std::vector<char> buffer(64);
  ClearCaller();
  EXPECT_TRUE(ASYNCFTPFILENLIST(h, nullptr, buffer.data(), 64, 1, caller_->hwnd(), kNotify));
  auto first = Notice();
  ASSERT_TRUE(first);
  ASSERT_EQ(first->wParam, 0);
  ASSERT_EQ(first->lParam, 64);
  std::string text(buffer.data(), 64);
  // Kept to prove below that no refused call closes or replaces the waiting listing's socket.
  SOCKET paused_socket = Record(h)->data_socket;
  ASSERT_NE(paused_socket, INVALID_SOCKET);

  // While it waits for its next call, everything else is refused: a new
  // listing for the data socket that is still there, a transfer because a
  // command (the listing) runs.
  std::vector<char> other(64);
  // The call is wrapped in a function so that it runs inside the loop, after ClearCaller, and not
  // while the table is built.
  struct Attempt {
    const char* what;
    std::function<BOOL()> call;
    WPARAM result;
  };
  const Attempt attempts[] = {
      {"new NLST", [&] { return ASYNCFTPFILENLIST(h, nullptr, other.data(), 64, 1, caller_->hwnd(), kNotify); },
       FTPERR_DATA_BUSY},
      {"new LIST", [&] { return ASYNCFTPGETLIST(h, "", other.data(), 64, 1, caller_->hwnd(), kNotify); },
       FTPERR_DATA_BUSY},
      {"download", [&] { return ASYNCFTPRECVFILE(h, "fetch.txt", Dos("GOT.TXT").c_str(), 1, caller_->hwnd(), kNotify); },
       FTPERR_BUSY},
      {"upload", [&] { return ASYNCFTPSENDFILE(h, Dos("SEND.TXT").c_str(), "sent.txt", 1, caller_->hwnd(), kNotify); },
       FTPERR_BUSY},
      {"append", [&] { return ASYNCFTPAPPENDFILE(h, Dos("SEND.TXT").c_str(), "sent.txt", 1, caller_->hwnd(), kNotify); },
       FTPERR_BUSY},
  };
  for (const Attempt& a : attempts) {
    SCOPED_TRACE(a.what);
    ClearCaller();
    // The calls return TRUE even when the work is refused; the refusal arrives only as a notice.
    EXPECT_TRUE(a.call());
    auto notice = Notice(5000);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->wParam, a.result);
    EXPECT_EQ(notice->lParam, 0);
    EXPECT_EQ(Record(h)->data_socket, paused_socket);
    EXPECT_EQ(Record(h)->command_state, FTPCMD_NLST);
  }
  EXPECT_FALSE(Exists(Host("GOT.TXT")));
  EXPECT_FALSE(Exists(server.dir + "/sent.txt"));

  // The paused listing goes on where it stopped.
  for (;;) {
    ClearCaller();
    EXPECT_TRUE(ASYNCFTPFILENLIST(h, nullptr, buffer.data(), 64, 0, caller_->hwnd(), kNotify));
    auto notice = Notice();
    ASSERT_TRUE(notice);
    ASSERT_EQ(notice->wParam, 0);
    text.append(buffer.data(), size_t(notice->lParam));
    // The listing has 401 bytes: ten names of 7, forty of 8 and fetch.txt with 11, CR LF included.
    // After the first 64 come five full pieces and one of 17.
    if (notice->lParam < 64) break;
  }
  // The 50 names and fetch.txt. SEND.TXT lies on the caller's side, so it is not listed.
  EXPECT_EQ(Lines(text).size(), 51u);
  ExpectIdle(h);
  // No stale data socket: the next transfer runs.
  ClearCaller();
  EXPECT_TRUE(ASYNCFTPRECVFILE(h, "fetch.txt", Dos("GOT.TXT").c_str(), 1, caller_->hwnd(), kNotify));
  auto notice = Notice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->wParam, 0);
  EXPECT_EQ(ReadFile(Host("GOT.TXT")), "fetched");
}

TEST_F(ListingRealServerTest, ListingCallsRefusedAtOnce) {
  StartTransfers();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  // Has a port but is never opened, for the "not connected" case.
  FtpHandle idle = NewHandle(WORD(server.port));
  FtpHandle h = LoggedIn(server);
  std::vector<char> buffer(32);
  struct Case {
    const char* what;
    FtpHandle handle;
    char* buffer;
    UINT size;
    int flags;
    FtpResult result;
  };
  const Case cases[] = {
      {"no buffer", h, nullptr, 32, 1, FTPERR_BAD_ARGUMENT},
      {"size 0", h, buffer.data(), 0, 1, FTPERR_BAD_ARGUMENT},
      {"bad handle", 15, buffer.data(), 32, 1, FTPERR_BAD_HANDLE},
      {"not connected", idle, buffer.data(), 32, 1, FTPERR_NOT_CONNECTED},
      {"next piece of no listing", h, buffer.data(), 32, 0, FTPERR_DATA_BUSY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (ListCall call : {ListCall(ASYNCFTPGETLIST), ListCall(ASYNCFTPFILENLIST)}) {
      ClearCaller();
      EXPECT_TRUE(call(c.handle, nullptr, c.buffer, c.size, c.flags, caller_->hwnd(), kNotify));
      auto notice = Notice(5000);
      ASSERT_TRUE(notice);
      EXPECT_EQ(notice->wParam, c.result);
      EXPECT_EQ(notice->lParam, 0);
      // Checks the logged-in session after every case, also those that used another handle: a
      // refused call must leave no command or data socket behind.
      ExpectIdle(h);
    }
  }
  // A listing of a directory that is not there is refused with the server's line.
  ClearCaller();
  std::string text;
  FtpResult last = 0;
  auto sizes = Pieces(h, ASYNCFTPGETLIST, "no-such-dir", buffer, &text, &last);
  // Empty because Pieces stops at a failing notice before it stores a size.
  EXPECT_TRUE(sizes.empty());
  EXPECT_EQ(last, FTPERR_TRANSFER_REFUSED);
  ExpectIdle(h);
}

}  // namespace
}  // namespace ftptest
