#pragma once
// The chart's horizontal scroll bars: CHScrollBarExt, the drawn bar along the bottom of a
// canvas view (an overview image in its track, a translucent thumb with grips that change
// the visible bar count, an auto-scroll button pair, a bar-count edit and six buttons),
// its date tip, and CChartHScrollBarExt, the plain bar of the report graphs. Each sends
// its scroll messages and commands to its parent.
#include "platform/afxcmn.h"
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"
#include "widgetlegacy/buttons.h"
#include "widgetlegacy/edits.h"

class CCanvas;

enum : UINT {
  WM_SCROLLBAR_SETPAGE = 4573,  // wParam 0 left grip, 1 right grip; lParam the new page size
};

// Control ids of the scroll bars and their companions.
enum : UINT {
  ID_HSCROLLBAR = 8075,
  ID_SCROLL_FEWER_BARS = 8098,
  ID_SCROLL_MORE_BARS = 8099,
  ID_SCROLL_ZOOM = 8095,
  ID_SCROLL_ZOOM_BACK = 8096,
  ID_SCROLL_VIEW_TOGGLE = 8101,
  ID_SCROLL_APPLY_COUNT = 8112,
  ID_SCROLL_AUTO = 8114,
  ID_SCROLL_BAR_COUNT = 8115,
};

// The text of a date tip: the first and the last visible bar of the canvas, formatted by its
// main series' period; empty without a canvas or bars.
STRATLAB_API CString MakeDateTipText(CCanvas* pCanvas);

// A small tip above the thumb with the date range of the visible bars; it frees itself
// when its window is destroyed.
class STRATLAB_API CDateTipWnd : public CStatic {
 public:
  CDateTipWnd();
  ~CDateTipWnd() override;
  // Child of pParent with the "VERDANA" tip font; FALSE (nothing made) when it fails.
  BOOL CreateTip(CWnd* pParent);
  // The text, measured in its font, centred over the thumb (in the parent's coordinates).
  void MoveOver(const CRect& rcThumb, const CString& strText);

 protected:
  void PostNcDestroy() override;
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  CFont* m_pFont;
};

// Two halves of 18 pixels that start and stop the canvas's automatic scrolling, left and
// right; its context menu chooses the speed.
class STRATLAB_API CAutoScrollButton : public CWnd {
 public:
  CAutoScrollButton();
  ~CAutoScrollButton() override;
  BOOL Create(CWnd* pParent, UINT nID);
  int GetPressedHalf() const { return m_nPressed; }

 protected:
  // 1 left half, 2 right half, 0 outside.
  int HalfAt(CPoint point) const;
  void Layout();
  CCanvas* ParentCanvas() const;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  DECLARE_MESSAGE_MAP()

  CRect m_rcLeft;
  CRect m_rcRight;
  int m_nPressed;
};

class STRATLAB_API CHScrollBarExt : public CScrollBar {
 public:
  // Hit-test codes.
  enum { HT_TRACK = 0, HT_LEFT_ARROW = 1, HT_RIGHT_ARROW = 2, HT_THUMB = 3, HT_LEFT_GRIP = 4, HT_RIGHT_GRIP = 5 };

  CHScrollBarExt();
  ~CHScrollBarExt() override;

  // The bar (id 8075) and its companions as children of pParent; FALSE when the bar itself
  // cannot be made. The first live bar loads the shared icons.
  BOOL Create(CWnd* pParent);
  int GetBarHeight() const { return 16; }
  // Places the bar and its companions at the bottom of the parent; the bar's height.
  int RecalcLayout();
  void ShowBar(int bShow);
  void RedrawAll();
  // max 1 or more: the edit's range becomes 1..max and shows current (0 or more, at most max);
  // returns 0. Otherwise nothing changes and max is returned.
  int SetBarCountRange(int nMax, int nCurrent);
  void SetBarCountText(int nCount);
  int GetMaxBarCount();
  int GetPageSize();
  void SetToggleState(BYTE nState);
  BYTE GetToggleState() const { return m_nToggleState; }
  // Recomputes the thumb and moves the date tip, when one is shown, with a new text.
  void UpdateDateTip();

  // What the bar shows and hits, in its client coordinates.
  CRect GetThumbRect();
  int HitTest(CPoint point);
  int GetPressedPart() const { return m_nPressed; }
  int GetTrackPos() const { return m_nTrackPos; }
  CDateTipWnd* GetDateTip() const { return ::IsWindow(m_hDateTip) ? m_pDateTip : nullptr; }
  CWnd* GetCompanion(UINT nID);

 protected:
  // The layout cases: 0 the bar alone, 1 the bar with the zoom buttons, 2 everything.
  int LayoutCase();
  // Thumb and grips from the scroll state (during a drag, from the dragged values).
  void ComputeThumb();
  CCanvas* ParentCanvas() const;
  int TrackWidth();
  void MakeDateTip();
  void DestroyDateTip();
  void EndStandardPress();
  void DrawArrow(CDC* pDC, const CRect& rect, BOOL bLeft, BOOL bPressed);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  DECLARE_MESSAGE_MAP()

  BYTE m_nToggleState;
  CAutoScrollButton m_AutoScroll;
  widgetlegacy::CXTTipButton m_Buttons[6];
  widgetlegacy::CNumRangeEdit m_CountEdit;
  int m_nPressed;
  CPoint m_ptPress;
  int m_nPressValue;  // the scroll position of a thumb drag, the page of a grip drag
  int m_nTrackPos;    // -1 when no thumb drag runs
  CDateTipWnd* m_pDateTip;
  HWND m_hDateTip;
  int m_nDragPage;    // the page a grip drag last reported
  BOOL m_bCaptured;
  BOOL m_bCounted;  // this bar holds a share of the module's icons
  CRect m_rcThumb;
  CRect m_rcLeftGrip;
  CRect m_rcRightGrip;
};

// The report graphs' bar: a standard scroll bar with four buttons to its right.
class STRATLAB_API CChartHScrollBarExt : public CScrollBar {
 public:
  CChartHScrollBarExt();
  ~CChartHScrollBarExt() override;
  BOOL Create(CWnd* pParent);
  int GetBarHeight() const { return 13; }
  int RecalcLayout();
  void RepaintButtons();
  CXTButton* GetButton(int nIndex) { return nIndex >= 0 && nIndex < 4 ? &m_Buttons[nIndex] : nullptr; }

 protected:
  afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  CXTButton m_Buttons[4];
  HICON m_hIcons[4];
};
