/*
 * Keeps the chart views of a frame in a tree of CChartCraft nodes and turns window messages into
 * changes of that tree. Relayout and OnSize pass the client area down from the root, a divider
 * drag ends in one node's SetDividerPos, and DockView moves views between nodes. Loading builds a
 * second, hidden tree beside the current one and puts it in place after the whole archive part was
 * read. One view may be maximised over the rest; m_bMaximized then stops sizing, divider drags and
 * drops until MaximizeView restores.
 */
#include "stratlab/canvas/chart_splitter.h"

#include <algorithm>
#include <climits>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "platform/afxmt.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/canvas/chart_layout_cursors.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/shell/toolbars/statusbar.h"

namespace {

constexpr UINT kSplitCursorSideBySide = 30980;
constexpr UINT kSplitCursorStacked = 30981;

// Tests the window as well as the pointer, because a view object can exist while its window is not
// yet created or already destroyed.
bool Live(const CCanvasViewWndBase* pView) { return pView && pView->GetSafeHwnd(); }

// The split cursor loaded last, destroyed when another takes its place.
CCriticalSection& CursorLock() {
  // As a function-local static the lock is constructed on first use, so it does not depend on the
  // order in which modules initialise their globals.
  static CCriticalSection lock;
  return lock;
}
// These three values change together under CursorLock. Kind -1 is the arrow; since the kind also
// starts at -1, it is the null handle that makes the first call of SetSplitCursor load a cursor.
HCURSOR g_hSplitCursor = nullptr;
bool g_bSplitCursorOwned = false;
int g_nSplitCursorKind = -1;

}  // namespace

namespace chartlayout {

// Answers the stock arrow when the id is 0, when there is no resource library or when the load
// fails.
HCURSOR LoadLayoutCursor(UINT nCursor) {
  HINSTANCE library = legacykit::TIV_AFX_DATA::GetData().hResourceDll;
  HCURSOR cursor = nCursor && library ? ::LoadCursor(library, MAKEINTRESOURCE(nCursor)) : nullptr;
  return cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW);
}

}  // namespace chartlayout

BEGIN_MESSAGE_MAP(CChartSplitter, CWnd)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(CChartSplitter::WM_SPLITTER_RELAYOUT, &CChartSplitter::OnRelayout)
END_MESSAGE_MAP()

CChartSplitter::CChartSplitter()
    : m_rcTracker{},
      m_nTrackLeft(0),
      m_nTrackTop(0),
      m_nTrackRight(0),
      m_nTrackBottom(0),
      m_bTracking(0),
      m_pTrackNode(nullptr),
      m_bLayoutChanged(0),
      m_bMaximized(0),
      m_nNextViewIndex(0),
      m_pMaximizedView(nullptr),
      m_pRoot(nullptr),
      m_pFrame(nullptr),
      m_bSideWindowShown(FALSE),
      m_bQuietDestroy(false),
      m_bHideNewViews(false) {}

// The views go first, while the window and the nodes they detach from still exist. The root goes
// last because DestroyViews and the window's message handlers read it.
CChartSplitter::~CChartSplitter() {
  DestroyViews();
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pRoot;
}

// m_pFrame stays null under a parent of another class, so each use of it is guarded. The root is
// made before the window, so that a size message sent during creation already finds a tree; a root
// from an earlier call is kept.
BOOL CChartSplitter::CreateLayout(const RECT& rect, CWnd* pParent, UINT nID) {
  m_pFrame = dynamic_cast<CStratlabChart*>(pParent);
  if (m_pRoot == nullptr) m_pRoot = new (std::nothrow) CChartCraft(this, nullptr);
  if (m_pRoot == nullptr) {
    ::MessageBox(nullptr, "Craft Create\tfail", nullptr, MB_OK);
    return FALSE;
  }
  const int usage = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage;
  const DWORD exStyle = usage == 2 || usage == 9 ? 0 : WS_EX_STATICEDGE;
  // The class has no background brush; the background is painted in OnEraseBkgnd.
  return CWnd::CreateEx(exStyle, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "",
                        WS_CHILD | WS_VISIBLE, rect, pParent, nID);
}

int CChartSplitter::KeepLeftFlag() const { return m_pFrame ? m_pFrame->IsAssistBarRelayout() : 0; }

// ---- Views -----------------------------------------------------------------------------------

