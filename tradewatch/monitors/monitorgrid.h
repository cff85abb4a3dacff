#pragma once
// The grid set-up both monitors share.
#include "tablekit/layer.h"

namespace monitors {

// Hints on, no side heading, one 22-pixel heading row, 22-pixel rows filled virtually, scroll
// bars always shown, no overlapping cells, no rows yet and nColumns columns, single
// selection with the whole row highlighted; the shared normal font.
void SetUpMonitorGrid(CBaseGridCtrl* pGrid, int nColumns);

}  // namespace monitors
