// The chart objects' shared part (the canvas link, the getters over IExportChart, the signal
// events and their delivery) and the Chart object.
#include "objects/scriptchart.h"

#include <cstring>
#include <memory>
#include <vector>

#include "basekit/window_messages.h"
#include "engine/core/eventqueue.h"
#include "engine/core/spotcore.h"
#include "platform/afxstate.h"

namespace chart_events {

// Carries chart activity to the script in two directions. Canvas calls arrive at the link, pass to
// its owner, and are copied into event payloads that DeliverChartEvent later turns into handler
// calls. In the other direction, script getters go through the member tables to functions that
// check the connection and the arguments before reading IExportChart. The two paths share the
// export chart pointer and the embedded signal objects, so a getter fails until the canvas has
// handed over its interface. Who frees the link depends on how far that hand-over got.
constexpr int64_t kDateSplit = 10000000000LL;  // a signal's date-time: date x 10^10 + time

// OnBarAppended's payload: the series number in nValue.
struct CHART_BAR_EVENT : SPOT_EVENT_PAYLOAD {
  CScriptMain* pMain = nullptr;  // ChartEx: Main raises the event
};

struct CHART_INCOMPLETE_EVENT : SPOT_EVENT_PAYLOAD {
  CScriptMain* pMain = nullptr;
  CScriptIncompleteSignal* pSignal = nullptr;  // the chart object's embedded one
  std::vector<INCOMPLETE_SIGNAL_ITEM> items;
};

struct CHART_SIGNAL_EVENT : SPOT_EVENT_PAYLOAD {
  CScriptMain* pMain = nullptr;
  CScriptSignal* pSignal = nullptr;
  SIGNAL_ITEM signal;
};

// 202403150930000000 divided by 10000000000 gives the date 20240315; the remainder 930000000 is
// the time.
int DatePart(int64_t dateTime) { return static_cast<int>(dateTime / kDateSplit); }
// Late times do not fit a signed int: 2359590000 is above 2147483647 and is stored as -1935377296.
// The bits survive, so a reader must cast back to unsigned before doing arithmetic or formatting.
int TimePart(int64_t dateTime) { return static_cast<int>(static_cast<uint32_t>(dateTime % kDateSplit)); }

// An item of the kind (the ChartEx kind is one more) with its payload.
SPOT_EVENT_ITEM* NewItem(CSpotCoreManager* core, int nKind, bool bDeferred, std::unique_ptr<SPOT_EVENT_PAYLOAD> payload) {
  // The payload moves into the item, so the caller's pointer is empty afterwards; fill it in
  // completely before this call.
  SPOT_EVENT_ITEM* item = core->NewEvent(nKind, bDeferred);
  item->payload = std::move(payload);
  return item;
}

}  // namespace chart_events

// ---- The link ------------------------------------------------------------------------------------

// The canvas lives in another library: the object's work runs in the engine's module state.
#define ENGINE_MANAGE_STATE() AFX_MANAGE_STATE(AfxGetStaticModuleState())

// A null owner means the object has ended while the canvas still holds the link; the call is then
// dropped, as in the other forwarding methods.
void CScriptChartLink::OnBarAppended(int nDataNo) {
  ENGINE_MANAGE_STATE();
  if (m_pOwner != nullptr) m_pOwner->QueueBarAppended(nDataNo);
}

void CScriptChartLink::SetExportChart(int nKind, IExportChart* pChart) {
  ENGINE_MANAGE_STATE();
  if (m_pOwner != nullptr) m_pOwner->TakeExportChart(nKind, pChart);
}

void CScriptChartLink::OnChartClosed() {
  // The canvas forgets the link: nobody calls it any more.
  if (m_pOwner != nullptr) m_pOwner->ChartClosed();
  // ChartClosed has already cleared the owner's pointer to this link, so the owner's destructor
  // will not free it a second time. Nothing may touch a member after this line.
  delete this;
}

void CScriptChartLink::OnRiseIncompleteSignal(CPtrArray* pSignals) {
  ENGINE_MANAGE_STATE();
  if (m_pOwner != nullptr) m_pOwner->QueueIncompleteSignals(pSignals);
}

void CScriptChartLink::OnRiseSignal(const SPOT_CHART_SIGNAL* pSignal) {
  ENGINE_MANAGE_STATE();
  if (m_pOwner != nullptr) m_pOwner->QueueSignal(pSignal);
}

