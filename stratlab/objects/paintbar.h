#pragma once
// The PaintBar (object kind 156): an emphasis formula that repaints the bars where its
// condition holds. Over the price chart, on its scale, each marked bar gets a vertical line
// from plot 0's value to plot 1's in plot 0's pen; with four plots also a tick to the left
// at plot 2's value and one to the right at plot 3's, each a bar body long. Any other plot
// count draws nothing. Its block, loading and archive are the ShowMe's.
#include "stratlab/objects/indicatorbase.h"

struct SHOWME;

class STRATLAB_API CPaintBar : public CIndicatorBase {
 public:
  explicit CPaintBar(const _FORMULA_BASICINFO& formula, CStock* pStock = nullptr);

  SHOWME* GetShowMeBlock() const;
  CPtrArray* GetPlotProperties() override;
  FormulaScale* GetScaleSetting() override;
  FormulaHeader* GetFormulaHeader() override;
  int GetPaintBarStyleCode() override { return 1; }

  int LoadFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) override;
  int ReapplyFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) override;
  int EditProperty(CCanvas* pCanvas) override;

  void Draw(CDC* pDC) override;
  void DrawPaintBar(CDC* pDC, const PLOT_RESULT& point, const FormulaPlotProperty* pProperty, int x,
                    int nPosition) override;
  // The painted segment of the bar, with a margin of plot 0's width and at least 3.
  CDrawObject* HitTestSeries(int x, int y, int nPosition, int nBarX) override;
  void GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) override;
  void AppendDataTip(int nIndex, LONGLONG llStamp, CString* pText) override;
  // String 62651.
  CString GetColumnTitle();
  void Serialize(CArchive& ar) override;

 private:
  // Whether the results hold 2 or 4 plots.
  bool HasPaintedPlots() const;
  const CArrayEx<PLOT_RESULT>* PointsOf(int nPlot) const;
  const FormulaPlotProperty* PropertyOf(int nPlot);
  void DrawTickMark(CDC* pDC, int x, const PLOT_RESULT& point, const FormulaPlotProperty* pProperty, int nLength,
                    bool bRight);
};
