#pragma once
// The charts of the option analysis: the expiration profit-and-loss chart (the checked
// legs' profit at expiry and at the scenario date over a range of underlying prices, with
// up to five sensitivity panes), the valuation chart of the second tab, and the property
// dialog of the profit chart's look.
#include <vector>

#include "greeks/pricing.h"
#include "miniplot/chartframe.h"
#include "optdesk/analysis.h"
#include "optdesk/analysissettings.h"
#include "widgetplus/buttons.h"
#include "widgetplus/combos.h"
#include "widgetplus/edits.h"
#include "widgetplus/layout.h"
#include "widgetplus/statics.h"

namespace miniplot {
class CChartControl;
class CContent;
}
class COptionBaseGrid;

#define IDD_OPT_CHART_PROPERTY 1262
#define IDD_OPT_CHART_BK_PAGE 1258
#define IDD_OPT_CHART_FONT_PAGE 1260
#define IDD_OPT_CHART_GRID_PAGE 1261
#define IDD_OPT_CHART_DISP_PAGE 1280
#define IDB_OPT_CHART_PROPERTY 1311
#define IDB_OPT_CHART_REFRESH 1312
#define IDS_OPT_CHART_CURVES 8420     // Delta|Gamma|Theta|Vega|Rho|到期盈亏|标的物|理论盈亏
#define IDS_OPT_CHART_LABELS 1313
#define IDS_OPT_CHART_STATUS 1314     // the remaining-days and volatility formats
#define IDS_OPT_CHART_AVERAGE_IV 1315
#define IDS_OPT_CHART_RANGE 1294
#define IDS_OPT_CHART_PREVIEW 60322
#define IDS_OPT_CHART_TABS 60629

// What the tab window keeps of the expiration chart while it is not shown.
struct PNL_CHART_STATE {
  double dLow = 0;
  double dHigh = 0;
  int bOwnerRange = 0;
  int bEditRange = 1;
  int nCheck[5] = {};
};

// One leg on the chart. Types: 0/1 futures bought/sold, 2/3 call, 4/5 put; -1 none.
struct PNL_CHART_ITEM {
  int nType = -1;
  int nDaysAfterNearest = 0;
  double dEntry = 0;
  int bLaterMonth = 0;
  double dLast = 0, dBid = 0, dAsk = 0;
  OPT_JONGINFO* pLeg = nullptr;
};

// The expiration profit-and-loss chart, page 0 of the chart tab window.
class OPTDESK_API COptExpirationPnLChart : public miniplot::CChartFrameWnd {
  DECLARE_DYNCREATE(COptExpirationPnLChart)
 public:
  enum { kPropertiesId = 1287, kRefreshId = 1288, kUnitId = 1296, kRangeId = 1297, kTildeId = 1298,
         kVolatilityId = 1299, kDaysId = 1300, kMinId = 1301, kMaxId = 1302, kCheckId = 5000, kChartId = 10001,
         kRefreshTimer = 3000, kMaxSteps = 200 };

  COptExpirationPnLChart();
  ~COptExpirationPnLChart() override;

  void SetOptScreenMode(int nMode);
  void SetCondition(OPT_PROPERTY* pCondition);
  void OnUpdateCondition(OPT_PROPERTY* pCondition, int bVolatilityOnly);
  void SetGridWnd(COptionBaseGrid* pGrid) { m_pGrid = pGrid; }
  int AddLegs(CPtrArray* pLegs);
  int AddLeg(OPT_JONGINFO* pLeg, double dEntry);
  int ModifyLeg(OPT_JONGINFO* pLeg, double dEntry);
  int RemoveLeg(OPT_JONGINFO* pLeg);
  int RemoveAllLegs();
  int SetFocusedLeg(OPT_JONGINFO* pLeg);
  void CheckUnderlying(OPT_JONGINFO* pLeg, int nMode);
  int SetDraw(int bDraw);
  void SetSiseData(const double* pRange, CPtrArray* pRecords, int nKind);
  void GetRangeState(PNL_CHART_STATE& state) const;
  void SetRangeState(PNL_CHART_STATE state);
  int GetNoDrawChart() const { return m_bNoDraw; }
  void Serialize(CArchive& ar) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

  void Refresh();
  void Recalculate();
  void DrawChart();
  void OnProperties();

