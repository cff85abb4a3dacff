// The main frame's first showing: the command-bar layout and the window placement that the
// user left at the last exit.
#include "core/mainframe/mainframe.h"

int CMainFrame::s_bFirstShow = 1;

namespace {

constexpr const char kPlacementFile[] = ".\\SysFiles\\User\\launcher.ini";
constexpr const char kPlacementSection[] = "Window";

}  // namespace

void CMainFrame::OnShowWindow(BOOL bShow, UINT nStatus) {
  BOOL bWasVisible = IsWindowVisible();
  CXTPMDIFrameWnd::OnShowWindow(bShow, nStatus);
  if (!bShow || bWasVisible || !s_bFirstShow) return;
  s_bFirstShow = 0;

  LoadCommandBars("TivControl Bar State");

  // 800 x 600 centred on the work area's size.
  CRect work;
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  int W = work.Width(), H = work.Height();
  CRect def(W / 2 - 400, H / 2 - 300, W / 2 + 400, H / 2 + 300);
  if (def.left < 0) def.left = 0, def.right = W;
  if (def.top < 0) def.top = 0, def.bottom = H;

  int nShow = (int)::GetPrivateProfileInt(kPlacementSection, "Show", 3, kPlacementFile);
  if (nShow == 0)
    nShow = SW_SHOW;
  else if (nShow == 2 || nShow == 6)
    nShow = SW_RESTORE;
  int x = (int)::GetPrivateProfileInt(kPlacementSection, "X", def.left, kPlacementFile);
  int y = (int)::GetPrivateProfileInt(kPlacementSection, "Y", def.top, kPlacementFile);
  int cx = (int)::GetPrivateProfileInt(kPlacementSection, "CX", def.Width(), kPlacementFile);
  int cy = (int)::GetPrivateProfileInt(kPlacementSection, "CY", def.Height(), kPlacementFile);
  if (cx < 1) cx = def.right;
  if (cy < 1) cy = def.bottom;

  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  GetWindowPlacement(&wp);
  wp.showCmd = (UINT)nShow;
  wp.rcNormalPosition = CRect(x, y, x + cx, y + cy);
  SetWindowPlacement(&wp);

  if (m_wndStatusBar.GetSafeHwnd()) ShowControlBar(&m_wndStatusBar, FALSE, FALSE);
}
