// VNPRINT against LPRng's lpd: files dropped on the main window are
// printed one LPD job each (the control and data files as lpd spooled
// them), two seconds apart on the session clock; an unknown queue is
// refused with the message; the queue state lists the waiting jobs and a
// job is removed.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>

#include "peertest/lprng_lpd.h"
#include "vnprint_fixture.h"

namespace {

using lpdtest::LprngLpd;
using vnprinttest::VnprintTest;

// A field of the hold file's data-file record (fields apart by control
// characters).
std::string DataFileField(std::map<std::string, std::string>& fields, const std::string& name) {
  const std::string& record = fields["hfdatafiles"];
  size_t at = 0;
  for (;;) {
    at = record.find(name + "=", at);
    if (at == std::string::npos) return "<none>";
    if (at == 0 || static_cast<unsigned char>(record[at - 1]) < 0x20) break;
    ++at;
  }
  size_t start = at + name.size() + 1, end = start;
  while (end < record.size() && static_cast<unsigned char>(record[end]) >= 0x20) ++end;
  return record.substr(start, end - start);
}

class LprngPrint : public VnprintTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lpd_.up()) << "LPRng's lpd started";
  }
  // The jobs lpd holds whole: the hold file written to its end (it names
  // the size) and the data file of that size. lpd rewrites its hold files
  // while it works on them, so a look may meet one half written.
  std::vector<lpdtest::LpdJob> Jobs() {
    std::vector<lpdtest::LpdJob> whole;
    for (auto& job : lpd_.Jobs()) {
      auto size = job.fields.find("size");
      if (size != job.fields.end() && size->second == std::to_string(job.data.size())) whole.push_back(job);
    }
    return whole;
  }
  // Waits until lpd holds count jobs whole and the run is over; the jobs
  // as they were then.
  bool WaitForJobs(size_t count, int ms = 30000) {
    return win16test::PumpUntil([&] {
      jobs_ = Jobs();
      return jobs_.size() >= count && !PrintProgress();
    }, ms);
  }
  std::vector<lpdtest::LpdJob> jobs_;
  LprngLpd lpd_;
};

TEST_F(LprngPrint, ADroppedFileIsSpooledWithItsControlLines) {
  StartSession(lpd_.port());
  std::string data;
  for (int i = 0; i < 1300; ++i) data += char('a' + i % 26);
  MakeFile("C:\\REPORT.TXT", data);
  Run("0 127.0.0.1 ann");
  Drop({"REPORT.TXT"});
  ASSERT_TRUE(WaitForJobs(1));
  auto jobs = jobs_;
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].data, data);
  auto& f = jobs[0].fields;
  EXPECT_EQ(f["H"], LocalHost());
  EXPECT_EQ(f["P"], "ann");
  EXPECT_EQ(f["L"], "ann");
  EXPECT_NE(f["J"].find("REPORT.TXT"), std::string::npos) << f["J"];
  // The data file's own lines: its name, format and source name.
  std::string number = f["number"];
  EXPECT_EQ(number.size(), 3u);
  // (lpd may add where it took the file in after a '=')
  EXPECT_EQ(f["datafiles"].substr(0, f["datafiles"].find_first_of("= ")), "dfA" + number + LocalHost());
  EXPECT_EQ(DataFileField(f, "format"), "f");
  EXPECT_EQ(DataFileField(f, "N"), "C:/REPORT.TXT");
  EXPECT_EQ(DataFileField(f, "dftransfername"), "dfA" + number + LocalHost());
  int port = std::stoi(f["remoteport"], nullptr, 16);
  EXPECT_GE(port, 722) << "a reserved source port";
  EXPECT_LE(port, 1023);
  EXPECT_TRUE(boxes_.All().empty());
  EXPECT_EQ(PrintProgress(), 0) << "the progress window went with the run";
}

TEST_F(LprngPrint, SeveralFilesAreSeveralJobsTwoSecondsApartOnTheSessionClock) {
  StartSession(lpd_.port(), 20);
  MakeFile("C:\\ONE.TXT", "first file\n");
  MakeFile("C:\\TWO.TXT", "second file\n");
  MakeFile("C:\\THREE.TXT", "third file\n");
  Run("0 127.0.0.1 ann");
  DWORD start = GetTickCount();
  Drop({"ONE.TXT", "TWO.TXT", "THREE.TXT"});
  ASSERT_TRUE(WaitForJobs(3));
  DWORD elapsed = GetTickCount() - start;
  EXPECT_GE(elapsed, 4000u) << "two pauses of two seconds of the session clock";
  auto jobs = jobs_;
  std::vector<std::string> datas;
  for (auto& j : jobs) datas.push_back(j.data);
  std::sort(datas.begin(), datas.end());
  EXPECT_EQ(datas, (std::vector<std::string>{"first file\n", "second file\n", "third file\n"}));
  EXPECT_TRUE(boxes_.All().empty());
}

