#pragma once
// Drives the modal dialog that the code under test opens, headless.
#include <functional>
#include <utility>

#include "platform/afxdlg.h"
#include "platform/afxwin.h"

namespace formulaui_test {

// Runs a script on the modal dialog the code under test opens; the message is posted up
// front and handled by the dialog's own loop.
class DialogDriver : public CWnd {
 public:
  std::function<void(CDialog&)> script;
  int runs = 0;

  DialogDriver() { CreateEx(0, AfxRegisterWndClass(0), "driver", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~DialogDriver() override { DestroyWindow(); }
  void Arm(std::function<void(CDialog&)> s) {
    script = std::move(s);
    tries_ = 0;
    PostMessage(kRun);
  }

 protected:
  static constexpr UINT kRun = WM_APP + 71;
  static BOOL CALLBACK FindModal(HWND hwnd, LPARAM lParam) {
    auto* dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    if (dlg == nullptr || !dlg->ContinueModal()) return TRUE;
    *reinterpret_cast<CDialog**>(lParam) = dlg;
    return FALSE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRun) return CWnd::WindowProc(message, wParam, lParam);
    CDialog* dlg = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindModal, reinterpret_cast<LPARAM>(&dlg));
    if (dlg == nullptr) {
      if (++tries_ < 50) PostMessage(kRun);
      return 0;
    }
    ++runs;
    if (script) script(*dlg);
    if (dlg->ContinueModal()) dlg->EndDialog(IDABORT);  // the script left it open
    return 0;
  }

 private:
  int tries_ = 0;
};

}  // namespace formulaui_test
