#pragma once
// The option strategy analysis: the strategy-analysis and synthetic-profit screens, each a
// left pane beside the main window COptionMainWnd, whose splitter holds the leg grid window
// over the chart tab window. The main window owns the position legs, the quotes handed to
// the charts and the analysis condition, and passes calls between the panes.
#include "dock.h"
#include "optdesk/analysissettings.h"
#include "widgetbase/tpbutton.h"
#include "widgetplus/buttons.h"
#include "widgetplus/edits.h"
#include "widgetplus/layout.h"
#include "widgetplus/statics.h"

struct CODE_TABLE;
struct OPT_UNDERLYING_INFO;
class COptionBaseGrid;
class COptionMainWnd;
class CStrategyFormWnd;  // optdesk/strategytemplates.h

#define WM_OPT_RELOAD_CHART 3036  // chart tab window to the main window after a tab change; 1

// Screen modes: they choose the settings file and the grid layouts.
enum { OPT_MODE_STRATEGY = 0, OPT_MODE_SYNTHETIC = 1 };

// One position leg, owned by the main window's leg list.
struct OPT_JONGINFO {
  BYTE bCheck = 1;                    // 1: part of the strategy
  CODE_TABLE* pCode = nullptr;
  int nQty = 1;
  BYTE bSide = 0;                     // 0 buy, 1 sell
  int nReserved1 = 0, nReserved2 = 0;
  double dPrice = 0;                  // price x 10^decimals; 0 not set
  OPT_UNDERLYING_INFO* pUnderlying = nullptr;  // the window's, or null for another underlying
};

// The underlying of a screen, shared by the legs on it; owned by the leg grid window.
struct OPT_UNDERLYING_INFO {
  int bReady = 0;                    // 1 once the historical volatility is computed
  CODE_TABLE* pReference = nullptr;  // whose daily history gives the volatility
  CODE_TABLE* pUnderlying = nullptr;
  int nHistoryCount = 0;
  double dPrice = 0;
  double dPrevPrice = 0;
  double dHistoricalVolatility = 0;  // percent
  double dLogSum = 0;                // of ln(close / previous close)
  double dLogSquareSum = 0;
};

#pragma pack(push, 1)
// One quote handed from the leg grid to the charts.
struct OPT_SISE_DATA {
  char szCode[31];
  double dPrice;
  double dAsk;
  double dBid;
};
#pragma pack(pop)
static_assert(sizeof(OPT_SISE_DATA) == 55);

// ---------------------------------------------------------------------------------------
// The splitter of the main window: flat, its bars kept 160 pixels (rows) and 200 pixels
// (columns) from the edges of their limits while dragged.
class OPTDESK_API COptSplitterWnd : public CBarSplitterWnd {
  DECLARE_DYNAMIC(COptSplitterWnd)
 public:
  COptSplitterWnd();
  ~COptSplitterWnd() override;
  // A tracking position after the limits: what a mouse move at pt shows.
  CPoint LimitTrackPoint(CPoint pt) const override;
};

// ---------------------------------------------------------------------------------------
// The leg grid window (row 0 of the main window): the button bar over the leg grid. It
// owns the grid and the underlying information, changes the leg list, requests the
// underlying's history and the legs' quotes, builds the basket order and keeps the legs
// with the screen.
class OPTDESK_API COptionGridWnd : public CWnd {
  DECLARE_DYNCREATE(COptionGridWnd)
 public:
  COptionGridWnd();
  ~COptionGridWnd() override;

  virtual void SetMainWnd(COptionMainWnd* pMain, OPT_PROPERTY* pCondition);
  virtual COptionBaseGrid* GetLegGrid() const { return m_pGrid; }
  // The current underlying symbol, or null.
  virtual CODE_TABLE* GetUnderlyingCode() const;
  OPT_UNDERLYING_INFO* GetUnderlyingInfo() const { return m_pUnderlying; }
  virtual OPT_UNDERLYING_INFO* SetUnderlying(CODE_TABLE* pUnderlying, CODE_TABLE* pReference);
  virtual void Refresh();
  virtual void DeleteAllLegs();
  virtual void RecalcHistoricalVolatility();
  virtual void InitialLoad(int bRequest);
  virtual void AddLegsFromStrategy(CPtrArray* pLegs, int bKeep);
  virtual void InitScreenMsg(void* pData);
  void Serialize(CArchive& ar) override;
  CButton* GetButton(UINT nID);

