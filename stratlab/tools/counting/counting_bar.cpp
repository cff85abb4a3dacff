/*
 * Counts and compares the bars between two points, and shows the result as a bracket with a label
 * and as a tip text. Stored keys and prices become screen points, Layout turns these into bar
 * indexes and a Figure, and DrawFigure draws that figure. Span gathers the numbers for an index
 * range, and Text and GetTipText word them with the help of Comparison. The steps that need bars
 * obtain their chart through GetPriceChart, which checks the remembered chart again on each call
 * and may return null.
 */
#include "stratlab/tools/counting/counting_bar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/counting/counting_sheets.h"
#include "stratlab/tools/fibonacci/fibo_levels.h"
#include "stratlab/tools/sheets/tool_defaults.h"

IMPLEMENT_DYNCREATE(CCountingBar, CHelpTool)

namespace {

// The leading ".\" ties the file to the current directory; the profile functions look for a bare
// file name in the Windows directory.
constexpr const char* kSettingsFile = ".\\AssistToolIniDefine.ini";
constexpr const char* kSection = "CountingBar";
constexpr UINT kNameString = 33049;   // "BAR数目计数\nBAR数目计数"
constexpr UINT kWordsString = 62699;  // the bar, close, high/low, range and volume words
constexpr UINT kTipString = 62700;
constexpr const char* kWordsFallback = "BAR|对比收盘价|对比最高最低价|对比期间内最高最低价|交易量";
constexpr const char* kTipFallback =
    "BAR : %d个(阳线:%d，阴线:%d，十字BAR:%d)\n期间 : %s ~ %s\n对比收盘价 : %s\n对比最高最低价 : %s\n"
    "对比期间内最高最低价 : %s\n成交量 : %s|6";
constexpr int kBracketGap = 10;
// A COLORREF is laid out as 0x00BBGGRR, so this is a red (223, 2, 2) and the next one a blue (0,
// 0, 206).
constexpr COLORREF kSignalRising = 0x0202DF;
constexpr COLORREF kSignalFalling = 0xCE0000;

// The order must match the order of the '|' parts in the word string, because LoadWords uses these
// values as part numbers.
enum { kBarWord, kCloseWord, kHighLowWord, kRangeWord, kVolumeWord, kWordCount };

// The label words, one set for the process, loaded by the first counting bar.
CString g_Words[kWordCount];

void LoadWords() {
  // A filled first word stands for the whole set, so later tools skip the resource lookup.
  if (!g_Words[kBarWord].IsEmpty()) return;
  CString text = legacykit::LoadResString(kWordsString);
  if (text.IsEmpty()) text = kWordsFallback;
  for (int i = 0; i < kWordCount; ++i) AfxExtractSubString(g_Words[i], text, i, '|');
}

int SettingInt(const char* key, int nDefault) {
  return static_cast<int>(::GetPrivateProfileInt(kSection, key, nDefault, kSettingsFile));
}

// The period kind decides how much of the stamp is shown. Kinds 2, 3 and 4 use the date alone,
// while 1 and the unlisted kinds also pass on the time. Callers without a stock pass 4 and so get
// a plain date.
CString DateTimeText(LONGLONG llKey, int nPeriodKind) {
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, llKey);
  switch (nPeriodKind) {
    case 1: return legacykit::__strYYYYMMDDhhmm(date, time);
    case 2: return legacykit::__strYYYYMM(date);
    case 3:
    case 4: return legacykit::__strYYYYMMDD(date);
    default: return legacykit::__strYYYYMMDDhhmmss(date, time);
  }
}

}  // namespace

void LoadCountingBarDefaults(COUNTINGBAR_STYLE* pStyle) {
  if (!pStyle) return;
  pStyle->textAtRight = SettingInt("CountingBar_DisplayRight", 0);
  pStyle->showClose = SettingInt("CountingBar_DisplayClose", 1);
  pStyle->showHighLow = SettingInt("CountingBar_DisplayHighLow", 1);
  pStyle->showRange = SettingInt("CountingBar_DisplayHighLow_InTerm", 0);
  // The key has to match the settings file letter for letter; a respelled key would find no entry
  // and yield the default 1.
  pStyle->showVolume = SettingInt("CountingBar_DisplayVolumn", 1);
  pStyle->showDate = SettingInt("CountingBar_DisplayDate", 1);
  pStyle->showProjection = SettingInt("CountingBar_DisplayDouble", 0);
  pStyle->lineStyle = SettingInt("CountingBar_Line_Style", 0);
  pStyle->lineColor = SettingInt("CountingBar_Line_Color", 0);
  pStyle->lineWidth = PenWeightFromFile(SettingInt("CountingBar_Line_Width", 0));
}

