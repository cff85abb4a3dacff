// The layout tree of a station: leaves hold tabs, split nodes share their rectangle among
// their children by weights (per mille), with a gap the user drags between them.
#include <algorithm>

#include "dock_internal.h"

using namespace dock;

// Divides a rectangle among docked tabs and keeps that division through docking, removal, gap
// drags and saving. DockScreen and SplitWith grow the tree, RemoveLeaf and Normalize shrink it,
// and RecalcLayout then places the tab windows. The hit tests read the rectangles stored by the
// last RecalcLayout, so they need a layout to have run. A node owns its children but not its tab;
// leaf and tab point at each other, and a move must update both pointers.
IMPLEMENT_DYNAMIC(CDockCraft, CObject)

namespace {
// Scale for new shares, not a fixed sum: integer division lets the weights of a split drift from
// 1000, so RecalcLayout divides by their actual total.
constexpr int kWeightTotal = 1000;
constexpr int kMaxChildren = 64;
constexpr int kMaxDepth = 32;
constexpr int kMinPane = 20;

bool Horizontal(int nDirect) { return nDirect == DOCK_DIRECT_LEFT || nDirect == DOCK_DIRECT_RIGHT; }
bool NewFirst(int nDirect) { return nDirect == DOCK_DIRECT_LEFT || nDirect == DOCK_DIRECT_TOP; }
}  // namespace

CDockCraft::CDockCraft(CDockStation* pStation, CDockCraft* pParent)
    : m_pStation(pStation), m_pParent(pParent), m_nKind(kEmpty), m_pTab(nullptr), m_rect(0, 0, 0, 0) {}

CDockCraft::~CDockCraft() {
  // Deleting a node takes its subtree along, so code that hands children to another node must
  // empty m_children first.
  for (INT_PTR i = 0; i < m_children.GetSize(); ++i) delete (CDockCraft*)m_children[i];
  if (m_pTab && m_pTab->m_pCraft == this) m_pTab->m_pCraft = nullptr;
}

BOOL CDockCraft::DockScreen(CScreenBase* pScreen, int nDirect) {
  if (!pScreen || !m_pStation) return FALSE;
  if (m_nKind == kEmpty) {
    CDockTab* pTab = m_pStation->NewDockedTab();
    if (!pTab) return FALSE;
    m_nKind = kTab;
    m_pTab = pTab;
    pTab->m_pCraft = this;
    pTab->InsertScreen(pScreen, -1);
    m_pStation->OnRecalcLayout();
    return TRUE;
  }
  if (nDirect < DOCK_DIRECT_TOP || nDirect >= DOCK_DIRECT_CENTER) {
    // Into the node: joins its first tab.
    CDockCraft* pLeaf = this;
    while (pLeaf->m_nKind != kTab && pLeaf->GetChildCount() > 0) pLeaf = pLeaf->GetChild(0);
    if (pLeaf->m_pTab) return pLeaf->m_pTab->InsertScreen(pScreen, -1);
    return FALSE;
  }
  CDockTab* pTab = m_pStation->NewDockedTab();
  if (!pTab) return FALSE;
  SplitWith(pTab, nDirect, kWeightTotal / 3);
  pTab->InsertScreen(pScreen, -1);
  m_pStation->OnRecalcLayout();
  return TRUE;
}

