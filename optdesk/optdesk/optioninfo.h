#pragma once
// The option information screens' common windows: the base window that places the left
// window beside the chart pane, the option symbol list window (series selector, value
// buttons and strike ladder) and its grid, and the left window and chart pane the screen
// kinds derive from; the five chart screens (greeks, historical volatility, implied
// volatility, open interest, price composition) built on them.
#include "basekit/window_messages.h"
#include "dock.h"
#include "optdesk/api.h"
#include "platform/afxwin.h"
#include "quoteviews/symbollist.h"
#include "symbolpick/optionselect.h"
#include "tablekit/ctlcells.h"
#include "widgetplus/buttons.h"
#include "widgetplus/layout.h"

struct CODE_TABLE;
class CProfile;
class CScreenBase;
class CCurPriceUpdateRcvThread;
class CGreeksUpdateRcvThread;

// The grid to the symbol list window (wParam 1 call side / 0 put side, lParam grid row, -1
// for the futures), and, under the same numbers, the list window to its chart pane.
#define WM_OPTINFO_CELL_SELECTED 1065
#define WM_OPTINFO_CELL_DESELECTED 1066
#define WM_OPTINFO_ADD_SYMBOL 1065           // wParam CODE_TABLE*
#define WM_OPTINFO_REMOVE_SYMBOL 1066        // wParam CODE_TABLE*
#define WM_OPTINFO_SET_LINKED_FUTURES 1067   // wParam "underlying|futures|month", lParam exchange; 0 refuses
#define WM_OPTINFO_CLEAR 1068
// The grid's click notices: wParam column, lParam grid row (WM_OPTINFO_PUT_CLICK is in
// basekit's header: its number is taken by another library too).
#define WM_OPTINFO_CALL_CLICK 1057
#define WM_OPTINFO_HEADING_CHOICE 1069       // grid to list: wParam CString* month text
#define WM_OPTINFO_GET_SYMBOL_COLOR 1069     // chart pane to left window: wParam CODE_TABLE*
#define WM_OPTINFO_TOGGLE_LIST 1074          // chart pane to base window: wParam left hidden

#define IDC_OPTINFO_VALUE0 1100
#define OPTINFO_VALUE_KINDS 8

// One listed option's latest values.
struct OPTDESK_API OptionDataRecord {
  CODE_TABLE* pCode = nullptr;
  int nSide = 0;  // 1 call, 0 put
  char szOpenInt[10] = {};
  char szVolume[10] = {};
  double dRate = 0;
  double dIV = 0, dDelta = 0, dGamma = 0, dTheta = 0, dVega = 0;
  unsigned long long ullTickStamp = 0;    // date x 10^10 + HHMMSSffff of the last tick applied
  unsigned long long ullGreeksStamp = 0;  // the stamp of the last greeks record applied
};

// ---- The strike ladder ---------------------------------------------------------------------

class OPTDESK_API COptionInfoJongmokGrid : public COptionGrid {
  DECLARE_DYNCREATE(COptionInfoJongmokGrid)
 public:
  COptionInfoJongmokGrid();
  ~COptionInfoJongmokGrid() override;

  void SetSelectMode(int maxPerSide, int singleAcross, int monthChooser, int futuresSelectable, int markSelection);
  void SetFuturesMonthList(const char* text);
  void SetFuturesMonthText(const char* text);
  void ShowFuturesQuote(double price, double rate, int decimals);
  void SetValueCaption(const char* caption);
  void SetStrikeRow(int index, const char* text);
  void ShowOptionPrice(int index, int isCall, double price, double rate, int decimals, int repaint);
  void ShowValue(int index, int isCall, double value, int decimals, int signMode, int raw, int repaint);
  void ShowGreekValue(int index, int isCall, double value, int decimals, int signMode, int repaint);
  void ClearDataCells();
  void FitRows();
  void ClearSelection();
  void HighlightAtmRow(int index, int noAutoSelect);
  COLORREF GetRowColor(int row, int isCall) const;
  void OnDataCellClick(int col, LONG row);
  int IsFuturesSelected() const { return m_nFuturesState != 0; }

  // Overrides of the grid library.
  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  int OnHint(int col, LONG row, int section, CString* text) override;
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& code) override;

  // What the owner and the tests read.
  const CUIntArray& SelectedRows(int isCall) const { return isCall ? m_arrCallRows : m_arrPutRows; }
  int GetAtmRow() const { return m_nAtmRow; }
  int GetMaxPerSide() const { return m_nMaxPerSide; }
  int GetFuturesSelectable() const { return m_nFuturesSelectable; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  int SelectRow(int col, LONG row);
  int DeselectRow(int col, LONG row, int notify);
  void ToggleSelection(int col, LONG row);
  void PaintRowSelection(int isCall, LONG row, int selected);
  void Notify(UINT message, WPARAM wParam, LPARAM lParam);
  void PaintFutures();

  int m_nMaxPerSide = -1;
  int m_nSingleAcross = 0;
  int m_nMonthChooser = 0;
  int m_nFuturesSelectable = 0;
  int m_nMarkSelection = 0;
  CUIntArray m_arrCallRows, m_arrPutRows;
  int m_nLastCallRow = -1, m_nLastPutRow = -1;
  int m_nFuturesState = 0;
  int m_nLastSide = 0;
  int m_nAtmRow = -1;
  int m_nMinSelect = 2;
  CWnd* m_pOwner = nullptr;
  CPen* m_pLinePen = nullptr;
  COLORREF m_clrText = 0, m_clrUp = 0, m_clrDown = 0, m_clrBack = 0, m_clrFill = 0;
  COLORREF m_clrHeadBack = 0, m_clrHeadText = 0, m_clrCaptionText = 0, m_clrSelect = 0;
};

