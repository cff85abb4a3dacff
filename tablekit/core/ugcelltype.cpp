// The cell-type base and the default cell drawing.
#include <cstring>

#include "tablekit/ugctrl.h"

// Draws a grid cell and supplies the inert defaults that special cell types replace. OnDraw first
// decides whether an empty cell shows its own content or text running over from a cell further
// left. DrawBorder then paints the edges and returns the rectangle left inside them, and DrawText
// fills that rectangle and puts the bitmap, percent bar, text and frame into it. Printing takes
// the same two steps without the overrun text. Drawing works through the DC's selected font, pen
// and colours, so the order of the steps matters. The derived types at the end add just a name and
// an identifier.
IMPLEMENT_DYNAMIC(CUGCellType, CObject)
IMPLEMENT_DYNAMIC(CUGDropListType, CUGCellType)
IMPLEMENT_DYNAMIC(CUGCheckBoxType, CUGCellType)
IMPLEMENT_DYNAMIC(CUGArrowType, CUGCellType)

namespace {
// The four identifiers differ only in the last hex digit of their first field, so a comparison has
// to include that field.
const UGID kNormalId = {0x1667A6A1, 0xF746, 0x11D0, {0x9C, 0x7F, 0x00, 0x80, 0xC8, 0x3F, 0x71, 0x2F}};
const UGID kDropListId = {0x1667A6A0, 0xF746, 0x11D0, {0x9C, 0x7F, 0x00, 0x80, 0xC8, 0x3F, 0x71, 0x2F}};
const UGID kCheckBoxId = {0x1667A6A2, 0xF746, 0x11D0, {0x9C, 0x7F, 0x00, 0x80, 0xC8, 0x3F, 0x71, 0x2F}};
const UGID kArrowId = {0x1667A6A3, 0xF746, 0x11D0, {0x9C, 0x7F, 0x00, 0x80, 0xC8, 0x3F, 0x71, 0x2F}};

// Scratch cell for the text that spills in from a left neighbour (GUI thread only).
CUGCell& SpillCell() {
  // One object serves every draw. OnDraw fills it through GetCellOverlapInfo and uses it up in
  // DrawText before returning, so a second use in between would replace the text being drawn.
  static CUGCell cell;
  return cell;
}

// Height of the DC's current font, remembered for the last font asked about.
int FontHeight(CDC* dc) {
  static HGDIOBJ lastFont = nullptr;
  static int lastHeight = 0;
  HGDIOBJ font = ::GetCurrentObject(dc->m_hDC, OBJ_FONT);
  // A null handle is measured every time: lastFont also starts as null, and treating the two as
  // equal would return the initial height of 0.
  if (font != lastFont || !font) {
    TEXTMETRIC tm{};
    dc->GetOutputTextMetrics(&tm);
    lastFont = font;
    lastHeight = tm.tmHeight;
  }
  return lastHeight;
}

// The drawing format of a one-line text by its horizontal alignment; r, the text's rectangle,
// keeps 3 pixels from the side the text is aligned to (none when centred).
UINT SingleLineFormat(int align, RECT& r) {
  // Changes r in place, so callers pass a copy of the cell's rectangle. The centre bit wins when
  // the right bit is set too. A right-aligned r from 10 to 110 comes back as 10 to 107.
  UINT format = DT_NOPREFIX | DT_WORDBREAK;
  if (align & UG_ALIGNCENTER) {
    format |= DT_CENTER;
  } else if (align & UG_ALIGNRIGHT) {
    format |= DT_RIGHT;
    r.right -= 3;
  } else {
    r.left += 3;
  }
  return format;
}

// LineTo leaves out its end point, so a line from L to R covers the pixels L to R - 1. The border
// code relies on this when it passes the exclusive right and bottom edges.
void Line(CDC* dc, int x1, int y1, int x2, int y2) {
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
}
}  // namespace

CUGCellType::CUGCellType() = default;
CUGCellType::~CUGCellType() = default;

