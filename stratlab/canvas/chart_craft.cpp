/*
 * Keeps the chart layout as a binary tree: each node divides its rectangle between two slots, and
 * a slot holds a view window, a child node or nothing. Layout hands rectangles down the tree and
 * moves the windows; insertions and removals rewire the slots, parents and owners, after which a
 * layout runs or is posted. A node deletes its children but not its views, so a node whose content
 * has moved elsewhere must be detached before it is deleted. Serialize writes and rebuilds the
 * tree depth first.
 */
#include "stratlab/canvas/chart_craft.h"

#include <algorithm>

#include "platform/afxarch.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/canvas/canvas_view_base.h"
#include "stratlab/canvas/chart_splitter.h"
#include "stratlab/canvas/form_limits.h"
#include "legacykit.h"

namespace {

// m_nPosition marks the middle of the divider, so each slot ends this far from it.
constexpr int kHalfDivider = CChartCraft::kDividerWidth / 2;

// A view counts for layout only while it has a window; the bare pointer in a slot can outlast
// that.
bool Live(const CCanvasViewWndBase* pView) { return pView && pView->GetSafeHwnd(); }

// Any side other than left and right, the centre included, stacks the slots.
int SideBySideOf(int nSide) { return nSide == kSplitLeft || nSide == kSplitRight ? 1 : 0; }
bool FarSide(int nSide) { return nSide == kSplitRight || nSide == kSplitBottom; }

void MoveView(CCanvasViewWndBase* pView, const CRect& rect) {
  if (Live(pView)) pView->MoveWindow(&rect, TRUE);
}

}  // namespace

CChartCraft::CChartCraft(CChartSplitter* pSplitter, CChartCraft* pParent)
    : m_pParent(pParent),
      m_rect(0, 0, 0, 0),
      m_pView{nullptr, nullptr},
      m_pChild{nullptr, nullptr},
      m_nParity(0),
      m_nSideBySide(1),
      m_nPosition(0),
      m_pSplitter(pSplitter) {}

CChartCraft::~CChartCraft() {
  delete m_pChild[0];
  delete m_pChild[1];
}

int CChartCraft::GetChildCount() const { return (m_pChild[0] ? 1 : 0) + (m_pChild[1] ? 1 : 0); }

int CChartCraft::GetViewCount() const { return (Live(m_pView[0]) ? 1 : 0) + (Live(m_pView[1]) ? 1 : 0); }

void CChartCraft::Detach() {
  // Lets go without deleting, so the destructor finds nothing to delete. The parent and owner
  // pointers of what was here still need setting by the caller.
  m_pView[0] = m_pView[1] = nullptr;
  m_pChild[0] = m_pChild[1] = nullptr;
}

// ---- Sizes and places ------------------------------------------------------------------------

int CChartCraft::GetMinWidth() const {
  // Along the split the minimums add up, across it the larger one counts: two views side by side
  // need twice kViewMinimum plus the divider, two stacked views just kViewMinimum.
  if (m_nSideBySide) {
    int width = 0;
    for (int i = 0; i < 2; ++i) {
      if (m_pChild[i]) width += m_pChild[i]->GetMinWidth();
      if (m_pView[i]) width += kViewMinimum;
    }
    return GetItemCount() == 2 ? width + kDividerWidth : width;
  }
  int width = 0;
  for (int i = 0; i < 2; ++i)
    width = std::max(width, m_pView[i] ? kViewMinimum : m_pChild[i] ? m_pChild[i]->GetMinWidth() : 0);
  return width;
}

int CChartCraft::GetMinHeight() const {
  if (!m_nSideBySide) {
    int height = 0;
    for (int i = 0; i < 2; ++i) {
      if (m_pChild[i]) height += m_pChild[i]->GetMinHeight();
      if (m_pView[i]) height += kViewMinimum;
    }
    return GetItemCount() >= 1 ? height + kDividerWidth : height;
  }
  int height = 0;
  for (int i = 0; i < 2; ++i)
    height = std::max(height, m_pView[i] ? kViewMinimum : m_pChild[i] ? m_pChild[i]->GetMinHeight() : 0);
  return height;
}

