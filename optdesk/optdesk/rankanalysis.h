#pragma once
// The option rank analysis: a screen over one main window that holds the series selector
// and a tab of two views of one option series, the rank table (calls and puts in two grids
// ranked by a chosen measure, coloured by rank) and the rank graph (mirrored call and put
// bars per strike). Both views take the series' snapshot and its quotes, order books and
// greeks from the greeks service through the main window's receiver thread.
#include "dock.h"
#include "optdesk/api.h"
#include "optdesk/windowmessages.h"
#include "symbolpick/optionselect.h"
#include "tablekit/celltypes.h"
#include "tablekit/quotegrid.h"
#include "widgetbase/tpbutton.h"
#include "widgetplus/buttons.h"
#include "widgetplus/layout.h"

struct CODE_TABLE;
struct RT_TICK;
struct RT_HOKA;
struct GREEKS_DATA;
class CGreeksUpdateRcvThread;

#define IDC_RANK_MAIN 10970
#define IDC_RANK_VIEW 10971
#define IDC_RANK_SELECTOR 10972
#define IDC_RANK_SPLITTER 10973
#define IDC_RANK_CALL_GRID 10974
#define IDC_RANK_PUT_GRID 10975
#define IDC_RANK_GRAPH_GRID 10976
#define IDC_RANK_GROUP 10977
#define IDC_RANK_RADIO0 10978
#define IDC_RANK_TAB 10794

// Registration kinds with the greeks service: greeks and quotes (graph), and order books
// as well (table).
#define RANK_REGISTER_GRAPH 257
#define RANK_REGISTER_TABLE 769

#define RANK_WAIT_TIMER 1060
#define RANK_TABLE_MEASURES 9
#define RANK_GRAPH_MEASURES 8
#define RANK_TABLE_COLS 25

// ---- The views' common base ---------------------------------------------------------------

class OPTDESK_API COptRankAnalysisBaseWnd : public CWnd {
  DECLARE_DYNAMIC(COptRankAnalysisBaseWnd)
 public:
  COptRankAnalysisBaseWnd();
  ~COptRankAnalysisBaseWnd() override;

  virtual void InitialWnd() { m_bInitialized = 1; }
  virtual void ResetWnd() {}
  virtual void ResizeControls() {}
  virtual void DrawSiseData(const RT_TICK*) {}
  virtual void DrawHokaData(const RT_HOKA*) {}
  virtual void DrawGreeksData(const GREEKS_DATA*) {}
  // The body of a TR 1110 reply of length bytes.
  virtual void InsertRefSiseData(const BYTE*, long) {}
  virtual void SetUnderlyingCode(CString) {}
  virtual void ReDrawGridAll() {}
  virtual void SetWaitTimer() {}
  virtual void SetRadioIdx(int) {}

  void SetUseUnderlyingInfo(CString exchange, CString underlying, CString month);
  void SetUseCodeArray(CPtrArray* codes) { m_pCodes = codes; }
  int GetRadioIdx() const { return m_nRadioIdx; }
  int IsInitialized() const { return m_bInitialized; }
  int GetTopMargin() const { return m_nTopMargin; }
  const CString& GetExchange() const { return m_strExchange; }
  const CString& GetUnderlying() const { return m_strUnderlying; }
  const CString& GetMonth() const { return m_strMonth; }

  // Deletes every record of an array of T* and empties it.
  template <class T>
  static void InitPtrArray(CPtrArray* array) {
    if (array == nullptr) return;
    for (INT_PTR i = 0; i < array->GetSize(); ++i) delete static_cast<T*>(array->GetAt(i));
    array->RemoveAll();
  }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_strExchange, m_strUnderlying, m_strMonth;
  CPtrArray* m_pCodes = nullptr;  // the main window's code list
  int m_nTopMargin = 0;
  int m_bInitialized = 0;
  int m_nRadioIdx = 0;
};

// ---- The rank table -----------------------------------------------------------------------

// Indexes of RankRowRecord::values.
enum RankValue {
  RANK_BASE, RANK_STRIKE, RANK_PRICE, RANK_CHANGE, RANK_RATE, RANK_VOLUME, RANK_TURNOVER, RANK_IV, RANK_OPENINT,
  RANK_OPENINT_CHANGE, RANK_ASK, RANK_BID, RANK_LAST_QTY, RANK_DELTA, RANK_GAMMA, RANK_THETA, RANK_VEGA, RANK_RHO,
  RANK_THEORY, RANK_INTRINSIC, RANK_TIME_VALUE, RANK_ASK_QTY, RANK_BID_QTY, RANK_OPEN, RANK_HIGH, RANK_LOW,
  RANK_VALUES
};

