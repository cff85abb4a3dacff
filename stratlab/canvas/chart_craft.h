#pragma once
// A node of the chart splitter's layout tree: it covers a rectangle and splits it in two
// halves by one 4-pixel divider; each half holds a view or a child node.
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

class CArchive;
class CCanvasViewWndBase;
class CChartSplitter;

// Sides of an insertion or a drop; the centre swaps with the target view.
enum ChartSplitSide : int { kSplitTop = 0, kSplitLeft = 1, kSplitRight = 2, kSplitBottom = 3, kSplitCentre = 4 };

class STRATLAB_API CChartCraft {
 public:
  static constexpr int kDividerWidth = 4;
  static constexpr int kViewMinimum = 20;
  // A layout pass keeps a divider this far from an edge next to a view.
  static constexpr int kLayoutMargin = 22;
  // Layout records nest no deeper than this below the root.
  static constexpr int kMaxDepth = 64;

  CChartCraft(CChartSplitter* pSplitter, CChartCraft* pParent);
  virtual ~CChartCraft();  // deletes both child nodes

  int GetChildCount() const;
  // Views whose windows exist.
  int GetViewCount() const;
  int GetItemCount() const { return GetChildCount() + GetViewCount(); }
  CCanvasViewWndBase* GetFirstView() const { return m_pView[0] ? m_pView[0] : m_pView[1]; }
  CChartCraft* GetFirstChild() const { return m_pChild[0] ? m_pChild[0] : m_pChild[1]; }
  // Forgets the views and children without deleting anything.
  void Detach();

  int GetMinWidth() const;
  int GetMinHeight() const;
  CRect GetFirstRect() const;
  CRect GetSecondRect() const;
  // The deepest node whose rectangle holds the point (splitter client coordinates).
  CChartCraft* FindNodeAt(CPoint point);
  BOOL HitDivider(CPoint point) const;
  CRect GetDividerRect() const;

  void Layout(int nLeft, int nTop, int nRight, int nBottom, int bKeepLeft);
  void Layout(const RECT& rect, int bKeepLeft) { Layout(rect.left, rect.top, rect.right, rect.bottom, bKeepLeft); }
  void LayoutChildren(int bKeepLeft);
  void SetDividerPos(int nPosition);
  void DrawDividers(CDC* pDC) const;

  // Puts the view along one edge of this node; with two items here, a new child takes them and
  // keeps two thirds.
  void SplitView(CCanvasViewWndBase* pView, int nSide);
  // Splits the target's half between the target and the view.
  void InsertViewBeside(CCanvasViewWndBase* pTarget, int nSide, CCanvasViewWndBase* pView);
  // A new view at the end of this node; the node that took over the old items, or null.
  CChartCraft* AppendView(int nSide, int nPosition);
  // One view into a child node of its own: the first for sides 0 and 1, the second for 2 and 3.
  CChartCraft* WrapView(int nSide);
  // Stores the view in the slot (0 first, 1 second) and moves it into its place.
  void AttachView(CCanvasViewWndBase* pView, int nSlot);
  // The slot the view held here, which is cleared; -1 when the view is not in this node.
  int DetachView(CCanvasViewWndBase* pView);
  // Clears the view's slot, asks the splitter for a layout and prunes the tree up to the root.
  void RemoveView(CCanvasViewWndBase* pView);

  // A node's first child, second child, first view, second view.
  void CollectViews(CPtrList& views) const;
  // The node record with its children and views. Loading creates the views through the
  // splitter; the view stored as maximised comes back in ppMaximized. bLayoutOnly writes and
  // reads the views' layout records only. Records nested deeper than kMaxDepth are refused.
  void Serialize(CArchive& ar, CCanvasViewWndBase** ppMaximized, int bLayoutOnly, int nDepth = 0);

  CChartCraft* m_pParent;
  CRect m_rect;
  CCanvasViewWndBase* m_pView[2];
  CChartCraft* m_pChild[2];  // owned
  int m_nParity;             // which half takes the next odd pixel of a resize
  int m_nSideBySide;         // 1: vertical divider, first half left; 0: stacked, first half on top
  int m_nPosition;           // the divider's centre from the left or top edge
  CChartSplitter* m_pSplitter;

 private:
  // Takes over everything pFrom holds (children, views, orientation, divider, rectangle).
  void TakeOver(CChartCraft* pFrom);
  void SetOrientationFor(int nSide);
  int Extent() const { return m_nSideBySide ? m_rect.Width() : m_rect.Height(); }
  int MinAlong(const CChartCraft* pNode) const;
  void PruneChildren();
  // False for a tree being read beside the splitter's own.
  bool IsInSplitterTree() const;
  void Collapse();
  // The rectangle the item of the slot takes: its half with two items, else the whole node.
  CRect SlotRect(int nSlot) const;
};
