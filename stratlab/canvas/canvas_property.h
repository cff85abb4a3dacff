#pragma once
// The settings record of one chart canvas (229 bytes, byte-packed): what its panes show, its
// colours and grid, its font, and its spacing, margins and behaviour. It travels whole in
// chart forms and between processes.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct CANVASPROP_INFO {
  int32_t SubTitleKind;   // data values at a pane's upper left: 0 none, 1 one, 2 all
  int32_t IsHLPoint;
  int32_t IsHLPercent;
  int32_t IsCurrent;
  int32_t IsDebi;
  int32_t IsDungrak;
  int32_t YAxisMode;      // 0 none, 1 right, 2 left, 3 both
  int32_t XAxisMode;
  int32_t XAxisPeriod;
  int32_t XAxisHide;
  int32_t ShowLimitZone;
  int32_t ShowDataTip;
  int32_t InfoReserved;   // set by the host; never read from the file
  int32_t CloseOpt;       // value-axis marker: 0 current price, 1 last close
};

struct CANVASPROP_BACKGROUND {
  int32_t BackGroundColor;
  int32_t GridType;       // 0 none, 1 horizontal, 2 vertical, 3 both
  int32_t GridStyle;
  int32_t GridColor;
  int32_t DayChangeLine;
  int32_t BackGroundColorSystem;  // while a strategy is applied
  int32_t BackPreCloseLine;       // 0 none, 1 yesterday's close, 2 current price
  int32_t BackPreCloseColor;
  int32_t BaseGMT;        // 0x7FFFFFFF: market time
  int32_t UpColor;
  int32_t DNColor;
  int32_t NNColor;
};

struct CANVASPROP_FONT {
  char FontKind[33];      // face name, zero-terminated
  int32_t FontSize;       // points, 1 to kMaxCanvasFontSize
  int32_t FontColor;
  int32_t FontBold;
  int32_t FontItalic;
};

// The largest font size; a size read from a form or the settings file outside 1 to this (a
// damaged one, which the layout would overflow adding to or negating) becomes the default.
inline constexpr int32_t kMaxCanvasFontSize = 1638;
inline constexpr int32_t kDefaultCanvasFontSize = 12;
inline int32_t ValidCanvasFontSize(int32_t nSize) {
  return nSize >= 1 && nSize <= kMaxCanvasFontSize ? nSize : kDefaultCanvasFontSize;
}

struct CANVASPROP_ETC {
  double BarSpace;        // pixels a bar, 0.001 to 9999
  int32_t MaginCount;     // empty positions after the last bar, 0 to 100
  int32_t AutoSize;
  int32_t Partition;
  int32_t SaveAssistTool;
  int32_t HScrollViewMode;  // 0 automatic, 1 hidden, 2 shown
  int32_t ShowAllChartWindows;  // always 1
  int32_t SaveInverseY;
  int32_t UpMarginY;
  int32_t DownMarginY;
  int32_t AlwaysCrossLine;
  int32_t ShowRefText;
  int32_t IsDrawOrder;
  int32_t UseFixAxis;
  int32_t ShowRSTIME;
  int32_t FitAllBars;     // set by the host; never read from the file
  int32_t KeepXMargin;
  int32_t EarlyBirdTime;  // kept only in chart forms
};

struct CANVAS_PROPERTY {
  CANVASPROP_INFO info;
  CANVASPROP_BACKGROUND background;
  CANVASPROP_FONT font;
  CANVASPROP_ETC etc;
};
#pragma pack(pop)

static_assert(sizeof(CANVASPROP_INFO) == 56 && sizeof(CANVASPROP_BACKGROUND) == 48 &&
                  sizeof(CANVASPROP_FONT) == 49 && sizeof(CANVASPROP_ETC) == 76,
              "canvas record parts");
static_assert(sizeof(CANVAS_PROPERTY) == 229 && offsetof(CANVAS_PROPERTY, background) == 56 &&
                  offsetof(CANVAS_PROPERTY, font) == 104 && offsetof(CANVAS_PROPERTY, etc) == 153,
              "the canvas record travels whole");
static_assert(offsetof(CANVAS_PROPERTY, info.CloseOpt) == 52 && offsetof(CANVAS_PROPERTY, background.BaseGMT) == 88 &&
                  offsetof(CANVAS_PROPERTY, font.FontSize) == 137 && offsetof(CANVAS_PROPERTY, etc.MaginCount) == 161 &&
                  offsetof(CANVAS_PROPERTY, etc.UseFixAxis) == 209 && offsetof(CANVAS_PROPERTY, etc.EarlyBirdTime) == 225,
              "canvas record fields by offset");
static_assert(offsetof(CANVAS_PROPERTY, info.YAxisMode) == 24 && offsetof(CANVAS_PROPERTY, info.InfoReserved) == 48 &&
                  offsetof(CANVAS_PROPERTY, background.BackGroundColorSystem) == 76 &&
                  offsetof(CANVAS_PROPERTY, background.UpColor) == 92 && offsetof(CANVAS_PROPERTY, font.FontKind) == 104 &&
                  offsetof(CANVAS_PROPERTY, etc.BarSpace) == 153 && offsetof(CANVAS_PROPERTY, etc.SaveInverseY) == 185 &&
                  offsetof(CANVAS_PROPERTY, etc.UpMarginY) == 189 && offsetof(CANVAS_PROPERTY, etc.FitAllBars) == 217 &&
                  offsetof(CANVAS_PROPERTY, etc.KeepXMargin) == 221,
              "the field boundaries at which older chart forms cut the record");
