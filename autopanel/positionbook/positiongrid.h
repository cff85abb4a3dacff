#pragma once
// The position book's grids: COPBBaseGrid lists the positions of the current underlying with
// their profit and loss and greeks; under its rows sit the sum rows COPBTailBaseGrid
// (selected rows, all rows) and the call/put accumulation COPBCallPutAccumGrid.
// The grid takes real-time quotes as the main frame's receiver and greeks pushes through a
// receiver thread.
#include <cstdint>
#include <vector>

#include "autopanel/positionbook.h"
#include "basekit/rtreceiver.h"
#include "tablekit/editcells.h"
#include "tablekit/layer.h"

struct GREEKS_DATA;
struct ORDERDLG_INFO;
struct RT_TICK;
struct TR1110_ROW;

namespace autopanel {

// One row of the position grid: the parameter of its column-0 cell.
struct OPB_ROW_DATA {
  int bUpdated = 0;
  double dPrice = 0;
  double dProfit = 0;
  double dIV = 0;
  double dDelta = 0, dGamma = 0, dTheta = 0, dVega = 0;  // x quantity, negated when short
  OPB_ITEM* pItem = nullptr;
};

// A greek in ten-thousandths, rounded half away from zero at the fifth decimal; 0 for a
// missing value. 64 bits: large positions do not wrap.
AUTOPANEL_API int64_t ScaledGreek(double dValue);

class AUTOPANEL_API COPBTailBaseGrid : public CBaseGridCtrl {
 public:
  void OnSetup() override;
  int OnCanViewMove(int oldCol, LONG oldRow, int newCol, LONG newRow) override;
  // Columns of the position grid plus one, joins, borders, colour and labels.
  void SetupColumns(CUGCtrl& positions);
  void SyncColumns(CUGCtrl& positions, const RECT& rect);
  void ResetSums();
  // Row 0 (selected) when bSelected, row 1 (all) when bAll; a NaN addend is skipped.
  void AddRowSums(int bSelected, double dProfit, double dDelta, double dGamma, double dTheta, double dVega, int bAll,
                  int bShow);
  void RemoveRowSums(int bSelected, double dProfit, double dDelta, double dGamma, double dTheta, double dVega, int bAll);
  void ShowSums();
  void SetPremiumAndIV(int nRow, double dPremium, double dIV);
  void ShowPremiumAndIV(int bRow0, int bRow1);

  double m_dProfit[2] = {};
  int64_t m_nGreeks[2][4] = {};  // delta, gamma, theta, vega in ten-thousandths
  double m_dPremium[2] = {};
  double m_dIV[2] = {};
  static constexpr COLORREF kBack = RGB(249, 153, 139);
};

class AUTOPANEL_API COPBCallPutAccumGrid : public CBaseGridCtrl {
 public:
  void OnSetup() override;
  // Quantities and amounts of long calls, short calls (row 0), long puts, short puts (row 1).
  void ShowAccum(const double quantities[4], const double amounts[4]);
  void ClearAccum();
};

class AUTOPANEL_API COPBBaseGrid : public CBaseGridCtrl, public CIFAutoCommRcv {
 public:
  COPBBaseGrid();
  ~COPBBaseGrid() override;

  void SetOwner(COPBMainWnd* pMainWnd, OPB_PROPERTY* pProperty);
  void LoadPositions();
  // 1: the refresh one second after the last call; 0: everything recomputed now.
  void RefreshPositions(int bDeferred);
  void SetQuoteAlert(int bOn);
  void ClearPositions();
  OPB_ROW_DATA* GetRowData(LONG nRow);
  // Mean, smallest and largest implied volatility x 100 of the selected rows; 0 without.
  virtual int GetAverageIV(int& nMean, int& nMin, int& nMax);

  // Live values: a greeks record of a symbol, a real-time quote (RT_TICK).
  // bShow 0 leaves showing the sums and handing the quotes on to ShowGreeksBatch, once for
  // a batch of records. True when a row took the record.
  bool ApplyGreeksData(const GREEKS_DATA* pData, int bShow = 1);
  // The greeks pushes that reached a row so far.
  int GetGreeksPushes() const { return m_nGreeksPushes; }
  void ShowGreeksBatch();
  int RcvAutoData(void* pQuote) override;
  // A TR 1110 snapshot record of the symbol.
  void ApplySnapshotQuote(CODE_TABLE* pCode, const TR1110_ROW& record);
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override;
  unsigned int GetScreenID() override { return 0; }
  // Brings the quote registrations (by difference) and the greeks registrations (whole) in
  // line with the rows.
  void ReregisterCodes();
  const CPtrArray& GetQuoteCodes() const { return m_arrQuoteCodes; }
  const CPtrArray& GetGreeksCodes() const { return m_arrGreeksCodes; }
  CGreeksUpdateRcvThread* GetGreeksThread() const { return m_pThread; }

