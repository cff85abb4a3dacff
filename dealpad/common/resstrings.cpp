/*
 * Loads language-resource texts, splits off their pieces, sets window icons and searches code-page
 * text; missing resources give empty texts or leave the icon unchanged.
 */
#include "common/resstrings.h"

#include <cstring>

#include "basekit/kitdata.h"

namespace dealpad {

CString ResString(UINT nID) {
  CString text;
  if (!text.LoadString(nID)) text.Empty();
  return text;
}

CString ResPiece(UINT nID, int n) { return ConvertStringTable(ResString(nID), n); }

void SetResIcon(CWnd* pWnd, UINT nIconID) {
  const LPCSTR lpszIcon = MAKEINTRESOURCE(nIconID);
  if (HINSTANCE hRes = AfxFindResourceHandle(lpszIcon, RT_GROUP_ICON)) {
    const HICON hIcon = ::LoadIcon(hRes, lpszIcon);
    pWnd->SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hIcon));
    pWnd->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
  }
}

int FindAtCharStart(const char* lpszText, const char* lpszNeedle) {
  if (lpszText == nullptr || lpszNeedle == nullptr || *lpszNeedle == '\0') return -1;
  const size_t n = std::strlen(lpszNeedle);
  // Stepping with CharNext avoids false hits inside a character: the second byte of a double-byte
  // character can equal an ASCII one such as '|'.
  for (const char* p = lpszText; *p != '\0'; p = ::CharNext(p))
    if (std::strncmp(p, lpszNeedle, n) == 0) return static_cast<int>(p - lpszText);
  return -1;
}

}  // namespace dealpad
