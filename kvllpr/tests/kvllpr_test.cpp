// KVLLPR95 (the path on its command line) against a scripted LPD: the job's
// bytes step by step, each checked against the acknowledgement before it,
// and the ways a server refuses, closes or stays silent. The Win16 build is
// tested through the network driver with LPRng's lpd (kvlnet's tests).
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "peertest/scripted_lpd.h"
#include "win/dosrt.h"
#include "win16test/testing.h"
#include "windows.h"

namespace {

using lpdtest::LpdConnection;
using lpdtest::ScriptedLpd;

// Runs the whole client program against a scripted print server and compares the bytes it sent,
// the message boxes it showed and whether the spool file is still there. A test writes a server
// script, then calls Start, MakeFile and Run in that order; Run returns when the client has ended.
// Boxes collects the message boxes through the modal hook, with a lock because the hook and the
// test may be on different threads. Results that a script records are read after WaitForScripts.
struct Boxes {
  std::mutex lock;
  std::vector<std::string> texts;
  // Answers in the user's place: IDOK lets the client return from MessageBox and go on to its
  // clean-up. The text is kept as caption, bar, message, the form the expectations are written in.
  static int Record(const win16::ModalWindow& w, void* context) {
    auto* boxes = static_cast<Boxes*>(context);
    std::lock_guard<std::mutex> guard(boxes->lock);
    boxes->texts.push_back(std::string(w.caption) + "|" + w.text);
    return IDOK;
  }
  void Clear() {
    std::lock_guard<std::mutex> guard(lock);
    texts.clear();
  }
  // Gives a copy, so the caller compares without holding the lock.
  std::vector<std::string> All() {
    std::lock_guard<std::mutex> guard(lock);
    return texts;
  }
};

// What the server saw, step by step.
struct Seen {
  std::string queue_line, data_line, data, control_line, control;
  bool quiet_before_each_ack = true;  // nothing of a step came before its acknowledgement
  bool closed_by_client = false;
  int source_port = 0;
};

constexpr int kAckDelayMs = 300;  // slower than the client's 100 ms pacing timer

// A server that takes the whole job, acknowledging each step only after
// kAckDelayMs in which the client must send nothing more.
ScriptedLpd::Script SlowFullJob(Seen* seen) {
  // The script keeps only the pointer, so the Seen must outlive the server: tests declare it
  // before the ScriptedLpd.
  return [seen](LpdConnection& c) {
    seen->source_port = c.peer_port();
    auto ack = [&] {
      // One early byte in any of the waits leaves the flag false for good, because of the &=.
      seen->quiet_before_each_ack &= c.QuietFor(kAckDelayMs);
      c.Send(std::string(1, '\0'));
    };
    seen->queue_line = c.ReadLine();
    ack();
    seen->data_line = c.ReadLine();
    ack();
    // The count stands after the command byte, and stoul stops at the blank behind it. A line of
    // one byte or none counts as 0, since stoul throws on an empty string.
    size_t length = seen->data_line.size() > 1 ? std::stoul(seen->data_line.substr(1)) : 0;
    // One byte more than the count: the zero byte that ends the data.
    seen->data = c.Read(length + 1);
    ack();
    seen->control_line = c.ReadLine();
    ack();
    length = seen->control_line.size() > 1 ? std::stoul(seen->control_line.substr(1)) : 0;
    seen->control = c.Read(length + 1);
    // Sent without the quiet wait: the control file was the last step, and the client answers this
    // byte by closing.
    c.Send(std::string(1, '\0'));
    seen->closed_by_client = c.ClosedByClient();
  };
}

class Kvllpr95 : public ::testing::Test {
 protected:
  void Start(const ScriptedLpd& lpd, int clock_speed = 1) {
    // The port map leads the client's port 515 to the port the scripted server really has. emplace
    // ends an earlier session before it makes the new one.
    session_.emplace(std::vector<win16test::IniSetting>{
        {"winsock", "portmap", "515:" + std::to_string(lpd.port())},
        {"clock", "speed", std::to_string(clock_speed)}});
    boxes_.Clear();
    win16::SetModalHook(&Boxes::Record, &boxes_);
  }
  // A file of the driver's spool directory, or any other DOS path.
  std::string MakeFile(const std::string& dos_path, const std::string& data) {
    // The results are not looked at: a second file in the same session finds both directories
    // already made.
    _mkdir("C:\\VANTREL\\spool");
    _mkdir("C:\\DATA");
    int fd = _open(dos_path.c_str(), _O_CREAT | _O_TRUNC | _O_WRONLY | _O_BINARY);
    EXPECT_GE(fd, 0) << dos_path;
    EXPECT_EQ(_write(fd, data.data(), unsigned(data.size())), int(data.size()));
    _close(fd);
    return dos_path;
  }
  // Runs the client and waits for its end.
  void Run(const std::string& args) {
    HINSTANCE client = HINSTANCE(WinExec(("KVLLPR95 " + args).c_str(), SW_SHOW));
    // WinExec returns a value below 32 when it fails. A failed ASSERT leaves only Run, so the test
    // body still goes on to its own checks.
    ASSERT_GE(client, 32);
    ASSERT_TRUE(win16test::PumpUntil([&] { return GetModuleUsage(client) == 0; }, 30000)) << "the client ended";
  }
  static bool Exists(const std::string& dos_path) { return _access(dos_path.c_str(), 0) == 0; }
  static std::string Host() {
    char name[256];
    ::gethostname(name, sizeof name);
    return name;
  }

