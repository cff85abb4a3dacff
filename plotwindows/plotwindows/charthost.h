#pragma once
// CTivChartBase: the window from which every window that shows a strategy chart derives. It
// owns one chart object of the chart control (labctl, loaded by file name), made when the
// window is created and released when it is destroyed, and answers the chart's callbacks:
// the chart holds the host's CIFSystemChart part (ChartInterface), whose every slot switches
// to this library's module state, calls the host virtual named for it below and switches
// back. Around that it keeps the host's current symbol, the strategies applied on its
// charts (telling the main frame while one orders automatically), the chart's user
// information and per-product commission and slippage.
//
// Calls on the chart object go through ChartCall, which raises a failing HRESULT as
// _com_error; the message handlers and the callback slots catch it, log it and answer their
// default, so a chart's error never ends the terminal. GUI thread only.
#include <cstdint>

#include "basekit/rtreceiver.h"
#include "basekit/window_messages.h"
#include "platform/afxstate.h"
#include "platform/afxwin.h"
#include "stratengine/ifsystemchart.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

struct ITivATLChart;
struct CODE_TABLE;
struct SYSTRADE_COST_INFO;
struct DATA_RCVHEADER;
struct BAR_REQUEST;

// Messages of the host window.
#define WM_TIV_CHART_CANCEL_TIMER 9257       // timer id: cancel the pending network request
#define WM_TIV_CHART_POST_NOTICE 4569        // posted by the chart through TivPostChartNotice
// WM_TIV_CHART_QUERY_HOST, WM_TIV_CHART_ACTIVATE and WM_TIV_CHART_CHECK_IN share their
// numbers with other messages and are named in basekit's message header.
#define WM_TIV_CHART_CLICK_COMMAND 4572      // CClickCommandButton: wParam id, lParam its window

// One strategy applied on a chart of the host.
struct CHART_STRATEGY_ENTRY {
  int nState = 0;          // 2 running with automatic orders, 1 applied
  int nValue1 = 0;         // copied from the chart's notice
  int nValue2 = 0;
  HWND hChart = nullptr;   // the key
  int bPasswordUsed = 0;   // the chart uses an account password
  CString strTexts[6];     // 0 symbol, 1 period, 2 strategy name
};

// The chart object: ".\labctl.dll" loaded from the current folder, asked for the class
// factory of the chart class (or for the interface itself). Null when the library or its
// entry is missing or no object comes; raises _com_error when both ways of asking fail.
// The module's resource handle is kept across the call.
PLOTWINDOWS_API ITivATLChart* CreateStrategyChartObject();

// A failing (negative) status of a chart call becomes _com_error; others pass through.
PLOTWINDOWS_API HRESULT ChartCall(HRESULT hr);

class _com_error;
// A failed chart call in the debug trace: "<who>: <where> failed with 0x<status>".
PLOTWINDOWS_API void TraceChartError(const char* pszWho, const char* pszWhere, const _com_error& e);

// The message list: texts shown later, each under an id posted to its window.
class PLOTWINDOWS_API CChartMsgViewMan {
 public:
  static CChartMsgViewMan& Instance();
  // Appends the text under the next id and posts nMsg to pWnd with it; -1 when impossible.
  int AddMessage(CWnd* pWnd, UINT nMsg, const CString& strText);
  // Takes the text of the entry with that id out of the list; FALSE when there is none.
  BOOL TakeMessage(int nID, CString& strText);
  int GetCount() const { return static_cast<int>(m_entries.GetSize()); }
  ~CChartMsgViewMan();

 private:
  CChartMsgViewMan() = default;
  CPtrArray m_entries;
  int m_nNextID = 0;
};

// Toolbar controls the host's commands name.
constexpr UINT kChartToolMinutePeriod = 1032;
constexpr UINT kChartToolTickPeriod = 1037;
constexpr UINT kChartToolSplitForm = 1051;
constexpr UINT kChartToolShortcutBar = 1073;

// The short-cut bar items the chart asks for (TivGetMenuItemList), made with new and freed by
// the chart as its folder entries: no caption, only the kind (a bit value) after the caption
// pointer.
struct CHART_MENU_ITEM {
  int32_t nLength;  // of the caption; 0
  char* pszText;    // caption (new[]); null
  int32_t nKind;
};
struct CHART_MENU_ITEM_LIST {
  int bHasBar;         // 1 when the toolbar has the short-cut bar button (1073)
  CPtrArray arItems;   // CHART_MENU_ITEM*
};

