/*
 * Drives WSAAsyncSelect end to end over loopback sockets and checks which window messages arrive,
 * how often, with what error and on which thread. SockProc unpacks a socket message into an Event,
 * appends it to the running test's list and then calls the test's optional callback, which may
 * itself accept, send or receive. Messages are handled while a test pumps, so expectations about
 * events come after PumpUntil or PumpAWhile. Two global pointers tie the window procedure to the
 * fixture between SetUp and TearDown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/winkernel.h"
#include "platform/winsock.h"
#include "platform/wintime.h"
#include "platform/winuser.h"

namespace {

constexpr UINT kSockMsg = WM_USER + 77;

// One socket message, decoded. The thread is the one that ran the window procedure, which lets
// tests check that delivery happens on the window's owner and not on the poller's thread.
struct Event {
  SOCKET s;
  WORD event;
  WORD error;
  DWORD thread;
};

// SockProc is a plain function without a fixture pointer, so it reaches the running test through
// these. Both are null outside SetUp and TearDown.
std::vector<Event>* g_events = nullptr;
std::function<void(const Event&)>* g_onEvent = nullptr;

LRESULT CALLBACK SockProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kSockMsg) {
    // lParam holds the event in its low word and the error in its high word: 0x274D0010 gives
    // FD_CONNECT (0x10) with WSAECONNREFUSED (10061).
    Event e{SOCKET(wParam), WORD(WSAGETSELECTEVENT(lParam)), WORD(WSAGETSELECTERROR(lParam)), GetCurrentThreadId()};
    if (g_events) g_events->push_back(e);
    // The event is recorded first, so the callback already finds it in events_. Most tests leave
    // the function empty, hence the second check.
    if (g_onEvent && *g_onEvent) (*g_onEvent)(e);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class AsyncSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA d;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &d));
    // A window class name can be registered only once per process, so the static does it for the
    // first test and keeps the result for the later ones.
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = SockProc;
      wc.lpszClassName = "AsyncSelectTestWnd";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    hwnd_ = CreateWindowEx(0, "AsyncSelectTestWnd", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hwnd_);
    g_events = &events_;
    g_onEvent = &onEvent_;
  }
  void TearDown() override {
    // Sockets go before the window they post to. The globals are cleared last because
    // DestroyWindow still calls SockProc.
    for (SOCKET s : open_)
      if (s != INVALID_SOCKET) closesocket(s);
    DestroyWindow(hwnd_);
    g_events = nullptr;
    g_onEvent = nullptr;
    WSACleanup();
  }
  SOCKET Track(SOCKET s) {
    open_.push_back(s);
    return s;
  }
  void Close(SOCKET s) {
    closesocket(s);
    // Blanking the entry keeps TearDown from closing the number a second time, when it may already
    // belong to a newer socket.
    for (auto& x : open_)
      if (x == s) x = INVALID_SOCKET;
  }
  // Pumps messages until pred holds or about 5 s (real time) pass.
  bool PumpUntil(const std::function<bool()>& pred, DWORD limitMs = 5000) {
    // Each round empties the queue, tests pred, then waits at most 20 ms, or less near the end:
    // with 12 ms left it waits 12. The short wait matters for predicates that do work themselves
    // and may become true without a message. The subtraction cannot wrap, since now >= end has
    // returned already.
    ULONGLONG end = GetTickCount64() + limitMs;
    for (;;) {
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
      if (pred()) return true;
      ULONGLONG now = GetTickCount64();
      if (now >= end) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now < 20 ? end - now : 20), QS_ALLINPUT);
    }
  }
  // Pumps for a short while, for checking that nothing more arrives.
  void PumpAWhile() { PumpUntil([] { return false; }, 150); }
  int Count(SOCKET s, WORD event) {
    int n = 0;
    for (const Event& e : events_) n += e.s == s && e.event == event;
    return n;
  }
  // The pointer goes into events_, so it holds only until the next event is appended; use it
  // before pumping again.
  const Event* Find(SOCKET s, WORD event) {
    for (const Event& e : events_)
      if (e.s == s && e.event == event) return &e;
    return nullptr;
  }
  // Binding to port 0 lets the system pick a free port, which getsockname reads back. The socket
  // listens before the port is returned, so a client can connect before accept is called.
  SOCKET Listener(u_short* port) {
    SOCKET l = Track(socket(AF_INET, SOCK_STREAM, 0));
    SOCKADDR_IN a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(0, bind(l, (SOCKADDR*)&a, sizeof(a)));
    EXPECT_EQ(0, listen(l, 5));
    int len = sizeof(a);
    getsockname(l, (SOCKADDR*)&a, &len);
    *port = ntohs(a.sin_port);
    return l;
  }
  SOCKADDR_IN Loopback(u_short port) {
    SOCKADDR_IN a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
  }
  // A connected pair: client is asynchronous (all events), server side blocking.
  void AsyncPair(SOCKET* client, SOCKET* server) {
    u_short port;
    SOCKET l = Listener(&port);
    *client = Track(socket(AF_INET, SOCK_STREAM, 0));
    ASSERT_EQ(0, WSAAsyncSelect(*client, hwnd_, kSockMsg, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE));
    SOCKADDR_IN a = Loopback(port);
    int rc = connect(*client, (SOCKADDR*)&a, sizeof(a));
    // WSAAsyncSelect has made the client non-blocking, so connect may finish at once or report
    // WSAEWOULDBLOCK; both are fine here.
    if (rc != 0) {
      ASSERT_EQ(WSAEWOULDBLOCK, WSAGetLastError());
    }
    *server = Track(accept(l, nullptr, nullptr));
    ASSERT_NE(INVALID_SOCKET, *server);
    SOCKET c = *client;
    // Callers therefore start with the client's first FD_WRITE already recorded.
    ASSERT_TRUE(PumpUntil([&] { return Find(c, FD_WRITE) != nullptr; }));
  }

  HWND hwnd_ = nullptr;
  std::vector<Event> events_;
  std::function<void(const Event&)> onEvent_;
  std::vector<SOCKET> open_;
};

TEST_F(AsyncSelectTest, LoopbackEchoOnTheOwnerThread) {
  u_short port;
  SOCKET l = Listener(&port);
  ASSERT_EQ(0, WSAAsyncSelect(l, hwnd_, kSockMsg, FD_ACCEPT));
  SOCKET c = Track(socket(AF_INET, SOCK_STREAM, 0));
  ASSERT_EQ(0, WSAAsyncSelect(c, hwnd_, kSockMsg, FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE));
  SOCKADDR_IN a = Loopback(port);
  connect(c, (SOCKADDR*)&a, sizeof(a));

  SOCKET server = INVALID_SOCKET;
  std::string echoed;
  // 20000 bytes through 4096-byte buffers take at least five recv calls on each side, so the echo
  // completes only if recv re-arms FD_READ.
  const std::string payload(20000, 'q');
  // Setting the callback after connect loses nothing, because messages wait in the queue until
  // PumpUntil dispatches them.
  onEvent_ = [&](const Event& e) {
    if (e.s == l && e.event == FD_ACCEPT) {
      server = Track(accept(l, nullptr, nullptr));
      // Without this call the accepted socket would have only the listener's selection, FD_ACCEPT,
      // and would never report data.
      WSAAsyncSelect(server, hwnd_, kSockMsg, FD_READ | FD_CLOSE);
    } else if (e.s == c && e.event == FD_CONNECT && e.error == 0) {
      send(c, payload.data(), int(payload.size()), 0);
    } else if (e.s == server && e.event == FD_READ) {
      char buf[4096];
      int n = recv(server, buf, sizeof(buf), 0);
      if (n > 0) send(server, buf, n, 0);
    } else if (e.s == c && e.event == FD_READ) {
      char buf[4096];
      int n = recv(c, buf, sizeof(buf), 0);
      if (n > 0) echoed.append(buf, size_t(n));
    }
  };
  ASSERT_TRUE(PumpUntil([&] { return echoed.size() == payload.size(); }));
  EXPECT_EQ(payload, echoed);
  ASSERT_NE(nullptr, Find(c, FD_CONNECT));
  EXPECT_EQ(0, Find(c, FD_CONNECT)->error);
  EXPECT_EQ(1, Count(c, FD_CONNECT));
  for (const Event& e : events_) EXPECT_EQ(GetCurrentThreadId(), e.thread);
}

TEST_F(AsyncSelectTest, ReadIsReArmedByRecv) {
  SOCKET c, s;
  AsyncPair(&c, &s);
  ASSERT_EQ(3, send(s, "abc", 3, 0));
  ASSERT_TRUE(PumpUntil([&] { return Count(c, FD_READ) == 1; }));
  ASSERT_EQ(3, send(s, "def", 3, 0));
  PumpAWhile();
  EXPECT_EQ(1, Count(c, FD_READ)) << "no second FD_READ before recv";
  char b[2];
  ASSERT_EQ(2, recv(c, b, 2, 0));  // data remains: another FD_READ
  ASSERT_TRUE(PumpUntil([&] { return Count(c, FD_READ) == 2; }));
  char rest[16];
  // Six bytes were sent and two read, so this takes the remaining four and leaves the socket
  // empty.
  ASSERT_EQ(4, recv(c, rest, sizeof(rest), 0));
  PumpAWhile();
  EXPECT_EQ(2, Count(c, FD_READ)) << "nothing left, no more FD_READ";
}

TEST_F(AsyncSelectTest, CloseComesOnceWithItsError) {
  struct Case {
    const char* name;
    bool reset;
    WORD error;
  } cases[] = {{"graceful", false, 0}, {"reset", true, WORD(WSAECONNRESET)}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Socket numbers are reused, so events of the previous case could otherwise be counted for
    // this one.
    events_.clear();
    SOCKET c, s;
    AsyncPair(&c, &s);
    ASSERT_EQ(5, send(s, "12345", 5, 0));  // part of a frame, then the peer goes
    ASSERT_TRUE(PumpUntil([&] { return Count(c, FD_READ) == 1; }));
    if (k.reset) {
      // Reset only after the client has read, so its data is not discarded first.
      char b[5];
      ASSERT_EQ(5, recv(c, b, 5, 0));
      // Linger on with zero seconds makes closesocket reset the connection instead of ending it in
      // order.
      LINGER lg{1, 0};
      setsockopt(s, SOL_SOCKET, SO_LINGER, (const char*)&lg, sizeof(lg));
    }
    Close(s);
    if (!k.reset) {
      ASSERT_TRUE(PumpUntil([&] { return Count(c, FD_READ) == 1; }));
      char b[5];
      // The five bytes were announced before the peer closed and must still be readable whole
      // afterwards.
      ASSERT_EQ(5, recv(c, b, 5, 0));
    }
    ASSERT_TRUE(PumpUntil([&] { return Find(c, FD_CLOSE) != nullptr; }));
    EXPECT_EQ(k.error, Find(c, FD_CLOSE)->error);
    // A repeated FD_CLOSE would arrive in this time.
    PumpAWhile();
    EXPECT_EQ(1, Count(c, FD_CLOSE));
    Close(c);
  }
}

TEST_F(AsyncSelectTest, WriteComesBackAfterWouldBlock) {
  SOCKET c, s;
  AsyncPair(&c, &s);
  EXPECT_EQ(1, Count(c, FD_WRITE));
  // Small buffers make the connection fill up quickly. The loop below is bounded at 10000 x 8192
  // bytes, about 82 MB, so it ends even if send never blocks.
  int small = 4096;
  setsockopt(c, SOL_SOCKET, SO_SNDBUF, (const char*)&small, sizeof(small));
  setsockopt(s, SOL_SOCKET, SO_RCVBUF, (const char*)&small, sizeof(small));
  std::string chunk(8192, 'x');
  size_t sent = 0;
  for (int i = 0; i < 10000; ++i) {
    int n = send(c, chunk.data(), int(chunk.size()), 0);
    if (n == SOCKET_ERROR) {
      ASSERT_EQ(WSAEWOULDBLOCK, WSAGetLastError());
      break;
    }
    sent += size_t(n);
  }
  PumpAWhile();
  EXPECT_EQ(1, Count(c, FD_WRITE)) << "still full: no FD_WRITE yet";
  // Drain the peer; space comes back and FD_WRITE with it.
  u_long on = 1;
  // The peer must not block: the drain loop runs on the pumping thread and ends when recv finds
  // nothing.
  ioctlsocket(s, FIONBIO, &on);
  size_t got = 0;
  // The predicate does the draining, so each round makes room for bytes still queued on the
  // client's side.
  ASSERT_TRUE(PumpUntil([&] {
    char buf[65536];
    int n;
    while ((n = recv(s, buf, sizeof(buf), 0)) > 0) got += size_t(n);
    return Count(c, FD_WRITE) == 2;
  }));
  EXPECT_GT(got, 0u);
}

TEST_F(AsyncSelectTest, RefusedConnectIsReported) {
  u_short port;
  SOCKET l = Listener(&port);
  // The port was just in use and now has no listener, so connecting to it is refused.
  Close(l);
  SOCKET c = Track(socket(AF_INET, SOCK_STREAM, 0));
  ASSERT_EQ(0, WSAAsyncSelect(c, hwnd_, kSockMsg, FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE));
  SOCKADDR_IN a = Loopback(port);
  connect(c, (SOCKADDR*)&a, sizeof(a));
  ASSERT_TRUE(PumpUntil([&] { return Find(c, FD_CONNECT) != nullptr; }));
  EXPECT_EQ(WSAECONNREFUSED, Find(c, FD_CONNECT)->error);
  PumpAWhile();
  // A failed connect must not also show up as readable, writable or closed, though all of these
  // were selected.
  EXPECT_EQ(1u, events_.size()) << "nothing but FD_CONNECT";
  // An asynchronous socket cannot be made blocking.
  u_long off = 0;
  EXPECT_EQ(SOCKET_ERROR, ioctlsocket(c, FIONBIO, &off));
  EXPECT_EQ(WSAEINVAL, WSAGetLastError());
}

TEST_F(AsyncSelectTest, AcceptedSocketTakesTheListenersEvents) {
  u_short port;
  SOCKET l = Listener(&port);
  ASSERT_EQ(0, WSAAsyncSelect(l, hwnd_, kSockMsg, FD_ACCEPT | FD_READ | FD_CLOSE));
  SOCKET c = Track(socket(AF_INET, SOCK_STREAM, 0));
  SOCKADDR_IN a = Loopback(port);
  // This client is blocking; connect completes from the listen queue, before accept is called.
  ASSERT_EQ(0, connect(c, (SOCKADDR*)&a, sizeof(a)));
  ASSERT_TRUE(PumpUntil([&] { return Find(l, FD_ACCEPT) != nullptr; }));
  SOCKET s = Track(accept(l, nullptr, nullptr));
  ASSERT_NE(INVALID_SOCKET, s);
  ASSERT_EQ(2, send(c, "hi", 2, 0));
  // The accepted socket was never passed to WSAAsyncSelect, so this FD_READ can come only from the
  // selection taken over from the listener.
  ASSERT_TRUE(PumpUntil([&] { return Find(s, FD_READ) != nullptr; }));
  // No connection waiting: accept would block.
  EXPECT_EQ(INVALID_SOCKET, accept(l, nullptr, nullptr));
  EXPECT_EQ(WSAEWOULDBLOCK, WSAGetLastError());
}

// The poller's thread against the owner's: sockets closed while the poller is woken for them.
class AsyncSelectThreadTest : public AsyncSelectTest {};

TEST_F(AsyncSelectThreadTest, ASocketClosedAsItsEventComesLeavesItsNumberToTheNext) {
  // A datagram socket is writable at once, so each one wakes the poller as it is closed,
  // and the next one takes its number.
  SOCKET closed = INVALID_SOCKET;
  // Many rounds give the poller's wake-up and the owner's close many chances to overlap.
  for (int i = 0; i < 300; ++i) {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(INVALID_SOCKET, s);
    ASSERT_EQ(0, WSAAsyncSelect(s, hwnd_, kSockMsg, FD_WRITE));
    ASSERT_EQ(0, closesocket(s));
    closed = s;
  }
  // The number, taken by a socket that stays, is watched for it alone.
  SOCKET last = Track(socket(AF_INET, SOCK_DGRAM, 0));
  // Linux hands out the lowest free descriptor, so the new socket gets the number just closed. The
  // rest of the test depends on it.
  EXPECT_EQ(closed, last) << "the closed number is given again";
  SOCKADDR_IN a = Loopback(0);
  ASSERT_EQ(0, bind(last, (SOCKADDR*)&a, sizeof(a)));
  int len = sizeof(a);
  ASSERT_EQ(0, getsockname(last, (SOCKADDR*)&a, &len));
  // Messages already queued for the closed sockets carry the same number as this one; they are
  // pumped out and dropped before counting starts.
  PumpAWhile();
  events_.clear();
  ASSERT_EQ(0, WSAAsyncSelect(last, hwnd_, kSockMsg, FD_READ | FD_WRITE));
  ASSERT_TRUE(PumpUntil([&] { return Find(last, FD_WRITE) != nullptr; }));
  SOCKET from = Track(socket(AF_INET, SOCK_DGRAM, 0));
  ASSERT_EQ(4, sendto(from, "ping", 4, 0, (SOCKADDR*)&a, sizeof(a)));
  ASSERT_TRUE(PumpUntil([&] { return Find(last, FD_READ) != nullptr; }));
  PumpAWhile();
  EXPECT_EQ(1, Count(last, FD_WRITE));
  // The datagram is never received, so nothing re-arms FD_READ and one is all that may come.
  EXPECT_EQ(1, Count(last, FD_READ));
  for (const Event& e : events_) EXPECT_EQ(GetCurrentThreadId(), e.thread);
}

}  // namespace
