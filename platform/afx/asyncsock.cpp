// CAsyncSocket: Winsock handles with their events delivered as virtual calls on the thread
// that owns them, through one hidden socket window per thread.
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/afxsock.h"
#include "platform/detail/threads.h"

// Keeps a process-wide table from socket handle to object and thread, and turns Winsock
// notifications into handler calls through it. Attach and Accept add entries, Detach and Close
// remove them. AsyncSelect points a handle's events at the window of the thread that attached it;
// that thread's message loop then runs DoCallBack, which looks the handle up and calls the
// matching handler, so without a message loop no events arrive. One mutex guards both tables and
// is released before a handler runs.
IMPLEMENT_DYNAMIC(CAsyncSocket, CObject)

namespace {

struct SocketEntry {
  CAsyncSocket* object;
  DWORD thread;
};

// The socket window of one thread and the closed handles whose notifications may still
// be queued to it (count per handle; cleared by the WM_SOCKET_DEAD posted at the close).
struct ThreadSockets {
  HWND hwnd = nullptr;
  // A count, not a flag: the system may give a closed handle's value to a new socket, and that one
  // can be closed before the first marker is handled. The count is then 2 and takes both markers
  // to clear.
  std::unordered_map<SOCKET, int> dead;
};

struct Registry {
  std::mutex lock;
  std::unordered_map<SOCKET, SocketEntry> sockets;
  std::unordered_map<DWORD, ThreadSockets> threads;
};

Registry& Reg() {
  // Not deleted, so sockets destroyed during static destruction or thread exit still find a live
  // mutex and tables.
  static Registry* r = new Registry;  // used until the last thread ends
  return *r;
}

constexpr char kSocketWndClass[] = "AfxSocketNotifyWnd";

LRESULT CALLBACK SocketWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SOCKET_NOTIFY) {
    CAsyncSocket::DoCallBack(wParam, lParam);
    return 0;
  }
  // Posted messages come out in order, so the notifications queued ahead of this marker have been
  // dropped by now. A count of 1 falls to 0 and is erased; a count of 2 becomes 1 and keeps the
  // handle muted until the next marker.
  if (msg == WM_SOCKET_DEAD) {
    Registry& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    auto t = r.threads.find(::GetCurrentThreadId());
    if (t != r.threads.end()) {
      auto d = t->second.dead.find(static_cast<SOCKET>(wParam));
      if (d != t->second.dead.end() && --d->second <= 0) t->second.dead.erase(d);
    }
    return 0;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

// Runs on the ending thread, since a window can be destroyed only by the thread that made it.
// DestroyWindow sends messages into SocketWndProc, so it is called with the mutex free.
void EndOfThread() {
  HWND hwnd = nullptr;
  {
    Registry& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    auto t = r.threads.find(::GetCurrentThreadId());
    if (t == r.threads.end()) return;
    hwnd = t->second.hwnd;
    r.threads.erase(t);
  }
  if (hwnd && ::IsWindow(hwnd)) ::DestroyWindow(hwnd);
}

// The calling thread's socket window, made on first use.
HWND SocketWindow() {
  const DWORD tid = ::GetCurrentThreadId();
  {
    Registry& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    auto t = r.threads.find(tid);
    if (t != r.threads.end() && t->second.hwnd && ::IsWindow(t->second.hwnd)) return t->second.hwnd;
  }
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = SocketWndProc;
    wc.lpszClassName = kSocketWndClass;
    return ::RegisterClass(&wc) != 0;
  }();
  if (!registered) return nullptr;
  HWND hwnd = ::CreateWindowEx(0, kSocketWndClass, "Socket Notification Sink", 0, 0, 0, 0, 0, HWND_MESSAGE,
                               nullptr, nullptr, nullptr);
  if (!hwnd) return nullptr;
  bool first = false;
  {
    Registry& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    // When a lost window is replaced, the thread's entry is already there: its dead counts stay,
    // and EndOfThread is not registered a second time.
    auto [t, inserted] = r.threads.try_emplace(tid);
    first = inserted;
    t->second.hwnd = hwnd;
  }
  if (first) platform::RunAtThreadExit(EndOfThread);
  return hwnd;
}

