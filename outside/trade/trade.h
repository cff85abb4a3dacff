#pragma once
// The account screens library: list windows of an account's ledger (positions, balance,
// orders, unfilled orders, fills, today's trades, exercise orders, settlement), the
// screens the terminal creates by runtime class around them, and the bank transfer
// dialog.
//
// The windows ask the main window for the account table (message 1528) and send account
// queries as trade requests with WM_TIV_SEND_ORDER (2032). The answers come back as
// WM_TIV_NOTIFY_TRADE (2046) to the window: a notice head and, on success, a count and
// that many records of the exchange API, which the windows show. Order answers and fills
// of the account (the account listeners, 3538) make them ask again. Position lists value
// their rows at the live prices of their symbols, and the funds lists of the account follow
// that valuation.
#include <vector>

#include "dock.h"

struct ORDER_COMMONFRAME;

#ifndef TRADE_API
#define TRADE_API PLATFORM_EXPORT
#endif

// Transactions of the account queries.
#define TR_QRY_TRADING_ACCOUNT 52000
#define TR_QRY_INVESTOR_POSITION 52001
#define TR_QRY_ORDER 52002
#define TR_QRY_TRADE 52003
#define TR_QRY_EXEC_ORDER 52004
#define TR_QRY_SETTLEMENT_INFO 52014
#define TR_QRY_BANK_BALANCE 52101
#define TR_FUTURE_TO_BANK 52102
#define TR_BANK_TO_FUTURE 52103
#define TR_QRY_TRANSFER_SERIAL 52104
#define TR_QRY_CONTRACT_BANK 52105

// Notice kinds of the account listeners.
#define TRADE_NOTICE_ORDER_ANSWER 2098
#define TRADE_NOTICE_FILL 2099

// Commands of the lists' row menus.
#define ID_TRADE_ROW_COPY 0x7101
#define ID_TRADE_ORDER_MODIFY 0x7102
#define ID_TRADE_ORDER_CANCEL 0x7103
#define ID_TRADE_ORDER_CANCEL_ALL 0x7104
#define ID_TRADE_POSITION_CLOSE 0x7105
#define ID_TRADE_POSITION_CLOSE_ALL 0x7106

// ---------------------------------------------------------------------------------------
// CKejaInfoBaseWnd: one account and one list of its ledger.

class TRADE_API CKejaInfoBaseWnd : public CWnd {
  DECLARE_DYNAMIC(CKejaInfoBaseWnd)
 public:
  // bShowAccount: a bar with the account box and the query button above the list;
  // bAutoQuery: ask as soon as an account is chosen and when the ledger changes.
  explicit CKejaInfoBaseWnd(int bShowAccount = 1, int bAutoQuery = 1);
  ~CKejaInfoBaseWnd() override;

  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;

  // The account shown (its number); an empty text shows none.
  BOOL SetAccount(LPCSTR lpszAccount);
  CString GetAccount() const { return m_strAccount; }
  // Fills the account box from the main window's table; the first account is chosen when
  // none is.
  int ReloadAccounts();
  // Sends the window's query for the account: 1 when the main window took it.
  int Query();
  // The link record of the screen around it: the account of this window.
  int GetScreenLinkInfo(void* pLinkInfo, HWND hWnd);
  void Serialize(CArchive& ar) override;

  CListCtrl& GetList() { return m_list; }
  int GetRowCount() const;
  CString GetCell(int nRow, int nColumn) const;
  CString GetStatusText() const { return m_strStatus; }
  int GetLastResult() const { return m_nLastResult; }
  // The selected row, -1 when none.
  int GetSelectedRow() const;
  // The row's cells, tab-separated, to the clipboard.
  BOOL CopyRow(int nRow);
  // The commands a row offers (nRow -1: the list's empty part), in menu order; the menu of
  // a right click shows them, separated before copy.
  virtual void GetRowCommands(int nRow, std::vector<UINT>& ids) const;
  // Carries out a command of the row menu; FALSE when the row does not offer it.
  virtual BOOL RowCommand(int nRow, UINT nID);
  // The order dialog while one of the list's commands holds it open (modal).
  CWnd* GetOrderDialog() const { return m_pOrderDlg; }

