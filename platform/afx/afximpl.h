#pragma once
// Private helpers shared by the framework's sources.
#include "platform/afxwin.h"

namespace afximpl {

// Registers AfxWnd, AfxFrameOrView, AfxMDIFrame, AfxControlBar and MDIClient once.
void RegisterStandardClasses();
// Removes the calling thread's creation hook (at the end of a framework thread).
void UnhookThread();
// Deletes the temporary wrappers of every handle map of the calling thread.
void DeleteTempMaps();
// The pop-up menu CMenu::TrackPopupMenu tracks on the calling thread, or null; owner-drawn
// items of a tracked menu are measured by its wrapper.
HMENU TrackingMenu();
// The CMenu attached to the handle on the calling thread, or null (no temporary one is made).
CMenu* PermanentMenu(HMENU hMenu);
// Loads string resource nID into out; FALSE when it does not exist.
BOOL LoadString(UINT nID, CString& out);

// Shows a message box through the installed hook.
int ShowMessageBox(HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType);
// The text of a window; the text of item index of a list or combo (by its length and
// text messages).
CString WindowText(HWND h);
CString ItemText(HWND h, UINT lenMsg, UINT textMsg, int index);

}  // namespace afximpl
