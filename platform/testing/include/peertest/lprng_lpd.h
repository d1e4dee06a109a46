// LPRng's lpd on 127.0.0.1 for the tests, in a private mount namespace over
// a configuration of its own (LPRng reads only /etc/lprng). One queue, lp;
// its printer output file is missing, so the jobs stay in the spool
// directory, where a job is a hold file hfA<n> (the control file's fields,
// one per line; LPRng writes a path's backslashes as slashes) beside its
// data file.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "win16test/testing.h"

namespace lpdtest {

struct LpdJob {
  std::map<std::string, std::string> fields;  // of the hold file
  std::string data;
};

class LprngLpd {
 public:
  LprngLpd() : dir_(win16test::TempDir("lprng")), port_(win16test::FreePort()) {
    namespace fs = std::filesystem;
    fs::create_directories(dir_ + "/etc");
    fs::create_directories(dir_ + "/spool/lp");
    fs::create_directories(dir_ + "/out");
    Write("/etc/lpd.conf", "lpd_listen_port=" + std::to_string(port_) + "\nprintcap_path=" + dir_ +
                               "/printcap\nlpd_printcap_path=" + dir_ + "/printcap\nlockfile=" + dir_ +
                               "/lpd.lock\nperms_path=" + dir_ + "/etc/lpd.perms\nunix_socket_path=off\n");
    Write("/etc/lpd.perms", "DEFAULT ACCEPT\n");
    Write("/printcap", "lp:\\\n  :sd=" + dir_ + "/spool/lp:\\\n  :lp=" + dir_ + "/out/lp.out:\\\n  :sh:mx=0:\n");
    fs::permissions(dir_, fs::perms::all, fs::perm_options::add);
    for (auto& entry : fs::recursive_directory_iterator(dir_)) fs::permissions(entry.path(), fs::perms::all);
    // In a pid namespace of its own, whose first process ends every lpd
    // process (some leave the process group) when it is told to stop.
    process_ = win16test::PeerProcess(
        {"unshare", "-m", "-p", "-f", "sh", "-c",
         "mount --bind " + dir_ + "/etc /etc/lprng || exit 1; trap 'kill -KILL -1; exit 0' TERM; /usr/sbin/lpd -F -p " +
             std::to_string(port_) + " -P off & wait"});
    up_ = process_.WaitForPort(port_);
  }
  ~LprngLpd() {
    process_.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool up() const { return up_; }
  std::string dir() const { return dir_; }
  int port() const { return port_; }

  std::vector<LpdJob> Jobs() const {
    std::vector<LpdJob> jobs;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dir_ + "/spool/lp", ec)) {
      std::string name = entry.path().filename().string();
      if (name.rfind("hfA", 0) != 0) continue;
      LpdJob job;
      std::ifstream in(entry.path());
      std::string line;
      while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq != std::string::npos) job.fields[line.substr(0, eq)] = line.substr(eq + 1);
      }
      std::string data_file = job.fields["datafiles"];
      while (!data_file.empty() && data_file.back() == ' ') data_file.pop_back();
      // The data file's name, maybe followed by "=" and where lpd took it in.
      data_file = data_file.substr(0, data_file.find('='));
      if (data_file.empty() || !std::filesystem::exists(dir_ + "/spool/lp/" + data_file, ec)) continue;
      std::ifstream data(dir_ + "/spool/lp/" + data_file, std::ios::binary);
      job.data.assign(std::istreambuf_iterator<char>(data), std::istreambuf_iterator<char>());
      jobs.push_back(job);
    }
    return jobs;
  }

 private:
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(dir_ + relative, std::ios::binary) << text;
  }
  std::string dir_;
  int port_;
  win16test::PeerProcess process_;
  bool up_ = false;
};

}  // namespace lpdtest
