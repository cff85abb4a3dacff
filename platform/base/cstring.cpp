// CString: MFC's multibyte string on std::string. Searching and trimming walk whole
// characters of the system code page (GB18030), so trail bytes never match.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/afxobj.h"
#include "platform/afxstr.h"
#include "platform/detail/text.h"
#include "platform/faults.h"
#include "platform/winnls.h"

namespace {

std::atomic<CString::StringLoader> g_loader{nullptr};

// Byte length of the character at p, at least 1 and never past end.
inline int CharLen(const char* p, const char* end) {
  if (static_cast<unsigned char>(*p) < 0x80) return 1;
  int n = platform::AcpCharLength(p, end);
  if (n < 1) return 1;
  if (n > end - p) return static_cast<int>(end - p);
  return n;
}

// True when the character [c, c+n) is one of the characters of set.
bool SetHas(LPCSTR set, const char* c, int n) {
  if (set == nullptr) return false;
  // A byte the set does not hold at all starts none of its characters.
  const char* end = set;
  bool held = false;
  for (; *end != '\0'; ++end) held = held || *end == *c;
  if (!held) return false;
  for (const char* q = set; q < end;) {
    int m = CharLen(q, end);
    if (m == n && (n == 1 ? *q == *c : memcmp(q, c, static_cast<size_t>(n)) == 0)) return true;
    q += m;
  }
  return false;
}

// Bytes of the leading characters of [p, end) that are (include) or are not in set.
int Span(const char* p, const char* end, LPCSTR set, bool include) {
  const char* q = p;
  while (q < end && *q != '\0') {
    int n = CharLen(q, end);
    if (SetHas(set, q, n) != include) break;
    q += n;
  }
  return static_cast<int>(q - p);
}

inline bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

size_t Utf16Length(LPCWSTR text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

std::string FromUtf16(LPCWSTR text, size_t length) {
  if (text == nullptr || length == 0) return std::string();
  return platform::Utf16ToAcp(std::u16string_view(text, length));
}

// Trims characters matching pred from the left and/or right, walking forwards.
template <typename Pred>
void TrimWith(std::string& s, bool left, bool right, Pred pred) {
  const char* begin = s.data();
  const char* end = begin + s.size();
  const char* p = begin;
  const char* keepFrom = begin;
  const char* keepTo = begin;  // one past the last kept character
  bool leading = left;
  while (p < end) {
    int n = CharLen(p, end);
    bool match = pred(p, n);
    if (leading) {
      if (match) {
        keepFrom = keepTo = p + n;
      } else {
        leading = false;
        keepTo = p + n;
      }
    } else if (!match || !right) {
      keepTo = p + n;
    }
    p += n;
  }
  if (!right) keepTo = end;
  if (keepTo < keepFrom) keepTo = keepFrom;
  s = std::string(keepFrom, keepTo);
}

// Appends printf output of one conversion.
template <typename T>
void AppendSnprintf(std::string& out, const std::string& spec, T value) {
  char small[128];
  int n = snprintf(small, sizeof small, spec.c_str(), value);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof small) {
    out.append(small, static_cast<size_t>(n));
    return;
  }
  size_t at = out.size();
  out.resize(at + static_cast<size_t>(n) + 1);
  snprintf(&out[at], static_cast<size_t>(n) + 1, spec.c_str(), value);
  out.resize(at + static_cast<size_t>(n));
}

int ReadNumber(const char*& p) {
  long long v = 0;
  while (*p >= '0' && *p <= '9') {
    if (v < INT_MAX / 2) v = v * 10 + (*p - '0');
    ++p;
  }
  return static_cast<int>(std::min<long long>(v, INT_MAX / 2));
}

enum class Size { kDefault, kChar, kShort, kLong, kLongLong, kPtr, kLongDouble, kWide };

// printf with the Windows C runtime's conventions: 'l' is 32-bit (LONG), I64/I32/I
// sizes, %S/%ls/%ws/%C take UTF-16 text, %hs/%hc narrow text, %p as hex digits.
void FormatInto(std::string& out, const char* fmt, va_list& ap) {
  const char* p = fmt;
  while (*p != '\0') {
    if (*p != '%') {
      const char* q = strchr(p, '%');
      if (q == nullptr) q = p + strlen(p);
      out.append(p, static_cast<size_t>(q - p));
      p = q;
      continue;
    }
    const char* specStart = p++;
    if (*p == '%') {
      out += '%';
      ++p;
      continue;
    }
    std::string flags;
    while (*p != '\0' && strchr("-+ #0'", *p) != nullptr) flags += *p++;
    int width = -1;
    if (*p == '*') {
      width = va_arg(ap, int);
      ++p;
      if (width < 0) {
        flags += '-';
        width = width == INT_MIN ? INT_MAX / 2 : -width;
      }
    } else if (*p >= '0' && *p <= '9') {
      width = ReadNumber(p);
    }
    int precision = -1;
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        precision = va_arg(ap, int);
        if (precision < 0) precision = -1;
        ++p;
      } else {
        precision = ReadNumber(p);
      }
    }
    Size size = Size::kDefault;
    if (p[0] == 'h' && p[1] == 'h') {
      size = Size::kChar;
      p += 2;
    } else if (p[0] == 'l' && p[1] == 'l') {
      size = Size::kLongLong;
      p += 2;
    } else if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      size = Size::kLongLong;
      p += 3;
    } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
      size = Size::kDefault;
      p += 3;
    } else if (*p == 'I' || *p == 'z' || *p == 't') {
      size = Size::kPtr;
      ++p;
    } else if (*p == 'j' || *p == 'q') {
      size = Size::kLongLong;
      ++p;
    } else if (*p == 'h') {
      size = Size::kShort;
      ++p;
    } else if (*p == 'l') {
      size = Size::kLong;
      ++p;
    } else if (*p == 'w') {
      size = Size::kWide;
      ++p;
    } else if (*p == 'L') {
      size = Size::kLongDouble;
      ++p;
    }
    char conv = *p;
    if (conv == '\0') {
      out.append(specStart);
      break;
    }
    ++p;

    std::string spec = "%" + flags;
    if (width >= 0) spec += std::to_string(width);
    std::string widthSpec = spec;  // without precision
    if (precision >= 0) spec += "." + std::to_string(precision);

    switch (conv) {
      case 'd':
      case 'i':
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        if (size == Size::kLongLong || size == Size::kPtr) {
          AppendSnprintf(out, spec + "ll" + conv, va_arg(ap, long long));
        } else {
          int v = va_arg(ap, int);
          if (size == Size::kChar) {
            AppendSnprintf(out, spec + "hh" + conv, v);
          } else if (size == Size::kShort) {
            AppendSnprintf(out, spec + "h" + conv, v);
          } else {
            AppendSnprintf(out, spec + conv, v);
          }
        }
        break;
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        if (size == Size::kLongDouble) {
          AppendSnprintf(out, spec + "L" + conv, va_arg(ap, long double));
        } else {
          AppendSnprintf(out, spec + conv, va_arg(ap, double));
        }
        break;
      case 'c':
      case 'C': {
        int v = va_arg(ap, int);
        bool wide = conv == 'C' ? size != Size::kShort : (size == Size::kLong || size == Size::kWide);
        if (wide) {
          char16_t ch = static_cast<char16_t>(v);
          AppendSnprintf(out, widthSpec + "s", FromUtf16(&ch, ch ? 1 : 0).c_str());
        } else {
          AppendSnprintf(out, widthSpec + "c", v);
        }
        break;
      }
      case 's':
      case 'S': {
        bool wide = conv == 'S' ? size != Size::kShort : (size == Size::kLong || size == Size::kWide);
        if (wide) {
          LPCWSTR w = va_arg(ap, LPCWSTR);
          if (w == nullptr) {
            AppendSnprintf(out, spec + "s", "(null)");
          } else {
            size_t n = 0;
            while (w[n] != 0 && (precision < 0 || n < static_cast<size_t>(precision))) ++n;
            AppendSnprintf(out, widthSpec + "s", FromUtf16(w, n).c_str());
          }
        } else {
          LPCSTR s = va_arg(ap, LPCSTR);
          AppendSnprintf(out, spec + "s", s != nullptr ? s : "(null)");
        }
        break;
      }
      case 'p':
        AppendSnprintf(out, widthSpec + "016llX",
                       static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(va_arg(ap, void*))));
        break;
      case 'n':
        (void)va_arg(ap, void*);  // not supported, as in the secure runtime
        break;
      default:
        out.append(specStart, static_cast<size_t>(p - specStart));
        break;
    }
  }
}

