// INI profile files: parsing, a cache keyed by file identity, and atomic rewriting.
#include "platform/winprofile.h"
#include "settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/detail/text.h"
#include "platform/winkernel.h"

namespace platform {

namespace settings {

// Folds the ASCII letters of single-byte characters; bytes of double-byte characters
// (whose trail bytes may look like letters) stay as they are.
std::string FoldCase(std::string_view s, bool upper) {
  // Edits a copy in place while the lengths come from the source, so the result has the same size
  // and byte positions as s.
  std::string out(s);
  const char* begin = s.data();
  const char* end = begin + s.size();
  for (size_t i = 0; i < s.size();) {
    int len = AcpCharLength(begin + i, end);
    if (len <= 1) {
      char& c = out[i];
      if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      // An invalid or cut-off character counts as one byte, so the loop moves forward even when
      // the reported length is zero or less.
      len = 1;
    }
    i += static_cast<size_t>(len);
  }
  return out;
}

// Position of the single-byte character c, never a trail byte that equals it.
size_t FindChar(std::string_view s, char c, size_t from) {
  // The search steps by whole characters, so from must lie on a character boundary. In code page
  // 932, for example, 0x5D (']') can be the second byte of a character and must not match.
  const char* begin = s.data();
  const char* end = begin + s.size();
  for (size_t i = from; i < s.size();) {
    int len = AcpCharLength(begin + i, end);
    if (len <= 1) {
      if (s[i] == c) return i;
      len = 1;
    }
    i += static_cast<size_t>(len);
  }
  return std::string_view::npos;
}

// Works on the text alone: "a.ini" gives ".", "/a.ini" gives "/" and "/x/a.ini" gives "/x". Both
// "." and "/" are their own parents, which is what ends the recursion in MakeDirectories.
std::string ParentDirectory(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// An empty path stays empty, and the callers test for that. Only leading "./" parts are dropped,
// so "././a.ini" under /home gives "/home/a.ini"; ".." and symbolic links stay, and two spellings
// of one file get separate cache entries.
std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return path;
  std::string out = cwd;
  std::string_view rest = path;
  while (rest.substr(0, 2) == "./") rest.remove_prefix(2);
  // The root directory "/" already ends in a slash.
  if (out.back() != '/') out += '/';
  out += rest;
  return out;
}

// Creates the missing parents first, from the top down. An existing path that is not a directory
// gives ERROR_PATH_NOT_FOUND.
DWORD MakeDirectories(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? ERROR_SUCCESS : ERROR_PATH_NOT_FOUND;
  std::string parent = ParentDirectory(dir);
  if (parent != dir) {
    DWORD err = MakeDirectories(parent);
    if (err != ERROR_SUCCESS) return err;
  }
  // EEXIST counts as success because another process may create the directory between the stat
  // above and this call.
  if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return ErrnoToWin32(errno);
  return ERROR_SUCCESS;
}

}  // namespace settings
}  // namespace platform

