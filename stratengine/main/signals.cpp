// The real-time strategy check of the engine window: the signals of the newest bars raised
// once to the chart's host with a settings snapshot and an alarm sound, the notices of the
// host's strategy monitor, the text-message settings and the strategy's setting log.
#include <cstdio>
#include <cstring>
#include <vector>

#include "legacykit.h"
#include "platform/afxfile.h"
#include "platform/mmsystem.h"
#include "stratengine/main.h"
#include "stratengine/settings.h"

namespace {

// The CPtrArray lists hold untyped pointers, so a signal must be cast back to TRADE_SIGNAL before
// delete; deleting it as void* would skip its destructor.
void DeleteSignal(void* p) { delete static_cast<TRADE_SIGNAL*>(p); }

// A copy of a forming-bar signal as the member lists keep it.
TRADE_SIGNAL* KeptCopy(const TRADE_SIGNAL& s) {
  auto* copy = new TRADE_SIGNAL(s);
  // The kept copy carries no completed type or price. NewerThanLast compares these copies by
  // Sequence alone.
  copy->CompletedType = 0;
  copy->CompletedPrice = -1.0;
  return copy;
}

// Types 2 and 4 are the exits of the two directions: CheckAndStratlab lets direction 0 pass types
// 1 and 2, and direction 1 types 3 and 4.
bool IsExit(int type) { return type == 2 || type == 4; }

double Normalised(double v) { return legacykit::CalcDoubleValidNumber(v, 7); }

// Frees the SEQUENCE_SIGNAL objects and empties the array, but the array itself stays with its
// owner; ModifyMonitorInfo deletes the one it allocated separately.
void FreeSequences(CPtrArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<SEQUENCE_SIGNAL*>(list[i]);
  list.RemoveAll();
}

// Writes text into a fixed field: at most width characters, the rest left as it is.
void Put(char* record, int at, int width, const char* text) {
  // No terminating zero is copied, since it would overwrite the first character of the next field.
  // A 5-character text in a field of 12 leaves the 7 blanks that GetSystemLog filled in
  // beforehand.
  const size_t n = std::strlen(text);
  std::memcpy(record + at, text, n < static_cast<size_t>(width) ? n : static_cast<size_t>(width));
}

// Pads with leading zeros to the field width, so 7 in a field of 3 becomes "007". The width has to
// stay below the 32 characters of the buffer.
void PutNumber(char* record, int at, int width, long long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld", width, value);
  Put(record, at, width, text);
}

// Fills one character, so the value has to lie between 0 and 9: 3 is written as '3', while 10
// would come out as ':'.
void PutDigit(char* record, int at, int value) { record[at] = static_cast<char>(value + '0'); }

// The period as the log writes it: minutes for minute, day, week and month kinds.
int LogPeriod(int kind, int period) {
  // Kind 0 and kinds 5 to 8 keep their number. The others are divided by 60 in whole numbers, so
  // 300 is logged as 5.
  return kind == 0 || (kind >= 5 && kind <= 8) ? period : period / 60;
}

}  // namespace

// ---- Signal lists ---------------------------------------------------------------------------

void CSysTradeMain::ResetTradeSignalList(CPtrArray* pList) {
  // A list passed here owns its signals, so a pointer handed on to another list has to leave this
  // one first, or it would be freed twice. Null is accepted and does nothing.
  if (pList == nullptr) return;
  for (INT_PTR i = pList->GetSize(); i-- > 0;) DeleteSignal(pList->GetAt(i));
  pList->RemoveAll();
}

// With the last sequence at -1, CheckFinishSignal lets a signal numbered 0 or higher through
// again, and with both kept lists empty every signal counts as new.
void CSysTradeMain::InitTradeSignal() {
  ResetTradeSignalList(&m_CompletedSignals);
  ResetTradeSignalList(&m_CompletedForceExits);
  m_lLastSignalSeq = -1;
}

// Consumes the caller's list: the signals are copied into the member list, then the originals are
// freed and pSignals is left empty. Null just clears the member list. Passing the member list
// itself would lose its content at the first reset.
void CSysTradeMain::SetSignalOfLastData(CPtrArray* pSignals) {
  ResetTradeSignalList(&m_CompletedSignals);
  if (pSignals == nullptr) return;
  for (INT_PTR i = 0; i < pSignals->GetSize(); ++i)
    m_CompletedSignals.Add(KeptCopy(*static_cast<TRADE_SIGNAL*>(pSignals->GetAt(i))));
  ResetTradeSignalList(pSignals);
}