// Message-style formatting: %1..%99 with optional !printf-spec!, the escapes %0 %n %r
// %t %% %. %! and "% ". Every argument occupies one pointer-sized slot.
std::string FormatMessageInto(LPCSTR fmt, va_list& ap) {
  std::string out;
  if (fmt == nullptr) return out;
  // Collect the arguments up to the highest index used.
  int maxIndex = 0;
  for (const char* p = fmt; *p != '\0'; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p >= '1' && *p <= '9') {
      int idx = *p - '0';
      if (p[1] >= '0' && p[1] <= '9') {
        idx = idx * 10 + (p[1] - '0');
        ++p;
      }
      maxIndex = std::max(maxIndex, idx);
    } else if (*p == '\0') {
      break;
    }
  }
  std::vector<ULONG_PTR> args(static_cast<size_t>(maxIndex) + 1, 0);
  for (int i = 1; i <= maxIndex; ++i) args[static_cast<size_t>(i)] = va_arg(ap, ULONG_PTR);

  for (const char* p = fmt; *p != '\0';) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    ++p;
    char c = *p;
    if (c == '\0') break;
    if (c == '0') break;
    if (c >= '1' && c <= '9') {
      int idx = c - '0';
      ++p;
      if (*p >= '0' && *p <= '9') idx = idx * 10 + (*p++ - '0');
      ULONG_PTR value = args[static_cast<size_t>(idx)];
      std::string inner = "s";
      if (*p == '!') {
        const char* close = strchr(p + 1, '!');
        if (close != nullptr) {
          inner.assign(p + 1, close);
          p = close + 1;
        }
      }
      if (inner.empty()) inner = "s";
      char conv = inner.back();
      std::string mods = inner.substr(0, inner.size() - 1);
      bool wide = conv == 'S' || conv == 'C' || mods.find_first_of("lw") != std::string::npos;
      bool big = mods.find("I64") != std::string::npos || mods.find("ll") != std::string::npos ||
                 (mods.find('I') != std::string::npos && mods.find("I32") == std::string::npos);
      // Flags, width and precision of the inner spec, without its size prefix.
      std::string sizeless = mods;
      for (const char* sz : {"I64", "I32"}) {
        size_t at;
        while ((at = sizeless.find(sz)) != std::string::npos) sizeless.erase(at, 3);
      }
      std::string spec = "%";
      for (char m : sizeless) {
        if ((m >= '0' && m <= '9') || m == '-' || m == '+' || m == ' ' || m == '#' || m == '.') spec += m;
      }
      switch (conv) {
        case 's':
        case 'S':
          if (wide) {
            LPCWSTR w = reinterpret_cast<LPCWSTR>(value);
            AppendSnprintf(out, spec + "s", w ? FromUtf16(w, Utf16Length(w)).c_str() : "(null)");
          } else {
            LPCSTR s = reinterpret_cast<LPCSTR>(value);
            AppendSnprintf(out, spec + "s", s ? s : "(null)");
          }
          break;
        case 'c':
        case 'C':
          if (wide) {
            char16_t ch = static_cast<char16_t>(value);
            AppendSnprintf(out, spec + "s", FromUtf16(&ch, ch ? 1 : 0).c_str());
          } else {
            AppendSnprintf(out, spec + "c", static_cast<int>(value));
          }
          break;
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
          if (big) {
            AppendSnprintf(out, spec + "ll" + conv, static_cast<long long>(value));
          } else {
            AppendSnprintf(out, spec + conv, static_cast<int>(value));
          }
          break;
        default:
          out.append("%").append(std::to_string(idx));
          break;
      }
      continue;
    }
    ++p;
    switch (c) {
      case 'n':
        out += "\r\n";
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      default:
        out += c;  // %% %. %! "% "
        break;
    }
  }
  return out;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Before text grows to `wanted` bytes: the allocation it needs may be failed by the test hook.
