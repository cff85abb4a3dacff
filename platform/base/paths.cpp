// The path resolver: Windows paths as the system writes them onto the Linux tree.
#include "platform/detail/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/detail/text.h"
#include "platform/winfile.h"
#include "platform/winkernel.h"

namespace platform {
namespace {

// Maps Windows path text onto a case-sensitive file system and does the string work of the Windows
// path functions. ResolvePath first tries the path as written; only when that is missing does it
// walk the components, asking FolderNames for entries that differ in ASCII case. FolderNames is
// one shared cache under a mutex, and what it holds counts only while a folder's device, inode and
// modification time are unchanged. The public Path functions, _splitpath and _makepath work on
// text alone and step by character, except PathFileExists and PathIsDirectory, which go through
// ResolvePath to the disk.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Bytes of multi-byte UTF-8 characters are 0x80 or above and pass through untouched, so names that
// differ in the case of an accented letter stay different.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string FoldName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = FoldAscii(c);
  return out;
}

std::string CurrentDirectory() {
  // Freed also when the copy cannot be made.
  std::unique_ptr<char, void (*)(void*)> cwd(getcwd(nullptr, 0), free);
  if (cwd) return std::string(cwd.get());
  // This link is kept by the kernel and leads to the current directory, so relative paths can
  // still be formed when getcwd fails.
  return "/proc/self/cwd";
}

// Case-insensitive lookups of names in a folder. A folder's listing is kept only while
// its modification time stays the same, and only when that time was well in the past at
// the scan: a change within the file system's timestamp granularity could otherwise go
// unnoticed.
class FolderNames {
 public:
  // The entry of `dir` equal to `name` ignoring ASCII case (the first such entry in
  // byte order), or false when there is none.
  bool Find(const std::string& dir, std::string_view name, std::string* actual) {
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::string key = FoldName(name);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = folders_.find(dir);
      if (it != folders_.end()) {
        const Listing& l = it->second;
        if (l.Same(st)) {
          auto found = l.names.find(key);
          // A kept listing settles a miss as well: the name is reported absent without reading the
          // folder again.
          if (found == l.names.end()) return false;
          *actual = found->second;
          return true;
        }
        // The folder is read again below without the lock, so a slow directory does not hold up
        // other threads. Two threads may then scan the same folder; emplace keeps the listing that
        // arrives first.
        folders_.erase(it);
      }
    }

    // Closed however the listing ends, memory running out included.
    std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(dir.c_str()), closedir);
    DIR* d = folder.get();
    if (!d) return false;
    Listing listing;
    // The state is the one taken before the scan. If the folder changes while it is being read,
    // its time no longer equals the recorded one and the next lookup discards the listing.
    listing.dev = st.st_dev;
    listing.ino = st.st_ino;
    listing.mtime = st.st_mtim;
    while (struct dirent* e = readdir(d)) {
      std::string_view n(e->d_name);
      if (n == "." || n == "..") continue;
      std::string folded = FoldName(n);
      // Entries can share a folded name. "Readme" and "README" both fold to "readme"; "README" is
      // kept because 'E' sorts before 'e', whatever order readdir delivers them in.
      auto [it, inserted] = listing.names.try_emplace(std::move(folded), n);
      if (!inserted && n < std::string_view(it->second)) it->second.assign(n);
    }
    folder.reset();

