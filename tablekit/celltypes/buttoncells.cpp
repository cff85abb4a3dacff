// Button cell types: push buttons, a menu button, a drop-down button at the right edge,
// an ellipsis button, sort arrows, radio groups and check-box-indented text.
#include <algorithm>

#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "celltypes/textlines.h"
#include "tablekit/editcells.h"
#include "tablekit/ugctrl.h"

namespace {

// Draws table cells that act as buttons, option lists or sort markers, and turns mouse and key
// input on them into notifications to the owning grid. In the button types a press records the
// cell, the button's rectangle and a pressed flag, and the release looks at that record to decide
// what to report; drawing reads the same flag to pick a raised or recessed border. A type object
// holds a single press record, so it describes one cell at a time, and a press has to come before
// the moves and the release that refer to it. The radio types keep no press record: the cell's
// label holds the options, its number holds the chosen index, and drawing and hit testing split
// the label through the same helper. The sort arrow and the indented text only draw.
const UGID kRadioId = {0x4585888F, 0xD9EB, 0x11D5, {0x9B, 0x37, 0x00, 0x50, 0xBA, 0xD4, 0x4B, 0xCD}};
const UGID kSortArrowId = {0x45858895, 0xD9EB, 0x11D5, {0x9B, 0x37, 0x00, 0x50, 0xBA, 0xD4, 0x4B, 0xCD}};
const UGID kEllipsisId = {0x45858885, 0xD9EB, 0x11D5, {0x9B, 0x37, 0x00, 0x50, 0xBA, 0xD4, 0x4B, 0xCD}};

// The left and top edges count as inside, the right and bottom edges do not. With left 10 and
// right 30, x = 10 hits and x = 30 misses, so two rectangles that share an edge never both claim a
// point.
bool Inside(const RECT& r, const POINT& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// LineTo leaves out its end pixel, so callers pass an end one past the last pixel they want: from
// x 5 to x 8 paints 5, 6 and 7.
void Line(CDC* dc, int x1, int y1, int x2, int y2) {
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
}

// True only when the cell is the current one and bit 2 of the grid's current-cell mode is set.
// Without a grid or its grid information the answer is false.
bool CurrentHighlighted(CUGCtrl* ctrl, int current) {
  return current && ctrl && ctrl->m_GI && (ctrl->m_GI->m_currentCellMode & 2);
}

// Screen drawing and a factor of zero or less both give 1.0, so callers can multiply widths by the
// result without ending up with nothing.
double PrintScale(CDC* dc, double factor) { return dc->IsPrinting() && factor > 0 ? factor : 1.0; }

// A radio cell's drawing begun: the DC saved (its state returned to restore) and clipped to
// rect, rect filled with the cell's back colour (the window's when it has none); the text
// colour to draw with (the window text's when it has none).
struct RadioDraw {
  int saved;
  COLORREF fore;
};
RadioDraw StartRadioDraw(CDC* dc, RECT* rect, CUGCell* cell) {
  // The save has to come before the clip, because RestoreDC then lifts the clip together with
  // whatever fonts, pens and brushes the caller selects later. A caller must hand the saved value
  // to RestoreDC on each way out.
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(rect);
  const COLORREF back =
      cell->IsPropertySet(UGCELL_BACKCOLOR_SET) ? cell->GetBackColor() : ::GetSysColor(COLOR_WINDOW);
  const COLORREF fore =
      cell->IsPropertySet(UGCELL_TEXTCOLOR_SET) ? cell->GetTextColor() : ::GetSysColor(COLOR_WINDOWTEXT);
  dc->FillSolidRect(rect, back);
  return {saved, fore};
}

}  // namespace

// ---- Push button ----------------------------------------------------------------------

CUGButtonType::CUGButtonType() { m_canOverLap = 0; }
CUGButtonType::~CUGButtonType() = default;

void CUGButtonType::Notify(int col, LONG row, LONG code, LONG_PTR param) {
  if (m_ctrl) m_ctrl->OnCellTypeNotify(m_ID, col, row, code, param);
}

// A cell counts as pressed while the flag is set and it is either drawn as the current cell or is
// the recorded one. After a press on column 2, row 5, that cell qualifies, and column 3 of the
// same row does so only when drawn as current.
bool CUGButtonType::PressedHere(int col, LONG row, int current) const {
  return m_btnDown && (current || (col == m_btnCol && row == m_btnRow));
}

// The read-only test comes before anything changes, so a read-only cell sends no notification and
// leaves the earlier press record alone. The notification goes out before the flag and the cell
// are recorded, and the redraw comes last so that drawing sees the new state. With a null rect the
// previous button rectangle stays.
int CUGButtonType::Press(int col, LONG row, RECT* rect) {
  if (!m_ctrl) return 0;
  CUGCell cell;
  m_ctrl->GetCellIndirect(col, row, &cell);
  if (cell.GetReadOnly()) return 0;
  Notify(col, row, UGCT_BUTTONDOWN);
  m_btnDown = 1;
  m_btnCol = col;
  m_btnRow = row;
  if (rect) m_btnRect = *rect;
  m_ctrl->RedrawCell(col, row);
  return 1;
}

bool CUGButtonType::Release(int col, LONG row, POINT* point, bool sendClick) {
  // Besides the pressed cell itself, a press recorded on row -2 in a column below 4 accepts a
  // release on row -1 in any column. For example, pressed at column 2, row -2 and released at
  // column 7, row -1 still counts.
  const bool onCell = (col == m_btnCol && row == m_btnRow) || (m_btnCol < 4 && m_btnRow == -2 && row == -1);
  // A null point is accepted as a release on the button; a negative coordinate is not.
  const bool pointOk = !point || (point->x >= 0 && point->y >= 0);
  if (onCell && pointOk) {
    Notify(col, row, UGCT_BUTTONUP);
    // The click follows the button-up and needs the flag still set, so the flag may be cleared
    // only after this test. If OnMouseMove cleared it because the pointer had left the button, the
    // grid gets the button-up without a click.
    if (sendClick && m_btnDown && m_suppress != UGCT_BUTTONNOCLICK) Notify(col, row, UGCT_BUTTONCLICK);
    m_btnDown = 0;
    if (m_ctrl) m_ctrl->RedrawCell(col, row);
    return true;
  }
  if (m_ctrl) m_ctrl->RedrawCell(col, row);
  return false;
}

int CUGButtonType::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) {
  if (updn) return Press(col, row, rect);
  return Release(col, row, point, true) ? 1 : 0;
}