TEST_F(LprngPrint, ARawFileKeepsItsCtrlZAndATextFileLosesIt) {
  StartSession(lpd_.port());
  MakeFile("C:\\TEXT.TXT", "abc\x1a");
  Run("0 127.0.0.1 ann");
  Drop({"TEXT.TXT"});
  ASSERT_TRUE(WaitForJobs(1));
  EXPECT_EQ(jobs_[0].data, "abc");
  EXPECT_TRUE(boxes_.All().empty());
}

TEST_F(LprngPrint, AnUnknownQueueIsRefusedWithItsMessage) {
  StartSession(lpd_.port());
  MakeFile("C:\\A.TXT", "text\n");
  // A job file naming a queue lpd does not have.
  vnprinttest::JobFileFields fields;
  fields.queue = "nosuch";
  WriteJobFile("NOSUCH.PR", fields);
  Run("C:\\NOSUCH.PR");
  Drop({"A.TXT"});
  ASSERT_TRUE(win16test::PumpUntil([&] { return boxes_.Shown("nosuch"); }, 20000));
  EXPECT_TRUE(win16test::PumpUntil([&] { return PrintProgress() == 0; }, 5000));
  EXPECT_TRUE(Jobs().empty());
}

}  // namespace

namespace {

TEST_F(LprngPrint, EachFormatCodeGivesItsFormatLetter) {
  const char letters[] = "flptndgvc";
  // Each job is taken as it arrives: lpd goes on rewriting the hold files of
  // the jobs it holds, so a later look at the spool may miss one for a while.
  std::map<std::string, std::string> data_by_format;
  for (short code = 0; code <= 8; ++code) {
    SCOPED_TRACE(code);
    StartSession(lpd_.port());
    MakeFile("C:\\DOC.DAT", std::string("data\x1a", 5));
    vnprinttest::JobFileFields fields;
    fields.format = code;
    WriteJobFile("FORMAT.PR", fields);
    size_t before = Jobs().size();
    Run("C:\\FORMAT.PR");
    Drop({"DOC.DAT"});
    ASSERT_TRUE(WaitForJobs(before + 1));
    ASSERT_TRUE(boxes_.All().empty()) << boxes_.All()[0];
    for (auto& job : jobs_) data_by_format[DataFileField(job.fields, "format")] = job.data;
    Stop();
  }
  ASSERT_EQ(data_by_format.size(), 9u);
  for (char letter : std::string(letters)) {
    std::string expected = letter == 'f' || letter == 'p' ? "data" : std::string("data\x1a", 5);
    EXPECT_EQ(data_by_format[std::string(1, letter)], expected) << letter;
  }
}

}  // namespace

namespace {

std::vector<std::string> ListLines(HWND list) {
  std::vector<std::string> lines;
  int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[300] = "";
    if (SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0) < int(sizeof text)) SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
    lines.emplace_back(text);
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += "[" + l + "]\n";
  return all;
}

// Clicks the item of a list box that shows this text.
bool ClickItem(HWND list, const std::string& text) {
  std::vector<std::string> lines = ListLines(list);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != text) continue;
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, WPARAM(i), LPARAM(&r));
    win16test::Click(list, r.left + 4, (r.top + r.bottom) / 2);
    return true;
  }
  return false;
}

TEST_F(LprngPrint, FilesChosenInTheListArePrintedWithFilePrint) {
  StartSession(lpd_.port());
  MakeFile("C:\\FIRST.TXT", "the first\n");
  MakeFile("C:\\SECOND.TXT", "the second\n");
  MakeFile("C:\\OTHER.TXT", "not chosen\n");
  Run("0 127.0.0.1 ann");
  HWND list = win16test::FindWindowBy({"listbox", "", 101, frame_});
  ASSERT_NE(list, 0);
  std::vector<std::string> shown = ListLines(list);
  ASSERT_NE(std::find(shown.begin(), shown.end(), "first.txt"), shown.end()) << Joined(shown);
  // Print with nothing chosen says so in the status bar.
  ASSERT_TRUE(win16test::ChooseMenuItem(frame_, {"File", "Print"}));
  EXPECT_EQ(StatusText(), "No files selected for printing.");
  ASSERT_TRUE(ClickItem(list, "first.txt"));
  ASSERT_TRUE(ClickItem(list, "second.txt"));
  ASSERT_TRUE(win16test::ChooseMenuItem(frame_, {"File", "Print"}));
  ASSERT_TRUE(WaitForJobs(2));
  std::vector<std::string> datas;
  for (auto& j : jobs_) datas.push_back(j.data);
  std::sort(datas.begin(), datas.end());
  EXPECT_EQ(datas, (std::vector<std::string>{"the first\n", "the second\n"}));
  for (auto& j : jobs_) EXPECT_EQ(j.fields["J"].find("C:"), std::string::npos) << "the name as the list shows it";
  EXPECT_TRUE(boxes_.All().empty());
}

