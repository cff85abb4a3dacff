/*
 * Gives chart tools their shared behaviour: storing, dragging, keeping a tool on its bars while
 * the view changes, and converting between bar keys, values and pixels. A drag works on the four
 * screen numbers in m_ScreenPoints (x1, y1, x2, y2): BeginDrag sets the anchor, PrepareDrag the
 * limits, DragTo moves the points, and EndDrag sorts them. SaveAnchors turns those pixels into
 * keys and values, and CheckAnchorVisible and RestoreAnchors use what it kept. Outlines are drawn
 * by inversion, so a second pass over the same points removes the first; the points must therefore
 * not change between the two. Conversions to and from keys pass through IsKeyInRange, so a tool
 * without a date range finds no bar by KeyToX or XToKey.
 */
#include "stratlab/tools/tool_object.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "stratlab/canvas/form_limits.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratengine/series.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"

namespace {

// The outline pen: XOR with white turns any pixel to its complement and back.
constexpr COLORREF kOutlineColor = RGB(255, 255, 255);
// In pixels, measured from the outline in any direction; NearSegment compares squares, so a
// distance of exactly 3 still hits.
constexpr int kHitDistance = 3;
constexpr double kPi = 3.141592653589793;
// The question before a formula's tool is deleted, for a resource library without it.
constexpr char kDeleteFormulaQuestion[] = "如删除相关辅助工具，包括的公式也会删除\n要删除吗?";

// Projects p on the line through a and b and clamps the result to the segment. With a (0,0) and b
// (10,0), p (13,0) gives t 1.3, clamped to 1, a distance of 3 and a hit; p (5,4) is 4 away and
// misses. When a equals b, t is 0 and the test is the distance to that one point.
bool NearSegment(CPoint p, CPoint a, CPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey <= kHitDistance * kHitDistance;
}

// For these parts SaveAnchors keeps point 1 as the anchor and RestoreAnchors finds the x of point
// 2 again from its key; for the parts of IsSecondPointPart the roles are exchanged.
bool IsFirstPointPart(int nPart) { return nPart == TOOL_HIT_LEFT || nPart == TOOL_HIT_FIRST || nPart == TOOL_HIT_SECOND_Y; }
bool IsSecondPointPart(int nPart) { return nPart == TOOL_HIT_RIGHT || nPart == TOOL_HIT_SECOND_X || nPart == TOOL_HIT_SECOND; }

}  // namespace

// ---- Chart form ------------------------------------------------------------------------------

void CToolObject::Serialize(CArchive& ar) {
  // The base part comes first in both directions. The order of the fields below is the stored
  // form: selected flag, two 8-byte range ends, then the two version numbers.
  CDrawObject::Serialize(ar);
  CCanvas* canvas = GetCanvas();
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(canvas && canvas->GetSelectObject() == this ? 1 : 0);
    ar << static_cast<long long>(m_llRangeFrom) << static_cast<long long>(m_llRangeTo);
    ar << static_cast<int32_t>(1) << static_cast<int32_t>(1);
    return;
  }
  int32_t selected = 0;
  ar >> selected;
  // The range comes before the version that says how to read it.
  unsigned char range[16];
  // Taken as raw bytes because their type is not known yet: version 1, 0 holds two doubles in the
  // old date form, other versions two 64-bit keys. Both take 16 bytes, so the version is found at
  // the same place.
  ar.Read(range, sizeof range);
  int32_t major = 0, minor = 0;
  ar >> major >> minor;
  LONGLONG from = 0, to = 0;
  if (major == 1 && minor == 0) {
    double oldFrom = 0, oldTo = 0;
    std::memcpy(&oldFrom, range, 8);
    std::memcpy(&oldTo, range + 8, 8);
    from = OldFormKey(oldFrom);
    to = OldFormKey(oldTo);
  } else {
    std::memcpy(&from, range, 8);
    std::memcpy(&to, range + 8, 8);
  }
  m_llRangeFrom = from;
  m_llRangeTo = to;
  // Kept on the tool so that code running after this part is read can still tell which form the
  // chart was stored in.
  m_nStoredMajor = major;
  m_nStoredMinor = minor;
  // Selected last, so that the canvas is handed a tool whose range is already set.
  if (selected && canvas) canvas->SetSelectObject(this);
}

void CToolObject::SerializePoints(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(m_nPoints);
    for (int i = 0; i < m_nPoints; ++i) ar << static_cast<long long>(m_Points[i].stamp) << m_Points[i].value;
    return;
  }
  int32_t count = 0;
  ar >> count;
  // m_Points has three slots and other methods copy m_nPoints entries into arrays of three, so a
  // count outside 0 to 3 must end the load here.
  if (count < 0 || count > 3) AfxThrowArchiveException(CArchiveException::badIndex);
  // Read into a local array first: an archive that ends early throws from the extraction, and the
  // tool then still has its former points and count.
  TOOL_POINT points[3];
  for (int i = 0; i < count; ++i) {
    long long stamp = 0;
    ar >> stamp >> points[i].value;
    points[i].stamp = stamp;
  }
  for (int i = 0; i < count; ++i) m_Points[i] = points[i];
  m_nPoints = count;
}

// ---- The protocol ----------------------------------------------------------------------------

void CToolObject::DrawDragImage(CDC*) {}

// Only marks the tool as newly placed; EndDrag clears the mark.
int CToolObject::BeginPlace(CDC*, CXPoint*, int, int) {
  m_bNewlyPlaced = 1;
  return 0;
}

// m_ptDragAnchor is the point the next step is measured from and moves along with the steps taken,
// while m_ptLastMouse is the pointer at the last DragTo and gives the direction. An index of -1
// means that no bar is cached for the anchor yet.
int CToolObject::BeginDrag(CDC*, CXPoint*, int x, int y) {
  m_ptDragAnchor = m_ptLastMouse = CPoint(x, y);
  m_bFirstMovePending = 1;
  m_nAnchorBarIndex = -1;
  m_bDragging = 1;
  return 0;
}

