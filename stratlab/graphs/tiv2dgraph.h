#pragma once
// The base window of the back-test reports' two-dimensional graphs. It lays itself out,
// keeps the pixel column of every point, maps values to pixels, scrolls by whole points,
// zooms by a rubber rectangle with an undo history, tracks the value under a cross-hair
// with a tip beside the value axis, paints through an off-screen bitmap and prints one
// page. A subclass fills the points (BuildPoints), sets the value range and draws
// everything in DrawGraph with the axis painters, captions and markers offered here.
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratlab/series/reportvalue.h"
#include "stratlab/shell/module.h"
#include "stratlab/shell/scrolling/scrollbars.h"

class CHorzPosValueTipWnd;

class STRATLAB_API CTiv2DGraph : public CWnd, public _ICalcReport {
 public:
  struct PointPos {
    LONGLONG key;  // date-time (yyyymmdd * 10^10 + hhmmssffff) on a date axis, else the x value
    int x;         // pixel column in back-buffer coordinates
  };
  struct PointValue {
    double x;
    double y;
  };
  struct ZoomStep {
    double first;
    double last;
    double low;
    double high;
  };
  // Mouse modes, shared by every graph of the module.
  enum { kModeValue = 0, kModeZoom = 1, kModeLine = 2 };
  // Boundary kinds of the gaps, in member order.
  enum { kGapDay, kGapWeek, kGapMonth, kGapYear, kGapHour, kGapMinute, kGapSecond, kGapCount };
  // Bits of CompareDateTime.
  enum {
    kYearChanged = 0x1,
    kMonthChanged = 0x2,
    kWeekChanged = 0x4,
    kDayChanged = 0x8,
    kHourChanged = 0x10,
    kMinuteChanged = 0x20,
    kSecondChanged = 0x40
  };

  CTiv2DGraph();
  ~CTiv2DGraph() override;
  CTiv2DGraph(const CTiv2DGraph&) = delete;
  CTiv2DGraph& operator=(const CTiv2DGraph&) = delete;

  // ---- Virtual operations, in slot order ----
  virtual void DrawGraph(CDC* pDC);
  virtual void InitGraph();
  virtual void ResizeBuffer(int nLeft, int nTop, int nRight, int nBottom);
  virtual void Redraw(int nReason);
  virtual void BeginValueTrack(int x, int y);
  virtual void EndValueTrack(int x, int y);
  virtual void MoveValueTrack(int x, int y);
  virtual void BeginZoomRect(int x, int y);
  virtual void EndZoomRect(int x, int y);
  virtual void MoveZoomRect(int x, int y);
  // While the left button alone drags: the value track or the zoom rectangle follows the
  // point, as the mouse mode says; false when no drag goes on.
  bool MoveDrag(UINT nFlags, CPoint point);
  virtual void ShowPointInfo(int nIndex, BOOL bErase);
  virtual void DrawCaptionLeft(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom, CString strCaption);
  virtual void DrawCaptionRight(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom, CString strCaption);
  virtual void DrawXAxisCaption(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom, CString strCaption);
  virtual void DrawValueAxis(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop, int nRight, int nBottom);
  virtual void DrawValueAxisPlain(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop, int nRight, int nBottom);
  virtual void DrawXAxis(CDC* pDC);
  virtual void DrawTimeAxis(CDC* pDC);
  virtual void Reserved108(int);
  virtual void Reserved109(int);
  virtual void DrawDateAxis(CDC* pDC);
  virtual void Reserved111(int);
  virtual void DrawDailyAxis(CDC* pDC);
  virtual void DrawWeeklyAxis(CDC* pDC);
  // The date axis of the daily and weekly kinds: a short tick at every point, and its label
  // label(month, day) where it does not run into the one before.
  void DrawPointDateAxis(CDC* pDC, CString (*label)(int nMonth, int nDay));
  virtual void DrawMonthlyAxis(CDC* pDC);
  virtual void DrawIndexAxis(CDC* pDC);
  virtual void DrawGridLine(HDC hDC, int x, int nTop, int nBottom, HPEN hPen);
  virtual void DrawTick(HDC hDC, int x, int y, int nLength, HPEN hPen);
  virtual void DrawLabel(HDC hDC, int x, int y, const char* pszText, BOOL bBold);
  virtual void DrawMarkerWith(CDC* pDC, int x, int y, int nSize, HPEN hPen, HBRUSH hBrush, int nShape);
  virtual void DrawMarker(CDC* pDC, int x, int y, int nSize, COLORREF clrFill, int nShape, DWORD dwOutline);
  virtual void DrawPointMarkers(CDC* pDC, COLORREF clrFill, int nShape);
  virtual void Layout(CDC* pDC);
  virtual void FitToView();
  virtual void SetDateAxis(int bDateAxis);
  virtual int GetDateAxis();
  virtual void SetXAxisKind(int nKind);
  virtual int GetXAxisKind();
  virtual void SetHideSeconds(int bHide);
  virtual int GetHideSeconds();
  virtual void SetPointCount();
  virtual void SetDataSource(CPtrArray* pSource);
  virtual void BuildPoints();
  virtual void AllocPositions();
  virtual int GetGraphKind();
  virtual void RecalcPositions();
  virtual void Print();
  virtual void DrawForPrint(CDC* pDC, int nWidth, int nHeight);
  virtual void RestoreAfterPrint();
  virtual void LayoutForPrint(CDC* pDC, int nWidth, int nHeight);

