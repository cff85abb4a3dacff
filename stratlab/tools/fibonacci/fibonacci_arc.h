#pragma once
// CFibonacciArc (kind 509): around the start point, one half circle (or circle) per shown
// level p of radius p % of the pixel length of the line from the start to the end point,
// with the base line between the points and a label at each arc. The halves open upwards
// when the end lies above the start (or level with it and not to its right), else
// downwards; a label sits above an upper half's top or below a lower half's bottom and
// carries the price of the circle's top row either way.
//
// Drawn in two passes in not-xor mode (background colour first, then the tool's), so
// drawing it again restores the pixels. Each Draw from the stored values records what it
// drew in the hit list: first the two points, then per level the half box and the full box;
// the tracker and the hit test use that list.
//
// Chart form, after the line tools' part (version 1, 5): int64 start and end key, float end
// and start price, the 28-byte style, the 68-byte level set. Older: (1, 1) a 12-byte style
// (half circles, the level set as constructed); (1, 2) a 16-byte one with the full-circle
// flag; up to (1, 3) the keys as doubles (truncated, times 100); from (1, 2) to (1, 4) the
// default level set.
#include <vector>

#include "stratlab/tools/fibonacci/fibonacci_fan.h"
#include "stratlab/tools/fibonacci/fibo_level_tool.h"

constexpr int TOOL_KIND_FIBO_ARC = 509;

// Seven int32, 28 bytes.
struct FIBOARC_STYLE {
  int32_t lineStyle = 0;
  int32_t lineColor = 0;
  int32_t lineWeight = 0;  // the pen is one wider
  int32_t fullCircle = 0;
  int32_t showLabels = 1;
  int32_t showRatio = 1;
  int32_t showPrice = 1;
};
static_assert(sizeof(FIBOARC_STYLE) == 28, "FIBOARC_STYLE is a record of the chart form");

// Eight int32: the first item the two points and four zeros, the others the half box and the
// full box of an arc.
struct ARC_HIT_ITEM {
  int32_t v[8] = {};
};

// The style and (with the fan's key names) the level set from FIBOARC_SECTION; the style's
// keys written.
STRATLAB_API void LoadFiboArcDefaults(FIBOARC_STYLE* pStyle, FIBO_LEVELS* pLevels);
STRATLAB_API void SaveFiboArcStyleDefaults(const FIBOARC_STYLE& style);

class STRATLAB_API CFibonacciArc : public CFiboArcTool<FIBOARC_STYLE, ARC_HIT_ITEM> {
  DECLARE_DYNCREATE(CFibonacciArc)

 public:
  explicit CFibonacciArc(CSubCanvas* pSubCanvas = nullptr);

  void Serialize(CArchive& ar) override;
  // The sheet's 132 bytes (style, values, levels); unless cancelled, taken back and the
  // canvas redrawn; 1.
  int EditProperty(CCanvas* pCanvas) override;
  // String 60028: the start and end price, then a line per shown level from the start price.
  void GetTipText(CString* pText, int* pLines) override;
  // Start key, end price, end key, start price.
  void GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) override;

 private:
  // The half box, then the full box.
  ARC_HIT_ITEM ArcItem(const CRect& full, bool bUpper, int y1) override;
  void ArcBoxes(const ARC_HIT_ITEM& item, CRect* pFull, CRect* pHalf) override;
};
