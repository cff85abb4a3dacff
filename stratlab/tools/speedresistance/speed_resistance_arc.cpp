#include "stratlab/tools/speedresistance/speed_resistance_arc.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/hittest.h"
#include "stratlab/tools/speedresistance/speed_resistance_sheets.h"

IMPLEMENT_DYNCREATE(CSpeedResistanceArc, CHelpTool)

namespace {

constexpr UINT kNameString = 30063;  // "加速/阻力Arc\n加速/阻力Arc"
constexpr UINT kTipString = 60037;
constexpr int kStyleBytes11 = 12;
constexpr int kStyleBytes12 = 16;

CRect BoxOf(const SPEEDARC_HIT_ITEM& item) { return CRect(item.v[4], item.v[5], item.v[6], item.v[7]); }

// The half of the box the arc runs through: an upper arc starts at its right end.
CRect HalfOf(const SPEEDARC_HIT_ITEM& item) {
  const CRect box = BoxOf(item);
  const int y = item.v[1];
  return item.v[0] > item.v[2] ? CRect(box.left, box.top, box.right, y) : CRect(box.left, y, box.right, box.bottom);
}

}  // namespace

CSpeedResistanceArc::CSpeedResistanceArc(CSubCanvas* pSubCanvas) : CTwoPointTool(TOOL_KIND_SPEED_ARC) {
  m_Levels = SpeedResistanceLevels();
  m_nHitPart = TOOL_HIT_SECOND;
  InitDrawnTool(5, pSubCanvas);
  LoadSpeedArcDefaults(&m_Style, &m_Levels);
  m_bValueTipEnabled = 1;
}

CSpeedResistanceArc::~CSpeedResistanceArc() { DeletePens(); }

CString CSpeedResistanceArc::GetName() { return NameFromString(kNameString); }

void CSpeedResistanceArc::MakePens() {
  DeletePens();
  const COLORREF back = BackgroundColor();
  const COLORREF color = static_cast<COLORREF>(m_Style.lineColor);
  MakePenPair(m_Style.lineStyle, m_Style.lineWeight + 1, color, &m_hPen, &m_hBackPen);
  LOGBRUSH hollow{BS_NULL, color, 0};
  m_hBrush = ::CreateBrushIndirect(&hollow);
  hollow.lbColor = back;
  m_hBackBrush = ::CreateBrushIndirect(&hollow);
}

void CSpeedResistanceArc::DeletePens() { DeleteGdiHandles(&m_hPen, &m_hBrush, &m_hBackPen, &m_hBackBrush); }

void CSpeedResistanceArc::AddHitItem(const SPEEDARC_HIT_ITEM& item) {
  try {
    m_HitList.push_back(item);
  } catch (const std::bad_alloc&) {
    // That part of the figure cannot be hit; the rest can.
  }
}

void CSpeedResistanceArc::DrawFigure(CDC* pDC, int x1, int y1, int x2, int y2, bool bRecord) {
  const CRect pane = GetClipRect();
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_XORPEN);
  const int bkMode = pDC->SetBkMode(TRANSPARENT);
  auto inBothPens = [&](auto&& draw) {
    const HPEN pens[2] = {m_hBackPen, m_hPen};
    const HBRUSH brushes[2] = {m_hBackBrush, m_hBrush};
    for (int pass = 0; pass < 2; ++pass) {
      CPen* oldPen = pDC->SelectObject(CPen::FromHandle(pens[pass]));
      CBrush* oldBrush = pDC->SelectObject(CBrush::FromHandle(brushes[pass]));
      draw();
      pDC->SelectObject(oldBrush);
      pDC->SelectObject(oldPen);
    }
  };
  inBothPens([&] {
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
  });
  if (bRecord) AddHitItem(SPEEDARC_HIT_ITEM{{x1, y1, x2, y2, 0, 0, 0, 0}});
  const double dx = x2 - x1, dy = y2 - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  const bool upper = y2 < y1 || (y2 == y1 && x1 >= x2);
  const bool labels = m_bLabelsVisible == 1 && m_Style.showLabels == 1;
  for (int i = 0; i < kFiboLevelCount; ++i) {
    if (!IsFiboLevelShown(m_Levels, i)) continue;
    const double f = m_Levels.percent[i] * length / 100;
    const CRect box(static_cast<int>(x1 - f), static_cast<int>(y1 - f), static_cast<int>(x1 + f), static_cast<int>(y1 + f));
    if (labels) {
      const CString text = FiboLevelText(this, m_Levels.percent[i], box.top, m_Style.showRatio, m_Style.showPrice);
      if (!text.IsEmpty()) {
        const CSize size = pDC->GetTextExtent(text);
        const int left = x1 - size.cx / 2;
        CRect place = upper ? CRect(left, box.top - size.cy, left + size.cx, box.top)
                            : CRect(left, box.bottom + 1, left + size.cx, box.bottom + 1 + size.cy);
        const COLORREF oldColor = pDC->SetTextColor(static_cast<COLORREF>(m_Style.lineColor));
        pDC->DrawText(text, &place, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        pDC->SetTextColor(oldColor);
      }
    }
    const CPoint from = upper ? CPoint(box.right, y1) : CPoint(box.left, y1);
    const CPoint to = upper ? CPoint(box.left, y1) : CPoint(box.right, y1);
    inBothPens([&] {
      if (m_Style.fullCircle)
        pDC->Ellipse(&box);
      else
        pDC->Arc(box.left, box.top, box.right, box.bottom, from.x, from.y, to.x, to.y);
    });
    if (bRecord) AddHitItem(SPEEDARC_HIT_ITEM{{from.x, from.y, to.x, to.y, box.left, box.top, box.right, box.bottom}});
  }
  pDC->SetBkMode(bkMode);
  EndClip(pDC);
}

