// The maker's data server and simulation server on loopback, with a control port: one
// thread, non-blocking sockets and poll(2). Every received frame is checked; a bad one
// closes its connection with a log line and nothing else.
//
// Control port: one command a line, one answer line back ("OK ..." or "ERR ..."):
//   ping | ports | stats | stop | drop [data|sim|all] | notice TITLE|TEXT | kick TEXT
//   and the fault commands of faults.h (with or without a leading "fault").
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "faults.h"
#include "transactions.h"
#include "wire.h"

namespace hostsim {

class Logger {
 public:
  explicit Logger(std::FILE* out) : out_(out) {}
  void Line(const std::string& text);

 private:
  std::mutex lock_;
  std::FILE* out_;
};

struct ServerOptions {
  std::string bind = "127.0.0.1";  // loopback only: any 127.x.y.z address
  int dataPort = 0;                // 0 = a free port; -1 = no such port
  int simPort = 0;
  int controlPort = 0;
  int maxConnections = 256;
  // Further words for the answers of "ports" and "stats" (the sign-in and update server's).
  std::function<std::string()> extraPorts;
  std::function<std::string()> extraStats;
};

struct Ports {
  int data = -1;
  int sim = -1;
  int control = -1;
};

struct ServerStats {
  long long connections = 0;
  long long frames = 0;
  long long answers = 0;
  long long badFrames = 0;
};

class Server {
 public:
  Server(ServerOptions options, Transactions& transactions, Faults& faults, Logger& log);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds and listens; after it ports() holds the chosen numbers.
  bool Open(std::string* error);
  Ports ports() const { return ports_; }
  // Serves until Stop() or a "stop" command.
  void Run();
  // Safe from any thread and from a signal handler.
  void Stop();
  ServerStats stats() const;

 private:
  enum class Kind { Data, Simulation, Control };
  struct Connection;
  struct Pending;

  void Accept(int listenFd, Kind kind);
  void Read(Connection& c);
  void Write(Connection& c);
  void HandleFrame(Connection& c, const Frame& frame);
  void HandleControl(Connection& c, const std::string& line);
  void Queue(Connection& c, std::string bytes, bool closeAfter, int delayMs);
  void Close(Connection& c, const std::string& why);
  void RunDue();
  int Push(int tr, const std::string& body);  // to every logged-in data connection
  std::string Name(const Connection& c) const;

  ServerOptions options_;
  Transactions& transactions_;
  Faults& faults_;
  Logger& log_;
  Ports ports_;
  int listen_[3] = {-1, -1, -1};
  int wake_[2] = {-1, -1};
  bool stopping_ = false;
  uint64_t nextId_ = 1;
  std::map<uint64_t, std::unique_ptr<Connection>> connections_;
  std::vector<Pending> pending_;
  mutable std::mutex statsLock_;
  ServerStats stats_;
};

}  // namespace hostsim
