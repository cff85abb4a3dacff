// hostsim: the maker's data server, simulation server and sign-in and update server on
// loopback, for the demo set-up and for tests. On start it prints one line
//   HOSTSIM READY data=<port> sim=<port> control=<port> update=<port> tls=<port>
// on standard output (and into --ports-file when given), then serves until SIGTERM, SIGINT
// or the control command "stop".
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "faults.h"
#include "platform/atomicfile.h"
#include "instruments.h"
#include "livefeed.h"
#include "market.h"
#include "server.h"
#include "transactions.h"
#include "update_server.h"
#include "users.h"

namespace {

hostsim::Server* g_server = nullptr;

void OnSignal(int) {
  if (g_server) g_server->Stop();
}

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
               "usage: hostsim [--port N] [--sim-port N] [--control-port N] [--bind 127.0.0.1]\n"
               "               [--users FILE] [--instruments DIR] [--date YYYYMMDD]\n"
               "               [--clock YYYYMMDDHHMMSS] [--faults FILE] [--ports-file FILE] [--log FILE|-]\n"
               "               [--update-port N] [--update-tls-port N] [--update-files DIR] [--tls-dir DIR]\n"
               "               [--update-block N] [--md-front tcp://HOST:PORT]\n"
               "  ports: 0 picks a free port, -1 opens none (defaults: data 7800, sim 7900, control 0,\n"
               "         update 7890, update TLS 7891)\n");
}