// Works as SetSignalOfLastData does, on a list of its own, because forced exits are compared with
// the last forced exit and not with the last ordinary signal.
void CSysTradeMain::SetForceExitSignalOfLastData(CPtrArray* pSignals) {
  ResetTradeSignalList(&m_CompletedForceExits);
  if (pSignals == nullptr) return;
  for (INT_PTR i = 0; i < pSignals->GetSize(); ++i)
    m_CompletedForceExits.Add(KeptCopy(*static_cast<TRADE_SIGNAL*>(pSignals->GetAt(i))));
  ResetTradeSignalList(pSignals);
}

void CSysTradeMain::SetLastSignalSequence(int nSequence) { m_lLastSignalSeq = nSequence; }

// Remembers the main series' run state together with its full code, so that
// RestoreKeptStrategyState can tell whether the same symbol came back. A value of -1 means there
// is nothing to restore, as when the series has no strategy.
void CSysTradeMain::KeepStrategyStateForReload() {
  const SYSTRADE_INFO* info = GetSysTradeInfo();
  CStockBase* stock = GetMainStockObject();
  m_nKeptTradeStart = info != nullptr && stock != nullptr && stock->GetSystemObject() != nullptr ? info->RunState[0] : -1;
  m_strKeptCode = m_nKeptTradeStart >= 0 ? stock->GetFullCode() : CString();
}

void CSysTradeMain::RestoreKeptStrategyState(CStockBase* pStock) {
  const int kept = m_nKeptTradeStart;
  // The kept value is used up before the checks, so a second call does nothing. MainStockApply
  // relies on this, as one of its failure paths calls this method twice.
  m_nKeptTradeStart = -1;
  // Another symbol came in its place: its strategy starts over.
  if (kept < 0 || pStock == nullptr || pStock->GetSystemObject() == nullptr || pStock->GetFullCode() != m_strKeptCode)
    return;
  pStock->SetTradeStartFlag(kept);
}

namespace {
// Looks at the last kept signal alone, so it depends on the list being in rising Sequence order.
// With 12 as the last, 13 is new and 12 is not. An empty list makes any signal new; a null signal
// is not.
int NewerThanLast(const CPtrArray& list, const TRADE_SIGNAL* s) {
  if (s == nullptr) return 0;
  if (list.GetSize() == 0) return 1;
  return static_cast<const TRADE_SIGNAL*>(list[list.GetSize() - 1])->Sequence < s->Sequence ? 1 : 0;
}
}  // namespace

int CSysTradeMain::IsGetNewCompletedSignal(const TRADE_SIGNAL* pSignal) { return NewerThanLast(m_CompletedSignals, pSignal); }
int CSysTradeMain::IsGetNewInCompletedSignal(const TRADE_SIGNAL* pSignal) { return IsGetNewCompletedSignal(pSignal); }
int CSysTradeMain::IsGetNewInCompletedForceExitSignal(const TRADE_SIGNAL* pSignal) {
  return NewerThanLast(m_CompletedForceExits, pSignal);
}

// Compares the forming signals with those kept from the previous check, adds a completed copy of
// each new one to pOut and returns how many were made. pForming stays with the caller, who frees
// it; the copies in pOut belong to that list's owner.
int CSysTradeMain::MakeCurrentTradeSignal(CPtrArray* pForming, CPtrArray* pOut, LONGLONG, int) {
  if (pForming == nullptr) return 0;
  int made = 0;
  for (INT_PTR i = 0; i < pForming->GetSize(); ++i) {
    const auto* s = static_cast<const TRADE_SIGNAL*>(pForming->GetAt(i));
    // Order kinds 0 and 1 and signals with State 0 are passed over here. Without pOut nothing is
    // made, but the kept list below is still renewed.
    if (s->OrderKind == 0 || s->OrderKind == 1 || s->State == 0 || !IsGetNewCompletedSignal(s) || pOut == nullptr)
      continue;
    auto* out = new TRADE_SIGNAL(*s);
    out->CompletedType = s->CurrentType;
    out->CompletedPrice = s->CurrentPrice;
    pOut->Add(out);
    ++made;
  }
  // The kept list may be replaced only after the loop above, which needs the previous check's last
  // signal. If that was 7 and the forming ones are 8 and 9, both are made now; the next check with
  // the same two finds 9 kept and makes none. Signals passed over above are kept too.
  ResetTradeSignalList(&m_CompletedSignals);
  for (INT_PTR i = 0; i < pForming->GetSize(); ++i) {
    TRADE_SIGNAL* kept = KeptCopy(*static_cast<const TRADE_SIGNAL*>(pForming->GetAt(i)));
    kept->Reserved[1] = 0;
    m_CompletedSignals.Add(kept);
  }
  return made;
}