// One option of the table.
struct OPTDESK_API RankRowRecord {
  int bQuote = 0, bHoka = 0, bGreeks = 0;
  double values[RANK_VALUES] = {};
  char cSign = '3';
  CODE_TABLE* pCode = nullptr;
  int nStrikeDecimals = 0, nPriceDecimals = 0;
};

class OPTDESK_API COptRankAnalysisTableGrid : public CBasicGridCtrl {
 public:
  COptRankAnalysisTableGrid();
  ~COptRankAnalysisTableGrid() override;

  // '1' calls, '2' puts; before the window is created.
  void SetSide(char side) { m_cSide = side; }
  char GetSide() const { return m_cSide; }

  // The background of row i of n rows.
  static COLORREF RankColor(char side, int row, int rows);
  // The value a column shows and the decimals it shows it with.
  static int ColumnValue(int col);
  static int ColumnDecimals(int col, const RankRowRecord& record);

  // Rows for the records in order, rank-coloured and held.
  void SetRows(const CPtrArray& records);
  LONG FindRow(const RankRowRecord* record);
  RankRowRecord* RowRecord(LONG row);
  // Writes a row's seen values (nothing while held) and repaints it.
  void DrawRow(RankRowRecord* record);
  void DrawAllRows();
  // Ends the hold, draws every row and sorts, unless the sort column is the turnover's;
  // 0 for a grid without rows.
  int Release();
  int IsHeld() const { return m_bHold; }
  // Writes one column of every row, held or not.
  void RewriteColumn(int col);
  void SetSortColumn(int col, bool descending) {
    m_nRankCol = col;
    m_bRankDescending = descending;
  }
  int GetRankColumn() const { return m_nRankCol; }
  bool IsRankDescending() const { return m_bRankDescending; }
  void SortNow() { GridDataSort(m_nRankCol, m_bRankDescending); }
  void SetUnderlyingPrice(double price);
  void MarkNearestRow();
  LONG GetMarkedRow() const { return m_nMarkedRow; }
  // The text a cell exports.
  CString ExportText(int col, LONG row);
  CBitmap* GetArrow(int index) const { return index >= 0 && index < 6 ? m_pArrows[index] : nullptr; }

  // The grid menu of a right click on a rank grid; the export goes through the grid's own
  // texts (MakeExcel_Data), the other commands as the grid library sends them.
  static void TrackGridMenu(CBasicGridCtrl& grid, CWnd* area, int col, LONG row, POINT* point);

  void OnSetup() override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& code) override;
  void GridDataSort(int col, bool descending) override;
  void MakeExcel_Data(LPDISPATCH sheet, int startCol, int endCol, LONG startRow, LONG endRow,
                      COleSafeArray& array) override;

 protected:
  void WriteCell(int col, LONG row, const RankRowRecord& record);
  void PaintRankColors();
  void LoadArrows();
  void FreeArrows();
  afx_msg void OnDestroy();
  afx_msg void OnExcelCommand();
  DECLARE_MESSAGE_MAP()

  char m_cSide = '1';
  int m_nRankCol = 3;
  bool m_bRankDescending = true;
  int m_bHold = 0;
  double m_dUnderlying = 0;
  LONG m_nMarkedRow = -1;
  CBitmap* m_pArrows[6] = {};
};

class OPTDESK_API COptRankAnalysisTableWnd : public COptRankAnalysisBaseWnd {
  DECLARE_DYNAMIC(COptRankAnalysisTableWnd)
 public:
  COptRankAnalysisTableWnd();
  ~COptRankAnalysisTableWnd() override;

  void InitialWnd() override;
  void ResetWnd() override;
  void ResizeControls() override;
  void DrawSiseData(const RT_TICK* tick) override;
  void DrawHokaData(const RT_HOKA* hoka) override;
  void DrawGreeksData(const GREEKS_DATA* greeks) override;
  void InsertRefSiseData(const BYTE* body, long length) override;
  void SetUnderlyingCode(CString code) override { m_strUnderlyingCode = code; }
  void SetWaitTimer() override;
  void SetRadioIdx(int index) override;
  void Serialize(CArchive& ar) override;

  void SetJongInfoArray(CPtrArray* codes, CPtrArray* calls, CPtrArray* puts);
  // The row record of a code: side '1' or '2' and its index; calls are searched first.
  RankRowRecord* FindJongInfoArrayIdx(const char* code, char* side, int* index);
  void OnRadioChange(UINT id);
  // The 2-second wait's end.
  void OnWaitTimer();

