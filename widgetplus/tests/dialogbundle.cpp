// The test dialogs' bundle and the private profile of the tab, form and splitter tests.
#include "dialogbundle.h"

#include <stdlib.h>

#include <filesystem>
#include <string>


namespace wqtest {

namespace {

// Removed with everything in it when the tests end.
struct TempFolder {
  std::string path;
  TempFolder() {
    char pattern[] = "/tmp/wqtestXXXXXX";
    const char* made = ::mkdtemp(pattern);
    path = made ? made : "";
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

const std::string& TempDir() {
  static TempFolder folder;
  return folder.path;
}

// The build puts the bundle beside the tests.
HINSTANCE OpenBundle() { return ::LoadLibrary("wqtest.dll"); }

}  // namespace

HINSTANCE TestBundle() {
  static HINSTANCE bundle = OpenBundle();
  return bundle;
}

BundleScope::BundleScope() : bundle_(TestBundle()) {
  if (!bundle_) return;
  old_ = AfxGetResourceHandle();
  AfxSetResourceHandle(bundle_);
}

BundleScope::~BundleScope() {
  if (bundle_) AfxSetResourceHandle(old_);
}

void UseTempProfile() {
  static bool done = [] {
    if (!getenv("PLATFORM_REGISTRY") || !*getenv("PLATFORM_REGISTRY")) {
      const std::string file = TempDir() + "/registry.ini";
      setenv("PLATFORM_REGISTRY", file.c_str(), 1);
    }
    if (CWinApp* app = AfxGetApp()) app->SetRegistryKey("WidgetplusTests");
    return true;
  }();
  (void)done;
}

CPoint ScreenPt(CWnd* wnd, int x, int y) {
  CPoint pt(x, y);
  wnd->ClientToScreen(&pt);
  return pt;
}

}  // namespace wqtest