CCanvasViewWnd* CChartSplitter::NewCanvasViewWnd() {
  if (GetSafeHwnd() == nullptr) return nullptr;
  auto* view = new CCanvasViewWnd(this);
  if (!view->CreateView(this, 0)) {
    delete view;
    return nullptr;
  }
  // ReadDetached sets this flag, so views of a layout still being read do not appear over the
  // current one; Adopt shows them.
  if (m_bHideNewViews) view->ShowWindow(SW_HIDE);
  // The index is taken after the window was created, so a failed creation uses up no number.
  view->SetViewIndex(m_nNextViewIndex++);
  return view;
}

void CChartSplitter::SplitView(CCanvasViewWndBase* pView, int nSide) {
  if (m_pRoot && pView) m_pRoot->SplitView(pView, nSide);
}

void CChartSplitter::CollectViews(CPtrList& views) const {
  if (m_pRoot) m_pRoot->CollectViews(views);
}

// Counts the views that have a window, which can be fewer than the tree holds.
int CChartSplitter::GetViewCount() const {
  CPtrList views;
  CollectViews(views);
  int count = 0;
  for (POSITION pos = views.GetHeadPosition(); pos;)
    count += Live(static_cast<CCanvasViewWndBase*>(views.GetNext(pos))) ? 1 : 0;
  return count;
}

// First in tree order, not by screen position. The list holds void pointers to the base class, so
// the cast has to pass through CCanvasViewWndBase before it goes to the derived class.
CCanvasViewWnd* CChartSplitter::GetFirstView() const {
  CPtrList views;
  CollectViews(views);
  return views.IsEmpty() ? nullptr : static_cast<CCanvasViewWnd*>(static_cast<CCanvasViewWndBase*>(views.GetHead()));
}

// Orders the views by screen position, repeatedly picking one from the rest. In a 2 by 2 grid
// collected as top left, bottom left, top right, bottom right, the second pass first holds bottom
// left, then changes to top right because its top equals previousTop; the result runs row by row.
void CChartSplitter::GetViewList(CPtrList& out) const {
  CPtrList views;
  CollectViews(views);
  auto windowRect = [](void* p) {
    CRect rect;
    static_cast<CCanvasViewWndBase*>(p)->GetWindowRect(&rect);
    return rect;
  };
  bool picked = false;
  int previousTop = 0;
  while (!views.IsEmpty()) {
    int bestTop = INT_MAX, bestLeft = INT_MAX;
    POSITION best = nullptr;
    // After the first pick, the first view found no lower than the previous one replaces whatever
    // candidate the pass holds, so a row is finished before the next one starts.
    bool takeFirstInRow = picked;
    for (POSITION pos = views.GetHeadPosition(); pos;) {
      const POSITION at = pos;
      const CRect rect = windowRect(views.GetNext(pos));
      if (takeFirstInRow && rect.top <= previousTop) {
        takeFirstInRow = false;
        best = at;
        bestTop = rect.top;
        bestLeft = rect.left;
        continue;
      }
      // A candidate gives way only to a view that is neither lower nor further right. Where one
      // view is higher and the other further left, the earlier one in the collected list stays.
      if (rect.top <= bestTop && rect.left <= bestLeft) {
        best = at;
        bestTop = rect.top;
        bestLeft = rect.left;
      }
    }
    if (best == nullptr) best = views.GetHeadPosition();
    void* view = views.GetAt(best);
    views.RemoveAt(best);
    out.AddTail(view);
    previousTop = windowRect(view).top;
    picked = true;
  }
}

void CChartSplitter::GetViewListByIndex(CPtrList& out) const {
  CPtrList views;
  CollectViews(views);
  while (!views.IsEmpty()) {
    POSITION best = nullptr;
    int bestIndex = INT_MAX;
    for (POSITION pos = views.GetHeadPosition(); pos;) {
      const POSITION at = pos;
      const int index = static_cast<CCanvasViewWndBase*>(views.GetNext(pos))->GetViewIndex();
      // The strict comparison keeps views of equal index in the order they were collected.
      if (best == nullptr || index < bestIndex) {
        best = at;
        bestIndex = index;
      }
    }
    out.AddTail(views.GetAt(best));
    views.RemoveAt(best);
  }
}

