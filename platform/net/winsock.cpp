// Winsock calls on POSIX sockets: option and record translation, Windows error codes.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

// Serves Winsock calls with Linux sockets, where a SOCKET is simply the descriptor number. A
// socket call looks that number up in one table guarded by a mutex, works on a copied record,
// makes the Linux call without holding the lock, and writes changed state back after finding the
// entry again. Failures are turned into WSA codes and left in the thread's last error. Sockets
// tied to a window are also passed to a poller and rearmed after I/O, and sockets with a TLS link
// send and receive through it. Inside platform::ws a plain name such as sockaddr_in is the Windows
// type and a leading :: picks the Linux one.
#define PLATFORM_WINSOCK_IMPL 1
#include "platform/winsock.h"
#include "platform/winkernel.h"
#include "sockets.h"

namespace platform::net {

// The table is allocated once and never deleted, so threads still running at process exit can go
// on using it. Take its lock around every access to the entries. The lock is a plain std::mutex,
// so a function that takes it must not be called with it held.
SocketTable& Sockets() {
  static SocketTable* table = new SocketTable;  // outlives the poller thread
  return *table;
}

// Pure mapping that leaves the last error alone. Unknown codes, and 0 as well, come out as
// WSAEINVAL, so a caller that may hold 0 for "no error" has to test for it first, as getsockopt
// does for SO_ERROR.
int WsaErrorFromErrno(int err) {
  switch (err) {
    // EWOULDBLOCK has the same value as EAGAIN on Linux, so a case of its own would be a duplicate
    // label.
    case EAGAIN: return WSAEWOULDBLOCK;
    // A non-blocking connect that has just begun gives EINPROGRESS on Linux, while Winsock
    // programs expect WSAEWOULDBLOCK there.
    case EINPROGRESS: return WSAEWOULDBLOCK;
    case EALREADY: return WSAEALREADY;
    case EINTR: return WSAEINTR;
    case EBADF:
    case ENOTSOCK: return WSAENOTSOCK;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    // Without more context a broken pipe reads as a reset by the peer. FailIo catches the other
    // cause, a send after the program's own shutdown, before it gets here.
    case EPIPE: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case ELOOP: return WSAELOOP;
    case ENAMETOOLONG: return WSAENAMETOOLONG;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
  }
}

}  // namespace platform::net

namespace platform::ws {

using namespace platform::net;

namespace {

// Counts successful WSAStartup calls not yet matched by WSACleanup. It is atomic because both may
// run on several threads at once.
std::atomic<int> g_startups{0};

// Returns -1 so that callers can set the error and leave in one statement. Functions that return a
// SOCKET or a pointer need their own failure value instead.
int Fail(int error) {
  SetLastError(static_cast<DWORD>(error));
  return -1;
}
// Reads errno, so it must run before any other call that could change it.
int FailErrno() { return Fail(WsaErrorFromErrno(errno)); }

// Used by calls that have no socket to look up yet. Calls on an existing socket go through Known
// instead, so they don't consult the startup count.
bool Started() {
  if (g_startups.load() > 0) return true;
  SetLastError(WSANOTINITIALISED);
  return false;
}

// Looks the socket up; false (WSAENOTSOCK) when it is not one of ours.
bool Known(SOCKET s, SocketState* copy = nullptr) {
  // Larger values, such as an invalid handle, are refused before the cast, which could otherwise
  // cut them down to the number of a real descriptor.
  if (s > 0x7fffffff) {
    SetLastError(WSAENOTSOCK);
    return false;
  }
  auto& t = Sockets();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.sockets.find(static_cast<int>(s));
  if (it == t.sockets.end()) {
    SetLastError(WSAENOTSOCK);
    return false;
  }
  // The copy is a snapshot: changes to it don't reach the table, and the entry may change or
  // vanish once the lock is released. Its tls pointer shares ownership, so the link stays alive
  // while the caller uses it, even if another thread closes the socket.
  if (copy) *copy = it->second;
  return true;
}

// Returns -1 for families that aren't handled. AF_UNSPEC passes because getaddrinfo hints may use
// it, so callers that need a concrete family must reject it themselves.
int FamilyToLinux(int af) {
  switch (af) {
    case kAfInet: return AF_INET;
    case kAfInet6: return AF_INET6;
    case kAfUnspec: return AF_UNSPEC;
    default: return -1;
  }
}
int FamilyFromLinux(int af) {
  switch (af) {
    case AF_INET: return kAfInet;
    case AF_INET6: return kAfInet6;
    default: return af;
  }
}

// Windows address record to a Linux one; false (WSAEFAULT/WSAEAFNOSUPPORT) if it is bad.
bool AddressIn(const struct sockaddr* name, int len, sockaddr_storage* out, ::socklen_t* outLen) {
  // At least the two family bytes must be present before sa_family may be read.
  if (!name || len < static_cast<int>(sizeof(u_short))) {
    SetLastError(WSAEFAULT);
    return false;
  }
  // Clears the whole storage first, so that no stack bytes remain beyond the part the record
  // fills.
  std::memset(out, 0, sizeof(*out));
  if (name->sa_family == kAfInet) {
    if (len < static_cast<int>(sizeof(sockaddr_in))) {
      SetLastError(WSAEFAULT);
      return false;
    }
    auto* in = reinterpret_cast<::sockaddr_in*>(out);
    std::memcpy(in, name, sizeof(::sockaddr_in));
    // The family is written again after the copy because the numbers can differ between the
    // systems: IPv6 is 23 on Windows and 10 on Linux. The other fields are copied byte for byte.
    in->sin_family = AF_INET;
    *outLen = sizeof(::sockaddr_in);
    return true;
  }
  if (name->sa_family == kAfInet6) {
    if (len < static_cast<int>(sizeof(sockaddr_in6))) {
      SetLastError(WSAEFAULT);
      return false;
    }
    auto* in6 = reinterpret_cast<::sockaddr_in6*>(out);
    std::memcpy(in6, name, sizeof(::sockaddr_in6));
    in6->sin6_family = AF_INET6;
    *outLen = sizeof(::sockaddr_in6);
    return true;
  }
  SetLastError(WSAEAFNOSUPPORT);
  return false;
}

// Linux address record to the caller's Windows buffer.
bool AddressOut(const sockaddr_storage& in, ::socklen_t inLen, struct sockaddr* name, int* len) {
  if (!name || !len) {
    SetLastError(WSAEFAULT);
    return false;
  }
  // An IPv4 record needs 16 bytes and an IPv6 one 28. For other families the length the kernel
  // reported is used.
  size_t need = in.ss_family == AF_INET6 ? sizeof(::sockaddr_in6) : sizeof(::sockaddr_in);
  if (in.ss_family != AF_INET && in.ss_family != AF_INET6) need = inLen;
  // A short buffer fails as a whole and nothing is written, neither a cut-off address nor a new
  // length.
  if (*len < static_cast<int>(need)) {
    SetLastError(WSAEFAULT);
    return false;
  }
  std::memcpy(name, &in, need);
  name->sa_family = static_cast<u_short>(FamilyFromLinux(in.ss_family));
  *len = static_cast<int>(need);
  return true;
}

// Changes just the O_NONBLOCK bit and keeps the other status flags. The table's nonBlocking field
// is not touched here, so the caller has to keep it in step.
void SetNonBlocking(int fd, bool on) {
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK));
}

