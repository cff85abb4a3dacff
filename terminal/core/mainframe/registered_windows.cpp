// The registered window list. Handles are kept as their 32-bit values. The walks go
// from the last entry to the first and look at the list's size again at every step, so
// a window that unregisters itself (its last entry) while handling the message leaves the
// entries still to be visited where they are.
#include "core/mainframe/registered_windows.h"

#include <new>

#include "core/mainframe/mainframe.h"

namespace {

CDWordArray& Entries() {
  static CDWordArray entries;  // emptied at exit by its destructor
  return entries;
}

inline DWORD HandleValue(HWND hWnd) { return (DWORD)(UINT_PTR)hWnd; }
inline HWND HandleOf(DWORD value) { return (HWND)(UINT_PTR)value; }

// Calls visit(handle) for every entry from the last to the first.
template <typename Visit>
void WalkBackwards(Visit visit) {
  CDWordArray& entries = Entries();
  for (INT_PTR i = entries.GetSize() - 1; i >= 0; --i) {
    if (i >= entries.GetSize()) {
      i = entries.GetSize();  // entries went while the last message was handled
      continue;
    }
    visit(HandleOf(entries[i]));
  }
}

}  // namespace

BOOL RegisteredWindowList::Add(HWND hWnd) {
  try {
    Entries().Add(HandleValue(hWnd));
  } catch (CMemoryException* e) {
    e->Delete();
    return FALSE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

BOOL RegisteredWindowList::Remove(HWND hWnd) {
  CDWordArray& entries = Entries();
  const DWORD value = HandleValue(hWnd);
  for (INT_PTR i = entries.GetSize() - 1; i >= 0; --i) {
    if (entries[i] == value) {
      entries.RemoveAt(i);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL RegisteredWindowList::SendToAll(UINT message, WPARAM wParam, LPARAM lParam) {
  WalkBackwards([&](HWND hWnd) { ::SendMessage(hWnd, message, wParam, lParam); });
  return Entries().GetSize() > 0;
}

void RegisteredWindowList::CloseAll() {
  WalkBackwards([](HWND hWnd) {
    if (hWnd) ::SendMessage(hWnd, WM_CLOSE, 0, 0);
  });
  Entries().RemoveAll();
}

int RegisteredWindowList::GetCount() { return (int)Entries().GetSize(); }

HWND RegisteredWindowList::GetAt(int nIndex) {
  CDWordArray& entries = Entries();
  return nIndex >= 0 && nIndex < entries.GetSize() ? HandleOf(entries[nIndex]) : nullptr;
}

void RegisteredWindowList::RemoveAll() { Entries().RemoveAll(); }

// ---------------------------------------------------------------------------------------
// The main frame's idle command-update pass reaches the registered windows too.

LRESULT CMainFrame::OnIdleUpdateCmdUIEx(WPARAM wParam, LPARAM lParam) {
  CXTPMDIFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
  RegisteredWindowList::SendToAll(WM_IDLEUPDATECMDUI, wParam, lParam);
  RefreshTrayIcons();
  return 0;
}
