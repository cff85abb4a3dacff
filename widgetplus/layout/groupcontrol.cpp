// The group box that carries the controls lying inside it along.
#include "widgetplus/layout.h"

BEGIN_MESSAGE_MAP(CGroupControl, CButton)
  ON_WM_ENABLE()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CGroupControl::CGroupControl() = default;
CGroupControl::~CGroupControl() = default;

BOOL CGroupControl::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  dwStyle = (dwStyle & ~0x8u) | BS_GROUPBOX;
  return CButton::Create(lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CGroupControl::PreSubclassWindow() { CButton::PreSubclassWindow(); }

int CGroupControl::IsInGroup(CWnd* pCtrl, int& bPartial) {
  if (!pCtrl || !pCtrl->GetSafeHwnd()) return 0;
  CRect group, ctrl;
  GetWindowRect(&group);
  pCtrl->GetWindowRect(&ctrl);
  const BOOL topLeft = group.PtInRect(ctrl.TopLeft());
  const BOOL bottomRight = group.PtInRect(CPoint(ctrl.right, ctrl.bottom));
  if (topLeft && bottomRight) return 1;
  if (topLeft || bottomRight) {
    bPartial = 1;
    return 1;
  }
  return 0;
}

int CGroupControl::DoGroupControlAction(int (*pAction)(CWnd*, long), long lParam) {
  if (!pAction || m_bIgnoreControls || !(GetStyle() & 0x7)) return 0;
  CWnd* parent = GetParent();
  if (!parent) return 0;
  HWND hWnd = m_bUseTabOrder ? ::GetWindow(m_hWnd, GW_HWNDNEXT) : ::GetWindow(parent->m_hWnd, GW_CHILD);
  for (; hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
    if (hWnd == m_hWnd) continue;
    CWnd* wnd = CWnd::FromHandle(hWnd);
    int partial = 0;
    if (IsInGroup(wnd, partial)) {
      if (m_bAllowOverlap || !partial) {
        if (!pAction(wnd, lParam)) return 0;
      }
    } else if (m_bUseTabOrder) {
      break;
    }
  }
  return 1;
}

namespace {

int EnableAction(CWnd* wnd, long enable) {
  wnd->EnableWindow(enable != 0);
  return 1;
}

int ShowAction(CWnd* wnd, long show) {
  wnd->ShowWindow(show ? SW_SHOW : SW_HIDE);
  return 1;
}

int MoveAction(CWnd* wnd, long packed) {
  const int dx = static_cast<short>(packed & 0xFFFF);
  const int dy = static_cast<short>((static_cast<unsigned long>(packed) >> 16) & 0xFFFF);
  CRect rc;
  wnd->GetWindowRect(&rc);
  if (CWnd* parent = wnd->GetParent()) parent->ScreenToClient(&rc);
  rc.OffsetRect(dx, dy);
  wnd->MoveWindow(&rc, TRUE);
  return 1;
}

}  // namespace

void CGroupControl::OnEnable(BOOL bEnable) {
  CButton::OnEnable(bEnable);
  if (!m_bIgnoreControls) DoGroupControlAction(&EnableAction, bEnable ? 1 : 0);
}

void CGroupControl::OnShowWindow(BOOL bShow, UINT nStatus) {
  CButton::OnShowWindow(bShow, nStatus);
  if (!m_bIgnoreControls) DoGroupControlAction(&ShowAction, bShow ? 1 : 0);
}

void CGroupControl::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
  CButton::OnWindowPosChanging(lpwndpos);
  if (m_bIgnoreControls || (lpwndpos->flags & SWP_NOMOVE)) return;
  CRect rc;
  GetWindowRect(&rc);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&rc);
  const int dx = lpwndpos->x - rc.left;
  const int dy = lpwndpos->y - rc.top;
  if (dx == 0 && dy == 0) return;
  const long packed = static_cast<long>((static_cast<unsigned long>(dx) & 0xFFFF) |
                                        ((static_cast<unsigned long>(dy) & 0xFFFF) << 16));
  DoGroupControlAction(&MoveAction, packed);
  Invalidate(TRUE);
}
