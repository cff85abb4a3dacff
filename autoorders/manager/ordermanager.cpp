// The strategy order manager: signal registration, pricing, delayed entries and the book watch.
#include <cstdio>
#include <cstring>

#include "autoorders/autoorders.h"
#include "manager/store.h"
#include "platform/secrets.h"
#include "platform/winnls.h"
#include "stratengine/ifsystemchart.h"
#include "stratengine/settings.h"
#include "stratengine/signals.h"
#include "symboltable/symboltable.h"

namespace {

// Prices closer than this count as equal, which absorbs binary rounding: 100.0004 equals 100,
// 100.001 does not.
constexpr double kPriceTolerance = 0.0005;

// Copies at most nWidth bytes of text into a zero-filled field, never splitting a character.
void CopyText(char* pField, size_t nWidth, const char* pszText) {
  // Steps by whole characters, which may take two bytes: with a width of 5 and three two-byte
  // characters the ends lie at 2, 4 and 6, so 4 bytes are copied. A text that fills the width
  // exactly has no NUL after it.
  std::memset(pField, 0, nWidth);
  if (!pszText) return;
  const char* p = pszText;
  while (*p) {
    const char* next = CharNext(p);
    if (next == p || static_cast<size_t>(next - pszText) > nWidth) break;
    p = next;
  }
  std::memcpy(pField, pszText, static_cast<size_t>(p - pszText));
}

// Together with the entry types 1 and 3 of GetSignalOrderPrice this makes 1 a buying entry, 2 a
// selling exit, 3 a selling entry and 4 a buying exit.
bool IsBuyType(int nType) { return nType != 2 && nType != 3; }

}  // namespace

void LogOrderManagerError(const char* what) { std::fprintf(stderr, "autoorders: %s\n", what); }

CPtrArray CSystemOrderMan::m_MonitorIFArray;

// The timer's callback only posts its message, so a due item is handled by this window on the GUI
// thread.
BEGIN_MESSAGE_MAP(CSystemOrderMan, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(kMsgOrderTimer, &CSystemOrderMan::OnNotifyTimer)
END_MESSAGE_MAP()

CSystemOrderMan::CSystemOrderMan() : m_pStore(new Store) {
  m_Timer.SetExtensionCopier(&CSystemOrderMan::CopyExtensionFor, this);
  try {
    RemoveRiseInfo();
  } catch (CException* e) {
    e->Delete();
    LogOrderManagerError("the signal report file of an earlier run could not be deleted");
    m_pStore->fileCurrent = false;  // the first signal replaces it
  }
}

// The order matters: first the notices stop, then the timer items go, as a waiting modification
// points into a record, and only then are the records wiped and freed. m_arrSignal borrows
// pointers to the same records and is just emptied. The store goes last because earlier steps
// still read it.
CSystemOrderMan::~CSystemOrderMan() {
  if (CRealTivTimer::GetNoticeWindow() == m_hWnd && m_hWnd) CRealTivTimer::SetNoticeWindow(nullptr);
  m_Timer.RemoveAll();
  try {
    RemoveRiseInfo();
  } catch (CException* e) {
    e->Delete();
    LogOrderManagerError("the signal report file could not be deleted");
  }
  for (RISE_SIGNAL_INFO* record : m_pStore->records) {
    platform::SecureWipe(record, sizeof(*record));
    delete record;
  }
  m_arrSignal.RemoveAll();
  for (INT_PTR i = 0; i < m_arrSystem.GetSize(); ++i)
    DeleteSystemMonitorInfo(static_cast<SYSTEM_MONITOR_INFO*>(m_arrSystem[i]));
  m_arrSystem.RemoveAll();
  for (INT_PTR i = 0; i < m_arrHoka.GetSize(); ++i) delete static_cast<HOKA_INFO*>(m_arrHoka[i]);
  m_arrHoka.RemoveAll();
  delete m_pStore;
}

int CSystemOrderMan::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CRealTivTimer::SetNoticeWindow(m_hWnd);
  return 0;
}

