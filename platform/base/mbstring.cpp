// Multibyte string helpers of the C run-time, GB18030-aware, and the run-time's extras.
#include "platform/mbstring.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/detail/text.h"
#include "platform/winnls.h"

namespace {

typedef unsigned char uchar;

// Length of the character at p (0 at the NUL).
int Len(const uchar* p) { return platform::AcpCharLength(reinterpret_cast<const char*>(p)); }

unsigned int CodeAt(const uchar* p, int n) {
  unsigned int code = 0;
  for (int i = 0; i < n; ++i) code = (code << 8) | p[i];
  return code;
}

int CodeLength(unsigned int c) {
  if (c <= 0xFF) return 1;
  if (c <= 0xFFFF) return 2;
  if (c <= 0xFFFFFF) return 3;
  return 4;
}

uchar Lower(uchar c) { return (c >= 'A' && c <= 'Z') ? static_cast<uchar>(c + 32) : c; }
uchar Upper(uchar c) { return (c >= 'a' && c <= 'z') ? static_cast<uchar>(c - 32) : c; }

// Start of the character that contains `current`, scanning from `start`.
const uchar* CharStart(const uchar* start, const uchar* current) {
  const uchar* p = start;
  for (;;) {
    int n = Len(p);
    if (n == 0) n = 1;
    if (p + n > current) return p;
    p += n;
  }
}

// Whether the character at p (n bytes) is one of the characters of `set`.
bool InSet(const uchar* p, int n, const uchar* set) {
  for (const uchar* s = set; *s;) {
    int m = Len(s);
    if (m == n && std::memcmp(s, p, static_cast<size_t>(n)) == 0) return true;
    s += m;
  }
  return false;
}

enum class Limit { None, Bytes, Chars };

// Compares two multibyte strings byte by byte, folding the ASCII letters of single-byte
// characters when asked. Each string's character boundaries are followed separately.
int Compare(const uchar* a, const uchar* b, Limit limit, size_t count, bool fold) {
  if (limit != Limit::None && count == 0) return 0;
  size_t nextA = 0, nextB = 0, chars = 0;
  bool singleA = true, singleB = true;
  for (size_t i = 0;; ++i) {
    if (limit == Limit::Bytes && i >= count) return 0;
    if (i == nextA) {
      if (limit == Limit::Chars && chars++ == count) return 0;
      int n = Len(a + i);
      singleA = n <= 1;
      nextA = i + (n == 0 ? 1 : static_cast<size_t>(n));
    }
    if (i == nextB) {
      int n = Len(b + i);
      singleB = n <= 1;
      nextB = i + (n == 0 ? 1 : static_cast<size_t>(n));
    }
    uchar ca = a[i], cb = b[i];
    if (fold && singleA) ca = Lower(ca);
    if (fold && singleB) cb = Lower(cb);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

template <typename Fold>
void FoldInPlace(uchar* s, Fold fold) {
  while (*s) {
    int n = Len(s);
    if (n == 1) *s = fold(*s);
    s += n;
  }
}

// Rewrites the run-time's %I64 / %I32 / %I size prefixes into their C forms.
std::string TranslateFormat(const char* format) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    out.push_back(*p);
    if (*p != '%') continue;
    ++p;
    if (*p == '%') {
      out.push_back('%');
      continue;
    }
    while (*p && std::strchr("-+ #0123456789.*'", *p)) out.push_back(*p++);
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      out += "ll";
      p += 3;
    } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
      p += 3;
    } else if (p[0] == 'I' && p[1] && std::strchr("diouxX", p[1])) {
      out.push_back('z');
      ++p;
    }
    if (*p == 0) break;
    out.push_back(*p);
  }
  return out;
}

