#pragma once
// The position-leg grid of the analysis screens: one row per leg of the main window's
// list, with its check state, side, quantity, entry price and quote values, in a column
// layout kept per screen mode in the user's store.
#include "basekit/rtreceiver.h"
#include "optdesk/analysis.h"
#include "tablekit/commongrids.h"
#include "dealpad/orderwindow.h"
#include "greeks/pricing.h"
#include "symboltable/symboltable.h"
#include "tablekit/editcells.h"

#include <vector>

struct TR1110_ROW;

#define WM_OPT_HEADING_MENU 3025  // posted to the leg grid by a heading click: wParam column, lParam screen point

// Column identifiers (titles: string 6063).
enum OptLegColumn {
  OPT_COL_NAME = 0,
  OPT_COL_SIDE,
  OPT_COL_QTY,
  OPT_COL_PRICE,
  OPT_COL_VALUE,
  OPT_COL_LAST,
  OPT_COL_CHANGE,
  OPT_COL_RATE,
  OPT_COL_TRADEVOL,
  OPT_COL_AMOUNT,
  OPT_COL_IV,
  OPT_COL_OI,
  OPT_COL_OICHANGE,
  OPT_COL_ASK,
  OPT_COL_BID,
  OPT_COL_VOLUME,
  OPT_COL_DELTA,
  OPT_COL_GAMMA,
  OPT_COL_THETA,
  OPT_COL_VEGA,
  OPT_COL_RHO,
  OPT_COL_THEORY,
  OPT_COL_INTRINSIC,
  OPT_COL_TIMEVALUE,
  OPT_COL_ASKQTY,
  OPT_COL_BIDQTY,
  OPT_COL_OPEN,
  OPT_COL_HIGH,
  OPT_COL_LOW,
  OPT_COL_COUNT
};

// The values of one row, the row parameter of its first cell.
struct OPT_LEG_ROW {
  int legStatus = -1;  // -1 no quote, 0 snapshot, 1 real time
  int bFlash = 0;
  double dPrice = 0;
  char cSign = '3';
  double dChange = 0, dRate = 0, dVolume = 0, dTradeVolume = 0, dAmount = 0, dBid = 0, dBidQty = 0, dAsk = 0,
         dAskQty = 0, dOpen = 0, dHigh = 0, dLow = 0, dOpenInterest = 0, dOIChange = 0;
  double dValue = 0, dIV = 0, dDelta = 0, dGamma = 0, dTheta = 0, dVega = 0, dRho = 0, dTheory = 0, dIntrinsic = 0,
         dTimeValue = 0;
  int bPriceChanged = 0;
  OPT_JONGINFO* pLeg = nullptr;
};

namespace optdesk {

// The totals row under the leg grid: the checked legs' position value and greeks, the net
// premium and the average implied volatility.
class OPTDESK_API COPBTailBaseGrid : public CBaseGridCtrl {
 public:
  COPBTailBaseGrid();
  ~COPBTailBaseGrid() override;

  void OnSetup() override;
  int OnCanViewMove(int oldCol, LONG oldRow, int newCol, LONG newRow) override;

  void SetupColumns(COptionBaseGrid& legs);
  void SyncColumns(COptionBaseGrid& legs, const RECT& rect);
  void ResetTotals(COptionBaseGrid& legs);
  // One leg's position value and greeks (each x 10^4, rounded), added or taken away; only
  // for a checked leg.
  void AddLegTotals(int bChecked, double dValue, const long long* pGreeks);
  void RemoveLegTotals(int bChecked, double dValue, const long long* pGreeks);
  // One leg's premium (entry price x quantity), side, option weight and weighted IV.
  void AddLegPremium(COptionBaseGrid& legs, int bChecked, double dAmount, int nSide, double dWeight, double dWeightedIV,
                     double dCheckedQty);
  void RemoveLegPremium(COptionBaseGrid& legs, int bChecked, double dAmount, int nSide, double dWeight,
                        double dWeightedIV, double dCheckedQty);
  void ShowPremiumAndIV(COptionBaseGrid& legs, int bValid, double dNetPremium, double dAverageIV);
  void DrawTotals(COptionBaseGrid& legs);

  double m_dNetPremium = 0;
  double m_dAverageIV = 0;
  double m_dValueTotal = 0;
  // Delta, gamma, theta, vega and rho totals, each x 10^4; 64 bits so that large
  // positions do not wrap.
  long long m_nGreeks[5] = {};
};

// A greek as the totals hold it: the nearest integer to x 10^4, halves away from zero; 0
// for an empty value.
OPTDESK_API long long RoundedGreek(double x);

// The layout name of the screen mode: ".\data\OptSyntheticGrid.dat" for 1, else
// ".\data\OptStgAnalysisGrid.dat".
OPTDESK_API const char* LegLayoutName(int nMode);
// The default width of a column identifier.
OPTDESK_API int LegColumnDefaultWidth(int nId);
// 10 to the symbol's decimals digit.
OPTDESK_API double PriceScale(const CODE_TABLE* pCode);
}  // namespace optdesk

class OPTDESK_API COptionBaseGrid : public CTablekitCtrl2, public CIFAutoCommRcv {
 public:
  COptionBaseGrid();
  ~COptionBaseGrid() override;

