#pragma once
// CFibonacciFan (kind 508): from the start point, the trend ray through the end point, for
// each shown level p a ray dividing the box of the two points in time (through
// (PercentPoint(x1, x2, p), y2), with the level's vertical in the box) and one dividing it in
// price (through (x2, PercentPoint(y1, y2, p)), with the level's horizontal), every ray cut at
// the pane; then the box itself. 0 % lies on the start point's side, 100 % on the end's.
//
// Drawn in two passes in not-xor mode, first with a pen in the canvas's background colour and
// then with the tool's pen, so drawing it again restores the pixels.
//
// Chart form, after the line tools' part (version 1, 4): int64 start and end key, float end
// and start price, the 20-byte style, the 68-byte level set. Older: (1, 1) a 12-byte style
// with both divisions on; up to (1, 2) the keys as doubles (truncated, times 100); up to
// (1, 3) no level set (the default set).
#include "stratlab/tools/fibonacci/fibo_levels.h"
#include "stratlab/tools/fibonacci/fibo_level_tool.h"

constexpr int TOOL_KIND_FIBO_FAN = 508;

// Five int32, 20 bytes.
struct FIBOFAN_STYLE {
  int32_t lineStyle = 0;
  int32_t lineColor = 0;
  int32_t lineWeight = 0;  // the pen is one wider
  int32_t timeFan = 1;   // rays through the level points of the time span
  int32_t priceFan = 1;  // rays through the level points of the price span
};
static_assert(sizeof(FIBOFAN_STYLE) == 20, "FIBOFAN_STYLE is a record of the chart form");

// The arc's and fan's default set: 38.2, 50 and 61.8 shown, the rest off and 0.
STRATLAB_API FIBO_LEVELS FiboArcFanLevels();
// The set from keys FIBOFAN_PROPERTY_VAL_%d and FIBOFAN_PROPERTY_CHK_%d of the section of
// the tools' settings file (ReadFiboRatioKeys: the default set when no value text is there).
STRATLAB_API void LoadFiboFanLevels(const char* pSection, FIBO_LEVELS* pLevels);
// The tip of the arc and the fan from the string's format: the start and end price of the
// screen points, then "%.2f %% : %.2f" per shown level, its price at PercentPoint(y1, y2, p)
// (0 % at the start); 2 lines plus the levels.
STRATLAB_API void FiboArcFanTipText(CToolObject* pTool, const FIBO_LEVELS& levels, UINT nString, CString* pText, int* pLines);
// The style and the level set from FIBOFAN_SECTION; the style's keys written.
STRATLAB_API void LoadFiboFanDefaults(FIBOFAN_STYLE* pStyle, FIBO_LEVELS* pLevels);
STRATLAB_API void SaveFiboFanStyleDefaults(const FIBOFAN_STYLE& style);

class STRATLAB_API CFibonacciFan : public CFiboFanTool<FIBOFAN_STYLE> {
  DECLARE_DYNCREATE(CFibonacciFan)

 public:
  explicit CFibonacciFan(CSubCanvas* pSubCanvas = nullptr);

  void Serialize(CArchive& ar) override;
  // The sheet's 124 bytes (style, values, levels); unless cancelled, erased, taken back and
  // redrawn on the view; 1.
  int EditProperty(CCanvas* pCanvas) override;
  // String 60029: the start and end price, then a line per shown level from the start price.
  void GetTipText(CString* pText, int* pLines) override;
  // Start key, end price, end key, start price.
  void GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) override;
};