// Formats into a string; false when the format is bad.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
bool FormatToString(const char* format, va_list args, std::string& out) {
  if (format == nullptr) return false;
  std::string translated;
  const char* f = format;
  if (std::strchr(format, 'I') != nullptr) {
    translated = TranslateFormat(format);
    f = translated.c_str();
  }
  char small[512];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof(small), f, copy);
  va_end(copy);
  if (n < 0) return false;
  if (static_cast<size_t>(n) < sizeof(small)) {
    out.assign(small, static_cast<size_t>(n));
    return true;
  }
  out.resize(static_cast<size_t>(n) + 1);
  va_copy(copy, args);
  std::vsnprintf(out.data(), out.size(), f, copy);
  va_end(copy);
  out.resize(static_cast<size_t>(n));
  return true;
}
#pragma GCC diagnostic pop

char* ToText(ULONGLONG value, bool negative, char* buffer, int radix) {
  if (buffer == nullptr) return nullptr;
  if (radix < 2 || radix > 36) {
    buffer[0] = 0;
    return buffer;
  }
  char digits[72];
  int n = 0;
  do {
    int d = static_cast<int>(value % static_cast<unsigned>(radix));
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    value /= static_cast<unsigned>(radix);
  } while (value != 0);
  char* p = buffer;
  if (negative) *p++ = '-';
  while (n > 0) *p++ = digits[--n];
  *p = 0;
  return buffer;
}

char* SignedToText(LONGLONG value, char* buffer, int radix, ULONGLONG mask) {
  if (radix == 10 && value < 0) return ToText(0 - static_cast<ULONGLONG>(value), true, buffer, radix);
  return ToText(static_cast<ULONGLONG>(value) & mask, false, buffer, radix);
}

errno_t CheckedToText(LONGLONG value, char* buffer, size_t size, int radix, ULONGLONG mask) {
  if (buffer == nullptr || size == 0) return EINVAL;
  if (radix < 2 || radix > 36) {
    buffer[0] = 0;
    return EINVAL;
  }
  char tmp[72];
  SignedToText(value, tmp, radix, mask);
  if (std::strlen(tmp) >= size) {
    buffer[0] = 0;
    return ERANGE;
  }
  std::strcpy(buffer, tmp);
  return 0;
}

}  // namespace

// ---- Classification and walking ----

int _ismbblead(unsigned int c) { return c >= 0x81 && c <= 0xFE; }
int _ismbbtrail(unsigned int c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE); }

int _ismbslead(const uchar* str, const uchar* current) {
  if (str == nullptr || current == nullptr || current < str) return 0;
  const uchar* s = CharStart(str, current);
  return (s == current && Len(s) > 1) ? -1 : 0;
}

int _ismbstrail(const uchar* str, const uchar* current) {
  if (str == nullptr || current == nullptr || current < str) return 0;
  return CharStart(str, current) != current ? -1 : 0;
}

size_t _mbclen(const uchar* c) {
  if (c == nullptr) return 0;
  int n = Len(c);
  return n == 0 ? 1 : static_cast<size_t>(n);
}

uchar* _mbsinc(const uchar* current) {
  if (current == nullptr) return nullptr;
  return const_cast<uchar*>(current + _mbclen(current));
}

uchar* _mbsdec(const uchar* start, const uchar* current) {
  if (start == nullptr || current == nullptr || current <= start) return nullptr;
  return const_cast<uchar*>(CharStart(start, current - 1));
}

uchar* _mbsninc(const uchar* str, size_t count) {
  if (str == nullptr) return nullptr;
  while (count-- > 0 && *str) str += Len(str);
  return const_cast<uchar*>(str);
}

size_t _mbslen(const uchar* str) {
  size_t n = 0;
  if (str == nullptr) return 0;
  while (*str) {
    str += Len(str);
    ++n;
  }
  return n;
}

size_t _mbsnbcnt(const uchar* str, size_t count) {
  if (str == nullptr) return 0;
  return static_cast<size_t>(_mbsninc(str, count) - str);
}

