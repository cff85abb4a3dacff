#pragma once
// The base window of the back-test graphs that plot one measured value against another
// rather than against time. It owns its CProfitXAxis, converts and formats values as a report
// does, lays out a plot with a value axis on the right and a value or index axis below, keeps
// an index window over its points (spacing, scrolling, zooming by cells), tracks the mouse with
// a cross-hair, paints through an off-screen bitmap and prints one page. The base draws a
// framed, empty plot; subclasses build their points and draw the series.
#include <vector>

#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratlab/series/reportvalue.h"
#include "stratlab/shell/module.h"
#include "stratlab/shell/scrolling/scrollbars.h"

class CPrintDialog;
class CProfitXAxis;
class CHorzPosValueTipWnd;

class STRATLAB_API CSimulationResultGraph : public CWnd, public _ICalcReport {
 public:
  struct Point {
    double x;
    double y;
  };
  // Mouse modes, shared by every result graph of the process.
  enum { kModeValue = 0, kModeZoom = 1 };

  CSimulationResultGraph();
  ~CSimulationResultGraph() override;
  CSimulationResultGraph(const CSimulationResultGraph&) = delete;
  CSimulationResultGraph& operator=(const CSimulationResultGraph&) = delete;

  // ---- Virtual operations, in slot order ----
  virtual BOOL CreateWnd(const RECT& rect, CWnd* pParent, UINT nID);
  virtual void FitAll();
  virtual void ZoomBack();
  virtual void ApplyZoom(int x, int y);
  virtual void ApplySpacing(double dSpacing, double dBarWidth);
  virtual void BeginValueTrack(int x, int y);
  virtual void MoveValueTrack(int x, int y);
  virtual void EndValueTrack(int x, int y);
  virtual void DrawCrossHair(int x, int y);
  virtual void BeginZoomRect(int x, int y);
  virtual void MoveZoomRect(int x, int y);
  virtual void EndZoomRect(int x, int y);
  virtual void DrawZoomFrame(int x, int y);
  virtual void Print();
  virtual void DrawForPrint(CDC* pDC, int nWidth, int nHeight);
  virtual void LayoutForPrint(CDC* pDC, int nWidth, int nHeight);
  virtual void UpdateSpacing(double dSpacing, double dBarWidth);
  virtual void Redraw();
  virtual void BuildAndDraw();
  virtual void DrawContent(CDC* pDC, const Point* pPoints, int nCount, double dLow, double dHigh, int nLeft, int nTop,
                           int nRight, int nBottom);
  virtual void DrawBars(CDC* pDC, const Point* pPoints, int nCount, double dLow, double dHigh, const CRect& rc,
                        COLORREF clr1, COLORREF clr2);
  virtual void DrawRangeBars(CDC* pDC, const Point* pPoints, const Point* pPoints2, int nCount, double dLow, double dHigh,
                             const CRect& rc, COLORREF clr1, COLORREF clr2);
  virtual void DrawLine(CDC* pDC, const Point* pPoints, int nCount, double dLow, double dHigh, const CRect& rc,
                        COLORREF clr);
  virtual void DrawPoints(CDC* pDC, const Point* pPoints, int nCount, double dLow, double dHigh, const CRect& rc,
                          COLORREF clr, int nShape);
  virtual void DrawScatter(CDC* pDC, const Point* pPoints, int nCount, double dLow, double dHigh, const CRect& rc,
                           int nSize, COLORREF clr1, COLORREF clr2, DWORD dwFlags);
  virtual void DrawFrame(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom);
  virtual void DrawMarkerWith(CDC* pDC, int x, int y, int nSize, HPEN hPen, HBRUSH hBrush, int nShape);
  virtual void DrawMarker(CDC* pDC, int x, int y, int nSize, COLORREF clrFill, int nShape, DWORD dwOutline);
  virtual void DrawValueAxis(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop, int nRight, int nBottom);
  virtual void DrawValueXAxis(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop, int nRight, int nBottom);
  virtual void DrawIndexAxis(CDC* pDC, const Point* pPoints, int nCount, double dReference, int x0, int y0);
  virtual void Reserved1(int, int);
  virtual void Reserved2(int, int);

