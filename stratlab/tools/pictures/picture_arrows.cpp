// The arrows and triangles: the chart DC's mark primitives at the anchor, and the outline a
// drag shows, by the direction the picture points (w and h the picture rectangle's size).
#include "stratlab/series/drawdc.h"
#include "stratlab/tools/pictures/pictures.h"

namespace {

enum Direction { kUp, kDown, kLeft, kRight };

void Outline(CDC* pDC, Direction direction, int x, int y, const CRect& picture) {
  const int w = picture.Width(), h = picture.Height();
  switch (direction) {
    case kUp: pDC->Rectangle(x - w / 2, y - 1, x + w / 2 + 1, y + h); break;
    case kDown: pDC->Rectangle(x - w / 2, y - h + 1, x + w / 2 + 1, y + 2); break;
    case kLeft: pDC->Rectangle(x - 1, y - h / 2, x + w, y + h / 2 + 1); break;
    case kRight: pDC->Rectangle(x - w + 1, y - h / 2, x + 2, y + h / 2 + 1); break;
  }
}

}  // namespace

IMPLEMENT_DYNCREATE(CPicUpArrow, CPicAssistTool)

CPicUpArrow::CPicUpArrow(CSubCanvas* pSubCanvas) : CPicAssistTool(TOOL_KIND_UP_ARROW, pSubCanvas) {}

void CPicUpArrow::DrawPicture(CDC* pDC, int x, int y) { m_rcPicture = CDrawDC::DrawUpArrow(pDC, x, y, m_nHeadSize, m_nLength); }

void CPicUpArrow::DrawDragOutline(CDC* pDC) { Outline(pDC, kUp, m_ScreenPoints[0], m_ScreenPoints[1], m_rcPicture); }

IMPLEMENT_DYNCREATE(CPicDnArrow, CPicAssistTool)

CPicDnArrow::CPicDnArrow(CSubCanvas* pSubCanvas) : CPicAssistTool(TOOL_KIND_DOWN_ARROW, pSubCanvas) {}

void CPicDnArrow::DrawPicture(CDC* pDC, int x, int y) { m_rcPicture = CDrawDC::DrawDownArrow(pDC, x, y, m_nHeadSize, m_nLength); }

void CPicDnArrow::DrawDragOutline(CDC* pDC) { Outline(pDC, kDown, m_ScreenPoints[0], m_ScreenPoints[1], m_rcPicture); }

IMPLEMENT_DYNCREATE(CPicLtArrow, CPicAssistTool)

CPicLtArrow::CPicLtArrow(CSubCanvas* pSubCanvas) : CPicAssistTool(TOOL_KIND_LEFT_ARROW, pSubCanvas) {}

void CPicLtArrow::DrawPicture(CDC* pDC, int x, int y) { m_rcPicture = CDrawDC::DrawLeftArrow(pDC, x, y, m_nHeadSize, m_nLength); }

void CPicLtArrow::DrawDragOutline(CDC* pDC) { Outline(pDC, kLeft, m_ScreenPoints[0], m_ScreenPoints[1], m_rcPicture); }

IMPLEMENT_DYNCREATE(CPicRtArrow, CPicAssistTool)

CPicRtArrow::CPicRtArrow(CSubCanvas* pSubCanvas) : CPicAssistTool(TOOL_KIND_RIGHT_ARROW, pSubCanvas) {}

void CPicRtArrow::DrawPicture(CDC* pDC, int x, int y) { m_rcPicture = CDrawDC::DrawRightArrow(pDC, x, y, m_nHeadSize, m_nLength); }

void CPicRtArrow::DrawDragOutline(CDC* pDC) { Outline(pDC, kRight, m_ScreenPoints[0], m_ScreenPoints[1], m_rcPicture); }

IMPLEMENT_DYNCREATE(CPicUpTriangle, CPicAssistTool)

CPicUpTriangle::CPicUpTriangle(CSubCanvas* pSubCanvas) : CPicAssistTool(TOOL_KIND_UP_TRIANGLE, pSubCanvas) {}

void CPicUpTriangle::DrawPicture(CDC* pDC, int x, int y) { m_rcPicture = CDrawDC::DrawUpTriangle(pDC, x, y, m_nHeadSize, m_nLength); }

void CPicUpTriangle::DrawDragOutline(CDC* pDC) { Outline(pDC, kUp, m_ScreenPoints[0], m_ScreenPoints[1], m_rcPicture); }

IMPLEMENT_DYNCREATE(CPicDnTriangle, CPicAssistTool)

CPicDnTriangle::CPicDnTriangle(CSubCanvas* pSubCanvas) : CPicAssistTool(TOOL_KIND_DOWN_TRIANGLE, pSubCanvas) {}

void CPicDnTriangle::DrawPicture(CDC* pDC, int x, int y) { m_rcPicture = CDrawDC::DrawDownTriangle(pDC, x, y, m_nHeadSize, m_nLength); }

void CPicDnTriangle::DrawDragOutline(CDC* pDC) { Outline(pDC, kDown, m_ScreenPoints[0], m_ScreenPoints[1], m_rcPicture); }

IMPLEMENT_DYNCREATE(CPicLtTriangle, CPicAssistTool)

CPicLtTriangle::CPicLtTriangle(CSubCanvas* pSubCanvas) : CPicAssistTool(TOOL_KIND_LEFT_TRIANGLE, pSubCanvas) {}

void CPicLtTriangle::DrawPicture(CDC* pDC, int x, int y) { m_rcPicture = CDrawDC::DrawLeftTriangle(pDC, x, y, m_nHeadSize, m_nLength); }

void CPicLtTriangle::DrawDragOutline(CDC* pDC) { Outline(pDC, kLeft, m_ScreenPoints[0], m_ScreenPoints[1], m_rcPicture); }

IMPLEMENT_DYNCREATE(CPicRtTriangle, CPicAssistTool)

CPicRtTriangle::CPicRtTriangle(CSubCanvas* pSubCanvas) : CPicAssistTool(TOOL_KIND_RIGHT_TRIANGLE, pSubCanvas) {}

void CPicRtTriangle::DrawPicture(CDC* pDC, int x, int y) { m_rcPicture = CDrawDC::DrawRightTriangle(pDC, x, y, m_nHeadSize, m_nLength); }

void CPicRtTriangle::DrawDragOutline(CDC* pDC) { Outline(pDC, kRight, m_ScreenPoints[0], m_ScreenPoints[1], m_rcPicture); }