size_t _mbsnccnt(const uchar* str, size_t count) {
  if (str == nullptr) return 0;
  size_t pos = 0, chars = 0;
  while (pos < count && str[pos]) {
    int n = Len(str + pos);
    if (pos + static_cast<size_t>(n) > count) break;
    pos += static_cast<size_t>(n);
    ++chars;
  }
  return chars;
}

unsigned int _mbsnextc(const uchar* str) {
  if (str == nullptr) return 0;
  return CodeAt(str, Len(str));
}

void _mbccpy(uchar* dest, const uchar* src) {
  if (dest == nullptr || src == nullptr) return;
  std::memcpy(dest, src, _mbclen(src));
}

// ---- Searching ----

uchar* _mbschr(const uchar* str, unsigned int c) {
  if (str == nullptr) return nullptr;
  if (c == 0) return const_cast<uchar*>(str + std::strlen(reinterpret_cast<const char*>(str)));
  int want = CodeLength(c);
  for (const uchar* p = str; *p;) {
    int n = Len(p);
    if (n == want && CodeAt(p, n) == c) return const_cast<uchar*>(p);
    p += n;
  }
  return nullptr;
}

uchar* _mbsrchr(const uchar* str, unsigned int c) {
  if (str == nullptr) return nullptr;
  if (c == 0) return _mbschr(str, 0);
  int want = CodeLength(c);
  const uchar* found = nullptr;
  for (const uchar* p = str; *p;) {
    int n = Len(p);
    if (n == want && CodeAt(p, n) == c) found = p;
    p += n;
  }
  return const_cast<uchar*>(found);
}

uchar* _mbsstr(const uchar* str, const uchar* sub) {
  if (str == nullptr || sub == nullptr) return nullptr;
  size_t len = std::strlen(reinterpret_cast<const char*>(sub));
  if (len == 0) return const_cast<uchar*>(str);
  for (const uchar* p = str; *p; p += Len(p)) {
    if (std::strncmp(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(sub), len) == 0)
      return const_cast<uchar*>(p);
  }
  return nullptr;
}

size_t _mbsspn(const uchar* str, const uchar* set) {
  if (str == nullptr || set == nullptr) return 0;
  const uchar* p = str;
  while (*p) {
    int n = Len(p);
    if (!InSet(p, n, set)) break;
    p += n;
  }
  return static_cast<size_t>(p - str);
}

size_t _mbscspn(const uchar* str, const uchar* set) {
  if (str == nullptr) return 0;
  const uchar* p = str;
  while (*p) {
    int n = Len(p);
    if (set != nullptr && InSet(p, n, set)) break;
    p += n;
  }
  return static_cast<size_t>(p - str);
}

uchar* _mbspbrk(const uchar* str, const uchar* set) {
  if (str == nullptr || set == nullptr) return nullptr;
  const uchar* p = str + _mbscspn(str, set);
  return *p ? const_cast<uchar*>(p) : nullptr;
}

uchar* _mbstok_s(uchar* str, const uchar* delim, uchar** context) {
  if (context == nullptr || delim == nullptr) return nullptr;
  uchar* p = str ? str : *context;
  if (p == nullptr) return nullptr;
  p += _mbsspn(p, delim);
  if (*p == 0) {
    *context = p;
    return nullptr;
  }
  uchar* token = p;
  p += _mbscspn(p, delim);
  if (*p) {
    int n = Len(p);
    std::memset(p, 0, static_cast<size_t>(n));
    p += n;
  }
  *context = p;
  return token;
}

uchar* _mbstok(uchar* str, const uchar* delim) {
  thread_local uchar* context = nullptr;
  return _mbstok_s(str, delim, &context);
}

// ---- Comparison ----

