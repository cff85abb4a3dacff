#pragma once
// A child window held by an owning pointer: made with new, destroyed with its owner.

// Destroys the window of the object pWnd points at (when it has one), deletes the object and
// clears the pointer; nothing when the pointer is null.
template <class Wnd>
void DestroyOwnedWindow(Wnd*& pWnd) {
  if (pWnd == nullptr) return;
  if (pWnd->GetSafeHwnd() != nullptr) pWnd->DestroyWindow();
  delete pWnd;
  pWnd = nullptr;
}
