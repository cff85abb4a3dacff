// Pie contents: slices by their share of the absolute values, pulled-out slices, labels by
// the canvas's legend flags, and the legend column of colour boxes and names.
#include <algorithm>
#include <cmath>

#include "miniplot/miniplot.h"

namespace miniplot {

namespace {

// Turns points into pie slices whose angles follow the absolute values, with labels and an
// optional legend column. CalcValue has to run first, since it sets the total that shares are
// divided by, the margin flag, and the longest name, whose being empty also means "no legend
// column". CreateActionBase then walks the points once, carrying the start angle along, and adds a
// slice action and perhaps a legend row for each non-null point. Label actions are added at the
// end. The actions hold copies of what they paint and do not go back to the content.
constexpr double kPi = 3.14159265358979323846;

// Counts UTF-16 units and not bytes, so a double-byte character of the ANSI code page counts once.
// Called without a buffer, MultiByteToWideChar only returns the length needed; if it fails with 0,
// the byte length is used.
int Characters(const CString& text) {
  if (text.IsEmpty()) return 0;
  const int n = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), nullptr, 0);
  return n > 0 ? n : text.GetLength();
}

// Null when the content is in no sub-canvas, so callers have to check. The cast relies on the
// parent of a sub-canvas being a CCanvas.
const CCanvas* CanvasOf(const CContent* pContent) {
  const CSubCanvas* pSub = pContent->GetSubCanvas();
  return pSub ? static_cast<const CCanvas*>(pSub->m_pParent) : nullptr;
}

}  // namespace

// The base class is given CONTENT_LINE as the kind; the pie's own CreateActionBase does not look
// at it.
CContentPie::CContentPie(CXAxisBase* pXAxis, const char* lpszCode, const char* lpszName)
    : CContent(CONTENT_LINE, pXAxis, lpszCode, lpszName) {}

CContentPie::~CContentPie() = default;

void CContentPie::AddPoint(double x, double y, const char* lpszText, double a, double b, double c) {
  InsertPoint(static_cast<int>(m_arPoints.GetSize()), x, y, lpszText, a, b, c);
}

// The parameters have meanings of their own for a pie: a holds the slice colour as a number, a
// nonzero x later pulls the slice out, and the last two are ignored. An index equal to the size
// appends; one outside 0 to size throws.
void CContentPie::InsertPoint(int nIndex, double x, double y, const char* lpszText, double a, double, double) {
  if (nIndex < 0 || nIndex > m_arPoints.GetSize()) AfxThrowInvalidArgException();
  // The step through long long keeps the low 32 bits of a negative number, where a direct
  // conversion from double to unsigned would be undefined. NaN and infinity become colour 0.
  const auto colour = std::isfinite(a) ? static_cast<COLORREF>(static_cast<unsigned long long>(static_cast<long long>(a)))
                                       : COLORREF{0};
  m_arPoints.InsertAt(nIndex, new CPointPie(x, Round8(y), lpszText, colour));
}

void CContentPie::CalcValue() {
  double total = 0;
  m_strLongest.Empty();
  int longest = 0;
  for (INT_PTR i = 0; i < m_arPoints.GetSize(); ++i) {
    const CPointBase* p = m_arPoints[i];
    if (!p) continue;
    total += std::fabs(p->m_dY);
    const int n = Characters(p->m_strText);
    // The strict comparison keeps the first of several names of equal length. Length is in
    // characters, not in measured pixels.
    if (n > longest) {
      longest = n;
      m_strLongest = p->m_strText;
    }
  }
  // A total of 1 in place of 0 lets the shares be divided without a check; all of them are then 0.
  m_dTotal = total == 0 ? 1 : total;
  const CCanvas* pCanvas = CanvasOf(this);
  // The legend column exists only with a nonzero legend setting and a switch of 0. In the other
  // cases the labels carry the names or no legend is wanted.
  if (!pCanvas || pCanvas->GetLegend() == 0 || pCanvas->GetLegendSwitch() != 0) m_strLongest.Empty();
  m_bMargin = 1;
}

