#pragma once
// The largest-unrealised-excursion graph of the graph page: for each closed trade
// (TRADE_RUN_RECORD) its result against its largest unrealised loss (data kind 2), that loss
// in percent (3), its largest unrealised profit (6) or that profit in percent (7), as red
// up-triangles for winners and blue down-triangles for losers. A rubber rectangle zooms into
// both ranges; the cross-hair writes the values under it into the plot.
#include "stratlab/graphs/simulationresultgraph.h"

class STRATLAB_API CSimulationNotYetMaxGraph : public CSimulationResultGraph {
 public:
  CSimulationNotYetMaxGraph();

  void ZoomBack() override;
  void ApplyZoom(int x, int y) override;
  void ApplySpacing(double dSpacing, double dBarWidth) override;
  void BeginValueTrack(int x, int y) override;
  void MoveValueTrack(int x, int y) override;
  void BeginZoomRect(int x, int y) override;
  void MoveZoomRect(int x, int y) override;
  void EndZoomRect(int x, int y) override;
  void DrawZoomFrame(int x, int y) override;
  void UpdateSpacing(double dSpacing, double dBarWidth) override;
  void BuildAndDraw() override;
  void DrawContent(CDC* pDC, const Point* pPoints, int nCount, double dLow, double dHigh, int nLeft, int nTop,
                   int nRight, int nBottom) override;

  // The points of the data kind and the ranges around them.
  void BuildPoints();
  // The text the cross-hair writes for the current point.
  CString CursorText() const;

 protected:
  // Writes the cursor text in black, or in white over the last one.
  void DrawCursorInfo(BOOL bErase);

  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnUpdateSpacingOff(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()
};
