#pragma once
// The local ledger: a hidden child window of the trade manager that merges the account
// queries of the screens (positions, unfilled orders, fills, exercise orders), answers
// positions and unfilled orders from the account books where it may, relays the server's
// answers to every waiting window, keeps the books current from order answers and fills
// and tells the windows of an account and the automation screen of each change.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basekit/window_messages.h"
#include "gateway/orderrecords.h"
#include "tradewatch/accountbooks.h"
#include "tradewatch/accountinfo.h"
#include "tradewatch/tradeconvert.h"
#include "tradewatch/trademanager.h"

#define WM_TIV_LEDGER_PRICE_READY 1199    // the ledger's price receiver has records
#define WM_TIV_LEDGER_ANSWER 9024         // wParam the GawonItem to answer from the books

class CCurPriceUpdateRcvThread;
class COptionSiseWnd;

namespace ledger {
constexpr UINT kLedgerCtrlId = 1234;      // the ledger's control identifier in the trade manager
constexpr UINT kTimerId = 902;
constexpr DWORD kTimerMs = 2000;
constexpr DWORD kFollowUpMs = 2000;       // a scheduled refresh or funds query waits this long
constexpr DWORD kTimeoutMs = 20000;
constexpr DWORD kRequeryMs = 3000;        // RefreshAccountInfo repeats an item at most this often
constexpr int kFirstSeq = 2000;
constexpr WPARAM kSendDirect = 1000;      // WM_TIV_SEND_ORDER: to the connection unchanged
constexpr WPARAM kAnswerFromBooks = 2000; // WM_TIV_SEND_ORDER: the books may answer
constexpr int kRequestLeave = 10001;      // WM_TIV_MAINFRAME_REQUEST: a window leaves an item
constexpr int kNoticeChange = 3000;       // notice kind of a change notice
constexpr int kSpotPositions = 30000;     // SPOT_ACCOUNT_UPDATE kinds
constexpr int kSpotAdded = 30001;
constexpr int kSpotClosed = 30002;
constexpr int kSpotChanged = 30003;
inline constexpr char kRefreshKey[] = "GAWON_REFRESH";  // the ledger's own refresh queries
}  // namespace ledger

// The account update record of WM_TIV_SPOT_ACCOUNT_UPDATE; valid during the call.
struct SPOT_ACCOUNT_UPDATE {
  char szBrokerID[11] = {};
  char szAccount[16] = {};
  CString strSymbol;           // the display code; empty for kind 30000
  int nKind = 0;                   // ledger::kSpot...
};

// One merged query: the windows that wait for the server's answers and those waiting for
// one answer from the books.
struct GawonItem {
  int nSeq = 0;                // number of the query last sent; -1 after a time-out
  int nTrCode = 0;
  BYTE bOneShot = 0;           // TR 52003: the windows leave after each answer
  BYTE bWaiting = 0;
  char szBrokerID[11] = {};
  char szAccount[16] = {};
  DWORD dwSent = 0;
  BYTE bFundsPending = 0;
  DWORD dwFundsAt = 0;
  BYTE bRefreshPending = 0;
  DWORD dwRefreshAt = 0;
  DWORD dwRequeried = 0;
  std::vector<HWND> serverWaiters;   // in the order they joined
  std::vector<HWND> bookWaiters;
  std::vector<std::vector<BYTE>> pieces;  // answer bodies of the current query
};

class CIFAutoCommRcv;

class TRADEWATCH_API CGawonManager : public CWnd, public tradeconvert::CLedgerLookup {
 public:
  CGawonManager();
  ~CGawonManager() override;

  // Creates the hidden child window (WS_CHILD, identifier 1234) of the trade manager.
  // Queries go to hMain, or to the application's main window without one.
  BOOL CreateLedger(CWnd* pParent, HWND hMain = nullptr);

  // A query of TR 52001 to 52004 from a screen: TRUE when it became a new request item.
  bool TransData(UINT nWParam, REQ_TRADE* pReq);
  // Query answers (notice kind 52001-52004), order answers (2098) and fills (2099). A
  // fill's trade ID, when given, keeps a fill delivered twice from being applied twice.
  bool OnNotifyTrade(TRADE_NOTIFY_HEADER* pHead, void* pData, bool bIgnored, const char* pszTradeID = nullptr);
  bool OnNotifyWaitTrade(UINT, LPARAM) { return true; }
  void RefreshAccountInfo(long nReserved, HWND hWnd, const char* pszAccount);
  void SetTivSpotScreen(CWnd* pWnd);
  void ResetTivSpotRefreshAcountInfo();
  void ClearMemory();

