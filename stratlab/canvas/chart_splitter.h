#pragma once
// The splitter of a chart frame's canvas views: a window over the frame's canvas area holding
// the tree of layout nodes, the divider drags, the drops of dragged views, one maximised view
// at a time, and the layout blocks of chart forms and split forms.
#include "basekit/window_messages.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratlab/canvas/canvas_view_base.h"
#include "stratlab/canvas/chart_craft.h"
#include "stratlab/canvas/chart_drop_hit.h"
#include "stratlab/shell/module.h"

class CArchive;
class CCanvasViewWnd;
class CStratlabChart;

class STRATLAB_API CChartSplitter : public CWnd {
 public:
  static constexpr UINT WM_SPLITTER_RELAYOUT = WM_CHART_SPLITTER_RELAYOUT;
  // The band outside the splitter where a drop goes along its edge.
  static constexpr int kOuterBand = 8;
  // Bounds of a split form's grid header.
  static constexpr int kMaxGridColumns = 16;
  static constexpr int kMaxGridRows = 16;

  CChartSplitter();
  ~CChartSplitter() override;

  // The root node and the window; 0 when either cannot be made. The frame is the parent when
  // it is a chart frame.
  BOOL CreateLayout(const RECT& rect, CWnd* pParent, UINT nID = 3038);
  CStratlabChart* GetFrame() const { return m_pFrame; }
  CChartCraft* GetRoot() const { return m_pRoot; }

  // A new view window in the splitter with the next view index; not yet placed.
  CCanvasViewWnd* NewCanvasViewWnd();
  // Puts the view along one side of the whole layout.
  void SplitView(CCanvasViewWndBase* pView, int nSide);
  // The views in tree order: a node's first child, second child, first view, second view.
  void CollectViews(CPtrList& views) const;
  // The views in screen reading order, and in ascending view index.
  void GetViewList(CPtrList& views) const;
  void GetViewListByIndex(CPtrList& views) const;
  // View indices 0..n-1 in their present order; the next view gets n.
  void RenumberViews();
  int GetNextViewIndex() const { return m_nNextViewIndex; }
  int GetViewCount() const;
  CCanvasViewWnd* GetFirstView() const;

  void MaximizeView(CCanvasViewWndBase* pView, int bRestore);
  void SwitchMaximizedView(CCanvasViewWndBase* pView);
  // 1 when a view is maximised and was moved to the rectangle.
  int MoveMaximizedView(const RECT& rect);
  void OnActivateView(CCanvasViewWndBase* pView);
  BOOL IsViewMaximised() const { return m_bMaximized; }
  CCanvasViewWndBase* GetMaximizedView() const { return m_bMaximized ? m_pMaximizedView : nullptr; }

  // The frame's side-window switch: the frame hides its status bar while it is on.
  void ShowSideWindow(BOOL bShow) { m_bSideWindowShown = bShow; }
  BOOL IsSideWindowShown() const { return m_bSideWindowShown; }
  void LayoutSideWindow() {}

  // What lies under the screen point for a drop; 1 for a view, an empty place or the band.
  int HitTestDrop(CPoint ptScreen, ChartDropHit& hit);
  // A view dropped on a side of another view, or on its centre to swap the two.
  void DockView(CCanvasViewWndBase* pTarget, CCanvasViewWndBase* pDragged, int nSide);

  // Lays the tree out over the client area (the answer to a view's removal).
  void Relayout();
  // Restores a maximised view and destroys every view window.
  void DestroyViews();
  // From a view's destruction: the frame activates the first view left.
  void OnViewDestroyed(CCanvasViewWndBase* pView);

  // The chart-form block {1, 1, root node record}. Loading reads the block whole into a
  // detached tree first: a block that cannot be read leaves the layout as it was, and the
  // answer is 0.
  void SerializeLayout(CArchive& ar);
  BOOL LoadLayoutFromForm(CArchive& ar);
  // The split-form block {1, 2, 1, root node record}; loading also takes the grid header and
  // the older header. A block that cannot be read raises the archive's exception and leaves
  // the layout as it was.
  void SerializeViews(CArchive& ar);
  void LoadLayout(CArchive& ar);
  int IsLayoutChanged() const { return m_bLayoutChanged; }
  void SetLayoutChanged() { m_bLayoutChanged = 1; }

  // Divider drag state, for the tests.
  int IsTracking() const { return m_bTracking; }
  const RECT& GetTrackerRect() const { return m_rcTracker; }

  // The split cursor of an orientation (1 side by side, 0 stacked) made current.
  static void SetSplitCursor(int nSideBySide);

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg LRESULT OnRelayout(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  int KeepLeftFlag() const;
  void InvertTracker();
  void EndTracking();
  // Builds a grid of views into the node (the split form's grid header).
  void BuildGrid(CChartCraft* pRoot, int nColumns, int nRows);
  // Reads a layout into a detached root; on any error its views are destroyed, the view counter
  // restored and the exception raised again.
  CChartCraft* ReadDetached(CArchive& ar, bool bSplitForm, CCanvasViewWndBase** ppMaximized);
  void DiscardDetached(CChartCraft* pRoot, int nNextIndex);
  // Destroys and frees the views quietly, each let go by its node first; with bReleaseCanvas a
  // canvas that stays lets go of its view too.
  void FreeViews(CPtrList& views, bool bReleaseCanvas);
  // Replaces the tree and its views with the detached one.
  void Adopt(CChartCraft* pRoot);

  RECT m_rcTracker;
  int m_nTrackLeft, m_nTrackTop, m_nTrackRight, m_nTrackBottom;
  int m_bTracking;
  CChartCraft* m_pTrackNode;
  int m_bLayoutChanged;
  int m_bMaximized;
  int m_nNextViewIndex;
  CCanvasViewWndBase* m_pMaximizedView;
  CChartCraft* m_pRoot;  // owned

  CStratlabChart* m_pFrame;
  BOOL m_bSideWindowShown;
  // Set while views go that the tree no longer holds (a discarded read, DestroyViews).
  bool m_bQuietDestroy;
  // Set while a detached tree is read: its views stay hidden until it is adopted.
  bool m_bHideNewViews;
};
