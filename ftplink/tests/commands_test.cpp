// Directory and file commands, TYPE, the raw command and HELP, closing, and
// the asynchronous CWD/PWD/QUIT, against a real server.
#include <filesystem>
#include <fstream>

#include "ftp_test_support.h"

namespace ftptest {
namespace {

namespace fs = std::filesystem;

// Adds a login to the shared fixture, with the account that RealServer creates.
class CommandsTest : public FtplinkTest {
 protected:
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
  // login the test therefore goes on, and its later checks fail too.
  FtpHandle LoggedIn(const RealServer& server) {
    FtpHandle h = NewHandle(WORD(server.port));
    EXPECT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
    EXPECT_EQ(FTPSENDUSERNAME(h, "alice"), FTPRES_NEED_PASSWORD);
    EXPECT_EQ(FTPSENDPASSWORD(h, "secret"), 0);
    return h;
  }
};

// Checks the effects on the server's directory itself and not just the return values, so a command
// that reports success without doing anything is caught. The steps build on each other: newdir is
// made, entered, left and finally removed.
TEST_F(CommandsTest, DirectoryAndFileCommandsChangeTheServersDisk) {
  Start();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  FtpHandle h = LoggedIn(server);

  EXPECT_TRUE(FTPMKD(h, "newdir"));
  EXPECT_TRUE(fs::is_directory(server.dir + "/newdir"));
  EXPECT_FALSE(FTPMKD(h, "newdir"));  // exists already
  // A missing name, empty or null, is a failure for these commands, unlike CWD, which sends an
  // empty text.
  EXPECT_FALSE(FTPMKD(h, ""));
  EXPECT_FALSE(FTPMKD(h, nullptr));

  // A refused CWD leaves the session clean for the next command.
  EXPECT_FALSE(FTPCWD(h, "missing"));
  EXPECT_EQ(Record(h)->command_state, -1);
  EXPECT_TRUE(FTPCWD(h, "newdir"));
  char directory[64];
  EXPECT_TRUE(FTPPWD(h, directory, sizeof directory));
  // The path is the one the server reports, counted from its own root, not the directory on the
  // local disk.
  EXPECT_STREQ(directory, "/newdir");
  EXPECT_TRUE(FTPCDUP(h));
  EXPECT_TRUE(FTPPWD(h, directory, sizeof directory));
  EXPECT_STREQ(directory, "/");

  { std::ofstream(server.dir + "/old.txt") << "content"; }
  EXPECT_TRUE(FTPRENAMEFILE(h, "old.txt", "new.txt"));
  EXPECT_FALSE(fs::exists(server.dir + "/old.txt"));
  EXPECT_TRUE(fs::exists(server.dir + "/new.txt"));
  EXPECT_FALSE(FTPRENAMEFILE(h, "old.txt", "other.txt"));  // RNFR refused: RNTO not sent
  EXPECT_EQ(Record(h)->command_state, -1);
  // Both names are required, whichever of the two is missing.
  EXPECT_FALSE(FTPRENAMEFILE(h, "", "x"));
  EXPECT_FALSE(FTPRENAMEFILE(h, "new.txt", nullptr));

  EXPECT_TRUE(FTPDELETEFILE(h, "new.txt"));
  EXPECT_FALSE(fs::exists(server.dir + "/new.txt"));
  EXPECT_FALSE(FTPDELETEFILE(h, "new.txt"));
  EXPECT_FALSE(FTPDELETEFILE(h, ""));

  // The directory can go because it is empty and CDUP has already left it.
  EXPECT_TRUE(FTPRMD(h, "newdir"));
  EXPECT_FALSE(fs::exists(server.dir + "/newdir"));
  EXPECT_FALSE(FTPRMD(h, "newdir"));

  // Text that would add a command of its own is never sent.
  EXPECT_FALSE(FTPMKD(h, "a\r\nDELE b"));
  // A lone line feed, or a lone carriage return as in the next line, is refused just like the
  // pair.
  EXPECT_FALSE(FTPCWD(h, "a\nRMD b"));
  EXPECT_FALSE(FTPRENAMEFILE(h, "a", "b\rc"));
  // An ordinary command still gets its own reply after the refused texts.
  EXPECT_TRUE(FTPCWD(h, "/"));
}

// Tries both sides of the limit: "/abcd" has 5 characters and a terminating zero, so a size of 5
// fails and 6 succeeds.
TEST_F(CommandsTest, PwdBufferMustHoldThePathAndItsEnd) {
  Start();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  fs::create_directories(server.dir + "/abcd");
  FtpHandle h = LoggedIn(server);
  ASSERT_TRUE(FTPCWD(h, "abcd"));
  char buffer[16] = "untouched";
  EXPECT_FALSE(FTPPWD(h, buffer, 5));  // "/abcd" is 5 characters: one byte too small
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_TRUE(FTPPWD(h, buffer, 6));
  EXPECT_STREQ(buffer, "/abcd");
  // No part of the reply line is left over in the record for the next command.
  EXPECT_EQ(Record(h)->reply_line_length, 0);
  EXPECT_FALSE(FTPPWD(h, nullptr, 6));
  EXPECT_FALSE(FTPPWD(h, buffer, 0));
}

TEST_F(CommandsTest, TypeQuoteHelpAndSetters) {
  Start();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  FtpHandle h = LoggedIn(server);

  // Type 0 changes nothing and returns the type in force, which is ASCII on a new session.
  EXPECT_EQ(FTPSETTYPE(h, 0), FTPTYPE_ASCII);
  EXPECT_EQ(FTPSETTYPE(h, FTPTYPE_BINARY), FTPTYPE_BINARY);
  EXPECT_STREQ(Record(h)->type_name, "binary");
  EXPECT_EQ(FTPSETTYPE(h, 0), FTPTYPE_BINARY);
  // An unknown type is answered like a refusal by the server, so the caller cannot tell the two
  // apart by the code.
  EXPECT_EQ(FTPSETTYPE(h, 3), FTPERR_NEGATIVE_REPLY);
  EXPECT_EQ(FTPSETTYPE(h, FTPTYPE_ASCII), FTPTYPE_ASCII);
  EXPECT_STREQ(Record(h)->type_name, "ascii");

  // The port can be set only while there is no connection. The record keeps the old one.
  EXPECT_EQ(FTPSETPORT(h, 2121), FTPERR_ALREADY_CONNECTED);
  EXPECT_EQ(Record(h)->port, server.port);

  // The raw command and HELP show their replies only on the verbose channel.
  FTPSETVERBOSE(h, FALSE, caller_->hwnd(), kVerbose);
  // Drops the lines recorded during login, so that the check for silence below concerns the two
  // calls alone.
  caller_->Clear();
  EXPECT_EQ(FTPQUOTE(h, "NOOP"), FTPERR_VERBOSE_OFF);
  EXPECT_EQ(FTPREMOTEHELP(h, nullptr), FTPERR_VERBOSE_OFF);
  EXPECT_TRUE(VerboseLines().empty());
  FTPSETVERBOSE(h, TRUE, caller_->hwnd(), kVerbose);
  EXPECT_EQ(FTPQUOTE(h, "NOOP"), 0);
  ASSERT_FALSE(VerboseLines().empty());
  EXPECT_EQ(VerboseLines().back().substr(0, 4), "200 ");
  // The result says that the command was sent and answered, not that the server agreed. The caller
  // has to read the reply on the verbose channel, here a 5xx.
  EXPECT_EQ(FTPQUOTE(h, "FROB"), 0);  // refused, still 0
  EXPECT_EQ(VerboseLines().back().substr(0, 1), "5");
  EXPECT_EQ(FTPQUOTE(h, "NOOP\r\nDELE x"), FTPERR_BAD_ARGUMENT);
  EXPECT_EQ(FTPQUOTE(h, ("SITE " + std::string(2000, 'x')).c_str()), FTPERR_BAD_ARGUMENT);
  EXPECT_EQ(FTPQUOTE(h, ""), FTPERR_BAD_ARGUMENT);

  caller_->Clear();
  EXPECT_EQ(FTPREMOTEHELP(h, nullptr), 0);
  auto help = VerboseLines();
  // A multi-line reply arrives line by line. "214-" opens it and "214 " with a blank ends it, so
  // at least two lines are needed.
  ASSERT_GE(help.size(), 2u);
  EXPECT_EQ(help.front().substr(0, 4), "214-");
  EXPECT_EQ(help.back().substr(0, 4), "214 ");
  caller_->Clear();
  EXPECT_EQ(FTPREMOTEHELP(h, "RETR"), 0);
  ASSERT_FALSE(VerboseLines().empty());
  EXPECT_EQ(VerboseLines().back().substr(0, 1), "2");
}

TEST_F(CommandsTest, ClosingConnection) {
  Start();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  FtpHandle h = NewHandle(WORD(server.port));
  // Without a connection the results differ by call: closing gives FTPERR_NOT_OPEN, TYPE gives
  // FTPERR_NOT_CONNECTED, and the raw command gives 0.
  EXPECT_EQ(FTPCLOSECONNECTION(h, 0), FTPERR_NOT_OPEN);
  EXPECT_FALSE(FTPCWD(h, "/"));
  EXPECT_EQ(FTPQUOTE(h, "NOOP"), 0);  // not connected: nothing sent
  EXPECT_EQ(FTPSETTYPE(h, FTPTYPE_BINARY), FTPERR_NOT_CONNECTED);
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  EXPECT_EQ(FTPCLOSECONNECTION(h, 0), 0);
  // Closing puts the connection fields back to their idle values, so the handle can be used again
  // without being released.
  EXPECT_EQ(Record(h)->control_socket, INVALID_SOCKET);
  EXPECT_EQ(Record(h)->command_state, -1);
  EXPECT_EQ(Record(h)->control_state, 0);
  EXPECT_EQ(Record(h)->connect_phase, FTPCONN_NONE);
  // The window for the lost-connection notice is forgotten as well, although NewHandle had set it.
  // A caller that opens the handle again has to set it anew.
  EXPECT_EQ(Record(h)->lostconn_window, 0);
  EXPECT_EQ(FTPCLOSECONNECTION(h, 0), FTPERR_NOT_OPEN);
}

TEST_F(CommandsTest, AsyncCwdPwdAndClose) {
  Start();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  fs::create_directories(server.dir + "/sub");
  FtpHandle h = LoggedIn(server);

  ASSERT_TRUE(ASYNCFTPCWD(h, "sub", caller_->hwnd(), kNotify));
  auto cwd = caller_->WaitFor(kNotify);
  ASSERT_TRUE(cwd);
  EXPECT_EQ(cwd->wParam, 0);
  // CWD's notice carries no text, while those of PWD and QUIT below point to the reply line in
  // lParam.
  EXPECT_EQ(cwd->lParam, 0);
  EXPECT_STREQ(Record(h)->argument_text, "sub");

  ASSERT_TRUE(ASYNCFTPCWD(h, "missing", caller_->hwnd(), kNotify));
  auto missing = caller_->WaitFor(kNotify);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->wParam, FTPERR_NEGATIVE_REPLY);