    bool found = false;
    auto it = listing.names.find(key);
    if (it != listing.names.end()) {
      *actual = it->second;
      found = true;
    }
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // Whole seconds are compared: a folder changed at second 100 is not kept at 102 but is at 103.
    // A modification time in the future gives a negative difference and is not kept either.
    if (now.tv_sec - st.st_mtim.tv_sec > 2) {
      std::lock_guard<std::mutex> lock(mutex_);
      // A full cache is emptied as a whole; the price is only that the folders are scanned again.
      if (folders_.size() >= kMaxFolders) folders_.clear();
      folders_.emplace(dir, std::move(listing));
    }
    return found;
  }

  // Remembers that `dir` + "/" + `given`, which does not exist as given, is the entry
  // `actual`: only while `dir`'s listing is kept, and for as long as it stays unchanged.
  void Remember(const std::string& dir, std::string_view given, const std::string& actual) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = folders_.find(dir);
    // Without a kept listing there is no folder state to tie the match to, so nothing is stored.
    if (it == folders_.end()) return;
    if (matches_.size() >= kMaxMatches) matches_.clear();
    std::string key = dir;
    Append(key, given);
    Match& m = matches_[key];
    m.dir = dir;
    m.actual = actual;
    m.dev = it->second.dev;
    m.ino = it->second.ino;
    m.mtime = it->second.mtime;
  }

  // The longest leading part of `path` past `from` (ending at a component) remembered
  // above whose folder is unchanged: its length in `path`, with what it stands for in
  // `resolved`. 0 when there is none.
  size_t Remembered(const std::string& path, size_t from, std::string* resolved) {
    Match m;
    size_t length = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (matches_.empty()) return 0;
      std::string key;
      // Tries the whole path, then drops one component per turn: "/data/sub/x", "/data/sub",
      // "/data". Stopping at `from` keeps the starting directory itself out of the search.
      for (size_t end = path.size(); end > from;) {
        key.assign(path, 0, end);
        auto it = matches_.find(key);
        if (it != matches_.end()) {
          // Copied under the lock, so that the stat below can run without it.
          m = it->second;
          length = end;
          break;
        }
        size_t slash = path.rfind('/', end - 1);
        if (slash == std::string::npos) break;
        end = slash;
      }
      if (length == 0) return 0;
    }
    struct stat st;
    // Device and inode reveal a folder replaced by another of the same name; the time reveals
    // entries added, removed or renamed. That covers the later creation of the name exactly as
    // given, which must then win over the remembered one.
    if (stat(m.dir.c_str(), &st) != 0 || st.st_dev != m.dev || st.st_ino != m.ino ||
        st.st_mtim.tv_sec != m.mtime.tv_sec || st.st_mtim.tv_nsec != m.mtime.tv_nsec) {
      std::lock_guard<std::mutex> lock(mutex_);
      matches_.erase(path.substr(0, length));
      return 0;
    }
    *resolved = m.dir;
    Append(*resolved, m.actual);
    return length;
  }

 private:
  struct Listing {
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec mtime = {};
    std::unordered_map<std::string, std::string> names;  // folded name -> entry
    bool Same(const struct stat& st) const {
      return dev == st.st_dev && ino == st.st_ino && mtime.tv_sec == st.st_mtim.tv_sec &&
             mtime.tv_nsec == st.st_mtim.tv_nsec;
    }
  };
  // A name given in another case, with its folder's state when it was matched.
  struct Match {
    std::string dir;
    std::string actual;
    // The match has its own copy of the folder's state, so it stays usable after folders_ has been
    // cleared.
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec mtime = {};
  };
  static void Append(std::string& path, std::string_view name) {
    path += '/';
    path += name;
  }
  static constexpr size_t kMaxFolders = 64;
  static constexpr size_t kMaxMatches = 256;
  std::mutex mutex_;
  std::unordered_map<std::string, Listing> folders_;
  std::unordered_map<std::string, Match> matches_;  // given path -> match
};

FolderNames& Folders() {
  // Allocated once and not destroyed, so paths can still be resolved while static objects are
  // being torn down.
  static FolderNames* folders = new FolderNames;
  return *folders;
}

// Appends one component to an absolute path held as "/a/b" (root is "").
void Append(std::string& path, std::string_view name) {
  path += '/';
  path += name;
}

void PopComponent(std::string& path) {
  size_t slash = path.rfind('/');
  if (slash != std::string::npos) path.resize(slash);
}

}  // namespace

