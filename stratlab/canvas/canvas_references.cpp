// The canvas's reference series: their request records, which the engine reads and fills
// through the record operations, and the series each received request becomes.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/drawobject.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/tool_object.h"
#include "stratlab/shell/chartview.h"
#include "stratengine/ifsystemchart.h"

namespace {

CHART_REQUEST* Ref(void* p) { return static_cast<CHART_REQUEST*>(p); }

// Deletes a record together with the arrays it still holds. An array already handed to a series
// has had its pointer set to null, and deleting null does nothing, so only bars that no series has
// taken go here. The series and pane the record points to are left alone.
void FreeRequest(CHART_REQUEST* ref) {
  if (!ref) return;
  CSysTradeDataLoad::FreePages(&ref->pages, 0);
  delete ref->bars;
  delete ref->daily;
  delete ref;
}

}  // namespace

// Ends the records but not the series made from them, which stay in m_StockList. A CHART_REQUEST
// pointer kept from AddReferenceRequest is dangling after this call.
void CCanvas::FreeReferenceRequests() {
  for (INT_PTR i = 0; i < m_RefRequests.GetSize(); ++i) FreeRequest(Ref(m_RefRequests[i]));
  m_RefRequests.RemoveAll();
}

// Appends a record to m_RefRequests, which owns it; the returned pointer is for use only. An empty
// code marks the record as having no code, the main series' code marks it as the main symbol, and
// for other codes the state set at construction stays.
CHART_REQUEST* CCanvas::AddReferenceRequest(const CString& strCode, const CHART_PROPERTY* pProperty, int nPane,
                                            CStock* pSeries) {
  CHART_REQUEST* ref = nullptr;
  try {
    ref = new CHART_REQUEST;
    ref->bars = new CDataObjectArray;
    ref->daily = new CDataObjectArray;
    m_RefRequests.Add(ref);
  } catch (const std::bad_alloc&) {
    FreeRequest(ref);
    legacykit::AfxThrowMemoryTivException();
  }
  ref->code = strCode;
  if (pProperty) ref->property = *pProperty;
  ref->pane = nPane;
  ref->series = pSeries;
  if (strCode.IsEmpty())
    ref->state = CHART_REQUEST_NO_CODE;
  else if (m_pMainStock && m_pMainStock->GetFullCode() == strCode)
    ref->state = CHART_REQUEST_MAIN_SYMBOL;
  // The series is given the record's own copy of the property, not the caller's object, so a
  // caller may pass a local one. Without a property the series keeps what it has.
  if (pSeries && pProperty) pSeries->SetProperty(&ref->property);
  return ref;
}

// Looks the code up before a record is made, so an unknown code or a missing host returns 0 and
// leaves m_RefRequests unchanged. The lookup writes into a copy, which keeps the caller's property
// as it was. Otherwise the result is that of SendRequestData.
int CCanvas::RequestReference(const CString& strCode, const CHART_PROPERTY& property, int nPane) {
  CIFSystemChart* host = GetHost();
  CHART_PROPERTY copy = property;
  if (!host || host->TivGetCodeInfo(strCode, &copy.code) == 0) return 0;
  AddReferenceRequest(strCode, &copy, nPane, nullptr);
  // AddReferenceRequest appends, so the last entry is the record just made.
  _PROPERTY_DATA data = GetRefPropertyData(m_RefRequests[m_RefRequests.GetSize() - 1]);
  SetThreadJongMokApply(strCode, static_cast<char>(copy.request.bongjugi_kind), 0, &data);
  return SendRequestData();
}

// Cuts the canvas's link to arrays that belong to pStock, without deleting them. For a main series
// the matching member gets a new empty array, so it does not become null. For a reference series
// the record's pointers become null, which keeps FreeRequest from deleting the arrays later.
void CCanvas::ForgetSeriesBars(CStock* pStock, CDataObjectArray* pMain, CDataObjectArray* pDaily) {
  if (pStock == nullptr) return;
  if (!pStock->IsReferenceStock()) {
    if (pMain && pMain == m_pMainBars) m_pMainBars = new CDataObjectArray;
    if (pDaily && pDaily == m_pDailyBars) m_pDailyBars = new CDataObjectArray;
    return;
  }
  // With a null pMain the loop does not run, so a record's daily array is released only along with
  // its main bars. The search ends at the first record that holds pMain.
  for (INT_PTR i = 0; pMain && i < m_RefRequests.GetSize(); ++i) {
    CHART_REQUEST* ref = Ref(m_RefRequests[i]);
    if (!ref || ref->bars != pMain) continue;
    ref->bars = nullptr;
    if (ref->daily == pDaily) ref->daily = nullptr;
    return;
  }
}

