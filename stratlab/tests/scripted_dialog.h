#pragma once
// A dialog that runs a script once its modal loop has shown it; the script presses its
// buttons, reads its controls and closes it. A script that forgets to close it ends the
// dialog with IDABORT. Screenshots go under screenshots/stratlab/.
#include <filesystem>
#include <functional>

#include "platform/afxwin.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace dialogtests {

constexpr UINT kRunScript = WM_APP + 61;

// A dialog that runs a script once it is shown; the script closes it.
template <class Dialog>
class Scripted : public Dialog {
 public:
  using Dialog::Dialog;
  std::function<void(Scripted&)> script;

  void Press(int id) { this->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  void ClickRadio(int first, int last, int id) {
    this->CheckRadioButton(first, last, id);
    Press(id);
  }
  CString Text(int id) {
    CString text;
    this->GetDlgItemText(id, text);
    return text;
  }
  bool Visible(int id) { return (this->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
  bool Enabled(int id) { return this->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  CRect Place(int id) {
    CRect r;
    this->GetDlgItem(id)->GetWindowRect(&r);
    this->ScreenToClient(&r);
    return r;
  }
  bool Shoot(const char* name, const char* folder = "dialogs") {
    // A modal loop shows its dialog, and updates its controls, only once idle.
    this->ShowWindow(SW_SHOW);
    this->SendMessage(WM_KICKIDLE);
    this->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / folder;
    std::filesystem::create_directories(dir);
    return platform::test::CaptureWindowToPng(this->GetSafeHwnd(), (dir / name).string());
  }

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = Dialog::OnInitDialog();
    this->PostMessage(kRunScript);
    return result;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRunScript) return Dialog::WindowProc(message, wParam, lParam);
    if (script) script(*this);
    if (this->GetSafeHwnd() && this->ContinueModal()) this->EndDialog(IDABORT);  // a script that forgot to close
    return 0;
  }
};

}  // namespace dialogtests
