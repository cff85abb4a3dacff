#pragma once
// Internals of the resource library shared by its source files.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winres.h"

namespace platform::res {

// A resource type or name: an id, or a string (UTF-8, ASCII letters in upper case).
struct Key {
  bool isId = true;
  WORD id = 0;
  std::string name;
  bool operator==(const Key& o) const { return isId == o.isId && (isId ? id == o.id : name == o.name); }
};

struct Bundle;
struct Entry {
  Key type;
  Key name;
  WORD lang = 0;
  const unsigned char* data = nullptr;
  uint32_t size = 0;
  const Bundle* owner = nullptr;
};

struct Bundle {
  void* map = nullptr;
  size_t mapSize = 0;
  std::string path;
  std::vector<Entry> entries;
  ~Bundle();
  const Entry* Find(const Key& type, const Key& name, WORD lang, bool exactLang) const;
  bool HasType(const Key& type) const;
};

std::unique_ptr<Bundle> OpenBundle(const std::string& path, std::string* why);
bool ParseKey(LPCSTR s, Key* out);
HMODULE ModuleOrProgram(HMODULE module);
const Entry* FindEntry(HMODULE module, LPCSTR name, LPCSTR type, WORD lang, bool exactLang);
// The bytes of a resource (setting the last error when missing).
bool ResourceBytes(HMODULE module, LPCSTR name, LPCSTR type, const unsigned char** data, size_t* size);
bool FindString(HMODULE module, UINT id, std::u16string_view* out);
// Bytes from p to the end of the bundle resource that holds p (0 for an empty resource,
// whose data p is); kNotInResource when p is not in one (a template built in memory by
// the caller, whose size is not known).
inline constexpr size_t kNotInResource = static_cast<size_t>(-1);
size_t BytesInResource(const void* p);
// The bound of a template read at p: its resource's end, or 1 GB for the caller's memory.
inline size_t TemplateBytes(const void* p) {
  const size_t avail = BytesInResource(p);
  return avail == kNotInResource ? static_cast<size_t>(1) << 30 : avail;
}

// Reads UTF-16 text from a template, bounds-checked.
struct TemplateReader {
  const unsigned char* p;
  size_t size;
  size_t pos = 0;
  bool ok = true;
  WORD U16() {
    if (size - pos < 2 || pos > size) {
      ok = false;
      pos = size;
      return 0;
    }
    WORD v = static_cast<WORD>(p[pos] | (p[pos + 1] << 8));
    pos += 2;
    return v;
  }
  DWORD U32() {
    DWORD lo = U16();
    DWORD hi = U16();
    return lo | (hi << 16);
  }
  BYTE U8() {
    if (pos >= size) {
      ok = false;
      return 0;
    }
    return p[pos++];
  }
  std::u16string WStr() {
    std::u16string s;
    for (;;) {
      WORD c = U16();
      if (!ok || c == 0) break;
      s.push_back(static_cast<char16_t>(c));
    }
    return s;
  }
  void Align4() { pos = (pos + 3) & ~static_cast<size_t>(3); if (pos > size) { pos = size; } }
  void Skip(size_t n) {
    if (size - pos < n) {
      ok = false;
      pos = size;
    } else {
      pos += n;
    }
  }
};

}  // namespace platform::res