int CSysTradeMain::MakeCurrentForceExitSignal(CPtrArray* pForming, CPtrArray* pOut, int nAll) {
  if (pForming == nullptr) return 0;
  int made = 0;
  for (INT_PTR i = 0; i < pForming->GetSize(); ++i) {
    const auto* s = static_cast<const TRADE_SIGNAL*>(pForming->GetAt(i));
    // With nAll set, a new forced exit is taken whatever its State; otherwise its State must be
    // nonzero as well. Unlike in MakeCurrentTradeSignal, OrderKind plays no part.
    const bool wanted = nAll ? IsGetNewInCompletedForceExitSignal(s) != 0
                             : s->State != 0 && IsGetNewInCompletedForceExitSignal(s) != 0;
    if (!wanted || pOut == nullptr) continue;
    auto* out = new TRADE_SIGNAL(*s);
    out->CompletedType = s->CurrentType;
    out->CompletedPrice = s->CurrentPrice;
    pOut->Add(out);
    ++made;
  }
  ResetTradeSignalList(&m_CompletedForceExits);
  for (INT_PTR i = 0; i < pForming->GetSize(); ++i) {
    TRADE_SIGNAL* kept = KeptCopy(*static_cast<const TRADE_SIGNAL*>(pForming->GetAt(i)));
    kept->Reserved[1] = 0;
    m_CompletedForceExits.Add(kept);
  }
  return made;
}

// Removes and frees the signals whose Sequence was already passed, then moves the mark to the
// highest one left in the list.
void CSysTradeMain::CheckFinishSignal(CPtrArray* pList) {
  if (pList == nullptr) return;
  // The new mark is collected apart from m_lLastSignalSeq, which must not move during the loop.
  // With the mark at 5 and signals 6 and 7, the walk meets 7 first; raising the mark at once would
  // throw 6 away.
  long largest = m_lLastSignalSeq;
  // Walks from the end so that RemoveAt does not shift entries that are still to be visited.
  for (INT_PTR i = pList->GetSize(); i-- > 0;) {
    auto* s = static_cast<TRADE_SIGNAL*>(pList->GetAt(i));
    if (s->Sequence <= m_lLastSignalSeq) {
      DeleteSignal(s);
      pList->RemoveAt(i);
    } else if (s->Sequence > largest) {
      largest = s->Sequence;
    }
  }
  m_lLastSignalSeq = largest;
}

// Returns 1 when an entry of one direction is paired with the exit of the other: type 1 with 4, or
// type 3 with 2. Any other pair, or a null signal, gives 0.
int CSysTradeMain::CheckPositionOrder(const TRADE_SIGNAL* a, const TRADE_SIGNAL* b) {
  if (a == nullptr || b == nullptr) return 0;
  return (a->CompletedType == 1 && b->CompletedType == 4) || (a->CompletedType == 3 && b->CompletedType == 2) ? 1 : 0;
}

void CSysTradeMain::AdjustTradingPosition(int nDirection) {
  CStockBase* stock = GetMainStockObject();
  if (m_StockList.IsEmpty() || stock == nullptr || stock->GetSysTradeInfo() == nullptr) return;
  // The direction is changed in a copy of the settings and handed back through SetSysTradeInfo, so
  // the series receives the change through its setter.
  SYSTRADE_INFO copy = *stock->GetSysTradeInfo();
  copy.Setup.Trade.TradeDirection = nDirection;
  stock->SetSysTradeInfo(copy);
}

// ---- Raising signals ------------------------------------------------------------------------

