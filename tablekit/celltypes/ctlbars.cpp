// Slider, progress-bar and pie-chart cells.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tablekit/ctlcells.h"

// Draws cells as sliders, progress bars and pie charts, and lets the mouse change the value of the
// slider and of the adjustable bar. Those two and the advanced bar's drawing read the value from
// the cell's text as a whole number held to 0 to 100, while the plain bar reads the cell's number.
// A press stores the cell and its rectangle in the type object; later moves use that record to
// write the new text and redraw until the release ends it. The pie cell's text names a block of
// other cells, whose texts give the slice sizes and whose highlight colours give the slice
// colours.
IMPLEMENT_DYNAMIC(CUGSliderType, CUGCellType)
IMPLEMENT_DYNAMIC(CUGProgressType, CUGCellType)
IMPLEMENT_DYNAMIC(CUGAdvProgressType, CUGCellType)
IMPLEMENT_DYNAMIC(CUGPieChartType, CUGCellType)

namespace {

const UGID kSliderId = {0x45858892, 0xD9EB, 0x11D5, {0x9B, 0x37, 0x00, 0x50, 0xBA, 0xD4, 0x4B, 0xCD}};
const UGID kProgressId = {0x4585888D, 0xD9EB, 0x11D5, {0x9B, 0x37, 0x00, 0x50, 0xBA, 0xD4, 0x4B, 0xCD}};
const UGID kAdvProgressId = {0x4585887F, 0xD9EB, 0x11D5, {0x9B, 0x37, 0x00, 0x50, 0xBA, 0xD4, 0x4B, 0xCD}};
const UGID kPieId = {0x4585888B, 0xD9EB, 0x11D5, {0x9B, 0x37, 0x00, 0x50, 0xBA, 0xD4, 0x4B, 0xCD}};

int Clamp100(long v) { return static_cast<int>(std::clamp<long>(v, 0, 100)); }

// Text placed in a rectangle by the cell's alignment bits (3 pixels in at the sides),
// drawn opaque and clipped to another rectangle.
void DrawPlacedText(CDC* dc, const RECT& place, const RECT& clip, const CString& text, short align,
                    COLORREF textColour, COLORREF backColour) {
  // An empty part is skipped, which lets callers pass both halves of a bar without testing for 0
  // or 100 percent.
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  // The position depends only on place, never on clip. Calls with the same place and different
  // clips therefore draw pieces of one text that line up exactly, each in its own colours.
  const CSize size = dc->GetTextExtent(text);
  int x, y;
  if (align & UG_ALIGNCENTER)
    x = place.left + (place.right - place.left - size.cx) / 2;
  else if (align & UG_ALIGNRIGHT)
    x = place.right - 3 - size.cx;
  else
    x = place.left + 3;
  if (align & UG_ALIGNVCENTER)
    y = place.top + (place.bottom - place.top - size.cy) / 2;
  else if (align & UG_ALIGNBOTTOM)
    y = place.bottom - size.cy;
  else
    y = place.top;
  const UINT oldAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);
  dc->SetTextColor(textColour);
  dc->SetBkColor(backColour);
  // ETO_OPAQUE fills the clip rectangle with the background colour, so this call paints the piece
  // of bar as well as the text on it.
  dc->ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, &clip, text, nullptr);
  dc->SetTextAlign(oldAlign);
}

long CellInteger(CUGCell* cell) {
  LPCSTR text = cell->GetText();
  // Reads the leading digits and ignores what follows: "45%" gives 45, while "abc" and a null text
  // give 0.
  return text ? std::strtol(text, nullptr, 10) : 0;
}

bool Highlighted(CUGCtrl* ctrl, int selected, int current) {
  // Without a grid the mode is taken as 1, where bit 2 is clear, so only a selected cell counts as
  // highlighted.
  const int cellMode = ctrl ? ctrl->m_GI->m_currentCellMode : 1;
  return selected || (current && (cellMode & 2));
}

}  // namespace

// ---- Slider ---------------------------------------------------------------------------

