#pragma once
// The position book's expiration profit-and-loss chart: over a range of underlying prices,
// volatilities or remaining days it draws the checked positions' profit at expiry, their
// theoretical profit today, each leg, the zero line and the underlying's price, or one of
// their sensitivities, on the small chart control under a strip of radios, lists, buttons
// and range boxes; it recalculates itself every 30 seconds while it has points.
#include <vector>

#include "greeks/pricing.h"
#include "miniplot/chartframe.h"
#include "autopanel/positionbook.h"
#include "positionbook/positiongrid.h"
#include "positionbook/chartpropertydlg.h"
#include "widgetplus/buttons.h"
#include "widgetplus/combos.h"
#include "widgetplus/edits.h"
#include "widgetplus/statics.h"


#define IDS_OPB_CHART_CURVES 8420  // Delta|Gamma|Theta|Vega|Rho|到期盈亏|标的物|理论盈亏
#define IDS_OPB_CHART_STRIP 1294   // the strip's captions and list items
#define IDS_OPB_CHART_DAYS 1314    // the remaining-days text
#define IDB_OPB_CHART_PROPERTY 1311
#define IDB_OPB_CHART_REFRESH 1312

namespace autopanel {

// A double that stands for no value: +infinity, the smallest normal double or NaN.
AUTOPANEL_API bool IsMissingValue(double x);

// One leg. Types 0/1 futures long/short, 2/3 call, 4/5 put; -1 none.
struct OPB_CHART_LEG {
  int nType = -1;
  int nRemainDays = 0;
  double dEntry = 0;
  int bEarliestMonth = 0;
  double dPrice = 0;
  double dAsk = 0;
  double dBid = 0;
  OPB_ITEM* pItem = nullptr;
};

class AUTOPANEL_API COPBExpirationPnLChart : public miniplot::CChartFrameWnd {
  DECLARE_DYNCREATE(COPBExpirationPnLChart)
 public:
  enum {
    kPropertiesId = 1287, kRefreshId = 1288, kProfitRadioId = 1290, kSensitivityRadioId = 1291, kXListId = 1292,
    kYListId = 1293, kXLabelId = 1295, kYLabelId = 1296, kRangeLabelId = 1297, kTildeId = 1298, kDaysId = 1299,
    kStartBoxId = 1301, kEndBoxId = 1302, kChartId = 10000, kRefreshTimer = 3000, kRefreshPeriod = 30000,
    kStripHeight = 53, kMaxCount = 200
  };
  // X choices and curve kinds.
  enum { kXUnderlying = 0, kXVolatility = 1, kXRemaining = 2 };

  COPBExpirationPnLChart();
  ~COPBExpirationPnLChart() override;

  // ---- Called by the main window and the chart pane (virtual: the book's tests record them) ----
  virtual void SetGridWnd(COPBBaseGrid* pGrid) { m_pGrid = pGrid; }
  virtual void SetProperty(OPB_PROPERTY* pProperty) { m_pProperty = pProperty; }
  virtual int SetItems(CPtrArray* pItems);
  virtual int AddItem(OPB_ITEM* pItem, double dEntry);
  virtual int RemoveItem(OPB_ITEM* pItem);
  virtual int ModifyItem(OPB_ITEM* pItem, double dEntry);
  virtual int ClearItems();
  virtual void CheckUnderlying(OPB_ITEM* pItem, int nFlag);
  virtual int SetFocusedItem(OPB_ITEM* pItem);
  virtual void ApplyQuotes(CPtrArray* pList, int nKind);
  virtual void SetActive(int bActive);
  virtual void UpdateVolatilityValue() {}
  virtual int GetNoDrawFlag() const { return m_bNoDraw; }

  // ---- Work, also driven by tests ----
  void Recalculate();
  void Calculate();
  void EvaluatePoints(int bFlag);
  void DrawChart(int bFlag);
  void OnProperties();

  BOOL PreTranslateMessage(MSG* pMsg) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

  // Payoff at expiry of a leg type at x with exit price p and quantity q, times the
  // multiplier m.
  static double ExpiryValue(int nType, double x, double dStrike, double p, int q, double m);

  // ---- Read by tests ----
  int GetPointCount() const { return m_nPoints; }
  unsigned GetStride() const { return m_nStride; }
  double GetStep() const { return m_dStep; }
  double GetRangeStart() const { return m_dStart; }
  double GetRangeEnd() const { return m_dEnd; }
  double XAt(int i) const { return m_dStart + i * static_cast<double>(m_nStride) * m_dStep; }
  const std::vector<double>& GetExpirySums() const { return m_expiry; }
  const std::vector<double>& GetTheoreticalSums() const { return m_theoretical; }
  // Greek g (0 delta .. 4 rho) summed at point i.
  double GetGreekSum(int i, int g) const { return m_greeks[static_cast<size_t>(i) * 5 + g]; }
  // The value of leg l at point i in list k (0 expiry, 1 delta .. 5 rho).
  double GetLegValue(int k, int i, int l) const { return m_lists[k][static_cast<size_t>(i) * m_nListLegs + static_cast<size_t>(l)]; }
  // The points held in list k.
  size_t GetListSize(int k) const { return m_nListLegs != 0 ? m_lists[k].size() / m_nListLegs : 0; }
  int GetLegCount() const { return static_cast<int>(m_legs.GetSize()); }
  OPB_CHART_LEG* GetLeg(int i) const { return static_cast<OPB_CHART_LEG*>(m_legs[i]); }
  OPB_UNDERLYING* GetUnderlying() const { return m_pUnderlying; }
  int HasOptions() const { return m_bHasOptions; }
  int GetActive() const { return m_bActive; }
  int GetAutoRange() const { return m_bAutoRange; }
  int GetTypedRange() const { return m_bTypedRange; }
  int GetXChoice() const { return m_nXChoice; }
  int GetSnapshotCount() const { return static_cast<int>(m_snapshot.GetSize()); }
  const OPB_SISE_DATA* GetSnapshot(int i) const { return static_cast<const OPB_SISE_DATA*>(m_snapshot[i]); }
  int GetCalculations() const { return m_nCalculations; }
  CString GetDaysText() const;
  double GetRateBase() const { return m_dRateBase; }
  OPB_CHART_PROPERTY& Display() { return m_display; }
  CColorRadio& ProfitRadio() { return m_radioProfit; }
  CColorRadio& SensitivityRadio() { return m_radioSensitivity; }
  CColorComboBox& XList() { return m_listX; }
  CColorComboBox& YList() { return m_listY; }
  CColorNumEdit& StartBox() { return m_editStart; }
  CColorNumEdit& EndBox() { return m_editEnd; }
  CXTRollOverButton& PropertiesButton() { return m_btnProperties; }
  CXTRollOverButton& RefreshButton() { return m_btnRefresh; }

