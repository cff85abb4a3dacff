/*
 * Draws and edits chart tools whose geometry is worked out from a stock's bars. Calculate fills
 * the peak and trough lists from the bars, and the trend line tool then builds lines that refer to
 * those lists by index. Drawing gives the points their screen positions first, because lines,
 * tracker handles and hit tests read the positions kept in the shared lists. A recalculation
 * therefore needs a drawing pass before the tool can be hit again. Placement and property editing
 * both run a modal settings sheet, store its record and recalculate from it as needed.
 */
#include "stratlab/tools/automatic/automatic_tools.h"

#include <algorithm>
#include <cstring>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratengine/series.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/drawdc.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/tools/automatic/automatic_sheets.h"

IMPLEMENT_DYNCREATE(CAutoTool, CDrawObject)
IMPLEMENT_DYNCREATE(CAutoTrendLine, CAutoTool)
IMPLEMENT_DYNCREATE(CSRAnalysisLine, CAutoTool)

namespace {

// COLORREF holds its bytes as 0x00BBGGRR, so this is a red (red 0xDF, green 2, blue 2) and the
// trough colour is a blue (0xCE).
constexpr COLORREF kPeakColor = 0x0202DF;
constexpr COLORREF kTroughColor = 0xCE0000;
constexpr int kHitTolerance = 3;
constexpr UINT kTrendNameString = 30004;
constexpr UINT kSRNameString = 30007;

// Relies on the three peak kinds being numbered 1 to 3 in a row, with the trough kinds following:
// kind 3 (minor peak) passes, kind 4 (trough) does not. A new kind must keep the two groups apart.
bool IsPeakKind(int nKind) { return nKind >= AUTO_POINT_PEAK && nKind <= AUTO_POINT_MINOR_PEAK; }

}  // namespace

// ---- CAutoTool -------------------------------------------------------------------------------

CAutoTool::CAutoTool(int nObjectKind, CStock* pStock, CSubCanvas* pSubCanvas)
    : CToolObject(nObjectKind), m_pStock(pStock) {
  if (pSubCanvas) SetSubCanvas(pSubCanvas);
}

CAutoTool::~CAutoTool() {
  DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hMarkPen));
  DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hMarkBrush));
}

void CAutoTool::Serialize(CArchive&) {}

CArrayEx<DATA_OBJECT>* CAutoTool::GetBars() const { return m_pStock ? m_pStock->GetStockDynamicList() : nullptr; }

int CAutoTool::Calculate(int n) {
  CArrayEx<DATA_OBJECT>* bars = GetBars();
  if (!bars || n <= 0) return 0;
  // Fresh points start with x at kToolNoX, so they take no handles and no hits until DrawMarks has
  // positioned them.
  FindAutoPoints(*bars, n, &m_Peaks, &m_Troughs);
  return 1;
}

COLORREF CAutoTool::GetPointColor(BOOL bPeak) { return bPeak ? kPeakColor : kTroughColor; }

bool CAutoTool::IsPrinting(CDC* pDC) { return pDC && pDC->IsPrinting(); }

