// MarketData: its requests and answers, its updates and its members.
#include "objects/scriptstock.h"

#include <algorithm>
#include <cstring>

#include "objects/marketrequests.h"

namespace stock_members {

using E = autoengine::ScriptErrorKind;
using A = ScriptArgs;

CScriptStock& Stk(CScriptObject& object) { return static_cast<CScriptStock&>(object); }
const SPOT_QUOTE_REC& Q(CScriptObject& object) { return Stk(object).m_quote; }

// Quote fields as properties: integers, reals and the unsigned time.
#define QUOTE_INT(Name, expr) \
  void Name(CScriptObject& object, ScriptCall& call) { call.ReturnInt(Q(object).expr); }
#define QUOTE_REAL(Name, expr) \
  void Name(CScriptObject& object, ScriptCall& call) { call.ReturnNumber(Q(object).expr); }

QUOTE_INT(AskTotalAmount, depth.askTotalAmount)
QUOTE_INT(AskTotalCount, depth.askTotalCount)
QUOTE_INT(BidTotalAmount, depth.bidTotalAmount)
QUOTE_INT(BidTotalCount, depth.bidTotalCount)
QUOTE_INT(BusinessDate, businessDate)
QUOTE_INT(Category, category)
QUOTE_INT(CategoryEx, categoryEx)
QUOTE_REAL(Contrast, contrast)
QUOTE_REAL(CreditRatio, creditRatio)
QUOTE_REAL(Current, current)
QUOTE_INT(Date, date)
QUOTE_REAL(ExpectedPrice, depth.expectedPrice)
QUOTE_INT(ExpirationDate, expirationDate)
QUOTE_REAL(High, high)
QUOTE_REAL(LimitDn, limitDn)
QUOTE_REAL(LimitUp, limitUp)
QUOTE_REAL(Low, low)
QUOTE_REAL(Open, open)
QUOTE_INT(OpenInterest, openInterest)
QUOTE_REAL(PrevClose, prevClose)
QUOTE_INT(RemainDay, remainDay)
QUOTE_INT(SettlementDate, settlementDate)
QUOTE_REAL(SettlementPrice, settlementPrice)
QUOTE_INT(TradeUnit, tradeUnit)
QUOTE_INT(Volume, volume)
QUOTE_INT(VolumeTotal, volumeTotal)
void Time(CScriptObject& object, ScriptCall& call) { call.ReturnUnsigned(Q(object).time); }

void Code(CScriptObject& object, ScriptCall& call) { call.ReturnText(Stk(object).Stock()->GetShortCode()); }
void ExchangeCode(CScriptObject& object, ScriptCall& call) { call.ReturnText(Stk(object).Stock()->GetExchagneCode()); }

// The host's item information of the quote's symbol record.
template <int Field>
void ItemValue(CScriptObject& object, ScriptCall& call) {
  ISpotCoreManager* host = object.GetHost();
  call.ReturnNumber(host != nullptr ? host->GetPriceInfo(Q(object).codeTable, Field) : 0.0);
}
// A system-code-page text like every other (the host's bytes are not UTF-8).
void Underlying(CScriptObject& object, ScriptCall& call) {
  ISpotCoreManager* host = object.GetHost();
  call.ReturnText(host != nullptr ? host->GetUnderlyingCode(Q(object).codeTable, 3) : CString());
}

// ---- The book --------------------------------------------------------------------------------

// The level of the first argument, 1 to 10; null after RangeError 17.
const SPOT_DEPTH_LEVEL* Level(CScriptObject& object, ScriptCall& call) {
  const int level = call.Int(0);
  if (static_cast<unsigned>(level - 1) > 9u) {
    call.Throw(E::kRangeError, 17, call.GetName());
    return nullptr;
  }
  return &Q(object).depth.levels[level - 1];
}
#define BOOK_INT(Name, field)                                  \
  void Name(CScriptObject& object, ScriptCall& call) {         \
    if (const SPOT_DEPTH_LEVEL* l = Level(object, call)) call.ReturnInt(l->field); \
  }
#define BOOK_REAL(Name, field)                                 \
  void Name(CScriptObject& object, ScriptCall& call) {         \
    if (const SPOT_DEPTH_LEVEL* l = Level(object, call)) call.ReturnNumber(l->field); \
  }
BOOK_REAL(Ask, ask)
BOOK_INT(AskAmount, askAmount)
BOOK_INT(AskCount, askCount)
BOOK_REAL(Bid, bid)
BOOK_INT(BidAmount, bidAmount)
BOOK_INT(BidCount, bidCount)

// ---- Conversions and ticks ---------------------------------------------------------------------

void ConvertDecimalToNBases(CScriptObject& object, ScriptCall& call) {
  ISpotCoreManager* host = object.GetHost();
  call.ReturnText(host != nullptr ? host->ConvertDecimalToNBases(call.Number(0), Q(object).codeTable) : CString());
}
void ConvertNBasesToDecimal(CScriptObject& object, ScriptCall& call) {
  ISpotCoreManager* host = object.GetHost();
  const CString text = call.Text(0);
  call.ReturnNumber(host != nullptr ? host->ConvertNBasesToDecimal(text, Q(object).codeTable) : 0.0);
}
// More than one argument is a ReferenceError 25; without one the current price is asked about.
void GetTickSize(CScriptObject& object, ScriptCall& call) {
  if (call.Length() > 1) {
    call.Throw(E::kReferenceError, 25, "GetTickSize", 1);
    return;
  }
  const double price = call.Length() == 1 ? call.Number(0) : Q(object).current;
  ISpotCoreManager* host = object.GetHost();
  call.ReturnNumber(host != nullptr ? host->GetTickSize(Q(object).codeTable, price) : 0.0);
}
// ---- Previous days -----------------------------------------------------------------------------

// Record n of the first argument's day; null after the series' ReferenceError.
const SPOT_DAILY_REC* Day(CScriptObject& object, ScriptCall& call) { return Stk(object).Day(call, call.Int(0)); }
#define PREV_INT(Name, field) \
  void Name(CScriptObject& object, ScriptCall& call) { if (const SPOT_DAILY_REC* d = Day(object, call)) call.ReturnInt(d->field); }
#define PREV_UINT(Name, field) \
  void Name(CScriptObject& object, ScriptCall& call) { if (const SPOT_DAILY_REC* d = Day(object, call)) call.ReturnUnsigned(d->field); }
#define PREV_REAL(Name, field) \
  void Name(CScriptObject& object, ScriptCall& call) { if (const SPOT_DAILY_REC* d = Day(object, call)) call.ReturnNumber(d->field); }
PREV_INT(GetPrevAsks, asks)
PREV_INT(GetPrevBids, bids)
PREV_REAL(GetPrevClose, close)
PREV_INT(GetPrevDate, date)
PREV_UINT(GetPrevDnTicks, dnTicks)
PREV_UINT(GetPrevDnVol, dnVol)
PREV_REAL(GetPrevHigh, high)
PREV_REAL(GetPrevLow, low)
PREV_REAL(GetPrevOpen, open)
PREV_UINT(GetPrevOpenInterest, openInterest)
PREV_UINT(GetPrevVolume, volume)
PREV_UINT(GetPrevUpTicks, upTicks)
PREV_UINT(GetPrevUpVol, upVol)
// The unsigned 64-bit sum as a real: values of 2^63 and more stay positive.
PREV_REAL(GetPrevMoney, money * 1.0)

// ---- Investor days -----------------------------------------------------------------------------

void GetInvestorInfoCount(CScriptObject& object, ScriptCall& call) { call.ReturnInt(Stk(object).m_nInvestorCount); }
// Without investor data the range is 1 to 0: a RangeError, no error of its own.
void GetInvestorInfoDate(CScriptObject& object, ScriptCall& call) {
  const CScriptStock& s = Stk(object);
  const int day = call.Int(0);
  if (day >= 1 && day <= s.m_nInvestorCount) {
    call.ReturnInt(s.m_pInvestors[day - 1].date);
    return;
  }
  call.Throw(E::kRangeError, 16, "GetInvestorInfoDate", 1, s.m_nInvestorCount);
}
void GetInvestorInfoByCategory(CScriptObject& object, ScriptCall& call) {
  const CScriptStock& s = Stk(object);
  if (!s.m_bInvestorAnswered) {
    call.ThrowText(E::kReferenceError, autoshared::GetSpotMsg(34));
    return;
  }
  const int category = call.Int(0), half = call.Int(1), item = call.Int(2), day = call.Int(3);
  const char* name = call.GetName();
  if (category < 1 || category > 12)
    call.Throw(E::kRangeError, 16, name, 1, 12);
  else if (half != 0 && half != 1)
    call.Throw(E::kRangeError, 16, name, 0, 1);
  else if (item != 1 && item != 2)
    call.Throw(E::kRangeError, 16, name, 1, 2);
  else if (day < 1 || day > s.m_nInvestorCount)
    call.Throw(E::kRangeError, 16, name, 1, s.m_nInvestorCount);
  else
    call.ReturnNumber(s.m_pInvestors[day - 1].values[category - 1][half][item - 1]);
}

const SCRIPT_MEMBER kMembers[] = {
    {"askTotalAmount", true, true, A::kAny, 0, E::kTypeError, AskTotalAmount},
    {"askTotalCount", true, true, A::kAny, 0, E::kTypeError, AskTotalCount},
    {"bidTotalAmount", true, true, A::kAny, 0, E::kTypeError, BidTotalAmount},
    {"bidTotalCount", true, true, A::kAny, 0, E::kTypeError, BidTotalCount},
    {"businessDate", true, true, A::kAny, 0, E::kTypeError, BusinessDate},
    {"category", true, true, A::kAny, 0, E::kTypeError, Category},
    {"categoryEx", true, true, A::kAny, 0, E::kTypeError, CategoryEx},
    {"code", true, true, A::kAny, 0, E::kTypeError, Code},
    {"contrast", true, true, A::kAny, 0, E::kTypeError, Contrast},
    {"creditRatio", true, true, A::kAny, 0, E::kTypeError, CreditRatio},
    {"current", true, true, A::kAny, 0, E::kTypeError, Current},
    {"date", true, true, A::kAny, 0, E::kTypeError, Date},
    {"exchangeCode", true, true, A::kAny, 0, E::kTypeError, ExchangeCode},
    {"expectedPrice", true, true, A::kAny, 0, E::kTypeError, ExpectedPrice},
    {"expirationDate", true, true, A::kAny, 0, E::kTypeError, ExpirationDate},
    {"high", true, true, A::kAny, 0, E::kTypeError, High},
    {"limitDn", true, true, A::kAny, 0, E::kTypeError, LimitDn},
    {"limitUp", true, true, A::kAny, 0, E::kTypeError, LimitUp},
    {"low", true, true, A::kAny, 0, E::kTypeError, Low},
    {"name", true, true, A::kAny, 0, E::kTypeError, CScriptStock::NameMember},
    {"open", true, true, A::kAny, 0, E::kTypeError, Open},
    {"openInterest", true, true, A::kAny, 0, E::kTypeError, OpenInterest},
    {"prevClose", true, true, A::kAny, 0, E::kTypeError, PrevClose},
    {"priceSize", true, true, A::kAny, 0, E::kTypeError, ItemValue<6>},
    {"remainDay", true, true, A::kAny, 0, E::kTypeError, RemainDay},
    {"settlementDate", true, true, A::kAny, 0, E::kTypeError, SettlementDate},
    {"settlementPrice", true, true, A::kAny, 0, E::kTypeError, SettlementPrice},
    {"tickSize", true, true, A::kAny, 0, E::kTypeError, ItemValue<4>},
    {"tickValue", true, true, A::kAny, 0, E::kTypeError, ItemValue<5>},
    {"time", true, true, A::kAny, 0, E::kTypeError, Time},
    {"tradeUnit", true, true, A::kAny, 0, E::kTypeError, TradeUnit},
    {"underlying", true, true, A::kAny, 0, E::kTypeError, Underlying},
    {"volume", true, true, A::kAny, 0, E::kTypeError, Volume},
    {"volumeTotal", true, true, A::kAny, 0, E::kTypeError, VolumeTotal},
    {"Ask", false, true, A::kExactly, 1, E::kTypeError, Ask},
    {"AskAmount", false, true, A::kExactly, 1, E::kTypeError, AskAmount},
    {"AskCount", false, true, A::kExactly, 1, E::kTypeError, AskCount},
    {"Bid", false, true, A::kExactly, 1, E::kTypeError, Bid},
    {"BidAmount", false, true, A::kExactly, 1, E::kTypeError, BidAmount},
    {"BidCount", false, true, A::kExactly, 1, E::kTypeError, BidCount},
    {"ConvertDecimalToNBases", false, true, A::kExactly, 1, E::kTypeError, ConvertDecimalToNBases},
    {"ConvertNBasesToDecimal", false, true, A::kExactly, 1, E::kTypeError, ConvertNBasesToDecimal},
    {"GetInvestorInfoByCategory", false, true, A::kExactly, 4, E::kTypeError, GetInvestorInfoByCategory},
    {"GetInvestorInfoCount", false, true, A::kAny, 0, E::kTypeError, GetInvestorInfoCount},
    {"GetInvestorInfoDate", false, true, A::kExactly, 1, E::kTypeError, GetInvestorInfoDate},
    {"GetPrevAsks", false, true, A::kExactly, 1, E::kTypeError, GetPrevAsks},
    {"GetPrevBids", false, true, A::kExactly, 1, E::kTypeError, GetPrevBids},
    {"GetPrevClose", false, true, A::kExactly, 1, E::kTypeError, GetPrevClose},
    {"GetPrevCount", false, true, A::kAny, 0, E::kTypeError, CScriptStock::PrevCountMember},
    {"GetPrevDate", false, true, A::kExactly, 1, E::kTypeError, GetPrevDate},
    {"GetPrevDnTicks", false, true, A::kExactly, 1, E::kTypeError, GetPrevDnTicks},
    {"GetPrevDnVol", false, true, A::kExactly, 1, E::kTypeError, GetPrevDnVol},
    {"GetPrevHigh", false, true, A::kExactly, 1, E::kTypeError, GetPrevHigh},
    {"GetPrevLow", false, true, A::kExactly, 1, E::kTypeError, GetPrevLow},
    {"GetPrevMoney", false, true, A::kExactly, 1, E::kTypeError, GetPrevMoney},
    {"GetPrevOpen", false, true, A::kExactly, 1, E::kTypeError, GetPrevOpen},
    {"GetPrevOpenInterest", false, true, A::kExactly, 1, E::kTypeError, GetPrevOpenInterest},
    {"GetPrevVolume", false, true, A::kExactly, 1, E::kTypeError, GetPrevVolume},
    {"GetPrevUpTicks", false, true, A::kExactly, 1, E::kTypeError, GetPrevUpTicks},
    {"GetPrevUpVol", false, true, A::kExactly, 1, E::kTypeError, GetPrevUpVol},
    {"GetTickSize", false, true, A::kAny, 0, E::kTypeError, GetTickSize},
    {"GetTickValue", false, true, A::kAny, 0, E::kTypeError, CScriptStock::TickValueMember},
};
const SCRIPT_CLASS kClass = {"MarketData", kMembers, static_cast<int>(std::size(kMembers))};

}  // namespace stock_members

