#pragma once
// The chart canvas: the engine window of one chart pane set, shown inside a canvas view of a
// chart frame. It carries its main series, its series and canvas records and its view, and
// answers the engine's operations from them.
#include <vector>

#include "canvas/canvas_property.h"
#include "canvas/chart_property.h"
#include "stratengine/main.h"
#include "stratlab/module.h"

class CCanvasViewWnd;
class CDrawObject;
class CStratlabChart;
class CStock;
class CSubCanvas;
class CXPoint;
struct XPOINT_SESSION;
class CFormulaChart;
class CSystem;

// Messages of the canvas window.
enum : UINT {
  WM_CANVAS_NOTIFY_DATA = 2025,   // data-load notice; the engine answers
  WM_CANVAS_CHANGE_CODE = 1538,   // wParam the mode, lParam a 40-character code text
  WM_CANVAS_GET_NAME = 1550,      // wParam a buffer, lParam its size
  WM_CANVAS_GET_TOOLTIP = 1551,
};

// What the scroll bar, its buttons and the bar search asked of a canvas.
struct CANVAS_SCROLL_REQUEST {
  enum Kind { HScroll, SetPage, Command, BarCount, AutoScroll, MoveToTime };
  Kind kind;
  int code;        // scroll code, grip, command id or direction
  LONGLONG value;  // position (thumb: the track position read back), page, count or date-time
};

class STRATLAB_API CCanvas : public CSysTradeMain {
  DECLARE_DYNCREATE(CCanvas)
 public:
  CCanvas();
  ~CCanvas() override;

  // Creates the window "CanvasWnd" as a child of the view and hands the host to the engine.
  BOOL CreateWnd(CWnd* pParentView, CStratlabChart* pFrame, CIFSystemChart* pHost, UINT nID = 0);

  // ---- The engine's operations ----
  CStockBase* NewStock() override;
  CStockBase* GetMainStockObject() override;
  void SetMainStockBase(CStockBase* pStock) override;
  _PROPERTY_DATA GetMainPropertyData() override;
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

  // ---- What the frame and its bars use ----
  // One real-time update from the frame, into the engine's queue.
  virtual void TakeUpdate(void* pHeader, int nSize);
  virtual void TakeUpdateEX(void* pHeader, int nSize, int nExtra);
  // Makes the code the main series' and requests its data.
  BOOL RequestChartData(const CString& strCode, const CHART_PROPERTY* pProperty);
  // The same with the canvas's own series record.
  BOOL ChangeMainCode(const CString& strCode) { return RequestChartData(strCode, nullptr); }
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
  BOOL HasSimOptCalc() const { return m_bSimOptCalc; }
  void UpdateSimOptCalc() {}
  BOOL HasPendingRequests() const { return m_nPendingRequests > 0; }
  int GetRecalcFlag() const { return m_nRecalcFlag; }
  void BeginPrintLayout(CDC* pDC);
  void EndPrintLayout();
  // Enabled when series are requested and no response is awaited.
  void EnableWhenDataReady(CCmdUI* pCmdUI);
  void RedrawAll();
  void RecalcLayout();
  // Takes the record for the main series; a changed request part asks for the data again.
  void SetChartProperty(const CHART_PROPERTY& property);
  // 0 without a main series.
  int GetMainChartProperty(CHART_PROPERTY& out) const;
  CHART_PROPERTY* GetChartPropertyP() { return &m_ChartProperty; }
  CANVAS_PROPERTY* GetCanvasPropertyP() { return &m_CanvasProperty; }
  void SetCanvasProperty(const CANVAS_PROPERTY& property);
  // The applied formula objects (CFormulaChart), owned by the canvas, in order of application.
  CObList* GetFormulaObjects() { return &m_FormulaObjects; }

  // ---- Applied formulas, for the chart-wide formula operations (canvas_formulas.cpp) ----
  // Takes the object over and applies it after the others.
  void AddFormulaObject(CFormulaChart* pObject);
  // The strategy object (kind 152 or 153), or null.
  CSystem* GetSystemObject();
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
  // Message 2024 passed on by the frame; the canvas has nothing to release yet.
  LRESULT OnChartMessage2024(WPARAM, LPARAM) { return 0; }
  // The tracked point of point tracking (kind 3: none).
  void ClearTrackedPoint() { ShowTrackedPoint(3, 0, 0.0); }
  virtual void ShowTrackedPoint(int nKind, LONGLONG llTime, double dPrice);
  LONGLONG GetTrackedPointTime() const { return m_llTrackedPointTime; }
  // Data from the host for the engine.
  virtual int TakeChartData(void* pData, int nSize) { return SetChartData(pData, nSize); }
  // The signal-system request of the canvas.
  TIV_SIGNAL_REQINFO* GetTivSignalReqInfo() override { return &m_SignalRequest; }
  // Applies a chart form (.qcf); the canvas reads none yet.
  virtual BOOL LoadChartForm(const CString& strPath);
  // Adds a reference series at the index; none is added yet (-1).
  virtual int InsertRefCode(const CString& strCode, int nIndex);

  // Received data of the main series.
  CDataObjectArray* GetMainBars() { return m_pMainBars; }

