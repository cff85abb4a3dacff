// MarketDataFX: its requests and answers, its FX updates and its members.
#include "objects/scriptfx.h"

#include <algorithm>
#include <cstring>

#include "objects/marketrequests.h"

namespace fx_members {

using E = autoengine::ScriptErrorKind;
using A = ScriptArgs;

CScriptFX& Fx(CScriptObject& object) { return static_cast<CScriptFX&>(object); }
const SPOT_FX_QUOTE_REC& Q(CScriptObject& object) { return Fx(object).m_quote; }

#define FX_INT(Name, field) \
  void Name(CScriptObject& object, ScriptCall& call) { call.ReturnInt(Q(object).field); }
#define FX_REAL(Name, field) \
  void Name(CScriptObject& object, ScriptCall& call) { call.ReturnNumber(Q(object).field); }

FX_INT(BusinessDate, businessDate)
FX_REAL(Buy, buy)
FX_INT(Category, category)
FX_INT(CategoryEx, categoryEx)
FX_REAL(High, high)
FX_REAL(InterestBuy, interestbuy)
FX_REAL(InterestSell, interestsell)
FX_REAL(Low, low)
FX_REAL(PipCost, pipcost)
FX_REAL(Sell, sell)
FX_REAL(Spread, spread)
void Time(CScriptObject& object, ScriptCall& call) { call.ReturnUnsigned(Q(object).time); }

// The whole key without its trailing blanks: the blanks between name and code fields stay.
void Code(CScriptObject& object, ScriptCall& call) {
  CString code = Fx(object).GetItemCode();
  code.TrimRight(' ');
  call.ReturnText(code);
}
void Fdm(CScriptObject& object, ScriptCall& call) { call.ReturnText(Fx(object).FX()->GetFDM()); }
// The tick size is asked at price 0.
void TickSize(CScriptObject& object, ScriptCall& call) {
  ISpotCoreManager* host = object.GetHost();
  call.ReturnNumber(host != nullptr ? host->GetTickSize(Q(object).codeTable, 0.0) : 0.0);
}
// The price methods: n and set read first; set 1 the first set, any other value the second.
#define FX_PREV(Name, first, second)                                                                 \
  void Name(CScriptObject& object, ScriptCall& call) {                                               \
    const int n = call.Int(0);                                                                       \
    const int set = call.Int(1);                                                                     \
    if (const SPOT_FX_DAILY_REC* d = Fx(object).Day(call, n)) call.ReturnNumber(set == 1 ? d->first : d->second); \
  }
FX_PREV(GetPrevOpen, open1, open2)
FX_PREV(GetPrevHigh, high1, high2)
FX_PREV(GetPrevLow, low1, low2)
FX_PREV(GetPrevClose, close1, close2)
void GetPrevDate(CScriptObject& object, ScriptCall& call) {
  if (const SPOT_FX_DAILY_REC* d = Fx(object).Day(call, call.Int(0))) call.ReturnInt(d->date);
}

const SCRIPT_MEMBER kMembers[] = {
    {"businessDate", true, true, A::kAny, 0, E::kTypeError, BusinessDate},
    {"buy", true, true, A::kAny, 0, E::kTypeError, Buy},
    {"category", true, true, A::kAny, 0, E::kTypeError, Category},
    {"categoryEx", true, true, A::kAny, 0, E::kTypeError, CategoryEx},
    {"code", true, true, A::kAny, 0, E::kTypeError, Code},
    {"fdm", true, true, A::kAny, 0, E::kTypeError, Fdm},
    {"high", true, true, A::kAny, 0, E::kTypeError, High},
    {"interestbuy", true, true, A::kAny, 0, E::kTypeError, InterestBuy},
    {"interestsell", true, true, A::kAny, 0, E::kTypeError, InterestSell},
    {"low", true, true, A::kAny, 0, E::kTypeError, Low},
    {"name", true, true, A::kAny, 0, E::kTypeError, CScriptFX::NameMember},
    {"pipcost", true, true, A::kAny, 0, E::kTypeError, PipCost},
    {"sell", true, true, A::kAny, 0, E::kTypeError, Sell},
    {"spread", true, true, A::kAny, 0, E::kTypeError, Spread},
    {"ticksize", true, true, A::kAny, 0, E::kTypeError, TickSize},
    {"tickvalue", true, true, A::kAny, 0, E::kTypeError, CScriptFX::TickValueMember},
    {"time", true, true, A::kAny, 0, E::kTypeError, Time},
    {"GetPrevCount", false, true, A::kAny, 0, E::kTypeError, CScriptFX::PrevCountMember},
    {"GetPrevOpen", false, true, A::kExactly, 2, E::kTypeError, GetPrevOpen},
    {"GetPrevHigh", false, true, A::kExactly, 2, E::kTypeError, GetPrevHigh},
    {"GetPrevLow", false, true, A::kExactly, 2, E::kTypeError, GetPrevLow},
    {"GetPrevClose", false, true, A::kExactly, 2, E::kTypeError, GetPrevClose},
    {"GetPrevDate", false, true, A::kExactly, 1, E::kTypeError, GetPrevDate},
};
const SCRIPT_CLASS kClass = {"MarketDataFX", kMembers, static_cast<int>(std::size(kMembers))};

}  // namespace fx_members

CScriptFX::CScriptFX() : CScriptQuoteSeries(autoshared::SPOT_OBJECT_MARKETDATAFX) {}

CScriptFX::~CScriptFX() = default;

const SCRIPT_CLASS* CScriptFX::GetScriptClass() const { return &fx_members::kClass; }

int CScriptFX::Prepare() { return PrepareRequests(false, 0); }

int CScriptFX::RcvUpdate(void* pData, int nKind) {
  const auto* update = static_cast<const SPOT_UPDATE_REC*>(pData);
  if (update == nullptr) return 0;
  if (nKind != SPOT_UPDATE_FX) return 1;
  if (!market_requests::KeyMatches(update->szKey, GetItemCode())) return 0;
  m_quote.date = update->nDate;
  m_quote.time = update->nTime;
  if (update->pPayload == nullptr) return 1;
  SPOT_FX_UPDATE fx;
  std::memcpy(&fx, update->pPayload, sizeof fx);
  m_quote.buy = fx.buy;
  m_quote.sell = fx.sell;
  m_quote.high = fx.high;
  m_quote.low = fx.low;
  m_quote.pipcost = fx.pipcost;
  m_quote.spread = fx.spread;
  m_quote.businessDate = fx.businessDate;
  return 1;
}

void CScriptFX::AddPendingData(CPtrArray* pPending) { AddPending(pPending, false); }
