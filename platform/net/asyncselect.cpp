// WSAAsyncSelect: one poller thread watches every socket with selected events and posts
// the events to the owner windows, with Windows' re-enabling rules.
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <vector>

#define PLATFORM_WINSOCK_IMPL 1
#include "platform/winkernel.h"
#include "platform/winsock.h"
#include "sockets.h"

namespace platform::net {

namespace {

struct Poller {
  int epfd = -1;
  int wake = -1;
};

// Started on first use; lives as long as the process.
Poller& ThePoller();

struct Post {
  HWND hwnd;
  UINT msg;
  int fd;
  WORD event;
  WORD error;
};

uint32_t Interest(const SocketState& s) {
  if (!s.hwnd || !s.events || s.quiet) return 0;
  if (s.tlsHandshaking) return s.tlsWant;
  if (s.connecting) return (s.events & (FD_CONNECT | FD_WRITE)) ? uint32_t(EPOLLOUT) : 0u;
  if (s.listening) return (s.armed & FD_ACCEPT) ? uint32_t(EPOLLIN) : 0u;
  if (!s.connected || s.closePosted) return 0;
  uint32_t e = 0;
  if (s.armed & FD_READ) e |= EPOLLIN;
  if (s.armed & FD_OOB) e |= EPOLLPRI;
  if (s.armed & FD_WRITE) e |= EPOLLOUT;
  // With FD_READ selected, a close is seen once the data before it has been read.
  if ((s.armed & FD_CLOSE) && (!(s.events & FD_READ) || (s.armed & FD_READ))) e |= EPOLLIN | EPOLLRDHUP;
  return e;
}

// Runs the TLS handshake as far as the socket allows; FD_CONNECT reports its end.
template <class PostFn>
void StepHandshake(SocketState& s, PostFn&& post) {
  switch (TlsHandshake(*s.tls, s.fd)) {
    case TlsStep::WantRead:
      s.tlsWant = EPOLLIN;
      return;
    case TlsStep::WantWrite:
      s.tlsWant = EPOLLOUT;
      return;
    case TlsStep::Done:
      s.tlsHandshaking = false;
      s.connected = true;
      if (s.events & FD_CONNECT) post(FD_CONNECT, 0);
      return;
    case TlsStep::Failed:
      s.tlsHandshaking = false;
      s.connected = false;
      if (s.events & FD_CONNECT) post(FD_CONNECT, TlsFailureCode(*s.tls));
      s.armed = 0;
      s.pendingError = ECONNABORTED;
      return;
  }
}

// Decides what the event means for the socket; called with the table lock held.
void Handle(SocketState& s, uint32_t ev, std::vector<Post>& posts) {
  auto post = [&](LONG event, int error) {
    posts.push_back(Post{s.hwnd, s.msg, s.fd, static_cast<WORD>(event), static_cast<WORD>(error)});
  };
  size_t before = posts.size();
  if (s.connecting) {
    int soerr = 0;
    socklen_t len = sizeof(soerr);
    ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &soerr, &len);
    s.connecting = false;
    if (soerr == 0 && s.tls) {
      s.tlsHandshaking = true;
      s.tlsDeadline = SteadyMs() + TlsTimeoutMs(*s.tls);
      StepHandshake(s, post);
      return;
    }
    s.connected = soerr == 0;
    if (s.events & FD_CONNECT) post(FD_CONNECT, soerr ? WsaErrorFromErrno(soerr) : 0);
    if (soerr) {
      s.armed = 0;
      s.pendingError = soerr;
    }
    return;
  }
  if (s.tlsHandshaking) {
    StepHandshake(s, post);
    return;
  }
  if (s.listening) {
    if ((ev & EPOLLIN) && (s.armed & FD_ACCEPT)) {
      post(FD_ACCEPT, 0);
      s.armed &= ~FD_ACCEPT;
    }
    return;
  }
  if ((ev & EPOLLPRI) && (s.armed & FD_OOB)) {
    post(FD_OOB, 0);
    s.armed &= ~FD_OOB;
  }
  if (ev & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) {
    char c;
    ssize_t n = ::recv(s.fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    int err = errno;
    if (n > 0) {
      if (s.armed & FD_READ) {
        post(FD_READ, 0);
        s.armed &= ~FD_READ;
      }
    } else if (n == 0 || (err != EAGAIN && err != EWOULDBLOCK && err != EINTR)) {
      if (s.armed & FD_CLOSE) {
        int code = n == 0 ? 0 : WsaErrorFromErrno(err);
        if (err == EPIPE) code = WSAECONNRESET;
        post(FD_CLOSE, code);
        s.closePosted = true;
        s.armed &= ~(FD_CLOSE | FD_READ | FD_OOB);
      }
    }
  }
  if ((ev & EPOLLOUT) && (s.armed & FD_WRITE) && !(ev & EPOLLERR)) {
    post(FD_WRITE, 0);
    s.armed &= ~FD_WRITE;
  }
  // Hung up with nothing to say: stop watching until a call re-arms the socket, or the
  // level-triggered hang-up would spin.
  if ((ev & (EPOLLHUP | EPOLLERR)) && posts.size() == before) s.quiet = true;
}

// Fails the handshakes past their deadline; answers the wait until the next one (-1 none).
// Table lock held.
int ExpireHandshakes(SocketTable& t, std::vector<Post>& posts) {
  long long now = SteadyMs(), next = -1;
  for (auto& [fd, s] : t.sockets) {
    if (!s.tlsHandshaking) continue;
    if (s.tlsDeadline > now) {
      if (next < 0 || s.tlsDeadline < next) next = s.tlsDeadline;
      continue;
    }
    TlsTimedOut(*s.tls);
    s.tlsHandshaking = false;
    s.connected = false;
    if (s.events & FD_CONNECT)
      posts.push_back(Post{s.hwnd, s.msg, s.fd, static_cast<WORD>(FD_CONNECT), static_cast<WORD>(TlsFailureCode(*s.tls))});
    s.armed = 0;
    s.pendingError = ETIMEDOUT;
    PollerUpdate(s);
  }
  return next < 0 ? -1 : static_cast<int>(next - now);
}

void Run(Poller* p) {
  epoll_event events[64];
  std::vector<Post> posts;
  int wait = -1;
  for (;;) {
    int n = ::epoll_wait(p->epfd, events, 64, wait);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    posts.clear();
    {
      auto& t = Sockets();
      std::lock_guard<std::mutex> g(t.lock);
      for (int i = 0; i < n; ++i) {
        int fd = events[i].data.fd;
        if (fd == p->wake) {
          uint64_t v;
          while (::read(p->wake, &v, sizeof(v)) > 0) {
          }
          continue;
        }
        // Closed since the wait: its registration went with it, and the number may
        // already be another descriptor's.
        auto it = t.sockets.find(fd);
        if (it == t.sockets.end()) continue;
        Handle(it->second, events[i].events, posts);
        PollerUpdate(it->second);
      }
      wait = ExpireHandshakes(t, posts);
      // Posted under the table lock: a close waits for them, so they are queued before the
      // close's marker and never reach the next socket given the same number.
      for (const Post& m : posts)
        PostMessage(m.hwnd, m.msg, static_cast<WPARAM>(m.fd), WSAMAKESELECTREPLY(m.event, m.error));
    }
  }
}

Poller& ThePoller() {
  static Poller* p = [] {
    auto* q = new Poller;
    q->epfd = ::epoll_create1(EPOLL_CLOEXEC);
    q->wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = q->wake;
    ::epoll_ctl(q->epfd, EPOLL_CTL_ADD, q->wake, &e);
    std::thread(Run, q).detach();
    return q;
  }();
  return *p;
}

}  // namespace

void PollerUpdate(SocketState& s) {
  uint32_t want = Interest(s);
  if (want == s.interest) return;
  Poller& p = ThePoller();
  epoll_event e{};
  e.events = want;
  e.data.fd = s.fd;
  if (want == 0) {
    ::epoll_ctl(p.epfd, EPOLL_CTL_DEL, s.fd, nullptr);
  } else if (s.interest == 0) {
    if (::epoll_ctl(p.epfd, EPOLL_CTL_ADD, s.fd, &e) != 0 && errno == EEXIST)
      ::epoll_ctl(p.epfd, EPOLL_CTL_MOD, s.fd, &e);
  } else {
    ::epoll_ctl(p.epfd, EPOLL_CTL_MOD, s.fd, &e);
  }
  s.interest = want;
}

void PollerRemove(int fd) {
  Poller& p = ThePoller();
  ::epoll_ctl(p.epfd, EPOLL_CTL_DEL, fd, nullptr);
}

void Rearm(int fd, LONG events) {
  auto& t = Sockets();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.sockets.find(fd);
  if (it == t.sockets.end() || !it->second.hwnd) return;
  SocketState& s = it->second;
  s.armed |= events & s.events;
  s.quiet = false;
  PollerUpdate(s);
}

void PostArmed(int fd, LONG event) {
  auto& t = Sockets();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.sockets.find(fd);
  if (it == t.sockets.end() || !it->second.hwnd || !(it->second.armed & event)) return;
  it->second.armed &= ~event;
  PollerUpdate(it->second);
  PostMessage(it->second.hwnd, it->second.msg, static_cast<WPARAM>(fd), WSAMAKESELECTREPLY(event, 0));
}

}  // namespace platform::net

namespace platform::ws {

int WSAAsyncSelect(SOCKET s, HWND hwnd, UINT wMsg, LONG events) {
  using namespace platform::net;
  if (s > 0x7fffffff) {
    SetLastError(WSAENOTSOCK);
    return -1;
  }
  if ((events || wMsg) && !IsWindow(hwnd)) {
    SetLastError(WSAEINVAL);
    return -1;
  }
  auto& t = Sockets();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.sockets.find(static_cast<int>(s));
  if (it == t.sockets.end()) {
    SetLastError(WSAENOTSOCK);
    return -1;
  }
  SocketState& st = it->second;
  int flags = ::fcntl(st.fd, F_GETFL);
  if (flags >= 0) ::fcntl(st.fd, F_SETFL, flags | O_NONBLOCK);
  st.nonBlocking = true;
  if (!events || !wMsg) {
    st.hwnd = nullptr;
    st.msg = 0;
    st.events = 0;
    st.armed = 0;
  } else {
    st.hwnd = hwnd;
    st.msg = wMsg;
    st.events = events;
    st.armed = events;  // what is already true is reported at once
    st.quiet = false;
  }
  PollerUpdate(st);
  SetLastError(0);
  return 0;
}

}  // namespace platform::ws
