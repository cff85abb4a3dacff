#pragma once
// The chart canvas: the engine window of one chart pane set, shown inside a canvas view of a
// chart frame. It carries its main series, its series and canvas records and its view, and
// answers the engine's operations from them. The class's members come in families, one per
// source file, in the order of the files' names (canvas.cpp first); the data members follow
// at the end in the order they are built.
#include <climits>
#include <utility>
#include <vector>

#include "basekit/window_messages.h"
#include "stratlab/canvas/canvas_property.h"
#include "stratlab/canvas/chart_property.h"
#include "stratlab/canvas/chart_request.h"
#include "basekit/scriptchart.h"
#include "formulaui/manager.h"
#include "stratengine/main.h"
#include "stratlab/shell/module.h"

class CCanvasViewWnd;
class CChartObject;
class CDrawObject;
class CStratlabChart;
class CStock;
class CSubCanvas;
class CXAxis;
class CXPoint;
struct XPOINT_SESSION;
struct DATA_OBJECT;
class CFormulaChart;
class CSystem;
class CToolObject;
class CCrossLine;
class CVerticalLine;
class CPriceLine;
struct PriceLineInfo;
class CZoomRect;
class CCanvasPropertySheet;
class CFileDialog;
class CPageSetupDialog;
class CPrintDialog;
namespace widgetlegacy {
class CProgressWnd;
}
class CMenu;
class COpenSystemMainDlg;
class CFormulaPropertySheet;
struct _SELECTFORMULA;
class CExecuteLang;
class CSysTradeSettingDlg;
class CBarPatternDlg;
class CSimOptCalcThread;
class CSimOptCalcProgStatusWnd;
struct OptResultRow;
namespace widgetlegacy {
class CTivTipWnd;
}
class CDSPYAxisDlg;
class COleDataObject;
struct DragDropBlock;
struct DragObjectInfo;

// Messages of the canvas window.
enum : UINT {
  WM_CANVAS_SET_OBJECT_COLOR = 1548,  // lParam a COLORREF; the frame passes it to the active view
  WM_CANVAS_GET_NAME = 1550,      // wParam a buffer, lParam its size
  WM_CANVAS_GET_TOOLTIP = 1551,
  WM_CANVAS_FRAME_NOTIFY = 4534,       // canvas to frame: wParam 0, lParam the canvas
  WM_CANVAS_REMAIN_AMOUNT = 4549,      // wParam an eight-character account or code text
  WM_CANVAS_DEL_AMOUNT = 4550,
  WM_CANVAS_SET_AMOUNT = 4551,
  WM_CANVAS_MAX_AMOUNT = 4552,
};

// Commands of the canvas.
enum : UINT {
  ID_CANVAS_DELETE_INDICATORS = 30034,
  ID_CANVAS_DELETE_SHOWME = 30035,
  ID_CANVAS_DELETE_PAINTBAR = 30036,
  ID_CANVAS_DELETE_STRATEGIES = 30067,
  ID_CANVAS_FRAME_8251 = 8251,
  ID_CANVAS_FRAME_8252 = 8252,
  ID_CANVAS_FRAME_8253 = 8253,
};
// Messages of the chart frame and the trade settings to the canvas.
enum : UINT {
  WM_CANVAS_DELETE_STRATEGY = 6026,
  WM_CANVAS_FRAME_ACTIVATE = 6032,
  WM_CANVAS_FRAME_ACTIVATE_COMMAND = 6033,  // then command 8251 to the frame
};

// CANVAS_SIGNAL_NOTICE, what a listener hears of a strategy signal, lives for the call only
// (basekit/scriptchart.h).

// The strategy's setting log for the host (extended action 1001).
struct CANVAS_SYSTEM_LOG_NOTICE {
  void* log = nullptr;
  char flags[5] = {'0', '0', '0', '0', '0'};  // special functions used: '1'
  int32_t count = 0;                          // the log's length
};

// Scroll codes of the frame's pixel scrolling: the position is a distance in pixels.
enum : UINT { kScrollPixelsLeft = 100, kScrollPixelsRight = 101 };
// Timer of the response wait.
constexpr UINT_PTR kCanvasResponseTimer = 101;

// What the scroll bar, its buttons and the bar search asked of a canvas.
struct CANVAS_SCROLL_REQUEST {
  enum Kind { HScroll, SetPage, Command, BarCount, AutoScroll, MoveToTime };
  Kind kind;
  int code;        // scroll code, grip, command id or direction
  LONGLONG value;  // position (thumb: the track position read back), page, count or date-time
};

// What the back buffer shows since the last paint: the canvas and pane rectangles, the bar
// columns, the scales and data ends of the panes' series and the x axis's grid lines, as
// the layout and scaling before the drawing left them.
struct CANVAS_PAINTED_VIEW {
  bool valid = false;   // the back buffer holds this paint and nothing drawn over it
  bool taken = false;   // filled by the paint under way
  CRect canvas;
  double spacing = 0;
  std::vector<LONGLONG> stamps;  // the laid-out bars, left to right
  std::vector<int> columns;      // their x
  std::vector<CRect> rects;      // per pane: pane, chart, inner and the two axis columns
  std::vector<double> scales;    // per series: its range, log flag, hidden flag, bars, last bar
  std::vector<int> gridLines;    // CXAxis::GetGridLines
};

class STRATLAB_API CCanvas : public CSysTradeMain, public IExportChart {
  DECLARE_DYNCREATE(CCanvas)

  // ---- Creation, the engine's operations and what the frame and its bars use (canvas.cpp) ----
 public:
  CCanvas();
  ~CCanvas() override;

  // Creates the window "CanvasWnd" as a child of the view, hands the host to the engine,
  // makes the x-axis pane and the x axis and asks the host for its limit flags.
  BOOL CreateWnd(CWnd* pParentView, CStratlabChart* pFrame, CIFSystemChart* pHost, UINT nID = 0);
  // The plain creation: the window in the frame with the frame's host, without x axis.
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // Registers the window class "CanvasWnd" once.
  static BOOL RegisterCanvasClass();

  CStockBase* NewStock() override;
  CStockBase* GetMainStockObject() override;
  void SetMainStockBase(CStockBase* pStock) override;
  _PROPERTY_DATA GetMainPropertyData() override;
  // The request part of a series record as the engine asks for it; the code points into it.
  static _PROPERTY_DATA PropertyDataOf(CHART_PROPERTY& property);
  void* GetMainPropertyDataP() override;  // the main CHART_PROPERTY
  _BONG_DETAIL_DATA GetMainBongData() override;
  _BONG_DETAIL_DATA GetRefBongData(void* pRef) override;
  CString GetMainFullCode() override;
  int GetMainReqStatus() override { return m_nMainReqStatus; }
  int GetReqMode() override { return m_nReqMode; }
  void SetReqMode(int nMode) override { m_nReqMode = nMode; }
  void SetMainReqStatus(int nStatus) override { m_nMainReqStatus = nStatus; }
  // 0: a chart that may trade; the screen id is the frame's chart mode.
  int GetChartType(int& nScreen) override;
  using CSysTradeMain::GetChartType;
  int GetViewMsg() override;
  int IsSerializeLoadOK() override;
  // Non-zero only in the host-driven chart modes 2 and 3.
  int GetNotReqMode() override;
  int IsBongType() override;          // the main series' chart kind
  int GetReqHistoryMode() override;   // flat bars in intervals without trades
  void ResetChartDataRequestMemory() override;
  // The engine's wait for a data answer: a request that left counts as pending until its
  // answer, a failure or a time-out ends the wait.
  int SetReponseWaitMode() override;
  int ResetReponseWaitMode(int nNotify) override;
  // The host gave the outstanding requests up (a failed answer).
  void CancelPendingRequests();

  // One real-time update from the frame, into the engine's queue.
  virtual void TakeUpdate(void* pHeader, int nSize);
  virtual void TakeUpdateEX(void* pHeader, int nSize, int nExtra);
  // Makes the code the main series' and requests its data.
  BOOL RequestChartData(const CString& strCode, const CHART_PROPERTY* pProperty);
  // A new item for the main series: an empty canvas requests it with its own record; else the
  // frame's apply-to-all option hands it to every candle canvas with a period, or the main
  // record takes it through the property sheet and the period checks (refusals show their
  // message; a cancelled sheet or a refused tick item is told to the host) and is requested.
  BOOL ChangeMainCode(const CString& strCode);
  // Requests the record's item as the main series'.
  int RequestMainCode(CHART_PROPERTY* pRecord);
  // 1 without a main series or when every series has the main period kind and length.
  int IsAllSamePeriod() const;
  // 0 when the series' periods differ; else 1 without a main series or when the kind and
  // value are the main series'.
  int IsSamePeriodForAll(int nKind, int nValue) const;
  // The property sheet for a code's record, limited by the host flags: 1 on OK with the
  // record as edited, 0 on cancel or an error while it is open.
  int EditMainPropertyForCode(const CString& strCode, CHART_PROPERTY* pRecord, int bNewItem);
  // The same, shown only when the host allows it and the settings ask for it, starting from
  // the record or (bUseRecord 0) the settings file; not shown, bUseRecord 0 fills the record
  // from the settings file, and 1 is answered.
  int EditNewSeriesProperty(const CString& strCode, CHART_PROPERTY* pRecord, int bUseRecord, int bNewItem);
  // Takes the code record as the main series' and requests its data.
  BOOL ApplyCodeRecord(const CODE_INFO& code);
  // The main series' symbol name, and the text of its tool tip.
  CString GetSymbolName() const;
  CString GetToolTipText();
  CCanvasViewWnd* GetViewWnd() const;
  void SetViewWnd(CCanvasViewWnd* pView) { m_pViewWnd = pView; }
  // The view kept, whether or not its window still exists.
  CCanvasViewWnd* GetViewWndPointer() const { return m_pViewWnd; }
  CStratlabChart* GetFrame() const { return m_pFrame; }
  CString GetTitleText() const { return m_strTitle; }
  void SetTitleText(const CString& strTitle) { m_strTitle = strTitle; }
  BOOL HasSimOptCalc() const { return m_pOptimizeWorker != nullptr; }
  void UpdateSimOptCalc() {}
  BOOL HasPendingRequests() const { return m_nPendingRequests > 0; }
  int GetRecalcFlag() const { return m_nRecalcFlag; }

  void SetMarketIndicatorIndex(int nIndex) override { m_nMarketIndicatorIndex = nIndex; }
  int GetMarketIndicatorIndex() override { return m_nMarketIndicatorIndex; }
  // Enabled when series are requested and no response is awaited.
  void EnableWhenDataReady(CCmdUI* pCmdUI);
  // The record for the main series, applied as ApplySeriesProperty does; kept as the canvas's
  // record for the next request while there is no main series.
  int ApplySeriesProperty(const CHART_PROPERTY& record);
  // 0 without a main series.
  int GetMainChartProperty(CHART_PROPERTY& out) const;
  CHART_PROPERTY* GetChartPropertyP() { return &m_ChartProperty; }
  CANVAS_PROPERTY* GetCanvasPropertyP() { return &m_CanvasProperty; }
  void SetCanvasProperty(const CANVAS_PROPERTY& property);
  // Data from the host for the engine.
  virtual int TakeChartData(void* pData, int nSize) { return SetChartData(pData, nSize); }
  // The host's inserted reference: InsertRefSeriesPane.
  virtual int InsertRefCode(const CString& strCode, int nIndex);

  // Received data of the main series.
  CDataObjectArray* GetMainBars() { return m_pMainBars; }

  CANVAS_PROPERTY* GetCanvasProperty() { return &m_CanvasProperty; }
  CStock* GetMainStock() const { return m_pMainStock; }
  CDrawObject* GetSelectObject() const { return m_pSelectObject; }
  void SetSelectObject(CDrawObject* pObject) { m_pSelectObject = pObject; }
  // The x mapping shared by every pane; made with the canvas.
  CXPoint* GetXPoint() const { return m_pXPoint; }

