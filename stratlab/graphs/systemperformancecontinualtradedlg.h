#pragma once
// The consecutive-trades dialog of the winning and losing trades page: every trade of the
// back-test in the trade list's columns, with the runs of winners or of losers of one length
// coloured. The page has counted the runs; the user picks the kind and the length, and the
// grid scrolls to the first run of that length. Column widths are kept in .\SPR.ini
// [Profit_Trade_Dlg].
#include <algorithm>
#include <cstdint>

#include "stratengine/dialogs.h"
#include "stratlab/reports/systemperformancetradegrid.h"
#include "stratlab/shell/module.h"
#include "toolkitex/xtflatcombo.h"

class CSystemPerformanceProfitLossTradeView;

// The trade grid of the dialog: the trade list's cells, run-up and drawdown as price
// differences, the running total of the closed trades.
class STRATLAB_API CSystemPerformanceContTradeGrid : public CSystemPerformanceTradeGrid {
 public:
  CSystemPerformanceContTradeGrid();
  ~CSystemPerformanceContTradeGrid() override;

  void OnColSized(int col, int* width) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  // The second heading row and every row.
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
  void SetupColumns() override;
  // Every trade of the position, at the end of the grid.
  virtual void AddPositionRowsAll(POSITION_INFO* pPosition, int* pRow);

  // Every position from row 0, the last row current.
  void FillTrades(CPtrArray* pPositions);
  // Rows 2 x first to 2 x last + 1 of every run of the length in the colour; returns the
  // first row coloured, 0 when none.
  LONG PaintRuns(const CUIntArray& starts, const CUIntArray& ends, int nLength, COLORREF clrBack);
  const int* GetOwnWidths() const { return m_nOwnWidths; }
  int m_nPriceUnit = 0;

 private:
  void WriteAllTrade(const POSITION_INFO* pPosition, const POSITION_CORE* pTrade, LONG r);

  CPen m_penGrey;
  int m_nOwnWidths[kCols];
  double m_dClosedTotal = 0;
  int m_nRowsWritten = 0;
};

class STRATLAB_API CSystemPerformanceContinualTradeDlg : public CDefDlg {
 public:
  enum { IDD = 15236 };
  enum : UINT { kGridId = 10553, kWinRadio = 10560, kLossRadio = 10561, kLengthList = 10563 };
  static constexpr COLORREF kWinColour = RGB(235, 214, 214);
  static constexpr COLORREF kLossColour = RGB(209, 215, 224);
  static constexpr COLORREF kCleared = RGB(255, 255, 255);

  explicit CSystemPerformanceContinualTradeDlg(CSystemPerformanceProfitLossTradeView* pParent);
  ~CSystemPerformanceContinualTradeDlg() override;

  void SetPeriod(int nPeriod, int nKind) { m_nPeriod = nPeriod, m_nPeriodKind = nKind; }
  void SetLastTime(int64_t llTime) { m_llLastTime = llTime; }
  void SetTable(int nTable) { m_nTable = nTable == 1 ? 1 : 0; }
  void SetRunIndexes(int nWin, int nLoss) { m_nWinIndex = std::max(0, nWin), m_nLossIndex = std::max(0, nLoss); }
  void SetPipView(int nPip) { m_nPipView = nPip; }

  BOOL OnInitDialog() override;

  int GetTable() const { return m_nTable; }
  int GetRunLength() const { return m_nRunLength; }
  int GetRunWord() const { return m_nRunWord; }
  int GetRunIndex(int nTable) const { return nTable == 0 ? m_nWinIndex : m_nLossIndex; }
  int GetPeriodKind() const { return m_nPeriodKind; }
  int64_t GetLastTime() const { return m_llLastTime; }
  int GetPipView() const { return m_nPipView; }
  CSystemPerformanceContTradeGrid& GetGrid() { return m_grid; }
  CXTFlatComboBox& GetLengthList() { return m_cmbLength; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnKindChange(UINT nID);
  afx_msg void OnLengthChange();
  afx_msg void OnSendExcel();
  DECLARE_MESSAGE_MAP()

 private:
  void FillLengths();
  // Selects the kind's remembered length and colours its runs.
  void ShowRuns();
  void Highlight(COLORREF clrBack);
  int RunCount(int nTable) const;

  int m_nTable = 0;  // 0 winning runs, 1 losing runs
  int m_nRunLength = 0;
  int m_nWinIndex = 0;
  int m_nLossIndex = 0;
  int m_nPeriod = 0;
  int m_nPeriodKind = 0;
  int64_t m_llLastTime = 0;
  int m_nPipView = 0;
  CSystemPerformanceProfitLossTradeView* m_pPage;
  CSystemPerformanceContTradeGrid m_grid;
  CXTFlatComboBox m_cmbLength;
  int m_nRunWord = 0;
};
