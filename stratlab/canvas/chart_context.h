#pragma once
// The state of a view drag from its dock handle: where the view would land, the feedback
// rectangle drawn on the screen, and the drop at the end.
#include "platform/afxwin.h"
#include "stratlab/canvas/chart_drop_hit.h"
#include "stratlab/shell/module.h"

class CCanvasViewWndBase;
class CChartSplitter;

class STRATLAB_API CChartContext {
 public:
  // Drops closer than this to a view's edge split it; the band outside the splitter.
  static constexpr int kEdgeBand = 20;
  static constexpr int kBorder = 3;

  CChartContext(CChartSplitter* pSplitter, CCanvasViewWndBase* pView);
  virtual ~CChartContext();

  void StartDrag(CPoint ptScreen);
  void Track(CPoint ptScreen);
  void EndDrag();
  void CancelDrag();

  const ChartDropHit& GetLastHit() const { return m_LastHit; }
  int GetDockSide() const { return m_nDockSide; }
  const RECT& GetDropRect() const { return m_rcDrop; }
  const RECT& GetDrawnRect() const { return m_rcLast; }

  // The part of the target view a drop at the point takes, its side and cursor id.
  static CRect CalcSplitDropRect(const CRect& rcView, CPoint ptScreen, int& nSide, UINT& nCursor);
  // The third of the splitter along the edge the point lies beyond, its side and cursor id.
  static CRect CalcEdgeDropRect(const CRect& rcSplitter, CPoint ptScreen, int& nSide, UINT& nCursor);
  // The library's cursor of the id (the arrow when it is missing) made current.
  static void ShowCursor(UINT nCursor);

 protected:
  // Draws the feedback rectangle in place of the last one (empty erases it).
  void DrawFeedback(const CRect& rect);

  CChartSplitter* m_pSplitter;
  CCanvasViewWndBase* m_pView;
  RECT m_rcDrop;
  RECT m_rcLast;
  int m_nLastBorderX, m_nLastBorderY;
  ChartDropHit m_LastHit;
  int m_nDockSide;
};
