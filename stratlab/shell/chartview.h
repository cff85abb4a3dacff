#pragma once
// The frame window of one strategy chart: it owns the chart's canvases, shows them in canvas
// views arranged by its splitter over one shared off-screen bitmap, routes the chart's
// commands, and hands the host's real-time updates to every canvas.
#include <cstdint>

#include "stratlab/canvas/chart_splitter.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratlab/shell/chartrecords.h"
#include "stratengine/ifsystemchart.h"
#include "stratlab/shell/module.h"

class CArchive;
class CAssistToolBar;
class CChartToolbarContext;
class CCanvas;
class CCanvasViewWnd;
class CFileDialog;
class CMenu;
class CSystemChartStatusBar;
class CSystemChartTopToolBar;
class CRemoveFormulaDlg;
struct CANVAS_PROPERTY;
struct CHART_PROPERTY;
struct TIV_USERINFO;
struct CODE_INFO;

// Chart modes: 0 real time, 1 simulation, 2 host-driven, 3 host-driven with simple updates,
// 4 synthetic. 0, 1 and 4 are window modes, 2 and 3 host modes.
enum : int { CHARTMODE_REALTIME = 0, CHARTMODE_SIMULATION = 1, CHARTMODE_HOST = 2, CHARTMODE_HOST_SIMPLE = 3,
             CHARTMODE_SYNTHETIC = 4 };

// Drawing-tool kind reported while point tracking is on.
constexpr int kTrackingToolKind = 605;

// The drawing-tool kind of a drawing-tool command; 0 for any other command.
STRATLAB_API UINT GetCommandToObjectID(UINT nCommand);

// A host's split y axis for one series: the ranges (low, high) shown one above the other.
struct YAXIS_SPLIT_INFO {
  int32_t key;      // 0 the main series, else a series' index number
  int32_t count;
  double* ranges;   // count pairs of low and high
};

// What the synthetic chart window gives the frame to create it.
struct CHART_CREATE_INFO {
  HWND hParent = nullptr;
  CIFSystemChart* host = nullptr;
  RECT rect{};
  int mode = 0;
  int withToolBar = 0;
};

class STRATLAB_API CStratlabChart : public CFrameWnd {
  DECLARE_DYNCREATE(CStratlabChart)
 public:
  CStratlabChart();
  ~CStratlabChart() override;

  // Creates the frame as a visible clipping child of the parent; FALSE when the parent is no
  // window or creation fails.
  BOOL Create(const CHART_CREATE_INFO& info);

  // The canvas's own commands go to the active view, which passes them to its canvas;
  // without a view they are disabled.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // Whether the command belongs to the canvas.
  BOOL IsCanvasCommand(UINT nID) const;

  // ---- Own virtual operations ----
  // Argument 0: every canvas recalculates and its view repaints at once.
  virtual void RedrawAllCanvas(int nMode);
  virtual int IsAnyCanvasRecalc();
  virtual void BeginPrintLayout(CDC* pDC);
  virtual void EndPrintLayout();
  // Enabled by the active canvas's data state; without a canvas the item keeps its default.
  virtual void UpdateCmdUIByData(CCmdUI* pCmdUI);

