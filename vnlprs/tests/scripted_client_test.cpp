// What lpr does not do on demand, from a scripted client: the sixth
// connection, a silent client timed out without an acknowledgement, a
// control-file line split across packets, a client closing in the middle
// of a file, counts that are too large, negative or malformed, a data file
// of count 0 ended by the client's half-close, a full disk and a spool
// file that cannot be made, and a printer that fails at the end of a job.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "lprs_fixture.h"
#include "raw_client.h"

namespace {

using lprstest::ControlFile;
using lprstest::LprsTest;
using lprstest::RawClient;
using lprstest::Slurp;

const std::string kAck(1, '\0');
const std::string kOk("\0ok\0", 4);

class ScriptedClient : public LprsTest {
 protected:
  // Opens a job reception on the queue; false when it is not acknowledged.
  bool Receive(RawClient& c, const std::string& queue) {
    return c.Send("\2" + queue + "\n") && c.Read(1) == kAck;
  }
  // Sends a file by its subcommand (2 control, 3 data) and its bytes with
  // the closing zero byte; the server's answer to the subcommand.
  std::string SendFile(RawClient& c, char kind, const std::string& name, const std::string& bytes) {
    if (!c.Send(std::string(1, kind) + std::to_string(bytes.size()) + " " + name + "\n")) return "send failed";
    std::string answer = c.Read(1);
    if (answer != kAck) return answer;
    c.Send(bytes + std::string(1, '\0'));
    return answer;
  }
};

TEST_F(ScriptedClient, TheSixthConnectionIsClosedAtOnceAndASilentOneTimesOutWithoutOk) {
  StartSession(100);  // 120 s of the session clock pass in 1.2 s
  ASSERT_TRUE(Run());
  std::vector<std::unique_ptr<RawClient>> five;
  for (int i = 0; i < 5; ++i) {
    five.push_back(std::make_unique<RawClient>(port_));
    ASSERT_TRUE(five.back()->connected());
  }
  // The five are in their slots once a listing through one of them works.
  ASSERT_TRUE(five[4]->Send("\2lpt1\n"));
  ASSERT_EQ(five[4]->Read(1), kAck);
  RawClient sixth(port_);
  ASSERT_TRUE(sixth.connected());
  EXPECT_EQ(sixth.ReadToClose(5000), "");
  EXPECT_TRUE(sixth.closed());
  // The silent ones are closed by the countdown, never with "\0ok\0".
  for (auto& c : five) {
    EXPECT_EQ(c->ReadToClose(15000), "");
    EXPECT_TRUE(c->closed());
  }
}

TEST_F(ScriptedClient, NoClientTimesOutWhileADialogHoldsTheServer) {
  StartSession(100);
  ASSERT_TRUE(Run());
  RawClient c(port_);
  ASSERT_TRUE(Receive(c, "lpt1"));
  HWND about = 0;
  {
    win16test::ModalHookScope hook([&](const win16::ModalWindow& w) {
      if (w.kind == win16::kModalDialog) about = w.hwnd;
      return 0;
    });
    win16test::PressKey('H', false, false, true);
    win16test::PressKey('A');
    ASSERT_TRUE(win16test::PumpUntil([&] { return about != 0; }));
  }
  // Five minutes of the session clock with the About box open: nobody
  // reads the client, so its countdown stands still.
  win16test::PumpFor(3000);
  EXPECT_FALSE(c.closed());
  PostMessage(about, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(win16test::PumpUntil([&] { return !IsWindow(about); }));
  // Served again, the client still has its time to go on with the job
  // (twenty seconds of the session clock later)...
  win16test::PumpFor(200);
  EXPECT_EQ(SendFile(c, 2, "cfA001host", ControlFile("ann", "x", 'l')), kAck);
  EXPECT_EQ(c.Read(1), kAck);
  // ...and silent again, it is timed out as usual.
  EXPECT_EQ(c.ReadToClose(10000), "");
  EXPECT_TRUE(c.closed());
}

TEST_F(ScriptedClient, ATimeoutOfZeroOrLessIsTheDefault) {
  std::string printed;
  for (std::string timeout : {"0", "-5", "soon"}) {
    // A session of its own each time: the port of the last one still has
    // connections waiting out their close.
    session_.reset();
    port_ = win16test::FreePort();
    StartSession(10);
    WriteIni("[LPT1]\nName=lpt1\nOn=1\n[VNLPRS]\nTimeout=" + timeout + "\n");
    ASSERT_TRUE(Run());
    RawClient c(port_);
    ASSERT_TRUE(Receive(c, "lpt1"));
    // A pause of a few seconds of the session clock between the files.
    win16test::PumpFor(400);
    EXPECT_FALSE(c.closed()) << timeout;
    EXPECT_EQ(SendFile(c, 2, "cfA001host", ControlFile("ann", "x", 'l')), kAck);
    EXPECT_EQ(c.Read(1), kAck);
    win16test::PumpFor(400);
    EXPECT_EQ(SendFile(c, 3, "dfA001host", "abc"), kAck);
    EXPECT_EQ(c.ReadToClose(), kOk) << timeout;
    printed += "abc\r";
    EXPECT_TRUE(WaitPrinted(1, printed.size()));
    EXPECT_EQ(Printed(1), printed);
    Stop();
  }
}

TEST_F(ScriptedClient, AControlLineSplitAcrossPacketsIsOneLine) {
  // LPT1's jobs wait (its port leads nowhere), LPT2's print.
  StartSession(1, {{"ports", "LPT1", out_ + "/missing/lpt1.out"}});
  ASSERT_TRUE(Run());
  std::string name = "report-" + std::string(40, 'x') + "f-and-more";
  std::string control = "Hhost\nPann\nN" + name + "\nldfA001host\nUdfA001host\n";
  size_t cut = control.find("f-and");
  std::string data = "binary\nstays\rbinary";
  for (std::string queue : {"lpt1", "lpt2"}) {
    RawClient c(port_);
    ASSERT_TRUE(Receive(c, queue));
    ASSERT_TRUE(c.Send("\2" + std::to_string(control.size()) + " cfA001host\n"));
    ASSERT_EQ(c.Read(1), kAck);
    // Two receives: the cut falls right before the 'f' inside the N line.
    ASSERT_TRUE(c.Send(control.substr(0, cut)));
    win16test::PumpFor(100);
    ASSERT_TRUE(c.Send(control.substr(cut) + std::string(1, '\0')));
    ASSERT_EQ(c.Read(1), kAck);
    EXPECT_EQ(SendFile(c, 3, "dfA001host", data), kAck);
    EXPECT_EQ(c.ReadToClose(), kOk);
  }
  ASSERT_TRUE(WaitPrinted(2, data.size() + 2));
  EXPECT_EQ(Printed(2), data + "\r\f");  // no line ends completed
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "Job 0 0,Job ID: 0, 19 bytes, ann, " + name.substr(0, 79));
}

TEST_F(ScriptedClient, AClientClosingInTheMiddleIsSeenAtOnceAndLeavesNothing) {
  StartSession();
  ASSERT_TRUE(Run());
  {
    RawClient c(port_);
    ASSERT_TRUE(Receive(c, "lpt1"));
    EXPECT_EQ(SendFile(c, 2, "cfA001host", ControlFile("ann", "x", 'l')), kAck);
    ASSERT_EQ(c.Read(1), kAck);
    ASSERT_TRUE(c.Send("\3" "1000 dfA001host\n"));
    ASSERT_EQ(c.Read(1), kAck);
    ASSERT_TRUE(c.Send(std::string(300, 'p')));
    ASSERT_TRUE(win16test::PumpUntil([&] { return SpoolFiles().size() == 1; }));
  }
  // Long before the two-minute countdown: the slot is free, the partial
  // spool file gone, no job queued.
  EXPECT_TRUE(win16test::PumpUntil([&] { return SpoolFiles().empty(); }, 5000));
  EXPECT_EQ(JobLines(), 0u);
  EXPECT_EQ(Printed(1), "");
}

TEST_F(ScriptedClient, CountsTooLargeNegativeOrMalformedEndTheConnection) {
  StartSession();
  WriteIni("[LPT1]\nName=lpt1\nOn=1\n[VNLPRS]\nMaxDataSize=1000\n");
  ASSERT_TRUE(Run());
  for (std::string subcommand : {"\3" "1001 dfA001host\n", "\3" "99999999999 dfA001host\n", "\3" "-5 dfA001host\n",
                                 "\3" "12ab dfA001host\n", "\2" "-1 cfA001host\n", "\2" "9999999 cfA001host\n"}) {
    RawClient c(port_);
    ASSERT_TRUE(Receive(c, "lpt1"));
    ASSERT_TRUE(c.Send(subcommand));
    EXPECT_EQ(c.ReadToClose(), "") << subcommand.substr(1);
  }
  EXPECT_TRUE(SpoolFiles().empty());
  // The largest count taken still makes a job.
  RawClient c(port_);
  ASSERT_TRUE(Receive(c, "lpt1"));
  EXPECT_EQ(SendFile(c, 3, "dfA001host", std::string(1000, 'm')), kAck);
  EXPECT_EQ(c.Read(1), kAck);
  EXPECT_EQ(SendFile(c, 2, "cfA001host", ControlFile("ann", "x", 'l')), kAck);
  EXPECT_EQ(c.ReadToClose(), kOk);
  // The limit holds for a job's data files together.
  RawClient two(port_);
  ASSERT_TRUE(Receive(two, "lpt1"));
  EXPECT_EQ(SendFile(two, 3, "dfA002host", std::string(600, 'a')), kAck);
  EXPECT_EQ(two.Read(1), kAck);
  ASSERT_TRUE(two.Send("\3" "600 dfB002host\n"));
  EXPECT_EQ(two.ReadToClose(), "");
}

TEST_F(ScriptedClient, ADataFileOfCountZeroEndsWithTheClientsHalfClose) {
  StartSession();
  ASSERT_TRUE(Run());
  // The spool directory is made again where it was when it has gone.
  std::filesystem::remove_all(Host("LPRS/spool"));
  RawClient c(port_);
  ASSERT_TRUE(Receive(c, "lpt1"));
  EXPECT_EQ(SendFile(c, 2, "cfA001host", ControlFile("ann", "x", 'l')), kAck);
  ASSERT_EQ(c.Read(1), kAck);
  ASSERT_TRUE(c.Send("\3" "0 dfA001host\n"));
  ASSERT_EQ(c.Read(1), kAck);
  std::string data(5000, 'z');
  ASSERT_TRUE(c.Send(data));
  c.ShutdownWrite();
  EXPECT_EQ(c.ReadToClose(), kOk);
  ASSERT_TRUE(WaitPrinted(1, data.size() + 2));
  EXPECT_EQ(Printed(1), data + "\r\f");
}

TEST_F(ScriptedClient, AFullDiskOrASpoolFileThatCannotBeMadeIsNeverOk) {
  StartSession();
  std::filesystem::create_directories(Host("LPRS/spool/001"));
  ASSERT_TRUE(Run());
  {
    // The disk fills up after 1500 bytes of the spool file.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1500;
    setrlimit(RLIMIT_FSIZE, &small);
    RawClient c(port_);
    EXPECT_TRUE(Receive(c, "lpt1"));
    EXPECT_EQ(SendFile(c, 3, "dfA001host", std::string(2000, 'd')), kAck);
    std::string answer = c.ReadToClose();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(answer, "");  // the write failed: no acknowledgement of the file
  }
  {
    RawClient c(port_);
    ASSERT_TRUE(Receive(c, "lpt1"));
    ASSERT_TRUE(c.Send("\3" "10 dfA001host\n"));
    EXPECT_EQ(c.ReadToClose(), "");  // spool\001 is a directory
  }
  RawClient c(port_);
  ASSERT_TRUE(Receive(c, "lpt1"));
  EXPECT_EQ(SendFile(c, 3, "dfA001host", "fine"), kAck);
  EXPECT_EQ(c.Read(1), kAck);
  EXPECT_EQ(SendFile(c, 2, "cfA001host", ControlFile("ann", "x", 'l')), kAck);
  EXPECT_EQ(c.ReadToClose(), kOk);
  ASSERT_TRUE(WaitPrinted(1, 6));
  EXPECT_EQ(Printed(1), "fine\r\f");
}

TEST_F(ScriptedClient, APrinterFailingAtTheEndKeepsTheJobAndPrintsItOnceLater) {
  StartSession(100, {{"ports", "LPT1", "/dev/full"}});
  ASSERT_TRUE(Run());
  RawClient c(port_);
  ASSERT_TRUE(Receive(c, "lpt1"));
  EXPECT_EQ(SendFile(c, 2, "cfA001host", ControlFile("ann", "x", 'l')), kAck);
  ASSERT_EQ(c.Read(1), kAck);
  EXPECT_EQ(SendFile(c, 3, "dfA001host", "kept"), kAck);
  EXPECT_EQ(c.ReadToClose(), kOk);
  // Several tries of five seconds on the session clock fail at EndDoc.
  win16test::PumpFor(500);
  EXPECT_EQ(JobLines(), 1u);
  EXPECT_EQ(SpoolFiles().size(), 1u);
  WritePrivateProfileString("ports", "LPT1", PortFile(1).c_str(), "WIN16.INI");
  ASSERT_TRUE(WaitPrinted(1, 6));
  EXPECT_TRUE(win16test::PumpUntil([&] { return JobLines() == 0; }));
  EXPECT_EQ(Printed(1), "kept\r\f");
  EXPECT_TRUE(SpoolFiles().empty());
}

TEST_F(ScriptedClient, ASpoolFileCutShortEndsItsJobInsteadOfPrintingIt) {
  StartSession(100, {{"ports", "LPT1", out_ + "/missing/lpt1.out"}});
  ASSERT_TRUE(Run());
  RawClient c(port_);
  ASSERT_TRUE(Receive(c, "lpt1"));
  EXPECT_EQ(SendFile(c, 2, "cfA001host", ControlFile("ann", "x", 'l')), kAck);
  ASSERT_EQ(c.Read(1), kAck);
  EXPECT_EQ(SendFile(c, 3, "dfA001host", std::string(500, 'c')), kAck);
  EXPECT_EQ(c.ReadToClose(), kOk);
  std::filesystem::resize_file(Host("LPRS/spool/000"), 100);
  std::filesystem::create_directories(out_ + "/missing");
  EXPECT_TRUE(win16test::PumpUntil([&] { return JobLines() == 0; }));
  EXPECT_EQ(Slurp(out_ + "/missing/lpt1.out"), "");  // aborted, nothing printed
  EXPECT_TRUE(SpoolFiles().empty());
}

}  // namespace
