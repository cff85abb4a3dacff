#pragma once
// The profit chart of a strategy simulation (kind 154), in a pane of its own: the
// strategy's cumulative profit per bar. It belongs to a kind-153 CSystem, which makes it,
// gives it its working settings (TRADE_INFO then PROFITCHART_INFO) and deletes it.
#include <cstdint>
#include <vector>

#include "stratlab/objects/formulachart.h"

class CSystem;
struct STRATEGY_TRADE_SETTINGS;

// One point record: x and y as signed 16-bit values.
struct PROFIT_POINT {
  int16_t x;
  int16_t y;
};

class STRATLAB_API CProfitChart : public CFormulaChart {
 public:
  CProfitChart(CSystem* pSimulation, CStock* pStock = nullptr);
  ~CProfitChart() override;
  CSystem* GetSimulation() const { return m_pSimulation; }
  void SetOwner(CSystem* pOwner) { m_pSimulation = pOwner; }
  // Stores the settings pointer; a new chart (bExisting 0) is placed in the pane, or in the
  // main chart's pane when none is given. Answers 1.
  int SetSettings(CSubCanvas* pPane, STRATEGY_TRADE_SETTINGS* pSettings, int bExisting);
  STRATEGY_TRADE_SETTINGS* GetSettings() const { return m_pSettings; }

  // No formula file stands behind a profit chart.
  int UsesFormulaFolder() override { return 0; }
  void Draw(CDC* pDC) override;
  int EditProperty(CCanvas* pCanvas) override;
  void DrawTracker(CDC* pDC) override;
  CString GetName() override;
  CDrawObject* HitTestSeries(int x, int y, int nPosition, int nExtra) override;
  void CalcRange() override;
  COLORREF GetColor() override;
  void GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) override;
  int PopScale() override;
  int PushScale(int nDepth, double dSpacing, int bAutoFit, int nScaleMode, double dViewLow, double dViewHigh,
                double dNewLow, double dNewHigh) override;
  void AppendDataTip(int nIndex, LONGLONG llStamp, CString* pText) override;

  // For tests: the point records filled in the last paint, and the pool's size.
  int GetPointsUsed() const { return m_nPointsUsed; }
  int GetPointsAllocated() const { return static_cast<int>(m_PointPool.GetSize()); }
  const PROFIT_POINT* GetPoint(int i) const {
    return i >= 0 && i < m_nPointsUsed ? static_cast<const PROFIT_POINT*>(m_PointPool.GetAt(i)) : nullptr;
  }
  void GetVisibleRange(int* pFirst, int* pLast) const { *pFirst = m_nVisibleFirst, *pLast = m_nVisibleLast; }
  int IsPercent() const;
  // The trade points of the last paint (bar indices), the left and right ones included.
  const std::vector<int>& GetTradeBars() const { return m_TradeBars; }

 private:
  CPtrArray* ProfitList() const;
  // The profit at a list index (the bar's equity); 0 outside the list.
  double ValueAt(int nIndex) const;
  void AddPoint(int x, int y, int nPosition, int nValue);
  void FreePointsFrom(int nFirst);
  void CalcVisibleData();
  int BaseY();
  CString ValueText(double dValue);
  // The bars that count as trade points, in order, over the whole list: bars with
  // fills, and in per-trade mode only those where an executed position closed.
  std::vector<int> CountedTradeBars();

  STRATEGY_TRADE_SETTINGS* m_pSettings = nullptr;
  int m_nPointsUsed = 0;
  CDWordArray m_DrawnPositions;
  CPtrArray m_PointPool;
  CDWordArray m_DrawnValues;
  int m_nVisibleFirst = -1, m_nVisibleLast = -1;
  int m_nVisiblePosFirst = -1, m_nVisiblePosLast = -1;
  int m_nLeftX = 0, m_nLeftIndex = -1, m_bLeft = 0;
  int m_nRightIndex = -1, m_nRightX = 0, m_bRight = 0;
  std::vector<int> m_TradeBars;
  std::vector<int> m_TradeXs;
  CSystem* m_pSimulation;
};
