// Account with its Balance and Unfill views: queries through the account information, the
// selections of the Set methods and the totals family.
#include "objects/scriptaccount.h"

#include <cmath>

#include "autoengine/config.h"
#include "autoengine/wrapspotcore.h"
#include "engine/core/spotcore.h"

namespace account_members {

using autoengine::ScriptErrorKind;
using E = ScriptErrorKind;
using A = ScriptArgs;

// The account information, or null after throwing message 60.
ISpotAccountInfo* NeedInfo(ScriptCall& call) {
  ISpotAccountInfo* info = CScriptAccount::AccountInfo();
  if (info == nullptr) call.ThrowText(E::kTypeError, autoshared::GetSpotMsg(60));
  return info;
}

// ---- Balance -------------------------------------------------------------------------------

CScriptBalance& Bal(CScriptObject& object) { return static_cast<CScriptBalance&>(object); }
bool Loan(const CScriptBalance& b) { return !b.m_bByIndex && b.m_nLoanKind != 0; }

// A Balance member: the figure by index when the balance was selected so, otherwise what
// Otherwise answers (b is the balance, info the account information).
#define BALANCE_MEMBER(Name, Ret, ByIndex, Otherwise)                                                     \
  void Name(CScriptObject& object, ScriptCall& call) {                                                  \
    ISpotAccountInfo* info = NeedInfo(call);                                                            \
    if (info == nullptr) return;                                                                        \
    const CScriptBalance& b = Bal(object);                                                              \
    if (b.m_bByIndex)                                                                                   \
      call.Ret(info->ByIndex(b.m_strAccount, b.m_nIndex));                                              \
    else                                                                                                \
      Otherwise;                                                                                        \
  }
#define BALANCE_BY_ITEM(Ret, ByItem) call.Ret(info->ByItem(b.m_strAccount, b.m_strCode, b.m_nSide, b.m_nToday))
#define BALANCE_FIGURE(Name, Ret, ByIndex, ByItem, ByLoan)                                                \
  BALANCE_MEMBER(Name, Ret, ByIndex,                                                                    \
                 if (Loan(b)) call.Ret(info->ByLoan(b.m_strAccount, b.m_strCode, b.m_nLoanKind, b.m_nLoanDate)); \
                 else BALANCE_BY_ITEM(Ret, ByItem))
#define BALANCE_ITEM(Name, Ret, ByIndex, ByItem) BALANCE_MEMBER(Name, Ret, ByIndex, BALANCE_BY_ITEM(Ret, ByItem))
#define BALANCE_STORED(Name, Ret, ByIndex, field) BALANCE_MEMBER(Name, Ret, ByIndex, call.Ret(b.field))

BALANCE_FIGURE(BalAssessed, ReturnNumber, OnGetBalanceAssessedAmount, OnGetBalanceAssessedAmountOfItem,
               OnGetLoanBalanceAmount)
BALANCE_FIGURE(BalAvgCost, ReturnNumber, OnGetBalanceAvgUnitCost, OnGetBalanceAvgUnitCostOfItem, OnGetLoanBalanceAvgCost)
BALANCE_STORED(BalCode, ReturnText, OnGetBalanceItemCode, m_strCode)
BALANCE_FIGURE(BalCount, ReturnInt, OnGetBalanceCount, OnGetBalanceCountOfItem, OnGetLoanBalanceCount)
BALANCE_ITEM(BalCountToday, ReturnInt, OnGetBalanceCountToday, OnGetBalanceCountOfItemToday)
BALANCE_FIGURE(BalCurrent, ReturnNumber, OnGetBalanceCurrent, OnGetBalanceCurrentOfItem, OnGetLoanBalanceCurrent)
BALANCE_STORED(BalLoanDate, ReturnInt, OnGetBalanceLoadDate, m_nLoanDate)
BALANCE_STORED(BalLoanKind, ReturnInt, OnGetBalanceLoadKind, m_nLoanKind)
BALANCE_FIGURE(BalPosition, ReturnInt, OnGetBalanceOrderKind, OnGetBalanceOrderKindOfItem, OnGetLoanBalanceTradeKind)
BALANCE_ITEM(BalPositionNum, ReturnText, OnGetBalancePositionNum, OnGetBalancePositionOfItem)
BALANCE_FIGURE(BalProfit, ReturnNumber, OnGetBalanceProfit, OnGetBalanceProfit, OnGetLoanBalanceProfit)
BALANCE_STORED(BalToday, ReturnInt, OnGetBalanceDay, m_nToday)
BALANCE_ITEM(BalUnderlying, ReturnText, OnGetBalanceUnderlying, OnGetBalanceUnderlyingOfItem)

const SCRIPT_MEMBER kBalanceMembers[] = {
    {"assessedAmount", true, true, A::kAny, 0, E::kTypeError, BalAssessed},
    {"avgUnitCost", true, true, A::kAny, 0, E::kTypeError, BalAvgCost},
    {"code", true, true, A::kAny, 0, E::kTypeError, BalCode},
    {"count", true, true, A::kAny, 0, E::kTypeError, BalCount},
    {"countToday", true, true, A::kAny, 0, E::kTypeError, BalCountToday},
    {"current", true, true, A::kAny, 0, E::kTypeError, BalCurrent},
    {"loanDate", true, true, A::kAny, 0, E::kTypeError, BalLoanDate},
    {"loanKind", true, true, A::kAny, 0, E::kTypeError, BalLoanKind},
    {"position", true, true, A::kAny, 0, E::kTypeError, BalPosition},
    {"positionNum", true, true, A::kAny, 0, E::kTypeError, BalPositionNum},
    {"profit", true, true, A::kAny, 0, E::kTypeError, BalProfit},
    {"today", true, true, A::kAny, 0, E::kTypeError, BalToday},
    {"underlying", true, true, A::kAny, 0, E::kTypeError, BalUnderlying},
};
const SCRIPT_CLASS kBalanceClass = {"Balance", kBalanceMembers, static_cast<int>(std::size(kBalanceMembers))};

// ---- Unfill --------------------------------------------------------------------------------

CScripUnfill& Unf(CScriptObject& object) { return static_cast<CScripUnfill&>(object); }

#define UNFILL_ITEM(Name, Ret, ByIndex, ByNumber)                                                         \
  void Name(CScriptObject& object, ScriptCall& call) {                                                  \
    ISpotAccountInfo* info = NeedInfo(call);                                                            \
    if (info == nullptr) return;                                                                        \
    const CScripUnfill& u = Unf(object);                                                                \
    if (u.m_bByIndex)                                                                                   \
      call.Ret(info->ByIndex(u.m_strAccount, u.m_nIndex));                                              \
    else                                                                                                \
      call.Ret(info->ByNumber(u.m_strAccount, u.m_strOrderNumber));                                     \
  }

void UnfBroker(CScriptObject& object, ScriptCall& call) { call.ReturnText(Unf(object).m_strBrokerID); }
UNFILL_ITEM(UnfCode, ReturnText, OnGetUncontractItemCode, OnGetUncontractItemCodeOfOrderNumber)
UNFILL_ITEM(UnfCondition, ReturnInt, OnGetUncontractOrderCondition, OnGetUncontractOrderConditionOfOrderNumber)
UNFILL_ITEM(UnfCount, ReturnInt, OnGetUncontractCount, OnGetUncontractCountOfOrderNumber)
UNFILL_ITEM(UnfOrderKind, ReturnInt, OnGetUncontractOrderKind, OnGetUncontractOrderKindOfOrderNumber)
void UnfOrderNum(CScriptObject& object, ScriptCall& call) {
  ISpotAccountInfo* info = NeedInfo(call);
  if (info == nullptr) return;
  const CScripUnfill& u = Unf(object);
  call.ReturnText(u.m_bByIndex ? info->OnGetUncontractOrderNumber(u.m_strAccount, u.m_nIndex) : u.m_strOrderNumber);
}
UNFILL_ITEM(UnfOrgOrderNum, ReturnText, OnGetUncontractOriginalOrderNumber, OnGetUncontractOriginalOrderNumberOfOrderNumber)
UNFILL_ITEM(UnfPrice, ReturnNumber, OnGetUncontractPrice, OnGetUncontractPriceOfOrderNumber)
UNFILL_ITEM(UnfPriceKind, ReturnInt, OnGetUncontractTradeKind, OnGetUncontractTradeKindOfOrderNumber)
UNFILL_ITEM(UnfStopPrice, ReturnNumber, OnGetUncontractStopPrice, OnGetUncontractStopPriceOfOrderNumber)

// The broker ID is looked up as "brokerID" and offered as "brokerid": its own registration.
constexpr int kUnfillBrokerIndex = 0;
const SCRIPT_MEMBER kUnfillMembers[] = {
    {"brokerid", true, false, A::kAny, 0, E::kTypeError, UnfBroker},
    {"code", true, true, A::kAny, 0, E::kTypeError, UnfCode},
    {"condition", true, true, A::kAny, 0, E::kTypeError, UnfCondition},
    {"count", true, true, A::kAny, 0, E::kTypeError, UnfCount},
    {"orderKind", true, true, A::kAny, 0, E::kTypeError, UnfOrderKind},
    {"orderNum", true, true, A::kAny, 0, E::kTypeError, UnfOrderNum},
    {"orgOrderNum", true, true, A::kAny, 0, E::kTypeError, UnfOrgOrderNum},
    {"price", true, true, A::kAny, 0, E::kTypeError, UnfPrice},
    {"priceKind", true, true, A::kAny, 0, E::kTypeError, UnfPriceKind},
    {"stopPrice", true, true, A::kAny, 0, E::kTypeError, UnfStopPrice},
};
const SCRIPT_CLASS kUnfillClass = {"Unfill", kUnfillMembers, static_cast<int>(std::size(kUnfillMembers))};

// ---- Account -------------------------------------------------------------------------------

CScriptAccount& Acc(CScriptObject& object) { return static_cast<CScriptAccount&>(object); }
CString Number(CScriptObject& object) { return Acc(object).GetAccount()->GetAccountNumber(); }

void ReturnView(ScriptCall& call, CScriptObject& view) {
  if (view.HasInstance())
    call.Return(view.GetInstance(call.GetIsolate()));
  else
    call.Return(v8::Undefined(call.GetIsolate()));
}

void AccBalance(CScriptObject& object, ScriptCall& call) { ReturnView(call, Acc(object).m_balance); }
void AccBrokerID(CScriptObject& object, ScriptCall& call) { call.ReturnText(Acc(object).GetAccount()->GetBrokerID()); }
void AccNumber(CScriptObject& object, ScriptCall& call) { call.ReturnText(Number(object)); }
void AccName(CScriptObject& object, ScriptCall& call) { call.ReturnText(Acc(object).GetAccount()->GetAccountName()); }
void AccUnfill(CScriptObject& object, ScriptCall& call) { ReturnView(call, Acc(object).m_unfill); }

void GetBalanceETCinfo(CScriptObject& object, ScriptCall& call) {
  if (ISpotAccountInfo* info = NeedInfo(call)) call.ReturnNumber(info->OnGetDeposit(Number(object), call.Int(0)));
}
void GetTheNumberOfBalances(CScriptObject& object, ScriptCall& call) {
  if (ISpotAccountInfo* info = NeedInfo(call)) call.ReturnInt(info->OnGetTheNumberOfBalances(Number(object)));
}
void GetTheNumberOfUnfills(CScriptObject& object, ScriptCall& call) {
  if (ISpotAccountInfo* info = NeedInfo(call)) call.ReturnInt(info->OnGetTheNumberOfUncontracts(Number(object)));
}

// The position group as the selector bits of the totals: every position, futures, 2 as 4, all
// options, calls, puts; other values unchanged.
int GroupSelector(int nGroup) {
  static const int kSelectors[] = {1, 2, 4, 24, 8, 16};
  return nGroup >= 0 && nGroup < 6 ? kSelectors[nGroup] : nGroup;
}

double Total(CScriptObject& object, ScriptCall& call, int nItem, bool* pOk) {
  ISpotAccountInfo* info = NeedInfo(call);
  *pOk = info != nullptr;
  return info != nullptr ? info->OnGetTotalBalanceData(Number(object), GroupSelector(call.Int(0)), call.Int(1), nItem) : 0;
}

template <int Item>
void TotalReal(CScriptObject& object, ScriptCall& call) {
  bool ok = false;
  const double value = Total(object, call, Item, &ok);
  if (ok) call.ReturnNumber(value);
}

// A sum as a whole number: truncated toward zero; NaN and sums beyond 32 bits give INT32_MIN.
int WholeCount(double d) {
  if (std::isnan(d) || d >= 2147483648.0 || d <= -2147483649.0) return INT32_MIN;
  return static_cast<int>(d);
}

void GetTotalCount(CScriptObject& object, ScriptCall& call) {
  bool ok = false;
  const double value = Total(object, call, 2, &ok);
  if (ok) call.ReturnInt(WholeCount(value));
}

void Refresh(CScriptObject& object, ScriptCall& call) {
  if (ISpotCoreManager* host = object.GetHost()) host->RefreshAccount(Number(object));
  (void)call;
}

void SetBalance(CScriptObject& object, ScriptCall& call) {
  CScriptBalance& b = Acc(object).m_balance;
  if (!call.IsText(0)) {
    b.m_bByIndex = 1;
    b.m_nIndex = call.Int(0);
  } else {
    b.m_bByIndex = 0;
    b.m_strCode = call.Text(0);
    if (autoengine::GetSpotConfig().nPrevBalance) {
      b.m_nSide = call.Length() > 1 ? call.Int(1) : 0;
      b.m_nToday = call.Length() > 2 ? call.Int(2) : 1;
    } else if (call.Length() <= 2) {
      b.m_nSide = call.Length() > 1 ? call.Int(1) : 0;
      b.m_nLoanKind = 0;
      b.m_nLoanDate = 0;
    } else {
      b.m_nLoanKind = call.Int(1);
      b.m_nLoanDate = call.Int(2);
    }
  }
  b.m_strAccount = Number(object);
}
void SetBalanceIndex(CScriptObject& object, ScriptCall& call) {
  CScriptBalance& b = Acc(object).m_balance;
  b.m_bByIndex = 1;
  b.m_nIndex = call.Int(0);
  b.m_strAccount = Number(object);
}
void SetBalanceItem(CScriptObject& object, ScriptCall& call) {
  CScriptBalance& b = Acc(object).m_balance;
  b.m_bByIndex = 0;
  b.m_strCode = call.Text(0);
  b.m_nSide = call.Length() > 1 ? call.Int(1) : 0;
  b.m_nToday = call.Length() > 2 ? call.Int(2) : 1;
  b.m_strAccount = Number(object);
}
void SetUnfill(CScriptObject& object, ScriptCall& call) {
  CScripUnfill& u = Acc(object).m_unfill;
  if (call.IsText(0)) {
    u.m_bByIndex = 0;
    u.m_strOrderNumber = call.Text(0);
  } else {
    u.m_bByIndex = 1;
    u.m_nIndex = call.Int(0);
  }
  u.m_strAccount = Number(object);
  u.m_strBrokerID = Acc(object).GetAccount()->GetBrokerID();
}
void SetUnfillIndex(CScriptObject& object, ScriptCall& call) {
  CScripUnfill& u = Acc(object).m_unfill;
  u.m_bByIndex = 1;
  u.m_nIndex = call.Int(0);
  u.m_strAccount = Number(object);
  u.m_strBrokerID = Acc(object).GetAccount()->GetBrokerID();
}
void SetUnfillOrderNumber(CScriptObject& object, ScriptCall& call) {
  CScripUnfill& u = Acc(object).m_unfill;
  u.m_bByIndex = 0;
  u.m_strOrderNumber = call.Text(0);
  u.m_strAccount = Number(object);
}

// ---- Orders --------------------------------------------------------------------------------

// The record with the account's number, handed to the host; the host's answer goes back as it is.
struct OrderRequest {
  SPOT_ORDER_REQ req;
  OrderRequest(CScriptObject& object, int nType) {
    req.account = Number(object);
    req.orderType = nType;
  }
  void Send(CScriptObject& object, ScriptCall& call) {
    ISpotCoreManager* host = object.GetHost();
    call.ReturnInt(host != nullptr ? host->SendOrder(&req) : 0);
  }
};

bool NeedExactly(ScriptCall& call, int n) {
  if (call.Length() == n) return true;
  call.Throw(E::kTypeError, 23, call.GetName(), n);
  return false;
}
bool NeedAtLeast(ScriptCall& call, int n) {
  if (call.Length() >= n) return true;
  call.Throw(E::kTypeError, 24, call.GetName(), n);
  return false;
}

// OrderBuy and OrderSell: at least 4; with the FX option and price kind 6 exactly 5.
void NewOrder(CScriptObject& object, ScriptCall& call, int nType) {
  if (!NeedAtLeast(call, 4)) return;
  const bool fx = autoengine::GetSpotConfig().nFX != 0;
  const int priceKind = call.Int(3);
  if (fx && priceKind == 6 && !NeedExactly(call, 5)) return;
  OrderRequest order(object, nType);
  order.req.code = call.Text(0);
  order.req.quantity = call.Int(1);
  order.req.price = call.Number(2);
  order.req.priceKind = priceKind;
  order.req.brokerID = Acc(object).GetAccount()->GetBrokerID();
  if (!fx) {
    if (call.Length() > 4) order.req.loanKind = call.Int(4);
    if (nType == SPOT_ORDER_SELL && call.Length() > 5) order.req.loanDate = call.Int(5);
  } else if (priceKind == 6) {
    order.req.fxExtra = call.Int(4);
  }
  order.Send(object, call);
}
void OrderBuy(CScriptObject& object, ScriptCall& call) { NewOrder(object, call, SPOT_ORDER_BUY); }
void OrderSell(CScriptObject& object, ScriptCall& call) { NewOrder(object, call, SPOT_ORDER_SELL); }

void OrderCancel(CScriptObject& object, ScriptCall& call) {
  OrderRequest order(object, SPOT_ORDER_CANCEL);
  order.req.orderNumber = call.Text(0);
  order.Send(object, call);
}
void OrderReplace(CScriptObject& object, ScriptCall& call) {
  OrderRequest order(object, SPOT_ORDER_REPLACE);
  order.req.orderNumber = call.Text(0);
  order.req.quantity = call.Int(1);
  order.req.price = call.Number(2);
  order.Send(object, call);
}
void OrderReplacePrice(CScriptObject& object, ScriptCall& call) {
  OrderRequest order(object, SPOT_ORDER_REPLACE_PRICE);
  order.req.orderNumber = call.Text(0);
  order.req.price = call.Number(1);
  if (call.Length() > 2) order.req.stopPrice = call.Number(2);
  order.Send(object, call);
}

// OrderExit: at least 1; with price kind 6 exactly 4.
void OrderExit(CScriptObject& object, ScriptCall& call) {
  if (!NeedAtLeast(call, 1)) return;
  const int priceKind = call.Length() >= 3 ? call.Int(2) : 1;
  if (priceKind == 6 && !NeedExactly(call, 4)) return;
  OrderRequest order(object, SPOT_ORDER_EXIT);
  order.req.exitCode = call.Text(0);
  order.req.quantity = call.Length() > 1 ? call.Int(1) : 0;
  order.req.priceKind = priceKind;
  if (priceKind == 6) order.req.fxExtra = call.Int(3);
  order.Send(object, call);
}

// OrderExitLong and OrderExitShort: exactly 4, or at least 4 with the PrevBalance option and
// then the position day fifth.
void ExitSide(CScriptObject& object, ScriptCall& call, int nType) {
  const bool prev = autoengine::GetSpotConfig().nPrevBalance != 0;
  if (!(prev ? NeedAtLeast(call, 4) : NeedExactly(call, 4))) return;
  OrderRequest order(object, nType);
  order.req.code = call.Text(0);
  order.req.quantity = call.Int(1);
  order.req.price = call.Number(2);
  order.req.priceKind = call.Int(3);
  if (autoengine::GetSpotConfig().nBrokerID) order.req.brokerID = Acc(object).GetAccount()->GetBrokerID();
  if (prev && call.Length() > 4) order.req.positionDay = call.Int(4);
  order.Send(object, call);
}
void OrderExitLong(CScriptObject& object, ScriptCall& call) { ExitSide(object, call, SPOT_ORDER_EXIT_LONG); }
void OrderExitShort(CScriptObject& object, ScriptCall& call) { ExitSide(object, call, SPOT_ORDER_EXIT_SHORT); }

void StopOrder(CScriptObject& object, ScriptCall& call, int nType) {
  OrderRequest order(object, nType);
  order.req.code = call.Text(0);
  order.req.quantity = call.Int(1);
  order.req.price = call.Number(2);
  order.req.stopPrice = call.Number(3);
  order.req.priceKind = call.Int(4);
  order.req.brokerID = Acc(object).GetAccount()->GetBrokerID();
  order.Send(object, call);
}
void OrderStopBuy(CScriptObject& object, ScriptCall& call) { StopOrder(object, call, SPOT_ORDER_STOP_BUY); }
void OrderStopSell(CScriptObject& object, ScriptCall& call) { StopOrder(object, call, SPOT_ORDER_STOP_SELL); }

const SCRIPT_MEMBER kAccountMembers[] = {
    {"Balance", true, true, A::kAny, 0, E::kTypeError, AccBalance},
    {"brokerID", true, true, A::kAny, 0, E::kTypeError, AccBrokerID},
    {"number", true, true, A::kAny, 0, E::kTypeError, AccNumber},
    {"name", true, true, A::kAny, 0, E::kTypeError, AccName},
    {"Unfill", true, true, A::kAny, 0, E::kTypeError, AccUnfill},
    {"GetBalanceETCinfo", false, true, A::kExactly, 1, E::kTypeError, GetBalanceETCinfo},
    {"GetTheNumberOfBalances", false, true, A::kNone, 0, E::kTypeError, GetTheNumberOfBalances},
    {"GetTheNumberOfUnfills", false, true, A::kNone, 0, E::kTypeError, GetTheNumberOfUnfills},
    {"GetTotalAmount", false, true, A::kExactly, 2, E::kTypeError, TotalReal<0>},
    {"GetTotalAvgCost", false, true, A::kExactly, 2, E::kTypeError, TotalReal<1>},
    {"GetTotalCount", false, true, A::kExactly, 2, E::kTypeError, GetTotalCount},
    {"GetTotalDelta", false, true, A::kExactly, 2, E::kTypeError, TotalReal<3>},
    {"GetTotalGamma", false, true, A::kExactly, 2, E::kTypeError, TotalReal<4>},
    {"GetTotalTheta", false, true, A::kExactly, 2, E::kTypeError, TotalReal<5>},
    {"GetTotalVega", false, true, A::kExactly, 2, E::kTypeError, TotalReal<6>},
    {"OrderBuy", false, true, A::kAny, 0, E::kTypeError, OrderBuy},
    {"OrderCancel", false, true, A::kExactly, 1, E::kTypeError, OrderCancel},
    {"OrderReplace", false, true, A::kExactly, 3, E::kTypeError, OrderReplace},
    {"OrderReplacePrice", false, true, A::kAtLeast, 2, E::kTypeError, OrderReplacePrice},
    {"OrderSell", false, true, A::kAny, 0, E::kTypeError, OrderSell},
    {"OrderExit", false, true, A::kAny, 0, E::kTypeError, OrderExit},
    {"OrderExitLong", false, true, A::kAny, 0, E::kTypeError, OrderExitLong},
    {"OrderExitShort", false, true, A::kAny, 0, E::kTypeError, OrderExitShort},
    {"OrderStopBuy", false, true, A::kExactly, 5, E::kTypeError, OrderStopBuy},
    {"OrderStopSell", false, true, A::kExactly, 5, E::kTypeError, OrderStopSell},
    {"Refresh", false, true, A::kNone, 0, E::kTypeError, Refresh},
    {"SetBalance", false, false, A::kAtLeast, 1, E::kTypeError, SetBalance},
    {"SetBalanceIndex", false, false, A::kExactly, 1, E::kTypeError, SetBalanceIndex},
    {"SetBalanceItem", false, false, A::kAtLeast, 1, E::kTypeError, SetBalanceItem},
    {"SetUnfill", false, false, A::kAtLeast, 1, E::kTypeError, SetUnfill},
    {"SetUnfillIndex", false, false, A::kExactly, 1, E::kTypeError, SetUnfillIndex},
    {"SetUnfillOrderNumber", false, false, A::kExactly, 1, E::kTypeError, SetUnfillOrderNumber},
};
const SCRIPT_CLASS kAccountClass = {"Account", kAccountMembers, static_cast<int>(std::size(kAccountMembers))};

}  // namespace account_members

