// Code-page conversions on glibc's iconv, with one cached converter per thread and
// direction. Also the Win32 conversion functions and code-page information.
#include <errno.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/detail/text.h"
#include "platform/winkernel.h"
#include "platform/winnls.h"

namespace platform {
namespace {

// How to resynchronise after a sequence the converter rejects.
enum class Skip { Byte, Gb18030, Dbcs, Utf8, Utf16 };

// One supported code page, tying its Win32 number to the iconv name and to the way Convert
// recovers from bad input.
struct CodePageInfo {
  UINT id;
  const char* iconvName;
  UINT maxCharSize;
  // Inclusive low and high bounds in pairs, ended by a zero. Single-byte pages and UTF-8 leave it
  // empty.
  BYTE leadBytes[MAX_LEADBYTES];
  Skip skip;
  const char* displayName;
};

// Numbers that are not listed here are rejected by the public functions. Symbolic values such as
// CP_ACP are left out on purpose of lookup: ResolveCodePage replaces them first. Unfilled lead
// bytes are zero, which ends the list for IsLeadIn.
const CodePageInfo kCodePages[] = {
    {54936, "GB18030", 4, {0x81, 0xFE}, Skip::Gb18030, "54936  (GB18030 Simplified Chinese)"},
    {936, "CP936", 2, {0x81, 0xFE}, Skip::Dbcs, "936    (ANSI/OEM - Simplified Chinese GBK)"},
    {949, "CP949", 2, {0x81, 0xFE}, Skip::Dbcs, "949    (ANSI/OEM - Korean)"},
    {932, "CP932", 2, {0x81, 0x9F, 0xE0, 0xFC}, Skip::Dbcs, "932    (ANSI/OEM - Japanese Shift-JIS)"},
    {950, "CP950", 2, {0x81, 0xFE}, Skip::Dbcs, "950    (ANSI/OEM - Traditional Chinese Big5)"},
    {65001, "UTF-8", 4, {}, Skip::Utf8, "65001  (UTF-8)"},
    {1252, "CP1252", 1, {}, Skip::Byte, "1252   (ANSI - Latin I)"},
    {28591, "ISO-8859-1", 1, {}, Skip::Byte, "28591  (ISO 8859-1 Latin I)"},
    {20127, "ANSI_X3.4-1968", 1, {}, Skip::Byte, "20127  (US-ASCII)"},
};

// The byte order is part of the name, so iconv writes no byte order mark. The bytes are copied to
// and from char16_t unchanged, which relies on a little-endian machine.
constexpr const char* kUtf16 = "UTF-16LE";
constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kGb18030 = "GB18030";

UINT ResolveCodePage(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_MACCP:
    case CP_THREAD_ACP:
      return kSystemCodePage;
    default:
      return codePage;
  }
}

// Returns null for an unknown page; callers turn that into ERROR_INVALID_PARAMETER.
const CodePageInfo* FindCodePage(UINT codePage) {
  codePage = ResolveCodePage(codePage);
  for (const CodePageInfo& info : kCodePages) {
    if (info.id == codePage) return &info;
  }
  return nullptr;
}

// Walks the pairs until the zero end mark or the end of the array. For page 932, 0x85 falls in the
// first pair, while 0xA5 lies between the two and is a character of its own.
bool IsLeadIn(const CodePageInfo& info, BYTE b) {
  for (int i = 0; i + 1 < MAX_LEADBYTES && info.leadBytes[i] != 0; i += 2) {
    if (b >= info.leadBytes[i] && b <= info.leadBytes[i + 1]) return true;
  }
  return false;
}

// Converters opened by this thread, closed when it ends.
class ConverterCache {
 public:
  ~ConverterCache() {
    for (Entry& e : entries_) iconv_close(e.cd);
  }
  // Finds a converter by comparing the names' text, or opens one on first use. A failed open is
  // not stored, so the next call tries again. Note that iconv_open takes the target name first.
  iconv_t Get(const char* from, const char* to) {
    for (Entry& e : entries_) {
      if (std::strcmp(e.from, from) == 0 && std::strcmp(e.to, to) == 0) return e.cd;
    }
    iconv_t cd = iconv_open(to, from);
    // iconv_open signals failure with the value -1, not with null.
    if (cd == reinterpret_cast<iconv_t>(-1)) return cd;
    entries_.push_back({from, to, cd});
    return cd;
  }

