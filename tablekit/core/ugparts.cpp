// The in-place edit windows of the control.
#include <algorithm>

#include "tablekit/ugctrl.h"

// Runs the in-place edit window: keys are first offered to the control, then end the edit, move it
// to a neighbouring cell or go on to CEdit. Keys and loss of focus both end an edit through
// Finish, which hands the text and the next cell to EditCtrlFinished. OnSetFocus decides whether
// the window may grow, and Grow then enlarges it as the text changes.
IMPLEMENT_DYNAMIC(CUGEdit, CEdit)
IMPLEMENT_DYNAMIC(CUGMaskedEdit, CUGEdit)

// ---- In-place edit ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUGEdit, CEdit)
  ON_WM_SETFOCUS()
  ON_WM_SETCURSOR()
  ON_CONTROL_REFLECT(EN_UPDATE, &CUGEdit::OnUpdate)
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

UINT CUGEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB; }

void CUGEdit::Finish(BOOL cancelled, BOOL continueEdit, int dCol, LONG dRow) {
  if (!m_ctrl || m_finishing) return;
  // Blocks re-entry: if EditCtrlFinished moves the focus, OnKillFocus calls Finish again and would
  // end the same edit twice. This object must outlive the call, as its members are used
  // afterwards.
  m_finishing = TRUE;
  CString text;
  GetWindowText(text);
  const int col = m_ctrl->m_editCol;
  const LONG row = m_ctrl->m_editRow;
  if (m_ctrl->EditCtrlFinished(text, cancelled, continueEdit, col + dCol, row + dRow) != 0 &&
      !m_ctrl->m_editInProgress && m_ctrl->m_CUGGrid && ::GetFocus() == m_hWnd)
    m_ctrl->m_CUGGrid->SetFocus();
  m_finishing = FALSE;
}

void CUGEdit::OnKeyDown(UINT ch, UINT rep, UINT flags) {
  if (m_ctrl) {
    UINT key = ch;
    // A return of 0 swallows the key; otherwise the value left in key decides the switch below.
    if (!m_ctrl->OnEditKeyDown(m_ctrl->m_editCol, m_ctrl->m_editRow, this, &key)) return;
    ch = key;
  }
  switch (ch) {
    // Enter moves on to the cell below; past the last row the edit wraps to the top.
    case VK_RETURN: Finish(FALSE, TRUE, 0, 1); return;
    case VK_ESCAPE: Finish(TRUE, FALSE, 0, 0); return;
    case VK_TAB: Finish(FALSE, TRUE, ::GetKeyState(VK_SHIFT) < 0 ? -1 : 1, 0); return;
    // At the first and last rows the edit continues on the same row.
    case VK_UP: Finish(FALSE, TRUE, 0, m_ctrl && m_ctrl->m_editRow <= 0 ? 0 : -1); return;
    case VK_DOWN:
      // With 10 rows, row 8 passes 1 and row 9 passes 0.
      Finish(FALSE, TRUE, 0, m_ctrl && m_ctrl->m_editRow + 1 >= m_ctrl->GetNumberRows() ? 0 : 1);
      return;
    default: CEdit::OnKeyDown(ch, rep, flags);
  }
}

void CUGEdit::OnChar(UINT ch, UINT rep, UINT flags) {
  // Windows sends a character message after the key message for these keys. OnKeyDown has dealt
  // with them, so they must not reach the text.
  if (ch == VK_RETURN || ch == VK_ESCAPE || ch == VK_TAB) return;
  if (m_ctrl) {
    UINT key = ch;
    if (!m_ctrl->OnEditVerify(m_ctrl->m_editCol, m_ctrl->m_editRow, this, &key)) return;
    ch = key;
  }
  CEdit::OnChar(ch, rep, flags);
}

void CUGEdit::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  // Stops a focus change that results from ending the edit from ending it again.
  if (!m_ctrl || !m_ctrl->m_editInProgress || m_ctrl->m_editCtrl != this) return;
  // With the cancel mode, focus leaving for another window than the grid cancels.
  const HWND to = next ? next->m_hWnd : nullptr;
  const BOOL cancel = m_ctrl->m_GI->m_bCancelMode && to != m_ctrl->m_hWnd && to != m_ctrl->m_CUGGrid->m_hWnd;
  Finish(cancel, FALSE, 0, 0);
}

void CUGEdit::OnSetFocus(CWnd* old) {
  CEdit::OnSetFocus(old);
  m_growNow = 0;
  if (m_ctrl && m_autoSize) {
    CUGCellType* type = m_ctrl->GetCellType(m_ctrl->m_editCell.GetCellType());
    m_growNow = type && type->CanOverLap(&m_ctrl->m_editCell) ? 1 : 0;
  }
  CRect client;
  GetClientRect(&client);
  m_initialHeight = m_currentHeight = client.Height() + 4;
  Grow();
  SetSel(0, -1);
}

BOOL CUGEdit::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
  return TRUE;
}

// EN_UPDATE arrives before the changed text is drawn, so the window has its new size by then.
void CUGEdit::OnUpdate() { Grow(); }

void CUGEdit::Grow() {
  if (!m_growNow || !m_ctrl || !m_ctrl->m_GI->m_enableCellOverLap || !m_hWnd) return;
  CWnd* parent = GetParent();
  CUGGrid* area = m_ctrl->m_CUGGrid;
  // The rectangle is computed in the grid's client coordinates, while MoveWindow expects those of
  // the parent, so the two must be the same window.
  if (!parent || parent != area) return;
  CRect now;
  GetWindowRect(&now);
  area->ScreenToClient(&now);
  CRect client;
  area->GetClientRect(&client);
  CString text;
  GetWindowText(text);
  text += " X X";
  CRect measured(now.left + 2, now.top, client.right, now.bottom);
  {
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.DrawText(text, &measured, DT_CALCRECT | DT_WORDBREAK);
    if (oldFont) dc.SelectObject(oldFont);
  }
  CRect next = now;
  // Snaps a position to one pixel inside the edge of the cell under it, limited to the client
  // area. Where no cell is found, the client edge is used.
  auto cellEdge = [&](int x, int y, bool right) {
    int col;
    LONG row;
    RECT cell;
    if (m_ctrl->GetCellFromPoint(x, y, &col, &row, &cell) != UG_SUCCESS) return right ? client.right : client.bottom - 1;
    return right ? std::min<int>(cell.right - 1, client.right) : std::min<int>(cell.bottom - 1, client.bottom - 1);
  };
  if (measured.right > now.right) next.right = cellEdge(measured.right, now.top + 1, true);
  // Text that wraps has used up the width, so the window takes all of it and then gains height.
  if (measured.bottom > now.bottom) {
    next.right = client.right;
    next.bottom = cellEdge(now.left + 1, measured.bottom, false);
  }
  next.bottom = std::min<int>(next.bottom, client.bottom - 1);
  // Never smaller than now.
  next.right = std::max(next.right, now.right);
  next.bottom = std::max(next.bottom, now.bottom);
  // Avoids moving and repainting the window on each keystroke that still fits.
  if (next == now) return;
  MoveWindow(&next, TRUE);
  area->ValidateRect(&next);
  m_currentHeight = next.Height();
}