  // 1 when the symbol may become a leg of the screen.
  int IsAdmissibleLeg(CODE_TABLE* pCode);
  void AttachUnderlying(OPT_JONGINFO* pLeg);
  // Kind 1 append, 2 insert before nIndex, 3 replace at nIndex, 4 delete at nIndex.
  void ModifyLeg(int nKind, CODE_TABLE* pCode, int nIndex);
  void DeleteCheckedLegs();
  void OnGridMenuCommand(UINT nCommand, LONG nRow);
  void EnableOrderButtons(int bEnable);
  int SetUnderlyingPrice(double dPrice);
  void RequestLegQuotes();
  void RequestHistory();
  // The history period of the condition in days: 30, 60, 90, 180, 270 or 360.
  static int PeriodDays(int nConDay);
  // The basket frames of the checked orderable legs; the caller frees them.
  void BuildBasketFrames(CPtrArray& frames);
  void OnBatchOrder();

 protected:
  // The symbol chosen in the symbol dialog, or null (a test answers it).
  virtual CODE_TABLE* ChooseSymbol();
  // A new leg grid object (a test makes its own).
  virtual COptionBaseGrid* NewLegGrid();
  // Runs the basket dialog on the frames (a test answers it).
  virtual void RunBasketDialog(CPtrArray& frames);
  void ComputeHistoricalVolatility();
  void FreeUnderlying();
  void AfterListChange();
  CODE_TABLE* CurrentUnderlying();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnReceiveData(WPARAM wParam, LPARAM lParam);
  afx_msg void OnAddSymbol();
  afx_msg void OnCondition();
  afx_msg void OnDisplaySetting();
  afx_msg void OnDeleteChecked();
  afx_msg void OnDeleteAll();
  afx_msg void OnBatchOrderButton();
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 protected:
  OPT_UNDERLYING_INFO* m_pUnderlying = nullptr;
  CTPBaseButton m_buttons[6];
  int m_bRestored = 0;
  COptionBaseGrid* m_pGrid = nullptr;
  COptionMainWnd* m_pMain = nullptr;
  OPT_PROPERTY* m_pCondition = nullptr;
};

// ---------------------------------------------------------------------------------------
// The chart tab window (row 1 of the main window): tab 0 the expiration profit chart,
// tab 1 the valuation chart. Only the selected tab's page exists; the window keeps the
// other page's state and passes the main window's calls to the page shown.
struct PNL_CHART_STATE;
class CXTFlatManyColorTab;
class OPTDESK_API COptionChartWnd : public CWnd {
  DECLARE_DYNCREATE(COptionChartWnd)
 public:
  enum { kTabId = 10794, kTabChanged = 10048 };
  COptionChartWnd();
  ~COptionChartWnd() override;

  virtual CWnd* GetChart() const { return m_pPage; }
  virtual void SetOptScreenMode(int nMode);
  virtual void SetMainWnd(COptionMainWnd* pMain, OPT_PROPERTY* pCondition);
  virtual void SetGridWnd(COptionBaseGrid* pGrid);
  virtual void Initialize(int bNew);
  virtual int RemoveAllItem();
  virtual int SetDraw(int bDraw);
  virtual int AddItem(void* pLeg, double dPrice);
  virtual int CheckedCheckAddItem(CPtrArray* pLegs);
  virtual int CheckedAddItem(void* pLeg, double dPrice);
  virtual int CheckedRemveItem(void* pLeg);
  virtual int CheckedModifyItem(void* pLeg, double dPrice);
  virtual int RemoveProfitChartItem();
  virtual void DrawFocusedChart(void* pLeg);
  virtual void CheckJong(void* pLeg, int nFlag);
  virtual int GetNoDrawChart();
  virtual void LockChart(int bLock);
  virtual void AddSiseData(CPtrArray* pRecords, int nKind);
  virtual void OnUpdateCondition(OPT_PROPERTY* pCondition, int bVolatilityOnly);
  void Serialize(CArchive& ar) override;

  int GetPageIndex() const { return m_nPage; }
  CXTFlatManyColorTab* GetTabCtrl() const { return m_pTab; }
  // Selects a tab as a click on it does.
  void SelectTab(int nTab);
  const PNL_CHART_STATE& GetExpirationState() const { return *m_pState; }
  CUIntArray& GetSelection() { return m_selection; }

