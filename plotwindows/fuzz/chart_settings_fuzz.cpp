// Fuzz target: the chart control's settings file (SysFiles\User\<name>.cfg), which a user
// screen names. The input is the file; every section the control reads is read into its
// records as a new chart reads them, the indicators as many as the file's count names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "../../tests/fuzz/scratch.h"
#include "platform/afxwin.h"
#include "plotwindows/chartcontrol.h"
#include "stratlab/shell/chartrecords.h"

namespace {

constexpr char kName[] = "fuzzchart";

// A control without a window: the settings reads need none.
class SettingsReader : public CTivChartControl {
 public:
  SettingsReader() { m_strName = kName; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!AfxGetApp()) new CWinApp("chart_settings_fuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
  fuzz::WriteScratchFile("SysFiles/User/none.cfg", nullptr, 0);
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  return 0;
}

// About 1,500 inputs a second in the test build: the time goes to the settings look-ups:
// each section and key read resolves the file's path and checks its identity and time stamp
// before it takes the parsed copy, some 140 file looks an input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile(std::string("SysFiles/User/") + kName + ".cfg", data, size);
  SettingsReader control;
  CHART_INFO info{};
  control.GetDefChartDataInfo(&info);
  CHART_STYLE style{};
  control.GetDefChartStyle(&style);
  CHART_STYLE_CANDLE candle{};
  control.GetDefCandleStyle(&candle);
  const int count = control.GetDefIndicatorCount();
  if (count < 0) std::abort();
  for (int i = 0; i < count; ++i) {
    CString name;
    int pos = -1;
    control.GetDefIndicatorInfo(i, name, pos);
  }
  CANVAS_DSP_INFO dsp{};
  long fixBars = 0;
  control.GetDefCanvasForeGroundInfo(&dsp, fixBars);
  CANVAS_DSP_BKINFO background{};
  control.GetDefCanvasBackGroundInfo(&background);
  CANVAS_DSP_FONT_INFO font{};
  control.GetDefCanvasFontInfo(&font);
  if (std::memchr(font.faceName, 0, sizeof font.faceName) == nullptr) std::abort();
  return 0;
}
