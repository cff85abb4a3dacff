// CAsyncSocket on loopback: connect, accept, receive and send notifications on the thread
// that made the socket, a refused connect, a close by the peer, late notifications of a
// closed handle, and the rules for a socket used from another thread.
#include <functional>
#include <string>
#include <vector>

#include "afxtest.h"
#include "platform/afxsock.h"

using afxtest::AfxTest;

namespace {

// Records every notification with the thread it ran on.
class RecordingSocket : public CAsyncSocket {
 public:
  struct Event {
    std::string what;
    int error;
    DWORD thread;
  };
  std::vector<Event> events;
  std::string received;
  std::function<void(RecordingSocket&, const Event&)> onEvent;

  int Count(const std::string& what) const {
    int n = 0;
    for (const Event& e : events) n += e.what == what;
    return n;
  }
  const Event* Find(const std::string& what) const {
    for (const Event& e : events)
      if (e.what == what) return &e;
    return nullptr;
  }

  void OnReceive(int nErrorCode) override {
    char buf[4096];
    int n = Receive(buf, sizeof buf);
    if (n > 0) received.append(buf, size_t(n));
    Note("receive", nErrorCode);
  }
  void OnSend(int nErrorCode) override { Note("send", nErrorCode); }
  void OnAccept(int nErrorCode) override { Note("accept", nErrorCode); }
  void OnConnect(int nErrorCode) override { Note("connect", nErrorCode); }
  void OnClose(int nErrorCode) override { Note("close", nErrorCode); }

 private:
  void Note(const char* what, int error) {
    events.push_back(Event{what, error, ::GetCurrentThreadId()});
    if (onEvent) onEvent(*this, events.back());
  }
};

// Pumps the calling thread's messages until pred holds or about 5 s (real time) pass.
bool PumpUntil(const std::function<bool()>& pred, DWORD limitMs = 5000) {
  ULONGLONG end = ::GetTickCount64() + limitMs;
  for (;;) {
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&m);
    if (pred()) return true;
    ULONGLONG now = ::GetTickCount64();
    if (now >= end) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now < 20 ? end - now : 20), QS_ALLINPUT);
  }
}

UINT PortOf(CAsyncSocket& s) {
  CString address;
  UINT port = 0;
  EXPECT_TRUE(s.GetSockName(address, port));
  return port;
}

class AsyncSocketTest : public AfxTest {
 protected:
  void SetUp() override {
    AfxTest::SetUp();
    ASSERT_TRUE(AfxSocketInit());
    // Accepted sockets take over these events, so all of them.
    ASSERT_TRUE(listener_.Create(0, SOCK_STREAM, FD_READ | FD_WRITE | FD_ACCEPT | FD_CONNECT | FD_CLOSE, "127.0.0.1"));
    ASSERT_TRUE(listener_.Listen());
    port_ = PortOf(listener_);
    ASSERT_NE(port_, 0u);
  }

  // Connects client to the listener and accepts into server, pumping this thread.
  void ConnectPair(RecordingSocket& client, RecordingSocket& server) {
    ASSERT_TRUE(client.Create());
    BOOL done = client.Connect("127.0.0.1", port_);
    if (!done) {
      ASSERT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
    }
    ASSERT_TRUE(PumpUntil([&] { return listener_.Count("accept") > 0; }));
    ASSERT_TRUE(listener_.Accept(server));
    ASSERT_TRUE(PumpUntil([&] { return client.Count("connect") > 0; }));
  }

  RecordingSocket listener_;
  UINT port_ = 0;
};