  // ---- Canvases and views ----
  // A new canvas inserted at the head (-1), the tail (1), or before the first canvas whose
  // view number is greater than nId; the active view shows it when it shows no canvas.
  CCanvas* CreateCanvas(int nPosition, int nId);
  // A new canvas shown in the view.
  CCanvas* CreateCanvasInView(CCanvasViewWnd* pView, int nPosition, int nId);
  void RemoveCanvas(CCanvas* pCanvas, BOOL bDestroyView);
  void SetActiveCanvas(CCanvasViewWnd* pView, BOOL bNotifyOld);
  CCanvasViewWnd* GetActiveView() const { return m_pActiveView; }
  CCanvas* GetActiveCanvas() const;
  CObList* GetCanvasList() { return &m_CanvasList; }
  int GetCanvasCount() const { return static_cast<int>(m_CanvasList.GetCount()); }
  CChartSplitter* GetSplitter() { return &m_Splitter; }
  // A new view split into place at the right, with an empty canvas, made active.
  CCanvasViewWnd* AddCanvasView();
  // A view dropped from the tool bar: it gets an empty canvas and becomes active.
  void InitNewCanvasView(CCanvasViewWnd* pView);
  // The tool bar's drag of a new view from the press point, or from the cursor without one
  // (message 62648 while a view is maximised); a press that drags nowhere runs command 8076.
  void StartNewViewDrag(const POINT* pPress = nullptr);
  // Into the top tool bar when there is one, else to the host.
  void ShowCodeText(LPCSTR lpszText, int nOption);
  // A code dropped on a canvas for the frame (drag kind 5): it becomes the main code as
  // SetCodeInfo takes it. 0 for an empty code or what SetCodeInfo answered.
  int RequestCodeString(LPCSTR lpszCode);
  // A canvas's request changed: the host is told (1 minutes, 0 ticks, or the canvas's kind).
  void NotifyRequestChange(int nPeriodKind, int nPeriod, int nRequestKind, int nCount, int nStartDate, int nEndDate,
                           int nMarketKind, int nCountUnit);
  // Every canvas but the source takes the chosen parts of the source's canvas record.
  void ApplyCanvasPropertyToOthers(CCanvas* pSource, BOOL bInfo, BOOL bBackground, BOOL bEtc, BOOL bFont);
  // 1 when a canvas of any listed frame other than pCanvas has the title; 0 for an empty one.
  static int IsTitleUsed(const CString& strTitle, const CCanvas* pCanvas);
  // The active canvas's series record, or null.
  CHART_PROPERTY* GetMainChartProperty();
  // 1 while some canvas waits for data.
  int IsAnyCanvasWaiting() const;
  // The drawing-tool bar's button of a command: its top-right corner on the screen; -1, -1
  // without the bar or such a button.
  void GetAssistToolState(UINT nCommand, int& nFirst, int& nSecond) const;
  // The drawing-tool bar (window modes, unless the host embeds the chart without it), or null.
  CAssistToolBar* GetAssistToolBar() const { return m_pAssistToolBar; }
  // Every listed frame's drawing-tool bar takes its buttons again from the settings.
  static void RebuildAllAssistBars();
  // The periods the top tool bar shows; 0 without it.
  int GetToolBarMinutePeriod() const;
  int GetToolBarTickPeriod() const;
  // The request-period control's answers: each canvas requests the count of bars, or the
  // bars from nStart to nEnd (yyyymmdd).
  void SetRequestCount(int nCount);
  void SetRequestDateRange(int nStart, int nEnd);
  // The bars; null until made (the status bar in window modes, the tool bar when the host
  // asked for one).
  CSystemChartTopToolBar* GetTopToolBar() const { return m_pTopToolBar; }
  CSystemChartStatusBar* GetStatusBar() const { return m_pStatusBar; }
  // The status bar's strip lists the canvases again, the active one in view.
  void RebuildCanvasStrip();
  // The drawing-tool bar hides itself beside a floating view in display mode 1.
  int IsAssistBarAutoHidden(CCanvasViewWnd* pView) const;
  // Whether the drawing-tool bar draws its frame: always in display mode 0, else while shown.
  int IsAssistBarFrameDrawn() const { return m_nAssistBarMode == 0 ? 1 : m_nAssistBarShown; }

