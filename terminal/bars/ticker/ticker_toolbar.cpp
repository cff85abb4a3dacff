#include "bars/ticker/ticker_toolbar.h"

#include "bars/ticker/dock_ticker.h"
#include "basekit/window_messages.h"

namespace {

CWnd* MainWindow(CXTPToolBar* pBar) {
  CWinThread* pThread = AfxGetApp();
  if (pThread != nullptr && pThread->m_pMainWnd != nullptr && pThread->m_pMainWnd->GetSafeHwnd() != nullptr)
    return pThread->m_pMainWnd;
  return pBar->GetSite();
}

}  // namespace

IMPLEMENT_DYNCREATE(CTickerToolbar, CXTPToolBar)

BEGIN_MESSAGE_MAP(CTickerToolbar, CXTPToolBar)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTickerToolbar::CTickerToolbar() = default;
CTickerToolbar::~CTickerToolbar() = default;

CXTPControlCustom* CTickerToolbar::TickerControl() const {
  return GetControls() != nullptr ? DYNAMIC_DOWNCAST(CXTPControlCustom, GetControls()->FindControl(kTickerControlID))
                                  : nullptr;
}

CDockTicker* CTickerToolbar::GetDockTicker() const {
  CXTPControlCustom* pControl = TickerControl();
  auto* pTicker = pControl != nullptr ? static_cast<CDockTicker*>(pControl->GetControl()) : nullptr;
  return pTicker != nullptr && ::IsWindow(pTicker->GetSafeHwnd()) ? pTicker : nullptr;
}

void CTickerToolbar::CreateDockTicker(CWnd* pParent, int left, int top, int right, int bottom) {
  (void)top;
  if (pParent == nullptr || TickerControl() != nullptr) return;
  auto* pTicker = new CDockTicker;
  const int h = ticker::GetTickerHeight();
  if (!pTicker->Create(pParent, CRect(left, bottom, right - 10, bottom + h))) {
    delete pTicker;
    return;
  }
  CXTPControlCustom* pControl = CXTPControlCustom::CreateControlCustom(pTicker);
  pControl->SetFlags(8);
  GetControls()->Add(pControl, kTickerControlID);
  pControl->SetSize(right - 10 - left, h);
  RecalcLayout();
  pTicker->ShowWindow(IsVisible() ? SW_SHOW : SW_HIDE);
  pTicker->SetInToolbar(1);
}

void CTickerToolbar::FitTickerToFrame(int bLimit) {
  CXTPControlCustom* pControl = TickerControl();
  CDockTicker* pTicker = GetDockTicker();
  CWnd* pMain = MainWindow(this);
  if (pControl == nullptr || pTicker == nullptr || pMain == nullptr) return;
  CRect rcMain;
  pMain->GetClientRect(&rcMain);
  int w = rcMain.Width();
  if (bLimit && w > 500) w = 500;
  const int h = ticker::GetTickerHeight();
  pControl->SetSize(w - 10, h);
  const CRect rc = pControl->GetRect();
  pTicker->MoveWindow(rc.left, rc.top, w - 10, h, TRUE);
  RecalcLayout();
}

void CTickerToolbar::MoveDockTicker(int left, int top, int right, int bottom) {
  (void)left;
  (void)bottom;
  CXTPControlCustom* pControl = TickerControl();
  CDockTicker* pTicker = GetDockTicker();
  if (pControl == nullptr || pTicker == nullptr) return;
  const int h = ticker::GetTickerHeight();
  pControl->SetSize(right - 10, h);
  pTicker->MoveWindow(10, top, right - 10, h, TRUE);
  RecalcLayout();
}

void CTickerToolbar::RestartTicker() {
  if (CDockTicker* p = GetDockTicker()) p->RestartBars();
}

void CTickerToolbar::NotifySkinChanged() {
  if (CDockTicker* p = GetDockTicker()) p->SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
}

void CTickerToolbar::ReloadTicker() {
  if (CDockTicker* p = GetDockTicker()) p->ReloadTickerLayout();
}

void CTickerToolbar::StartNoticeBlink() {
  if (CDockTicker* p = GetDockTicker()) p->SetNoticeBlink(250, 1);
}

void CTickerToolbar::SetAutoTradeBlink(int bOn) {
  if (CDockTicker* p = GetDockTicker()) p->SetAutoTradeBlink(400, bOn);
}

BOOL CTickerToolbar::SetVisible(BOOL bVisible) {
  const BOOL bResult = CXTPToolBar::SetVisible(bVisible);
  if (CDockTicker* p = GetDockTicker()) {
    p->ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
    if (bVisible) {
      if (CWnd* pMain = MainWindow(this)) {
        CRect rc;
        pMain->GetClientRect(&rc);
        MoveDockTicker(rc.left, rc.top, rc.right, rc.bottom);
      }
    }
  }
  return bResult;
}

void CTickerToolbar::OnLButtonDown(UINT nFlags, CPoint point) { CXTPToolBar::OnLButtonDown(nFlags, point); }

void CTickerToolbar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (GetControls() != nullptr && GetControls()->HitTest(point) == nullptr) {
    const XTPBarPosition pos = GetPosition();
    FitTickerToFrame(pos == xtpBarFloating || pos == xtpBarNone ? 1 : 0);
  }
  CXTPCommandBar::OnLButtonUp(nFlags, point);
}

void CTickerToolbar::OnDestroy() {
  CXTPControlCustom* pControl = TickerControl();
  if (pControl != nullptr) {
    if (auto* pTicker = static_cast<CDockTicker*>(pControl->GetControl())) {
      pTicker->ClearLines();
      if (pTicker->GetSafeHwnd() != nullptr) pTicker->DestroyWindow();
      delete pTicker;
    }
    pControl->SetControl(nullptr);
    GetControls()->Remove(pControl);
  }
  CXTPCommandBar::OnDestroy();
}
