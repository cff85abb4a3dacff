/*
 * Gives the shared Fibonacci arc tool its speed-resistance form: start values, hit item layout,
 * tip, sheet and the reading of older stored styles. ArcItem packs an arc's two ends and its full
 * box into one record, and ArcBoxes later recovers the half from the order of the ends alone. The
 * ratios in m_Levels come from the defaults file, the sheet or a stored chart.
 */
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
  // With box (10, 20, 110, 120) and row 70, ends running from x 110 to x 10 give (10, 20, 110,
  // 70); the reverse order gives (10, 70, 110, 120). A box of no width has equal ends and counts
  // as a lower half.
  return item.v[0] > item.v[2] ? CRect(box.left, box.top, box.right, y) : CRect(box.left, y, box.right, box.bottom);
}

}  // namespace

CSpeedResistanceArc::CSpeedResistanceArc(CSubCanvas* pSubCanvas) : CFiboArcTool(TOOL_KIND_SPEED_ARC, R2_XORPEN, false) {
  // The drag image comes back whatever the anchors did.
  SetRestoreRedraw(TOOL_RESTORE_REDRAW_ALWAYS);
  SetNameString(kNameString);
  m_Levels = SpeedResistanceLevels();
  m_nHitPart = TOOL_HIT_SECOND;
  InitDrawnTool(5, pSubCanvas);
  LoadSpeedArcDefaults(&m_Style, &m_Levels);
  m_bValueTipEnabled = 1;
}

SPEEDARC_HIT_ITEM CSpeedResistanceArc::ArcItem(const CRect& full, bool bUpper, int y1) {
  const CPoint from = bUpper ? CPoint(full.right, y1) : CPoint(full.left, y1);
  const CPoint to = bUpper ? CPoint(full.left, y1) : CPoint(full.right, y1);
  return SPEEDARC_HIT_ITEM{{from.x, from.y, to.x, to.y, full.left, full.top, full.right, full.bottom}};
}

void CSpeedResistanceArc::ArcBoxes(const SPEEDARC_HIT_ITEM& item, CRect* pFull, CRect* pHalf) {
  *pFull = BoxOf(item);
  *pHalf = HalfOf(item);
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
  // True for versions past (1, nMinor): (1, 2) passes laterThan(1) and so reads 16 bytes, but
  // fails laterThan(2) and still takes the old path.
  auto laterThan = [&](int nMinor) { return major > 1 || minor > nMinor; };
  if (!laterThan(2)) {
    int32_t fields[5] = {};
    ReadOldStyle(ar, laterThan(1) ? kStyleBytes12 : kStyleBytes11, fields);
    // A 12-byte style is three int32 long, so the fourth field keeps its 0 and the arcs stay
    // halves.
    m_Style.fullCircle = fields[3];
  } else {
    ar.EnsureRead(&m_Style, sizeof m_Style);
  }
  ReadLevels(ar, laterThan(4), SpeedResistanceLevels());
}