  // Read by tests and the tab window.
  int GetPointCount() const { return m_nPoints; }
  unsigned GetStepMultiplier() const { return m_nStepMultiplier; }
  double GetPriceUnit() const { return m_dPriceUnit; }
  double GetLowest() const { return m_dLow; }
  double GetHighest() const { return m_dHigh; }
  // The underlying price of point i: the steps from the lowest price, with the strikes of
  // the option legs among them.
  double PriceAt(int i) const { return m_xs[static_cast<size_t>(i)]; }
  const std::vector<double>& GetExpiryProfit() const { return m_expiry; }
  const std::vector<double>& GetTheoryProfit() const { return m_theory; }
  // The position's sensitivity c (0 Delta to 4 Rho) at point i.
  double GetSensitivity(int i, int c) const { return m_sense[static_cast<size_t>(i) * 5 + c]; }
  // The per-leg value of curve c (0 expiry, 1 Delta to 5 Rho) of leg l at point i.
  double GetLegValue(int c, int i, int l) const { return m_legValues[c][i][l]; }
  int GetLegCount() const { return static_cast<int>(m_arrLegs.GetSize()); }
  PNL_CHART_ITEM* GetItem(int i) const { return static_cast<PNL_CHART_ITEM*>(m_arrLegs[i]); }
  int HasOption() const { return m_bHasOption; }
  int GetDrawEnabled() const { return m_bDrawEnabled; }
  OPT_CHART_SETTING& Settings() { return m_setting; }
  CColorNumEdit& MinEdit() { return m_editMin; }
  CColorNumEdit& MaxEdit() { return m_editMax; }
  CColorCheckBox& PaneCheck(int i) { return m_checks[i]; }
  CXTRollOverButton& PropertiesButton() { return m_btnProperties; }
  CXTRollOverButton& RefreshButton() { return m_btnRefresh; }
  CString GetDaysText() const;
  CString GetVolatilityText() const;

  // Payoff at expiry of one leg type at x, before the multiplier.
  static double ExpiryValue(int nType, double x, double dStrike, double dBase, int nQty);
  static int LegType(const CODE_TABLE* pCode, int nSide);
  // A double that is no value: +infinity, NaN or the smallest normal double.
  static int IsInvalid(double x);

 protected:
  // Runs the property dialog on the record (a test answers it); IDOK or IDCANCEL.
  virtual INT_PTR RunPropertyDialog(class COptProfitChartPropertyDlg& dlg);
  // The interest setting of the main frame, / 1000.
  static double AskInterest();

  int Accept(OPT_JONGINFO* pLeg);
  void UpdateRemainingDays();
  double Volatility() const;
  double LegTheory(const PNL_CHART_ITEM& item, double x, int bNearest);
  double LegExpiry(const PNL_CHART_ITEM& item, double x, double dBase) const;
  double BasePrice(const PNL_CHART_ITEM& item) const;
  void LegSensitivities(const PNL_CHART_ITEM& item, double x, double dRate, double* pOut);
  void FillInput(DERIVATIVE_PRICING_INPUT_VALUES& in, const CODE_TABLE& code, double x, int nDays, double dRate) const;
  void ShowRange();
  void ApplyCanvasStyle();
  void AddPane(int k, int c);
  void LayoutRow(int cx);
  COLORREF FrameBackColor() const override;
  void EnableRangeControls(int bEnable);
  void ClearComputed();
  void FreeLegs();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPropertiesButton();
  afx_msg void OnRefreshButton();
  afx_msg void OnPaneCheck(UINT nID);
  DECLARE_MESSAGE_MAP()

 protected:
  OPT_UNDERLYING_INFO* m_pUnderlying = nullptr;
  int m_nScreenMode = 0;
  CXTRollOverButton m_btnProperties;
  CXTRollOverButton m_btnRefresh;
  CColorStatic m_stVolatility;
  CColorStatic m_stDays;
  CColorCheckBox m_checks[5];
  CColorStatic m_stUnit;
  CColorStatic m_stRange;
  CColorStatic m_stTilde;
  CColorNumEdit m_editMin;
  CColorNumEdit m_editMax;
  double m_dInterest = 0;
  COptionBaseGrid* m_pGrid = nullptr;
  CPtrArray m_arrLegs;
  double m_lastEdit[2] = {0, 0};
  OPT_JONGINFO* m_pFocused = nullptr;
  OPT_CHART_SETTING m_setting{};
  OPT_PROPERTY* m_pCondition = nullptr;
  std::vector<double> m_sense;  // point count x 5
  int m_bOwnerRange = 0;
  int m_bHasOption = 0;
  double m_dLow = 0, m_dHigh = 0;
  int m_bNoDraw = 0;
  int m_nPoints = 0;
  unsigned m_nStepMultiplier = 1;
  std::vector<double> m_xs;  // the prices of the points, ascending
  std::vector<double> m_theory;
  std::vector<double> m_expiry;
  double m_dPriceUnit = 1;
  // [curve][point][leg]: 0 expiry, 1 Delta to 5 Rho.
  std::vector<std::vector<double>> m_legValues[6];
  CPtrArray m_arrSise;  // owned OPT_SISE_DATA copies
  int m_bEditRange = 0;
  CDerivativePricingingLib m_pricing;
  int m_bDrawEnabled = 1;
  int m_nRangeDecimals = 0;
  int m_nMinDays = 0;
  int m_bMixed = 0;
  CString m_strDays;
  CString m_strVolatility;
};

