#include <cmath>
#include <cstdlib>

#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/tools/sheets/tool_defaults.h"
#include "stratlab/tools/elliott/elliott_wave.h"

namespace {

constexpr const char* kSettingsFile = ".\\AssistToolIniDefine.ini";
constexpr double kMaxRatio = 1000;
const char* const kRatioDefaults[7] = {"0.382", "1.618", "0.618", "1.382", "1.618", "1.0", "2.618"};

CString Section(int nWave) {
  CString section;
  section.Format("ElliottWave_%d", nWave);
  return section;
}

void WriteInt(const CString& section, const char* key, int value) {
  CString text;
  text.Format("%d", value);
  ::WritePrivateProfileString(section, key, text, kSettingsFile);
}

}  // namespace

void LoadElliottWaveStyle(ELLIOTTWAVE_STYLE* pStyle, int nWave) {
  if (!pStyle) return;
  const CString section = Section(nWave);
  auto read = [&](const char* key, int nDefault) {
    return static_cast<int32_t>(::GetPrivateProfileInt(section, key, nDefault, kSettingsFile));
  };
  pStyle->color = read("ElliottWave_Color", 0);
  pStyle->weight = PenWeightFromFile(read("ElliottWave_Width", 0));
  pStyle->showLabels = read("ElliottWave_DSP", 1);
  pStyle->showValue = read("ElliottWave_DSP_Value", 1);
  pStyle->showAngle = read("ElliottWave_DSP_Angle", 0);
  pStyle->showRate = read("ElliottWave_DSP_Per", 0);
  if (nWave != 0) return;
  for (int i = 0; i < 7; ++i) {
    CString key;
    key.Format("ElliottWave_PROP_%d", i);
    char text[64] = {};
    ::GetPrivateProfileString(section, key, kRatioDefaults[i], text, sizeof text, kSettingsFile);
    // A ratio that is no number a leg can be drawn with counts as none.
    const double ratio = std::atof(text);
    pStyle->ratios[i] = std::isfinite(ratio) && std::fabs(ratio) <= kMaxRatio ? ratio : 0.0;
  }
}

void WriteElliottWaveStyle(const ELLIOTTWAVE_STYLE& style, int nWave) {
  const CString section = Section(nWave);
  WriteInt(section, "ElliottWave_Color", style.color);
  WriteInt(section, "ElliottWave_Width", style.weight);
  WriteInt(section, "ElliottWave_DSP", style.showLabels);
  WriteInt(section, "ElliottWave_DSP_Value", style.showValue);
  WriteInt(section, "ElliottWave_DSP_Angle", style.showAngle);
  WriteInt(section, "ElliottWave_DSP_Per", style.showRate);
}

void WriteElliottWaveRatios(const ELLIOTTWAVE_STYLE& style) {
  const CString section = Section(0);
  for (int i = 0; i < 7; ++i) {
    CString key, text;
    key.Format("ElliottWave_PROP_%d", i);
    text = legacykit::ConvertDoubleToString(style.ratios[i], 1, 0, 3, 1);
    ::WritePrivateProfileString(section, key, text, kSettingsFile);
  }
}

std::vector<ELLIOTT_LEG> ElliottLegs(POINT a, POINT b, const double* pRatios) {
  if (b.x < a.x) std::swap(a, b);
  const double w = std::abs(b.x - a.x), h = b.y - a.y;
  double m = -1;
  std::vector<ELLIOTT_LEG> legs;
  POINT at = b;
  for (int i = 0; i < 7; ++i) {
    const double r = pRatios[i];
    const POINT end{static_cast<int>(r * w + at.x), static_cast<int>(r * h * m + at.y)};
    legs.push_back({at.x, at.y, end.x, end.y});
    at = end;
    m = -m;
  }
  return legs;
}

void ElliottImpulse(const POINT* p, POINT* pOut) {
  pOut[0] = {p[2].x + (p[1].x - p[0].x), p[2].y + (p[1].y - p[0].y)};
  pOut[1] = {pOut[0].x + (p[2].x - p[1].x), pOut[0].y + (p[2].y - p[1].y)};
  pOut[2] = {pOut[1].x + (p[1].x - p[0].x), pOut[1].y + (p[1].y - p[0].y)};
}

void ElliottImpulseValues(const double* v, double* pOut) {
  pOut[0] = v[2] + (v[1] - v[0]);
  pOut[1] = pOut[0] + (v[2] - v[1]);
  pOut[2] = pOut[1] + (v[1] - v[0]);
}

CString ElliottLabelText(CToolObject* pTool, const ELLIOTTWAVE_STYLE& style, double dValue, double dPrevious, int nAngle,
                         int* pLines) {
  CString text, part;
  int lines = 0;
  if (style.showValue) {
    CString value;
    const CODE_INFO* code = pTool ? pTool->GetChartCodeInfo() : nullptr;
    if (code)
      value = legacykit::ConvertDoubleToString(dValue, code->notationBase, code->notationSubBase, code->priceDecimals, 1);
    else
      value = legacykit::ConvertDoubleToString(dValue, 1, 0, pTool ? pTool->GetChartDecimals() : 5, 1);
    text.Format("%s", value.GetString());
    lines = 1;
  }
  if (style.showAngle) {
    auto* help = dynamic_cast<CHelpTool*>(pTool);
    const CString format = help && !help->GetIntegerAngleFormat().IsEmpty() ? help->GetIntegerAngleFormat() : CString("%d\xA1\xE3");
    part.Format(format, nAngle);
    if (!text.IsEmpty()) text += "\n";
    text += part;
    ++lines;
  }
  // Against a previous value of 0 there is no rate.
  if (style.showRate && dPrevious != 0) {
    const double rate = dValue / dPrevious * 100 - 100;
    const bool after = !text.IsEmpty();
    if (rate == 0)
      part = after ? "(0%)" : "0%";
    else
      part.Format(after ? "(%.2f%%)" : "%.2f%%", rate);
    text += part;
    if (lines == 0) lines = 1;
  }
  if (pLines) *pLines = lines;
  return text;
}

CRect ElliottLabelRect(POINT previous, POINT point, CSize extent, int nLines, const CRect& pane) {
  const int hw = extent.cx / 2;
  const int hh = (nLines > 1 ? 2 * extent.cy : extent.cy) / 2;
  CRect box(point.x - hw, 0, point.x + hw, 0);
  if (previous.y < point.y) {
    box.top = point.y;
    box.bottom = point.y + 2 * hh;
  } else {
    box.bottom = point.y;
    box.top = point.y - 2 * hh;
  }
  if (box.left < pane.left) {
    box.left = point.x;
    box.right = point.x + 2 * hw;
  }
  if (box.right > pane.right) box.OffsetRect(-hw, 0);
  if (box.top < pane.top) box.OffsetRect(0, hh);
  if (box.bottom > pane.bottom) box.OffsetRect(0, -hh);
  return box;
}
