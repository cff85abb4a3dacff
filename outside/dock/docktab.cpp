// Tabs: the head strip and status line of CTivTab, and the station side of CDockTab
// (placing screens, splitting, the user's drag of a head, the tab's record).
#include <algorithm>
#include <memory>

#include "dock_internal.h"

using namespace dock;

namespace {

// Width of a head for its text.
int HeadWidth(CDC& dc, const CString& text) {
  // The text gets 20 pixels of room, then the width is held between 60 and 180: a text of 30
  // pixels gives 50 and is raised to 60, one of 100 gives 120, one of 200 gives 220 and is cut to
  // 180. OnPaint ends a text that does not fit with an ellipsis.
  CSize size = dc.GetTextExtent(text);
  return std::clamp<int>(size.cx + 20, 60, 180);
}

// A title set on the screen wins; the window's own text is the fallback and needs a live window. A
// null screen gives an empty text, so its head would still get the minimum width.
CString HeadText(CScreenBase* pScreen) {
  CString text = pScreen ? pScreen->GetTitle() : CString();
  if (text.IsEmpty() && pScreen && pScreen->m_hWnd) pScreen->GetWindowText(text);
  return text;
}

// The screen class of a stored name: two libraries may each have a class of that name, and
// only a screen class makes a screen.
CRuntimeClass* ScreenClassNamed(const CString& name) {
  // The callback captures nothing, so the wanted name goes in and the class found comes back
  // through this struct. TRUE goes on to the next class, FALSE ends the search at the first match;
  // null means that no class passed both tests.
  struct Search {
    const CString* name;
    CRuntimeClass* found;
  } search{&name, nullptr};
  AfxEnumRuntimeClasses(
      [](CRuntimeClass* pClass, void* context) -> BOOL {
        auto* s = static_cast<Search*>(context);
        if (pClass->m_lpszClassName == nullptr || *s->name != pClass->m_lpszClassName ||
            !pClass->IsDerivedFrom(RUNTIME_CLASS(CScreenBase)))
          return TRUE;
        s->found = pClass;
        return FALSE;
      },
      &search);
  return search.found;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// CTivTab.

IMPLEMENT_DYNAMIC(CTivTab, CWnd)

BEGIN_MESSAGE_MAP(CTivTab, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CTivTab::CTivTab() : m_nCurSel(-1), m_bHeadVisible(TRUE), m_bStatusVisible(TRUE) {}
CTivTab::~CTivTab() = default;

BOOL CTivTab::Create(const RECT& rect, CWnd* pParent, UINT nID) {
  return CreateEx(0, WindowClass(), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect, pParent,
                  nID);
}

CScreenBase* CTivTab::GetScreenAt(int nIndex) const {
  return nIndex >= 0 && nIndex < m_screens.GetSize() ? (CScreenBase*)m_screens[nIndex] : nullptr;
}

int CTivTab::GetScreenIndex(const CWnd* pScreen) const {
  for (INT_PTR i = 0; i < m_screens.GetSize(); ++i)
    if (m_screens[i] == pScreen) return (int)i;
  return -1;
}

// An index out of range leaves the old selection standing, so callers cannot clear the selection
// with -1 here. LayoutPages does the actual switch of windows.
void CTivTab::SetCurSel(int nIndex) {
  if (nIndex < 0 || nIndex >= m_screens.GetSize()) return;
  m_nCurSel = nIndex;
  LayoutPages();
  if (m_hWnd) Invalidate(FALSE);
}

// Takes the screen off the list without destroying or hiding its window; that is left to the
// caller. Returns the index it had, or -1 if it was not here.
int CTivTab::RemoveScreen(CScreenBase* pScreen) {
  int i = GetScreenIndex(pScreen);
  if (i < 0) return -1;
  m_screens.RemoveAt(i);
  // The back pointer is cleared only while it still names this tab, so a screen already given to
  // another tab keeps its new owner.
  if (pScreen->m_pDockTab == this) pScreen->m_pDockTab = nullptr;
  // Keeps the same screen selected where it can. Of three screens with 2 selected, removing 0
  // leaves two, so 2 becomes 1, the same screen. Removing the selected 1 keeps index 1, which is
  // now the next screen. Removing the last one left gives -1.
  if (m_nCurSel >= m_screens.GetSize()) m_nCurSel = (int)m_screens.GetSize() - 1;
  else if (m_nCurSel > i) --m_nCurSel;
  LayoutPages();
  if (m_hWnd) Invalidate(FALSE);
  // This comes last because the station may dispose of an emptied tab; after the call only the
  // local index is used, no member.
  if (m_screens.GetSize() == 0) OnLastScreenRemoved();
  return i;
}

// A screen with a window goes by way of its window, and this method does not touch the list itself
// in that case. One without a window is just taken off the list. A bad index gives FALSE.
BOOL CTivTab::RemovePage(int nIndex) {
  CScreenBase* pScreen = GetScreenAt(nIndex);
  if (!pScreen) return FALSE;
  if (pScreen->m_hWnd)
    pScreen->DestroyWindow();
  else
    RemoveScreen(pScreen);
  return TRUE;
}

void CTivTab::RedrawTitle() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  rc.bottom = rc.top + GetTabHeadHeight();
  InvalidateRect(&rc, FALSE);
}

void CTivTab::SetHeadVisible(BOOL bVisible) {
  // Both sides are compared as plain truth values, so any nonzero argument counts as TRUE and an
  // unchanged state costs no layout or repaint.
  if (m_bHeadVisible == (bVisible != FALSE)) return;
  m_bHeadVisible = bVisible != FALSE;
  LayoutPages();
  if (m_hWnd) Invalidate(FALSE);
}

void CTivTab::SetStatusVisible(BOOL bVisible) {
  if (m_bStatusVisible == (bVisible != FALSE)) return;
  m_bStatusVisible = bVisible != FALSE;
  LayoutPages();
  if (m_hWnd) Invalidate(FALSE);
}

CRect CTivTab::GetPageRect() const {
  CRect rc(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&rc);
  rc.top += GetTabHeadHeight();
  rc.bottom -= GetStatusHeight();
  // In a client area lower than head and status together the page becomes empty instead of
  // inverted. If the head took 20 and the status 18 of 30 pixels, the bottom of 12 would lie above
  // the top of 20 and is raised to 20.
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

// Heads have no stored positions: each call measures from the first head up to nIndex. With widths
// 60 and 80 the first spans 2 to 62 and the second 63 to 143, one pixel apart. Painting and hit
// testing both come through here, so they agree on where a head is.
CRect CTivTab::GetHeadRect(int nIndex) const {
  if (!m_hWnd || !m_bHeadVisible || nIndex < 0 || nIndex >= m_screens.GetSize()) return CRect(0, 0, 0, 0);
  CClientDC dc(const_cast<CTivTab*>(this));
  // Must be the font OnPaint draws with, otherwise the measured widths would not fit the painted
  // texts.
  CFont* pOld = dc.SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
  int x = 2;
  CRect r;
  for (int i = 0; i <= nIndex; ++i) {
    int w = HeadWidth(dc, HeadText(GetScreenAt(i)));
    r.SetRect(x, 2, x + w, kHeadHeight);
    x += w + 1;
  }
  dc.SelectObject(pOld);
  return r;
}

// The gaps between heads and the two pixels above and before them belong to no head and give -1.
int CTivTab::HitTestHead(CPoint ptClient) const {
  if (!m_bHeadVisible || ptClient.y < 0 || ptClient.y >= kHeadHeight) return -1;
  for (int i = 0; i < (int)m_screens.GetSize(); ++i)
    if (GetHeadRect(i).PtInRect(ptClient)) return i;
  return -1;
}

CRect CTivTab::GetCloseButtonRect() const {
  // The empty rectangle contains no point, so the mouse handlers can test a click against it
  // without asking whether the button is shown.
  if (!m_hWnd || !m_bHeadVisible || m_screens.GetSize() == 0) return CRect(0, 0, 0, 0);
  CRect rc;
  GetClientRect(&rc);
  return CRect(rc.right - 18, 4, rc.right - 4, 18);
}

// Brings the screens' windows in line with m_nCurSel: the selected one fills the page rectangle
// and is shown, the others are hidden. With -1 all are hidden. It has to run after any change of
// the list, the selection or the size of head and status.
void CTivTab::LayoutPages() {
  if (!m_hWnd) return;
  CRect page = GetPageRect();
  for (int i = 0; i < (int)m_screens.GetSize(); ++i) {
    CScreenBase* p = GetScreenAt(i);
    if (!p->m_hWnd) continue;
    if (i == m_nCurSel) {
      // Shown without activation, so a layout does not take the activation from another window.
      p->SetWindowPos(nullptr, page.left, page.top, page.Width(), page.Height(),
                      SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else if (p->GetStyle() & WS_VISIBLE) {
      // The window's own style bit was asked, not IsWindowVisible, which also depends on the
      // parents: a screen under a hidden parent would otherwise be left marked as shown.
      p->ShowWindow(SW_HIDE);
    }
  }
}

// Reports the background as erased to avoid flicker. OnPaint fills the strips and the empty tab
// itself, and the selected screen covers the page.
BOOL CTivTab::OnEraseBkgnd(CDC*) { return TRUE; }

void CTivTab::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  LayoutPages();
  Invalidate(FALSE);
}

void CTivTab::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CFont* pOld = dc.SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
  dc.SetBkMode(TRANSPARENT);
  // With screens present the page area is not filled here, as the selected screen's window lies
  // over it.
  if (m_screens.GetSize() == 0) dc.FillSolidRect(&rc, kStationBack);
  if (m_bHeadVisible) {
    CRect head(rc.left, rc.top, rc.right, rc.top + kHeadHeight);
    dc.FillSolidRect(&head, kHeadBack);
    for (int i = 0; i < (int)m_screens.GetSize(); ++i) {
      CRect r = GetHeadRect(i);
      BOOL active = i == m_nCurSel;
      // Inactive heads start two pixels lower, so the active one stands out. This changes the
      // drawing only; the hit area stays that of GetHeadRect.
      if (!active) r.top += 2;
      dc.FillSolidRect(&r, active ? kHeadActive : kHeadTab);
      CPen pen(PS_SOLID, 1, kHeadBorder);
      CPen* pOldPen = dc.SelectObject(&pen);
      // Three sides are drawn; the bottom is left open for the border line that is drawn under the
      // whole strip after the loop.
      dc.MoveTo(r.left, r.bottom);
      dc.LineTo(r.left, r.top);
      dc.LineTo(r.right - 1, r.top);
      dc.LineTo(r.right - 1, r.bottom);
      // The pen must leave the device context before its destructor runs at the end of this block.
      dc.SelectObject(pOldPen);
      CRect text = r;
      text.DeflateRect(6, 0);
      dc.SetTextColor(kHeadText);
      dc.DrawText(HeadText(GetScreenAt(i)), &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    CRect close = GetCloseButtonRect();
    if (!close.IsRectEmpty()) {
      CPen pen(PS_SOLID, 1, RGB(64, 64, 64));
      CPen* pOldPen = dc.SelectObject(&pen);
      dc.MoveTo(close.left + 3, close.top + 3);
      dc.LineTo(close.right - 3, close.bottom - 3);
      dc.MoveTo(close.right - 4, close.top + 3);
      // LineTo leaves out its end point, hence left + 2 here and right - 4 at the start. For a
      // button from 282 to 296 both strokes cover columns 285 to 292 and form an even cross.
      dc.LineTo(close.left + 2, close.bottom - 3);
      dc.SelectObject(pOldPen);
    }
    dc.FillSolidRect(rc.left, rc.top + kHeadHeight - 1, rc.Width(), 1, kHeadBorder);
  }
  if (m_bStatusVisible) {
    CRect status(rc.left, rc.bottom - kStatusHeight, rc.right, rc.bottom);
    dc.FillSolidRect(&status, kStatusBack);
    dc.FillSolidRect(status.left, status.top, status.Width(), 1, kHeadBorder);
    if (CScreenBase* p = GetCurSelScreenBase()) {
      status.DeflateRect(4, 1, 4, 0);
      dc.SetTextColor(kStatusText);
      dc.DrawText(p->GetStatusBarText(), &status, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
  }
  dc.SelectObject(pOld);
}

// ---------------------------------------------------------------------------------------
// CDockTab.

IMPLEMENT_DYNAMIC(CDockTab, CTivTab)

BEGIN_MESSAGE_MAP(CDockTab, CTivTab)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_MESSAGE(WM_TIV_SHOW_FLOATING_TAB, &CDockTab::OnShowFloatingTab)
END_MESSAGE_MAP()

CDockTab::CDockTab(CDockStation* pStation, CWnd* pView, int bFrameTab)
    : m_pStation(pStation),
      m_pView(pView),
      m_bFrameTab(bFrameTab != 0),
      m_pCraft(nullptr),
      m_pFloatFrame(nullptr),
      m_nPressed(-1),
      m_bDragging(FALSE),
      m_bClosePressed(FALSE) {
  // The fields are set directly because there is no window yet to lay out or repaint.
  if (m_bFrameTab) {
    m_bHeadVisible = FALSE;
    m_bStatusVisible = FALSE;
  }
}

CDockTab::~CDockTab() {
  // The craft may already hold another tab, so its pointer is cleared only if it still names this
  // one.
  if (m_pCraft && m_pCraft->m_pTab == this) m_pCraft->m_pTab = nullptr;
  if (m_pStation) m_pStation->UnregisterTab(this);
}

// A tab without a window is not registered yet; OnCreate does that once the window exists.
void CDockTab::SetStation(CDockStation* pStation) {
  if (m_pStation == pStation) return;
  if (m_pStation) m_pStation->UnregisterTab(this);
  m_pStation = pStation;
  if (m_pStation && m_hWnd) m_pStation->RegisterTab(this);
}

int CDockTab::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CTivTab::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_pStation && !m_bFrameTab) {
    // A tab made without a station asks the main window for one.
    m_pStation = reinterpret_cast<CDockStation*>(SendMain(WM_TIV_GET_TAB_STATION, 0, 0));
  }
  if (m_pStation) {
    m_pStation->RegisterTab(this);
    if (!m_bFrameTab) SetHeadVisible(!m_pStation->GetNonTitlePane());
  }
  return 0;
}

void CDockTab::OnDestroy() {
  // Giving up the capture sends OnCaptureChanged while the window still lives, which cancels a
  // drag in progress at the station.
  if (GetCapture() == this) ReleaseCapture();
  if (m_pStation) m_pStation->UnregisterTab(this);
  CTivTab::OnDestroy();
}

void CDockTab::PostNcDestroy() {
  // Tabs of frames' views belong to the views; the station's own tabs go with their window.
  if (m_pStation) m_pStation->UnregisterTab(this);
  // Nothing may follow this line. A tab not made as a frame tab must therefore be allocated with
  // new and have no other owner that deletes it.
  if (!m_bFrameTab) delete this;
}

// Adds the screen, moves it over from another tab, or reorders it within this one. A position
// below 0 or past the end means the end. The inserted screen becomes the selected one.
BOOL CDockTab::InsertScreen(CScreenBase* pScreen, int nPos) {
  if (!pScreen || !m_hWnd) return FALSE;
  CDockTab* pOld = pScreen->m_pDockTab;
  if (pOld == this) {
    int i = GetScreenIndex(pScreen);
    m_screens.RemoveAt(i);
    // The position counts in the list without the screen: moving A of A, B, C to 2 leaves B, C and
    // then gives B, C, A.
    if (nPos < 0 || nPos > m_screens.GetSize()) nPos = (int)m_screens.GetSize();
    m_screens.InsertAt(nPos, pScreen);
    SetCurSel(nPos);
    return TRUE;
  }
  if (pScreen->m_hWnd) pScreen->SetParent(this);
  // The old tab lets go after the screen has left it, so that an emptied tab can go.
  if (pOld) pOld->RemoveScreen(pScreen);
  if (nPos < 0 || nPos > m_screens.GetSize()) nPos = (int)m_screens.GetSize();
  m_screens.InsertAt(nPos, pScreen);
  // Set after the old tab's RemoveScreen, which clears this pointer.
  pScreen->m_pDockTab = this;
  // On a change of station the old one is told first, and the screen already points to the new one
  // when OnScreenAdded runs.
  if (m_pStation && pScreen->m_pDockStation != m_pStation) {
    if (pScreen->m_pDockStation) pScreen->m_pDockStation->OnScreenGone(pScreen);
    pScreen->m_pDockStation = m_pStation;
    m_pStation->OnScreenAdded(pScreen);
  }
  SetCurSel(nPos);
  OnScreenInserted(pScreen);
  return TRUE;
}

// A floating tab's frame takes the title of the screen just inserted, and the screen learns
// whether it now floats.
void CDockTab::OnScreenInserted(CScreenBase* pScreen) {
  if (m_pFloatFrame && m_pFloatFrame->m_hWnd) m_pFloatFrame->SetWindowText(HeadText(pScreen));
  pScreen->FloatingScreen(m_pFloatFrame != nullptr);
}

void CDockTab::OnLastScreenRemoved() {
  if (m_pStation) m_pStation->OnTabEmptied(this);
}

// Centre means into this tab at nIndex; another direction splits the craft and puts the screen
// into a new tab, where nIndex plays no part. Without a craft or station there is nothing to
// split, so the screen is simply inserted here.
BOOL CDockTab::DockScreen(CScreenBase* pScreen, int nDirect, int nIndex) {
  if (!pScreen) return FALSE;
  if (nDirect == DOCK_DIRECT_CENTER || !m_pCraft || !m_pStation) return InsertScreen(pScreen, nIndex);
  if (pScreen->m_pDockTab == this && GetScreenCount() == 1) return TRUE;  // beside itself: nothing moves
  CDockTab* pNew = m_pStation->NewDockedTab();
  if (!pNew) return FALSE;
  // The split comes first, while the screen is still in its old tab. If that is this tab, the
  // check above has made sure another screen remains, so the insertion does not empty it and
  // m_pStation can still be used afterwards.
  m_pCraft->SplitWith(pNew, nDirect, 500);
  pNew->InsertScreen(pScreen, -1);
  m_pStation->OnRecalcLayout();
  return TRUE;
}

void CDockTab::OnLButtonDown(UINT nFlags, CPoint point) {
  // The close button is tested first and wins where a long row of heads runs beneath it.
  m_bClosePressed = GetCloseButtonRect().PtInRect(point);
  m_nPressed = m_bClosePressed ? -1 : HitTestHead(point);
  if (m_nPressed >= 0) {
    SetCurSel(m_nPressed);
    if (m_pStation) m_pStation->SetActiveScreenBase(GetScreenAt(m_nPressed));
  }
  if (m_bClosePressed || m_nPressed >= 0) {
    m_ptPress = point;
    m_bDragging = FALSE;
    // With the capture the moves and the release arrive here even when the mouse leaves the tab.
    SetCapture();
  }
  CTivTab::OnLButtonDown(nFlags, point);
}

void CDockTab::OnMouseMove(UINT nFlags, CPoint point) {
  if (GetCapture() == this && m_nPressed >= 0 && m_pStation && !m_bFrameTab) {
    CPoint pt = point;
    ClientToScreen(&pt);
    // The drag starts beyond 4 pixels on either axis, so a slightly shaky click stays a click:
    // pressed at (50,10), a move to (54,14) does nothing, one to (55,10) starts it.
    if (!m_bDragging && (abs(point.x - m_ptPress.x) > 4 || abs(point.y - m_ptPress.y) > 4)) {
      m_bDragging = TRUE;
      m_pStation->BeginUserDrag(GetScreenAt(m_nPressed));
    }
    if (m_bDragging) m_pStation->TrackUserDrag(pt);
  }
  CTivTab::OnMouseMove(nFlags, point);
}

void CDockTab::OnLButtonUp(UINT nFlags, CPoint point) {
  if (GetCapture() == this) {
    // State is copied to locals and reset before ReleaseCapture, because that calls
    // OnCaptureChanged, which would cancel the drag if m_bDragging were still set.
    BOOL dragging = m_bDragging;
    BOOL closing = m_bClosePressed && GetCloseButtonRect().PtInRect(point);
    m_bDragging = FALSE;
    m_bClosePressed = FALSE;
    m_nPressed = -1;
    CPoint pt = point;
    ClientToScreen(&pt);
    CDockStation* pStation = m_pStation;
    HWND self = m_hWnd;
    ReleaseCapture();
    if (dragging && pStation) {
      // The drop can empty this tab and so end it; hence the local station pointer and the return
      // without touching a member.
      pStation->EndUserDrag(pt, TRUE);
      return;
    }
    if (closing) {
      if (CScreenBase* p = GetCurSelScreenBase()) p->DestroyDockTabScreen();
      // Closing the last screen can destroy this tab, so the saved handle is asked before the base
      // class is called.
      if (!::IsWindow(self)) return;
    }
  }
  CTivTab::OnLButtonUp(nFlags, point);
}

// Reached with m_bDragging set when the capture is lost without a button release. The flag is
// cleared before the station is called, so the drag is not cancelled twice.
void CDockTab::OnCaptureChanged(CWnd* pWnd) {
  if (m_bDragging && m_pStation) {
    m_bDragging = FALSE;
    m_nPressed = -1;
    m_pStation->EndUserDrag(CPoint(0, 0), FALSE);
  }
  CTivTab::OnCaptureChanged(pWnd);
}

// A double click on a head floats a docked screen and docks a floating one.
void CDockTab::OnLButtonDblClk(UINT nFlags, CPoint point) {
  // Off the heads the index is -1, GetScreenAt gives null and the click goes to the base class.
  int i = HitTestHead(point);
  CScreenBase* pScreen = GetScreenAt(i);
  if (pScreen && m_pStation && !m_bFrameTab && !m_pStation->GetMDIModeFlag()) {
    if (m_pFloatFrame) {
      m_pStation->GetRootCraft()->DockScreen(pScreen, DOCK_DIRECT_RIGHT);
    } else {
      CRect r;
      pScreen->GetWindowRect(&r);
      // The floating place is the screen's present corner moved by 20 pixels each way: (100,80)
      // becomes (120,100).
      m_pStation->FloatScreen(pScreen, r.TopLeft() + CPoint(20, 20));
    }
    return;
  }
  CTivTab::OnLButtonDblClk(nFlags, point);
}

// Shows the frame without activating it, then makes the selected screen the station's active one.
// The result is 1 if there was a frame to show, else 0.
LRESULT CDockTab::OnShowFloatingTab(WPARAM, LPARAM) {
  if (!m_pFloatFrame || !m_pFloatFrame->m_hWnd) return 0;
  m_pFloatFrame->ShowWindow(SW_SHOWNOACTIVATE);
  if (m_pStation) m_pStation->SetActiveScreenBase(GetCurSelScreenBase());
  return 1;
}

// The tab's record: a head in the layout archive (mark, version, count, selection, and
// per screen its class and numbers), each screen's texts and own data in the data archive.
void CDockTab::Serialize(CArchive& arLayout, CArchive& arData, SERIALIZE_ARG) {
  // Reading must follow the order of writing in both archives, field by field; a change on one
  // side needs the same change on the other.
  if (arLayout.IsStoring()) {
    int count = GetScreenCount();
    arLayout << kTabRecordMark << (int)kRecordVersion << count << m_nCurSel;
    for (int i = 0; i < count; ++i) {
      CScreenBase* p = GetScreenAt(i);
      arLayout << CString(p->GetRuntimeClass()->m_lpszClassName);
      arLayout << p->m_nScreenNo << (int)p->m_nScreenTR << p->m_nScreenID << p->m_nChartKind;
      arLayout << p->m_nWidth << p->m_nHeight << p->m_nSerialIndex << p->m_nBtnIndex;
      arData << p->GetTitle() << p->m_strExtArgument;
      // The screen writes to memory first, so that its length can stand before its bytes. A reader
      // can then pass over the data of a screen it cannot make.
      CMemFile mem;
      {
        CArchive ar(&mem, CArchive::store);
        p->Serialize(ar);
        // Closing flushes the archive's buffer into the memory file; the length taken below would
        // be too short without it.
        ar.Close();
      }
      UINT len = (UINT)mem.GetLength();
      // Detach hands over the buffer, which CMemFile allocates with malloc, hence free below. The
      // length is read before, while the file still has it.
      BYTE* bytes = mem.Detach();
      arData << len;
      if (len) arData.Write(bytes, len);
      free(bytes);
    }
    return;
  }
  DWORD mark = 0;
  int version = 0, count = 0, sel = 0;
  arLayout >> mark >> version >> count >> sel;
  if (mark != kTabRecordMark || version < 1 || count < 0 || count > 10000)
    AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
  for (int i = 0; i < count; ++i) {
    CString className;
    int no = 0, tr = 0, id = 0, kind = 0, cx = 0, cy = 0, serial = 0, btn = 0;
    arLayout >> className >> no >> tr >> id >> kind >> cx >> cy >> serial >> btn;
    CString title, ext;
    arData >> title >> ext;
    UINT len = 0;
    arData >> len;
    if (len > kMaxScreenData) AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
    std::unique_ptr<BYTE[]> bytes(new BYTE[len ? len : 1]);
    // The bytes are taken out before the class is looked up, so that both archives stand at the
    // next screen's entry even if this one is skipped.
    if (len) arData.EnsureRead(bytes.get(), len);
    CRuntimeClass* pClass = ScreenClassNamed(className);
    if (!pClass) continue;  // the screen is skipped
    CDockStation* pStation = m_pStation;
    CScreenBase* p = nullptr;
    if (pStation) {
      // The station holds these two while it makes the screen, so they are set before MakeScreen.
      pStation->m_nExtArgumentKind = kind;
      pStation->m_strExtArgument = ext;
      p = pStation->MakeScreen(pClass, no, this, GetPageRect());
    }
    if (!p) continue;
    p->m_nScreenTR = (UINT)tr;
    // A stored 0 leaves the number the new screen already has.
    if (id) p->m_nScreenID = id;
    p->m_nWidth = cx;
    p->m_nHeight = cy;
    p->m_nSerialIndex = serial;
    p->m_nBtnIndex = btn;
    p->SetTitle(title);
    // Appending keeps the stored order. If the screen is already in this tab, it is only moved to
    // the end.
    InsertScreen(p, -1);
    if (len) {
      CMemFile mem(bytes.get(), len);
      CArchive ar(&mem, CArchive::load);
      // The screen reads from its own copy of the bytes, so a failure cannot shift the position in
      // the outer archives.
      try {
        p->Serialize(ar);
      } catch (CException* e) {
        e->Delete();  // the screen keeps what it read; the record goes on
      }
    }
  }
  // Each insertion has selected its screen, so the stored selection is set last. Skipped screens
  // can put it out of range: with 2 stored and two screens made, the last one inserted stays
  // selected.
  if (sel >= 0 && sel < GetScreenCount()) SetCurSel(sel);
}
