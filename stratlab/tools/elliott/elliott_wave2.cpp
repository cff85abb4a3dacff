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

void InvertHandles(CDC* pDC, const CRect& clip, const CPoint* pPoints, int nCount) {
  CRect inside = clip;
  inside.InflateRect(0, 0, 1, 1);
  for (int i = 0; i < nCount; ++i) {
    CRect handle(pPoints[i].x - 3, pPoints[i].y - 3, pPoints[i].x + 4, pPoints[i].y + 4);
    if (handle.IntersectRect(&handle, &inside)) pDC->PatBlt(handle.left, handle.top, handle.Width(), handle.Height(), DSTINVERT);
  }
}

}  // namespace

CElliottWave2::CElliottWave2(CSubCanvas* pSubCanvas) : CHelpTool(kToolKindElliottWave2) {
  m_nHitPart = TOOL_HIT_SECOND;
  m_bRecordsPoints = 0;
  m_bValueTipEnabled = 0;
  if (pSubCanvas) SetSubCanvas(pSubCanvas);
  LoadElliottWaveStyle(&m_Style, 0);
}

CElliottWave2::~CElliottWave2() { DeletePens(); }

CString CElliottWave2::GetName() { return NameFromString(kNameString); }

void CElliottWave2::SetPoints(LONGLONG llKey1, double dValue1, LONGLONG llKey2, double dValue2) {
  m_llKey1 = llKey1;
  m_llKey2 = llKey2;
  m_fValue1 = static_cast<float>(dValue1);
  m_fValue2 = static_cast<float>(dValue2);
}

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
  if (!pDC || !KeysToX(m_llKey1, &x1, m_llKey2, &x2)) return;
  SetScreenPoints(x1, ValueToY(m_fValue1), x2, ValueToY(m_fValue2));
  MakePens();
  DrawDragImage(pDC);
  DeletePens();
}

void CElliottWave2::DrawTracker(CDC* pDC) {
  int x1 = 0, x2 = 0;
  const CRect clip = GetClipRect();
  if (!pDC || clip.IsRectEmpty() || !KeysToX(m_llKey1, &x1, m_llKey2, &x2)) return;
  const CPoint points[2] = {CPoint(x1, ValueToY(m_fValue1)), CPoint(x2, ValueToY(m_fValue2))};
  InvertHandles(pDC, clip, points, 2);
}

CDrawObject* CElliottWave2::HitTest(CPoint point) {
  const CRect pane = GetClipRect();
  int x1 = 0, x2 = 0;
  if (pane.IsRectEmpty() || !pane.PtInRect(point) || !KeysToX(m_llKey1, &x1, m_llKey2, &x2)) return nullptr;
  const CPoint start(x1, ValueToY(m_fValue1)), end(x2, ValueToY(m_fValue2));
  const int g = std::max(static_cast<int>(m_Style.weight), 3);
  if (CPtInRegion::HitTestSegment(start, start, point, g)) {
    m_nHitPart = TOOL_HIT_FIRST;
    return this;
  }
  if (CPtInRegion::HitTestSegment(end, end, point, g)) {
    m_nHitPart = TOOL_HIT_SECOND;
    return this;
  }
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

int CElliottWave2::BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CToolObject::BeginPlace(pDC, pXPoint, x, y);
  LONGLONG key = 0;
  if (!XToKey(x, &key, pXPoint)) key = 0;
  m_llKey1 = m_llKey2 = key;
  m_fValue1 = m_fValue2 = static_cast<float>(YToValue(y));
  return IsKeyInRange(m_llKey1);
}

int CElliottWave2::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CHelpTool::BeginDrag(pDC, pXPoint, x, y);
  MakePens();
  int x1 = 0, x2 = 0;
  KeysToX(m_llKey1, &x1, m_llKey2, &x2);
  SetScreenPoints(x1, ValueToY(m_fValue1), x2, ValueToY(m_fValue2));
  PrepareDrag(pXPoint);
  m_szDragExtent = CSize(std::abs(m_ScreenPoints[2] - m_ScreenPoints[0]), std::abs(m_ScreenPoints[3] - m_ScreenPoints[1]));
  PrepareValueTip(pDC, x, y);
  return 1;
}

int CElliottWave2::EndDrag(CDC* pDC) {
  DeletePens();
  return EndPointsDrag(pDC, &m_llKey1, &m_fValue1, &m_llKey2, &m_fValue2);
}

int CElliottWave2::CheckAnchorVisible(CXPoint* pXPoint, int* pIndex) {
  const int visible = CheckPointAnchors(pXPoint, pIndex, &m_llKey1, &m_fValue1, &m_llKey2, &m_fValue2);
  if (!visible) DeletePens();
  return visible;
}

int CElliottWave2::RestoreAnchors(CDC* pDC) {
  const int restored = CHelpTool::RestoreAnchors(pDC);
  if (restored == 1) DrawDragImage(pDC);
  return 1;
}

void CElliottWave2::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  CHelpTool::CopyFrom(pSource, fOffsetFactor);
  auto* source = dynamic_cast<CElliottWave2*>(pSource);
  if (!source || source == this) return;
  m_llKey1 = source->m_llKey1;
  m_llKey2 = source->m_llKey2;
  m_fValue1 = source->m_fValue1;
  m_fValue2 = source->m_fValue2;
  m_Style = source->m_Style;
  if (fOffsetFactor != 0.0f) {
    const double offset = source->GetValueOffset(fOffsetFactor);
    source->m_fValue1 = static_cast<float>(source->m_fValue1 + offset);
    source->m_fValue2 = static_cast<float>(source->m_fValue2 + offset);
  }
}

void CElliottWave2::SnapMove(int* pPoint, const int* pReference, int* pDx, int* pDy, int) {
  CHelpTool::SnapMove(pPoint, pReference, pDx, pDy, 0);
}

void CElliottWave2::ResetDateRange(LONGLONG llFrom, LONGLONG llTo) {
  CHelpTool::ResetDateRange(llFrom, llTo);
  XToKey(m_ScreenPoints[0], &m_llKey1);
  XToKey(m_ScreenPoints[2], &m_llKey2);
}

int CElliottWave2::EditProperty(CCanvas* pCanvas) {
  m_Style.values[0] = m_fValue1;
  m_Style.values[1] = m_fValue2;
  CElliotWaveSheet sheet(GetDisplayName(), this, pCanvas, 0);
  sheet.m_Style = m_Style;
  if (sheet.DoModal() != IDOK) return 0;
  m_Style = sheet.m_Style;
  m_fValue1 = static_cast<float>(m_Style.values[0]);
  m_fValue2 = static_cast<float>(m_Style.values[1]);
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

void CElliottWave2::Serialize(CArchive& ar) {
  CHelpTool::Serialize(ar);
  if (ar.IsStoring()) {
    ar << static_cast<int64_t>(m_llKey1) << static_cast<int64_t>(m_llKey2) << m_fValue2 << m_fValue1;
    ar.Write(&m_Style, kElliottStoredStyleBytes);
    return;
  }
  int64_t key1 = 0, key2 = 0;
  ar >> key1 >> key2 >> m_fValue2 >> m_fValue1;
  m_llKey1 = key1;
  m_llKey2 = key2;
  ar.EnsureRead(&m_Style, kElliottStoredStyleBytes);
}