  // ---- Shared bitmap ----
  // The bitmap and the view's client origin inside the canvas area.
  CBitmap* GetSharedBitmap(CCanvasViewWnd* pView, CPoint& offset);
  void ResizeSharedBitmap(int nWidth, int nHeight);
  CSize GetSharedBitmapSize() const { return CSize(m_nBitmapWidth, m_nBitmapHeight); }
  CSize GetMinBitmapSize() const { return CSize(m_nMinBitmapWidth, m_nMinBitmapHeight); }
  // The size a request leads to: window modes grow past the smallest size in steps of 200 by
  // 100 and never shrink below it; host modes take the request as it is.
  static CSize SharedBitmapSizeFor(BOOL bWindowMode, CSize minimum, CSize request);

  // ---- Real-time entry ----
  void OnChartUpdateData(void* pHeader, int nSize);
  void OnChartUpdateDataEX(void* pHeader, int nSize, int nExtra);
  // Stores a request into the request part of a series record with the host modes' limits;
  // a tick period of -1 turns the whole-tick flag on, anything else off.
  void ApplyChartInfo(CHART_PROPERTY& property, const CHART_INFO& info);
  // 1 when this frame is the process's update-log owner (the first frame constructed).
  int IsUpdateLogOwner() const;
  // Rejected updates of this frame (a message box for the first only).
  int GetRejectedUpdateCount() const { return m_nRejectedUpdates; }
  // The default series record for the first canvas of a host mode; read on first use.
  CHART_PROPERTY* GetDefaultChartProperty();
  // Hands the pending default series record to the first canvas and forgets it; 0 when
  // none was set.
  int TakeDefaultChartProperty(CHART_PROPERTY& out);

  // ---- Drawing tools and point tracking ----
  int GetAssistToolKind() const;
  void SetAssistToolKind(int nKind, int nRepeat);
  // Stores the current drawing-tool kind (0 none) as a canvas chose it.
  void SetCurrentToolKind(int nKind) { m_nAssistToolKind = nKind; }
  // 1 keeps a drawing tool selected after it was placed.
  int GetKeepToolOption() const { return m_nToolFromAssistBar; }
  // The repeat flag: the tool chosen stays active after each placement.
  void SetAssistToolRepeat(int bRepeat);
  // A drawing-tool command whose button is on this frame's bar sets the repeat flag.
  void NoteAssistToolCommand(UINT nCommand);
  // The drawing-tool bar's buttons show the current tool again.
  void UpdateAssistToolBar();
  static int GetTrackingMode();
  // Ends point tracking in every listed frame.
  static void EndTracking();
  LONGLONG GetTrackedTime() const { return m_llTrackedTime; }

  // ---- Split forms and chart forms ----
  // The form folder: "\\Data\\chartform\\" under the current directory.
  static CString GetFormFolder();
  // Saves the views' arrangement through a save dialog (window modes 0 and 4).
  void SaveSplitForm();
  // Loads a split form (window modes 0 and 4); a damaged or unreadable file changes nothing.
  void SetSplitForm(LPCSTR lpszPath);
  // Fills the menu from the form folder's files of the extensions ("chf" or "qcf", several
  // separated by '|'), commands nFirstId upward (50000 for the split forms, 60000 for the
  // chart forms), at most kMaxFormMenuFiles; the paths go to the form list. The count of
  // items inserted.
  int FillFormMenu(CMenu& menu, LPCSTR lpszExtensions, UINT nFirstId);
  const CStringArray& GetFormMenuFiles() const { return m_FormMenuFiles; }
  // The default chart-form path the host names, or the basic form under the current directory.
  void GetFullPathBasicChtForm(CString& strPath);
  // The whole chart: what the splitter stores and loads.
  void Serialize(CArchive& ar) override;
  static constexpr int kMaxFormMenuFiles = 1001;
  // Runs the property dialogs of the host's FORMULA_PROPERTY_REQUEST and leaves the result in
  // PropertMan.dat; 1 on success.
  static int GetFormulaProperty(void* pRequest);