void CSysTradeMain::OnRiseSignal(void* pSignal, void* pLog) {
  if (GetHost() == nullptr || pSignal == nullptr) return;
  auto* signal = static_cast<EXPORT_SIGNAL_INFO*>(pSignal);
  // The host gets a pointer it can write through, so the price is saved and put back after the
  // call; a caller finds its own price again whatever the host left there.
  const double price = signal->Price;
  GetHost()->TivSetRiseSignal(pSignal, pLog);
  signal->Price = price;
}

// One pass of the check: it collects new signals and forced exits into one list, drops those
// already raised, passes the rest to the host and then updates the monitor and the reports. It
// returns 1 when the pass ran to its end, even with no signal, and 0 when it could not run.
int CSysTradeMain::CheckAndStratlab(int nFlags) {
  int screen = 0;
  if (m_StockList.IsEmpty() || GetChartType(screen) != 0) return 0;
  CStockBase* stock = GetMainStockObject();
  CSystemBase* system = stock ? stock->GetSystemObject() : nullptr;
  SYSTRADE_INFO* info = system ? system->GetSysTradeInfo() : nullptr;
  if (info == nullptr) return 0;

  // Read before SetSysTradeLastTime moves the time on, because the forced exits further down must
  // be asked for from the same starting time as the signals.
  const LONGLONG from = system->GetSysTradeLastTime();
  system->GetHokaUnitArray();
  CPtrArray forming, raise;
  LONGLONG lastTime = 0;
  if (system->GetTradeSignal(stock, from, &lastTime, &forming, &raise) == 0) {
    ResetTradeSignalList(&forming);
    ResetTradeSignalList(&raise);
    return 0;
  }
  // The time moves on only after GetTradeSignal succeeded; when it returns 0, the next check
  // starts from the same time again.
  system->SetSysTradeLastTime(lastTime);
  CPtrArray made;
  MakeCurrentTradeSignal(&forming, &made, lastTime, 0);
  ResetTradeSignalList(&forming);
  // Moves signals into raise up to the first one with CompletedType 0 and frees the rest: types 1,
  // 2, 0, 3 hand over the first two. RemoveAll then drops just the pointers, as the moved signals
  // now belong to raise. The parameter hides the outer time of the same name.
  auto appendUntilNone = [&raise](CPtrArray& from) {
    INT_PTR i = 0;
    for (; i < from.GetSize() && static_cast<TRADE_SIGNAL*>(from[i])->CompletedType != 0; ++i) raise.Add(from[i]);
    for (; i < from.GetSize(); ++i) DeleteSignal(from[i]);
    from.RemoveAll();
  };
  appendUntilNone(made);

  CPtrArray formingExits, completedExits;
  if (system->GetForceExitSignal(stock, from, &formingExits, &completedExits) == 0) {
    ResetTradeSignalList(&formingExits);
    ResetTradeSignalList(&completedExits);
    ResetTradeSignalList(&raise);
    return 0;
  }
  // StopTiming 0 asks for all new forced exits, whatever their State. The copies are added behind
  // those GetForceExitSignal already put into completedExits.
  MakeCurrentForceExitSignal(&formingExits, &completedExits, info->Setup.Trade.StopTiming == 0 ? 1 : 0);
  ResetTradeSignalList(&formingExits);
  appendUntilNone(completedExits);
  // Runs once both kinds are merged, because they share one last sequence number. Filtering the
  // signals first would raise the mark and could drop a forced exit with a lower number.
  CheckFinishSignal(&raise);

  const int kind = stock->GetChartPeriodKind();
  const bool tickKind = kind == 0 || (kind >= 6 && kind <= 8);
  const bool axis19 = legacykit::TIV_AFX_DATA::GetData().nAxisMode == 19;
  const PRICE_MASTER master = stock->GetPriceMaster();
  const STOCKDYNAMIC* last = stock->GetTailStockData();
  const bool tickMode = axis19 && tickKind && last != nullptr;

  int examined = 0;
  const SYSTRADE_SETUP& setup = info->Setup;
  for (INT_PTR i = 0; i < raise.GetSize(); ++i) {
    const auto* s = static_cast<const TRADE_SIGNAL*>(raise[i]);
    // Set before the filters below, so a signal that is then skipped for its direction still
    // counts as examined in the reports.
    examined = 1;
    EXPORT_SIGNAL_INFO out;
    out.CodeInfo = *stock->GetChartCodeTable();
    out.Excute = setup.Excute;
    out.EnterPrice = setup.EnterPrice;
    out.ExitPrice = setup.ExitPrice;
    out.GroupIndex = setup.GroupIndex;
    out.Mail = setup.Mail;
    out.MultiAccount = setup.MultiAccount;
    out.StrategyName = info->Name;
    out.PeriodText = stock->GetPeriodString();
    out.ExtInfo = setup.ExtInfo;
    out.Contracts = s->Contracts;
    out.Type = s->CompletedType;
    out.OrderKind = s->OrderKind;
    out.BarSequence = m_ThreadLink.barSequence;
    out.Window = GetSafeHwnd();
    // A signal of order kind 1 keeps its own bar time unless tickMode holds; the others take the
    // newest bar's secondKey. Without a newest bar, BarTime is used for all.
    out.Time = (tickMode || s->OrderKind != 1) && last ? last->secondKey : s->BarTime;
    out.Price = s->CompletedPrice;
    out.PriceField1 = Normalised(master.price);
    out.PriceField4 = Normalised(master.upperLimit);
    out.PriceField5 = Normalised(master.lowerLimit);
    out.SignalName = s->Name;

    // This branch leaves before the direction filter, the start flag, the accounts, the log and
    // the sound, so the host gets the signal marked Incomplete and with a null log.
    if (setup.Start == 1 && info->RunState[0] == 0 && IsExit(s->CompletedType)) {
      // An exit before the strategy's first order: told, not traded.
      out.Incomplete = 1;
      OnRiseSignal(&out, nullptr);
      continue;
    }
    const int direction = setup.Trade.TradeDirection;
    const int type = s->CompletedType;
    // Direction 0 lets types 1 and 2 through and direction 1 types 3 and 4, so type 3 is skipped
    // under direction 0. Any other direction value filters nothing.
    if ((direction == 0 && type != 1 && type != 2) || (direction == 1 && type != 3 && type != 4)) continue;

    // Comes after the direction filter, so a signal that is filtered out does not mark the
    // strategy as started.
    stock->SetTradeStartFlag(1);
    if (setup.AccountList) out.Accounts.Append(*setup.AccountList);
    if (last) {
      out.PriceField2 = Normalised(last->bids);
      out.PriceField3 = Normalised(last->asks);
    }
    if (IsExit(type)) out.SignalKey = setup.SignalKey;

    TIVLOG_INFO log;
    const CODE_INFO* code = stock->GetChartCodeTable();
    // Copies the field's full size instead of stopping at a zero, so shortCode has to be at least
    // as long as log.Code.
    std::memcpy(log.Code, code->shortCode, sizeof log.Code);
    const _PROPERTY_DATA property = GetMainPropertyData();
    log.RequestCount = property.count;
    log.ChartKind = stock->GetChartKind();
    log.PeriodKind = property.periodKind;
    log.Period = property.period;
    log.Adjusted = property.adjusted;
    log.TickGap = property.tickGap;
    log.TodayTickGap = property.todayTickGap;
    log.Name = info->Name;
    log.FilePath = info->FilePath;
    log.Start = setup.Start;
    for (int k = 0; k < 4; ++k) log.Reserved[k] = setup.Reserved[k];
    log.TradeStartFlag = info->RunState[0];
    log.RunState3 = info->RunState[2];
    const TRADE_INFO& t = setup.Trade;
    log.EnterCost2 = static_cast<float>(t.EntryCommission);
    log.ExitCost2 = static_cast<float>(t.ExitCommission);
    log.EnterSlippage2 = static_cast<float>(t.EntrySlippage);
    log.ExitSlippage2 = static_cast<float>(t.ExitSlippage);
    log.CostMethod = t.CommissionMethod;
    log.SlippageMethod = t.SlippageMethod;
    log.ForceExit = t.StopTiming;
    log.MaxPosition = t.StopLoss.Enabled;
    log.MaxMethod = t.StopLoss.Unit;
    log.MaxLoss = static_cast<float>(t.StopLoss.Value);
    log.TrailingPosition = t.StopTrailing.Enabled;
    log.TrailingMethod = t.StopTrailing.Unit;
    log.TrailingPerMethod = t.StopTrailing.OfPrice;
    log.TrailingProfit = static_cast<float>(t.StopTrailing.Value);
    log.TrailingFloor = static_cast<float>(t.StopTrailing.ActivationProfit);
    log.ProfitPosition = t.StopProfitTarget.Enabled;
    log.ProfitMethod = t.StopProfitTarget.Unit;
    log.ProfitTarget = static_cast<float>(t.StopProfitTarget.Value);
    log.InaPosition = t.StopInactivity.Enabled;
    log.InaMethod = t.StopInactivity.Unit;
    log.InaMinChage = static_cast<float>(t.StopInactivity.Value);
    log.InaPeriod = t.StopInactivity.Bars;
    log.EndPosition = t.StopEndOfDay.Enabled;
    log.EndTime = t.StopEndOfDay.Time;
    log.PyramidKind = t.PyramidingMode;
    log.PyramidCount = static_cast<float>(t.EntryLimit);
    log.PyramidAmount = static_cast<float>(t.ContractLimit);
    OnRiseSignal(&out, &log);

    // Types 1 to 4 select sound rows 0 to 3. The range check matters because the direction filter
    // lets other types through when the direction is neither 0 nor 1.
    const int row = type - 1;
    // The sound plays in the background, so the loop goes on at once, and a later signal's sound
    // cuts off one that is still playing.
    if (row >= 0 && row < 4 && setup.AlertSounds[row].OnOff && !setup.AlertSounds[row].File.IsEmpty())
      ::PlaySound(setup.AlertSounds[row].File, nullptr, SND_ASYNC | SND_FILENAME);
  }

  if (axis19 && tickKind && nFlags == 2) SetSystemReport(this, kReportTickBar);
  // Sent after every completed pass, with or without signals, so the host also learns of a check
  // that examined nothing.
  ModifyMonitorInfo(kMonitorSystemPosition, examined);
  if (examined) {
    SetSystemReportInfo(1);
    SetSystemReport(this, kReportSignalsExamined);
  } else {
    SetSystemReport(this, kReportNoSignal);
  }
  ResetTradeSignalList(&raise);
  return 1;
}

