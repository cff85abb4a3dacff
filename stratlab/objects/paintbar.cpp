// The PaintBar object: painted bars and ticks, its hit test and texts.
#include "stratlab/objects/paintbar.h"

#include <algorithm>

#include "formulacore/syslang.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "stratlab/objects/showme_formula.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"

namespace {
// Resource id of the column title returned by GetColumnTitle. The quoted text is the string
// itself.
constexpr UINT kPaintBarTitle = 62651;      // "强调"
// Resource id that AppendDataTip hands on as the label for this object's entry in a data tip.
constexpr UINT kPaintBarNameLabel = 62653;  // "强调名"
}  // namespace

// The base class receives the object kind here, so the formula and the optional stock need no
// further setup in this constructor. Results arrive later through LoadFormula or ReapplyFormula,
// which is why the methods below check m_pFormResult before using it.
CPaintBar::CPaintBar(const _FORMULA_BASICINFO& formula, CStock* pStock)
    : CIndicatorBase(FORMULA_OBJECT_PAINTBAR, formula, pStock) {}

SHOWME* CPaintBar::GetShowMeBlock() const { return showme_formula::Block(m_SelectFormula); }
CPtrArray* CPaintBar::GetPlotProperties() { return showme_formula::PlotProperties(m_SelectFormula); }
FormulaScale* CPaintBar::GetScaleSetting() { return showme_formula::Scale(m_SelectFormula); }
FormulaHeader* CPaintBar::GetFormulaHeader() { return showme_formula::Header(m_SelectFormula); }
CString CPaintBar::GetColumnTitle() { return legacykit::LoadResString(kPaintBarTitle); }

int CPaintBar::LoadFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) {
  // The object goes along with its formula record, language object and result list. ReapplyFormula
  // and EditProperty pass the same four in the same order, so a change to this bundle has to be
  // made in all three places.
  return showme_formula::Load({*this, m_SelectFormula, m_pExecuteLang, m_pFormResult}, pPane, pFormula);
}

int CPaintBar::ReapplyFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) {
  return showme_formula::Reapply({*this, m_SelectFormula, m_pExecuteLang, m_pFormResult}, pPane, pFormula);
}

int CPaintBar::EditProperty(CCanvas* pCanvas) {
  return showme_formula::Edit({*this, m_SelectFormula, m_pExecuteLang, m_pFormResult}, pCanvas);
}

void CPaintBar::Serialize(CArchive& ar) { showme_formula::Serialize(*this, ar); }

// A null result list counts as zero plots and gives false. True means that plots 0 and 1 exist as
// list entries, but their point arrays can still be null, so callers check PointsOf as well.
bool CPaintBar::HasPaintedPlots() const {
  const INT_PTR count = m_pFormResult ? m_pFormResult->GetSize() : 0;
  return count == 2 || count == 4;
}

// Returns null for no results, an index out of range, an empty entry or a plot without points, so
// one null check covers them all. The array is borrowed from the result list and must not be freed
// or kept past it.
const CArrayEx<PLOT_RESULT>* CPaintBar::PointsOf(int nPlot) const {
  if (m_pFormResult == nullptr || nPlot < 0 || nPlot >= m_pFormResult->GetSize()) return nullptr;
  const auto* result = static_cast<const SysLangPlotResults*>(m_pFormResult->GetAt(nPlot));
  return result ? result->results : nullptr;
}

// Properties come from the formula and points from its results, two separate lists. The index is
// therefore checked against this list's own size, and a plot can have points while its property is
// null.
const FormulaPlotProperty* CPaintBar::PropertyOf(int nPlot) {
  CPtrArray* properties = GetPlotProperties();
  return properties && nPlot >= 0 && nPlot < properties->GetSize()
             ? static_cast<const FormulaPlotProperty*>(properties->GetAt(nPlot))
             : nullptr;
}

// ---- Drawing -------------------------------------------------------------------------------

