/*
 * Surrounds the tests with throwaway state: a runtime folder made during static initialization, a
 * temporary program folder, one application object and a window of the launcher's class.
 * TempProgramFolder changes the current directory and PLATFORM_REGISTRY for the whole process and
 * restores them in its destructor, so instances may be nested but must not overlap otherwise.
 * Launcher windows share one table of message counts, which is cleared whenever a new window is
 * made.
 */
#include "support/app_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

namespace termtest {

namespace fs = std::filesystem;

namespace {

// Windows are found by class across the processes of one runtime folder. The tests make
// terminal and launcher windows of the real classes, so each test process gets a runtime
// folder of its own (set before the first window exists) and test processes running side
// by side never see each other's windows.
struct IsolatedRuntime {
  // Stays empty when no folder could be made; the destructor then removes nothing.
  std::string dir;
  IsolatedRuntime() {
    char tmpl[] = "/tmp/terminal_tests_rt_XXXXXX";
    if (mkdtemp(tmpl)) {
      dir = tmpl;
      setenv("XDG_RUNTIME_DIR", tmpl, 1);
    }
  }
  ~IsolatedRuntime() {
    std::error_code ignored;
    if (!dir.empty()) fs::remove_all(dir, ignored);
  }
} g_runtime;

}  // namespace

TempProgramFolder::TempProgramFolder() {
  // Taken before chdir, as the copies below and the way back both need it.
  start_ = fs::current_path().string();
  char tmpl[] = "/tmp/terminal_app_XXXXXX";
  if (!mkdtemp(tmpl)) ADD_FAILURE() << "mkdtemp failed";
  path_ = tmpl;
  fs::create_directories(path_ + "/SysFiles/User");
  fs::create_directories(path_ + "/SysFiles/Default");
  Write("SysFiles/User/launcher.ini", "[CUSTOM]\r\nLANGUAGE=CHINA\r\n");
  // A source file that is missing or cannot be copied is passed over without failing the test.
  std::error_code ignored;
  fs::copy_file(start_ + "/termres.res", path_ + "/termres.res", ignored);
  fs::copy_file(start_ + "/SysFiles/Default/TextCipher.ini", path_ + "/SysFiles/Default/TextCipher.ini", ignored);
  if (const char* reg = getenv("PLATFORM_REGISTRY")) {
    // Tells a variable that was unset from one that was empty, so the destructor can restore
    // either.
    hadRegistry_ = true;
    oldRegistry_ = reg;
  }
  setenv("PLATFORM_REGISTRY", (path_ + "/registry.dat").c_str(), 1);
  if (chdir(path_.c_str()) != 0) ADD_FAILURE() << "chdir failed";
}

TempProgramFolder::~TempProgramFolder() {
  // Leaves the folder before deleting it.
  if (chdir(start_.c_str()) != 0) ADD_FAILURE() << "chdir back failed";
  if (hadRegistry_)
    setenv("PLATFORM_REGISTRY", oldRegistry_.c_str(), 1);
  else
    unsetenv("PLATFORM_REGISTRY");
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void TempProgramFolder::Write(const std::string& name, const std::string& content) const {
  // An ofstream does not create folders, so missing parents are made first.
  fs::create_directories(fs::path(File(name)).parent_path());
  std::ofstream(File(name), std::ios::binary) << content;
}

std::string TempProgramFolder::Read(const std::string& name) const {
  // A missing file reads as an empty string; Exists tells the two apart.
  std::ifstream in(File(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempProgramFolder::Exists(const std::string& name) const { return fs::exists(File(name)); }

CWinApp* EnsureApp() {
  // The initializer of a static runs once. An application object that already exists is used as it
  // is, without being initialized again.
  static CWinApp* app = [] {
    CWinApp* a = AfxGetApp();
    if (!a) {
      a = new CTivMain_ChinaApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
    }
    return a;
  }();
  return app;
}

namespace {

std::map<UINT, int> g_launcherMessages;

LRESULT CALLBACK LauncherProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Counts WM_CLOSE and messages from WM_USER up; other system messages, such as painting, are
  // left out.
  if (message >= WM_USER || message == WM_CLOSE) ++g_launcherMessages[message];
  if (message == WM_CLOSE) {
    ::DestroyWindow(hwnd);
    return 0;
  }
  return ::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

FakeLauncherWindow::FakeLauncherWindow() {
  WNDCLASS wc{};
  // A class name can be registered once per process, so later windows reuse it.
  if (!::GetClassInfo(nullptr, kLauncherWndClass, &wc)) {
    wc.lpfnWndProc = LauncherProc;
    wc.lpszClassName = kLauncherWndClass;
    ::RegisterClass(&wc);
  }
  Reset();
  hwnd_ = ::CreateWindowEx(0, kLauncherWndClass, "launcher", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                           nullptr);
}

FakeLauncherWindow::~FakeLauncherWindow() {
  // WM_CLOSE may have destroyed the window already.
  if (::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

int FakeLauncherWindow::Count(UINT message) const {
  auto it = g_launcherMessages.find(message);
  return it == g_launcherMessages.end() ? 0 : it->second;
}

void FakeLauncherWindow::Reset() { g_launcherMessages.clear(); }

}  // namespace termtest
