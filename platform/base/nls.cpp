// Character walking and classes, lstr* functions, collation through ICU, locale data.
#include <unicode/uchar.h>
#include <unicode/ucol.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/detail/text.h"
#include "platform/winkernel.h"
#include "platform/winnls.h"
#include "platform/collation.h"

namespace {

// The one locale this code reports: the GetUserDefault*, GetSystemDefault* and GetThreadLocale
// functions return it. Other identifiers accepted by IsKnownLocale get the same data and the same
// collation, since the locale argument is only checked and never selects anything.
constexpr LCID kLocale = 0x0804;

// Plain range tests, independent of the C locale, so a byte of 0x80 or above is never a letter
// here. The case folding and the narrow IsChar* functions rely on that.
bool IsAsciiUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLower(unsigned char c) { return c >= 'a' && c <= 'z'; }

// Byte length of the character at p in the given code page (0 at the NUL).
int CharLengthIn(UINT codePage, const char* p) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  if (u[0] == 0) return 0;
  // The pseudo code pages and the system code page share one length routine, so CharPrev and
  // CharPrevExA with CP_ACP agree on character boundaries.
  if (codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_MACCP || codePage == CP_THREAD_ACP ||
      codePage == platform::kSystemCodePage) {
    return platform::AcpCharLength(p);
  }
  if (codePage == CP_UTF8) {
    int n = 1;
    // Continuation bytes are counted as found instead of trusting the length implied by the lead
    // byte, so a truncated sequence ends early and never steps over the NUL. E4 B8 AD gives 3, E4
    // B8 followed by NUL gives 2, and a stray continuation byte counts as 1.
    if (u[0] >= 0xC0) {
      while (n < 4 && (u[n] & 0xC0) == 0x80) ++n;
    }
    return n;
  }
  // A lead byte directly before the NUL counts as one byte; treating it as a pair would carry the
  // walk past the terminator.
  if (u[1] != 0 && IsDBCSLeadByteEx(codePage, u[0])) return 2;
  return 1;
}

// Finds the previous character by walking forward from start, because a trail byte in a multibyte
// code page can look like a lead byte or an ASCII character when read backwards. The cost grows
// with the distance from start, so stepping back through a whole string is quadratic.
LPSTR PrevIn(UINT codePage, LPCSTR start, LPCSTR current) {
  if (start == nullptr || current == nullptr || current <= start) return const_cast<LPSTR>(start);
  const char* p = start;
  for (;;) {
    int n = CharLengthIn(codePage, p);
    // An embedded NUL has length 0 and would stall the loop, so it is stepped over as one byte.
    if (n == 0) n = 1;
    // The first character that reaches or passes current is the answer. If current points into the
    // middle of a character, the result is the start of that same character.
    if (p + n >= current) return const_cast<LPSTR>(p);
    p += n;
  }
}

// Applies `fold` to the single-byte characters of `text` (at most `length` bytes, or up to
// the NUL when length is -1); multibyte characters are stepped over whole.
template <typename Fold>
DWORD FoldAscii(LPSTR text, size_t length, bool toNul, Fold fold) {
  size_t i = 0;
  // With toNul set, length is not read at all; callers pass 0 for it. Otherwise the bound alone
  // ends the loop, and NUL bytes inside the buffer are passed over.
  while (toNul ? text[i] != 0 : i < length) {
    int n = toNul ? platform::AcpCharLength(text + i) : platform::AcpCharLength(text + i, text + length);
    if (n <= 0) n = 1;
    // Only one-byte characters are folded. The trail byte of a double-byte character may have the
    // value of an ASCII letter, and changing it would turn the character into a different one.
    if (n == 1) text[i] = static_cast<char>(fold(static_cast<unsigned char>(text[i])));
    i += static_cast<size_t>(n);
  }
  return static_cast<DWORD>(i);
}

unsigned char UpperAscii(unsigned char c) { return IsAsciiLower(c) ? static_cast<unsigned char>(c - 32) : c; }
unsigned char LowerAscii(unsigned char c) { return IsAsciiUpper(c) ? static_cast<unsigned char>(c + 32) : c; }

// Windows lets the Char* case functions take a character in place of a pointer: a value whose bits
// above the low 16 are zero is the character itself. Null falls in this range too, so it is
// handled as character 0 and never dereferenced.
bool IsSingleCharPointer(const void* p) { return (reinterpret_cast<uintptr_t>(p) >> 16) == 0; }

// Maps case in place, one code point at a time, joining surrogate pairs before calling map. The
// text never changes length, which is why only one-to-one mappings are used.
template <typename Map>
DWORD MapWide(LPWSTR text, size_t length, bool toNul, Map map) {
  size_t i = 0;
  while (toNul ? text[i] != 0 : i < length) {
    UChar32 c = text[i];
    bool pair = false;
    // With toNul set, reading text[i + 1] needs no bound, since text[i] is not the terminator. In
    // the counted form, a high surrogate in the last position is treated as a single unit.
    if (c >= 0xD800 && c <= 0xDBFF && (toNul || i + 1 < length) && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // For example D801 DC28 becomes 0x10000 + (1 << 10) + 0x28 = 0x10428. Its uppercase 0x10400
      // is split again below into D801 DC00.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      pair = true;
    }
    UChar32 m = map(c);
    // A result is stored only if it takes as many units as the source. A mapping that would cross
    // between one unit and a pair leaves the text as it was.
    if (!pair && m <= 0xFFFF) {
      text[i] = static_cast<WCHAR>(m);
    } else if (pair && m > 0xFFFF) {
      m -= 0x10000;
      text[i] = static_cast<WCHAR>(0xD800 + (m >> 10));
      text[i + 1] = static_cast<WCHAR>(0xDC00 + (m & 0x3FF));
    }
    i += pair ? 2 : 1;
  }
  return static_cast<DWORD>(i);
}