CUGSliderType::CUGSliderType() {
  m_blackPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  m_lightPen.CreatePen(PS_SOLID, 1, RGB(200, 200, 200));
  m_darkPen.CreatePen(PS_SOLID, 1, RGB(100, 100, 100));
  m_whitePen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  m_canTextEdit = 0;
}

CUGSliderType::~CUGSliderType() = default;
LPCSTR CUGSliderType::GetName() { return "Slider Control"; }
const UGID* CUGSliderType::GetUGID() { return &kSliderId; }

int CUGSliderType::ValueOf(CUGCell* cell) { return Clamp100(CellInteger(cell)); }

// The track is inset 3 pixels at either end, so the thumb stays inside the cell. In a cell 106
// pixels wide, 0 lies at left + 3, 50 at left + 53 and 100 at left + 103. OnMouseMove reverses
// this formula, so the two have to change together.
int CUGSliderType::ThumbX(const RECT& cell, int value) {
  return cell.left + (cell.right - cell.left - 6) * value / 100 + 3;
}

void CUGSliderType::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int, int) {
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  dc->FillSolidRect(&inner, cell->GetBackColor());
  const int width = inner.right - inner.left;
  // With 12 pixels or fewer there is no useful track, and only the border and background are
  // drawn.
  if (width - 6 <= 6) return;
  const int mid = (inner.top + inner.bottom) / 2;
  dc->FillSolidRect(inner.left + 3, mid - 1, width - 6, 1, RGB(0, 0, 0));
  dc->FillSolidRect(inner.left + 3, mid, width - 6, 1, RGB(200, 200, 200));
  dc->FillSolidRect(inner.left + 3, mid + 1, width - 6, 1, RGB(0, 0, 0));
  const int x = ThumbX(inner, ValueOf(cell));
  RECT thumb{x - 2, inner.top + 2, x + 3, inner.bottom - 2};
  if (thumb.bottom <= thumb.top) return;
  dc->FillSolidRect(&thumb, ::GetSysColor(COLOR_BTNFACE));
  dc->Draw3dRect(&thumb, RGB(255, 255, 255), RGB(100, 100, 100));
  (void)col;
  (void)row;
}

int CUGSliderType::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) {
  if (!updn) {
    // The release ends the drag and reports it as handled only if one was under way.
    const int was = m_dragging;
    m_dragging = 0;
    return was;
  }
  if (!rect || !point || !m_ctrl) return 0;
  CUGCell cell;
  m_ctrl->GetCellIndirect(col, row, &cell);
  const int x = ThumbX(*rect, ValueOf(&cell));
  // A drag starts only within 3 pixels of the thumb's centre. A press elsewhere on the track does
  // not move the thumb and is returned as not handled.
  if (std::abs(point->x - x) > 3) return 0;
  m_dragging = 1;
  m_dragCol = col;
  m_dragRow = row;
  // Moves bring only a point, so the rectangle is kept from the press. The moves also act on the
  // recorded cell and ignore the one passed to them, which lets the pointer wander over other
  // cells.
  m_dragRect = *rect;
  return 1;
}

int CUGSliderType::OnMouseMove(int, LONG, POINT* point, UINT flags) {
  if (!m_dragging || !(flags & MK_LBUTTON) || !point || !m_ctrl) return 0;
  const int width = m_dragRect.right - m_dragRect.left;
  if (width - 6 <= 0) return 1;
  // The clamp holds the value at 0 or 100 when the pointer passes the ends of the track. In a cell
  // 106 pixels wide, a point 53 pixels from the left gives 50 * 100 / 100 = 50.
  const int value = Clamp100((point->x - m_dragRect.left - 3) * 100L / (width - 6));
  CUGCell cell;
  m_ctrl->GetCell(m_dragCol, m_dragRow, &cell);
  // Text is written and the grid notified only when the value changes. A cell without text reads
  // as 0, so the second test makes sure that a drag to 0 is still stored there.
  if (ValueOf(&cell) != value || !cell.IsPropertySet(UGCELL_TEXT_SET)) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    m_ctrl->QuickSetText(m_dragCol, m_dragRow, text);
    m_ctrl->RedrawCell(m_dragCol, m_dragRow);
    m_ctrl->OnCellTypeNotify(m_ID, m_dragCol, m_dragRow, UGCT_SLIDER_MOVED, value);
  }
  return 1;
}