void CPaintBar::Draw(CDC* pDC) {
  CSubCanvas* pane = GetSubCanvas();
  if (pDC == nullptr || pane == nullptr || m_pFormResult == nullptr || GetLayouts().GetSize() == 0 || IsHidden())
    return;
  // With a stock attached, only chart kind 0 is painted. Without a stock the chart kind is not
  // considered.
  if ((m_pStock && m_pStock->GetChartKind() != 0) || !HasPaintedPlots()) return;
  const FormulaPlotProperty* property = PropertyOf(0);
  const CArrayEx<PLOT_RESULT>* first = PointsOf(0);
  if (property == nullptr || first == nullptr) return;
  const CRect chart = pane->GetChartRect();
  BeginClip(pDC, chart.left, chart.top - 1, chart.right + pane->GetRightMargin(), chart.bottom, R2_COPYPEN);
  // A result of zero or one point paints nothing. Only plot 0 is handed to the base drawing with
  // its layout; the other plots are read by bar index in DrawPaintBar.
  if (first->GetSize() > 1)
    DrawPlot(pDC, static_cast<const SysLangPlotResults*>(m_pFormResult->GetAt(0)), property,
             static_cast<const PLOT_LAYOUT*>(GetLayouts()[0]));
  EndClip(pDC);
}

// The point must be a reference into plot 0's own array, because its address yields the index used
// to read the other plots. Passing a copy would break that subtraction. The vertical line uses
// whatever pen the caller has selected.
void CPaintBar::DrawPaintBar(CDC* pDC, const PLOT_RESULT& point, const FormulaPlotProperty* pProperty, int x,
                             int nPosition) {
  const CArrayEx<PLOT_RESULT>* first = PointsOf(0);
  const CArrayEx<PLOT_RESULT>* second = PointsOf(1);
  if (!HasPaintedPlots() || first == nullptr || second == nullptr || first->GetSize() == 0) return;
  // The point is plot 0's: its place in the list is the bar's index.
  const INT_PTR index = &point - first->GetData();
  // The plots may differ in length, so the index is checked against plot 1 separately. Without a
  // value in plot 1 there is no segment, and the ticks are left out too.
  if (index < 0 || index >= first->GetSize() || index >= second->GetSize() || IsPlotMissing((*second)[index].value))
    return;
  // Plot 0's shift applies to both ends of the line, so plot 1's own property has no effect on it.
  // Each tick uses the shift of its own plot.
  const float shift = Shift(pProperty);
  pDC->MoveTo(x, ValueToPercentY(point.value, shift));
  pDC->LineTo(x, ValueToPercentY((*second)[index].value, shift));
  if (m_pFormResult->GetSize() != 4) return;
  CXPoint* xpoint = GetXPoint();
  // Without position data the ticks shrink to a length of 1.
  const int length = xpoint ? xpoint->GetBodyWidth(nPosition) : 1;
  // The ticks select pens and move the current position. Saving and restoring the DC gives the
  // caller back the state it had after the vertical line.
  const int saved = pDC->SaveDC();
  const CArrayEx<PLOT_RESULT>* left = PointsOf(2);
  const CArrayEx<PLOT_RESULT>* right = PointsOf(3);
  if (left && index < left->GetSize()) DrawTickMark(pDC, x, (*left)[index], PropertyOf(2), length, false);
  if (right && index < right->GetSize()) DrawTickMark(pDC, x, (*right)[index], PropertyOf(3), length, true);
  pDC->RestoreDC(saved);
}