// ---- The host's strategy monitor and text messages ---------------------------------------------

void CSysTradeMain::ModifyMonitorInfo(int nCode, int nValue) {
  CIFSystemChart* host = GetHost();
  if (host == nullptr) return;
  // Handled before the main series is looked up, so the host can drop its entry even when the
  // window has no series or strategy left.
  if (nCode == kMonitorSystemReset) {
    host->TivDeleteSystem(GetSafeHwnd());
    return;
  }
  if (nCode != kMonitorSystemRunEnded && nCode != kMonitorSystemPosition) return;
  CStockBase* stock = GetMainStockObject();
  CSystemBase* system = stock ? stock->GetSystemObject() : nullptr;
  if (system == nullptr) return;
  if (nCode == kMonitorSystemPosition) {
    CPtrArray sequences;
    // The copied sequences belong to this method and are freed right after both calls, so their
    // pointers are valid for the receivers only during those calls.
    system->CopySignalSeqCore(&sequences);
    host->TivModifySystemPosition(system->GetOpenContract(), nValue, &sequences, GetSafeHwnd());
    OnRiseIncompletionSignal(&sequences);
    FreeSequences(sequences);
    return;
  }
  const SYSTRADE_INFO* info = system->GetSysTradeInfo();
  const SYSTRADE_SETUP& setup = info->Setup;
  SYSTEM_MONITOR_INFO record;
  record.Excute = setup.Excute;
  record.MultiAccount = setup.MultiAccount;
  record.OpenContracts = system->GetOpenContract();
  record.Start = setup.Start;
  record.EnterPrice = setup.EnterPrice;
  record.ExitPrice = setup.ExitPrice;
  record.Host = host;
  record.ExtInfo = setup.ExtInfo;
  record.Window = GetSafeHwnd();
  std::memcpy(record.Code, info->CodeInfo.shortCode, sizeof record.Code);
  record.SymbolName = stock->GetStockName();
  record.PeriodText = stock->GetPeriodString();
  record.StrategyName = info->Name;
  // A single account is named only when MultiAccount is 0, and it is the first in the list;
  // otherwise the account fields keep their initial content.
  if (setup.MultiAccount == 0 && setup.AccountList && setup.AccountList->GetSize() > 0) {
    const auto* account = static_cast<const M_ACCOUNT_INFO*>(setup.AccountList->GetAt(0));
    record.AccountNumber = account->Number;
    record.AccountName = account->AccountName;
  }
  record.SignalKey = setup.SignalKey;
  // The record holds a plain pointer to this array, so it must live until TivModifySystem returns;
  // then the entries are freed first and the array after them.
  record.Sequences = new CPtrArray;
  system->CopySignalSeqCore(record.Sequences);
  host->TivModifySystem(&record);
  FreeSequences(*record.Sequences);
  delete record.Sequences;
}