 protected:
  void CreateTabCtrl();
  void CreateChildPage();
  void SavePageState();
  void DropPage();
  void SaveLastSetting();
  void LoadLastSetting();
  CString SettingsSection();
  CODE_TABLE* MainUnderlying();
  class COptExpirationPnLChart* Expiration() const;
  class CValuationChartWnd* Valuation() const;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnSelchangeTab(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nScreenMode = 0;
  CXTFlatManyColorTab* m_pTab = nullptr;
  CWnd* m_pPage = nullptr;
  COptionMainWnd* m_pMain = nullptr;
  int m_nPage = -1;
  PNL_CHART_STATE* m_pState;
  CUIntArray m_selection;
  OPT_PROPERTY* m_pCondition = nullptr;
  COptionBaseGrid* m_pGrid = nullptr;
};

// ---------------------------------------------------------------------------------------
// The option selection pane, left pane of the synthetic-profit screen: the option symbol
// list over a row of side radios and a quantity; a pick in the list adds one leg.
class COptionInfoJongmokListWnd;
class OPTDESK_API COptionSelectLeftWnd : public CWnd {
 public:
  enum { kListId = 1011, kBuy = 3000, kSell = 3001, kQtyLabel = 10292, kQty = 534 };
  COptionSelectLeftWnd();
  ~COptionSelectLeftWnd() override;
  void SetMainWnd(COptionMainWnd* pMain);
  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
  void InitialScreen(int bNew);
  void ChangeUnderlyingCode(CODE_TABLE* pCode) { SetCodeTable(pCode); }
  void SetCodeTable(CODE_TABLE* pCode);
  void LoadLastSetting();
  void SaveLastSetting();
  void Serialize(CArchive& ar) override;
  virtual void SetOptSelViewOption();
  virtual void SetGridViewOption();

  COptionInfoJongmokListWnd* GetListWnd() const { return m_pList; }
  CColorRadio& GetRadio(int nSide) { return m_radios[nSide != 0 ? 1 : 0]; }
  CColorNumEdit& GetQtyEdit() { return m_editQty; }
  CColorStatic& GetQtyLabel() { return m_staticQty; }

