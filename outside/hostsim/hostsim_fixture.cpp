#include "hostsim_fixture.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifndef HOSTSIM_PROGRAM_PATH
#define HOSTSIM_PROGRAM_PATH "hostsim"
#endif

namespace hostsim {

HostSimProcess::~HostSimProcess() { Stop(); }

bool HostSimProcess::Fail(const std::string& why) {
  error_ = why;
  return false;
}

bool HostSimProcess::Start(const HostSimOptions& options) {
  if (running()) return Fail("already running");
  std::string program = options.program;
  if (program.empty()) {
    const char* env = std::getenv("HOSTSIM_PROGRAM");
    program = env && *env ? env : HOSTSIM_PROGRAM_PATH;
  }
  char tmpl[] = "/tmp/hostsim-tlsXXXXXX";
  if (!mkdtemp(tmpl)) return Fail(std::string("mkdtemp: ") + std::strerror(errno));
  tlsDir_ = tmpl;
  std::vector<std::string> args = {program, "--port", "0", "--sim-port", "0", "--control-port", "0",
                                   "--update-port", "0", "--update-tls-port", "0", "--tls-dir", tlsDir_,
                                   "--update-files", options.updateFiles.empty() ? tlsDir_ + "/none" : options.updateFiles};
  args.insert(args.end(), options.args.begin(), options.args.end());
  if (!child_.Start(args, options.logPath, "hostsim", "HOSTSIM READY", options.startTimeoutMs)) {
    Ended();
    return Fail(child_.error());
  }
  dataPort_ = child_.Port("data=");
  simPort_ = child_.Port("sim=");
  controlPort_ = child_.Port("control=");
  updatePort_ = child_.Port("update=");
  updateTlsPort_ = child_.Port("tls=");
  trustFile_ = tlsDir_ + "/hostsim-cert.pem";
  return true;
}

bool HostSimProcess::Stop(int timeoutMs) {
  if (!running()) return false;
  const bool clean = child_.Stop(controlPort_, timeoutMs);
  Ended();
  return clean;
}

bool HostSimProcess::Wait(int timeoutMs, int* exitCode) {
  if (!running()) return false;
  if (!child_.Wait(timeoutMs, exitCode)) return false;
  Ended();
  return true;
}

void HostSimProcess::Ended() {
  dataPort_ = simPort_ = controlPort_ = updatePort_ = updateTlsPort_ = -1;
  trustFile_.clear();
  if (tlsDir_.empty()) return;
  for (const char* f : {"/hostsim-cert.pem", "/hostsim-key.pem"}) unlink((tlsDir_ + f).c_str());
  rmdir(tlsDir_.c_str());
  tlsDir_.clear();
}

std::string HostSimProcess::Control(const std::string& command, int timeoutMs) {
  return serverprocess::ServerProcess::Control(controlPort_, command, timeoutMs);
}

}  // namespace hostsim
