// The drawing of plain contents: the placement of their points, lines, gradient lines and
// histograms, the y-value label, and base lines with their crossings.
#include <algorithm>
#include <cmath>
#include <memory>

#include "miniplot/series.h"

namespace miniplot {

namespace {

// Data points become pixel positions, and those become action objects that hold copies and paint
// later. CContent places its points, compares neighbouring pairs with the base lines to record
// crossings, and then hands the bare positions to a line, gradient or histogram action. Base line
// actions copy the recorded crossings when they are built, so CreateActionBase has to run before
// CreateBaseLineAction for the dots to appear. When line actions are painted, PreDraw sets
// smoothing and clip, and PostDraw undoes both.
constexpr float kEpsilon = 1.1920929e-07f;

// The new region belongs to the caller's pointer until ResetClipOf deletes it. The old pointer
// value is overwritten without a delete, so every call needs its ResetClipOf before the next one.
void SetClipTo(Gdiplus::Graphics* g, const CRect& r, Gdiplus::Region** ppClip) {
  *ppClip = new Gdiplus::Region(Gdiplus::Rect(r.left, r.top, r.right - r.left, r.bottom - r.top));
  g->SetClip(*ppClip);
}

// ResetClip removes clipping altogether and does not bring back an earlier clip. The pointer is
// nulled so that a later delete, as in the destructor of CLineActionBase, does nothing.
void ResetClipOf(Gdiplus::Graphics* g, Gdiplus::Region** ppClip) {
  g->ResetClip();
  delete *ppClip;
  *ppClip = nullptr;
}

// DrawLines needs at least two points; with none or one, nothing is drawn.
void Polyline(Gdiplus::Graphics* g, Gdiplus::Pen* pen, const CArray<Gdiplus::PointF, const Gdiplus::PointF&>& pts) {
  if (pts.GetSize() >= 2) g->DrawLines(pen, pts.GetData(), static_cast<INT>(pts.GetSize()));
}

}  // namespace

// ---- Placement and base lines ---------------------------------------------------------

void CContent::PlacePoints(const CRect& rect, CArray<_PLACED_POINT, const _PLACED_POINT&>& out) {
  // Two ways of placing follow: by x value for all points, or by visible slot on a time axis. The
  // output is emptied first, so a missing sub-canvas or axis yields an empty list and not a stale
  // one.
  out.RemoveAll();
  CSubCanvas* pSub = GetSubCanvas();
  if (!pSub || !m_pXAxis) return;
  // A null entry counts as the value 0 here; the loops below skip null entries as points of their
  // own.
  auto value = [&](int i) { return m_arPoints[i] ? m_arPoints[i]->m_dY : 0.0; };
  // A visible count of -1 means the axis has no slots to walk, so every non-null point is placed
  // from its own x.
  if (m_pXAxis->GetVisibleCount() == -1) {
    for (int i = 0; i < m_arPoints.GetSize(); ++i) {
      const CPointBase* p = m_arPoints[i];
      if (!p) continue;
      out.Add(_PLACED_POINT{i, p->m_dY, pSub->ValueToPoint(this, 0, p->m_dX, p->m_dY, rect)});
    }
  } else {
    if (m_arPoints.GetSize() == 0 || m_arIndexMap.GetSize() == 0) return;
    // The cast relies on only time axes reporting a visible count other than -1.
    auto* pTime = static_cast<CXAxisTime*>(m_pXAxis);
    int first = -1, last = -1;
    m_pXAxis->GetVisibleRange(first, last);
    if (first < 0) return;
    for (int k = first; k <= last; ++k) {
      // m_arIndexMap leads from a key's slot to an index in m_arPoints. The slot and the point
      // index differ as soon as the axis holds keys this content lacks.
      const int p = m_arIndexMap[k];
      const CPointBase* pt = m_arPoints[p];
      // The mapped point may carry another key than the slot's. Such a slot is left out, so a
      // point is not drawn under a key that is not its own.
      if (!pt || pt->m_dX != pTime->m_arKeys[k]) continue;
      // Before the first visible point, its predecessor is added one column left of the plot, so
      // that a line enters from the edge and a crossing on the way in is found. With a plot from 0
      // to 300 and 60 visible slots, its X is 0 - 300 / 60 = -5.
      if (out.GetSize() == 0 && p > 0) {
        Gdiplus::PointF before = pSub->ValueToPoint(this, -1, 0, value(p - 1), rect);
        before.X = static_cast<float>(rect.left - (rect.right - rect.left) / m_pXAxis->GetVisibleCount());
        out.Add(_PLACED_POINT{p - 1, value(p - 1), before});
      }
      out.Add(_PLACED_POINT{p, pt->m_dY, pSub->ValueToPoint(this, k, pt->m_dX, pt->m_dY, rect)});
    }
  }
}

// Gives the x at which the segment meets row r. From (0, 0) to (10, 20) with r = 5 the slope is 2
// and the result (5 - (20 - 2 * 10)) / 2 = 2.5. Vertical and level segments return x2, which
// avoids a division by zero.
float CContent::CrossColumn(float x1, float y1, float x2, float y2, float r) {
  if (x2 == x1 || y2 == y1) return x2;
  const float m = (y2 - y1) / (x2 - x1);
  return (r - (y2 - m * x2)) / m;
}

// Crossings are detected on data values and only then turned into pixels. They are appended to the
// base line's m_arCross, which is not emptied here.
void CContent::CheckBaseLine(int nIndex, double dPrev, float x1, float y1, float x2, float y2, CRect rect) {
  CSubCanvas* pSub = GetSubCanvas();
  if (!pSub) return;
  const double q = m_arPoints[nIndex] ? m_arPoints[nIndex]->m_dY : 0;
  for (INT_PTR i = 0; i < m_arBaseLines.GetSize(); ++i) {
    CBaseLine* pLine = m_arBaseLines[i];
    if (pLine->m_bMarkCross != 1 || pLine->m_nOrientation != 0) continue;
    const double u = pLine->m_dValue;
    // The interval is open at the previous value and closed at the new one, so a point lying
    // exactly on the line counts once. For a line at 10, the step 8 to 10 is a crossing, and the
    // following step 10 to 12 is not.
    if (!((dPrev < u && u <= q) || (dPrev > u && u >= q))) continue;
    const float r = pSub->ValueToPoint(this, -1, 0, u, rect).Y;
    pLine->m_arCross.Add(Gdiplus::PointF(CrossColumn(x1, y1, x2, y2, r), r));
  }
}

// Adds an action for every base line, even one without a position: pos stays -1 then, and
// CBaseLineAction::Draw skips it.
void CContent::CreateBaseLineAction(CAction* pParent, CRect rect, CGDIpGraph*) {
  CSubCanvas* pSub = GetSubCanvas();
  for (INT_PTR i = 0; i < m_arBaseLines.GetSize(); ++i) {
    const CBaseLine* pLine = m_arBaseLines[i];
    float pos = -1;
    if (pLine->m_nOrientation == 1) {
      CRect shrunk = rect;
      shrunk.DeflateRect(2, 2);
      float x = m_pXAxis ? m_pXAxis->XToPixel(pLine->m_dValue, shrunk) : -1;
      // On a time axis only a visible key has a column.
      if (x >= 0 && m_pXAxis->m_nKind == XAXIS_TIME) {
        const auto* pTime = static_cast<const CXAxisTime*>(m_pXAxis);
        bool visible = false;
        for (INT_PTR k = 0; k < pTime->m_arSlots.GetSize() && !visible; ++k) {
          visible = pTime->m_arSlots[k].dKey == pLine->m_dValue;
        }
        if (!visible) x = -1;
      }
      // Any negative column becomes exactly -1, because Draw tests for that one value. Other
      // columns are cut to a whole pixel.
      pos = x < 0 ? -1 : std::trunc(x);
    } else if (pSub) {
      pos = pSub->ValueToPoint(this, -1, 0, pLine->m_dValue, rect).Y;
    }
    pParent->AddChild(new CBaseLineAction(ToARGB(255, pLine->m_clr), rect, *pLine, pos));
  }
}

// Besides building the action, this fills the crossings of the base lines. The range test relies
// on the order of the CONTENT_ constants; kinds outside it give null.
CAction* CContent::CreateActionBase(CRect rect, CGDIpGraph*) {
  if (m_nKind < CONTENT_LINE || m_nKind > CONTENT_HISTOGRAM) return nullptr;
  CArray<_PLACED_POINT, const _PLACED_POINT&> placed;
  PlacePoints(rect, placed);
  CArray<Gdiplus::PointF, const Gdiplus::PointF&> pts;
  for (INT_PTR i = 0; i < placed.GetSize(); ++i) {
    // Pairs start at the second placed point. The extra point left of the plot takes part as the
    // first "previous" one.
    if (i > 0) {
      const _PLACED_POINT& a = placed[i - 1];
      const _PLACED_POINT& b = placed[i];
      CheckBaseLine(b.nIndex, a.dValue, a.pt.X, a.pt.Y, b.pt.X, b.pt.Y, rect);
    }
    pts.Add(placed[i].pt);
  }
  switch (m_nKind) {
    case CONTENT_LINE: return new CContentLine(ToARGB(255, m_clr1), rect, m_fWidth, m_nLineType, pts);
    case CONTENT_GRADIENT:
      return new CContentGLine(ToARGB(255, m_clr1), ToARGB(100, m_clr1), rect, m_fWidth, m_nLineType, pts);
    default: {
      CSubCanvas* pSub = GetSubCanvas();
      // Bars grow from the row of m_dBaseValue, up or down; the bottom of the plot stands in when
      // there is no sub-canvas.
      const float base = pSub ? pSub->ValueToPoint(this, -1, 0, m_dBaseValue, rect).Y : static_cast<float>(rect.bottom);
      return new CContentHistogram(m_clr1, m_clr2, rect, base, pts);
    }
  }
}

// ---- Lines ----------------------------------------------------------------------------

CLineActionBase::~CLineActionBase() { delete m_pClip; }

void CLineActionBase::PreDraw(CGDIpGraph* pGraph) {
  // The mode is kept so that PostDraw can give it back, as the Graphics object is shared with
  // whatever is drawn next.
  m_nSavedSmoothing = pGraph->m_pGraphics->GetSmoothingMode();
  pGraph->m_pGraphics->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  SetClipTo(pGraph->m_pGraphics, m_rect, &m_pClip);
}

void CLineActionBase::PostDraw(CGDIpGraph* pGraph) {
  pGraph->m_pGraphics->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSavedSmoothing));
  ResetClipOf(pGraph->m_pGraphics, &m_pClip);
}

