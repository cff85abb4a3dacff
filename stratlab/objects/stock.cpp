/*
 * Holds one chart series together: its price chart, its formula objects and its drawing tools,
 * which it owns and frees. The price chart is attached to the bars of the base class and to the
 * canvas's shared x axis, and the formulas run over those bars. Formula objects leave through
 * DeleteFormulaChart and tools through DeleteToolObject, which between them keep the selection,
 * the registry and the price-line count in step. The drawing layers need the order formulas, bar
 * marks, tools: the first fills the mark list, the second paints it and the third empties it.
 */
#include "stratlab/objects/stock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/afxstate.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/shell/formularegistry.h"
#include "stratlab/shell/systemchart.h"
#include "stratlab/graphs/optvalmanager.h"
#include "stratlab/objects/profitchart.h"
#include "stratengine/ifsystemchart.h"
#include "stratengine/settings.h"
#include "stratengine/tradepage.h"
#include "stratlab/tools/temp/temp_tools.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/paintbar.h"
#include "stratlab/objects/showme_barpattern.h"
#include "stratlab/objects/system.h"
#include "stratlab/graphs/simoptcalcthread.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "stratlab/series/subcanvas.h"
#include "legacykit.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/drawobject.h"
#include "stratlab/series/pricechart.h"
#include "stratlab/series/volumechart.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/automatic/automatic_tools.h"
#include "stratlab/tools/counting/counting_bar.h"
#include "stratlab/tools/counting/fibonacci_line.h"
#include "stratlab/tools/elliott/elliott_wave.h"
#include "stratlab/tools/fibonacci/fibonacci_arc.h"
#include "stratlab/tools/fibonacci/fibonacci_retracement.h"
#include "stratlab/tools/gann/gann_fan.h"
#include "stratlab/tools/gann/gann_line.h"
#include "stratlab/tools/levels/level_tools.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/pictures/pictures.h"
#include "stratlab/tools/pitchfork/andrews_pitchfork.h"
#include "stratlab/tools/regression/regression_tools.h"
#include "stratlab/tools/shapes/ellipse.h"
#include "stratlab/tools/shapes/rectangle.h"
#include "stratlab/tools/speedresistance/speed_resistance_arc.h"
#include "stratlab/tools/speedresistance/speed_resistance_fan.h"
#include "stratlab/tools/text/text_tool.h"

IMPLEMENT_DYNCREATE(CStock, CStockBase)

namespace {

// The labels of a bar's data; the first names the item.
constexpr UINT kItemNameLabels = 60327;

// The code string of a record: its full code without the blank padding.
CString CodeOf(const CODE_INFO& code) {
  // The field may be full without a terminating zero, so the search for the end stops at its size.
  // Padding blanks after the code are then cut; blanks inside it stay.
  CString text(code.fullCode, static_cast<int>(strnlen(code.fullCode, sizeof code.fullCode)));
  text.TrimRight(' ');
  return text;
}

// The file name of a path without folder and extension.
CString FileTitleOf(LPCSTR lpszPath) {
  CString path(lpszPath ? lpszPath : "");
  // Either separator may come last, so the later of the two positions counts. Without one both are
  // -1 and Mid(0) takes the whole text. "dir\a.b.qsg" gives "a.b": just the last dot ends the
  // name.
  const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  CString name = path.Mid(slash + 1);
  const int dot = name.ReverseFind('.');
  return dot >= 0 ? name.Left(dot) : name;
}

bool HasExtension(LPCSTR lpszPath, LPCSTR lpszExtension) {
  const CString path(lpszPath ? lpszPath : "");
  const int dot = path.ReverseFind('.');
  return dot >= 0 && path.Mid(dot).CompareNoCase(lpszExtension) == 0;
}

}  // namespace

CStock::CStock() : m_pOwner(nullptr), m_dSingleValue(kChartNoValue) { ResetChartProperty(m_Property); }

CStock::CStock(CWnd* pOwner) : CStock() { m_pOwner = pOwner; }

// Formula objects go first, while the price chart and the tools still exist. DeleteFormulaChart is
// called rather than RemoveFormulaChart, because the latter keeps a simulation with a profit chart
// in the list and this loop would then not end.
CStock::~CStock() {
  m_FixedRanges.clear();
  CObList* list = GetFormulaChartObjectList();
  CCanvas* canvas = GetCanvas();
  while (!list->IsEmpty()) {
    CObject* object = list->GetHead();
    auto* formula = dynamic_cast<CFormulaChart*>(object);
    // Name and kind are read before the object is deleted; the canvas needs them afterwards to
    // bring the objects of that name up to date.
    const CString name = formula ? formula->GetName() : CString();
    const int kind = GetFormulaKind(object);
    DeleteFormulaChart(object);
    if (canvas) canvas->UpdateSystemObjectsByName(name, kind);
  }
  RemoveAllToolObjects();
  delete m_pPriceChart;
  m_pPriceChart = nullptr;
  m_OptimizeInputs.clear();
  RemoveTmpDynamicData();
}

void CStock::SetPriceValues(double dFirst, double dSecond) {
  if (dFirst == m_PriceMaster.upperLimit && dSecond == m_PriceMaster.lowerLimit) return;
  AFX_MANAGE_STATE(static_cast<AFX_MODULE_STATE*>(CSystemChart::GetModuleState()));
  m_PriceMaster.upperLimit = dFirst;
  m_PriceMaster.lowerLimit = dSecond;
  if (CCanvas* canvas = GetCanvas()) canvas->RedrawAll();
}

int CStock::GetChartPeriodKind() { return m_Property.request.bongjugi_kind; }
CODE_INFO* CStock::GetChartCodeTable() { return &m_Property.code; }
int CStock::GetDownRevisionPriceFlag() { return m_Property.request.sujungjuga; }
int CStock::GetGabRevisionPriceFlag() { return m_Property.request.buntickgap; }
int CStock::GetChartKind() { return m_Property.request.chartkind; }
int CStock::GetChartPeriod() { return m_Property.request.bongjugi; }

LONG CStock::GetMarketKind() {
  // The market flag '0' of the code overrides the requested market: such a code answers 1 whatever
  // the request says.
  if (m_Property.code.marketTime.marketKind == '0') return 1;
  return m_Property.request.marketKind;
}

LONG CStock::GetShiftMarketTime() { return m_Property.request.openingShift; }
int CStock::GetDataReqCnt() { return m_Property.request.bongcount; }
void CStock::ReCalcTools() {
  for (POSITION pos = m_ToolList.GetHeadPosition(); pos;) {
    auto* tool = dynamic_cast<CAutoTool*>(m_ToolList.GetNext(pos));
    const int kind = tool ? tool->GetObjectKind() : 0;
    if (kind == TOOL_KIND_AUTO_TREND || kind == TOOL_KIND_SR_ANALYSIS) tool->Recalculate();
  }
}
int CStock::GetDataOnlyToday() { return m_Property.request.buntickgap_today; }
CWnd* CStock::GetMainWnd() { return m_pOwner; }
int CStock::GetFormulaKind(CObject* pObject) {
  auto* formula = dynamic_cast<CFormulaChart*>(pObject);
  return formula ? formula->GetObjectKind() : 0;
}
int CStock::IsFormulaHideMode(CObject* pObject) {
  auto* chart = dynamic_cast<CChartObject*>(pObject);
  return chart ? chart->GetHiddenFlag() : 0;
}

int CStock::GetSideText(CString& strText) {
  const CHART_REQUEST_INFO& request = m_Property.request;
  if (request.bongjugi_kind == 0 && request.bongjugi == 1) return 0;
  strText = legacykit::LoadResString(request.buntickgap_today ? 61121 : 61119);
  return 1;
}

int CStock::UpdateFormulaChart() {
  CObList* list = GetFormulaChartObjectList();
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    auto* formula = dynamic_cast<CFormulaChart*>(list->GetNext(pos));
    if (!formula) continue;
    try {
      if (GetChartKind() != 0)
        formula->NotifyStockDynamicListChange(1);
      else
        formula->UpdateStockDynamicList(1, 0, 1);
    } catch (CTivException* e) {
      // An error in one formula is dropped so that the following ones still get their update. An
      // MFC exception caught by pointer has to be deleted by its catcher.
      e->Delete();
    }
  }
  return 1;
}

// Answers 1 when nothing had to go and 0 when a formula was removed. A formula without a body is
// passed over; one that answers 0 to the notification is removed, and the canvas is told to
// recalculate. GetNext moves pos on before the removal, so the loop does not stand on a deleted
// node.
int CStock::CalcFormulaDrawResult(int nMode) {
  CObList* list = GetFormulaChartObjectList();
  CCanvas* canvas = GetCanvas();
  int removed = 0;
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    auto* formula = dynamic_cast<CFormulaChart*>(list->GetNext(pos));
    if (!formula || !CFormulaManager::IsExistFomulaBody(formula->GetSelectFormula())) continue;
    if (formula->NotifyStockDynamicListChange(nMode) != 0) continue;
    if (canvas && canvas->GetSelectObject() == formula) canvas->SetSelectObject(nullptr);
    RemoveFormulaChart(formula);
    removed = 1;
    if (canvas) canvas->SetRecalcFlag(1);
  }
  return removed ? 0 : 1;
}

void CStock::CheckRemoveDynamicList(CDataObjectArrayPtr pMain, CDataObjectArrayPtr pDaily) {
  if (CCanvas* canvas = GetCanvas()) canvas->ForgetSeriesBars(this, pMain, pDaily);
  // Bars replaced by others go now: a chart still showing them shows the new ones before the
  // series' formulas run again over it.
  CBasicChart* chart = GetBasicChart();
  CDataObjectArrayPtr current = GetStockDynamicList();
  if (chart && pMain && current && pMain != current && chart->GetData() == pMain) chart->SetData(current);
}

void CStock::GetEntireMinMax(double& dLow, double& dHigh) {
  dLow = dHigh = 0;
  if (m_pPriceChart) m_pPriceChart->GetDataRange(&dLow, &dHigh);
}

void CStock::SetEntireMinMax(double dLow, double dHigh) {
  if (m_pPriceChart) m_pPriceChart->SetDataRange(dLow, dHigh);
}

