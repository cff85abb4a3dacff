// ctpexchange: the simulated exchange and broker front on loopback, for the demo set-up
// and for tests. On start it prints one line
//   CTPEXCHANGE READY trader=<port> md=<port> control=<port>
// on standard output (and into --ports-file when given), then serves until SIGTERM,
// SIGINT or the control command "stop".
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "ctpexchange.h"
#include "cx_accounts.h"
#include "cx_clock.h"
#include "cx_engine.h"
#include "cx_server.h"
#include "instruments.h"
#include "platform/atomicfile.h"

namespace {

// Read by the signal handler. It is set before the handlers are installed and cleared once Run has
// returned, while the server still exists.
ctpsim::Server* g_server = nullptr;

// Only asks the server to stop; Run then returns in main, and the clean-up happens there and not
// in the handler.
void OnSignal(int) {
  if (g_server) g_server->Stop();
}

// Finds the directory of the running program through Linux's /proc. readlink adds no closing NUL,
// so the string is built from the returned length. A failed read gives ".", the working directory.
std::string ProgramDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, size_t(n));
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

void Usage() {
  std::fprintf(stderr,
               "usage: ctpexchange [--trader-port N] [--md-port N] [--control-port N] [--bind 127.0.0.1]\n"
               "                   [--accounts FILE] [--persist] [--books FILE] [--instruments DIR] [--replay FILE]\n"
               "                   [--seed N] [--clock YYYYMMDDHHMMSS] [--always-open] [--market auto|manual|off]\n"
               "                   [--heartbeat-ms N] [--timeout-ms N] [--query-rate N] [--query-inflight N]\n"
               "                   [--order-rate N] [--order-inflight N] [--ports-file FILE] [--log FILE|-]\n"
               "  ports: 0 picks a free port, -1 opens none (defaults: trader 41205, md 41213, control 0)\n"
               "  --persist: password changes go back into the accounts file, and the books (orders,\n"
               "  fills, positions, flows, the market and its clock) are kept in --books (default:\n"
               "  exchange_books.dat beside the accounts file) and read back at the next start, whose\n"
               "  clock goes on from the books' time when --clock starts it before that\n");
}

// Strict form of strtoll: empty text (end == text), trailing characters as in "80x", overflow and
// values outside [lo, hi] all fail, and *out is then untouched.
bool ParseNumber(const char* text, long long lo, long long hi, long long* out) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  if (errno || !end || *end || end == text || v < lo || v > hi) return false;
  *out = v;
  return true;
}

}  // namespace