LPCSTR CUGCellType::GetName() { return "Normal Cell Type (default)"; }
const UGID* CUGCellType::GetUGID() { return &kNormalId; }
// The rectangle is left unwritten here, so a caller can't read an edit area from it after this
// default.
int CUGCellType::GetEditArea(RECT*) { return 0; }
int CUGCellType::SetOption(LONG, LONG) { return UG_NA; }
// The output value stays untouched, so it holds nothing new when UG_NA comes back.
int CUGCellType::GetOption(LONG, LONG*) { return UG_NA; }
int CUGCellType::OnLClicked(int, LONG, int, RECT*, POINT*) { return 0; }
int CUGCellType::OnRClicked(int, LONG, int, RECT*, POINT*) { return 0; }
int CUGCellType::OnDClicked(int, LONG, RECT*, POINT*) { return 0; }
int CUGCellType::OnKeyDown(int, LONG, UINT*) { return 0; }
int CUGCellType::OnKeyUp(int, LONG, UINT*) { return 0; }
int CUGCellType::OnCharDown(int, LONG, UINT*) { return 0; }
int CUGCellType::OnMouseMove(int, LONG, POINT*, UINT) { return 0; }
int CUGCellType::OnDrawFocusRect(CDC*, RECT*, int, LONG) { return 0; }
void CUGCellType::OnSetFocus(int, LONG, CUGCell*) {}
void CUGCellType::OnKillFocus(int, LONG, CUGCell*) {}
void CUGCellType::OnChangedCellWidth(int, LONG, int*) {}
void CUGCellType::OnChangingCellWidth(int, LONG, int*) {}
void CUGCellType::OnChangedCellHeight(int, LONG, int*) {}
void CUGCellType::OnChangingCellHeight(int, LONG, int*) {}
void CUGCellType::OnScrolled(int, LONG, CUGCell*) {}
int CUGCellType::OnSystemChange() { return 0; }
LONG CUGCellType::OnNotify(LONG) { return 0; }

void CUGCellType::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  if (dc->IsPrinting()) {
    OnDrawPrint(dc, rect, col, row, cell, selected, current);
    return;
  }
  RECT inner;
  CUGGridInfo* gi = m_ctrl ? m_ctrl->m_GI : nullptr;
  // A cell with text of its own is not covered by a neighbour's, and an empty cell must itself
  // permit the overlap. The cheap tests stand before GetCellOverlapInfo, which has to query the
  // data source and measure text.
  if (gi && gi->m_enableCellOverLap && cell->GetTextLength() == 0 && CanOverLap(cell)) {
    int startCol = 0;
    CUGCell& spill = SpillCell();
    int offset = GetCellOverlapInfo(dc, col, row, &startCol, &spill);
    // A negative offset tells how far to the left the text begins; 0 means nothing runs in and the
    // cell is drawn normally. The border still comes from this cell, while text, font and colours
    // come from the spill cell.
    if (offset < 0) {
      DrawBorder(dc, rect, &inner, cell);
      DrawText(dc, &inner, offset, col, row, &spill, selected, current);
      return;
    }
  }
  DrawBorder(dc, rect, &inner, cell);
  DrawText(dc, &inner, 0, col, row, cell, selected, current);
}

void CUGCellType::OnDrawPrint(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  DrawText(dc, &inner, 0, col, row, cell, selected, current);
}

// Passes 0 for selected and current, so DrawText picks the normal colours and not the highlight
// ones.
void CUGCellType::OnPrint(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell) {
  OnDraw(dc, rect, col, row, cell, 0, 0);
}

int CUGCellType::CanOverLap(CUGCell* cell) {
  // An alignment set on the cell decides alone, even if an extended style or a join is set as
  // well. Without one, either of those two rules the overlap out. The test is applied to the empty
  // cell and to the cell the text comes from.
  if (cell->IsPropertySet(UGCELL_ALIGNMENT_SET)) return (cell->GetAlignment() & UG_ALIGNLEFT) ? m_canOverLap : 0;
  if (!cell->IsPropertySet(UGCELL_CELLTYPEEX_SET) && !cell->IsPropertySet(UGCELL_JOIN_SET)) return m_canOverLap;
  return 0;
}