// ---- Collation ----

struct CollatorKey {
  UColAttributeValue strength;
  bool caseLevel;
  bool shifted;
  bool numeric;
  bool operator==(const CollatorKey& o) const {
    return strength == o.strength && caseLevel == o.caseLevel && shifted == o.shifted && numeric == o.numeric;
  }
};

// Collators configured on this thread, closed when it ends.
class CollatorCache {
 public:
  ~CollatorCache() {
    for (Entry& e : entries_) ucol_close(e.collator);
  }
  // Returns a collator that the cache keeps owning, so callers must not close it. The search is
  // linear, as few option combinations exist. A failed open or setup returns null and is not
  // remembered, so the next call tries again.
  UCollator* Get(const CollatorKey& key) {
    for (Entry& e : entries_) {
      if (e.key == key) return e.collator;
    }
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open("zh", &status);
    if (U_FAILURE(status) || c == nullptr) return nullptr;
    ucol_setStrength(c, key.strength);
    // ICU calls do nothing once status holds a failure, so one check after the last attribute
    // covers them all.
    ucol_setAttribute(c, UCOL_CASE_LEVEL, key.caseLevel ? UCOL_ON : UCOL_OFF, &status);
    ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, key.shifted ? UCOL_SHIFTED : UCOL_NON_IGNORABLE, &status);
    // By default ICU's shifted handling ignores only spaces and punctuation. Raising the limit to
    // the currency group makes it ignore other symbols and currency signs as well.
    if (key.shifted) ucol_setMaxVariable(c, UCOL_REORDER_CODE_CURRENCY, &status);
    ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, key.numeric ? UCOL_ON : UCOL_OFF, &status);
    // With normalization on, canonically equivalent spellings compare equal even when their
    // combining marks come in a different order.
    ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    if (U_FAILURE(status)) {
      ucol_close(c);
      return nullptr;
    }
    entries_.push_back({key, c});
    return c;
  }

 private:
  struct Entry {
    CollatorKey key;
    UCollator* collator;
  };
  std::vector<Entry> entries_;
};

UCollator* CollatorFor(const CollatorKey& key) {
  // One cache per thread means no lock is needed around the search or the insertion. The collators
  // are closed at thread exit, so a pointer must not be kept beyond its thread.
  thread_local CollatorCache cache;
  return cache.Get(key);
}

// Width and kana folding are done on the text, as ICU ties them to the tertiary level.
void FoldText(std::u16string& s, DWORD flags) {
  for (char16_t& c : s) {
    if (flags & NORM_IGNOREWIDTH) {
      // The fullwidth forms run parallel to ASCII 0x21 to 0x7E. U+FF21 gives 0xFF21 - 0xFF01 +
      // 0x21 = 0x41, the letter A. The ideographic space and the currency signs lie outside that
      // run and are mapped one by one below.
      if (c >= 0xFF01 && c <= 0xFF5E) {
        c = static_cast<char16_t>(c - 0xFF01 + 0x21);
      } else if (c == 0x3000) {
        c = u' ';
      } else if (c == 0xFFE5) {
        c = 0x00A5;
      } else if (c == 0xFFE0) {
        c = 0x00A2;
      } else if (c == 0xFFE1) {
        c = 0x00A3;
      }
    }
    // Katakana sits 0x60 above the matching hiragana, so U+30A2 becomes U+3042. The range stops at
    // U+30F6, the last katakana with a hiragana partner at that distance.
    if ((flags & NORM_IGNOREKANATYPE) && c >= 0x30A1 && c <= 0x30F6) c = static_cast<char16_t>(c - 0x60);
  }
}

// Word sort (the default) gives hyphens and apostrophes the least weight.
void RemoveWordSortMarks(std::u16string& s) {
  std::u16string r;
  r.reserve(s.size());
  for (char16_t c : s) {
    if (c != u'-' && c != u'\'' && c != 0x2010 && c != 0x2019) r.push_back(c);
  }
  s.swap(r);
}

// The flags that comparison and sort keys accept. CollateUtf16 refuses others with
// ERROR_INVALID_FLAGS, while LCMapString refuses them with ERROR_INVALID_PARAMETER.
constexpr DWORD kCollationFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | SORT_DIGITSASNUMBERS |
                                  LINGUISTIC_IGNORECASE | LINGUISTIC_IGNOREDIACRITIC | SORT_STRINGSORT |
                                  NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH | NORM_LINGUISTIC_CASING;

// Turns the Windows flags into ICU strength: tertiary sees accents and case, secondary sees
// accents only, and primary sees neither.
UCollator* CollatorForFlags(DWORD flags) {
  const bool ignoreCase = (flags & (NORM_IGNORECASE | LINGUISTIC_IGNORECASE)) != 0;
  const bool ignoreMarks = (flags & (NORM_IGNORENONSPACE | LINGUISTIC_IGNOREDIACRITIC)) != 0;
  CollatorKey key{UCOL_TERTIARY, false, (flags & NORM_IGNORESYMBOLS) != 0, (flags & SORT_DIGITSASNUMBERS) != 0};
  if (ignoreMarks) {
    key.strength = UCOL_PRIMARY;
    // Primary strength drops case along with accents. If only accents are to be ignored, the
    // separate case level brings case back: "a" equals "á" but still differs from "A".
    key.caseLevel = !ignoreCase;
  } else if (ignoreCase) {
    key.strength = UCOL_SECONDARY;
  }
  return CollatorFor(key);
}

