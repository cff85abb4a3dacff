#pragma once
// The terminal's trade manager: a hidden child window of the main frame that checks order
// frames and sends them as trade requests, turns the trade results into notices for the
// requesting window and the account listeners, continues split orders and modifies, and
// keeps the day's order log. GUI thread only; every entry is a sent message or a call.
#include <memory>
#include <vector>

#include "dealpad/orderset.h"
#include "gateway/orderrecords.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "tradewatch/orderlog.h"
#include "tradewatch/ordermemory.h"
#include "tradewatch/pendingorders.h"
#include "tradewatch/tradeconvert.h"

#ifndef TRADEWATCH_API
#define TRADEWATCH_API PLATFORM_EXPORT
#endif

namespace tradewatch {

// Texts of the trade manager in the language resources (a built-in text stands in when a
// resource is missing).
enum ManagerTextId : UINT {
  kTextModifyPending = 6050,      // a modify of the same target is being handled
  kTextWrongPassword = 60004,
  kTextMisOrder = 60006,          // refused by the erroneous-order check
  kTextExercise = 60249,          // order-log line of an exercise
  kTextExerciseCancel = 60309,    // order-log line of an exercise cancel
  // The manager's own texts take 60380 on, numbers no other text of the language libraries has.
  kTextSplitNumberTaken = 60380,  // the frame's number names a split still being sent
  kTextSplitStopped = 60381,      // "%d": lots of a split that were never sent
  kTextModifyEnded = 60382,       // a modify ended without its replacement
  kTextStateUnknown = 60388,      // "%s": the order; the session was lost before its answer
  kTextNotAtExchange = 60389,     // "%s": the order; the exchange does not know it
  kTextFoundAtExchange = 60390,   // "%s": the order; the exchange's state applied
  kTextSettleQueryFailed = 60391, // "%d": the query after the reconnection failed with it
};
TRADEWATCH_API CString ManagerText(UINT nId);

// Refusal code of a frame whose own sequence number names a split still being sent.
constexpr int kRefuseSplitNumberTaken = 1000006;
// Refusal code of a price the market does not take (zero or below, outside the day's
// limits, off the tick grid).
constexpr int kRefusePriceNotAllowed = 1000007;
// Refusal code of an order of unknown state that the exchange does not know.
constexpr int kRefuseNotAtExchange = 1000008;
// Order sequence number (+45) of the queries that settle orders of unknown state; their
// answers stay with the trade manager.
constexpr int kSeqSettleQuery = 3001;

}  // namespace tradewatch

struct GWMICHE_ITEM;

// The local ledger as the trade manager uses it. This base only relays: a query goes to
// the connection as it is, its answer to the window that asked; it holds no books.
class TRADEWATCH_API CTradeLedgerLink : public tradeconvert::CLedgerLookup {
 public:
  CTradeLedgerLink();
  ~CTradeLedgerLink() override;

  // The ledger's window, a child of the trade manager (pOwner) with identifier 1234; hMain
  // gets the queries (message 3574).
  virtual BOOL CreateLedgerWnd(CWnd* pOwner, HWND hMain);
  virtual void DestroyLedgerWnd();
  virtual CWnd* GetLedgerWnd() { return &m_wnd; }

  // An account query of message 2032 whose wParam is neither 1000 nor 3000: TRUE when it
  // was taken (the relay sends it on).
  virtual BOOL TransData(UINT nKind, REQ_TRADE* pReq);
  // A query answer not marked 3000, or a converted order answer or fill: always TRUE.
  virtual BOOL OnNotifyTrade(TRADE_NOTIFY_HEADER* pHead, void* pData, BOOL bIgnored);
  // A converted fill with the exchange's trade number, by which a fill delivered twice is
  // known; the relay passes it on as any notice.
  virtual BOOL OnNotifyFill(TRADE_NOTIFY_HEADER* pHead, void* pData, const char* pszTradeID);
  // A refused order answer with its record.
  virtual BOOL OnNotifyWaitTrade(UINT nResult, LPARAM lRecord);
  // Message 3582: the yesterday-position test; the relay knows no position (0).
  virtual LRESULT OnIsExistYdPosition(WPARAM wParam, LPARAM lParam);
  // 1 when the ledger keeps both books of the account.
  virtual BOOL IsManagedAccount(const char* pszAccount);
  // The automation screen's registration and its re-query of an account; the relay keeps
  // no books and does nothing.
  virtual void SetTivSpotScreen(CWnd* pWnd);
  virtual void RefreshAccountInfo(long nReserved, HWND hWnd, const char* pszAccount);
  // The account's unfilled order of an exchange order number; the relay keeps none (null).
  virtual GWMICHE_ITEM* FindUncontractItem(const char* pszAccount, const char* pszOrderNumber);
  virtual void ClearMemory();