  // What a kind of list asks and shows, in slot order.
  virtual int GetQueryTR() const = 0;
  virtual void SetupColumns() = 0;
  // The query record of the exchange API for the account; its size.
  virtual int BuildQueryBody(BYTE* pBody, int nMax);
  // The answer's records (count records of GetRecordSize bytes, unaligned).
  virtual void ShowRecords(const BYTE* pRecords, int nCount) = 0;
  virtual int GetRecordSize() const = 0;

 protected:
  // A 2046 notice that is not the answer of the window's own query: TRUE when taken.
  virtual BOOL TakeOtherNotice(WPARAM wParam, LPARAM lParam) { return FALSE; }
  // The shared figures of the account moved (a live price, an answer of another list).
  virtual void OnMarksMoved() {}
  // A double click on a row; a key pressed in the list (TRUE when taken).
  virtual void OnRowDoubleClick(int nRow) {}
  virtual BOOL OnListKey(UINT nKey, BOOL bShift) { return FALSE; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void ShowRowMenu(int nRow, CPoint ptScreen);
  // A yes/no question over the list: TRUE for yes.
  BOOL Ask(const CString& text);
  // Sends an order frame to the trade manager with the screen as its notices' window:
  // TRUE when the manager took it.
  BOOL SendFrame(ORDER_COMMONFRAME& frame);
  void AddColumn(LPCSTR lpszTitle, int nWidth, int nFormat = LVCFMT_LEFT);
  int AddRow(const CStringArray& cells);
  virtual void ClearRows();
  // How many leading columns name a row across refills (the order and fill numbers, a
  // position's symbol and side): a refill keeps the row selected that had the same cells.
  virtual int KeyColumns() const { return 1; }
  // The answer's rows in place of the old ones, the trader's selection and scroll kept.
  void Refill(const BYTE* pRecords, int nCount);
  void SetStatus(const CString& text);
  void Layout();
  CString AccountBroker() const;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnAccountChange();
  afx_msg void OnQueryButton();
  afx_msg LRESULT OnNotifyTrade(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInterLocking(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInitScreen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMarksMovedMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRowDoubleClickMsg(WPARAM wParam, LPARAM lParam);

  int m_bShowAccount;
  int m_bAutoQuery;
  CString m_strAccount;
  CString m_strStatus;
  int m_nLastResult;
  int m_nColumns;
  CComboBox m_accounts;
  CButton m_query;
  CListCtrl m_list;
  CFont m_font;
  CWnd* m_pOrderDlg = nullptr;
  DECLARE_MESSAGE_MAP()
};

// Positions (52001). The rows' profits follow the live prices of their symbols (registered
// with the main window while the list shows them); a positions answer replaces the rows,
// and the funds record the ledger sends after it goes to the account's funds lists.
class CCurPriceUpdateRcvThread;
struct CODE_TABLE;
namespace trade {
struct PositionMark;
struct OrderMark;
}

class TRADE_API CKejaInfoSubJangoWnd : public CKejaInfoBaseWnd {
  DECLARE_DYNAMIC(CKejaInfoSubJangoWnd)
 public:
  explicit CKejaInfoSubJangoWnd(int bShowAccount = 1, int bAutoQuery = 1);
  ~CKejaInfoSubJangoWnd() override;
  int GetQueryTR() const override { return TR_QRY_INVESTOR_POSITION; }
  void SetupColumns() override;
  void ShowRecords(const BYTE* pRecords, int nCount) override;
  int GetRecordSize() const override;
  // The sum of the positions' profits shown.
  double GetTotalPositionProfit() const { return m_dTotalProfit; }
  // The symbols registered for live prices.
  int GetWatchedCount() const { return (int)m_watched.size(); }

  // Closes the row's position, the symbol's lots of that side: the order dialog in its
  // close mode with the quantity; where the exchange tells today's lots from older ones,
  // one dialog for the older lots and then one for today's. IDOK when every dialog sent.
  INT_PTR ClosePosition(int nRow);
  // Closes every position of the account after one question naming them, at the day's
  // limit price that crosses the book: the number of orders sent.
  int CloseAll();
  void GetRowCommands(int nRow, std::vector<UINT>& ids) const override;
  BOOL RowCommand(int nRow, UINT nID) override;

 protected:
  void OnRowDoubleClick(int nRow) override;
  // The close orders of a position part: mode 2 or 3, today's or older lots.
  INT_PTR OpenClose(const trade::PositionMark& mark, int nQuantity, BOOL bToday);
  BOOL TakeOtherNotice(WPARAM wParam, LPARAM lParam) override;
  void OnMarksMoved() override;
  void ClearRows() override;
  int KeyColumns() const override { return 2; }
  // Shows the rows' profits at the shared prices and the total.
  void Revalue();
  // Registers the symbols of the rows and releases those no row holds any more.
  void WatchSymbols();
  void Register(const std::vector<CODE_TABLE*>& codes, int nMode);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnPricesReady(WPARAM wParam, LPARAM lParam);

  double m_dTotalProfit;
  std::vector<trade::PositionMark> m_marks;  // one per row
  std::vector<CODE_TABLE*> m_watched;
  CCurPriceUpdateRcvThread* m_pPrices;
  BOOL m_bPricesBusy;
  DECLARE_MESSAGE_MAP()
};

// The orders of the day (52002); the unfilled ones only in CKejaInfoSubMiChegWnd.
class TRADE_API CKejaInfoSubOrderWnd : public CKejaInfoBaseWnd {
  DECLARE_DYNAMIC(CKejaInfoSubOrderWnd)
 public:
  explicit CKejaInfoSubOrderWnd(int bShowAccount = 1, int bAutoQuery = 1);
  int GetQueryTR() const override { return TR_QRY_ORDER; }
  void SetupColumns() override;
  void ShowRecords(const BYTE* pRecords, int nCount) override;
  int GetRecordSize() const override;
  int BuildQueryBody(BYTE* pBody, int nMax) override;
  // Whether an order of this status is listed.
  virtual BOOL IsListed(char cOrderStatus) const { return TRUE; }

  ~CKejaInfoSubOrderWnd() override;
  // A row of an order still working at the exchange (it can be modified and cancelled).
  BOOL IsWorkingRow(int nRow) const;
  int GetWorkingCount() const;
  // The order dialog in its modify mode on the row's order; IDOK when it sent.
  INT_PTR ModifyOrder(int nRow);
  // Cancels the row's order through the trade manager, with the confirmation the order
  // settings ask for: TRUE when sent.
  BOOL CancelOrder(int nRow);
  // Cancels every working order of the list's account after one question naming the
  // count: the number of cancels sent.
  int CancelAll();
  void GetRowCommands(int nRow, std::vector<UINT>& ids) const override;
  BOOL RowCommand(int nRow, UINT nID) override;

 protected:
  void ClearRows() override;
  void OnRowDoubleClick(int nRow) override;
  BOOL OnListKey(UINT nKey, BOOL bShift) override;
  BOOL SendCancel(const trade::OrderMark& order, BOOL bConfirm);

  std::vector<trade::OrderMark> m_orders;  // one per row
};

class TRADE_API CKejaInfoSubMiChegWnd : public CKejaInfoSubOrderWnd {
  DECLARE_DYNAMIC(CKejaInfoSubMiChegWnd)
 public:
  explicit CKejaInfoSubMiChegWnd(int bShowAccount = 1, int bAutoQuery = 1);
  BOOL IsListed(char cOrderStatus) const override;
};

// Fills (52003).
class TRADE_API CKejaInfoSubChegWnd : public CKejaInfoBaseWnd {
  DECLARE_DYNAMIC(CKejaInfoSubChegWnd)
 public:
  explicit CKejaInfoSubChegWnd(int bShowAccount = 1, int bAutoQuery = 1);
  int GetQueryTR() const override { return TR_QRY_TRADE; }
  void SetupColumns() override;
  void ShowRecords(const BYTE* pRecords, int nCount) override;
  int GetRecordSize() const override;
  int BuildQueryBody(BYTE* pBody, int nMax) override;
};

// Today's fills summed by instrument, side and offset (52003).
class TRADE_API CKejaInfoSubTodayWnd : public CKejaInfoSubChegWnd {
  DECLARE_DYNAMIC(CKejaInfoSubTodayWnd)
 public:
  explicit CKejaInfoSubTodayWnd(int bShowAccount = 1, int bAutoQuery = 1);
  void SetupColumns() override;
  void ShowRecords(const BYTE* pRecords, int nCount) override;

 protected:
  int KeyColumns() const override { return 3; }  // the symbol, the side and the offset
};

// The account's funds (52000): one figure per row.
class TRADE_API CKejaInfoSubBalanceWnd : public CKejaInfoBaseWnd {
  DECLARE_DYNAMIC(CKejaInfoSubBalanceWnd)
 public:
  explicit CKejaInfoSubBalanceWnd(int bShowAccount = 1, int bAutoQuery = 1);
  int GetQueryTR() const override { return TR_QRY_TRADING_ACCOUNT; }
  void SetupColumns() override;
  void ShowRecords(const BYTE* pRecords, int nCount) override;
  int GetRecordSize() const override;
  int BuildQueryBody(BYTE* pBody, int nMax) override;
  // The figures shown: balance, available funds and the futures' position profit, moved
  // with the futures' live valuation when a positions list holds the account's positions;
  // the options' paper profit at live prices apart, in none of the others.
  double GetBalance() const { return m_dBalance; }
  double GetAvailable() const { return m_dAvailable; }
  double GetPositionProfit() const { return m_dPositionProfit; }
  double GetOptionProfit() const { return m_dOptionProfit; }

 protected:
  void OnMarksMoved() override;
  // Shows the account's last funds record.
  void Draw();

  double m_dBalance;
  double m_dAvailable;
  double m_dPositionProfit;
  double m_dOptionProfit;
};

// Exercise orders (52004).
class TRADE_API CKejaInfoSubExecWnd : public CKejaInfoBaseWnd {
  DECLARE_DYNAMIC(CKejaInfoSubExecWnd)
 public:
  explicit CKejaInfoSubExecWnd(int bShowAccount = 1, int bAutoQuery = 1);
  int GetQueryTR() const override { return TR_QRY_EXEC_ORDER; }
  void SetupColumns() override;
  void ShowRecords(const BYTE* pRecords, int nCount) override;
  int GetRecordSize() const override;
  int BuildQueryBody(BYTE* pBody, int nMax) override;
};

// The settlement statement (52014): its pieces joined, one line per row.
class TRADE_API CKejaInfoSubSettlementWnd : public CKejaInfoBaseWnd {
  DECLARE_DYNAMIC(CKejaInfoSubSettlementWnd)
 public:
  explicit CKejaInfoSubSettlementWnd(int bShowAccount = 1, int bAutoQuery = 1);
  int GetQueryTR() const override { return TR_QRY_SETTLEMENT_INFO; }
  void SetupColumns() override;
  void ShowRecords(const BYTE* pRecords, int nCount) override;
  int GetRecordSize() const override;
  int BuildQueryBody(BYTE* pBody, int nMax) override;
  CString GetText() const { return m_strText; }

 protected:
  CString m_strText;
};

// ---------------------------------------------------------------------------------------
// Screens: each holds one or two list windows filling it.

class TRADE_API CTradeScreenBase : public CScreenBase {
  DECLARE_DYNAMIC(CTradeScreenBase)
 public:
  explicit CTradeScreenBase(int nScreenID = 0);
  ~CTradeScreenBase() override;

  int GetWndCount() const { return m_nWnds; }
  CKejaInfoBaseWnd* GetInfoWnd(int i = 0) const { return i >= 0 && i < m_nWnds ? m_pWnds[i] : nullptr; }
  // Every list of the screen shows this account.
  void SetAccount(LPCSTR lpszAccount);

  int GetScreenLinkInfo(void* pLinkInfo, HWND hWnd) override;
  LRESULT OnInterLocking(WPARAM wParam, LPARAM lParam) override;
  void Serialize(CArchive& ar) override;

 protected:
  // The lists of the screen, top to bottom; the first one carries the account bar.
  virtual int MakeWnds(CKejaInfoBaseWnd** ppWnds) = 0;
  // The share of the height of the first list when there are two (per cent).
  virtual int GetSplitPercent() const { return 40; }

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnInitScreen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLinkNotice(WPARAM wParam, LPARAM lParam);

  CKejaInfoBaseWnd* m_pWnds[2];
  int m_nWnds;
  DECLARE_MESSAGE_MAP()
};

#define DECLARE_TRADE_SCREEN(name)                       \
  class TRADE_API name : public CTradeScreenBase {       \
    DECLARE_DYNCREATE(name)                              \
   public:                                               \
    name();                                              \
                                                         \
   protected:                                            \
    int MakeWnds(CKejaInfoBaseWnd** ppWnds) override;    \
  };

DECLARE_TRADE_SCREEN(CChegScreen)                 // fills
DECLARE_TRADE_SCREEN(CMiChegScreen)               // unfilled orders
DECLARE_TRADE_SCREEN(CJangoScreen)                // funds above positions
DECLARE_TRADE_SCREEN(CTodayTradeScreen)           // today's trades
DECLARE_TRADE_SCREEN(CJumunListScreen)            // all orders of the day
DECLARE_TRADE_SCREEN(CExecOrderScreen)            // exercise orders
DECLARE_TRADE_SCREEN(CSettlementScreen)           // settlement statement
// The other order boards: unfilled orders above positions.
DECLARE_TRADE_SCREEN(CChartClickOrder)
DECLARE_TRADE_SCREEN(CMultiOrderScreen)
DECLARE_TRADE_SCREEN(CStopOrderScreen)
DECLARE_TRADE_SCREEN(COptionSameTimeOrderScreen)

// ---------------------------------------------------------------------------------------
// CFOTotalHogaClick: the futures and options quote screen. The symbol list pane on the left
// (quote summary, exchange / underlying / month selector, futures list or option chain,
// time and sales), the chosen symbol's order book and the account's trade window on the
// right under a bar with the chosen symbol and the buy and sell buttons, the unfilled
// orders and positions below. A click on a price of the book opens the order that takes it. A chosen
// symbol links to the other screens and goes to the trade window; a double click on a
// price, a double click in the trade window or a button opens the order dialog. Opened
// with the extra-argument kind 1 it starts on an option chain.

class CFuoptLeftWnd;
class CFuoptTradeWnd;
class CClickOrderGridCtrl;
struct CODE_TABLE;

class TRADE_API CFOTotalHogaClick : public CTradeScreenBase {
  DECLARE_DYNCREATE(CFOTotalHogaClick)
 public:
  CFOTotalHogaClick();
  ~CFOTotalHogaClick() override;

  enum { IDC_BUY = 3101, IDC_SELL = 3102, IDC_SYMBOL = 3103 };
  // The extra-argument kind of the option-chain entry.
  static constexpr int kChainArgument = 1;

  BOOL IsChainMode() const { return m_nChartKind == kChainArgument; }
  CFuoptLeftWnd* GetLeftWnd() const { return m_pLeft; }
  CFuoptTradeWnd* GetTradeWnd() const { return m_pTrade; }
  // The chosen symbol's order book; a click on a price opens the order that takes it.
  CClickOrderGridCtrl* GetBookGrid() const { return m_pBook; }
  CODE_TABLE* GetChosenCode() const { return m_pChosen; }
  double GetChosenPrice() const { return m_dChosenPrice; }
  // Takes a symbol as chosen: the bar shows it, the trade window gets it, the linked
  // screens follow (bLink).
  void ChooseSymbol(CODE_TABLE* pCode, BOOL bLink);
  // Opens the order dialog for the chosen symbol, or the one given (modal): mode 0 buy,
  // 1 sell; the price and quantity given (dealpad's "not given" value leaves them to the
  // dialog). The dialog's answer, -1 when no symbol is chosen.
  INT_PTR OpenOrder(int nMode, double dPrice, int nQuantity, CODE_TABLE* pCode = nullptr);
  // The price the symbol list shows for a symbol (0 when none).
  double ListedPrice(CODE_TABLE* pCode) const;
  // Set while the order dialog is open (tests and the road driver look at it).
  CWnd* GetOrderDialog() const { return m_pOrderDlg; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  int MakeWnds(CKejaInfoBaseWnd** ppWnds) override;
  void LayoutAll(int cx, int cy);
  void FollowAccount();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnBuy();
  afx_msg void OnSell();
  afx_msg LRESULT OnSymbolChosen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnQuantityClick(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnListChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnListDoubleClick(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAccountNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBookPriceClick(WPARAM wParam, LPARAM lParam);

  CFuoptLeftWnd* m_pLeft;
  CFuoptTradeWnd* m_pTrade;
  CClickOrderGridCtrl* m_pBook;
  CButton m_buy;
  CButton m_sell;
  CStatic m_symbol;
  CFont m_barFont;
  CODE_TABLE* m_pChosen;
  double m_dChosenPrice;
  CString m_strTradeAccount;
  CWnd* m_pOrderDlg;
  int m_nPendingQuantity;  // a double click's quantity of the trade window, until its symbol
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// CTransferDlg: the modeless bank transfer dialog of the main frame.

class TRADE_API CTransferDlg : public CDialog {
  DECLARE_DYNAMIC(CTransferDlg)
 public:
  explicit CTransferDlg(CWnd* pParent = nullptr);
  ~CTransferDlg() override;

  // Creates the dialog; *ppHolder points at it while it lives and is cleared when it is
  // gone (the dialog deletes itself).
  BOOL Create(CTransferDlg** ppHolder);

  // The controls' ids.
  enum {
    IDC_ACCOUNT = 1001,
    IDC_BANK = 1002,
    IDC_DIRECTION_IN = 1003,   // bank to futures
    IDC_DIRECTION_OUT = 1004,  // futures to bank
    IDC_AMOUNT = 1005,
    IDC_FUTURE_PASSWORD = 1006,
    IDC_BANK_PASSWORD = 1007,
    IDC_BALANCE = 1008,
    IDC_TRANSFER = 1009,
    IDC_SERIALS = 1010,
    IDC_RESULTS = 1011,
    IDC_STATUS = 1012,
  };

  // The operations of its buttons; each answers 1 when the request was taken.
  int QueryBanks();
  int QueryBankBalance();
  int SendTransfer();
  int QueryTransferSerials();
  CString GetStatusText() const { return m_strStatus; }
  int GetBankCount() const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  int SendRequest(int nTR, const void* pBody, int nLength);
  void SetStatus(const CString& text);
  BOOL ReadForm(CString& account, CString& broker, CString& bankID, CString& bankBranch, double& amount,
                CString& futurePassword, CString& bankPassword, BOOL bNeedAmount);

  afx_msg void OnBalance();
  afx_msg void OnTransfer();
  afx_msg void OnSerials();
  afx_msg LRESULT OnNotifyTrade(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();

  CTransferDlg** m_ppHolder;
  CString m_strStatus;
  CStringArray m_bankIDs;
  CStringArray m_bankBranches;
  WORD* m_pTemplate;  // the in-memory dialog template
  DECLARE_MESSAGE_MAP()
};
