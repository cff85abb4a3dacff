#pragma once
// A pane of the canvas: one band of the chart with its plotting rectangle, its axis
// columns, its caption and its value axis (CYAxis, owned). The pane lists the objects it
// shows but never owns them.
#include <vector>

#include "platform/afxtypes.h"
#include "stratlab/module.h"

class CCanvas;
class CDrawObject;
class CYAxis;

class STRATLAB_API CSubCanvas {
 public:
  explicit CSubCanvas(CCanvas* pCanvas = nullptr);
  ~CSubCanvas();
  CSubCanvas(const CSubCanvas&) = delete;
  CSubCanvas& operator=(const CSubCanvas&) = delete;

  CCanvas* GetCanvas() const { return m_pCanvas; }
  CYAxis* GetYAxis() const { return m_pYAxis; }

  // The rectangle the series draw in, and the axis columns (empty when not shown).
  const CRect& GetPlotRect() const { return m_rcPlot; }
  void SetPlotRect(const CRect& rc) { m_rcPlot = rc; }
  const CRect& GetLeftAxisRect() const { return m_rcLeftAxis; }
  const CRect& GetRightAxisRect() const { return m_rcRightAxis; }
  void SetAxisRects(const CRect& rcLeft, const CRect& rcRight) {
    m_rcLeftAxis = rcLeft;
    m_rcRightAxis = rcRight;
  }

  // The objects listed in the pane, in drawing order (not owned).
  void AddObject(CDrawObject* pObject) { m_Objects.push_back(pObject); }
  void RemoveAllObjects() { m_Objects.clear(); }
  CDrawObject* GetFirstObject() const { return m_Objects.empty() ? nullptr : m_Objects.front(); }
  const std::vector<CDrawObject*>& GetObjects() const { return m_Objects; }

  // Pixels the caption lines take at the top of the plotting rectangle.
  int GetCaptionHeight() const { return m_nCaptionHeight; }
  void SetCaptionHeight(int nHeight) { m_nCaptionHeight = nHeight; }
  // 1 when a series of the pane marks its high and low with texts.
  int HasHighLowMarkedChart() const { return m_bHighLowMarked; }
  void SetHighLowMarkedChart(int bMarked) { m_bHighLowMarked = bMarked; }

 private:
  CCanvas* m_pCanvas;
  CYAxis* m_pYAxis;
  CRect m_rcPlot;
  CRect m_rcLeftAxis;
  CRect m_rcRightAxis;
  std::vector<CDrawObject*> m_Objects;
  int m_nCaptionHeight = 0;
  int m_bHighLowMarked = 0;
};
