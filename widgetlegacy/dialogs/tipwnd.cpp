// The tip window: a corner notice with a red title, black lines and a close box.
#include <algorithm>

#include "widgetlegacy/dialogs.h"

namespace widgetlegacy {

namespace {
const char kTivTipClass[] = "TivTipClass";
// Size of the close box, used both for the click area and for the part of the bitmap copied.
const int kCloseCx = 11;
const int kCloseCy = 14;
// The window is this much larger than the visible body on the right and bottom, which leaves room
// for the shadow.
const int kShadow = 5;
}  // namespace

BEGIN_MESSAGE_MAP(CTivTipWnd, CXTTipWindow)
  ON_WM_KILLFOCUS()
  ON_WM_PAINT()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CTivTipWnd::CTivTipWnd() : m_rcClose(0, 0, 0, 0) { m_crBackColor = RGB(242, 241, 241); }

CTivTipWnd::~CTivTipWnd() {
  // The window goes while the members its handlers use are still alive.
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) DestroyWindow();
  if (m_bmpClose.GetSafeHandle()) m_bmpClose.DeleteObject();
}

void CTivTipWnd::GetTexts(CString& strTitle, CString& strText) const {
  strTitle = m_strTitle;
  strText = m_strTipText;
}

BOOL CTivTipWnd::ResisterClass() {
  WNDCLASSA wc{};
  wc.style = CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  // With a null brush the erase step paints nothing; OnPaint draws the body itself.
  wc.hbrBackground = (HBRUSH)::GetStockObject(NULL_BRUSH);
  wc.lpszClassName = kTivTipClass;
  return AfxRegisterClass(&wc);
}

void CTivTipWnd::InitPos() {
  // The tip has no window yet when it is measured, so the text extents come from a screen DC.
  CWindowDC dc(nullptr);
  CXTAuxData& aux = CXTAuxData::GetData();
  CFont* pOld = dc.SelectObject(&aux.fontBold);
  CSize title = m_strTitle.IsEmpty() ? CSize(0, 0) : dc.GetTextExtent(m_strTitle);
  // Reserves room to the right of the title for the close box.
  int titleW = title.cx + 21;
  int titleH = title.cy;
  dc.SelectObject(&aux.font);
  CSize text(0, 0);
  if (m_arStrings.GetSize() == 0) {
    text = dc.GetTextExtent(m_strTipText);
  } else {
    for (INT_PTR i = 0; i < m_arStrings.GetSize(); i++) {
      // An empty line is measured as a space to get a row height, then its width is set back to 0.
      CSize line = dc.GetTextExtent(m_arStrings[i].IsEmpty() ? CString(" ") : m_arStrings[i]);
      if (m_arStrings[i].IsEmpty()) line.cx = 0;
      text.cx = std::max(text.cx, line.cx);
      text.cy += line.cy;
    }
  }
  dc.SelectObject(pOld);
  // The wider of title and text wins. A title of 100 needs 121; text of 150 with margins of 10
  // needs 170, so the width is 170.
  int width = std::max(titleW, text.cx + 2 * m_sizeMargin.cx);
  int height = (m_strTitle.IsEmpty() ? 0 : m_nLineSpace + titleH) + 2 * m_sizeMargin.cy + text.cy;
  // The full screen size is the fallback that stays in place if the work area query fails.
  RECT work{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // Right and bottom edges touch the work area: a 170 by 80 tip in a 1920 by 1040 area starts at
  // (1750, 960).
  m_rcWindow.SetRect(work.right - width, work.bottom - height, work.right, work.bottom);
}

// The point argument is ignored; InitPos chooses the place. Calling again replaces a tip that is
// still open.
BOOL CTivTipWnd::ShowTipWindow(const CPoint&, CWnd* pParentWnd, DWORD dwTipStyle, UINT nDelay, bool bCenter) {
  // The old bitmap must go first, since Attach below needs an empty object.
  if (m_bmpClose.GetSafeHandle()) m_bmpClose.DeleteObject();
  m_arStrings.RemoveAll();
  // Splits the text at line feeds: "a\nb\n" gives "a", "b" and an empty last row. A text without a
  // line feed leaves the array empty, and measuring and painting then use m_strTipText. This has
  // to come before InitPos.
  if (m_strTipText.Find('\n') >= 0) {
    int start = 0;
    for (;;) {
      int lf = m_strTipText.Find('\n', start);
      m_arStrings.Add(lf < 0 ? m_strTipText.Mid(start) : m_strTipText.Mid(start, lf - start));
      if (lf < 0) break;
      start = lf + 1;
    }
  }
  m_pParentWnd = pParentWnd;
  m_dwTipStyle = dwTipStyle;
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) DestroyWindow();

  InitPos();
  // Shifts the tip left by half its own width.
  if (bCenter) m_rcWindow.OffsetRect(-(m_rcWindow.Width() / 2), 0);
  ResisterClass();
  HWND hOwner = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTivTipClass, "", WS_POPUP, m_rcWindow,
                hOwner ? CWnd::FromHandle(hOwner) : nullptr, 0))
    return FALSE;
  // From here on m_rcWindow is in client coordinates and no longer a screen position. For a 200 by
  // 80 window the body becomes (0, 0) to (195, 75) and the shadow (5, 5) to (200, 80).
  m_rcWindow.OffsetRect(-m_rcWindow.left, -m_rcWindow.top);
  m_rcShadow = m_rcWindow;
  m_rcShadow.left += kShadow;
  m_rcShadow.top += kShadow;
  m_rcWindow.right -= kShadow;
  m_rcWindow.bottom -= kShadow;

  HBITMAP hClose = LoadKitBitmap(569);
  // m_bmpClose takes ownership of the handle. Without a bitmap no picture is drawn, but the click
  // area still works.
  if (hClose != nullptr) m_bmpClose.Attach(hClose);
  m_rcClose.top = m_sizeMargin.cy + 2;
  m_rcClose.bottom = m_rcClose.top + kCloseCy;
  // Relies on m_rcWindow having been reduced to the body: a right edge of 195 puts the box at 179
  // to 190.
  m_rcClose.right = m_rcWindow.right - 5;
  m_rcClose.left = m_rcClose.right - kCloseCx;

  // Shows the tip without taking activation from the window the user is working in.
  ShowWindow(SW_SHOWNOACTIVATE);
  // A delay of 0 sets no timer, so the tip stays until it is clicked away, loses the focus or is
  // destroyed by code.
  if (nDelay != 0) {
    m_nDelay = nDelay;
    SetTimer(m_nEventID, nDelay, nullptr);
  }
  return TRUE;
}

