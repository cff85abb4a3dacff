/*
 * Draws a price series into a pane and serves its hit tests, selection handles and drawing tools.
 * Draw finds the first bar in view and DrawWalk steps over the axis positions; NextGroup gathers
 * the bars that fall on one pixel column into a BAR_GROUP, which the current style object then
 * paints. The chart owns that style object, and its kind number decides the casts, colours and
 * merging rules used throughout. Drawing also records the visible range and the view's high and
 * low, so DrawTracker depends on a Draw that has already run.
 */
#include "stratlab/series/barchart.h"
#include "stratlab/objects/system.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "platform/afxarch.h"
#include "stratlab/series/bartype.h"
#include "stratlab/series/drawdc.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/text/text_tool.h"

IMPLEMENT_DYNCREATE(CBarChart, CBasicChart)

namespace {

// COLORREF holds blue, green and red from high byte to low, so 0x0202DF is a red and 0xCE0000 a
// blue.
constexpr COLORREF kDefaultUp = 0x0202DF;
constexpr COLORREF kDefaultDown = 0xCE0000;
constexpr COLORREF kPositionColor = 0x800000;

// The open alone marks an empty bar; the other fields are not tested.
bool HasValue(const DATA_OBJECT& bar) { return bar.open != kChartNoValue; }

// Styles that merge only bars whose ranges overlap.
bool MergesByRange(int nKind) {
  // Styles left out here, such as the close line (3) and close points (4), merge all bars of a
  // column even when their ranges leave a gap.
  return nKind == 0 || nKind == 1 || nKind == 2 || nKind == 5 || nKind == 6 || nKind == 7 || nKind == 9 ||
         nKind == 20;
}

// The flow band's edge: 1 open, 2 high, 4 low, 8 close, else the given default.
double FlowEdge(const BAR_GROUP& g, int nValue, bool bUpper) {
  switch (nValue) {
    case 1: return g.open;
    case 2: return g.high;
    case 4: return g.low;
    case 8: return g.close;
    default: return bUpper ? g.high : g.low;
  }
}

// The rectangles of the DC's meta region in logical units, cut to the clip's bounds; false
// without one. A pan's paint sets it to what it paints again.
bool MetaRects(CDC* pDC, std::vector<CRect>* pOut) {
  CRgn meta;
  // The empty region only supplies a handle for GetMetaRgn to fill. GetMetaRgn returns 1 on
  // success, so any other result means there is no meta region to cull by.
  if (!meta.CreateRectRgn(0, 0, 0, 0) || ::GetMetaRgn(pDC->GetSafeHdc(), meta) != 1) return false;
  // The first call with no buffer returns the byte count needed, the second fills the buffer.
  const int size = meta.GetRegionData(nullptr, 0);
  if (size <= 0) return false;
  std::vector<char> bytes(static_cast<size_t>(size));
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  if (meta.GetRegionData(data, size) <= 0) return false;
  CRect bounds;
  if (pDC->GetClipBox(&bounds) == ERROR) return false;
  const CPoint origin = pDC->GetViewportOrg();
  const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
  for (DWORD i = 0; i < data->rdh.nCount; ++i) {
    CRect rc(rects[i]);
    // Region data is in device units. With a viewport origin of (10, 0), a device left of 110
    // becomes a logical 100. Only the origin is taken off, so this relies on a mapping without
    // scaling.
    rc.OffsetRect(-origin.x, -origin.y);
    if (rc.IntersectRect(&rc, &bounds)) pOut->push_back(rc);
  }
  // True even when the list stays empty: the region then misses the clip, and the caller passes
  // over every bar it may cull.
  return true;
}

// Right and bottom edges are exclusive, so rectangles that merely share an edge do not touch.
bool Touches(const std::vector<CRect>& rects, const CRect& area) {
  for (const CRect& rc : rects)
    if (rc.left < area.right && area.left < rc.right && rc.top < area.bottom && area.top < rc.bottom) return true;
  return false;
}

}  // namespace

// The state of one drawing walk over the visible positions.
struct CBarChart::Walk {
  // Positions and bars both run forward in time, and p and cursor advance side by side like the
  // two inputs of a merge. The cursor is set back only when NextGroup returns a bar it has peeked
  // at.
  const XPOINT_POSITION* list = nullptr;
  int firstIndex = 0;  // list index of position 0
  int n = 0;           // positions to walk
  int p = 0;           // the next position
  int cursor = 0;      // the next bar
  // Close of the last valued bar passed, drawn or not; it decides the direction of a bar whose
  // open equals its close.
  double previousClose = 0;
  // Close points drawn as columns from zero: the direction then compares the close with 0 instead
  // of the open.
  bool histogram = false;
  CDC* dc = nullptr;
  // Read once a walk: the key the axis maps by and the fields of the view range.
  bool alignKeys = false;
  int highField = 2, lowField = 3;
  // Must give the same key that the axis stamps were built from, or FetchBar finds no match.
  LONGLONG Key(const DATA_OBJECT& bar) const { return alignKeys ? bar.alignKey : bar.firstKey; }
};

CBarChart::CBarChart() : CBarChart(nullptr, nullptr) {}

// The view high starts at the lowest int and the view low at the highest, so the first bar
// measured replaces both.
CBarChart::CBarChart(CCanvas* pCanvas, CStock* pStock)
    : CBasicChart(pCanvas, pStock, CHART_OBJECT_BASIC),
      m_pBarType(nullptr),
      m_dViewHigh(-2147483648.0),
      m_dViewLow(2147483647.0),
      m_nHighPos(-1),
      m_nLowPos(-1),
      m_llLastDrawn(0),
      m_nRefDay(-1),
      m_nRefStartX(-1),
      m_dRefPrice(-1.0),
      m_nRefCursor(0),
      m_bRefLine(false),
      m_dProfileTotal(0),
      m_dProfileLargest(0) {}

