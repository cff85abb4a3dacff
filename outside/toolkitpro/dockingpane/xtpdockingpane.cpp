// Docking panes in groups along the sides of a frame.
#include "toolkitpro/xtpdockingpane.h"

#include <algorithm>

namespace {

// Indexed by direction, like kSideStyles, m_sides and the distances in DockTestPosition, so all of
// them must keep one order. The names also form the layout keys, such as "SideLeftSize"; changing
// one makes stored sizes unreadable under the old key.
const char* const kSideNames[] = {"Left", "Right", "Top", "Bottom"};
constexpr DWORD kSideStyles[] = {CBRS_LEFT, CBRS_RIGHT, CBRS_TOP, CBRS_BOTTOM};
// The direction is added to this, so the four sides take the ids 0xE840 to 0xE843.
constexpr UINT kFirstSideID = 0xE840;
constexpr int kFloatingSide = 4;  // the side number of a floating group in the layout
constexpr int kDockMargin = 32;   // a drop this near an edge of the frame docks there

bool IsVertical(XTPDockingPaneDirection d) { return d == xtpPaneDockLeft || d == xtpPaneDockRight; }

// A floating window's screen rectangle as four keys.
void ExchangeFloatingRect(CXTPPropExchangeSection& section, CRect& rect) {
  int edges[4] = {rect.left, rect.top, rect.right, rect.bottom};
  const char* const keys[4] = {"FloatLeft", "FloatTop", "FloatRight", "FloatBottom"};
  // PX_Int works in both directions: saving writes the edges, loading overwrites them. Missing
  // keys load as 0, which gives an empty rectangle, and DoPropExchange skips a floating pane that
  // has one.
  for (int i = 0; i < 4; ++i) PX_Int(section.Get(), keys[i], edges[i], 0);
  rect.SetRect(edges[0], edges[1], edges[2], edges[3]);
}

}  // namespace

// ---- Pane ------------------------------------------------------------------------------------

void CXTPDockingPane::Attach(CWnd* pWnd) {
  m_pChild = pWnd;
  // The layout moves the new window under the side and shows it if the pane is selected, or hides
  // it otherwise. A pane without a group has nowhere to show its window yet.
  if (m_pGroup != nullptr && m_pGroup->pSide != nullptr) m_pGroup->pSide->LayoutPanes();
}

// nSelected alone is not enough: it can still point at a closed pane when the whole group is
// closed, and it is -1 once the last pane has left.
BOOL CXTPDockingPane::IsSelected() const {
  return m_pGroup != nullptr && !m_bClosed && m_pGroup->nSelected >= 0 &&
         static_cast<size_t>(m_pGroup->nSelected) < m_pGroup->panes.size() &&
         m_pGroup->panes[static_cast<size_t>(m_pGroup->nSelected)] == this;
}

// Left is also the answer for a pane without a group and for a floating one, since NewFloating
// builds its side with that direction. Use IsFloating to tell them apart.
XTPDockingPaneDirection CXTPDockingPane::GetDirection() const {
  return m_pGroup != nullptr && m_pGroup->pSide != nullptr ? m_pGroup->pSide->GetDirection() : xtpPaneDockLeft;
}

const std::vector<CXTPDockingPane*>& CXTPDockingPane::GetGroupPanes() const {
  // Gives the returned reference something to refer to when the pane has no group.
  static const std::vector<CXTPDockingPane*> none;
  return m_pGroup != nullptr ? m_pGroup->panes : none;
}

BOOL CXTPDockingPane::IsFloating() const {
  return m_pGroup != nullptr && m_pGroup->pSide != nullptr && m_pGroup->pSide->IsFloating();
}

// ---- Side ------------------------------------------------------------------------------------

BOOL CXTPDockingPaneSide::CreateSide(CFrameWnd* pFrame) {
  // The frame's layout reads the alignment bits in m_dwStyle to learn which edge the bar takes.
  m_dwStyle = kSideStyles[m_direction];
  m_pDockSite = pFrame;
  SetOwner(pFrame);
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return CWnd::CreateEx(0, cls, kSideNames[m_direction], WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                        pFrame, kFirstSideID + static_cast<UINT>(m_direction));
}

