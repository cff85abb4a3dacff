#pragma once
// Windows that follow the main frame's broadcasts: the idle command-update pass, the
// colour-scheme change and the close-all of a lost session. One process-wide list of
// window handles in order of registration, used on the GUI thread only (no lock).
#include "terminal.h"

class TERMINAL_API RegisteredWindowList {
 public:
  // Appends the handle (a handle may be registered more than once); 0 when the list
  // cannot grow.
  static BOOL Add(HWND hWnd);
  // Removes the last entry equal to the handle; 0 when there is none.
  static BOOL Remove(HWND hWnd);
  // Sends the message to every entry, last to first; 1 when entries remain afterwards.
  static BOOL SendToAll(UINT message, WPARAM wParam, LPARAM lParam);
  // Sends WM_CLOSE to every non-null entry, last to first, then empties the list, also
  // of windows that refused to close.
  static void CloseAll();

  static int GetCount();
  static HWND GetAt(int nIndex);  // null outside the list
  static void RemoveAll();
};