void CSystemOrderMan::OnDestroy() {
  if (CRealTivTimer::GetNoticeWindow() == m_hWnd) CRealTivTimer::SetNoticeWindow(nullptr);
  CWnd::OnDestroy();
}

// The object frees itself with its window, so it must be created with new and not touched once the
// window is destroyed.
void CSystemOrderMan::PostNcDestroy() { delete this; }

// ---- The terminal's operations: defaults ----------------------------------------------

void CSystemOrderMan::OnNotifySendMessage(RISE_SIGNAL_INFO*) {}
void CSystemOrderMan::OnReqHokaData(const char*) {}
void CSystemOrderMan::OnReqUpdateInfo(REQ_UPDATECODE*) {}
USER_ORDER* CSystemOrderMan::GetUserOrder(TRADE_EXTEND_INFO*, int) { return nullptr; }
S_ORDER_SETTING_EX* CSystemOrderMan::GetSOrderInfo(TRADE_EXTEND_INFO*) { return nullptr; }
void CSystemOrderMan::EncryptionStr(char*, int, int) {}
void CSystemOrderMan::OnSetTradeAction(EXPORT_SIGNAL_INFO*, TIVLOG_INFO*, int) {}
// With the defaults there is no user, book, current or computed price, so GetSignalOrderPrice
// gives 0 for types 1 to 4.
double CSystemOrderMan::OnGetHokaPrice(const char*, double, int, int, CODE_TABLE*) { return 0.0; }
int CSystemOrderMan::OnGetUserPriceKind(int) { return 0; }
int CSystemOrderMan::OnGetUserOrderMarketKind() { return 0; }
int CSystemOrderMan::OnGetUserPrice(const char*, double&, ORDER_SETTING*, CODE_TABLE*) { return -1; }
double CSystemOrderMan::OnGetSignalPrice(const char*, double, double, double, double, int, int, CODE_TABLE*) {
  return 0.0;
}
void CSystemOrderMan::OnSetModOrder(RISE_SIGNAL_INFO_DETAIL*) {}
// A nonzero answer keeps CheckSystemOrderAcceptFail from retrying a refused modification; an
// override returns 0 to have it sent again.
int CSystemOrderMan::OnGetCheckOrderErrorMsg(const char*) { return 1; }
TRADE_EXTEND_INFO* CSystemOrderMan::OnCopyExtendSetup(TRADE_EXTEND_INFO*) { return nullptr; }
double CSystemOrderMan::OnCheckHokaPrice(const char*, int, double, int, int, int, CODE_TABLE*) { return -1.0; }
int CSystemOrderMan::OnGetCurrentPriceKind(int) { return 0; }
int CSystemOrderMan::OnGetHokaPriceKind(int) { return 0; }
CODE_TABLE* CSystemOrderMan::OnGetCodeTable(uint32_t) { return nullptr; }

// The timer takes a plain function and an owner pointer; this step leads back to the virtual
// method. Without a copied block, a delayed entry is priced without the user's own settings.
TRADE_EXTEND_INFO* CSystemOrderMan::CopyExtensionFor(void* pOwner, TRADE_EXTEND_INFO* pBlock) {
  return static_cast<CSystemOrderMan*>(pOwner)->OnCopyExtendSetup(pBlock);
}

// ---- Prices -----------------------------------------------------------------------------

bool CSystemOrderMan::gIsEqual(double a, double b) { return (a > b ? a - b : b - a) < kPriceTolerance; }
// True when b is above a by at least the tolerance; gIsLessThan is true when b is below a. Callers
// therefore pass the limit first and the price second.
bool CSystemOrderMan::gIsGreaterThan(double a, double b) { return b - a >= kPriceTolerance; }
bool CSystemOrderMan::gIsLessThan(double a, double b) { return a - b >= kPriceTolerance; }

double CSystemOrderMan::GetCheckLimitPrice(double dPrice, double dUpper, double dLower) {
  // Both limits at 0, or both at -1, mean that there are none.
  if (gIsEqual(dUpper, dLower) && ((gIsEqual(dUpper, -1.0)) || gIsEqual(dUpper, 0.0))) return dPrice;
  // With limits 110 and 90, a price of 112 becomes 110 and 85 becomes 90. A price of 0 is not
  // raised to the lower limit, and AutoModifyOrder relies on that to see that the book gave no
  // price.
  if (gIsGreaterThan(dUpper, dPrice)) return dUpper;
  if (gIsLessThan(dLower, dPrice) && dPrice > 0) return dLower;
  return dPrice;
}