void CStock::MakeSDataInfo(int nPeriods, int nCodeRecord) {
  CStockBase::MakeSDataInfo(nPeriods, nCodeRecord);
  if (nCodeRecord) UpdateMarketKindText();
}

void CStock::UpdateMarketKindText() {
  CString text("0");
  const char flag = m_Property.code.marketTime.marketKind;
  CCanvas* canvas = GetCanvas();
  CIFSystemChart* host = canvas ? canvas->GetHost() : nullptr;
  if (flag != '0' && host) {
    CPtrArray entries;
    if (host->TivSetEXTAction(100, &entries) == 0) entries.RemoveAll();
    // For flag '9' the host's first entry takes part in the search; for other flags it is skipped.
    // The loop does not stop at a match, so of several entries with the requested market the last
    // one gives the text.
    for (INT_PTR i = flag == '9' ? 0 : 1; i < entries.GetSize(); ++i) {
      const auto* entry = static_cast<const HostListEntry*>(entries[i]);
      if (entry && entry->nValue == m_Property.request.marketKind) text = entry->strText;
    }
    // The entries handed over by the host are freed here, after the matching text has been copied.
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) delete static_cast<HostListEntry*>(entries[i]);
  }
  SetStrMarketKind(text);
}

int CStock::DrawAutoUpdate() {
  int appended = 0, removed = 0;
  const int status = GetAutoUpdateStatus(appended, removed);
  CCanvas* canvas = GetCanvas();
  auto* chart = dynamic_cast<CBasicChart*>(m_pPriceChart);
  if (status == 0 || !canvas || !chart) return 0;
  if (status == 2 && appended > 0) canvas->NotifyListenersBarAppended(this);
  if (GetChartKind() != 0 && removed > 0) {
    // Bars were replaced: the price-only chart is built again; a chart that cannot take the
    // newest bar loses it.
    try {
      chart->SetData(GetStockDynamicList());
    } catch (CTivException* e) {
      e->Delete();
      CDataObjectArray* bars = GetStockDynamicList();
      if (bars && bars->GetSize() > 0) bars->RemoveAt(bars->GetSize() - 1, 1);
      return 0;
    }
    return 1;
  }
  if (auto* derived = dynamic_cast<CPriceChart*>(chart)) {
    derived->FollowBars(GetStockDynamicList(), status == 2 ? appended : 0);
    return 1;
  }
  if (auto* volume = dynamic_cast<CVolumeChart*>(chart)) {
    volume->BuildLevels(GetStockDynamicList(), status == 2 ? appended : 0);
    return 1;
  }
  if (GetChartKind() == 0 && status == 2 && appended > 0) {
    // New bars: their stamps join the shared axis, and the chart's index follows.
    const CHART_REQUEST_INFO& request = m_Property.request;
    int seconds = 0;
    // The seconds per bar follow from the period: for kinds 1 and 5 the period itself, for kind 4
    // 86400 times it, so a period of 3 gives 259200 and a period of 0 still counts as 1. Other
    // kinds pass 0.
    if (request.bongjugi_kind == 1 || request.bongjugi_kind == 5) seconds = request.bongjugi;
    if (request.bongjugi_kind == 4) seconds = 86400 * std::max(1, request.bongjugi);
    CDataObjectArray* bars = GetStockDynamicList();
    const int count = bars ? static_cast<int>(bars->GetSize()) : 0;
    // New bars stand at the end of the array: with 300 bars and 2 appended, indexes 298 and 299
    // join the axis. The lower bound of 0 covers a count smaller than appended.
    for (int i = std::max(0, count - appended); i < count; ++i)
      canvas->GetXPoint()->AddRealTimeBar(CBasicChart::KeyStamp(bars->GetAt(i)), seconds);
  }
  chart->UpdateIndexFrom(-1, 1);
  if (GetChartKind() == 0 && status == 2) {
    // The other series' charts follow the grown axis; with auto-fit the view keeps every bar.
    CObList* series = canvas->GetStockList();
    for (POSITION pos = series->GetHeadPosition(); pos;) {
      auto* other = dynamic_cast<CStock*>(series->GetNext(pos));
      CBasicChart* otherChart = other && other != this ? other->GetBasicChart() : nullptr;
      // The series share one axis, so indexes held by the other charts would no longer fit it
      // without this step. Charts of another kind or without data are passed over.
      if (otherChart && other->GetChartKind() == 0 && otherChart->GetData()) otherChart->UpdateIndexFrom(-1, 1);
    }
    if (canvas->GetCanvasProperty()->etc.AutoSize) {
      int n = 0;
      canvas->GetXPoint()->GetDateTimeList(n);
      // The count is read after the axis has grown; taken earlier it would leave the new bars out.
      canvas->SetFitBarCount(n);
    }
  }
  return 1;
}

void CStock::SetProperty(void* pProperty) {
  if (!pProperty) return;
  // The record is copied as raw bytes, so the pointer has to lead to a whole CHART_PROPERTY. The
  // code string is derived again because it would otherwise still name the old code.
  std::memcpy(&m_Property, pProperty, sizeof m_Property);
  m_strCode = CodeOf(m_Property.code);
}

void CStock::SetChartProperty(CHART_PROPERTY property) {
  // Both comparisons are made before the copy below, because now refers to the member that is
  // about to be overwritten. Display and axis changes alone do not rebuild the data information.
  const bool codeChanged = std::memcmp(property.code.shortCode, m_Property.code.shortCode, 40) != 0;
  const CHART_REQUEST_INFO& now = m_Property.request;
  const CHART_REQUEST_INFO& next = property.request;
  const bool requestChanged = next.chartkind != now.chartkind || next.bongjugi_kind != now.bongjugi_kind ||
                              next.bongjugi != now.bongjugi || next.marketKind != now.marketKind;
  m_Property.request = property.request;
  m_Property.display = property.display;
  m_Property.yaxis = property.yaxis;
  m_Property.code = property.code;
  std::memcpy(m_Property.reserved, property.reserved, sizeof m_Property.reserved);
  if (requestChanged || codeChanged) MakeSDataInfo(requestChanged ? 1 : 0, codeChanged ? 1 : 0);
}

void CStock::SetFixedRangeList(const FIXED_RANGE_LIST* pList) {
  if (pList == nullptr) return;
  // A null list changes nothing. An empty one first clears the kept ranges and then throws, so the
  // old list is gone in that case as well.
  ClearFixedRangeList();
  if (pList->count <= 0 || pList->entries == nullptr) AfxThrowInvalidArgException();
  m_FixedRanges.assign(pList->entries, pList->entries + pList->count);
  m_Property.yaxis.yaxis_format = 2;
  // The axis runs from the low of the first entry to the high of the last, which spans the ranges
  // when they come in ascending order: 0 to 10 and 10 to 30 give 0 to 30.
  m_Property.yaxis.yaxis_minvalue = m_FixedRanges.front().low;
  m_Property.yaxis.yaxis_maxvalue = m_FixedRanges.back().high;
}

// Makes this series a reference series for the code and answers its number, or 0 when the pane,
// the canvas's host, the code or the host's record of the code is missing. Those checks come
// first, so a refusal changes nothing here.
int CStock::InitRefStock(CSubCanvas* pPane, LPCSTR lpszCode) {
  CCanvas* canvas = GetCanvas();
  CIFSystemChart* host = canvas ? canvas->GetHost() : nullptr;
  CODE_INFO code = {};
  if (!pPane || !host || !lpszCode || host->TivGetCodeInfo(lpszCode, &code) == 0) return 0;
  const int number = AssignReferenceNumber();
  m_Property.code = code;
  CBasicChart* chart = NewPriceChart();
  SetPriceChart(chart);
  MakeSDataInfo(1, 1);
  m_strCode = CodeOf(m_Property.code);
  if (m_pMainData == nullptr) {
    try {
      m_pMainData = new CDataObjectArray;
    } catch (const std::bad_alloc&) {
      legacykit::AfxThrowMemoryTivException();
    }
  }
  chart->Attach(m_pMainData, canvas->GetXPoint(), pPane);
  return number;
}

int CStock::InitRefStockEx(int nMode, LPCSTR lpszCode, int nPane) {
  CCanvas* canvas = GetCanvas();
  CSubCanvas* pane = canvas ? canvas->GetSubCanvasAt(nPane) : nullptr;
  const int kept = m_nReferenceNo;
  if (InitRefStock(pane, lpszCode) == 0) return 0;
  // InitRefStock has given a new number; mode 1 puts the old one back. With 5 before and 2 as the
  // lowest free number, mode 1 answers 5 and the other modes answer 2.
  if (nMode == 1) m_nReferenceNo = kept;
  if (nMode != 0 && m_pDailyData == nullptr) {
    try {
      m_pDailyData = new CDataObjectArray;
    } catch (const std::bad_alloc&) {
      legacykit::AfxThrowMemoryTivException();
    }
  }
  return m_nReferenceNo;
}

// Finds the lowest number from 1 to 99 that no other reference series of the canvas holds: with 1,
// 2 and 4 taken it is 3. The series itself is left out of the comparison, so it can get its own
// number again. Without a canvas the answer is 1; with all 99 taken the number becomes 0 and the
// error is thrown.
int CStock::AssignReferenceNumber() {
  CCanvas* canvas = GetCanvas();
  for (int n = 1; n <= 99; ++n) {
    bool taken = false;
    for (POSITION pos = canvas ? canvas->GetStockList()->GetHeadPosition() : nullptr; pos && !taken;) {
      auto* other = dynamic_cast<CStockBase*>(canvas->GetStockList()->GetNext(pos));
      taken = other && other != this && other->IsReferenceStock() && other->GetReferenceStockNo() == n;
    }
    if (!taken) {
      m_nReferenceNo = n;
      return n;
    }
  }
  m_nReferenceNo = 0;
  AfxThrowGeneralTivException(TIVMSG_TOO_MANY_REFERENCE_SERIES);
}

// ---- Series from bars ------------------------------------------------------------------------

