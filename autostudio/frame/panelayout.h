#pragma once
// The main frame's nine docking panes as the studio first arranges them: the strategies on
// the left; object information (tabbed with screen data) over the user modules on the right;
// output, error log, the two find results and the results as one tab group at the bottom.
#include "toolkitpro/xtpdockingpane.h"

namespace autostudio {

// Creates the panes in the manager; their windows and titles are the caller's.
void CreateStudioPanes(CXTPDockingPaneManager& manager);

}  // namespace autostudio
