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

CSpeedResistanceArc::CSpeedResistanceArc(CSubCanvas* pSubCanvas) : CFiboLevelTool(TOOL_KIND_SPEED_ARC, true) {
  SetNameString(kNameString);
  m_Levels = SpeedResistanceLevels();
  m_nHitPart = TOOL_HIT_SECOND;
  InitDrawnTool(5, pSubCanvas);
  LoadSpeedArcDefaults(&m_Style, &m_Levels);
  m_bValueTipEnabled = 1;
}

void CSpeedResistanceArc::DrawFigure(CDC* pDC, int x1, int y1, int x2, int y2, bool bRecord) {
  const CRect pane = GetClipRect();
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_XORPEN);
  const int mode = pDC->SetBkMode(TRANSPARENT);
  if (bRecord) AddFiboHitItem(&m_HitList, SPEEDARC_HIT_ITEM{{x1, y1, x2, y2, 0, 0, 0, 0}});
  const FiboArcLook look{m_Style.fullCircle, m_bLabelsVisible == 1 && m_Style.showLabels == 1, m_Style.showRatio,
                         m_Style.showPrice, static_cast<COLORREF>(m_Style.lineColor), false};
  DrawFiboArcs(pDC, this, Pens(), x1, y1, x2, y2, m_Levels, look,
               [&](const CRect& full, bool bUpper) {
                 if (!bRecord) return;
                 const CPoint from = bUpper ? CPoint(full.right, y1) : CPoint(full.left, y1);
                 const CPoint to = bUpper ? CPoint(full.left, y1) : CPoint(full.right, y1);
                 AddFiboHitItem(&m_HitList, SPEEDARC_HIT_ITEM{{from.x, from.y, to.x, to.y, full.left, full.top,
                                                               full.right, full.bottom}});
               });
  pDC->SetBkMode(mode);
  EndClip(pDC);
}

void CSpeedResistanceArc::Draw(CDC* pDC) {
  m_HitList.clear();
  CFiboLevelTool::Draw(pDC);
}

void CSpeedResistanceArc::DrawTracker(CDC* pDC) {
  if (m_HitList.empty()) return;
  const SPEEDARC_HIT_ITEM& line = m_HitList.front();
  InvertHandles(pDC, GetClipRect(), CPoint(line.v[0], line.v[1]), CPoint(line.v[2], line.v[3]));
}

CDrawObject* CSpeedResistanceArc::HitTest(CPoint point) {
  const CRect pane = GetClipRect();
  if (m_HitList.empty() || pane.IsRectEmpty() || !pane.PtInRect(point)) return nullptr;
  const SPEEDARC_HIT_ITEM& line = m_HitList.front();
  const int part = HitFiboArcs(point, std::max(static_cast<int>(m_Style.lineWeight), 3), CPoint(line.v[0], line.v[1]),
                               CPoint(line.v[2], line.v[3]), m_Style.fullCircle, [&](size_t i, CRect* pFull, CRect* pHalf) {
                                 if (i + 1 >= m_HitList.size()) return false;
                                 *pFull = BoxOf(m_HitList[i + 1]);
                                 *pHalf = HalfOf(m_HitList[i + 1]);
                                 return true;
                               });
  if (part == TOOL_HIT_NONE) return nullptr;
  m_nHitPart = part;
  return this;
}

int CSpeedResistanceArc::RestoreAnchors(CDC* pDC) {
  const int restored = CHelpTool::RestoreAnchors(pDC);
  DrawDragImage(pDC);
  return restored;
}

void CSpeedResistanceArc::GetTipText(CString* pText, int* pLines) {
  SpeedResistanceTipText(this, m_Levels, kTipString, pText, pLines);
}

int CSpeedResistanceArc::EditProperty(CCanvas* pCanvas) {
  CSpeedRegistanceArcSheet sheet(GetDisplayName(), this, pCanvas);
  sheet.m_Record = SheetRecord<SPEEDARC_PROPERTY>();
  if (sheet.DoModal() != IDOK) return 0;
  TakeSheetRecord(sheet.m_Record);
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

void CSpeedResistanceArc::Serialize(CArchive& ar) {
  if (SerializeLevelRecord(ar, 3)) return;
  const int major = m_nStoredMajor, minor = m_nStoredMinor;
  auto laterThan = [&](int nMinor) { return major > 1 || minor > nMinor; };
  if (!laterThan(2)) {
    int32_t fields[5] = {};
    ReadOldStyle(ar, laterThan(1) ? kStyleBytes12 : kStyleBytes11, fields);
    m_Style.fullCircle = fields[3];
  } else {
    ar.EnsureRead(&m_Style, sizeof m_Style);
  }
  ReadLevels(ar, laterThan(4), SpeedResistanceLevels());
}