int CChartCraft::MinAlong(const CChartCraft* pNode) const {
  return m_nSideBySide ? pNode->GetMinWidth() : pNode->GetMinHeight();
}

CRect CChartCraft::GetFirstRect() const {
  CRect rect = m_rect;
  // The position is relative to the node's own edge: with left at 10 and position 150 the
  // divider's middle is at 160.
  if (m_nSideBySide) rect.right = m_rect.left + m_nPosition - kHalfDivider;
  else rect.bottom = m_rect.top + m_nPosition - kHalfDivider;
  return rect;
}

CRect CChartCraft::GetSecondRect() const {
  CRect rect = m_rect;
  if (m_nSideBySide) rect.left = m_rect.left + m_nPosition + kHalfDivider;
  else rect.top = m_rect.top + m_nPosition + kHalfDivider;
  return rect;
}

CRect CChartCraft::GetDividerRect() const {
  CRect rect = m_rect;
  if (m_nSideBySide) {
    rect.left = m_rect.left + m_nPosition - kHalfDivider;
    rect.right = rect.left + kDividerWidth;
  } else {
    rect.top = m_rect.top + m_nPosition - kHalfDivider;
    rect.bottom = rect.top + kDividerWidth;
  }
  return rect;
}

CRect CChartCraft::SlotRect(int nSlot) const {
  // With fewer than two items there is no divider, and either slot means the whole rectangle.
  if (GetItemCount() < 2) return m_rect;
  return nSlot == 0 ? GetFirstRect() : GetSecondRect();
}

CChartCraft* CChartCraft::FindNodeAt(CPoint point) {
  // Descends to the deepest node holding the point. A point on a divider lies in neither child, so
  // the node that owns the divider is returned; the result is not null.
  for (CChartCraft* child : m_pChild)
    if (child && child->m_rect.PtInRect(point)) return child->FindNodeAt(point);
  return this;
}

BOOL CChartCraft::HitDivider(CPoint point) const {
  return GetItemCount() == 2 && GetDividerRect().PtInRect(point);
}

// ---- Layout ----------------------------------------------------------------------------------

void CChartCraft::Layout(int nLeft, int nTop, int nRight, int nBottom, int bKeepLeft) {
  const CRect rect(nLeft, nTop, nRight, nBottom);
  const int extent = m_nSideBySide ? rect.Width() : rect.Height();
  if (GetItemCount() == 2) {
    // A null rectangle means a first layout, which keeps the position already set. With bKeepLeft
    // a side-by-side node keeps it too, so the second slot takes the whole change.
    if (!m_rect.IsRectNull() && !(bKeepLeft && m_nSideBySide)) {
      const int change = Extent() - extent;
      m_nPosition -= change / 2;
      if (change % 2 != 0) {
        // Halving drops the odd pixel, so the parity applies it every other time. Shrinking from
        // 301 to 300 with parity 0 moves the divider by -1, and the next step to 299 moves it by
        // 0: two pixels lost, one from each side.
        if (m_nParity == 0) m_nPosition += change <= 0 ? 1 : -1;
        m_nParity ^= 1;
      }
    }
    // The first child's minimum is tested first and wins when both can't be met. The margins for
    // views are applied after it.
    if (m_pChild[0] && m_nPosition < MinAlong(m_pChild[0]) + kHalfDivider)
      m_nPosition = MinAlong(m_pChild[0]) + kHalfDivider;
    else if (m_pChild[1] && m_nPosition > extent - MinAlong(m_pChild[1]) + kHalfDivider)
      m_nPosition = extent - MinAlong(m_pChild[1]) + kHalfDivider;
    if (Live(m_pView[0]) && m_nPosition < kLayoutMargin) m_nPosition = kLayoutMargin;
    else if (Live(m_pView[1]) && m_nPosition > extent - kLayoutMargin) m_nPosition = extent - kLayoutMargin;
  }
  // Stored only now, since the change above is measured against the old rectangle.
  m_rect = rect;
  LayoutChildren(bKeepLeft);
  // Nested nodes reach this line before their parent does, so the outermost Layout call places the
  // maximised view last, with its own rectangle.
  if (m_pSplitter && m_pSplitter->IsViewMaximised() && IsInSplitterTree()) m_pSplitter->MoveMaximizedView(m_rect);
}