template <class Build, class Undo>
void CStock::MakePriceChart(CSubCanvas* pPane, Build build, Undo undo) {
  SetPriceChart(nullptr);
  CBasicChart* chart = NewPriceChart();
  // Set before build runs, so that code which build may call back finds the new chart. The chart
  // has no x mapping yet, and SetRevisionPriceData passes over it for that reason.
  m_pPriceChart = chart;
  try {
    build();
    CCanvas* canvas = GetCanvas();
    chart->Attach(m_pMainData, canvas ? canvas->GetXPoint() : nullptr, pPane);
  } catch (CTivException*) {
    // The member is cleared first so that nothing reaches the chart through it while it is taken
    // out of its pane and deleted. undo then takes back what build left behind, and the error goes
    // on.
    m_pPriceChart = nullptr;
    chart->SetSubCanvas(nullptr);
    delete chart;
    undo();
    throw;
  }
}

void CStock::CreateMainStock(int, CDataObjectArray* pMain, CDataObjectArray* pDaily, CHART_PROPERTY property,
                             CSubCanvas* pPane) {
  m_Property = property;  // the chart kind of the new price chart
  // On failure no bars are freed here: the undo step is empty. CreateRefStock differs, removing
  // both arrays and clearing their pointers so that no freed array stays referenced.
  MakePriceChart(pPane, [&] { CreateStockBase(pMain, pDaily, &property); }, [] {});
  RenewMergeState();
}

void CStock::CreateRefStock(int, CDataObjectArray* pBars, CHART_PROPERTY property, CSubCanvas* pPane) {
  SetProperty(&property);
  MakePriceChart(pPane, [&] { CreateRefStockBase(pBars); }, [this] {
    RemoveDynamicData(m_pMainData, m_pDailyData);
    m_pMainData = m_pDailyData = nullptr;
  });
  RenewMergeState();
}

void CStock::RenewMergeState() {
  CSubCanvas* pane = m_pPriceChart ? m_pPriceChart->GetSubCanvas() : nullptr;
  if (pane == nullptr) return;
  CChartObject* linked = m_pPriceChart->GetLinkedChart(1);
  // A linked chart in scale mode 3 shares its scale with the price chart, so the log setting is
  // matched before the two are joined; with another linked chart or none, a left-over merge is
  // taken out.
  if (linked && linked != m_pPriceChart && linked->GetScaleMode() == 3) {
    int logScale = m_Property.yaxis.yaxis_away;
    m_pPriceChart->SyncLogScale(linked, &logScale);
    pane->GetMergeMan()->AddMerge(m_pPriceChart, linked);
  } else {
    pane->GetMergeMan()->RemoveMerge(m_pPriceChart);
  }
}

int CStock::SetRevisionPriceData(int nMode, int nUpdateMode, int nQuick) {
  const int revised = CStockBase::SetRevisionPriceData(nMode, nUpdateMode, nQuick);
  if (revised && nMode == 1) {
    // A chart still being made loads its bars itself.
    CBasicChart* chart = GetBasicChart();
    // A chart without an x mapping has not been attached and is skipped. Kind 0 gets no new
    // SetData here; the other kinds are handed the revised bars again.
    if (GetChartKind() != 0 && chart && chart->GetXPoint()) chart->SetData(m_pMainData);
    if (CCanvas* canvas = GetCanvas())
      if (CXPoint* xpoint = canvas->GetXPoint()) xpoint->SetSpacingChanged(1);
  }
  return revised;
}

void CStock::RemoveTmpDynamicData() {
  delete m_pTmpData;  // the bars are records of the array
  m_pTmpData = nullptr;
  m_OptimizeInputs.clear();
}

void* CStock::GetProperty() { return &m_Property; }

CSystem* CStock::GetSystemChart() {
  for (POSITION pos = m_FormulaList.GetHeadPosition(); pos;) {
    CObject* object = m_FormulaList.GetNext(pos);
    const int kind = GetFormulaKind(object);
    if (kind != FORMULA_OBJECT_STRATEGY && kind != FORMULA_OBJECT_SIMULATION) continue;
    // A hidden strategy is passed over as long as entries follow it in the list. In the last place
    // pos is already null, so it answers even when hidden. Without a match the result is null.
    if (IsFormulaHideMode(object) && pos != nullptr) continue;
    return dynamic_cast<CSystem*>(object);
  }
  return nullptr;
}

CBasicChart* CStock::GetBasicChart() const { return dynamic_cast<CBasicChart*>(m_pPriceChart); }

// The owner is held as a plain window and may be null or no canvas, so users of this answer have
// to allow for null.
CCanvas* CStock::GetCanvas() const { return dynamic_cast<CCanvas*>(m_pOwner); }

void CStock::SetPriceChart(CChartObject* pChart) {
  // The same chart given again must not be deleted, hence the test. A different one replaces the
  // old chart, which is freed, and belongs to the series from then on.
  if (pChart == m_pPriceChart) return;
  delete m_pPriceChart;
  m_pPriceChart = pChart;
}

void CStock::AddPreClose(STOCKDYNAMIC* pBar) {
  if (CBasicChart* chart = GetBasicChart(); chart && pBar) chart->AppendDayClose(*pBar);
}

void CStock::InsertPreClose(int nKey, double dValue, int nDecimals) {
  if (CBasicChart* chart = GetBasicChart()) chart->InsertDayClose(nKey, dValue, nDecimals);
}

int CStock::SetLogScale(int bLog) {
  m_Property.yaxis.yaxis_away = bLog ? 1 : 0;
  return m_Property.yaxis.yaxis_away;
}

// Chooses a price step that cuts the range into about nCount parts and is a multiple of the tick
// size valid at the low end. Low 1000, high 1500, tick 5 and nCount 10: the range holds 100 ticks,
// more than 10, so the step is 5 * (10 + 1) = 55. With nCount 200 the tick itself, 5, is the step.
double CStock::GetAverageStep(double dLow, double dHigh, int nCount) {
  if (nCount <= 0) return 0.0;
  const CPtrArray* table = GetPriceScaleArray();
  const INT_PTR levels = table ? table->GetSize() : 0;
  if (levels == 0) return std::fabs(dHigh - dLow) / nCount;
  // Each level is a price bound and the tick size below it.
  auto tick = [table](INT_PTR i) { return static_cast<const double*>(table->GetAt(i))[1]; };
  // The first usable level whose bound is not below dLow gives the tick: with bounds 1000 and 5000
  // and a low of 3000 it is the second one's. This relies on bounds in ascending order.
  INT_PTR first = -1;
  // A level whose tick is not above 0 would make the step endless: it is skipped.
  for (INT_PTR i = 0; i < levels && first < 0; ++i)
    if (static_cast<const double*>(table->GetAt(i))[0] >= dLow && tick(i) > 0) first = i;
  // When no level fits, for instance with a low above the last bound, 0.1 serves as the tick.
  double d = first >= 0 ? tick(first) : 0.1;
  if (!(d > 0)) return std::fabs(dHigh - dLow) / nCount;  // a table without usable ticks
  double e = std::trunc((dHigh - dLow) / d);
  // The range is smaller than one tick, so another is tried: the tick of the level before, or a
  // fifth of the current one when first is 0 or -1.
  if (e <= 0) {
    d = first > 0 ? tick(first - 1) : d / 5;
    if (!(d > 0)) return std::fabs(dHigh - dLow) / nCount;
    e = std::trunc((dHigh - dLow) / d);
  }
  // The added 1 makes up for the fraction that floor drops: 25 ticks in 10 parts need 3 ticks
  // each, as 2 would give more than 12 parts.
  return e > nCount ? d * (std::floor(e / nCount) + 1) : d;
}

namespace {
bool IsDrawOrder(CCanvas* pCanvas) { return pCanvas && pCanvas->GetCanvasProperty()->etc.IsDrawOrder != 0; }
}  // namespace

void CStock::DrawPriceLayer(CDC* pDC) {
  CSubCanvas* pane = m_pPriceChart ? m_pPriceChart->GetSubCanvas() : nullptr;
  if (pane == nullptr || pane->GetDisplayMode() != 0) return;
  DrawFormulaFills(pDC);
  // With the draw-order setting on, a price chart that is first in its pane is not drawn here;
  // DrawFormulaLayer applies the same rule to formula objects.
  if (IsDrawOrder(GetCanvas()) && pane->GetFirstObject() == m_pPriceChart) return;
  m_pPriceChart->Draw(pDC);
}

void CStock::DrawFormulaFills(CDC* pDC) {
  CObList* formulas = GetFormulaChartObjectList();
  for (POSITION pos = formulas->GetHeadPosition(); pos;)
    if (auto* object = dynamic_cast<CFormulaChart*>(formulas->GetNext(pos))) object->DrawFillsXor(pDC);
}

void CStock::DrawFormulaLayer(CDC* pDC) {
  const bool order = IsDrawOrder(GetCanvas());
  CSubCanvas* pricePane = m_pPriceChart ? m_pPriceChart->GetSubCanvas() : nullptr;
  const bool priceFirst = pricePane && pricePane->GetFirstObject() == m_pPriceChart;
  CObList* formulas = GetFormulaChartObjectList();
  for (POSITION pos = formulas->GetHeadPosition(); pos;) {
    auto* object = dynamic_cast<CChartObject*>(formulas->GetNext(pos));
    if (object == nullptr) continue;
    const int kind = object->GetObjectKind();
    if (priceFirst && order && (kind == FORMULA_OBJECT_SHOWME || kind == FORMULA_OBJECT_PAINTBAR)) {
      // With draw order on and the price chart first in its pane, ShowMe and PaintBar objects are
      // collected instead of drawn; DrawBarMarks paints them afterwards.
      m_BarMarks.Add(object);
      continue;
    }
    CSubCanvas* pane = object->GetSubCanvas();
    if (pane == nullptr || pane->GetDisplayMode() != 0) continue;
    if (order && pane->GetFirstObject() == object) continue;
    object->Draw(pDC);
  }
}

void CStock::DrawBarMarks(CDC* pDC) {
  // The list holds plain pointers from DrawFormulaLayer, so no collected formula may be deleted
  // between the two calls.
  for (INT_PTR i = 0; i < m_BarMarks.GetSize(); ++i) static_cast<CChartObject*>(m_BarMarks[i])->Draw(pDC);
}

