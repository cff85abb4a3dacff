// The scroll bars of the grid, the sheet tab strip and the hint window.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "basekit/kitdata.h"
#include "tablekit/ugctrl.h"

// Carries state both ways between the grid and the windows around it. User input on a bar or tab
// becomes a call on the control, while Sync reads the shared CUGGridInfo and writes range and
// position to the bar. The scroll handlers undo the scaling or offset that Sync applied, so those
// two ends must change together. The tab strip owns its tab records and places them by summed
// label widths less a scroll offset. The hint window is a pop-up that the bars fill, place and
// hide during a thumb drag.
IMPLEMENT_DYNAMIC(CUGVScroll, CScrollBar)
IMPLEMENT_DYNAMIC(CUGHScroll, CScrollBar)
IMPLEMENT_DYNAMIC(CUGHScrollOMSBar, CUGHScroll)
IMPLEMENT_DYNAMIC(CUGTab, CWnd)
IMPLEMENT_DYNAMIC(CUGHint, CWnd)

namespace {
// Scroll codes carry 16 bits of the position; ask the bar for the full value.
int TrackPos(CScrollBar* bar, UINT pos) {
  // Up to a limit of 0xFFFF the 16 bits hold the whole position. Beyond that they wrap: 70000
  // would arrive as 70000 - 65536 = 4464.
  if (!bar->m_hWnd || bar->GetScrollLimit() <= 0xFFFF) return static_cast<int>(pos);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_TRACKPOS;
  if (bar->m_hWnd && bar->GetScrollInfo(&si, SIF_TRACKPOS)) return si.nTrackPos;
  return static_cast<int>(pos);
}

// The thumb's hint beside a bar: the grid's text for the tracked row or column, at the
// cursor along the bar (x for the horizontal bar, y for the vertical one) and at edge
// across it, in the grid's client area.
void ShowTrackHint(CUGCtrl* ctrl, const CString& text, int placement, bool horizontal, int edge, int width) {
  CPoint cursor;
  ::GetCursorPos(&cursor);
  // MoveHintWindow takes client coordinates and converts them to the screen itself, so the cursor
  // has to be converted the other way first.
  ctrl->ScreenToClient(&cursor);
  // Placement and text go in before the move, because MoveHintWindow reads both to work out the
  // rectangle. The text needs no redraw of its own, as the move ends with a repaint.
  ctrl->m_CUGHint->SetPlacement(placement);
  ctrl->m_CUGHint->SetText(text, 0);
  if (horizontal)
    ctrl->m_CUGHint->MoveHintWindow(cursor.x, edge, width);
  else
    ctrl->m_CUGHint->MoveHintWindow(edge, cursor.y, width);
}

// A right click on a bar opens the grid's pop-up menu of that section, when enabled.
void OfferBarMenu(CScrollBar* bar, CUGGridInfo* gi, CUGCtrl* ctrl, CPoint point, int section) {
  if (gi && gi->m_enablePopupMenu && ctrl) {
    // ClientToScreen changes the point in place, so it works on a copy.
    CPoint screen = point;
    bar->ClientToScreen(&screen);
    ctrl->StartMenu(0, 0, &screen, section);
  }
}
}  // namespace

// ---- Vertical bar ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUGVScroll, CScrollBar)
  ON_WM_CREATE()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

int CUGVScroll::OnCreate(LPCREATESTRUCT cs) {
  if (CScrollBar::OnCreate(cs) == -1) return -1;
  // m_GI has to be set before the window is created for the tool tips to be turned on. Enabling
  // the hints later does not reach this step.
  if (m_GI && m_GI->m_enableVScrollHints) EnableToolTips(TRUE);
  return 0;
}

// Forces Sync to write the range again by spoiling one of the values it compares. Call this after
// a change of grid height or default row height: both feed the page size, but Sync does not watch
// them.
void CUGVScroll::Update() {
  m_lastMaxTopRow = -2;
  Moved();
}

void CUGVScroll::Moved() { Sync(TRUE); }

