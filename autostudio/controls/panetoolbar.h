#pragma once
// The tool bar across the top of a bottom pane. Its commands go to the pane, which sets the
// buttons' checked and enabled states itself: the frame's command updates, which do not
// reach the pane, leave the bar and the controls it hosts as they are.
#include <algorithm>

#include "platform/afxbars.h"

namespace autostudio {

class CPaneToolBar : public CToolBar {
 public:
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

// A pane's layout: the tool bar across the top at the height its horizontal layout needs, the
// window below it filling the rest. Either may not exist yet.
inline void LayoutBelowToolBar(CToolBar& bar, CWnd& below, int cx, int cy) {
  int top = 0;
  if (bar.GetSafeHwnd() != nullptr) {
    top = bar.CalcFixedLayout(FALSE, TRUE).cy;
    bar.MoveWindow(0, 0, cx, top);
  }
  if (below.GetSafeHwnd() != nullptr) below.MoveWindow(0, top, cx, std::max(0, cy - top));
}

// A switch of the pane flipped, its button showing the new state.
inline void ToggleCheckButton(CToolBar& bar, UINT nID, BOOL& bFlag) {
  bFlag = !bFlag;
  if (bar.GetSafeHwnd() != nullptr) bar.GetToolBarCtrl().CheckButton(nID, bFlag);
}

}  // namespace autostudio
