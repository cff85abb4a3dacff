// The plot objects' runs, queries and value ranges.
#include "stratlab/objects/indicatorbase.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "formulacore/syslang.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/afxcoll.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/formularecord.h"
#include "stratlab/objects/scalepush.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/updatefailure.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"

namespace {
// Runs a plot object's formula, answers questions about its plotted values and sets the value
// range its pane shows. A full run through Calculate gives a new result list, while updates go
// through CalculateUpdate and replace the current list; an object without results gets a full run
// instead. Queries tie bars to results by displacement and, where they ask for it, percent shift.
// CalcRange lays out the plots first and then scans as few points as the scale mode and last
// scroll allow. Results belong to the engine, so m_pFormResult must not outlive m_pExecuteLang.
constexpr int kModeFlags = 0xF0;
// Value ids are plot indices plus 10: the first plot is 10, the second 11. GetValueNames hands
// them out and the queries by id subtract the same number.
constexpr int kFirstPlotId = 10;

const SysLangPlotResults* ResultAt(const CPtrArray* pResults, INT_PTR i) {
  return pResults && i >= 0 && i < pResults->GetSize() ? static_cast<const SysLangPlotResults*>(pResults->GetAt(i))
                                                        : nullptr;
}
}  // namespace

CIndicatorBase::CIndicatorBase(int nObjectKind, const _FORMULA_BASICINFO& formula, CStock* pStock)
    : CFormulaChart(nObjectKind, formula, pStock) {}

CIndicatorBase::~CIndicatorBase() { FreeLayouts(); }

void CIndicatorBase::FreeLayouts() {
  for (INT_PTR i = 0; i < m_Layouts.GetSize(); ++i) delete static_cast<PLOT_LAYOUT*>(m_Layouts[i]);
  m_Layouts.RemoveAll();
}

// Null also when the price chart is not a CBasicChart. Callers take that as having no bars to work
// with.
CBasicChart* CIndicatorBase::MainChart() const {
  return m_pStock ? dynamic_cast<CBasicChart*>(m_pStock->GetPriceChart()) : nullptr;
}

// In bars, positive to the right: the point shown at a bar is the result at bar minus
// displacement. A null property counts as 0.
int CIndicatorBase::Displacement(const FormulaPlotProperty* pProperty) { return pProperty ? pProperty->value5 : 0; }
// In percent of the value: a shift of 2 shows 50 as 51.
float CIndicatorBase::Shift(const FormulaPlotProperty* pProperty) { return pProperty ? pProperty->value6 : 0.0f; }

const PLOT_LAYOUT* CIndicatorBase::LayoutAt(int nPlot) const {
  return nPlot >= 0 && nPlot < m_Layouts.GetSize() ? static_cast<const PLOT_LAYOUT*>(m_Layouts[nPlot]) : nullptr;
}

// ---- Runs ----------------------------------------------------------------------------------

