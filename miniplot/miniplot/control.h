#pragma once
// The chart control window: it owns the canvas, renders it once into a cached bitmap and
// repaints from it, draws an XOR cross line with value tooltips under the mouse and scrolls
// the time axis with the scroll bar along its bottom edge.
#include "platform/afxwin.h"
#include "miniplot/series.h"

// Sent by the scroll bar when a grip of its thumb was dragged: wParam the edge (0 left),
// lParam the new view count; answers 0.
#define WM_SCROLL_SLIDER (WM_USER + 100)

namespace miniplot {

// The window classes.
#define MINIPLOT_CHART_CLASS "TIVCHAAAARTCTRL"
#define MINIPLOT_TIP_CLASS "TIVCHAAAARTTIPCTRL"

class CChartControl;

// An off-screen picture of a rectangle of a DC: drawn at (0, 0) and copied to the rectangle
// of the target when it goes.
class MINIPLOT_API CTempDC : public CDC {
 public:
  // An empty rectangle means the target's clip box; a fill of -1 leaves the bitmap as made.
  CTempDC(CDC* pDC, const CRect& rect, COLORREF clrFill);
  ~CTempDC() override;
  CTempDC(const CTempDC&) = delete;
  CTempDC& operator=(const CTempDC&) = delete;

  CRect m_rect;
  CDC* m_pDC;
  int m_bValid = FALSE;
  CBitmap m_bitmap;
  HBITMAP m_hOldBitmap = nullptr;
};

// The chart's horizontal scroll bar: the standard control's range, page, position, arrows
// and track, drawn flat with a translucent thumb whose grips change the page (reported to
// the parent with WM_SCROLL_SLIDER) and dragged by the bar itself.
class MINIPLOT_API CCustomScrollBar : public CScrollBar {
  DECLARE_DYNCREATE(CCustomScrollBar)
 public:
  // Parts of the bar, as the hit test names them.
  enum { PART_TRACK = 0, PART_LEFT_ARROW = 1, PART_RIGHT_ARROW = 2, PART_THUMB = 3, PART_LEFT_GRIP = 4,
         PART_RIGHT_GRIP = 5 };
  enum { kThumbAlpha = 130, kGripWidth = 4 };
  static constexpr COLORREF kThumbColor = RGB(10, 10, 10);
  static constexpr COLORREF kGripColor = RGB(30, 30, 30);

  struct Layout {
    CRect rcLeft, rcRight, rcTrack, rcThumb;
  };
  // The arrows, track and thumb of a client rectangle with arrows a pixels wide.
  static Layout Geometry(const CRect& rcClient, int a, int nMin, int nMax, UINT nPage, int nPos);

  CCustomScrollBar() = default;
  Layout CurrentLayout();
  int HitTest(CPoint point);
  COLORREF FaceColor();

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg LRESULT OnSetScrollInfo(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetScrollInfo(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

  int m_nDragX = 0;
  int m_nDragY = 0;
  int m_nDragValue = 0;
  int m_nTrackPos = -1;
  int m_nPressed = 0;
  CRect m_rcLeftGrip{0, 0, 0, 0};
  CRect m_rcRightGrip{0, 0, 0, 0};

 private:
  void PaintPart(int nPart);

  DECLARE_MESSAGE_MAP()
};

// One tooltip: a line of text centred on a coloured background.
class MINIPLOT_API CPosDSP : public CWnd {
 public:
  CPosDSP(COLORREF clrCross, CCanvas* pCanvas);
  ~CPosDSP() override;
  // Stores and shows the text when it changed or when forced.
  void SetText(const CString& strText, BOOL bForce = FALSE);
  const CString& GetText() const { return m_strText; }
  float GetTextWidth() const { return m_fTextWidth; }
  Gdiplus::ARGB GetBackColor() const { return m_backColor; }

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

  float m_fTextWidth = 0;
  CString m_strText;
  CCanvas* m_pCanvas;
  Gdiplus::ARGB m_backColor;
  COLORREF m_clrText;

  DECLARE_MESSAGE_MAP()
};

class MINIPLOT_API CChartControl : public CWnd {
 public:
  enum { kScrollBarId = 1000, kScrollBarHeight = 15, kCrossTimer = 12222, kXTipId = 40000, kRightTipId = 40001,
         kLeftTipId = 40002 };

  CChartControl();
  ~CChartControl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  static BOOL RegisterWindowClass(HINSTANCE hInstance = nullptr);
  // An owner's end of its control: the canvas emptied, the window destroyed, the object
  // deleted and the pointer cleared; nothing for a null pointer.
  static void Discard(CChartControl*& pChart);
  CCanvas* GetCanvas() const { return m_pCanvas; }
  void GetClientRectBase(CRect& rect);
  void SetShowScrollBar(int bShow);
  COLORREF GetScrollFaceColor() const { return m_clrScrollFace; }
  void SetScrollFaceColor(COLORREF clr) { m_clrScrollFace = clr; }
  void SetCrossLine(int nMode, int nParts, COLORREF clr);
  void ChartChange(int bRelayout);
  // Only the drawing of a pane changed (its contents' newest values): the next paint
  // rebuilds that pane's subtree and redraws the pane's rectangle of the cached bitmap.
  void PaneChanged(CSubCanvas* pSubCanvas);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg LRESULT OnScrollSlider(WPARAM wParam, LPARAM lParam);

  void SetDrawMode(CDC& dc, CPoint& point, CRect& rect);
  void ReleaseDrawmode(CDC& dc);
  void DrawLine(CPoint point, CDC& dc, CRect rect);
  void ResetDrawLine();
  void SetCrossLine(CRect rect, CPoint point);
  void SetScroll();

  // Live controls of the process (GDI+ runs while there is one).
  static int GetLiveCount();

  CAction* m_pRootAction = nullptr;
  CCanvas* m_pCanvas;
  CPoint m_ptLast{-1, -1};
  CBitmap m_bitmap;
  CCustomScrollBar* m_pScrollBar;
  int m_bRelayout = 1;
  int m_nCrossMode = 0;
  int m_nCrossParts = 3;
  COLORREF m_clrCross = RGB(255, 0, 0);
  COLORREF m_clrScrollFace = RGB(192, 192, 192);
  float m_fCharWidth = 0;
  float m_fCharHeight = 0;
  // The y-axis strip of the last rendering in pixels: the canvas width in characters, or
  // wider where labels or a multiplier box need it (0 before the first rendering).
  float m_fYAxisStrip = 0;
  float GetYAxisStripWidth() const;
  float m_fLastXTipWidth = 0;
  CPosDSP* m_pXTip = nullptr;
  CPosDSP* m_pRightTip = nullptr;
  CPosDSP* m_pLeftTip = nullptr;
  // Renderings made (each builds the cached bitmap), and pane repaints into it.
  int m_nRenderCount = 0;
  int m_nPaneRenderCount = 0;
  // Panes to redraw into the cached bitmap at the next paint.
  CArray<CSubCanvas*, CSubCanvas*> m_arChangedPanes;

 private:
  bool CrossLineAllowed() const;
  CPosDSP* Tip(CPosDSP*& pTip, UINT nID, const CRect& rect);
  void Forget();
  // Rebuilds the changed panes and redraws their rectangles into the bitmap selected in mem.
  void RenderChangedPanes(CDC& mem);

  DECLARE_MESSAGE_MAP()
};

}  // namespace miniplot