// Closes gaps without changing the order: indexes 0, 2 and 5 become 0, 1 and 2, and the next new
// view gets 3.
void CChartSplitter::RenumberViews() {
  CPtrList views;
  GetViewListByIndex(views);
  m_nNextViewIndex = static_cast<int>(views.GetCount());
  int next = 0;
  for (POSITION pos = views.GetHeadPosition(); pos;)
    static_cast<CCanvasViewWndBase*>(views.GetNext(pos))->SetViewIndex(next++);
}

// ---- Maximising ------------------------------------------------------------------------------

void CChartSplitter::MaximizeView(CCanvasViewWndBase* pView, int bRestore) {
  if (pView == nullptr || GetSafeHwnd() == nullptr) return;
  CPtrList views;
  CollectViews(views);
  if (bRestore) {
    for (POSITION pos = views.GetHeadPosition(); pos;) {
      auto* view = static_cast<CCanvasViewWndBase*>(views.GetNext(pos));
      // SW_SHOWNA shows a view without activating it, so restoring does not move the activation
      // from view to view.
      if (Live(view)) view->ShowWindow(SW_SHOWNA);
    }
    // While this flag is set OnEraseBkgnd draws no dividers and OnSize lays nothing out, so it is
    // cleared before the relayout.
    m_bMaximized = 0;
    pView->SetMaximized(0);
    // The caller may pass another view than the maximised one; both lose the mark.
    if (m_pMaximizedView && m_pMaximizedView != pView) m_pMaximizedView->SetMaximized(0);
    m_pMaximizedView = nullptr;
    Relayout();
    return;
  }
  CRect client;
  GetClientRect(&client);
  if (m_pFrame) {
    CWnd* bar = m_pFrame->GetStatusBar();
    if (bar && bar->GetSafeHwnd() && bar->IsWindowVisible()) {
      CRect rect;
      bar->GetWindowRect(&rect);
      // Leaves room for a visible status bar: a client height of 600 and a bar of 22 give 578. The
      // max keeps the rectangle from turning over when the bar is taller than the client area.
      client.bottom = std::max(client.top, client.bottom - rect.Height());
    }
  }
  // The view covers the area before the others are hidden, so the bare background does not show in
  // between.
  pView->MoveWindow(&client, TRUE);
  pView->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (POSITION pos = views.GetHeadPosition(); pos;) {
    auto* view = static_cast<CCanvasViewWndBase*>(views.GetNext(pos));
    if (view != pView && Live(view)) view->ShowWindow(SW_HIDE);
  }
  m_bMaximized = 1;
  m_pMaximizedView = pView;
  pView->SetMaximized(1);
}

// Hands the maximised place to another view without restoring the layout. m_bMaximized is not
// touched here, so this is meant for a splitter that is already maximised, as OnActivateView
// checks.
void CChartSplitter::SwitchMaximizedView(CCanvasViewWndBase* pView) {
  if (pView == nullptr || GetSafeHwnd() == nullptr) return;
  CCanvasViewWndBase* old = m_pMaximizedView;
  if (old) old->SetMaximized(0);
  CRect client;
  GetClientRect(&client);
  pView->ShowWindow(SW_SHOWNA);
  pView->MoveWindow(&client, TRUE);
  pView->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (old && old != pView && Live(old)) old->ShowWindow(SW_HIDE);
  m_pMaximizedView = pView;
  pView->SetMaximized(1);
}

// Answers 0, with nothing moved, when no live view is maximised. OnSize ignores size changes in
// that state, so the maximised view gets its new size through this call.
int CChartSplitter::MoveMaximizedView(const RECT& rect) {
  if (!m_bMaximized || !Live(m_pMaximizedView)) return 0;
  m_pMaximizedView->MoveWindow(&rect, TRUE);
  return 1;
}

void CChartSplitter::OnActivateView(CCanvasViewWndBase* pView) {
  // The other views are hidden while one is maximised, so a newly activated one has to take its
  // place to be seen.
  if (m_bMaximized && pView && pView != m_pMaximizedView) SwitchMaximizedView(pView);
}

// ---- Drops -----------------------------------------------------------------------------------