// Sets the pane, the x limits and the extent that DragTo, HorizontalStep and KeepBodyInRange read,
// so it belongs before the first move and after the screen points are set.
void CToolObject::PrepareDrag(CXPoint* pXPoint) {
  if (!pXPoint) pXPoint = GetXMapping();
  CSubCanvas* pane = GetSubCanvas();
  m_rcPane = pane ? pane->GetChartRect() : CRect();
  // A range end that is not on a bar, or a tool with no range at all, falls back to the pane's
  // edge.
  if (!KeyToX(m_llRangeFrom, &m_nRangeXFrom, pXPoint)) m_nRangeXFrom = m_rcPane.left;
  if (!KeyToX(m_llRangeTo, &m_nRangeXTo, pXPoint)) m_nRangeXTo = m_rcPane.right;
  m_szDragExtent = CSize(std::abs(m_ScreenPoints[2] - m_ScreenPoints[0]), std::abs(m_ScreenPoints[3] - m_ScreenPoints[1]));
}

// Gives the signed number of bars to move from the drag anchor and, through pDxPixels, the
// matching pixels. It returns -1 without positions too, leaving *pDxPixels alone; DragTo tells
// that from a real step to the left by its dx of 0.
int CToolObject::HorizontalStep(CXPoint* pXPoint, int x, int* pDxPixels) {
  int n = 0;
  const XPOINT_POSITION* positions = pXPoint ? pXPoint->GetPositionList(n) : nullptr;
  if (!positions || n <= 0) return -1;
  const int clamped = m_rcPane.IsRectEmpty() ? x : std::clamp(x, m_rcPane.left, m_rcPane.right);
  const int b = clamped - m_ptDragAnchor.x;
  const double spacing = pXPoint->GetBarSpacing();
  // When the mapping supplies thresholds, the pointer must go as far as the anchor bar's own
  // threshold before a step counts, and the anchor's bar index is cached. Otherwise half a bar is
  // enough and the index stays as it was.
  if (const int* thresholds = pXPoint->GetExtraState()) {
    if (m_nAnchorBarIndex < 0 || m_nAnchorBarIndex > n - 1) m_nAnchorBarIndex = BarIndexAtX(pXPoint, x);
    if (m_nAnchorBarIndex < 0 || m_nAnchorBarIndex >= n || std::abs(b) < thresholds[m_nAnchorBarIndex]) return 0;
  } else if (std::abs(b) < spacing / 2) {
    return 0;
  }
  // Steps between listed bars use the difference of their real positions, so uneven bars are
  // followed exactly. With bars at 0, 10, 20 and so on, the anchor at 30 and x at 47, b is 17, g
  // is 3, r is 2 and the step is 20 pixels.
  if (m_ptDragAnchor.x >= positions[0].x && m_ptDragAnchor.x <= positions[n - 1].x) {
    int g = m_nAnchorBarIndex != -1 ? m_nAnchorBarIndex : BarsForPixels(pXPoint, m_ptDragAnchor.x - positions[0].x);
    g = std::max(g, 0);
    if (g < n) {
      const int r = m_nAnchorBarIndex == -1 ? BarsForPixels(pXPoint, b) : BarIndexAtX(pXPoint, x) - m_nAnchorBarIndex;
      // A step that would leave the listed bars is not taken from the table; it falls through to
      // the even spacing below.
      if ((g > 0 || r >= 0) && g + r >= 0 && g + r < n) {
        if (r == 0) return 0;
        if (pDxPixels) *pDxPixels = positions[g + r].x - positions[g].x;
        return r;
      }
    }
  }
  if (spacing <= 0) return 0;
  // Rounds as BarsForPixels does: with a spacing of 10, 6 pixels to the right make one bar and 5
  // none, while 5 to the left already make one.
  const int r = static_cast<int>(b / spacing + (b < 0 ? -0.5 : static_cast<double>(0.4f)));
  if (pDxPixels) *pDxPixels = static_cast<int>(spacing * r);
  return r;
}

// Pushes the whole tool back when a body move took either end past the x limits, keeping its width
// and which point is the left one. With a width of 100 and a limit of 60, a tool whose left end
// reached 40 ends at 60 to 160.
void CToolObject::KeepBodyInRange(const XPOINT_POSITION* pPositions, int nCount, int* pBars) {
  int& x1 = m_ScreenPoints[0];
  int& x2 = m_ScreenPoints[2];
  const bool firstIsLeft = x1 <= x2;
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  if (left >= m_nRangeXFrom && right <= m_nRangeXTo) return;
  CXPoint* xpoint = GetXMapping();
  // With a cached anchor bar the width is counted in bars and measured again at the limit, because
  // the same number of bars can take a different number of pixels there.
  const bool cached = m_nAnchorBarIndex != -1 && xpoint;
  // The tool's width: in pixels as at BeginDrag, or in bars counted on the positions.
  int width = m_szDragExtent.cx;
  int newLeft = 0, newRight = 0;
  if (left < m_nRangeXFrom) {
    if (cached) {
      int from = BarIndexAtX(xpoint, m_nRangeXFrom);
      if (from < 0) from = 0;
      const int span = std::max(0, BarIndexAtX(xpoint, m_ptDragAnchor.x) >= 0 ? BarsForPixels(xpoint, width) : 0);
      width = pPositions[std::min(from + span, nCount - 1)].x - pPositions[from].x;
    }
    newLeft = m_nRangeXFrom;
    newRight = m_nRangeXFrom + width;
  } else {
    if (cached) {
      int to = BarIndexAtX(xpoint, m_nRangeXTo);
      if (to < 0) to = nCount - 1;
      const int span = BarsForPixels(xpoint, width);
      width = pPositions[to].x - pPositions[std::max(to - span, 0)].x;
    }
    newRight = m_nRangeXTo;
    newLeft = m_nRangeXTo - width;
  }
  x1 = firstIsLeft ? newLeft : newRight;
  x2 = firstIsLeft ? newRight : newLeft;
  // The index is taken anew from the anchor and the step zeroed, so that DragTo does not add the
  // bars a second time at its end.
  if (cached) {
    m_nAnchorBarIndex = BarIndexAtX(xpoint, m_ptDragAnchor.x);
    if (pBars) *pBars = 0;
  }
}

