// The command bars of a frame: making bars, the dock bars along the edges that lay them
// out in rows, floating frames, tracking of pop-up bars, the layout saved under a
// profile name, and the frame templates' site.
#include <algorithm>
#include <cstring>
#include <vector>

#include "frame_internal.h"

#if TOOLKITPRO_FRAME_PARTS

using namespace tkframe;

namespace {

constexpr DWORD kStateMark = 0x42505458;  // "XTPB"
constexpr int kStateVersion = 1;
// SetBarState checks the count against this limit before multiplying it, so the record data comes
// to at most 40000 bytes and the size cannot overflow.
constexpr int kMaxStateBars = 1000;
// Pixels by which the docking zone reaches beyond the client area, and beyond a dock bar's inner
// edge, in DockTestPosition.
constexpr int kDockBand = 16;

// One bar's layout in the saved state.
#pragma pack(push, 1)
struct BarStateRecord {
  // The record is copied to and from the profile byte for byte, so the order, size and packing of
  // its fields are the stored format. Changing them calls for a new kStateVersion, or older data
  // would be read wrongly.
  DWORD nBarID;
  int nOccurrence;  // among the bars of the same id
  int bVisible;
  // An XTPBarPosition: one of the four edges, or xtpBarFloating for a bar with no dock bar.
  int nPosition;
  int nRow;
  int nOffset;
  // Left, top, right and bottom in screen coordinates; restoring uses the top left corner and
  // works out the size anew.
  int rcFloat[4];
};
#pragma pack(pop)
static_assert(sizeof(BarStateRecord) == 40);

// Uses MFC's ids for dock bars. Any position other than the bottom, left and right gives the top
// one.
UINT DockBarId(XTPBarPosition pos) {
  switch (pos) {
    case xtpBarBottom: return AFX_IDW_DOCKBAR_BOTTOM;
    case xtpBarLeft: return AFX_IDW_DOCKBAR_LEFT;
    case xtpBarRight: return AFX_IDW_DOCKBAR_RIGHT;
    default: return AFX_IDW_DOCKBAR_TOP;
  }
}

// The mouse hook of the thread while pop-up bars are shown: a press outside them closes them.
CXTPCommandBars* g_pTrackingBars = nullptr;
// One hook serves whichever manager is tracking: OnPopupOpened sets it and OnPopupClosed removes
// it together with g_pTrackingBars.
HHOOK g_hMouseHook = nullptr;

// Walks from the tracked root down through the open children. The bar that owns the root counts as
// inside as well, so that a press on it reaches its own handler, which can switch pop-ups, instead
// of closing them beforehand.
BOOL IsTrackingWindow(CXTPCommandBars* pBars, HWND hWnd) {
  for (CXTPPopupBar* p = pBars->GetTrackingPopup(); p; p = p->GetChildPopup())
    if (p->m_hWnd && (hWnd == p->m_hWnd || ::IsChild(p->m_hWnd, hWnd))) return TRUE;
  if (CXTPPopupBar* root = pBars->GetTrackingPopup())
    if (CXTPCommandBar* parent = root->GetRootParent(); parent && parent->m_hWnd && hWnd == parent->m_hWnd) return TRUE;
  return FALSE;
}

LRESULT CALLBACK TrackingMouseHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && g_pTrackingBars) {
    UINT msg = (UINT)wParam;
    auto* info = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam);
    BOOL press = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN ||
                 msg == WM_NCLBUTTONDOWN || msg == WM_NCRBUTTONDOWN;
    // The press is not swallowed: after the pop-ups close, it still goes to the window that was
    // clicked.
    if (press && info && !IsTrackingWindow(g_pTrackingBars, info->hwnd)) g_pTrackingBars->ClosePopups();
  }
  // ClosePopups may have removed the hook and cleared the handle by now. Windows ignores this
  // argument, so the call also works with null.
  return ::CallNextHookEx(g_hMouseHook, code, wParam, lParam);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// CXTPDockBar.

IMPLEMENT_DYNAMIC(CXTPDockBar, CWnd)

BEGIN_MESSAGE_MAP(CXTPDockBar, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_SIZEPARENT, &CXTPDockBar::OnSizeParent)
END_MESSAGE_MAP()

CXTPDockBar::CXTPDockBar(CXTPCommandBars* pCommandBars, XTPBarPosition position)
    : m_pCommandBars(pCommandBars), m_position(position) {}

CXTPDockBar::~CXTPDockBar() = default;

// Starts with an empty rectangle; the bar gets its place when the frame's layout sends
// WM_SIZEPARENT.
BOOL CXTPDockBar::Create(CWnd* pParent) {
  return CreateEx(0, BarClass(), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                  pParent, DockBarId(m_position));
}

// Rows are numbered from 0, so the count is the highest number plus one. Hidden bars count as
// well, which keeps their rows reserved; an empty dock bar has 0 rows.
int CXTPDockBar::GetRowCount() const {
  int rows = 0;
  for (int i = 0; i < GetBarCount(); ++i) rows = std::max(rows, GetBar(i)->m_nRow + 1);
  return rows;
}

