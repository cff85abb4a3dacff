// The registry store: keys and typed values in one INI-form file per user.
#include "platform/winreg.h"
#include "settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/detail/text.h"
#include "platform/winkernel.h"

namespace platform {


// Keeps a Windows-style registry in one text file and answers the Reg* calls from an in-memory
// copy of it. A lookup resolves its handle to a full key path, lets Refresh reread the file if it
// changed on disk, and then finds the path in the Store. Changes run inside a WriteTransaction,
// which locks the store's folder, refreshes again and, on Commit, writes the whole store back. The
// one Store and the handle table are shared by the process and guarded by StoreLock, which the
// Reg* calls take themselves or through the call they forward to.
std::string RegistryStorePath() {
  const char* env = getenv("PLATFORM_REGISTRY");
  // An override that is set but empty counts as unset, so the usual locations below still apply.
  if (env && *env) return settings::AbsolutePath(env);
  std::string base;
  const char* xdg = getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored; taking it would make the store's place depend on the
  // working directory.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = getenv("HOME");
    if (!home || !*home) {
      // Without a usable HOME the password database supplies the folder, and /tmp is the last
      // resort, so a path always results.
      struct passwd* pw = getpwuid(getuid());
      home = pw && pw->pw_dir ? pw->pw_dir : "/tmp";
    }
    base = std::string(home) + "/.config";
  }
  return base + "/tradeterm/registry.ini";
}

}  // namespace platform

namespace {

using platform::settings::FindChar;

constexpr DWORD kMaxNameLength = 16383;

// The folded form under which key paths and value names are compared; it makes lookups ignore
// case, while the spelling to show is kept separately in Key::path and Value::name.
std::string KeyId(std::string_view path) { return platform::settings::FoldCase(path, true); }

struct Value {
  std::string name;  // "" for the default value
  DWORD type;
  // Raw bytes as the caller set them, including any string terminator; numbers are in the
  // machine's byte order.
  std::string data;
};

struct Key {
  std::string path;  // full path, in the case it was created with
  std::vector<Value> values;
  std::vector<std::string> unknown;  // lines of the store that were not understood, kept as read

  // Linear search that ignores case. The pointer goes into the values vector, so adding or erasing
  // a value, or clearing the store, ends its validity.
  Value* Find(std::string_view name) {
    std::string id = KeyId(name);
    for (Value& v : values)
      if (KeyId(v.name) == id) return &v;
    return nullptr;
  }
};

// Resolve indexes this table with the distance of a handle from HKEY_CLASSES_ROOT, so the order
// must follow the numeric order of the predefined handles.
const char* const kRoots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE",
                              "HKEY_USERS",        "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG"};

// Expects the result of KeyId, not a path as typed, because the comparison with the upper-case
// names above is exact.
bool IsRootPath(std::string_view id) {
  for (const char* r : kRoots)
    if (id == r) return true;
  return false;
}

// --- Text encoding of names and data -------------------------------------------------

const char kHex[] = "0123456789abcdef";