// Moves the points for one pointer move and redraws the outline: 1 when something changed, 0 when
// nothing did or there are no bars. The part under the pointer, m_nHitPart, decides which points
// move.
int CToolObject::DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  if (!pXPoint) pXPoint = GetXMapping();
  int n = 0;
  const XPOINT_POSITION* positions = pXPoint ? pXPoint->GetPositionList(n) : nullptr;
  if (!positions || n <= 0) return 0;
  // The old points are needed twice: to find out whether anything moved, and to erase the outline
  // where it stands.
  int old[4];
  std::copy(m_ScreenPoints, m_ScreenPoints + 4, old);
  int* p1 = &m_ScreenPoints[0];
  int* p2 = &m_ScreenPoints[2];

  // Vertical movement has no steps. The anchor takes up dy below, so the next call sees only what
  // was added since.
  int dy = (m_rcPane.IsRectEmpty() ? y : std::clamp(y, m_rcPane.top, m_rcPane.bottom)) - m_ptDragAnchor.y;
  int dx = 0;
  int bars = HorizontalStep(pXPoint, x, &dx);
  if (bars < 0 && dx == 0) bars = 0;
  // A step counts only in the direction the pointer just moved. The anchor may lag behind the
  // pointer, and without this a small move back could still push the tool forward; a purely
  // vertical move makes no horizontal step.
  if ((x >= m_ptLastMouse.x && bars < 0) || (x <= m_ptLastMouse.x && bars > 0)) bars = dx = 0;

  // Also true for a pointer outside the limits when the listed bars all lie within them, since no
  // listed bar is then forbidden.
  const bool inside = (x >= m_nRangeXFrom && x <= m_nRangeXTo) ||
                      (positions[0].x >= m_nRangeXFrom && positions[n - 1].x <= m_nRangeXTo);
  const int boundary = x < m_nRangeXFrom ? m_nRangeXFrom : m_nRangeXTo;
  int noDx = 0;
  switch (m_nHitPart) {
    // Edge drags offer SnapMove only the vertical distance. The anchor takes the dy that comes
    // back, since SHIFT may have changed it.
    case TOOL_HIT_TOP:
      SnapMove(p1, p2, &noDx, &dy, 1);
      m_ptDragAnchor.y += dy;
      break;
    case TOOL_HIT_BOTTOM:
      SnapMove(p2, p1, &noDx, &dy, 1);
      m_ptDragAnchor.y += dy;
      break;
    case TOOL_HIT_LEFT:
      // Outside the limits the end is pinned to the boundary and the anchor keeps its x, so later
      // steps are still measured from the last place inside.
      if (inside) p1[0] += dx; else p1[0] = boundary;
      if (inside) m_ptDragAnchor.x += dx;
      break;
    case TOOL_HIT_RIGHT:
      if (inside) p2[0] += dx; else p2[0] = boundary;
      if (inside) m_ptDragAnchor.x += dx;
      break;
    case TOOL_HIT_FIRST:
    case TOOL_HIT_SECOND_X:
    case TOOL_HIT_SECOND_Y:
    case TOOL_HIT_SECOND: {
      const bool first = m_nHitPart == TOOL_HIT_FIRST || m_nHitPart == TOOL_HIT_SECOND_X;
      if (!inside) dx = boundary - (m_nHitPart == TOOL_HIT_FIRST || m_nHitPart == TOOL_HIT_SECOND_Y ? p1[0] : p2[0]);
      if (first)
        SnapMove(p1, p2, &dx, &dy, 1);
      else
        SnapMove(p2, p1, &dx, &dy, 1);
      m_ptDragAnchor += CPoint(dx, dy);
      break;
    }
    default: {
      if (inside) {
        // Each point goes to the bar the step leads to, found from its own index, so both stay on
        // bars even where the spacing is uneven. A point at or beyond the first or last listed bar
        // has no such target and moves by plain pixels.
        if (bars != 0 && dx != 0) {
          for (int* point : {p1, p2}) {
            if (point[0] > positions[0].x && point[0] < positions[n - 1].x) {
              const int index = m_nAnchorBarIndex != -1 ? BarIndexAtX(pXPoint, point[0])
                                                        : BarsForPixels(pXPoint, point[0] - positions[0].x);
              const int target = index + bars;
              point[0] = target >= 0 && target < n ? positions[target].x : point[0] + dx;
            } else {
              point[0] += dx;
            }
          }
        } else {
          p1[0] += dx;
          p2[0] += dx;
        }
        KeepBodyInRange(positions, n, &bars);
      } else {
        // Past the limits the body is laid against the boundary at its full width: to the right of
        // the lower limit, or ending at the upper one.
        const int width = std::abs(p2[0] - p1[0]);
        const bool firstIsLeft = p1[0] <= p2[0];
        const int left = boundary == m_nRangeXFrom ? boundary : boundary - width;
        (firstIsLeft ? p1 : p2)[0] = left;
        (firstIsLeft ? p2 : p1)[0] = left + width;
      }
      // SnapMove may write through its pointers, so both points get their own copy of dy. Snapping
      // is off here, because bending one point towards the other would change the shape of a tool
      // that is only being moved.
      int none = 0, dy1 = dy, dy2 = dy;
      SnapMove(p1, p2, &none, &dy1, 0);
      SnapMove(p2, p1, &none, &dy2, 0);
      m_ptDragAnchor += CPoint(dx, dy);
      break;
    }
  }
  // Keeps the cached index in step with the anchor's x; a drag without a cached bar stays at -1.
  if (inside && m_nAnchorBarIndex != -1) m_nAnchorBarIndex += bars;
  m_ptLastMouse = CPoint(x, y);

  bool moved = !std::equal(old, old + 4, m_ScreenPoints);
  // With an axis lock only a change along the open axis counts. If there is none, the points are
  // put back, which also drops a change along the locked axis.
  if (m_nAxisLock == TOOL_AXIS_VERTICAL_ONLY) moved = old[1] != m_ScreenPoints[1] || old[3] != m_ScreenPoints[3];
  if (m_nAxisLock == TOOL_AXIS_HORIZONTAL_ONLY) moved = old[0] != m_ScreenPoints[0] || old[2] != m_ScreenPoints[2];
  if (!moved) {
    std::copy(old, old + 4, m_ScreenPoints);
    return 0;
  }
  // The old outline is erased with the old points, then the new one drawn.
  int moved4[4];
  std::copy(m_ScreenPoints, m_ScreenPoints + 4, moved4);
  std::copy(old, old + 4, m_ScreenPoints);
  // Runs on the first move that changes something, not on the press, and while the old points are
  // still in place, since the tracker must be inverted exactly where it was drawn.
  if (m_bFirstMovePending == 1) {
    m_bFirstMovePending = 0;
    DrawTracker(pDC);
  }
  // The value tip is erased and redrawn along with the outline, with 1 for the old points and 0
  // for the new, and only for kinds up to TOOL_KIND_LAST_LINE.
  const bool lineTool = GetObjectKind() <= TOOL_KIND_LAST_LINE;
  DrawDragImage(pDC);
  if (lineTool) DrawValueTip(pDC, 1, x, y);
  std::copy(moved4, moved4 + 4, m_ScreenPoints);
  if (lineTool) DrawValueTip(pDC, 0, x, y);
  DrawDragImage(pDC);
  return 1;
}

