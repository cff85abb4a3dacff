// Named and anonymous pipes on Unix-domain stream sockets. Every write travels as one
// frame (4-byte little-endian length, then the bytes), so message boundaries survive
// and a reader can return part of a message with ERROR_MORE_DATA.
#include "platform/winpipe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "platform/detail/kernel.h"
#include "platform/detail/paths.h"
#include "platform/detail/pipe.h"
#include "platform/detail/process.h"
#include "platform/winkernel.h"

namespace platform {

namespace {

// 64u << 20 is 67,108,864 bytes. Write refuses a larger buffer with ERROR_INVALID_PARAMETER and
// Pump ends the stream on a larger length, so both sides of a pipe must agree on this value.
constexpr uint32_t kMaxFrame = 64u << 20;  // a longer frame from a peer is a broken pipe

// The listening socket behind one pipe name, shared by the server ends created for that name in
// this process. Limit, type and buffer sizes come from the first instance; what later instances
// pass for them does not replace these.
struct Listener {
  int fd = -1;
  std::string path;
  std::string key;
  DWORD maxInstances = 1;
  DWORD pipeType = PIPE_TYPE_BYTE;
  DWORD outSize = 0, inSize = 0;
  int instances = 0;  // registry lock
};

// Maps pipe keys to the listeners of this process. The lock covers the lookup, the creation of the
// socket and the instance count, so CloseAll cannot tear a name down while CreateNamedPipe is
// joining it.
struct Registry {
  std::mutex lock;
  std::unordered_map<std::string, std::shared_ptr<Listener>> byKey;
};
Registry& Pipes() {
  static Registry* r = new Registry;
  return *r;
}

// The part after "\\.\pipe\", lower-cased: Windows pipe names ignore case.
std::string PipeKey(const char* name) {
  std::string n(name + 9);
  for (char& c : n)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return n;
}

// Server, client and WaitNamedPipe derive the socket path through here, which is how they meet.
// The pipes folder is created as a side effect.
std::string PipePath(const std::string& key) {
  std::string dir = SocketDirectory();
  if (dir.empty()) return dir;  // refused by Address: no socket without its folder
  dir += "/pipes";
  ::mkdir(dir.c_str(), 0700);
  std::string file;
  for (unsigned char c : key) {
    // Other bytes become % and two hex digits: "a b" gives "a%20b" and "a/b" gives "a%2Fb". A
    // slash therefore adds no folder level, and since % itself becomes %25, two keys cannot share
    // an encoded name.
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-')
      file += static_cast<char>(c);
    else {
      char hex[4];
      std::snprintf(hex, sizeof(hex), "%%%02X", c);
      file += hex;
    }
  }
  std::string path = dir + "/" + file;
  if (path.size() >= sizeof(sockaddr_un{}.sun_path)) {
    // Too long for a socket address: a hash of the name stands in.
    uint64_t h = 1469598103934665603ULL;
    // The hash depends on the key alone, so server and client reach the same name. The leading #
    // cannot clash with an encoded key, where # appears as %23.
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ULL;
    char hex[24];
    std::snprintf(hex, sizeof(hex), "#%016llx", static_cast<unsigned long long>(h));
    path = dir + "/" + hex;
  }
  return path;
}

// Returns false for a path that is empty or does not fit together with its NUL. An empty path must
// not get through: on Linux a leading NUL byte selects the abstract namespace, not a file.
bool Address(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof(*addr));
  addr->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof(addr->sun_path)) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// One end of a pipe: a server instance, a client, or half of an anonymous pair. Pump moves socket
// bytes to raw_ and complete messages on to inbox_, from which Read and PeekNamedPipe serve
// callers. Take read_ or write_ before state_, and do not hold state_ across a blocking socket
// call, or a disconnect or close could not reach fd_ while another thread waits for data.
class PipeEnd : public KernelObject {
 public:
  const char* TypeName() const override { return "Pipe"; }
  ~PipeEnd() override {
    CloseAll();
    if (wake_ >= 0) ::close(wake_);
  }

