// The drop-down menu of the play grid's view buttons: one row per pop-up window of a strategy
// with its show and hide buttons, a show-all and a hide-all row above them. It closes on a
// press outside it and on a key.
#include "autopanel/popupwnds.h"
#include "basekit/kitdata.h"
#include "screen/spotlayout.h"

namespace chartmenu {
// Runs a pop-up menu that shows, raises or hides the windows listed in an array of entries. A
// caller sets the main window and then calls ShowChartListMenu, which fills the grid, sizes and
// places the window and shows it without taking the focus. Clicks and the Enter key in the grid
// end in Choose, which hides the menu before it acts on the chosen window. Because the menu does
// not hold the focus, a message hook on the thread watches for presses and keys meant for other
// windows and closes the menu. The hook finds the open menu through one shared state, which also
// counts the created menus so that the last one destroyed removes the hook.
enum : UINT { kMenuTexts = 60253 };
constexpr char kClassName[] = "ChartSelectMenuWnd";
constexpr int kMaxPlainRows = 10;
constexpr int kScrolledHeight = 222;
constexpr COLORREF kOnBack = 0x7F7F7F, kOffBack = 0xC6C2C6;

// A hook procedure receives no object pointer, so the single instance behind State() tells it
// which menu is open. pActive is null while no menu is open, and the hook then only passes
// messages on.
struct MenuState {
  HHOOK hHook = nullptr;
  int nMenus = 0;                          // menus made with the hook in place
  CChartShowHideList* pActive = nullptr;
};

MenuState& State() {
  static MenuState state;
  return state;
}

void Colour(CChartSelectMenuGrid& grid, int col, LONG row, COLORREF back, COLORREF text) {
  grid.QuickSetBackColor(col, row, back);
  grid.QuickSetHBackColor(col, row, back);
  grid.QuickSetTextColor(col, row, text);
  grid.QuickSetHTextColor(col, row, text);
}

// Raises the window but leaves the activation where it is; a window that is already destroyed is
// skipped.
void BringUp(CWnd* window) {
  if (window == nullptr || !::IsWindow(window->GetSafeHwnd())) return;
  window->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  window->ShowWindow(SW_SHOWNOACTIVATE);
}

}  // namespace chartmenu

// ---- Menu grid ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CChartSelectMenuGrid, CBaseGridCtrl)

void CChartSelectMenuGrid::OnSetup() {
  m_nButtonIndex = AddCellType(&m_button);
  SetCurrentCellMode(2);
  SetHighlightRow(TRUE);
  SetSH_Width(0);
  SetTH_Height(0);
  SetNumberCols(3, FALSE);
  SetVS_Width(16);
  SetHS_Height(0);
  SetMargin(5);
  SetVirtualFill(0);
  SetDefFont(&TIV_AFX_DATA::GetData().fontNormal);
  SetDefRowHeight(kRowHeight);
}

void CChartSelectMenuGrid::ResetGridCell() {
  EnableUpdate(FALSE);
  // Rows go from the last to the first, so a deletion does not shift the index of a row still to
  // be deleted.
  for (LONG row = GetNumberRows() - 1; row >= 0; --row) DeleteRow(row);
  EnableUpdate(TRUE);
  SetNumberRows(0, FALSE);
}