void Grow(const std::string& s, size_t wanted) {
  if (wanted > s.capacity() && platform::detail::AllocationFails(wanted + 1)) AfxThrowMemoryException();
}

}  // namespace

// ---- Construction and assignment -------------------------------------------------

CString::CString(LPCSTR text) {
  if (text == nullptr) return;
  if (IS_INTRESOURCE(text)) {
    LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)));
    return;
  }
  Grow(s_, strlen(text));
  s_.assign(text);
}

CString::CString(LPCSTR text, int length) {
  if (text == nullptr || length <= 0) return;
  Grow(s_, static_cast<size_t>(length));
  s_.assign(text, static_cast<size_t>(length));
}

CString::CString(const unsigned char* text) : CString(reinterpret_cast<LPCSTR>(text)) {}

CString::CString(char ch, int repeat) {
  if (repeat <= 0) return;
  Grow(s_, static_cast<size_t>(repeat));
  s_.assign(static_cast<size_t>(repeat), ch);
}

CString::CString(LPCWSTR text) {
  if (text == nullptr) return;
  if (IS_INTRESOURCE(text)) {
    LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)));
    return;
  }
  s_ = FromUtf16(text, Utf16Length(text));
}

CString::CString(LPCWSTR text, int length) {
  if (text != nullptr && length > 0) s_ = FromUtf16(text, static_cast<size_t>(length));
}

