#pragma once
// The canvas's x axis: the drawing settings of the strip below the panes and its links to
// the x mapping and the x-axis pane. Painting draws the strip's top line; the labels, ticks,
// grid lines and the last-bar box come with the label painters.
#include "platform/afxcoll.h"
#include "stratlab/module.h"

class CDC;
class CSubCanvas;
class CXPoint;

class STRATLAB_API CXAxis : public CObject {
 public:
  CXAxis();
  ~CXAxis() override;
  CXAxis(const CXAxis&) = delete;
  CXAxis& operator=(const CXAxis&) = delete;

  // Renewed before every paint; a non-zero grid switch is kept as 1.
  void SetDrawInfo(int nPenStyle, COLORREF crColor, int bShowGrid, int bShowDayChange);
  // Both links are set once, after the canvas made its window.
  void Attach(CXPoint* pXPoint, CSubCanvas* pPane);
  CXPoint* GetXPoint() const { return m_pXPoint; }
  CSubCanvas* GetPane() const { return m_pPane; }
  void SetSecondsFlag(int bSeconds) { m_bSeconds = bSeconds; }
  int GetPenStyle() const { return m_nPenStyle; }
  COLORREF GetGridColor() const { return m_crGrid; }
  int GetShowGrid() const { return m_bShowGrid; }
  int GetShowDayChange() const { return m_bShowDayChange; }
  // Paints the axis strip for the chart kind of the main series.
  virtual void Draw(CDC* pDC, int nChartKind);

 protected:
  int m_nPenStyle;
  COLORREF m_crGrid;
  int m_bShowGrid;
  int m_bShowDayChange;
  CXPoint* m_pXPoint;
  CSubCanvas* m_pPane;
  int m_bSeconds;
};
