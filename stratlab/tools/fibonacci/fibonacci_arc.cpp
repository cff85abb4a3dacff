/*
 * Supplies what the arc adds to its shared base: defaults, the layout of hit items, the tip, the
 * property sheet and the reading of chart forms. The constructor loads style and levels from the
 * settings; Serialize and EditProperty later replace them. The level set goes through the fan's
 * functions, but under the arc's own section.
 */
#include "stratlab/tools/fibonacci/fibonacci_arc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/hittest.h"
#include "stratlab/tools/fibonacci/fibo_arc_fan_sheets.h"
#include "stratlab/tools/sheets/tool_defaults.h"

IMPLEMENT_DYNCREATE(CFibonacciArc, CHelpTool)

namespace {

constexpr const char* kSection = "FIBOARC_SECTION";
constexpr UINT kNameString = 30025;  // "Fibonacci Arc\nFibonacci Arc"
constexpr UINT kTipString = 60028;   // "开始 : %s\n完 : %s\n%s"
constexpr int kStyleBytes11 = 12;
constexpr int kStyleBytes12 = 16;

// The second number is the int32 index in FIBOARC_STYLE, 3 being fullCircle; reordering the struct
// means renumbering here.
constexpr FiboStyleKey kStyleKeys[] = {
    {"fiboarc_linestyle", 0, 0},    {"fiboarc_linecolor", 1, 0},    {"fiboarc_lineweight", 2, 0},
    {"fiboarc_lineFull", 3, 0},     {"FiboArc_DisplayValue", 4, 1}, {"FiboArc_DisplayRatio", 5, 1},
    {"FiboArc_DisplayPrice", 6, 1},
};
constexpr int kStyleKeyCount = static_cast<int>(sizeof kStyleKeys / sizeof kStyleKeys[0]);

CRect BoxOf(const ARC_HIT_ITEM& item, int first) {
  return CRect(item.v[first], item.v[first + 1], item.v[first + 2], item.v[first + 3]);
}

}  // namespace

// A null pStyle skips the style. The weight is converted only after all keys are read, because the
// reader fills the struct as plain int32 fields.
void LoadFiboArcDefaults(FIBOARC_STYLE* pStyle, FIBO_LEVELS* pLevels) {
  if (pStyle) {
    ReadFiboStyleKeys(kSection, kStyleKeys, kStyleKeyCount, reinterpret_cast<int32_t*>(pStyle));
    pStyle->lineWeight = PenWeightFromFile(pStyle->lineWeight);
  }
  LoadFiboFanLevels(kSection, pLevels);
}

void SaveFiboArcStyleDefaults(const FIBOARC_STYLE& style) {
  WriteFiboStyleKeys(kSection, kStyleKeys, kStyleKeyCount, reinterpret_cast<const int32_t*>(&style));
}

CFibonacciArc::CFibonacciArc(CSubCanvas* pSubCanvas) : CFiboArcTool(TOOL_KIND_FIBO_ARC, R2_NOTXORPEN, true) {
  SetNameString(kNameString);
  m_nHitPart = TOOL_HIT_SECOND;
  InitDrawnTool(5, pSubCanvas);
  LoadFiboArcDefaults(&m_Style, &m_Levels);
  m_bValueTipEnabled = 1;
}

// The line at y1 cuts the full box in two. With full (10, 20, 50, 60) and y1 40, an upper arc
// stores (10, 20, 50, 40) in v[0] to v[3], a lower one (10, 40, 50, 60); the full box follows in
// v[4] to v[7], and ArcBoxes relies on that order.
ARC_HIT_ITEM CFibonacciArc::ArcItem(const CRect& full, bool bUpper, int y1) {
  const CRect half = bUpper ? CRect(full.left, full.top, full.right, y1) : CRect(full.left, y1, full.right, full.bottom);
  return ARC_HIT_ITEM{{half.left, half.top, half.right, half.bottom, full.left, full.top, full.right, full.bottom}};
}

void CFibonacciArc::ArcBoxes(const ARC_HIT_ITEM& item, CRect* pFull, CRect* pHalf) {
  *pHalf = BoxOf(item, 0);
  *pFull = BoxOf(item, 4);
}

void CFibonacciArc::GetTipText(CString* pText, int* pLines) {
  FiboArcFanTipText(this, m_Levels, kTipString, pText, pLines);
}

// The end price goes with the start key.
void CFibonacciArc::GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) {
  EndPointsTo(pKey1, pValue1, pKey2, pValue2, true);
}

int CFibonacciArc::EditProperty(CCanvas* pCanvas) {
  CFiboArcSheet sheet(GetDisplayName(), this, pCanvas);
  // The sheet works on a copy, so Cancel leaves the tool as it was.
  sheet.m_Record = SheetRecord<FIBOARC_PROPERTY>();
  if (sheet.DoModal() == IDCANCEL) return 0;
  TakeSheetRecord(sheet.m_Record);
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

void CFibonacciArc::Serialize(CArchive& ar) {
  if (SerializeLevelRecord(ar, 3)) return;
  const int major = m_nStoredMajor, minor = m_nStoredMinor;
  // True for forms later than 1.nMinor: after(4) holds for 1.5 and 2.0 but not for 1.4.
  auto after = [&](int nMinor) { return major > 1 || minor > nMinor; };
  if (major == 1 && (minor == 1 || minor == 2)) {
    // The 12-byte form has only three fields, so the zero in fields[3] remains and gives half
    // circles.
    int32_t fields[5] = {};
    ReadOldStyle(ar, minor == 1 ? kStyleBytes11 : kStyleBytes12, fields);
    m_Style.fullCircle = fields[3];
  } else {
    // Read as raw bytes, so the struct's size and field order are part of the chart form.
    ar.EnsureRead(&m_Style, sizeof m_Style);
  }
  // Form (1, 1) keeps the level set as constructed.
  if (after(4) || !(major == 1 && minor == 1)) ReadLevels(ar, after(4), FiboArcFanLevels());
}
