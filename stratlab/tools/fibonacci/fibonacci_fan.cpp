/*
 * Supplies the fan's defaults, tip, property sheet and chart reading on top of its shared base,
 * and also the level set, level loading and tip text that the arc uses. The constructor loads
 * style and levels from the settings, and Serialize or EditProperty replaces them afterwards.
 */
#include "stratlab/tools/fibonacci/fibonacci_fan.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/hittest.h"
#include "stratlab/tools/fibonacci/fibo_arc_fan_sheets.h"
#include "stratlab/tools/sheets/tool_defaults.h"

IMPLEMENT_DYNCREATE(CFibonacciFan, CHelpTool)

namespace {

constexpr const char* kSection = "FIBOFAN_SECTION";
constexpr UINT kNameString = 30026;  // "Fibonacci Fan\nFibonacci Fan"
constexpr UINT kTipString = 60029;   // "开始 : %s\n完 : %s\n%s"
constexpr int kStyleBytes11 = 12;

constexpr const char* kRatioKeyStem = "FIBOFAN_PROPERTY";
// The second number is the int32 index in FIBOFAN_STYLE, so 3 is timeFan and 4 priceFan.
constexpr FiboStyleKey kStyleKeys[] = {
    {"fibofan_linestyle", 0, 0}, {"fibofan_linecolor", 1, 0}, {"fibofan_lineweight", 2, 0},
    {"fibofan_timediv", 3, 1},   {"fibofan_pricediv", 4, 1},
};
constexpr int kStyleKeyCount = static_cast<int>(sizeof kStyleKeys / sizeof kStyleKeys[0]);

}  // namespace

// Besides serving as the fallback for the settings, this set is handed to ReadLevels for charts
// stored without levels, so changing a number here also changes how such fans and arcs open.
FIBO_LEVELS FiboArcFanLevels() {
  FIBO_LEVELS levels;
  const float builtIn[3] = {38.2f, 50.0f, 61.8f};
  for (int i = 0; i < 3; ++i) {
    levels.show[i] = 1;
    levels.percent[i] = builtIn[i];
  }
  levels.count = 3;
  return levels;
}

// The key stem is fixed while the section varies, which keeps the arc's and the fan's levels apart
// under equal key names.
void LoadFiboFanLevels(const char* pSection, FIBO_LEVELS* pLevels) {
  ReadFiboRatioKeys(pSection, kRatioKeyStem, FiboArcFanLevels(), pLevels);
}

void FiboArcFanTipText(CToolObject* pTool, const FIBO_LEVELS& levels, UINT nString, CString* pText, int* pLines) {
  FiboLevelTipText(pTool, levels, nString, pText, pLines);
}

void LoadFiboFanDefaults(FIBOFAN_STYLE* pStyle, FIBO_LEVELS* pLevels) {
  if (pStyle) {
    ReadFiboStyleKeys(kSection, kStyleKeys, kStyleKeyCount, reinterpret_cast<int32_t*>(pStyle));
    pStyle->lineWeight = PenWeightFromFile(pStyle->lineWeight);
  }
  LoadFiboFanLevels(kSection, pLevels);
}

void SaveFiboFanStyleDefaults(const FIBOFAN_STYLE& style) {
  WriteFiboStyleKeys(kSection, kStyleKeys, kStyleKeyCount, reinterpret_cast<const int32_t*>(&style));
}

CFibonacciFan::CFibonacciFan(CSubCanvas* pSubCanvas) : CFiboFanTool(TOOL_KIND_FIBO_FAN, R2_NOTXORPEN, true, false) {
  SetNameString(kNameString);
  m_nHitPart = TOOL_HIT_SECOND;
  InitDrawnTool(4, pSubCanvas);
  LoadFiboFanDefaults(&m_Style, &m_Levels);
  m_bValueTipEnabled = 1;
}


void CFibonacciFan::GetTipText(CString* pText, int* pLines) {
  FiboArcFanTipText(this, m_Levels, kTipString, pText, pLines);
}

// The end price goes with the start key.
void CFibonacciFan::GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) {
  EndPointsTo(pKey1, pValue1, pKey2, pValue2, true);
}

int CFibonacciFan::EditProperty(CCanvas* pCanvas) {
  CFiboFanSheet sheet(GetDisplayName(), this, pCanvas);
  sheet.m_Record = SheetRecord<FIBOFAN_PROPERTY>();
  if (sheet.DoModal() == IDCANCEL) return 0;
  // The record is taken inside the callback because erasing in not-xor mode means drawing the old
  // figure again; with the new values already in place, the old lines would stay on the screen.
  ChangeOnView(pCanvas, [&] { TakeSheetRecord(sheet.m_Record); });
  return 1;
}

void CFibonacciFan::Serialize(CArchive& ar) {
  if (SerializeLevelRecord(ar, 2)) return;
  const int major = m_nStoredMajor, minor = m_nStoredMinor;
  if (major == 1 && minor == 1) {
    int32_t fields[5] = {};
    // The constructor took the style from the settings, where a division may be off. Resetting it
    // turns both divisions on, as form (1, 1) requires.
    m_Style = FIBOFAN_STYLE();
    ReadOldStyle(ar, kStyleBytes11, fields);
  } else {
    ar.EnsureRead(&m_Style, sizeof m_Style);
  }
  // Form 1.4 and later carry a level set; 1.3 and earlier get the default one.
  ReadLevels(ar, major > 1 || minor > 3, FiboArcFanLevels());
}