namespace {

using platform::settings::AbsolutePath;
using platform::settings::ParentDirectory;

// There is no '\n' here because Parse already splits on it; a stray '\r' inside a line counts as
// blank.
constexpr const char* kBlanks = " \t\r\v\f";
// 64 MiB. Load checks it against the size from stat, and ReadWhole checks it again in case the
// file grows while it is read.
constexpr off_t kMaxFileSize = 64 << 20;

// Returns a view into s, so the result lives no longer than the bytes behind s. All-blank input
// gives an empty view.
std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

// Leading blanks stay; GetString uses this for the caller's default text.
std::string_view TrimRight(std::string_view s) {
  size_t e = s.find_last_not_of(kBlanks);
  return e == std::string_view::npos ? std::string_view{} : s.substr(0, e + 1);
}

// Both index maps are filled and searched through this function, so the two sides must keep using
// the same folding.
std::string LowerAscii(std::string_view s) { return platform::settings::FoldCase(s, false); }

// Removes one matching outer pair: "x" in double quotes gives x, while a lone quote or a mixed
// pair stays as it is.
std::string_view StripQuotes(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// Length of the longest prefix of s of at most limit bytes that ends on a character boundary.
size_t CharBoundaryPrefix(std::string_view s, size_t limit) {
  const char* begin = s.data();
  const char* end = begin + s.size();
  size_t pos = 0;
  while (pos < limit && pos < s.size()) {
    int len = platform::AcpCharLength(begin + pos, end);
    if (len <= 0) len = 1;
    // A character that would cross the limit is left out whole. For one single-byte character
    // followed by a double-byte one, limit 2 gives 1 and limit 3 gives 3.
    if (pos + static_cast<size_t>(len) > limit) break;
    pos += static_cast<size_t>(len);
  }
  return pos;
}

// One parsed file. Lines keep their bytes and line ends; the index is rebuilt after edits.
struct IniFile {
  // Only the last line may have an empty eol; InsertLine keeps this true when it appends.
  struct Line {
    std::string text;  // without the line end
    std::string eol;   // "\r\n", "\n" or "" (last line without one)
  };
  // The views point into Line::text, so any change to lines can leave them dangling until Index
  // runs again.
  struct Key {
    std::string_view name;
    std::string_view value;  // trimmed, quotes kept
    // Tells "name" (false) from "name=" (true with an empty value); the readers fall back to the
    // default only for the first.
    bool hasValue;
    size_t line;
  };
  struct Section {
    std::string_view name;
    size_t header;  // line of "[name]"
    size_t end;     // one past its last line
    // All named entries in file order, duplicates included; keyIndex leads to the first of each
    // name.
    std::vector<Key> keys;
    std::unordered_map<std::string, size_t> keyIndex;  // lower-case name -> first key
  };

  // The lines are the real content; sections and sectionIndex are derived from them and must be
  // rebuilt after each edit.
  std::vector<Line> lines;
  std::vector<Section> sections;
  std::unordered_map<std::string, size_t> sectionIndex;  // lower-case name -> first section
  // The file is UTF-16LE with its byte-order mark (FF FE), as the profile functions keep a
  // file that begins so; its text is held in the system code page and written back as UTF-16.
  bool wide = false;

  IniFile() = default;
  // Copied sections would hold views into the other object's strings, so the copy takes the lines
  // and builds its own index. Assignment is deleted for the same danger.
  IniFile(const IniFile& o) : lines(o.lines), wide(o.wide) { Index(); }

  // Parses the bytes of a file, UTF-16LE when they begin with its byte-order mark.
  void ParseFile(std::string_view data) {
    // The casts matter where char is signed: 0xFF would otherwise compare as -1.
    wide = data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0xFF && static_cast<unsigned char>(data[1]) == 0xFE;
    if (!wide) return Parse(data);
    // The size leaves out the two mark bytes and rounds down, so an odd last byte is dropped: 7
    // bytes give (7 - 2) / 2 = 2 units.
    std::u16string text((data.size() - 2) / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<char16_t>(static_cast<unsigned char>(data[2 + 2 * i]) |
                                      static_cast<unsigned char>(data[3 + 2 * i]) << 8);
    Parse(platform::Utf16ToAcp(text));
  }

  std::string SerializeFile() const {
    std::string text = Serialize();
    if (!wide) return text;
    const std::u16string utf16 = platform::AcpToUtf16(text);
    // The mark is put back because the text in lines does not contain it; ParseFile skips it.
    std::string out("\xFF\xFE", 2);
    out.reserve(2 + utf16.size() * 2);
    for (char16_t c : utf16) {
      // Low byte first: U+0041 is written as 41 00.
      out += static_cast<char>(c & 0xFF);
      out += static_cast<char>(c >> 8);
    }
    return out;
  }
  IniFile& operator=(const IniFile&) = delete;

  // Splits on '\n' and stores the line end apart from the text, so Serialize gives back the same
  // bytes. "a\r\nb" becomes "a" with "\r\n" and "b" with an empty eol.
  void Parse(std::string_view data) {
    lines.clear();
    size_t pos = 0;
    while (pos < data.size()) {
      size_t nl = data.find('\n', pos);
      Line line;
      if (nl == std::string_view::npos) {
        line.text.assign(data.substr(pos));
        pos = data.size();
      } else {
        size_t end = nl;
        // The test against pos keeps the look-back inside this line, and off the byte before the
        // data when the first line is empty.
        if (end > pos && data[end - 1] == '\r') {
          --end;
          line.eol = "\r\n";
        } else {
          line.eol = "\n";
        }
        line.text.assign(data.substr(pos, end - pos));
        pos = nl + 1;
      }
      lines.push_back(std::move(line));
    }
    Index();
  }

  // Rebuilds the whole index in one pass over lines. Blank lines and ';' comments are skipped here
  // but remain in lines, so they survive a rewrite.
  void Index() {
    sections.clear();
    sectionIndex.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string_view t = Trim(lines[i].text);
      if (t.empty() || t[0] == ';') continue;
      if (t[0] == '[') {
        // A section runs up to the next header; until one is found its end stays at lines.size(),
        // as set below.
        if (!sections.empty()) sections.back().end = i;
        t.remove_prefix(1);
        size_t close = platform::settings::FindChar(t, ']', 0);
        // Without a closing bracket the rest of the line is the name; text after the bracket is
        // ignored.
        if (close != std::string_view::npos) t = t.substr(0, close);
        sections.push_back(Section{Trim(t), i, lines.size(), {}, {}});
        // emplace keeps an existing entry, so with [A] and a later [a] a lookup finds the first
        // one.
        sectionIndex.emplace(LowerAscii(sections.back().name), sections.size() - 1);
        continue;
      }
      if (sections.empty()) continue;  // lines before the first section are kept but not read
      // The first '=' splits the line: "a=b=c" has the name "a" and the value "b=c".
      size_t eq = t.find('=');
      Key key;
      key.line = i;
      if (eq == std::string_view::npos) {
        key.name = t;
        key.hasValue = false;
      } else {
        key.name = Trim(t.substr(0, eq));
        key.value = Trim(t.substr(eq + 1));
        key.hasValue = true;
      }
      // A line such as "=x" has no name; it stays in the file but cannot be looked up.
      if (key.name.empty()) continue;
      Section& s = sections.back();
      // Must come before the push_back, since the current size is the position the key is about to
      // take. As with sections, the first of several equal names wins.
      s.keyIndex.emplace(LowerAscii(key.name), s.keys.size());
      s.keys.push_back(key);
    }
  }

  // Ignores ASCII case and outer blanks. The pointer is good until the next Index call, which
  // clears sections.
  const Section* FindSection(std::string_view name) const {
    auto it = sectionIndex.find(LowerAscii(Trim(name)));
    return it == sectionIndex.end() ? nullptr : &sections[it->second];
  }

  static const Key* FindKey(const Section& s, std::string_view name) {
    auto it = s.keyIndex.find(LowerAscii(Trim(name)));
    return it == s.keyIndex.end() ? nullptr : &s.keys[it->second];
  }

  std::string Serialize() const {
    std::string out;
    size_t total = 0;
    for (const Line& l : lines) total += l.text.size() + l.eol.size();
    out.reserve(total);
    for (const Line& l : lines) {
      out += l.text;
      out += l.eol;
    }
    return out;
  }

  // Inserts before line at, or appends when at equals lines.size(). It does not re-index, so a
  // caller must read all it needs from a Section or Key beforehand and call Index when done.
  void InsertLine(size_t at, std::string text) {
    // Gives an unfinished last line its line end first; otherwise "a=1" and a new "b=2" would be
    // written as "a=1b=2".
    if (at > 0 && lines[at - 1].eol.empty()) lines[at - 1].eol = "\r\n";
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), "\r\n"});
  }

  // Edits; each returns true if the file changed and re-indexes.
  bool SetKey(std::string_view section, std::string_view key, std::string_view value) {
    std::string text = std::string(key) + "=" + std::string(value);
    const Section* s = FindSection(section);
    if (!s) {
      InsertLine(lines.size(), "[" + std::string(section) + "]");
      InsertLine(lines.size(), std::move(text));
    } else if (const Key* k = FindKey(*s, key)) {
      // An unchanged value returns false, which spares EditFile the write. The comparison is exact
      // and includes quotes, so x and "x" in quotes differ.
      if (k->hasValue && k->value == value) return false;
      // Keeps the name as spelled in the file but drops blanks around the name and '='. The right
      // side is built completely before the assignment replaces the text that k->name points into.
      lines[k->line].text = std::string(k->name) + "=" + std::string(value);
    } else {
      size_t after = s->keys.empty() ? s->header : s->keys.back().line;
      InsertLine(after + 1, std::move(text));
    }
    Index();
    return true;
  }

  bool DeleteKey(std::string_view section, std::string_view key) {
    const Section* s = FindSection(section);
    if (!s) return false;
    const Key* k = FindKey(*s, key);
    if (!k) return false;
    // Removes the first match only; if the section repeats the name, the next one becomes visible
    // after Index.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k->line));
    Index();
    return true;
  }

  bool DeleteSection(std::string_view section) {
    const Section* s = FindSection(section);
    if (!s) return false;
    // Takes the header and everything up to the next header, comments included. A later section
    // with the same name stays and is found from then on.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(s->header),
                lines.begin() + static_cast<std::ptrdiff_t>(s->end));
    Index();
    return true;
  }

  // Replaces the body of the section (everything up to the next section) with entries.
  bool ReplaceSection(std::string_view section, const std::vector<std::string>& entries) {
    const Section* s = FindSection(section);
    size_t at;
    if (!s) {
      InsertLine(lines.size(), "[" + std::string(section) + "]");
      at = lines.size();
    } else {
      // Both bounds are copied out of s before any line is erased or inserted.
      at = s->header + 1;
      size_t end = s->end;
      // Blank lines that separate it from the next section stay.
      while (end > at && Trim(lines[end - 1].text).empty() && end < lines.size()) --end;
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.begin() + static_cast<std::ptrdiff_t>(end));
    }
    for (const std::string& e : entries) InsertLine(at++, e);
    Index();
    // Reports a change even if the entries equal the old body, so the file is rewritten each time.
    return true;
  }
};

