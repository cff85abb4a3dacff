// The sign-in and update server on loopback, plain and TLS: it answers the launcher's
// greeting, checks the scrambled sign-in record against the demo users, answers with the
// scrambled sign-in profile, then drives the file update (UPD_BEGIN, the file list, each
// changed file in numbered blocks, UPD_FILES_DONE, UPD_FINISH). One thread per connection;
// each reply waits for the launcher's answer. Fault injection comes from Faults.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "faults.h"
#include "server.h"
#include "users.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace hostsim {

struct UpdateServerOptions {
  std::string bind = "127.0.0.1";
  int plainPort = 7890;  // 0 = a free port; -1 = none
  int tlsPort = 7891;
  std::string filesDir;  // files to deliver; a missing folder delivers nothing
  std::string tlsDir;    // certificate and key (made when missing)
  int blockSize = 8192;
  int idleTimeoutMs = 30000;  // a silent launcher is dropped after this
};

struct UpdateStats {
  long long connections = 0;
  long long signins = 0;
  long long refused = 0;
  long long updates = 0;  // finished with UPD_FINISH
  long long files = 0;    // files the launcher accepted
  long long cancelled = 0;
};

class UpdateServer {
 public:
  UpdateServer(UpdateServerOptions options, const UserStore& users, Faults& faults, Logger& log);
  ~UpdateServer();
  UpdateServer(const UpdateServer&) = delete;
  UpdateServer& operator=(const UpdateServer&) = delete;

  // Binds the ports and prepares TLS (when its port is wanted). False with a reason.
  bool Open(std::string* why);
  int plainPort() const { return plainPort_; }
  int tlsPort() const { return tlsPort_; }
  const std::string& trustFile() const { return trustFile_; }  // the certificate, PEM
  void Start();
  // Closes the ports and every connection and waits for their threads.
  void Stop();
  UpdateStats stats() const;

 private:
  class Session;
  struct Worker {
    std::thread thread;
    int fd = -1;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void AcceptLoop();
  void Serve(int fd, bool tls, std::string peer);
  void Count(long long UpdateStats::*field);

  UpdateServerOptions options_;
  const UserStore& users_;
  Faults& faults_;
  Logger& log_;
  SSL_CTX* tls_ = nullptr;
  std::string trustFile_;
  int listen_[2] = {-1, -1};
  int plainPort_ = -1, tlsPort_ = -1;
  int wake_[2] = {-1, -1};
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  mutable std::mutex lock_;
  std::vector<Worker> workers_;
  UpdateStats stats_;
};

}  // namespace hostsim