BOOL Fail(int error) {
  platform::ws::WSASetLastError(error);
  return FALSE;
}

// Errors Windows reports through FD_CONNECT for a non-blocking connect.
bool IsConnectOutcome(int error) {
  return error == WSAECONNREFUSED || error == WSAENETUNREACH || error == WSAEHOSTUNREACH || error == WSAETIMEDOUT;
}

// Builds an IPv4 address from dotted text or a host name. Null means any local address for Bind
// but is an error for Connect. The port is cut to 16 bits, so 65616 becomes 80.
BOOL ToAddress(LPCSTR lpszAddress, UINT nPort, SOCKADDR_IN* out, bool anyWhenNull) {
  *out = SOCKADDR_IN{};
  out->sin_family = AF_INET;
  out->sin_port = platform::ws::htons(static_cast<u_short>(nPort));
  if (!lpszAddress) {
    if (!anyWhenNull) return Fail(WSAEINVAL);
    out->sin_addr.s_addr = platform::ws::htonl(INADDR_ANY);
    return TRUE;
  }
  u_long a = platform::ws::inet_addr(lpszAddress);
  if (a == INADDR_NONE) {
    // Not dotted text: a name lookup, which blocks the calling thread. The type and length checks
    // make sure that the 4 bytes copied below are an IPv4 address, already in network order.
    HOSTENT* host = platform::ws::gethostbyname(lpszAddress);
    if (!host || host->h_addrtype != AF_INET || host->h_length != 4 || !host->h_addr_list[0]) return Fail(WSAEINVAL);
    memcpy(&a, host->h_addr_list[0], 4);
  }
  out->sin_addr.s_addr = a;
  return TRUE;
}

BOOL AddressText(const SOCKADDR_IN& a, CString& rAddress, UINT& rPort) {
  rAddress = platform::ws::inet_ntoa(a.sin_addr);
  rPort = platform::ws::ntohs(a.sin_port);
  return TRUE;
}

}  // namespace

CAsyncSocket::CAsyncSocket() : m_hSocket(INVALID_SOCKET) {}

// Closing also takes out the table entry, which would otherwise point to a destroyed object. To
// keep the handle open, call Detach first.
CAsyncSocket::~CAsyncSocket() {
  if (m_hSocket != INVALID_SOCKET) Close();
}

BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long lEvent, LPCSTR lpszSocketAddress) {
  if (!Socket(nSocketType, lEvent)) return FALSE;
  if (Bind(nSocketPort, lpszSocketAddress)) return TRUE;
  // Close makes calls of its own that can change the error, so Bind's reason is saved and put
  // back.
  int error = platform::ws::WSAGetLastError();
  Close();
  platform::ws::WSASetLastError(error);
  return FALSE;
}

BOOL CAsyncSocket::Socket(int nSocketType, long lEvent, int nProtocolType, int nAddressFormat) {
  if (m_hSocket != INVALID_SOCKET) return Fail(WSAEINVAL);
  SOCKET h = platform::ws::socket(nAddressFormat, nSocketType, nProtocolType);
  if (h == INVALID_SOCKET) return FALSE;
  // Attach can fail before or after it takes the handle. Before, m_hSocket is still INVALID_SOCKET
  // and the handle is closed here; after, when AsyncSelect failed, the object holds it until Close
  // or its destructor.
  if (Attach(h, lEvent)) return TRUE;
  int error = platform::ws::WSAGetLastError();
  if (m_hSocket == INVALID_SOCKET) platform::ws::closesocket(h);  // not attached: nobody else has it
  platform::ws::WSASetLastError(error);
  return FALSE;
}

