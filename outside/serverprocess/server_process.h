// A stand-in server program run as a child process of a test. It is ready when its first
// line on standard output starts with the ready word (the line then tells its ports); its
// standard error goes to the log. It gets SIGTERM when the test process dies, so no server
// outlives its test. A peer of the system, not its code: POSIX processes and sockets.
#pragma once

#include <string>
#include <vector>

namespace serverprocess {

class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Runs args[0] with args and waits up to timeoutMs for the ready line. False with error()
  // when it cannot start or is not ready in time (it is then ended). name names the server
  // in the errors.
  bool Start(const std::vector<std::string>& args, const std::string& logPath, const std::string& name,
             const std::string& readyWord, int timeoutMs);
  // "stop" on the control port (none when 0 or less), then SIGTERM, then SIGKILL, each after
  // timeoutMs. True when it ended by itself with exit code 0.
  bool Stop(int controlPort, int timeoutMs);
  // Waits up to timeoutMs for the program to end by itself; true when it ended, its exit
  // code in *exitCode (-signal when killed).
  bool Wait(int timeoutMs, int* exitCode);
  bool running() const { return pid_ > 0; }
  int pid() const { return pid_; }
  const std::string& readyLine() const { return readyLine_; }
  const std::string& error() const { return error_; }

  // The number after key in the ready line, -1 without it.
  int Port(const char* key) const;
  // One command line to a control port on loopback; the answer line, or "" when none came
  // in time.
  static std::string Control(int port, const std::string& command, int timeoutMs);

 private:
  bool Fail(const std::string& why);
  int pid_ = -1;
  std::string readyLine_;
  std::string error_;
};

}  // namespace serverprocess
