// The analysis settings files: [ConditionSetting] and [ChartSettings] of the screen mode's
// file, key by key.
#include <cstring>

#include "basekit/profile.h"
#include "optdesk/analysissettings.h"

namespace {

constexpr char kConditionSection[] = "ConditionSetting";
constexpr char kChartSection[] = "ChartSettings";
constexpr UINT kUiFontName = 60229;

// One line entry's keys: prefix + Draw/Color/Style/Weight, and its defaults.
struct LineKeys {
  const char* prefix;
  OPT_CHART_LINE defaults;
};

const LineKeys kLines[10] = {
    {"Expire", {1, 255, 0, 1}},
    {"Greeks", {1, 65280, 0, 1}},
    {"Greeks", {1, 16711935, 0, 1}},
    {"Greeks", {1, 65535, 0, 1}},
    {"Greeks", {1, 255, 0, 1}},
    {"Greeks", {1, 64, 0, 1}},
    {"Tho", {1, 65535, 0, 0}},
    {"BaseLine", {1, 16777215, 0, 0}},
    {"CurJisu", {1, 16711935, 2, 0}},
    {"Individual", {0, 12632256, 0, 0}},
};

// The key of one field of a line: "ExpireDraw", or "GreeksDraw_2" for the greek lines.
CString LineKey(int nLine, const char* field) {
  CString key;
  if (nLine >= kOptLineGreeks && nLine < kOptLineTheory)
    key.Format("%s%s_%d", kLines[nLine].prefix, field, nLine - kOptLineGreeks);
  else
    key.Format("%s%s", kLines[nLine].prefix, field);
  return key;
}

CString DefaultFontName() {
  CString name;
  if (!name.LoadString(kUiFontName)) name = "宋体";
  return name;
}

}  // namespace

const char* optdesk::ConfigFilePath(int nMode) {
  return nMode == 1 ? ".\\SysFiles\\user\\OptSynth.cfg" : ".\\SysFiles\\user\\OptAnalysis.cfg";
}

OPT_PROPERTY optdesk::LoadCondition(int nMode) {
  CProfile profile(ConfigFilePath(nMode), kConditionSection);
  OPT_PROPERTY p;
  p.ConChange = profile.GetProfileIntA("ConChange", 0);
  p.ConDay = profile.GetProfileIntA("ConDay", 1);
  p.ConPer = static_cast<float>(profile.GetProfileLong("ConPer", 0));
  p.SurDay = profile.GetProfileIntA("SurDay", 0);
  p.Expire = profile.GetProfileIntA("Expire", 0);
  p.Refresh = profile.GetProfileIntA("Refresh", 0);
  return p;
}

void LoadBkSetting(COLORREF* pColor, int nMode) {
  CProfile profile(optdesk::ConfigFilePath(nMode), kChartSection);
  *pColor = static_cast<COLORREF>(profile.GetProfileIntA("BkColor", 0));
}

void LoadFontSetting(OPT_CHART_FONT* pFont, int nMode) {
  CProfile profile(optdesk::ConfigFilePath(nMode), kChartSection);
  std::memset(pFont->FontKind, 0, sizeof pFont->FontKind);
  CString face = profile.GetProfileStringA("FontKind", DefaultFontName());
  if (face.GetLength() > 32) face = "System";
  std::memcpy(pFont->FontKind, face.GetString(), static_cast<size_t>(face.GetLength()));
  pFont->FontSize = profile.GetProfileIntA("FontSize", 12);
  pFont->FontColor = static_cast<COLORREF>(profile.GetProfileIntA("FontColor", 16777215));
  pFont->FontIsBold = profile.GetProfileIntA("FontIsBold", 0) != 0 ? 1 : 0;
  pFont->FontItalic = profile.GetProfileIntA("FontItalic", 0) != 0 ? 1 : 0;
}

void LoadGridSetting(OPT_CHART_GRID* pGrid, int nMode) {
  CProfile profile(optdesk::ConfigFilePath(nMode), kChartSection);
  pGrid->GridKind = profile.GetProfileIntA("GridKind", 3);
  pGrid->GridStyle = profile.GetProfileIntA("GridStyle", 2);
  pGrid->GridColor = static_cast<COLORREF>(profile.GetProfileIntA("GridColor", 12632256));
}