void AppendHexByte(std::string& out, unsigned char b) {
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

// Upper-case digits are accepted although AppendHexByte writes lower case, so a line edited by
// hand still reads.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Backslash escapes for value names and string data. Whole multibyte characters are kept;
// control bytes, stray lead bytes and the characters the line syntax needs are escaped.
std::string Escape(std::string_view s, bool name) {
  std::string out;
  const char* begin = s.data();
  const char* end = begin + s.size();
  for (size_t i = 0; i < s.size();) {
    int len = platform::AcpCharLength(begin + i, end);
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (len > 1) {
      out.append(begin + i, static_cast<size_t>(len));
      i += static_cast<size_t>(len);
      continue;
    }
    // Only the first and last byte of a name count as an edge: " a b" becomes "\x20a b", with the
    // inner space left readable.
    bool edge = i == 0 || i + 1 == s.size();
    if (c == '\\') {
      out += "\\\\";
    } else if (c == 0) {
      out += "\\0";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      // In names, '=' would end the name too early in DecodeValue, and a leading '[' or ';' could
      // make Parse take the line for a header or a comment. Data follows the '=' and needs none of
      // this.
      out += "\\t";
    } else if (c < 0x20 || c >= 0x7f || (name && (c == '=' || (edge && c == ' ') || (i == 0 && (c == '[' || c == ';'))))) {
      out += "\\x";
      // Two digits are written for each byte, so a hex digit that follows in the text cannot be
      // read as part of the escape.
      AppendHexByte(out, c);
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  // A bare "@" stands for the default value in the file, so a value really named "@" must be
  // written differently to come back as itself.
  if (name && s == "@") return "\\x40";
  return out;
}

// Reverses Escape. It returns false for a cut-off or unknown escape, and Parse then keeps the line
// as read instead of storing a guess; out may hold a partial result in that case.
bool Unescape(std::string_view s, std::string* out) {
  out->clear();
  const char* begin = s.data();
  const char* end = begin + s.size();
  for (size_t i = 0; i < s.size();) {
    int len = platform::AcpCharLength(begin + i, end);
    if (len > 1) {
      out->append(begin + i, static_cast<size_t>(len));
      i += static_cast<size_t>(len);
      continue;
    }
    char c = s[i++];
    if (c != '\\') {
      *out += c;
      continue;
    }
    if (i >= s.size()) return false;
    char e = s[i++];
    switch (e) {
      case '\\': *out += '\\'; break;
      case '0': *out += '\0'; break;
      case 'n': *out += '\n'; break;
      case 'r': *out += '\r'; break;
      case 't': *out += '\t'; break;
      case 'x': {
        // Both digits must be present: with i just past the 'x', "\x4" leaves one character and
        // fails.
        if (i + 2 > s.size()) return false;
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        *out += static_cast<char>(hi << 4 | lo);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

// Key paths in section headers: '%' escapes for '%', ']' and control bytes.
std::string EscapePath(std::string_view s) {
  std::string out;
  const char* begin = s.data();
  const char* end = begin + s.size();
  for (size_t i = 0; i < s.size();) {
    int len = platform::AcpCharLength(begin + i, end);
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (len > 1) {
      out.append(begin + i, static_cast<size_t>(len));
      i += static_cast<size_t>(len);
      continue;
    }
    // A raw ']' or '[' could be confused with the header's brackets, and '%' must be escaped to
    // keep the escapes themselves unambiguous: "a]b%" becomes "a%5db%25". Backslashes stay as they
    // are because they separate the components.
    if (c == '%' || c == ']' || c == '[' || c < 0x20 || c >= 0x7f) {
      out += '%';
      AppendHexByte(out, c);
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  return out;
}

// Reverses EscapePath; a '%' without two hex digits makes it return false, so Parse does not
// accept the line as a section header.
bool UnescapePath(std::string_view s, std::string* out) {
  out->clear();
  const char* begin = s.data();
  const char* end = begin + s.size();
  for (size_t i = 0; i < s.size();) {
    int len = platform::AcpCharLength(begin + i, end);
    if (len > 1) {
      out->append(begin + i, static_cast<size_t>(len));
      i += static_cast<size_t>(len);
      continue;
    }
    if (s[i] != '%') {
      *out += s[i++];
      continue;
    }
    // The test covers the '%' and its two digits: in "a%5" i is 1, and 1 + 3 exceeds the size 3.
    if (i + 3 > s.size()) return false;
    int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    *out += static_cast<char>(hi << 4 | lo);
    i += 3;
  }
  return true;
}

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Picks the most readable form that DecodeValue turns back into the same type and bytes. Data that
// does not fit its type, such as a REG_DWORD of 3 bytes or a REG_SZ with no terminator, goes out
// as hex with the type number.
std::string EncodeValue(const Value& v) {
  // The default value has an empty name and is written as a plain "@"; passing false for it keeps
  // Escape from turning that into "\x40".
  std::string out = Escape(v.name.empty() ? "@" : v.name, !v.name.empty());
  out += '=';
  const std::string& d = v.data;
  char buf[32];
  if (IsStringType(v.type) && !d.empty() && d.back() == '\0') {
    out += v.type == REG_SZ ? "sz:" : v.type == REG_EXPAND_SZ ? "expand:" : "multi:";
    // Just one terminator is dropped, and DecodeValue adds just one back. A multi string holding
    // a, NUL, b, NUL, NUL is written as "multi:a\0b\0" and returns with both final NULs.
    out += Escape(std::string_view(d).substr(0, d.size() - 1), false);
  } else if (v.type == REG_DWORD && d.size() == 4) {
    uint32_t x;
    // Copied through a local because the string's bytes carry no alignment promise for an integer;
    // 258 comes out as "dword:00000102" whatever the byte order in memory.
    memcpy(&x, d.data(), 4);
    snprintf(buf, sizeof buf, "dword:%08x", x);
    out += buf;
  } else if (v.type == REG_QWORD && d.size() == 8) {
    uint64_t x;
    memcpy(&x, d.data(), 8);
    snprintf(buf, sizeof buf, "qword:%016llx", static_cast<unsigned long long>(x));
    out += buf;
  } else {
    if (v.type == REG_BINARY) {
      out += "hex:";
    } else {
      // The type is written in hex, so a REG_SZ (1) holding "ab" without a terminator becomes
      // "hex(1):61,62".
      snprintf(buf, sizeof buf, "hex(%x):", v.type);
      out += buf;
    }
    for (size_t i = 0; i < d.size(); ++i) {
      if (i) out += ',';
      AppendHexByte(out, static_cast<unsigned char>(d[i]));
    }
  }
  return out;
}

bool ParseHexNumber(std::string_view s, size_t digits, uint64_t* out) {
  // The exact length is required, so a shortened or overlong number is rejected rather than padded
  // or cut. With at most 16 digits asked for, x cannot overflow.
  if (s.size() != digits) return false;
  uint64_t x = 0;
  for (char c : s) {
    int d = HexDigit(c);
    if (d < 0) return false;
    x = x << 4 | static_cast<uint64_t>(d);
  }
  *out = x;
  return true;
}

// Parses one "name=kind:payload" line as written by EncodeValue. On false, v may be half filled
// and must not be used.
bool DecodeValue(std::string_view line, Value* v) {
  // The name ends at the first '=' that is not escaped.
  size_t eq = std::string_view::npos;
  const char* begin = line.data();
  const char* end = begin + line.size();
  for (size_t i = 0; i < line.size();) {
    int len = platform::AcpCharLength(begin + i, end);
    if (len > 1) {
      i += static_cast<size_t>(len);
    } else if (line[i] == '\\') {
      // Skips the backslash and the character after it, whatever that is. The index may pass the
      // end on a trailing backslash, which just ends the loop with no '=' found.
      i += 2;
    } else if (line[i] == '=') {
      eq = i;
      break;
    } else {
      ++i;
    }
  }
  if (eq == std::string_view::npos) return false;
  std::string_view rawName = line.substr(0, eq);
  if (rawName == "@") {
    v->name.clear();
  } else if (!Unescape(rawName, &v->name) || v->name.empty()) {
    return false;
  }
  std::string_view rest = line.substr(eq + 1);
  // Only the first colon separates kind from payload, so string data may contain further colons,
  // as in "path=sz:c:\\dir".
  size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view kind = rest.substr(0, colon);
  std::string_view payload = rest.substr(colon + 1);
  if (kind == "sz" || kind == "expand" || kind == "multi") {
    v->type = kind == "sz" ? REG_SZ : kind == "expand" ? REG_EXPAND_SZ : REG_MULTI_SZ;
    if (!Unescape(payload, &v->data)) return false;
    // Puts back the terminator that EncodeValue left out; "sz:" with nothing after it therefore
    // yields one NUL byte, not empty data.
    v->data += '\0';
    return true;
  }
  if (kind == "dword" || kind == "qword") {
    uint64_t x;
    bool dword = kind == "dword";
    if (!ParseHexNumber(payload, dword ? 8 : 16, &x)) return false;
    v->type = dword ? REG_DWORD : REG_QWORD;
    v->data.resize(dword ? 4 : 8);
    if (dword) {
      uint32_t y = static_cast<uint32_t>(x);
      memcpy(v->data.data(), &y, 4);
    } else {
      memcpy(v->data.data(), &x, 8);
    }
    return true;
  }
  if (kind == "hex") {
    v->type = REG_BINARY;
  } else if (kind.size() > 5 && kind.substr(0, 4) == "hex(" && kind.back() == ')') {
    std::string_view n = kind.substr(4, kind.size() - 5);
    uint64_t t = 0;
    // Eight hex digits are the most a 32-bit type can hold, so the cast below loses nothing.
    if (n.empty() || n.size() > 8) return false;
    for (char c : n) {
      int d = HexDigit(c);
      if (d < 0) return false;
      t = t << 4 | static_cast<uint64_t>(d);
    }
    v->type = static_cast<DWORD>(t);
  } else {
    return false;
  }
  v->data.clear();
  // Reads pairs separated by single commas. An empty payload gives empty data, "0a,ff" gives two
  // bytes, and "0a," fails because a comma must be followed by another pair.
  for (size_t i = 0; i < payload.size();) {
    if (i + 2 > payload.size()) return false;
    int hi = HexDigit(payload[i]), lo = HexDigit(payload[i + 1]);
    if (hi < 0 || lo < 0) return false;
    v->data += static_cast<char>(hi << 4 | lo);
    i += 2;
    if (i < payload.size()) {
      if (payload[i] != ',') return false;
      ++i;
      if (i == payload.size()) return false;
    }
  }
  return true;
}

// --- The store ---------------------------------------------------------------------------

struct Store {
  std::string file;  // Linux path the contents came from
  bool loaded = false;
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  // Together with exists, dev, ino and size this identifies the file state the contents were read
  // from; Refresh compares all of them.
  int64_t mtimeNs = 0;
  bool racy = false;  // read within a time-stamp tick of its last change: read again
  // Ordered by folded path, which places a key's descendants together from the prefix "id\" on;
  // Children, HasChildren and EraseTree depend on that. Roots are implied and get an entry only
  // when a section or a value names them.
  std::map<std::string, Key> keys;  // KeyId(path) -> key
  // Lines before the first section header, written back at the top of the file.
  std::vector<std::string> preamble;

  void Clear() {
    keys.clear();
    preamble.clear();
  }

  // The spelling in path matters only when the key is new; an existing key keeps the one it has.
  // The reference stays valid while other keys are added, because map nodes do not move.
  Key& Ensure(const std::string& path) {
    std::string id = KeyId(path);
    auto it = keys.find(id);
    if (it != keys.end()) return it->second;
    Key& k = keys[id];
    k.path = path;
    return k;
  }

  // Adds the key and every missing ancestor below its root.
  Key& EnsureWithParents(const std::string& path) {
    for (size_t sep = FindChar(path, '\\', 0); sep != std::string::npos; sep = FindChar(path, '\\', sep + 1)) {
      std::string parent = path.substr(0, sep);
      // Roots exist without an entry, so for "HKEY_CURRENT_USER\A\B" only "HKEY_CURRENT_USER\A" is
      // added here.
      if (!IsRootPath(KeyId(parent))) Ensure(parent);
    }
    return Ensure(path);
  }

  // Returns null for a root without an entry of its own, although Exists says true for it; callers
  // must handle that pair.
  Key* Find(const std::string& path) {
    auto it = keys.find(KeyId(path));
    return it == keys.end() ? nullptr : &it->second;
  }

  bool Exists(const std::string& path) { return IsRootPath(KeyId(path)) || Find(path) != nullptr; }

  // Direct subkeys of path, in order, as their last components.
  std::vector<std::string> Children(const std::string& path) {
    std::vector<std::string> out;
    // The trailing backslash keeps siblings apart: for "A" the prefix "A\" matches "A\B" but not
    // "AB".
    std::string prefix = KeyId(path) + "\\";
    for (auto it = keys.lower_bound(prefix); it != keys.end(); ++it) {
      if (it->first.compare(0, prefix.size(), prefix) != 0) break;
      // A further separator means a grandchild or deeper, which is passed over without ending the
      // scan.
      if (FindChar(it->first, '\\', prefix.size()) != std::string::npos) continue;
      // The prefix length is measured on the folded id but applied to the path as spelled, so
      // folding has to keep the byte length.
      out.push_back(it->second.path.substr(prefix.size()));
    }
    return out;
  }

  bool HasChildren(const std::string& path) {
    std::string prefix = KeyId(path) + "\\";
    auto it = keys.lower_bound(prefix);
    return it != keys.end() && it->first.compare(0, prefix.size(), prefix) == 0;
  }

  // Removes every descendant; with keepSelf the key itself stays and loses its values, otherwise
  // its entry goes too.
  void EraseTree(const std::string& path, bool keepSelf) {
    std::string id = KeyId(path);
    std::string prefix = id + "\\";
    for (auto it = keys.lower_bound(prefix); it != keys.end() && it->first.compare(0, prefix.size(), prefix) == 0;)
      it = keys.erase(it);
    if (keepSelf) {
      if (Key* k = Find(path)) k->values.clear();
    } else {
      keys.erase(id);
    }
  }

  // Replaces the whole contents, so any Key or Value pointer taken earlier is dead afterwards. No
  // line is reported as an error: what cannot be read goes to unknown or the preamble and is
  // written back by Serialize, while blank lines are dropped.
  void Parse(std::string_view data) {
    Clear();
    Key* current = nullptr;
    size_t pos = 0;
    while (pos < data.size()) {
      size_t nl = data.find('\n', pos);
      std::string_view line = data.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
      pos = nl == std::string_view::npos ? data.size() : nl + 1;
      // Accepts files with CRLF line ends. A carriage return that belongs to a value is not at
      // risk, since Escape writes it as "\r".
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty()) continue;
      std::string path;
      std::string_view header = line;
      while (header.size() > 1 && (header.back() == ' ' || header.back() == '\t')) header.remove_suffix(1);
      if (header.front() == '[' && header.back() == ']' && UnescapePath(header.substr(1, header.size() - 2), &path) &&
          !path.empty()) {
        // A second section for the same key adds to the first one, because Ensure returns the
        // existing entry.
        current = &EnsureWithParents(path);
        continue;
      }
      Value v;
      if (current && line.front() != ';' && DecodeValue(line, &v)) {
        // The first of duplicate entries wins; the others are kept as they were.
        if (!current->Find(v.name)) {
          current->values.push_back(std::move(v));
          continue;
        }
      }
      (current ? current->unknown : preamble).emplace_back(line);
    }
  }

  std::string Serialize() {
    std::string out;
    for (const std::string& l : preamble) out += l + "\n";
    for (const auto& [id, key] : keys) {
      // An empty key with subkeys is implied by their sections.
      if (key.values.empty() && key.unknown.empty() && HasChildren(key.path)) continue;
      if (!out.empty()) out += '\n';
      out += '[' + EscapePath(key.path) + "]\n";
      for (const Value& v : key.values) out += EncodeValue(v) + "\n";
      for (const std::string& l : key.unknown) out += l + "\n";
    }
    return out;
  }
};

// Guards the store and the handle table. The mutex is not recursive, so code that holds it must
// not call one of the Reg* functions.
std::mutex& StoreLock() {
  static std::mutex m;
  return m;
}

Store& TheStore() {
  // Allocated once and never freed, so calls made while static objects are being destroyed still
  // find it.
  static auto* s = new Store;
  return *s;
}

int64_t MtimeNs(const struct stat& st) {
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// File time stamps move in clock ticks of a few milliseconds: contents read within this
// margin of their modification may change again without the time stamp moving.
bool IsRacy(const struct stat& st) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  int64_t now = static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
  // The margin is 100 ms: a file changed at 5.00 s and read at 5.04 s is racy, one read at 5.20 s
  // is not. A time stamp in the future gives a negative difference and counts as racy too.
  return now - MtimeNs(st) < 100000000;
}

// Brings the store up to date with its file; call with StoreLock held.
LONG Refresh(Store& s) {
  std::string file = platform::RegistryStorePath();
  struct stat st;
  bool exists = stat(file.c_str(), &st) == 0;
  // A missing file or folder means an empty registry. Other errors return before the cached
  // contents are touched.
  if (!exists && errno != ENOENT && errno != ENOTDIR) return static_cast<LONG>(platform::ErrnoToWin32(errno));
  // The cheap path: one stat call and no read. The file name is compared as well because the
  // environment variables behind it may change while the process runs.
  if (s.loaded && !s.racy && s.file == file && s.exists == exists &&
      (!exists || (s.dev == st.st_dev && s.ino == st.st_ino && s.size == st.st_size && s.mtimeNs == MtimeNs(st))))
    return ERROR_SUCCESS;
  s.Clear();
  s.file = file;
  s.exists = exists;
  // Stays false until the read has succeeded, so after any error return below the next call tries
  // again instead of trusting an emptied store.
  s.loaded = false;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return ERROR_REGISTRY_CORRUPT;
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return static_cast<LONG>(platform::ErrnoToWin32(errno));
    std::string data;
    char buf[65536];
    for (;;) {
      ssize_t n = read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        int err = errno;
        close(fd);
        return static_cast<LONG>(platform::ErrnoToWin32(err));
      }
      if (n == 0) break;
      data.append(buf, static_cast<size_t>(n));
      // Stops at 256 MiB, which bounds the memory a wrong or damaged file can take.
      if (data.size() > (256u << 20)) {
        close(fd);
        return ERROR_REGISTRY_CORRUPT;
      }
    }
    struct stat after;
    // Describes the file that was actually read; the path may have come to name another one since
    // the stat above. A write that lands after the last read shows up as a fresh time stamp, which
    // marks the contents racy.
    if (fstat(fd, &after) == 0) st = after;
    close(fd);
    s.Parse(data);
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtimeNs = MtimeNs(st);
    s.racy = IsRacy(st);
  }
  s.loaded = true;
  return ERROR_SUCCESS;
}

// Takes the folder lock shared with other processes, refreshes, and after the change
// writes the store back. On failure the in-memory change is dropped.
class WriteTransaction {
 public:
  // A constructor cannot return an error, so callers must check status() before they change
  // anything. The refresh inside may rebuild the store, which makes every Key pointer obtained
  // before it invalid.
  explicit WriteTransaction(Store& s) : s_(s) {
    std::string file = platform::RegistryStorePath();
    std::string dir = platform::settings::ParentDirectory(file);
    DWORD err = platform::settings::MakeDirectories(dir);
    if (err != ERROR_SUCCESS) {
      status_ = static_cast<LONG>(err);
      return;
    }
    // The lock is on the folder, not the store file, so it stays the same object for all processes
    // even if a write puts a new file in place of the old one.
    dirFd_ = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ >= 0) {
      while (flock(dirFd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
    // Must come after the lock: only then does the change build on the last state another process
    // wrote, rather than overwrite it.
    status_ = Refresh(s_);
  }
  ~WriteTransaction() {
    // Closing the descriptor releases the folder lock. Callers declare the transaction after their
    // StoreLock guard, so this happens before the mutex is released.
    if (dirFd_ >= 0) close(dirFd_);
  }
  LONG status() const { return status_; }

  // Writes the entire store, not just the change. It runs with the folder lock still held.
  LONG Commit() {
    if (!platform::WriteFileAtomically(s_.file, s_.Serialize())) {
      // Forces the next Refresh to read the file again, which discards the change that could not
      // be saved.
      s_.loaded = false;
      return static_cast<LONG>(GetLastError());
    }
    struct stat st;
    // Records the state of the file just written, so the next Refresh does not parse our own
    // output again unless the racy margin demands it.
    if (stat(s_.file.c_str(), &st) == 0) {
      s_.exists = true;
      s_.dev = st.st_dev;
      s_.ino = st.st_ino;
      s_.size = st.st_size;
      s_.mtimeNs = MtimeNs(st);
      s_.racy = IsRacy(st);
    } else {
      // The data is written, so the call still succeeds; only the file's state is unknown, and the
      // next Refresh reads it afresh.
      s_.loaded = false;
    }
    return ERROR_SUCCESS;
  }

 private:
  Store& s_;
  int dirFd_ = -1;
  LONG status_ = ERROR_SUCCESS;
};

// --- Handles -------------------------------------------------------------------------------

struct OpenKey {
  // Handles store the path rather than a Key pointer, because Refresh may rebuild every Key
  // between two calls.
  std::string path;
  REGSAM access;
};

std::unordered_map<uint32_t, OpenKey>& Handles() {
  static auto* h = new std::unordered_map<uint32_t, OpenKey>;
  return *h;
}

// Values start at 0x00100004, rise in steps of 4 and wrap before 0x7ff00000. After a wrap, those
// still open are skipped, so a live handle is never given out twice. Call with StoreLock held.
uint32_t NextHandle() {
  static uint32_t next = 0x00100000;
  for (;;) {
    next += 4;
    if (next >= 0x7ff00000) next = 0x00100004;
    if (!Handles().count(next)) return next;
  }
}

uint32_t HandleValue(HKEY key) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key)); }

constexpr REGSAM kAllAccess = 0xFFFFFFFF;

// Looks the handle up: its path and access rights. Call with StoreLock held.
LONG Resolve(HKEY key, std::string* path, REGSAM* access) {
  uintptr_t raw = reinterpret_cast<uintptr_t>(key);
  uintptr_t roots = reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT);
  // Predefined roots need no table entry and carry all rights. HKEY_PERFORMANCE_DATA is excluded
  // and ends as an invalid handle in the lookup below.
  if (raw >= roots && raw < roots + 6 && raw != reinterpret_cast<uintptr_t>(HKEY_PERFORMANCE_DATA)) {
    *path = kRoots[raw - roots];
    *access = kAllAccess;
    return ERROR_SUCCESS;
  }
  // Tested before the cast, which would otherwise cut a 64-bit value down to one that might match
  // an open handle.
  if (raw > 0xffffffffu) return ERROR_INVALID_HANDLE;
  auto it = Handles().find(static_cast<uint32_t>(raw));
  if (it == Handles().end()) return ERROR_INVALID_HANDLE;
  *path = it->second.path;
  *access = it->second.access;
  return ERROR_SUCCESS;
}

// Appends the components of subKey to base; empty components are skipped.
LONG JoinPath(const std::string& base, LPCSTR subKey, std::string* out) {
  *out = base;
  if (!subKey) return ERROR_SUCCESS;
  std::string_view s = subKey;
  size_t start = 0;
  // Runs up to and including start == size, where the last part is empty and is skipped. With base
  // "R", the subkey "\A\\B\" gives "R\A\B".
  while (start <= s.size()) {
    size_t sep = FindChar(s, '\\', start);
    if (sep == std::string_view::npos) sep = s.size();
    std::string_view part = s.substr(start, sep - start);
    if (!part.empty()) {
      // The limit applies to each component, not to the whole path, and counts bytes.
      if (part.size() > 255) return ERROR_INVALID_PARAMETER;
      *out += '\\';
      out->append(part);
    }
    start = sep + 1;
  }
  return ERROR_SUCCESS;
}

HKEY NewHandle(const std::string& path, REGSAM access) {
  uint32_t h = NextHandle();
  Handles()[h] = OpenKey{path, access};
  return reinterpret_cast<HKEY>(static_cast<uintptr_t>(h));
}

// Refreshes the store and looks up the key behind a handle. Call with StoreLock held.
LONG OpenExisting(HKEY key, REGSAM need, std::string* path, Key** found) {
  REGSAM access;
  LONG rc = Resolve(key, path, &access);
  if (rc != ERROR_SUCCESS) return rc;
  // A need of 0 skips the rights check.
  if (need && !(access & need)) return ERROR_ACCESS_DENIED;
  Store& s = TheStore();
  rc = Refresh(s);
  if (rc != ERROR_SUCCESS) return rc;
  *found = s.Find(*path);
  // The handle is still in the table but its key has gone, removed through another handle or by
  // another process.
  if (!*found && !IsRootPath(KeyId(*path))) return ERROR_KEY_DELETED;
  return ERROR_SUCCESS;
}

REGSAM NormalizeAccess(REGSAM access) {
  // Sets every bit, so each later test in OpenExisting passes.
  if (access & MAXIMUM_ALLOWED) return kAllAccess;
  if (access & 0x10000000) access |= KEY_ALL_ACCESS;  // GENERIC_ALL
  if (access & 0x80000000) access |= KEY_READ;        // GENERIC_READ
  if (access & 0x40000000) access |= KEY_WRITE;       // GENERIC_WRITE
  return access;
}

FILETIME StoreTime() {
  const Store& s = TheStore();
  // Keys have no time of their own, so each one reports the store file's modification time.
  // Dividing by 100 gives FILETIME's 100 ns units and the constant shifts the epoch; without a
  // file the result is 0.
  uint64_t t = s.exists ? static_cast<uint64_t>(s.mtimeNs / 100) + 116444736000000000ULL : 0;
  return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
}

LONG CopyName(const std::string& name, LPSTR out, LPDWORD size) {
  if (!out || !size) return ERROR_INVALID_PARAMETER;
  // On entry *size counts the terminator, on success it does not: "abc" needs 4 and returns 3.
  // When the buffer is too small, *size is left unchanged.
  if (name.size() + 1 > *size) return ERROR_MORE_DATA;
  memcpy(out, name.data(), name.size());
  out[name.size()] = '\0';
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace

LONG WINAPI RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard<std::mutex> guard(StoreLock());
  std::string base, path;
  REGSAM parentAccess;
  LONG rc = Resolve(key, &base, &parentAccess);
  if (rc != ERROR_SUCCESS) return rc;
  if ((rc = JoinPath(base, subKey, &path)) != ERROR_SUCCESS) return rc;
  Store& s = TheStore();
  if ((rc = Refresh(s)) != ERROR_SUCCESS) return rc;
  // If joining added nothing, the key behind the handle itself is missing; otherwise it is the
  // named subkey that was not found.
  if (!s.Exists(path)) return path == base ? ERROR_KEY_DELETED : ERROR_FILE_NOT_FOUND;
  // Takes the stored spelling, so the handle's path does not depend on the case the caller typed.
  if (Key* k = s.Find(path)) path = k->path;
  *result = NewHandle(path, NormalizeAccess(access));
  return ERROR_SUCCESS;
}

LONG WINAPI RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className, DWORD options,
                           REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard<std::mutex> guard(StoreLock());
  std::string base, path;
  REGSAM parentAccess;
  LONG rc = Resolve(key, &base, &parentAccess);
  if (rc != ERROR_SUCCESS) return rc;
  if ((rc = JoinPath(base, subKey, &path)) != ERROR_SUCCESS) return rc;
  Store& s = TheStore();
  if ((rc = Refresh(s)) != ERROR_SUCCESS) return rc;
  if (!s.Exists(base)) return ERROR_KEY_DELETED;
  bool created = false;
  if (!s.Exists(path)) {
    // The right is needed only when something is created; opening an existing key through this
    // call passes without it.
    if (!(parentAccess & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    WriteTransaction tx(s);
    if ((rc = tx.status()) != ERROR_SUCCESS) return rc;
    // Checked again under the folder lock, since another process may have created the key in
    // between; created then stays false and the call reports an opened key.
    if (!s.Exists(path)) {
      // Keys that exist keep their spelling; new components take the one given.
      std::string built;
      for (size_t start = 0;;) {
        size_t sep = FindChar(path, '\\', start);
        if (sep == std::string::npos) sep = path.size();
        std::string candidate = path.substr(start, sep - start);
        if (!built.empty()) candidate = built + "\\" + candidate;
        if (Key* existing = s.Find(candidate)) {
          // With "HKEY_CURRENT_USER\SOFT" stored and "HKEY_CURRENT_USER\Soft\New" asked for, built
          // becomes the stored spelling here and the last round adds "HKEY_CURRENT_USER\SOFT\New".
          built = existing->path;
        } else {
          if (!IsRootPath(KeyId(candidate))) s.Ensure(candidate);
          built = candidate;
        }
        if (sep == path.size()) break;
        start = sep + 1;
      }
      if ((rc = tx.Commit()) != ERROR_SUCCESS) return rc;
      created = true;
    }
  }
  if (Key* k = s.Find(path)) path = k->path;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle(path, NormalizeAccess(access));
  return ERROR_SUCCESS;
}

LONG WINAPI RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegOpenKeyEx(key, subKey, 0, MAXIMUM_ALLOWED, result);
}

LONG WINAPI RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegCreateKeyEx(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED, nullptr, result,
                        nullptr);
}

LONG WINAPI RegCloseKey(HKEY key) {
  std::lock_guard<std::mutex> guard(StoreLock());
  std::string path;
  REGSAM access;
  LONG rc = Resolve(key, &path, &access);
  if (rc != ERROR_SUCCESS) return rc;
  // A root resolves too but has no table entry, so closing it erases nothing and succeeds.
  Handles().erase(HandleValue(key));
  return ERROR_SUCCESS;
}

LONG WINAPI RegFlushKey(HKEY key) {
  std::lock_guard<std::mutex> guard(StoreLock());
  std::string path;
  REGSAM access;
  return Resolve(key, &path, &access);  // every change is already on disk
}

LONG WINAPI RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                            LPDWORD dataSize) {
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(StoreLock());
  std::string path;
  Key* k;
  LONG rc = OpenExisting(key, KEY_QUERY_VALUE, &path, &k);
  if (rc != ERROR_SUCCESS) return rc;
  Value* v = k ? k->Find(valueName ? valueName : "") : nullptr;
  if (!v) return ERROR_FILE_NOT_FOUND;
  // Set before the size check, so a caller whose buffer is too small still learns the type.
  if (type) *type = v->type;
  DWORD size = static_cast<DWORD>(v->data.size());
  // With neither data nor dataSize the call just tests for the value; with dataSize alone it
  // reports the bytes needed.
  if (!dataSize) return ERROR_SUCCESS;
  if (data && *dataSize < size) {
    *dataSize = size;
    return ERROR_MORE_DATA;
  }
  if (data) memcpy(data, v->data.data(), size);
  *dataSize = size;
  return ERROR_SUCCESS;
}

LONG WINAPI RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                          DWORD dataSize) {
  if (!data && dataSize) return ERROR_NOACCESS;
  std::string name = valueName ? valueName : "";
  // Counted in bytes without the terminator: a name of exactly 16383 passes.
  if (name.size() > kMaxNameLength) return ERROR_INVALID_PARAMETER;
  std::string bytes(reinterpret_cast<const char*>(data), data ? dataSize : 0);
  // A string whose terminator was not counted gets it, as Windows does.
  if ((type == REG_SZ || type == REG_EXPAND_SZ) && dataSize && data[dataSize - 1] != '\0' && data[dataSize] == '\0')
    bytes += '\0';
  std::lock_guard<std::mutex> guard(StoreLock());
  std::string path;
  Key* k;
  LONG rc = OpenExisting(key, KEY_SET_VALUE, &path, &k);
  if (rc != ERROR_SUCCESS) return rc;
  Store& s = TheStore();
  WriteTransaction tx(s);
  if ((rc = tx.status()) != ERROR_SUCCESS) return rc;
  // The transaction refreshed the store, so the key must be checked again and k from above must
  // not be used.
  if (!s.Exists(path)) return ERROR_KEY_DELETED;
  // For an existing key this is a plain lookup; for a root without an entry it creates the one
  // that will hold the value.
  Key& target = s.Ensure(path);
  if (Value* v = target.Find(name)) {
    // Setting what is already stored leaves the file and its time stamp alone.
    if (v->type == type && v->data == bytes) return ERROR_SUCCESS;
    v->type = type;
    v->data = std::move(bytes);
  } else {
    target.values.push_back(Value{name, type, std::move(bytes)});
  }
  return tx.Commit();
}

// Takes no lock itself, because the functions it calls do. Between them another thread may change
// the key.
LONG WINAPI RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, PLONG dataSize) {
  HKEY sub = key;
  if (subKey && *subKey) {
    LONG rc = RegOpenKeyEx(key, subKey, 0, KEY_QUERY_VALUE, &sub);
    if (rc != ERROR_SUCCESS) return rc;
  }
  DWORD type = REG_SZ;
  DWORD size = dataSize ? static_cast<DWORD>(*dataSize) : 0;
  LONG rc = RegQueryValueEx(sub, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(data), dataSize ? &size : nullptr);
  if (sub != key) RegCloseKey(sub);
  // A missing subkey has already returned above, so here the code can only mean that the default
  // value is absent.
  if (rc == ERROR_FILE_NOT_FOUND) {
    // A key without a default value answers an empty string.
    rc = ERROR_SUCCESS;
    // The one byte is the terminator. A buffer of size 0 gets ERROR_MORE_DATA with 1 as the size
    // needed, and a null data pointer just gets the size.
    size = 1;
    if (data && dataSize && *dataSize >= 1) data[0] = '\0';
    else if (data && dataSize) rc = ERROR_MORE_DATA;
  }
  if (dataSize && (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA)) *dataSize = static_cast<LONG>(size);
  return rc;
}

