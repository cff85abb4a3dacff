// Spin-button cells: two half-height buttons at one side of the cell that tell the grid's
// owner to step the value up or down.
#include "basekit/kitdata.h"
#include "tablekit/ctlcells.h"

// Draws an up and a down button at one side of a cell and turns presses on them into notifications
// to the grid's owner; the cell's value is not changed here. OnLClicked records the pressed cell,
// half and rectangle, OnMouseMove uses them to follow a drag, and OnDraw reads them to show the
// sunken half. ButtonRect places the buttons for both drawing and hit testing. The restyled spin
// adds hover tracking and its own button painting on top of this, and relies on the same press
// state.
IMPLEMENT_DYNAMIC(CUGSpinButtonType, CUGCellType)
IMPLEMENT_DYNAMIC(CUGCTCustomSpin, CUGSpinButtonType)

namespace {

const UGID kSpinId = {0x45858899, 0xD9EB, 0x11D5, {0x9B, 0x37, 0x00, 0x50, 0xBA, 0xD4, 0x4B, 0xCD}};

COLORREF ButtonColor() { return TIV_AFX_DATA::GetData().clrGridTitleBack; }

// An arrow of centred rows, widest row first from the base (rows given narrowest last).
void DrawArrow(CDC* dc, const RECT& area, bool up, const int* widths, int rows, COLORREF colour) {
  // With widths 6, 4, 2, 1 in an area from y 0 to 10, top is 3: an up arrow puts width 1 at y 3
  // and width 6 at y 6, and a down arrow the reverse.
  const int cx = (area.left + area.right) / 2;
  const int top = area.top + (area.bottom - area.top - rows) / 2;
  for (int i = 0; i < rows; ++i) {
    // Row i from the tip: up arrows have their tip on top.
    const int w = widths[rows - 1 - i];
    const int y = up ? top + i : top + rows - 1 - i;
    const int x = cx - w / 2;
    dc->FillSolidRect(x, y, w, 1, colour);
  }
}

}  // namespace

CUGSpinButtonType::CUGSpinButtonType() : m_btnWidth(::GetSystemMetrics(SM_CXVSCROLL)) {
  if (m_btnWidth <= 0) m_btnWidth = 16;
  m_pen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
  m_brush.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
}

CUGSpinButtonType::~CUGSpinButtonType() = default;

LPCSTR CUGSpinButtonType::GetName() { return "Spin Button"; }
const UGID* CUGSpinButtonType::GetUGID() { return &kSpinId; }

int CUGSpinButtonType::GetEditArea(RECT* rect) {
  if (!rect) return 1;
  // A non-zero m_side puts the buttons on the right, zero on the left. ButtonRect and OnDraw
  // follow the same rule, so the editor, the text and the buttons do not overlap.
  if (m_side)
    rect->right -= m_btnWidth + 1;
  else
    rect->left += m_btnWidth + 1;
  return 0;
}

RECT CUGSpinButtonType::ButtonRect(const RECT& cell, int width) const {
  RECT b = cell;
  // A cell narrower than the buttons gives them its whole width, so they never spill into the next
  // cell.
  if (width > cell.right - cell.left) width = cell.right - cell.left;
  if (m_side)
    b.left = cell.right - width;
  else
    b.right = cell.left + width;
  return b;
}

int CUGSpinButtonType::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) {
  // A release raises both halves and sends nothing, as the owner was already told on the press.
  if (!updn) {
    if (m_upPressed || m_downPressed) {
      m_upPressed = m_downPressed = 0;
      m_pressedHalf = 0;
      if (m_ctrl) m_ctrl->RedrawCell(m_pressedCol, m_pressedRow);
      return 1;
    }
    return 0;
  }
  if (!rect || !point) return 0;
  const RECT button = ButtonRect(*rect, m_btnWidth);
  if (point->x < button.left || point->x >= button.right) return 0;
  m_pressedCol = col;
  m_pressedRow = row;
  m_pressedRect = button;
  // The middle line belongs to the lower half: in a cell from 20 to 41 the middle is 30, so y 29
  // steps up and y 30 steps down.
  const int middle = rect->top + (rect->bottom - rect->top) / 2;
  LONG code;
  if (point->y < middle) {
    m_upPressed = 1;
    m_pressedHalf = 1;
    m_pressedRect.bottom = middle;
    code = UGCT_SPINUP;
  } else {
    m_downPressed = 1;
    m_pressedHalf = 2;
    m_pressedRect.top = middle;
    code = UGCT_SPINDOWN;
  }
  if (m_ctrl) {
    // Redrawn before the notification, so the button is already marked as pressed when the owner's
    // handler runs.
    m_ctrl->RedrawCell(col, row);
    m_ctrl->OnCellTypeNotify(m_ID, col, row, code, 0);
  }
  return 1;
}

