#pragma once
// The optimisation report's two-dimensional graph: results over the first parameter's
// values (the x axis, one point per value, labelled with the values), as circle markers or
// markers joined by lines; with a second parameter, one series per value of it. Series 1 to
// 11 take fixed colours, later ones repeatable colours of the seeded generator (modulo
// 255). While the user tracks a point, a legend at the plot's top left gives each series'
// value and result there.
//
// The lists are the caller's and must outlive the graph's building; the results are in the
// optimiser's order (for each first-parameter value, the second-parameter values in turn).
// A result of the most negative double is not available: it does not widen the value range
// and its legend reads "N/A". Built once by InitGraph, then redrawn from what it built.
#include <vector>

#include "stratlab/graphs/simulationgraph.h"

class STRATLAB_API COptimizedPointGraph : public CSimulationGraph {
 public:
  // One point of one series.
  struct SeriesPoint {
    double value;   // the second parameter's value
    double index;   // position of the first parameter's value, its x position
    double result;  // the most negative double when not available
  };

  COptimizedPointGraph();

  // The first parameter's values, the results and the second parameter's values or null,
  // each a list of pointers to double; nLineMode 1 joins the points by lines.
  void SetData(CPtrArray* pXValues, CPtrArray* pResults, CPtrArray* pZValues, int nLineMode);
  // The caption before the legend of the series (two parameters).
  void SetSeriesCaption(const CString& strCaption) { m_strSeriesCaption = strCaption; }
  // The caption before the value (one parameter).
  void SetPointCaption(const CString& strCaption) { m_strPointCaption = strCaption; }

  void DrawGraph(CDC* pDC) override;
  // Lays out, builds the points and draws them; nothing without first-parameter values or
  // results.
  void InitGraph() override;
  void ShowPointInfo(int nIndex, BOOL bErase) override;
  void DrawIndexAxis(CDC* pDC) override;
  void FitToView() override;
  void SetPointCount() override;
  void BuildPoints() override;
  void RecalcPositions() override;

  // The legend texts of the point at nIndex (the caption first), as ShowPointInfo writes
  // them; empty when nothing can be shown.
  std::vector<CString> LegendTexts(int nIndex) const;
  // The x-axis label of a first-parameter value: rounded to the report's decimals,
  // without trailing zeros or point.
  CString IndexLabel(double dValue) const;
  // The colour of series s (from 0), as last drawn.
  COLORREF SeriesColor(int s) const;

  int GetLineMode() const { return m_nLineMode; }
  const CPtrArray* GetXValues() const { return m_pXValues; }
  const CPtrArray* GetZValues() const { return m_pZValues; }
  const CPtrArray* GetResults() const { return m_pResults; }
  const CString& GetSeriesCaption() const { return m_strSeriesCaption; }
  const CString& GetPointCaption() const { return m_strPointCaption; }
  const std::vector<std::vector<SeriesPoint>>& GetSeriesPoints() const { return m_series; }

  static constexpr COLORREF kSeriesColors[11] = {0x800000, 0x00FF00, 0xFFFF00, 0xFF00FF, 0xCE0000, 0x008080,
                                                 0x00C800, 0x008000, 0x808000, 0x000080, 0x800080};

 protected:
  // k, the whole spacing (at least 1 pixel) the first visible point stands off the left.
  int Step() const;
  static double At(const CPtrArray* pList, INT_PTR i) { return *static_cast<const double*>(pList->GetAt(i)); }

  int m_nLineMode = 0;
  CPtrArray* m_pXValues = nullptr;
  CPtrArray* m_pZValues = nullptr;
  CPtrArray* m_pResults = nullptr;
  std::vector<std::vector<SeriesPoint>> m_series;
  std::vector<COLORREF> m_extraColors;  // series 12 and on, as last drawn
  CString m_strPointCaption;
  CString m_strSeriesCaption;
};
