// Monitors and the task bar's corner.
#include "kitimpl.h"

namespace {

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT lpRect, LPARAM lParam) {
  auto* rects = reinterpret_cast<CPtrArray*>(lParam);
  if (lpRect) rects->Add(new RECT(*lpRect));
  return TRUE;
}

}  // namespace

int GetAllMonitorRect(CPtrArray* pRects) {
  if (pRects == nullptr) return FALSE;
  if (::GetSystemMetrics(SM_CMONITORS) > 0)
    return ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(pRects));
  pRects->Add(new RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)});
  return TRUE;
}

int CheckTaskBarPosition(CRect& rect, LONG cx, LONG cy) {
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  CRect work(0, 0, screenWidth, screenHeight);
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  if (work.Width() == screenWidth && work.bottom < screenHeight) {
    rect.SetRect(work.right - cx, work.bottom - cy, work.right, work.bottom);
    return TASKBAR_AT_BOTTOM;
  }
  if (work.left == 0 && work.top > 0) {
    rect.SetRect(work.right - cx, work.top, work.right, work.top + cy);
    return TASKBAR_AT_TOP;
  }
  if (work.left > 0 && work.top == 0) {
    rect.SetRect(work.left, work.bottom - cy, work.left + cx, work.bottom);
    return TASKBAR_AT_LEFT;
  }
  rect.SetRect(work.right - cx, work.bottom - cy, work.right, work.bottom);
  return TASKBAR_AT_RIGHT;
}
