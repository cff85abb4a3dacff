// The indicator object: loading, fills, captions and tips, the property sheet, the right
// margin of displaced plots and its archive block.
#include "stratlab/objects/indicator.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "formulacore/syslang.h"
#include "formulaui/dialogs.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "platform/mbstring.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/captiontips.h"
#include "stratlab/objects/formularecord.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"

namespace {
// Applies an indicator formula to a chart object, fills between pairs of its plots and supplies
// its caption, tip and archive data. Loading, reapplying or editing a formula replaces the record
// in m_SelectFormula, runs the engine and then rebuilds the fills, because each fill record points
// into the formula block and the result list. Drawing takes two passes: Draw puts line fills under
// the plots, and DrawFillsXor paints area fills in XOR mode. Both passes need results and the plot
// layouts held by the base class. The result list belongs to the engine, so m_pFormResult is
// cleared before the engine is deleted.
constexpr UINT kIndicatorTitle = 60366;     // "指标"
constexpr UINT kIndicatorNameLabel = 60365; // "指标名称"
// A fill definition with this number3 is painted as an area; with other values number3 sets the
// width of its vertical lines.
constexpr int kAreaFill = 3;
// The high four bits of a stored scale mode are flags kept apart from the mode itself: 0x13 is
// mode 3 with flag 0x10.
constexpr int kModeFlags = 0xF0;

// Null stands for a null list as well as an index out of range, so callers test just the returned
// pointer.
const SysLangPlotResults* ResultAt(const CPtrArray* pResults, INT_PTR i) {
  return pResults && i >= 0 && i < pResults->GetSize() ? static_cast<const SysLangPlotResults*>(pResults->GetAt(i))
                                                        : nullptr;
}

// The longest prefix of at most nBytes bytes that ends on a character boundary.
int CharPrefix(const CString& text, int nBytes) {
  const char* start = text.GetString();
  const char* p = start;
  while (*p) {
    // Stepping by whole characters keeps a double-byte character in one piece. With a limit of 97,
    // a two-byte character starting at offset 96 would end at 98, so the prefix stops at 96.
    const char* next = CharNext(p);
    if (next - start > nBytes) break;
    p = next;
  }
  return static_cast<int>(p - start);
}

// A value text without trailing zeros after its point, then without a trailing point.
CString TrimValue(CString value) {
  value.Trim();
  // Zeros go only when there is a point, so "14.50" becomes "14.5" and "2.00" becomes "2", while
  // "100" keeps its zeros.
  if (value.Find('.') >= 0) {
    value.TrimRight('0');
    value.TrimRight('.');
  }
  return value;
}

// The crossing of segments a1-a2 and b1-b2 (both parameters within 0..1), truncated to pixels.
bool IntersectSegments(CPoint a1, CPoint a2, CPoint b1, CPoint b2, CPoint* pOut) {
  const double dax = a2.x - a1.x, day = a2.y - a1.y, dbx = b2.x - b1.x, dby = b2.y - b1.y;
  const double den = dax * dby - day * dbx;
  // Zero means parallel segments or one of no length. The division below would have no meaning, so
  // they count as not crossing.
  if (den == 0) return false;
  // t runs along a1-a2 and u along b1-b2. For (0,0)-(10,10) and (0,10)-(10,0), den is -200 and
  // both come to 0.5, which gives the pixel (5,5).
  const double t = ((b1.x - a1.x) * dby - (b1.y - a1.y) * dbx) / den;
  const double u = ((b1.x - a1.x) * day - (b1.y - a1.y) * dax) / den;
  if (t < 0 || t > 1 || u < 0 || u > 1) return false;
  pOut->x = static_cast<int>(a1.x + t * dax);
  pOut->y = static_cast<int>(a1.y + t * day);
  return true;
}
}  // namespace

CIndicator::CIndicator(CStock* pStock) : CIndicatorStyleChart(FORMULA_OBJECT_INDICATOR, _FORMULA_BASICINFO(), pStock) {}

CIndicator::CIndicator(const _FORMULA_BASICINFO& formula, CStock* pStock)
    : CIndicatorStyleChart(FORMULA_OBJECT_INDICATOR, formula, pStock) {}