 private:
  struct Entry {
    // Kept as pointers without a copy, so the names must outlive the cache; string constants do.
    const char* from;
    const char* to;
    iconv_t cd;
  };
  std::vector<Entry> entries_;
};

iconv_t Converter(const char* from, const char* to) {
  // A converter carries state between calls and must not be used by two threads at once, so each
  // thread has its own cache and no lock is needed.
  thread_local ConverterCache cache;
  return cache.Get(from, to);
}

bool InRange(unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; }

// Length of the longest prefix of a UTF-8 sequence that could still be valid (at least 1),
// so one broken sequence becomes one replacement.
size_t Utf8BadLength(const unsigned char* p, size_t n) {
  unsigned char b = p[0];
  size_t need;
  // Bounds for the second byte. The cases below narrow them to shut out overlong forms (E0, F0),
  // surrogates (ED) and values above U+10FFFF (F4).
  unsigned char lo = 0x80, hi = 0xBF;
  if (InRange(b, 0xC2, 0xDF)) {
    need = 2;
  } else if (InRange(b, 0xE0, 0xEF)) {
    need = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (InRange(b, 0xF0, 0xF4)) {
    need = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    // Continuation bytes, C0, C1 and F5 upwards cannot begin a sequence.
    return 1;
  }
  size_t len = 1;
  // The narrowed bounds apply to the second byte alone. For E4 B8 41 the result is 2, so the
  // letter 41 is kept and read next; for F0 80 it is 1, as 80 is below 90.
  if (len < n && len < need && InRange(p[len], lo, hi)) {
    ++len;
    while (len < n && len < need && InRange(p[len], 0x80, 0xBF)) ++len;
  }
  return len;
}

// Tells how many bytes to drop at p, which points to the start of a rejected sequence with n bytes
// left.
size_t SkipLength(Skip skip, const CodePageInfo* page, const char* p, size_t n) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  switch (skip) {
    case Skip::Byte:
      return 1;
    case Skip::Gb18030:
      return static_cast<size_t>(AcpCharLength(p, p + n));
    case Skip::Dbcs:
      // A second byte below 0x40 is not taken as part of the pair. After 0x81 0x0A just the first
      // byte is dropped and the line break survives.
      if (page && n >= 2 && IsLeadIn(*page, u[0]) && u[1] >= 0x40) return 2;
      return 1;
    case Skip::Utf8:
      return Utf8BadLength(u, n);
    case Skip::Utf16: {
      // A single byte at the end is half a unit and is dropped alone.
      if (n < 2) return n;
      if (n >= 4) {
        char16_t hi = static_cast<char16_t>(u[0] | (u[1] << 8));
        char16_t lo = static_cast<char16_t>(u[2] | (u[3] << 8));
        // A proper surrogate pair can be rejected because the target page lacks the character.
        // Dropping both halves yields one replacement instead of two.
        if (hi >= 0xD800 && hi <= 0xDBFF && lo >= 0xDC00 && lo <= 0xDFFF) return 4;
      }
      return 2;
    }
  }
  return 1;
}

// How Convert treats sequences that iconv rejects.
struct Policy {
  Skip skip;
  const CodePageInfo* page = nullptr;  // for Skip::Dbcs
  bool strict = false;                 // fail on the first rejected sequence
  // Raw bytes in the target encoding, copied without conversion. This is a view, so the text
  // behind it must live until Convert returns.
  std::string_view replacement;        // appended for each rejected sequence otherwise
  bool* replaced = nullptr;            // set when a replacement was made
};

// BadInput arises in strict mode only; Unavailable means that the converter could not be opened or
// failed for another reason.
enum class Result { Ok, BadInput, Unavailable };

// Converts `in` with iconv.
Result Convert(const char* from, const char* to, const char* in, size_t inLen, std::string& out,
             const Policy& policy) {
  out.clear();
  if (inLen == 0) return Result::Ok;
  iconv_t cd = Converter(from, to);
  if (cd == reinterpret_cast<iconv_t>(-1)) return Result::Unavailable;
  // The converter is shared by all calls of this thread, and an earlier call may have stopped
  // midway. This returns it to its initial state.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // A first guess, not a limit: the buffer grows below whenever iconv runs out of room.
  out.resize(inLen * 2 + 16);
  size_t used = 0;
  // iconv takes a non-const pointer for the input but does not write through it.
  char* inp = const_cast<char*>(in);
  size_t inLeft = inLen;
  while (inLeft > 0) {
    char* outp = out.data() + used;
    size_t outLeft = out.size() - used;
    size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    // Saved at once, before another library call can change errno.
    int err = errno;
    // Updated on failure too, since iconv has already advanced past everything it converted before
    // stopping.
    used = static_cast<size_t>(outp - out.data());
    if (r != static_cast<size_t>(-1)) break;
    // The input position is already right, so the loop just goes on. The output pointer is
    // recomputed at the top because resize may move the buffer.
    if (err == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EINVAL means that the input ends inside a character. No more bytes will follow, so it is
    // handled like an invalid sequence.
    if (err != EILSEQ && err != EINVAL) return Result::Unavailable;
    // Leaves `out` untrimmed; its content counts only when the result is Ok.
    if (policy.strict) return Result::BadInput;
    if (policy.replaced) *policy.replaced = true;
    if (out.size() - used < policy.replacement.size()) out.resize(out.size() * 2 + policy.replacement.size());
    std::memcpy(out.data() + used, policy.replacement.data(), policy.replacement.size());
    used += policy.replacement.size();
    size_t n = SkipLength(policy.skip, policy.page, inp, inLeft);
    // Guarantees progress: a length of zero would repeat the same error forever, and one beyond
    // the end would make inLeft wrap around.
    if (n == 0 || n > inLeft) n = inLeft;
    inp += n;
    inLeft -= n;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(used);
  return Result::Ok;
}

// ASCII text has the same values in GB18030, UTF-8 and UTF-16, so the conversion functions can
// copy it without a converter.
bool IsAscii(std::string_view s) {
  for (unsigned char c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

bool IsAscii(std::u16string_view s) {
  for (char16_t c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

// Copies the bytes instead of casting the pointer, which avoids alignment and aliasing trouble; an
// odd last byte is dropped.
std::u16string BytesToU16(const std::string& bytes) {
  std::u16string r(bytes.size() / 2, u'\0');
  if (!r.empty()) std::memcpy(r.data(), bytes.data(), r.size() * 2);
  return r;
}

// The length has to be given in bytes, so callers multiply the unit count by two.
const char* U16Data(std::u16string_view s) { return reinterpret_cast<const char*>(s.data()); }

constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";
// U+FFFD with the low byte first, to match UTF-16LE. The array has no terminating zero, so the
// view below needs its explicit length.
constexpr char kUtf16ReplacementBytes[] = {'\xFD', '\xFF'};
constexpr std::string_view kUtf16Replacement(kUtf16ReplacementBytes, 2);

}  // namespace

// Decoding replaces invalid bytes with U+FFFD; encoding into the code page writes '?'
// for whatever has no code there (invalid UTF-8, unpaired surrogates).
std::string AcpToUtf8(std::string_view acp) {
  if (IsAscii(acp)) return std::string(acp);
  std::string out;
  Convert(kGb18030, kUtf8, acp.data(), acp.size(), out, {Skip::Gb18030, nullptr, false, kUtf8Replacement});
  return out;
}

std::string Utf8ToAcp(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  std::string out;
  Convert(kUtf8, kGb18030, utf8.data(), utf8.size(), out, {Skip::Utf8, nullptr, false, "?"});
  return out;
}

std::u16string AcpToUtf16(std::string_view acp) {
  if (IsAscii(acp)) return std::u16string(acp.begin(), acp.end());
  std::string out;
  Convert(kGb18030, kUtf16, acp.data(), acp.size(), out, {Skip::Gb18030, nullptr, false, kUtf16Replacement});
  return BytesToU16(out);
}

std::string Utf16ToAcp(std::u16string_view utf16) {
  if (IsAscii(utf16)) return std::string(utf16.begin(), utf16.end());
  std::string out;
  Convert(kUtf16, kGb18030, U16Data(utf16), utf16.size() * 2, out, {Skip::Utf16, nullptr, false, "?"});
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  if (IsAscii(utf8)) return std::u16string(utf8.begin(), utf8.end());
  std::string out;
  Convert(kUtf8, kUtf16, utf8.data(), utf8.size(), out, {Skip::Utf8, nullptr, false, kUtf16Replacement});
  return BytesToU16(out);
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  if (IsAscii(utf16)) return std::string(utf16.begin(), utf16.end());
  std::string out;
  Convert(kUtf16, kUtf8, U16Data(utf16), utf16.size() * 2, out, {Skip::Utf16, nullptr, false, kUtf8Replacement});
  return out;
}

// Returns 0 at the end, at a NUL or for null, and otherwise 1, 2 or 4. A lead byte without a
// fitting trail counts as 1, so a scan still moves on.
int AcpCharLength(const char* p, const char* end) {
  if (p == nullptr || (end != nullptr && p >= end)) return 0;
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  if (u[0] == 0) return 0;
  if (u[0] < 0x81 || u[0] == 0xFF) return 1;
  ptrdiff_t avail = end ? end - p : 4;  // without `end`, the NUL stops every test below
  if (avail < 2) return 1;
  // 0x7F is not a trail byte. A digit in second place instead points to the four-byte form, for
  // example 81 30 81 30.
  if (InRange(u[1], 0x40, 0x7E) || InRange(u[1], 0x80, 0xFE)) return 2;
  if (avail >= 4 && InRange(u[1], 0x30, 0x39) && InRange(u[2], 0x81, 0xFE) && InRange(u[3], 0x30, 0x39)) return 4;
  return 1;
}

}  // namespace platform

using platform::CodePageInfo;
using platform::FindCodePage;

// Converts the whole input into a temporary buffer first, then reports the size or copies. A size
// query therefore costs as much as the conversion itself.
int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte, LPWSTR wideChar,
                               int cchWideChar) {
  if (multiByte == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (wideChar == nullptr && cchWideChar != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const CodePageInfo* page = FindCodePage(codePage);
  if (page == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const DWORD known = MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
  // Precomposed and composite exclude each other, and UTF-8 accepts no flag but
  // MB_ERR_INVALID_CHARS.
  if ((flags & ~known) != 0 || (flags & (MB_PRECOMPOSED | MB_COMPOSITE)) == (MB_PRECOMPOSED | MB_COMPOSITE) ||
      (page->id == CP_UTF8 && (flags & ~MB_ERR_INVALID_CHARS) != 0)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // With -1 the terminator is converted and counted too: "abc" gives 4. With an explicit length no
  // terminator is added.
  size_t length = cbMultiByte == -1 ? std::strlen(multiByte) + 1 : static_cast<size_t>(cbMultiByte);
  std::string bytes;
  platform::Policy policy{page->skip, page, (flags & MB_ERR_INVALID_CHARS) != 0, platform::kUtf16Replacement};
  platform::Result result = platform::Convert(page->iconvName, platform::kUtf16, multiByte, length, bytes, policy);
  if (result != platform::Result::Ok) {
    SetLastError(result == platform::Result::BadInput ? ERROR_NO_UNICODE_TRANSLATION : ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t units = bytes.size() / 2;
  // The count is returned as an int, so anything larger could not be reported.
  if (units > 0x7FFFFFFF) {
    SetLastError(ERROR_ARITHMETIC_OVERFLOW);
    return 0;
  }
  if (cchWideChar == 0) return static_cast<int>(units);
  // Fills the buffer with what fits but still returns 0, so the caller must not treat the partial
  // text as a success.
  if (units > static_cast<size_t>(cchWideChar)) {
    std::memcpy(wideChar, bytes.data(), static_cast<size_t>(cchWideChar) * 2);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (units) std::memcpy(wideChar, bytes.data(), units * 2);
  return static_cast<int>(units);
}

int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wideChar, int cchWideChar, LPSTR multiByte,
                               int cbMultiByte, LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  // Cleared before the checks, so the flag has a defined value on the failure paths as well.
  if (usedDefaultChar) *usedDefaultChar = FALSE;
  if (wideChar == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (multiByte == nullptr && cbMultiByte != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const CodePageInfo* page = FindCodePage(codePage);
  if (page == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool utf8 = page->id == CP_UTF8;
  if (utf8) {
    // UTF-8 can encode every valid character, so a default character or its flag is an error here,
    // even if the caller ignores the result.
    if (defaultChar != nullptr || usedDefaultChar != nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if ((flags & ~WC_ERR_INVALID_CHARS) != 0) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
  } else {
    const DWORD known = WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS;
    if ((flags & ~known) != 0) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
  }
  size_t length = 0;
  if (cchWideChar == -1) {
    while (wideChar[length] != 0) ++length;
    ++length;
  } else {
    length = static_cast<size_t>(cchWideChar);
  }

  std::string replacement = "?";
  if (utf8) {
    replacement = std::string(platform::kUtf8Replacement);
  } else if (defaultChar != nullptr && defaultChar[0] != 0) {
    // Takes a two-byte default character whole when its first byte is a lead byte of the page: for
    // 936, A1 F6 gives two bytes, while "?x" gives just the question mark.
    size_t n = (page->maxCharSize > 1 && platform::IsLeadIn(*page, static_cast<BYTE>(defaultChar[0])) &&
                defaultChar[1] != 0)
                   ? 2
                   : 1;
    replacement.assign(defaultChar, n);
  }
  bool replaced = false;
  // The policy refers to `replacement` and `replaced`, so both must stay alive and unchanged until
  // Convert returns. Strict mode is possible for UTF-8 only.
  platform::Policy policy{platform::Skip::Utf16, nullptr, utf8 && (flags & WC_ERR_INVALID_CHARS) != 0,
                          replacement, &replaced};
  std::string out;
  platform::Result result = platform::Convert(platform::kUtf16, page->iconvName,
                                              reinterpret_cast<const char*>(wideChar), length * 2, out, policy);
  if (result != platform::Result::Ok) {
    SetLastError(result == platform::Result::BadInput ? ERROR_NO_UNICODE_TRANSLATION : ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (usedDefaultChar) *usedDefaultChar = replaced ? TRUE : FALSE;
  if (out.size() > 0x7FFFFFFF) {
    SetLastError(ERROR_ARITHMETIC_OVERFLOW);
    return 0;
  }
  // A size query, answered after the conversion so that replacements are included in the count.
  if (cbMultiByte == 0) return static_cast<int>(out.size());
  if (out.size() > static_cast<size_t>(cbMultiByte)) {
    std::memcpy(multiByte, out.data(), static_cast<size_t>(cbMultiByte));
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (!out.empty()) std::memcpy(multiByte, out.data(), out.size());
  return static_cast<int>(out.size());
}

UINT WINAPI GetACP() { return platform::kSystemCodePage; }
UINT WINAPI GetOEMCP() { return platform::kSystemCodePage; }

// Compares with the table directly, without ResolveCodePage. CP_ACP is thus not valid here,
// although GetCPInfo accepts it.
BOOL WINAPI IsValidCodePage(UINT codePage) {
  for (const CodePageInfo& info : platform::kCodePages) {
    if (info.id == codePage) return TRUE;
  }
  return FALSE;
}

BOOL WINAPI GetCPInfo(UINT codePage, LPCPINFO info) {
  const CodePageInfo* page = FindCodePage(codePage);
  if (page == nullptr || info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Zeroing first leaves the second byte of DefaultChar at 0, which marks a one-byte default.
  std::memset(info, 0, sizeof(*info));
  info->MaxCharSize = page->maxCharSize;
  info->DefaultChar[0] = '?';
  std::memcpy(info->LeadByte, page->leadBytes, sizeof(info->LeadByte));
  return TRUE;
}

BOOL WINAPI GetCPInfoEx(UINT codePage, DWORD flags, LPCPINFOEXA info) {
  const CodePageInfo* page = FindCodePage(codePage);
  if (page == nullptr || info == nullptr || flags != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memset(info, 0, sizeof(*info));
  info->MaxCharSize = page->maxCharSize;
  info->DefaultChar[0] = '?';
  std::memcpy(info->LeadByte, page->leadBytes, sizeof(info->LeadByte));
  info->UnicodeDefaultChar = page->id == CP_UTF8 ? u'\xFFFD' : u'?';
  info->CodePage = page->id;
  // Copies at most one byte less than the field holds; the last byte stays zero from the memset,
  // so the name is terminated.
  std::strncpy(info->CodePageName, page->displayName, sizeof(info->CodePageName) - 1);
  return TRUE;
}

BOOL WINAPI IsDBCSLeadByteEx(UINT codePage, BYTE testChar) {
  const CodePageInfo* page = FindCodePage(codePage);
  if (page == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // UTF-8 and the single-byte pages have no lead ranges, so the answer for them is FALSE without
  // an error code.
  return platform::IsLeadIn(*page, testChar) ? TRUE : FALSE;
}

// Uses the fixed range of the Chinese pages in the table, so it needs no lookup and cannot fail.
BOOL WINAPI IsDBCSLeadByte(BYTE testChar) { return testChar >= 0x81 && testChar <= 0xFE ? TRUE : FALSE; }