CString& CString::operator=(LPCSTR text) {
  SetString(text);
  return *this;
}

CString& CString::operator=(const unsigned char* text) {
  SetString(reinterpret_cast<LPCSTR>(text));
  return *this;
}

CString& CString::operator=(char ch) {
  s_.assign(1, ch);
  return *this;
}

CString& CString::operator=(LPCWSTR text) {
  s_ = text != nullptr ? FromUtf16(text, Utf16Length(text)) : std::string();
  return *this;
}

CString& CString::operator+=(const CString& text) {
  Grow(s_, s_.size() + text.s_.size());
  s_.append(text.s_);
  return *this;
}

CString& CString::operator+=(LPCSTR text) {
  if (text == nullptr) return *this;
  Grow(s_, s_.size() + strlen(text));
  s_.append(text);
  return *this;
}

CString& CString::operator+=(char ch) {
  Grow(s_, s_.size() + 1);
  s_.push_back(ch);
  return *this;
}

CString& CString::operator+=(LPCWSTR text) {
  if (text != nullptr) s_.append(FromUtf16(text, Utf16Length(text)));
  return *this;
}

void CString::SetString(LPCSTR text) {
  if (text == nullptr) {
    s_.clear();
  } else {
    Grow(s_, strlen(text));
    s_.assign(text);
  }
}

void CString::SetString(LPCSTR text, int length) {
  if (text == nullptr || length <= 0) {
    s_.clear();
  } else {
    Grow(s_, static_cast<size_t>(length));
    s_.assign(text, static_cast<size_t>(length));
  }
}

void CString::Append(LPCSTR text) {
  if (text == nullptr) return;
  Grow(s_, s_.size() + strlen(text));
  s_.append(text);
}

void CString::Append(LPCSTR text, int length) {
  if (text == nullptr || length <= 0) return;
  const size_t n = strnlen(text, static_cast<size_t>(length));
  Grow(s_, s_.size() + n);
  s_.append(text, n);
}

void CString::Append(const CString& text) {
  Grow(s_, s_.size() + text.s_.size());
  s_.append(text.s_);
}

void CString::AppendChar(char ch) {
  Grow(s_, s_.size() + 1);
  s_.push_back(ch);
}

// ---- Access ----------------------------------------------------------------------

char CString::GetAt(int index) const {
  if (index < 0 || index > GetLength()) AfxThrowInvalidArgException();
  return index == GetLength() ? '\0' : s_[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
  s_[static_cast<size_t>(index)] = ch;
}

// ---- Comparison ------------------------------------------------------------------

int CString::Compare(LPCSTR text) const { return Sign(strcmp(s_.c_str(), text != nullptr ? text : "")); }

int CString::CompareNoCase(LPCSTR text) const {
  const char* a = s_.c_str();
  const char* b = text != nullptr ? text : "";
  const char* aEnd = a + strlen(a);
  const char* bEnd = b + strlen(b);
  while (a < aEnd && b < bEnd) {
    int na = CharLen(a, aEnd);
    int nb = CharLen(b, bEnd);
    if (na == 1 && nb == 1) {
      unsigned char ca = static_cast<unsigned char>(AsciiLower(*a));
      unsigned char cb = static_cast<unsigned char>(AsciiLower(*b));
      if (ca != cb) return ca < cb ? -1 : 1;
    } else {
      int n = std::min(na, nb);
      int r = memcmp(a, b, static_cast<size_t>(n));
      if (r != 0) return Sign(r);
      if (na != nb) return na < nb ? -1 : 1;
    }
    a += na;
    b += nb;
  }
  if (a < aEnd) return 1;
  if (b < bEnd) return -1;
  return 0;
}

int CString::Collate(LPCSTR text) const {
  int r = CompareStringA(LOCALE_USER_DEFAULT, 0, s_.c_str(), -1, text != nullptr ? text : "", -1);
  return r == 0 ? Compare(text) : r - CSTR_EQUAL;
}

int CString::CollateNoCase(LPCSTR text) const {
  int r = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, s_.c_str(), -1, text != nullptr ? text : "", -1);
  return r == 0 ? CompareNoCase(text) : r - CSTR_EQUAL;
}

