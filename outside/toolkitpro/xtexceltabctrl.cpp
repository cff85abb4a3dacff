// The sheet-tab control: the tab strip drawn along the bottom, the selected tab's window
// laid over the rest.
#include "toolkitpro/xtexceltabctrl.h"

#include <algorithm>

#include "platform/afxgdi.h"

namespace {

constexpr int kTabPad = 10;   // text from a tab's sides
constexpr int kArrow = 16;    // each scroll arrow's width
constexpr int kSlant = 6;     // a tab's sloped sides

}  // namespace

IMPLEMENT_DYNAMIC(CXTExcelTabCtrl, CWnd)

BEGIN_MESSAGE_MAP(CXTExcelTabCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_WINDOWPOSCHANGED()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_SETFONT, &CXTExcelTabCtrl::OnSetFont)
  ON_MESSAGE(WM_GETFONT, &CXTExcelTabCtrl::OnGetFont)
END_MESSAGE_MAP()

CXTExcelTabCtrl::CXTExcelTabCtrl() = default;
CXTExcelTabCtrl::~CXTExcelTabCtrl() = default;

// The low byte of dwStyle is kept back in m_dwFlags and never reaches the window; the rest goes to
// CreateEx. With 0x50000003, the flags are 3 and the window is made with 0x50000000 plus the two
// styles added here.
BOOL CXTExcelTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  m_dwFlags = dwStyle & 0xFF;
  const LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  if (!CreateEx(0, cls, "", (dwStyle & ~0xFFu) | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID)) return FALSE;
  // The font handle is borrowed from the parent and never destroyed here, so it has to stay alive
  // as long as this control uses it.
  if (pParentWnd != nullptr && pParentWnd->GetFont() != nullptr) m_hFont = (HFONT)pParentWnd->GetFont()->GetSafeHandle();
  return TRUE;
}

// Stores the handle without copying the font, so the sender keeps ownership. The layout is redone
// because the tab height, and so the page area, follows from the font.
LRESULT CXTExcelTabCtrl::OnSetFont(WPARAM wParam, LPARAM lParam) {
  m_hFont = reinterpret_cast<HFONT>(wParam);
  Layout();
  if (LOWORD(lParam) != 0) Invalidate(FALSE);
  return 0;
}

LRESULT CXTExcelTabCtrl::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hFont); }

// Measures on a screen DC, so it works before the window exists. A text height of 13 gives 19; 10
// would give 16 and is raised to 18.
int CXTExcelTabCtrl::GetTabHeight() const {
  HFONT font = m_hFont != nullptr ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  HDC hdc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(hdc, font);
  TEXTMETRIC tm{};
  ::GetTextMetrics(hdc, &tm);
  ::SelectObject(hdc, old);
  ::ReleaseDC(nullptr, hdc);
  return std::max<int>(18, tm.tmHeight + 6);
}

// Does not check nItem, so callers must pass an existing index. A label 50 pixels wide makes a tab
// of 50 + 20 + 6 = 76.
int CXTExcelTabCtrl::TabWidth(int nItem) const {
  HFONT font = m_hFont != nullptr ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  HDC hdc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(hdc, font);
  const CString& label = m_items[static_cast<size_t>(nItem)].label;
  SIZE size{};
  ::GetTextExtentPoint32(hdc, label, label.GetLength(), &size);
  ::SelectObject(hdc, old);
  ::ReleaseDC(nullptr, hdc);
  return size.cx + 2 * kTabPad + kSlant;
}

int CXTExcelTabCtrl::ArrowsWidth() const { return 2 * kArrow + 2; }

// The area above the strip, or an empty rectangle before the window exists. In a window shorter
// than the strip the bottom is held at the top, so the height is 0 and not negative.
CRect CXTExcelTabCtrl::GetPageRect() const {
  CRect client;
  if (GetSafeHwnd() == nullptr) return client;
  GetClientRect(&client);
  client.bottom = std::max(client.top, client.bottom - GetTabHeight());
  return client;
}

// Neighbouring tabs overlap by kSlant: with two tabs 76 wide, the first spans 34 to 110 and the
// second 104 to 180. Tabs scrolled off to the left, and a selection of -1, give an empty
// rectangle; tabs past the right edge still get their position.
CRect CXTExcelTabCtrl::GetItemRect(int nItem) const {
  if (nItem < m_nFirstShown || nItem >= GetItemCount() || GetSafeHwnd() == nullptr) return CRect();
  CRect client;
  GetClientRect(&client);
  int x = ArrowsWidth();
  for (int i = m_nFirstShown; i < nItem; ++i) x += TabWidth(i) - kSlant;
  return CRect(x, client.bottom - GetTabHeight(), x + TabWidth(nItem), client.bottom);
}