bool CChartCraft::IsInSplitterTree() const {
  // Climbs to the top node and compares it with the splitter's root; a tree the splitter doesn't
  // hold leaves the maximised view alone.
  const CChartCraft* node = this;
  while (node->m_pParent) node = node->m_pParent;
  return m_pSplitter && m_pSplitter->GetRoot() == node;
}

void CChartCraft::LayoutChildren(int bKeepLeft) {
  if (GetChildCount() == 2) {
    m_pChild[0]->Layout(GetFirstRect(), bKeepLeft);
    m_pChild[1]->Layout(GetSecondRect(), bKeepLeft);
    return;
  }
  CCanvasViewWndBase* view = Live(m_pView[0]) ? m_pView[0] : Live(m_pView[1]) ? m_pView[1] : nullptr;
  if (GetChildCount() == 1) {
    CChartCraft* child = GetFirstChild();
    // A lone child gets the whole rectangle. Beside a view, the child's slot decides which side
    // each one takes.
    if (view == nullptr) {
      child->Layout(m_rect, bKeepLeft);
    } else if (child == m_pChild[1]) {
      MoveView(view, GetFirstRect());
      child->Layout(GetSecondRect(), bKeepLeft);
    } else {
      child->Layout(GetFirstRect(), bKeepLeft);
      MoveView(view, GetSecondRect());
    }
    return;
  }
  if (GetViewCount() == 2) {
    MoveView(m_pView[0], GetFirstRect());
    MoveView(m_pView[1], GetSecondRect());
  } else if (view) {
    // A single view fills the node, whichever slot it is in.
    MoveView(view, m_rect);
  }
}

void CChartCraft::SetDividerPos(int nPosition) {
  // The position is taken as given; the minimums and margins are applied in Layout, not here.
  m_nPosition = nPosition;
  LayoutChildren(0);
}

void CChartCraft::DrawDividers(CDC* pDC) const {
  // Children draw first, and a node without two items has no strip of its own.
  for (const CChartCraft* child : m_pChild)
    if (child) child->DrawDividers(pDC);
  if (GetItemCount() != 2) return;
  const CRect strip = GetDividerRect();
  pDC->FillSolidRect(&strip, legacykit::TIV_AFX_DATA::GetData().clrBtnFace);
  if (m_nSideBySide) {
    pDC->FillSolidRect(strip.left, strip.top, 1, strip.Height(), RGB(255, 255, 255));
    pDC->FillSolidRect(strip.right - 1, strip.top, 1, strip.Height(), RGB(50, 50, 50));
  } else {
    pDC->FillSolidRect(strip.left, strip.top, strip.Width(), 1, RGB(255, 255, 255));
    pDC->FillSolidRect(strip.left, strip.bottom - 1, strip.Width(), 1, RGB(50, 50, 50));
  }
}

// ---- Insertions ------------------------------------------------------------------------------

void CChartCraft::TakeOver(CChartCraft* pFrom) {
  // Moves both slots here and points the children and views at their new holder. This node's own
  // slots must be free beforehand, as they are overwritten without deletion. pFrom ends up empty,
  // ready to be refilled by SplitView or deleted by Collapse; m_pParent is left as it was.
  for (int i = 0; i < 2; ++i) {
    m_pChild[i] = pFrom->m_pChild[i];
    if (m_pChild[i]) m_pChild[i]->m_pParent = this;
    m_pView[i] = pFrom->m_pView[i];
    if (m_pView[i]) m_pView[i]->SetOwnerNode(this);
  }
  pFrom->Detach();
  m_nSideBySide = pFrom->m_nSideBySide;
  m_nPosition = pFrom->m_nPosition;
  m_rect = pFrom->m_rect;
  m_nParity = pFrom->m_nParity;
}

void CChartCraft::SetOrientationFor(int nSide) { m_nSideBySide = SideBySideOf(nSide); }

