// The behaviour both code lists share: a hidden tool pop-up with its grid, shown and
// raised without activation; the thread's message hook that hands presses and wheel
// turns to the shown list; closing on a press outside; leave tracking every 200 ms.
#include <cstring>

#include "basekit/convert.h"
#include "basekit/wndclass.h"
#include "symbolpick/codelists.h"

namespace symbolpick {

CString HistoryText(const char* pField, size_t nWidth) {
  return FieldText(pField, static_cast<int>(nWidth), FieldTrim::Spaces);
}

}  // namespace symbolpick

// TRUE only while ForwardToCurrent's SendMessage runs. It tells HidesOnOutsidePress that the point
// is already in screen coordinates, so converting it again would shift it.
BOOL CCodeListPopup::s_bHookPoint = FALSE;

IMPLEMENT_DYNAMIC(CCodeListPopup, CWnd)

BEGIN_MESSAGE_MAP(CCodeListPopup, CWnd)
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_MESSAGE(WM_MOUSELEAVE, &CCodeListPopup::OnMouseLeave)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CCodeListPopup::~CCodeListPopup() = default;

BOOL CCodeListPopup::CreateList(LPCSTR lpszClass, CWnd* pParent, RECT rect, int nListMode) {
  if (!RegisterPlainWndClass(lpszClass, WHITE_BRUSH)) return FALSE;
  m_nListMode = nListMode;
  if (!CreateEx(WS_EX_TOOLWINDOW, lpszClass, "", WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU, rect, pParent, 0))
    return FALSE;
  // The grid is a child of the window, so it comes second; if it fails, the window goes too and no
  // list is left without its grid.
  if (!m_grid.Create(this, rect, kGridId)) {
    DestroyWindow();
    return FALSE;
  }
  // The timer runs for the whole life of the window, also while it is hidden; OnTimer therefore
  // tests visibility before it tracks.
  SetTimer(kTimerId, 200, nullptr);
  if (nListMode == 1) m_grid.SetXButtonMode();
  return TRUE;
}

void CCodeListPopup::OnDestroy() {
  KillTimer(kTimerId);
  HookState& state = State();
  // Only this list's own entry is cleared, since another list may have become the current one. A
  // stale pointer here would be used by ForwardToCurrent on the next press.
  if (state.pCurrent == this) state.pCurrent = nullptr;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  CWnd::OnDestroy();
}

void CCodeListPopup::InstallHook() {
  HookState& state = State();
  // One hook serves the thread; a second call keeps the one in place. RemoveHook must reset the
  // handle to null, or no later call would install it again.
  if (state.hHook == nullptr)
    state.hHook = ::SetWindowsHookEx(WH_GETMESSAGE, HookFunction(), nullptr, ::GetCurrentThreadId());
}

void CCodeListPopup::RemoveHook() {
  HookState& state = State();
  if (state.hHook != nullptr) {
    ::UnhookWindowsHookEx(state.hHook);
    state.hHook = nullptr;
  }
}

