// Price-only charts on the canvas: hit tests, selection marks, caption entries, drawing
// tools bound to the derived bars, the turn line's drawing and the handling of refused
// builds and arriving bars.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_property.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "platform/afxarch.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/series/drawdc.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/pricechart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/series/yaxis.h"
#include "stratlab/tools/tool_object.h"

namespace {

constexpr UINT kCaptionClose = 60075;
constexpr UINT kCaptionOpenHighLow = 60078;
constexpr int kHitMargin = 3;

// The end of a turn-line record: its high while it rises, its low while it falls.
double TurnEnd(const PRICE_RECORD& r) { return r.direction == 'U' ? r.high : r.low; }

// A filler stands for a position inside a longer line: nothing is drawn or marked at it, and the
// line code steps over it to the real records on both sides.
bool IsFiller(const PRICE_RECORD& r) { return r.boxes == -1; }

void DrawSegment(CDC* pDC, CPen* pPen, int x1, int y1, int x2, int y2) {
  pDC->SelectObject(pPen);
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

}  // namespace

// ---- Lookups and marks ------------------------------------------------------------------------

int CPriceChart::FindRecord(LONGLONG llStamp, int nFrom) const {
  for (int i = std::max(0, nFrom); i < GetRecordCount(); ++i)
    if ((*m_pRecords)[static_cast<size_t>(i)].stamp == llStamp) return i;
  return -1;
}

void CPriceChart::DrawMarkAt(CDC* pDC, int x, double dPrice) {
  CSubCanvas* pane = GetSubCanvas();
  auto* dc = dynamic_cast<CDrawDC*>(pDC);
  if (!pane || !dc) return;
  const CRect rc = pane->GetChartRect();
  CTracker tracker(dc, rc.left, rc.top, rc.right, rc.bottom);
  tracker.DrawHandle(x, GetYPos(dPrice));
}

void CPFChart::DrawTrackerMark(CDC* pDC, int x, LONGLONG llStamp, int) {
  if (IsHidden() || !m_pStock) return;
  const PRICE_RECORD* r = GetRecord(FindRecord(llStamp));
  if (!r) return;
  const double box = m_pStock->GetChartProperty().request.pnfchartcan;
  // A rising column is marked half a box below its high, a falling one right at its low: high 110
  // with box 2 gives 109.
  DrawMarkAt(pDC, x, r->direction == 'U' ? r->high - box / 2 : r->low);
}

void CTlbChart::DrawTrackerMark(CDC* pDC, int x, LONGLONG llStamp, int) {
  if (IsHidden()) return;
  const PRICE_RECORD* r = GetRecord(FindRecord(llStamp));
  if (r) DrawMarkAt(pDC, x, r->direction == 'U' ? r->high : r->low);
}

namespace {

// The record shown at the x mapping's index: the record of that index when the stamps
// agree, else the record with the index's stamp; -1 when none.
int RecordAtIndex(const CPriceChart& chart, CXPoint* pXPoint, int nIndex) {
  int entries = 0;
  const LONGLONG* stamps = pXPoint ? pXPoint->GetDateTimeList(entries) : nullptr;
  if (!stamps || nIndex < 0 || nIndex >= entries) return -1;
  const PRICE_RECORD* r = chart.GetRecord(nIndex);
  if (r && r->stamp == stamps[nIndex]) return nIndex;
  return chart.FindRecord(stamps[nIndex]);
}

}  // namespace

CDrawObject* CPriceChart::HitTestSeries(int x, int y, int nIndex, int nBarX) {
  CSubCanvas* pane = GetSubCanvas();
  if (IsHidden() || !pane || !m_pXPoint || GetRecordCount() == 0) return nullptr;
  if (!pane->GetChartRect().PtInRect(CPoint(x, y))) return nullptr;
  const PRICE_RECORD* r = GetRecord(RecordAtIndex(*this, m_pXPoint, nIndex));
  if (!r) return nullptr;
  const int w = m_pXPoint->GetBodyWidthAtSpacing();
  // The target is the record's full span from high to low, w to each side of the bar centre: nBarX
  // 200 and w 4 give 196 to 204, before the margin. High goes first because y grows downwards.
  return CPtInRegion::PtInInflatedRect(nBarX - w, GetYPos(r->high), nBarX + w, GetYPos(r->low), CPoint(x, y),
                                       kHitMargin)
             ? this
             : nullptr;
}

// ---- Caption -----------------------------------------------------------------------------------

void CPriceChart::GetCaptionText(LONGLONG llStamp, int nIndex, CString* pText) {
  if (!pText) return;
  pText->Empty();
  if (!m_pStock) return;
  CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
  const CANVAS_PROPERTY* cp = canvas ? canvas->GetCanvasProperty() : nullptr;
  const int textColor = cp ? cp->font.FontColor : 0;
  const int backColor = canvas ? static_cast<int>(canvas->GetBackGroundColor()) : 0xFFFFFF;
  auto add = [&](const CString& text) { AddTipItem(textColor, backColor, text.GetString(), text.GetLength(), pText); };
  const CHART_PROPERTY property = m_pStock->GetChartProperty();
  add(GetSeriesTitle() + GetPeriodText(&property));
  CString box;
  if (GetBoxCaption(&box)) add("  " + box);
  if (llStamp != 0)
    add("  " + FormatBarDateTime(llStamp, property.request.bongjugi_kind, property.request.bongjugi, 1, 0));
  if (nIndex < 0) return;
  const DATA_OBJECT* bar = FindBar(llStamp, nIndex);
  if (!bar || !IsBarCaptioned(nIndex)) return;
  const CODE_INFO* code = GetCodeInfo();
  const int decimals = code ? code->priceDecimals : 2;
  auto value = [&](double v) { return CYAxis::FormatValue(v, decimals, code); };
  CString text;
  // The resource text must take one string argument here; the next one takes three, in the order
  // open, high, low.
  text.Format(legacykit::LoadResString(kCaptionClose), value(bar->close).GetString());
  add(text);
  text.Format(legacykit::LoadResString(kCaptionOpenHighLow), value(bar->open).GetString(),
              value(bar->high).GetString(), value(bar->low).GetString());
  add(text);
}

int CTurnLineChart::GetBoxCaption(CString* pOut) {
  if (!pOut) return 0;
  pOut->Format("%s(%s)", legacykit::LoadResString(60898).GetString(),
               legacykit::ConvertDoubleToString(GetBoxSize(), 1, 0, 4, 1).GetString());
  return 1;
}

COLORREF CPriceChart::GetColor() {
  return m_pStock ? static_cast<COLORREF>(m_pStock->GetChartProperty().display.line.upcolor) : 0;
}

// Scale mode 0 takes the range of the data, 1, 4 and 5 that of the records between the first and
// last position in view, 2 the limits already stored in the stock's property; other modes keep
// what the base class set.
void CPriceChart::CalcRange() {
  CChartObject::CalcRange();
  if (!m_pStock) return;
  auto* property = static_cast<CHART_PROPERTY*>(m_pStock->GetProperty());
  double low = 0, high = 0;
  switch (m_nScaleMode) {
    case 0:
      GetDataRange(&low, &high);
      break;
    case 1: case 4: case 5: {
      int positions = 0;
      const XPOINT_POSITION* list = m_pXPoint ? m_pXPoint->GetPositionList(positions) : nullptr;
      if (list && positions > 0) GetRecordRange(&low, &high, list[0].stamp, list[positions - 1].stamp);
      else GetRecordRange(&low, &high);
      SetScaleRange(low, high);
      break;
    }
    // Leaves before the write-back below, because here the stored limits are the input.
    case 2:
      SetViewRange(property->yaxis.yaxis_minvalue, property->yaxis.yaxis_maxvalue);
      return;
    default:
      return;
  }
  SetViewRange(low, high);
  // The computed limits go back into the stock's property, so a later change to mode 2 starts from
  // the scale last computed.
  property->yaxis.yaxis_minvalue = low;
  property->yaxis.yaxis_maxvalue = high;
}

void CPriceChart::Serialize(CArchive& ar) { SerializeWithPaneIndex(ar); }

// ---- Drawing tools ---------------------------------------------------------------------------

CDrawObject* CPriceChart::CreateToolObject(CSubCanvas* pSubCanvas, int nKind, int x, int y) {
  CDrawObject* created = CBasicChart::CreateToolObject(pSubCanvas, nKind, x, y);
  auto* tool = dynamic_cast<CToolObject*>(created);
  if (!tool) return created;
  GiveToolDateRange(tool, this, m_pStock);
  if (pSubCanvas) tool->SetSubCanvas(pSubCanvas);
  if (tool->BeginPlace(nullptr, m_pXPoint, x, y)) return tool;
  if (!m_pStock->RemoveToolObject(tool)) delete tool;
  return nullptr;
}

// Both arguments are ignored: the stamps passed on come from the records, and are 0 and 0 when
// there are none.
void CPriceChart::ShiftAnchors(LONGLONG, LONGLONG) {
  if (!m_pStock) return;
  // The tools take the x mapping's first and last stamps, which are the first and the last
  // record's while the derived bars stand in the mapping.
  const PRICE_RECORD* firstRecord = GetRecord(0);
  const PRICE_RECORD* lastRecord = GetRecord(GetRecordCount() - 1);
  const LONGLONG first = firstRecord ? firstRecord->stamp : 0;
  const LONGLONG last = lastRecord ? lastRecord->stamp : 0;
  m_pStock->MoveObjects(first, last);
  CObList* others = m_pStock->GetFormulaChartObjectList();
  for (POSITION pos = others ? others->GetHeadPosition() : nullptr; pos;)
    if (auto* object = dynamic_cast<CChartObject*>(others->GetNext(pos))) object->ShiftAnchors(first, last);
}

// ---- Refused builds and arriving bars ---------------------------------------------------------

void CPriceChart::ResetDerived() {
  auto* records = new PriceRecords;
  auto* derived = new CDataObjectArray;
  delete m_pRecords;
  delete m_pDerived;
  m_pRecords = records;
  m_pDerived = derived;
  m_pData = derived;
  m_chTrend = 'I';
  // -1 marks that no record is in view; the turn line's DrawTracker leaves at once on it.
  m_nFirstVisible = m_nLastVisible = -1;
  if (m_pXPoint && m_pStock) m_pXPoint->SetData(derived, m_pStock->GetChartProperty().request.chartkind, 0);
  double low = 0, high = 0;
  GetRecordRange(&low, &high);
  SetDataRange(low, high);
}

namespace {

// The refusals are one closed range of codes, so this rests on the numeric order of the message
// constants: a new refusal counts only if its value falls between the two ends.
bool IsRefusedBuild(UINT nCode) { return nCode >= TIVMSG_NO_DERIVED_ENGINE && nCode <= TIVMSG_NO_BREAK_LINE; }

}  // namespace

// Gives 1 when the chart was built. A refused build leaves an empty chart tied to the new source,
// tells the user and gives 0; other exceptions go on to the caller.
int CPriceChart::SetDataOrReset(CDataObjectArray* pData) {
  try {
    SetData(pData);
    return 1;
  } catch (CTivException* e) {
    if (!IsRefusedBuild(e->m_nErrorCode)) throw;
    m_pSource = pData;
    ResetDerived();
    CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
    // The text comes from the exception, which may be deleted only after the box has been shown.
    legacykit::ScreenMsgBox(5, 0, canvas, MB_OK | MB_ICONERROR, e->GetErrorMessage());
    e->Delete();
    return 0;
  }
}

// The silent counterpart of SetDataOrReset: a refusal shows no message and the result is 1 all the
// same. The record count tells whether there is a chart, which is what FollowBars looks at.
int CPriceChart::RebuildFromStart(CDataObjectArray* pBars) {
  try {
    SetData(pBars);
  } catch (CTivException* e) {
    if (!IsRefusedBuild(e->m_nErrorCode)) throw;
    e->Delete();
    m_pSource = pBars;
    ResetDerived();
  }
  return 1;
}

int CPriceChart::FollowBars(CDataObjectArray* pData, int nNew) {
  if (!pData) return 0;
  if (GetRecordCount() > 0 && m_pDerived) return BuildLevels(pData, nNew);
  // No chart yet (too few bars, or refused before): the bars so far may give one now.
  RebuildFromStart(pData);
  return GetRecordCount() > 0 ? 1 : 0;
}

// ---- Turn line ----------------------------------------------------------------------------------

void CTurnLineChart::DrawRecord(CDC* pDC, int x, int nSpacing, int* pPrevX, const PRICE_RECORD* r, double,
                                int* pLastBottomY, int* pLastTopY) {
  if (!m_pRecords || m_pRecords->empty()) return;
  // Pointer arithmetic: r must point into m_pRecords itself; a copy of a record would give a
  // meaningless index.
  const auto index = static_cast<size_t>(r - m_pRecords->data());
  if (IsFiller(*r)) {
    // m_nThick is -1 until a line has begun, then 1 for the up pen and 0 for the down pen. Once a
    // line runs, fillers draw nothing.
    if (m_nThick != -1) return;
    // The view starts inside a line: it starts at the real record before its fillers, the
    // fillers before this one and the record itself left of the view.
    size_t k = index;
    // Example: records real, filler, filler, with the last one first in view at x 100 and spacing
    // 10: one filler is counted and the line starts at 100 - 10 * 2 = 80.
    int before = 0;
    while (k > 0 && IsFiller((*m_pRecords)[k - 1])) {
      --k;
      ++before;
    }
    if (k == 0) return;
    const PRICE_RECORD& start = (*m_pRecords)[k - 1];
    *pPrevX = x - nSpacing * (before + 1);
    *pLastBottomY = *pLastTopY = GetYPos(TurnEnd(start));
    m_nThick = start.direction == 'U' ? 1 : 0;
    return;
  }
  const bool rising = r->direction == 'U';
  const int endY = GetYPos(TurnEnd(*r));
  // The first real record only gives the starting point. Both rows take its end, so the next line
  // can start from it in either direction.
  if (m_nThick == -1) {
    *pPrevX = x;
    *pLastBottomY = *pLastTopY = endY;
    m_nThick = rising ? 1 : 0;
    return;
  }
  const int startX = *pPrevX;
  const int startY = rising ? *pLastBottomY : *pLastTopY;
  // Where the line reaches the row of the level, on the straight line between its ends.
  auto crossingX = [&](int level) {
    // From (100, 200) to (120, 160) the slope is -2, and row 180 is reached at (180 - 400) / -2 =
    // 110. Equal x values divide by 1 instead of 0, and a flat line gives its end.
    const double slope = static_cast<double>(endY - startY) / (x == startX ? 1 : x - startX);
    if (slope == 0) return x;
    return static_cast<int>((level - (endY - slope * x)) / slope);
  };
  CPen* up = m_pUpPen;
  CPen* down = m_pDownPen;
  // Rows grow downwards, so a larger endY is a lower price. Falling past the last low turns the
  // line: with rows 100 for the last high, 150 for the last low and 180 for the end, 100 to 150
  // keeps the up pen and 150 to 180 takes the down pen.
  if (!rising && m_nThick == 1 && endY > *pLastBottomY) {
    m_nThick = 0;
    const int level = *pLastBottomY;
    // Start and level share a row when no separate low has been reached yet, as right after the
    // first point; then the whole segment takes the new pen.
    if (startY < level) {
      const int cx = crossingX(level);
      DrawSegment(pDC, up, startX, startY, cx, level);
      DrawSegment(pDC, down, cx, level, x, endY);
    } else {
      DrawSegment(pDC, down, startX, startY, x, endY);
    }
  } else if (rising && m_nThick == 0 && endY < *pLastTopY) {
    m_nThick = 1;
    const int level = *pLastTopY;
    if (startY > level) {
      const int cx = crossingX(level);
      DrawSegment(pDC, down, startX, startY, cx, level);
      DrawSegment(pDC, up, cx, level, x, endY);
    } else {
      DrawSegment(pDC, up, startX, startY, x, endY);
    }
  } else {
    DrawSegment(pDC, m_nThick == 1 ? up : down, startX, startY, x, endY);
  }
  // Only the end just reached is stored. The other row stays as the level the next opposite line
  // is measured against.
  if (rising) *pLastTopY = endY;
  else *pLastBottomY = endY;
  *pPrevX = x;
}

CDrawObject* CTurnLineChart::HitTestSeries(int x, int y, int nIndex, int nBarX) {
  CSubCanvas* pane = GetSubCanvas();
  const int count = GetRecordCount();
  if (IsHidden() || !pane || !m_pXPoint || count == 0) return nullptr;
  if (!pane->GetChartRect().PtInRect(CPoint(x, y))) return nullptr;
  int a = RecordAtIndex(*this, m_pXPoint, nIndex);
  if (a < 0) return nullptr;
  // Right of the bar the line towards the next record is meant, left of it the one arriving here;
  // a is the right-hand end.
  if (x > nBarX) ++a;
  if (a <= 0 || a >= count) return nullptr;
  // Both searches step over fillers to the real ends: records real, filler, filler, real with a =
  // 2 give 0 and 3.
  int i = a - 1;
  while (i >= 0 && IsFiller((*m_pRecords)[static_cast<size_t>(i)])) --i;
  int j = a;
  while (j < count && IsFiller((*m_pRecords)[static_cast<size_t>(j)])) ++j;
  if (i < 0 || j >= count) return nullptr;
  int positions = 0;
  const XPOINT_POSITION* list = m_pXPoint->GetPositionList(positions);
  if (!list || positions <= 0) return nullptr;
  int first = 0, last = 0;
  m_pXPoint->GetViewIndexRange(first, last);
  // Records off the view stand a whole spacing per position beyond its first or last one.
  const double spacing = m_pXPoint->GetBarSpacing();
  auto xOf = [&](int k) {
    // With first 10, spacing 6 and the first position at x 50, record 8 has p = -2 and stands at
    // 38; p equal to positions is one spacing past the last.
    const int p = k - first;
    if (p < 0) return list[0].x + static_cast<int>(spacing * p);
    if (p >= positions) return list[positions - 1].x + static_cast<int>(spacing * (p - positions + 1));
    return list[p].x;
  };
  const CPoint from(xOf(i), GetYPos(TurnEnd((*m_pRecords)[static_cast<size_t>(i)])));
  const CPoint to(xOf(j), GetYPos(TurnEnd((*m_pRecords)[static_cast<size_t>(j)])));
  return CPtInRegion::HitTestSegment(from, to, CPoint(x, y), kHitMargin) ? this : nullptr;
}

void CTurnLineChart::DrawTracker(CDC* pDC) {
  if (IsHidden() || !m_pXPoint || m_nFirstVisible < 0 || GetRecordCount() == 0) return;
  int positions = 0;
  const XPOINT_POSITION* list = m_pXPoint->GetPositionList(positions);
  if (!list || positions <= 0) return;
  PrepareTracker(pDC);
  // Positions and records are both walked forward in stamp order, so each search goes on where the
  // last match ended.
  size_t next = static_cast<size_t>(m_nFirstVisible);
  for (int p = 0; p < positions && next < m_pRecords->size(); ++p) {
    size_t at = next;
    while (at < m_pRecords->size() && (*m_pRecords)[at].stamp < list[p].stamp) ++at;
    // A position without a record leaves next alone, so the following position searches from the
    // same place.
    if (at >= m_pRecords->size() || (*m_pRecords)[at].stamp != list[p].stamp) continue;
    next = at + 1;
    const PRICE_RECORD& r = (*m_pRecords)[at];
    if (!IsFiller(r)) DrawMarkAt(pDC, list[p].x, TurnEnd(r));
  }
}
