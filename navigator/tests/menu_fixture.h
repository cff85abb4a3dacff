#pragma once
// Shared fixture of the menu view, table file, drag and search tests: the navigator's
// test folder in the Chinese installation (so the base table is Table\menu_china.tbl),
// menu files written scrambled, a visible host window and pixel reads of a view's
// off-screen picture. The total menu is released after each test.
#include <string>
#include <vector>

#include "navtest.h"

namespace menutest {

using navtest::Rec;

// Header 1 and the records scrambled under the menu file key.
std::string MenuBytes(const std::vector<MAINMENU>& records);

class MenuFixture : public navtest::NavTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The symbol master's base table, read again.
  void WriteMaster(const std::vector<MAINMENU>& records);
  // A named user menu, "sysfiles/User/menu/<name>.tbl".
  void WriteUserMenu(const std::string& name, const std::vector<MAINMENU>& records);
  // A visible pop-up host at (100, 100) with a client of w x h; its parent is a second
  // pop-up (the host's parent), both recording WM_TIV_OPEN_SCREEN and answering 10224.
  CWnd& Host(int w, int h);
  // A view filling the host.
  CMenuView& View(int w, int h, int nMode = 0);

  // A pixel of the view's off-screen picture.
  static COLORREF Pixel(CMenuView& view, int x, int y);
  // The caption width as the view measures it, in the shared font.
  static int Width(CMenuView& view, const CString& caption);
  // The index of the first entry of that kind and title.
  static int Find(CMenuView& view, char kind, const char* title);

  std::vector<WPARAM> hostOpened_;      // 1577 received by the host
  std::vector<WPARAM> outerOpened_;     // 1577 received by the host's parent
  std::vector<std::string> inMenu_;     // numbers the parent answers 10224 for with 1
  CWnd* outer_ = nullptr;
  CWnd* hostWnd_ = nullptr;
  CMenuView* view_ = nullptr;
};

}  // namespace menutest
