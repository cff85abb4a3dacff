// The trading cell types: value bar, sideways day candle, price-level marks, news badge.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "tablekit/celltypes.h"
#include "tablekit/ugctrl.h"

namespace {

// Paints four kinds of grid cell: a value bar, a sideways candle, coloured price-level bands and a
// news badge. Each OnDraw first lets DrawBorder draw the border and yield the inner rectangle,
// then fills that background, and only then looks at the cell's data, so a cell without usable
// data still ends up as a clean empty cell. The bar and the bands read a record through the cell's
// parameter, the candle copies one out of the cell's extra memory, and the badge looks at the
// label text. The draw code changes none of these records.
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Fills left..right x top..bottom with a solid colour, whichever way round the edges are.
void FillSpan(CDC* dc, int x1, int y1, int x2, int y2, COLORREF color) {
  // Callers pass the edges in price order, not screen order, so they are sorted here; spans
  // without width or height draw nothing.
  RECT r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  if (r.right > r.left && r.bottom > r.top) dc->FillSolidRect(&r, color);
}

// A text drawn with a transparent background; the DC's mode and colour are restored.
void PrintText(CDC* dc, int x, int y, const CString& text, COLORREF color) {
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->SetTextColor(color);
  dc->TextOut(x, y, text, text.GetLength());
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}

// The record a cell's parameter points at, or null when none is set.
template <typename T>
const T* ParamRecord(CUGCell* cell) {
  if (!cell->IsPropertySet(UGCELL_PARAM_SET)) return nullptr;
  const LONG_PTR p = cell->GetParam();
  // CUGCell::ClearAll stores -1 as the parameter, so -1 counts as no record, like 0.
  if (p == 0 || p == -1) return nullptr;
  // The parameter carries no type: the cell must hold the address of a T, and that record must
  // stay alive while the cell can be drawn.
  return reinterpret_cast<const T*>(p);
}

}  // namespace

// ---- Bar graph ------------------------------------------------------------------------

CBarGraphType::CBarGraphType() = default;
CBarGraphType::~CBarGraphType() = default;

// Text mode 1 colours the figure by direction. Scale mode 0 measures the bar from zero, mode 1
// from the range's minimum; with another scale mode BarLength stays at one pixel.
void CBarGraphType::InitBarGraphType(int textColorMode, int scaleMode) {
  m_nTextColorMode = textColorMode;
  m_nScaleMode = scaleMode;
}

// Returns pixels from 1 up to width, using the magnitude of the value. Mode 0: value 50, maximum
// 200, width 120 gives 30. Mode 1: value 15 in the range 10 to 20, width 100, gives 10 + 5 * 90 /
// 10 = 55.
int CBarGraphType::BarLength(const BAR_GRAPH_DATA& data, int width) const {
  if (width < 1) return 1;
  const double value = std::fabs(data.dValue);
  const double minimum = data.pRange ? data.pRange->dMin : 0.0;
  const double maximum = data.pRange ? data.pRange->dMax : 0.0;
  double length = 1.0;
  if (m_nScaleMode == 0) {
    // An empty range (maximum 0) has nothing to scale against: a one-pixel bar.
    if (maximum > 0.0) length = value / maximum * width;
  } else if (m_nScaleMode == 1) {
    // A tenth of the width is kept for the minimum itself, so a value at the minimum still differs
    // from one below it, which gets a single pixel.
    const int floor = width / 10;
    if (value < minimum)
      length = 1.0;
    else if (maximum - minimum > 0.0)
      length = floor + (value - minimum) * (width - floor) / (maximum - minimum);
    else
      length = floor;  // a range of one value: every value sits at the minimum
  }
  // Checked before the cast, because converting a NaN or an oversized double to int is undefined.
  if (!std::isfinite(length) || length < 1.0) return 1;
  if (length >= width) return width;
  return static_cast<int>(length);
}

