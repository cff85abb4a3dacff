#pragma once
// Where a dragged view or a new view from the tool bar would land in the chart splitter.
#include "platform/afxwin.h"

class CCanvasViewWndBase;
class CChartCraft;

struct ChartDropHit {
  enum : int {
    kNone = 0,   // outside the splitter's band, on a divider, or while a view is maximised
    kView = 6,   // inside a view: the target is that view
    kEmpty = 7,  // inside the splitter where no view lies: the target is the deepest node there
    kEdge = 8,   // in the 8-pixel band outside the splitter: the target is the root node
  };
  int nKind = kNone;
  void* pTarget = nullptr;
  RECT rect{};  // screen coordinates
  int nSpare = 0;

  CCanvasViewWndBase* GetView() const { return nKind == kView ? static_cast<CCanvasViewWndBase*>(pTarget) : nullptr; }
  CChartCraft* GetNode() const {
    return nKind == kEmpty || nKind == kEdge ? static_cast<CChartCraft*>(pTarget) : nullptr;
  }
};