BOOL CXTPDockingPaneSide::CreateFloating(CFrameWnd* pFrame, const CRect& rcScreen) {
  m_dwStyle = 0;  // no side of the frame: its layout leaves the window alone
  SetOwner(pFrame);
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return CWnd::CreateEx(WS_EX_TOOLWINDOW, cls, "", WS_POPUP | WS_BORDER | WS_VISIBLE | WS_CLIPCHILDREN, rcScreen,
                        pFrame, 0);
}

// Returns ascending indexes into m_groups of the groups with at least one open pane. With three
// groups and the middle one fully closed the result is {0, 2}; GroupRect uses the position in this
// list, not the index itself, to place a group.
std::vector<size_t> CXTPDockingPaneSide::VisibleGroups() const {
  std::vector<size_t> out;
  for (size_t i = 0; i < m_groups.size(); ++i)
    for (CXTPDockingPane* pane : m_groups[i]->panes)
      if (!pane->IsClosed()) {
        out.push_back(i);
        break;
      }
  return out;
}

CSize CXTPDockingPaneSide::CalcFixedLayout(BOOL, BOOL) {
  // A side without open panes shrinks to nothing, but m_nSize is kept, so it returns at its former
  // size. The 32767 below asks the frame for all the length it has.
  const int size = VisibleGroups().empty() ? 0 : m_nSize;
  return IsVertical(m_direction) ? CSize(size, 32767) : CSize(32767, size);
}

CRect CXTPDockingPaneSide::GroupRect(size_t nGroup) const {
  CRect client;
  if (GetSafeHwnd() != nullptr) GetClientRect(&client);
  const std::vector<size_t> shown = VisibleGroups();
  const auto at = std::find(shown.begin(), shown.end(), nGroup);
  // A group with all panes closed takes no space. ContentRect and TabRect build on this and come
  // out empty for it too.
  if (at == shown.end()) return CRect(0, 0, 0, 0);
  const int n = static_cast<int>(shown.size());
  const int i = static_cast<int>(at - shown.begin());
  // Groups share the side's length: stacked on the left and right, side by side elsewhere.
  if (IsVertical(m_direction)) {
    // The last group takes what the division leaves over: a height of 100 with three groups gives
    // 0-33, 33-66 and 66-100.
    const int step = client.Height() / n;
    return CRect(client.left, client.top + i * step, client.right, i == n - 1 ? client.bottom : client.top + (i + 1) * step);
  }
  const int step = client.Width() / n;
  return CRect(client.left + i * step, client.top, i == n - 1 ? client.right : client.left + (i + 1) * step, client.bottom);
}

CRect CXTPDockingPaneSide::ContentRect(size_t nGroup) const {
  CRect rect = GroupRect(nGroup);
  // The limits here and below keep a group that is too small from yielding an inverted rectangle;
  // it becomes empty instead, and LayoutPanes then hides the pane's window.
  rect.top = std::min(rect.bottom, rect.top + kCaption);
  size_t open = 0;
  for (CXTPDockingPane* pane : m_groups[nGroup]->panes) open += pane->IsClosed() ? 0 : 1;
  if (open > 1) rect.bottom = std::max(rect.top, rect.bottom - kTabs);
  return rect;
}

CRect CXTPDockingPaneSide::TabRect(size_t nGroup, size_t nPane) const {
  const CRect group = GroupRect(nGroup);
  const CRect content = ContentRect(nGroup);
  const auto& panes = m_groups[nGroup]->panes;
  size_t open = 0, index = 0;
  for (size_t i = 0; i < panes.size(); ++i) {
    // nPane counts closed panes too, while tabs exist for open ones only, so the pane's index is
    // translated into its place among the open panes.
    if (panes[i]->IsClosed()) continue;
    if (i == nPane) index = open;
    ++open;
  }
  // A single open pane has no tab, which matches ContentRect: it reserves the strip only for two
  // or more. Painting skips the empty rectangle and no click can hit it.
  if (open < 2 || panes[nPane]->IsClosed()) return CRect(0, 0, 0, 0);
  // With a width of 101 and panes 0 and 2 open, each tab is 50 wide; pane 2 has index 1, starts at
  // 50 and, being last, reaches to 101.
  const int width = group.Width() / static_cast<int>(open);
  const int left = group.left + static_cast<int>(index) * width;
  return CRect(left, content.bottom, index + 1 == open ? group.right : left + width, group.bottom);
}