CString CCanvas::GetRefFullCode(void* pRef) { return pRef ? Ref(pRef)->code : CString(); }

int CCanvas::GetRefFullCodeKind(void*) { return 0; }

int CCanvas::GetRefReqStatus(void* pRef) { return pRef ? Ref(pRef)->state : -1; }

void CCanvas::SetRefReqStatus(void* pRef, int nStatus) {
  if (pRef) Ref(pRef)->state = nStatus;
}

// The base class answers for a null record; otherwise the data is converted from the record's
// property at each call.
_PROPERTY_DATA CCanvas::GetRefPropertyData(void* pRef) {
  if (!pRef) return CSysTradeMain::GetRefPropertyData(pRef);
  return PropertyDataOf(Ref(pRef)->property);
}

// Turns received bars into a series: the first delivery for a record creates one, and later
// deliveries update the series kept in ref->series. The bars are used up, so a second call without
// new ones returns 0. A CTivException is shown to the user and also gives 0.
int CCanvas::ReferenceStock(void* pRef) {
  CHART_REQUEST* ref = Ref(pRef);
  if (!ref || !ref->bars) return 0;
  CSubCanvas* pane = ref->pane < 0 ? nullptr : GetSubCanvasAt(ref->pane);
  // A negative pane number asks for a new pane. A number for which no pane is found falls back to
  // the last pane, or to a new one if the canvas has none.
  if (!pane) pane = ref->pane < 0 || m_SubCanvasList.IsEmpty() ? AddSubCanvas()
                                                               : static_cast<CSubCanvas*>(m_SubCanvasList.GetTail());
  CStock* stock = ref->series;
  const bool created = stock == nullptr;
  try {
    if (created) {
      stock = new CStock(this);
      CDataObjectArray* bars = ref->bars;
      ref->bars = nullptr;  // the series takes them
      stock->CreateRefStock(0, bars, ref->property, pane);
      m_StockList.AddTail(stock);
      RenumberPriceChartsByName(stock->GetPriceChart()->GetName());
    } else {
      CDataObjectArray* bars = ref->bars;
      // Cleared before the call, so FreeRequest cannot delete bars that the series is using.
      ref->bars = nullptr;
      stock->ChangePropertyData(bars, nullptr, &ref->property);
      if (auto* chart = dynamic_cast<CBasicChart*>(stock->GetPriceChart())) chart->SetData(stock->GetStockDynamicList());
      stock->ReCalcTools();  // the automatic tools follow the new bars
    }
  } catch (CTivException* e) {
    // Only a series made in this call is deleted; an existing one still belongs to m_StockList.
    // The record's series pointer is set after the try block, so it never receives the deleted
    // one.
    if (created) delete stock;
    legacykit::ScreenMsgBox(5, 0, this, MB_ICONERROR, e->GetErrorMessage());
    e->Delete();
    return 0;
  }
  ref->series = stock;
  // The pane to collapse may have gone since it was noted, so its index is looked up first. It is
  // also spared if the series has just been placed in it. Clearing the pointer afterwards makes
  // this a one-time step.
  if (ref->collapse && ref->collapse != pane && GetSubCanvasIndex(ref->collapse) >= 0) CollapsePane(ref->collapse);
  ref->collapse = nullptr;
  SetRefPeriodProperty(stock);
  // These values may have been pushed before the series existed; UpdateTradingValues stored them
  // in the record until now.
  stock->SetTradingValues(ref->pushed.tradingCount, ref->pushed.tradingValue);
  stock->SetPriceMaster(ref->priceMaster);
  MergeTimeAxis();
  ResetPaneShares(0, 0);
  return 1;
}