int _mbscmp(const uchar* a, const uchar* b) { return Compare(a, b, Limit::None, 0, false); }
int _mbsicmp(const uchar* a, const uchar* b) { return Compare(a, b, Limit::None, 0, true); }
int _mbsncmp(const uchar* a, const uchar* b, size_t count) { return Compare(a, b, Limit::Chars, count, false); }
int _mbsnicmp(const uchar* a, const uchar* b, size_t count) { return Compare(a, b, Limit::Chars, count, true); }
int _mbsnbcmp(const uchar* a, const uchar* b, size_t count) { return Compare(a, b, Limit::Bytes, count, false); }
int _mbsnbicmp(const uchar* a, const uchar* b, size_t count) { return Compare(a, b, Limit::Bytes, count, true); }

int _mbscoll(const uchar* a, const uchar* b) {
  int r = CompareString(LOCALE_USER_DEFAULT, SORT_STRINGSORT, reinterpret_cast<const char*>(a), -1,
                        reinterpret_cast<const char*>(b), -1);
  return r == 0 ? 0x7FFFFFFF : r - 2;
}

int _mbsicoll(const uchar* a, const uchar* b) {
  int r = CompareString(LOCALE_USER_DEFAULT, SORT_STRINGSORT | NORM_IGNORECASE, reinterpret_cast<const char*>(a),
                        -1, reinterpret_cast<const char*>(b), -1);
  return r == 0 ? 0x7FFFFFFF : r - 2;
}

// ---- Copies ----

uchar* _mbscpy(uchar* dest, const uchar* src) {
  if (dest == nullptr || src == nullptr) return dest;
  return reinterpret_cast<uchar*>(std::strcpy(reinterpret_cast<char*>(dest), reinterpret_cast<const char*>(src)));
}

uchar* _mbscat(uchar* dest, const uchar* src) {
  if (dest == nullptr || src == nullptr) return dest;
  return reinterpret_cast<uchar*>(std::strcat(reinterpret_cast<char*>(dest), reinterpret_cast<const char*>(src)));
}

uchar* _mbsncpy(uchar* dest, const uchar* src, size_t count) {
  if (dest == nullptr || src == nullptr) return dest;
  size_t bytes = _mbsnbcnt(src, count);
  size_t chars = _mbsnccnt(src, bytes);
  std::memmove(dest, src, bytes);
  if (chars < count) std::memset(dest + bytes, 0, count - chars);
  return dest;
}

uchar* _mbsnbcpy(uchar* dest, const uchar* src, size_t count) {
  if (dest == nullptr || src == nullptr) return dest;
  size_t used = 0;
  while (used < count && src[used]) {
    size_t n = static_cast<size_t>(Len(src + used));
    if (used + n > count) break;
    used += n;
  }
  std::memmove(dest, src, used);
  if (used < count) std::memset(dest + used, 0, count - used);
  return dest;
}

// Appends whole characters of src within `count` (characters or bytes).
static uchar* Append(uchar* dest, const uchar* src, size_t count, bool bytes) {
  if (dest == nullptr || src == nullptr) return dest;
  size_t end = std::strlen(reinterpret_cast<char*>(dest));
  // A lead byte left dangling at the end of dest is overwritten.
  if (end > 0) {
    const uchar* last = CharStart(dest, dest + end - 1);
    if (last == dest + end - 1 && _ismbblead(*last)) --end;
  }
  size_t used = 0, chars = 0;
  while (src[used]) {
    size_t n = static_cast<size_t>(Len(src + used));
    if (bytes ? used + n > count : chars == count) break;
    used += n;
    ++chars;
  }
  std::memmove(dest + end, src, used);
  dest[end + used] = 0;
  return dest;
}

uchar* _mbsncat(uchar* dest, const uchar* src, size_t count) { return Append(dest, src, count, false); }
uchar* _mbsnbcat(uchar* dest, const uchar* src, size_t count) { return Append(dest, src, count, true); }

uchar* _mbsdup(const uchar* src) { return reinterpret_cast<uchar*>(_strdup(reinterpret_cast<const char*>(src))); }

// ---- In place ----

uchar* _mbsupr(uchar* str) {
  if (str) FoldInPlace(str, Upper);
  return str;
}