// ---- The shared part -----------------------------------------------------------------------------

CScriptChartBase::CScriptChartBase() : m_pLink(new CScriptChartLink(this)) {}

// Ownership of the link has four outcomes: already freed by the canvas, checked out and freed
// here, left detached with a canvas that may hold it, or freed here because it was never lent.
CScriptChartBase::~CScriptChartBase() {
  if (m_pLink == nullptr) return;  // the canvas closed and freed it
  if (m_pExportChart != nullptr) {
    // The check-out has to come before the delete, while the link is still a live object for the
    // canvas to let go of.
    m_pExportChart->CheckOut(m_pLink);
    m_pExportChart = nullptr;
    delete m_pLink;
  } else if (m_bLinkLent) {
    // A canvas may hold it without having given its interface: it stays, detached.
    m_pLink->m_pOwner = nullptr;
  } else {
    delete m_pLink;
  }
  m_pLink = nullptr;
}

// The core is attached first because building the instance comes next. When the build answers 0
// the embedded signal objects stay uninitialised, so the caller must treat 0 as a failed object.
int CScriptChartBase::InitializeChart(CSpotCoreManager* pCore, const SCRIPT_CLASS& cls) {
  Attach(pCore);
  if (BuildFromTable(cls, false) == 0) return 0;
  m_incomplete.Initialize(pCore);
  m_signal.Initialize(pCore);
  return 1;
}

// Removes at most one entry, the first that names this object. Returning right after RemoveAt also
// means the shifted indexes are never walked. A null list ends the loop before its first pass.
void CScriptChartBase::RemovePendingData(CPtrArray* pPending) {
  for (INT_PTR i = 0; pPending != nullptr && i < pPending->GetSize(); ++i) {
    auto* entry = static_cast<SPOT_PENDING_REQ*>(pPending->GetAt(i));
    if (entry->pObject != this) continue;
    pPending->RemoveAt(i);
    delete entry;
    return;
  }
}

// The embedded signal objects have script instances of their own, so they are disposed along with
// the chart's.
void CScriptChartBase::Dispose() {
  CScriptObject::Dispose();
  m_incomplete.Dispose();
  m_signal.Dispose();
}

void CScriptChartBase::ChartClosed() {
  m_pExportChart = nullptr;
  m_pLink = nullptr;
}

// Filters before anything is allocated or queued. The two numbers name the same event in two
// tables: the object's own index for Chart, Main's index for ChartEx. The delivery tests pause and
// handler again, because both can change while the item waits.
bool CScriptChartBase::EventWanted(int nOwnEvent, int nMainEvent) {
  if (m_pCore == nullptr || m_pCore->IsPaused()) return false;
  return RaisesMainEvents() ? m_pCore->GetMain().IsHandled(nMainEvent) != FALSE : IsEventHandled(nOwnEvent) != 0;
}

// Bar events are queued as deferred regardless of the core's setting, unlike the two signal
// events, which ask IsDeferredDelivery.
void CScriptChartBase::QueueBarAppended(int nDataNo) {
  if (!EventWanted(0, MAIN_ON_BAR_APPENDED)) return;
  auto payload = std::make_unique<chart_events::CHART_BAR_EVENT>();
  payload->pMain = RaisesMainEvents() ? &m_pCore->GetMain() : nullptr;
  payload->pObject = this;
  payload->nValue = nDataNo;
  const int kind = RaisesMainEvents() ? SPOT_EVENT_CHARTEX_BAR : SPOT_EVENT_CHART_BAR;
  autoengine::QueueScriptEvent(chart_events::NewItem(m_pCore, kind, true, std::move(payload)));
}

// Needs no connected chart: without the interface the code is empty, and without a host the full
// code is used instead of the display code.
INCOMPLETE_SIGNAL_ITEM CScriptChartBase::MakeItem(const SPOT_INCOMPLETE_SIGNAL& record) {
  INCOMPLETE_SIGNAL_ITEM item;
  item.signalType = record.OrderKind;
  item.aux = record.Side;
  item.signalKind = record.Type;
  item.count = record.Contracts;
  // The records are of the strategy on the main series.
  const CString code = m_pExportChart != nullptr ? m_pExportChart->GetFullCode(1) : CString();
  item.code = m_pHost != nullptr ? m_pHost->GetDisplayCode(nullptr, code) : code;
  item.date = chart_events::DatePart(record.BarTime);
  item.time = chart_events::TimePart(record.BarTime);
  item.price = record.Price;
  item.name = record.Name;
  return item;
}