// Works as a layout pass as well as a drawing pass: with a null DC or an empty clip it still
// stores x and y in the points, then skips the painting. Callers that need the positions must run
// it first.
void CAutoTool::DrawMarks(CDC* pDC) {
  const CRect clip = GetClipRect();
  const bool printing = IsPrinting(pDC);
  for (std::vector<AUTO_POINT>* list : {&m_Peaks, &m_Troughs}) {
    for (AUTO_POINT& point : *list) {
      int x = 0;
      // A point whose date-time has no x keeps the position it had before, which is kToolNoX if it
      // was never placed.
      if (!KeyToX(point.dateTime, &x)) continue;
      const bool peak = IsPeakKind(point.kind);
      point.x = x;
      point.y = ValueToY(peak ? point.high : point.low);
      // This test follows the position update, so a provisional point gets coordinates but no
      // visible mark.
      if (point.kind == AUTO_POINT_PROVISIONAL_PEAK || point.kind == AUTO_POINT_PROVISIONAL_TROUGH) continue;
      if (!pDC || clip.IsRectEmpty()) continue;
      const COLORREF color = GetPointColor(peak ? TRUE : FALSE);
      // Confirmed points are filled; minor ones get the stock NULL_BRUSH and show as hollow rings.
      const bool filled = point.kind == AUTO_POINT_PEAK || point.kind == AUTO_POINT_TROUGH;
      m_hMarkPen = ::CreatePen(PS_SOLID, 1, color);
      if (filled) m_hMarkBrush = ::CreateSolidBrush(color);
      BeginClip(pDC, clip.left, clip.top, clip.right, clip.bottom, R2_COPYPEN);
      HGDIOBJ oldPen = ::SelectObject(pDC->GetSafeHdc(), m_hMarkPen);
      HGDIOBJ oldBrush =
          ::SelectObject(pDC->GetSafeHdc(), filled ? static_cast<HGDIOBJ>(m_hMarkBrush) : ::GetStockObject(NULL_BRUSH));
      const int y = point.y;
      // Ellipse leaves out the right and bottom edges of its box, so on screen x - 3 to x + 4
      // covers 7 pixels centred on x. The printer box is about twice as large.
      if (printing)
        pDC->Ellipse(x - 6, y - 6, x + 7, y + 8);
      else
        pDC->Ellipse(x - 3, y - 3, x + 4, y + 4);
      ::SelectObject(pDC->GetSafeHdc(), oldBrush);
      ::SelectObject(pDC->GetSafeHdc(), oldPen);
      // The old pen and brush are back in the DC by now; GDI does not delete a pen or brush that
      // is still selected, so this order must stay.
      EndClip(pDC);
      DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hMarkPen));
      DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hMarkBrush));
    }
  }
}

void CAutoTool::Draw(CDC* pDC) { DrawMarks(pDC); }

void CAutoTool::InvertHandle(CDC* pDC, int x, int y) {
  const CRect clip = GetClipRect();
  if (!pDC || clip.IsRectEmpty()) return;
  // A CDrawDC goes through its tracker, other DCs through InvertHandleIn. The return keeps the two
  // apart, since inverting the same square twice would make the handle vanish.
  if (auto* drawDC = dynamic_cast<CDrawDC*>(pDC)) {
    CTracker tracker(drawDC, clip.left, clip.top, clip.right, clip.bottom);
    tracker.DrawHandle(x, y);
    return;
  }
  InvertHandleIn(pDC, clip, CPoint(x, y));
}

void CAutoTool::DrawTracker(CDC* pDC) {
  for (const std::vector<AUTO_POINT>* list : {&m_Peaks, &m_Troughs})
    for (const AUTO_POINT& point : *list)
      if (point.x != kToolNoX) InvertHandle(pDC, point.x, point.y);
}

// Only the date-time changes; bar index, high and low stay as calculated. A point keeps its old
// date-time when its x has no key. The next DrawMarks turns the new date-time back into an x.
void CAutoTool::TakeScreenKeys() {
  for (std::vector<AUTO_POINT>* list : {&m_Peaks, &m_Troughs}) {
    for (AUTO_POINT& point : *list) {
      LONGLONG key = 0;
      if (point.x != kToolNoX && XToKey(point.x, &key)) point.dateTime = key;
    }
  }
}

bool CAutoTool::HitsPoint(CPoint point) const {
  for (const std::vector<AUTO_POINT>* list : {&m_Peaks, &m_Troughs})
    for (const AUTO_POINT& p : *list)
      if (p.x != kToolNoX && CPtInRegion::PtNearPoint(CPoint(p.x, p.y), point, kHitTolerance)) return true;
  return false;
}

// Defined here because its instantiations are the two BeginPlace methods below. pSetting is the
// caller's own settings member, so it must be written before Recalculate, which reads the window
// length from it. The result of Recalculate is not passed on: a confirmed sheet returns 1 even if
// there was nothing to calculate.
template <class Sheet, class Setting>
int CAutoTool::PlaceThroughSheet(CDC* pDC, CXPoint* pXPoint, int x, int y, Setting* pSetting) {
  CToolObject::BeginPlace(pDC, pXPoint, x, y);
  if (!IsOnBarSeries()) return FinishPlacement(0);
  SetPlacing(1);
  Sheet sheet(GetDisplayName(), this, GetCanvas());
  if (sheet.DoModal() != IDOK) return FinishPlacement(0);
  *pSetting = sheet.m_Record;
  Recalculate();
  return FinishPlacement(1);
}

