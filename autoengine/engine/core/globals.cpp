// The record constructors, rgb, the constants and the input variables of a strategy's context.
#include "engine/core/globals.h"

#include <cstdlib>

#include "autoshared/messages.h"
#include "engine/core/spotcore.h"
#include "objects/scriptwstring.h"

using platform::script::Runtime;

namespace autoengine {
namespace {

// ---- Record constructors -----------------------------------------------------------------------

enum class Conv { kString, kInteger, kNumber, kBoolean, kValue };
// What a field gets when its argument was left out. Construct has no branch for kRequired and
// would fall through to the numeric default, so a record's least must cover its kRequired fields.
enum class Def { kRequired, kNumber, kFalse, kNull };

// One property of a record. Its place in the array is also the position of the constructor
// argument that fills it, so reordering entries changes the script's calling convention.
struct Field {
  const char* name;
  Conv conv;
  Def def;
  // A kInteger field casts this to int32_t, so such a default must be a whole number within that
  // range.
  double value;  // the default of Def::kNumber
};

// The argument rule and field list of one constructor. Arguments beyond count are ignored unless
// exact is set.
struct Record {
  const char* name;
  int least;   // arguments required
  bool exact;  // the count must equal least (message 23, else 24)
  const Field* fields;
  int count;
};

// With only a code given, the record gets cycle 5, period 2, count 300, countKind 0 and both flags
// false. In the constants table 2 is the value of CHART_PERIOD_MINUTE and 0 that of
// CHART_REQCOUNT_BAR.
constexpr Field kReqChartItem[] = {{"code", Conv::kString, Def::kRequired, 0},      {"cycle", Conv::kInteger, Def::kNumber, 5},
                                   {"period", Conv::kInteger, Def::kNumber, 2},     {"count", Conv::kInteger, Def::kNumber, 300},
                                   {"countKind", Conv::kInteger, Def::kNumber, 0},  {"modifyPrice", Conv::kBoolean, Def::kFalse, 0},
                                   {"dailyGap", Conv::kBoolean, Def::kFalse, 0}};
// The kValue fields keep the very object the script passed, unchecked and not copied, so later
// changes to that object show through the record. They are null when left out.
constexpr Field kSystemInfo[] = {{"name", Conv::kString, Def::kRequired, 0},
                                 {"kind", Conv::kInteger, Def::kNumber, 0},
                                 {"inputVars", Conv::kValue, Def::kNull, 0},
                                 {"trade", Conv::kValue, Def::kNull, 0},
                                 {"stopInfo", Conv::kValue, Def::kNull, 0}};
// Nothing here is required, so calling the constructor with no arguments gives a full set of
// defaults. Arguments are positional: to set a late field, the ones before it must be passed too.
constexpr Field kSystemTradeInfo[] = {
    {"contractMode", Conv::kInteger, Def::kNumber, 0},   {"contracts", Conv::kInteger, Def::kNumber, 1},
    {"capital", Conv::kNumber, Def::kNumber, 100000000}, {"unitContract", Conv::kInteger, Def::kNumber, 1},
    {"entryCommission", Conv::kNumber, Def::kNumber, 0}, {"exitCommission", Conv::kNumber, Def::kNumber, 0},
    {"commissionMethod", Conv::kInteger, Def::kNumber, 0}, {"entrySlippage", Conv::kNumber, Def::kNumber, 0},
    {"exitSlippage", Conv::kNumber, Def::kNumber, 0},    {"slippageMethod", Conv::kInteger, Def::kNumber, 1},
    {"pyramiding", Conv::kInteger, Def::kNumber, 0},     {"maxContracts", Conv::kInteger, Def::kNumber, 100000},
    {"maxEntries", Conv::kInteger, Def::kNumber, 20}};
// Only the argument count protects stopLoss: a kValue field takes whatever is passed, null
// included.
constexpr Field kSystemStopInfo[] = {{"stopLoss", Conv::kValue, Def::kRequired, 0},
                                     {"stopTrailing", Conv::kValue, Def::kNull, 0},
                                     {"stopProfitTarget", Conv::kValue, Def::kNull, 0},
                                     {"stopInactivity", Conv::kValue, Def::kNull, 0},
                                     {"stopEndOfDay", Conv::kValue, Def::kNull, 0},
                                     {"stopTiming", Conv::kInteger, Def::kNumber, 0}};
// Colours use the layout that Rgb produces, so the default 255 equals rgb(255, 0, 0).
constexpr Field kStopLoss[] = {{"downPrice", Conv::kNumber, Def::kRequired, 0},
                               {"calcMethod", Conv::kInteger, Def::kNumber, 0},
                               {"color", Conv::kInteger, Def::kNumber, 255}};
// The default colour 16711680 is 255 * 65536, the same as rgb(0, 0, 255).
constexpr Field kStopTrailing[] = {{"downProfit", Conv::kNumber, Def::kRequired, 0},
                                   {"minProfit", Conv::kNumber, Def::kRequired, 0},
                                   {"calcMethod", Conv::kInteger, Def::kNumber, 0},
                                   {"maxProfitMode", Conv::kInteger, Def::kNumber, 0},
                                   {"color", Conv::kInteger, Def::kNumber, 16711680}};
constexpr Field kStopProfitTarget[] = {{"profitTarget", Conv::kNumber, Def::kRequired, 0},
                                       {"calcMethod", Conv::kInteger, Def::kNumber, 0},
                                       {"color", Conv::kInteger, Def::kNumber, 255}};
// Both changePrice and inBar are required, which is why this record's least is 2 in kRecords.
constexpr Field kStopInactivity[] = {{"changePrice", Conv::kNumber, Def::kRequired, 0},
                                     {"inBar", Conv::kInteger, Def::kRequired, 0},
                                     {"calcMethod", Conv::kInteger, Def::kNumber, 0},
                                     {"color", Conv::kInteger, Def::kNumber, 16711680}};
constexpr Field kStopEndOfDay[] = {{"time", Conv::kNumber, Def::kRequired, 0}, {"color", Conv::kInteger, Def::kNumber, 0}};
constexpr Field kIndicatorInfo[] = {{"name", Conv::kString, Def::kRequired, 0},
                                    {"kind", Conv::kInteger, Def::kNumber, 0},
                                    {"inputVars", Conv::kValue, Def::kNull, 0}};
constexpr Field kQNInputVar[] = {{"name", Conv::kString, Def::kRequired, 0}, {"value", Conv::kString, Def::kRequired, 0}};

// The count comes from sizeof, so the fields argument must be the array itself and not a pointer
// to it.
#define RECORD(name, least, exact, fields) {name, least, exact, fields, static_cast<int>(sizeof fields / sizeof fields[0])}
// InstallGlobals binds each constructor to its index in this table, and Construct uses that index
// to find its row. A new row is therefore installed without further code.
const Record kRecords[] = {
    RECORD("ReqChartItem", 1, false, kReqChartItem),       RECORD("SystemInfo", 1, false, kSystemInfo),
    RECORD("SystemTradeInfo", 0, false, kSystemTradeInfo), RECORD("SystemStopInfo", 1, false, kSystemStopInfo),
    RECORD("StopLoss", 1, false, kStopLoss),               RECORD("StopTrailing", 2, false, kStopTrailing),
    RECORD("StopProfitTarget", 1, false, kStopProfitTarget), RECORD("StopInactivity", 2, false, kStopInactivity),
    RECORD("StopEndOfDay", 1, false, kStopEndOfDay),       RECORD("IndicatorInfo", 1, false, kIndicatorInfo),
    RECORD("QNInputVar", 2, true, kQNInputVar),
};
#undef RECORD

// Leaves a TypeError pending in the isolate and returns normally, so the caller must return to the
// script at once.
void Throw(v8::Isolate* isolate, int nMessage, const char* lpszName, int nCount) {
  CString text;
  text.Format(autoshared::GetSpotMsg(nMessage), lpszName, nCount);
  ThrowScriptError(isolate, ScriptErrorKind::kTypeError, text);
}

// The shared body of the record constructors. It returns a fresh plain object, which V8 hands to
// the script in place of the instance that new created. The result therefore has the ordinary
// Object prototype, and instanceof with the constructor's name is false.
void Construct(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::HandleScope scope(isolate);
  // The callback data is the row index that InstallGlobals bound to this function.
  const Record& record = kRecords[info.Data().As<v8::Int32>()->Value()];
  if (!info.IsConstructCall()) return Throw(isolate, 30, record.name, 0);
  const int argc = info.Length();
  // QNInputVar takes exactly two arguments, so three give message 23. StopLoss with none gives
  // message 24 with the count 1.
  if (record.exact ? argc != record.least : argc < record.least)
    return Throw(isolate, record.exact ? 23 : 24, record.name, record.least);
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Object> object = v8::Object::New(isolate);
  // Fields are filled in argument order. A conversion may run the script's own toString or
  // valueOf. If that throws, the function returns with the exception pending and the partly filled
  // object is dropped.
  for (int i = 0; i < record.count; ++i) {
    const Field& field = record.fields[i];
    v8::Local<v8::Value> value;
    // An argument passed as undefined still counts as given and is converted, so it does not
    // select the default: undefined for a kInteger field gives 0.
    if (i < argc) {
      v8::Local<v8::Value> arg = info[i];
      switch (field.conv) {
        case Conv::kString: {
          v8::Local<v8::String> text;
          if (!arg->ToString(context).ToLocal(&text)) return;
          value = text;
          break;
        }
        case Conv::kInteger: {
          int32_t n = 0;
          // Script integer rules apply: 2.9 becomes 2, NaN becomes 0 and 4294967297 wraps to 1.
          if (!arg->Int32Value(context).To(&n)) return;
          value = v8::Integer::New(isolate, n);
          break;
        }
        case Conv::kNumber: {
          double d = 0;
          if (!arg->NumberValue(context).To(&d)) return;
          value = v8::Number::New(isolate, d);
          break;
        }
        // This conversion runs no script code and cannot fail. Truthiness decides, so the
        // non-empty string "false" gives true.
        case Conv::kBoolean: value = v8::Boolean::New(isolate, arg->BooleanValue(isolate)); break;
        case Conv::kValue: value = arg; break;
      }
    } else if (field.def == Def::kFalse) {
      value = v8::False(isolate);
    } else if (field.def == Def::kNull) {
      value = v8::Null(isolate);
    } else if (field.conv == Conv::kInteger) {
      value = v8::Integer::New(isolate, static_cast<int32_t>(field.value));
    } else {
      value = v8::Number::New(isolate, field.value);
    }
    // The property must be set through the context, and a failed Set ends the construction.
    if (object->Set(context, ToScript(isolate, field.name), value).IsNothing()) return;
  }
  info.GetReturnValue().Set(object);
}

// Packs three components into one number with the first in the lowest byte, as in a Windows
// COLORREF.
void Rgb(const v8::FunctionCallbackInfo<v8::Value>& info) {
  if (info.Length() != 3) return;  // undefined
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  int32_t c[3] = {};
  for (int i = 0; i < 3; ++i)
    if (!info[i]->Int32Value(context).To(&c[i])) return;
  // The masks keep the low eight bits, so 256 counts as 0 and -1 as 255. rgb(1, 2, 3) is 1 + 512 +
  // 196608 = 197121, and the largest result, 16777215, still fits an int.
  info.GetReturnValue().Set((c[0] & 255) + 256 * (c[1] & 255) + 65536 * (c[2] & 255));
}

// ---- Constants ---------------------------------------------------------------------------------

// The unsigned 64-bit F010000000000000 as a number.
constexpr double kChartNoFloat = 17298326168730075136.0;

// ConstantGetter addresses this table by index, and SpotConstants exposes it outside. Values are
// doubles so that CHART_NOFLOAT can share the table with the small integers; it is a multiple of a
// large power of two and is held exactly.
const SPOT_CONSTANT kConstants[] = {
    {"ATMARKET", 2},
    {"ATLIMIT", 3},
    {"ATSTOP", 4},
    {"CALCMETHOD_PERCENT", 0},
    {"CALCMETHOD_POINT", 1},
    {"CALCMETHOD_TICK", 2},
    {"CHART_NOFLOAT", kChartNoFloat},
    {"CHART_PERIOD_TICK", 0},
    {"CHART_PERIOD_SECOND", 1},
    {"CHART_PERIOD_MINUTE", 2},
    {"CHART_PERIOD_DAILY", 3},
    {"CHART_PERIOD_WEEKLY", 4},
    {"CHART_PERIOD_MONTHLY", 5},
    {"CHART_REQCOUNT_BAR", 0},
    {"CHART_REQCOUNT_DAILY", 1},
    {"CHART_REQCOUNT_WEEKLY", 2},
    {"CHART_REQCOUNT_MONTHLY", 3},
    {"CHART_REQCOUNT_YEARLY", 4},
    {"ONCLOSE", 1},
    {"PYRAMIDING_NONE", 0},
    {"PYRAMIDING_ENTRY", 1},
    {"PYRAMIDING_ALL", 2},
    {"SIG_BUY", 1},
    {"SIG_EXITLONG", 2},
    {"SIG_SELL", 3},
    {"SIG_EXITSHORT", 4},
    {"STOP_INSTANT", 0},
    {"STOP_BARFINISH", 1},
    {"TRADE_FIXCOUNT", 0},
    {"TRADE_FIXCAPITAL", 1},
    {"TRADE_SUMCAPITAL", 2},
    {"UID_QUOTATION", 20001},
    {"UID_ASKSBIDS", 20002},
    {"UID_EXPECTPRICE", 20003},
    {"UID_FX", 20004},
    {"UID_LIMITUPDN", 20005},
    {"QN_TYPE_NORMAL", 0},
    {"QN_TYPE_EXPORTED", 1},
    {"QN_TYPE_STRATEGY", 2},
    {"QN_TYPE_WIZARD", 3},
    {"QN_TYPE_MARKET", 4},
    {"XL_BOTTOM", -4107},
    {"XL_CENTER", -4108},
    {"XL_DISTRIBUTED", -4117},
    {"XL_DOWNWARD", -4170},
    {"XL_HORIZONTAL", -4128},
    {"XL_JUSTIFY", -4130},
    {"XL_LEFT", -4131},
    {"XL_RIGHT", -4152},
    {"XL_TOP", -4160},
    {"XL_UPWARD", -4171},
    {"XL_VERTICAL", -4166},
};
constexpr int kConstantCount = static_cast<int>(sizeof kConstants / sizeof kConstants[0]);
// Stops the build when an entry is added or lost by accident; change the number together with the
// table.
static_assert(kConstantCount == 52);

void ConstantGetter(v8::Local<v8::Name>, const v8::PropertyCallbackInfo<v8::Value>& info) {
  const double value = kConstants[info.Data().As<v8::Int32>()->Value()].value;
  // The range is tested before the cast because converting an out-of-range double to int32_t is
  // undefined. ATMARKET leaves as the integer 2, while CHART_NOFLOAT fails the range test and
  // leaves as a double.
  if (value >= -2147483648.0 && value <= 2147483647.0 && value == static_cast<int32_t>(value))
    info.GetReturnValue().Set(static_cast<int32_t>(value));
  else
    info.GetReturnValue().Set(value);
}

// Makes an assignment to a constant fail loudly with a TypeError; the table itself is not touched.
void ConstantSetter(v8::Local<v8::Name>, v8::Local<v8::Value>, const v8::PropertyCallbackInfo<void>& info) {
  ThrowScriptError(info.GetIsolate(), ScriptErrorKind::kTypeError, autoshared::GetSpotMsg(10));
}

// ---- Input variables ---------------------------------------------------------------------------

CSpotCoreManager* CoreOf(v8::Isolate* isolate) {
  // The cast is unchecked, so this may run only in a context whose owner is a CSpotCoreManager.
  return static_cast<CSpotCoreManager*>(Runtime::OwnerOf(isolate->GetCurrentContext()));
}

// Looks the variable up by the property's own name at each read, so a changed InitValue is seen at
// once and no item pointer is kept between reads.
void InputVarGetter(v8::Local<v8::Name> name, const v8::PropertyCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  CSpotCoreManager* core = CoreOf(isolate);
  SPOT_INPUTVAR_ITEM* item = core != nullptr ? core->FindInputVar(DBCSValue(isolate, name)) : nullptr;
  if (item == nullptr) return;  // undefined
  // InitValue is text for both types. Type 1 is parsed at each read, where "12abc" gives 12 and
  // text without a leading number gives 0. Another type leaves the result undefined.
  if (item->DataType == 0)
    info.GetReturnValue().Set(ToScript(isolate, item->InitValue));
  else if (item->DataType == 1)
    info.GetReturnValue().Set(std::atof(item->InitValue));
}

// Stores the new value as text whatever the DataType is, and the getter parses it again. Assigning
// "abc" to a type 1 variable therefore reads back as 0. An unknown name is ignored without an
// error.
void InputVarSetter(v8::Local<v8::Name> name, v8::Local<v8::Value> value, const v8::PropertyCallbackInfo<void>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  CSpotCoreManager* core = CoreOf(isolate);
  SPOT_INPUTVAR_ITEM* item = core != nullptr ? core->FindInputVar(DBCSValue(isolate, name)) : nullptr;
  if (item != nullptr) item->InitValue = DBCSValue(isolate, value);
}

}  // namespace

// The table is static and stays owned here. Pass null for pCount when the count is not wanted.
const SPOT_CONSTANT* SpotConstants(int* pCount) {
  if (pCount != nullptr) *pCount = kConstantCount;
  return kConstants;
}

// Fills the global object in three steps: constructors, rgb, constants. An item that V8 fails to
// create or set is left out and the rest still go in.
void InstallGlobals(v8::Isolate* isolate, v8::Local<v8::Context> context) {
  v8::HandleScope scope(isolate);
  v8::Local<v8::Object> global = context->Global();
  for (int i = 0; i < static_cast<int>(sizeof kRecords / sizeof kRecords[0]); ++i) {
    // The index travels as callback data, which lets one Construct serve the whole table.
    v8::Local<v8::FunctionTemplate> templ = v8::FunctionTemplate::New(isolate, Construct, v8::Int32::New(isolate, i));
    v8::Local<v8::String> name = ToScript(isolate, kRecords[i].name);
    templ->SetClassName(name);
    v8::Local<v8::Function> function;
    if (templ->GetFunction(context).ToLocal(&function)) (void)global->Set(context, name, function);
  }
  v8::Local<v8::Function> rgb;
  if (v8::FunctionTemplate::New(isolate, Rgb)->GetFunction(context).ToLocal(&rgb))
    (void)global->Set(context, ToScript(isolate, "rgb"), rgb);
  // DontDelete keeps the script from removing a constant, and ConstantSetter rejects assignments.
  // The index in the data spares the getter a search by name.
  for (int i = 0; i < kConstantCount; ++i)
    (void)global->SetAccessor(context, ToScript(isolate, kConstants[i].name), ConstantGetter, ConstantSetter,
                              v8::Int32::New(isolate, i), v8::DEFAULT, v8::DontDelete);
}

// Needs no callback data, since the accessors receive the property name and look it up in the
// core. Unlike a constant, this property has no DontDelete attribute.
void InstallInputVar(v8::Isolate* isolate, v8::Local<v8::Context> context, const char* lpszName) {
  v8::HandleScope scope(isolate);
  (void)context->Global()->SetAccessor(context, ToScript(isolate, lpszName), InputVarGetter, InputVarSetter);
}

}  // namespace autoengine
