#pragma once
// The option board: one option series as call and put wings around the strike column, with
// the underlying's row above. The wings show up to 22 chosen columns of quotes, order book
// and greeks fed by the greeks service; rows flash on change (the quote alert), a double
// click or the context menu opens the order dialog, and the three grids go to the
// spreadsheet in one sheet. The board window is embedded by the option total board and
// hosted by its own screen (COptRefExScreen).
#include "basekit/window_messages.h"
#include "dock.h"
#include "optdesk/api.h"
#include "platform/afxwin.h"
#include "symbolpick/optionselect.h"
#include "tablekit/quotegrid.h"
#include "widgetbase/tpbutton.h"
#include "widgetplus/buttons.h"
#include "widgetplus/dialogs.h"

struct CODE_TABLE;
struct RT_TICK;
struct RT_HOKA;
struct GREEKS_DATA;
struct ORDERDLG_INFO;
class CGreeksUpdateRcvThread;

// Controls of the board window.
#define IDC_OPTBOARD_WND 10710
#define IDC_OPTBOARD_TARGET 10715
#define IDC_OPTBOARD_ALARM 10716
#define IDC_OPTBOARD_SELECTOR 10717
#define IDC_OPTBOARD_COLUMNS 10718
#define IDC_OPTBOARD_CALL_HEAD 10719
#define IDC_OPTBOARD_PUT_HEAD 10720
#define IDC_OPTBOARD_CALL 10721
#define IDC_OPTBOARD_PUT 10722
#define IDC_OPTBOARD_STRIKE 10723

// Texts and menus (language resource library).
#define IDS_OPTBOARD_TEXTS 63101    // Call|Put|商品|月份|历史波动性|行情提示|columns button|strike heading
#define IDS_OPTBOARD_COLUMNS 63058  // the 22 column names by id
#define IDR_OPTBOARD_MENU 6021
#define ID_OPTBOARD_SELL 6028
#define ID_OPTBOARD_BUY 6029

#define OPTBOARD_COLUMN_COUNT 22

namespace optboard {
// Request and draw bits of the greeks registration.
constexpr int kWantGreeks = 0x001;
constexpr int kWantQuotes = 0x100;
constexpr int kWantBook = 0x200;
// Column ids by the record that feeds them.
constexpr int kQuoteColumns = 0xF0F;
constexpr int kBookColumns = 0xF0;
constexpr int kGreeksColumns = 0x3FF000;
// The feeds' "no value" marker.
constexpr double kNoValue = 2.2250738585072014e-308;

// The A1 address of a cell (column 1-256, row from 1); empty outside that range.
OPTDESK_API CString ExcelAddress(int nCol, long nRow);
// The shown column ids of a stored list: ids outside 0-21 dropped, at most 22 kept, the ids
// 0-21 when nothing valid is left.
OPTDESK_API CUIntArray* SanitizeColumnIds(const int* pIds, int nCount, CUIntArray* pOut);
}  // namespace optboard

#pragma pack(push, 1)
// The strike of a board row.
struct STRIKE_INFO {
  double dStrike;
  int nStrikeDecimals;
};

// One option of a wing row (the row parameter, owned by the grid).
struct OPT_BOARD_ROW {
  CODE_TABLE* pCode;
  double dStrike;
  int nStrikeDecimals;
  int nPriceDecimals;
  int bAlarmLit;
  int bSelected;
  int bHasData;
  double dPrice;
  double dPrevClose;
  double dLastIV;  // -1 before the first greeks
};
#pragma pack(pop)

// One strike of a fill: the strike and the call and put of it (either may be null).
struct STRIKE_ROW_SET {
  STRIKE_INFO* pStrike;
  OPT_BOARD_ROW* pCall;
  OPT_BOARD_ROW* pPut;
};

// A shown column: {column id 0-21, width}; the display-item dialog's column record.
using COL_HEADER_INFO = GRID_DSP_COLUMN;

class COptRefExWnd;

// ---- Grids ----------------------------------------------------------------------------------

// The common base: the neighbour grids scroll together.
class OPTDESK_API COptRefExGrid : public CBasicGridCtrl {
 public:
  COptRefExGrid();
  ~COptRefExGrid() override;

  virtual void InitRowSetting(CPtrArray* pSets);
  virtual int DrawAutoData(RT_TICK* pTick);
  virtual int DrawHokaData(RT_HOKA* pHoka);
  virtual int DrawGreeksData(GREEKS_DATA* pGreeks);

