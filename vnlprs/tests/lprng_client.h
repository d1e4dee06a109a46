// LPRng's clients (lpr, lpq, lprm) for the tests, in a private mount
// namespace over a configuration of their own (LPRng reads only
// /etc/lprng): one try per job, any local port. Each run pumps the test's
// task until the client ends, so the program under test serves it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "win16test/testing.h"

namespace lprstest {

struct ClientRun {
  int status = -1;
  std::string output;
};

class LprngClient {
 public:
  explicit LprngClient(int port, const std::string& extra_conf = "")
      : dir_(win16test::TempDir("lprng-client")), port_(port) {
    std::filesystem::create_directories(dir_ + "/etc");
    std::ofstream(dir_ + "/etc/lpd.conf") << "printcap_path=" << dir_ << "/printcap\nlockfile=" << dir_
                                          << "/lpd.lock\nunix_socket_path=off\nlpr_send_try=1\noriginate_port=\n"
                                          << extra_conf;
    std::ofstream(dir_ + "/etc/lpd.perms") << "DEFAULT ACCEPT\n";
    std::ofstream(dir_ + "/printcap") << "";
  }
  ~LprngClient() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Runs tool (lpr, lpq, lprm) with -P queue@127.0.0.1%port and the
  // arguments.
  ClientRun Run(const std::string& tool, const std::string& queue, const std::vector<std::string>& args) {
    std::string command = "mount --bind " + dir_ + "/etc /etc/lprng || exit 99; exec " + tool + " -P '" + queue +
                          "@127.0.0.1%" + std::to_string(port_) + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    win16test::PeerProcess process({"unshare", "-m", "sh", "-c", command}, dir_);
    win16test::PumpUntil([&] { return !process.running(); }, 60000);
    ClientRun run;
    run.status = process.Wait(1000);
    run.output = process.Output();
    return run;
  }
  // A host file for a client to send.
  std::string File(const std::string& name, const std::string& data) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }

 private:
  std::string dir_;
  int port_;
};

}  // namespace lprstest