  BOOL Read(void* buffer, DWORD size, DWORD* done) override;
  BOOL Write(const void* buffer, DWORD size, DWORD* done) override;
  BOOL Flush() override { return TRUE; }
  void OnLastHandleClosed() override { CloseAll(); }

  // Runs when the last handle closes and again from the destructor; clearing fd_ and listener_
  // leaves the second run nothing to close. state_ is released before the registry lock is taken,
  // so the two are not held together.
  void CloseAll() {
    {
      std::lock_guard<std::mutex> g(state_);
      closed_ = true;
      WakeConnect();
      // shutdown comes before close because it ends a recv or sendmsg that another thread has
      // blocked on the socket; close alone would not wake it.
      if (fd_ >= 0) {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        fd_ = -1;
      }
    }
    if (listener_) {
      std::lock_guard<std::mutex> g(Pipes().lock);
      // The last instance takes the name away: socket closed, file unlinked and entry erased under
      // one hold of the registry lock. A CreateNamedPipe for the same name waits for that and then
      // starts a fresh listener.
      if (--listener_->instances == 0) {
        ::close(listener_->fd);
        ::unlink(listener_->path.c_str());
        auto it = Pipes().byKey.find(listener_->key);
        if (it != Pipes().byKey.end() && it->second == listener_) Pipes().byKey.erase(it);
      }
      listener_.reset();
    }
  }

  // Reads what the socket has into the inbox; blocks for the first bytes if asked.
  void Pump(bool block);
  // Counts the unread bytes of complete messages; a partial frame still in raw_ is left out. With
  // messages of 10 and 5 bytes and offset_ at 4 the result is 11. The caller holds read_.
  DWORD Available() const {
    DWORD total = 0;
    for (size_t i = 0; i < inbox_.size(); ++i)
      total += static_cast<DWORD>(inbox_[i].size() - (i == 0 ? offset_ : 0));
    return total;
  }
  void Reset(int fd) {
    fd_ = fd;
    inbox_.clear();
    raw_.clear();
    offset_ = 0;
    eof_ = false;
  }
  // Wakes a ConnectNamedPipe that waits on this end (state lock held).
  void WakeConnect() {
    // The count is what a waiting connect compares; the eventfd merely gets it out of poll. An end
    // without an eventfd still has a correct count.
    ++cancels_;
    if (wake_ >= 0) {
      uint64_t one = 1;
      ssize_t n = ::write(wake_, &one, sizeof one);
      (void)n;
    }
  }
  // Error for I/O on an end without a connection.
  DWORD Unconnected() const {
    // A client or anonymous end cannot be connected again, so it reports a broken pipe. A server
    // end tells a dropped client from one that has not come yet.
    if (!server_) return ERROR_BROKEN_PIPE;
    return disconnected_ ? ERROR_PIPE_NOT_CONNECTED : ERROR_PIPE_LISTENING;
  }

  bool server_ = false;
  std::shared_ptr<Listener> listener_;
  bool messageRead_ = false;
  bool nowait_ = false;
  bool canRead_ = true, canWrite_ = true;
  bool disconnected_ = false;