// A null entry makes one of the two command rows, which is possible in rows 0 and 1 only.
// Otherwise the row gets the entry's name and its two buttons, coloured by whether the window is
// visible now. The colours are not updated later, so the menu has to be refilled each time it
// opens.
void CChartSelectMenuGrid::SetChartInfo(void* pEntry, int nRow) {
  if (nRow < 0 || nRow >= GetNumberRows()) return;
  auto* entry = static_cast<SPOT_POPUP_ENTRY*>(pEntry);
  if (entry == nullptr) {
    if (nRow > 1) return;
    // Object mode 1 uses pieces 2 and 3 of the text for the two command rows, other modes pieces 0
    // and 1. The buttons below take pieces 4 and 5.
    QuickSetText(0, nRow, spottext::Piece(chartmenu::kMenuTexts, m_nObjectMode == 1 ? nRow + 2 : nRow));
    QuickSetAlignment(0, nRow, 36);
    JoinCells(0, nRow, 2, nRow);
    return;
  }
  CUGCell cell;
  GetCell(0, nRow, &cell);
  cell.SetText(entry->strName);
  // The entry's address travels in the cell parameter, where EntryAt reads it back.
  cell.SetParam(reinterpret_cast<LONG_PTR>(entry));
  SetCell(0, nRow, &cell);
  const bool shown = entry->pWnd != nullptr && ::IsWindow(entry->pWnd->GetSafeHwnd()) && entry->pWnd->IsWindowVisible();
  for (int col = 1; col <= 2; ++col) {
    QuickSetText(col, nRow, spottext::Piece(chartmenu::kMenuTexts, col + 3));
    QuickSetCellType(col, nRow, m_nButtonIndex);
    QuickSetAlignment(col, nRow, 36);
  }
  if (shown) {
    chartmenu::Colour(*this, 1, nRow, chartmenu::kOnBack, 0xFFFFFF);
    chartmenu::Colour(*this, 2, nRow, chartmenu::kOffBack, 0x000000);
  } else {
    chartmenu::Colour(*this, 1, nRow, chartmenu::kOffBack, 0x000000);
    chartmenu::Colour(*this, 2, nRow, chartmenu::kOnBack, 0x5C5C5C);
  }
}

void CChartSelectMenuGrid::SetCodeListSize() {
  CWnd* parent = GetParent();
  if (parent == nullptr || GetSafeHwnd() == nullptr) return;
  CRect client;
  parent->GetClientRect(&client);
  MoveWindow(&client, TRUE);
  // The shares add up to 10000, so the name column gets 60 percent and each button column 20.
  LONG percents[3] = {6000, 2000, 2000};
  ResizeColumn(3, percents, 2, 0);
}

// The stored address is only compared with the current list, and not dereferenced, until it is
// found there. The result is null for a command row, for a row out of range and for an entry that
// has left the list.
SPOT_POPUP_ENTRY* CChartSelectMenuGrid::EntryAt(LONG nRow) {
  if (nRow < 0 || nRow >= GetNumberRows()) return nullptr;
  CUGCell cell;
  GetCell(0, nRow, &cell);
  auto* entry = reinterpret_cast<SPOT_POPUP_ENTRY*>(cell.GetParam());
  if (entry == nullptr) return nullptr;
  // A window closed while the menu was open is no longer listed.
  const CPtrArray& entries = autopanel::PopupEntries();
  for (INT_PTR i = 0; i < entries.GetSize(); ++i)
    if (entries[i] == entry) return entry;
  return nullptr;
}

void CChartSelectMenuGrid::Choose(int nCol, LONG nRow) {
  if (SPOT_POPUP_ENTRY* entry = EntryAt(nRow)) {
    // The window pointer is taken before the menu is hidden. The name column then raises and
    // activates the window, the first button raises it without activation, and the second hides
    // it.
    CWnd* window = entry->pWnd;
    if (m_pMenu != nullptr) m_pMenu->HideList();
    if (window == nullptr || !::IsWindow(window->GetSafeHwnd())) return;
    if (nCol == 0) {
      window->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      window->ShowWindow(SW_SHOW);
      window->ShowWindow(SW_SHOWNOACTIVATE);
    } else if (nCol == 1) {
      chartmenu::BringUp(window);
    } else if (nCol == 2) {
      window->ShowWindow(SW_HIDE);
    }
    return;
  }
  // Four rows are the least that include command rows: two commands and two entries. With a single
  // entry, row 0 is that entry's own row, and this test keeps it from acting as a command if the
  // entry has gone.
  if ((nRow == 0 || nRow == 1) && nCol == 0 && GetNumberRows() >= 4) {
    // Row 2 is the first entry row, and its host together with the object mode tells ShowPopupWnds
    // which windows to show or hide.
    SPOT_POPUP_ENTRY* first = EntryAt(2);
    if (m_pMenu != nullptr) m_pMenu->HideList();
    if (first != nullptr) autopanel::ShowPopupWnds(first->pHost, m_nObjectMode, nRow == 0 ? SW_SHOWNOACTIVATE : SW_HIDE);
  }
}