// ---- The option symbol list window -----------------------------------------------------------

class OPTDESK_API COptionInfoJongmokListWnd : public CWnd, public CIFOptSelWndMan {
  DECLARE_DYNAMIC(COptionInfoJongmokListWnd)
 public:
  COptionInfoJongmokListWnd();
  ~COptionInfoJongmokListWnd() override;

  // Before Create.
  void SetOptionSelectView(int viewMode1, int viewMode2, int viewMode3, int title, int comboHeight,
                           int notifyFuturesChange);
  void SetGridSelectMode(int maxPerSide, int singleAcross, int monthChooser, int futuresSelectable,
                         int markSelection);
  void SetValueItems(int count, const int* kinds);
  void SetNotifyTarget(CWnd* pTarget) { m_pNotify = pTarget; }
  CWnd* GetNotifyTarget() const { return m_pNotify; }

  BOOL Create(CWnd* pParent, UINT nID);
  void GetOptionSelectInfo(CString& exchange, CString& underlying, CString& code, CString& month);
  void SetOptionSelectInfo(CString exchange, CString underlying, CString code, CString month);
  void SetOptionCodeTable(CODE_TABLE* pCode);
  int SelChangeMonthCombo(CString exchange, CString underlying, CString futuresCode, CString month) override;
  void SetSelectCodes(CPtrArray* codes);
  void CopySelectedCodes(CPtrArray* out);
  COLORREF GetSymbolRowColor(CODE_TABLE* pCode);
  virtual void LoadSelectState(CProfile* profile);
  virtual void SaveSelectState(CProfile* profile);
  void Serialize(CArchive& ar) override;

  // The feed of the listed options: quote requests, registrations and the receiver threads.
  virtual int RequestQuotes(const CPtrArray& codes);
  int RegisterRealtimeCodes(CPtrArray* codes, int on);
  void RegisterGreeksCodes(CPtrArray* codes, int on);
  void UpdateExtraRealtime(CODE_TABLE* pCode, int add);
  void StartReceiverThreads();
  void StopFeeds();
  CCurPriceUpdateRcvThread* GetPriceThread() const { return m_pPriceThread; }
  CGreeksUpdateRcvThread* GetGreeksThread() const { return m_pGreeksThread; }
  const CPtrArray& GetRegisteredCodes() const { return m_arrRegistered; }
  const CPtrArray& GetExtraCodes() const { return m_arrExtra; }
  int IsWaitingForUnderlying() const { return m_bWaitUnderlying; }
  const CString& GetUnderlyingPrice() const { return m_strUnderlyingPrice; }
  // The underlying's price text arrived (fromTick 1 for a tick): marks the at-the-money row.
  void SetUnderlyingPrice(const CString& price, int fromTick);
  int FindAtmRow(double price) const;
  // Writes one option's value cell for the current kind.
  void WriteValueCell(const OptionDataRecord* record, int repaint);

