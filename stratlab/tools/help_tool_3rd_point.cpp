/*
 * Keeps three points twice: as keys and values in m_Points, and as pixels in m_ScreenPoints plus
 * m_nX3 and m_nY3. PlacePoint and BeginPlace fill both forms, while a drag alters just the pixels:
 * BeginDrag derives them from the keys, DragTo shifts them, and EndDrag converts them back.
 * m_nStage decides whether the third point takes part in conversion and drawing. SaveAnchors
 * records the keys and values behind the pixels, so that RestoreAnchors can find the grabbed
 * point's x again and OnAnchorLost can return the points to them.
 */
#include "stratlab/tools/help_tool_3rd_point.h"

#include <algorithm>
#include <cstdlib>

#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"

CHelpTool3rdPoint::CHelpTool3rdPoint(int nObjectKind, CChartObject* pOwner) : CHelpTool(nObjectKind, pOwner) {
  m_nHitPart = TOOL_HIT_SECOND;
}

CPoint CHelpTool3rdPoint::GetScreenPoint(int nIndex) const {
  if (nIndex == 2) return CPoint(m_nX3, m_nY3);
  return CPoint(m_ScreenPoints[nIndex * 2], m_ScreenPoints[nIndex * 2 + 1]);
}

bool CHelpTool3rdPoint::ScreenFromKeys() {
  int x1 = 0, x2 = 0;
  if (m_nPoints < 2 || !KeysToX(m_Points[0].stamp, &x1, m_Points[1].stamp, &x2)) return false;
  SetScreenPoints(x1, ValueToY(m_Points[0].value), x2, ValueToY(m_Points[1].value));
  // Up to stage 1 the third point is not placed yet, so m_nX3 and m_nY3 stay as they are. If its
  // key fails to convert, the first two screen points have already been replaced.
  if (m_nStage > 1 && m_nPoints > 2) {
    if (!KeyToX(m_Points[2].stamp, &m_nX3)) return false;
    m_nY3 = ValueToY(m_Points[2].value);
  }
  return true;
}

void CHelpTool3rdPoint::Draw(CDC* pDC) {
  if (!pDC) return;
  // The two x's are not used further; the call only tests that the range's ends map to the screen
  // at all.
  int rangeFrom = 0, rangeTo = 0;
  if (!KeysToX(m_llRangeFrom, &rangeFrom, m_llRangeTo, &rangeTo)) return;
  if (!ScreenFromKeys()) return;
  DrawLines(pDC);
}

// Works from the keys, not the screen points. During a drag the keys stay unchanged, so DragTo can
// call this on the first move to invert the handles away at their old places.
void CHelpTool3rdPoint::DrawTracker(CDC* pDC) {
  const CRect clip = GetClipRect();
  if (!pDC || m_nPoints < 3 || clip.IsRectEmpty()) return;
  int xs[3];
  if (!KeysToX(m_Points[0].stamp, &xs[0], m_Points[1].stamp, &xs[1]) || !KeyToX(m_Points[2].stamp, &xs[2])) return;
  for (int i = 0; i < 3; ++i) InvertHandleIn(pDC, clip, CPoint(xs[i], ValueToY(m_Points[i].value)));
}

void CHelpTool3rdPoint::DrawDragImage(CDC* pDC) {
  if (!m_bRelease) return;
  SetLabelsVisible(0);
  DrawLines(pDC);
}

void CHelpTool3rdPoint::DrawLines(CDC*) {}

void CHelpTool3rdPoint::DrawGhost(CDC* pDC) {
  if (!pDC) return;
  const CRect pane = GetClipRect();
  const CPoint p1 = GetScreenPoint(0), p2 = GetScreenPoint(1), p3 = GetScreenPoint(2);
  const bool third = m_nStage > 1 && m_nPoints > 2;
  // In XOR a second call with the same screen points erases the first, so the points must not
  // change between the two calls.
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_XORPEN);
  for (int normal = 0; normal < 2; ++normal) {
    HPEN pen = GetPen(normal);
    if (!pen) continue;
    CPen* before = pDC->SelectObject(CPen::FromHandle(pen));
    pDC->MoveTo(p1.x, p1.y);
    pDC->LineTo(p2.x, p2.y);
    if (third) pDC->LineTo(p3.x, p3.y);
    pDC->SelectObject(before);
  }
  EndClip(pDC);
}