// Brings the bar in line with the grid's state and returns true if the range or the position had
// to change. The range is written when one of three remembered inputs differs; the position is
// compared on each call.
bool CUGVScroll::Sync(BOOL redraw) {
  if (!m_hWnd || !m_GI) return false;
  CUGGridInfo* gi = m_GI;
  const LONG maxTop = gi->m_maxTopRow;
  bool changed = false;
  if (maxTop != m_lastMaxTopRow || gi->m_vScrollMode != m_lastScrollMode || gi->m_numLockRows != m_lastNumLockRow) {
    changed = true;
    // The new values are remembered before the layout call further down, so a Sync reached from
    // there would find nothing left to change in the range.
    m_lastMaxTopRow = static_cast<int>(maxTop);
    m_lastScrollMode = gi->m_vScrollMode;
    m_lastNumLockRow = static_cast<int>(gi->m_numLockRows);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    // Long sheets use a fixed range of 0 to 1000 and two factors. With a maxTop of 5000,
    // m_multiRange is 5 and m_multiPos is 0.2: top row 2500 puts the thumb at 500, and a thumb at
    // 500 gives row 2500 again.
    if (maxTop > 1000) {
      m_multiRange = maxTop / 1000.0;
      m_multiPos = 1000.0 / maxTop;
      // In mode 2 the bar shows no real position. The range is 0 to 2 and the thumb is put back at
      // 1, which leaves a step free on either side for the arrows.
      if (gi->m_vScrollMode == 2) {
        si.nMin = 0;
        si.nMax = 2;
        m_multiRange = m_multiPos = 1.0;
      } else {
        si.nMin = 0;
        si.nMax = 1000;
        // With a page of 1 Windows lets the thumb reach nMax itself, so the full 1000 steps are
        // usable.
        si.nPage = 1;
      }
    } else {
      m_multiRange = m_multiPos = 1.0;
      if (gi->m_vScrollMode == 2) {
        si.nMin = 0;
        si.nMax = 2;
        si.nPage = 0;
      } else {
        // Guards the division below. SetRowHeight can store 0 here when all rows share one height.
        // The correction is written to the shared state, unlike the horizontal bar, which corrects
        // a local copy.
        if (gi->m_defRowHeight < 1) gi->m_defRowHeight = 1;
        const int page = gi->m_gridHeight / gi->m_defRowHeight;
        si.nPage = static_cast<UINT>(std::max(0, page));
        si.nMin = static_cast<int>(gi->m_numLockRows);
        // Windows stops the thumb at nMax - nPage + 1, so page - 1 is added to make maxTop the
        // last position. With maxTop 80 and a page of 20, nMax is 99 and the thumb stops at 99 -
        // 20 + 1 = 80.
        si.nMax = static_cast<int>(maxTop) + page - 1;
      }
    }
    SetScrollInfo(&si, redraw);
    // Shared by all vertical bars, this counter stops a second layout from starting inside the
    // first if AdjustComponentSizes leads back here.
    static int relayout = 0;
    // The bar has no width on screen, yet there are now rows to scroll to, so the components must
    // be laid out again to give it room.
    if (gi->m_vScrollRect.right - gi->m_vScrollRect.left == 0 && gi->m_vScrollWidth > 0 &&
        maxTop > gi->m_numLockRows && relayout == 0) {
      ++relayout;
      m_ctrl->AdjustComponentSizes();
      --relayout;
    }
  }
  const int pos = gi->m_vScrollMode == 2 ? 1 : static_cast<int>(std::lround(gi->m_topRow * m_multiPos));
  // The comparison reads the bar itself, since no copy of the position is kept. An equal position
  // is not written again, which saves a redraw.
  if (GetScrollPos() != pos) {
    SetScrollPos(pos, redraw);
    changed = true;
  }
  return changed;
}

// Turns a scroll code into a move of the top row. The bar's own position is not set here; that is
// left to Sync, which works from m_topRow.
void CUGVScroll::VScroll(UINT code, UINT pos) {
  if (!m_ctrl || !m_GI) return;
  CUGGridInfo* gi = m_GI;
  // Focus goes to the grid before anything moves, and also when the sheet has no rows, as that
  // test comes after it.
  if (m_ctrl->m_CUGGrid->m_hWnd && ::GetFocus() != m_ctrl->m_CUGGrid->m_hWnd) m_ctrl->m_CUGGrid->SetFocus();
  if (gi->m_numberRows <= 0) return;
  // The value 4 marks moves that come from a bar and holds while the switch runs. Both early
  // returns lie above it, so m_moveType is back at 0 on each normal way out.
  gi->m_moveType = 4;
  switch (code) {
    case SB_LINEUP: m_ctrl->MoveTopRow(UG_LINEUP); break;
    case SB_LINEDOWN: m_ctrl->MoveTopRow(UG_LINEDOWN); break;
    case SB_PAGEUP: m_ctrl->MoveTopRow(UG_PAGEUP); break;
    case SB_PAGEDOWN: m_ctrl->MoveTopRow(UG_PAGEDOWN); break;
    case SB_TOP: m_ctrl->MoveTopRow(UG_TOP); break;
    case SB_BOTTOM: m_ctrl->MoveTopRow(UG_BOTTOM); break;
    case SB_THUMBPOSITION: {
      if (gi->m_enableVScrollHints && m_ctrl->m_CUGHint->m_hWnd) m_ctrl->m_CUGHint->Hide();
      // The product is cut down to a whole row: with maxTop 2500 the factor is 2.5, and position
      // 333 gives 832.5, so row 832.
      m_ctrl->SetTopRow(static_cast<LONG>(m_multiRange * TrackPos(this, pos)));
      break;
    }
    case SB_THUMBTRACK: {
      const LONG row = static_cast<LONG>(m_multiRange * TrackPos(this, pos));
      // Mode 1 scrolls the sheet while the thumb is dragged. In the other modes the top row waits
      // for SB_THUMBPOSITION, when the thumb is let go.
      if (gi->m_vScrollMode == 1) m_ctrl->SetTopRow(row);
      m_trackRowPos = row + gi->m_numLockRows;
      if (gi->m_enableVScrollHints && m_ctrl->m_CUGHint->m_hWnd) {
        CString text;
        m_ctrl->OnVScrollHint(m_trackRowPos, &text);
        // HINT_ENDX makes the edge the hint's right side, one pixel left of the bar, and
        // HINT_CENTERY centres it on the cursor. 40 is the least width; longer text widens it.
        ShowTrackHint(m_ctrl, text, CUGHint::HINT_ENDX | CUGHint::HINT_CENTERY, false, gi->m_vScrollRect.left - 1, 40);
      }
      break;
    }
    case SB_ENDSCROLL:
      // The first parameter tells the bars apart: 0 is sent here, 1 by the horizontal bar.
      if (m_ctrl->m_hWnd) m_ctrl->SendMessage(WM_TIV_GRID_SCROLLED, 0, 0);
      break;
    default: break;
  }
  gi->m_moveType = 0;
}