 protected:
  CString SettingsSection();
  void CheckSide(int nSide);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnLinkedFutures(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAddSymbol(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  COptionMainWnd* m_pMain = nullptr;
  COptionInfoJongmokListWnd* m_pList = nullptr;
  int m_nColumnCount = 0;
  int* m_pColumnIds = nullptr;
  int m_selView[5] = {0, 1, 1, 1, 0};
  int m_gridView[4] = {2, 0, 1, 0};
  CColorRadio m_radios[2];
  CColorStatic m_staticQty;
  CColorNumEdit m_editQty;
};

// ---------------------------------------------------------------------------------------
class OPTDESK_API COptionMainWnd : public CWnd {
  DECLARE_DYNCREATE(COptionMainWnd)
 public:
  COptionMainWnd();
  ~COptionMainWnd() override;

  static const char* GetConfigFilePath(int nMode);
  void SetOptScreenMode(int nMode);
  int GetOptScreenMode() const { return m_nScreenMode; }
  void InitialScreen(int bNew);
  void InitScreenMsg(void* pData);
  void Serialize(CArchive& ar) override;

  int SelChangeMonthCombo(CString strExchange, CString strUnderlying, CString strFutures, CString strMonth);
  CODE_TABLE* GetUICodeInfo();
  void ChangeUnderlyingCode(CODE_TABLE* pCode);
  CString GetCurrentULExchangeCode() const { return m_strExchange; }
  CString GetCurrentULFullCode() const { return m_strUnderlying; }
  CString GetOrgULFullCode() const { return m_strFutures; }
  CString GetCurrentULMonth() const { return m_strMonth; }

  void AddFromStrategy(CPtrArray* pLegs, int bAppend);
  void RemoveOPBItems();
  int AddProfitChartItem();
  void ResetGridWndToChartWnd();

  int AddSiseData(OPT_SISE_DATA* pRecord);
  int AddAutoSiseData(OPT_SISE_DATA* pRecord);
  void AddSiseData(CPtrArray* pRecords, int nKind);
  void RemoveAutoSiseItemAll();

  void SetCondition();
  int ToggleWindowMode();
  int IsShowLeftWnd();
  void SetStatusBarText(CString strText);

  int CheckedCheckAddItem(CPtrArray* pLegs);
  int CheckedAddItem(void* pLeg, double dPrice);
  int CheckedRemveItem(void* pLeg);
  int CheckedModifyItem(void* pLeg, double dPrice);
  int RemoveProfitChartItem();
  void DrawFocusedChart(void* pLeg);
  void CheckJong(void* pLeg, int nFlag);
  int GetNoDrawChart();
  void LockChart(int bLock);

  CPtrArray& GetLegList() { return m_arrLegs; }
  CPtrArray& GetSiseList() { return m_arrSise; }
  CPtrArray& GetAutoSiseList() { return m_arrAutoSise; }
  OPT_PROPERTY& GetCondition() { return m_condition; }
  COptionGridWnd* GetGridWnd() const { return m_pGridWnd; }
  COptionChartWnd* GetChartWnd() const { return m_pChartWnd; }
  COptSplitterWnd& GetSplitter() { return m_splitter; }
  int IsInitialised() const { return m_bInitialised; }
  int GetTopPaneHeight() const { return m_nTopPaneHeight; }

 protected:
  // The pane classes; a test gives its own before Create.
  CRuntimeClass* m_pGridClass;
  CRuntimeClass* m_pChartClass;

  // The screen that holds this window, or null.
  CScreenBase* ParentScreen() const;
  // Runs the condition dialog; IDOK or IDCANCEL (a test answers it).
  virtual INT_PTR RunConditionDialog(COptConditionSettingDlg& dlg);
  virtual int AskUnderlyingChange();
  BOOL CreateControls();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnReloadChart(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:

  CPtrArray m_arrSise;
  CPtrArray m_arrAutoSise;
  CString m_strExchange;
  CString m_strUnderlying;
  CString m_strFutures;
  CString m_strMonth;
  int m_bInitialised = 0;
  CPtrArray m_arrLegs;
  int m_nScreenMode = 0;
  COptionGridWnd* m_pGridWnd = nullptr;
  COptionChartWnd* m_pChartWnd = nullptr;
  OPT_PROPERTY m_condition;
  COptSplitterWnd m_splitter;
  int m_nTopPaneHeight = 160;
};

// ---------------------------------------------------------------------------------------
// The two screens: a left pane of the screen's width beside the main window, the pane
// hidden on request. They differ in the pane, its width, the mode and the archive.
class OPTDESK_API COptAnalysisScreen : public CScreenBase {
  DECLARE_DYNAMIC(COptAnalysisScreen)
 public:
  ~COptAnalysisScreen() override;

  void OnInitialScreenBase(int bNew) override;
  void OnScreenActivate(int) override {}
  BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;

  // Shows or hides the left pane; the frame grows or shrinks by it. The new flag.
  int ChangeMode();
  int IsShowLeftWnd() const { return m_bShowLeft; }
  virtual void ChangeUnderlyingCode(CODE_TABLE* pCode) = 0;
  void UpdateControlShow();
  int GetLeftWidth() const { return m_nLeftWidth; }
  COptionMainWnd* GetMainWnd() const { return m_pMain; }

 protected:
  COptAnalysisScreen(LPCSTR lpszIdentifier, int nLeftWidth);
  // Makes and creates the left pane and the main window.
  virtual void CreatePanes() = 0;
  // What a screen does for its left pane once the main window has started.
  virtual void InitialLeftPane(int bNew) = 0;
  virtual CWnd* LeftPane() const = 0;
  virtual void DeleteLeftPane() = 0;
  // Creates the constructed main window right of the pane.
  BOOL CreateMainWnd();
  // The version, the left-pane flag and the main window stored; the left pane follows.
  void StoreHead(CArchive& ar, int nVersion);
  // The version read and, from version 1, the left-pane flag and the main window; the version.
  int LoadHead(CArchive& ar);
  // Destroys and deletes a pane the screen made; the pointer cleared.
  template <class Pane>
  static void DeletePane(Pane*& pPane) {
    if (pPane == nullptr) return;
    if (pPane->GetSafeHwnd() != nullptr) pPane->DestroyWindow();
    delete pPane;
    pPane = nullptr;
  }

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnIdleUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInitScreenMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:

  COptionMainWnd* m_pMain = nullptr;
  CTivOleDragDropTarget m_dropTarget;
  int m_bShowLeft = 1;
  int m_nLeftWidth;
};

// Strategy analysis: the strategy form on the left, mode 0.
class OPTDESK_API COptStgAnalysisScreen : public COptAnalysisScreen {
  DECLARE_DYNCREATE(COptStgAnalysisScreen)
 public:
  static constexpr int kLeftWidth = 366;
  COptStgAnalysisScreen();
  ~COptStgAnalysisScreen() override;
  void Serialize(CArchive& ar) override;
  void ChangeUnderlyingCode(CODE_TABLE* pCode) override;
  CStrategyFormWnd* GetLeftWnd() const { return m_pLeft; }

 protected:
  void CreatePanes() override;
  void InitialLeftPane(int bNew) override;
  CWnd* LeftPane() const override;
  void DeleteLeftPane() override;

  CStrategyFormWnd* m_pLeft = nullptr;
};

// Synthetic profit: the option selection pane on the left, mode 1.
class OPTDESK_API COptSyntheticProfitScreen : public COptAnalysisScreen {
  DECLARE_DYNCREATE(COptSyntheticProfitScreen)
 public:
  static constexpr int kLeftWidth = 400;
  COptSyntheticProfitScreen();
  ~COptSyntheticProfitScreen() override;
  void Serialize(CArchive& ar) override;
  void ChangeUnderlyingCode(CODE_TABLE* pCode) override;
  COptionSelectLeftWnd* GetLeftWnd() const { return m_pLeft; }

 protected:
  void CreatePanes() override;
  void InitialLeftPane(int bNew) override;
  CWnd* LeftPane() const override { return m_pLeft; }
  void DeleteLeftPane() override;

  COptionSelectLeftWnd* m_pLeft = nullptr;
};