LONG WINAPI RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD dataSize) {
  if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
  HKEY sub = key;
  if (subKey && *subKey) {
    LONG rc = RegCreateKeyEx(key, subKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &sub, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
  }
  // The length comes from the string itself, terminator included; dataSize is not used.
  LONG rc = RegSetValueEx(sub, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                          static_cast<DWORD>(strlen(data) + 1));
  if (sub != key) RegCloseKey(sub);
  return rc;
}

LONG WINAPI RegDeleteValue(HKEY key, LPCSTR valueName) {
  std::lock_guard<std::mutex> guard(StoreLock());
  std::string path;
  Key* k;
  LONG rc = OpenExisting(key, KEY_SET_VALUE, &path, &k);
  if (rc != ERROR_SUCCESS) return rc;
  if (!k || !k->Find(valueName ? valueName : "")) return ERROR_FILE_NOT_FOUND;
  Store& s = TheStore();
  WriteTransaction tx(s);
  if ((rc = tx.status()) != ERROR_SUCCESS) return rc;
  // Looked up a second time because the transaction's refresh may have rebuilt the store; another
  // process may also have removed the value meanwhile.
  k = s.Find(path);
  Value* v = k ? k->Find(valueName ? valueName : "") : nullptr;
  if (!v) return ERROR_FILE_NOT_FOUND;
  // Turns the pointer into an index and keeps the order of the rest. Later values move down by
  // one, which shifts the indexes RegEnumValue uses.
  k->values.erase(k->values.begin() + (v - k->values.data()));
  return tx.Commit();
}

namespace {

LONG DeleteKey(HKEY key, LPCSTR subKey, bool tree) {
  std::lock_guard<std::mutex> guard(StoreLock());
  std::string base, path;
  Key* k;
  LONG rc = OpenExisting(key, 0, &base, &k);
  if (rc != ERROR_SUCCESS) return rc;
  if ((rc = JoinPath(base, subKey, &path)) != ERROR_SUCCESS) return rc;
  Store& s = TheStore();
  WriteTransaction tx(s);
  if ((rc = tx.status()) != ERROR_SUCCESS) return rc;
  // Only a null subKey empties the key and keeps it. An empty string joins to the same path but
  // deletes the key itself.
  bool keepSelf = tree && !subKey;
  if (!s.Exists(path)) return ERROR_FILE_NOT_FOUND;
  // Roots can be emptied through keepSelf but not removed.
  if (!keepSelf && IsRootPath(KeyId(path))) return ERROR_ACCESS_DENIED;
  // A plain delete refuses a key that has subkeys; RegDeleteTree is the call that takes them
  // along.
  if (!tree && s.HasChildren(path)) return ERROR_ACCESS_DENIED;
  s.EraseTree(path, keepSelf);
  return tx.Commit();
}

}  // namespace

LONG WINAPI RegDeleteKey(HKEY key, LPCSTR subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  return DeleteKey(key, subKey, false);
}

LONG WINAPI RegDeleteTree(HKEY key, LPCSTR subKey) { return DeleteKey(key, subKey, true); }

LONG WINAPI RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR className,
                         LPDWORD classSize, PFILETIME lastWriteTime) {
  std::lock_guard<std::mutex> guard(StoreLock());
  std::string path;
  Key* k;
  LONG rc = OpenExisting(key, KEY_ENUMERATE_SUB_KEYS, &path, &k);
  if (rc != ERROR_SUCCESS) return rc;
  // Rebuilt on each call and sorted by folded name, so an index holds only while no subkey is
  // added or removed. A caller that deletes as it goes should count down or keep asking for index
  // 0.
  std::vector<std::string> children = TheStore().Children(path);
  if (index >= children.size()) return ERROR_NO_MORE_ITEMS;
  if ((rc = CopyName(children[index], name, nameSize)) != ERROR_SUCCESS) return rc;
  if (className && classSize && *classSize) className[0] = '\0';
  if (classSize) *classSize = 0;
  if (lastWriteTime) *lastWriteTime = StoreTime();
  return ERROR_SUCCESS;
}