// Windows sends a double click in place of the second button-down. Treating it as a press means
// that the release after it reports a second click, so fast clicking loses none.
int CUGButtonType::OnDClicked(int col, LONG row, RECT* rect, POINT*) { return Press(col, row, rect); }

// Enter reports a click straight away for the grid's current cell, whatever cell is passed in. It
// sends no button-down or button-up and leaves the press record untouched.
int CUGButtonType::OnKeyDown(int, LONG, UINT* key) {
  if (!key || *key != VK_RETURN || !m_ctrl) return 0;
  Notify(m_ctrl->GetCurrentCol(), m_ctrl->GetCurrentRow(), UGCT_BUTTONCLICK);
  return 1;
}

int CUGButtonType::OnMouseMove(int, LONG, POINT* point, UINT flags) {
  if (!point) return 0;
  if (flags & MK_LBUTTON) {
    // Only a pair with both numbers negative means that there is nothing to track. A press in a
    // heading, such as column 3, row -1, still follows the pointer.
    if (m_btnCol < 0 && m_btnRow < 0) return 0;
    const bool over = Inside(m_btnRect, *point);
    // Dragging off the button lifts it and dragging back presses it again. The cell is redrawn
    // only when the state flips, not on each move.
    if (!over && m_btnDown) {
      m_btnDown = 0;
      m_pointerOver = 0;
      if (m_ctrl) m_ctrl->RedrawCell(m_btnCol, m_btnRow);
      return 0;
    }
    if (over && !m_btnDown) {
      m_btnDown = 1;
      if (m_ctrl) m_ctrl->RedrawCell(m_btnCol, m_btnRow);
    }
    return 1;
  }
  if (m_hoverPress) {
    m_pointerOver = 1;
    if (m_ctrl) m_ctrl->RedrawCell(m_ctrl->GetCurrentCol(), m_ctrl->GetCurrentRow());
  }
  return 0;
}

void CUGButtonType::OnKillFocus(int col, LONG row, CUGCell* cell) {
  CUGCellType::OnKillFocus(col, row, cell);
  // Losing the focus in mid-press drops the click: a later release on the same cell finds the flag
  // at 0 and sends only the button-up.
  m_btnDown = 0;
}

void CUGButtonType::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  // The recessed look is used only with m_hoverPress set; otherwise the cell keeps its own border.
  // SetBorder changes the caller's cell object, not a copy.
  if (PressedHere(col, row, current) && m_hoverPress) cell->SetBorder(UG_BDR_RECESSED);
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  DrawText(dc, &inner, 0, col, row, cell, selected, current);
  // With this bit set the caller's rectangle is reduced to an empty one at its top left corner.
  // That happens after the drawing, which still needs the full size.
  if (cell->GetCellTypeEx() & 16) *rect = RECT{rect->left, rect->top, rect->left, rect->top};
}

// Differs from the base version when Release turns the event down: the flag is cleared here too,
// so PressedHere stops reporting a press once the button has been let go elsewhere.
int CNonFlatBtnType::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) {
  if (updn) return Press(col, row, rect);
  if (Release(col, row, point, true)) return 1;
  m_btnDown = 0;
  return 0;
}