void CBarGraphType::OnDraw(CDC* dc, RECT* rect, int, LONG, CUGCell* cell, int, int) {
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  if (Width(inner) < 1 || Height(inner) < 1) return;
  dc->FillSolidRect(&inner, RGB(255, 255, 255));

  const BAR_GRAPH_DATA* data = ParamRecord<BAR_GRAPH_DATA>(cell);
  // DBL_MAX counts as no value, just like a NaN or an infinity: the cell stays white.
  if (!data || !data->pRange || !std::isfinite(data->dValue) || data->dValue == DBL_MAX) return;

  const TIV_AFX_DATA& afx = TIV_AFX_DATA::GetData();
  const CString text = ConvertDoubleToString(data->dValue, data->nDecimals, 1);
  const CSize extent = dc->GetTextExtent(text);
  const int textTop = inner.top + 1 + (Height(inner) - extent.cy) / 2;

  // Neither a reference nor a maximum above zero: the figure is printed without a bar, at the edge
  // the bar would have grown from.
  if (data->dReference < 1e-7 && data->pRange->dMax < 1e-7) {
    const int x = data->nDirection == 1 ? inner.right - extent.cx - 5 : inner.left + 5;
    PrintText(dc, x, textTop, text, afx.clrTextSteady);
    return;
  }

  const int length = BarLength(*data, Width(inner));
  RECT bar{inner.left, inner.top + 1, inner.left, inner.bottom - 1};
  if (data->nDirection == 1) {
    bar.right = inner.right;
    bar.left = std::max<LONG>(inner.right - length, inner.left);
  } else {
    bar.right = std::min<LONG>(inner.left + length, inner.right);
  }
  // A value equal to the reference takes the rise colours.
  const bool falling = data->dReference > data->dValue;
  if (bar.bottom > bar.top) dc->FillSolidRect(&bar, falling ? BARGRAPH_FALL_BAR : BARGRAPH_RISE_BAR);

  int x;
  if (data->nDirection == 1) {
    // The figure goes just past the bar's end, with 5 pixels on both sides. If that does not fit,
    // it moves to the cell edge and may overlap the bar: for a right-growing bar 80 long in a cell
    // of 100, a text of 30 needs 120, so it starts at 65.
    x = bar.left - extent.cx - 5;
    if (bar.left - extent.cx - 10 < inner.left) x = inner.left + 5;
  } else {
    x = bar.right + 5;
    if (bar.right + 5 + extent.cx + 5 > inner.right) x = inner.right - extent.cx - 5;
  }
  COLORREF color = afx.clrTextSteady;
  if (m_nTextColorMode == 1) color = falling ? afx.clrTextDown : afx.clrTextUp;
  PrintText(dc, x, textTop, text, color);
}

// ---- Single candle --------------------------------------------------------------------

CSingleCandleType::CSingleCandleType()
    : m_clrRise(TIV_AFX_DATA::GetData().clrTextUp), m_clrFall(TIV_AFX_DATA::GetData().clrTextDown) {
  m_defaultData.cKind = ' ';
}

CSingleCandleType::~CSingleCandleType() = default;

// Replaces the colours that the constructor took from TIV_AFX_DATA; they apply from the next
// OnDraw.
void CSingleCandleType::SetCandelColor(COLORREF rising, COLORREF falling) {
  m_clrRise = rising;
  m_clrFall = falling;
}