// The first four fields are the identity that Load compares with a fresh stat. The parsed file is
// const and shared, so readers can go on using it after the lock is released, even if the entry is
// replaced.
struct CacheEntry {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  int64_t mtimeNs = 0;
  bool racy = false;  // modified too recently for the time stamp to tell a later change apart
  std::shared_ptr<const IniFile> file;
};

// File time stamps move in clock ticks of a few milliseconds: a file read within this
// margin of its modification could change again without its time stamp moving.
constexpr int64_t kRacyMarginNs = 100000000;

// Uses the wall clock because the result is compared with file modification times.
int64_t FileSystemNowNs() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::mutex& CacheLock() {
  static std::mutex m;
  return m;
}

std::unordered_map<std::string, CacheEntry>& Cache() {
  // Allocated once and not destroyed, so it remains usable while other static objects are torn
  // down at exit.
  static auto* c = new std::unordered_map<std::string, CacheEntry>;
  return *c;
}

int64_t MtimeNs(const struct stat& st) {
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// Call with CacheLock held. st must describe the very content that file was parsed from.
void Remember(const std::string& path, const struct stat& st, std::shared_ptr<const IniFile> file) {
  auto& cache = Cache();
  // A full cache is simply emptied; readers that still hold a file keep it alive through their
  // shared_ptr.
  if (cache.size() > 512) cache.clear();
  // A file changed 40 ms ago gives 40000000, below the margin, so it is racy and the next Load
  // reads it again. A time stamp in the future gives a negative difference and is racy too.
  bool racy = FileSystemNowNs() - MtimeNs(st) < kRacyMarginNs;
  cache[path] = CacheEntry{st.st_dev, st.st_ino, st.st_size, MtimeNs(st), racy, std::move(file)};
}

// expected only sizes the buffer; reading goes on to the end of the file, whatever stat said. On
// failure errno holds the reason.
bool ReadWhole(int fd, off_t expected, std::string* out) {
  out->clear();
  out->reserve(static_cast<size_t>(expected));
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out->append(buf, static_cast<size_t>(n));
    if (static_cast<off_t>(out->size()) > kMaxFileSize) {
      // Load turns this code into ERROR_FILE_INVALID, the same result as for a file found too
      // large beforehand.
      errno = EFBIG;
      return false;
    }
  }
}