CCountingBar::CCountingBar(CSubCanvas* pSubCanvas) : CTwoPointTool(TOOL_KIND_COUNTING_BAR) {
  SetNameString(kNameString);
  m_nHitPart = TOOL_HIT_SECOND;
  m_bValueTipEnabled = 1;
  InitDrawnTool(2, pSubCanvas);
  // A tool made without a pane, as dynamic creation does, keeps a null mapping here. The methods
  // that need one then fall back to GetXMapping.
  if (CCanvas* canvas = pSubCanvas ? pSubCanvas->GetCanvas() : nullptr) m_pXMap = canvas->GetXPoint();
  LoadCountingBarDefaults(&m_Style);
  LoadWords();
}

CCountingBar::~CCountingBar() { DeletePens(); }

void CCountingBar::MakePens() {
  // Releasing the old pair first lets MakePens be called repeatedly without leaking handles.
  DeletePens();
  MakePenPair(m_Style.lineStyle, m_Style.lineWidth + 1, static_cast<COLORREF>(m_Style.lineColor), &m_hPen, &m_hBackPen);
}

void CCountingBar::DeletePens() { DeleteGdiHandles(&m_hPen, &m_hBackPen); }

// Returns the chart remembered from placing if it can still be found, else the owner's own chart,
// else null. The remembered pointer may outlive its chart, so it is only compared by address with
// the pane's objects and the main chart until one of them matches.
CBasicChart* CCountingBar::GetPriceChart() {
  CChartObject* owner = GetOwnerChart();
  CStock* stock = owner ? owner->GetStock() : nullptr;
  CBasicChart* ownChart = stock ? stock->GetBasicChart() : dynamic_cast<CBasicChart*>(owner);
  if (!m_pPriceChart || m_pPriceChart == ownChart) return ownChart ? ownChart : m_pPriceChart;
  // The chart found at placing counts while it is still in the pane or the canvas's main
  // chart: a series replaces its chart when its kind changes.
  if (CSubCanvas* pane = GetSubCanvas())
    for (int i = 0; i < pane->GetObjectCount(); ++i)
      if (pane->GetObjectAt(i) == m_pPriceChart) return m_pPriceChart;
  CCanvas* canvas = GetCanvas();
  CStock* main = canvas ? canvas->GetMainStock() : nullptr;
  if (main && main->GetPriceChart() == m_pPriceChart) return m_pPriceChart;
  // Forgetting the pointer matters: a new chart could later be allocated at the same address and
  // be taken for the old one.
  m_pPriceChart = nullptr;
  return ownChart;
}

// ---- The span -------------------------------------------------------------------------------

int CCountingBar::BarIndexUnder(int x) {
  CXPoint* xpoint = m_pXMap ? m_pXMap : GetXMapping();
  CBasicChart* chart = GetPriceChart();
  if (!xpoint || !chart) return -1;
  int index = xpoint->GetIndexAtX(x);
  // The index from the x mapping is not yet an index into this chart's data; MapBarIndex rewrites
  // it in place. The bounds test that follows lets callers use any result other than -1 on the
  // data array directly.
  if (index < 0 || !chart->MapBarIndex(&index)) return -1;
  return index >= 0 && index < chart->GetBarCount() ? index : -1;
}