LONG WINAPI RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize) {
  // nameSize is this function's own copy, so the length written back does not reach the caller.
  return RegEnumKeyEx(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
}

LONG WINAPI RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD reserved,
                         LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(StoreLock());
  std::string path;
  Key* k;
  LONG rc = OpenExisting(key, KEY_QUERY_VALUE, &path, &k);
  if (rc != ERROR_SUCCESS) return rc;
  // A root without an entry has a null k and simply has no values.
  if (!k || index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& v = k->values[index];
  // On success this replaces *valueNameSize with the name's length. If the data then proves too
  // large, the caller must set both sizes again before retrying.
  if ((rc = CopyName(v.name, valueName, valueNameSize)) != ERROR_SUCCESS) return rc;
  if (type) *type = v.type;
  DWORD size = static_cast<DWORD>(v.data.size());
  if (dataSize) {
    if (data && *dataSize < size) {
      *dataSize = size;
      return ERROR_MORE_DATA;
    }
    if (data) memcpy(data, v.data.data(), size);
    *dataSize = size;
  }
  return ERROR_SUCCESS;
}

LONG WINAPI RegQueryInfoKey(HKEY key, LPSTR className, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                            LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                            LPDWORD maxValueLen, LPDWORD securityDescriptor, PFILETIME lastWriteTime) {
  std::lock_guard<std::mutex> guard(StoreLock());
  std::string path;
  Key* k;
  // Any valid handle may ask, whatever rights it was opened with.
  LONG rc = OpenExisting(key, 0, &path, &k);
  if (rc != ERROR_SUCCESS) return rc;
  std::vector<std::string> children = TheStore().Children(path);
  // Name lengths leave out the terminator, so a caller adds 1 for its buffer; maxData counts the
  // stored bytes, which include any terminator.
  DWORD maxChild = 0, maxName = 0, maxData = 0;
  for (const std::string& c : children) maxChild = std::max(maxChild, static_cast<DWORD>(c.size()));
  if (k) {
    for (const Value& v : k->values) {
      maxName = std::max(maxName, static_cast<DWORD>(v.name.size()));
      maxData = std::max(maxData, static_cast<DWORD>(v.data.size()));
    }
  }
  if (className && classSize && *classSize) className[0] = '\0';
  if (classSize) *classSize = 0;
  if (subKeys) *subKeys = static_cast<DWORD>(children.size());
  if (maxSubKeyLen) *maxSubKeyLen = maxChild;
  if (maxClassLen) *maxClassLen = 0;
  if (values) *values = k ? static_cast<DWORD>(k->values.size()) : 0;
  if (maxValueNameLen) *maxValueNameLen = maxName;
  if (maxValueLen) *maxValueLen = maxData;
  if (securityDescriptor) *securityDescriptor = 0;
  if (lastWriteTime) *lastWriteTime = StoreTime();
  return ERROR_SUCCESS;
}