// Puts a bar in a row: rows below -1 or beyond the last begin a new row there.
void CXTPDockBar::DockCommandBar(CXTPCommandBar* pBar, int nRow, int nOffset) {
  // The bar is taken out first, so that one already docked here does not count towards the rows.
  // With rows 0 to 2 left, row -1 moves them to 1 to 3 and puts the bar in 0, while 0x7FFF is cut
  // to 3, a new last row.
  RemoveCommandBar(pBar);
  int rows = GetRowCount();
  if (nRow < 0) {
    for (int i = 0; i < GetBarCount(); ++i) ++GetBar(i)->m_nRow;
    nRow = 0;
  } else if (nRow > rows) {
    nRow = rows;
  }
  pBar->m_pDockBar = this;
  pBar->m_barPosition = m_position;
  pBar->m_lastDockPosition = m_position;
  pBar->m_nRow = nRow;
  pBar->m_nOffset = std::max(0, nOffset);
  m_bars.Add(pBar);
  // Moves the window out of its former parent, a floating frame or another dock bar. It is skipped
  // when the parent is already right, as when a bar changes its row.
  if (pBar->m_hWnd && ::GetParent(pBar->m_hWnd) != m_hWnd) pBar->SetParent(this);
  // A stretched bar keeps a row of its own.
  if (pBar->GetFlags() & xtpFlagStretched) {
    BOOL shared = FALSE;
    for (int i = 0; i < GetBarCount(); ++i)
      if (GetBar(i) != pBar && GetBar(i)->m_nRow == nRow) shared = TRUE;
    // The stretched bar takes the row number asked for, and the bars in that row and below it move
    // down by one.
    if (shared) {
      for (int i = 0; i < GetBarCount(); ++i)
        if (GetBar(i) != pBar && GetBar(i)->m_nRow >= nRow) ++GetBar(i)->m_nRow;
    }
  }
}

// A row left without bars is closed up, so the row numbers stay without gaps. The bar keeps its
// old row and offset, which can still be read after it has left. A bar that is not docked here is
// ignored.
void CXTPDockBar::RemoveCommandBar(CXTPCommandBar* pBar) {
  for (INT_PTR i = 0; i < m_bars.GetSize(); ++i) {
    if (m_bars[i] != pBar) continue;
    m_bars.RemoveAt(i);
    if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
    int row = pBar->m_nRow;
    BOOL others = FALSE;
    for (int j = 0; j < GetBarCount(); ++j) others |= GetBar(j)->m_nRow == row;
    if (!others)
      for (int j = 0; j < GetBarCount(); ++j)
        if (GetBar(j)->m_nRow > row) --GetBar(j)->m_nRow;
    return;
  }
}

// Arranges the visible bars row by row and returns the thickness of all rows together. With bMove
// FALSE it measures without moving any window, yet it still records the rows that RowFromPoint
// looks up.
int CXTPDockBar::RecalcLayout(int nLength, BOOL bMove) {
  BOOL vertical = IsVertical();
  m_rowStarts.RemoveAll();
  m_rowSizes.RemoveAll();
  int rows = GetRowCount();
  int start = 0;
  for (int row = 0; row < rows; ++row) {
    std::vector<CXTPCommandBar*> bars;
    for (int i = 0; i < GetBarCount(); ++i)
      if (GetBar(i)->m_nRow == row && GetBar(i)->IsVisible() && GetBar(i)->m_hWnd) bars.push_back(GetBar(i));
    // A row whose bars are all hidden takes no space.
    if (bars.empty()) continue;
    // A stable sort keeps bars with equal offsets in the order they were docked, so they do not
    // change places from one layout to the next.
    std::stable_sort(bars.begin(), bars.end(), [](auto* a, auto* b) { return a->m_nOffset < b->m_nOffset; });
    int thick = 0;
    std::vector<CSize> sizes;
    for (CXTPCommandBar* b : bars) {
      CSize s = b->CalcDockingLayout(nLength, vertical);
      sizes.push_back(s);
      thick = std::max<int>(thick, vertical ? s.cx : s.cy);
    }
    // Bars keep their offsets unless the one before them reaches further; a bar that
    // would pass the end moves back as far as the row allows.
    std::vector<int> pos(bars.size());
    int next = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
      // Worked example for a length of 380, with bars of 100 at offset 50 and 250 at offset 100:
      // the first pass puts them at 50 and 150, which ends at 400. The second pass, from the last
      // bar back, moves the long one to 130 and the first to 30. The stored offsets are not
      // changed, so bars return to them when the frame grows.
      pos[i] = std::max(next, bars[i]->m_nOffset);
      next = pos[i] + (vertical ? sizes[i].cy : sizes[i].cx);
    }
    int end = nLength;
    for (size_t i = bars.size(); i-- > 0;) {
      int len = vertical ? sizes[i].cy : sizes[i].cx;
      if (pos[i] + len > end) pos[i] = std::max(0, end - len);
      end = pos[i];
    }
    if (bMove) {
      for (size_t i = 0; i < bars.size(); ++i) {
        int len = vertical ? sizes[i].cy : sizes[i].cx;
        // Each bar gets the thickness of the whole row, so thinner bars fill it and their controls
        // are centred by LayoutControls.
        CRect r = vertical ? CRect(start, pos[i], start + thick, pos[i] + len)
                           : CRect(pos[i], start, pos[i] + len, start + thick);
        bars[i]->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      }
    }
    m_rowStarts.Add(start);
    m_rowSizes.Add(thick);
    start += thick;
  }
  return start;
}

// Takes a point in the parent's client coordinates. The result suits DockCommandBar: -1 before the
// first row asks for a new first row, and the number of recorded rows asks for one at the end. It
// depends on the last RecalcLayout.
int CXTPDockBar::RowFromPoint(CPoint ptClient) const {
  CRect r;
  GetWindowRect(&r);
  GetParent()->ScreenToClient(&r);
  int coord = IsVertical() ? ptClient.x - r.left : ptClient.y - r.top;
  if (coord < 0) return -1;
  int rows = (int)m_rowStarts.GetSize();
  for (int i = 0; i < rows; ++i)
    if (coord < m_rowStarts[i] + m_rowSizes[i]) return i;
  return rows;
}

