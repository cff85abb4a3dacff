// What the canvas's pop-ups share: they watch for the mouse leaving them.
#include "stratlab/shell/popups/popups.h"

void CPopupCloser::TrackLeave(CWnd* pWnd) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return;
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE | TME_HOVER;
  track.hwndTrack = pWnd->GetSafeHwnd();
  track.dwHoverTime = 1;
  ::TrackMouseEvent(&track);
}

BOOL CPopupCloser::HasFocusInside(CWnd* pWnd) {
  const HWND focus = ::GetFocus();
  if (focus == nullptr || pWnd == nullptr) return FALSE;
  return focus == pWnd->GetSafeHwnd() || ::GetParent(focus) == pWnd->GetSafeHwnd();
}