int CAutoTool::GetChartMode() {
  CCanvas* canvas = GetCanvas();
  CStratlabChart* frame = canvas ? canvas->GetFrame() : nullptr;
  return frame ? frame->GetChartMode() : 0;
}

// dynamic_cast yields null for a null pointer, so a tool without an owner chart is refused in the
// same way as one on another chart type.
bool CAutoTool::IsOnBarSeries() const {
  return m_pStock && dynamic_cast<CBarChart*>(GetOwnerChart()) != nullptr;
}

int CAutoTool::FinishPlacement(int bConfirmed) {
  SetPlacing(0);
  m_bNewlyPlaced = 0;
  return bConfirmed;
}

// ---- CAutoTrendLine --------------------------------------------------------------------------

CAutoTrendLine::CAutoTrendLine(CStock* pStock, CSubCanvas* pSubCanvas)
    : CAutoTool(TOOL_KIND_AUTO_TREND, pStock, pSubCanvas) {
  SetNameString(kTrendNameString, "Auto Trend Line");
  LoadAutoTrendLineDefaults(&m_Setting);
}

CAutoTrendLine::~CAutoTrendLine() {
  for (HGDIOBJ* handle : {reinterpret_cast<HGDIOBJ*>(&m_hLinePen), reinterpret_cast<HGDIOBJ*>(&m_hArrowPen),
                          reinterpret_cast<HGDIOBJ*>(&m_hArrowBrush)})
    DeleteGdiHandle(handle);
}

// The record is stored as raw memory, so the order and size of its fields are the file format. The
// static_assert beside the struct checks only the size, not the order.
void CAutoTrendLine::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar.Write(&m_Setting, sizeof m_Setting);
  else
    ArchiveLoadBytes(ar, &m_Setting, sizeof m_Setting);
}

// With the automatic interval on, kind 2 gives 60 bars whatever windowLength holds. A kind outside
// 0..3 gives 0, which Calculate refuses, keeping the present points.
int CAutoTrendLine::GetWindowLength() const {
  return m_Setting.autoInterval == 0 ? m_Setting.windowLength : AutoIntervalBars(m_Setting.intervalKind);
}

// Only the length in force matters: with autoInterval 0 on both sides, windowLength 5 to 8 returns
// 2, while a changed intervalKind has no effect. Colours, styles and break marks return 0, as
// drawing reads them straight from the setting.
int CAutoTrendLine::CompareSettings(const AUTO_TRENDLINE_SETTING& old, const AUTO_TRENDLINE_SETTING& now) {
  if (old.autoInterval != now.autoInterval) return 2;
  if (now.autoInterval == 0 && old.windowLength != now.windowLength) return 2;
  if (now.autoInterval != 0 && old.intervalKind != now.intervalKind) return 2;
  return old.period != now.period ? 1 : 0;
}

int CAutoTrendLine::IsSettingChanged(const void* pOld, const void* pNew) {
  // Compares the first five int32 fields, windowLength to breakMarks, so it depends on their
  // staying at the front of the struct. Styles, colours and widths lie behind them and do not
  // count.
  return std::memcmp(pOld, pNew, 5 * sizeof(int32_t)) != 0 ? 1 : 0;
}

COLORREF CAutoTrendLine::GetPointColor(BOOL bPeak) {
  return static_cast<COLORREF>(bPeak ? m_Setting.highColor : m_Setting.lowColor);
}

// Lines hold indices into the point lists, so they must be rebuilt whenever the points are. When
// the base refuses, both are left alone and still match each other.
int CAutoTrendLine::Calculate(int n) {
  if (!CAutoTool::Calculate(n)) return 0;
  BuildLines();
  return 1;
}

