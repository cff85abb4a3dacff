// The bar-pattern ShowMe: pattern marks, the pattern at a bar and the pattern texts.
#include "stratlab/objects/showme_barpattern.h"

#include <algorithm>

#include "formulacore/syslang.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "stratlab/canvas/barpatterndlg.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/captiontips.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/series/drawdc.h"
#include "stratlab/series/xpoint.h"

namespace {
constexpr UINT kPatternLabel = 62684;  // "K线模式分析"
constexpr COLORREF kMarkPen = 0x0F16E1;
constexpr COLORREF kMarkBrush = 0x3067FF;
constexpr COLORREF kPlotRed = 255;

// Each "|"-terminated name of the text.
template <class Each>
void ForEachName(const CString& names, Each each) {
  // A name counts only once its closing bar is found: "A|B|" yields A and B, while "A|B" yields
  // just A. An empty text yields nothing.
  int start = 0;
  for (int bar = names.Find('|'); bar >= 0; bar = names.Find('|', start)) {
    each(names.Mid(start, bar - start));
    start = bar + 1;
  }
}
}  // namespace

CBPShowMe::CBPShowMe(const _FORMULA_BASICINFO& formula, CStock* pStock) : CShowMe(formula, pStock) {}

// The spacing is cut to a whole number first: 20.7 gives 20 / 2 + 1 = 11. Spacings below 10 all
// give the minimum of 5.
int CBPShowMe::MarkSize(double dBarSpace) { return std::max(5, static_cast<int>(dBarSpace) / 2 + 1); }

int CBPShowMe::GetPatternCodeAt(LONGLONG llStamp) {
  CXPoint* xpoint = GetXPoint();
  CBasicChart* main = MainChart();
  if (xpoint == nullptr || main == nullptr || m_pFormResult == nullptr) return -1;
  int index = xpoint->FindIndex(llStamp);
  // MapBarIndex rewrites the index in place, from the time axis to the main chart's bars, so it
  // has to be tested for a negative value again afterwards.
  if (index < 0 || !main->MapBarIndex(&index) || index < 0) return -1;
  for (INT_PTR i = 0; i < m_pFormResult->GetSize() && i < GetLayouts().GetSize(); ++i) {
    const auto* result = static_cast<const SysLangPlotResults*>(m_pFormResult->GetAt(i));
    if (result == nullptr || result->results == nullptr || index >= result->results->GetSize()) continue;
    const PLOT_RESULT& point = (*result->results)[index];
    // The key must equal the stamp, so a result that belongs to another bar is passed over. The
    // first plot with a value wins, and its color field carries the pattern code, not a colour.
    if (point.key == llStamp && !IsPlotMissing(point.value)) return point.color;
  }
  return -1;
}

CString CBPShowMe::GetPatternNamesAt(LONGLONG llStamp) {
  const int code = GetPatternCodeAt(llStamp);
  // With no pattern at the bar the text is empty, so the loops in the caption and the data tip add
  // no names.
  return code < 0 ? CString() : CBarPatternDlg::GetPatternNames(code);
}

void CBPShowMe::Draw(CDC* pDC) {
  if (m_pStock && m_pStock->GetChartKind() != 0) return;
  // These values are written into the property records themselves on each paint, before DrawPlots
  // reads the list, so a colour or style set elsewhere lasts only until the next paint.
  if (CPtrArray* properties = GetPlotProperties()) {
    for (INT_PTR i = 0; i < properties->GetSize(); ++i) {
      auto* property = static_cast<FormulaPlotProperty*>(properties->GetAt(i));
      property->color = kPlotRed;
      property->style = 0;
      property->value5 = 0;
    }
  }
  DrawPlots(pDC);
}

void CBPShowMe::DrawPatternMark(CDC* pDC, const PLOT_RESULT& point, const FormulaPlotProperty*, int x, int) {
  const int y = GetYPos(point.value);
  CCanvas* canvas = GetCanvas();
  // Without a canvas the spacing counts as 0, which gives the minimum mark size.
  const int size = MarkSize(canvas ? canvas->GetCanvasProperty()->etc.BarSpace : 0);
  CPen pen(PS_SOLID, 1, kMarkPen);
  CBrush brush(kMarkBrush);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  // The code's pattern number picks the shape: 30, for example, draws an up triangle. Numbers
  // outside 1 to 60 share the down triangle with no error. Up marks are shifted to y + 2 and down
  // marks to y - 2, so the two directions stand off the value on opposite sides.
  const int number = CBarPatternDlg::GetPatternIndex(point.color, 0);
  if (number >= 1 && number <= 27)
    CDrawDC::DrawUpArrowPolygon(pDC, x, y + 2, size, size);
  else if (number >= 28 && number <= 37)
    CDrawDC::DrawUpTrianglePolygon(pDC, x, y + 2, size);
  else if (number >= 38 && number <= 60)
    CDrawDC::DrawDownArrowPolygon(pDC, x, y - 2, size, size);
  else
    CDrawDC::DrawDownTrianglePolygon(pDC, x, y - 2, size);
  // The old brush and pen go back before the local ones are destroyed, because GDI must not delete
  // an object that is still selected.
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
}

void CBPShowMe::GetCaptionText(LONGLONG llStamp, int, CString* pText) {
  if (pText == nullptr) return;
  // The caption replaces what the text held, whereas AppendDataTip adds to it.
  pText->Empty();
  CCanvas* canvas = GetCanvas();
  const int back = captiontips::BackColor(canvas);
  const int color = captiontips::FontColor(canvas);
  CString item = captiontips::PaneSeriesName(*this);
  item += legacykit::LoadResString(kPatternLabel) + "(" + GetDisplayName() + ") ";
  // A zero stamp or a missing stock leaves just the label and the display name, without bar time
  // or patterns.
  if (llStamp != 0 && m_pStock) {
    item += captiontips::BarTime(*m_pStock, llStamp) + " ";
    ForEachName(GetPatternNamesAt(llStamp), [&](const CString& name) { item += name + " "; });
  }
  AddTipItem(color, back, item.GetString(), item.GetLength(), pText);
}

void CBPShowMe::AppendDataTip(int, LONGLONG llStamp, CString* pText) {
  if (pText == nullptr) return;
  *pText += "\n\n" + legacykit::LoadResString(kPatternLabel) + "\n" + GetDisplayName() + "\n";
  ForEachName(GetPatternNamesAt(llStamp), [&](const CString& name) { *pText += "\n" + name + "\n"; });
}
