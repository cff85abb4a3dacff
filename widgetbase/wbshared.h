#pragma once
// Private helpers of the library: shared GDI objects per control class, counted by
// instances.
#include "platform/afxwin.h"

namespace wbdetail {

// Pens and brushes owned by a class; made by its first instance, deleted by its last.
struct SharedPens {
  int nInstances = 0;
  HGDIOBJ objects[24] = {};
  int nCount = 0;
  HPEN Pen(int i) const { return (HPEN)objects[i]; }
  HBRUSH Brush(int i) const { return (HBRUSH)objects[i]; }
  // Adds one instance; bFirst is true when the objects must be made now.
  bool AddRef() { return nInstances++ == 0; }
  bool Release() {
    if (--nInstances > 0) return false;
    for (int i = 0; i < nCount; ++i)
      if (objects[i]) ::DeleteObject(objects[i]);
    nCount = 0;
    nInstances = 0;
    return true;
  }
  int AddPen(COLORREF clr) {
    objects[nCount] = ::CreatePen(PS_SOLID, 1, clr);
    return nCount++;
  }
  int AddBrush(COLORREF clr) {
    objects[nCount] = ::CreateSolidBrush(clr);
    return nCount++;
  }
};

// Redraws the whole window, its frame included.
inline void RedrawAll(HWND hWnd) {
  if (::IsWindow(hWnd)) ::RedrawWindow(hWnd, nullptr, nullptr, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

// A control's background mode 1 (transparent: its own brush dropped) or another (opaque).
inline void ApplyBkMode(CWnd* pWnd, CBrush& brBack, int nMode) {
  if (nMode == 1) {
    brBack.DeleteObject();
    if (pWnd->m_hWnd) pWnd->ModifyStyleEx(0, WS_EX_TRANSPARENT);
  } else if (pWnd->m_hWnd) {
    pWnd->ModifyStyleEx(WS_EX_TRANSPARENT, 0);
  }
}

// A control's own background brush of clrBack (none for CLR_NOT_SET).
inline void ResetBackBrush(CBrush& brBack, COLORREF clrBack) {
  brBack.DeleteObject();
  if (clrBack != CLR_NOT_SET) brBack.CreateSolidBrush(clrBack);
}

// Repaints the part of the parent the window covers, at once.
inline void RepaintParentArea(CWnd* pWnd) {
  CWnd* pParent = pWnd->GetParent();
  if (pParent == nullptr) return;
  CRect rc;
  pWnd->GetWindowRect(&rc);
  pParent->ScreenToClient(&rc);
  pParent->InvalidateRect(&rc, TRUE);
  pParent->UpdateWindow();
}

// Serves WM_PAINT with the window's paint step on a paint DC; 0.
template <class Owner>
LRESULT ServePaint(Owner* owner, void (Owner::*paint)(CDC*)) {
  CPaintDC dc(owner);
  (owner->*paint)(&dc);
  return 0;
}

// Starts leave and hover tracking.
inline void TrackMouse(HWND hWnd) {
  TRACKMOUSEEVENT tme;
  tme.cbSize = sizeof(tme);
  tme.dwFlags = TME_LEAVE | TME_HOVER;
  tme.hwndTrack = hWnd;
  tme.dwHoverTime = 1;
  ::TrackMouseEvent(&tme);
}

}  // namespace wbdetail