// Returns 0 for no overlap, or minus the distance from the start of the text's column to the start
// of col. With columns 2 and 3 being 50 and 60 wide and a text in column 2 that needs 150, asking
// for column 4 gives -110.
int CUGCellType::GetCellOverlapInfo(CDC* dc, int col, LONG row, int* startCol, CUGCell* spill) {
  if (!m_ctrl) return 0;
  CUGGridInfo* gi = m_ctrl->m_GI;
  if (!gi->m_enableCellOverLap || !gi->m_defDataSource) return 0;
  // The data source counts columns in data order, which can differ from the visible order, hence
  // the translation here and the search back below.
  int prev = m_ctrl->GetColTranslation(col);
  if (gi->m_defDataSource->GetPrevNonBlankCol(&prev, row) != UG_SUCCESS) return 0;
  // Back from the data column to the visible column.
  int visible = prev;
  for (int c = 0; c < gi->m_numberCols; ++c)
    if (gi->m_colInfo[c].colTranslation == prev) {
      visible = c;
      break;
    }
  // After columns are rearranged, the data source's previous column may stand to the right of this
  // one on screen; text can't run in from there.
  if (visible >= col || visible < 0) return 0;
  m_ctrl->GetCellIndirect(visible, row, spill);
  CFont* old = nullptr;
  if (spill->GetFont()) old = dc->SelectObject(spill->GetFont());
  LPCSTR text = spill->GetText();
  int textWidth = text ? dc->GetTextExtent(text, static_cast<int>(std::strlen(text))).cx : 0;
  if (old) dc->SelectObject(old);
  const int need = gi->m_margin + textWidth;
  // Text that fits its own column doesn't spill: with a margin of 5 and a text 70 wide, a column
  // of 80 is enough for the 75 needed.
  if (gi->ColWidth(visible) >= need) return 0;
  CUGCellType* type = m_ctrl->GetCellType(spill->GetCellType());
  if (!type || !type->CanOverLap(spill)) return 0;
  int sum = 0;
  for (int c = visible; c < col; ++c) {
    sum += gi->ColWidth(c);
    // Gives up when the text ends before the column next to col. With widths 50, 60 and 40 and a
    // need of 100, the sum reaches 110 after the second column, so the fourth gets nothing.
    if (c < col - 1 && sum > need) return 0;
  }
  // Every column between must be empty for the text to reach this one.
  if (!dc->IsPrinting()) m_dScaleFactor = 1.0;
  *startCol = visible;
  // Column widths are summed unscaled and then multiplied by the factor, which was just set to 1.0
  // for the screen. A printing factor of 2.5 turns 110 into -275.
  return -static_cast<int>(sum * m_dScaleFactor);
}

void CUGCellType::DrawBorder(CDC* dc, RECT* rect, RECT* inner, CUGCell* cell) {
  const bool classic = m_ctrl && m_ctrl->m_GI->m_useSystemColors;
  DrawBorderCommon(dc, rect, inner, cell, classic);
}

void CUGCellType::DrawBorderLine(CDC* dc, RECT* rect, RECT* inner, CUGCell* cell) {
  DrawBorderCommon(dc, rect, inner, cell, false);
}