int CScriptBalance::Initialize(CSpotCoreManager* pCore) { return InitializeFromTable(pCore); }
const SCRIPT_CLASS* CScriptBalance::GetScriptClass() const { return &account_members::kBalanceClass; }

int CScripUnfill::Initialize(CSpotCoreManager* pCore) {
  Attach(pCore);
  // brokerid is offered when the entry lists "brokerID".
  SPOTCORE_OBJECT* entry = autoengine::GetSpotObjManager().FindObject(account_members::kUnfillClass.name);
  if (entry != nullptr && !entry->HasProperty("brokerID")) {
    static const SCRIPT_CLASS withoutBroker = {"Unfill", account_members::kUnfillMembers + account_members::kUnfillBrokerIndex + 1,
                                               account_members::kUnfillClass.count - 1};
    return BuildFromTable(withoutBroker);
  }
  return BuildFromTable(account_members::kUnfillClass);
}
const SCRIPT_CLASS* CScripUnfill::GetScriptClass() const { return &account_members::kUnfillClass; }

ISpotAccountInfo* CScriptAccount::AccountInfo() { return CWrapSpotCore::GetIAccountInfo(); }

int CScriptAccount::Initialize(CSpotCoreManager* pCore) {
  Attach(pCore);
  if (!BuildFromTable(account_members::kAccountClass)) return 0;
  m_balance.Initialize(pCore);
  m_balance.m_bByIndex = 1;
  m_unfill.Initialize(pCore);
  m_unfill.m_bByIndex = 1;
  return 1;
}

int CScriptAccount::Prepare() {
  if (m_pCore == nullptr || m_pHost == nullptr) return 0;
  if (CScriptObject::Prepare() == 1) return 1;
  CString number = GetAccount()->GetAccountNumber();
  number.TrimRight();
  return m_pHost->IsAccountUsable(number) == 1 ? 1 : 0;
}

void CScriptAccount::Dispose() {
  CScriptObject::Dispose();
  m_balance.Dispose();
  m_unfill.Dispose();
}

const SCRIPT_CLASS* CScriptAccount::GetScriptClass() const { return &account_members::kAccountClass; }