int CAutoTrendLine::Recalculate() { return Calculate(GetWindowLength()); }

void CAutoTrendLine::BuildLines() {
  // Breaks belong to the old lines; an empty list is also what tells the next Draw to search for
  // breaks again.
  m_Breaks.clear();
  CArrayEx<DATA_OBJECT>* bars = GetBars();
  BuildAutoTrendLines(m_Peaks, m_Troughs, bars ? bars->GetSize() : 0, m_Setting.period == 1, &m_Lines);
}

// Fetches the view's index range, then lets the price chart convert the pair in place to bar
// indices; without a chart the view indices stand. False means there is no x mapping and the
// outputs are untouched.
bool CAutoTrendLine::VisibleBars(int* pFirst, int* pLast) {
  CXPoint* xpoint = GetXMapping();
  if (!xpoint) return false;
  xpoint->GetViewIndexRange(*pFirst, *pLast);
  if (CBasicChart* chart = m_pStock ? m_pStock->GetBasicChart() : nullptr) chart->MapBarIndexPair(pFirst, pLast);
  return true;
}

// The two dates may come in either order. With a view from 100 to 200, the span 50..90 gives 0 but
// 50..250 gives 1, because it crosses the view. No mapping or no date range gives 0.
int CAutoTrendLine::IsSpanInView(int64_t llFirst, int64_t llSecond) {
  CXPoint* xpoint = GetXMapping();
  LONGLONG first = 0, last = 0;
  if (!xpoint || !xpoint->GetViewDateRange(first, last)) return 0;
  if (llFirst < first && llSecond < first) return 0;
  if (llFirst > last && llSecond > last) return 0;
  return 1;
}

void CAutoTrendLine::Draw(CDC* pDC) {
  if (m_Peaks.empty() && m_Troughs.empty()) return;
  DrawMarks(pDC);
  // Taken once before the loop, because the loop itself adds to m_Breaks; testing the list inside
  // would stop the search after the first break found.
  const bool searchBreaks = m_Breaks.empty();
  int first = 0, last = 0;
  if (!VisibleBars(&first, &last)) return;
  CArrayEx<DATA_OBJECT>* bars = GetBars();
  bool drawn[2] = {false, false};
  for (AUTO_TRENDLINE& line : m_Lines) {
    // With bars 100 to 200 in view, a line between bars 40 and 90 is skipped and one between 40
    // and 150 is kept.
    if (line.secondBar < first || line.firstBar > last) continue;
    const std::vector<AUTO_POINT>& list = line.kind == AUTO_LINE_FALLING ? m_Peaks : m_Troughs;
    // Checking the low end of one index and the high end of the other covers both as long as first
    // is not above second.
    if (line.first < 0 || line.second >= static_cast<int>(list.size())) continue;
    const AUTO_POINT& p1 = list[static_cast<size_t>(line.first)];
    const AUTO_POINT& p2 = list[static_cast<size_t>(line.second)];
    // Copies the positions DrawMarks has just stored, so the line follows scrolling and zooming.
    line.x1 = p1.x;
    line.y1 = p1.y;
    line.x2 = p2.x;
    line.y2 = p2.y;
    if (searchBreaks && bars) {
      AUTO_BREAK found;
      line.breakTime = FindAutoBreak(*bars, line, &found);
      if (line.breakTime != 0) m_Breaks.push_back(found);
    }
    if (p1.x == kToolNoX || p2.x == kToolNoX) continue;
    const int kind = line.kind == AUTO_LINE_FALLING ? 0 : 1;
    // Lines come newest first, so the first one drawn of each kind runs to the pane's edge and
    // later ones are cut short. The flag is set only after a line is really drawn, so a skipped
    // line leaves the full length to the next.
    DrawLine(pDC, &line, drawn[kind]);
    drawn[kind] = true;
  }
  if (m_Setting.breakMarks)
    for (AUTO_BREAK& mark : m_Breaks) DrawBreakMark(pDC, &mark);
}

