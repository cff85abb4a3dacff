/*
 * Gives the shared Fibonacci fan tool its speed-resistance form: start values, tip, sheet and the
 * reading of older stored styles. The rays themselves come from the base class, steered by m_Style
 * and m_Levels, which are filled from the defaults file, the sheet or a stored chart.
 */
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

CSpeedResistanceFan::CSpeedResistanceFan(CSubCanvas* pSubCanvas) : CFiboFanTool(TOOL_KIND_SPEED_FAN, R2_XORPEN, false, true) {
  // The drag image comes back whatever the anchors did.
  SetRestoreRedraw(TOOL_RESTORE_REDRAW_ALWAYS);
  SetNameString(kNameString);
  m_Levels = SpeedResistanceLevels();
  m_nHitPart = TOOL_HIT_SECOND;
  InitDrawnTool(4, pSubCanvas);
  LoadSpeedFanDefaults(&m_Style, &m_Levels);
  m_bValueTipEnabled = 1;
}


void CSpeedResistanceFan::GetTipText(CString* pText, int* pLines) {
  SpeedResistanceTipText(this, m_Levels, kTipString, pText, pLines);
}

int CSpeedResistanceFan::EditProperty(CCanvas* pCanvas) {
  CSpeedRegistanceFanSheet sheet(GetDisplayName(), this, pCanvas);
  sheet.m_Record = SheetRecord<SPEEDFAN_PROPERTY>();
  if (sheet.DoModal() != IDOK) return 0;
  // The record is taken inside the callback because the old image must first be erased with the
  // values that drew it; in xor mode, new values would miss the old pixels and leave them
  // standing.
  ChangeOnView(pCanvas, [&] { TakeSheetRecord(sheet.m_Record); });
  return 1;
}

void CSpeedResistanceFan::Serialize(CArchive& ar) {
  if (SerializeLevelRecord(ar, 2)) return;
  const int major = m_nStoredMajor, minor = m_nStoredMinor;
  if (major <= 1 && minor <= 1) {
    int32_t fields[5] = {};
    ReadOldStyle(ar, kStyleBytes11, fields);
    m_Style.timeFan = 1;
    m_Style.priceFan = 1;
  } else {
    ar.EnsureRead(&m_Style, sizeof m_Style);
  }
  // A (1, 3) record thus has its style read in full above, yet gets the built-in ratios.
  ReadLevels(ar, major > 1 || minor > 3, SpeedResistanceLevels());
}