// ---- Plain progress bar ---------------------------------------------------------------

LPCSTR CUGProgressType::GetName() { return "Progress Bar"; }
const UGID* CUGProgressType::GetUGID() { return &kProgressId; }

void CUGProgressType::OnDraw(CDC* dc, RECT* rect, int, LONG, CUGCell* cell, int, int) {
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  const double number = cell->GetNumber();
  // NaN and infinity have no integer value, so they are replaced by 0 before the conversion.
  const int value = Clamp100(static_cast<long>(std::isfinite(number) ? number : 0));
  CString text;
  // The extended type must equal UGCT_PROGRESS_LABEL exactly, whereas the advanced bar tests it as
  // a bit among others.
  if (cell->GetCellTypeEx() == UGCT_PROGRESS_LABEL && cell->IsPropertySet(UGCELL_CELLTYPEEX_SET))
    text = cell->GetLabelText();
  else
    text.Format("%% %ld", static_cast<long>(value));
  CFont* old = cell->GetFont() ? dc->SelectObject(cell->GetFont()) : nullptr;
  dc->FillSolidRect(&inner, cell->GetBackColor());
  RECT bar = inner;
  bar.top += 1;
  bar.bottom -= 1;
  // In a bar 200 pixels wide, 35 percent puts the split at 70. The text is drawn once on either
  // side of it, so a letter lying across the split changes colour there.
  const int split = bar.left + (bar.right - bar.left) * value / 100;
  const short align = cell->GetAlignment();
  RECT done{bar.left, bar.top, split, bar.bottom}, rest{split, bar.top, bar.right, bar.bottom};
  DrawPlacedText(dc, bar, done, text, align, ::GetSysColor(COLOR_HIGHLIGHTTEXT), ::GetSysColor(COLOR_HIGHLIGHT));
  DrawPlacedText(dc, bar, rest, text, align, cell->GetTextColor(), cell->GetBackColor());
  if (old) dc->SelectObject(old);
}

// ---- Advanced progress bar ------------------------------------------------------------

CUGAdvProgressType::CUGAdvProgressType() {
  m_canTextEdit = 0;
  Preset(1);
}

CUGAdvProgressType::CUGAdvProgressType(int adjustable, int graduation, int preset) {
  m_canTextEdit = 0;
  m_canAdjust = adjustable ? 1 : 0;
  // An out-of-range step is pulled into 0 to 100 here, while SetGraduationLinePercent refuses it
  // and returns 1.
  m_graduation = std::clamp(graduation, 0, 100);
  Preset(preset);
}

CUGAdvProgressType::~CUGAdvProgressType() {
  delete[] m_bounds;
  delete[] m_colors;
}

LPCSTR CUGAdvProgressType::GetName() { return "Advanced Progress Bar"; }
const UGID* CUGAdvProgressType::GetUGID() { return &kAdvProgressId; }

// Discards the old sections and leaves the new entries unset, so the caller must fill both arrays
// completely before the next draw. m_sections has to stay equal to their length, because the
// setters and OnDraw use it as their limit. The count must be at least 1.
void CUGAdvProgressType::Reallocate(int count) {
  delete[] m_bounds;
  delete[] m_colors;
  m_sections = count;
  m_bounds = new int[static_cast<size_t>(count)];
  m_colors = new COLORREF[static_cast<size_t>(count)];
}