void CNonFlatBtnType::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  // One of the two borders is set at each draw, so a border style stored in the cell does not show
  // with this type.
  cell->SetBorder(PressedHere(col, row, current) ? UG_BDR_RECESSED : UG_BDR_RAISED);
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  DrawText(dc, &inner, 0, col, row, cell, selected, current);
  if (cell->GetCellTypeEx() & 16) *rect = RECT{rect->left, rect->top, rect->left, rect->top};
}

int CUGButton2Type::OnDClicked(int col, LONG row, RECT*, POINT* point) {
  // The pressed flag was cleared by the first release: this reports the release only.
  return Release(col, row, point, true) ? 1 : 0;
}

// ---- Menu button ----------------------------------------------------------------------

CUGMultiBtnType::CUGMultiBtnType() = default;

// Gives the message number used to ask the grid which menu item to tick, or 0 for none. Menu 2000
// with submenu 1 gives 2001; menu 900 with submenu 3 gives 903, which is below WM_USER (1024) and
// so becomes 0. The sum is taken in 64 bits so that it cannot overflow before the range test.
UINT CUGMultiBtnType::CheckMessage() const {
  const long long number = static_cast<long long>(m_menuId) + m_subMenu;
  // Numbers below the private range would reach the grid as system messages.
  if (number < WM_USER || number > 0xFFFF) return 0;
  return static_cast<UINT>(number);
}

// Sends a chosen command to one of three places: the screen range goes to the main window wrapped
// in a forwarding message, the owner command goes to the window that the main window names, and
// the rest goes to the grid. The first two return even when their window is absent, so those
// commands never reach the grid instead. Command 0 stands for a dismissed menu.
void CUGMultiBtnType::RouteCommand(UINT command) {
  if (!m_ctrl || command == 0) return;
  CWnd* main = AfxGetMainWnd();
  if (command >= UGCT_MULTIBTN_SCREENCMD_FIRST && command <= UGCT_MULTIBTN_SCREENCMD_LAST) {
    if (main && main->GetSafeHwnd())
      main->SendMessage(WM_TIV_FORWARD_COMMAND_TO_SCREEN, command, reinterpret_cast<LPARAM>(m_ctrl));
    return;
  }
  if (command == UGCT_MULTIBTN_OWNERCMD) {
    if (!main || !main->GetSafeHwnd()) return;
    // The answer is used as a CWnd pointer carried in the LRESULT, so the main window must reply
    // with a living CWnd or with 0.
    const LRESULT screen = main->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(m_ctrl), 0);
    CWnd* wnd = reinterpret_cast<CWnd*>(screen);
    if (wnd && wnd->GetSafeHwnd()) wnd->SendMessage(WM_COMMAND, command, 0);
    return;
  }
  if (m_ctrl->GetSafeHwnd()) m_ctrl->SendMessage(WM_COMMAND, command, 0);
}

void CUGMultiBtnType::ShowMenu(int col, LONG row, RECT* rect) {
  if (m_subMenu < 0 || !m_ctrl || !m_ctrl->GetSafeHwnd()) return;
  // The menu object owns the loaded resource and destroys it on return. The popup belongs to it
  // and must not be used beyond this method.
  CMenu menu;
  if (!menu.LoadMenu(static_cast<UINT>(m_menuId))) return;
  CMenu* popup = menu.GetSubMenu(m_subMenu);
  if (!popup) return;
  RECT cellRect{};
  CWnd* area = m_ctrl->m_CUGGrid;
  // The rectangle and the window it is measured in must match, since the corners are converted
  // from that window's coordinates below. A heading row is therefore looked up in the top heading,
  // and the rect passed in is ignored for it.
  if (row < 0 && m_ctrl->m_CUGTopHdg) {
    m_ctrl->m_CUGTopHdg->GetCellRect(col, row, &cellRect);
    area = m_ctrl->m_CUGTopHdg;
  } else if (rect) {
    cellRect = *rect;
  } else {
    m_ctrl->GetCellRect(col, row, &cellRect);
  }
  if (area && area->GetSafeHwnd()) {
    // Cell rectangles are in client coordinates, while TrackPopupMenu expects screen coordinates.
    POINT corners[2] = {{cellRect.left, cellRect.top}, {cellRect.right, cellRect.bottom}};
    ::MapWindowPoints(area->GetSafeHwnd(), nullptr, corners, 2);
    cellRect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }
  if (m_checkMark) {
    const UINT message = CheckMessage();
    if (message) {
      // The grid answers with an item position. An answer of 0 ticks the first item, so a grid
      // with nothing to tick has to answer with a negative number.
      const LRESULT item = m_ctrl->SendMessage(message, 0, 0);
      if (item >= 0) popup->CheckMenuItem(static_cast<UINT>(item), MF_BYPOSITION | MF_CHECKED);
    }
  }
  // TPM_RETURNCMD makes the call wait and hand back the chosen id rather than send WM_COMMAND
  // itself, which leaves the choice of receiver to RouteCommand. The menu opens along the bottom
  // edge of the cell.
  const UINT command = static_cast<UINT>(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                                               cellRect.left, cellRect.bottom, m_ctrl));
  // Dismissed without a choice: nothing is sent.
  RouteCommand(command);
}

