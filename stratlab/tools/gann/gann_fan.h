#pragma once
// CGannFan (kind 512): nine rays from the start point, each cut at the pane's edge: for each
// factor f of 2, 3, 4 and 8 the flatter ray through GannPoint(1, f) and the steeper one
// through GannPoint(f, 1), then the 1 x 1 ray through the end point.
#include "stratlab/tools/gann/gann_tool.h"

class STRATLAB_API CGannFan : public CGannTool {
  DECLARE_DYNCREATE(CGannFan)

 public:
  explicit CGannFan(CSubCanvas* pSubCanvas = nullptr);

  int Segments(int x1, int y1, int x2, int y2, const CRect& pane, CPoint* pOut) override;
};
