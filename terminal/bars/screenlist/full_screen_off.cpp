// The full-screen-off pop-up.
#include "bars/screenlist/full_screen_off.h"

#include "core/protocol/window_messages.h"

BEGIN_MESSAGE_MAP(CFullScreenOffDlg, CDialog)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CFullScreenOffDlg::CFullScreenOffDlg() = default;
CFullScreenOffDlg::~CFullScreenOffDlg() = default;

BOOL CFullScreenOffDlg::Create(CWnd* pOwner) {
  m_pOwner = pOwner;
  return CDialog::Create(IDD, pOwner);
}

BOOL CFullScreenOffDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

void CFullScreenOffDlg::LeaveFullScreen() {
  CWnd* pOwner = m_pOwner;
  const HWND hSelf = m_hWnd;
  if (pOwner != nullptr && ::IsWindow(pOwner->GetSafeHwnd())) pOwner->SendMessage(WM_TIV_FULLSCREEN_OFF, 0, 0);
  // The owner may have destroyed the pop-up already while it answered.
  if (::IsWindow(hSelf)) DestroyWindow();
}

void CFullScreenOffDlg::OnOK() { LeaveFullScreen(); }

void CFullScreenOffDlg::OnCancel() { LeaveFullScreen(); }

void CFullScreenOffDlg::OnLButtonDown(UINT nFlags, CPoint point) {
  CDialog::OnLButtonDown(nFlags, point);
  // The move loop takes the point of a non-client message in screen coordinates.
  CPoint pt = point;
  ClientToScreen(&pt);
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pt.x, pt.y));
}

void CFullScreenOffDlg::PostNcDestroy() { delete this; }
