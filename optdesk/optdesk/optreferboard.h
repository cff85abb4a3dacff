#pragma once
// The option reference board: one option series as a table with one row per strike, in six
// tabs (combined quotes, combined sensitivities, and quotes or sensitivities of the calls or
// the puts alone), fed by the greeks service. Above the table the option selector, the
// underlying strip and the quote alert switch; a double click orders the clicked option and
// the table goes to the spreadsheet. Hosted by its screen COptionReferEx (menus 5101-5106).
#include "optdesk/optrefexwnd.h"
#include "widgetplus/layout.h"

// Controls of the board window.
#define IDC_OPTREFER_WND 10710
#define IDC_OPTREFER_TABS 10714
#define IDC_OPTREFER_TARGET 10715
#define IDC_OPTREFER_ALARM 10716
#define IDC_OPTREFER_SELECTOR 10717

// Texts (language resource library).
#define IDS_OPTREFER_TABS 63054
#define IDS_OPTREFER_SISE_HEAD 63053
#define IDS_OPTREFER_SENSE_HEAD 63052
#define IDS_OPTREFER_SIDE_SISE_HEAD 63102
#define IDS_OPTREFER_SIDE_SENSE_HEAD 63056

// Main window to its screen: lParam a new title text (between the option screens only).
#define WM_TIV_OPTREF_CHANGE_TITLE 19025

#define OPTREFER_TAB_COUNT 6

#pragma pack(push, 1)
// One strike of the table (the strike cell's parameter, owned by the grid).
struct OPTREF_ROW {
  double dStrike;
  int32_t nStrikeDecimals;
  int32_t bCallFlash, bPutFlash;
  int32_t bCallSelected, bPutSelected;
  int32_t bCallQuoteSeen, bPutQuoteSeen;
  int32_t bCallGreeksSeen, bPutGreeksSeen;
  double dCallReference, dPutReference;
  double dCallPrice, dPutPrice;
  CODE_TABLE* pCall;
  CODE_TABLE* pPut;
  int32_t nPriceDecimals;
};
#pragma pack(pop)

class COptionReferExGrid;

namespace optrefer {
// What a column shows.
enum Field {
  kPrice, kChange, kRate, kAsk, kBid, kVolume, kOpenInt, kTheoretical, kDiffRate, kOpen, kHigh, kLow,
  kIntrinsic, kTimeValue, kIV, kDelta, kGamma, kTheta, kVega, kFieldCount
};
// Row base colour of a side's data cells (side '1' calls, '2' puts, other white).
OPTDESK_API COLORREF RowBackColor(long row, char side, long rows);
// The grid class of a tab; null outside 0-5.
OPTDESK_API COptionReferExGrid* MakeGrid(int nTab);
}  // namespace optrefer

// ---- Grids ----------------------------------------------------------------------------------

// The common base: one row per strike, calls and/or puts; a table of fields by column.
class OPTDESK_API COptionReferExGrid : public CBasicGridCtrl {
 public:
  COptionReferExGrid();
  ~COptionReferExGrid() override;