// Assigns a whole new record, so nothing from an earlier socket with the same descriptor number
// survives.
void Register(int fd, int type, bool nonBlocking) {
  auto& t = Sockets();
  std::lock_guard<std::mutex> g(t.lock);
  SocketState st;
  st.fd = fd;
  st.type = type;
  st.nonBlocking = nonBlocking;
  // A datagram socket has no connection to wait for and counts as connected from the start.
  st.connected = type == SOCK_DGRAM;
  t.sockets[fd] = st;
}

// A blocking call that ran into its SO_RCVTIMEO/SO_SNDTIMEO ends with WSAETIMEDOUT.
int FailIo(int fd) {
  // Saved at once, because taking the lock and searching the table come before its last use.
  int err = errno;
  if (err == EAGAIN || err == EWOULDBLOCK) {
    auto& t = Sockets();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.sockets.find(fd);
    // EAGAIN has two meanings here. On a socket the table holds as blocking it can only come from
    // an expired timeout; on a non-blocking one it means try again later. This is why nonBlocking
    // must match the descriptor's real mode.
    if (it != t.sockets.end() && !it->second.nonBlocking) return Fail(WSAETIMEDOUT);
    return Fail(WSAEWOULDBLOCK);
  }
  if (err == EPIPE) {
    auto& t = Sockets();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.sockets.find(fd);
    // A broken pipe after the program shut down its own sending side is WSAESHUTDOWN; otherwise it
    // falls through and becomes WSAECONNRESET.
    if (it != t.sockets.end() && it->second.sendShut) return Fail(WSAESHUTDOWN);
  }
  return FailErrno();
}

// Runs the handshake of a socket that has no poller to drive it: to the end on a blocking
// socket, one step on a non-blocking one. 0, or the WSA error to fail with.
int DriveHandshake(TlsLink& link, int fd, bool blocking) {
  // One deadline covers the whole handshake, not each wait. With a limit of 5000 ms and 1200 ms
  // already used, the next poll waits at most 3800 ms.
  const long long deadline = SteadyMs() + TlsTimeoutMs(link);
  for (;;) {
    TlsStep step = TlsHandshake(link, fd);
    if (step == TlsStep::Done) return 0;
    if (step == TlsStep::Failed) return TlsFailureCode(link);
    // A non-blocking caller gets one step per call, so each later send or recv carries the
    // handshake on from where it stopped.
    if (!blocking) return WSAEWOULDBLOCK;
    long long left = deadline - SteadyMs();
    pollfd p{fd, short(step == TlsStep::WantRead ? POLLIN : POLLOUT), 0};
    // With no time left the poll is skipped and rc is 0, the same as a poll that timed out. An
    // interrupted poll gives -1 with EINTR and goes round again with the time that remains.
    int rc = left > 0 ? ::poll(&p, 1, int(left)) : 0;
    if (rc < 0 && errno != EINTR) return WsaErrorFromErrno(errno);
    if (rc == 0) {
      // Marks the link as failed by timeout first, so that the code read on the next line reflects
      // it.
      TlsTimedOut(link);
      return TlsFailureCode(link);
    }
  }
}

// Before sending or receiving on a TLS socket: 0 when the handshake is done.
int TlsReady(const SocketState& st) {
  if (TlsEstablished(*st.tls)) return 0;
  // A failed handshake is checked before the connection state, so later calls report its own error
  // again rather than start another handshake.
  int failed = TlsFailureCode(*st.tls);
  if (failed) return failed;
  if (st.hwnd || st.connecting || !st.connected) return WSAENOTCONN;  // FD_CONNECT has not come yet
  return DriveHandshake(*st.tls, st.fd, !st.nonBlocking);
}

}  // namespace

// Must be called on a stream socket before connect or listen, and only once; the handshake itself
// comes later, in connect or on first use.
int WSAEnableTls(SOCKET s, const TLS_CLIENT_OPTIONS* options) {
  SocketState st;
  if (!Known(s, &st)) return -1;
  // cbSize lets the caller state how large its structure is; a smaller one than expected is
  // refused before the other fields are read.
  if (!options || options->cbSize < sizeof(TLS_CLIENT_OPTIONS)) return Fail(WSAEFAULT);
  if (st.type != SOCK_STREAM || st.listening || options->dwFlags != 0) return Fail(WSAEINVAL);
  if (st.connected || st.connecting) return Fail(WSAEISCONN);
  if (st.tls) return Fail(WSAEINVAL);
  int error = 0;
  std::string text;
  std::shared_ptr<TlsLink> link = TlsCreate(options->pszHostName, options->pszTrustFile,
                                            static_cast<int>(options->dwHandshakeTimeoutMs), &error, &text);
  {
    auto& t = Sockets();
    std::lock_guard<std::mutex> g(t.lock);
    // The link was created without the lock, so another thread may have closed the socket in the
    // meantime and the entry has to be found again.
    auto it = t.sockets.find(static_cast<int>(s));
    if (it == t.sockets.end()) return Fail(WSAENOTSOCK);
    it->second.tls = link;
  }
  // Checked only after the link is stored, so a link that came back with an error can still give
  // its text through WSAGetTlsError.
  if (error) return Fail(error);
  SetLastError(0);
  return 0;
}

int WSAGetTlsError(SOCKET s, char* text, int size) {
  // Ends the buffer at once, so the caller finds an empty string when the socket is unknown or has
  // no TLS link.
  if (text && size > 0) *text = 0;
  SocketState st;
  if (!Known(s, &st) || !st.tls) return 0;
  return TlsErrorText(*st.tls, text, size);
}

// Reports failure through its return value and leaves the last error alone, and only a successful
// call raises the count.
int WSAStartup(WORD versionRequested, WSAData* data) {
  if (!data) return WSAEFAULT;
  BYTE major = LOBYTE(versionRequested);
  if (major < 1) return WSAVERNOTSUPPORTED;
  std::memset(data, 0, sizeof(*data));
  // The major version sits in the low byte. A request for 1.1 is answered with 1.1, while 2.0 or
  // anything higher is answered with 2.2.
  data->wVersion = major >= 2 ? MAKEWORD(2, 2) : versionRequested;
  data->wHighVersion = MAKEWORD(2, 2);
  data->iMaxSockets = 0;
  data->iMaxUdpDg = 0;
  std::strcpy(data->szDescription, "WinSock 2.0");
  std::strcpy(data->szSystemStatus, "Running");
  ++g_startups;
  return 0;
}

