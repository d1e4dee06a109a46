// Session slots: thirty clients and the busy refusal, the service switch,
// clients that leave without QUIT, releasing, naming, the exports.
#include "engine_fixture.h"

namespace ftpdtest {
namespace {

using FtpdSessions = EngineTest;

// Thirty reservations use up the handles 0 to 29. The script keeps its clients in a list so that
// their connections stay open; otherwise a slot would be free again when the thirty-first
// connects. The NOOP round afterwards shows that the refusal disturbed none of them.
TEST_F(FtpdSessions, ThirtyClientsAreServedAndTheThirtyFirstIsRefused) {
  app_->ReserveSlots(30);
  // With no handle left the reservation reports -1, the value at which ReserveSlots stops too.
  EXPECT_EQ(GETSESSIONHANDLE(), -1);
  int status = RunPython(R"PY(
clients = []
for i in range(30):
    c = Raw()
    assert c.line().startswith("220 "), i
    clients.append(c)
late = Raw()
out(late.line())
out(repr(late.f.read()))
for i, c in enumerate(clients):
    assert c.cmd("NOOP") == "200 OK.", i
out("all served")
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(),
            "500 Vantrel Pelmor 3.3 (Windows 3.10) FTP server busy, connection aborted.\n"
            "b''\n"
            "all served\n");
  // The busy refusal is not logged to any slot.
  for (auto& line : app_->all_log()) EXPECT_EQ(line.find("busy"), std::string::npos);
}

// The script halts at each step until the test releases it, so the flag changes at a known point
// between two connections. The client accepted before the switch still gets its 200 while the
// service is off.
TEST_F(FtpdSessions, TheServiceSwitchedOffRefusesNewClientsOnly) {
  app_->ReserveSlots(3);
  auto client = StartPython(R"PY(
first = Raw(); first.line()
step("off")
second = Raw()
out(repr(second.f.read()))
out(first.cmd("NOOP"))
step("on")
third = Raw()
out(third.line())
)PY");
  ASSERT_TRUE(WaitForStep("off"));
  // The return value is the flag just set: 0 here, 1 when the service comes back.
  EXPECT_EQ(SETSERVICEFLAG(0), 0);
  // Released after the flag has changed, or the second client could connect while the service is
  // still on.
  Release("off");
  ASSERT_TRUE(WaitForStep("on"));
  EXPECT_EQ(SETSERVICEFLAG(1), 1);
  Release("on");
  ASSERT_EQ(Serve(client), 0);
  EXPECT_EQ(Output(),
            "b'550 FTP server is disabled.  Please try again.\\r\\n'\n"
            "200 OK.\n"
            "220 Vantrel Pelmor 3.3 (Windows 3.10) FTP server ready\n");
}

// The slot stays reserved because ReleaseOnQuit is not set, so one window serves both clients in
// turn. The 530 to DELE shows that the first client's login did not pass to the second.
TEST_F(FtpdSessions, AClientLeavingWithoutQuitFreesItsSlotForTheSameWindow) {
  app_->AddAccount({"anna", "secret"});
  app_->ReserveSlots(1);
  auto client = StartPython(R"PY(
a = Raw(); a.line()
assert a.cmd("USER anna").startswith("331")
assert a.cmd("PASS secret").startswith("230")
a.close()
step("left")
b = Raw()
out(b.line())
# The new client starts logged out.
out(b.cmd("DELE x"))
b.close()
)PY");
  ASSERT_TRUE(WaitForStep("left"));
  // The next client comes only once the engine has seen the first one leave.
  ASSERT_TRUE(win16test::PumpUntil([&] { return app_->slots()[0].quits == 1; }, 60000));
  Release("left");
  ASSERT_EQ(Serve(client), 0);
  EXPECT_EQ(Output(),
            "220 Vantrel Pelmor 3.3 (Windows 3.10) FTP server ready\n"
            "530 Please login with USER and PASS.\n");
  // The second client leaves without QUIT as well and brings the count to 2. Pumping messages for
  // another 100 ms gives a repeated notice time to arrive before the count is checked again.
  ASSERT_TRUE(win16test::PumpUntil([&] { return app_->slots()[0].quits == 2; }));
  win16test::PumpFor(100);
  EXPECT_EQ(app_->slots()[0].quits, 2);  // once per connection
}

// ReleaseOnQuit makes the window give its handle back from inside the quit notice. The engine then
// has no reserved slot, so the next client gets the busy refusal instead of a greeting.
TEST_F(FtpdSessions, ASlotReleasedWhenItsClientLeavesTakesNoMoreClients) {
  app_->ReserveSlots(1);
  app_->ReleaseOnQuit(true);
  int status = RunPython(R"PY(
a = Raw(); a.line()
out(a.cmd("QUIT"))
out(repr(a.f.read()))
a.close()
time.sleep(0.2)
b = Raw()
out(b.line())
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(),
            "221 Goodbye.\n"
            "b''\n"
            "500 Vantrel Pelmor 3.3 (Windows 3.10) FTP server busy, connection aborted.\n");
  // The window's record outlives the handle: slots()[0] is still there with its quit count, though
  // its handle is now -1.
  EXPECT_EQ(app_->slots()[0].quits, 1);
  EXPECT_EQ(GETSESSIONHANDLE(), 0);  // the released slot is free again
}

TEST_F(FtpdSessions, ClientNameAndHandleChecks) {
  app_->ReserveSlots(2);
  // Sixteen bytes hold the longest dotted address, 15 characters, and its NUL.
  char name[16] = "unchanged";
  EXPECT_FALSE(QUERYCLIENTNAME(0, name));  // reserved, no client yet
  auto client = StartPython(R"PY(
a = Raw(); a.line()
step("connected")
)PY");
  ASSERT_TRUE(WaitForStep("connected"));
  // The script is held at its step here, so the connection is still open when the name is asked
  // for.
  EXPECT_TRUE(QUERYCLIENTNAME(0, name));
  EXPECT_STREQ(name, "127.0.0.1");
  Release("connected");
  ASSERT_EQ(Serve(client), 0);

  // -1 and 30 lie just outside the valid range 0 to 29, and 1000 lies far outside. The window and
  // message passed are good ones, so the handle alone can be the reason for the refusal.
  for (FtpdSessionHandle bad : {-1, 30, 1000}) {
    EXPECT_FALSE(SETSESSIONWINDOW(bad, app_->slots()[0].hwnd));
    EXPECT_FALSE(SETCOMMANDNOTIFYMSG(bad, kNotifyMessage));
    EXPECT_FALSE(RELEASESESSIONHANDLE(bad));
    EXPECT_FALSE(QUERYCLIENTNAME(bad, name));
  }
  EXPECT_TRUE(SERVERSTARTUP());  // a second start-up keeps the slots
  // Handles 0 and 1 are still taken after the second start-up, so the next one is 2. Had the
  // start-up cleared the slots, this would be 0.
  EXPECT_EQ(GETSESSIONHANDLE(), 2);
  // This clean-up balances the second start-up and leaves the first in force, so handle 2 can
  // still be released afterwards.
  SERVERCLEANUP();
  EXPECT_TRUE(RELEASESESSIONHANDLE(2));
}

// Callers may bind by name or by ordinal, so each name must lead to the very function the header
// declares.
TEST_F(FtpdSessions, TheExportsAreFoundByName) {
  const std::pair<const char*, FARPROC> exports[] = {
      {"SETSESSIONWINDOW", reinterpret_cast<FARPROC>(SETSESSIONWINDOW)},
      {"SETCOMMANDNOTIFYMSG", reinterpret_cast<FARPROC>(SETCOMMANDNOTIFYMSG)},
      {"RELEASESESSIONHANDLE", reinterpret_cast<FARPROC>(RELEASESESSIONHANDLE)},
      {"GETSESSIONHANDLE", reinterpret_cast<FARPROC>(GETSESSIONHANDLE)},
      {"FTPDLINKWNDPROC", reinterpret_cast<FARPROC>(FTPDLINKWNDPROC)},
      {"SETSERVICEFLAG", reinterpret_cast<FARPROC>(SETSERVICEFLAG)},
      {"SERVERSTARTUP", reinterpret_cast<FARPROC>(SERVERSTARTUP)},
      {"SERVERCLEANUP", reinterpret_cast<FARPROC>(SERVERCLEANUP)},
      {"QUERYCLIENTNAME", reinterpret_cast<FARPROC>(QUERYCLIENTNAME)},
  };
  for (auto& [name, proc] : exports) EXPECT_EQ(GetProcAddress(library_, name), proc) << name;
  EXPECT_NE(GetProcAddress(library_, "WEP"), nullptr);
  // MAKEINTRESOURCE(8) passes a number in place of a name, so this looks up ordinal 8.
  EXPECT_EQ(GetProcAddress(library_, MAKEINTRESOURCE(8)), reinterpret_cast<FARPROC>(SERVERSTARTUP));
}

}  // namespace
}  // namespace ftpdtest