  // ---- Chart operations ----
  // Host modes before the first canvas: formulas and references wait for it.
  int SetIndicator(LPCSTR lpszName, int nIndex, int nParam);
  int SetSystem(LPCSTR lpszName, int nIndex, int nParam);
  int SetShowMe(LPCSTR lpszName, int nIndex, int nParam);
  int SetPaintBar(LPCSTR lpszName, int nIndex, int nParam);
  int SetRefCode(LPCSTR lpszCode, int nIndex, int bMergeYAxis);
  int GetPendingFormulaCount() const { return static_cast<int>(m_PendingFormulas.GetSize()); }
  // Once the first canvas has its main series: puts the pending indicators, ShowMe and
  // PaintBar formulas on it, each found by its name in its kind's formula folder, and
  // forgets them. A pending strategy stays queued.
  void ApplyPendingFormulas(CCanvas* pCanvas);
  int GetPendingRefCount() const { return static_cast<int>(m_PendingRefCodes.GetSize()); }
  // The n-th pending reference's series record, or null.
  CHART_PROPERTY* GetPendingRefProperty(int nIndex);
  // Data from the host: kind 90 goes to the canvas whose signal request matches.
  void SetData(void* pData, int nSize);
  int GetToggleItemState(int nItem) const;
  void GetRequestPeriod(int* pKind, int* pCount, int* pStartDate, int* pEndDate);
  // Host modes: the request of series nIndex (0 the main one) of the active canvas, or
  // before the first canvas the default record (0) or the n-th pending reference's; 1 when
  // a record took it. The getter reads the same record, else the saved defaults.
  int SetDataInfo(int nIndex, const CHART_INFO& info);
  int GetDataInfo(int nIndex, CHART_INFO& out);
  // Host modes: the style, candle style and y axis of series nIndex, written into the same
  // record as SetDataInfo; 1 when a record took it. The getters read in every mode.
  int SetSeriesStyle(int nIndex, const CHART_STYLE& style);
  int SetSeriesCandle(int nIndex, const CHART_STYLE_CANDLE& style);
  int SetSeriesScaling(int nIndex, const CHART_STYLE_SCALING& scaling);
  void GetSeriesStyle(int nIndex, CHART_STYLE& out);
  void GetSeriesCandle(int nIndex, CHART_STYLE_CANDLE& out);
  void GetSeriesScaling(int nIndex, CHART_STYLE_SCALING& out);
  // Host modes: the display options, colours, font and fixed time axis of the active
  // canvas, or before the first canvas of the default canvas record; 1 when a record took
  // them. Colours of the previous-close line are taken only with a nonzero usage type.
  int SetCanvasInfo(const CANVAS_DSP_INFO& info);
  int SetCanvasBK(const CANVAS_DSP_BKINFO& info);
  int SetCanvasFontInfo(const CANVAS_DSP_FONT_INFO& info);
  int SetFixTimeAxisInfo(const SET_FIXAXIS_INFO& info);
  // The fixed time axis off on the active canvas, which re-applies its record.
  void ResetFixTimeAxisInfo();
  void GetCanvasInfo(CANVAS_DSP_INFO& out);
  void GetCanvasBK(CANVAS_DSP_BKINFO& out);
  void GetCanvasFontInfo(CANVAS_DSP_FONT_INFO& out);
  // Host modes: keeps a copy of the split record, replacing the one of its key, and applies
  // every kept record to the active canvas (the series' range becomes user-defined, from the
  // first range's low to the last range's high). The kept copy of a key, or null.
  void SetYAxisSplitInfo(const YAXIS_SPLIT_INFO& info);
  const YAXIS_SPLIT_INFO* GetYAxisSplit(int nKey) const;
  // The default canvas record for the first canvas of a host mode; read on first use.
  CANVAS_PROPERTY* GetDefaultCanvasProperty();
  // The code becomes the main code of the active view's canvas, or of every view's with
  // apply-to-all; a view without a canvas gets one. 0 without a view or when the host has
  // no record of the code.
  int SetCodeInfo(LPCSTR lpszFullCode, int nMode, int bNotReq);
  // The code as the canvases and the host take it: 40 characters, blank-padded and ended; false
  // for a null or empty code.
  static bool PadFullCode(LPCSTR lpszFullCode, char (&text)[41]);
  // Window modes take only index -1 and answer -1; host modes answer the canvas; -1 without one.
  int InsertRefCode(LPCSTR lpszFullCode, int nIndex);
  // A canvas's main code changed: in link mode every other canvas of chart kind 0 with a
  // period takes the code record and requests its data.
  void OnMainCodeChanged(CCanvas* pSource, const CODE_INFO& code);
  // Asks the host to split the code over the views; each view in order gets its 40-character
  // code, a view without a canvas a new one. 0 when the reply holds no code.
  int ApplySplitCodes(LPCSTR lpszCode);
  // The active canvas's main period kind and period; untouched without a main series.
  void GetCurrentPeriod(int& nKind, int& nPeriod);
  // Changes the main series of the active canvas, or of every canvas with apply-to-all, to
  // the period kind and period (minutes for kind 1, as the tool bar counts them); when none
  // changed, the tool bar and the host are shown the current minute or tick period again.
  // 1 when a canvas changed.
  int DirectChangePeriod(int nKind, int nPeriod);
  int GetStockCnt() const;
  // 1 while the active canvas waits for data, 2 while it optimises, else 0.
  int GetResponseWaitMode() const;
  // Stops the optimisation of every canvas that runs one (its stop-request flag set, so no
  // result is applied) and waits, pumping messages, until each has ended.
  void StopAllOptimization();
  // The named basic form of the active canvas (mode 0 saves the .qbf form, 2 the .qcf form, 1
  // and 3 apply them); nothing in the host-driven modes 2 and 3.
  void UseNamedChartForm(const CString& strName, int nMode);
  int GetSplitCanvasCnt() const { return m_Splitter.GetViewCount(); }
  // The main series' market kind; 1 without a canvas or when unset.
  int GetMarketKind();
  // Sends the strategy action (0 properties, 1 delete, 2 select, 3 report) to the canvas
  // window, unless the host embeds the chart without system actions.
  void SetSystemAction(int nKind, HWND hWnd);
  // Kinds 0 and 1: the open report windows follow the active view's strategy.
  void SetDefReportInfo(int nKind);
  // Every canvas leaves the real-time thread.
  void AllResetUpdateCode();
  // The user record shared with the engine; a changed order-right byte is told to every
  // canvas of every listed frame (message 1533).
  static void SetModifyUserInfo(const TIV_USERINFO& info);
  static void GetTivUserInfo(TIV_USERINFO& out);

