// File mappings on mmap: named memory on POSIX shared memory (one object per user and
// name), file-backed mappings on the file's descriptor.
#include "platform/winmapping.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/detail/kernel.h"
#include "platform/detail/paths.h"
#include "platform/winfile.h"
#include "platform/winkernel.h"

namespace platform {

namespace {

constexpr uint64_t kGranularity = 65536;

class MappingObject : public KernelObject {
 public:
  const char* TypeName() const override { return "FileMapping"; }
  ~MappingObject() override { Release(); }
  void OnLastHandleClosed() override { Release(); }

  // Named memory disappears with the last process that has it open: each holds a
  // shared lock on it, and whoever can take it exclusively on closing removes the name.
  void Release() {
    if (fd < 0) return;
    if (!shmName.empty() && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::shm_unlink(shmName.c_str());
    ::close(fd);
    fd = -1;
  }

  int fd = -1;
  uint64_t size = 0;
  bool writable = false;
  std::string shmName;
};

struct View {
  size_t length;
};
std::mutex& ViewLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::map<uintptr_t, View>& Views() {
  static auto* v = new std::map<uintptr_t, View>;
  return *v;
}

// Object names become one shared-memory name per user: "Local\" and "Global\" are the
// same session here; the rest is kept, with '/' (illegal there) escaped.
std::string ShmName(const char* name) {
  std::string n(name);
  if (n.rfind("Global\\", 0) == 0) n.erase(0, 7);
  else if (n.rfind("Local\\", 0) == 0) n.erase(0, 6);
  std::string out = "/terminal-platform-" + std::to_string(::getuid()) + "-";
  for (unsigned char c : n) {
    if (c == '/' || c == '%' || c < 0x20) {
      char hex[4];
      std::snprintf(hex, sizeof(hex), "%%%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (out.size() > 250) out.resize(250);
  return out;
}

std::string TableName(const char* name) {
  std::string n(name);
  if (n.rfind("Global\\", 0) == 0) n.erase(0, 7);
  else if (n.rfind("Local\\", 0) == 0) n.erase(0, 6);
  return n;
}

}  // namespace

}  // namespace platform

using namespace platform;

HANDLE WINAPI CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                                DWORD maximumSizeLow, LPCSTR name) {
  DWORD page = protect & 0xFF;
  bool writable = page == PAGE_READWRITE || page == PAGE_EXECUTE_READWRITE || page == PAGE_WRITECOPY;
  if (page != PAGE_READONLY && page != PAGE_EXECUTE_READ && !writable) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  uint64_t maxSize = (uint64_t(maximumSizeHigh) << 32) | maximumSizeLow;
  bool named = name && *name;

  // Within the process, a name finds the object already made.
  if (named) {
    if (auto existing = FindNamed(TableName(name))) {
      if (!std::dynamic_pointer_cast<MappingObject>(existing)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
      }
      HANDLE h = AllocHandle(existing);
      SetLastError(ERROR_ALREADY_EXISTS);
      return h;
    }
  }

  auto m = std::make_shared<MappingObject>();
  m->writable = writable;
  bool existed = false;
  if (file == INVALID_HANDLE_VALUE || file == nullptr) {
    if (named) {
      m->shmName = ShmName(name);
      int fd = ::shm_open(m->shmName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0 && errno == EEXIST) {
        fd = ::shm_open(m->shmName.c_str(), O_RDWR | O_CLOEXEC, 0600);
        existed = fd >= 0;
      }
      if (fd < 0) {
        ErrnoToWin32(errno);
        return nullptr;
      }
      ::flock(fd, LOCK_SH);
      m->fd = fd;
      struct stat st;
      ::fstat(fd, &st);
      if (existed) {
        m->size = static_cast<uint64_t>(st.st_size);
        if (m->size == 0 && maxSize > 0 && ::ftruncate(fd, static_cast<off_t>(maxSize)) == 0) m->size = maxSize;
      } else {
        if (maxSize == 0) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return nullptr;  // the object's destructor removes the name again
        }
        if (::ftruncate(fd, static_cast<off_t>(maxSize)) != 0) {
          DWORD e = errno == EFBIG || errno == ENOSPC ? ERROR_NOT_ENOUGH_MEMORY : ErrnoToWin32(errno);
          SetLastError(e);
          return nullptr;
        }
        m->size = maxSize;
      }
    } else {
      if (maxSize == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      int fd = ::memfd_create("mapping", MFD_CLOEXEC);
      if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(maxSize)) != 0) {
        if (fd >= 0) ::close(fd);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
      }
      m->fd = fd;
      m->size = maxSize;
    }
  } else {
    int ffd = FileHandleDescriptor(file);
    if (ffd < 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    struct stat st;
    if (::fstat(ffd, &st) != 0) {
      ErrnoToWin32(errno);
      return nullptr;
    }
    uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    if (maxSize == 0) {
      if (fileSize == 0) {
        SetLastError(ERROR_FILE_INVALID);
        return nullptr;
      }
      maxSize = fileSize;
    }
    if (maxSize > fileSize) {
      if (!writable) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
      }
      if (::ftruncate(ffd, static_cast<off_t>(maxSize)) != 0) {
        SetLastError(errno == EBADF || errno == EINVAL ? ERROR_ACCESS_DENIED : ErrnoToWin32(errno));
        return nullptr;
      }
    }
    // The mapping outlives the file handle, as on Windows.
    int fd = ::fcntl(ffd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
      ErrnoToWin32(errno);
      return nullptr;
    }
    m->fd = fd;
    m->size = maxSize;
  }
  std::shared_ptr<KernelObject> object = m;
  if (named) {
    bool again = false;
    object = FindOrRegisterNamed(TableName(name), m, &again);
    existed = existed || again;
  }
  HANDLE h = AllocHandle(object);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

HANDLE WINAPI OpenFileMapping(DWORD access, BOOL, LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (auto existing = std::dynamic_pointer_cast<MappingObject>(FindNamed(TableName(name))))
    return AllocHandle(existing);
  auto m = std::make_shared<MappingObject>();
  m->shmName = ShmName(name);
  m->writable = (access & (FILE_MAP_WRITE | FILE_MAP_COPY)) != 0 || access == FILE_MAP_ALL_ACCESS;
  int fd = ::shm_open(m->shmName.c_str(), O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrnoToWin32(errno));
    m->shmName.clear();
    return nullptr;
  }
  ::flock(fd, LOCK_SH);
  m->fd = fd;
  struct stat st;
  ::fstat(fd, &st);
  m->size = static_cast<uint64_t>(st.st_size);
  auto object = FindOrRegisterNamed(TableName(name), m, nullptr);
  return AllocHandle(object);
}

LPVOID WINAPI MapViewOfFileEx(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes,
                              LPVOID baseAddress) {
  auto m = LookupHandleAs<MappingObject>(mapping);
  if (!m || m->fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  uint64_t offset = (uint64_t(offsetHigh) << 32) | offsetLow;
  if (offset % kGranularity) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  if (offset > m->size || (bytes && bytes > m->size - offset)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  size_t length = bytes ? bytes : static_cast<size_t>(m->size - offset);
  if (length == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool copy = (access & FILE_MAP_COPY) && access != FILE_MAP_ALL_ACCESS;
  bool write = copy || (access & FILE_MAP_WRITE) || access == FILE_MAP_ALL_ACCESS;
  if (write && !copy && !m->writable) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  int prot = PROT_READ | (write ? PROT_WRITE : 0);
  int flags = copy ? MAP_PRIVATE : MAP_SHARED;
  if (baseAddress) flags |= MAP_FIXED_NOREPLACE;
  void* p = ::mmap(baseAddress, length, prot, flags, m->fd, static_cast<off_t>(offset));
  if (p == MAP_FAILED) {
    SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED
                 : errno == EEXIST ? ERROR_INVALID_ADDRESS
                                   : ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> g(ViewLock());
  Views()[reinterpret_cast<uintptr_t>(p)] = View{length};
  return p;
}

LPVOID WINAPI MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
  return MapViewOfFileEx(mapping, access, offsetHigh, offsetLow, bytes, nullptr);
}

BOOL WINAPI UnmapViewOfFile(LPCVOID baseAddress) {
  std::lock_guard<std::mutex> g(ViewLock());
  auto it = Views().find(reinterpret_cast<uintptr_t>(baseAddress));
  if (it == Views().end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  ::munmap(const_cast<void*>(baseAddress), it->second.length);
  Views().erase(it);
  return TRUE;
}

BOOL WINAPI FlushViewOfFile(LPCVOID baseAddress, SIZE_T bytes) {
  uintptr_t addr = reinterpret_cast<uintptr_t>(baseAddress);
  uintptr_t start = 0;
  size_t length = 0;
  {
    std::lock_guard<std::mutex> g(ViewLock());
    auto it = Views().upper_bound(addr);
    if (it == Views().begin()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    --it;
    if (addr >= it->first + it->second.length) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    start = it->first;
    length = it->second.length;
  }
  // 0 bytes means to the end of the view; flushing starts at the page holding the address.
  uintptr_t end = start + length;
  if (bytes && addr + bytes < end) end = addr + bytes;
  uintptr_t pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  uintptr_t from = addr & ~(pageSize - 1);
  if (::msync(reinterpret_cast<void*>(from), end - from, MS_SYNC) != 0) {
    ErrnoToWin32(errno);
    return FALSE;
  }
  return TRUE;
}
