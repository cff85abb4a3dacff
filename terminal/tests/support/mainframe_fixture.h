#pragma once
// The main frame, with its MDI client, made headless in a temporary program folder with the
// terminal's resources.
#include <memory>

#include "support/app_fixture.h"
#include "core/mainframe/mainframe.h"
#include "core/mdi/mdi_client.h"

namespace termtest {

// A main frame without the greeks service (as when its thread cannot be created).
class NoGreeksFrame : public CMainFrame {
 public:
  int nGreeksTries = 0;

 protected:
  CWinThread* StartGreeksThread() override {
    ++nGreeksTries;
    return nullptr;
  }
};

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads a frame from resource 6039 as the start-up does (hidden, not the main window).
  void Load(CMainFrame* pFrame);

  std::unique_ptr<TempProgramFolder> folder_;
  HINSTANCE oldResource_ = nullptr;
  HINSTANCE resource_ = nullptr;
  HWND frameWnd_ = nullptr;
};

}  // namespace termtest