// One event carries the whole list, copied by value, so the canvas's records are not needed after
// the return. They are only read here and stay the caller's. Null entries are skipped; a list
// without records still queues an event, whose delivery then calls no handler.
void CScriptChartBase::QueueIncompleteSignals(CPtrArray* pSignals) {
  if (pSignals == nullptr || !EventWanted(1, MAIN_ON_RISE_INCOMPLETE_SIGNAL)) return;
  auto payload = std::make_unique<chart_events::CHART_INCOMPLETE_EVENT>();
  payload->pMain = RaisesMainEvents() ? &m_pCore->GetMain() : nullptr;
  payload->pObject = this;
  payload->pSignal = &m_incomplete;
  for (INT_PTR i = 0; i < pSignals->GetSize(); ++i) {
    const auto* record = static_cast<const SPOT_INCOMPLETE_SIGNAL*>(pSignals->GetAt(i));
    if (record != nullptr) payload->items.push_back(MakeItem(*record));
  }
  const int kind = RaisesMainEvents() ? SPOT_EVENT_CHARTEX_INCOMPLETE : SPOT_EVENT_CHART_INCOMPLETE;
  autoengine::QueueScriptEvent(
      chart_events::NewItem(m_pCore, kind, m_pCore->IsDeferredDelivery() != 0, std::move(payload)));
}

// Copies the record field by field into the payload, since delivery may come after the canvas's
// call has returned. The embedded m_signal is not filled until then, so several queued signals do
// not overwrite each other.
void CScriptChartBase::QueueSignal(const SPOT_CHART_SIGNAL* pSignal) {
  if (pSignal == nullptr || !EventWanted(2, MAIN_ON_RISE_SIGNAL)) return;
  auto payload = std::make_unique<chart_events::CHART_SIGNAL_EVENT>();
  payload->pMain = &m_pCore->GetMain();
  payload->pObject = this;
  payload->pSignal = &m_signal;
  SIGNAL_ITEM& item = payload->signal;
  item.code = m_pHost != nullptr ? m_pHost->GetDisplayCode(nullptr, pSignal->code) : pSignal->code;
  item.apply = pSignal->apply;
  item.count = pSignal->count;
  item.date = chart_events::DatePart(pSignal->dateTime);
  item.name = pSignal->name;
  item.price = pSignal->price;
  item.signalKind = pSignal->signalKind;
  item.signalType = pSignal->signalType;
  item.time = chart_events::TimePart(pSignal->dateTime);
  const int kind = RaisesMainEvents() ? SPOT_EVENT_CHARTEX_SIGNAL : SPOT_EVENT_CHART_SIGNAL;
  autoengine::QueueScriptEvent(
      chart_events::NewItem(m_pCore, kind, m_pCore->IsDeferredDelivery() != 0, std::move(payload)));
}

// Requires a connected chart: the pointer is used without a test, and GetIncompleteSignal calls
// this only after Connected succeeded.
void CScriptChartBase::ReturnIncompleteSignals(ScriptCall& call, bool bEmptyArray) {
  CPtrArray records;
  m_pExportChart->CopySignalSequence(&records);
  std::vector<INCOMPLETE_SIGNAL_ITEM> items;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    auto* record = static_cast<SPOT_INCOMPLETE_SIGNAL*>(records.GetAt(i));
    if (record == nullptr) continue;
    items.push_back(MakeItem(*record));
    // CopySignalSequence hands over records that are freed here, unlike the list in
    // QueueIncompleteSignals; RemoveAll below then drops only the stale pointers.
    delete record;
  }
  records.RemoveAll();
  if (items.empty() && !bEmptyArray) return call.ReturnNull();
  v8::Isolate* isolate = call.GetIsolate();
  v8::Local<v8::Context> context = call.GetContext();
  v8::Local<v8::Array> array = v8::Array::New(isolate, static_cast<int>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) {
    auto* signal = new CScriptIncompleteSignal;
    signal->Initialize(m_pCore);
    signal->Fill(items[i]);
    // These objects stay marked valid after the call, whereas the embedded one used for events is
    // valid only while its handler runs.
    signal->m_bValid = 1;
    m_pCore->AddIncompleteSignal(signal);
    // An object without an instance leaves its index unset, so the array's length still equals the
    // number of records.
    if (signal->HasInstance()) (void)array->Set(context, static_cast<uint32_t>(i), signal->GetInstance(isolate));
  }
  call.Return(array);
}

