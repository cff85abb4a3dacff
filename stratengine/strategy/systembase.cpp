// The strategy object's base: settings and state, the full and update runs, and the signals
// and forced exits read from the run's per-bar table.
#include <cstring>

#include "formulaui/execution.h"
#include "legacykit.h"
#include "stratengine/bases.h"
#include "stratengine/series.h"
#include "stratengine/strategy.h"
#include "stratengine/tradepage.h"

namespace {

// The bar time on the x axis, as the series keys its bars.
LONGLONG BarTime(const DATA_OBJECT& bar) { return CSystemBase::GetBarKey(bar); }

bool IsOrderType(int type) { return type >= 1 && type <= 4; }
bool IsForcedExit(int type) { return type >= 11 && type <= 15; }
// The exit a forced exit makes of its position: long exit unless the position is short.
int ExitTypeOf(const SIGNAL_CORE& core) { return core.Side != -1 ? 2 : 4; }

// A new signal of the core at that bar time; its type and price are the caller's.
TRADE_SIGNAL* NewTradeSignal(const SIGNAL_CORE& core, LONGLONG barTime) {
  auto* signal = new TRADE_SIGNAL;
  signal->State = core.Status;
  signal->OrderKind = core.OrderKind;
  signal->Contracts = core.Contracts;
  signal->BarTime = barTime;
  signal->Name = core.Name;
  signal->Sequence = core.Sequence;
  return signal;
}

// The bars of a series that has any, their count and the last one's time; false otherwise.
bool ReadLastBar(CObject* pSeries, CDataObjectArray*& bars, int& count, LONGLONG& last) {
  auto* stock = dynamic_cast<CStockBase*>(pSeries);
  if (stock == nullptr || stock->GetMainStockDataCount() <= 0) return false;
  bars = stock->GetStockDynamicList();
  count = static_cast<int>(bars->GetSize());
  last = BarTime((*bars)[count - 1]);
  return true;
}

void FreeTradeSignals(CPtrArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<TRADE_SIGNAL*>(list.GetAt(i));
  list.RemoveAll();
}

// Pair p (0-2) of group g (0-3) of a bar's order block.
struct OrderPair {
  int32_t count;
  CPtrArray* orders;
};
OrderPair PairOf(const SIGNAL_SEQUENCE_CORE& b, int g, int p) {
  using Count = int32_t SIGNAL_SEQUENCE_CORE::*;
  using List = CPtrArray* SIGNAL_SEQUENCE_CORE::*;
  static const Count counts[12] = {
      &SIGNAL_SEQUENCE_CORE::BuyCloseCount,       &SIGNAL_SEQUENCE_CORE::BuyMarketCount,
      &SIGNAL_SEQUENCE_CORE::BuyPriceCount,       &SIGNAL_SEQUENCE_CORE::SellCloseCount,
      &SIGNAL_SEQUENCE_CORE::SellMarketCount,     &SIGNAL_SEQUENCE_CORE::SellPriceCount,
      &SIGNAL_SEQUENCE_CORE::ExitLongCloseCount,  &SIGNAL_SEQUENCE_CORE::ExitLongMarketCount,
      &SIGNAL_SEQUENCE_CORE::ExitLongPriceCount,  &SIGNAL_SEQUENCE_CORE::ExitShortCloseCount,
      &SIGNAL_SEQUENCE_CORE::ExitShortMarketCount, &SIGNAL_SEQUENCE_CORE::ExitShortPriceCount};
  static const List lists[12] = {
      &SIGNAL_SEQUENCE_CORE::BuyClose,       &SIGNAL_SEQUENCE_CORE::BuyMarket,
      &SIGNAL_SEQUENCE_CORE::BuyPrice,       &SIGNAL_SEQUENCE_CORE::SellClose,
      &SIGNAL_SEQUENCE_CORE::SellMarket,     &SIGNAL_SEQUENCE_CORE::SellPrice,
      &SIGNAL_SEQUENCE_CORE::ExitLongClose,  &SIGNAL_SEQUENCE_CORE::ExitLongMarket,
      &SIGNAL_SEQUENCE_CORE::ExitLongPrice,  &SIGNAL_SEQUENCE_CORE::ExitShortClose,
      &SIGNAL_SEQUENCE_CORE::ExitShortMarket, &SIGNAL_SEQUENCE_CORE::ExitShortPrice};
  const int i = g * 3 + p;
  return {b.*counts[i], b.*lists[i]};
}

[[noreturn]] void ThrowRunError(const char* text) { AfxThrowGeneralTivException(0, text ? text : ""); }

}  // namespace

