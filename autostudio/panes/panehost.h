#pragma once
// The steps every docking pane takes to build itself: its own plain child window, the flat
// tool bar along its top and the tree grid that fills it.
#include "hierview.h"
#include "platform/afxbars.h"
#include "platform/afxwin.h"

namespace autostudio::panehost {

// The two tool-bar styles of the panes: the tab-stop bar with the frame's bar id, and the
// plain bar with the pane's own id.
constexpr DWORD kTabStopBarStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBRS_TOOLTIPS | CBRS_ALIGN_TOP;
constexpr DWORD kPlainBarStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS;
constexpr UINT kFrameBarID = 0xE800;

// The pane's window, a visible child of pParent with no class of its own.
BOOL CreateHost(CWnd& pane, CWnd* pParent, UINT nID);
// The flat bar of resource nResource on the pane, owned by it; FALSE, the owner left unset,
// when it could not be made or loaded.
BOOL CreateToolBar(CToolBar& bar, CWnd& pane, DWORD dwStyle, UINT nBarID, UINT nResource);
// The tree grid of the pane in style dwGridStyle: it reports to the pane and takes pParent's
// font when there is one.
BOOL CreateGrid(CTreeGridCtrl& grid, CWnd& pane, CWnd* pParent, DWORD dwWindowStyle, UINT nID, DWORD dwGridStyle);

}  // namespace autostudio::panehost
