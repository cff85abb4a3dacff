// The steps the total favourites and watch-list viewer screens share around their board.
#include <cstring>

#include "boards_internal.h"
#include "symboltable/symboltable.h"

namespace boardviews {

// Carries out the steps the screens share around a board: creating its window, sizing it, copying
// out the selected symbol and archiving its state. A null board is accepted except by
// CreateBoardWindow. The board starts with an empty rectangle, so it has no usable layout until
// SizeBoardWindow runs.
int FillBoardLinkInfo(CInterestSplitterBaseWnd* board, void* pLinkInfo) {
  if (board == nullptr || board->GetSafeHwnd() == nullptr) return 0;
  CFavoriteBaseWnd* pane = board->GetActivePane();
  CODE_TABLE* pCode = pane != nullptr && pane->GetResultGrid() != nullptr ? pane->GetResultGrid()->GetSelectCodeTable()
                                                                          : nullptr;
  // Without a symbol the record stays untouched and the result is still 1, so nContents has to be
  // preset by the caller.
  if (pCode != nullptr && pLinkInfo != nullptr) {
    auto* info = static_cast<TIV_DRAG_RECORD*>(pLinkInfo);
    info->nContents = 1;
    std::memcpy(info->szCode, pCode->szCode, sizeof info->szCode);
  }
  return 1;
}

CInterestSplitterBaseWnd* CreateBoardWindow(CScreenBase* screen, UINT nTitleID, CInterestSplitterBaseWnd* board,
                                            UINT nID) {
  CString title;
  title.LoadString(nTitleID);
  screen->SetTitle(title);
  if (!board->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), screen, nID)) {
    delete board;
    return nullptr;
  }
  board->BringWindowToTop();
  return board;
}

void SizeBoardWindow(CInterestSplitterBaseWnd* board, int cx, int cy, BOOL& bFirstSize) {
  if (cx == 0 || cy == 0 || board == nullptr || board->GetSafeHwnd() == nullptr) return;
  board->MoveWindow(0, 0, cx, cy);
  // A zero size returns earlier and leaves bFirstSize set, so the equal split waits for a real
  // size.
  if (bFirstSize) {
    bFirstSize = FALSE;
    board->LayoutPanes(TRUE);
  }
}

void SerializeBoardWindow(CArchive& ar, CInterestSplitterBaseWnd* board) {
  if (ar.IsStoring()) {
    ar << 0;
  } else {
    int version = 0;
    ar >> version;
    if (version != 0) AfxThrowArchiveException(CArchiveException::badSchema);
  }
  // A null board leaves just the version in the archive.
  if (board != nullptr) board->Serialize(ar);
}

}  // namespace boardviews