void CStock::DrawToolLayer(CDC* pDC) {
  // The list is emptied here because DrawFormulaLayer just adds to it; otherwise the next pass
  // would collect the same objects twice.
  m_BarMarks.RemoveAll();
  if (m_pPriceChart)
    m_pPriceChart->DrawToolObjects(pDC);
  else
    DrawDrawingTools(pDC);
  CObList* formulas = GetFormulaChartObjectList();
  for (POSITION pos = formulas->GetHeadPosition(); pos;)
    if (auto* object = dynamic_cast<CChartObject*>(formulas->GetNext(pos))) object->DrawToolObjects(pDC);
}

void CStock::RecalcIndicators() {
  // Each starts from its own range; the merge groups join them again after the layout.
  if (m_pPriceChart) {
    m_pPriceChart->SetMerged(0);
    m_pPriceChart->CalcRange();
  }
  CObList* formulas = GetFormulaChartObjectList();
  for (POSITION pos = formulas->GetHeadPosition(); pos;) {
    auto* object = dynamic_cast<CFormulaChart*>(formulas->GetNext(pos));
    const int kind = object ? object->GetObjectKind() : 0;
    // This test and its negation in RecalcOverlayObjects split the formula list in two, so an
    // object has its range calculated in exactly one of the two functions. A kind added here must
    // be added there as well.
    if (dynamic_cast<CIndicatorBase*>(object) &&
        (kind == FORMULA_OBJECT_INDICATOR || kind == FORMULA_OBJECT_SHOWME || kind == FORMULA_OBJECT_PAINTBAR)) {
      object->SetMerged(0);
      object->CalcRange();
    }
  }
}

// Every formula object of another kind (strategies, which pass it on to their profit chart;
// bar-pattern ShowMe) recalculates its range.
void CStock::RecalcOverlayObjects() {
  CObList* formulas = GetFormulaChartObjectList();
  for (POSITION pos = formulas->GetHeadPosition(); pos;) {
    auto* object = dynamic_cast<CFormulaChart*>(formulas->GetNext(pos));
    const int kind = object ? object->GetObjectKind() : 0;
    if (object && !(dynamic_cast<CIndicatorBase*>(object) && (kind == FORMULA_OBJECT_INDICATOR ||
                                                            kind == FORMULA_OBJECT_SHOWME ||
                                                            kind == FORMULA_OBJECT_PAINTBAR)))
      object->CalcRange();
  }
}
// ---- Value ranges ---------------------------------------------------------------------------

namespace {

// Meant to lie beyond real prices, so that the first bar examined replaces it; the search for the
// highest value starts from its negative.
constexpr double kSearchLow = 9223372036854775808.0;  // 2^63

// A bar is judged by its open alone: the no-value mark there means that the bar is left out.
bool HasValue(const DATA_OBJECT& bar) { return bar.open != kChartNoValue; }

// An equal pair opened up around its value; close points of kind 5 (a histogram from 0)
// keep 0 as one end.
void WidenEqualPair(double* pLow, double* pHigh, bool bFromZero) {
  // Examples: 0 becomes -1 to 1; 50 becomes 49 to 51, or 0 to 50 when drawn from zero; -50 drawn
  // from zero becomes -50 to 0.
  const double v = *pLow;
  if (v == 0) {
    *pLow = -1;
    *pHigh = 1;
  } else if (bFromZero) {
    *pLow = v > 0 ? 0 : v;
    *pHigh = v > 0 ? v : 0;
  } else {
    *pLow = v - 1;
    *pHigh = v + 1;
  }
}

}  // namespace

CDataObjectArray* CStock::RangeBars() const {
  CBasicChart* chart = GetBasicChart();
  return chart && chart->GetData() ? chart->GetData() : m_pMainData;
}

// The extreme bar indexes and the single value describe the last range calculation; CalcViewMinMax
// resets them first so that nothing of an earlier view remains.
void CStock::ForgetExtremes() {
  m_nMinBar = m_nMaxBar = -1;
  m_dSingleValue = kChartNoValue;
}

// Finds the range of the bars nFirst to nLast, both included, and remembers which bars made it.
// When the axis has a view range, bars dated outside it are left out too. Answers 0, with both
// values 0, when no bar counts.
int CStock::CalcViewMinMax(double* pLow, double* pHigh, int nFirst, int nLast) {
  CBasicChart* chart = GetBasicChart();
  CDataObjectArray* bars = RangeBars();
  ForgetExtremes();
  double low = kSearchLow, high = -kSearchLow;
  const int count = bars ? bars->GetSize() : 0;
  LONGLONG viewFirst = 0, viewLast = 0;
  CXPoint* xpoint = chart ? chart->GetXPoint() : nullptr;
  const bool limited = xpoint && xpoint->GetViewDateRange(viewFirst, viewLast);
  const int lowField = chart ? chart->GetRangeLowField() : 3;
  const int highField = chart ? chart->GetRangeHighField() : 2;
  for (int i = std::max(nFirst, 0); i <= nLast && i < count; ++i) {
    const DATA_OBJECT& bar = (*bars)[i];
    if (!HasValue(bar)) continue;
    if (limited) {
      const LONGLONG key = CBasicChart::KeyStamp(bar);
      if (key < viewFirst || key > viewLast) continue;
    }
    const double barLow = CBasicChart::BarField(bar, lowField), barHigh = CBasicChart::BarField(bar, highField);
    // The strict comparison keeps the first of several equal bars as the extreme one.
    if (barLow < low) {
      low = barLow;
      m_nMinBar = i;
    }
    if (barHigh > high) {
      high = barHigh;
      m_nMaxBar = i;
    }
  }
  if (m_nMinBar < 0 || m_nMaxBar < 0) {
    ForgetExtremes();
    *pLow = *pHigh = 0;
    return 0;
  }
  if (low == high) {
    // A flat price is remembered before the range is widened, because afterwards the single value
    // can no longer be read from the two ends.
    m_dSingleValue = low;
    const bool fromZero = m_Property.display.bong.bongkind == 4 && m_Property.display.bong.ClosePoint_Kind == 5;
    WidenEqualPair(&low, &high, fromZero);
  }
  *pLow = low;
  *pHigh = high;
  return high - low != 0 ? 1 : 0;
}

// Works by date-time instead of bar index and takes the plain low and high of the bars. It leaves
// the extreme bar indexes as they are, though a flat range still sets the single value.
int CStock::GetPriceRangeBetween(double* pLow, double* pHigh, LONGLONG llFirst, LONGLONG llLast, CDataObjectArray* pData) {
  CDataObjectArray* bars = pData ? pData : RangeBars();
  double low = kSearchLow, high = -kSearchLow;
  bool found = false;
  for (int i = 0; bars && i < bars->GetSize(); ++i) {
    const DATA_OBJECT& bar = (*bars)[i];
    const LONGLONG key = CBasicChart::KeyStamp(bar);
    // The bars have to be in time order, since the first one after llLast ends the search.
    if (key > llLast) break;
    if (key < llFirst || !HasValue(bar)) continue;
    found = true;
    low = std::min(low, bar.low);
    high = std::max(high, bar.high);
  }
  if (!found) {
    *pLow = *pHigh = 0;
    return 0;
  }
  if (low == high) {
    m_dSingleValue = low;
    WidenEqualPair(&low, &high, false);
  }
  *pLow = low;
  *pHigh = high;
  return high - low != 0 ? 1 : 0;
}

void CStock::ExtendRangeWithFollowingLines(double* pLow, double* pHigh) {
  // The count of price lines spares the walk through the tools when there is none. Lines without a
  // value to follow are skipped below.
  if (!pLow || !pHigh || m_nPriceLineCount <= 0) return;
  CObList* tools = GetToolList();
  for (POSITION pos = tools ? tools->GetHeadPosition() : nullptr; pos;) {
    auto* line = dynamic_cast<CPriceLine*>(static_cast<CObject*>(tools->GetNext(pos)));
    double value = 0;
    if (!line || !line->GetFollowValue(&value)) continue;
    *pLow = std::min(*pLow, value);
    *pHigh = std::max(*pHigh, value);
  }
}

int CStock::ExtendMinMaxWithLast(double* pLow, double* pHigh) {
  CBasicChart* chart = GetBasicChart();
  CDataObjectArray* bars = RangeBars();
  const int count = bars ? bars->GetSize() : 0;
  // Just the newest bar is tested, which can widen the range and not narrow it. The result tells
  // whether the range has a height, not whether it was changed.
  if (count > 0 && HasValue((*bars)[count - 1])) {
    const DATA_OBJECT& bar = (*bars)[count - 1];
    const double barLow = CBasicChart::BarField(bar, chart ? chart->GetRangeLowField() : 3);
    const double barHigh = CBasicChart::BarField(bar, chart ? chart->GetRangeHighField() : 2);
    if (barLow < *pLow) {
      *pLow = barLow;
      m_nMinBar = count - 1;
    }
    if (barHigh > *pHigh) {
      *pHigh = barHigh;
      m_nMaxBar = count - 1;
    }
  }
  return *pHigh - *pLow != 0 ? 1 : 0;
}

