// Main.ReqChartEx: the script's plain objects read into a new ChartEx object, which then asks
// its host for the chart window.
#include <atomic>

#include "autoshared/messages.h"
#include "engine/core/mainmembers.h"
#include "engine/core/spotcore.h"

namespace autoengine::mainmembers {
namespace {

// This limit counts the core's objects of every kind, the next one only its ChartEx objects; a
// request that finds either number already reached is refused.
constexpr int kMaxObjects = 1000;
constexpr int kMaxChartEx = 100;

// A refusal: the message's text as a TypeError.
struct Refusal {
  CString text;
};

// Formats the message with both the text and the number. Where a position is meant, it counts from
// 1: info[2] is reported as 3. Callers throw the result, and ReqChartEx turns it into the script's
// TypeError.
Refusal Refuse(int nMessage, LPCSTR lpszText, int nNumber = 0) {
  Refusal r;
  r.text.Format(autoshared::GetSpotMsg(nMessage), lpszText, nNumber);
  return r;
}

// Reads the properties of one script object; a property that is missing reads as 0 or false.
// A getter or conversion that throws leaves its exception pending and marks the reader failed.
class Reader {
 public:
  Reader(v8::Isolate* isolate, v8::Local<v8::Value> value)
      : isolate_(isolate), context_(isolate->GetCurrentContext()) {
    // A value that is no object leaves object_ empty, so every property reads as missing: passing
    // 5 gives empty texts and zeros rather than an error.
    if (value->IsObject()) object_ = value.As<v8::Object>();
  }
  v8::Local<v8::Value> Get(const char* name) {
    v8::Local<v8::Value> value;
    // After the first failure this reader runs no more script, so the pending exception stays the
    // one the script sees. Callers can therefore read a run of properties and test Failed() once
    // at the end.
    if (failed_ || object_.IsEmpty()) return v8::Undefined(isolate_);
    if (!object_->Get(context_, ToScript(isolate_, name)).ToLocal(&value)) {
      failed_ = true;
      return v8::Undefined(isolate_);
    }
    return value;
  }
  // A sub-object, empty when missing, null or undefined.
  bool Has(const char* name) {
    v8::Local<v8::Value> value = Get(name);
    // Any other value counts as present, even false or 0. A stopLoss of true thus passes, and its
    // own properties then all read as 0.
    return !value->IsNullOrUndefined();
  }
  CString Text(const char* name) {
    v8::Local<v8::Value> value = Get(name);
    if (value->IsUndefined()) return CString();
    v8::Local<v8::String> text;
    // ToString can run the script's own toString, which may throw; a symbol throws too.
    if (!value->ToString(context_).ToLocal(&text)) {
      failed_ = true;
      return CString();
    }
    return DBCSValue(isolate_, text);
  }
  int Int(const char* name) {
    int n = 0;
    v8::Local<v8::Value> value = Get(name);
    // Converts by the script's rules for 32-bit integers: 2.9 gives 2, "7" gives 7, NaN gives 0,
    // and 4294967297 wraps to 1. The failed_ test comes first because Get also returns undefined
    // after an exception.
    if (!failed_ && !value->IsUndefined() && !value->Int32Value(context_).To(&n)) failed_ = true;
    return n;
  }
  double Number(const char* name) {
    double d = 0;
    v8::Local<v8::Value> value = Get(name);
    if (!failed_ && !value->IsUndefined() && !value->NumberValue(context_).To(&d)) failed_ = true;
    return d;
  }
  // Script truth, which cannot throw: the text "false" gives 1, while "", 0 and a missing property
  // give 0.
  int Bool(const char* name) { return Get(name)->BooleanValue(isolate_) ? 1 : 0; }
  bool Failed() const { return failed_; }
  v8::Isolate* Isolate() const { return isolate_; }