int CUGMultiBtnType::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) {
  // The base class runs first so that the press is recorded and reported before the menu opens. It
  // returns 0 for a read-only cell, and then no menu appears. ShowMenu comes back only once the
  // menu has closed.
  const int result = CUGButtonType::OnLClicked(col, row, updn, rect, point);
  if (updn && result && point && point->y > 0 && m_subMenu >= 0) ShowMenu(col, row, rect);
  return result;
}

void CUGMultiBtnType::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  RECT inner;
  const bool pressed = PressedHere(col, row, current);
  if (pressed && m_hoverPress)
    cell->SetBorder(UG_BDR_RECESSED);
  else if (!pressed && !m_flat)
    cell->SetBorder(UG_BDR_RAISED);
  DrawBorder(dc, rect, &inner, cell);
  DrawText(dc, &inner, 0, col, row, cell, selected, current);
  // Corner 0 is top left, 1 bottom left, 2 top right and 3 bottom right; with another value no
  // arrow is drawn.
  if (m_corner < 0 || m_corner > 3) return;
  CPen pen(PS_SOLID, 1, m_arrowColor);
  CPen* old = dc->SelectObject(&pen);
  // Six lines of 6 down to 1 pixels form a small triangle with its square corner in the chosen
  // cell corner. In corner 0 the first line covers left + 2 to left + 7 at top + 2, and the last
  // is one pixel at top + 7.
  for (int k = 0; k <= 5; ++k) {
    const int len = 6 - k;  // pixels of line k
    int y;
    if (m_corner == 0 || m_corner == 2)
      y = rect->top + 2 + k;
    else
      y = rect->bottom - 3 - k;
    if (m_corner <= 1)
      Line(dc, rect->left + 2, y, rect->left + 2 + len, y);
    else
      Line(dc, rect->right - 3 - len + 1, y, rect->right - 3 + 1, y);
  }
  // The pen is a local object and must be out of the device context before it is destroyed at the
  // end of the method.
  dc->SelectObject(old);
}

// ---- Drop-down button at the right edge -----------------------------------------------

CPen* CUGRightBtnType::m_facePen = nullptr;
CBrush* CUGRightBtnType::m_faceBrush = nullptr;
// Counts the living objects of this type, which share one pen and one brush. There is no locking,
// so they have to be created and destroyed on one thread.
int CUGRightBtnType::m_sharedCount = 0;

CUGRightBtnType::CUGRightBtnType() {
  m_canOverLap = 0;
  m_btnWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  // GetSystemMetrics answers 0 on failure, and a zero width would leave no button to draw or hit.
  if (m_btnWidth <= 0) m_btnWidth = 16;
  // The first object creates the shared pen and brush. They keep the system colour of that moment
  // until the last object is gone.
  if (m_sharedCount++ == 0) {
    m_facePen = new CPen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
    m_faceBrush = new CBrush(::GetSysColor(COLOR_BTNFACE));
  }
}

CUGRightBtnType::~CUGRightBtnType() {
  delete m_bitmap;
  if (--m_sharedCount == 0) {
    delete m_facePen;
    delete m_faceBrush;
    m_facePen = nullptr;
    m_faceBrush = nullptr;
  }
}

// The new bitmap is loaded before the old one is deleted, so a failed load leaves the previous
// bitmap and width in use. The object owns the bitmap. Its width becomes the button width, which
// moves both the drawn edge and the area that takes clicks.
BOOL CUGRightBtnType::SetRightBitmap(UINT id) {
  auto* bitmap = new CBitmap;
  if (!bitmap->LoadBitmap(id)) {
    delete bitmap;
    return FALSE;
  }
  delete m_bitmap;
  m_bitmap = bitmap;
  BITMAP info{};
  if (m_bitmap->GetBitmap(&info) && info.bmWidth > 0) m_btnWidth = info.bmWidth;
  return TRUE;
}

int CUGRightBtnType::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) {
  if (!rect || !point || !m_ctrl) return 0;
  // Only the strip at the right edge belongs to the button. With the right edge at 120 and a width
  // of 16, x = 104 is the first column that counts; further left the event is reported as not
  // handled.
  if (point->x < rect->right - m_btnWidth) return 0;
  if (updn) {
    CUGCell cell;
    m_ctrl->GetCellIndirect(col, row, &cell);
    if (cell.GetReadOnly()) return 0;
    m_ctrl->OnCellTypeNotify(m_ID, col, row, UGCT_BUTTONDOWN, 0);
    m_btnDown = 1;
    m_btnCol = col;
    m_btnRow = row;
    m_btnRect = RECT{rect->right - m_btnWidth, rect->top, rect->right, rect->bottom};
    m_ctrl->RedrawCell(col, row);
    return 1;
  }
  if (col == m_btnCol && row == m_btnRow) {
    m_ctrl->OnCellTypeNotify(m_ID, col, row, UGCT_BUTTONUP, 0);
    if (m_btnDown) m_ctrl->OnCellTypeNotify(m_ID, col, row, UGCT_BUTTONCLICK, 0);
    m_btnDown = 0;
    m_ctrl->RedrawCell(col, row);
    return 1;
  }
  return 0;
}