int CChartSplitter::HitTestDrop(CPoint ptScreen, ChartDropHit& hit) {
  // The hit is reset first, so an answer of 0 leaves no target from an earlier test. When the
  // answer is 1, nKind tells what pTarget points to: the root for kEdge, a view for kView, a node
  // for kEmpty.
  hit = ChartDropHit();
  if (m_bMaximized || m_pRoot == nullptr || GetSafeHwnd() == nullptr) return 0;
  CRect window;
  GetWindowRect(&window);
  if (!window.PtInRect(ptScreen)) {
    // A point outside the window but within kOuterBand of it counts as a drop on the edge of the
    // whole layout.
    CRect band = window;
    band.InflateRect(kOuterBand, kOuterBand);
    if (!band.PtInRect(ptScreen)) return 0;
    hit.nKind = ChartDropHit::kEdge;
    hit.pTarget = m_pRoot;
    hit.rect = window;
    return 1;
  }
  CPoint client = ptScreen;
  ScreenToClient(&client);
  // This method and the mouse handlers use the result at once, so they rely on FindNodeAt
  // answering a node for every point inside the window.
  CChartCraft* node = m_pRoot->FindNodeAt(client);
  if (node->HitDivider(client)) return 0;
  for (CCanvasViewWndBase* view : node->m_pView) {
    if (!Live(view)) continue;
    CRect rect;
    view->GetWindowRect(&rect);
    if (!rect.PtInRect(ptScreen)) continue;
    hit.nKind = ChartDropHit::kView;
    hit.pTarget = view;
    hit.rect = rect;
    return 1;
  }
  hit.nKind = ChartDropHit::kEmpty;
  hit.pTarget = node;
  hit.rect = window;
  return 1;
}

void CChartSplitter::DockView(CCanvasViewWndBase* pTarget, CCanvasViewWndBase* pDragged, int nSide) {
  if (pTarget == nullptr || pDragged == nullptr || pTarget == pDragged) return;
  CChartCraft* targetNode = pTarget->GetOwnerNode();
  CChartCraft* draggedNode = pDragged->GetOwnerNode();
  if (targetNode == nullptr || draggedNode == nullptr) return;
  if (nSide == kSplitCentre) {
    // Both views leave their slots before either is attached again, so each slot is free when the
    // other view arrives.
    const int targetSlot = targetNode->DetachView(pTarget);
    const int draggedSlot = draggedNode->DetachView(pDragged);
    targetNode->AttachView(pDragged, targetSlot);
    draggedNode->AttachView(pTarget, draggedSlot);
    // Within one node the first attachment saw one item only: place both again.
    if (targetNode == draggedNode) targetNode->AttachView(pDragged, targetSlot);
  } else {
    // The dragged view leaves its old place before it is inserted, so it is not in the tree twice.
    draggedNode->RemoveView(pDragged);
    pTarget->InsertViewBeside(pDragged, nSide);
  }
  // EndTracking sets this mark as well; SerializeLayout clears it once the layout is written.
  m_bLayoutChanged = 1;
}

// ---- Layout and painting ---------------------------------------------------------------------

