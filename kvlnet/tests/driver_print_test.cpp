// Printing through the driver as the spooler does (WNETOPENJOB, writes into
// the handle, WNETCLOSEJOB) to LPRng's lpd: the driver spools, starts
// KVLLPR, and the job arrives in the queue while its spool file goes. The
// LPD port 515 is moved to the test's lpd by the layer's port map.
#include <cstring>

#include "driver_fixture.h"
#include "win16test/dialogs.h"
#include "peertest/lprng_lpd.h"
#include "peertest/scripted_lpd.h"

namespace {

using kvlnettest::Driver;
using lpdtest::LpdJob;
using lpdtest::LprngLpd;

// The name is asked of the system at run time, so the H field of a job is compared with the
// machine that runs the test.
std::string Host() {
  char name[256];
  ::gethostname(name, sizeof name);
  return name;
}

// The text repeats every 23 characters, a length that divides no power of two. A lost or doubled
// block of, say, 512 bytes shifts the pattern by 6 and fails the comparison, where a period of 16
// would hide it.
std::string Pattern(size_t size, char seed) {
  std::string data;
  for (size_t i = 0; i < size; ++i) data += char(seed + i % 23);
  return data;
}

// The setting is a pair of ports, the one the program asks for and the one it gets: with lpd on
// 40000 the value is "515:40000".
std::vector<win16test::IniSetting> PortMap(int port) { return {{"winsock", "portmap", "515:" + std::to_string(port)}}; }

// One job as the spooler prints it; returns the spool file's DOS path.
std::string Print(Driver& d, const char* port, const std::string& data, WORD* handle_out = nullptr) {
  WORD handle = 0;
  // OpenJob and CloseJob take a writable char pointer, so the port's name is copied out of the
  // const text.
  std::string queue = port;
  char title[] = "document";
  // EXPECT is used throughout because the ASSERT macros of googletest work only in functions that
  // return void.
  EXPECT_EQ(d.wnet().OpenJob(queue.data(), title, 1, &handle), WN_SUCCESS) << port;
  EXPECT_EQ(_lwrite(HFILE(handle), data.data(), UINT(data.size())), data.size());
  // With handle_out the job is left open and the caller must close it. That is how a test keeps
  // two jobs open at once.
  if (handle_out) {
    *handle_out = handle;
    return "";
  }
  EXPECT_EQ(d.wnet().CloseJob(handle, nullptr, queue.data()), WN_SUCCESS);
  return "";
}

// Waits until lpd holds count jobs; their hold files are rewritten as lpd
// works on them, so the jobs are kept as the wait saw them.
std::vector<LpdJob> WaitForJobs(const LprngLpd& lpd, size_t count) {
  // When the 30 seconds run out, the list is returned as it stands and may be shorter than count.
  // Callers must check its size before they index it.
  std::vector<LpdJob> jobs;
  win16test::PumpUntil(
      [&] {
        jobs = lpd.Jobs();
        return jobs.size() >= count;
      },
      30000);
  return jobs;
}

// The spool file may outlast the job's arrival by a moment, so the check waits. _dos_findfirst
// returns nonzero when nothing matches, and _A_NORMAL leaves subdirectories out of the search.
bool SpoolDirectoryEmpty() {
  return win16test::PumpUntil(
      [] {
        find_t found;
        return _dos_findfirst("C:\\VANTREL\\spool\\*.*", _A_NORMAL, &found) != 0;
      },
      30000);
}

// The first letter of a suffix is the format that lpd must see in the job's data file entry. The
// second is y or n for the banner page.
TEST(DriverPrint, AJobThroughTheSpoolerArrivesInTheLprngQueueForEachSuffix) {
  struct Case {
    const char* suffix;
    const char* format;
    bool banner;
  } cases[] = {{":fy", "f", true}, {":pn", "p", false}, {":ly", "l", true}, {":dn", "d", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    // Each case has its own lpd, so the wait for one job cannot be met by the job of the case
    // before.
    LprngLpd lpd;
    ASSERT_TRUE(lpd.up());
    // The start-up pass makes the stored connection again.
    Driver d(PortMap(lpd.port()), {{"LPT1", std::string("\\\\127.0.0.1\\/lpr:lp") + c.suffix}},
             {{"UserName", "alice"}});
    ASSERT_EQ(d.Connection("LPT1"), std::string("\\\\127.0.0.1\\/lpr:lp") + c.suffix);
    std::string data = Pattern(2500, 'A');
    // The port is named with a colon here, as the spooler may give it, while the stored key is
    // plain "LPT1". Both must lead to the same connection.
    Print(d, "LPT1:", data);
    std::vector<LpdJob> jobs = WaitForJobs(lpd, 1);
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_TRUE(SpoolDirectoryEmpty()) << "the spool file is gone";
    LpdJob job = jobs[0];
    EXPECT_TRUE(job.data == data) << job.data.size() << " bytes arrived";
    EXPECT_EQ(job.fields["H"], Host());
    EXPECT_EQ(job.fields["P"], "alice");
    EXPECT_NE(job.fields["hfdatafiles"].find(std::string("format=") + c.format), std::string::npos)
        << job.fields["hfdatafiles"];
    EXPECT_NE(job.fields["hfdatafiles"].find("N=C:/VANTREL/spool/temp1"), std::string::npos);
    if (c.banner) {
      // The job is named after its spool file, with forward slashes, and not after the title
      // "document" given to OpenJob.
      EXPECT_EQ(job.fields["J"], "C:/VANTREL/spool/temp1");
      EXPECT_EQ(job.fields["L"], "alice");
    } else {
      // count() is used because operator[] would add an empty L field to the map instead of
      // showing that there is none.
      EXPECT_EQ(job.fields.count("L"), 0u);
    }
    EXPECT_TRUE(d.boxes().All().empty());
  }
}

TEST(DriverPrint, TwoOverlappingJobsOnTwoPortsEachPrintTheirOwnFileOnce) {
  LprngLpd lpd;
  ASSERT_TRUE(lpd.up());
  Driver d(PortMap(lpd.port()), {{"LPT1", "\\\\127.0.0.1\\/lpr:lp:fy"}, {"LPT2", "\\\\127.0.0.1\\/lpr:lp:fy"}});
  std::string first = Pattern(3000, 'a'), second = Pattern(1500, '0');
  WORD h1 = 0, h2 = 0;
  // Both jobs are opened and written before either is closed, so two spool files exist at the same
  // time and each close must find the file of its own handle.
  Print(d, "LPT1", first, &h1);
  Print(d, "LPT2", second, &h2);
  char lpt1[] = "LPT1", lpt2[] = "LPT2";
  EXPECT_EQ(d.wnet().CloseJob(h1, nullptr, lpt1), WN_SUCCESS);
  EXPECT_EQ(d.wnet().CloseJob(h2, nullptr, lpt2), WN_SUCCESS);
  std::vector<LpdJob> jobs = WaitForJobs(lpd, 2);
  ASSERT_EQ(jobs.size(), 2u) << testing::PrintToString(d.boxes().All());
  ASSERT_TRUE(SpoolDirectoryEmpty());
  std::vector<std::string> datas = {jobs[0].data, jobs[1].data};
  // The two clients may reach lpd in either order, so both lists are sorted before they are
  // compared. A file printed twice in place of the other would still fail.
  std::sort(datas.begin(), datas.end());
  std::vector<std::string> expected = {first, second};
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(datas == expected) << "each job printed its own file";
}

TEST(DriverPrint, APathTypedWithAnUpperCaseMarkerConnectsAndPrints) {
  LprngLpd lpd;
  ASSERT_TRUE(lpd.up());
  Driver d(PortMap(lpd.port()));
  // The marker is typed as "/LPR:" and has no suffix. It must be stored as "/lpr:" with the suffix
  // the dialog gives, so what is read back later has one spelling.
  char path[] = "\\\\127.0.0.1\\/LPR:lp", password[] = "", lpt3[] = "LPT3";
  ASSERT_EQ(d.wnet().AddConnection(path, password, lpt3), WN_SUCCESS);
  // The options dialog's initial choices: text file, banner page.
  EXPECT_EQ(Driver::NetworkEntry("LPT3"), "\\\\127.0.0.1\\/lpr:lp:fy");
  EXPECT_EQ(d.Connection("LPT3"), "\\\\127.0.0.1\\/lpr:lp:fy");
  Print(d, "LPT3", "hello\n");
  std::vector<LpdJob> jobs = WaitForJobs(lpd, 1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].data, "hello\n");
  EXPECT_TRUE(SpoolDirectoryEmpty());
  // A drive is no LPR port; a second connection of the port is refused by DOS.
  char drive[] = "F:";
  EXPECT_EQ(d.wnet().AddConnection(path, password, drive), WN_BAD_NETNAME);
  EXPECT_EQ(d.wnet().AddConnection(path, password, lpt3), WN_SUCCESS) << "the device replaces its slot";
}

// Three entries are met at start: the word NONE for a free port, a path without the "/lpr:"
// marker, and a real LPR path. The first two must not stop the pass from reaching the third.
TEST(DriverPrint, TheStartUpPassSkipsWhatIsNoLprPath) {
  LprngLpd lpd;
  ASSERT_TRUE(lpd.up());
  Driver d(PortMap(lpd.port()),
           {{"LPT1", "NONE"}, {"LPT2", "\\\\nfshost\\export\\printer"}, {"LPT3", "\\\\127.0.0.1\\/lpr:lp:gn"}});
  EXPECT_EQ(d.Connection("LPT1"), "");
  EXPECT_EQ(d.Connection("LPT2"), "");
  EXPECT_EQ(d.Connection("LPT3"), "\\\\127.0.0.1\\/lpr:lp:gn");
  EXPECT_EQ(Driver::NetworkEntry("LPT3"), "\\\\127.0.0.1\\/lpr:lp:gn") << "the pass writes nothing";
}

using lpdtest::LpdConnection;
using lpdtest::ScriptedLpd;

// The probe asks only whether something answers. A refusal byte or a closed connection counts as
// an answer, so a queue that lpd turns down still connects.
TEST(DriverProbe, AnyAnswerPassesAndNoAnswerFails) {
  struct Case {
    const char* name;
    ScriptedLpd::Script script;
    int clock_speed;
    WORD result;
  } cases[] = {
      {"refusal byte", [](LpdConnection& c) { c.ReadLine(); c.Send("\x01"); c.ReadLine(); }, 1, WN_SUCCESS},
      {"close after the command", [](LpdConnection& c) { c.ReadLine(); }, 1, WN_SUCCESS},
      {"silence", [](LpdConnection& c) { c.ReadLine(); c.ClosedByClient(); }, 100, WN_BAD_NETNAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedLpd lpd(c.script);
    auto settings = PortMap(lpd.port());
    // The silent case runs with a clock speed of 100 and the others with 1, since it is the one
    // that ends by a time-out.
    settings.push_back({"clock", "speed", std::to_string(c.clock_speed)});
    Driver d(settings);
    char path[] = "\\\\127.0.0.1\\/lpr:lp", password[] = "", lpt1[] = "LPT1";
    EXPECT_EQ(d.wnet().AddConnection(path, password, lpt1), c.result);
    // A failed probe must leave the port's entry at NONE, or the next start would try the
    // connection again.
    EXPECT_EQ(Driver::NetworkEntry("LPT1"), c.result == WN_SUCCESS ? "\\\\127.0.0.1\\/lpr:lp:fy" : "NONE");
  }
}

// Dialog 109 answered as a user answers it: the type and banner chosen make
// the suffix stored in [Network]; Cancel connects nothing and writes nothing.
struct OptionsAnswer {
  bool cancel = false;
  // The caption of every window is kept, message boxes included, so a test can show that nothing
  // but the dialogs came up.
  std::vector<std::string> captions;
};

// The context is the OptionsAnswer of the test. A window that is no dialog gets IDOK as the return
// value. For a dialog the answer is given by pressing a button in it, and 0 is returned.
int AnswerOptions(const win16::ModalWindow& w, void* context) {
  auto* answer = static_cast<OptionsAnswer*>(context);
  answer->captions.push_back(w.caption);
  if (w.kind != win16::kModalDialog) return IDOK;
  if (answer->cancel) {
    win16test::Press(w.hwnd, IDCANCEL);
    return 0;
  }
  // These two settings make the suffix ":tn": 't' for the troff file and 'n' for no banner page.
  win16test::Check(w.hwnd, 134, true);     // "T&roff file"
  win16test::Check(w.hwnd, 1000, false);   // "&Banner page"
  win16test::Press(w.hwnd, IDOK);
  return 0;
}

TEST(DriverProbe, TheOptionsDialogMakesTheSuffixAndItsCancelConnectsNothing) {
  ScriptedLpd lpd([](LpdConnection& c) {
    c.ReadLine();
    // The zero byte is built as a string of length 1. The literal "\0" converted to a string would
    // be empty, and nothing would be sent.
    c.Send(std::string(1, '\0'));
    c.ReadLine();
  });
  Driver d(PortMap(lpd.port()));
  OptionsAnswer answer;
  win16::SetModalHook(&AnswerOptions, &answer);
  char path[] = "\\\\127.0.0.1\\/lpr:lp", password[] = "", lpt1[] = "LPT1", lpt2[] = "LPT2";
  EXPECT_EQ(d.wnet().AddConnection(path, password, lpt1), WN_SUCCESS);
  EXPECT_EQ(Driver::NetworkEntry("LPT1"), "\\\\127.0.0.1\\/lpr:lp:tn");
  EXPECT_EQ(d.Connection("LPT1"), "\\\\127.0.0.1\\/lpr:lp:tn");
  // The hook holds a pointer to answer, so changing the flag here is enough to make the next
  // dialog end with Cancel.
  answer.cancel = true;
  EXPECT_EQ(d.wnet().AddConnection(path, password, lpt2), WN_CANCELLED);
  EXPECT_EQ(Driver::NetworkEntry("LPT2"), "NONE");
  EXPECT_EQ(d.Connection("LPT2"), "");
  // One dialog came up for each AddConnection. The cancel brought no message box of its own.
  EXPECT_EQ(answer.captions, (std::vector<std::string>{"Vantrel LPR Options", "Vantrel LPR Options"}));
  // The hook points at a local variable and must be taken away before the test returns, or a later
  // window would use a dead pointer.
  win16::SetModalHook(nullptr, nullptr);
}

TEST(DriverProbe, TheProbeAsksForTheQueueWithoutItsSuffixFromAReservedPort) {
  std::string line, abort_line;
  int source_port = 0;
  ScriptedLpd lpd([&](LpdConnection& c) {
    source_port = c.peer_port();
    line = c.ReadLine();
    c.Send(std::string(1, '\0'));
    abort_line = c.ReadLine();
  });
  Driver d(PortMap(lpd.port()), {{"LPT2", "\\\\127.0.0.1\\/lpr:draft:dn"}});
  // The script fills the three variables by reference, so they may be read only after it has
  // ended. The connection itself is made by the start-up pass from the LPT2 entry.
  ASSERT_TRUE(lpd.WaitForScripts());
  // The literal is split because a hex escape takes every hex digit that follows. "\x02draft"
  // would be read as \x02d, which is '-', and then "raft".
  EXPECT_EQ(line, "\x02" "draft\n");
  EXPECT_EQ(abort_line, "\x01\n");
  // Ports up to 1023 are the reserved ones, which lpd servers commonly demand of their clients.
  // Together the two checks accept 722 to 1023.
  EXPECT_LE(source_port, 1023);
  EXPECT_GT(source_port, 721);
}

TEST(DriverProbe, AHostThatRefusesFailsTheConnection) {
  // Nothing listens on the free port, so the connect is refused at once, unlike the silent server
  // above.
  Driver d(PortMap(win16test::FreePort()));
  char path[] = "\\\\127.0.0.1\\/lpr:lp", password[] = "", lpt1[] = "LPT1";
  EXPECT_EQ(d.wnet().AddConnection(path, password, lpt1), WN_BAD_NETNAME);
  EXPECT_EQ(Driver::NetworkEntry("LPT1"), "NONE");
  // A queue name of 22 characters gives the same code as a host that cannot be reached.
  char too_long[] = "\\\\127.0.0.1\\/lpr:averyveryverylongqueue";
  EXPECT_EQ(d.wnet().AddConnection(too_long, password, lpt1), WN_BAD_NETNAME);
}

}  // namespace

namespace {

TEST(DriverPrint, TheClientOfAPortThatIsNotConnectedEndsQuietly) {
  Driver d;
  // No job was spooled in this test, so it makes the directory and the spool file itself. The
  // result is ignored because an existing directory will do.
  _mkdir("C:\\VANTREL\\spool");
  int fd = _open("C:\\VANTREL\\spool\\temp5", _O_CREAT | _O_WRONLY | _O_BINARY);
  ASSERT_GE(fd, 0);
  _write(fd, "x", 1);
  _close(fd);
  HINSTANCE client = HINSTANCE(WinExec("kvllpr LPT1 C:\\VANTREL\\spool\\temp5", SW_SHOW));
  // WinExec returns an error code below 32 when the program did not start; from 32 up the value is
  // an instance handle.
  ASSERT_GE(client, 32);
  // The module's usage count falls to 0 when the client has ended. Only then can the missing
  // message box and the removed file be judged.
  ASSERT_TRUE(win16test::PumpUntil([&] { return GetModuleUsage(client) == 0; }));
  EXPECT_TRUE(d.boxes().All().empty());
  EXPECT_NE(_access("C:\\VANTREL\\spool\\temp5", 0), 0) << "the job is not kept";
}

}  // namespace