COUNTING_SPAN CCountingBar::Span(int i1, int i2) {
  COUNTING_SPAN span;
  span.first = i1;
  span.last = i2;
  CBasicChart* chart = GetPriceChart();
  CDataObjectArray* bars = chart ? chart->GetData() : nullptr;
  // A refused range keeps bars at 0, which is what Text and GetTipText test before they touch the
  // data. Indexes 3 to 7 are accepted and give 5 bars, as both ends count.
  if (!bars || i1 < 0 || i2 < i1 || i2 >= bars->GetSize()) return span;
  span.bars = i2 - i1 + 1;
  // The extremes start from a real bar. Starting from the default 0 would leave the lowest at 0
  // for lows such as 50 and 48.
  span.highest = (*bars)[i1].high;
  span.lowest = (*bars)[i1].low;
  for (int i = i1; i <= i2; ++i) {
    const DATA_OBJECT& bar = (*bars)[i];
    // Each bar is judged by its own open and close, not against the close of the bar before it.
    if (bar.close > bar.open)
      ++span.rising;
    else if (bar.close < bar.open)
      ++span.falling;
    else
      ++span.unchanged;
    span.highest = std::max(span.highest, bar.high);
    span.lowest = std::min(span.lowest, bar.low);
    span.volume += bar.volume;
  }
  return span;
}

CString CCountingBar::Comparison(double dDifference, double dValue, double dBase) {
  // Answered before the base is looked at, so equal values of 0 read "0(0%)" rather than "(N/A)".
  if (dDifference == 0) return "0(0%)";
  CString price;
  if (CBasicChart* chart = GetPriceChart(); chart && chart->GetCodeInfo()) {
    const CODE_INFO* code = chart->GetCodeInfo();
    price = legacykit::ConvertDoubleToString(dDifference, code->notationBase, code->notationSubBase, code->priceDecimals, 1);
  } else {
    price = FiboPriceText(this, dDifference, 1);
  }
  CString percent;
  if (dBase == 0)
    percent = "(N/A)";
  else
    percent.Format("(%.2f%%)", dValue / dBase * 100 - 100);
  return price + percent;
}

COUNTING_TEXT CCountingBar::Text(const COUNTING_SPAN& span) {
  COUNTING_TEXT text;
  text.head.Format("%d%s(", span.bars, g_Words[kBarWord].GetString());
  text.rising.Format("%d", span.rising);
  text.falling.Format("%d", span.falling);
  text.unchanged.Format("%d", span.unchanged);
  text.tail = ")";
  CBasicChart* chart = GetPriceChart();
  CDataObjectArray* bars = chart ? chart->GetData() : nullptr;
  // Without bars the text is still well formed: head, counts and closing bracket. The dates stay
  // empty, and DrawLabel then leaves their line out.
  if (!bars || span.bars == 0) return text;
  const DATA_OBJECT& first = (*bars)[span.first];
  const DATA_OBJECT& last = (*bars)[span.last];
  auto part = [&](int nWord, const CString& comparison) { text.tail += "/" + g_Words[nWord] + " " + comparison; };
  if (m_Style.showClose) part(kCloseWord, Comparison(last.close - first.close, last.close, first.close));
  if (m_Style.showHighLow) {
    // The pair follows the direction of the move. With a falling close, a first high of 110 and a
    // last low of 90 give -20 and "(-18.18%)". An unchanged close takes the other branch, from the
    // first low to the last high.
    if (last.close < first.close)
      part(kHighLowWord, Comparison(last.low - first.high, last.low, first.high));
    else
      part(kHighLowWord, Comparison(last.high - first.low, last.high, first.low));
  }
  if (m_Style.showRange) part(kRangeWord, Comparison(span.highest - span.lowest, span.highest, span.lowest));
  if (m_Style.showVolume) text.tail += "/(" + legacykit::ConvertDoubleToString(span.volume, 1, 0, 0, 1) + ")";
  CStock* stock = chart->GetStock();
  const int period = stock ? stock->GetChartProperty().request.bongjugi_kind : 4;
  text.dates = DateTimeText(CBasicChart::KeyStamp(first), period) + " ~ " + DateTimeText(CBasicChart::KeyStamp(last), period);
  return text;
}