  // ---- Non-virtual operations ----
  BOOL CreateGraphWnd(CWnd* pParent, int nLeft, int nTop, int nRight, int nBottom, UINT nID);
  void SetUnitText(const CString& strUnit) { m_strUnit = strUnit; }
  int IndexAtX(int x) const;
  int XOfIndex(int nIndex) const;
  int FindIndexOfDateTime(LONGLONG llKey, int nGranularity) const;
  int ValueToY(double dValue, double dLow, double dHigh, int nLeft, int nTop, int nRight, int nBottom) const;
  double YToValue(int y, double dLow, double dHigh, int nLeft, int nTop, int nRight, int nBottom) const;
  static CString ExtractField(const CString& strText, int nIndex, char chSeparator);
  void UpdateScrollBar();
  void PrepareMemDC(CDC& dc);
  void ReleaseMemDC(CDC& dc);
  void DrawValueLine(CDC* pDC, double dValue, double dLow, double dHigh, int nLeft, int nTop, int nRight,
                     int nBottom, int nPenWidth, COLORREF clr);
  void ApplyZoomRect();
  static int CompareDateTime(LONGLONG llKey, LONGLONG llPrevious);
  static CString MonthName(int nMonth, BOOL bLong);
  void MeasureMonthNames(CDC* pDC);

  // The value axis's scale: the factor its labels are divided by, the shown range, the unit
  // of the last decimal, the labelled (major) and ticked (minor) steps and the anchor the
  // ticks are counted from.
  struct ValueAxisScale {
    double factor, lo, hi, unit, major, minor, anchor;
  };
  ValueAxisScale CalcValueAxisScale(CDC* pDC, double dLow, double dHigh, int nLeft, int nTop, int nRight, int nBottom);

  // ---- State the views and the tests read ----
  static int GetMouseMode() { return s_nMouseMode; }
  static void SetMouseMode(int nMode) { s_nMouseMode = nMode; }
  int GetPointCount() const { return m_nPointCount; }
  int GetFirstVisible() const { return m_nFirst; }
  int GetLastVisible() const { return m_nLast; }
  double GetSpacing() const { return m_dSpacing; }
  double GetBarWidth() const { return m_dBarWidth; }
  double GetValueLow() const { return m_dRange[1][0]; }
  double GetValueHigh() const { return m_dRange[1][1]; }
  void SetValueRange(double dLow, double dHigh) { m_dRange[1][0] = dLow, m_dRange[1][1] = dHigh; }
  const CRect& GetPlotRect() const { return m_rcPlot; }
  const CRect& GetXAxisRect() const { return m_rcXAxis; }
  const CRect& GetRightAxisRect() const { return m_rcRightAxis; }
  const PointPos* GetPositions() const { return m_pPositions; }
  int GetGap(int nKind) const { return nKind >= 0 && nKind < kGapCount ? m_nGap[nKind] : 0; }
  double GetScaleFactor() const { return m_dScaleFactor; }
  INT_PTR GetZoomDepth() const { return m_arZoom.GetSize(); }
  CHorzPosValueTipWnd* GetValueTip() const { return m_pValueTip; }
  CChartHScrollBarExt& GetScrollBar() { return m_ScrollBar; }
  CBitmap& GetBackBuffer() { return m_bmpBack; }
  // The value tip's text for a cross-hair at y (formed and shortened as the tip shows it).
  CString ValueTipText(int y);