  COptRankAnalysisTableGrid& GetCallGrid() { return m_callGrid; }
  COptRankAnalysisTableGrid& GetPutGrid() { return m_putGrid; }
  CSplitterStaticWnd& GetSplitter() { return m_splitter; }
  const CPtrArray& GetCalls() const { return m_arrCalls; }
  const CPtrArray& GetPuts() const { return m_arrPuts; }
  // 0 call quotes, 1 put quotes, 2 call greeks, 3 put greeks.
  int GetCounter(int which) const { return m_nCounters[which]; }
  CColorRadio* GetRadio(int index) { return index >= 0 && index < RANK_TABLE_MEASURES ? &m_radios[index] : nullptr; }
  static int RadioColumn(int index);
  int GetSavedSplitterPos() const { return m_nSplitterPos; }

 protected:
  void CompletionCheck(int greeks);
  void ReleaseSide(int put, int counter);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnRadio(UINT nID);
  DECLARE_MESSAGE_MAP()

  CTPBaseButton m_group;
  CColorRadio m_radios[RANK_TABLE_MEASURES];
  COptRankAnalysisTableGrid m_callGrid, m_putGrid;
  CSplitterStaticWnd m_splitter;
  CPtrArray m_arrCalls, m_arrPuts;  // RankRowRecord*, owned
  int m_nCounters[4] = {};
  CString m_strUnderlyingCode;
  int m_nSplitterPos = -1;  // from the layout; -1 none
};

// ---- The rank graph -----------------------------------------------------------------------

// One strike of the graph.
struct OPTDESK_API RankStrikeRecord {
  double dStrike = 0;
  int bCallQuote = 0, bPutQuote = 0;
  int bCallGreeks = 0, bPutGreeks = 0;
  double call[RANK_GRAPH_MEASURES] = {};
  double put[RANK_GRAPH_MEASURES] = {};
  CODE_TABLE* pCall = nullptr;
  CODE_TABLE* pPut = nullptr;
  int nStrikeDecimals = 0, nPriceDecimals = 0;
};

class OPTDESK_API COptRankAnalysisGraphGrid : public CBasicGridCtrl {
 public:
  COptRankAnalysisGraphGrid();
  ~COptRankAnalysisGraphGrid() override;

  void SetMeasure(int measure);
  int GetMeasure() const { return m_nMeasure; }
  void SetStrikeRows(const CPtrArray& strikes);
  // Row heights and the scroll bar for a client height.
  void FitRows(int height);
  void FillBars();
  void MarkNearest(double price);
  LONG GetMarkedRow() const { return m_nMarkedRow; }
  RankStrikeRecord* RowStrike(LONG row);
  BAR_GRAPH_DATA* RowBar(LONG row, int put);
  const BAR_GRAPH_RANGE& GetRange(int put) const { return put ? m_putRange : m_callRange; }
  CBarGraphType& GetBarType() { return m_barType; }
  int GetBarTypeId() const { return m_nBarType; }
  CString ExportText(int col, LONG row);

  void OnSetup() override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& code) override;
  void MakeExcel_Data(LPDISPATCH sheet, int startCol, int endCol, LONG startRow, LONG endRow,
                      COleSafeArray& array) override;

 protected:
  void FreeBars();
  afx_msg void OnDestroy();
  afx_msg void OnExcelCommand();
  DECLARE_MESSAGE_MAP()

  CBarGraphType m_barType;
  int m_nBarType = -1;
  BAR_GRAPH_RANGE m_callRange{0, 0}, m_putRange{0, 0};
  int m_nMeasure = 0;
  LONG m_nMarkedRow = -1;
  CPtrArray m_arrBars;  // BAR_GRAPH_DATA*, owned, two per row
};

class OPTDESK_API COptRankAnalysisGraphWnd : public COptRankAnalysisBaseWnd {
  DECLARE_DYNAMIC(COptRankAnalysisGraphWnd)
 public:
  COptRankAnalysisGraphWnd();
  ~COptRankAnalysisGraphWnd() override;

  void InitialWnd() override;
  void ResetWnd() override;
  void ResizeControls() override;
  void DrawSiseData(const RT_TICK* tick) override;
  void DrawGreeksData(const GREEKS_DATA* greeks) override;
  void InsertRefSiseData(const BYTE* body, long length) override;
  void SetUnderlyingCode(CString code) override { m_strUnderlyingCode = code; }
  void ReDrawGridAll() override;
  void SetRadioIdx(int index) override;

