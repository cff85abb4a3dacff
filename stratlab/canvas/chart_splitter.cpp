#include "stratlab/canvas/chart_splitter.h"

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/canvas/form_limits.h"
#include "platform/afxarch.h"
#include "stratlab/shell/chartview.h"

namespace {

constexpr int kDividerHalf = 2;
constexpr int kViewMinimum = 22;  // a divider stays this far from an edge next to a view

bool Live(const CCanvasViewWnd* pView) { return pView && pView->GetSafeHwnd(); }

int SideBySideOf(int nSide) { return nSide == kSplitLeft || nSide == kSplitRight ? 1 : 0; }

void MoveView(CCanvasViewWnd* pView, const RECT& rc) {
  if (Live(pView)) pView->MoveWindow(&rc, TRUE);
}

// Takes over everything pFrom holds.
void MoveContents(ChartSplitNode* pTo, ChartSplitNode* pFrom) {
  for (int i = 0; i < 2; ++i) {
    pTo->children[i] = pFrom->children[i];
    if (pTo->children[i]) pTo->children[i]->parent = pTo;
    pTo->views[i] = pFrom->views[i];
    if (pTo->views[i]) pTo->views[i]->SetOwnerNode(pTo);
    pFrom->children[i] = nullptr;
    pFrom->views[i] = nullptr;
  }
  pTo->sideBySide = pFrom->sideBySide;
  pTo->position = pFrom->position;
  pTo->rect = pFrom->rect;
  pTo->parity = pFrom->parity;
}

}  // namespace

// ---- Nodes ------------------------------------------------------------------------------------

ChartSplitNode::~ChartSplitNode() {
  delete children[0];
  delete children[1];
}

int ChartSplitNode::ItemCount() const {
  return (children[0] ? 1 : 0) + (children[1] ? 1 : 0) + (Live(views[0]) ? 1 : 0) + (Live(views[1]) ? 1 : 0);
}

RECT ChartSplitNode::FirstRect() const {
  RECT r = rect;
  if (sideBySide) r.right = rect.left + position - kDividerHalf;
  else r.bottom = rect.top + position - kDividerHalf;
  return r;
}

RECT ChartSplitNode::SecondRect() const {
  RECT r = rect;
  if (sideBySide) r.left = rect.left + position + kDividerHalf;
  else r.top = rect.top + position + kDividerHalf;
  return r;
}

void ChartSplitNode::Layout(const RECT& rc, int bKeepLeft) {
  const bool hadRect = rect.left || rect.top || rect.right || rect.bottom;
  const int newExtent = sideBySide ? rc.right - rc.left : rc.bottom - rc.top;
  if (ItemCount() == 2) {
    if (hadRect && !(bKeepLeft && sideBySide)) {
      const int oldExtent = sideBySide ? rect.right - rect.left : rect.bottom - rect.top;
      const int change = oldExtent - newExtent;
      position -= change / 2;
      if (change % 2 != 0) {
        if (parity == 0) position += change <= 0 ? 1 : -1;
        parity ^= 1;
      }
    }
    if (Live(views[0]) && position < kViewMinimum) position = kViewMinimum;
    else if (Live(views[1]) && position > newExtent - kViewMinimum) position = newExtent - kViewMinimum;
  }
  rect = rc;
  LayoutChildren(bKeepLeft);
}

void ChartSplitNode::LayoutChildren(int bKeepLeft) {
  const int childCount = (children[0] ? 1 : 0) + (children[1] ? 1 : 0);
  if (childCount == 2) {
    children[0]->Layout(FirstRect(), bKeepLeft);
    children[1]->Layout(SecondRect(), bKeepLeft);
    return;
  }
  CCanvasViewWnd* view = Live(views[0]) ? views[0] : Live(views[1]) ? views[1] : nullptr;
  if (childCount == 1) {
    ChartSplitNode* child = children[0] ? children[0] : children[1];
    if (view == nullptr) {
      child->Layout(rect, bKeepLeft);
    } else if (child == children[1]) {
      MoveView(view, FirstRect());
      child->Layout(SecondRect(), bKeepLeft);
    } else {
      child->Layout(FirstRect(), bKeepLeft);
      MoveView(view, SecondRect());
    }
    return;
  }
  if (Live(views[0]) && Live(views[1])) {
    MoveView(views[0], FirstRect());
    MoveView(views[1], SecondRect());
  } else if (view) {
    MoveView(view, rect);
  }
}

