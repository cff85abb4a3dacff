#pragma once
// Modal dialogs answered in the tests: every dialog is cancelled when its loop first idles.
#include "platform/afxwin.h"

namespace charttests {

// Answers every modal dialog with Cancel when its loop first idles, and counts them.
class CancelDialogs {
 public:
  static inline CancelDialogs* current = nullptr;
  int seen = 0;
  CancelDialogs() {
    current = this;
    hook_ = ::SetWindowsHookEx(WH_CALLWNDPROC, &CancelDialogs::Proc, nullptr, ::GetCurrentThreadId());
  }
  ~CancelDialogs() {
    ::UnhookWindowsHookEx(hook_);
    current = nullptr;
  }

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code >= 0 && current && msg->message == WM_ENTERIDLE && msg->wParam == MSGF_DIALOGBOX) {
      const auto dialog = reinterpret_cast<HWND>(msg->lParam);
      if (::IsWindow(dialog) && dialog != current->last_) {
        current->last_ = dialog;
        ++current->seen;
        ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      }
    }
    return ::CallNextHookEx(current ? current->hook_ : nullptr, code, wParam, lParam);
  }
  HHOOK hook_;
  HWND last_ = nullptr;
};

}  // namespace charttests