 protected:
  // Runs the property dialog; IDOK or IDCANCEL (tests answer it).
  virtual INT_PTR RunPropertyDialog(COPBProfitChartPropertyDlg& dlg) { return dlg.DoModal(); }
  // The main frame's interest setting (WM_TIV_GET_CD_INTEREST) / 1000.
  static double AskRateBase();

  int AcceptItem(OPB_ITEM* pItem);
  void SetLegType(OPB_CHART_LEG& leg) const;
  OPB_CHART_LEG* FindLeg(const OPB_ITEM* pItem, INT_PTR* pIndex = nullptr) const;
  void RemoveAllLegs();
  void ForgetChart();
  void FreePointData();
  void AutomaticRange();
  void ReadRangeBoxes();
  void SetRangeBoxes(double dStart, double dEnd, int nDecimals);
  void CalculatePass();
  void UpdateRemainingDays();
  double Volatility(int bGreeks) const;
  double ExitPrice(const OPB_CHART_LEG& leg) const;
  double LegExpiry(const OPB_CHART_LEG& leg, double x) const;
  // What one evaluation reads of a leg's symbol once: the pricing input, days, multiplier.
  struct LegInputs {
    const OPB_CHART_LEG* pLeg = nullptr;
    const CODE_TABLE* pCode = nullptr;
    DERIVATIVE_PRICING_INPUT_VALUES in;
    int nSymbolDays = 0;
    double dMultiplier = 0;
    double dFuturesDelta = 1;
  };
  LegInputs PrepareLeg(const OPB_CHART_LEG& leg, double dRate) const;
  double TheoreticalPnL(double x, LegInputs& leg, int bFlag, double dVolatility);
  void LegGreeks(double x, LegInputs& leg, double dVolatility, double* pOut);
  void ApplyDisplaySettings();
  void DrawCurves(int nKind);
  void EnableStrip(int bLegs);
  void LayoutControls(int cx);
  COLORREF FrameBackColor() const override;
  int IsSensitivity() const;
  // A '|' field of one of the chart's strings, loaded once.
  CString Field(UINT nId, int nField);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPropertiesButton();
  afx_msg void OnRefreshButton();
  afx_msg void OnProfitRadio();
  afx_msg void OnSensitivityRadio();
  afx_msg void OnListChange();
  DECLARE_MESSAGE_MAP()

  CColorRadio m_radioProfit;
  CColorRadio m_radioSensitivity;
  CColorStatic m_stX;
  CColorStatic m_stY;
  CColorComboBox m_listX;
  CColorComboBox m_listY;
  CXTRollOverButton m_btnProperties;
  CXTRollOverButton m_btnRefresh;
  CColorStatic m_stRange;
  CColorNumEdit m_editStart;
  CColorStatic m_stTilde;
  CColorNumEdit m_editEnd;
  CColorStatic m_stDays;

  double m_dRateBase = 0;
  int m_bAutoRange = 1;
  int m_bTypedRange = 0;
  COPBBaseGrid* m_pGrid = nullptr;
  OPB_PROPERTY* m_pProperty = nullptr;
  CPtrArray m_legs;
  OPB_ITEM* m_pFocused = nullptr;
  OPB_CHART_PROPERTY m_display{};
  OPB_UNDERLYING* m_pUnderlying = nullptr;
  double m_dStart = 0;
  double m_dEnd = 0;
  int m_bRemainingRange = 0;
  int m_bHasOptions = 0;
  int m_bNoDraw = 0;
  CPtrArray m_snapshot;  // owned copies
  CDerivativePricingingLib m_pricing;
  int m_bActive = 1;
  int m_nRangeDecimals = 0;
  int m_nXChoice = 0;

  int m_nPoints = 0;
  unsigned m_nStride = 1;
  double m_dStep = 1.0;
  std::vector<double> m_theoretical;
  std::vector<double> m_expiry;
  std::vector<double> m_greeks;  // five per point
  // [list][point x legs + leg]: 0 expiry, 1 delta .. 5 rho.
  std::vector<double> m_lists[6];
  size_t m_nListLegs = 0;
  int m_nCalculations = 0;
  CString m_strDays;
  CMap<UINT, UINT, CString, const CString&> m_texts;
};

}  // namespace autopanel
