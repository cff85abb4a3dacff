#include <algorithm>
#include <cstring>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/elliott/elliot_wave_sheet.h"
#include "stratlab/tools/elliott/elliott_wave.h"

IMPLEMENT_DYNCREATE(CElliottWave2, CHelpTool)

namespace {

constexpr UINT kNameString = 33070;  // "ElliotWave 2点" in field 1

}  // namespace

CElliottWave2::CElliottWave2(CSubCanvas* pSubCanvas) : CTwoPointTool(kToolKindElliottWave2) {
  // Restoring answers 1 either way.
  SetRestoreRedraw(TOOL_RESTORE_REDRAW_RESTORED, true);
  SetNameString(kNameString);
  m_nHitPart = TOOL_HIT_SECOND;
  m_bValueTipEnabled = 0;
  InitDrawnTool(1, pSubCanvas);
  LoadElliottWaveStyle(&m_Style, 0);
}

CElliottWave2::~CElliottWave2() { DeletePens(); }

void CElliottWave2::MakePens() {
  DeletePens();
  MakePenPair(PS_SOLID, m_Style.weight + 1, static_cast<COLORREF>(m_Style.color), &m_hPen, &m_hDragPen);
}

void CElliottWave2::DeletePens() { DeleteGdiHandles(&m_hPen, &m_hDragPen); }

void CElliottWave2::DrawLabel(CDC* pDC, POINT previous, POINT point, const CRect& pane) {
  int lines = 0;
  const CString text = ElliottLabelText(this, m_Style, YToValue(point.y), YToValue(previous.y),
                                        AngleOf(point.x, point.y, previous.x, previous.y), &lines);
  if (text.IsEmpty()) return;
  CRect box = ElliottLabelRect(previous, point, pDC->GetTextExtent(text), lines, pane);
  const COLORREF before = pDC->SetTextColor(static_cast<COLORREF>(m_Style.color));
  const int mode = pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(text, &box, DT_WORDBREAK | DT_VCENTER | DT_CENTER);
  pDC->SetBkMode(mode);
  pDC->SetTextColor(before);
}

void CElliottWave2::DrawDragImage(CDC* pDC) {
  if (!pDC) return;
  const bool ownPens = m_hPen == nullptr;
  if (ownPens) MakePens();
  POINT a{m_ScreenPoints[0], m_ScreenPoints[1]}, b{m_ScreenPoints[2], m_ScreenPoints[3]};
  if (b.x < a.x) std::swap(a, b);
  m_Legs.clear();
  const std::vector<ELLIOTT_LEG> legs = ElliottLegs(a, b, m_Style.ratios);
  const CRect pane = GetClipRect();
  const bool labels = m_bLabelsVisible == 1 && m_Style.showLabels != 0;
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_XORPEN);
  for (int pass = 0; pass < 2; ++pass) {
    CPen* before = pDC->SelectObject(CPen::FromHandle(pass == 0 ? m_hDragPen : m_hPen));
    pDC->MoveTo(a.x, a.y);
    pDC->LineTo(b.x, b.y);
    if (labels) {
      DrawLabel(pDC, a, a, pane);
      DrawLabel(pDC, a, b, pane);
    }
    for (const ELLIOTT_LEG& leg : legs) {
      pDC->MoveTo(leg.x1, leg.y1);
      pDC->LineTo(leg.x2, leg.y2);
      if (labels) DrawLabel(pDC, POINT{leg.x1, leg.y1}, POINT{leg.x2, leg.y2}, pane);
    }
    pDC->SelectObject(before);
  }
  m_Legs = legs;
  EndClip(pDC);
  if (ownPens) DeletePens();
}

void CElliottWave2::Draw(CDC* pDC) {
  int x1 = 0, x2 = 0;
  if (!pDC || !KeysToX(m_llStartKey, &x1, m_llEndKey, &x2)) return;
  SetScreenPoints(x1, ValueToY(m_fStartPrice), x2, ValueToY(m_fEndPrice));
  MakePens();
  DrawDragImage(pDC);
  DeletePens();
}

CDrawObject* CElliottWave2::HitTest(CPoint point) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!StoredPointsAround(point, &x1, &y1, &x2, &y2)) return nullptr;
  const int g = std::max(static_cast<int>(m_Style.weight), 3);
  if (HitPointHandle(point, g, x1, y1, x2, y2)) return this;
  const CPoint start(x1, y1), end(x2, y2);
  bool on = CPtInRegion::PtOnSegment(start, end, point, g);
  for (size_t i = 0; !on && i < m_Legs.size(); ++i)
    on = CPtInRegion::PtOnSegment(CPoint(m_Legs[i].x1, m_Legs[i].y1), CPoint(m_Legs[i].x2, m_Legs[i].y2), point, g);
  if (!on) return nullptr;
  m_nHitPart = TOOL_HIT_BODY;
  return this;
}

int CElliottWave2::SetColor(COLORREF clr, CCanvas* pCanvas) {
  return RecolorOnView(&m_Style.color, clr, pCanvas);
}

void CElliottWave2::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  if (auto* source = CopyPointsOf<CElliottWave2>(pSource, fOffsetFactor)) m_Style = source->m_Style;
}

void CElliottWave2::SnapMove(int* pPoint, const int* pReference, int* pDx, int* pDy, int) {
  CHelpTool::SnapMove(pPoint, pReference, pDx, pDy, 0);
}

int CElliottWave2::EditProperty(CCanvas* pCanvas) {
  m_Style.values[0] = m_fStartPrice;
  m_Style.values[1] = m_fEndPrice;
  CElliotWaveSheet sheet(GetDisplayName(), this, pCanvas, 0);
  sheet.m_Style = m_Style;
  if (sheet.DoModal() != IDOK) return 0;
  m_Style = sheet.m_Style;
  SetPrices(m_Style.values[0], m_Style.values[1]);
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

void CElliottWave2::Serialize(CArchive& ar) {
  CTwoPointTool::Serialize(ar);
  if (ar.IsStoring()) {
    WritePoints(ar);
    ar.Write(&m_Style, kElliottStoredStyleBytes);
    return;
  }
  ReadPoints(ar, true);
  ar.EnsureRead(&m_Style, kElliottStoredStyleBytes);
}
