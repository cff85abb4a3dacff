#pragma once
// Shared state of the socket layer: the table of sockets made through it and the poller
// behind WSAAsyncSelect.
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/winuser.h"

namespace platform::net {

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
void PollerRemove(int fd);

// Re-enabling after the calls Windows names (table lock not held).
void Rearm(int fd, LONG events);

}  // namespace platform::net
