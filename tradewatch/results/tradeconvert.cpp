// Trade results to RCV_CONTRACT records.
#include <cstring>
#include <optional>

#include "ThostFtdcUserApiStruct.h"
#include "symboltable/symboltable.h"
#include "tradewatch/tradeconvert.h"

namespace tradeconvert {

namespace {

// Turns raw trade results into RCV_CONTRACT records and builds the header of the notice that
// carries them. ConvertResult picks a converter by transaction code; the converter takes its API
// struct out of the bytes through Body, fills the record, looks up the instrument and sets the
// answer code. A converter returns 1 for a finished record and 0 when the length, the instrument
// or the ledger stops it, and by then the record may be partly filled. The text copies neither pad
// nor terminate, so the caller must pass in an initialised record.
static_assert(sizeof(CThostFtdcOrderField) == 656);
// Bytes are copied straight into these structs and their sizes enter ExpectedDataLength, so a
// changed packing or API header must stop the build.
static_assert(sizeof(CThostFtdcTradeField) == 320);
static_assert(sizeof(CThostFtdcExecOrderField) == 508);

// Copies a terminated API text into a fixed field: at most its width, the rest as it was.
template <size_t N, size_t M>
void Copy(char (&dst)[N], const char (&src)[M]) {
  // The smaller width bounds both the search and the copy, so neither array is overrun when src
  // has no terminator.
  const size_t limit = N < M ? N : M;
  const void* nul = std::memchr(src, 0, limit);
  std::memcpy(dst, src, nul ? static_cast<size_t>(static_cast<const char*>(nul) - src) : limit);
}

void Answer(RCV_CONTRACT& r, const char* code) { std::memcpy(r.szAnswerCode, code, 2); }

// A copy of the block after the leading ints when the length is exactly that of the
// transaction. The block sits at any offset of the bytes, so it is copied out rather than
// read in place.
template <typename T>
std::optional<T> Body(const RCV_TRADE& result, int nLeadingInts, int* pFirstInt) {
  // A new order must be exactly 8 + 656 = 664 bytes long. The second test holds T and the int
  // count passed by the caller to that same length.
  if (result.pBody == nullptr || result.nBodyLen != ExpectedDataLength(result.nTrCode) ||
      static_cast<size_t>(result.nBodyLen) < 4 * static_cast<size_t>(nLeadingInts) + sizeof(T))
    return std::nullopt;
  // Just the first leading int is handed back; a second one is skipped by the offset below.
  if (pFirstInt != nullptr) std::memcpy(pFirstInt, result.pBody, 4);
  T block;
  std::memcpy(&block, result.pBody + 4 * nLeadingInts, sizeof block);
  return block;
}

// Needs szInstrumentID filled beforehand. Trailing blanks and zeros are cut, so a blank-padded
// "rb2701" is looked up as "rb2701"; pCodeTable is set to null when nothing is found.
BOOL FindInstrument(RCV_CONTRACT& r) {
  // One byte longer than the field, so a code that fills the whole width is still terminated.
  char code[sizeof r.szInstrumentID + 1] = {};
  std::memcpy(code, r.szInstrumentID, sizeof r.szInstrumentID);
  for (int i = static_cast<int>(sizeof r.szInstrumentID) - 1; i >= 0 && (code[i] == ' ' || code[i] == 0); --i) code[i] = 0;
  r.pCodeTable = CCodeTableMan::GetCodeRecord(code);
  return r.pCodeTable != nullptr;
}

// Sets what orders, fills and exercises have in common. The ids are copied up to their terminator
// or to 9, 10 and 13 bytes; szParentRef is filled with the character '0', not with zero bytes.
void Common(RCV_CONTRACT& r, const char* exchange9, const char* broker11, const char* investor13) {
  std::memset(r.szParentRef, '0', sizeof r.szParentRef);
  r.cAnswerType = '3';
  const void* n = std::memchr(exchange9, 0, 9);
  std::memcpy(r.szExchangeID, exchange9, n ? static_cast<size_t>(static_cast<const char*>(n) - exchange9) : 9);
  n = std::memchr(broker11, 0, 10);
  std::memcpy(r.szBrokerID, broker11, n ? static_cast<size_t>(static_cast<const char*>(n) - broker11) : 10);
  n = std::memchr(investor13, 0, 13);
  std::memcpy(r.szInvestorID, investor13, n ? static_cast<size_t>(static_cast<const char*>(n) - investor13) : 13);
}

// Takes over what new-order and cancel answers share. Quantities, answer code and status text
// differ between the two and are left to the callers.
void FromOrder(RCV_CONTRACT& r, const CThostFtdcOrderField& o) {
  r.cRecordKind = orders::kContractOrderAnswer;
  Copy(r.szOrderRef, o.OrderRef);
  Common(r, o.ExchangeID, o.BrokerID, o.InvestorID);
  Copy(r.szInstrumentID, o.InstrumentID);
  Copy(r.szOrderSysID, o.OrderSysID);
  r.dOrderPrice = o.LimitPrice;
  r.cDirection = o.Direction;
  // The API keeps one flag per leg; the record takes the first leg's, here and for the hedge flag.
  r.cOffsetFlag = o.CombOffsetFlag[0];
  r.cPriceType = o.OrderPriceType;
  r.cTimeCondition = o.TimeCondition;
  r.cVolumeCondition = o.VolumeCondition;
  r.nFrontID = o.FrontID;
  r.nSessionID = o.SessionID;
  r.cOrderStatus = o.OrderStatus;
  r.cHedgeFlag = o.CombHedgeFlag[0];
  Copy(r.szInsertTime, o.InsertTime);
}

// In the API's submit status these three are the rejected insert, cancel and modify.
bool Refused(char cSubmitStatus) { return cSubmitStatus == '4' || cSubmitStatus == '5' || cSubmitStatus == '6'; }

}  // namespace

CLedgerLookup::~CLedgerLookup() = default;

BOOL CLedgerLookup::IsExistMicheg(const char*, const char*, const char*, const char*) const { return FALSE; }

// Leaves the output arguments untouched, so RcvContract must look at the return value before using
// them.
BOOL CLedgerLookup::GetUncontractItemOfOrderNumber(const char*, int&, double&, char&, char&, char&) const {
  return FALSE;
}

// Leading ints of 4 bytes plus the API struct: 664 for a new order, 660 for an action, 324 for a
// fill, 516 for an exercise. The number of ints here must agree with the count each converter
// passes to Body.
int ExpectedDataLength(int nTrCode) {
  switch (nTrCode) {
    case orders::kTrNewOrder:
      return 8 + static_cast<int>(sizeof(CThostFtdcOrderField));
    case orders::kTrOrderAction:
      return 4 + static_cast<int>(sizeof(CThostFtdcOrderField));
    case orders::kTrFillNotice:
      return 4 + static_cast<int>(sizeof(CThostFtdcTradeField));
    case orders::kTrExercise:
    case orders::kTrExerciseCancel:
      return 8 + static_cast<int>(sizeof(CThostFtdcExecOrderField));
    default:
      return -1;
  }
}

// The first leading int is the notice number; it chooses the quantities and the answer code, but a
// rejected submit status takes precedence for the answer code.
int RcvFuOptOrder(const RCV_TRADE& result, RCV_CONTRACT& r, const CLedgerLookup* pLedger) {
  int notice = 0;
  const auto o = Body<CThostFtdcOrderField>(result, 2, &notice);
  if (!o) return 0;
  FromOrder(r, *o);
  if (!FindInstrument(r)) return 0;
  const bool refused = Refused(o->OrderSubmitStatus);
  // With 10 ordered and 4 still open, notice 2 reports 4 and the others report 10.
  r.nVolume = notice == 2 ? o->VolumeTotal : o->VolumeTotalOriginal;
  r.nOrderVolume = notice == 2 ? o->VolumeTotal : o->VolumeTotalOriginal;
  r.nTradedVolume = 0;
  if (refused) {
    Answer(r, orders::kAnswerRefused);
    Copy(r.szStatusMsg, o->StatusMsg);
  } else if (notice == 2) {
    Answer(r, orders::kAnswerRemaining);
  } else if (notice == 3) {
    Answer(r, orders::kAnswerNoticeThree);
  } else {
    Answer(r, orders::kAnswerAccepted);
    // Asked just for plain acceptances: an order the ledger already has returns 0, although the
    // record is filled by now.
    if (pLedger != nullptr && pLedger->IsExistMicheg(o->OrderRef, o->OrderSysID, o->BrokerID, o->InvestorID)) return 0;
  }
  return 1;
}

// Keeps the three quantities apart: 10 ordered, 4 filled and 6 left give nOrderVolume 10,
// nTradedVolume 4 and nVolume 6.
int RcvFuOptOrderCancel(const RCV_TRADE& result, RCV_CONTRACT& r) {
  const auto o = Body<CThostFtdcOrderField>(result, 1, nullptr);
  if (!o) return 0;
  FromOrder(r, *o);
  if (!FindInstrument(r)) return 0;
  r.nVolume = o->VolumeTotal;
  r.nOrderVolume = o->VolumeTotalOriginal;
  r.nTradedVolume = o->VolumeTraded;
  Answer(r, orders::kAnswerCancelled);
  Copy(r.szStatusMsg, o->StatusMsg);
  return 1;
}

int RcvContract(const RCV_TRADE& result, RCV_CONTRACT& r, const CLedgerLookup* pLedger) {
  const auto t = Body<CThostFtdcTradeField>(result, 1, nullptr);
  if (!t) return 0;
  r.cRecordKind = orders::kContractFill;
  Copy(r.szOrderRef, t->OrderRef);
  Common(r, t->ExchangeID, t->BrokerID, t->InvestorID);
  Copy(r.szInstrumentID, t->InstrumentID);
  Copy(r.szOrderSysID, t->OrderSysID);
  if (!FindInstrument(r)) return 0;
  r.nVolume = t->Volume;
  r.nTradedVolume = t->Volume;
  r.nFillQty = t->Volume;
  r.dTradePrice = t->Price;
  r.cDirection = t->Direction;
  r.cOffsetFlag = t->OffsetFlag;
  r.cHedgeFlag = t->HedgeFlag;
  Copy(r.szTradeTime, t->TradeTime);
  Answer(r, orders::kAnswerAccepted);
  // The trade struct carries no order quantity, limit price or order conditions, so they are
  // looked up by the system order number. Without a hit these fields keep what the caller put
  // there.
  if (pLedger != nullptr) {
    int volume = 0;
    double price = 0;
    char type = 0, time = 0, vol = 0;
    if (pLedger->GetUncontractItemOfOrderNumber(t->OrderSysID, volume, price, type, time, vol)) {
      r.nOrderVolume = volume;
      r.dOrderPrice = price;
      r.cPriceType = type;
      r.cTimeCondition = time;
      r.cVolumeCondition = vol;
    }
  }
  return 1;
}

int RcvExecOrder(const RCV_TRADE& result, RCV_CONTRACT& r) {
  int notice = 0;
  const auto x = Body<CThostFtdcExecOrderField>(result, 2, &notice);
  if (!x) return 0;
  r.cRecordKind = orders::kContractExerciseAnswer;
  Copy(r.szOrderRef, x->ExecOrderRef);
  Common(r, x->ExchangeID, x->BrokerID, x->InvestorID);
  Copy(r.szInstrumentID, x->InstrumentID);
  // An exercise answer carries ExecOrderRef in both szOrderRef and szOrderSysID.
  const void* n = std::memchr(x->ExecOrderRef, 0, 13);
  std::memcpy(r.szOrderSysID, x->ExecOrderRef, n ? static_cast<size_t>(static_cast<const char*>(n) - x->ExecOrderRef) : 13);
  if (!FindInstrument(r)) return 0;
  r.nVolume = x->Volume;
  r.nOrderVolume = x->Volume;
  r.cOffsetFlag = x->OffsetFlag;
  r.cHedgeFlag = x->HedgeFlag;
  r.nFrontID = x->FrontID;
  r.nSessionID = x->SessionID;
  Copy(r.szInsertTime, x->InsertTime);
  // Here the notice number decides on a refusal, not the submit status as with orders.
  if (notice == 10 || notice == 12) {
    Answer(r, orders::kAnswerRefused);
    Copy(r.szStatusMsg, x->StatusMsg);
  } else if (notice == 2) {
    Answer(r, orders::kAnswerRemaining);
  } else {
    Answer(r, orders::kAnswerExercised);
  }
  return 1;
}

// Zeroes the header first, so fields not set below read as zero. nDataLen must be the length of
// the data sent along with it.
TRADE_NOTIFY_HEADER BuildNoticeHeader(const RCV_TRADE& r, int nDataLen) {
  TRADE_NOTIFY_HEADER h;
  std::memset(&h, 0, sizeof h);
  h.nDeviceID = r.nDeviceID;
  std::memcpy(h.szReqTag, r.szReqTag, sizeof h.szReqTag);
  h.nReqWnd = r.nReqWnd;
  h.nScreenTrNo = r.nValue1;
  h.nScreenNo = r.nValue2;
  h.nOrderSeqNo = r.nValue3;
  h.nNoticeKind = r.nTrCode;
  h.nTrCode = r.nTrCode;
  h.nResult = r.nResult;
  h.nModifyDone = 0;
  std::memcpy(h.szBrokerID, r.szBrokerID, sizeof h.szBrokerID);
  std::memcpy(h.szAccountID, r.szAccountID, sizeof h.szAccountID);
  h.nDataLen = nDataLen;
  return h;
}

// Both exercise transactions share one converter; an unknown code returns 0 with the record
// untouched.
int ConvertResult(const RCV_TRADE& result, RCV_CONTRACT& record, const CLedgerLookup* pLedger) {
  switch (result.nTrCode) {
    case orders::kTrNewOrder:
      return RcvFuOptOrder(result, record, pLedger);
    case orders::kTrOrderAction:
      return RcvFuOptOrderCancel(result, record);
    case orders::kTrFillNotice:
      return RcvContract(result, record, pLedger);
    case orders::kTrExercise:
    case orders::kTrExerciseCancel:
      return RcvExecOrder(result, record);
    default:
      return 0;
  }
}

}  // namespace tradeconvert
