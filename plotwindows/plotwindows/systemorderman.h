#pragma once
// CSystemOrderManEX: the strategy order manager the terminal runs. It prices a signal's
// orders from the order book and the symbol's ticks, sends them to the main frame as order
// frames (WM_TIV_SEND_INTEGRATION_ORDER) or hands them to the signal alert window, sends
// the automatic modifications, asks for and receives book prices (TR 1202 and real-time
// kind 50001), enciphers the report file's account field and turns the trade manager's
// notices into the order answers and fills of CSystemOrderMan. A hidden child of the main
// window; one per process. GUI thread only.
#include <cstdint>

#include "autoorders/autoorders.h"
#include "basekit/rtreceiver.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;
struct ORDER_COMMONFRAME;
struct TRADE_NOTIFY_HEADER;

// The control identifier of the manager window under the main window.
constexpr UINT kSystemOrderManID = 4469;

#pragma pack(push, 1)
// One account's order of a signal (151 bytes).
struct SIGNAL_ORDER_ACCOUNT {
  int32_t Flag = 1;
  char Account[15] = {};   // no dashes, unterminated at 15
  char Name[80] = {};
  char Password[40] = {};  // wiped when the request is freed
  int32_t Quantity = 0;
  double Price = 0;
};
#pragma pack(pop)
static_assert(sizeof(SIGNAL_ORDER_ACCOUNT) == 151);

// The orders of one signal. Owns its accounts; the destructor wipes their passwords.
struct PLOTWINDOWS_API SIGNAL_ORDER_REQUEST {
  CString Code;
  CString Exchange;
  CString SymbolName;
  CString StrategyName;
  CString Extra;                // a modify: the exchange order number
  int ParentOrderNumber = 0;    // a modify: the order it replaces
  int SignalType = 0;
  int MarketKind = 0;
  int MarketSubKind = 0;
  int PriceDecimals = 0;
  int PriceKind = 0;
  long long SignalTime = 0;
  double Price = 0;
  int SignalSeq = -1;
  int Ordered = 0;              // 1 once the alert window sent it
  HWND ChartWindow = nullptr;
  int ScreenNo = 0;
  int TargetFront = 0;          // a modify: the replaced order's front and session
  int TargetSession = 0;
  CPtrArray Accounts;           // SIGNAL_ORDER_ACCOUNT*
  CODE_TABLE* CodeTable = nullptr;

  SIGNAL_ORDER_REQUEST() = default;
  SIGNAL_ORDER_REQUEST(const SIGNAL_ORDER_REQUEST&) = delete;
  SIGNAL_ORDER_REQUEST& operator=(const SIGNAL_ORDER_REQUEST&) = delete;
  ~SIGNAL_ORDER_REQUEST();
};

class PLOTWINDOWS_API CSystemOrderManEX : public CSystemOrderMan, public CIFAutoCommRcv {
 public:
  explicit CSystemOrderManEX(int nScreenNo);
  ~CSystemOrderManEX() override;

  // Creates the hidden child window of pParent (the main window). False without a parent
  // (nothing done) or when the window is not made, which deletes the manager.
  BOOL CreateManager(CWnd* pParent);
  // The manager window of the process while it exists, else null.
  static CSystemOrderManEX* GetInstance();

  // Sends every account's frame of the request: origin '1' the alert window, '2'
  // automatic, '3' a modify. 1 when every frame was answered 3, else 0.
  int SendSignalOrder(SIGNAL_ORDER_REQUEST* pRequest, char cOrigin);

