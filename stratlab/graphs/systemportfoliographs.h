#pragma once
// The three graphs of the portfolio report's graph page over the portfolio's period rows
// (GRAPH_PERIOD_PROFIT of days, weeks or months): the accumulated profit as a thick red line
// with a thin line per ticked strategy, the profit or loss of each period as bars beside
// those of one chosen strategy, and the drawdown below the running peak as a red area over
// the chosen strategy's blue one. The portfolio rows are the graph's item array; each
// strategy's rows come from the graph page (the graph's parent) and are placed on the
// portfolio's periods by date.
#include <vector>

#include "stratlab/graphs/simulationgraph.h"

class CSystemPortfolioGraphView;

// What the three share: the portfolio's points, the strategies' points, the boundary gaps,
// the common drawing frame and the search for a strategy's first visible point.
class STRATLAB_API CSystemPortfolioGraph : public CSimulationGraph {
 public:
  CSystemPortfolioGraph();
  ~CSystemPortfolioGraph() override;

  void BuildPoints() override;
  // Redraws from the built points when the strategies' points are built too.
  void Redraw(int nReason) override;
  // By date: the base's fit and placement.
  void FitToView() override { CTiv2DGraph::FitToView(); }
  void RecalcPositions() override { CTiv2DGraph::RecalcPositions(); }

  // Draws one strategy's series.
  virtual void DrawStrategy(CDC* pDC, int nStrategy) = 0;
  // Where in a strategy's points drawing starts: 0 without strategy points or positions, -1
  // for a strategy without points or when no point lies on the first visible index; else the
  // point on it, one earlier past the second point.
  virtual int FindStrategyStart(int nStrategy);

  // The strategy drawn beside the total (-1 none); the profit/loss and drawdown graphs.
  void SetStrategyIndex(int nStrategy) { m_nStrategy = nStrategy; }
  int GetStrategyIndex() const { return m_nStrategy; }

  int GetStrategyCount() const { return static_cast<int>(m_strategies.size()); }
  int GetStrategyPointCount(int nStrategy) const;
  const PointValue* GetStrategyPoints(int nStrategy) const;
  // The graph page, or null when the parent is another window.
  CSystemPortfolioGraphView* GetGraphView() const;
  // The y pixel of a value on the value axis.
  int YOf(double dValue) const;

  // The drawdown of each value of a series below its running peak (0 at a new peak; losses
  // at the start count from zero).
  static std::vector<double> DrawDowns(const std::vector<double>& values);

 protected:
  // The value of a row: the accumulated profit, the period's profit or the drawdown.
  virtual int ValueKind() const = 0;
  // The left of the first point: plot left + at least 1 (accumulated profit) or half a
  // spacing (the others).
  virtual int FirstX() const;
  // Completes the value range once every point is in.
  virtual void CompleteRange();
  // The common prelude: value axis and its caption, date axis and its caption, clip.
  void DrawFrame(CDC* pDC, int nCaption);
  // Whether the strategy's points reach outside the visible range.
  BOOL OutsideVisible(int nStrategy) const;
  // A filled area of points from zero (the drawdown graph).
  void FillArea(CDC* pDC, const PointValue* pPoints, int nCount, BOOL bStrategy, COLORREF clr);
  void DrawZeroLine(CDC* pDC);

  enum { kAccum = 0, kResult = 1, kDrawDown = 2 };
  std::vector<std::vector<PointValue>> m_strategies;
  bool m_bStrategiesBuilt = false;
  int m_nStrategy = -1;
};

class STRATLAB_API CSystemPortfolioAccumProfitGraph : public CSystemPortfolioGraph {
 public:
  void DrawGraph(CDC* pDC) override;
  void DrawStrategy(CDC* pDC, int nStrategy) override;
  void ShowPointInfo(int nIndex, BOOL bErase) override;
  void BuildPoints() override;
  void Redraw(int nReason) override;
  // The decimals of each strategy's values in the point text.
  const std::vector<int>& GetStrategyDecimals() const { return m_decimals; }
  // The point text's pieces at an index: the date, then the total and each ticked strategy
  // with a point there, with their colours (as ShowPointInfo writes them).
  struct InfoText {
    CString text;
    COLORREF colour;
  };
  std::vector<InfoText> PointInfoTexts(int nIndex) const;

 protected:
  int ValueKind() const override { return kAccum; }
  int FirstX() const override;
  std::vector<int> m_decimals;
};

class STRATLAB_API CSystemPortfolioProfitLossGraph : public CSystemPortfolioGraph {
 public:
  void DrawGraph(CDC* pDC) override;
  void DrawStrategy(CDC* pDC, int nStrategy) override;

 protected:
  int ValueKind() const override { return kResult; }
  void CompleteRange() override;
};

class STRATLAB_API CSystemPortfolioFundDrawDownGraph : public CSystemPortfolioGraph {
 public:
  void DrawGraph(CDC* pDC) override;
  void DrawStrategy(CDC* pDC, int nStrategy) override;

 protected:
  int ValueKind() const override { return kDrawDown; }
  void CompleteRange() override;
};
