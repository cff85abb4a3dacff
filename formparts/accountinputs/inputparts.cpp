#include "accountinputs/inputparts.h"

#include "formparts/drawing.h"
#include "platform/afxwin.h"

namespace formparts::inputparts {

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kComboHeight = 20;
constexpr int kButtonWidth = 20;
}  // namespace

void DrawWhiteBox(CDC* pDC, const CRect& rect) {
  CBaseDrawHelper::Draw3DSunkenFrameBox(pDC, rect, kWhite);
}

void DrawPickerBox(CDC* pDC, const CRect& rect) {
  DrawWhiteBox(pDC, CRect(rect.left, rect.top, rect.right, rect.top + kComboHeight));
  if (rect.left + kButtonWidth < rect.right)
    CBaseDrawHelper::DrawDnTriangle(pDC, CPoint(rect.right - 14, rect.top + 11), CSize(5, 5));
}

}  // namespace formparts::inputparts