int CollateUtf16(DWORD flags, std::u16string a, std::u16string b) {
  if ((flags & ~kCollationFlags) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // Folding must come before the word sort marks are removed, because NORM_IGNOREWIDTH turns a
  // fullwidth hyphen into the plain one that RemoveWordSortMarks looks for.
  FoldText(a, flags);
  FoldText(b, flags);
  UCollator* collator = CollatorForFlags(flags);
  auto compare = [&](const std::u16string& x, const std::u16string& y) -> int {
    // Without a collator the order falls back to plain UTF-16 code units. SortKeyUtf16 has a
    // matching fallback, so keys and comparisons still agree.
    if (collator == nullptr) return x < y ? -1 : (x == y ? 0 : 1);
    UCollationResult r = ucol_strcoll(collator, reinterpret_cast<const UChar*>(x.data()),
                                      static_cast<int32_t>(x.size()), reinterpret_cast<const UChar*>(y.data()),
                                      static_cast<int32_t>(y.size()));
    return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
  };
  int r;
  if (flags & SORT_STRINGSORT) {
    r = compare(a, b);
  } else {
    // The marks are removed from copies because the second step needs the full texts. "co-op" and
    // "coop" tie in the first step and are told apart only by the second, so they sort next to
    // each other.
    std::u16string wa = a, wb = b;
    RemoveWordSortMarks(wa);
    RemoveWordSortMarks(wb);
    r = compare(wa, wb);
    if (r == 0) r = compare(a, b);
  }
  // Moves -1, 0, 1 to CSTR_LESS_THAN, CSTR_EQUAL and CSTR_GREATER_THAN, which are 1, 2 and 3. That
  // leaves 0 free to mean failure.
  return r + 2;
}

// The collation key of a text: its bytes compare as CollateUtf16 compares texts. Keys end in
// a zero that occurs nowhere else, so a word sort's two keys in a row compare as its two steps.
std::string SortKeyUtf16(DWORD flags, std::u16string s) {
  FoldText(s, flags);
  UCollator* collator = CollatorForFlags(flags);
  auto key = [&](const std::u16string& x) {
    std::string out;
    if (collator == nullptr) {
      // Code units in base 255, each digit plus one: in order and never zero.
      for (char16_t c : x) {
        // U+4E2D is 20013, with base 255 digits 0, 78 and 123, so it is written as the bytes 1, 79
        // and 124.
        const unsigned v = c;
        out += static_cast<char>(v / (255 * 255) + 1);
        out += static_cast<char>(v / 255 % 255 + 1);
        out += static_cast<char>(v % 255 + 1);
      }
      out += '\0';
      return out;
    }
    const UChar* text = reinterpret_cast<const UChar*>(x.data());
    // The first call, with no buffer, only measures; the second fills exactly that many bytes.
    const int32_t n = ucol_getSortKey(collator, text, static_cast<int32_t>(x.size()), nullptr, 0);
    out.resize(static_cast<size_t>(n));
    ucol_getSortKey(collator, text, static_cast<int32_t>(x.size()), reinterpret_cast<uint8_t*>(out.data()), n);
    return out;  // ICU's key includes its terminating zero
  };
  if (flags & SORT_STRINGSORT) return key(s);
  std::u16string w = s;
  RemoveWordSortMarks(w);
  // The key without marks comes first, so the full text matters only on a tie. Its closing zero is
  // below every other key byte, so a shorter text sorts before a longer one that it begins.
  return key(w) + key(s);
}

bool IsKnownLocale(LCID locale) {
  // LANGIDFROMLCID drops the sort identifier, so a locale with a different sort order is accepted
  // as long as its language is listed.
  switch (LANGIDFROMLCID(locale)) {
    case 0x0000:  // neutral
    case 0x0400:  // user default
    case 0x0800:  // system default
    case 0x007F:  // invariant
    case 0x0804:
    case 0x0404:
    case 0x0C04:
    case 0x1004:
    case 0x1404:
    case 0x0411:
    case 0x0412:
    case 0x0409:
    case 0x0809:
      return true;
    default:
      return false;
  }
}

// ---- Locale data (Chinese, PRC) ----

struct LocaleItem {
  LCTYPE type;
  const char* value;
  bool numeric;
};

// GetLocaleInfo copies these strings out byte for byte and GetLocaleInfoW decodes them with
// AcpToUtf16, so the literals must be compiled in the ANSI code page. Day names start with Monday
// at LOCALE_SDAYNAME1.
const LocaleItem kLocaleItems[] = {
    {LOCALE_ILANGUAGE, "0804", false},  // hexadecimal; not a LOCALE_RETURN_NUMBER item
    {LOCALE_SLANGUAGE, "中文(简体，中国)", false},
    {LOCALE_SENGLANGUAGE, "Chinese", false},
    {LOCALE_SABBREVLANGNAME, "CHS", false},
    {LOCALE_SNATIVELANGNAME, "中文(简体)", false},
    {LOCALE_ICOUNTRY, "86", true},
    {LOCALE_SCOUNTRY, "中华人民共和国", false},
    {LOCALE_SENGCOUNTRY, "People's Republic of China", false},
    {LOCALE_SABBREVCTRYNAME, "CHN", false},
    {LOCALE_SNATIVECTRYNAME, "中华人民共和国", false},
    {LOCALE_IDEFAULTLANGUAGE, "0804", false},
    {LOCALE_IDEFAULTCOUNTRY, "86", true},
    {LOCALE_IDEFAULTCODEPAGE, "54936", true},
    {LOCALE_IDEFAULTANSICODEPAGE, "54936", true},
    {LOCALE_IDEFAULTMACCODEPAGE, "54936", true},
    {LOCALE_SLIST, ",", false},
    {LOCALE_IMEASURE, "0", true},
    {LOCALE_SDECIMAL, ".", false},
    {LOCALE_STHOUSAND, ",", false},
    {LOCALE_SGROUPING, "3;0", false},
    {LOCALE_IDIGITS, "2", true},
    {LOCALE_ILZERO, "1", true},
    {LOCALE_INEGNUMBER, "1", true},
    {LOCALE_SNATIVEDIGITS, "0123456789", false},
    {LOCALE_SCURRENCY, "￥", false},
    {LOCALE_SINTLSYMBOL, "CNY", false},
    {LOCALE_SMONDECIMALSEP, ".", false},
    {LOCALE_SMONTHOUSANDSEP, ",", false},
    {LOCALE_SMONGROUPING, "3;0", false},
    {LOCALE_ICURRDIGITS, "2", true},
    {LOCALE_IINTLCURRDIGITS, "2", true},
    {LOCALE_ICURRENCY, "0", true},
    {LOCALE_INEGCURR, "2", true},
    {LOCALE_SDATE, "-", false},
    {LOCALE_STIME, ":", false},
    {LOCALE_SSHORTDATE, "yyyy-MM-dd", false},
    {LOCALE_SLONGDATE, "yyyy'年'M'月'd'日'", false},
    {LOCALE_SYEARMONTH, "yyyy'年'M'月'", false},
    {LOCALE_STIMEFORMAT, "HH:mm:ss", false},
    {LOCALE_IDATE, "2", true},
    {LOCALE_ILDATE, "2", true},
    {LOCALE_ITIME, "1", true},
    {LOCALE_ITIMEMARKPOSN, "1", true},
    {LOCALE_ICENTURY, "1", true},
    {LOCALE_ITLZERO, "1", true},
    {LOCALE_IDAYLZERO, "1", true},
    {LOCALE_IMONLZERO, "1", true},
    {LOCALE_S1159, "上午", false},
    {LOCALE_S2359, "下午", false},
    {LOCALE_ICALENDARTYPE, "1", true},
    {LOCALE_IFIRSTDAYOFWEEK, "0", true},
    {LOCALE_IFIRSTWEEKOFYEAR, "0", true},
    {LOCALE_SDAYNAME1, "星期一", false},
    {LOCALE_SDAYNAME1 + 1, "星期二", false},
    {LOCALE_SDAYNAME1 + 2, "星期三", false},
    {LOCALE_SDAYNAME1 + 3, "星期四", false},
    {LOCALE_SDAYNAME1 + 4, "星期五", false},
    {LOCALE_SDAYNAME1 + 5, "星期六", false},
    {LOCALE_SDAYNAME1 + 6, "星期日", false},
    {LOCALE_SABBREVDAYNAME1, "周一", false},
    {LOCALE_SABBREVDAYNAME1 + 1, "周二", false},
    {LOCALE_SABBREVDAYNAME1 + 2, "周三", false},
    {LOCALE_SABBREVDAYNAME1 + 3, "周四", false},
    {LOCALE_SABBREVDAYNAME1 + 4, "周五", false},
    {LOCALE_SABBREVDAYNAME1 + 5, "周六", false},
    {LOCALE_SABBREVDAYNAME1 + 6, "周日", false},
    {LOCALE_SMONTHNAME1, "一月", false},
    {LOCALE_SMONTHNAME1 + 1, "二月", false},
    {LOCALE_SMONTHNAME1 + 2, "三月", false},
    {LOCALE_SMONTHNAME1 + 3, "四月", false},
    {LOCALE_SMONTHNAME1 + 4, "五月", false},
    {LOCALE_SMONTHNAME1 + 5, "六月", false},
    {LOCALE_SMONTHNAME1 + 6, "七月", false},
    {LOCALE_SMONTHNAME1 + 7, "八月", false},
    {LOCALE_SMONTHNAME1 + 8, "九月", false},
    {LOCALE_SMONTHNAME1 + 9, "十月", false},
    {LOCALE_SMONTHNAME1 + 10, "十一月", false},
    {LOCALE_SMONTHNAME1 + 11, "十二月", false},
    {LOCALE_SABBREVMONTHNAME1, "1月", false},
    {LOCALE_SABBREVMONTHNAME1 + 1, "2月", false},
    {LOCALE_SABBREVMONTHNAME1 + 2, "3月", false},
    {LOCALE_SABBREVMONTHNAME1 + 3, "4月", false},
    {LOCALE_SABBREVMONTHNAME1 + 4, "5月", false},
    {LOCALE_SABBREVMONTHNAME1 + 5, "6月", false},
    {LOCALE_SABBREVMONTHNAME1 + 6, "7月", false},
    {LOCALE_SABBREVMONTHNAME1 + 7, "8月", false},
    {LOCALE_SABBREVMONTHNAME1 + 8, "9月", false},
    {LOCALE_SABBREVMONTHNAME1 + 9, "10月", false},
    {LOCALE_SABBREVMONTHNAME1 + 10, "11月", false},
    {LOCALE_SABBREVMONTHNAME1 + 11, "12月", false},
    {LOCALE_SPOSITIVESIGN, "", false},
    {LOCALE_SNEGATIVESIGN, "-", false},
    {LOCALE_SISO639LANGNAME, "zh", false},
    {LOCALE_SISO3166CTRYNAME, "CN", false},
    {LOCALE_SNAME, "zh-CN", false},
};

const LocaleItem* FindLocaleItem(LCTYPE type) {
  for (const LocaleItem& item : kLocaleItems) {
    if (item.type == type) return &item;
  }
  return nullptr;
}

// Copies `value` (count units plus a NUL) with GetLocaleInfo's size rules.
template <typename Ch>
int CopyOut(const Ch* value, size_t count, Ch* out, int outLength) {
  size_t need = count + 1;
  // The result is an int, so a size beyond its range is refused before the casts below.
  if (need > 0x7FFFFFFF) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (outLength == 0) return static_cast<int>(need);
  if (outLength < 0 || out == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (need > static_cast<size_t>(outLength)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, value, count * sizeof(Ch));
  out[count] = 0;
  return static_cast<int>(need);
}

// Looks up an item; `number` is set for LOCALE_RETURN_NUMBER. Null on error (last error set).
const LocaleItem* LocaleLookup(LCID locale, LCTYPE type, bool* number) {
  if (!IsKnownLocale(locale)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  *number = (type & LOCALE_RETURN_NUMBER) != 0;
  // The modifier bits must be cleared before the search, since the table holds bare item types.
  // LOCALE_NOUSEROVERRIDE and LOCALE_USE_CP_ACP have no other effect here.
  const LocaleItem* item = FindLocaleItem(type & ~(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER));
  if (item == nullptr || (*number && !item->numeric)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return nullptr;
  }
  return item;
}

// ---- Number formatting ----

struct NumberParts {
  bool negative = false;
  std::string integer;   // digits without leading zeros ("" for zero)
  std::string fraction;  // exactly the requested number of digits
};

// Parses "-123.456" and rounds it (half away from zero) to `digits` decimals.
bool ParseNumber(LPCSTR value, UINT digits, NumberParts& parts) {
  if (value == nullptr || digits > 9) return false;
  const char* p = value;
  if (*p == '-') {
    parts.negative = true;
    ++p;
  }
  std::string intDigits, fracDigits;
  while (*p >= '0' && *p <= '9') intDigits.push_back(*p++);
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') fracDigits.push_back(*p++);
  }
  if (*p != 0 || (intDigits.empty() && fracDigits.empty())) return false;
  // Must be decided before the resize below cuts off the digit it looks at. The first dropped
  // digit is enough for rounding half away from zero.
  bool roundUp = fracDigits.size() > digits && fracDigits[digits] >= '5';
  fracDigits.resize(digits, '0');
  // Joining both parts lets a carry run across the decimal point. "9.995" with 2 digits gives
  // "999", which rounds to "000" and then "1000", later split into "10" and "00".
  std::string all = intDigits + fracDigits;
  if (roundUp) {
    int i = static_cast<int>(all.size()) - 1;
    while (i >= 0 && all[i] == '9') all[i--] = '0';
    if (i >= 0) {
      ++all[i];
    } else {
      // Reached when every digit was a 9, or when there were none, as for ".5" with 0 digits,
      // which becomes "1".
      all.insert(all.begin(), '1');
    }
  }
  parts.fraction = all.substr(all.size() - digits);
  parts.integer = all.substr(0, all.size() - digits);
  size_t nz = parts.integer.find_first_not_of('0');
  parts.integer = nz == std::string::npos ? std::string() : parts.integer.substr(nz);
  // A value that rounds to zero loses its sign, so "-0.001" with 2 digits is not shown as a
  // negative zero. This has to follow the rounding.
  if (parts.integer.empty() && parts.fraction.find_first_not_of('0') == std::string::npos) parts.negative = false;
  return true;
}

// The decimal digits of `grouping` are the group sizes, starting from the right. The last size
// repeats unless the number ends in 0. So 3 gives 1,234,567, 32 gives 12,34,567, and 30 gives
// 1234,567.
std::string GroupDigits(const std::string& integer, UINT grouping, const char* sep) {
  std::vector<int> sizes;
  bool repeat = true;
  std::string g = std::to_string(grouping);
  if (grouping == 0) return integer;
  for (char c : g) sizes.push_back(c - '0');
  if (sizes.back() == 0) {
    sizes.pop_back();
    repeat = false;
  }
  std::vector<std::string> groups;
  size_t end = integer.size();
  size_t k = 0;
  while (end > 0) {
    int size = k < sizes.size() ? sizes[k] : (repeat ? sizes.back() : 0);
    // A group that would use up all remaining digits takes them as they are, so no separator
    // appears in front. A size of 0 also takes everything left.
    if (size <= 0 || static_cast<size_t>(size) >= end) {
      groups.push_back(integer.substr(0, end));
      break;
    }
    groups.push_back(integer.substr(end - size, size));
    end -= size;
    ++k;
  }
  std::string r;
  // Groups were collected from right to left, so they are joined in reverse.
  for (size_t i = groups.size(); i-- > 0;) {
    r += groups[i];
    if (i > 0) r += sep;
  }
  return r;
}

std::string FormatNumberBody(const NumberParts& parts, UINT digits, UINT leadingZero, UINT grouping,
                             const char* decimal, const char* thousand) {
  std::string r = GroupDigits(parts.integer, grouping, thousand);
  // The integer part of zero is empty. It becomes "0" if a leading zero is wanted or if no
  // decimals follow, as the result would otherwise be empty; with leadingZero 0 and 2 digits, a
  // half is written ".50".
  if (r.empty() && (leadingZero || digits == 0)) r = "0";
  if (digits > 0) {
    r += decimal;
    r += parts.fraction;
  }
  return r;
}

int ReturnString(const std::string& s, LPSTR out, int outLength) { return CopyOut(s.data(), s.size(), out, outLength); }

}  // namespace

// ---- Walking ----

LPSTR WINAPI CharNext(LPCSTR current) {
  if (current == nullptr) return nullptr;
  return const_cast<LPSTR>(current + platform::AcpCharLength(current));
}

LPSTR WINAPI CharPrev(LPCSTR start, LPCSTR current) { return PrevIn(CP_ACP, start, current); }

// At the NUL the length is 0, so the pointer stays there and a loop cannot run past the end.
LPSTR WINAPI CharNextExA(WORD codePage, LPCSTR current, DWORD) {
  if (current == nullptr) return nullptr;
  return const_cast<LPSTR>(current + CharLengthIn(codePage, current));
}

LPSTR WINAPI CharPrevExA(WORD codePage, LPCSTR start, LPCSTR current, DWORD) {
  return PrevIn(codePage, start, current);
}

LPWSTR WINAPI CharNextW(LPCWSTR current) {
  if (current == nullptr) return nullptr;
  if (*current == 0) return const_cast<LPWSTR>(current);
  // Reading current[1] is within the string because current[0] is not the NUL. A surrogate without
  // its partner is stepped over as one unit.
  if (current[0] >= 0xD800 && current[0] <= 0xDBFF && current[1] >= 0xDC00 && current[1] <= 0xDFFF)
    return const_cast<LPWSTR>(current + 2);
  return const_cast<LPWSTR>(current + 1);
}

LPWSTR WINAPI CharPrevW(LPCWSTR start, LPCWSTR current) {
  if (start == nullptr || current == nullptr || current <= start) return const_cast<LPWSTR>(start);
  const WCHAR* p = current - 1;
  // UTF-16 can be walked backwards directly, as high and low surrogates have separate ranges. The
  // p > start test comes first so that p[-1] is never read before the buffer.
  if (p > start && p[0] >= 0xDC00 && p[0] <= 0xDFFF && p[-1] >= 0xD800 && p[-1] <= 0xDBFF) --p;
  return const_cast<LPWSTR>(p);
}

// ---- Case and classes ----

LPSTR WINAPI CharUpper(LPSTR text) {
  // The folded character goes back in the form it came in, as a small value cast to a pointer. The
  // caller must not dereference it.
  if (IsSingleCharPointer(text)) {
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(UpperAscii(static_cast<unsigned char>(
        reinterpret_cast<uintptr_t>(text) & 0xFF))));
  }
  FoldAscii(text, 0, true, UpperAscii);
  return text;
}

