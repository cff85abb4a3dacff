/*
 * Moves the styles and ratio sets of both tools between memory and the defaults file. One key
 * table per tool ties key names to field offsets and drives both loading and saving of its style.
 * The ratios of both tools run through the same two loops, told apart by section and key prefix.
 * Loading a style and loading its ratios are independent steps, and the combined loaders just run
 * one after the other.
 */
#include <cmath>
#include <cstdlib>

#include "legacykit.h"
#include "platform/afxwin.h"
#include "stratlab/tools/sheets/tool_defaults.h"
#include "stratlab/tools/speedresistance/speed_resistance.h"

namespace {

constexpr double kMaxPercent = 1000;
constexpr const char* kArcSection = "SPEEDRESISTANCEARC_SECTION";
constexpr const char* kFanSection = "SPEEDRESISTANCEFAN_SECTION";
constexpr const char* kArcPrefix = "SPEEDRESISTANCEARC";
constexpr const char* kFanPrefix = "SPEEDRESISTANCEFAN";

CString RowKey(const char* pPrefix, const char* pWhat, int nRow) {
  CString key;
  key.Format("%s_PROPERTY_%s_%d", pPrefix, pWhat, nRow);
  return key;
}

// Rows are gathered in a local set and handed over in one assignment at the end, so the caller's
// old rows don't mix with the file's. A null pointer is ignored.
void LoadRatios(const char* pSection, const char* pPrefix, FIBO_LEVELS* pLevels) {
  if (!pLevels) return;
  FIBO_LEVELS levels;
  bool anyText = false;
  const CToolDefaults file(pSection);
  for (int i = 0; i < kFiboLevelCount; ++i) {
    char text[64] = {};
    ::GetPrivateProfileString(pSection, RowKey(pPrefix, "VAL", i), "", text, sizeof text, kToolDefaultsFile);
    // This asks whether text is there, not what it is worth: a single "0.00" is enough to keep the
    // file's set, even if no ratio is left to show.
    if (text[0] != '\0') anyText = true;
    // A level that is no number a line can be drawn at is no level.
    const double percent = std::strtod(text, nullptr);
    // Text that is no number parses as 0, and "inf", "nan" or a size above 1000 is turned into 0
    // too: "1000" stays, "1000.5" becomes 0, "-50" stays. The row's tick is read on its own and
    // isn't cleared here.
    levels.percent[i] = std::isfinite(percent) && std::fabs(percent) <= kMaxPercent ? static_cast<float>(percent) : 0.0f;
    levels.show[i] = file.ReadInt(RowKey(pPrefix, "CHK", i), 0) != 0 ? 1 : 0;
  }
  if (!anyText) {
    *pLevels = SpeedResistanceLevels();
    return;
  }
  levels.count = CountFiboLevels(levels);
  *pLevels = levels;
}

// Every row is written, a 0 as "0.00", so the next LoadRatios finds text and takes the file's set
// instead of the built-in one. Two decimals are kept: 12.345 does not come back exactly.
void SaveRatios(const char* pSection, const char* pPrefix, const FIBO_LEVELS& levels) {
  const CToolDefaults file(pSection);
  for (int i = 0; i < kFiboLevelCount; ++i) {
    CString text;
    text.Format("%.2f", levels.percent[i]);
    ::WritePrivateProfileString(pSection, RowKey(pPrefix, "VAL", i), text, kToolDefaultsFile);
    file.WriteInt(RowKey(pPrefix, "CHK", i), levels.show[i]);
  }
}

}  // namespace

FIBO_LEVELS SpeedResistanceLevels() {
  FIBO_LEVELS levels;
  levels.show[0] = levels.show[1] = 1;
  levels.percent[0] = 33.33f;
  levels.percent[1] = 66.66f;
  // The count has to agree with the ticks set above; a change to the shown rows must change both.
  levels.count = 2;
  return levels;
}