void CAutoTrendLine::DrawLine(CDC* pDC, AUTO_TRENDLINE* pLine, bool bLimited) {
  const CRect clip = GetClipRect();
  if (clip.IsRectEmpty()) return;
  int right = clip.right;
  // Limited lines end 10 pixels past their break, but not before their second point. With x2 at
  // 200, a break at x 260 gives 270; a break at 180 gives 190, which is too short, so 230 is used
  // on screen and 260 in print. No break leaves xb at 0 and normally ends in that same fallback.
  if (bLimited) {
    int xb = 0;
    if (pLine->breakTime == 0 || !KeyToX(pLine->breakTime, &xb)) xb = 0;
    right = xb + 10;
    if (xb + 10 < pLine->x2) right = pLine->x2 + (IsPrinting(pDC) ? 60 : 30);
  }
  POINT end{};
  ExtendRay(&end, pLine->x1, pLine->y1, pLine->x2, pLine->y2, clip.left, clip.top, right, clip.bottom);
  // Stored before the DC check so that HitTest knows the extended end even after a pass without a
  // DC.
  pLine->xEnd = end.x;
  pLine->yEnd = end.y;
  if (!pDC) return;
  const bool falling = pLine->kind == AUTO_LINE_FALLING;
  const int style = falling ? m_Setting.highStyle : m_Setting.lowStyle;
  // Stored width 0 means a 1-pixel pen. CreatePen shows dashed and dotted styles only at that
  // width; wider pens come out solid.
  const int width = (falling ? m_Setting.highWidth : m_Setting.lowWidth) + 1;
  const auto color = static_cast<COLORREF>(falling ? m_Setting.highColor : m_Setting.lowColor);
  m_hLinePen = ::CreatePen(style, width, color);
  BeginClip(pDC, clip.left, clip.top, clip.right, clip.bottom, R2_COPYPEN);
  HGDIOBJ old = ::SelectObject(pDC->GetSafeHdc(), m_hLinePen);
  pDC->MoveTo(pLine->x1, pLine->y1);
  pDC->LineTo(end.x, end.y);
  ::SelectObject(pDC->GetSafeHdc(), old);
  EndClip(pDC);
  DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hLinePen));
}

void CAutoTrendLine::DrawBreakMark(CDC* pDC, AUTO_BREAK* pBreak) {
  const CRect clip = GetClipRect();
  int x = 0;
  if (clip.IsRectEmpty() || !KeyToX(pBreak->dateTime, &x)) return;
  const bool printing = IsPrinting(pDC);
  const int w = printing ? 8 : 4, h = printing ? 14 : 7;
  const bool up = pBreak->kind == AUTO_LINE_FALLING;
  // The arrow sits beyond the bar with a 2-pixel gap. On screen h is 7: a low at y 200 puts an up
  // arrow at y 209 and its handle at 212; a high at y 100 puts a down arrow at 91 and its handle
  // at 88.
  const int y = up ? ValueToY(pBreak->low) + h + 2 : ValueToY(pBreak->high) - 2 - h;
  pBreak->x = x;
  pBreak->y = up ? y + h / 2 : y - h / 2;
  if (!pDC) return;
  const COLORREF color = GetPointColor(up ? TRUE : FALSE);
  m_hArrowPen = ::CreatePen(PS_SOLID, 1, color);
  m_hArrowBrush = ::CreateSolidBrush(color);
  BeginClip(pDC, clip.left, clip.top, clip.right, clip.bottom, R2_COPYPEN);
  HGDIOBJ oldPen = ::SelectObject(pDC->GetSafeHdc(), m_hArrowPen);
  HGDIOBJ oldBrush = ::SelectObject(pDC->GetSafeHdc(), m_hArrowBrush);
  if (up)
    CDrawDC::DrawUpArrowPolygon(pDC, x, y, w, h);
  else
    CDrawDC::DrawDownArrowPolygon(pDC, x, y, w, h);
  ::SelectObject(pDC->GetSafeHdc(), oldBrush);
  ::SelectObject(pDC->GetSafeHdc(), oldPen);
  EndClip(pDC);
  DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hArrowPen));
  DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hArrowBrush));
}