int CUGSpinButtonType::OnDClicked(int col, LONG row, RECT* rect, POINT* point) {
  // Treats the second press of a quick pair as another press, so fast clicking does not lose
  // steps.
  return OnLClicked(col, row, 1, rect, point);
}

int CUGSpinButtonType::OnMouseMove(int col, LONG row, POINT* point, UINT flags) {
  if (!(flags & MK_LBUTTON) || !m_pressedHalf || !point) return 0;
  // m_pressedHalf outlasts leaving the button, so dragging back sinks the same half again, and
  // never the other one. No notification is sent while dragging.
  const bool over = col == m_pressedCol && row == m_pressedRow && ::PtInRect(&m_pressedRect, *point);
  const int up = over && m_pressedHalf == 1, down = over && m_pressedHalf == 2;
  if (up != m_upPressed || down != m_downPressed) {
    m_upPressed = up;
    m_downPressed = down;
    if (m_ctrl) m_ctrl->RedrawCell(m_pressedCol, m_pressedRow);
  }
  return 1;
}

void CUGSpinButtonType::DrawButtons(CDC* dc, const RECT& button, int pressedUp, int pressedDown) {
  const int middle = button.top + (button.bottom - button.top) / 2;
  const RECT halves[2] = {{button.left, button.top, button.right, middle},
                          {button.left, middle, button.right, button.bottom}};
  const bool printing = dc->IsPrinting();
  for (int i = 0; i < 2; ++i) {
    RECT h = halves[i];
    const bool pressed = i == 0 ? pressedUp : pressedDown;
    dc->FillSolidRect(&h, ButtonColor());
    dc->DrawEdge(&h, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // Buttons with a total height of 9 or less get faces and edges but no arrows.
    if (button.bottom - button.top <= 9) continue;
    if (printing) {
      const int cx = (h.left + h.right) / 2, cy = (h.top + h.bottom) / 2;
      // On paper the arrow is a polygon scaled to the button, since rows one device unit high
      // would be tiny there: a half 40 high gives s = 10.
      const int s = std::max<int>(2, (h.bottom - h.top) / 4);
      POINT tri[3];
      if (i == 0) {
        tri[0] = {cx, cy - s};
        tri[1] = {cx - s, cy + s};
        tri[2] = {cx + s, cy + s};
      } else {
        tri[0] = {cx, cy + s};
        tri[1] = {cx - s, cy - s};
        tri[2] = {cx + s, cy - s};
      }
      CBrush black(RGB(0, 0, 0));
      CBrush* oldBrush = dc->SelectObject(&black);
      dc->Polygon(tri, 3);
      // The old brush must be back in the device context before the local one is destroyed at the
      // end of this pass.
      dc->SelectObject(oldBrush);
    } else {
      static const int widths[4] = {6, 4, 2, 1};
      RECT area = h;
      if (pressed) ::OffsetRect(&area, 1, 1);
      DrawArrow(dc, area, i == 0, widths, 4, RGB(0, 0, 0));
    }
  }
}

void CUGSpinButtonType::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  if ((cell->GetCellTypeEx() & UGCT_CTL_BASEWHENNOTCURRENT) && cell->IsPropertySet(UGCELL_CELLTYPEEX_SET) &&
      !current) {
    CUGCellType::OnDraw(dc, rect, col, row, cell, selected, current);
    return;
  }
  m_dScaleFactor = dc->IsPrinting() ? m_dScaleFactor : 1.0;
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  const int width = static_cast<int>(m_btnWidth * m_dScaleFactor);
  const RECT button = ButtonRect(inner, width);
  // The press state belongs to the cell type, not to one cell, so it is matched against the cell
  // being drawn.
  const bool here = current && col == m_pressedCol && row == m_pressedRow;
  DrawButtons(dc, button, here && m_upPressed, here && m_downPressed);
  RECT text = inner;
  if (m_side)
    text.right = button.left;
  else
    text.left = button.right;
  DrawText(dc, &text, 0, col, row, cell, selected, current);
}

