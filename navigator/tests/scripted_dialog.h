#pragma once
// A modal dialog that runs a test's script once its loop is up, and the clicks and texts
// the scripts use.
#include <functional>

#include "navigator/navigator.h"

namespace navtest {

template <class Base>
class ScriptedDlg : public Base {
 public:
  using Base::Base;
  std::function<void(ScriptedDlg&)> script;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = Base::OnInitDialog();
    this->SetTimer(kScriptTimer, 10, nullptr);
    return result;
  }
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIMER && wParam == kScriptTimer) {
      this->KillTimer(kScriptTimer);
      if (script) script(*this);
      if (this->ContinueModal()) this->EndDialog(IDABORT);  // the script left it open
      return 0;
    }
    return Base::WindowProc(nMsg, wParam, lParam);
  }

 private:
  static constexpr UINT_PTR kScriptTimer = 77;
};

// A click on a button of a dialog or page, as the user makes it.
inline void Click(CWnd& parent, UINT nId) {
  if (CWnd* button = parent.GetDlgItem(nId)) button->SendMessage(BM_CLICK, 0, 0);
}

inline CString ItemText(CWnd& parent, UINT nId) {
  CString text;
  parent.GetDlgItemText(nId, text);
  return text;
}

}  // namespace navtest