  std::mutex state_;  // fd_, cancels_, closed_
  int fd_ = -1;
  int wake_ = -1;        // eventfd of a server end: a waiting connect looks at cancels_ again
  uint64_t cancels_ = 0;  // disconnects and the close, counted
  bool closed_ = false;
  std::mutex read_;   // inbox, raw bytes, eof
  std::mutex write_;  // one frame at a time
  std::deque<std::string> inbox_;
  size_t offset_ = 0;  // bytes of the front message already read
  std::string raw_;
  bool eof_ = false;
};

// Fills raw_ from the socket, then cuts complete frames into inbox_. The caller holds read_. It
// can return with inbox_ still empty when just part of a frame has arrived, so Read calls it in a
// loop.
void PipeEnd::Pump(bool block) {
  int fd;
  {
    std::lock_guard<std::mutex> g(state_);
    fd = fd_;
  }
  if (fd < 0) {
    eof_ = true;
    return;
  }
  char tmp[65536];
  bool first = true;
  for (;;) {
    // The first recv alone may block, with state_ free. Later passes use MSG_DONTWAIT to drain
    // what is there, so a quiet peer does not delay bytes already received.
    ssize_t n = ::recv(fd, tmp, sizeof(tmp), (block && first) ? 0 : MSG_DONTWAIT);
    if (n > 0) {
      raw_.append(tmp, static_cast<size_t>(n));
      first = false;
      continue;
    }
    if (n == 0) {
      eof_ = true;
      break;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) eof_ = true;
    break;
  }
  size_t pos = 0;
  // Suppose raw_ holds 12 bytes: length 3 with its data, then length 9 with one byte. The first
  // frame goes to inbox_ and pos becomes 7; the second lacks 8 bytes, so the loop stops and erase
  // keeps the last 5 bytes for the next call.
  while (raw_.size() - pos >= 4) {
    uint32_t len;
    std::memcpy(&len, raw_.data() + pos, 4);
    if (len > kMaxFrame) {
      eof_ = true;  // not our peer, or a broken one
      raw_.clear();
      pos = 0;
      break;
    }
    if (raw_.size() - pos - 4 < len) break;
    inbox_.emplace_back(raw_, pos + 4, len);
    pos += 4 + len;
  }
  raw_.erase(0, pos);
}

BOOL PipeEnd::Read(void* buffer, DWORD size, DWORD* done) {
  DWORD dummy;
  if (!done) done = &dummy;
  *done = 0;
  if (!canRead_) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(read_);
  {
    std::lock_guard<std::mutex> s(state_);
    if (fd_ < 0 && inbox_.empty()) {
      SetLastError(Unconnected());
      return FALSE;
    }
  }
  while (inbox_.empty()) {
    // Looked at when inbox_ is empty, so messages that arrived before the end of the stream are
    // handed out first.
    if (eof_) {
      SetLastError(ERROR_BROKEN_PIPE);
      return FALSE;
    }
    Pump(!nowait_);
    if (inbox_.empty() && nowait_ && !eof_) {
      SetLastError(ERROR_NO_DATA);
      return FALSE;
    }
  }
  char* out = static_cast<char*>(buffer);
  if (messageRead_) {
    std::string& m = inbox_.front();
    // For a 10-byte message and a 4-byte buffer, three calls return 4, 4 and 2 bytes, the first
    // two as FALSE with ERROR_MORE_DATA. A message of length zero is popped and gives TRUE with
    // zero bytes.
    size_t left = m.size() - offset_;
    size_t n = left < size ? left : size;
    if (n) std::memcpy(out, m.data() + offset_, n);
    *done = static_cast<DWORD>(n);
    if (n < left) {
      offset_ += n;
      SetLastError(ERROR_MORE_DATA);
      return FALSE;
    }
    inbox_.pop_front();
    offset_ = 0;
    return TRUE;
  }
  size_t got = 0;
  // Byte mode joins messages: with 3 and 5 bytes queued and a size of 6, it takes 3 from the first
  // and 3 from the second, leaving offset_ at 3. It does not wait to fill the buffer.
  while (got < size && !inbox_.empty()) {
    std::string& m = inbox_.front();
    size_t n = m.size() - offset_;
    if (n > size - got) n = size - got;
    std::memcpy(out + got, m.data() + offset_, n);
    got += n;
    offset_ += n;
    if (offset_ == m.size()) {
      inbox_.pop_front();
      offset_ = 0;
    }
  }
  *done = static_cast<DWORD>(got);
  return TRUE;
}

// Sends one frame and succeeds when header and data have gone out in full. write_ is held
// throughout, since interleaved frames from two threads would make the reader take data for
// lengths. A size of 0 sends a bare header.
BOOL PipeEnd::Write(const void* buffer, DWORD size, DWORD* done) {
  DWORD dummy;
  if (!done) done = &dummy;
  *done = 0;
  if (!canWrite_) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (size > kMaxFrame) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(write_);
  int fd;
  {
    std::lock_guard<std::mutex> s(state_);
    fd = fd_;
  }
  if (fd < 0) {
    SetLastError(server_ ? Unconnected() : ERROR_NO_DATA);
    return FALSE;
  }
  uint32_t len = size;
  char header[4];
  std::memcpy(header, &len, 4);
  size_t total = 4 + size, sent = 0;
  while (sent < total) {
    iovec iov[2];
    int count = 0;
    if (sent < 4) iov[count++] = iovec{header + sent, 4 - sent};
    // sendmsg may take part of the frame, so both pieces are worked out again from sent. At sent 2
    // the last two header bytes and the whole data remain; at sent 10 the header is done and the
    // data resumes at byte 6.
    size_t dataSent = sent > 4 ? sent - 4 : 0;
    if (size > dataSent)
      iov[count++] = iovec{const_cast<char*>(static_cast<const char*>(buffer)) + dataSent, size - dataSent};
    msghdr msg{};
    msg.msg_iov = iov;
    msg.msg_iovlen = static_cast<size_t>(count);
    ssize_t n = ::sendmsg(fd, &msg, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN ? ERROR_NO_DATA : ErrnoToWin32(errno));
      return FALSE;
    }
    sent += static_cast<size_t>(n);
  }
  *done = size;
  return TRUE;
}