void CUGVScroll::OnRButtonDown(UINT flags, CPoint point) {
  OfferBarMenu(this, m_GI, m_ctrl, point, UG_VSCROLL);
  CScrollBar::OnRButtonDown(flags, point);
}

// ---- Horizontal bar -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUGHScroll, CScrollBar)
  ON_WM_CREATE()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

int CUGHScroll::OnCreate(LPCREATESTRUCT cs) {
  if (CScrollBar::OnCreate(cs) == -1) return -1;
  if (m_GI && m_GI->m_enableHScrollHints) EnableToolTips(TRUE);
  return 0;
}

// CUGHScrollOMSBar overlays this with a version that first takes room for its extra windows and
// then comes back here with a narrower bar.
void CUGHScroll::OnReMoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
  if (m_hWnd) CWnd::MoveWindow(x, y, cx, cy, repaint);
}

// Makes the next Sync write the range again. This is needed after a change of grid width, locked
// width or default column width, which alter the page but are not compared.
void CUGHScroll::Update() {
  m_lastMaxLeftCol = -2;
  Moved();
}

void CUGHScroll::Moved() { Sync(TRUE); }

// Works like the vertical Sync, but counts positions from the first unlocked column: m_leftCol
// equal to m_numLockCols is position 0. HScroll adds m_numLockCols back.
bool CUGHScroll::Sync(BOOL redraw) {
  if (!m_hWnd || !m_GI) return false;
  CUGGridInfo* gi = m_GI;
  bool changed = false;
  if (gi->m_maxLeftCol != m_lastMaxLeftCol || gi->m_numLockCols != m_lastNumLockCols) {
    changed = true;
    m_lastMaxLeftCol = gi->m_maxLeftCol;
    m_lastNumLockCols = gi->m_numLockCols;
    const int def = gi->m_defColWidth < 1 ? 1 : gi->m_defColWidth;
    // Locked columns do not scroll, so their width is taken off before the page is counted in
    // default-width columns.
    const int page = std::max(0, (gi->m_gridWidth - gi->m_lockColWidth) / def);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    // With m_maxLeftCol 20, 2 locked columns and a page of 5, nMax is 20 + 5 - 2 - 1 = 22. The
    // thumb stops at 22 - 5 + 1 = 18, which is column 20 once the locked ones are added.
    si.nMax = gi->m_maxLeftCol + page - gi->m_numLockCols - 1;
    si.nPage = static_cast<UINT>(page);
    SetScrollInfo(&si, redraw);
    static int relayout = 0;
    if (gi->m_hScrollRect.bottom - gi->m_hScrollRect.top == 0 && gi->m_hScrollHeight > 0 &&
        gi->m_maxLeftCol > gi->m_numLockCols && relayout == 0) {
      ++relayout;
      m_ctrl->AdjustComponentSizes();
      --relayout;
    }
  }
  const int pos = gi->m_leftCol - gi->m_numLockCols;
  if (GetScrollPos() != pos) {
    SetScrollPos(pos, redraw);
    changed = true;
  }
  return changed;
}

void CUGHScroll::HScroll(UINT code, UINT pos) {
  if (!m_ctrl || !m_GI) return;
  CUGGridInfo* gi = m_GI;
  if (m_ctrl->m_CUGGrid->m_hWnd && ::GetFocus() != m_ctrl->m_CUGGrid->m_hWnd) m_ctrl->m_CUGGrid->SetFocus();
  gi->m_moveType = 4;
  switch (code) {
    // MoveLeftCol takes the same constants as MoveTopRow, so UG_LINEUP means one column left and
    // UG_BOTTOM the far right end.
    case SB_LINELEFT: m_ctrl->MoveLeftCol(UG_LINEUP); break;
    case SB_LINERIGHT: m_ctrl->MoveLeftCol(UG_LINEDOWN); break;
    case SB_PAGELEFT: m_ctrl->MoveLeftCol(UG_PAGEUP); break;
    case SB_PAGERIGHT: m_ctrl->MoveLeftCol(UG_PAGEDOWN); break;
    case SB_LEFT: m_ctrl->MoveLeftCol(UG_TOP); break;
    case SB_RIGHT: m_ctrl->MoveLeftCol(UG_BOTTOM); break;
    case SB_THUMBPOSITION:
      if (gi->m_enableHScrollHints && m_ctrl->m_CUGHint->m_hWnd) m_ctrl->m_CUGHint->Hide();
      m_ctrl->SetLeftCol(TrackPos(this, pos) + gi->m_numLockCols);
      break;
    case SB_THUMBTRACK: {
      const int col = TrackPos(this, pos) + gi->m_numLockCols;
      if (gi->m_hScrollMode == 1) m_ctrl->SetLeftCol(col);
      // Remembered whatever the scroll mode, so the column under the thumb is known even while the
      // sheet stands still.
      m_trackColPos = col;
      if (gi->m_enableHScrollHints && m_ctrl->m_CUGHint->m_hWnd) {
        CString text;
        m_ctrl->OnHScrollHint(col, &text);
        ShowTrackHint(m_ctrl, text, CUGHint::HINT_CENTERX | CUGHint::HINT_ENDY, true, gi->m_hScrollRect.top - 1, 20);
      }
      break;
    }
    case SB_ENDSCROLL: {
      CWnd* owner = GetOwner();
      if (!owner) owner = GetParent();
      if (owner) owner->SendMessage(WM_TIV_GRID_SCROLLED, 1, 0);
      break;
    }
    default: break;
  }
  gi->m_moveType = 0;
}