LPSTR WINAPI CharLower(LPSTR text) {
  if (IsSingleCharPointer(text)) {
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(LowerAscii(static_cast<unsigned char>(
        reinterpret_cast<uintptr_t>(text) & 0xFF))));
  }
  FoldAscii(text, 0, true, LowerAscii);
  return text;
}

DWORD WINAPI CharUpperBuff(LPSTR text, DWORD length) {
  if (text == nullptr) return 0;
  return FoldAscii(text, length, false, UpperAscii);
}

DWORD WINAPI CharLowerBuff(LPSTR text, DWORD length) {
  if (text == nullptr) return 0;
  return FoldAscii(text, length, false, LowerAscii);
}

// Uses ICU's simple mapping, one code point to one code point, so "ß" stays as it is instead of
// growing to "SS". The wide functions cover all scripts, unlike the narrow ones, which fold ASCII
// only.
LPWSTR WINAPI CharUpperW(LPWSTR text) {
  if (IsSingleCharPointer(text)) {
    return reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(u_toupper(static_cast<UChar32>(
        reinterpret_cast<uintptr_t>(text) & 0xFFFF)) & 0xFFFF));
  }
  MapWide(text, 0, true, [](UChar32 c) { return u_toupper(c); });
  return text;
}

LPWSTR WINAPI CharLowerW(LPWSTR text) {
  if (IsSingleCharPointer(text)) {
    return reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(u_tolower(static_cast<UChar32>(
        reinterpret_cast<uintptr_t>(text) & 0xFFFF)) & 0xFFFF));
  }
  MapWide(text, 0, true, [](UChar32 c) { return u_tolower(c); });
  return text;
}