void CChartSelectMenuGrid::OnMouseMove(int col, LONG row, POINT* point, UINT flags, int processed) {
  CBaseGridCtrl::OnMouseMove(col, row, point, flags, processed);
  // The current row follows the pointer while no button is held, which moves the row highlight
  // like that of a menu. Comparing with the current row avoids a GotoRow on each small movement.
  if ((flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && row >= 0 && row < GetNumberRows() && row != GetCurrentRow())
    GotoRow(row);
}

void CChartSelectMenuGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CBaseGridCtrl::OnLClicked(col, row, updn, rect, point, processed);
  // Acts on release of the button, and for the name column only; the button columns arrive through
  // OnCellTypeNotify and would otherwise be handled twice.
  if (updn == 0 && col == 0) Choose(0, row);
}

int CChartSelectMenuGrid::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) {
  if (typeId == m_nButtonIndex && msg == UGCT_BUTTONCLICK) {
    Choose(col, row);
    return 1;
  }
  return CBaseGridCtrl::OnCellTypeNotify(typeId, col, row, msg, param);
}

BOOL CChartSelectMenuGrid::PreTranslateMessage(MSG* pMsg) {
  // Enter acts when the key is released and counts as a click on the name of the current row.
  if (pMsg != nullptr && pMsg->message == WM_KEYUP && pMsg->wParam == VK_RETURN) {
    Choose(0, GetCurrentRow());
    return TRUE;
  }
  return CBaseGridCtrl::PreTranslateMessage(pMsg);
}

// ---- Menu window -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CChartShowHideList, CWnd)

BEGIN_MESSAGE_MAP(CChartShowHideList, CWnd)
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, &CChartShowHideList::OnMouseLeave)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CChartShowHideList::CChartShowHideList() { m_menuGrid.m_pMenu = this; }

