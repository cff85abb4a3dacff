// The stock check-box and arrow cell types.
#include <algorithm>

#include "basekit/kitdata.h"
#include "tablekit/ugctrl.h"

// Draws two kinds of grid cell, a check box with an optional label and a set of arrows, and turns
// clicks and the space bar into new check states. The state is kept in the cell as its number and
// the look as CellTypeEx style bits. Drawing and mouse handling both get the box from GetBoxRect.
// A change runs from NextState through SetCell and then out through OnCellTypeNotify. The pens and
// the pattern brush are shared by the check box objects and counted by m_sharedCount.
CPen* CUGCheckBoxType::m_lightPen = nullptr;
CPen* CUGCheckBoxType::m_shadowPen = nullptr;
CPen* CUGCheckBoxType::m_headingPen = nullptr;
CBrush* CUGCheckBoxType::m_patternBrush = nullptr;
CBitmap* CUGCheckBoxType::m_patternBitmap = nullptr;
int CUGCheckBoxType::m_sharedCount = 0;

namespace {
// Without the property the style is 0, which means a two-state framed box with a label, or a
// single right arrow.
LONG StyleOf(CUGCell* cell) { return cell->IsPropertySet(UGCELL_CELLTYPEEX_SET) ? cell->GetCellTypeEx() : 0; }

COLORREF BackOf(CUGCtrl* ctrl, CUGCell* cell, int selected, int current) {
  const bool highlight = selected || (current && ctrl && (ctrl->m_GI->m_currentCellMode & 2));
  return highlight ? cell->GetHBackColor() : cell->GetBackColor();
}

// A vertical run of pixels from y1 to y2 inclusive.
void VLine(CDC* dc, int x, int y1, int y2) {
  dc->MoveTo(x, y1);
  // LineTo leaves out its end point, so the target lies one pixel past y2; 4 to 6 paints rows 4, 5
  // and 6.
  dc->LineTo(x, y2 + 1);
}
}  // namespace

// ---- Check box ------------------------------------------------------------------------------

CUGCheckBoxType::CUGCheckBoxType() {
  m_canTextEdit = 0;
  m_canOverLap = 0;
  // The first live object builds the shared GDI objects and later ones only raise the count. Once
  // the count has fallen to zero, the next object builds them anew with the colours in force then.
  if (m_sharedCount++ == 0) {
    const COLORREF heading = TIV_AFX_DATA::GetData().clrGridTitleBack;
    m_lightPen = new CPen(PS_SOLID, 1, RGB(225, 225, 225));
    m_shadowPen = new CPen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    m_headingPen = new CPen(PS_SOLID, 1, heading);
    // An 8 x 8 checkerboard of the heading colour and the button highlight.
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    DWORD pixels[64];
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const COLORREF c = ((x + y) & 1) ? light : heading;
        // COLORREF keeps red in its lowest byte but a 32-bit bitmap pixel keeps blue there, so
        // RGB(1, 2, 3), which is 0x030201, is stored as 0x010203.
        pixels[y * 8 + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
      }
    m_patternBitmap = new CBitmap;
    m_patternBrush = new CBrush;
    // If either call fails the brush becomes null and OnDraw uses a plain fill instead. The bitmap
    // stays until the last destructor runs.
    if (!m_patternBitmap->CreateBitmap(8, 8, 1, 32, pixels) || !m_patternBrush->CreatePatternBrush(m_patternBitmap)) {
      delete m_patternBrush;
      m_patternBrush = nullptr;
    }
  }
}

CUGCheckBoxType::~CUGCheckBoxType() {
  if (--m_sharedCount == 0) {
    delete m_lightPen;
    delete m_shadowPen;
    delete m_headingPen;
    delete m_patternBrush;
    delete m_patternBitmap;
    m_lightPen = m_shadowPen = m_headingPen = nullptr;
    m_patternBrush = nullptr;
    m_patternBitmap = nullptr;
  }
}

