#pragma once
// CFibonacciRetracement (kind 510): dragged from a start point to an end point, it draws a
// horizontal at each of the two prices, the diagonal between the points and a horizontal at
// each shown level, the level of percentage p at PercentPoint(y end, y start, p): 0 % on the
// end price, 100 % on the start price. The horizontals run from the smaller to the larger x
// of the points, or to the pane's edge on an extended side.
//
// Drawing is in two passes in not-xor mode, first with a pen in the canvas's background
// colour and then with the tool's pen, so the tool shows in its own colour and drawing it
// again restores the pixels. Labels (see fibo_levels.h) are drawn while the labels flag and
// the style's show-labels flag are both set; the 0 % and 100 % labels only in the second pass.
//
// Chart form, after the line tools' part (version 1, 5): int64 start and end key, float end
// and start price, the 36-byte style, the 68-byte level set. Older versions: (1, 1) has a
// 12-byte style and (1, 2) a 20-byte one of which three fields count (no extension, the
// label flags as constructed); before (1, 4) the keys are doubles (truncated, times 100);
// before (1, 5) there is no level set (the built-in set).
#include "stratlab/tools/fibonacci/fibo_level_tool.h"

// Nine int32, 36 bytes; the defaults come from the tools' settings file.
struct FIBORETRACEMENT_STYLE {
  int32_t lineStyle = 0;
  int32_t lineColor = 0;
  int32_t lineWeight = 0;  // the pen is one wider
  int32_t extendLeft = 0;
  int32_t extendRight = 0;
  int32_t showLabels = 1;
  int32_t labelsAtRight = 0;
  int32_t showRatio = 1;
  int32_t showPrice = 1;
};
static_assert(sizeof(FIBORETRACEMENT_STYLE) == 36, "FIBORETRACEMENT_STYLE is a record of the chart form");

// The style and the level set from section FIBORETRACEMENT_SECTION of the tools' settings
// file (level keys FIBORET_PROPERTY_VAL_%d and _CHK_%d; the built-in levels when no level
// text is there); the style's keys written.
STRATLAB_API void LoadFiboRetracementDefaults(FIBORETRACEMENT_STYLE* pStyle, FIBO_LEVELS* pLevels);
STRATLAB_API void SaveFiboRetracementStyleDefaults(const FIBORETRACEMENT_STYLE& style);

class STRATLAB_API CFibonacciRetracement : public CFiboLevelTool<FIBORETRACEMENT_STYLE> {
  DECLARE_DYNCREATE(CFibonacciRetracement)

 public:
  explicit CFibonacciRetracement(CSubCanvas* pSubCanvas = nullptr);

  void Serialize(CArchive& ar) override;
  int EditProperty(CCanvas* pCanvas) override;
  // Hit part 6 at the start point, 9 at the end point, else 1 on any line; tolerance the line
  // weight, at least 3.
  CDrawObject* HitTest(CPoint point) override;
  // String 60031: the start and end price, then a line per shown level.
  void GetTipText(CString* pText, int* pLines) override;
  // Start key, end price, end key, start price.
  void GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) override;

 private:
  // Left and right x of the horizontals for points at x1 and x2.
  void HorizontalExtent(int x1, int x2, int* pLeft, int* pRight);
  // Both passes for the points; labels for a Draw from the stored points.
  void DrawFigure(CDC* pDC, int x1, int y1, int x2, int y2, bool bLabels) override;
};