void CSpeedResistanceArc::Draw(CDC* pDC) {
  m_HitList.clear();
  DrawStoredFigure(pDC, [&](int x1, int y1, int x2, int y2) { DrawFigure(pDC, x1, y1, x2, y2, true); });
}

void CSpeedResistanceArc::DrawDragImage(CDC* pDC) {
  DrawDragFigure(pDC, m_hPen != nullptr, [&](int x1, int y1, int x2, int y2) { DrawFigure(pDC, x1, y1, x2, y2, false); });
}

void CSpeedResistanceArc::DrawTracker(CDC* pDC) {
  if (m_HitList.empty()) return;
  const SPEEDARC_HIT_ITEM& line = m_HitList.front();
  InvertHandles(pDC, GetClipRect(), CPoint(line.v[0], line.v[1]), CPoint(line.v[2], line.v[3]));
}

CDrawObject* CSpeedResistanceArc::HitTest(CPoint point) {
  const CRect pane = GetClipRect();
  if (m_HitList.empty() || pane.IsRectEmpty() || !pane.PtInRect(point)) return nullptr;
  const int g = std::max(static_cast<int>(m_Style.lineWeight), 3);
  const SPEEDARC_HIT_ITEM& line = m_HitList.front();
  const CPoint start(line.v[0], line.v[1]), end(line.v[2], line.v[3]);
  auto hit = [&](int nPart) {
    m_nHitPart = nPart;
    return this;
  };
  if (CPtInRegion::PtNearPoint(start, point, g)) return hit(TOOL_HIT_FIRST);
  if (CPtInRegion::PtNearPoint(end, point, g)) return hit(TOOL_HIT_SECOND);
  if (CPtInRegion::HitTestSegment(start, end, point, g)) return hit(TOOL_HIT_BODY);
  for (size_t i = 1; i < m_HitList.size(); ++i) {
    const SPEEDARC_HIT_ITEM& arc = m_HitList[i];
    const BOOL near = m_Style.fullCircle ? CPtInRegion::PtNearEllipse(BoxOf(arc), point, g)
                                         : CPtInRegion::PtNearArc(BoxOf(arc), HalfOf(arc), point, g);
    if (near) return hit(TOOL_HIT_BODY);
  }
  return nullptr;
}

// Draws the drag image whatever the base restored.
int CSpeedResistanceArc::RestoreAnchors(CDC* pDC) {
  const int restored = CHelpTool::RestoreAnchors(pDC);
  DrawDragImage(pDC);
  return restored;
}

void CSpeedResistanceArc::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  auto* source = CopyPointsOf<CSpeedResistanceArc>(pSource, fOffsetFactor);
  if (!source) return;
  m_Style = source->m_Style;
  m_Values = source->m_Values;
  m_Levels = source->m_Levels;
}

void CSpeedResistanceArc::GetTipText(CString* pText, int* pLines) {
  SpeedResistanceTipText(this, m_Levels, kTipString, pText, pLines);
}

int CSpeedResistanceArc::EditProperty(CCanvas* pCanvas) {
  m_Values = FiboValuesOf(m_llStartKey, m_llEndKey, m_fStartPrice, m_fEndPrice, IsDailyPeriod());
  CSpeedRegistanceArcSheet sheet(GetDisplayName(), this, pCanvas);
  sheet.m_Record = SPEEDARC_PROPERTY{m_Style, m_Values, m_Levels};
  if (sheet.DoModal() != IDOK) return 0;
  if (sheet.m_Record.levels.count != m_Levels.count) m_nTipWidth = m_nTipHeight = 0;
  m_Style = sheet.m_Record.style;
  m_Values = sheet.m_Record.values;
  m_Levels = sheet.m_Record.levels;
  SetPrices(m_Values.startPrice, m_Values.endPrice);
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

void CSpeedResistanceArc::Serialize(CArchive& ar) {
  CTwoPointTool::Serialize(ar);
  if (ar.IsStoring()) {
    WritePoints(ar);
    ar.Write(&m_Style, sizeof m_Style);
    ar.Write(&m_Levels, sizeof m_Levels);
    return;
  }
  const int major = m_nStoredMajor, minor = m_nStoredMinor;
  auto laterThan = [&](int nMinor) { return major > 1 || minor > nMinor; };
  ReadPoints(ar, laterThan(3));
  if (!laterThan(2)) {
    int32_t fields[kStyleBytes12 / 4] = {};
    ar.EnsureRead(fields, laterThan(1) ? kStyleBytes12 : kStyleBytes11);
    m_Style.lineStyle = fields[0];
    m_Style.lineColor = fields[1];
    m_Style.lineWeight = fields[2];
    m_Style.fullCircle = fields[3];
  } else {
    ar.EnsureRead(&m_Style, sizeof m_Style);
  }
  if (laterThan(4))
    ar.EnsureRead(&m_Levels, sizeof m_Levels);
  else
    m_Levels = SpeedResistanceLevels();
}