DWORD WINAPI CharUpperBuffW(LPWSTR text, DWORD length) {
  if (text == nullptr) return 0;
  return MapWide(text, length, false, [](UChar32 c) { return u_toupper(c); });
}

DWORD WINAPI CharLowerBuffW(LPWSTR text, DWORD length) {
  if (text == nullptr) return 0;
  return MapWide(text, length, false, [](UChar32 c) { return u_tolower(c); });
}

// Bytes of multibyte characters are not letters to this function, so Chinese text gives FALSE
// here. IsCharAlphaW uses Unicode properties and gives TRUE for ideographs.
BOOL WINAPI IsCharAlpha(CHAR ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  return IsAsciiUpper(c) || IsAsciiLower(c);
}
BOOL WINAPI IsCharAlphaNumeric(CHAR ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  return IsAsciiUpper(c) || IsAsciiLower(c) || (c >= '0' && c <= '9');
}
BOOL WINAPI IsCharUpper(CHAR ch) { return IsAsciiUpper(static_cast<unsigned char>(ch)); }
BOOL WINAPI IsCharLower(CHAR ch) { return IsAsciiLower(static_cast<unsigned char>(ch)); }
BOOL WINAPI IsCharAlphaW(WCHAR ch) { return u_isalpha(ch) ? TRUE : FALSE; }
BOOL WINAPI IsCharAlphaNumericW(WCHAR ch) { return u_isalnum(ch) ? TRUE : FALSE; }
BOOL WINAPI IsCharUpperW(WCHAR ch) { return u_isupper(ch) ? TRUE : FALSE; }
BOOL WINAPI IsCharLowerW(WCHAR ch) { return u_islower(ch) ? TRUE : FALSE; }