void LoadDispSetting(OPT_CHART_LINE* pLines, int nMode) {
  CProfile profile(optdesk::ConfigFilePath(nMode), kChartSection);
  for (int i = 0; i < 10; ++i) {
    const OPT_CHART_LINE& d = kLines[i].defaults;
    pLines[i].Draw = profile.GetProfileIntA(LineKey(i, "Draw"), d.Draw);
    pLines[i].Color = static_cast<COLORREF>(profile.GetProfileIntA(LineKey(i, "Color"), static_cast<int>(d.Color)));
    pLines[i].Style = profile.GetProfileIntA(LineKey(i, "Style"), d.Style);
    pLines[i].Weight = profile.GetProfileIntA(LineKey(i, "Weight"), d.Weight);
  }
}

void LoadChartSettings(OPT_CHART_SETTING* pSetting, int nMode) {
  LoadBkSetting(&pSetting->BkColor, nMode);
  LoadFontSetting(&pSetting->Font, nMode);
  LoadGridSetting(&pSetting->Grid, nMode);
  LoadDispSetting(pSetting->Line, nMode);
}

void SaveBkSetting(COLORREF color, int nMode) {
  CProfile profile(optdesk::ConfigFilePath(nMode), kChartSection);
  profile.WriteProfileInt("BkColor", static_cast<int>(color));
}

void SaveFontSetting(const OPT_CHART_FONT& font, int nMode) {
  CProfile profile(optdesk::ConfigFilePath(nMode), kChartSection);
  const CString face(font.FontKind, static_cast<int>(::strnlen(font.FontKind, sizeof font.FontKind)));
  profile.WriteProfileStringA("FontKind", face);
  profile.WriteProfileInt("FontSize", font.FontSize);
  profile.WriteProfileInt("FontColor", static_cast<int>(font.FontColor));
  profile.WriteProfileInt("FontIsBold", font.FontIsBold ? 1 : 0);
  profile.WriteProfileInt("FontItalic", font.FontItalic ? 1 : 0);
}

void SaveGridSetting(const OPT_CHART_GRID& grid, int nMode) {
  CProfile profile(optdesk::ConfigFilePath(nMode), kChartSection);
  profile.WriteProfileInt("GridKind", grid.GridKind);
  profile.WriteProfileInt("GridStyle", grid.GridStyle);
  profile.WriteProfileInt("GridColor", static_cast<int>(grid.GridColor));
}

void SaveDispSetting(const OPT_CHART_LINE* pLines, int nMode) {
  CProfile profile(optdesk::ConfigFilePath(nMode), kChartSection);
  for (int i = 0; i < 10; ++i) {
    profile.WriteProfileInt(LineKey(i, "Draw"), pLines[i].Draw);
    profile.WriteProfileInt(LineKey(i, "Color"), static_cast<int>(pLines[i].Color));
    profile.WriteProfileInt(LineKey(i, "Style"), pLines[i].Style);
    profile.WriteProfileInt(LineKey(i, "Weight"), pLines[i].Weight);
  }
}

int SaveChartSettings(OPT_CHART_SETTING setting, int nMode) {
  SaveBkSetting(setting.BkColor, nMode);
  SaveFontSetting(setting.Font, nMode);
  SaveGridSetting(setting.Grid, nMode);
  SaveDispSetting(setting.Line, nMode);
  return 1;
}

int IsChartSettingChanged(OPT_CHART_SETTING a, OPT_CHART_SETTING b) {
  return std::memcmp(&a, &b, sizeof a) != 0 ? 1 : 0;
}

int IsConditionChanged(OPT_PROPERTY a, OPT_PROPERTY b) {
  return a.ConChange != b.ConChange || a.ConDay != b.ConDay || std::memcmp(&a.ConPer, &b.ConPer, sizeof a.ConPer) != 0 ||
                 a.SurDay != b.SurDay || a.Expire != b.Expire || a.Refresh != b.Refresh
             ? 1
             : 0;
}