void CChartSplitter::Relayout() {
  if (GetSafeHwnd() == nullptr || m_pRoot == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // An empty client area, as under a minimised parent, leaves the last layout standing instead of
  // squeezing the nodes to nothing.
  if (client.IsRectEmpty()) return;
  m_pRoot->Layout(client, KeepLeftFlag());
  Invalidate(TRUE);
}

// Lets a relayout be asked for by message; when posted, it runs after the sender's current work.
LRESULT CChartSplitter::OnRelayout(WPARAM, LPARAM) {
  Relayout();
  return 0;
}

void CChartSplitter::OnSize(UINT, int cx, int cy) {
  if ((cx == 0 && cy == 0) || m_pRoot == nullptr || m_bMaximized) return;
  // Below the tree's minimum the layout stops shrinking and is clipped by the window: with a
  // minimum width of 300, a window 200 wide is still laid out at 300.
  cx = std::max(cx, m_pRoot->GetMinWidth());
  cy = std::max(cy, m_pRoot->GetMinHeight());
  m_pRoot->Layout(0, 0, cx, cy, KeepLeftFlag());
}

BOOL CChartSplitter::OnEraseBkgnd(CDC* pDC) {
  if (m_pRoot == nullptr) return TRUE;
  CPtrList views;
  CollectViews(views);
  // Only a tree without children and views is filled; otherwise just the dividers are drawn, and
  // none under a maximised view. TRUE tells Windows that no further erasing is needed.
  if (m_pRoot->GetChildCount() == 0 && views.IsEmpty()) {
    CRect clip;
    pDC->GetClipBox(&clip);
    pDC->FillSolidRect(&clip, RGB(200, 200, 200));
  } else if (!m_bMaximized) {
    m_pRoot->DrawDividers(pDC);
  }
  return TRUE;
}

void CChartSplitter::FreeViews(CPtrList& views, bool bReleaseCanvas) {
  // The quiet flag keeps OnViewDestroyed from activating another view and renumbering after each
  // destroyed window. The old value is restored at the end, so a call made while it is already set
  // does not clear it early.
  const bool quiet = m_bQuietDestroy;
  m_bQuietDestroy = true;
  for (POSITION pos = views.GetHeadPosition(); pos;) {
    auto* view = static_cast<CCanvasViewWnd*>(static_cast<CCanvasViewWndBase*>(views.GetNext(pos)));
    if (view->GetSafeHwnd()) view->DestroyWindow();
    // The node drops its pointer before the view is deleted. The loop runs over the caller's list,
    // which detaching does not change.
    if (CChartCraft* owner = view->GetOwnerNode()) owner->DetachView(view);
    // A canvas that stays with the frame must not keep the view that is freed here.
    CCanvas* canvas = bReleaseCanvas ? view->GetCanvas() : nullptr;
    if (canvas && canvas->GetViewWndPointer() == view) canvas->SetViewWnd(nullptr);
    delete view;
  }
  m_bQuietDestroy = quiet;
}

void CChartSplitter::DestroyViews() {
  // Restoring first clears the maximised pointer and mark before the view they refer to is freed.
  if (m_bMaximized && m_pMaximizedView) MaximizeView(m_pMaximizedView, 1);
  CPtrList views;
  CollectViews(views);
  if (views.IsEmpty()) return;
  // The frame lets go of its active view while the view still exists.
  if (m_pFrame && m_pFrame->GetActiveView() && views.Find(static_cast<CCanvasViewWndBase*>(m_pFrame->GetActiveView())))
    m_pFrame->SetActiveCanvas(nullptr, FALSE);
  FreeViews(views, true);
  // The emptied root stays in use, so the next view starts again at index 0.
  m_nNextViewIndex = 0;
  Relayout();
}

void CChartSplitter::OnViewDestroyed(CCanvasViewWndBase* pView) {
  // Done before the quiet test, so the pointer to a destroyed view is dropped in a bulk destroy
  // too.
  if (m_pMaximizedView == pView) {
    m_pMaximizedView = nullptr;
    m_bMaximized = 0;
  }
  // A running drag is given up, since the tree may change under the node it tracks.
  if (m_pTrackNode && m_bTracking) EndTracking();
  if (m_bQuietDestroy || GetSafeHwnd() == nullptr) return;
  CPtrList views;
  CollectViews(views);
  CCanvasViewWnd* first = nullptr;
  for (POSITION pos = views.GetHeadPosition(); pos && first == nullptr;) {
    auto* view = static_cast<CCanvasViewWndBase*>(views.GetNext(pos));
    // The view being destroyed can still be in the tree here, so it is passed over in the search
    // for a successor.
    if (view != pView && Live(view)) first = static_cast<CCanvasViewWnd*>(view);
  }
  if (m_pFrame) {
    if (first) m_pFrame->SetActiveCanvas(first, TRUE);
    else if (m_pFrame->GetActiveView() == pView) m_pFrame->SetActiveCanvas(nullptr, FALSE);
  }
  RenumberViews();
  Invalidate(TRUE);
}

// ---- Divider drag ----------------------------------------------------------------------------

void CChartSplitter::SetSplitCursor(int nSideBySide) {
  CSingleLock lock(&CursorLock(), TRUE);
  // 1 selects the cursor for side-by-side panes, 0 the one for stacked panes, and any other value
  // the arrow.
  const int kind = nSideBySide == 1 ? 1 : nSideBySide == 0 ? 0 : -1;
  if (kind != g_nSplitCursorKind || g_hSplitCursor == nullptr) {
    if (g_hSplitCursor && g_bSplitCursorOwned) ::DestroyCursor(g_hSplitCursor);
    g_hSplitCursor = nullptr;
    g_bSplitCursorOwned = false;
    if (kind >= 0) {
      LPCSTR name = MAKEINTRESOURCE(kind ? kSplitCursorSideBySide : kSplitCursorStacked);
      if (HINSTANCE module = AfxFindResourceHandle(name, RT_GROUP_CURSOR)) g_hSplitCursor = ::LoadCursor(module, name);
      g_bSplitCursorOwned = g_hSplitCursor != nullptr;
      // Without the resource the stock sizing cursors stand in: horizontal arrows for side-by-side
      // panes, whose divider moves left and right, vertical ones for stacked panes.
      if (g_hSplitCursor == nullptr) g_hSplitCursor = ::LoadCursor(nullptr, kind ? IDC_SIZEWE : IDC_SIZENS);
    } else {
      g_hSplitCursor = ::LoadCursor(nullptr, IDC_ARROW);
    }
    g_nSplitCursorKind = kind;
  }
  ::SetCursor(g_hSplitCursor);
}

// Inverting the same pixels twice restores them, so this both draws and removes the drag bar.
// Calls must come in pairs with m_rcTracker unchanged between them; an empty rectangle draws
// nothing.
void CChartSplitter::InvertTracker() {
  const CRect rect(m_rcTracker);
  if (rect.IsRectEmpty()) return;
  CClientDC dc(this);
  static const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
  HBITMAP bitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
  HBRUSH brush = ::CreatePatternBrush(bitmap);
  // The previous brush is selected back before the deletes, because GDI does not delete a brush
  // that is still selected into a device context.
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), brush);
  dc.PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
  ::SelectObject(dc.GetSafeHdc(), old);
  ::DeleteObject(brush);
  ::DeleteObject(bitmap);
}