// ---- The engine window's defaults ----------------------------------------------------------

CSystemHost::~CSystemHost() = default;
void CSystemHost::ModifyMonitorInfo(int, int) {}
int CSystemHost::GetAllStockDataExist() { return 0; }
void CSystemHost::InitTradeSignal() {}
void CSystemHost::SetStopEndOfDay(LONGLONG) {}
void CSystemHost::ResetEstimatedStops() {}
void CSystemHost::SetSignalOfLastData(CPtrArray* pSignals) {
  if (pSignals) FreeTradeSignals(*pSignals);
}
void CSystemHost::SetForceExitSignalOfLastData(CPtrArray* pSignals) {
  if (pSignals) FreeTradeSignals(*pSignals);
}
void CSystemHost::SetLastSignalSequence(int) {}
void CSystemHost::SetThreadSystemLastCalcInfo(int) {}
int CSystemHost::SendSMSSetting(SYSTRADE_INFO*, int) { return 0; }
int CSystemHost::GetChartType() { return 0; }
BYTE* CSystemHost::GetSystemLog(SYSTRADE_INFO*, int& nLength, int) {
  nLength = 0;
  return nullptr;
}
void CSystemHost::TivSetChangeTradeEXInfo(int, void*) {}
void CSystemHost::TivSendSystemLog(void*, int, void*) {}

// ---- Construction and settings -------------------------------------------------------------

CSystemBase::CSystemBase() : m_pResultList(nullptr), m_nSMSState(2), m_llLastTradeTime(0) {
  CSysTradeSettingFile::SetDefaultSysTradeInfo(&m_SysTradeInfo.Setup);
}

CSystemBase::CSystemBase(const CSystemBase& other)
    : m_pResultList(nullptr), m_nSMSState(2), m_SysTradeInfo(other.m_SysTradeInfo),
      m_llLastTradeTime(other.m_llLastTradeTime) {}

CSystemBase& CSystemBase::operator=(const CSystemBase& other) {
  if (this != &other) {
    m_SysTradeInfo = other.m_SysTradeInfo;
    m_llLastTradeTime = other.m_llLastTradeTime;
  }
  return *this;
}

CSystemBase::~CSystemBase() = default;

CObject* CSystemBase::GetStockObject() { return nullptr; }
CWnd* CSystemBase::GetMainWnd() { return nullptr; }
CExecuteLang* CSystemBase::GetExecuteLang() { return nullptr; }
CPtrArray* CSystemBase::GetHokaUnitArray() { return nullptr; }
int CSystemBase::GetInputMode() { return 0; }
void CSystemBase::SetMakeSimulationFile() {}
void CSystemBase::SetExecuteLang(CExecuteLang*, _FORMULA_BASICINFO*) {}
void CSystemBase::BaseBeforeGetResult() {}
void CSystemBase::BaseAfterGetResult() {}
void CSystemBase::BaseAfterGetResultUpdate() {}
void CSystemBase::SetTestModeBase(char) {}
char CSystemBase::GetTestModeBase() { return '0'; }

CSystemHost* CSystemBase::GetSystemHost() { return dynamic_cast<CSystemHost*>(GetMainWnd()); }

