// The test dialogs' bundle and the private profile of the tab, form and splitter tests.
#include "wq_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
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

// The build puts the bundle beside the tests; without it the script is compiled into
// the temp folder with the build's own resource compiler.
HINSTANCE OpenBundle() {
  if (HINSTANCE h = ::LoadLibrary("wqtest.dll")) return h;
  const std::string dir = TempDir();
  if (dir.empty()) return nullptr;
  const char* tools[] = {"../tools/rescomp", "../platform/res/rescomp"};
  for (const char* tool : tools) {
    if (::access(tool, X_OK) != 0) continue;
    const std::string out = dir + "/wqtest.res";
    const std::string cmd = std::string(tool) + " -o '" + out + "' '" TEST_SOURCE_DIR "/tests/data/wq_forms.rc' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) continue;
    if (HINSTANCE h = ::LoadLibrary((dir + "/wqtest.dll").c_str())) return h;
  }
  return nullptr;
}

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
