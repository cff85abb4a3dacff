#pragma once
// CChartFrameWnd: a window holding one chart control below a strip of its owner's controls.
// It fills its background with the colour its subclass answers, creates and places the chart
// under the strip, answers tooltips from the string table and, when it goes, stops its
// refresh timer and discards the chart.
#include "miniplot/control.h"

namespace miniplot {

class MINIPLOT_API CChartFrameWnd : public CWnd {
  DECLARE_DYNAMIC(CChartFrameWnd)
 public:
  CChartControl* GetChartControl() const { return m_pChart; }
  UINT_PTR GetTimerId() const { return m_nTimer; }

 protected:
  // The colour the frame's background is filled with.
  virtual COLORREF FrameBackColor() const = 0;

  // A chart control without a scroll bar over the client rectangle below nTop; FALSE, with no
  // chart, when its window could not be made.
  BOOL CreateChart(const CRect& rcClient, int nTop, UINT nId);
  // The chart below nTop, a pixel in from the sides and the bottom of cx x cy, redrawn at once.
  void PlaceChart(int nTop, int cx, int cy);
  // Stops the refresh timer and discards the chart.
  void DiscardChart();
  // The string nId as the tooltip's text, allocated for the tool tip to free.
  static void SetToolTipText(TOOLINFO* pTI, UINT nId);

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 protected:
  CChartControl* m_pChart = nullptr;
  UINT_PTR m_nTimer = 0;
};

}  // namespace miniplot