  // Test and loading state.
  void SetPendingRequests(int n) { m_nPendingRequests = n; }
  // The window that gets the focus once the period commands are enabled again (the frame's
  // period controls while a request is answered); null clears the record.
  void SetPendingFocusWnd(HWND hWnd) { m_hPendingFocus = hWnd; }
  HWND GetPendingFocusWnd() const { return m_hPendingFocus; }
  // Gives a recorded window that exists and is enabled the focus (an edit its whole text
  // selected) and clears the record; one that no longer exists is cleared as well.
  void TakePendingFocus();
  // Kept only while a main series exists, and 0 while a chart form loads; what was kept.
  int SetRecalcFlag(int n) {
    m_nRecalcFlag = !m_pMainStock ? m_nRecalcFlag : (IsSerializeLoadOK() ? n : 0);
    return m_nRecalcFlag;
  }
  void SetSerializeLoading(int bLoading) { m_bSerializeLoading = bLoading; }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnRcvUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChangeCode(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetName(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetToolTip(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void FreeReceivedData();
  // The x axis of a new window; tests record its painting.
  virtual CXAxis* NewXAxis();
  // Series, panes, axes and tools go; safe to call twice.
  void FreeCanvasObjects();

  // ---- Reference series by number (canvas_reference_series.cpp) ----
 public:
  // The series with the reference number (0 the main series), or null.
  CStock* FindRefStock(int nRef);
  // The pane index of the series' price chart; -1 without one.
  int GetSubCanvasIndexOfRef(int nRef);
  // The hidden state of the series' price chart: 1 done, 0 without the series or its chart.
  int SetHideBasicChart(int nRef, int bHide);
  int GetHideBasicChart(int nRef);
  // Every indicator named so (case ignored): 1 when any matched; 1 when one is hidden.
  int SetHideIndicator(const char* lpszName, int bHide);
  int GetHideIndicator(const char* lpszName);
  // *pOut: 1 when the series' price chart has a merge partner in its pane, 0 without a
  // pane; unchanged without the series.
  void GetRefMerge(int nRef, int* pOut);
  // A reference series for the code in pane nPane (-1 a new one), sharing the price chart's
  // axis with bShareAxis; its reference number, -1 on a tick or non-candle main chart, an
  // unknown code or a request that was not queued.
  int AddRefSeries(const char* lpszCode, int nPane, int bShareAxis);
  // A reference of the code in a new pane inserted at the position (at or beyond the pane
  // count: after the last); its number, -1 where AddRefSeries refuses.
  int InsertRefSeriesPane(const char* lpszCode, int nPosition);
  // Moves the series' price chart to the pane at the index: -1 a new top pane, at or beyond
  // the count a new last pane, bInsertNew a new pane at the index. The main series takes
  // its strategies, ShowMe and PaintBar objects along; a chart sharing the price axis joins
  // the main chart's scale in its pane.
  void SetSubCanvasIndexOfRef(int nRef, int nIndex, int bInsertNew);

 private:
  // The first pane when a new reference pane should take its area: frame modes 2 and 3, at
  // most one visible pane and no visible chart in the first; null otherwise.
  CSubCanvas* PaneToCollapseForReference();
  // Shrinks the pane to its top edge with no share, minimised and marked collapsed.
  static void CollapsePane(CSubCanvas* pPane);
  // Requests a reference of the code in the pane; the number its series takes, -1 when not
  // queued. pCollapse is collapsed once the series' pane exists.
  int QueueRefSeries(const char* lpszCode, const CHART_PROPERTY& record, int nPane, CSubCanvas* pCollapse);

 public:
  // Every series is asked for again in its place: -1 without a main series or, unless
  // bForce, when the main period is not minutes; else what the send answered.
  int RerequestAllSeries(int bForce);
  // Command 26023: every reference series goes after the questions (36005 once when the
  // main series has formula objects, else 36004 for each reference holding data).
  afx_msg void OnCommandDeleteAllRefs();
  // Command 26024: the selected reference chart takes the host's selected item.
  afx_msg void OnCommandChangeRefChart();
  // A reference series goes (the main series' number changes nothing).
  void RemoveRefChart(int nRef);
  // The series' price chart takes the record: a changed request asks for the series again
  // (the main series after confirmation), else the canvas redraws; 0 when nothing was done.
  int ApplySeriesProperty(CHART_PROPERTY record, CStock* pSeries);
  // What follows a record the series' price chart applied (its change kind): 1 display only,
  // 2 a new request, 3 revised prices; 1 done, 0 for other kinds or a refused request.
  int ApplySeriesPropertyChange(int nKind, CStock* pSeries, CHART_PROPERTY record, int nOldStyle, int bHostListChanged);
  // A reference series shares the main price chart's axis (y-axis format 3) or has its own
  // range again (1).
  void SetRefMerge(int nRef, int bMerge);

  // ---- The data export interface (canvas_data_export.cpp) ----
 public:
  // Not loading a form and not waiting for a response.
  int CanExportData();
  // Series numbers count from 1 (the main series); reads without a value answer
  // kExportNoValue, -1, 0 or an empty text, on a candle main chart only.
  double GetClose(int nSeries, int nBarsAgo) override;
  double GetHigh(int nSeries, int nBarsAgo) override;
  double GetIndicatorValue(const char* lpszName, int nPlot, int nBarsAgo) override;
  CString GetFullCode(int nSeries) override;
  double GetLow(int nSeries, int nBarsAgo) override;
  double GetValue48(int nSeries, int nBarsAgo) override;
  double GetOpen(int nSeries, int nBarsAgo) override;
  double GetValue56(int nSeries, int nBarsAgo) override;
  double GetPaintBarValue(const char* lpszName, int nPlot, int nBarsAgo) override;
  int GetDate(int nSeries, int nBarsAgo) override;
  double GetShowMeValue(const char* lpszName, int nPlot, int nBarsAgo) override;
  int GetTime(int nSeries, int nBarsAgo) override;
  double GetVolume(int nSeries, int nBarsAgo) override;
  void CheckOut(IScriptChart* pListener) override;
  int GetOpenContract() override;
  void CopySignalSequence(CPtrArray* pSignals) override;
  // Series n: the main series for 1, else the one with reference number n - 1.
  CStock* FindSeriesByNumber(int nSeries);

 private:
  int CanExportMainKind();
  const DATA_OBJECT* FindExportBar(int nSeries, int nBarsAgo);
  double ExportBarField(int nSeries, int nBarsAgo, double DATA_OBJECT::*pField);
  double ExportPlotValue(int nKind, const char* lpszName, int nPlot, int nBarsAgo);

  // ---- Drag and drop (canvas_drag_drop.cpp) ----
 public:
  // Drag kinds of the block: 2 a chart object or formula, 5 a code for the frame, 6 a new
  // main symbol; 1 and 7 (side-bar and grid symbols) are codes for the main series.
  enum : int { DRAG_KIND_OBJECT = 2, DRAG_KIND_FRAME_CODE = 5, DRAG_KIND_MAIN_CODE = 6 };
  // Where a point lies for a drop (HitTestPanePart): a new pane above the first, inside a
  // pane, a new pane below one, a new pane below the last (the time-axis strip).
  enum : int { DROP_OUTSIDE = 0, DROP_TOP_EDGE = 1, DROP_IN_PANE = 2, DROP_BELOW_PANE = 3, DROP_TIME_AXIS = 4 };
  // The cursors of the feedback: a new pane, a code for the frame, inside a pane.
  enum : UINT { DROP_CURSOR_NEW_PANE = 10156, DROP_CURSOR_FRAME_CODE = 10237, DROP_CURSOR_IN_PANE = 11349 };
  // Drags the price series (100) or formula object (150) out of its pane; the drop effect.
  DWORD StartObjectDrag(int nPaneIndex, int nObjectKind, CDrawObject* pObject);
  // -1 when the format cannot be registered, 0 when the data carries no block, else its kind.
  static int GetDragKind(COleDataObject* pDataObject);
  // The block of the data: 1 when whole. The content address is kept only for a block of
  // this process (legacykit's reader).
  static int ReadDragDropInfo(COleDataObject* pDataObject, DragDropBlock* pInfo);
  // The feedback at the canvas point: 0 no drop, 1 copy, 2 move; the cursor is set.
  int OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, int x, int y);
  // The drop at the canvas point with the effect the drag ended in: 1 when handled.
  int OnDrop(COleDataObject* pDataObject, DWORD dropEffect, int x, int y);
  // The drop actions for chart objects at a drop position and pane index: 1 when the canvas
  // changed.
  int MoveObjectToPane(int nPosition, int nPaneIndex, const DragObjectInfo& info);
  int CopyObjectToPane(int nPosition, int nPaneIndex, const DragObjectInfo& info);
  // The axis question for an object coming into a pane: 0 when cancelled. The merge partner
  // (null for an own scale), the axis side (1 right, 2 left, 3 both) and whether YAxisMode
  // must become 3.
  struct OBJECT_AXIS_CHOICE {
    CChartObject* partner = nullptr;
    int axisSide = 1;
    int needsBothAxes = 0;
  };
  int AskObjectAxis(CChartObject* pObject, CSubCanvas* pPane, OBJECT_AXIS_CHOICE* pChoice);
  virtual INT_PTR RunAxisDialog(CDSPYAxisDlg& dialog);
  // The y-axis display dialog over the pane's objects: 0 without a pane or axis mode, or on
  // Cancel. Otherwise 1 with the shared object (choice 3, else null) or the side code (1
  // right, 2 left, 3 both); an axis mode that does not show that side yet becomes 3 (both)
  // and *pChanged is set.
  int ShowYAxisDialog(CSubCanvas* pPane, CChartObject** ppShared, int* pSide, int* pChanged, int* pAxisMode);
  // The press that selected a price chart again; (-1, -1) when none.
  CPoint GetDragStartPoint() const { return m_ptDragStart; }
  void SetDragStartPoint(const CPoint& point) { m_ptDragStart = point; }
  // The cursor the feedback set last (0 the arrow).
  UINT GetDropCursor() const { return m_nDropCursor; }

 protected:
  // The object kind a descriptor stands for (a formula object's own kind).
  static int DraggedKindOf(const DragObjectInfo& info);
  // The host's answer for a code (0 over the canvas, 1 as the main item); 1 without a host.
  int HostAcceptsDropCode(int nMode, const CString& strCode);
  void SetDropCursor(UINT nCursor);
  // Gives the object its axis choice in the pane and re-applies YAxisMode 3 when needed.
  void ApplyObjectAxis(CChartObject* pObject, CSubCanvas* pPane, const OBJECT_AXIS_CHOICE& choice);
  // A formula copied into the pane of the position as an indicator (or its own kind); the
  // axis question for an existing pane. 1 when made.
  int CopyFormulaToPane(int nPosition, int nPaneIndex, int nKind, _FORMULA_BASICINFO& formula, char chOption);
  // The pane a copy goes to: a new one for positions 1, 3, 4 and 0, the existing one for 2.
  CSubCanvas* GetDropPane(int nPosition, int nPaneIndex, int* pCreated);
  // Moves a price series dragged inside its own pane with a fixed scale.
  void ShiftFixedScaleByDrag(CChartObject* pChart, int x, int y);

  // ---- Engine answers: request errors, server indicators and chart events (canvas_engine_events.cpp) ----
 public:
  // The queued server indicator at the index while the main series still holds it.
  CFormulaChart* ServerIndicatorAt(int nIndex);
  // The next server indicator is asked for; none sent finishes the list.
  void NextServerIndicator();
  // The server indicator at the fetch index failed: the text shown, the indicator removed
  // from the main series, the next one asked for.
  void DropServerIndicator(const CString& strText);
  // The server indicators are all asked for: the received main series is applied.
  void FinishServerIndicators();
  int IsLinkCanvasViewWnd() override;
  int RcvNetworkError(LPCSTR lpszText) override;
  void RcvDataError(int nQuiet) override;
  // The request error of the current request kind: the main request's is shown and the
  // frame told, a failed reference or signal-system request is skipped, a failed server
  // indicator is removed; 1 for the kinds the canvas does not handle.
  int HandleRequestError(const CString& strText);
  // Queues an indicator object of the main series that waits for its formula.
  void QueueServerIndicator(CFormulaChart* pIndicator);
  // A formula object of one of the canvas's series is being deleted: it leaves the applied
  // formulas and the server indicators.
  void ForgetFormulaObject(CObject* pObject);
  int IsServerIndicatorListDone() const { return m_bServerIndicatorsDone; }
  // The definition of the indicator at the fetch index: nLength bytes of a frame made of
  // SERVER_INDICATOR_HEAD and the formula record. A frame that cannot be taken is the
  // request error of server indicators. 1 when taken.
  int RcvPurIndicInfo(void* pFrame, int nLength);
  // The box size of price-only charts, kept with the main request's record.
  void SetOtherChartPoint(double dValue) override;
  // The automatic box size of the price range.
  double GetOtherChartPoint(int nDecimals, double dHigh, double dLow) override;
  double GetOtherChartPointValue() const { return m_dOtherChartPoint; }
  // Before a new main item is applied: strategies leave price-only charts, their style
  // value is set from the price range or the box size, a fixed scale becomes the view's.
  void InitMainStockApply() override;
  LONGLONG GetXAxisLastTime(int& nPeriod) override;
  int IsFixedAxis() override { return m_CanvasProperty.etc.UseFixAxis; }
  // Price-pick mode switches the cross line that always shows; 1 when it changed.
  int SetPricePickMode(int bOn);
  int GetPricePickMode() const { return m_bPricePickMode; }
  // ---- The container's price lines (canvas_price_lines.cpp) ----
  // The container's request: kind 1 adds the line of the record (a PriceLineInfo at
  // pAssist) or changes the one with its ids; kind 2 removes the line of the record's ids
  // (without a record: of the name, else of the ids in nID's low and high halves); kind 3
  // removes every price line; kind 4 switches the price-line mode (nID non-zero: on).
  // 1 when done.
  int SetPriceLine(int nKind, LONGLONG nID, const char* pszName, void* pAssist);
  // The record of the line of the name, else of the ids in nID's halves; null for none.
  PriceLineInfo* GetPriceLine(LONGLONG nID, const char* pszName);
  // The main series' price line of the name (case-sensitive), or with an empty name of both
  // ids; null for none.
  CPriceLine* FindPriceLine(int nId1, int nId2, const char* pszName);
  // Every price line of the main series goes; 1 when one went.
  int RemovePriceLines();
  // Around a move of a line's tip window by hand: 1 erases its connector on the screen, 0
  // draws it again.
  void DrawPriceLine(CPriceLine* pLine, int bMoving);
  // A chart event of the host: {kind, three ints, record}; 1 when handled.
  struct STOCK_DATA_EVENT {
    int kind;
    int values[3];
    void* record;
  };
  virtual int OnStockDataEvent(const STOCK_DATA_EVENT& event);
  // The bar of the date and time becomes the first visible one; 1 when the view moved.
  int ScrollToTime(LONG lDate, ULONG ulTime);
  void RefreshAllStocks();

  // ---- Float menu, tool-bar drop-downs and the pane caption buttons (canvas_float_menu.cpp) ----
 public:
  // The pop-up of "CANVAS_FLOAT_MENU" for the object (null: the canvas), -1 for none.
  int GetFloatMenuIndex(CDrawObject* pObject);
  // A menu of the language resource library by name.
  static BOOL LoadKitMenu(CMenu& menu, LPCSTR lpszName);
  // The pop-up edited for the object and tracked at the screen point; the chosen command
  // goes to the canvas.
  void ShowFloatMenu(int xScreen, int yScreen, CDrawObject* pObject);
  // Tests answer for the menu: the chosen command, 0 for none.
  virtual UINT TrackFloatMenu(CMenu& menu, int nIndex, CPoint ptScreen);
  // The object lists of the canvas menu's property (28xxx) and delete (29xxx) sub-pop-ups
  // at offset: nonzero when the last list has items.
  int FillObjectPropertyMenu(CMenu* pMenu, int nOffset);
  int FillObjectDeleteMenu(CMenu* pMenu, int nOffset);
  // One list at the position: at most 20 objects in menu order from the command, the
  // selection checked, an empty list disabled; 1 when it has items.
  int FillObjectList(CMenu* pMenu, UINT nFirstCommand, int nPosition);
  // The host's items, commands 27000 on.
  void AppendHostMenuItems(int nFlag, CMenu* pMenu);
  // The command an object was listed with last (0 none), and the object of a command (for a
  // property command also the object listed under its delete command).
  int GetMenuCommand(CDrawObject* pObject) const;
  CDrawObject* FindObjectByMenuCommand(int nCommand, int bProperty);
  // Drop-downs under the tool-bar buttons: the object lists (33001 properties, 33002
  // deletes), candle patterns (33013), point tracking (30080) and the trading signal (33045).
  enum : UINT { ID_DROPDOWN_PROPERTIES = 33001, ID_DROPDOWN_DELETES = 33002, ID_DROPDOWN_PATTERNS = 33013,
                ID_DROPDOWN_POINT_TRACKING = 30080 };
  afx_msg void OnToolBarDropDown(UINT nID);
  // Where the drop-down of the command opens: the frame's tool-bar button; 0 without one.
  virtual int GetDropDownPoint(UINT nCommand, CPoint* pScreen);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnObjectListCommand(UINT nID);
  afx_msg void OnHostMenuCommand(UINT nID);
  // The pane caption buttons: 1 minimise, 2 close, 3 re-share, 4 the hidden panes' list.
  afx_msg LRESULT OnCaptionClick(WPARAM wParam, LPARAM lParam);

 private:
  // Float menu: the edits of the canvas and object pop-ups, the objects of a list, one
  // list family, and each listed object's command.
  void EditCanvasMenu(CMenu* pMenu, int nIndex);
  // The display toggles (33003 to 33012) as a sub-pop-up after the chart's delete or
  // settings command, checked by the option record.
  void InsertOptionToggles(CMenu* pMenu, CMenu& top);
  void EditObjectMenu(CMenu* pMenu, int nIndex, CDrawObject* pObject);
  std::vector<CDrawObject*> CollectMenuObjects(UINT nFirstCommand);
  int FillObjectMenu(CMenu* pMenu, int nOffset, int bDelete);
  void SetMenuCommand(CDrawObject* pObject, int nCommand);

  // ---- The chart form file (canvas_form_file.cpp) ----
 public:
  // The form kinds: 1 the chart alone, 2 with the result table, 3 with the optimisation set.
  enum : int { FORM_CHART = 1, FORM_CHART_DATA = 2, FORM_SIMULATION_DATA = 3 };
  enum : int32_t { FORM_MAJOR = 2, FORM_MINOR = 18 };
  // Writes the canvas as a form of the kind to the path (atomically); errors throw.
  void WriteChartFormFile(const CString& strPath, int nKind);
  // The canvas block of a form; pOverride, when loading, is handed to every series reader.
  virtual void SerializeChartForm(CArchive& ar, void* pOverride, int nKind);
  // The options record of a form of the version, with the defaults its layout lacks.
  static void ReadCanvasOptions(CArchive& ar, int nMajor, int nMinor, CANVAS_PROPERTY& property);
  // The result table block: the store answers false (and writes nothing) when the table
  // file cannot be read; the load 0 on success, -1 when the file cannot be made.
  bool StoreSimulationTable(CArchive& ar);
  int LoadSimulationTable(CArchive& ar);
  bool HasSimulationResults();
  // The result table file of the canvas window; empty without a window.
  CString GetSimulationTablePath();
  // A new pane appended for a form being read; the shares stay as they are read.
  CSubCanvas* NewSubCanvas();
  // Deletes the panes that hold no object, resetting the shares after each.
  void DeleteEmptySubCanvases();

  // ---- Saving and applying chart forms (canvas_form_operations.cpp) ----
 public:
  // Applies a plain chart form to the current item, keeping its bars and title; FALSE when
  // nothing was applied (no path or main series, declined, refused or failed).
  virtual BOOL LoadChartForm(const CString& strPath);
  enum : UINT { ID_SAVE_CHART_FORM = 30015, ID_OPEN_CHART_FORM = 30016, ID_SAVE_CHART_FORM_AS = 30017,
                ID_RESET_TO_DEFAULT_FORM = 33218, ID_RESET_TO_DEFAULT_SETTING = 33050 };
  // The same for the save commands: an error is shown in a box and false answered.
  bool WriteFormShowingErrors(const CString& strPath, int nKind);
  // Reads a form into the canvas: 1 when read, 0 when refused. For kind 1 the current
  // settings, bars and reference daily bars replace the form's main series' own, and other
  // errors throw; kinds 2 and 3 show their errors and answer 1.
  int ReadChartFormFile(const CString& strPath, const CHART_PROPERTY* pCurrent, CDataObjectArray* pBars,
                        CDataObjectArray* pDaily, int nKind);
  // The form operations: the named basic forms (mode 0 saves .qbf, 2 saves .qcf, 1 and 3
  // apply them), the chart-data files (the path written, empty when cancelled or failed).
  void UseNamedChartForm(const CString& strName, int nMode);
  CString SaveSimulationDataAs(int bSimulation);
  void OpenSimulationData();
  afx_msg void OnSaveChartForm();
  afx_msg void OnSaveChartFormAs();
  afx_msg void OnOpenChartForm();
  afx_msg void OnResetToDefaultForm();
  afx_msg void OnResetToDefaultSetting();
  // Commands 33218 and 33050: the question, then the basic form of the kind, or the message
  // that it is missing.
  void ResetToBasicForm(int nFormKind, UINT nQuestion, UINT nMissing);
  // A new symbol's chart follows the frame's basic chart form when there is one: the form is
  // read for the code over two placeholder bars (the received bars replace them when the
  // load completes). 1 when the canvas then has more than one series (their data are asked
  // for), 0 otherwise and when the canvas already has series.
  int IsCheckBasicChartForm(const CString& strCode) override;
  // The main series as a form names it (the received arrays stay the canvas's).
  void SetMainStockFromForm(CStock* pStock) { m_pMainStock = pStock; }
  int IsShowingDataFile() const { return m_bShowingDataFile; }
  int IsWaitingFormData() const { return m_bWaitingFormData; }

  // ---- The optimisation set of a simulation-data form (canvas_form_optimize_set.cpp) ----
 public:
  // The optimisation-set block of simulation-data forms.
  void StoreOptimizeSet(CArchive& ar);
  void LoadOptimizeSet(CArchive& ar);

  // ---- Formula application and formula notices (canvas_formula_apply.cpp) ----
 public:
  // Apply commands: through the frame (tool bar) and for this canvas only (float menu).
  enum : UINT {
    ID_APPLY_INDICATOR_ALL = 33041,
    ID_APPLY_SHOWME_ALL = 33042,
    ID_APPLY_PAINTBAR_ALL = 33043,
    ID_APPLY_STRATEGY_ALL = 33044,
    ID_APPLY_INDICATOR = 8233,
    ID_APPLY_SHOWME = 33038,
    ID_APPLY_PAINTBAR = 33039,
    ID_APPLY_STRATEGY = 8005,
  };
  // The first 20 characters of the engine's user record, trailing blanks removed.
  static CString GetUserIdentity();
  // The dialog of the kind (0 indicators, 1 strategies, 2 ShowMe, 3 PaintBar) when asked
  // (nothing happens when it is cancelled), the frame when asked, then this canvas.
  void ApplyFormulaCommand(int nKind, int bOpenDialog, const _SELECTFORMULA* pPreset, int bThroughFrame);
  // The frame applies the selection to every canvas while its apply-to-all is on and it has
  // more than one canvas: 1 then, else 0.
  virtual int ApplyFormulaThroughFrame(const _SELECTFORMULA& selection, const CString& strUser);
  // 1 with the chosen formula in the selection; tests answer for the dialog.
  int OpenFormulaDialog(int nKind, _SELECTFORMULA* pSelection, const CString& strUser);
  virtual INT_PTR RunOpenFormulaDialog(COpenSystemMainDlg& dialog, _SELECTFORMULA* pSelection);
  // Strategies (formula kinds 3 and 5) to the strategy application, indicators, ShowMe and
  // PaintBar (1, 6, 7) to the insertion with the preview.
  void ApplyFormulaSelection(const _SELECTFORMULA& selection, const CString& strUser);
  void ApplyUserFormula(_FORMULA_BASICINFO& formula);
  // A new indicator (151), ShowMe (155) or PaintBar (156) of the main series: ShowMe,
  // PaintBar and indicators drawn over the price chart (plot position 3) in the price pane,
  // other indicators in a new pane at the bottom. A formula without data is loaded (and
  // previewed); one with data is copied. Null when nothing was inserted.
  CFormulaChart* InsertFormulaObject(_FORMULA_BASICINFO& formula, int bPreview, char chOption);
  // Loads the formula; with the preview flag and the kind's preview key of TivCanvas.ini
  // set, its property sheet: Cancel frees the data (0), OK takes the sheet's copy (1).
  int ShowFormulaPropertySheet(CWnd* pParent, _FORMULA_BASICINFO* pFormula, int bPreview, int nLoadOption);
  virtual INT_PTR RunFormulaPropertySheet(CFormulaPropertySheet& sheet);
  // Mode 1 a new pane before the index, 2 the pane at the index (an index outside the list
  // throws), 3 and 4 a new pane after it, others a new pane at the bottom.
  CSubCanvas* GetInsertSubCanvas(int nMode, int nIndex);
  // 1 when the pane was the canvas's: it is deleted and the shares reset.
  int RemoveSubCanvas(CSubCanvas* pPane);
  // Formula notices: every object of the path reloads its chart settings (1 when one did);
  // every series hears of a modified or renamed formula (1 when one used it).
  int ReloadFormulaCharts(LPCSTR lpszPath);
  int OnFormulaModified(int nKind, LPCSTR lpszPath);
  int OnFormulaRenamed(LPCSTR lpszOld, LPCSTR lpszNew);
  // The objects of the kind (-1 all), one per path: reloaded, or treated as modified when the
  // host limits the kind, for trading-signal strategies and by their file's state. 0 after
  // a reported engine error.
  int ReloadFormulasOfKind(int nKind);
  // By display name (case kept).
  CFormulaChart* FindFormulaObjectByName(int nKind, LPCSTR lpszName);
  int RemoveFormulaObjectsByName(int nKind, LPCSTR lpszName);
  afx_msg void OnApplyFormulaCommand(UINT nID);
  afx_msg void OnUpdateApplyFormulaCommand(CCmdUI* pCmdUI);

  // ---- Applied formulas and the chart-wide formula operations (canvas_formula_operations.cpp) ----
 public:
  // The applied formula objects (CFormulaChart) in order of application: those of the series
  // (owned by them, kept in step as they come and go) and those the canvas owns.
  CObList* GetFormulaObjects() { return &m_FormulaObjects; }

  // Takes the object over and applies it after the others (once).
  void AddFormulaObject(CFormulaChart* pObject);
  // The strategy object (kind 152 or 153) of the canvas's list, else the main series'
  // strategy; null when there is none.
  CSystem* GetSystemObject();
  // A strategy of a market formula (source kind 3) or of built-in signals (another non-zero
  // kind) came back from a chart form; its trade state waits for the host. 0 while none did.
  void NoteLoadedStrategy(int nSourceKind) { m_nLoadedStrategyKind = nSourceKind; }
  int GetLoadedStrategyKind() const { return m_nLoadedStrategyKind; }
  // Each remove, rename and re-apply by path (paths compared without regard to case): 1
  // when the canvas changed. The new information of a modified formula goes to its objects.
  int RemoveFormula(LPCSTR lpszPath);
  int RenameFormula(LPCSTR lpszOldPath, LPCSTR lpszNewPath);
  int ModifyFormula(LPCSTR lpszPath, LPCSTR lpszNewInfo);
  // Reloads every applied formula that uses user functions from its file; 1 when any was
  // reloaded. A formula that fails is shown and kept as it was.
  int ReloadUserFunctionFormulas();
  // Recalculates the formulas and redraws.
  void RecalcFormulas();
  // The real-time thread paused (1) and resumed (0) while formulas change.
  void SuspendRealtime(int bSuspend);
  void FreeFormulaObjects();

  // ---- Help topics and tool cursors (canvas_help_cursors.cpp) ----
 public:
  // The message box of a help topic without an address.
  static constexpr UINT kNoHelpTopicString = 60431;
  // The help topic of an object kind ("" when it has none), the cursor resource of a tool
  // kind (0: the system arrow).
  static const char* GetHelpTopic(int nKind);
  static UINT GetToolCursorId(unsigned nKind);
  // Sets the cursor of a tool kind on the view's window class (and as the current cursor
  // when it changed); the third-point stage becomes 1 for the three-point tools' cursors,
  // else 0, with or without a view. The cursor handle, null when none was loaded.
  HCURSOR SetToolCursor(unsigned nKind);
  int GetThirdPointStage() const { return m_nThirdPointStage; }
  void SetThirdPointStage(int nStage) { m_nThirdPointStage = nStage; }
  // Help on the selection (26003, 26010, 26016, 26028, 26031, 32994, 32997), on
  // overlapping objects (26022) and on drawing tools (32964).
  afx_msg void ShowObjectHelp();
  afx_msg void OnHelpOverlapObject();
  afx_msg void OnHelpAssistChart();

  // ---- Layout and painting (canvas_layout.cpp) ----
 public:
  // Lays out and paints into the view's back buffer, then shows it.
  void RedrawAll();
  // After a size change: the canvas rectangle, the x-axis strip, the bar fit, a redraw.
  void RecalcLayout();
  // Paints series, panes, axes and tools in their fixed order; 0 without series.
  virtual int DrawAll(CDC* pDC);
  // DrawAll in its two steps: the series' ranges and the merge groups' common ones, then the
  // drawing.
  void PrepareLayers();
  void DrawLayers(CDC* pDC);
  // The x axis with the canvas's grid settings, its labels and grid lines.
  void DrawTimeAxis(CDC* pDC);
  // Sets the panes' rectangles from their shares over the pane area.
  void LayoutPanes(CDC* pDC);
  // Gives every pane its default share (the main series' pane the rest); 0.
  int ResetPaneShares(int bClear, int nMode);
  // A pane's share among n: 0 for one, else (100 - 200 / (n + 1)) / (n - 1).
  static float GetDefaultPaneShare(int nCount);
  // The x-axis strip at the bottom (the pane laid out when given) and the pane area above.
  CRect GetXAxisPaneRect(CDC* pDC, CSubCanvas* pXAxisPane);
  // The view's client rectangle less its scroll bar; stored.
  CRect CalcCanvasRect();
  CRect GetCanvasRect() const { return m_rcCanvas; }
  // The common range of every merge group of the pane; 1.
  int CalcScaleGroup(CSubCanvas* pPane);
  void UpdateScrollInfo(CDC* pDC);
  // Border drag between pane i and the next visible one: pane i gets the height, the
  // other pane the rest of their joint height.
  void DragSplitter(int nIndex, int nHeight);
  // Minimises or restores the pane against the main pane (or the first pane tall enough).
  void MinimizeSubCanvas(CSubCanvas* pPane);
  void SetSubCanvasDisplayMode(int nIndex, int nMode);
  // A new pane before (0) or after (1) the pane at the index; the shares stay.
  CSubCanvas* InsertSubCanvas(int nIndex, int bAfter);
  void FillBackground(CDC* pDC);
  void PrepareDC(CDC* pDC);
  void CreateCanvasFont();
  // The canvas font of the options record at the height (printing scales it).
  LOGFONT GetCanvasLogFont(LONG lHeight) const;
  CFont* GetCanvasFont() const { return m_pCanvasFont; }
  // The back buffer's context, prepared, the buffer brought up to date first
  // (CatchUpBackBuffer); null without a view that can draw.
  CDC* GetViewDrawDC();
  void ReleaseViewDrawDC(CDC* pDC);
  // Pans that moved the window's own pixels leave the back buffer behind it: whatever shows
  // or draws into the buffer calls this first, which then draws it whole.
  void CatchUpBackBuffer();
  bool IsBackBufferBehind() const { return m_bBufferBehind; }
  // A context on the canvas window itself, for rubber bands; null without a view.
  CDC* GetWindowDrawDC();
  void ReleaseWindowDrawDC(CDC* pDC);
  CXAxis* GetXAxis() const { return m_pXAxis; }
  CSubCanvas* GetXScaleObject() const { return m_pXAxisPane; }
  CRect GetSubCanvasUnionRect() const;
  CRect GetAxisRect() const;
  // Where the x axis drew the newest bar's box (a click opens the date search) and its
  // button (the tag editor); empty when none.
  CRect GetDateSearchSpot() const { return m_rcDateSearch; }
  void SetDateSearchSpot(const CRect& rc) { m_rcDateSearch = rc; }
  CRect GetTagEditSpot() const { return m_rcTagEdit; }
  void SetTagEditSpot(const CRect& rc) { m_rcTagEdit = rc; }
  // Takes the point-tracking line over; the one it replaces is deleted.
  void SetTrackingLine(CDrawObject* pLine);
  // Minimises or restores a pane whose visibility changed.
  virtual void AdjustSubCanvasHeights(CSubCanvas* pPane);

 protected:
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);

  // ---- Commands on the selected object and on the canvas as a whole (canvas_object_commands.cpp) ----
 public:
  // Command 26004: the price chart's property sheet and what its change needs; 1 when done.
  int OnCommandChartProperty(CDrawObject* pObject);
  // The formula object's property sheet (26017, 33094, 32995, 26032, double click): 1 when
  // confirmed; the object then heads its pane's list.
  int ShowFormulaObjectProperty(CDrawObject* pObject);
  // 26033, 26027 and the view's state button: trade settings of the selected strategy, or
  // the profit chart's sheet.
  void OnCommandSystemSetting();
  // Command 26007: the canvas property sheet; the apply result (0 when cancelled).
  int OnCommandCanvasProperty();
  virtual int RunCanvasPropertySheet(CCanvasPropertySheet& sheet);
  // Command 26002: the selected price chart, after the user agrees.
  void OnCommandDeleteChart();
  // Commands 26015, 26026, 26030, 32993, 32996 and the view's delete button: the selected
  // formula object; a strategy that orders (alert or automatic) goes only after the user agrees.
  void OnCommandDeleteFormula();
  // 1 when the strategy may go: it runs in test mode, or the user agreed (its notices are
  // then switched off and its traded amounts forgotten); 0 when declined.
  int ConfirmStrategyRemoval(CSystem* pSystem);
  // Commands 8074 and 26005: the frame removes the canvas once the user agrees to lose its
  // chart; nothing while the host forbids deleting the chart.
  void OnCommandRemoveChart();
  // The view's command 8112: as OnCommandRemoveChart without the host test, also asking when
  // listeners are connected; the frame removes the view's area too.
  void OnCommandCloseArea();
  // The Delete key: the selected price chart, formula object or tool.
  void OnDeleteKey();
  // The profit chart of the main series' first strategy simulation: made in a new top pane
  // (show not 0) unless there is one, removed (0).
  void ShowProfitChart(int bShow);
  // The strategies follow a change between real-time and simulation chart: 0 when the user
  // declined (the price chart keeps its record), 1 to go on.
  int SetSystemTradeState();
  // Whether the object is the canvas's: a price chart, a formula object or a drawing tool of
  // a series, or one of the canvas's own tools. Pointers are only compared.
  bool HoldsObject(CDrawObject* pObject);
  // Frees the signal-service formula and clears the main strategy's signal-service mode; the
  // main strategy's trade information (unchanged for modes 0 and 3), or null.
  SYSTRADE_INFO* ResetSignalService();
  // The frame's host window in frame modes 2 and 3, else null.
  CWnd* GetScreenBase() override;
  CWnd* GetHostScreenWnd() { return GetScreenBase(); }

 protected:
  afx_msg void OnEditSelectedObject();
  afx_msg void OnUpdateEditSelectedObject(CCmdUI* pCmdUI);
  afx_msg void OnCanvasPropertyCommand();
  afx_msg void OnUpdateCanvasPropertyCmd(CCmdUI* pCmdUI);
  afx_msg void OnFormulaPropertyCommand();
  afx_msg void OnUpdateFormulaPropertyCmd(CCmdUI* pCmdUI);
  afx_msg void OnUpdateDeleteChart(CCmdUI* pCmdUI);
  // Message 1548 (lParam a COLORREF): the selection's colour, or the background's; 1 when
  // changed.
  afx_msg LRESULT OnSetObjectColor(WPARAM wParam, LPARAM lParam);

  // ---- Optimisation runs (canvas_optimization.cpp) ----
 public:
  // The optimiser's progress state, kept with the canvas between runs and stored with a
  // paused run; fields in the order of the stored optimisation set.
  struct OptimizeProgress {
    int32_t continueFlag = 0;     // 1: the optimiser resumes from s1, s2, q1 and q3
    double p1 = -2147483648.0;    // the largest result met so far
    double p2 = 2147483647.0;     // the smallest
    int32_t q1 = 0, q2 = 0, q3 = 0;
    int32_t c1 = 0;               // progress position
    int32_t c2 = 0;               // input combinations tried
    CString s1, s2, s3;           // lists joined with "|" in s1 and s3, the item in progress in s2
    double p3 = 0.0;              // the best result of the sweep in progress
    int32_t k = 0;                // the count of values
    double p4 = 0.0, p5 = 0.0;    // secondary measures of the runs that gave p1 and p3
    double* values = nullptr;     // k doubles (new[]), owned by the canvas
  };
  // Takes the formulas of the array over as the optimisation set (the array is emptied),
  // opens the progress window and starts the worker. 1 with the run started, and when the
  // progress window already existed (it is only brought up and the array stays the
  // caller's); 0 without a view, when the window cannot be made (the set is cleared) or
  // when the worker cannot be started (the window closes, the set stays).
  virtual int StartOptimization(CPtrArray* pFormulas);
  // A new worker with a new run context, attached and started; null on failure.
  virtual CSimOptCalcThread* StartOptimizeThread();
  // Brings the attached worker's progress window up, making it again when it was closed;
  // 0 without a worker or when it cannot be made.
  int ShowOptimizeProgress();
  // Destroys the progress window; the run context no longer sees its form.
  void CloseOptimizeProgress();
  // Asks the attached worker to stop; the end message follows.
  void StopOptimization();
  // Pumps window messages until no worker is attached.
  void WaitForOptimizeWorker();
  // WM_TIV_OPTIMIZE_DONE: the sound ".\SimEnd.wav" when present, the best result applied
  // unless stopped or incomplete, then the set is cleared. 0.
  afx_msg LRESULT OnOptimizeDone(WPARAM wParam, LPARAM lParam);
  // The main series' simulation strategies give way to one built from the row; 0 without a
  // main series, else 1 (an error is shown).
  int ApplyOptimizeResult(_FORMULA_BASICINFO* pStrategy, CExecuteLang* pEngine, OptResultRow* pRow);
  // Frees the formulas, the main strategy's contents, the engine and the value array; what
  // deleting the engine answered (0 without one).
  int ClearOptimizeSet();
  // Frees every formula of the list (last to first) and empties it.
  static void FreeFormulaList(CPtrArray& formulas);
  // Copies the result table to the parking folder of the last data name (bPark 1) or moves
  // it back (0), after the worker ended; nonzero when the copy or move succeeded.
  int MoveSimulationTable(int bPark);
  // The copy into the parking folder, at once.
  int ParkSimulationTable();
  // Through to the process's optimisation-value store.
  int InsertOptimizeInfo(CString strName, void* pData, CPtrArray* pList) override;
  // The continue flag of the progress state.
  void SetSimulationContinueInfo(int nValue) override { m_OptimizeProgress.continueFlag = nValue; }

  // The optimisation set, for the worker and the chart-form file.
  CSimOptCalcThread* GetOptimizeWorker() const { return m_pOptimizeWorker; }
  void SetOptimizeWorker(CSimOptCalcThread* pWorker) { m_pOptimizeWorker = pWorker; }
  CExecuteLang* GetOptimizeEngine() const { return m_pOptimizeEngine; }
  void SetOptimizeEngine(CExecuteLang* pEngine) { m_pOptimizeEngine = pEngine; }
  _FORMULA_BASICINFO* GetOptimizeMainFormula() { return &m_OptimizeMainFormula; }
  int GetOptimizePause() const { return m_bOptimizePause; }
  void SetOptimizePause(int bPause) { m_bOptimizePause = bPause; }
  CPtrArray* GetOptimizationFormulas() { return &m_OptimizationFormulas; }
  int GetOptimizedInput() const { return m_bOptimizedInput; }
  void SetOptimizedInput(int bOptimized) { m_bOptimizedInput = bOptimized; }
  OptimizeProgress* GetOptimizeProgress() { return &m_OptimizeProgress; }
  TRADE_INFO* GetOptimizeTradeInfo() { return &m_OptimizeTradeInfo; }
  BYTE* GetOptimizeExtraInfo() { return m_OptimizeExtraInfo; }
  CSimOptCalcProgStatusWnd* GetOptimizeProgressWnd() const { return m_pOptimizeProgressWnd; }
  int IsLoadingSimulation() const { return m_bLoadingSimulation; }
  // The trade settings the optimisation runs with.
  const SYSTRADE_SETUP* GetSimulationSetup() const { return &m_SimulationSetup; }
  // Keeps the settings of a strategy applied on a simulation chart (without its account list
  // and host block) and makes them the run's: its TRADE_INFO and the block after it.
  void SetSimulationSetup(const SYSTRADE_SETUP& setup);
  int GetOptimizeStopRequest() const { return m_bOptimizeStopRequest; }
  void SetOptimizeStopRequest(int bStop) { m_bOptimizeStopRequest = bStop; }
  // Set by the progress form when the run's state was saved: the end of the run parks its
  // result file under the saved chart's name.
  int GetOptimizeSavePending() const { return m_bOptimizeSavePending; }
  void SetOptimizeSavePending(int bPending) { m_bOptimizeSavePending = bPending; }

 protected:
  // Where a progress window stands: the size of string 61051 centred in the view's client
  // area above its scroll bar.
  CRect PlaceOptimizeProgress(CCanvasViewWnd* pView);
  // Restores or shows and focuses the existing progress window.
  void RaiseOptimizeProgress();

  // ---- The canvas's own options (canvas_option_commands.cpp) ----
 public:
  // Commands 33003 to 33012: the option of the command takes the value; 1 when applied.
  int SetToggleItem(UINT nID, int nValue);
  // The option record's field of a toggle command, or null for other ids.
  static int32_t* GetToggleField(CANVAS_PROPERTY& property, UINT nID);
  // Brings the canvas in line with a new option record: 0 when it equals the present one in
  // all its bytes or a margin change failed (the old record stays), else 1 (or what asking
  // the series again answered when the fixed time axis changed).
  int ApplySeriesSetting(CANVAS_PROPERTY property);
  // The least count SetFitBarCount takes (0: no minimum); the frame sets it.
  void SetMinFitCount(int nCount) { m_nMinBarCount = nCount; }
  // Fits the count of bars into the main pane's chart width: 0 (nothing changes) for a
  // count below 1 or the minimum, or without a main chart pane.
  int SetFitBarCount(int nCount);
  // The time-zone base of the option record, read and written as it stands.
  LONG GetBaseGMTTime() override { return m_CanvasProperty.background.BaseGMT; }
  void SetBaseGMTTime(LONG lOffset) override { m_CanvasProperty.background.BaseGMT = lOffset; }

 protected:
  afx_msg void OnToggleOption(UINT nID);
  afx_msg void OnUpdateCanvasOptionCmd(CCmdUI* pCmdUI);

  // ---- The price overview of the frame's scroll bar (canvas_overview.cpp) ----
 public:
  // One bar of the main chart: index i of n with its value; bContinue 0 for the first.
  // Drawn into pDC, the bars after the first on a column wait as one for the next column
  // or FlushScrollBar; without a DC each bar is drawn into the overview at once.
  void DrawScrollBar(int nCount, int nIndex, double dValue, int bContinue, CDC* pDC);
  // Draws the column that waits; before its DC goes.
  void FlushScrollBar();
  // The main chart got new data: the overview starts again.
  void ResetPriceScale(CChartObject* pChart);
  CBitmap* GetScrollBarMetrics(int* pWidth, int* pHeight);
  void GetScrollDataRange(double* pLow, double* pHigh) const {
    *pLow = m_dScrollLow;
    *pHigh = m_dScrollHigh;
  }
  double GetScrollScale() const { return m_dScrollScale; }
  double GetScrollOffset() const { return m_dScrollOffset; }
  static constexpr int kScrollBitmapWidth = 600;

 private:
  void CreateScrollBitmap();
  // Squeezes the overview by nSqueeze columns and stretches it by the rows gained.
  void ResizeScrollBitmap(int nSqueeze, int nTopRows, int nBottomRows, CDC* pDC);

  // ---- Panes, top to bottom (owned) (canvas_panes.cpp) ----
 public:
  // A new pane at the end; the shares are reset.
  CSubCanvas* AddSubCanvas();
  int GetSubCanvasCount() const { return static_cast<int>(m_SubCanvasList.GetCount()); }
  // -1 when the pane is not the canvas's.
  int GetSubCanvasIndex(const CSubCanvas* pPane) const;
  // Null for an index outside the list.
  CSubCanvas* GetSubCanvasAt(int nIndex) const;
  CSubCanvas* FindSubCanvas(int nIndex) const { return GetSubCanvasAt(nIndex); }
  // The first pane at or after the index whose hidden flag is 0.
  CSubCanvas* FindVisibleSubCanvasFrom(int nIndex) const;
  int HasHiddenSubCanvas() const;
  int GetVisibleSubCanvasCount() const;
  int IsLastSubCanvas(const CSubCanvas* pPane) const;
  CDrawObject* GetSubCanvasMainObject(int nIndex) const;
  // Takes the pane out of the list and deletes it; the layout follows at the next redraw.
  virtual void DeleteSubCanvas(CSubCanvas* pPane);
  // The pane gives its height to the receiver and is minimised and hidden.
  virtual void HideSubCanvasInto(CSubCanvas* pReceiver, CSubCanvas* pPane);
  // 1 when a main series exists and every pane not hidden shows the main pane's first object.
  int CheckPaneShare();
  int GetPaneShareFlag() const { return m_bPaneShare; }
  // The strategy background while a strategy runs outside simulation charts.
  COLORREF GetBackGroundColor();
  // Pixels the host keeps free right of the plotting area; asked once, 0 without a host.
  int GetHostExtActionMode();

  // ---- Redrawing after a pan (canvas_panning.cpp) ----
 public:
  // Redraws after the view moved by whole bars since the last paint. The pixels of the
  // panes' plotting areas move with the bars; the strips the move exposes, the panes' edges,
  // the axes and the grid lines that do not move with the bars are painted again. Where the
  // moved pixels would not be the image a full redraw paints, a full redraw.
  void RedrawPanned();
  // 1 when the last paint moved pixels, 0 when it drew everything.
  int GetLastPaintPanned() const { return m_bLastPaintPanned; }
  // How far the dashes of the horizontal grid lines have moved with the pans on screen, in
  // pixels modulo the length every built-in dash style repeats over.
  int GetGridDashShift() const { return m_nGridDashShift; }
  static constexpr int kGridDashRepeat = 24;
  // Dash styles whose pattern repeats over kGridDashRepeat pixels.
  static bool IsRepeatingDashStyle(int nStyle) { return nStyle >= PS_DASH && nStyle <= PS_DASHDOTDOT; }

 private:
  void TakePaintedView(CANVAS_PAINTED_VIEW& view);
  // Why the pan must draw everything, whatever the layout: a selection, tools, decorations
  // that keep to the panes' edges.
  bool PanNeedsFullRedraw();
  // The pan's paint; false (nothing shown) when it must be a full redraw.
  bool PaintPanned();
  // The back buffer's context, prepared, as it is.
  CDC* BackBufferDC();
  // RedrawAll's drawing into the back buffer, without showing it; false when it cannot draw.
  bool DrawBackBuffer();

  // ---- Candle patterns and chart tips (canvas_patterns_and_tips.cpp) ----
 public:
  // Pattern commands: 33014 all patterns, 33015 to 33018 one group each, 33019 none.
  enum : UINT { ID_PATTERN_ALL = 33014, ID_PATTERN_LAST = 33018, ID_PATTERN_CLEAR = 33019 };
  // The tip notice's WM_COPYDATA code and the message to the host's tip receiver (wParam the
  // text's CString, lParam the chart name's).
  enum : UINT { TIP_NOTICE_CODE = 101, WM_CHART_TIP_NOTICE = 4565 };
  // The pattern file of a command 33014..33018 below the current directory; empty otherwise.
  static CString GetPatternFilePath(UINT nCommand);
  // Applies the command's pattern file as the main series' only bar-pattern ShowMe, or with
  // 33019 removes them all; then recalculates and redraws. 0 without a main series.
  int LoadPatternFile(UINT nCommand);
  // The main series' bar-pattern ShowMe objects.
  int GetPatternObjectCount();
  // The frame applies the command to each canvas in its all-canvases mode, else this canvas.
  afx_msg void OnPatternCommand(UINT nID);
  // The dialog for the pattern the selected bar-pattern ShowMe found at the bar at x: the
  // negative index when there is none, else 0 after the dialog.
  int ShowBarPatternDialog(int x);
  virtual INT_PTR RunBarPatternDialog(CBarPatternDlg& dialog);
  // A tip notice (code 101, "title|body" of cbData bytes) from the system's processes: to the
  // host's tip receiver when one is set (its answer), else into the shared tip window.
  afx_msg LRESULT OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pData);
  // The main series' name and period; empty without one.
  CString GetChartTipName();
  // The receiver of tip notices; the host's alert window by default, when it is this process's.
  virtual HWND GetTipReceiver();
  // The shared tip window; null until a tip was shown.
  static widgetlegacy::CTivTipWnd* GetChartTipWnd();
  static void DestroyChartTipWnd();