TEST_F(AsyncSocketTest, ConnectAcceptSendAndReceiveAreNotifiedOnTheCreatingThread) {
  RecordingSocket client, server;
  ConnectPair(client, server);
  EXPECT_EQ(client.Find("connect")->error, 0);
  EXPECT_EQ(listener_.Find("accept")->thread, ::GetCurrentThreadId());
  EXPECT_EQ(client.Find("connect")->thread, ::GetCurrentThreadId());
  // A connected socket can send at once: FD_WRITE comes after FD_CONNECT.
  ASSERT_TRUE(PumpUntil([&] { return client.Count("send") > 0; }));

  CString peer;
  UINT peerPort = 0;
  ASSERT_TRUE(client.GetPeerName(peer, peerPort));
  EXPECT_STREQ(peer, "127.0.0.1");
  EXPECT_EQ(peerPort, port_);

  ASSERT_EQ(server.Send("hello", 5), 5);
  ASSERT_TRUE(PumpUntil([&] { return client.received == "hello"; }));
  ASSERT_EQ(client.Send("world!", 6), 6);
  ASSERT_TRUE(PumpUntil([&] { return server.received == "world!"; }));
  EXPECT_EQ(server.Find("receive")->thread, ::GetCurrentThreadId());
  EXPECT_EQ(server.Find("receive")->error, 0);
  EXPECT_EQ(CAsyncSocket::FromHandle(client.m_hSocket), &client);
  EXPECT_EQ(CAsyncSocket::FromHandle(server.m_hSocket), &server);
}

TEST_F(AsyncSocketTest, CloseByThePeerComesAfterTheDataBeforeIt) {
  RecordingSocket client, server;
  ConnectPair(client, server);
  ASSERT_EQ(server.Send("last words", 10), 10);
  server.Close();
  EXPECT_EQ(server.m_hSocket, INVALID_SOCKET);
  ASSERT_TRUE(PumpUntil([&] { return client.Count("close") > 0; }));
  EXPECT_EQ(client.received, "last words");
  EXPECT_EQ(client.Find("close")->error, 0);
  EXPECT_EQ(client.Find("close")->thread, ::GetCurrentThreadId());
}

TEST_F(AsyncSocketTest, RefusedConnectIsReportedThroughOnConnect) {
  RecordingSocket probe;
  ASSERT_TRUE(probe.Create(0, SOCK_STREAM, 0, "127.0.0.1"));
  UINT freePort = PortOf(probe);
  probe.Close();  // nothing listens there now

  RecordingSocket client;
  ASSERT_TRUE(client.Create());
  EXPECT_FALSE(client.Connect("127.0.0.1", freePort));
  EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
  EXPECT_EQ(client.Count("connect"), 0);  // not from inside Connect
  ASSERT_TRUE(PumpUntil([&] { return client.Count("connect") > 0; }));
  EXPECT_EQ(client.Find("connect")->error, WSAECONNREFUSED);
}

TEST_F(AsyncSocketTest, AddressesThatDoNotResolveFailAtOnce) {
  RecordingSocket client;
  ASSERT_TRUE(client.Create());
  EXPECT_FALSE(client.Connect("no-such-host.invalid", 7800));
  EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEINVAL);
  EXPECT_FALSE(client.Connect(static_cast<LPCSTR>(nullptr), 7800u));
  EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEINVAL);
  RecordingSocket bad;
  EXPECT_FALSE(bad.Create(0, SOCK_STREAM, FD_READ, "300.1.2.3"));
  EXPECT_EQ(bad.m_hSocket, INVALID_SOCKET);  // Create closes what Socket made
}

TEST_F(AsyncSocketTest, NotificationsQueuedBeforeACloseDoNotReachTheHandlesNextOwner) {
  RecordingSocket client, server;
  ConnectPair(client, server);
  ASSERT_TRUE(PumpUntil([&] { return client.Count("send") > 0; }));
  server.Close();
  ::Sleep(100);  // the close event is queued by now, not yet dispatched
  SOCKET old = client.m_hSocket;
  client.Close();

  RecordingSocket next;
  ASSERT_TRUE(next.Create(0, SOCK_STREAM, FD_READ | FD_CLOSE, "127.0.0.1"));
  if (next.m_hSocket != old) GTEST_SKIP() << "the handle was not reused";
  PumpUntil([] { return false; }, 300);
  EXPECT_TRUE(next.events.empty());
  EXPECT_EQ(client.Count("close"), 0);
}

// A thread that makes a socket of its own, connects it and pumps until told to stop.
struct WorkerState {
  UINT port = 0;
  RecordingSocket* socket = nullptr;
  HANDLE connected = nullptr;
  HANDLE stop = nullptr;
  DWORD thread = 0;
  DWORD connectThread = 0;
  CAsyncSocket* fromHandleOnWorker = nullptr;
};

