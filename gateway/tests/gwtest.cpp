/*
 * Lets the gateway's connection code run on the test thread against a scripted server. Waiting
 * goes through PumpUntil, which dispatches window messages between checks, so a notification can
 * reach a NotifyWindow while a Peer call is still waiting for bytes. Peer's accepted socket is
 * non-blocking, and its reading methods poll it from inside the pump's predicate. The builders at
 * the end make the frames that Peer::Send puts on the wire and the heads that go into a request.
 */
#include "gwtest.h"

namespace gwtest {

namespace {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("GatewayTest") {}
};

// The window's user data points to its NotifyWindow. Messages that arrive during CreateWindowEx
// come before that pointer is set and go to DefWindowProc. The upper bound 0xC000 is where Windows
// starts the numbers of RegisterWindowMessage, so those are not recorded.
LRESULT CALLBACK NotifyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<NotifyWindow*>(::GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (self && msg >= 2000 && msg < 0xC000) {
    Note n{msg, static_cast<int>(wParam), lParam, {}};
    // Here wParam is the body length and lParam points to a DATA_RCVHEADER with the body behind
    // it. The bytes are copied now, so the note does not depend on how long the sender keeps its
    // block.
    if (msg == WM_TIV_RCV_DATA && lParam)
      n.record = Bytes(reinterpret_cast<const void*>(lParam), sizeof(DATA_RCVHEADER) + size_t(int(wParam)));
    self->notes.push_back(n);
    // The callback gets a reference into notes. It holds until the vector grows, which can happen
    // inside the callback if that pumps messages.
    if (self->onNote) self->onNote(self->notes.back());
    return 0;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

using Clock = std::chrono::steady_clock;

}  // namespace

// The static initializer runs once per process, so fixtures may call this freely. The application
// object must exist before AfxWinInit, which looks it up.
void EnsureApp() {
  static TestApp* app = [] {
    auto* a = new TestApp;  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    a->InitApplication();
    AfxSocketInit();
    return a;
  }();
  (void)app;
}

NotifyWindow::NotifyWindow() {
  EnsureApp();
  // A second RegisterClass with the same name would fail, so one registration serves the windows
  // of the whole process.
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = NotifyProc;
    wc.lpszClassName = "GatewayTestNotify";
    return ::RegisterClass(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  hwnd_ = ::CreateWindowEx(0, "GatewayTestNotify", "notify", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ::SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

NotifyWindow::~NotifyWindow() {
  if (::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

int NotifyWindow::Count(UINT msg, int wParam) const {
  int n = 0;
  for (const Note& x : notes) n += x.msg == msg && x.wParam == wParam;
  return n;
}

int NotifyWindow::Count(UINT msg) const {
  int n = 0;
  for (const Note& x : notes) n += x.msg == msg;
  return n;
}

std::vector<int> NotifyWindow::Statuses() const {
  std::vector<int> out;
  for (const Note& x : notes)
    if (x.msg == WM_TIV_CONNECTION_STATE) out.push_back(x.wParam);
  return out;
}

// The queue is drained before pred is tested, and pred before the deadline. So pred runs at least
// once even with a limit of 0, and a message handled in the last round still counts.
bool PumpUntil(const std::function<bool()>& pred, int limitMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
    if (pred()) return true;
    if (Clock::now() >= end) return false;
    // Real time: the layer's waits would stand still under a manual clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

// ---- Peer ----

Peer::Peer() {
  EnsureApp();  // Winsock first
  listen_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  SOCKADDR_IN a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = inet_addr("127.0.0.1");
  // Port 0 makes the system pick a free port; getsockname below reads back which one it was.
  a.sin_port = 0;
  EXPECT_EQ(bind(listen_, reinterpret_cast<SOCKADDR*>(&a), sizeof a), 0);
  EXPECT_EQ(listen(listen_, 4), 0);
  int len = sizeof a;
  getsockname(listen_, reinterpret_cast<SOCKADDR*>(&a), &len);
  port_ = ntohs(a.sin_port);
  u_long on = 1;
  ioctlsocket(listen_, FIONBIO, &on);
}

Peer::~Peer() {
  if (conn_ != INVALID_SOCKET) closesocket(conn_);
  if (listen_ != INVALID_SOCKET) closesocket(listen_);
}

bool Peer::Accept(int timeoutMs) {
  // The client side is pumped meanwhile, so that its notifications run.
  return PumpUntil(
      [&] {
        // The handle is overwritten here, so a second Accept needs CloseConnection first.
        conn_ = accept(listen_, nullptr, nullptr);
        if (conn_ == INVALID_SOCKET) return false;
        u_long on = 1;
        ioctlsocket(conn_, FIONBIO, &on);
        return true;
      },
      timeoutMs);
}

void Peer::ShrinkReceiveBuffer() {
  int size = 4096;
  setsockopt(conn_, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size);
}

// A full send buffer gives WSAEWOULDBLOCK. Pumping for 2 ms then lets a client on this same thread
// read, and the loop goes on at off.
bool Peer::Send(const std::string& bytes) {
  size_t off = 0;
  while (off < bytes.size()) {
    int n = send(conn_, bytes.data() + off, int(bytes.size() - off), 0);
    if (n == SOCKET_ERROR) {
      if (WSAGetLastError() != WSAEWOULDBLOCK) return false;
      PumpFor(2);
      continue;
    }
    off += size_t(n);
  }
  return true;
}

// The predicate holds only on failure, so a healthy connection is read for the full timeoutMs. An
// orderly close (n == 0) also counts as failure.
bool Peer::Read(std::string* out, int timeoutMs) {
  bool failed = false;
  PumpUntil(
      [&] {
        char buf[65536];
        for (;;) {
          int n = recv(conn_, buf, sizeof buf, 0);
          if (n > 0) {
            out->append(buf, size_t(n));
            raw.append(buf, size_t(n));
            continue;
          }
          if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK) failed = true;
          return failed;
        }
      },
      timeoutMs);
  return !failed;
}

// n is compared with the size of out, which includes frames from earlier calls: with one frame
// already there, n = 2 waits for one more. A decoding error ends the wait at once and gives false
// through reader_.error().
bool Peer::ReadFrames(size_t n, std::vector<hostsim::Frame>* out, int timeoutMs) {
  return PumpUntil(
      [&] {
        char buf[65536];
        for (;;) {
          int got = recv(conn_, buf, sizeof buf, 0);
          if (got <= 0) break;
          raw.append(buf, size_t(got));
          if (!reader_.Feed(std::string_view(buf, size_t(got)), out)) return true;
        }
        return out->size() >= n;
      },
      timeoutMs) &&
         reader_.error() == hostsim::FrameError::None;
}

// Data still in the socket is moved to raw first, because the end of the connection shows only
// after it.
bool Peer::SeesClose(int timeoutMs) {
  return PumpUntil(
      [&] {
        char buf[4096];
        int n = recv(conn_, buf, sizeof buf, 0);
        if (n > 0) {
          raw.append(buf, size_t(n));
          return false;
        }
        return n == 0 || WSAGetLastError() != WSAEWOULDBLOCK;
      },
      timeoutMs);
}

void Peer::CloseConnection() {
  if (conn_ != INVALID_SOCKET) closesocket(conn_);
  conn_ = INVALID_SOCKET;
}

// ---- records ----

std::string Tag20(const std::string& text) {
  std::string t = text.substr(0, 20);
  t.resize(20, ' ');
  return t;
}

// The frame's payload is the application header followed by body. requester is the asking window's
// handle as an int, or 0 for a notice.
std::string ReplyFrame(int tr, int requester, const std::string& body, char status, int result,
                       const std::string& message, const std::string& tag) {
  hostsim::FrameHeader h;
  h.trCode = tr;
  h.requester = requester;
  h.result = result;
  h.SetTag(tag);
  hostsim::AppHeader app;
  app.status = status;
  app.second = ' ';
  app.message = message;
  return hostsim::EncodeFrame(h, hostsim::EncodeAppHeader(app) + body);
}

// flags must hold at least four characters; they are copied without a terminator.
DATA_REQHEADER Head(int tr, const char* flags, const std::string& tag) {
  DATA_REQHEADER h;
  h.Init();
  h.nTrCode = tr;
  memcpy(h.szFlags, flags, 4);
  std::string t = Tag20(tag);
  memcpy(h.szReqTag, t.data(), 20);
  return h;
}

}  // namespace gwtest