void CUGHScroll::OnRButtonDown(UINT flags, CPoint point) {
  OfferBarMenu(this, m_GI, m_ctrl, point, UG_HSCROLL);
  CScrollBar::OnRButtonDown(flags, point);
}

// Stores the bare pointer and takes no ownership. OnReMoveWindow uses it on each layout, so the
// window object must live as long as the bar is laid out. A window added twice takes up room
// twice.
int CUGHScrollOMSBar::AddWindow(CWnd* wnd) {
  if (!wnd) return 0;
  m_windows.Add(wnd);
  return 1;
}

// Lays the added windows out from the left in the order they were added and gives the bar what
// remains. With cx 300 and windows of 120 and 90, the first fits (180 left), the second would
// leave 90 and is hidden, and the bar gets 180.
void CUGHScrollOMSBar::OnReMoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
  CWnd* parent = GetParent();
  CRect client(0, 0, 0, 0);
  if (parent) parent->GetClientRect(&client);
  int taken = 0;
  for (INT_PTR i = 0; i < m_windows.GetSize(); ++i) {
    auto* wnd = static_cast<CWnd*>(m_windows[i]);
    if (!wnd || !wnd->m_hWnd) continue;
    CRect own;
    wnd->GetClientRect(&own);
    // The bar itself keeps at least 100 pixels; a window that would cut into them is not shown.
    if (cx - taken - own.Width() >= 100) {
      wnd->CWnd::MoveWindow(client.left + taken, client.bottom - cy, own.Width(), cy, repaint);
      wnd->ShowWindow(SW_SHOW);
      taken += own.Width();
    } else {
      wnd->ShowWindow(SW_HIDE);
      // Later windows stay hidden too: they go from the right.
      for (INT_PTR j = i + 1; j < m_windows.GetSize(); ++j)
        if (auto* rest = static_cast<CWnd*>(m_windows[j]); rest && rest->m_hWnd) rest->ShowWindow(SW_HIDE);
      break;
    }
  }
  CUGHScroll::OnReMoveWindow(x + taken, y, cx - taken, cy, repaint);
}

// ---- Sheet tabs -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUGTab, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_RBUTTONDOWN()
  ON_WM_HSCROLL()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CUGTab::CUGTab() { m_scrollWidth = 2 * ::GetSystemMetrics(SM_CXHSCROLL); }

// OnDestroy may have released the records already. A second call then finds an empty list.
CUGTab::~CUGTab() { DeleteTabInfo(); }

BOOL CUGTab::PreCreateWindow(CREATESTRUCT& cs) {
  // Keeps the strip's own painting off the small scroll bar, which is a child window at its left
  // end.
  cs.style |= WS_CLIPCHILDREN;
  return CWnd::PreCreateWindow(cs);
}

int CUGTab::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_scroll.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, 100);
  // The bar serves as a pair of arrows. With the thumb at 1 in a range of 0 to 2 both arrows stay
  // enabled, and OnHScroll looks at the code, not the position.
  m_scroll.SetScrollRange(0, 2, FALSE);
  m_scroll.SetScrollPos(1, FALSE);
  return 0;
}

void CUGTab::OnDestroy() {
  DeleteTabInfo();
  CWnd::OnDestroy();
}

void CUGTab::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // The arrows take the first 2 * m_scrollWidth pixels, the same offset TabLeft starts from. They
  // begin one pixel down because OnPaint fills the top line there.
  if (m_scroll.m_hWnd) m_scroll.MoveWindow(0, 1, 2 * m_scrollWidth, std::max(0, cy - 1), TRUE);
  AdjustScrollBars();
}

int CUGTab::DeleteTabInfo() {
  for (INT_PTR i = 0; i < m_tabs.GetSize(); ++i) delete static_cast<UGTabInfo*>(m_tabs[i]);
  m_tabs.RemoveAll();
  m_currentTab = 0;
  m_scrollOffset = 0;
  return 0;
}

