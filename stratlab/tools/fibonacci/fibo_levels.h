#pragma once
// What the Fibonacci tools and their kin share: the level set (up to eight percentages, each
// with a show flag), the point values handed to a property sheet, the level label, the
// price text, and the reading and writing of their keys in the defaults file.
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
#include <new>
#include <vector>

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

// The names the property sheets give the two records.
using RATIO_TABLE = FIBO_LEVELS;
using ANCHOR_VALUE_INFO = FIBO_VALUES;

// The level set of a tool's section of the defaults file, keys "<stem>_VAL_%d" (the
// percentage as text) and "<stem>_CHK_%d" (the flag) for rows 0 to 7. When none of the eight
// texts is there or all are empty, the set is builtIn; else every row is read (an empty text
// is 0, a missing flag 0) and count is the number of rows with flag 1 and a percentage not 0.
STRATLAB_API void ReadFiboRatioKeys(const char* pSection, const char* pKeyStem, const FIBO_LEVELS& builtIn,
                                    FIBO_LEVELS* pLevels);
// All eight rows: the percentage with two decimals (0 included) and the flag.
STRATLAB_API void WriteFiboRatioKeys(const char* pSection, const char* pKeyStem, const FIBO_LEVELS& levels);
// A percentage as the sheets and the defaults file write it: two decimals, plain notation.
STRATLAB_API CString FiboRatioText(double dPercent);

// A display key of a tool's section: the key, the int32 field of the display record it
// holds (0 the first) and the value of a missing key.
struct FiboStyleKey {
  const char* key;
  int field;
  int missing;
};
STRATLAB_API void ReadFiboStyleKeys(const char* pSection, const FiboStyleKey* pKeys, int nKeys, int32_t* pFields);
STRATLAB_API void WriteFiboStyleKeys(const char* pSection, const FiboStyleKey* pKeys, int nKeys, const int32_t* pFields);

// The retracement's built-in set: 23.6, 38.2, 50 and 61.8 shown, the rest off and 0.
STRATLAB_API FIBO_LEVELS FiboRetracementLevels();
// The sheet's values of a tool's points.
STRATLAB_API FIBO_VALUES FiboValuesOf(LONGLONG llStart, LONGLONG llEnd, float fStartPrice, float fEndPrice, int bDaily);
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

// The value tip of the level tools: the start and end price of the screen points, then
// "%.2f %% : %.2f" per shown level with its price at PercentPoint(y1, y2, p) (0 % at the
// start; at PercentPoint(y2, y1, p) from the end with bFromEnd), in the string's format
// ("%s\n%s\n%s" without one); 2 lines plus the levels.
STRATLAB_API void FiboLevelTipText(CToolObject* pTool, const FIBO_LEVELS& levels, UINT nString, CString* pText, int* pLines,
                                   bool bFromEnd = false);

// The pens (and brushes) of the two passes of a level figure, background colour first.
struct FiboPens {
  HPEN backPen;
  HPEN pen;
  HBRUSH backBrush = nullptr;
  HBRUSH brush = nullptr;
};

// The fans of the Fibonacci and speed-resistance tools, inside a clip the caller set: the
// trend from the start point (a ray cut at the pane when bTrendRay, else the segment to the
// end point), per shown level p the time division (the vertical at PercentPoint(x1, x2, p) in
// the box and the ray through its foot at y2) and the price division (the horizontal at
// PercentPoint(y1, y2, p) and the ray through its end at x2), then the box of the points.
STRATLAB_API void DrawFiboFan(CDC* pDC, const FiboPens& pens, const CRect& pane, int x1, int y1, int x2, int y2,
                              const FIBO_LEVELS& levels, int bTimeFan, int bPriceFan, bool bTrendRay);
// The part of a fan at the point within nTolerance: the start (TOOL_HIT_FIRST), the end
// (TOOL_HIT_SECOND), the trend segment, the box, a division or its ray cut at the x's nFrom
// and nTo and the pane's top and bottom (TOOL_HIT_BODY); else TOOL_HIT_NONE.
STRATLAB_API int HitFiboFan(CPoint point, int nTolerance, const CRect& pane, int nFrom, int nTo, int x1, int y1, int x2,
                            int y2, const FIBO_LEVELS& levels, int bTimeFan, int bPriceFan);

// How the arcs of a level arc tool are drawn.
struct FiboArcLook {
  int fullCircle;
  bool labels;
  int showRatio;
  int showPrice;
  COLORREF color;
  bool evenLabelBox;  // the label box 2 * (text width / 2) wide, else as wide as the text
};
// The arcs of the Fibonacci and speed-resistance arcs, inside a clip the caller set: the line
// between the points, then per shown level p its circle of radius p % of the line's length
// around the start point (full, or the upper half when the end lies above the start or level
// with it and not to its right, else the lower), its label centred on the start's x above an
// upper half's box or one pixel below a lower half's, with the price of the box's top row.
// onArc hears each circle's box and its half after it is drawn.
STRATLAB_API void DrawFiboArcs(CDC* pDC, CToolObject* pTool, const FiboPens& pens, int x1, int y1, int x2, int y2,
                               const FIBO_LEVELS& levels, const FiboArcLook& look,
                               const std::function<void(const CRect& full, bool bUpper)>& onArc);
// The part of the arcs at the point within nTolerance: the start, the end, the line, a circle
// (anywhere when bFullCircle) or its half; the boxes come one circle a call of box(i, &full,
// &half) for i from 0 while it answers true.
STRATLAB_API int HitFiboArcs(CPoint point, int nTolerance, CPoint start, CPoint end, int bFullCircle,
                             const std::function<bool(size_t, CRect*, CRect*)>& box);

// One more item of a hit list; without memory only that part of the figure cannot be hit.
template <class Item>
void AddFiboHitItem(std::vector<Item>* pList, const Item& item) {
  try {
    pList->push_back(item);
  } catch (const std::bad_alloc&) {
  }
}