std::string ResolvePath(const char* path) {
  if (!path || !*path) return {};
  std::string_view raw(path);
  std::string converted;
  // In UTF-8 no byte of a multi-byte character is below 0x80, so the byte-wise search for
  // separators further down cannot hit the inside of a character. `raw` and the parts cut from it
  // point into `converted`, which must therefore live as long as they do.
  if (!IsAscii(raw)) {
    converted = AcpToUtf8(raw);
    raw = converted;
  }

  // The starting point: root for a drive prefix or an absolute Linux path, otherwise
  // the current directory (a leading '\' or ".\" included).
  std::string base;
  size_t pos = 0;
  // The drive letter is dropped and not told apart: "C:\Data\x" and "D:\Data\x" both become
  // "/Data/x". "C:x" starts at the root as well and becomes "/x".
  if (raw.size() >= 2 && raw[1] == ':' && ((raw[0] >= 'A' && raw[0] <= 'Z') || (raw[0] >= 'a' && raw[0] <= 'z'))) {
    pos = 2;
  } else if (raw[0] != '/') {
    base = CurrentDirectory();
    // Root is held as the empty string, otherwise appending "a" would give "//a".
    if (base == "/") base.clear();
  }
  const bool trailingSeparator = IsSeparator(raw.back());

  std::vector<std::string_view> parts;
  while (pos < raw.size()) {
    while (pos < raw.size() && IsSeparator(raw[pos])) ++pos;
    size_t end = pos;
    while (end < raw.size() && !IsSeparator(raw[end])) ++end;
    if (end > pos) parts.push_back(raw.substr(pos, end - pos));
    pos = end;
  }

  // Fast path: the path exists exactly as written.
  std::string out = base;
  // ".." is folded in the text, so "link\.." means the folder that holds the link, not the parent
  // of its target. A ".." too many at the root has no effect.
  for (std::string_view part : parts) {
    if (part == ".") continue;
    if (part == "..")
      PopComponent(out);
    else
      Append(out, part);
  }
  struct stat st;
  // lstat does not follow a final link, so a link whose target is missing still counts as existing
  // and its name is kept.
  if (out.empty() || lstat(out.c_str(), &st) == 0) {
    if (out.empty() || (trailingSeparator && out.back() != '/')) out += '/';
    return out;
  }

  // Walk the components, matching each against what exists. `matched` counts the
  // leading components known to exist; past the first missing one the case is kept.
  // Without "..", the walk may start below the longest part matched in another case
  // before, when its folder has not changed since.
  const std::string exact = out;
  out = base;
  size_t depth = 0;
  size_t matched = 0;
  size_t skip = 0;  // leading components the remembered match stands for
  bool given = true;  // `out` is the path as given so far
  // With "..", slashes in `exact` and entries in `parts` no longer correspond one to one, and the
  // number of parts to skip could not be counted.
  if (std::find(parts.begin(), parts.end(), std::string_view("..")) == parts.end()) {
    std::string resolved;
    const size_t length = Folders().Remembered(exact, base.size(), &resolved);
    if (length > 0) {
      const auto from = exact.begin() + std::ptrdiff_t(base.size());
      // Each component brings one slash: with an empty base and "/data/sub/x" remembered up to
      // length 9, "/data/sub" holds two, so two parts are skipped.
      skip = size_t(std::count(from, exact.begin() + std::ptrdiff_t(length), '/'));
      out = resolved;
      depth = matched = skip;
      given = false;
    }
  }
  std::string actual;
  size_t seen = 0;
  for (std::string_view part : parts) {
    if (part == ".") continue;
    if (seen < skip) {
      ++seen;
      continue;
    }
    if (part == "..") {
      if (depth > 0) {
        PopComponent(out);
        --depth;
        // `matched` must not exceed `depth`, or the equality that permits lookups would fail. In
        // "Data\Missing\..\file", Missing leaves depth 2 and matched 1; ".." brings depth back to
        // 1, so "file" is looked up again.
        if (matched > depth) matched = depth;
      } else if (!out.empty()) {
        PopComponent(out);  // inside the starting directory, which exists
      }
      continue;
    }
    if (matched == depth) {
      size_t parentLength = out.size();
      Append(out, part);
      if (lstat(out.c_str(), &st) == 0) {
        ++matched;
      } else if (errno == ENOENT) {
        // Only a missing name leads to a search by case; after another error, such as denied
        // access, the component stays as given. The empty string stands for root and has to be
        // spelled out for the lookup.
        std::string parent = parentLength ? out.substr(0, parentLength) : std::string("/");
        if (Folders().Find(parent, part, &actual)) {
          out.resize(parentLength);
          Append(out, actual);
          ++matched;
          // Keys are later compared with the path as given, so only the first respelled component
          // is remembered; after it `out` no longer has the caller's spelling. Entries of the root
          // are left out, since their key would begin with "//", a form the lookup does not
          // produce.
          if (given && parentLength > 0 && actual != part) Folders().Remember(parent, part, actual);
          given = false;
        }
      }
    } else {
      Append(out, part);
    }
    ++depth;
  }
  if (out.empty() || (trailingSeparator && out.back() != '/')) out += '/';
  return out;
}