CIndicator::~CIndicator() { FreeFills(); }

// Frees the fill records alone. The results and definitions they point to belong to the engine and
// the formula block.
void CIndicator::FreeFills() {
  for (INT_PTR i = 0; i < m_Fills.GetSize(); ++i) delete static_cast<INDICATOR_FILL*>(m_Fills[i]);
  m_Fills.RemoveAll();
}

// The kind check guards the cast: a record of another kind has a different block behind data. The
// getters below pass the null on, so their callers must expect it.
INDICATOR* CIndicator::GetIndicatorBlock() const {
  return m_SelectFormula.kind == KIND_INDICATOR ? static_cast<INDICATOR*>(m_SelectFormula.data) : nullptr;
}

CPtrArray* CIndicator::GetPlotProperties() {
  INDICATOR* block = GetIndicatorBlock();
  return block ? block->plots : nullptr;
}

// The pointer leads into the formula block and dies with it. Fetch it again after
// CopyFormulaRecord, which frees the old block.
FormulaScale* CIndicator::GetScaleSetting() {
  INDICATOR* block = GetIndicatorBlock();
  return block ? &block->scale : nullptr;
}

FormulaHeader* CIndicator::GetFormulaHeader() {
  INDICATOR* block = GetIndicatorBlock();
  return block ? &block->header : nullptr;
}

CString CIndicator::GetColumnTitle() { return legacykit::LoadResString(kIndicatorTitle); }

// ---- Applying formulas ---------------------------------------------------------------------

void CIndicator::CopyFormulaRecord(const _FORMULA_BASICINFO& formula) {
  formularecord::CopyRecord(m_SelectFormula, formula);
}

// Runs the formula before it touches the pane, so a formula that fails to compile or run adds no
// new pane to the canvas. The record passed in is used up: once copied, it is handed to
// DeleteFormulaPointer, and the caller must not use it again.
int CIndicator::LoadFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) {
  CCanvas* canvas = GetCanvas();
  formularecord::CanvasWaitCursor wait(canvas);
  try {
    if (pFormula) {
      CopyFormulaRecord(*pFormula);
      CFormulaManager::DeleteFormulaPointer(pFormula, FALSE);
    }
    // The list goes with its engine, so the pointer is dropped first and cannot outlive the delete
    // below.
    m_pFormResult = nullptr;
    delete m_pExecuteLang;
    m_pExecuteLang = nullptr;
    // A record without its block names the formula only: nothing to compile or show yet.
    if (m_SelectFormula.data) {
      m_pExecuteLang = formularecord::Compile(m_SelectFormula, canvas);
      m_pFormResult = Calculate();
    }
    CSubCanvas* pane = pPane ? pPane : (canvas ? canvas->AddSubCanvas() : nullptr);
    SetSubCanvas(pane);
    // Read after the copy, so this is the new block's scale. option2 must be tested before
    // SetScaleMode, which derives it afresh from the mode.
    FormulaScale* scale = GetScaleSetting();
    if (CChartObject* linked = GetLinkedChart(1); linked && scale && scale->option2 == 1 && GetSubCanvas())
      GetSubCanvas()->GetMergeMan()->AddMerge(this, linked);
    if (scale) SetScaleMode(scale->scaleMode);
    // BuildFills reports a memory failure by returning 0. It is turned into an exception here so
    // that loading ends like the other failures, with m_pFormResult null.
    if (!BuildFills(GetIndicatorBlock(), m_pFormResult, &m_Fills)) legacykit::AfxThrowMemoryTivException();
  } catch (CTivException*) {
    m_pFormResult = nullptr;
    throw;
  } catch (CException* e) {
    m_pFormResult = nullptr;
    AfxRethrowAsTivException(e);
  }
  return 1;
}

