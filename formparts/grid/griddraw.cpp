// The grid's preview.
#include <algorithm>
#include <cmath>
#include <vector>

#include "formparts/grid.h"
#include "platform/afxwin.h"

namespace formparts {
namespace {

// Used for both edge colours of Draw3dRect, which makes the frame flat instead of raised.
constexpr COLORREF kFrame = 0x00666666;
// Coordinates are held to this range, far outside any device yet safe to add to.
constexpr long long kFar = 1 << 28;

// The cast cannot lose anything, because 2^28 and its negative both fit an int.
int Held(long long value) { return static_cast<int>(std::clamp(value, -kFar, kFar)); }

// factor x value, truncated, held to the coordinate range (a factor that is not a number
// gives 0).
long long Scaled(float factor, LONG value) {
  // The product is formed in double, so a finite float times a LONG cannot overflow; just an
  // infinite or NaN factor reaches the next test.
  const double scaled = static_cast<double>(factor) * value;
  if (!std::isfinite(scaled)) return scaled > 0 ? kFar : (scaled < 0 ? -kFar : 0);
  return static_cast<long long>(std::clamp(scaled, -static_cast<double>(kFar), static_cast<double>(kFar)));
}

}  // namespace

// The factors stay in the members, so later calls without factors draw at this scale too.
void CBaseGrid::DrawObject(CDC* pDC, CRect rect, float fHorizontal, float fVertical) {
  m_fHorizontalScale = fHorizontal;
  m_fVerticalScale = fVertical;
  DrawObject(pDC, rect);
}

void CBaseGrid::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  // RestoreDC brings back the caller's clip region, text colour and background mode, all changed
  // below.
  const int saved = pDC->SaveDC();
  CRect clip = rect;
  clip.InflateRect(1, 1);
  CRgn region;
  region.CreateRectRgnIndirect(&clip);
  // The device context takes a copy of the region, so the object can be deleted while the clip is
  // still in force.
  pDC->SelectClipRgn(&region);
  pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_WINDOW));
  DrawGrid(pDC, rect);
  pDC->Draw3dRect(&rect, kFrame, kFrame);
  region.DeleteObject();
  pDC->RestoreDC(saved);
}

void CBaseGrid::DrawGrid(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  CFont font;
  font.CreateFontIndirect(&m_logFont);
  CFont* oldFont = pDC->SelectObject(&font);
  pDC->SetTextColor(GetTextColor());
  pDC->SetBkMode(TRANSPARENT);
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, m_clrLine);
  CPen* oldPen = pDC->SelectObject(&pen);

  // The height is truncated once and then multiplied, which keeps all rows equally tall. A height
  // of 17 at 1.1 gives 18, so row 10 starts 180 below the top, not 187.
  const long long height = Scaled(m_fVerticalScale, m_nDefaultRowHeight);
  const LONG columns = GetFullColCount();
  std::vector<long long> left(static_cast<size_t>(std::max<LONG>(columns, 0)));
  std::vector<long long> right(left.size());
  long long x = rect.left;
  for (size_t j = 0; j < left.size(); ++j) {
    left[j] = x;
    right[j] = std::clamp(x + Scaled(m_fHorizontalScale, GetCellWidth(static_cast<LONG>(j))), -kFar, kFar);
    x = right[j];
  }

  const LONG rows = static_cast<LONG>(m_arCells.GetSize());
  auto rowTop = [&](LONG r) { return std::clamp(rect.top + r * height, -kFar, kFar); };
  // Rows run from last to first, so where neighbours touch the same pixels the upper row is drawn
  // last.
  for (LONG r = rows; r-- > 0;) {
    const long long top = rowTop(r);
    const long long bottom = rowTop(r + 1);
    // A negative factor puts bottom above top, hence min and max.
    if (std::min(top, bottom) > rect.bottom + 1 || std::max(top, bottom) < rect.top - 1) continue;  // clipped away
    auto* row = static_cast<CBaseGridCell*>(m_arCells.GetAt(r));
    const LONG cells = std::min(columns, CBaseGridCell::BlockLength(row));
    for (LONG c = 0; c < cells; ++c) {
      CBaseGridCell* cell = CBaseGridCell::BlockCell(row, c);
      // Cells of a merged block are left to the loop over m_arMerge below.
      if (cell->GetMerge() == nullptr)
        cell->DrawCell(pDC, CRect(Held(left[c]), Held(top), Held(right[c]), Held(bottom)));
    }
  }

  for (INT_PTR i = 0; i < m_arMerge.GetSize(); ++i) {
    const auto* block = static_cast<const _MERGECELL*>(m_arMerge.GetAt(i));
    if (!IsInside(*block)) continue;  // the setters never leave one outside
    CBaseGridCell* corner = GetCellBase(block->nStartCol, block->nStartRow);
    corner->DrawCell(pDC, CRect(Held(left[block->nStartCol]), Held(rowTop(block->nStartRow)),
                                Held(right[block->nEndCol]), Held(rowTop(block->nEndRow + 1))));
  }

  // Below the last row the column lines are carried on to the bottom of the rectangle.
  const long long end = rowTop(rows);
  if (end < rect.bottom) {
    for (size_t j = 0; j < right.size(); ++j) {
      pDC->MoveTo(Held(right[j]), Held(end));
      pDC->LineTo(Held(right[j]), rect.bottom);
    }
  }

  // A pen or font must be out of the device context before it is deleted.
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldFont);
  pen.DeleteObject();
  font.DeleteObject();
}

}  // namespace formparts