int CHelpTool3rdPoint::PlacePoint(int nStage, int bRelease, const POINT* pMouse) {
  // A bRelease other than 0 or 1 places nothing at these stages; it only records the stage and the
  // flag.
  if ((nStage == 1 || nStage == 2) && bRelease != 0 && bRelease != 1) {
    m_nStage = nStage;
    m_bRelease = bRelease;
    return 1;
  }
  // The table, as stage and release to index: 1,0 gives 0; 1,1 and 2,0 give 1; 2,1 gives 2; stage
  // 3 gives 2 either way. A press at stage 2 thus sets point 2 again, and its release sets point
  // 3.
  int index = -1, part = TOOL_HIT_NONE;
  if (nStage == 1) {
    index = bRelease ? 1 : 0;
  } else if (nStage == 2) {
    index = bRelease ? 2 : 1;
  } else if (nStage == 3) {
    index = 2;
  }
  if (index < 0 || !pMouse) return 0;
  part = TOOL_HIT_POINT1 + index;
  const CRect plot = GetSubCanvas() ? GetSubCanvas()->GetChartRect() : CRect();
  int lastX = 0;
  // All refusals come before the first write, so a refused click leaves points, stage and hit part
  // as they were.
  if (pMouse->x < plot.left || !KeyToX(m_llRangeTo, &lastX) || pMouse->x > lastX) return 0;
  LONGLONG key = 0;
  XToKey(pMouse->x, &key);
  if (key == kToolNoBarKey) return 0;
  const double value = static_cast<float>(YToValue(pMouse->y));
  m_Points[index].stamp = key;
  m_Points[index].value = value;
  m_nPoints = std::max(m_nPoints, index + 1);
  // The screen x is taken back from the key, and y from the rounded value, so the pixels agree
  // with what was stored and not with the raw mouse position.
  int x = pMouse->x;
  KeyToX(key, &x);
  if (index == 2) {
    m_nX3 = x;
    m_nY3 = ValueToY(value);
  } else {
    m_ScreenPoints[index * 2] = x;
    m_ScreenPoints[index * 2 + 1] = ValueToY(value);
  }
  m_nHitPart = part;
  m_nStage = nStage;
  m_bRelease = bRelease;
  return 1;
}

int CHelpTool3rdPoint::BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CToolObject::BeginPlace(pDC, pXPoint, x, y);
  const POINT mouse{x, y};
  if (!PlacePoint(1, 0, &mouse)) return 0;
  // The three points start on one spot, but only two count, so ScreenFromKeys and DrawGhost leave
  // the third out until it is placed.
  m_Points[1] = m_Points[2] = m_Points[0];
  m_nPoints = 2;
  m_ScreenPoints[2] = m_nX3 = m_ScreenPoints[0];
  m_ScreenPoints[1] = m_ScreenPoints[3] = m_nY3 = ValueToY(m_Points[0].value);
  m_nHitPart = TOOL_HIT_POINT2;  // the drag before the first release carries point 2
  PrepareValueTip(pDC, x, y);
  return IsKeyInRange(m_Points[0].stamp);
}

int CHelpTool3rdPoint::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  MakePens();
  CHelpTool::BeginDrag(pDC, pXPoint, x, y);
  if (m_nPoints < 3) m_Points[2] = m_Points[1];
  // At stage 0 or 1 ScreenFromKeys would skip a stored third point, so the stage is raised for
  // this one call and then put back.
  const int stage = m_nStage;
  m_nStage = std::max(m_nStage, 2);  // all three points take their place on the screen
  ScreenFromKeys();
  m_nStage = stage;
  PrepareDrag(pXPoint);
  const int xs[3] = {m_ScreenPoints[0], m_ScreenPoints[2], m_nX3};
  const int ys[3] = {m_ScreenPoints[1], m_ScreenPoints[3], m_nY3};
  // The largest distance between two of the three values: 10, 50 and 30 give 40, 20 and 20, so 40.
  auto spread = [](const int* v) {
    return std::max({std::abs(v[1] - v[0]), std::abs(v[2] - v[0]), std::abs(v[2] - v[1])});
  };
  m_szDragExtent = CSize(spread(xs), spread(ys));
  if (m_nStage == 4) PrepareValueTip(pDC, x, y);
  return 1;
}