CBarChart::~CBarChart() {
  delete m_pBarType;
  ClearVolumeProfile();
}

// Returns a new object that the caller owns, or null for an unknown kind. The static_casts in
// PrepareStyle, DrawWalk and HitTestSeries rely on this table, so a kind moved to another class
// must be changed there too.
CBarType* CBarChart::CreateBarStyle(int nKind) {
  CBarType* style = nullptr;
  switch (nKind) {
    case 0: style = new CCandleBar; break;
    case 1: style = new CHLCBar; break;
    case 2: style = new COHLCBar; break;
    case 3: style = new CCloseBar; break;
    case 4: style = new CClosePointBar; break;
    case 5: style = new CCandleTrendBar; break;
    case 6: style = new CVolBarType; break;
    case 7: style = new CEquiVolumeBar; break;
    case 8: style = new CFlowChart; break;
    case 9: style = new CTowerChart; break;
    case 20: style = new CTivSignalBar; break;
    case 21: style = new CFXBidAskChart; break;
    default: return nullptr;
  }
  style->SetKind(nKind);
  return style;
}

// Without a style the kind is -1, which makes DrawWalk return before it draws.
int CBarChart::GetBarStyleKind() const { return m_pBarType ? m_pBarType->GetKind() : -1; }

// Returns 1 for rising and 0 for falling. An unchanged bar is judged against the previous close,
// and a full tie counts as rising: open 100, close 100 gives 0 after a close of 101, but 1 after
// 100 or 99.
int CBarChart::BarDirection(double dOpen, double dClose, double dPreviousClose) {
  if (dClose > dOpen) return 1;
  if (dClose < dOpen) return 0;
  return dPreviousClose > dClose ? 0 : 1;
}

// Writes one to four closes, so pOut needs room for four. Closes 10, 12, 15, 9, 11 in one column
// give 12, 15, 9, 11: the second close, the extremes, then the last close, from which the line
// goes on to the next column. Values equal to the vertex before them are dropped for the maximum
// and minimum only.
int CBarChart::CloseLineVertices(const BAR_GROUP& group, double* pOut) {
  if (group.bars <= 1) {
    pOut[0] = group.close;
    return 1;
  }
  int n = 0;
  pOut[n++] = group.secondClose;
  if (group.maxClose != group.secondClose) pOut[n++] = group.maxClose;
  if (group.minClose != group.maxClose) pOut[n++] = group.minClose;
  pOut[n++] = group.close;
  return n;
}

// ---- Style choice ----------------------------------------------------------------------------------

bool CBarChart::IsForeignExchange() {
  return legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 9 ||
         (m_pStock && m_pStock->GetChartProperty().code.marketTime.marketKind == '9');
}

bool CBarChart::HasTradeInfo() { return m_pStock && m_pStock->GetSysTradeInfo() != nullptr; }

// The signal style 20 replaces the configured one only when the caller asks for it, the stock
// shows positions and trade information exists.
int CBarChart::WantedStyle(int bWithPosition) {
  if (!m_pStock) return 0;
  const CHART_PROPERTY property = m_pStock->GetChartProperty();
  int kind = property.display.bong.bongkind;
  if (bWithPosition && property.request.ShowPosition && HasTradeInfo()) kind = 20;
  return kind;
}

void CBarChart::SetData(CDataObjectArray* pData) {
  int kind = WantedStyle(1);
  CBasicChart::SetData(pData);
  delete m_pBarType;
  m_pBarType = nullptr;
  if (m_pStock) {
    const CHART_PROPERTY property = m_pStock->GetChartProperty();
    // This setting overrides both the configured style and the signal style: two lines (21) for
    // foreign exchange, otherwise the close line (3).
    if (property.request.bongjugi_kind == 0 && property.request.bongjugi == 1) kind = IsForeignExchange() ? 21 : 3;
  }
  m_pBarType = CreateBarStyle(kind);
}

// An unknown kind leaves the chart without a style, and it then draws nothing until another one is
// set.
void CBarChart::SetBarStyle(int nKind) {
  CBarType* style = CreateBarStyle(nKind);
  delete m_pBarType;
  m_pBarType = style;
}

void CBarChart::Attach(CDataObjectArray* pData, CXPoint* pXPoint, CSubCanvas* pSubCanvas) {
  SetSubCanvas(pSubCanvas);
  SetXPoint(pXPoint);
  SetData(pData);
}

int CBarChart::IsChartKind(int nKind) { return ChartKind() == nKind ? 1 : 0; }

// Gives the price at which a mark for the bar is anchored: the low for side 'U', the high for any
// other side, and the close for the close line, which shows no range. On a bad index it returns 0
// and leaves pOut untouched.
int CBarChart::GetMarkPrice(int nIndex, char chSide, double* pOut) {
  if (!pOut || nIndex < 0 || nIndex >= GetBarCount()) return 0;
  const DATA_OBJECT& bar = (*m_pData)[nIndex];
  *pOut = GetBarStyleKind() == 3 ? bar.close : chSide == 'U' ? bar.low : bar.high;
  return 1;
}

COLORREF CBarChart::GetUpColor() {
  if (!m_pStock) return kDefaultUp;
  const CHART_BONG_INFO& b = m_pStock->GetChartProperty().display.bong;
  // The style in use goes before the configured kind, because Draw and SetData can put another
  // style in its place.
  switch (m_pBarType ? m_pBarType->GetKind() : b.bongkind) {
    case 0: case 6: case 7: return b.bong_upcolor;
    case 1: return b.usbong_upcolor;
    case 2: return b.usplusjong_upcolor;
    case 3: return b.jongga_upcolor;
    case 4: return b.ClosePoint_Up;
    case 5: return b.CT_Up;
    case 8: return b.Flow_UpColor;
    case 9: return b.Tower_UpColor;
    default: return kDefaultUp;
  }
}

