#pragma once
// CIndicatorBase: the formula objects that show plots (indicator, ShowMe, PaintBar). It runs
// the formula over the price series, lays out which part of each plot is visible, draws every
// plot in its style, computes the y range by the scale mode without rescanning on a scroll,
// answers hit tests, selection marks and value texts, and offers plot values to tools.
//
// Style codes are the class's: each style query answers the code the plot properties use
// for it, or -1 when the class does not offer the style.
#include <climits>

#include "stratlab/objects/formulachart.h"

class CBasicChart;
class CDWordArray;
class CStringArray;
class CTivException;
struct FormulaPlotProperty;
struct FormulaScale;
struct SysLangPlotResults;

// The value GetPlotValue answers without one: 1929 x 2^53.
constexpr double kPlotValueNone = 1929.0 * 9007199254740992.0;
// The two marks of a missing point: 2^64 and 3841 x 2^52.
constexpr double kPlotMissing = 18446744073709551616.0;
constexpr double kPlotMissingAlt = 3841.0 * 4503599627370496.0;
inline bool IsPlotMissing(double dValue) { return dValue == kPlotMissing || dValue == kPlotMissingAlt; }

// Which points of one plot fall into the view, and its valid neighbours outside it.
struct PLOT_LAYOUT {
  int firstIndex = -1;
  int lastIndex = -1;
  double prevValue = kPlotMissing;
  int prevPosition = -1;
  int prevX = -1;
  int prevIndex = -1;
  double nextValue = kPlotMissing;
  int nextPosition = -1;
  int nextX = -1;
  int nextIndex = -1;
  int firstPosition = -1;
  int lastPosition = -1;
};

class STRATLAB_API CIndicatorBase : public CFormulaChart {
 public:
  CIndicatorBase(int nObjectKind, const _FORMULA_BASICINFO& formula, CStock* pStock = nullptr);
  ~CIndicatorBase() override;

  // ---- Runs ----
  // The full run: the result list, or null without bars or when the formula cannot run now.
  // Compile and run errors throw CTivException.
  CPtrArray* Calculate();
  // An update run of kind 1 (last bar) or 2 (appended bars); other kinds give null.
  CPtrArray* CalculateUpdate(int nKind, int nFirst, int nSecond);
  int ModifyCheckFormula() override;
  int NotifyStockDynamicListChange(int bShowErrors) override;
  int UpdateStockDynamicList(int nKind, int nFirst, int nSecond) override;
  void ModifyChartInfo(const char* lpszPath) override;
  void SetDefaultInfo() override;
  // Real-time failures since the last success, shown once and then counted.
  int GetUpdateFailureCount() const { return m_nUpdateFailures; }

  // ---- Style codes (-1: not offered) ----
  virtual FormulaScale* GetScaleSetting() { return nullptr; }
  virtual int GetLineStyleCode() { return -1; }
  virtual int GetHistogramStyleCode() { return -1; }
  virtual int GetDotStyleCode() { return -1; }
  virtual int GetCrossStyleCode() { return -1; }
  virtual int GetMark4StyleCode() { return -1; }
  virtual int GetMark5StyleCode() { return -1; }
  virtual int GetMark6StyleCode() { return -1; }
  virtual int GetMark7StyleCode() { return -1; }
  virtual int GetPaintBarStyleCode() { return -1; }
  virtual int GetPatternStyleCode() { return -1; }
  virtual int GetStepStyleCode() { return -1; }

  // ---- Queries ----
  // Plot 0, 1 or 2 (ids 10 to 12) at the bar of the key, with its shift; 2^64 without one.
  virtual double GetPlotValueById(LONGLONG llStamp, int nPlotId);
  // The value of the result with the id n bars back from its last point.
  double GetPlotValue(int nResultId, int n);
  // Keys of the leftmost and rightmost visible plotted bars; 0 when none is visible.
  int GetPlotKeyRange(LONGLONG* pFirst, LONGLONG* pLast);
  // Min and max with shift of plot id - 10 between two keys; 0 when nothing was found.
  int GetRangeBetween(LONGLONG llFirst, LONGLONG llLast, double* pLow, double* pHigh, int nPlotId) override;
  // Names and ids (10 + i) of the plots; the caller owns the list and its entries.
  CObList* GetValueNames() override;
  int SetColor(COLORREF clr, CCanvas* pCanvas) override;
  COLORREF GetColor() override;
  int GetPriceFormat() override;
  CODE_INFO* GetCodeInfo() override;
  int IsLogScale() override;
  void SetFlatValue(double dValue) override;
  int GetFlatFlag() const { return m_bFlat; }
  double GetFlatValue() const { return m_dFlatValue; }
  int PushScale(int nDepth, double dSpacing, int bAutoFit, int nScaleMode, double dViewLow, double dViewHigh,
                double dNewLow, double dNewHigh) override;
  int PopScale() override;
  // Index of the series' bar with the key (the working key slot); -1 for 0 or a miss.
  int FindBarByKey(LONGLONG llStamp);
  // Value texts of every drawn plot at a bar; 1 when a value was found.
  int GetPlotValueTexts(LONGLONG llStamp, int nBarIndex, CStringArray* pNames, CStringArray* pTexts,
                        CDWordArray* pColors);
  // Merges the object with the other object's scale group; nothing for null.
  void ApplyPlotProperty(CChartObject* pOther);
  int ValueToPercentY(double dValue, float fShift);