// Binds the handle to the calling thread, whose message loop will deliver the events. The window
// is made first because AsyncSelect and Close depend on it.
BOOL CAsyncSocket::Attach(SOCKET hSocket, long lEvent) {
  if (hSocket == INVALID_SOCKET) return Fail(WSAENOTSOCK);
  if (m_hSocket != INVALID_SOCKET) return Fail(WSAEINVAL);
  if (!SocketWindow()) return Fail(WSAENOBUFS);
  {
    Registry& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.sockets.find(hSocket);
    if (it != r.sockets.end()) return Fail(WSAEINVAL);  // another object holds it: detach it first
    r.sockets[hSocket] = SocketEntry{this, ::GetCurrentThreadId()};
  }
  m_hSocket = hSocket;
  m_lEvent = 0;
  if (lEvent) return AsyncSelect(lEvent);
  return TRUE;
}

// Gives the handle back open, and Winsock is not told to stop notifying. Notifications that still
// arrive find no entry in DoCallBack and are dropped, until the handle is attached again.
SOCKET CAsyncSocket::Detach() {
  SOCKET h = m_hSocket;
  if (h == INVALID_SOCKET) return h;
  {
    Registry& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.sockets.find(h);
    if (it != r.sockets.end() && it->second.object == this) r.sockets.erase(it);
  }
  m_hSocket = INVALID_SOCKET;
  m_lEvent = 0;
  return h;
}

CAsyncSocket* PASCAL CAsyncSocket::FromHandle(SOCKET hSocket) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> g(r.lock);
  auto it = r.sockets.find(hSocket);
  if (it == r.sockets.end() || it->second.thread != ::GetCurrentThreadId()) return nullptr;
  return it->second.object;
}

int PASCAL CAsyncSocket::GetLastError() { return platform::ws::WSAGetLastError(); }

BOOL CAsyncSocket::GetPeerName(CString& rPeerAddress, UINT& rPeerPort) {
  SOCKADDR_IN a{};
  int len = sizeof a;
  if (!GetPeerName(reinterpret_cast<SOCKADDR*>(&a), &len)) return FALSE;
  return AddressText(a, rPeerAddress, rPeerPort);
}