void CUGRightBtnType::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  // Unless the button is always shown, only the current cell and cells on row -1 get one. The
  // others are drawn as plain cells over their full width.
  if (!m_showAlways && !current && row != -1) {
    CUGCellType::OnDraw(dc, rect, col, row, cell, selected, current);
    return;
  }
  const bool printing = dc->IsPrinting();
  const double scale = PrintScale(dc, m_dScaleFactor);
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  const int width = static_cast<int>(m_btnWidth * scale);
  // In a cell narrower than the button, the button takes the whole inner area. With inner 10 to 20
  // and a width of 16, the left edge would be 4 and becomes 10, and the text rectangle below is
  // then empty and skipped.
  RECT button{std::max<LONG>(inner.right - width, inner.left), inner.top, inner.right, inner.bottom};
  if (printing) InflateRect(&button, -static_cast<int>(scale), -static_cast<int>(scale));
  if (m_bitmap) {
    const COLORREF back = row < 0 ? cell->GetBackColor() : cell->GetHBackColor();
    dc->FillSolidRect(&button, back);
    CPen dark(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    CPen* old = dc->SelectObject(&dark);
    Line(dc, button.left - 1, button.top, button.left - 1, button.bottom);
    dc->SelectObject(old);
    DrawBitmap(dc, m_bitmap, &button, cell->GetStateFrameFill() ? cell->GetFillColor() : back);
  } else {
    // This temporary cell only carries a border style into DrawBorder, so the real cell's border
    // is not altered.
    CUGCell face;
    face.SetBorder(m_btnDown && current ? UG_BDR_RECESSED : (m_flat ? 0 : UG_BDR_RAISED));
    RECT faceInner;
    DrawBorder(dc, &button, &faceInner, &face);
    dc->FillSolidRect(&faceInner, ::GetSysColor(COLOR_BTNFACE));
    CPen dark(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    CPen* oldPen = dc->SelectObject(&dark);
    Line(dc, button.left - 1, button.top, button.left - 1, button.bottom);
    if (printing) {
      const int w = button.right - button.left, h = button.bottom - button.top;
      // On paper the triangle follows the button's size, because an arrow of a few pixels would
      // nearly vanish at printer resolution. A button of 100 by 120 gets the points (30, 50), (70,
      // 50) and (50, 70).
      POINT tri[3] = {{button.left + w * 3 / 10, button.top + h * 5 / 12},
                      {button.left + w * 7 / 10, button.top + h * 5 / 12},
                      {button.left + w / 2, button.top + h * 7 / 12}};
      CBrush black(RGB(0, 0, 0));
      CPen blackPen(PS_SOLID, 1, RGB(0, 0, 0));
      CBrush* oldBrush = dc->SelectObject(&black);
      dc->SelectObject(&blackPen);
      dc->Polygon(tri, 3);
      dc->SelectObject(oldBrush);
      // Puts back a pen that outlives this block, since blackPen is destroyed at the closing
      // brace.
      dc->SelectObject(&dark);
    } else {
      CPen blackPen(PS_SOLID, 1, RGB(0, 0, 0));
      dc->SelectObject(&blackPen);
      const int cx = (button.left + button.right) / 2;
      const int cy = (button.top + button.bottom) / 2 - 1;
      // The three lines are 5, 3 and 1 pixels long and form an arrow pointing down.
      Line(dc, cx - 2, cy, cx + 3, cy);
      Line(dc, cx - 1, cy + 1, cx + 2, cy + 1);
      Line(dc, cx, cy + 2, cx + 1, cy + 2);
      dc->SelectObject(&dark);
    }
    dc->SelectObject(oldPen);
  }
  RECT text = inner;
  // Stops short of the dark separator line drawn one pixel left of the button.
  text.right = button.left - 1;
  if (text.right > text.left) DrawText(dc, &text, 0, col, row, cell, selected, current);
}

// ---- Ellipsis button ------------------------------------------------------------------

CUGEllipsisType::CUGEllipsisType() {
  m_canOverLap = 0;
  m_btnWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  if (m_btnWidth <= 0) m_btnWidth = 16;
  const COLORREF heading = TIV_AFX_DATA::GetData().clrGridTitleBack;
  m_pen.CreatePen(PS_SOLID, 1, heading);
  m_brush.CreateSolidBrush(heading);
}
CUGEllipsisType::~CUGEllipsisType() = default;
LPCSTR CUGEllipsisType::GetName() { return "Ellipsis Text"; }
const UGID* CUGEllipsisType::GetUGID() { return &kEllipsisId; }

// Keeps the editor off the button and one pixel beside it: a cell from 0 to 100 with a 16 pixel
// button leaves 0 to 83.
int CUGEllipsisType::GetEditArea(RECT* rect) {
  if (rect) rect->right -= m_btnWidth + 1;
  return 0;
}

// Reports a single UGCT_BUTTONCHOSEN on release rather than separate down, up and click events. A
// press left of the button resets the recorded cell to -1, which OnMouseMove reads as nothing to
// follow, and is returned as not handled.
int CUGEllipsisType::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) {
  if (!rect || !point || !m_ctrl) return 0;
  if (updn) {
    if (point->x >= rect->right - m_btnWidth) {
      m_btnCol = col;
      m_btnRow = row;
      m_btnRect = RECT{rect->right - m_btnWidth, rect->top, rect->right, rect->bottom};
      m_btnDown = 1;
      m_ctrl->RedrawCell(col, row);
      return 1;
    }
    m_btnCol = -1;
    m_btnRow = -1;
    return 0;
  }
  if (m_btnDown) {
    m_ctrl->OnCellTypeNotify(m_ID, col, row, UGCT_BUTTONCHOSEN, 0);
    m_btnDown = 0;
    m_btnCol = -1;
    m_btnRow = -1;
    m_ctrl->RedrawCell(col, row);
    return 1;
  }
  return 0;
}

