#pragma once
// The tool bar across the top of a bottom pane. Its commands go to the pane, which sets the
// buttons' checked and enabled states itself: the frame's command updates, which do not
// reach the pane, leave the bar and the controls it hosts as they are.
#include "platform/afxbars.h"

namespace autostudio {

class CPaneToolBar : public CToolBar {
 public:
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

}  // namespace autostudio