// Stops at the first account for which the host answers 1 and returns 1; later accounts are not
// tried. Without accounts or a host, or when no account gets that answer, it returns 0.
int CSysTradeMain::SendSMSSetting(SYSTRADE_INFO* pInfo, int nMode) {
  if (pInfo == nullptr || pInfo->Setup.AccountList == nullptr || pInfo->Setup.AccountList->GetSize() == 0) return 0;
  // Done before the host is checked, so in mode 2 the strategy is told even when no message can be
  // sent.
  if (nMode == 2)
    if (CStockBase* stock = GetMainStockObject())
      if (CSystemBase* system = stock->GetSystemObject()) system->SetForceExitSMS();
  if (GetHost() == nullptr) return 0;
  // The code is a fixed field, so its length is given explicitly and no terminating zero is
  // needed.
  const CString code(pInfo->CodeInfo.shortCode, sizeof pInfo->CodeInfo.shortCode);
  for (INT_PTR i = 0; i < pInfo->Setup.AccountList->GetSize(); ++i) {
    const auto* account = static_cast<const M_ACCOUNT_INFO*>(pInfo->Setup.AccountList->GetAt(i));
    if (GetHost()->TivSendSMS(code, account->Number, nMode) == 1) return 1;
  }
  return 0;
}

int CSysTradeMain::GetChartType() {
  int screen = 0;
  return GetChartType(screen);
}

