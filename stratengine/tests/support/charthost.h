#pragma once
// Test stand-ins of a strategy chart: a chart host that answers bar and price-master
// requests from the demo market data page by page, and an engine window with a main code,
// reference codes and a signal-system request that records its loading-progress messages.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stratengine/stratengine.h"

namespace hostsim {
class MarketData;
}
namespace instruments {
struct InstrumentSet;
}

namespace charttest {

// The demo instruments (loaded once) and their market data on a fixed trading date.
const instruments::InstrumentSet& Instruments();
const hostsim::MarketData& Market();
constexpr int kTradingDate = 20261216;

// A code record of a demo instrument; false for an unknown code.
bool MakeCodeInfo(const char* code, CODE_INFO& out);

// A host with the defaults of every operation. Bar requests are queued and answered by
// Deliver: newest page first, 1000 bars a page, each page through SetChartData.
class TestChartHost : public CIFSystemChart {
 public:
  struct Request {
    int kind = 0;
    BAR_REQUEST bars{};
    SIGNAL_SYSTEM_REQUEST signal{};
    PRICE_MASTER_REQUEST price{};
    HWND hWnd = nullptr;
  };
  std::vector<Request> requests;   // every request, in order
  std::deque<Request> pending;     // bar and price requests not yet answered
  int acceptRequests = 1;          // TivRequestData's answer
  int userInfoAnswer = 1;
  int userInfoCalls = 0;
  int mainFrameRequests = 0;
  int pageSize = 1000;
  // The answer to a signal-system request (its 52-byte head and body); none while empty.
  std::vector<char> signalSystemAnswer;
  TIV_USERINFO user{};
  // The session high, low and direction marker that bar answers carry (D1, D2, C1).
  double replyHigh = 0, replyLow = 0;
  char replyMarker = 0;

  // Answers the queued requests, those the answers raise too; at most nLimit of them.
  int Deliver(int nLimit = 50);
  // The pages of a bar answer, newest first, as Deliver hands them over.
  std::vector<std::vector<BAR_RECORD>> Pages(const BAR_REQUEST& request) const;