  // ---- What the pane's value tags read ----
  // One plot's settings and values for the tags: colour, width, shown, shown on the axis.
  int GetPlotCount();
  const FormulaPlotProperty* GetPlotProperty(int nPlot);
  const CArrayEx<PLOT_RESULT>* GetPlotPoints(int nPlot);
  int GetDecimals() { return GetPriceFormat(); }
  int GetBarCount() const;
  int ValueToY(double dValue, int nLineWidth);

  // ---- Layout, range, drawing ----
  void LayoutPlots();
  const CPtrArray& GetLayouts() const { return m_Layouts; }
  void CalcRange() override;
  // How many points the last range computation scanned (for the scroll path).
  long GetScannedPointCount() const { return m_nScanned; }
  void DrawPlot(CDC* pDC, const SysLangPlotResults* pResult, const FormulaPlotProperty* pProperty,
                const PLOT_LAYOUT* pLayout);
  // Plot i by its layout, when the result has values and neither it nor the property hides it.
  void DrawShownPlot(CDC* pDC, const SysLangPlotResults* pResult, const FormulaPlotProperty* pProperty, INT_PTR i);
  virtual void DrawLineSegment(CDC* pDC, const PLOT_RESULT& point, const FormulaPlotProperty* pProperty, int x,
                               int* pMove);
  virtual void DrawHistogramBar(CDC* pDC, const PLOT_RESULT& point, const FormulaPlotProperty* pProperty, int x,
                                int nPosition, int nWidth);
  virtual void DrawPointMark(CDC* pDC, const PLOT_RESULT& point, const FormulaPlotProperty* pProperty, int x,
                             int nWidth, int* pStepEnd);
  virtual void DrawPaintBar(CDC*, const PLOT_RESULT&, const FormulaPlotProperty*, int, int) {}
  virtual void DrawPatternMark(CDC*, const PLOT_RESULT&, const FormulaPlotProperty*, int, int) {}
  void DrawTracker(CDC* pDC) override;
  void DrawTrackerMark(CDC* pDC, int x, LONGLONG llStamp, int nIndex) override;
  CDrawObject* HitTestSeries(int x, int y, int nPosition, int nBarX) override;

 protected:
  // The main chart's bars with the x mapping's positions, or null.
  CBasicChart* MainChart() const;
  // The plot's displacement and shift from its property.
  static int Displacement(const FormulaPlotProperty* pProperty);
  static float Shift(const FormulaPlotProperty* pProperty);
  const PLOT_LAYOUT* LayoutAt(int nPlot) const;
  void FreeLayouts();
  // Shows a run error in the canvas's box.
  void ShowRunError(CTivException* e);

 private:
  int ScanLastPoint(double* pMin, double* pMax);
  int ScanLayouts(double* pMin, double* pMax, int nFrom, int nCount);
  int ScanAllLayouts(double* pMin, double* pMax);
  // Widens [*pMin, *pMax] by each shown plot's points range(result, layout, first, last) picks;
  // 1 when any had a value.
  template <class Range>
  int ScanPlots(double* pMin, double* pMax, Range range);
  int PlotIndexAtBar(int nPlot, int nDataIndex) const;

  CPtrArray m_Layouts;  // PLOT_LAYOUT, owned
  int m_bFlat = 0;
  double m_dFlatValue = kPlotMissing;
  int m_nUpdateFailures = 0;
  long m_nScanned = 0;
  int m_nViewFirst = INT_MIN;  // the data range of the last layout
  int m_nViewLast = INT_MIN;
};

// The plot objects that offer the indicator's nine styles under the same codes (the indicator
// and the ShowMe; the bar-pattern ShowMe withdraws them again).
class STRATLAB_API CIndicatorStyleChart : public CIndicatorBase {
 public:
  using CIndicatorBase::CIndicatorBase;

  int GetLineStyleCode() override { return 0; }
  int GetHistogramStyleCode() override { return 1; }
  int GetDotStyleCode() override { return 2; }
  int GetCrossStyleCode() override { return 3; }
  int GetMark4StyleCode() override { return 4; }
  int GetMark5StyleCode() override { return 5; }
  int GetMark6StyleCode() override { return 6; }
  int GetMark7StyleCode() override { return 7; }
  int GetStepStyleCode() override { return 8; }
};