// Sorts x and y separately, so the points become the top left and bottom right of their rectangle:
// (10,50) to (40,20) becomes (10,20) to (40,50). The direction of a diagonal is not kept; the
// answer here is 0 in all cases.
int CToolObject::EndDrag(CDC*) {
  if (m_ScreenPoints[0] > m_ScreenPoints[2]) std::swap(m_ScreenPoints[0], m_ScreenPoints[2]);
  if (m_ScreenPoints[1] > m_ScreenPoints[3]) std::swap(m_ScreenPoints[1], m_ScreenPoints[3]);
  m_bNewlyPlaced = 0;
  m_bDragging = 0;
  return 0;
}

// For a tool in a pane, a range with one end missing is no range: both ends become 0, which
// IsKeyInRange reads as containing no key. The last two arguments are not used.
void CToolObject::SetDateRange(LONGLONG llFrom, LONGLONG llTo, LONGLONG, LONGLONG) {
  if (GetSubCanvas() && (llFrom == 0 || llTo == 0)) llFrom = llTo = 0;
  m_llRangeFrom = llFrom;
  m_llRangeTo = llTo;
}

// The new range must be stored before TakeScreenKeys, because XToKey tests keys against it.
void CToolObject::ResetDateRange(LONGLONG llFrom, LONGLONG llTo) {
  m_llRangeFrom = llFrom;
  m_llRangeTo = llTo;
  TakeScreenKeys();
}

void CToolObject::GetDateRange(LONGLONG* pFrom, LONGLONG* pTo) const {
  if (pFrom) *pFrom = m_llRangeFrom;
  if (pTo) *pTo = m_llRangeTo;
}

void CToolObject::SetScreenPoints(int x1, int y1, int x2, int y2) {
  m_ScreenPoints[0] = x1;
  m_ScreenPoints[1] = y1;
  m_ScreenPoints[2] = x2;
  m_ScreenPoints[3] = y2;
}

// Answers 1 when the caller may delete the tool itself. For a formula's tool the answer is 0
// either way: on No nothing happens, and on Yes the whole formula is removed through its stock.
int CToolObject::ConfirmDelete() {
  if (m_pOwnerFormula == nullptr) return 1;
  CCanvas* canvas = GetCanvas();
  CString text = legacykit::LoadResString(kToolDeleteFormulaQuestion);
  if (text.IsEmpty()) text = kDeleteFormulaQuestion;
  if (legacykit::ScreenMsgBox(5, 0, canvas, MB_YESNO | MB_ICONQUESTION, text) != IDYES) return 0;
  // The selection is dropped before the formula goes, so the canvas does not keep pointing at one
  // of its tools. Nothing of this object is touched after the removal.
  if (canvas && canvas->GetSelectObject() == this) canvas->SetSelectObject(nullptr);
  CChartObject* formula = m_pOwnerFormula;
  if (CStock* stock = formula->GetStock()) stock->RemoveFormulaChartEx(formula);
  return 0;
}

int CToolObject::DetachFromChart() { return m_pOwnerChart ? m_pOwnerChart->RemoveToolObject(this) : 0; }

// ---- Keeping a dragged tool on its bars --------------------------------------------------------

int CToolObject::SaveAnchors(CXPoint* pXPoint) {
  if (!pXPoint) pXPoint = GetXMapping();
  XToKey(m_ScreenPoints[0], &m_llSavedKey1, pXPoint);
  XToKey(m_ScreenPoints[2], &m_llSavedKey2, pXPoint);
  m_dSavedValueY2 = YToValue(m_ScreenPoints[3]);
  m_dSavedValueY1 = YToValue(m_ScreenPoints[1]);
  int anchorX = kToolNoX;
  // Which key stands for the drag depends on the part held: the bar under the pointer for the body
  // parts, the held end for the others. An unknown part leaves 0 and kToolNoX, and the end flag is
  // then cleared.
  m_llSavedAnchorKey = 0;
  if (m_nHitPart >= TOOL_HIT_BODY && m_nHitPart <= TOOL_HIT_BOTTOM) {
    anchorX = SaveBodyAnchor(pXPoint);
  } else if (IsFirstPointPart(m_nHitPart)) {
    anchorX = m_ScreenPoints[0];
    m_llSavedAnchorKey = m_llSavedKey1;
  } else if (IsSecondPointPart(m_nHitPart)) {
    anchorX = m_ScreenPoints[2];
    m_llSavedAnchorKey = m_llSavedKey2;
  }
  UpdateAnchorAtEnd(anchorX != kToolNoX ? pXPoint : nullptr, anchorX);
  m_bHidden = 1;
  return 1;
}

// Uses the bar under the drag anchor, moved right to the first listed bar when the anchor is left
// of it. No bar is kept as 0.
int CToolObject::SaveBodyAnchor(CXPoint* pXPoint) {
  int n = 0;
  const XPOINT_POSITION* positions = pXPoint ? pXPoint->GetPositionList(n) : nullptr;
  const int anchorX =
      positions && n > 0 ? std::max(m_ptDragAnchor.x, static_cast<LONG>(positions[0].x)) : m_ptDragAnchor.x;
  const LONGLONG key = pXPoint ? pXPoint->GetDateTimeAtX(anchorX) : kToolNoBarKey;
  m_llSavedAnchorKey = key == kToolNoBarKey ? 0 : key;
  return anchorX;
}

void CToolObject::UpdateAnchorAtEnd(CXPoint* pXPoint, int anchorX) {
  m_bAnchorAtEnd = 0;
  if (!pXPoint) return;
  const int index = pXPoint->GetIndexAtX(anchorX);
  int first = 0, last = 0;
  pXPoint->GetViewIndexRange(first, last);
  // The view must reach the last bar and the anchor must be on view. With 200 bars and a view of
  // 150 to 199, an anchor at 180 sets the flag; with a view of 149 to 198 it does not.
  // CheckAnchorVisible then accepts the anchor wherever its index falls.
  if (index >= first && index <= last && last + 1 >= pXPoint->GetDataCount()) m_bAnchorAtEnd = 1;
}

