// What the order price and order count windows share: the live-window test, the corner a
// picker opens at, the symbol's market kind and the number text without its grouping.
#pragma once
#include "platform/afxwin.h"
#include "symboltable/symboltable.h"

namespace formwidgets::orderparts {

inline bool Alive(const CWnd* p) { return p != nullptr && ::IsWindow(p->GetSafeHwnd()); }

// The top right corner of the picker button in screen coordinates; (0, 0) without one.
inline CPoint PickerCorner(const CWnd* pPicker) {
  if (!Alive(pPicker)) return CPoint(0, 0);
  CRect rect;
  pPicker->GetWindowRect(&rect);
  return CPoint(rect.right, rect.top);
}

inline char KindOf(const CODE_TABLE* p) { return p != nullptr ? p->cInstKind : 0; }

inline CString WithoutCommas(CString s) {
  s.Remove(',');
  return s;
}

}  // namespace formwidgets::orderparts