// The share uses the absolute value, but the printed value keeps its sign: -25 of a total of 100
// gives 25.00% beside the negative value. A switch other than 0, 1 or 2 with the legend on leaves
// the text empty, and CPieTextAction::Draw then paints nothing.
CString CContentPie::LabelText(const CPointBase* p) const {
  const CCanvas* pCanvas = CanvasOf(this);
  const int legend = pCanvas ? pCanvas->GetLegend() : 0;
  const int sw = pCanvas ? pCanvas->GetLegendSwitch() : 0;
  const double share = std::fabs(p->m_dY) / m_dTotal * 100;
  const CString value = FormatValue(p->m_dY, m_nDecimals, m_nFractionBase, m_nFractionDigits, FALSE, m_strUnit);
  CString text;
  if (legend == 0 || sw == 0) text.Format("%.2f%%\n(%s)", share, static_cast<LPCSTR>(value));
  else if (sw == 1) text.Format("%.2f%%\n%s", share, static_cast<LPCSTR>(p->m_strText));
  else if (sw == 2) text.Format("%s\n%s", static_cast<LPCSTR>(p->m_strText), static_cast<LPCSTR>(value));
  return text;
}

CAction* CContentPie::CreateActionBase(CRect rect, CGDIpGraph* pGraph) {
  auto* pRoot = new CAction;
  // The untrimmed rectangle is kept as the clip of the slices; the layout below works with one
  // that starts 20 pixels lower.
  const CRect plot = rect;
  rect.top += 20;
  float rowHeight = 0;
  CRect row(0, 0, 0, 0);
  int right = rect.right;
  const bool legend = !m_strLongest.IsEmpty();
  if (legend) {
    Gdiplus::RectF size;
    pGraph->MeasureText(&size, m_strLongest, '0');
    // The name width is capped at 80, so one long name cannot squeeze the pie. The 30 added below
    // make room for the colour box and the gap.
    const float w = std::min(size.Width, 80.0f);
    rowHeight = size.Height;
    const float column = w + 30;
    row = CRect(static_cast<int>(rect.right - column), rect.top, rect.right, static_cast<int>(rect.top + rowHeight));
    right = static_cast<int>(rect.right - column);
  }
  // The pie is the largest square that fits, less the margin. With left 0, right 310, top 20 and
  // bottom 320, d is 300 - 30 = 270, and the square starts at (20, 35).
  int d = std::min(right - rect.left, rect.bottom - rect.top);
  if (m_bMargin) d -= 30;
  const int squareLeft = (rect.left + right - d) / 2, squareTop = (rect.top + rect.bottom - d) / 2;
  const double r = d / 2.0;
  const double cx = squareLeft + r, cy = squareTop + r;
  CArray<_PIETEXT_INFO_, const _PIETEXT_INFO_&> labels;
  double start = 0;  // degrees, counter-clockwise from three o'clock
  for (INT_PTR i = 0; i < m_arPoints.GetSize(); ++i) {
    const CPointBase* p = m_arPoints[i];
    if (!p) continue;
    const double sweep = std::fabs(p->m_dY) / m_dTotal * 360;
    const double mid = (start + sweep / 2) * kPi / 180;
    double x = cx, y = cy;
    // A nonzero x moves the slice a tenth of the radius along its middle angle, 10 pixels for r =
    // 100. Y is subtracted because angles run counter-clockwise while rows grow downwards.
    if (p->m_dX != 0) {
      x += RoundHalfUp(0.1 * r * std::cos(mid));
      y -= RoundHalfUp(0.1 * r * std::sin(mid));
    }
    // The box of the centre, the arc's ends and its points at multiples of 90 degrees.
    double l = x, t = y, rr = x, b = y;
    auto take = [&](double degrees) {
      const double a = degrees * kPi / 180;
      const double px = x + r * std::cos(a), py = y - r * std::sin(a);
      l = std::min(l, px), rr = std::max(rr, px), t = std::min(t, py), b = std::max(b, py);
    };
    take(start);
    take(start + sweep);
    // An arc can reach beyond its two ends only at a multiple of 90 degrees. For start 30 and
    // sweep 100 the loop takes 90 and stops before 180.
    for (double q = std::ceil(start / 90) * 90; q < start + sweep; q += 90) take(q);
    const Gdiplus::RectF box(static_cast<float>(l), static_cast<float>(t), static_cast<float>(rr - l),
                             static_cast<float>(b - t));
    const COLORREF clr = static_cast<const CPointPie*>(p)->m_clr;
    // The angles are negated because GDI+ measures them clockwise.
    pRoot->AddChild(new CContentPieAction(static_cast<float>(x), static_cast<float>(y), r, -start, -sweep, box, clr, plot));
    // The label's centre lies at 65% of the radius on the middle angle, and moves along with a
    // pulled-out slice.
    _PIETEXT_INFO_ info{box.X, box.Y, box.Width, box.Height, static_cast<float>(x + 0.65 * r * std::cos(mid)),
                        static_cast<float>(y - 0.65 * r * std::sin(mid)), LabelText(p), clr};
    labels.Add(info);
    if (legend) {
      pRoot->AddChild(new CLegendAction(clr, row, p->m_strText));
      // Rows are stacked by moving the same rectangle down, so a null point leaves no gap.
      row.OffsetRect(0, static_cast<int>(rowHeight));
    }
    start += sweep;
  }
  // Labels wait until all slices are added, so that no slice follows a label in the list.
  for (INT_PTR i = 0; i < labels.GetSize(); ++i) pRoot->AddChild(new CPieTextAction(labels[i]));
  return pRoot;
}