// The top dock bar lays out all four, top and bottom over the whole width first; the
// others leave the message alone so that the order of the frame's children does not count.
LRESULT CXTPDockBar::OnSizeParent(WPARAM, LPARAM lParam) {
  if (m_position != xtpBarTop || !m_pCommandBars) return 0;
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  // MFC sends the same message to ask how much room is left; the deferred-position handle is then
  // null and no window may move.
  BOOL move = layout->hDWP != nullptr;
  // The rectangle is shared by all that receive the message. What is cut off here is gone for the
  // later ones, and the remainder goes to the frame's view.
  CRect& rc = *reinterpret_cast<CRect*>(&layout->rect);
  const XTPBarPosition order[] = {xtpBarTop, xtpBarBottom, xtpBarLeft, xtpBarRight};
  for (XTPBarPosition pos : order) {
    CXTPDockBar* d = m_pCommandBars->GetDockBar(pos);
    if (!d || !d->m_hWnd) continue;
    BOOL vertical = d->IsVertical();
    // Each edge is measured against what the earlier ones left. In a client area of 800 by 600 a
    // top bar of 50 takes the full 800, and a left bar is then laid out for a height of 550
    // starting at y = 50.
    int thick = d->RecalcLayout(vertical ? rc.Height() : rc.Width(), move);
    CRect place;
    switch (pos) {
      case xtpBarTop: place.SetRect(rc.left, rc.top, rc.right, rc.top + thick); rc.top += thick; break;
      case xtpBarBottom: place.SetRect(rc.left, rc.bottom - thick, rc.right, rc.bottom); rc.bottom -= thick; break;
      case xtpBarLeft: place.SetRect(rc.left, rc.top, rc.left + thick, rc.bottom); rc.left += thick; break;
      default: place.SetRect(rc.right - thick, rc.top, rc.right, rc.bottom); rc.right -= thick; break;
    }
    if (move)
      layout->hDWP = ::DeferWindowPos(layout->hDWP, d->m_hWnd, nullptr, place.left, place.top, place.Width(),
                                      place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return 0;
}

// Erasing is skipped because OnPaint fills the whole dock bar, and doing both would flicker.
BOOL CXTPDockBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPDockBar::OnPaint() {
  CPaintDC dc(this);
  GetPaintManagerFor(m_pCommandBars)->FillDockBar(&dc, this);
}

// ---------------------------------------------------------------------------------------
// CXTPFloatingFrame.

BEGIN_MESSAGE_MAP(CXTPFloatingFrame, CWnd)
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_MOVE()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
// CreateFrame and CalcFrameRect must use the same styles, or the client area would not come out at
// the size the bar asked for.
constexpr DWORD kFloatStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFloatExStyle = WS_EX_TOOLWINDOW;
}  // namespace

CXTPFloatingFrame::CXTPFloatingFrame(CXTPCommandBar* pBar) : m_pBar(pBar) {}
CXTPFloatingFrame::~CXTPFloatingFrame() = default;

// Turns a client size into a window rectangle with its corner at pt. AdjustWindowRectEx grows it
// outwards: with borders of 3 and a caption of 20, a size of 100 by 30 becomes (-3, -23, 103, 33),
// which is then shifted so that the corner is at pt and the size 106 by 56.
CRect CXTPFloatingFrame::CalcFrameRect(CPoint pt, CSize size) {
  CRect r(0, 0, size.cx, size.cy);
  ::AdjustWindowRectEx(&r, kFloatStyle, FALSE, kFloatExStyle);
  r.OffsetRect(pt - r.TopLeft());
  return r;
}

// The site is the owner of this pop-up style window, which keeps it above the site and hides it
// when the site is minimized.
BOOL CXTPFloatingFrame::CreateFrame(CWnd* pOwner, const CRect& rect) {
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
  return CreateEx(kFloatExStyle, cls, m_pBar ? (LPCSTR)m_pBar->GetTitle() : "", kFloatStyle, rect, pOwner, 0);
}

// Keeps the corner and changes the size alone. The comparison avoids a needless resize and the
// layout that OnSize would start.
void CXTPFloatingFrame::FitToBar() {
  if (!m_pBar || !m_hWnd) return;
  CSize size = m_pBar->CalcDockingLayout(0, FALSE);
  CRect r;
  GetWindowRect(&r);
  CRect want = CalcFrameRect(r.TopLeft(), size);
  if (want.Size() != r.Size())
    SetWindowPos(nullptr, 0, 0, want.Width(), want.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The frame lives on the heap and ends with its window, so whoever destroys the window must not
// delete the object or use it afterwards.
void CXTPFloatingFrame::PostNcDestroy() { delete this; }

void CXTPFloatingFrame::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The bar fills the client area. Its own OnSize then lays out the controls, so resizing the
  // frame is enough to lay out a floating bar.
  if (m_pBar && m_pBar->m_hWnd) m_pBar->MoveWindow(0, 0, cx, cy);
}

// Closing the frame hides its bar.
void CXTPFloatingFrame::OnClose() {
  // The base handler is not called, since it would destroy the window. SetVisible hides the frame
  // along with the bar, and both can be shown again.
  if (m_pBar) m_pBar->SetVisible(FALSE);
}

void CXTPFloatingFrame::OnDestroy() {
  // The bar may have been docked or given another frame in the meantime, so the pointer is cleared
  // just when it still names this one.
  if (m_pBar && m_pBar->m_pFloatFrame == this) m_pBar->m_pFloatFrame = nullptr;
  CWnd::OnDestroy();
}

void CXTPFloatingFrame::OnMove(int x, int y) {
  CWnd::OnMove(x, y);
  // Keeps the last floating place up to date, so that a bar docked later can float there again and
  // a saved layout can record it.
  if (m_pBar) GetWindowRect(&m_pBar->m_rcFloat);
}

// A double click on the caption docks the bar where it was docked last.
void CXTPFloatingFrame::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
  if (nHitTest == HTCAPTION && m_pBar && m_pBar->GetCommandBars() && m_pBar->IsKindOf(RUNTIME_CLASS(CXTPToolBar))) {
    // Docking releases this frame from its bar and destroys it, so the bar is held in a local
    // variable and nothing of the frame is used after the call. The large row number asks for a
    // new row at the end.
    CXTPCommandBar* pBar = m_pBar;
    pBar->GetCommandBars()->DockCommandBar(static_cast<CXTPToolBar*>(pBar), pBar->m_lastDockPosition, 0x7FFF,
                                          pBar->m_nOffset);
    return;
  }
  CWnd::OnNcLButtonDblClk(nHitTest, point);
}

BOOL CXTPFloatingFrame::OnEraseBkgnd(CDC*) { return TRUE; }

// ---------------------------------------------------------------------------------------
// CXTPCommandBars.

namespace tkframe {
CXTPPaintManager* GetPaintManagerFor(CXTPCommandBars* pBars) {
  return pBars ? pBars->GetPaintManager() : XTPPaintManager();
}
}  // namespace tkframe

IMPLEMENT_DYNAMIC(CXTPCommandBars, CCmdTarget)

CXTPCommandBars::CXTPCommandBars(CFrameWnd* pSite)
    : m_pSite(pSite),
      m_pMenuBar(nullptr),
      m_pDockBars{nullptr, nullptr, nullptr, nullptr},
      m_pPaintManager(nullptr),
      m_pImageManager(nullptr),
      m_pToolTipContext(new CXTPToolTipContext),
      m_pTracking(nullptr),
      m_szIcons(16, 16),
      m_bCustomizable(TRUE),
      m_bClosing(FALSE) {}

// Pop-ups close first, while the bars they hang on still exist. m_bClosing then stops a new frame
// layout for each bar removed. Dock bars go after the bars, whose windows are their children, and
// the managers used for drawing go last.
CXTPCommandBars::~CXTPCommandBars() {
  ClosePopups();
  if (g_pTrackingBars == this) g_pTrackingBars = nullptr;
  m_bClosing = TRUE;
  RemoveAll();
  for (CXTPDockBar*& d : m_pDockBars) {
    if (d && d->m_hWnd) d->DestroyWindow();
    delete d;
    d = nullptr;
  }
  delete m_pPaintManager;
  delete m_pImageManager;
  delete m_pToolTipContext;
}

void CXTPCommandBars::SetSite(CFrameWnd* pSite) { m_pSite = pSite; }

// SendMessage returns when the site has answered, so callers may pass addresses of local data in
// the parameters. Without a site window the result is 0, which callers read as no answer.
LRESULT CXTPCommandBars::NotifySite(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (!m_pSite || !::IsWindow(m_pSite->GetSafeHwnd())) return 0;
  return m_pSite->SendMessage(message, wParam, lParam);
}

// The site may answer with a control collection of its own for the bar; otherwise the bar's
// collection is returned. A caller can tell the two apart by comparing the pointer, as LoadToolBar
// does.
CXTPControls* CXTPCommandBars::GetSiteControls(CXTPCommandBar* pBar) const {
  if (!pBar) return nullptr;
  auto* pGiven = reinterpret_cast<CXTPControls*>(NotifySite(XTPWM_COMMANDBARS_CONTROLS, reinterpret_cast<WPARAM>(pBar), 0));
  return pGiven ? pGiven : pBar->GetControls();
}

void CXTPCommandBars::CreateDockBars() {
  // Can be called repeatedly: it does nothing once the first dock bar exists, and waits while the
  // site has no window. Add calls it again for a manager that was made before the frame's window.
  if (m_pDockBars[0] || !m_pSite || !m_pSite->m_hWnd) return;
  const XTPBarPosition order[] = {xtpBarTop, xtpBarBottom, xtpBarLeft, xtpBarRight};
  for (XTPBarPosition pos : order) {
    auto* d = new CXTPDockBar(this, pos);
    if (!d->Create(m_pSite)) {
      delete d;
      continue;
    }
    // The position serves as the array index, which GetDockBar relies on.
    m_pDockBars[pos] = d;
  }
}

CXTPDockBar* CXTPCommandBars::GetDockBar(XTPBarPosition barPosition) const {
  return barPosition >= xtpBarTop && barPosition <= xtpBarRight ? m_pDockBars[barPosition] : nullptr;
}

// Creates the bar's object and window, lists it and gives it a place. On failure the result is
// null and nothing is listed. The manager owns the new bar; Remove deletes it.
CXTPToolBar* CXTPCommandBars::Add(LPCSTR lpszName, XTPBarPosition barPosition, CRuntimeClass* pToolbarClass) {
  CreateDockBars();
  if (!pToolbarClass) pToolbarClass = RUNTIME_CLASS(CXTPToolBar);
  // The class is checked before an object is made, because the result is cast to CXTPToolBar
  // without a further test.
  if (!pToolbarClass->IsDerivedFrom(RUNTIME_CLASS(CXTPToolBar))) return nullptr;
  CObject* pObject = pToolbarClass->CreateObject();
  if (!pObject) return nullptr;
  auto* pBar = static_cast<CXTPToolBar*>(pObject);
  // Set before the window is created, as messages sent during creation already reach handlers that
  // use the manager.
  pBar->m_pCommandBars = this;
  pBar->m_strTitle = lpszName ? lpszName : "";
  CXTPDockBar* pDock = GetDockBar(barPosition);
  CWnd* pParent = pDock ? (CWnd*)pDock : (CWnd*)m_pSite;
  if (!pParent || !pParent->m_hWnd ||
      !pBar->CreateEx(0, BarClass(), pBar->m_strTitle, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                      pParent, 0)) {
    delete pBar;
    return nullptr;
  }
  // A menu bar goes to the front of the list, ahead of the tool bars added before it.
  if (pBar->IsKindOf(RUNTIME_CLASS(CXTPMenuBar)))
    m_bars.InsertAt(0, pBar);
  else
    m_bars.Add(pBar);
  if (pDock) {
    pDock->DockCommandBar(pBar, pDock->GetRowCount(), 0);
  } else {
    // There is no dock bar for this position, for example because floating was asked for, so the
    // bar opens in a frame 60 pixels in from the site's corner.
    CRect r;
    m_pSite->GetWindowRect(&r);
    FloatCommandBar(pBar, r.TopLeft() + CPoint(60, 60));
  }
  RecalcFrameLayout();
  return pBar;
}

CXTPMenuBar* CXTPCommandBars::SetMenu(LPCSTR lpszName, UINT nID) {
  // The frame has a single menu bar, so a second call reloads and renames the existing one. An id
  // of 0 leaves its controls alone.
  if (m_pMenuBar) {
    if (nID && !m_pMenuBar->LoadMenuBar(nID)) return nullptr;
    m_pMenuBar->SetTitle(lpszName);
    return m_pMenuBar;
  }
  CXTPToolBar* pBar = Add(lpszName, xtpBarTop, RUNTIME_CLASS(CXTPMenuBar));
  auto* pMenu = static_cast<CXTPMenuBar*>(pBar);
  if (!pMenu) return nullptr;
  // A new bar whose menu cannot be loaded is removed again, so a failed call leaves no empty row
  // behind.
  if (nID && !pMenu->LoadMenuBar(nID)) {
    Remove(pMenu);
    return nullptr;
  }
  // LoadMenu takes away the frame's own menu by itself. With an id of 0 it does not run, so that
  // is done here.
  if (!nID && m_pSite->m_hWnd && ::GetMenu(m_pSite->m_hWnd)) ::SetMenu(m_pSite->m_hWnd, nullptr);
  m_pMenuBar = pMenu;
  // The menu bar takes the first row.
  if (CXTPDockBar* d = GetDockBar(xtpBarTop)) d->DockCommandBar(pMenu, -1, 0);
  RecalcFrameLayout();
  return pMenu;
}

// With several bars of the same id, this gives the first in the list.
CXTPToolBar* CXTPCommandBars::GetToolBar(UINT nBarID) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetAt(i)->GetBarID() == nBarID) return GetAt(i);
  return nullptr;
}

