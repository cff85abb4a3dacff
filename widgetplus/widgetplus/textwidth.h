#pragma once
// The width in pixels a text takes in a font, measured on a window's client DC (the screen's when
// the window has none yet); the DC's own font when the font is null or not created.
#include "platform/afxwin.h"

namespace wptext {

inline int TextWidth(CWnd* pWnd, CFont* pFont, const CString& text) {
  CClientDC dc(pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr ? pWnd : nullptr);
  CFont* pOld = pFont != nullptr && pFont->GetSafeHandle() != nullptr ? dc.SelectObject(pFont) : nullptr;
  const int cx = dc.GetTextExtent(text, text.GetLength()).cx;
  if (pOld != nullptr) dc.SelectObject(pOld);
  return cx;
}

}  // namespace wptext