// Widens the range by the bars a scroll brought in, without looking at the rest. A positive nDelta
// means new positions on the right, a negative one on the left. For positions 100 to 199, nDelta 5
// examines 195 to 199 and nDelta -5 examines 100 to 104. Values that left the view stay in the
// range, since it can just grow.
int CStock::UpdateViewMinMax(double* pLow, double* pHigh, int nFirstPos, int nLastPos, int nDelta) {
  CBasicChart* chart = GetBasicChart();
  CDataObjectArray* bars = RangeBars();
  const int count = bars ? bars->GetSize() : 0;
  if (!chart || count == 0 || nDelta == 0 || nLastPos < nFirstPos) return 0;
  int from = nDelta > 0 ? nLastPos - nDelta + 1 : nFirstPos;
  int to = nDelta > 0 ? nLastPos : nFirstPos - nDelta - 1;
  // A scroll farther than the view is wide is cut to the view.
  from = std::max(from, nFirstPos);
  to = std::min(to, nLastPos);
  if (from > to) return 0;
  // Up to here the numbers are axis positions; from here on they are indexes into the bars,
  // clamped so that the loop stays inside the array whatever the mapping answers.
  chart->MapBarIndexPair(&from, &to);
  from = std::clamp(from, 0, count - 1);
  to = std::clamp(to, 0, count - 1);
  const int lowField = chart->GetRangeLowField(), highField = chart->GetRangeHighField();
  int examined = 0;
  for (int i = from; i <= to; ++i) {
    const DATA_OBJECT& bar = (*bars)[i];
    if (!HasValue(bar)) continue;
    ++examined;
    const double barLow = CBasicChart::BarField(bar, lowField), barHigh = CBasicChart::BarField(bar, highField);
    if (barLow < *pLow) {
      *pLow = barLow;
      m_nMinBar = i;
    }
    if (barHigh > *pHigh) {
      *pHigh = barHigh;
      m_nMaxBar = i;
    }
  }
  // The answer tells that bars with values were seen, which need not have changed the range.
  return examined > 0 ? 1 : 0;
}

void CStock::GetAnchorRange(double* pLow, double* pHigh) {
  *pLow = *pHigh = 0;
  if (m_pPriceChart) m_pPriceChart->GetValueRange(pLow, pHigh);
}

void CStock::GetDateTimeRange(LONGLONG* pFirst, LONGLONG* pLast) {
  *pFirst = *pLast = 0;
  CBasicChart* chart = GetBasicChart();
  CXPoint* xpoint = chart ? chart->GetXPoint() : nullptr;
  if (!xpoint || xpoint->GetDataCount() == 0) return;
  int n = 0;
  const LONGLONG* list = xpoint->GetDateTimeList(n);
  *pFirst = list[0];
  *pLast = xpoint->GetLastRealDateTime();
}

// ---- Drawing tools ---------------------------------------------------------------------------