CPtrArray* CIndicatorBase::Calculate() {
  // Answers null without an exception when there is nothing to run yet, such as no bars, no
  // formula block or second data still absent. Callers must tell that apart from an error, which
  // is thrown.
  CBasicChart* main = MainChart();
  if (main == nullptr || main->GetBarCount() == 0 || m_SelectFormula.data == nullptr) return nullptr;
  CCanvas* canvas = GetCanvas();
  CPtrArray* result = nullptr;
  try {
    // Compiles on first use only. To have a changed formula compiled, delete the engine first, as
    // ModifyCheckFormula does.
    if (m_pExecuteLang == nullptr) m_pExecuteLang = formularecord::Compile(m_SelectFormula, canvas);
    // A formula that needs second data waits until the canvas reports the data of all stocks.
    if (m_pExecuteLang->GetBneedData2() && !(canvas && canvas->GetAllStockDataExist())) return nullptr;
    if (m_pStock->GetChartKind() != 0) return nullptr;
    SysLangResultInput input{};
    input.resultMode = m_pStock->GetChartProperty().request.charttype == 1 ? 9 : 0;
    input.reserved = -1;
    input.barCount = main->GetBarCount();
    m_pStock->SetTivLangResultInfo(&input, 0);
    // The input must be complete, with the stock's part filled in by SetTivLangResultInfo, before
    // the engine gets it and runs.
    m_pExecuteLang->SetData(&input);
    PrepareEngineDrawing(CString());
    result = m_pExecuteLang->GetResult(&input);
    if (result == nullptr) {
      ThrowGetResultExecuteLangErrorMsg(m_pExecuteLang);
      return nullptr;
    }
    BuildFormulaTools();
  } catch (CTivException*) {
    throw;
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
  double low = 0, high = 0;
  // The new list is passed in because m_pFormResult is not set until the caller stores the return
  // value.
  CalcPlotRange(-1, -1, &low, &high, result);
  SetDataRange(low, high);
  SetViewRange(low, high);
  // The remembered places of the lowest and highest value refer to the previous results. CalcRange
  // uses them to skip scans, so they are reset with each full run.
  ResetExtremeIndices();
  return result;
}

// Runs the existing engine for a change of kind 1 or 2 and does not compile one. Null means
// another kind, no engine or no stock; errors are thrown.
CPtrArray* CIndicatorBase::CalculateUpdate(int nKind, int nFirst, int nSecond) {
  if ((nKind != 1 && nKind != 2) || m_pExecuteLang == nullptr || m_pStock == nullptr) return nullptr;
  try {
    SysLangResultInput input{};
    input.resultMode = nKind;
    input.reserved = nFirst;
    // Kind 2 takes its bar count from nFirst, kind 1 from nSecond, so the two arguments are not
    // interchangeable.
    input.barCount = nKind == 2 ? nFirst : nSecond;
    m_pStock->SetTivLangResultInfo(&input, 1);
    CPtrArray* result = m_pExecuteLang->GetResult(&input);
    if (result == nullptr) {
      ThrowGetResultExecuteLangErrorMsg(m_pExecuteLang);
      return nullptr;
    }
    if (nKind == 2) UpdateFormulaTools();
    return result;
  } catch (CTivException*) {
    throw;
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
  return nullptr;
}

// Starts over with a fresh engine, which makes Calculate compile the record as it now stands. The
// answer is 0 when Calculate had nothing to run.
int CIndicatorBase::ModifyCheckFormula() {
  // The result list belongs to the engine and goes with it.
  m_pFormResult = nullptr;
  delete m_pExecuteLang;
  m_pExecuteLang = nullptr;
  try {
    m_pFormResult = Calculate();
  } catch (CTivException*) {
    m_pFormResult = nullptr;
    throw;
  }
  return m_pFormResult != nullptr;
}

void CIndicatorBase::ShowRunError(CTivException* e) {
  CCanvas* canvas = GetCanvas();
  legacykit::ScreenMsgBox(5, 0, canvas, MB_OK | MB_ICONSTOP, e->GetErrorMessage());
}

// The call inside is virtual, so a derived class also rebuilds what it keeps about the results,
// such as the indicator's fills.
int CIndicatorBase::NotifyStockDynamicListChange(int bShowErrors) {
  return updatefailure::Recheck(bShowErrors, m_nUpdateFailures, [this] { ModifyCheckFormula(); },
                                [this](CTivException* e) { ShowRunError(e); });
}

int CIndicatorBase::UpdateStockDynamicList(int nKind, int nFirst, int nSecond) {
  try {
    // There is no list to update, so this becomes a full run. The failure count is cleared even if
    // that run answers 0, since only an exception counts as a failure.
    if (m_pFormResult == nullptr) {
      const int answer = ModifyCheckFormula();
      m_nUpdateFailures = 0;
      return answer;
    }
    // A null update leaves the current list in place and still counts as success.
    CPtrArray* update = CalculateUpdate(nKind, nFirst, nSecond);
    if (update) {
      // The old list has to be handed over before the next line overwrites the pointer to it.
      UpdateFormulaResultList(m_pFormResult, update, nFirst);
      m_pFormResult = update;
    }
  } catch (CTivException* e) {
    // A formula failing on every tick shows one box; the rest are logged and counted until
    // an update succeeds.
    return updatefailure::Report(e, m_nUpdateFailures, m_SelectFormula.name,
                                 [this](CTivException* x) { ShowRunError(x); });
  }
  m_nUpdateFailures = 0;
  return 1;
}

void CIndicatorBase::ModifyChartInfo(const char* lpszPath) {
  try {
    ReloadChartInfo(lpszPath);
    m_pFormResult = Calculate();
    // Comes last, so a reload or run that throws leaves the path unchanged.
    RenamePath(lpszPath);
  } catch (CTivException*) {
    throw;
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
}

void CIndicatorBase::SetDefaultInfo() {
  FormulaScale* scale = GetScaleSetting();
  if (m_SelectFormula.data == nullptr || scale == nullptr) return;
  CChartObject* main = m_pStock ? m_pStock->GetPriceChart() : nullptr;
  CSubCanvas* pane = GetSubCanvas();
  // Merges only in the price chart's own pane. option2 is read before SetScaleMode, which in the
  // indicator derives it afresh from the mode.
  if (pane && main && main->GetSubCanvas() == pane && scale->option2 == 1)
    if (CChartObject* linked = GetLinkedChart(1)) pane->GetMergeMan()->AddMerge(this, linked);
  SetScaleMode(scale->scaleMode);
}

// ---- Queries -------------------------------------------------------------------------------

int CIndicatorBase::FindBarByKey(LONGLONG llStamp) {
  if (llStamp == 0 || m_pStock == nullptr) return -1;
  CDataObjectArray* bars = m_pStock->GetStockDynamicList();
  if (bars == nullptr) return -1;
  // Binary search, so the bars must be in rising order of stamp. It wants an exact match: among
  // 10, 20, 30 and 40, stamp 30 gives index 2, and 25 gives -1, not a neighbour.
  int lo = 0, hi = bars->GetSize() - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const LONGLONG key = CBasicChart::KeyStamp((*bars)[mid]);
    if (key == llStamp) return mid;
    if (key < llStamp)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

double CIndicatorBase::GetPlotValueById(LONGLONG llStamp, int nPlotId) {
  const int plot = nPlotId - kFirstPlotId;
  // Serves the first three plots, ids 10 to 12; a higher id gives kPlotMissing even if the formula
  // has more plots.
  if (plot < 0 || plot > 2) return kPlotMissing;
  const SysLangPlotResults* result = ResultAt(m_pFormResult, plot);
  CPtrArray* properties = GetPlotProperties();
  if (result == nullptr || result->results == nullptr || properties == nullptr) return kPlotMissing;
  const auto* property = plot < properties->GetSize() ? static_cast<FormulaPlotProperty*>(properties->GetAt(plot)) : nullptr;
  const int bar = FindBarByKey(llStamp);
  const int index = bar - Displacement(property);
  // A known bar can still lack a point: with a displacement of 3, bars 0 to 2 lie before the first
  // result.
  if (bar < 0 || index < 0 || index >= result->results->GetSize()) return kPlotMissing;
  const double value = (*result->results)[index].value;
  if (IsPlotMissing(value)) return kPlotMissing;
  // The value as displayed, with its percent shift: 200 with a shift of 1.5 gives 203.
  return value + value * Shift(property) / 100;
}

// Finds the plot by its result number, not by the ids of GetValueNames, and passes over results
// whose extra is not 0.
double CIndicatorBase::GetPlotValue(int nResultId, int n) {
  if (nResultId == 0 || m_pFormResult == nullptr) return kPlotValueNone;
  CPtrArray* properties = GetPlotProperties();
  for (INT_PTR i = 0; i < m_pFormResult->GetSize(); ++i) {
    const SysLangPlotResults* result = ResultAt(m_pFormResult, i);
    if (result == nullptr || result->number != nResultId || result->extra != 0 || result->results == nullptr) continue;
    const auto* property =
        properties && i < properties->GetSize() ? static_cast<FormulaPlotProperty*>(properties->GetAt(i)) : nullptr;
    // The value shown n bars back from the last bar: a displaced plot shows there the point
    // its displacement moved to that bar.
    const int index = result->results->GetSize() - 1 - n - Displacement(property);
    // With 100 points and a displacement of 3, n = 0 reads index 96. A displacement of -3 would
    // read 102, past the end, and gives kPlotValueNone.
    if (n < 0 || index < 0 || index >= result->results->GetSize()) return kPlotValueNone;
    // The raw result, without the percent shift that GetPlotValueById adds.
    return (*result->results)[index].value;
  }
  return kPlotValueNone;
}

int CIndicatorBase::GetPlotKeyRange(LONGLONG* pFirst, LONGLONG* pLast) {
  LONGLONG first = 0, last = 0;
  bool any = false;
  for (INT_PTR i = 0; i < m_Layouts.GetSize(); ++i) {
    const PLOT_LAYOUT* layout = LayoutAt(static_cast<int>(i));
    const SysLangPlotResults* result = ResultAt(m_pFormResult, i);
    // A plot without points in the view has a negative firstIndex, which must not be used as an
    // index.
    if (layout->firstIndex < 0 || result == nullptr || result->results == nullptr) continue;
    const LONGLONG a = (*result->results)[layout->firstIndex].key, b = (*result->results)[layout->lastIndex].key;
    // The range spans the plots together: the earliest first key and the latest last key. With no
    // plot in view both outputs are set to 0 and the answer is 0.
    if (!any || a < first) first = a;
    if (!any || b > last) last = b;
    any = true;
  }
  if (pFirst) *pFirst = first;
  if (pLast) *pLast = last;
  return any ? 1 : 0;
}

int CIndicatorBase::GetRangeBetween(LONGLONG llFirst, LONGLONG llLast, double* pLow, double* pHigh, int nPlotId) {
  // The two ends may come in either order.
  if (llFirst > llLast) std::swap(llFirst, llLast);
  const int plot = nPlotId - kFirstPlotId;
  const SysLangPlotResults* result = ResultAt(m_pFormResult, plot);
  CPtrArray* properties = GetPlotProperties();
  if (result == nullptr || result->results == nullptr || properties == nullptr || plot >= properties->GetSize())
    return 0;
  const auto* property = static_cast<FormulaPlotProperty*>(properties->GetAt(plot));
  const int first = FindBarByKey(llFirst);
  // The earlier end must be the stamp of an existing bar. The later one need not be, as the loop
  // just stops at the first bar beyond it.
  if (first < 0) return 0;
  const int count = result->results->GetSize();
  const int d = Displacement(property);
  // Start values outside the usual range, so the first real value replaces both. They do not reach
  // the caller, because the outputs stay untouched when nothing was found.
  double low = 1e19, high = -1e18;
  bool found = false;
  CDataObjectArray* bars = m_pStock->GetStockDynamicList();
  for (int bar = first; bar < bars->GetSize() && CBasicChart::KeyStamp((*bars)[bar]) <= llLast; ++bar) {
    const int index = bar - d;
    if (index < 0 || index >= count) continue;
    const double raw = (*result->results)[index].value;
    if (IsPlotMissing(raw)) continue;
    const double value = raw + raw * Shift(property) / 100;
    low = std::min(low, value);
    high = std::max(high, value);
    found = true;
  }
  if (!found) return 0;
  if (pLow) *pLow = low;
  if (pHigh) *pHigh = high;
  return 1;
}

// The caller owns the list and its entries. Null means that memory ran out; an object without
// results gives an empty list.
CObList* CIndicatorBase::GetValueNames() {
  auto* list = new (std::nothrow) CObList;
  if (list == nullptr || m_pFormResult == nullptr) return list;
  const INT_PTR count = m_pFormResult->GetSize();
  try {
    for (INT_PTR i = 0; i < count; ++i) {
      CString name = m_SelectFormula.name;
      // A single plot goes by the formula's name alone. With several, a formula named MA gives "MA
      // : 1" with id 10, then "MA : 2" with id 11.
      if (count > 1) name.Format("%s : %d", m_SelectFormula.name.GetString(), static_cast<int>(i + 1));
      list->AddTail(new CChartValueName(name, kFirstPlotId + static_cast<int>(i)));
    }
  } catch (...) {
    while (!list->IsEmpty()) delete list->RemoveHead();
    delete list;
    return nullptr;
  }
  return list;
}

// Gives every plot the same colour and answers 1 only if at least one of them had another, so a
// caller can skip needless work.
int CIndicatorBase::SetColor(COLORREF clr, CCanvas*) {
  CPtrArray* properties = GetPlotProperties();
  int changed = 0;
  for (INT_PTR i = 0; properties && i < properties->GetSize(); ++i) {
    auto* property = static_cast<FormulaPlotProperty*>(properties->GetAt(i));
    if (property->color == clr) continue;
    property->color = clr;
    changed = 1;
  }
  return changed;
}

// The first plot stands for the object, even when the others differ in colour. Without plots the
// answer is 0, which is black.
COLORREF CIndicatorBase::GetColor() {
  CPtrArray* properties = GetPlotProperties();
  if (properties == nullptr || properties->GetSize() == 0) return 0;
  return static_cast<FormulaPlotProperty*>(properties->GetAt(0))->color;
}

int CIndicatorBase::GetPriceFormat() {
  FormulaScale* scale = GetScaleSetting();
  if (scale == nullptr) return 5;
  CSubCanvas* pane = GetSubCanvas();
  // An object on the price chart's scale shows that chart's decimals. The test ignores the flag
  // bits: 0x13 & 3 is 3, while mode 5 gives 1 and keeps its own pointPlace.
  if ((scale->scaleMode & 3) == 3 && pane) {
    CChartObject* main = pane->GetMergeMan()->FindMainMember(this);
    // Leaving out this object itself keeps the call from recursing without end.
    if (main && main != this) return main->GetPriceFormat();
  }
  return scale->pointPlace;
}

// Null tells GetPlotValueTexts to format plain numbers. In mode 3 the main chart of the merge
// group supplies the price notation, and the stock's own table serves if there is none.
CODE_INFO* CIndicatorBase::GetCodeInfo() {
  FormulaScale* scale = GetScaleSetting();
  if (scale == nullptr || (scale->scaleMode & 3) != 3) return nullptr;
  if (CSubCanvas* pane = GetSubCanvas())
    if (CChartObject* main = pane->GetMergeMan()->FindMainMember(this); main && main != this)
      return main->GetCodeInfo();
  return m_pStock ? m_pStock->GetChartCodeTable() : nullptr;
}

int CIndicatorBase::IsLogScale() {
  CSubCanvas* pane = GetSubCanvas();
  if (pane == nullptr) return 0;
  CMergeMan* merges = pane->GetMergeMan();
  const int group = merges->FindGroup(this);
  const CPtrArray* members = group >= 0 ? merges->GetGroup(group) : nullptr;
  for (INT_PTR i = 0; members && i < members->GetSize(); ++i) {
    auto* member = static_cast<CChartObject*>(members->GetAt(i));
    // The scale is logarithmic only through a price-type chart merged with this object. Skipping
    // this object avoids an endless call.
    if (member != this && dynamic_cast<CBasicChart*>(member) && member->IsLogScale() == 1) return 1;
  }
  return 0;
}

void CIndicatorBase::SetFlatValue(double dValue) {
  m_dFlatValue = dValue;
  m_bFlat = 1;
  // A value other than 0 counts as flat only inside the main merge group. Elsewhere 12.5 is still
  // remembered in m_dFlatValue, but with m_bFlat at 0.
  if (!legacykit::gIsEqual(dValue, 0, 2) && !IsInMainMergeGroup()) m_bFlat = 0;
}

int CIndicatorBase::PushScale(int nDepth, double dSpacing, int bAutoFit, int nScaleMode, double dViewLow,
                              double dViewHigh, double dNewLow, double dNewHigh) {
  FormulaScale* scale = GetScaleSetting();
  // The old state is stored before anything changes, so when Keep fails the scale is left as it
  // was.
  if (!scalepush::Keep(*GetScaleStack(), SCALE_STATE{nDepth, dSpacing, bAutoFit, nScaleMode, dViewLow, dViewHigh},
                       GetCanvas()))
    return 0;
  if (scale) {
    // Mode 2 takes its limits from scaleValue1 and scaleValue2. The flags stay, so 0x13 becomes
    // 0x12.
    scale->scaleMode = (scale->scaleMode & kModeFlags) | 2;
    scale->scaleValue1 = dNewLow;
    scale->scaleValue2 = dNewHigh;
  }
  // Calls the root class on purpose: the indicator's SetScaleMode would reset option2, while a
  // pushed scale leaves it as it was.
  CChartObject::SetScaleMode(2);
  return 1;
}

int CIndicatorBase::PopScale() {
  FormulaScale* scale = GetScaleSetting();
  CPtrList* stack = GetScaleStack();
  if (scale == nullptr || stack->IsEmpty()) return 0;
  // The last state pushed comes off first, and it is freed here.
  auto* state = static_cast<SCALE_STATE*>(stack->RemoveTail());
  // The mode comes from the saved state and the flags from the present one: saved 0x13 with 0x22
  // in force gives 0x23.
  scale->scaleMode = (state->scaleMode & ~kModeFlags) | (scale->scaleMode & kModeFlags);
  scale->scaleValue1 = state->viewLow;
  scale->scaleValue2 = state->viewHigh;
  delete state;
  CChartObject::SetScaleMode(scale->scaleMode & ~kModeFlags);
  return 1;
}

void CIndicatorBase::ApplyPlotProperty(CChartObject* pOther) {
  CSubCanvas* pane = GetSubCanvas();
  if (pOther == nullptr || pane == nullptr) return;
  pane->GetMergeMan()->AddMerge(this, pOther);
}

int CIndicatorBase::ValueToPercentY(double dValue, float fShift) { return GetYPos(dValue + dValue * fShift / 100); }

int CIndicatorBase::GetPlotValueTexts(LONGLONG llStamp, int nBarIndex, CStringArray* pNames, CStringArray* pTexts,
                                      CDWordArray* pColors) {
  // Appends one entry to each of the three arrays per plot shown, so they stay in step. The answer
  // is 1 if at least one plot had a real value.
  CPtrArray* properties = GetPlotProperties();
  if (m_pFormResult == nullptr || properties == nullptr) return 0;
  const CODE_INFO* code = GetCodeInfo();
  const int decimals = GetPriceFormat();
  int found = 0;
  for (INT_PTR i = 0; i < m_pFormResult->GetSize() && i < properties->GetSize(); ++i) {
    const SysLangPlotResults* result = ResultAt(m_pFormResult, i);
    const PLOT_LAYOUT* layout = LayoutAt(static_cast<int>(i));
    // Results with extra at 1 and plots without points in view get no row at all. A shown plot
    // without a value at this bar still gets one, reading N/A.
    if (result == nullptr || result->extra == 1 || layout == nullptr || layout->firstIndex < 0) continue;
    const auto* property = static_cast<FormulaPlotProperty*>(properties->GetAt(i));
    CString text = "N/A";
    COLORREF color = property->color;
    const int d = Displacement(property);
    const int index = nBarIndex - d;
    const CArrayEx<PLOT_RESULT>* points = result->results;
    // The stamp is checked only without displacement. At bar 50 a plot displaced by 2 shows point
    // 48, which carries the key of another bar and would fail the test.
    if (points && index >= 0 && index < points->GetSize() &&
        (d != 0 || llStamp == 0 || (*points)[index].key == llStamp)) {
      const PLOT_RESULT& point = (*points)[index];
      if (!IsPlotMissing(point.value)) {
        const double value = point.value + point.value * Shift(property) / 100;
        text = code ? legacykit::ConvertDoubleToString(value, code->notationBase, code->notationSubBase,
                                                       code->priceDecimals, 0)
                    : legacykit::ConvertDoubleToString(value, 1, 0, decimals, 0);
        // A colour of -1 on the point means that it has none of its own and the plot's colour
        // stands.
        if (point.color != -1) color = static_cast<COLORREF>(point.color);
        found = 1;
      }
    }
    pNames->Add(result->name);
    pTexts->Add(text);
    pColors->Add(color);
  }
  return found;
}

// ---- What the pane's value tags read -------------------------------------------------------

int CIndicatorBase::GetPlotCount() {
  CPtrArray* properties = GetPlotProperties();
  if (m_pFormResult == nullptr || properties == nullptr) return 0;
  // The shorter list decides, so an index below this count is valid for both results and
  // properties.
  return static_cast<int>(std::min(m_pFormResult->GetSize(), properties->GetSize()));
}

const FormulaPlotProperty* CIndicatorBase::GetPlotProperty(int nPlot) {
  CPtrArray* properties = GetPlotProperties();
  if (properties == nullptr || nPlot < 0 || nPlot >= properties->GetSize()) return nullptr;
  return static_cast<const FormulaPlotProperty*>(properties->GetAt(nPlot));
}

const CArrayEx<PLOT_RESULT>* CIndicatorBase::GetPlotPoints(int nPlot) {
  const SysLangPlotResults* result = ResultAt(m_pFormResult, nPlot);
  return result ? result->results : nullptr;
}

int CIndicatorBase::GetBarCount() const {
  CBasicChart* main = MainChart();
  return main ? main->GetBarCount() : 0;
}

int CIndicatorBase::ValueToY(double dValue, int) { return GetYPos(dValue); }

// ---- Value range ---------------------------------------------------------------------------

template <class Range>
int CIndicatorBase::ScanPlots(double* pMin, double* pMax, Range range) {
  // Needs results and properties to be present; CalcRange checks both before it scans. The bounds
  // go in as well as out, so the caller's starting range is carried from plot to plot.
  CPtrArray* properties = GetPlotProperties();
  int found = 0;
  for (INT_PTR i = 0; i < m_pFormResult->GetSize() && i < properties->GetSize(); ++i) {
    const SysLangPlotResults* result = ResultAt(m_pFormResult, i);
    const PLOT_LAYOUT* layout = LayoutAt(static_cast<int>(i));
    if (result == nullptr || result->extra == 1 || layout == nullptr || layout->firstIndex < 0) continue;
    int first = 0, last = 0;
    range(result, layout, first, last);
    m_nScanned += last - first + 1;
    // Work is done on copies, so a plot without usable values leaves the bounds as they were.
    double low = *pMin, high = *pMax;
    if (ScanPlotRange(first, last, &low, &high, result->results,
                      Shift(static_cast<FormulaPlotProperty*>(properties->GetAt(i))))) {
      *pMin = low;
      *pMax = high;
      found = 1;
    }
  }
  return found;
}

int CIndicatorBase::ScanLastPoint(double* pMin, double* pMax) {
  return ScanPlots(pMin, pMax, [](const SysLangPlotResults* result, const PLOT_LAYOUT*, int& first, int& last) {
    // Takes the newest result point whether or not it is in view, which is enough when just the
    // last bar has changed.
    first = last = result->results->GetSize() - 1;
  });
}

// Scans nCount points of each layout range: from its start (nFrom 0) or up to its end
// (nFrom -1); nCount < 0 scans the whole range.
int CIndicatorBase::ScanLayouts(double* pMin, double* pMax, int nFrom, int nCount) {
  auto range = [nFrom, nCount](const SysLangPlotResults*, const PLOT_LAYOUT* layout, int& first, int& last) {
    first = layout->firstIndex;
    last = layout->lastIndex;
    // For a layout from 40 to 99 and a count of 6, this gives 40 to 45 from the start or 94 to 99
    // from the end. The limits keep a large count inside the layout.
    if (nCount < 0) return;
    if (nFrom == 0)
      last = std::min(last, first + nCount - 1);
    else
      first = std::max(first, last - nCount + 1);
  };
  return ScanPlots(pMin, pMax, range);
}

int CIndicatorBase::ScanAllLayouts(double* pMin, double* pMax) { return ScanLayouts(pMin, pMax, 0, -1); }

void CIndicatorBase::CalcRange() {
  // The layouts must be current first, since the scans and the view test below read their index
  // ranges.
  LayoutPlots();
  m_nScanned = 0;
  // The flat state of the last pass is saved before it is reset, because it decides whether that
  // range can serve as a starting point.
  const int wasFlat = m_bFlat;
  const double oldFlat = m_dFlatValue;
  m_bFlat = 0;
  m_dFlatValue = kPlotMissing;
  FormulaScale* scale = GetScaleSetting();
  if (m_pFormResult == nullptr || GetPlotProperties() == nullptr || scale == nullptr || m_Layouts.GetSize() == 0) {
    m_bFlat = 1;
    m_bLogScale = IsLogScale();
    return;
  }
  CXPoint* xpoint = GetXPoint();
  double low = 0, high = 0;
  switch (m_nScaleMode) {
    // Mode 0 uses the whole run's range, so scrolling does not change it.
    case 0:
      CalcPlotRange(-1, -1, &low, &high);
      SetDataRange(low, high);
      SetViewRange(low, high);
      scale->scaleValue1 = low;
      scale->scaleValue2 = high;
      break;
    case 1:
    case 3:
    case 5: {
      bool flat = wasFlat != 0;
      bool decided = false;  // the range is known without a scan of the view
      bool found = false;
      bool keepFlat = false;  // -100..100 of an object without values
      // On a relayout the last range is extended by the newest point instead of scanning the view
      // again.
      if (xpoint && xpoint->GetRelayout()) {
        bool rescan = false;
        // A flat range on screen was widened artificially. Starting from the value itself avoids
        // keeping that band: a plot flat at 200 begins again at 200, not at 190 to 210.
        if (flat) {
          low = oldFlat != kPlotMissing ? oldFlat : 1e19;
          high = oldFlat != kPlotMissing ? oldFlat : -1e18;
        } else {
          GetScaleRange(&low, &high);
          // A range of 0 to 0 means that none has been set yet. Marking it flat forces the full
          // scan below.
          if (low == 0 && high == 0) rescan = flat = true;
        }
        if (!rescan) {
          decided = found = true;
          if (!ScanLastPoint(&low, &high) && flat) {
            if (oldFlat != kPlotMissing) {
              low = high = oldFlat;
            } else {
              keepFlat = true;
            }
          }
        }
      }
      if (!decided) {
        low = 1e19;
        high = -1e18;
        int viewFirst = INT_MAX, viewLast = INT_MIN;
        for (INT_PTR i = 0; i < m_Layouts.GetSize(); ++i) {
          const PLOT_LAYOUT* layout = LayoutAt(static_cast<int>(i));
          if (layout->firstIndex < 0) continue;
          viewFirst = std::min(viewFirst, layout->firstIndex);
          viewLast = std::max(viewLast, layout->lastIndex);
        }
        const int lowIndex = GetLowValueIndex(), highIndex = GetHighValueIndex();
        // While the old lowest and highest points are still in view, the old range still holds for
        // the points already shown.
        const bool inside =
            lowIndex >= viewFirst && lowIndex <= viewLast && highIndex >= viewFirst && highIndex <= viewLast;
        const int delta = xpoint ? xpoint->GetLastScrollDelta() : 0;
        // New bar spacing, a flat range or an extreme that has left the view makes the stored
        // range useless, so everything in view is scanned.
        if ((xpoint && xpoint->GetSpacingChanged()) || flat || !inside) {
          found = ScanAllLayouts(&low, &high) != 0;
        } else {
          GetScaleRange(&low, &high);
          // Only the bars a scroll brought into view: at the left for a scroll to earlier
          // bars, at the right for one to later bars.
          if (delta != 0) ScanLayouts(&low, &high, delta < 0 ? 0 : -1, std::abs(delta) + 1);
          found = true;
        }
      }
      if (!found || keepFlat) {
        low = -100;
        high = 100;
        m_bFlat = 1;
      } else if (legacykit::gIsEqual(low, high, GetPriceFormat())) {
        // The true value is kept before the range is widened, for the next pass to start from.
        m_dFlatValue = low;
        m_bFlat = 1;
        if (legacykit::gIsEqual(low, 0, 2)) {
          low = -100;
          high = 100;
        } else {
          const double factor = static_cast<float>(0.05);
          const double value = low;
          // Five percent each way gives the flat line some height: 200 is shown in about 190 to
          // 210.
          low = value - value * factor;
          high = value + value * factor;
        }
      }
      // A negative flat value comes out reversed: -200 gives a low of about -190 and a high of
      // about -210.
      if (high < low) std::swap(low, high);
      // The next pass reads this range back through GetScaleRange when it can do without a full
      // scan.
      SetScaleRange(low, high);
      SetViewRange(low, high);
      scale->scaleValue1 = low;
      scale->scaleValue2 = high;
      break;
    }
    case 2:
      // Fixed limits, as PushScale sets them; nothing is scanned.
      SetViewRange(scale->scaleValue1, scale->scaleValue2);
      break;
    default: break;
  }
  m_bLogScale = IsLogScale();
}