std::shared_ptr<PipeEnd> PipeOf(HANDLE h) { return LookupHandleAs<PipeEnd>(h); }

// The process id of the connected peer of an end, from the socket's credentials.
BOOL PeerProcessId(const std::shared_ptr<PipeEnd>& p, PULONG id) {
  int fd;
  {
    std::lock_guard<std::mutex> g(p->state_);
    fd = p->fd_;
  }
  ucred cred{};
  socklen_t len = sizeof cred;
  // SO_PEERCRED gives the credentials recorded when the connection was set up, so the id is that
  // of the process which connected or listened then.
  if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.pid <= 0) {
    SetLastError(fd < 0 ? p->Unconnected() : ERROR_PIPE_NOT_CONNECTED);
    return FALSE;
  }
  *id = static_cast<ULONG>(cred.pid);
  return TRUE;
}

BOOL ProcessIdOfEnd(HANDLE pipe, PULONG id, bool serverSide) {
  auto p = PipeOf(pipe);
  if (!p || !id) {
    SetLastError(p ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (p->server_ == serverSide) {
    *id = static_cast<ULONG>(::getpid());
    return TRUE;
  }
  return PeerProcessId(p, id);
}

}  // namespace

// The prefix is nine characters, so ten is the shortest name. Either slash works and "pipe"
// ignores case; the dot is required, so a name on another machine is refused.
bool IsPipeName(const char* name) {
  if (!name || std::strlen(name) < 10) return false;
  auto sep = [](char c) { return c == '\\' || c == '/'; };
  return sep(name[0]) && sep(name[1]) && name[2] == '.' && sep(name[3]) && strncasecmp(name + 4, "pipe", 4) == 0 &&
         sep(name[8]) && name[9] != 0;
}

HANDLE OpenPipeClient(const char* name, DWORD access, DWORD) {
  if (!IsPipeName(name)) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  sockaddr_un addr;
  if (!Address(PipePath(PipeKey(name)), &addr)) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    ErrnoToWin32(errno);
    return INVALID_HANDLE_VALUE;
  }
  int rc;
  do {
    rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    int e = errno;
    ::close(fd);
    SetLastError(e == EAGAIN ? ERROR_PIPE_BUSY : ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto end = std::make_shared<PipeEnd>();
  end->fd_ = fd;
  end->canRead_ = (access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) != 0;
  end->canWrite_ = (access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0;
  SetLastError(ERROR_SUCCESS);
  return AllocHandle(end);
}

}  // namespace platform

using namespace platform;

// Adds a server instance to a name, creating the listening socket for the first one. The returned
// end has no connection until ConnectNamedPipe accepts one. The timeout and the security
// attributes are ignored.
HANDLE WINAPI CreateNamedPipe(LPCSTR name, DWORD openMode, DWORD pipeMode, DWORD maxInstances, DWORD outBufferSize,
                              DWORD inBufferSize, DWORD, LPSECURITY_ATTRIBUTES) {
  if (!IsPipeName(name)) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  DWORD access = openMode & PIPE_ACCESS_DUPLEX;
  if (access == 0 || maxInstances == 0 || maxInstances > PIPE_UNLIMITED_INSTANCES ||
      (pipeMode & ~DWORD(PIPE_NOWAIT | PIPE_READMODE_MESSAGE | PIPE_TYPE_MESSAGE | PIPE_REJECT_REMOTE_CLIENTS)) ||
      ((pipeMode & PIPE_READMODE_MESSAGE) && !(pipeMode & PIPE_TYPE_MESSAGE))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string key = PipeKey(name);
  std::shared_ptr<Listener> listener;
  {
    std::lock_guard<std::mutex> g(Pipes().lock);
    auto it = Pipes().byKey.find(key);
    if (it != Pipes().byKey.end()) {
      listener = it->second;
      if (openMode & FILE_FLAG_FIRST_PIPE_INSTANCE) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
      }
      if (listener->instances >= static_cast<int>(listener->maxInstances)) {
        SetLastError(ERROR_PIPE_BUSY);
        return INVALID_HANDLE_VALUE;
      }
    } else {
      listener = std::make_shared<Listener>();
      listener->key = key;
      listener->path = PipePath(key);
      listener->maxInstances = maxInstances;
      listener->pipeType = pipeMode & PIPE_TYPE_MESSAGE;
      listener->outSize = outBufferSize;
      listener->inSize = inBufferSize;
      sockaddr_un addr;
      if (!Address(listener->path, &addr)) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
      }
      // Non-blocking because the instances share it: when poll wakes several waiters for one
      // client, the losers must get EAGAIN instead of hanging in accept.
      int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (fd < 0) {
        ErrnoToWin32(errno);
        return INVALID_HANDLE_VALUE;
      }
      if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        if (errno != EADDRINUSE) {
          ErrnoToWin32(errno);
          ::close(fd);
          return INVALID_HANDLE_VALUE;
        }
        // Another process serves the name, or a dead one left its socket behind.
        int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A server that answers, or reports EAGAIN, is alive and keeps the name. Otherwise the
        // file is a leftover: bind fails on an existing path, so the file is unlinked and bind
        // tried again.
        bool alive = ::connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 || errno == EAGAIN;
        ::close(probe);
        if (alive || ::unlink(listener->path.c_str()) != 0 ||
            ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
          ::close(fd);
          SetLastError(alive ? ERROR_PIPE_BUSY : ERROR_ACCESS_DENIED);
          return INVALID_HANDLE_VALUE;
        }
      }
      if (::listen(fd, static_cast<int>(maxInstances)) != 0) {
        ErrnoToWin32(errno);
        ::close(fd);
        ::unlink(listener->path.c_str());
        return INVALID_HANDLE_VALUE;
      }
      listener->fd = fd;
      Pipes().byKey[key] = listener;
    }
    // Counted under the lock that checked the limit, so two threads cannot both take the last
    // place.
    ++listener->instances;
  }
  auto end = std::make_shared<PipeEnd>();
  end->server_ = true;
  end->listener_ = listener;
  end->wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  end->messageRead_ = (pipeMode & PIPE_READMODE_MESSAGE) != 0;
  end->nowait_ = (pipeMode & PIPE_NOWAIT) != 0;
  end->canRead_ = (access & PIPE_ACCESS_INBOUND) != 0;
  end->canWrite_ = (access & PIPE_ACCESS_OUTBOUND) != 0;
  SetLastError(ERROR_SUCCESS);
  return AllocHandle(end);
}