// 0 gives a single green section and 255 a gradient of a hundred; any other number gives the three
// sections ending at 50, 90 and 100.
void CUGAdvProgressType::Preset(int preset) {
  if (preset == 0) {
    Reallocate(1);
    m_bounds[0] = 100;
    m_colors[0] = RGB(0, 128, 0);
  } else if (preset == 255) {
    // Green through yellow to red in one-percent steps.
    Reallocate(100);
    for (int i = 0; i < 100; ++i) {
      m_bounds[i] = i + 1;
      // Red climbs over the first half and green falls over the second. Step 25 gives red 127 and
      // green 164, step 50 gives 255 and 200, and step 99 gives 255 and 0.
      const int r = i < 50 ? i * 255 / 50 : 255;
      const int g = i < 50 ? 128 + i * 72 / 50 : 200 - (i - 50) * 200 / 49;
      m_colors[i] = RGB(r, std::max(0, g), 0);
    }
  } else {
    Reallocate(3);
    m_bounds[0] = 50;
    m_bounds[1] = 90;
    m_bounds[2] = 100;
    m_colors[0] = RGB(0, 128, 0);
    m_colors[1] = RGB(200, 200, 0);
    m_colors[2] = RGB(255, 0, 0);
  }
}

int CUGAdvProgressType::SetNumberSections(int count) {
  if (count < 1 || count > 100) return 1;
  Reallocate(count);
  for (int i = 0; i < count; ++i) {
    m_bounds[i] = i * 100 / count;
    // Shades run evenly from 255 down to 100: four sections get 255, 204, 152 and 100. The test
    // for one section avoids a division by zero.
    const int shade = count > 1 ? 255 - i * 155 / (count - 1) : 255;
    m_colors[i] = RGB(shade, 0, 0);
  }
  // The last section always reaches the end of the bar.
  if (count == 1) m_bounds[0] = 100;
  return 0;
}

int CUGAdvProgressType::SetSectionPercent(int index, int percent) {
  if (index < 0 || index >= m_sections || percent > 100 || percent < 0) return 1;
  // A bound must lie above the one before it, but the one after it is not compared, so bounds are
  // best set from the first section to the last. Returns 1 when refused and 0 when stored, as the
  // other setters do.
  if (index > 0 && percent <= m_bounds[index - 1]) return 1;
  m_bounds[index] = percent;
  return 0;
}

int CUGAdvProgressType::SetSectionColor(int index, COLORREF color) {
  if (index < 0 || index >= m_sections) return 1;
  m_colors[index] = color;
  return 0;
}

int CUGAdvProgressType::SetGraduationLinePercent(int percent) {
  if (percent < 0 || percent > 100) return 1;
  m_graduation = percent;
  return 0;
}

int CUGAdvProgressType::SetCanAdjust(int flag) {
  if (!flag) return 1;
  m_canAdjust = 1;
  return 0;
}

// The number says which way the bar grows: 1 downwards, 2 to the right, 3 to the left, 4 upwards.
// Other numbers are refused and the old direction stays.
int CUGAdvProgressType::SetDirection(int direction) {
  if (direction < 1 || direction > 4) return 1;
  m_direction = direction;
  return 0;
}

int CUGAdvProgressType::SetMargin(int margin) {
  if (margin < 0) return 1;
  m_margin = margin;
  return 0;
}

// The margin is taken off across the direction of growth, so the length that stands for 100
// percent does not change. A margin that is too large gives an empty bar rather than an inverted
// one: with a height of 10 and a margin of 6, top is 6 and bottom goes from 4 to 6.
RECT CUGAdvProgressType::BarRect(const RECT& cell) const {
  RECT bar = cell;
  if (m_direction == 2 || m_direction == 3) {
    bar.top += m_margin;
    bar.bottom -= m_margin;
  } else {
    bar.left += m_margin;
    bar.right -= m_margin;
  }
  if (bar.bottom < bar.top) bar.bottom = bar.top;
  if (bar.right < bar.left) bar.right = bar.left;
  return bar;
}

int CUGAdvProgressType::ValueFromPoint(const RECT& cell, POINT point, bool snap) const {
  const RECT bar = BarRect(cell);
  long pos, length;
  switch (m_direction) {
    case 1: pos = point.y - bar.top; length = bar.bottom - bar.top; break;
    case 3: pos = bar.right - point.x; length = bar.right - bar.left; break;
    case 4: pos = bar.bottom - point.y; length = bar.bottom - bar.top; break;
    default: pos = point.x - bar.left; length = bar.right - bar.left; break;
  }
  // Guards the division below when the cell has no length in this direction.
  if (length <= 0) return 0;
  int value = Clamp100(pos * 100 / length);
  // Snapping makes the ends easy to hit with one click: 99 becomes 100 and 1 becomes 0. While
  // dragging it is off, so those values can be reached.
  if (snap) {
    if (value > 98) value = 100;
    if (value < 2) value = 0;
  }
  return value;
}

