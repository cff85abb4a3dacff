#pragma once
// Small helpers of the quote grids over fixed-width record fields.
#include <cstring>

#include "gateway/rtregister.h"
#include "symboltable/symboltable.h"

namespace quoteviews {

// Two code fields name the same symbol: compared up to 31 bytes, where a NUL and trailing
// blanks end a field alike (code records are NUL-padded, pushed records blank-padded).
inline bool SameCode(const char* a, const char* b, size_t n = 31) {
  size_t la = ::strnlen(a, n), lb = ::strnlen(b, n);
  while (la > 0 && a[la - 1] == ' ') --la;
  while (lb > 0 && b[lb - 1] == ' ') --lb;
  return la == lb && std::memcmp(a, b, la) == 0;
}

// The number written in the first n bytes of a field (stops at a NUL); 0 when none.
long long FieldDigits(const char* p, size_t n);

// Copies up to n bytes of src into dst (width n), stopping at a NUL, then pads with pad.
inline void CopyPadded(char* dst, size_t n, const char* src, size_t srcSize, char pad) {
  const size_t len = ::strnlen(src, srcSize < n ? srcSize : n);
  std::memcpy(dst, src, len);
  std::memset(dst + len, pad, n - len);
}

// A symbol's entry in a registration: its code NUL-padded, its exchange blank-padded, the
// kind (blank unless given) and the fields asked for.
inline AUTOUPDATE_SETINFO RegistrationEntry(const CODE_TABLE* p, int nFieldMask, char cKind = ' ') {
  AUTOUPDATE_SETINFO entry;
  CopyPadded(entry.szCode, sizeof entry.szCode, p->szCode, sizeof p->szCode, '\0');
  CopyPadded(entry.szExchange, sizeof entry.szExchange, p->szExchangeId, sizeof p->szExchangeId, ' ');
  entry.cCodeKind = cKind;
  entry.nFieldMask = nFieldMask;
  return entry;
}

// The strike of an option as the lists show it: its tick decimals ('0' to '9', else none),
// no separators.
CString StrikeText(const CODE_TABLE* p);

// A pushed real-time item that carries a quote body to be used: kind 50000, or 50002 (the
// first quote after a registration), with a zero flag word and a whole quote body.
bool IsUsableQuote(const void* pItem);

}  // namespace quoteviews