  // ---- Pointer and keys (canvas_pointer.cpp) ----
 public:
  // Selects the reaction to Enter: property sheets by order weight, else the canvas settings.
  void OnEnterKey();
  // The cursor bar follows x: 1 when it moved (the captions and the data window follow).
  int MoveCursorBar(int x);
  // Every pane's caption shows the cursor date-time; its position, -1 without x mapping.
  int UpdateCursorCaptions();
  int SetCursorTime(LONGLONG llDateTime);
  void MoveCursorToLastBar();
  // The object under the point: the tracking line, the canvas's tools, the series at the
  // bar, and with bFull the panes' captions (which set the object-hit flag).
  CDrawObject* FindObjectAtPoint(int x, int y, int bFull);
  // The first answer of the panes' caption tests: 0 none, 1 or 2 handled, else an object.
  INT_PTR HitTestObject(int x, int y, UINT nMessage);
  // -1 when the point lies in no pane.
  int SubCanvasIndexFromPoint(int x, int y);
  int SubCanvasIndexFromScreenPoint(int x, int y);
  // 1 in the border band above a following visible pane; pIndex gets the upper pane.
  int IsOnPaneBorder(int x, int y, int* pIndex = nullptr);
  // 1 inside a pane's inner axis rectangle widened by the host margin + 1 and one pixel down.
  int IsInPaneArea(int x, int y);
  // 0 none, 1 top edge of the first pane (with bTopEdge), 2 inside a pane, 3 its border band,
  // 4 inside the x-axis pane (the last pane index).
  int HitTestPanePart(int x, int y, int* pIndex, int bTopEdge);
  int IsMainChartSelected();
  // The data tip of the pane under the point; 0 outside every pane.
  int GetDataTipAt(int x, int y, CString* pText);
  // A tool still being placed while the left button is down is finished off-screen.
  void FinishPendingPlacement();
  void OpenBarSearch();
  void OpenTagEdit();
  // Moves the floating window off the pointer's column, to the other side of the view.
  void DodgeFloatingWindow(int x, int y, CWnd* pWnd);
  // The frame's open report windows and the shared data window come to the top, inactive.
  void RaiseReportWindows();
  // A label record a double click on the main series' price label hands to the host.
  struct PRICE_LABEL_ACTION {
    double value;
    CODE_INFO* code;
    int mode;
  };
  // Invalidates the view without erasing and updates it at once.
  void RefreshView();