void CChartCraft::SplitView(CCanvasViewWndBase* pView, int nSide) {
  const bool far = FarSide(nSide);
  // A full node moves its whole content one level down into a new child, which frees both slots
  // here for that child and the new view.
  if (GetItemCount() == 2) {
    auto* moved = new CChartCraft(m_pSplitter, this);
    moved->TakeOver(this);
    m_pChild[far ? 0 : 1] = moved;
  } else {
    // The item there moves to the slot the new view leaves free.
    CCanvasViewWndBase* existing = Live(m_pView[0]) ? m_pView[0] : Live(m_pView[1]) ? m_pView[1] : nullptr;
    CChartCraft* child = GetFirstChild();
    m_pView[0] = m_pView[1] = nullptr;
    m_pChild[0] = m_pChild[1] = nullptr;
    if (existing) m_pView[far ? 0 : 1] = existing;
    if (child) m_pChild[far ? 0 : 1] = child;
  }
  m_pView[far ? 1 : 0] = pView;
  pView->SetOwnerNode(this);
  SetOrientationFor(nSide);
  const int extent = Extent();
  // The new view gets a third either way: with an extent of 900 the divider goes to 600 for right
  // or bottom and to 300 for left or top.
  m_nPosition = far ? 2 * extent / 3 : extent / 3;
  LayoutChildren(0);
}

void CChartCraft::InsertViewBeside(CCanvasViewWndBase* pTarget, int nSide, CCanvasViewWndBase* pView) {
  const bool far = FarSide(nSide);
  if (GetItemCount() == 0) {
    m_pView[0] = m_pView[1] = nullptr;
    AttachView(pView, 0);
  } else if (GetChildCount() == 0 && GetViewCount() == 1) {
    // The node has room, so the two views share it in halves without a new level.
    CCanvasViewWndBase* existing = Live(m_pView[0]) ? m_pView[0] : m_pView[1];
    m_pView[0] = far ? existing : pView;
    m_pView[1] = far ? pView : existing;
    pView->SetOwnerNode(this);
    SetOrientationFor(nSide);
    m_nPosition = (m_nSideBySide ? m_rect.Width() : m_rect.Height()) / 2;
  } else {
    // The target must be in this node: when it isn't in slot 0, slot 1 is taken for granted.
    const int slot = m_pView[0] == pTarget ? 0 : 1;
    auto* child = new CChartCraft(m_pSplitter, this);
    // Set before the position, which is half of it. The layout below then passes the same
    // rectangle, so the change is 0 and the divider stays in the middle.
    child->m_rect = slot == 0 ? GetFirstRect() : GetSecondRect();
    child->SetOrientationFor(nSide);
    child->m_nPosition = (child->m_nSideBySide ? child->m_rect.Width() : child->m_rect.Height()) / 2;
    child->m_pView[0] = far ? pTarget : pView;
    child->m_pView[1] = far ? pView : pTarget;
    pTarget->SetOwnerNode(child);
    pView->SetOwnerNode(child);
    // The target now belongs to the child, and a slot must not hold both a view and a child.
    m_pView[slot] = nullptr;
    m_pChild[slot] = child;
  }
  LayoutChildren(0);
}

CChartCraft* CChartCraft::AppendView(int nSide, int nPosition) {
  CCanvasViewWndBase* view = m_pSplitter ? m_pSplitter->NewCanvasViewWnd() : nullptr;
  // Null has two meanings for the caller: no view could be made, or the node had room and nothing
  // was moved down.
  if (view == nullptr) return nullptr;
  CChartCraft* taken = nullptr;
  if (GetItemCount() == 2) {
    taken = new CChartCraft(m_pSplitter, this);
    const CRect first = GetFirstRect();
    taken->TakeOver(this);
    // In a full node nPosition becomes the divider of the content moved down, while this node
    // keeps its own; otherwise it sets this node's divider.
    taken->m_nPosition = nPosition;
    taken->m_rect = first;
    m_pChild[0] = taken;
    m_pView[1] = view;
  } else {
    // The new view goes into slot 1, so a view alone there moves to slot 0 first.
    if (m_pView[1] && !m_pView[0]) m_pView[0] = m_pView[1];
    m_pView[1] = view;
    m_nPosition = nPosition;
  }
  view->SetOwnerNode(this);
  SetOrientationFor(nSide);
  LayoutChildren(0);
  return taken;
}