void CChartSplitter::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_bTracking || m_pRoot == nullptr || m_bMaximized) return CWnd::OnLButtonDown(nFlags, point);
  CChartCraft* node = m_pRoot->FindNodeAt(point);
  if (!node->HitDivider(point)) return CWnd::OnLButtonDown(nFlags, point);
  m_bTracking = 1;
  m_pTrackNode = node;
  SetSplitCursor(node->m_nSideBySide);
  // With the capture the moves and the button release arrive even when the pointer leaves the
  // window.
  SetCapture();
  const CRect& rect = node->m_rect;
  m_nTrackLeft = rect.left;
  m_nTrackTop = rect.top;
  m_nTrackRight = rect.right;
  m_nTrackBottom = rect.bottom;
  auto minimum = [node](const CChartCraft* child) {
    return node->m_nSideBySide ? child->GetMinWidth() : child->GetMinHeight();
  };
  // The near and far limits keep room for what lies on each side of the divider, a child's own
  // minimum and kViewMinimum for a view. A node from 0 to 1000 with 100 needed near and 150 needed
  // far lets the divider travel from 100 to 850.
  const int nearSide = (node->m_pChild[0] ? minimum(node->m_pChild[0]) : 0) +
                       (node->m_pView[0] ? CChartCraft::kViewMinimum : 0);
  const int farSide = (node->m_pChild[1] ? minimum(node->m_pChild[1]) : 0) +
                      (node->m_pView[1] ? CChartCraft::kViewMinimum : 0);
  if (node->m_nSideBySide) {
    m_nTrackLeft += nearSide;
    m_nTrackRight -= farSide;
  } else {
    m_nTrackTop += nearSide;
    m_nTrackBottom -= farSide;
  }
  m_rcTracker = node->GetDividerRect();
  InvertTracker();
}

void CChartSplitter::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTracking) {
    if (m_pRoot && !m_bMaximized) {
      CChartCraft* node = m_pRoot->FindNodeAt(point);
      if (node->HitDivider(point)) SetSplitCursor(node->m_nSideBySide);
    }
    return CWnd::OnMouseMove(nFlags, point);
  }
  // When another window has taken the capture the drag is abandoned; SetDividerPos is not called,
  // so the divider stays where it was.
  if (GetCapture() != this) {
    EndTracking();
    return;
  }
  const bool sideBySide = m_pTrackNode->m_nSideBySide != 0;
  // In a node too small for both sides the limits cross, and std::clamp is undefined for a low
  // bound above the high one. The max prevents that: limits of 300 and 250 pin the divider at 300.
  const int at = sideBySide ? std::clamp<int>(point.x, m_nTrackLeft, std::max(m_nTrackLeft, m_nTrackRight))
                            : std::clamp<int>(point.y, m_nTrackTop, std::max(m_nTrackTop, m_nTrackBottom));
  if (at == (sideBySide ? m_rcTracker.left : m_rcTracker.top)) return;
  // Removes the bar at its old place; the rectangle may change only between this call and the next
  // one.
  InvertTracker();
  if (sideBySide) {
    m_rcTracker.left = at - CChartCraft::kDividerWidth / 2;
    m_rcTracker.right = at + CChartCraft::kDividerWidth / 2;
  } else {
    m_rcTracker.top = at - CChartCraft::kDividerWidth / 2;
    m_rcTracker.bottom = at + CChartCraft::kDividerWidth / 2;
  }
  InvertTracker();
}