  // ---- Non-virtual operations ----
  // A visible child window in the rectangle, with its back buffer; FALSE (no window) when the
  // window class cannot be registered.
  BOOL CreateGraphWnd(CWnd* pParent, int nLeft, int nTop, int nRight, int nBottom, UINT nID);
  void SetUnitText(const CString& strUnit) { m_strUnit = strUnit; }
  const CString& GetUnitText() const { return m_strUnit; }
  // The owner's list; not owned. The subclass knows its records.
  void SetDataSource(CPtrArray* pSource) { m_pDataSource = pSource; }
  CPtrArray* GetDataSource() const { return m_pDataSource; }
  void SetDataKind(int nKind) { m_nDataKind = nKind; }

  // Pixels and values (d = the decimal count; half a unit of the last decimal is added).
  int ValueToY(double dValue, double dLow, double dHigh, const CRect& rc) const;
  double YToValue(int y, double dLow, double dHigh, const CRect& rc) const;
  int ValueToX(double dValue, double dLow, double dHigh, const CRect& rc) const;
  double XToValue(int x, double dLow, double dHigh, const CRect& rc) const;
  // Equal bounds move one apart; a zero bound takes a tenth of the other's magnitude.
  static void NormalizeRange(double& dLow, double& dHigh);
  void NormalizeRanges();

  // ---- State the page and the tests read ----
  static int GetMouseMode() { return s_nMouseMode; }
  static void SetMouseMode(int nMode) { s_nMouseMode = nMode; }
  CProfitXAxis* GetXAxis() const { return m_pXAxis; }
  _ICalcReport& GetCalcReport() { return *this; }
  const std::vector<Point>& GetPoints() const { return m_points; }
  int GetPointCount() const { return m_nPointCount; }
  int GetFirstVisible() const { return m_nFirst; }
  int GetLastVisible() const { return m_nLast; }
  double GetSpacing() const { return m_dSpacing; }
  double GetBarWidth() const { return m_dBarWidth; }
  double GetValueLow() const { return m_dValueLow; }
  double GetValueHigh() const { return m_dValueHigh; }
  double GetXLow() const { return m_dXLow; }
  double GetXHigh() const { return m_dXHigh; }
  double GetScaleDivisor() const { return m_dScale; }
  int GetCanWiden() const { return m_bCanWiden; }
  int GetZoomArmed() const { return m_bZoomArmed; }
  int GetCapturing() const { return m_bCapture; }
  INT_PTR GetZoomDepth() const { return m_arZoom.GetSize(); }
  const CRect& GetPlotRect() const { return m_rcPlot; }
  const CRect& GetXAxisRect() const { return m_rcXBand; }
  const CRect& GetValueAxisRect() const { return m_rcValueBand; }
  CPoint GetCurrentPoint() const { return m_ptCurrent; }
  CHorzPosValueTipWnd* GetValueTip() const { return m_pValueTip; }
  CChartHScrollBarExt& GetScrollBar() { return m_ScrollBar; }
  int GetPrintCount() const { return m_nPrints; }
  // Test hooks: the index window and spacing as they would be after the graph's own changes.
  void SetIndexWindow(int nCount, int nFirst, int nLast, double dSpacing, double dBarWidth);

  // Which fields of its records a subclass plots; the page sets it before building.
  int m_nDataKind = 0;

 protected:
  // The print dialog; tests answer it.
  virtual INT_PTR RunPrintDialog(CPrintDialog& dialog);