void CCountingBar::CountColors(COLORREF* pRising, COLORREF* pFalling, COLORREF* pThird) {
  // Zero is black and remains for whatever the switch does not set: all three colours for an
  // unlisted kind or a missing stock, and the third colour for every kind but 5.
  COLORREF rising = 0, falling = 0, third = 0;
  CBasicChart* chart = GetPriceChart();
  if (CStock* stock = chart ? chart->GetStock() : nullptr) {
    const CHART_BONG_INFO& b = stock->GetChartProperty().display.bong;
    switch (b.bongkind) {
      case 0: rising = b.bong_upcolor, falling = b.bong_downcolor; break;
      case 1: rising = b.usbong_upcolor, falling = b.usbong_downcolor; break;
      case 2: rising = b.usplusjong_upcolor, falling = b.usplusjong_downcolor; break;
      case 3: rising = b.jongga_upcolor, falling = b.jonnga_downcolor; break;
      case 4: rising = b.ClosePoint_Up, falling = b.ClosePoint_Dn; break;
      case 5: rising = b.CT_Up, falling = b.CT_Dn, third = b.CT_SM; break;
      case 8: rising = b.Flow_UpColor, falling = b.Flow_DnColor; break;
      case 20: rising = kSignalRising, falling = kSignalFalling; break;
      default: break;
    }
  }
  if (pRising) *pRising = rising;
  if (pFalling) *pFalling = falling;
  if (pThird) *pThird = third;
}

// ---- Drawing --------------------------------------------------------------------------------

int CCountingBar::ProjectedX(int i1, int i2, int leftX, int rightX) {
  CBasicChart* chart = GetPriceChart();
  // Mirrors the first bar about the last: bars 10 and 15 give 20. If that bar does not exist or
  // has no x, the distance is mirrored in pixels instead, so x 100 and 150 give 200, and the stamp
  // found there is used. Failing that too, the line runs one pixel past the clip rectangle's right
  // edge.
  const int p = 2 * i2 - i1;
  int x = 0;
  if (chart && p >= 0 && p < chart->GetBarCount() && KeyToX(CBasicChart::KeyStamp((*chart->GetData())[p]), &x)) return x;
  CXPoint* xpoint = m_pXMap ? m_pXMap : GetXMapping();
  const int beyond = 2 * rightX - leftX;
  if (xpoint) {
    const LONGLONG key = xpoint->GetDateTimeAtX(beyond);
    if (key != kXPointNoStamp && KeyToX(key, &x)) return x;
  }
  return GetClipRect().right + 1;
}

// Orders the points left to right, finds their bars and moves both x values onto those bars. On
// failure it returns false and leaves *pOut untouched, but with bSnapKeys the stored keys may
// already have been replaced, since they are written before the last conversion.
bool CCountingBar::Layout(int x1, int y1, int x2, int y2, bool bSnapKeys, Figure* pOut) {
  Figure f;
  const bool startLeft = x1 <= x2;
  f.leftX = startLeft ? x1 : x2;
  f.leftY = startLeft ? y1 : y2;
  f.rightX = startLeft ? x2 : x1;
  f.rightY = startLeft ? y2 : y1;
  f.i1 = BarIndexUnder(f.leftX);
  f.i2 = BarIndexUnder(f.rightX);
  CBasicChart* chart = GetPriceChart();
  if (!chart || f.i1 < 0 || f.i2 < 0) return false;
  const LONGLONG left = CBasicChart::KeyStamp((*chart->GetData())[f.i1]);
  const LONGLONG right = CBasicChart::KeyStamp((*chart->GetData())[f.i2]);
  if (bSnapKeys) {
    m_llStartKey = left;
    m_llEndKey = right;
  }
  if (!KeysToX(left, &f.leftX, right, &f.rightX)) return false;
  // Screen y grows downward, so "above" takes the smaller y. Points at 200 and 180 put the bracket
  // at 170 when above and at 210 when below.
  f.bracketY = m_bAbove ? std::min(f.leftY, f.rightY) - kBracketGap : std::max(f.leftY, f.rightY) + kBracketGap;
  if (m_Style.showProjection) f.projectedX = ProjectedX(f.i1, f.i2, f.leftX, f.rightX);
  *pOut = f;
  return true;
}