void CChartSplitter::OnLButtonUp(UINT nFlags, CPoint point) {
  if (!m_bTracking) return CWnd::OnLButtonUp(nFlags, point);
  // The bar is removed before the divider moves, while the pixels under it are still the ones it
  // inverted. The rectangle is then emptied so that EndTracking does not invert it again.
  InvertTracker();
  CChartCraft* node = m_pTrackNode;
  // Turns the bar's edge back into its centre, measured from the node's own edge: with a divider 4
  // wide, a node starting at 100 and a bar starting at 348, the position is 250.
  const int position = node->m_nSideBySide ? m_rcTracker.left - node->m_rect.left + CChartCraft::kDividerWidth / 2
                                           : m_rcTracker.top - node->m_rect.top + CChartCraft::kDividerWidth / 2;
  ::SetRectEmpty(&m_rcTracker);
  node->SetDividerPos(position);
  EndTracking();
}

void CChartSplitter::EndTracking() {
  if (GetCapture() == this) ::ReleaseCapture();
  // A drag that was broken off still has its bar on the screen; after a normal release the
  // rectangle is already empty.
  if (m_bTracking && !CRect(m_rcTracker).IsRectEmpty()) InvertTracker();
  ::SetRectEmpty(&m_rcTracker);
  m_bTracking = 0;
  m_pTrackNode = nullptr;
  // The bar may have been drawn across dividers, so they are painted afresh.
  if (GetSafeHwnd() && m_pRoot) {
    CClientDC dc(this);
    m_pRoot->DrawDividers(&dc);
  }
  m_bLayoutChanged = 1;
}

// ---- Layout blocks ---------------------------------------------------------------------------

void CChartSplitter::SerializeLayout(CArchive& ar) {
  // ReadDetached demands this pair, 1 and 1, when bSplitForm is false, and refuses the archive
  // otherwise.
  ar << 1 << 1;
  CCanvasViewWndBase* maximized = nullptr;
  m_pRoot->Serialize(ar, &maximized, 0);
  m_bLayoutChanged = 0;
}

void CChartSplitter::SerializeViews(CArchive& ar) {
  // The pair 1 and 2 marks the split form, and the third number tells ReadDetached that a node
  // record follows. Any other third number is read there as a grid's column and row counts.
  ar << 1 << 2 << 1;
  CCanvasViewWndBase* maximized = nullptr;
  m_pRoot->Serialize(ar, &maximized, 1);
}

void CChartSplitter::BuildGrid(CChartCraft* pRoot, int nColumns, int nRows) {
  const int width = pRoot->m_rect.Width(), height = pRoot->m_rect.Height();
  const int columnWidth = width / nColumns;
  const int rowHeight = nRows > 0 ? height / nRows : 0;
  auto splitRow = [&](CChartCraft* node) {
    // Each step passes the extent left from that column to the right edge, so the last column
    // takes the rounding: a width of 1000 in 3 columns passes 667 and then 334.
    for (int j = 1; j < nColumns; ++j)
      if (CChartCraft* taken = node->AppendView(kSplitRight, width - j * columnWidth)) node = taken;
  };
  CChartCraft* current = pRoot;
  for (int k = 0; k < nRows; ++k)
    if (CChartCraft* taken = current->AppendView(kSplitBottom, height - k * rowHeight)) current = taken;
  // With no row or one there is a single line of columns, so no view has to be wrapped.
  if (nRows < 2) {
    splitRow(current);
    return;
  }
  // Goes from the last node made up through its parents to the root and gives each wrapped view
  // its columns. The deepest node is wrapped once more, for its top side.
  for (CChartCraft* node = current; node; node = node->m_pParent) splitRow(node->WrapView(kSplitRight));
  splitRow(current->WrapView(kSplitTop));
}