CDrawObject* CStock::NewToolObject(int nKind, CSubCanvas* pSubCanvas, int nCode) {
  // Kinds outside these ranges answer null before anything is made. Gaps inside the ranges reach
  // the switch and end in its default branch with the same answer.
  const bool helpKind = (nKind >= 504 && nKind <= 524 && nKind != 517);
  const bool drawKind = nKind >= 551 && nKind <= 563;
  if (!helpKind && !drawKind && nKind != TOOL_KIND_HORZ_LINE && nKind != TOOL_KIND_ZOOM_RECT && nKind != 701 &&
      nKind != 702)
    return nullptr;
  CToolObject* tool = nullptr;
  try {
    switch (nKind) {
      case TOOL_KIND_HORZ_LINE: tool = new CHorizontalLine; break;
      case TOOL_KIND_TREND_LINE: tool = new CTrendLine; break;
      case TOOL_KIND_LINEAR_REGRESS: tool = new CLinearRegress; break;
      case TOOL_KIND_RAFF_REGRESS: tool = new CRaffRegress; break;
      case TOOL_KIND_STANDARD_DEV: tool = new CStandardDev; break;
      case TOOL_KIND_STANDARD_ERROR: tool = new CStandardError; break;
      case TOOL_KIND_SPEED_FAN: tool = new CSpeedResistanceFan; break;
      case TOOL_KIND_SPEED_ARC: tool = new CSpeedResistanceArc; break;
      case TOOL_KIND_QUADRANT_LINE: tool = new CQuadrantLine; break;
      case TOOL_KIND_TIRONE_LEVEL: tool = new CTironeLevel; break;
      case TOOL_KIND_FIBO_FAN: tool = new CFibonacciFan; break;
      case TOOL_KIND_FIBO_ARC: tool = new CFibonacciArc; break;
      case TOOL_KIND_FIBO_RETRACEMENT: tool = new CFibonacciRetracement; break;
      case TOOL_KIND_GANN_LINE: tool = new CGannLine; break;
      case TOOL_KIND_GANN_FAN: tool = new CGannFan; break;
      case TOOL_KIND_PRICE_LINE: tool = new CPriceLine; break;
      case TOOL_KIND_COUNTING_BAR: tool = new CCountingBar; break;
      case TOOL_KIND_FIBO_LINE: tool = new CFibonacciLine; break;
      case TOOL_KIND_UP_ARROW: tool = new CPicUpArrow; break;
      case TOOL_KIND_DOWN_ARROW: tool = new CPicDnArrow; break;
      case TOOL_KIND_LEFT_ARROW: tool = new CPicLtArrow; break;
      case TOOL_KIND_RIGHT_ARROW: tool = new CPicRtArrow; break;
      case TOOL_KIND_UP_TRIANGLE: tool = new CPicUpTriangle; break;
      case TOOL_KIND_DOWN_TRIANGLE: tool = new CPicDnTriangle; break;
      case TOOL_KIND_LEFT_TRIANGLE: tool = new CPicLtTriangle; break;
      case TOOL_KIND_RIGHT_TRIANGLE: tool = new CPicRtTriangle; break;
      case TOOL_KIND_SMILE: tool = new CPictureSmile; break;
      case TOOL_KIND_NUMBER: tool = new CPictureNumber; break;
      case TOOL_KIND_TEXT: tool = new CTextTool; break;
      case 551: tool = new CRectangle; break;
      case 552: tool = new CEllipse; break;
      case TOOL_KIND_ZOOM_RECT: tool = new CZoomRect(GetCanvas()); break;
      case TOOL_KIND_PITCHFORK: tool = new CAndrewsPitchFork; break;
      case kToolKindElliottWave2: tool = new CElliottWave2; break;
      case kToolKindElliottWave3: tool = new CElliottWave3; break;
      case TOOL_KIND_AUTO_TREND: tool = new CAutoTrendLine(this, pSubCanvas); break;
      case TOOL_KIND_SR_ANALYSIS: tool = new CSRAnalysisLine(this, pSubCanvas); break;
      default:
        return nullptr;  // a gap in the ranges above: no tool has that kind
    }
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
  // Counted when made and not when listed, so a price line has to be freed through
  // DeleteToolObject for the count to stay right; ExtendRangeWithFollowingLines relies on it.
  if (nKind == TOOL_KIND_PRICE_LINE) ++m_nPriceLineCount;
  tool->SetCreationCode(nCode);
  tool->SetSubCanvas(pSubCanvas);
  return tool;
}

CDrawObject* CStock::CreateAndAddObject(int nKind, CSubCanvas* pSubCanvas, CChartObject* pOwner, int nCode) {
  // The series' list is not touched here: AddObject puts the tool in it, and until then the caller
  // has to keep hold of the tool.
  auto* tool = static_cast<CToolObject*>(NewToolObject(nKind, pSubCanvas, nCode));
  if (tool == nullptr) legacykit::AfxThrowMemoryTivException();
  tool->SetOwnerChart(pOwner);
  return tool;
}

void CStock::AddObject(CDrawObject* pTool) {
  // A second add of the same tool would make the list free it twice, so it is refused.
  if (!pTool || HasDrawingTool(pTool)) return;
  // Numbers run per kind, and free ones below the highest are not used again: with 1, 2 and 4 in
  // the list the next is 4 + 1 = 5.
  int highest = 0;
  for (POSITION pos = m_ToolList.GetHeadPosition(); pos;) {
    auto* listed = dynamic_cast<CDrawObject*>(m_ToolList.GetNext(pos));
    if (listed && listed->GetObjectKind() == pTool->GetObjectKind())
      highest = std::max(highest, listed->GetObjectNumber());
  }
  pTool->SetObjectNumber(highest + 1);
  m_ToolList.AddTail(pTool);
}

void CStock::DeleteToolObject(CDrawObject** ppTool) {
  if (ppTool == nullptr || *ppTool == nullptr) return;
  // The kind has to be read before the delete, as the count depends on it.
  if ((*ppTool)->GetObjectKind() == TOOL_KIND_PRICE_LINE && m_nPriceLineCount > 0) --m_nPriceLineCount;
  delete *ppTool;
  *ppTool = nullptr;
}

int CStock::RemoveToolObject(CDrawObject* pTool) {
  // A null tool stands for the first one in the list. The entry is taken out before the tool is
  // deleted, so the list holds no freed pointer.
  POSITION at = pTool ? m_ToolList.Find(pTool) : m_ToolList.GetHeadPosition();
  if (at == nullptr) return 0;
  auto* tool = static_cast<CDrawObject*>(m_ToolList.GetAt(at));
  m_ToolList.RemoveAt(at);
  DeleteToolObject(&tool);
  return 1;
}

void CStock::RemoveAllToolObjects() {
  while (!m_ToolList.IsEmpty()) {
    auto* tool = static_cast<CDrawObject*>(m_ToolList.RemoveHead());
    DeleteToolObject(&tool);
  }
}

void CStock::DrawDrawingTools(CDC* pDC) {
  CPtrArray last;
  std::vector<CToolObject*> stale;
  for (POSITION pos = m_ToolList.GetHeadPosition(); pos;) {
    auto* tool = dynamic_cast<CToolObject*>(m_ToolList.GetNext(pos));
    // A tool being placed is drawn by the canvas, on the window.
    if (!tool || !tool->GetSubCanvas() || tool->IsHidden() || tool->GetPlacingFlag()) continue;
    if (!tool->IsFormulaDrawingCurrent())
      stale.push_back(tool);
    else if (tool->IsDrawnLast())
      last.Add(tool);
    else
      tool->Draw(pDC);
  }
  for (INT_PTR i = 0; i < last.GetSize(); ++i) static_cast<CToolObject*>(last[i])->Draw(pDC);
  // A formula's drawing made for other bars goes with its formula's bookkeeping.
  for (CToolObject* tool : stale) {
    // Removal waits until the walk is over, because it takes nodes out of the list. The formula is
    // asked first; without one, or if it answers 0, the series removes the tool itself.
    auto* formula = dynamic_cast<CFormulaChart*>(tool->GetOwnerFormula());
    if (!formula || !formula->DetachFormulaTool(tool)) RemoveToolObject(tool);
  }
}

void CStock::MoveObjects(LONGLONG llFirst, LONGLONG llLast) {
  LONGLONG first = 0, last = 0;
  GetDateTimeRange(&first, &last);
  for (POSITION pos = m_ToolList.GetHeadPosition(); pos;) {
    auto* tool = dynamic_cast<CToolObject*>(m_ToolList.GetNext(pos));
    if (tool) tool->SetDateRange(llFirst, llLast, first, last);
  }
}

void CStock::SetToolsPane(CSubCanvas* pPane) {
  for (POSITION pos = m_ToolList.GetHeadPosition(); pos;)
    if (auto* tool = dynamic_cast<CDrawObject*>(m_ToolList.GetNext(pos))) tool->SetSubCanvas(pPane);
}

// A tool that is not automatic counts as unique. Two automatic tools of the same kind without a
// difference in settings are duplicates, and the answer is then 0; pTool itself may already be in
// the list and is skipped.
int CStock::IsToolUnique(CDrawObject* pTool) {
  auto* tool = dynamic_cast<CAutoTool*>(pTool);
  if (tool == nullptr) return 1;
  for (POSITION pos = m_ToolList.GetHeadPosition(); pos;) {
    auto* other = dynamic_cast<CAutoTool*>(m_ToolList.GetNext(pos));
    if (!other || other == tool || other->GetObjectKind() != tool->GetObjectKind()) continue;
    if (!tool->IsSettingChanged(other->GetSettings(), tool->GetSettings())) return 0;
  }
  return 1;
}

int CStock::HasDrawingTool(CDrawObject* pTool) { return pTool && m_ToolList.Find(pTool) ? 1 : 0; }

namespace {
bool IsShownTool(CObject* pObject) {
  auto* tool = dynamic_cast<CToolObject*>(pObject);
  return tool && !tool->IsHidden() && tool->GetSubCanvas();
}
bool IsShownSeries(CChartObject* pObject) { return pObject && pObject->GetSubCanvas() && !pObject->IsHidden(); }
}  // namespace

// Looks for objects at a point among the price chart, the tools and the formula objects, and
// answers how many it found. With bCollect false it stops at the first hit; with true it gathers
// hits and goes on. An nIndex of INT_MIN restricts the search to price lines.
int CStock::FindObjectsAt(int nIndex, int x, int y, bool bCollect, std::vector<CDrawObject*>* pOut) {
  int found = 0;
  // Whether to stop: the first hit is enough unless collecting.
  auto take = [&](CDrawObject* hit) {
    if (hit == nullptr) return false;
    ++found;
    if (pOut) pOut->push_back(hit);
    return !bCollect;
  };
  const CPoint point(x, y);
  auto takeTools = [&](CObList* pTools) {
    for (POSITION pos = pTools ? pTools->GetHeadPosition() : nullptr; pos;) {
      CObject* object = pTools->GetNext(pos);
      if (IsShownTool(object) && take(static_cast<CToolObject*>(object)->HitTest(point))) return true;
    }
    return false;
  };
  if (nIndex == INT_MIN) {
    for (POSITION pos = m_ToolList.GetHeadPosition(); pos;) {
      CObject* object = m_ToolList.GetNext(pos);
      if (!IsShownTool(object) || static_cast<CToolObject*>(object)->GetObjectKind() != TOOL_KIND_PRICE_LINE) continue;
      if (take(static_cast<CToolObject*>(object)->HitTest(point))) return found;
    }
    return found;
  }
  const bool collecting = bCollect;
  auto takePriceChart = [&] {
    return IsShownSeries(m_pPriceChart) && take(m_pPriceChart->HitTestSeries(x, y, nIndex, 0));
  };
  // A list starts with the price chart; a single answer prefers the tools.
  if (collecting && takePriceChart()) return found;
  if (takeTools(&m_ToolList)) return found;
  if (!collecting && takePriceChart()) return found;
  CObList* formulas = GetFormulaChartObjectList();
  for (POSITION pos = formulas->GetHeadPosition(); pos;) {
    auto* object = dynamic_cast<CChartObject*>(formulas->GetNext(pos));
    if (!IsShownSeries(object)) continue;
    auto* formula = dynamic_cast<CFormulaChart*>(object);
    CObList* profitTools = formula ? formula->GetProfitChartToolList() : nullptr;
    if (collecting) {
      // The object itself, then the tools its formula owns.
      CDrawObject* own = object->HitTestSeries(x, y, nIndex, 0);
      // HitTestSeries may answer with one of the object's own tools; that hit is dropped here
      // because takeTools below tests the same tools, and it would be listed twice.
      CObList* children = object->GetToolList();
      if (own && children && children->Find(own)) own = nullptr;
      take(own);
      takeTools(children);
      takeTools(profitTools);
    } else if (takeTools(object->GetToolList()) || takeTools(profitTools) ||
               take(object->HitTestSeries(x, y, nIndex, 0))) {
      return found;
    }
  }
  return found;
}

int CStock::CollectObjectsAt(int nIndex, int x, int y, std::vector<CDrawObject*>* pOut) {
  return FindObjectsAt(nIndex, x, y, true, pOut);
}

CDrawObject* CStock::HitTest(int nIndex, int x, int y) {
  std::vector<CDrawObject*> hits;
  return FindObjectsAt(nIndex, x, y, false, &hits) > 0 ? hits.front() : nullptr;
}

// The chart kind alone picks the class, so the property has to be set before this is called.
// Unknown kinds fall back to the bar chart.
CBasicChart* CStock::NewPriceChart() {
  try {
    switch (m_Property.request.chartkind) {
      case 0: return new CBarChart(GetCanvas(), this);
      case 1: return new CTlbChart(GetCanvas(), this);
      case 2: return new CPFChart(GetCanvas(), this);
      case 3: return new CSwingChart(GetCanvas(), this);
      case 4: return new CKagiChart(GetCanvas(), this);
      case 5: return new CRenkoChart(GetCanvas(), this);
      case 6: return new CTurnLineChart(GetCanvas(), this);
      case 7: return new CCountClockChart(GetCanvas(), this);
      case 8: return new CDistributeChart(GetCanvas(), this);
      default: return new CBarChart(GetCanvas(), this);
    }
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
}

void CStock::AppendInfoText(CString& strText, int bHeader) {
  CBasicChart* chart = GetBasicChart();
  CCanvas* canvas = GetCanvas();
  CXPoint* xpoint = canvas ? canvas->GetXPoint() : nullptr;
  if (chart == nullptr || xpoint == nullptr) return;
  // The bar under the cursor line: the last date-time the x mapping was told.
  const LONGLONG stamp = xpoint->GetLastDateTime();
  // The cursor's stamp may not be on the axis; a negative index then leaves the text as it was.
  const int index = xpoint->FindIndex(stamp);
  if (index < 0) return;
  if (bHeader) {
    strText += chart->GetCaption() + " " +
               FormatBarDateTime(stamp, m_Property.request.bongjugi_kind, 0, 1, 0);
    strText += "\n\n";
  }
  strText += legacykit::ExtractSubString(kItemNameLabels, 0);
  strText += "\n";
  strText += GetStockName();
  strText += "\n";
  chart->AppendDataTip(index, stamp, &strText);
  CObList* formulas = GetFormulaChartObjectList();
  for (POSITION pos = formulas->GetHeadPosition(); pos;)
    if (auto* object = dynamic_cast<CChartObject*>(formulas->GetNext(pos))) object->AppendDataTip(index, stamp, &strText);
}

// ---- Formula objects ----

CFormulaChart* CStock::NewFormulaChart(int nKind, int nMode) {
  const _FORMULA_BASICINFO none;
  CFormulaChart* object = nullptr;
  try {
    switch (nKind) {
      // Kind 0 stands for the bar-pattern ShowMe here; AddBarPatternShowMe asks for it this way.
      case 0: object = new CBPShowMe(none, this); break;
      case FORMULA_OBJECT_INDICATOR: object = new CIndicator(none, this); break;
      case FORMULA_OBJECT_STRATEGY: object = new CSystem(this); break;
      case FORMULA_OBJECT_SIMULATION: object = new CSystem(nKind, none, this); break;
      case FORMULA_OBJECT_SHOWME: object = new CShowMe(none, this); break;
      case FORMULA_OBJECT_PAINTBAR: object = new CPaintBar(none, this); break;
      default: return nullptr;
    }
    m_FormulaList.AddTail(object);
  } catch (const std::bad_alloc&) {
    delete object;
    legacykit::AfxThrowMemoryTivException();
  }
  // A positive displacement means that the indicator plots ahead of the bars, so the axis has to
  // refresh its range to make room.
  if (nMode == 1 && nKind == FORMULA_OBJECT_INDICATOR && object->GetMaxDisplacement(0) > 0) RefreshXRange();
  return object;
}

void CStock::RefreshXRange() {
  CCanvas* canvas = GetCanvas();
  if (CXPoint* xpoint = canvas ? canvas->GetXPoint() : nullptr) xpoint->RefreshDataRange();
}

CSystem* CStock::AddStrategy(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula, const SYSTRADE_INFO* pInfo, int bRun) {
  // The object is in the series' list from here on, so both failure paths have to remove it: the
  // first answers null, the second passes the error on.
  auto* system = static_cast<CSystem*>(NewFormulaChart(FORMULA_OBJECT_STRATEGY, 0));
  CCanvas* canvas = GetCanvas();
  try {
    if (pInfo) system->SetSysTradeInfo(*pInfo);
    if (system->ApplyFormulaEx(pPane, pFormula, bRun) == 0) {
      RemoveFormulaChart(system);
      return nullptr;
    }
  } catch (CTivException*) {
    RemoveFormulaChart(system);
    throw;
  }
  if (canvas) canvas->AddFormulaObject(system);
  if (system->GetMaxDisplacement(0) > 0) RefreshXRange();
  if (canvas) canvas->UpdateViewCaption();
  return system;
}

CFormulaChart* CStock::AddFormulaFromEntry(const FORMULA_OBJECT_ENTRY* pEntry) {
  if (pEntry == nullptr) return nullptr;
  CFormulaChart* object = NewFormulaChart(pEntry->nKind, 0);
  if (object == nullptr) return nullptr;
  CCanvas* canvas = GetCanvas();
  object->SetSubCanvas(canvas ? canvas->GetSubCanvasAt(pEntry->nPane) : nullptr);
  object->SetFormulaFile(pEntry->strName, pEntry->nKind, pEntry->bWithFolder);
  if (canvas) canvas->AddFormulaObject(object);
  return object;
}

// Puts a formula object on the chart, new or given. With pObject null an indicator, ShowMe or
// PaintBar is made here; for another kind the answer is then null. If loading fails or throws, the
// object is taken off the chart again, so the caller must not go on using a pointer it gave.
CFormulaChart* CStock::AddFormulaChart(int nKind, CFormulaChart* pObject, CSubCanvas* pPane,
                                       _FORMULA_BASICINFO* pFormula, void* pReapply, const SYSTRADE_INFO* pInfo, int,
                                       char chTestMode) {
  if (nKind == FORMULA_OBJECT_INDICATOR || nKind == FORMULA_OBJECT_SHOWME || nKind == FORMULA_OBJECT_PAINTBAR) {
    // A given object of these kinds keeps its class (the bar-pattern ShowMe).
    if (pObject == nullptr) pObject = NewFormulaChart(nKind, 0);
  }
  if (pObject == nullptr) return nullptr;
  // A reapplied object is listed already; listing it twice would have it deleted twice.
  if (!m_FormulaList.Find(pObject)) m_FormulaList.AddTail(pObject);
  pObject->SetStock(this);
  CCanvas* canvas = GetCanvas();
  try {
    pObject->SetTestMode(chTestMode);
    pObject->SetDisplayOption(chTestMode);
    if (pFormula) pObject->SetFormulaIdentity(*pFormula);
    // Registering with 1 is matched by the call with 0 in DeleteFormulaChart. Both pass the
    // object's own record, so its identity has to be set before this line.
    stratlab::registry::RegisterFormula(*pObject->GetSelectFormula(), 1);
    // A first application takes the trade record; a reapplied strategy keeps its own.
    if (auto* system = dynamic_cast<CSystem*>(pObject); system && pInfo && pReapply == nullptr)
      system->SetSysTradeInfo(*pInfo);
    if (pObject->LoadFormula(pPane, pFormula) == 0) {
      RemoveFormulaChart(pObject);
      return nullptr;
    }
  } catch (...) {
    RemoveFormulaChart(pObject);
    throw;
  }
  if (canvas) {
    canvas->AddFormulaObject(pObject);
    if (pObject->GetMaxDisplacement(0) > 0 && canvas->GetXPoint()) canvas->GetXPoint()->RefreshDataRange();
    if (pReapply == nullptr) canvas->UpdateSystemObjectsByName(pObject->GetName(), pObject->GetObjectKind());
    if (nKind == FORMULA_OBJECT_STRATEGY) canvas->UpdateViewCaption();
  }
  return pObject;
}

CFormulaChart* CStock::AddBarPatternShowMe(_FORMULA_BASICINFO* pFormula, CSubCanvas* pPane) {
  // The object is made as kind 0, which gives the bar-pattern class, and then loaded as a ShowMe.
  return AddFormulaChart(FORMULA_OBJECT_SHOWME, NewFormulaChart(0, 0), pPane, pFormula, nullptr, nullptr, 0, '0');
}

// Adds a simulation of the given strategy, with the inputs of one result row if there is one. The
// caller gives up the engine with the call: the early returns delete it. Answers 0 for a missing
// strategy block or a failed copy, else 1; errors while applying are passed on.
int CStock::AddStrategySimulation(_FORMULA_BASICINFO* pStrategy, CSubCanvas* pPane, void*, int,
                                  CExecuteLang* pEngine, OptResultRow* pRow, int) {
  if (pStrategy == nullptr || pStrategy->data == nullptr) {
    delete pEngine;
    return 0;
  }
  _FORMULA_BASICINFO copy;
  if (!CFormulaManager::CopyFormulaPointer(&copy, pStrategy)) {
    delete pEngine;
    return 0;
  }
  CPtrArray* inputs = CFormulaManager::GetFormulaInputs(&copy);
  // Row values are matched to inputs by position and written to the copy, so the strategy's own
  // inputs stay. A value of 14 is stored as the text "14.000000"; surplus values or inputs are
  // left alone.
  for (size_t i = 0; pRow && inputs && i < pRow->Values.size() && static_cast<INT_PTR>(i) < inputs->GetSize(); ++i)
    static_cast<FormulaInput*>(inputs->GetAt(static_cast<INT_PTR>(i)))->value.Format("%f", pRow->Values[i]);
  if (pPane == nullptr && m_pPriceChart) pPane = m_pPriceChart->GetSubCanvas();

  SYSTRADE_INFO info;
  CSystem* current = GetSystemChart();
  if (SYSTRADE_INFO* start = current ? current->GetSysTradeInfo() : nullptr) {
    info = *start;
    // The plain assignment above copied the pointers too. They are cleared at once and replaced by
    // copies, otherwise two records would share the same lists.
    info.Setup.AccountList = nullptr;
    info.Setup.ExtInfo = nullptr;
    if (start->Setup.AccountList) {
      info.Setup.AccountList = new CPtrArray;
      CSystemSettingMemePage::CopyAccountInfo(start->Setup.AccountList, info.Setup.AccountList);
    }
    // The host's block of further order settings: a copy of the strategy's own.
    CCanvas* canvas = GetCanvas();
    if (CIFSystemChart* host = canvas ? canvas->GetHost() : nullptr)
      info.Setup.ExtInfo = host->TivGetCopyTradeExtendInfo(start->Setup.ExtInfo, nullptr);
  }
  info.Name = copy.name;
  info.FilePath.Empty();
  info.CodeInfo = m_Property.code;
  info.OrderRight = '1';
  std::memset(info.RunFlags, 0, sizeof info.RunFlags);

  CSystem* simulation = nullptr;
  try {
    simulation = new CSystem(FORMULA_OBJECT_SIMULATION, _FORMULA_BASICINFO(), this);
  } catch (const std::bad_alloc&) {
    // No object has taken over the info yet, so its copies, the formula copy and the engine are
    // freed by hand here.
    CSystemSettingMemePage::RemoveAllAccountInfo(info.Setup.AccountList);
    delete info.Setup.AccountList;
    ::operator delete(info.Setup.ExtInfo);
    CFormulaManager::DeleteFormulaPointer(&copy, FALSE);
    delete pEngine;
    legacykit::AfxThrowMemoryTivException();
  }
  // From here the simulation owns the account copy; the engine is its own once applied.
  m_FormulaList.AddTail(simulation);
  simulation->SetSysTradeInfo(info);
  simulation->SetFormulaIdentity(copy);
  stratlab::registry::RegisterFormula(*simulation->GetSelectFormula(), 1);
  try {
    simulation->ApplySimulationFormula(pPane, &copy, pEngine, nullptr, pEngine ? 0 : kApplyRunOwn);
  } catch (...) {
    CFormulaManager::DeleteFormulaPointer(&copy, FALSE);
    // RemoveFormulaChart would just hide a simulation that already has a profit chart, so the
    // object is deleted directly.
    DeleteFormulaChart(simulation);
    throw;
  }
  CFormulaManager::DeleteFormulaPointer(&copy, FALSE);
  if (simulation->GetMaxDisplacement(0) > 0) RefreshXRange();
  if (CCanvas* canvas = GetCanvas()) {
    canvas->AddFormulaObject(simulation);
    canvas->UpdateSystemObjectsByName(simulation->GetName(), FORMULA_OBJECT_SIMULATION);
  }
  return 1;
}

void CStock::SetOptimizeInputs(const std::vector<REQUEST_INPUT>& inputs) {
  m_OptimizeInputs.insert(m_OptimizeInputs.end(), inputs.begin(), inputs.end());
}


// Takes a formula object or a profit chart away. A result of 0 means that the object is null, or
// neither listed here nor a profit chart.
int CStock::RemoveFormulaChart(CObject* pObject) {
  if (pObject == nullptr) return 0;
  CObList* list = GetFormulaChartObjectList();
  CCanvas* canvas = GetCanvas();
  if (list->Find(pObject) == nullptr) {
    auto* profit = dynamic_cast<CProfitChart*>(pObject);
    if (profit == nullptr) return 0;
    profit->SetSubCanvas(nullptr);
    ForgetSelection(profit);
    // The simulation must forget its profit chart; otherwise it would keep a freed pointer, and
    // its own later removal would just hide it.
    if (CSystem* simulation = profit->GetSimulation(); simulation && simulation->GetProfitChart() == profit)
      simulation->SetProfitChart(nullptr);
    delete profit;
    return 1;
  }
  if (auto* simulation = dynamic_cast<CSystem*>(pObject);
      simulation && simulation->GetObjectKind() == FORMULA_OBJECT_SIMULATION && simulation->GetProfitChart()) {
    // The profit chart still shows the simulation: it stays, hidden in the price pane.
    if (m_pPriceChart && m_pPriceChart->GetSubCanvas()) simulation->SetSubCanvas(m_pPriceChart->GetSubCanvas());
    ForgetSelection(simulation);
    simulation->SetHidden(1, nullptr);
    // Answers 1 although the object is still in the list, so loops that wait for an empty list
    // must call DeleteFormulaChart instead.
    return 1;
  }
  const CString name = dynamic_cast<CFormulaChart*>(pObject) ? static_cast<CFormulaChart*>(pObject)->GetName()
                                                             : CString();
  const int kind = GetFormulaKind(pObject);
  // An indicator plotting ahead of the bars held the x range open.
  auto* indicator = dynamic_cast<CIndicator*>(pObject);
  // Read before the deletion; the axis is refreshed after it, when the indicator no longer counts.
  const int displacement =
      indicator && indicator->GetSelectFormula()->data ? indicator->GetMaxDisplacement(1) : 0;
  DeleteFormulaChart(pObject);
  if (canvas) canvas->UpdateSystemObjectsByName(name, kind);
  if (displacement > 0) RefreshXRange();
  return 1;
}

void CStock::ForgetSelection(CObject* pObject) {
  CCanvas* canvas = GetCanvas();
  if (canvas == nullptr || canvas->GetSelectObject() == nullptr) return;
  CDrawObject* selected = canvas->GetSelectObject();
  // A selected tool that belongs to the chart goes with it, so the chart's own tool list is
  // searched too.
  bool child = selected == pObject;
  if (auto* chart = dynamic_cast<CChartObject*>(pObject); chart && !child)
    if (CObList* tools = chart->GetToolList()) child = tools->Find(selected) != nullptr;
  if (child) canvas->SetSelectObject(nullptr);
}

// Takes the object out of the list, its pane, the selection, the canvas and the registry before
// the delete, so that none of them is left with a freed pointer. The registry call reads the
// formula's record and could not be made afterwards.
void CStock::DeleteFormulaChart(CObject* pObject) {
  CObList* list = GetFormulaChartObjectList();
  if (POSITION at = list->Find(pObject)) list->RemoveAt(at);
  auto* formula = dynamic_cast<CFormulaChart*>(pObject);
  if (formula)
    formula->SetSubCanvas(nullptr);
  ForgetSelection(pObject);
  if (CCanvas* canvas = GetCanvas()) canvas->ForgetFormulaObject(pObject);
  if (formula) stratlab::registry::RegisterFormula(*formula->GetSelectFormula(), 0);
  delete pObject;
}

int CStock::RemoveFormulaChartEx(CObject* pObject) {
  CCanvas* canvas = GetCanvas();
  // The profit chart goes first. As long as the simulation has one, RemoveFormulaChart would just
  // hide the simulation; with that pointer cleared it is deleted.
  if (auto* simulation = dynamic_cast<CSystem*>(pObject);
      simulation && simulation->GetObjectKind() == FORMULA_OBJECT_SIMULATION && simulation->GetProfitChart()) {
    CFormulaChart* profit = simulation->GetProfitChart();
    const bool selected = canvas && canvas->GetSelectObject() == profit;
    if (RemoveFormulaChart(profit) && selected) canvas->SetSelectObject(nullptr);
  }
  const bool selected = canvas && canvas->GetSelectObject() == pObject;
  const int removed = RemoveFormulaChart(pObject);
  if (selected && removed) canvas->SetSelectObject(nullptr);
  return removed;
}

int CStock::RemoveWithProfitChart(CObject* pObject) {
  // Callers work through lists gathered earlier; an entry that has gone in the meantime is not
  // found and is skipped. The search compares pointers without reading through them.
  if (GetFormulaChartObjectList()->Find(pObject) == nullptr) return 0;
  return RemoveFormulaChartEx(pObject);
}

void CStock::RemoveAllFormulaCharts() {
  CObList* list = GetFormulaChartObjectList();
  while (!list->IsEmpty()) {
    CObject* object = list->GetHead();
    if (auto* simulation = dynamic_cast<CSystem*>(object))
      if (CFormulaChart* profit = simulation->GetProfitChart())
        profit->SetSubCanvas(nullptr);
    // This empties the list for certain, whereas RemoveFormulaChart could leave a simulation in it
    // and the loop would not end.
    DeleteFormulaChart(object);
  }
}

int CStock::ReloadAllFormulas() {
  CObList* list = GetFormulaChartObjectList();
  std::vector<CObject*> failed;
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    auto* formula = dynamic_cast<CFormulaChart*>(list->GetNext(pos));
    if (!formula) continue;
    try {
      formula->ModifyCheckFormula();
    } catch (CTivException* e) {
      e->Delete();
      // Removal waits until the walk is over, as it changes the list; the remaining formulas are
      // still reloaded.
      failed.push_back(formula);
      continue;
    }
    // A reloaded formula may bear another name: the objects of its name are numbered again.
    if (CCanvas* canvas = GetCanvas()) canvas->UpdateSystemObjectsByName(formula->GetName(), formula->GetObjectKind());
  }
  for (CObject* object : failed) RemoveWithProfitChart(object);
  if (!failed.empty())
    if (CCanvas* canvas = GetCanvas()) canvas->SetRecalcFlag(1);
  return 1;
}

namespace {

// The folder code of a formula object: 0 for the bar-pattern ShowMe, -1 for the others.
int FolderCodeOf(CObject* pObject) { return dynamic_cast<CBPShowMe*>(pObject) ? 0 : -1; }

}  // namespace

// With code 0 the answer tells whether a bar-pattern ShowMe is in the list, with -1 whether
// another object is; other codes find nothing.
int CStock::HasFormulaByCode(int nCode) {
  CObList* list = GetFormulaChartObjectList();
  for (POSITION pos = list->GetHeadPosition(); pos;)
    if (FolderCodeOf(list->GetNext(pos)) == nCode) return 1;
  return 0;
}

// Keeps the formulas of the code that bear the name and removes the rest of that code. Answers 1
// when there was none with the code or some had another name. With "A" and "B" of code 0 and the
// name "A", "B" goes and the answer is 1; with "A" alone nothing goes and the answer is 0.
int CStock::RemoveFormulasByCodeExcept(int nCode, LPCSTR lpszName) {
  CObList* list = GetFormulaChartObjectList();
  std::vector<CObject*> others;
  int withCode = 0;
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    auto* object = dynamic_cast<CFormulaChart*>(list->GetNext(pos));
    if (!object || FolderCodeOf(object) != nCode) continue;
    ++withCode;
    if (object->GetDisplayName().CompareNoCase(lpszName ? lpszName : "") != 0) others.push_back(object);
  }
  for (CObject* object : others) RemoveWithProfitChart(object);
  return withCode == 0 || !others.empty() ? 1 : 0;
}