COLORREF CBarChart::GetDownColor() {
  if (!m_pStock) return kDefaultDown;
  const CHART_BONG_INFO& b = m_pStock->GetChartProperty().display.bong;
  switch (m_pBarType ? m_pBarType->GetKind() : b.bongkind) {
    case 0: case 6: case 7: return b.bong_downcolor;
    case 1: return b.usbong_downcolor;
    case 2: return b.usplusjong_downcolor;
    case 3: return b.jonnga_downcolor;
    case 4: return b.ClosePoint_Dn;
    case 5: return b.CT_Dn;
    case 8: return b.Flow_DnColor;
    case 9: return b.Tower_DnColor;
    default: return kDefaultDown;
  }
}

// The signal style has one fixed colour, and a chart without a style reports 0, which is black.
COLORREF CBarChart::GetColor() {
  const int kind = GetBarStyleKind();
  if (kind == 20) return kPositionColor;
  if (kind < 0 || (kind > 9 && kind != 21)) return 0;
  return GetUpColor();
}

// Field 2 is the high and 3 the low; they stand in while no style exists. DrawWalk measures the
// view's extremes by these fields.
int CBarChart::GetRangeHighField() { return m_pBarType ? m_pBarType->GetRangeHighField() : 2; }
int CBarChart::GetRangeLowField() { return m_pBarType ? m_pBarType->GetRangeLowField() : 3; }

void CBarChart::RecalcBars() { MapBarsForOverview(); }

void CBarChart::OnBarMapped(int nPositions, int nPosition, const DATA_OBJECT* pBar, int bNotFirst, CDC* pDC) {
  CCanvas* canvas = GetCanvas();
  // Only a stock of chart kind 0 that is not a reference stock feeds the scroll bar's picture; the
  // other series leave it alone.
  if (!canvas || !pBar || !m_pStock || m_pStock->GetChartKind() != 0 || m_pStock->IsReferenceStock()) return;
  canvas->DrawScrollBar(nPositions, nPosition, pBar->close, bNotFirst, pDC);
}

void CBarChart::ShiftAnchors(LONGLONG llFirst, LONGLONG llLast) {
  if (!m_pStock) return;
  m_pStock->MoveObjects(llFirst, llLast);
  CObList* formulas = m_pStock->GetFormulaChartObjectList();
  // GetNext moves pos on, so entries that are not chart objects are passed over without stopping
  // the loop.
  for (POSITION pos = formulas->GetHeadPosition(); pos;)
    if (auto* object = dynamic_cast<CChartObject*>(formulas->GetNext(pos))) object->ShiftAnchors(llFirst, llLast);
}

// ---- Archive -------------------------------------------------------------------------------------------

void CBarChart::Serialize(CArchive& ar) { SerializeWithPaneIndex(ar); }

// ---- The drawing walk ----------------------------------------------------------------------------------

void CBarChart::PrepareStyle(CDC* pDC) {
  // Runs at the start of each walk, so changed colours, weights or bar spacing take effect at the
  // next drawing. Where a branch creates GDI objects, widths and colours are set first.
  if (!m_pBarType || !m_pStock || !m_pXPoint) return;
  const CHART_BONG_INFO b = m_pStock->GetChartProperty().display.bong;
  const int half = m_pXPoint->GetBodyWidthAtSpacing();
  // A line weight of 0 gives a pen one unit wide.
  const int pen = b.bong_lineweight + 1;
  CBarType* style = m_pBarType;
  switch (style->GetKind()) {
    case 0: case 6: case 7:
      style->SetWidths(pen, half);
      style->SetColors(b.bong_upcolor, b.bong_downcolor);
      static_cast<CCandleBar*>(style)->CreateGdi(pDC, b.plusbong_fill, b.minusbong_fill);
      break;
    case 1: case 2:
      style->SetWidths(pen, half + 1);
      if (style->GetKind() == 1)
        style->SetColors(b.usbong_upcolor, b.usbong_downcolor);
      else
        style->SetColors(b.usplusjong_upcolor, b.usplusjong_downcolor);
      style->CreatePens();
      break;
    case 3:
      style->SetWidths(pen, 4);
      style->SetColors(b.jongga_upcolor, b.jonnga_downcolor);
      style->CreatePens();
      break;
    case 4:
      // Kind 5 is the column form of the close points and takes the candle colours; the other
      // kinds have colours of their own.
      if (b.ClosePoint_Kind == 5) {
        style->SetWidths(1, half);
        style->SetColors(b.bong_upcolor, b.bong_downcolor);
      } else {
        // Kind 0 grows with its weight, so weight 1 gives width 3; the other marks use a fixed
        // width of 2.
        style->SetWidths(b.ClosePoint_Kind == 0 ? b.ClosePointWeight + 2 : 2, -1);
        style->SetColors(b.ClosePoint_Up, b.ClosePoint_Dn);
      }
      static_cast<CClosePointBar*>(style)->CreateGdi(pDC);
      break;
    case 5:
      style->SetWidths(pen, half);
      static_cast<CCandleTrendBar*>(style)->SetColors3(b.CT_Up, b.CT_Dn, b.CT_SM);
      static_cast<CCandleTrendBar*>(style)->CreateGdi(pDC);
      break;
    // No GDI objects are created here, since the band needs its point count first; DrawWalk
    // creates them after the walk.
    case 8:
      style->SetWidths(1, half);
      style->SetColors(b.Flow_UpColor, b.Flow_DnColor);
      break;
    case 9:
      style->SetWidths(pen, half);
      style->SetColors(b.bong_upcolor, b.bong_downcolor);
      static_cast<CTowerChart*>(style)->CreateGdi(pDC);
      break;
    case 20:
      style->SetWidths(pen, half + 1);
      style->SetColors(kDefaultUp, kDefaultDown);
      static_cast<CTivSignalBar*>(style)->CreateGdi(pDC);
      break;
    case 21:
      style->SetWidths(pen, 4);
      style->SetColors(b.bong_upcolor, b.bong_downcolor);
      style->CreatePens();
      break;
    default:
      break;
  }
}

