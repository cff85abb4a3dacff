#pragma once
// CTivChartControlToolBar: the one-line toolbar above a strategy chart in the chart hosts.
// Three flag words choose its controls, laid out left to right from x 1 in a fixed order:
// the short-cut bar and current-price grid buttons, the symbol selector, the period buttons
// with the minute and tick period combos, the query controls (count or date range), the
// order buttons, the chart-function buttons and the screen-settings button kept at the right
// edge. A separator stands before a group only when a control precedes it.
//
// The toolbar runs almost nothing itself: button clicks and their update requests go to the
// parent, the chart host, whose handlers call the chart. It owns the layout, the query
// controls and the request period they produce (handed to the parent chart host's
// SetChartRequestPeriod: kind 1 and a count, or kind 0 and a date range yyyymmdd), the
// symbol filter of its selector and, below the line, the optional current-price grid.
// Every setter does nothing (answering 0) when its control does not exist. GUI thread only.
#include "platform/afxwin.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

class CChartCurrentGrid;
class CChartMinPeriodCombo;
class CChartTickPeriodCombo;
class CColorBaseComboBox;
class CColorBaseDateTime;
class CColorStatic;
class CJongCodeSelect;
class COrderButton;
class CToolTipCtrl;
class CVCRangeNumEdit;
class CXTRollOverButton;
struct CODE_TABLE;

// Flag word A.
#define CHARTBAR_A_NEWCHART 0x0001
#define CHARTBAR_A_SELECTOR 0x0002
#define CHARTBAR_A_ADDSYMBOL 0x0004
#define CHARTBAR_A_DATAVIEW 0x0008
#define CHARTBAR_A_PERFORMANCE 0x0010
#define CHARTBAR_A_MINUTE 0x0020
#define CHARTBAR_A_DAY 0x0040
#define CHARTBAR_A_WEEK 0x0080
#define CHARTBAR_A_MONTH 0x0100
#define CHARTBAR_A_TICK 0x0200
#define CHARTBAR_A_INDICATOR 0x0400
#define CHARTBAR_A_STRATEGY 0x0800
#define CHARTBAR_A_SPLIT 0x1000
#define CHARTBAR_A_QUERY 0x2000
// Flag word B.
#define CHARTBAR_B_OPTIMISATION 0x0001
#define CHARTBAR_B_PORTFOLIO 0x0002
#define CHARTBAR_B_SAVESIM 0x0004
#define CHARTBAR_B_LOADSIM 0x0008
#define CHARTBAR_B_SHOWME 0x0010
#define CHARTBAR_B_PAINTBAR 0x0020
#define CHARTBAR_B_RESTORE 0x0040
#define CHARTBAR_B_SHORTCUT 0x0080
#define CHARTBAR_B_BUY 0x0100
#define CHARTBAR_B_SELL 0x0200
#define CHARTBAR_B_DISPLAYMENU 0x0400

// Control identifiers, which are also the commands the parent receives.
enum ChartToolBarCommand : UINT {
  kChartCmdNewChart = 1001,
  kChartCmdRestoreDefault = 1005,
  kChartCmdSymbol = 1011,
  kChartCmdAddSymbol = 1013,
  kChartCmdDataView = 1020,
  kChartCmdPerformance = 1021,
  kChartCmdOptimisation = 1022,
  kChartCmdPortfolio = 1023,
  kChartCmdMinute = 1031,
  kChartCmdMinutePeriod = 1032,
  kChartCmdDay = 1033,
  kChartCmdWeek = 1034,
  kChartCmdMonth = 1035,
  kChartCmdTick = 1036,
  kChartCmdTickPeriod = 1037,
  kChartCmdIndicator = 1041,
  kChartCmdShowMe = 1042,
  kChartCmdPaintBar = 1043,
  kChartCmdStrategy = 1044,
  kChartCmdSplit = 1051,
  kChartCmdSaveSimulation = 1071,
  kChartCmdLoadSimulation = 1072,
  kChartCmdShortcutBar = 1073,
  kChartCmdQueryKind = 1074,
  kChartCmdQueryCount = 1075,
  kChartCmdStartDate = 1076,
  kChartCmdDateTilde = 1077,
  kChartCmdEndDate = 1078,
  kChartCmdApplyProperties = 1079,
  kChartCmdBuy = 1080,
  kChartCmdSell = 1081,
  kChartCmdPriceGrid = 1082,
  kChartCmdDisplayMenu = 1083,
  kChartCmdScreenSettings = 1091,
  kChartCmdCountUnit = 1092,
};