void CSingleCandleType::OnDraw(CDC* dc, RECT* rect, int, LONG, CUGCell* cell, int, int current) {
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  const int w = Width(inner), h = Height(inner);
  if (w < 0 || h < 0) return;
  dc->FillSolidRect(&inner, current ? cell->GetHBackColor() : cell->GetBackColor());

  const int cx = inner.left + w / 2, cy = inner.top + h / 2;
  {
    // The inner block puts the old pen back before axis is destroyed, since a GDI pen must not be
    // deleted while selected.
    CPen axis(PS_SOLID, 1, CANDLE_AXIS_COLOR);
    CPen* old = dc->SelectObject(&axis);
    dc->MoveTo(cx, inner.top);
    dc->LineTo(cx, inner.bottom);
    dc->SelectObject(old);
  }

  if (!cell->IsPropertySet(UGCELL_EXTRAMEMORY_SET)) return;
  const void* mem = cell->GetExtraMemPtr();
  // The block's size is checked before the copy, so a shorter block is never read past its end.
  if (!mem || cell->GetExtraMemSize() < static_cast<LONG>(sizeof(SINGLE_CANDLE_DATA))) return;
  SINGLE_CANDLE_DATA d;
  std::memcpy(&d, mem, sizeof d);
  if (d.nLow > d.nCurrent || d.nCurrent > d.nHigh) return;
  if ((d.cKind == '4' || d.cKind == 'S') && d.nActive == 0) return;

  // 64-bit arithmetic: shifted prices and offsets of extreme records stay exact.
  int64_t open = d.nOpen, high = d.nHigh, low = d.nLow, cur = d.nCurrent;
  int64_t upper = d.nUpperLimit, lower = d.nLowerLimit;
  const int64_t change = d.nChange;
  // Negative prices are moved up together until the smaller of low and lower limit is 0: low -30
  // and lower limit -50 shift by 50. The change is a difference and needs no shift. On a negative
  // base the 5 percent edges below would come out swapped.
  if (lower < 0 || low < 0) {
    const int64_t shift = -std::min(lower, low);
    open += shift, high += shift, low += shift, cur += shift, upper += shift, lower += shift;
  }
  const int64_t base = cur - change;
  bool rising;
  // Current against open decides the colour; when they are equal, current against the base does,
  // and a tie there counts as rising.
  if (cur != open)
    rising = cur > open;
  else
    rising = cur >= base;
  const COLORREF color = rising ? m_clrRise : m_clrFall;

  int64_t hi, lo;
  // The trial window is 5 percent either side of the base: 950 to 1050 for a base of 1000.
  if (base != 0) {
    hi = static_cast<int64_t>(base * 1.05);
    lo = static_cast<int64_t>(base * 0.95);
  } else if (upper != 0 && lower != 0) {
    hi = upper, lo = lower;
  } else {
    hi = 500, lo = -500;
  }
  int64_t a, b;
  // Limits inside the window set the scale; otherwise the window does if the day's low and high
  // fit in it; otherwise low and high themselves do.
  if (lo <= lower && upper <= hi)
    a = upper - base, b = lower - base;
  else if (lo <= low && high <= hi)
    a = hi - base, b = lo - base;
  else
    a = high - base, b = low - base;
  // Twice the larger distance keeps the base on the centre axis. With a window of 950 to 1050 the
  // range is 100, so in a cell 200 wide a high of 1020 lies 200 * 20 / 100 = 40 pixels right of
  // the axis.
  const double range = 2.0 * static_cast<double>(std::max(a < 0 ? -a : a, b < 0 ? -b : b));
  // Nothing to scale against: the axis alone.
  if (range <= 0.0) return;

  auto pos = [&](int64_t v) {
    double p = std::floor(static_cast<double>(w) * static_cast<double>(v) / range + 0.5);
    // Clamping before the cast keeps extreme offsets within int.
    p = std::min<double>(p, w);
    p = std::max<double>(p, -w);
    return cx + static_cast<int>(p);
  };
  const int xHigh = pos(high - base), xLow = pos(low - base), xOpen = pos(open - base), xCur = pos(change);
  if (xHigh != xLow) FillSpan(dc, xLow, cy, xHigh, cy + 1, color);
  // Open and current on the same pixel would make a body of no width, which FillSpan skips, so a
  // vertical line stands in for it.
  if (xOpen != xCur) {
    FillSpan(dc, xOpen, cy - 5, xCur, cy + 5, color);
  } else {
    CPen pen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(xOpen, cy - 5);
    dc->LineTo(xOpen, cy + 5);
    dc->SelectObject(old);
  }
}

// ---- Price-level memo -----------------------------------------------------------------