// Returns the index of the bar with this stamp and moves past it, or -1 when there is none. A bar
// later than the stamp stays under the cursor for a later position. With bars at 10, 15 and 20 and
// positions at 10 and 20, the second call passes 15, keeps its close as the previous close, and
// returns index 2.
int CBarChart::FetchBar(LONGLONG llStamp, Walk& walk) {
  const int count = GetBarCount();
  while (walk.cursor < count) {
    const DATA_OBJECT& bar = (*m_pData)[walk.cursor];
    const LONGLONG key = walk.Key(bar);
    if (key > llStamp) return -1;
    if (key == llStamp) return walk.cursor++;
    if (HasValue(bar)) walk.previousClose = bar.close;
    ++walk.cursor;
  }
  return -1;
}

// The stored position is an index into the axis list, not into the data. The strict comparisons
// keep the first of several equal highs or lows.
void CBarChart::UpdateViewExtremes(const DATA_OBJECT& bar, int nListIndex, int nHighField, int nLowField) {
  const double top = BarField(bar, nHighField), bottom = BarField(bar, nLowField);
  if (top > m_dViewHigh) {
    m_dViewHigh = top;
    m_nHighPos = nListIndex;
  }
  if (bottom < m_dViewLow) {
    m_dViewLow = bottom;
    m_nLowPos = nListIndex;
  }
}

// False means that this position holds no drawable bar, not that the walk has ended. The position
// is used up either way, so the caller's loop always moves on.
bool CBarChart::NextGroup(Walk& walk, BAR_GROUP& g) {
  const int kind = GetBarStyleKind();
  const int x = walk.list[walk.p].x;
  const int d = FetchBar(walk.list[walk.p].stamp, walk);
  ++walk.p;
  if (d < 0 || !HasValue((*m_pData)[d])) return false;
  // One bar joins the group: its direction, the view extremes, the last drawn bar.
  auto take = [&](int index, int nListIndex) {
    const DATA_OBJECT& bar = (*m_pData)[index];
    // The direction must be found before previousClose is overwritten on the next line, or an
    // unchanged bar would be compared with itself.
    g.rising = BarDirection(walk.histogram ? 0 : bar.open, bar.close, walk.previousClose);
    walk.previousClose = bar.close;
    StepReferenceLine(walk.dc, bar, x);
    UpdateViewExtremes(bar, nListIndex, walk.highField, walk.lowField);
    m_nLastVisible = index;
    m_llLastDrawn = walk.Key(bar);
    g.lastData = index;
    g.listIndex = nListIndex;
  };
  const DATA_OBJECT& first = (*m_pData)[d];
  g = BAR_GROUP();
  g.x = x;
  g.firstData = d;
  g.bars = 1;
  g.open = first.open;
  g.high = first.high;
  g.low = first.low;
  g.close = g.maxClose = g.minClose = first.close;
  // p already points past this position, hence the -1.
  take(d, walk.firstIndex + walk.p - 1);
  // The flow band takes one point per bar, so its bars are never merged.
  if (kind == 8) return true;
  while (walk.p < walk.n && walk.list[walk.p].x == x) {
    // The next bar has to be fetched before its range can be tested, so the cursor and previous
    // close are kept in case it must be put back.
    const int savedCursor = walk.cursor;
    const double savedClose = walk.previousClose;
    const int next = FetchBar(walk.list[walk.p].stamp, walk);
    // An empty position on the same column is used up without ending the group.
    if (next < 0 || !HasValue((*m_pData)[next])) {
      ++walk.p;
      continue;
    }
    const DATA_OBJECT& bar = (*m_pData)[next];
    // With a group spanning 100 to 105, a bar of 106 to 108 leaves a gap and is put back; p still
    // points at it, so the next call starts a second group at the same x.
    if (MergesByRange(kind) && (bar.low > g.high || bar.high < g.low)) {
      // The bar starts its own group on this column.
      walk.cursor = savedCursor;
      walk.previousClose = savedClose;
      break;
    }
    ++walk.p;
    ++g.bars;
    if (g.bars == 2) g.secondClose = bar.close;
    g.high = std::max(g.high, bar.high);
    g.low = std::min(g.low, bar.low);
    g.maxClose = std::max(g.maxClose, bar.close);
    g.minClose = std::min(g.minClose, bar.close);
    // Open and close come from the last bar joined, in step with the direction set in take, while
    // high and low span the whole group. Bars 100 to 110 and then 108 to 104 (open to close) leave
    // open 108, close 104, falling.
    g.open = bar.open;
    g.close = bar.close;
    take(next, walk.firstIndex + walk.p - 1);
  }
  return true;
}

// Codes the system's position at a bar: 2 for positive, 1 for negative, 0 for flat, for no system,
// and for the first bar.
int CBarChart::PositionCode(int nDataIndex) {
  CSystem* system = m_pStock && nDataIndex > 0 ? m_pStock->GetSystemChart() : nullptr;
  int position = 0;
  if (!system || !system->GetPositionAt(nDataIndex, &position)) return 0;
  return position > 0 ? 2 : position < 0 ? 1 : 0;
}