  void SetMainWnd(COptionMainWnd* pMain, OPT_PROPERTY* pCondition);
  void SetConditionRecord(OPT_PROPERTY* pCondition) { m_pCondition = pCondition; }
  void SetGridWnd(COptionGridWnd* pWnd) { m_pGridWnd = pWnd; }
  void InitColumnLayout();
  void ReloadItems();
  // The entries of a TR 1110 reply (symbol and entry, in reply order) for the rows of their
  // symbols: one pass over the rows, each row given its symbol's last entry.
  void ApplyQuoteSnapshot(const std::vector<std::pair<CODE_TABLE*, const TR1110_ROW*>>& entries);
  void OnQuotesLoaded();
  // Values every row and rebuilds the totals; with flash the rows are highlighted.
  void RecalcAllRows(int bFlash);
  int CalcRowValuation(OPT_LEG_ROW* pRow, LONG row);
  void CalcRowPnL(LONG row, OPT_LEG_ROW* pRow);
  // The underlying's symbol (when there is information) and every leg's, each once.
  void CollectCodes(CPtrArray& codes);
  void UpdateRealtimeRegistration();
  void SendRealtimeRegistration(const CPtrArray& codes, int bRegister);
  virtual void OnRealtimeQuote(const RT_TICK& quote, int bUnderlyingChanged);
  int GetCheckedIVRange(int& nAverage, int& nLowest, int& nHighest);
  const CPtrArray& GetRegistered() const { return m_arrRegistered; }
  optdesk::COPBTailBaseGrid* GetTotalsRow() const { return m_pTotals; }
  double CheckedOptionQty() const { return m_dCheckedOptionQty; }
  // Applies a batch command of the heading menus; 1 when a row changed.
  int ApplyBatchCommand(UINT nCommand);
  // The heading menu of a column (side or average price), at its place; the command or 0.
  virtual UINT TrackHeadingMenu(CMenu* pMenu, CPoint pt);
  CPoint HeadingMenuPoint(int col);
  // The command chosen in the context menu, or 0 (a test answers it).
  virtual UINT TrackContextMenu(CMenu* pMenu, CPoint pt);
  // Opens the order dialog of a row's leg (a test answers it).
  virtual void OpenOrderDialog(int nSide, const ORDERDLG_INFO& info);

  OPT_LEG_ROW* RowRecord(LONG row);
  // The layout position of a column identifier, -1 when not shown.
  int PositionOf(int nId) const;
  int IdAt(int col) const;
  int GetCheckedCount() const { return m_nChecked; }
  int GetLegCount() const { return m_nLegs; }
  int IsQuotesLoaded() const { return m_bQuotesLoaded; }
  CString SideName(int nSide) const;

  // Of the grid library.
  void DefaultHeaderSize(unsigned count) override;
  void HeaderSetting() override;
  void UpdateHeaderData() override;
  void OnSetup() override;
  void OnAdjustComponentSizes(RECT* grid, RECT* topHdg, RECT* sideHdg, RECT* corner, RECT* vScroll, RECT* hScroll,
                              RECT* tabs) override;
  void OnLeftColChange(int oldCol, int newCol) override;
  void ResetAutoSelectBar() override;
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  void OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnCharDown(UINT* key, int processed) override;
  int OnEditStart(int col, LONG row, CWnd** edit) override;
  int OnEditFinish(int col, LONG row, CWnd* edit, LPCSTR text, BOOL cancelled) override;
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
  void MakeExcel_Data(int startCol, int endCol, LONG startRow, LONG endRow, COleSafeArray& array) override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& code) override;
  // The text a cell gives the spreadsheet: the name column (its heading too) gives its
  // label, not its check value.
  CString ExcelText(int col, LONG row);

  // CIFAutoCommRcv: live quotes come with the valuation.
  int RcvAutoUpdateData(LONG nLength, BYTE* pData) override;
  unsigned int GetScreenID() override { return 0; }

  CUGNumEdit m_numEdit;

 protected:
  void ResetRows();
  void FillRow(LONG row);
  void FillCell(int col, LONG row, const OPT_LEG_ROW& r);
  void UpdateCheckHeader();
  // Tells the main window of a change of a row's leg: 0 checked or unchecked, 1 side,
  // 2 quantity, 3 entry price; -1 when nothing could be told.
  int NotifyMainWnd(int nKind, LONG row);
  void MoveAfterEdit(int col, LONG row);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnHeadingMenu(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  COptionMainWnd* m_pMain = nullptr;
  COptionGridWnd* m_pGridWnd = nullptr;
  OPT_PROPERTY* m_pCondition = nullptr;
  double m_dInterest = 0;
  int m_nChecked = 0;
  int m_nLegs = 0;
  LONG m_nContextRow = -1;
  LONG m_nEditRow = -1;
  CString m_strSides;
  int m_nNoBoxType = -1;
  int m_nArrowType = -1;
  CUGNullCheckBoxType m_noBox;
  CUGSortArrowType m_arrow;
  int m_bQuotesLoaded = 0;
  CMenu* m_pContextMenu = nullptr;
  CDerivativePricingingLib m_pricing;
  CPtrArray m_arrRegistered;  // CODE_TABLE*
  std::vector<double> m_rowIV;
  double m_dCheckedOptionQty = 0;
  double m_dTotalOptionQty = 0;
  optdesk::COPBTailBaseGrid* m_pTotals = nullptr;

  // One leg's contribution to the totals, before and after a change.
  struct Contribution {
    int bChecked;
    double dValue;
    long long greeks[5];
    double dAmount;
    int nSide;
    double dWeight;
    double dIV;
  };
  Contribution ContributionOf(LONG row);
  void MoveContribution(const Contribution& before, const Contribution& after);
  void FlashRow(LONG row);
  // Repaints a row in view; the others are painted as they come into view.
  void RedrawRowIfShown(LONG row);
};