  // ---- Formulas of the canvases (shell/formulas/) ----
  // Appends a new SYSTEM_MONITOR_INFO (the caller's) per canvas with an applied strategy;
  // only in the real-time and synthetic modes.
  void GetSystemInfo(CPtrArray* pArray);
  // The steps after a load: the first canvas active, the formulas checked, then loaded.
  void CheckLoadedChart();
  static constexpr UINT kCommandRemoveFormulas = 33002;

  // ---- Point tracking and report windows ----
  // A canvas reports the bar under the mouse (kind 3: a reset).
  void SetTrackingInfo(int nKind, LONGLONG llTime, double dPrice, CCanvas* pSource);
  // The tracked time a canvas of this frame shows.
  LONGLONG GetTrackedTimeForCanvas() const;
  // Opens the report window of the kind (0 data view, 1 performance, 2 optimisation,
  // 3 portfolio): 1 when a new window was made, 0 when one was open (it is activated) or
  // creation failed.
  static int OpenReportWindow(int nKind, CWnd* pOwner, LPCSTR lpszTitlePrefix);
  // A canvas changed: the open performance window, and with flags 0x4a the optimisation
  // window (opened with flag 0x40 when none is).
  static void NotifyReportWindows(CCanvas* pCanvas, int nFlags);
  // The open report window of the kind, or null.
  static CWnd* GetReportWindow(int nKind);

