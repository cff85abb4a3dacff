#pragma once
// CSpeedResistanceFan (kind 504): the line from the start to the end point, the box the two
// points span and, per shown ratio r, a ray from the start point through (PercentPoint(x1,
// x2, r), y2) with that x's vertical in the box as its marker (time division), and one through
// (x2, PercentPoint(y1, y2, r)) with that y's horizontal in the box (price division). The rays
// run on to the pane's edge; for hit testing they stop at the x's of the tool's range.
//
// Drawn in two passes in xor mode, background colour first, so drawing it again restores the
// pixels. Nothing is drawn, and nothing hit, while a key or an end of the range has no x.
//
// Chart form, after the line tools' part (version 1, 4): int64 start and end key, float end
// and start price, the 20-byte style, the 68-byte ratio set. Older: (1, 1) a 12-byte style
// with both divisions on; up to (1, 2) the keys as doubles (truncated, times 100); before
// (1, 4) the built-in ratio set.
#include "stratlab/tools/speedresistance/speed_resistance.h"
#include "stratlab/tools/fibonacci/fibo_level_tool.h"

class STRATLAB_API CSpeedResistanceFan : public CFiboFanTool<SPEEDFAN_STYLE> {
  DECLARE_DYNCREATE(CSpeedResistanceFan)

 public:
  explicit CSpeedResistanceFan(CSubCanvas* pSubCanvas = nullptr);

  void Serialize(CArchive& ar) override;
  // The sheet on the tool's record; on OK the tool is erased on the view, takes the record
  // and both prices back and is drawn again (1); else 0.
  int EditProperty(CCanvas* pCanvas) override;
  // String 60038: the start and end price, then a line per shown ratio (whatever the
  // divisions).
  void GetTipText(CString* pText, int* pLines) override;
};
