// The drop-list cell type and its list window.
#include <algorithm>
#include <cstring>

#include "tablekit/ugctrl.h"

IMPLEMENT_DYNAMIC(CUGLstBox, CListBox)

namespace {
// GetCellTypeEx is read only when the cell has that property set; otherwise the style is 0, so
// none of the style tests match.
LONG StyleOf(CUGCell* cell) { return cell->IsPropertySet(UGCELL_CELLTYPEEX_SET) ? cell->GetCellTypeEx() : 0; }
}  // namespace

// ---- Cell type ------------------------------------------------------------------------------

CUGDropListType::CUGDropListType() {
  m_canOverLap = 0;
  m_btnWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  // The object is made once and lives as long as the cell type. Its window exists only while the
  // list is open, so a non-null m_hWnd means that a list is showing.
  m_listBox = new CUGLstBox;
}

CUGDropListType::~CUGDropListType() {
  if (m_listBox->m_hWnd) m_listBox->DestroyWindow();
  delete m_listBox;
}

// Keeps the editor off the button and one pixel beside it: with a 17 pixel button, a cell from 0
// to 100 leaves 0 to 82 for editing.
int CUGDropListType::GetEditArea(RECT* rect) {
  rect->right -= m_btnWidth + 1;
  return 0;
}

void CUGDropListType::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  if ((StyleOf(cell) & UGCT_DROPLISTCURRENTONLY) && !current) {
    CUGCellType::OnDraw(dc, rect, col, row, cell, selected, current);
    return;
  }
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  const bool printing = dc->IsPrinting() != FALSE;
  // The button width is in screen pixels, so printing multiplies it by the scale factor; 17 at a
  // factor of 5.0 becomes 85. A factor of zero or less counts as 1.0.
  const int width = printing ? static_cast<int>(m_btnWidth * (m_dScaleFactor > 0 ? m_dScaleFactor : 1.0)) : m_btnWidth;
  // In a cell narrower than the button, max stops the button's left edge at the inner left edge,
  // so the button never reaches into the neighbouring cell.
  RECT button{std::max(inner.left, inner.right - width), inner.top, inner.right, inner.bottom};
  dc->FillSolidRect(&button, ::GetSysColor(COLOR_BTNFACE));
  // One cell type object serves many cells and m_btnDown is a single flag, so the current test
  // keeps the other buttons raised.
  const bool pressed = m_btnDown && current;
  dc->DrawEdge(&button, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&black);
  const int bw = button.right - button.left, bh = button.bottom - button.top;
  if (printing) {
    CBrush fill(RGB(0, 0, 0));
    CBrush* oldBrush = dc->SelectObject(&fill);
    POINT tri[3] = {{button.left + bw * 3 / 10, button.top + bh * 5 / 12},
                    {button.left + bw * 7 / 10, button.top + bh * 5 / 12},
                    {button.left + bw / 2, button.top + bh * 7 / 12}};
    dc->Polygon(tri, 3);
    dc->SelectObject(oldBrush);
    dc->MoveTo(button.left, button.top);
    dc->LineTo(button.right, button.top);
  } else {
    const int cx = button.left + bw / 2 + (pressed ? 1 : 0), cy = button.top + bh / 2 - 1 + (pressed ? 1 : 0);
    // LineTo leaves out its end pixel, so the three rows are 5, 3 and 1 pixels wide and form an
    // arrow pointing down.
    for (int i = 0; i < 3; ++i) {
      dc->MoveTo(cx - 2 + i, cy + i);
      dc->LineTo(cx + 3 - i, cy + i);
    }
  }
  // The pen is a local object and has to leave the DC before it is destroyed.
  dc->SelectObject(oldPen);
  if (current) m_btnRect = button;
  RECT text = inner;
  text.right = button.left;
  DrawText(dc, &text, 0, col, row, cell, selected, current);
}

// A nonzero updn is a press and zero is a release. Returning 1 tells the grid that the press was
// used, which makes it set m_cellTypeCapture.
int CUGDropListType::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) {
  if (!m_ctrl || !rect || !point) return 0;
  if (updn) {
    if (point->x > rect->right - m_btnWidth) {
      // CUGLstBox::OnKillFocus writes -2 to both fields through its pointers when the list closes
      // without a choice. The press that caused the closing arrives here next and uses the mark
      // up.
      if (m_btnCol == -2 && m_btnRow == -2) {
        // The click that closed the list does not open it again.
        m_btnCol = -1;
        m_btnRow = -1;
        if (m_listBox->m_hWnd) m_listBox->DestroyWindow();
        return 1;
      }
      m_btnDown = 1;
      m_btnRect = RECT{rect->right - m_btnWidth, rect->top, rect->right, rect->bottom};
      m_ctrl->RedrawCell(col, row);
      StartDropList();
      return 1;
    }
    // A press on the text part also uses up the mark, so a later press on the button opens the
    // list.
    if (m_btnCol == -2 && m_btnRow == -2) m_btnCol = m_btnRow = -1;
    return 0;
  }
  if (m_btnDown) {
    m_btnDown = 0;
    m_ctrl->RedrawCell(col, row);
    return 1;
  }
  return 0;
}