  // Every registration: its mode and codes (trailing blanks removed).
  struct Registration {
    int mode = 0;
    std::vector<std::string> codes;
  };
  std::vector<Registration> registrations;
  int TivRegisterRealCodes(void* pRecord) override;
  int TivRequestData(void* pRequest) override;
  void TivGetCodeSelect(CString& s, int) override { s.Empty(); }
  int TivGetCodeInfo(const char* pszCode, CODE_INFO* pOut) override;
  int TivGetPriceStepTable(const char*, CPtrArray*) override { return 0; }
  HWND TivGetToolBarControl(HWND, int) override { return nullptr; }
  void TivSetCodeText(int, const char*, int) override {}
  int TivSetRequestInfo(int, int, int, int, int, int, int, int) override { return 0; }
  int TivGetUserInfo(TIV_USERINFO* pInfo) override;
  void TivGetAccountInfo(const char*, CPtrArray*) override {}
  void TivGetOrderKind(const char*, CPtrArray*, long) override {}
  void TivGetMailGroups(CPtrArray*, int* pShown) override {
    if (pShown) *pShown = 0;
  }
  int TivCheckPassword(const char*, const char*) override { return 0; }
  int TivCheckAccountInfo(void*, void*) override { return 0; }
  int TivSendPointPrice(int, double) override { return 0; }
  // What the engine raised: the signal record's fields and whether a log came with it.
  struct Raised {
    int type = 0, incomplete = 0, contracts = 0, orderKind = 0, accounts = 0;
    LONGLONG time = 0;
    double price = 0;
    double current = 0, upper = 0, lower = 0;  // the price fields the order is priced by
    int enterPrice = 0, exitPrice = 0;          // the settings' price kinds
    std::string name, key;
    bool log = false;
    TIVLOG_INFO settings;
  };
  std::vector<Raised> raised;
  std::vector<std::pair<int, int>> positions;  // open contracts and value of each 6029
  int monitorRecords = 0, systemDeletes = 0;
  std::vector<std::string> smsAccounts;
  std::deque<int> smsAnswers;  // TivSendSMS's answers in turn, then 0
  std::string systemLog;       // the last log sent
  void TivSetRiseSignal(void* pSignal, void* pLog) override;
  void TivDeleteSystem(HWND) override { ++systemDeletes; }
  int TivModifySystem(SYSTEM_MONITOR_INFO*) override {
    ++monitorRecords;
    return 0;
  }
  void TivModifySystemPosition(int nOpen, int nValue, CPtrArray*, HWND) override {
    positions.emplace_back(nOpen, nValue);
  }
  void TivGetLimitAbility(unsigned int& u) override { u = 0; }
  int TivReleaseRequests() override { return 0; }
  void TivGetBasicChartForm(CString& s, int, int& f) override {
    s.Empty();
    f = 0;
  }
  int TivMainFrameRequest() override {
    ++mainFrameRequests;
    return 0;
  }
  void TivSetNoEduSignal(int&) override {}
  void TivGetAccountPassword(const char*, CString& s) override { s.Empty(); }
  CString& TivGetReportTitle(int, CString& s) override {
    s.Empty();
    return s;
  }
  void TivNotifyChartType(int, const char*, void*) override {}
  void TivNotifyChart(const char*) override {}
  int TivCheckDropCode(int, const char*) override { return 1; }
  void* TivGetCopyTradeExtendInfo(void*, void*) override { return nullptr; }
  void* TivSetupEXSerialize(CArchive&, void*, int, int) override { return nullptr; }
  void TivSetExtendSetting(void*, int) override {}
  void TivSendSystemLog(void* pLog, int nLength, void*) override {
    systemLog.assign(static_cast<const char*>(pLog), static_cast<size_t>(nLength));
  }
  int TivSendSMS(CString, CString account, int) override {
    smsAccounts.emplace_back(account.GetString());
    if (smsAnswers.empty()) return 0;
    const int answer = smsAnswers.front();
    smsAnswers.pop_front();
    return answer;
  }
  int TivGetAddOrderKind(int, const char*, CPtrArray*, long) override { return 0; }
  int TivGetDelOrderKind(int, const char*, CPtrArray*) override { return 0; }
  int TivIsExtendPriceKind(int nKind) override { return nKind == 11 ? 1 : 0; }
  int TivCheckSMSTarget(const char*) override { return 0; }
  void TivReserved38(int) override {}
  int TivCheckOrderSetting(int, int, void*) override { return 0; }
  int TivAdjustChartProperty(CHART_PROPERTY*) override { return 0; }
  CString TivGetScreenText(CString& s, CString, int) override {
    s.Empty();
    return s;
  }
  void TivGetInterestGroupList(void*) override {}
  void TivGetItemListByInterestGroup(void*) override {}
  HWND TivGetMainWindow() override { return nullptr; }
  int TivGetInterestKind() override { return 0; }
  void TivGetKindList(void*, int) override {}
  void TivSetSharedBlock(MarketFormulaLists*, unsigned int) override {}
  void TivGetSystemOrderSettingEX(void*, void*) override {}
  void TivSetSystemOrderSettingEX(const char*, void*, void*) override {}
  void TivGetEXAutoModifyPriceKind(const char*, CPtrArray*) override {}
  int TivGetUserPriceKind(int) override { return 0; }
  int TivGetUseSettingOrderEX() override { return 0; }
  void TivSetUserPriceSetup(void*, int, int) override {}
  void TivSetSaveDefaultEXParam(void*) override {}
  void TivGetInterestGroupItems(void*) override {}
  void TivSetChangeTradeEXInfo(int, void*) override {}
  CString TivGetExtraText(CODE_INFO*) override { return CString(); }
  // Price lines, answered as the chart windows answer them: the plain chart window takes
  // every action; the chart-order window refuses a drop (action 2) and posts a copy of the
  // record to orderWindow as request 1040 of WM_TIV_MAINFRAME_REQUEST (a MAINFRAME_REQUEST
  // the receiver deletes, with the copy, through freePriceLine).
  enum PriceLineWindow { kPlainChartWindow, kChartOrderWindow };
  int priceLineWindow = kPlainChartWindow;
  HWND orderWindow = nullptr;
  std::vector<unsigned int> priceLineActions;
  std::function<void*(const void*)> copyPriceLine;  // the record's type is the chart's
  std::function<void(void*)> freePriceLine;
  std::function<void(unsigned int, const void*)> seePriceLine;  // every record offered
  // The record type the copies are made of.
  template <class Record>
  void CopyPriceLinesAs() {
    copyPriceLine = [](const void* p) -> void* { return new Record(*static_cast<const Record*>(p)); };
    freePriceLine = [](void* p) { delete static_cast<Record*>(p); };
  }
  int TivSendPriceLineInfo(unsigned int uKind, void* pInfo) override;
  int TivDropOnChart(void*, CString&, CString&) override { return 0; }
  int TivUseTradePassword() override { return 0; }
  int TivCanUseSMS() override { return 0; }
  int TivCheckOrderAccounts(const char*, CPtrArray*) override { return 1; }
  int TivGetMenuMode() override { return 0; }
  void TivGetEXTMenuItem(int, CPtrArray*) override {}
  void TivSetEXTMenuEvent(int) override {}
  void TivNotifyCursorValue(CSubCanvas*, int, HWND, double) override {}
  void TivSetPriceKindName(const char*) override {}
  int TivCheckSignalKeyAccount(const char*) override { return 0; }
  long TivSetEXTAction(int nAction, void*) override { return nAction == 109 ? 1 : 0; }
  int TivPostChartNotice(int, int) override { return 0; }
  double TivGetPriceFX(int, double* pBid, double* pAsk) override {
    if (pBid) *pBid = 0;
    if (pAsk) *pAsk = 0;
    return 0;
  }
  void TivReserved72(int, int, int) override {}
  void* TivGetCopyTradeExtendInfo2(void*, void*) override { return nullptr; }
  void TivReserved74(int, int) override {}