// Reads into a root of its own and leaves m_pRoot alone, so a broken archive does not disturb the
// layout in use. The caller owns the answered tree and passes it to Adopt.
CChartCraft* CChartSplitter::ReadDetached(CArchive& ar, bool bSplitForm, CCanvasViewWndBase** ppMaximized) {
  const int nextIndex = m_nNextViewIndex;
  auto* root = new CChartCraft(this, nullptr);
  // BuildGrid divides this rectangle, so it has to be set before anything is read.
  GetClientRect(&root->m_rect);
  m_bHideNewViews = true;
  try {
    int first = 0, second = 0;
    ar >> first >> second;
    if (!bSplitForm) {
      if (first != 1 || second != 1) AfxThrowArchiveException(CArchiveException::badSchema);
      root->Serialize(ar, ppMaximized, 0);
    } else if (first == 1 && second == 2) {
      int kind = 0;
      ar >> kind;
      if (kind == 1) {
        root->Serialize(ar, nullptr, 1);
      } else {
        int columns = 0, rows = 0;
        ar >> columns >> rows;
        // The column count divides the width; the counts bound the views made.
        if (columns < 1 || columns > kMaxGridColumns || rows < 0 || rows > kMaxGridRows)
          AfxThrowArchiveException(CArchiveException::badSchema);
        BuildGrid(root, columns, rows);
      }
    } else {
      root->Serialize(ar, nullptr, 1);  // an older form: its node record follows its header
    }
  } catch (CException*) {
    // The flag is cleared on this path too, or views made later would stay hidden. The exception
    // is passed on undeleted, and the one who finally catches it must delete it.
    m_bHideNewViews = false;
    DiscardDetached(root, nextIndex);
    throw;
  }
  m_bHideNewViews = false;
  return root;
}

// Undoes a failed read. The canvases are left alone, the views are freed before their nodes, and
// the index counter returns to its value before the read.
void CChartSplitter::DiscardDetached(CChartCraft* pRoot, int nNextIndex) {
  CPtrList views;
  pRoot->CollectViews(views);
  FreeViews(views, false);
  delete pRoot;
  m_nNextViewIndex = nNextIndex;
}

void CChartSplitter::Adopt(CChartCraft* pRoot) {
  // Views made during the read are counted again after the old ones go.
  DestroyViews();
  // By now the old views are freed and detached, so the old nodes can go. m_pRoot had to name the
  // old tree until here, because DestroyViews collects from it.
  delete m_pRoot;
  m_pRoot = pRoot;
  CPtrList views;
  CollectViews(views);
  for (POSITION pos = views.GetHeadPosition(); pos;) {
    auto* view = static_cast<CCanvasViewWndBase*>(views.GetNext(pos));
    if (Live(view)) view->ShowWindow(SW_SHOWNA);
  }
  // DestroyViews may have reset the counter although the new views already carry indexes; this
  // brings both into line.
  RenumberViews();
  if (m_pFrame && m_pFrame->GetActiveView() == nullptr && !views.IsEmpty())
    m_pFrame->SetActiveCanvas(GetFirstView(), FALSE);
}

BOOL CChartSplitter::LoadLayoutFromForm(CArchive& ar) {
  if (GetSafeHwnd() == nullptr) return FALSE;
  CCanvasViewWndBase* maximized = nullptr;
  CChartCraft* root = nullptr;
  try {
    root = ReadDetached(ar, false, &maximized);
  } catch (CException* e) {
    // The exception ends here and becomes FALSE, so it is deleted; LoadLayout lets it travel on to
    // its caller instead.
    e->Delete();
    return FALSE;
  }
  Adopt(root);
  // Maximising has to wait until after Adopt, which ends any earlier maximised state and shows all
  // the new views.
  if (maximized && Live(maximized)) MaximizeView(maximized, 0);
  else Relayout();
  return TRUE;
}

void CChartSplitter::LoadLayout(CArchive& ar) {
  if (GetSafeHwnd() == nullptr) AfxThrowArchiveException(CArchiveException::genericException);
  CChartCraft* root = ReadDetached(ar, true, nullptr);
  Adopt(root);
  CRect client;
  GetClientRect(&client);
  // The window's size has not changed, so Windows sends no size message. Calling the handler
  // directly lays out the new tree and respects its minimum sizes.
  OnSize(SIZE_RESTORED, client.Width(), client.Height());
  Invalidate(TRUE);
}