  // Accessors of the books (the account alone names the head).
  int IsAccountBalanceManaged(const char* pszAccount) const;
  int IsAccountUncontractInfoManaged(const char* pszAccount) const;
  BOOL IsExistMicheg(const char* pszOrderRef, const char* pszOrderSysID, const char* pszBrokerID,
                     const char* pszInvestorID) const override;
  BOOL GetUncontractItemOfOrderNumber(const char* pszOrderSysID, int& nOrderVolume, double& dOrderPrice,
                                      char& cPriceType, char& cTimeCondition, char& cVolumeCondition) const override;

  // The current price the table holds for a symbol; FALSE when it holds none.
  BOOL GetCurrentPrice(const char* pszSymbol, double& dPrice) const;

  // Prices and figures. The price table holds the symbols of position answers; real-time
  // records only move prices already in it.
  double GetCurrentPriceByFullCode(const char* pszSymbol) const;  // 0 when not in the table
  double GetCurPrice(const char* pszSymbol) const { return GetCurrentPriceByFullCode(pszSymbol); }
  // Sum over the account's live positions that pass the kind flags (1 every row, 2
  // stock-like, 4 futures, 8 calls, 16 puts) and the side (0 any, 1 short, 2 long):
  // figure 0 traded amount, 1 average price, 2 quantity, 3-6 option figures.
  double GetTotalBalanceData(const char* pszAccount, int nKindFlags, int nSide, int nFigure);
  // A field of the account's funds record by index (100 the account's value, 1000 available
  // less the position profit); 0 without a funds record.
  double GetDepositData(const char* pszAccount, int nIndex) const;
  // Valuation profit or loss of the account's live positions at the table's prices.
  double LibCalcValuation(const char* pszAccount) const;
  // Value of the unfilled option orders of the broker's account.
  long long GetOptNocPrice(const char* pszBrokerID, const char* pszAccount) const;
  // Registers the symbol for real-time prices once: 1 registered or already, 0 unknown.
  int SiseHogaAutoUpdateON(const char* pszSymbol);
  void SiseHogaAutoUpdateOFF();
  int GetCountBalanceAccout() const;
  CString GetAccountNumByIndex(int) const { return CString(); }
  void SetSiseUpdateCalcOK() { m_bSiseUpdateCalc = 0; }
  CIFAutoCommRcv* PriceReceiver() const;
  const std::vector<std::unique_ptr<GawonItem>>& Items() const { return m_items; }
  HWND MainWnd() const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnReqGawonjang(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBroadCastingMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnThreadReturn(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyDeposit(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnQueryingNotice(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct PostedNotice;
  GawonItem* FindItem(int nTrCode, const char* pszBroker, const char* pszAccount) const;
  bool HasItem(const GawonItem* pItem) const;
  void PacketSendData(GawonItem& item, const char* pszKey);
  void PostQueryingNotice(const GawonItem& item, HWND hWnd);
  void RequireDepositInfo(GawonItem& item);
  void WaitReqDeposit(const TRADE_NOTIFY_HEADER& head);
  void ReceiveAnswer(TRADE_NOTIFY_HEADER* pHead, void* pData);
  void Transmitter(GawonItem& item, const TRADE_NOTIFY_HEADER& head);
  bool SendToScreen(const BYTE* pData, GawonItem& item, int nLen, bool bError, bool bBookMode, const char* pszKey);
  void RcvFromLib(GawonItem& item);
  void RemakeJango(const BYTE* pBody, int nLen);
  void ApplyOrderNotice(TRADE_NOTIFY_HEADER* pHead, RCV_CONTRACT* pResult, const char* pszTradeID);
  void SendGWUpdateData(GW_UPDATEDATA& notice, bool bPositionsChanged, bool bFill);
  void SendSpotUpdate(const char* pszBroker, const char* pszAccount, const CString& strSymbol, int nKind);
  void TimeOut(GawonItem& item);

  std::vector<std::unique_ptr<GawonItem>> m_items;
  int m_nSeq = ledger::kFirstSeq;
  HWND m_hMain = nullptr;
  CCurPriceUpdateRcvThread* m_pRcvThread = nullptr;
  BYTE m_bBusy = 0;
  BYTE m_bSiseUpdateCalc = 0;
  COptionSiseWnd* m_pOptionSise = nullptr;
  CWnd* m_pSpotScreen = nullptr;
  std::map<std::string, double> m_prices;
  std::vector<HWND> m_served;
  std::vector<std::unique_ptr<PostedNotice>> m_posted;
  int m_nPostedSeq = 0;
  CString m_strQuerying;
  CString m_strNoData;
};

namespace ledger {
// Fills a change notice's rows from change packets; rows in no known state and position
// rows without an instrument record are skipped.
TRADEWATCH_API void FillGWUpdateData(GW_UPDATEDATA& notice, const LIB_MICHEPACKET* pMiche,
                                     const LIB_JANGOPACKET* pJango);
// Rows of the account's positions head marked changed become rows of kind 1 and lose the
// mark. TRUE when the notice has position rows.
TRADEWATCH_API BOOL FillJangoUpdateData(const TRADE_NOTIFY_HEADER& head, GW_UPDATEDATA& notice);
TRADEWATCH_API void ClearGWUpdateData(GW_UPDATEDATA& notice);
// The answer bodies composed from the books: a count, then 328- or 656-byte records.
TRADEWATCH_API std::vector<BYTE> MakeFoJango(const LIB_JANGOPACKET& head, const GawonItem& item,
                                             const std::map<std::string, double>& prices);
TRADEWATCH_API std::vector<BYTE> MakeFoOcList(const LIB_MICHEPACKET& head, const GawonItem& item);
// Average price of a live position: cost / (multiplier x quantity), the open cost while the
// yesterday quantity is below 1, else the position cost; 0 without an instrument, a
// multiplier or a quantity.
TRADEWATCH_API double AveragePrice(const GWJANGO_ITEM& row);
}  // namespace ledger

// The trade manager's ledger: the local ledger in place of the relaying link.
class TRADEWATCH_API CGawonLedgerLink : public CTradeLedgerLink {
 public:
  ~CGawonLedgerLink() override;
  BOOL CreateLedgerWnd(CWnd* pOwner, HWND hMain) override;
  void DestroyLedgerWnd() override;
  CWnd* GetLedgerWnd() override { return &m_ledger; }
  BOOL TransData(UINT nKind, REQ_TRADE* pReq) override;
  BOOL OnNotifyTrade(TRADE_NOTIFY_HEADER* pHead, void* pData, BOOL bIgnored) override;
  BOOL OnNotifyFill(TRADE_NOTIFY_HEADER* pHead, void* pData, const char* pszTradeID) override;
  BOOL OnNotifyWaitTrade(UINT nResult, LPARAM lRecord) override;
  // 3582: wParam the instrument record, lParam "<order kind>|<account>".
  LRESULT OnIsExistYdPosition(WPARAM wParam, LPARAM lParam) override;
  BOOL IsManagedAccount(const char* pszAccount) override;
  void SetTivSpotScreen(CWnd* pWnd) override { m_ledger.SetTivSpotScreen(pWnd); }
  void RefreshAccountInfo(long nReserved, HWND hWnd, const char* pszAccount) override {
    m_ledger.RefreshAccountInfo(nReserved, hWnd, pszAccount);
  }
  GWMICHE_ITEM* FindUncontractItem(const char* pszAccount, const char* pszOrderNumber) override;
  void ClearMemory() override;
  BOOL IsExistMicheg(const char* pszOrderRef, const char* pszOrderSysID, const char* pszBrokerID,
                     const char* pszInvestorID) const override;
  BOOL GetUncontractItemOfOrderNumber(const char* pszOrderSysID, int& nOrderVolume, double& dOrderPrice,
                                      char& cPriceType, char& cTimeCondition, char& cVolumeCondition) const override;
  CGawonManager& Ledger() { return m_ledger; }
  // The trade manager's answers to the account interfaces; handed to the automation engine
  // while the ledger window exists.
  CTradeAccountInfo& AccountInfo() { return m_accountInfo; }

 private:
  CGawonManager m_ledger;
  CTradeAccountInfo m_accountInfo;
};
