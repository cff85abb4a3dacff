/*
 * Runs the exchange program as a child and keeps its three ports. Start asks for port 0 three
 * times, then looks up the port behind each label once the ready text has come. Stop and a
 * successful Wait set the ports back to -1.
 */
#include "ctpexchange_fixture.h"

#include <cstdlib>

#ifndef CTPEXCHANGE_PROGRAM_PATH
#define CTPEXCHANGE_PROGRAM_PATH "ctpexchange"
#endif

namespace ctpsim {

ExchangeProcess::~ExchangeProcess() { Stop(); }

bool ExchangeProcess::Fail(const std::string& why) {
  error_ = why;
  return false;
}

bool ExchangeProcess::Start(const ExchangeProcessOptions& options) {
  if (running()) return Fail("already running");
  std::string program = options.program;
  if (program.empty()) {
    const char* env = std::getenv("CTPEXCHANGE_PROGRAM");
    // An empty variable counts as unset, so the path fixed at build time is the last resort.
    program = env && *env ? env : CTPEXCHANGE_PROGRAM_PATH;
  }
  std::vector<std::string> args = {program, "--trader-port", "0", "--md-port", "0", "--control-port", "0"};
  args.insert(args.end(), options.args.begin(), options.args.end());
  if (!child_.Start(args, options.logPath, "ctpexchange", "CTPEXCHANGE READY", options.startTimeoutMs))
    return Fail(child_.error());
  traderPort_ = child_.Port("trader=");
  mdPort_ = child_.Port("md=");
  controlPort_ = child_.Port("control=");
  return true;
}

bool ExchangeProcess::Stop(int timeoutMs) {
  if (!running()) return false;
  // The control port is handed over before the next line resets it.
  const bool clean = child_.Stop(controlPort_, timeoutMs);
  traderPort_ = mdPort_ = controlPort_ = -1;
  return clean;
}

bool ExchangeProcess::Wait(int timeoutMs, int* exitCode) {
  if (!running()) return false;
  // After a timeout the child still runs, so its ports stay usable.
  if (!child_.Wait(timeoutMs, exitCode)) return false;
  traderPort_ = mdPort_ = controlPort_ = -1;
  return true;
}

std::string ExchangeProcess::Control(const std::string& command, int timeoutMs) {
  return serverprocess::ServerProcess::Control(controlPort_, command, timeoutMs);
}

}  // namespace ctpsim
