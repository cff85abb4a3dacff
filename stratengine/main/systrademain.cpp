/*
 * Runs the engine window from construction to destruction, turns received bars into its main
 * series and keeps a table of trade-amount limits shared by all engine windows. MainStockApply is
 * the central path: it reads the received data, fills or replaces the series, restores the
 * strategy's state and then passes the starting values on through SetThreadInfo. Many other
 * methods are plain defaults that a derived window can replace. On the way out the thread is
 * stopped before the window's lists and counters are freed.
 */
#include <cstring>
#include <vector>

#include "basekit/tivexcept.h"
#include "changecounters.h"
#include "legacykit.h"
#include "stratengine/main.h"
#include "stratengine/settings.h"

IMPLEMENT_DYNCREATE(CSysTradeMain, CWnd)

BEGIN_MESSAGE_MAP(CSysTradeMain, CWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

int CSysTradeMain::m_SysTradeCnt = 0;
// One copy serves all engine windows: SetMasterIF fills it from the first host that answers, and
// the setting log takes the user id from it.
TIV_USERINFO CSysTradeMain::m_TivUserInfo = {};
int CSysTradeMain::m_bSetUserInfo = 0;
CIFPasswordStatus* CSysTradeMain::m_pIFPass = nullptr;

void CIFPasswordStatus::RcvPasswordStatus(int, const char*) {}
void CIFPasswordStatus::RcvSignalKey(const char*, CString) {}

namespace {
void FreeSignals(CPtrArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<TRADE_SIGNAL*>(list[i]);
  list.RemoveAll();
}
// One limit per key, with maximum as the ceiling and current as the part in use. The owner is the
// window that registered the key last, and it decides whose destruction removes the entry.
struct TradeAmount {
  CString key;  // trimmed, upper case
  unsigned int maximum = 0;
  unsigned int current = 0;
  const CSysTradeMain* owner = nullptr;
};

// Touched on the GUI thread only.
std::vector<TradeAmount>& TradeAmounts() {
  // Built on first use and shared by all windows. Adding or erasing an entry can move the others,
  // so a pointer from FindAmount must not be kept beyond such a change.
  static std::vector<TradeAmount> table;
  return table;
}

// Keys match regardless of case and of surrounding blanks: " abc " and "ABC" name the same entry.
CString AmountKey(const CString& text) {
  CString key = text;
  key.Trim();
  key.MakeUpper();
  return key;
}

TradeAmount* FindAmount(const CString& text) {
  const CString key = AmountKey(text);
  for (TradeAmount& a : TradeAmounts())
    if (a.key == key) return &a;
  return nullptr;
}

}  // namespace

unsigned int CSysTradeMain::GetRemainTradeAmount(const CString& strText) {
  const TradeAmount* a = FindAmount(strText);
  // The comparison comes first because the amounts are unsigned: 10 with 4 in use leaves 6, while
  // 10 with 12 in use gives 0 instead of wrapping to a huge number. An unknown key also gives 0.
  return a && a->maximum > a->current ? a->maximum - a->current : 0;
}

unsigned int CSysTradeMain::GetMaxTradeAmount(const CString& strText) {
  const TradeAmount* a = FindAmount(strText);
  return a ? a->maximum : 0;
}

void CSysTradeMain::SetCurrentTradeAmount(const CString& strText, unsigned int uAmount) {
  // Adds to the amount in use instead of replacing it, and does not cap it at the maximum;
  // GetRemainTradeAmount copes with the excess. An unknown key is ignored.
  if (TradeAmount* a = FindAmount(strText)) a->current += uAmount;
}

void CSysTradeMain::DelTradeAmount(const CString& strText, unsigned int uAmount) {
  // Stops at 0: taking 5 from 3 would otherwise wrap around, as the amount is unsigned.
  if (TradeAmount* a = FindAmount(strText)) a->current = a->current > uAmount ? a->current - uAmount : 0;
}

void CSysTradeMain::RegisterTradeAmount(const CString& strText, unsigned int uMaximum) {
  // Registering a known key again changes the maximum and the owner but keeps the amount in use.
  // If a second window does so, the first one's DeleteTradeAmount then leaves the entry in place.
  if (TradeAmount* a = FindAmount(strText)) {
    a->maximum = uMaximum;
    a->owner = this;
    return;
  }
  TradeAmounts().push_back({AmountKey(strText), uMaximum, 0, this});
}

void CSysTradeMain::DeleteTradeAmount() {
  std::vector<TradeAmount>& table = TradeAmounts();
  // Goes backwards so that erasing an entry does not shift those still to be checked.
  for (size_t i = table.size(); i-- > 0;)
    if (table[i].owner == this) table.erase(table.begin() + static_cast<long>(i));
}

CSysTradeMain::CSysTradeMain()
    : m_DataLoad(this), m_pMasterIF(nullptr), m_uLimitAbility(0), m_lLastSignalSeq(-1), m_nResponseWaitMode(0) {
  m_ThreadLink.owner = this;
  ++m_SysTradeCnt;
}

CSysTradeMain::~CSysTradeMain() {
  // The window went without OnDestroy (or its host with it): the thread stops unregistered.
  StopThread(false);
  // Freed only after StopThread has returned. The map's keys point to series it does not own, so
  // those are left alone.
  delete m_ThreadLink.changeCounters;
  m_ThreadLink.changeCounters = nullptr;
  FreeSignals(m_CompletedSignals);
  FreeSignals(m_CompletedForceExits);
  // OnDestroy does this only when there is a main series and may not have run at all; if it did,
  // this call finds nothing more to remove.
  DeleteTradeAmount();
  --m_SysTradeCnt;
}

// The canvas's operations: neutral answers.
CString CSysTradeMain::GetMainFullCode() { return CString(); }
int CSysTradeMain::GetMainFullCodeKind() { return 0; }
int CSysTradeMain::GetMainReqStatus() { return -1; }
void CSysTradeMain::SetMainReqStatus(int) {}
_PROPERTY_DATA CSysTradeMain::GetMainPropertyData() {
  _PROPERTY_DATA p;
  p.startDayKind = 1;
  return p;
}
void CSysTradeMain::OSChangeSetting() {}
CPtrArray* CSysTradeMain::GetRefCodeInfoArray() { return nullptr; }
CString CSysTradeMain::GetRefFullCode(void*) { return CString(); }
int CSysTradeMain::GetRefFullCodeKind(void*) { return 0; }
int CSysTradeMain::GetRefReqStatus(void*) { return -1; }
void CSysTradeMain::SetRefReqStatus(void*, int) {}
// The qualified name selects this class's own version, so a derived window's main properties are
// not handed out for a reference series.
_PROPERTY_DATA CSysTradeMain::GetRefPropertyData(void*) { return CSysTradeMain::GetMainPropertyData(); }
TIV_SIGNAL_REQINFO* CSysTradeMain::GetTivSignalReqInfo() { return nullptr; }
void CSysTradeMain::SetMarketIndicatorIndex(int) {}
int CSysTradeMain::GetMarketIndicatorIndex() { return -1; }
int CSysTradeMain::IsBongType() { return 0; }
void CSysTradeMain::ResetTivSignalSystem() {}
int CSysTradeMain::GetReqMode() { return 0; }
void CSysTradeMain::SetReqMode(int) {}
int CSysTradeMain::IsLinkCanvasViewWnd() { return 1; }

// Only the first caller gets 1; while a wait is in progress, further calls return 0 and change
// nothing. ResetReponseWaitMode ends the wait.
int CSysTradeMain::SetReponseWaitMode() {
  if (m_nResponseWaitMode != 0) return 0;
  m_nResponseWaitMode = 101;
  return 1;
}

// Returns 0 without touching the cursor or the request memory when no wait is in progress. The
// memory is released only for nNotify 1.
int CSysTradeMain::ResetReponseWaitMode(int nNotify) {
  if (m_nResponseWaitMode == 0) return 0;
  m_nResponseWaitMode = 0;
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  if (nNotify == 1) ResetChartDataRequestMemory();
  return 1;
}

int CSysTradeMain::RcvNetworkError(LPCSTR) { return 1; }
void CSysTradeMain::RcvDataError(int) {}
_BONG_DETAIL_DATA CSysTradeMain::GetMainBongData() { return {}; }
_BONG_DETAIL_DATA CSysTradeMain::GetRefBongData(void*) { return {}; }
int CSysTradeMain::CheckRcvBongData(int) { return 1; }
void CSysTradeMain::ResetChartDataRequestMemory() {}
int CSysTradeMain::IsCheckBasicChartForm(const CString&) { return 0; }
int CSysTradeMain::ChkOptionSimulationData() { return 1; }
void CSysTradeMain::SetOtherChartPoint(double) {}
double CSysTradeMain::GetOtherChartPoint(int, double, double) { return 0.0; }
int CSysTradeMain::ReferenceStock(void*) { return 0; }
void CSysTradeMain::SetRefChartData(void*) {}
// The answer 0 passes the chart-type tests in CheckAndStratlab and OnDestroy.
int CSysTradeMain::GetChartType(int& nScreen) {
  nScreen = 0;
  return 0;
}
void CSysTradeMain::IsRemoveBasicChart(void*) {}
int CSysTradeMain::RcvTivSignalSystem(void*, int) { return 1; }
int CSysTradeMain::IsSerializeLoadOK() { return 1; }
void CSysTradeMain::InitMainStockApply() {}
void CSysTradeMain::FinishMainStockApply(int, CStockBase*) {}
// NewStockObject needs a derived window to supply the series; with this null, MainStockApply ends
// with 0 on a first load.
CStockBase* CSysTradeMain::NewStock() { return nullptr; }
void* CSysTradeMain::GetMainPropertyDataP() { return nullptr; }
int CSysTradeMain::GetViewMsg() { return 1; }
void CSysTradeMain::SetMainStockBase(CStockBase*) {}
void CSysTradeMain::MainStockApplyError() {}
int CSysTradeMain::FormulaChartAllDelete(int, int) { return 1; }
void CSysTradeMain::ChangePositionSystem(CSystemBase*, int) {}
int CSysTradeMain::SetRequestInit(void*, CPtrArray*) { return 0; }
int CSysTradeMain::CreateTivSignalChart(int) { return 0; }
void CSysTradeMain::SetDataLoadPage(int, int) {}
int CSysTradeMain::SetChart(void*, int, LPCSTR, LPCSTR, char) { return 0; }
void CSysTradeMain::SetUpdateReload(void*) {}
void CSysTradeMain::SetSystemReportInfo(int) {}
LONGLONG CSysTradeMain::GetXAxisLastTime(int& nValue) {
  nValue = 0;
  return 0;
}
CWnd* CSysTradeMain::GetDockStation() { return nullptr; }
int CSysTradeMain::GetReqHistoryMode() { return 0; }
int CSysTradeMain::InsertOptimizeInfo(CString, void*, CPtrArray*) { return 0; }
void CSysTradeMain::SetSimulationContinueInfo(int) {}
CWnd* CSysTradeMain::GetScreenBase() { return nullptr; }
int CSysTradeMain::IsFixedAxis() { return 0; }
void CSysTradeMain::SettingUpdateXPoint(int, int) {}
void CSysTradeMain::SetSystemReport(CWnd*, int) {}
LONGLONG CSysTradeMain::CheckRearMarket(LONGLONG, LONGLONG, int, int, void*) { return 0; }
int CSysTradeMain::GetNotReqMode() { return 0; }
void CSysTradeMain::SetMainFDatePreClose(CStockBase*) {}
void CSysTradeMain::SetRcvDataMinMax(double, double) {}
void CSysTradeMain::QueryCloseWnd() {}
void CSysTradeMain::OnRiseIncompletionSignal(CPtrArray*) {}

void CSysTradeMain::SetMasterIF(void* pHost) {
  m_pMasterIF = pHost;
  // The user data is fetched once for all windows. If the host answers 0, the flag stays clear and
  // the next SetMasterIF call asks again.
  if (m_bSetUserInfo != 0 || pHost == nullptr) return;
  memset(&m_TivUserInfo, 0, sizeof m_TivUserInfo);
  if (GetHost()->TivGetUserInfo(&m_TivUserInfo) == 0) return;
  m_bSetUserInfo = 1;
  if (m_TivUserInfo.serverDate > 0) CFormulaManager::SetServerCurrentDate(m_TivUserInfo.serverDate);
}

void* CSysTradeMain::CopyExtendSetupInfo(void* p1, void* p2) {
  return GetHost() ? GetHost()->TivGetCopyTradeExtendInfo(p1, p2) : nullptr;
}

// The series enters the list and becomes the main one only after CreateStockBase has returned.
// Null means that NewStock supplied none.
CStockBase* CSysTradeMain::NewStockObject(CDataObjectArray* pMain, CDataObjectArray* pDaily, void* pProperty) {
  CStockBase* stock = NewStock();
  if (stock == nullptr) return nullptr;
  stock->CreateStockBase(pMain, pDaily, pProperty);
  m_StockList.AddTail(stock);
  SetMainStockBase(stock);
  return stock;
}

// Gives the existing main series new data in place, so the object and pointers to it remain.
// Returns null when there is no main series or when an error was already shown here.
CStockBase* CSysTradeMain::ReplaceStock(CDataObjectArray* pMain, CDataObjectArray* pDaily, void* pProperty,
                                        int nShowMsg) {
  CStockBase* stock = GetMainStockObject();
  if (stock == nullptr) return nullptr;
  try {
    stock->ChangePropertyData(pMain, pDaily, pProperty);
  } catch (CTivException* e) {
    SetDataLoadOK();
    // With messages off, the exception goes on undeleted and the catch in MainStockApply disposes
    // of it. Otherwise it ends here and must be deleted here.
    if (nShowMsg == 0) throw;
    legacykit::ScreenMsgBox(5, 0, this, MB_ICONERROR, e->GetErrorMessage());
    e->Delete();
    return nullptr;
  }
  // The series took the received arrays, as a new one does: the window's next load must fill
  // others, or it would write into (and then free) the series' own bars.
  SetMainStockBase(stock);
  return stock;
}

// Applies a finished load to the main series and returns 1, or 0 when no series could be filled.
// Each way out after the attempt releases the request memory and uses up the kept strategy state.
int CSysTradeMain::MainStockApply() {
  InitMainStockApply();
  _BONG_DETAIL_DATA bong = GetMainBongData();
  int seedValue = 0, seedDate = 0;
  double seedClose = 0, seedVolume = 0;
  LONGLONG seedTime = 0;
  // These values are copied now because the series takes over the bar arrays further down, while
  // SetThreadInfo needs them at the end. Without bars they stay 0.
  if (bong.bars && bong.bars->GetSize() > 0) {
    const DATA_OBJECT& last = bong.bars->GetAt(bong.bars->GetSize() - 1);
    seedValue = static_cast<int>(last.ticks);
    seedDate = static_cast<int>(last.businessDate);
    seedClose = last.close;
    seedVolume = last.volume;
    if (bong.lastTime) seedTime = *bong.lastTime;
  }
  char seedMarker = '0';
  double seedHigh = 0, seedLow = 0;
  GetTrackingSeeds(bong, seedMarker, seedHigh, seedLow);
  _PROPERTY_DATA property = GetMainPropertyData();
  if (property.code) AdjustTradingPosition(property.code->tradingDirection);
  // Noted before the series is touched: it chooses between replacing and creating, and
  // FinishMainStockApply is told the same answer later.
  const int hadMain = GetMainStockObject() != nullptr ? 1 : 0;
  CheckAllRcvBongDataAfter();
  if (TIV_SIGNAL_REQINFO* sig = GetTivSignalReqInfo(); sig && sig->status == 2 && sig->kind == 4) {
    // Marked before the chart is created; if the creation returns 0, the whole signal request is
    // reset.
    sig->applied = 1;
    if (CreateTivSignalChart(0) == 0) ResetTivSignalSystem();
  }
  const int showMsg = GetViewMsg();
  if (bong.lowest && bong.highest) SetRcvDataMinMax(*bong.lowest, *bong.highest);

  CStockBase* stock = nullptr;
  try {
    void* prop = GetMainPropertyDataP();
    if (hadMain) {
      // An existing series gets its last-day index before the new bars go in; a new one can get it
      // only once it exists.
      if (bong.lastDayIndex) GetMainStockObject()->SetLastDayIndex(*bong.lastDayIndex);
      stock = ReplaceStock(bong.bars, bong.dailyBars, prop, showMsg);
    } else {
      stock = NewStockObject(bong.bars, bong.dailyBars, prop);
      if (stock && bong.lastDayIndex) stock->SetLastDayIndex(*bong.lastDayIndex);
    }
  } catch (CTivException* e) {
    ResetChartDataRequestMemory();
    RestoreKeptStrategyState(GetMainStockObject());
    if (showMsg != 0) {
      legacykit::ScreenMsgBox(5, 0, this, MB_ICONERROR, e->GetErrorMessage());
      e->Delete();
      MainStockApplyError();
      if (GetHost()) GetHost()->TivMainFrameRequest();
      return 0;
    }
    // With messages off, the error is dropped quietly and the null test below does the cleaning
    // up. Its second restore has no effect, because the kept state is already used up.
    e->Delete();
    stock = nullptr;
  }
  // Also reached when ReplaceStock has shown its own message and returned null, so no second
  // message appears here.
  if (stock == nullptr) {
    ResetChartDataRequestMemory();
    RestoreKeptStrategyState(GetMainStockObject());
    return 0;
  }
  SetMainFDatePreClose(stock);
  if (bong.priceMaster) stock->SetPriceMaster(*bong.priceMaster);
  if (GetComplexTimeZone() != 0 && property.code)
    stock->SetBaseGMTTIme(property.code->marketTime.gmtOffset - GetBaseGMTTime());
  if (bong.h1) stock->SetLastPriceChange(*bong.h1);
  // Must follow the uses of bong's pointers above, as they refer to the received data.
  ResetChartDataRequestMemory();
  ResetReponseWaitMode(1);
  if (SYSTRADE_INFO* info = GetSysTradeInfo()) {
    stock->SetSysTradeInfo(*info);
    // The flag goes to 0 first, and RestoreKeptStrategyState then sets the kept value again if the
    // same symbol was reloaded. In the reverse order the kept state would be lost.
    stock->SetTradeStartFlag(0);
  }
  RestoreKeptStrategyState(stock);
  int marketKind = property.marketTimeA;
  // A market kind of '0' in the code's market times overrides the property's value with 1.
  if (property.code && property.code->marketTime.marketKind == '0') marketKind = 1;
  SetThreadInfo(property.code, property, seedValue, seedDate, seedClose, seedTime, marketKind, seedVolume, seedMarker,
                seedHigh, seedLow);
  FinishMainStockApply(hadMain, stock);
  if (GetHost()) GetHost()->TivMainFrameRequest();
  return 1;
}

HOKA_BASIC* CSysTradeMain::GetMainHokaBasic() {
  CStockBase* stock = GetMainStockObject();
  return stock ? stock->GetHokaBasicP() : nullptr;
}

SYSTRADE_INFO* CSysTradeMain::GetSysTradeInfo() {
  CStockBase* stock = GetMainStockObject();
  return stock ? stock->GetSysTradeInfo() : nullptr;
}

CDataObjectArray* CSysTradeMain::GetCodeDataDailyDataArray() {
  CStockBase* stock = GetMainStockObject();
  return stock ? stock->GetRefDailyData2() : nullptr;
}

// A single series without bars makes the answer 0, while an empty list of series gives 1.
int CSysTradeMain::GetAllStockDataExist() {
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStockBase*>(m_StockList.GetNext(pos));
    CDataObjectArray* bars = stock->GetStockDynamicList();
    if (bars == nullptr || bars->GetSize() == 0) return 0;
  }
  return 1;
}

int CSysTradeMain::CalcFormulaDrawResult(int nMode) {
  int ok = 1;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStockBase*>(m_StockList.GetNext(pos));
    // A failure is noted but doesn't end the loop, so the remaining series are still calculated.
    if (stock->CalcFormulaDrawResult(nMode) == 0) ok = 0;
  }
  return ok;
}

void CSysTradeMain::OnDestroy() {
  if (CStockBase* stock = GetMainStockObject()) {
    m_nDestroyMode = 1;
    SetSystemReport(this, 4108);
    SYSTRADE_INFO* info = stock->GetSysTradeInfo();
    int screen = 0;
    // The text message goes out before RemoveThread and the base class's OnDestroy, while the
    // series and its settings can still be read.
    if (info && GetChartType(screen) == 0 && info->Setup.SmsOn == 1 && info->Setup.Excute == 2)
      SendSMSSetting(info, 2);
    DeleteTradeAmount();
  }
  RemoveThread();
  CWnd::OnDestroy();
}
