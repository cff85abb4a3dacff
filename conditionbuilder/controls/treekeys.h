#pragma once
// The paging keys the wizard's trees share.
#include "platform/afxwin.h"

namespace treekeys {

// Scrolls the tree a page up or down, or to its end or top, for Page Up, Page Down, End and
// Home; false, and nothing done, for any other key.
inline bool ScrollByKey(CWnd& tree, UINT nKey) {
  switch (nKey) {
    case VK_PRIOR: tree.SendMessage(WM_VSCROLL, SB_PAGEUP); return true;
    case VK_NEXT: tree.SendMessage(WM_VSCROLL, SB_PAGEDOWN); return true;
    case VK_END: tree.SendMessage(WM_VSCROLL, SB_BOTTOM); return true;
    case VK_HOME: tree.SendMessage(WM_VSCROLL, SB_TOP); return true;
    default: return false;
  }
}

}  // namespace treekeys