CXTPToolBar* CXTPCommandBars::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < m_bars.GetSize() ? (CXTPToolBar*)m_bars[nIndex] : nullptr;
}

void CXTPCommandBars::Remove(CXTPToolBar* pToolBar) {
  for (INT_PTR i = 0; i < m_bars.GetSize(); ++i) {
    if (m_bars[i] != pToolBar) continue;
    // The bar leaves the list and its dock bar before its window is destroyed, so nothing that
    // runs during the destruction finds a bar that is half gone. A bar not in the list is left
    // untouched.
    m_bars.RemoveAt(i);
    if (pToolBar == m_pMenuBar) m_pMenuBar = nullptr;
    if (pToolBar->m_pDockBar) pToolBar->m_pDockBar->RemoveCommandBar(pToolBar);
    // The frame is destroyed after the bar's window but before the object is deleted, because the
    // frame's OnDestroy still writes to the bar.
    CWnd* pFrame = pToolBar->m_pFloatFrame;
    if (pToolBar->m_hWnd) pToolBar->DestroyWindow();
    if (pFrame && pFrame->m_hWnd) pFrame->DestroyWindow();
    delete pToolBar;
    if (!m_bClosing) RecalcFrameLayout();
    return;
  }
}

void CXTPCommandBars::RemoveAll() {
  while (GetCount() > 0) Remove(GetAt(GetCount() - 1));
}