 protected:
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  // Timer 355: the hover cross line ends when the pointer leaves the view.
  void CheckHoverCrossLine();
  // Whether a tool of the kind may start at the point: the Gann tools' reach, the data
  // range of the pane's first object, a bar chart in the pane for the automatic tools.
  int CanPlaceToolKindAt(int nKind, int x, int y);

  // ---- Printing, page setup and the chart picture (canvas_printing.cpp) ----
 public:
  // Page settings live in [Print_Setup] of ".\TivCanvas.ini": four margins in hundredths of
  // a millimetre and the paper orientation. Printing goes to the application's printer.
  // The commands: ID_FILE_PAGE_SETUP (57605), ID_FILE_PRINT (57607) and this one.
  enum : UINT { ID_SAVE_CHART_BITMAP = 8241 };
  static constexpr UINT kPrinterNotConnectedString = 62500;
  static constexpr UINT kPictureNotSavedString = 62501;
  // 57605: margins and orientation through the page setup dialog, written back on OK; the
  // box of string 62500 when the printer's settings cannot be had.
  afx_msg void OnFilePageSetup();
  // 57607: refused before the dialog when the printer cannot be opened or has a fault;
  // then the dialog, and one page "SystemChart" laid out from the page settings.
  afx_msg void OnFilePrint();
  // 8241: the picture of the view onto the clipboard and into a BMP file.
  afx_msg void OnSaveChartBitmap();
  // The canvas laid out and drawn on the printer page, and the screen layout back: the
  // canvas rectangle, bar spacing, visible bars and the screen font. The page layout scales
  // the bar spacing by the whole times the printable width holds the screen canvas (at least
  // once). One print at a time in the process.
  void BeginPrintLayout(CDC* pDC);
  void EndPrintLayout();
  // The printable rectangle of the print in progress (empty outside one).
  static CRect GetPrintRect();
  // A font as the canvas's, of trunc(LOGPIXELSY / 300 x FontSize x -23) tenths of a point
  // on the printer; it becomes the canvas font until EndPrintLayout.
  void CreatePrintFont(CDC* pDC);
  // A one-pixel black frame around the printable rectangle.
  void DrawPrintFrame(CDC* pDC);
  // Every pane's caption (SubTitleKind); a screen context gets the canvas's preparation.
  void DrawPaneCaptions(CDC* pDC);
  // The picture file: the dialog on "\Data" below the current directory (made when
  // missing), "CurrentChart.bmp" proposed; ".bmp" is added to a name without extension.
  // 1 with the path, else 0 with it empty.
  int AskBitmapFileName(CString& strPath);
  // The view's back buffer less its scroll bar, with the pane captions and a black frame;
  // null without a view or frame buffer. The caller deletes it.
  CBitmap* MakeChartPicture();
  // The picture onto the clipboard (as a bitmap) and into the file: a 14-byte file header,
  // then the picture's DIB (40-byte header and bottom-up rows), replaced atomically. A file
  // that cannot be written shows the stop box of string 62501 and leaves the old file as it
  // was. 1 when the file was written.
  int SaveChartPicture(const CString& strPath);
  // The bytes of the BMP file of a bitmap (empty when its pixels cannot be read).
  static std::vector<BYTE> BitmapFileBytes(CBitmap* pBitmap);
  // 1 when the printer cannot print now: a fault in its status, or a job being printed
  // that has a fault. 0 also when its state cannot be read.
  static int PrinterHasErrorJob(HANDLE hPrinter);
  // The printer's status and its jobs (level 2, the caller frees the array with free()).
  static int GetPrinterJobs(HANDLE hPrinter, JOB_INFO_2** ppJobs, DWORD* pCount, DWORD* pStatus);
  // The common dialogs' hooks: the page setup dialog loses its sample page, the print dialog
  // its range and copies groups, each shortened by what went.
  static UINT_PTR CALLBACK PageSetupDlgHook(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam);
  static UINT_PTR CALLBACK PrintDlgHook(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam);
  // Tests answer for the two dialogs.
  virtual INT_PTR RunPageSetupDialog(CPageSetupDialog& dialog);
  virtual INT_PTR RunPrintDialog(CPrintDialog& dialog);