void CCountingBar::DrawLabel(CDC* pDC, const Figure& f) {
  const COUNTING_TEXT text = Text(Span(f.i1, f.i2));
  const int h = pDC->GetTextExtent("9").cy + 2;
  // Above the bracket the text needs room for its own height. With the bracket at 170 and h 14,
  // the line starts at 142 with a date under it, or at 156 without one; below the bracket it
  // starts at 172.
  const int lineY = m_bAbove ? f.bracketY - (1 + (m_Style.showDate ? 1 : 0)) * h : f.bracketY + 2;
  const CString line = text.Line();
  const int lineX = m_Style.textAtRight ? f.rightX - pDC->GetTextExtent(line).cx : f.leftX;
  COLORREF rising = 0, falling = 0, third = 0;
  CountColors(&rising, &falling, &third);
  const COLORREF lineColor = static_cast<COLORREF>(m_Style.lineColor);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->GetTextColor();
  int x = lineX;
  // Each piece starts where the last one ended. The calls below must produce the same characters
  // in the same order as COUNTING_TEXT::Line, whose width sets the start of right-aligned text.
  auto piece = [&](const CString& s, COLORREF color) {
    pDC->SetTextColor(color);
    pDC->TextOut(x, lineY, s);
    x += pDC->GetTextExtent(s).cx;
  };
  piece(text.head, lineColor);
  piece(text.rising, rising);
  piece(",", lineColor);
  piece(text.falling, falling);
  piece(",", lineColor);
  piece(text.unchanged, third);
  piece(text.tail, lineColor);
  if (m_Style.showDate && !text.dates.IsEmpty()) {
    const int dateX = m_Style.textAtRight ? f.rightX - pDC->GetTextExtent(text.dates).cx : f.leftX;
    pDC->SetTextColor(lineColor);
    pDC->TextOut(dateX, lineY + h, text.dates);
  }
  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(oldMode);
}

void CCountingBar::DrawFigure(CDC* pDC, const Figure& f) {
  const CRect pane = GetClipRect();
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_XORPEN);
  for (HPEN pen : {m_hBackPen, m_hPen}) {
    CPen* before = pDC->SelectObject(CPen::FromHandle(pen));
    pDC->MoveTo(f.leftX, f.leftY);
    pDC->LineTo(f.leftX, f.bracketY);
    pDC->LineTo(f.rightX, f.bracketY);
    pDC->LineTo(f.rightX, f.rightY);
    if (m_Style.showProjection) {
      pDC->MoveTo(f.rightX, f.bracketY);
      pDC->LineTo(f.projectedX, f.bracketY);
      pDC->LineTo(f.projectedX, f.leftY);
    }
    // The earlier pen goes back into the DC because a pen that is still selected must not be
    // deleted, and the callers may delete the pair right after this method.
    pDC->SelectObject(before);
  }
  if (GetLabelsVisible()) DrawLabel(pDC, f);
  EndClip(pDC);
}

void CCountingBar::Draw(CDC* pDC) {
  int x1 = 0, x2 = 0, from = 0, to = 0;
  // The x values of the range keys are not used further; the conversion serves as a test, and
  // nothing is drawn when it fails.
  if (!pDC || !KeysToX(m_llStartKey, &x1, m_llEndKey, &x2) || !KeysToX(m_llRangeFrom, &from, m_llRangeTo, &to)) return;
  Figure figure;
  if (!Layout(x1, ValueToY(m_fStartPrice), x2, ValueToY(m_fEndPrice), true, &figure)) return;
  MakePens();
  const COLORREF oldColor = pDC->SetTextColor(static_cast<COLORREF>(m_Style.lineColor));
  DrawFigure(pDC, figure);
  pDC->SetTextColor(oldColor);
  DeletePens();
}

void CCountingBar::DrawDragImage(CDC* pDC) {
  // The label is left out of the drag image. TextOut ignores the raster mode, so drawing text a
  // second time would not remove it as it does XOR lines.
  SetLabelsVisible(0);
  if (!pDC) return;
  Figure figure;
  if (!Layout(m_ScreenPoints[0], m_ScreenPoints[1], m_ScreenPoints[2], m_ScreenPoints[3], true, &figure)) return;
  // Pens that already exist belong to whoever made them and are left alone; only a pair made here
  // is deleted here.
  const bool ownPens = m_hPen == nullptr;
  if (ownPens) MakePens();
  DrawFigure(pDC, figure);
  if (ownPens) DeletePens();
}

