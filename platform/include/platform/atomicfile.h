#pragma once
// Replacing a file atomically: the new contents go into a temporary file beside the old
// one (a unique name created exclusively), are flushed to disk and renamed over the old
// name, and the folder is synced. A reader sees the old file or the whole new one; a
// failure at any step removes the temporary file and leaves the old file as it was.
//
// Paths are Linux paths in UTF-8 (platform::ResolvePath turns a path as the system writes
// it into one). A symbolic link at the path is replaced by the new file, never followed:
// the write stays in the folder named, and a link planted there cannot send it elsewhere.
// A folder at the path is refused with EISDIR, a device, pipe or socket with EINVAL,
// before anything is written.
//
// Failures return false with errno set to the cause and the Win32 last error set to match
// (EACCES for a folder that is not writable, ENOSPC for a full disk ...).
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// Permission bits of the new file. The bits given are created through the umask, like any
// new file, so 0600 is owner-only; kKeepFileMode added means an existing regular file's
// own bits carry over instead (a file without one gets the bits given).
inline constexpr unsigned kKeepFileMode = 0x10000;
inline constexpr unsigned kDefaultFileMode = kKeepFileMode | 0666;

// A replacement being written. Open creates the temporary file; Write appends to it;
// Commit puts it in place. Dropping the object (or Abandon) before Commit discards it.
// A failed Write is remembered: Commit then fails with the same error.
class PLATFORM_BASE_API AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool Open(const std::string& path, unsigned mode = kDefaultFileMode);
  bool Write(const void* data, size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // Flushes, syncs and renames; the object is closed afterwards either way.
  bool Commit();
  void Abandon();

  bool IsOpen() const { return fd_ >= 0; }
  // The temporary file, for a library that writes only to a name: it may open and write
  // the file there (never delete or replace it); Commit then syncs and renames it.
  const std::string& TempPath() const { return temp_; }
  // The errno of the first failure, 0 if none.
  int Error() const { return error_; }

 private:
  bool Fail(int err);

  std::string path_;
  std::string temp_;
  int fd_ = -1;
  int error_ = 0;
};

// The whole contents in one call.
PLATFORM_BASE_API bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                                           unsigned mode = kDefaultFileMode);

}  // namespace platform
