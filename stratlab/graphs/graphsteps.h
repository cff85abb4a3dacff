#pragma once
// The steps the two report graph bases share: their window class and one framed page on the
// printer the dialog chose.
#include <functional>

#include "platform/afxwin.h"

namespace graphsteps {

// Registers the window class className (double clicks, the arrow cursor) unless it exists;
// *pRegistered remembers it for the process. FALSE when it cannot be registered.
BOOL RegisterGraphClass(LPCSTR className, bool* pRegistered);

// Prints one page on hdc (from the print dialog; the DC is deleted here): the page framed,
// then draw(dc, width, height) in device units. A missing DC, or a document or page that
// cannot start, shows its stop box over pOwner and draws nothing. True when the page was drawn.
bool PrintGraphPage(CWnd* pOwner, HDC hdc, const std::function<void(CDC*, int, int)>& draw);

}  // namespace graphsteps
