#include "stratlab/tools/speedresistance/speed_resistance_fan.h"

#include <algorithm>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/hittest.h"
#include "stratlab/tools/speedresistance/speed_resistance_sheets.h"

IMPLEMENT_DYNCREATE(CSpeedResistanceFan, CHelpTool)

namespace {

constexpr UINT kNameString = 30064;  // "加速/阻力Fan\n加速/阻力Fan"
constexpr UINT kTipString = 60038;
constexpr int kStyleBytes11 = 12;

}  // namespace

CSpeedResistanceFan::CSpeedResistanceFan(CSubCanvas* pSubCanvas) : CTwoPointTool(TOOL_KIND_SPEED_FAN) {
  m_Levels = SpeedResistanceLevels();
  m_nHitPart = TOOL_HIT_SECOND;
  InitDrawnTool(4, pSubCanvas);
  LoadSpeedFanDefaults(&m_Style, &m_Levels);
  m_bValueTipEnabled = 1;
}

CSpeedResistanceFan::~CSpeedResistanceFan() { DeletePens(); }

CString CSpeedResistanceFan::GetName() { return NameFromString(kNameString); }

void CSpeedResistanceFan::MakePens() {
  DeletePens();
  MakePenPair(m_Style.lineStyle, m_Style.lineWeight + 1, static_cast<COLORREF>(m_Style.lineColor), &m_hPen, &m_hBackPen);
}

void CSpeedResistanceFan::DeletePens() { DeleteGdiHandles(&m_hPen, &m_hBackPen); }

void CSpeedResistanceFan::DrawFigure(CDC* pDC, int x1, int y1, int x2, int y2) {
  const CRect pane = GetClipRect();
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_XORPEN);
  DrawFiboFan(pDC, FiboPens{m_hBackPen, m_hPen}, pane, x1, y1, x2, y2, m_Levels, m_Style.timeFan, m_Style.priceFan, false);
  EndClip(pDC);
}

void CSpeedResistanceFan::Draw(CDC* pDC) {
  int x1 = 0, x2 = 0, from = 0, to = 0;
  if (!pDC || !KeysToX(m_llStartKey, &x1, m_llEndKey, &x2) || !KeysToX(m_llRangeFrom, &from, m_llRangeTo, &to)) return;
  MakePens();
  SetScreenPoints(x1, ValueToY(m_fStartPrice), x2, ValueToY(m_fEndPrice));
  DrawFigure(pDC, m_ScreenPoints[0], m_ScreenPoints[1], m_ScreenPoints[2], m_ScreenPoints[3]);
  DeletePens();
}

void CSpeedResistanceFan::DrawDragImage(CDC* pDC) {
  DrawDragFigure(pDC, m_hPen != nullptr, [&](int x1, int y1, int x2, int y2) { DrawFigure(pDC, x1, y1, x2, y2); });
}

CDrawObject* CSpeedResistanceFan::HitTest(CPoint point) {
  const CRect pane = GetClipRect();
  int x1 = 0, x2 = 0, from = 0, to = 0;
  if (pane.IsRectEmpty() || !pane.PtInRect(point) || !KeysToX(m_llStartKey, &x1, m_llEndKey, &x2) ||
      !KeysToX(m_llRangeFrom, &from, m_llRangeTo, &to))
    return nullptr;
  const int part = HitFiboFan(point, std::max(static_cast<int>(m_Style.lineWeight), 3), pane, from, to, x1,
                              ValueToY(m_fStartPrice), x2, ValueToY(m_fEndPrice), m_Levels, m_Style.timeFan, m_Style.priceFan);
  if (part == TOOL_HIT_NONE) return nullptr;
  m_nHitPart = part;
  return this;
}

// Draws the drag image whatever the base restored.
int CSpeedResistanceFan::RestoreAnchors(CDC* pDC) {
  const int restored = CHelpTool::RestoreAnchors(pDC);
  DrawDragImage(pDC);
  return restored;
}

void CSpeedResistanceFan::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  auto* source = CopyPointsOf<CSpeedResistanceFan>(pSource, fOffsetFactor);
  if (!source) return;
  m_Style = source->m_Style;
  m_Values = source->m_Values;
  m_Levels = source->m_Levels;
}

void CSpeedResistanceFan::GetTipText(CString* pText, int* pLines) {
  SpeedResistanceTipText(this, m_Levels, kTipString, pText, pLines);
}

int CSpeedResistanceFan::EditProperty(CCanvas* pCanvas) {
  m_Values = FiboValuesOf(m_llStartKey, m_llEndKey, m_fStartPrice, m_fEndPrice, IsDailyPeriod());
  CSpeedRegistanceFanSheet sheet(GetDisplayName(), this, pCanvas);
  sheet.m_Record = SPEEDFAN_PROPERTY{m_Style, m_Values, m_Levels};
  if (sheet.DoModal() != IDOK) return 0;
  ChangeOnView(pCanvas, [&] {
    if (sheet.m_Record.levels.count != m_Levels.count) m_nTipWidth = m_nTipHeight = 0;
    m_Style = sheet.m_Record.style;
    m_Values = sheet.m_Record.values;
    m_Levels = sheet.m_Record.levels;
    SetPrices(m_Values.startPrice, m_Values.endPrice);
  });
  return 1;
}

void CSpeedResistanceFan::Serialize(CArchive& ar) {
  if (SerializeWithPoints(ar, 2)) {
    ar.Write(&m_Style, sizeof m_Style);
    ar.Write(&m_Levels, sizeof m_Levels);
    return;
  }
  const int major = m_nStoredMajor, minor = m_nStoredMinor;
  auto laterThan = [&](int nMinor) { return major > 1 || minor > nMinor; };
  if (!laterThan(1)) {
    int32_t fields[kStyleBytes11 / 4] = {};
    ar.EnsureRead(fields, kStyleBytes11);
    m_Style.lineStyle = fields[0];
    m_Style.lineColor = fields[1];
    m_Style.lineWeight = fields[2];
    m_Style.timeFan = 1;
    m_Style.priceFan = 1;
  } else {
    ar.EnsureRead(&m_Style, sizeof m_Style);
  }
  if (laterThan(3))
    ar.EnsureRead(&m_Levels, sizeof m_Levels);
  else
    m_Levels = SpeedResistanceLevels();
}
