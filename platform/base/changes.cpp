// Change notifications: one inotify descriptor and one watching thread per handle.
#include "platform/winchange.h"

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <unordered_map>

#include "platform/detail/kernel.h"
#include "platform/detail/paths.h"
#include "platform/winkernel.h"

namespace platform {

namespace {

constexpr size_t kMaxWatches = 10000;  // a huge tree is watched this far

uint32_t MaskOf(DWORD filter) {
  uint32_t m = 0;
  if (filter & (FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME))
    m |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  if (filter & (FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SECURITY)) m |= IN_ATTRIB;
  if (filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) m |= IN_MODIFY | IN_CLOSE_WRITE;
  if (filter & FILE_NOTIFY_CHANGE_LAST_ACCESS) m |= IN_ACCESS;
  if (filter & FILE_NOTIFY_CHANGE_CREATION) m |= IN_CREATE | IN_MOVED_TO;
  return m;
}

class ChangeObject : public KernelObject {
 public:
  const char* TypeName() const override { return "ChangeNotification"; }
  bool IsWaitable() const override { return true; }
  bool IsSignaled(DWORD) const override { return signaled_; }
  ~ChangeObject() override { Stop(); }
  void OnLastHandleClosed() override { Stop(); }

  bool Start(const std::string& path, bool subtree, DWORD filter) {
    filter_ = filter;
    subtree_ = subtree;
    fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    stop_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd_ < 0 || stop_ < 0) return false;
    if (!Watch(path)) return false;
    if (subtree) WatchBelow(path);
    auto self = std::static_pointer_cast<ChangeObject>(shared_from_this());
    thread_ = std::thread([self] { self->Run(); });
    return true;
  }

  void Stop() {
    if (thread_.joinable()) {
      uint64_t one = 1;
      (void)!::write(stop_, &one, sizeof(one));
      if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
      else
        thread_.join();
    }
    if (fd_ >= 0) ::close(fd_);
    if (stop_ >= 0) ::close(stop_);
    fd_ = stop_ = -1;
  }

  // A change that came after the signal, while its owner was busy with the last one,
  // signals again at once instead of being lost.
  void Rearm() {
    std::lock_guard<std::mutex> g(DispatcherLock());
    signaled_ = changedSinceSignal_;
    changedSinceSignal_ = false;
    if (signaled_) WakeWaiters();
  }

 private:
  bool Watch(const std::string& path) {
    if (dirs_.size() >= kMaxWatches) return true;
    uint32_t mask = MaskOf(filter_) | IN_ONLYDIR;
    if (subtree_) mask |= IN_CREATE | IN_MOVED_TO;  // to follow new folders
    int wd = ::inotify_add_watch(fd_, path.c_str(), mask);
    if (wd < 0) return false;
    dirs_[wd] = path;
    return true;
  }
  void WatchBelow(const std::string& path) {
    DIR* d = ::opendir(path.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      std::string child = path + "/" + name;
      struct stat st;
      if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && dirs_.size() < kMaxWatches) {
        Watch(child);
        WatchBelow(child);
      }
    }
    ::closedir(d);
  }
  // Does the event concern what the filter asks for?
  bool Wanted(const inotify_event* e) const {
    bool dir = (e->mask & IN_ISDIR) != 0;
    if (e->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) {
      if (dir ? (filter_ & FILE_NOTIFY_CHANGE_DIR_NAME) : (filter_ & FILE_NOTIFY_CHANGE_FILE_NAME)) return true;
      if ((e->mask & (IN_CREATE | IN_MOVED_TO)) && (filter_ & FILE_NOTIFY_CHANGE_CREATION)) return true;
      return false;
    }
    return (e->mask & MaskOf(filter_)) != 0;
  }
  void Run() {
    alignas(inotify_event) char buf[16384];
    for (;;) {
      pollfd p[2] = {{fd_, POLLIN, 0}, {stop_, POLLIN, 0}};
      if (::poll(p, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (p[1].revents) return;
      ssize_t n = ::read(fd_, buf, sizeof(buf));
      if (n <= 0) continue;
      bool hit = false;
      for (ssize_t off = 0; off + ssize_t(sizeof(inotify_event)) <= n;) {
        auto* e = reinterpret_cast<inotify_event*>(buf + off);
        off += sizeof(inotify_event) + e->len;
        if (e->mask & IN_Q_OVERFLOW) {
          hit = true;  // lost events: report a change
          continue;
        }
        if (subtree_ && (e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO)) && e->len) {
          auto it = dirs_.find(e->wd);
          if (it != dirs_.end()) {
            std::string child = it->second + "/" + e->name;
            Watch(child);
            WatchBelow(child);
          }
        }
        if (e->mask & IN_IGNORED) dirs_.erase(e->wd);
        hit = hit || Wanted(e);
      }
      if (hit) {
        std::lock_guard<std::mutex> g(DispatcherLock());
        if (signaled_) changedSinceSignal_ = true;
        signaled_ = true;
        WakeWaiters();
      }
    }
  }

  DWORD filter_ = 0;
  bool subtree_ = false;
  int fd_ = -1, stop_ = -1;
  std::thread thread_;
  std::unordered_map<int, std::string> dirs_;  // the thread's, after Start
  bool signaled_ = false;                      // dispatcher lock
  bool changedSinceSignal_ = false;            // dispatcher lock
};

}  // namespace

}  // namespace platform

using namespace platform;

HANDLE WINAPI FindFirstChangeNotification(LPCSTR path, BOOL watchSubtree, DWORD filter) {
  if (!path || !*path || filter == 0 || (filter & ~DWORD(0x17F))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string dir = ResolvePath(path);
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToWin32(errno));
    return INVALID_HANDLE_VALUE;
  }
  if (!S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return INVALID_HANDLE_VALUE;
  }
  auto obj = std::make_shared<ChangeObject>();
  if (!obj->Start(dir, watchSubtree != FALSE, filter)) {
    ErrnoToWin32(errno);
    return INVALID_HANDLE_VALUE;
  }
  return AllocHandle(obj);
}

BOOL WINAPI FindNextChangeNotification(HANDLE change) {
  auto c = LookupHandleAs<ChangeObject>(change);
  if (!c) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  c->Rearm();
  return TRUE;
}

BOOL WINAPI FindCloseChangeNotification(HANDLE change) {
  if (!LookupHandleAs<ChangeObject>(change)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(change);
}