// ---- Extraction ------------------------------------------------------------------

CString CString::Mid(int first) const { return Mid(first, INT_MAX); }

CString CString::Mid(int first, int count) const {
  long long len = GetLength();
  long long f = std::max(first, 0);
  long long c = std::max(count, 0);
  if (f > len) return CString();
  if (f + c > len) c = len - f;
  if (f == 0 && c == len) return *this;
  return CString(s_.data() + f, static_cast<int>(c));
}

CString CString::Left(int count) const {
  if (count <= 0) return CString();
  if (count >= GetLength()) return *this;
  return CString(s_.data(), count);
}

CString CString::Right(int count) const {
  if (count <= 0) return CString();
  int len = GetLength();
  if (count >= len) return *this;
  return CString(s_.data() + (len - count), count);
}

CString CString::SpanIncluding(LPCSTR charSet) const {
  return Left(Span(s_.data(), s_.data() + s_.size(), charSet, true));
}

CString CString::SpanExcluding(LPCSTR charSet) const {
  return Left(Span(s_.data(), s_.data() + s_.size(), charSet, false));
}

CString CString::Tokenize(LPCSTR tokens, int& start) const {
  if (start < 0) AfxThrowInvalidArgException();
  int len = GetLength();
  if (tokens == nullptr || *tokens == '\0') {
    if (start < len) return Mid(start);
  } else if (start < len) {
    const char* base = s_.data();
    const char* end = base + len;
    const char* place = base + start;
    int including = Span(place, end, tokens, true);
    if (place + including < end && place[including] != '\0') {
      place += including;
      int excluding = Span(place, end, tokens, false);
      int from = start + including;
      // Step over the whole delimiter character that ended the token.
      int delim = from + excluding < len ? CharLen(base + from + excluding, end) : 1;
      start = from + excluding + delim;
      return Mid(from, excluding);
    }
  }
  start = -1;
  return CString();
}

// ---- Changes in place ------------------------------------------------------------

CString& CString::MakeUpper() {
  char* p = s_.data();
  char* end = p + s_.size();
  while (p < end) {
    int n = CharLen(p, end);
    if (n == 1) *p = AsciiUpper(*p);
    p += n;
  }
  return *this;
}

CString& CString::MakeLower() {
  char* p = s_.data();
  char* end = p + s_.size();
  while (p < end) {
    int n = CharLen(p, end);
    if (n == 1) *p = AsciiLower(*p);
    p += n;
  }
  return *this;
}

CString& CString::MakeReverse() {
  std::string out(s_.size(), '\0');
  const char* p = s_.data();
  const char* end = p + s_.size();
  size_t at = s_.size();
  while (p < end) {
    int n = CharLen(p, end);
    at -= static_cast<size_t>(n);
    memcpy(&out[at], p, static_cast<size_t>(n));
    p += n;
  }
  s_.swap(out);
  return *this;
}

CString& CString::Trim() {
  TrimWith(s_, true, true, [](const char* c, int n) { return n == 1 && IsSpace(*c); });
  return *this;
}

CString& CString::Trim(char target) {
  TrimWith(s_, true, true, [target](const char* c, int n) { return n == 1 && *c == target; });
  return *this;
}

CString& CString::Trim(LPCSTR targets) {
  if (targets == nullptr || *targets == '\0') return *this;
  TrimWith(s_, true, true, [targets](const char* c, int n) { return SetHas(targets, c, n); });
  return *this;
}

CString& CString::TrimLeft() {
  TrimWith(s_, true, false, [](const char* c, int n) { return n == 1 && IsSpace(*c); });
  return *this;
}

CString& CString::TrimLeft(char target) {
  TrimWith(s_, true, false, [target](const char* c, int n) { return n == 1 && *c == target; });
  return *this;
}