// A tool with one point reports it as both ends; one without points reports the default values of
// TOOL_POINT.
void CToolObject::KeptEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) const {
  const TOOL_POINT none;
  const TOOL_POINT& a = m_nPoints > 0 ? m_Points[0] : none;
  const TOOL_POINT& b = m_nPoints > 1 ? m_Points[1] : a;
  if (pKey1) *pKey1 = a.stamp;
  if (pValue1) *pValue1 = a.value;
  if (pKey2) *pKey2 = b.stamp;
  if (pValue2) *pValue2 = b.value;
}

int CToolObject::CheckAnchorVisible(CXPoint* pXPoint, int* pIndex) {
  if (!pXPoint) pXPoint = GetXMapping();
  const int index = pXPoint ? pXPoint->FindIndex(m_llSavedAnchorKey) : -1;
  if (pIndex) *pIndex = index;
  // An empty range, so that without a mapping the index of -1 does not count as visible.
  int first = 0, last = -1;
  if (pXPoint) pXPoint->GetViewIndexRange(first, last);
  if (m_bAnchorAtEnd == 1 || (index >= first && index <= last)) return 1;
  // The drag is over and the tool shown again before OnAnchorLost is called, so an override finds
  // the state already settled.
  m_bDragging = 0;
  m_bHidden = 0;
  OnAnchorLost();
  return 0;
}

// Only the end that is not being dragged is found again from its saved key; the held end follows
// the pointer. When the key has no x, KeyToX leaves the old screen value. Body parts count as
// restored without any point being changed.
int CToolObject::RestoreAnchors(CDC* pDC) {
  int restored = 1;
  if (IsFirstPointPart(m_nHitPart))
    KeyToX(m_llSavedKey2, &m_ScreenPoints[2]);
  else if (IsSecondPointPart(m_nHitPart))
    KeyToX(m_llSavedKey1, &m_ScreenPoints[0]);
  else if (m_nHitPart < TOOL_HIT_BODY || m_nHitPart > TOOL_HIT_BOTTOM)
    restored = 0;
  if (restored) m_bHidden = 0;
  if (m_nRestoreRedraw == TOOL_RESTORE_REDRAW_ALWAYS || (m_nRestoreRedraw == TOOL_RESTORE_REDRAW_RESTORED && restored))
    DrawDragImage(pDC);
  // The answer can be fixed at 1 by m_bRestoreAnswersOne, so a caller cannot always read from it
  // whether the points were restored.
  return m_bRestoreAnswersOne ? 1 : restored;
}

void CToolObject::DrawValueTip(CDC*, int, int, int) {}

// ---- Copying -----------------------------------------------------------------------------------

void CToolObject::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  if (!pSource || pSource == this) return;
  m_nAxisLock = pSource->m_nAxisLock;
  m_llRangeFrom = pSource->m_llRangeFrom;
  m_llRangeTo = pSource->m_llRangeTo;
  m_bFirstMovePending = pSource->m_bFirstMovePending;
  m_bNewlyPlaced = pSource->m_bNewlyPlaced;
  m_nHitPart = pSource->m_nHitPart;
  m_ptDragAnchor = pSource->m_ptDragAnchor;
  m_rcPane = pSource->m_rcPane;
  m_szDragExtent = pSource->m_szDragExtent;
  m_nRangeXFrom = pSource->m_nRangeXFrom;
  m_nRangeXTo = pSource->m_nRangeXTo;
  std::copy(pSource->m_ScreenPoints, pSource->m_ScreenPoints + 4, m_ScreenPoints);
  m_llSavedKey1 = pSource->m_llSavedKey1;
  m_llSavedKey2 = pSource->m_llSavedKey2;
  m_dSavedValueY2 = pSource->m_dSavedValueY2;
  m_dSavedValueY1 = pSource->m_dSavedValueY1;
  m_llSavedAnchorKey = pSource->m_llSavedAnchorKey;
  m_bAnchorAtEnd = pSource->m_bAnchorAtEnd;
  m_bHidden = pSource->m_bHidden;
  m_bDragging = pSource->m_bDragging;
  m_pOwnerChart = pSource->m_pOwnerChart;
  // A canvas already set on the copy is kept. Canvas and pane must be in place before
  // RegisterWithChart, which looks for the tool in the list of GetCanvas.
  if (!m_pCanvas) m_pCanvas = pSource->m_pCanvas;
  SetSubCanvas(pSource->GetSubCanvas());
  RegisterWithChart(pSource->m_pOwnerChart);
  // The kept points: the copy takes the place, the source moves up.
  m_nPoints = pSource->m_nPoints;
  std::copy(pSource->m_Points, pSource->m_Points + 3, m_Points);
  if (fOffsetFactor != 0.0f) {
    // This changes the source, not the copy, so the two do not lie on top of each other.
    const double offset = pSource->GetValueOffset(fOffsetFactor);
    for (int i = 0; i < pSource->m_nPoints; ++i) pSource->m_Points[i].value += offset;
  }
}

// A share of the chart's visible value span: a range of 100 to 200 and a factor of 0.05 give 5.
// Without a chart the offset is 0.
double CToolObject::GetValueOffset(float fFactor) {
  if (!m_pOwnerChart) return 0;
  double low = 0, high = 0;
  m_pOwnerChart->GetValueRange(&low, &high);
  return (high - low) * fFactor;
}

// Lists the tool where its chart type keeps tools: with the stock for a basic chart, as a child
// object for a formula chart. Other chart types list nothing.
void CToolObject::RegisterWithChart(CChartObject* pChart) {
  if (!pChart) return;
  CStock* stock = pChart->GetStock();
  // A tool its series or its canvas lists already stays where it is.
  if (stock && stock->HasDrawingTool(this)) return;
  if (CCanvas* canvas = GetCanvas(); canvas && canvas->GetCanvasToolList()->Find(this)) return;
  if (dynamic_cast<CBasicChart*>(pChart)) {
    if (stock) stock->AddObject(this);
  } else if (auto* formula = dynamic_cast<CFormulaChart*>(pChart)) {
    if (!formula->GetToolList()->Find(this)) formula->AddChildObject(this);
  }
}

// ---- SHIFT snapping and geometry ----------------------------------------------------------------

