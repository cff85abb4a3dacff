#pragma once
// The one window of each monitor kind, held in the kind's s_pWnd: made hidden on demand and
// forgotten when it goes.

namespace monitors {

// The monitor of its kind, created hidden when there is none; null when it cannot be made.
template <class TMonitor>
TMonitor* EnsureOne() {
  if (TMonitor::s_pWnd != nullptr) return TMonitor::s_pWnd;
  auto* pWnd = new TMonitor;
  TMonitor::s_pWnd = pWnd;
  if (!pWnd->Create(nullptr)) {
    // A dialog that never got its window is not deleted by its destruction.
    if (TMonitor::s_pWnd == pWnd) {
      TMonitor::s_pWnd = nullptr;
      if (pWnd->GetSafeHwnd() == nullptr) delete pWnd;
    }
    return nullptr;
  }
  return pWnd;
}

// The window stops being the one of its kind.
template <class TMonitor>
void ForgetOne(TMonitor* pWnd) {
  if (TMonitor::s_pWnd == pWnd) TMonitor::s_pWnd = nullptr;
}

// Creates the window hidden when needed, then shows it when hidden, hides it when shown.
template <class TMonitor>
void ToggleOne() {
  if (TMonitor* pWnd = EnsureOne<TMonitor>()) pWnd->ToggleShown();
}

// Rows of the one window, 0 without a window.
template <class TMonitor>
int RowsOfOne() {
  return TMonitor::s_pWnd != nullptr && ::IsWindow(TMonitor::s_pWnd->GetSafeHwnd()) ? TMonitor::s_pWnd->GridRowCount()
                                                                                     : 0;
}

}  // namespace monitors
