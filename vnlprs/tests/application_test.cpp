// VNLPRS as a user meets it: one instance only, its printers from
// VNLPRS.ini (built-in ones without the file, the file found through
// vantrel.ini's DEFPATH), the start refused without the raw printer driver
// or with port 515 taken, Printer Setup refusing a printer on without a
// name and two printers of one name and writing the file, Test Print of a
// file to LPT3, a job removed from the list, and the About box.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>

#include "lprs_fixture.h"
#include "raw_client.h"
#include "win/winhelp.h"

namespace {

using lprstest::LprsTest;
using lprstest::RawClient;
using lprstest::Slurp;

// Answers message boxes with OK (recording them) and hands dialogs to the
// test's function.
class DialogScope {
 public:
  // Takes the modal hook over from the fixture's boxes. The hook keeps a pointer to this object,
  // so it must be put back before the object goes.
  DialogScope(lprstest::Boxes& boxes, std::function<void(HWND)> dialog) : boxes_(boxes), dialog_(std::move(dialog)) {
    win16::SetModalHook(&DialogScope::Hook, this);
  }
  // Restores the fixture's hook by name, not whichever was set before, so scopes must follow one
  // another and not nest.
  ~DialogScope() { win16::SetModalHook(&lprstest::Boxes::Answer, &boxes_); }
  int dialogs = 0;
  // Raised when the test's function has returned, while dialogs already counts on entry; waiting
  // on dialogs would let a half-filled dialog pass as done.
  std::atomic<int> handled{0};
  // Waits until the test's function is through with count dialogs and
  // their commands are over.
  bool WaitHandled(int count) {
    return win16test::PumpUntil([&] { return handled >= count; }) && win16test::SettleInput();
  }

 private:
  // Message boxes are answered through the fixture's recorder even while a dialog is open, so a
  // test's function can check Shown right after a refused OK. The function closes its dialog
  // itself, by pressing IDOK.
  static int Hook(const win16::ModalWindow& w, void* context) {
    auto* self = static_cast<DialogScope*>(context);
    if (w.kind == win16::kModalMessageBox) return lprstest::Boxes::Answer(w, &self->boxes_);
    if (w.kind == win16::kModalDialog) {
      ++self->dialogs;
      self->dialog_(w.hwnd);
      ++self->handled;
    }
    return 0;
  }
  lprstest::Boxes& boxes_;
  std::function<void(HWND)> dialog_;
};

// A menu item chosen from the keyboard, as a user does: Alt and the
// menu's letter, then the item's letter (the test's own hook stays in
// place for what the command opens).
void ChooseByKeys(char menu, char item) {
  win16test::PressKey(BYTE(menu), false, false, true);
  win16test::PressKey(BYTE(item));
}

std::string DialogText(HWND dialog, int id) {
  char text[260] = "";
  GetWindowText(win16test::FindControl(dialog, id), text, sizeof text);
  return text;
}

class Application : public LprsTest {};

TEST_F(Application, OneInstanceWithTheBuiltInPrinters) {
  StartSession();
  ASSERT_TRUE(Run());
  // No settings file has been written, so these names are the built-in ones.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"LPT1:, Name: lpt1", "LPT2:, Name: lpt2", "LPT3:, Name: lpt3"}));
  EXPECT_TRUE(IsWindow(win16test::FindWindowBy({"LPR_ListenWnd", "Vantrel LPR ListenWnd", -1, 0})));
  RECT r;
  GetWindowRect(frame_, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right - r.left, 400);

  HINSTANCE second = HINSTANCE(WinExec("VNLPRS", SW_SHOW));
  ASSERT_GE(second, HINSTANCE(32));
  EXPECT_TRUE(win16test::PumpUntil([&] { return boxes_.Shown("already running"); }));
  // The count is back at 1 when the second instance has ended and the first still runs.
  EXPECT_TRUE(win16test::PumpUntil([&] { return GetModuleUsage(program_) == 1; }));
  EXPECT_TRUE(IsWindow(frame_));
}

TEST_F(Application, TheSettingsFileFoundThroughDefpathAndAnEmptyNameMatchingNothing) {
  StartSession();
  std::filesystem::create_directories(Host("INST"));
  std::ofstream(Host("LPRS/vantrel.ini")) << "[PELMOR]\nDEFPATH=C:\\INST\n";
  // LPT2 is on without a name and LPT3 has a name but no On line; the list below shows them as an
  // empty name and as service off.
  std::ofstream(Host("INST/VNLPRS.ini")) << "[LPT1]\nName=first\nOn=1\n[LPT2]\nOn=1\n[LPT3]\nName=third\n";
  ASSERT_TRUE(Run());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"LPT1:, Name: first", "LPT2:, Name: ", "LPT3:, Name: third (Service OFF)"}));
  RawClient c(port_);
  // Command 2, receive a job, with an empty queue name. LPT2's name is empty too, and the two must
  // not match.
  ASSERT_TRUE(c.Send("\2\n"));
  EXPECT_EQ(c.ReadToClose(), "Unknown printer");
  RawClient off(port_);
  ASSERT_TRUE(off.Send("\2third\n"));
  EXPECT_EQ(off.ReadToClose(), "Printer third is off.");
  RawClient full(port_);
  // The literal is split because f is a hexadecimal digit: "\x10first" would take it into the
  // escape.
  ASSERT_TRUE(full.Send("\x10" "first\n"));
  // The length is given because the reply begins with a zero byte, at which a plain string would
  // end.
  EXPECT_EQ(full.ReadToClose(), std::string("\0ok\0", 4));
}

