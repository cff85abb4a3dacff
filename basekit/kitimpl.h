#pragma once
// Helpers shared by the base library's sources.
#include <cstddef>

#include "basekit/basekit.h"

namespace basekit_detail {

// Bytes of the character at p (1, 2 or 4 in GB18030), never past end.
size_t CharSize(const char* p, const char* end);

// The text from p to end copied whole characters at a time, except where replace(p, out)
// appends its own text for what stands at p and answers the bytes it took there (0: none).
template <class Replace>
CString CopyReplacing(const char* p, const char* end, Replace replace) {
  CString out;
  while (p < end) {
    if (const size_t taken = replace(p, out)) {
      p += taken;
      continue;
    }
    const size_t n = CharSize(p, end);
    out.Append(p, static_cast<int>(n));
    p += n;
  }
  return out;
}

// A string of the resources: the resource handle first, then the extension libraries,
// then the platform's resource chain. FALSE (and out empty) when no module has it.
BOOL LoadKitString(UINT nID, CString& out);

// "%1".."%<count>" replaced by the inserts (NULL counts as empty); other '%' copied.
CString ReplaceInserts(LPCSTR lpszFormat, LPCSTR const* inserts, int count);

// Optional blanks, an optional sign and the leading digits, as the C library's atoi reads
// them; 0 without digits. Saturates at the range of a 32-bit integer.
LONG LeadingNumber(const char* text);

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The six unit words of the language resources (or the built-in Chinese words).
CString UnitWord(int index);

}  // namespace basekit_detail