  COptionInfoJongmokGrid& GetGrid() { return m_grid; }
  COptionSelectWnd& GetSelector() { return m_selector; }
  CPushButton* GetButton(int k) { return k >= 0 && k < m_arrButtons.GetSize() ? static_cast<CPushButton*>(m_arrButtons[k]) : nullptr; }
  int GetButtonCount() const { return static_cast<int>(m_arrButtons.GetSize()); }
  int GetValueKind() const { return m_nValueKind; }
  int GetStrikeOrder() const { return m_nStrikeOrder; }
  void SetStrikeOrder(int order) { m_nStrikeOrder = order; }
  const CStringArray& GetStrikeTexts() const { return m_arrStrikes; }
  const CPtrArray& GetSelectedCodes() const { return m_arrSelected; }
  const CPtrArray& GetCallCodes() const { return m_arrCallCodes; }
  const CPtrArray& GetPutCodes() const { return m_arrPutCodes; }
  OptionDataRecord* GetData(int isCall, int strikeRow) const;
  const CUIntArray& GetFuturesMonths() const { return m_arrMonths; }
  const CPtrArray& GetMonthFutures() const { return m_arrMonthFutures; }
  CODE_TABLE* GetFutures() const { return m_pFutures; }
  const CString& GetFuturesMonthText() const { return m_strFuturesMonth; }
  CODE_TABLE* GetUnderlying() const { return m_pUnderlying; }
  const CString& GetOptExchange() const { return m_strOptExchange; }
  const CString& GetOptUnderlying() const { return m_strOptUnderlying; }
  CScreenBase* GetOwnerScreen() const { return m_pScreen; }
  // The chooser text of the heading ("yy.mm\n" per month).
  const CString& GetMonthListText() const { return m_strMonthList; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnValueButton(UINT nID);
  afx_msg LRESULT OnCellSelected(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCellDeselected(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCallClick(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPutClick(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHeadingChoice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnReceiveData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPriceUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGreeksUpdate(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  OptionDataRecord* FindData(const CODE_TABLE* pCode, int* strikeRow) const;

  void ChooseValueKind(int k);
  void SetFuturesSelection(const CString& exchange, const CString& underlying, CODE_TABLE* futures);
  int LoadOptionSeries(const CString& exchange, const CString& underlying, const CString& month);
  void InsertStrike(CODE_TABLE* option);
  void FreeData();
  CODE_TABLE* CellSymbol(int isCall, LONG row) const;
  void ToggleSelected(CODE_TABLE* pCode);
  CString MonthLabel(UINT month) const;
  void SendToTarget(UINT message, WPARAM wParam, LPARAM lParam);

  CScreenBase* m_pScreen = nullptr;
  CWnd* m_pNotify = nullptr;
  COptionSelectWnd m_selector;
  COptionInfoJongmokGrid m_grid;
  int m_nView[3] = {0, 1, 1};
  int m_nTitle = 0;
  int m_nComboHeight = 0;
  int m_nNotifyFutures = 0;
  int m_nGridMode[5] = {1, 0, 1, 0, 1};
  CPtrArray m_arrButtons;  // CPushButton*, owned
  CUIntArray m_arrValueItems;
  int m_nValueCount = 0;
  int m_nValueKind = -1;
  CODE_TABLE* m_pLastRemoved = nullptr;
  int m_nStrikeOrder = 0;
  CUIntArray m_arrMonths;
  CPtrArray m_arrMonthFutures;
  CODE_TABLE* m_pFutures = nullptr;
  CString m_strFuturesMonth;
  CString m_strMonthList;
  CPtrArray m_arrSelected;
  CPtrArray m_arrCallCodes, m_arrPutCodes;
  CPtrArray m_arrCallData, m_arrPutData;  // OptionDataRecord*, owned
  CStringArray m_arrStrikes;
  CODE_TABLE* m_pUnderlying = nullptr;
  CString m_strUnderlyingPrice;
  CString m_strOptExchange, m_strOptUnderlying;
  CCurPriceUpdateRcvThread* m_pPriceThread = nullptr;
  int m_bPriceBusy = 0;
  CPtrArray m_arrExtra;       // the heading futures and the underlying, each once
  CPtrArray m_arrRegistered;  // the options registered for ticks and greeks
  CGreeksUpdateRcvThread* m_pGreeksThread = nullptr;
  int m_bGreeksBusy = 0;
  unsigned long long m_ullFuturesStamp = 0, m_ullUnderlyingStamp = 0;
  int m_bWaitUnderlying = 0;
};

// ---- The left window and the chart pane ------------------------------------------------------

class COptionInfoRightWnd;

// The linking code list: the quote screens' futures and options list, whose chosen symbol
// goes to the chart pane one at a time.
class OPTDESK_API COptionInfoLinkingCodeListWnd : public CFuoptLeftWnd {
  DECLARE_DYNAMIC(COptionInfoLinkingCodeListWnd)
 public:
  COptionInfoLinkingCodeListWnd();
  ~COptionInfoLinkingCodeListWnd() override;

  void LoadLastInfo(CProfile* profile);
  void SaveLastInfo(CProfile* profile);
  void InitLoadLastInfo();
  void GetSelectCodeAry(CPtrArray* out);
  int SetSelectCode(CPtrArray* codes);
  void Serialize(CArchive& ar) override;
};

// The left window: the option symbol list (mode 0, control id 1011) or the linking code list
// (mode 1, id 1012), wired to the chart pane; it keeps the screen's chosen symbols in the
// user settings file and the screen's archive and restores them when the screen has started.
class OPTDESK_API COptionInfoLeftWnd : public CWnd {
  DECLARE_DYNAMIC(COptionInfoLeftWnd)
 public:
  COptionInfoLeftWnd();
  ~COptionInfoLeftWnd() override;

  virtual void InitOptionSelectView();
  virtual void InitGridSelectMode();

  void SetMode(int mode) { m_nMode = mode; }
  int GetMode() const { return m_nMode; }
  void SetRightWnd(COptionInfoRightWnd* pRight);
  COptionInfoRightWnd* GetRightWnd() const { return m_pRight; }
  virtual void RestoreSelection(int fromLayout);
  void SaveLastCodes();
  void LoadLastCodes();
  void Serialize(CArchive& ar) override;
  COptionInfoJongmokListWnd* GetListWnd() const {
    return m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr ? m_pList : nullptr;
  }
  COptionInfoLinkingCodeListWnd* GetLinkingWnd() const {
    return m_pLinking != nullptr && m_pLinking->GetSafeHwnd() != nullptr ? m_pLinking : nullptr;
  }
  const CPtrArray& GetSavedCodes() const { return m_arrSaved; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnGetSymbolColor(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPassSymbol(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CString Section() const;

  COptionInfoRightWnd* m_pRight = nullptr;
  COptionInfoJongmokListWnd* m_pList = nullptr;
  COptionInfoLinkingCodeListWnd* m_pLinking = nullptr;
  int m_nMode = 0;
  int m_nView[5] = {0, 1, 1, 1, 0};
  int m_nGridMode[5] = {2, 0, 1, 0, 1};
  CPtrArray m_arrSaved;
};

// One bar or day of a chart item.
struct OPTDESK_API ChartPoint {
  int nValid = 1;
  double dDate = 0, dTime = 0;      // yyyymmdd, HHMMSS of the bar's start
  double dDate2 = 0, dTime2 = 0;    // the record's second date and time
  double dPrice = 0;
  double dUnderlying = 0;
  double dIV = 0, dDelta = 0, dGamma = 0, dTheta = 0, dVega = 0, dRho = 0;
  double dTheory = 0;
  double dValue = -1.0, dValue2 = 0;
  double dKey = 0;                  // date x 1000000 + time
  double dPlot = 0;
};

// The historical volatility of one underlying for one date.
struct OPTDESK_API UnderlyingHvRecord {
  CODE_TABLE* pUnderlying = nullptr;
  double dClose = 0;
  int bValid = 0;
  int nDate = 0;
  unsigned long long ullLastTick = 0;  // date x 10^10 + HHMMSSffff of the newest tick
  int nReturnCount = 0;
  double dNewestClose = 0, dNewestPrevClose = 0;
  double dVolatility = 0;
  double dPrevDayClose = 0;
  double dSum = 0, dSumSq = 0;
};

// Up to three trading sessions, HHMMSS.
struct OPTDESK_API SessionTable {
  int nCount = 0;
  int nStart[3] = {}, nEnd[3] = {};
};

// One series of the chart pane.
struct OPTDESK_API ChartItem {
  ChartItem();
  ~ChartItem();
  ChartItem(const ChartItem&) = delete;
  ChartItem& operator=(const ChartItem&) = delete;

  // The content key: "%s_%02d_%02d" of the code, data index and derived flag.
  CString Key() const;
  ChartPoint* Newest() const { return points.GetSize() > 0 ? static_cast<ChartPoint*>(points[0]) : nullptr; }
  void ClearPoints();

  int bShown = 0, bReloaded = 0, bLinked = 0, bOverlaid = 0, bDerived = 0, bEnabled = 1;
  CODE_TABLE* pCode = nullptr;
  int nDecimals = 2;
  unsigned long long ullLastTick = 0;  // date x 10^10 + HHMMSSffff of the newest tick applied
  int nContentKind = 0;
  char szCode[31];
  CString strName;
  int nLabelIndex = 0;
  int nMerge = 0;
  COLORREF clr = 255;
  int nYAxisWidth = 5;
  int bUseYUnit = 0;
  int nViewCount = 50;
  int nGroup = 0;
  int nDataIndex = 0;
  int nPending = 0;
  CPtrArray points;  // ChartPoint*, owned, newest first
};

namespace miniplot {
class CChartControl;
class CContent;
}  // namespace miniplot
class CColorCheckBox;
class CColorComboBox;
class CXTRollOverButton;
class CTPBaseButton;
class CDerivativePricingingLib;

#define IDC_OPTINFO_CHECK0 10217
#define IDC_OPTINFO_DAY 10144
#define IDC_OPTINFO_MINUTE 10145
#define IDC_OPTINFO_TOGGLE 10153
#define IDC_OPTINFO_MINUTE_COMBO 10077
#define IDC_OPTINFO_LINE_COMBO 10078
#define IDC_OPTINFO_CHART 10000

// The chart pane: a strip of controls over one chart control; series per chosen symbol
// from bar and daily-history requests, priced against the underlying's volatility, kept
// up with live ticks within the linked futures' trading sessions.
class OPTDESK_API COptionInfoRightWnd : public CWnd {
  DECLARE_DYNAMIC(COptionInfoRightWnd)
 public:
  COptionInfoRightWnd();
  ~COptionInfoRightWnd() override;

  void SetLeftWnd(COptionInfoLeftWnd* pLeft) { m_pLeft = pLeft; }
  COptionInfoLeftWnd* GetLeftWnd() const { return m_pLeft; }
  void Serialize(CArchive& ar) override;
  void SerializeBody(CArchive& ar);

  // The slots the screen kinds override.
  virtual void SaveSettings();
  virtual void LoadSettings();
  virtual miniplot::CChartControl* CreateChartControl();
  virtual void InitCanvas();
  virtual COLORREF GetSeriesColor(int index);
  virtual void GetCheckLabels(CString* labels);
  virtual void GetSeriesLabels(CString* labels);
  virtual int UsesSubCanvasTitles();
  virtual int OnControlsCreated();
  virtual int LayoutExtraControls(int left, int top, int right, int bottom, int x);
  virtual void RefreshExtraControls();
  virtual void RecalculateValues(int newestOnly);
  virtual int UpdateFromRealtime(const char* tick, ChartItem* item);
  virtual int ReadHistoryValue(ChartPoint* point, const char* record, const char* next, int dataIndex);
  virtual int ReadRealtimeValue(ChartPoint* point, const char* tick, int dataIndex);
  virtual void SetPointValue(ChartPoint* point, CODE_TABLE* pCode, int dataIndex);
  virtual void SetFuturesPointValue(ChartPoint* point, CODE_TABLE* pCode, int dataIndex);
  virtual int RefreshLinkedFutures();
  virtual void FillContent(miniplot::CContent* content, ChartItem* item);
  virtual void OnLinkedFuturesCheck(CTPBaseButton* box);
  virtual int IsSymbolShown(CODE_TABLE* pCode);
  virtual int AddFuturesItem(CODE_TABLE* pCode, int linked);
  virtual ChartItem* AddSeriesItem(CODE_TABLE* pCode, int dataIndex);
  virtual int IsItemChecked(ChartItem* item);
  virtual int ItemExists(CODE_TABLE* pCode, int dataIndex);
  virtual int GetSubCanvasIndex(ChartItem* item);
  virtual void ApplyLineOption();

  // Operations of the kinds.
  void SplitItemsByKind();
  // The items split by kind, then the time points derived series are computed at: the linked
  // futures' (newest first), else the first derived series'; null for neither.
  const CPtrArray* DerivedTimePoints();
  ChartPoint* FindPoint(double date, double time, const CPtrArray& points) const;
  ChartItem* FindLinkedFuturesItem();
  COLORREF GetSymbolColor(CODE_TABLE* pCode);
  void ReloadAll();
  int CheckIndexToDataIdx(int i) const { return m_bCheckIsDataIndex ? i : i + 1; }
  void ShowCheckedItems();
  void ShowItem(ChartItem* item);
  void HideItem(ChartItem* item);
  void OnCheckOrderChanged(int i);
  void NumberCheckOrder();

  // The data feed.
  void SetPointX(ChartPoint* point) const;
  int IsNewBar(ChartItem* item, const char* tick) const;
  void AppendBars(const char* tick);
  void LoadNightMarketProducts(CODE_TABLE* pFutures, SessionTable* table);
  void PriceOption(ChartPoint* point, CODE_TABLE* option, double volatility);
  void RegisterRealtime(CODE_TABLE* pCode, int on);
  void RequestCurrentPrice(CODE_TABLE* pCode);
  void RequestChartBars(CODE_TABLE* pCode, int reference);
  int RequestUnderlyingHistory(CODE_TABLE* pUnderlying);
  void RequestDailyHistory(CODE_TABLE* pCode);
  // One tick of the receiver thread's kind 50000 (its 431-byte body).
  void ApplyTick(const char* tick);

  // What the kinds and the tests read.
  miniplot::CChartControl* GetChart() const { return m_pChart; }
  const CPtrArray& GetSymbols() const { return m_arrSymbols; }
  const CPtrArray& GetItems() const { return m_arrItems; }
  const CPtrArray& GetSeriesOrder() const { return m_arrSeriesOrder; }
  const CPtrArray& GetHvRecords() const { return m_arrHv; }
  const CUIntArray& GetCheckOrder() const { return m_arrCheckOrder; }
  CColorCheckBox* GetCheckBox(int i) const;
  int GetCheckCount() const { return m_nCheckCount; }
  int IsChecked(int i) const;
  void SetChecked(int i, int on);
  int GetPeriodKind() const { return m_nPeriodKind; }
  int GetMinuteInterval() const { return m_nMinute; }
  void SetPeriod(int kind, int minute) {
    m_nPeriodKind = kind;
    m_nMinute = minute;
  }
  int GetLineOption() const { return m_nLineOption; }
  int GetTradingDate() const { return m_nTradingDate; }
  void SetTradingDate(int date) { m_nTradingDate = date; }
  CODE_TABLE* GetLinkedFutures() const { return m_pLinked; }
  CODE_TABLE* GetReferenceFutures() const { return m_pReference; }
  ChartItem& GetReferenceItem() { return m_reference; }
  const SessionTable& GetSessions() const { return m_sessions; }
  int GetOutstanding() const { return m_nOutstanding; }
  CWnd* GetControl(UINT id) { return GetDlgItem(static_cast<int>(id)); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnAddSymbol(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRemoveSymbol(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetLinkedFutures(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnClearAll(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnReceiveData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPriceUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCheckBox(UINT nID);
  afx_msg void OnDayButton();
  afx_msg void OnMinuteButton();
  afx_msg void OnToggleList();
  afx_msg void OnMinuteChanged();
  afx_msg void OnLineOptionChanged();
  DECLARE_MESSAGE_MAP()

 protected:

  BOOL CreateControls(int cx, int cy);
  void LayoutControls(int left, int top, int right, int bottom);
  void SetPeriodBitmaps();
  void SetToggleBitmap();
  CString Section() const;
  void ClearAll();
  void RemoveItemsOf(CODE_TABLE* pCode, int ownOnly);
  void DeleteItem(ChartItem* item);
  // Without an own series of data index 0 left, the derived series that are not linked go too.
  void DeleteOrphanedDerived();
  void LeaveSeriesOrder(ChartItem* item);
  void BeginRequest();
  void SendRequest(int tr, void* body);
  void SetStatusText(const CString& text);
  void EnableScreen(BOOL on);
  void StartPriceThread();
  void StopPriceThread();
  UnderlyingHvRecord* FindHv(const CString& code, int date) const;
  UnderlyingHvRecord* FirstHv(const CString& code) const;
  void OnUnderlyingHistoryRows(const char* body, long length, int* answer);
  void OnCurrentPriceReply(const char* body, long length);
  void OnChartBarsReply(const char* body, long length, int which);
  void OnDailyHistoryReply(const char* body, long length);
  void ParseBarRecords(ChartItem* item, const char* rows, int count);
  void ParseDailyRecords(ChartItem* item, const char* rows, int count);
  // The series of code (but linked futures) hidden and refilled from the reply's rows, bars or
  // daily records; its symbol registered for quotes, the window no longer busy.
  void ReloadItemsOf(const CString& code, const char* rows, int count, bool daily);
  void PricePointAgainstHv(ChartItem* item, ChartPoint* point, int daily);
  void RepriceOptions(int newestOnly);
  void UpdateHvFromTick(const char* tick);
  void AlignItemsToLinked();
  void PushItem(ChartItem* item, const char* tick);
  void AfterReplies(int rebuild);

  COptionInfoLeftWnd* m_pLeft = nullptr;
  CScreenBase* m_pScreen = nullptr;
  miniplot::CChartControl* m_pChart = nullptr;
  int m_nCheckCount = 0;
  int m_bMinuteAllowed = 1;
  int m_bShowDay = 1, m_bShowMinute = 1, m_bAlignRight = 1, m_bShowLineOption = 0;
  int m_bComputeOptionValues = 0;
  int m_bCheckIsDataIndex = 0;
  int m_bKeepOneTicked = 0;
  int m_bSerialized = 0;
  CPtrArray m_arrChecks;  // CColorCheckBox*, owned
  CColorComboBox* m_pMinuteCombo = nullptr;
  CColorComboBox* m_pLineCombo = nullptr;
  CXTRollOverButton* m_pToggle = nullptr;
  CXTRollOverButton* m_pDay = nullptr;
  CXTRollOverButton* m_pMinuteButton = nullptr;
  int m_nPeriodKind = 3;
  int m_nMinute = 1;
  int m_nLineOption = 0;
  int m_nToggle = 0;
  int m_nTradingDate = 0;
  CPtrArray m_arrSymbols;
  CPtrArray m_arrItems;  // ChartItem*, owned
  CPtrArray m_arrDerived, m_arrOwn;
  CODE_TABLE* m_pLinked = nullptr;
  CODE_TABLE* m_pReference = nullptr;
  int m_bNextBarsLinked = 0;
  int m_bAddingLinked = 0;  // the linked futures is added after its reference's bars
  CPtrArray m_arrHv;  // UnderlyingHvRecord*, owned
  int m_bUnderlyingRequested = 0;
  int m_bOwnDailyHistory = 0;
  CDerivativePricingingLib* m_pPricing = nullptr;
  double m_dRateBase = 0;
  int m_nVolatilityPeriod = 20;
  int m_bBusy = 0;
  int m_nOutstanding = 0;
  CPtrArray m_arrSeriesOrder;
  CCurPriceUpdateRcvThread* m_pThread = nullptr;
  CPtrArray m_arrRegistered;
  int m_bTicking = 0;
  ChartItem m_reference;
  SessionTable m_sessions;
  CUIntArray m_arrSavedOrder;
  CUIntArray m_arrCheckOrder;
};

// ---- The base window -------------------------------------------------------------------------

class OPTDESK_API COptionInfoChartBaseWnd : public CWnd {
  DECLARE_DYNAMIC(COptionInfoChartBaseWnd)
 public:
  COptionInfoChartBaseWnd();
  ~COptionInfoChartBaseWnd() override;

  virtual COptionInfoLeftWnd* CreateLeftWnd() = 0;
  virtual COptionInfoRightWnd* CreateRightWnd() = 0;
  virtual int GetLeftWndMode() { return 0; }

  void Serialize(CArchive& ar) override;
  void OnInitialScreenBaseFinished(int fromLayout);
  COptionInfoLeftWnd* GetLeftWnd() const { return m_pLeft; }
  COptionInfoRightWnd* GetRightWnd() const { return m_pRight; }
  int IsLeftHidden() const { return m_bLeftHidden; }
  CScreenBase* GetOwnerScreen() const { return m_pScreen; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnToggleList(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void Layout();

  CScreenBase* m_pScreen = nullptr;
  COptionInfoLeftWnd* m_pLeft = nullptr;
  COptionInfoRightWnd* m_pRight = nullptr;
  int m_bLeftHidden = 0;
  CSplitterStaticWnd m_splitter;
};

// ---- The screen kinds: symbol lists ----------------------------------------------------------

class OPTDESK_API COptionGrixChartLeftWnd : public COptionInfoLeftWnd {
 public:
  void InitGridSelectMode() override;
};
class OPTDESK_API COptionHVLeftWnd : public COptionInfoLeftWnd {};
class OPTDESK_API COptionIVChartLeftWnd : public COptionInfoLeftWnd {
 public:
  void InitGridSelectMode() override;
};
class OPTDESK_API COptionOpenInterestLeftWnd : public COptionInfoLeftWnd {
 public:
  void InitGridSelectMode() override;
};
class OPTDESK_API COptionPriceComposeLeftWnd : public COptionInfoLeftWnd {
 public:
  void InitGridSelectMode() override;
};

// ---- The screen kinds: chart panes -----------------------------------------------------------

// Each option's price line and the ticked greeks (Delta .. Rho) as series of their own.
class OPTDESK_API COptionGrixChartRightWnd : public COptionInfoRightWnd {
 public:
  COptionGrixChartRightWnd();
  COLORREF GetSeriesColor(int index) override;
  void GetCheckLabels(CString* labels) override;
  void GetSeriesLabels(CString* labels) override;
  void SetPointValue(ChartPoint* point, CODE_TABLE* pCode, int dataIndex) override;
  ChartItem* AddSeriesItem(CODE_TABLE* pCode, int dataIndex) override;
};

// The historical volatility of one futures over 5 to 120 days, and its daily closes.
class OPTDESK_API COptionHVRightWnd : public COptionInfoRightWnd {
 public:
  COptionHVRightWnd();
  // The days of a label index, 0 for none.
  static int PeriodOf(int labelIndex);
  // The annualised volatility in percent of the n daily log returns (close over previous
  // close) of points from .. from + n - 1.
  static double VolatilityOver(const CPtrArray& points, INT_PTR from, int n);
  // sqrt(244) x sqrt(v - m) x 100 of v = sumSq / (n - 1) and m = sum^2 / (n (n - 1)); 0.01
  // when v is below m.
  static double VolatilityOf(double sum, double sumSq, int n);

  COLORREF GetSeriesColor(int index) override;
  void GetCheckLabels(CString* labels) override;
  int UsesSubCanvasTitles() override { return 1; }
  void RecalculateValues(int newestOnly) override;
  int UpdateFromRealtime(const char* tick, ChartItem* item) override;
  void SetPointValue(ChartPoint* point, CODE_TABLE* pCode, int dataIndex) override;
  void SetFuturesPointValue(ChartPoint*, CODE_TABLE*, int) override {}
  int RefreshLinkedFutures() override;
  void OnLinkedFuturesCheck(CTPBaseButton* box) override;
  int IsSymbolShown(CODE_TABLE*) override { return 0; }
  int AddFuturesItem(CODE_TABLE* pCode, int linked) override;
  ChartItem* AddSeriesItem(CODE_TABLE* pCode, int dataIndex) override;
  void ApplyLineOption() override;

 protected:
  afx_msg LRESULT OnRemoveHvSymbol(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// Each option's implied volatility, their average and the calls' average less the puts'.
class OPTDESK_API COptionIVChartRightWnd : public COptionInfoRightWnd {
 public:
  COptionIVChartRightWnd();
  void GetCheckLabels(CString* labels) override;
  void GetSeriesLabels(CString* labels) override;
  int UsesSubCanvasTitles() override { return 1; }
  void RecalculateValues(int newestOnly) override;
  void SetPointValue(ChartPoint* point, CODE_TABLE* pCode, int dataIndex) override;
  ChartItem* AddSeriesItem(CODE_TABLE* pCode, int dataIndex) override;
  void ApplyLineOption() override;
};

// Each option's price, its open interest and the change of it as a histogram.
class OPTDESK_API COptionOpenInterestRightWnd : public COptionInfoRightWnd {
 public:
  COLORREF GetSeriesColor(int index) override;
  void RecalculateValues(int newestOnly) override;
  int ReadHistoryValue(ChartPoint* point, const char* record, const char* next, int dataIndex) override;
  int ReadRealtimeValue(ChartPoint* point, const char* tick, int dataIndex) override;
  ChartItem* AddSeriesItem(CODE_TABLE* pCode, int dataIndex) override;
  int IsItemChecked(ChartItem* item) override;
  int GetSubCanvasIndex(ChartItem* item) override;
};

// The chosen options' prices overlaid, and their sum at every time point.
class OPTDESK_API COptionPriceComposeRightWnd : public COptionInfoRightWnd {
 public:
  COptionPriceComposeRightWnd();
  void GetCheckLabels(CString* labels) override;
  int UsesSubCanvasTitles() override { return 1; }
  void SetPointValue(ChartPoint* point, CODE_TABLE* pCode, int dataIndex) override;
  ChartItem* AddSeriesItem(CODE_TABLE* pCode, int dataIndex) override;
  int ItemExists(CODE_TABLE* pCode, int dataIndex) override;
  void RecalculateValues(int newestOnly) override;
};

// The put/call ratios of volume and of trading amount, in percent, over the chosen options.
class OPTDESK_API COptionCallPutRatioRightWnd : public COptionInfoRightWnd {
 public:
  COptionCallPutRatioRightWnd();
  void GetCheckLabels(CString* labels) override;
  void GetSeriesLabels(CString* labels) override;
  int ReadHistoryValue(ChartPoint* point, const char* record, const char* next, int dataIndex) override;
  int ReadRealtimeValue(ChartPoint* point, const char* tick, int dataIndex) override;
  void RecalculateValues(int newestOnly) override;
  ChartItem* AddSeriesItem(CODE_TABLE* pCode, int dataIndex) override;
  int IsItemChecked(ChartItem* item) override;
};

#define IDC_OPTINFO_RATE_BASE 10079

// Each chosen option's change rate in percent, against the previous close (base 0) or
// today's open (base 1).
class OPTDESK_API COptionTodayDungrakRightWnd : public COptionInfoRightWnd {
 public:
  COptionTodayDungrakRightWnd();
  ~COptionTodayDungrakRightWnd() override;
  void SaveSettings() override;
  void LoadSettings() override;
  void GetCheckLabels(CString* labels) override;
  void GetSeriesLabels(CString* labels) override;
  int OnControlsCreated() override;
  int LayoutExtraControls(int left, int top, int right, int bottom, int x) override;
  void RefreshExtraControls() override;
  int ReadHistoryValue(ChartPoint* point, const char* record, const char* next, int dataIndex) override;
  int ReadRealtimeValue(ChartPoint* point, const char* tick, int dataIndex) override;
  void RecalculateValues(int newestOnly) override;
  ChartItem* AddSeriesItem(CODE_TABLE* pCode, int dataIndex) override;
  void Serialize(CArchive& ar) override;

  // Empties and refills the selector, selecting the wanted index or else the first item.
  void FillBaseSelector(int wanted);
  int GetRateBase() const { return m_nRateBase; }
  CColorComboBox* GetBaseSelector() const { return m_pBaseCombo; }

 protected:
  afx_msg void OnBaseChanged();
  DECLARE_MESSAGE_MAP()

  CColorComboBox* m_pBaseCombo = nullptr;
  int m_nRateBase = 0;
};

// ---- The screen kinds: base windows ----------------------------------------------------------

class OPTDESK_API COptionGrixChartBaseWnd : public COptionInfoChartBaseWnd {
 public:
  COptionInfoLeftWnd* CreateLeftWnd() override { return new COptionGrixChartLeftWnd; }
  COptionInfoRightWnd* CreateRightWnd() override { return new COptionGrixChartRightWnd; }
};
class OPTDESK_API COptionHVChartBaseWnd : public COptionInfoChartBaseWnd {
 public:
  COptionInfoLeftWnd* CreateLeftWnd() override { return new COptionHVLeftWnd; }
  COptionInfoRightWnd* CreateRightWnd() override { return new COptionHVRightWnd; }
  int GetLeftWndMode() override { return 1; }
};
class OPTDESK_API COptionIVChartBaseWnd : public COptionInfoChartBaseWnd {
 public:
  COptionInfoLeftWnd* CreateLeftWnd() override { return new COptionIVChartLeftWnd; }
  COptionInfoRightWnd* CreateRightWnd() override { return new COptionIVChartRightWnd; }
};
class OPTDESK_API COptionOpenInterestBaseWnd : public COptionInfoChartBaseWnd {
 public:
  COptionInfoLeftWnd* CreateLeftWnd() override { return new COptionOpenInterestLeftWnd; }
  COptionInfoRightWnd* CreateRightWnd() override { return new COptionOpenInterestRightWnd; }
};
class OPTDESK_API COptionPriceComposeBaseWnd : public COptionInfoChartBaseWnd {
 public:
  COptionInfoLeftWnd* CreateLeftWnd() override { return new COptionPriceComposeLeftWnd; }
  COptionInfoRightWnd* CreateRightWnd() override { return new COptionPriceComposeRightWnd; }
};

class OPTDESK_API COptionCallPutRatioLeftWnd : public COptionInfoLeftWnd {
 public:
  void InitGridSelectMode() override;
};
class OPTDESK_API COptionTodayDungrakLeftWnd : public COptionInfoLeftWnd {
 public:
  void InitGridSelectMode() override;
};
class OPTDESK_API COptionCallPutRatioBaseWnd : public COptionInfoChartBaseWnd {
 public:
  COptionInfoLeftWnd* CreateLeftWnd() override { return new COptionCallPutRatioLeftWnd; }
  COptionInfoRightWnd* CreateRightWnd() override { return new COptionCallPutRatioRightWnd; }
};
class OPTDESK_API COptionTodayDungrakChartBaseWnd : public COptionInfoChartBaseWnd {
 public:
  COptionInfoLeftWnd* CreateLeftWnd() override { return new COptionTodayDungrakLeftWnd; }
  COptionInfoRightWnd* CreateRightWnd() override { return new COptionTodayDungrakRightWnd; }
};

// ---- The screens -----------------------------------------------------------------------------

// The screens embed their base window (id 10241) over the whole client area. The archive
// holds version 1 and then the base window's record; version 0 holds none.
#define OPTINFO_SCREEN_CLASS(Screen, BaseWnd)                            \
  class OPTDESK_API Screen : public CScreenBase {                        \
    DECLARE_DYNCREATE(Screen)                                            \
   public:                                                               \
    Screen();                                                            \
    ~Screen() override;                                                  \
    void OnInitialScreenBase(int bRestored) override;                    \
    void OnInitialScreenBaseFinished(int bRestored) override;            \
    void Serialize(CArchive& ar) override;                               \
    BaseWnd& GetBaseWnd() { return m_base; }                             \
                                                                         \
   protected:                                                            \
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);                           \
    afx_msg void OnSize(UINT nType, int cx, int cy);                     \
    afx_msg void OnDestroy();                                            \
    DECLARE_MESSAGE_MAP()                                                \
    BaseWnd m_base;                                                      \
  };

OPTINFO_SCREEN_CLASS(COptionGrixChartScreen, COptionGrixChartBaseWnd)
OPTINFO_SCREEN_CLASS(COptionHVScreen, COptionHVChartBaseWnd)
OPTINFO_SCREEN_CLASS(COptionIVChartScreen, COptionIVChartBaseWnd)
OPTINFO_SCREEN_CLASS(COptionOpenInterestScreen, COptionOpenInterestBaseWnd)
OPTINFO_SCREEN_CLASS(COptionPriceComposeScreen, COptionPriceComposeBaseWnd)
OPTINFO_SCREEN_CLASS(COptionRatioScreen, COptionCallPutRatioBaseWnd)
OPTINFO_SCREEN_CLASS(COptionTodayDungrakRateScreen, COptionTodayDungrakChartBaseWnd)