  // ---- Loading progress and file dialogs (canvas_progress_and_files.cpp) ----
 public:
  // The progress maximum of a bar request: its days (to today for end date 0) plus 1
  // without a bar count, else the count weighted by the period (5, 20, 240 days for kinds
  // 3, 4, 5); both plus 100.
  static int GetProgressMaximum(const BAR_REQUEST& request);
  // The frame's basic chart-form path for the kind.
  CString GetBasicFormPath(int nKind);
  // The current directory followed by the chart-data folder of string 60978.
  CString GetChartDataFolder();
  // The chart-data (.scd, simulation .ssd) and chart-form (.qcf) file dialogs: the chosen
  // path, empty when cancelled (the current directory is then as it was).
  CString AskChartDataFile(int bSave, int bSimulation);
  CString AskChartFormFile(int bSave);
  // Tests answer for the file dialogs.
  virtual INT_PTR RunFileDialog(CFileDialog& dialog);
  CString GetChartFormFolder() const { return m_strChartFormFolder; }
  CString GetChartDataTitle() const { return m_strChartDataTitle; }
  // What the series blocks of a chart form carry for the canvas: its form flag and path, and
  // where the bars came from (0 a plain form, 1 the host, 2 the form's own bars).
  int m_nChartFormFlag = 0;
  CString m_strChartFormPath;
  int m_nDataOrigin = 0;
  // The first reference request still sent and waiting, else the last one; null for none.
  CHART_REQUEST* FindWaitingReference();
  widgetlegacy::CProgressWnd* GetProgressWnd() const { return m_pProgressWnd; }