// Returns 0 with *box filled, or 1 with *box untouched if the row is too low, so callers must test
// the result first. The side is the height less 6, at most 12: height 20 gives 12, 15 gives 9, and
// 11 gives 5, which is no box.
int CUGCheckBoxType::GetBoxRect(const RECT& rect, LONG style, short alignment, RECT* box) {
  const int height = rect.bottom - rect.top;
  const int s = std::min(12, height - 6);
  if (s < 6) return 1;
  int left = rect.left + 3, top = rect.top + (height - s) / 2;
  // Alignment moves the box only when it stands alone; beside a label it stays at the left,
  // because the text is placed to its right.
  if (style & UGCT_CHECKBOXBOXONLY) {
    if (alignment & UG_ALIGNCENTER)
      left = rect.left + (rect.right - rect.left) / 2 - s / 2;
    else if (alignment & UG_ALIGNRIGHT)
      left = rect.right - s - 6;
    if (alignment & UG_ALIGNTOP)
      top = rect.top + 3;
    else if (alignment & UG_ALIGNBOTTOM)
      top = rect.bottom - s - 6;
  }
  *box = RECT{left, top, left + s, top + s};
  return 0;
}

int CUGCheckBoxType::NextState(CUGCell* cell) const {
  const int state = static_cast<int>(cell->GetNumber());
  // Two-state cells go 0, 1, 0 and three-state cells 0, 1, 2, 0. A 2 held by a two-state cell
  // becomes 3 % 2 = 1.
  return (state + 1) % ((StyleOf(cell) & UGCT_CHECKBOX3STATE) ? 3 : 2);
}

int CUGCheckBoxType::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) {
  if (!m_ctrl || !rect || !point) return 0;
  m_ctrl->GetCellIndirect(col, row, &m_cell);
  if (m_cell.GetReadOnly() || updn) return 0;
  RECT box;
  if (GetBoxRect(*rect, StyleOf(&m_cell), m_cell.GetAlignment(), &box) != 0 || !::PtInRect(&box, *point)) return 0;
  const int state = NextState(&m_cell);
  m_cell.SetNumber(state);
  // The new state is stored before the notification, since a listener such as
  // CBaseGridCtrl::OnCellTypeNotify rereads the cells.
  m_ctrl->SetCell(col, row, &m_cell);
  m_ctrl->OnCellTypeNotify(m_ID, col, row, UGCT_CHECKBOXSET, state);
  m_ctrl->RedrawCell(col, row);
  return 1;
}

int CUGCheckBoxType::OnDClicked(int col, LONG row, RECT* rect, POINT* point) {
  return OnLClicked(col, row, 1, rect, point);
}

int CUGCheckBoxType::OnCharDown(int col, LONG row, UINT* key) {
  if (!m_ctrl || !key || *key != VK_SPACE) return 0;
  m_ctrl->GetCellIndirect(col, row, &m_cell);
  if (m_cell.GetReadOnly()) return 0;
  CUGCell stored;
  m_ctrl->GetCell(col, row, &stored);
  if (stored.GetReadOnly()) return 0;
  const int state = NextState(&stored);
  stored.SetNumber(state);
  m_ctrl->SetCell(col, row, &stored);
  m_ctrl->RedrawCell(col, row);
  m_ctrl->OnCellTypeNotify(m_ID, col, row, UGCT_CHECKBOXSET, state);
  return 1;
}