CPtrArray* CSystemBase::SignalTable() const {
  if (m_pResultList == nullptr || m_pResultList->GetSize() < 1) return nullptr;
  return static_cast<CPtrArray*>(m_pResultList->GetAt(0));
}

SYSTRADE_INFO* CSystemBase::GetSysTradeInfo() {
  if (auto* stock = dynamic_cast<CStockBase*>(GetStockObject()))
    if (const CODE_INFO* code = stock->GetChartCodeTable()) m_SysTradeInfo.CodeInfo = *code;
  return &m_SysTradeInfo;
}

void CSystemBase::SetSysTradeInfo(SYSTRADE_INFO info) {
  m_SysTradeInfo = info;
  if (auto* stock = dynamic_cast<CStockBase*>(GetStockObject()))
    if (stock->GetMainStockDataCount() > 0) m_llLastTradeTime = BarTime(*stock->GetTailStockData());
}

void CSystemBase::SetSystemTradeExcute(int nMode) {
  SYSTRADE_SETUP& s = m_SysTradeInfo.Setup;
  if (nMode != s.Excute)
    if (CSystemHost* host = GetSystemHost()) host->TivSetChangeTradeEXInfo(nMode, s.ExtInfo);
  s.Excute = nMode;
  if (nMode != 2) s.SmsOn = 0;
}

CPtrArray* CSystemBase::GetExecutePositionInfo() {
  CExecuteLang* executor = GetExecuteLang();
  return executor ? executor->GetSystemPositionInfo() : nullptr;
}

int CSystemBase::GetOpenContract() {
  CPtrArray* table = SignalTable();
  if (table == nullptr || table->GetSize() == 0) return 0;
  return static_cast<SIGNAL_RESULT*>(table->GetAt(table->GetSize() - 1))->Position;
}

// ---- Runs ----------------------------------------------------------------------------------

CPtrArray* CSystemBase::GetSystemDrawInfo() {
  m_pResultList = nullptr;
  auto* stock = dynamic_cast<CStockBase*>(GetStockObject());
  CSystemHost* host = GetSystemHost();
  if (stock == nullptr || host == nullptr) return nullptr;
  try {
    CExecuteLang* lang = GetExecuteLang();
    if (lang == nullptr || stock->GetMainStockDataCount() <= 0 ||
        (lang->GetBneedData2() && !host->GetAllStockDataExist())) {
      host->ModifyMonitorInfo(kMonitorSystemRunEnded, 0);
      return nullptr;
    }
    SetTradeStartFlag(0);
    host->InitTradeSignal();
    SYSTRADE_INFO* info = GetSysTradeInfo();

    SysLangResultInput input{};
    input.resultMode = GetInputMode();
    input.reserved = -1;
    input.barCount = GetTestModeBase() == '9' ? stock->GetLastDayIndex() + 1 : stock->GetMainStockDataCount();

    TRADE_INFO trade = info->Setup.Trade;
    if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 9 && info->CodeInfo.marketTime.marketKind == '9')
      ConvFXTradingInfo(&trade, info->CodeInfo.marketTime.exchangeRate);
    lang->SetTradeInfo(trade);
    stock->SetTivLangResultInfo(&input, 0);
    lang->SetData(&input);

    BaseBeforeGetResult();
    CPtrArray* result = lang->GetResult(&input);
    if (result == nullptr) {
      CFormulaBase::ThrowGetResultExecuteLangErrorMsg(lang);
      host->ModifyMonitorInfo(kMonitorSystemRunEnded, 0);
      return nullptr;
    }
    BaseAfterGetResult();
    SetMakeSimulationFile();
    CheckSysTradeSMSInfo();
    SysTradeSettingLogToServer(1);
    if (info->Setup.Trade.StopEndOfDay.Enabled) host->SetStopEndOfDay(lang->GetEstimatedStops());
    m_pResultList = result;
    host->ModifyMonitorInfo(kMonitorSystemRunEnded, 0);

    const LONGLONG last = BarTime(*stock->GetTailStockData());
    CPtrArray matched, signals, exits;
    const int count = GetMatchingResult(last, &matched);
    for (INT_PTR i = 0; i < matched.GetSize(); ++i) {
      const auto* core = static_cast<const SIGNAL_CORE*>(matched.GetAt(i));
      if (core->Status != 1 || !(IsOrderType(core->Type) || IsForcedExit(core->Type))) continue;
      auto* signal = NewTradeSignal(*core, last);
      signal->CurrentType = IsOrderType(core->Type) ? core->Type : ExitTypeOf(*core);
      (IsOrderType(core->Type) ? signals : exits).Add(signal);
    }
    host->SetSignalOfLastData(&signals);
    host->SetForceExitSignalOfLastData(&exits);
    FreeTradeSignals(signals);
    FreeTradeSignals(exits);
    if (count > 0) host->SetLastSignalSequence(static_cast<SIGNAL_CORE*>(matched.GetAt(count - 1))->Sequence);
    ResetSignalCoreList(&matched);
    host->SetThreadSystemLastCalcInfo(1);
    return result;
  } catch (CTivException*) {
    host->ModifyMonitorInfo(kMonitorSystemRunEnded, 0);
    throw;
  } catch (CException* e) {
    host->ModifyMonitorInfo(kMonitorSystemRunEnded, 0);
    char text[512] = {};
    e->GetErrorMessage(text, sizeof(text));
    e->Delete();
    ThrowRunError(text);
  }
}

