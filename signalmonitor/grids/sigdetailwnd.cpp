// The ready-signal pop-up of the strategy list: a small borderless list of a strategy's ready
// signals that closes on Escape or on a click outside it.
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "signalmonitor/grids.h"
#include "stratengine/strategy.h"
#include "symboltable/symboltable.h"

namespace {
constexpr UINT kHeaderTexts = 6052;
constexpr UINT kHoverTimer = 100;
constexpr UINT kGridID = 10241;
constexpr int kWidth = 220;
constexpr int kHeight = 150;
}  // namespace

BEGIN_MESSAGE_MAP(CSigDetailWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_MOUSEHOVER, &CSigDetailWnd::OnMouseHover)
  ON_MESSAGE(WM_MOUSELEAVE, &CSigDetailWnd::OnMouseLeave)
END_MESSAGE_MAP()

CSigDetailWnd::CSigDetailWnd(CSigDetailWnd** ppSlot) : m_ppSlot(ppSlot) {}

CSigDetailWnd::~CSigDetailWnd() = default;

// pSignals is read only during this call, and null gives a list with headings alone. If the grid
// cannot be created, the window still opens without it and the result is TRUE.
BOOL CSigDetailWnd::Open(CWnd* pParent, CPoint ptScreen, CPtrArray* pSignals) {
  const CString wndClass =
      AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  if (!CreateEx(0, wndClass, "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, ptScreen.x, ptScreen.y,
                kWidth, kHeight, pParent->GetSafeHwnd(), nullptr))
    return FALSE;
  // Set only once the window exists, so a failed creation leaves the caller's slot alone;
  // PostNcDestroy clears it again.
  if (m_ppSlot) *m_ppSlot = this;
  // Mouse tracking ends after each hover or leave message, so the timer requests it anew every 200
  // ms.
  SetTimer(kHoverTimer, 200, nullptr);

  m_Grid.SetMainMenu(1);
  if (m_Grid.Create(this, CRect(1, 1, 218, 148), kGridID)) {
    m_Grid.SetDefRowHeight(16);
    m_Grid.SetMargin(5);
    m_Grid.SetDefFont(&TIV_AFX_DATA::GetData().fontSmall);
    m_Grid.SetHS_Height(10);
    m_Grid.SetVS_Width(10);
    m_Grid.SetSH_Width(0);
    m_Grid.SetSH_NumberCols(0);
    m_Grid.SetNumberCols(3);
    m_Grid.SetTH_NumberRows(1);
    const CString headers = monitortext::Resource(kHeaderTexts);
    const int widths[3] = {55, 99, 60};
    for (int c = 0; c < 3; ++c) {
      m_Grid.QuickSetText(c, -1, ConvertStringTable(headers, c));
      m_Grid.QuickSetAlignment(c, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
      m_Grid.SetColWidth(c, widths[c]);
    }
    const int nCount = pSignals ? static_cast<int>(pSignals->GetSize()) : 0;
    m_Grid.SetNumberRows(nCount, FALSE);
    for (int r = 0; r < nCount; ++r) {
      const auto* pItem = static_cast<const SEQUENCE_SIGNAL*>((*pSignals)[r]);
      const CODE_TABLE* pTable = monitortext::CodeTable(pItem->CodeTable);
      // cTickDecimals holds a digit character, so '3' becomes 3. Without a code table the price
      // shows 2 decimals, as it does below when the result is outside 0 to 9.
      const int nDecimals = pItem->CodeTable == 0 || !pTable ? 2 : pTable->cTickDecimals - '0';
      m_Grid.QuickSetText(0, r, monitortext::OrderKind(pItem->OrderKind));
      m_Grid.QuickSetAlignment(0, r, UG_ALIGNCENTER | UG_ALIGNVCENTER);
      m_Grid.QuickSetText(1, r, pItem->Name);
      m_Grid.QuickSetAlignment(1, r, UG_ALIGNCENTER | UG_ALIGNVCENTER);
      m_Grid.QuickSetText(2, r, ConvertDoubleToString(pItem->Price, nDecimals < 0 || nDecimals > 9 ? 2 : nDecimals, 1));
      m_Grid.QuickSetAlignment(2, r, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
    }
    m_Grid.LockColumns(1);
    m_Grid.RedrawAll();
  }
  // The window was created without WS_VISIBLE and appears only here, after the grid is filled.
  SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  return TRUE;
}

void CSigDetailWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
}

void CSigDetailWnd::OnTimer(UINT_PTR nID) {
  if (nID != kHoverTimer) return CWnd::OnTimer(nID);
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof tme;
  tme.dwFlags = TME_HOVER | TME_LEAVE;
  tme.hwndTrack = m_hWnd;
  // One millisecond makes the hover message follow almost at once when the pointer is over this
  // window; when it is elsewhere, the leave message comes instead.
  tme.dwHoverTime = 1;
  ::TrackMouseEvent(&tme);
}

// While this window holds the capture, clicks elsewhere arrive here too, with client coordinates
// that can be negative or beyond the client area. After DestroyWindow the object is already
// deleted, so nothing may touch a member afterwards.
void CSigDetailWnd::CloseIfOutside(CPoint ptClient) {
  CRect rc;
  GetClientRect(&rc);
  if (rc.PtInRect(ptClient)) return;
  ::ReleaseCapture();
  DestroyWindow();
}

void CSigDetailWnd::OnLButtonDown(UINT, CPoint point) { CloseIfOutside(point); }
void CSigDetailWnd::OnRButtonDown(UINT, CPoint point) { CloseIfOutside(point); }

// Escape is caught before dispatch, so it also works while the grid has the focus. The handler
// returns straight after DestroyWindow because the object no longer exists.
BOOL CSigDetailWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    ::ReleaseCapture();
    DestroyWindow();
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CSigDetailWnd::OnMouseHover(WPARAM, LPARAM) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  return 0;
}

// Moving onto the child grid also counts as leaving, so the cursor is tested against the whole
// window rectangle. Inside it the capture is released, letting the grid receive its own clicks;
// outside it the capture is taken, so that the next click reaches CloseIfOutside.
LRESULT CSigDetailWnd::OnMouseLeave(WPARAM, LPARAM) {
  CPoint pt;
  ::GetCursorPos(&pt);
  CRect rc;
  GetWindowRect(&rc);
  if (rc.PtInRect(pt)) {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  } else {
    SetCapture();
  }
  return 0;
}

void CSigDetailWnd::OnDestroy() {
  KillTimer(kHoverTimer);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  CWnd::OnDestroy();
}

// The object frees itself here, so it must be created with new and not deleted by its owner. The
// slot is cleared only if it still points to this window, which preserves a pointer to another
// pop-up stored there since.
void CSigDetailWnd::PostNcDestroy() {
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
  delete this;
}