class PLOTWINDOWS_API CTivChartBase : public CWnd, public CIFAutoCommRcv {
  DECLARE_DYNAMIC(CTivChartBase)
 public:
  CTivChartBase();
  ~CTivChartBase() override;

  // The interface handed to the chart.
  CIFSystemChart* ChartInterface();
  ITivATLChart* GetATLChart() const { return m_pChart; }
  CWnd* GetToolBar() const { return m_pToolBar; }
  void SetLinkWindow(HWND hWnd) { m_hLinkWnd = hWnd; }

  // ---- Operations for subclasses and other windows ----
  int LoadChartCode(CString strCode, CString strMarket, int nMode, int nFlag);
  int ChangeChartCode(const CString& strCode, const CString& strMarket, int nMode, int nFlag);
  void SetCurrentCode(const CString& strCode, const CString& strMarket);
  void ReloadCurrentCode();
  int GetMainCode(CString& strCode, CString& strMarket);
  int IsOtherCode(const CODE_TABLE* pCode);
  int IsWaitingResponse();
  int IsWaitingMode2();
  int GetCurrentPeriod(int& nKind, int& nPeriod);
  void SerializeChart(CArchive& ar, int nMode, int bFlag);
  // The chart methods of the same names.
  int IsCloseChart(int& nClose, int& nEnableOrder, int& nCheckIn);
  int SetPriceLine(LONG nKind, LONGLONG nID, const char* pszInfo, void* pAssist);
  void* GetPriceLine(LONGLONG nID, const char* pszInfo);
  int SetChart(void* pSetInfo);
  int SetDefReportInfo(LONG nKind);
  int GetChartTitle(CString& strTitle);
  int SetForceSimulationExit();
  // The toolbar's query: the four values go unchanged to the chart's SetRequestPeriod (kind 1
  // with a count, kind 0 with a date range yyyymmdd); nothing without a chart.
  void SetChartRequestPeriod(LONG nKind, LONG nCount, LONG nStartDate, LONG nEndDate);
  // The back-test report window of a kind (0 performance, 1 optimisation, 2 portfolio),
  // opened by a chart object of its own.
  static int OpenReportWindow(int nKind, const char* pszTitlePrefix);
  void SetUserInfoFlag24(int bOn);
  void SetUserInfoFlag28(int bOn);
  CHART_STRATEGY_ENTRY* FindAppliedStrategy(HWND hChart);
  int HasRunningStrategy();
  int HasRunningStrategyOnKind();
  int GetAppliedStrategyCount() const { return static_cast<int>(m_arStrategies.GetSize()); }
  const CString& GetCurrentCodeText() const { return m_strCurrentCode; }
  // Live updates (pushed ticks) handed to the chart so far.
  int GetLiveUpdateCount() const { return m_nLiveUpdates; }
  const CString& GetCurrentMarketText() const { return m_strCurrentMarket; }
  int GetPendingCancelWindow() const { return m_nPendingCancelWnd; }

  // Commission and slippage of a product: section CommissionNSlippage, key the product's
  // four-character kind, of the user file (then the default file when reading).
  static int ReadProductCosts(const CODE_TABLE* pCode, SYSTRADE_COST_INFO* pCosts);
  static int WriteProductCosts(const CODE_TABLE* pCode, const SYSTRADE_COST_INFO* pCosts);