CPtrArray* CSystemBase::GetSystemDrawInfo(int nMode, int nCount, int nFlag) {
  if (GetTestModeBase() == '9') return nullptr;
  auto* stock = dynamic_cast<CStockBase*>(GetStockObject());
  CSystemHost* host = GetSystemHost();
  CExecuteLang* lang = stock && host ? GetExecuteLang() : nullptr;
  if (lang == nullptr || (nMode != 1 && nMode != 2)) return nullptr;
  try {
    SysLangResultInput input{};
    input.resultMode = nMode;
    input.reserved = nCount;
    // The engine takes the appended count from the third value of an append run.
    input.barCount = nMode == 2 ? nCount : nFlag;
    stock->SetTivLangResultInfo(&input, 1);
    CPtrArray* result = lang->GetResult(&input);
    if (result == nullptr) {
      CFormulaBase::ThrowGetResultExecuteLangErrorMsg(lang);
      return nullptr;
    }
    m_pResultList = result;
    if (nMode == 2) BaseAfterGetResultUpdate();
    return result;
  } catch (CTivException*) {
    throw;
  } catch (CException* e) {
    char text[512] = {};
    e->GetErrorMessage(text, sizeof(text));
    e->Delete();
    ThrowRunError(text);
  }
}

// ---- Reading the result --------------------------------------------------------------------

LONGLONG CSystemBase::GetBarKey(const DATA_OBJECT& bar) {
  // Not the time of the bar's last tick: that moves while the bar forms, its results' key
  // does not.
  return legacykit::TIV_AFX_DATA::GetData().nAxisMode == 19 ? bar.alignKey : bar.firstKey;
}

int CSystemBase::GetMatchingResult(LONGLONG llTime, CPtrArray* pOut) {
  CPtrArray* table = SignalTable();
  if (table == nullptr || pOut == nullptr) return 0;
  for (INT_PTR i = table->GetSize() - 1; i >= 0; --i) {
    const auto* bar = static_cast<const SIGNAL_RESULT*>(table->GetAt(i));
    if (bar->Stamp <= 0) continue;  // not available
    if (bar->Stamp < llTime) return 0;
    if (bar->Stamp != llTime) continue;
    int n = 0;
    if (bar->Fills)
      for (INT_PTR j = 0; j < bar->Fills->GetSize(); ++j) {
        pOut->Add(new SIGNAL_CORE(*static_cast<const SIGNAL_CORE*>(bar->Fills->GetAt(j))));
        ++n;
      }
    return n;
  }
  return 0;
}