// ---- Members shared by Chart and ChartEx -------------------------------------------------------

namespace chart_members {

using E = autoengine::ScriptErrorKind;

// An unchecked cast: functions using it may stand only in the tables of classes derived from
// CScriptChartBase.
CScriptChartBase& C(CScriptObject& object) { return static_cast<CScriptChartBase&>(object); }

// The chart's interface, or null after ReferenceError 11.
IExportChart* Connected(CScriptObject& object, ScriptCall& call) {
  IExportChart* chart = C(object).GetExportChart();
  if (chart == nullptr) call.ThrowText(E::kReferenceError, autoshared::GetSpotMsg(11));
  return chart;
}
// Series and plot numbers count from 1. ChartEx's GetHigh called without arguments reads 0 and so
// ends here with RangeError 17.
bool InRange(int n, ScriptCall& call) {
  if (n >= 1) return true;
  call.Throw(E::kRangeError, 17, call.GetName());
  return false;
}
// Unlike the series number, a bars-ago offset of 0 is accepted; only negative values are refused.
bool NotBack(int n, ScriptCall& call) {
  if (n >= 0) return true;
  call.Throw(E::kRangeError, 17, call.GetName());
  return false;
}
// The marker is compared bit for bit.
bool IsNoValue(double d) {
  // Comparing bits rather than using == keeps the test exact for every double: a NaN never equals
  // itself under ==, and 0.0 equals -0.0. memcpy reads the bits without breaking the aliasing
  // rules.
  uint64_t bits = 0, marker = 0;
  std::memcpy(&bits, &d, sizeof bits);
  std::memcpy(&marker, &kExportNoValue, sizeof marker);
  return bits == marker;
}
// Reads that can yield the marker must return through here, or the script would receive the marker
// as an ordinary number.
void ReturnValue(double d, ScriptCall& call) {
  if (IsNoValue(d)) return call.Throw(E::kReferenceError, 32, call.GetName());
  call.ReturnNumber(d);
}

using BarRead = double (IExportChart::*)(int, int);
// The IExportChart method is a template argument, so each table entry gets its own plain function
// and all of them share one set of checks. The || chain stops at the first failure, so only one
// error is thrown per call.
template <BarRead read>
void BarValue(CScriptObject& object, ScriptCall& call) {
  const int dataNo = call.Int(0), barsAgo = call.Int(1);
  IExportChart* chart = Connected(object, call);
  if (chart == nullptr || !InRange(dataNo, call) || !NotBack(barsAgo, call)) return;
  ReturnValue((chart->*read)(dataNo, barsAgo), call);
}

// All bits set: no such bar.
bool NoBar(int n, ScriptCall& call) {
  // Must run on the signed value before any conversion: -1 cast to unsigned becomes 4294967295 and
  // would look like a result.
  if (n != -1) return false;
  call.Throw(E::kReferenceError, 32, call.GetName());
  return true;
}
void GetSDate(CScriptObject& object, ScriptCall& call) {
  const int dataNo = call.Int(0), barsAgo = call.Int(1);
  IExportChart* chart = Connected(object, call);
  if (chart == nullptr || !InRange(dataNo, call) || !NotBack(barsAgo, call)) return;
  const int date = chart->GetDate(dataNo, barsAgo);
  if (!NoBar(date, call)) call.ReturnUnsigned(static_cast<unsigned>(date));
}
// The canvas's time carries four sub-second digits; the script's two.
void GetSTime(CScriptObject& object, ScriptCall& call) {
  const int dataNo = call.Int(0), barsAgo = call.Int(1);
  IExportChart* chart = Connected(object, call);
  if (chart == nullptr || !InRange(dataNo, call) || !NotBack(barsAgo, call)) return;
  const int time = chart->GetTime(dataNo, barsAgo);
  // The cast comes before the division because late times are negative as int. For 23:59:59 the
  // stored -1935377296 becomes 2359590000 again, and dividing by 100 gives 23595900; a signed
  // division would give a negative number.
  if (!NoBar(time, call)) call.ReturnUnsigned(static_cast<unsigned>(time) / 100u);
}

// An empty code counts as a missing series and throws. Otherwise the script sees the host's
// display code, or the full code when there is no host.
void GetCode(CScriptObject& object, ScriptCall& call) {
  const int dataNo = call.Int(0);
  IExportChart* chart = Connected(object, call);
  if (chart == nullptr || !InRange(dataNo, call)) return;
  const CString code = chart->GetFullCode(dataNo);
  if (code.IsEmpty()) return call.Throw(E::kReferenceError, 32, call.GetName());
  ISpotCoreManager* host = object.GetHost();
  call.ReturnText(host != nullptr ? host->GetDisplayCode(nullptr, code) : code);
}

using PlotRead = double (IExportChart::*)(const char*, int, int);
// The name goes to the canvas unchecked; a plot it does not have shows up only if the read answers
// with the no-value marker.
template <PlotRead read>
void PlotValue(CScriptObject& object, ScriptCall& call) {
  const CString name = call.Text(0);
  const int plotNo = call.Int(1), barsAgo = call.Int(2);
  IExportChart* chart = Connected(object, call);
  if (chart == nullptr || !InRange(plotNo, call) || !NotBack(barsAgo, call)) return;
  ReturnValue((chart->*read)(name, plotNo, barsAgo), call);
}

// No marker test here: whatever integer the canvas answers, negative ones included, goes to the
// script.
void GetOpenContracts(CScriptObject& object, ScriptCall& call) {
  if (IExportChart* chart = Connected(object, call)) call.ReturnInt(chart->GetOpenContract());
}

// The flag is fixed per table: Chart's entry answers null when there are no signals, ChartEx's an
// empty array.
template <bool bEmptyArray>
void GetIncompleteSignal(CScriptObject& object, ScriptCall& call) {
  if (Connected(object, call) != nullptr) C(object).ReturnIncompleteSignals(call, bEmptyArray);
}

}  // namespace chart_members