  // ---- Host virtuals ----
  virtual int SetActiveATLChart();
  virtual int GetChartType();
  virtual int IsMyItemUsage();
  virtual int GetChartToolBarMode();
  virtual int CreateToolBar();
  virtual int ChartDataRcvNotify(int nKind, int nValue);
  virtual UINT GetJongMokSelectDlgTabStyle(int nTab);
  virtual int TivReservedHost97(int a, int b);
  virtual void SetParentScreenBaseWindow(CWnd* pParent = nullptr);
  virtual int IsReqChartWaitMode();
  virtual int TivRegisterRealTime(void* pRequest);
  virtual int TivSendRequest(void* pRequest, void* pExtra, int nExtraLen);
  virtual void TivGetCodeSelect(CString& strCode, int nTab);
  virtual int FillChartSymbolInfo(const char* pszCode40, CODE_INFO* pInfo);
  virtual int TivGetCodeItems(const char* pszCode40, CPtrArray* pItems);
  virtual void TivSetRequestInfo(int a, int b, int nRefMode, int nRefCount, int nStartDate, int nEndDate, int c,
                                 int nDayBackKind);
  virtual int TivGetUserInfo(void* pInfo);
  virtual void TivGetAccountInfo(const char* pszAccount, CPtrArray* pList);
  virtual void TivGetOrderKind(const char* pszCode, CPtrArray* pList, long lKind);
  virtual int TivCheckPassword(const char* pszAccount, const char* pszPassword);
  virtual int TivCheckAccountInfo(void* a, void* b);
  virtual void TivSendLinkRequest(int nKind, double dValue);
  virtual void TivSetRiseSignal(void* pSignal, void* pLog);
  virtual void TivSetCodeToToolBar(int a, const char* pszCode40, int b);
  virtual void TivDeleteSystem(HWND hChart);
  virtual int TivModifySystem(void* pNotice);
  virtual void TivModifySystemPosition(int a, int b, CPtrArray* pList, HWND hChart);
  virtual void* TivGetCopyTradeExtendInfo(void* a, void* b);
  virtual void* TivSetupEXSerialize(CArchive& ar, void* pInfo, int a, int b);
  virtual void TivGetLimitAbility(unsigned int& uFlags);
  virtual void TivReleaseSimRequests();
  virtual void TivGetBasicChartForm(CString& strPath, int nKind, int& nResult);
  virtual void TivRequestScreenAction();
  virtual void TivSetNoEduSignal(int& nFlag);
  virtual void TivGetAccountPassword(const char* pszAccount, CString& strPassword);
  virtual void TivNotifyChart(const char* a);
  virtual int TivGetCheckDragNDrop(int nKind, const char* pszCode);
  virtual void TivGetInterestGroupList(void* pList);
  virtual void TivGetItemListByInterestGroup(void* pGroup);
  virtual int TivGetInterestKind();
  virtual void TivGetMenuItemList(void* pList, int nMode);
  virtual void TivGetCodeLists(MarketFormulaLists* pLists, unsigned int uFlags);
  virtual void TivGetSystemOrderSettingEX(void* a, void* b);
  virtual void TivSetSystemOrderSettingEX(const char* pszKey, void* a, void* b);
  virtual void TivGetEXAutoModifyPriceKind(const char* pszCode, CPtrArray* pList);
  virtual int TivGetUserPriceKind(int nKind);
  virtual int TivGetUseSettingOrderEX();
  virtual void TivSetUserPriceSetup(void* pInfo, int a, int b);
  virtual void TivSetSaveDefaultEXParam(void* pParam);
  virtual void TivSetLoadDefaultEXParam(void* pParam);
  virtual double TivGetMainPrice(int nWnd, double* pSecond, double* pThird);
  virtual void TivSendOrderRequest(char* pReq, int nLength, void* pExtra);
  virtual int TivReserved37(const char* a);
  virtual int TivCheckCodeName(CString strCode, CString strName);
  virtual void TivReserved31(void* a, int b);
  virtual int TivReserved39(int a, int b, void* c);
  virtual int TivGetAddOrderKind(int a, const char* pszCode, CPtrArray* pList, long lKind);
  virtual int TivGetDelOrderKind(int a, const char* pszCode, CPtrArray* pList);
  virtual void TivReserved55(void* a);
  virtual void TivSetChangeTradeEXInfo(int nKind, void* pInfo);
  virtual int TivSendPriceLineInfo(unsigned int uKind, void* pInfo);
  virtual void ShowHogaClickChartMenu(CPoint point);
  virtual int TivGetCodeFromPosition(void* pRecord, CString& strCode, CString& strName);
  virtual int TivReserved60();
  virtual int TivReserved61();
  virtual int TivReserved62(const char* a, CPtrArray* b);
  virtual long TivSetEXTAction(int nKind, void* pData);