// Finds where pushed values belong. Request mode 1 accepts only the main code, mode 3 searches the
// reference records, and other modes give null, which makes both callers drop the values. Among
// the records only sent ones count, and the first match wins.
REQUEST_PUSHED_VALUES* CCanvas::FindPushTarget(const CString& strCode, int nPeriodKind, int nPeriod) {
  // Trim changes the string it is called on, so it works on a copy here and in the loop below.
  const CString code = CString(strCode).Trim();
  if (GetReqMode() == 1) return code == GetMainFullCode().Trim() ? &m_MainPushed : nullptr;
  if (GetReqMode() != 3) return nullptr;
  // Intraday kinds (tick, minute, second and the special kinds) tell periods apart.
  const bool byPeriod = nPeriodKind == 0 || nPeriodKind == 1 || (nPeriodKind >= 5 && nPeriodKind <= 8);
  for (INT_PTR i = 0; i < m_RefRequests.GetSize(); ++i) {
    auto* ref = static_cast<CHART_REQUEST*>(m_RefRequests[i]);
    if (ref->state != CHART_REQUEST_SENT || CString(ref->code).Trim() != code) continue;
    if (ref->property.request.bongjugi_kind != nPeriodKind) continue;
    // For kind 1 a record of period 5 does not take values pushed for period 3. For kind 2 the
    // period is not compared, so the same record would take them.
    if (byPeriod && ref->property.request.bongjugi != nPeriod) continue;
    return &ref->pushed;
  }
  return nullptr;
}

// Replaces the target's settings and inputs as a whole. Inputs are copied by value, null entries
// are skipped, and a null input list leaves the target with none.
void CCanvas::UpdateRequestSettings(const REQUEST_SETTINGS& settings) {
  REQUEST_PUSHED_VALUES* target = FindPushTarget(settings.code, settings.periodKind, settings.period);
  if (target == nullptr) return;
  std::copy(std::begin(settings.values), std::end(settings.values), std::begin(target->settings));
  target->inputs.clear();
  for (INT_PTR i = 0; settings.inputs && i < settings.inputs->GetSize(); ++i)
    if (const auto* input = static_cast<const REQUEST_INPUT*>(settings.inputs->GetAt(i))) target->inputs.push_back(*input);
}

void CCanvas::UpdateTradingValues(const REQUEST_TRADING_VALUES& values) {
  REQUEST_PUSHED_VALUES* target = FindPushTarget(values.code, values.periodKind, values.period);
  if (target == nullptr) return;
  target->tradingCount = values.count;
  target->tradingValue = values.value;
}

// The argument is not used, since the canvas is refreshed as a whole. The time axis is merged
// before the layout is recalculated, so the layout sees the bars of all series, and SetDataLoadOK
// comes last.
void CCanvas::SetRefChartData(void*) {
  ResetChartDataRequestMemory();
  ResetReponseWaitMode(1);
  MergeTimeAxis();
  m_pXPoint->ClearPositionCount();
  RecalcLayout();
  BuildSeriesInfoText();
  SetSystemReport(this, 3);
  SetDataLoadOK();
}

// Sorts objects into three classes that the removal code branches on: 100 for price charts, 150
// for formula objects and 500 for the rest, null included. The price chart test comes first and
// therefore decides for an object that would pass several.
int CCanvas::GetObjectOrderWeight(CObject* pObject) {
  if (dynamic_cast<CBasicChart*>(pObject)) return 100;
  if (dynamic_cast<CFormulaChart*>(pObject)) return 150;
  // The chart objects of kinds 151 to 156 draw formula objects in their panes.
  if (auto* drawn = dynamic_cast<CDrawObject*>(pObject);
      drawn && drawn->GetObjectKind() >= FORMULA_OBJECT_INDICATOR && drawn->GetObjectKind() <= FORMULA_OBJECT_PAINTBAR)
    return 150;
  return 500;
}

