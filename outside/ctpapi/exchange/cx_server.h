// The fronts of the simulated exchange on loopback: a trading front, a market-data front
// and a control port, served by one thread with non-blocking sockets and poll(2). Every
// received frame is checked (ctp_wire.h); a bad one closes its connection with a log
// line, nothing else. The engine runs on the same thread.
//
// Control port: one command a line, one answer line ("OK ..." or "ERR ..."):
//   ping | ports | stats | status | stop | clear
//   pid                              "OK <pid>": the process a test freezes (SIGSTOP),
//                                    resumes (SIGCONT) or kills around one order
//   disconnect [trader|md|all] [BROKER/USER|*] [read|heartbeat|badframe]
//       read: the connection is closed (the API reports 0x1001); heartbeat: the front
//       falls silent on it (0x2001 when the client's time-out passes); badframe: a
//       corrupt frame is sent (0x2003)
//   front trader|md|all down|up      down: connections are dropped and refused until up
//   refuse-login [trader|md] CODE [TEXT]   log-ins are answered with error CODE (131 and
//                                          141 log in and report the code); accept-login
//   delay MS [KIND|all]              answers of KIND (e.g. ReqQryInvestorPosition) wait MS
//                                    milliseconds; delay 0 ends every delay
//   mute KIND | unmute KIND|all      requests of KIND get no answer at all
//   reject-order [N] CODE [TEXT]     the front refuses the next N orders with CODE
//   reject-order-exchange [N] [TEXT] the exchange refuses the next N orders
//   market auto|manual|off           snapshots by the clock, only by "tick", or none
//   tick [N]                         N snapshots of every trading instrument now
//   sessions auto|open|closed        trading hours by the clock, always, never
//   cancel-all BROKER/USER           cancels the user's resting orders (administrator)
//   books BROKER/USER                the user's books: "OK resting N positions
//                                    CODE:long|short:VOLUME,..." (or "none")
//   price CODE PRICE                 the market of CODE moves to PRICE (a snapshot with
//                                    its levels around it); resting orders it reaches trade
//
// With a books file (SetBooksPath), the engine's books are written (replaced atomically)
// before anything goes out after a change, so that no answer or notice leaves that a
// restart would forget; the process may be killed at any moment.
//   limits QUERY_RATE QUERY_INFLIGHT ORDER_RATE ORDER_INFLIGHT   for new connections
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ctp_wire.h"
#include "cx_engine.h"

namespace ctpsim {

class Logger {
 public:
  explicit Logger(std::FILE* out) : out_(out) {}
  void Line(const std::string& text);

 private:
  std::mutex lock_;
  std::FILE* out_;
};

struct ServerOptions {
  std::string bind = "127.0.0.1";  // loopback only
  int traderPort = 0;              // 0: a free port; -1: none
  int mdPort = 0;
  int controlPort = 0;
  int heartbeatMs = 2000;
  int timeoutMs = 10000;
  int queryRate = 5;       // queries a second (0: no limit)
  int queryInFlight = 1;   // unanswered queries
  int orderRate = 100;     // order requests a second
  int orderInFlight = 0;
  int frontId = 1;
  int maxConnections = 256;
};

struct Ports {
  int trader = -1;
  int md = -1;
  int control = -1;
};

struct ServerStats {
  long long connections = 0;
  long long frames = 0;
  long long badFrames = 0;
  long long logins = 0;
};

class Server {
 public:
  Server(ServerOptions options, Engine& engine, AccountBook& book, Logger& log);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool Open(std::string* error);
  // Where the books are kept; empty: nowhere.
  void SetBooksPath(const std::string& path) { booksPath_ = path; }
  Ports ports() const { return ports_; }
  // Serves until Stop() or a "stop" command.
  void Run();
  // Safe from any thread and from a signal handler.
  void Stop();
  // Runs a control command on the server's thread and returns its answer; from the
  // server's thread itself (or before Run) it runs at once.
  std::string Command(const std::string& line);
  // Runs fn on the server's thread and waits for it.
  void Post(const std::function<void()>& fn);
  ServerStats stats() const;
  bool running() const { return running_; }
  bool started() const { return started_; }  // Run has begun (and may have ended)

 private:
  enum class Kind { Trader, MarketData, Control };
  struct Connection;
  struct Out {
    int64_t due = 0;  // steady milliseconds
    std::string bytes;
  };

  void Accept(int listenFd, Kind kind);
  void Read(Connection& c);
  void Write(Connection& c, int64_t now);
  void HandleFrame(Connection& c, const ctpwire::Frame& f);
  void HandleLogin(Connection& c, const ctpwire::Frame& f, int64_t delay);
  void HandleAuthenticate(Connection& c, const ctpwire::Frame& f, int64_t delay);
  void HandleSubscribe(Connection& c, const ctpwire::Frame& f, int64_t delay);
  void LogOrderRequest(const Connection& c, const ctpwire::Frame& f, const Replies& replies);
  void SendReplies(Connection& c, const ctpwire::Frame& request, const Replies& replies, int64_t delay);
  void Queue(Connection& c, std::string bytes, int64_t delay = 0);
  void PushFlows(Connection& c);
  void PushDepth(int instrument);
  void Close(Connection& c, const std::string& why);
  void Housekeeping(int64_t now);
  void RunPosted();
  void SaveBooks();
  std::string RunCommand(const std::string& line);
  std::string Name(const Connection& c) const;
  Connection* FindById(uint64_t id);

  ServerOptions options_;
  Engine& engine_;
  AccountBook& book_;
  Logger& log_;
  Ports ports_;
  int listen_[3] = {-1, -1, -1};
  int wake_[2] = {-1, -1};
  std::atomic<bool> stopping_{false};  // lock-free: set from a signal handler too
  std::atomic<bool> running_{false};
  std::atomic<bool> started_{false};
  uint64_t nextId_ = 1;
  int nextSession_ = 0;
  int dayGeneration_ = 0;
  std::map<uint64_t, std::unique_ptr<Connection>> connections_;
  std::string booksPath_;
  uint64_t savedRevision_ = 0;
  bool booksFailed_ = false;

  // Faults.
  int refuseCode_[3] = {0, 0, 0};  // by side (1 market data, 2 trader)
  std::string refuseText_[3];
  std::map<uint8_t, int> delays_;  // by kind; 0: every kind
  std::set<uint8_t> muted_;
  bool frontDown_[3] = {false, false, false};

  std::mutex postLock_;
  std::vector<std::function<void()>> posted_;
  std::thread::id loopThread_;

  mutable std::mutex statsLock_;
  ServerStats stats_;
};

}  // namespace ctpsim
