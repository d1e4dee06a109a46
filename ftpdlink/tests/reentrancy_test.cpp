// A handler that waits (here a listing stuck on a client that does not
// read) while its slot is released and given to a new client: the old
// handler stops without touching the new client's connection.
#include "engine_fixture.h"

namespace ftpdtest {
namespace {

class FtpdReentrancy : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (HasFatalFailure()) return;
    app_->AddAccount({"anna", "secret"});
    app_->ReserveSlots(1);
    current_ = this;
  }
  void TearDown() override {
    current_ = nullptr;
    EngineTest::TearDown();
  }

  // Runs in whatever message loop the task is in, the engine's own waits
  // included: when the client is stuck, the slot is released and reserved
  // again for a new window.
  static void CALLBACK ReleaseWhenStuck(HWND, UINT, UINT id, DWORD) {
    FtpdReentrancy* self = current_;
    if (!self || self->released_ || !std::filesystem::exists(self->Work("stuck.ready"))) return;
    self->released_ = true;
    KillTimer(0, id);
    EXPECT_TRUE(RELEASESESSIONHANDLE(0));
    self->app_->ReserveSlots(1);
    EXPECT_EQ(self->app_->slots().back().handle, 0);
    self->Release("stuck");
  }

  static FtpdReentrancy* current_;
  bool released_ = false;
};

FtpdReentrancy* FtpdReentrancy::current_ = nullptr;

TEST_F(FtpdReentrancy, AReleasedSlotsWaitingHandlerLeavesTheNewClientAlone) {
  win16test::WriteRandomFile(Home("file.bin"), 300000, 9);
  UINT timer = SetTimer(0, 0, 20, ReleaseWhenStuck);
  ASSERT_NE(timer, 0u);
  int status = RunPython(R"PY(
a = Raw(); a.line()
assert a.cmd("USER anna").startswith("331")
assert a.cmd("PASS secret").startswith("230")
# A data listener whose queue is full: the server's connect cannot finish.
l = socket.socket()
l.bind(("127.0.0.1", 0))
l.listen(0)
p = l.getsockname()[1]
filler = socket.create_connection(("127.0.0.1", p))
assert a.cmd("PORT 127,0,0,1,%d,%d" % (p // 256, p % 256)).startswith("200")
assert a.cmd("RETR file.bin").startswith("150")
time.sleep(0.3)
step("stuck")
# The slot now serves a new client, which can fetch the same file.
b = Raw()
out(b.line())
out(b.cmd("NOOP"))
out(b.cmd("USER anna"))
out(b.cmd("PASS secret"))
# The old client's connection was closed without another reply.
out(repr(a.f.read()))
filler.close()
l.close()
l2, port2 = b.listener()
assert b.cmd(port2).startswith("200")
out(b.cmd("RETR file.bin"))
d, _ = l2.accept()
h = hashlib.sha256()
while True:
    chunk = d.recv(65536)
    if not chunk:
        break
    h.update(chunk)
out(b.line())
out(h.hexdigest())
)PY");
  KillTimer(0, timer);
  ASSERT_EQ(status, 0) << Output();
  EXPECT_TRUE(released_);
  EXPECT_EQ(Output(),
            "220 Vantrel Pelmor 3.3 (Windows 3.10) FTP server ready\n"
            "200 OK.\n"
            "331 Password required for anna.\n"
            "230 User anna logged in.\n"
            "b''\n"
            "150 Opening data connection\n"
            "226 Transfer completed.\n" +
                win16test::Sha256OfFile(Home("file.bin")) + "\n");
  // Nothing of the old transfer reached the new slot's window.
  for (auto& line : app_->slots().back().log) EXPECT_NE(line.rfind("425 ", 0), 0u) << line;
}

}  // namespace
}  // namespace ftpdtest