// Measures a label in the strip's font. It also works before the window exists, since GetDC with a
// null handle gives the screen's. The added 10 pixels match the indent at which OnPaint starts the
// text, and a null or empty label gets just those 10.
int CUGTab::GetTabItemWidth(LPCSTR label) {
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = nullptr;
  CFont* font = m_font ? m_font : &TIV_AFX_DATA::GetData().fontSmall;
  if (font && font->GetSafeHandle()) old = ::SelectObject(dc, font->GetSafeHandle());
  SIZE size{0, 0};
  const int len = label ? static_cast<int>(std::strlen(label)) : 0;
  if (len) ::GetTextExtentPoint32(dc, label, len, &size);
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  return size.cx + 10;
}

// Ids are not checked for duplicates. GetTabIndex returns the first match, so a later tab with the
// same id can't be reached through it.
int CUGTab::AddTab(LPCSTR label, LONG id) {
  auto* tab = new UGTabInfo{CString(label ? label : ""), GetTabItemWidth(label), id, ::GetSysColor(COLOR_WINDOWTEXT),
                            ::GetSysColor(COLOR_BTNFACE), 0, 0xFFFFFF};
  m_tabs.Add(tab);
  AdjustScrollBars();
  if (m_hWnd) Invalidate(FALSE);
  return 0;
}

int CUGTab::InsertTab(int index, LPCSTR label, LONG id) {
  const int count = GetTabCount();
  if (index == count) return AddTab(label, id);
  if (index < 0 || index > count) return 1;
  auto* tab = new UGTabInfo{CString(label ? label : ""), GetTabItemWidth(label), id, ::GetSysColor(COLOR_WINDOWTEXT),
                            ::GetSysColor(COLOR_BTNFACE), 0, 0xFFFFFF};
  m_tabs.InsertAt(index, tab);
  // Keeps the same tab current: with tab 2 current, an insert at 1 or at 2 moves it to 3.
  if (m_currentTab >= index) ++m_currentTab;
  AdjustScrollBars();
  if (m_hWnd) Invalidate(FALSE);
  return 0;
}

int CUGTab::DeleteTab(LONG id) {
  const int index = GetTabIndex(id);
  if (index < 0) return 1;
  delete Tab(index);
  m_tabs.RemoveAt(index);
  // When the current tab goes, the first one takes over through SetCurrentTab, which also scrolls
  // it into view. The control gets no OnTabSelected call for this; only a click on a tab sends
  // one.
  if (index == m_currentTab) {
    m_currentTab = 0;
    if (GetTabCount() > 0) SetCurrentTab(Tab(0)->id);
  } else if (index < m_currentTab) {
    --m_currentTab;
  }
  AdjustScrollBars();
  if (m_hWnd) Invalidate(FALSE);
  return 0;
}

int CUGTab::SetTabLabel(LONG id, LPCSTR label) {
  const int index = GetTabIndex(id);
  if (index < 0) return 1;
  Tab(index)->label = label ? label : "";
  Tab(index)->width = GetTabItemWidth(label);
  AdjustScrollBars();
  if (m_hWnd) Invalidate(FALSE);
  return 0;
}

int CUGTab::GetTabLabel(LONG id, CString& label) const {
  const int index = GetTabIndex(id);
  if (index < 0) return 1;
  label = Tab(index)->label;
  return 0;
}

CString CUGTab::GetTabLabel(int index) const {
  if (index < 0 || index >= GetTabCount()) return CString();
  return Tab(index)->label;
}

LONG CUGTab::GetTabID(int index) const {
  if (index < 0 || index >= GetTabCount()) return -1;
  return Tab(index)->id;
}

int CUGTab::GetTabIndex(LONG id) const {
  for (int i = 0; i < GetTabCount(); ++i)
    if (Tab(i)->id == id) return i;
  return -1;
}

// Gives a tab's left edge in client pixels, after the arrows and less the scroll offset. With
// m_scrollWidth 34, offset 0 and widths 50 and 60, tab 2 starts at 68 + 110 = 178.
int CUGTab::TabLeft(int index) const {
  int x = 2 * m_scrollWidth - m_scrollOffset;
  for (int i = 0; i < index && i < GetTabCount(); ++i) x += Tab(i)->width;
  return x;
}

// Makes a tab current and scrolls it towards view. Returns 1 for an unknown id and leaves the
// strip as it was.
int CUGTab::SetCurrentTab(LONG id) {
  const int index = GetTabIndex(id);
  if (index < 0) return 1;
  m_currentTab = index;
  int before = 0;
  for (int i = 0; i < index; ++i) before += Tab(i)->width;
  const int a = std::max(0, before - 5);
  const int width = Tab(index)->width;
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  const int area = m_GI ? m_GI->m_tabWidth : client.Width();
  // The tab starts left of the visible part, so it is moved to the arrows. With 200 pixels of tabs
  // before it and an offset of 250, a is 195 and the offset becomes 200.
  if (a < m_scrollOffset)
    m_scrollOffset = index == 0 ? 0 : a + 5;
  else if (a > m_scrollOffset + area - (2 * width + 10))
    m_scrollOffset = std::max(0, 2 * width + 10 + a - client.Width());
  // Relies on m_maxScrollOffset being current, which is why the methods that change a width or add
  // or remove a tab call AdjustScrollBars.
  m_scrollOffset = std::min(m_scrollOffset, std::max(0, m_maxScrollOffset));
  Update();
  return 0;
}

