// Request bodies of the exchange API from order frames, the order-reference counter and the
// derived account kind.
#include "tradewatch/orderbodies.h"

#include <cstdio>
#include <cstring>

#include "ThostFtdcUserApiStruct.h"
#include "platform/mbstring.h"
#include "symboltable/symboltable.h"

namespace orderbody {

namespace {

// Started once when the library is loaded.
LONG g_orderRef = static_cast<LONG>(::GetTickCount() % 1000000000u);

// Copies the text of a field of srcSize bytes (up to its terminator) into a field of
// dstSize bytes; the rest of the destination is left as it is (zero in a fresh body).
void CopyField(char* dst, size_t dstSize, const char* src, size_t srcSize) {
  // The smaller of the two sizes bounds both the read and the write. No terminator is written, so
  // the destination must be zeroed beforehand and the text must be shorter than the field for it
  // to end in a NUL.
  const size_t n = strnlen(src, srcSize < dstSize ? srcSize : dstSize);
  std::memcpy(dst, src, n);
}

// The account number of the frame, checked against the investor field.
bool AccountFits(const ORDER_COMMONFRAME& frame) {
  // An empty account fails as well, and CheckCommon reports it with the same kAccountTooLong as
  // one that is too long.
  const size_t n = strnlen(frame.szAccountNo, sizeof frame.szAccountNo);
  return n >= 1 && n <= kMaxInvestorChars;
}

// Broker and investor, the head of every body.
void FillParty(const ORDER_COMMONFRAME& frame, const char* pszBrokerID, char (&broker)[11], char (&investor)[13]) {
  // A null broker id is allowed and leaves the broker field as it was, which is zero in a cleared
  // body.
  if (pszBrokerID) CopyField(broker, sizeof broker, pszBrokerID, sizeof broker);
  CopyField(investor, sizeof investor, frame.szAccountNo, sizeof frame.szAccountNo);
}

void FillInstrument(const CODE_TABLE& code, char (&instrument)[31]) {
  CopyField(instrument, sizeof instrument, code.szCode, sizeof code.szCode);
}

// The exchange code without the blanks or NULs that pad it, into 9 bytes.
void FillExchange(const CODE_TABLE& code, char* exchange) {
  // Only trailing blanks are dropped: "INE" followed by five blanks gives n = 3. The function gets
  // a bare pointer and writes no terminator, so the caller has to supply a zeroed buffer that is
  // large enough.
  size_t n = strnlen(code.szExchangeId, sizeof code.szExchangeId);
  while (n > 0 && code.szExchangeId[n - 1] == ' ') --n;
  std::memcpy(exchange, code.szExchangeId, n);
}

// 13 bytes are enough for any 32-bit int: the longest text, -2147483648, has 11 characters plus
// the terminator.
void WriteRef(char (&field)[13], int nRef) { std::snprintf(field, sizeof field, "%d", nRef); }

// Each builder runs this before it touches the symbol record, since the code after it dereferences
// pCodeTable without a further test.
BodyResult CheckCommon(const ORDER_COMMONFRAME& frame) {
  if (!frame.pCodeTable) return kNoInstrument;
  if (!AccountFits(frame)) return kAccountTooLong;
  return kBuilt;
}

// The body of a deleting action on an order or an exercise, all but the reference of its
// target: who, the target's front and session, the exchange and the instrument.
template <class TAction>
void FillDeleteAction(const ORDER_COMMONFRAME& frame, const char* pszBrokerID, TAction& a) {
  // Needs a frame that passed CheckCommon. The body is cleared here, so callers must add their own
  // fields, such as the target's reference, after this call or they would be wiped.
  const CODE_TABLE& code = *frame.pCodeTable;
  std::memset(&a, 0, sizeof a);
  FillParty(frame, pszBrokerID, a.BrokerID, a.InvestorID);
  a.FrontID = frame.nTargetFrontNo;
  a.SessionID = frame.nTargetSessionNo;
  FillExchange(code, a.ExchangeID);
  a.ActionFlag = THOST_FTDC_AF_Delete;
  FillInstrument(code, a.InstrumentID);
}

}  // namespace

// The interlocked increment returns the new value, so threads calling at the same time get
// different references. The start value is below 1000000000, which leaves more than 1147000000
// steps before a LONG overflows.
int NextOrderRef() { return static_cast<int>(::InterlockedIncrement(&g_orderRef)); }

// These two exchanges take a separate flag for closing a position opened today, and BuildNewOrder
// asks here whether it may send it. Case is ignored and padding blanks are removed first; a null
// record gives FALSE.
BOOL DistinguishesToday(const CODE_TABLE* pCode) {
  if (!pCode) return FALSE;
  char exchange[10] = {};
  FillExchange(*pCode, exchange);
  return _stricmp(exchange, "SHFE") == 0 || _stricmp(exchange, "INE") == 0;
}

BodyResult BuildNewOrder(const ORDER_COMMONFRAME& frame, const char* pszBrokerID, int nOrderRef,
                         CThostFtdcInputOrderField* pOut) {
  // All checks, including the one on the order kind in the switch, come before the body is
  // cleared, so a failed call leaves *pOut unchanged.
  if (BodyResult r = CheckCommon(frame); r != kBuilt) return r;
  if (frame.nPriceType != orders::kPriceLimit && frame.nPriceType != orders::kPriceMarket) return kBadPriceType;
  const CODE_TABLE& code = *frame.pCodeTable;
  const char digits = code.cTickDecimals;
  if (digits < '0' || digits > '9') return kBadDecimals;

  char direction, offset;
  // Closing today's position needs both an exchange that distinguishes it and a non-zero
  // nCloseToday; otherwise the plain close flag is used. The opening kinds ignore this value.
  const char close = DistinguishesToday(&code) && frame.nCloseToday != 0 ? THOST_FTDC_OF_CloseToday
                                                                            : THOST_FTDC_OF_Close;
  switch (frame.nOrderKind) {
    case ORDERKIND_BUY_OPEN: direction = THOST_FTDC_D_Buy, offset = THOST_FTDC_OF_Open; break;
    case ORDERKIND_SELL_OPEN: direction = THOST_FTDC_D_Sell, offset = THOST_FTDC_OF_Open; break;
    case ORDERKIND_SELL_CLOSE: direction = THOST_FTDC_D_Sell, offset = close; break;
    case ORDERKIND_BUY_CLOSE: direction = THOST_FTDC_D_Buy, offset = close; break;
    default: return kBadOrderKind;
  }

  CThostFtdcInputOrderField& o = *pOut;
  std::memset(&o, 0, sizeof o);
  FillParty(frame, pszBrokerID, o.BrokerID, o.InvestorID);
  FillInstrument(code, o.InstrumentID);
  WriteRef(o.OrderRef, nOrderRef);
  o.Direction = direction;
  // Only the first character of the combination flags is set; the rest stay zero from the memset
  // and end the string.
  o.CombOffsetFlag[0] = offset;
  o.CombHedgeFlag[0] = frame.nHedgeMode == orders::kHedgeHedge ? THOST_FTDC_HF_Hedge : THOST_FTDC_HF_Speculation;
  o.VolumeTotalOriginal = frame.nQty;
  // A day order stays valid for the trading day and may fill in parts. Other conditions are
  // immediate-or-cancel, and fill-or-kill differs from the rest by asking for the complete volume.
  if (frame.nOrderCond == orders::kCondDay) {
    o.TimeCondition = THOST_FTDC_TC_GFD;
    o.VolumeCondition = THOST_FTDC_VC_AV;
  } else {
    o.TimeCondition = THOST_FTDC_TC_IOC;
    o.VolumeCondition = frame.nOrderCond == orders::kCondFillOrKill ? THOST_FTDC_VC_CV : THOST_FTDC_VC_AV;
  }
  if (frame.nPriceType == orders::kPriceMarket) {
    o.OrderPriceType = THOST_FTDC_OPT_AnyPrice;
    o.LimitPrice = 0.0;
    // Replaces the time condition chosen above, so this block has to come after it: a market order
    // with the day condition is also sent as immediate-or-cancel. The volume condition stays, so
    // fill-or-kill still asks for the complete volume.
    o.TimeCondition = THOST_FTDC_TC_IOC;
  } else {
    // Dividing the exact integers rounds once, to the double nearest price / 10^d.
    double scale = 1.0;
    // The loop runs once per decimal: digits '2' gives a scale of 100, and a frame price of 12345
    // becomes 123.45. With '0' the scale stays 1.
    for (char d = '0'; d < digits; ++d) scale *= 10.0;
    o.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
    o.LimitPrice = frame.nPrice / scale;
  }
  o.MinVolume = 1;
  o.ContingentCondition = THOST_FTDC_CC_Immediately;
  o.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
  o.IsAutoSuspend = 0;
  o.UserForceClose = 0;
  return kBuilt;
}

BodyResult BuildOrderAction(const ORDER_COMMONFRAME& frame, const char* pszBrokerID,
                            CThostFtdcInputOrderActionField* pOut) {
  // A modify gets the same deleting body as a cancel, and its LimitPrice stays 0 from the
  // clearing, so the body carries no new price.
  if (frame.nOrderKind != ORDERKIND_MODIFY && frame.nOrderKind != ORDERKIND_CANCEL) return kBadOrderKind;
  if (BodyResult r = CheckCommon(frame); r != kBuilt) return r;
  CThostFtdcInputOrderActionField& a = *pOut;
  FillDeleteAction(frame, pszBrokerID, a);
  // Together with the front and session filled in above, this reference identifies the order to be
  // deleted.
  CopyField(a.OrderRef, sizeof a.OrderRef, frame.szTargetOrderRef, sizeof frame.szTargetOrderRef);
  a.VolumeChange = frame.nQty;
  return kBuilt;
}

BodyResult BuildExercise(const ORDER_COMMONFRAME& frame, const char* pszBrokerID, int nOrderRef,
                         CThostFtdcInputExecOrderField* pOut) {
  if (frame.nOrderKind != ORDERKIND_EXERCISE) return kBadOrderKind;
  if (BodyResult r = CheckCommon(frame); r != kBuilt) return r;
  const CODE_TABLE& code = *frame.pCodeTable;
  CThostFtdcInputExecOrderField& e = *pOut;
  std::memset(&e, 0, sizeof e);
  FillParty(frame, pszBrokerID, e.BrokerID, e.InvestorID);
  FillInstrument(code, e.InstrumentID);
  WriteRef(e.ExecOrderRef, nOrderRef);
  e.Volume = frame.nQty;
  e.OffsetFlag = THOST_FTDC_OF_Close;
  // The fallback is the reverse of BuildNewOrder: here a mode other than speculation is sent as
  // hedge, there a mode other than hedge is sent as speculation.
  e.HedgeFlag = frame.nHedgeMode == orders::kHedgeSpeculation ? THOST_FTDC_HF_Speculation : THOST_FTDC_HF_Hedge;
  // Copied without a check or conversion, like cExecCloseFlag below, so the frame must already
  // hold the character the API expects.
  e.ActionType = frame.cExecAction;
  // Only '1' selects a short position; another character, a zero byte included, means long.
  e.PosiDirection = frame.cExecPosSide == '1' ? THOST_FTDC_PD_Short : THOST_FTDC_PD_Long;
  e.ReservePositionFlag = '0';
  e.CloseFlag = frame.cExecCloseFlag;
  FillExchange(code, e.ExchangeID);
  return kBuilt;
}

BodyResult BuildExerciseCancel(const ORDER_COMMONFRAME& frame, const char* pszBrokerID,
                               CThostFtdcInputExecOrderActionField* pOut) {
  if (frame.nOrderKind != ORDERKIND_EXERCISE_CANCEL) return kBadOrderKind;
  if (BodyResult r = CheckCommon(frame); r != kBuilt) return r;
  CThostFtdcInputExecOrderActionField& a = *pOut;
  FillDeleteAction(frame, pszBrokerID, a);
  // The exercise has its own reference field in the frame, szTargetExecRef, separate from the one
  // BuildOrderAction reads.
  CopyField(a.ExecOrderRef, sizeof a.ExecOrderRef, frame.szTargetExecRef, sizeof frame.szTargetExecRef);
  return kBuilt;
}

char DerivedAccountKind(const char* pszAccount) {
  // strnlen looks at 15 characters at most, so a shorter account or null gives '0', while a longer
  // one passes and is judged by the same two positions.
  if (!pszAccount || strnlen(pszAccount, 15) != 15) return '0';
  static const struct {
    char code[3];
    char kind;
  } kKinds[] = {{"01", '1'}, {"31", '2'}, {"11", '3'}, {"91", '9'}, {"45", '5'}, {"97", '8'}};
  // Compares the fourth and fifth characters: "123310000000000" has "31" there and gives '2'. A
  // pair not in the table gives '0', the same answer as for a short account.
  for (const auto& k : kKinds)
    if (pszAccount[3] == k.code[0] && pszAccount[4] == k.code[1]) return k.kind;
  return '0';
}

}  // namespace orderbody
