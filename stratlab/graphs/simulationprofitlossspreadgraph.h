#pragma once
// The profit/loss distribution graph of the graph page: how many closed trades (TRADE_POINT)
// fell into each of twenty classes of equal width over a range symmetric about zero, as green
// bars over a count axis, with class boundaries below.
#include "stratlab/graphs/simulationresultgraph.h"

class STRATLAB_API CSimulationProfitLossSpreadGraph : public CSimulationResultGraph {
 public:
  static constexpr int kClasses = 20;

  CSimulationProfitLossSpreadGraph();

  void BeginValueTrack(int x, int y) override;
  void MoveValueTrack(int x, int y) override;
  void BeginZoomRect(int x, int y) override;
  void MoveZoomRect(int x, int y) override;
  void EndZoomRect(int x, int y) override;
  void DrawZoomFrame(int x, int y) override;
  void BuildAndDraw() override;
  void DrawContent(CDC* pDC, const Point* pPoints, int nCount, double dLow, double dHigh, int nLeft, int nTop,
                   int nRight, int nBottom) override;
  void DrawValueAxis(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop, int nRight, int nBottom) override;
  void DrawValueXAxis(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop, int nRight, int nBottom) override;
  // Counts the trades of the data source into the twenty classes.
  virtual void BuildClasses();

  // Keeps the records as the data; the classes span -M .. M, M the larger magnitude of the
  // two results, in widths of M / 10; the x range shows a tenth more at each end.
  void SetValueRange(CPtrArray* pRecords, double dSmallest, double dLargest);

  double GetClassWidth() const { return m_dClassWidth; }
  double GetClassLow() const { return m_dClassLow; }
  double GetClassHigh() const { return m_dClassHigh; }
  // The count-tip text of the cross-hair at y.
  CString CountText(int y) const;

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  double m_dClassWidth = 0;
  double m_dClassHigh;
  double m_dClassLow;
};