// Tries the sources in turn: the user's setting for the order kind, the book, the current price
// and last the computed signal price. A type outside 1 to 4 gets the current price.
double CSystemOrderMan::GetSignalOrderPrice(EXPORT_SIGNAL_INFO* pSignal) {
  const double dCurrent = pSignal->PriceField1;
  bool bEntry = false;
  switch (pSignal->Type) {
    case 1:
    case 3:
      bEntry = true;
      break;
    case 2:
    case 4:
      break;
    default:
      return dCurrent;
  }
  const int nBuy = IsBuyType(pSignal->Type) ? 1 : 0;
  // A reference, so a market setting also changes the kind in the signal that OnSetTradeAction
  // receives. A price kind moved by ticks changes only the local copy.
  int32_t& nKindField = bEntry ? pSignal->EnterPrice : pSignal->ExitPrice;
  int nKind = nKindField;
  CODE_TABLE* pTable = OnGetCodeTable(pSignal->CodeInfo.codeTableRef);
  const char* pszCode = pSignal->CodeInfo.shortCode;
  auto* pBlock = static_cast<TRADE_EXTEND_INFO*>(pSignal->ExtInfo);
  if (OnGetUserPriceKind(nKind) && pBlock && pSignal->OrderKind >= 1 && pSignal->OrderKind <= 4) {
    if (USER_ORDER* pOrder = GetUserOrder(pBlock, bEntry ? 1 : 0)) {
      USER_ORDER_T& side = nBuy ? pOrder->Buy : pOrder->Sell;
      // The settings hold AtStop before AtLimit, while OrderKind numbers AtLimit 3 and AtStop 4;
      // so 4 goes to slot 1 and 3 to slot 2.
      const int nSlot = pSignal->OrderKind <= 2 ? 0 : (pSignal->OrderKind == 4 ? 1 : 2);
      ORDER_SETTING* pSetting = &side.Setting[nSlot];
      if (pSetting->MarketFlag == 1) {
        nKind = OnGetUserOrderMarketKind();
        nKindField = nKind;
      } else {
        nKind = pSetting->PriceKind;
        double dPrice = dCurrent;
        if (OnGetUserPrice(pszCode, dPrice, pSetting, pTable)) return dPrice;
      }
    }
  }
  const double dBook = OnGetHokaPrice(pszCode, dCurrent, nBuy, nKind, pTable);
  if (dBook != 0.0) return dBook;
  if (OnGetCurrentPriceKind(nKind)) return dCurrent;
  return OnGetSignalPrice(pszCode, pSignal->Price, dCurrent, pSignal->PriceField4, pSignal->PriceField5, nBuy, nKind,
                          pTable);
}

HOKA_INFO* CSystemOrderMan::FindHoka(const char* pszCode, int* pIndex) {
  for (INT_PTR i = 0; i < m_arrHoka.GetSize(); ++i) {
    auto* pHoka = static_cast<HOKA_INFO*>(m_arrHoka[i]);
    // Compares all 40 bytes, so the caller must pass a full-width code field with the same
    // padding, not a short string.
    if (std::memcmp(pHoka->Code, pszCode, sizeof(pHoka->Code)) == 0) {
      if (pIndex) *pIndex = static_cast<int>(i);
      return pHoka;
    }
  }
  return nullptr;
}