// Returns 0 if no listed series holds the object or if its series refuses the removal, and 1 once
// the object is gone. The selection is cleared before the removal, so m_pSelectObject does not
// point at a deleted object of that series.
int CCanvas::RemoveFormulaObject(CObject* pObject) {
  // The series whose list holds a formula object; a profit chart is its simulation's.
  auto seriesOf = [this](CObject* pFormula) -> CStock* {
    if (pFormula == nullptr) return nullptr;
    for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
      auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
      if (stock->GetFormulaChartObjectList()->Find(pFormula)) return stock;
    }
    auto* chart = dynamic_cast<CChartObject*>(pFormula);
    CStock* stock = chart && chart->GetObjectKind() == FORMULA_OBJECT_PROFITCHART ? chart->GetStock() : nullptr;
    // The chart's own series pointer counts only if that series is still in m_StockList.
    return stock && m_StockList.Find(stock) ? stock : nullptr;
  };
  CStock* owner = seriesOf(pObject);
  if (owner == nullptr) return 0;
  auto* drawn = dynamic_cast<CDrawObject*>(pObject);
  // Read now because the object may no longer exist when the kind is needed again, after
  // ResetSignalService or the removal itself.
  const int kind = drawn ? drawn->GetObjectKind() : 0;
  // A selection of the object's series goes; a selected strategy takes the signal service along.
  CStock* selectedSeries = nullptr;
  if (m_pSelectObject && GetObjectOrderWeight(m_pSelectObject) == 150) {
    selectedSeries = seriesOf(m_pSelectObject);
  } else if (auto* tool = dynamic_cast<CToolObject*>(m_pSelectObject)) {
    // A selected tool is dropped only if it sits on the owner's price chart.
    CChartObject* on = tool->GetOwnerChart();
    selectedSeries = on && on == owner->GetPriceChart() ? owner : nullptr;
  }
  if (selectedSeries == owner) {
    // The kind has to be read before the selection is cleared on the next line.
    const bool strategy = m_pSelectObject->GetObjectKind() == FORMULA_OBJECT_STRATEGY;
    m_pSelectObject = nullptr;
    if (strategy) ResetSignalService();
  }
  // The reset may have removed the object with the signal service's strategies.
  const bool held = owner->GetFormulaChartObjectList()->Find(pObject) != nullptr || kind == FORMULA_OBJECT_PROFITCHART;
  // If the object is still held, the result of RemoveFormulaChartEx decides. If it is not, the
  // signal service reset has already taken it out, which counts as removed.
  const int removed = held && owner->RemoveFormulaChartEx(pObject) ? 1 : (held ? 0 : 1);
  if (removed && kind == FORMULA_OBJECT_STRATEGY && !(m_pFrame && m_pFrame->GetChartMode() == 1)) UpdateViewCaption();
  SetRecalcFlag(1);
  RedrawAll();
  return removed;
}