BOOL CXTPCommandBars::DockCommandBar(CXTPToolBar* pBar, XTPBarPosition barPosition, int nRow, int nOffset) {
  if (!pBar) return FALSE;
  if (barPosition == xtpBarFloating) {
    // Floating by position has no point given, so the last floating corner is used, or (100, 100)
    // if the bar has not floated yet.
    CRect r = pBar->m_rcFloat;
    return FloatCommandBar(pBar, r.IsRectEmpty() ? CPoint(100, 100) : r.TopLeft());
  }
  CXTPDockBar* pDock = GetDockBar(barPosition);
  if (!pDock) return FALSE;
  if (pBar->m_pDockBar && pBar->m_pDockBar != pDock) pBar->m_pDockBar->RemoveCommandBar(pBar);
  // The order matters: DockCommandBar moves the bar's window to the dock bar first, since
  // destroying the frame while it was still the parent would destroy the bar's window too. The
  // frame is then released from the bar, so that its last messages do not reach it.
  CWnd* pFrame = pBar->m_pFloatFrame;
  pDock->DockCommandBar(pBar, nRow, nOffset);
  pBar->m_pFloatFrame = nullptr;
  if (pFrame) {
    static_cast<CXTPFloatingFrame*>(pFrame)->ReleaseBar();
    if (pFrame->m_hWnd) pFrame->DestroyWindow();
  }
  if (pBar->m_hWnd && pBar->m_bVisible) pBar->ShowWindow(SW_SHOWNOACTIVATE);
  RecalcFrameLayout();
  // If the bar keeps its size there is no WM_SIZE, yet its direction or gripper may differ, so the
  // controls are laid out explicitly.
  pBar->OnRecalcLayout();
  return TRUE;
}