void CLineActionBase::SetUpPen(Gdiplus::Pen* pPen) const {
  pPen->SetLineJoin(Gdiplus::LineJoinRound);
  // The range 0 to 4 covers the GDI+ styles from solid to dash-dot-dot. The next value, custom,
  // would need a dash pattern that is not set here.
  pPen->SetDashStyle(static_cast<Gdiplus::DashStyle>(std::clamp(m_nDash, 0, 4)));
}

CContentLine::CContentLine(Gdiplus::ARGB color, const RECT& rect, float fWidth, int nDash,
                           const CArray<Gdiplus::PointF, const Gdiplus::PointF&>& points)
    : CLineActionBase(color, rect, fWidth, nDash) {
  // The action keeps its own copy, since the caller's array is a local that is gone by the time of
  // drawing.
  m_arPoints.Copy(points);
}

void CContentLine::Draw(CGDIpGraph* pGraph) {
  Gdiplus::Pen pen(Gdiplus::Color(m_color), m_fWidth);
  SetUpPen(&pen);
  Polyline(pGraph->m_pGraphics, &pen, m_arPoints);
}

CContentGLine::CContentGLine(Gdiplus::ARGB color, Gdiplus::ARGB fillColor, const RECT& rect, float fWidth, int nDash,
                             const CArray<Gdiplus::PointF, const Gdiplus::PointF&>& points)
    : CContentLine(color, rect, fWidth, nDash, points), m_fillColor(fillColor) {
  const float bottom = static_cast<float>(m_rect.bottom);
  // Without points only two corners are stored. That is below the three Draw asks for, so nothing
  // is filled.
  if (points.GetSize() == 0) {
    m_arPolygon.Add(Gdiplus::PointF(static_cast<float>(m_rect.left), bottom));
    m_arPolygon.Add(Gdiplus::PointF(static_cast<float>(m_rect.right), bottom));
    return;
  }
  // The curve is closed along the bottom of the plot. Points (10, 40) and (20, 30) with bottom 100
  // give (10, 100), (10, 40), (20, 30), (20, 100).
  m_arPolygon.Add(Gdiplus::PointF(points[0].X, bottom));
  m_arPolygon.Append(points);
  m_arPolygon.Add(Gdiplus::PointF(points[points.GetSize() - 1].X, bottom));
}

