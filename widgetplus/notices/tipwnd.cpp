// The notice tip window at the bottom-right corner of the work area.
#include <algorithm>

#include "basekit/kitdata.h"
#include "toolkitpro/xtpdraw.h"
#include "widgetplus/notices.h"

// Shows a short notice in a popup window that closes after a delay, on a click in its close box or
// when it loses the focus. ShowTipWindow splits the text into lines, has InitPos measure them, and
// creates a new window for each showing, while the object itself is reused. m_rcWindow first holds
// the screen position and, once the window exists, the notice area in client coordinates, which
// DrawTip relies on. Title and text must be set before the call, since the size is derived from
// them.
IMPLEMENT_DYNAMIC(CTivTipWnd, CXTTipWindow)

BEGIN_MESSAGE_MAP(CTivTipWnd, CXTTipWindow)
  ON_WM_KILLFOCUS()
  ON_WM_PAINT()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
const char kTipClass[] = "TivTipClass";
constexpr UINT kCloseBitmap = 569;
constexpr int kShadow = 5;
constexpr COLORREF kTitleColour = RGB(223, 2, 2);
}  // namespace

CTivTipWnd::CTivTipWnd() : m_rcClose(0, 0, 0, 0), m_sizeNotice(0, 0) {
  m_nLineSpace = 18;
  m_crBackColor = RGB(242, 241, 241);
  m_crTextColor = RGB(0, 0, 0);
}

