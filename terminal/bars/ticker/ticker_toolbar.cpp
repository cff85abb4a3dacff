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

IMPLEMENT_DYNCREATE(CTickerToolbar, CHostedWindowBar)

BEGIN_MESSAGE_MAP(CTickerToolbar, CHostedWindowBar)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTickerToolbar::CTickerToolbar() : CHostedWindowBar(kTickerControlID) {}
CTickerToolbar::~CTickerToolbar() = default;

CDockTicker* CTickerToolbar::GetDockTicker() const { return static_cast<CDockTicker*>(HostedWindow()); }

void CTickerToolbar::CreateDockTicker(CWnd* pParent, int left, int top, int right, int bottom) {
  (void)top;
  if (pParent == nullptr || HostControl() != nullptr) return;
  auto* pTicker = new CDockTicker;
  const int h = ticker::GetTickerHeight();
  if (!pTicker->Create(pParent, CRect(left, bottom, right - 10, bottom + h))) {
    delete pTicker;
    return;
  }
  HostWindow(pTicker, right - 10 - left, h);
  pTicker->SetInToolbar(1);
}

void CTickerToolbar::FitTickerToFrame(int bLimit) {
  CXTPControlCustom* pControl = HostControl();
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
  MoveHostedWindow(top, right - 10, ticker::GetTickerHeight());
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

// The ticker fits the application's main window, or the bar's site before there is one.
CWnd* CTickerToolbar::FitFrame() { return MainWindow(this); }

void CTickerToolbar::FitHostedWindow(const CRect& rc) { MoveDockTicker(rc.left, rc.top, rc.right, rc.bottom); }

void CTickerToolbar::OnLButtonDown(UINT nFlags, CPoint point) { CXTPToolBar::OnLButtonDown(nFlags, point); }

void CTickerToolbar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (GetControls() != nullptr && GetControls()->HitTest(point) == nullptr) {
    const XTPBarPosition pos = GetPosition();
    FitTickerToFrame(pos == xtpBarFloating || pos == xtpBarNone ? 1 : 0);
  }
  CXTPCommandBar::OnLButtonUp(nFlags, point);
}

void CTickerToolbar::OnDestroy() {
  if (CXTPControlCustom* pControl = HostControl())
    if (auto* pTicker = static_cast<CDockTicker*>(pControl->GetControl())) pTicker->ClearLines();
  DestroyHostedWindow();
  CXTPCommandBar::OnDestroy();
}
