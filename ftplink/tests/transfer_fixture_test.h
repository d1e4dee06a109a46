// Set-up shared by the transfer, listing and abort tests: a logged-in
// session on a real or scripted server, local files under C:\DATA, and the
// completion notices as the caller sees them.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "ftp_test_support.h"

namespace ftptest {

class TransferTest : public FtplinkTest {
 protected:
  // The session with a time-out for every wait; extra WIN16.INI lines as for Start.
  void StartTransfers(std::vector<win16test::IniSetting> ini = {}, int timeout_seconds = 30) {
    Start(std::move(ini), timeout_seconds);
    std::filesystem::create_directories(session_->HostPath("DATA"));
  }

  // A session logged in as alice on the real server.
  FtpHandle LoggedIn(const RealServer& server) {
    FtpHandle h = NewHandle(WORD(server.port));
    EXPECT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
    EXPECT_EQ(FTPSENDUSERNAME(h, "alice"), FTPRES_NEED_PASSWORD);
    EXPECT_EQ(FTPSENDPASSWORD(h, "secret"), 0);
    return h;
  }

  // A session connected to a scripted server (its greeting read).
  FtpHandle ConnectedTo(int port) {
    FtpHandle h = NewHandle(WORD(port));
    EXPECT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
    return h;
  }

  static std::string Dos(const std::string& name) { return "C:\\DATA\\" + name; }
  std::string Host(const std::string& name) const { return session_->HostPath("DATA/" + name); }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  // The next completion notice, or nothing within the time limit.
  std::optional<win16test::Received> Notice(int time_limit_ms = 60000) {
    return caller_->WaitFor(kNotify, time_limit_ms);
  }
  // Completion notices received so far.
  size_t NoticeCount() const { return caller_->Of(kNotify).size(); }

  // The session is idle again: nothing runs, nothing of the data side is left.
  void ExpectIdle(FtpHandle h) {
    FtpSession* s = Record(h);
    EXPECT_EQ(s->command_state, FTPCMD_NONE);
    EXPECT_EQ(s->data_socket, INVALID_SOCKET);
    EXPECT_EQ(s->data_state, 0);
    EXPECT_EQ(s->local_file, 0);
    EXPECT_EQ(s->busy_mark, 0);
    EXPECT_EQ(FTPQUERYXFER(h), 0);
  }
};

// Text with CR LF line ends, as a DOS file holds it.
inline std::string DosText(size_t size) {
  std::string text;
  unsigned line = 0;
  while (text.size() < size) {
    std::string l = "line " + std::to_string(line++) + " of the text, with some words in it";
    l.resize(l.size() % 71 + 5, 'x');
    text += l + "\r\n";
  }
  return text;
}
// The same text as a Unix host keeps it.
inline std::string UnixText(const std::string& dos) {
  std::string unix_text;
  for (size_t i = 0; i < dos.size(); ++i)
    if (!(dos[i] == '\r' && i + 1 < dos.size() && dos[i + 1] == '\n')) unix_text += dos[i];
  return unix_text;
}
// Bytes that a text conversion would change: lone LFs, lone CRs, CR LF.
inline std::string BinaryBytes(size_t size, unsigned seed = 7) {
  std::string bytes(size, '\0');
  unsigned x = seed;
  for (size_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    bytes[i] = char(x >> 16);
    if (i % 97 == 0) bytes[i] = '\n';
    if (i % 101 == 0) bytes[i] = '\r';
  }
  return bytes;
}

}  // namespace ftptest