// The gradient spans the whole plot and not just the polygon, so a given row has the same tint
// whatever the curve's height. The area is filled first and the line goes over it.
void CContentGLine::Draw(CGDIpGraph* pGraph) {
  const Gdiplus::RectF r(static_cast<float>(m_rect.left), static_cast<float>(m_rect.top),
                         static_cast<float>(m_rect.Width()), static_cast<float>(m_rect.Height()));
  Gdiplus::LinearGradientBrush brush(r, Gdiplus::Color(m_fillColor), Gdiplus::Color(ToARGB(10, pGraph->m_clrBack)),
                                     Gdiplus::LinearGradientModeVertical);
  brush.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  if (m_arPolygon.GetSize() >= 3) {
    pGraph->m_pGraphics->FillPolygon(&brush, m_arPolygon.GetData(), static_cast<INT>(m_arPolygon.GetSize()),
                                     Gdiplus::FillModeAlternate);
  }
  CContentLine::Draw(pGraph);
}

// ---- Histogram ------------------------------------------------------------------------

CContentHistogram::CContentHistogram(COLORREF c1, COLORREF c2, const RECT& rect, float fBaseRow,
                                     const CArray<Gdiplus::PointF, const Gdiplus::PointF&>& points)
    : CActionBase(ToARGB(180, LightenColor(30, c1)), rect), m_fBaseRow(fBaseRow) {
  m_arPoints.Copy(points);
  // LightenColor takes its amount first and DarkenColor takes it last; keep that in mind when
  // changing these calls. The start colour of rising bars is the base class's m_color.
  m_riseEnd = ToARGB(200, DarkenColor(c1, 130));
  m_risePen = ToARGB(255, c1);
  m_fallStart = ToARGB(180, LightenColor(30, c2));
  m_fallEnd = ToARGB(200, DarkenColor(c2, 130));
  m_fallPen = ToARGB(255, c2);
}