// Unlike LoadFormula, this leaves pFormula to the caller, adds no pane when pPane is null, and
// keeps an existing engine, since Calculate compiles only when there is none. Run errors are shown
// here and answered with 0.
int CIndicator::ReapplyFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) {
  try {
    if (pFormula) CopyFormulaRecord(*pFormula);
    m_pFormResult = Calculate();
    SetSubCanvas(pPane);
    FormulaScale* scale = GetScaleSetting();
    if (CChartObject* linked = GetLinkedChart(1); linked && scale && scale->option2 == 1 && GetSubCanvas())
      GetSubCanvas()->GetMergeMan()->AddMerge(this, linked);
    if (scale) SetScaleMode(scale->scaleMode);
    BuildFills(GetIndicatorBlock(), m_pFormResult, &m_Fills);
  } catch (CTivException* e) {
    ShowRunError(e);
    e->Delete();
    return 0;
  }
  return 1;
}

// The flags come from the stored record and those in nMode are dropped. With 0x11 stored, a call
// with 0x23 sets mode 3 and stores 0x13. option2 becomes 1 for modes 3 and 5, and the load paths
// read it to decide whether to merge with the linked chart.
void CIndicator::SetScaleMode(int nMode) {
  const int mode = nMode & ~kModeFlags;
  CIndicatorBase::SetScaleMode(mode);
  if (FormulaScale* scale = GetScaleSetting()) {
    scale->scaleMode = (scale->scaleMode & kModeFlags) | mode;
    scale->option2 = mode == 3 || mode == 5 ? 1 : 0;
  }
}

// The base deletes the engine and its results, so the fill records would point to freed lists
// without a rebuild. If the base throws, m_pFormResult is null and both drawing passes return
// before they reach the fills.
int CIndicator::ModifyCheckFormula() {
  const int answer = CIndicatorBase::ModifyCheckFormula();
  BuildFills(GetIndicatorBlock(), m_pFormResult, &m_Fills);
  return answer;
}

// The base reloads the formula and runs it again, so the fills are matched anew against the
// current block and results.
void CIndicator::ModifyChartInfo(const char* lpszPath) {
  CIndicatorBase::ModifyChartInfo(lpszPath);
  BuildFills(GetIndicatorBlock(), m_pFormResult, &m_Fills);
}

void CIndicator::SetDefaultInfo() {
  CIndicatorBase::SetDefaultInfo();
  BuildFills(GetIndicatorBlock(), m_pFormResult, &m_Fills);
}

// Empties pFills first, so the old records are gone on every return. A null block, result list or
// definition list is no failure: it answers 1 with no fills.
int CIndicator::BuildFills(INDICATOR* pBlock, CPtrArray* pResults, CPtrArray* pFills) {
  for (INT_PTR i = 0; i < pFills->GetSize(); ++i) delete static_cast<INDICATOR_FILL*>(pFills->GetAt(i));
  pFills->RemoveAll();
  if (pBlock == nullptr || pResults == nullptr || pBlock->fillStyles == nullptr) return 1;
  auto find = [&](const CString& name) {
    for (INT_PTR r = 0; r < pResults->GetSize(); ++r) {
      const SysLangPlotResults* result = ResultAt(pResults, r);
      // Plot names match without regard to case, and the first of several equal names wins.
      if (result && _stricmp(result->name.GetString(), name.GetString()) == 0) return static_cast<int>(r);
    }
    return -1;
  };
  try {
    for (INT_PTR i = 0; i < pBlock->fillStyles->GetSize(); ++i) {
      const auto* definition = static_cast<const FormulaFillStyle*>(pBlock->fillStyles->GetAt(i));
      if (definition == nullptr) continue;
      // With results named Upper, Mid and Lower, a definition for "upper" and "LOWER" gets plots 0
      // and 2. A definition with a name that no result carries is skipped without an error.
      const int first = find(definition->text1), second = find(definition->text2);
      if (first < 0 || second < 0) continue;
      pFills->Add(new INDICATOR_FILL{first, ResultAt(pResults, first), second, ResultAt(pResults, second), definition});
    }
  } catch (...) {
    // A half-built list is not kept: the records made so far are freed and the caller sees an
    // empty list with 0.
    for (INT_PTR i = 0; i < pFills->GetSize(); ++i) delete static_cast<INDICATOR_FILL*>(pFills->GetAt(i));
    pFills->RemoveAll();
    return 0;
  }
  return 1;
}

