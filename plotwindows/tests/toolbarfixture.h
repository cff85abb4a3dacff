#pragma once
// What the chart toolbar tests share: a chart host over a chart stand-in that records the
// request periods it is given, in a folder of the test's own (the period combos write
// .\SysFiles\user\ChartPeriodInfo.ini there), and the toolbar's child windows in order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hostfixture.h"
#include "basekit/window_messages.h"
#include "plotwindows/charttoolbar.h"

namespace toolbartest {

namespace fs = std::filesystem;

struct Period {
  LONG kind, count, start, end;
  bool operator==(const Period&) const = default;
};

class PeriodChart : public hosttest::FakeChart {
 public:
  std::vector<Period> periods;
  STDMETHOD(SetRequestPeriod)(LONG lKind, LONG lCnt, LONG lSDate, LONG lEDate) override {
    periods.push_back({lKind, lCnt, lSDate, lEDate});
    return S_OK;
  }
};

// One child window of the toolbar in its client coordinates.
struct Child {
  UINT id;
  CRect rect;
  bool visible;
};

inline std::vector<Child> Children(CWnd& bar) {
  std::vector<Child> out;
  for (HWND h = ::GetWindow(bar.GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
    CRect rc;
    ::GetWindowRect(h, &rc);
    bar.ScreenToClient(&rc);
    out.push_back({static_cast<UINT>(::GetDlgCtrlID(h)), rc, ::IsWindowVisible(h) != FALSE});
  }
  return out;
}

// A host that accepts every period its combos confirm and counts the chosen symbols.
class ToolBarHost : public hosttest::BareHost {
 public:
  int chosen = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CODE_SELECTED) return ++chosen;
    if (message == WM_COMMAND && (LOWORD(wParam) == kChartCmdMinutePeriod || LOWORD(wParam) == kChartCmdTickPeriod))
      return 1;
    return hosttest::BareHost::WindowProc(message, wParam, lParam);
  }
};

class ToolBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::StartProgram();
    ASSERT_TRUE(hosttest::MakeHost(host_, CRect(0, 0, 900, 300)));
    host_.UseChart(&chart_);
    saved_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("plotwindows_toolbar_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "SysFiles" / "user");
    fs::current_path(dir_);
    hosttest::Frame().boxes.clear();
  }
  void TearDown() override {
    if (::IsWindow(bar_.GetSafeHwnd())) bar_.DestroyWindow();
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    if (::IsWindow(plain_.GetSafeHwnd())) plain_.DestroyWindow();
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }
  bool Make(int a, int b, int c = 0, int queryMode = 1, int gridOption = 0, int gridAtStart = 0) {
    return bar_.CreateToolBar(&host_, a, b, c, nullptr, queryMode, gridOption, gridAtStart, 0) == 1;
  }
  // A window without a chart below the host, where pictures of the toolbar are taken.
  CWnd& PlainParent() {
    if (plain_.GetSafeHwnd() == nullptr)
      plain_.CreateEx(0, AfxRegisterWndClass(0), "toolbar parent", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                      CRect(0, 300, 900, 400), &hosttest::Screen(), 0);
    return plain_;
  }
  static std::string PeriodFile() {
    std::ifstream in("SysFiles/user/ChartPeriodInfo.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  ToolBarHost host_;
  PeriodChart chart_;
  CWnd plain_;
  CTivChartControlToolBar bar_;
  fs::path saved_, dir_;
};

}  // namespace toolbartest