// The window is destroyed here, while the grid member and this class's message map still exist, so
// OnDestroy runs in full and gives up its share of the hook.
CChartShowHideList::~CChartShowHideList() {
  if (chartmenu::State().pActive == this) chartmenu::State().pActive = nullptr;
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CChartShowHideList::ResisterClass() {
  WNDCLASS wc{};
  // The class stays registered after the first menu, so later menus find it and succeed at once.
  if (::GetClassInfo(AfxGetInstanceHandle(), chartmenu::kClassName, &wc)) return TRUE;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = chartmenu::kClassName;
  return AfxRegisterClass(&wc);
}

BOOL CChartShowHideList::Create(CWnd* pParent, RECT rect, UINT /*nID*/) {
  if (!ResisterClass()) return FALSE;
  if (!CreateEx(WS_EX_TOOLWINDOW, chartmenu::kClassName, "", WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU, rect, pParent, 0))
    return FALSE;
  if (!m_menuGrid.CreateGrid(WS_CHILD | WS_VISIBLE, rect, this, kGridId)) {
    DestroyWindow();
    return FALSE;
  }
  m_menuGrid.SetObjectMode(m_nObjectMode);
  m_menuGrid.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  chartmenu::MenuState& state = chartmenu::State();
  // The first menu installs the hook for the current thread only; further menus share it and just
  // raise the count.
  if (state.hHook == nullptr) state.hHook = ::SetWindowsHookEx(WH_GETMESSAGE, &CChartShowHideList::HookProc, nullptr, ::GetCurrentThreadId());
  ++state.nMenus;
  SetTimer(kTimerId, 200, nullptr);
  return TRUE;
}

void CChartShowHideList::OnDestroy() {
  KillTimer(kTimerId);
  chartmenu::MenuState& state = chartmenu::State();
  if (state.pActive == this) state.pActive = nullptr;
  if (state.nMenus > 0 && --state.nMenus == 0 && state.hHook != nullptr) {
    ::UnhookWindowsHookEx(state.hHook);
    state.hHook = nullptr;
  }
  m_pMainWnd = nullptr;
  CWnd::OnDestroy();
}

CChartShowHideList* CChartShowHideList::GetActiveMenu() { return chartmenu::State().pActive; }

// Must precede each ShowChartListMenu, since HideList clears the main window. No menu counts as
// active until SetControlPos sets it again.
void CChartShowHideList::SetMainWnd(CWnd* pWnd) {
  m_pMainWnd = pWnd;
  chartmenu::State().pActive = nullptr;
}

void CChartShowHideList::SetObjectMode(int nMode) {
  m_nObjectMode = nMode;
  m_menuGrid.SetObjectMode(nMode);
}

void CChartShowHideList::ShowChartListMenu(CPtrArray* pEntries, CPoint point) {
  if (m_pMainWnd == nullptr || pEntries == nullptr || pEntries->GetSize() == 0 || GetSafeHwnd() == nullptr) return;
  m_menuGrid.ResetGridCell();
  const int count = static_cast<int>(pEntries->GetSize());
  const int first = count >= 2 ? 2 : 0;
  // Two or more entries get two command rows above them, so 3 entries make 5 rows; a single entry
  // stands alone in row 0.
  m_menuGrid.SetNumberRows(count >= 2 ? count + 2 : 1, FALSE);
  if (count >= 2) {
    m_menuGrid.SetChartInfo(nullptr, 0);
    m_menuGrid.SetChartInfo(nullptr, 1);
  }
  // Entries are listed from last to first: of 3 entries, index 2 goes to row 2 and index 0 to row
  // 4.
  for (int i = count - 1, row = first; i >= 0; --i, ++row) m_menuGrid.SetChartInfo(pEntries->GetAt(i), row);
  SetControlPos();
  if (m_menuGrid.GetNumberRows() == 0) return;
  CRect window;
  GetWindowRect(&window);
  CPoint cursor;
  ::GetCursorPos(&cursor);
  if (HMONITOR monitor = ::MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST)) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfo(monitor, &info)) {
      // A menu that would cross the right or bottom edge of the work area is moved to end 5 pixels
      // inside it. With a right edge of 1920 and a width of 200, an x of 1800 becomes 1715.
      if (point.x + window.Width() > info.rcWork.right) point.x = info.rcWork.right - window.Width() - 5;
      if (point.y + window.Height() > info.rcWork.bottom) point.y = info.rcWork.bottom - window.Height() - 5;
    }
  }
  SetWindowPos(&CWnd::wndTopMost, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  m_menuGrid.SetCodeListSize();
  ShowWindow(SW_SHOWNOACTIVATE);
  m_menuGrid.RedrawAll();
}

// Sets the size from the row count and makes this the active menu. Up to 10 rows are shown in full
// without a scroll bar; 11 rows, which 9 entries already make, get the fixed height and the bar.
// The place under the main window is provisional, as ShowChartListMenu then moves the menu to its
// own point.
void CChartShowHideList::SetControlPos() {
  if (m_pMainWnd == nullptr || GetSafeHwnd() == nullptr) return;
  const LONG rows = m_menuGrid.GetNumberRows();
  int height = 0;
  if (rows == 0) {
    ShowWindow(SW_HIDE);
  } else if (rows <= chartmenu::kMaxPlainRows) {
    m_menuGrid.SetVS_Width(0);
    height = static_cast<int>(rows) * CChartSelectMenuGrid::kRowHeight + 2;
  } else {
    m_menuGrid.SetVS_Width(16);
    height = chartmenu::kScrolledHeight;
  }
  CRect main;
  m_pMainWnd->GetWindowRect(&main);
  SetWindowPos(nullptr, main.left, main.bottom, kWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
  chartmenu::State().pActive = this;
}

void CChartShowHideList::HideList() {
  if (GetSafeHwnd() != nullptr && IsWindowVisible()) {
    SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOACTIVATE);
    ShowWindow(SW_HIDE);
  }
  m_pMainWnd = nullptr;
  if (chartmenu::State().pActive == this) chartmenu::State().pActive = nullptr;
}