// ---- The property sheet --------------------------------------------------------------------

int CIndicator::EditProperty(CCanvas* pCanvas) {
  // The old block stays in place while the sheet is open and is compared with the edited one.
  // Everything needed from it must be read before CopyFormulaRecord frees it.
  INDICATOR* old = GetIndicatorBlock();
  if (old == nullptr) return 0;
  CCanvas* canvas = pCanvas ? pCanvas : GetCanvas();
  CFormulaPropertySheet sheet(&m_SelectFormula, 1, 1, 0, canvas, 0);
  const INT_PTR answer = canvas ? canvas->RunFormulaPropertySheet(sheet) : sheet.DoModal();
  if (answer != IDOK) return 0;
  // The edited record is the sheet's own, so it is used only while the sheet lives and is copied
  // rather than taken over.
  const _FORMULA_BASICINFO* work = sheet.GetFormulaInfo();
  const auto* fresh = work && work->kind == KIND_INDICATOR ? static_cast<const INDICATOR*>(work->data) : nullptr;
  if (fresh == nullptr) return 0;

  CSubCanvas* pane = GetSubCanvas();
  CChartObject* main = m_pStock ? m_pStock->GetPriceChart() : nullptr;
  const int oldMode = old->scale.scaleMode & ~kModeFlags;
  int newMode = fresh->scale.scaleMode & ~kModeFlags;
  // The merge groups have to follow the mode. Mode 3 joins the price chart's scale, and leaving
  // mode 3 or 5 for another mode takes the object out of its group.
  if (newMode != oldMode && pane) {
    CMergeMan* merges = pane->GetMergeMan();
    if (newMode == 3) {
      if (main && main->GetSubCanvas() == pane) {
        merges->AddMerge(this, main);
      } else {
        if (oldMode == 5) merges->RemoveMerge(this);
        // Mode 3 is refused when the price chart is not in this pane. A change from 5 to 3 ends as
        // mode 1, and one from 0 to 3 stays at 0.
        newMode = oldMode == 5 ? 1 : oldMode;
      }
    } else if (oldMode == 3 || oldMode == 5) {
      merges->RemoveMerge(this);
    }
  }
  bool shiftChanged = false, displacementChanged = false;
  // Plots are compared in pairs up to the shorter list. value6 is the percent shift and value5 the
  // displacement in bars.
  for (INT_PTR i = 0; old->plots && fresh->plots && i < old->plots->GetSize() && i < fresh->plots->GetSize(); ++i) {
    const auto* a = static_cast<const FormulaPlotProperty*>(old->plots->GetAt(i));
    const auto* b = static_cast<const FormulaPlotProperty*>(fresh->plots->GetAt(i));
    if (a->value6 != b->value6) shiftChanged = true;
    // A change between displacements of zero or less is passed over: -2 to -1 does not count, 0 to
    // 3 does.
    if (a->value5 != b->value5 && !(a->value5 <= 0 && b->value5 <= 0)) displacementChanged = true;
  }
  // The old results go with the old engine when the record is replaced.
  m_pFormResult = nullptr;
  // From here on old and its plots are freed and must not be read.
  CopyFormulaRecord(*work);
  // The copy brought the mode chosen in the sheet; this call stores the one settled above, which
  // can differ when mode 3 was refused.
  SetScaleMode(newMode);
  if (m_pExecuteLang) m_pExecuteLang->SetParameter(GetIndicatorBlock()->inputs);
  // Pending painting is done before the run. Draw and DrawFillsXor return at once while
  // m_pFormResult is null, so a paint in this gap does not reach the old results.
  if (HWND mainWnd = legacykit::TIV_AFX_DATA::GetData().hMainFrame) ::UpdateWindow(mainWnd);
  // The record has already been replaced, so a 0 from here does not mean that the former settings
  // are back.
  if (!NotifyStockDynamicListChange(1)) return 0;
  BuildFills(GetIndicatorBlock(), m_pFormResult, &m_Fills);
  CXPoint* xpoint = GetXPoint();
  if (displacementChanged && xpoint) xpoint->RefreshDataRange();
  if (shiftChanged || displacementChanged) {
    double low = 0, high = 0;
    // The value range includes the percent shift, so it is worked out again over the new results.
    CalcPlotRange(-1, -1, &low, &high);
    SetDataRange(low, high);
  }
  return 1;
}