// One minute of one leg or of the whole position. Time key: date x 1000000 + HHMMSS of the
// bar's minute end; 0 is now.
struct VAL_POINT {
  double dTime = 0;
  int nRemainDays = 0;
  double dPrice = 0;
  double dProfit = 0;
  double dIV = 0;
  double dDelta = 0, dGamma = 0, dTheta = 0, dVega = 0, dRho = 0;
  double dSpread = 0;
};

// One leg of the valuation chart: its bars, newest first, and its point at the latest price.
struct VAL_ITEM {
  OPT_JONGINFO* pItem = nullptr;
  std::vector<VAL_POINT> bars;
  VAL_POINT current;
};

namespace optdesk {
// The time key of a bar or tick stamped HHMMSS on a date: one minute after the stamp.
OPTDESK_API double ValuationTimeKey(int nDate, int nHhmmss);
// The value of a series kind: -1 profit, 0 to 4 Delta to Rho, 5 implied volatility, 6 spread.
OPTDESK_API double SeriesValue(const VAL_POINT& point, int nKind);
// The position's totals at a time key (0: the legs' current points) over the ticked legs.
OPTDESK_API VAL_POINT PositionTotals(const std::vector<VAL_ITEM*>& legs, double dTime);
}  // namespace optdesk

// The second chart tab: the ticked legs' profit through the trading day from one-minute
// bars (TR 1123) and then live, with optional panes of the position's greek totals, the
// average implied volatility and the sold-minus-bought volatility spread.
class CCurPriceUpdateRcvThread;
class CColorCheckBox;
class OPTDESK_API CValuationChartWnd : public CWnd {
  DECLARE_DYNCREATE(CValuationChartWnd)
 public:
  enum { kCheckId = 10217, kSeriesCount = 7 };
  CValuationChartWnd();
  ~CValuationChartWnd() override;

  virtual COLORREF GetSeriesColor(int nIndex);
  virtual void AddSeriesPoints(miniplot::CContent* pContent, int nCount, const VAL_POINT* pPoints, int nKind);

  void SetCondition(OPT_PROPERTY* pCondition);
  void OnUpdateCondition(OPT_PROPERTY* pCondition);
  void SetUnderlying(CODE_TABLE* pCode);
  void SetSelection(const CUIntArray& selection);
  void GetSelection(CUIntArray& selection) const { selection.Copy(m_selection); }
  int AddItem(void* pLeg);
  void ResetAndRequest();
  int RemoveItem(void* pLeg);
  int RemoveAll();
  void SetDraw(int bDraw);
  void Serialize(CArchive& ar) override;

  miniplot::CChartControl* GetChartControl() const { return m_pChart; }
  CColorCheckBox* GetCheck(int nKind) const { return nKind >= 0 && nKind < kSeriesCount ? m_checks[nKind] : nullptr; }
  const std::vector<VAL_ITEM*>& GetLegs() const { return m_legs; }
  int GetOutstanding() const { return m_nOutstanding; }
  int GetPricedCount() const { return m_nPriced; }
  const VAL_POINT& GetTotals() const { return m_totals; }
  CCurPriceUpdateRcvThread* GetThread() const { return m_pThread; }
  // The name of a series' content: -1 the profit, 0 to 6 the totals.
  static CString SeriesName(int nKind);
  // A tick handled as the receiver thread's batch handles it (the record's body).
  void ApplyTick(const char* pTick);