void ChartSplitNode::AttachView(CCanvasViewWnd* pView, int nSlot) {
  views[nSlot] = pView;
  if (pView) pView->SetOwnerNode(this);
}

void ChartSplitNode::Collect(CPtrList& list) const {
  for (const ChartSplitNode* child : children)
    if (child) child->Collect(list);
  for (CCanvasViewWnd* view : views)
    if (view) list.AddTail(view);
}

bool ChartSplitNode::RemoveView(CCanvasViewWnd* pView) {
  for (CCanvasViewWnd*& view : views)
    if (view == pView) {
      view = nullptr;
      pView->SetOwnerNode(nullptr);
      return true;
    }
  for (ChartSplitNode* child : children)
    if (child && child->RemoveView(pView)) return true;
  return false;
}

void ChartSplitNode::Prune() {
  for (int i = 0; i < 2; ++i) {
    ChartSplitNode* child = children[i];
    if (child == nullptr) continue;
    child->Prune();
    const int grandChildren = (child->children[0] ? 1 : 0) + (child->children[1] ? 1 : 0);
    const int childViews = (Live(child->views[0]) ? 1 : 0) + (Live(child->views[1]) ? 1 : 0);
    if (grandChildren == 0 && childViews == 0) {
      children[i] = nullptr;
      delete child;
    } else if (grandChildren == 1 && childViews == 0) {
      ChartSplitNode* grandChild = child->children[0] ? child->children[0] : child->children[1];
      child->children[0] = child->children[1] = nullptr;
      grandChild->parent = this;
      children[i] = grandChild;
      delete child;
    } else if (grandChildren == 0 && childViews == 1 && views[i] == nullptr) {
      CCanvasViewWnd* view = Live(child->views[0]) ? child->views[0] : child->views[1];
      children[i] = nullptr;
      delete child;
      AttachView(view, i);
    }
  }
  if (parent == nullptr) {
    const int childCount = (children[0] ? 1 : 0) + (children[1] ? 1 : 0);
    if (childCount == 1 && !Live(views[0]) && !Live(views[1])) {
      ChartSplitNode* child = children[0] ? children[0] : children[1];
      children[0] = children[1] = nullptr;
      const RECT keep = rect;
      MoveContents(this, child);
      rect = keep;
      delete child;
    }
  }
}

// ---- The splitter window ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CChartSplitter, CWnd)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CChartSplitter::CChartSplitter()
    : m_pFrame(nullptr),
      m_pRoot(new ChartSplitNode),
      m_pActiveView(nullptr),
      m_nNextViewIndex(0),
      m_bSideWindowShown(FALSE),
      m_bLayoutChanged(0),
      m_bDestroyingViews(false) {}

CChartSplitter::~CChartSplitter() {
  DestroyViews();
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pRoot;
}

BOOL CChartSplitter::CreateLayout(const RECT& rect, CStratlabChart* pFrame, UINT nID) {
  m_pFrame = pFrame;
  return CWnd::Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pFrame, nID);
}

CCanvasViewWnd* CChartSplitter::NewCanvasViewWnd() {
  auto* view = new CCanvasViewWnd(this);
  if (!view->CreateView(this, 0)) {
    delete view;
    return nullptr;
  }
  view->SetViewIndex(m_nNextViewIndex++);
  return view;
}