// ---- The right margin ----------------------------------------------------------------------

int CIndicator::GetMaxDisplacement(int bNoMargin) {
  // Starting from 0 leaves negative displacements out: plots with -3, 0 and 5 give 5.
  int largest = 0;
  CPtrArray* properties = GetPlotProperties();
  for (INT_PTR i = 0; properties && i < properties->GetSize(); ++i)
    largest = std::max(largest, int{static_cast<const FormulaPlotProperty*>(properties->GetAt(i))->value5});
  if (bNoMargin || largest <= 0) return largest;
  CCanvas* canvas = GetCanvas();
  CStock* mainStock = canvas ? canvas->GetMainStock() : nullptr;
  if (mainStock == nullptr || mainStock->GetChartKind() != 0) return largest;
  // The record is byte-packed: its field is read and written by value.
  CANVAS_PROPERTY* property = canvas->GetCanvasProperty();
  const int old = property->etc.MaginCount;
  // The margin grows here but does not shrink, so a wider margin already set stays as it is.
  if (old >= largest) return largest;
  property->etc.MaginCount = largest;
  if (CXPoint* xpoint = canvas->GetXPoint()) {
    // RemoveBars needs the old count, because MaginCount already holds the new one. Going from 2
    // to 5, it gets 2, the stocks are refreshed, and ScrollBy moves by the 3 added bars.
    xpoint->RemoveBars(old);
    canvas->RefreshAllStocks();
    xpoint->ScrollBy(largest - old);
  }
  return largest;
}

// ---- Drawing -------------------------------------------------------------------------------

void CIndicator::Draw(CDC* pDC) {
  CSubCanvas* pane = GetSubCanvas();
  if (pDC == nullptr || pane == nullptr || m_pFormResult == nullptr || GetLayouts().GetSize() == 0 || IsHidden())
    return;
  if (m_pStock && m_pStock->GetChartKind() != 0) return;
  CPtrArray* properties = GetPlotProperties();
  if (properties == nullptr) return;
  const CRect chart = pane->GetChartRect();
  // The clip reaches into the right margin, where displaced plots run past the last bar.
  BeginClip(pDC, chart.left, chart.top - 1, chart.right + pane->GetRightMargin(), chart.bottom, R2_COPYPEN);
  // Line fills come first so that the plots are drawn over them.
  DrawFills(pDC, false);
  for (INT_PTR i = 0; i < m_pFormResult->GetSize() && i < properties->GetSize(); ++i) {
    const SysLangPlotResults* result = ResultAt(m_pFormResult, i);
    const auto* property = static_cast<const FormulaPlotProperty*>(properties->GetAt(i));
    DrawShownPlot(pDC, result, property, i);
  }
  EndClip(pDC);
}

// Repeats Draw's guards and clip, but in XOR mode, which the two-step polygons of DrawFills rely
// on.
void CIndicator::DrawFillsXor(CDC* pDC) {
  CSubCanvas* pane = GetSubCanvas();
  if (pDC == nullptr || pane == nullptr || m_Fills.GetSize() == 0 || m_pFormResult == nullptr || IsHidden()) return;
  if (m_pStock && m_pStock->GetChartKind() != 0) return;
  const CRect chart = pane->GetChartRect();
  BeginClip(pDC, chart.left, chart.top - 1, chart.right + pane->GetRightMargin(), chart.bottom, R2_XORPEN);
  DrawFills(pDC, true);
  EndClip(pDC);
}

