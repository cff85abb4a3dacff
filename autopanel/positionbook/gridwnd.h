#pragma once
// COPBGridWnd: the left pane of the position book. Its top row holds the account window, the
// query button, the option underlying selector, the quote-alert check box and the batch-close
// button; the position grid fills the rest. It asks the trade manager for the account's
// positions (and follows the ledger's change notices), keeps the items of the selected
// underlying in the main window's list, computes the underlying's historical volatility from
// its daily closes, takes snapshots of the futures among the positions, closes the checked
// positions in one basket and keeps its settings per screen.
#include <cstdint>

#include "autopanel/positionbook.h"
#include "symbolpick/optionselect.h"
#include "widgetbase/tpbutton.h"
#include "widgetplus/accounts.h"
#include "widgetplus/buttons.h"

struct ORDERDLG_INFO;
struct GW_UPDATEDATA;
struct TRADE_NOTIFY_HEADER;

namespace autopanel {

// The investor-position records of a position answer (an int count, then the records) that
// its length holds: at most the count, never past the data.
AUTOPANEL_API int PositionAnswerCount(const char* pData, int nLength);

class AUTOPANEL_API COPBGridWnd : public CWnd, public CIFAccountWndMan, public CIFOptSelWndMan {
  DECLARE_DYNCREATE(COPBGridWnd)
 public:
  COPBGridWnd();
  ~COPBGridWnd() override;

  virtual void SetMainWnd(COPBMainWnd* pMainWnd, OPB_PROPERTY* pProperty);
  // A new screen (0) reads its settings first; then the start message (the first query).
  virtual void StartScreen(int bRestored);
  // Version 1, broker id, user id, underlying, exchange code (each an int length and its
  // bytes), the quote-alert state.
  virtual void SerializeState(CArchive& ar);
  virtual COPBBaseGrid* GetPositionGrid() const { return m_pGrid; }
  virtual OPB_UNDERLYING* GetUnderlyingRecord() const { return m_pUnderlying; }
  CODE_TABLE* GetUnderlyingCode() const;
  // The batch-close button follows the position grid's selection.
  virtual void EnableBatchClose(int bEnable);
  int IsBatchCloseEnabled() const { return m_bBatchClose; }
  // The account fields of an order dialog's record.
  virtual void GetAccountInfo(ORDERDLG_INFO& info);
  // A real-time price of the underlying.
  virtual void SetUnderlyingPrice(double dPrice);
  COPBMainWnd* GetMainWnd() const { return m_pMainWnd; }

  // The account window's callbacks.
  int RequestAccountInfo(CString strFirst, CString strSecond, int nKind) override;
  int SelChangeAccCombo(CString strAccount) override;
  void SetMessageInfo(CString strText) override;
  int EnChangeEditPW(CString strPassword) override;
  // The selector's choice of an underlying.
  int SelChangeMonthCombo(CString strExchange, CString strUnderlying, CString strOriUnderlying,
                          CString strMonth) override;

  // The position query (TR 52001); 1 when the trade manager took it.
  int RequestPositions();
  // The daily closes of the underlying (TR 1140); 1 when sent.
  int RequestVolatilityData(CODE_TABLE* pUnderlying);
  // Snapshots of the futures among the current underlying's items (TR 1110).
  void RequestSnapshotQuotes();
  // Whether a position of that instrument belongs to the book's underlying.
  bool BelongsToBook(CODE_TABLE* pCode) const;
  // Whether a notice's account fields name the account window's account: whole values,
  // blanks and zeros trimmed; empty values match nothing.
  bool IsOwnAccount(const char* pBroker, size_t nBroker, const char* pUser, size_t nUser);
  int GetVolatilityRequests() const { return m_nVolatilityRequests; }
  CAccNoPassWnd& GetAccountWnd() { return m_accWnd; }
  COptionSelectWnd& GetOptionSelect() { return m_optSelect; }
  CColorCheckBox& GetQuoteAlertCheck() { return m_chkAlert; }
  // The left pane's width kept in the screen's settings (0 when none was kept).
  int LoadLeftPaneWidth();
  void SaveLeftPaneWidth(int nWidth);
  // The month the book goes to once the account's positions are known, after a product was
  // chosen (or for a new book): none, the month of the product's options the account holds,
  // or for a new book the month of any option the account holds.
  enum MonthChoice { kKeepMonth = 0, kHeldMonthOfProduct = 1, kAnyHeldMonth = 2 };
  int GetMonthChoice() const { return m_nMonthChoice; }

