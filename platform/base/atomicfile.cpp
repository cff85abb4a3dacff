#include "platform/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/detail/paths.h"
#include "platform/faults.h"

namespace platform {

namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// ".<name>.<pid><count><random>.tmp" beside the target. The name is only a first guess:
// the file is created with O_EXCL, so a clash costs another try, never a shared file.
std::string TempName(const std::string& folder, const std::string& path) {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  std::string base = path.substr(path.rfind('/') + 1);
  if (base.size() > 200) base.resize(200);  // room for the suffix within NAME_MAX
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, ".%x%x%08x.tmp", unsigned(getpid()), counter.fetch_add(1), salt ^ unsigned(clock()));
  return (folder == "/" ? "" : folder) + "/." + base + suffix;
}

}  // namespace

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Fail(int err) {
  if (!error_) error_ = err;
  Abandon();
  errno = error_;
  ErrnoToWin32(error_);
  return false;
}

void AtomicFile::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

bool AtomicFile::Open(const std::string& path, unsigned mode) {
  Abandon();
  error_ = 0;
  path_ = path;
  while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
  if (path_.empty()) return Fail(ENOENT);

  struct stat old;
  bool hasOld = false;
  if (lstat(path_.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) return Fail(EISDIR);
    if (!S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) return Fail(EINVAL);
    hasOld = S_ISREG(old.st_mode);
  } else if (errno != ENOENT) {
    return Fail(errno);
  }

  const std::string folder = FolderOf(path_);
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string temp = TempName(folder, path_);
    fd_ = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 07777);
    if (fd_ >= 0) {
      temp_ = std::move(temp);
      break;
    }
    if (errno != EEXIST) return Fail(errno);
  }
  if (fd_ < 0) return Fail(EEXIST);
  // Before any byte is written, so contents never sit under wider bits than the old file's.
  if ((mode & kKeepFileMode) && hasOld && fchmod(fd_, old.st_mode & 07777) != 0) return Fail(errno);
  return true;
}

bool AtomicFile::Write(const void* data, size_t size) {
  if (fd_ < 0) {
    if (!error_) error_ = EBADF;
    errno = error_;
    ErrnoToWin32(error_);
    return false;
  }
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const int injected = detail::FileCallFails(FileCall::kWrite);
    if (injected) return Fail(injected);
    ssize_t n = write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail(n < 0 ? errno : EIO);
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool AtomicFile::Commit() {
  if (fd_ < 0) return Fail(error_ ? error_ : EBADF);
  if (const int injected = detail::FileCallFails(FileCall::kSync)) return Fail(injected);
  if (fsync(fd_) != 0) return Fail(errno);
  int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return Fail(errno);
  if (const int injected = detail::FileCallFails(FileCall::kRename)) return Fail(injected);
  if (rename(temp_.c_str(), path_.c_str()) != 0) return Fail(errno);
  temp_.clear();
  // The rename has happened; a folder that cannot be synced (some file systems refuse)
  // does not undo it, so that is no failure.
  int dir = open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, unsigned mode) {
  AtomicFile file;
  return file.Open(path, mode) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

}  // namespace platform