void CIndicator::DrawFills(CDC* pDC, bool bArea) {
  CXPoint* xpoint = GetXPoint();
  CBasicChart* main = MainChart();
  CPtrArray* properties = GetPlotProperties();
  if (xpoint == nullptr || main == nullptr || properties == nullptr) return;
  int positions = 0;
  const XPOINT_POSITION* list = xpoint->GetPositionList(positions);
  if (list == nullptr || positions <= 0) return;
  int viewFirst = 0, viewLast = 0;
  xpoint->GetViewIndexRange(viewFirst, viewLast);
  CDataObjectArray* bars = main->GetData();
  const int count = bars ? bars->GetSize() : 0;
  CCanvas* canvas = GetCanvas();
  const COLORREF back = canvas ? static_cast<COLORREF>(canvas->GetCanvasProperty()->background.BackGroundColor)
                               : RGB(255, 255, 255);
  for (INT_PTR f = 0; f < m_Fills.GetSize(); ++f) {
    const auto* fill = static_cast<const INDICATOR_FILL*>(m_Fills[f]);
    const FormulaFillStyle* definition = fill->definition;
    // Each pass takes its own sort of fill, so no definition is drawn twice.
    if ((definition->number3 == kAreaFill) != bArea) continue;
    if (fill->firstPlot >= properties->GetSize() || fill->secondPlot >= properties->GetSize()) continue;
    const auto* p1 = static_cast<const FormulaPlotProperty*>(properties->GetAt(fill->firstPlot));
    const auto* p2 = static_cast<const FormulaPlotProperty*>(properties->GetAt(fill->secondPlot));
    const auto* l1 = static_cast<const PLOT_LAYOUT*>(GetLayouts()[fill->firstPlot]);
    const auto* l2 = static_cast<const PLOT_LAYOUT*>(GetLayouts()[fill->secondPlot]);
    if (p1->value7 == 0 || p2->value7 == 0 || l1->firstIndex < 0 || l2->firstIndex < 0) continue;
    // The results by index: an update run may have handed over another list.
    const SysLangPlotResults* r1 = ResultAt(m_pFormResult, fill->firstPlot);
    const SysLangPlotResults* r2 = ResultAt(m_pFormResult, fill->secondPlot);
    const CArrayEx<PLOT_RESULT>* a = r1 ? r1->results : nullptr;
    const CArrayEx<PLOT_RESULT>* b = r2 ? r2->results : nullptr;
    if (a == nullptr || b == nullptr) continue;
    const bool below = definition->number1 == 1;
    // Strict comparison leaves bars with equal values unfilled. With number1 at 1 the fill shows
    // where the second plot is below the first, otherwise where it is above.
    auto holds = [&](double v1, double v2) { return below ? v2 < v1 : v2 > v1; };
    struct Bar {
      int x, y1, y2;
      bool on;
      bool gap;  // a run ends before this bar
    };
    std::vector<Bar> run;
    // The first run starts at both plots' neighbours left of the view.
    if (bArea && l1->prevIndex >= 0 && l2->prevIndex >= 0 && l1->prevX == l2->prevX)
      run.push_back({l1->prevX, ValueToPercentY(l1->prevValue, Shift(p1)), ValueToPercentY(l2->prevValue, Shift(p2)),
                     holds(l1->prevValue + l1->prevValue * Shift(p1) / 100, l2->prevValue + l2->prevValue * Shift(p2) / 100),
                     false});
    bool gap = false;
    // The width is number3 plus one, so 0 gives a one-pixel line and 2 gives three pixels.
    CPen linePen(PS_SOLID, definition->number3 + 1, definition->number2);
    CPen* oldPen = bArea ? nullptr : pDC->SelectObject(&linePen);
    const int lastPosition = std::min(l1->lastPosition, positions - 1);
    for (int p = std::max(l1->firstPosition, 0); p <= lastPosition; ++p) {
      int bar = viewFirst + p;
      if (!main->MapBarIndex(&bar)) break;
      // The bar does not belong to this position's time. It is passed over without setting gap, so
      // an area spans such a position.
      if (bar < count && CBasicChart::KeyStamp((*bars)[bar]) != list[p].stamp) continue;
      // A point is displaced to the right, so bar 10 of a plot displaced by 3 reads result 7.
      const int i1 = bar - Displacement(p1), i2 = bar - Displacement(p2);
      // Beyond the last bar only a plot displaced to the right still has points; without one the
      // loop can end.
      if (bar >= count && Displacement(p1) <= 0 && Displacement(p2) <= 0) break;
      const bool valid = i1 >= 0 && i1 < a->GetSize() && i2 >= 0 && i2 < b->GetSize() &&
                         !IsPlotMissing((*a)[i1].value) && !IsPlotMissing((*b)[i2].value);
      if (!valid) {
        // A missing value splits the area, since joining the bars on either side would fill a
        // stretch without data.
        gap = true;
        continue;
      }
      const double v1 = (*a)[i1].value + (*a)[i1].value * Shift(p1) / 100;
      const double v2 = (*b)[i2].value + (*b)[i2].value * Shift(p2) / 100;
      const int y1 = GetYPos(v1), y2 = GetYPos(v2);
      if (!bArea) {
        if (holds(v1, v2)) {
          pDC->MoveTo(list[p].x, y1);
          pDC->LineTo(list[p].x, y2);
        }
        continue;
      }
      run.push_back({list[p].x, y1, y2, holds(v1, v2), gap});
      gap = false;
    }
    // The pen must leave the device context before linePen is destroyed at the end of this pass.
    if (oldPen) pDC->SelectObject(oldPen);
    if (!bArea) continue;
    CPen backPen(PS_SOLID, 1, back), fillPen(PS_SOLID, 1, definition->number2);
    CBrush backBrush(back), fillBrush(definition->number2);
    auto polygon = [&](const POINT* pts, int n) {
      // Under XOR, painting the background colour and then the fill colour leaves the true fill
      // colour where the pane is bare. White XOR white is black, and black XOR red is red; pixels
      // of other colours come out changed instead of hidden.
      CPen* savedPen = pDC->SelectObject(&backPen);
      CBrush* savedBrush = pDC->SelectObject(&backBrush);
      pDC->Polygon(pts, n);
      pDC->SelectObject(&fillPen);
      pDC->SelectObject(&fillBrush);
      pDC->Polygon(pts, n);
      pDC->SelectObject(savedBrush);
      pDC->SelectObject(savedPen);
    };
    for (size_t k = 1; k < run.size(); ++k) {
      const Bar& s = run[k - 1];
      const Bar& e = run[k];
      if (e.gap) continue;
      if (s.on && e.on) {
        const POINT q[4] = {{s.x, s.y1}, {e.x, e.y1}, {e.x, e.y2}, {s.x, s.y2}};
        polygon(q, 4);
      } else if (s.on != e.on) {
        CPoint cross;
        // The values decide on or off, but the crossing is sought in whole pixels, where the two
        // lines may coincide. Then there is nothing to fill.
        if (!IntersectSegments(CPoint(s.x, s.y1), CPoint(e.x, e.y1), CPoint(s.x, s.y2), CPoint(e.x, e.y2), &cross))
          continue;
        // Only the side where the condition holds is filled. From y 10 and 20 at x 0 to y 20 and
        // 10 at x 10, the lines cross at (5,15), and the triangle lies left of it.
        if (s.on) {
          const POINT t[3] = {{s.x, s.y1}, {cross.x, cross.y}, {s.x, s.y2}};
          polygon(t, 3);
        } else {
          const POINT t[3] = {{cross.x, cross.y}, {e.x, e.y1}, {e.x, e.y2}};
          polygon(t, 3);
        }
      }
    }
  }
}

