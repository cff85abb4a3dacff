#pragma once
// Helpers of the tab, form and splitter tests: the test dialogs' bundle and a private
// registry for the application profile.
#include <string>

#include "platform/afxwin.h"

namespace wqtest {

// The bundle of the test dialogs; nullptr when it cannot be found or made.
HINSTANCE TestBundle();

// Makes the bundle the resource handle while it lives.
class BundleScope {
 public:
  BundleScope();
  ~BundleScope();
  bool ok() const { return bundle_ != nullptr; }

 private:
  HINSTANCE bundle_;
  HINSTANCE old_ = nullptr;
};
// Points the registry at a temp file (once per process) and keeps the application's
// profile there.
void UseTempProfile();
// Screen point of a client point of the window.
CPoint ScreenPt(CWnd* wnd, int x, int y);

}  // namespace wqtest