  void OnSetup() override;
  void SetSpecialHeightCellMode(int nMode) { m_nSpecialHeight = nMode; }
  int GetSpecialHeightCellMode() const { return m_nSpecialHeight; }
  void SetNeighborGrid(COptRefExGrid* pCall, COptRefExGrid* pPut, COptRefExGrid* pStrike);
  // The neighbours take this grid's top row.
  void SetSyncVScroll();
  // Frees the row records (cell 0 parameters) of every row.
  void DeleteAllParams();
  // The row record of a row, or null.
  void* GetRowParam(long nRow);
  // Between these the rows drawn are collected and repainted in one pass at the end.
  void BeginBatch();
  void EndBatch();
  // Repaints a row now, or at the end of the batch.
  void RepaintRow(long nRow);

  void OnTopRowChange(LONG oldRow, LONG newRow) override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;

 protected:
  // Frees one row record of this kind of grid.
  virtual void FreeRowParam(void*) {}
  // After the row records were freed.
  virtual void OnParamsFreed() {}
  COptRefExWnd* Board() const;

  afx_msg void OnSendExcel();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:

  int m_nSpecialHeight = 0;
  COptRefExGrid* m_pCallGrid = nullptr;
  COptRefExGrid* m_pPutGrid = nullptr;
  COptRefExGrid* m_pStrikeGrid = nullptr;
  int m_bSyncing = 0;
  int m_nBatch = 0;
  long m_nDirtyTop = -1, m_nDirtyBottom = -1;
};

// A wing: the calls (side 0) or the puts (side 1) of the series, one row per strike.
class OPTDESK_API COptRefExWingGrid : public COptRefExGrid {
 public:
  explicit COptRefExWingGrid(int nSide);
  ~COptRefExWingGrid() override;

  void InitRowSetting(CPtrArray* pSets) override;
  int DrawAutoData(RT_TICK* pTick) override;
  int DrawHokaData(RT_HOKA* pHoka) override;
  int DrawGreeksData(GREEKS_DATA* pGreeks) override;
  virtual CString GetGridName() { return "OptionBoard"; }

  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  void ResetAutoSelectBar() override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& code) override;
  int IsLClickEvent(int col, LONG row) override;

  int GetSide() const { return m_nSide; }
  // The first row whose option code (31 characters) is the code; -1 when none.
  long FindRow(const char* pszCode);
  void WriteNumber(int col, long row, double value, int decimals, COLORREF colour, int zeroDash);
  void WriteNumberWithSetColor(int col, long row, double value, double base, int decimals);
  void SetSiseAlarm(int bOn) { m_bAlarm = bOn ? 1 : 0; }
  int GetSiseAlarm() const { return m_bAlarm; }
  COLORREF GetOptCellBkColor(long row, long rows) const;
  // Kind 0 buy, 1 sell.
  void ViewOrderDlg(int nKind, CODE_TABLE* pCode, double dPrice);
  CODE_TABLE* GetCurrentInfo(long row);
  void ChgSelectionRowColor(int& col, long& row);
  void SetSelectionByTbl(CODE_TABLE* pCode);
  long GetSelectedRow() const { return m_nSelRow; }

  // Columns.
  void SetSerializeHeaderInfo(int nCount, CString strIds);
  void GetHeaderInfoArray(CPtrArray* pList);
  void SetHeaderInfoArray(CPtrArray* pList);
  void InitHeaderInfo();
  void RegistryHeader();
  void InitCol();
  void SetAllColsWidth(int bSync);
  int IsViewHScroll();
  // The column id of a grid column, -1 outside.
  int ColumnId(int col) const;
  int GetColumnCount() const { return static_cast<int>(m_arrColumns.GetSize()); }
  // The column of an id, -1 when it is not shown.
  int ColumnOf(int id) const;

  // The context menu tracked at the point (screen coordinates); the command chosen or 0.
  virtual UINT TrackContextMenu(CMenu* pMenu, CPoint pt);
  // Runs the order dialog modally (side 0 buy, 1 sell).
  virtual void OpenOrderDialog(int nSide, const ORDERDLG_INFO& info);

 protected:
  void FreeRowParam(void* pParam) override { delete static_cast<OPT_BOARD_ROW*>(pParam); }
  // A cell's text and colour (also when highlighted) in one write.
  void PutText(int col, long row, LPCSTR text, COLORREF colour);
  void OnParamsFreed() override { m_arrRowRecords.RemoveAll(); }
  // The row's record from the rows' list (the row parameters in row order).
  OPT_BOARD_ROW* RowRecord(long row) const {
    return row >= 0 && row < m_arrRowRecords.GetSize() ? static_cast<OPT_BOARD_ROW*>(m_arrRowRecords[row]) : nullptr;
  }
  void SendInterlock(CODE_TABLE* pCode);
  void Alarm(long row, OPT_BOARD_ROW* pRow);
  void PaintRowBack(long row, COLORREF back);
  void ClearColumns();
  void ShowContextMenu(long row, POINT* point);
  // The widths of SetAllColsWidth for the grid's present width.
  void FitColumns();

  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  DECLARE_MESSAGE_MAP()

 protected:

  int m_nSide;
  CPtrArray m_arrColumns;  // COL_HEADER_INFO*, owned
  int m_nTotalWidth = 0;
  CString m_strNames;
  int m_bFromArchive = 0;
  int m_bAlarm = 0;
  int m_nSelCol = -1;
  long m_nSelRow = -1;
  CPtrArray m_arrRowRecords;  // OPT_BOARD_ROW* of each row (null for none), not owned
};