void CUGCellType::DrawBorderCommon(CDC* dc, RECT* rect, RECT* inner, CUGCell* cell, bool classic) {
  *inner = *rect;
  CUGGridInfo* gi = m_ctrl ? m_ctrl->m_GI : nullptr;
  bool excel = gi && gi->m_enableExcelBorders;
  const bool hasBorder = cell->IsPropertySet(UGCELL_BORDERSTYLE_SET) != 0;
  if (!hasBorder && !excel) return;
  const short border = cell->GetBorder();
  // A recessed or raised edge replaces the default right and bottom lines.
  if (border & (UG_BDR_RECESSED | UG_BDR_RAISED)) excel = false;
  const bool bottomLine = cell->IsDrawBottomLine() != 0;
  if (!classic && !(border & 0x3FFF) && !bottomLine) return;  // grid lines are the layer's

  CPen* gridPen = gi ? gi->m_defBorderPen : nullptr;
  CPen* pen = cell->GetBorderColor() ? cell->GetBorderColor() : gridPen;
  CPen* old = pen ? dc->SelectObject(pen) : nullptr;
  int l = 0, t = 0, r = 0, b = 0;
  const int L = rect->left, T = rect->top, R = rect->right, B = rect->bottom;

  if ((border & 0x000F) || (classic && excel) || bottomLine) {
    if (border & UG_BDR_LTHIN) {
      Line(dc, L, T, L, B);
      l += 1;
    }
    if (border & UG_BDR_TTHIN) {
      Line(dc, L, T, R, T);
      t += 1;
    }
    if ((border & UG_BDR_RTHIN) || (classic && excel)) {
      // A default right line takes the grid's pen even if the cell has its own border colour; the
      // cell's pen is selected again right after it.
      if (!(border & UG_BDR_RTHIN) && gridPen) dc->SelectObject(gridPen);
      Line(dc, R - 1, T, R - 1, B);
      if (pen) dc->SelectObject(pen);
      r += 1;
    }
    if ((border & UG_BDR_BTHIN) || bottomLine || (classic && excel)) {
      // Only classic mode switches to the grid's pen here, so a bottom line requested by the cell
      // in the other mode keeps the cell's pen.
      if (classic && !(border & UG_BDR_BTHIN) && gridPen) dc->SelectObject(gridPen);
      Line(dc, L, B - 1, R, B - 1);
      if (pen) dc->SelectObject(pen);
      b += 1;
    }
  }
  // Bits 1, 2, 4 and 8 stand for left, top, right and bottom. With R = 100, r = 1 and width 2, the
  // right side is drawn at x = 98 and 97, then r becomes 3. The insets grow after the loop because
  // the loop still computes with the old ones.
  auto sides = [&](int bits, int width) {
    for (int i = 0; i < width; ++i) {
      if (bits & 1) Line(dc, L + l + i, T, L + l + i, B);
      if (bits & 2) Line(dc, L, T + t + i, R, T + t + i);
      if (bits & 4) Line(dc, R - 1 - r - i, T, R - 1 - r - i, B);
      if (bits & 8) Line(dc, L, B - 1 - b - i, R, B - 1 - b - i);
    }
    if (bits & 1) l += width;
    if (bits & 2) t += width;
    if (bits & 4) r += width;
    if (bits & 8) b += width;
  };
  if (border & 0x00F0) sides((border >> 4) & 0xF, 2);
  if (border & 0x0F00) sides((border >> 8) & 0xF, 3);
  if ((border & (UG_BDR_RECESSED | UG_BDR_RAISED)) && CUGCtrl::m_threeDDarkPen && CUGCtrl::m_threeDLightPen) {
    const int depth = gi ? gi->m_threeDHeight : 1;
    CPen* topLeft = (border & UG_BDR_RECESSED) ? CUGCtrl::m_threeDDarkPen : CUGCtrl::m_threeDLightPen;
    CPen* bottomRight = (border & UG_BDR_RECESSED) ? CUGCtrl::m_threeDLightPen : CUGCtrl::m_threeDDarkPen;
    // Each pass draws a ring one pixel further in. The bottom and right lines come second and so
    // own the two corners they share with the top and left lines.
    for (int i = 0; i < depth; ++i) {
      dc->SelectObject(topLeft);
      Line(dc, L + l + i, T + t + i, L + l + i, B - b - i);
      Line(dc, L + l + i, T + t + i, R - r - i, T + t + i);
      dc->SelectObject(bottomRight);
      Line(dc, R - 1 - r - i, T + t + i, R - 1 - r - i, B - b - i);
      Line(dc, L + l + i, B - 1 - b - i, R - r - i, B - 1 - b - i);
    }
    l += depth;
    t += depth;
    r += depth;
    b += depth;
  }
  if (old) dc->SelectObject(old);
  inner->left = L + l;
  inner->top = T + t;
  inner->right = R - r;
  inner->bottom = B - b;
}