// Everything that can fail at start-up (options, log, data, books, sockets, ports file) ends with
// a message on stderr and exit code 2 before the READY line goes to stdout. The server holds
// references to the engine, the account book and the log, so it is declared after them and
// destroyed first.
int main(int argc, char** argv) {
  ctpsim::ServerOptions options;
  options.traderPort = 41205;
  options.mdPort = 41213;
  options.controlPort = 0;
  ctpsim::EngineOptions engineOptions;
  // The default accounts file lies below the program's own directory, so the demo can be started
  // from any working directory.
  std::string accountsPath = ProgramDir() + "/demo/ctpapi/accounts.ini";
  std::string dataDir, portsFile, logPath = "-", market = "auto", booksPath;
  bool persist = false;
  long long clock = 0;

  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read the value as an
    // option. An option at the end of the line without its value ends the program.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "ctpexchange: %s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    auto number = [&](long long lo, long long hi) {
      long long v = 0;
      const char* text = value();
      if (!ParseNumber(text, lo, hi, &v)) {
        std::fprintf(stderr, "ctpexchange: bad %s '%s'\n", arg.c_str(), text);
        std::exit(2);
      }
      return v;
    };
    if (arg == "--trader-port") options.traderPort = int(number(-1, 65535));
    else if (arg == "--md-port") options.mdPort = int(number(-1, 65535));
    else if (arg == "--control-port") options.controlPort = int(number(-1, 65535));
    else if (arg == "--bind") options.bind = value();
    else if (arg == "--accounts") accountsPath = value();
    else if (arg == "--persist") persist = true;
    else if (arg == "--books") booksPath = value();
    else if (arg == "--instruments") dataDir = value();
    else if (arg == "--replay") engineOptions.replayPath = value();
    else if (arg == "--seed") engineOptions.seed = uint64_t(number(0, INT64_MAX));
    else if (arg == "--always-open") engineOptions.alwaysOpen = true;
    else if (arg == "--market") market = value();
    else if (arg == "--heartbeat-ms") options.heartbeatMs = int(number(10, 600000));
    else if (arg == "--timeout-ms") options.timeoutMs = int(number(50, 3600000));
    else if (arg == "--query-rate") options.queryRate = int(number(0, 1000000));
    else if (arg == "--query-inflight") options.queryInFlight = int(number(0, 1000000));
    else if (arg == "--order-rate") options.orderRate = int(number(0, 1000000));
    else if (arg == "--order-inflight") options.orderInFlight = int(number(0, 1000000));
    else if (arg == "--ports-file") portsFile = value();
    else if (arg == "--log") logPath = value();
    else if (arg == "--clock") {
      // The fourteen digits are split into date and time: 20240315093000 gives 20240315 and 93000,
      // which is 09:30:00. The range alone would let through a month 13 or a minute 75, so the
      // parts are checked below.
      clock = number(19000101000000, 22001231235959);
      int date = int(clock / 1000000), time = int(clock % 1000000);
      if (!ctpsim::IsValidDate(date) || time % 100 >= 60 || time / 100 % 100 >= 60 || time / 10000 >= 24) {
        std::fprintf(stderr, "ctpexchange: bad --clock '%lld'\n", clock);
        return 2;
      }
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "ctpexchange: unknown option '%s'\n", arg.c_str());
      Usage();
      return 2;
    }
  }
  // Checked once here, since the choice of MarketMode further down takes whatever is neither
  // "manual" nor "off" as automatic.
  if (market != "auto" && market != "manual" && market != "off") {
    std::fprintf(stderr, "ctpexchange: --market must be auto, manual or off\n");
    return 2;
  }

  std::FILE* logFile = stderr;
  if (logPath != "-") {
    logFile = std::fopen(logPath.c_str(), "a");
    if (!logFile) {
      std::fprintf(stderr, "ctpexchange: cannot open log %s: %s\n", logPath.c_str(), std::strerror(errno));
      return 2;
    }
  }
  ctpsim::Logger log(logFile);

  // Zero stands for "no --clock given"; it cannot be a given value, as the option accepts nothing
  // below 19000101000000.
  std::unique_ptr<ctpsim::Clock> serverClock =
      clock ? std::make_unique<ctpsim::RealClock>(ctpsim::DateTime{int(clock / 1000000), int(clock % 1000000), 0})
            : std::make_unique<ctpsim::RealClock>();
  std::unique_ptr<instruments::InstrumentSet> set;
  std::unique_ptr<ctpsim::AccountBook> book;
  std::unique_ptr<ctpsim::Engine> engine;
  // Loading reports its failures by exceptions, which become one message and exit code 2.
  try {
    set = std::make_unique<instruments::InstrumentSet>(
        instruments::LoadInstrumentSet(dataDir.empty() ? instruments::DefaultDataDir() : dataDir));
    book = std::make_unique<ctpsim::AccountBook>(ctpsim::AccountBook::Load(accountsPath));
    if (persist) book->SetPersistPath(accountsPath);
    engine = std::make_unique<ctpsim::Engine>(*set, *book, *serverClock, engineOptions);
    // The default books file sits beside the accounts: "a/b/accounts.ini" gives
    // "a/b/exchange_books.dat", and a bare file name gives "./exchange_books.dat".
    if (persist && booksPath.empty()) {
      const size_t slash = accountsPath.find_last_of('/');
      booksPath = (slash == std::string::npos ? std::string(".") : accountsPath.substr(0, slash)) + "/exchange_books.dat";
    }
    // The books are read before the server opens its ports, so the first client already meets the
    // restored state. Without --persist a --books path is neither read nor written.
    if (persist) ctpsim::ReadBooksFile(*engine, booksPath);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ctpexchange: %s\n", e.what());
    return 2;
  }
  // Set after the books are read, so the mode from the command line is applied last.
  engine->SetMarketMode(market == "manual" ? ctpsim::MarketMode::Manual
                        : market == "off"  ? ctpsim::MarketMode::Off
                                           : ctpsim::MarketMode::Auto);
  ctpsim::Server server(options, *engine, *book, log);
  if (persist) server.SetBooksPath(booksPath);
  std::string error;
  if (!server.Open(&error)) {
    std::fprintf(stderr, "ctpexchange: %s\n", error.c_str());
    return 2;
  }

  // Must come before the sigaction calls, or an early signal would find a null pointer and be
  // swallowed without stopping anything.
  g_server = &server;
  struct sigaction sa{};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  // Writing to a socket whose peer has gone would otherwise kill the process; with the signal
  // ignored the write fails with EPIPE instead.
  signal(SIGPIPE, SIG_IGN);

  // Asked for after Open, because a port given as 0 has no number until then.
  ctpsim::Ports ports = server.ports();
  std::string ready = "CTPEXCHANGE READY trader=" + std::to_string(ports.trader) + " md=" + std::to_string(ports.md) +
                      " control=" + std::to_string(ports.control) + "\n";
  // The file is written before the line goes to stdout, so a parent process that waits for the
  // line can read the file at once.
  if (!portsFile.empty() && !platform::WriteFileAtomically(portsFile, ready)) {
    std::fprintf(stderr, "ctpexchange: cannot write %s: %s\n", portsFile.c_str(), std::strerror(errno));
    return 2;
  }
  log.Line("instruments: " + std::to_string(set->instruments.size()) + ", accounts: " +
           std::to_string(book->users().size()));
  std::fputs(ready.c_str(), stdout);
  // Stdout is fully buffered when it is a pipe. Without the flush a waiting parent would not see
  // the line while Run blocks.
  std::fflush(stdout);

  server.Run();
  // The handlers stay installed, so a late signal must no longer reach the server, which is
  // destroyed when main returns.
  g_server = nullptr;
  if (logFile != stderr) std::fclose(logFile);
  return 0;
}
