#pragma once
// CWrapSpotWnd: the hidden window that hosts one running strategy of the automation screen.
// It owns the strategy's engine facade and is the engine's ISpotCoreManager: data requests
// become data-server requests and real-time registrations of the main window, orders become
// order frames on the terminal's order road, and replies, updates, order answers, fills and
// account changes go back into the engine. A child of the strategy play window; everything
// runs on the GUI thread but the real-time receiver, which signals the host with a sent
// WM_TIVSPOT_REAL_UPDATE.
#include "autoengine/wrapspotcore.h"
#include "platform/afx.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "platform/msxml.h"

#ifndef AUTOPANEL_API
#define AUTOPANEL_API PLATFORM_EXPORT
#endif

class CCurPriceUpdateRcvThread;
class COptionSiseWnd;
class CScreenBase;
class CTradeManger;
struct CODE_TABLE;
struct GWMICHE_ITEM;
struct TRADE_NOTIFY_HEADER;


namespace autopanel {
constexpr int kPopupRequestCode = 23;        // WM_TIV_MAINFRAME_REQUEST code of a pop-up window
constexpr UINT kOptionInfoFirstId = 10241;   // control id of the first option information window
constexpr int kFirstRefusalNumber = -100000;  // number of the first order the hosts refuse
}  // namespace autopanel

// What the host tells its play window of every order it handled, sent or not.
struct SPOT_ORDER_NOTE {
  CString strStrategyName;
  CString strAccount;
  int nOrderClass;     // 0 buy, 1 sell, 2 modify, 3 cancel, 4 exit long, 5 exit short; -1 unknown
  int nQuantity;
  double dPrice;
  CODE_TABLE* pCode;   // may be null
  int nOrderNumber;    // sequence number; its negative after a refusal by the main window; 0
                       // when orders are off; a refusal number after the host's refusal
  int nApplyMode;
};

class CWrapSpotWnd;

// A pop-up window request to the screen (WM_TIV_MAINFRAME_REQUEST code 23).
struct POPUP_WND_REQ {
  int nWindowKind;     // 0 chart, 1 grid
  int nAction;         // 1 open, 0 close every pop-up window of the host
  const char* pszTitle;
  CWrapSpotWnd* pHost;
  void* pRequest;      // chart: the SPOT_CHART_REQ; grid: the SPOT_GRID_REQ
  CWnd* pCreated;      // out: the window made (grids)
};

class AUTOPANEL_API CWrapSpotWnd : public CWnd, public ISpotCoreManager {
  DECLARE_DYNAMIC(CWrapSpotWnd)
 public:
  CWrapSpotWnd();
  ~CWrapSpotWnd() override;

  // Asks the main window for the trade manager, keeps the path and the strategy name (the
  // file's name without folder and extension) and creates the hidden child; the engine is
  // loaded as the window is created. FALSE when the strategy cannot be loaded.
  BOOL Create(LPCSTR lpszName, LPCSTR lpszPath, CWnd* pParent);

  int Run();
  void Play();
  void Pause();
  int IsPaused();
  // The engine's run state (CWrapSpotCore::RunState) and the row's text of it: a word, and
  // the stop's or error's line and text, else the latest message.
  int GetRunState();
  CString RunStateText();
  // The play window shows the state again.
  void TellRunState();
  void SetLatestMessage(const CString& strText) { m_strLatestMessage = strText; }
  // 0 test, 1 alert, 2 automatic orders; entering or leaving 2 sends a run report.
  void SetApplyMode(int nMode);
  int GetApplyMode() const { return m_nApplyMode; }
  void SetScreen(CScreenBase* pScreen) { m_pScreen = pScreen; }
  CScreenBase* GetScreen() const { return m_pScreen; }

  void GetStocks(CStringArray& arStocks);
  void GetAccounts(CStringArray& arAccounts);
  void GetAccounts(CPtrArray& arAccounts);
  void GetOptions(CPtrArray& arOptions);
  CPtrArray* GetInputVars();
  void OnUpdateAccount(CString strAccount, CString strA, CString strB, long nValue);

  // The input variables and account bindings under parent; loading answers 1 only when the
  // saved elements matched as many engine items as there are saved elements.
  void SaveStrategySettings(const IXMLDOMDocument2Ptr& document, const IXMLDOMElementPtr& parent);
  int LoadStrategySettings(const IXMLDOMDocument2Ptr& document, const IXMLDOMElementPtr& parent);

  CString GetStrategyName() const { return m_strStrategyName; }
  void SetStrategyName(const CString& strName) { m_strStrategyName = strName; }
  CString GetPath() const { return m_strPath; }
  CWrapSpotCore* GetCore() const { return m_pCore; }
  int IsRunning() const { return m_bRunning; }
  CTradeManger* GetTradeManager() const { return m_pTradeManager; }
  COptionSiseWnd* GetOptionSiseWnd() const { return m_pOptionSiseWnd; }
  int GetOptionInfoCount() const { return static_cast<int>(m_arOptionInfoWnds.GetSize()); }
  CCurPriceUpdateRcvThread* GetUpdateThread() const { return m_pUpdateThread; }