  // ---- CIFAutoCommRcv ----
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override;
  unsigned int GetScreenID() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  afx_msg LRESULT OnRcvData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMainFrameNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnShowQueuedMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnQueryHost(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnActivateChart(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCheckIn(WPARAM wParam, LPARAM lParam);
 public:
  // ---- Toolbar commands, split forms, creation (host/commands.cpp) ----
  // Creates the host as a child window (no class name, no title) and, on success, keeps the
  // link window; 1 on success, else 0.
  int CreateChartHost(DWORD dwStyle, int nLeft, int nTop, int nRight, int nBottom, CWnd* pParent, UINT nID,
                      HWND hLinkWnd);
  // The split-form folder "<current directory>\Data\ChartForm\", a form's ".chf" path, the
  // form names (without ".chf") sorted in byte order, and the split-form sub-menu filled with
  // them at the top (the i-th with command i + 1).
  static CString SplitFormFolder();
  static CString SplitFormPath(const CString& strName);
  static void ListSplitForms(CStringArray& arNames);
  static void FillSplitFormMenu(CMenu* pSub, const CStringArray& arNames);
  // Carries out a choice of the split-form menu: 32961 saves, another item's form is set.
  void ApplySplitFormChoice(CMenu* pSub, UINT nChoice);
  void ShowSplitFormMenu();
  // The process-wide enable flag of the last idle update.
  static int GetToolEnableFlag();

 protected:
  afx_msg BOOL OnChartToolCommand(UINT nID);
  afx_msg void OnPeriodComboChange(UINT nID);
  afx_msg LRESULT OnCodeSelected(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnClickCommand(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 protected:
  // The toolbar's parts of the commands and the idle update, answered by the chart control
  // toolbar: its minute and tick periods (1 without a number), its current-price grid toggle,
  // and its button images, pressed period buttons and period combos' values.
  virtual int ToolBarMinutePeriod();
  virtual int ToolBarTickPeriod();
  virtual void ToggleToolBarPriceGrid();
  virtual void UpdateToolBarMarks(int nEnable, int nWait, int nSeries, int nKind, int nPeriod);
  // Starts (again) the cancel timer for the window of a cancelled request.
  void StartCancelTimer(int nWnd);
  void StopCancelTimer();
  // The state notice of request 1033 for an entry: on while its strategy orders automatically.
  void SendStrategyStateNotice(const CHART_STRATEGY_ENTRY& entry, int bOn);
  // Adjusts the chart's user record to the session at creation.
  void AdjustUserInfo();
  void FreeUserData();
  // The user-data server ("seriesfeed") for "$$" series: a WM_COPYDATA request (0 without the
  // server), the series' bars request (13), description (12) and items (14).
  LRESULT AskUserDataServer(ULONG_PTR nCode, const void* pData, DWORD nSize);
  int SendUserSeriesRequest(LONG nRequestID, const BAR_REQUEST& detail);
  int FillUserSeriesInfo(const char* pszCode40, CODE_INFO* pInfo);
  int GetUserSeriesItems(const char* pszCode40, CPtrArray* pItems);
  void FreeUserSeriesDescription();
  void FreeUserDataItems();
  // The server's bars (answer 13) through the data-answer handler under code 13.
  LRESULT PassUserSeriesAnswer(const char* pData, size_t nSize);
  int TakeUserSeriesAnswer(const DATA_RCVHEADER& head, const char* pRecord);
  // The data link: a request to the main frame's data connection (2033, or 2084 for a
  // simulation chart) and the answers of its two transactions.
  int SendDataRequest(LONG nRequestID, int nTrCode, void* pBody, BOOL bExtra);
  int TakeChartDataAnswer(const DATA_RCVHEADER& head, const char* pBody, int nLength);
  int TakeSymbolPriceAnswer(const DATA_RCVHEADER& head, const char* pBody, int nLength);
  void FailChartDataAnswer(LONG nOwnerKey, const CString& strMessage);

  HWND m_hLinkWnd = nullptr;
  CWnd* m_pToolBar = nullptr;  // made by CreateToolBar of the subclasses, destroyed here
  CWnd* m_pParentScreen = nullptr;
  CString m_strPendingCode, m_strPendingMarket;
  int m_nPendingMode = 1;
  int m_nPendingFlag = 0;
  CString m_strCurrentMarket, m_strCurrentCode;
  CPtrArray m_arStrategies;  // CHART_STRATEGY_ENTRY*
  int m_nReserved = 0;
  UINT_PTR m_nTimerID = 0;
  int m_nPendingCancelWnd = 0;
  CWnd* m_pMainFrame = nullptr;
  AFX_MODULE_STATE* m_pOwnModuleState = nullptr;
  AFX_MODULE_STATE* m_pSavedModuleState = nullptr;
  ITivATLChart* m_pChart = nullptr;
  CPtrArray m_arUserDataCodes;       // 553-byte symbol records of the user-data server
  void* m_pUserDataCode = nullptr;   // its last 100-byte symbol description
  CPtrArray m_arUserDataItems;       // its last 16-byte items
  HWND m_hLastFocus = nullptr;       // the focus window when a chart request left
  BOOL m_bRegistered = FALSE;        // real-time codes were registered with the main frame
  BOOL m_bWasVisible = FALSE;        // visibility at the last idle update
  int m_nLiveUpdates = 0;            // pushed ticks handed to the chart

 private:
  class Callbacks;
  friend class Callbacks;
  Callbacks* m_pCallbacks;
};
