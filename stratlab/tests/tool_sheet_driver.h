#pragma once
// Drives the modal tool sheets of one class that the thread runs while it lives: when a
// sheet's modal loop first idles (WM_KICKIDLE), the script gets the sheet; it reads and sets
// its controls and closes it. A sheet the script leaves open ends with IDABORT.
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/afxwin.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace charttests {

template <class Sheet>
class SheetDriver {
 public:
  explicit SheetDriver(std::function<void(Sheet&)> script) : script_(std::move(script)) {
    current_ = this;
    hook_ = ::SetWindowsHookEx(WH_CALLWNDPROC, &SheetDriver::Proc, nullptr, ::GetCurrentThreadId());
  }
  ~SheetDriver() {
    ::UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  SheetDriver(const SheetDriver&) = delete;
  SheetDriver& operator=(const SheetDriver&) = delete;
  int Runs() const { return runs_; }

  // Helpers for scripts: the page of that tab, shown; a box set and clicked; the sheet's
  // button pressed.
  static CWnd* Page(Sheet& sheet, int nTab) {
    sheet.GetTabCtrl().SetActivePage(nTab);
    platform::test::PumpMessages();
    return sheet.GetTabCtrl().GetPage(nTab);
  }
  static void Click(CWnd* page, int nId, int nCheck) {
    CWnd* item = page->GetDlgItem(nId);
    static_cast<CButton*>(item)->SetCheck(nCheck);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(item->GetSafeHwnd()));
  }
  static void Press(Sheet& sheet, int nId) { sheet.SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0); }
  // The sheet as shown, under screenshots/stratlab/<folder>/<name>.
  static bool Shoot(Sheet& sheet, const std::string& folder, const std::string& name) {
    sheet.ShowWindow(SW_SHOW);
    sheet.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / folder;
    std::filesystem::create_directories(dir);
    return platform::test::CaptureWindowToPng(sheet.GetSafeHwnd(), (dir / name).string());
  }

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    SheetDriver* self = current_;
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code >= 0 && self && !self->busy_ && msg->message == WM_KICKIDLE) {
      auto* sheet = dynamic_cast<Sheet*>(CWnd::FromHandlePermanent(msg->hwnd));
      if (sheet && self->seen_.insert(msg->hwnd).second) {
        self->busy_ = true;
        ++self->runs_;
        if (self->script_) self->script_(*sheet);
        if (sheet->GetSafeHwnd() && sheet->ContinueModal()) sheet->EndDialog(IDABORT);
        self->busy_ = false;
      }
    }
    return ::CallNextHookEx(self ? self->hook_ : nullptr, code, wParam, lParam);
  }
  static inline SheetDriver* current_ = nullptr;
  std::function<void(Sheet&)> script_;
  HHOOK hook_;
  std::set<HWND> seen_;
  int runs_ = 0;
  bool busy_ = false;
};

}  // namespace charttests