int CUGAdvProgressType::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) {
  if (!m_canAdjust) return 0;
  if (!updn) {
    const int was = m_pressed;
    m_pressed = 0;
    return was;
  }
  if (!rect || !point || !m_ctrl) return 0;
  // The press itself already sets the value, before any movement. It is stored as text because
  // OnDraw reads it back from there.
  const int value = ValueFromPoint(*rect, *point, true);
  m_pressed = 1;
  m_pressedCol = col;
  m_pressedRow = row;
  m_pressedRect = *rect;
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  m_ctrl->QuickSetText(col, row, text);
  m_ctrl->RedrawCell(col, row);
  return 1;
}

// Handled as another press, so the value follows the second of two quick clicks as well.
int CUGAdvProgressType::OnDClicked(int col, LONG row, RECT* rect, POINT* point) {
  return OnLClicked(col, row, 1, rect, point);
}

int CUGAdvProgressType::OnMouseMove(int, LONG, POINT* point, UINT flags) {
  if (!m_canAdjust || !m_pressed || !(flags & MK_LBUTTON) || !point || !m_ctrl) return 0;
  POINT p = *point;
  // The point is held inside the cell where the press began, so dragging past an edge gives the
  // value at that edge.
  p.x = std::clamp(p.x, m_pressedRect.left, m_pressedRect.right);
  p.y = std::clamp(p.y, m_pressedRect.top, m_pressedRect.bottom);
  char text[16];
  std::snprintf(text, sizeof text, "%d", ValueFromPoint(m_pressedRect, p, false));
  m_ctrl->QuickSetText(m_pressedCol, m_pressedRow, text);
  m_ctrl->RedrawCell(m_pressedCol, m_pressedRow);
  return 1;
}

