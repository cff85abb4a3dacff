// The drawing context, the action tree and the structural actions.
#include <string>

#include "miniplot/drawing.h"

namespace miniplot {

namespace {

// Carries out the drawing of a chart with GDI+. CGDIpGraph bundles the graphics object, fonts,
// brush and text format for one HDC and derives the axis strip sizes from a measured "9"; the
// actions draw through it. Walk runs an action's PreDraw and Draw, then its children, then
// PostDraw, so children paint over their parent. Text comes in the ANSI code page and passes
// through Wide, which yields an empty string for null or failed input and cuts off the terminating
// null: "abc" is counted as 4 and returned as 3.
std::u16string Wide(LPCSTR text) {
  std::u16string out;
  if (!text || !*text) return out;
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 1) return out;
  out.resize(static_cast<size_t>(n));
  MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

}  // namespace

CGDIpGraph::CGDIpGraph(HDC hDC, COLORREF clrBack, const LOGFONTA& logFont, COLORREF clrFont, int nXAxisLines,
                       int nYAxisChars, int nYAxisSide)
    : m_hDC(hDC),
      m_clrBack(clrBack),
      m_nMarginLeft(0),
      m_nMarginTop(0),
      m_nMarginRight(0),
      m_nMarginBottom(0),
      m_nYAxisSide(nYAxisSide) {
  m_pGraphics = new Gdiplus::Graphics(hDC);
  m_pGraphics->SetPageUnit(Gdiplus::UnitPixel);
  m_pGraphics->SetSmoothingMode(Gdiplus::SmoothingModeHighSpeed);
  m_pFont = new Gdiplus::Font(hDC, &logFont);
  LOGFONTA bold = logFont;
  bold.lfWeight = FW_BOLD;
  m_pBoldFont = new Gdiplus::Font(hDC, &bold);
  m_pTextBrush = new Gdiplus::SolidBrush(Gdiplus::Color(ToARGB(clrFont)));
  m_pFormat = new Gdiplus::StringFormat;
  m_pFormat->SetAlignment(Gdiplus::StringAlignmentCenter);
  m_pFormat->SetLineAlignment(Gdiplus::StringAlignmentCenter);
  Gdiplus::RectF nine;
  // The length -1 means a null-terminated string, and the zero-sized layout rectangle leaves the
  // measurement unbounded.
  m_pGraphics->MeasureString(u"9", -1, m_pFont, Gdiplus::RectF(0, 0, 0, 0), nullptr, &nine);
  m_fCharWidth = nine.Width;
  m_fCharHeight = nine.Height;
  // With a character height of 14, two lines give a strip of 35 pixels.
  m_fXAxisHeight = m_fCharHeight * static_cast<float>(nXAxisLines) + 7;
  m_fYAxisWidth = m_fCharWidth * static_cast<float>(nYAxisChars) + 7;
}

CGDIpGraph::~CGDIpGraph() {
  // The graph owns these five objects, while the HDC stays with the caller.
  delete m_pGraphics;
  delete m_pFont;
  delete m_pBoldFont;
  delete m_pTextBrush;
  delete m_pFormat;
}

void CGDIpGraph::MeasureText(Gdiplus::RectF* pOut, LPCSTR lpszText, char cBold) {
  if (!pOut) return;
  *pOut = Gdiplus::RectF();
  const std::u16string text = Wide(lpszText);
  // Only '1' selects the bold font. Measure and draw with the same flag, or the text will not
  // match its rectangle.
  m_pGraphics->MeasureString(text.c_str(), static_cast<INT>(text.size()), cBold == '1' ? m_pBoldFont : m_pFont,
                             Gdiplus::RectF(0, 0, 0, 0), nullptr, pOut);
}

void CGDIpGraph::DrawText(LPCSTR lpszText, const Gdiplus::RectF& rc, char cBold) {
  const std::u16string text = Wide(lpszText);
  m_pGraphics->DrawString(text.c_str(), static_cast<INT>(text.size()), cBold == '1' ? m_pBoldFont : m_pFont, rc,
                          m_pFormat, m_pTextBrush);
}

void CGDIpGraph::DrawTextColor(const Gdiplus::RectF& rc, COLORREF clr, char cBold, LPCSTR lpszText) {
  const std::u16string text = Wide(lpszText);
  Gdiplus::SolidBrush brush(Gdiplus::Color(ToARGB(clr)));
  m_pGraphics->DrawString(text.c_str(), static_cast<INT>(text.size()), cBold == '1' ? m_pBoldFont : m_pFont, rc,
                          m_pFormat, &brush);
}

void CGDIpGraph::DrawTextBrush(LPCSTR lpszText, const Gdiplus::RectF& rc, Gdiplus::Brush* pBrush) {
  if (!pBrush) return;
  const std::u16string text = Wide(lpszText);
  m_pGraphics->DrawString(text.c_str(), static_cast<INT>(text.size()), m_pFont, rc, m_pFormat, pBrush);
}

void ExcludeYAxisStrip(CGDIpGraph* pGraph, RECT* pRect, int nGap) {
  if (pGraph) ExcludeYAxisStrip(pGraph->m_fYAxisWidth, pGraph->m_nYAxisSide, pRect, nGap);
}

void ExcludeYAxisStrip(float w, int nSide, RECT* pRect, int nGap) {
  if (!pRect) return;
  // With strip width 40 and gap 5, a rectangle from 0 to 300 becomes 5 to 255 for a right axis, 45
  // to 295 for a left one and 45 to 255 otherwise.
  const int gw = static_cast<int>(static_cast<float>(nGap) + w);
  switch (nSide) {
    case YAXIS_RIGHT:
      pRect->left += nGap;
      pRect->right -= gw;
      break;
    case YAXIS_LEFT:
      pRect->left += static_cast<int>(w + static_cast<float>(nGap));
      pRect->right -= nGap;
      break;
    default:
      pRect->left += gw;
      pRect->right -= gw;
      break;
  }
}

CAction::~CAction() {
  // An action owns its children, so each must come from new and belong to one parent only.
  for (INT_PTR i = 0; i < m_arChild.GetSize(); ++i) delete m_arChild[i];
  m_arChild.RemoveAll();
}

void CAction::PreDraw(CGDIpGraph*) {}
void CAction::Draw(CGDIpGraph*) {}
void CAction::PostDraw(CGDIpGraph*) {}

void CAction::Walk(CGDIpGraph* pGraph) {
  PreDraw(pGraph);
  Draw(pGraph);
  for (INT_PTR i = 0; i < m_arChild.GetSize(); ++i) m_arChild[i]->Walk(pGraph);
  PostDraw(pGraph);
}

void CCanvasAction::Draw(CGDIpGraph* pGraph) {
  Gdiplus::Graphics* g = pGraph->m_pGraphics;
  Gdiplus::SolidBrush back{Gdiplus::Color(m_color)};
  g->FillRectangle(&back, 0, 0, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
  if (!m_bDrawFrame) return;
  const float w = pGraph->m_fYAxisWidth;
  int x = m_rect.left, y = m_rect.top, r = m_rect.right;
  const int b = m_rect.bottom;
  switch (pGraph->m_nYAxisSide) {
    case YAXIS_RIGHT:
      x = m_rect.left - 1;
      y = m_rect.top - 1;
      // The 2 added here is taken off again in DrawRectangle: with right 300, w 40 and no margins,
      // r is 262, x is -1, the width is 261 and the frame's edge lands at 260, where the axis
      // strip begins.
      r = m_rect.right - static_cast<int>(w - 2);
      break;
    case YAXIS_LEFT:
      x = m_rect.left + static_cast<int>(w);
      y = m_rect.top - 1;
      // The far edge lands at right + 1, just outside the canvas rectangle, since there is no axis
      // strip on that side.
      r = m_rect.right + 3;
      break;
    default:
      x = m_rect.left + static_cast<int>(w);
      y = m_rect.top - 1;
      r = m_rect.right - static_cast<int>(w - 2);
      break;
  }
  y += pGraph->m_nMarginTop;
  x += pGraph->m_nMarginLeft;
  r -= pGraph->m_nMarginRight;
  // The height is the bottom edge less y, so the top margin must already be in y. With b 200, an
  // axis height of 30, y -1 and no margins it is 200 - 29 + 1 = 172.
  const int height = b - static_cast<int>(pGraph->m_fXAxisHeight - 1) - pGraph->m_nMarginBottom - y;
  Gdiplus::Pen pen(Gdiplus::Color(m_frameColor), 2);
  g->DrawRectangle(&pen, x, y, r - x - 2, height);
}

void CSubCanvasAction::Draw(CGDIpGraph* pGraph) {
  Gdiplus::Pen pen(Gdiplus::Color(m_color), 1);
  // Only the bottom edge is drawn, as a one-pixel line that separates this area from what lies
  // below.
  pGraph->m_pGraphics->DrawLine(&pen, m_rect.left, m_rect.bottom, m_rect.right - 1, m_rect.bottom);
}

}  // namespace miniplot