bool ParseNumber(const char* text, long long lo, long long hi, long long* out) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  if (errno || !end || *end || end == text || v < lo || v > hi) return false;
  *out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  hostsim::ServerOptions options;
  options.dataPort = 7800;
  options.simPort = 7900;
  options.controlPort = 0;
  std::string dir = ProgramDir();
  std::string usersPath = dir + "/demo/hostsim/users.ini";
  std::string dataDir;
  std::string faultsPath, portsFile, logPath = "-", mdFront;
  hostsim::UpdateServerOptions update;
  update.filesDir = dir + "/demo/hostsim/update";
  update.tlsDir = dir + "/demo/hostsim";
  long long date = 0, clock = 0;

  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "hostsim: %s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    auto port = [&](int* out) {
      long long v = 0;
      const char* text = value();
      if (!ParseNumber(text, -1, 65535, &v)) {
        std::fprintf(stderr, "hostsim: bad port '%s'\n", text);
        std::exit(2);
      }
      *out = int(v);
    };
    if (arg == "--port") port(&options.dataPort);
    else if (arg == "--sim-port") port(&options.simPort);
    else if (arg == "--control-port") port(&options.controlPort);
    else if (arg == "--bind") options.bind = update.bind = value();
    else if (arg == "--update-port") port(&update.plainPort);
    else if (arg == "--update-tls-port") port(&update.tlsPort);
    else if (arg == "--update-files") update.filesDir = value();
    else if (arg == "--tls-dir") update.tlsDir = value();
    else if (arg == "--update-block") {
      long long v = 0;
      const char* text = value();
      if (!ParseNumber(text, 1, 65536, &v)) {
        std::fprintf(stderr, "hostsim: bad block size '%s' (1..65536)\n", text);
        return 2;
      }
      update.blockSize = int(v);
    }
    else if (arg == "--users") usersPath = value();
    else if (arg == "--instruments") dataDir = value();
    else if (arg == "--faults") faultsPath = value();
    else if (arg == "--ports-file") portsFile = value();
    else if (arg == "--log") logPath = value();
    else if (arg == "--md-front") mdFront = value();
    else if (arg == "--date" || arg == "--clock") {
      const char* text = value();
      long long v = 0;
      bool ok = arg == "--date" ? ParseNumber(text, 19000101, 22001231, &v) && hostsim::IsValidDate(int(v))
                                : ParseNumber(text, 19000101000000, 22001231235959, &v) &&
                                      hostsim::IsValidDate(int(v / 1000000)) && v % 100 < 60 &&
                                      v / 100 % 100 < 60 && v / 10000 % 100 < 24;
      if (!ok) {
        std::fprintf(stderr, "hostsim: bad %s '%s'\n", arg.c_str(), text);
        return 2;
      }
      (arg == "--date" ? date : clock) = v;
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "hostsim: unknown option '%s'\n", arg.c_str());
      Usage();
      return 2;
    }
  }

  std::FILE* logFile = stderr;
  if (logPath != "-") {
    logFile = std::fopen(logPath.c_str(), "a");
    if (!logFile) {
      std::fprintf(stderr, "hostsim: cannot open log %s: %s\n", logPath.c_str(), std::strerror(errno));
      return 2;
    }
  }
  hostsim::Logger log(logFile);

  hostsim::Clock serverClock =
      clock ? hostsim::Clock::StartingAt(int(clock / 1000000), int(clock % 1000000)) : hostsim::Clock();
  if (!date) date = serverClock.Now().date;

  std::unique_ptr<instruments::InstrumentSet> set;
  hostsim::UserStore users;
  hostsim::Faults faults;
  try {
    set = std::make_unique<instruments::InstrumentSet>(
        instruments::LoadInstrumentSet(dataDir.empty() ? instruments::DefaultDataDir() : dataDir));
    users = hostsim::UserStore::Load(usersPath);
    if (!faultsPath.empty()) faults.LoadSettings(faultsPath);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hostsim: %s\n", e.what());
    return 2;
  }
  hostsim::MarketData market(*set, int(date));
  hostsim::Transactions transactions(market, users, serverClock);
  // With the simulated exchange's market-data front, quotes and trades are answered live.
  hostsim::LiveQuotes live(market);
  std::unique_ptr<hostsim::LiveFeed> feed;
  if (!mdFront.empty()) {
    feed = std::make_unique<hostsim::LiveFeed>(live, *set, mdFront);
    transactions.SetLive(&live);
    feed->Start();
  }
  hostsim::UpdateServer updateServer(update, users, faults, log);
  options.extraPorts = [&] {
    return "update=" + std::to_string(updateServer.plainPort()) + " tls=" + std::to_string(updateServer.tlsPort());
  };
  options.extraStats = [&] {
    hostsim::UpdateStats u = updateServer.stats();
    return "signins=" + std::to_string(u.signins) + " refused=" + std::to_string(u.refused) +
           " updates=" + std::to_string(u.updates) + " files=" + std::to_string(u.files) +
           " cancelled=" + std::to_string(u.cancelled);
  };
  hostsim::Server server(options, transactions, faults, log);
  std::string error;
  if (!server.Open(&error) || !updateServer.Open(&error)) {
    std::fprintf(stderr, "hostsim: %s\n", error.c_str());
    return 2;
  }

  g_server = &server;
  struct sigaction sa{};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);

  hostsim::Ports ports = server.ports();
  std::string ready = "HOSTSIM READY data=" + std::to_string(ports.data) + " sim=" + std::to_string(ports.sim) +
                      " control=" + std::to_string(ports.control) + " update=" +
                      std::to_string(updateServer.plainPort()) + " tls=" + std::to_string(updateServer.tlsPort()) + "\n";
  if (!portsFile.empty() && !platform::WriteFileAtomically(portsFile, ready)) {
    std::fprintf(stderr, "hostsim: cannot write %s: %s\n", portsFile.c_str(), std::strerror(errno));
    return 2;
  }
  log.Line("instruments: " + std::to_string(set->instruments.size()) + ", users: " + std::to_string(users.size()) +
           ", trading date " + std::to_string(date));
  std::fputs(ready.c_str(), stdout);
  std::fflush(stdout);

  updateServer.Start();
  server.Run();
  g_server = nullptr;
  updateServer.Stop();
  if (feed) feed->Stop();
  if (logFile != stderr) std::fclose(logFile);
  return 0;
}