 protected:
  // The print dialog; tests answer it.
  virtual INT_PTR RunPrintDialog(CPrintDialog& dialog);
  void CreateNormalFont();
  void DrawCrossHair();
  // The cross hair and the point information moved to the point nearest to x, at height y.
  void PlaceCrossHair(int x, int y);
  void DrawZoomRect(const CPoint& ptCorner);
  int SnapIndex(int x) const;
  void FreeZoomHistory();
  void FreeMarkerStamps();
  void SetBarWidthForSpacing();
  void ShowValueTip();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg void OnWiden();
  afx_msg void OnNarrow();
  afx_msg void OnZoom();
  afx_msg void OnZoomBack();
  afx_msg void OnUpdateWiden(CCmdUI* pCmdUI);
  afx_msg void OnUpdateNarrow(CCmdUI* pCmdUI);
  afx_msg void OnUpdateZoom(CCmdUI* pCmdUI);
  afx_msg void OnUpdateZoomBack(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 protected:
  CRect m_rcClient;
  CRect m_rcPlot;
  CRect m_rcXAxis;
  CRect m_rcLeftAxis;
  CRect m_rcRightAxis;
  int m_nMargin[4];  // left, top, right, bottom
  double m_dSpacing;
  double m_dSavedSpacing;
  double m_dBarWidth;
  double m_dSavedBarWidth;
  int m_nMonthWidth[4];  // long month width, its height, initial width, its height
  double m_dScaleFactor;
  CFont m_fontNormal;
  CFont m_fontBold;
  CRgn m_rgnClip;
  CBitmap m_bmpBack;
  int m_nSavedDC;
  HPEN m_hCrossPen;
  HPEN m_hZoomPen;
  HPEN m_hLinePen;
  HBRUSH m_hZoomBrush;
  CPoint m_ptLastMouse;
  CPoint m_ptCross;
  CPoint m_ptZoomAnchor;
  CPoint m_ptZoomCorner;
  int m_bDateAxis;
  int m_nXAxisKind;
  int m_bHideSeconds;
  int m_bDragging;
  int m_nGap[kGapCount];
  CString m_strUnit;
  CString m_strCaptions;
  CChartHScrollBarExt m_ScrollBar;
  CHorzPosValueTipWnd* m_pValueTip;
  int m_bLabelsLeft;
  int m_bLabelsRight;
  CPtrArray m_arZoom;  // ZoomStep*, owned
  int m_bZoomArmed;
  CPtrArray* m_pDataSource;  // the view's; not owned
  int m_nPointCount;
  PointValue* m_pValues;   // owned; allocated by the subclass
  PointPos* m_pPositions;  // owned
  double m_dRange[3][2];   // (low, high) each; [1] is the value axis's range
  int m_nFirst;
  int m_nLast;
  double m_dSummary[10];

  // Where the point info was last drawn on the window (client coordinates), empty when none.
  CRect m_rcPointInfo;
  int m_nInfoIndex;  // the point whose info is on the window, -1 when none
  bool m_bCrossShown;
  bool m_bZoomShown;

  // Markers drawn once and stamped on the back buffer (tiv2dgraph_axes.cpp).
  struct MarkerStamps;
  MarkerStamps* m_pMarkerStamps = nullptr;

  static int s_nMouseMode;
  static HCURSOR s_hCursors[3];
};