CTivTipWnd::~CTivTipWnd() {
  // Destroyed here, while this class's handlers are still in place.
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

void CTivTipWnd::GetTexts(CString& strTitle, CString& strText) const {
  strTitle = m_strTitle;
  strText = m_strTipText;
}

BOOL CTivTipWnd::ResisterClass() {
  WNDCLASS wc{};
  HINSTANCE inst = AfxGetInstanceHandle();
  // Registering the same class name twice fails, so an existing class counts as success.
  if (::GetClassInfo(inst, kTipClass, &wc)) return TRUE;
  wc.style = CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = inst;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  // Without a background brush nothing is erased before OnPaint, which avoids flicker.
  wc.hbrBackground = nullptr;
  wc.lpszClassName = kTipClass;
  return AfxRegisterClass(&wc);
}

void CTivTipWnd::InitPos() {
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  CSize title(0, 0), text(0, 0);
  {
    // The tip window does not exist yet, so the text is measured on the screen's device context,
    // with the same fonts that DrawTip uses.
    CWindowDC screen(nullptr);
    CFont* old = screen.SelectObject(&data.fontBold);
    if (!m_strTitle.IsEmpty()) title = screen.GetTextExtent(m_strTitle);
    screen.SelectObject(&data.fontNormal);
    if (m_arStrings.GetSize() == 0) {
      if (!m_strTipText.IsEmpty()) text = screen.GetTextExtent(m_strTipText);
    } else {
      for (INT_PTR i = 0; i < m_arStrings.GetSize(); ++i) {
        // An empty string has no height; measuring a space keeps the row of a blank line.
        CSize s = screen.GetTextExtent(m_arStrings[i].IsEmpty() ? CString(" ") : m_arStrings[i]);
        text.cx = std::max(text.cx, s.cx);
        text.cy += s.cy;
      }
    }
    screen.SelectObject(old);
  }
  // The extra 21 pixels keep the title clear of the close box, which begins 16 pixels from the
  // right edge. With a title of 100, a text of 90 and a margin of 10 the width is max(121, 90) +
  // 20 = 141.
  m_sizeNotice.cx = std::max<LONG>(title.cx + 21, text.cx) + 2 * m_sizeMargin.cx;
  m_sizeNotice.cy = (m_strTitle.IsEmpty() ? 0 : title.cy + m_nLineSpace) + 2 * m_sizeMargin.cy + text.cy;
  CSize size = m_sizeNotice;
  // The shadow takes a band right of and below the notice, inside the window.
  if (m_dwTipStyle & TWS_XT_DROPSHADOW) size += CSize(kShadow, kShadow);
  // The full screen stands in if the work area cannot be read.
  CRect work(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // The window's bottom-right corner meets that of the work area: a size of 141 by 94 in a work
  // area of 1920 by 1040 starts at (1779, 946).
  m_rcWindow.SetRect(work.right - size.cx, work.bottom - size.cy, work.right, work.bottom);
}

BOOL CTivTipWnd::ShowTipWindow(const CPoint&, CWnd* pParentWnd, DWORD dwTipStyle, UINT nDelay, bool bShift) {
  // The bitmap object must be empty before Attach below can give it a new handle.
  if (m_bmpClose.GetSafeHandle()) m_bmpClose.DeleteObject();
  m_arStrings.RemoveAll();
  // "a\r\nb\n" gives the lines "a", "b" and "". A text without a line feed leaves the array empty,
  // which tells InitPos and DrawTip to use m_strTipText directly.
  if (m_strTipText.Find('\n') >= 0) {
    int start = 0;
    for (;;) {
      int lf = m_strTipText.Find('\n', start);
      CString line = lf < 0 ? m_strTipText.Mid(start) : m_strTipText.Mid(start, lf - start);
      line.TrimRight('\r');
      m_arStrings.Add(line);
      if (lf < 0) break;
      start = lf + 1;
    }
  }
  m_pParentWnd = pParentWnd;
  m_dwTipStyle = dwTipStyle;
  if (::IsWindow(m_hWnd)) DestroyWindow();

  InitPos();
  // Moves the window left by half its width, 70 pixels for a width of 141.
  if (bShift) m_rcWindow.OffsetRect(-m_rcWindow.Width() / 2, 0);

  if (!ResisterClass()) return FALSE;
  // Keeps the screen position, as m_rcWindow is about to change to client coordinates.
  const CRect screenRect = m_rcWindow;
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTipClass, "", WS_POPUP, screenRect, pParentWnd, 0)) return FALSE;

  m_rcWindow.SetRect(0, 0, m_sizeNotice.cx, m_sizeNotice.cy);
  m_rcShadow.SetRectEmpty();
  // For a notice of 141 by 94 the window is 146 by 99 and the shadow runs from (5, 5) to its far
  // corner. The notice is painted over it, leaving a band on the right and below.
  if (m_dwTipStyle & TWS_XT_DROPSHADOW) m_rcShadow.SetRect(kShadow, kShadow, screenRect.Width(), screenRect.Height());

  HINSTANCE res = AfxFindResourceHandle(MAKEINTRESOURCE(kCloseBitmap), RT_BITMAP);
  HBITMAP bmp = res ? ::LoadBitmap(res, MAKEINTRESOURCE(kCloseBitmap)) : nullptr;
  if (bmp) m_bmpClose.Attach(bmp);
  CRect client;
  GetClientRect(&client);
  const int right = m_rcWindow.right;  // the notice, not its shadow
  // 11 by 14 pixels, the size that DrawTip copies from the bitmap; the two must change together.
  // Clicks are tested against this area even if no bitmap was loaded.
  m_rcClose.SetRect(right - 16, m_sizeMargin.cy + 2, right - 5, m_sizeMargin.cy + 16);

  // Shown without activation, so the user's window keeps the focus.
  ShowWindow(SW_SHOWNOACTIVATE);
  m_nDelay = nDelay;
  // With a delay of 0 there is no timer, and the notice stays until it is closed some other way.
  if (nDelay) SetTimer(m_nEventID, nDelay, nullptr);
  return TRUE;
}

int CTivTipWnd::FirstLineTop() const {
  int y = m_sizeMargin.cy + 2;
  // With a margin of 10 and a line space of 18 the text starts at 30 below a title; without one it
  // moves up to 7.
  y += m_strTitle.IsEmpty() ? -(m_sizeMargin.cy / 2) : m_nLineSpace;
  return y;
}