// Temporarily moves rect's edges and puts them back before the frame is drawn. The cell's font and
// the text and background colours remain set in the DC when it returns.
void CUGCellType::DrawText(CDC* dc, RECT* rect, int offset, int, LONG, CUGCell* cell, int selected, int current) {
  CUGGridInfo* gi = m_ctrl ? m_ctrl->m_GI : nullptr;
  const LONG saveLeft = rect->left, saveRight = rect->right;
  const LONG ex = cell->GetCellTypeEx();
  LPCSTR text;
  if (m_drawLabelText || ex == UGCT_NORMALLABELTEXT)
    text = cell->GetLabelText();
  else
    text = cell->GetText();
  // An empty string instead of null lets the code below run as usual, which still has to paint the
  // background of a cell without text.
  if (!text) text = "";
  const int length = static_cast<int>(std::strlen(text));
  const short align = cell->GetAlignment();
  // Must come before FontHeight below, which measures whatever font the DC holds at that moment.
  if (cell->GetFont()) dc->SelectObject(cell->GetFont());

  bool highlight;
  const int multiSelect = gi ? gi->m_multiSelectFlag : 0;
  const int cellMode = gi ? gi->m_currentCellMode : 1;
  // With multiple selection off, the current cell can be highlighted without being selected, if
  // bit 2 of the cell mode is set. Without a control the mode is 1, so only the selected argument
  // counts.
  if (!multiSelect)
    highlight = selected || (current && (cellMode & 2));
  else
    highlight = selected != 0;
  COLORREF back;
  if (highlight) {
    dc->SetTextColor(cell->GetHTextColor());
    back = cell->GetHBackColor();
  } else {
    dc->SetTextColor(cell->GetTextColor());
    back = cell->GetBackColor();
  }
  dc->SetBkColor(back);

  const bool percentBar = !cell->IsPropertySet(UGCELL_BITMAP_SET) && !cell->IsPropertySet(UGCELL_FRAMEFILL_SET) &&
                          cell->IsPropertySet(UGCELL_PERCENTBAR_SET);
  if (cell->IsPropertySet(UGCELL_BITMAP_SET)) {
    COLORREF bitmapBack = cell->IsPropertySet(UGCELL_FRAMEFILL_SET) ? cell->GetFillColor() : back;
    // The bitmap's strip is taken off the left, so the fill and the text that follow keep to the
    // remaining width.
    rect->left += DrawBitmap(dc, cell->GetBitmap(), rect, bitmapBack);
  } else if (cell->IsPropertySet(UGCELL_FRAMEFILL_SET)) {
    // FillSolidRect leaves its colour as the DC's background colour, so the opaque text output
    // below paints the same fill again.
    dc->FillSolidRect(rect, cell->GetFillColor());
  } else if (percentBar) {
    RECT bar = *rect;
    if (cell->GetPercentGap()) ::InflateRect(&bar, -1, -1);
    const int w = bar.right - bar.left, h = bar.bottom - bar.top, p = cell->GetPercentValue();
    // The bar grows from the right, left, top or bottom in this order of cases. At 25 percent, a
    // width of 200 gives a bar of 50.
    switch (cell->IsAlignBar()) {
      case 0: bar.left = bar.right - p * w / 100; break;
      case 1: bar.right = bar.left + p * w / 100; break;
      case 2: bar.bottom = bar.top + p * h / 100; break;
      default: bar.top = bar.bottom - p * h / 100; break;
    }
    dc->FillSolidRect(rect, back);
    dc->FillSolidRect(&bar, cell->GetPercentBarColor());
    dc->SetBkColor(back);
  }

  const int margin = gi ? gi->m_margin : 4;
  const bool multiLine = (ex & UGCT_NORMALMULTILINE) && cell->IsPropertySet(UGCELL_CELLTYPEEX_SET);
  const bool ellipsis = (ex & UGCT_NORMALELLIPSIS) && cell->IsPropertySet(UGCELL_CELLTYPEEX_SET);
  // The text is placed by the DC's text alignment, so it is measured once, where it is
  // drawn; the height comes from the font's metrics.
  const int textHeight = FontHeight(dc);
  int x, y;
  UINT textAlign = TA_LEFT | TA_TOP;
  // x is a reference point whose meaning follows textAlign: middle, right end or left end of the
  // text. Only left-aligned text uses the overlap offset.
  if (align & UG_ALIGNCENTER) {
    x = rect->left + (rect->right - rect->left) / 2;
    textAlign = TA_CENTER | TA_TOP;
  } else if (align & UG_ALIGNRIGHT) {
    x = rect->right - margin;
    textAlign = TA_RIGHT | TA_TOP;
  } else {
    x = rect->left + margin + offset;
  }
  if (align & UG_ALIGNVCENTER)
    y = rect->top + (rect->bottom - rect->top - textHeight + 1) / 2;
  else if (align & UG_ALIGNBOTTOM)
    y = rect->bottom - textHeight - 1;
  else
    y = rect->top + 1;
  // Widens the painted and clipped area over the neighbour's last pixel column, so running text
  // has no gap where the two cells meet.
  if (offset < 0) rect->left -= 1;

  if (!multiLine && !ellipsis) {
    if (!percentBar) {
      // A single call fills the rectangle and draws the clipped text. The old alignment must
      // return because the DC's DrawText expects text placed from the top left.
      const UINT oldAlign = dc->SetTextAlign(textAlign);
      dc->ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, rect, text, static_cast<UINT>(length), nullptr);
      dc->SetTextAlign(oldAlign);
    } else {
      RECT r = *rect;
      const UINT format = SingleLineFormat(align, r);
      // Transparent mode keeps the bar visible behind the letters.
      int oldMode = dc->SetBkMode(TRANSPARENT);
      dc->DrawText(text, length, &r, format | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
      dc->SetBkMode(oldMode);
    }
  } else if (multiLine) {
    RECT r = *rect;
    if (align & UG_ALIGNRIGHT)
      r.right -= margin + offset;
    else if (!(align & UG_ALIGNCENTER))
      r.left += margin + offset;
    // Output of no characters with ETO_OPAQUE just fills the rectangle with the background colour;
    // the text then goes on top. Wrapped text starts at the top, as DT_VCENTER works for single
    // lines only.
    dc->ExtTextOut(0, 0, ETO_OPAQUE, rect, "", 0, nullptr);
    UINT format = DT_NOPREFIX | DT_WORDBREAK;
    if (align & UG_ALIGNCENTER) format |= DT_CENTER;
    if (align & UG_ALIGNRIGHT) format |= DT_RIGHT;
    dc->DrawText(text, length, &r, format);
  } else {
    dc->ExtTextOut(0, 0, ETO_OPAQUE, rect, "", 0, nullptr);
    RECT r = *rect;
    UINT format = SingleLineFormat(align, r);
    if (align & UG_ALIGNVCENTER) {
      r.top += 3;
      format |= DT_VCENTER;
    }
    dc->DrawText(text, length, &r, format | DT_END_ELLIPSIS | DT_SINGLELINE);
  }

  // The frame has to enclose the whole cell again, including the bitmap's strip and without the
  // extra pixel for running text.
  rect->left = saveLeft;
  rect->right = saveRight;
  if (cell->IsPropertySet(UGCELL_FRAMEFILL_SET)) {
    CBrush frame(cell->GetFrameColor());
    dc->FrameRect(rect, &frame);
  }
}