TEST_F(Application, TheStartIsRefusedWithoutTheDriverOrWithThePortTaken) {
  // With this devices entry the CreateDC check of the start has to fail, and the program ends
  // before it has a frame.
  StartSession(1, {{"devices", "Epson FX-80", ""}});
  HINSTANCE program = HINSTANCE(WinExec("VNLPRS", SW_SHOW));
  ASSERT_GE(program, HINSTANCE(32));
  EXPECT_TRUE(win16test::PumpUntil([&] { return GetModuleUsage(program) == 0; }));
  EXPECT_TRUE(boxes_.Shown("Please use Print Manager to install Epson FX-80 printer driver"));
  // The first session ends here, so that the next one starts with the driver in place and only the
  // port in the way.
  session_.reset();

  int taken = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  // The address stays zero, which is INADDR_ANY, so the port is taken on all interfaces before the
  // program tries it.
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port_));
  ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ::listen(taken, 1);
  StartSession();
  program = HINSTANCE(WinExec("VNLPRS", SW_SHOW));
  EXPECT_TRUE(win16test::PumpUntil([&] { return GetModuleUsage(program) == 0; }));
  // 10048 is the Windows Sockets code for an address in use. The second box is the application's
  // own, shown when StartListening fails.
  EXPECT_TRUE(boxes_.Shown("Function bind() failed. Error Code = 10048"));
  EXPECT_TRUE(boxes_.Shown("Couldn't initialize Windows Socket!"));
  ::close(taken);
}