// Expects what Draw has checked: data, an axis with positions, and nFirstData as a valid index.
void CBarChart::DrawWalk(CDC* pDC, int nFirstData) {
  const int kind = GetBarStyleKind();
  if (kind < 0) return;
  PrepareStyle(pDC);
  const CHART_PROPERTY property = m_pStock->GetChartProperty();
  const CHART_BONG_INFO& b = property.display.bong;
  int positions = 0;
  Walk walk;
  walk.list = m_pXPoint->GetPositionList(positions);
  int first = 0, last = 0;
  m_pXPoint->GetViewIndexRange(first, last);
  walk.firstIndex = first;
  const int laidOut = m_pXPoint->GetLaidOutCount() > 0 ? m_pXPoint->GetLaidOutCount() : positions;
  // Capped by the list's length, because the laid-out count can come from elsewhere than the list
  // walked here.
  walk.n = std::min(ExcludeMarginBars(laidOut), positions);
  walk.cursor = nFirstData;
  walk.dc = pDC;
  walk.histogram = kind == 4 && b.ClosePoint_Kind == 5;
  walk.alignKeys = legacykit::TIV_AFX_DATA::GetData().nAxisMode == 19;
  walk.highField = GetRangeHighField();
  walk.lowField = GetRangeLowField();
  // Taken from the bar just left of the view, so an unchanged first bar keeps its direction as the
  // chart scrolls.
  walk.previousClose = nFirstData > 0 && HasValue((*m_pData)[nFirstData - 1]) ? (*m_pData)[nFirstData - 1].close : 0;
  const double closeBefore = walk.previousClose;
  const int half = m_pXPoint->GetBodyWidthAtSpacing();

  // Lines: the previous vertex (x, rows of the close or of bid and ask).
  bool haveVertex = false;
  int vx = 0, vy = 0, vAsk = 0;
  // With a half width of 4 and a line weight of 1 the mark is 6 wide; narrow spacing is held at 1.
  const int markSize = std::max(1, 2 * half - b.bong_lineweight - 1);
  const bool lineMarks = kind == 3 && b.ClosePoint_Kind >= 1 && b.ClosePoint_Kind <= 4;
  auto* closeLine = dynamic_cast<CCloseBar*>(m_pBarType);
  // Tower state, trend candles' previous close, the flow band's points.
  TOWER_STATE tower;
  double previousDrawn = closeBefore;
  struct FlowPoint {
    int x, upper, lower;
  };
  std::vector<FlowPoint> flow;
  int* widths = nullptr;
  // These styles have a width for each position; without the width list nothing is drawn.
  if (kind == 6 || kind == 7) {
    widths = m_pXPoint->GetPointMap() ? m_pXPoint->GetPointMap()->GetBarWidths() : nullptr;
    if (!widths) return;
  }
  int futureInView = 0;
  if (kind == 8) {
    const LONGLONG lastReal = m_pXPoint->GetLastRealDateTime();
    // Positions after the last real stamp are counted so that the band can be held to the number
    // of the others.
    for (int p = 0; p < walk.n; ++p) futureInView += walk.list[p].stamp > lastReal ? 1 : 0;
  }

  // Under a meta region the bars of the simple styles that lie wholly outside it are passed
  // over; their drawing changes nothing else.
  std::vector<CRect> painted;
  // The line, band and tower styles are left out because each of their groups is drawn from what
  // the earlier ones left behind.
  const bool cull = (kind == 0 || kind == 1 || kind == 2 || kind == 4 || kind == 5) && MetaRects(pDC, &painted);
  // A half width of 4 and a weight of 1 give 13 units to each side.
  const int pad = 2 * std::max(half, 1) + b.bong_lineweight + 4;
  // Candles, bars and columns reach no further than their pen above and below their rows;
  // marks of close points reach as far out as across.
  const int padY = kind == 4 && !walk.histogram ? pad : b.bong_lineweight + 4;
  // Columns reach from the close to the zero row, so that row must count in the culling test too.
  const int baseY = walk.histogram ? GetYPos(0) : 0;

  bool firstGroup = true;
  BAR_GROUP g;
  while (walk.p < walk.n) {
    if (!NextGroup(walk, g)) continue;
    // Called before culling, so it sees groups outside the painted region as well.
    OnGroup(g);
    DATA_OBJECT merged{};
    merged.open = g.open;
    merged.high = g.high;
    merged.low = g.low;
    merged.close = g.close;
    int oy = 0, hy = 0, ly = 0, cy = 0;
    GetBarYPositions(merged, &oy, &hy, &ly, &cy);
    if (cull) {
      int top = std::min({oy, hy, ly, cy}), bottom = std::max({oy, hy, ly, cy});
      if (walk.histogram) {
        top = std::min(top, baseY);
        bottom = std::max(bottom, baseY);
      }
      // The +1 makes the last column and row count, since Touches treats right and bottom as
      // exclusive.
      if (!Touches(painted, CRect(g.x - pad, top - padY, g.x + pad + 1, bottom + padY + 1))) {
        // The next candle's trend compares with this close, so a skipped candle must still leave
        // it behind; otherwise a partial paint would colour differently from a full one.
        if (kind == 5) previousDrawn = g.close;
        firstGroup = false;
        continue;
      }
    }
    switch (kind) {
      case 0:
        static_cast<CCandleBar*>(m_pBarType)->DrawCandle(pDC, g.x, oy, hy, ly, cy, g.rising);
        break;
      case 1: case 2:
        static_cast<COHLCBar*>(m_pBarType)->DrawBar(pDC, g.x, oy, hy, ly, cy, g.rising);
        break;
      case 3: case 21: {
        if (firstGroup) {
          // Joined to the bar before the first drawn one, at its place left of the view.
          const int before = g.firstData - 1;
          if (before >= 0 && HasValue((*m_pData)[before])) {
            const DATA_OBJECT& bar = (*m_pData)[before];
            vx = m_pXPoint->GetXOfDateTime(KeyStamp(bar));
            vy = GetYPos(kind == 3 ? bar.close : bar.high);
            vAsk = GetYPos(bar.low);
            // Without an x for that earlier bar the line starts at the first group instead.
            haveVertex = vx != kXPointNoX;
          }
        }
        if (kind == 21) {
          auto* lines = static_cast<CFXBidAskChart*>(m_pBarType);
          if (haveVertex)
            lines->DrawSegments(pDC, vx, g.x, vy, hy, vAsk, ly);
          else
            lines->DrawSegments(pDC, g.x, g.x + 1, hy, hy, ly, ly);
          // The rows of the high and the low carry on as two separate lines, each joined to its
          // own last row.
          vx = g.x;
          vy = hy;
          vAsk = ly;
          haveVertex = true;
          break;
        }
        double closes[4];
        const int n = CloseLineVertices(g, closes);
        for (int i = 0; i < n; ++i) {
          const int y = GetYPos(closes[i]);
          if (!haveVertex) {
            // With nothing to join to, a stub one unit long keeps a single bar visible.
            closeLine->DrawSegment(pDC, g.x, y, g.x + 1, y, g.rising);
          } else {
            // The mark goes on the vertex where the segment begins, so each vertex gets its mark
            // one step late and the last one gets it after the loop. Vertices after the first in a
            // group share one x and form vertical strokes.
            if (lineMarks) closeLine->DrawMark(pDC, vx, vy, b.ClosePoint_Kind, markSize, g.rising);
            closeLine->DrawSegment(pDC, vx, vy, g.x, y, g.rising);
          }
          vx = g.x;
          vy = y;
          haveVertex = true;
        }
        break;
      }
      case 4: {
        auto* points = static_cast<CClosePointBar*>(m_pBarType);
        if (walk.histogram)
          points->DrawPoint(pDC, g.x, cy, g.rising, 5, GetYPos(0));
        else
          points->DrawPoint(pDC, g.x, cy, g.rising, b.ClosePoint_Kind,
                            b.ClosePoint_Kind == 0 ? 0 : std::max(1, 2 * half - 1));
        break;
      }
      case 5: {
        // 2 for above the previous group's close, 1 for below, 0 for equal: closes 100, 103, 103
        // give 2 and then 0 for the last two.
        const int trend = g.close > previousDrawn ? 2 : g.close < previousDrawn ? 1 : 0;
        static_cast<CCandleTrendBar*>(m_pBarType)->DrawCandle(pDC, g.x, oy, hy, ly, cy, trend, g.rising);
        previousDrawn = g.close;
        break;
      }
      case 6: case 7: {
        // Widths are counted from the left of the view: list index 130 with a first index of 100
        // reads entry 30. For a merged group it is the last position that joined.
        const int p = g.listIndex - walk.firstIndex;
        static_cast<CVolBarType*>(m_pBarType)->DrawBar(pDC, g.x, oy, hy, ly, cy, g.rising, widths[p]);
        break;
      }
      case 8:
        if (static_cast<int>(flow.size()) < walk.n - futureInView)
          flow.push_back({g.x, GetYPos(FlowEdge(g, b.Flow_UpValue, true)), GetYPos(FlowEdge(g, b.Flow_DnValue, false))});
        break;
      case 9:
        // The tower has no earlier column to follow at the left edge, so its trend starts from the
        // first group's own direction.
        if (firstGroup) tower.trend = g.close > g.open ? 1 : 0;
        static_cast<CTowerChart*>(m_pBarType)->DrawColumn(pDC, g.x, g.close, cy, tower);
        break;
      case 20:
        static_cast<CTivSignalBar*>(m_pBarType)->DrawBar(pDC, g.x, hy, ly, cy, PositionCode(g.lastData));
        break;
      default:
        break;
    }
    firstGroup = false;
  }
  // The last vertex has no segment after it, so its mark is still to be drawn.
  if (lineMarks && haveVertex) closeLine->DrawMark(pDC, vx, vy, b.ClosePoint_Kind, markSize, g.rising);
  if (kind == 8 && !flow.empty()) {
    // Only positions with a bar take part: a point left at (0, 0) would pull the band out
    // to the corner.
    auto* band = static_cast<CFlowChart*>(m_pBarType);
    band->CreateGdi(pDC, static_cast<int>(flow.size()));
    for (size_t i = 0; i < flow.size(); ++i) band->SetPoint(static_cast<int>(i), flow[i].x, flow[i].upper, flow[i].lower);
    band->DrawBand(pDC);
  }
}