void CChartSplitter::SplitView(CCanvasViewWnd* pView, int nSide) {
  ChartSplitNode* root = m_pRoot;
  const bool far = nSide == kSplitRight || nSide == kSplitBottom;
  const int sideBySide = SideBySideOf(nSide);
  const int extent = sideBySide ? root->rect.right - root->rect.left : root->rect.bottom - root->rect.top;
  if (root->ItemCount() == 2) {
    auto* moved = new ChartSplitNode;
    MoveContents(moved, root);
    moved->parent = root;
    root->children[far ? 0 : 1] = moved;
    root->AttachView(pView, far ? 1 : 0);
  } else {
    CCanvasViewWnd* existing = Live(root->views[0]) ? root->views[0] : Live(root->views[1]) ? root->views[1] : nullptr;
    root->views[0] = root->views[1] = nullptr;
    if (existing) root->AttachView(existing, far ? 0 : 1);
    root->AttachView(pView, far ? 1 : 0);
  }
  root->sideBySide = sideBySide;
  root->position = far ? 2 * extent / 3 : extent / 3;
  root->LayoutChildren(0);
  m_bLayoutChanged = 1;
}

void CChartSplitter::CollectViews(CPtrList& views) const { m_pRoot->Collect(views); }

int CChartSplitter::GetViewCount() const {
  CPtrList views;
  CollectViews(views);
  return static_cast<int>(views.GetCount());
}

CCanvasViewWnd* CChartSplitter::GetFirstView() const {
  CPtrList views;
  CollectViews(views);
  return views.IsEmpty() ? nullptr : static_cast<CCanvasViewWnd*>(views.GetHead());
}

void CChartSplitter::Relayout() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  m_pRoot->Layout(client, m_pFrame ? m_pFrame->IsAssistBarRelayout() : 0);
  Invalidate(TRUE);
}

void CChartSplitter::DestroyViews() {
  CPtrList views;
  CollectViews(views);
  m_bDestroyingViews = true;
  for (POSITION pos = views.GetHeadPosition(); pos;) {
    auto* view = static_cast<CCanvasViewWnd*>(views.GetNext(pos));
    if (view->GetSafeHwnd()) view->DestroyWindow();
    m_pRoot->RemoveView(view);
    // The canvas stays with the frame; it must not keep the view that is freed here.
    if (CCanvas* canvas = view->GetCanvas(); canvas && canvas->GetViewWndPointer() == view) canvas->SetViewWnd(nullptr);
    delete view;
  }
  m_bDestroyingViews = false;
  m_pRoot->Prune();
  m_pActiveView = nullptr;
  m_nNextViewIndex = 0;
}

void CChartSplitter::OnViewDestroyed(CCanvasViewWnd* pView) {
  if (m_pActiveView == pView) m_pActiveView = nullptr;
  if (m_bDestroyingViews) return;
  m_pRoot->RemoveView(pView);
  m_pRoot->Prune();
  Renumber();
  if (m_pFrame && m_pFrame->GetActiveView() == pView) {
    CCanvasViewWnd* first = nullptr;
    CPtrList views;
    CollectViews(views);
    for (POSITION pos = views.GetHeadPosition(); pos && first == nullptr;) {
      auto* view = static_cast<CCanvasViewWnd*>(views.GetNext(pos));
      if (view != pView && view->GetSafeHwnd()) first = view;
    }
    m_pFrame->SetActiveCanvas(first, TRUE);
  }
  Relayout();
}

void CChartSplitter::Renumber() {
  CPtrList views;
  CollectViews(views);
  // Ascending present index, dense from 0.
  int next = 0;
  while (!views.IsEmpty()) {
    POSITION best = nullptr;
    for (POSITION pos = views.GetHeadPosition(); pos;) {
      POSITION at = pos;
      auto* view = static_cast<CCanvasViewWnd*>(views.GetNext(pos));
      if (best == nullptr || view->GetViewIndex() < static_cast<CCanvasViewWnd*>(views.GetAt(best))->GetViewIndex())
        best = at;
    }
    static_cast<CCanvasViewWnd*>(views.GetAt(best))->SetViewIndex(next++);
    views.RemoveAt(best);
  }
  m_nNextViewIndex = next;
}

