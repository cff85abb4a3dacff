#pragma once
// The profit-with-excursion graph of the performance report: for each closed trade
// (GRAPH_TRADE_EXCURSION items) one bar from its profit or loss to its run-down (draw mode 1)
// or run-up (5), red for a winning trade and blue otherwise, over the trade numbers.
#include "stratlab/graphs/simulationgraph.h"

class STRATLAB_API CSimulationFundProfitGrpah : public CSimulationGraph {
 public:
  ~CSimulationFundProfitGrpah() override;

  // 1 profit with run-down, 5 profit with run-up; the page sets it before the set-up. Other
  // modes draw no bars.
  int m_nDrawMode = 0;

  void BuildPoints() override;
  void DrawGraph(CDC* pDC) override;
  // The exit date, the labelled profit or loss and the labelled run-down or run-up.
  void ShowPointInfo(int nIndex, BOOL bErase) override;
  // One bar per visible point from its value to its second value over a black zero line,
  // in clrUp for a profit and in clrDown otherwise.
  virtual void DrawRangeBars(CDC* pDC, const PointValue* pSecond, COLORREF clrUp, COLORREF clrDown);

  const PointValue* GetSecondValues() const { return m_pSecond; }

 protected:
  PointValue* m_pSecond = nullptr;  // owned, parallel to the values
};