// The strike column with the at-the-money mark.
class OPTDESK_API COptRefExStrikPriceGrid : public COptRefExGrid {
 public:
  COptRefExStrikPriceGrid();
  ~COptRefExStrikPriceGrid() override;

  void InitRowSetting(CPtrArray* pSets) override;
  virtual void DrawAtmPos(int col, long row);
  virtual void DrawStrikePrice(long row, CString text);

  void OnSetup() override;
  void RcvUnderlyingPrice(const double& dPrice);
  long GetAtmRow() const { return m_nAtmRow; }

 protected:
  void FreeRowParam(void* pParam) override { delete static_cast<STRIKE_INFO*>(pParam); }
  CPen* m_pGreyPen = nullptr;
  long m_nAtmRow = -1;
  int m_bCentred = 0;
};

// The underlying's row: name, price, change and rate, the volatility caption and value.
class OPTDESK_API CTargetJisuGrid : public CBasicGridCtrl {
 public:
  CTargetJisuGrid();
  ~CTargetJisuGrid() override;

  virtual BOOL Create(CWnd* pParent, CRect rect, UINT nID);
  virtual int DrawAutoData(void* pTick);
  virtual void RcvHvData(double dHV);
  virtual void SetJongName(CString strName);
  virtual void Clear();

  void OnSetup() override;

 protected:
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:

  void ColourCells();
  CPen* m_pBorderPen = nullptr;
  COLORREF m_clrBack;
};

// ---- The boards' base -----------------------------------------------------------------------

// What the option board and the option reference board share: the series selector and the
// alarm switch with its saved state, the shown series and its options, the greeks receiver with
// the series' registration and the batch counts, the status text, the skin change, the erase and
// the layout on resize.
class OPTDESK_API COptBoardBaseWnd : public CWnd, public CIFOptSelWndMan {
 public:
  void SetSpecialHeightCellMode(int nMode) { m_nSpecialHeight = nMode; }
  void SetSiseAlarmChk(int bOn) { m_nAlarm = bOn ? 1 : 0; }
  int GetSiseAlarmChk() const { return m_nAlarm > 0 ? 1 : 0; }

  // Read access for the screens, the watch and the tests.
  COptionSelectWnd& GetSelector() { return m_selector; }
  CColorCheckBox& GetAlarmCheck() { return m_chkAlarm; }
  const CPtrArray& GetOptionList() const { return m_arrOptions; }
  CGreeksUpdateRcvThread* GetReceiver() const { return m_pReceiver; }
  int GetRequestFlags() const { return m_nRequestFlags; }
  int IsBusy() const { return m_bBusy; }
  CString GetShownExchange() const { return m_strExchange; }
  CString GetShownGroup() const { return m_strGroup; }
  CString GetShownUnderlying() const { return m_strUnderlyingCode; }
  CString GetShownMonth() const { return m_strMonth; }
  // Batches drawn since creation, and those with a greeks record.
  int GetDrawnBatches() const { return m_nBatches; }
  int GetDrawnGreeks() const { return m_nGreeksDrawn; }

