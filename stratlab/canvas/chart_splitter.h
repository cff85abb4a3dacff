#pragma once
// The splitter of a chart frame's canvas views: a window over the frame's canvas area holding
// a tree of nodes, each splitting its rectangle in two halves by a 4-pixel divider, each half
// holding a view or a child node. The layout is stored into archives and read back.
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

class CArchive;
class CCanvasViewWnd;
class CStratlabChart;

// Sides of an insertion: 0 top, 1 left, 2 right, 3 bottom.
enum ChartSplitSide : int { kSplitTop = 0, kSplitLeft = 1, kSplitRight = 2, kSplitBottom = 3 };

struct STRATLAB_API ChartSplitNode {
  ChartSplitNode* parent = nullptr;
  RECT rect{};
  CCanvasViewWnd* views[2] = {nullptr, nullptr};
  ChartSplitNode* children[2] = {nullptr, nullptr};  // owned
  int parity = 0;
  int sideBySide = 1;  // 1: vertical divider, first half left; 0: stacked, first half on top
  int position = 0;    // divider centre from the left or top edge

  ~ChartSplitNode();
  int ItemCount() const;
  RECT FirstRect() const;
  RECT SecondRect() const;
  void Layout(const RECT& rc, int bKeepLeft);
  void LayoutChildren(int bKeepLeft);
  void AttachView(CCanvasViewWnd* pView, int nSlot);
  void Collect(CPtrList& views) const;
  // Clears the view's slot here or below; true when it was found.
  bool RemoveView(CCanvasViewWnd* pView);
  // Drops empty child nodes and lifts lone items up, from the leaves to this node.
  void Prune();
};

class STRATLAB_API CChartSplitter : public CWnd {
 public:
  CChartSplitter();
  ~CChartSplitter() override;

  BOOL CreateLayout(const RECT& rect, CStratlabChart* pFrame, UINT nID = 3038);
  CStratlabChart* GetFrame() const { return m_pFrame; }

  // A new view window in the splitter with the next view index; not yet placed.
  CCanvasViewWnd* NewCanvasViewWnd();
  // Puts the view along one side of the whole layout: with two items there, the old layout
  // keeps two thirds and the view takes the third at that side.
  void SplitView(CCanvasViewWnd* pView, int nSide);
  // The views in tree order: a node's first child, second child, first view, second view.
  void CollectViews(CPtrList& views) const;
  int GetViewCount() const;
  CCanvasViewWnd* GetFirstView() const;

  void OnActivateView(CCanvasViewWnd* pView) { m_pActiveView = pView; }
  BOOL IsViewMaximised() const { return FALSE; }
  void ShowSideWindow(BOOL bShow) { m_bSideWindowShown = bShow; }
  BOOL IsSideWindowShown() const { return m_bSideWindowShown; }
  void LayoutSideWindow() {}
  // Lays the tree out over the client area.
  void Relayout();
  // Destroys every view window (each leaves the tree).
  void DestroyViews();
  // From a view's destruction: it leaves the tree, and the frame activates the first view left.
  void OnViewDestroyed(CCanvasViewWnd* pView);

  // The chart-form block: {1, 1, root node record}; loading replaces every view and returns 0
  // when the archive fails.
  void SerializeLayout(CArchive& ar);
  BOOL LoadLayoutFromForm(CArchive& ar);
  // The split-form block: {1, 2, 1, root node record}; archive errors pass to the caller.
  void SerializeViews(CArchive& ar);
  void LoadLayout(CArchive& ar);
  int IsLayoutChanged() const { return m_bLayoutChanged; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  void StoreNode(CArchive& ar, const ChartSplitNode* pNode);
  // Nodes nested deeper than kMaxNodeDepth are refused with a CArchiveException.
  static constexpr int kMaxNodeDepth = 64;
  void LoadNode(CArchive& ar, ChartSplitNode* pNode, int nDepth = 0);
  void Renumber();

  CStratlabChart* m_pFrame;
  ChartSplitNode* m_pRoot;
  CCanvasViewWnd* m_pActiveView;
  int m_nNextViewIndex;
  BOOL m_bSideWindowShown;
  int m_bLayoutChanged;
  bool m_bDestroyingViews;
};
