#pragma once
// The extent of a text as a window draws it: in the font given, else in the window's own.
#include "platform/afxwin.h"

namespace dealpad {

// Pixels the text takes in pFont (null: pWnd's font; no window: the screen's font).
CSize MeasuredText(CWnd* pWnd, const CString& text, CFont* pFont = nullptr);

// The widest of the texts, measured as above.
int WidestText(CWnd* pWnd, const CStringArray& texts, CFont* pFont = nullptr);

}  // namespace dealpad