CDrawObject* CCountingBar::HitTest(CPoint point) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!StoredPointsAround(point, &x1, &y1, &x2, &y2)) return nullptr;
  const int g = std::max(static_cast<int>(m_Style.lineWidth), 3);
  // The end points are tried before the bracket, since its legs start at those same points and
  // would otherwise claim the hit as body.
  if (HitPointHandle(point, g, x1, y1, x2, y2)) return this;
  Figure f;
  // Passing false keeps a mere hit test from rewriting the stored keys.
  if (!Layout(x1, y1, x2, y2, false, &f)) return nullptr;
  const CPoint a(f.leftX, f.leftY), b(f.leftX, f.bracketY), c(f.rightX, f.bracketY), d(f.rightX, f.rightY);
  bool on = CPtInRegion::PtOnSegment(a, b, point, g) || CPtInRegion::PtOnSegment(b, c, point, g) ||
            CPtInRegion::PtOnSegment(c, d, point, g);
  // With the flag off projectedX stays 0, and testing the segment would report hits on a line that
  // is not drawn.
  if (!on && m_Style.showProjection) {
    const CPoint e(f.projectedX, f.bracketY), h(f.projectedX, f.leftY);
    on = CPtInRegion::PtOnSegment(c, e, point, g) || CPtInRegion::PtOnSegment(e, h, point, g);
  }
  if (!on) return nullptr;
  m_nHitPart = TOOL_HIT_BODY;
  return this;
}

// ---- Placing and dragging -------------------------------------------------------------------

// Places both points, then finds the bar chart whose bars it counts.
int CCountingBar::BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CToolObject::BeginPlace(pDC, pXPoint, x, y);
  // Set before BarIndexUnder is called below, which prefers this mapping.
  if (pXPoint) m_pXMap = pXPoint;
  if (!PlaceBothAt(pXPoint, x, y)) return 0;
  m_pPriceChart = nullptr;
  bool mainChart = false;
  if (CSubCanvas* pane = GetSubCanvas()) {
    for (int i = 0; i < pane->GetObjectCount() && !m_pPriceChart; ++i) {
      CDrawObject* object = pane->GetObjectAt(i);
      if (object && object->GetObjectKind() == CHART_OBJECT_BASIC) m_pPriceChart = dynamic_cast<CBasicChart*>(object);
    }
  }
  if (!m_pPriceChart) {
    CCanvas* canvas = GetCanvas();
    CStock* stock = canvas ? canvas->GetMainStock() : nullptr;
    CChartObject* chart = stock ? stock->GetPriceChart() : nullptr;
    // Without a bar chart there are no bars to count: the tool is refused.
    if (!chart || chart->GetObjectKind() != CHART_OBJECT_BASIC) return 0;
    m_pPriceChart = dynamic_cast<CBasicChart*>(chart);
    mainChart = true;
  }
  const int index = BarIndexUnder(x);
  if (!m_pPriceChart || index < 0) {
    // A refused placing leaves no chart behind, so GetPriceChart falls back to the owner's chart.
    m_pPriceChart = nullptr;
    return 0;
  }
  const DATA_OBJECT& bar = (*m_pPriceChart->GetData())[index];
  // A press above the bar's reference price puts the bracket above: with a close of 100, a press
  // at 103 gives 1 and one at exactly 100 gives 0. The reference is the open when the chart came
  // from the canvas's main stock.
  m_bAbove = m_fStartPrice > (mainChart ? bar.open : bar.close) ? 1 : 0;
  m_bValueTipEnabled = 1;
  return 1;
}

// Keeps the drag's x mapping, and measures the drag's extent from the points just set.
int CCountingBar::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  if (pXPoint) m_pXMap = pXPoint;
  CTwoPointTool::BeginDrag(pDC, pXPoint, x, y);
  m_szDragExtent = CSize(std::abs(m_ScreenPoints[2] - m_ScreenPoints[0]), std::abs(m_ScreenPoints[3] - m_ScreenPoints[1]));
  return 1;
}

void CCountingBar::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  auto* source = CopyPointsOf<CCountingBar>(pSource, fOffsetFactor);
  if (!source) return;
  m_Style = source->m_Style;
  m_bAbove = source->m_bAbove;
  // The pointer is shared, not owned, and GetPriceChart checks it again on use. The pen handles
  // are not copied, because each tool deletes its own.
  m_pPriceChart = source->m_pPriceChart;
  m_pXMap = source->m_pXMap;
}