  // ---- State ----
  int GetChartMode() const { return m_nChartMode; }
  void SetChartMode(int nMode);
  BOOL IsWindowMode() const { return m_nChartMode == 0 || m_nChartMode == 1 || m_nChartMode == 4; }
  CIFSystemChart* GetHost() const { return m_pHost; }
  int GetWholeTick() const { return m_nWholeTick; }
  int GetNoRequest() const { return m_nNoRequest; }
  int GetApplyToAll() const { return m_nApplyToAll; }
  void SetApplyToAll(int bAll);
  // The short-cut column's flag; the toggle (command 8258) inverts it and has the top window
  // show or hide the column.
  int IsShortCutBarShown() const { return m_nShortCutBarShown; }
  void SetShortCutBarShown(int bShown) { m_nShortCutBarShown = bShown ? 1 : 0; }
  void ToggleShortCutBar();
  int GetModified() const { return m_nModified; }
  void SetModified(int bModified) { m_nModified = bModified; }
  int IsAssistBarRelayout() const { return m_nAssistBarRelayout; }
  // The extended scroll mode of the host modes: their views' scroll bars show the zoom
  // buttons beside them; setting it lays out the active view's scroll bar again.
  int GetUseScrollExtMode() const { return m_nScrollExtMode; }
  void SetUseScrollExtMode(int bEnable);
  HWND GetHostBarWnd() const { return m_hHostBarWnd; }
  int IsLoaded() const { return m_nLoaded; }
  BOOL IsViewMaximised() const { return m_Splitter.IsViewMaximised(); }
  int IsRegisteredObjectId(int nId) const;
  // The title the frame shows.
  CString MakeTitle() const;

  // Frames of the window modes, in creation order, and all frames.
  static CPtrArray& GetFrameList();
  static int GetFrameCount();