int WSACleanup() {
  int n = g_startups.load();
  // A failed exchange reloads n, so the loop ends either after lowering the count by one or on
  // finding it at zero. The count therefore can't go negative when two threads clean up together.
  // Open sockets are not closed.
  while (n > 0 && !g_startups.compare_exchange_weak(n, n - 1)) {
  }
  if (n <= 0) return Fail(WSANOTINITIALISED);
  return 0;
}

// Winsock and the rest of the Windows layer share one last-error value, so any later call that
// sets it replaces the socket error.
int WSAGetLastError() { return static_cast<int>(GetLastError()); }
void WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }

SOCKET socket(int af, int type, int protocol) {
  if (!Started()) return kInvalidSocket;
  int family = FamilyToLinux(af);
  if (family < 0 || family == AF_UNSPEC) {
    SetLastError(WSAEAFNOSUPPORT);
    return kInvalidSocket;
  }
  // SOCK_CLOEXEC keeps the descriptor from passing to programs started with exec. The flag is not
  // part of the type that gets registered.
  int fd = ::socket(family, type | SOCK_CLOEXEC, protocol);
  if (fd < 0) {
    FailErrno();
    return kInvalidSocket;
  }
  Register(fd, type, false);
  SetLastError(0);
  return static_cast<SOCKET>(fd);
}

int closesocket(SOCKET s) {
  SocketState st;
  if (!Known(s, &st)) return -1;
  int fd = static_cast<int>(s);
  // Comes before the close because the link still needs an open descriptor. The copy in st keeps
  // the link alive after the entry is erased.
  if (st.tls) TlsShutdown(*st.tls);
  {
    // Leaves the table and the poller together: the poller touches a number only while it
    // is in the table, so nothing of it runs on the descriptor once it is closed below.
    auto& t = Sockets();
    std::lock_guard<std::mutex> g(t.lock);
    t.sockets.erase(fd);
    // Runs with the table lock held, so it must not take that lock itself.
    PollerRemove(fd);
  }
  // Linux has already released the descriptor when close returns EINTR, so this counts as success.
  // Closing again could hit a number another thread has just been given.
  if (::close(fd) != 0 && errno != EINTR) return FailErrno();
  return 0;
}

int bind(SOCKET s, const struct sockaddr* name, int nameLen) {
  if (!Known(s)) return -1;
  sockaddr_storage addr;
  ::socklen_t len;
  if (!AddressIn(name, nameLen, &addr, &len)) return -1;
  if (::bind(static_cast<int>(s), reinterpret_cast<::sockaddr*>(&addr), len) != 0) return FailErrno();
  return 0;
}

int listen(SOCKET s, int backlog) {
  if (!Known(s)) return -1;
  // Negative or oversized values, including the large constant Windows programs pass for
  // "maximum", become the system's limit.
  if (backlog > SOMAXCONN || backlog < 0) backlog = SOMAXCONN;
  if (::listen(static_cast<int>(s), backlog) != 0) return FailErrno();
  auto& t = Sockets();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.sockets.find(static_cast<int>(s));
  if (it != t.sockets.end()) {
    it->second.listening = true;
    // A window may have been attached before listen; the poller has to learn that the socket now
    // waits for connections.
    if (it->second.hwnd) PollerUpdate(it->second);
  }
  return 0;
}

