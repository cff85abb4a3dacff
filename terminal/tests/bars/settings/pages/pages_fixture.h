#pragma once
// The settings pages' tests: the terminal's resources in a temporary program folder, a
// visible host window for a page and screenshots into the test scratch folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/mainframe_fixture.h"

namespace pagetest {

// A top-level window a little larger than the page area.
class PageHost : public CWnd {
 public:
  PageHost();
  ~PageHost() override;
};

class PageTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // The page's place in the settings dialog's area.
  static CRect PageRect() { return CRect(0, 0, 480, 420); }

 protected:
  // The style pictures the program folder delivers, copied into the test's folder.
  static void CopyDeliveredPictures();
  // A capture of the window into screenshots/terminal/bars/settings/ of the test folder.
  static void Shot(HWND hWnd, const std::string& name);
  // A left click at a point of a window's client area, through the input path.
  static void ClickAt(CWnd* pWnd, CPoint ptClient);

  std::unique_ptr<PageHost> host_;
};

}  // namespace pagetest