// This node makes room for a new tab at one side: as a sibling when the parent splits the
// same way (a leaf only), otherwise by becoming a split of its old content and the tab.
void CDockCraft::SplitWith(CDockTab* pNewTab, int nDirect, int nWeightNew) {
  int orient = Horizontal(nDirect) ? kSplitHorz : kSplitVert;
  CDockCraft* pLeaf = new CDockCraft(m_pStation, this);
  pLeaf->m_nKind = kTab;
  pLeaf->m_pTab = pNewTab;
  pNewTab->m_pCraft = pLeaf;
  // Joining the parent's split keeps the tree flat. The leaf gives up part of its own weight: 600
  // with nWeightNew 333 yields 600 * 333 / 1000 = 199 for the new tab and leaves 401, so the
  // siblings keep their shares.
  if (m_nKind == kTab && m_pParent && m_pParent->m_nKind == orient) {
    CDockCraft* p = m_pParent;
    int i = 0;
    while (i < p->GetChildCount() && p->GetChild(i) != this) ++i;
    int share = p->m_weights[i] * nWeightNew / kWeightTotal;
    p->m_weights[i] -= share;
    pLeaf->m_pParent = p;
    int at = NewFirst(nDirect) ? i : i + 1;
    p->m_children.InsertAt(at, pLeaf);
    p->m_weights.InsertAt(at, share);
    return;
  }
  // A split of the same direction takes the tab as its first or last child after scaling the
  // others down: 500 and 500 become 333 each beside the new 333.
  if (m_nKind == orient) {
    for (INT_PTR i = 0; i < m_weights.GetSize(); ++i)
      m_weights[i] = m_weights[i] * (kWeightTotal - nWeightNew) / kWeightTotal;
    if (NewFirst(nDirect)) {
      m_children.InsertAt(0, pLeaf);
      m_weights.InsertAt(0, nWeightNew);
    } else {
      m_children.Add(pLeaf);
      m_weights.Add(nWeightNew);
    }
    return;
  }
  // Move the content into a child of its own.
  CDockCraft* pOld = new CDockCraft(m_pStation, this);
  // This node stays in place as the new split, so the parent's list and the station's m_pRoot
  // remain valid; the old content moves down one level.
  pOld->m_nKind = m_nKind;
  pOld->m_pTab = m_pTab;
  if (m_pTab) m_pTab->m_pCraft = pOld;
  pOld->m_children.Copy(m_children);
  pOld->m_weights.Copy(m_weights);
  // The moved children must name pOld as parent, since RemoveLeaf looks a node up in its parent's
  // list.
  for (INT_PTR i = 0; i < pOld->m_children.GetSize(); ++i) pOld->GetChild((int)i)->m_pParent = pOld;
  m_children.RemoveAll();
  m_weights.RemoveAll();
  m_pTab = nullptr;
  m_nKind = orient;
  if (NewFirst(nDirect)) {
    m_children.Add(pLeaf);
    m_weights.Add(nWeightNew);
    m_children.Add(pOld);
    m_weights.Add(kWeightTotal - nWeightNew);
  } else {
    m_children.Add(pOld);
    m_weights.Add(kWeightTotal - nWeightNew);
    m_children.Add(pLeaf);
    m_weights.Add(nWeightNew);
  }
}

CDockCraft* CDockCraft::FindChildLeaf(CDockTab* pTab) {
  if (m_nKind == kTab) return m_pTab == pTab ? this : nullptr;
  for (int i = 0; i < GetChildCount(); ++i)
    if (CDockCraft* p = GetChild(i)->FindChildLeaf(pTab)) return p;
  return nullptr;
}

// Takes a leaf out of the tree (the leaf is deleted; its tab is not).
void CDockCraft::RemoveLeaf(CDockCraft* pLeaf) {
  if (!pLeaf) return;
  if (pLeaf->m_pTab && pLeaf->m_pTab->m_pCraft == pLeaf) pLeaf->m_pTab->m_pCraft = nullptr;
  CDockCraft* p = pLeaf->m_pParent;
  if (!p) {
    // The root itself: it becomes empty.
    pLeaf->m_nKind = kEmpty;
    pLeaf->m_pTab = nullptr;
    return;
  }
  int i = 0;
  while (i < p->GetChildCount() && p->GetChild(i) != pLeaf) ++i;
  if (i >= p->GetChildCount()) return;
  int weight = p->m_weights[i];
  p->m_children.RemoveAt(i);
  p->m_weights.RemoveAt(i);
  pLeaf->m_pTab = nullptr;
  delete pLeaf;
  // The freed weight goes to the neighbour that moved into slot i, or to the last child if there
  // is none: removing the middle of 300, 200, 500 leaves 300 and 700.
  if (p->GetChildCount() > 0) p->m_weights[std::min(i, p->GetChildCount() - 1)] += weight;
  // Normalize may delete p, so p is not used after this call.
  p->Normalize();
}

