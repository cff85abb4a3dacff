// Up/down series: the line split at its base value into rising and falling segments, with
// the areas between the line and the base value filled for the filled kind.

#include "miniplot/series.h"

namespace miniplot {

// Walks the placed points once and cuts the line wherever it passes the base value. The crossing
// point ends one segment and starts the next, so neighbours meet without a gap and directions
// alternate. With base 10 and values 12, 8, 11 the segments are u: 12, cut; d: cut, 8, cut; u:
// cut, 11. Without a sub canvas the line stays one segment in the first point's direction.
CAction* CContentBaseLine::CreateActionBase(CRect rect, CGDIpGraph*) {
  CArray<_PLACED_POINT, const _PLACED_POINT&> placed;
  PlacePoints(rect, placed);
  CSubCanvas* pSub = GetSubCanvas();
  const double b = m_dBaseValue;
  CArray<InfoPoints*, InfoPoints*> segments;
  InfoPoints* cur = new InfoPoints;
  segments.Add(cur);
  // Stays -1 when nothing crosses, which the filled action's Draw takes as having no base row.
  float baseRow = -1;
  for (INT_PTR i = 0; i < placed.GetSize(); ++i) {
    const _PLACED_POINT& p = placed[i];
    if (i == 0) {
      cur->cDirection = b <= p.dValue ? 'u' : 'd';
    } else {
      const _PLACED_POINT& prev = placed[i - 1];
      const double P = prev.dValue, Q = p.dValue;
      // A value equal to the base counts as rising: with base 10, going from 12 to 10 is no cut,
      // but going from 8 to 10 is.
      const bool crosses = (cur->cDirection == 'u' && b <= P && Q < b) || (cur->cDirection == 'd' && b > P && b <= Q);
      if (crosses && pSub) {
        baseRow = pSub->ValueToPoint(this, -1, 0, b, rect).Y;
        const Gdiplus::PointF at(CrossColumn(prev.pt.X, prev.pt.Y, p.pt.X, p.pt.Y, baseRow), baseRow);
        cur->arPoints.Add(at);
        InfoPoints* next = new InfoPoints;
        next->cDirection = cur->cDirection == 'u' ? 'd' : 'u';
        next->arPoints.Add(at);
        segments.Add(next);
        cur = next;
      }
      CheckBaseLine(p.nIndex, P, prev.pt.X, prev.pt.Y, p.pt.X, p.pt.Y, rect);
    }
    cur->arPoints.Add(p.pt);
  }
  // The first segment is allocated before the loop, so without placed points it is left empty. It
  // must go, because the filled Draw throws on an empty segment; later segments start with their
  // crossing point.
  if (segments.GetSize() == 1 && segments[0]->arPoints.GetSize() == 0) {
    delete segments[0];
    segments.RemoveAll();
  }
  if (m_nBaseKind == CONTENT_UPDOWN) {
    return new CContentBaseLineAction(ToARGB(255, m_clr1), ToARGB(255, m_clr2), rect, m_fWidth, m_nLineType, segments);
  }
  return new CContentBaseGLineAction(ToARGB(255, m_clr1), ToARGB(255, m_clr2), rect, m_fWidth, m_nLineType, segments,
                                     baseRow, ToARGB(100, m_clr3), ToARGB(100, m_clr4));
}

CContentBaseLineAction::CContentBaseLineAction(Gdiplus::ARGB riseColor, Gdiplus::ARGB fallColor, const RECT& rect,
                                               float fWidth, int nDash, CArray<InfoPoints*, InfoPoints*>& segments)
    : CLineActionBase(riseColor, rect, fWidth, nDash), m_fallColor(fallColor) {
  m_arSegments.Copy(segments);  // takes them
  // Copy took the bare pointers, so emptying the caller's array leaves this action's destructor as
  // the one that deletes them.
  segments.RemoveAll();
}

CContentBaseLineAction::~CContentBaseLineAction() {
  for (INT_PTR i = 0; i < m_arSegments.GetSize(); ++i) delete m_arSegments[i];
}

void CContentBaseLineAction::Draw(CGDIpGraph* pGraph) {
  Gdiplus::Pen pen(Gdiplus::Color(m_color), m_fWidth);
  SetUpPen(&pen);
  for (INT_PTR i = 0; i < m_arSegments.GetSize(); ++i) {
    const InfoPoints* s = m_arSegments[i];
    pen.SetColor(Gdiplus::Color(s->cDirection == 'u' ? m_color : m_fallColor));
    // DrawLines needs two points. A cut adds a point to both of its segments, so only a series of
    // one placed point falls short here.
    if (s->arPoints.GetSize() >= 2) {
      pGraph->m_pGraphics->DrawLines(&pen, s->arPoints.GetData(), static_cast<INT>(s->arPoints.GetSize()));
    }
  }
}

CContentBaseGLineAction::CContentBaseGLineAction(Gdiplus::ARGB riseColor, Gdiplus::ARGB fallColor, const RECT& rect,
                                                 float fWidth, int nDash, CArray<InfoPoints*, InfoPoints*>& segments,
                                                 float fBaseRow, Gdiplus::ARGB riseFill, Gdiplus::ARGB fallFill)
    : CContentBaseLineAction(riseColor, fallColor, rect, fWidth, nDash, segments), m_fBaseRow(fBaseRow),
      m_riseFill(riseFill), m_fallFill(fallFill) {}

void CContentBaseGLineAction::Draw(CGDIpGraph* pGraph) {
  const INT_PTR n = m_arSegments.GetSize();
  if (n > 0) {
    float row = m_fBaseRow;
    // With no crossing the area runs from the line to the pane's edge: down to the bottom for a
    // line above the base, up to the top for one below.
    if (row == -1) row = static_cast<float>(m_arSegments[0]->cDirection == 'u' ? m_rect.bottom : m_rect.top);
    const Gdiplus::RectF r(static_cast<float>(m_rect.left), static_cast<float>(m_rect.top),
                           static_cast<float>(m_rect.Width()), static_cast<float>(m_rect.Height()));
    const Gdiplus::Color bk(ToARGB(10, pGraph->m_clrBack));
    // Both gradients span the whole pane, not one segment, so a row has the same shade in all
    // segments of a direction. The rising fill is strongest at the top, the falling one at the
    // bottom.
    Gdiplus::LinearGradientBrush rise(r, Gdiplus::Color(m_riseFill), bk, Gdiplus::LinearGradientModeVertical);
    Gdiplus::LinearGradientBrush fall(r, bk, Gdiplus::Color(m_fallFill), Gdiplus::LinearGradientModeVertical);
    rise.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    fall.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    for (INT_PTR i = 0; i < n; ++i) {
      const InfoPoints* s = m_arSegments[i];
      CArray<Gdiplus::PointF, const Gdiplus::PointF&> polygon;
      // The first segment starts, and the last ends, on the base row.
      if (s->arPoints.GetSize() == 0) AfxThrowInvalidArgException();
      // Inner segments already begin and end at crossing points; just the two outer ends need a
      // corner on the base row to close the area.
      if (i == 0) polygon.Add(Gdiplus::PointF(s->arPoints[0].X, row));
      polygon.Append(s->arPoints);
      if (i == n - 1) polygon.Add(Gdiplus::PointF(s->arPoints[s->arPoints.GetSize() - 1].X, row));
      if (polygon.GetSize() < 3) continue;
      if (s->cDirection == 'u') {
        pGraph->m_pGraphics->FillPolygon(&rise, polygon.GetData(), static_cast<INT>(polygon.GetSize()),
                                         Gdiplus::FillModeAlternate);
      } else {
        pGraph->m_pGraphics->FillPolygon(&fall, polygon.GetData(), static_cast<INT>(polygon.GetSize()),
                                         Gdiplus::FillModeWinding);
      }
    }
  }
  // The line comes last so that the translucent fills do not cover it.
  CContentBaseLineAction::Draw(pGraph);
}

}  // namespace miniplot