BOOL CAsyncSocket::GetPeerName(SOCKADDR* lpSockAddr, int* lpSockAddrLen) {
  return platform::ws::getpeername(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::GetSockName(CString& rSocketAddress, UINT& rSocketPort) {
  SOCKADDR_IN a{};
  int len = sizeof a;
  if (!GetSockName(reinterpret_cast<SOCKADDR*>(&a), &len)) return FALSE;
  return AddressText(a, rSocketAddress, rSocketPort);
}

BOOL CAsyncSocket::GetSockName(SOCKADDR* lpSockAddr, int* lpSockAddrLen) {
  return platform::ws::getsockname(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel) {
  return platform::ws::setsockopt(m_hSocket, nLevel, nOptionName, static_cast<const char*>(lpOptionValue), nOptionLen) !=
         SOCKET_ERROR;
}

BOOL CAsyncSocket::GetSockOpt(int nOptionName, void* lpOptionValue, int* lpOptionLen, int nLevel) {
  return platform::ws::getsockopt(m_hSocket, nLevel, nOptionName, static_cast<char*>(lpOptionValue), lpOptionLen) !=
         SOCKET_ERROR;
}

// The new socket goes into an empty object other than the listener. Winsock gives an accepted
// socket the listener's event selection, window included, so m_lEvent is copied and AsyncSelect is
// not called.
BOOL CAsyncSocket::Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr, int* lpSockAddrLen) {
  if (rConnectedSocket.m_hSocket != INVALID_SOCKET || &rConnectedSocket == this) return Fail(WSAEINVAL);
  const DWORD tid = ::GetCurrentThreadId();
  {
    Registry& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.sockets.find(m_hSocket);
    // The accepted socket inherits the listener's window: both must belong to this thread.
    if (it == r.sockets.end() || it->second.thread != tid) return Fail(WSAEINVAL);
  }
  SOCKET h = platform::ws::accept(m_hSocket, lpSockAddr, lpSockAddrLen);
  if (h == INVALID_SOCKET) return FALSE;
  {
    Registry& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    // Events of the new handle are delivered by this same thread's message loop, so none is looked
    // up before the entry is in.
    r.sockets[h] = SocketEntry{&rConnectedSocket, tid};
  }
  rConnectedSocket.m_hSocket = h;
  rConnectedSocket.m_lEvent = m_lEvent;
  return TRUE;
}

BOOL CAsyncSocket::Bind(UINT nSocketPort, LPCSTR lpszSocketAddress) {
  SOCKADDR_IN a;
  if (!ToAddress(lpszSocketAddress, nSocketPort, &a, true)) return FALSE;
  return Bind(reinterpret_cast<const SOCKADDR*>(&a), sizeof a);
}

BOOL CAsyncSocket::Bind(const SOCKADDR* lpSockAddr, int nSockAddrLen) {
  return platform::ws::bind(m_hSocket, lpSockAddr, nSockAddrLen) != SOCKET_ERROR;
}

// The order matters. The handle is marked dead before closesocket, because from then on the system
// may give its value to another socket. The marker is posted after closesocket, so it queues
// behind the old handle's notifications. It goes to the thread that attached the handle, which
// need not be the caller.
void CAsyncSocket::Close() {
  SOCKET h = m_hSocket;
  if (h == INVALID_SOCKET) return;
  HWND owner = nullptr;
  {
    Registry& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.sockets.find(h);
    if (it != r.sockets.end() && it->second.object == this) {
      auto t = r.threads.find(it->second.thread);
      if (t != r.threads.end() && t->second.hwnd) {
        // Notifications of this handle already queued are dropped until the marker comes.
        ++t->second.dead[h];
        owner = t->second.hwnd;
      }
      r.sockets.erase(it);
    }
  }
  platform::ws::closesocket(h);
  m_hSocket = INVALID_SOCKET;
  m_lEvent = 0;
  // Without a marker in the queue nothing would lower the count, and a later socket with the same
  // value would get no events. So a failed post takes the count back at once.
  if (owner && !::PostMessage(owner, WM_SOCKET_DEAD, static_cast<WPARAM>(h), 0)) {
    Registry& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    for (auto& [tid, t] : r.threads) {
      if (t.hwnd != owner) continue;
      auto d = t.dead.find(h);
      if (d != t.dead.end() && --d->second <= 0) t.dead.erase(d);
    }
  }
}

BOOL CAsyncSocket::Connect(LPCSTR lpszHostAddress, UINT nHostPort) {
  SOCKADDR_IN a;
  if (!ToAddress(lpszHostAddress, nHostPort, &a, false)) return FALSE;
  return Connect(reinterpret_cast<const SOCKADDR*>(&a), sizeof a);
}

BOOL CAsyncSocket::Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen) {
  return ConnectHelper(lpSockAddr, nSockAddrLen);
}

BOOL CAsyncSocket::ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen) {
  if (platform::ws::connect(m_hSocket, lpSockAddr, nSockAddrLen) != SOCKET_ERROR) return TRUE;
  int error = platform::ws::WSAGetLastError();
  // WSAEWOULDBLOCK already means that the result comes by FD_CONNECT. For a failure known at once
  // the event is posted here and the error changed to WSAEWOULDBLOCK, so the caller has one path:
  // a refusal, 10061, arrives later as OnConnect(10061). If the post fails, the real error is
  // returned.
  if (error != WSAEWOULDBLOCK && (m_lEvent & FD_CONNECT) && IsConnectOutcome(error)) {
    // Refused at once (loopback): Windows still answers through FD_CONNECT.
    HWND hwnd = nullptr;
    {
      Registry& r = Reg();
      std::lock_guard<std::mutex> g(r.lock);
      auto it = r.sockets.find(m_hSocket);
      if (it != r.sockets.end()) {
        auto t = r.threads.find(it->second.thread);
        if (t != r.threads.end()) hwnd = t->second.hwnd;
      }
    }
    if (hwnd && ::PostMessage(hwnd, WM_SOCKET_NOTIFY, static_cast<WPARAM>(m_hSocket),
                              WSAMAKESELECTREPLY(FD_CONNECT, error)))
      error = WSAEWOULDBLOCK;
  }
  platform::ws::WSASetLastError(error);
  return FALSE;
}