// A split with one child takes over that child's content; one with none becomes empty.
void CDockCraft::Normalize() {
  if (m_nKind != kSplitHorz && m_nKind != kSplitVert) return;
  if (GetChildCount() == 0) {
    m_nKind = kEmpty;
    if (m_pParent) {
      CDockCraft* p = m_pParent;
      // RemoveLeaf deletes this node, so nothing here may touch a member afterwards.
      p->RemoveLeaf(this);
    }
    return;
  }
  if (GetChildCount() != 1) return;
  CDockCraft* c = GetChild(0);
  m_children.RemoveAll();
  m_weights.RemoveAll();
  m_nKind = c->m_nKind;
  m_pTab = c->m_pTab;
  if (m_pTab) m_pTab->m_pCraft = this;
  m_children.Copy(c->m_children);
  m_weights.Copy(c->m_weights);
  for (int i = 0; i < GetChildCount(); ++i) GetChild(i)->m_pParent = this;
  // The child gives up its list before it is deleted, or its destructor would take the nodes that
  // now belong here.
  c->m_children.RemoveAll();
  c->m_pTab = nullptr;
  delete c;
}

void CDockCraft::RecalcLayout(const CRect& rect) {
  m_rect = rect;
  if (m_nKind == kTab) {
    if (m_pTab && m_pTab->m_hWnd)
      m_pTab->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return;
  }
  if (m_nKind != kSplitHorz && m_nKind != kSplitVert) return;
  int n = GetChildCount();
  if (n == 0) return;
  bool horz = m_nKind == kSplitHorz;
  int length = (horz ? rect.Width() : rect.Height()) - kGap * (n - 1);
  if (length < 0) length = 0;
  int total = 0;
  // A weight can round down to 0 in SplitWith; counting it as 1 keeps the divisor above zero.
  for (int i = 0; i < n; ++i) total += std::max(1, m_weights[i]);
  int pos = horz ? rect.left : rect.top;
  int used = 0;
  for (int i = 0; i < n; ++i) {
    // The last child takes what rounding left over: 100 pixels at three equal weights become 33,
    // 33 and 34. The product is formed in long long because a loaded weight may reach 100000.
    int size = i == n - 1 ? length - used : (int)((long long)length * std::max(1, m_weights[i]) / total);
    used += size;
    CRect r = horz ? CRect(pos, rect.top, pos + size, rect.bottom) : CRect(rect.left, pos, rect.right, pos + size);
    GetChild(i)->RecalcLayout(r);
    pos += size + kGap;
  }
}

CDockCraft* CDockCraft::LeafFromPoint(CPoint pt) {
  if (!m_rect.PtInRect(pt)) return nullptr;
  if (m_nKind == kTab || m_nKind == kEmpty) return this;
  for (int i = 0; i < GetChildCount(); ++i)
    if (CDockCraft* p = GetChild(i)->LeafFromPoint(pt)) return p;
  return nullptr;
}

CDockCraft* CDockCraft::GapFromPoint(CPoint pt, int& nChild) {
  if (!m_rect.PtInRect(pt)) return nullptr;
  if (m_nKind != kSplitHorz && m_nKind != kSplitVert) return nullptr;
  bool horz = m_nKind == kSplitHorz;
  // Gap i lies between children i and i + 1; nChild receives i and is left alone when no gap is
  // hit.
  for (int i = 0; i + 1 < GetChildCount(); ++i) {
    CRect a = GetChild(i)->m_rect, b = GetChild(i + 1)->m_rect;
    CRect gap = horz ? CRect(a.right, m_rect.top, b.left, m_rect.bottom) : CRect(m_rect.left, a.bottom, m_rect.right, b.top);
    if (gap.PtInRect(pt)) {
      nChild = i;
      return this;
    }
  }
  for (int i = 0; i < GetChildCount(); ++i)
    if (CDockCraft* p = GetChild(i)->GapFromPoint(pt, nChild)) return p;
  return nullptr;
}

