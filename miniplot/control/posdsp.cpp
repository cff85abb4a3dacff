// The cross line's tooltips: a line of text in the chart background colour on the
// cross-line colour, darkened.
#include "control/dibsection.h"
#include "control/windowclass.h"
#include "miniplot/control.h"

namespace miniplot {

// Shows one line of centred text in its own window, drawn through CGDIpGraph into a back buffer
// and copied to the screen in one step. SetText stores the text and asks for an immediate repaint;
// OnPaint measures the text and leaves its width in m_fTextWidth, which therefore belongs to the
// text last painted. The canvas is held by pointer and read again while painting, so it must
// outlive the window.
BEGIN_MESSAGE_MAP(CPosDSP, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CPosDSP::CPosDSP(COLORREF clrCross, CCanvas* pCanvas)
    : m_pCanvas(pCanvas), m_clrText(pCanvas ? pCanvas->m_clrBack : RGB(255, 255, 255)) {
  // Scales a channel by 225/255 with rounding, so 255 becomes 225 and 128 becomes 113.
  auto dark = [](int c) { return static_cast<Gdiplus::ARGB>(MulDiv(c, 225, 255)); };
  m_backColor = 0xFF000000u | (dark(GetRValue(clrCross)) << 16) | (dark(GetGValue(clrCross)) << 8) |
                dark(GetBValue(clrCross));
  miniplot_detail::RegisterControlClass(AfxGetInstanceHandle(), MINIPLOT_TIP_CLASS);
}

CPosDSP::~CPosDSP() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

void CPosDSP::SetText(const CString& strText, BOOL bForce) {
  if (strText == m_strText && !bForce) return;
  m_strText = strText;
  if (GetSafeHwnd()) {
    InvalidateRect(nullptr, FALSE);
    UpdateWindow();
  }
}

// OnPaint covers the whole client area, so claiming the erase is done avoids a flash between two
// paints.
BOOL CPosDSP::OnEraseBkgnd(CDC*) { return TRUE; }

void CPosDSP::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (rc.Width() <= 0 || rc.Height() <= 0 || !m_pCanvas) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  HBITMAP hbm = miniplot_detail::CreateBackBufferBitmap(dc.GetSafeHdc(), rc.Width(), rc.Height());
  if (!hbm) return;
  HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), hbm);
  {
    CGDIpGraph graph(mem.GetSafeHdc(), m_pCanvas->m_clrBack, m_pCanvas->GetFont(), m_clrText, -1, -1, 0);
    Gdiplus::SolidBrush back{Gdiplus::Color(m_backColor)};
    graph.m_pGraphics->FillRectangle(&back, 0, 0, rc.Width(), rc.Height());
    Gdiplus::RectF size;
    graph.MeasureText(&size, m_strText, '0');
    m_fTextWidth = size.Width;
    graph.DrawText(m_strText, Gdiplus::RectF((rc.Width() - size.Width) / 2, 0, size.Width, size.Height), '0');
  }
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  ::SelectObject(mem.GetSafeHdc(), old);
  ::DeleteObject(hbm);
}

}  // namespace miniplot
