#pragma once
// The position and unfilled-order grids of the trade window: CFuoptTradeGrid (futures
// layout, one row per future; option layout, two rows per strike with calls left and puts
// right) with its tally record per row and its totals tail CTradeTailGrid, and the account
// summary grid CTradingAccGridCtrl.
#include "quoteviews/screenentry.h"
#include "tablekit/ctlcells.h"

// WM_QV_GRID_CLICK and WM_QV_GRID_DBLCLICK (the library's entry header) to the parent.
#define TRADE_KIND_FUTURES 1
#define TRADE_KIND_OPTIONS 2

// Tally indices of a row record and of a class's totals.
enum TradeTally {
  TALLY_SHORT = 0,
  TALLY_OPEN_SELL,
  TALLY_CLOSE_BUY,
  TALLY_LONG,
  TALLY_OPEN_BUY,
  TALLY_CLOSE_SELL,
  TALLY_COUNT
};

// Totals by instrument class.
enum TradeClass { TRADE_CLASS_FUTURES = 0, TRADE_CLASS_CALLS, TRADE_CLASS_PUTS, TRADE_CLASS_COUNT };

// One future row, or the call or put side of a strike pair.
struct QUOTEVIEWS_API TRADE_ROW_TALLY {
  CODE_TABLE* pCode = nullptr;
  int nTally[TALLY_COUNT] = {};
};

class QUOTEVIEWS_API CTradeTailGrid : public CBasicGridCtrl {
  DECLARE_DYNCREATE(CTradeTailGrid)
 public:
  CTradeTailGrid();
  ~CTradeTailGrid() override;
  void OnSetup() override;
  // Takes the column widths of the parent grid and redraws.
  void CopyParentColWidths();
};

class QUOTEVIEWS_API CFuoptTradeGrid : public CBasicGridCtrl {
  DECLARE_DYNCREATE(CFuoptTradeGrid)
 public:
  CFuoptTradeGrid();
  ~CFuoptTradeGrid() override;

  // Lays the grid out for kind 1 or 2; the text column (0 futures, 3 options).
  int SetTradeKind(int nKind);
  int GetTradeKind() const { return m_nTradeKind; }
  void AddSymbolRow(CODE_TABLE* pCode, int row, int nKind, int nTextCol);
  TRADE_ROW_TALLY* FindSymbolCell(CODE_TABLE* pCode, int& row, int& col);
  // The tally record held by a cell (column 0, or 4 for puts), or null.
  TRADE_ROW_TALLY* Record(int col, LONG row);
  // The cell of a tally: row is the row of a future or the even row of a strike pair, col
  // the side's first column (1 futures, 0 calls, 4 puts). False for an unknown tally.
  bool TallyCell(int nTally, int col, int row, int& cellCol, int& cellRow) const;
  // Writes a tally into its cell: sells and shorts negative, 0 as an empty cell.
  void WriteTally(const TRADE_ROW_TALLY* pRecord, int nTally, int col, int row);
  void AddUnfilledTotal(CODE_TABLE* pCode, char cOffset, char cDirection, int nQuantity);
  void AddPositionTotal(CODE_TABLE* pCode, char cSide, int nQuantity);
  void DrawTotals(int bPositions, int bClear);
  void ClearValues(int nWhich);
  int GetTotal(int nClass, int nTally) const { return m_nTotals[nClass][nTally]; }
  CTradeTailGrid* GetTail() const { return m_pTail; }
  // The totals count today's positions only: the tail's caption says so.
  void SetTodayTotals(BOOL bToday);
  BOOL IsTodayTotals() const { return m_bTodayTotals; }
  int GetNoneSelectCellType() const { return m_nNoneSelectIndex; }

  // Tally index of an order's offset and direction, or of a position's side; -1 for none.
  static int UnfilledTally(char cOffset, char cDirection);
  static int PositionTally(char cSide);
  static int ClassOf(const CODE_TABLE* pCode);

  // ---- Overrides ----
  void AdjustComponentSizes() override;
  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  void OnAdjustComponentSizes(RECT* grid, RECT* topHdg, RECT* sideHdg, RECT* corner, RECT* vScroll, RECT* hScroll,
                              RECT* tabs) override;
  int GetExtGridHeight() override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& strCode) override;
  void DeleteDetailData() override;

  CODE_TABLE* m_pSelCode = nullptr;  // written by the trade window

 protected:
  void SetRecord(int col, LONG row, TRADE_ROW_TALLY* pRecord);
  void SetTailColours();
  CString TotalCaption() const;
  int TailHeight();

  int m_nTotals[TRADE_CLASS_COUNT][TALLY_COUNT] = {};
  int m_nTradeKind = TRADE_KIND_FUTURES;
  int m_nNoneSelectIndex = -1;
  CUGNoneSelectCell m_noneSelectCell;
  CTradeTailGrid* m_pTail = nullptr;  // owned
  BOOL m_bTodayTotals = FALSE;
};