void CChartSplitter::OnSize(UINT, int cx, int cy) {
  if (cx == 0 && cy == 0) return;
  m_pRoot->Layout(CRect(0, 0, cx, cy), m_pFrame ? m_pFrame->IsAssistBarRelayout() : 0);
}

BOOL CChartSplitter::OnEraseBkgnd(CDC* pDC) {
  CRect clip;
  pDC->GetClipBox(&clip);
  pDC->FillSolidRect(&clip, m_pRoot->ItemCount() == 0 ? RGB(200, 200, 200) : ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

// ---- Archives -------------------------------------------------------------------------------

void CChartSplitter::StoreNode(CArchive& ar, const ChartSplitNode* pNode) {
  ar << 1 << 1 << pNode->position;
  ar.Write(&pNode->rect, sizeof pNode->rect);
  const int childMask = (pNode->children[0] ? 1 : 0) | (pNode->children[1] ? 2 : 0);
  const int viewMask = (pNode->views[0] ? 1 : 0) | (pNode->views[1] ? 2 : 0);
  ar << (pNode->sideBySide ? 0 : 1) << childMask << viewMask;
  for (const ChartSplitNode* child : pNode->children)
    if (child) StoreNode(ar, child);
  for (const CCanvasViewWnd* view : pNode->views)
    if (view) ar << 0 << 0 << view->GetViewIndex();
}

void CChartSplitter::LoadNode(CArchive& ar, ChartSplitNode* pNode, int nDepth) {
  // No layout nests this deep; a crafted file would recurse until the stack runs out.
  if (nDepth > kMaxNodeDepth) AfxThrowArchiveException(CArchiveException::badSchema);
  int version = 0, again = 0;
  ar >> version >> again;
  if (version != 1 || again != 1) return;
  int stacked = 0, childMask = 0, viewMask = 0;
  pNode->position = ReadFormCoordinate(ar);
  pNode->rect = ReadFormRect(ar);
  ar >> stacked >> childMask >> viewMask;
  pNode->sideBySide = stacked ? 0 : 1;
  for (int i = 0; i < 2; ++i)
    if (childMask & (1 << i)) {
      pNode->children[i] = new ChartSplitNode;
      pNode->children[i]->parent = pNode;
      LoadNode(ar, pNode->children[i], nDepth + 1);
    }
  for (int i = 0; i < 2; ++i)
    if (viewMask & (1 << i)) {
      CCanvasViewWnd* view = NewCanvasViewWnd();
      if (view == nullptr) AfxThrowMemoryException();
      pNode->AttachView(view, i);
      int viewVersion = 0, maximised = 0, index = 0;
      ar >> viewVersion;
      if (viewVersion != 0) continue;
      ar >> maximised >> index;
      view->SetViewIndex(index);
    }
}

void CChartSplitter::SerializeLayout(CArchive& ar) {
  ar << 1 << 1;
  StoreNode(ar, m_pRoot);
  m_bLayoutChanged = 0;
}

BOOL CChartSplitter::LoadLayoutFromForm(CArchive& ar) {
  DestroyViews();
  try {
    int a = 0, b = 0;
    ar >> a >> b;
    if (a == 1 && b == 1) LoadNode(ar, m_pRoot);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  Renumber();
  Relayout();
  return TRUE;
}

void CChartSplitter::SerializeViews(CArchive& ar) {
  ar << 1 << 2 << 1;
  StoreNode(ar, m_pRoot);
}

void CChartSplitter::LoadLayout(CArchive& ar) {
  DestroyViews();
  int a = 0, b = 0;
  ar >> a >> b;
  if (a == 1 && b == 2) {
    int kind = 0;
    ar >> kind;
    if (kind == 1) LoadNode(ar, m_pRoot);
  }
  Renumber();
  Relayout();
}