// Leave and hover tracking ends once its message is delivered, so the timer calls this every 200
// milliseconds to request it again.
void CChartShowHideList::SetMouseEvent() {
  if (GetSafeHwnd() == nullptr) return;
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE | TME_HOVER;
  track.hwndTrack = m_hWnd;
  track.dwHoverTime = 1;
  ::TrackMouseEvent(&track);
}

void CChartShowHideList::CloseAndReturnFocus() {
  // Copied first because HideList sets the member to null.
  CWnd* main = m_pMainWnd;
  HideList();
  if (main != nullptr && ::IsWindow(main->GetSafeHwnd())) main->SetFocus();
}

void CChartShowHideList::OnOutsidePress(CPoint screenPoint) {
  CRect window;
  GetWindowRect(&window);
  if (!window.PtInRect(screenPoint)) CloseAndReturnFocus();
}

LRESULT CALLBACK CChartShowHideList::HookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  chartmenu::MenuState& state = chartmenu::State();
  const HHOOK hook = state.hHook;
  CChartShowHideList* menu = state.pActive;
  auto* msg = reinterpret_cast<MSG*>(lParam);
  // PM_REMOVE limits the handling to messages really taken from the queue; one that is only peeked
  // at would otherwise be handled twice.
  if (nCode == HC_ACTION && wParam == PM_REMOVE && msg != nullptr && menu != nullptr && menu->GetSafeHwnd() != nullptr &&
      menu->IsWindowVisible()) {
    switch (msg->message) {
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN: {
        // The casts to short keep negative coordinates, which occur on monitors left of or above
        // the primary one. Client presses are converted to screen coordinates for the comparison
        // with the window rectangle, while non-client presses already carry them.
        CPoint point(static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam)));
        if (msg->hwnd != nullptr) ::ClientToScreen(msg->hwnd, &point);
        menu->OnOutsidePress(point);
        break;
      }
      case WM_NCLBUTTONDOWN:
        menu->OnOutsidePress(CPoint(static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))));
        break;
      case WM_KEYDOWN:
        // Only Shift and Control close the menu from here; other keys do so in OnKeyDown when the
        // menu window itself receives them.
        if (msg->wParam == VK_SHIFT || msg->wParam == VK_CONTROL) menu->CloseAndReturnFocus();
        break;
      case WM_MOUSEWHEEL:
        // The wheel scrolls the menu's grid even when another window has the focus. SendMessage
        // bypasses the queue, so the forwarded message does not come back through this hook.
        if (msg->hwnd != menu->m_menuGrid.GetSafeHwnd() && menu->m_menuGrid.GetSafeHwnd() != nullptr)
          menu->m_menuGrid.SendMessage(WM_MOUSEWHEEL, msg->wParam, msg->lParam);
        break;
      default: break;
    }
  }
  // The message is passed on in every case, so a press that closes the menu still reaches the
  // window it was meant for.
  return ::CallNextHookEx(hook, nCode, wParam, lParam);
}

void CChartShowHideList::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerId) SetMouseEvent();
  else CWnd::OnTimer(nIDEvent);
}

void CChartShowHideList::OnMouseMove(UINT nFlags, CPoint point) {
  CWnd::OnMouseMove(nFlags, point);
  if (m_menuGrid.GetSafeHwnd() == nullptr) return;
  int col = 0;
  LONG row = 0;
  if (m_menuGrid.GetCellFromPoint(point.x, point.y, &col, &row) == UG_SUCCESS && row >= 0 && row != m_menuGrid.GetCurrentRow())
    m_menuGrid.GotoRow(row);
}

LRESULT CChartShowHideList::OnMouseLeave(WPARAM, LPARAM) { return 0; }

void CChartShowHideList::OnLButtonDown(UINT nFlags, CPoint point) { CWnd::OnLButtonDown(nFlags, point); }

void CChartShowHideList::OnRButtonDown(UINT nFlags, CPoint point) { CWnd::OnRButtonDown(nFlags, point); }

void CChartShowHideList::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  OnOutsidePress(point);
  CWnd::OnNcLButtonDown(nHitTest, point);
}

void CChartShowHideList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (IsWindowVisible()) {
    CloseAndReturnFocus();
    return;
  }
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}
