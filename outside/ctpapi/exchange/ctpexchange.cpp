/*
 * Runs an exchange inside the process. Start builds the log, instruments, accounts, clock and
 * engine, opens the server and gives its loop a thread of its own. All of it is built in a local
 * Impl that is handed over only once the loop runs, so an Exchange is either fully started or
 * holds nothing. Later changes to the clock or engine go through the server's Post. Stop drops the
 * Impl, whose destructor ends the thread.
 */
#include "ctpexchange.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "cx_accounts.h"
#include "cx_clock.h"
#include "cx_engine.h"
#include "cx_server.h"
#include "instruments.h"

namespace ctpsim {

// The order of the members counts: the engine is built on the set, the book and the clock, and
// members are destroyed in reverse, so those three must stay declared above it.
struct Exchange::Impl {
  std::FILE* logFile = nullptr;
  std::unique_ptr<Logger> log;
  std::unique_ptr<instruments::InstrumentSet> set;
  std::unique_ptr<AccountBook> book;
  std::unique_ptr<Clock> clock;
  // Points into clock without owning it; null when the clock is a real one, which is how
  // AdvanceClock knows to do nothing.
  ManualClock* manual = nullptr;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Server> server;
  std::thread thread;
  Ports ports;
  // The loop must have ended before the server and engine go, hence Stop, then join, then the
  // resets. After a Start that failed early there may be no server or thread, so each is tested.
  // The log closes last, and stderr is left open.
  ~Impl() {
    if (server) server->Stop();
    if (thread.joinable()) thread.join();
    server.reset();
    engine.reset();
    if (logFile && logFile != stderr) std::fclose(logFile);
  }
};

// A file that does not exist is no error; any other failure to open or read throws, which Start
// turns into its error text.
void ReadBooksFile(Engine& engine, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) return;  // a first start
    throw std::runtime_error("cannot read the books " + path + ": " + std::strerror(errno));
  }
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read the books " + path);
  engine.LoadBooks(text.str(), path);
}

Exchange::Exchange() = default;
Exchange::~Exchange() { Stop(); }

bool Exchange::Start(const ExchangeOptions& o) {
  // Ends a running exchange first, so its ports are free for the new one. If this Start then
  // fails, nothing is left running.
  Stop();
  auto impl = std::make_unique<Impl>();
  try {
    if (o.logPath == "-") {
      impl->logFile = stderr;
    } else if (!o.logPath.empty()) {
      impl->logFile = std::fopen(o.logPath.c_str(), "a");
      if (!impl->logFile) throw std::runtime_error("cannot open the log " + o.logPath);
    }
    impl->log = std::make_unique<Logger>(impl->logFile);
    impl->set = std::make_unique<instruments::InstrumentSet>(
        instruments::LoadInstrumentSet(o.instrumentsDir.empty() ? instruments::DefaultDataDir() : o.instrumentsDir));
    impl->book = std::make_unique<AccountBook>(o.accountsPath.empty() ? AccountBook::Parse(o.accountsText, "accounts")
                                                                      : AccountBook::Load(o.accountsPath));
    DateTime start{o.startDate, o.startTime, 0};
    if (o.manualClock) {
      // Without a start date the manual clock begins at the present time, and a start time given
      // alone is ignored.
      if (!start.date) start = RealClock().Now();
      auto manual = std::make_unique<ManualClock>(start);
      // Taken before the move, which leaves the local pointer empty.
      impl->manual = manual.get();
      impl->clock = std::move(manual);
    } else {
      impl->clock = start.date ? std::make_unique<RealClock>(start) : std::make_unique<RealClock>();
    }
    EngineOptions eo;
    eo.seed = o.seed;
    eo.tickMs = o.tickMs;
    eo.alwaysOpen = o.alwaysOpen;
    eo.replayPath = o.replayPath;
    impl->engine = std::make_unique<Engine>(*impl->set, *impl->book, *impl->clock, eo);
    if (!o.booksPath.empty()) ReadBooksFile(*impl->engine, o.booksPath);
    impl->engine->SetMarketMode(o.marketMode == 1 ? MarketMode::Manual : o.marketMode == 2 ? MarketMode::Off
                                                                                             : MarketMode::Auto);
  } catch (const std::exception& e) {
    error_ = e.what();
    return false;
  }
  ServerOptions so;
  so.controlPort = -1;
  so.traderPort = o.traderPort;
  so.mdPort = o.mdPort;
  so.heartbeatMs = o.heartbeatMs;
  so.timeoutMs = o.timeoutMs;
  so.queryRate = o.queryRate;
  so.queryInFlight = o.queryInFlight;
  so.orderRate = o.orderRate;
  so.orderInFlight = o.orderInFlight;
  impl->server = std::make_unique<Server>(so, *impl->engine, *impl->book, *impl->log);
  impl->server->SetBooksPath(o.booksPath);
  // Open reports its failure through error_ and not by throwing. Returning here destroys the local
  // Impl and all that was built.
  if (!impl->server->Open(&error_)) return false;
  impl->ports = impl->server->ports();
  Server* server = impl->server.get();
  // The thread holds the plain Server pointer. It stays valid when impl is moved below, since only
  // the ownership moves, not the server.
  impl->thread = std::thread([server] { server->Run(); });
  // Until the loop runs, commands would run on the caller's thread.
  while (!server->started()) std::this_thread::yield();
  impl_ = std::move(impl);
  return true;
}

void Exchange::Stop() { impl_.reset(); }

std::string Exchange::traderFront() const {
  return impl_ ? "tcp://127.0.0.1:" + std::to_string(impl_->ports.trader) : std::string();
}
std::string Exchange::mdFront() const {
  return impl_ ? "tcp://127.0.0.1:" + std::to_string(impl_->ports.md) : std::string();
}
int Exchange::traderPort() const { return impl_ ? impl_->ports.trader : -1; }
int Exchange::mdPort() const { return impl_ ? impl_->ports.md : -1; }

std::string Exchange::Command(const std::string& line) {
  return impl_ ? impl_->server->Command(line) : std::string("ERR not started");
}

// Has no effect before Start or with a real clock.
void Exchange::AdvanceClock(int64_t ms) {
  if (!impl_ || !impl_->manual) return;
  ManualClock* clock = impl_->manual;
  // The loop acts on the new time in its next pass; a command runs after that pass.
  impl_->server->Post([clock, ms] { clock->Advance(ms); });
  impl_->server->Command("ping");
}

// Does nothing when not started. fn is handed to the server, as the clock change is, instead of
// touching the engine directly from here.
void Exchange::WithEngine(const std::function<void(Engine&)>& fn) {
  if (!impl_) return;
  Engine* engine = impl_->engine.get();
  impl_->server->Post([&] { fn(*engine); });
}

}  // namespace ctpsim