// Loads a file through the cache; call with CacheLock held. A missing file gives an
// empty file and *error = ERROR_FILE_NOT_FOUND; an unreadable one gives nullptr.
std::shared_ptr<const IniFile> Load(const std::string& path, DWORD* error) {
  // One shared object for all missing files. It is not cached, and EditFile copies it as the
  // starting point of a new file.
  static const auto empty = std::make_shared<const IniFile>();
  *error = ERROR_SUCCESS;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    // The file is gone or out of reach, so its old contents must not be served later.
    Cache().erase(path);
    *error = (errno == ENOENT || errno == ENOTDIR) ? ERROR_FILE_NOT_FOUND : platform::ErrnoToWin32(errno);
    return *error == ERROR_FILE_NOT_FOUND ? empty : nullptr;
  }
  auto it = Cache().find(path);
  // All four identity fields must match. A replaced file normally shows a new inode, an edit in
  // place a new time or size; racy entries fail here and are parsed again.
  if (it != Cache().end() && !it->second.racy && it->second.dev == st.st_dev && it->second.ino == st.st_ino &&
      it->second.size == st.st_size && it->second.mtimeNs == MtimeNs(st))
    return it->second.file;
  // Tested before open, since opening a FIFO for reading could block with the cache lock held.
  if (!S_ISREG(st.st_mode)) {
    *error = S_ISDIR(st.st_mode) ? ERROR_ACCESS_DENIED : ERROR_FILE_INVALID;
    return nullptr;
  }
  if (st.st_size > kMaxFileSize) {
    *error = ERROR_FILE_INVALID;
    return nullptr;
  }
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = platform::ErrnoToWin32(errno);
    return nullptr;
  }
  std::string data;
  bool ok = ReadWhole(fd, st.st_size, &data);
  // Saved at once because fstat and close may overwrite errno.
  int err = errno;
  struct stat after;
  // Asks the open descriptor rather than the path, so the answer is about the file just read even
  // if the path now leads to another one.
  bool same = fstat(fd, &after) == 0;
  close(fd);
  if (!ok) {
    *error = err == EFBIG ? ERROR_FILE_INVALID : platform::ErrnoToWin32(err);
    return nullptr;
  }
  auto file = std::make_shared<IniFile>();
  file->ParseFile(data);
  // Only cache what matches the identity we read, so a concurrent in-place edit is seen next time.
  if (same && after.st_size == static_cast<off_t>(data.size()) && MtimeNs(after) == MtimeNs(st))
    Remember(path, after, file);
  // Returned even when it was not cached; the next call then reads the file again.
  return file;
}