void CBarChart::Draw(CDC* pDC) {
  CBasicChart::Draw(pDC);
  m_ViewPlaced.clear();
  // Reset before the early returns, so a hidden or empty chart does not keep the extremes of an
  // earlier drawing.
  m_dViewHigh = -2147483648.0;
  m_dViewLow = 2147483647.0;
  m_nHighPos = m_nLowPos = -1;
  const int count = GetBarCount();
  CSubCanvas* pane = GetSubCanvas();
  if (!pDC || count == 0 || !pane || !m_pXPoint || IsHidden()) return;
  int positions = 0;
  const XPOINT_POSITION* list = m_pXPoint->GetPositionList(positions);
  if (!list || positions <= 0) return;
  // Nothing to draw when the data ends before the view begins or begins after it ends.
  if (KeyStamp((*m_pData)[count - 1]) < list[0].stamp || KeyStamp((*m_pData)[0]) > list[positions - 1].stamp) return;

  int first = 0, last = 0;
  m_pXPoint->GetViewIndexRange(first, last);
  // Turns axis indexes into data indexes; the two differ when the axis holds stamps that this
  // series lacks.
  MapBarIndexPair(&first, &last);
  // The view begins before the first bar but reaches into the data, so drawing starts at bar 0.
  if (first < 0 && last >= 0) first = 0;
  if (first >= count) first = count - 1;
  if (first < 0) return;
  m_nFirstVisible = first;
  // NextGroup sets it for each bar drawn; if it stays -1, DrawTracker draws no handles.
  m_nLastVisible = -1;

  const CRect chart = pane->GetChartRect();
  BeginClip(pDC, chart.left, chart.top - 1, chart.right + pane->GetRightMargin(), chart.bottom, R2_COPYPEN);
  // A strategy shown by position draws signal bars; without one they go back.
  const CHART_PROPERTY property = m_pStock->GetChartProperty();
  const bool trade = HasTradeInfo();
  if (trade && property.request.ShowPosition && GetBarStyleKind() != 20)
    SetBarStyle(20);
  else if (!trade && GetBarStyleKind() == 20)
    SetBarStyle(property.display.bong.bongkind);
  // NextGroup steps the reference line with each bar, so the line is reset before the walk and
  // finished after it, while the clip still holds.
  ResetReferenceLine();
  DrawWalk(pDC, first);
  FinishReferenceLine(pDC);
  DrawDeferredObjects(pDC);
  EndClip(pDC);

  for (int i = 0; i < pane->GetObjectCount(); ++i) {
    auto* object = dynamic_cast<CDrawObject*>(pane->GetObjectAt(i));
    // Only the first basic chart in the pane draws the overlays, so several series in one pane do
    // not paint them repeatedly.
    if (object && object->GetObjectKind() == CHART_OBJECT_BASIC) {
      if (object == this) DrawOverlays(pDC);
      break;
    }
  }
  if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 0) DrawVolumeProfile(pDC);
}

