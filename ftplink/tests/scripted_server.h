// A scripted FTP peer for what a real server will not do on demand: split
// replies, over-long lines, refusals, silence, early closes, data
// connections at odd moments. It listens on 127.0.0.1 (a free port), runs
// its steps on a host thread for each control connection it accepts, and
// records every line it receives. Test code only; it includes nothing of the
// layer.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace scripted {

struct Step {
  enum Kind {
    kExpect,        // read one line (CR LF stripped) and match it against `text` (whole line; '*' any run, '?' one char)
    kSend,          // send `text` as it stands (include the CR LF)
    kSendPieces,    // send each of `pieces`, waiting `ms` between them
    kDelay,         // wait `ms`
    kStall,         // read nothing, send nothing until the server stops (or `ms` pass when ms >= 0)
    kClose,         // close the control connection (the script ends)
    kConnectData,   // connect to the address of the last PORT line received
    kSendData,      // send `text` on the data connection
    kReceiveData,   // read the data connection until the peer closes it (kept in data_received())
    kCloseData,     // close the data connection
  };
  Kind kind;
  std::string text;
  std::vector<std::string> pieces;
  int ms = 0;
};

// Whole-line match: '*' stands for any run of characters, '?' for one.
bool Matches(const std::string& pattern, const std::string& line);

Step Expect(const std::string& pattern);
Step Send(const std::string& text);
Step SendPieces(const std::vector<std::string>& pieces, int ms_between);
Step Delay(int ms);
Step Stall(int ms = -1);
Step Close();
Step ConnectData();
Step SendData(const std::string& bytes);
Step ReceiveData();
Step CloseData();

class ScriptedServer {
 public:
  // Runs `steps` for each of up to `connections` control connections (each
  // on a thread of its own). After the last step the connection stays open and its
  // lines are still recorded until the client closes it or the server stops.
  explicit ScriptedServer(std::vector<Step> steps, int connections = 1);
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  int port() const { return port_; }
  // Every line received so far, over all connections, in order.
  std::vector<std::string> lines() const;
  // True when a received line matches the pattern (no waiting).
  bool SawLine(const std::string& pattern) const;
  // Waits (real time) until a received line matches the pattern. This blocks
  // the calling thread without dispatching the task's messages: when the
  // client needs its message loop to get there, use
  // win16test::PumpUntil([&] { return server.SawLine(...); }) instead.
  bool WaitForLine(const std::string& pattern, int time_limit_ms = 10000) const;
  // Waits until `count` connections have ended (client closed or script closed).
  bool WaitForConnectionsDone(int count, int time_limit_ms = 10000) const;
  // The first expectation that did not hold, empty when all did.
  std::string failure() const;
  std::string data_received() const;
  int connections_accepted() const { return accepted_.load(); }
  void Stop();

 private:
  void Run();
  void Serve(int fd);
  bool ReadLine(int fd, std::string& pending, std::string* line);
  void Record(const std::string& line);
  void Fail(const std::string& why);
  bool Sleep(int ms);  // false when stopping

  std::vector<Step> steps_;
  int connections_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::atomic<int> done_{0};
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> lines_;
  std::string failure_;
  std::string data_;
};

}  // namespace scripted