void CCodeListPopup::ShowWithoutActivation(const CWnd* pInsertAfter) {
  SetWindowPos(pInsertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_grid.SetCodeListSize();
  ShowWindow(SW_SHOWNOACTIVATE);
}

void CCodeListPopup::HideList() {
  // The hook goes first and without any test, so it is removed even when the window is already
  // hidden or was never created.
  RemoveHook();
  if (GetSafeHwnd() != nullptr && IsWindowVisible()) {
    if (m_grid.IsXButtonMode()) m_grid.RepairPrevState(-1);
    SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Without SWP_NOMOVE and SWP_NOSIZE this call moves the window to 0,0 and shrinks it to
    // nothing.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_HIDE);
  }
  if (GetSafeHwnd() != nullptr && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CCodeListPopup::HideAndFocusOwner() {
  CWnd* pOwner = OwnerWnd();
  HideList();
  FocusOwner(pOwner);
}

CODE_TABLE* CCodeListPopup::GetCurrSelCodeTable() { return RowCode(m_grid.GetCurrentRow()); }

// A tracking request ends once its message has been sent, so OnTimer renews it. If the pointer is
// not over this window, Windows sends WM_MOUSELEAVE at once, which makes OnMouseLeave a regular
// check of the focus.
void CCodeListPopup::SetMouseEvent() {
  if (GetSafeHwnd() == nullptr) return;
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof(tme);
  tme.dwFlags = TME_LEAVE | TME_HOVER;
  tme.hwndTrack = m_hWnd;
  tme.dwHoverTime = 1;
  ::TrackMouseEvent(&tme);
}

void CCodeListPopup::OnTimer(UINT_PTR nID) {
  if (nID == kTimerId) {
    if (IsWindowVisible()) SetMouseEvent();
    return;
  }
  CWnd::OnTimer(nID);
}

BOOL CCodeListPopup::IsFocusKept(HWND hFocus) const {
  CWnd* pOwner = OwnerWnd();
  return hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus) ||
         (pOwner != nullptr && (hFocus == pOwner->GetSafeHwnd() || ::IsChild(pOwner->GetSafeHwnd(), hFocus)));
}

LRESULT CCodeListPopup::OnMouseLeave(WPARAM, LPARAM) {
  // Only a focus that went nowhere closes the list; it stays while the owner has it.
  if (IsWindowVisible()) {
    // GetFocus answers for the calling thread only, so null also means that a window of another
    // thread has the keyboard.
    HWND hFocus = ::GetFocus();
    if (hFocus == nullptr) HideList();
  }
  return 0;
}

void CCodeListPopup::OnLButtonDown(UINT nFlags, CPoint point) {
  if (HidesOnOutsidePress(point)) return;
  CWnd::OnLButtonDown(nFlags, point);
  // Under the capture a press over the grid arrives here instead of at the grid, so the grid's
  // current cell is reported as the chosen one. The capture is released first, so the handler does
  // not run under it.
  if (::GetCapture() == m_hWnd) {
    ::ReleaseCapture();
    SendMessage(WM_LIST_ROW_CHOSEN, static_cast<WPARAM>(m_grid.GetCurrentCol()), static_cast<LPARAM>(m_grid.GetCurrentRow()));
  }
}

void CCodeListPopup::OnRButtonDown(UINT nFlags, CPoint point) {
  if (HidesOnOutsidePress(point)) return;
  CWnd::OnRButtonDown(nFlags, point);
}

void CCodeListPopup::OnNcLButtonDown(UINT, CPoint point) {
  CRect rc;
  GetWindowRect(&rc);
  // Non-client messages carry screen coordinates, so the point is compared with the window
  // rectangle without conversion.
  if (NcPressAlwaysHides() || !rc.PtInRect(point)) HideAndFocusOwner();
}

void CCodeListPopup::OnMouseMove(UINT nFlags, CPoint point) {
  CWnd::OnMouseMove(nFlags, point);
  // Under the capture the moves come here; the grid still follows the pointer.
  if (::GetCapture() != m_hWnd || m_grid.GetSafeHwnd() == nullptr) return;
  CPoint pt = point;
  ClientToScreen(&pt);
  m_grid.ScreenToClient(&pt);
  int nCol = -1;
  LONG nRow = -1;
  if (m_grid.GetCellFromPoint(pt.x, pt.y, &nCol, &nRow) == 0 && nRow >= 0) m_grid.OnMouseMove(nCol, nRow, &pt, nFlags, 0);
}

BOOL CCodeListPopup::OnMouseWheelCodeSelectList(UINT, short zDelta, CPoint) {
  if (m_grid.GetSafeHwnd() != nullptr) {
    // Three rows per wheel notch of 120: from top row 10, a delta of 120 gives 7 and -120 gives
    // 13. Multiplying before dividing lets a partial delta of 40 still move one row.
    LONG nTop = m_grid.GetTopRow() - 3 * zDelta / 120;
    if (nTop < 0) nTop = 0;
    m_grid.SetTopRow(nTop);
  }
  return TRUE;
}

LRESULT CCodeListPopup::OnSelectGridRow(WPARAM, LPARAM) { return 0; }

int CCodeListPopup::SetRecordRows(int nRecords) {
  if (m_nListMode == 1 && nRecords > 0) {
    // List mode 1 adds a last row for deleting everything: 5 records make 6 rows, 0 records make
    // none. The return value counts records, not rows.
    m_grid.SetNumberRows(nRecords + 1, FALSE);
    m_grid.SetDelAllButton();
  } else {
    m_grid.SetNumberRows(nRecords, FALSE);
  }
  return nRecords;
}

bool CCodeListPopup::HidesOnOutsidePress(CPoint point) {
  CPoint pt = point;
  if (!s_bHookPoint) ClientToScreen(&pt);
  CRect rc;
  GetWindowRect(&rc);
  if (rc.PtInRect(pt)) return false;
  HideAndFocusOwner();
  return true;
}

void CCodeListPopup::ScrollToCode(CODE_TABLE* pCode) {
  LONG nRow = 0;
  // Leaves the extra row of SetRecordRows out of the search: 6 rows in mode 1 mean records 0 to 4.
  const LONG nRecordRows = m_nListMode == 1 && m_grid.GetNumberRows() > 0 ? m_grid.GetNumberRows() - 1 : m_grid.GetNumberRows();
  if (pCode != nullptr)
    for (LONG r = 0; r < nRecordRows; ++r) {
      CODE_TABLE* pRow = RowCode(r);
      // The whole field is compared, padding included. If no row matches, nRow stays 0 and the
      // list opens at its top.
      if (pRow != nullptr && std::memcmp(pRow->szCode, pCode->szCode, sizeof pCode->szCode) == 0) {
        nRow = r;
        break;
      }
    }
  if (m_grid.GetNumberRows() == 0) return;
  m_grid.SetTopRow(nRow);
  if (pCode == nullptr) return;
  m_grid.GotoRow(nRow);
  if (nRow < nRecordRows) m_grid.SetDelButton(nRow);
}

void CCodeListPopup::ChooseGridRow(int nCol, LONG nRow, const std::function<void(LONG nRow)>& deleteRecords) {
  if (m_nListMode == 1 && nRow >= 0) {
    // The last row is tested before the last column, so their shared cell deletes everything. With
    // 6 rows and 4 columns, row 5 passes -1, column 3 of row 2 passes 2, and column 1 of row 2
    // selects that row.
    if (nRow == m_grid.GetNumberRows() - 1) {
      deleteRecords(-1);
      return;
    }
    if (nCol == m_grid.GetNumberCols() - 1) {
      deleteRecords(nRow);
      return;
    }
  }
  SelectListRow(nRow);
}

void CCodeListPopup::ForwardToCurrent(HookState& state, const MSG* pMsg) {
  CCodeListPopup* pList = state.pCurrent;
  if (pList == nullptr || !::IsWindow(pList->GetSafeHwnd()) || !pList->IsWindowVisible()) return;
  // Messages of the list window itself reach it anyway.
  if (pMsg->hwnd == pList->m_hWnd) return;
  switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN: {
      // The casts to short keep the sign, which coordinates left of or above the primary monitor
      // need. Client presses are then converted through the window they were meant for.
      POINT pt{static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
      if (pMsg->message != WM_NCLBUTTONDOWN) ::ClientToScreen(pMsg->hwnd, &pt);
      s_bHookPoint = TRUE;
      pList->SendMessage(pMsg->message, pMsg->wParam, MAKELPARAM(pt.x, pt.y));
      s_bHookPoint = FALSE;
      break;
    }
    case WM_MOUSEWHEEL:
      // A wheel message already carries screen coordinates, so it is passed on unchanged.
      pList->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      break;
    default:
      break;
  }
}