// ---- Restyled spin --------------------------------------------------------------------

CUGCTCustomSpin::CUGCTCustomSpin() {
  // The base constructor has already created both objects, and each wrapper holds a single handle,
  // so the old ones are freed first.
  m_pen.DeleteObject();
  m_brush.DeleteObject();
  m_pen.CreatePen(PS_SOLID, 1, ButtonColor());
  m_brush.CreateSolidBrush(RGB(230, 230, 230));
}

// Lets the base class follow a drag first, then tracks hovering whether or not a button is held.
// The base result is returned, so hovering alone does not count as handled.
int CUGCTCustomSpin::OnMouseMove(int col, LONG row, POINT* point, UINT flags) {
  int handled = CUGSpinButtonType::OnMouseMove(col, row, point, flags);
  if (!m_ctrl || !point) return handled;
  RECT cell;
  if (m_ctrl->GetCellRect(col, row, &cell) != UG_SUCCESS) return handled;
  const RECT button = ButtonRect(cell, m_btnWidth);
  const int middle = cell.top + (cell.bottom - cell.top) / 2;
  const bool inside = ::PtInRect(&button, *point) != 0;
  const int up = inside && point->y < middle, down = inside && point->y >= middle;
  // Redraws only when the hovered half changes, not on every mouse move.
  if (up != m_hoverUp || down != m_hoverDown) {
    m_hoverUp = up;
    m_hoverDown = down;
    m_ctrl->RedrawCell(col, row);
  }
  return handled;
}

// Pressed wins over hover: a pressed half is filled red and gets no highlight.
void CUGCTCustomSpin::DrawHalf(CDC* dc, const RECT& half, bool up, bool pressed, bool hover) {
  RECT r = half;
  dc->FillSolidRect(&r, pressed ? RGB(255, 0, 0) : RGB(230, 230, 230));
  dc->Draw3dRect(&r, RGB(112, 112, 112), RGB(77, 77, 77));
  if (hover && !pressed) {
    RECT in = r;
    ::InflateRect(&in, -1, -1);
    // The highlight needs room inside the outer frame: a half of 10 by 8 leaves 8 by 6 for the
    // inner frame and 6 by 4 for the fill.
    if (in.right - in.left > 2 && in.bottom - in.top > 2) dc->Draw3dRect(&in, RGB(178, 175, 175), RGB(232, 222, 222));
    ::InflateRect(&in, -1, -1);
    if (in.right - in.left > 0 && in.bottom - in.top > 0) dc->FillSolidRect(&in, RGB(213, 213, 213));
  }
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Picks the largest arrow that fits inside the frame, testing both dimensions: 16 by 7 gets 4
  // rows, but 16 by 6 only 3. The smallest halves get a single dot.
  int rows = 1;
  if (w >= 9 && h >= 7)
    rows = 4;
  else if (w > 7 && h > 5)
    rows = 3;
  else if (w > 5 && h > 4)
    rows = 2;
  // Odd widths keep each row symmetrical about the centre: 7 covers cx - 3 to cx + 3.
  static const int widths4[4] = {7, 5, 3, 1};
  static const int widths3[3] = {5, 3, 1};
  static const int widths2[2] = {3, 1};
  static const int widths1[1] = {1};
  const int* widths = rows == 4 ? widths4 : rows == 3 ? widths3 : rows == 2 ? widths2 : widths1;
  DrawArrow(dc, r, up, widths, rows, RGB(112, 112, 112));
}

void CUGCTCustomSpin::DrawButtons(CDC* dc, const RECT& button, int pressedUp, int pressedDown) {
  // Splits at the same rounding as the hit tests, so an odd extra row goes to the lower half.
  const int middle = button.top + (button.bottom - button.top) / 2;
  DrawHalf(dc, {button.left, button.top, button.right, middle}, true, pressedUp != 0, m_hoverUp != 0);
  DrawHalf(dc, {button.left, middle, button.right, button.bottom}, false, pressedDown != 0, m_hoverDown != 0);
}
