// Text extents measured in the font a window draws with.
#include "common/textmeasure.h"

#include <algorithm>

namespace dealpad {

CSize MeasuredText(CWnd* pWnd, const CString& text, CFont* pFont) {
  if (text.IsEmpty()) return CSize(0, 0);
  HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
  if (pFont == nullptr && hWnd != nullptr) pFont = pWnd->GetFont();
  CClientDC dc(hWnd != nullptr ? pWnd : nullptr);
  CFont* pOld = pFont != nullptr && pFont->GetSafeHandle() != nullptr ? dc.SelectObject(pFont) : nullptr;
  const CSize size = dc.GetTextExtent(text, text.GetLength());
  if (pOld != nullptr) dc.SelectObject(pOld);
  return size;
}

int WidestText(CWnd* pWnd, const CStringArray& texts, CFont* pFont) {
  int widest = 0;
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) widest = std::max<int>(widest, MeasuredText(pWnd, texts[i], pFont).cx);
  return widest;
}

}  // namespace dealpad