// Returns the width used at the left, margins included, or 0 when there is no bitmap, so DrawText
// can add the result to rect->left directly.
int CUGCellType::DrawBitmap(CDC* dc, CBitmap* bitmap, RECT* rect, COLORREF back) {
  if (!bitmap || !bitmap->GetSafeHandle()) return 0;
  BITMAP bm{};
  bitmap->GetBitmap(&bm);
  const double scale = dc->IsPrinting() ? m_dScaleFactor : 1.0;
  const int m = static_cast<int>(m_bitmapMargin * scale);
  int w = static_cast<int>(bm.bmWidth * scale), h = static_cast<int>(bm.bmHeight * scale);
  const int available = rect->bottom - rect->top - 2 * m;
  bool shrunk = false;
  // A bitmap too tall for the cell is reduced in proportion: with 18 pixels available, one of 36
  // by 36 gets percent = 50 and becomes 18 by 18.
  if (available < h && h > 0) {
    int percent = available > 0 ? available * 100 / h : 0;
    w = w * percent / 100;
    h = available > 0 ? available : 0;
    shrunk = true;
  }
  int drawn = w;
  if (drawn > rect->right - rect->left - 2 * m) drawn = rect->right - rect->left - 2 * m;
  if (drawn < 0) drawn = 0;
  RECT strip = *rect;
  strip.right = rect->left + 2 * m + drawn;
  // The strip is painted before the copy because a raster operation other than SRCCOPY can combine
  // the bitmap with the pixels already there.
  dc->SetBkColor(back);
  dc->ExtTextOut(0, 0, ETO_OPAQUE, &strip, "", 0, nullptr);
  CDC memory;
  if (drawn > 0 && h > 0 && memory.CreateCompatibleDC(dc)) {
    CBitmap* old = memory.SelectObject(bitmap);
    const DWORD rop = m_ctrl ? m_ctrl->GetBitmapDrawROPMode() : SRCCOPY;
    if (shrunk)
      dc->StretchBlt(rect->left + m, rect->top + m, drawn, h, &memory, 0, 0, bm.bmWidth, bm.bmHeight, rop);
    else
      dc->BitBlt(rect->left + m, rect->top + (rect->bottom - rect->top - h) / 2, drawn, h, &memory, 0, 0, rop);
    // A bitmap can be selected into only one memory DC at a time, so it is released here for the
    // next draw.
    memory.SelectObject(old);
  }
  return drawn + 2 * m;
}

