// The fixture of the program's tests.
#include "program_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "user_accounts.h"

namespace vnftpdtest {

namespace {

// StartPython puts this text before each script, and its argv order must match the arguments given
// there. Output is flushed at every line, so a test can read it while the client still runs.
// connect() uses active mode, and reply() turns an FTP error into its text so that a refusal can
// be compared like any other answer. step() creates name.ready and then polls every 10 ms for
// name.go.
const char kPrelude[] = R"PY(
import ftplib, os, socket, sys, time
PORT = int(sys.argv[1]); WORK = sys.argv[2]; ROOT = sys.argv[3]
_out = open(os.path.join(WORK, sys.argv[4]), "w")
def out(*a):
    print(*a, file=_out, flush=True)
def connect(user=None, password=None):
    f = ftplib.FTP()
    f.connect("127.0.0.1", PORT, timeout=60)
    f.set_pasv(False)
    if user is not None:
        f.login(user, password)
    return f
def reply(f, command):
    try:
        return f.sendcmd(command)
    except ftplib.Error as e:
        return str(e)
class Raw:
    """A control connection of our own, for what a real client will not send."""
    def __init__(self):
        self.s = socket.create_connection(("127.0.0.1", PORT), timeout=60)
        self.f = self.s.makefile("rb")
        self.welcome = self.line()
    def line(self):
        return self.f.readline().decode("latin-1").rstrip("\r\n")
    def send(self, text):
        self.s.sendall(text.encode("latin-1"))
    def cmd(self, text):
        self.send(text + "\r\n")
        return self.line()
    def close(self):
        self.f.close()
        self.s.close()
def step(name):
    open(os.path.join(WORK, name + ".ready"), "w").close()
    while not os.path.exists(os.path.join(WORK, name + ".go")):
        time.sleep(0.01)
)PY";

std::string WindowText(HWND hwnd) {
  char text[256] = "";
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

}  // namespace

// The order matters: the port must be known before the session is made with its mapping, and the
// session must exist before C() or the profile call is used. With a port of 5000, say, the setting
// is "21:5000": the program serves port 21 and the clients connect to 5000.
void ProgramTest::SetUp() {
  port_ = win16test::FreePort();
  ASSERT_GT(port_, 0);
  std::vector<win16test::IniSetting> settings{{"winsock", "portmap", "21:" + std::to_string(port_)}};
  for (auto& extra : ExtraSettings()) settings.push_back(extra);
  session_ = std::make_unique<win16test::Session>(settings);
  work_ = win16test::TempDir("vnftpdclient");
  ASSERT_FALSE(work_.empty());
  std::filesystem::create_directories(C("VANTREL"));
  // DEFPATH names the directory into which vnftpd.ini is written below, so the two must be changed
  // together.
  ASSERT_TRUE(WritePrivateProfileString("PELMOR", "DEFPATH", "C:\\VANTREL", "VANTREL.INI"));
  std::vector<CUserRecord> users;
  for (const Account& a : Accounts()) {
    CUserRecord u;
    u.name = a.name;
    u.password = a.password;
    u.home_directory = a.home;
    u.single_login = a.single;
    u.keep_window = a.keep;
    u.read_access = a.read;
    u.write_access = a.write;
    users.push_back(u);
  }
  ASSERT_EQ(WriteVnftpdIni("C:\\VANTREL\\vnftpd.ini", MinimizeFlag(), users), INI_SAVED);
}

// WinExec reports failure with a value below 32. The wait sets main_ as it goes, and StatusText()
// reads main_, so the lookup must come first in the condition. It can be called again after
// StopProgram().
void ProgramTest::StartProgram() {
  program_ = HINSTANCE(WinExec("VNFTPD", SW_SHOW));
  ASSERT_GE(program_, 32);
  ASSERT_TRUE(win16test::PumpUntil([&] {
    main_ = win16test::FindWindowBy({"", "FTP Server"});
    return main_ != 0 && StatusText() == "Service ON";
  })) << "the main window with its status line";
  // The look-outs reserve their slots in the same idle step that sets the status.
  win16test::PumpFor(50);
}

// Does nothing when the program was never started or its window is already gone, so TearDown may
// call it after a test has done so. The window disappears before the task ends, hence the second
// wait, for the module's usage count to reach zero.
void ProgramTest::StopProgram() {
  if (!main_ || !IsWindow(main_)) return;
  PostMessage(main_, WM_CLOSE, 0, 0);
  win16test::PumpUntil([&] { return !IsWindow(main_); });
  win16test::PumpUntil([&] { return GetModuleUsage(program_) == 0; }, 5000);
  main_ = 0;
}

// The program is stopped while its session still exists. The error code keeps a failed removal
// from throwing.
void ProgramTest::TearDown() {
  StopProgram();
  session_.reset();
  std::error_code ec;
  if (!work_.empty()) std::filesystem::remove_all(work_, ec);
}

// The temporary stream closes at the end of its statement, so the script is complete on disk
// before Python opens it. The name "peer" stands for the default output file, out.txt; another
// name writes to name.txt.
win16test::PeerProcess ProgramTest::StartPython(const std::string& body, const std::string& name) {
  std::string script = Work(name + ".py");
  std::ofstream(script) << kPrelude << body;
  return win16test::PeerProcess({"/usr/bin/python3", script, std::to_string(port_), work_, session_->root(),
                                 name == "peer" ? "out.txt" : name + ".txt"},
                                work_);
}

// Messages are pumped until the client exits, because the program has to answer it meanwhile; a
// plain Wait() first would leave the client without a server. peer_log_ holds the output of the
// latest process only.
int ProgramTest::Serve(win16test::PeerProcess& process, int time_limit_ms) {
  win16test::PumpUntil([&] { return !process.running(); }, time_limit_ms);
  int status = process.Wait(1000);
  peer_log_ = process.Output();
  return status;
}

int ProgramTest::RunPython(const std::string& body, int time_limit_ms) {
  auto process = StartPython(body, "peer");
  return Serve(process, time_limit_ms);
}

// The command runs in the work directory, so relative names in it are found again through Work().
int ProgramTest::RunShell(const std::string& command, int time_limit_ms) {
  win16test::PeerProcess process({"/bin/sh", "-c", command}, work_);
  return Serve(process, time_limit_ms);
}

std::string ProgramTest::Output(const std::string& name) const { return Bytes(Work(name)); }

bool ProgramTest::WaitForStep(const std::string& name, int time_limit_ms) {
  return win16test::PumpUntil([&] { return std::filesystem::exists(Work(name + ".ready")); }, time_limit_ms);
}

void ProgramTest::Release(const std::string& name) { std::ofstream(Work(name + ".go")).close(); }

std::string ProgramTest::Work(const std::string& relative) const {
  return relative.empty() ? work_ : work_ + "/" + relative;
}

// A file that cannot be opened gives an empty string. Binary mode keeps CR LF as stored, which the
// byte comparisons of vnftpd.ini need.
std::string ProgramTest::Bytes(const std::string& host_path) const {
  std::ifstream in(host_path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<HWND> ProgramTest::SessionWindows() const {
  std::vector<HWND> windows;
  HWND client = main_ ? win16test::FindWindowBy({"MDICLIENT", "", -1, main_}) : 0;
  if (!client) return windows;
  for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) windows.push_back(child);
  return windows;
}

HWND ProgramTest::SessionWindowOf(const std::string& caption_start) const {
  for (HWND w : SessionWindows()) {
    if (WindowText(w).rfind(caption_start, 0) == 0) return w;
  }
  return 0;
}

std::vector<std::string> ProgramTest::LogOf(HWND session) const {
  std::vector<std::string> lines;
  HWND list = win16test::FindWindowBy({"", "", 145, session});
  int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char line[300] = "";
    // The length excludes the final NUL, so up to 299 characters fit. A longer line is kept as an
    // empty string, so the count and positions of the others stay right.
    if (SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0) < LRESULT(sizeof line))
      SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(line));
    lines.push_back(line);
  }
  return lines;
}

// Returns an empty string while there is no window or status bar, so StartProgram() can poll it
// from the beginning.
std::string ProgramTest::StatusText() const {
  HWND status = main_ ? GetDlgItem(main_, 0xE801) : 0;
  return status ? WindowText(status) : "";
}

}  // namespace vnftpdtest