void CUGAdvProgressType::OnDraw(CDC* dc, RECT* rect, int, LONG, CUGCell* cell, int selected, int current) {
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  const int value = Clamp100(CellInteger(cell));
  CString text;
  if ((cell->GetCellTypeEx() & UGCT_PROGRESS_LABEL) && cell->IsPropertySet(UGCELL_CELLTYPEEX_SET))
    text = cell->GetLabelText();
  else
    text.Format("%ld%%", static_cast<long>(value));
  CFont* old = cell->GetFont() ? dc->SelectObject(cell->GetFont()) : nullptr;
  const short align = cell->GetAlignment();
  const RECT bar = BarRect(inner);
  const bool horizontal = m_direction == 2 || m_direction == 3;
  const long length = horizontal ? bar.right - bar.left : bar.bottom - bar.top;
  // The band between two percentages along the direction.
  auto band = [&](int from, int to) {
    RECT b = bar;
    // Both ends are computed from the start of the bar, not from the previous band, so
    // neighbouring bands meet without gaps. At a length of 33, 0 to 50 covers 0 to 16 and 50 to
    // 100 covers 16 to 33.
    const long a = length * from / 100, z = length * to / 100;
    switch (m_direction) {
      case 1: b.top = bar.top + a; b.bottom = bar.top + z; break;
      case 3: b.right = bar.right - a; b.left = bar.right - z; break;
      case 4: b.bottom = bar.bottom - a; b.top = bar.bottom - z; break;
      default: b.left = bar.left + a; b.right = bar.left + z; break;
    }
    return b;
  };
  int start = 0;
  // Each section is painted up to its bound or the value, whichever is lower. With bounds 50, 90
  // and 100 and a value of 70, the first covers 0 to 50, the second 50 to 70, and the third is not
  // reached. A bound at or below the current start paints nothing.
  for (int i = 0; i < m_sections && start < value; ++i) {
    const int end = std::min(m_bounds[i], value);
    if (end > start) {
      const RECT b = band(start, end);
      dc->FillSolidRect(&b, m_colors[i]);
      // The text is placed in the whole inner area and clipped to the band, so the pieces from all
      // bands join into one line of text.
      DrawPlacedText(dc, inner, b, text, align, ::GetSysColor(COLOR_HIGHLIGHTTEXT), m_colors[i]);
      start = end;
    }
  }
  if (start < value) start = value;  // sections that end before the value leave it open
  if (value < 100) {
    const RECT b = band(value, 100);
    const COLORREF back = Highlighted(m_ctrl, selected, current) ? cell->GetHBackColor() : cell->GetBackColor();
    dc->FillSolidRect(&b, back);
    DrawPlacedText(dc, inner, b, text, align, cell->GetTextColor(), back);
  }
  // The bar leaves these strips out, so they would keep whatever was drawn there before.
  if (m_margin > 0) {
    if (horizontal) {
      dc->FillSolidRect(inner.left, inner.top, inner.right - inner.left, bar.top - inner.top, cell->GetBackColor());
      dc->FillSolidRect(inner.left, bar.bottom, inner.right - inner.left, inner.bottom - bar.bottom,
                        cell->GetBackColor());
    } else {
      dc->FillSolidRect(inner.left, inner.top, bar.left - inner.left, inner.bottom - inner.top, cell->GetBackColor());
      dc->FillSolidRect(bar.right, inner.top, inner.right - bar.right, inner.bottom - inner.top,
                        cell->GetBackColor());
    }
  }
  // Marks are drawn only on horizontal bars. The step must be above zero, or the loop below would
  // never end.
  if (horizontal && m_graduation > 0 && length > 0) {
    const int h = bar.bottom - bar.top;
    for (int m = 0; m < 100; m += m_graduation) {
      int tall = h / 4, wide = 1;
      // Only a step of 5 has marks of different sizes: 0 and 50 are half the bar's height and 3
      // pixels wide, 25 and 75 a third and 2 pixels, the rest a quarter and 1 pixel.
      if (m_graduation == 5) {
        if (m % 50 == 0) {
          tall = h / 2;
          wide = 3;
        } else if (m % 25 == 0) {
          tall = h / 3;
          wide = 2;
        }
      }
      const int x = m_direction == 3 ? static_cast<int>(bar.right - m * length / 100)
                                      : static_cast<int>(bar.left + m * length / 100);
      dc->FillSolidRect(x, bar.bottom - tall, wide, tall, RGB(0, 0, 0));
    }
  }
  if (old) dc->SelectObject(old);
}

// ---- Pie chart ------------------------------------------------------------------------

CUGPieChartType::CUGPieChartType() : m_swatchWidth(::GetSystemMetrics(SM_CXVSCROLL)) {
  if (m_swatchWidth <= 0) m_swatchWidth = 16;
}

LPCSTR CUGPieChartType::GetName() { return "Pie Chart"; }
const UGID* CUGPieChartType::GetUGID() { return &kPieId; }

int CUGPieChartType::SetSliceOffset(int offset) {
  if (offset > 64 || offset < 0) return 1;
  m_sliceOffset = offset;
  return 0;
}

// Keeps the editor off the colour swatch of the current cell, on the left or right as its extended
// type says.
int CUGPieChartType::GetEditArea(RECT* rect) {
  if (!rect || !m_ctrl) return 0;
  CUGCell cell;
  m_ctrl->GetCellIndirect(m_ctrl->GetCurrentCol(), m_ctrl->GetCurrentRow(), &cell);
  if (cell.IsPropertySet(UGCELL_CELLTYPEEX_SET) && (cell.GetCellTypeEx() & UGCT_PIE_SWATCHLEFT))
    rect->left += m_swatchWidth;
  else
    rect->right -= m_swatchWidth;
  return 0;
}