void CToolObject::SnapMove(int* pPoint, const int* pReference, int* pDx, int* pDy, int bAllowSnap) {
  if (bAllowSnap != 1 || ::GetKeyState(VK_SHIFT) >= 0) {
    pPoint[0] += *pDx;
    pPoint[1] += *pDy;
    return;
  }
  const int oldX = pPoint[0], oldY = pPoint[1];
  const int nx = oldX + *pDx;
  // Screen y grows downwards, so the y difference is reversed to make upward angles positive.
  const double angle = std::atan2(static_cast<double>(pReference[1] - (oldY + *pDy)), static_cast<double>(nx - pReference[0])) * 180 / kPi;
  const int a = std::abs(static_cast<int>(angle));
  // The last digit decides: 14 gives 10 and 15 gives 20.
  const int g = a / 10 * 10 + (a % 10 >= 5 ? 10 : 0);
  if (g == 0 || g == 180) {
    pPoint[0] = nx;
    pPoint[1] = pReference[1];
    *pDy = pReference[1] - oldY;
  } else if (g == 90) {
    pPoint[0] = pReference[0];
    pPoint[1] = oldY + *pDy;
    *pDx = pReference[0] - oldX;
  } else {
    // The x follows the pointer and y is worked out from it. From a reference at (0,100), a move
    // to (100,80) is 11 degrees, snapped to 10, and y becomes 82.
    const double radians = (angle < 0 ? -g : g) * kPi / 180;
    pPoint[0] = nx;
    pPoint[1] = static_cast<int>(pReference[1] - std::tan(radians) * (nx - pReference[0]));
    *pDy = pPoint[1] - oldY;
  }
}

// 0 gives a and 100 gives b; a 100, b 200 and 25 percent give 125. The distance from b is
// truncated, so fractions are rounded towards b.
int CToolObject::PercentPoint(int a, int b, double dPercent) {
  return b - static_cast<int>((b - a) * (100 - dPercent) / 100);
}

// A 7 by 7 square centred on the point, inverted so that a second call removes it. The clip is
// widened by one pixel to the right and below, because a rectangle's right and bottom edges are
// not part of it.
void CToolObject::InvertHandleIn(CDC* pDC, const CRect& clip, CPoint at) {
  CRect inside = clip;
  inside.InflateRect(0, 0, 1, 1);
  CRect handle(at.x - 3, at.y - 3, at.x + 4, at.y + 4);
  if (handle.IntersectRect(&handle, &inside)) pDC->PatBlt(handle.left, handle.top, handle.Width(), handle.Height(), DSTINVERT);
}

// Extends the line from point 1 through point 2 to the edge of the box. With (0,100), (50,50) and
// a box of 0 to 200 by 0 to 100, the line leaves at (100,0); with the right edge at 80 it leaves
// at (80,20).
void CToolObject::ExtendRay(POINT* pOut, int x1, int y1, int x2, int y2, int nLeft, int nTop, int nRight, int nBottom) {
  // The box is stretched to hold both points, so the ray does not end short of a point that lies
  // above or below it.
  const int top = std::min({nTop, y1, y2}), bottom = std::max({nBottom, y1, y2});
  // Vertical and horizontal lines are settled first, since the slope below divides by the x
  // difference and the later step divides by the slope.
  if (x1 == x2) {
    pOut->x = x1;
    pOut->y = y1 < y2 ? bottom : y1 > y2 ? top : y1;
    return;
  }
  if (y1 == y2) {
    pOut->x = x1 < x2 ? nRight : nLeft;
    pOut->y = y1;
    return;
  }
  const float s = static_cast<float>(y2 - y1) / static_cast<float>(x2 - x1);
  const float c = static_cast<float>(y2) - static_cast<float>(x2) * s;
  const int edge = y2 < y1 ? top : bottom;
  pOut->y = edge;
  pOut->x = static_cast<int>((edge - c) / s);
  if (pOut->x >= nLeft && pOut->x <= nRight) return;
  if (pOut->x < nLeft && x2 < x1) pOut->x = std::min(x1, nLeft);
  else if (pOut->x > nRight && x1 < x2) pOut->x = std::max(nRight, x1);
  // The first target missed the edges: y follows the x that was settled on.
  pOut->y = static_cast<int>(c + s * pOut->x);
}

// ---- Conversions -------------------------------------------------------------------------------

void CToolObject::SetOwnerChart(CChartObject* pChart) {
  m_pOwnerChart = pChart;
  OnOwnerChartChanged();
}

// The chart's own mapping goes before the canvas's. The result can be null, which callers must
// check.
CXPoint* CToolObject::GetXMapping() {
  if (m_pOwnerChart && m_pOwnerChart->GetXPoint()) return m_pOwnerChart->GetXPoint();
  CCanvas* canvas = GetCanvas();
  return canvas ? canvas->GetXPoint() : nullptr;
}

// Both ends are included. Two zeros mean that no range is set, and then no key is accepted.
int CToolObject::IsKeyInRange(LONGLONG llKey) const {
  if (m_llRangeFrom == 0 && m_llRangeTo == 0) return 0;
  return llKey >= m_llRangeFrom && llKey <= m_llRangeTo ? 1 : 0;
}

// On failure *pX is left as it was; RestoreAnchors relies on that to keep an end whose bar cannot
// be found.
int CToolObject::KeyToX(LONGLONG llKey, int* pX, CXPoint* pXPoint) {
  if (!IsKeyInRange(llKey)) return 0;
  if (!pXPoint) pXPoint = GetXMapping();
  if (!pXPoint) return 0;
  const int x = pXPoint->GetXOfDateTime(llKey);
  if (x == kToolNoX) return 0;
  if (pX) *pX = x;
  return 1;
}

int CToolObject::KeysToX(LONGLONG llKey1, int* pX1, LONGLONG llKey2, int* pX2) {
  // Both conversions run before the answers are joined, so a failure of the first does not keep
  // the second from being written.
  const int first = KeyToX(llKey1, pX1);
  const int second = KeyToX(llKey2, pX2);
  return first && second ? 1 : 0;
}

int CToolObject::XToKey(int x, LONGLONG* pKey, CXPoint* pXPoint) {
  if (!pXPoint) pXPoint = GetXMapping();
  const LONGLONG key = pXPoint ? pXPoint->GetDateTimeAtX(x) : kToolNoBarKey;
  // Written even when the answer is 0, so after a failure the caller holds either kToolNoBarKey or
  // a key outside the range.
  if (pKey) *pKey = key;
  if (key == kToolNoBarKey) return 0;
  return IsKeyInRange(key);
}