// Resolves the file name of the profile functions; NULL means the per-user win.ini.
std::string ProfilePath(LPCSTR fileName) {
  if (!fileName) return ParentDirectory(AbsolutePath(platform::RegistryStorePath())) + "/win.ini";
  // Made absolute because the path is also the cache key, and a relative one would change meaning
  // with the working directory.
  return AbsolutePath(platform::ResolvePath(fileName));
}

DWORD CopyValue(std::string_view v, LPSTR out, DWORD size) {
  if (!out || size == 0) return 0;
  // Strictly less, to leave room for the NUL: 3 bytes fit into a buffer of 4.
  if (v.size() < size) {
    // An empty view may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!v.empty()) memcpy(out, v.data(), v.size());
    out[v.size()] = '\0';
    return static_cast<DWORD>(v.size());
  }
  size_t n = CharBoundaryPrefix(v, size - 1);
  memcpy(out, v.data(), n);
  // Zeros the NUL position and any byte left free by a character that did not fit. With size 4 and
  // a double-byte character at bytes 2 and 3, two bytes are copied, two are zeroed, and the result
  // is still 3.
  memset(out + n, 0, size - n);
  SetLastError(ERROR_MORE_DATA);
  return size - 1;
}

// Writes NUL-ended items followed by one more NUL and returns the length without that final NUL.
DWORD CopyList(const std::vector<std::string>& items, LPSTR out, DWORD size) {
  if (!out || size == 0) return 0;
  if (size == 1) {
    out[0] = '\0';
    return 0;
  }
  size_t pos = 0;
  for (const std::string& item : items) {
    // The 2 stands for the item's own NUL and the list's. With size 8, "ab" moves pos to 3, then
    // "cde" needs 3 + 3 + 2 = 8 and just fits, and the result is 7.
    if (pos + item.size() + 2 <= size) {
      memcpy(out + pos, item.data(), item.size());
      pos += item.size();
      out[pos++] = '\0';
      continue;
    }
    // pos <= size-1 here; the list's last two bytes become NULs.
    size_t room = pos < size - 2 ? size - 2 - pos : 0;
    // With size 7 in the same example, room is 7 - 2 - 3 = 2, so "cd" is copied, the last two
    // bytes are zeroed and 5 is returned. Room is held at 0 above because the unsigned subtraction
    // would wrap.
    size_t n = CharBoundaryPrefix(item, room);
    memcpy(out + pos, item.data(), n);
    memset(out + pos + n, 0, size - pos - n);
    SetLastError(ERROR_MORE_DATA);
    return size - 2;
  }
  out[pos] = '\0';
  // An empty list is two NULs; the early return for size 1 guarantees the second byte exists.
  if (pos == 0) out[1] = '\0';
  return static_cast<DWORD>(pos);
}

