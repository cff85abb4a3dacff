// The shared building steps of the docking panes.
#include "panes/panehost.h"

namespace autostudio::panehost {

// Wraps the window creation calls that the panes share. Host, bar and grid all start with an empty
// rectangle, so a pane must lay out its children when it is sized, and the host must exist before
// the other two, which become its children.
BOOL CreateHost(CWnd& pane, CWnd* pParent, UINT nID) {
  return pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                       CRect(0, 0, 0, 0), pParent, nID);
}

BOOL CreateToolBar(CToolBar& bar, CWnd& pane, DWORD dwStyle, UINT nBarID, UINT nResource) {
  // LoadToolBar needs the bar's window, so it is tried only after CreateEx succeeded.
  if (!bar.CreateEx(&pane, TBSTYLE_FLAT, dwStyle, CRect(0, 0, 0, 0), nBarID) || !bar.LoadToolBar(nResource))
    return FALSE;
  bar.SetOwner(&pane);
  return TRUE;
}

BOOL CreateGrid(CTreeGridCtrl& grid, CWnd& pane, CWnd* pParent, DWORD dwWindowStyle, UINT nID, DWORD dwGridStyle) {
  if (!grid.Create(dwWindowStyle, CRect(0, 0, 0, 0), &pane, nID)) return FALSE;
  grid.SetStyle(dwGridStyle);
  grid.SetMsgSender(&pane);
  // Without a parent font the grid keeps its own.
  if (pParent != nullptr && pParent->GetFont() != nullptr) grid.SetFont(pParent->GetFont());
  return TRUE;
}

}  // namespace autostudio::panehost