 protected:
  HWND m_hMain = nullptr;
  CWnd m_wnd;
};

class TRADEWATCH_API CTradeManger : public CWnd {
  DECLARE_DYNAMIC(CTradeManger)

 public:
  CTradeManger();
  ~CTradeManger() override;

  // Creates the window as a child of the main frame (WS_CHILD, identifier -1) and loads
  // the order settings.
  BOOL CreateInFrame(CWnd* pMainFrame);

  // Message 2032: account queries and pre-built requests; 3 accepted, 0 not sent.
  int OnSendJumun(WPARAM wParam, LPARAM lParam);
  // Message 3525: an order frame; 3 accepted, 0 not sent, 1 or 2 refused by the check.
  int OnSendIntegrationOrder(WPARAM wParam, LPARAM lParam);
  // Message 2048: a trade result (RCV_TRADE* in wParam); 1 for ledger queries, else 0.
  int OnNotifyRcvMainTrade(WPARAM wParam, LPARAM lParam);
  // Messages 3538 and 3539: wParam a CWnd*; 1 for a null window, else 0.
  int OnAddUpdateKejaInfoWnd(WPARAM wParam, LPARAM lParam);
  int OnRemoveUpdateKejaInfoWnd(WPARAM wParam, LPARAM lParam);

  void SetOrderSetLoad();
  void SetLogSave(int nOn);
  const ORDERSET_STRUCT& OrderSettings() const { return m_orderSet; }
  // Replaces the loaded settings until the next SetOrderSetLoad.
  void SetOrderSettings(const ORDERSET_STRUCT& set) { m_orderSet = set; }

  // The order log.
  BOOL AddOneTivJumunLogWnd(HWND hWnd, WORD wMask);
  BOOL DelOneTivJumunLogWnd(HWND hWnd, WORD wMask);
  BOOL GetLogOrderMsgInfo(CStringArray& lines, UINT nKey);
  BOOL GetLogInfo(CPtrArray& entries, int nKey);
  int LogOrderInfo(LOG_ORDERINFO* pEntry, LONG lKindMask);
  orderlog::COrderLog& OrderLog() { return *m_pLog; }
  // The address the server copy carries: that of the interface reaching the data server
  // ("tcp://host:port"); 000.000.000.000 until it is known.
  void SetDataServerFront(LPCSTR lpszFront);
  CString GetMyIp() const;
  // Takes the machine's first IPv4 address other than loopback as the local address (done
  // when the window is created); FALSE when the machine names none.
  BOOL GetMyNetworkInfo();

  // The quote codes of an order nation code and an order exchange code, by the symbol
  // master's code maps (empty when a map does not know the code); TRUE when both are known.
  static BOOL ExecConvSiseCode(LPCSTR lpszOrderNation, LPCSTR lpszOrderExchange, CString& strNation,
                               CString& strExchange);

  BOOL IsManagedAccount(const char* pszAccount);
  // For the automation screen, passed to the ledger: the window the account updates (1640)
  // go to, and a re-query of an account whose answer tells the window.
  void RegTivSpotScreen(CWnd* pWnd);
  void RefreshAccountInfo(long nReserved, HWND hWnd, const char* pszAccount);
  // The ledger's unfilled order of the account with that exchange order number (valid until
  // the ledger changes); null when there is none.
  GWMICHE_ITEM* GetUncontractItemOfOrderNumber(const char* pszAccount, const char* pszOrderNumber);

  // Sends a request with message 3574 to the main window; its answer.
  int SendTrader(REQ_TRADE* pReq, int nReserved = 0);
  // The frame's own number when positive, else the next free one, written to the frame.
  int GetOrderSequenceNumber(ORDER_COMMONFRAME& frame);
  int ReqFuOptOrder(REQ_TRADE& req, ORDER_COMMONFRAME& frame);
  int ReqFuOptOrderCancel(REQ_TRADE& req, ORDER_COMMONFRAME& frame);
  int ReqExecOrder(REQ_TRADE& req, ORDER_COMMONFRAME& frame);
  int ReqExecOrderCancel(REQ_TRADE& req, ORDER_COMMONFRAME& frame);
  void SendModCanOrderCommonFrame(REQ_TRADE& req, ORDER_COMMONFRAME& frame);

