// ChartEx: the chart request made from the settings, the host's pop-up window and the chart's
// report.
#include "objects/scriptchartex.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/spotcore.h"
#include "formulacore/backtest.h"

namespace chartex_request {

// Opens a pop-up chart from the object's settings and takes over the interface that the chart's
// canvas gives back. Prepare checks the settings, gathers series, indicators and strategy into one
// Request, and passes it to the host together with the link. The canvas then reaches
// TakeExportChart through that link, and the engine is told at once. The request is built from
// pointers into the settings and into its own records, so all of these must stay alive and unmoved
// during the host's call.
static_assert(sizeof(autoshared::STOP_LOSS) == sizeof(::STOP_LOSS) &&
                  sizeof(autoshared::STOP_TRAILING) == sizeof(::STOP_TRAILING) &&
                  sizeof(autoshared::STOP_PROFITTARGET) == sizeof(::STOP_PROFITTARGET) &&
                  sizeof(autoshared::STOP_INACTIVITY) == sizeof(::STOP_INACTIVITY) &&
                  sizeof(autoshared::STOP_ENDOFDAY) == sizeof(::STOP_ENDOFDAY),
              "the stops are copied whole");

// The records of one request, alive for the host's call.
struct Request {
  CString key;
  // The vectors own the records, while the CPtrArrays below hold bare pointers to them. Growth of
  // a vector moves the unique_ptrs but not the records, so those pointers stay good.
  std::vector<std::unique_ptr<CHART_SET_SERIES>> series;
  std::vector<std::unique_ptr<CHART_SET_INDICATOR>> indicators;
  CPtrArray seriesList;
  CPtrArray indicatorList;
  CHART_SET_STRATEGY strategy;
  TRADE_INFO trade{};
  CHART_SET_REQUEST chart;
};

// Serves the main series and the references alike. A 5-minute series, kind 2 and period 5, is
// stored as period 300 with period kind 1.
void AddSeries(Request& r, const CString& code, int count, int period, int kind, int countKind, int modified, int gap,
               int market) {
  auto item = std::make_unique<CHART_SET_SERIES>();
  item->code = code;
  item->barCount = count;
  item->period = ChartPeriod(kind, period);
  item->periodKind = ChartPeriodKind(kind);
  item->countUnit = countKind;
  item->revisedPrice = modified;
  item->tickGap = gap;
  item->requestExtra = market;
  // The bare pointer is taken before the move below, which leaves item empty.
  r.seriesList.Add(item.get());
  r.series.push_back(std::move(item));
}

// The trade settings by name, in the settings' order.
void FillTrade(autoshared::CBaseChartEx& c, TRADE_INFO& t) {
  // Clears the whole record first, so any field not assigned below reaches the chart as zero.
  std::memset(&t, 0, sizeof t);
  t.SizingMethod = c.GetContractsFlag();
  t.FixedContracts = c.GetContracts();
  t.TradeAmount = c.GetCapital();
  t.TradeDirection = 0;
  t.PyramidingMode = c.GetPyamiding();
  t.EntryLimit = c.GetMaxOpenEntries();
  t.ContractLimit = c.GetMaxOpenContracts();
  t.ContractUnit = c.GetUnitcontracts();
  const autoshared::COST_INFO& cost = *c.GetCostInfo();
  t.EntryCommission = cost.dEnterCommission;
  t.ExitCommission = cost.dExitCommission;
  t.EntrySlippage = cost.dEnterSlippage;
  t.ExitSlippage = cost.dExitSlippage;
  t.CommissionMethod = cost.nCommissionMethod;
  t.SlippageMethod = cost.nSlippageMethod;
  t.UseMinCommission = cost.nMinCommissionFlag;
  t.MinCommission = cost.dMinCommission;
  t.StopTiming = c.GetStopTiming();
  t.Reserved1 = c.GetStopTimingEndOfDay();
  // Source and target are separate types with the same layout, so the stops are copied as bytes.
  // The size is the target's; the assertion at the top keeps it from reading past the source.
  std::memcpy(&t.StopLoss, c.GetStopLoss(), sizeof t.StopLoss);
  std::memcpy(&t.StopTrailing, c.GetStopTraling(), sizeof t.StopTrailing);
  std::memcpy(&t.StopProfitTarget, c.GetStopProfitTarget(), sizeof t.StopProfitTarget);
  std::memcpy(&t.StopInactivity, c.GetStopInactivity(), sizeof t.StopInactivity);
  std::memcpy(&t.StopEndOfDay, c.GetStopEndOfDay(), sizeof t.StopEndOfDay);
}

}  // namespace chartex_request

// Takes the engine's code and must be applied only once: 2 becomes 1, and a second pass would turn
// that 1 into 5. Unlisted codes pass through unchanged.
int ChartPeriodKind(int nKind) {
  switch (nKind) {
    case 0: return 0;  // ticks
    case 1: return 5;  // seconds
    case 2: return 1;  // minutes
    case 3: return 4;  // days
    case 4: return 3;  // weeks
    case 5: return 2;  // months
    default: return nKind;
  }
}

