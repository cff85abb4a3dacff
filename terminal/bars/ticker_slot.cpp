// The ticker slot window and the least of the two ticker bars that it holds.
#include "bars/ticker_slot.h"

#include <new>

#include "basekit/kitdata.h"
#include "core/mdi/mdi_client.h"
#include "core/protocol/window_messages.h"

namespace {
constexpr DWORD kSlotStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// The skin's ticker colour, looked up anew each time (the command-bar theme's fill).
COLORREF CurrentTickerColor() { return CLeadingTheme::TickerFillColor(TIV_AFX_DATA::GetData().nSkinIndex); }
}  // namespace

// ---------------------------------------------------------------------------------------
// Bars

IMPLEMENT_DYNAMIC(CTickerBarParent, CWnd)

CTickerBarParent::CTickerBarParent(int nNumber) : m_nNumber(nNumber) {}
CTickerBarParent::~CTickerBarParent() = default;

void CTickerBarParent::SetTitles(CString strTitle1, CString strTitle2) {
  m_strTitle1 = strTitle1;
  m_strTitle2 = strTitle2;
}

IMPLEMENT_DYNAMIC(CInterestBarParent, CTickerBarParent)

CInterestBarParent::CInterestBarParent(int nNumber) : CTickerBarParent(nNumber) {}
CInterestBarParent::~CInterestBarParent() = default;

// ---------------------------------------------------------------------------------------
// Slot

BEGIN_MESSAGE_MAP(CChildDockTickerWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_BROADCAST_2524, &CChildDockTickerWnd::OnBroadcast2524)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CChildDockTickerWnd::OnSkinChanged)
END_MESSAGE_MAP()

CChildDockTickerWnd::CChildDockTickerWnd(int nKind, int nNumber) : m_nNumber(nNumber), m_nKind(nKind) {}

CChildDockTickerWnd::~CChildDockTickerWnd() {
  // A slot deleted with its window still up: destroying it here frees the bars.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

int CChildDockTickerWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CTickerBarParent* pBar = nullptr;
  if (m_nKind == 0)
    pBar = new (std::nothrow) CInterestBarParent(m_nNumber);
  else
    pBar = new (std::nothrow) CTickerBarParent(m_nNumber);
  if (pBar == nullptr) return -1;
  // The bar draws its outline from the flags, so they are in place before it is created.
  pBar->m_nBorderFlags = m_nBorderFlags;
  pBar->Create(nullptr, "", kSlotStyle, CRect(0, 0, 0, 0), this, kTickerSlotCtrlID, nullptr);
  if (pBar->GetSafeHwnd() != nullptr) pBar->BringWindowToTop();
  m_arBars.Add(pBar);
  return 0;
}

void CChildDockTickerWnd::OnSize(UINT, int cx, int cy) {
  for (INT_PTR i = 0; i < m_arBars.GetSize(); ++i) {
    auto* pBar = static_cast<CTickerBarParent*>(m_arBars[i]);
    if (pBar->GetSafeHwnd() == nullptr) continue;
    pBar->MoveWindow(0, 0, cx, cy, TRUE);
  }
}

BOOL CChildDockTickerWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rcClip;
  pDC->GetClipBox(&rcClip);
  pDC->FillSolidRect(&rcClip, CurrentTickerColor());
  return FALSE;
}

void CChildDockTickerWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, CurrentTickerColor());
}

void CChildDockTickerWnd::OnDestroy() {
  for (INT_PTR i = 0; i < m_arBars.GetSize(); ++i) {
    auto* pBar = static_cast<CTickerBarParent*>(m_arBars[i]);
    if (pBar->GetSafeHwnd() != nullptr) pBar->DestroyWindow();
    delete pBar;
  }
  m_arBars.RemoveAll();
  CWnd::OnDestroy();
}

void CChildDockTickerWnd::ReloadBars() {
  for (INT_PTR i = 0; i < m_arBars.GetSize(); ++i) {
    auto* pBar = static_cast<CTickerBarParent*>(m_arBars[i]);
    pBar->SetTitles(m_strTitle1, m_strTitle2);
    pBar->InvokeLoadSetting();
  }
}

void CChildDockTickerWnd::PassToBars(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  for (INT_PTR i = 0; i < m_arBars.GetSize(); ++i) {
    auto* pBar = static_cast<CTickerBarParent*>(m_arBars[i]);
    if (pBar->GetSafeHwnd() != nullptr) pBar->SendMessage(nMsg, wParam, lParam);
  }
}

LRESULT CChildDockTickerWnd::OnBroadcast2524(WPARAM wParam, LPARAM lParam) {
  PassToBars(WM_TIV_BROADCAST_2524, wParam, lParam);
  return 1;
}

LRESULT CChildDockTickerWnd::OnSkinChanged(WPARAM wParam, LPARAM lParam) {
  PassToBars(WM_TIV_SKIN_CHANGED, wParam, lParam);
  return 1;
}