// Expects start column, start row, end column and end row, each followed by a newline, the last
// one too. "0\n0\n3\n9\n" means columns 0 to 3 and rows 0 to 9, which is 40 cells. The outputs are
// written only on success, so after a false result the caller must not use them.
bool CUGPieChartType::ParseBlock(LPCSTR text, int* startCol, LONG* startRow, int* endCol, LONG* endRow) {
  if (!text) return false;
  long values[4];
  const char* p = text;
  for (long& v : values) {
    char* end = nullptr;
    v = std::strtol(p, &end, 10);
    if (end == p || *end != '\n') return false;
    p = end + 1;
  }
  if (values[0] < 0 || values[1] < 0 || values[2] < values[0] || values[3] < values[1]) return false;
  const long cols = values[2] - values[0] + 1, rows = values[3] - values[1] + 1;
  // Columns and rows are checked one by one before they are multiplied, so the product is formed
  // only from two bounded numbers.
  if (cols > kMaxBlockCells || rows > kMaxBlockCells || cols * rows > kMaxBlockCells) return false;
  *startCol = static_cast<int>(values[0]);
  *startRow = values[1];
  *endCol = static_cast<int>(values[2]);
  *endRow = values[3];
  return true;
}

// Turns values into whole degrees that add up to 360. Negative, infinite and NaN values count as
// 0. For 1, 2 and 4 the truncated degrees are 51, 102 and 205, in all 358, and the last slice is
// raised to 207. Returns 0 without touching degrees when no value is positive; otherwise degrees
// needs room for count entries.
int CUGPieChartType::SliceDegrees(const double* values, int count, int* degrees) {
  double sum = 0;
  for (int i = 0; i < count; ++i)
    if (std::isfinite(values[i]) && values[i] > 0) sum += values[i];
  if (!(sum > 0)) return 0;
  int used = 0, last = -1;
  for (int i = 0; i < count; ++i) {
    const double v = std::isfinite(values[i]) && values[i] > 0 ? values[i] : 0;
    degrees[i] = static_cast<int>(v * 360 / sum);
    used += degrees[i];
    // Remembers the last entry with a real share, so the rounding remainder does not create a
    // slice for a zero at the end of the list.
    if (v > 0) last = i;
  }
  // The last slice closes the circle.
  if (last >= 0) degrees[last] += 360 - used;
  return count;
}

