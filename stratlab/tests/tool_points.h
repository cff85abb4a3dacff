#pragma once
// The two end points of a line or shape tool as the tests read them.
#include "stratlab/tools/draw_tool.h"
#include "stratlab/tools/help_tool.h"
#include "stratlab/tools/two_point_tool.h"

namespace tooltests {

// out[0] and out[1] take the end points; the tool's point count (0 for other families).
inline int EndPointsOf(CToolObject* pTool, TOOL_POINT* pOut) {
  if (auto* line = dynamic_cast<CHelpTool*>(pTool))
    line->GetEndPoints(&pOut[0].stamp, &pOut[0].value, &pOut[1].stamp, &pOut[1].value);
  else if (auto* shape = dynamic_cast<CDrawTool*>(pTool))
    shape->GetEndPoints(&pOut[0].stamp, &pOut[0].value, &pOut[1].stamp, &pOut[1].value);
  else
    return 0;
  if (dynamic_cast<CTwoPointTool*>(pTool)) return 2;
  return pTool->GetPointCount();
}

}  // namespace tooltests
