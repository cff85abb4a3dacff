// The simulated exchange and broker front in the calling process, for tests: the same
// fronts as the ctpexchange program, served by a thread of this process on free loopback
// ports, with a manual clock when asked (time then moves only by AdvanceClock).
//
//   ctpsim::Exchange exchange;
//   ctpsim::ExchangeOptions options;
//   options.accountsText = "...";          // or accountsPath
//   options.manualClock = true;
//   options.start = {20261215, 100000, 0};
//   ASSERT_TRUE(exchange.Start(options)) << exchange.error();
//   api->RegisterFront(exchange.traderFront().data());
//   exchange.Command("disconnect trader");   // the control commands of cx_server.h
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ctpsim {

class Engine;

struct ExchangeOptions {
  std::string accountsPath;  // the accounts settings file (cx_accounts.h) ...
  std::string accountsText;  // ... or its text
  std::string instrumentsDir;  // empty: the demo instrument set of the program folder
  std::string replayPath;
  uint64_t seed = 20261215;
  bool manualClock = false;
  // China time the clock starts at; date 0: now.
  int startDate = 0, startTime = 0;
  bool alwaysOpen = false;   // every instrument trades at any hour
  int marketMode = 0;        // 0 by the clock, 1 only by "tick", 2 none
  int tickMs = 500;
  int heartbeatMs = 2000, timeoutMs = 10000;
  int queryRate = 5, queryInFlight = 1, orderRate = 100, orderInFlight = 0;
  std::string logPath;       // empty: no log; "-": standard error
  // Where the books are kept across a restart (read at the start when there, written
  // before anything goes out); empty: nowhere.
  std::string booksPath;
  int traderPort = 0, mdPort = 0;  // 0: free ports
};

// Reads the books file into the engine when there is one; throws BooksError (the file
// named, with its line) when it does not read, and std::runtime_error when it cannot be
// read at all.
void ReadBooksFile(Engine& engine, const std::string& path);

class Exchange {
 public:
  Exchange();
  ~Exchange();
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  bool Start(const ExchangeOptions& options);
  void Stop();
  const std::string& error() const { return error_; }

  std::string traderFront() const;  // "tcp://127.0.0.1:PORT"
  std::string mdFront() const;
  int traderPort() const;
  int mdPort() const;

  // A control command; the answer line.
  std::string Command(const std::string& line);
  // Manual clock only: moves time on and lets the exchange act on it (snapshots, a new
  // trading day) before returning.
  void AdvanceClock(int64_t ms);
  // Runs fn with the engine on the exchange's thread.
  void WithEngine(const std::function<void(Engine&)>& fn);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
};

}  // namespace ctpsim
