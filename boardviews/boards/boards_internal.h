#pragma once
// What the two board screens share.
#include "boardviews/boards.h"

namespace boardviews {
// The active pane's selected symbol into a link record (flags: the symbol only); 0
// without the board window, else 1.
int FillBoardLinkInfo(CInterestSplitterBaseWnd* board, void* pLinkInfo);

// The screen's title from nTitleID and its one board window created over it; the board, or
// nullptr (the board deleted) when its window could not be made.
CInterestSplitterBaseWnd* CreateBoardWindow(CScreenBase* screen, UINT nTitleID, CInterestSplitterBaseWnd* board,
                                            UINT nID);

// The board fills the screen; on the first size it lays out its panes.
void SizeBoardWindow(CInterestSplitterBaseWnd* board, int cx, int cy, BOOL& bFirstSize);

// The screen's own part of its file: version 0, then the board's state.
void SerializeBoardWindow(CArchive& ar, CInterestSplitterBaseWnd* board);
}  // namespace boardviews
