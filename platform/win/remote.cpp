// Windows of other processes of the same user. Each process claims a slot of the session
// (a name claim): its window handles carry the slot in bits 23..30, and it serves the
// other processes' requests on a Unix socket of the runtime directory named after the
// slot. Requests: find a top-level window, ask whether a window exists and which thread
// owns it, and deliver a message. WM_COPYDATA, WM_SETTEXT and WM_GETTEXT carry their data
// across; other messages carry their two parameters as numbers. Only peers of the same
// user are served.
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/detail/process.h"
#include "platform/detail/text.h"
#include "platform/detail/win.h"
#include "platform/winkernel.h"
#include "wm.h"

namespace platform::wm {

namespace {

constexpr int kSlots = 255;
constexpr int kSlotShift = 23;
constexpr uint32_t kMaxExtra = 16u << 20;  // WM_COPYDATA blocks up to 16 MB

enum Op : uint32_t { kFind = 1, kExists, kThreadProcess, kSend, kSendTimeout, kSendNotify, kPost, kList, kShow, kForeground, kStyle };

#pragma pack(push, 1)
struct Request {
  uint32_t op;
  uint32_t hwnd;
  uint32_t msg;
  uint32_t flags;
  uint64_t wParam;
  int64_t lParam;
  uint32_t timeoutMs;
  uint32_t extraLen;
};
struct Reply {
  int64_t result;
  uint32_t ok;
  uint32_t lastError;
  uint32_t tid;
  uint32_t pid;
  uint32_t hwnd;
  uint32_t extraLen;
};
#pragma pack(pop)
static_assert(sizeof(Request) == 40);
static_assert(sizeof(Reply) == 32);

std::string ClaimName(int slot) { return "window-slot-" + std::to_string(slot); }
// Empty when the socket folder cannot be had.
std::string SocketPath(int slot) {
  std::string dir = SocketDirectory();
  return dir.empty() ? dir : dir + "/window-slot-" + std::to_string(slot) + ".sock";
}

// The slots whose sockets are in the folder, in ascending order: one listing in place of a
// claim check per slot. A socket left by a process that ended refuses the connection.
std::vector<int> ListedSlots() {
  std::vector<int> slots;
  std::string dir = SocketDirectory();
  if (dir.empty()) return slots;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return slots;
  while (dirent* e = ::readdir(d)) {
    int slot = 0;
    char tail[8] = {};
    if (std::sscanf(e->d_name, "window-slot-%d.%5s", &slot, tail) == 2 && std::strcmp(tail, "sock") == 0 &&
        slot >= 1 && slot <= kSlots && e->d_name == "window-slot-" + std::to_string(slot) + ".sock")
      slots.push_back(slot);
  }
  ::closedir(d);
  std::sort(slots.begin(), slots.end());
  return slots;
}

// Said once: without its socket a process's windows are its own, and no other program can
// find or message them.
void ReportNoRegistry(const char* why) {
  static std::once_flag once;
  std::call_once(once, [why] {
    std::fprintf(stderr, "window registry: %s; windows of this process are not reachable from other programs\n", why);
    std::fflush(stderr);
  });
}

int g_slot = 0;
std::shared_ptr<void> g_claim;
// Set on the threads that serve another process: their lookups stay in this process.
thread_local bool t_serving = false;

int SlotOf(HWND h) { return static_cast<int>((static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h)) >> kSlotShift) & 0xFF); }