// Reported as handled without recording a press, so the release that follows finds no pressed flag
// and does not choose a second time.
int CUGEllipsisType::OnDClicked(int, LONG, RECT*, POINT*) { return 1; }

int CUGEllipsisType::OnMouseMove(int, LONG, POINT* point, UINT flags) {
  if (!point || !(flags & MK_LBUTTON) || m_btnCol < 0) return 0;
  const int over = Inside(m_btnRect, *point) ? 1 : 0;
  if (over != m_btnDown) {
    m_btnDown = over;
    if (m_ctrl) m_ctrl->RedrawCell(m_btnCol, m_btnRow);
  }
  return 1;
}

void CUGEllipsisType::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  if ((cell->GetCellTypeEx() & UGCT_ELLIPSISHIDEBUTTON) && !current) {
    CUGCellType::OnDraw(dc, rect, col, row, cell, selected, current);
    return;
  }
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  RECT button{std::max<LONG>(inner.right - m_btnWidth, inner.left), inner.top, inner.right, inner.bottom};
  CUGCell face;
  face.SetBorder(m_btnDown && current ? UG_BDR_RECESSED : UG_BDR_RAISED);
  RECT faceInner;
  DrawBorder(dc, &button, &faceInner, &face);
  dc->FillSolidRect(&faceInner, TIV_AFX_DATA::GetData().clrGridTitleBack);
  CPen dark(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  CPen* old = dc->SelectObject(&dark);
  Line(dc, button.left - 1, button.top, button.left - 1, button.bottom);
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  dc->SelectObject(&black);
  const int cx = (button.left + button.right) / 2;
  const int y = button.top + (button.bottom - button.top) * 3 / 4;
  // Three dots, each one pixel wide and two high, stand three pixels apart. In a button from 0 to
  // 20 they cover rows 15 and 16.
  for (int k = -1; k <= 1; ++k) Line(dc, cx + 3 * k, y, cx + 3 * k, y + 2);
  dc->SelectObject(old);
  RECT text = inner;
  text.right = button.left;
  if (text.right > text.left) DrawText(dc, &text, 0, col, row, cell, selected, current);
}

// ---- Sort arrow -----------------------------------------------------------------------

CUGSortArrowType::CUGSortArrowType() {
  m_arrowWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  if (m_arrowWidth <= 0) m_arrowWidth = 16;
}
LPCSTR CUGSortArrowType::GetName() { return "Sort Arrow"; }
const UGID* CUGSortArrowType::GetUGID() { return &kSortArrowId; }