CScriptStock::CScriptStock() : CScriptQuoteSeries(autoshared::SPOT_OBJECT_MARKETDATA) {}

CScriptStock::~CScriptStock() = default;

const SCRIPT_CLASS* CScriptStock::GetScriptClass() const { return &stock_members::kClass; }

int CScriptStock::Prepare() { return PrepareRequests(Stock()->IsInvestorDay() != 0, Stock()->GetInvestorDayCount()); }

int CScriptStock::RcvData(void* pData, int nKind) {
  if (pData == nullptr) return 0;
  if (nKind != SPOT_DATA_INVESTOR) return CScriptQuoteSeries::RcvData(pData, nKind);
  const auto* reply = static_cast<const SPOT_INVESTOR_REPLY*>(pData);
  if (reply->pszCode == nullptr || GetItemCode() != reply->pszCode) return 0;
  m_nInvestorCount = std::max(0, reply->nCount);
  m_pInvestors.reset(market_requests::CopyRecords<SPOT_INVESTOR_REC>(reply->pRecords, m_nInvestorCount));
  m_bInvestorAnswered = true;
  return 1;
}

int CScriptStock::RcvUpdate(void* pData, int nKind) {
  const auto* update = static_cast<const SPOT_UPDATE_REC*>(pData);
  if (update == nullptr) return 0;
  if (nKind != SPOT_UPDATE_QUOTATION && nKind != SPOT_UPDATE_ASKSBIDS && nKind != SPOT_UPDATE_LIMITUPDN) return 1;
  if (!market_requests::KeyMatches(update->szKey, GetItemCode())) return 0;
  if (update->pPayload == nullptr) return 1;
  m_quote.time = update->nTime;
  if (nKind == SPOT_UPDATE_QUOTATION) {
    SPOT_TICK_UPDATE tick;
    std::memcpy(&tick, update->pPayload, sizeof tick);
    m_quote.date = update->nDate;
    m_quote.current = tick.current;
    m_quote.flagChar = tick.flagChar;
    m_quote.contrast = tick.contrast;
    m_quote.open = tick.open;
    m_quote.high = tick.high;
    m_quote.low = tick.low;
    m_quote.volume = tick.volume;
    m_quote.volumeTotal = tick.volumeTotal;
    m_quote.openInterest = tick.openInterest;
    m_quote.businessDate = tick.businessDate;
  } else if (nKind == SPOT_UPDATE_ASKSBIDS) {
    std::memcpy(&m_quote.depth, update->pPayload, sizeof m_quote.depth);
  } else {
    SPOT_LIMIT_UPDATE limits;
    std::memcpy(&limits, update->pPayload, sizeof limits);
    m_quote.limitUp = limits.limitUp;
    m_quote.limitDn = limits.limitDn;
  }
  return 1;
}

void CScriptStock::AddPendingData(CPtrArray* pPending) { AddPending(pPending, Stock()->IsInvestorDay() != 0); }

void CScriptStock::ReleaseData() {
  CScriptQuoteSeries::ReleaseData();
  m_pInvestors.reset();
  m_nInvestorCount = 0;
  m_bInvestorAnswered = false;
}