  // ---- The record the series, panes and axes use ----
  CANVAS_PROPERTY* GetCanvasProperty() { return &m_CanvasProperty; }
  CStock* GetMainStock() const { return m_pMainStock; }
  CDrawObject* GetSelectObject() const { return m_pSelectObject; }
  void SetSelectObject(CDrawObject* pObject) { m_pSelectObject = pObject; }
  // The x mapping shared by every pane; made with the canvas.
  CXPoint* GetXPoint() const { return m_pXPoint; }
  // 1 unless the frame is restoring its layout; 1 without a frame.
  int IsFrameLayoutReady() const;
  // The time a new bar v after the last bar L takes on the session grid of the record
  // (trading day, two ints, start, end on the ten-digit time scale), or 0 when the session
  // rule does not apply: v not after L, no record, an unusable session, L not before the
  // session start or v before it. Kinds 0, 6, 7 and 8 answer v itself; others the session
  // start of v's day advanced by whole periods of p seconds up to v.
  LONGLONG AlignToSession(LONGLONG llLast, LONGLONG llStamp, int nKind, int nPeriodSeconds,
                          const XPOINT_SESSION* pSession) const;
  // Fits count bars into the drawing width through the canvas options' bar spacing; 0 (and
  // nothing changes) with a fixed bar count, below the minimum count or without a main chart.
  int FitBarsToCount(int nCount);
  // Resets the value ranges of every series' price chart.
  void ResetAllStockScales();
  // The bar count the panes are fixed to (0: none), and the least count FitBarsToCount takes.
  int GetFixedBarCount() const { return m_nFixedBarCount; }
  void SetFixedBarCount(int nCount) { m_nFixedBarCount = nCount; }
  int GetMinBarCount() const { return m_nMinBarCount; }
  // The spacing the view last took from the x mapping.
  double GetViewBarSpacing() const { return m_dViewBarSpacing; }
  void SetViewBarSpacing(double dSpacing) { m_dViewBarSpacing = dSpacing; }
  // The width of the left y-axis column, which the panes' layout sets.
  int GetLeftAxisWidth() const { return m_nLeftAxisWidth; }
  void SetLeftAxisWidth(int nWidth) { m_nLeftAxisWidth = nWidth; }

  // ---- Panes, top to bottom (owned) ----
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
  // Minimises or restores a pane whose visibility changed.
  virtual void AdjustSubCanvasHeights(CSubCanvas* pPane);
  // The pane gives its height to the receiver and is minimised and hidden.
  virtual void HideSubCanvasInto(CSubCanvas* pReceiver, CSubCanvas* pPane);
  // 1 when a main series exists and every pane not hidden shows the main pane's first object.
  int CheckPaneShare();
  int GetPaneShareFlag() const { return m_bPaneShare; }
  // The strategy background while a strategy runs outside simulation charts.
  COLORREF GetBackGroundColor();
  // Pixels the host keeps free right of the plotting area; asked once, 0 without a host.
  int GetHostExtActionMode();

  // ---- Scrolling; the x mapping and the overview image come with the axes ----
  // The first and the last visible bar's date-time: the x mapping's visible range, or the
  // main series' first and last bars before the mapping has one. FALSE without bars.
  virtual BOOL GetViewDateRange(LONGLONG& llFirst, LONGLONG& llLast);
  // The overview image of the main series for the scroll bar's track, and its size; none yet.
  virtual CBitmap* GetScrollImage(CSize& size);
  // Automatic scrolling: direction (0 none, 1 left, 2 right) in the low 16 bits, speed index
  // in the high 16 bits. The same direction again stops it.
  DWORD GetAutoScroll() const { return m_dwAutoScroll; }
  virtual void ToggleAutoScroll(int nDirection);
  // The count edit's number as the visible bar count.
  virtual void SetVisibleBarCount(int nCount);
  // Moves the view to the bar of the date-time (bar search).
  virtual void MoveViewToDateTime(LONGLONG llDateTime);
  // What was asked of the canvas, in order, until the x mapping acts on it.
  std::vector<CANVAS_SCROLL_REQUEST>& GetScrollRequests() { return m_ScrollRequests; }

  // Test and loading state.
  void SetPendingRequests(int n) { m_nPendingRequests = n; }
  void SetSimOptCalc(BOOL b) { m_bSimOptCalc = b; }
  void SetRecalcFlag(int n) { m_nRecalcFlag = n; }
  void SetSerializeLoading(int bLoading) { m_bSerializeLoading = bLoading; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnRcvUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLoadProgress(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChangeCode(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetName(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetToolTip(WPARAM wParam, LPARAM lParam);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg LRESULT OnSetPage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnScrollCommand(UINT nID);
  DECLARE_MESSAGE_MAP()

  void AddScrollRequest(CANVAS_SCROLL_REQUEST::Kind kind, int nCode, LONGLONG llValue);

  void FreeReceivedData();

  CStratlabChart* m_pFrame;
  CCanvasViewWnd* m_pViewWnd;
  CStock* m_pMainStock;
  CHART_PROPERTY m_ChartProperty;
  CANVAS_PROPERTY m_CanvasProperty;
  CString m_strTitle;
  CObList m_FormulaObjects;
  int m_nPendingRequests;
  int m_nRecalcFlag;
  BOOL m_bSimOptCalc;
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
  CObList m_SubCanvasList;  // CSubCanvas*, owned
  int m_bPaneShare;
  int m_nHostExtActionMode;
  CDrawObject* m_pSelectObject;
  int m_nFixedBarCount;
  int m_nMinBarCount;
  double m_dViewBarSpacing;
  int m_nLeftAxisWidth;
};