  static constexpr int kStateVersion = 1;
  static constexpr UINT kVolatilityTimer = 1001;
  static constexpr UINT kGridId = 4001;
  static constexpr UINT kBatchCloseId = 4002;
  static constexpr UINT kQueryId = 504;
  static constexpr UINT kQuoteAlertId = 10217;
  static constexpr UINT kSelectorId = 1263;
  static constexpr UINT kAccountId = 4000;
  static constexpr int kTopHeight = 28;
  // Posted to itself: lParam the held option whose month the selector takes, 0 for the
  // product's main contract.
  static constexpr UINT kChooseMonthMsg = WM_APP + 0x3B5;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnNotifyTrade(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRcvData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInitScreenMsg(WPARAM wParam, LPARAM lParam);
  afx_msg void OnQueryButton();
  afx_msg void OnBatchClose();
  afx_msg void OnQuoteAlertCheck();
  afx_msg LRESULT OnChooseMonth(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

  // The owning screen as the main frame names it.
  CScreenBase* OwnerScreen();
  void LoadSettings();
  void SaveSettings();
  CString SettingsSection();
  void CreateUnderlyingRecord();
  void ReplaceUnderlying(CODE_TABLE* pCode);
  void CalcHistoricalVolatility();
  void ReloadGrid();
  int OnPositionAnswer(const char* pData, int nLength);
  int OnLedgerUpdate(const GW_UPDATEDATA* pUpdate);
  void ApplyItemChange(OPB_ITEM* pItem, int nKind);
  // After a product choice: the month the answer's options point to, or the main contract's.
  void ChooseMonthFromAnswer(const char* pData, int nLength);
  // The selection of a saved underlying, which keeps its month.
  void RestoreSelection(const CString& strExchange, const CString& strUnderlying);
  void ScheduleMonthMove(int nMove, CODE_TABLE* pTarget);
  OPB_ITEM* MakeItem(CODE_TABLE* pCode, int nYesterday, int nQty, char cDirection, char cHedge, double dPositionCost,
                     double dOpenCost);
  // The account window's values; tests put their own.
  virtual void GetAccountIds(CString& strBroker, CString& strUser);
  virtual void GetAccountPassword(CString& strAccount, CString& strPassword);
  virtual int IsPasswordConfirmed();
  // The basket dialog of the batch close; tests put their own.
  virtual void ShowBasketDialog(CPtrArray& frames, const CString& strBroker, const CString& strAccount);

 protected:
  int m_nVolatilityRequests = 0;
  CAccNoPassWnd m_accWnd;
  CTPBaseButton m_btnQuery;
  COptionSelectWnd m_optSelect;
  OPB_UNDERLYING* m_pUnderlying = nullptr;  // owned
  CColorCheckBox m_chkAlert;
  CTPBaseButton m_btnBatchClose;
  COPBBaseGrid* m_pGrid = nullptr;  // owned
  COPBMainWnd* m_pMainWnd = nullptr;
  OPB_PROPERTY* m_pProperty = nullptr;
  int m_bQuoteAlert = 0;
  int m_bBatchClose = 0;
  int m_nMonthChoice = kKeepMonth;
  // The selector's move that the posted message makes: 0 none, 1 to the held option's month,
  // 2 to the main contract's.
  int m_nMonthMove = 0;
  CODE_TABLE* m_pMonthTarget = nullptr;
  int m_bRestoring = 0;
  // The restored state until the controls take it.
  CString m_strBrokerId, m_strUserId, m_strUnderlying, m_strExchange;
};

}  // namespace autopanel
