// The bar series' decorations: previous-close and latest-price lines, the limit zone,
// extreme marks, percent texts, the volume-at-price profile and the caption entries.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "stratlab/canvas/canvas.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/series/yaxis.h"
#include "stratlab/shell/chartview.h"
#include "stratengine/ifsystemchart.h"

namespace {

constexpr UINT kCaptionClose = 60075;
constexpr UINT kCaptionOpenHighLow = 60078;
constexpr UINT kCaptionBidAsk = 8007;
// Marks a day close without a price; FindReferencePrice turns it into "no reference", so no line
// is drawn at that value. It and the two below are the ends of the 32-bit integer range held as
// doubles, which represent them exactly, so comparing with == is reliable.
constexpr double kNoReference = -2147483648.0;
constexpr double kUnsetHigh = -2147483648.0;
constexpr double kUnsetLow = 2147483647.0;

// Only the open is tested: a bar whose open is set is taken to have its other prices too. The
// bid/ask branch of GetCaptionText tests the high instead.
bool HasValue(const DATA_OBJECT& bar) { return bar.open != kChartNoValue; }

// The text of a format with %s arguments from the resource library.
CString FormatResource(UINT nID, const CString& a, const CString& b = CString(), const CString& c = CString()) {
  // All three strings are passed whatever the format holds. A format with fewer %s ignores the
  // rest, but one with more than three, or with another conversion, would read arguments that were
  // never passed.
  CString text;
  text.Format(legacykit::LoadResString(nID), a.GetString(), b.GetString(), c.GetString());
  return text;
}

// The frame's chart mode, or 0 without a canvas or a frame, so callers can compare the result with
// a mode without checking for null.
int FrameMode(CCanvas* pCanvas) {
  CStratlabChart* frame = pCanvas ? pCanvas->GetFrame() : nullptr;
  return frame ? frame->GetChartMode() : 0;
}

}  // namespace

// ---- Previous-close and latest-price lines -----------------------------------------------------

void CBarChart::ResetReferenceLine() {
  // Day -1 means that no segment is open. StepReferenceLine and FinishReferenceLine test the day
  // alone, so the start x and the price mean something only while it is set.
  m_nRefDay = -1;
  m_nRefStartX = -1;
  m_dRefPrice = -1.0;
  m_nRefCursor = 0;
  m_bRefLine = false;
  // The old pen must go first: CreatePen expects a CPen with no handle attached. On the early
  // return below, the pen stays without a handle, which DrawPriceLine checks for.
  m_RefPen.DeleteObject();
  CCanvas* canvas = GetCanvas();
  if (!canvas || !m_pStock) return;
  const CANVASPROP_BACKGROUND& back = canvas->GetCanvasProperty()->background;
  // The pen is made whatever the line setting and period kind, because DrawPriceLine draws with it
  // too when BackPreCloseLine is 2. Only the flag below limits the per-day segments.
  m_RefPen.CreatePen(PS_SOLID, 1, static_cast<COLORREF>(back.BackPreCloseColor));
  const int kind = m_pStock->GetChartProperty().request.bongjugi_kind;
  m_bRefLine = back.BackPreCloseLine == 1 && (kind == 0 || kind == 1 || (kind >= 5 && kind <= 8));
}

// Looks for the first day close not earlier than nDay and takes the entry before it. With closes
// 100, 105 and 103 for days 1, 2 and 3, day 2 stops at index 1 and gives 100. The cursor only
// moves forward, so days must be asked in ascending order until ResetReferenceLine sets it back to
// 0.
bool CBarChart::FindReferencePrice(int nDay, double* pPrice) {
  const int count = GetDayCloseCount();
  if (count == 0) return false;
  int i = std::max(m_nRefCursor, 0);
  while (i < count && GetDayCloseAt(i)->day < nDay) ++i;
  double price = 0;
  // A day later than every entry, such as a current day not yet listed, takes the newest close.
  // The cursor is left alone here, so the next call scans from the same place again.
  if (i == count) {
    price = GetDayCloseAt(count - 1)->close;
  } else {
    m_nRefCursor = i;
    // The first entry has no day before it, hence no reference price.
    if (i == 0) return false;
    price = GetDayCloseAt(i - 1)->close;
  }
  if (price == kNoReference) return false;
  *pPrice = price;
  return true;
}

