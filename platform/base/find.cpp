// FindFirstFile and friends: folder enumeration with Windows wildcards.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/detail/kernel.h"
#include "platform/detail/paths.h"
#include "platform/detail/text.h"
#include "platform/winfile.h"
#include "platform/winkernel.h"

namespace platform {
namespace files_internal {

// Defined in files.cpp.
bool StatFindData(int dirfd, const char* name, WIN32_FIND_DATA* data);
std::string_view LastComponent(std::string_view path);

}  // namespace files_internal

namespace {

using namespace files_internal;

// Windows wildcard matching on UTF-8 names, ignoring ASCII letter case. The pattern
// follows the rules of the Win32 find functions:
//  '*'            any run of characters;
//  '*' before '.' any run that does not pass the name's last '.';
//  '?'            one character, or none at a '.' or at the end of the name;
//  '.' before '*', '?' or at the end: a '.' or the end of the name.
class Wildcard {
 public:
  explicit Wildcard(std::string_view pattern) {
    for (size_t i = 0; i < pattern.size();) {
      char c = pattern[i];
      size_t len = CharLength(pattern, i);
      char next = i + len < pattern.size() ? pattern[i + len] : 0;
      if (c == '*')
        tokens_.push_back({next == '.' ? kDosStar : kStar, {}});
      else if (c == '?')
        tokens_.push_back({kAny, {}});
      else if (c == '.' && (next == '*' || next == '?' || next == 0))
        tokens_.push_back({kDot, {}});
      else
        tokens_.push_back({kLiteral, std::string(pattern.substr(i, len))});
      i += len;
    }
  }

  static bool HasWildcards(std::string_view pattern) { return pattern.find_first_of("*?") != std::string_view::npos; }

  bool Matches(std::string_view name) const {
    name_ = name;
    lastDot_ = name.rfind('.');
    failed_.assign((tokens_.size() + 1) * (name.size() + 1), false);
    return Match(0, 0);
  }

 private:
  enum Kind { kLiteral, kStar, kDosStar, kAny, kDot };
  struct Token {
    Kind kind;
    std::string text;
  };

  static size_t CharLength(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return std::min(len, s.size() - i);
  }
  static char Fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

  bool Match(size_t t, size_t n) const {
    if (t == tokens_.size()) return n == name_.size();
    size_t slot = t * (name_.size() + 1) + n;
    if (failed_[slot]) return false;
    bool ok = Step(t, n);
    if (!ok) failed_[slot] = true;
    return ok;
  }

  bool Step(size_t t, size_t n) const {
    const Token& token = tokens_[t];
    const bool atEnd = n == name_.size();
    switch (token.kind) {
      case kLiteral: {
        if (atEnd || name_.size() - n < token.text.size()) return false;
        for (size_t i = 0; i < token.text.size(); ++i)
          if (Fold(token.text[i]) != Fold(name_[n + i])) return false;
        return Match(t + 1, n + token.text.size());
      }
      case kStar:
      case kDosStar: {
        size_t limit = name_.size();
        if (token.kind == kDosStar && lastDot_ != std::string_view::npos && lastDot_ >= n) limit = lastDot_;
        for (size_t end = n;; end += CharLength(name_, end)) {
          if (Match(t + 1, end)) return true;
          if (end >= limit) return false;
        }
      }
      case kAny:
        if (atEnd || name_[n] == '.') return Match(t + 1, n);
        return Match(t + 1, n + CharLength(name_, n));
      case kDot:
        if (atEnd) return Match(t + 1, n);
        return name_[n] == '.' && Match(t + 1, n + 1);
    }
    return false;
  }

  std::vector<Token> tokens_;
  mutable std::string_view name_;
  mutable size_t lastDot_ = 0;
  mutable std::vector<bool> failed_;
};

struct FoundEntry {
  std::string name;  // system code page
  WIN32_FIND_DATA data;
};

class FindObject : public KernelObject {
 public:
  const char* TypeName() const override { return "Find"; }
  std::vector<FoundEntry> entries;
  size_t next = 0;
};

// Windows order: "." and ".." first, then names ignoring letter case.
bool EntryBefore(const std::string& a, const std::string& b) {
  auto rank = [](const std::string& s) { return s == "." ? 0 : s == ".." ? 1 : 2; };
  int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb;
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void Fill(const FoundEntry& entry, LPWIN32_FIND_DATA data) {
  *data = entry.data;
  memcpy(data->cFileName, entry.name.c_str(), entry.name.size() + 1);
}

// Adds the entry `utf8Name` of folder `dirfd`; false when it is gone or its name does
// not fit a find record.
bool AddEntry(std::vector<FoundEntry>& entries, int dirfd, const char* path, std::string_view utf8Name) {
  FoundEntry entry;
  entry.name = ToSystemPath(std::string(utf8Name));
  if (entry.name.size() >= MAX_PATH) return false;
  if (!StatFindData(dirfd, path, &entry.data)) return false;
  entries.push_back(std::move(entry));
  return true;
}

}  // namespace
}  // namespace platform

using namespace platform;

HANDLE WINAPI FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data) {
  if (!pattern || !*pattern || !data) {
    SetLastError(pattern && *pattern ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Split at the last separator, stepping whole characters (a trail byte may be '\').
  const char* nameStart = pattern;
  for (const char* p = pattern; *p;) {
    int n = AcpCharLength(p);
    if (*p == '\\' || *p == '/') nameStart = p + 1;
    p += n > 0 ? n : 1;
  }
  if (nameStart == pattern && pattern[0] && pattern[1] == ':') nameStart = pattern + 2;
  std::string namePart = AcpToUtf8(nameStart);
  if (namePart.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::string folderPart(pattern, size_t(nameStart - pattern));
  std::string folder = ResolvePath(folderPart.empty() ? "." : folderPart.c_str());
  if (folder.empty() || folder.back() != '/') folder += '/';

  auto find = std::make_shared<FindObject>();
  if (!Wildcard::HasWildcards(namePart)) {
    std::string path = ResolvePath(pattern);
    std::string_view actual = files_internal::LastComponent(path);
    if (path == "/") actual = "/";
    if (!AddEntry(find->entries, AT_FDCWD, path.c_str(), actual)) {
      struct stat dir;
      if (stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        SetLastError(ERROR_PATH_NOT_FOUND);
      else
        SetLastError(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
  } else {
    // Closed however the listing ends, memory running out included.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) {
      SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    Wildcard wildcard(namePart);
    while (struct dirent* e = readdir(dir.get()))
      if (wildcard.Matches(e->d_name)) AddEntry(find->entries, dirfd(dir.get()), e->d_name, e->d_name);
    dir.reset();
    std::sort(find->entries.begin(), find->entries.end(),
              [](const FoundEntry& a, const FoundEntry& b) { return EntryBefore(a.name, b.name); });
  }
  if (find->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  Fill(find->entries[0], data);
  find->next = 1;
  HANDLE handle = AllocHandle(find);
  if (!handle || handle == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return INVALID_HANDLE_VALUE;
  }
  SetLastError(NO_ERROR);
  return handle;
}

BOOL WINAPI FindNextFile(HANDLE handle, LPWIN32_FIND_DATA data) {
  auto find = LookupHandleAs<FindObject>(handle);
  if (!find || !data) {
    SetLastError(find ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (find->next >= find->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  Fill(find->entries[find->next++], data);
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE handle) {
  if (!LookupHandleAs<FindObject>(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return ReleaseHandle(handle);
}