  // Empty until Start, because the port map needs the port of a server that the test body creates.
  std::optional<win16test::Session> session_;
  Boxes boxes_;
};

// A name DriverSpoolNumber accepts, giving 7, so CleanUp deletes the file whether the job went
// through or not.
const std::string kSpool = "C:\\VANTREL\\spool\\temp7";

TEST_F(Kvllpr95, EachStepGoesOnlyAfterTheAcknowledgementOfTheOneBefore) {
  Seen seen;
  ScriptedLpd lpd(SlowFullJob(&seen));
  Start(lpd);
  std::string data;
  for (int i = 0; i < 2500; ++i) data += char('a' + i % 26);
  MakeFile(kSpool, data);
  Run("\\\\127.0.0.1\\/lpr:lp:fy " + kSpool);
  ASSERT_TRUE(lpd.WaitForScripts());

  EXPECT_TRUE(seen.quiet_before_each_ack) << "a step went out before its acknowledgement";
  EXPECT_EQ(seen.queue_line, "\x02lp\n");
  // 12 is the shortest line with a full job number: command byte 1, "2500" 4, blank 1, "dfA" 3,
  // digits 3. It also keeps the substr below in range.
  ASSERT_GE(seen.data_line.size(), 12u);
  std::string job = seen.data_line.substr(seen.data_line.find("dfA") + 3, 3);
  // Two literals, because \x takes in every hex digit that follows: joined, the 2500 would become
  // part of the escape.
  EXPECT_EQ(seen.data_line, "\x03" "2500 dfA" + job + Host() + "\n");
  EXPECT_EQ(seen.data, data + std::string(1, '\0'));
  std::string name = "dfA" + job + Host();
  // P and L carry the client's user name, which is expected to equal the host name here. The order
  // of the lines is that of SendControlFileCommand.
  std::string control = "H" + Host() + "\nP" + Host() + "\nJ" + kSpool + "\nC" + Host() + "\nL" + Host() + "\nf" +
                        name + "\nU" + name + "\nN" + kSpool + "\n";
  EXPECT_EQ(seen.control_line, "\x02" + std::to_string(control.size()) + " cfA" + job + Host() + "\n");
  EXPECT_EQ(seen.control, control + std::string(1, '\0'));
  EXPECT_TRUE(seen.closed_by_client);
  // LPD servers commonly take jobs only from ports below 1024.
  EXPECT_GE(seen.source_port, 512);
  EXPECT_LE(seen.source_port, 1023);
  EXPECT_NE(seen.source_port, 721);
  EXPECT_NE(seen.source_port, 515);
  EXPECT_TRUE(boxes_.All().empty());
  EXPECT_FALSE(Exists(kSpool)) << "the spool file is deleted";
}

TEST_F(Kvllpr95, TheSuffixChoosesTheTypeLineAndTheBannerLines) {
  // The Win32 rule applies: only y asks for the banner lines, so the x in ":dx" gives none. The
  // letter o writes no type line, and without a suffix the parser's defaults stay, f with banner.
  struct Case {
    const char* suffix;
    const char* type_line;  // "" when there is none
    bool banner;
  } cases[] = {{":pn", "p", false}, {":oy", "", true}, {":ly", "l", true}, {":dx", "d", false}, {"", "f", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    Seen seen;
    ScriptedLpd lpd(SlowFullJob(&seen));
    Start(lpd);
    MakeFile(kSpool, "page\f");
    Run(std::string("\\\\127.0.0.1\\/lpr:lp") + c.suffix + " " + kSpool);
    ASSERT_TRUE(lpd.WaitForScripts());
    std::string name = "dfA" + seen.data_line.substr(seen.data_line.find("dfA") + 3, 3) + Host();
    std::string control = "H" + Host() + "\nP" + Host() + "\n";
    if (c.banner) control += "J" + kSpool + "\nC" + Host() + "\nL" + Host() + "\n";
    if (*c.type_line) control += c.type_line + name + "\n";
    control += "U" + name + "\nN" + kSpool + "\n";
    EXPECT_EQ(seen.control, control + std::string(1, '\0'));
    // Ends the session while this round's server still exists; as a fixture member it would
    // otherwise outlive it.
    session_.reset();
  }
}

TEST_F(Kvllpr95, ARefusalIsShownAndTheSpoolFileStillGoes) {
  // A one-byte reply is shown as a number, a longer one as the server's text. The byte \xfe must
  // read 254: without the BYTE cast in Refused a signed char would give -2.
  struct Case {
    std::string answer, box;
  } cases[] = {
      {std::string(1, '\x01'), "Vantrel LPR|Could not print.\nServer returned error code: 1"},
      {"\xfe", "Vantrel LPR|Could not print.\nServer returned error code: 254"},
      {"queue lp is disabled", "Vantrel LPR|queue lp is disabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    bool closed = false;
    ScriptedLpd lpd([&](LpdConnection& conn) {
      conn.ReadLine();
      conn.Send(c.answer);
      closed = conn.ClosedByClient();
    });
    Start(lpd);
    MakeFile(kSpool, "text");
    Run("\\\\127.0.0.1\\/lpr:lp:fy " + kSpool);
    ASSERT_TRUE(lpd.WaitForScripts());
    EXPECT_EQ(boxes_.All(), std::vector<std::string>{c.box});
    EXPECT_TRUE(closed) << "nothing more after a refusal";
    EXPECT_FALSE(Exists(kSpool));
    session_.reset();
  }
}

TEST_F(Kvllpr95, AServerThatClosesAfterTheLastAcknowledgementEndsTheJobNormally) {
  // The close may arrive together with the last zero byte. OnReadable takes the byte first, and in
  // state kControlSent that cleans up, so the box for a closed connection is not shown.
  ScriptedLpd lpd([](LpdConnection& c) {
    c.ReadLine();
    c.Send(std::string(1, '\0'));
    std::string line = c.ReadLine();
    c.Send(std::string(1, '\0'));
    c.Read(std::stoul(line.substr(1)) + 1);
    c.Send(std::string(1, '\0'));
    line = c.ReadLine();
    c.Send(std::string(1, '\0'));
    c.Read(std::stoul(line.substr(1)) + 1);
    c.Send(std::string(1, '\0'));  // and the close at once
  });
  Start(lpd);
  MakeFile(kSpool, "text");
  Run("\\\\127.0.0.1\\/lpr:lp:fy " + kSpool);
  EXPECT_TRUE(boxes_.All().empty());
  EXPECT_FALSE(Exists(kSpool));
}

TEST_F(Kvllpr95, ACloseBeforeTheLastAcknowledgementIsNoAcknowledgement) {
  // The server takes the queue command and the data file command, then goes.
  ScriptedLpd lpd([&](LpdConnection& c) {
    c.ReadLine();
    c.Send(std::string(1, '\0'));
    // No zero byte follows. The script's end closes the connection, the client's recv gives 0 and
    // the job ends with the box.
    c.ReadLine();
  });
  Start(lpd);
  MakeFile(kSpool, "text");
  Run("\\\\127.0.0.1\\/lpr:lp:fy " + kSpool);
  EXPECT_EQ(boxes_.All(),
            std::vector<std::string>{"Vantrel LPR|The print server closed the connection before it took the job."});
  EXPECT_FALSE(Exists(kSpool));
}

TEST_F(Kvllpr95, ASilentServerEndsTheJobAfterTheWait) {
  ScriptedLpd lpd([](LpdConnection& c) {
    c.ReadLine();
    c.ClosedByClient();  // says nothing until the client gives up
  });
  Start(lpd, 100);  // the minute's wait passes in 0.6 s
  MakeFile(kSpool, "text");
  Run("\\\\127.0.0.1\\/lpr:lp:fy " + kSpool);
  // OnReplyTimeout cleans up after its box, so the spool file goes although none of its data was
  // sent.
  EXPECT_EQ(boxes_.All(), std::vector<std::string>{"Vantrel LPR|The print server did not answer."});
  EXPECT_FALSE(Exists(kSpool));
}

TEST_F(Kvllpr95, NoServerGivesTheConnectFailure) {
  ScriptedLpd lpd([](LpdConnection&) {});
  // Set up without Start, since the port map must name a port where no server listens.
  session_.emplace(std::vector<win16test::IniSetting>{
      {"winsock", "portmap", "515:" + std::to_string(win16test::FreePort())}});
  win16::SetModalHook(&Boxes::Record, &boxes_);
  MakeFile(kSpool, "text");
  Run("\\\\127.0.0.1\\/lpr:lp:fy " + kSpool);
  EXPECT_EQ(boxes_.All(), std::vector<std::string>{"Vantrel LPR|Failed to connect to remote printer."});
  EXPECT_FALSE(Exists(kSpool));
}

TEST_F(Kvllpr95, OnlyTheDriversSpoolFilesAreDeleted) {
  Seen seen;
  ScriptedLpd lpd(SlowFullJob(&seen));
  Start(lpd);
  std::string own = MakeFile("C:\\DATA\\REPORT.TXT", "keep me");
  Run("\\\\127.0.0.1\\/lpr:lp:fy " + own);
  ASSERT_TRUE(lpd.WaitForScripts());
  EXPECT_EQ(seen.data, std::string("keep me") + '\0');
  EXPECT_TRUE(Exists(own)) << "a file that is no spool file stays";
  // Each name fails differently: 0 is below the range, 10001 above it, notes lacks the temp
  // prefix, and temp3 lies outside the spool directory.
  for (const char* other : {"C:\\VANTREL\\spool\\temp0", "C:\\VANTREL\\spool\\temp10001",
                            "C:\\VANTREL\\spool\\notes", "C:\\VANTREL\\temp3"}) {
    SCOPED_TRACE(other);
    MakeFile(other, "");  // empty: the client ends before it sends anything
    Run(std::string("\\\\127.0.0.1\\/lpr:lp:fy ") + other);
    EXPECT_TRUE(Exists(other));
  }
  // The highest number accepted, in upper case, because the directory and prefix are compared
  // without regard to case.
  MakeFile("C:\\VANTREL\\SPOOL\\TEMP10000", "");
  Run("\\\\127.0.0.1\\/lpr:lp:fy C:\\VANTREL\\SPOOL\\TEMP10000");
  EXPECT_FALSE(Exists("C:\\VANTREL\\spool\\temp10000"));
}

TEST_F(Kvllpr95, APathThatCannotGoIntoTheProtocolIsRefusedBeforeConnecting) {
  ScriptedLpd lpd([](LpdConnection&) {});
  Start(lpd);
  // A control character in the queue name, an empty queue name, and a line feed as type letter,
  // which would break up the control file's lines.
  for (const char* path : {"\\\\127.0.0.1\\/lpr:l\x01p:fy", "\\\\127.0.0.1\\/lpr::fy", "\\\\127.0.0.1\\/lpr:lp:\x0a"}) {
    MakeFile(kSpool, "text");
    Run(std::string(path) + " " + kSpool);
    EXPECT_FALSE(Exists(kSpool));
  }
  EXPECT_EQ(lpd.connections(), 0);
  // One box for each path; Start cleared the list only once, before the loop.
  EXPECT_EQ(boxes_.All().size(), 3u);
}

TEST_F(Kvllpr95, AnEmptyCommandLineEndsAtOnce) {
  ScriptedLpd lpd([](LpdConnection&) {});
  Start(lpd);
  // With nothing after the program name LprWinMain returns before it makes its state block or
  // window.
  HINSTANCE client = HINSTANCE(WinExec("KVLLPR95", SW_SHOW));
  ASSERT_GE(client, 32);
  EXPECT_TRUE(win16test::PumpUntil([&] { return GetModuleUsage(client) == 0; }));
  EXPECT_EQ(lpd.connections(), 0);
}

}  // namespace