void CUGSortArrowType::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  dc->FillSolidRect(rect, cell->GetBackColor());
  const double scale = PrintScale(dc, m_dScaleFactor);
  const int width = static_cast<int>(m_arrowWidth * scale);
  RECT area{rect->right - width, rect->top, rect->right, rect->bottom};
  if (area.left < rect->left) area.left = rect->left;
  int l = width / 4;
  const int unit = std::max(1, static_cast<int>(scale));
  // The half size is a quarter of the arrow width but must also fit the height. A width of 16
  // gives 4; a cell 3 pixels high cuts that to 2, and one of 1 pixel gives 0 and no arrow.
  l = std::min(l, static_cast<int>(rect->bottom - rect->top) - unit);
  if (l > 0) {
    const int cx = (area.left + area.right) / 2;
    const int cy = (area.top + area.bottom) / 2;
    CPen black(PS_SOLID, unit, RGB(0, 0, 0));
    CPen white(PS_SOLID, unit, RGB(255, 255, 255));
    CPen* old = dc->SelectObject(&black);
    // Without the flag the arrow points down. Black on the top or left and white on the right or
    // bottom give it a sunken look.
    if (!(cell->GetCellTypeEx() & UGCT_SORTARROWUP)) {
      Line(dc, cx - l, cy - l, cx + l, cy - l);  // top edge
      Line(dc, cx - l, cy - l, cx, cy + l);      // left side
      dc->SelectObject(&white);
      Line(dc, cx + l, cy - l, cx, cy + l);  // right side
    } else {
      dc->SelectObject(&black);
      Line(dc, cx, cy - l, cx - l, cy + l);  // left side
      dc->SelectObject(&white);
      Line(dc, cx - l, cy + l, cx + l, cy + l);  // bottom edge
      Line(dc, cx, cy - l, cx + l, cy + l);      // right side
    }
    dc->SelectObject(old);
  }
  RECT text{rect->left, rect->top, area.left, rect->bottom};
  if (text.right > text.left) DrawText(dc, &text, 0, col, row, cell, selected, current);
}

// ---- Radio groups ---------------------------------------------------------------------

CUGRadioType::CUGRadioType() {
  m_canTextEdit = 0;
  m_pen1.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  m_pen2.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
}
CUGRadioType::~CUGRadioType() = default;
LPCSTR CUGRadioType::GetName() { return "Radio Button"; }
const UGID* CUGRadioType::GetUGID() { return &kRadioId; }

// The position of a line in the list is the option index that the cell number, the hit tests and
// the drawing share. The list is emptied first, and a null label counts as empty text.
int CUGRadioType::SplitOptions(LPCSTR label, CStringArray* options) {
  options->RemoveAll();
  tablekit_cells::TakeFedLines(label ? label : "", [options](const CString& line) {
    options->Add(line);
    return true;
  });
  return static_cast<int>(options->GetSize());
}

// Must give the same height that OnDraw uses for its rows, or clicks would land on a neighbouring
// option; both measure an X in the cell's font or the grid's default one. The result is at least 1
// because OnLClicked divides by it. Without a grid window the screen's device context is used.
int CUGRadioType::LineHeight(CUGCell* cell) {
  CFont* font = cell->GetFont();
  if (!font && m_ctrl && m_ctrl->m_GI) font = m_ctrl->m_GI->m_defFont;
  CClientDC dc(m_ctrl && m_ctrl->m_CUGGrid && m_ctrl->m_CUGGrid->GetSafeHwnd() ? m_ctrl->m_CUGGrid : nullptr);
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  const int height = dc.GetTextExtent("X").cy;
  if (old) dc.SelectObject(old);
  return std::max(1, height);
}

void CUGRadioType::Choose(int col, LONG row, int index) {
  if (!m_ctrl) return;
  m_ctrl->GetCell(col, row, &m_cell);
  // The cell is written and redrawn only when the choice changes, but the notification below goes
  // out each time, even when the same option is chosen again.
  if (static_cast<int>(m_cell.GetNumber()) != index) {
    m_cell.SetNumber(index);
    m_ctrl->SetCell(col, row, &m_cell);
    m_ctrl->RedrawCell(col, row);
  }
  m_ctrl->OnCellTypeNotify(m_ID, col, row, UGCT_BUTTONCHOSEN, index);
}

// Uses m_ctrl without a test, so callers have to check it first. It also fills the caller's cell,
// which they go on to use for the font or the current number.
int CUGRadioType::OptionsAt(int col, LONG row, CUGCell* cell) {
  m_ctrl->GetCellIndirect(col, row, cell);
  CStringArray options;
  return SplitOptions(cell->GetLabelText(), &options);
}

int CUGRadioType::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) {
  if (!updn || !rect || !point || !m_ctrl) return 0;
  CUGCell cell;
  const int count = OptionsAt(col, row, &cell);
  // The choice is made on the press, not on the release. With the top at 40, a line height of 16
  // and y = 75, 35 / 16 gives 2, the third option.
  const int index = (point->y - rect->top) / LineHeight(&cell);
  if (index < 0 || index >= count) return 0;
  Choose(col, row, index);
  return 1;
}

int CUGRadioType::OnKeyDown(int col, LONG row, UINT* key) {
  if (!key || *key != VK_SPACE || !m_ctrl) return 0;
  CUGCell cell;
  const int count = OptionsAt(col, row, &cell);
  if (count <= 0) return 0;
  int index = static_cast<int>(cell.GetNumber()) + 1;
  // The space bar steps to the next option and wraps round: with three options and number 2 the
  // next would be 3, so it becomes 0. A negative number in the cell also leads back to 0.
  if (index >= count || index < 0) index = 0;
  Choose(col, row, index);
  return 1;
}