bool WriteAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n) {
    ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Reads n bytes; while waiting, serve (when set) runs every 10 ms so that the caller's
// own sent messages are answered. deadline 0: no limit.
bool ReadAll(int fd, void* data, size_t n, bool serve, std::chrono::steady_clock::time_point deadline) {
  char* p = static_cast<char*>(data);
  while (n) {
    if (serve || deadline != std::chrono::steady_clock::time_point{}) {
      pollfd pfd{fd, POLLIN, 0};
      int r = ::poll(&pfd, 1, 10);
      if (r < 0 && errno == EINTR) continue;
      if (r == 0) {
        if (serve) ServeSentMessages();
        if (deadline != std::chrono::steady_clock::time_point{} && std::chrono::steady_clock::now() >= deadline)
          return false;
        continue;
      }
    }
    ssize_t got = ::recv(fd, p, n, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

int Connect(int slot) {
  std::string path = SocketPath(slot);
  sockaddr_un addr{};
  if (path.empty() || path.size() >= sizeof addr.sun_path) return -1;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SameUser(int fd, pid_t* pid = nullptr) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::geteuid()) return false;
  if (pid) *pid = cred.pid;
  return true;
}

// One request to the process of slot; serve: answer our own sent messages while waiting.
bool Ask(int slot, const Request& req, const std::string& extra, Reply* reply, std::string* replyExtra, bool serve,
         UINT timeoutMs = 0) {
  if (slot <= 0 || slot > kSlots || slot == g_slot) return false;
  int fd = Connect(slot);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, &req, sizeof req) && WriteAll(fd, extra.data(), extra.size());
  auto deadline = timeoutMs ? std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)
                            : std::chrono::steady_clock::time_point{};
  ok = ok && ReadAll(fd, reply, sizeof *reply, serve, deadline);
  if (ok && reply->extraLen > kMaxExtra) ok = false;
  if (ok && replyExtra) {
    replyExtra->resize(reply->extraLen);
    ok = ReadAll(fd, replyExtra->data(), replyExtra->size(), serve, deadline);
  }
  ::close(fd);
  return ok;
}

// ---- Serving the other processes ----------------------------------------------------

// Requests are served on detached threads. At process exit the window tables they use are
// torn down, so the exit waits (bounded: a request may wait for the exiting thread) for the
// requests under way and refuses new ones first. The lock and its condition are never
// destroyed: a request still under way when that wait gives up ends after the exit's
// destructors and signals them then.
std::mutex& g_serveMutex = *new std::mutex;
std::condition_variable& g_serveIdle = *new std::condition_variable;
int g_serveCount = 0;
bool g_serveStopping = false;
bool g_serveExitHook = false;
int g_listener = -1;
constexpr auto kExitWaitBound = std::chrono::seconds(2);

void StopServing() {
  std::unique_lock<std::mutex> lock(g_serveMutex);
  g_serveStopping = true;
  if (g_listener >= 0) ::shutdown(g_listener, SHUT_RDWR);
  const int self = t_serving ? 1 : 0;  // exit called from a request's own thread
  g_serveIdle.wait_for(lock, kExitWaitBound, [self] { return g_serveCount <= self; });
}

// Counts one request under way; false when the process is exiting.
class ServeScope {
 public:
  ServeScope() {
    std::lock_guard<std::mutex> lock(g_serveMutex);
    if (g_serveStopping) return;
    // Registered here, after the tables a request uses exist, so that it runs before
    // they are destroyed.
    if (!g_serveExitHook) g_serveExitHook = std::atexit(StopServing) == 0;
    ++g_serveCount;
    m_counted = true;
  }
  ~ServeScope() {
    if (!m_counted) return;
    std::lock_guard<std::mutex> lock(g_serveMutex);
    --g_serveCount;
    g_serveIdle.notify_all();
  }
  explicit operator bool() const { return m_counted; }

 private:
  bool m_counted = false;
};

void Serve(int fd) {
  ServeScope scope;
  if (!scope) return;
  t_serving = true;
  Request req{};
  Reply rep{};
  std::string extra, out;
  auto none = std::chrono::steady_clock::time_point{};
  pid_t peer = 0;
  if (!SameUser(fd, &peer) || !ReadAll(fd, &req, sizeof req, false, none) || req.extraLen > kMaxExtra) return;
  // Messages this thread sends on the peer's behalf name the peer as their sender.
  t_remoteSenderPid = static_cast<DWORD>(peer);
  extra.resize(req.extraLen);
  if (!ReadAll(fd, extra.data(), extra.size(), false, none)) return;
  HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(req.hwnd));
  switch (req.op) {
    case kFind: {
      size_t cut = extra.find('\0');
      if (cut == std::string::npos) return;
      std::string cls = extra.substr(0, cut), title = extra.substr(cut + 1);
      bool anyClass = req.flags & 1, anyTitle = req.flags & 2;
      HWND after = hwnd && SlotOf(hwnd) == g_slot ? hwnd : nullptr;
      HWND found = FindWindowEx(nullptr, after, anyClass ? nullptr : cls.c_str(), anyTitle ? nullptr : title.c_str());
      // Only this process's windows answer; the asker goes on to the next slot.
      if (found && SlotOf(found) != g_slot) found = nullptr;
      rep.hwnd = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(found));
      rep.ok = found != nullptr;
      break;
    }
    case kExists:
    case kThreadProcess: {
      auto w = Find(hwnd);
      rep.ok = w != nullptr;
      if (w) {
        rep.tid = w->tid;
        rep.pid = GetCurrentProcessId();
      }
      break;
    }
    case kSend:
    case kSendTimeout:
    case kSendNotify:
    case kPost: {
      if (!Find(hwnd)) {
        rep.lastError = ERROR_INVALID_WINDOW_HANDLE;
        break;
      }
      WPARAM wParam = static_cast<WPARAM>(req.wParam);
      LPARAM lParam = static_cast<LPARAM>(req.lParam);
      COPYDATASTRUCT cds{};
      std::vector<char> text;
      if (req.msg == WM_COPYDATA) {
        if (extra.size() < 8) return;
        uint64_t data = 0;
        std::memcpy(&data, extra.data(), 8);
        cds.dwData = static_cast<ULONG_PTR>(data);
        cds.cbData = static_cast<DWORD>(extra.size() - 8);
        cds.lpData = cds.cbData ? extra.data() + 8 : nullptr;
        lParam = reinterpret_cast<LPARAM>(&cds);
      } else if (req.msg == WM_SETTEXT) {
        extra.push_back('\0');
        lParam = reinterpret_cast<LPARAM>(extra.data());
      } else if (req.msg == WM_GETTEXT) {
        size_t cap = static_cast<size_t>(std::min<uint64_t>(req.wParam, kMaxExtra));
        text.assign(cap + 1, '\0');
        lParam = reinterpret_cast<LPARAM>(text.data());
      }
      if (req.op == kPost) {
        // The answer goes first: the message may end the process that takes it.
        rep.ok = TRUE;
        if (!WriteAll(fd, &rep, sizeof rep)) return;
        PostMessage(hwnd, req.msg, wParam, lParam);
        return;
      } else if (req.op == kSendNotify) {
        rep.ok = SendNotifyMessage(hwnd, req.msg, wParam, lParam);
      } else if (req.op == kSendTimeout) {
        DWORD_PTR r = 0;
        rep.ok = SendMessageTimeout(hwnd, req.msg, wParam, lParam, req.flags, req.timeoutMs, &r) != 0;
        rep.result = static_cast<int64_t>(r);
      } else {
        rep.result = SendMessage(hwnd, req.msg, wParam, lParam);
        rep.ok = TRUE;
      }
      if (!rep.ok) rep.lastError = GetLastError();
      if (req.msg == WM_GETTEXT && rep.ok) out.assign(text.data(), strnlen(text.data(), text.size()));
      break;
    }
    case kList: {
      // This process's top-level windows, as 32-bit handles.
      struct Collect {
        static BOOL CALLBACK One(HWND h, LPARAM p) {
          if (SlotOf(h) == g_slot) {
            uint32_t v = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h));
            reinterpret_cast<std::string*>(p)->append(reinterpret_cast<const char*>(&v), 4);
          }
          return TRUE;
        }
      };
      EnumWindows(&Collect::One, reinterpret_cast<LPARAM>(&out));
      rep.ok = TRUE;
      break;
    }
    case kShow:
      if (!Find(hwnd)) break;
      rep.result = ShowWindow(hwnd, static_cast<int>(req.wParam));
      rep.ok = TRUE;
      break;
    case kForeground:
      if (!Find(hwnd)) break;
      rep.result = SetForegroundWindow(hwnd);
      // Another program hands this one the foreground: its screen comes in front.
      if (rep.result) RequestScreenToFront();
      rep.ok = TRUE;
      break;
    case kStyle:
      if (!Find(hwnd)) break;
      rep.result = static_cast<int64_t>(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)));
      rep.ok = TRUE;
      break;
    default:
      return;
  }
  rep.extraLen = static_cast<uint32_t>(out.size());
  WriteAll(fd, &rep, sizeof rep) && WriteAll(fd, out.data(), out.size());
}