BOOL CXTPCommandBars::FloatCommandBar(CXTPToolBar* pBar, CPoint ptScreen) {
  if (!pBar || !pBar->m_hWnd || !m_pSite) return FALSE;
  if (pBar->m_pDockBar) pBar->m_pDockBar->RemoveCommandBar(pBar);
  // Set before the frame is made and sized, because LayoutControls picks the direction from it: a
  // bar coming from the left edge must now be laid out horizontally.
  pBar->m_barPosition = xtpBarFloating;
  CSize size = pBar->CalcDockingLayout(0, FALSE);
  CRect rc = CXTPFloatingFrame::CalcFrameRect(ptScreen, size);
  auto* pFrame = static_cast<CXTPFloatingFrame*>(pBar->m_pFloatFrame);
  if (!pFrame) {
    pFrame = new CXTPFloatingFrame(pBar);
    if (!pFrame->CreateFrame(m_pSite, rc)) return FALSE;  // the frame deletes itself
    pBar->m_pFloatFrame = pFrame;
  } else {
    // A bar that already floats keeps its frame, which is moved and fitted to the bar again.
    pFrame->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  pBar->SetParent(pFrame);
  CRect client;
  pFrame->GetClientRect(&client);
  pBar->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  pFrame->ShowWindow(pBar->m_bVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
  // Reads back the rectangle the window really has, since Windows may have adjusted the one asked
  // for.
  pFrame->GetWindowRect(&pBar->m_rcFloat);
  RecalcFrameLayout();
  pBar->OnRecalcLayout();
  return TRUE;
}

// Decides where a bar dropped at this point would go, taking its allowed edges into account.
// Dragging uses it both for the frame shown and for the drop, so the two agree.
XTPBarPosition CXTPCommandBars::DockTestPosition(CXTPCommandBar* pBar, CPoint ptScreen) const {
  DWORD flags = pBar ? pBar->GetFlags() : xtpFlagAlignAny | xtpFlagFloating;
  if (m_pSite && m_pSite->m_hWnd) {
    CRect client;
    m_pSite->GetClientRect(&client);
    m_pSite->ClientToScreen(&client);
    CRect outer = client;
    outer.InflateRect(kDockBand, kDockBand);
    if (outer.PtInRect(ptScreen)) {
      // The zone of an edge reaches 16 pixels past the inner side of its dock bar. With the client
      // area starting at y = 100 and a top dock bar ending at 150, points above y = 166 belong to
      // the top. An empty dock bar at the bottom or right is measured from the client edge.
      auto band = [&](XTPBarPosition pos) {
        CXTPDockBar* d = GetDockBar(pos);
        CRect r(0, 0, 0, 0);
        if (d && d->m_hWnd) d->GetWindowRect(&r);
        switch (pos) {
          case xtpBarTop: return ptScreen.y < std::max<int>(client.top, r.bottom) + kDockBand;
          case xtpBarBottom: return ptScreen.y > std::min<int>(client.bottom, r.IsRectEmpty() ? client.bottom : r.top) - kDockBand;
          case xtpBarLeft: return ptScreen.x < std::max<int>(client.left, r.right) + kDockBand;
          default: return ptScreen.x > std::min<int>(client.right, r.IsRectEmpty() ? client.right : r.left) - kDockBand;
        }
      };
      const std::pair<XTPBarPosition, DWORD> sides[] = {{xtpBarTop, xtpFlagAlignTop},
                                                        {xtpBarBottom, xtpFlagAlignBottom},
                                                        {xtpBarLeft, xtpFlagAlignLeft},
                                                        {xtpBarRight, xtpFlagAlignRight}};
      // The first match wins, so in a corner the top and bottom come before the left and right.
      for (auto& [pos, flag] : sides)
        if ((flags & flag) && band(pos)) return pos;
    }
  }
  if (flags & xtpFlagFloating) return xtpBarFloating;
  // A bar that may not float goes back to the edge it was last docked at.
  return pBar ? pBar->m_lastDockPosition : xtpBarTop;
}

// The frame's RecalcLayout sends WM_SIZEPARENT to its children, which leads to
// CXTPDockBar::OnSizeParent and from there to each row. The dock bars are then repainted, since
// the space between bars may have changed without a change of size.
void CXTPCommandBars::RecalcFrameLayout(BOOL) {
  if (m_bClosing || !m_pSite || !m_pSite->m_hWnd) return;
  m_pSite->RecalcLayout();
  for (CXTPDockBar* d : m_pDockBars)
    if (d && d->m_hWnd) d->Invalidate(FALSE);
}

void CXTPCommandBars::RedrawCommandBars() {
  for (int i = 0; i < GetCount(); ++i) {
    GetAt(i)->OnRecalcLayout();
    GetAt(i)->Redraw();
  }
  for (CXTPDockBar* d : m_pDockBars)
    if (d && d->m_hWnd) d->Invalidate(FALSE);
}

void CXTPCommandBars::UpdateCommandBars() {
  for (int i = 0; i < GetCount(); ++i) GetAt(i)->OnUpdateCmdUI();
}

CXTPPaintManager* CXTPCommandBars::GetPaintManager() const { return m_pPaintManager ? m_pPaintManager : XTPPaintManager(); }

// Takes ownership: the manager passed must come from new and is deleted when replaced or by the
// destructor. Null returns to the shared one. Passing the present one again does nothing, as it
// would otherwise be deleted while still in use.
void CXTPCommandBars::SetPaintManager(CXTPPaintManager* pPaintManager) {
  if (pPaintManager == m_pPaintManager) return;
  delete m_pPaintManager;
  m_pPaintManager = pPaintManager;
  RedrawCommandBars();
}

void CXTPCommandBars::SetTheme(XTPPaintTheme paintTheme) {
  // A paint manager of its own would hide the shared one that the theme is set for, so it is
  // dropped first. Sizes come from the paint manager too, which is why a layout follows as well as
  // a redraw.
  SetPaintManager(nullptr);
  CXTPPaintManager::SetTheme(paintTheme);
  RecalcFrameLayout();
  RedrawCommandBars();
}

CXTPImageManager* CXTPCommandBars::GetImageManager() const { return m_pImageManager ? m_pImageManager : XTPImageManager(); }

// Follows the same ownership as SetPaintManager: the old object is deleted, and null returns to
// the shared image manager.
void CXTPCommandBars::SetImageManager(CXTPImageManager* pImageManager) {
  if (pImageManager == m_pImageManager) return;
  delete m_pImageManager;
  m_pImageManager = pImageManager;
}

// ---------------------------------------------------------------------------------------
// Pop-up bars being shown.

void CXTPCommandBars::OnPopupOpened(CXTPPopupBar* pPopup) {
  // The earlier root closes while it is still the tracked one, so its Close comes back through
  // OnPopupClosed and removes the hook. The new root is then noted and the hook set again below.
  if (m_pTracking && m_pTracking != pPopup) m_pTracking->Close();
  m_pTracking = pPopup;
  // One manager tracks at a time, so with two frames, opening a menu in one closes the menu of the
  // other.
  if (g_pTrackingBars && g_pTrackingBars != this) g_pTrackingBars->ClosePopups();
  g_pTrackingBars = this;
  // The hook covers the current thread alone; its procedure lies in this process, so no module
  // handle is needed.
  if (!g_hMouseHook) g_hMouseHook = ::SetWindowsHookEx(WH_MOUSE, TrackingMouseHook, nullptr, ::GetCurrentThreadId());
}

void CXTPCommandBars::OnPopupClosed(CXTPPopupBar* pPopup) {
  // A pop-up that is not the tracked root changes nothing, so a late or repeated close does not
  // end the tracking of another.
  if (m_pTracking != pPopup) return;
  m_pTracking = nullptr;
  if (g_pTrackingBars == this) {
    g_pTrackingBars = nullptr;
    if (g_hMouseHook) {
      ::UnhookWindowsHookEx(g_hMouseHook);
      g_hMouseHook = nullptr;
    }
  }
}

void CXTPCommandBars::ClosePopups() {
  if (m_pTracking) m_pTracking->Close();
}

// Compares with the root's parent, so pop-ups opened from other bars or as context menus stay
// open.
void CXTPCommandBars::OnBarDestroyed(CXTPCommandBar* pBar) {
  if (m_pTracking && m_pTracking->GetRootParent() == pBar) ClosePopups();
}

// While pop-up bars are shown the keys move in the innermost one.
BOOL CXTPCommandBars::PreTranslateFrameMessage(MSG* pMsg) {
  // Returns TRUE for the keys it uses, which keeps them from the focused window; other keys, and
  // all messages while no pop-up is open, go their usual way.
  if (!m_pTracking || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN)) return FALSE;
  CXTPPopupBar* p = m_pTracking;
  while (p->GetChildPopup() && p->GetChildPopup()->IsOpen()) p = p->GetChildPopup();
  // Steps to the next usable row and wraps round at either end: with 5 rows, down from 4 gives
  // (4+1+5)%5 = 0 and up from 0 gives 4. It tries each row at most once, so a pop-up with nothing
  // to select ends the loop and keeps its selection.
  auto move = [p](int step) {
    int n = p->GetControlCount();
    if (n == 0) return;
    int i = p->GetSelectedIndex();
    for (int k = 0; k < n; ++k) {
      i = (i + step + n) % n;
      if (i < 0) i = n - 1;
      CXTPControl* c = p->GetControl(i);
      if (c->IsVisible() && c->GetEnabled()) {
        p->SetSelected(i);
        return;
      }
    }
  };
  switch (pMsg->wParam) {
    case VK_ESCAPE:
      // Escape closes the innermost level, so each press goes back by one.
      p->Close();
      return TRUE;
    case VK_DOWN:
      move(1);
      return TRUE;
    case VK_UP:
      move(-1);
      return TRUE;
    case VK_LEFT:
      // Left closes a submenu but not the root, whose key press is still used up.
      if (p != m_pTracking) p->Close();
      return TRUE;
    case VK_RIGHT:
    // Both keys open a submenu, but Return alone carries out a command, so Right on a plain row
    // does nothing.
    case VK_RETURN: {
      CXTPControl* c = p->GetControl(p->GetSelectedIndex());
      if (c && c->GetEnabled()) {
        if (c->GetType() == xtpControlPopup)
          static_cast<CXTPControlPopup*>(c)->OnSetPopup(TRUE);
        else if (pMsg->wParam == VK_RETURN)
          c->OnClick(TRUE, CPoint(0, 0));
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// ---------------------------------------------------------------------------------------
// The saved layout.

void CXTPCommandBars::GetBarState(CByteArray& data) const {
  std::vector<BarStateRecord> records;
  for (int i = 0; i < GetCount(); ++i) {
    CXTPToolBar* b = GetAt(i);
    BarStateRecord r{};
    r.nBarID = b->GetBarID();
    // Bars may share an id, so each records how many with its id come before it: ids 5, 7, 5 give
    // 0, 0, 1. SetBarState counts the same way to find the bar again.
    for (int j = 0; j < i; ++j) r.nOccurrence += GetAt(j)->GetBarID() == b->GetBarID();
    r.bVisible = b->IsVisible();
    r.nPosition = b->m_pDockBar ? (int)b->m_pDockBar->GetPosition() : (int)xtpBarFloating;
    r.nRow = b->m_nRow;
    r.nOffset = b->m_nOffset;
    CRect f = b->m_rcFloat;
    // The live window is preferred to the stored rectangle, which serves for bars that are docked
    // now.
    if (b->m_pFloatFrame && b->m_pFloatFrame->m_hWnd) b->m_pFloatFrame->GetWindowRect(&f);
    r.rcFloat[0] = f.left;
    r.rcFloat[1] = f.top;
    r.rcFloat[2] = f.right;
    r.rcFloat[3] = f.bottom;
    records.push_back(r);
  }
  // The data is a header of three integers, 12 bytes, followed by the records; two bars take 12 +
  // 2*40 = 92 bytes.
  int head[3] = {(int)kStateMark, kStateVersion, (int)records.size()};
  data.SetSize(sizeof head + records.size() * sizeof(BarStateRecord));
  std::memcpy(data.GetData(), head, sizeof head);
  if (!records.empty())
    std::memcpy(data.GetData() + sizeof head, records.data(), records.size() * sizeof(BarStateRecord));
}

// Everything about the data's shape is checked before a bar is touched, so data that is refused
// with FALSE leaves the layout as it was. Bars without a record also keep their place.
BOOL CXTPCommandBars::SetBarState(const BYTE* pData, UINT nSize) {
  int head[3];
  if (!pData || nSize < sizeof head) return FALSE;
  std::memcpy(head, pData, sizeof head);
  // The count is limited here, before it enters the size test below, which wants the exact length
  // and so rejects data that is cut short or has bytes to spare.
  if (head[0] != (int)kStateMark || head[1] != kStateVersion || head[2] < 0 || head[2] > kMaxStateBars) return FALSE;
  if (nSize != sizeof head + (UINT)head[2] * sizeof(BarStateRecord)) return FALSE;
  std::vector<BarStateRecord> records(head[2]);
  if (head[2]) std::memcpy(records.data(), pData + sizeof head, records.size() * sizeof(BarStateRecord));
  CRect screen(::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0);
  screen.right = screen.left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  screen.bottom = screen.top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // Docked bars by edge and row, floating ones after.
  std::stable_sort(records.begin(), records.end(), [](const BarStateRecord& a, const BarStateRecord& b) {
    if (a.nPosition != b.nPosition) return a.nPosition < b.nPosition;
    return a.nRow < b.nRow;
  });
  for (const BarStateRecord& r : records) {
    CXTPToolBar* pBar = nullptr;
    int seen = 0;
    for (int i = 0; i < GetCount() && !pBar; ++i)
      if (GetAt(i)->GetBarID() == r.nBarID && seen++ == r.nOccurrence) pBar = GetAt(i);
    if (!pBar) continue;
    if (r.nPosition >= xtpBarTop && r.nPosition <= xtpBarRight) {
      CXTPDockBar* d = GetDockBar((XTPBarPosition)r.nPosition);
      if (!d) continue;
      // Taken out before the rows are counted, as the bar's own row may disappear with it.
      if (pBar->m_pDockBar) pBar->m_pDockBar->RemoveCommandBar(pBar);
      // A saved row of 5 in a dock bar that now has 2 rows becomes 2, a new row at the end.
      int row = std::clamp(r.nRow, 0, d->GetRowCount());
      DockCommandBar(pBar, (XTPBarPosition)r.nPosition, row, std::clamp(r.nOffset, 0, 20000));
    } else if (r.nPosition == xtpBarFloating) {
      CRect f(r.rcFloat[0], r.rcFloat[1], r.rcFloat[2], r.rcFloat[3]);
      CPoint at = f.TopLeft();
      // Monitors may have changed since the layout was saved, so the corner is moved back inside
      // the virtual screen with room for at least 60 by 30 pixels. On a screen from 0 to 1920 the
      // largest x is 1860.
      at.x = std::clamp<int>(at.x, screen.left, std::max<int>(screen.left, screen.right - 60));
      at.y = std::clamp<int>(at.y, screen.top, std::max<int>(screen.top, screen.bottom - 30));
      FloatCommandBar(pBar, at);
    } else {
      continue;
    }
    // Visibility comes last, after docking or floating has given the bar its parent window, so the
    // floating frame is shown or hidden along with it.
    pBar->SetVisible(r.bVisible != 0);
  }
  RecalcFrameLayout();
  return TRUE;
}

// The profile name is used as the section and "BarState" as the entry, so LoadBarState must be
// given the same name. Without an application object or a name nothing is written.
void CXTPCommandBars::SaveBarState(LPCSTR lpszProfileName) const {
  CWinApp* app = AfxGetApp();
  if (!app || !lpszProfileName) return;
  CByteArray data;
  GetBarState(data);
  app->WriteProfileBinary(lpszProfileName, "BarState", data.GetData(), (UINT)data.GetSize());
}

BOOL CXTPCommandBars::LoadBarState(LPCSTR lpszProfileName, BOOL) {
  CWinApp* app = AfxGetApp();
  if (!app || !lpszProfileName) return FALSE;
  BYTE* pData = nullptr;
  UINT nSize = 0;
  if (!app->GetProfileBinary(lpszProfileName, "BarState", &pData, &nSize)) return FALSE;
  BOOL ok = SetBarState(pData, nSize);
  // GetProfileBinary allocates the buffer with new[] and leaves it to the caller, so it is freed
  // whether or not the layout was accepted.
  delete[] pData;
  return ok;
}

// ---------------------------------------------------------------------------------------
// The site and the frames.

CXTPCommandBarsSiteBase::CXTPCommandBarsSiteBase() : m_pCommandBars(nullptr) {}
CXTPCommandBarsSiteBase::~CXTPCommandBarsSiteBase() { DeleteCommandBars(); }

BOOL CXTPCommandBarsSiteBase::InitCommandBars(CFrameWnd* pSite) {
  // A second call keeps the existing manager and reports success, so bars already added are not
  // lost.
  if (m_pCommandBars) return TRUE;
  if (!pSite) return FALSE;
  m_pCommandBars = new CXTPCommandBars(pSite);
  m_pCommandBars->CreateDockBars();
  return TRUE;
}

void CXTPCommandBarsSiteBase::LoadCommandBars(LPCSTR lpszProfileName, BOOL bSilent) {
  // The result is dropped: with no saved layout, or one that is refused, the bars stay where the
  // program put them.
  if (m_pCommandBars) m_pCommandBars->LoadBarState(lpszProfileName, bSilent);
}

void CXTPCommandBarsSiteBase::SaveCommandBars(LPCSTR lpszProfileName) {
  if (m_pCommandBars) m_pCommandBars->SaveBarState(lpszProfileName);
}

// The pointer is cleared so that the destructor can call this again without harm, and
// InitCommandBars can make a new manager.
void CXTPCommandBarsSiteBase::DeleteCommandBars() {
  delete m_pCommandBars;
  m_pCommandBars = nullptr;
}

IMPLEMENT_DYNCREATE(CXTPFrameWnd, CFrameWnd)
CXTPFrameWnd::CXTPFrameWnd() = default;
CXTPFrameWnd::~CXTPFrameWnd() = default;

IMPLEMENT_DYNCREATE(CXTPMDIFrameWnd, CMDIFrameWnd)
CXTPMDIFrameWnd::CXTPMDIFrameWnd() = default;
CXTPMDIFrameWnd::~CXTPMDIFrameWnd() = default;

#endif  // TOOLKITPRO_FRAME_PARTS
