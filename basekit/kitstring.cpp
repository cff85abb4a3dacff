// Text helpers shared by the base library.
#include <cstdint>
#include <cstring>

#include "kitimpl.h"
#include "platform/winres.h"

namespace basekit_detail {

size_t CharSize(const char* p, const char* end) {
  if (p >= end) return 0;
  const auto b0 = static_cast<unsigned char>(p[0]);
  if (!IsDBCSLeadByte(b0) || end - p < 2) return 1;
  const auto b1 = static_cast<unsigned char>(p[1]);
  if (b1 >= 0x30 && b1 <= 0x39) return end - p >= 4 ? 4 : static_cast<size_t>(end - p);
  return 2;
}

LONG LeadingNumber(const char* text) {
  constexpr long long kLimit = static_cast<long long>(INT32_MAX) + 1;
  const char* p = text;
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  return value > INT32_MAX ? INT32_MAX : static_cast<LONG>(value);
}

namespace {

BOOL LoadFromModule(HINSTANCE module, UINT nID, CString& out) {
  if (!module) return FALSE;
  const WCHAR* text = nullptr;
  int length = ::LoadStringW(module, nID, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || text == nullptr) return FALSE;
  out = CString(text, length);
  return TRUE;
}

}  // namespace

BOOL LoadKitString(UINT nID, CString& out) {
  out.Empty();
  if (LoadFromModule(AfxGetResourceHandle(), nID, out)) return TRUE;
  for (CDynLinkLibrary* lib = AfxGetFirstDynLinkLibrary(); lib; lib = lib->m_pNextDLL)
    if (lib->m_hResource != AfxGetResourceHandle() && LoadFromModule(lib->m_hResource, nID, out)) return TRUE;
  if (out.LoadString(nID)) return TRUE;
  out.Empty();
  return FALSE;
}

CString ReplaceInserts(LPCSTR lpszFormat, LPCSTR const* inserts, int count) {
  if (lpszFormat == nullptr) return CString();
  const char* end = lpszFormat + std::strlen(lpszFormat);
  return CopyReplacing(lpszFormat, end, [&](const char* p, CString& out) -> size_t {
    if (*p != '%' || p + 1 >= end || p[1] < '1' || p[1] > '9' || p[1] - '0' > count) return 0;
    if (LPCSTR insert = inserts[p[1] - '1']) out += insert;
    return 2;
  });
}

CString UnitWord(int index) {
  CString words;
  if (!LoadKitString(61156, words) || words.IsEmpty()) words = "亿|百万|万|千|元|股";
  return ConvertStringTable(words, index);
}

}  // namespace basekit_detail
