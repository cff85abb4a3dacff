// Win32 file handles, names, attributes, folders and volumes on POSIX files.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ownerfiles.h"
#include "platform/detail/kernel.h"
#include "platform/detail/paths.h"
#include "platform/detail/pipe.h"
#include "platform/detail/text.h"
#include "platform/faults.h"
#include "platform/winfile.h"
#include "platform/winkernel.h"

namespace platform {
namespace files_internal {

// What stat reports, with the birth time where the file system keeps one.
struct FileStat {
  mode_t mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  dev_t dev = 0;
  ino_t ino = 0;
  uint64_t nlink = 0;
  uint64_t size = 0;
  struct timespec atime = {}, mtime = {}, ctime = {}, btime = {};
  bool hasBirthTime = false;
};

bool StatAt(int dirfd, const char* path, int flags, FileStat* out) {
  struct statx sx;
  if (statx(dirfd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0) {
    out->mode = sx.stx_mode;
    out->uid = sx.stx_uid;
    out->gid = sx.stx_gid;
    out->dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    out->ino = sx.stx_ino;
    out->nlink = sx.stx_nlink;
    out->size = sx.stx_size;
    out->atime = {sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec};
    out->mtime = {sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec};
    out->ctime = {sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec};
    out->hasBirthTime = (sx.stx_mask & STATX_BTIME) != 0;
    if (out->hasBirthTime) out->btime = {sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec};
    return true;
  }
  if (errno != ENOSYS && errno != EPERM) return false;
  struct stat st;
  if (fstatat(dirfd, path, &st, flags) != 0) return false;
  out->mode = st.st_mode;
  out->uid = st.st_uid;
  out->gid = st.st_gid;
  out->dev = st.st_dev;
  out->ino = st.st_ino;
  out->nlink = st.st_nlink;
  out->size = uint64_t(st.st_size);
  out->atime = st.st_atim;
  out->mtime = st.st_mtim;
  out->ctime = st.st_ctim;
  out->hasBirthTime = false;
  return true;
}

bool StatPath(const std::string& path, FileStat* out, bool follow = true) {
  return StatAt(AT_FDCWD, path.c_str(), follow ? 0 : AT_SYMLINK_NOFOLLOW, out);
}

bool StatFd(int fd, FileStat* out) { return StatAt(fd, "", AT_EMPTY_PATH, out); }

// FILETIME counts 100 ns intervals since 1601-01-01 UTC.
constexpr int64_t kEpochDifference = 116444736000000000LL;

FILETIME ToFileTime(const struct timespec& ts) {
  int64_t ticks = int64_t(ts.tv_sec) * 10000000 + ts.tv_nsec / 100 + kEpochDifference;
  if (ticks < 0) ticks = 0;
  FILETIME ft;
  ft.dwLowDateTime = DWORD(uint64_t(ticks));
  ft.dwHighDateTime = DWORD(uint64_t(ticks) >> 32);
  return ft;
}

struct timespec FromFileTime(const FILETIME& ft) {
  int64_t ticks = int64_t((uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) - kEpochDifference;
  int64_t sec = ticks / 10000000;
  int64_t rem = ticks % 10000000;
  if (rem < 0) {
    rem += 10000000;
    --sec;
  }
  return {time_t(sec), long(rem * 100)};
}

FILETIME CreationTime(const FileStat& st) {
  if (st.hasBirthTime) return ToFileTime(st.btime);
  const struct timespec& m = st.mtime;
  const struct timespec& c = st.ctime;
  bool modifiedFirst = m.tv_sec < c.tv_sec || (m.tv_sec == c.tv_sec && m.tv_nsec <= c.tv_nsec);
  return ToFileTime(modifiedFirst ? m : c);
}

bool InGroup(gid_t gid) {
  if (getegid() == gid) return true;
  gid_t groups[256];
  int n = getgroups(256, groups);
  for (int i = 0; i < n; ++i)
    if (groups[i] == gid) return true;
  return false;
}

// Read-only in the Windows sense: the mode grants this user no write permission. The
// super-user's override is ignored, so the attribute behaves the same for everybody.
bool IsReadOnly(const FileStat& st) {
  if (S_ISLNK(st.mode) || S_ISDIR(st.mode)) return false;
  uid_t uid = geteuid();
  if (uid == 0) return (st.mode & 0222) == 0;
  if (st.uid == uid) return (st.mode & S_IWUSR) == 0;
  if (InGroup(st.gid)) return (st.mode & S_IWGRP) == 0;
  return (st.mode & S_IWOTH) == 0;
}

DWORD AttributesOf(const FileStat& st, std::string_view name) {
  DWORD attributes = 0;
  if (S_ISDIR(st.mode)) {
    attributes |= FILE_ATTRIBUTE_DIRECTORY;
  } else {
    attributes |= FILE_ATTRIBUTE_ARCHIVE;
    if (IsReadOnly(st)) attributes |= FILE_ATTRIBUTE_READONLY;
  }
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes;
}

std::string_view LastComponent(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string ParentOf(const std::string& path) {
  std::string_view p(path);
  while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
  size_t slash = p.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(p.substr(0, slash));
}

// ERROR_FILE_NOT_FOUND when the folder exists but the entry does not, else
// ERROR_PATH_NOT_FOUND.
void SetMissingError(const std::string& path) {
  struct stat st;
  std::string parent = ParentOf(path);
  if (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    SetLastError(ERROR_FILE_NOT_FOUND);
  else
    SetLastError(ERROR_PATH_NOT_FOUND);
}

// Sets the last error for a failed call on `path` from errno.
void SetPathError(int err, const std::string& path) {
  if (err == ENOENT)
    SetMissingError(path);
  else
    ErrnoToWin32(err);
}

// The find record of `name` in folder `dirfd` (links followed), without its name.
bool StatFindData(int dirfd, const char* name, WIN32_FIND_DATA* data) {
  FileStat st;
  if (!StatAt(dirfd, name, 0, &st) && !StatAt(dirfd, name, AT_SYMLINK_NOFOLLOW, &st)) return false;
  memset(data, 0, sizeof(*data));
  data->dwFileAttributes = AttributesOf(st, LastComponent(name));
  data->ftCreationTime = CreationTime(st);
  data->ftLastAccessTime = ToFileTime(st.atime);
  data->ftLastWriteTime = ToFileTime(st.mtime);
  uint64_t size = S_ISDIR(st.mode) ? 0 : st.size;
  data->nFileSizeHigh = DWORD(size >> 32);
  data->nFileSizeLow = DWORD(size);
  return true;
}

// Windows' rule for returning text: the length without the NUL when it fits, else the
// size needed with the NUL (the buffer is left alone).
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
  if (!buffer || size <= text.size()) return DWORD(text.size() + 1);
  memcpy(buffer, text.c_str(), text.size() + 1);
  return DWORD(text.size());
}

}  // namespace files_internal

using namespace files_internal;

namespace {

// Rights that count for sharing.
constexpr unsigned kRead = 1, kWrite = 2, kDelete = 4;

unsigned RightsOf(DWORD access, DWORD flags) {
  unsigned rights = 0;
  if (access & (GENERIC_READ | GENERIC_EXECUTE | GENERIC_ALL | FILE_READ_DATA | FILE_EXECUTE)) rights |= kRead;
  if (access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) rights |= kWrite;
  if ((access & (DELETE | GENERIC_ALL)) || (flags & FILE_FLAG_DELETE_ON_CLOSE)) rights |= kDelete;
  return rights;
}

struct InodeKey {
  dev_t dev;
  ino_t ino;
  bool operator==(const InodeKey& o) const { return dev == o.dev && ino == o.ino; }
};
struct InodeKeyHash {
  size_t operator()(const InodeKey& k) const { return std::hash<uint64_t>()(uint64_t(k.ino) * 31 + k.dev); }
};

struct ByteRange {
  uint64_t offset;
  uint64_t length;
  const void* owner;
  uint64_t End() const { return length > UINT64_MAX - offset ? UINT64_MAX : offset + length; }
  bool Overlaps(uint64_t o, uint64_t len) const {
    if (length == 0 || len == 0) return false;
    uint64_t end = len > UINT64_MAX - o ? UINT64_MAX : o + len;
    return offset < end && o < End();
  }
};

struct OpenEntry {
  const void* owner;
  unsigned rights;
  DWORD share;
};

// The opens of one file in this process: share modes, byte-range locks, deletion at close.
struct InodeRecord {
  std::vector<OpenEntry> opens;
  std::vector<ByteRange> locks;
  std::atomic<int> lockCount{0};
  bool deleteOnClose = false;
  std::string deletePath;
};

class OpenFiles {
 public:
  std::mutex mutex;

  std::shared_ptr<InodeRecord> Find(const InodeKey& key) {
    auto it = records_.find(key);
    return it == records_.end() ? nullptr : it->second;
  }
  std::shared_ptr<InodeRecord> Get(const InodeKey& key) {
    auto& slot = records_[key];
    if (!slot) slot = std::make_shared<InodeRecord>();
    return slot;
  }
  void Drop(const InodeKey& key) { records_.erase(key); }

 private:
  std::unordered_map<InodeKey, std::shared_ptr<InodeRecord>, InodeKeyHash> records_;
};

OpenFiles& Table() {
  static OpenFiles* table = new OpenFiles;
  return *table;
}

// True when an open handle of the file does not share `share` (FILE_SHARE_*).
bool DeniedBy(const InodeRecord* record, DWORD share) {
  if (!record) return false;
  for (const OpenEntry& e : record->opens)
    if ((e.share & share) != share) return true;
  return false;
}

bool Conflicts(const InodeRecord& record, unsigned rights, DWORD share) {
  for (const OpenEntry& e : record.opens) {
    if ((rights & kRead) && !(e.share & FILE_SHARE_READ)) return true;
    if ((rights & kWrite) && !(e.share & FILE_SHARE_WRITE)) return true;
    if ((rights & kDelete) && !(e.share & FILE_SHARE_DELETE)) return true;
    if ((e.rights & kRead) && !(share & FILE_SHARE_READ)) return true;
    if ((e.rights & kWrite) && !(share & FILE_SHARE_WRITE)) return true;
    if ((e.rights & kDelete) && !(share & FILE_SHARE_DELETE)) return true;
  }
  return false;
}

bool IsSharedKind(mode_t mode) { return S_ISREG(mode) || S_ISDIR(mode); }

class FileObject : public KernelObject {
 public:
  FileObject(int fd, unsigned rights, DWORD share, bool directory, mode_t mode)
      : fd_(fd), rights_(rights), share_(share), directory_(directory), mode_(mode) {}
  ~FileObject() override {
    Release();
    if (fd_ >= 0) close(fd_);
  }
  const char* TypeName() const override { return "File"; }

  BOOL Read(void* buffer, DWORD size, DWORD* done) override { return Transfer(buffer, size, done, false, -1); }
  BOOL Write(const void* buffer, DWORD size, DWORD* done) override {
    return Transfer(const_cast<void*>(buffer), size, done, true, -1);
  }
  BOOL Flush() override {
    if (!(rights_ & kWrite)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (const int injected = platform::detail::FileCallFails(platform::FileCall::kFlush)) {
      ErrnoToWin32(injected);
      return FALSE;
    }
    while (fsync(fd_) != 0) {
      if (errno == EINTR) continue;
      if (errno == EINVAL || errno == EROFS) break;  // nothing to flush on this kind of file
      ErrnoToWin32(errno);
      return FALSE;
    }
    return TRUE;
  }
  void OnLastHandleClosed() override { Release(); }

  // Reads or writes at `offset` (or at the file pointer when negative); an explicit
  // offset leaves the file pointer after the transfer, as on a synchronous handle.
  BOOL Transfer(void* buffer, DWORD size, DWORD* done, bool write, int64_t offset) {
    *done = 0;
    if (!(rights_ & (write ? kWrite : kRead))) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (directory_) {
      SetLastError(ERROR_INVALID_FUNCTION);
      return FALSE;
    }
    if (size == 0) return TRUE;
    if (record_ && record_->lockCount.load() > 0) {
      int64_t at = offset >= 0 ? offset : int64_t(lseek(fd_, 0, SEEK_CUR));
      if (at >= 0 && LockedByOther(uint64_t(at), size)) {
        SetLastError(ERROR_LOCK_VIOLATION);
        return FALSE;
      }
    }
    char* p = static_cast<char*>(buffer);
    DWORD total = 0;
    while (total < size) {
      ssize_t n;
      if (const int injected = platform::detail::FileCallFails(write ? platform::FileCall::kWrite
                                                                     : platform::FileCall::kRead)) {
        n = -1;
        errno = injected;
      } else if (offset >= 0) {
        n = write ? pwrite(fd_, p + total, size - total, offset + total)
                  : pread(fd_, p + total, size - total, offset + total);
      } else {
        n = write ? ::write(fd_, p + total, size - total) : ::read(fd_, p + total, size - total);
      }
      if (n < 0) {
        if (errno == EINTR) continue;
        int err = errno;
        *done = total;
        if (offset >= 0) lseek(fd_, offset + total, SEEK_SET);
        ErrnoToWin32(err);
        return FALSE;
      }
      if (n == 0) {
        if (write) {  // no progress: report it rather than spin
          *done = total;
          SetLastError(ERROR_WRITE_FAULT);
          return FALSE;
        }
        break;  // end of file
      }
      total += DWORD(n);
      if (!write && !S_ISREG(mode_)) break;  // pipes and devices return what they have
    }
    *done = total;
    if (offset >= 0) lseek(fd_, offset + total, SEEK_SET);
    return TRUE;
  }

  bool LockedByOther(uint64_t offset, uint64_t length) {
    std::lock_guard<std::mutex> lock(Table().mutex);
    for (const ByteRange& r : record_->locks)
      if (r.owner != this && r.Overlaps(offset, length)) return true;
    return false;
  }

  // Drops this open from the table: share modes, locks, and the file itself when it was
  // opened for deletion at close and this was its last open.
  void Release() {
    std::lock_guard<std::mutex> lock(Table().mutex);
    if (released_) return;
    released_ = true;
    if (!record_) return;
    auto& opens = record_->opens;
    opens.erase(std::remove_if(opens.begin(), opens.end(), [this](const OpenEntry& e) { return e.owner == this; }),
                opens.end());
    auto& locks = record_->locks;
    for (const ByteRange& r : locks)
      if (r.owner == this) UnlockRangeInKernel(r.offset, r.length);
    size_t before = locks.size();
    locks.erase(std::remove_if(locks.begin(), locks.end(), [this](const ByteRange& r) { return r.owner == this; }),
                locks.end());
    record_->lockCount -= int(before - locks.size());
    if (opens.empty()) {
      if (record_->deleteOnClose) {
        struct stat st;
        if (lstat(record_->deletePath.c_str(), &st) == 0 && st.st_dev == key_.dev && st.st_ino == key_.ino) {
          if (S_ISDIR(st.st_mode))
            rmdir(record_->deletePath.c_str());
          else
            unlink(record_->deletePath.c_str());
        }
      }
      Table().Drop(key_);
    }
    record_.reset();
  }

  // Cross-process locks; failures other than a conflict (no support) are ignored.
  bool LockRangeInKernel(uint64_t offset, uint64_t length) {
    if (length == 0 || offset > uint64_t(INT64_MAX) || length > uint64_t(INT64_MAX) - offset) return true;
    struct flock fl = {};
    fl.l_type = (rights_ & kWrite) ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    if (fcntl(fd_, F_OFD_SETLK, &fl) == 0) return true;
    return !(errno == EAGAIN || errno == EACCES);
  }
  void UnlockRangeInKernel(uint64_t offset, uint64_t length) {
    if (length == 0 || offset > uint64_t(INT64_MAX) || length > uint64_t(INT64_MAX) - offset) return;
    struct flock fl = {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    fcntl(fd_, F_OFD_SETLK, &fl);
  }

  int fd_;
  unsigned rights_;
  DWORD share_;
  bool directory_;
  mode_t mode_;
  InodeKey key_ = {};
  std::shared_ptr<InodeRecord> record_;
  bool released_ = false;
};

std::shared_ptr<FileObject> LookupFile(HANDLE handle) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

bool IsValidDisposition(DWORD d) { return d >= CREATE_NEW && d <= TRUNCATE_EXISTING; }

int OpenRetrying(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool CloseChecked(int fd) {
  if (close(fd) == 0 || errno == EINTR) return true;
  return false;
}

}  // namespace

int FileHandleDescriptor(HANDLE file) {
  auto f = LookupFile(file);
  return f ? f->fd_ : -1;
}

}  // namespace platform

using namespace platform;
using namespace platform::files_internal;

HANDLE WINAPI CreateFile(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes,
                         DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (platform::IsPipeName(fileName)) return platform::OpenPipeClient(fileName, access, flagsAndAttributes);
  const unsigned rights = RightsOf(access, flagsAndAttributes);
  if (!IsValidDisposition(disposition) || (disposition == TRUNCATE_EXISTING && !(rights & kWrite))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string path;
  if (strcasecmp(fileName, "NUL") == 0 || strcasecmp(fileName, "\\\\.\\NUL") == 0)
    path = "/dev/null";
  else
    path = ResolvePath(fileName);

  int flags = O_CLOEXEC | O_NOCTTY;
  if (rights & kWrite)
    flags |= (rights & kRead) ? O_RDWR : O_WRONLY;
  else
    flags |= O_RDONLY;
  if ((access & FILE_APPEND_DATA) && !(access & (FILE_WRITE_DATA | GENERIC_WRITE | GENERIC_ALL))) flags |= O_APPEND;
  if (flagsAndAttributes & FILE_FLAG_WRITE_THROUGH) flags |= O_DSYNC;
  // A link as the last part of the name is never followed with FILE_FLAG_OPEN_REPARSE_POINT.
  if (flagsAndAttributes & FILE_FLAG_OPEN_REPARSE_POINT) flags |= O_NOFOLLOW;
  mode_t createMode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  if (flagsAndAttributes & FILE_FLAG_OWNER_ONLY) createMode &= 0600;
  const bool backup = (flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) != 0;

  bool existed = false, created = false;
  int fd = -1;
  int err = 0;
  for (int attempt = 0; attempt < 16; ++attempt) {
    if (disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) {
      fd = OpenRetrying(path.c_str(), flags | O_CREAT | O_EXCL, createMode);
      if (fd >= 0) {
        created = true;
        break;
      }
      err = errno;
      if (err != EEXIST || disposition == CREATE_NEW) break;
    }
    fd = OpenRetrying(path.c_str(), flags, 0);
    if (fd >= 0) {
      existed = true;
      break;
    }
    err = errno;
    // A directory cannot be opened for writing; with backup semantics it opens for queries.
    if (err == EISDIR && backup && (disposition == OPEN_EXISTING || disposition == OPEN_ALWAYS)) {
      fd = OpenRetrying(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
      if (fd >= 0) {
        existed = true;
        break;
      }
      err = errno;
    }
    // Removed between the two opens: try creating again.
    if (err == ENOENT && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)) continue;
    break;
  }
  if (fd < 0) {
    if (err == EEXIST)
      SetLastError(ERROR_FILE_EXISTS);
    else if (err == ENOTDIR)
      SetLastError(ERROR_PATH_NOT_FOUND);
    else
      SetPathError(err, path);
    return INVALID_HANDLE_VALUE;
  }

  FileStat st;
  if (!StatFd(fd, &st)) {
    ErrnoToWin32(errno);
    close(fd);
    return INVALID_HANDLE_VALUE;
  }
  const bool directory = S_ISDIR(st.mode);
  if ((directory && !backup) || (!created && (rights & kWrite) && IsReadOnly(st)) ||
      (!created && (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) && IsReadOnly(st))) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }

  auto file = std::make_shared<FileObject>(fd, rights, shareMode, directory, st.mode);
  if (IsSharedKind(st.mode)) {
    std::lock_guard<std::mutex> lock(Table().mutex);
    InodeKey key{st.dev, st.ino};
    auto record = Table().Get(key);
    DWORD error = NO_ERROR;
    if (record->deleteOnClose)
      error = ERROR_ACCESS_DENIED;  // delete pending
    else if (Conflicts(*record, rights, shareMode))
      error = ERROR_SHARING_VIOLATION;
    if (error != NO_ERROR) {
      if (record->opens.empty()) Table().Drop(key);
      file->released_ = true;
      SetLastError(error);
      return INVALID_HANDLE_VALUE;  // the destructor closes the descriptor
    }
    record->opens.push_back({file.get(), rights, shareMode});
    if (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) {
      record->deleteOnClose = true;
      record->deletePath = path;
    }
    file->key_ = key;
    file->record_ = record;
  }

  if ((disposition == CREATE_ALWAYS && existed) || disposition == TRUNCATE_EXISTING) {
    int rc;
    do {
      rc = ftruncate(fd, 0);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      ErrnoToWin32(errno);
      return INVALID_HANDLE_VALUE;
    }
    if (disposition == CREATE_ALWAYS && (flagsAndAttributes & FILE_ATTRIBUTE_READONLY)) fchmod(fd, st.mode & 07555);
  }
  if (flagsAndAttributes & FILE_FLAG_SEQUENTIAL_SCAN) posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  if (flagsAndAttributes & FILE_FLAG_RANDOM_ACCESS) posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);

  HANDLE handle = AllocHandle(file);
  if (!handle || handle == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
  }
  bool reportExisting = existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
  SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : NO_ERROR);
  return handle;
}

namespace {

void CompleteOverlapped(LPOVERLAPPED overlapped, BOOL ok, DWORD done) {
  overlapped->Internal = ok ? 0 : GetLastError();
  overlapped->InternalHigh = done;
  if (overlapped->hEvent) {
    DWORD saved = GetLastError();
    SetEvent(overlapped->hEvent);
    SetLastError(saved);
  }
}

int64_t OverlappedOffset(const OVERLAPPED* overlapped) {
  return int64_t((uint64_t(overlapped->OffsetHigh) << 32 | overlapped->Offset) & uint64_t(INT64_MAX));
}

BOOL TransferFile(HANDLE file, void* buffer, DWORD size, LPDWORD done, LPOVERLAPPED overlapped, bool write) {
  DWORD local = 0;
  if (!done) done = &local;
  *done = 0;
  if (!buffer && size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (overlapped) {
    auto f = LookupFile(file);
    if (!f) return FALSE;
    BOOL ok = f->Transfer(buffer, size, done, write, OverlappedOffset(overlapped));
    if (ok && !write && *done == 0 && size > 0) {
      SetLastError(ERROR_HANDLE_EOF);  // reading at an offset past the end fails
      ok = FALSE;
    }
    CompleteOverlapped(overlapped, ok, *done);
    return ok;
  }
  auto object = LookupHandle(file);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return write ? object->Write(buffer, size, done) : object->Read(buffer, size, done);
}

// Moves the file pointer; newPos receives the position. Fails with
// ERROR_NEGATIVE_SEEK before the start, leaving the pointer where it was.
bool SeekFile(FileObject& f, int64_t distance, DWORD method, bool limit32, int64_t* newPos) {
  int64_t base;
  if (method == FILE_BEGIN) {
    base = 0;
  } else if (method == FILE_CURRENT) {
    base = lseek(f.fd_, 0, SEEK_CUR);
  } else if (method == FILE_END) {
    struct stat st;
    base = fstat(f.fd_, &st) == 0 ? int64_t(st.st_size) : -1;
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (base < 0) {
    ErrnoToWin32(errno);
    return false;
  }
  int64_t target;
  if (__builtin_add_overflow(base, distance, &target)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (target < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return false;
  }
  if (limit32 && target > int64_t(0xFFFFFFFFLL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (lseek(f.fd_, off_t(target), SEEK_SET) < 0) {
    ErrnoToWin32(errno);
    return false;
  }
  *newPos = target;
  return true;
}

uint64_t Combine(DWORD low, DWORD high) { return (uint64_t(high) << 32) | low; }

}  // namespace

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
  return TransferFile(file, buffer, toRead, read, overlapped, false);
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) {
  return TransferFile(file, const_cast<void*>(buffer), toWrite, written, overlapped, true);
}

BOOL WINAPI GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD transferred, BOOL wait) {
  if (!overlapped) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (transferred) *transferred = DWORD(overlapped->InternalHigh);
  if (overlapped->Internal != 0) {
    SetLastError(DWORD(overlapped->Internal));
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
  auto f = LookupFile(file);
  if (!f) return INVALID_SET_FILE_POINTER;
  int64_t move = distanceHigh ? int64_t(Combine(DWORD(distance), DWORD(*distanceHigh))) : int64_t(distance);
  int64_t pos;
  if (!SeekFile(*f, move, method, distanceHigh == nullptr, &pos)) return INVALID_SET_FILE_POINTER;
  if (distanceHigh) *distanceHigh = LONG(uint64_t(pos) >> 32);
  SetLastError(NO_ERROR);
  return DWORD(uint64_t(pos));
}

BOOL WINAPI SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD method) {
  auto f = LookupFile(file);
  if (!f) return FALSE;
  int64_t pos;
  if (!SeekFile(*f, distance.QuadPart, method, false, &pos)) return FALSE;
  if (newPosition) newPosition->QuadPart = pos;
  return TRUE;
}

BOOL WINAPI SetEndOfFile(HANDLE file) {
  auto f = LookupFile(file);
  if (!f) return FALSE;
  if (!(f->rights_ & kWrite)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  off_t pos = lseek(f->fd_, 0, SEEK_CUR);
  int rc = pos < 0 ? -1 : 0;
  while (rc == 0 && ftruncate(f->fd_, pos) != 0) {
    if (errno != EINTR) rc = -1;
  }
  if (rc != 0) {
    ErrnoToWin32(errno);
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  auto f = LookupFile(file);
  if (!f) return INVALID_FILE_SIZE;
  struct stat st;
  if (fstat(f->fd_, &st) != 0) {
    ErrnoToWin32(errno);
    return INVALID_FILE_SIZE;
  }
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
  if (sizeHigh) *sizeHigh = DWORD(size >> 32);
  SetLastError(NO_ERROR);
  return DWORD(size);
}

BOOL WINAPI GetFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
  auto f = LookupFile(file);
  if (!f) return FALSE;
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct stat st;
  if (fstat(f->fd_, &st) != 0) {
    ErrnoToWin32(errno);
    return FALSE;
  }
  size->QuadPart = S_ISDIR(st.st_mode) ? 0 : st.st_size;
  return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE file) {
  auto object = LookupHandle(file);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return object->Flush();
}

BOOL WINAPI LockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh) {
  auto f = LookupFile(file);
  if (!f) return FALSE;
  if (!f->record_) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  uint64_t offset = Combine(offsetLow, offsetHigh), length = Combine(lengthLow, lengthHigh);
  std::lock_guard<std::mutex> lock(Table().mutex);
  for (const ByteRange& r : f->record_->locks) {
    if (r.Overlaps(offset, length)) {
      SetLastError(ERROR_LOCK_VIOLATION);
      return FALSE;
    }
  }
  if (!f->LockRangeInKernel(offset, length)) {
    SetLastError(ERROR_LOCK_VIOLATION);
    return FALSE;
  }
  f->record_->locks.push_back({offset, length, f.get()});
  ++f->record_->lockCount;
  return TRUE;
}

BOOL WINAPI UnlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh) {
  auto f = LookupFile(file);
  if (!f) return FALSE;
  uint64_t offset = Combine(offsetLow, offsetHigh), length = Combine(lengthLow, lengthHigh);
  std::lock_guard<std::mutex> lock(Table().mutex);
  if (f->record_) {
    auto& locks = f->record_->locks;
    for (auto it = locks.begin(); it != locks.end(); ++it) {
      if (it->owner == f.get() && it->offset == offset && it->length == length) {
        f->UnlockRangeInKernel(offset, length);
        locks.erase(it);
        --f->record_->lockCount;
        return TRUE;
      }
    }
  }
  SetLastError(ERROR_NOT_LOCKED);
  return FALSE;
}

BOOL WINAPI GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  auto f = LookupFile(file);
  if (!f) return FALSE;
  FileStat st;
  if (!StatFd(f->fd_, &st)) {
    ErrnoToWin32(errno);
    return FALSE;
  }
  if (creation) *creation = CreationTime(st);
  if (lastAccess) *lastAccess = ToFileTime(st.atime);
  if (lastWrite) *lastWrite = ToFileTime(st.mtime);
  return TRUE;
}

BOOL WINAPI SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite) {
  auto f = LookupFile(file);
  if (!f) return FALSE;
  auto convert = [](const FILETIME* ft) -> struct timespec {
    // NULL, zero and all-ones leave the time as it is.
    if (!ft || (ft->dwLowDateTime == 0 && ft->dwHighDateTime == 0) ||
        (ft->dwLowDateTime == 0xFFFFFFFF && ft->dwHighDateTime == 0xFFFFFFFF))
      return {0, UTIME_OMIT};
    return FromFileTime(*ft);
  };
  struct timespec times[2] = {convert(lastAccess), convert(lastWrite)};
  if (times[0].tv_nsec == UTIME_OMIT && times[1].tv_nsec == UTIME_OMIT) return TRUE;
  if (futimens(f->fd_, times) != 0) {
    ErrnoToWin32(errno);
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI GetFileType(HANDLE file) {
  auto object = LookupHandle(file);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FILE_TYPE_UNKNOWN;
  }
  SetLastError(NO_ERROR);
  if (auto f = std::dynamic_pointer_cast<FileObject>(object)) {
    if (S_ISCHR(f->mode_)) return FILE_TYPE_CHAR;
    if (S_ISFIFO(f->mode_) || S_ISSOCK(f->mode_)) return FILE_TYPE_PIPE;
    return FILE_TYPE_DISK;
  }
  if (strstr(object->TypeName(), "Pipe")) return FILE_TYPE_PIPE;
  return FILE_TYPE_UNKNOWN;
}

BOOL WINAPI GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info) {
  auto f = LookupFile(file);
  if (!f) return FALSE;
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  FileStat st;
  if (!StatFd(f->fd_, &st)) {
    ErrnoToWin32(errno);
    return FALSE;
  }
  memset(info, 0, sizeof(*info));
  info->dwFileAttributes = AttributesOf(st, {});
  info->ftCreationTime = CreationTime(st);
  info->ftLastAccessTime = ToFileTime(st.atime);
  info->ftLastWriteTime = ToFileTime(st.mtime);
  info->dwVolumeSerialNumber = DWORD(uint64_t(st.dev) ^ (uint64_t(st.dev) >> 32));
  uint64_t size = S_ISDIR(st.mode) ? 0 : st.size;
  info->nFileSizeHigh = DWORD(size >> 32);
  info->nFileSizeLow = DWORD(size);
  info->nNumberOfLinks = DWORD(st.nlink);
  info->nFileIndexHigh = DWORD(uint64_t(st.ino) >> 32);
  info->nFileIndexLow = DWORD(uint64_t(st.ino));
  return TRUE;
}

// ---------------------------------------------------------------------------------
// Names.

namespace {

bool ResolveArgument(LPCSTR name, std::string* path, DWORD emptyError = ERROR_PATH_NOT_FOUND) {
  if (!name || !*name) {
    SetLastError(emptyError);
    return false;
  }
  *path = ResolvePath(name);
  return true;
}

// The last component of `name` as given (UTF-8), without trailing separators.
std::string GivenLastComponent(LPCSTR name) {
  std::string utf8 = AcpToUtf8(name);
  while (!utf8.empty() && (utf8.back() == '\\' || utf8.back() == '/')) utf8.pop_back();
  size_t sep = utf8.find_last_of("\\/");
  if (sep != std::string::npos) utf8.erase(0, sep + 1);
  if (utf8.size() >= 2 && utf8[1] == ':') utf8.erase(0, 2);
  return utf8;
}

int RenameNoReplace(const char* from, const char* to, bool isDirectory) {
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return -1;
  // The file system cannot refuse the replacement atomically.
  if (!isDirectory) {
    if (link(from, to) != 0) {
      if (errno == EEXIST) return -1;
    } else {
      unlink(from);
      return 0;
    }
  }
  struct stat st;
  if (lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return rename(from, to);
}

void SyncFolderOf(const std::string& path) {
  int fd = open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

// Copies a regular file's bytes, permissions and times into a temporary sibling of
// `target` and renames it into place. The caller has checked the target.
bool CopyInto(const std::string& source, const std::string& target, bool failIfExists) {
  int in = OpenRetrying(source.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (in < 0) {
    SetPathError(errno, source);
    return false;
  }
  struct stat st;
  if (fstat(in, &st) != 0) {
    ErrnoToWin32(errno);
    close(in);
    return false;
  }
  std::string folder = ParentOf(target);
  std::string_view base = LastComponent(target);
  if (base.size() > 200) base = base.substr(0, 200);  // room for the suffix within NAME_MAX
  std::string temp = folder + "/." + std::string(base) + ".copy-XXXXXX";
  int out = mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    SetPathError(errno, target);
    close(in);
    return false;
  }
  auto fail = [&](int err) {
    close(in);
    close(out);
    unlink(temp.c_str());
    ErrnoToWin32(err);
    return false;
  };

  bool useRead = false;
  for (;;) {
    ssize_t n;
    if (!useRead) {
      n = copy_file_range(in, nullptr, out, nullptr, 1 << 20, 0);
      if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM)) {
        useRead = true;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return fail(errno);
      if (n == 0) break;
      continue;
    }
    char buffer[65536];
    n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, buffer + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return fail(errno);
      if (w == 0) return fail(EIO);
      done += w;
    }
  }
  fchmod(out, st.st_mode & 07777);
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  futimens(out, times);
  close(in);
  if (!CloseChecked(out)) {
    int err = errno;
    unlink(temp.c_str());
    ErrnoToWin32(err);
    return false;
  }
  int rc = failIfExists ? RenameNoReplace(temp.c_str(), target.c_str(), false) : rename(temp.c_str(), target.c_str());
  if (rc != 0) {
    int err = errno;
    unlink(temp.c_str());
    if (err == EEXIST)
      SetLastError(ERROR_FILE_EXISTS);
    else
      ErrnoToWin32(err);
    return false;
  }
  return true;
}

}  // namespace

BOOL WINAPI DeleteFile(LPCSTR fileName) {
  std::string path;
  if (!ResolveArgument(fileName, &path)) return FALSE;
  std::lock_guard<std::mutex> lock(Table().mutex);
  FileStat st;
  if (!StatPath(path, &st, false)) {
    SetPathError(errno, path);
    return FALSE;
  }
  if (S_ISDIR(st.mode) || IsReadOnly(st)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (DeniedBy(Table().Find({st.dev, st.ino}).get(), FILE_SHARE_DELETE)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  if (unlink(path.c_str()) != 0) {
    SetPathError(errno, path);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI MoveFile(LPCSTR existing, LPCSTR newName) { return MoveFileEx(existing, newName, MOVEFILE_COPY_ALLOWED); }

// MOVEFILE_DELAY_UNTIL_REBOOT moves at once: files in use can be replaced here.
BOOL WINAPI MoveFileEx(LPCSTR existing, LPCSTR newName, DWORD flags) {
  std::string source;
  if (!ResolveArgument(existing, &source)) return FALSE;
  if (!newName) {
    if (flags & MOVEFILE_DELAY_UNTIL_REBOOT) return DeleteFile(existing);
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string target;
  if (!ResolveArgument(newName, &target)) return FALSE;
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  while (source.size() > 1 && source.back() == '/') source.pop_back();

  std::unique_lock<std::mutex> lock(Table().mutex);
  FileStat from;
  if (!StatPath(source, &from, false)) {
    SetPathError(errno, source);
    return FALSE;
  }
  const bool isDirectory = S_ISDIR(from.mode);
  auto sourceRecord = Table().Find({from.dev, from.ino});
  if (DeniedBy(sourceRecord.get(), FILE_SHARE_DELETE)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }

  FileStat to;
  bool targetExists = StatPath(target, &to, false);
  if (targetExists && to.dev == from.dev && to.ino == from.ino) {
    // The same entry under another letter case: rename it to the case given.
    std::string wanted = ParentOf(target) + "/" + GivenLastComponent(newName);
    if (wanted == source) return TRUE;
    if (rename(source.c_str(), wanted.c_str()) != 0) {
      SetPathError(errno, wanted);
      return FALSE;
    }
    return TRUE;
  }
  if (targetExists) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    if (S_ISDIR(to.mode) || isDirectory || IsReadOnly(to) ||
        DeniedBy(Table().Find({to.dev, to.ino}).get(), FILE_SHARE_DELETE)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }

  if (const int injected = platform::detail::FileCallFails(platform::FileCall::kRename)) {
    SetPathError(injected, target);
    return FALSE;
  }
  int rc = (flags & MOVEFILE_REPLACE_EXISTING) ? rename(source.c_str(), target.c_str())
                                               : RenameNoReplace(source.c_str(), target.c_str(), isDirectory);
  if (rc != 0) {
    int err = errno;
    if (err == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && S_ISREG(from.mode)) {
      lock.unlock();
      if (!CopyInto(source, target, !(flags & MOVEFILE_REPLACE_EXISTING))) {
        if (GetLastError() == ERROR_FILE_EXISTS) SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
      }
      if (unlink(source.c_str()) != 0) {
        ErrnoToWin32(errno);
        return FALSE;
      }
      return TRUE;
    }
    if (err == EEXIST)
      SetLastError(ERROR_ALREADY_EXISTS);
    else if (err == ENOENT)
      SetMissingError(target);
    else if (err == EXDEV)
      SetLastError(ERROR_NOT_SAME_DEVICE);
    else
      ErrnoToWin32(err);
    return FALSE;
  }
  if (sourceRecord && sourceRecord->deleteOnClose) sourceRecord->deletePath = target;
  lock.unlock();
  if (flags & MOVEFILE_WRITE_THROUGH) SyncFolderOf(target);
  return TRUE;
}

BOOL WINAPI CopyFile(LPCSTR existing, LPCSTR newName, BOOL failIfExists) {
  std::string source, target;
  if (!ResolveArgument(existing, &source) || !ResolveArgument(newName, &target)) return FALSE;
  {
    std::lock_guard<std::mutex> lock(Table().mutex);
    FileStat from;
    if (!StatPath(source, &from)) {
      SetPathError(errno, source);
      return FALSE;
    }
    if (S_ISDIR(from.mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (DeniedBy(Table().Find({from.dev, from.ino}).get(), FILE_SHARE_READ)) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return FALSE;
    }
    FileStat to;
    if (StatPath(target, &to)) {
      if (failIfExists) {
        SetLastError(ERROR_FILE_EXISTS);
        return FALSE;
      }
      if (to.dev == from.dev && to.ino == from.ino) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
      }
      if (S_ISDIR(to.mode) || IsReadOnly(to)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
      }
      if (DeniedBy(Table().Find({to.dev, to.ino}).get(), FILE_SHARE_WRITE)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
      }
    }
  }
  return CopyInto(source, target, failIfExists) ? TRUE : FALSE;
}

BOOL WINAPI CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES attributes) {
  std::string path;
  if (!ResolveArgument(pathName, &path)) return FALSE;
  if (mkdir(path.c_str(), 0777) != 0) {
    if (errno == EEXIST)
      SetLastError(ERROR_ALREADY_EXISTS);
    else if (errno == ENOENT || errno == ENOTDIR)
      SetLastError(ERROR_PATH_NOT_FOUND);
    else
      ErrnoToWin32(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI RemoveDirectory(LPCSTR pathName) {
  std::string path;
  if (!ResolveArgument(pathName, &path)) return FALSE;
  std::lock_guard<std::mutex> lock(Table().mutex);
  FileStat st;
  if (!StatPath(path, &st, false)) {
    SetPathError(errno, path);
    return FALSE;
  }
  if (!S_ISDIR(st.mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  if (DeniedBy(Table().Find({st.dev, st.ino}).get(), FILE_SHARE_DELETE)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  if (rmdir(path.c_str()) != 0) {
    if (errno == ENOTEMPTY || errno == EEXIST)
      SetLastError(ERROR_DIR_NOT_EMPTY);
    else
      SetPathError(errno, path);
    return FALSE;
  }
  return TRUE;
}

namespace {

bool StatForAttributes(LPCSTR fileName, FileStat* st, std::string* path) {
  if (!ResolveArgument(fileName, path, ERROR_FILE_NOT_FOUND)) return false;
  if (StatPath(*path, st) || StatPath(*path, st, false)) return true;
  SetPathError(errno, *path);
  return false;
}

}  // namespace

DWORD WINAPI GetFileAttributes(LPCSTR fileName) {
  FileStat st;
  std::string path;
  if (!StatForAttributes(fileName, &st, &path)) return INVALID_FILE_ATTRIBUTES;
  return AttributesOf(st, LastComponent(path));
}

BOOL WINAPI GetFileAttributesEx(LPCSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
  if (level != GetFileExInfoStandard || !info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  FileStat st;
  std::string path;
  if (!StatForAttributes(fileName, &st, &path)) return FALSE;
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
  data->dwFileAttributes = AttributesOf(st, LastComponent(path));
  data->ftCreationTime = CreationTime(st);
  data->ftLastAccessTime = ToFileTime(st.atime);
  data->ftLastWriteTime = ToFileTime(st.mtime);
  uint64_t size = S_ISDIR(st.mode) ? 0 : st.size;
  data->nFileSizeHigh = DWORD(size >> 32);
  data->nFileSizeLow = DWORD(size);
  return TRUE;
}

BOOL WINAPI SetFileAttributes(LPCSTR fileName, DWORD attributes) {
  FileStat st;
  std::string path;
  if (!StatForAttributes(fileName, &st, &path)) return FALSE;
  if (S_ISDIR(st.mode) || S_ISLNK(st.mode)) return TRUE;
  bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (readOnly == IsReadOnly(st)) return TRUE;
  mode_t mode = readOnly ? (st.mode & 07555) : (st.mode | S_IWUSR);
  if (chmod(path.c_str(), mode & 07777) != 0) {
    ErrnoToWin32(errno);
    return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------
// Folders.

namespace {

std::string CurrentDirectoryUtf8(bool* ok) {
  // Freed also when the copy cannot be made.
  std::unique_ptr<char, void (*)(void*)> cwd(getcwd(nullptr, 0), free);
  if (!cwd) {
    *ok = false;
    return {};
  }
  std::string out(cwd.get());
  *ok = true;
  return out;
}

// Takes up to `count` characters of the system code page from the front of `text`.
std::string LeadingCharacters(const char* text, int count) {
  std::string out;
  const char* p = text;
  for (int i = 0; i < count && *p; ++i) {
    int n = AcpCharLength(p);
    if (n <= 0) break;
    out.append(p, size_t(n));
    p += n;
  }
  return out;
}

bool EndsWithSeparator(const std::string& s) {
  if (s.empty()) return false;
  // Only a separator that starts a character counts (a trail byte may be 0x5C).
  const char* p = s.c_str();
  const char* last = p;
  while (*p) {
    last = p;
    int n = AcpCharLength(p);
    p += n > 0 ? n : 1;
  }
  return *last == '\\' || *last == '/';
}

std::atomic<unsigned> g_lastUnique{0};

}  // namespace

DWORD WINAPI GetTempPath(DWORD size, LPSTR buffer) {
  const char* dir = getenv("TMPDIR");
  std::string path = (dir && *dir) ? std::string(dir) : std::string("/tmp");
  if (path.back() != '/') path += '/';
  return CopyOut(ToSystemPath(path), buffer, size);
}

UINT WINAPI GetTempFileName(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
  if (!pathName || !tempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string base(pathName);
  if (base.size() > MAX_PATH - 14) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  if (!base.empty() && !EndsWithSeparator(base)) {
    bool backslashes = base.find('\\') != std::string::npos && base.find('/') == std::string::npos;
    base += backslashes ? '\\' : '/';
  }
  if (prefix) base += LeadingCharacters(prefix, 3);

  auto compose = [&](unsigned number) {
    char digits[16];
    snprintf(digits, sizeof digits, "%X.tmp", number);
    return base + digits;
  };
  if (unique != 0) {
    unique &= 0xFFFF;
    if (unique == 0) unique = 1;
    std::string name = compose(unique);
    memcpy(tempFileName, name.c_str(), name.size() + 1);
    return unique;
  }

  std::string folder = ResolvePath(pathName[0] ? pathName : ".");
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return 0;
  }
  unsigned start = g_lastUnique.load();
  if (start == 0) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    start = unsigned(now.tv_nsec / 1000 + now.tv_sec * 7 + getpid() * 131);
  }
  for (unsigned i = 1; i <= 0xFFFF; ++i) {
    unsigned number = (start + i) & 0xFFFF;
    if (number == 0) continue;
    std::string name = compose(number);
    std::string path = ResolvePath(name.c_str());
    int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      g_lastUnique.store(number);
      memcpy(tempFileName, name.c_str(), name.size() + 1);
      SetLastError(NO_ERROR);
      return number;
    }
    if (errno != EEXIST) {
      SetPathError(errno, path);
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD WINAPI GetCurrentDirectory(DWORD size, LPSTR buffer) {
  bool ok;
  std::string cwd = CurrentDirectoryUtf8(&ok);
  if (!ok) {
    ErrnoToWin32(errno);
    return 0;
  }
  return CopyOut(ToSystemPath(cwd), buffer, size);
}

BOOL WINAPI SetCurrentDirectory(LPCSTR pathName) {
  std::string path;
  if (!ResolveArgument(pathName, &path, ERROR_INVALID_PARAMETER)) return FALSE;
  if (chdir(path.c_str()) != 0) {
    int err = errno;
    struct stat st;
    if (err == ENOTDIR && lstat(path.c_str(), &st) == 0)
      SetLastError(ERROR_DIRECTORY);
    else if (err == ENOTDIR)
      SetLastError(ERROR_PATH_NOT_FOUND);
    else
      SetPathError(err, path);
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI GetFullPathName(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart) {
  if (filePart) *filePart = nullptr;
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::string full = ToSystemPath(ResolvePath(fileName));
  DWORD n = CopyOut(full, buffer, size);
  if (n == full.size() && filePart) {
    char* slash = strrchr(buffer, '/');
    if (slash && slash[1]) *filePart = slash + 1;
  }
  return n;
}

namespace {

DWORD ExistingPathName(LPCSTR from, LPSTR to, DWORD size) {
  std::string path;
  if (!ResolveArgument(from, &path, ERROR_INVALID_PARAMETER)) return 0;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    SetPathError(errno, path);
    return 0;
  }
  return CopyOut(ToSystemPath(path), to, size);
}

std::string ProgramFolder() {
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  exe[n] = 0;
  return ParentOf(exe);
}

}  // namespace

DWORD WINAPI GetShortPathName(LPCSTR longPath, LPSTR shortPath, DWORD size) {
  return ExistingPathName(longPath, shortPath, size);
}

DWORD WINAPI GetLongPathName(LPCSTR shortPath, LPSTR longPath, DWORD size) {
  return ExistingPathName(shortPath, longPath, size);
}

DWORD WINAPI SearchPath(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD size, LPSTR buffer, LPSTR* filePart) {
  if (filePart) *filePart = nullptr;
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string name(fileName);
  if (extension && *extension && !*PathFindExtension(fileName)) name += extension;

  auto found = [&](const std::string& candidate) -> DWORD {
    std::string resolved = ResolvePath(candidate.c_str());
    struct stat st;
    if (stat(resolved.c_str(), &st) != 0) return 0;
    std::string full = ToSystemPath(resolved);
    DWORD n = CopyOut(full, buffer, size);
    if (n == full.size() && filePart) {
      char* slash = strrchr(buffer, '/');
      if (slash && slash[1]) *filePart = slash + 1;
    }
    SetLastError(NO_ERROR);
    return n;
  };

  if (!PathIsFileSpec(name.c_str())) {
    if (DWORD n = found(name)) return n;
  } else {
    std::vector<std::string> folders;
    if (path) {
      std::string list(path);
      size_t start = 0;
      while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) folders.push_back(list.substr(start, end - start));
        start = end + 1;
      }
    } else {
      std::string program = ProgramFolder();
      if (!program.empty()) folders.push_back(ToSystemPath(program));
      folders.push_back(".");
      if (const char* env = getenv("PATH")) {
        std::string list(env);
        size_t start = 0;
        while (start <= list.size()) {
          size_t end = list.find(':', start);
          if (end == std::string::npos) end = list.size();
          if (end > start) folders.push_back(ToSystemPath(list.substr(start, end - start)));
          start = end + 1;
        }
      }
    }
    for (const std::string& folder : folders)
      if (DWORD n = found(folder + "/" + name)) return n;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return 0;
}

// ---------------------------------------------------------------------------------
// Volumes.

namespace {

bool VolumeOf(LPCSTR directory, struct statvfs* vfs) {
  std::string path = (directory && *directory) ? ResolvePath(directory) : std::string(".");
  if (statvfs(path.c_str(), vfs) != 0) {
    SetPathError(errno, path);
    return false;
  }
  return true;
}

}  // namespace

BOOL WINAPI GetDiskFreeSpaceEx(LPCSTR directory, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                               PULARGE_INTEGER totalFree) {
  struct statvfs vfs;
  if (!VolumeOf(directory, &vfs)) return FALSE;
  uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  if (freeToCaller) freeToCaller->QuadPart = uint64_t(vfs.f_bavail) * unit;
  if (total) total->QuadPart = uint64_t(vfs.f_blocks) * unit;
  if (totalFree) totalFree->QuadPart = uint64_t(vfs.f_bfree) * unit;
  return TRUE;
}

BOOL WINAPI GetDiskFreeSpace(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                             LPDWORD totalClusters) {
  struct statvfs vfs;
  if (!VolumeOf(root, &vfs)) return FALSE;
  uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  uint64_t sectors = unit >= 512 ? unit / 512 : 1;
  auto clamp = [](uint64_t v) { return DWORD(v > 0xFFFFFFFFull ? 0xFFFFFFFFull : v); };
  if (sectorsPerCluster) *sectorsPerCluster = DWORD(sectors);
  if (bytesPerSector) *bytesPerSector = 512;
  if (freeClusters) *freeClusters = clamp(uint64_t(vfs.f_bavail) * unit / (sectors * 512));
  if (totalClusters) *totalClusters = clamp(uint64_t(vfs.f_blocks) * unit / (sectors * 512));
  return TRUE;
}

UINT WINAPI GetDriveType(LPCSTR root) {
  if (!root || !*root) return DRIVE_FIXED;
  struct stat st;
  std::string path = ResolvePath(root);
  return (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

DWORD WINAPI GetLogicalDrives() { return 1u << 2; }

BOOL WINAPI GetVolumeInformation(LPCSTR root, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
                                 LPDWORD maxComponentLength, LPDWORD fileSystemFlags, LPSTR fileSystemName,
                                 DWORD fileSystemNameSize) {
  struct statvfs vfs;
  if (!VolumeOf(root, &vfs)) return FALSE;
  static const char kFileSystem[] = "NTFS";
  if ((volumeName && volumeNameSize < 1) || (fileSystemName && fileSystemNameSize < sizeof kFileSystem)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  if (volumeName) volumeName[0] = 0;
  if (serialNumber) *serialNumber = DWORD(uint64_t(vfs.f_fsid) ^ (uint64_t(vfs.f_fsid) >> 32));
  if (maxComponentLength) *maxComponentLength = DWORD(vfs.f_namemax ? vfs.f_namemax : 255);
  if (fileSystemFlags) *fileSystemFlags = FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK;
  if (fileSystemName) memcpy(fileSystemName, kFileSystem, sizeof kFileSystem);
  return TRUE;
}

// ---------------------------------------------------------------------------------
// Shell and runtime helpers that touch the disk.

int WINAPI SHCreateDirectoryEx(HWND window, LPCSTR pathName, const SECURITY_ATTRIBUTES* attributes) {
  if (!pathName || !*pathName) {
    SetLastError(ERROR_BAD_PATHNAME);
    return ERROR_BAD_PATHNAME;
  }
  std::string path = ResolvePath(pathName);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    int code = S_ISDIR(st.st_mode) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
    SetLastError(DWORD(code));
    return code;
  }
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    std::string level = path.substr(0, pos);
    if (mkdir(level.c_str(), 0777) == 0) continue;
    int err = errno;
    if (err == EEXIST && stat(level.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    int code = (err == EEXIST || err == ENOTDIR || err == ENOENT) ? ERROR_PATH_NOT_FOUND : int(ErrnoToWin32(err));
    SetLastError(DWORD(code));
    return code;
  }
  SetLastError(ERROR_SUCCESS);
  return ERROR_SUCCESS;
}

BOOL WINAPI IsFileOwnedByUser(LPCSTR pathName) {
  if (!pathName || !*pathName) return FALSE;
  const std::string given(pathName);
  const bool full = given[0] == '\\' || given[0] == '/' || (given.size() > 2 && given[1] == ':');
  if (!full) return FALSE;
  std::string path = ResolvePath(pathName);
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return FALSE;
  path = real;
  free(real);
  auto trusted = [](const std::string& p, bool folder) {
    struct stat st;
    if (stat(p.c_str(), &st) != 0) return false;
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return false;
    if (st.st_uid != geteuid() && st.st_uid != 0) return false;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  };
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
  return trusted(path, false) && trusted(folder, true) ? TRUE : FALSE;
}

BOOL WINAPI MakeSureDirectoryPathExists(LPCSTR pathName) {
  if (!pathName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string folders(pathName);
  const size_t last = folders.find_last_of("\\/");
  if (last == std::string::npos) return TRUE;  // a bare file name: nothing to make
  folders.resize(last);
  if (folders.empty() || (folders.size() == 2 && folders[1] == ':')) return TRUE;  // the root
  const int code = SHCreateDirectoryEx(nullptr, folders.c_str(), nullptr);
  return code == ERROR_SUCCESS || code == ERROR_ALREADY_EXISTS;
}

int _access(const char* pathName, int mode) {
  if (!pathName || (mode & ~6)) {
    errno = EINVAL;
    return -1;
  }
  std::string path = ResolvePath(pathName);
  FileStat st;
  if (!StatPath(path, &st)) return -1;
  if (((mode & 2) && IsReadOnly(st)) || ((mode & 4) && access(path.c_str(), R_OK) != 0)) {
    errno = EACCES;
    return -1;
  }
  return 0;
}

int _mkdir(const char* pathName) {
  if (!pathName || !*pathName) {
    errno = ENOENT;
    return -1;
  }
  return mkdir(ResolvePath(pathName).c_str(), 0777);
}

int _rmdir(const char* pathName) {
  if (!pathName || !*pathName) {
    errno = ENOENT;
    return -1;
  }
  return rmdir(ResolvePath(pathName).c_str());
}

int _unlink(const char* pathName) {
  if (!pathName || !*pathName) {
    errno = ENOENT;
    return -1;
  }
  std::string path = ResolvePath(pathName);
  FileStat st;
  if (!StatPath(path, &st, false)) return -1;
  if (S_ISDIR(st.mode) || IsReadOnly(st)) {
    errno = EACCES;
    return -1;
  }
  return unlink(path.c_str());
}

int _chdir(const char* pathName) {
  if (!pathName || !*pathName) {
    errno = ENOENT;
    return -1;
  }
  return chdir(ResolvePath(pathName).c_str());
}

char* _getcwd(char* buffer, int maxLength) {
  bool ok;
  std::string cwd = CurrentDirectoryUtf8(&ok);
  if (!ok) return nullptr;
  std::string text = ToSystemPath(cwd);
  if (!buffer) {
    size_t size = std::max(text.size() + 1, maxLength > 0 ? size_t(maxLength) : size_t(0));
    buffer = static_cast<char*>(malloc(size));
    if (!buffer) {
      errno = ENOMEM;
      return nullptr;
    }
  } else if (maxLength <= 0 || text.size() + 1 > size_t(maxLength)) {
    errno = ERANGE;
    return nullptr;
  }
  memcpy(buffer, text.c_str(), text.size() + 1);
  return buffer;
}

char* _fullpath(char* absPath, const char* relPath, size_t maxLength) {
  if (!relPath || !*relPath) return _getcwd(absPath, int(std::min<size_t>(maxLength, INT_MAX)));
  std::string text = ToSystemPath(ResolvePath(relPath));
  if (!absPath) {
    absPath = static_cast<char*>(malloc(std::max<size_t>(text.size() + 1, _MAX_PATH)));
    if (!absPath) {
      errno = ENOMEM;
      return nullptr;
    }
  } else if (text.size() + 1 > maxLength) {
    errno = ERANGE;
    return nullptr;
  }
  memcpy(absPath, text.c_str(), text.size() + 1);
  return absPath;
}

FILE* OpenFileStream(const char* pathName, const char* mode) {
  if (!pathName || !*pathName || !mode || !*mode) {
    errno = EINVAL;
    return nullptr;
  }
  // Keep the letters fopen knows; close on exec always.
  std::string m;
  for (const char* p = mode; *p && *p != ','; ++p) {
    if (strchr("rwa+bx", *p) && m.size() < 8) m += *p;
  }
  if (m.empty() || !strchr("rwa", m[0])) {
    errno = EINVAL;
    return nullptr;
  }
  m += 'e';
  return fopen(ResolvePath(pathName).c_str(), m.c_str());
}