class PLOTWINDOWS_API CTivChartControlToolBar : public CWnd {
  DECLARE_DYNCREATE(CTivChartControlToolBar)
 public:
  CTivChartControlToolBar();
  ~CTivChartControlToolBar() override;

  // ---- Creation and layout ----
  // Height 28, or 72 when both grid flags are 1 (the grid is then made too). 1 on success.
  int CreateToolBar(CWnd* pParent, int nFlagsA, int nFlagsB, int nFlagsC, CWnd* pSelectorMsgWnd,
                    int nInitialQueryMode, int nGridOption, int nGridAtStart, int nAlwaysSystemSelect);
  void SetCodeSelectType(UINT nType) { m_nCodeSelectType = nType; }
  void SetGTSMode(int nOverseas, const char* pszText1, const char* pszText2);
  int GetGTSMode(CString& strText1, CString& strText2) const;
  static int GetToolBarHeight() { return 28; }
  static int GetSiseGridHeight() { return 44; }
  int GetLastToolBarControlPos() const { return m_nLastPos - 2; }
  int IsAlwaysSystemSelectBtn() const { return m_nAlwaysSystemSelect; }
  CChartCurrentGrid* GetSiseGridWindow() const { return m_pGrid; }
  CJongCodeSelect* GetJongCodeInputWnd() const { return m_pSelector; }
  // Screen rectangle of the child with that identifier; 0 when there is none.
  int CommandToScreenRect(UINT nID, RECT* pRect);
  int GetQueryMode() const { return m_nQueryMode; }
  int GetFlagsA() const { return m_nFlagsA; }
  int GetFlagsB() const { return m_nFlagsB; }

  // ---- Symbol ----
  int SetJongFullCode(CODE_TABLE* pRecord);
  int SetJongMokInfo(CODE_TABLE* pRecord);
  int GetGlobalFullCode(CString& strCode, CString& strMarket);
  int GetLastValidJongMokFullCode(int nKind, CString& strCode, CString& strMarket);
  void SetJongCodeSelWndFocus();
  void SetMinSelWndFocus();
  void SetTickSelWndFocus();

  // ---- Period ----
  void SetMinPeriod(int nPeriod);
  void SetTickPeriod(int nPeriod);
  int GetMinPeriod();
  int GetTickPeriod();
  // Kind 0 tick and 1 minute set the combo; 2 month, 3 week and 4 day mark the button.
  int SetPeriodInfo(int nKind, int nValue);
  int GetPeriodInfo(int& nKind, int& nValue);
  void CheckPeriodButtonImage(CWnd* pButton, UINT nNormal, UINT nMarked, int nState);

  // ---- Query ----
  void SetChartPeriod(LONG nMode, LONG nCount, LONG nStartDate, LONG nEndDate);
  void SetReferenceMode(LONG nMode);
  void SetRefenceCount(LONG nCount);
  void SetDayBackKind(LONG nKind);
  void SetRefenceDate(LONG nDate, int bStart);

  // ---- Images and grid ----
  void SetToolBoxImageChange(int bShown);
  void CheckSiseGridState();
  void SetPropertyApplyImageChange(LONG nCanvasCount, int nState);
  void SetToggleSiseGrid();
  CWnd* CreateCurrentGrid();