// ---- lstr* ----

int WINAPI lstrlen(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// There is no size argument, so dest must have room for src and its NUL, and the two must not
// overlap. A null argument returns null and copies nothing.
LPSTR WINAPI lstrcpy(LPSTR dest, LPCSTR src) {
  if (dest == nullptr || src == nullptr) return nullptr;
  return std::strcpy(dest, src);
}

// maxLength counts bytes including the NUL. The copy stops before a character that does not fit
// whole: with maxLength 4 and two double-byte characters the limit is 3, so one character and the
// NUL are written.
LPSTR WINAPI lstrcpyn(LPSTR dest, LPCSTR src, int maxLength) {
  if (dest == nullptr || src == nullptr) return nullptr;
  // There is no room even for the terminator, so dest is left unchanged.
  if (maxLength <= 0) return dest;
  size_t limit = static_cast<size_t>(maxLength) - 1;
  size_t used = 0;
  for (;;) {
    int n = platform::AcpCharLength(src + used);
    if (n == 0 || used + static_cast<size_t>(n) > limit) break;
    used += static_cast<size_t>(n);
  }
  std::memmove(dest, src, used);
  dest[used] = 0;
  return dest;
}

LPSTR WINAPI lstrcat(LPSTR dest, LPCSTR src) {
  if (dest == nullptr || src == nullptr) return nullptr;
  return std::strcat(dest, src);
}

int WINAPI lstrcmp(LPCSTR a, LPCSTR b) {
  // Subtracting 2 turns CompareString's 1, 2, 3 into -1, 0, 1. A null argument is replaced by an
  // empty string, so null and "" compare equal. The order is the linguistic word sort, not the
  // byte order of strcmp.
  return CompareString(LOCALE_USER_DEFAULT, 0, a ? a : "", -1, b ? b : "", -1) - 2;
}

int WINAPI lstrcmpi(LPCSTR a, LPCSTR b) {
  return CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a ? a : "", -1, b ? b : "", -1) - 2;
}