uchar* _mbslwr(uchar* str) {
  if (str) FoldInPlace(str, Lower);
  return str;
}

uchar* _mbsrev(uchar* str) {
  if (str == nullptr) return nullptr;
  size_t len = std::strlen(reinterpret_cast<char*>(str));
  std::string copy(reinterpret_cast<char*>(str), len);
  size_t out = len;
  for (size_t i = 0; i < len;) {
    size_t n = static_cast<size_t>(Len(reinterpret_cast<const uchar*>(copy.data()) + i));
    out -= n;
    std::memcpy(str + out, copy.data() + i, n);
    i += n;
  }
  return str;
}

// ---- Narrow strings ----

int _stricmp(const char* a, const char* b) {
  return Compare(reinterpret_cast<const uchar*>(a), reinterpret_cast<const uchar*>(b), Limit::None, 0, true);
}

int _strnicmp(const char* a, const char* b, size_t count) {
  return Compare(reinterpret_cast<const uchar*>(a), reinterpret_cast<const uchar*>(b), Limit::Bytes, count, true);
}

int stricmp(const char* a, const char* b) { return _stricmp(a, b); }
int strnicmp(const char* a, const char* b, size_t count) { return _strnicmp(a, b, count); }

char* _strupr(char* str) { return reinterpret_cast<char*>(_mbsupr(reinterpret_cast<uchar*>(str))); }
char* _strlwr(char* str) { return reinterpret_cast<char*>(_mbslwr(reinterpret_cast<uchar*>(str))); }

char* _strdup(const char* src) {
  if (src == nullptr) return nullptr;
  size_t n = std::strlen(src) + 1;
  char* r = static_cast<char*>(std::malloc(n));
  if (r) std::memcpy(r, src, n);
  return r;
}

// ---- Numbers ----

char* _itoa(int value, char* buffer, int radix) { return SignedToText(value, buffer, radix, 0xFFFFFFFFull); }
char* _ltoa(LONG value, char* buffer, int radix) { return SignedToText(value, buffer, radix, 0xFFFFFFFFull); }
char* _ultoa(ULONG value, char* buffer, int radix) { return ToText(value, false, buffer, radix); }
char* _i64toa(LONGLONG value, char* buffer, int radix) { return SignedToText(value, buffer, radix, ~0ull); }
char* _ui64toa(ULONGLONG value, char* buffer, int radix) { return ToText(value, false, buffer, radix); }

errno_t _itoa_s(int value, char* buffer, size_t size, int radix) {
  return CheckedToText(value, buffer, size, radix, 0xFFFFFFFFull);
}
errno_t _i64toa_s(LONGLONG value, char* buffer, size_t size, int radix) {
  return CheckedToText(value, buffer, size, radix, ~0ull);
}

LONGLONG _atoi64(const char* text) { return text ? std::strtoll(text, nullptr, 10) : 0; }
LONGLONG _strtoi64(const char* text, char** end, int radix) { return text ? std::strtoll(text, end, radix) : 0; }
ULONGLONG _strtoui64(const char* text, char** end, int radix) { return text ? std::strtoull(text, end, radix) : 0; }

// ---- Formatting ----

int _vsnprintf(char* buffer, size_t count, const char* format, va_list args) {
  std::string s;
  if (!FormatToString(format, args, s)) return -1;
  if (buffer == nullptr) return count == 0 ? static_cast<int>(s.size()) : -1;
  if (s.size() < count) {
    std::memcpy(buffer, s.c_str(), s.size() + 1);
    return static_cast<int>(s.size());
  }
  std::memcpy(buffer, s.data(), count);
  return s.size() == count ? static_cast<int>(count) : -1;
}

int _snprintf(char* buffer, size_t count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = _vsnprintf(buffer, count, format, args);
  va_end(args);
  return r;
}