namespace ftpdtest {
namespace {

// A client that leaves in the middle of a download leaves its slot kept
// for the same window; the next client accepted into it ends what the
// earlier one left running (data connection, file, open-file entry).
TEST_F(FtpdSessions, AClientAcceptedIntoAKeptSlotEndsTheEarlierTransfer) {
  app_->AddAccount({"anna", "secret"});
  app_->ReserveSlots(1);
  // 8 << 20 is 8388608 bytes, far more than the 4096-byte receive buffer the script asks for. The
  // download therefore stalls as soon as the client stops reading, and is still running when it
  // leaves.
  win16test::WriteRandomFile(Home("big.bin"), 8 << 20, 21);
  auto client = StartPython(R"PY(
a = Raw(); a.line()
assert a.cmd("USER anna").startswith("331")
assert a.cmd("PASS secret").startswith("230")
l, port = a.listener()
l.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
assert a.cmd(port).startswith("200")
assert a.cmd("RETR big.bin").startswith("150")
d, _ = l.accept()
time.sleep(0.2)
a.close()  # no QUIT, the download stalled
step("left")
b = Raw()
out(b.line())
assert b.cmd("USER anna").startswith("331")
assert b.cmd("PASS secret").startswith("230")
# The old data connection was ended.
d.settimeout(30)
try:
    while d.recv(65536):
        pass
    out("old data connection ended")
except ConnectionResetError:
    out("old data connection ended")
l2, port2 = b.listener()
assert b.cmd(port2).startswith("200")
out(b.cmd("RETR big.bin"))
d2, _ = l2.accept()
while d2.recv(65536):
    pass
out(b.line())
)PY");
  ASSERT_TRUE(WaitForStep("left"));
  // The slot is kept for the next client once the engine has seen this one leave.
  ASSERT_TRUE(win16test::PumpUntil([&] { return app_->slots()[0].quits == 1; }, 60000));
  Release("left");
  ASSERT_EQ(Serve(client), 0) << Output();
  // An orderly end and a reset print the same line in the script, as either one shows that the old
  // data connection is gone.
  EXPECT_EQ(Output(),
            "220 Vantrel Pelmor 3.3 (Windows 3.10) FTP server ready\n"
            "old data connection ended\n"
            "150 Opening data connection\n"
            "226 Transfer completed.\n");
}

}  // namespace
}  // namespace ftpdtest