// Tests the engine's kind, not the translated one: kind 2 with period 5 gives 300, kind 3 with
// period 5 stays 5.
int ChartPeriod(int nKind, int nPeriod) { return nKind == 2 ? nPeriod * 60 : nPeriod; }

CScriptChartEx::CScriptChartEx() { m_pData = autoshared::CBaseObject::CreateObject(autoshared::SPOT_OBJECT_CHARTEX); }

int CScriptChartEx::Initialize(CSpotCoreManager* pCore) { return InitializeChart(pCore, chart_tables::kChartExClass); }

const SCRIPT_CLASS* CScriptChartEx::GetScriptClass() const { return &chart_tables::kChartExClass; }

// Built from the address, so no two live ChartEx objects share a key, and the same object gets the
// same key on every run. An object at 0x1A2B gives "#1A2B".
CString CScriptChartEx::WindowKey() const {
  CString key;
  key.Format("#%llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
  return key;
}

int CScriptChartEx::Prepare() {
  if (m_pCore == nullptr || m_pHost == nullptr) return 0;
  autoshared::CBaseChartEx& c = *Chart();
  if (!c.CheckProperty()) return 0;
  if (CScriptObject::Prepare() == 1) return 1;  // a verification run opens no window
  chartex_request::Request r;
  r.key = WindowKey();
  // The main series is added first, so the references follow it in the list in the order of the
  // settings.
  chartex_request::AddSeries(r, c.GetItemCode(), c.GetReqCount(), c.GetPeriod(), c.GetKind(), c.GetReqCountType(),
                             c.IsModifiedStock(), c.IsGap(), c.GetMarketKind());
  CPtrArray* references = c.GetRefDataArray();
  for (INT_PTR i = 0; i < references->GetSize(); ++i) {
    const auto* ref = static_cast<const autoshared::REFERENCE_INFO*>(references->GetAt(i));
    chartex_request::AddSeries(r, ref->strItemCode, ref->nReqCount, ref->nPeriod, ref->nKind, ref->nReqCountType,
                               ref->bModifiedStock, ref->bGap, ref->nMarketKind);
  }
  CPtrArray* indicators = c.GetIndicatorArray();
  for (INT_PTR i = 0; i < indicators->GetSize(); ++i) {
    auto* entry = static_cast<autoshared::INDICATOR_INFO*>(indicators->GetAt(i));
    auto item = std::make_unique<CHART_SET_INDICATOR>();
    item->exported = entry->nKind;
    item->name = entry->strName;
    item->reserved = '0';
    // The inputs are not copied: the record points into the settings' own entry, as the strategy's
    // inputs below do.
    item->inputs = &entry->arVars;  // VAR_INFO {name, value}: the canvas's input records
    r.indicatorList.Add(item.get());
    r.indicators.push_back(std::move(item));
  }
  // Needs both a name and the use flag. Otherwise the request's strategy pointer is null and the
  // chart opens without a system.
  const bool system = !c.GetSystemName().IsEmpty() && c.IsUseSystem() == 1;
  if (system) {
    chartex_request::FillTrade(c, r.trade);
    r.strategy.kind = c.GetSystemKind();
    r.strategy.name = c.GetSystemName();
    r.strategy.reserved = '0';
    r.strategy.inputs = c.GetSystemVarArray();
    r.strategy.tradeInfo = &r.trade;
  }
  // Points into r.key, which lives as long as the request; a temporary string here would leave the
  // title dangling.
  r.chart.title = r.key.GetString();
  r.chart.listener = m_pLink;
  r.chart.strategy = system ? &r.strategy : nullptr;
  r.chart.series = &r.seriesList;
  r.chart.indicators = &r.indicatorList;
  // Kept in a local because the request stores only a pointer to its text.
  const CString name = GetName();
  CREATE_WND_REQ request{name.GetString(), &r.chart};
  const int made = m_pHost->CreateChartWnd(&request);
  // From here the canvas may hold the link, so the destructor must no longer free it by itself. If
  // no window was made, the link stays the object's own.
  if (made != 0) LendLink();
  return made;
}

// Without this entry the engine has nothing to match the report to, and TakeExportChart gives the
// interface up again.
void CScriptChartEx::AddPendingData(CPtrArray* pPending) {
  if (pPending == nullptr) return;
  auto* entry = new SPOT_PENDING_REQ;
  entry->pObject = this;
  entry->arKinds.Add(SPOT_DATA_CHARTEX);
  pPending->Add(entry);
}

// The first interface wins: further ones are ignored while one is held, unlike Chart, which
// replaces its own.
void CScriptChartEx::TakeExportChart(int nKind, IExportChart* pChart) {
  if (nKind != 1 || m_pExportChart != nullptr || m_pCore == nullptr) return;
  // Stored before the report, so that code run by RcvData can already read the chart; an answer of
  // 0 takes it back.
  m_pExportChart = pChart;
  SPOT_DATA_RCV ready{SPOT_DATA_CHARTEX, this};
  if (m_pCore->RcvData(&ready) == 0) m_pExportChart = nullptr;
}