TEST_F(Application, PrinterSetupRefusesWhatNoClientCouldUseAndWritesTheFile) {
  StartSession();
  ASSERT_TRUE(Run());
  // One dialog takes three presses of OK: the first two are refused and leave it open, the third
  // closes it. That is why a single handled dialog is awaited below.
  DialogScope scope(boxes_, [&](HWND d) {
    EXPECT_EQ(DialogText(d, 1005), "lpt1");
    win16test::SetText(d, 1005, "");
    win16test::Press(d, IDOK);
    EXPECT_TRUE(boxes_.Shown("Please use a name when printer is on."));
    win16test::SetText(d, 1005, "same");
    win16test::SetText(d, 1006, "same");
    win16test::Press(d, IDOK);
    EXPECT_TRUE(boxes_.Shown("Please use distinct names for printers."));
    win16test::SetText(d, 1006, "other");
    // 1012 is LPT2's service box, as the expected list shows; LPT2 keeps its name while it is off.
    win16test::Check(d, 1012, false);
    win16test::Check(d, 1014, false);
    win16test::Press(d, IDOK);
  });
  ChooseByKeys('F', 'P');
  ASSERT_TRUE(scope.WaitHandled(1));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"LPT1:, Name: same", "LPT2:, Name: other (Service OFF)",
                                               "LPT3:, Name: lpt3"}));
  std::string ini = Slurp(Host("LPRS/VNLPRS.ini"));
  // Each line is looked for anywhere in the file, so neither the order nor the section it stands
  // under is checked.
  for (const char* line : {"[LPT1]", "Name=same", "FormFeed=0", "[LPT2]", "Name=other", "On=0", "[LPT3]", "Name=lpt3"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << " in " << ini;
  // The queues answer by their new names.
  RawClient c(port_);
  ASSERT_TRUE(c.Send("\2same\n"));
  // A single zero byte is LPD's positive acknowledgement, given here without a restart of the
  // program.
  EXPECT_EQ(c.Read(1), std::string(1, '\0'));
}

TEST_F(Application, TestPrintSendsAFileToLpt3ByteForByte) {
  StartSession();
  std::string data;
  // Since 7 and 256 have no common factor, the bytes run through all 256 values before they
  // repeat, zero and the line ends among them. 1000 bytes make three full blocks of 256 and one of
  // 232.
  for (int i = 0; i < 1000; ++i) data += char(i * 7);
  std::ofstream(Host("LPRS/T.BIN"), std::ios::binary) << data;
  ASSERT_TRUE(Run());
  {
    DialogScope scope(boxes_, [&](HWND d) {
      EXPECT_EQ(DialogText(d, 1000), "c:\\lprs\\t");
      win16test::SetText(d, 1000, "C:\\LPRS\\T.BIN");
      win16test::Press(d, IDOK);
    });
    ChooseByKeys('F', 'T');
    ASSERT_TRUE(scope.WaitHandled(1));
  }
  EXPECT_TRUE(Printed(3) == data) << Printed(3).size();
  {
    DialogScope scope(boxes_, [&](HWND d) {
      win16test::SetText(d, 1000, "C:\\LPRS\\NONE.BIN");
      win16test::Press(d, IDOK);
    });
    ChooseByKeys('F', 'T');
    ASSERT_TRUE(scope.WaitHandled(1));
  }
  EXPECT_TRUE(boxes_.Shown("Failed to open file"));
  // The size is unchanged, so the missing file added nothing to the printer's output.
  EXPECT_EQ(Printed(3).size(), data.size());
}

TEST_F(Application, AJobChosenInTheListIsRemoved) {
  // Printing on LPT1 has to fail here: a failed job stays first in its queue and waits for its
  // retry, which keeps both jobs in the list.
  StartSession(1, {{"ports", "LPT1", out_ + "/missing/lpt1.out"}});
  ASSERT_TRUE(Run());
  // Nothing has been chosen yet, so the command must ask for a job instead of removing one.
  ChooseByKeys('F', 'R');
  EXPECT_TRUE(win16test::PumpUntil([&] { return boxes_.Shown("Please select print job"); }));
  for (int i = 0; i < 2; ++i) {
    RawClient c(port_);
    ASSERT_TRUE(c.Send("\2lpt1\n"));
    ASSERT_EQ(c.Read(1), std::string(1, '\0'));
    std::string control = lprstest::ControlFile("ann", "file" + std::to_string(i), 'l');
    // Subcommand 2 announces the control file by its size and name.
    ASSERT_TRUE(c.Send("\2" + std::to_string(control.size()) + " cfA001host\n"));
    ASSERT_EQ(c.Read(1), std::string(1, '\0'));
    // The zero byte ends the control file, and subcommand 3 announces 3 bytes of data. The literal
    // is split because "\33" would be read as one octal escape. Two acknowledgements follow, one
    // for each part.
    ASSERT_TRUE(c.Send(control + std::string(1, '\0') + "\3" "3 dfA001host\n"));
    ASSERT_EQ(c.Read(2), std::string(2, '\0'));
    ASSERT_TRUE(c.Send(std::string("abc\0", 4)));
    ASSERT_EQ(c.ReadToClose(), std::string("\0ok\0", 4));
  }
  // Three printer lines and two job lines; index 2 is the second job, below LPT1 and the first
  // job.
  ASSERT_EQ(Lines().size(), 5u);
  EXPECT_EQ(Lines()[2], "Job 0 1,Job ID: 1, 3 bytes, ann, file1");
  // A click on the second job's line, then Remove Job.
  HWND list = JobList();
  int height = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  // The middle of the third row: with a height of 20 this is y = 50, between 40 and 60.
  win16test::Click(list, 30, height * 2 + height / 2);
  ChooseByKeys('F', 'R');
  EXPECT_TRUE(win16test::PumpUntil([&] { return Lines().size() == 4; }));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"LPT1:, Name: lpt1", "Job 0 0,Job ID: 0, 3 bytes, ann, file0",
                                               "LPT2:, Name: lpt2", "LPT3:, Name: lpt3"}));
  // The removed job's spool file has gone with it, and the first job's 000 is left.
  EXPECT_EQ(SpoolFiles(), (std::vector<std::string>{"000"}));
}

TEST_F(Application, TheHelpCommandsOpenTheirTopics) {
  StartSession();
  ASSERT_TRUE(Run());
  ChooseByKeys('H', 'C');
  ChooseByKeys('H', 'S');
  ChooseByKeys('H', 'I');
  // The commands are carried out while messages are pumped, so all three calls are awaited before
  // their order is checked.
  ASSERT_TRUE(win16test::PumpUntil([&] { return win16::HelpCalls().size() >= 3; }));
  auto calls = win16::HelpCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].data, 0x18006u);
  EXPECT_EQ(calls[1].data, 0x18008u);
  EXPECT_EQ(calls[2].file, "intro.hlp");
  EXPECT_EQ(calls[2].data, 0x18007u);
  for (auto& c : calls) EXPECT_EQ(c.command, HELP_CONTEXT);
  // Contents names no file itself, so the application's own help file is expected, with or without
  // a directory before it.
  EXPECT_NE(calls[0].file.find("VNLPRS.HLP"), std::string::npos) << calls[0].file;
}

TEST_F(Application, TheAboutBoxOpensAndCloses) {
  StartSession();
  ASSERT_TRUE(Run());
  // Declared before the scope, whose function writes to it by reference. The caption is read
  // inside that function because the box is gone after OK.
  std::string caption;
  DialogScope scope(boxes_, [&](HWND d) {
    char text[64] = "";
    GetWindowText(d, text, sizeof text);
    caption = text;
    win16test::Press(d, IDOK);
  });
  ChooseByKeys('H', 'A');
  ASSERT_TRUE(scope.WaitHandled(1));
  EXPECT_EQ(caption, "About VNLPRS");
}

}  // namespace