 protected:
  afx_msg LRESULT OnLoadProgress(WPARAM wParam, LPARAM lParam);

  // ---- Reference series (canvas_references.cpp) ----
 public:
  // Appends a request for a further symbol in the pane (-1 a new one); the main symbol
  // itself is recorded as not to be sent, an empty code as having none. The record.
  CHART_REQUEST* AddReferenceRequest(const CString& strCode, const CHART_PROPERTY* pProperty, int nPane,
                                     CStock* pSeries);
  // What the frame pushes for a request that waits, before its bars arrive: settings and
  // optimisation inputs, or a strategy's trading values. They go to the main request by its
  // code while it is asked for, else to the first waiting reference request of the code and
  // period kind (and period, for the intraday kinds); nothing matches otherwise.
  void UpdateRequestSettings(const REQUEST_SETTINGS& settings);
  void UpdateTradingValues(const REQUEST_TRADING_VALUES& values);
  const REQUEST_PUSHED_VALUES& GetMainPushedValues() const { return m_MainPushed; }
  // Adds a reference of the code with the record and sends the requests; 0 for a code the
  // host does not know, else what the engine's send answered.
  int RequestReference(const CString& strCode, const CHART_PROPERTY& property, int nPane = -1);
  CPtrArray* GetRefCodeInfoArray() override { return &m_RefRequests; }
  CString GetRefFullCode(void* pRef) override;
  int GetRefFullCodeKind(void* pRef) override;
  int GetRefReqStatus(void* pRef) override;
  void SetRefReqStatus(void* pRef, int nStatus) override;
  _PROPERTY_DATA GetRefPropertyData(void* pRef) override;
  // A received reference request becomes a series with its price chart in its pane.
  int ReferenceStock(void* pRef) override;
  // A load of only reference requests is complete.
  void SetRefChartData(void* pRef) override;
  void FreeReferenceRequests();
  REQUEST_PUSHED_VALUES* FindPushTarget(const CString& strCode, int nPeriodKind, int nPeriod);
  // Asks for the reference series of a chart object anew with the code and record, in the
  // object's pane; the data thread learns of a changed code. 1.
  int AddReferenceFromObject(const CString& strCode, const CHART_PROPERTY* pProperty, CChartObject* pObject);
  // The request settings of the first time-bar series of the series kind, and its code;
  // null without one.
  CHART_REQUEST_INFO* FindReferenceByKind(int nKind, CString* pCode);
  // The name of the symbol being loaded: the main request's while it is sent, else the
  // first sent reference's; empty when none is.
  CString GetLoadingName();
  // The pane's close button: its formula objects and the reference series whose price
  // charts stand in it go (after the user agrees when objects go with them), and the time
  // axis is merged anew. A main series' chart in the pane stops the visit at once.
  void RemoveRefStocksOfPane(CSubCanvas* pPane);
  // 100 for price charts, 150 for formula objects, 500 for anything else.
  static int GetObjectOrderWeight(CObject* pObject);
  // Takes a formula object from its series and pane and deletes it; 0 when no series holds it.
  int RemoveFormulaObject(CObject* pObject);

  // ---- Scrolling, zoom and the bar count (canvas_scrolling.cpp) ----
 public:
  // The first and the last visible bar's date-time: the x mapping's visible range, or the
  // main series' first and last bars before the mapping has one. FALSE without bars.
  virtual BOOL GetViewDateRange(LONGLONG& llFirst, LONGLONG& llLast);
  // The overview image of the main series for the scroll bar's track, and its size.
  virtual CBitmap* GetScrollImage(CSize& size);
  // Automatic scrolling: direction (0 none, 1 left, 2 right) in the low 16 bits, speed step
  // 0..7 in the high 16 bits. The same direction again, or 0, stops it; a direction starts
  // only when the view can move that way, one bar per period of the speed step.
  DWORD GetAutoScroll() const { return m_dwAutoScroll; }
  void SetAutoScroll(int nDirection);
  virtual void ToggleAutoScroll(int nDirection) { SetAutoScroll(nDirection); }
  // Speed commands 33059..33066 set the step; a running scroll takes the new period.
  void SetAutoScrollSpeed(UINT nCommand);
  // trunc(2500 / 2^step) milliseconds.
  static UINT GetAutoScrollPeriod(int nSpeedStep);
  // Shows n bars (1 .. the scroll bar's largest count): the spacing becomes (width - 4) / n.
  void SetViewBarCount(int nCount, int bRedraw);
  // The count edit's number as the visible bar count.
  virtual void SetVisibleBarCount(int nCount) { SetViewBarCount(nCount, 1); }
  // Moves the view to the bar of the date-time (bar search).
  virtual void MoveViewToDateTime(LONGLONG llDateTime);
  // 15 % of the visible bar count, rounded, at least one bar.
  static int GetZoomStep(int nVisible);
  void ZoomIn();
  void ZoomOut();
  void UndoZoom();
  // The axis zooms to the finished rectangle: its owner keeps a scale entry for the undo.
  // 1 when zoomed.
  int ZoomToRange(CZoomRect* pRect);
  // The chart object whose scale stack was found last among the series' price charts and
  // formula objects, and the top entry's depth (0 when none).
  CChartObject* FindLastScaleOwner(int* pDepth);
  // A bar count typed into the frame's scroll bar, the left bar kept with the flag.
  LRESULT OnScrollBars(WPARAM wParam, LPARAM lParam);
  // The last requests the scroll bar, its buttons and the bar search made, oldest first.
  const std::vector<CANVAS_SCROLL_REQUEST>& GetScrollRequests() const { return m_ScrollRequests; }
  void ClearScrollRequests() { m_ScrollRequests.clear(); }

 protected:
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg LRESULT OnSetPage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnScrollCommand(UINT nID);
  afx_msg void OnUpdateScrollCommand(CCmdUI* pCmdUI);
  afx_msg void OnAutoScrollSpeed(UINT nID);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnZoomRectCommand();
  // One step of the automatic scroll (timer 400), and its end.
  void StepAutoScroll();
  void StopAutoScroll();

 private:
  void AddScrollRequest(CANVAS_SCROLL_REQUEST::Kind kind, int nCode, LONGLONG llValue);

  // ---- Series and the common time axis (canvas_series.cpp) ----
 public:
  // A new series of the received bars and record, appended to the series list (the first
  // becomes the main series) with its price chart in the pane; null (after an error box)
  // when the bars are refused.
  CStock* AddStock(CDataObjectArray* pMain, CDataObjectArray* pDaily, CSubCanvas* pPane, const CHART_PROPERTY& property);
  // A series is about to free its bar arrays: the canvas lets go of them. For the main series
  // the canvas's own bars become empty arrays; for a reference the first request holding the
  // main array drops it, and its daily array when it is that one.
  void ForgetSeriesBars(CStock* pStock, CDataObjectArray* pMain, CDataObjectArray* pDaily);
  // 1 when the series was the canvas's: its formula objects and it are deleted.
  int RemoveStock(CStock* pStock);
  // Removes the price chart's series; a removed main series is followed by the first series
  // left. 1 when removed.
  int RemoveSeries(CChartObject* pChart);
  // Same-named price charts get distinct numbers; a lone one 0.
  void RenumberPriceChartsByName(const CString& strName);
  // The same over the formula objects of the kind in every series.
  void UpdateSystemObjectsByName(const CString& strName, int nKind);
  // The smallest number from 1 up that none of the numbers carries.
  static int NextFreeNumber(const std::vector<int>& numbers);
  // Every series' bar stamps in one ascending list without repeats, installed in the x
  // mapping with the record of the finest period; each price chart rebuilds its index.
  void MergeTimeAxis();
  // After series were removed: the main series' formulas run again, the time axis is merged
  // anew and scrolled to its end, and the canvas redraws.
  void RenewAfterSeriesRemoved();
  // Whether record a has a finer period than record b.
  static bool IsFinerPeriod(const CHART_PROPERTY& a, const CHART_PROPERTY& b);
  // The series' information texts, joined by blank lines, for the shared data window.
  CString BuildSeriesInfoText();
  // The frame caption: the main price chart's caption; the simulation name of string 62503
  // on a simulation frame of a host that is not kind 3.
  CString BuildCaptionText(CString* pOut);
  // The main series' price, change, upper and lower limit; 0 without a main series.
  int GetCanvasMainPriceMaster(double out[4]) const;
  // A new list of the series in order; the caller owns the list, not the series.
  CObList* CloneStockList();
  // Where the loading progress stands: centred in the canvas, 25 rows high.
  CRect PlaceProgressWnd(const CSize& progressSize) const;

  // Applies a code as the main symbol (message 1538): 0 for a code the host does not know,
  // for one that cannot be the main chart (62703, and the host is told) and for cancelled
  // settings; else the request's result.
  int ApplyMainCode(int nMode, const CString& strCode);
  // The chart settings a code asks for, and the new chart's settings: 1 on OK with the
  // record as edited, 0 on cancel; tests answer for the dialogs.
  virtual int RunChartSettingsForCode(const CString& strCode, CHART_PROPERTY* pProperty);
  virtual int RunNewChartSettings(const CString& strCode, CHART_PROPERTY* pProperty);
  // The engine applies received bars: a pane and a price chart for the first series.
  CStockBase* NewStockObject(CDataObjectArray* pMain, CDataObjectArray* pDaily, void* pProperty) override;
  void FinishMainStockApply(int nHadMain, CStockBase* pStock) override;

  // After real-time data: the view follows new bars while the newest is in view; updates of
  // the newest bar at small spacings repaint only the axes nine times in ten.
  void SettingUpdateXPoint(int nFlags, int nForce) override;
  // The axis label areas of every pane, repainted with the current price tags.
  void RepaintPaneFrames();
  int GetStoredBarCount() const { return m_nStoredBarCount; }