int CSystemBase::GetMatchingResult(LONGLONG llFrom, LONGLONG llTo, CPtrArray* pOut) {
  CPtrArray* table = SignalTable();
  if (table == nullptr || pOut == nullptr || llFrom == 0) return 0;
  const int forceExit = m_SysTradeInfo.Setup.Trade.StopTiming;
  int n = 0;
  for (INT_PTR i = table->GetSize() - 1; i >= 0; --i) {
    const auto* bar = static_cast<const SIGNAL_RESULT*>(table->GetAt(i));
    const LONGLONG t = bar->Stamp;
    if (t <= 0) continue;
    if (t < llFrom) break;
    if (t > llTo || bar->Fills == nullptr) continue;
    for (INT_PTR j = bar->Fills->GetSize() - 1; j >= 0; --j) {
      const auto* core = static_cast<const SIGNAL_CORE*>(bar->Fills->GetAt(j));
      if (t == llFrom) {
        // Only what the bar's close made stands on the first bar.
        if (core->OrderKind != 0 && core->OrderKind != 1) continue;
        if (core->Type == 14) continue;
        if (IsForcedExit(core->Type) && forceExit != 1) continue;
      }
      if (!IsOrderType(core->Type) && !IsForcedExit(core->Type)) continue;
      auto* pair = new SIGNAL_CORE_EX;
      pair->Time = t;
      pair->Core = new SIGNAL_CORE(*core);
      pOut->Add(pair);
      ++n;
    }
  }
  return n;
}

int CSystemBase::GetTradeSignal(CObject* pSeries, LONGLONG llFrom, LONGLONG* pLastTime, CPtrArray* pCurrent,
                                CPtrArray* pCompleted) {
  CDataObjectArray* bars = nullptr;
  int count = 0;
  LONGLONG last = 0;
  if (!ReadLastBar(pSeries, bars, count, last)) return 0;
  GetSysTradeInfo();
  if (pLastTime) *pLastTime = last;

  CPtrArray matched;
  GetMatchingResult(last, &matched);
  for (INT_PTR i = 0; i < matched.GetSize(); ++i) {
    const auto* core = static_cast<const SIGNAL_CORE*>(matched.GetAt(i));
    if (!IsOrderType(core->Type) || pCurrent == nullptr) continue;
    auto* signal = NewTradeSignal(*core, last);
    signal->CurrentType = core->Type;
    signal->CurrentPrice = core->Price;
    pCurrent->Add(signal);
  }
  ResetSignalCoreList(&matched);

  if (count >= 2 && pCompleted) {
    const LONGLONG previous = BarTime((*bars)[count - 2]);
    if (llFrom <= previous) {
      CPtrArray range;
      GetMatchingResult(llFrom, previous, &range);
      for (INT_PTR i = 0; i < range.GetSize(); ++i) {
        const auto* pair = static_cast<const SIGNAL_CORE_EX*>(range.GetAt(i));
        const SIGNAL_CORE* core = pair->Core;
        if (core->Status == 0 || !IsOrderType(core->Type)) continue;
        auto* signal = NewTradeSignal(*core, pair->Time);
        signal->CompletedType = core->Type;
        signal->CompletedPrice = core->Price;
        pCompleted->InsertAt(0, signal);
      }
      ResetSignalCoreExList(&range);
    }
  }
  return 1;
}

