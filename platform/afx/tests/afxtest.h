#pragma once
// Shared fixture of the framework tests: one application object for the process, a clean
// display and queue between tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/afxwin.h"
#include "platform/testing/display.h"

namespace afxtest {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("AfxTest") {}
  std::function<BOOL()> onInit;
  std::vector<std::string> log;
  BOOL InitInstance() override { return onInit ? onInit() : TRUE; }

 protected:
  afx_msg void OnAppCommand() { log.push_back("app:cmd"); }
  afx_msg void OnUpdateAppCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
  DECLARE_MESSAGE_MAP()
};

// Commands the application answers (routing ends there).
constexpr UINT kAppCommand = 40100;

TestApp& App();

// Removes every queued message, WM_QUIT included.
inline void Drain() {
  MSG m;
  int guard = 0;
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && ++guard < 10000) {
    if (m.message != WM_QUIT) ::DispatchMessage(&m);
  }
}

class AfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    Drain();
  }
  void TearDown() override {
    App().m_pMainWnd = nullptr;
    App().log.clear();
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
      if (::IsWindow(*it)) ::DestroyWindow(*it);
    Drain();
    CWnd::DeleteTempMap();
  }
  // Destroyed at the end of the test when still alive.
  void Track(HWND h) { windows_.push_back(h); }
  std::vector<HWND> windows_;
};

}  // namespace afxtest