TEST_F(LprngPrint, TheQueueStateListsTheWaitingJobsAndAJobIsRemoved) {
  StartSession(lpd_.port(), 20);
  MakeFile("C:\\ONE.TXT", "one\n");
  MakeFile("C:\\TWO.TXT", "two\n");
  MakeFile("C:\\THREE.TXT", "three\n");
  Run("0 127.0.0.1 ann");
  Drop({"ONE.TXT", "TWO.TXT", "THREE.TXT"});
  ASSERT_TRUE(WaitForJobs(3));
  ASSERT_TRUE(win16test::ChooseMenuItem(frame_, {"Options", "Queue Status..."}));
  HWND dialog = 0;
  ASSERT_TRUE(win16test::PumpUntil([&] { return (dialog = win16test::FindWindowBy({"", "Queue Status", -1, 0})) != 0; }));
  HWND list = GetDlgItem(dialog, 110);
  // lpd's short queue state: the queue and the number of jobs waiting.
  auto listed = [&] {
    for (const std::string& line : ListLines(list))
      if (line.find("lp@") == 0 && line.find("3 jobs") != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(win16test::PumpUntil(listed, 20000)) << Joined(ListLines(list));
  for (const std::string& line : ListLines(list)) EXPECT_LE(line.size(), 80u);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 109)));

  // An empty job number is refused before anything is sent.
  win16test::Press(dialog, 109);
  ASSERT_TRUE(win16test::PumpUntil([&] { return boxes_.Shown("number of the job"); }, 5000));

  std::string number;
  for (auto& j : jobs_)
    if (j.data == "two\n") number = j.fields["number"];
  ASSERT_FALSE(number.empty());
  win16test::SetText(dialog, 112, number);
  win16test::Press(dialog, 109);
  ASSERT_TRUE(win16test::PumpUntil([&] { return boxes_.Shown("answered"); }, 20000)) << boxes_.All().back();
  ASSERT_TRUE(win16test::PumpUntil([&] {
    jobs_ = Jobs();
    return jobs_.size() == 2;
  }, 20000));
  for (auto& j : jobs_) EXPECT_NE(j.data, "two\n");
  EXPECT_TRUE(win16test::PumpUntil([&] { return IsWindowEnabled(GetDlgItem(dialog, 109)) != 0; }, 5000));
  win16test::Press(dialog, IDOK);
  EXPECT_TRUE(win16test::PumpUntil([&] { return !IsWindow(dialog); }, 5000));
}

}  // namespace

namespace {

// Answers the dialog that keys open with fill(), through the modal hook,
// and waits until it was answered (its command runs after the keys).
template <typename Fill>
bool AnswerDialogOf(vnprinttest::Boxes* boxes, const std::vector<std::pair<BYTE, bool>>& keys, Fill fill) {
  std::atomic<bool> done{false};
  win16test::ModalHookScope hook([&](const win16::ModalWindow& w) {
    if (w.kind == win16::kModalMenu) return 0;
    if (w.kind != win16::kModalDialog) return vnprinttest::Boxes::Answer(w, boxes);
    fill(w.hwnd);
    done = true;
    return 0;
  });
  for (auto [key, control] : keys) win16test::PressKey(key, false, control, false);
  return win16test::PumpUntil([&] { return done.load(); }, 10000);
}

TEST_F(LprngPrint, APrinterChosenWithNewConnectionAndItsSettingsPrints) {
  StartSession(lpd_.port());
  MakeFile("C:\\PLAIN.TXT", std::string("page\x1a", 5));
  HWND frame = Run("");
  ASSERT_TRUE(AnswerDialogOf(&boxes_, {{'N', true}}, [](HWND d) {
    win16test::SetText(d, 107, "127.0.0.1");
    win16test::SetText(d, 8, "ann");
    win16test::Press(d, IDOK);
  }));
  ASSERT_TRUE(AnswerDialogOf(&boxes_, {{VK_MENU, false}, {'O', false}, {'P', false}}, [](HWND d) {
    win16test::Check(d, 8, true);  // l: the file as it is
    win16test::Press(d, IDOK);
  }));
  Drop({"PLAIN.TXT"});
  ASSERT_TRUE(WaitForJobs(1)) << Joined(boxes_.All()) << StatusText();
  EXPECT_EQ(jobs_[0].fields["P"], "ann");
  EXPECT_EQ(DataFileField(jobs_[0].fields, "format"), "l");
  EXPECT_EQ(jobs_[0].data, std::string("page\x1a", 5));
  EXPECT_TRUE(boxes_.All().empty());
  // A second connection goes to an instance of its own.
  ASSERT_TRUE(AnswerDialogOf(&boxes_, {{'N', true}}, [](HWND d) {
    win16test::SetText(d, 107, "otherhost");
    win16test::SetText(d, 8, "bob");
    win16test::Press(d, IDOK);
  }));
  auto count_frames = [] {
    int n = 0;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
      char caption[128] = "";
      GetWindowText(w, caption, sizeof caption);
      if (std::string(caption).find("VNPrint") != std::string::npos) ++n;
    }
    return n;
  };
  ASSERT_TRUE(win16test::PumpUntil([&] { return count_frames() == 2; }, 10000));
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char caption[128] = "";
    GetWindowText(w, caption, sizeof caption);
    if (w != frame && std::string(caption).find("VNPrint") != std::string::npos) PostMessage(w, WM_CLOSE, 0, 0);
  }
  EXPECT_TRUE(win16test::PumpUntil([&] { return count_frames() == 1; }, 10000));
}

}  // namespace