std::string ToSystemPath(const std::string& linuxPath) {
  if (IsAscii(linuxPath)) return linuxPath;
  return Utf8ToAcp(linuxPath);
}

// Besides returning the code it sets the thread's last error, also for 0, where ERROR_SUCCESS
// replaces whatever stood there. Values without a case of their own become ERROR_GEN_FAILURE.
DWORD ErrnoToWin32(int err) {
  DWORD code;
  switch (err) {
    case 0:
      code = ERROR_SUCCESS;
      break;
    case ENOENT:
    case ENXIO:
    case ENODEV:
      code = ERROR_FILE_NOT_FOUND;
      break;
    case ENOTDIR:
    case ELOOP:
      code = ERROR_PATH_NOT_FOUND;
      break;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      code = ERROR_ACCESS_DENIED;
      break;
    case EEXIST:
      code = ERROR_ALREADY_EXISTS;
      break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      code = ERROR_DISK_FULL;
      break;
    case EMFILE:
    case ENFILE:
      code = ERROR_TOO_MANY_OPEN_FILES;
      break;
    case ENOTEMPTY:
      code = ERROR_DIR_NOT_EMPTY;
      break;
    case ENAMETOOLONG:
      code = ERROR_FILENAME_EXCED_RANGE;
      break;
    case EBADF:
      code = ERROR_INVALID_HANDLE;
      break;
    case EINVAL:
      code = ERROR_INVALID_PARAMETER;
      break;
    case EBUSY:
      code = ERROR_BUSY;
      break;
    case EXDEV:
      code = ERROR_NOT_SAME_DEVICE;
      break;
    case ENOMEM:
      code = ERROR_NOT_ENOUGH_MEMORY;
      break;
    case ESPIPE:
      code = ERROR_SEEK;
      break;
    case EPIPE:
      code = ERROR_BROKEN_PIPE;
      break;
    case EAGAIN:
      code = ERROR_LOCK_VIOLATION;
      break;
    case ENOLCK:
      code = ERROR_LOCK_VIOLATION;
      break;
    case ETIMEDOUT:
      code = ERROR_SEM_TIMEOUT;
      break;
    case ENOSYS:
    case EOPNOTSUPP:
      code = ERROR_NOT_SUPPORTED;
      break;
    case EILSEQ:
      code = ERROR_NO_UNICODE_TRANSLATION;
      break;
    case ERANGE:
      code = ERROR_INSUFFICIENT_BUFFER;
      break;
    case EIO:
      code = ERROR_GEN_FAILURE;
      break;
    default:
      code = ERROR_GEN_FAILURE;
      break;
  }
  SetLastError(code);
  return code;
}

}  // namespace platform

// ---------------------------------------------------------------------------------
// Path text helpers. They step whole characters of the system code page: a GB18030
// trail byte can be 0x5C, which is not a separator.

namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

const char* NextChar(const char* p) {
  int n = platform::AcpCharLength(p);
  // Advances by at least one byte even when no character length is reported, so that the scanning
  // loops end. Callers test for the terminator before they step.
  return p + (n > 0 ? n : 1);
}

const char* LastCharOf(const char* s) {
  const char* last = nullptr;
  // Has to walk from the start: looking at the last byte alone cannot tell a backslash from a
  // trail byte of the same value.
  for (const char* p = s; *p; p = NextChar(p)) last = p;
  return last;
}

bool EndsWithSep(const char* s) {
  const char* last = LastCharOf(s);
  return last && IsSep(*last);
}

bool HasDrive(const char* s) { return ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) && s[1] == ':'; }

