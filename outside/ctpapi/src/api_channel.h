// The connection of one API object to its fronts: one thread that connects (trying the
// registered fronts in turn), greets the front, reads and checks frames, keeps the
// heartbeat, and reconnects after a loss. Every callback of the owner runs on this thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ctp_wire.h"

namespace ctpapi {

class ChannelOwner {
 public:
  virtual ~ChannelOwner() = default;
  virtual void OnChannelConnected(const ctpwire::WelcomeBody& welcome) = 0;
  // Only after OnChannelConnected.
  virtual void OnChannelDisconnected(int reason) = 0;
  virtual void OnChannelHeartbeatWarning(int seconds) = 0;
  virtual void OnChannelFrame(const ctpwire::Frame& frame) = 0;
};

class Channel {
 public:
  Channel(ChannelOwner* owner, uint8_t side);
  ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // Before Start; a malformed address is ignored.
  void AddFront(const char* address);
  void Start();
  // Stops the thread. From the channel's own thread it only asks it to end; the thread
  // then runs onExit (if set) as its last act.
  void Stop();
  bool OnChannelThread() const { return std::this_thread::get_id() == threadId_.load(); }
  void SetExitAction(std::function<void()> action) { onExit_ = std::move(action); }

  // Sends one frame; false when not connected or the write failed (the connection is
  // then dropped and re-made).
  bool Send(const std::string& frame);
  bool connected() const { return connected_.load(); }

  // Shared with waiters, so that a waiter survives the channel's deletion.
  struct EndState {
    std::mutex lock;
    std::condition_variable cv;
    bool ended = false;
  };
  std::shared_ptr<EndState> endState() const { return end_; }
  // Marks the channel ended (also when it never started) and wakes the waiters.
  void MarkEnded();

  static constexpr int kReconnectMs = 500;
  static constexpr int kConnectTimeoutMs = 2000;

 private:
  struct Front {
    std::string host;
    int port = 0;
  };
  void Run();
  int Connect(const Front& front);
  // Serves one connection until it fails; returns the disconnect reason.
  int Serve(int fd);
  bool SleepInterruptible(int ms);
  void Wake();

  ChannelOwner* owner_;
  uint8_t side_;
  std::vector<Front> fronts_;
  std::thread thread_;
  std::atomic<std::thread::id> threadId_{};
  std::function<void()> onExit_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> connected_{false};
  int wake_[2] = {-1, -1};

  std::mutex sendLock_;
  int fd_ = -1;  // under sendLock_
  std::atomic<long long> lastSendMs_{0};

  std::shared_ptr<EndState> end_ = std::make_shared<EndState>();
  std::atomic<bool> started_{false};
  std::atomic<bool> selfStop_{false};
  std::atomic<bool> writeFailed_{false};
};

long long SteadyMs();

}  // namespace ctpapi
