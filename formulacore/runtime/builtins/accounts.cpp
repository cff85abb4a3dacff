// The account queries: answered by the host's account interface, passed on unchanged. In a
// full run they ask only on the last bar of the data set being read.
#include <cmath>

#include "basekit/systemaccountinfo.h"
#include "formulacore/engine.h"
#include "formulacore/syslang.h"
#include "runtime/builtins/hostcalls.h"

namespace builtins {

namespace {

// The interface and the default account when the call may ask now; null otherwise.
CIFSystemAccountInfo* Query(MachineEval* e, const ValueCell* call, CString* account) {
  // A preparing call stops here, so it neither looks up the engine nor asks the host.
  if (call->preparing)
    return nullptr;
  // The engine, its account info and the query interface can each be missing, and each case ends
  // in null. The caller's account is written only on success and otherwise stays empty.
  CSysLang* engine = EngineOf(e);
  AccountInfo* info = engine ? engine->GetAccountInfo() : nullptr;
  if (!info || !info->query)
    return nullptr;
  if (FullRun(engine) && !OnLastBar(call))
    return nullptr;
  *account = info->account;
  return info->query;
}

// The length is passed along because PushText copies by length, not up to a terminator.
void PushString(MachineEval* e, const CString& text) {
  PushText(e, text.GetString(), size_t(text.GetLength()));
}


// One call whose arguments are (optional account): count, then the account.
template <class F>
void ByAccount(MachineEval* e, ValueCell* call, F ask) {
  // The arguments are popped before Query decides, so a refused call still takes them off the
  // stack.
  int32_t count = PopCount(e);
  // Copied into a CString at once, because popped characters stay readable only until the next
  // text result is written.
  CString given = count >= 1 ? CString(PopText(e)) : CString();
  CString account;
  CIFSystemAccountInfo* query = Query(e, call, &account);
  // The default account stands in only when the count is 0; an empty text given as the account is
  // passed on as given. A count above 1 gives NaN.
  PushNum(e, query && count <= 1 ? ask(query, count >= 1 ? given : account) : kNaN);
}

// (symbol, optional account, optional kind).
template <class F>
void BySymbol(MachineEval* e, ValueCell* call, int32_t most, F ask) {
  // The last argument lies on top, so kind comes off first, then the account, then the symbol. A
  // count above most gives NaN: AccountMarketValue sets 2 because its query takes no kind.
  int32_t count = PopCount(e);
  double kind = count >= 3 ? PopNum(e) : 0;
  CString given = count >= 2 ? CString(PopText(e)) : CString();
  CString symbol = count >= 1 ? CString(PopText(e)) : CString();
  CString account;
  CIFSystemAccountInfo* query = Query(e, call, &account);
  // A NaN kind is refused here, since ToInt would turn it into INT32_MIN and the host would be
  // asked with that.
  if (!query || count < 1 || count > most || std::isnan(kind)) {
    PushNum(e, kNaN);
    return;
  }
  // The kind is cut toward zero, so 1.9 asks for kind 1; left out, it is 0.
  PushNum(e, ask(query, count >= 2 ? given : account, symbol, long(ToInt(kind))));
}

}  // namespace

// Where the number queries answer NaN, a NaN index or a refused query gives an empty text here.
BUILTIN_HANDLER(AccountGet) {
  double index = PopNum(eval);
  CString account;
  CIFSystemAccountInfo* query = std::isnan(index) ? nullptr : Query(eval, call, &account);
  PushString(eval, query ? query->GetAccount(long(ToInt(index))) : CString());
}

BUILTIN_HANDLER(AccountStatus) {
  ByAccount(eval, call, [](CIFSystemAccountInfo* q, const CString& a) {
    return double(q->GetAccountStatus(a));
  });
}
BUILTIN_HANDLER(AccountType) {
  ByAccount(eval, call, [](CIFSystemAccountInfo* q, const CString& a) {
    return double(q->GetAccountType(a));
  });
}
// Takes no arguments and pops no count; the account is fetched only because Query fills it.
BUILTIN_HANDLER(AccountCount) {
  CString account;
  CIFSystemAccountInfo* query = Query(eval, call, &account);
  PushNum(eval, query ? double(query->GetNumAccounts()) : kNaN);
}
BUILTIN_HANDLER(AccountPositionCount) {
  ByAccount(eval, call, [](CIFSystemAccountInfo* q, const CString& a) {
    return double(q->GetNumPositions(a));
  });
}
BUILTIN_HANDLER(AccountInitialMargin) {
  ByAccount(eval, call, [](CIFSystemAccountInfo* q, const CString& a) {
    return q->GetOpenOrderInitialMargin(a);
  });
}
BUILTIN_HANDLER(AccountUnclearedDeposits) {
  ByAccount(eval, call, [](CIFSystemAccountInfo* q, const CString& a) {
    return q->GetUnclearedDeposits(a);
  });
}

BUILTIN_HANDLER(AccountAveragePrice) {
  BySymbol(eval, call, 3, [](CIFSystemAccountInfo* q, const CString& a, const CString& s, long k) {
    return q->GetPositionAveragePrice(a, s, k);
  });
}
BUILTIN_HANDLER(AccountMarketValue) {
  BySymbol(eval, call, 2, [](CIFSystemAccountInfo* q, const CString& a, const CString& s, long) {
    return q->GetPositionMarketValue(a, s);
  });
}
BUILTIN_HANDLER(AccountOpenPL) {
  BySymbol(eval, call, 3, [](CIFSystemAccountInfo* q, const CString& a, const CString& s, long k) {
    return q->GetPositionOpenPL(a, s, k);
  });
}
BUILTIN_HANDLER(AccountQuantity) {
  BySymbol(eval, call, 3, [](CIFSystemAccountInfo* q, const CString& a, const CString& s, long k) {
    return double(q->GetPositionQuantity(a, s, k));
  });
}

// The account lies above the index and comes off first. With a count of 0 the index stays NaN,
// which skips the query and gives an empty text.
BUILTIN_HANDLER(AccountPositionSymbol) {
  int32_t count = PopCount(eval);
  CString given = count >= 2 ? CString(PopText(eval)) : CString();
  double index = count >= 1 ? PopNum(eval) : kNaN;
  CString account;
  CIFSystemAccountInfo* query = std::isnan(index) ? nullptr : Query(eval, call, &account);
  PushString(eval, query ? query->GetPositionSymbol(long(ToInt(index)), count >= 2 ? given : account)
                         : CString());
}

}  // namespace builtins
