#pragma once
// Shared fixture of the control library's tests: one application object, the stand-in main
// frame recording the fake-maximise notices too, a host
// window for controls, the module fonts filled as the terminal fills them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/display.h"
#include "standin_frame.h"
#include "widgetbase/widgetbase.h"

namespace wbtest {

// A screen of the docking library, as far as the owner-screen question looks for one.
class CTestScreen : public CWnd {
  DECLARE_DYNAMIC(CTestScreen)
 public:
  double dRateX = 1.0, dRateY = 1.0;
  BOOL bAnswerRate = TRUE;
  int nResizeMode = 1;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// What the stand-in main frame records of the control library's own messages.
struct MainFrameRecords {
  std::vector<std::pair<HWND, LPARAM>> fakeMaximize;  // frame, new mode

  void AnswerOn(testframe::CStandInMainFrame& frame);
};

// The main frame: its screens are CTestScreen windows.
using CTestMainFrame = testframe::CStandInMainFrameWith<MainFrameRecords>;

class WbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A visible popup host for controls, at (x, y) with the size given.
  CWnd* Host(int cx = 600, int cy = 400);
  CTestMainFrame& MainFrame();
  static void Pump() { platform::test::PumpMessages(); }

  CWnd* host_ = nullptr;
  CTestMainFrame* frame_ = nullptr;
};

}  // namespace wbtest
