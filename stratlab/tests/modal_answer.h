#pragma once
// Answers the modal dialogs and sheets of the thread while it lives: when a modal loop first
// idles (WM_KICKIDLE to its window), the window is pressed the button given, once each.
#include <set>

#include "platform/afxwin.h"

namespace charttests {

class ModalAnswer {
 public:
  explicit ModalAnswer(int nButton) : button_(nButton) {
    current_ = this;
    hook_ = ::SetWindowsHookEx(WH_CALLWNDPROC, &ModalAnswer::Proc, nullptr, ::GetCurrentThreadId());
  }
  ~ModalAnswer() {
    ::UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  ModalAnswer(const ModalAnswer&) = delete;
  ModalAnswer& operator=(const ModalAnswer&) = delete;
  int Answered() const { return static_cast<int>(answered_.size()); }

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    ModalAnswer* self = current_;
    if (code >= 0 && self && msg->message == WM_KICKIDLE && self->answered_.insert(msg->hwnd).second) {
      HWND button = ::GetDlgItem(msg->hwnd, self->button_);
      ::PostMessage(msg->hwnd, WM_COMMAND, MAKEWPARAM(self->button_, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }
    return ::CallNextHookEx(self ? self->hook_ : nullptr, code, wParam, lParam);
  }
  static inline ModalAnswer* current_ = nullptr;
  HHOOK hook_;
  int button_;
  std::set<HWND> answered_;
};

}  // namespace charttests
