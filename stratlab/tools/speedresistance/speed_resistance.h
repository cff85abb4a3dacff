#pragma once
// What the speed-resistance arc and fan share: their styles and sheet records, the built-in
// ratio set (33.33 and 66.66 shown, the other six rows off and 0) and their sections of the
// drawing tools' defaults file.
//
// Ratio keys: <PREFIX>_PROPERTY_VAL_0..7 (text, two decimals) and <PREFIX>_PROPERTY_CHK_0..7
// (0 or 1), PREFIX being SPEEDRESISTANCEARC or SPEEDRESISTANCEFAN. When no VAL key holds text
// the built-in set stands; otherwise every row comes from the file (an empty text is 0) and
// the count is the rows ticked with a ratio not 0.
#include "stratlab/tools/fibonacci/fibonacci_arc.h"

constexpr int TOOL_KIND_SPEED_FAN = 504;
constexpr int TOOL_KIND_SPEED_ARC = 505;

// The styles are the Fibonacci arc's and fan's records (28 and 20 bytes), as types of their own.
struct SPEEDARC_STYLE : FIBOARC_STYLE {};
static_assert(sizeof(SPEEDARC_STYLE) == 28, "SPEEDARC_STYLE is a record of the chart form");
struct SPEEDFAN_STYLE : FIBOFAN_STYLE {};
static_assert(sizeof(SPEEDFAN_STYLE) == 20, "SPEEDFAN_STYLE is a record of the chart form");

// What a sheet edits: style, point values, ratio set.
struct SPEEDARC_PROPERTY {
  SPEEDARC_STYLE style;
  FIBO_VALUES values;
  FIBO_LEVELS levels;
};
struct SPEEDFAN_PROPERTY {
  SPEEDFAN_STYLE style;
  FIBO_VALUES values;
  FIBO_LEVELS levels;
};
static_assert(sizeof(SPEEDARC_PROPERTY) == 132, "the arc sheet's record");
static_assert(sizeof(SPEEDFAN_PROPERTY) == 124, "the fan sheet's record");

STRATLAB_API FIBO_LEVELS SpeedResistanceLevels();

// SPEEDRESISTANCEARC_SECTION.
STRATLAB_API void LoadSpeedArcStyleDefaults(SPEEDARC_STYLE* pStyle);
STRATLAB_API void LoadSpeedArcRatioDefaults(FIBO_LEVELS* pLevels);
STRATLAB_API void LoadSpeedArcDefaults(SPEEDARC_STYLE* pStyle, FIBO_LEVELS* pLevels);
STRATLAB_API void SaveSpeedArcStyleDefaults(const SPEEDARC_STYLE& style);
STRATLAB_API void SaveSpeedArcRatioDefaults(const FIBO_LEVELS& levels);

// SPEEDRESISTANCEFAN_SECTION.
STRATLAB_API void LoadSpeedFanStyleDefaults(SPEEDFAN_STYLE* pStyle);
STRATLAB_API void LoadSpeedFanRatioDefaults(FIBO_LEVELS* pLevels);
STRATLAB_API void LoadSpeedFanDefaults(SPEEDFAN_STYLE* pStyle, FIBO_LEVELS* pLevels);
STRATLAB_API void SaveSpeedFanStyleDefaults(const SPEEDFAN_STYLE& style);
STRATLAB_API void SaveSpeedFanRatioDefaults(const FIBO_LEVELS& levels);

// The tip of both tools from the string's format: the start and end price of the screen
// points, then "%.2f %% : %.2f" per shown row with the price at PercentPoint(y1, y2, ratio);
// 2 lines plus the rows.
STRATLAB_API void SpeedResistanceTipText(CToolObject* pTool, const FIBO_LEVELS& levels, UINT nString, CString* pText,
                                         int* pLines);