  virtual ~TestChartHost() = default;
};

// A series of the test engine window.
class TestStock : public CStockBase {
 public:
  CWnd* owner = nullptr;
  CODE_INFO code{};
  int periodKind = 4;  // as the load asked
  int period = 0;
  LONG marketKind = 1;
  int downRevision = 0;
  CWnd* GetMainWnd() override { return owner; }
  int GetChartPeriodKind() override { return periodKind; }
  int GetChartPeriod() override { return period; }
  LONG GetMarketKind() override { return marketKind; }
  int GetDownRevisionPriceFlag() override { return downRevision; }
  CODE_INFO* GetChartCodeTable() override { return &code; }
  int failRevision = 0;  // nonzero: revising the bars throws the out-of-memory exception
  void SetProperty(void* p) override {
    if (p) code = *static_cast<const CODE_INFO*>(p);
  }
  int SetRevisionPriceData(int nReserved, int nUpdateMode, int nQuick) override;
};

// The request and receive state of one series of the test engine window.
struct SeriesSlot {
  CString code;
  int codeKind = 0;
  int reqStatus = 0;
  int dailyStatus = 0;
  int h1 = 0, h2 = 0, recordCount = 0, lastDayIndex = 0;
  double lowest = 0, highest = 0, d1 = 0, d2 = 0;
  char c1 = 0;
  LONGLONG lastTime = 0;
  PRICE_MASTER priceMaster{};
  CPtrArray pages;
  CDataObjectArray* bars = new CDataObjectArray;
  CDataObjectArray* dailyBars = new CDataObjectArray;
  _PROPERTY_DATA property;
  CODE_INFO codeInfo{};

  SeriesSlot();
  ~SeriesSlot();
  // A series of the code: period kind and period as the property holds them, by count.
  void Set(const char* code, int periodKind, int period, int count);
  _BONG_DETAIL_DATA Bong();
};

// An engine window with the test's series; it records the progress messages it gets.
class TestEngine : public CSysTradeMain {
 public:
  struct Progress {
    WPARAM wParam;
    LPARAM lParam;
    bool sent;  // false: posted, seen while pumping
  };
  SeriesSlot main;
  std::vector<std::unique_ptr<SeriesSlot>> refs;
  CPtrArray refList;
  TIV_SIGNAL_REQINFO signal;
  bool haveSignal = false;
  int reqMode = 0;
  int notReqMode = 0;
  int viewMsg = 1;
  int signalLength = -1;
  int dataErrors = 0;
  int closeQueries = 0;
  int applyErrors = 0;
  int referenced = 0;
  int gapFill = 0;       // drawing bars in intervals without trades
  int wholeTick = 0;     // the chart view's whole-tick flag
  int notices = 0;       // real-time notices handled
  int reloads = 0;       // SetUpdateReload
  std::vector<int> reports;  // SetSystemReport codes
  std::vector<Progress> progress;
  TestStock* mainStock = nullptr;
  std::vector<std::unique_ptr<TestStock>> stocks;  // every series made