void CUGRadioType::OnDraw(CDC* dc, RECT* rect, int, LONG, CUGCell* cell, int, int) {
  const auto [saved, fore] = StartRadioDraw(dc, rect, cell);
  CFont* font = cell->GetFont();
  if (!font && m_ctrl && m_ctrl->m_GI) font = m_ctrl->m_GI->m_defFont;
  if (font) dc->SelectObject(font);
  const int h = std::max<int>(1, dc->GetTextExtent("X").cy);
  CStringArray options;
  const int count = SplitOptions(cell->GetLabelText(), &options);
  const int chosen = static_cast<int>(cell->GetNumber());
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(fore);
  const short align = cell->GetAlignment();
  CBrush black(RGB(0, 0, 0)), white(RGB(255, 255, 255));
  dc->SelectObject(&m_pen1);
  for (int i = 0; i < count; ++i) {
    const int top = rect->top + i * h;
    // The circle is 6 pixels smaller than the row but never under 4. A row of 16 gives a circle of
    // 10, placed 3 pixels below the row's top.
    const int d = std::max(4, h - 6);
    RECT circle{rect->left + 3, top + (h - d) / 2, rect->left + 3 + d, top + (h - d) / 2 + d};
    dc->SelectObject(i == chosen ? &black : &white);
    dc->Ellipse(&circle);
    RECT text{circle.right + 3, top, rect->right, top + h};
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;
    if (align & UG_ALIGNCENTER)
      format |= DT_CENTER;
    else if (align & UG_ALIGNRIGHT)
      format |= DT_RIGHT;
    dc->DrawText(options[i], &text, format);
  }
  // Also takes the local brushes out of the device context before they are destroyed.
  dc->RestoreDC(saved);
}

LPCSTR CUGRadioTypeExt::GetName() { return "Extended Radio Button"; }

int CUGRadioTypeExt::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) {
  if (!updn || !rect || !point || !m_ctrl) return 0;
  CUGCell cell;
  const int count = OptionsAt(col, row, &cell);
  if (count <= 0) return 0;
  // The options share the cell's height evenly, and OnDraw must divide it in the same way. A
  // height of 50 with three options gives bands of 16; the two pixels left over at the bottom give
  // index 3 and are refused. The count is tested beforehand because it is the divisor.
  const int band = std::max<int>(1, (rect->bottom - rect->top) / count);
  const int index = (point->y - rect->top) / band;
  if (index < 0 || index >= count) return 0;
  Choose(col, row, index);
  return 1;
}

void CUGRadioTypeExt::OnDraw(CDC* dc, RECT* rect, int, LONG, CUGCell* cell, int, int) {
  const auto [saved, fore] = StartRadioDraw(dc, rect, cell);
  CStringArray options;
  const int count = SplitOptions(cell->GetLabelText(), &options);
  if (count > 0) {
    CFont* font = cell->GetFont();
    if (!font && m_ctrl && m_ctrl->m_GI) font = m_ctrl->m_GI->m_defFont;
    if (font) dc->SelectObject(font);
    CPen* border = cell->GetBorderColor();
    if (!border && m_ctrl && m_ctrl->m_GI) border = m_ctrl->m_GI->m_defBorderPen;
    if (border) dc->SelectObject(border);
    const int band = std::max<int>(1, (rect->bottom - rect->top) / count);
    const int chosen = static_cast<int>(cell->GetNumber());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(fore);
    for (int i = 0; i < count; ++i) {
      const int top = rect->top + i * band;
      if (i > 0) Line(dc, rect->left, top, rect->right, top);
      const int d = std::min(13, band - 2);
      RECT frame{rect->left + 3, top + (band - d) / 2, rect->left + 3 + d, top + (band - d) / 2 + d};
      dc->DrawFrameControl(&frame, DFC_BUTTON, DFCS_BUTTONRADIO | (i == chosen ? DFCS_CHECKED : 0));
      RECT text{frame.right + 4, top, rect->right, top + band};
      dc->DrawText(options[i], &text, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    }
  }
  dc->RestoreDC(saved);
}

// ---- Text indented as if it had a check box -------------------------------------------

void CUGNullCheckBoxType::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  inner.right += 1;
  const bool high = selected || CurrentHighlighted(m_ctrl, current);
  dc->FillSolidRect(&inner, high ? cell->GetHBackColor() : cell->GetBackColor());
  RECT text = inner;
  // Measured from the outer rectangle, so the text starts at the same place whatever the border's
  // width.
  text.left = rect->left + 24;
  if (cell->GetAlignment() & UG_ALIGNRIGHT) text.right -= m_ctrl && m_ctrl->m_GI ? m_ctrl->m_GI->m_margin : 4;
  if (text.right > text.left) DrawText(dc, &text, 0, col, row, cell, selected, current);
}