// ---- Captions and tips ---------------------------------------------------------------------

CString CIndicator::CaptionName(const CString& strName) {
  // Lengths are in bytes. A longer name keeps at most 97 of them before the closing dots.
  if (strName.GetLength() <= 100) return strName;
  return strName.Left(CharPrefix(strName, 97)) + "...)";
}

CString CIndicator::InputsText(const CPtrArray* pInputs) {
  CString item = "(";
  int written = 0;
  for (INT_PTR i = 0; pInputs && i < pInputs->GetSize(); ++i) {
    const auto* input = static_cast<const FormulaInput*>(pInputs->GetAt(i));
    if (input == nullptr || input->name.IsEmpty()) continue;
    const CString value = TrimValue(input->value);
    // The one added is for the comma. The dots written here lose their last one to the bracket
    // below, so a cut list ends in "...)".
    if (item.GetLength() + value.GetLength() + 1 > 255) {
      item += "....";
      break;
    }
    item += value + ",";
    ++written;
  }
  // Without a written value the closing step would turn the opening bracket into ")", so the text
  // is left empty.
  if (written == 0) return CString();
  // Each value leaves a comma behind and the last one becomes the bracket: 14.50 and 2.00 go from
  // "(14.5,2," to "(14.5,2)".
  item.SetAt(item.GetLength() - 1, ')');
  return item;
}