// Shares the plot width among the points, leaves a gap of 2 pixels and halves the rest. For 300
// pixels and 30 points, w is 10 and the result 4, so bars are 8 wide. The result is at least 1
// when there are points, so crowded bars overlap but do not vanish.
int CContentHistogram::HalfBarWidth() const {
  const INT_PTR n = m_arPoints.GetSize();
  if (n == 0) return 0;
  const float w = static_cast<float>(m_rect.right - m_rect.left) / static_cast<float>(n);
  if (w < 2) return 1;
  return std::max(1, static_cast<int>((w - 2) * 0.5f));
}

void CContentHistogram::Draw(CGDIpGraph* pGraph) {
  const INT_PTR n = m_arPoints.GetSize();
  if (n == 0) return;
  const float h = static_cast<float>(HalfBarWidth());
  Gdiplus::Graphics* g = pGraph->m_pGraphics;
  // The pens are made when the first bar of their direction turns up and are then reused. The
  // brush has to be new for every bar, because its gradient is tied to that bar's rectangle.
  std::unique_ptr<Gdiplus::Pen> rise, fall;
  for (INT_PTR i = 0; i < n; ++i) {
    const Gdiplus::PointF& p = m_arPoints[i];
    // Rows grow downwards, so a smaller Y than the base row means a rising bar. The two rectangle
    // forms keep the height from going negative.
    const bool up = m_fBaseRow > p.Y;
    const Gdiplus::RectF bar = up ? Gdiplus::RectF(p.X - h, p.Y, 2 * h, m_fBaseRow - p.Y)
                                  : Gdiplus::RectF(p.X - h, m_fBaseRow, 2 * h, p.Y - m_fBaseRow);
    Gdiplus::LinearGradientBrush brush(bar, Gdiplus::Color(up ? m_color : m_fallStart),
                                       Gdiplus::Color(up ? m_riseEnd : m_fallEnd),
                                       Gdiplus::LinearGradientModeHorizontal);
    brush.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    g->FillRectangle(&brush, bar);
    std::unique_ptr<Gdiplus::Pen>& pen = up ? rise : fall;
    if (!pen) pen = std::make_unique<Gdiplus::Pen>(Gdiplus::Color(up ? m_risePen : m_fallPen), 1.0f);
    g->DrawRectangle(pen.get(), bar);
  }
}