  // The kind character of the account's record (derived from the number when missing).
  char GetKejaDetailKind(const char* pszAccount);
  // The broker identifier of the account's record (10 characters at most); empty when the
  // account is not in the table.
  CString GetKejaDetailBrokerID(const char* pszAccount);
  LRESULT GetCertUseMode();
  LRESULT ConfirmSignaturePassword(HWND hWnd);

  CTradeLedgerLink* GetGWManager() { return m_pLedger.get(); }
  void ClearGawonJangMemory();
  LRESULT OnIsExistYdPosition(WPARAM wParam, LPARAM lParam);

  // The trading session: lost (every order sent and not yet answered becomes of unknown
  // state, with a notice and an order-log line) and back after a reconnection (the
  // exchange's orders and fills of each account holding such orders are queried; each
  // order is then settled once, found or refused).
  void OnTradeSessionLost();
  void OnTradeSessionRestored();
  pendingorders::CPendingOrders& PendingOrders() { return m_pending; }

  // The process's memories (one per library load).
  static ordermemory::CSplitOrderMemMan& SplitMemory();
  static ordermemory::CModifyOrderMemMan& ModifyMemory();
  static ordermemory::CSequenceCounter& SequenceCounter();

  // Where the orders of unknown state wait for the next log-in when the terminal restarts
  // after the loss.
  static constexpr char kUnknownOrdersPath[] = ".\\SysFiles\\User\\UnknownOrders.dat";

  // Where the order log is kept, as the system writes it.
  static constexpr char kOrderLogPath[] = ".\\data\\OrderLog.rpt";

 protected:
  // The order confirmation of dealpad: 1 when the user accepts. bPackage: the frame's
  // quantity is above the instrument's maximum per order.
  virtual int ConfirmOrder(HWND hOwner, const ORDER_COMMONFRAME& frame, BOOL bPackage);
  // The question before a split into more than ordercheck::kSplitAskAbove orders (a yes-no
  // box with the text), asked before the order's confirmation; 1 when the user goes on.
  virtual int ConfirmLargeSplit(HWND hOwner, const CString& strQuestion);
  // The caption of that question: the title of the owner's top-level window, else the
  // main window's.
  CString LargeSplitCaption(HWND hOwner) const;
  // The ledger the trade manager creates with its window: the local ledger.
  virtual std::unique_ptr<CTradeLedgerLink> CreateLedger();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int SendFrame(ORDER_COMMONFRAME& frame, BOOL bContinuation);
  int Dispatch(REQ_TRADE& req, ORDER_COMMONFRAME& frame);
  void Refuse(REQ_TRADE& req, int nCode, const CString& strMessage);
  void WriteProgramLog(const CString& line);
  void TellRequester(HWND hWnd, const TRADE_NOTIFY_HEADER& base, const CString& text);
  void PrepareLog();
  void SendSettleQuery();
  void OnSettleAnswer(const RCV_TRADE& r);
  void ApplySettled(const pendingorders::SETTLED_ORDER& s);
  void TellUnknownState(const pendingorders::PENDING_ORDER& o, const CString& text);
  void SaveUnknownOrders();
  void LoadUnknownOrders();
  HWND MainWnd() const { return m_hMain; }

  HWND m_hMain = nullptr;
  ORDERSET_STRUCT m_orderSet{};
  std::unique_ptr<CTradeLedgerLink> m_pLedger;
  std::unique_ptr<orderlog::COrderLog> m_pLog;
  std::vector<HWND> m_listeners;
  BYTE m_ip[4] = {0, 0, 0, 0};
  BOOL m_bKeyMissing = FALSE;
  pendingorders::CPendingOrders m_pending;
  // The unknown orders' file could not be read for want of memory: it is kept, and read
  // again before it would be replaced.
  BOOL m_bUnknownFileUnread = FALSE;
  // The settlement under way: the accounts still to query, the stage of the first
  // (1 its orders asked, 2 its fills asked) and its orders answered.
  std::vector<std::pair<std::string, std::string>> m_settleAccounts;
  int m_nSettleStage = 0;
  std::vector<CThostFtdcOrderField> m_settleOrders;
};