// ---- Selection marks -----------------------------------------------------------------------------------

void CBarChart::DrawTracker(CDC* pDC) {
  if (IsHidden() || !m_pXPoint || m_nFirstVisible < 0 || m_nLastVisible < 0) return;
  int positions = 0, entries = 0;
  const XPOINT_POSITION* list = m_pXPoint->GetPositionList(positions);
  m_pXPoint->GetDateTimeList(entries);
  if (!list || positions <= 0 || entries <= 0) return;
  PrepareTracker(pDC);
  int first = 0, last = 0;
  m_pXPoint->GetViewIndexRange(first, last);
  int n = CalcMarkInterval(m_pXPoint->GetBarSpacing());
  CHART_PROPERTY axis{};
  const CHART_PROPERTY own = m_pStock ? m_pStock->GetChartProperty() : CHART_PROPERTY{};
  const bool hasAxis = m_pXPoint->GetSymbolViewInfo(axis) != 0;
  const bool samePeriod = !hasAxis || (axis.request.bongjugi_kind == own.request.bongjugi_kind &&
                                       axis.request.bongjugi == own.request.bongjugi);
  if (samePeriod) {
    // Counted back from the newest entry, so handles stay on the same bars while scrolling: with
    // 101 entries and an interval of 20 they fall on 100, 80, 60 and so on.
    for (int p = 0; p < positions && first + p <= last; ++p)
      if ((entries - 1 - (first + p)) % n == 0) DrawTrackerMark(pDC, list[p].x, list[p].stamp, first + p);
    return;
  }
  // Several axis positions can share one bar of this series, so the interval is scaled to bars:
  // axis period 10, own period 30 and n 12 give 120 / 60 = 2. The max keeps it from reaching 0.
  if (axis.request.bongjugi_kind == own.request.bongjugi_kind && own.request.bongjugi > 0)
    n = std::max(1, axis.request.bongjugi * n / (2 * own.request.bongjugi));
  int previous = INT_MIN, distinct = 0;
  for (int p = 0; p < positions && first + p <= last; ++p) {
    int d = first + p;
    MapBarIndex(&d);
    // Positions that map to the bar just handled are passed over, so distinct counts bars and not
    // positions.
    if (d < m_nFirstVisible || d > m_nLastVisible || d == previous) continue;
    previous = d;
    // An interval of 2 marks distinct bars 0, 3, 6 and so on.
    if (distinct++ % (n + 1) == 0) DrawTrackerMark(pDC, list[p].x, list[p].stamp, first + p);
  }
}

void CBarChart::DrawTrackerMark(CDC* pDC, int x, LONGLONG llStamp, int nIndex) {
  if (IsHidden() || !GetSubCanvas()) return;
  const DATA_OBJECT* bar = FindBarInView(llStamp, nIndex, nullptr, 0);
  auto* dc = dynamic_cast<CDrawDC*>(pDC);
  // The handle needs a CDrawDC; on any other device context nothing is drawn.
  if (!bar || !dc) return;
  const CRect rc = GetSubCanvas()->GetChartRect();
  CTracker tracker(dc, rc.left, rc.top, rc.right, rc.bottom);
  tracker.DrawHandle(x, GetYPos(bar->close));
}

// ---- Hit test ------------------------------------------------------------------------------------------