int CToolObject::XsToKeys(int x1, LONGLONG* pKey1, int x2, LONGLONG* pKey2) {
  const int first = XToKey(x1, pKey1);
  const int second = XToKey(x2, pKey2);
  return first && second ? 1 : 0;
}

int CToolObject::ValueToY(double dValue) { return m_pOwnerChart ? m_pOwnerChart->GetYPos(dValue) : 0; }

double CToolObject::YToValue(int y) { return m_pOwnerChart ? m_pOwnerChart->GetValueAtY(y) : 0.0; }

// Rounds to whole bars, but not evenly: to the right a bar counts from 0.6 of its width, to the
// left from 0.5. A missing mapping or a spacing of 0 gives 0 bars.
int CToolObject::BarsForPixels(CXPoint* pXPoint, int dx) {
  const double spacing = pXPoint ? pXPoint->GetBarSpacing() : 0;
  if (spacing <= 0) return 0;
  return static_cast<int>(dx / spacing + (dx < 0 ? -0.5 : static_cast<double>(0.4f)));
}

// The index is counted from the first bar of the view, to match the position list. No bar gives
// -1, and a bar left of the view also gives a negative number, so callers test for below 0.
int CToolObject::BarIndexAtX(CXPoint* pXPoint, int x) {
  if (!pXPoint) return -1;
  int index = -1;
  const LONGLONG key = pXPoint->GetDateTimeAtXEx(x, &index);
  if (key == kToolNoBarKey || key == -1 || index < 0) return -1;
  int first = 0, last = 0;
  pXPoint->GetViewIndexRange(first, last);
  return index - first;
}

int CToolObject::SnapKeyToBar(LONGLONG* pKey) {
  auto* chart = dynamic_cast<CBasicChart*>(m_pOwnerChart);
  // A tool on another kind of chart uses the bars of its stock's basic chart.
  if (!chart && m_pOwnerChart && m_pOwnerChart->GetStock()) chart = m_pOwnerChart->GetStock()->GetBasicChart();
  CDataObjectArray* bars = chart ? chart->GetData() : nullptr;
  if (!pKey || !bars || bars->GetSize() == 0) return 0;
  const int n = static_cast<int>(bars->GetSize());
  // Takes the first bar at or after the key, which relies on the bars being in ascending order.
  // With bars at 10, 20 and 30, a key of 15 becomes 20, and 35, past the end, becomes 30.
  for (int i = 0; i < n; ++i) {
    const LONGLONG key = CBasicChart::KeyStamp(bars->GetAt(i));
    if (key >= *pKey) {
      *pKey = key;
      return 1;
    }
  }
  *pKey = CBasicChart::KeyStamp(bars->GetAt(n - 1));
  return 1;
}

CODE_INFO* CToolObject::GetChartCodeInfo() { return m_pOwnerChart ? m_pOwnerChart->GetCodeInfo() : nullptr; }

int CToolObject::GetChartDecimals() {
  CODE_INFO* code = GetChartCodeInfo();
  return code ? code->priceDecimals : 5;
}

int CToolObject::IsDailyPeriod() {
  CCanvas* canvas = GetCanvas();
  CHART_PROPERTY property;
  if (!canvas || !canvas->GetMainChartProperty(property)) return 0;
  const int kind = property.request.bongjugi_kind;
  return kind == 2 || kind == 3 || kind == 4 ? 1 : 0;
}

// A tool that belongs to no formula is current whatever the count. A formula's tool is current
// only while its chart is a basic chart with the same number of bars as when it was drawn.
int CToolObject::IsBarCountCurrent(int nFormulaBarCount) {
  if (m_pOwnerFormula == nullptr) return 1;
  auto* chart = dynamic_cast<CBasicChart*>(m_pOwnerChart);
  return chart && chart->GetBarCount() == nFormulaBarCount ? 1 : 0;
}

int CToolObject::SetColor(COLORREF clr, CCanvas* pCanvas) {
  int32_t* color = LineColor();
  // Answers 0, without redrawing, for a tool that offers no line colour and for a colour it
  // already has.
  if (!color || clr == static_cast<COLORREF>(*color)) return 0;
  return RecolorOnView(color, clr, pCanvas);
}

CString CToolObject::GetName() { return m_nNameString ? NameFromString(m_nNameString, m_pNameFallback) : CString(); }

LONGLONG CToolObject::GetDateTime() { return m_nPoints > 0 ? m_Points[0].stamp : 0; }

// An index outside 0 to 2 is ignored. The count only grows: setting index 2 on an empty tool makes
// it 3, so the lower slots must be filled as well.
void CToolObject::SetToolPoint(int nIndex, LONGLONG llStamp, double dValue) {
  if (nIndex < 0 || nIndex >= 3) return;
  m_Points[nIndex].stamp = llStamp;
  m_Points[nIndex].value = dValue;
  m_nPoints = std::max(m_nPoints, nIndex + 1);
}

CString CToolObject::NameFromString(UINT nString, const char* pFallback) {
  CString name;
  // The name is the second field of the resource string, the text after its first line break; an
  // empty field gives the fallback.
  AfxExtractSubString(name, legacykit::LoadResString(nString), 1, '\n');
  return name.IsEmpty() ? CString(pFallback) : name;
}

// The four pointers must be valid for the values and may get keys outside the range, as the answer
// of XsToKeys is not passed on.
void CToolObject::ScreenPointsTo(LONGLONG* pKey1, float* pValue1, LONGLONG* pKey2, float* pValue2) {
  *pValue2 = static_cast<float>(YToValue(m_ScreenPoints[3]));
  *pValue1 = static_cast<float>(YToValue(m_ScreenPoints[1]));
  XsToKeys(m_ScreenPoints[0], pKey1, m_ScreenPoints[2], pKey2);
}

void CToolObject::SavedAnchorsTo(LONGLONG* pKey1, float* pValue1, LONGLONG* pKey2, float* pValue2) {
  *pKey1 = m_llSavedKey1;
  *pKey2 = m_llSavedKey2;
  *pValue2 = static_cast<float>(m_dSavedValueY2);
  *pValue1 = static_cast<float>(m_dSavedValueY1);
}

int CToolObject::RecolorOnView(int32_t* pColor, COLORREF clr, CCanvas* pCanvas) {
  ChangeOnView(pCanvas ? pCanvas : GetCanvas(), [&] { *pColor = static_cast<int32_t>(clr); });
  return 1;
}