  // ---- A whole chart in one call (canvas_set_chart.cpp) ----
 public:
  // Builds the chart of a CHART_SET_REQUEST: its series in order, the first the main one and
  // each in a pane of its own, then requests their data and takes the title. 0 for a code
  // the host does not know (the series made before stay) or a failed series; a request
  // ends with 0 when one of the request's indicators or its strategy cannot be loaded.
  int SetChart(void* pData, int nMode, LPCSTR lpsz1, LPCSTR lpsz2, char ch) override;
  // The indicators and the strategy of a CHART_SET_REQUEST on the main series: 0 when a
  // formula could not be loaded or compiled (what was applied before stays).
  int ApplySetChartIndicators(const CPtrArray& indicators);
  int ApplySetChartStrategy(const struct CHART_SET_STRATEGY& item, const CString& strUser);
  // Queues the request of every series and sends them; 0 without a main series.
  int RequestAllSeries();
  void QueueSeriesRequests();
  // Each named formula input takes the value of the last given input of that name (case
  // ignored); inputs the formula lacks are ignored.
  static void MergeFormulaInputs(CPtrArray* pFormulaInputs, const CPtrArray* pGiven);

  // ---- Signals and trading notices (canvas_signals.cpp) ----
 public:
  // Listeners are not owned; one registered while the canvas can export gets its interface at
  // once, and the first one redraws the canvas.
  void AddUpdateListener(IScriptChart* pListener);
  void RemoveUpdateListener(IScriptChart* pListener);
  int HasUpdateListeners() const { return m_UpdateListeners.GetSize() > 0 ? 1 : 0; }
  // 1 without listeners, else when the user agrees to disturb them (string 8010).
  int ConfirmWithListeners();
  // Every listener in order: new data is loaded (SetExportChart), a bar was appended to a
  // series of a candle main chart (OnBarAppended with its number from 1), the window goes
  // (OnChartClosed, then the list is emptied).
  void NotifyListenersDataReady();
  void NotifyListenersBarAppended(const CStock* pSeries);
  void NotifyListenersDestroyed();
  int GetUpdateListenerCount() const { return static_cast<int>(m_UpdateListeners.GetSize()); }
  static CANVAS_SIGNAL_NOTICE MakeSignalNotice(const EXPORT_SIGNAL_INFO& signal);
  // The host first, then (on time-bar charts only) every listener in order.
  void OnRiseSignal(void* pSignal, void* pLog) override;
  void OnRiseIncompletionSignal(CPtrArray* pSignals) override;
  // The main strategy's setting log to the host (extended action 1001).
  void NotifyMainSystemLog();
  // Before the main item changes while a strategy orders: 1 lets the change go on, 0 stops
  // it (declined, or the settings dialog cancelled).
  int CheckTradeModeChange(LPCSTR lpszCode, int nPeriod);
  virtual INT_PTR RunTradeModeDialog(CSysTradeSettingDlg& dialog);
  int IsDataLoadComplete() { return GetThreadLink()->dataLoadComplete; }
  afx_msg LRESULT OnTradeSettingMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFrameEditStrategy(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFrameDeleteStrategy(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFrameActivateMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFrameActivateCommand(WPARAM wParam, LPARAM lParam);
  // The canvas's view becomes the frame's active one (attached to the active view first
  // when it has none).
  void OnFrameActivate();
  // 0 without a view.
  int UpdateViewCaption();

 private:
  // 6025 and 6026: the main strategy selected, then edited or deleted.
  void SelectAndRunStrategyCommand(int bDelete);

  // ---- Strategy application and trading signals (canvas_strategy_apply.cpp) ----
 public:
  // The signal-system request of the canvas.
  TIV_SIGNAL_REQINFO* GetTivSignalReqInfo() override { return &m_SignalRequest; }

  enum : UINT { ID_TRADING_SIGNAL = 8230, ID_TRADING_SIGNAL_DAILY = 8231, ID_TRADING_SIGNAL_WEEKLY = 8232,
                ID_TRADING_SIGNAL_DROPDOWN = 33045 };
  // The strategy through its trade settings dialog (bar charts only, string 62754 otherwise);
  // it replaces the canvas's strategy, whose accounts and extended block it keeps. 1 when
  // applied.
  int ApplySystemWithSettings(_FORMULA_BASICINFO& formula);
  // The strategy with the frame's settings (the first argument is not used): not on point
  // and figure (61066) nor three-line break (61067) charts. 1 when applied.
  int ApplySystemWithInfo(void* pUnused, _FORMULA_BASICINFO* pFormula, SYSTRADE_INFO* pInfo);
  // The trade settings of a formula for the frame: 1 when confirmed (and, with forced exits
  // by price, not declined at 62696).
  int ShowSystemTradeSetting(_FORMULA_BASICINFO* pFormula, SYSTRADE_INFO* pOut);
  // What the settings dialog is told of the formula: 5 in the compound folder, 4 for a
  // strategy (kind 5), 7 for a .qesg file, else 0.
  static int GetStrategyOrigin(const _FORMULA_BASICINFO& formula);
  // Loads the formula for the user and compiles it: 1 with the engine (the caller owns it),
  // 0 when it could not be loaded; a compile error throws the engine's exception.
  virtual int LoadAndParseStrategy(_FORMULA_BASICINFO* pFormula, const CString& strUser, CExecuteLang** ppEngine);
  virtual INT_PTR RunTradeSettingDialog(CSysTradeSettingDlg& dialog);
  // 1 when a trading-signal request is applied (kind 4, apply-after-reload 1).
  int IsTradingSignalActive();
  int CheckTradingSignalAllowed();
  void SetSignalRequest(int bApplyAfterReload, int bRequestNow);
  int GetSignalRequestPending() const { return m_bSignalRequestPending; }
  int IsSignalReceived() const { return m_bSignalReceived; }
  int RcvTivSignalSystem(void* pData, int nLength) override;
  int CreateTivSignalChart(int nMode) override;
  void ResetTivSignalSystem() override;
  afx_msg void OnTradingSignalCommand(UINT nID);
  afx_msg void OnUpdateTradingSignal(CCmdUI* pCmdUI);

 private:
  // Strategy application: the value the settings dialog gets from the main record, a new
  // strategy object of the main series in the price pane, the steps after an application,
  // the removal of the old strategies and the placement by frame mode.
  long GetSettingsDialogValue() const;
  CSystem* MakeStrategyObject(_FORMULA_BASICINFO& formula, CExecuteLang* pEngine, const SYSTRADE_INFO& info);
  void FinishStrategyApply();
  int PlaceStrategy(_FORMULA_BASICINFO& formula, CExecuteLang* pEngine, SYSTRADE_INFO& info);
  // Commands 8230 (bToggle: an active signal goes), 8231 and 8232.
  void RequestTradingSignal(int nPeriodKind, int bToggle);

  // ---- Requests for the main symbol and series asked again (canvas_symbol_requests.cpp) ----
 public:
  // A new main symbol with its record: the data thread is told, the request records start
  // afresh and the request is sent (as a re-request while series are shown). 0 while the
  // engine waits for an answer, else what the send answered.
  int RequestMainSymbol(const CString& strCode, CHART_PROPERTY* pProperty, int nMain);
  // The main series asked for again with a changed record.
  int RequestMainAgain(CHART_PROPERTY* pProperty);
  // A reference series asked for again, in its pane, with a changed record.
  int RequestReferenceAgain(CStock* pSeries, CHART_PROPERTY* pProperty);
  // The engine asks for one series' data again.
  void SetUpdateReload(void* pData) override;
  // The frame shows the main code and period (the record's when given) on its tool bar and
  // tells the host: nothing with bOnlyIfActive set while this is not the frame's active
  // canvas, nor without a code; 1 when shown.
  int PublishSeriesToHost(int bOnlyIfActive, CHART_PROPERTY* pProperty);
  // The engine's bar time for the first bar of a trading session (pHours a _MARKET_SESSION):
  // the session start on time's date, moved on by whole periods up to time; time itself for
  // ticks and kinds 6 to 8; 0 unless previous and time lie on both sides of the start.
  LONGLONG CheckRearMarket(LONGLONG llPrevious, LONGLONG llTime, int nPeriodKind, int nSeconds, void* pHours) override;
  // The main series requests the last nCount units, the bars from nStart to nEnd (yyyymmdd)
  // or the host-list value: 0 without a main series, when the record holds them already or
  // when the change is not confirmed; else the series is requested again and 1.
  int RequestMainByCount(int nCount);
  int RequestMainByDate(int nStart, int nEnd);
  int ChangeMainMarketKind(int nValue);
  // Chart-type commands of the main series: 33219 volume by price, 33220 the position chart,
  // 33223 the logarithmic value axis, set to nValue; an unchanged record changes nothing,
  // else the price chart takes it and the canvas redraws when it changed something.
  enum : UINT { ID_CHART_VOLUME_BY_PRICE = 33219, ID_CHART_POSITION = 33220, ID_CHART_LOG_AXIS = 33223 };
  void OnChartTypeCommand(UINT nID, int nValue);
  // Enabled with a main series, checked with the command's field.
  void OnUpdateChartTypeCmd(CCmdUI* pCmdUI);
  afx_msg void OnToggleChartType(UINT nID);
  // Period commands 8214 day, 8215 week, 8227 month, 8228 and 8109 minute (the tool bar's
  // minutes), 8229 and 8110 tick (its ticks): the frame's canvases (all with apply-to-all)
  // change their period; when nothing changed the request is shown again. TRUE: handled.
  afx_msg BOOL OnCommandPeriodKind(UINT nID);
  afx_msg void OnUpdatePeriodKind(CCmdUI* pCmdUI);
  // The main period becomes the kind and value (minutes for kind 1): 0 when the canvas holds
  // no series, is busy, refuses (a message was shown), nothing changed or the change is not
  // confirmed; else the series is requested again and 1.
  int ChangeMainPeriodKind(int nKind, int nValue);
  // Command 8113: the host's selected item becomes the main item (candle charts without the
  // bar styles 6 to 8; else string 50001). Disabled at 100 series, without a main series,
  // on other chart kinds, while optimising and waiting, and on ticks below 10 (or any tick
  // with host flag 0x200000).
  afx_msg void OnCommandOtherItem();
  afx_msg void OnUpdateOtherItem(CCmdUI* pCmdUI);
  // The main request on the frame's tool bar and to the host.
  void ShowMainRequest(const CHART_PROPERTY& record);

 protected:
  // The main request record takes the record; the main series holds it too.
  void StoreMainRequest(const CHART_PROPERTY& property);

  // ---- Mouse input and tool placement (canvas_tool_input.cpp) ----
 public:
  // The tracked point of point tracking (kind 3: none).
  void ClearTrackedPoint() { ShowTrackedPoint(3, 0, 0.0); }
  virtual void ShowTrackedPoint(int nKind, LONGLONG llTime, double dPrice);
  LONGLONG GetTrackedPointTime() const { return m_llTrackedPointTime; }

  // A new tool at the point in the pane; *pNoAuto is set when an automatic tool could not
  // be made. Null when nothing was placed.
  CDrawObject* PlaceToolAtPoint(int nPane, int x, int y, int* pNoAuto);
  // The boundary (602), the cross line (603) or a vertical line (other kinds) for the pane.
  CToolObject* NewTempTool(int nKind, int nPane);
  CCrossLine* StartCrossLine(int x, int y);
  CVerticalLine* NewTrackingLine(int x, int y);
  // The automatic trend line (701) or support and resistance line (702) of the pane's first
  // bar series, which opens its sheet; null when the pane has none or the sheet is cancelled.
  CDrawObject* CreateAutoTool(int nKind, int nPane, int x, int y);
  int BeginToolTracking(CDrawObject* pTool, int x, int y);
  int TrackToolMove(CDrawObject* pTool, int x, int y);
  // Scrolls the axis towards a dragged point that left the visible range.
  void ScrollToDragIndex(int x);
  // Ends a placement, a move or a temporary tool; the slot may be cleared.
  void FinishToolObject(CDrawObject** ppTool, int x, int y, int nReason);
  // The object under the point, with a choice list where several overlap; *pNoHit stays 1
  // when no object claims the point.
  CDrawObject* ChooseObjectAtPoint(int x, int y, int* pNoHit);
  // The hits at the point, sorted for the choice list, in a movable global block of object
  // pointers (the caller frees it); the count, 0 with a null block.
  int CollectObjectsAtPoint(int x, int y, HGLOBAL* phBlock);
  // Shows the choice list at the screen point and answers the chosen command (0 none).
  virtual UINT TrackChoiceMenu(CMenu& menu, CPoint ptScreen);
  // qsort order of the choice list: category, name without case, number.
  static int CompareObjectsForMenu(const void* a, const void* b);
  static int GetObjectMenuCategory(CObject* pObject);
  // Point tracking driven by the frame: 0 start, 1 move, 2 end, 3 cancel.
  void OnToolCommand(int nCommand, LONG lDate, ULONG ulTime);
  void SelectObject(CDrawObject* pOld, CDrawObject* pNew);
  int GetToolKind();
  void SetToolKind(int nKind);
  int CanUseAssistTool(int) { return 1; }
  int CancelToolMove();
  int RefreshSelectedTool(int bMoveCursor);
  int ResetToolMode();
  int FinishHoverCrossLine();
  int ShowObjectProperties(CDrawObject* pObject);
  // The host's answer to a context menu at the screen point, or a negative pane result.
  int NotifyContextValue(int nObjectKind, int xScreen, int yScreen);
  CCrossLine* GetHoverObject() const { return m_pHoverObject; }
  char GetTrackingState() const { return m_cTrackingState; }
  int GetObjectHitFlag() const { return m_bObjectHit; }

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);

  // ---- Drawing tools: the tool lists and the operations that span them (canvas_tools.cpp) ----
 public:
  // Drawing tools that belong to no series (owned), and the point-tracking line.
  CObList* GetCanvasToolList() { return &m_CanvasTools; }
  CDrawObject* GetTrackingLine() const { return m_pTrackingLine; }
  void DeleteAllCanvasTools();
  // The window message the text tool posts when its edit ends (wParam 1: the text is not
  // empty; lParam the tool), and the commands of the drawing tools and their help.
  enum : UINT {
    WM_TEXTTOOL_EDIT_END = 4544,
    ID_TOOL_DELETE = 26009,
    ID_TOOL_PROPERTIES = 26011,
    ID_HELP_OVERLAP_OBJECT = 26022,
    ID_TOOL_DELETE_ALL = 30003,
    ID_HELP_ASSIST_CHART = 32964,
    ID_TOOL_REMOVE_DIALOG = 32998,
    ID_TOOL_COPY = 33024,
  };
  // 1 when the tool was in the canvas's own list (it is deleted), else what its owner's
  // removal answered; a tool of a formula object's or profit chart's list leaves it too.
  int RemoveTool(CDrawObject* pTool);
  // 501 line tools, 550 shapes and texts, 600 temporary tools, 0 anything else.
  static int GetToolFamily(CObject* pObject);
  // Removes every tool of the kind (-1: all) from every list, erasing each on the back
  // buffer; for 506, 561 and -1 the formula objects whose formulas draw trend lines or
  // texts go first. 1 when anything was removed.
  int RemoveToolsOfKind(int nKind);
  // Removes the tools that lie outside the date-time range or their list's value range
  // (the rules by kind are in canvas_tools.cpp); 1 when anything was removed.
  int RemoveToolsOutsideRange(LONGLONG llStart, LONGLONG llEnd);
  // A copy of a tool of kind 502 to 563 (null for others or on failure): a vertical line
  // joins the canvas's own list, any other kind the main series' in the tool's pane. With
  // bOffset its values move up by 0.0025 of the owner's visible range.
  CDrawObject* CopyTool(CDrawObject* pTool, int bOffset);
  // The next number (from 1) of the kind key.
  int NextObjectNumber(int nKindKey);
  // The first tool whose command is nCommand or nCommand + 1000: the canvas's own list,
  // then each series' price chart, formula objects and profit charts; null when none.
  CDrawObject* FindToolByCommand(int nCommand);
  // Non-zero when any list holds a tool.
  int HasAnyTool();
  // 26009 deletes the selected tool; 26011 opens its properties; 30003 deletes every tool;
  // 32998 removes tools by kind through the dialog; 33024 copies the selected tool.
  afx_msg void OnDeleteSelectedTool();
  afx_msg void OnSelectedToolProperties();
  afx_msg void OnDeleteAllTools();
  afx_msg void OnRemoveToolsDialog();
  afx_msg void OnCopySelectedTool();
  afx_msg void OnUpdateSelectedTool(CCmdUI* pCmdUI);
  afx_msg void OnUpdateAnyTool(CCmdUI* pCmdUI);
  afx_msg void OnUpdateCopySelectedTool(CCmdUI* pCmdUI);
  afx_msg LRESULT OnTextToolEditEnd(WPARAM wParam, LPARAM lParam);

 private:
  // The object-number table: {kind key, counter} pairs, each its own allocation.
  struct OBJECT_NUMBER {
    int key;
    int counter;
  };
  class CObjectNumberTable {
   public:
    CObjectNumberTable() = default;
    CObjectNumberTable(const CObjectNumberTable&) = delete;
    CObjectNumberTable& operator=(const CObjectNumberTable&) = delete;
    ~CObjectNumberTable();
    int Next(int nKey);
    CPtrArray m_Pairs;  // OBJECT_NUMBER*
  };

  // ---- The window's life, its messages and command states (canvas_window.cpp) ----
 public:
  // Removes every formula object of the kind from every series: 1 when one matched, and
  // then, with bRedraw, the canvas recalculates and redraws and the reports hear code 12.
  int FormulaChartAllDelete(int nKind, int bRedraw) override;
  void SetSystemReport(CWnd* pSource, int nFlags) override;
  void SetRcvDataMinMax(double dLow, double dHigh) override;
  void QueryCloseWnd() override;
  // Message 2024 passed on by the frame; the canvas has nothing to release yet.
  LRESULT OnChartMessage2024(WPARAM wParam, LPARAM lParam);
  // The data window and the report windows show this canvas (report flags 3 or 9).
  void LinkReportWindows(int nFlags);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  // Inside a view the pointer goes to the view, which hands it on.
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg LRESULT OnEndRequest(WPARAM wParam, LPARAM lParam);
  // The host's data server logged in again: the series are asked for again, so that the
  // bars reach the server's newest (-1 when nothing was asked); a strategy on the chart
  // keeps its trade state across the reload.
  afx_msg LRESULT OnDataLinkRestored(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRemainAmount(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMaxAmount(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDelAmount(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetAmount(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnThreadInit(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTextToolClick(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDeleteFormulaKind(UINT nID);
  afx_msg void OnDeleteStrategies();
  afx_msg void OnFrameCommand(UINT nID);
  afx_msg void OnUpdateNeedsMainSeries(CCmdUI* pCmdUI);
  afx_msg void OnUpdateStrategyCommand(CCmdUI* pCmdUI);
  afx_msg void OnUpdateSimulationCommand(CCmdUI* pCmdUI);
  afx_msg void OnUpdateSignalHelp(CCmdUI* pCmdUI);
  afx_msg void OnUpdateChartForm(CCmdUI* pCmdUI);

  // ---- Services of the x mapping (canvas_x_mapping.cpp) ----
 public:
  // 1 unless the frame is restoring its layout; 1 without a frame.
  int IsFrameLayoutReady() const;
  // The time a new bar v after the last bar L takes on the session grid of the record
  // (trading day, two ints, start, end on the ten-digit time scale), or 0 when the session
  // rule does not apply: v not after L, no record, an unusable session, L not before the
  // session start or v before it. Kinds 0, 6, 7 and 8 answer v itself; others the session
  // start of v's day advanced by whole periods of p seconds up to v.
  LONGLONG AlignToSession(LONGLONG llLast, LONGLONG llStamp, int nKind, int nPeriodSeconds,
                          const XPOINT_SESSION* pSession) const;
  // Resets the value ranges of every series' price chart.
  void ResetAllStockScales();
  // The bar count the panes are fixed to (0: none), and the least count SetFitBarCount takes.
  int GetFixedBarCount() const { return m_nFixedBarCount; }
  void SetFixedBarCount(int nCount) { m_nFixedBarCount = nCount; }
  int GetMinBarCount() const { return m_nMinBarCount; }
  // The spacing the view last took from the x mapping.
  double GetViewBarSpacing() const { return m_dViewBarSpacing; }
  void SetViewBarSpacing(double dSpacing) { m_dViewBarSpacing = dSpacing; }
  // The width of the left y-axis column, which the panes' layout sets.
  int GetLeftAxisWidth() const { return m_nLeftAxisWidth; }
  void SetLeftAxisWidth(int nWidth) { m_nLeftAxisWidth = nWidth; }

  // ---- State: the data members, in the order they are built ----
 private:
  // Update listeners (canvas_signals.cpp) and the float menu's object commands.
  CPtrArray m_UpdateListeners;  // IScriptChart*, not owned
  std::vector<std::pair<CDrawObject*, int>> m_MenuCommands;

  CStratlabChart* m_pFrame;
  CCanvasViewWnd* m_pViewWnd;
  CStock* m_pMainStock;
  CHART_PROPERTY m_ChartProperty;
  CANVAS_PROPERTY m_CanvasProperty;
  CString m_strTitle;
  CObList m_FormulaObjects;
  int m_nPendingRequests;
  HWND m_hPendingFocus = nullptr;
  int m_nRecalcFlag;
  int m_bSerializeLoading;
  int m_nMainReqStatus;
  int m_nReqMode;
  TIV_SIGNAL_REQINFO m_SignalRequest;
  int m_nTrackedPointKind;
  LONGLONG m_llTrackedPointTime;
  double m_dTrackedPointPrice;

  // Received data of the main series.
  int m_nDailyStatus;
  int m_nH1, m_nH2, m_nRecordCount, m_nLastDayIndex;
  double m_dLowest, m_dHighest, m_dD1, m_dD2;
  char m_cC1;
  LONGLONG m_llLastTime;
  PRICE_MASTER m_PriceMaster;
  CPtrArray m_Pages;
  CDataObjectArray* m_pMainBars;
  CDataObjectArray* m_pDailyBars;
  DWORD m_dwAutoScroll;
  std::vector<CANVAS_SCROLL_REQUEST> m_ScrollRequests;

  CXPoint* m_pXPoint;
  CXAxis* m_pXAxis;
  CSubCanvas* m_pXAxisPane;
  CFont* m_pCanvasFont;
  CRect m_rcCanvas;
  CANVAS_PAINTED_VIEW m_PaintedView;
  int m_bLastPaintPanned = 0;
  int m_nGridDashShift = 0;
  bool m_bBufferBehind = false;  // the window shows pans the back buffer has not followed
  CRect m_rcDateSearch;
  CRect m_rcTagEdit;
  CObList m_CanvasTools;
  CDrawObject* m_pTrackingLine;
  int m_nMarketIndicatorIndex;
  CPtrArray m_ServerIndicators;  // CFormulaChart* of the main series, not owned
  int m_bServerIndicatorsDone = 0;
  int m_nThirdPointStage;
  // Pointer state: the object-hit flag, the tracking state, the hover cross line with its
  // anchor and last point (INT_MIN: none), the armed zoom rectangle, and whether the
  // selection came from the choice list (and whether the last choice showed it).
  int m_bObjectHit = 0;
  char m_cTrackingState = '0';
  CCrossLine* m_pHoverObject = nullptr;
  CPoint m_ptHoverAnchor{INT_MIN, INT_MIN};
  CPoint m_ptHoverLast{INT_MIN, INT_MIN};
  int m_bZoomFlag = 0;
  int m_bChosenFromList = 0;
  int m_bChoiceListShown = 0;
  // The loading progress on simulation charts and its place (empty while hidden), and the
  // folders the file dialogs remember.
  widgetlegacy::CProgressWnd* m_pProgressWnd = nullptr;
  CRect m_rcProgress;
  CString m_strChartFormFolder;
  CString m_strChartDataFolder;
  CString m_strChartDataTitle;
  int m_nStoredBarCount = 0;
  int m_bPricePickMode = 0;
  double m_dOtherChartPoint = 0.0;
  int m_nRepaintCounter = 0;
  int m_bPendingReselect;
  int m_nLoadedStrategyKind = 0;
  // The trading signal: the received strategy, its received flag and the request-pending
  // flag; a simulation frame's settings.
  _FORMULA_BASICINFO m_SignalFormula;
  int m_bSignalReceived = 0;
  int m_bSignalRequestPending = 0;
  SYSTRADE_SETUP m_SimulationSetup;
  // Chart forms: a data file shown, and form series waiting for their data.
  int m_bShowingDataFile = 0;
  int m_bWaitingFormData = 0;
  // The last chart-data file chosen, and whether a simulation-data form's optimisation set
  // was restored and its run started again (only then is the file deleted).
  CString m_strLastDataPath;
  int m_bSimulationFileRestored = 0;
  // The overview: the bitmap, the value range, the last quadrilateral, its bar count and
  // the horizontal scale and offset.
  CBitmap* m_pScrollBitmap;
  double m_dScrollLow, m_dScrollHigh;
  POINT m_ScrollQuad[4];
  POINT m_ScrollQuadSaved[4];
  // The waiting column: the bars' quadrilaterals are all on one column (x, top .. bottom).
  CDC* m_pScrollPendingDC = nullptr;
  POINT m_ScrollPending[4]{};
  int m_nScrollBarCount;
  double m_dScrollScale, m_dScrollOffset;
  CObList m_SubCanvasList;  // CSubCanvas*, owned
  CPtrArray m_RefRequests;  // CHART_REQUEST*, owned
  REQUEST_PUSHED_VALUES m_MainPushed;
  int m_bPaneShare;
  int m_nHostExtActionMode;
  CDrawObject* m_pSelectObject;
  int m_nFixedBarCount;
  int m_nMinBarCount;
  double m_dViewBarSpacing;
  int m_nLeftAxisWidth;
  CObjectNumberTable m_ObjectNumbers;

 protected:
  // Optimisation runs.
  CSimOptCalcThread* m_pOptimizeWorker = nullptr;
  CExecuteLang* m_pOptimizeEngine = nullptr;      // owned until a result is applied
  _FORMULA_BASICINFO m_OptimizeMainFormula;       // the best strategy; no data when none
  int m_bOptimizePause = 0;
  CPtrArray m_OptimizationFormulas;               // _FORMULA_BASICINFO*, owned
  int m_bOptimizedInput = 0;
  OptimizeProgress m_OptimizeProgress;
  TRADE_INFO m_OptimizeTradeInfo{};
  BYTE m_OptimizeExtraInfo[64] = {};
  CSimOptCalcProgStatusWnd* m_pOptimizeProgressWnd = nullptr;
  int m_bLoadingSimulation = 0;
  int m_bOptimizeStopRequest = 0;
  int m_bOptimizeSavePending = 0;
  // Drag and drop.
  CPoint m_ptDragStart{-1, -1};
  UINT m_nDropCursor = 0;
};