  void SetJongInfoArray(CPtrArray* codes, CPtrArray* strikes);
  // The strike record of a code: side '1' call or '2' put and its index.
  RankStrikeRecord* FindJongInfoArrayIdx(const char* code, char* side, int* index);
  void OnRadioChange(UINT id);

  COptRankAnalysisGraphGrid& GetGrid() { return m_grid; }
  const CPtrArray& GetStrikes() const { return m_arrStrikes; }
  int GetStrikeOrder() const { return m_nStrikeOrder; }
  void SetStrikeOrder(int order) { m_nStrikeOrder = order; }
  double GetUnderlyingPrice() const { return m_dUnderlyingPrice; }
  CColorRadio* GetRadio(int index) { return index >= 0 && index < RANK_GRAPH_MEASURES ? &m_radios[index] : nullptr; }

 protected:
  void SetMeasureHeader();
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnRadio(UINT nID);
  DECLARE_MESSAGE_MAP()

  CTPBaseButton m_group;
  CColorRadio m_radios[RANK_GRAPH_MEASURES];
  COptRankAnalysisGraphGrid m_grid;
  CPtrArray m_arrStrikes;  // RankStrikeRecord*, owned
  int m_nStrikeOrder = 0;
  CString m_strUnderlyingCode;
  double m_dUnderlyingPrice = 0;
};

// ---- The main window and the screen -------------------------------------------------------

class OPTDESK_API COptRankAnalysisWnd : public CWnd, public CIFOptSelWndMan {
  DECLARE_DYNAMIC(COptRankAnalysisWnd)
 public:
  COptRankAnalysisWnd();
  ~COptRankAnalysisWnd() override;

  void SetTabIdx(int index) { m_nTab = index == 0 || index == 1 ? index : 0; }
  int GetTabIdx() const { return m_nTab; }
  void InitialWnd(int restored);
  int ChgContentWnd();
  void ReqAllData();
  void ReqSiseData();
  void ReqGreeksUpdate(int on);
  int GetUseCodeArray(CPtrArray* out, const CString& exchange, const CString& underlying, const CString& month);
  void CreateAutoThread();
  void DestroyAutoThread();
  void ResizeControls();
  void Serialize(CArchive& ar) override;
  int SelChangeMonthCombo(CString exchange, CString underlying, CString unused, CString month) override;

  // The settings section of the current tab.
  CString Section() const { return m_nTab == 1 ? "1781" : "1780"; }
  COptRankAnalysisBaseWnd* GetView() const { return m_pView; }
  COptionSelectWnd& GetSelector() { return m_selector; }
  CXTFlatManyColorTab& GetTab() { return m_tab; }
  const CPtrArray& GetCodes() const { return m_arrCodes; }
  int GetRegisterKind() const { return m_nRegisterKind; }
  int IsInitialized() const { return m_bInitialized; }
  CGreeksUpdateRcvThread* GetThread() const { return m_pThread; }
  int GetStoredRadioIdx() const { return m_nRadioIdx; }
  const CString& GetExchange() const { return m_strExchange; }
  const CString& GetUnderlying() const { return m_strUnderlying; }
  const CString& GetMonth() const { return m_strMonth; }

 protected:
  void SaveSettings();
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnTabChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRcvGreeksUpdateData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyDataLoad(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CXTFlatManyColorTab m_tab;
  int m_nTab = 0;
  COptionSelectWnd m_selector;
  COptRankAnalysisBaseWnd* m_pView = nullptr;  // owned
  CPtrArray m_arrCodes;                        // CODE_TABLE*, not owned
  CString m_strExchange, m_strUnderlying, m_strMonth;
  CGreeksUpdateRcvThread* m_pThread = nullptr;
  int m_nRegisterKind = 0;
  int m_nRadioIdx = 0;
  int m_bInitialized = 0;
  int m_bBusy = 0;
  int m_bLayoutLoaded = 0;
};

class OPTDESK_API COptRankAnalysisScreen : public CScreenBase {
  DECLARE_DYNCREATE(COptRankAnalysisScreen)
 public:
  COptRankAnalysisScreen();
  ~COptRankAnalysisScreen() override;

  void OnInitialScreenBase(int bRestored) override;
  void Serialize(CArchive& ar) override;
  COptRankAnalysisWnd& GetMainWnd() { return m_main; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnChangeScreenTitle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  COptRankAnalysisWnd m_main;
};
