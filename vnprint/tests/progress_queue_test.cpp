// The progress windows and the queue dialog in use: the print progress
// window's Stop ends a run that the printer holds up, the window goes and
// the program prints again; the connect progress window goes by itself;
// the answer to a job removal ends its connection while the queue dialog
// stays open.
#include <algorithm>
#include <condition_variable>
#include <mutex>

#include <filesystem>

#include "dialog_fixture.h"
#include "peertest/scripted_lpd.h"

namespace {

using lpdtest::LpdConnection;
using lpdtest::ScriptedLpd;

class ProgressAndQueue : public vnprinttest::DialogTest {
 protected:
  // A text that isn't listed leaves index equal to the number of items, which the assertion
  // rejects before any click is made.
  void ClickListItem(HWND list, const std::string& text, bool twice = false) {
    auto items = ListItems(list);
    int index = int(std::find(items.begin(), items.end(), text) - items.begin());
    ASSERT_LT(index, int(items.size())) << text;
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
    if (twice) win16test::DoubleClick(list, r.left + 30, (r.top + r.bottom) / 2);
    else win16test::Click(list, r.left + 30, (r.top + r.bottom) / 2);
    win16test::SettleInput();
  }
};

TEST_F(ProgressAndQueue, StopEndsARunThePrinterHoldsUpAndTheNextRunPrints) {
  std::mutex lock;
  std::condition_variable changed;
  bool release = false;
  std::vector<size_t> received;
  // The script reads nothing until release is set. With 16 MB to send, the connection's buffers
  // fill and the run can't finish by itself, which leaves time to press Stop.
  ScriptedLpd printer([&](LpdConnection& c) {
    {
      std::unique_lock<std::mutex> guard(lock);
      // The predicate covers a release set before the wait begins, and the 30 second limit lets
      // the script end when the test fails before releasing it.
      changed.wait_for(guard, std::chrono::seconds(30), [&] { return release; });
    }
    // Asks for up to 64 MB, four times the big file, so that the size asked for doesn't cut the
    // count short.
    size_t got = c.Read(size_t(1) << 26).size();
    std::lock_guard<std::mutex> guard(lock);
    received.push_back(got);
  });
  StartSession(0, 1, {{"winsock", "portmap", "35:" + std::to_string(printer.port())}});
  const size_t big = size_t(16) << 20;
  MakeFile("C:\\BIG.TXT", std::string(big, 'b'));
  MakeFile("C:\\SMALL.TXT", "small\n");
  Run("1 127.0.0.1 ann");
  Drop({"BIG.TXT"});
  HWND progress = 0;
  ASSERT_TRUE(win16test::PumpUntil([&] { return (progress = PrintProgress()) != 0; }, 15000));
  EXPECT_EQ(win16test::FindWindowBy({"", "Connecting", -1, 0}), 0) << "the connect window went once connected";
  char shown[64] = "";
  GetWindowText(GetDlgItem(progress, 108), shown, sizeof shown);
  EXPECT_EQ(std::string(shown), "Printing BIG.TXT");
  win16test::Press(progress, IDOK);
  // release is still false here, so the window has to go while the printer is still holding the
  // run up.
  EXPECT_TRUE(win16test::PumpUntil([&] { return PrintProgress() == 0; }, 10000)) << "Stop took the window away";
  {
    // Set under the mutex that the script holds while it tests release; otherwise the change could
    // fall between its test and its sleep, and the wake-up would be lost.
    std::lock_guard<std::mutex> guard(lock);
    release = true;
  }
  changed.notify_all();
  ASSERT_TRUE(printer.WaitForScripts());
  {
    std::lock_guard<std::mutex> guard(lock);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_LT(received[0], big) << "the run ended with the connection";
  }
  // Notices of the stopped run that were still queued touch nothing, and
  // the next run starts afresh.
  Drop({"SMALL.TXT"});
  // The connection count is needed as well, because PrintProgress() is also 0 before the second
  // run opens its window. release stays true, so this time the script reads at once.
  ASSERT_TRUE(win16test::PumpUntil([&] { return printer.connections() == 2 && PrintProgress() == 0; }, 15000));
  ASSERT_TRUE(printer.WaitForScripts());
  std::lock_guard<std::mutex> guard(lock);
  ASSERT_EQ(received.size(), 2u);
  // "small\n" is 6 bytes, and what the run sends besides the file makes the total larger.
  EXPECT_GT(received[1], 6u);
  EXPECT_TRUE(boxes_.All().empty());
}

TEST_F(ProgressAndQueue, FilesChosenInThePaneArePrintedFromTheirDirectoryWhereverThePanesGoMeanwhile) {
  std::mutex lock;
  std::condition_variable changed;
  bool release = false;
  std::string received;
  ScriptedLpd printer([&](LpdConnection& c) {
    {
      std::unique_lock<std::mutex> guard(lock);
      changed.wait_for(guard, std::chrono::seconds(30), [&] { return release; });
    }
    std::string data = c.Read(size_t(1) << 26);
    std::lock_guard<std::mutex> guard(lock);
    // Each connection overwrites this, so the checks at the end look at the data of the last one.
    received = data;
  });
  StartSession(0, 1, {{"winsock", "portmap", "35:" + std::to_string(printer.port())}});
  std::filesystem::create_directories(session_->HostPath("SUB"));
  MakeFile("C:\\BIG.TXT", std::string(size_t(16) << 20, 'b'));
  MakeFile("C:\\TWO.TXT", "the right two\n");
  // The same name in both directories with different contents: if the second file were opened from
  // the panes' current directory, "the wrong two" would go out.
  MakeFile("C:\\SUB\\TWO.TXT", "the wrong two\n");
  Run("1 127.0.0.1 ann");
  HWND files = win16test::FindWindowBy({"listbox", "", 101, frame_});
  HWND dirs = win16test::FindWindowBy({"listbox", "", 145, frame_});
  for (const char* name : {"big.txt", "two.txt"}) ClickListItem(files, name);
  ASSERT_EQ(SendMessage(files, LB_GETSELCOUNT, 0, 0), 2);
  win16test::PressKey('P', false, true);  // Ctrl+P, Print
  ASSERT_TRUE(win16test::PumpUntil([&] { return PrintProgress() != 0; }, 15000));
  // While the printer holds up the first file, the panes go to SUB.
  ClickListItem(dirs, "sub", true);
  // Confirms that the panes are in SUB before the printer is released, while the big file is still
  // held up.
  ASSERT_EQ(ListItems(files), std::vector<std::string>{"two.txt"});
  {
    std::lock_guard<std::mutex> guard(lock);
    release = true;
  }
  changed.notify_all();
  ASSERT_TRUE(win16test::PumpUntil([&] { return PrintProgress() == 0; }, 30000));
  ASSERT_TRUE(printer.WaitForScripts());
  std::lock_guard<std::mutex> guard(lock);
  EXPECT_NE(received.find("the right two"), std::string::npos);
  EXPECT_EQ(received.find("the wrong two"), std::string::npos);
  EXPECT_TRUE(boxes_.All().empty());
}

TEST_F(ProgressAndQueue, TheAnswerToARemovalEndsItsConnectionWhileTheDialogStaysOpen) {
  std::mutex lock;
  std::string removal;
  bool closed_by_client = false;
  ScriptedLpd lpd([&](LpdConnection& c) {
    std::string line = c.ReadLine();
    if (line.empty()) return;
    // A request starting with byte 3 is the dialog asking for the queue; its two lines fill the
    // list and the script ends. The removal starts with byte 5 and goes on below.
    if (line[0] == '\x03') {
      c.Send("lp is ready\nno entries\n");
      return;
    }
    // The answer comes, and the server keeps the connection.
    c.Send("dfA123 dequeued\n");
    // 64 is more than the client is expected to send, so the comparison also catches extra bytes:
    // rest must be exactly one zero byte.
    std::string rest = c.Read(64);  // the closing zero byte, then the close
    bool closed = rest == std::string(1, '\0') && c.ClosedByClient();
    std::lock_guard<std::mutex> guard(lock);
    removal = line;
    closed_by_client = closed;
  });
  StartSession(lpd.port());
  Run("0 127.0.0.1 ann");
  ASSERT_TRUE(win16test::ChooseMenuItem(frame_, {"Options", "Queue Status..."}));
  HWND dialog = 0;
  ASSERT_TRUE(win16test::PumpUntil([&] { return (dialog = win16test::FindWindowBy({"", "Queue Status", -1, 0})) != 0; }));
  ASSERT_TRUE(win16test::PumpUntil([&] { return ListItems(GetDlgItem(dialog, 110)).size() == 2; }, 15000));
  EXPECT_EQ(ListItems(GetDlgItem(dialog, 110)), (std::vector<std::string>{"lp is ready", "no entries"}));
  win16test::SetText(dialog, 112, "123");
  win16test::Press(dialog, 109);
  ASSERT_TRUE(win16test::PumpUntil([&] { return boxes_.Shown("dequeued"); }, 15000));
  // The removal's script ends after its read and its check for the close, so removal and
  // closed_by_client are set by the time they are tested.
  ASSERT_TRUE(lpd.WaitForScripts());
  {
    std::lock_guard<std::mutex> guard(lock);
    // Byte 5, the queue "lp", the user "ann" from the command line and the job number typed into
    // control 112, ended by a line feed.
    EXPECT_EQ(removal, "\x05lp ann 123\n");
    EXPECT_TRUE(closed_by_client) << "the connection ended after the answer";
  }
  EXPECT_TRUE(IsWindow(dialog)) << "with the dialog still open";
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 109)));
  win16test::Press(dialog, IDOK);
  EXPECT_TRUE(win16test::PumpUntil([&] { return !IsWindow(dialog); }, 5000));
}

}  // namespace