void CDockCraft::MoveGap(int nChild, int nPos) {
  if (nChild < 0 || nChild + 1 >= GetChildCount()) return;
  bool horz = m_nKind == kSplitHorz;
  CRect a = GetChild(nChild)->m_rect, b = GetChild(nChild + 1)->m_rect;
  int start = horz ? a.left : a.top;
  int both = horz ? (a.Width() + b.Width()) : (a.Height() + b.Height());
  if (both <= 2 * kMinPane) return;
  // Both panes keep at least kMinPane. With panes of 200 and 300 pixels from 0, weights 400 and
  // 600 and nPos 250, first is 250 of 500 and the weights become 500 and 500.
  int first = std::clamp(nPos - start, kMinPane, both - kMinPane);
  int weights = m_weights[nChild] + m_weights[nChild + 1];
  m_weights[nChild] = (int)((long long)weights * first / both);
  // Keeping the pair's sum leaves the shares of the other children unchanged.
  m_weights[nChild + 1] = weights - m_weights[nChild];
  RecalcLayout(m_rect);
}

// Node record: a mark and the kind; a tab leaf adds the tab's record, a split its weights
// and children.
void CDockCraft::SerializeNode(CArchive& arLayout, CArchive& arData, SERIALIZE_ARG arg, int nDepth) {
  // Bounds the recursion, so a damaged record cannot nest without end.
  if (nDepth > kMaxDepth) AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
  if (arLayout.IsStoring()) {
    arLayout << kCraftRecordMark << m_nKind;
    if (m_nKind == kTab) {
      m_pTab->Serialize(arLayout, arData, arg);
    } else if (m_nKind == kSplitHorz || m_nKind == kSplitVert) {
      arLayout << GetChildCount();
      for (int i = 0; i < GetChildCount(); ++i) arLayout << m_weights[i];
      for (int i = 0; i < GetChildCount(); ++i) GetChild(i)->SerializeNode(arLayout, arData, arg, nDepth + 1);
    }
    return;
  }
  DWORD mark = 0;
  int kind = 0;
  arLayout >> mark >> kind;
  if (mark != kCraftRecordMark || kind < kEmpty || kind > kSplitVert)
    AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
  m_nKind = kind;
  if (kind == kTab) {
    CDockTab* pTab = m_pStation->NewDockedTab();
    if (!pTab) AfxThrowArchiveException(CArchiveException::genericException, nullptr);
    m_pTab = pTab;
    // Linked before the tab reads its record: if that throws, CleanupEmptyTabs can still find the
    // leaf of an empty tab and take it out.
    pTab->m_pCraft = this;
    pTab->Serialize(arLayout, arData, arg);
  } else if (kind == kSplitHorz || kind == kSplitVert) {
    int n = 0;
    arLayout >> n;
    if (n < 0 || n > kMaxChildren) AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
    for (int i = 0; i < n; ++i) {
      int w = 0;
      arLayout >> w;
      // Weights outside 1 to 100000 are forced into that range rather than refused, so the total
      // of 64 children fits an int.
      m_weights.Add(std::clamp(w, 1, kWeightTotal * 100));
    }
    for (int i = 0; i < n; ++i) {
      CDockCraft* c = new CDockCraft(m_pStation, this);
      // The child joins the tree before it is read, so an exception leaves it owned by this node.
      m_children.Add(c);
      c->SerializeNode(arLayout, arData, arg, nDepth + 1);
    }
  }
}