int WINAPI lstrlenW(LPCWSTR text) {
  if (text == nullptr) return 0;
  int n = 0;
  while (text[n]) ++n;
  return n;
}

LPWSTR WINAPI lstrcpyW(LPWSTR dest, LPCWSTR src) {
  if (dest == nullptr || src == nullptr) return nullptr;
  size_t i = 0;
  do {
    dest[i] = src[i];
  } while (src[i++] != 0);
  return dest;
}

// maxLength counts WCHARs including the NUL, so at most maxLength - 1 units are copied.
LPWSTR WINAPI lstrcpynW(LPWSTR dest, LPCWSTR src, int maxLength) {
  if (dest == nullptr || src == nullptr) return nullptr;
  if (maxLength <= 0) return dest;
  int i = 0;
  for (; i < maxLength - 1 && src[i] != 0; ++i) dest[i] = src[i];
  dest[i] = 0;
  return dest;
}

LPWSTR WINAPI lstrcatW(LPWSTR dest, LPCWSTR src) {
  if (dest == nullptr || src == nullptr) return nullptr;
  lstrcpyW(dest + lstrlenW(dest), src);
  return dest;
}

int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b) {
  // WCHAR is char16_t here, as the u16string construction in CompareStringW requires, so an L""
  // literal would have the wrong type.
  static const WCHAR kEmpty[1] = {0};
  return CompareStringW(LOCALE_USER_DEFAULT, 0, a ? a : kEmpty, -1, b ? b : kEmpty, -1) - 2;
}

int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b) {
  static const WCHAR kEmpty[1] = {0};
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a ? a : kEmpty, -1, b ? b : kEmpty, -1) - 2;
}

// ---- Locale identifiers ----

LCID WINAPI GetUserDefaultLCID() { return kLocale; }
LCID WINAPI GetSystemDefaultLCID() { return kLocale; }
LANGID WINAPI GetUserDefaultLangID() { return static_cast<LANGID>(kLocale); }
LANGID WINAPI GetSystemDefaultLangID() { return static_cast<LANGID>(kLocale); }
LANGID WINAPI GetUserDefaultUILanguage() { return static_cast<LANGID>(kLocale); }
LANGID WINAPI GetSystemDefaultUILanguage() { return static_cast<LANGID>(kLocale); }
LCID WINAPI GetThreadLocale() { return kLocale; }
BOOL WINAPI IsValidLocale(LCID locale, DWORD) { return IsKnownLocale(locale) ? TRUE : FALSE; }

// ---- Collation ----