double CSystemOrderMan::GetHokaPriceEX(const char* pszCode, double dDefault, int nLevel, int nSide,
                                       CODE_TABLE* pTable) {
  HOKA_INFO* pHoka = pszCode ? FindHoka(pszCode) : nullptr;
  if (!pHoka || nLevel < 1 || nLevel > 5) return dDefault;
  const int nColumn = nSide == 1 ? 0 : 1;
  int nAt = nLevel;
  int nSteps = 0;
  int nPrice = pHoka->Level[nAt - 1][nColumn];
  // An empty level falls back towards level 1. Asked for level 3 with 3 and 2 empty, it takes
  // level 1 after 2 steps; if that is empty too, the steps become 3, which tells the check that no
  // level had a price.
  while (nPrice == 0 && nAt > 1) {
    --nAt;
    ++nSteps;
    nPrice = pHoka->Level[nAt - 1][nColumn];
  }
  if (nPrice == 0) nSteps = nLevel;
  return OnCheckHokaPrice(pszCode, nPrice, dDefault, nSteps, nLevel, nSide, pTable);
}

void CSystemOrderMan::OnSetHokaData(HOKA_INFO* pSource) {
  if (!pSource) return;
  // Only the prices are taken over; the reference count stays, and a symbol that is not watched is
  // ignored.
  if (HOKA_INFO* pHoka = FindHoka(pSource->Code)) std::memcpy(pHoka->Level, pSource->Level, sizeof(pHoka->Level));
}

// ---- Charts -----------------------------------------------------------------------------

CIFSystemChart* CSystemOrderMan::GetSystemChart(uint32_t nRef) {
  // References are list positions plus 1, so 0 can mean no chart. A forgotten chart leaves a null
  // slot, which keeps the references held in other records valid.
  if (nRef == 0 || nRef > m_pStore->charts.size()) return nullptr;
  return m_pStore->charts[nRef - 1];
}

uint32_t CSystemOrderMan::GetSystemChartRef(CIFSystemChart* pChart) {
  if (!pChart) return 0;
  for (size_t i = 0; i < m_pStore->charts.size(); ++i)
    if (m_pStore->charts[i] == pChart) return static_cast<uint32_t>(i + 1);
  m_pStore->charts.push_back(pChart);
  return static_cast<uint32_t>(m_pStore->charts.size());
}

void CSystemOrderMan::ForgetSystemChart(CIFSystemChart* pChart) {
  if (!pChart) return;
  uint32_t nRef = 0;
  for (size_t i = 0; i < m_pStore->charts.size(); ++i)
    if (m_pStore->charts[i] == pChart) {
      m_pStore->charts[i] = nullptr;
      nRef = static_cast<uint32_t>(i + 1);
    }
  // Pending delayed entries of the chart go without an order.
  for (INT_PTR i = m_Timer.Items().GetSize() - 1; i >= 0; --i) {
    // The walk runs backwards because Remove shortens the array.
    auto* pItem = static_cast<TIMER_ITEM*>(m_Timer.Items()[i]);
    if (pItem->kind == kTimerDelayedEntry && pItem->chart == pChart) m_Timer.Remove(pItem->id);
  }
  if (nRef == 0) return;
  // Its orders' automatic modifications stop as when the strategy is removed.
  std::vector<uint32_t> windows;
  for (RISE_SIGNAL_INFO* pRecord : m_pStore->records)
    if (pRecord->Detail.ChartRef == nRef) {
      bool seen = false;
      for (uint32_t w : windows) seen = seen || w == pRecord->Detail.ChartWindow;
      if (!seen) windows.push_back(pRecord->Detail.ChartWindow);
    }
  for (uint32_t w : windows) SetModifySystemOrderByHwnd(reinterpret_cast<HWND>(static_cast<uintptr_t>(w)), 6);
}

void CSystemOrderMan::SetModifySystemOrderByHwnd(HWND hChart, int nState) {
  // The record has room for 32 bits of the handle, so the comparison uses the same cut.
  const uint32_t nWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hChart));
  for (RISE_SIGNAL_INFO* pRecord : m_pStore->records) {
    RISE_SIGNAL_INFO_DETAIL& detail = pRecord->Detail;
    if (detail.ChartWindow != nWindow || !detail.AutoModify || detail.Status == 13) continue;
    detail.ModifyState = nState;
    if (detail.SignalSeq >= 10000) m_Timer.Remove(detail.SignalSeq);
    UpdateRiseSignal(pRecord);
  }
}