int CHelpTool3rdPoint::DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  if (!pXPoint) pXPoint = GetXMapping();
  int n = 0;
  const XPOINT_POSITION* positions = pXPoint ? pXPoint->GetPositionList(n) : nullptr;
  if (!positions || n <= 0) return 0;
  // The mouse's y is held inside the pane, so the vertical step ends at its edge.
  const int dy = (m_rcPane.IsRectEmpty() ? y : std::clamp(y, m_rcPane.top, m_rcPane.bottom)) - m_ptDragAnchor.y;
  int dx = 0;
  const int bars = HorizontalStep(pXPoint, x, &dx);
  if (m_bFirstMovePending == 1) {
    m_bFirstMovePending = 0;
    DrawTracker(pDC);
  }
  int xs[3] = {m_ScreenPoints[0], m_ScreenPoints[2], m_nX3};
  int ys[3] = {m_ScreenPoints[1], m_ScreenPoints[3], m_nY3};
  const int grabbed = m_nHitPart >= TOOL_HIT_POINT1 && m_nHitPart <= TOOL_HIT_POINT3 ? m_nHitPart - TOOL_HIT_POINT1 : -1;
  const CPoint before = grabbed >= 0 ? CPoint(xs[grabbed], ys[grabbed]) : CPoint();
  const bool inside = (x >= m_nRangeXFrom && x <= m_nRangeXTo) ||
                      (positions[0].x >= m_nRangeXFrom && positions[n - 1].x <= m_nRangeXTo);
  if (inside) {
    if (grabbed >= 0) {
      xs[grabbed] += dx;
      ys[grabbed] += dy;
    } else {
      int moved[3];
      for (int i = 0; i < 3; ++i) {
        ys[i] += dy;
        moved[i] = xs[i] + dx;
        // A point between the first and last bar moves by whole bars, not pixels: with bars at 2,
        // a point on bar 5 goes to the x of bar 7, even where bars are unevenly spaced. Other
        // points move by dx.
        if (bars != 0 && dx != 0 && xs[i] != m_ptDragAnchor.x && xs[i] > positions[0].x && xs[i] < positions[n - 1].x) {
          const int index = m_nAnchorBarIndex != -1 ? BarIndexAtX(pXPoint, xs[i]) : BarsForPixels(pXPoint, xs[i] - positions[0].x);
          if (index + bars >= 0 && index + bars < n) moved[i] = positions[index + bars].x;
        }
      }
      // One point beyond the range cancels the horizontal move for all three, which keeps the
      // shape; the vertical move stays.
      const bool allInside = std::all_of(moved, moved + 3, [this](int v) { return v >= m_nRangeXFrom && v <= m_nRangeXTo; });
      if (allInside) std::copy(moved, moved + 3, xs);
      if (m_nAnchorBarIndex != -1) m_nAnchorBarIndex += bars;
    }
    m_ptDragAnchor += CPoint(dx, dy);
  } else {
    const int boundary = x < m_nRangeXFrom ? m_nRangeXFrom : m_nRangeXTo;
    if (grabbed >= 0) {
      // The anchor follows the distance the point really went. With the point at 380, the boundary
      // at 400 and the mouse at 450, it moves 20.
      const int change = boundary - xs[grabbed];
      xs[grabbed] = boundary;
      ys[grabbed] += dy;
      m_ptDragAnchor += CPoint(change, dy);
    } else {
      for (int& v : ys) v += dy;
      m_ptDragAnchor += CPoint(dx, dy);
    }
  }
  m_ptLastMouse = CPoint(x, y);
  if (grabbed >= 0 && CPoint(xs[grabbed], ys[grabbed]) == before) return 0;
  // The old image and tip must be erased before the screen points change, since XOR drawing only
  // cancels itself on the same pixels.
  DrawDragImage(pDC);
  DrawValueTip(pDC, 1, x, y);
  SetScreenPoints(xs[0], ys[0], xs[1], ys[1]);
  m_nX3 = xs[2];
  m_nY3 = ys[2];
  DrawValueTip(pDC, 0, x, y);
  DrawDragImage(pDC);
  return 1;
}

int CHelpTool3rdPoint::EndDrag(CDC* pDC) {
  DeletePens();
  if (!WasMovedOrNotNew()) return 0;
  LONGLONG key = 0;
  for (int i = 0; i < (m_nStage > 1 ? 3 : 2); ++i) {
    const CPoint at = GetScreenPoint(i);
    m_Points[i].value = static_cast<float>(YToValue(at.y));
    // A point whose x has no key keeps its former key, though its value is already the new one.
    if (XToKey(at.x, &key)) m_Points[i].stamp = key;
  }
  if (m_nStage > 1) m_nPoints = 3;
  m_bNewlyPlaced = 0;
  m_bDragging = 0;
  FreeTipBuffer();
  Draw(pDC);
  DrawTracker(pDC);
  // Set last, because the loop above and Draw still depend on the stage reached in placement.
  m_nStage = 4;
  return 1;
}