void CAutoTrendLine::DrawTracker(CDC* pDC) {
  CAutoTool::DrawTracker(pDC);
  for (const AUTO_BREAK& mark : m_Breaks) InvertHandle(pDC, mark.x, mark.y);
}

// Tests points, then lines, then break marks, and returns the whole tool whichever part is hit.
CDrawObject* CAutoTrendLine::HitTest(CPoint point) {
  const CRect clip = GetClipRect();
  if (clip.IsRectEmpty() || !clip.PtInRect(point)) return nullptr;
  if (HitsPoint(point)) return this;
  for (const AUTO_TRENDLINE& line : m_Lines) {
    LONGLONG t1 = 0, t2 = 0;
    // xEnd stays at kToolNoX until DrawLine has run, so undrawn lines are passed over. The segment
    // tested below runs to xEnd, so the part extended past the second point can be hit too.
    if (line.xEnd == kToolNoX || !XsToKeys(line.x1, &t1, line.x2, &t2) || !IsSpanInView(t1, t2)) continue;
    if (CPtInRegion::HitTestSegment(CPoint(line.x1, line.y1), CPoint(line.xEnd, line.yEnd), point, kHitTolerance))
      return this;
  }
  for (const AUTO_BREAK& mark : m_Breaks)
    if (CPtInRegion::PtNearPoint(CPoint(mark.x, mark.y), point, kHitTolerance)) return this;
  return nullptr;
}

int CAutoTrendLine::BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  return PlaceThroughSheet<CAutoTrendLineSheet>(pDC, pXPoint, x, y, &m_Setting);
}

int CAutoTrendLine::EditProperty(CCanvas* pCanvas) {
  CAutoTrendLineSheet sheet(GetDisplayName(), this, pCanvas);
  // The sheet works on a copy, so the old record is still there for CompareSettings and a cancel
  // changes nothing.
  AUTO_TRENDLINE_SETTING edited = m_Setting;
  if (!RunRecordSheet(sheet, &edited)) return 0;
  // Outside chart mode 1 the points are recalculated after every OK, whatever was changed.
  const int action = GetChartMode() == 1 ? CompareSettings(m_Setting, edited) : 2;
  // Must come before the calls below, since GetWindowLength and BuildLines read m_Setting.
  m_Setting = edited;
  if (action == 2)
    Calculate(GetWindowLength());
  else if (action == 1)
    BuildLines();
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

// ---- CSRAnalysisLine -------------------------------------------------------------------------

CSRAnalysisLine::CSRAnalysisLine(CStock* pStock, CSubCanvas* pSubCanvas)
    : CAutoTool(TOOL_KIND_SR_ANALYSIS, pStock, pSubCanvas) {
  SetNameString(kSRNameString, "Support/Resistance Analysis Line");
  LoadSRAnalysisDefaults(&m_Setting);
}

void CSRAnalysisLine::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nFormInts[0] << m_nFormInts[1];
    ar.Write(&m_Setting, sizeof m_Setting);
  } else {
    // The two leading integers have to be read to reach the record behind them, but their values
    // are dropped, so m_nFormInts keeps its initial ones and the next save writes those.
    int32_t ignored[2] = {};
    ar >> ignored[0] >> ignored[1];
    ArchiveLoadBytes(ar, &m_Setting, sizeof m_Setting);
  }
}

int CSRAnalysisLine::GetWindowLength() const {
  return m_Setting.intervalMode == 0 ? m_Setting.windowLength : AutoIntervalBars(m_Setting.intervalKind);
}

int CSRAnalysisLine::Recalculate() { return Calculate(GetWindowLength()); }

int CSRAnalysisLine::IsSettingChanged(const void* pOld, const void* pNew) {
  // Compares the whole record, so unlike in the trend line a change of colour or style also
  // counts.
  return std::memcmp(pOld, pNew, sizeof(SR_ANALYSIS_SETTING)) != 0 ? 1 : 0;
}

COLORREF CSRAnalysisLine::GetPointColor(BOOL bPeak) {
  return static_cast<COLORREF>(bPeak ? m_Setting.highColor : m_Setting.lowColor);
}

