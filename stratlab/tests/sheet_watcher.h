#pragma once
// Finds a tool's modal sheet from inside its loop: Look() posts a message to this window before
// the sheet opens; the modal loop dispatches it while the sheet is the active window (until then
// it looks again, a bounded number of times). onSheet then runs once; the sheet is ended if it
// is still open afterwards.
#include <functional>

#include "platform/afxwin.h"

namespace toolsheettests {

constexpr UINT kLookAtSheet = WM_APP + 61;

template <class Sheet>
class SheetWatcher : public CWnd {
 public:
  std::function<void(Sheet&)> onSheet;
  int seen = 0;

  void Look() {
    misses_ = 0;
    PostMessage(kLookAtSheet);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kLookAtSheet) return CWnd::WindowProc(message, wParam, lParam);
    CWnd* active = CWnd::GetActiveWindow();
    auto* sheet = active ? dynamic_cast<Sheet*>(CWnd::FromHandlePermanent(active->GetSafeHwnd())) : nullptr;
    if (sheet == nullptr) {
      if (++misses_ < 2000) PostMessage(kLookAtSheet);
      return 0;
    }
    if (busy_) return 0;
    busy_ = true;
    ++seen;
    if (onSheet) onSheet(*sheet);
    if (sheet->GetSafeHwnd() && sheet->ContinueModal()) sheet->EndDialog(IDABORT);
    busy_ = false;
    return 0;
  }

 private:
  int misses_ = 0;
  bool busy_ = false;
};

}  // namespace toolsheettests
