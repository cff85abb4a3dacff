#include "basekit/mousetracking.h"

BOOL TrackMouseLeaveHover(HWND hWnd, DWORD flags) {
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof(tme);
  tme.dwFlags = flags;
  tme.hwndTrack = hWnd;
  tme.dwHoverTime = 1;
  return ::TrackMouseEvent(&tme);
}