  void CreateBackBuffer();
  // Memory context on the back buffer with the normal font, a clip region and white paper.
  void PrepareMemDC(CDC& dc);
  void ReleaseMemDC(CDC& dc);
  // Margins from the extent of "9" and the screen layout of the plot and its bands.
  void MeasureMargins(CDC* pDC);
  void RecalcPlotBottom();
  void CreateNormalFont(CFont& font) const;
  // Clips the context to the rectangle (logical pixels).
  static void ClipTo(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom);
  // The frame of the plot, the value band right of it (to the drawing width) with its axis over
  // dLow to dHigh, the x band's axis, and the drawing clipped to inside the frame.
  void DrawFrameAndAxes(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop, int nRight, int nBottom);
  BOOL HasRecords() const { return m_pDataSource && m_pDataSource->GetSize() > 0; }
  // Back buffer redrawn with the ranges normalised, then the window invalidated.
  void RedrawRanges();
  // The x of the cell under x (the index model's snapping of the zoom and the cross-hair).
  int SnapZoomX(int x) const;
  int SnapTrackX(int x) const;
  // The derived graphs' rubber rectangle: a two-pixel outline, no snapping.
  void BeginFreeZoomRect(int x, int y);
  void MoveFreeZoomRect(int x, int y);
  void EndFreeZoomRect(int x, int y);
  void DrawFreeZoomFrame(int x, int y);
  void FreeZoomHistory();
  void DestroyValueTip();
  // Tracking moves in the derived graphs: pen, clamps and capture.
  void BeginPlainTrack(int x, int y);
  void ClampTrack(int x, int y, int nLeftInset);

  // The button-up of both derived graphs and the base, after the tip is gone.
  void FinishButtonUp(CPoint point);
  // A mouse move: tracking or the rectangle while the button is held, else the mode under the
  // mouse. FALSE for a repeated position.
  BOOL RouteMouseMove(UINT nFlags, CPoint point);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnZoomSelect();
  afx_msg void OnZoomBack();
  afx_msg void OnWidenSpacing();
  afx_msg void OnNarrowSpacing();
  afx_msg void OnUpdateZoomSelect(CCmdUI* pCmdUI);
  afx_msg void OnUpdateZoomBack(CCmdUI* pCmdUI);
  afx_msg void OnUpdateWidenSpacing(CCmdUI* pCmdUI);
  afx_msg void OnUpdateNarrowSpacing(CCmdUI* pCmdUI);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CChartHScrollBarExt m_ScrollBar;
  CProfitXAxis* m_pXAxis = nullptr;  // owned
  CBitmap m_bmpBack;
  int m_nSavedDC = 0;
  CRgn m_rgnClip;
  CFont m_fontNormal;
  CPtrArray* m_pDataSource = nullptr;
  double m_dValueLow, m_dValueHigh;
  double m_dXLow, m_dXHigh;
  double m_dScale = 1;  // the value axis's label divisor
  int m_nDrawWidth = 0, m_nDrawHeight = 0;
  CRect m_rcPlot;
  CRect m_rcXBand;
  CRect m_rcValueBand;
  int m_nMargin[4] = {};  // top, bottom, left, right
  std::vector<Point> m_points;
  int m_nFirst = 0, m_nLast = 0;
  double m_dSpacing = 0, m_dBarWidth = 0;
  int m_nPointCount = 0;
  int m_nSavedMode = 0;
  int m_bCapture = 0;
  CPoint m_ptAnchor, m_ptPress, m_ptLast, m_ptCurrent;
  CPtrArray m_arZoom;  // double[] entries, owned
  CHorzPosValueTipWnd* m_pValueTip = nullptr;
  HPEN m_hCrossPen = nullptr;
  HBRUSH m_hZoomBrush = nullptr;
  HBRUSH m_hReplacedBrush = nullptr;
  CString m_strUnit;
  int m_bZoomArmed = 0;
  int m_bCanWiden = 1;
  int m_nPrints = 0;

  static int s_nMouseMode;
  static HCURSOR s_hCursors[2];
};