// Draws the tool and its tracker with the old state, applies the change and draws both again, so
// that the first pass can take back what is on the view. The change must happen only inside the
// callback. Without a drawing DC it is still applied, just not shown.
void CToolObject::ChangeOnView(CCanvas* pCanvas, const std::function<void()>& change) {
  CDC* dc = pCanvas ? pCanvas->GetViewDrawDC() : nullptr;
  if (dc) {
    Draw(dc);
    DrawTracker(dc);
  }
  change();
  if (dc) {
    Draw(dc);
    DrawTracker(dc);
    pCanvas->ReleaseViewDrawDC(dc);
  }
}

COLORREF CToolObject::BackgroundColor() {
  CCanvas* canvas = GetCanvas();
  return canvas ? canvas->GetBackGroundColor() : RGB(255, 255, 255);
}

// The second pen has the background colour, for painting over what the first one drew. The caller
// owns both handles and must delete them.
void CToolObject::MakePenPair(int nStyle, int nWidth, COLORREF clr, HPEN* pPen, HPEN* pBackPen) {
  *pPen = ::CreatePen(nStyle, nWidth, clr);
  *pBackPen = ::CreatePen(nStyle, nWidth, BackgroundColor());
}

// Both brushes are hollow, so shapes drawn with them keep their inside; the caller must delete
// them.
void CToolObject::MakeHollowBrushPair(COLORREF clr, HBRUSH* pBrush, HBRUSH* pBackBrush) {
  LOGBRUSH brush{BS_NULL, clr, 0};
  *pBrush = ::CreateBrushIndirect(&brush);
  brush.lbColor = BackgroundColor();
  *pBackBrush = ::CreateBrushIndirect(&brush);
}

// The tool's own canvas goes first, then its chart's, then its pane's; null when none of them has
// one.
CCanvas* CToolObject::GetCanvas() {
  if (m_pCanvas) return m_pCanvas;
  if (m_pOwnerChart && m_pOwnerChart->GetCanvas()) return m_pOwnerChart->GetCanvas();
  CSubCanvas* pane = GetSubCanvas();
  return pane ? pane->GetCanvas() : nullptr;
}

// ---- The families --------------------------------------------------------------------------------

// ---- Screen points and outlines ------------------------------------------------------------

CPoint CToolObject::ToScreen(const TOOL_POINT& point, CXPoint* pXPoint) {
  if (!pXPoint) pXPoint = GetXMapping();
  const int x = pXPoint ? pXPoint->GetXOfDateTime(point.stamp) : kXPointNoX;
  int y = 0;
  if (m_pOwnerChart) {
    y = m_pOwnerChart->GetYPos(point.value);
  } else if (CSubCanvas* pane = GetSubCanvas()) {
    y = pane->GetChartRect().CenterPoint().y;
  }
  return CPoint(x, y);
}

// When no bar lies under x the answer is false and *pOut is untouched. Unlike XToKey it does not
// test the tool's date range.
bool CToolObject::PointAt(CXPoint* pXPoint, int x, int y, TOOL_POINT* pOut) {
  if (!pXPoint) return false;
  const LONGLONG stamp = pXPoint->GetDateTimeAtX(x);
  if (stamp == kXPointNoStamp || stamp == -1) return false;
  pOut->stamp = stamp;
  pOut->value = m_pOwnerChart ? m_pOwnerChart->GetValueAtY(y) : 0.0;
  return true;
}

CRect CToolObject::GetClipRect() {
  CSubCanvas* pane = GetSubCanvas();
  return pane ? pane->GetChartRect() : CRect();
}

void CToolObject::DrawOutline(CDC* pDC, const CPoint* pPoints, int nCount, bool bClosed) {
  if (!pDC || nCount < 1) return;
  const CRect clip = GetClipRect();
  // Without a pane there is nothing to clip to, and the DC's state is saved here instead, so that
  // the raster operation is undone at the end on both paths.
  const bool clipped = !clip.IsRectEmpty();
  int savedDC = 0;
  if (clipped) {
    BeginClip(pDC, clip.left, clip.top, clip.right, clip.bottom, R2_XORPEN);
  } else {
    savedDC = pDC->SaveDC();
    pDC->SetROP2(R2_XORPEN);
  }
  CPen pen(PS_SOLID, 1, kOutlineColor);
  CPen* old = pDC->SelectObject(&pen);
  if (nCount == 1) {
    // One pixel, through the raster operation.
    pDC->MoveTo(pPoints[0]);
    pDC->LineTo(pPoints[0].x + 1, pPoints[0].y);
  } else {
    pDC->MoveTo(pPoints[0]);
    // LineTo leaves out its last pixel, so a corner shared by two segments is inverted once and
    // not twice, which would make it vanish.
    for (int i = 1; i < nCount; ++i) pDC->LineTo(pPoints[i]);
    if (bClosed) pDC->LineTo(pPoints[0]);
  }
  // The pen must leave the DC before it is destroyed at the end of the function.
  pDC->SelectObject(old);
  if (clipped)
    EndClip(pDC);
  else
    pDC->RestoreDC(savedDC);
}

// All or nothing: one point without a bar and no outline is drawn. Three points are closed to a
// triangle, fewer make an open line.
void CToolObject::DrawPointOutline(CDC* pDC) {
  CXPoint* xpoint = GetXMapping();
  if (!xpoint || m_nPoints == 0) return;
  CPoint points[3];
  for (int i = 0; i < m_nPoints; ++i) {
    points[i] = ToScreen(m_Points[i], xpoint);
    if (points[i].x == kXPointNoX) return;
  }
  DrawOutline(pDC, points, m_nPoints, m_nPoints == 3);
}

// Goes through the same screen points as DrawPointOutline, including the closing side of three
// points, so a hit matches what that method draws. A single point is tested as a segment of no
// length.
bool CToolObject::IsNearOutline(CPoint point) {
  CXPoint* xpoint = GetXMapping();
  if (!xpoint || m_nPoints == 0) return false;
  CPoint points[3];
  for (int i = 0; i < m_nPoints; ++i) {
    points[i] = ToScreen(m_Points[i], xpoint);
    if (points[i].x == kXPointNoX) return false;
  }
  if (m_nPoints == 1) return NearSegment(point, points[0], points[0]);
  for (int i = 1; i < m_nPoints; ++i)
    if (NearSegment(point, points[i - 1], points[i])) return true;
  return m_nPoints == 3 && NearSegment(point, points[2], points[0]);
}