  TestEngine();
  ~TestEngine() override;
  SeriesSlot& AddRef(const char* code, int periodKind, int period, int count);
  // Pumps the window's posted messages (bounded).
  void Pump();

  CString GetMainFullCode() override { return main.code; }
  int GetMainFullCodeKind() override { return main.codeKind; }
  int GetMainReqStatus() override { return main.reqStatus; }
  void SetMainReqStatus(int n) override { main.reqStatus = n; }
  _PROPERTY_DATA GetMainPropertyData() override { return main.property; }
  CPtrArray* GetRefCodeInfoArray() override { return &refList; }
  CString GetRefFullCode(void* r) override { return static_cast<SeriesSlot*>(r)->code; }
  int GetRefFullCodeKind(void* r) override { return static_cast<SeriesSlot*>(r)->codeKind; }
  int GetRefReqStatus(void* r) override { return static_cast<SeriesSlot*>(r)->reqStatus; }
  void SetRefReqStatus(void* r, int n) override { static_cast<SeriesSlot*>(r)->reqStatus = n; }
  _PROPERTY_DATA GetRefPropertyData(void* r) override { return static_cast<SeriesSlot*>(r)->property; }
  TIV_SIGNAL_REQINFO* GetTivSignalReqInfo() override { return haveSignal ? &signal : nullptr; }
  int GetReqMode() override { return reqMode; }
  void SetReqMode(int n) override { reqMode = n; }
  void RcvDataError(int) override { ++dataErrors; }
  _BONG_DETAIL_DATA GetMainBongData() override { return main.Bong(); }
  _BONG_DETAIL_DATA GetRefBongData(void* r) override { return static_cast<SeriesSlot*>(r)->Bong(); }
  int ReferenceStock(void*) override { return ++referenced; }
  int RcvTivSignalSystem(void*, int nLength) override {
    signalLength = nLength;
    return 1;
  }
  CStockBase* NewStock() override;
  void* GetMainPropertyDataP() override { return &main.codeInfo; }
  int GetViewMsg() override { return viewMsg; }
  void MainStockApplyError() override { ++applyErrors; }
  CStockBase* GetMainStockObject() override { return mainStock; }
  void SetMainStockBase(CStockBase* s) override { mainStock = static_cast<TestStock*>(s); }
  void FinishMainStockApply(int, CStockBase*) override;
  int GetNotReqMode() override { return notReqMode; }
  void QueryCloseWnd() override { ++closeQueries; }
  int GetReqHistoryMode() override { return gapFill; }
  void SetUpdateReload(void*) override { ++reloads; }
  void SetSystemReport(CWnd*, int nCode) override { reports.push_back(nCode); }
  // Handles the thread's notices until done() or a minute, a bound for a hang (under
  // ThreadSanitizer on a full machine a day of ticks takes over 10 s); false at the limit.
  template <class Done>
  bool PumpNotices(Done done) {
    const DWORD until = ::GetTickCount() + 60000;
    while (!done()) {
      if (static_cast<int>(::GetTickCount() - until) > 0) return false;
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_SENDMESSAGE);
      Pump();
    }
    return true;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool pumping_ = false;
};

// A host of the trade settings: the accounts, price kinds, mail groups and signal-key
// caption it offers, the rights it grants, and the password checks it takes and records;
// Answer hands a check's result to the waiting receiver later, as the chart does.
class TradeChartHost : public TestChartHost {
 public:
  struct Account {
    std::string number, name, password;
    char kind = '1';
    int kindValue = 0;
  };
  struct Kind {
    std::string name;
    int kind = 0;
    int flags = 3;  // entries and exits
  };
  std::vector<Account> accounts;
  std::vector<Kind> orderKinds;            // TivGetOrderKind
  std::vector<Kind> addKinds;              // TivGetAddOrderKind, any mode
  std::vector<std::string> removedKinds;   // TivGetDelOrderKind, any mode
  std::vector<std::string> mailGroups;
  int mailShown = 0;
  std::string signalKeyCaption;            // TivGetReportTitle(kReportTitleSignalKey)
  std::string extraText;                   // TivGetExtraText
  int grantOrderRight = 0;                 // TivSetNoEduSignal's answer
  int orderRightAsks = 0;
  int takePasswordChecks = 1;              // TivCheckPassword's answer
  std::vector<std::string> checkedAccounts;  // the account of every password check
  int useTradePassword = 0;
  unsigned int limitAbility = 0;
  std::vector<std::string> smsTargets;     // accepted by TivCheckSMSTarget
  int canUseSMS = 0;
  int signalKeyAccounts = 0;               // TivCheckSignalKeyAccount's answer
  std::vector<int> extActions;             // TivSetEXTAction's codes
  int extendSettings = 0, userPriceSetups = 0;
  std::vector<int> extendKinds, userKinds;  // TivIsExtendPriceKind, TivGetUserPriceKind