// Builds the caption item by item and stops at the first one AddTipItem refuses, leaving the
// earlier items in pText. A zero stamp leaves out the time, and a negative position leaves out the
// plot values.
void CIndicator::GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) {
  if (pText == nullptr) return;
  pText->Empty();
  CCanvas* canvas = GetCanvas();
  const int back = captiontips::BackColor(canvas);
  const int text = captiontips::FontColor(canvas);
  CString name = captiontips::PaneSeriesName(*this);
  name += CaptionName(GetDisplayName()) + " ";
  if (!AddTipItem(text, back, name.GetString(), name.GetLength(), pText)) return;
  if (INDICATOR* block = GetIndicatorBlock()) {
    const CString inputs = InputsText(block->inputs);
    if (!inputs.IsEmpty() && !AddTipItem(text, back, inputs.GetString(), inputs.GetLength(), pText)) return;
  }
  if (llStamp != 0 && m_pStock) {
    const CString when = " " + captiontips::BarTime(*m_pStock, llStamp);
    if (!AddTipItem(text, back, when.GetString(), when.GetLength(), pText)) return;
  }
  if (nPosition < 0) return;
  CStringArray names, values;
  CDWordArray colors;
  GetPlotValueTexts(llStamp, nPosition, &names, &values, &colors);
  // GetPlotValueTexts fills the three arrays in step, so one index gives a value and its colour.
  for (INT_PTR i = 0; i < values.GetSize(); ++i) {
    const CString item = " " + values[i];
    if (!AddTipItem(static_cast<int>(colors[i]), back, item.GetString(), item.GetLength(), pText)) return;
  }
}

// Adds to the text already in pText, unlike GetCaptionText, which empties it first.
void CIndicator::AppendDataTip(int nIndex, LONGLONG llStamp, CString* pText) {
  if (pText == nullptr) return;
  *pText += "\n\n" + legacykit::LoadResString(kIndicatorNameLabel) + "\n" + GetDisplayName() + "\n";
  CStringArray names, values;
  CDWordArray colors;
  GetPlotValueTexts(llStamp, nIndex, &names, &values, &colors);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) *pText += names[i] + "\n" + values[i] + "\n";
}

// ---- The archive ---------------------------------------------------------------------------

void CIndicator::Serialize(CArchive& ar) {
  CFormulaChart::Serialize(ar);
  try {
    if (ar.IsStoring()) {
      // The closing 0 tells the reading side that no 16-byte part follows.
      ar << static_cast<int32_t>(1) << static_cast<int32_t>(1) << static_cast<int32_t>(0);
      return;
    }
    const int major = GetArchiveMajor(), minor = GetArchiveMinor();
    // Archives of major 1 up to minor 3 carry no such block. Reading on would eat bytes belonging
    // to whatever comes next, so 1.3 stops here while 1.4 goes on.
    if (major == 1 && minor <= 3) return;
    int32_t first = 0, second = 0, third = 0;
    ar >> first >> second >> third;
    // The 16 bytes are read and dropped just to leave the archive at the right place for the next
    // reader.
    if (third != 0) {
      BYTE skipped[16];
      if (ar.Read(skipped, sizeof skipped) != sizeof skipped) AfxThrowArchiveException(CArchiveException::endOfFile);
    }
  } catch (CTivException*) {
    throw;
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
}