// Removes the objects built on a formula file that changed, with their profit charts. An nKind of
// -1 matches every kind, and paths are compared without regard to case. The answer compares the
// list length before and after, so it tells whether something was removed.
int CStock::OnFormulaChanged(int nKind, LPCSTR lpszPath) {
  CObList* list = GetFormulaChartObjectList();
  const INT_PTR before = list->GetCount();
  CCanvas* canvas = GetCanvas();
  std::vector<CObject*> changed;
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    auto* formula = dynamic_cast<CFormulaChart*>(list->GetNext(pos));
    if (formula && lpszPath && (nKind == -1 || formula->GetObjectKind() == nKind) &&
        formula->GetFormulaPath().CompareNoCase(lpszPath) == 0)
      changed.push_back(formula);
  }
  for (CObject* object : changed) RemoveWithProfitChart(object);

  if (HasExtension(lpszPath, ".qsg")) {
    // A signal of combined strategies changed: the strategies built on it go.
    const CString component = FileTitleOf(lpszPath);
    std::vector<CFormulaChart*> combined;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      auto* formula = dynamic_cast<CFormulaChart*>(list->GetNext(pos));
      const _FORMULA_BASICINFO* record = formula ? formula->GetSelectFormula() : nullptr;
      if (!record || record->kind != KIND_STRATEGY || record->data == nullptr) continue;
      const CPtrArray* signals = static_cast<const STRATEGY*>(record->data)->signals;
      for (INT_PTR i = 0; signals && i < signals->GetSize(); ++i) {
        const auto* signal = static_cast<const SignalNameInStrategy*>(signals->GetAt(i));
        if (signal && signal->name.CompareNoCase(component) == 0) {
          combined.push_back(formula);
          // One match is enough; going on could list the same strategy twice.
          break;
        }
      }
    }
    for (CFormulaChart* formula : combined) {
      // An earlier round of this loop may have changed the list, and a formula that is no longer
      // in it must not be touched.
      if (!list->Find(formula)) continue;
      const CString name = formula->GetName();
      CString text;
      text.Format(legacykit::LoadResString(61187), CFormulaManager::GetFormulaKindString(KIND_STRATEGY).GetString(),
                  name.GetString());
      legacykit::ScreenMsgBox(5, 0, canvas, MB_OK | MB_ICONERROR, text);
      COptValManager::GetStore().DeleteStrategyOptimize(name);
      RemoveWithProfitChart(formula);
    }
  }
  return list->GetCount() != before ? 1 : 0;
}