// The member tables of both classes.
namespace chart_tables {

using A = ScriptArgs;
using E = autoengine::ScriptErrorKind;
namespace m = chart_members;


// The argument counts must match what the functions read: BarValue takes indexes 0 and 1,
// PlotValue 0 to 2. GetPaintBarData and GetShowMeData exist only in this table, not in ChartEx's.
const SCRIPT_MEMBER kChart[] = {
    OpenMethod("GetClose", A::kExactly, 2, m::BarValue<&IExportChart::GetClose>),
    OpenMethod("GetCode", A::kExactly, 1, m::GetCode),
    OpenMethod("GetHigh", A::kExactly, 2, m::BarValue<&IExportChart::GetHigh>),
    OpenMethod("GetIncompleteSignal", A::kNone, 0, m::GetIncompleteSignal<false>),
    OpenMethod("GetIndicatorData", A::kExactly, 3, m::PlotValue<&IExportChart::GetIndicatorValue>),
    OpenMethod("GetLow", A::kExactly, 2, m::BarValue<&IExportChart::GetLow>),
    OpenMethod("GetOpen", A::kExactly, 2, m::BarValue<&IExportChart::GetOpen>),
    OpenMethod("GetOpenContracts", A::kNone, 0, m::GetOpenContracts),
    OpenMethod("GetOpenInterest", A::kExactly, 2, m::BarValue<&IExportChart::GetValue56>),
    OpenMethod("GetPaintBarData", A::kExactly, 3, m::PlotValue<&IExportChart::GetPaintBarValue>),
    OpenMethod("GetSDate", A::kExactly, 2, m::GetSDate),
    OpenMethod("GetShowMeData", A::kExactly, 3, m::PlotValue<&IExportChart::GetShowMeValue>),
    OpenMethod("GetSTime", A::kExactly, 2, m::GetSTime),
    OpenMethod("GetVolume", A::kExactly, 2, m::BarValue<&IExportChart::GetVolume>),
};

// ChartEx's GetHigh reads missing arguments as 0 and ignores further ones; its
// GetIncompleteSignal answers an empty Array.
const SCRIPT_MEMBER kChartEx[] = {
    OpenMethod("GetClose", A::kExactly, 2, m::BarValue<&IExportChart::GetClose>),
    OpenMethod("GetCode", A::kExactly, 1, m::GetCode),
    OpenMethod("GetHigh", A::kAny, 0, m::BarValue<&IExportChart::GetHigh>),
    OpenMethod("GetIncompleteSignal", A::kNone, 0, m::GetIncompleteSignal<true>),
    OpenMethod("GetIndicatorData", A::kExactly, 3, m::PlotValue<&IExportChart::GetIndicatorValue>),
    OpenMethod("GetLow", A::kExactly, 2, m::BarValue<&IExportChart::GetLow>),
    OpenMethod("GetOpen", A::kExactly, 2, m::BarValue<&IExportChart::GetOpen>),
    OpenMethod("GetOpenContracts", A::kNone, 0, m::GetOpenContracts),
    OpenMethod("GetOpenInterest", A::kExactly, 2, m::BarValue<&IExportChart::GetValue56>),
    OpenMethod("GetSDate", A::kExactly, 2, m::GetSDate),
    OpenMethod("GetSTime", A::kExactly, 2, m::GetSTime),
    OpenMethod("GetVolume", A::kExactly, 2, m::BarValue<&IExportChart::GetVolume>),
};

// The count is taken from the array itself, so adding a member needs no second edit.
const SCRIPT_CLASS kChartClass = {"Chart", kChart, static_cast<int>(std::size(kChart))};
const SCRIPT_CLASS kChartExClass = {"ChartEx", kChartEx, static_cast<int>(std::size(kChartEx))};

}  // namespace chart_tables

