// The order life cycle: answers, refusals and fills matched to their signals, the automatic
// modification of unfilled orders and changes made from other screens. Every change is made
// to the record in memory, written to the report file and told to the monitors.
#include <cstring>

#include "autoorders/autoorders.h"
#include "manager/store.h"
#include "platform/secrets.h"
#include "stratengine/ifsystemchart.h"

namespace {

// A refused modification of the manager's own is tried again after half a second. A stage whose
// counter starts at 1 reaches 61 after 60 retries, about 30 seconds of waiting, and then the
// automation ends.
constexpr UINT kRetryMs = 500;
constexpr int kMaxAttempts = 60;

// The decimal value of at most 13 characters: leading blanks and a sign, then digits.
long long OrderNumberValue(const char* p, int nLength) {
  // Order numbers are compared by value, so blanks and leading zeros do not matter: "  00123" and
  // "123" both give 123. A blank field gives 0.
  if (nLength > 13) nLength = 13;
  int i = 0;
  while (i < nLength && (p[i] == ' ' || p[i] == '\t')) ++i;
  bool negative = false;
  if (i < nLength && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
  long long value = 0;
  for (; i < nLength && p[i] >= '0' && p[i] <= '9'; ++i)
    if (value < 100000000000000LL) value = value * 10 + (p[i] - '0');
  return negative ? -value : value;
}

// These statuses take a signal off the live list, so later answers and fills no longer find it. A
// refused signal stays on the list.
bool IsFinal(int nStatus) {
  return nStatus == kSignalCancelled || nStatus == kSignalPartChanged || nStatus == kSignalFilled;
}

}  // namespace

RISE_SIGNAL_INFO_DETAIL* CSystemOrderMan::SearchRiseSignal(const void* pOrderNumber, int nLength) {
  if (!pOrderNumber || nLength <= 0) return nullptr;
  const long long value = OrderNumberValue(static_cast<const char*>(pOrderNumber), nLength);
  if (value <= 0) return nullptr;  // no order number: it would match every unanswered order
  for (INT_PTR i = 0; i < m_arrSignal.GetSize(); ++i) {
    auto* pDetail = static_cast<RISE_SIGNAL_INFO_DETAIL*>(m_arrSignal[i]);
    if (OrderNumberValue(pDetail->OrderNumber, sizeof(pDetail->OrderNumber)) == value) return pDetail;
  }
  return nullptr;
}

RISE_SIGNAL_INFO_DETAIL* CSystemOrderMan::SearchRiseSignalBySeqNum(int nSignalSeq) {
  if (nSignalSeq < 10000) return nullptr;  // not numbered by this manager
  for (INT_PTR i = 0; i < m_arrSignal.GetSize(); ++i) {
    auto* pDetail = static_cast<RISE_SIGNAL_INFO_DETAIL*>(m_arrSignal[i]);
    if (pDetail->SignalSeq == nSignalSeq) return pDetail;
  }
  return nullptr;
}

// A modify or cancel answer names as parent the number the record still holds: when order 100
// becomes 101, the record is found by 100 and then takes over 101 for the next answer. A new order
// has no number yet and is found by its sequence number.
RISE_SIGNAL_INFO_DETAIL* CSystemOrderMan::SearchRiseSignal(RCV_ORDERINFO* pInfo) {
  if (pInfo->AnswerKind != 0) return SearchRiseSignal(pInfo->ParentOrderNumber, sizeof(pInfo->ParentOrderNumber));
  return SearchRiseSignalBySeqNum(pInfo->SignalSeq);
}

// A null from either helper means there is nothing to write or tell: the answer was unmatched,
// ignored or led to a retry.
void CSystemOrderMan::OnAcceptSystemOrder(RCV_ORDERINFO* pInfo) {
  if (!pInfo) return;
  RISE_SIGNAL_INFO_DETAIL* pDetail = pInfo->Refused ? CheckSystemOrderAcceptFail(pInfo) : AcceptSystemOrder(pInfo);
  if (pDetail) SetModifySystemOrder(pDetail, 0, 0.0);
}

// The first modification goes before the second until AutoModifyOrder marks it used with -1. The
// timer refuses an id already pending, so a signal has at most one modification waiting.
void CSystemOrderMan::ScheduleNextModify(RISE_SIGNAL_INFO_DETAIL* d) {
  int nDelay = 0;
  if (d->FirstOn && d->FirstPriceKind >= 0 && d->FirstDelay > 0)
    nDelay = d->FirstDelay;
  else if (d->SecondOn && d->SecondPriceKind >= 0 && d->SecondDelay >= 1)
    nDelay = d->SecondDelay;
  if (nDelay <= 0 || nDelay > 0x7fffffff / 1000) return;
  m_Timer.Add(d->SignalSeq, static_cast<UINT>(nDelay) * 1000u, kTimerAutoModify, nullptr, nullptr, nullptr, d);
}

RISE_SIGNAL_INFO_DETAIL* CSystemOrderMan::AcceptSystemOrder(RCV_ORDERINFO* pInfo) {
  RISE_SIGNAL_INFO_DETAIL* d = SearchRiseSignal(pInfo);
  if (!d || d->Status == kSignalRefused || d->Status == kSignalPartChanged) return nullptr;
  if (pInfo->AnswerKind == 2) {
    d->Status = kSignalCancelled;
    return d;
  }
  std::memcpy(d->OrderNumber, pInfo->OrderNumber, sizeof(d->OrderNumber));
  std::memcpy(d->ParentOrderNumber, pInfo->ParentOrderNumber, sizeof(d->ParentOrderNumber));
  std::memcpy(d->ExchangeOrderNumber, pInfo->ExchangeOrderNumber, sizeof(d->ExchangeOrderNumber));
  d->OrderPrice = pInfo->Price;
  d->Answer1 = pInfo->Answer1;
  d->Answer2 = pInfo->Answer2;
  // An answer without a quantity, or with the full one, concerns the whole order. For 10 contracts
  // an answer over 4 is a part change, unless the signal is above the symbol's maximum and keeps
  // that status.
  if (pInfo->Quantity < 1 || pInfo->Quantity == d->Quantity) {
    if (d->Status == kSignalCancelled) return d;
    d->Status = kSignalAccepted;
    if (d->AutoModify) {
      if (pInfo->Own) {
        ScheduleNextModify(d);
      } else {
        // Someone other than the manager changed the order, so its automatic modification ends.
        d->ModifyState = 3;
        d->AutoModify = d->FirstOn = d->SecondOn = 0;
        m_Timer.Remove(d->SignalSeq);
      }
    }
  } else if (d->Status != kSignalAboveMaximum) {
    d->Status = kSignalPartChanged;
  }
  return d;
}

RISE_SIGNAL_INFO_DETAIL* CSystemOrderMan::CheckSystemOrderAcceptFail(RCV_ORDERINFO* pInfo) {
  RISE_SIGNAL_INFO_DETAIL* d = SearchRiseSignalBySeqNum(pInfo->SignalSeq);
  if (!d) return nullptr;
  const int nPrevious = d->Status;
  switch (nPrevious) {
    case kSignalRegistered:
    case kSignalAboveMaximum:
      d->Status = kSignalRefused;
      break;
    case kSignalCancelled:
      d->Status = kSignalRefusedAfterCancel;
      break;
    case kSignalModifySent:
      d->Status = kSignalModifyRefused;
      break;
    default:
      return nullptr;
  }
  if (pInfo->Own && pInfo->AnswerKind == 1 && d->AutoModify && !OnGetCheckOrderErrorMsg(pInfo->Message.GetString())) {
    // ModifyState tells which stage sent the refused request; that stage's on-flag doubles as the
    // attempt counter.
    int32_t* pOn = d->ModifyState == 1 ? &d->FirstOn : (d->ModifyState == 2 ? &d->SecondOn : nullptr);
    int32_t* pDelay = d->ModifyState == 1 ? &d->FirstDelay : (d->ModifyState == 2 ? &d->SecondDelay : nullptr);
    if (pOn && *pOn <= kMaxAttempts) {
      // Sending set the delay to -1; a positive value lets AutoModifyOrder pick the stage again,
      // while the real wait is kRetryMs. The old item must go first, as the timer takes no second
      // one with the same id.
      ++*pOn;
      *pDelay = 1;
      d->Status = nPrevious;
      m_Timer.Remove(d->SignalSeq);
      m_Timer.Add(d->SignalSeq, kRetryMs, kTimerAutoModify, nullptr, nullptr, nullptr, d);
      return nullptr;
    }
  }
  if (d->AutoModify && d->Status != kSignalFilled) {
    d->ModifyState = 4;
    d->AutoModify = d->FirstOn = d->SecondOn = 0;
  }
  m_Timer.Remove(d->SignalSeq);
  return d;
}

void CSystemOrderMan::OnChegyulSystemOrder(RCV_ORDERINFO* pInfo) {
  if (!pInfo) return;
  RISE_SIGNAL_INFO_DETAIL* d = SearchRiseSignal(pInfo->OrderNumber, sizeof(pInfo->OrderNumber));
  if (!d) return;
  // Even a partial fill cancels the waiting modification.
  m_Timer.Remove(d->SignalSeq);
  SetModifySystemOrder(d, pInfo->Quantity, pInfo->Price);
}

void CSystemOrderMan::SetModifySystemOrder(RISE_SIGNAL_INFO_DETAIL* d, int nFilled, double dFillPrice) {
  if (!d) return;
  auto* pRecord = reinterpret_cast<RISE_SIGNAL_INFO*>(d);  // the detail heads its record
  // Fills add up: for 10 contracts, 4 gives kSignalPartFilled and a further 6 kSignalFilled.
  // FillPrice keeps the latest fill's price, not an average.
  if (nFilled > 0) {
    pRecord->FilledQuantity += nFilled;
    pRecord->FillPrice = dFillPrice;
    d->Status = pRecord->FilledQuantity >= d->Quantity ? kSignalFilled : kSignalPartFilled;
  }
  WriteToFile(pRecord);
  if (IsFinal(d->Status)) DeleteDetailInfo(d);
  NotifyRecord(kNoticeAcceptOrder, pRecord);
}

// Only unlinks the detail. The store keeps the record until the manager is destroyed, so the
// monitors can still be handed it afterwards.
void CSystemOrderMan::DeleteDetailInfo(RISE_SIGNAL_INFO_DETAIL* d) {
  for (INT_PTR i = 0; i < m_arrSignal.GetSize(); ++i)
    if (m_arrSignal[i] == d) {
      m_arrSignal.RemoveAt(i);
      if (d->SignalSeq >= 10000) m_Timer.Remove(d->SignalSeq);
      platform::SecureWipe(d->Password, sizeof(d->Password));  // no later order needs it
      return;
    }
}

void CSystemOrderMan::AutoModifyOrder(RISE_SIGNAL_INFO_DETAIL* d) {
  if (!d || !d->AutoModify) return;
  int nKind = 0;
  // The stage is marked used before its request goes out, so the next call moves on to the second
  // one.
  if (d->FirstOn && d->FirstPriceKind >= 0 && d->FirstDelay > 0) {
    d->FirstDelay = -1;
    d->ModifyState = 1;
    nKind = d->FirstPriceKind;
  } else if (d->SecondOn && d->SecondPriceKind >= 0 && d->SecondDelay > 0) {
    d->SecondDelay = -1;
    d->ModifyState = 2;
    nKind = d->SecondPriceKind;
  } else {
    return;
  }
  CIFSystemChart* pChart = GetSystemChart(d->ChartRef);
  if (!pChart) return;  // the chart is gone
  const int nBuy = (d->SignalType == 2 || d->SignalType == 3) ? 0 : 1;
  double dUpper = 0, dLower = 0;
  const double dCurrent = pChart->TivGetPriceFX(static_cast<int>(d->ChartWindow), &dUpper, &dLower);
  CODE_TABLE* pTable = OnGetCodeTable(d->CodeTableRef);
  // The book price comes first, held within the limits. A result of 0 means the book gave none,
  // and the current or the computed signal price is used.
  double dPrice = GetCheckLimitPrice(OnGetHokaPrice(d->Code, dCurrent, nBuy, nKind, pTable), dUpper, dLower);
  if (dPrice == 0.0)
    dPrice = OnGetCurrentPriceKind(nKind)
                 ? dCurrent
                 : OnGetSignalPrice(d->Code, dCurrent, dCurrent, dUpper, dLower, nBuy, nKind, pTable);
  // OnSetModOrder gets only the detail, so the new price must be in it before the call.
  d->OrderPrice = dPrice;
  OnSetModOrder(d);
  d->Status = kSignalModifySent;
  SetModifySystemOrder(d, 0, 0.0);
}

// Returns the signal's sequence number, or 0 for an order not on the live list. For the whole
// quantity nFlag chooses between modified and cancelled; 3 of 10 contracts counts as a part
// change.
int CSystemOrderMan::OnAnotherModCanOrder(char* pszOrderNumber, int nLength, int nFlag, int nQuantity) {
  RISE_SIGNAL_INFO_DETAIL* d = SearchRiseSignal(pszOrderNumber, nLength);
  if (!d) return 0;
  if (nQuantity <= 0 || nQuantity == d->Quantity)
    d->Status = nFlag ? kSignalModifySent : kSignalCancelled;
  else if (d->Status != kSignalAboveMaximum)
    d->Status = kSignalPartChanged;
  const int nSeq = d->SignalSeq;
  SetModifySystemOrder(d, 0, 0.0);
  return nSeq;
}
