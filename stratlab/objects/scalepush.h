#pragma once
// The view's scale kept before a zoom of the value axis, as the plot objects keep it.
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratlab/series/basicchart.h"

namespace scalepush {

// Adds a copy of state to the stack; false, having shown the out-of-memory box over the
// canvas's parent, when it cannot be kept.
bool Keep(CPtrList& stack, const SCALE_STATE& state, CWnd* pCanvas);

}  // namespace scalepush
