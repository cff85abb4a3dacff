// The plain round trips of round_trip_references.h.
#include "round_trip_references.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace benchref {

namespace {

// A stream socket may hand over a frame in pieces, so this loops until n bytes are in. A closed
// peer (0) and an error (negative) both give false, with the buffer possibly part filled.
bool ReadAll(int fd, char* p, size_t n) {
  while (n > 0) {
    const ssize_t got = ::recv(fd, p, n, 0);
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising SIGPIPE,
    // which would end the process.
    const ssize_t put = ::send(fd, p, n, MSG_NOSIGNAL);
    if (put <= 0) return false;
    p += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

Spread SpreadOf(std::vector<double>& v) {
  Spread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  // With an even count this is the upper of the two middle values: index 2 of 4.
  s.median = v[v.size() / 2];
  // 200 values give index 198, the second largest.
  s.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
  return s;
}

struct LoopbackEcho::Ends {
  std::string frame;
  std::string back;
  int client = -1;
  int server = -1;
  std::thread echo;
};

// On any failure the constructor returns without starting the echo thread, which is what ok()
// tests; descriptors already stored in Ends are left to the destructor.
LoopbackEcho::LoopbackEcho(size_t frameBytes) : ends_(new Ends) {
  Ends& e = *ends_;
  e.frame.assign(frameBytes, 'x');
  e.back.assign(frameBytes, '\0');
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port in addr is 0, so bind picks a free one and getsockname writes it back into addr for
  // the connect below.
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    if (listener >= 0) ::close(listener);
    return;
  }
  e.client = ::socket(AF_INET, SOCK_STREAM, 0);
  // One thread can do both ends: the kernel completes the connect through the listen backlog
  // before accept is called.
  if (e.client >= 0 && ::connect(e.client, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
    e.server = ::accept(listener, nullptr, nullptr);
  ::close(listener);
  if (e.server < 0) return;
  // Without TCP_NODELAY, small writes could be held back to be merged, and the delay would be
  // timed.
  const int one = 1;
  ::setsockopt(e.client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  ::setsockopt(e.server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // The thread keeps a reference to Ends, which stays at its heap address until the destructor has
  // joined the thread.
  e.echo = std::thread([&e] {
    std::string buffer(e.frame.size(), '\0');
    while (ReadAll(e.server, buffer.data(), buffer.size()) && WriteAll(e.server, buffer.data(), buffer.size())) {
    }
  });
}

LoopbackEcho::~LoopbackEcho() {
  Ends& e = *ends_;
  // The shutdown makes the echo thread's recv return 0 and so ends its loop. Closing waits for the
  // join, so the thread never uses a closed descriptor.
  if (e.client >= 0) ::shutdown(e.client, SHUT_RDWR);
  if (e.echo.joinable()) e.echo.join();
  if (e.client >= 0) ::close(e.client);
  if (e.server >= 0) ::close(e.server);
}

bool LoopbackEcho::ok() const { return ends_->echo.joinable(); }

double LoopbackEcho::RoundTripMicros() {
  Ends& e = *ends_;
  if (!ok()) return -1;
  const auto start = std::chrono::steady_clock::now();
  if (!WriteAll(e.client, e.frame.data(), e.frame.size()) || !ReadAll(e.client, e.back.data(), e.back.size()))
    return -1;
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// The lock guards the values and flags. One condition variable serves both directions, so each
// side waits with its own predicate.
struct ConditionPingPong::Shared {
  std::mutex lock;
  std::condition_variable cv;
  long value = 0;
  long answer = 0;
  bool asked = false;
  bool answered = false;
  bool stop = false;
  std::thread thread;
};

ConditionPingPong::ConditionPingPong() : shared_(new Shared) {
  Shared& s = *shared_;
  s.thread = std::thread([&s] {
    std::unique_lock<std::mutex> guard(s.lock);
    for (;;) {
      // The predicate is checked before sleeping, so a request made before this thread first waits
      // is not lost.
      s.cv.wait(guard, [&] { return s.asked || s.stop; });
      if (s.stop) return;
      s.answer = s.value + 1;
      s.asked = false;
      s.answered = true;
      s.cv.notify_all();
    }
  });
}

ConditionPingPong::~ConditionPingPong() {
  Shared& s = *shared_;
  {
    // Set under the lock, so it cannot fall between the thread's check of stop and its sleep,
    // where the notify would be missed.
    std::lock_guard<std::mutex> guard(s.lock);
    s.stop = true;
  }
  s.cv.notify_all();
  s.thread.join();
}

// For one caller at a time, as there is a single slot for value and answer. Call(41) returns 42.
long ConditionPingPong::Call(long value) {
  Shared& s = *shared_;
  std::unique_lock<std::mutex> guard(s.lock);
  s.value = value;
  // Cleared before asking, or the previous call's flag would end the wait at once with the old
  // answer.
  s.answered = false;
  s.asked = true;
  s.cv.notify_all();
  s.cv.wait(guard, [&] { return s.answered; });
  return s.answer;
}

}  // namespace benchref
