// Fuzz target: the drawing tools' settings file (AssistToolIniDefine.ini of the current
// folder), from which every new tool takes its style and levels. The input is the file;
// each tool's defaults are read from it, and the ratios and levels read must be numbers a
// tool can draw with.
//
// About 500 inputs a second under the fuzz build: the tools' defaults are some ninety
// look-ups of the file, and each resolves the path and checks the file's identity and time
// stamp before it takes the parsed copy.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "../../tests/fuzz/scratch.h"
#include "platform/afxwin.h"
#include "stratlab/tools/counting/counting_bar.h"
#include "stratlab/tools/counting/fibonacci_line.h"
#include "stratlab/tools/elliott/elliott_wave.h"
#include "stratlab/tools/fibonacci/fibo_levels.h"
#include "stratlab/tools/pictures/pictures.h"
#include "stratlab/tools/shapes/ellipse.h"
#include "stratlab/tools/shapes/rectangle.h"
#include "stratlab/tools/speedresistance/speed_resistance.h"
#include "stratlab/tools/text/text_tool.h"

namespace {

constexpr double kLevelBound = 1000;  // what the readers take from the file

bool Drawable(double value) { return std::isfinite(value) && std::fabs(value) <= kLevelBound; }

void CheckLevels(const FIBO_LEVELS& levels) {
  for (float percent : levels.percent)
    if (!Drawable(percent)) std::abort();
  if (levels.count != CountFiboLevels(levels)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!AfxGetApp()) new CWinApp("tool_settings_fuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
  fuzz::WriteScratchFile("AssistToolIniDefine.ini", nullptr, 0);
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile("AssistToolIniDefine.ini", data, size);
  COUNTINGBAR_STYLE counting{};
  LoadCountingBarDefaults(&counting);
  FIBOLINE_STYLE fiboLine{};
  LoadFiboLineDefaults(&fiboLine);
  for (int wave = 0; wave < 3; ++wave) {
    ELLIOTTWAVE_STYLE elliott{};
    LoadElliottWaveStyle(&elliott, wave);
    for (double ratio : elliott.ratios)
      if (!Drawable(ratio)) std::abort();
    if (wave == 0) ElliottLegs(POINT{10, 400}, POINT{300, 100}, elliott.ratios);
  }
  SPEEDARC_STYLE arc{};
  FIBO_LEVELS arcLevels;
  LoadSpeedArcDefaults(&arc, &arcLevels);
  CheckLevels(arcLevels);
  SPEEDFAN_STYLE fan{};
  FIBO_LEVELS fanLevels;
  LoadSpeedFanDefaults(&fan, &fanLevels);
  CheckLevels(fanLevels);
  TEXT_TOOL_STYLE text{};
  LoadTextToolDefaults(&text);
  if (std::memchr(text.faceName, 0, sizeof text.faceName) == nullptr) std::abort();
  for (int kind = TOOL_KIND_UP_ARROW; kind <= TOOL_KIND_NUMBER; ++kind) {
    PICTURE_STYLE picture{};
    LoadPictureDefaults(kind, &picture);
  }
  PICTURE_MARK_STYLE number{}, smile{};
  LoadPictureNumberDefaults(&number);
  LoadPictureSmileDefaults(&smile);
  SHAPE_STYLE ellipse{}, rectangle{};
  LoadEllipseDefaults(&ellipse);
  LoadRectangleDefaults(&rectangle);
  return 0;
}