  virtual double GetRowStrikePrice(long row);
  virtual int GetStrikeCol() = 0;
  virtual void SetSelectRow(int col, long row);
  virtual void ReSelectCode();
  virtual int DrawAutoData(RT_TICK* pTick);
  virtual int DrawHokaData(RT_HOKA* pHoka);
  virtual int DrawGreeksData(GREEKS_DATA* pGreeks);
  virtual void InitialRows(long count);

  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  void ResetGridCell() override;
  void ResetAutoSelectBar() override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& code) override;
  int IsLClickEvent(int col, LONG row) override;

  // Builds the rows of the option list (CODE_TABLE*): one row per strike.
  void LoadOptionRows(CPtrArray* pOptions);
  void SetUnderlyingPrice(double dPrice, int bRedraw);
  void ScrollToPrice(double dPrice);
  void SetSiseAlarm(int bOn) { m_bAlarm = bOn ? 1 : 0; }
  int GetSiseAlarm() const { return m_bAlarm; }
  void SetSpecialHeightCellMode(int nMode) { m_nSpecialHeight = nMode; }
  void SetSelectedCode(CODE_TABLE* pCode) { m_pSelectedCode = pCode; }
  CODE_TABLE* GetSelectedCode() const { return m_pSelectedCode; }
  OPTREF_ROW* RowRecord(long row);
  // The row and side ('1', '2'; '0' and -1 when none) of a code (31 characters).
  long FindCodeRow(const char* pszCode, char& side);
  long GetAtmRow() const { return m_nAtmRow; }
  int GetSelRow() const { return static_cast<int>(m_nSelRow); }
  // Whether the grid shows calls, puts (combined grids both).
  virtual int ShowsSide(char side) const = 0;
  // The column of a field on a side, -1 when not shown.
  virtual int ColumnOf(int field, char side) const = 0;
  // The first and last data column of a side.
  virtual void SideColumns(char side, int& first, int& last) const = 0;
  // Runs the order dialog modally.
  virtual void OpenOrderDialog(const ORDERDLG_INFO& info);
  // The option of a row's side.
  CODE_TABLE* SideCode(long row, char side);

 protected:
  // The heading cells and the columns' weights.
  virtual void SetupColumns() = 0;
  void AddOptionRow(CPtrArray& rows, CODE_TABLE* pCode);
  void SetValueCell(int col, long row, double value, int decimals, COLORREF colour, int zeroMissing);
  void SetCompareCell(int col, long row, double value, double reference, int decimals);
  void PaintSide(long row, char side, COLORREF back);
  COLORREF SideBack(long row, char side);
  void RepaintSide(long row, char side);
  void Alert(long row, char side, int seenIsQuote);
  void SendLink(CODE_TABLE* pCode);
  long NearestRow(double dPrice);
  void Centre(long row);
  char SideOfColumn(int col) const;
  void Head(int col, long row, LPCSTR text, COLORREF back);

  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSendExcelCommand();
  DECLARE_MESSAGE_MAP()

 protected:
  int m_bAlarm = 1;
  long m_nAtmRow = -1;
  int m_nSpecialHeight = 0;
  int m_bCentred = 0;
  int m_nSelCol = -1, m_nPrevSelCol = -1;
  long m_nSelRow = -1, m_nPrevSelRow = -1;
  CODE_TABLE* m_pSelectedCode = nullptr;
  CPen* m_pBorderPen = nullptr;
};

// Combined grids: calls in columns 0-6, the strike in 7, puts in 8-14 (mirrored).
class OPTDESK_API COptionReferExCombinedGrid : public COptionReferExGrid {
 public:
  int GetStrikeCol() override { return 7; }
  int ShowsSide(char side) const override { return side == '1' || side == '2'; }
  void SideColumns(char side, int& first, int& last) const override;
  void SetSelectRow(int col, long row) override;
  void ReSelectCode() override;

 protected:
  void SetupHeads(UINT nHeads, const UINT* pWeights);
};

class OPTDESK_API COptionReferExSiseGrid : public COptionReferExCombinedGrid {
 public:
  int ColumnOf(int field, char side) const override;
  int DrawGreeksData(GREEKS_DATA*) override { return 0; }
  void MakeExcel_Data(LPDISPATCH sheet, int startCol, int endCol, LONG startRow, LONG endRow,
                      COleSafeArray& array) override;
  // The export texts of a block, row by row (what MakeExcel_Data writes).
  CStringArray* ExportTexts(int startCol, int endCol, LONG startRow, LONG endRow, CStringArray* pOut);

 protected:
  void SetupColumns() override;
};

class OPTDESK_API COptionReferExSenseGrid : public COptionReferExCombinedGrid {
 public:
  int ColumnOf(int field, char side) const override;
  int DrawHokaData(RT_HOKA*) override { return 0; }

 protected:
  void SetupColumns() override;
};