SOCKET accept(SOCKET s, struct sockaddr* addr, int* addrLen) {
  SocketState st;
  if (!Known(s, &st)) return kInvalidSocket;
  // Tested before accepting, so that a bad argument doesn't take a connection off the queue.
  if (addr && !addrLen) {
    SetLastError(WSAEFAULT);
    return kInvalidSocket;
  }
  sockaddr_storage peer;
  ::socklen_t len = sizeof(peer);
  int fd;
  do {
    fd = ::accept4(static_cast<int>(s), reinterpret_cast<::sockaddr*>(&peer), &len, SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  // Rearm may change errno, so the value from accept4 is kept and put back before FailIo reads it.
  int err = errno;
  // Calling accept is what enables the next FD_ACCEPT in Winsock, whether or not this call
  // succeeded.
  if (st.hwnd) Rearm(static_cast<int>(s), FD_ACCEPT);
  if (fd < 0) {
    errno = err;
    FailIo(static_cast<int>(s));
    return kInvalidSocket;
  }
  // The new descriptor is not in the table yet and the caller will never learn its number, so it
  // must be closed here or it would leak.
  if (addr && !AddressOut(peer, len, addr, addrLen)) {
    ::close(fd);
    return kInvalidSocket;
  }
  {
    // An accepted socket takes over the listening socket's event selection.
    auto& t = Sockets();
    std::lock_guard<std::mutex> g(t.lock);
    SocketState ns;
    ns.fd = fd;
    ns.type = st.type;
    ns.connected = true;
    if (st.hwnd) {
      ns.hwnd = st.hwnd;
      ns.msg = st.msg;
      ns.events = st.events;
      // FD_ACCEPT and FD_CONNECT are left out, since neither can happen on a socket that is
      // already connected.
      ns.armed = st.events & (FD_READ | FD_WRITE | FD_CLOSE | FD_OOB);
      ns.nonBlocking = true;
      // Linux doesn't pass O_NONBLOCK on from the listening socket, so it is set explicitly to
      // match the record.
      SetNonBlocking(fd, true);
    }
    // The poller gets the entry in the table, not the local copy, which ends with this block.
    auto& slot = t.sockets[fd] = ns;
    if (slot.hwnd) PollerUpdate(slot);
  }
  SetLastError(0);
  return static_cast<SOCKET>(fd);
}

int connect(SOCKET s, const struct sockaddr* name, int nameLen) {
  SocketState st;
  if (!Known(s, &st)) return -1;
  sockaddr_storage addr;
  ::socklen_t len;
  if (!AddressIn(name, nameLen, &addr, &len)) return -1;
  int fd = static_cast<int>(s);
  int rc = ::connect(fd, reinterpret_cast<::sockaddr*>(&addr), len);
  if (rc == 0) {
    {
      auto& t = Sockets();
      std::lock_guard<std::mutex> g(t.lock);
      auto it = t.sockets.find(fd);
      if (it != t.sockets.end()) {
        // Even when the connection is made at once, a stream socket with a window is marked as
        // connecting, so that the poller delivers the event the program waits for.
        if (it->second.hwnd && it->second.type != SOCK_DGRAM) {
          it->second.connecting = true;  // FD_CONNECT still comes, through the poller
          PollerUpdate(it->second);
          return 0;
        }
        it->second.connected = true;
      }
    }
    // The table lock has been released by now; the handshake may wait on the network and would
    // otherwise hold up all other socket calls. A non-blocking socket without a window runs it
    // from send and recv instead.
    if (st.tls && !st.nonBlocking) {
      int err = DriveHandshake(*st.tls, fd, true);
      if (err) return Fail(err);
    }
    return 0;
  }
  int err = errno;
  if (err == EINPROGRESS) {
    auto& t = Sockets();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.sockets.find(fd);
    if (it != t.sockets.end()) {
      // The flag stays set until the poller or select sees the connect end; until then TlsReady
      // answers WSAENOTCONN.
      it->second.connecting = true;
      if (it->second.hwnd) PollerUpdate(it->second);
    }
    // Not a real failure: Winsock programs read this code as "connect under way".
    return Fail(WSAEWOULDBLOCK);
  }
  if (err == EINTR && !st.nonBlocking) {
    // Blocking connect interrupted: the connection goes on; wait for it.
    pollfd p{fd, POLLOUT, 0};
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
    // Being writable only means that the attempt has ended. SO_ERROR tells whether it worked, with
    // 0 for success.
    int soerr = 0;
    ::socklen_t l = sizeof(soerr);
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soerr, &l);
    if (soerr) return Fail(WsaErrorFromErrno(soerr));
    {
      auto& t = Sockets();
      std::lock_guard<std::mutex> g(t.lock);
      auto it = t.sockets.find(fd);
      if (it != t.sockets.end()) it->second.connected = true;
    }
    if (st.tls) {
      int herr = DriveHandshake(*st.tls, fd, true);
      if (herr) return Fail(herr);
    }
    return 0;
  }
  if (err == EALREADY) return Fail(WSAEALREADY);
  return Fail(WsaErrorFromErrno(err));
}

int send(SOCKET s, const char* buf, int len, int flags) {
  SocketState st;
  if (!Known(s, &st)) return -1;
  // A null buffer is accepted when the length is 0.
  if (len < 0 || (!buf && len > 0)) return Fail(WSAEFAULT);
  if (st.tls) {
    if (flags & (kMsgOob | kMsgDontRoute)) return Fail(WSAEOPNOTSUPP);
    int err = TlsReady(st);
    if (err) {
      // Winsock sends FD_WRITE again only after a send has failed with WSAEWOULDBLOCK, so the
      // event is rearmed here and not after a success.
      if (err == WSAEWOULDBLOCK && st.hwnd) Rearm(st.fd, FD_WRITE);
      return Fail(err);
    }
    int n = TlsSend(*st.tls, buf, len, &err);
    if (n < 0) {
      if (err == WSAEWOULDBLOCK && st.hwnd) Rearm(st.fd, FD_WRITE);
      return Fail(err);
    }
    return n;
  }
  // Without this flag a send to a closed connection raises SIGPIPE, which by default ends the
  // process. With it the call fails with EPIPE, which FailIo translates.
  int lf = MSG_NOSIGNAL;
  if (flags & kMsgOob) lf |= MSG_OOB;
  if (flags & kMsgDontRoute) lf |= MSG_DONTROUTE;
  int fd = static_cast<int>(s);
  ssize_t n;
  do {
    n = ::send(fd, buf, static_cast<size_t>(len), lf);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    int err = errno;
    if ((err == EAGAIN || err == EWOULDBLOCK) && st.hwnd) Rearm(fd, FD_WRITE);
    // Restores the value from send, since Rearm may have changed errno and FailIo reads it.
    errno = err;
    return FailIo(fd);
  }
  return static_cast<int>(n);
}

int recv(SOCKET s, char* buf, int len, int flags) {
  SocketState st;
  if (!Known(s, &st)) return -1;
  if (len < 0 || (!buf && len > 0)) return Fail(WSAEFAULT);
  if (st.tls) {
    // Urgent data and waiting for a full buffer are refused on TLS sockets; peeking is passed to
    // the link.
    if (flags & (kMsgOob | kMsgWaitAll)) return Fail(WSAEOPNOTSUPP);
    int err = TlsReady(st);
    if (err) return Fail(err);
    bool more = false;
    int n = TlsRecv(*st.tls, buf, len, (flags & kMsgPeek) != 0, &err, &more);
    if (st.hwnd) {
      Rearm(st.fd, FD_READ);
      if (more) PostArmed(st.fd, FD_READ);  // decrypted bytes the descriptor no longer shows
    }
    if (n < 0) return Fail(err);
    return n;
  }
  int lf = 0;
  if (flags & kMsgOob) lf |= MSG_OOB;
  if (flags & kMsgPeek) lf |= MSG_PEEK;
  if (flags & kMsgWaitAll) lf |= MSG_WAITALL;
  int fd = static_cast<int>(s);
  ssize_t n;
  do {
    n = ::recv(fd, buf, static_cast<size_t>(len), lf);
  } while (n < 0 && errno == EINTR);
  int err = errno;
  // Each receive enables the next event of its kind, also after an error, so a program that reads
  // once per message keeps getting messages.
  if (st.hwnd) Rearm(fd, (flags & kMsgOob) ? FD_OOB : FD_READ);
  if (n < 0) {
    errno = err;
    return FailIo(fd);
  }
  return static_cast<int>(n);
}

int sendto(SOCKET s, const char* buf, int len, int flags, const struct sockaddr* to, int toLen) {
  // Without an address this is an ordinary send, including its TLS path and its retry after a
  // signal.
  if (!to) return send(s, buf, len, flags);
  if (!Known(s)) return -1;
  sockaddr_storage addr;
  ::socklen_t alen;
  if (!AddressIn(to, toLen, &addr, &alen)) return -1;
  if (len < 0 || (!buf && len > 0)) return Fail(WSAEFAULT);
  ssize_t n = ::sendto(static_cast<int>(s), buf, static_cast<size_t>(len), MSG_NOSIGNAL,
                       reinterpret_cast<::sockaddr*>(&addr), alen);
  if (n < 0) return FailIo(static_cast<int>(s));
  return static_cast<int>(n);
}

int recvfrom(SOCKET s, char* buf, int len, int flags, struct sockaddr* from, int* fromLen) {
  SocketState st;
  if (!Known(s, &st)) return -1;
  if (len < 0 || (!buf && len > 0)) return Fail(WSAEFAULT);
  sockaddr_storage addr;
  ::socklen_t alen = sizeof(addr);
  int lf = (flags & kMsgPeek) ? MSG_PEEK : 0;
  ssize_t n = ::recvfrom(static_cast<int>(s), buf, static_cast<size_t>(len), lf, reinterpret_cast<::sockaddr*>(&addr),
                         &alen);
  int err = errno;
  if (st.hwnd) Rearm(static_cast<int>(s), FD_READ);
  if (n < 0) {
    errno = err;
    return FailIo(static_cast<int>(s));
  }
  // A connected stream socket reports no sender, which leaves alen at 0; the caller's address
  // buffer then stays as it was.
  if (from && fromLen && alen > 0 && !AddressOut(addr, alen, from, fromLen)) return -1;
  return static_cast<int>(n);
}

int shutdown(SOCKET s, int how) {
  if (!Known(s)) return -1;
  // 0 stops receiving, 1 sending and 2 both. Any other value maps to -1 and is refused.
  int h = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : how == 2 ? SHUT_RDWR : -1;
  if (h < 0) return Fail(WSAEINVAL);
  if (how != 0) {
    SocketState st;
    // The TLS link is ended first, while the descriptor can still send.
    if (Known(s, &st) && st.tls) TlsShutdown(*st.tls);
  }
  if (::shutdown(static_cast<int>(s), h) != 0) return FailErrno();
  if (how != 0) {
    auto& t = Sockets();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.sockets.find(static_cast<int>(s));
    // Set only after the shutdown succeeded. FailIo uses it to report WSAESHUTDOWN instead of a
    // reset on later sends.
    if (it != t.sockets.end()) it->second.sendShut = true;
  }
  return 0;
}

// A Windows fd_set is a counted array of handles, not a bit mask, so this searches it. The second
// bound keeps a wrong count from reading past the array.
int __WSAFDIsSet(SOCKET s, fd_set* set) {
  if (!set) return 0;
  for (u_int i = 0; i < set->fd_count && i < kFdSetSize; ++i)
    if (set->fd_array[i] == s) return 1;
  return 0;
}

// Merges the three sets into one poll list, waits, then rewrites each set with the sockets that
// are ready. The first argument is ignored, as on Windows.
int select(int, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const struct timeval* timeout) {
  std::vector<pollfd> fds;
  std::vector<SOCKET> ids;
  // Gives each distinct socket one poll entry, with ids and fds sharing an index. A socket in both
  // the read and the write set gets a single entry with POLLIN and POLLOUT combined.
  auto add = [&](fd_set* set, short events) -> bool {
    if (!set) return true;
    if (set->fd_count > kFdSetSize) return false;
    for (u_int i = 0; i < set->fd_count; ++i) {
      SOCKET s = set->fd_array[i];
      if (!Known(s)) return false;
      size_t k = 0;
      while (k < ids.size() && ids[k] != s) ++k;
      if (k == ids.size()) {
        ids.push_back(s);
        fds.push_back(pollfd{static_cast<int>(s), 0, 0});
      }
      fds[k].events |= events;
    }
    return true;
  };
  if (!add(readfds, POLLIN) || !add(writefds, POLLOUT) || !add(exceptfds, POLLPRI)) {
    if (GetLastError() != WSAENOTSOCK) SetLastError(WSAEINVAL);
    return -1;
  }
  // Winsock refuses a select without sockets, so it can't serve as a sleep the way it does on
  // POSIX.
  if (fds.empty()) return Fail(WSAEINVAL);
  // No timeout means waiting without limit, which poll expresses as -1.
  int ms = -1;
  if (timeout) {
    if (timeout->tv_sec < 0 || timeout->tv_usec < 0) return Fail(WSAEINVAL);
    // Microseconds are rounded up, so a short wait doesn't turn into a busy loop: 1 s and 1 µs
    // give 1000 + 1 = 1001 ms, while 0 and 0 stay 0.
    long long total = static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000;
    ms = total > 0x7fffffff ? 0x7fffffff : static_cast<int>(total);
  }
  // TLS sockets holding decrypted bytes are readable whatever the descriptor says.
  std::vector<char> tlsReadable(fds.size(), 0);
  for (size_t i = 0; i < fds.size(); ++i) {
    SocketState st;
    if ((fds[i].events & POLLIN) && Known(ids[i], &st) && st.tls && TlsPending(*st.tls)) {
      tlsReadable[i] = 1;
      // Data is already at hand, so poll must not wait; it still runs to collect the state of the
      // other sockets.
      ms = 0;
    }
  }
  int rc;
  do {
    rc = ::poll(fds.data(), fds.size(), ms);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) return FailErrno();

  // Sockets with a connect in progress report failure in the exception set, success
  // in the write set; a listening socket is readable with a connection waiting.
  std::vector<SocketState> states(fds.size());
  // Read after the wait, so these records show which sockets still have a connect in progress.
  for (size_t i = 0; i < fds.size(); ++i) Known(ids[i], &states[i]);
  // Filters one set in place: out never gets ahead of i, so no entry is overwritten before it has
  // been read.
  auto fill = [&](fd_set* set, int which) -> int {
    if (!set) return 0;
    u_int out = 0;
    for (u_int i = 0; i < set->fd_count; ++i) {
      SOCKET s = set->fd_array[i];
      size_t k = 0;
      while (k < ids.size() && ids[k] != s) ++k;
      short re = fds[k].revents;
      bool hit = false;
      // A hang-up counts as readable because a recv will then return at once. An error does too,
      // except during a connect, where it belongs in the exception set.
      if (which == 0) hit = tlsReadable[k] || (re & (POLLIN | POLLHUP | (states[k].connecting ? 0 : POLLERR))) != 0;
      if (which == 1) hit = (re & POLLOUT) && !(states[k].connecting && (re & POLLERR));
      if (which == 2) hit = (re & POLLPRI) || (states[k].connecting && (re & POLLERR));
      if (hit) set->fd_array[out++] = s;
    }
    set->fd_count = out;
    return static_cast<int>(out);
  };
  // Adds up the sets, so a socket that is ready for both reading and writing counts twice.
  int total = fill(readfds, 0) + fill(writefds, 1) + fill(exceptfds, 2);
  // A connect that select saw finish is no longer in progress.
  for (size_t i = 0; i < fds.size(); ++i) {
    // Sockets with a window are left out, because the poller finishes their connects and reports
    // them.
    if (states[i].connecting && (fds[i].revents & (POLLOUT | POLLERR | POLLHUP)) && !states[i].hwnd) {
      auto& t = Sockets();
      std::lock_guard<std::mutex> g(t.lock);
      auto it = t.sockets.find(fds[i].fd);
      if (it != t.sockets.end()) {
        int soerr = 0;
        ::socklen_t l = sizeof(soerr);
        ::getsockopt(fds[i].fd, SOL_SOCKET, SO_ERROR, &soerr, &l);
        it->second.connecting = false;
        it->second.connected = soerr == 0;
        it->second.pendingError = soerr;  // reading SO_ERROR cleared it; keep it for the caller
      }
    }
  }
  return total;
}

int ioctlsocket(SOCKET s, long cmd, u_long* argp) {
  SocketState st;
  if (!Known(s, &st)) return -1;
  if (!argp) return Fail(WSAEFAULT);
  int fd = static_cast<int>(s);
  if (cmd == kFionBio) {
    bool on = *argp != 0;
    if (!on && st.hwnd) return Fail(WSAEINVAL);  // async sockets stay non-blocking
    SetNonBlocking(fd, on);
    auto& t = Sockets();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.sockets.find(fd);
    // FailIo chooses between a timeout and WSAEWOULDBLOCK by this field, so it has to follow the
    // descriptor's mode.
    if (it != t.sockets.end()) it->second.nonBlocking = on;
    return 0;
  }
  if (cmd == kFionRead) {
    int n = 0;
    if (::ioctl(fd, FIONREAD, &n) != 0) return FailErrno();
    *argp = static_cast<u_long>(n < 0 ? 0 : n);
    return 0;
  }
  if (cmd == kSiocAtMark) {
    int mark = 0;
    if (::ioctl(fd, SIOCATMARK, &mark) != 0) return FailErrno();
    *argp = mark ? 0 : 1;  // Windows answers TRUE when no urgent data is waiting
    return 0;
  }
  return Fail(WSAEINVAL);
}

namespace {

// Options whose value is a Windows BOOL/int and a Linux int.
bool IntOption(int level, int name, int* llevel, int* lname) {
  if (level == kSolSocket) {
    *llevel = SOL_SOCKET;
    switch (name) {
      case kSoDebug: *lname = SO_DEBUG; return true;
      case kSoAcceptConn: *lname = SO_ACCEPTCONN; return true;
      case kSoReuseAddr: *lname = SO_REUSEADDR; return true;
      case kSoKeepAlive: *lname = SO_KEEPALIVE; return true;
      case kSoDontRoute: *lname = SO_DONTROUTE; return true;
      case kSoBroadcast: *lname = SO_BROADCAST; return true;
      case kSoOobInline: *lname = SO_OOBINLINE; return true;
      case kSoSndBuf: *lname = SO_SNDBUF; return true;
      case kSoRcvBuf: *lname = SO_RCVBUF; return true;
      case kSoSndLowat: *lname = SO_SNDLOWAT; return true;
      case kSoRcvLowat: *lname = SO_RCVLOWAT; return true;
      case kSoType: *lname = SO_TYPE; return true;
      default: return false;
    }
  }
  if (level == kIpProtoTcp && name == kTcpNoDelay) {
    *llevel = IPPROTO_TCP;
    *lname = TCP_NODELAY;
    return true;
  }
  return false;
}

template <class F>
void Remember(int fd, F f) {
  // Runs f on the live entry with the table lock held, so f must not call Known or anything else
  // that takes the lock. If the socket is gone, nothing happens.
  auto& t = Sockets();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.sockets.find(fd);
  if (it != t.sockets.end()) f(it->second);
}

}  // namespace

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
  if (!Known(s)) return -1;
  int fd = static_cast<int>(s);
  if (!optval) return Fail(WSAEFAULT);
  if (level == kSolSocket && optname == kSoLinger) {
    if (optlen < static_cast<int>(sizeof(linger))) return Fail(WSAEFAULT);
    linger w;
    // Copied because the caller's buffer need not be aligned. The Windows fields are 16 bits wide
    // and the Linux ones are ints, so each is converted by itself.
    std::memcpy(&w, optval, sizeof(w));
    ::linger l{w.l_onoff ? 1 : 0, w.l_linger};
    if (::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof(l)) != 0) return FailErrno();
    return 0;
  }
  if (level == kSolSocket && optname == kSoDontLinger) {
    if (optlen < static_cast<int>(sizeof(int))) return Fail(WSAEFAULT);
    int v;
    std::memcpy(&v, optval, sizeof(v));
    ::linger l{v ? 0 : 1, 0};
    if (::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof(l)) != 0) return FailErrno();
    return 0;
  }
  if (level == kSolSocket && (optname == kSoRcvTimeo || optname == kSoSndTimeo)) {
    if (optlen < static_cast<int>(sizeof(DWORD))) return Fail(WSAEFAULT);
    DWORD ms;
    // Windows gives the timeout as milliseconds in a DWORD, Linux wants a timeval: 2500 becomes 2
    // s and 500000 µs. Zero means no timeout on both.
    std::memcpy(&ms, optval, sizeof(ms));
    ::timeval tv{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
    if (::setsockopt(fd, SOL_SOCKET, optname == kSoRcvTimeo ? SO_RCVTIMEO : SO_SNDTIMEO, &tv, sizeof(tv)) != 0)
      return FailErrno();
    // The exact value is remembered because the kernel may round it; getsockopt compares against
    // it.
    Remember(fd, [&](SocketState& st) { (optname == kSoRcvTimeo ? st.rcvTimeo : st.sndTimeo) = ms; });
    return 0;
  }
  if (level == kSolSocket && optname == kSoExclusiveAddrUse) return 0;  // Linux never shares a bound port
  int llevel, lname;
  if (!IntOption(level, optname, &llevel, &lname)) return Fail(WSAENOPROTOOPT);
  int v = 0;
  if (optlen >= static_cast<int>(sizeof(int)))
    std::memcpy(&v, optval, sizeof(int));
  else if (optlen >= 1)
    v = static_cast<unsigned char>(optval[0]);  // Windows takes a one-byte BOOL too
  else
    return Fail(WSAEFAULT);
  // Keeps the size the program asked for, since v is about to be halved and getsockopt should
  // answer with the original.
  const int asked = v;
  // A request for 65536 is passed as 32768, which Linux doubles back to 65536. A request for 1
  // would halve to 0 and is passed unchanged. Comparing lname without the level works because
  // TCP_NODELAY shares no number with the buffer options.
  if (lname == SO_RCVBUF || lname == SO_SNDBUF) v = v / 2 > 0 ? v / 2 : v;  // Linux doubles it
  if (::setsockopt(fd, llevel, lname, &v, sizeof(v)) != 0) return FailErrno();
  if (lname == SO_RCVBUF || lname == SO_SNDBUF)
    Remember(fd, [&](SocketState& st) { (lname == SO_RCVBUF ? st.rcvBuf : st.sndBuf) = asked; });
  return 0;
}