  // The answer of the password check the waiting receiver asked for.
  static void Answer(int nStatus, const char* lpszMessage);

  void TivGetAccountInfo(const char*, CPtrArray* pAccounts) override;
  void TivGetOrderKind(const char*, CPtrArray* pKinds, long) override;
  int TivGetAddOrderKind(int, const char*, CPtrArray* pKinds, long) override;
  int TivGetDelOrderKind(int, const char*, CPtrArray* pKinds) override;
  void TivGetMailGroups(CPtrArray* pGroups, int* pShown) override;
  CString& TivGetReportTitle(int nKind, CString& s) override;
  CString TivGetExtraText(CODE_INFO*) override { return CString(extraText.c_str()); }
  void TivSetNoEduSignal(int& nValue) override {
    ++orderRightAsks;
    nValue = grantOrderRight;
  }
  int TivCheckPassword(const char* pszAccount, const char*) override {
    checkedAccounts.emplace_back(pszAccount ? pszAccount : "");
    return takePasswordChecks;
  }
  int TivUseTradePassword() override { return useTradePassword; }
  void TivGetLimitAbility(unsigned int& u) override { u = limitAbility; }
  int TivCheckSMSTarget(const char* pszTarget) override;
  int TivCanUseSMS() override { return canUseSMS; }
  int TivCheckSignalKeyAccount(const char*) override { return signalKeyAccounts; }
  long TivSetEXTAction(int nAction, void* p) override {
    extActions.push_back(nAction);
    return TestChartHost::TivSetEXTAction(nAction, p);
  }
  int TivIsExtendPriceKind(int nKind) override;
  int TivGetUserPriceKind(int nKind) override;
  void TivSetExtendSetting(void*, int) override { ++extendSettings; }
  void TivSetUserPriceSetup(void*, int, int) override { ++userPriceSetups; }
};

// A host of the whole settings dialog: the per-strategy block holds the additional order
// functions (nine ints) as the chart keeps them; the order and account checks answer as set
// and are counted.
class SheetChartHost : public TradeChartHost {
 public:
  static constexpr size_t kBlockBytes = 36;
  int refuseOrderSetting = 0;     // TivCheckOrderSetting's answer (1 keeps the dialog open)
  int acceptAccounts = 1;         // TivCheckOrderAccounts's answer (0 closes it as cancelled)
  int useSettingOrderEX = 1;      // TivGetUseSettingOrderEX
  std::vector<Kind> modifyKinds;  // TivGetEXAutoModifyPriceKind
  int orderSettingChecks = 0, accountChecks = 0;
  std::vector<std::vector<int>> storedSettings;  // every TivSetSystemOrderSettingEX

  // A new block: a copy of pSource (zeros without one); with pOld, pOld takes the copy.
  void* TivGetCopyTradeExtendInfo(void* pSource, void* pOld) override;
  void TivGetSystemOrderSettingEX(void* pBlock, void* pOut) override;
  void TivSetSystemOrderSettingEX(const char*, void* pBlock, void* pSettings) override;
  void TivGetEXAutoModifyPriceKind(const char*, CPtrArray* pKinds) override;
  int TivGetUseSettingOrderEX() override { return useSettingOrderEX; }
  int TivCheckOrderSetting(int, int, void*) override {
    ++orderSettingChecks;
    return refuseOrderSetting;
  }
  int TivCheckOrderAccounts(const char*, CPtrArray*) override {
    ++accountChecks;
    return acceptAccounts;
  }
};

}  // namespace charttest
