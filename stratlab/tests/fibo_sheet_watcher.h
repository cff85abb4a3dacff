#pragma once
// Runs a script on the next modal sheet of a class that a Fibonacci tool opens: Expect()
// posts a message to a hidden window before the tool runs the sheet; the sheet's modal loop
// dispatches it while the sheet is the active window (until then it looks again, a bounded
// number of times). The script runs once; a sheet it leaves open is ended with IDABORT.
#include <functional>

#include "chart_fixture.h"
#include "platform/afxwin.h"
#include "platform/testing/display.h"

namespace fibosheettests {

constexpr UINT kFindSheet = WM_APP + 73;

template <class Sheet>
class FiboSheetWatcher : public CWnd {
 public:
  using Script = std::function<void(Sheet&)>;

  FiboSheetWatcher() {
    charttests::App();
    CreateEx(0, AfxRegisterWndClass(0), "sheet watcher", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
  }
  ~FiboSheetWatcher() override { DestroyWindow(); }

  void Expect(Script script) {
    script_ = std::move(script);
    misses_ = 0;
    PostMessage(kFindSheet);
  }
  int seen = 0;

  // Helpers of the scripts.
  static CWnd* Page(Sheet& sheet, int nIndex) {
    sheet.GetTabCtrl().SetActivePage(nIndex);
    platform::test::PumpMessages();
    return sheet.GetTabCtrl().GetPage(nIndex);
  }
  static void Click(CWnd* pPage, int nId, int nCheck) {
    CWnd* box = pPage->GetDlgItem(nId);
    static_cast<CButton*>(box)->SetCheck(nCheck);
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
  }
  static void Press(CWnd* pWnd, int nId) {
    CWnd* button = pWnd->GetDlgItem(nId);
    pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(button ? button->GetSafeHwnd() : nullptr));
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kFindSheet) return CWnd::WindowProc(message, wParam, lParam);
    CWnd* active = CWnd::GetActiveWindow();
    auto* sheet = active ? dynamic_cast<Sheet*>(CWnd::FromHandlePermanent(active->GetSafeHwnd())) : nullptr;
    if (sheet == nullptr) {
      if (++misses_ < 2000) PostMessage(kFindSheet);
      return 0;
    }
    ++seen;
    Script script = std::move(script_);
    script_ = nullptr;
    if (script) script(*sheet);
    if (sheet->GetSafeHwnd() && sheet->ContinueModal()) sheet->EndDialog(IDABORT);
    return 0;
  }

 private:
  Script script_;
  int misses_ = 0;
};

}  // namespace fibosheettests