// Length of the root: "C:\" 3, "C:" 2, "\\" (server names) 2, "\" or "/" 1, else 0.
size_t RootLength(const char* s) {
  // The drive comes first, and s[2] may be read because s[1] is known to be ':'. The double
  // backslash must be tested before the single one, which would otherwise claim it with length 1.
  if (HasDrive(s)) return IsSep(s[2]) ? 3 : 2;
  if (s[0] == '\\' && s[1] == '\\') return 2;
  if (IsSep(s[0])) return 1;
  return 0;
}

// Copies at most limit-1 bytes of [begin, end) without splitting a character.
void CopyLimited(char* out, const char* begin, const char* end, size_t limit) {
  if (!out) return;
  size_t n = 0;
  for (const char* p = begin; p < end;) {
    const char* next = NextChar(p);
    // A character cut off by `end` would step past it, so the step is held back to the range.
    if (next > end) next = end;
    // One byte is reserved for the terminator. With limit 4 and two bytes copied, a two-byte
    // character would reach 4, so it is left out whole and the result has two bytes.
    if (n + size_t(next - p) >= limit) break;
    memcpy(out + n, p, size_t(next - p));
    n += size_t(next - p);
    p = next;
  }
  out[n] = 0;
}

bool StorePath(LPSTR dest, const std::string& text) {
  // A text that leaves no room for the terminator is refused and the destination emptied, not cut
  // short.
  if (text.size() >= MAX_PATH) {
    dest[0] = 0;
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  memcpy(dest, text.c_str(), text.size() + 1);
  return true;
}

// Removes "." components (but a leading one) and folds "name\.." away, keeping each
// separator as written.
std::string Canonical(const char* path) {
  // The root is set apart so that ".." cannot remove it. "C:\a\.\b\..\c" has root "C:\"; "a" is
  // stored, "." dropped, "b" stored and removed by "..", then "c" stored, giving "C:\a\c".
  size_t rootLength = RootLength(path);
  std::string root(path, rootLength);
  struct Part {
    char separator;
    std::string name;
  };
  std::vector<Part> parts;
  const char* p = path + rootLength;
  char separator = 0;
  bool trailing = false;
  while (*p) {
    const char* start = p;
    while (*p && !IsSep(*p)) p = NextChar(p);
    std::string name(start, size_t(p - start));
    trailing = false;
    if (name == "..") {
      // ".." replaces a leading ".", so ".\..\x" becomes "..\x"; it removes a preceding name;
      // otherwise it is kept in a path without a root and dropped under one, so "C:\..\x" becomes
      // "C:\x".
      if (!parts.empty() && parts.back().name == ".")
        parts.back().name = name;
      else if (!parts.empty() && parts.back().name != "..")
        parts.pop_back();
      else if (rootLength == 0)
        parts.push_back({separator, name});
    } else if (name == ".") {
      if (rootLength == 0 && parts.empty() && start == path)
        parts.push_back({separator, name});  // a leading ".\" stays
    } else if (!name.empty()) {
      parts.push_back({separator, name});
    }
    if (*p) {
      // Of a run of separators the first one is kept and the rest are skipped.
      separator = *p;
      trailing = true;
      while (IsSep(*p)) ++p;
    }
  }
  std::string out = root;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += parts[i].separator ? parts[i].separator : '\\';
    out += parts[i].name;
  }
  if (trailing && !parts.empty()) out += separator;
  return out;
}

}  // namespace

