/*
 * Runs one server program at a time as a child process, learns from its output when it is ready,
 * and ends it. Start forks, execs and reads a pipe up to the first full line; Port later picks
 * numbers out of that line. A positive pid_ means that a child is held. Stop and Wait collect the
 * child through Reap and then clear pid_ and the ready line, so the object can start another. Stop
 * may first ask the server over its control port.
 */
#include "server_process.h"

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
#include <cstdlib>
#include <cstring>
#include <thread>

namespace serverprocess {

namespace {

// The steady clock keeps the deadlines right when the system time is changed.
long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Waits for the child; true when it ended within timeoutMs (its status in *status).
bool Reap(int pid, int timeoutMs, int* status) {
  long long end = NowMs() + timeoutMs;
  for (;;) {
    // Does not block, and comes before the deadline check, so even a timeout of 0 looks once.
    int r = waitpid(pid, status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return true;  // already reaped
    if (NowMs() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

ServerProcess::~ServerProcess() {
  // Control port 0 skips the polite request and goes straight to SIGTERM.
  if (running()) Stop(0, 5000);
}

bool ServerProcess::Fail(const std::string& why) {
  error_ = why;
  return false;
}

bool ServerProcess::Start(const std::vector<std::string>& args, const std::string& logPath, const std::string& name,
                          const std::string& readyWord, int timeoutMs) {
  if (running()) return Fail("already running");
  readyLine_.clear();
  // execv wants pointers to writable characters. They point into this copy, so it must not change
  // once they are taken. args must hold at least the program.
  std::vector<std::string> own = args;
  std::vector<char*> argv;
  for (std::string& a : own) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string& program = own.front();
  // Built before the fork, because the child may not allocate memory.
  const std::string execFailed = name + "_fixture: exec failed\n";

  int out[2];
  // The flag closes both ends at exec; the copies made by dup2 do not inherit it, so the program
  // keeps only its standard streams.
  if (pipe2(out, O_CLOEXEC) != 0) return Fail(std::string("pipe: ") + std::strerror(errno));
  int log = open(logPath.empty() ? "/dev/null" : logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (log < 0) {
    close(out[0]);
    close(out[1]);
    return Fail("cannot open the log " + logPath);
  }
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    close(out[0]);
    close(out[1]);
    close(log);
    return Fail(std::string("fork: ") + std::strerror(errno));
  }
  if (pid == 0) {
    // Only async-signal-safe calls until exec.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal would come any more. A changed parent
    // id reveals that.
    if (getppid() != parent) _exit(127);
    dup2(out[1], STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    int null = open("/dev/null", O_RDONLY);
    if (null >= 0) dup2(null, STDIN_FILENO);
    execv(program.c_str(), argv.data());
    ssize_t w = write(STDERR_FILENO, execFailed.data(), execFailed.size());
    (void)w;
    _exit(127);
  }
  // The parent's copy of the write end has to go, or the read below would never see the end of the
  // output when the child dies.
  close(out[1]);
  close(log);
  pid_ = pid;

  std::string line;
  bool ready = false;
  long long end = NowMs() + timeoutMs;
  for (;;) {
    long long left = end - NowMs();
    if (left <= 0) break;
    pollfd p{out[0], POLLIN, 0};
    int n = poll(&p, 1, int(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    char buf[256];
    ssize_t got = read(out[0], buf, sizeof buf);
    if (got <= 0) break;  // the child ended before it was ready
    // A line can arrive in several pieces, so they are gathered until the line end comes.
    line.append(buf, size_t(got));
    size_t eol = line.find('\n');
    if (eol != std::string::npos) {
      line.resize(eol);
      ready = line.rfind(readyWord, 0) == 0;
      break;
    }
  }
  close(out[0]);
  if (!ready) {
    // Also clears pid_, so Start can be tried again after a failure.
    Stop(0, 1000);
    return Fail(name + " did not start (" + program + "): " + (line.empty() ? "no ready line" : line));
  }
  readyLine_ = line;
  return true;
}

bool ServerProcess::Stop(int controlPort, int timeoutMs) {
  if (!running()) return false;
  int status = 0;
  bool clean = false;
  // The timeout counts for each step anew, not for the whole call. Only this branch can give true;
  // a child ended by a signal from here gives false.
  if (controlPort > 0 && Control(controlPort, "stop", timeoutMs).rfind("OK", 0) == 0 &&
      Reap(pid_, timeoutMs, &status)) {
    clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  } else {
    kill(pid_, SIGTERM);
    if (!Reap(pid_, timeoutMs, &status)) {
      kill(pid_, SIGKILL);
      Reap(pid_, timeoutMs, &status);
    }
  }
  pid_ = -1;
  readyLine_.clear();
  return clean;
}

bool ServerProcess::Wait(int timeoutMs, int* exitCode) {
  if (!running()) return false;
  int status = 0;
  // On a timeout pid_ stays, so the caller can wait again or call Stop.
  if (!Reap(pid_, timeoutMs, &status)) return false;
  // Exit code 3 gives 3, an end by SIGKILL gives -9.
  if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
  pid_ = -1;
  readyLine_.clear();
  return true;
}

int ServerProcess::Port(const char* key) const {
  size_t at = readyLine_.find(key);
  // The number ends at the first character that is no digit: with the key "port=", "port=4711 x"
  // gives 4711.
  return at == std::string::npos ? -1 : std::atoi(readyLine_.c_str() + at + std::strlen(key));
}

std::string ServerProcess::Control(int port, const std::string& command, int timeoutMs) {
  if (port <= 0) return {};
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  bool done = false;
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    std::string text = command + "\n";
    // Without this flag, writing to a connection the server has closed would raise SIGPIPE and
    // could end the caller.
    if (send(fd, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size())) {
      long long end = NowMs() + timeoutMs;
      while (!done) {
        long long left = end - NowMs();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, int(left)) <= 0) break;
        char buf[512];
        ssize_t got = recv(fd, buf, sizeof buf, 0);
        if (got <= 0) break;
        reply.append(buf, size_t(got));
        size_t eol = reply.find('\n');
        if (eol != std::string::npos) {
          reply.resize(eol);
          done = true;
        }
      }
    }
  }
  close(fd);
  // A reply without its line end is dropped, so half an answer is never taken for a whole one.
  return done ? reply : std::string();
}

}  // namespace serverprocess
