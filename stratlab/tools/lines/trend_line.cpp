#include "stratlab/tools/lines/line_tools.h"

#include <cstdlib>

#include "legacykit.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/xpoint.h"

void LoadTrendLineDefaults(TREND_LINE_STYLE* pStyle) {
  if (pStyle) *pStyle = TREND_LINE_STYLE();
}

int CTrendLine::BeginPlace(CDC*, CXPoint* pXPoint, int x, int y) {
  m_bNewlyPlaced = 1;
  TOOL_POINT first;
  if (!PointAt(pXPoint ? pXPoint : GetXMapping(), x, y, &first)) return 0;
  m_Points[0] = m_Points[1] = first;
  m_nPoints = 2;
  m_nHitPart = TOOL_HIT_SECOND;
  return IsKeyInRange(first.stamp);
}

int CTrendLine::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CToolObject::BeginDrag(pDC, pXPoint, x, y);
  if (!pXPoint) pXPoint = GetXMapping();
  if (!pXPoint || m_nPoints < 2) return 0;
  const CPoint a = ToScreen(m_Points[0], pXPoint), b = ToScreen(m_Points[1], pXPoint);
  SetScreenPoints(a.x, a.y, b.x, b.y);
  PrepareDrag(pXPoint);
  return 1;
}

int CTrendLine::EndDrag(CDC* pDC) {
  if (m_bDragging && m_nPoints >= 2) {
    LONGLONG key = 0;
    if (XToKey(m_ScreenPoints[0], &key)) m_Points[0].stamp = key;
    if (XToKey(m_ScreenPoints[2], &key)) m_Points[1].stamp = key;
    m_Points[0].value = YToValue(m_ScreenPoints[1]);
    m_Points[1].value = YToValue(m_ScreenPoints[3]);
  }
  const int keep = WasMovedOrNotNew();
  CToolObject::EndDrag(pDC);
  return keep;
}

void CTrendLine::DrawDragImage(CDC* pDC) {
  const CPoint ends[2] = {CPoint(m_ScreenPoints[0], m_ScreenPoints[1]), CPoint(m_ScreenPoints[2], m_ScreenPoints[3])};
  DrawOutline(pDC, ends, ends[0] == ends[1] ? 1 : 2, false);
}

void CTrendLine::Draw(CDC* pDC) { DrawPointOutline(pDC); }

void CTrendLine::DrawTracker(CDC* pDC) {
  CXPoint* xpoint = GetXMapping();
  const CRect clip = GetClipRect();
  if (!pDC || !xpoint || m_nPoints < 2 || clip.IsRectEmpty()) return;
  // Each handle is the 7 x 7 square around an end, inverted inside the pane (edges included).
  CRect inside = clip;
  inside.InflateRect(0, 0, 1, 1);
  for (int i = 0; i < 2; ++i) {
    const CPoint at = ToScreen(m_Points[i], xpoint);
    if (at.x == kXPointNoX) continue;
    CRect handle(at.x - 3, at.y - 3, at.x + 4, at.y + 4);
    if (handle.IntersectRect(&handle, &inside)) pDC->PatBlt(handle.left, handle.top, handle.Width(), handle.Height(), DSTINVERT);
  }
}

CDrawObject* CTrendLine::HitTest(CPoint point) {
  if (!IsNearOutline(point)) return nullptr;
  CXPoint* xpoint = GetXMapping();
  const CPoint a = ToScreen(m_Points[0], xpoint), b = ToScreen(m_Points[1], xpoint);
  auto near = [point](CPoint end) { return std::abs(point.x - end.x) <= 4 && std::abs(point.y - end.y) <= 4; };
  m_nHitPart = near(a) ? TOOL_HIT_FIRST : near(b) ? TOOL_HIT_SECOND : TOOL_HIT_BODY;
  return this;
}

namespace {

// The key of the owner's bar at the index; 0 when the owner has no such bar.
LONGLONG BarKeyAt(CChartObject* pOwner, int nIndex) {
  auto* chart = dynamic_cast<CBasicChart*>(pOwner);
  CDataObjectArray* bars = chart ? chart->GetData() : nullptr;
  if (bars == nullptr || nIndex < 0 || nIndex >= bars->GetSize()) return 0;
  return CBasicChart::KeyStamp(bars->GetAt(nIndex));
}

LONGLONG RecordKey(int32_t nDate, int32_t nTime) {
  return legacykit::MergeDateTime(nDate, static_cast<ULONG>(nTime) * 10000u) + legacykit::GetShiftTime();
}

}  // namespace

void CTrendLine::SetFormulaDrawing(const TrendLine* pRecord, const TREND_LINE_STYLE* pStyle) {
  if (pRecord == nullptr) return;
  if (pStyle) m_Style = *pStyle;
  LONGLONG begin = 0, end = 0;
  if (pRecord->beginBar >= 0 && pRecord->endBar >= 0) {
    begin = BarKeyAt(m_pOwnerChart, pRecord->beginBar);
    end = BarKeyAt(m_pOwnerChart, pRecord->endBar);
  } else {
    begin = RecordKey(pRecord->beginDate, pRecord->beginTime);
    end = RecordKey(pRecord->endDate, pRecord->endTime);
  }
  SetToolPoint(0, begin, static_cast<float>(pRecord->beginValue));
  SetToolPoint(1, end, static_cast<float>(pRecord->endValue));
  m_nFormulaId = pRecord->id;
  m_Style.extendLeft = pRecord->extendLeft == 1;
  m_Style.extendRight = pRecord->extendRight == 1;
  m_Style.color = static_cast<COLORREF>(pRecord->color);
  m_Style.penStyle = pRecord->style >= 1 && pRecord->style <= 5 ? pRecord->style - 1 : 0;
  m_Style.weight = pRecord->size >= 5 ? 5 : pRecord->size;
}

TrendLine* CTrendLine::GetFormulaDrawing() {
  if (!m_pDrawing) m_pDrawing = std::make_unique<TrendLine>();
  TrendLine& record = *m_pDrawing;
  record.id = GetObjectNumber();
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, m_Points[0].stamp);
  record.beginDate = date;
  record.beginTime = static_cast<int32_t>(time / 10000);
  record.beginValue = m_Points[0].value;
  legacykit::SeparateDateTime(date, time, m_Points[1].stamp);
  record.endDate = date;
  record.endTime = static_cast<int32_t>(time / 10000);
  record.endValue = m_Points[1].value;
  record.extendLeft = static_cast<uint8_t>(m_Style.extendLeft);
  record.extendRight = static_cast<uint8_t>(m_Style.extendRight);
  record.size = m_Style.weight;
  record.color = static_cast<int32_t>(m_Style.color);
  record.style = m_Style.penStyle + 1;
  record.modified = 0;
  record.beginBar = record.endBar = -1;
  record.display = 1;
  return m_pDrawing.get();
}
