#pragma once
// Shared state of the socket layer: the table of sockets made through it and the poller
// behind WSAAsyncSelect.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/winuser.h"

namespace platform::net {

// TLS of a client socket (tls.cpp); shared by the copies of its SocketState.
struct TlsLink;

struct SocketState {
  int fd = -1;
  int type = 0;
  bool nonBlocking = false;
  bool listening = false;
  bool connecting = false;  // a non-blocking connect is in progress
  bool connected = false;   // connected stream socket, or a datagram socket
  bool sendShut = false;
  int pendingError = 0;
  // Values as set, reported back as Windows reports them (Linux rounds them).
  int rcvBuf = 0, sndBuf = 0;
  DWORD rcvTimeo = 0, sndTimeo = 0;     // errno of a finished connect, for getsockopt(SO_ERROR)
  // WSAAsyncSelect.
  HWND hwnd = nullptr;
  UINT msg = 0;
  LONG events = 0;
  LONG armed = 0;  // events that may be posted now
  bool closePosted = false;
  bool quiet = false;        // hung up with nothing to post until a call re-arms
  uint32_t interest = 0;     // what the poller watches (0: not registered)
  // TLS: set by WSAEnableTls; the handshake runs after the TCP connect and FD_CONNECT
  // waits for it.
  std::shared_ptr<TlsLink> tls;
  bool tlsHandshaking = false;
  uint32_t tlsWant = 0;  // EPOLLIN or EPOLLOUT while handshaking
  long long tlsDeadline = 0;  // steady-clock ms at which the handshake fails
};

struct SocketTable {
  std::mutex lock;
  std::unordered_map<int, SocketState> sockets;
};
SocketTable& Sockets();

// Windows error code for an errno value.
int WsaErrorFromErrno(int err);

// The poller: call with the table lock held after changing a socket's events or armed
// bits; it recomputes what to watch.
void PollerUpdate(SocketState& s);
// Stops watching a closing socket: table lock held, its entry erased with it.
void PollerRemove(int fd);

// Re-enabling after the calls Windows names (table lock not held).
void Rearm(int fd, LONG events);
// Posts an armed event now (decrypted bytes are waiting that the descriptor does not show).
void PostArmed(int fd, LONG event);

enum class TlsStep { Done, WantRead, WantWrite, Failed };
// A TLS link for the expected host name and the trust file; null with a WSA error and a
// text when the options cannot be used.
std::shared_ptr<TlsLink> TlsCreate(const char* host, const char* trustFile, int timeoutMs, int* error,
                                   std::string* text);
int TlsTimeoutMs(TlsLink& t);
// Fails a handshake that took too long (WSA_TLS_FAILED).
void TlsTimedOut(TlsLink& t);
long long SteadyMs();
// One step of the handshake on fd (blocking or not, as fd is).
TlsStep TlsHandshake(TlsLink& t, int fd);
int TlsFailureCode(TlsLink& t);
bool TlsEstablished(TlsLink& t);
bool TlsPending(TlsLink& t);
// Byte counts or -1 with a WSA error; *more tells that decrypted bytes remain.
int TlsSend(TlsLink& t, const char* buf, int len, int* error);
int TlsRecv(TlsLink& t, char* buf, int len, bool peek, int* error, bool* more);
void TlsShutdown(TlsLink& t);
int TlsErrorText(TlsLink& t, char* text, int size);

}  // namespace platform::net
