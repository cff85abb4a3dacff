#pragma once
// The option position book: COptPosBook (docked, "ID_SCREEN_OPTPOSBOOK") filled by its main
// window COPBMainWnd, whose splitter holds the position grid window (left) and the chart pane
// COPBRightWnd with the expiration profit-and-loss chart (right). The main window owns the
// book's position items and its valuation conditions; the screen keeps the quote records the
// grids hand on to the chart.
#include "dock.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "widgetplus/layout.h"

#ifndef AUTOPANEL_API
#define AUTOPANEL_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;

namespace autopanel {

class COPBBaseGrid;
class COPBExpirationPnLChart;
class COPBGridWnd;
class COPBMainWnd;

// The book's settings file and the section of its valuation conditions.
constexpr char kBookConfigFile[] = ".\\SysFiles\\user\\OPBConfig.cfg";
constexpr char kConditionSection[] = "ConditionSetting";
constexpr int kMainWndId = 1000;
constexpr int kNewLeftPaneWidth = 934;
// The chart pane's least width: its strip of controls whole.
constexpr int kMinChartPaneWidth = 390;

#pragma pack(push, 1)
// One instrument's latest quote as the grids hand it on to the chart.
struct OPB_SISE_DATA {
  char szCode[31];  // the instrument's stored code field, space-padded
  double dPrice;
  double dBid;
  double dAsk;
};
#pragma pack(pop)

// The conditions under which the grids and the chart value positions.
struct OPB_PROPERTY {
  int ConChange = 0;   // volatility: 0 historical, 1 user-defined (ConPer), 2 implied
  int ConDay = 1;      // historical-volatility period index (HistoricalPeriodDays)
  float ConPer = 0;    // user-defined volatility
  int SurDay = 0;      // adjustment of the remaining days
  int Expire = 0;      // expiry base price: 0 unit price, 1 current price, 2 best opposite quote
  int Refresh = 0;     // kept with the record
};

// The underlying selected in the grid window, with its historical volatility.
struct OPB_UNDERLYING {
  int nCloseCount = 0;
  int bVolatilityReady = 0;
  CODE_TABLE* pCode = nullptr;
  double dLastPrice = 0;
  double dPrevClose = 0;
  double dHistoricalVolatility = 0;
  double dSum = 0;         // sum of the log returns
  double dSquareSum = 0;   // sum of their squares
};

#pragma pack(push, 1)
// One position of the book; its key is (code, direction, yesterday quantity).
struct OPB_ITEM {
  BYTE bChecked;
  CODE_TABLE* pCode;
  int nYesterdayQty;
  int nQty;
  char cHedgeFlag;
  BYTE bDirection;  // 0 long, 1 short
  double dAvgPrice;
  OPB_UNDERLYING* pUnderlying;
};
#pragma pack(pop)

// Daily closes of a historical-volatility period index: 30, 60, 90, then 180, 270, 360, ...
AUTOPANEL_API int HistoricalPeriodDays(int nIndex);
// The condition record as the settings file holds it (ConPer is stored as a whole number).
AUTOPANEL_API OPB_PROPERTY LoadConditionProperty();

// ---- Screen ------------------------------------------------------------------------------------
class AUTOPANEL_API COptPosBook : public CScreenBase {
  DECLARE_DYNCREATE(COptPosBook)
 public:
  COptPosBook();
  ~COptPosBook() override;

  // The list takes the record (allocated with new); a record of a code already listed
  // replaces the older one. 0 when memory ran out (the record is then not listed).
  int AddSiseData(OPB_SISE_DATA* pData);
  int AddAutoSiseData(OPB_SISE_DATA* pData);
  void RemoveAutoSiseItemAll();
  CPtrArray* GetSiseDataArray() { return &m_arrSise; }
  CPtrArray* GetAutoSiseArray() { return &m_arrAutoSise; }
  COPBMainWnd* GetMainWnd() const { return m_pMainWnd; }