// Waits for a client on the shared listening socket and installs the connection in this end. An
// end that has a client fails with ERROR_PIPE_CONNECTED until DisconnectNamedPipe. With
// PIPE_NOWAIT and no client queued it reports ERROR_PIPE_LISTENING at once.
BOOL WINAPI ConnectNamedPipe(HANDLE pipe, LPOVERLAPPED overlapped) {
  auto p = PipeOf(pipe);
  if (!p || !p->server_ || !p->listener_) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  uint64_t cancels;
  {
    std::lock_guard<std::mutex> g(p->state_);
    if (p->fd_ >= 0) {
      SetLastError(ERROR_PIPE_CONNECTED);
      return FALSE;
    }
    if (p->closed_) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    cancels = p->cancels_;
  }
  // The listening socket is non-blocking (instances share it): wait for it to be
  // readable, then take the connection, unless another instance took it first. A
  // disconnect or the close of this end while waiting ends the wait.
  int fd;
  DWORD cancelled = 0;
  for (;;) {
    fd = ::accept4(p->listener_->fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) break;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) break;
    if (p->nowait_) break;
    pollfd pf[2] = {{p->listener_->fd, POLLIN, 0}, {p->wake_, POLLIN, 0}};
    ::poll(pf, p->wake_ >= 0 ? 2 : 1, -1);
    if (pf[1].revents & POLLIN) {
      uint64_t count;
      ssize_t n = ::read(p->wake_, &count, sizeof count);
      (void)n;
    }
    std::lock_guard<std::mutex> g(p->state_);
    // The count decides, not the wake-up: a disconnect with nobody waiting leaves the eventfd
    // readable, so the next connect may wake, drain it, find its count unchanged and go on
    // waiting.
    if (p->cancels_ != cancels) {
      cancelled = p->closed_ ? ERROR_BROKEN_PIPE : ERROR_PIPE_NOT_CONNECTED;
      // Other waiters on the same end see the count too.
      uint64_t one = 1;
      if (p->wake_ >= 0) {
        ssize_t n = ::write(p->wake_, &one, sizeof one);
        (void)n;
      }
      break;
    }
  }
  if (cancelled) {
    SetLastError(cancelled);
    return FALSE;
  }
  if (fd < 0) {
    SetLastError(errno == EAGAIN || errno == EWOULDBLOCK ? ERROR_PIPE_LISTENING : ErrnoToWin32(errno));
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> r(p->read_);
    std::lock_guard<std::mutex> g(p->state_);
    p->Reset(fd);
    p->disconnected_ = false;
  }
  if (overlapped) {
    overlapped->Internal = 0;
    overlapped->InternalHigh = 0;
    if (overlapped->hEvent) SetEvent(overlapped->hEvent);
  }
  return TRUE;
}