  COPBTailBaseGrid* GetSumGrid() const { return m_pSumGrid; }
  COPBCallPutAccumGrid* GetCallPutGrid() const { return m_pCallPutGrid; }
  int GetSelectedRows() const { return m_nSelectedRows; }
  int GetSelectableRows() const { return m_nSelectableRows; }

  void OnSetup() override;
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  // The vertical bar counts the attached grids' rows as taken.
  void AdjustComponentSizes() override;
  void OnAdjustComponentSizes(RECT* grid, RECT* topHdg, RECT* sideHdg, RECT* corner, RECT* vScroll, RECT* hScroll,
                              RECT* tabs) override;
  int GetExtGridHeight() override;
  void OnLeftColChange(int oldCol, int newCol) override;
  void ResetGridCell() override;
  void ResetAutoSelectBar() override;
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
  void MakeExcel_Data(int startCol, int endCol, LONG startRow, LONG endRow, COleSafeArray& array) override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& code) override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  // A key the library left starts an edit of the current cell with it.
  void OnCharDown(UINT* key, int processed) override;
  // The name cell's focus and grey go before the symbol's drag starts.
  void StartTivDragDrop(int col, LONG row) override;
  // The text a cell exports: the label of a name cell.
  CString ExcelText(int col, LONG row);
  static constexpr UINT kContextMenu = 6012;

  static constexpr UINT kRefreshTimer = 1002;
  static constexpr int kColumns = 14;
  static constexpr int kAttachedRowsHeight = 44;

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnGreeksArrived(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  virtual COPBGridWnd* GridWnd() const;
  void SetRow(LONG nRow);
  void CalcRowProfit(LONG nRow);
  void CalcFuturesGreeks(LONG nRow);
  void UpdateHeaderCheck();
  void UpdateCallPutAccum();
  // The main window's answer for a row whose selection changed (0: refused).
  int NotifyCheckChange(OPB_ITEM* pItem);
  void ChangeSelection(LONG nRow, int bSelected);
  void ShowGreeks(LONG nRow);
  static bool IsOptionKind(char cKind) { return cKind == '6' || cKind == '7'; }
  void StartGreeksThread();
  void StopGreeksThread();
  void RegisterRealtimeCodes(const CPtrArray& codes, int bOn);
  void RegisterGreeksCodes(const CPtrArray& codes, int bOn);
  // A row's values before an update, and the update of the sums from them.
  struct RowValues {
    double dProfit, dDelta, dGamma, dTheta, dVega, dIV;
  };
  RowValues ValuesOf(LONG nRow);
  void ReplaceInSums(LONG nRow, const RowValues& before);
  // Marks the row updated and repaints its changed cells, all of it when the alert paints it.
  void MarkUpdated(LONG nRow);
  // A cell's text and, when given, its colour; a cell left as it was is not written, a
  // changed one joins the changed span of the row being updated.
  void SetValueCell(int col, LONG row, const CString& text, const COLORREF* colour = nullptr);
  void ResetChangedSpan() {
    m_nChangedFirst = kColumns;
    m_nChangedLast = -1;
  }
  COptPosBook* Screen() const;
  // The right-button menu at a screen point (the command chosen, 0 none) and the order
  // dialog that closes a position; tests put their own.
  virtual UINT TrackContextMenu(CMenu* pMenu, CPoint pt);
  virtual void OpenOrderDialog(int nMode, const ORDERDLG_INFO& info);
  static bool InCheckSquare(const RECT* rect, const POINT* point);

  COPBMainWnd* m_pMainWnd = nullptr;
  COPBTailBaseGrid* m_pSumGrid = nullptr;
  COPBCallPutAccumGrid* m_pCallPutGrid = nullptr;
  int m_nSelectedRows = 0, m_nSelectableRows = 0;
  double m_dSelectedOptionQty = 0, m_dAllOptionQty = 0;
  int m_bQuoteAlert = 0, m_bLoaded = 0;
  int m_nNullCheckType = -1;
  CUGNullCheckBoxType m_nullCheck;
  CString m_strTitles, m_strDirections, m_strFlags;
  CPtrArray m_arrQuoteCodes, m_arrGreeksCodes;  // CODE_TABLE*, registered
  CGreeksUpdateRcvThread* m_pThread = nullptr;
  int m_bGreeksBusy = 0;
  int m_nGreeksPushes = 0;
  // The rows' records as their name cells hold them, by row, for the lookups of each push.
  std::vector<OPB_ROW_DATA*> m_rowData;
  int m_nChangedFirst = kColumns, m_nChangedLast = -1;
  CUGCell m_valueCell;
};

}  // namespace autopanel
