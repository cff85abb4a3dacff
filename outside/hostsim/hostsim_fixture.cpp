#include "hostsim_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#ifndef HOSTSIM_PROGRAM_PATH
#define HOSTSIM_PROGRAM_PATH "hostsim"
#endif

namespace hostsim {

namespace {

using Ms = std::chrono::milliseconds;

long long NowMs() {
  return std::chrono::duration_cast<Ms>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Waits for the child; true when it ended within timeoutMs (its status in *status).
bool WaitFor(int pid, int timeoutMs, int* status) {
  long long end = NowMs() + timeoutMs;
  for (;;) {
    int r = waitpid(pid, status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return true;  // already reaped
    if (NowMs() >= end) return false;
    std::this_thread::sleep_for(Ms(5));
  }
}

int PortOf(const std::string& line, const char* key) {
  size_t at = line.find(key);
  if (at == std::string::npos) return -1;
  return std::atoi(line.c_str() + at + std::strlen(key));
}

}  // namespace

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
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    Ended();
    return Fail(std::string("pipe: ") + std::strerror(errno));
  }
  int log = open(options.logPath.empty() ? "/dev/null" : options.logPath.c_str(),
                 O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (log < 0) {
    close(out[0]);
    close(out[1]);
    Ended();
    return Fail("cannot open the log " + options.logPath);
  }
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    close(out[0]);
    close(out[1]);
    close(log);
    Ended();
    return Fail(std::string("fork: ") + std::strerror(errno));
  }
  if (pid == 0) {
    // Only async-signal-safe calls until exec.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    dup2(out[1], STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    int null = open("/dev/null", O_RDONLY);
    if (null >= 0) dup2(null, STDIN_FILENO);
    execv(program.c_str(), argv.data());
    const char msg[] = "hostsim_fixture: exec failed\n";
    ssize_t w = write(STDERR_FILENO, msg, sizeof msg - 1);
    (void)w;
    _exit(127);
  }
  close(out[1]);
  close(log);
  pid_ = pid;

  std::string line;
  long long end = NowMs() + options.startTimeoutMs;
  bool ready = false;
  while (!ready) {
    long long left = end - NowMs();
    if (left <= 0) break;
    pollfd p{out[0], POLLIN, 0};
    int n = poll(&p, 1, int(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    char buf[256];
    ssize_t got = read(out[0], buf, sizeof buf);
    if (got <= 0) break;  // the child ended before it was ready
    line.append(buf, size_t(got));
    size_t eol = line.find('\n');
    if (eol != std::string::npos) {
      line.resize(eol);
      ready = line.rfind("HOSTSIM READY", 0) == 0;
      break;
    }
  }
  close(out[0]);
  if (!ready) {
    Stop(1000);
    return Fail("hostsim did not start (" + program + "): " + (line.empty() ? "no ready line" : line));
  }
  dataPort_ = PortOf(line, "data=");
  simPort_ = PortOf(line, "sim=");
  controlPort_ = PortOf(line, "control=");
  updatePort_ = PortOf(line, "update=");
  updateTlsPort_ = PortOf(line, "tls=");
  trustFile_ = tlsDir_ + "/hostsim-cert.pem";
  return true;
}

bool HostSimProcess::Stop(int timeoutMs) {
  if (!running()) return false;
  int status = 0;
  bool clean = false;
  if (controlPort_ > 0 && Control("stop", timeoutMs).rfind("OK", 0) == 0 && WaitFor(pid_, timeoutMs, &status)) {
    clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  } else {
    kill(pid_, SIGTERM);
    if (!WaitFor(pid_, timeoutMs, &status)) {
      kill(pid_, SIGKILL);
      WaitFor(pid_, timeoutMs, &status);
    }
  }
  pid_ = -1;
  Ended();
  return clean;
}

bool HostSimProcess::Wait(int timeoutMs, int* exitCode) {
  if (!running()) return false;
  int status = 0;
  if (!WaitFor(pid_, timeoutMs, &status)) return false;
  if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
  pid_ = -1;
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
  if (controlPort_ <= 0) return {};
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(controlPort_));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    std::string text = command + "\n";
    if (send(fd, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size())) {
      long long end = NowMs() + timeoutMs;
      for (;;) {
        long long left = end - NowMs();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, int(left)) <= 0) {
          reply.clear();
          break;
        }
        char buf[512];
        ssize_t got = recv(fd, buf, sizeof buf, 0);
        if (got <= 0) {
          reply.clear();
          break;
        }
        reply.append(buf, size_t(got));
        size_t eol = reply.find('\n');
        if (eol != std::string::npos) {
          reply.resize(eol);
          break;
        }
      }
    }
  }
  close(fd);
  return reply;
}

}  // namespace hostsim