int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen) {
  if (!Known(s)) return -1;
  int fd = static_cast<int>(s);
  if (!optval || !optlen) return Fail(WSAEFAULT);
  if (level == kSolSocket && optname == kSoLinger) {
    if (*optlen < static_cast<int>(sizeof(linger))) return Fail(WSAEFAULT);
    ::linger l{};
    ::socklen_t len = sizeof(l);
    if (::getsockopt(fd, SOL_SOCKET, SO_LINGER, &l, &len) != 0) return FailErrno();
    linger w{static_cast<u_short>(l.l_onoff ? 1 : 0), static_cast<u_short>(l.l_linger)};
    std::memcpy(optval, &w, sizeof(w));
    *optlen = sizeof(w);
    return 0;
  }
  if (level == kSolSocket && (optname == kSoRcvTimeo || optname == kSoSndTimeo)) {
    if (*optlen < static_cast<int>(sizeof(DWORD))) return Fail(WSAEFAULT);
    ::timeval tv{};
    ::socklen_t len = sizeof(tv);
    if (::getsockopt(fd, SOL_SOCKET, optname == kSoRcvTimeo ? SO_RCVTIMEO : SO_SNDTIMEO, &tv, &len) != 0)
      return FailErrno();
    DWORD ms = static_cast<DWORD>(tv.tv_sec * 1000 + tv.tv_usec / 1000);
    SocketState st;
    // If the kernel's value and the remembered one fall in the same ten-millisecond step, the
    // remembered one is returned. Set 1005 and read back 1008: both divide to 100, so the program
    // sees 1005. Otherwise the kernel's value stands.
    if (Known(s, &st) && (optname == kSoRcvTimeo ? st.rcvTimeo : st.sndTimeo) / 10 == ms / 10)
      ms = optname == kSoRcvTimeo ? st.rcvTimeo : st.sndTimeo;
    std::memcpy(optval, &ms, sizeof(ms));
    *optlen = sizeof(ms);
    return 0;
  }
  if (level == kSolSocket && optname == kSoError) {
    if (*optlen < static_cast<int>(sizeof(int))) return Fail(WSAEFAULT);
    int err = 0;
    {
      auto& t = Sockets();
      std::lock_guard<std::mutex> g(t.lock);
      auto it = t.sockets.find(fd);
      // Takes an error that select saved and leaves 0 behind, so it is reported once, just as
      // reading SO_ERROR clears it.
      if (it != t.sockets.end()) std::swap(err, it->second.pendingError);
    }
    ::socklen_t len = sizeof(err);
    if (!err && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return FailErrno();
    // Both sources hold Linux codes, hence the translation; 0 has to stay 0 because the mapping
    // would turn it into WSAEINVAL.
    int w = err ? WsaErrorFromErrno(err) : 0;
    std::memcpy(optval, &w, sizeof(w));
    *optlen = sizeof(w);
    return 0;
  }
  int llevel, lname;
  if (!IntOption(level, optname, &llevel, &lname)) return Fail(WSAENOPROTOOPT);
  if (*optlen < static_cast<int>(sizeof(int))) return Fail(WSAEFAULT);
  int v = 0;
  ::socklen_t len = sizeof(v);
  if (::getsockopt(fd, llevel, lname, &v, &len) != 0) return FailErrno();
  if (lname == SO_REUSEADDR || lname == SO_KEEPALIVE || lname == TCP_NODELAY || lname == SO_BROADCAST ||
      lname == SO_ACCEPTCONN || lname == SO_OOBINLINE || lname == SO_DEBUG || lname == SO_DONTROUTE)
    v = v ? 1 : 0;
  if (lname == SO_RCVBUF || lname == SO_SNDBUF) {
    SocketState st;
    // Answers with the size set earlier instead of the kernel's figure. A socket whose size was
    // never set reports what the kernel says.
    if (Known(s, &st) && (lname == SO_RCVBUF ? st.rcvBuf : st.sndBuf) > 0) v = lname == SO_RCVBUF ? st.rcvBuf : st.sndBuf;
  }
  std::memcpy(optval, &v, sizeof(v));
  *optlen = sizeof(v);
  return 0;
}

int getpeername(SOCKET s, struct sockaddr* name, int* nameLen) {
  if (!Known(s)) return -1;
  sockaddr_storage addr;
  ::socklen_t len = sizeof(addr);
  if (::getpeername(static_cast<int>(s), reinterpret_cast<::sockaddr*>(&addr), &len) != 0) return FailErrno();
  return AddressOut(addr, len, name, nameLen) ? 0 : -1;
}

int getsockname(SOCKET s, struct sockaddr* name, int* nameLen) {
  if (!Known(s)) return -1;
  sockaddr_storage addr;
  ::socklen_t len = sizeof(addr);
  if (::getsockname(static_cast<int>(s), reinterpret_cast<::sockaddr*>(&addr), &len) != 0) return FailErrno();
  // Linux returns an all-zero address for an IPv4 socket that was never bound, where Winsock fails
  // with WSAEINVAL.
  if (addr.ss_family == AF_INET && reinterpret_cast<::sockaddr_in*>(&addr)->sin_port == 0 &&
      reinterpret_cast<::sockaddr_in*>(&addr)->sin_addr.s_addr == 0) {
    return Fail(WSAEINVAL);  // not bound
  }
  return AddressOut(addr, len, name, nameLen) ? 0 : -1;
}

// ---- Names ---------------------------------------------------------------------------

int gethostname(char* name, int nameLen) {
  if (!Started()) return -1;
  if (!name || nameLen <= 0) return Fail(WSAEFAULT);
  char buf[256];
  if (::gethostname(buf, sizeof(buf)) != 0) return FailErrno();
  // A name that was cut short may lack its terminator, so one is forced before strlen.
  buf[sizeof(buf) - 1] = 0;
  size_t n = std::strlen(buf);
  // The terminator needs room too: a name of 4 characters requires nameLen of at least 5.
  if (static_cast<int>(n) >= nameLen) return Fail(WSAEFAULT);
  std::memcpy(name, buf, n + 1);
  return 0;
}

namespace {

// Must be called right after the failed lookup, because the EAI_SYSTEM case reads errno.
int ErrorFromGai(int rc) {
  switch (rc) {
    case EAI_NONAME: return WSAHOST_NOT_FOUND;
#ifdef EAI_NODATA
    case EAI_NODATA: return WSANO_DATA;
#endif
    case EAI_AGAIN: return WSATRY_AGAIN;
    case EAI_FAIL: return WSANO_RECOVERY;
    case EAI_FAMILY: return WSAEAFNOSUPPORT;
    case EAI_MEMORY: return WSA_NOT_ENOUGH_MEMORY;
    case EAI_SERVICE: return WSATYPE_NOT_FOUND;
    case EAI_SOCKTYPE: return WSAESOCKTNOSUPPORT;
    case EAI_BADFLAGS: return WSAEINVAL;
    case EAI_SYSTEM: return WsaErrorFromErrno(errno);
    default: return WSANO_RECOVERY;
  }
}

// Owns all the memory a returned hostent points to. The pointers lead into this object's own
// members, so a copy would still point at the original.
struct HostStorage {
  hostent host{};
  std::string name;
  std::vector<u_long> addrs;
  std::vector<char*> list;
  char* aliases[1] = {nullptr};
};

}  // namespace

struct hostent* gethostbyname(const char* name) {
  if (!Started()) return nullptr;
  if (!name) {
    SetLastError(WSAEFAULT);
    return nullptr;
  }
  // One result per thread, as in Winsock: the caller doesn't free it, and the next lookup on the
  // same thread overwrites it.
  thread_local HostStorage st;
  ::addrinfo hints{};
  hints.ai_family = AF_INET;
  // Naming one socket type keeps the resolver from listing each address once for every type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  char self[256];
  // An empty name stands for the local machine, so its own host name is looked up instead.
  if (!*name && ::gethostname(self, sizeof(self)) == 0) {
    self[sizeof(self) - 1] = 0;
    name = self;
  }
  ::addrinfo* res = nullptr;
  int rc = ::getaddrinfo(name, nullptr, &hints, &res);
  if (rc != 0) {
    SetLastError(static_cast<DWORD>(ErrorFromGai(rc)));
    return nullptr;
  }
  // From here on the result of this thread's previous lookup is no longer valid.
  st.addrs.clear();
  st.name = res->ai_canonname ? res->ai_canonname : name;
  for (::addrinfo* a = res; a; a = a->ai_next) {
    if (a->ai_family != AF_INET) continue;
    u_long v = reinterpret_cast<::sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
    bool dup = false;
    for (u_long x : st.addrs) dup |= x == v;
    if (!dup) st.addrs.push_back(v);
  }
  ::freeaddrinfo(res);
  if (st.addrs.empty()) {
    SetLastError(WSANO_DATA);
    return nullptr;
  }
  st.list.clear();
  // Pointers are taken only once addrs is complete, because a growing vector may move its
  // elements. The null entry added afterwards ends the list.
  for (u_long& a : st.addrs) st.list.push_back(reinterpret_cast<char*>(&a));
  st.list.push_back(nullptr);
  st.host.h_name = st.name.data();
  st.host.h_aliases = st.aliases;
  st.host.h_addrtype = kAfInet;
  st.host.h_length = 4;
  st.host.h_addr_list = st.list.data();
  return &st.host;
}

int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** result) {
  // Errors are returned directly as codes, not as -1, and the result is null on every failure
  // after this check.
  if (!result) return WSAEINVAL;
  *result = nullptr;
  ::addrinfo lh{};
  if (hints) {
    int fam = FamilyToLinux(hints->ai_family);
    if (fam < 0) {
      SetLastError(WSAEAFNOSUPPORT);
      return WSAEAFNOSUPPORT;
    }
    lh.ai_family = fam;
    lh.ai_socktype = hints->ai_socktype;
    lh.ai_protocol = hints->ai_protocol;
    // Only these four flags are passed on; other bits are dropped without an error.
    lh.ai_flags = hints->ai_flags & (AI_PASSIVE | AI_CANONNAME | AI_NUMERICHOST | AI_NUMERICSERV);
  }
  ::addrinfo* res = nullptr;
  int rc = ::getaddrinfo(node, service, hints ? &lh : nullptr, &res);
  if (rc != 0) {
    int e = ErrorFromGai(rc);
    SetLastError(static_cast<DWORD>(e));
    return e;
  }
  addrinfo* head = nullptr;
  // tail points at the link to fill next, which keeps the resolver's order without a special case
  // for the first entry.
  addrinfo** tail = &head;
  for (::addrinfo* a = res; a; a = a->ai_next) {
    // Families without a Windows translation here are skipped, so the list can end up empty
    // although the lookup succeeded.
    if (a->ai_family != AF_INET && a->ai_family != AF_INET6) continue;
    auto* w = new addrinfo{};
    w->ai_flags = a->ai_flags;
    w->ai_family = FamilyFromLinux(a->ai_family);
    w->ai_socktype = a->ai_socktype;
    w->ai_protocol = a->ai_protocol;
    w->ai_addrlen = a->ai_addrlen;
    // The address and the name are separate char arrays, matching the delete[] calls in
    // freeaddrinfo; change both together.
    auto* addr = reinterpret_cast<struct sockaddr*>(new char[a->ai_addrlen]);
    std::memcpy(addr, a->ai_addr, a->ai_addrlen);
    // The copied record still carries the Linux family number and needs the Windows one.
    addr->sa_family = static_cast<u_short>(w->ai_family);
    w->ai_addr = addr;
    if (a->ai_canonname) {
      w->ai_canonname = new char[std::strlen(a->ai_canonname) + 1];
      std::strcpy(w->ai_canonname, a->ai_canonname);
    }
    *tail = w;
    tail = &w->ai_next;
  }
  ::freeaddrinfo(res);
  if (!head) {
    SetLastError(WSAHOST_NOT_FOUND);
    return WSAHOST_NOT_FOUND;
  }
  *result = head;
  return 0;
}