void CUGCellType::GetBestSize(CDC* dc, CSize* size, CUGCell* cell) {
  CFont* font = cell->GetFont();
  if (!font && m_ctrl) font = m_ctrl->m_GI->m_defFont;
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  LPCSTR text = cell->GetText();
  // Stands in for empty text, so an empty cell without a bitmap measures 9 by 5.
  CSize extent(3, 3);
  if (text && *text) extent = dc->GetTextExtent(text, static_cast<int>(std::strlen(text)));
  size->cx = extent.cx + 6;
  size->cy = extent.cy + 2;
  if (CBitmap* bitmap = cell->GetBitmap()) {
    BITMAP bm{};
    bitmap->GetBitmap(&bm);
    // Adds the width the bitmap would have at a height of 7, plus 6: an image of 32 by 16 adds 14
    // + 6 = 20. The height test avoids a division by zero.
    if (bm.bmHeight > 0) size->cx += 7 * bm.bmWidth / bm.bmHeight + 6;
  }
  if (old) dc->SelectObject(old);
}

// ---- Built-in types registered after the normal type -------------------------------------

LPCSTR CUGDropListType::GetName() { return "DropList"; }
const UGID* CUGDropListType::GetUGID() { return &kDropListId; }

LPCSTR CUGCheckBoxType::GetName() { return "CheckBox"; }
const UGID* CUGCheckBoxType::GetUGID() { return &kCheckBoxId; }

LPCSTR CUGArrowType::GetName() { return "Side Arrows"; }
const UGID* CUGArrowType::GetUGID() { return &kArrowId; }
