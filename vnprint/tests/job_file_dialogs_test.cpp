// Job files through the program's file dialogs (opened with the keys Ctrl+S
// and Ctrl+O): Save writes the settings where the user says and keeps the
// window's title; Open takes a job file into an instance without a
// printer, and into a new instance otherwise.
#include <fstream>
#include <sstream>

#include "vnprint_fixture.h"
#include "win/commdlg.h"

namespace {

using vnprinttest::JobFileFields;
using vnprinttest::VnprintTest;

// Each test starts the program, sets an answer for the next file dialog with AnswerFileDialog and
// presses the key that opens it. Results are then awaited from outside, as bytes in the session's
// directory or as captions of top-level windows, since the program works on while the test pumps
// messages. The answer has to be set before the key is pressed, or the dialog would find no hook
// for it.
std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Captions of the program's top-level windows, one for each running instance, so the size of the
// result also tells how many instances there are.
std::vector<std::string> Captions() {
  std::vector<std::string> captions;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char caption[128] = "";
    GetWindowText(w, caption, sizeof caption);
    if (std::string(caption).find("VNPrint") != std::string::npos) captions.emplace_back(caption);
  }
  return captions;
}

class JobFileDialogs : public VnprintTest {
 protected:
  // The next file dialog is answered with this name; what it proposed is kept.
  void AnswerFileDialog(const std::string& name) {
    answer_ = name;
    // Setting a new hook replaces the one before it, so a test may call this again for its next
    // dialog.
    hook_.emplace([this](const win16::ModalWindow& w) {
      // Message boxes and other modal windows that are not dialogs go to the usual answers, so
      // that they are recorded in boxes_.
      if (w.kind != win16::kModalDialog) return Boxes::Answer(w, &boxes_);
      char text[260] = "";
      // The proposed name has to be read before SetText overwrites it.
      GetDlgItemText(w.hwnd, edt1, text, sizeof text);
      proposed_ = text;
      win16test::SetText(w.hwnd, edt1, answer_);
      win16test::Press(w.hwnd, IDOK);
      return 0;
    });
  }
  using Boxes = vnprinttest::Boxes;
  std::optional<win16test::ModalHookScope> hook_;
  std::string answer_, proposed_;
};

TEST_F(JobFileDialogs, SaveWritesTheJobFileAndKeepsTheTitle) {
  StartSession(win16test::FreePort());
  Run("0 printhost ann");
  AnswerFileDialog("C:\\SAVED.PR");
  win16test::PressKey('S', false, true);
  ASSERT_TRUE(win16test::PumpUntil([&] { return !ReadHost(session_->HostPath("SAVED.PR")).empty(); }, 10000));
  EXPECT_EQ(proposed_, "Untitled");
  std::string bytes = ReadHost(session_->HostPath("SAVED.PR"));
  JobFileFields expected;
  expected.host = "printhost";
  // The last 20 bytes depend on where the window stands, so both sides are compared only up to
  // them.
  EXPECT_EQ(bytes.substr(0, bytes.size() - 20), vnprinttest::JobFileBytes(expected).substr(0, bytes.size() - 20))
      << "all but the window's placement";
  EXPECT_EQ(Captions(), std::vector<std::string>{"VNPrint - Untitled"});
  AnswerFileDialog("C:\\AGAIN.PR");
  win16test::PressKey('S', false, true);
  ASSERT_TRUE(win16test::PumpUntil([&] { return !ReadHost(session_->HostPath("AGAIN.PR")).empty(); }, 10000));
  // Had the first save renamed the document, SAVED.PR would be proposed here.
  EXPECT_EQ(proposed_, "Untitled") << "the next save proposes the title again";
  hook_.reset();
}

TEST_F(JobFileDialogs, OpenTakesAJobFileHereOnlyWhileThereIsNoPrinter) {
  StartSession(win16test::FreePort());
  JobFileFields a, b;
  a.host = "hosta";
  b.host = "hostb";
  WriteJobFile("A.PR", a);
  WriteJobFile("B.PR", b);
  HWND frame = Run("");
  AnswerFileDialog("C:\\A.PR");
  win16test::PressKey('O', false, true);
  EXPECT_EQ(proposed_, "*.pr");
  // The first job must be in place before the second is opened, because whether the window already
  // has a printer decides where the next file goes.
  ASSERT_TRUE(win16test::PumpUntil([&] { return Captions() == std::vector<std::string>{"VNPrint - A.PR"}; }, 10000));
  AnswerFileDialog("C:\\B.PR");
  win16test::PressKey('O', false, true);
  ASSERT_TRUE(win16test::PumpUntil([&] { return Captions().size() == 2; }, 10000));
  ASSERT_TRUE(win16test::PumpUntil([&] {
    auto c = Captions();
    return std::find(c.begin(), c.end(), "VNPrint - B.PR") != c.end();
  }, 10000));
  EXPECT_EQ(GetWindowTextLength(frame), int(std::string("VNPrint - A.PR").size())) << "this instance keeps its job";
  hook_.reset();
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char caption[128] = "";
    GetWindowText(w, caption, sizeof caption);
    // The message is posted, not sent, so the window does not close while the walk still needs it
    // to find the next one.
    if (std::string(caption) == "VNPrint - B.PR") PostMessage(w, WM_CLOSE, 0, 0);
  }
  // The second instance is seen to be gone before the test ends, so it does not run on into the
  // next one.
  EXPECT_TRUE(win16test::PumpUntil([&] { return Captions().size() == 1; }, 10000));
}

}  // namespace
