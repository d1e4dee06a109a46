// Transfers against a scripted server, for what a real one will not do on
// demand: stalls, failing final replies, replies out of sequence, data
// connections before the reply, and strangers at the data port.
#include <chrono>

#include "scripted_server.h"
#include "transfer_fixture_test.h"
#include "win/dosrt.h"

namespace ftptest {
namespace {

using namespace scripted;

// Plays fixed server scripts against the client's transfer calls and checks the one notice that
// results, the local file and the state of the handle. A script is usually Opening, which runs up
// to the data command, joined by With to the steps that matter for the case; Begin then starts the
// matching call. Table tests build a new session, server and handle for each row and call TearDown
// at its end. The test framework calls TearDown once more after the body, so it has to bear being
// run twice. An empty server.failure() shows that the client also kept to the script.
class TransferScriptedTest : public TransferTest {
 protected:
  // Steps up to the data command's arrival: greeting, TYPE, PORT.
  // Steps up to the data command's arrival: greeting, TYPE (not for a
  // listing), PORT.
  static std::vector<Step> Opening(const std::string& command) {
    // For "RETR" this gives six steps, ending in Expect("RETR*"); for "LIST" it gives four. The
    // script stops right after the data command, so the caller's steps decide what the server
    // answers.
    std::vector<Step> steps = {Send("220 scripted\r\n")};
    if (command != "LIST") steps.insert(steps.end(), {Expect("TYPE *"), Send("200 type ok\r\n")});
    steps.insert(steps.end(), {Expect("PORT *"), Send("200 port ok\r\n"), Expect(command + "*")});
    return steps;
  }
  // Takes the first list by value, so a shared prefix can be extended for several rows without
  // changing.
  static std::vector<Step> With(std::vector<Step> steps, const std::vector<Step>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  }
  // Starts the named transfer; "LIST" starts a listing into `buffer`.
  void Begin(FtpHandle h, const std::string& what, std::vector<char>* buffer = nullptr) {
    if (what == "RETR") {
      EXPECT_TRUE(ASYNCFTPRECVFILE(h, "remote.bin", Dos("LOCAL.BIN").c_str(), FTPTYPE_BINARY, caller_->hwnd(), kNotify));
    } else if (what == "STOR") {
      // These 12 bytes are what the upload tests later look for in data_received().
      WriteFile(Host("UP.BIN"), "upload bytes");
      EXPECT_TRUE(ASYNCFTPSENDFILE(h, Dos("UP.BIN").c_str(), "remote.bin", FTPTYPE_BINARY, caller_->hwnd(), kNotify));
    } else {
      // Only this branch uses the buffer, so a listing must pass one. It is filled after Begin
      // returns and has to outlive the transfer.
      EXPECT_TRUE(ASYNCFTPGETLIST(h, nullptr, buffer->data(), UINT(buffer->size()), 1, caller_->hwnd(), kNotify));
    }
  }
};

// The client must give up by itself wherever the silence falls: in the data, before the data
// connection, before the reply to the command, or before the final reply.
TEST_F(TransferScriptedTest, StalledTransferEndsAfterTheInactivityPeriod) {
  struct Case {
    const char* name;
    const char* command;
    std::vector<Step> steps;
  };
  // Each script ends in Stall, so the server neither sends nor closes anything that could end the
  // transfer for the client.
  const Case cases[] = {
      {"download stalls after some data", "RETR",
       {Send("150 go\r\n"), ConnectData(), SendData("some data"), Stall()}},
      {"server never connects", "RETR", {Send("150 go\r\n"), Stall()}},
      {"no reply to RETR", "RETR", {ConnectData(), Stall()}},
      {"listing stalls", "LIST", {Send("150 go\r\n"), ConnectData(), SendData("-rw- a\r\n"), Stall()}},
      {"upload never gets its final reply", "STOR", {Send("150 go\r\n"), ConnectData(), ReceiveData(), Stall()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A minute of the session clock passes in 0.6 s.
    StartTransfers({{"clock", "speed", "100"}}, 3000);
    ScriptedServer server(With(Opening(c.command), c.steps));
    FtpHandle h = ConnectedTo(server.port());
    std::vector<char> buffer(4096);
    // Taken before the call, so the measured time can't come out shorter than the client's wait.
    auto start = std::chrono::steady_clock::now();
    Begin(h, c.command, &buffer);
    auto notice = Notice(30000);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->wParam, FTPERR_TIMEOUT);
    // lParam is the address of the handle's own reply buffer, not of a separate copy.
    EXPECT_EQ(notice->lParam, reinterpret_cast<LPARAM>(Record(h)->reply_line));
    // The full period is 600 ms of real time; 550 leaves some room for timer rounding and still
    // shows that the client waited instead of failing at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(550));
    ExpectIdle(h);
    // A timeout costs the control connection too, unlike a transfer that ends in an ordinary
    // reply.
    EXPECT_EQ(FTPQUERYCONN(h), FTPERR_NOT_CONNECTED);
    // At this clock speed 200 ms are 20 seconds of session time, enough to show a second notice
    // that follows shortly.
    win16test::PumpFor(200);
    EXPECT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(server.failure(), "");
    // Ends this row's session before the next StartTransfers. If an assertion leaves the body
    // early, the framework's own call does this work.
    TearDown();
  }
}

// Data that arrived in full order says nothing about success: the server's last reply decides,
// whether it comes before or after the data connection closes.
TEST_F(TransferScriptedTest, FailingFinalReplyIsAFailureNotAShortFile) {
  struct Case {
    const char* name;
    const char* command;
    std::vector<Step> steps;
    FtpResult result;
    // The reply text expected behind lParam, or null where lParam must be 0.
    const char* line;
  };
  // The rows differ in where the failure falls. The 451 comes 300 ms before the data closes, so
  // the client must remember it; the 421 gets its own result instead of the general refusal; and
  // the row with three replies sends them in one piece, before the upload's data is read.
  const Case cases[] = {
      {"426 after data", "RETR",
       {Send("150 go\r\n"), ConnectData(), SendData("partial"), CloseData(), Send("426 Connection closed; transfer aborted.\r\n")},
       FTPERR_TRANSFER_REFUSED, "426 Connection closed; transfer aborted."},
      {"451 before the data ends", "RETR",
       {Send("150 go\r\n"), ConnectData(), SendData("partial"), Send("451 local error\r\n"), Delay(300), CloseData()},
       FTPERR_TRANSFER_REFUSED, "451 local error"},
      {"550 after 150", "RETR", {Send("150 go\r\n"), ConnectData(), CloseData(), Send("550 gone\r\n")},
       FTPERR_TRANSFER_REFUSED, "550 gone"},
      {"421 instead of 150", "RETR", {Send("421 closing\r\n")}, FTPERR_SERVICE_UNAVAILABLE, "421 closing"},
      {"control closed during the data", "RETR", {Send("150 go\r\n"), ConnectData(), SendData("x"), Close()},
       FTPERR_NOT_CONNECTED, nullptr},
      {"426 ends a listing", "LIST",
       {Send("150 go\r\n"), ConnectData(), SendData("-rw- a\r\n"), CloseData(), Send("426 aborted\r\n")},
       FTPERR_TRANSFER_REFUSED, "426 aborted"},
      {"426 ends an upload", "STOR", {Send("150 go\r\n"), ConnectData(), ReceiveData(), Send("426 aborted\r\n")},
       FTPERR_TRANSFER_REFUSED, "426 aborted"},
      {"552 ends an upload", "STOR", {Send("150 go\r\n"), ConnectData(), ReceiveData(), Send("552 no space\r\n")},
       FTPERR_TRANSFER_REFUSED, "552 no space"},
      {"third reply after an upload", "STOR",
       {ConnectData(), Send("150 go\r\n226 done\r\n226 again\r\n"), ReceiveData()}, FTPERR_REPLY_SEQUENCE,
       nullptr},
      {"upload refused at once", "STOR", {Send("553 not allowed\r\n")}, FTPERR_TRANSFER_REFUSED, "553 not allowed"},
      {"second preliminary reply to an upload", "STOR",
       {Send("150 go\r\n"), ConnectData(), Send("150 again\r\n"), ReceiveData()}, FTPERR_UNEXPECTED_REPLY,
       "150 again"},
      {"a reply without a digit", "RETR", {Send("hello there\r\n")}, FTPERR_UNEXPECTED_REPLY, "hello there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartTransfers();
    ScriptedServer server(With(Opening(c.command), c.steps));
    FtpHandle h = ConnectedTo(server.port());
    std::vector<char> buffer(4096);
    Begin(h, c.command, &buffer);
    auto notice = Notice(30000);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->wParam, c.result);
    if (c.line) {
      ASSERT_NE(notice->lParam, 0);
      // The text is compared whole, so it must come without the line end that the script sent.
      EXPECT_STREQ(reinterpret_cast<const char*>(notice->lParam), c.line);
    } else {
      EXPECT_EQ(notice->lParam, 0);
    }
    ExpectIdle(h);
    // A failing reply and the closing data connection are two events, and together they must still
    // give one notice.
    win16test::PumpFor(200);
    EXPECT_EQ(NoticeCount(), 1u);
    EXPECT_EQ(server.failure(), "");
    TearDown();
  }
}

// The server learns the data port from the PORT command itself, so it can connect, send and even
// close before the client has read the reply it is waiting for.
TEST_F(TransferScriptedTest, DataConnectionMayComeBeforeTheReplies) {
  struct Case {
    const char* name;
    const char* command;
    std::vector<Step> steps;
  };
  // Stops before PORT, unlike Opening, so that a row can put ConnectData between the command and
  // its reply.
  const std::vector<Step> greeting = {Send("220 scripted\r\n"), Expect("TYPE *"), Send("200 type ok\r\n")};
  // The delays hold the reply back until the early connection or data has reached the client. In
  // the second row both the 10 bytes and the close are waiting when 150 and 226 arrive together.
  const Case cases[] = {
      {"connect before the PORT reply", "RETR",
       With(greeting, {Expect("PORT *"), ConnectData(), Delay(200), Send("200 port ok\r\n"), Expect("RETR remote.bin"),
                       Send("150 go\r\n"), SendData("early bird"), CloseData(), Send("226 done\r\n")})},
      {"data and close before 150", "RETR",
       With(greeting, {Expect("PORT *"), Send("200 port ok\r\n"), Expect("RETR remote.bin"), ConnectData(),
                       SendData("early bird"), CloseData(), Delay(300), Send("150 go\r\n226 done\r\n")})},
      {"no 150 at all", "RETR",
       With(greeting, {Expect("PORT *"), Send("200 port ok\r\n"), Expect("RETR remote.bin"), ConnectData(),
                       SendData("early bird"), CloseData(), Send("226 done\r\n")})},
      {"upload connected before the PORT reply", "STOR",
       With(greeting, {Expect("PORT *"), ConnectData(), Send("200 port ok\r\n"), Expect("STOR remote.bin"), Delay(300),
                       Send("150 go\r\n"), ReceiveData(), Send("226 done\r\n")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartTransfers();
    ScriptedServer server(c.steps);
    FtpHandle h = ConnectedTo(server.port());
    Begin(h, c.command);
    auto notice = Notice(30000);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->wParam, 0);
    if (std::string(c.command) == "RETR") {
      EXPECT_EQ(ReadFile(Host("LOCAL.BIN")), "early bird");
      // The length of "early bird": bytes that came before the reply are counted too.
      EXPECT_EQ(Record(h)->byte_count, 10u);
    } else {
      EXPECT_EQ(server.data_received(), "upload bytes");
    }
    ExpectIdle(h);
    EXPECT_EQ(server.failure(), "");
    TearDown();
  }
}

TEST_F(TransferScriptedTest, ReplyInPiecesDoesNotHoldUpTheData) {
  // The 150 comes in two pieces. The download is more than the connections
  // hold unread, and the upload needs the client to send: either ends only
  // when the data keeps moving after that reply.
  const std::string bytes = BinaryBytes(16 * 1024 * 1024, 13);
  struct Case {
    const char* command;
    std::vector<Step> steps;
  };
  // The first piece is not yet a line, so the client has to keep it and finish the reply 300 ms
  // later when the line end comes.
  const Case cases[] = {
      {"RETR",
       {SendPieces({"150 go", "\r\n"}, 300), ConnectData(), SendData(bytes), CloseData(), Send("226 done\r\n")}},
      {"STOR", {SendPieces({"150 go", "\r\n"}, 300), ConnectData(), ReceiveData(), Send("226 done\r\n")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    StartTransfers({}, 15);
    ScriptedServer server(With(Opening(c.command), c.steps));
    FtpHandle h = ConnectedTo(server.port());
    Begin(h, c.command);
    auto notice = Notice(60000);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->wParam, 0);
    if (std::string(c.command) == "RETR") {
      EXPECT_EQ(Record(h)->byte_count, bytes.size());
      // Compared inside EXPECT_TRUE so that a failure doesn't print 16 MB of binary data.
      EXPECT_TRUE(ReadFile(Host("LOCAL.BIN")) == bytes);
    } else {
      EXPECT_EQ(server.data_received(), "upload bytes");
    }
    ExpectIdle(h);
    // The control connection must survive the split reply.
    EXPECT_EQ(FTPQUERYCONN(h), 0);
    EXPECT_EQ(server.failure(), "");
    TearDown();
  }
}

// The data is already on its way when the 550 comes and no 150 was ever sent, so bytes received
// before acceptance must not touch the existing file.
TEST_F(TransferScriptedTest, RefusalAfterTheDataConnectionLeavesTheLocalFile) {
  StartTransfers();
  ScriptedServer server(With(Opening("RETR"), {ConnectData(), SendData("unwanted"), Send("550 denied\r\n")}));
  WriteFile(Host("LOCAL.BIN"), "keep me");
  FtpHandle h = ConnectedTo(server.port());
  Begin(h, "RETR");
  auto notice = Notice(30000);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->wParam, FTPERR_TRANSFER_REFUSED);
  EXPECT_EQ(ReadFile(Host("LOCAL.BIN")), "keep me");
  ExpectIdle(h);
}

// The name must be resolved during the call. Resolved later, when the server accepts, it would
// land in the directory the caller has moved to.
TEST_F(TransferScriptedTest, RelativeLocalNameIsTakenWhereTheCallWasMade) {
  StartTransfers();
  // The second of delay before the 150 is the time in which the test changes directory.
  ScriptedServer server(With(Opening("RETR"), {Delay(1000), Send("150 go\r\n"), ConnectData(), SendData("here"),
                                               CloseData(), Send("226 done\r\n")}));
  FtpHandle h = ConnectedTo(server.port());
  ASSERT_EQ(_chdir("C:\\DATA"), 0);
  EXPECT_TRUE(ASYNCFTPRECVFILE(h, "remote.bin", "REL.BIN", FTPTYPE_BINARY, caller_->hwnd(), kNotify));
  // The caller changes directory before the server accepts the RETR.
  ASSERT_TRUE(win16test::PumpUntil([&] { return server.SawLine("RETR remote.bin"); }));
  ASSERT_EQ(_chdir("C:\\"), 0);
  auto notice = Notice(30000);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->wParam, 0);
  EXPECT_EQ(ReadFile(Host("REL.BIN")), "here");
  // The second path is where the file would be if the name had been resolved after the change to
  // the root.
  EXPECT_FALSE(Exists(session_->HostPath("REL.BIN")));
  ExpectIdle(h);
}

TEST_F(TransferScriptedTest, DataPortListensOnTheControlAddressAndTurnsStrangersAway) {
  StartTransfers();
  // The delay keeps the data port listening long enough for the stranger to get there before the
  // server.
  ScriptedServer server(With(Opening("RETR"), {Delay(1500), Send("150 go\r\n"), ConnectData(),
                                                          SendData("for the client"), CloseData(),
                                                          Send("226 done\r\n")}));
  FtpHandle h = ConnectedTo(server.port());
  Begin(h, "RETR");
  ASSERT_TRUE(win16test::PumpUntil([&] { return Record(h)->control_state == FTPSOCK_AWAIT_XFER_REPLY; }));
  ASSERT_EQ(Record(h)->data_state, FTPSOCK_DATA_LISTENING);
  sockaddr_in listening = {};
  int length = sizeof listening;
  // The address read here serves twice: for the check that follows and as the stranger's target,
  // port included.
  ASSERT_EQ(getsockname(Record(h)->data_socket, reinterpret_cast<sockaddr*>(&listening), &length), 0);
  EXPECT_EQ(ntohl(listening.sin_addr.s_addr), u_long(INADDR_LOOPBACK));  // not every interface

  // Someone at another address reaches the data port first.
  SOCKET stranger = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_NE(stranger, INVALID_SOCKET);
  sockaddr_in from = {};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl(0x7f000002);  // 127.0.0.2
  // Binding first fixes the source address. Left to itself, the system would normally pick the
  // server's own loopback address, and the client could not tell the two apart.
  ASSERT_EQ(bind(stranger, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
  u_long on = 1;
  // The client runs on messages pumped by this thread, so a blocking connect or recv here could
  // keep it from ever handling the stranger. For the same reason the result of connect is not
  // checked: it normally reports that it is still under way.
  ioctlsocket(stranger, FIONBIO, &on);
  connect(stranger, reinterpret_cast<sockaddr*>(&listening), sizeof listening);
  // It is closed without a byte, and the transfer waits on for the server.
  char byte;
  // Ends on an orderly close (0) or a real error such as a reset. The two excluded errors only
  // mean that the connection or its end is still pending.
  ASSERT_TRUE(win16test::PumpUntil([&] {
    int n = recv(stranger, &byte, 1, 0);
    return n == 0 || (n == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK && WSAGetLastError() != WSAENOTCONN);
  }));
  closesocket(stranger);
  // Turning the stranger away must not be reported as the end of the transfer.
  EXPECT_EQ(NoticeCount(), 0u);
  auto notice = Notice(30000);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->wParam, 0);
  EXPECT_EQ(ReadFile(Host("LOCAL.BIN")), "for the client");
  EXPECT_EQ(server.failure(), "");
}

}  // namespace
}  // namespace ftptest