  // The rule of the symbol filter: whether a selector of that tab style passes on an
  // instrument of that kind (market: the record's 9-character market field).
  static BOOL IsKindAllowed(UINT nTabStyle, char chKind, const char* pszMarket9);
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  virtual void InitToolBar();
  void SetReqChartData();
  void MoveModeChangeControl(LONG nMode, LONG nDelta);
  void MoveConfigButton();
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // Creation helpers: each places its control at the running x and advances it.
  CXTRollOverButton* AddBitmapButton(UINT nID, int nWidth, UINT nBitmap, int nTip, BOOL bClickCommand = FALSE);
  void AddSeparator();
  // The button's strip from the terminal's resources (other libraries' resources use the
  // same numbers).
  static void LoadButtonBitmap(CXTRollOverButton* pButton, UINT nBitmap, int nWidth);
  void AddTip(CWnd* pControl, int nTip);
  // A new control the bar owns and frees.
  template <class Control>
  Control* NewOwned();
  // A made query control takes the shared font and its tip (kNoTip: none); one whose
  // creation failed is dropped.
  static constexpr int kNoTip = -1;
  template <class Control>
  void KeepQueryControl(Control*& pControl, BOOL bMade, int nTip);
  void CreateQueryControls();
  COrderButton* AddOrderButton(UINT nID, int nCaption, COLORREF clrFace);
  void SetPickerDate(CColorBaseDateTime* pPicker, LONG nDate);
  LONG GetPickerDate(CColorBaseDateTime* pPicker) const;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnComboJongMokChange(WPARAM wParam, LPARAM lParam);
  afx_msg void OnChangeRefKind();
  afx_msg void OnStartDateDropDown(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnEndDateDropDown(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnCloseUpStartDateTime(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnCloseUpEndDateTime(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnClickCommand(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  // ---- Members, in order ----
  int m_nFlagsA = 0;
  int m_nFlagsB = 0;
  int m_nFlagsC = 0;
  int m_nLastPos = 1;
  UINT m_nCodeSelectType = 7935;
  CWnd* m_pSelectorMsgWnd = nullptr;
  CChartCurrentGrid* m_pGrid = nullptr;
  int m_nGridOption = 0;
  CODE_TABLE* m_pCodeTable = nullptr;
  int m_nAlwaysSystemSelect = 0;
  int m_nOverseas = 0;
  CString m_strOverseasText1, m_strOverseasText2;
  int m_nInitialQueryMode = 1;
  int m_nModeWidthDiff = 0;
  int m_nQueryMode = 1;
  CPtrArray m_arMovingControls;
  LONGLONG m_llDropDownTime = 0;  // yyyymmdd of the picker when its calendar opened
  int m_nGridAtStart = 0;
  int m_nX = 1;                   // running position while the controls are made
  int m_bAnyControl = 0;

  CXTRollOverButton* m_pShortcutBtn = nullptr;
  CXTRollOverButton* m_pGridBtn = nullptr;
  CJongCodeSelect* m_pSelector = nullptr;
  CXTRollOverButton* m_pAddSymbolBtn = nullptr;
  CXTRollOverButton* m_pDayBtn = nullptr;
  CXTRollOverButton* m_pWeekBtn = nullptr;
  CXTRollOverButton* m_pMonthBtn = nullptr;
  CXTRollOverButton* m_pMinuteBtn = nullptr;
  CChartMinPeriodCombo* m_pMinCombo = nullptr;
  CXTRollOverButton* m_pTickBtn = nullptr;
  CChartTickPeriodCombo* m_pTickCombo = nullptr;
  CColorBaseComboBox* m_pQueryKind = nullptr;
  CVCRangeNumEdit* m_pCountEdit = nullptr;
  CColorStatic* m_pCountUnit = nullptr;
  CColorBaseDateTime* m_pStartDate = nullptr;
  CColorStatic* m_pTilde = nullptr;
  CColorBaseDateTime* m_pEndDate = nullptr;
  COrderButton* m_pBuyBtn = nullptr;
  COrderButton* m_pSellBtn = nullptr;
  CXTRollOverButton* m_pApplyBtn = nullptr;
  CXTRollOverButton* m_pConfigBtn = nullptr;
  CPtrArray m_arOwned;            // every control and separator window, freed at the end
  CToolTipCtrl* m_pTips = nullptr;
};
