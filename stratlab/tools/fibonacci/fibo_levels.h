#pragma once
// What the Fibonacci tools and their kin share: the level set (up to eight percentages, each
// with a show flag), the point values handed to a property sheet, the level label and the
// price text.
//
// Level label: "%.2f%%" of the percentage when the ratio is shown; the price at the level's
// y follows, in parentheses when the percentage is there too, else alone. The label is as
// large as its text, its bottom on the level line, starting at the left x or (labels at
// right) ending at the right x, drawn in the line colour.
//
// Price text: legacykit's ConvertDoubleToString with the symbol record's notation and
// decimals, or plain notation and the chart's decimals without a record. Labels pass 0 as the
// last argument, tip texts 1.
#include <cstdint>

#include "stratlab/tools/tool_object.h"

constexpr int kFiboLevelCount = 8;

#pragma pack(push, 4)
// 68 bytes: the count (entries with a flag set and a percentage not 0; it serves to notice a
// change of the set), the show flags, the percentages.
struct FIBO_LEVELS {
  int32_t count = 0;
  int32_t show[kFiboLevelCount] = {};
  float percent[kFiboLevelCount] = {};
};
// 36 bytes: the two points as a property sheet shows them; only the prices come back.
struct FIBO_VALUES {
  int64_t startKey = 0;
  int64_t endKey = 0;
  double startPrice = 0;
  double endPrice = 0;
  int32_t daily = 0;  // the chart's period is month, week or day
};
#pragma pack(pop)
static_assert(sizeof(FIBO_LEVELS) == 68, "FIBO_LEVELS is a record of the chart form");
static_assert(sizeof(FIBO_VALUES) == 36, "FIBO_VALUES is a record of the property sheets");

// The retracement's built-in set: 23.6, 38.2, 50 and 61.8 shown, the rest off and 0.
STRATLAB_API FIBO_LEVELS FiboRetracementLevels();
// Entry i is drawn: its flag set and its percentage above 0.
inline bool IsFiboLevelShown(const FIBO_LEVELS& levels, int i) { return levels.show[i] != 0 && levels.percent[i] > 0; }
STRATLAB_API int CountFiboLevels(const FIBO_LEVELS& levels);
STRATLAB_API int ShownFiboLevels(const FIBO_LEVELS& levels);

// The price text of the tool's owner chart (see the file's opening comment).
STRATLAB_API CString FiboPriceText(CToolObject* pTool, double dValue, int nFlag);
// The label text of a level at y; empty when neither ratio nor price is shown.
STRATLAB_API CString FiboLevelText(CToolObject* pTool, double dPercent, int y, int bShowRatio, int bShowPrice);
// Draws the level label (see the file's opening comment); nothing without text.
STRATLAB_API void DrawFiboLabel(CDC* pDC, CToolObject* pTool, double dPercent, int y, int nLeft, int nRight,
                                int bAtRight, int bShowRatio, int bShowPrice, COLORREF clrText);