 private:
  v8::Isolate* isolate_;
  v8::Local<v8::Context> context_;
  v8::Local<v8::Object> object_;
  bool failed_ = false;
};

// The elements of an array, or false when the value is no array.
bool Elements(v8::Isolate* isolate, v8::Local<v8::Value> value, std::vector<v8::Local<v8::Value>>* pOut, bool* pFailed) {
  // False means only that the value is no array, which callers refuse with a message. A getter
  // that throws still returns true, with *pFailed set, so that no refusal is raised over the
  // pending exception.
  if (!value->IsArray()) return false;
  v8::Local<v8::Array> array = value.As<v8::Array>();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  // The length is read anew at each step because an element's getter may change the array.
  for (uint32_t i = 0; i < array->Length(); ++i) {
    v8::Local<v8::Value> element;
    if (!array->Get(context, i).ToLocal(&element)) {
      *pFailed = true;
      return true;
    }
    pOut->push_back(element);
  }
  return true;
}

// name and value pairs of an inputVars array into the list.
bool ReadVars(Reader& owner, const char* lpszOwner, CPtrArray* pVars, bool* pFailed) {
  // A missing or null inputVars is allowed and adds nothing; one that is present but no array is
  // refused.
  if (!owner.Has("inputVars")) return true;
  std::vector<v8::Local<v8::Value>> vars;
  if (!Elements(owner.Isolate(), owner.Get("inputVars"), &vars, pFailed)) throw Refuse(44, lpszOwner, 3);
  for (v8::Local<v8::Value> element : vars) {
    Reader var(owner.Isolate(), element);
    auto* info = new autoshared::VAR_INFO;
    info->strName = var.Text("name");
    // The value passes through a number before it becomes text, so 10 and "10" are stored alike.
    info->strValue = DBCSValue(owner.Isolate(), v8::Number::New(owner.Isolate(), var.Number("value")));
    pVars->Add(info);
    *pFailed |= var.Failed();
  }
  return true;
}

// The seven values of one data item; the key from the host (message 18 for none).
struct ItemValues {
  // The key and the name are filled by the host, not read from the script's object.
  CString key, name;
  int count, countKind, cycle, period, modifyPrice, dailyGap;
};

// Reads one item for both the main data and the reference data. All properties are read before the
// host is asked, so a failed read returns early and never reaches GetItemKey.
ItemValues ReadItem(CScriptMain& main, v8::Isolate* isolate, v8::Local<v8::Value> value, bool* pFailed) {
  Reader item(isolate, value);
  ItemValues v{};
  const CString code = item.Text("code");
  v.count = item.Int("count");
  v.countKind = item.Int("countKind");
  v.cycle = item.Int("cycle");
  v.period = item.Int("period");
  v.modifyPrice = item.Bool("modifyPrice");
  v.dailyGap = item.Bool("dailyGap");
  *pFailed |= item.Failed();
  if (*pFailed) return v;
  ISpotCoreManager* host = main.GetCore()->GetHost();
  v.key = host != nullptr ? host->GetItemKey(code, v.name) : CString();
  if (v.key.IsEmpty()) throw Refuse(18, code);
  return v;
}

// Writes straight into the chart's data as it reads. Nothing needs undoing on a refusal or an
// exception, because ReqChartEx then drops the whole object.
void ReadSystem(v8::Isolate* isolate, v8::Local<v8::Value> value, autoshared::CBaseChartEx* chart, bool* pFailed) {
  Reader system(isolate, value);
  const CString name = system.Text("name");
  const int kind = system.Int("kind");
  // Must precede the checks below: a failed read yields an empty name, which would otherwise be
  // refused while the script's own exception is pending.
  if (*pFailed || system.Failed()) return void(*pFailed = true);
  if (name.IsEmpty()) throw Refuse(50, "SystemInfo", 1);
  // The kind runs from 0 to 4; a missing kind reads as 0 and passes.
  if (kind < 0 || kind > 4) throw Refuse(50, "SystemInfo", 2);
  chart->SetSystemName(name);
  chart->SetSystemKind(kind);
  chart->SetUseSystem(1);
  ReadVars(system, "SystemInfo", chart->GetSystemVarArray(), pFailed);
  // Without a trade object the chart keeps the values it was made with. With one, each setting is
  // overwritten, and those the script left out become 0.
  if (system.Has("trade")) {
    Reader trade(isolate, system.Get("trade"));
    chart->SetContracts(trade.Int("contracts"));
    chart->SetContractsFlag(trade.Int("contractMode"));
    chart->SetCapital(trade.Number("capital"));
    chart->SetUnitcontracts(trade.Int("unitContract"));
    autoshared::COST_INFO* cost = chart->GetCostInfo();
    cost->dEnterCommission = trade.Number("entryCommission");
    cost->dExitCommission = trade.Number("exitCommission");
    cost->nCommissionMethod = trade.Int("commissionMethod");
    cost->dEnterSlippage = trade.Number("entrySlippage");
    cost->dExitSlippage = trade.Number("exitSlippage");
    cost->nSlippageMethod = trade.Int("slippageMethod");
    chart->SetPyamiding(trade.Int("pyramiding"));
    chart->SetMaxOpenContracts(trade.Int("maxContracts"));
    chart->SetMaxOpenEntries(trade.Int("maxEntries"));
    *pFailed |= trade.Failed();
  }
  if (system.Has("stopInfo")) {
    Reader stops(isolate, system.Get("stopInfo"));
    // Each stop below follows one pattern: the presence of its object switches it on through
    // nFlag, and properties missing from that object are set to 0. A stop without an object is
    // left untouched.
    if (stops.Has("stopLoss")) {
      Reader s(isolate, stops.Get("stopLoss"));
      autoshared::STOP_LOSS* stop = chart->GetStopLoss();
      stop->nFlag = 1;
      stop->nMethod = s.Int("calcMethod");
      stop->dMaxLoss = s.Number("downPrice");
      stop->nColor = s.Int("color");
      *pFailed |= s.Failed();
    }
    if (stops.Has("stopTrailing")) {
      Reader s(isolate, stops.Get("stopTrailing"));
      autoshared::STOP_TRAILING* stop = chart->GetStopTraling();
      stop->nFlag = 1;
      stop->nMethod = s.Int("calcMethod");
      stop->nTrailingMethod = s.Int("maxProfitMode");
      stop->dProfitRisk = s.Number("downProfit");
      stop->dFloor = s.Number("minProfit");
      stop->nColor = s.Int("color");
      *pFailed |= s.Failed();
    }
    if (stops.Has("stopProfitTarget")) {
      Reader s(isolate, stops.Get("stopProfitTarget"));
      autoshared::STOP_PROFITTARGET* stop = chart->GetStopProfitTarget();
      stop->nFlag = 1;
      stop->nMethod = s.Int("calcMethod");
      stop->dProfitTarget = s.Number("profitTarget");
      stop->nColor = s.Int("color");
      *pFailed |= s.Failed();
    }
    if (stops.Has("stopInactivity")) {
      Reader s(isolate, stops.Get("stopInactivity"));
      autoshared::STOP_INACTIVITY* stop = chart->GetStopInactivity();
      stop->nFlag = 1;
      stop->nMethod = s.Int("calcMethod");
      stop->nPeriod = s.Int("inBar");
      stop->dMinChange = s.Number("changePrice");
      stop->nColor = s.Int("color");
      *pFailed |= s.Failed();
    }
    if (stops.Has("stopEndOfDay")) {
      Reader s(isolate, stops.Get("stopEndOfDay"));
      autoshared::STOP_ENDOFDAY* stop = chart->GetStopEndOfDay();
      stop->nFlag = 1;
      stop->nTime = s.Int("time");
      stop->nColor = s.Int("color");
      *pFailed |= s.Failed();
    }
    chart->SetStopTiming(stops.Int("stopTiming"));
    *pFailed |= stops.Failed();
  }
  *pFailed |= system.Failed();
}

// Reads the arguments into the object's data object; throws a Refusal.
void ReadRequest(CScriptMain& main, const Info& info, autoshared::CBaseChartEx* chart, bool* pFailed) {
  v8::Isolate* isolate = info.GetIsolate();
  // The main item is the one required argument; the others may be left out.
  if (info[0]->IsNullOrUndefined()) throw Refuse(51, "ReqChartEx", 1);
  const ItemValues main_item = ReadItem(main, isolate, info[0], pFailed);
  if (*pFailed) return;
  chart->SetItemCode(main_item.key);
  chart->SetItemName(main_item.name);
  chart->SetReqCount(main_item.count);
  chart->SetReqCountType(main_item.countKind);
  // The names shift here: the script's cycle becomes the chart's period, and the script's period
  // its kind. The reference items below are mapped the same way, so change both together.
  chart->SetPeriod(main_item.cycle);
  chart->SetKind(main_item.period);
  chart->SetModifiedStock(main_item.modifyPrice);
  chart->SetGap(main_item.dailyGap);
  // Null or undefined skips the system, which lets a script pass indicators without one.
  if (info.Length() > 1 && !info[1]->IsNullOrUndefined()) ReadSystem(isolate, info[1], chart, pFailed);
  if (*pFailed) return;
  // Unlike the system argument, this one is judged by the argument count: it may be omitted, but
  // an undefined or null passed in its place is no array and is refused.
  if (info.Length() > 2) {
    std::vector<v8::Local<v8::Value>> indicators;
    if (!Elements(isolate, info[2], &indicators, pFailed)) throw Refuse(44, "ReqChartEx", 3);
    for (v8::Local<v8::Value> element : indicators) {
      Reader indicator(isolate, element);
      auto* entry = new autoshared::INDICATOR_INFO;
      // Added to the chart before it is filled, so that a refusal thrown from ReadVars does not
      // leave the entry without an owner.
      chart->GetIndicatorArray()->Add(entry);
      entry->bUse = 1;
      entry->strName = indicator.Text("name");
      entry->nKind = indicator.Int("kind");
      ReadVars(indicator, "IndicatorInfo", &entry->arVars, pFailed);
      *pFailed |= indicator.Failed();
      if (*pFailed) return;
    }
  }
  if (info.Length() > 3) {
    std::vector<v8::Local<v8::Value>> items;
    if (!Elements(isolate, info[3], &items, pFailed)) throw Refuse(44, "ReqChartEx", 4);
    for (v8::Local<v8::Value> element : items) {
      // Read before the record is allocated, since ReadItem may throw a refusal for an unknown
      // code and nothing would then free the record.
      const ItemValues v = ReadItem(main, isolate, element, pFailed);
      if (*pFailed) return;
      auto* reference = new autoshared::REFERENCE_INFO;
      reference->bUse = 1;
      reference->strItemCode = v.key;
      reference->strItemName = v.name;
      reference->nReqCount = v.count;
      reference->nReqCountType = v.countKind;
      reference->nPeriod = v.cycle;
      reference->nKind = v.period;
      reference->bModifiedStock = v.modifyPrice;
      reference->bGap = v.dailyGap;
      chart->GetRefDataArray()->Add(reference);
    }
  }
}

// The number that names the next ChartEx object of the process.
std::atomic<unsigned> g_nextChartEx{1};

}  // namespace

// Limits are checked first, then the object is made, filled from the arguments and prepared. The
// script gets true when Prepare succeeds, false when it does not, and an exception for a refusal
// or a throwing getter.
void ReqChartEx(CScriptMain& main, const Info& info) {
  v8::Isolate* isolate = info.GetIsolate();
  CSpotCoreManager* core = main.GetCore();
  CPtrArray& objects = core->GetObjects();
  CString text;
  if (objects.GetSize() >= kMaxObjects) {
    text.Format(autoshared::GetSpotMsg(19), kMaxObjects);
    return ThrowScriptError(isolate, ScriptErrorKind::kTypeError, text);
  }
  int charts = 0;
  for (INT_PTR i = 0; i < objects.GetSize(); ++i)
    charts += static_cast<CScriptObject*>(objects[i])->GetKind() == autoshared::SPOT_OBJECT_CHARTEX ? 1 : 0;
  if (charts >= kMaxChartEx) {
    text.Format(autoshared::GetSpotMsg(49), "ChartEx", kMaxChartEx);
    return ThrowScriptError(isolate, ScriptErrorKind::kTypeError, text);
  }
  // The factory takes the kind less one.
  CScriptObject* object = CScriptObject::CreateScriptObject(core, autoshared::SPOT_OBJECT_CHARTEX - 1);
  if (object == nullptr || !object->HasInstance()) {
    delete object;
    text.Format(autoshared::GetSpotMsg(27), "ChartEx");
    return ThrowScriptError(isolate, ScriptErrorKind::kTypeError, text);
  }
  // For an object not yet in the core's list, which this function must free itself.
  auto drop = [&] {
    object->Dispose();
    delete object;
  };
  auto* chart = static_cast<autoshared::CBaseChartEx*>(object->GetData());
  CString name;
  // The number is in hexadecimal: the tenth object is "#A", the sixteenth "#10". A request that
  // fails later has still used its number.
  name.Format("#%X", g_nextChartEx++);
  chart->SetObjectName(name);
  // Failures come back in two ways: a Refusal is a C++ exception whose script error is still to be
  // thrown, while failed means that a script exception is already pending.
  bool failed = false;
  try {
    ReadRequest(main, info, chart, &failed);
  } catch (const Refusal& refusal) {
    drop();
    return ThrowScriptError(isolate, ScriptErrorKind::kTypeError, refusal.text);
  }
  if (failed) return drop();  // a getter's own exception is pending
  // Registered before Prepare and taken out again if that fails, before the object is deleted;
  // otherwise the core's pending data would still refer to it.
  object->AddPendingData(&core->GetPending());
  if (object->Prepare() == 1) {
    // From here the object belongs to the core's list and must not be dropped.
    objects.Add(object);
    info.GetReturnValue().Set(true);
    return;
  }
  object->RemovePendingData(&core->GetPending());
  drop();
  info.GetReturnValue().Set(false);
}

}  // namespace autoengine::mainmembers