// An index out of range appends. The new tab is not selected, even when it is the first, and its
// window is hidden until SetCurSel picks it.
int CXTExcelTabCtrl::InsertItem(int nItem, LPCSTR lpszLabel, CWnd* pWndItem) {
  if (nItem < 0 || nItem > GetItemCount()) nItem = GetItemCount();
  if (pWndItem != nullptr && pWndItem->GetSafeHwnd() != nullptr && pWndItem->GetParent() != this)
    pWndItem->SetParent(this);
  m_items.insert(m_items.begin() + nItem, Item{lpszLabel != nullptr ? lpszLabel : "", pWndItem});
  // Keeps the same page selected: with tab 2 selected, inserting at 1 or 2 moves the selection to
  // 3.
  if (m_nSel >= nItem) ++m_nSel;
  if (pWndItem != nullptr && pWndItem->GetSafeHwnd() != nullptr && nItem != m_nSel) pWndItem->ShowWindow(SW_HIDE);
  Layout();
  return nItem;
}

// The tab's window is only hidden, not destroyed; it stays the caller's. No notification is sent,
// even if the selection moves.
BOOL CXTExcelTabCtrl::DeleteItem(int nItem) {
  if (nItem < 0 || nItem >= GetItemCount()) return FALSE;
  CWnd* pWnd = m_items[static_cast<size_t>(nItem)].pWnd;
  if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) pWnd->ShowWindow(SW_HIDE);
  m_items.erase(m_items.begin() + nItem);
  // The count is already the new one. Of three tabs with 2 selected, deleting 0 or 2 selects 1;
  // with 1 selected, deleting 1 leaves 1, now the following tab. Deleting the only tab gives -1.
  if (m_nSel > nItem || m_nSel >= GetItemCount()) --m_nSel;
  if (m_nSel < 0 && GetItemCount() > 0) m_nSel = 0;
  m_nFirstShown = std::max(0, std::min(m_nFirstShown, GetItemCount() - 1));
  Layout();
  return TRUE;
}

void CXTExcelTabCtrl::DeleteAllItems() {
  // The windows must be hidden before the list is cleared, since Layout reaches only windows still
  // in it.
  for (const Item& item : m_items)
    if (item.pWnd != nullptr && item.pWnd->GetSafeHwnd() != nullptr) item.pWnd->ShowWindow(SW_HIDE);
  m_items.clear();
  m_nSel = -1;
  m_nFirstShown = 0;
  Layout();
}

// Returns the former selection, so -1 means either a bad index or that nothing was selected
// before. The parent is not notified; only a mouse click does that.
int CXTExcelTabCtrl::SetCurSel(int nItem) {
  const int previous = m_nSel;
  if (nItem < 0 || nItem >= GetItemCount()) return -1;
  m_nSel = nItem;
  // The selected tab is scrolled into the strip.
  if (m_nSel < m_nFirstShown) m_nFirstShown = m_nSel;
  // Drops tabs from the left until the selected one fits. The loop ends at the latest when that
  // tab is the first shown, so one wider than the strip is simply cut off.
  if (GetSafeHwnd() != nullptr) {
    CRect client;
    GetClientRect(&client);
    while (m_nFirstShown < m_nSel && GetItemRect(m_nSel).right > client.right) ++m_nFirstShown;
  }
  Layout();
  return previous;
}

CWnd* CXTExcelTabCtrl::GetItemWnd(int nItem) const {
  return nItem >= 0 && nItem < GetItemCount() ? m_items[static_cast<size_t>(nItem)].pWnd : nullptr;
}

CString CXTExcelTabCtrl::GetItemText(int nItem) const {
  return nItem >= 0 && nItem < GetItemCount() ? m_items[static_cast<size_t>(nItem)].label : CString();
}

BOOL CXTExcelTabCtrl::SetItemText(int nItem, LPCSTR lpszLabel) {
  if (nItem < 0 || nItem >= GetItemCount()) return FALSE;
  m_items[static_cast<size_t>(nItem)].label = lpszLabel != nullptr ? lpszLabel : "";
  // A repaint is enough, because tab widths are measured afresh on each use and the page area does
  // not depend on labels.
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
  return TRUE;
}

// Returns the first match when labels repeat, and -1 for a null label or no match.
int CXTExcelTabCtrl::FindItem(LPCSTR lpszLabel, BOOL bMatchCase) const {
  if (lpszLabel == nullptr) return -1;
  for (int i = 0; i < GetItemCount(); ++i) {
    const CString& label = m_items[static_cast<size_t>(i)].label;
    if (bMatchCase ? label.Compare(lpszLabel) == 0 : label.CompareNoCase(lpszLabel) == 0) return i;
  }
  return -1;
}

// Brings the child windows in line with m_nSel, so it has to run after a change of items,
// selection, font or size. Does nothing until the window exists.
void CXTExcelTabCtrl::Layout() {
  if (GetSafeHwnd() == nullptr) return;
  const CRect page = GetPageRect();
  for (int i = 0; i < GetItemCount(); ++i) {
    CWnd* pWnd = m_items[static_cast<size_t>(i)].pWnd;
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) continue;
    if (i == m_nSel) {
      pWnd->SetWindowPos(nullptr, page.left, page.top, page.Width(), page.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
    } else {
      pWnd->ShowWindow(SW_HIDE);
    }
  }
  Invalidate(FALSE);
}

void CXTExcelTabCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout();
}

void CXTExcelTabCtrl::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  // The default handling of this message is what sends WM_SIZE, so without this call OnSize would
  // not run.
  CWnd::OnWindowPosChanged(lpwndpos);
  if (!(lpwndpos->flags & SWP_NOSIZE)) Layout();
}

void CXTExcelTabCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  const int top = client.bottom - GetTabHeight();
  if (point.y < top) {
    CWnd::OnLButtonDown(nFlags, point);
    return;
  }
  if (point.x < kArrow) {
    if (m_nFirstShown > 0) --m_nFirstShown;
    // Scrolling moves only the tabs, not the page or the selection, so Layout is not needed.
    Invalidate(FALSE);
    return;
  }
  if (point.x < ArrowsWidth()) {
    // Stops while the last tab is still shown: with three tabs, m_nFirstShown gets no higher than
    // 2.
    if (m_nFirstShown + 1 < GetItemCount()) ++m_nFirstShown;
    Invalidate(FALSE);
    return;
  }
  // The selected tab lies over its neighbours: it is tested first.
  int hit = -1;
  if (GetItemRect(m_nSel).PtInRect(point)) hit = m_nSel;
  for (int i = m_nFirstShown; hit < 0 && i < GetItemCount(); ++i)
    if (GetItemRect(i).PtInRect(point)) hit = i;
  if (hit < 0 || hit == m_nSel) return;
  // The selection changes before the parent hears of it, so its handler already sees the new tab.
  SetCurSel(hit);
  CWnd* pParent = GetParent();
  if (pParent == nullptr) return;
  NMHDR nm{};
  nm.hwndFrom = m_hWnd;
  nm.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.code = TCN_SELCHANGE;
  pParent->SendMessage(WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Claims the erasing as done to avoid flicker; OnPaint fills the background itself.
BOOL CXTExcelTabCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTExcelTabCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  const int height = GetTabHeight();
  const int top = client.bottom - height;
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
  // Fills the page area only when no window is there to cover it.
  if (m_nSel < 0 || GetItemWnd(m_nSel) == nullptr) dc.FillSolidRect(client.left, client.top, client.Width(), top, ::GetSysColor(COLOR_APPWORKSPACE));
  dc.FillSolidRect(client.left, top, client.Width(), height, face);
  CPen line(PS_SOLID, 1, shadow);
  CPen* oldPen = dc.SelectObject(&line);
  dc.MoveTo(client.left, top);
  dc.LineTo(client.right, top);
  // The scroll arrows.
  CBrush arrowBrush(m_nFirstShown > 0 ? text : shadow);
  CBrush* oldBrush = dc.SelectObject(&arrowBrush);
  const int mid = top + height / 2;
  POINT left[] = {{4, mid}, {11, mid - 4}, {11, mid + 4}};
  dc.Polygon(left, 3);
  CBrush nextBrush(m_nFirstShown + 1 < GetItemCount() ? text : shadow);
  dc.SelectObject(&nextBrush);
  POINT right[] = {{kArrow + 12, mid}, {kArrow + 5, mid - 4}, {kArrow + 5, mid + 4}};
  dc.Polygon(right, 3);
  HFONT font = m_hFont != nullptr ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  CFont* oldFont = dc.SelectObject(CFont::FromHandle(font));
  dc.SetBkMode(TRANSPARENT);
  CBrush tabBrush(face);
  CBrush selBrush(::GetSysColor(COLOR_WINDOW));
  // Each tab is wider at the top than at the bottom: one from 34 to 110 has its lower corners at
  // 40 and 104.
  auto drawTab = [&](int i) {
    const CRect r = GetItemRect(i);
    if (r.IsRectEmpty() || r.left >= client.right) return;
    const bool sel = i == m_nSel;
    dc.SelectObject(sel ? &selBrush : &tabBrush);
    POINT shape[] = {{r.left, r.top}, {r.right, r.top}, {r.right - kSlant, r.bottom - 1}, {r.left + kSlant, r.bottom - 1}};
    dc.Polygon(shape, 4);
    CRect label = r;
    label.DeflateRect(kSlant / 2, 0);
    dc.SetTextColor(text);
    dc.DrawText(m_items[static_cast<size_t>(i)].label, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  };
  // Drawn from right to left so that each tab covers the edge of the one after it, matching the
  // hit test, where the left tab wins the overlap. The selected tab comes last, over both
  // neighbours.
  for (int i = GetItemCount() - 1; i >= m_nFirstShown; --i)
    if (i != m_nSel) drawTab(i);
  if (m_nSel >= m_nFirstShown) drawTab(m_nSel);
  // The old objects go back before the local pen and brushes are destroyed, since GDI cannot
  // delete an object still selected into a DC.
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}
