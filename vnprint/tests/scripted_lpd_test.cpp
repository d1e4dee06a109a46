// VNPRINT against a scripted LPD, for what lpd will not do on demand: a
// refusal in words, a close after the first line, a silent server, a
// refused address before a good one, and a stop in the middle of a run.
#include <atomic>
#include <string>

#include "peertest/scripted_lpd.h"
#include "vnprint_fixture.h"

namespace {

using lpdtest::LpdConnection;
using lpdtest::ScriptedLpd;
using vnprinttest::VnprintTest;

// Each test scripts the server side of a connection as a function over LpdConnection, maps the
// session's port 515 to that server, starts the program and drops files on it. The server is made
// before StartSession, which needs its port, and files are made before the drop. Scripts run while
// the test pumps messages, so flags and counters that both sides use at once are atomic, and plain
// strings filled by a script are read after WaitForScripts. The outcome is judged by the recorded
// message boxes, the progress window and the number of connections.
const std::string kZero(1, '\0');

// Takes a whole job and acknowledges every step; counts the jobs taken.
ScriptedLpd::Script FullJob(std::atomic<int>* jobs) {
  // The data file is taken before the control file. For both, the count follows the command byte
  // and stoul stops at the space: byte 3 and "5 dfA..." give 5, so 6 bytes are read, the last
  // being the closing zero byte.
  return [jobs](LpdConnection& c) {
    if (c.ReadLine().empty()) return;
    c.Send(kZero);
    std::string line = c.ReadLine();
    // A line this short has no count after its command byte, and substr or stoul would throw
    // inside the script.
    if (line.size() < 2) return;
    c.Send(kZero);
    c.Read(std::stoul(line.substr(1)) + 1);
    c.Send(kZero);
    line = c.ReadLine();
    if (line.size() < 2) return;
    c.Send(kZero);
    c.Read(std::stoul(line.substr(1)) + 1);
    c.Send(kZero);
    // Counted after the last acknowledgement has gone out, so the client may finish before the
    // count rises. Tests therefore wait for the count and the progress window together.
    ++*jobs;
    c.ClosedByClient();
  };
}

class ScriptedPrint : public VnprintTest {
 protected:
  // Also true when no progress window has come up yet, so callers first wait for a box or for the
  // window itself.
  bool RunEnded() {
    return win16test::PumpUntil([&] { return PrintProgress() == 0; }, 20000);
  }
};

TEST_F(ScriptedPrint, AnAnswerOtherThanOneZeroByteIsARefusalShownWithTheServersText) {
  // A lone nonzero byte gives the plain sentence, while text is added after a colon without its
  // line feed. A zero byte followed by text counts as a refusal too. That answer is built from two
  // parts because a literal beginning with a zero byte would convert to an empty string.
  struct Case {
    std::string answer, shown;
  } cases[] = {
      {"\x01", "refused the job for queue lp."},
      {"\x02", "refused the job for queue lp."},
      {"queue lp is full\n", "refused the job for queue lp: queue lp is full"},
      {std::string(1, '\0') + "unknown printer", "refused the job for queue lp: unknown printer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    std::string after;  // what the client sent after the refusal, up to its close
    ScriptedLpd lpd([&](LpdConnection& conn) {
      conn.ReadLine();
      conn.Send(c.answer);
      after = conn.Read(4096);
    });
    StartSession(lpd.port());
    MakeFile("C:\\A.TXT", "text\n");
    Run("0 127.0.0.1 ann");
    Drop({"A.TXT"});
    ASSERT_TRUE(win16test::PumpUntil([&] { return boxes_.Shown(c.shown); }, 20000)) << boxes_.All().size();
    // The script writes "after" without a lock, so it must have ended before the string is
    // compared.
    ASSERT_TRUE(lpd.WaitForScripts());
    EXPECT_TRUE(RunEnded());
    EXPECT_EQ(after, kZero) << "no data file, only the closing zero byte";
    EXPECT_EQ(boxes_.All().size(), 1u);
    // Closes the program while this case's server still exists; lpd is destroyed at the end of
    // each pass.
    Stop();
  }
}

TEST_F(ScriptedPrint, AServerThatClosesAfterTheFirstLineEndsTheJobWithAnError) {
  // The script returns without answering, which closes the connection while the client waits for
  // its first acknowledgement.
  ScriptedLpd lpd([](LpdConnection& c) { c.ReadLine(); });
  StartSession(lpd.port());
  MakeFile("C:\\A.TXT", "text\n");
  Run("0 127.0.0.1 ann");
  Drop({"A.TXT"});
  ASSERT_TRUE(win16test::PumpUntil([&] { return boxes_.Shown("closed the connection"); }, 20000));
  EXPECT_TRUE(RunEnded());
  EXPECT_EQ(lpd.connections(), 1) << "no further attempt";
}

TEST_F(ScriptedPrint, AServerThatResetsTheConnectionMidJobIsReported) {
  ScriptedLpd lpd([](LpdConnection& c) {
    c.ReadLine();
    c.Send(kZero);
    c.ReadLine();
    // Set before the script returns, so that the close which follows reaches the client as a
    // reset. The first step was acknowledged, so the job is already under way.
    c.ResetOnClose();
  });
  StartSession(lpd.port());
  MakeFile("C:\\A.TXT", "text\n");
  Run("0 127.0.0.1 ann");
  Drop({"A.TXT"});
  ASSERT_TRUE(win16test::PumpUntil([&] { return boxes_.Shown("reset the connection"); }, 20000)) << boxes_.All().size();
  EXPECT_TRUE(RunEnded());
}

TEST_F(ScriptedPrint, ASilentServerEndsTheJobAfterTheTimeOut) {
  std::atomic<bool> release{false};
  ScriptedLpd lpd([&](LpdConnection& c) {
    c.ReadLine();
    c.Send(kZero);
    c.ReadLine();
    // Holds the connection open without a word. If the script returned here, the client would see
    // a close and report that instead of the time-out.
    while (!release && c.QuietFor(50)) {
    }
  });
  // 60 seconds of the session clock pass in 0.6 s.
  StartSession(lpd.port(), 100);
  MakeFile("C:\\A.TXT", "text\n");
  Run("0 127.0.0.1 ann");
  // Taken before the drop, so the span covers the whole wait and 60000 is a lower bound. The
  // unsigned subtraction stays right even if the tick count wraps.
  DWORD start = GetTickCount();
  Drop({"A.TXT"});
  ASSERT_TRUE(win16test::PumpUntil([&] { return boxes_.Shown("did not answer"); }, 20000));
  EXPECT_GE(GetTickCount() - start, 60000u);
  EXPECT_TRUE(RunEnded());
  release = true;
}

TEST_F(ScriptedPrint, TheTimeOutIsASettingOfTheProfile) {
  std::atomic<bool> release{false};
  ScriptedLpd lpd([&](LpdConnection& c) {
    c.ReadLine();
    while (!release && c.QuietFor(50)) {
    }
  });
  StartSession(lpd.port(), 100);
  // Written after StartSession, which builds a fresh session, and before Run, so the program finds
  // the value whenever it reads its profile.
  WritePrivateProfileString("VNPrint", "Timeout", "5", "VANTREL.INI");
  MakeFile("C:\\A.TXT", "text\n");
  Run("0 127.0.0.1 ann");
  DWORD start = GetTickCount();
  Drop({"A.TXT"});
  ASSERT_TRUE(win16test::PumpUntil([&] { return boxes_.Shown("did not answer"); }, 20000));
  DWORD waited = GetTickCount() - start;
  EXPECT_GE(waited, 5000u);
  // The upper bound shows that the setting replaced the 60-second default. At speed 100 the five
  // seconds take about 50 ms of real time.
  EXPECT_LT(waited, 60000u);
  release = true;
}

TEST_F(ScriptedPrint, ARefusedAddressMovesOnToTheNextOne) {
  std::atomic<int> jobs{0};
  ScriptedLpd lpd(FullJob(&jobs));
  // Nothing listens on 127.0.0.2: its connect is refused at once.
  StartSession(lpd.port(), 1, {{"resolver", "twohost", "127.0.0.2,127.0.0.1"}});
  MakeFile("C:\\A.TXT", "text\n");
  Run("0 twohost ann");
  Drop({"A.TXT"});
  // The count rises in the script and the window closes in the program, in either order, so both
  // must hold.
  ASSERT_TRUE(win16test::PumpUntil([&] { return jobs == 1 && PrintProgress() == 0; }, 20000));
  // The refusal by the first address is not shown to the user when a later one takes the job.
  EXPECT_TRUE(boxes_.All().empty());
}

TEST_F(ScriptedPrint, AHostWhereEveryConnectIsRefusedFailsAfterItsAddresses) {
  int port = win16test::FreePort();  // nothing listens there
  StartSession(port);
  MakeFile("C:\\A.TXT", "text\n");
  Run("0 127.0.0.1 ann");
  Drop({"A.TXT"});
  ASSERT_TRUE(win16test::PumpUntil([&] { return boxes_.Shown("No connection to the printer host 127.0.0.1"); }, 20000));
  EXPECT_TRUE(RunEnded());
  EXPECT_EQ(StatusText(), "Printer offline or out of paper");
}

TEST_F(ScriptedPrint, StopEndsTheRunAndNoFurtherFileStarts) {
  std::atomic<bool> release{false};
  ScriptedLpd lpd([&](LpdConnection& c) {
    c.ReadLine();  // and no answer
    // Without a first acknowledgement the job of ONE.TXT cannot go on, which keeps the progress
    // window up long enough to be clicked.
    while (!release && c.QuietFor(50)) {
    }
  });
  StartSession(lpd.port(), 20);
  MakeFile("C:\\ONE.TXT", "one\n");
  MakeFile("C:\\TWO.TXT", "two\n");
  Run("0 127.0.0.1 ann");
  Drop({"ONE.TXT", "TWO.TXT"});
  HWND progress = 0;
  ASSERT_TRUE(win16test::PumpUntil([&] { return (progress = PrintProgress()) != 0; }, 20000));
  HWND stop = GetDlgItem(progress, IDOK);
  ASSERT_NE(stop, 0);
  win16test::Click(stop, 5, 5);
  ASSERT_TRUE(RunEnded());
  // Ten seconds of the session clock: the second file would have gone.
  DWORD start = GetTickCount();
  // The result is not checked, since this is only a wait: at speed 20, ten session seconds take
  // half a real second. TWO.TXT would have opened a second connection in that time.
  win16test::PumpUntil([&] { return GetTickCount() - start > 10000; }, 5000);
  EXPECT_EQ(lpd.connections(), 1);
  EXPECT_TRUE(boxes_.All().empty());
  release = true;
}

TEST_F(ScriptedPrint, ADropDuringARunLeavesTheRunsFilesAsTheyWere) {
  std::atomic<int> jobs{0};
  std::atomic<bool> go{false};
  ScriptedLpd lpd([&](LpdConnection& c) {
    // Holds the first job until the late drop has been made. The flag then stays set, so the
    // second connection passes straight through.
    while (!go && c.QuietFor(20)) {
    }
    FullJob(&jobs)(c);
  });
  StartSession(lpd.port(), 20);
  MakeFile("C:\\ONE.TXT", "one\n");
  MakeFile("C:\\TWO.TXT", "two\n");
  MakeFile("C:\\LATE.TXT", "late\n");
  Run("0 127.0.0.1 ann");
  Drop({"ONE.TXT", "TWO.TXT"});
  ASSERT_TRUE(win16test::PumpUntil([&] { return PrintProgress() != 0; }, 20000));
  Drop({"LATE.TXT"});
  // Lets the program handle the late drop while the run is still held; releasing the server at
  // once could let the run end first.
  win16test::PumpFor(100);
  go = true;
  ASSERT_TRUE(win16test::PumpUntil([&] { return jobs == 2 && PrintProgress() == 0; }, 20000));
  DWORD start = GetTickCount();
  win16test::PumpUntil([&] { return GetTickCount() - start > 10000; }, 5000);
  // A job for LATE.TXT would have made this three.
  EXPECT_EQ(lpd.connections(), 2);
  EXPECT_EQ(jobs, 2);
  EXPECT_TRUE(boxes_.All().empty());
}

}  // namespace

namespace {

TEST_F(ScriptedPrint, AnEmptyFileIsAnnouncedAsNothingAndOnlyTheZeroByteFollows) {
  std::string data_line, data, control_line;
  ScriptedLpd lpd([&](LpdConnection& c) {
    c.ReadLine();
    c.Send(kZero);
    data_line = c.ReadLine();
    c.Send(kZero);
    // Zero announced bytes and the closing zero byte make one byte in all.
    data = c.Read(1);
    c.Send(kZero);
    control_line = c.ReadLine();
    if (control_line.size() < 2) return;
    c.Send(kZero);
    c.Read(std::stoul(control_line.substr(1)) + 1);
    c.Send(kZero);
    c.ClosedByClient();
  });
  StartSession(lpd.port());
  MakeFile("C:\\EMPTY.TXT", "");
  Run("0 127.0.0.1 ann");
  Drop({"EMPTY.TXT"});
  ASSERT_TRUE(lpd.WaitForScripts());
  EXPECT_TRUE(win16test::PumpUntil([&] { return PrintProgress() == 0; }, 5000));
  // The literal is split because a hex escape takes every hex digit after it, and the 0 would
  // become part of the first byte.
  EXPECT_EQ(data_line.substr(0, 6), "\x03" "0 dfA");
  EXPECT_EQ(data, kZero);
  EXPECT_EQ(control_line.substr(0, 1), "\x02");
  // The message is built only when the check fails, so the list has a first element whenever it is
  // indexed.
  EXPECT_TRUE(boxes_.All().empty()) << boxes_.All()[0];
}

TEST_F(ScriptedPrint, ALongQueueStateIsReadUntilTheServerClosesAndWrapped) {
  std::string listing;
  for (int i = 0; i < 30; ++i) listing += "job " + std::to_string(i) + " of ann, waiting\r\n";
  // The list box must end with 32 entries: 30 jobs, then this line of 100 characters wrapped into
  // 80 and 20.
  listing += std::string(100, 'w') + "\n";
  std::string command;
  ScriptedLpd lpd([&](LpdConnection& c) {
    command = c.ReadLine();
    // In pieces, so that no single read holds the whole reply.
    for (size_t at = 0; at < listing.size(); at += 100) {
      c.Send(listing.substr(at, 100));
      c.QuietFor(5);
    }
    c.Send("left without its line feed");
  });
  StartSession(lpd.port());
  HWND frame = Run("0 127.0.0.1 ann");
  ASSERT_TRUE(win16test::ChooseMenuItem(frame, {"Options", "Queue Status..."}));
  HWND dialog = 0;
  ASSERT_TRUE(win16test::PumpUntil([&] { return (dialog = win16test::FindWindowBy({"", "Queue Status", -1, 0})) != 0; }));
  HWND list = GetDlgItem(dialog, 110);
  ASSERT_TRUE(win16test::PumpUntil([&] { return SendMessage(list, LB_GETCOUNT, 0, 0) == 32; }, 10000))
      << SendMessage(list, LB_GETCOUNT, 0, 0);
  ASSERT_TRUE(lpd.WaitForScripts());
  // The count can reach 32 before the unfinished last piece arrives. Once the script has ended,
  // this gives the program time to add it wrongly as entry 33.
  win16test::PumpFor(100);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 32) << "the text after the last line feed is dropped";
  EXPECT_EQ(command, "\x03" "lp\n");
  char line[128] = "";
  SendMessage(list, LB_GETTEXT, 29, LPARAM(line));
  EXPECT_STREQ(line, "job 29 of ann, waiting");
  SendMessage(list, LB_GETTEXT, 30, LPARAM(line));
  EXPECT_EQ(std::string(line), std::string(80, 'w'));
  SendMessage(list, LB_GETTEXT, 31, LPARAM(line));
  EXPECT_EQ(std::string(line), std::string(20, 'w'));
  win16test::Press(dialog, IDOK);
  EXPECT_TRUE(win16test::PumpUntil([&] { return !IsWindow(dialog); }, 5000));
  EXPECT_TRUE(boxes_.All().empty());
}

}  // namespace