// Draw and HitTest both go through here, which keeps what can be hit equal to what is drawn. Side
// 0 pairs the support count with the peaks, side 1 the resistance count with the troughs; the pens
// in Draw use the same order.
template <class Visit>
void CSRAnalysisLine::ForEachLine(Visit visit) {
  const CRect clip = GetClipRect();
  const int counts[2] = {m_Setting.supportShown ? m_Setting.supportCount : 0,
                         m_Setting.resistanceShown ? m_Setting.resistanceCount : 0};
  const std::vector<AUTO_POINT>* lists[2] = {&m_Peaks, &m_Troughs};
  for (int side = 0; side < 2; ++side) {
    int n = counts[side];
    const std::vector<AUTO_POINT>& list = *lists[side];
    // The list is walked from its end, where the newest points are. The loop's --n also runs on
    // continue: with a count of 3 and the newest point unpositioned, two lines appear, not three.
    for (auto it = list.rbegin(); it != list.rend() && n > 0; ++it, --n) {
      // The newest points are counted; one never positioned draws nothing.
      if (it->x == kToolNoX) continue;
      // LineTo leaves out its end point, so ending at clip.right + 1 carries the line through
      // clip.right.
      visit(side, CPoint(it->x, it->y), CPoint(clip.right + 1, it->y));
    }
  }
}

void CSRAnalysisLine::Draw(CDC* pDC) {
  if (m_Peaks.empty() && m_Troughs.empty()) return;
  DrawMarks(pDC);
  const CRect clip = GetClipRect();
  if (!pDC || clip.IsRectEmpty()) return;
  HPEN pens[2] = {
      ::CreatePen(m_Setting.highStyle, m_Setting.highWidth + 1, static_cast<COLORREF>(m_Setting.highColor)),
      ::CreatePen(m_Setting.lowStyle, m_Setting.lowWidth + 1, static_cast<COLORREF>(m_Setting.lowColor))};
  BeginClip(pDC, clip.left, clip.top, clip.right, clip.bottom, R2_COPYPEN);
  // Selecting a pen up front captures the DC's original one, so it can be put back before the pens
  // are deleted even if no line is visited.
  HGDIOBJ old = ::SelectObject(pDC->GetSafeHdc(), pens[0]);
  ForEachLine([&](int side, CPoint from, CPoint to) {
    ::SelectObject(pDC->GetSafeHdc(), pens[side]);
    pDC->MoveTo(from.x, from.y);
    pDC->LineTo(to.x, to.y);
  });
  ::SelectObject(pDC->GetSafeHdc(), old);
  EndClip(pDC);
  for (HPEN& pen : pens) DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&pen));
}

CDrawObject* CSRAnalysisLine::HitTest(CPoint point) {
  const CRect clip = GetClipRect();
  if (clip.IsRectEmpty() || !clip.PtInRect(point)) return nullptr;
  if (HitsPoint(point)) return this;
  bool hit = false;
  ForEachLine([&](int, CPoint from, CPoint to) {
    // ForEachLine cannot be stopped early, so the flag spares the remaining segments the test.
    if (!hit && CPtInRegion::HitTestSegment(from, to, point, kHitTolerance)) hit = true;
  });
  return hit ? this : nullptr;
}

int CSRAnalysisLine::BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  return PlaceThroughSheet<CSRAnalysisLineSheet>(pDC, pXPoint, x, y, &m_Setting);
}

int CSRAnalysisLine::EditProperty(CCanvas* pCanvas) {
  CSRAnalysisLineSheet sheet(GetDisplayName(), this, pCanvas);
  // The sheet is given m_Setting itself, so the old length must be taken before it runs.
  const int before = GetWindowLength();
  if (!RunRecordSheet(sheet, &m_Setting)) return 0;
  // Compares the length in force, not the fields: going from a window of 10 to interval kind 1,
  // also 10 bars, needs no recalculation in chart mode 1.
  const bool recalculate = GetChartMode() != 1 || GetWindowLength() != before;
  if (recalculate) {
    Calculate(GetWindowLength());
    if (pCanvas) pCanvas->RedrawAll();
  }
  return 1;
}