BOOL WINAPI DisconnectNamedPipe(HANDLE pipe) {
  auto p = PipeOf(pipe);
  if (!p || !p->server_) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  int fd;
  {
    std::lock_guard<std::mutex> g(p->state_);
    fd = p->fd_;
    p->fd_ = -1;
    p->disconnected_ = true;
    p->WakeConnect();
  }
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);  // wakes a reader or writer blocked on it
  // Closed once no read or write uses it, so its number cannot be reused under them.
  std::scoped_lock io(p->read_, p->write_);
  if (fd >= 0) ::close(fd);
  std::lock_guard<std::mutex> g(p->state_);
  // A ConnectNamedPipe may have installed a new client since fd_ was cleared above; that socket
  // and its state must stay.
  if (p->fd_ < 0) p->Reset(-1);
  return TRUE;
}

BOOL WINAPI GetNamedPipeClientProcessId(HANDLE pipe, PULONG clientProcessId) {
  return ProcessIdOfEnd(pipe, clientProcessId, false);
}

BOOL WINAPI GetNamedPipeServerProcessId(HANDLE pipe, PULONG serverProcessId) {
  return ProcessIdOfEnd(pipe, serverProcessId, true);
}

BOOL WINAPI WaitNamedPipe(LPCSTR name, DWORD) {
  if (!IsPipeName(name)) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  // A listening server takes connections into its backlog, so an instance counts as free
  // while its socket exists (probing by connecting would look like a client to it).
  struct stat st;
  if (::stat(PipePath(PipeKey(name)).c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

// Looks at queued data without consuming it: offset_ stays where Read left it. Bytes that have
// arrived are first pulled in without blocking, and queued messages can be peeked after the peer
// has gone.
BOOL WINAPI PeekNamedPipe(HANDLE pipe, LPVOID buffer, DWORD bufferSize, LPDWORD bytesRead, LPDWORD totalBytesAvail,
                          LPDWORD bytesLeftThisMessage) {
  auto p = PipeOf(pipe);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(p->read_);
  bool connected;
  {
    std::lock_guard<std::mutex> s(p->state_);
    connected = p->fd_ >= 0;
  }
  if (connected && !p->eof_) p->Pump(false);
  if (p->inbox_.empty() && (!connected || p->eof_)) {
    SetLastError(connected || !p->server_ ? ERROR_BROKEN_PIPE : p->Unconnected());
    return FALSE;
  }
  DWORD copied = 0;
  if (buffer && bufferSize && !p->inbox_.empty()) {
    char* out = static_cast<char*>(buffer);
    size_t offset = p->offset_;
    for (size_t i = 0; i < p->inbox_.size() && copied < bufferSize; ++i) {
      const std::string& m = p->inbox_[i];
      size_t n = m.size() - offset;
      if (n > bufferSize - copied) n = bufferSize - copied;
      std::memcpy(out + copied, m.data() + offset, n);
      copied += static_cast<DWORD>(n);
      offset = 0;
      if (p->messageRead_) break;  // a peek in message mode sees one message
    }
  }
  if (bytesRead) *bytesRead = copied;
  if (totalBytesAvail) *totalBytesAvail = p->Available();
  if (bytesLeftThisMessage) {
    DWORD left = 0;
    if (!p->inbox_.empty() && p->messageRead_) {
      // With a 10-byte message of which 4 bytes are read and 3 copied now, 3 are left, while
      // totalBytesAvail says 6 if nothing else is queued.
      left = static_cast<DWORD>(p->inbox_.front().size() - p->offset_) - copied;
    }
    *bytesLeftThisMessage = left;
  }
  return TRUE;
}

BOOL WINAPI SetNamedPipeHandleState(HANDLE pipe, LPDWORD mode, LPDWORD, LPDWORD) {
  auto p = PipeOf(pipe);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (mode) {
    if (*mode & ~DWORD(PIPE_NOWAIT | PIPE_READMODE_MESSAGE)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if ((*mode & PIPE_READMODE_MESSAGE) && p->server_ && p->listener_ &&
        p->listener_->pipeType != PIPE_TYPE_MESSAGE) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // Read holds this lock from start to end, so the mode changes between reads and not within
    // one.
    std::lock_guard<std::mutex> g(p->read_);
    p->messageRead_ = (*mode & PIPE_READMODE_MESSAGE) != 0;
    p->nowait_ = (*mode & PIPE_NOWAIT) != 0;
  }
  return TRUE;
}

BOOL WINAPI GetNamedPipeInfo(HANDLE pipe, LPDWORD flags, LPDWORD outBufferSize, LPDWORD inBufferSize,
                             LPDWORD maxInstances) {
  auto p = PipeOf(pipe);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A client or anonymous end has no listener and reports fixed values: 4096 for both sizes and
  // one instance.
  const Listener* l = p->listener_.get();
  if (flags) *flags = (p->server_ ? PIPE_SERVER_END : PIPE_CLIENT_END) | (l ? l->pipeType : 0);
  if (outBufferSize) *outBufferSize = l ? l->outSize : 4096;
  if (inBufferSize) *inBufferSize = l ? l->inSize : 4096;
  if (maxInstances) *maxInstances = l ? l->maxInstances : 1;
  return TRUE;
}

// Makes both ends from a socket pair, with the same framing as named pipes. The unused direction
// is shut down, and canRead_ and canWrite_ refuse it with ERROR_ACCESS_DENIED before the socket is
// touched. The size argument is ignored.
BOOL WINAPI CreatePipe(PHANDLE readPipe, PHANDLE writePipe, LPSECURITY_ATTRIBUTES, DWORD) {
  if (!readPipe || !writePipe) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    ErrnoToWin32(errno);
    return FALSE;
  }
  ::shutdown(fds[0], SHUT_WR);
  ::shutdown(fds[1], SHUT_RD);
  auto r = std::make_shared<PipeEnd>();
  r->fd_ = fds[0];
  r->canWrite_ = false;
  auto w = std::make_shared<PipeEnd>();
  w->fd_ = fds[1];
  w->canRead_ = false;
  *readPipe = AllocHandle(r);
  *writePipe = AllocHandle(w);
  return TRUE;
}