CChartCraft* CChartCraft::WrapView(int nSide) {
  const int slot = FarSide(nSide) ? 1 : 0;
  CCanvasViewWndBase* view = m_pView[slot];
  auto* wrapper = new CChartCraft(m_pSplitter, this);
  wrapper->m_rect = GetSecondRect();
  wrapper->m_nSideBySide = 1;
  // The divider starts at the right end: a width of 400 gives 400. No layout runs here, so the
  // windows stay where they are until the next one.
  wrapper->m_nPosition = wrapper->m_rect.Width();
  // The view lands in the opposite slot of the wrapper, leaving the wrapper's slot on the nSide
  // side free.
  wrapper->m_pView[slot == 0 ? 1 : 0] = view;
  if (view) view->SetOwnerNode(wrapper);
  m_pView[slot] = nullptr;
  m_pChild[slot] = wrapper;
  return wrapper;
}

void CChartCraft::AttachView(CCanvasViewWndBase* pView, int nSlot) {
  m_pView[nSlot] = pView;
  if (pView == nullptr) return;
  pView->SetOwnerNode(this);
  // Computed after the slot is filled, because the item count decides between the whole rectangle
  // and a half.
  MoveView(pView, SlotRect(nSlot));
}

int CChartCraft::DetachView(CCanvasViewWndBase* pView) {
  for (int i = 0; i < 2; ++i)
    if (m_pView[i] == pView && pView) {
      m_pView[i] = nullptr;
      pView->SetOwnerNode(nullptr);
      return i;
    }
  return -1;
}

// ---- Removal ---------------------------------------------------------------------------------

void CChartCraft::RemoveView(CCanvasViewWndBase* pView) {
  if (DetachView(pView) < 0) return;
  // Posted, so the relayout runs after the tree below has settled and the caller's handler has
  // returned.
  if (m_pSplitter && m_pSplitter->GetSafeHwnd()) m_pSplitter->PostMessage(CChartSplitter::WM_SPLITTER_RELAYOUT);
  CChartCraft* root = this;
  for (CChartCraft* node = this; node;) {
    // Prunes from this node up to the root. Each parent may delete the node just handled, this one
    // included, so the parent is read beforehand and no member may be used after the loop.
    CChartCraft* parent = node->m_pParent;
    node->PruneChildren();
    root = node;
    node = parent;
  }
  root->Collapse();
}

void CChartCraft::PruneChildren() {
  for (int i = 0; i < 2; ++i) {
    CChartCraft* child = m_pChild[i];
    if (child == nullptr) continue;
    const int grandChildren = child->GetChildCount();
    const int views = child->GetViewCount();
    // Tests the bare pointers, so a child still holding a view without a window isn't taken for
    // empty.
    if (grandChildren == 0 && !child->m_pView[0] && !child->m_pView[1]) {
      m_pChild[i] = nullptr;
      delete child;
    } else if (grandChildren == 1 && views == 0) {
      CChartCraft* grandChild = child->GetFirstChild();
      // Detached first, or deleting the child would delete the grandchild being moved up.
      child->Detach();
      grandChild->m_pParent = this;
      m_pChild[i] = grandChild;
      // The middle level is gone: the grandchild takes the child's slot directly.
      delete child;
    } else if (grandChildren == 0 && views == 1 && m_pView[i] == nullptr) {
      // When a child with two views loses one, the other moves up into this node's slot and the
      // child goes.
      CCanvasViewWndBase* view = Live(child->m_pView[0]) ? child->m_pView[0] : child->m_pView[1];
      child->Detach();
      m_pChild[i] = nullptr;
      delete child;
      m_pView[i] = view;
      view->SetOwnerNode(this);
    }
  }
}