// ---- Slices -------------------------------------------------------------------------------

CContentPieAction::CContentPieAction(float fX, float fY, double dRadius, double dStart, double dSweep,
                                     const Gdiplus::RectF& box, COLORREF clr, const RECT& rcPlot)
    : m_fX(fX), m_fY(fY), m_dRadiusX(dRadius), m_dRadiusY(dRadius), m_dStart(dStart), m_dSweep(dSweep),
      m_fBoxLeft(box.X), m_fBoxTop(box.Y), m_fBoxWidth(box.Width), m_fBoxHeight(box.Height), m_color(ToARGB(255, clr)),
      m_darkColor(ToARGB(255, RGB(GetRValue(clr) * 145 / 255, GetGValue(clr) * 145 / 255, GetBValue(clr) * 145 / 255))),
      m_nLeft(rcPlot.left), m_nTop(rcPlot.top), m_nRight(rcPlot.right), m_nBottom(rcPlot.bottom) {}

CContentPieAction::~CContentPieAction() { delete m_pClip; }

void CContentPieAction::PreDraw(CGDIpGraph* pGraph) {
  m_nSavedSmoothing = pGraph->m_pGraphics->GetSmoothingMode();
  pGraph->m_pGraphics->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  // A region left from an earlier PreDraw without its PostDraw is freed before the new one is
  // made.
  delete m_pClip;
  m_pClip = new Gdiplus::Region(Gdiplus::Rect(m_nLeft, m_nTop, m_nRight - m_nLeft, m_nBottom - m_nTop));
  pGraph->m_pGraphics->SetClip(m_pClip);
}