  // Who takes the requests of alert-mode signals in place of the signal alert window
  // (CTivChartWindow::CreateSysAlertWnd); it owns the request from then on. Null (the
  // default) gives them to the window; one that cannot be made drops them with a log line.
  using AlertHandler = void (*)(SIGNAL_ORDER_REQUEST* pRequest);
  static void SetAlertHandler(AlertHandler pHandler);
  // Who is told of the manager's order traffic (diagnostics): each order frame's answer
  // (nMessage WM_TIV_SEND_INTEGRATION_ORDER: signal number, answer, 0) and each trade notice
  // that reaches the manager (WM_TIV_NOTIFY_TRADE: notice kind, transaction, result), with
  // the notice's order sequence number. Null (the default) tells no one.
  using TrafficObserver = void (*)(UINT nMessage, int nValue1, int nValue2, int nValue3, int nSeq);
  static void SetTrafficObserver(TrafficObserver pObserver);

  int GetScreenNo() const { return m_nScreenNo; }

  // CIFAutoCommRcv: order-book pushes (kind 50001).
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override;
  unsigned int GetScreenID() override { return 0; }

  // The operations of the base, public for the chart windows and tests.
  void OnNotifySendMessage(RISE_SIGNAL_INFO* pRecord) override;
  void OnReqHokaData(const char* pszCode) override;
  void OnReqUpdateInfo(REQ_UPDATECODE* pRequest) override;
  USER_ORDER* GetUserOrder(TRADE_EXTEND_INFO* pBlock, int nEntry) override;
  S_ORDER_SETTING_EX* GetSOrderInfo(TRADE_EXTEND_INFO* pBlock) override;
  void EncryptionStr(char* pBuffer, int nLength, int nMode) override;
  void OnSetTradeAction(EXPORT_SIGNAL_INFO* pSignal, TIVLOG_INFO* pLog, int nSignalSeq) override;
  double OnGetHokaPrice(const char* pszCode, double dCurrent, int nBuy, int nPriceKind, CODE_TABLE* pTable) override;
  int OnGetUserPriceKind(int nPriceKind) override;
  int OnGetUserOrderMarketKind() override;
  int OnGetUserPrice(const char* pszCode, double& dPrice, ORDER_SETTING* pSetting, CODE_TABLE* pTable) override;
  double OnGetSignalPrice(const char* pszCode, double dSignal, double dCurrent, double dUpper, double dLower,
                          int nBuy, int nPriceKind, CODE_TABLE* pTable) override;
  void OnSetModOrder(RISE_SIGNAL_INFO_DETAIL* pDetail) override;
  int OnGetCheckOrderErrorMsg(const char* pszMessage) override;
  TRADE_EXTEND_INFO* OnCopyExtendSetup(TRADE_EXTEND_INFO* pBlock) override;
  double OnCheckHokaPrice(const char* pszCode, int nBookPrice, double dDefault, int nSteps, int nLevel, int nSide,
                          CODE_TABLE* pTable) override;
  int OnGetCurrentPriceKind(int nPriceKind) override;
  int OnGetHokaPriceKind(int nPriceKind) override;
  CODE_TABLE* OnGetCodeTable(uint32_t nCodeTableRef) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnNotifyTrade(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRcvData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnForwardFrame(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMainFrameRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CWnd* MainWindow();
  void RegisterOrderMessages(int nOn);
  // One account's frame of a request; FALSE when the signal type sends no order.
  bool BuildFrame(const SIGNAL_ORDER_REQUEST& request, const SIGNAL_ORDER_ACCOUNT& account, char cOrigin,
                  ORDER_COMMONFRAME& frame);
  void HandleOrderAnswer(const TRADE_NOTIFY_HEADER& head, const char* pData);
  void HandleFill(const TRADE_NOTIFY_HEADER& head, const char* pData);
  static void TellTraffic(UINT nMessage, int nValue1, int nValue2, int nValue3, int nSeq);

  int m_nScreenNo;
  HWND m_hMain = nullptr;
};

// The decimal scale of a book price text: the value x 10^decimals rounded; 0 for an empty
// text, a text that is no number or one that begins with 'F'.
PLOTWINDOWS_API int32_t ScaleBookPrice(const char* pText, int nLength, int nDecimals);