void CTivTipWnd::DrawTip(CDC* pDC) {
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  if ((m_dwTipStyle & TWS_XT_DROPSHADOW) && !m_rcShadow.IsRectEmpty()) DrawShadowRect(pDC, m_rcShadow);
  pDC->FillSolidRect(m_rcWindow, m_crBackColor);
  if (m_dwTipStyle & TWS_XT_THICKBORDER) {
    pDC->Draw3dRect(m_rcWindow, RGB(0, 0, 0), RGB(0, 0, 0));
    // A second line inside the right and bottom edges makes those two sides 2 pixels thick, the
    // others 1.
    pDC->FillSolidRect(m_rcWindow.right - 2, m_rcWindow.top, 1, m_rcWindow.Height(), RGB(0, 0, 0));
    pDC->FillSolidRect(m_rcWindow.left, m_rcWindow.bottom - 2, m_rcWindow.Width(), 1, RGB(0, 0, 0));
  } else {
    COLORREF frame = CXTPColorManager::Instance().GetColor(COLOR_3DDKSHADOW);
    pDC->Draw3dRect(m_rcWindow, frame, frame);
  }
  pDC->SetBkMode(TRANSPARENT);
  // Keeps the font found on entry. The later switch to the normal font ignores its return value,
  // so this one is restored at the end.
  CFont* old = pDC->SelectObject(&data.fontBold);
  if (!m_strTitle.IsEmpty()) {
    pDC->SetTextColor(kTitleColour);
    pDC->TextOut(m_sizeMargin.cx, m_sizeMargin.cy + 2, m_strTitle);
  }
  if (m_bmpClose.GetSafeHandle()) {
    CDC mem;
    if (mem.CreateCompatibleDC(pDC)) {
      CBitmap* oldBmp = mem.SelectObject(&m_bmpClose);
      pDC->BitBlt(m_rcClose.left, m_rcClose.top, 11, 14, &mem, 0, 0, SRCCOPY);
      // The bitmap must leave the memory context before that context is destroyed.
      mem.SelectObject(oldBmp);
    }
  }
  pDC->SelectObject(&data.fontNormal);
  pDC->SetTextColor(RGB(0, 0, 0));
  int y = FirstLineTop();
  if (m_arStrings.GetSize() == 0) {
    pDC->TextOut(m_sizeMargin.cx, y, m_strTipText);
  } else {
    // All lines share one font, so the height of the first serves as the step for the rest.
    const int step = pDC->GetTextExtent(m_arStrings[0].IsEmpty() ? CString(" ") : m_arStrings[0]).cy;
    for (INT_PTR i = 0; i < m_arStrings.GetSize(); ++i, y += step) pDC->TextOut(m_sizeMargin.cx, y, m_arStrings[i]);
  }
  pDC->SelectObject(old);
}

void CTivTipWnd::OnPaint() {
  CPaintDC dc(this);
  DrawTip(&dc);
}

void CTivTipWnd::OnLButtonUp(UINT, CPoint point) {
  if (!m_rcClose.PtInRect(point)) return;
  KillTimer(m_nEventID);
  DestroyWindow();
}

// Button presses end here without reaching the base class; the close box reacts when the button is
// released.
void CTivTipWnd::OnLButtonDown(UINT, CPoint) {}
void CTivTipWnd::OnRButtonDown(UINT, CPoint) {}

void CTivTipWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == m_nEventID) {
    // A window timer repeats until it is killed, and one expiry is enough here.
    KillTimer(m_nEventID);
    DestroyWindow();
    return;
  }
  CWnd::OnTimer(nIDEvent);
}

void CTivTipWnd::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  KillTimer(m_nEventID);
  DestroyWindow();
  // Members are read after DestroyWindow, so the object must outlive its window. The repaint
  // clears what the shadow left on the window below, or on the desktop if there is no parent
  // window.
  if (m_dwTipStyle & TWS_XT_DROPSHADOW) {
    HWND under = (m_pParentWnd && ::IsWindow(m_pParentWnd->GetSafeHwnd())) ? m_pParentWnd->GetSafeHwnd()
                                                                           : ::GetDesktopWindow();
    ::RedrawWindow(under, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  }
}
