// Test support for the NFS client device: the test process enters a network
// and mount namespace of its own at start (nfs_namespace.cpp), where a real
// NFS server, Debian's nfs-ganesha with rpcbind, runs on loopback.
#pragma once

#include <string>

namespace nfstest {

// Empty when the process is in its own namespace, else why it is not.
const std::string& NamespaceProblem();

// A fresh directory to export, open to everyone: the device speaks as the
// user of its settings (500 in the tests), not as the test's own user.
std::string ExportDir();

// rpcbind and ganesha.nfsd serving export_dir as /export on 127.0.0.1;
// both die with the test process and are stopped by their ids.
class NfsServer {
 public:
  explicit NfsServer(const std::string& export_dir);
  ~NfsServer();
  NfsServer(const NfsServer&) = delete;
  NfsServer& operator=(const NfsServer&) = delete;
  bool ready() const { return ready_; }
  const std::string& log() const { return log_; }
  void Stop();
  // Both daemons stop answering (SIGSTOP) but keep their sockets.
  void Freeze();

 private:
  std::string work_, log_;
  int rpcbind_ = -1, ganesha_ = -1;
  bool ready_ = false;
};

}  // namespace nfstest