// ---- Delivery ------------------------------------------------------------------------------------

void DeliverChartEvent(CSpotCoreManager& core, SPOT_EVENT_ITEM& item) {
  v8::Isolate* isolate = core.GetIsolate();
  auto* chart = static_cast<CScriptChartBase*>(item.payload->pObject);
  // Without a script instance there is nothing to fire on or to pass as an argument, so the item
  // is dropped.
  if (chart == nullptr || !chart->HasInstance()) return;
  // Relies on the numbering of the kinds: 10, 12 and 14 are Chart's, 11, 13 and 15 ChartEx's. Kind
  // 13 % 2 is 1, so Main raises it. A new kind has to keep this parity.
  const bool main = item.kind % 2 == 1;  // ChartEx: Main raises it with the chart first
  const bool paused = core.IsPaused() != 0;
  // Asks for the handler again, as the script may have removed it since the event was queued.
  // Main's handler gets two arguments, the chart and the value; the chart's own handler gets just
  // the value.
  auto fire = [&](int nOwnEvent, int nMainEvent, const char* lpszEvent, v8::Local<v8::Value> value) {
    if (main) {
      if (!core.GetMain().IsHandled(nMainEvent)) return;
      v8::Local<v8::Value> argv[] = {chart->GetInstance(isolate), value};
      core.GetMain().Fire(nMainEvent, 2, argv);
    } else {
      if (!chart->IsEventHandled(nOwnEvent)) return;
      v8::Local<v8::Value> argv[] = {value};
      chart->FireEvent(lpszEvent, 1, argv);
    }
  };
  auto instanceOf = [isolate](CScriptObject& object) -> v8::Local<v8::Value> {
    return object.HasInstance() ? object.GetInstance(isolate).As<v8::Value>() : v8::Undefined(isolate).As<v8::Value>();
  };
  switch (item.kind) {
    case SPOT_EVENT_CHART_BAR:
    case SPOT_EVENT_CHARTEX_BAR:
      if (paused) return;
      fire(0, MAIN_ON_BAR_APPENDED, "OnBarAppended",
           v8::Integer::New(isolate, static_cast<int32_t>(item.payload->nValue)));
      break;
    case SPOT_EVENT_CHART_INCOMPLETE:
    case SPOT_EVENT_CHARTEX_INCOMPLETE: {
      // The cast is unchecked and trusts that this kind was queued with a CHART_INCOMPLETE_EVENT,
      // so kind and payload type must change together.
      auto& p = static_cast<chart_events::CHART_INCOMPLETE_EVENT&>(*item.payload);
      for (const INCOMPLETE_SIGNAL_ITEM& signal : p.items) {
        // One embedded object serves all the items and is refilled for each, so a script that
        // keeps the reference sees later contents, not the signal it was called with.
        p.pSignal->Fill(signal);
        // Pause is read again for each item, not taken from the value above, because a handler
        // called for an earlier item may have paused the core. The remaining items are still
        // filled in but raise nothing.
        if (core.IsPaused()) continue;
        p.pSignal->m_bValid = 1;
        fire(1, MAIN_ON_RISE_INCOMPLETE_SIGNAL, "OnRiseIncompleteSignal", instanceOf(*p.pSignal));
        p.pSignal->m_bValid = 0;
      }
      break;
    }
    case SPOT_EVENT_CHART_SIGNAL:
    case SPOT_EVENT_CHARTEX_SIGNAL: {
      if (paused) return;
      auto& p = static_cast<chart_events::CHART_SIGNAL_EVENT&>(*item.payload);
      CScriptSignal& s = *p.pSignal;
      s.Fill(p.signal);
      // The object is valid only between these two assignments, that is, while the handler runs;
      // it is filled before it is marked.
      s.m_bValid = 1;
      fire(2, MAIN_ON_RISE_SIGNAL, "OnRiseSignal", instanceOf(s));
      s.m_bValid = 0;
      break;
    }
    default:
      break;
  }
}