// Five labelled values of an account: dynamic equity, available funds, market value,
// floating profit and loss, margin in use.
class QUOTEVIEWS_API CTradingAccGridCtrl : public CBasicGridCtrl {
  DECLARE_DYNCREATE(CTradingAccGridCtrl)
 public:
  CTradingAccGridCtrl();
  ~CTradingAccGridCtrl() override;
  void OnSetup() override;
  void ResetGridCell() override;
};

struct GW_UPDATEDATA;
class CCurPriceUpdateRcvThread;

// To the message parent: a quantity clicked (wParam the quantity, lParam 1 click, 2 double
// click); the symbol clicked is WM_QV_SYMBOL_CHOSEN.
#define WM_QV_QUANTITY_CLICK 1125

// One account's positions and unfilled orders for the futures of an exchange (upper grid)
// and one option month's chain (lower grid), from the trade manager's answers and its
// ledger's change notices.
class QUOTEVIEWS_API CFuoptTradeWnd : public CWnd {
 public:
  CFuoptTradeWnd();
  ~CFuoptTradeWnd() override;

  void SetMessageParent(CWnd* pParent) { m_pMessageParent = pParent; }
  CODE_TABLE* GetClickCode() const { return m_pClickCode; }
  int SetBrokerIDUserID(CString strBroker, CString strUser);
  int SetJongmokByParent(void* pCode, CString strFilter, int nDisplay);
  int SetGridAfterRcvJongmok(void* pCode, CString strFilter, int nDisplay);
  int ChangeCode(CString strExchange, CString strUnderlying, CString strOriUnderlying, CString strMonth);
  void SetClickCode(void* pCode);
  void DisplayCode();
  void RequestData(int bLocal);
  // Answers: an int count, then the records; nLength the bytes of data.
  int SetSunAccountEvalList(const char* pData, int nLength);
  int SetSunMiChegyulList(const char* pData, int nLength);
  int RcvUpdateData(const GW_UPDATEDATA* pData);
  void ClickGrid(int nLayout, int col, int row, int nClickKind);
  void GetMichegColRow(CODE_TABLE* pCode, char cOffset, char cDirection, int& col, long& row);
  void GetJangoColRow(CODE_TABLE* pCode, char cSide, int& col, long& row);
  void SetExePriceArray(CStringArray* pStrikes, CODE_TABLE* pOption);
  void MoveControls();
  void ReqATMInquiryData(CODE_TABLE* pUnderlying);
  void CheckATM();
  int SiseAutoUpdateON(void* pCode);
  void SiseAutoUpdateOFF(void* pCode);

  int GetAtmRow() const { return m_nAtmRow; }
  double GetUnderlyingPrice() const { return m_dUnderlyingPrice; }
  CCurPriceUpdateRcvThread* GetPriceThread() const { return m_pPriceThread; }
  CFuoptTradeGrid& FuturesGrid() { return m_futuresGrid; }
  CFuoptTradeGrid& OptionGrid() { return m_optionGrid; }
  int RebuildCount() const { return m_nRebuilds; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyTrade(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOneClickOptionGrid(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDBClickOptionGrid(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyDataLoad(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnThreadReturn(WPARAM wParam, LPARAM lParam);
  // The data server logged in again: the underlying's price for the at-the-money mark anew.
  afx_msg LRESULT OnDataLinkRestored(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // The ids of a notice name this window's account (trimmed, equal; both ids set).
  bool IsOwnAccount(const char* pBroker, size_t nBroker, const char* pUser, size_t nUser) const;
  CFuoptTradeGrid* GridOf(const CODE_TABLE* pCode);
  void SendQuery(int nTrCode, int nBodyLength, WPARAM nKind);

  CWnd* m_pMessageParent = nullptr;
  CFuoptTradeGrid m_futuresGrid;
  CFuoptTradeGrid m_optionGrid;
  CODE_TABLE* m_pClickCode = nullptr;
  CString m_strBrokerID;
  CString m_strUserID;
  CString m_strExchange;
  CString m_strUnderlying;
  CString m_strOriUnderlying;
  CString m_strMonth;
  int m_nAtmRow = -1;
  CODE_TABLE* m_pUnderlying = nullptr;
  int m_nStrikeOrder = 0;
  CString m_strFilter;
  int m_nRebuilds = 0;
  CCurPriceUpdateRcvThread* m_pPriceThread = nullptr;  // stopped, not awaited, on destruction
  int m_bQuoteBusy = 0;
  double m_dUnderlyingPrice = 0;
  CODE_TABLE* m_pRegistered = nullptr;
};
