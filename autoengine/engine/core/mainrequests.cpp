// Main's requests to the host: orders, data requests, watch-list groups and searches, and the
// category and watch-list lookups.
#include "autoengine/config.h"
#include "autoshared/messages.h"
#include "engine/core/mainmembers.h"
#include "engine/core/spotcore.h"
#include "objects/categorycache.h"

namespace autoengine::mainmembers {
namespace {

// A value's text; false with the exception pending when its toString threw.
bool TextOf(v8::Isolate* isolate, v8::Local<v8::Value> value, CString* pText) {
  // Converting explicitly first makes a throwing toString visible as a failure. DBCSValue then
  // receives a real string and has no script code left to run.
  if (!value->IsString()) {
    v8::Local<v8::String> text;
    if (!value->ToString(isolate->GetCurrentContext()).ToLocal(&text)) return false;
    value = text;
  }
  *pText = DBCSValue(isolate, value);
  return true;
}

// The conversions of one call's arguments. A conversion that throws (a valueOf or toString of
// the script's own) leaves the exception pending and the call sends nothing.
class Args {
 public:
  // Keeps a reference to info and a local handle, so an Args must not outlive the callback that
  // made it.
  explicit Args(const Info& info) : info_(info), isolate_(info.GetIsolate()), context_(isolate_->GetCurrentContext()) {}
  int Count() const { return info_.Length(); }
  // After the first failure the remaining conversions are skipped and return empty values, so no
  // further script code runs with an exception pending. An index past the end reads as undefined
  // and gives the text "undefined", hence the count checks before optional arguments.
  CString Text(int i) {
    CString text;
    if (!failed_ && !TextOf(isolate_, info_[i], &text)) failed_ = true;
    return text;
  }
  // Gives 0 after a failure and also for undefined, so the value alone does not show whether the
  // conversion worked.
  int Int(int i) {
    int value = 0;
    if (!failed_ && !info_[i]->Int32Value(context_).To(&value)) failed_ = true;
    return value;
  }
  // An argument left out reads as undefined, which converts to NaN and does not count as a
  // failure.
  double Number(int i) {
    double value = 0;
    if (!failed_ && !info_[i]->NumberValue(context_).To(&value)) failed_ = true;
    return value;
  }
  // Must be asked before anything goes to the host, and before throwing another error.
  bool Failed() const { return failed_; }
  v8::Isolate* Isolate() const { return isolate_; }