int CUGDropListType::OnDClicked(int col, LONG row, RECT* rect, POINT* point) {
  // Windows sends the second press of a quick pair as a double click, so on the button it is
  // handled as one more press.
  if (rect && point && point->x > rect->right - m_btnWidth) return OnLClicked(col, row, 1, rect, point);
  return 0;
}

int CUGDropListType::OnKeyDown(int, LONG, UINT* key) {
  if (!key) return 0;
  // The key is set to 0 after the list opens, so the switch in CUGGrid::OnKeyDown finds no
  // movement key and the current cell stays where it is.
  if (*key == VK_RETURN || (*key == VK_DOWN && ::GetKeyState(VK_CONTROL) < 0)) {
    StartDropList();
    *key = 0;
    return 1;
  }
  return 0;
}

int CUGDropListType::OnCharDown(int, LONG, UINT* key) {
  if (key && (*key == 13 || *key == 40)) {
    *key = 0;
    return 1;
  }
  return 0;
}

int CUGDropListType::OnMouseMove(int col, LONG row, POINT* point, UINT flags) {
  if (!m_ctrl || !point || !(flags & MK_LBUTTON) || m_btnRect.right <= m_btnRect.left) return 0;
  if (col != m_ctrl->GetCurrentCol() || row != m_ctrl->GetCurrentRow()) return 0;
  const int inside = ::PtInRect(&m_btnRect, *point) ? 1 : 0;
  // Redraws only when the pointer crosses the button's edge, not on each move.
  if (inside != m_btnDown) {
    m_btnDown = inside;
    m_ctrl->RedrawCell(col, row);
  }
  return 1;
}

void CUGDropListType::OnKillFocus(int, LONG, CUGCell*) { m_btnCol = m_btnRow = -1; }

// Returns 0 when the list is open on the current cell, and 1 when it was not opened, whether
// because one is already showing, the cell is read-only, the notification refused or Create
// failed.
int CUGDropListType::StartDropList() {
  if (!m_ctrl || m_listBox->m_hWnd || !m_ctrl->m_CUGGrid->m_hWnd) return 1;
  const int col = m_ctrl->GetCurrentCol();
  const LONG row = m_ctrl->GetCurrentRow();
  if (col < 0 || row < 0) return 1;
  CUGCell cell;
  m_ctrl->GetCellIndirect(col, row, &cell);
  if (cell.GetReadOnly()) return 1;
  CStringList lines;
  if (LPCSTR label = cell.GetLabelText()) {
    // Each line must end in a line feed: "a\nb\nc" gives the two lines a and b.
    for (const char* p = label; *p;) {
      const char* end = std::strchr(p, '\n');
      if (!end) break;  // a piece without its line feed is no line
      lines.AddTail(CString(p, static_cast<int>(end - p)));
      p = end + 1;
    }
  }
  // The handler gets the address of the list, so it can change the lines before they are measured
  // and shown. A zero result cancels the drop and raises the button again.
  if (!m_ctrl->OnCellTypeNotify(m_ID, col, row, UGCT_DROPLISTSTART, reinterpret_cast<LONG_PTR>(&lines))) {
    m_btnDown = 0;
    m_ctrl->RedrawCell(col, row);
    return 1;
  }
  CFont* font = cell.GetFont() ? cell.GetFont() : m_ctrl->m_GI->m_defFont;
  CUGGrid* area = m_ctrl->m_CUGGrid;
  int h = 16;
  {
    CClientDC dc(area);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    if (tm.tmHeight > 0) h = tm.tmHeight;
    if (old) dc.SelectObject(old);
  }
  int longest = 0;
  for (POSITION pos = lines.GetHeadPosition(); pos;) longest = std::max(longest, lines.GetNext(pos).GetLength());
  RECT r;
  m_ctrl->GetCellRect(col, row, &r);
  CRect client;
  area->GetClientRect(&client);
  // The width allows half the font height per character plus 20: 20 characters at height 16 need
  // 180 pixels. It is never narrower than the cell, and at most 15 lines set the height.
  CRect list(r.left + 10, r.bottom, std::max<int>(r.right + 10, r.left + longest * h / 2 + 20),
             r.bottom + h * std::min<int>(static_cast<int>(lines.GetCount()), 15) + 2);
  // Moves the list up by the part that hangs below the area, but by no more than its top, so it
  // does not start above 0. With top 180, bottom 262 and a client bottom of 200, it moves up 62 to
  // start at 118.
  if (list.bottom > client.bottom) list.OffsetRect(0, -std::min<int>(list.top, list.bottom - client.bottom));
  if (list.right > client.right) list.OffsetRect(-std::min<int>(list.left, list.right - client.right), 0);
  list.bottom += 10;
  if (!m_listBox->Create(WS_CHILD | WS_BORDER | WS_VSCROLL, list, area, 123)) return 1;
  m_listBox->m_ctrl = m_ctrl;
  // The list gets pointers to this object's own fields: it reads the cell to fill from them and
  // writes the outcome back, so the cell type must outlive the window.
  m_listBox->m_col = &m_btnCol;
  m_listBox->m_row = &m_btnRow;
  m_listBox->m_cellTypeId = m_ID;
  m_listBox->m_selected = 0;
  if (font) m_listBox->SetFont(font);
  for (POSITION pos = lines.GetHeadPosition(); pos;) m_listBox->AddString(lines.GetNext(pos));
  m_btnCol = col;
  m_btnRow = row;
  m_listBox->ShowWindow(SW_SHOW);
  // Taking the focus makes the list capture the mouse in OnSetFocus. The cell and m_selected are
  // set before this, since losing the focus again ends the list and reads them.
  m_listBox->SetFocus();
  m_btnDown = 0;
  m_ctrl->RedrawCell(col, row);
  return 0;
}