// The end price goes with the start key.
void CCountingBar::GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) {
  EndPointsTo(pKey1, pValue1, pKey2, pValue2, true);
}

void CCountingBar::GetTipText(CString* pText, int* pLines) {
  CString text = legacykit::LoadResString(kTipString);
  if (text.IsEmpty()) text = kTipFallback;
  // The resource holds two parts, the format and its line count. The count is delivered even when
  // the caller passes no text pointer.
  const CString format = legacykit::ConvertStringTable(text, 0);
  const int lines = std::atoi(legacykit::ConvertStringTable(text, 1).GetString());
  if (pLines) *pLines = lines;
  if (!pText) return;
  CXPoint* xpoint = m_pXMap ? m_pXMap : GetXMapping();
  CBasicChart* chart = GetPriceChart();
  int i1 = -1, i2 = -1;
  if (xpoint && chart) {
    LONGLONG k1 = xpoint->GetDateTimeAtX(m_ScreenPoints[0]), k2 = xpoint->GetDateTimeAtX(m_ScreenPoints[2]);
    // The screen points may run right to left, while FindIndexRange is handed the earlier stamp
    // first.
    if (k1 > k2) std::swap(k1, k2);
    if (k1 != kXPointNoStamp && k2 != kXPointNoStamp && xpoint->FindIndexRange(k1, k2, i1, i2) && i1 >= 0 && i2 >= 0) {
      chart->MapBarIndexPair(&i1, &i2);
    } else {
      // An index of -1 makes Span report no bars, so the tip shows zero counts and empty texts.
      i1 = i2 = -1;
    }
  }
  const COUNTING_SPAN span = Span(i1, i2);
  CString first, last, close, highLow, range, volume;
  if (span.bars > 0) {
    // A span with bars proves that the chart and its data exist, as Span counts nothing without
    // them.
    CDataObjectArray* bars = chart->GetData();
    const DATA_OBJECT& a = (*bars)[span.first];
    const DATA_OBJECT& b = (*bars)[span.last];
    CStock* stock = chart->GetStock();
    const int period = stock ? stock->GetChartProperty().request.bongjugi_kind : 4;
    first = DateTimeText(CBasicChart::KeyStamp(a), period);
    last = DateTimeText(CBasicChart::KeyStamp(b), period);
    close = Comparison(b.close - a.close, b.close, a.close);
    highLow = b.close < a.close ? Comparison(b.low - a.high, b.low, a.high) : Comparison(b.high - a.low, b.high, a.low);
    range = Comparison(span.highest - span.lowest, span.highest, span.lowest);
    volume = legacykit::ConvertDoubleToString(span.volume, 1, 0, 0, 1);
  }
  // The arguments must match the format's placeholders in order and type: four integers, then six
  // strings. A resource text that reorders them would misread the arguments.
  pText->Format(format, span.bars, span.rising, span.falling, span.unchanged, first.GetString(), last.GetString(),
                close.GetString(), highLow.GetString(), range.GetString(), volume.GetString());
}

int CCountingBar::EditProperty(CCanvas* pCanvas) {
  CCountingBarSheet sheet(GetDisplayName(), pCanvas);
  if (!RunRecordSheet(sheet, &m_Style)) return 0;
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

// ---- Chart form -----------------------------------------------------------------------------

void CCountingBar::Serialize(CArchive& ar) {
  if (SerializeWithPoints(ar, 1)) {
    // The style is stored as one raw block, followed by the side flag; loading has to read them in
    // the same order.
    ar.Write(&m_Style, sizeof m_Style);
    ar << m_bAbove;
    return;
  }
  COUNTINGBAR_STYLE style;
  // EnsureRead throws when the data ends early, so reading into a local leaves m_Style unchanged
  // in that case.
  ar.EnsureRead(&style, sizeof style);
  m_Style = style;
  ar >> m_bAbove;
  CChartObject* owner = GetOwnerChart();
  CStock* stock = owner ? owner->GetStock() : nullptr;
  // The chart itself is not part of the stored form, so it is taken from the owner's series after
  // loading. Without one, the pointer keeps its value.
  if (stock && stock->GetBasicChart()) m_pPriceChart = stock->GetBasicChart();
}
