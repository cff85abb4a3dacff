#pragma once
// The drag of a new view from the chart frame's tool bar onto the splitter's layout.
#include "platform/afxwin.h"
#include "stratlab/canvas/chart_drop_hit.h"
#include "stratlab/shell/module.h"

class CChartSplitter;

class STRATLAB_API CChartToolbarContext {
 public:
  // A release closer than this to the press in both directions is a click.
  static constexpr int kClickSlop = 2;

  explicit CChartToolbarContext(CChartSplitter* pSplitter);
  virtual ~CChartToolbarContext();

  // Runs the drag from the screen point until the button goes up: 1 when the gesture was
  // consumed (a drop, Escape or a right click), 0 when the caller is to run the command.
  int TrackNewView(int nScreenX, int nScreenY);

  const ChartDropHit& GetLastHit() const { return m_LastHit; }
  int GetDockSide() const { return m_nDockSide; }

 protected:
  void Track(CPoint ptScreen);
  void DrawFeedback(const CRect& rect);
  // Carries out the drop of the last hit: 1 always (the gesture is used).
  int Drop();

  CChartSplitter* m_pSplitter;
  CDC* m_pDesktopDC;
  CPoint m_ptStart;
  RECT m_rcDrop;
  RECT m_rcLast;
  int m_nLastBorderX, m_nLastBorderY;
  ChartDropHit m_LastHit;
  int m_nDockSide;
};
