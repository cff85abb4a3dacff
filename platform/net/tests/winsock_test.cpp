/*
 * Exercises the Winsock calls on loopback sockets and checks that results, buffer lengths and
 * error codes follow Windows conventions. The fixture starts Winsock before a test and,
 * afterwards, closes the handles the test recorded before it cleans up. Connected tests get their
 * two ends from one helper that listens, connects and accepts on a single thread. A test that
 * closes a recorded handle itself must take it off the record, or teardown closes that number
 * again. The startup test stands outside the fixture because it needs Winsock not yet started.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/winkernel.h"
#include "platform/winsock.h"
#include "platform/wintime.h"

namespace {

class WinsockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    EXPECT_EQ(MAKEWORD(2, 2), data.wVersion);
  }
  void TearDown() override {
    // Closing comes before WSACleanup because socket calls fail once Winsock is no longer started.
    // Forgotten entries hold INVALID_SOCKET, and the result of closing those is ignored.
    for (SOCKET s : open_) closesocket(s);
    WSACleanup();
  }
  // Returns its argument unchanged so that it can wrap the creating call; a failed creation passes
  // through without being recorded.
  SOCKET Track(SOCKET s) {
    if (s != INVALID_SOCKET) open_.push_back(s);
    return s;
  }
  // Call this after closing a tracked socket by hand: the system may give the same number to a
  // later socket, which teardown would then close twice. The slot is blanked, not erased, so the
  // loop's iterators stay valid.
  void Forget(SOCKET s) {
    for (auto& x : open_)
      if (x == s) x = INVALID_SOCKET;
  }
  // A listening socket on a free loopback port.
  SOCKET Listener(u_short* port) {
    SOCKET l = Track(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    EXPECT_NE(INVALID_SOCKET, l);
    SOCKADDR_IN a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so parallel runs do not collide; getsockname below
    // then tells which one it picked.
    a.sin_port = 0;
    EXPECT_EQ(0, bind(l, (SOCKADDR*)&a, sizeof(a)));
    EXPECT_EQ(0, listen(l, SOMAXCONN));
    int len = sizeof(a);
    EXPECT_EQ(0, getsockname(l, (SOCKADDR*)&a, &len));
    EXPECT_EQ(AF_INET, a.sin_family);
    *port = ntohs(a.sin_port);
    return l;
  }
  // The port is given in host order and stored in network order.
  SOCKADDR_IN Loopback(u_short port) {
    SOCKADDR_IN a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    a.sin_port = htons(port);
    return a;
  }
  // A connected pair (client, server side), both blocking.
  void Pair(SOCKET* client, SOCKET* server) {
    u_short port;
    SOCKET l = Listener(&port);
    *client = Track(socket(AF_INET, SOCK_STREAM, 0));
    SOCKADDR_IN a = Loopback(port);
    // A blocking connect succeeds before accept is called, because the system completes the
    // connection into the listen backlog; that is why one thread is enough. A failing ASSERT here
    // leaves only this helper, and the calling test runs on.
    ASSERT_EQ(0, connect(*client, (SOCKADDR*)&a, sizeof(a)));
    *server = Track(accept(l, nullptr, nullptr));
    ASSERT_NE(INVALID_SOCKET, *server);
  }
  std::vector<SOCKET> open_;
};

TEST(WinsockStartup, CallsFailUntilStarted) {
  EXPECT_EQ(INVALID_SOCKET, socket(AF_INET, SOCK_STREAM, 0));
  EXPECT_EQ(WSANOTINITIALISED, WSAGetLastError());
  EXPECT_EQ(SOCKET_ERROR, WSACleanup());
  WSADATA d;
  // Version 0.0 is below anything that can be offered, and the refused call must not count as a
  // startup.
  EXPECT_EQ(WSAVERNOTSUPPORTED, WSAStartup(MAKEWORD(0, 0), &d));
}

TEST_F(WinsockTest, EchoOverLoopbackAndAddresses) {
  SOCKET c, s;
  Pair(&c, &s);
  // Handles must fit a positive int, since ported programs often keep a SOCKET in one.
  EXPECT_LE(c, SOCKET(0x7fffffff));
  const char msg[] = "hello, exchange";
  // sizeof counts the terminator, so 16 bytes travel for 15 characters and the received buffer can
  // be compared as a string.
  ASSERT_EQ(int(sizeof(msg)), send(c, msg, sizeof(msg), 0));
  char buf[64] = {};
  ASSERT_EQ(int(sizeof(msg)), recv(s, buf, sizeof(buf), 0));
  EXPECT_STREQ(msg, buf);

  SOCKADDR_IN peer{}, self{};
  int len = sizeof(peer);
  ASSERT_EQ(0, getpeername(s, (SOCKADDR*)&peer, &len));
  // The length is both input and output, so it is set again before each call.
  len = sizeof(self);
  ASSERT_EQ(0, getsockname(c, (SOCKADDR*)&self, &len));
  EXPECT_EQ(AF_INET, peer.sin_family);
  // Both ports are in network order, so they compare without conversion.
  EXPECT_EQ(self.sin_port, peer.sin_port);
  EXPECT_STREQ("127.0.0.1", inet_ntoa(peer.sin_addr));

  // A too-small address buffer is WSAEFAULT, not an overrun.
  char small[8];
  // 8 bytes cannot hold the 16 of a SOCKADDR_IN.
  len = sizeof(small);
  EXPECT_EQ(SOCKET_ERROR, getpeername(s, (SOCKADDR*)small, &len));
  EXPECT_EQ(WSAEFAULT, WSAGetLastError());
}

TEST_F(WinsockTest, ErrorsUseWindowsCodes) {
  // Refused: a port nobody listens on.
  u_short port;
  // Listening first and then closing yields a port number that was free a moment ago, which makes
  // a refusal the expected answer.
  SOCKET l = Listener(&port);
  closesocket(l);
  Forget(l);
  SOCKET c = Track(socket(AF_INET, SOCK_STREAM, 0));
  SOCKADDR_IN a = Loopback(port);
  EXPECT_EQ(SOCKET_ERROR, connect(c, (SOCKADDR*)&a, sizeof(a)));
  EXPECT_EQ(WSAECONNREFUSED, WSAGetLastError());

  // Not a socket.
  EXPECT_EQ(SOCKET_ERROR, closesocket(SOCKET(123456)));
  EXPECT_EQ(WSAENOTSOCK, WSAGetLastError());
  char b;
  EXPECT_EQ(SOCKET_ERROR, recv(SOCKET(0), &b, 1, 0));
  EXPECT_EQ(WSAENOTSOCK, WSAGetLastError());

  // Non-blocking receive with nothing there.
  SOCKET x, y;
  Pair(&x, &y);
  u_long on = 1;
  ASSERT_EQ(0, ioctlsocket(y, FIONBIO, &on));
  EXPECT_EQ(SOCKET_ERROR, recv(y, &b, 1, 0));
  EXPECT_EQ(WSAEWOULDBLOCK, WSAGetLastError());

  // A reset peer.
  LINGER lg{1, 0};
  // Linger on with zero seconds turns the close into a reset; an ordinary close would make the
  // peer's recv return 0 instead of an error.
  ASSERT_EQ(0, setsockopt(x, SOL_SOCKET, SO_LINGER, (const char*)&lg, sizeof(lg)));
  closesocket(x);
  Forget(x);
  u_long off = 0;
  // Back to blocking, so that recv waits for the reset instead of reporting WSAEWOULDBLOCK if it
  // has not arrived yet.
  ASSERT_EQ(0, ioctlsocket(y, FIONBIO, &off));
  EXPECT_EQ(SOCKET_ERROR, recv(y, &b, 1, 0));
  EXPECT_EQ(WSAECONNRESET, WSAGetLastError());
}

TEST_F(WinsockTest, ReceiveTimeOutIsTimedOut) {
  SOCKET c, s;
  Pair(&c, &s);
  // Winsock takes this timeout as a DWORD of milliseconds, where POSIX takes a timeval; reading 50
  // back checks the conversion both ways.
  DWORD ms = 50;
  ASSERT_EQ(0, setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, (const char*)&ms, sizeof(ms)));
  DWORD back = 0;
  int len = sizeof(back);
  ASSERT_EQ(0, getsockopt(s, SOL_SOCKET, SO_RCVTIMEO, (char*)&back, &len));
  EXPECT_EQ(50u, back);
  char b;
  EXPECT_EQ(SOCKET_ERROR, recv(s, &b, 1, 0));
  // POSIX reports an expired timeout and an empty non-blocking socket with the same errno; Windows
  // programs expect two different codes.
  EXPECT_EQ(WSAETIMEDOUT, WSAGetLastError());
}

TEST_F(WinsockTest, OptionsRoundTrip) {
  SOCKET c, s;
  Pair(&c, &s);
  struct Case {
    int level, name, value;
  } cases[] = {
      {SOL_SOCKET, SO_RCVBUF, 65536},
      {SOL_SOCKET, SO_SNDBUF, 32768},
      {IPPROTO_TCP, TCP_NODELAY, 1},
      {SOL_SOCKET, SO_REUSEADDR, 1},
      {SOL_SOCKET, SO_KEEPALIVE, 1},
  };
  // Values must come back exactly as set. Linux itself reports double the buffer size, so 65536
  // would otherwise read back as 131072.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_EQ(0, setsockopt(c, k.level, k.name, (const char*)&k.value, sizeof(int)));
    int v = 0, len = sizeof(v);
    ASSERT_EQ(0, getsockopt(c, k.level, k.name, (char*)&v, &len));
    EXPECT_EQ(k.value, v);
    EXPECT_EQ(int(sizeof(int)), len);
  }
  LINGER lg{1, 7}, back{};
  int len = sizeof(back);
  ASSERT_EQ(0, setsockopt(c, SOL_SOCKET, SO_LINGER, (const char*)&lg, sizeof(lg)));
  ASSERT_EQ(0, getsockopt(c, SOL_SOCKET, SO_LINGER, (char*)&back, &len));
  EXPECT_EQ(1, back.l_onoff);
  EXPECT_EQ(7, back.l_linger);
  int v = 1;
  EXPECT_EQ(SOCKET_ERROR, setsockopt(c, SOL_SOCKET, 0x7777, (const char*)&v, sizeof(v)));
  EXPECT_EQ(WSAENOPROTOOPT, WSAGetLastError());
  // 2 bytes are too few for an int option.
  len = 2;
  EXPECT_EQ(SOCKET_ERROR, getsockopt(c, SOL_SOCKET, SO_RCVBUF, (char*)&v, &len));
  EXPECT_EQ(WSAEFAULT, WSAGetLastError());
}

TEST_F(WinsockTest, SelectAndFionread) {
  SOCKET c, s;
  Pair(&c, &s);
  FD_SET rd;
  FD_ZERO(&rd);
  FD_SET(s, &rd);
  TIMEVAL zero{0, 0};
  // Winsock ignores the first argument of select, hence the 0.
  EXPECT_EQ(0, select(0, &rd, nullptr, nullptr, &zero));
  EXPECT_FALSE(FD_ISSET(s, &rd));

  ASSERT_EQ(5, send(c, "abcde", 5, 0));
  // The previous select removed the idle socket from the set, so it must be added again.
  FD_ZERO(&rd);
  FD_SET(s, &rd);
  FD_SET(s, &rd);  // a second add is ignored
  EXPECT_EQ(1u, rd.fd_count);
  TIMEVAL tv{2, 0};
  ASSERT_EQ(1, select(0, &rd, nullptr, nullptr, &tv));
  EXPECT_TRUE(FD_ISSET(s, &rd));
  u_long avail = 0;
  ASSERT_EQ(0, ioctlsocket(s, FIONREAD, &avail));
  EXPECT_EQ(5u, avail);

  FD_SET wr;
  FD_ZERO(&wr);
  FD_SET(c, &wr);
  EXPECT_EQ(1, select(0, nullptr, &wr, nullptr, &zero));

  // With no set at all Winsock reports an error, where POSIX would simply sleep.
  EXPECT_EQ(SOCKET_ERROR, select(0, nullptr, nullptr, nullptr, &zero));
  EXPECT_EQ(WSAEINVAL, WSAGetLastError());
}

TEST_F(WinsockTest, NonBlockingConnectReportsThroughSelect) {
  u_short port;
  SOCKET l = Listener(&port);
  SOCKET c = Track(socket(AF_INET, SOCK_STREAM, 0));
  u_long on = 1;
  ASSERT_EQ(0, ioctlsocket(c, FIONBIO, &on));
  SOCKADDR_IN a = Loopback(port);
  int rc = connect(c, (SOCKADDR*)&a, sizeof(a));
  // On loopback the connection may complete at once, so success is accepted as well as
  // WSAEWOULDBLOCK.
  if (rc == SOCKET_ERROR) {
    EXPECT_EQ(WSAEWOULDBLOCK, WSAGetLastError());
  }
  FD_SET wr, ex;
  FD_ZERO(&wr);
  FD_ZERO(&ex);
  FD_SET(c, &wr);
  FD_SET(c, &ex);
  TIMEVAL tv{5, 0};
  ASSERT_EQ(1, select(0, nullptr, &wr, &ex, &tv));
  EXPECT_TRUE(FD_ISSET(c, &wr));
  EXPECT_FALSE(FD_ISSET(c, &ex));
  Track(accept(l, nullptr, nullptr));

  // A failed one lands in the exception set, with the error in SO_ERROR.
  closesocket(l);
  Forget(l);
  SOCKET d = Track(socket(AF_INET, SOCK_STREAM, 0));
  ASSERT_EQ(0, ioctlsocket(d, FIONBIO, &on));
  // The address still names the closed listener's port. The result is ignored because select and
  // SO_ERROR deliver the outcome.
  connect(d, (SOCKADDR*)&a, sizeof(a));
  FD_ZERO(&wr);
  FD_ZERO(&ex);
  FD_SET(d, &wr);
  FD_SET(d, &ex);
  // The count covers both sets, so 1 also proves that the failed socket is not reported writable,
  // as POSIX would do.
  ASSERT_EQ(1, select(0, nullptr, &wr, &ex, &tv));
  EXPECT_TRUE(FD_ISSET(d, &ex));
  int err = 0, len = sizeof(err);
  ASSERT_EQ(0, getsockopt(d, SOL_SOCKET, SO_ERROR, (char*)&err, &len));
  EXPECT_EQ(WSAECONNREFUSED, err);
}

TEST_F(WinsockTest, NameFunctions) {
  struct Case {
    const char* text;
    u_long expected;  // network order
  } cases[] = {
      {"127.0.0.1", htonl(0x7f000001)},
      {"10.1.2.3", htonl(0x0a010203)},
      {"255.255.255.255", 0xffffffff},
      {"1.2.3", htonl(0x01020003)},
      {"0x7f.1", htonl(0x7f000001)},
      {"", INADDR_NONE},
      {"256.1.1.1", INADDR_NONE},
      {"a.b.c.d", INADDR_NONE},
  };
  for (const Case& k : cases) EXPECT_EQ(k.expected, inet_addr(k.text)) << k.text;

  IN_ADDR in;
  in.s_addr = inet_addr("192.168.0.200");
  EXPECT_STREQ("192.168.0.200", inet_ntoa(in));
  EXPECT_EQ(192, in.S_un.S_un_b.s_b1);
  EXPECT_EQ(0x1234u, ntohs(htons(0x1234)));
  u_long big = htonl(0x12345678);
  // Looks at the bytes in memory: network order puts the highest one, 0x12, first.
  EXPECT_EQ(0x12u, ((const unsigned char*)&big)[0]);

  char name[256];
  ASSERT_EQ(0, gethostname(name, sizeof(name)));
  EXPECT_GT(strlen(name), 0u);
  // One byte has room for the terminator only, not for a name.
  char tiny[1];
  EXPECT_EQ(SOCKET_ERROR, gethostname(tiny, sizeof(tiny)));
  EXPECT_EQ(WSAEFAULT, WSAGetLastError());

  HOSTENT* h = gethostbyname("localhost");
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(AF_INET, h->h_addrtype);
  EXPECT_EQ(4, h->h_length);
  ASSERT_NE(nullptr, h->h_addr);
  EXPECT_EQ(htonl(INADDR_LOOPBACK), *(u_long*)h->h_addr);

  ADDRINFOA hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  ADDRINFOA* res = nullptr;
  ASSERT_EQ(0, getaddrinfo("127.0.0.1", "8080", &hints, &res));
  ASSERT_NE(nullptr, res);
  EXPECT_EQ(AF_INET, res->ai_family);
  ASSERT_EQ(sizeof(SOCKADDR_IN), res->ai_addrlen);
  auto* sin = (SOCKADDR_IN*)res->ai_addr;
  EXPECT_EQ(AF_INET, sin->sin_family);
  EXPECT_EQ(8080, ntohs(sin->sin_port));
  freeaddrinfo(res);
  // A numeric-only lookup rejects the name without asking a name server, so the test does not
  // depend on the network.
  hints.ai_flags = AI_NUMERICHOST;
  EXPECT_NE(0, getaddrinfo("not-an-address", nullptr, &hints, &res));
}

TEST_F(WinsockTest, SendAfterShutdownIsShutdown) {
  SOCKET c, s;
  Pair(&c, &s);
  // Only the sending direction ends; the handle stays open and still has to be closed.
  ASSERT_EQ(0, shutdown(c, SD_SEND));
  char b;
  EXPECT_EQ(0, recv(s, &b, 1, 0));  // the peer sees the end
  EXPECT_EQ(SOCKET_ERROR, send(c, "x", 1, 0));
  EXPECT_EQ(WSAESHUTDOWN, WSAGetLastError());
  // 7 is none of the SD_ values, which run from 0 to 2.
  EXPECT_EQ(SOCKET_ERROR, shutdown(c, 7));
  EXPECT_EQ(WSAEINVAL, WSAGetLastError());
}

}  // namespace