// Shared by the four colour setters, which pass the field to set as a member pointer. They look
// the tab up first and pass null for an unknown id, so Tab is not called with -1.
static int SetTabColour(CUGTab* strip, int index, COLORREF UGTabInfo::*field, COLORREF colour, UGTabInfo* tab) {
  if (index < 0 || !tab) return 1;
  tab->*field = colour;
  if (strip->m_hWnd) strip->Invalidate(FALSE);
  return 0;
}

int CUGTab::SetTabBackColor(LONG id, COLORREF c) {
  const int i = GetTabIndex(id);
  return SetTabColour(this, i, &UGTabInfo::backColor, c, i >= 0 ? Tab(i) : nullptr);
}
int CUGTab::SetTabTextColor(LONG id, COLORREF c) {
  const int i = GetTabIndex(id);
  return SetTabColour(this, i, &UGTabInfo::textColor, c, i >= 0 ? Tab(i) : nullptr);
}
int CUGTab::SetTabHBackColor(LONG id, COLORREF c) {
  const int i = GetTabIndex(id);
  return SetTabColour(this, i, &UGTabInfo::hBackColor, c, i >= 0 ? Tab(i) : nullptr);
}
int CUGTab::SetTabHTextColor(LONG id, COLORREF c) {
  const int i = GetTabIndex(id);
  return SetTabColour(this, i, &UGTabInfo::hTextColor, c, i >= 0 ? Tab(i) : nullptr);
}

// A null font keeps the present one but still measures the labels again. The pointer is stored,
// not the font, so the caller must keep the CFont alive while the strip uses it.
int CUGTab::SetTabFont(CFont* font) {
  if (font) m_font = font;
  for (int i = 0; i < GetTabCount(); ++i) Tab(i)->width = GetTabItemWidth(Tab(i)->label);
  AdjustScrollBars();
  if (m_hWnd) Invalidate(FALSE);
  return 0;
}

// Works out how far the tabs may scroll; neither m_scroll nor m_scrollOffset is touched, and
// OnPaint later cuts the offset to the new limit. With 500 pixels of tabs, 68 of arrows and a
// client width of 400, 168 stick out and the limit is 188.
int CUGTab::AdjustScrollBars() {
  if (GetTabCount() == 0) {
    m_maxScrollOffset = 0;
    return 1;
  }
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  int sum = 0;
  for (int i = 0; i < GetTabCount(); ++i) sum += Tab(i)->width;
  const int over = sum + 2 * m_scrollWidth - client.Width();
  m_maxScrollOffset = over > 0 ? over + 20 : 0;
  return 0;
}

void CUGTab::Update() {
  if (!m_hWnd) return;
  Invalidate(FALSE);
  UpdateWindow();
}

void CUGTab::OnLeft() {
  m_scrollOffset = 0;
  Update();
}

// Counts back from the last tab while whole tabs fit, then scrolls to the first of them. With a
// client width of 400, m_scrollWidth 34 and five tabs of 100, the room is 264, two tabs fit and
// the offset is 300, before OnPaint applies its limit.
void CUGTab::OnRight() {
  CRect client;
  GetClientRect(&client);
  const int room = client.Width() - 4 * m_scrollWidth;
  int fit = 0, first = GetTabCount();
  for (int i = GetTabCount() - 1; i >= 0; --i) {
    if (fit + Tab(i)->width > room) break;
    fit += Tab(i)->width;
    first = i;
  }
  int offset = 0;
  for (int i = 0; i < first; ++i) offset += Tab(i)->width;
  m_scrollOffset = offset;
  Update();
}

// OnPaint fills the whole client area, so erasing it first would just add flicker.
BOOL CUGTab::OnEraseBkgnd(CDC*) { return TRUE; }

void CUGTab::OnPaint() {
  CPaintDC dc(this);
  // The test comes after CPaintDC is built, because that marks the area as painted. Returning
  // without it would make Windows send WM_PAINT again and again.
  if (m_GI && !m_GI->m_paintMode) return;
  CRect client;
  GetClientRect(&client);
  if (m_scrollOffset > m_maxScrollOffset && m_maxScrollOffset >= 0 && GetTabCount() > 0) {
    m_scrollOffset = std::max(0, m_maxScrollOffset);
  }
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  CFont* font = m_font ? m_font : &TIV_AFX_DATA::GetData().fontSmall;
  CFont* oldFont = font && font->GetSafeHandle() ? dc.SelectObject(font) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  CRgn clip;
  clip.CreateRectRgnIndirect(&client);
  dc.SelectClipRgn(&clip);
  auto drawTab = [&](int i, bool current) {
    UGTabInfo* tab = Tab(i);
    const int left = TabLeft(i), right = left + tab->width;
    // Each tab is a slanted shape that reaches 9 pixels past its width at the top, over the start
    // of its neighbour. The current tab is therefore drawn last, to lie on top.
    POINT pts[4] = {{left, client.top}, {left + 7, client.bottom}, {right + 2, client.bottom}, {right + 9, client.top}};
    CBrush brush(current ? tab->hBackColor : tab->backColor);
    CPen pen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.Polygon(pts, 4);
    // The old pen and brush go back before the local ones are destroyed, as GDI can't delete an
    // object that is still selected.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SetTextColor(current ? tab->hTextColor : tab->textColor);
    dc.TextOut(left + 10, client.top - 1, tab->label);
    if (current) {
      // Draws over the tab's top border in its own colour, so that the current tab looks open
      // towards the sheet.
      CPen top(PS_SOLID, 1, tab->hBackColor);
      CPen* was = dc.SelectObject(&top);
      dc.MoveTo(left + 1, client.top);
      dc.LineTo(right + 9, client.top);
      dc.SelectObject(was);
    }
  };
  for (int i = 0; i < GetTabCount(); ++i)
    if (i != m_currentTab) drawTab(i, false);
  if (m_currentTab >= 0 && m_currentTab < GetTabCount()) drawTab(m_currentTab, true);
  dc.SelectClipRgn(nullptr);
  if (oldFont) dc.SelectObject(oldFont);
  if (m_scroll.m_hWnd) {
    m_scroll.Invalidate(FALSE);
    m_scroll.UpdateWindow();
  }
  if (GetTabCount() > 0) {
    CRect line(0, client.top, 2 * m_scrollWidth, client.top + 1);
    dc.FillSolidRect(&line, ::GetSysColor(COLOR_BTNFACE));
  }
}