void CUGCheckBoxType::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  dc->FillSolidRect(&inner, BackOf(m_ctrl, cell, selected, current));
  const LONG style = StyleOf(cell);
  const int state = static_cast<int>(cell->GetNumber());
  RECT box;
  const bool hasBox = GetBoxRect(inner, style, cell->GetAlignment(), &box) == 0;
  if (hasBox) {
    const int s = box.right - box.left;
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&black);
    // LineTo skips its end pixel, so the top-right and bottom-left corners belong to topLeft and
    // no pixel is painted by both pens.
    auto frame = [&](CPen* topLeft, CPen* bottomRight, const RECT& r) {
      dc->SelectObject(topLeft);
      dc->MoveTo(r.left, r.bottom - 1);
      dc->LineTo(r.left, r.top);
      dc->LineTo(r.right, r.top);
      dc->SelectObject(bottomRight);
      dc->MoveTo(r.right - 1, r.top + 1);
      dc->LineTo(r.right - 1, r.bottom - 1);
      dc->LineTo(r.left, r.bottom - 1);
    };
    if (!(style & UGCT_CHECKBOXFLAT)) {
      const RECT inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
      // This test comes first, so a read-only or third-state box shows the pattern even if a red
      // or green style is set.
      if (state > 1 || cell->GetReadOnly()) {
        if (m_patternBrush)
          dc->FillRect(&inside, m_patternBrush);
        else
          dc->FillSolidRect(&inside, ::GetSysColor(COLOR_WINDOW));
      } else if (style & UGCT_CHECKBOXRED) {
        dc->FillSolidRect(&inside, RGB(223, 2, 2));
      } else if (style & UGCT_CHECKBOXGREEN) {
        dc->FillSolidRect(&inside, RGB(0, 255, 0));
      } else {
        dc->FillSolidRect(&inside, ::GetSysColor(COLOR_WINDOW));
      }
      if (style & UGCT_CHECKBOX3DRECESS) {
        frame(m_shadowPen, m_lightPen, box);
        frame(&black, m_headingPen, inside);
      } else if (style & UGCT_CHECKBOX3DRAISED) {
        frame(m_lightPen, &black, box);
        frame(m_headingPen, m_shadowPen, inside);
      } else {
        frame(&black, &black, box);
      }
    }
    if (state > 0) {
      dc->SelectObject(state == 1 ? &black : m_shadowPen);
      const int passes = s > 9 ? 2 : 1;
      for (int d = 0; d < passes; ++d) {
        if (style & UGCT_CHECKBOXCHECKMARK) {
          dc->MoveTo(box.left + 2 + d, box.top + s / 2);
          dc->LineTo(box.left + s / 3 + 1 + d, box.bottom - 3);
          dc->LineTo(box.right - 2 + d, box.top + 2);
        } else {
          dc->MoveTo(box.left + 2 + d, box.top + 2);
          dc->LineTo(box.right - 2 + d, box.bottom - 2);
          dc->MoveTo(box.right - 3 + d, box.top + 2);
          dc->LineTo(box.left + 1 + d, box.bottom - 2);
        }
      }
    }
    // The local pen must leave the dc before it is destroyed at the end of this block.
    dc->SelectObject(oldPen);
  }
  if (!(style & UGCT_CHECKBOXBOXONLY)) {
    RECT label = inner;
    // A 12-pixel box at inner.left + 3 puts the text at inner.left + 21. With no box the label
    // gets the whole inner rectangle.
    if (hasBox) label.left = box.left + (box.right - box.left) + 6;
    DrawTextOrLabel(1);
    DrawText(dc, &label, 0, col, row, cell, selected, current);
  }
}

// ---- Arrows ---------------------------------------------------------------------------------

void CUGArrowType::OnDraw(CDC* dc, RECT* rect, int, LONG, CUGCell* cell, int selected, int current) {
  RECT inner = *rect;
  DrawBorder(dc, rect, &inner, cell);
  dc->FillSolidRect(&inner, BackOf(m_ctrl, cell, selected, current));
  const int w = inner.right - inner.left, h = inner.bottom - inner.top;
  if (w < 4) return;
  const LONG style = StyleOf(cell);
  const int cx = inner.left + w / 2, cy = inner.top + h / 2;
  const bool printing = dc->IsPrinting() != FALSE;
  CPen pen(PS_SOLID, 1, printing ? RGB(0, 0, 0) : cell->GetTextColor());
  CBrush brush(RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  // One arrow of half-height 3 whose base stroke is at x, pointing right or left.
  auto arrow = [&](int x, bool right) {
    const int dir = right ? 1 : -1;
    if (printing) {
      const double k = m_dScaleFactor > 0 ? m_dScaleFactor : 1.0;
      POINT pts[3] = {{x, cy - static_cast<int>(3 * k)}, {x, cy + static_cast<int>(3 * k)},
                      {x + dir * static_cast<int>(3 * k), cy}};
      dc->Polygon(pts, 3);
      return;
    }
    // Four strokes of 7, 5, 3 and 1 pixels step from the base to the tip.
    for (int i = 0; i < 4; ++i) VLine(dc, x + dir * i, cy - 3 + i, cy + 3 - i);
  };
  if (style & UGCT_ARROWTRIANGLE) {
    // h = 20 and w = 30 give t = 8: strokes from cx - 4 to cx + 3 whose half-height falls from 8
    // to 1. A height or width under 6 draws nothing.
    const int t = std::min((h - 4) / 2, (w - 4) / 2);
    for (int i = 0; i < t; ++i) VLine(dc, cx - t / 2 + i, cy - t + i, cy + t - i);
  } else if (style & UGCT_ARROWDRIGHT) {
    arrow(cx + 2, true);
    arrow(cx - 4, true);
  } else if (style & UGCT_ARROWDLEFT) {
    arrow(cx + 4, false);
    arrow(cx - 2, false);
  } else if (style & UGCT_ARROWLEFT) {
    arrow(cx + 1, false);
  } else {
    arrow(cx - 1, true);
  }
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}
