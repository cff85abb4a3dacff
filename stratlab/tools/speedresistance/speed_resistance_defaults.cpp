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

void LoadRatios(const char* pSection, const char* pPrefix, FIBO_LEVELS* pLevels) {
  if (!pLevels) return;
  FIBO_LEVELS levels;
  bool anyText = false;
  const CToolDefaults file(pSection);
  for (int i = 0; i < kFiboLevelCount; ++i) {
    char text[64] = {};
    ::GetPrivateProfileString(pSection, RowKey(pPrefix, "VAL", i), "", text, sizeof text, kToolDefaultsFile);
    if (text[0] != '\0') anyText = true;
    // A level that is no number a line can be drawn at is no level.
    const double percent = std::strtod(text, nullptr);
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
  levels.count = 2;
  return levels;
}

void LoadSpeedArcStyleDefaults(SPEEDARC_STYLE* pStyle) {
  if (!pStyle) return;
  const CToolDefaults file(kArcSection);
  pStyle->lineStyle = static_cast<int32_t>(file.ReadLong("speedregistancearc_linestyle", 0));
  pStyle->lineColor = static_cast<int32_t>(file.ReadLong("speedregistancearc_linecolor", 0));
  pStyle->lineWeight = static_cast<int32_t>(file.ReadLong("speedregistancearc_lineweight", 0));
  pStyle->fullCircle = file.ReadInt("speedregistancearc_Full", 0);
  pStyle->showLabels = file.ReadInt("SpeedResistanceArc_DisplayValue", 1);
  pStyle->showRatio = file.ReadInt("SpeedResistanceArc_DisplayRatio", 1);
  pStyle->showPrice = file.ReadInt("SpeedResistanceArc_DisplayPrice", 1);
}

void LoadSpeedArcRatioDefaults(FIBO_LEVELS* pLevels) { LoadRatios(kArcSection, kArcPrefix, pLevels); }

void LoadSpeedArcDefaults(SPEEDARC_STYLE* pStyle, FIBO_LEVELS* pLevels) {
  LoadSpeedArcStyleDefaults(pStyle);
  LoadSpeedArcRatioDefaults(pLevels);
}

void SaveSpeedArcStyleDefaults(const SPEEDARC_STYLE& style) {
  const CToolDefaults file(kArcSection);
  file.WriteLong("speedregistancearc_linestyle", style.lineStyle);
  file.WriteLong("speedregistancearc_linecolor", style.lineColor);
  file.WriteLong("speedregistancearc_lineweight", style.lineWeight);
  file.WriteInt("speedregistancearc_Full", style.fullCircle);
  file.WriteInt("SpeedResistanceArc_DisplayValue", style.showLabels);
  file.WriteInt("SpeedResistanceArc_DisplayRatio", style.showRatio);
  file.WriteInt("SpeedResistanceArc_DisplayPrice", style.showPrice);
}

void SaveSpeedArcRatioDefaults(const FIBO_LEVELS& levels) { SaveRatios(kArcSection, kArcPrefix, levels); }

void LoadSpeedFanStyleDefaults(SPEEDFAN_STYLE* pStyle) {
  if (!pStyle) return;
  const CToolDefaults file(kFanSection);
  pStyle->lineStyle = static_cast<int32_t>(file.ReadLong("SPEEDRESISTANCEFAN_LINESTYLE", 0));
  pStyle->lineColor = static_cast<int32_t>(file.ReadLong("SPEEDRESISTANCEFAN_LINECOLOR", 0));
  pStyle->lineWeight = static_cast<int32_t>(file.ReadLong("SPEEDRESISTANCEFAN_LINEWEIGHT", 0));
  pStyle->timeFan = file.ReadInt("SPEEDRESISTANCEFAN_TIMEDIV", 1);
  pStyle->priceFan = file.ReadInt("SPEEDRESISTANCEFAN_PRICEDIV", 1);
}

void LoadSpeedFanRatioDefaults(FIBO_LEVELS* pLevels) { LoadRatios(kFanSection, kFanPrefix, pLevels); }

void LoadSpeedFanDefaults(SPEEDFAN_STYLE* pStyle, FIBO_LEVELS* pLevels) {
  LoadSpeedFanStyleDefaults(pStyle);
  LoadSpeedFanRatioDefaults(pLevels);
}

void SaveSpeedFanStyleDefaults(const SPEEDFAN_STYLE& style) {
  const CToolDefaults file(kFanSection);
  file.WriteLong("SPEEDRESISTANCEFAN_LINESTYLE", style.lineStyle);
  file.WriteLong("SPEEDRESISTANCEFAN_LINECOLOR", style.lineColor);
  file.WriteLong("SPEEDRESISTANCEFAN_LINEWEIGHT", style.lineWeight);
  file.WriteInt("SPEEDRESISTANCEFAN_TIMEDIV", style.timeFan);
  file.WriteInt("SPEEDRESISTANCEFAN_PRICEDIV", style.priceFan);
}

void SaveSpeedFanRatioDefaults(const FIBO_LEVELS& levels) { SaveRatios(kFanSection, kFanPrefix, levels); }

void SpeedResistanceTipText(CToolObject* pTool, const FIBO_LEVELS& levels, UINT nString, CString* pText, int* pLines) {
  FiboLevelTipText(pTool, levels, nString, pText, pLines);
}