int WINAPI CompareString(LCID locale, DWORD flags, LPCSTR a, int lengthA, LPCSTR b, int lengthB) {
  if (a == nullptr || b == nullptr || !IsKnownLocale(locale)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A negative length means the text runs to its NUL. An explicit length is taken as given, so the
  // text need not be terminated and may contain NULs.
  size_t la = lengthA < 0 ? std::strlen(a) : static_cast<size_t>(lengthA);
  size_t lb = lengthB < 0 ? std::strlen(b) : static_cast<size_t>(lengthB);
  return CollateUtf16(flags, platform::AcpToUtf16(std::string_view(a, la)),
                      platform::AcpToUtf16(std::string_view(b, lb)));
}

int WINAPI LCMapString(LCID locale, DWORD flags, LPCSTR src, int srcLength, LPSTR dest, int destLength) {
  // Only the sort key is mapped.
  if (src == nullptr || !IsKnownLocale(locale) || (flags & LCMAP_SORTKEY) == 0 || destLength < 0 ||
      (destLength > 0 && dest == nullptr) || ((flags & ~LCMAP_SORTKEY) & ~kCollationFlags) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The length is in bytes of the source text, while the result and destLength count bytes of the
  // key, including its closing zero.
  const size_t n = srcLength < 0 ? std::strlen(src) : static_cast<size_t>(srcLength);
  const std::string key = SortKeyUtf16(flags & ~LCMAP_SORTKEY, platform::AcpToUtf16(std::string_view(src, n)));
  if (destLength == 0) return static_cast<int>(key.size());
  if (static_cast<size_t>(destLength) < key.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // The key is binary data. A word sort key has a zero in the middle, so callers must compare with
  // memcmp over the returned sizes; strcmp would stop there and miss the second step.
  std::memcpy(dest, key.data(), key.size());
  return static_cast<int>(key.size());
}

int WINAPI CompareStringW(LCID locale, DWORD flags, LPCWSTR a, int lengthA, LPCWSTR b, int lengthB) {
  if (a == nullptr || b == nullptr || !IsKnownLocale(locale)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t la = lengthA < 0 ? static_cast<size_t>(lstrlenW(a)) : static_cast<size_t>(lengthA);
  size_t lb = lengthB < 0 ? static_cast<size_t>(lstrlenW(b)) : static_cast<size_t>(lengthB);
  return CollateUtf16(flags, std::u16string(a, la), std::u16string(b, lb));
}

// ---- Locale data ----

int WINAPI GetLocaleInfo(LCID locale, LCTYPE type, LPSTR data, int dataLength) {
  bool number = false;
  const LocaleItem* item = LocaleLookup(locale, type, &number);
  if (item == nullptr) return 0;
  if (number) {
    DWORD value = static_cast<DWORD>(std::strtoul(item->value, nullptr, 10));
    // For a number, data receives a binary DWORD with no terminator. The size is still given in
    // chars, so it is the DWORD's byte count.
    const int need = static_cast<int>(sizeof(DWORD));
    if (dataLength == 0) return need;
    if (data == nullptr || dataLength < need) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(data, &value, sizeof(value));
    return need;
  }
  return CopyOut(item->value, std::strlen(item->value), data, dataLength);
}

int WINAPI GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int dataLength) {
  bool number = false;
  const LocaleItem* item = LocaleLookup(locale, type, &number);
  if (item == nullptr) return 0;
  if (number) {
    DWORD value = static_cast<DWORD>(std::strtoul(item->value, nullptr, 10));
    // The size is in WCHARs, so a four-byte DWORD takes two.
    const int need = static_cast<int>(sizeof(DWORD) / sizeof(WCHAR));
    if (dataLength == 0) return need;
    if (data == nullptr || dataLength < need) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(data, &value, sizeof(value));
    return need;
  }
  // The size reported is that of the decoded text, so it can be smaller than the one GetLocaleInfo
  // gives for the same item.
  std::u16string w = platform::AcpToUtf16(item->value);
  return CopyOut(w.data(), w.size(), data, dataLength);
}

int WINAPI GetNumberFormat(LCID locale, DWORD flags, LPCSTR value, const NUMBERFMTA* format, LPSTR out,
                           int outLength) {
  if (!IsKnownLocale(locale) || outLength < 0 || (out == nullptr && outLength != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A caller supplies either its own format or flags, not both.
  if ((format != nullptr && flags != 0) || (flags & ~LOCALE_NOUSEROVERRIDE) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // These defaults repeat the kLocaleItems entries for digits, leading zero, grouping, separators
  // and negative order, so both places must change together. The strings are only read, which is
  // what makes the const_cast acceptable.
  NUMBERFMTA f{2, 1, 3, const_cast<LPSTR>("."), const_cast<LPSTR>(","), 1};
  if (format != nullptr) {
    f = *format;
    // The upper bound on NegativeOrder keeps the index into kPatterns valid. NumDigits is checked
    // later, by ParseNumber, which refuses more than 9.
    if (f.lpDecimalSep == nullptr || f.lpThousandSep == nullptr || f.NegativeOrder > 4) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  }
  NumberParts parts;
  if (!ParseNumber(value, f.NumDigits, parts)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string body = FormatNumberBody(parts, f.NumDigits, f.LeadingZero, f.Grouping, f.lpDecimalSep, f.lpThousandSep);
  std::string r = body;
  if (parts.negative) {
    static const char* const kPatterns[] = {"(#)", "-#", "- #", "#-", "# -"};
    std::string p = kPatterns[f.NegativeOrder];
    // With the default format "-1234.5" has the body "1,234.50" and pattern "-#", which gives
    // "-1,234.50".
    r = p.replace(p.find('#'), 1, body);
  }
  return ReturnString(r, out, outLength);
}

int WINAPI GetCurrencyFormat(LCID locale, DWORD flags, LPCSTR value, const CURRENCYFMTA* format, LPSTR out,
                             int outLength) {
  if (!IsKnownLocale(locale) || outLength < 0 || (out == nullptr && outLength != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if ((format != nullptr && flags != 0) || (flags & ~LOCALE_NOUSEROVERRIDE) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // The order values 2 and 0 match LOCALE_INEGCURR and LOCALE_ICURRENCY in kLocaleItems.
  CURRENCYFMTA f{2, 1, 3, const_cast<LPSTR>("."), const_cast<LPSTR>(","), 2, 0, const_cast<LPSTR>("￥")};
  if (format != nullptr) {
    f = *format;
    // The limits 15 and 3 are the last indexes of kNegative and kPositive below, so the order of
    // the patterns there is fixed by the Windows numbering.
    if (f.lpDecimalSep == nullptr || f.lpThousandSep == nullptr || f.lpCurrencySymbol == nullptr ||
        f.NegativeOrder > 15 || f.PositiveOrder > 3) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  }
  NumberParts parts;
  if (!ParseNumber(value, f.NumDigits, parts)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string body = FormatNumberBody(parts, f.NumDigits, f.LeadingZero, f.Grouping, f.lpDecimalSep, f.lpThousandSep);
  // '$' stands for the symbol, '#' for the number.
  static const char* const kPositive[] = {"$#", "#$", "$ #", "# $"};
  static const char* const kNegative[] = {"($#)", "-$#", "$-#", "$#-", "(#$)", "-#$", "#-$", "#$-",
                                          "-# $", "-$ #", "# $-", "$ #-", "$ -#", "#- $", "($ #)", "(# $)"};
  // The sign was cleared by ParseNumber if the amount rounds to zero, so such an amount takes the
  // positive pattern.
  const char* pattern = parts.negative ? kNegative[f.NegativeOrder] : kPositive[f.PositiveOrder];
  std::string r;
  // The result is built from the pattern and never scanned again, so a symbol that itself contains
  // '$' or '#' is copied as it is. With the defaults, "-1234.5" uses "$-#" and gives "￥-1,234.50".
  for (const char* p = pattern; *p; ++p) {
    if (*p == '$') {
      r += f.lpCurrencySymbol;
    } else if (*p == '#') {
      r += body;
    } else {
      r += *p;
    }
  }
  return ReturnString(r, out, outLength);
}
