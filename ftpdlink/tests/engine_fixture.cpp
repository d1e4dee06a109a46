// The fixture of the engine's tests.
#include "engine_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ftpdtest {

namespace {

const char kPrelude[] = R"PY(
import ftplib, hashlib, os, socket, sys, time
PORT = int(sys.argv[1]); WORK = sys.argv[2]; HOME = sys.argv[3]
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
class Raw:
    """A control connection of our own, for what a real client will not do."""
    def __init__(self):
        self.s = socket.create_connection(("127.0.0.1", PORT), timeout=60)
        self.f = self.s.makefile("rb")
    def line(self):
        return self.f.readline().decode("latin-1").rstrip("\r\n")
    def send(self, text):
        self.s.sendall(text.encode("latin-1"))
    def cmd(self, text):
        self.send(text + "\r\n")
        return self.line()
    def listener(self):
        """A data listener on loopback and the PORT command for it."""
        l = socket.socket()
        l.bind(("127.0.0.1", 0))
        l.listen(1)
        p = l.getsockname()[1]
        return l, "PORT 127,0,0,1,%d,%d" % (p // 256, p % 256)
    def close(self):
        self.f.close()
        self.s.close()
def step(name):
    open(os.path.join(WORK, name + ".ready"), "w").close()
    while not os.path.exists(os.path.join(WORK, name + ".go")):
        time.sleep(0.01)
)PY";

}  // namespace

void EngineTest::SetUp() {
  port_ = win16test::FreePort();
  ASSERT_GT(port_, 0);
  std::vector<win16test::IniSetting> settings{{"winsock", "portmap", "21:" + std::to_string(port_)}};
  for (auto& extra : ExtraSettings()) settings.push_back(extra);
  session_ = std::make_unique<win16test::Session>(settings);
  app_ = std::make_unique<TestApplication>();
  work_ = win16test::TempDir("ftpdclient");
  ASSERT_FALSE(work_.empty());
  library_ = LoadLibrary("FTPDLINK");
  ASSERT_GE(library_, 32);
  ASSERT_TRUE(SERVERSTARTUP());
}

void EngineTest::TearDown() {
  app_.reset();
  SERVERCLEANUP();
  if (library_ >= 32) FreeLibrary(library_);
  session_.reset();
  std::error_code ec;
  if (!work_.empty()) std::filesystem::remove_all(work_, ec);
}

win16test::PeerProcess EngineTest::StartPython(const std::string& body, const std::string& name) {
  std::string script = Work(name + ".py");
  std::ofstream(script) << kPrelude << body;
  return win16test::PeerProcess(
      {"/usr/bin/python3", script, std::to_string(port_), work_, Home(), name == "peer" ? "out.txt" : name + ".txt"},
      work_);
}

int EngineTest::Serve(win16test::PeerProcess& process, int time_limit_ms) {
  win16test::PumpUntil([&] { return !process.running(); }, time_limit_ms);
  return process.Wait(1000);
}

int EngineTest::RunPython(const std::string& body, int time_limit_ms) {
  auto process = StartPython(body);
  return Serve(process, time_limit_ms);
}

int EngineTest::RunShell(const std::string& command, int time_limit_ms) {
  win16test::PeerProcess process({"/bin/sh", "-c", command}, work_);
  return Serve(process, time_limit_ms);
}

std::string EngineTest::Output(const std::string& name) const {
  std::ifstream in(Work(name));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool EngineTest::WaitForStep(const std::string& name, int time_limit_ms) {
  return win16test::PumpUntil([&] { return std::filesystem::exists(Work(name + ".ready")); }, time_limit_ms);
}

void EngineTest::Release(const std::string& name) { std::ofstream(Work(name + ".go")).close(); }

std::string EngineTest::Home(const std::string& relative) const {
  return session_->HostPath(relative.empty() ? "FTP" : "FTP/" + relative);
}

std::string EngineTest::Work(const std::string& relative) const {
  return relative.empty() ? work_ : work_ + "/" + relative;
}

}  // namespace ftpdtest
