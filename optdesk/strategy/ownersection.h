#pragma once
// The settings section of a window of an option analysis screen.
#include "platform/afxwin.h"

namespace optstrategy {

// The number of the screen that holds pWnd as four digits ("0410"), the section its state is
// kept under in the launcher's settings; empty when no screen holds it.
CString OwnerScreenSection(CWnd* pWnd);

}  // namespace optstrategy