 protected:
  // Creates a canvas object; the chart's own unless a derived frame makes another.
  virtual CCanvas* NewCanvasObject();
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void RecalcLayout(BOOL bNotify = TRUE) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPassToCanvases(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCanvasClose(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPassToActiveCanvas(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnActivateFromStatusBar(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAnswerOne(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAnswerZero(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChartMessage2024(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCanTradeSimulation(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotOptimising(WPARAM wParam, LPARAM lParam);
  afx_msg void OnNewCanvasView();
  afx_msg void OnUpdateNewCanvasView(CCmdUI* pCmdUI);
  afx_msg void OnApplyToAll();
  afx_msg void OnUpdateApplyToAll(CCmdUI* pCmdUI);
  afx_msg void OnShortCutBar();
  afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
  afx_msg void OnReportCommand(UINT nID);
  afx_msg void OnHandledAsDone();
  afx_msg void OnUpdateLineTool(CCmdUI* pCmdUI);
  afx_msg BOOL OnAssistTool(UINT nID);
  afx_msg void OnUpdateAssistTool(CCmdUI* pCmdUI);
  afx_msg void OnPointTracking(UINT nID);
  afx_msg void OnUpdatePointTracking(CCmdUI* pCmdUI);
  afx_msg void OnCloseCanvas();
  afx_msg void OnSaveSplitForm();
  afx_msg void OnSplitFormMenu();
  afx_msg void OnChartFormMenu(UINT nID);
  afx_msg void OnLoadListedSplitForm(UINT nID);
  afx_msg void OnApplyListedChartForm(UINT nID);
  // 30005 opens a chart-data or simulation-data file in the active canvas; 30006 and 11291
  // save the active canvas's chart data.
  afx_msg void OnOpenChartData();
  afx_msg void OnSaveChartData();
  DECLARE_MESSAGE_MAP()

  // The save dialog of a split form and the tracking of a file menu; tests replace them.
  virtual INT_PTR RunSplitFormDialog(CFileDialog& dialog);
  virtual UINT TrackFormMenu(CMenu& menu, CPoint point);
  // The series record a host-mode setter writes (null when none takes it; pCanvas is the
  // canvas to re-apply it), and the record a getter reads (scratch holds the file defaults).
  CHART_PROPERTY* SeriesRecordToSet(int nIndex, CCanvas*& pCanvas);
  const CHART_PROPERTY* SeriesRecordToGet(int nIndex, CHART_PROPERTY& scratch);
  // The canvas record a host-mode setter writes, and the one a getter reads.
  CANVAS_PROPERTY* CanvasRecordToSet(CCanvas*& pCanvas);
  const CANVAS_PROPERTY* CanvasRecordToGet();
  // The removal dialog of command 33002; tests replace it.
  virtual INT_PTR RunRemoveFormulaDialog(CRemoveFormulaDlg& dialog);
  afx_msg void OnRemoveFormulas();
  // Stores a pending formula of the kind (151, 152, 155, 156) unless it is refused (-1).
  int AddPendingFormula(int nKind, LPCSTR lpszName, int nIndex, int nParam);

  // Passes one accepted update to every canvas.
  void DeliverUpdate(void* pHeader, int nSize);
  void DeliverUpdateEX(void* pHeader, int nSize, int nExtra);
  // Shows the size message for the first rejected update and counts every one.
  void RejectUpdate(LPCSTR lpszText);
  void UpdateTitle();
  void FreePendingLists();
  void FreeYAxisSplits();
  // The bars of the frame: made at creation, laid out over the client area (which they
  // narrow to the canvas area), updated at idle time and deleted with the frame.
  void CreateBars();
  void LayoutBars(CRect& area);
  void UpdateBarStates();
  void DestroyBars();
  void FillHostSettings();
  // The drawing-tool bar: made at creation in the window modes, placed at the right of the
  // canvas area (which it narrows while shown) and deleted with the frame.
  void CreateAssistBar();
  void LayoutAssistBar(CRect& area);
  void DestroyAssistBar();
  afx_msg void OnSwitchAssistSet();
  afx_msg void OnAssistBarSetup();
  afx_msg void OnUpdateAssistBarSetup(CCmdUI* pCmdUI);

  CCanvasViewWnd* m_pActiveView;
  HWND m_hHostBarWnd;
  int m_nLoaded;
  int m_nMinBitmapWidth, m_nMinBitmapHeight;
  int m_nBitmapWidth, m_nBitmapHeight;
  CBitmap* m_pSharedBitmap;
  CObList m_CanvasList;
  int m_nChartMode;
  int m_nAssistToolKind;
  int m_nToolFromAssistBar;
  int m_nWithToolBar;
  CPtrArray m_PendingFormulas;
  CPtrArray m_PendingRefCodes;
  CChartSplitter m_Splitter;
  CChartToolbarContext* m_pToolbarContext = nullptr;  // owned; made on the first drag
  CStringArray m_FormMenuFiles;
  int m_nStrategyPending;
  CHART_PROPERTY* m_pDefaultChartProperty;
  CANVAS_PROPERTY* m_pDefaultCanvasProperty;
  CIFSystemChart* m_pHost;
  CPtrArray m_DataBlocks;
  CPtrArray m_YAxisSplits;  // kept split records, each owned
  int m_nNoRequest;
  int m_nScrollExtMode;
  int m_nWholeTick;
  int m_nAssistBarShown;
  int m_nAssistBarRelayout;
  int m_nAssistBarMode;
  int m_nApplyToAll;
  int m_nShortCutBarShown;
  LONGLONG m_llTrackedTime;
  int m_nRejectedUpdates;
  CAssistToolBar* m_pAssistToolBar = nullptr;
  int m_nModified = 0;
  CSystemChartTopToolBar* m_pTopToolBar = nullptr;
  CSystemChartStatusBar* m_pStatusBar = nullptr;
};