 protected:
  void RequestBars(CODE_TABLE* pCode, int bUnderlying);
  void ReadBars(const BYTE* pBody, long nLength);
  void PricePoint(VAL_ITEM& leg, VAL_POINT& point);
  void BuildChart();
  void AddSeries(const CString& name, int nPane, int nKind, int nColor, const std::vector<VAL_POINT>& points);
  void Register(CODE_TABLE* pCode, int bOn);
  void UnregisterAll();
  void ClearData();
  double UnderlyingAt(double dTime) const;
  VAL_ITEM* FindLeg(const OPT_JONGINFO* pLeg) const;
  bool Requested(const CODE_TABLE* pCode) const;
  void Status(const CString& text);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnReceiveData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPriceNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSeriesCheck(UINT nID);
  DECLARE_MESSAGE_MAP()

  CScreenBase* m_pScreen = nullptr;
  miniplot::CChartControl* m_pChart = nullptr;
  CColorCheckBox* m_checks[kSeriesCount] = {};
  int m_nTradingDate = 0;
  double m_dInterest = 0;
  std::vector<VAL_ITEM*> m_legs;
  CPtrArray m_arrRegistered;
  CPtrArray m_arrRequested;
  CUIntArray m_selection;
  std::vector<VAL_POINT> m_points;
  VAL_POINT m_totals;
  std::vector<std::pair<double, double>> m_underlyingBars;  // newest first
  std::pair<double, double> m_currentUnderlying{0, 0};
  int m_bUnderlyingRequested = 0;
  CODE_TABLE* m_pUnderlying = nullptr;
  CDerivativePricingingLib m_pricing;
  int m_bRequesting = 0;
  int m_nOutstanding = 0;
  CCurPriceUpdateRcvThread* m_pThread = nullptr;
  int m_bBusy = 0;
  OPT_PROPERTY m_condition;
  int m_bDraw = 0;
  int m_nPriced = 0;  // legs' points priced with IV and greeks, for the tests
};

// ---- The property dialog --------------------------------------------------------------------

class OPTDESK_API COptProfitChartPropBkPage : public CChartLookBkPage {
 public:
  COptProfitChartPropBkPage();
};

namespace optdesk {

// The font page's sample: the preview text in the chosen font on a background.
class OPTDESK_API CFontPrevViewWnd : public CChartLookPreview {
 public:
  BOOL Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParent);
  void DrawPreview(COLORREF clrBack, const OPT_CHART_FONT& font);

 protected:
  CString m_strClass;
};

class OPTDESK_API COPBProfitChartPropFontPage : public CChartLookFontPage {
 public:
  COPBProfitChartPropFontPage();
  virtual COLORREF GetPreviewBkColor(int nFlag);
  void DrawPreview() override;

  CFontPrevViewWnd m_preview;
  int m_nPreviewFlag = 0;

 protected:
  void CreatePreview(const CRect& rc) override;
  afx_msg void OnFaceEditUpdate();
  DECLARE_MESSAGE_MAP()
};

class OPTDESK_API COPBProfitChartPropGridPage : public CChartLookGridPage {
 public:
  COPBProfitChartPropGridPage();
};

class OPTDESK_API COPBProfitChartPropDispPage : public CPropertyPage {
 public:
  COPBProfitChartPropDispPage();
  OPT_CHART_LINE m_lines[10]{};
  CComboBox m_list;                // 10077
  CTivColorPicker m_pickers[5];    // 1274, 1275, 1276, 1277, 1278
  CLineStyleComboBox m_styles[5];  // rows 1 to 5
  CLineWeightComboBox m_weights[5];
  // The entry that row 1 shows: 0 expiry, 1 to 5 Delta to Rho; -1 none.
  OPT_CHART_LINE* SelectedEntry();
  void ShowSelected();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnListChange();
  afx_msg void OnRowOneStyle();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
};

}  // namespace optdesk

class OPTDESK_API COptProfitChartPropertyDlg : public CChartLookDialog {
 public:
  COptProfitChartPropertyDlg(int nMode, CWnd* pParent);
  ~COptProfitChartPropertyDlg() override;

  COptProfitChartPropBkPage m_bkPage;
  optdesk::COPBProfitChartPropFontPage m_fontPage;
  optdesk::COPBProfitChartPropGridPage m_gridPage;
  optdesk::COPBProfitChartPropDispPage m_dispPage;
  int m_nMode;
  OPT_CHART_SETTING m_setting{};

  // The page last active when a dialog closed or switched.
  static int s_nLastPage;
  void CollectPages();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