 protected:
  virtual void DynamicControlReSize() = 0;
  virtual void ReqGreeksUpdate(int bOn) = 0;
  void CreateAutoThread();
  // The registration removed, then the receiver stopped.
  void DestroyAutoThread();
  // The shown options registered for m_nRequestFlags (bOn) or removed with delivery switched
  // to match; removal forgets the options.
  void SendGreeksRequest(int bOn);
  // The alarm switch's saved state, read when neither the layout nor the user set it.
  void LoadSiseAlarm();
  // The alarm switch's state taken from the check box and saved.
  void SaveSiseAlarm();
  // The end of a series change: not busy any more, and the layout redone when bLoaded; bLoaded.
  int EndSeriesChange(bool bLoaded);
  void MessageOutString(UINT wParam, LPARAM lParam);
  // One batch drawn, with a greeks record when bGreeks.
  void CountBatch(bool bGreeks) {
    ++m_nBatches;
    if (bGreeks) ++m_nGreeksDrawn;
  }

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  COptionSelectWnd m_selector;
  CColorCheckBox m_chkAlarm;
  CGreeksUpdateRcvThread* m_pReceiver = nullptr;
  CString m_strName, m_strExchange, m_strGroup, m_strUnderlyingCode, m_strMonth;
  CPtrArray m_arrOptions;  // CODE_TABLE* of the shown series, not owned
  CODE_TABLE* m_pPending = nullptr;
  int m_bInitialised = 0;
  int m_nSpecialHeight = 0;
  int m_nAlarm = -1;
  int m_bReceiving = 0;
  int m_nRequestFlags = 0;
  int m_bBusy = 0;
  int m_nBatches = 0;
  int m_nGreeksDrawn = 0;
};

// ---- The board window -----------------------------------------------------------------------

class OPTDESK_API COptRefExWnd : public COptBoardBaseWnd {
 public:
  COptRefExWnd();
  ~COptRefExWnd() override;

  virtual int CreateSubControls(int cx, int cy);
  void DynamicControlReSize() override;
  void ReqGreeksUpdate(int bOn) override;
  virtual CTargetJisuGrid* MakeTargetJisuGrid();
  virtual COptRefExStrikPriceGrid* MakeStrikPriceGrid();
  virtual COptRefExWingGrid* MakeCallGrid();
  virtual COptRefExWingGrid* MakePutGrid();

  // The first load.
  void InitWnd();
  void WriteGridToExcel();
  void ReSizeStrikePriceGrid();
  void Serialize(CArchive& ar) override;

  int SelChangeMonthCombo(CString strExchange, CString strUnderlying, CString strOriUnderlying,
                          CString strMonth) override;

  // Read access for the screens and the tests.
  COptRefExWingGrid* GetCallGrid() const { return m_pCallGrid; }
  COptRefExWingGrid* GetPutGrid() const { return m_pPutGrid; }
  COptRefExStrikPriceGrid* GetStrikeGrid() const { return m_pStrikeGrid; }
  CTargetJisuGrid* GetTargetGrid() const { return m_pTargetGrid; }
  CTPBaseButton& GetColumnButton() { return m_btnColumns; }
  int GetDrawMask() const { return m_nDrawMask; }

  // The spreadsheet's program id ("Excel.Application").
  static CString s_strExcelProgId;

 protected:
  int GetUseCodeArray();
  int ReqAllData();
  void SetOptGridStrikePrice();
  void InitMasks();
  CString GetExcelAddressByIdx(int nCol, long nRow) { return optboard::ExcelAddress(nCol, nRow); }
  void SelectOption(CODE_TABLE* pCode);
  // Runs the column dialog modally; it edits the columns on OK.
  virtual INT_PTR RunColumnDialog(CGridDSPSettingDlg& dlg, CPtrArray*) { return dlg.DoModal(); }

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnCheckSiseAlarm();
  afx_msg void OnColSetting();
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRcvGreeksUpdateData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChangeSelectionRow(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:

  CTPBaseButton m_btnColumns;
  CTPStatic m_stCall;
  CTPStatic m_stPut;
  CTargetJisuGrid* m_pTargetGrid = nullptr;
  COptRefExWingGrid* m_pCallGrid = nullptr;
  COptRefExWingGrid* m_pPutGrid = nullptr;
  COptRefExStrikPriceGrid* m_pStrikeGrid = nullptr;
  int m_nDrawMask = 0;
  int m_nQuoteMask = 0, m_nBookMask = 0, m_nGreeksMask = 0;
  CRect m_rcStrike;
  CString m_strTexts;
};

// ---- The screen -----------------------------------------------------------------------------

class OPTDESK_API COptRefExScreen : public CScreenBase {
  DECLARE_DYNCREATE(COptRefExScreen)
 public:
  COptRefExScreen();
  ~COptRefExScreen() override;

  void OnInitialScreenBase(int bRestored) override;
  int GetScreenLinkInfo(void* pLinkInfo, HWND hWnd) override;
  LRESULT OnInterLocking(WPARAM wParam, LPARAM lParam) override;
  void Serialize(CArchive& ar) override;

  COptRefExWnd& GetBoard() { return m_board; }
  CODE_TABLE* GetLinkCode() const { return m_pLinkCode; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:

  COptRefExWnd m_board;
  CODE_TABLE* m_pLinkCode = nullptr;
};