int CSystemBase::GetForceExitSignal(CObject* pSeries, LONGLONG llFrom, CPtrArray* pCurrent, CPtrArray* pCompleted) {
  CDataObjectArray* bars = nullptr;
  int count = 0;
  LONGLONG last = 0;
  if (!ReadLastBar(pSeries, bars, count, last)) return 0;
  GetSysTradeInfo();

  CPtrArray matched;
  GetMatchingResult(last, &matched);
  for (INT_PTR i = 0; i < matched.GetSize(); ++i) {
    const auto* core = static_cast<const SIGNAL_CORE*>(matched.GetAt(i));
    if (!IsForcedExit(core->Type) || pCurrent == nullptr) continue;
    auto* signal = NewTradeSignal(*core, last);
    signal->CurrentType = ExitTypeOf(*core);
    signal->CurrentPrice = core->Price;
    pCurrent->Add(signal);
  }
  ResetSignalCoreList(&matched);

  if (count >= 2 && pCompleted) {
    const LONGLONG previous = BarTime((*bars)[count - 2]);
    if (m_SysTradeInfo.Setup.Trade.StopTiming == 0 && llFrom != 0 && llFrom == previous) return 1;
    if (llFrom <= previous) {
      CPtrArray range;
      GetMatchingResult(llFrom, previous, &range);
      const INT_PTR looked = range.GetSize() < 12 ? range.GetSize() : 12;
      for (INT_PTR i = 0; i < looked; ++i) {
        const auto* pair = static_cast<const SIGNAL_CORE_EX*>(range.GetAt(i));
        const SIGNAL_CORE* core = pair->Core;
        if (core->Status == 0 || !IsForcedExit(core->Type)) continue;
        auto* signal = NewTradeSignal(*core, pair->Time);
        signal->CompletedType = ExitTypeOf(*core);
        signal->CompletedPrice = core->Price;
        pCompleted->InsertAt(0, signal);
      }
      ResetSignalCoreExList(&range);
    }
  }
  return 1;
}

void CSystemBase::CopySignalSeqCore(CPtrArray* pOut) {
  CPtrArray* table = SignalTable();
  if (table == nullptr || pOut == nullptr || table->GetSize() == 0) return;
  const INT_PTR newest = table->GetSize() - 1;
  const auto* bar = static_cast<const SIGNAL_RESULT*>(table->GetAt(newest));
  if (bar->Orders)
    for (int g = 0; g < 4; ++g)
      for (int p = 0; p < 2; ++p) {
        OrderPair pair = PairOf(*bar->Orders, g, p);
        CopySignalSeqCore(bar->Stamp, pOut, pair.orders, pair.count);
      }
  if (newest < 1) return;
  const auto* before = static_cast<const SIGNAL_RESULT*>(table->GetAt(newest - 1));
  if (before->Orders)
    for (int g = 0; g < 4; ++g) {
      OrderPair pair = PairOf(*before->Orders, g, 2);
      CopySignalSeqCore(before->Stamp, pOut, pair.orders, pair.count);
    }
}

void CSystemBase::CopySignalSeqCore(LONGLONG llTime, CPtrArray* pOut, CPtrArray* pOrders, int nCount) {
  if (pOut == nullptr || pOrders == nullptr) return;
  const INT_PTR n = nCount < pOrders->GetSize() ? nCount : pOrders->GetSize();
  for (INT_PTR i = 0; i < n; ++i) {
    const auto* core = static_cast<const SIGNAL_CORE*>(pOrders->GetAt(i));
    if (core == nullptr || (core->OrderKind == 1 && core->Status == 0)) continue;
    auto* s = new SEQUENCE_SIGNAL;
    s->OrderKind = core->OrderKind;
    s->Side = core->Side;
    s->Type = core->Type;
    s->Contracts = core->Contracts;
    s->CodeTable = m_SysTradeInfo.CodeInfo.codeTableRef;
    s->BarTime = llTime;
    s->Price = core->Price;
    s->Name.Format("%s", core->Name.GetString());
    pOut->Add(s);
  }
}

