#pragma once
// CSpeedResistanceArc (kind 505): around the start point, one half circle (or whole circle)
// per shown ratio r of radius r % of the pixel length of the line from the start to the end
// point, with that line and a label at each arc. The halves open upwards when the end lies
// above the start, or level with it and not to its right; else downwards. A label stands above
// an upper half's box or one pixel below a lower half's, centred on the start's x, and carries
// the ratio and/or the price of the box's top row.
//
// Drawn in two passes in xor mode (background colour first, then the tool's), so drawing it
// again restores the pixels. Each Draw from the stored values records what it drew: first the
// line (x1, y1, x2, y2, 0, 0, 0, 0), then per arc its start and end point and its box; the
// tracker and the hit test use that list only.
//
// Chart form, after the line tools' part (version 1, 5): int64 start and end key, float end
// and start price, the 28-byte style, the 68-byte ratio set. Older: (1, 1) a 12-byte style
// (half circles); (1, 2) a 16-byte one with the whole-circle flag; (1, 3) and (1, 4) the
// 28-byte style; up to (1, 3) the keys as doubles (truncated, times 100); before (1, 5) the
// built-in ratio set.
#include <vector>

#include "stratlab/tools/speedresistance/speed_resistance.h"
#include "stratlab/tools/fibonacci/fibo_level_tool.h"

// Eight int32: the line and four zeros, or an arc's start and end point and its box.
struct SPEEDARC_HIT_ITEM {
  int32_t v[8] = {};
};

class STRATLAB_API CSpeedResistanceArc : public CFiboArcTool<SPEEDARC_STYLE, SPEEDARC_HIT_ITEM> {
  DECLARE_DYNCREATE(CSpeedResistanceArc)

 public:
  explicit CSpeedResistanceArc(CSubCanvas* pSubCanvas = nullptr);

  void Serialize(CArchive& ar) override;
  // The sheet on the tool's record; on OK the record and both prices are taken back and the
  // canvas redrawn (1); else 0.
  int EditProperty(CCanvas* pCanvas) override;
  // String 60037: the start and end price, then a line per shown ratio.
  void GetTipText(CString* pText, int* pLines) override;

 private:
  // The arc's start and end point (an upper arc starts at its right end), then its box.
  SPEEDARC_HIT_ITEM ArcItem(const CRect& full, bool bUpper, int y1) override;
  void ArcBoxes(const SPEEDARC_HIT_ITEM& item, CRect* pFull, CRect* pHalf) override;
};