CHokaMemoType::CHokaMemoType() = default;
CHokaMemoType::~CHokaMemoType() = default;

void CHokaMemoType::OnDraw(CDC* dc, RECT* rect, int, LONG, CUGCell* cell, int, int) {
  const HOKA_MEMO_DATA* data = ParamRecord<HOKA_MEMO_DATA>(cell);
  // Colour k (from 1) of the record's table.
  auto level = [data](int k) { return data->clrLevel[k - 1]; };
  COLORREF back = TIV_AFX_DATA::GetData().clrGridCellBack;
  // A single level colours the whole background; in the mode without m_cView nothing more is drawn
  // for it.
  if (data && data->nCount == 1) back = level(1);
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  if (Width(inner) > 0 && Height(inner) > 0) dc->FillSolidRect(&inner, back);
  if (!data || data->nCount < 1) return;

  const int gap = m_nGap;
  if (!m_cView) {
    const int count = data->nCount;
    if (count < 2) return;
    // The bands share one colour, the one at position count, so the number of bands and the colour
    // both tell the count.
    const COLORREF color = level(count);
    if (count <= 3) {
      // Stacked bands for 2 or 3: height 30, count 3 and gap 2 give bands 8 high at offsets 0, 10
      // and 20. From 4 up, the cell is split into four quarters instead.
      const int s = Height(inner) / count;
      for (int i = 0; i < count; ++i) {
        const int top = inner.top + i * s;
        FillSpan(dc, inner.left, top, inner.right, top + s - gap, color);
      }
    } else {
      const int mx = inner.left + Width(inner) / 2, my = inner.top + Height(inner) / 2;
      FillSpan(dc, inner.left, inner.top, mx, my, color);
      FillSpan(dc, mx + gap, inner.top, inner.right, my, color);
      FillSpan(dc, mx + gap, my + gap, inner.right, inner.bottom, color);
      FillSpan(dc, inner.left, my + gap, mx, inner.bottom, color);
    }
    return;
  }
  // Two bands over the whole cell, border included (the second lies past the cell for
  // a count of 1, so it is left out there).
  const int h = Height(*rect) / data->nCount;
  FillSpan(dc, rect->left, rect->top, rect->right, rect->top + h - gap, level(1));
  if (data->nCount >= 2) FillSpan(dc, rect->left, rect->top + h, rect->right, rect->top + h + h - gap, level(2));
}

// ---- News badge -----------------------------------------------------------------------

CNewsViewType::CNewsViewType() = default;
CNewsViewType::~CNewsViewType() = default;

CString CNewsViewType::GetBadgeText() {
  CString text;
  // Without the string resource the text is empty, and OnDraw then leaves the badge blank.
  if (!text.LoadString(IDS_NEWS_BADGE)) text.Empty();
  return text;
}

void CNewsViewType::OnDraw(CDC* dc, RECT* rect, int, LONG, CUGCell* cell, int, int) {
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  if (inner.right < 0 || inner.left < 0) return;
  dc->FillSolidRect(&inner, cell->GetBackColor());
  const char* label = cell->GetLabelText();
  if (!label || std::strcmp(label, "1") != 0) return;

  CPen pen(PS_SOLID, 1, NEWS_BADGE_FRAME);
  CBrush brush(NEWS_BADGE_FACE);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  RECT badge = inner;
  // A wide cell gets a centred square: width 60 and height 20 put it from 20 to 40. A narrow cell
  // is filled whole.
  if (Width(badge) > Height(badge)) {
    badge.left += Width(inner) / 2 - Height(inner) / 2;
    badge.right = badge.left + Height(inner);
  }
  dc->Rectangle(&badge);
  // Brush and pen are deselected before they go out of scope and are deleted.
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);

  const CString text = GetBadgeText();
  if (text.IsEmpty()) return;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->SetTextColor(RGB(255, 255, 255));
  // The text is centred vertically in what remains, so it sits about one pixel lower.
  badge.top += 2;
  dc->DrawText(text, &badge, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}
