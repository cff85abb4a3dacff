// Starts the hostsim program as a child process on free loopback ports, for the tests of
// other deliverables:
//
//   hostsim::HostSimProcess server;
//   ASSERT_TRUE(server.Start()) << server.error();
//   ... connect to 127.0.0.1:server.dataPort() ...
//   server.Control("delay 500 1110");
//   server.Stop();   // also done by the destructor
//
// The sign-in and update server listens on updatePort() (plain) and updateTlsPort(); its
// certificate (for localhost and 127.0.0.1) is trustFile(), made in a temp folder that Stop
// removes. It delivers the files of HostSimOptions::updateFiles (none when empty).
//
// The child gets SIGTERM when the test process dies, so no server outlives its test.
// Link the hostsim_fixture library; the program is found through $HOSTSIM_PROGRAM or where
// the build put it.
#pragma once

#include <string>
#include <vector>

#include "server_process.h"

namespace hostsim {

struct HostSimOptions {
  std::vector<std::string> args;  // further arguments: --faults FILE, --clock ..., --users FILE
  std::string program;            // empty: $HOSTSIM_PROGRAM, else the program of the build
  std::string logPath;            // the server's log; empty: discarded
  std::string updateFiles;        // folder of the files the update delivers; empty: none
  int startTimeoutMs = 15000;
};

class HostSimProcess {
 public:
  HostSimProcess() = default;
  ~HostSimProcess();
  HostSimProcess(const HostSimProcess&) = delete;
  HostSimProcess& operator=(const HostSimProcess&) = delete;

  // Starts the server and waits for its ports. False with error() on failure.
  bool Start(const HostSimOptions& options = {});
  // Asks the server to stop, then SIGTERM, then SIGKILL, each after timeoutMs. True when it
  // ended by itself with exit code 0.
  bool Stop(int timeoutMs = 5000);
  bool running() const { return child_.running(); }
  // Waits up to timeoutMs for the server to end by itself (after a signal, a "stop" sent by
  // the test, a crash); true when it ended, its exit code in *exitCode (-signal when killed).
  bool Wait(int timeoutMs, int* exitCode = nullptr);

  int pid() const { return child_.pid(); }
  int dataPort() const { return dataPort_; }
  int simPort() const { return simPort_; }
  int controlPort() const { return controlPort_; }
  int updatePort() const { return updatePort_; }
  int updateTlsPort() const { return updateTlsPort_; }
  const std::string& trustFile() const { return trustFile_; }
  const std::string& error() const { return error_; }

  // Sends one control command; returns the answer line ("OK ..." or "ERR ..."), or an
  // empty string when the server did not answer in time.
  std::string Control(const std::string& command, int timeoutMs = 5000);

 private:
  bool Fail(const std::string& why);
  void Ended();  // forgets the ports and removes the TLS folder
  serverprocess::ServerProcess child_;
  int dataPort_ = -1;
  int simPort_ = -1;
  int controlPort_ = -1;
  int updatePort_ = -1;
  int updateTlsPort_ = -1;
  std::string tlsDir_;
  std::string trustFile_;
  std::string error_;
};

}  // namespace hostsim