// ---- The y-value label ----------------------------------------------------------------

CContentYdataAction::CContentYdataAction(Gdiplus::ARGB color, const RECT& rect, float fRow, const CString& strText1,
                                         const CString& strText2, char cMark, char cSide)
    : CActionBase(color, rect), m_fRow(fRow), m_strText1(strText1), m_strText2(strText2), m_cMark(cMark),
      m_cSide(cSide) {}

// Builds the mark in a square of 60% of the row height, centred vertically. For h1 = 20, j is 12
// and a is 4, so the mark runs from y0 + 4 to y0 + 16. 'u' and 'd' are triangles pointing up and
// down, 't' and 'b' are arrows with a shaft; any other character leaves the output empty.
void CContentYdataAction::MarkPolygon(char cMark, float x0, float y0, float h1,
                                      CArray<Gdiplus::PointF, const Gdiplus::PointF&>* pOut) {
  pOut->RemoveAll();
  const int j = static_cast<int>(h1 * 0.6f);
  const int a = static_cast<int>((h1 - j) * 0.5f);
  const float top = y0 + a, bottom = y0 + h1 - a, mid = y0 + a + j / 2;
  const float half = static_cast<float>(j / 2), third = static_cast<float>(j / 3), jj = static_cast<float>(j);
  auto add = [&](float x, float y) { pOut->Add(Gdiplus::PointF(x0 + x, y)); };
  switch (cMark) {
    case 'u':
      add(0, bottom), add(half, top), add(jj, bottom);
      break;
    case 'd':
      add(0, top), add(half, bottom), add(jj, top);
      break;
    case 't':
      add(0, mid), add(half, top), add(jj, mid), add(jj - third, mid), add(jj - third, bottom), add(third, bottom),
          add(third, mid);
      break;
    case 'b':
      add(third, top), add(jj - third, top), add(jj - third, mid), add(jj, mid), add(half, bottom), add(0, mid),
          add(third, mid);
      break;
    default:
      break;
  }
}