void CSysTradeMain::TivSendSystemLog(void* pLog, int nLength, void* pExtInfo) {
  // The host uploads the log with the strategy's settings block.
  if (GetHost()) GetHost()->TivSendSystemLog(pLog, nLength, pExtInfo);
}

void CSysTradeMain::TivSetChangeTradeEXInfo(int nMode, void* pExtInfo) {
  if (GetHost()) GetHost()->TivSetChangeTradeEXInfo(nMode, pExtInfo);
}

// ---- The setting log -----------------------------------------------------------------------

BYTE* CSysTradeMain::GetSystemLog(SYSTRADE_INFO* pInfo, int& nLength, int nFull) {
  // The returned buffer belongs to the caller; it is allocated as an array, so it must be released
  // with delete[].
  return static_cast<BYTE*>(GetSystemLog(this, pInfo, nLength, nFull));
}

// Builds one fixed-position text record: a head of 294 characters, then 55 for each series other
// than the main one and 32 for each account. A null engine or settings block gives null with
// length 0.
void* CSysTradeMain::GetSystemLog(CSysTradeMain* pEngine, SYSTRADE_INFO* pInfo, int& nLength, int nMode) {
  nLength = 0;
  if (pEngine == nullptr || pInfo == nullptr) return nullptr;
  CStockBase* main = pEngine->GetMainStockObject();
  std::vector<CStockBase*> refs;
  for (POSITION pos = pEngine->m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStockBase*>(pEngine->m_StockList.GetNext(pos));
    if (stock != main) refs.push_back(stock);
  }
  const SYSTRADE_SETUP& setup = pInfo->Setup;
  const int accounts = setup.AccountList ? static_cast<int>(setup.AccountList->GetSize()) : 0;
  // Two further series and one account give 294 + 110 + 32 = 436. The offsets used below must add
  // up to the same sum, or the writes would run past the buffer.
  const int length = 294 + 55 * static_cast<int>(refs.size()) + 32 * accounts;
  char* r = new char[static_cast<size_t>(length) + 1];
  // Blanks come first because Put leaves the unused part of a field untouched. The closing zero
  // lies behind the record and is not counted in nLength.
  std::memset(r, ' ', static_cast<size_t>(length));
  r[length] = 0;

  Put(r, 0, 2, "88");
  // strnlen bounds the id at 20 characters in case it has no terminating zero; Put then takes at
  // most the first 10.
  Put(r, 2, 10, CString(m_TivUserInfo.userId, static_cast<int>(strnlen(m_TivUserInfo.userId, 20))));
  Put(r, 12, 32, pInfo->Name);
  CFileStatus status;
  const CString file = legacykit::GetCurrentDirectoryA() + "\\TivLang\\Signals\\" + pInfo->Name + ".qsg";
  // The signal file's modification time fills exactly 12 characters, 4 for the year and 2 each for
  // month, day, hour and minute. If the file can't be found, the field stays blank.
  if (CFile::GetStatus(file, status)) Put(r, 44, 12, status.m_mtime.Format("%Y%m%d%H%M"));
  char handle[16];
  // Eight hex digits are enough, since Windows window handles have just 32 significant bits even
  // in a 64-bit process.
  std::snprintf(handle, sizeof handle, "%08x",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(pEngine->GetSafeHwnd())));
  Put(r, 56, 8, handle);
  const CODE_INFO* code = main ? main->GetChartCodeTable() : nullptr;
  if (code) std::memcpy(r + 64, code->shortCode, 40);
  const int kind = main ? main->GetChartPeriodKind() : 0;
  PutDigit(r, 104, main ? main->GetChartKind() : 0);
  PutDigit(r, 105, kind);
  PutNumber(r, 106, 3, LogPeriod(kind, main ? main->GetChartPeriod() : 0));
  PutNumber(r, 109, 10, main ? main->GetDataReqCnt() : 0);
  PutDigit(r, 119, nMode);
  PutDigit(r, 120, setup.Start);
  const TRADE_INFO& t = setup.Trade;
  PutDigit(r, 121, t.PyramidingMode);
  PutNumber(r, 122, 12, t.EntryLimit);
  PutNumber(r, 134, 12, t.ContractLimit);
  PutNumber(r, 146, 12, t.FixedContracts);
  PutDigit(r, 158, t.StopTiming);
  PutDigit(r, 159, t.StopLoss.Enabled);
  PutDigit(r, 160, t.StopTrailing.Enabled);
  PutDigit(r, 161, t.StopProfitTarget.Enabled);
  PutDigit(r, 162, t.StopInactivity.Enabled);
  PutDigit(r, 163, t.StopEndOfDay.Enabled);
  PutNumber(r, 164, 6, t.StopEndOfDay.Time);
  PutNumber(r, 170, 2, setup.EnterPrice);
  PutNumber(r, 172, 2, setup.ExitPrice);
  // Positions 174 to 261 before this field, and 286 to 293 before the series blocks, are not
  // written and stay blank.
  Put(r, 262, 13, setup.SignalKey);
  PutDigit(r, 275, main ? static_cast<int>(main->GetMarketKind()) : 0);
  PutNumber(r, 276, 2, static_cast<long long>(refs.size()));
  PutNumber(r, 278, 4, setup.MultiAccount);
  PutNumber(r, 282, 4, accounts);
  int at = 294;
  // Each block takes 40 + 1 + 3 + 10 + 1 = 55 characters, which is the step added to the position
  // and the figure in the length above.
  for (CStockBase* ref : refs) {
    Put(r, at, 40, ref->GetFullCode());
    const int refKind = ref->GetChartPeriodKind();
    PutDigit(r, at + 40, refKind);
    PutNumber(r, at + 41, 3, LogPeriod(refKind, ref->GetChartPeriod()));
    PutNumber(r, at + 44, 10, ref->GetDataReqCnt());
    PutDigit(r, at + 54, static_cast<int>(ref->GetMarketKind()));
    at += 55;
  }
  for (int i = 0; i < accounts; ++i) {
    const auto* account = static_cast<const M_ACCOUNT_INFO*>(setup.AccountList->GetAt(i));
    // With MultiAccount set, each account brings its own quantity; otherwise all get the
    // strategy's fixed contract count. The 12 digits and the 20 characters of the number make up
    // the step of 32.
    PutNumber(r, at, 12, setup.MultiAccount ? account->Quantity : t.FixedContracts);
    Put(r, at + 12, 20, account->Number);
    at += 32;
  }
  nLength = length;
  return r;
}