// The key names are part of the file format, spelling included: a renamed key would no longer find
// what was saved under the old name.
constexpr TOOL_DEFAULT_KEY kSpeedArcStyleKeys[] = {
    LongKey("speedregistancearc_linestyle", offsetof(SPEEDARC_STYLE, lineStyle), 0),
    LongKey("speedregistancearc_linecolor", offsetof(SPEEDARC_STYLE, lineColor), 0),
    LongKey("speedregistancearc_lineweight", offsetof(SPEEDARC_STYLE, lineWeight), 0),
    IntKey("speedregistancearc_Full", offsetof(SPEEDARC_STYLE, fullCircle), 0),
    IntKey("SpeedResistanceArc_DisplayValue", offsetof(SPEEDARC_STYLE, showLabels), 1),
    IntKey("SpeedResistanceArc_DisplayRatio", offsetof(SPEEDARC_STYLE, showRatio), 1),
    IntKey("SpeedResistanceArc_DisplayPrice", offsetof(SPEEDARC_STYLE, showPrice), 1),
};

void LoadSpeedArcStyleDefaults(SPEEDARC_STYLE* pStyle) {
  if (!pStyle) return;
  CToolDefaults(kArcSection).ReadKeys(kSpeedArcStyleKeys, pStyle);
  // The conversion needs the value just read, so it has to follow ReadKeys; callers get the
  // converted weight.
  pStyle->lineWeight = PenWeightFromFile(pStyle->lineWeight);
}

void LoadSpeedArcRatioDefaults(FIBO_LEVELS* pLevels) { LoadRatios(kArcSection, kArcPrefix, pLevels); }

// Either pointer may be null to skip that half, since each loader checks its own.
void LoadSpeedArcDefaults(SPEEDARC_STYLE* pStyle, FIBO_LEVELS* pLevels) {
  LoadSpeedArcStyleDefaults(pStyle);
  LoadSpeedArcRatioDefaults(pLevels);
}

void SaveSpeedArcStyleDefaults(const SPEEDARC_STYLE& style) {
  CToolDefaults(kArcSection).WriteKeys(kSpeedArcStyleKeys, &style);
}

void SaveSpeedArcRatioDefaults(const FIBO_LEVELS& levels) { SaveRatios(kArcSection, kArcPrefix, levels); }

constexpr TOOL_DEFAULT_KEY kSpeedFanStyleKeys[] = {
    LongKey("SPEEDRESISTANCEFAN_LINESTYLE", offsetof(SPEEDFAN_STYLE, lineStyle), 0),
    LongKey("SPEEDRESISTANCEFAN_LINECOLOR", offsetof(SPEEDFAN_STYLE, lineColor), 0),
    LongKey("SPEEDRESISTANCEFAN_LINEWEIGHT", offsetof(SPEEDFAN_STYLE, lineWeight), 0),
    IntKey("SPEEDRESISTANCEFAN_TIMEDIV", offsetof(SPEEDFAN_STYLE, timeFan), 1),
    IntKey("SPEEDRESISTANCEFAN_PRICEDIV", offsetof(SPEEDFAN_STYLE, priceFan), 1),
};

void LoadSpeedFanStyleDefaults(SPEEDFAN_STYLE* pStyle) {
  if (!pStyle) return;
  CToolDefaults(kFanSection).ReadKeys(kSpeedFanStyleKeys, pStyle);
  pStyle->lineWeight = PenWeightFromFile(pStyle->lineWeight);
}

void LoadSpeedFanRatioDefaults(FIBO_LEVELS* pLevels) { LoadRatios(kFanSection, kFanPrefix, pLevels); }

void LoadSpeedFanDefaults(SPEEDFAN_STYLE* pStyle, FIBO_LEVELS* pLevels) {
  LoadSpeedFanStyleDefaults(pStyle);
  LoadSpeedFanRatioDefaults(pLevels);
}

void SaveSpeedFanStyleDefaults(const SPEEDFAN_STYLE& style) {
  CToolDefaults(kFanSection).WriteKeys(kSpeedFanStyleKeys, &style);
}

void SaveSpeedFanRatioDefaults(const FIBO_LEVELS& levels) { SaveRatios(kFanSection, kFanPrefix, levels); }

void SpeedResistanceTipText(CToolObject* pTool, const FIBO_LEVELS& levels, UINT nString, CString* pText, int* pLines) {
  FiboLevelTipText(pTool, levels, nString, pText, pLines);
}
