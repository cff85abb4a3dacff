#include <algorithm>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/elliott/elliot_wave_sheet.h"
#include "stratlab/tools/elliott/elliott_wave.h"

IMPLEMENT_DYNCREATE(CElliottWave3, CHelpTool3rdPoint)

namespace {

constexpr UINT kNameString = 33068;  // "ElliotWave 3点" in field 1

}  // namespace

CElliottWave3::CElliottWave3(CSubCanvas* pSubCanvas) : CHelpTool3rdPoint(kToolKindElliottWave3) {
  SetNameString(kNameString);
  m_bValueTipEnabled = 0;
  InitDrawnTool(1, pSubCanvas);
  LoadElliottWaveStyle(&m_Style, 1);
}

CElliottWave3::~CElliottWave3() { DeletePens(); }

void CElliottWave3::MakePens() {
  DeletePens();
  MakePenPair(PS_SOLID, m_Style.weight + 1, static_cast<COLORREF>(m_Style.color), &m_hPen, &m_hDragPen);
}

void CElliottWave3::DeletePens() { DeleteGdiHandles(&m_hPen, &m_hDragPen); }

void CElliottWave3::DrawLines(CDC* pDC) {
  if (!pDC) return;
  const bool ownPens = m_hPen == nullptr;
  if (ownPens) MakePens();
  const POINT p[3] = {GetScreenPoint(0), GetScreenPoint(1), GetScreenPoint(2)};
  const bool third = m_nStage >= 2 && m_nPoints > 2;
  const bool impulse = m_nStage >= 3 && m_nPoints > 2;
  if (impulse) {
    POINT derived[3];
    ElliottImpulse(p, derived);
    for (int i = 0; i < 3; ++i) m_Derived[i] = CPoint(derived[i].x, derived[i].y);
  }
  const POINT all[6] = {p[0], p[1], p[2], m_Derived[0], m_Derived[1], m_Derived[2]};
  const int count = impulse ? 6 : third ? 3 : 2;
  const CRect pane = GetClipRect();
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_XORPEN);
  for (int pass = 0; pass < 2; ++pass) {
    CPen* before = pDC->SelectObject(CPen::FromHandle(pass == 0 ? m_hDragPen : m_hPen));
    for (int i = 1; i < count; ++i) {
      pDC->MoveTo(all[i - 1].x, all[i - 1].y);
      pDC->LineTo(all[i].x, all[i].y);
    }
    if (pass == 1 && impulse && m_bLabelsVisible == 1 && m_Style.showLabels != 0) {
      const double given[3] = {m_Points[0].value, m_Points[1].value, m_Points[2].value};
      double values[6] = {given[0], given[1], given[2]};
      ElliottImpulseValues(given, values + 3);
      const COLORREF color = pDC->SetTextColor(static_cast<COLORREF>(m_Style.color));
      const int mode = pDC->SetBkMode(TRANSPARENT);
      for (int i = 0; i < 6; ++i) {
        const int prev = i <= 1 ? 0 : i - 1;
        int lines = 0;
        const CString text = ElliottLabelText(this, m_Style, values[i], values[prev],
                                              AngleOf(all[i].x, all[i].y, all[prev].x, all[prev].y), &lines);
        if (text.IsEmpty()) continue;
        CRect box = ElliottLabelRect(all[prev], all[i], pDC->GetTextExtent(text), lines, pane);
        pDC->DrawText(text, &box, DT_WORDBREAK | DT_VCENTER | DT_CENTER);
      }
      pDC->SetBkMode(mode);
      pDC->SetTextColor(color);
    }
    pDC->SelectObject(before);
  }
  EndClip(pDC);
  if (ownPens) DeletePens();
}

void CElliottWave3::Draw(CDC* pDC) {
  if (!pDC) return;
  MakePens();
  CHelpTool3rdPoint::Draw(pDC);
  DeletePens();
}

CDrawObject* CElliottWave3::HitTest(CPoint point) {
  const CRect pane = GetClipRect();
  if (m_nStage != 4 || m_nPoints < 3 || pane.IsRectEmpty() || !pane.PtInRect(point)) return nullptr;
  int rangeFrom = 0, rangeTo = 0;
  if (!KeysToX(m_llRangeFrom, &rangeFrom, m_llRangeTo, &rangeTo) || !ScreenFromKeys()) return nullptr;
  const POINT p[3] = {GetScreenPoint(0), GetScreenPoint(1), GetScreenPoint(2)};
  POINT derived[3];
  ElliottImpulse(p, derived);
  const int g = std::max(static_cast<int>(m_Style.weight), 3);
  for (int i = 0; i < 3; ++i) {
    const CPoint at(p[i].x, p[i].y);
    if (CPtInRegion::HitTestSegment(at, at, point, g)) {
      m_nHitPart = TOOL_HIT_POINT1 + i;
      return this;
    }
  }
  const POINT all[6] = {p[0], p[1], p[2], derived[0], derived[1], derived[2]};
  for (int i = 1; i < 6; ++i) {
    if (CPtInRegion::PtOnSegment(CPoint(all[i - 1].x, all[i - 1].y), CPoint(all[i].x, all[i].y), point, g)) {
      m_nHitPart = TOOL_HIT_BODY;
      return this;
    }
  }
  return nullptr;
}

int CElliottWave3::SetColor(COLORREF clr, CCanvas* pCanvas) {
  return RecolorOnView(&m_Style.color, clr, pCanvas);
}

void CElliottWave3::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  CHelpTool3rdPoint::CopyFrom(pSource, fOffsetFactor);
  if (auto* source = dynamic_cast<CElliottWave3*>(pSource)) m_Style = source->m_Style;
}

int CElliottWave3::EditProperty(CCanvas* pCanvas) {
  if (m_nStage != 4) return 0;
  for (int i = 0; i < 3; ++i) m_Style.values[i] = m_Points[i].value;
  CElliotWaveSheet sheet(GetDisplayName(), this, pCanvas, 1);
  sheet.m_Style = m_Style;
  if (sheet.DoModal() != IDOK) return 0;
  m_Style = sheet.m_Style;
  for (int i = 0; i < 3; ++i) m_Points[i].value = static_cast<float>(m_Style.values[i]);
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

void CElliottWave3::Serialize(CArchive& ar) {
  CHelpTool::Serialize(ar);
  if (ar.IsStoring()) {
    for (int i = 0; i < 3; ++i) ar << static_cast<int64_t>(m_Points[i].stamp);
    for (int i = 0; i < 3; ++i) ar << m_Points[i].value;
    ar.Write(&m_Style, kElliottStoredStyleBytes);
    ar << m_nStage;
    return;
  }
  for (int i = 0; i < 3; ++i) {
    int64_t key = 0;
    ar >> key;
    m_Points[i].stamp = key;
  }
  for (int i = 0; i < 3; ++i) ar >> m_Points[i].value;
  ar.EnsureRead(&m_Style, kElliottStoredStyleBytes);
  ar >> m_nStage;
  m_nPoints = 3;
}
