#pragma once
// The position and unfilled-order grids of the trade window: CFuoptTradeGrid (futures
// layout, one row per future; option layout, two rows per strike with calls left and puts
// right) with its tally record per row and its totals tail CTradeTailGrid, and the account
// summary grid CTradingAccGridCtrl.
#include "quoteviews/screenentry.h"
#include "tablekit/ctlcells.h"

// To the parent: a button-down or double click on a data row; wParam the layout kind,
// lParam row in the high word and column in the low word.
#define WM_QV_GRID_CLICK 1056
#define WM_QV_GRID_DBLCLICK 1058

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
  TRADE_ROW_TALLY* Record(int col, LONG row);
  void SetRecord(int col, LONG row, TRADE_ROW_TALLY* pRecord);
  void SetTailColours();
  int TailHeight();

  int m_nTotals[TRADE_CLASS_COUNT][TALLY_COUNT] = {};
  int m_nTradeKind = TRADE_KIND_FUTURES;
  int m_nNoneSelectIndex = -1;
  CUGNoneSelectCell m_noneSelectCell;
  CTradeTailGrid* m_pTail = nullptr;  // owned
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