int CHelpTool3rdPoint::SaveAnchors(CXPoint* pXPoint) {
  if (!pXPoint) pXPoint = GetXMapping();
  XToKey(m_ScreenPoints[0], &m_llSavedKey1, pXPoint);
  XToKey(m_ScreenPoints[2], &m_llSavedKey2, pXPoint);
  XToKey(m_nX3, &m_llSavedKey3, pXPoint);
  m_dSavedValueY2 = YToValue(m_nY3);  // the base's two slots hold the values of y3 and y1
  m_dSavedValue2 = YToValue(m_ScreenPoints[3]);
  m_dSavedValueY1 = YToValue(m_ScreenPoints[1]);
  m_llSavedAnchorKey = 0;
  int anchorX = kToolNoX;
  if (m_nHitPart >= TOOL_HIT_POINT1 && m_nHitPart <= TOOL_HIT_POINT3) {
    const LONGLONG keys[3] = {m_llSavedKey1, m_llSavedKey2, m_llSavedKey3};
    m_llSavedAnchorKey = keys[m_nHitPart - TOOL_HIT_POINT1];
    anchorX = GetScreenPoint(m_nHitPart - TOOL_HIT_POINT1).x;
  } else {
    anchorX = SaveBodyAnchor(pXPoint);
  }
  UpdateAnchorAtEnd(pXPoint, anchorX);
  m_bHidden = 1;
  return 1;
}

// The values are listed in the order of points 1, 2 and 3, matching the slots SaveAnchors filled.
void CHelpTool3rdPoint::OnAnchorLost() {
  const LONGLONG keys[3] = {m_llSavedKey1, m_llSavedKey2, m_llSavedKey3};
  const double values[3] = {m_dSavedValueY1, m_dSavedValue2, m_dSavedValueY2};
  for (int i = 0; i < std::min(m_nPoints, 3); ++i) {
    m_Points[i].stamp = keys[i];
    m_Points[i].value = static_cast<float>(values[i]);
  }
  FreeTipBuffer();
  DeletePens();
}

// Only the grabbed point's x is recomputed; its y stays. A body drag just shows the image again,
// and any other hit part answers 0 and stays hidden.
int CHelpTool3rdPoint::RestoreAnchors(CDC* pDC) {
  if (m_nHitPart >= TOOL_HIT_POINT1 && m_nHitPart <= TOOL_HIT_POINT3) {
    const LONGLONG keys[3] = {m_llSavedKey1, m_llSavedKey2, m_llSavedKey3};
    const int i = m_nHitPart - TOOL_HIT_POINT1;
    int x = 0;
    if (KeyToX(keys[i], &x)) {
      if (i == 2)
        m_nX3 = x;
      else
        m_ScreenPoints[i * 2] = x;
    }
  } else if (m_nHitPart != TOOL_HIT_BODY) {
    return 0;
  }
  m_bHidden = 0;
  DrawDragImage(pDC);
  return 1;
}

void CHelpTool3rdPoint::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  CHelpTool::CopyFrom(pSource, fOffsetFactor);
  auto* source = dynamic_cast<CHelpTool3rdPoint*>(pSource);
  if (!source) return;
  m_nX3 = source->m_nX3;
  m_nY3 = source->m_nY3;
  m_llSavedKey3 = source->m_llSavedKey3;
  m_dSavedValue2 = source->m_dSavedValue2;
  m_bRelease = source->m_bRelease;
  m_nStage = source->m_nStage;
}

void CHelpTool3rdPoint::TakeScreenKeys() {
  LONGLONG key = 0;
  if (XToKey(m_ScreenPoints[0], &key)) m_Points[0].stamp = key;
  if (XToKey(m_ScreenPoints[2], &key)) m_Points[1].stamp = key;
  if (XToKey(m_nX3, &key)) m_Points[2].stamp = key;
}

// The limits themselves count as inside, and a single point beyond them is enough for 1. Without
// points the answer is 0.
int CHelpTool3rdPoint::IsOutsideRange(LONGLONG llFrom, LONGLONG llTo, double dLow, double dHigh) {
  for (int i = 0; i < m_nPoints; ++i) {
    const TOOL_POINT& point = m_Points[i];
    if (point.stamp < llFrom || point.stamp > llTo || point.value < dLow || point.value > dHigh) return 1;
  }
  return 0;
}

CDrawObject* CHelpTool3rdPoint::HitTest(CPoint point) {
  if (!IsNearOutline(point)) return nullptr;
  CXPoint* xpoint = GetXMapping();
  m_nHitPart = TOOL_HIT_BODY;
  // The last match wins: where points 2 and 3 share a spot, point 3 is grabbed. The part found
  // here steers DragTo and SaveAnchors.
  for (int i = 0; i < std::min(m_nPoints, 3); ++i) {
    const CPoint at = ToScreen(m_Points[i], xpoint);
    if (std::abs(point.x - at.x) <= 4 && std::abs(point.y - at.y) <= 4) m_nHitPart = TOOL_HIT_POINT1 + i;
  }
  return this;
}

void CHelpTool3rdPoint::Serialize(CArchive& ar) {
  CHelpTool::Serialize(ar);
  // A loaded tool with three points counts as complete; otherwise ScreenFromKeys could leave out
  // the third.
  if (!ar.IsStoring() && m_nPoints == 3) m_nStage = 4;
}