  // Real-time registration of a symbol (by record, else by its code and exchange fields):
  // 1 sent, 0 not (unknown symbol, or a symbol of market 'G').
  int RegisterReal(CODE_TABLE* pCode, const char* pszName, const char* pszCode, int bOn);
  // The registered keys: 31-character code, 9-character exchange, the decimals digit.
  const CStringArray& GetRealKeys() const { return m_arRealKeys; }
  int GetPendingChartCount() const { return static_cast<int>(m_arPendingCharts.GetSize()); }

  // The number the next refused order gets (shared by every host of the process).
  static int PeekRefusalNumber();

  // ---- ISpotCoreManager ----
  int RequestData(SPOT_DATA_REQ* pReq) override;
  int SendOrder(SPOT_ORDER_REQ* pReq) override;
  void PrintMessage(const char* lpszText) override;
  int CreateChartWnd(CREATE_WND_REQ* pReq) override;
  int ConnectChart(WPARAM wParam, LPARAM lParam) override;
  CString GetDisplayCode(CODE_TABLE* pItem, const char* lpszCode) override;
  CString GetItemKey(const char* lpszCode, CString& strName) override;
  CString GetATMCallRecent(int a, int b) override;
  CString GetATMPutRecent(int a, int b) override;
  double GetOptionData(const char* lpszCode, int nItem, int nField) override;
  double GetOptionDataEx(int a, int b, int c, int d) override;
  double GetRiskFreeRate() override;
  double GetVolatility() override;
  int ReservedSlot13(int a, int b) override;
  int GetATMCount(int nDirection) override;
  void OnPaused() override;
  CString GetRecentFutureCode(const char* lpszCode) override;
  CString ReservedSlot17(const char* lpszText) override;
  double GetInvestorInfo(int a, int b, int c, int d, int e) override;
  int GetItemCountOfInterest(int nKind, const char* lpszGroup) override;
  CString GetItemCodeInInterest(int nKind, const char* lpszGroup, int nIndex) override;
  int GetItemCodes(int nKind, const char* lpszGroup, CStringArray* pCodes) override;
  double GetTickSize(CODE_TABLE* pItem, double dPrice) override;
  void RemoveRealData(CString strKey) override;
  void RefreshAccount(const char* lpszAccount) override;
  int ReqPowerSearch(CString strCondition) override;
  int GetMarketStatus() override;
  CString SendInterests(const char* lpszGroup, CStringArray* pCodes, BOOL bAppend) override;
  CString GetCodeByExercisePrice(int nKind, double dPrice) override;
  int GetLimitedTime(int nKind) override;
  double GetTickValue(CODE_TABLE* pItem) override;
  CString ConvertDecimalToNBases(double dValue, CODE_TABLE* pItem) override;
  double ConvertNBasesToDecimal(const char* lpszText, CODE_TABLE* pItem) override;
  ISpotGrid* CreateGridWnd(SPOT_GRID_REQ* pReq) override;
  int IsAccountUsable(CString strAccount) override;
  CString GetUnderlyingCode(CODE_TABLE* pItem, int nField) override;
  double GetPriceInfo(CODE_TABLE* pItem, int nField) override;

 protected:
  // The unfilled order of an account by its order number; null without a trade manager.
  virtual GWMICHE_ITEM* FindUnfilledOrder(const char* pszAccount, const char* pszOrderNumber);
  // The main window the host asks and tells.
  virtual CWnd* MainWindow() const;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnRcvData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRealUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyTrade(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void SendRunReport(int bRunning);
  int SendPopupRequest(POPUP_WND_REQ* pRequest);
  void RefuseOrder(const SPOT_ORDER_REQ& req, int nNumber, const CString& strText, SPOT_ORDER_NOTE& note);
  int DeliverFill(const TRADE_NOTIFY_HEADER& head, const char* pData, int nLength);
  int DeliverOrderAnswer(const TRADE_NOTIFY_HEADER& head, const char* pData, int nLength);
  int OnQuoteReply(const BYTE* pBody, int nLength);
  int OnDailyReply(const char* pszTag, const BYTE* pBody, int nLength);
  int SendDataRequest(int nTrCode, const char* pszTag, void* pBody);

  CTradeManger* m_pTradeManager = nullptr;
  int m_bRunning = 0;
  CString m_strLatestMessage;
  int m_nApplyMode = 0;
  CString m_strPath;
  CString m_strStrategyName;
  CWrapSpotCore* m_pCore = nullptr;
  COptionSiseWnd* m_pOptionSiseWnd = nullptr;
  CPtrArray m_arOptionInfoWnds;   // CSpotOptionInfoWnd*, owned
  CPtrArray m_arOptionProducts;   // the windows' product records, owned
  int m_bUpdateBusy = 0;
  CCurPriceUpdateRcvThread* m_pUpdateThread = nullptr;
  CStringArray m_arRealKeys;
  CPtrArray m_arPendingCharts;    // pending daily requests, owned
  CScreenBase* m_pScreen = nullptr;
  unsigned m_nNextRequest = 0;    // requester tags of daily requests
};