void Listen(int listener) {
  for (;;) {
    int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    // Each request on its own thread: a send that waits for its window's thread must
    // not hold up a second request that thread is waiting for.
    std::thread([fd] {
      Serve(fd);
      ::close(fd);
    }).detach();
  }
}

bool StartListener(int slot) {
  std::string path = SocketPath(slot);
  sockaddr_un addr{};
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ::unlink(path.c_str());  // left by a process that held the slot before us
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0) {
    ::close(fd);
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(g_serveMutex);
    g_listener = fd;
  }
  std::thread(Listen, fd).detach();
  return true;
}

// ---- The transport ------------------------------------------------------------------

class Transport : public RemoteTransport {
 public:
  bool Owns(HWND hwnd) override {
    int slot = SlotOf(hwnd);
    if (t_serving) return false;
    if (slot == 0 || slot == g_slot) return false;
    Request req{kExists, Handle(hwnd), 0, 0, 0, 0, 0, 0};
    Reply rep{};
    return Ask(slot, req, {}, &rep, nullptr, false) && rep.ok;
  }

  bool Deliver(const Delivery& d, LRESULT* result) override {
    Request req{};
    req.hwnd = Handle(d.hwnd);
    req.msg = d.msg;
    req.wParam = static_cast<uint64_t>(d.wParam);
    req.lParam = static_cast<int64_t>(d.lParam);
    std::string extra;
    bool sync = d.kind == DeliveryKind::Send || d.kind == DeliveryKind::SendTimeout;
    if (d.msg == WM_COPYDATA || d.msg == WM_SETTEXT || d.msg == WM_GETTEXT) {
      // Data that lives in this process crosses only with a message that waits for it.
      if (!sync) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return false;
      }
      if (d.msg == WM_COPYDATA) {
        auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(d.lParam);
        if (!cds || cds->cbData > kMaxExtra) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return false;
        }
        uint64_t data = cds->dwData;
        extra.assign(reinterpret_cast<const char*>(&data), 8);
        if (cds->cbData) extra.append(static_cast<const char*>(cds->lpData), cds->cbData);
        req.lParam = 0;
      } else if (d.msg == WM_SETTEXT) {
        if (d.lParam) extra = reinterpret_cast<const char*>(d.lParam);
        req.lParam = 0;
      } else {
        req.lParam = 0;
      }
    }
    switch (d.kind) {
      case DeliveryKind::Send: req.op = kSend; break;
      case DeliveryKind::SendTimeout:
        req.op = kSendTimeout;
        req.flags = d.smtoFlags;
        req.timeoutMs = d.timeoutMs;
        break;
      case DeliveryKind::SendNotify:
      case DeliveryKind::SendCallback: req.op = kSendNotify; break;
      case DeliveryKind::Post: req.op = kPost; break;
    }
    req.extraLen = static_cast<uint32_t>(extra.size());
    Reply rep{};
    std::string text;
    UINT wait = d.kind == DeliveryKind::SendTimeout && d.timeoutMs ? d.timeoutMs + 100 : 0;
    if (!Ask(SlotOf(d.hwnd), req, extra, &rep, &text, sync, wait)) {
      SetLastError(d.kind == DeliveryKind::SendTimeout ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    if (!rep.ok) {
      SetLastError(rep.lastError);
      return false;
    }
    if (d.msg == WM_GETTEXT && d.lParam && d.wParam) {
      size_t n = std::min<size_t>(text.size(), static_cast<size_t>(d.wParam) - 1);
      std::memcpy(reinterpret_cast<char*>(d.lParam), text.data(), n);
      reinterpret_cast<char*>(d.lParam)[n] = '\0';
    }
    if (result) *result = static_cast<LRESULT>(rep.result);
    if (d.kind == DeliveryKind::SendCallback && d.callback) d.callback(d.hwnd, d.msg, d.callbackData, 0);
    return true;
  }

  HWND Find(LPCSTR className, LPCSTR title, HWND after) override {
    if (t_serving) return nullptr;
    if (className && IS_INTRESOURCE(className)) return nullptr;  // atoms are per process
    Request req{};
    req.op = kFind;
    req.flags = (className ? 0 : 1) | (title ? 0 : 2);
    std::string extra = std::string(className ? className : "") + '\0' + (title ? title : "");
    req.extraLen = static_cast<uint32_t>(extra.size());
    int start = after ? SlotOf(after) : 1;
    for (int slot : ListedSlots()) {
      if (slot < start || slot == g_slot) continue;
      req.hwnd = slot == start && after ? Handle(after) : 0;
      Reply rep{};
      if (Ask(slot, req, extra, &rep, nullptr, false) && rep.ok)
        return reinterpret_cast<HWND>(static_cast<uintptr_t>(rep.hwnd));
    }
    return nullptr;
  }

  std::vector<HWND> TopLevelWindows() override {
    std::vector<HWND> all;
    if (t_serving) return all;
    Request req{kList, 0, 0, 0, 0, 0, 0, 0};
    for (int slot : ListedSlots()) {
      if (slot == g_slot) continue;
      Reply rep{};
      std::string list;
      if (!Ask(slot, req, {}, &rep, &list, false) || !rep.ok) continue;
      for (size_t i = 0; i + 4 <= list.size(); i += 4) {
        uint32_t v;
        std::memcpy(&v, list.data() + i, 4);
        all.push_back(reinterpret_cast<HWND>(static_cast<uintptr_t>(v)));
      }
    }
    return all;
  }

  bool Show(HWND hwnd, int cmd, BOOL* result) override {
    if (t_serving) return false;
    Request req{kShow, Handle(hwnd), 0, 0, static_cast<uint64_t>(cmd), 0, 0, 0};
    Reply rep{};
    if (!Ask(SlotOf(hwnd), req, {}, &rep, nullptr, true) || !rep.ok) return false;
    *result = static_cast<BOOL>(rep.result);
    return true;
  }

  bool Foreground(HWND hwnd) override {
    if (t_serving) return false;
    Request req{kForeground, Handle(hwnd), 0, 0, 0, 0, 0, 0};
    Reply rep{};
    return Ask(SlotOf(hwnd), req, {}, &rep, nullptr, true) && rep.ok && rep.result;
  }

  bool Style(HWND hwnd, DWORD* style) override {
    if (t_serving) return false;
    Request req{kStyle, Handle(hwnd), 0, 0, 0, 0, 0, 0};
    Reply rep{};
    if (!Ask(SlotOf(hwnd), req, {}, &rep, nullptr, false) || !rep.ok) return false;
    *style = static_cast<DWORD>(rep.result);
    return true;
  }

  DWORD ThreadProcess(HWND hwnd, DWORD* pid) override {
    Request req{kThreadProcess, Handle(hwnd), 0, 0, 0, 0, 0, 0};
    Reply rep{};
    if (!Ask(SlotOf(hwnd), req, {}, &rep, nullptr, false) || !rep.ok) return 0;
    if (pid) *pid = rep.pid;
    return rep.tid;
  }

 private:
  static uint32_t Handle(HWND h) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h)); }
};

}  // namespace

// The first handle value of this process: its slot's range, or slot 0 (windows of this
// process only) when no slot is free or the socket cannot be opened.
uint32_t ProcessHandleBase() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int slot = 1; slot <= kSlots; ++slot) {
      bool elsewhere = false;
      auto claim = ClaimSystemName(ClaimName(slot), &elsewhere);
      if (!claim) {
        ReportNoRegistry("no slot could be claimed");
        return;
      }
      if (elsewhere) continue;
      if (!StartListener(slot)) {
        ReportNoRegistry(SocketDirectory().empty() ? "its socket folder cannot be made or is not this user's alone"
                                                   : "its socket cannot be opened");
        return;
      }
      g_slot = slot;
      g_claim = claim;
      // Never destroyed: detached request threads may still reach it during exit.
      static Transport* transport = new Transport;
      SetRemoteTransport(transport);
      return;
    }
    ReportNoRegistry("all slots are taken");
  });
  return static_cast<uint32_t>(g_slot) << kSlotShift;
}

}  // namespace platform::wm