// The range runs 2 pixels into the next tab, and the left one wins there. With tabs of 50 from x =
// 68, the second starts at 118, yet 119 still gives tab 0. Returns -1 off the tabs.
int CUGTab::TabFromPoint(int x) const {
  for (int i = 0; i < GetTabCount(); ++i) {
    const int left = TabLeft(i);
    if (x >= left && x <= left + Tab(i)->width + 2) return i;
  }
  return -1;
}

void CUGTab::OnLButtonDown(UINT, CPoint point) {
  CRect client;
  GetClientRect(&client);
  // The last 7 pixels are the sizing grip and are tested before the tabs, which may lie under
  // them. The capture keeps the drag going outside the strip.
  if (point.x >= client.right - 7) {
    m_canSize = 1;
    m_isSizing = 1;
    SetCapture();
    return;
  }
  if (point.x < 2 * m_scrollWidth) return;
  const int index = TabFromPoint(point.x);
  if (index < 0) return;
  m_currentTab = index;
  const int left = TabLeft(index);
  if (left < 2 * m_scrollWidth + 5) {
    int before = 0;
    for (int i = 0; i < index; ++i) before += Tab(i)->width;
    // Leaves a gap of 5 pixels after the arrows: with 200 pixels of tabs before it the offset is
    // 195, and the tab starts at 2 * m_scrollWidth + 5.
    m_scrollOffset = std::max(0, before + 5 - 2 * 5);
    if (index == 0) m_scrollOffset = 0;
  } else if (left + Tab(index)->width + 19 > client.Width()) {
    int first = 0;
    for (int i = 0; i < GetTabCount(); ++i)
      if (TabLeft(i) + Tab(i)->width > 2 * m_scrollWidth) {
        first = i;
        break;
      }
    m_scrollOffset = std::min(m_maxScrollOffset, m_scrollOffset + Tab(first)->width);
  }
  Update();
  // The control is told last, when the strip already shows the new tab and nothing here uses the
  // tab list any more.
  if (m_ctrl) m_ctrl->OnTabSelected(static_cast<int>(Tab(index)->id));
}

void CUGTab::OnLButtonUp(UINT, CPoint) {
  if (m_isSizing) {
    m_isSizing = 0;
    ReleaseCapture();
  }
}

// The pointer's x in the strip becomes the strip's new width, at least 40. m_tabSizing is set just
// for the layout call, so the layout can tell a drag from other changes.
void CUGTab::OnTabSizing(int width) {
  if (!m_GI || !m_ctrl) return;
  m_GI->m_tabWidth = std::max(40, width);
  m_ctrl->m_tabSizing = 1;
  m_ctrl->AdjustComponentSizes();
  m_ctrl->m_tabSizing = 0;
}

void CUGTab::OnMouseMove(UINT, CPoint point) {
  if (m_isSizing) {
    OnTabSizing(point.x);
    return;
  }
  CRect client;
  GetClientRect(&client);
  // The 7 pixels must match the grip in OnLButtonDown, or the resize cursor would promise a drag
  // that does not start.
  m_canSize = point.x >= client.right - 7 ? 1 : 0;
  OnSetCursor(this, HTCLIENT, WM_MOUSEMOVE);
}

