#pragma once
// The period profit graph of the performance report, in two panes over the periods' dates
// (GRAPH_PERIOD_PROFIT items of months or weeks): the accumulated profit as a red line in the
// upper two thirds and the profit of each period as red or blue bars from zero in the lower
// third. The divider between them can be dragged; every layout puts it back.
#include "stratlab/graphs/simulationgraph.h"

class STRATLAB_API CSimulationMonthlyProfitGraph : public CSimulationGraph {
 public:
  ~CSimulationMonthlyProfitGraph() override;

  void BuildPoints() override;
  void DrawGraph(CDC* pDC) override;
  void Layout(CDC* pDC) override;
  void LayoutForPrint(CDC* pDC, int nWidth, int nHeight) override;
  // The date with the accumulated profit in the upper pane and with the period's profit in
  // the lower one.
  void ShowPointInfo(int nIndex, BOOL bErase) override;
  // The cross-hair as the base tracks it; the tip shows the value of the pane under it.
  void BeginValueTrack(int x, int y) override;
  void MoveValueTrack(int x, int y) override;
  // By date: the base's fit and placement.
  void FitToView() override { CTiv2DGraph::FitToView(); }
  void RecalcPositions() override { CTiv2DGraph::RecalcPositions(); }

  // The divider drag: it follows the mouse within 20 pixels of the plot's top and bottom.
  virtual void BeginLineDrag(int x, int y);
  virtual void MoveLineDrag(int x, int y);
  virtual void EndLineDrag(int x, int y);
  // Draws the divider's drag line twice in NOT-XOR mode, which leaves the window unchanged.
  virtual void DrawDragLine(int x, int y);

  const CRect& GetUpperPane() const { return m_rcUpper; }
  const CRect& GetLowerPane() const { return m_rcLower; }
  const CRect& GetLowerRightAxis() const { return m_rcLowerRightAxis; }
  const PointValue* GetBars() const { return m_pBars; }
  double GetBarLow() const { return m_dBarLow; }
  double GetBarHigh() const { return m_dBarHigh; }
  // The tip's text for a cross-hair at y: the value of the pane under it, 0 outside both.
  CString PaneValueText(int y) const;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  void SplitPanes(int nDivider);
  void Track(int x, int y);

  PointValue* m_pBars = nullptr;  // owned, parallel to the values
  double m_dBarLow = 1.7976931348623157e308;
  double m_dBarHigh = -1.7976931348623157e308;
  CRect m_rcUpper, m_rcLower;
  CRect m_rcLowerLeftAxis, m_rcLowerRightAxis;  // the upper ones are the base's axis areas
};