void CSystemBase::GetPreSignalStatus(CString& strLong, CString& strShort, SIGNAL_CORE* pCore) {
  if (pCore == nullptr || pCore->Status == 0) return;
  auto append = [](CString& text, const CString& piece) {
    if (!text.IsEmpty()) text += " ";
    text += piece;
  };
  const int type = pCore->Type;
  if (type == 1 || type == 2)
    append(strLong, legacykit::ConvertStringTable(legacykit::LoadResString(61074), type - 1));
  else if (type == 3 || type == 4)
    append(strShort, legacykit::ConvertStringTable(legacykit::LoadResString(61074), type - 1));
  else if (IsForcedExit(type))
    append(pCore->Side == 1 ? strLong : strShort,
           legacykit::ConvertStringTable(legacykit::LoadResString(61058), type - 11));
}

// ---- Notices, log and reset ----------------------------------------------------------------

void CSystemBase::CheckSysTradeSMSInfo() {
  CSystemHost* host = GetSystemHost();
  if (host == nullptr) return;
  const SYSTRADE_SETUP& s = m_SysTradeInfo.Setup;
  const bool wanted = s.Excute == 2 && s.SmsOn == 1;
  if (m_nSMSState != 1) {
    if (wanted && host->SendSMSSetting(&m_SysTradeInfo, 1)) m_nSMSState = 1;
  } else if (!wanted && host->SendSMSSetting(&m_SysTradeInfo, 2)) {
    m_nSMSState = 2;
  }
}

void CSystemBase::SysTradeSettingLogToServer(int nFull) {
  CSystemHost* host = GetSystemHost();
  if (host == nullptr || host->GetChartType() != 0) return;
  if (nFull != 0 && m_SysTradeInfo.Setup.Excute != 2) return;
  int length = 0;
  BYTE* log = host->GetSystemLog(&m_SysTradeInfo, length, nFull);
  if (log == nullptr) return;
  host->TivSendSystemLog(log, length, m_SysTradeInfo.Setup.ExtInfo);
  delete[] log;
}

void CSystemBase::ResetSystemInfo() {
  if (m_SysTradeInfo.Setup.Excute == 2) SysTradeSettingLogToServer(0);
  if (CSystemHost* host = GetSystemHost()) {
    host->ModifyMonitorInfo(kMonitorSystemReset, 0);
    host->ResetEstimatedStops();
  }
  ResetAccountInfo();
  ::operator delete(m_SysTradeInfo.Setup.ExtInfo);
  m_SysTradeInfo.Setup.ExtInfo = nullptr;
}

void CSystemBase::ResetAccountInfo() {
  CSystemSettingMemePage::RemoveAllAccountInfo(m_SysTradeInfo.Setup.AccountList);
  delete m_SysTradeInfo.Setup.AccountList;
  m_SysTradeInfo.Setup.AccountList = nullptr;
}

void CSystemBase::ResetSignalCoreList(CPtrArray* pList) {
  if (pList == nullptr) return;
  for (INT_PTR i = 0; i < pList->GetSize(); ++i) delete static_cast<SIGNAL_CORE*>(pList->GetAt(i));
  pList->RemoveAll();
}

void CSystemBase::ResetSignalCoreExList(CPtrArray* pList) {
  if (pList == nullptr) return;
  for (INT_PTR i = 0; i < pList->GetSize(); ++i) {
    auto* pair = static_cast<SIGNAL_CORE_EX*>(pList->GetAt(i));
    delete pair->Core;
    delete pair;
  }
  pList->RemoveAll();
}

void CSystemBase::ConvFXTradingInfo(TRADE_INFO* p, double dRate) {
  if (p == nullptr) return;
  if (p->CommissionMethod == 1) {
    p->EntryCommission *= dRate;
    p->ExitCommission *= dRate;
  }
  if (p->SlippageMethod == 1) {
    p->EntrySlippage *= dRate;
    p->ExitSlippage *= dRate;
  }
  if (p->StopLoss.Unit == 1) p->StopLoss.Value *= dRate;
  if (p->StopTrailing.Unit == 1) p->StopTrailing.Value *= dRate;
  if (p->StopProfitTarget.Unit == 1) p->StopProfitTarget.Value *= dRate;
  if (p->StopInactivity.Unit == 1) p->StopInactivity.Value *= dRate;
}