void CContentYdataAction::Draw(CGDIpGraph* pGraph) {
  const CRect& r = m_rect;
  const float y = m_fRow;
  // A label with one text disappears once its row leaves the plot. One with a second text stays
  // and is pinned to the edge below.
  if (m_strText2.IsEmpty() && (y < r.top || y > r.bottom)) return;
  // s2 remains zero without a second text, so the height sums below hold in both cases.
  Gdiplus::RectF s1, s2;
  pGraph->MeasureText(&s1, m_strText1, '0');
  if (!m_strText2.IsEmpty()) pGraph->MeasureText(&s2, m_strText2, '0');
  const float w1 = s1.Width, h1 = s1.Height, w2 = s2.Width, h2 = s2.Height;
  const float boxW = w1 + 2;
  const float x = m_cSide == 1 ? static_cast<float>(r.right) + 7 : static_cast<float>(r.left) - 7 - boxW;
  float top = y - (h1 + h2 + 2) / 2;
  Gdiplus::Graphics* g = pGraph->m_pGraphics;
  Gdiplus::SolidBrush label{Gdiplus::Color(m_color)};
  Gdiplus::SolidBrush back{Gdiplus::Color(ToARGB(pGraph->m_clrBack))};
  const float cx = x + boxW / 2;
  if (top < r.top) {
    // Pinned to the top, the box starts 8 pixels down, which leaves room for a small arrow
    // pointing to where the value lies.
    top = static_cast<float>(r.top) + 8;
    const Gdiplus::PointF arrow[] = {Gdiplus::PointF(cx - 3, r.top + 6.0f), Gdiplus::PointF(cx, r.top + 2.0f),
                                     Gdiplus::PointF(cx + 3, r.top + 6.0f)};
    g->FillPolygon(&label, arrow, 3);
  } else if (top + h1 > r.bottom) {
    // Both rows are kept above the arrow. With r.bottom = 200 and two heights of 14, top is 162,
    // the rows end at 190 and the arrow covers 194 to 198.
    top = static_cast<float>(r.bottom) - (h1 + h2 + 10);
    const Gdiplus::PointF arrow[] = {Gdiplus::PointF(cx - 3, r.bottom - 6.0f), Gdiplus::PointF(cx, r.bottom - 2.0f),
                                     Gdiplus::PointF(cx + 3, r.bottom - 6.0f)};
    g->FillPolygon(&label, arrow, 3);
  }
  g->FillRectangle(&label, x, top, boxW, h1);
  Gdiplus::SolidBrush text{Gdiplus::Color(ToARGB(255, pGraph->m_clrBack))};
  pGraph->DrawTextBrush(m_strText1, Gdiplus::RectF(x, top, boxW, h1), &text);
  if (w2 > kEpsilon && h2 > kEpsilon) {
    const float y0 = top + h1;
    g->FillRectangle(&back, x, y0, boxW, h1);
    CArray<Gdiplus::PointF, const Gdiplus::PointF&> shape;
    MarkPolygon(m_cMark, x, y0, h1, &shape);
    if (shape.GetSize() >= 3) g->FillPolygon(&label, shape.GetData(), static_cast<INT>(shape.GetSize()));
    // The second text is set against the right edge with 1 pixel to spare, because the mark takes
    // the left side.
    pGraph->DrawTextBrush(m_strText2, Gdiplus::RectF(x + boxW - w2 - 1, y0, w2, h2), &label);
  }
}

// ---- Base lines -----------------------------------------------------------------------

CBaseLineAction::CBaseLineAction(Gdiplus::ARGB color, const RECT& rect, const CBaseLine& line, float fPos)
    : CActionBase(color, rect), m_fWidth(line.m_fWidth), m_nOrientation(line.m_nOrientation),
      m_nDash(line.m_nLineStyle), m_fPos(fPos), m_strText(line.m_strText) {
  // Crossings are copied here, so ones recorded after construction are not drawn.
  m_arCross.Copy(line.m_arCross);
}

void CBaseLineAction::Draw(CGDIpGraph* pGraph) {
  // An exact comparison works because CreateBaseLineAction passes the literal -1 for "no
  // position".
  if (m_fPos == -1.0f) return;
  Gdiplus::Graphics* g = pGraph->m_pGraphics;
  Gdiplus::Pen pen(Gdiplus::Color(m_color), m_fWidth);
  pen.SetDashStyle(static_cast<Gdiplus::DashStyle>(std::clamp(m_nDash, 0, 4)));
  if (m_nOrientation == 1) {
    g->DrawLine(&pen, m_fPos, static_cast<float>(m_rect.top), m_fPos, static_cast<float>(m_rect.bottom));
  } else if (m_fPos >= m_rect.top && m_fPos <= m_rect.bottom) {
    g->DrawLine(&pen, static_cast<float>(m_rect.left), m_fPos, static_cast<float>(m_rect.right - 1), m_fPos);
  }
  // The dot grows with the line: a width of 1 gives a diameter of 8, centred on the crossing by
  // the offset of 4.
  const int size = static_cast<int>(m_fWidth * 6 + 2);
  Gdiplus::SolidBrush dot{Gdiplus::Color(m_color)};
  for (INT_PTR i = 0; i < m_arCross.GetSize(); ++i) {
    const Gdiplus::PointF& p = m_arCross[i];
    g->FillEllipse(&dot, p.X - size / 2, p.Y - size / 2, static_cast<float>(size), static_cast<float>(size));
  }
}

}  // namespace miniplot
