// Starts the ctpexchange program as a child process on free loopback ports, for the
// tests of other deliverables (the gateway's integration tests):
//
//   ctpsim::ExchangeProcess exchange;
//   ASSERT_TRUE(exchange.Start({.args = {"--accounts", path, "--always-open"}})) << exchange.error();
//   ... RegisterFront(exchange.traderFront()) ...
//   exchange.Control("disconnect trader");
//   exchange.Stop();   // also done by the destructor
//
// The child gets SIGTERM when the test process dies, so no server outlives its test.
// Link ctpexchange_fixture; the program is found through $CTPEXCHANGE_PROGRAM or where the
// build put it.
#pragma once

#include <string>
#include <vector>

#include "server_process.h"

namespace ctpsim {

struct ExchangeProcessOptions {
  std::vector<std::string> args;  // further arguments (--accounts FILE, --clock ..., --market manual)
  std::string program;            // empty: $CTPEXCHANGE_PROGRAM, else the program of the build
  std::string logPath;            // the server's log; empty: discarded
  int startTimeoutMs = 15000;
};

class ExchangeProcess {
 public:
  ExchangeProcess() = default;
  ~ExchangeProcess();
  ExchangeProcess(const ExchangeProcess&) = delete;
  ExchangeProcess& operator=(const ExchangeProcess&) = delete;

  bool Start(const ExchangeProcessOptions& options = {});
  // "stop", then SIGTERM, then SIGKILL, each after timeoutMs; true when it ended by itself
  // with exit code 0.
  bool Stop(int timeoutMs = 5000);
  bool running() const { return child_.running(); }
  // Waits for the program to end by itself; its exit code (-signal when killed).
  bool Wait(int timeoutMs, int* exitCode = nullptr);

  int pid() const { return child_.pid(); }
  int traderPort() const { return traderPort_; }
  int mdPort() const { return mdPort_; }
  int controlPort() const { return controlPort_; }
  std::string traderFront() const { return "tcp://127.0.0.1:" + std::to_string(traderPort_); }
  std::string mdFront() const { return "tcp://127.0.0.1:" + std::to_string(mdPort_); }
  const std::string& error() const { return error_; }

  // One control command; the answer line, or "" when none came in time.
  std::string Control(const std::string& command, int timeoutMs = 5000);

 private:
  bool Fail(const std::string& why);
  serverprocess::ServerProcess child_;
  int traderPort_ = -1, mdPort_ = -1, controlPort_ = -1;
  std::string error_;
};

}  // namespace ctpsim
