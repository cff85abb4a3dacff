#include "api_channel.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cstring>

namespace ctpapi {

long long SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

namespace {

constexpr int kHandshakeMs = 5000;
constexpr int kWriteTimeoutMs = 5000;

bool SetNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Writes everything on a non-blocking socket, waiting for room up to the time-out.
bool WriteAll(int fd, const char* data, size_t n) {
  long long end = SteadyMs() + kWriteTimeoutMs;
  while (n > 0) {
    ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (w > 0) {
      data += w;
      n -= size_t(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      long long left = end - SteadyMs();
      if (left <= 0) return false;
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, int(left)) < 0 && errno != EINTR) return false;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

Channel::Channel(ChannelOwner* owner, uint8_t side) : owner_(owner), side_(side) {
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
}

Channel::~Channel() {
  stop_ = true;
  Wake();
  if (thread_.joinable()) {
    if (std::this_thread::get_id() == thread_.get_id())
      thread_.detach();
    else
      thread_.join();
  }
  for (int fd : wake_)
    if (fd >= 0) ::close(fd);
  MarkEnded();
}

void Channel::AddFront(const char* address) {
  if (!address || started_) return;
  Front f;
  if (ctpwire::ParseFrontAddress(address, &f.host, &f.port)) fronts_.push_back(f);
}

void Channel::Start() {
  if (started_.exchange(true)) return;
  thread_ = std::thread([this] { Run(); });
}

void Channel::Stop() {
  stop_ = true;
  Wake();
  if (!thread_.joinable()) {
    MarkEnded();
    return;
  }
  if (std::this_thread::get_id() == thread_.get_id()) {
    selfStop_ = true;
    return;
  }
  thread_.join();
  MarkEnded();
}

void Channel::MarkEnded() {
  std::shared_ptr<EndState> end = end_;
  std::lock_guard<std::mutex> guard(end->lock);
  end->ended = true;
  end->cv.notify_all();
}

void Channel::Wake() {
  if (wake_[1] >= 0) {
    char c = 'w';
    ssize_t r = ::write(wake_[1], &c, 1);
    (void)r;
  }
}

bool Channel::SleepInterruptible(int ms) {
  long long end = SteadyMs() + ms;
  while (!stop_) {
    long long left = end - SteadyMs();
    if (left <= 0) return true;
    pollfd p{wake_[0], POLLIN, 0};
    int n = poll(&p, 1, int(left));
    if (n > 0) {
      char buf[64];
      while (::read(wake_[0], buf, sizeof buf) > 0) {
      }
    }
  }
  return false;
}

bool Channel::Send(const std::string& frame) {
  std::lock_guard<std::mutex> guard(sendLock_);
  if (fd_ < 0 || !connected_) return false;
  if (!WriteAll(fd_, frame.data(), frame.size())) {
    writeFailed_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    return false;
  }
  lastSendMs_ = SteadyMs();
  return true;
}

int Channel::Connect(const Front& front) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::string port = std::to_string(front.port);
  if (getaddrinfo(front.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) return -1;
  sockaddr_in addr{};
  std::memcpy(&addr, found->ai_addr, sizeof addr);
  freeaddrinfo(found);

  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (!SetNonBlocking(fd)) {
    ::close(fd);
    return -1;
  }
  int r = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  if (r != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  if (r != 0) {
    long long end = SteadyMs() + kConnectTimeoutMs;
    for (;;) {
      if (stop_) {
        ::close(fd);
        return -1;
      }
      long long left = end - SteadyMs();
      if (left <= 0) {
        ::close(fd);
        return -1;
      }
      pollfd p[2] = {{fd, POLLOUT, 0}, {wake_[0], POLLIN, 0}};
      int n = poll(p, 2, int(left));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ::close(fd);
        return -1;
      }
      if (p[1].revents) SleepInterruptible(0);
      if (p[0].revents) break;
    }
    int err = 0;
    socklen_t len = sizeof err;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
      ::close(fd);
      return -1;
    }
  }
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

void Channel::Run() {
  threadId_ = std::this_thread::get_id();
  size_t next = 0;
  while (!stop_) {
    if (fronts_.empty()) {
      SleepInterruptible(1000);
      continue;
    }
    const Front front = fronts_[next++ % fronts_.size()];
    int fd = Connect(front);
    if (fd < 0) {
      SleepInterruptible(kReconnectMs);
      continue;
    }
    bool wasConnected = false;
    int reason = Serve(fd);
    {
      std::lock_guard<std::mutex> guard(sendLock_);
      wasConnected = connected_.exchange(false);
      fd_ = -1;
    }
    ::close(fd);
    if (wasConnected && !stop_) owner_->OnChannelDisconnected(reason);
    if (!stop_) SleepInterruptible(kReconnectMs);
  }
  if (selfStop_) {
    // Released from one of its own callbacks: the owner is deleted here, as the thread's
    // last act.
    std::shared_ptr<EndState> end = end_;
    std::function<void()> exit = std::move(onExit_);
    {
      std::lock_guard<std::mutex> guard(end->lock);
      end->ended = true;
      end->cv.notify_all();
    }
    if (exit) exit();
  }
}

int Channel::Serve(int fd) {
  writeFailed_ = false;
  {
    std::lock_guard<std::mutex> guard(sendLock_);
    fd_ = fd;
    ctpwire::HelloBody hello;
    hello.side = side_;
    std::string frame = ctpwire::EncodeFrame(ctpwire::kHello, 0, 0, ctpwire::EncodeHello(hello));
    if (!WriteAll(fd, frame.data(), frame.size())) return THOST_FTDC_DR_WriteFailed;
    lastSendMs_ = SteadyMs();
  }
  ctpwire::FrameReader reader(false);
  ctpwire::WelcomeBody welcome;
  bool welcomed = false;
  bool warned = false;
  long long lastRecv = SteadyMs();
  const long long started = lastRecv;
  char buf[65536];
  for (;;) {
    if (stop_) return 0;
    if (writeFailed_) return THOST_FTDC_DR_WriteFailed;
    long long now = SteadyMs();
    int wait = 200;
    if (!welcomed) {
      if (now - started >= kHandshakeMs) return THOST_FTDC_DR_ReadFailed;
    } else {
      long long hb = welcome.heartbeatMs ? welcome.heartbeatMs : 1000;
      if (now - lastSendMs_ >= hb && !Send(ctpwire::EncodeFrame(ctpwire::kHeartbeat, 0, 0, {})))
        return THOST_FTDC_DR_HeartbeatSendFailed;
      long long timeout = welcome.timeoutMs ? welcome.timeoutMs : 10000;
      long long silence = now - lastRecv;
      if (silence >= timeout) return THOST_FTDC_DR_HeartbeatTimeout;
      if (!warned && silence * 2 >= timeout) {
        warned = true;
        owner_->OnChannelHeartbeatWarning(int(silence / 1000));
        if (stop_) return 0;
      }
      wait = int(std::min<long long>({hb / 2 + 1, timeout - silence, 200}));
      if (wait < 1) wait = 1;
    }
    pollfd p[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    int n = poll(p, 2, wait);
    if (n < 0) {
      if (errno == EINTR) continue;
      return THOST_FTDC_DR_ReadFailed;
    }
    if (p[1].revents & POLLIN) {
      char drain[64];
      while (::read(wake_[0], drain, sizeof drain) > 0) {
      }
    }
    if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    ssize_t got = ::recv(fd, buf, sizeof buf, 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (got <= 0) return writeFailed_ ? THOST_FTDC_DR_WriteFailed : THOST_FTDC_DR_ReadFailed;
    lastRecv = SteadyMs();
    warned = false;
    reader.Append(buf, size_t(got));
    ctpwire::Frame frame;
    for (;;) {
      ctpwire::FrameReader::Result r = reader.Next(&frame);
      if (r == ctpwire::FrameReader::kNeedMore) break;
      if (r == ctpwire::FrameReader::kError) return THOST_FTDC_DR_BadPacket;
      if (!welcomed) {
        if (frame.header.kind != ctpwire::kWelcome || !ctpwire::DecodeWelcome(frame.body, &welcome) ||
            welcome.side != side_)
          return THOST_FTDC_DR_BadPacket;
        welcomed = true;
        connected_ = true;
        owner_->OnChannelConnected(welcome);
      } else if (frame.header.kind == ctpwire::kWelcome || frame.header.kind == ctpwire::kHello) {
        return THOST_FTDC_DR_BadPacket;
      } else if (frame.header.kind != ctpwire::kHeartbeat) {
        owner_->OnChannelFrame(frame);
      }
      if (stop_) return 0;
    }
  }
}

}  // namespace ctpapi