BOOL WINAPI PathFileExists(LPCSTR path) {
  if (!path || !*path) return FALSE;
  struct stat st;
  // stat follows links, so a link with a missing target yields FALSE although ResolvePath accepts
  // its name. The last error is the same for whatever reason stat fails.
  if (stat(platform::ResolvePath(path).c_str(), &st) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI PathIsDirectory(LPCSTR path) {
  if (!path || !*path) return FALSE;
  struct stat st;
  if (stat(platform::ResolvePath(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return FALSE;
  // Success is a nonzero flag rather than TRUE, so callers must test for nonzero and not compare
  // with TRUE.
  return FILE_ATTRIBUTE_DIRECTORY;
}

BOOL WINAPI PathCanonicalize(LPSTR dest, LPCSTR path) {
  if (!dest || !path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The result is complete in a string of its own before `dest` is written, so both arguments may
  // be the same buffer.
  return StorePath(dest, Canonical(path));
}

LPSTR WINAPI PathCombine(LPSTR dest, LPCSTR dir, LPCSTR file) {
  if (!dest) return nullptr;
  if (!dir && !file) {
    dest[0] = 0;
    return nullptr;
  }
  std::string combined;
  if (!file || !*file) {
    combined = dir ? dir : "";
  } else if (!dir || !*dir || HasDrive(file) || file[0] == '/' || (file[0] == '\\' && file[1] == '\\')) {
    combined = file;
  } else if (file[0] == '\\') {
    // A single leading backslash keeps only the drive of `dir`: "C:\a" with "\x" gives "C:\x".
    combined = HasDrive(dir) ? std::string(dir, 2) + file : std::string(file);  // root of dir's drive
  } else {
    combined = dir;
    if (!EndsWithSep(dir)) combined += '\\';
    combined += file;
  }
  return StorePath(dest, Canonical(combined.c_str())) ? dest : nullptr;
}

BOOL WINAPI PathAppend(LPSTR path, LPCSTR more) {
  if (!path || !more) return FALSE;
  // Leading separators are removed because PathCombine would take "\x" as starting at the root and
  // lose the folders of `path`.
  if (!HasDrive(more))
    while (IsSep(*more)) ++more;
  // PathCombine empties its destination when the result is too long; the separate buffer keeps
  // `path` unchanged in that case. On success `path` needs room for up to MAX_PATH bytes.
  char combined[MAX_PATH];
  if (!PathCombine(combined, path, more)) return FALSE;
  strcpy(path, combined);
  return TRUE;
}

BOOL WINAPI PathRemoveFileSpec(LPSTR path) {
  if (!path || !*path) return FALSE;
  size_t rootLength = RootLength(path);
  const char* lastSep = nullptr;
  for (const char* p = path; *p; p = NextChar(p))
    if (IsSep(*p)) lastSep = p;
  size_t cut = lastSep ? size_t(lastSep - path) : 0;
  // "C:\a\b" is cut at 4 to "C:\a". For "C:\a" the last separator is at 2, inside the root, so the
  // cut moves to 3 and leaves "C:\"; a second call finds nothing behind the root and returns
  // FALSE. A bare file name becomes empty.
  if (!lastSep || cut < rootLength) cut = rootLength;  // keep the root
  if (!path[cut]) return FALSE;
  path[cut] = 0;
  return TRUE;
}

LPSTR WINAPI PathFindFileName(LPCSTR path) {
  if (!path) return nullptr;
  const char* name = path;
  // A separator counts only when a name follows it, so for "C:\dir\" the result is "dir\" and not
  // the empty end.
  for (const char* p = path; *p; p = NextChar(p))
    if ((IsSep(*p) || *p == ':') && p[1] && !IsSep(p[1])) name = p + 1;
  return const_cast<LPSTR>(name);
}

LPSTR WINAPI PathFindExtension(LPCSTR path) {
  if (!path) return nullptr;
  const char* dot = nullptr;
  const char* p = path;
  // A separator or a space after a dot cancels it, so "a.b\c" and "a.b c" have no extension. The
  // result is then the terminator, not null, which lets PathRenameExtension append there and
  // PathRemoveExtension write there.
  for (; *p; p = NextChar(p)) {
    if (IsSep(*p) || *p == ' ')
      dot = nullptr;
    else if (*p == '.')
      dot = p;
  }
  return const_cast<LPSTR>(dot ? dot : p);
}

BOOL WINAPI PathRenameExtension(LPSTR path, LPCSTR extension) {
  if (!path || !extension) return FALSE;
  LPSTR ext = PathFindExtension(path);
  size_t length = size_t(ext - path) + strlen(extension);
  if (length >= MAX_PATH) return FALSE;
  // The extension is stored as passed, its dot included. memmove allows it to point into `path`
  // itself.
  memmove(ext, extension, strlen(extension) + 1);
  return TRUE;
}

void WINAPI PathRemoveExtension(LPSTR path) {
  if (path) *PathFindExtension(path) = 0;
}

LPSTR WINAPI PathAddBackslash(LPSTR path) {
  if (!path) return nullptr;
  size_t length = strlen(path);
  // Returns the position of the terminator, as after adding one, so the caller can append there in
  // either case.
  if (length == 0 || EndsWithSep(path)) return path + length;
  if (length + 1 >= MAX_PATH) return nullptr;
  path[length] = '\\';
  path[length + 1] = 0;
  return path + length + 1;
}

LPSTR WINAPI PathRemoveBackslash(LPSTR path) {
  if (!path) return nullptr;
  char* last = const_cast<char*>(LastCharOf(path));
  if (!last) return path;
  // The backslash of a root stays, since "C:\" without it would be a different path. After a
  // removal the result points at the new terminator, otherwise at the last character.
  if (IsSep(*last) && !PathIsRoot(path)) {
    *last = 0;
    return last;
  }
  return last;
}

void WINAPI PathStripPath(LPSTR path) {
  if (!path) return;
  LPSTR name = PathFindFileName(path);
  if (name != path) memmove(path, name, strlen(name) + 1);
}

BOOL WINAPI PathIsRelative(LPCSTR path) {
  if (!path || !*path) return TRUE;
  // A drive prefix alone makes a path not relative, so "C:x" gives FALSE.
  return !(IsSep(path[0]) || HasDrive(path));
}

BOOL WINAPI PathIsRoot(LPCSTR path) {
  if (!path || !*path) return FALSE;
  if (IsSep(path[0]) && !path[1]) return TRUE;
  if (HasDrive(path) && IsSep(path[2]) && !path[3]) return TRUE;
  if (path[0] == '\\' && path[1] == '\\') {  // \\server or \\server\share
    // Counts separators that have something after them: "\\server" has none and "\\server\share"
    // one, both roots, while "\\server\share\x" has two and is not.
    int separators = 0;
    const char* p = path + 2;
    for (; *p; p = NextChar(p))
      if (IsSep(*p) && p[1]) ++separators;
    return separators <= 1;
  }
  return FALSE;
}

BOOL WINAPI PathIsFileSpec(LPCSTR path) {
  if (!path) return FALSE;
  for (const char* p = path; *p; p = NextChar(p))
    if (IsSep(*p) || *p == ':') return FALSE;
  return TRUE;
}

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  if (drive) drive[0] = 0;
  if (dir) dir[0] = 0;
  if (fname) fname[0] = 0;
  if (ext) ext[0] = 0;
  if (!path) return;
  const char* p = path;
  if (HasDrive(p)) {
    CopyLimited(drive, p, p + 2, _MAX_DRIVE);
    p += 2;
  }
  const char* lastSep = nullptr;
  const char* lastDot = nullptr;
  const char* end = p;
  for (; *end; end = NextChar(end)) {
    if (IsSep(*end)) {
      lastSep = end;
      // A dot in a folder name must not count as the start of an extension.
      lastDot = nullptr;
    } else if (*end == '.') {
      lastDot = end;
    }
  }
  const char* nameStart = lastSep ? lastSep + 1 : p;
  CopyLimited(dir, p, nameStart, _MAX_DIR);
  // The last dot divides the name: "C:\dir\a.tar.gz" gives "C:", "\dir\", "a.tar" and ".gz". A
  // name that begins with its only dot is all extension. Parts for which the caller passed null
  // are skipped in CopyLimited.
  const char* nameEnd = lastDot ? lastDot : end;
  CopyLimited(fname, nameStart, nameEnd, _MAX_FNAME);
  if (lastDot) CopyLimited(ext, lastDot, end, _MAX_EXT);
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
  if (!path) return;
  std::string out;
  if (drive && *drive) {
    // Only the first character of `drive` is used, so "C" and "C:" give the same result.
    out += drive[0];
    out += ':';
  }
  if (dir && *dir) {
    out += dir;
    if (!EndsWithSep(dir)) out += '\\';
  }
  if (fname) out += fname;
  if (ext && *ext) {
    if (*ext != '.') out += '.';
    out += ext;
  }
  // All parts are gathered before `path` is written, so they may point into it. A result that is
  // too long is cut at a whole character, without any report.
  CopyLimited(path, out.data(), out.data() + out.size(), _MAX_PATH);
}