int vsprintf_s(char* buffer, size_t size, const char* format, va_list args) {
  if (buffer == nullptr || size == 0) {
    errno = EINVAL;
    return -1;
  }
  std::string s;
  if (!FormatToString(format, args, s) || s.size() >= size) {
    buffer[0] = 0;
    errno = format ? ERANGE : EINVAL;
    return -1;
  }
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  return static_cast<int>(s.size());
}

int sprintf_s(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = vsprintf_s(buffer, size, format, args);
  va_end(args);
  return r;
}

int _vsnprintf_s(char* buffer, size_t size, size_t count, const char* format, va_list args) {
  if (buffer == nullptr || size == 0) {
    errno = EINVAL;
    return -1;
  }
  std::string s;
  if (!FormatToString(format, args, s)) {
    buffer[0] = 0;
    errno = EINVAL;
    return -1;
  }
  bool truncated = false;
  if (count != _TRUNCATE && s.size() > count) {
    s.resize(count);
    truncated = true;
  }
  if (s.size() >= size) {
    if (count != _TRUNCATE) {
      buffer[0] = 0;
      errno = ERANGE;
      return -1;
    }
    s.resize(size - 1);
    truncated = true;
  }
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  return truncated ? -1 : static_cast<int>(s.size());
}

int _snprintf_s(char* buffer, size_t size, size_t count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = _vsnprintf_s(buffer, size, count, format, args);
  va_end(args);
  return r;
}

int _vscprintf(const char* format, va_list args) {
  std::string s;
  return FormatToString(format, args, s) ? static_cast<int>(s.size()) : -1;
}

int _scprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = _vscprintf(format, args);
  va_end(args);
  return r;
}

// ---- Checked copies ----

errno_t strcpy_s(char* dest, size_t size, const char* src) {
  if (dest == nullptr || size == 0) return EINVAL;
  if (src == nullptr) {
    dest[0] = 0;
    return EINVAL;
  }
  size_t n = std::strlen(src);
  if (n >= size) {
    dest[0] = 0;
    return ERANGE;
  }
  std::memmove(dest, src, n + 1);
  return 0;
}

errno_t strncpy_s(char* dest, size_t size, const char* src, size_t count) {
  if (dest == nullptr || size == 0) return EINVAL;
  if (src == nullptr) {
    dest[0] = 0;
    return count == 0 ? 0 : EINVAL;
  }
  size_t n = count == _TRUNCATE ? std::strlen(src) : strnlen(src, count);
  if (n < size) {
    std::memmove(dest, src, n);
    dest[n] = 0;
    return 0;
  }
  if (count == _TRUNCATE) {
    std::memmove(dest, src, size - 1);
    dest[size - 1] = 0;
    return STRUNCATE;
  }
  dest[0] = 0;
  return ERANGE;
}

errno_t strcat_s(char* dest, size_t size, const char* src) {
  if (dest == nullptr || size == 0) return EINVAL;
  size_t have = strnlen(dest, size);
  if (src == nullptr || have == size) {
    dest[0] = 0;
    return EINVAL;
  }
  size_t n = std::strlen(src);
  if (have + n >= size) {
    dest[0] = 0;
    return ERANGE;
  }
  std::memmove(dest + have, src, n + 1);
  return 0;
}

errno_t strncat_s(char* dest, size_t size, const char* src, size_t count) {
  if (dest == nullptr || size == 0) return EINVAL;
  size_t have = strnlen(dest, size);
  if (have == size || (src == nullptr && count != 0)) {
    dest[0] = 0;
    return EINVAL;
  }
  if (src == nullptr) return 0;
  size_t n = count == _TRUNCATE ? std::strlen(src) : strnlen(src, count);
  if (have + n >= size) {
    if (count != _TRUNCATE) {
      dest[0] = 0;
      return ERANGE;
    }
    n = size - 1 - have;
    std::memmove(dest + have, src, n);
    dest[have + n] = 0;
    return STRUNCATE;
  }
  std::memmove(dest + have, src, n);
  dest[have + n] = 0;
  return 0;
}