void CChartCraft::Collapse() {
  // The root takes in its only child's content instead of being replaced by it, so the splitter's
  // pointer to the root stays valid.
  if (GetChildCount() == 1 && GetViewCount() == 0) {
    CChartCraft* child = GetFirstChild();
    m_pChild[0] = m_pChild[1] = nullptr;
    m_pView[0] = m_pView[1] = nullptr;
    TakeOver(child);
    delete child;
  }
  if (GetItemCount() == 0) {
    if (HWND main = legacykit::TIV_AFX_DATA::GetData().hMainFrame; main && ::IsWindow(main)) ::UpdateWindow(main);
  }
}

// ---- Lists and records -----------------------------------------------------------------------

void CChartCraft::CollectViews(CPtrList& views) const {
  // Views of the children come before the node's own, the same order in which Serialize writes
  // them.
  for (const CChartCraft* child : m_pChild)
    if (child) child->CollectViews(views);
  for (CCanvasViewWndBase* view : m_pView)
    if (view) views.AddTail(view);
}

void CChartCraft::Serialize(CArchive& ar, CCanvasViewWndBase** ppMaximized, int bLayoutOnly, int nDepth) {
  if (ar.IsStoring()) {
    // Record order: the two marks, position, raw rectangle, direction, child mask, view mask, then
    // the children and the views. The reader below must keep to it.
    ar << 1 << 1 << m_nPosition;
    const RECT raw = m_rect;
    ar.Write(&raw, sizeof raw);
    // Bit 0 stands for slot 0 and bit 1 for slot 1: a child in slot 0 and a view in slot 1 give
    // masks 1 and 2.
    const int childMask = (m_pChild[0] ? 1 : 0) | (m_pChild[1] ? 2 : 0);
    const int viewMask = (m_pView[0] ? 1 : 0) | (m_pView[1] ? 2 : 0);
    // The direction is stored inverted: 1 means stacked.
    ar << (m_nSideBySide ? 0 : 1) << childMask << viewMask;
    for (CChartCraft* child : m_pChild)
      if (child) child->Serialize(ar, ppMaximized, bLayoutOnly, nDepth + 1);
    for (CCanvasViewWndBase* view : m_pView) {
      if (view == nullptr) continue;
      // The qualified call bypasses an override and writes the base record alone. Loading must use
      // the same bLayoutOnly, or the reads fall out of step with the stream.
      if (bLayoutOnly) view->CCanvasViewWndBase::SerializeView(ar, ppMaximized);
      else view->SerializeView(ar, ppMaximized);
    }
    return;
  }
  // A crafted record could nest until the stack runs out.
  if (nDepth > kMaxDepth) AfxThrowArchiveException(CArchiveException::badSchema);
  int version = 0, again = 0;
  ar >> version >> again;
  if (version != 1 || again != 1) return;
  int stacked = 0, childMask = 0, viewMask = 0;
  // Checked before the layout adds or subtracts with them.
  const int position = ReadFormCoordinate(ar);
  const RECT raw = ReadFormRect(ar);
  ar >> stacked >> childMask >> viewMask;
  m_nPosition = position;
  m_rect = raw;
  m_nSideBySide = stacked ? 0 : 1;
  for (int i = 0; i < 2; ++i) {
    if (!(childMask & (1 << i))) continue;
    // Linked before it is read, so if the archive throws midway, the child is still deleted along
    // with this node.
    m_pChild[i] = new CChartCraft(m_pSplitter, this);
    m_pChild[i]->Serialize(ar, ppMaximized, bLayoutOnly, nDepth + 1);
  }
  for (int i = 0; i < 2; ++i) {
    if (!(viewMask & (1 << i))) continue;
    CCanvasViewWndBase* view = m_pSplitter ? m_pSplitter->NewCanvasViewWnd() : nullptr;
    // Skipping the view would leave its record unread and shift everything after it, so loading
    // stops here.
    if (view == nullptr) AfxThrowArchiveException(CArchiveException::genericException);
    m_pView[i] = view;
    view->SetOwnerNode(this);
    if (bLayoutOnly) view->CCanvasViewWndBase::SerializeView(ar, ppMaximized);
    else view->SerializeView(ar, ppMaximized);
  }
}