CString& CString::TrimLeft(LPCSTR targets) {
  if (targets == nullptr || *targets == '\0') return *this;
  TrimWith(s_, true, false, [targets](const char* c, int n) { return SetHas(targets, c, n); });
  return *this;
}

CString& CString::TrimRight() {
  TrimWith(s_, false, true, [](const char* c, int n) { return n == 1 && IsSpace(*c); });
  return *this;
}

CString& CString::TrimRight(char target) {
  TrimWith(s_, false, true, [target](const char* c, int n) { return n == 1 && *c == target; });
  return *this;
}

CString& CString::TrimRight(LPCSTR targets) {
  if (targets == nullptr || *targets == '\0') return *this;
  TrimWith(s_, false, true, [targets](const char* c, int n) { return SetHas(targets, c, n); });
  return *this;
}

int CString::Replace(char oldCh, char newCh) {
  if (oldCh == newCh) return 0;
  int count = 0;
  char* p = s_.data();
  char* end = p + s_.size();
  while (p < end) {
    int n = CharLen(p, end);
    if (n == 1 && *p == oldCh) {
      *p = newCh;
      ++count;
    }
    p += n;
  }
  return count;
}

int CString::Replace(LPCSTR oldText, LPCSTR newText) {
  if (oldText == nullptr || *oldText == '\0') return 0;
  if (newText == nullptr) newText = "";
  size_t oldLen = strlen(oldText);
  std::string replacement(newText);
  std::string out;
  int count = 0;
  const char* p = s_.data();
  const char* end = p + s_.size();
  while (p < end) {
    if (static_cast<size_t>(end - p) >= oldLen && memcmp(p, oldText, oldLen) == 0) {
      out += replacement;
      p += oldLen;
      ++count;
      continue;
    }
    int n = CharLen(p, end);
    out.append(p, static_cast<size_t>(n));
    p += n;
  }
  if (count > 0) s_.swap(out);
  return count;
}

int CString::Remove(char ch) {
  std::string out;
  out.reserve(s_.size());
  int count = 0;
  const char* p = s_.data();
  const char* end = p + s_.size();
  while (p < end) {
    int n = CharLen(p, end);
    if (n == 1 && *p == ch) {
      ++count;
    } else {
      out.append(p, static_cast<size_t>(n));
    }
    p += n;
  }
  if (count > 0) s_.swap(out);
  return count;
}