// Only for lists built by getaddrinfo above, since the C library allocates its own differently. A
// null list is accepted, and so is an entry without a name.
void freeaddrinfo(struct addrinfo* info) {
  while (info) {
    // Read before the entry is deleted, as it can't be read afterwards.
    addrinfo* next = info->ai_next;
    delete[] reinterpret_cast<char*>(info->ai_addr);
    delete[] info->ai_canonname;
    delete info;
    info = next;
  }
}

u_long inet_addr(const char* text) {
  if (!text) return INADDR_NONE;
  // Windows accepts a.b.c.d, a.b.c, a.b and a, in decimal, octal or hex; so does inet_aton.
  // Trailing blanks end the address.
  std::string t(text);
  // A text that starts with a blank is cut to nothing and refused.
  size_t end = t.find_first_of(" \t");
  if (end != std::string::npos) t.resize(end);
  if (t.empty()) return INADDR_NONE;
  ::in_addr a{};
  if (!::inet_aton(t.c_str(), &a)) return INADDR_NONE;
  return a.s_addr;
}

char* inet_ntoa(struct in_addr in) {
  // Sixteen bytes fit the longest text, 15 characters and the terminator. The next call on the
  // same thread overwrites it.
  thread_local char buf[16];
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&in.S_un.S_addr);
  std::snprintf(buf, sizeof(buf), "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  return buf;
}