  void Serialize(CArchive& ar) override;
  void OnInitialScreenBase(int bRestored) override;
  void OnScreenActivate(int bActive) override;
  BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInitScreenMsg(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  // The main window's class; tests put their own.
  virtual COPBMainWnd* NewMainWnd();

  COPBMainWnd* m_pMainWnd = nullptr;
  CTivOleDragDropTarget m_dropTarget;
  CPtrArray m_arrSise;      // OPB_SISE_DATA*, owned: snapshot quotes
  CPtrArray m_arrAutoSise;  // OPB_SISE_DATA*, owned: real-time quotes until the chart took them

 private:
  DROPEFFECT GetDropEffect(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  static int AddTo(CPtrArray& list, OPB_SISE_DATA* pData, bool bReplaceSameCode);
  static void FreeAll(CPtrArray& list);
};

// ---- Splitter and chart pane -------------------------------------------------------------------
class AUTOPANEL_API COPBSplitterWnd : public CBarSplitterWnd {
  DECLARE_DYNAMIC(COPBSplitterWnd)
 public:
  COPBSplitterWnd();
  ~COPBSplitterWnd() override;
  // Where a tracked bar goes for a mouse point: 200 pixels from either side of the limit.
  CPoint LimitTrackPoint(CPoint pt) const override;

  static constexpr int kTrackMargin = 200;
};

class AUTOPANEL_API COPBRightWnd : public CWnd {
  DECLARE_DYNCREATE(COPBRightWnd)
 public:
  COPBRightWnd();
  ~COPBRightWnd() override;
  virtual BOOL CreateTabCtrl();
  virtual BOOL CreateChildPage();
  void SetGridWnd(COPBBaseGrid* pGrid);
  void SetProperty(OPB_PROPERTY* pProperty);
  COPBExpirationPnLChart* GetChart() const { return m_pChart; }
  CXTFlatManyColorTab& GetTabCtrl() { return m_tab; }

  static constexpr UINT kTabId = 10794;
  static constexpr UINT kChartId = 1050;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 protected:
  CXTFlatManyColorTab m_tab;
  COPBExpirationPnLChart* m_pChart = nullptr;  // owned
};

// ---- Main window -------------------------------------------------------------------------------
class AUTOPANEL_API COPBMainWnd : public CWnd {
  DECLARE_DYNAMIC(COPBMainWnd)
 public:
  COPBMainWnd();
  ~COPBMainWnd() override;

  BOOL CreateControls(CCreateContext* pContext);
  // Pane sizes of a new (0) or restored screen, then the grid window's start.
  void InitialScreen(int bRestored);
  // Hides the chart pane (0) or shows it again (1; 0 when the left pane has no width).
  int ChangeStatusMode();
  void Serialize(CArchive& ar) override;
  // An option-settings record (OP_MAIN_SETTING) sets the volatility conditions; null
  // reads them again from the settings file.
  void UpdateProperties(void* pSetting);

  CPtrArray& GetOPBItemArray() { return m_arrItems; }
  OPB_PROPERTY* GetConditionProperty() { return &m_property; }
  COPBGridWnd* GetGridWnd() const { return m_pGridWnd; }
  COPBRightWnd* GetRightWnd() const { return m_pRightWnd; }
  COPBSplitterWnd& GetSplitter() { return m_splitter; }
  int GetSavedLeftWidth() const { return m_nLeftWidth; }

  // Items of an underlying, from the last to the first, re-pointed to the grid window's
  // current underlying record; appended to the list.
  void GetItemArrayByUnderlying(CPtrArray& arItems, CODE_TABLE* pUnderlying);
  void GetOPBItemArrayByCurrentUnderlying(CPtrArray& arItems);
  // The distinct instruments of the current underlying's items.
  void GetCodeTableArrayByCurrentUnderlying(CPtrArray& arCodes);
  CODE_TABLE* GetCurrentSelectedUICode();
  void RemoveOPBItems();

  // Quote records to the chart: kind 0 the snapshot list, 1 and 2 the real-time list,
  // which the screen then empties.
  virtual void AddSiseData(CPtrArray* pList, int nKind);
  virtual int CheckedCheckAddItem(CPtrArray* pItems);
  virtual int CheckedAddItem(OPB_ITEM* pItem, double dPrice);
  virtual int CheckedRemveItem(OPB_ITEM* pItem);
  virtual int CheckedModifyItem(OPB_ITEM* pItem, double dPrice);
  // The checked items of the current underlying to the chart; answers 0.
  virtual int AddProfitChartItem();
  virtual int RemoveProfitChartItem();
  virtual int DrawFocusedChart(OPB_ITEM* pItem);
  virtual void CheckJong(OPB_ITEM* pItem, int bSelected);
  virtual int GetNoDrawChart();
  virtual void UpdateVolatilityValue();

  virtual void SetActivate() {}
  virtual void InitScreenMsg(void*) {}
  DROPEFFECT GetDropEffect() { return DROPEFFECT_NONE; }

  static constexpr int kArchiveVersion = 2;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  COPBExpirationPnLChart* Chart() const;
  void SetColumns(int nLeft, int nRight);
  int ColumnWidth(int nCol) const;
  // The left pane's width in a window of that width: the chart pane keeps its least width
  // and the grid the bar's margin where the window holds both; a narrower window is the
  // grid's.
  int FitLeftWidth(int nWidth, int nLeft) const;

  CPtrArray m_arrItems;  // OPB_ITEM*, owned
  COPBGridWnd* m_pGridWnd = nullptr;
  COPBRightWnd* m_pRightWnd = nullptr;
  OPB_PROPERTY m_property;
  COPBSplitterWnd m_splitter;
  int m_nLeftWidth = 0;
  // The panes' classes; tests put their own.
  CRuntimeClass* m_pGridClass;
  CRuntimeClass* m_pRightClass;
};

}  // namespace autopanel