void CContentPieAction::Draw(CGDIpGraph* pGraph) {
  const float left = std::trunc(static_cast<float>(m_fX - m_dRadiusX)), top = std::trunc(static_cast<float>(m_fY - m_dRadiusY));
  const float right = std::trunc(static_cast<float>(m_fX + m_dRadiusX)), bottom = std::trunc(static_cast<float>(m_fY + m_dRadiusY));
  Gdiplus::GraphicsPath path;
  // A single slice sweeps the full 360 degrees. An ellipse avoids the radius line that a pie
  // outline would show.
  if (std::fabs(m_dSweep) >= 360) path.AddEllipse(left, top, right - left, bottom - top);
  else path.AddPie(left, top, right - left, bottom - top, static_cast<float>(m_dStart), static_cast<float>(m_dSweep));
  // The gradient changes only from left to right, so a strip one pixel high is enough and tiling
  // repeats it over the slice. The width is held at 1 or more because GDI+ rejects an empty
  // gradient rectangle.
  const Gdiplus::RectF span(m_fBoxLeft, m_fY, std::max(m_fBoxWidth, 1.0f), 1);
  Gdiplus::LinearGradientBrush brush(span, Gdiplus::Color(m_color), Gdiplus::Color(m_darkColor),
                                     Gdiplus::LinearGradientModeHorizontal);
  brush.SetWrapMode(Gdiplus::WrapModeTile);
  pGraph->m_pGraphics->FillPath(&brush, &path);
  Gdiplus::Pen pen(Gdiplus::Color(255, 255, 255, 255), 1.0f);
  pGraph->m_pGraphics->DrawPath(&pen, &path);
}

void CContentPieAction::PostDraw(CGDIpGraph* pGraph) {
  pGraph->m_pGraphics->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSavedSmoothing));
  pGraph->m_pGraphics->ResetClip();
  delete m_pClip;
  m_pClip = nullptr;
}

// ---- Labels and legend rows ------------------------------------------------------------------

CPieTextAction::CPieTextAction(const _PIETEXT_INFO_& info)
    : m_fBoxLeft(info.fBoxLeft), m_fBoxTop(info.fBoxTop), m_fBoxWidth(info.fBoxWidth), m_fBoxHeight(info.fBoxHeight),
      m_color(ToARGB(255, info.clr)), m_fX(info.fX), m_fY(info.fY), m_strText(info.strText) {}

// Only the width is compared, against the box around the slice. The measured size is handed back
// even when the text does not fit, which spares Draw a second measurement.
bool CPieTextAction::Fits(CGDIpGraph* pGraph, Gdiplus::RectF* pMeasured) const {
  Gdiplus::RectF size;
  pGraph->MeasureText(&size, m_strText, '1');
  if (pMeasured) *pMeasured = size;
  return size.Width <= m_fBoxWidth;
}

void CPieTextAction::Draw(CGDIpGraph* pGraph) {
  if (m_strText.IsEmpty()) return;
  Gdiplus::RectF size;
  // A label too wide for its slice is left out as a whole and is not shortened.
  if (!Fits(pGraph, &size)) return;
  pGraph->DrawTextColor(Gdiplus::RectF(m_fX - size.Width / 2, m_fY - size.Height / 2, size.Width, size.Height),
                        pGraph->m_clrBack, '1', m_strText);
}

CLegendAction::CLegendAction(COLORREF clr, const RECT& rect, const CString& strText)
    : m_color(ToARGB(255, clr)), m_nLeft(rect.left), m_nTop(rect.top), m_nRight(rect.right), m_nBottom(rect.bottom),
      m_strText(strText) {}

void CLegendAction::Draw(CGDIpGraph* pGraph) {
  Gdiplus::Graphics* g = pGraph->m_pGraphics;
  // The clip cuts a name that is wider than the capped column. ResetClip at the end removes it, so
  // this action leaves no clip behind.
  g->SetClip(Gdiplus::Rect(m_nLeft, m_nTop, m_nRight - m_nLeft, m_nBottom - m_nTop));
  Gdiplus::SolidBrush box{Gdiplus::Color(m_color)};
  // The box is 15 wide and 2 pixels short of the row at top and bottom, so stacked boxes stay
  // apart. Text starts at 18, which leaves a gap of 3.
  g->FillRectangle(&box, static_cast<float>(m_nLeft), static_cast<float>(m_nTop + 2), 15.0f,
                   static_cast<float>(m_nBottom - m_nTop - 4));
  Gdiplus::RectF size;
  pGraph->MeasureText(&size, m_strText, '0');
  pGraph->DrawText(m_strText, Gdiplus::RectF(static_cast<float>(m_nLeft + 18), static_cast<float>(m_nTop), size.Width,
                                             size.Height),
                   '0');
  g->ResetClip();
}

}  // namespace miniplot