  ASSERT_TRUE(ASYNCFTPPWD(h, caller_->hwnd(), kNotify));
  auto pwd = caller_->WaitFor(kNotify);
  ASSERT_TRUE(pwd);
  EXPECT_EQ(pwd->wParam, 0);
  // Must stop the test on a null pointer, because the string built from it in the next line would
  // be undefined behaviour.
  ASSERT_NE(pwd->lParam, 0);
  // The first 10 characters are the code, a blank and the quoted path. The server's own wording
  // after them is left open.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pwd->lParam)).substr(0, 10), "257 \"/sub\"");

  const std::string too_long(300, 'd');
  // Bad text is not reported by the return value. The call returns TRUE and the notice carries
  // FTPERR_BAD_ARGUMENT, here for 300 characters and below for an embedded line end.
  ASSERT_TRUE(ASYNCFTPCWD(h, too_long.c_str(), caller_->hwnd(), kNotify));
  auto refused = caller_->WaitFor(kNotify);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->wParam, FTPERR_BAD_ARGUMENT);
  ASSERT_TRUE(ASYNCFTPCWD(h, "a\r\nDELE b", caller_->hwnd(), kNotify));
  auto injected = caller_->WaitFor(kNotify);
  ASSERT_TRUE(injected);
  EXPECT_EQ(injected->wParam, FTPERR_BAD_ARGUMENT);

  ASSERT_TRUE(ASYNCFTPCLOSECONNECTION(h, caller_->hwnd(), kNotify));
  auto closed = caller_->WaitFor(kNotify);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->wParam, 0);
  ASSERT_NE(closed->lParam, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(closed->lParam)).substr(0, 4), "221 ");
  // By the time the notice arrives the socket is closed and the record is reset.
  EXPECT_EQ(Record(h)->control_socket, INVALID_SOCKET);
  EXPECT_EQ(Record(h)->connect_phase, FTPCONN_NONE);

  ASSERT_TRUE(ASYNCFTPCLOSECONNECTION(h, caller_->hwnd(), kNotify));
  auto not_open = caller_->WaitFor(kNotify);
  ASSERT_TRUE(not_open);
  // The asynchronous close reports FTPERR_NOT_CONNECTED where the blocking one gives
  // FTPERR_NOT_OPEN.
  EXPECT_EQ(not_open->wParam, FTPERR_NOT_CONNECTED);
}

}  // namespace
}  // namespace ftptest