// Goes through the pane's objects from last to first, removing formula objects one by one and each
// price chart with its whole reference series. It ends at a price chart that is not of a reference
// series, or when the user declines; what was removed before that stays removed.
void CCanvas::RemoveRefStocksOfPane(CSubCanvas* pPane) {
  if (!pPane || GetSubCanvasIndex(pPane) < 0) return;
  // The visit runs over a copy: removals change the pane's list and may delete the pane.
  std::vector<CDrawObject*> objects;
  for (int i = 0; i < pPane->GetObjectCount(); ++i) objects.push_back(pPane->GetObjectAt(i));
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    // Both tests compare pointers and must come before the object is used, because the copied list
    // can hold objects that have been deleted meanwhile.
    if (GetSubCanvasIndex(pPane) < 0 || pPane->FindObject(*it) < 0) continue;  // went with an earlier one
    CDrawObject* object = *it;
    const int weight = GetObjectOrderWeight(object);
    if (weight == 150) {
      RemoveFormulaObject(object);
      continue;
    }
    if (weight != 100) continue;
    auto* chart = static_cast<CBasicChart*>(object);
    CStock* stock = chart->GetStock();
    if (!stock || !stock->IsReferenceStock()) return;
    UINT question = 0;
    // Formulas on the main series take precedence over objects attached to the chart, so at most
    // one question is asked. With neither, the question stays 0 and the series goes without
    // asking.
    if (m_pMainStock && !m_pMainStock->GetFormulaChartObjectList()->IsEmpty())
      question = 36007;
    else if (chart->HasAttachedObjects())
      question = 36006;
    if (question && legacykit::DisplayMsg(this, question, chart->GetDisplayName(), nullptr,
                                          MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    // Noted before the removal, because only a change from having trade information to having
    // none, seen after the formulas are reloaded, resets the trade signal below.
    const bool hadTrade = m_pMainStock && m_pMainStock->GetSysTradeInfo() != nullptr;
    // The code and number are read from the series, so this has to come before RemoveStock.
    RemoveRefCodeInThread(stock->GetFullCode(), stock->GetReferenceStockNo());
    if (m_pSelectObject == chart) m_pSelectObject = nullptr;
    RemoveStock(stock);
    if (m_pMainStock) {
      m_pMainStock->ReloadAllFormulas();
      if (hadTrade && m_pMainStock->GetSysTradeInfo() == nullptr) {
        InitTradeSignal();
        SetSystemReport(this, 12);
      }
    }
    MergeTimeAxis();
    m_pXPoint->ScrollToEnd();
    MoveCursorToLastBar();
  }
  RedrawAll();
  BuildSeriesInfoText();
  SetRecalcFlag(1);
}

// Makes a request that refills the object's series in its present pane. Without an object the pane
// is -1 and the series null, so ReferenceStock will create both.
int CCanvas::AddReferenceFromObject(const CString& strCode, const CHART_PROPERTY* pProperty, CChartObject* pObject) {
  CStock* series = pObject ? pObject->GetStock() : nullptr;
  const int pane = pObject && pObject->GetSubCanvas() ? GetSubCanvasIndex(pObject->GetSubCanvas()) : -1;
  // Taken before AddReferenceRequest gives the series its new property, so that ModifyRefCodeInfo
  // receives the earlier code beside the new one.
  const CString oldCode = series ? series->GetFullCode() : CString();
  CHART_REQUEST* ref = AddReferenceRequest(strCode, pProperty, pane, series);
  if (ref->state == CHART_REQUEST_MAIN_SYMBOL) ref->state = CHART_REQUEST_NEW;  // the object's own series
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  if (mode != 1 && (!oldCode.IsEmpty() || !strCode.IsEmpty()) && series) {
    _PROPERTY_DATA data = GetRefPropertyData(ref);
    ModifyRefCodeInfo(series->GetReferenceStockNo(), strCode, oldCode, data.periodKind, &data);
  }
  return 1;
}

// Despite the parameter's name, nKind is compared with the reference stock number; the chart kind
// must be 0. The result points into the series' own property, so changes through it reach the
// series. pCode is written only on a match.
CHART_REQUEST_INFO* CCanvas::FindReferenceByKind(int nKind, CString* pCode) {
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
    if (stock->GetReferenceStockNo() != nKind || stock->GetChartKind() != 0) continue;
    if (pCode) *pCode = stock->GetFullCode();
    return &static_cast<CHART_PROPERTY*>(stock->GetProperty())->request;
  }
  return nullptr;
}

// A sent main request takes precedence; otherwise the first sent reference request with a code is
// used. The result is empty if nothing is loading, there is no host or the code is not found.
CString CCanvas::GetLoadingName() {
  CString code;
  if (m_nMainReqStatus == CHART_REQUEST_SENT) {
    code = GetMainFullCode();
  } else {
    for (INT_PTR i = 0; i < m_RefRequests.GetSize() && code.IsEmpty(); ++i)
      if (Ref(m_RefRequests[i])->state == CHART_REQUEST_SENT) code = Ref(m_RefRequests[i])->code;
  }
  code.Trim();
  CIFSystemChart* host = GetHost();
  CODE_INFO info{};
  if (code.IsEmpty() || !host || host->TivGetCodeInfo(code, &info) == 0) return CString();
  // One byte longer than the field and zeroed, so the name ends in a null even if it fills
  // info.name completely.
  char name[sizeof info.name + 1] = {};
  std::memcpy(name, info.name, sizeof info.name);
  // Trailing blanks and full-width spaces (A1 A1) go.
  size_t n = std::strlen(name);
  // For the bytes 'A' 'B' A1 A1 ' ' the length goes from 5 to 4 for the blank and then to 2 for
  // the full-width space. A single A1 at the end is kept.
  while (n > 0) {
    if (name[n - 1] == ' ') {
      --n;
    } else if (n >= 2 && static_cast<unsigned char>(name[n - 1]) == 0xA1 &&
               static_cast<unsigned char>(name[n - 2]) == 0xA1) {
      n -= 2;
    } else {
      break;
    }
  }
  return CString(name, static_cast<int>(n));
}