void CBarChart::StepReferenceLine(CDC* pDC, const DATA_OBJECT& bar, int x) {
  if (!m_bRefLine) return;
  const int day = static_cast<int>(bar.businessDate);
  // Bars of the day already open change nothing. After a day without a reference m_nRefDay is -1,
  // so each following bar tries the lookup again.
  if (m_nRefDay != -1 && day == m_nRefDay) return;
  // The finished segment is drawn with the old price before the lookup below replaces the state.
  // Without a device context the drawing is skipped, yet the day state still advances.
  if (m_nRefDay != -1 && pDC) {
    CPen* old = pDC->SelectObject(&m_RefPen);
    const int y = GetYPos(m_dRefPrice);
    // Starting one pixel right of the day's first column, and with LineTo leaving out its end
    // point, the segment covers neither its own first column nor that of the next day.
    pDC->MoveTo(m_nRefStartX + 1, y);
    pDC->LineTo(x, y);
    pDC->SelectObject(old);
  }
  double price = 0;
  if (FindReferencePrice(day, &price)) {
    m_nRefDay = day;
    m_nRefStartX = x;
    m_dRefPrice = price;
  } else {
    m_nRefDay = -1;
    m_nRefStartX = -1;
    m_dRefPrice = -1.0;
  }
}

// StepReferenceLine draws a segment only once the next day begins, so the last day's segment is
// still open when the bars run out. This must follow the last step, and it leaves the state as it
// is.
void CBarChart::FinishReferenceLine(CDC* pDC) {
  CSubCanvas* pane = GetSubCanvas();
  if (!m_bRefLine || m_nRefDay == -1 || !pDC || !pane) return;
  CPen* old = pDC->SelectObject(&m_RefPen);
  const int y = GetYPos(m_dRefPrice);
  pDC->MoveTo(m_nRefStartX + 1, y);
  pDC->LineTo(pane->GetChartRect().right, y);
  pDC->SelectObject(old);
}

// Needs the pen made by ResetReferenceLine and returns when there is none. It does not look at
// m_bRefLine, so the line appears for every period kind.
void CBarChart::DrawPriceLine(CDC* pDC) {
  CSubCanvas* pane = GetSubCanvas();
  if (!pDC || !pane || !m_pStock || !m_RefPen.GetSafeHandle()) return;
  const PRICE_MASTER master = m_pStock->GetPriceMaster();
  const CRect chart = pane->GetChartRect();
  CPen* old = pDC->SelectObject(&m_RefPen);
  auto line = [&](double price) {
    const int y = GetYPos(price);
    pDC->MoveTo(chart.left, y);
    pDC->LineTo(chart.right, y);
  };
  line(master.price);
  const CHART_PROPERTY property = m_pStock->GetChartProperty();
  if (IsForeignExchange() && property.request.bongjugi_kind == 0 && property.request.bongjugi == 1)
    line(master.secondPrice);
  pDC->SelectObject(old);
}

// ---- Overlays of the pane's first series -------------------------------------------------------------

void CBarChart::ClipLikeDraw(CDC* pDC) {
  CSubCanvas* pane = GetSubCanvas();
  const CRect chart = pane->GetChartRect();
  BeginClip(pDC, chart.left, chart.top - 1, chart.right + pane->GetRightMargin(), chart.bottom, R2_COPYPEN);
}