DWORD WINAPI WorkerMain(LPVOID p) {
  auto* st = static_cast<WorkerState*>(p);
  st->thread = ::GetCurrentThreadId();
  st->socket = new RecordingSocket;
  st->socket->onEvent = [st](RecordingSocket&, const RecordingSocket::Event& e) {
    if (e.what == "connect") {
      st->connectThread = e.thread;
      ::SetEvent(st->connected);
    }
  };
  if (st->socket->Create()) st->socket->Connect("127.0.0.1", st->port);
  for (;;) {
    DWORD r = ::MsgWaitForMultipleObjects(1, &st->stop, FALSE, 5000, QS_ALLINPUT);
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&m);
    if (r == WAIT_OBJECT_0 || r == WAIT_TIMEOUT) break;
  }
  st->fromHandleOnWorker = CAsyncSocket::FromHandle(st->socket->m_hSocket);
  return 0;
}

TEST_F(AsyncSocketTest, ASocketBelongsToItsThreadAndMovesOnlyByDetachAndAttach) {
  WorkerState st;
  st.port = port_;
  st.connected = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
  st.stop = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE worker = ::CreateThread(nullptr, 0, WorkerMain, &st, 0, nullptr);
  ASSERT_NE(worker, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return listener_.Count("accept") > 0; }));
  RecordingSocket server;
  ASSERT_TRUE(listener_.Accept(server));
  ASSERT_EQ(::WaitForSingleObject(st.connected, 5000), WAIT_OBJECT_0);
  RecordingSocket& remote = *st.socket;
  EXPECT_EQ(st.connectThread, st.thread);
  EXPECT_NE(st.thread, ::GetCurrentThreadId());

  // From this thread: plain handle calls work, the notification ones are refused.
  EXPECT_EQ(CAsyncSocket::FromHandle(remote.m_hSocket), nullptr);
  CString address;
  UINT port = 0;
  EXPECT_TRUE(remote.GetSockName(address, port));
  EXPECT_FALSE(remote.AsyncSelect(FD_READ));
  EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEINVAL);
  CAsyncSocket intruder;
  EXPECT_FALSE(intruder.Attach(remote.m_hSocket, FD_READ));
  EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEINVAL);
  EXPECT_EQ(intruder.m_hSocket, INVALID_SOCKET);

  ::SetEvent(st.stop);
  ASSERT_EQ(::WaitForSingleObject(worker, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(st.fromHandleOnWorker, st.socket);

  // Handed over: detached from the ended worker, attached here, notified here.
  RecordingSocket here;
  SOCKET h = remote.Detach();
  ASSERT_NE(h, INVALID_SOCKET);
  ASSERT_TRUE(here.Attach(h, FD_READ | FD_CLOSE));
  ASSERT_EQ(server.Send("moved", 5), 5);
  ASSERT_TRUE(PumpUntil([&] { return here.received == "moved"; }));
  EXPECT_EQ(here.Find("receive")->thread, ::GetCurrentThreadId());
  EXPECT_EQ(remote.Count("receive"), 0);
  delete st.socket;
  ::CloseHandle(worker);
  ::CloseHandle(st.connected);
  ::CloseHandle(st.stop);
}

TEST_F(AsyncSocketTest, DetachKeepsTheHandleOpenAndForgetsTheObject) {
  RecordingSocket client, server;
  ConnectPair(client, server);
  SOCKET h = client.Detach();
  EXPECT_EQ(client.m_hSocket, INVALID_SOCKET);
  EXPECT_EQ(CAsyncSocket::FromHandle(h), nullptr);
  ASSERT_EQ(server.Send("still open", 10), 10);
  char buf[32] = {};
  ASSERT_TRUE(PumpUntil([&] { return recv(h, buf, sizeof buf, 0) == 10; }));
  EXPECT_STREQ(buf, "still open");
  EXPECT_EQ(client.Count("receive"), 0);
  closesocket(h);
}

}  // namespace