BOOL CAsyncSocket::IOCtl(long lCommand, DWORD* lpArgument) {
  return platform::ws::ioctlsocket(m_hSocket, lCommand, reinterpret_cast<u_long*>(lpArgument)) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Listen(int nConnectionBacklog) { return platform::ws::listen(m_hSocket, nConnectionBacklog) != SOCKET_ERROR; }

int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
  return platform::ws::recv(m_hSocket, static_cast<char*>(lpBuf), nBufLen, nFlags);
}

// May take fewer than nBufLen bytes on a non-blocking socket; the caller has to send the rest.
int CAsyncSocket::Send(const void* lpBuf, int nBufLen, int nFlags) {
  return platform::ws::send(m_hSocket, static_cast<const char*>(lpBuf), nBufLen, nFlags);
}

BOOL CAsyncSocket::ShutDown(int nHow) { return platform::ws::shutdown(m_hSocket, nHow) != SOCKET_ERROR; }

// Replaces the event set and does not add to it: FD_READ followed by FD_WRITE leaves FD_WRITE
// alone. Zero cancels the notifications, though the socket stays non-blocking. The calling thread
// must be the one that attached the handle.
BOOL CAsyncSocket::AsyncSelect(long lEvent) {
  if (m_hSocket == INVALID_SOCKET) return Fail(WSAENOTSOCK);
  {
    Registry& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.sockets.find(m_hSocket);
    if (it == r.sockets.end() || it->second.object != this || it->second.thread != ::GetCurrentThreadId())
      return Fail(WSAEINVAL);
  }
  HWND hwnd = SocketWindow();
  if (!hwnd) return Fail(WSAENOBUFS);
  if (platform::ws::WSAAsyncSelect(m_hSocket, hwnd, lEvent ? WM_SOCKET_NOTIFY : 0, lEvent) == SOCKET_ERROR) return FALSE;
  m_lEvent = lEvent;
  return TRUE;
}

void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnOutOfBandData(int) {}
void CAsyncSocket::OnAccept(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}

// The lock is released before the handler, because handlers may call Close or Accept, which take
// the same non-recursive mutex. A handler may also delete the object: pSocket is not used after
// the call.
void PASCAL CAsyncSocket::DoCallBack(WPARAM wParam, LPARAM lParam) {
  const SOCKET h = static_cast<SOCKET>(wParam);
  const DWORD tid = ::GetCurrentThreadId();
  CAsyncSocket* pSocket = nullptr;
  {
    Registry& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    auto t = r.threads.find(tid);
    if (t != r.threads.end() && t->second.dead.count(h)) return;  // closed: a late event
    auto it = r.sockets.find(h);
    if (it == r.sockets.end() || it->second.thread != tid) return;
    pSocket = it->second.object;
  }
  int nErrorCode = WSAGETSELECTERROR(lParam);
  switch (WSAGETSELECTEVENT(lParam)) {
    case FD_READ: {
      // A read event whose data another call took already is not passed on.
      DWORD nBytes = 0;
      if (!pSocket->IOCtl(FIONREAD, &nBytes)) nErrorCode = platform::ws::WSAGetLastError();
      if (nBytes != 0 || nErrorCode != 0) pSocket->OnReceive(nErrorCode);
      break;
    }
    case FD_WRITE: pSocket->OnSend(nErrorCode); break;
    case FD_OOB: pSocket->OnOutOfBandData(nErrorCode); break;
    case FD_ACCEPT: pSocket->OnAccept(nErrorCode); break;
    case FD_CONNECT: pSocket->OnConnect(nErrorCode); break;
    case FD_CLOSE: pSocket->OnClose(nErrorCode); break;
    default: break;
  }
}

BOOL AFXAPI AfxSocketInit(WSADATA* lpwsaData) {
  static std::mutex lock;
  static bool started = false;
  static WSADATA data{};
  std::lock_guard<std::mutex> g(lock);
  // WSAStartup succeeds once per process, and later calls copy the stored data. After a failure
  // started stays false, so the next call tries again.
  if (!started) {
    if (platform::ws::WSAStartup(MAKEWORD(2, 2), &data) != 0) return FALSE;
    started = true;
  }
  if (lpwsaData) *lpwsaData = data;
  return TRUE;
}