// Follows a renamed formula file: objects on the old path get the new one, and for a .qsg file the
// strategies that name the signal are changed too. Answers 1 when something used the old name.
int CStock::RenameFormulaPath(LPCSTR lpszOld, LPCSTR lpszNew) {
  if (!lpszOld || !lpszNew) return 0;
  CObList* list = GetFormulaChartObjectList();
  int used = 0;
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    auto* formula = dynamic_cast<CFormulaChart*>(list->GetNext(pos));
    if (!formula || formula->GetFormulaPath().CompareNoCase(lpszOld) != 0) continue;
    formula->RenamePath(lpszNew);
    used = 1;
  }
  if (!HasExtension(lpszOld, ".qsg")) return used;
  // Strategies refer to a signal by its bare name, so folder and extension are cut off both paths.
  const CString oldName = FileTitleOf(lpszOld), newName = FileTitleOf(lpszNew);
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    auto* formula = dynamic_cast<CFormulaChart*>(list->GetNext(pos));
    _FORMULA_BASICINFO* record = formula ? formula->GetSelectFormula() : nullptr;
    if (!record || record->kind != KIND_STRATEGY || record->data == nullptr) continue;
    CPtrArray* signals = static_cast<STRATEGY*>(record->data)->signals;
    bool renamed = false;
    for (INT_PTR i = 0; signals && i < signals->GetSize(); ++i) {
      auto* signal = static_cast<SignalNameInStrategy*>(signals->GetAt(i));
      if (!signal || signal->name.CompareNoCase(oldName) != 0) continue;
      signal->name = newName;
      signal->convertedName = newName;
      renamed = true;
    }
    if (!renamed) continue;
    used = 1;
    CFormulaManager manager;
    // The new names are saved once per strategy, after its signals have been gone through.
    manager.SaveFormula(record);
    CStructManager::RenameLoadFormula(record, CCanvas::GetUserIdentity(), 0);
  }
  return used;
}