// Walks through hidden groups as well, since the windows of closed and unselected panes have to be
// hidden explicitly. It is called after every change of groups, selection or size, and places
// windows only from that state.
void CXTPDockingPaneSide::LayoutPanes() {
  for (size_t g = 0; g < m_groups.size(); ++g) {
    const PaneGroup& group = *m_groups[g];
    const CRect content = ContentRect(g);
    for (size_t p = 0; p < group.panes.size(); ++p) {
      CWnd* child = group.panes[p]->GetChild();
      if (child == nullptr || child->GetSafeHwnd() == nullptr) continue;
      const bool shown = group.panes[p]->IsSelected() && !content.IsRectEmpty();
      if (shown) {
        // After AttachPane a pane's window may still sit under its former side; it is brought over
        // when the pane is first shown here.
        if (child->GetParent() != this) child->SetParent(this);
        child->MoveWindow(content.left, content.top, content.Width(), content.Height());
      }
      // SW_SHOWNA shows the window without activating it, so a layout does not take the focus.
      child->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
    }
  }
  // Captions and tabs are drawn by the side itself and have to follow the new arrangement.
  if (GetSafeHwnd() != nullptr) Invalidate();
}

void CXTPDockingPaneSide::Paint() {
  // CPaintDC validates the update region. WM_PAINT does not reach the base class, so without it
  // the message would keep coming.
  CPaintDC dc(this);
  CDC* pDC = &dc;
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  pDC->SetBkMode(TRANSPARENT);
  for (size_t g : VisibleGroups()) {
    const PaneGroup& group = *m_groups[g];
    CRect caption = GroupRect(g);
    caption.bottom = caption.top + kCaption;
    pDC->FillSolidRect(&caption, ::GetSysColor(COLOR_ACTIVECAPTION));
    pDC->SetTextColor(::GetSysColor(COLOR_CAPTIONTEXT));
    // nSelected can be -1, which would become a huge index when cast; the size check below covers
    // a group without panes.
    const size_t selected = static_cast<size_t>(std::max(0, group.nSelected));
    CRect text = caption;
    text.DeflateRect(4, 0);
    if (selected < group.panes.size())
      pDC->DrawText(group.panes[selected]->GetTitle(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    for (size_t p = 0; p < group.panes.size(); ++p) {
      CRect tab = TabRect(g, p);
      if (tab.IsRectEmpty()) continue;
      pDC->FillSolidRect(&tab, group.panes[p]->IsSelected() ? ::GetSysColor(COLOR_WINDOW) : ::GetSysColor(COLOR_BTNFACE));
      pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
      pDC->DrawText(group.panes[p]->GetTitle(), -1, &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
  }
}

LRESULT CXTPDockingPaneSide::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // Claims the background is erased, because Paint fills the whole client area itself; erasing
      // first would only flicker.
      return 1;
    case WM_SIZE: {
      const LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
      LayoutPanes();
      return result;
    }
    case WM_LBUTTONDOWN: {
      // A click on a tab selects its pane.
      const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      for (size_t g = 0; g < m_groups.size(); ++g)
        for (size_t p = 0; p < m_groups[g]->panes.size(); ++p)
          if (TabRect(g, p).PtInRect(point)) {
            // The loops must not go on after this call: it sends the frame a message and lays
            // everything out again.
            m_pManager->ShowPane(m_groups[g]->panes[p]);
            return 0;
          }
      // A press on a group's caption starts dragging the group.
      for (size_t g : VisibleGroups()) {
        CRect caption = GroupRect(g);
        caption.bottom = caption.top + kCaption;
        if (caption.PtInRect(point)) {
          // The capture brings the button release here even when the mouse is let go outside the
          // window, where EndDrag decides between docking and floating.
          m_pDragged = m_groups[g].get();
          SetCapture();
          return 0;
        }
      }
      break;
    }
    case WM_LBUTTONUP:
      if (m_pDragged != nullptr) {
        PaneGroup* group = m_pDragged;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED and would wipe m_pDragged
        // anyway; the local copy carries the group on to EndDrag.
        m_pDragged = nullptr;
        // The casts to short keep the sign: a release 5 pixels left of the window arrives as 65531
        // and must become -5.
        CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        ClientToScreen(&point);
        if (GetCapture() == this) ReleaseCapture();
        // Last step of the drag, as it may move the group to another side and hide this window.
        m_pManager->EndDrag(group, point);
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      // Losing the capture in any other way cancels the drag, and the group stays where it is.
      m_pDragged = nullptr;
      break;
    default:
      break;
  }
  return CControlBar::WindowProc(message, wParam, lParam);
}

// ---- Manager ---------------------------------------------------------------------------------

CXTPDockingPaneManager::CXTPDockingPaneManager() = default;

// Destroying a side's window also destroys the pane windows that are its children. Sides whose
// windows are already gone, for instance with the frame, have a null handle and are skipped.
CXTPDockingPaneManager::~CXTPDockingPaneManager() {
  for (auto& side : m_floating)
    if (side->GetSafeHwnd() != nullptr) side->DestroyWindow();
  for (auto& side : m_sides)
    if (side != nullptr && side->GetSafeHwnd() != nullptr) side->DestroyWindow();
}

CXTPDockingPaneSide* CXTPDockingPaneManager::NewFloating(const CRect& rcScreen) {
  // The side it floats from is kept as its direction; a floating window has no size of its own.
  auto side = std::make_unique<CXTPDockingPaneSide>(this, xtpPaneDockLeft, TRUE);
  // If the window cannot be created, the unique_ptr frees the side and the caller gets null. On
  // success the manager owns it, and the returned pointer stays valid while m_floating grows.
  if (m_pSite == nullptr || !side->CreateFloating(m_pSite, rcScreen)) return nullptr;
  m_floating.push_back(std::move(side));
  return m_floating.back().get();
}

void CXTPDockingPaneManager::DropEmptyFloating() {
  // An emptied floating window is hidden, not destroyed: a drag may end inside its own handler.
  for (auto& side : m_floating)
    if (side->Groups().empty() && side->GetSafeHwnd() != nullptr && side->IsWindowVisible()) side->ShowWindow(SW_HIDE);
}

// Hands the ownership of a whole group from one side to another. Only the source side is laid out
// here, so callers finish with RecalcLayout to place the group in its new side.
void CXTPDockingPaneManager::MoveGroup(PaneGroup* pGroup, CXTPDockingPaneSide* pTo) {
  CXTPDockingPaneSide* from = pGroup != nullptr ? pGroup->pSide : nullptr;
  if (from == nullptr || pTo == nullptr) return;
  auto& groups = from->Groups();
  auto at = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.get() == pGroup; });
  if (at == groups.end()) return;
  // Taken out before the erase, which would otherwise destroy the group and leave pGroup dangling.
  std::unique_ptr<PaneGroup> moved = std::move(*at);
  groups.erase(at);
  if (pTo->Groups().empty() && !pTo->IsFloating())
    pTo->SetSize(IsVertical(pTo->GetDirection()) ? from->GroupRect(0).Width() : from->GroupRect(0).Height());
  pGroup->pSide = pTo;
  // The group goes to the end, so docking it on the side it already has makes it the last one
  // there.
  pTo->Groups().push_back(std::move(moved));
  // The windows go with their group, shown or not.
  for (CXTPDockingPane* pane : pGroup->panes)
    if (CWnd* child = pane->GetChild(); child != nullptr && child->GetSafeHwnd() != nullptr && pTo->GetSafeHwnd() != nullptr)
      child->SetParent(pTo);
  from->LayoutPanes();
  DropEmptyFloating();
}

// Returns the number of the side to dock at, or -1 for floating. Visible sides that occupy space
// are tested first; a side of zero size can only be reached through the edge test that follows.
int CXTPDockingPaneManager::DockTestPosition(CPoint ptScreen) const {
  if (m_pSite == nullptr || m_pSite->GetSafeHwnd() == nullptr) return -1;
  for (int d = 0; d < 4; ++d) {
    CXTPDockingPaneSide* side = m_sides[d].get();
    if (side == nullptr || side->GetSafeHwnd() == nullptr || !side->IsWindowVisible()) continue;
    CRect rect;
    side->GetWindowRect(&rect);
    if (!rect.IsRectEmpty() && rect.PtInRect(ptScreen)) return d;
  }
  CRect client;
  m_pSite->GetClientRect(&client);
  m_pSite->ClientToScreen(&client);
  if (!client.PtInRect(ptScreen)) return -1;
  // In side order, so the index of the smallest distance is the side number. In an 800 by 600
  // client area the point (790, 300) gives 790, 10, 300, 300: index 1, and 10 is below 32, so it
  // docks right. On a tie the lower number wins.
  const int distance[4] = {ptScreen.x - client.left, client.right - ptScreen.x, ptScreen.y - client.top,
                           client.bottom - ptScreen.y};
  const int nearest = static_cast<int>(std::min_element(distance, distance + 4) - distance);
  return distance[nearest] < kDockMargin ? nearest : -1;
}

void CXTPDockingPaneManager::EndDrag(PaneGroup* pGroup, CPoint ptScreen) {
  if (pGroup == nullptr || pGroup->pSide == nullptr) return;
  CXTPDockingPaneSide* from = pGroup->pSide;
  const int where = DockTestPosition(ptScreen);
  if (where >= 0) {
    MoveGroup(pGroup, m_sides[where].get());
  } else {
    CRect rect;
    size_t index = 0;
    for (size_t g = 0; g < from->Groups().size(); ++g)
      if (from->Groups()[g].get() == pGroup) index = g;
    rect = from->GroupRect(index);
    // Keeps the floating window usable when the group was very small: 60 by 400 becomes 200 by
    // 400.
    if (rect.Width() < 80) rect.right = rect.left + 200;
    if (rect.Height() < 60) rect.bottom = rect.top + 200;
    const CRect placed(ptScreen, rect.Size());
    // A group that is alone in its floating window takes the window along; a new one is needed
    // only when it leaves other groups or a docked side.
    if (from->IsFloating() && from->Groups().size() == 1) {
      from->MoveWindow(&placed);
    } else if (CXTPDockingPaneSide* floating = NewFloating(placed)) {
      MoveGroup(pGroup, floating);
    }
  }
  RecalcLayout();
}

// Floats the pane's whole group, with all its tabs, not the single pane. As in EndDrag, a window
// holding only this group is moved instead of replaced.
void CXTPDockingPaneManager::FloatPane(CXTPDockingPane* pPane, const CRect& rcScreen) {
  if (pPane == nullptr || pPane->m_pGroup == nullptr) return;
  CXTPDockingPaneSide* from = pPane->m_pGroup->pSide;
  if (from->IsFloating() && from->Groups().size() == 1) {
    from->MoveWindow(&rcScreen);
  } else if (CXTPDockingPaneSide* floating = NewFloating(rcScreen)) {
    MoveGroup(pPane->m_pGroup, floating);
  }
  RecalcLayout();
}

void CXTPDockingPaneManager::DockPane(CXTPDockingPane* pPane, XTPDockingPaneDirection direction) {
  if (pPane == nullptr || pPane->m_pGroup == nullptr || m_sides[direction] == nullptr) return;
  // This too moves the whole group, with every pane tabbed beside pPane.
  MoveGroup(pPane->m_pGroup, m_sides[direction].get());
  RecalcLayout();
}

// Has to run before CreatePane, which makes nothing while the sides are missing. If a side's
// window fails, the later sides stay null.
BOOL CXTPDockingPaneManager::InstallDockingPanes(CFrameWnd* pSite) {
  if (pSite == nullptr || pSite->GetSafeHwnd() == nullptr) return FALSE;
  m_pSite = pSite;
  for (int d = 0; d < 4; ++d) {
    m_sides[d] = std::make_unique<CXTPDockingPaneSide>(this, static_cast<XTPDockingPaneDirection>(d));
    if (!m_sides[d]->CreateSide(pSite)) return FALSE;
  }
  return TRUE;
}

CXTPDockingPane* CXTPDockingPaneManager::FindPane(UINT nID) const {
  for (const auto& pane : m_panes)
    if (pane->GetID() == nID) return pane.get();
  return nullptr;
}

CXTPDockingPane* CXTPDockingPaneManager::CreatePane(UINT nID, const CRect& rect, XTPDockingPaneDirection direction,
                                                    CXTPDockingPane* pNeighbour) {
  // An id already in use returns the existing pane unchanged; before InstallDockingPanes the
  // result is null.
  if (m_sides[0] == nullptr || FindPane(nID) != nullptr) return FindPane(nID);
  CXTPDockingPaneSide* side = m_sides[direction].get();
  // Without a neighbour the new group goes to the end of the side. A neighbour overrides the
  // direction: the group lands on the neighbour's side, directly behind its group, so a neighbour
  // in group 0 gives position 1.
  size_t at = side->Groups().size();
  if (pNeighbour != nullptr && pNeighbour->m_pGroup != nullptr) {
    side = pNeighbour->m_pGroup->pSide;
    auto& groups = side->Groups();
    for (size_t i = 0; i < groups.size(); ++i)
      if (groups[i].get() == pNeighbour->m_pGroup) at = i + 1;
  }
  // The first group on an empty side sets the side's thickness; later ones share the side and
  // leave it alone.
  if (side->Groups().empty()) side->SetSize(IsVertical(side->GetDirection()) ? rect.Width() : rect.Height());
  auto pane = std::make_unique<CXTPDockingPane>(nID, rect);
  auto group = std::make_unique<PaneGroup>();
  group->pSide = side;
  // Groups refer to panes by plain pointers; m_panes owns them, so a pane outlives its group.
  group->panes.push_back(pane.get());
  pane->m_pGroup = group.get();
  side->Groups().insert(side->Groups().begin() + static_cast<std::ptrdiff_t>(at), std::move(group));
  m_panes.push_back(std::move(pane));
  RecalcLayout();
  return m_panes.back().get();
}

void CXTPDockingPaneManager::RemoveFromGroup(CXTPDockingPane* pPane) {
  PaneGroup* group = pPane->m_pGroup;
  if (group == nullptr) return;
  auto& panes = group->panes;
  panes.erase(std::remove(panes.begin(), panes.end(), pPane), panes.end());
  // Keeps the index inside the shortened list: with three panes and nSelected 2, removing one
  // gives 1; removing the last pane gives -1.
  group->nSelected = std::min(group->nSelected, static_cast<int>(panes.size()) - 1);
  pPane->m_pGroup = nullptr;
  // An empty group is erased from its side and thereby destroyed, so neither it nor a pointer to
  // it may be used afterwards.
  if (panes.empty()) {
    auto& groups = group->pSide->Groups();
    groups.erase(std::remove_if(groups.begin(), groups.end(), [&](const auto& g) { return g.get() == group; }),
                 groups.end());
    DropEmptyFloating();
  }
}

void CXTPDockingPaneManager::AttachPane(CXTPDockingPane* pPane, CXTPDockingPane* pTarget) {
  if (pPane == nullptr || pTarget == nullptr || pPane == pTarget || pTarget->m_pGroup == nullptr) return;
  // Leaves pTarget's group intact even if both panes share it, because pTarget still keeps it from
  // being empty. The pane then becomes the last tab, without being selected.
  RemoveFromGroup(pPane);
  pTarget->m_pGroup->panes.push_back(pPane);
  pPane->m_pGroup = pTarget->m_pGroup;
  RecalcLayout();
}

void CXTPDockingPaneManager::ShowPane(CXTPDockingPane* pPane) {
  if (pPane == nullptr || pPane->m_pGroup == nullptr) return;
  pPane->m_bClosed = FALSE;
  auto& panes = pPane->m_pGroup->panes;
  pPane->m_pGroup->nSelected = static_cast<int>(std::find(panes.begin(), panes.end(), pPane) - panes.begin());
  // SendMessage returns only after the frame has handled the notice, so a window attached to the
  // pane by then is included in the layout below.
  if (m_pSite != nullptr && m_pSite->GetSafeHwnd() != nullptr)
    m_pSite->SendMessage(XTPWM_DOCKINGPANE_NOTIFY, XTP_DPN_SHOWWINDOW, reinterpret_cast<LPARAM>(pPane));
  RecalcLayout();
}

void CXTPDockingPaneManager::ShowPane(UINT nID) { ShowPane(FindPane(nID)); }

void CXTPDockingPaneManager::ClosePane(UINT nID) {
  CXTPDockingPane* pane = FindPane(nID);
  if (pane == nullptr) return;
  // The pane keeps its place in the group, which lets ShowPane bring it back at the same tab.
  pane->m_bClosed = TRUE;
  if (PaneGroup* group = pane->m_pGroup) {
    // The next open pane of the group becomes its selection.
    for (size_t i = 0; i < group->panes.size(); ++i)
      if (!group->panes[i]->IsClosed()) {
        // The search starts at the first tab: closing the last of three open tabs selects tab 0.
        // If no pane is open, nSelected stays as it was and IsSelected is false because of the
        // closed flag.
        group->nSelected = static_cast<int>(i);
        break;
      }
  }
  RecalcLayout();
}

void CXTPDockingPaneManager::RecalcLayout() {
  // The sides come first, then the frame. The frame asks each side for its size, and a side that
  // is resized lays out its panes again on WM_SIZE.
  for (auto& side : m_sides)
    if (side != nullptr) side->LayoutPanes();
  for (auto& side : m_floating) side->LayoutPanes();
  if (m_pSite != nullptr && m_pSite->GetSafeHwnd() != nullptr) m_pSite->RecalcLayout();
}

void CXTPDockingPaneManager::DoPropExchange(CXTPPropExchangeXMLNode* pPX) {
  if (pPX == nullptr) return;
  for (int d = 0; d < 4; ++d) {
    if (m_sides[d] == nullptr) return;
    int size = m_sides[d]->GetSize();
    CString key;
    key.Format("Side%sSize", kSideNames[d]);
    // The current size is the default, so a layout without this key leaves the side as it is.
    PX_Int(pPX, key, size, size);
    m_sides[d]->SetSize(std::max(0, size));
  }
  if (!pPX->IsLoading()) {
    pPX->EmptySection();
    for (int d = 0; d < 4; ++d) {
      // The sizes are written again because the loop above ran before EmptySection.
      int size = m_sides[d]->GetSize();
      CString key;
      key.Format("Side%sSize", kSideNames[d]);
      PX_Int(pPX, key, size, 0);
    }
  }
  // Each pane: its side, its group's place on the side, its tab, the selection, closed.
  int count = GetPaneCount();
  PX_Int(pPX, "Panes", count, 0);
  if (!pPX->IsLoading()) {
    // Runs on through docked and floating panes alike, so the section names are numbered without
    // gaps, as the loading loop expects.
    int index = 0;
    for (int d = 0; d < 4; ++d) {
      auto& groups = m_sides[d]->Groups();
      for (size_t g = 0; g < groups.size(); ++g)
        for (size_t p = 0; p < groups[g]->panes.size(); ++p) {
          CXTPDockingPane* pane = groups[g]->panes[p];
          CString name;
          name.Format("Pane%d", index++);
          CXTPPropExchangeSection section(pPX->GetSection(name));
          int id = static_cast<int>(pane->GetID()), side = d, group = static_cast<int>(g);
          BOOL selected = pane->IsSelected(), closed = pane->IsClosed();
          PX_Int(&section, "ID", id, 0);
          PX_Int(&section, "Side", side, 0);
          PX_Int(&section, "Group", group, 0);
          PX_Bool(&section, "Selected", selected, FALSE);
          PX_Bool(&section, "Closed", closed, FALSE);
        }
    }
    int floatIndex = 0;
    for (const auto& floating : m_floating) {
      // Emptied windows still stand in m_floating, only hidden. They are skipped without using up
      // a floatIndex.
      if (floating->Groups().empty()) continue;
      CRect rect;
      floating->GetWindowRect(&rect);
      for (CXTPDockingPane* pane : floating->Groups()[0]->panes) {
        CString name;
        name.Format("Pane%d", index++);
        CXTPPropExchangeSection section(pPX->GetSection(name));
        int id = static_cast<int>(pane->GetID()), side = kFloatingSide, group = floatIndex;
        BOOL selected = pane->IsSelected(), closed = pane->IsClosed();
        PX_Int(&section, "ID", id, 0);
        PX_Int(&section, "Side", side, 0);
        PX_Int(&section, "Group", group, 0);
        PX_Bool(&section, "Selected", selected, FALSE);
        PX_Bool(&section, "Closed", closed, FALSE);
        // Each pane of the group carries the window's rectangle; loading creates the window from
        // the first one it accepts.
        ExchangeFloatingRect(section, rect);
      }
      ++floatIndex;
    }
    return;
  }
  // Loading: the panes this manager has are moved where the layout puts them.
  struct Placed {
    CXTPDockingPane* pane;
    int side, group;
    BOOL selected, closed;
    // Stays empty unless the side is kFloatingSide.
    CRect floating;
  };
  // The entries are collected and checked before anything moves, so a layout with no usable entry
  // leaves the panes where they are.
  std::vector<Placed> placed;
  // The count comes from the stored layout, so the number of sections read is limited.
  for (int i = 0; i < count && i < 1000; ++i) {
    CString name;
    name.Format("Pane%d", i);
    CXTPPropExchangeSection section(pPX->GetSection(name));
    int id = 0, side = 0, group = 0;
    BOOL selected = FALSE, closed = FALSE;
    PX_Int(&section, "ID", id, 0);
    PX_Int(&section, "Side", side, 0);
    PX_Int(&section, "Group", group, 0);
    PX_Bool(&section, "Selected", selected, FALSE);
    PX_Bool(&section, "Closed", closed, FALSE);
    CRect floating(0, 0, 0, 0);
    if (side == kFloatingSide) ExchangeFloatingRect(section, floating);
    CXTPDockingPane* pane = FindPane(static_cast<UINT>(id));
    // The limits on side and group also bound the work below, where a group number decides how
    // many entries are created.
    if (pane == nullptr || side < 0 || side > kFloatingSide || group < 0 || group >= 1000) continue;
    if (side == kFloatingSide && floating.IsRectEmpty()) continue;
    // A pane the layout names again keeps its first place: a pane sits in one group only.
    if (std::any_of(placed.begin(), placed.end(), [pane](const Placed& p) { return p.pane == pane; })) continue;
    placed.push_back({pane, side, group, selected, closed, floating});
  }
  if (placed.empty()) return;
  // The listed panes all leave their groups before the first is placed, so the stored positions do
  // not count their old groups. Panes the layout does not name stay put.
  for (const Placed& p : placed) RemoveFromGroup(p.pane);
  std::vector<CXTPDockingPaneSide*> floats;
  for (const Placed& p : placed) {
    CXTPDockingPaneSide* side = nullptr;
    if (p.side == kFloatingSide) {
      // One floating window per floating group, made when the layout first names it.
      if (floats.size() <= static_cast<size_t>(p.group)) floats.resize(static_cast<size_t>(p.group) + 1, nullptr);
      if (floats[static_cast<size_t>(p.group)] == nullptr) floats[static_cast<size_t>(p.group)] = NewFloating(p.floating);
      side = floats[static_cast<size_t>(p.group)];
      if (side == nullptr) continue;
    } else {
      side = m_sides[p.side].get();
    }
    auto& groups = side->Groups();
    // A restored floating window holds one group, so there the stored number selects the window
    // and not a position inside it.
    const int want = side->IsFloating() ? 0 : p.group;
    // Fills gaps with empty groups: position 2 on an empty side creates three, and later panes may
    // still fill the first two.
    while (static_cast<int>(groups.size()) <= want) {
      auto group = std::make_unique<PaneGroup>();
      group->pSide = side;
      groups.push_back(std::move(group));
    }
    PaneGroup* group = groups[static_cast<size_t>(want)].get();
    group->panes.push_back(p.pane);
    p.pane->m_pGroup = group;
    p.pane->m_bClosed = p.closed;
    // The pane was just appended, so its index is the last one.
    if (p.selected) group->nSelected = static_cast<int>(group->panes.size()) - 1;
  }
  auto dropEmpty = [](CXTPDockingPaneSide& side) {
    auto& groups = side.Groups();
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const auto& g) { return g->panes.empty(); }),
                 groups.end());
  };
  // Only now may empty groups go; dropping them while placing would shift the positions that later
  // entries refer to.
  for (auto& side : m_sides) dropEmpty(*side);
  for (auto& side : m_floating) dropEmpty(*side);
  DropEmptyFloating();
  // The windows go with their groups.
  for (const Placed& p : placed)
    if (CWnd* child = p.pane->GetChild(); child != nullptr && child->GetSafeHwnd() != nullptr && p.pane->m_pGroup)
      child->SetParent(p.pane->m_pGroup->pSide);
  // LayoutPanes changes the parent of shown windows only, so the loop above has already moved the
  // hidden ones too.
  RecalcLayout();
}