 private:
  const Info& info_;
  v8::Isolate* isolate_;
  v8::Local<v8::Context> context_;
  bool failed_ = false;
};

// Message 23 or 24 with the member's name and the count, as a TypeError.
void ThrowCount(v8::Isolate* isolate, int nMessage, LPCSTR lpszName, int nCount) {
  CString text;
  text.Format(autoshared::GetSpotMsg(nMessage), lpszName, nCount);
  ThrowScriptError(isolate, ScriptErrorKind::kTypeError, text);
}

// Messages 23 and 24 of a member that checks its own count; true when the count fits.
bool Exactly(const Info& info, LPCSTR lpszName, int nCount) {
  // On a mismatch the TypeError is already pending when this returns false, so callers simply
  // return.
  if (info.Length() == nCount) return true;
  ThrowCount(info.GetIsolate(), 23, lpszName, nCount);
  return false;
}
bool AtLeast(const Info& info, LPCSTR lpszName, int nCount) {
  if (info.Length() >= nCount) return true;
  ThrowCount(info.GetIsolate(), 24, lpszName, nCount);
  return false;
}

// Hands the record to the host and gives its answer to the script; nothing when a
// conversion threw.
void Send(CScriptMain& main, const Info& info, Args& args, SPOT_ORDER_REQ& req) {
  // This is the common gate of the order functions: they may fill the record with placeholders
  // after a failed conversion, because it goes no further than here.
  if (args.Failed()) return;
  ISpotCoreManager* host = main.GetCore()->GetHost();
  // The host gets the address of a record on the caller's stack, valid only during this call. The
  // answer is 0 without a host.
  info.GetReturnValue().Set(host != nullptr ? host->SendOrder(&req) : 0);
}

// The configuration picks the argument layout. With nBrokerID there are exactly six: broker,
// account, code, quantity, price, price kind. Otherwise the broker is absent, five are required,
// and what may follow depends on nFX.
void NewOrder(CScriptMain& main, const Info& info, LPCSTR lpszName, int nType) {
  const SpotConfigFlags& config = GetSpotConfig();
  Args args(info);
  SPOT_ORDER_REQ req;
  req.orderType = nType;
  // This layout is complete in itself: it returns before the nFX branch, so fxExtra and the loan
  // fields keep the record's initial values.
  if (config.nBrokerID) {
    if (!Exactly(info, lpszName, 6)) return;
    req.brokerID = args.Text(0);
    req.account = args.Text(1);
    req.code = args.Text(2);
    req.quantity = args.Int(3);
    req.price = args.Number(4);
    req.priceKind = args.Int(5);
    Send(main, info, args, req);
    return;
  }
  if (!AtLeast(info, lpszName, 5)) return;
  req.account = args.Text(0);
  req.code = args.Text(1);
  req.quantity = args.Int(2);
  req.price = args.Number(3);
  req.priceKind = args.Int(4);
  // A failed conversion must stop here, because the count check below could otherwise throw a
  // second error over the pending one.
  if (args.Failed()) return;
  if (config.nFX) {
    // Only price kind 6 takes a sixth argument, and then it is mandatory. For other kinds, further
    // arguments are ignored.
    if (req.priceKind == 6) {
      if (!Exactly(info, lpszName, 6)) return;
      req.fxExtra = args.Int(5);
    }
  } else {
    // The optional sixth argument is read for buying and selling, the seventh only for selling.
    // Fields not given keep the record's initial values.
    if (args.Count() > 5) req.loanKind = args.Int(5);
    if (nType == SPOT_ORDER_SELL && args.Count() > 6) req.loanDate = args.Int(6);
  }
  Send(main, info, args, req);
}

// OrderExitLong and OrderExitShort; a broker identifier first with BrokerID, the position day
// last with PrevBalance.
void ExitOneSide(CScriptMain& main, const Info& info, LPCSTR lpszName, int nType) {
  const SpotConfigFlags& config = GetSpotConfig();
  // Shifts the later positions by one when a broker identifier leads. With both options on, first
  // is 1 and count is 6, so a seventh argument, index 6, is the position day.
  const int first = config.nBrokerID ? 1 : 0;
  const int count = 5 + first;
  // The position day may be left out, so nPrevBalance asks only for a minimum count; without it,
  // surplus arguments are an error.
  if (config.nPrevBalance ? !AtLeast(info, lpszName, count) : !Exactly(info, lpszName, count)) return;
  Args args(info);
  SPOT_ORDER_REQ req;
  req.orderType = nType;
  if (first) req.brokerID = args.Text(0);
  req.account = args.Text(first);
  req.code = args.Text(first + 1);
  req.quantity = args.Int(first + 2);
  req.price = args.Number(first + 3);
  req.priceKind = args.Int(first + 4);
  if (config.nPrevBalance && args.Count() > count) req.positionDay = args.Int(count);
  Send(main, info, args, req);
}

// Makes no count check of its own and relies on the argument check that runs before Main's
// members. The stop price sits between the limit price and the price kind.
void OrderStop(CScriptMain& main, const Info& info, int nType) {
  Args args(info);
  SPOT_ORDER_REQ req;
  req.orderType = nType;
  req.account = args.Text(0);
  req.code = args.Text(1);
  req.quantity = args.Int(2);
  req.price = args.Number(3);
  req.stopPrice = args.Number(4);
  req.priceKind = args.Int(5);
  Send(main, info, args, req);
}

}  // namespace

// The name passed along is only used in the count messages; the order type selects the behaviour.
void OrderBuy(CScriptMain& main, const Info& info) { NewOrder(main, info, "OrderBuy", SPOT_ORDER_BUY); }
void OrderSell(CScriptMain& main, const Info& info) { NewOrder(main, info, "OrderSell", SPOT_ORDER_SELL); }
void OrderExitLong(CScriptMain& main, const Info& info) { ExitOneSide(main, info, "OrderExitLong", SPOT_ORDER_EXIT_LONG); }
void OrderExitShort(CScriptMain& main, const Info& info) { ExitOneSide(main, info, "OrderExitShort", SPOT_ORDER_EXIT_SHORT); }

void OrderStopBuy(CScriptMain& main, const Info& info) { OrderStop(main, info, SPOT_ORDER_STOP_BUY); }
void OrderStopSell(CScriptMain& main, const Info& info) { OrderStop(main, info, SPOT_ORDER_STOP_SELL); }

void OrderCancel(CScriptMain& main, const Info& info) {
  const int first = GetSpotConfig().nBrokerID ? 1 : 0;
  // Two arguments, or three when a broker identifier comes first.
  if (!Exactly(info, "OrderCancel", 2 + first)) return;
  Args args(info);
  SPOT_ORDER_REQ req;
  req.orderType = SPOT_ORDER_CANCEL;
  if (first) req.brokerID = args.Text(0);
  req.account = args.Text(first);
  req.orderNumber = args.Text(first + 1);
  Send(main, info, args, req);
}

void OrderReplace(CScriptMain& main, const Info& info) {
  Args args(info);
  SPOT_ORDER_REQ req;
  req.orderType = SPOT_ORDER_REPLACE;
  req.account = args.Text(0);
  // The order number is kept as text, so leading zeros in a string from the script survive.
  req.orderNumber = args.Text(1);
  req.quantity = args.Int(2);
  req.price = args.Number(3);
  Send(main, info, args, req);
}

void OrderReplacePrice(CScriptMain& main, const Info& info) {
  Args args(info);
  SPOT_ORDER_REQ req;
  req.orderType = SPOT_ORDER_REPLACE_PRICE;
  req.account = args.Text(0);
  req.orderNumber = args.Text(1);
  req.price = args.Number(2);
  // Without a fourth argument the stop price keeps the record's initial value. Reading it
  // unconditionally would put NaN there.
  if (args.Count() > 3) req.stopPrice = args.Number(3);
  Send(main, info, args, req);
}

void OrderExit(CScriptMain& main, const Info& info) {
  Args args(info);
  SPOT_ORDER_REQ req;
  req.orderType = SPOT_ORDER_EXIT;
  req.account = args.Text(0);
  req.exitCode = args.Text(1);
  if (args.Count() > 2) req.quantity = args.Int(2);
  // The price kind is 1 when not given, while a missing quantity keeps the record's initial value.
  req.priceKind = args.Count() > 3 ? args.Int(3) : 1;
  // Checked before the price kind is used, so a failed conversion cannot lead to a second error
  // from the count check.
  if (args.Failed()) return;
  if (args.Count() > 3 && req.priceKind == 6) {
    // Price kind 6 needs its extra value, so exactly five arguments must be present.
    if (!Exactly(info, "OrderExit", 5)) return;
    req.fxExtra = args.Int(4);
  }
  Send(main, info, args, req);
}

void GetOrderCode(CScriptMain& main, const Info& info) {
  Args args(info);
  const CString code = args.Text(0);
  if (args.Failed()) return;
  ISpotCoreManager* host = main.GetCore()->GetHost();
  // Without a host the script gets an empty string, not undefined.
  info.GetReturnValue().Set(ToScript(args.Isolate(), host != nullptr ? host->GetRecentFutureCode(code) : CString()));
}

// ---- Data requests ------------------------------------------------------------------------------

void ReqMarketDataFX(CScriptMain& main, const Info& info) {
  Args args(info);
  const CString code = args.Text(0);
  const int daily = args.Count() > 1 ? args.Int(1) : 0;
  if (args.Failed()) return;
  int message = 0;
  CString argument;
  // Takes the same core path as ReqMarketData, with the investor argument fixed at 0 and the
  // object type naming the FX variant. A nonzero message means refusal, and ready is then ignored.
  const int ready =
      main.GetCore()->RequestMarketData(code, daily, 0, &message, &argument, autoshared::SPOT_OBJECT_MARKETDATAFX);
  if (message != 0) {
    ThrowRequestError(args.Isolate(), message, argument);
    return;
  }
  info.GetReturnValue().Set(ready);
}

void RemoveIncompleteSignal(CScriptMain& main, const Info& info) { main.GetCore()->RemoveIncompleteSignal(info[0]); }

// Accepts the codes as an array with an optional append flag, or as separate arguments ended by an
// optional boolean. ("g", ["A", "B"], false) and ("g", "A", "B", false) send the same request;
// append is true when no flag is given.
void SendInterests(CScriptMain& main, const Info& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  Args args(info);
  const CString group = args.Text(0);
  CStringArray codes;
  BOOL append = TRUE;
  if (info[1]->IsArray()) {
    v8::Local<v8::Array> array = info[1].As<v8::Array>();
    for (uint32_t i = 0; i < array->Length(); ++i) {
      v8::Local<v8::Value> element;
      CString code;
      // Reading an element or taking its text can run script code. If that throws, nothing is
      // sent, not even the codes gathered so far.
      if (!array->Get(context, i).ToLocal(&element) || !TextOf(isolate, element, &code)) return;
      codes.Add(code);
    }
    if (args.Count() > 2) append = info[2]->BooleanValue(isolate) ? TRUE : FALSE;
  } else {
    for (int i = 1; i < args.Count(); ++i) {
      // The first boolean is the append flag and ends the list, so arguments after it are not
      // looked at. Numbers are not booleans here and are added as codes.
      if (info[i]->IsBoolean()) {
        append = info[i]->BooleanValue(isolate) ? TRUE : FALSE;
        break;
      }
      codes.Add(args.Text(i));
    }
  }
  // The loop above keeps running after a failed conversion and adds empty codes; this check drops
  // that list.
  if (args.Failed()) return;
  ISpotCoreManager* host = main.GetCore()->GetHost();
  // The host answers with an error text, and empty means success. The text is kept for
  // GetLastError and replaced by each request that gets this far. Without a host it is empty, so
  // the result is true.
  main.m_strLastError = host != nullptr ? host->SendInterests(group, &codes, append) : CString();
  info.GetReturnValue().Set(main.m_strLastError.IsEmpty());
}

void GetLastError(CScriptMain& main, const Info& info) {
  info.GetReturnValue().Set(ToScript(info.GetIsolate(), main.m_strLastError));
}

void ReqPowerSearch(CScriptMain& main, const Info& info) {
  Args args(info);
  const CString name = args.Text(0);
  if (args.Failed()) return;
  ISpotCoreManager* host = main.GetCore()->GetHost();
  const int answer = host != nullptr ? host->ReqPowerSearch(name) : 0;
  // Answers 1 and 2 are refusals and become script errors; 1 names the search in its message.
  // Other answers count as accepted.
  if (answer == 1 || answer == 2) {
    CString text;
    if (answer == 1)
      text.Format(autoshared::GetSpotMsg(28), name.GetString());
    else
      text = autoshared::GetSpotMsg(53);
    ThrowScriptError(args.Isolate(), ScriptErrorKind::kError, text);
    return;
  }
  // Reached only when the search was accepted, so a refused one leaves the earlier name in place.
  // An accepted one clears it and stores the new name only for a real true; 1 or "true" does not
  // count.
  main.m_strSearchName.Empty();
  if (args.Count() > 1 && info[1]->IsTrue()) main.m_strSearchName = name;
}

void RefreshAccount(CScriptMain& main, const Info& info) {
  Args args(info);
  const CString account = args.Text(0);
  if (args.Failed()) return;
  // Does nothing without a host, and the script is not told.
  if (ISpotCoreManager* host = main.GetCore()->GetHost()) host->RefreshAccount(account);
}

// ---- Categories and watch lists -----------------------------------------------------------------

namespace {

// The category's cached list, asked of the host until it answers; null with message 14 thrown.
CATEGORY_ITEMS* Category(CScriptMain& main, v8::Isolate* isolate, const CString& strName) {
  CATEGORY_ITEMS* entry = LoadCategoryItems(main.GetCore()->GetHost(), strName);
  // An entry comes back even when the host gave no list, so loaded has to be tested before its
  // codes are used.
  if (entry->loaded) return entry;
  CString text;
  text.Format(autoshared::GetSpotMsg(14), strName.GetString());
  ThrowScriptError(isolate, ScriptErrorKind::kTypeError, text);
  return nullptr;
}

}  // namespace

void GetItemCountOfCategory(CScriptMain& main, const Info& info) {
  Args args(info);
  const CString name = args.Text(0);
  if (args.Failed()) return;
  // A null entry means Category has already thrown, so there is nothing more to do. An empty
  // category gives 0 and no error.
  if (CATEGORY_ITEMS* entry = Category(main, args.Isolate(), name))
    info.GetReturnValue().Set(static_cast<int>(entry->codes.GetSize()));
}

void GetItemCodeInCategory(CScriptMain& main, const Info& info) {
  Args args(info);
  const CString name = args.Text(0);
  // Both arguments are converted before the lookup, so a bad index costs no request to the host.
  const int index = args.Int(1);
  if (args.Failed()) return;
  CATEGORY_ITEMS* entry = Category(main, args.Isolate(), name);
  if (entry == nullptr) return;
  // The index is zero-based: with three codes 0 to 2 are valid, and 3 or -1 raises message 13.
  if (index < 0 || index >= entry->codes.GetSize()) {
    ThrowScriptError(args.Isolate(), ScriptErrorKind::kTypeError, autoshared::GetSpotMsg(13));
    return;
  }
  info.GetReturnValue().Set(ToScript(args.Isolate(), entry->codes[index]));
}

void GetItemCountOfInterest(CScriptMain& main, const Info& info) {
  const bool groups = GetSpotConfig().nInterestGroup != 0;
  // With groups, Exactly has already thrown on a mismatch; without them any argument is an error,
  // and the inner block throws message 26. Throwing there in both cases would raise two errors.
  if (groups ? !Exactly(info, "GetItemCountOfInterest", 1) : info.Length() != 0) {
    if (!groups) {
      CString text;
      text.Format(autoshared::GetSpotMsg(26), "GetItemCountOfInterest");
      ThrowScriptError(info.GetIsolate(), ScriptErrorKind::kTypeError, text);
    }
    return;
  }
  Args args(info);
  const CString group = groups ? args.Text(0) : CString();
  if (args.Failed()) return;
  ISpotCoreManager* host = main.GetCore()->GetHost();
  // A missing host is treated like a negative answer and ends in an error, while 0 is a valid
  // count for an empty list.
  const int count = host != nullptr ? host->GetItemCountOfInterest(1, group) : -1;
  if (count < 0) {
    CString text;
    if (groups)
      text.Format(autoshared::GetSpotMsg(14), group.GetString());
    else
      text = autoshared::GetSpotMsg(54);
    ThrowScriptError(args.Isolate(), ScriptErrorKind::kTypeError, text);
    return;
  }
  info.GetReturnValue().Set(count);
}

void GetItemCodeInInterest(CScriptMain& main, const Info& info) {
  const bool groups = GetSpotConfig().nInterestGroup != 0;
  // The group name is an argument only when interest groups are configured, which moves the index
  // from position 0 to position 1.
  if (!Exactly(info, "GetItemCodeInInterest", groups ? 2 : 1)) return;
  Args args(info);
  const CString group = groups ? args.Text(0) : CString();
  const int index = args.Int(groups ? 1 : 0);
  if (args.Failed()) return;
  ISpotCoreManager* host = main.GetCore()->GetHost();
  const CString code = host != nullptr ? host->GetItemCodeInInterest(1, group, index) : CString();
  // The index is not checked here. An empty code from the host, or having no host at all, is what
  // raises message 15.
  if (code.IsEmpty()) {
    ThrowScriptError(args.Isolate(), ScriptErrorKind::kTypeError, autoshared::GetSpotMsg(15));
    return;
  }
  info.GetReturnValue().Set(ToScript(args.Isolate(), code));
}

}  // namespace autoengine::mainmembers