// Single-side grids: the strike in column 0, the side's values right of it.
class OPTDESK_API COptionReferExSideGrid : public COptionReferExGrid {
 public:
  explicit COptionReferExSideGrid(char side) : m_cSide(side) {}
  int GetStrikeCol() override { return 0; }
  int ShowsSide(char side) const override { return side == m_cSide; }
  void SideColumns(char side, int& first, int& last) const override;
  void SetSelectRow(int col, long row) override;
  void ReSelectCode() override;

 protected:
  void SetupHeads(UINT nHeads, int nCols, const UINT* pWeights);
  char m_cSide;
};

class OPTDESK_API COptionReferExCallSiseGrid : public COptionReferExSideGrid {
 public:
  COptionReferExCallSiseGrid() : COptionReferExSideGrid('1') {}
  explicit COptionReferExCallSiseGrid(char side) : COptionReferExSideGrid(side) {}
  int ColumnOf(int field, char side) const override;

 protected:
  void SetupColumns() override;
};

class OPTDESK_API COptionReferExPutSiseGrid : public COptionReferExCallSiseGrid {
 public:
  COptionReferExPutSiseGrid() : COptionReferExCallSiseGrid('2') {}
};

class OPTDESK_API COptionReferExCallSenseGrid : public COptionReferExSideGrid {
 public:
  COptionReferExCallSenseGrid() : COptionReferExSideGrid('1') {}
  explicit COptionReferExCallSenseGrid(char side) : COptionReferExSideGrid(side) {}
  int ColumnOf(int field, char side) const override;

 protected:
  void SetupColumns() override;
};

class OPTDESK_API COptionReferExPutSenseGrid : public COptionReferExCallSenseGrid {
 public:
  COptionReferExPutSenseGrid() : COptionReferExCallSenseGrid('2') {}
};

// ---- The board window -----------------------------------------------------------------------

class OPTDESK_API OptionReferExWnd : public COptBoardBaseWnd {
 public:
  OptionReferExWnd();
  ~OptionReferExWnd() override;

  void InitWnd();
  void SetTabIdx(int nTab) { m_nTab = nTab; }
  int GetTabIdx() const { return m_nTab; }
  int SetShowOptionType(int nTab);
  void SetScrollCenter();
  void Serialize(CArchive& ar) override;
  int SelChangeMonthCombo(CString strExchange, CString strGroup, CString strUnderlying, CString strMonth) override;

  // Read access for the screen, the watch and the tests.
  COptionReferExGrid* GetGrid() const { return m_pGrid; }
  CTargetJisuGrid& GetTargetGrid() { return m_target; }
  CXTFlatManyColorTab& GetTabCtrl() { return m_tabs; }
  int GetSideFilter() const { return m_nSideFilter; }
  int IsSelectionValid() const { return m_bSelectionValid; }
  double GetUnderlyingPrice() const { return m_dUnderlyingPrice; }

 protected:
  virtual int ChangeGrid();
  void DynamicControlReSize() override;
  CRect GetDrawGridPos();
  int GetUseCodeArray(CString strExchange, CString strUnderlying, CString strMonth, int nFilter, CString strGroup);
  int ReqAllData();
  void ReqGreeksUpdate(int bOn) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg LRESULT OnTabChange(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCheckSiseAlarm();
  afx_msg void OnSendExcel();
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRcvGreeksUpdateData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChangeSelectionRow(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nTopHeight = 26;
  int m_bSelectionValid = 0;
  double m_dUnderlyingPrice = 0;
  CTargetJisuGrid m_target;
  CXTFlatManyColorTab m_tabs;
  int m_nTab = 0;
  COptionReferExGrid* m_pGrid = nullptr;
  int m_nSideFilter = 0;
};

// ---- The screen -----------------------------------------------------------------------------

class OPTDESK_API COptionReferEx : public CScreenBase {
  DECLARE_DYNCREATE(COptionReferEx)
 public:
  COptionReferEx();
  ~COptionReferEx() override;

  void OnInitialScreenBase(int bRestored) override;
  void Serialize(CArchive& ar) override;
  OptionReferExWnd& GetBoard() { return m_board; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnChangeTitle(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMessageOutString(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  OptionReferExWnd m_board;
};
