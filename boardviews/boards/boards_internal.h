#pragma once
// What the two board screens share.
#include "boardviews/boards.h"

namespace boardviews {
// The active pane's selected symbol into a link record (flags: the symbol only); 0
// without the board window, else 1.
int FillBoardLinkInfo(CInterestSplitterBaseWnd* board, void* pLinkInfo);
}  // namespace boardviews