void CBarChart::FillZoneBox(CDC* pDC, const CRect& rc, COLORREF crColor) {
  // Rectangle outlines with the selected pen, so a pen of the fill colour keeps a border of
  // another colour from showing. Both old objects are selected back before the local pen and brush
  // are destroyed.
  CPen pen(PS_SOLID, 1, crColor);
  CBrush brush(crColor);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  pDC->Rectangle(rc.left, rc.top, rc.right, rc.bottom);
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

void CBarChart::DrawLimitZone(CDC* pDC) {
  CSubCanvas* pane = GetSubCanvas();
  CCanvas* canvas = GetCanvas();
  if (!pane || !canvas || !m_pStock) return;
  const PRICE_MASTER master = m_pStock->GetPriceMaster();
  const double upper = master.upperLimit, lower = master.lowerLimit;
  if (!(upper > 0 || lower > 0)) return;
  // The price at which the two boxes meet. With library usage 2 the change is taken off: price 105
  // and change 5 split the zone at 100.
  const double split =
      legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 2 ? master.price - master.change : master.price;
  const CANVASPROP_BACKGROUND& back = canvas->GetCanvasProperty()->background;
  const CRect chart = pane->GetChartRect();
  const int left = chart.right + 1, right = left + pane->GetRightMargin();
  const int yUpper = GetYPos(upper), ySplit = GetYPos(split), yLower = GetYPos(lower);
  // Taking min and max keeps top above bottom whichever way the axis runs, since on an inverted
  // axis the upper limit has the larger y.
  FillZoneBox(pDC, CRect(left, std::min(yUpper, ySplit), right, std::max(yUpper, ySplit)),
              static_cast<COLORREF>(back.UpColor));
  FillZoneBox(pDC, CRect(left, std::min(ySplit, yLower), right, std::max(ySplit, yLower)),
              static_cast<COLORREF>(back.DNColor));
}

void CBarChart::DrawExtremeMark(CDC* pDC, bool bHighest) {
  CSubCanvas* pane = GetSubCanvas();
  CCanvas* canvas = GetCanvas();
  int positions = 0;
  const XPOINT_POSITION* list = m_pXPoint ? m_pXPoint->GetPositionList(positions) : nullptr;
  if (!pane || !canvas || !list || positions <= 0) return;
  int first = 0, last = 0;
  m_pXPoint->GetViewIndexRange(first, last);
  // The extreme's position counts from the start of the whole list, while the mapping's list
  // starts at the view: with first 200, position 230 is entry 30. An extreme outside the current
  // view fails the next test and draws nothing.
  const int p = (bHighest ? m_nHighPos : m_nLowPos) - first;
  if (p < 0 || p >= positions) return;
  const double value = bHighest ? m_dViewHigh : m_dViewLow;
  const int x = list[p].x;
  const int y = GetYPos(value);
  const CANVAS_PROPERTY* cp = canvas->GetCanvasProperty();
  const COLORREF colour = static_cast<COLORREF>(bHighest ? cp->background.UpColor : cp->background.DNColor);
  // Outward is up for the highest, down for the lowest; an inverted axis swaps them.
  int out = bHighest ? -1 : 1;
  if (cp->etc.SaveInverseY) out = -out;
  const CRect chart = pane->GetChartRect();
  // Marks in the right half point left so that the label stays inside. With the chart from 10 to
  // 610 and the first bar at 15, the turn is at (610 + 15 - 10 - 5) / 2 = 305.
  const bool pointLeft = x > (chart.right + list[0].x - chart.left - 5) / 2;
  const int side = pointLeft ? -1 : 1;

  CPen pen(PS_SOLID, 1, colour);
  CPen* old = pDC->SelectObject(&pen);
  // The leader starts 3 pixels off the price and rises or falls 4 more. For a highest at y 100 on
  // a normal axis, out is -1, giving y0 97 and y1 93.
  const int y0 = y + 3 * out, y1 = y0 + 4 * out;
  pDC->MoveTo(x, y0);
  pDC->LineTo(x + 5 * side, y1);
  pDC->LineTo(x + 20 * side, y1);
  pDC->SelectObject(old);

  const CHART_PROPERTY property = m_pStock->GetChartProperty();
  const CODE_INFO* code = GetCodeInfo();
  CString label = CYAxis::FormatValue(value, code ? code->priceDecimals : 2, code) + " (";
  if (list[p].stamp != 0)
    label += FormatBarDateTime(list[p].stamp, property.request.bongjugi_kind, property.request.bongjugi, 1, 0);
  label += ")";
  const CSize nine = pDC->GetTextExtent("9", 1);
  const CSize size = pDC->GetTextExtent(label, label.GetLength());
  const int top = y1 - (nine.cy / 2 + 1);
  const int left = pointLeft ? x - 20 - nine.cx - size.cx : x + 20;
  // The union of label and leader, whichever side they lie on, with a pixel or so to spare on the
  // edges.
  CRect placed(std::min(left, x - 21), std::min({top, y0, y1}) - 1, std::max(left + size.cx, x + 21),
               std::max({top + size.cy, y0, y1}) + 2);
  m_ViewPlaced.push_back(placed);
  // The label is not clipped.
  EndClip(pDC);
  const int mode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldText = pDC->SetTextColor(colour);
  pDC->TextOut(left, top, label);
  pDC->SetTextColor(oldText);
  pDC->SetBkMode(mode);
  // Restores the clip that DrawOverlays opened, since the next mark, the later overlays and its
  // closing EndClip rely on it.
  ClipLikeDraw(pDC);
}

void CBarChart::FormatExtremePercent(CString* pHigh, CString* pLow, double dClose, double dHighest, double dLowest) {
  // One missing value turns both texts into N/A, even if the other could be computed. The test for
  // 0 also keeps the divisions below from dividing by zero.
  const bool none = dClose == kChartNoValue || dHighest == 0 || dLowest == 0 || dHighest == kUnsetHigh ||
                    dLowest == kUnsetLow;
  if (none) {
    if (pHigh) *pHigh = "H: N/A";
    if (pLow) *pLow = "L: N/A";
    return;
  }
  // With close 95, highest 100 and lowest 80 the texts are -5.00% and 18.75%. Dividing by the
  // absolute value keeps the sign right for negative prices: close -5 against highest -4 gives
  // -25.00%.
  if (pHigh) pHigh->Format("H: %.2f%%", (dClose - dHighest) / std::fabs(dHighest) * 100);
  if (pLow) pLow->Format("L: %.2f%%", (dClose - dLowest) / std::fabs(dLowest) * 100);
}

void CBarChart::DrawOverlays(CDC* pDC) {
  CSubCanvas* pane = GetSubCanvas();
  CCanvas* canvas = GetCanvas();
  if (!pDC || !pane || !canvas || !m_pStock) return;
  const CHART_PROPERTY property = m_pStock->GetChartProperty();
  // This style combination gets no overlays at all. The return comes before the clip is opened, so
  // there is nothing to close.
  if (property.display.bong.bongkind == 4 && property.display.bong.ClosePoint_Kind == 5) return;
  const CANVAS_PROPERTY* cp = canvas->GetCanvasProperty();
  ClipLikeDraw(pDC);
  if (cp->info.ShowLimitZone && FrameMode(canvas) != 1) DrawLimitZone(pDC);
  if (cp->info.IsHLPoint && m_nHighPos >= 0 && m_nLowPos >= 0) {
    DrawExtremeMark(pDC, true);
    DrawExtremeMark(pDC, false);
  }
  // Value 2 selects the latest-price line and 1 the daily segments, so the two are never drawn
  // together.
  if (cp->background.BackPreCloseLine == 2) DrawPriceLine(pDC);
  if (cp->info.IsHLPercent) {
    // Stays at the no-value mark when the last visible index is out of range or its bar is empty,
    // which makes both texts N/A.
    double close = kChartNoValue;
    if (m_nLastVisible >= 0 && m_nLastVisible < GetBarCount() && HasValue((*m_pData)[m_nLastVisible]))
      close = (*m_pData)[m_nLastVisible].close;
    CString high, low;
    FormatExtremePercent(&high, &low, close, m_dViewHigh, m_dViewLow);
    const CRect chart = pane->GetChartRect();
    const int right = chart.right + pane->GetRightMargin() - 2;
    const int y = chart.top - 1 + pane->GetCaptionHeight();
    const CSize hs = pDC->GetTextExtent(high, high.GetLength());
    const CSize ls = pDC->GetTextExtent(low, low.GetLength());
    m_ViewPlaced.push_back(CRect(right - hs.cx - 10 - ls.cx - 1, y - 1, right + 1, y + std::max(hs.cy, ls.cy) + 1));
    const int mode = pDC->SetBkMode(TRANSPARENT);
    // The colours are the reverse of the extreme marks: the distance from the highest takes the
    // falling colour, that from the lowest the rising one.
    const COLORREF oldText = pDC->SetTextColor(static_cast<COLORREF>(cp->background.DNColor));
    pDC->TextOut(right - hs.cx, y, high);
    pDC->SetTextColor(static_cast<COLORREF>(cp->background.UpColor));
    pDC->TextOut(right - hs.cx - 10 - ls.cx, y, low);
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(mode);
  }
  EndClip(pDC);
}

// ---- Volume profile ------------------------------------------------------------------------------

void CBarChart::ClearVolumeProfile() {
  // Bins, total and largest volume describe one pass and must be reset together. Bin pointers
  // taken from GetVolumeProfile must not be kept past this call.
  FreePtrArrayItems(m_ProfileBins);
  m_dProfileTotal = 0;
  m_dProfileLargest = 0;
}

COLORREF CBarChart::DarkenProfileColor(COLORREF crColor) {
  // Rounds to the nearest integer: 255 becomes 155, and 200 becomes 122 (from 121.57).
  auto channel = [](int v) { return static_cast<int>(std::lround(v * 155.0 / 255.0)); };
  return RGB(channel(GetRValue(crColor)), channel(GetGValue(crColor)), channel(GetBValue(crColor)));
}

bool CBarChart::ShowsVolumeProfile() {
  CSubCanvas* pane = GetSubCanvas();
  if (!pane || !m_pStock || m_pStock->GetChartProperty().display.bong.memulte != 1) return false;
  auto* head = dynamic_cast<CChartObject*>(pane->GetObjectAt(0));
  // A strategy object stands for its price series.
  if (head && !dynamic_cast<CBasicChart*>(head) && head->GetStock()) head = head->GetStock()->GetPriceChart();
  if (!head) return false;
  // The pane's head series is accepted at once; another series must share its merge group and pass
  // the search below.
  if (head == this) return true;
  CMergeMan* merge = pane->GetMergeMan();
  const int group = merge->FindGroup(head);
  if (group < 0 || merge->FindGroup(this) != group) return false;
  // A later bar series of the group with its own profile takes the place.
  bool after = false;
  for (int i = 0; i < pane->GetObjectCount(); ++i) {
    CDrawObject* object = pane->GetObjectAt(i);
    if (object == this) {
      after = true;
      continue;
    }
    auto* bars = dynamic_cast<CBarChart*>(object);
    if (after && bars && bars->GetStock() && bars->GetStock()->GetChartProperty().display.bong.memulte == 1 &&
        merge->FindGroup(bars) == group)
      return false;
  }
  return true;
}

void CBarChart::DrawVolumeProfile(CDC* pDC) {
  if (!pDC || !m_pXPoint || !ShowsVolumeProfile()) return;
  int first = 0, last = 0;
  m_pXPoint->GetViewIndexRange(first, last);
  CalcVolumeProfile(pDC, first);
}

void CBarChart::CalcVolumeProfile(CDC* pDC, int nFirstPosition) {
  // Clearing comes first, so an early return leaves an empty profile rather than the last one.
  ClearVolumeProfile();
  CSubCanvas* pane = GetSubCanvas();
  CYAxis* axis = pane ? pane->GetYAxis() : nullptr;
  int positions = 0;
  const XPOINT_POSITION* list = m_pXPoint ? m_pXPoint->GetPositionList(positions) : nullptr;
  if (!axis || !list || positions <= 0 || !m_pStock) return;
  double rangeLow = 0, rangeHigh = 0;
  GetValueRange(&rangeLow, &rangeHigh);
  const CPtrArray& bands = axis->GetLabelBands();
  for (INT_PTR i = 0; i < bands.GetSize(); ++i) {
    const double* band = static_cast<const double*>(bands[i]);
    // Skips bands of no height and those ending below the visible value range.
    if (band[1] == band[0] || band[1] < rangeLow) continue;
    double* bin = new (std::nothrow) double[4]{band[0], band[1], 0, 0};
    if (!bin) break;  // the profile keeps the bins built so far
    m_ProfileBins.Add(bin);
  }
  const int nBins = static_cast<int>(m_ProfileBins.GetSize());
  if (nBins == 0) return;

  const int laidOut = m_pXPoint->GetLaidOutCount() > 0 ? m_pXPoint->GetLaidOutCount() : positions;
  const int n = std::min(ExcludeMarginBars(laidOut), positions);
  int firstX = -1, lastX = -1;
  for (int p = 0; p < n; ++p) {
    const DATA_OBJECT* bar = FindBar(list[p].stamp, nFirstPosition + p);
    if (!bar || !HasValue(*bar)) continue;
    if (firstX < 0) firstX = list[p].x;
    lastX = list[p].x;
    for (int b = 0; b < nBins; ++b) {
      double* bin = static_cast<double*>(m_ProfileBins[b]);
      // Bins include their lower bound but not the upper: with 100 to 110 and 110 to 120, a close
      // of 110 counts in the second. The last bin has no upper limit, so a close at or above its
      // top is still counted. A close that fits no bin is left out of the total as well. The bar's
      // whole volume goes to the bin of its close.
      if (bar->close >= bin[0] && (bar->close < bin[1] || b == nBins - 1)) {
        bin[2] += bar->volume;
        m_dProfileTotal += bar->volume;
        m_dProfileLargest = std::max(m_dProfileLargest, bin[2]);
        break;
      }
    }
  }
  const CHART_PROPERTY property = m_pStock->GetChartProperty();
  const CHART_BONG_INFO& b = property.display.bong;
  // Without the text option bin[3] stays 0, also in the bins offered to the host.
  if (b.VP_USE_TEXT && m_dProfileTotal > 0)
    for (int i = 0; i < nBins; ++i) {
      double* bin = static_cast<double*>(m_ProfileBins[i]);
      bin[3] = bin[2] / m_dProfileTotal * 100;
    }

  const int usage = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage;
  // Every bin empty: there is nothing to scale the bars by.
  if (firstX >= 0 && m_dProfileLargest > 0 && pDC) {
    const CRect chart = pane->GetChartRect();
    const int length = usage == 0 ? lastX - firstX : chart.Width() - std::max(firstX, 0) - 5;
    const COLORREF colour = static_cast<COLORREF>(b.memulte_linecolor);
    const COLORREF dark = DarkenProfileColor(colour);
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    const CSize x9 = pDC->GetTextExtent("X", 1);
    const int left = m_pXPoint->GetLeftOffset() - 1;
    const CODE_INFO* code = GetCodeInfo();
    const int decimals = code ? code->priceDecimals : 2;
    for (int i = 0; i < nBins; ++i) {
      const double* bin = static_cast<const double*>(m_ProfileBins[i]);
      // The largest bin gets the full length and the others their share: with length 400, volume
      // 50 and largest 200, the bar ends 101 pixels right of firstX.
      const int right = firstX + 1 + static_cast<int>(length * bin[2] / m_dProfileLargest);
      const int yUpper = GetYPos(bin[1]), yLower = GetYPos(bin[0]);
      int middle = (yUpper + yLower) / 2;
      // Weight 8 fills the band's height less 2 pixels at each edge. Other weights give a bar
      // around the middle, so weight 3 gives half 2 and a rectangle 4 pixels high.
      if (b.memulte_lineweight == 8) {
        const CRect rc(left, std::min(yUpper, yLower) + 2, right, std::max(yUpper, yLower) - 2);
        pDC->Rectangle(rc.left, rc.top, rc.right, rc.bottom);
        pDC->Draw3dRect(rc, dark, dark);
      } else {
        // Moves a bar whose middle lies at or above the top edge down by half a text height, so
        // that its label can still be read.
        if (middle < 1) middle = x9.cy / 2;
        const int half = (b.memulte_lineweight + 1) / 2;
        pDC->Rectangle(left, middle - half, right, middle + half);
      }
      if (b.VP_USE_TEXT && usage != 0) {
        CString label;
        label.Format("%s (%.2f %%) (%s ~ %s)", CYAxis::FormatValue(bin[2], 0, nullptr).GetString(), bin[3],
                     CYAxis::FormatValue(bin[0], decimals, code).GetString(),
                     CYAxis::FormatValue(bin[1], decimals, code).GetString());
        const int mode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF oldText = pDC->SetTextColor(dark);
        pDC->TextOut(left, middle - x9.cy / 2, label);
        // The second copy, one pixel to the right, thickens the label without another font.
        pDC->TextOut(left + 1, middle - x9.cy / 2, label);
        pDC->SetTextColor(oldText);
        pDC->SetBkMode(mode);
      }
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
  }
  // Runs even when nothing was drawn, for instance with no device context or with all bins empty.
  // The host receives the member array itself, whose bins last only until the next
  // ClearVolumeProfile.
  if (usage == 0)
    if (CCanvas* canvas = GetCanvas())
      if (CIFSystemChart* host = canvas->GetHost())
        host->TivSetVolumeProfile(m_pStock->GetReferenceStockNo(), m_pStock->GetFullCode(), &m_ProfileBins);
}

// ---- Caption entries -----------------------------------------------------------------------------

void CBarChart::GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) {
  if (!pText) return;
  pText->Empty();
  if (!m_pStock) return;
  CCanvas* canvas = GetCanvas();
  const CANVAS_PROPERTY* cp = canvas ? canvas->GetCanvasProperty() : nullptr;
  const int textColor = cp ? cp->font.FontColor : 0;
  const int backColor = canvas ? static_cast<int>(canvas->GetBackGroundColor()) : 0xFFFFFF;
  auto add = [&](const CString& text, int color) {
    AddTipItem(color, backColor, text.GetString(), text.GetLength(), pText);
  };
  const CHART_PROPERTY property = m_pStock->GetChartProperty();
  const int kind = property.request.bongjugi_kind, period = property.request.bongjugi;
  add(GetSeriesTitle() + GetPeriodText(&property), textColor);
  if (llStamp != 0) add("  " + FormatBarDateTime(llStamp, kind, period, 1, 0), textColor);

  double previous = kChartNoValue;
  const DATA_OBJECT* bar = FindBarInView(llStamp, nPosition, &previous, 0);
  const CODE_INFO* code = GetCodeInfo();
  const int decimals = code ? code->priceDecimals : 2;
  auto value = [&](double v) { return CYAxis::FormatValue(v, decimals, code); };
  const CString na = "N/A";

  // On one-tick foreign exchange charts the high and low fields carry the two quotes, so the
  // caption ends here without close, change or open.
  if (IsForeignExchange() && kind == 0 && period == 1) {
    const bool valid = bar && bar->high != kChartNoValue;
    add(FormatResource(kCaptionBidAsk, valid ? value(bar->high) : na, valid ? value(bar->low) : na), textColor);
    return;
  }
  const bool valid = bar && HasValue(*bar);
  add(FormatResource(kCaptionClose, valid ? value(bar->close) : na), textColor);
  if (valid && previous != kChartNoValue) {
    const CString close = value(bar->close), before = value(previous);
    // Compares the formatted texts, so a change too small to show adds no entry: with two
    // decimals, 1.231 and 1.234 both read 1.23.
    if (close != before) {
      const double change = bar->close - previous;
      // A fall brings its own minus sign from the number; only a rise needs its sign added.
      if (change > 0)
        add("+" + value(change), cp ? cp->background.UpColor : 0x0202DF);
      else
        add(value(change), cp ? cp->background.DNColor : 0xCE0000);
    }
  }
  const int usage = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage;
  const int style = property.display.bong.bongkind;
  // Styles 3 and 4 show only the close with library usage 0 and chart kind 0, so open, high and
  // low are left out there, as they are in frame mode 3.
  const bool closeOnly = usage == 0 && property.request.chartkind == 0 && (style == 3 || style == 4);
  if (FrameMode(canvas) == 3 || closeOnly) return;
  add(FormatResource(kCaptionOpenHighLow, valid ? value(bar->open) : na, valid ? value(bar->high) : na,
                     valid ? value(bar->low) : na),
      textColor);
}
