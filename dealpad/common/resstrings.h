#pragma once
// Texts of the language resources and the walk over code-page text that the vocabulary
// shares.
#include "platform/afxwin.h"

namespace dealpad {

// The string-table text; empty when the resources lack it.
CString ResString(UINT nID);
// Piece n of a '|'-separated string-table text; empty when missing.
CString ResPiece(UINT nID, int n);
// Byte offset of the first occurrence of the needle that starts on a character of the
// text (double-byte and four-byte characters are stepped over whole); -1 when none.
int FindAtCharStart(const char* lpszText, const char* lpszNeedle);
// Gives the window the icon nIconID of the resource chain, big and small; none when missing.
void SetResIcon(CWnd* pWnd, UINT nIconID);

}  // namespace dealpad
