// An application that gives up a slot while the engine is still working for
// its client (here inside the log notice of a received line or of a reply)
// and lets a new client be accepted into it meanwhile: whatever the engine
// still had to do for the old client never reaches the new one.
#include "engine_fixture.h"

namespace ftpdtest {
namespace {

struct HandOver {
  const char* name;
  const char* sent;      // what the old client sends (Python text)
  const char* log_line;  // the log notice in which the slot changes hands
};
void PrintTo(const HandOver& c, std::ostream* os) { *os << c.name; }

class FtpdHandOver : public EngineTest, public ::testing::WithParamInterface<HandOver> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (HasFatalFailure()) return;
    app_->AddAccount({"anna", "secret"});
    app_->ReserveSlots(1);
  }
};

TEST_P(FtpdHandOver, WhatWasLeftForTheOldClientNeverReachesTheNewOne) {
  const HandOver& c = GetParam();
  HWND old_window = app_->slots()[0].hwnd;
  bool handed_over = false;
  app_->OnLog([&](SlotWindow& w, const std::string& text) {
    if (handed_over || w.hwnd != old_window || text != c.log_line) return;
    handed_over = true;
    EXPECT_TRUE(RELEASESESSIONHANDLE(0));
    app_->ReserveSlots(1);
    HWND fresh = app_->slots().back().hwnd;
    Release("handover");
    EXPECT_TRUE(win16test::PumpUntil([&] {
      for (auto& s : app_->slots())
        if (s.hwnd == fresh)
          for (auto& line : s.log)
            if (line.rfind("220 ", 0) == 0) return true;
      return false;
    }, 60000));
  });
  int status = RunPython(std::string("SENT = ") + c.sent + R"PY(
a = Raw(); a.line()
assert a.cmd("USER anna").startswith("331")
assert a.cmd("PASS secret").startswith("230")
a.send(SENT)
step("handover")
b = Raw()
b.s.settimeout(20)
out(b.line())
out(b.cmd("NOOP"))
out(b.cmd("USER anna"))
)PY");
  app_->OnLog(nullptr);
  ASSERT_EQ(status, 0) << Output();
  EXPECT_TRUE(handed_over);
  EXPECT_EQ(Output(),
            "220 Vantrel Pelmor 3.3 (Windows 3.10) FTP server ready\n"
            "200 OK.\n"
            "331 Password required for anna.\n");
}

INSTANTIATE_TEST_SUITE_P(
    FtpdHandOvers, FtpdHandOver,
    ::testing::Values(HandOver{"InTheLogOfALine", R"('DELE victim\r\n')", "DELE victim"},
                      HandOver{"InTheLogOfQuitsReply", R"('QUIT\r\n')", "221 Goodbye.\r\n"},
                      HandOver{"InTheLogOfALongLinesRefusal", R"('NOOP ' + 'x' * 295)",
                               "500 Command line too long.\r\n"}),
    [](const ::testing::TestParamInfo<HandOver>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ftpdtest