// A break inside a name or value would turn into an extra line when the file is parsed again, so
// the writers refuse it.
bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Runs one edit under the cache lock and a lock on the folder (shared with other
// processes), then replaces the file if the edit changed it.
template <class Edit>
BOOL EditFile(const std::string& path, bool createFolder, Edit edit) {
  if (path.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(CacheLock());
  std::string dir = ParentDirectory(path);
  if (createFolder) {
    DWORD err = platform::settings::MakeDirectories(dir);
    if (err != ERROR_SUCCESS) {
      SetLastError(err);
      return FALSE;
    }
  }
  // The lock is taken on the folder because a lock on the file would stay with the old inode once
  // the file is replaced.
  int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (dirFd >= 0) {
    // A signal can interrupt the wait, so it is started again.
    while (flock(dirFd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  // Closing the descriptor releases the lock on every way out. It is declared after guard, so the
  // folder is released before the cache lock.
  struct DirUnlock {
    int fd;
    ~DirUnlock() {
      if (fd >= 0) close(fd);
    }
  } unlock{dirFd};

  DWORD error;
  // Must follow the folder lock, so the edit starts from what the last writer left.
  std::shared_ptr<const IniFile> current = Load(path, &error);
  // A missing file arrives here as an empty one and can be created; one that exists but cannot be
  // read stops the edit instead of being overwritten.
  if (!current) {
    SetLastError(error);
    return FALSE;
  }
  // Readers may hold the current file without the lock, so the edit works on a private copy.
  auto next = std::make_shared<IniFile>(*current);
  // Nothing changed, so nothing is written; deleting a key from a missing file succeeds without
  // creating it.
  if (!edit(*next)) return TRUE;
  if (!platform::WriteFileAtomically(path, next->SerializeFile())) {
    // Kept aside so the cache cleanup cannot disturb the error the caller sees.
    DWORD err = GetLastError();
    Cache().erase(path);
    SetLastError(err);
    return FALSE;
  }
  struct stat st;
  // The new file has a new identity, hence the fresh stat. Having just been written, it will
  // normally be marked racy and parsed once more on the next Load.
  if (stat(path.c_str(), &st) == 0) Remember(path, st, std::move(next));
  return TRUE;
}

// Accepts names that Index will read back unchanged apart from outer blanks. name must not be
// null.
bool ValidName(LPCSTR name, bool isKey) {
  std::string_view n = name;
  if (HasLineBreak(n)) return false;
  if (isKey) {
    std::string_view t = Trim(n);
    // A key with '=' would be split too early, and one starting with '[' or ';' would be read as a
    // header or a comment.
    if (t.empty() || n.find('=') != std::string_view::npos || t[0] == '[' || t[0] == ';') return false;
  } else if (platform::settings::FindChar(n, ']', 0) != std::string_view::npos) {
    return false;
  }
  return true;
}

DWORD GetString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size, const std::string& path) {
  if (!out || size == 0) return 0;
  std::shared_ptr<const IniFile> file;
  DWORD error = ERROR_SUCCESS;
  if (!path.empty()) {
    // The lock covers only the load; the search below runs on the shared, unchanging file.
    std::lock_guard<std::mutex> guard(CacheLock());
    file = Load(path, &error);
  }
  // A null section lists the section names, whatever key is; a null key lists the key names of
  // that section.
  if (!section || !key) {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    auto add = [&](std::string_view name) {
      // Names that differ only in ASCII case are listed once, in the spelling that comes first.
      if (seen.insert(LowerAscii(name)).second) names.emplace_back(name);
    };
    if (file) {
      if (!section) {
        for (const auto& s : file->sections) add(s.name);
      } else if (const auto* s = file->FindSection(section)) {
        for (const auto& k : s->keys) add(k.name);
      }
    }
    // Set before the copy, so that ERROR_MORE_DATA from a short buffer can replace it.
    if (error != ERROR_SUCCESS) SetLastError(error);
    return CopyList(names, out, size);
  }
  if (file) {
    if (const auto* s = file->FindSection(section)) {
      // "k=" returns an empty string, while a bare "k" falls through to the default.
      if (const auto* k = IniFile::FindKey(*s, key); k && k->hasValue) return CopyValue(StripQuotes(k->value), out, size);
    }
  }
  if (error != ERROR_SUCCESS) SetLastError(error);
  return CopyValue(TrimRight(def ? def : ""), out, size);
}

// Reads an optional sign and the leading digits: "12abc" gives 12 and "abc" gives 0, while def is
// used only for empty text.
UINT ParseInt(std::string_view v, INT def) {
  if (v.empty()) return static_cast<UINT>(def);
  size_t i = 0;
  bool negative = false;
  if (v[0] == '-' || v[0] == '+') {
    negative = v[0] == '-';
    ++i;
  }
  uint32_t n = 0;
  // Unsigned arithmetic wraps on overflow: 4294967297 gives 1.
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) n = n * 10 + static_cast<uint32_t>(v[i] - '0');
  // "-5" gives 4294967291, which a caller reading it as INT sees as -5.
  return negative ? 0u - n : n;
}

// Any failure, including an unreadable file, yields def; the load error is not passed on through
// SetLastError here.
UINT GetInt(LPCSTR section, LPCSTR key, INT def, const std::string& path) {
  if (!section || !key || path.empty()) return static_cast<UINT>(def);
  std::shared_ptr<const IniFile> file;
  DWORD error;
  {
    std::lock_guard<std::mutex> guard(CacheLock());
    file = Load(path, &error);
  }
  if (!file) return static_cast<UINT>(def);
  const auto* s = file->FindSection(section);
  const auto* k = s ? IniFile::FindKey(*s, key) : nullptr;
  if (!k || !k->hasValue) return static_cast<UINT>(def);
  return ParseInt(StripQuotes(k->value), def);
}

DWORD GetSection(LPCSTR section, LPSTR out, DWORD size, const std::string& path) {
  if (!out || size == 0) return 0;
  std::vector<std::string> entries;
  if (section && !path.empty()) {
    std::shared_ptr<const IniFile> file;
    DWORD error;
    {
      std::lock_guard<std::mutex> guard(CacheLock());
      file = Load(path, &error);
    }
    if (error != ERROR_SUCCESS) SetLastError(error);
    if (file) {
      if (const auto* s = file->FindSection(section)) {
        // Unlike the name list, duplicates are kept. Values keep their quotes but lose blanks
        // around '=', and comments are left out.
        for (const auto& k : s->keys) {
          std::string e(k.name);
          if (k.hasValue) {
            e += '=';
            e += k.value;
          }
          entries.push_back(std::move(e));
        }
      }
    }
  }
  return CopyList(entries, out, size);
}

BOOL WriteString(LPCSTR section, LPCSTR key, LPCSTR value, const std::string& path, bool createFolder) {
  if (!section) {
    if (!key && !value) return TRUE;  // flush: writes are never deferred
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // All arguments are checked before EditFile, so a bad call creates no folder and takes no lock.
  if (!ValidName(section, false) || (key && !ValidName(key, true)) || (value && HasLineBreak(value))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string s = std::string(Trim(section));
  // A null key removes the whole section. Capturing locals by reference works because EditFile
  // runs the edit before it returns.
  if (!key) return EditFile(path, createFolder, [&](IniFile& f) { return f.DeleteSection(s); });
  std::string k = std::string(Trim(key));
  if (!value) return EditFile(path, createFolder, [&](IniFile& f) { return f.DeleteKey(s, k); });
  // Index would trim the value on reading anyway; outer blanks survive only inside quotes.
  std::string v = std::string(Trim(value));
  return EditFile(path, createFolder, [&](IniFile& f) { return f.SetKey(s, k, v); });
}

BOOL WriteSection(LPCSTR section, LPCSTR data, const std::string& path, bool createFolder) {
  if (!section || !ValidName(section, false)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string s = std::string(Trim(section));
  // Null data deletes the section, while data that starts with a NUL keeps the header and empties
  // the body.
  if (!data) return EditFile(path, createFolder, [&](IniFile& f) { return f.DeleteSection(s); });
  std::vector<std::string> entries;
  // data is a run of NUL-ended strings closed by an empty one. For "a=1", "b=2" and the closing
  // NUL, p stands at offsets 0, 4 and 8 and stops there.
  for (const char* p = data; *p; p += strlen(p) + 1) {
    if (HasLineBreak(p)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    entries.emplace_back(p);
  }
  return EditFile(path, createFolder, [&](IniFile& f) { return f.ReplaceSection(s, entries); });
}

std::string WinIniPath() { return ProfilePath(nullptr); }

}  // namespace

DWORD WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size,
                                     LPCSTR fileName) {
  return GetString(section, key, def, out, size, ProfilePath(fileName));
}

UINT WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT def, LPCSTR fileName) {
  return GetInt(section, key, def, ProfilePath(fileName));
}

DWORD WINAPI GetPrivateProfileSection(LPCSTR section, LPSTR out, DWORD size, LPCSTR fileName) {
  return GetSection(section, out, size, ProfilePath(fileName));
}

DWORD WINAPI GetPrivateProfileSectionNames(LPSTR out, DWORD size, LPCSTR fileName) {
  // The null section selects the listing of section names in GetString.
  return GetString(nullptr, nullptr, nullptr, out, size, ProfilePath(fileName));
}

BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  // The folder is created only for the default win.ini; for a named file it must already exist.
  return WriteString(section, key, value, ProfilePath(fileName), fileName == nullptr);
}

BOOL WINAPI WritePrivateProfileSection(LPCSTR section, LPCSTR data, LPCSTR fileName) {
  return WriteSection(section, data, ProfilePath(fileName), fileName == nullptr);
}

BOOL WINAPI GetPrivateProfileStruct(LPCSTR section, LPCSTR key, LPVOID data, UINT size, LPCSTR fileName) {
  if (!section || !key || (!data && size)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path = ProfilePath(fileName);
  std::shared_ptr<const IniFile> file;
  // Covers an empty path, for which Load is not called.
  DWORD error = ERROR_FILE_NOT_FOUND;
  if (!path.empty()) {
    std::lock_guard<std::mutex> guard(CacheLock());
    file = Load(path, &error);
  }
  const auto* s = file ? file->FindSection(section) : nullptr;
  const auto* k = s ? IniFile::FindKey(*s, key) : nullptr;
  if (!k || !k->hasValue) {
    // If the file was read but lacks the key, error is ERROR_SUCCESS, so a failure code is
    // supplied here.
    SetLastError(error != ERROR_SUCCESS ? error : ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::string_view hex = k->value;
  // Two digits per byte plus two for the checksum: size 2 needs exactly 6. The cast to size_t
  // comes first so that size + 1 cannot wrap.
  if (hex.size() != (static_cast<size_t>(size) + 1) * 2) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::vector<BYTE> bytes(size + 1);
  for (size_t i = 0; i <= size; ++i) {
    int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    bytes[i] = static_cast<BYTE>(hi << 4 | lo);
  }
  BYTE sum = 0;
  // The checksum is the byte sum modulo 256, held after the data: bytes 01 02 are stored as
  // "010203".
  for (UINT i = 0; i < size; ++i) sum = static_cast<BYTE>(sum + bytes[i]);
  if (sum != bytes[size]) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  // data is written only after every check has passed, so a failed call leaves it untouched. With
  // size 0 it may be null.
  if (size) memcpy(data, bytes.data(), size);
  return TRUE;
}

BOOL WINAPI WritePrivateProfileStruct(LPCSTR section, LPCSTR key, LPCVOID data, UINT size, LPCSTR fileName) {
  // The null value makes this a deletion: of the key if there is one, otherwise of the section.
  if (!key || !data) return WritePrivateProfileString(section, key, nullptr, fileName);
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve((static_cast<size_t>(size) + 1) * 2);
  const BYTE* p = static_cast<const BYTE*>(data);
  BYTE sum = 0;
  for (UINT i = 0; i < size; ++i) {
    // High digit first, as the reader expects. Bytes 12 FF add up to 0x111, cut to 11, and give
    // "12FF11".
    hex += digits[p[i] >> 4];
    hex += digits[p[i] & 15];
    sum = static_cast<BYTE>(sum + p[i]);
  }
  hex += digits[sum >> 4];
  hex += digits[sum & 15];
  return WritePrivateProfileString(section, key, hex.c_str(), fileName);
}

DWORD WINAPI GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size) {
  return GetString(section, key, def, out, size, WinIniPath());
}

UINT WINAPI GetProfileInt(LPCSTR section, LPCSTR key, INT def) { return GetInt(section, key, def, WinIniPath()); }

DWORD WINAPI GetProfileSection(LPCSTR section, LPSTR out, DWORD size) {
  return GetSection(section, out, size, WinIniPath());
}

BOOL WINAPI WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  // The folder of win.ini may not exist yet, so it is created when needed.
  return WriteString(section, key, value, WinIniPath(), true);
}

BOOL WINAPI WriteProfileSection(LPCSTR section, LPCSTR data) {
  return WriteSection(section, data, WinIniPath(), true);
}