int inet_pton(int family, const char* text, void* out) {
  int fam = FamilyToLinux(family);
  if (fam != AF_INET && fam != AF_INET6) {
    SetLastError(WSAEAFNOSUPPORT);
    return -1;
  }
  if (!text || !out) return Fail(WSAEFAULT);
  // Gives 1 for a valid address and 0 for text that doesn't parse; the last error is not set for
  // 0.
  return ::inet_pton(fam, text, out);
}

const char* inet_ntop(int family, const void* addr, char* out, size_t size) {
  int fam = FamilyToLinux(family);
  if (fam != AF_INET && fam != AF_INET6) {
    SetLastError(WSAEAFNOSUPPORT);
    return nullptr;
  }
  const char* r = ::inet_ntop(fam, addr, out, static_cast<::socklen_t>(size));
  // The call mainly fails when the buffer is too small for the text, which Winsock reports as
  // WSAEINVAL.
  if (!r) SetLastError(WSAEINVAL);
  return r;
}

// The C library defines these as macros when optimising.
#undef htonl
#undef htons
#undef ntohl
#undef ntohs
// These four swap bytes unconditionally, which is right for a little-endian processor: htons(80)
// turns 0x0050 into 0x5000. Swapping twice restores the value, so both directions share the same
// code.
u_long htonl(u_long v) { return __builtin_bswap32(v); }
u_short htons(u_short v) { return __builtin_bswap16(v); }
u_long ntohl(u_long v) { return __builtin_bswap32(v); }
u_short ntohs(u_short v) { return __builtin_bswap16(v); }

}  // namespace platform::ws