int CSystemOrderMan::NextPendingKey() {
  const int nKey = m_pStore->nextPendingKey;
  // Keys count down and start over at -2, leaving out -1, which stands for no sequence number.
  // Being negative, they cannot meet the sequence numbers from 10000 up.
  m_pStore->nextPendingKey = nKey <= -0x7fffff00 ? -2 : nKey - 1;
  return nKey;
}

// ---- Signals ----------------------------------------------------------------------------

void CSystemOrderMan::AddRiseSignalInfo(CIFSystemChart* pChart, EXPORT_SIGNAL_INFO* pSignal, TIVLOG_INFO* pLog) {
  if (!pChart || !pSignal || !pLog) return;
  // The signal is recorded, written to the file and shown whatever its order mode; the end of the
  // method decides whether an order goes out now, later or not at all. From push_back on the store
  // owns the record.
  auto* pRecord = new RISE_SIGNAL_INFO;
  std::memset(pRecord, 0, sizeof(*pRecord));
  RISE_SIGNAL_INFO_DETAIL& detail = pRecord->Detail;
  std::memcpy(detail.Code, pSignal->CodeInfo.shortCode, sizeof(detail.Code));
  detail.CodeTableRef = pSignal->CodeInfo.codeTableRef;
  detail.Status = pSignal->Incomplete;
  detail.SignalSeq = -1;
  detail.Quantity = pSignal->Contracts;
  pRecord->OrderMode = pSignal->Excute;
  pRecord->AccountCount = static_cast<int32_t>(pSignal->Accounts.GetSize());
  detail.SignalType = pSignal->Type;
  detail.ChartRef = GetSystemChartRef(pChart);
  detail.ChartWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pSignal->Window));
  pRecord->OrderKind = pSignal->OrderKind;
  pRecord->PriceDecimals = pSignal->CodeInfo.priceDecimals;
  pRecord->SignalPrice = pSignal->Price;
  CopyText(pRecord->SymbolName, sizeof(pRecord->SymbolName),
           CString(pSignal->CodeInfo.name, static_cast<int>(strnlen(pSignal->CodeInfo.name, 52))).GetString());
  CopyText(pRecord->SignalName, sizeof(pRecord->SignalName), pSignal->SignalName.GetString());
  CopyText(pRecord->StrategyName, sizeof(pRecord->StrategyName), pSignal->StrategyName.GetString());
  CopyText(pRecord->Period, sizeof(pRecord->Period), pSignal->PeriodText.GetString());
  pRecord->SignalTime = static_cast<double>(pSignal->Time / 100);

  int nSeq = -1;
  // Only a single account gets a sequence number, by which answers and timers find the signal
  // again. With several it stays -1 and the account and password stay zero.
  if (pSignal->Accounts.GetSize() == 1) {
    nSeq = OnGetSignalSeqNumber();
    detail.SignalSeq = nSeq;
    if (auto* pAccount = static_cast<M_ACCOUNT_INFO*>(pSignal->Accounts[0])) {
      size_t n = 0;
      for (const char* p = pAccount->Number.GetString(); *p && n < sizeof(detail.Account); ++p)
        if (*p != '-') detail.Account[n++] = *p;
      std::strncpy(detail.Password, pAccount->Password.GetString(), sizeof(detail.Password));
    }
  }
  auto* pBlock = static_cast<TRADE_EXTEND_INFO*>(pSignal->ExtInfo);
  S_ORDER_SETTING_EX* pSetting = pBlock ? GetSOrderInfo(pBlock) : nullptr;
  const bool bDelayed = pSetting && pSetting->DelayEntry && IsEntry(pSignal->Type);
  pRecord->EntryDelay = bDelayed ? pSetting->DelaySeconds : 0;
  if (CODE_TABLE* pTable = OnGetCodeTable(detail.CodeTableRef)) {
    // With a maximum of 500, 501 contracts are marked and 500 are not; a maximum of 0 sets no
    // limit. The mark replaces the status set above and does not stop the order.
    if (pTable->nMaxLimitOrderVolume > 0 && pTable->nMaxLimitOrderVolume < pSignal->Contracts) detail.Status = 14;
  }
  if (pRecord->OrderMode != 0 && pSetting) {
    detail.AutoModify = pSetting->AutoModify;
    detail.FirstOn = pSetting->FirstModify;
    detail.FirstDelay = pSetting->FirstSeconds;
    detail.FirstPriceKind = pSetting->FirstPriceKind;
    detail.SecondOn = pSetting->SecondModify;
    detail.SecondDelay = pSetting->SecondSeconds;
    detail.SecondPriceKind = pSetting->SecondPriceKind;
  }
  // Must be taken before the record is added: the third record has two before it and starts at
  // byte 1200.
  detail.FilePos = static_cast<int32_t>(m_pStore->records.size() * sizeof(RISE_SIGNAL_INFO));
  m_pStore->records.push_back(pRecord);
  // The list is read back as RISE_SIGNAL_INFO_DETAIL pointers, which works because the detail is
  // the record's first member.
  if (pRecord->OrderMode != 0) m_arrSignal.Add(pRecord);
  AppendToFile(pRecord);
  if (pRecord->OrderMode == 0) platform::SecureWipe(detail.Password, sizeof(detail.Password));  // no order needs it
  NotifyRecord(kNoticeRiseSignal, pRecord);

  if (pSignal->Incomplete == 1 || pRecord->OrderMode == 0) return;
  if (pRecord->OrderMode == 2 && bDelayed) {
    // Signals with several accounts share -1, and the timer refuses an id already pending, so
    // these get a key of their own.
    const int nKey = nSeq >= 10000 ? nSeq : NextPendingKey();
    // Computed in 64 bits: 5 seconds gives 5000, and a delay too long for UINT is refused instead
    // of wrapping to a short one.
    const long long llDelay = static_cast<long long>(pSetting->DelaySeconds) * 1000;
    if (llDelay < 0 || llDelay > 0xffffffffLL ||
        !m_Timer.Add(nKey, static_cast<UINT>(llDelay), kTimerDelayedEntry, pChart, pSignal, pLog, nullptr))
      LogOrderManagerError("a delayed entry could not be scheduled; the signal sends no order");
    return;
  }
  // The record already holds the signal's own price; from here on Price is the order price.
  pSignal->Price = GetCheckLimitPrice(GetSignalOrderPrice(pSignal), pSignal->PriceField4, pSignal->PriceField5);
  OnSetTradeAction(pSignal, pLog, nSeq);
}

