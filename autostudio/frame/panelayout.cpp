/*
 * Creates the nine panes in the manager it is given, holding on to the few pane pointers that a
 * later docking or tabbing step needs as its neighbour.
 */
#include "frame/panelayout.h"

namespace autostudio {

void CreateStudioPanes(CXTPDockingPaneManager& manager) {
  const CRect small(0, 0, 200, 120);
  const CRect tall(0, 0, 200, 200);
  manager.CreatePane(107, small, xtpPaneDockLeft);
  CXTPDockingPane* screenData = manager.CreatePane(108, small, xtpPaneDockRight);
  CXTPDockingPane* objectInfo = manager.CreatePane(109, small, xtpPaneDockRight);
  manager.CreatePane(110, small, xtpPaneDockBottom, objectInfo);
  CXTPDockingPane* previous = nullptr;
  for (UINT id : {116u, 117u, 118u, 119u, 121u}) {
    CXTPDockingPane* pane = manager.CreatePane(id, tall, xtpPaneDockBottom);
    if (previous != nullptr) manager.AttachPane(pane, previous);
    previous = pane;
  }
  // Screen data joins last, after pane 110 was docked below object information.
  manager.AttachPane(screenData, objectInfo);
}

}  // namespace autostudio
