#pragma once
// Runs a script on each modal dialog of the thread while it lives: when a modal loop first
// idles (WM_KICKIDLE to its window), a posted message hands the dialog to the script, which
// reads and sets its controls and closes it. A dialog the script leaves open ends with IDABORT.
#include <functional>
#include <set>

#include "platform/afxwin.h"

namespace charttests {

class ModalScript {
 public:
  explicit ModalScript(std::function<void(CDialog&)> script) : script_(std::move(script)) {
    current_ = this;
    runner_.owner = this;
    runner_.CreateEx(0, AfxRegisterWndClass(0), "modal script", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
    hook_ = ::SetWindowsHookEx(WH_CALLWNDPROC, &ModalScript::Proc, nullptr, ::GetCurrentThreadId());
  }
  ~ModalScript() {
    ::UnhookWindowsHookEx(hook_);
    current_ = nullptr;
    runner_.DestroyWindow();
  }
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;
  // How many dialogs the script was run on.
  int Runs() const { return runs_; }

  static void Press(CWnd& wnd, int id) { wnd.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // Sets a box and tells its page, as a click does.
  static void Check(CWnd* page, int id, int check) {
    CWnd* box = page->GetDlgItem(id);
    static_cast<CButton*>(box)->SetCheck(check);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
  }

 private:
  static constexpr UINT kRun = WM_APP + 73;
  struct Runner : CWnd {
    ModalScript* owner = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message != kRun) return CWnd::WindowProc(message, wParam, lParam);
      auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam)));
      if (!dialog || !dialog->GetSafeHwnd()) return 0;
      ++owner->runs_;
      if (owner->script_) owner->script_(*dialog);
      if (dialog->GetSafeHwnd() && dialog->ContinueModal()) dialog->EndDialog(IDABORT);
      return 0;
    }
  };
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    ModalScript* self = current_;
    if (code >= 0 && self && msg->message == WM_KICKIDLE && self->seen_.insert(msg->hwnd).second)
      self->runner_.PostMessage(kRun, reinterpret_cast<WPARAM>(msg->hwnd));
    return ::CallNextHookEx(self ? self->hook_ : nullptr, code, wParam, lParam);
  }
  static inline ModalScript* current_ = nullptr;
  std::function<void(CDialog&)> script_;
  Runner runner_;
  HHOOK hook_;
  std::set<HWND> seen_;
  int runs_ = 0;
};

}  // namespace charttests