// ---- Chart ---------------------------------------------------------------------------------------

namespace {
// The order is a contract: positions 0, 1 and 2 are the own-event numbers passed to EventWanted
// and to fire.
const char* const kChartEvents[] = {"OnBarAppended", "OnRiseIncompleteSignal", "OnRiseSignal"};
}  // namespace

CScriptChart::CScriptChart() {
  m_pData = autoshared::CBaseObject::CreateObject(autoshared::SPOT_OBJECT_CHART);
  m_nEvents = static_cast<int>(std::size(kChartEvents));
  // The trailing parentheses zero every entry, so an event has no handler until one is set; only
  // the names are filled in below.
  m_pEvents = new SPOT_EVENT_ENTRY[m_nEvents]();
  for (int i = 0; i < m_nEvents; ++i) m_pEvents[i].name = kChartEvents[i];
}

int CScriptChart::Initialize(CSpotCoreManager* pCore) { return InitializeChart(pCore, chart_tables::kChartClass); }

const SCRIPT_CLASS* CScriptChart::GetScriptClass() const { return &chart_tables::kChartClass; }

int CScriptChart::Prepare() {
  if (m_pHost == nullptr) return 0;
  m_strChartID = static_cast<autoshared::CBaseChart*>(m_pData)->GetChartID();
  // The ID's text is passed as a bare pointer, which is why it is kept in a member and not in a
  // local. The link is cast to IScriptChart first, so the integer carries the interface's address,
  // which is what a receiver must cast back to.
  const int answer = m_pHost->ConnectChart(reinterpret_cast<WPARAM>(m_strChartID.GetString()),
                                           reinterpret_cast<LPARAM>(static_cast<IScriptChart*>(m_pLink)));
  if (answer != 0) LendLink();  // a strategy chart screen may have given it to a canvas
  return answer;
}

// Accepts only a report that names this very object, so one chart's readiness does not connect
// another. Setting the flag also stops TakeExportChart from posting further messages.
int CScriptChart::RcvData(void* pData, int nKind) {
  if (nKind != SPOT_DATA_CHART || pData != this) return 0;
  m_bConnected = 1;
  return 1;
}

// The list holds a heap entry that RemovePendingData later finds by its object pointer and
// deletes.
void CScriptChart::AddPendingData(CPtrArray* pPending) {
  if (pPending == nullptr) return;
  auto* entry = new SPOT_PENDING_REQ;
  entry->pObject = this;
  entry->arKinds.Add(SPOT_DATA_CHART);
  pPending->Add(entry);
}

// Other kinds are ignored. A later call replaces the stored interface, connected or not; only the
// message depends on the flag, so calls made before RcvData has run post it again.
void CScriptChart::TakeExportChart(int nKind, IExportChart* pChart) {
  if (nKind != 1) return;
  m_pExportChart = pChart;
  // Posted: the canvas may be inside its own processing.
  if (!m_bConnected && m_pCore != nullptr && m_pCore->GetSafeHwnd() != nullptr)
    ::PostMessage(m_pCore->GetSafeHwnd(), WM_TIVSPOT_CHARTREADY, reinterpret_cast<WPARAM>(this), 0);
}
