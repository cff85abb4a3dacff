#pragma once
// CGannLine (kind 511): the line from the start point through the end point to the pane's
// edge, and with the extend flag back beyond the start point to the opposite edge too.
#include "stratlab/tools/gann/gann_tool.h"

class STRATLAB_API CGannLine : public CGannTool {
  DECLARE_DYNCREATE(CGannLine)

 public:
  explicit CGannLine(CSubCanvas* pSubCanvas = nullptr);

  int Segments(int x1, int y1, int x2, int y2, const CRect& pane, CPoint* pOut) override;
};