void CTivTipWnd::OnPaint() {
  CPaintDC dc(this);
  CXTAuxData& aux = CXTAuxData::GetData();
  dc.SetBkMode(TRANSPARENT);
  // The shadow comes first so that the body covers all but its right and bottom strips.
  if (m_dwTipStyle & TWS_XT_DROPSHADOW) DrawShadowRect(&dc, m_rcShadow);
  dc.FillSolidRect(&m_rcWindow, m_crBackColor);
  dc.Draw3dRect(&m_rcWindow, aux.clr3DShadow, aux.clr3DShadow);
  if (m_dwTipStyle & TWS_XT_THICKBORDER) {
    dc.Draw3dRect(&m_rcWindow, RGB(0, 0, 0), RGB(0, 0, 0));
    // A second line just inside the right and bottom edges makes those two sides two pixels thick.
    dc.FillSolidRect(m_rcWindow.right - 2, m_rcWindow.top, 1, m_rcWindow.Height(), RGB(0, 0, 0));
    dc.FillSolidRect(m_rcWindow.left, m_rcWindow.bottom - 2, m_rcWindow.Width(), 1, RGB(0, 0, 0));
  }
  CFont* pOld = dc.SelectObject(&aux.fontBold);
  // Measured while the bold font is still selected, matching InitPos.
  int titleH = m_strTitle.IsEmpty() ? 0 : dc.GetTextExtent(m_strTitle).cy;
  dc.SetTextColor(RGB(223, 2, 2));
  dc.TextOut(m_sizeMargin.cx, m_sizeMargin.cy + 2, m_strTitle);
  if (m_bmpClose.GetSafeHandle()) {
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap* pOldBmp = mem.SelectObject(&m_bmpClose);
    dc.BitBlt(m_rcClose.left, m_rcClose.top, kCloseCx, kCloseCy, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(pOldBmp);
  }
  dc.SelectObject(&aux.font);
  dc.SetTextColor(RGB(0, 0, 0));
  // The toolkit's gap is only the space between the rows, so a title row adds its height.
  int top = m_sizeMargin.cy + 2 + (m_strTitle.IsEmpty() ? -(m_sizeMargin.cy / 2) : m_nLineSpace + titleH);
  // The rows share one font, so the first row's height serves for all. With a margin of 10, a line
  // space of 4 and a title 16 high, they start at 32.
  if (m_arStrings.GetSize() > 0) {
    int lineH = dc.GetTextExtent(m_arStrings[0].IsEmpty() ? CString(" ") : m_arStrings[0]).cy;
    for (INT_PTR i = 0; i < m_arStrings.GetSize(); i++)
      dc.TextOut(m_sizeMargin.cx, top + (int)i * lineH, m_arStrings[i]);
  } else {
    dc.TextOut(m_sizeMargin.cx, top, m_strTipText);
  }
  dc.SelectObject(pOld);
}

void CTivTipWnd::OnLButtonUp(UINT, CPoint point) {
  if (m_rcClose.PtInRect(point)) {
    KillTimer(m_nEventID);
    DestroyWindow();
  }
}

// Handles the press without passing it to the base class; closing happens on release.
void CTivTipWnd::OnLButtonDown(UINT, CPoint) {}

void CTivTipWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == m_nEventID) {
    // Windows timers repeat, so this one is stopped at its first tick.
    KillTimer(m_nEventID);
    DestroyWindow();
  }
  CWnd::OnTimer(nIDEvent);
}

void CTivTipWnd::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  if (m_nEventID != 0) KillTimer(m_nEventID);
  // Copied before DestroyWindow, so the redraw below does not depend on members after the window
  // is gone.
  DWORD style = m_dwTipStyle;
  CWnd* pParent = m_pParentWnd;
  DestroyWindow();
  if (style & TWS_XT_DROPSHADOW) {
    // Repaints what lay under the shadow, through the parent if its window still exists and
    // otherwise through the desktop.
    HWND hRedraw = (pParent && ::IsWindow(pParent->m_hWnd)) ? pParent->m_hWnd : ::GetDesktopWindow();
    ::RedrawWindow(hRedraw, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

void CTivTipWnd::PostNcDestroy() { CXTTipWindow::PostNcDestroy(); }

}  // namespace widgetlegacy