void CPaintBar::DrawTickMark(CDC* pDC, int x, const PLOT_RESULT& point, const FormulaPlotProperty* pProperty,
                             int nLength, bool bRight) {
  if (pProperty == nullptr || IsPlotMissing(point.value)) return;
  // A value of -1 means the point has no colour or width of its own, and the plot's property
  // supplies it.
  const COLORREF color = point.color != -1 ? static_cast<COLORREF>(point.color) : pProperty->color;
  const int width = point.width != -1 ? point.width : pProperty->style;
  // The stored width counts from zero, so 0 gives a pen 1 wide and 2 gives 3. The property's
  // value1 serves as the pen style, and its style field as the default width above.
  CPen pen(pProperty->value1, width + 1, color);
  CPen* old = pDC->SelectObject(&pen);
  const int y = ValueToPercentY(point.value, Shift(pProperty));
  pDC->MoveTo(x, y);
  pDC->LineTo(bRight ? x + nLength : x - nLength, y);
  // The local pen must be deselected before it is destroyed at the end of the method.
  pDC->SelectObject(old);
}

// ---- Hit test ------------------------------------------------------------------------------

CDrawObject* CPaintBar::HitTestSeries(int x, int y, int nPosition, int nBarX) {
  if (CDrawObject* child = CFormulaChart::HitTestSeries(x, y, nPosition, nBarX)) return child;
  CSubCanvas* pane = GetSubCanvas();
  CBasicChart* main = MainChart();
  const PLOT_LAYOUT* layout = LayoutAt(0);
  const FormulaPlotProperty* property = PropertyOf(0);
  const CArrayEx<PLOT_RESULT>* first = PointsOf(0);
  const CArrayEx<PLOT_RESULT>* second = PointsOf(1);
  if (IsHidden() || pane == nullptr || main == nullptr || layout == nullptr || layout->firstIndex < 0 ||
      property == nullptr || first == nullptr || second == nullptr || !HasPaintedPlots())
    return nullptr;
  const CPoint pt(x, y);
  CRect chart = pane->GetChartRect();
  // PtInRect leaves out the right and bottom edges. Growing those two sides by 1 lets points lying
  // exactly on them count.
  chart.InflateRect(0, 0, 1, 1);
  if (!chart.PtInRect(pt)) return nullptr;
  int bar = nPosition;
  if (!main->MapBarIndex(&bar)) return nullptr;
  // The displacement is taken off to get from the bar under the cursor to the result index: bar 50
  // with a displacement of 3 reads result 47.
  const int index = bar - Displacement(property);
  // Besides the laid-out range, the neighbour on either side counts. These comparisons alone do
  // not exclude a negative index, so the bounds are still checked below.
  const bool covered = (index >= layout->firstIndex && index <= layout->lastIndex) || index == layout->prevIndex ||
                       index == layout->nextIndex;
  if (!covered || index < 0 || index >= first->GetSize() || index >= second->GetSize()) return nullptr;
  const double a = (*first)[index].value, b = (*second)[index].value;
  if (IsPlotMissing(a) || IsPlotMissing(b)) return nullptr;
  // The column of the position when it is laid out.
  int barX = nBarX;
  if (CXPoint* xpoint = GetXPoint()) {
    int viewFirst = 0, viewLast = 0, positions = 0;
    xpoint->GetViewIndexRange(viewFirst, viewLast);
    const XPOINT_POSITION* list = xpoint->GetPositionList(positions);
    // The position list starts at the first position in view: with viewFirst 200, position 205 is
    // entry 5. Outside the list the caller's nBarX stays in use.
    const int p = nPosition - viewFirst;
    if (list && p >= 0 && p < positions) barX = list[p].x;
  }
  const float shift = Shift(property);
  const int margin = std::max(property->style, 3);
  return CPtInRegion::PtInInflatedRect(barX, ValueToPercentY(a, shift), barX, ValueToPercentY(b, shift), pt, margin)
             ? this
             : nullptr;
}

// ---- Texts ---------------------------------------------------------------------------------

void CPaintBar::GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) {
  SHOWME* block = GetShowMeBlock();
  // Without a block the caption is still built, with null inputs.
  showme_formula::Caption(*this, block ? block->inputs : nullptr, llStamp, nPosition, pText);
}

void CPaintBar::AppendDataTip(int nIndex, LONGLONG llStamp, CString* pText) {
  showme_formula::DataTip(*this, kPaintBarNameLabel, nIndex, llStamp, pText);
}
