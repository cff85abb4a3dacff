#pragma once
// The small chart control's library: every public header of its families, and its start.
#include "platform/afxwin.h"
#include "miniplot/drawing.h"
#include "miniplot/model.h"
#include "miniplot/axes.h"
#include "miniplot/series.h"
#include "miniplot/control.h"

namespace miniplot {

// Joins the framework's chain of extension libraries (done when the library is loaded).
MINIPLOT_API BOOL InitMiniplot();
// The library's own resources (its bundle in the program folder), not the extension chain.
MINIPLOT_API HMODULE MiniplotModule();

}  // namespace miniplot