CDrawObject* CBarChart::HitTestSeries(int x, int y, int nPosition, int) {
  CSubCanvas* pane = GetSubCanvas();
  const int kind = GetBarStyleKind();
  // The two-line style 21 cannot be hit.
  if (IsHidden() || !m_pBarType || !pane || !m_pXPoint || kind == 21) return nullptr;
  if (!pane->GetPaneRect().PtInRect(CPoint(x, y))) return nullptr;
  int entries = 0;
  const LONGLONG* stamps = m_pXPoint->GetDateTimeList(entries);
  const int count = GetBarCount();
  if (!stamps || nPosition < 0 || nPosition >= entries) return nullptr;
  int d = nPosition;
  if (!MapBarIndex(&d) || d < 0 || d >= count) return nullptr;
  const DATA_OBJECT& bar = (*m_pData)[d];
  // The mapping can land on a bar with another stamp when this series has none at that position;
  // such a position is no hit.
  if (KeyStamp(bar) != stamps[nPosition] || !HasValue(bar)) return nullptr;
  const int bx = m_pXPoint->GetXOfDateTime(stamps[nPosition]);
  int oy = 0, hy = 0, ly = 0, cy = 0;
  GetBarYPositions(bar, &oy, &hy, &ly, &cy);
  BOOL hit = FALSE;
  switch (kind) {
    case 0:
      hit = static_cast<CCandleBar*>(m_pBarType)->HitTest(x, y, bx, oy, hy, ly, cy);
      break;
    case 1: case 2: case 20:
      hit = static_cast<COHLCBar*>(m_pBarType)->HitTest(x, y, bx, oy, hy, ly, cy);
      break;
    case 3: {
      // The segment to the neighbour on the point's side.
      const int other = x < bx ? d - 1 : d + 1;
      // At either end of the data, or beside an empty bar, the segment shrinks to the bar's own
      // point.
      int ox = bx, oyc = cy;
      if (other >= 0 && other < count && HasValue((*m_pData)[other])) {
        ox = m_pXPoint->GetXOfDateTime(KeyStamp((*m_pData)[other]));
        oyc = GetYPos((*m_pData)[other].close);
      }
      hit = static_cast<CCloseBar*>(m_pBarType)->HitTest(x, y, ox, oyc, bx, cy);
      break;
    }
    case 4: {
      const CHART_BONG_INFO& b = m_pStock->GetChartProperty().display.bong;
      hit = static_cast<CClosePointBar*>(m_pBarType)->HitTest(x, y, bx, oy, hy, ly, cy, b.ClosePoint_Kind, GetYPos(0));
      break;
    }
    case 5:
      hit = static_cast<CCandleTrendBar*>(m_pBarType)->HitTest(x, y, bx, oy, hy, ly, cy);
      break;
    case 6: case 7:
      // The body width is looked up by place in the view, so the first visible index is taken off.
      hit = static_cast<CVolBarType*>(m_pBarType)->HitTestBar(x, y, bx, oy, hy, ly, cy, m_pXPoint->GetBodyWidth(nPosition - m_pXPoint->GetView().firstIndex));
      break;
    case 8:
      hit = static_cast<CFlowChart*>(m_pBarType)->HitTest(x, y, bx, oy, hy, ly, cy);
      break;
    case 9: {
      const int from = d > 0 && HasValue((*m_pData)[d - 1]) ? GetYPos((*m_pData)[d - 1].open) : cy;
      hit = static_cast<CTowerChart*>(m_pBarType)->HitTest(x, y, bx, from, cy);
      break;
    }
    default:
      break;
  }
  return hit ? this : nullptr;
}

// ---- Drawing tools -------------------------------------------------------------------------------------

CDrawObject* CBarChart::PlaceTool(CDrawObject* pTool, CSubCanvas* pSubCanvas, int x, int y, bool bTextAtValue,
                                  bool bMustBeListed) {
  auto* tool = dynamic_cast<CToolObject*>(pTool);
  // An object that is not a tool goes back to the caller unchanged, without being placed.
  if (!tool) return pTool;
  // Given before placement, so the range is already set when the tool is placed.
  GiveToolDateRange(tool, this, m_pStock);
  int placed = 0;
  if (bTextAtValue && tool->GetObjectKind() == TOOL_KIND_TEXT) {
    CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
    CWnd* view = canvas ? canvas->GetViewWnd() : nullptr;
    placed = CTextTool::PlaceAtValue(static_cast<CTextTool*>(tool), pSubCanvas, m_pXPoint, x, y, view);
  } else {
    if (pSubCanvas) tool->SetSubCanvas(pSubCanvas);
    placed = tool->BeginPlace(nullptr, m_pXPoint, x, y);
  }
  // An automatic tool with the settings of one already there is not placed twice.
  const int kind = tool->GetObjectKind();
  // Kinds 701 and 702 are the automatic tools; a duplicate is treated like a failed placement and
  // goes through the same removal below.
  if (placed && (kind == 701 || kind == 702) && !m_pStock->IsToolUnique(tool)) placed = 0;
  if (placed && (!bMustBeListed || m_pStock->HasDrawingTool(tool))) return tool;
  // The tool is deleted here only if the stock did not remove it from its own list, which avoids a
  // double delete. After a null result the caller must not use pTool again.
  if (!m_pStock->RemoveToolObject(tool)) delete tool;
  return nullptr;
}

// Text tools are placed at a value, and the tool is kept even if the stock does not list it.
CDrawObject* CBarChart::CreateToolObject(CSubCanvas* pSubCanvas, int nKind, int x, int y) {
  CDrawObject* tool = CBasicChart::CreateToolObject(pSubCanvas, nKind, x, y);
  return tool ? PlaceTool(tool, pSubCanvas, x, y, true, false) : nullptr;
}

// No pane is given, so PlaceTool leaves the tool's pane as it is, and the tool survives only if
// the stock lists it after placement.
CDrawObject* CBarChart::CreateToolObjectAt(int nKind, int x, int y) {
  CDrawObject* tool = CBasicChart::CreateToolObject(nullptr, nKind, x, y);
  return tool ? PlaceTool(tool, nullptr, x, y, false, true) : nullptr;
}