BOOL CUGTab::OnSetCursor(CWnd*, UINT, UINT) {
  if ((m_canSize || m_isSizing) && m_GI)
    ::SetCursor(m_GI->m_WEResizeCursor);
  else
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

void CUGTab::OnRButtonDown(UINT, CPoint point) {
  if (!m_GI || !m_GI->m_enablePopupMenu || !m_ctrl) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  m_ctrl->StartMenu(TabFromPoint(point.x), 0, &screen, UG_TAB);
}

// Scrolls by one whole tab. With widths 50, 60 and 70 and an offset of 50, the first visible tab
// is 1: left goes back by 50 to 0, right goes on by 60 to 110, within the limit.
void CUGTab::OnHScroll(UINT code, UINT, CScrollBar*) {
  int first = 0;
  for (int i = 0; i < GetTabCount(); ++i)
    if (TabLeft(i) + Tab(i)->width > 2 * m_scrollWidth) {
      first = i;
      break;
    }
  if (code == SB_LINELEFT && first > 0) {
    m_scrollOffset = std::max(0, m_scrollOffset - Tab(first - 1)->width);
  } else if (code == SB_LINERIGHT && GetTabCount() > 0 && m_scrollOffset < m_maxScrollOffset - 5) {
    m_scrollOffset = std::min(m_maxScrollOffset, m_scrollOffset + Tab(first)->width);
  } else {
    return;
  }
  Update();
}

// ---- Hint window ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUGHint, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

int CUGHint::Create(CWnd* owner, HBRUSH brush) {
  m_owner = owner;
  LPCSTR cls = "HintWnd";
  WNDCLASS wc{};
  // The window class is registered once and then shared, so the brush of the first hint window
  // stays in force for later ones.
  if (!::GetClassInfo(AfxGetInstanceHandle(), cls, &wc)) {
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = brush ? brush : reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
    wc.lpszClassName = cls;
    // Success is 1 and failure 0 here, the reverse of the other methods of this class.
    if (!AfxRegisterClass(&wc)) return 0;
  }
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, "", WS_POPUP | WS_BORDER, CRect(0, 0, 10, 10), owner, 0))
    return 0;
  CClientDC dc(this);
  m_lineHeight = dc.GetTextExtent("X", 1).cy;
  return 1;
}

// Call this after Create. Before it the font is stored, but the line height then comes from
// Create, which measures without it. The font is not owned and must outlive its use here.
int CUGHint::SetFont(CFont* font) {
  m_font = font;
  if (m_hWnd) {
    CClientDC dc(this);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    m_lineHeight = dc.GetTextExtent("Xy", 2).cy + 3;
    if (old) dc.SelectObject(old);
  }
  return 0;
}

int CUGHint::SetText(LPCSTR text, int redraw) {
  m_text = text ? text : "";
  if (redraw && m_hWnd) {
    Invalidate(FALSE);
    UpdateWindow();
  }
  return 0;
}

int CUGHint::Hide() {
  if (m_hWnd) ShowWindow(SW_HIDE);
  return 0;
}

int CUGHint::Show() {
  if (m_hWnd && !IsWindowVisible()) ShowWindow(SW_SHOWNA);
  return 0;
}

// Places the hint around a point in the owner's client area. With HINT_ENDX and HINT_CENTERY,
// point (480, 200), width 40, a text of 76 pixels and a line height of 16, it is 80 wide, with its
// left at 400 and its top at 192.
int CUGHint::MoveHintWindow(int x, int y, int width) {
  if (!m_hWnd) return 1;
  int textWidth = 0;
  {
    CClientDC dc(this);
    CFont* old = m_font ? dc.SelectObject(m_font) : nullptr;
    if (!m_text.IsEmpty()) textWidth = dc.GetTextExtent(m_text, m_text.GetLength()).cx;
    if (old) dc.SelectObject(old);
  }
  const int w = std::max(width, textWidth + 4);
  const int h = m_lineHeight;
  CRect rect;
  if (m_placement & HINT_CENTERX)
    rect.left = x - w / 2;
  else if (m_placement & HINT_ENDX)
    rect.left = x - w;
  else
    rect.left = x;
  if (m_placement & HINT_CENTERY)
    rect.top = y - h / 2;
  else if (m_placement & HINT_ENDY)
    rect.top = y - h;
  else
    rect.top = y;
  rect.right = rect.left + w;
  rect.bottom = rect.top + h;
  CWnd* owner = m_owner ? m_owner : m_ctrl;
  if (owner && owner->m_hWnd) {
    CRect area;
    owner->GetClientRect(&area);
    // Right and bottom are corrected before left and top, so a hint larger than the area keeps its
    // top left corner, where the text begins, inside.
    if (rect.right > area.right) rect.OffsetRect(area.right - rect.right, 0);
    if (rect.bottom > area.bottom) rect.OffsetRect(0, area.bottom - rect.bottom);
    if (rect.left < 0) rect.OffsetRect(-rect.left, 0);
    if (rect.top < 0) rect.OffsetRect(0, -rect.top);
    owner->ClientToScreen(&rect);
  }
  ShowWindow(SW_HIDE);
  CWnd::MoveWindow(&rect, FALSE);
  // Shows the window without activating it, so the keyboard focus stays in the grid.
  ShowWindow(SW_SHOWNA);
  Invalidate(FALSE);
  UpdateWindow();
  return 0;
}

BOOL CUGHint::OnEraseBkgnd(CDC*) { return TRUE; }

void CUGHint::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CFont* old = m_font ? dc.SelectObject(m_font) : nullptr;
  dc.SetTextColor(m_textColor);
  dc.SetBkColor(m_backColor);
  dc.SetBkMode(OPAQUE);
  dc.FillSolidRect(&client, m_backColor);
  // DT_VCENTER works just with DT_SINGLELINE, and the window is one line high anyway.
  dc.DrawText(m_text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (old) dc.SelectObject(old);
}