LRESULT CSystemOrderMan::OnNotifyTimer(WPARAM wParam, LPARAM) {
  TIMER_ITEM* pItem = m_Timer.FindBySerial(static_cast<unsigned>(wParam));
  if (!pItem) return 0;  // removed after its notice was posted
  if (pItem->kind != kTimerDelayedEntry && pItem->kind != kTimerAutoModify) return 0;
  // Keys from NextPendingKey become -1, which passes the next check because it is huge as an
  // unsigned number.
  const int nSeq = pItem->id < 0 ? -1 : pItem->id;
  if (static_cast<unsigned>(nSeq) < 10000u) return 0;
  const int nId = pItem->id;
  if (pItem->kind == kTimerDelayedEntry) {
    EXPORT_SIGNAL_INFO* pCopy = pItem->signal;
    double dUpper = 0, dLower = 0;
    // Prices from the time of the signal are out of date after the delay, so the order is priced
    // anew. The chart still exists, since ForgetSystemChart removes the pending entries of a chart
    // that goes.
    const double dCurrent = pItem->chart->TivGetPriceFX(
        static_cast<int>(reinterpret_cast<uintptr_t>(pCopy->Window)), &dUpper, &dLower);
    pCopy->PriceField1 = dCurrent;
    pCopy->Price = GetCheckLimitPrice(GetSignalOrderPrice(pCopy), dUpper, dLower);
    OnSetTradeAction(pCopy, pItem->log, nSeq);
  } else {
    AutoModifyOrder(pItem->detail);
  }
  // The item holds the signal and log copies, so it is removed only after their use. The id was
  // saved because the calls above may already have removed the item; an unknown id does nothing.
  m_Timer.Remove(nId);
  return 0;
}