int CString::Insert(int index, char ch) {
  index = std::clamp(index, 0, GetLength());
  s_.insert(static_cast<size_t>(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, LPCSTR text) {
  index = std::clamp(index, 0, GetLength());
  if (text != nullptr) s_.insert(static_cast<size_t>(index), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  int len = GetLength();
  if (index < 0) index = 0;
  if (count < 0) count = 0;
  if (index < len) {
    long long n = std::min<long long>(count, len - index);
    if (n > 0) s_.erase(static_cast<size_t>(index), static_cast<size_t>(n));
  }
  return GetLength();
}

// ---- Searching -------------------------------------------------------------------

int CString::Find(char ch, int start) const {
  int len = GetLength();
  if (start < 0 || start >= len) return -1;
  const char* base = s_.data();
  const char* end = base + len;
  for (const char* p = base + start; p < end;) {
    int n = CharLen(p, end);
    if (n == 1 && *p == ch) return static_cast<int>(p - base);
    p += n;
  }
  return -1;
}

int CString::Find(LPCSTR sub, int start) const {
  if (sub == nullptr) return -1;
  int len = GetLength();
  if (start < 0) start = 0;
  if (start > len) return -1;
  size_t subLen = strlen(sub);
  const char* base = s_.data();
  const char* end = base + len;
  for (const char* p = base + start;;) {
    if (static_cast<size_t>(end - p) >= subLen && memcmp(p, sub, subLen) == 0) return static_cast<int>(p - base);
    if (p >= end) break;
    p += CharLen(p, end);
  }
  return -1;
}

int CString::ReverseFind(char ch) const {
  const char* base = s_.data();
  const char* end = base + s_.size();
  int found = -1;
  for (const char* p = base; p < end;) {
    int n = CharLen(p, end);
    if (n == 1 && *p == ch) found = static_cast<int>(p - base);
    p += n;
  }
  return found;
}

int CString::FindOneOf(LPCSTR charSet) const {
  if (charSet == nullptr || *charSet == '\0') return -1;
  const char* base = s_.data();
  const char* end = base + s_.size();
  for (const char* p = base; p < end;) {
    int n = CharLen(p, end);
    if (SetHas(charSet, p, n)) return static_cast<int>(p - base);
    p += n;
  }
  return -1;
}

// ---- Formatting ------------------------------------------------------------------

void CString::Format(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::Format(UINT formatId, ...) {
  CString format;
  if (!format.LoadString(formatId)) {
    Empty();
    return;
  }
  va_list args;
  va_start(args, formatId);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatV(LPCSTR format, va_list args) {
  std::string out;
  if (format != nullptr) {
    va_list ap;
    va_copy(ap, args);
    FormatInto(out, format, ap);
    va_end(ap);
  }
  Grow(std::string(), out.size());
  s_.swap(out);
}

void CString::AppendFormat(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

void CString::AppendFormatV(LPCSTR format, va_list args) {
  if (format == nullptr) return;
  std::string out;
  va_list ap;
  va_copy(ap, args);
  FormatInto(out, format, ap);
  va_end(ap);
  Grow(s_, s_.size() + out.size());
  s_.append(out);
}

void CString::FormatMessage(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  FormatMessageV(format, &args);
  va_end(args);
}

void CString::FormatMessage(UINT formatId, ...) {
  CString format;
  if (!format.LoadString(formatId)) {
    Empty();
    return;
  }
  va_list args;
  va_start(args, formatId);
  FormatMessageV(format, &args);
  va_end(args);
}

void CString::FormatMessageV(LPCSTR format, va_list* args) {
  va_list ap;
  va_copy(ap, *args);
  std::string out = FormatMessageInto(format, ap);
  va_end(ap);
  s_.swap(out);
}

// ---- Resources -------------------------------------------------------------------

BOOL CString::LoadString(UINT id) {
  StringLoader loader = g_loader.load(std::memory_order_acquire);
  if (loader == nullptr) return FALSE;
  CString text;
  if (!loader(id, text)) return FALSE;
  s_.swap(text.s_);
  return TRUE;
}

void CString::SetStringLoader(StringLoader loader) { g_loader.store(loader, std::memory_order_release); }

// ---- Buffer access ---------------------------------------------------------------

LPSTR CString::GetBuffer() { return s_.data(); }

LPSTR CString::GetBuffer(int minLength) {
  if (minLength <= GetLength()) return s_.data();
  Grow(s_, static_cast<size_t>(minLength));
  s_.resize(static_cast<size_t>(minLength), '\0');
  return s_.data();
}

LPSTR CString::GetBufferSetLength(int length) {
  Grow(s_, static_cast<size_t>(std::max(length, 0)));
  s_.resize(static_cast<size_t>(std::max(length, 0)), '\0');
  return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    s_.resize(strnlen(s_.data(), s_.size()));
  } else if (static_cast<size_t>(newLength) < s_.size()) {
    s_.resize(static_cast<size_t>(newLength));
  }
}

void CString::ReleaseBufferSetLength(int newLength) { ReleaseBuffer(std::max(newLength, 0)); }

void CString::Truncate(int length) {
  if (length < 0) length = 0;
  if (static_cast<size_t>(length) < s_.size()) s_.resize(static_cast<size_t>(length));
}

std::u16string CString::ToUtf16() const { return platform::AcpToUtf16(s_); }

// ---- Concatenation ---------------------------------------------------------------

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, LPCSTR b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(LPCSTR a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, char b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(char a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

// ---- AfxExtractSubString ---------------------------------------------------------

BOOL AfxExtractSubString(CString& out, LPCSTR fullString, int subString, char sep) {
  out.Empty();
  if (fullString == nullptr || subString < 0) return FALSE;
  const char* p = fullString;
  const char* end = p + strlen(p);
  // Finds the next separator character at or after q (end when none).
  auto nextSep = [&](const char* q) {
    while (q < end) {
      int n = CharLen(q, end);
      if (n == 1 && *q == sep) return q;
      q += n;
    }
    return end;
  };
  for (int i = 0; i < subString; ++i) {
    const char* s = nextSep(p);
    if (s == end) return FALSE;
    p = s + 1;
  }
  out.SetString(p, static_cast<int>(nextSep(p) - p));
  return TRUE;
}