// ---- List window ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUGLstBox, CListBox)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEACTIVATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void CUGLstBox::PostNcDestroy() {
  // Only the window is gone here; the object stays with its cell type and is used for the next
  // drop.
  m_hasFocus = 0;
  CListBox::PostNcDestroy();
}

void CUGLstBox::OnSetFocus(CWnd* old) {
  CListBox::OnSetFocus(old);
  // With the capture, presses outside the list come to OnLButtonDown too, which is how a click
  // elsewhere closes it.
  SetCapture();
  m_hasFocus = 1;
}

// Every way of closing the list goes through here: the other handlers just move the focus to the
// grid area, and this one destroys the window. Without a selection it leaves the -2 mark for
// CUGDropListType::OnLClicked.
void CUGLstBox::OnKillFocus(CWnd* next) {
  CListBox::OnKillFocus(next);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (!m_selected && m_col && m_row) {
    *m_col = -2;
    *m_row = -2;
  }
  m_hasFocus = 0;
  CUGGrid* area = m_ctrl ? m_ctrl->m_CUGGrid : nullptr;
  DestroyWindow();
  if (area && area->m_hWnd) area->Invalidate(FALSE);
}

int CUGLstBox::OnMouseActivate(CWnd*, UINT, UINT) { return MA_ACTIVATE; }

// Inside a dialog, the arrow and tab keys would otherwise move between controls instead of
// reaching the list.
UINT CUGLstBox::OnGetDlgCode() { return CListBox::OnGetDlgCode() | DLGC_WANTARROWS | DLGC_WANTTAB; }

void CUGLstBox::Select() {
  const int index = GetCurSel();
  if (index < 0 || !m_ctrl || !m_col || !m_row) return;
  // Set before the notifications, because a handler that moves the focus would run OnKillFocus,
  // which must not take this for a cancelled list.
  m_selected = 1;
  const int col = *m_col;
  const LONG row = *m_row;
  m_ctrl->OnCellTypeNotify(m_cellTypeId, col, row, UGCT_DROPLISTSELECTED, index);
  CString text;
  GetText(index, text);
  // The handler gets the address of the text and may change it; the cell is written only when the
  // result is nonzero.
  if (m_ctrl->OnCellTypeNotify(m_cellTypeId, col, row, UGCT_DROPLISTSELECT, reinterpret_cast<LONG_PTR>(&text))) {
    CUGCell cell;
    m_ctrl->GetCell(col, row, &cell);
    cell.SetText(text);
    m_ctrl->SetCell(col, row, &cell);
    m_ctrl->RedrawCell(col, row);
  }
  *m_col = -1;
  *m_row = -1;
  // This comes last because the focus change destroys the list window, and GetText needs it.
  m_ctrl->m_CUGGrid->SetFocus();
}

void CUGLstBox::OnLButtonUp(UINT flags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  // The release of the press that opened the list lands here because of the capture. It lies
  // outside the client area and is ignored, so the list stays open.
  if (!client.PtInRect(point)) return;
  CListBox::OnLButtonUp(flags, point);
  BOOL outside = TRUE;
  const UINT item = ItemFromPoint(point, outside);
  if (!outside) {
    SetCurSel(static_cast<int>(item));
    Select();
  }
}

void CUGLstBox::OnLButtonDown(UINT flags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  if (client.PtInRect(point) || !m_ctrl) {
    CListBox::OnLButtonDown(flags, point);
    return;
  }
  // A press elsewhere closes the list and then reaches the grid area as usual.
  CUGGrid* area = m_ctrl->m_CUGGrid;
  // The point has to be converted while this window exists, since SetFocus on the next line
  // destroys it. By the time the area gets the press, the -2 mark is in place.
  MapWindowPoints(area, &point, 1);
  area->SetFocus();
  area->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
}

void CUGLstBox::OnKeyDown(UINT ch, UINT rep, UINT flags) {
  if (ch == VK_RETURN) {
    // Enter without a selected line just gives the focus back, which closes the list and leaves
    // the cell as it was.
    if (GetCurSel() >= 0)
      Select();
    else if (m_ctrl)
      m_ctrl->m_CUGGrid->SetFocus();
    return;
  }
  if (ch == VK_ESCAPE) {
    if (m_ctrl) m_ctrl->m_CUGGrid->SetFocus();
    return;
  }
  CListBox::OnKeyDown(ch, rep, flags);
}