void CUGPieChartType::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  const LONG ex = cell->IsPropertySet(UGCELL_CELLTYPEEX_SET) ? cell->GetCellTypeEx() : 0;
  const double scale = dc->IsPrinting() ? m_dScaleFactor : 1.0;
  // In swatch mode the cell shows its text beside a box in its highlight colour. A chart takes its
  // slice colours from the same property, so the source cells can double as the legend.
  if (ex & UGCT_PIE_SWATCH) {
    RECT inner;
    DrawBorder(dc, rect, &inner, cell);
    const int w = std::min<int>(static_cast<int>(m_swatchWidth * scale), inner.right - inner.left);
    RECT swatch = inner, text = inner;
    if (ex & UGCT_PIE_SWATCHLEFT) {
      swatch.right = inner.left + w;
      text.left = swatch.right;
    } else {
      swatch.left = inner.right - w;
      text.right = swatch.left;
    }
    dc->FillSolidRect(&swatch, cell->GetBackColor());
    const int size = static_cast<int>(m_swatchWidth * scale);
    const int top = swatch.top + (swatch.bottom - swatch.top - size) / 2;
    RECT box{swatch.left + 2, std::max<LONG>(swatch.top, top), swatch.right - 2,
             std::min<LONG>(swatch.bottom, top + size)};
    if (box.right > box.left && box.bottom > box.top) dc->FillSolidRect(&box, cell->GetHBackColor());
    DrawText(dc, &text, 0, col, row, cell, selected, current);
    return;
  }
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  dc->FillSolidRect(&inner, cell->GetBackColor());
  if (!m_ctrl) return;
  int offset = m_sliceOffset;
  if ((ex & UGCT_PIE_OFFSET) && offset == 0) offset = 2;
  // The chart is shrunk by one pixel more than the distance by which slices are pushed outwards
  // below, so shifted slices stay inside the border.
  RECT pie = inner;
  ::InflateRect(&pie, -(offset + 2), -(offset + 2));
  if (m_keepRound) {
    const int w = pie.right - pie.left, h = pie.bottom - pie.top;
    const int side = std::min(w, h);
    pie.left += (w - side) / 2;
    pie.top += (h - side) / 2;
    pie.right = pie.left + side;
    pie.bottom = pie.top + side;
  }
  if (pie.right - pie.left < 2 || pie.bottom - pie.top < 2) return;
  int sc, ec;
  LONG sr, er;
  if (!ParseBlock(cell->GetText(), &sc, &sr, &ec, &er)) return;
  // The block may reach past the grid's last column or row and is cut to fit. If it starts beyond
  // them nothing is left and no chart is drawn.
  ec = std::min(ec, m_ctrl->GetNumberCols() - 1);
  er = std::min(er, m_ctrl->GetNumberRows() - 1);
  if (ec < sc || er < sr) return;
  std::vector<double> values;
  std::vector<COLORREF> colours;
  CUGCell source;
  // Slices follow the block column by column, from top to bottom. Text that is not a number counts
  // as 0 and gets no slice, but keeps its place so that values and colours stay in step.
  for (int c = sc; c <= ec; ++c)
    for (LONG r = sr; r <= er; ++r) {
      m_ctrl->GetCellIndirect(c, r, &source);
      LPCSTR t = source.GetText();
      values.push_back(t ? std::atof(t) : 0.0);
      colours.push_back(source.GetHBackColor());
    }
  std::vector<int> degrees(values.size(), 0);
  if (!SliceDegrees(values.data(), static_cast<int>(values.size()), degrees.data())) return;
  const double cx = (pie.left + pie.right) / 2.0, cy = (pie.top + pie.bottom) / 2.0;
  const double radius = (pie.right - pie.left) / 2.0;
  const double toRadians = 3.14159 / 180;
  int angle = 0;
  CPen* oldPen = static_cast<CPen*>(dc->SelectStockObject(BLACK_PEN));
  for (size_t i = 0; i < degrees.size(); ++i) {
    if (degrees[i] <= 0) continue;
    const int from = angle, to = angle + degrees[i];
    angle = to;
    int dx = 0, dy = 0;
    if (offset) {
      // Pushes the slice along its middle angle. With an offset of 2, a slice from 0 to 180
      // degrees has its middle at 90 and moves 3 pixels up; the minus sign is there because y
      // grows downwards on the screen.
      const double middle = (from + to) / 2.0 * toRadians;
      dx = static_cast<int>(std::lround(std::cos(middle) * (offset + 1)));
      dy = -static_cast<int>(std::lround(std::sin(middle) * (offset + 1)));
    }
    CBrush brush(colours[i]);
    CBrush* oldBrush = dc->SelectObject(&brush);
    // Angles run counter-clockwise from the right-hand side, the way Pie draws by default. The
    // points must move with the slice, since Pie measures its radial lines from the centre of the
    // shifted rectangle.
    const int x1 = static_cast<int>(std::lround(cx + radius * std::cos(from * toRadians))) + dx;
    const int y1 = static_cast<int>(std::lround(cy - radius * std::sin(from * toRadians))) + dy;
    const int x2 = static_cast<int>(std::lround(cx + radius * std::cos(to * toRadians))) + dx;
    const int y2 = static_cast<int>(std::lround(cy - radius * std::sin(to * toRadians))) + dy;
    // A single positive value takes all 360 degrees, so its start and end points fall together.
    // The ellipse draws it without a radial line.
    if (degrees[i] >= 360)
      dc->Ellipse(pie.left + dx, pie.top + dy, pie.right + dx, pie.bottom + dy);
    else
      dc->Pie(pie.left + dx, pie.top + dy, pie.right + dx, pie.bottom + dy, x1, y1, x2, y2);
    // The brush lives for one turn of the loop and must be deselected before it is destroyed.
    dc->SelectObject(oldBrush);
  }
  if (oldPen) dc->SelectObject(oldPen);
}
