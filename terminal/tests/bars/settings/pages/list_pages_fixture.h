#pragma once
// The tests of the accelerator, main-toolbar and toolbar-list pages: the terminal's
// resources in a temporary program folder, a small menu table, a host window that keeps
// what the pages and trees send it, and screenshots into the test scratch folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/mainframe_fixture.h"

struct TOOLBAR_INFO;

namespace listpages {

// Screens of the test menu: a folder "Quotes" with 1511, 0007 and 0012, then 0034, 0120
// at the top, and 0150 as an entry of another kind ('E').
struct MenuScreen {
  const char* number;
  const char* title;
};
extern const MenuScreen kMenuScreens[];

// The parent of a page or tree: answers WM_TOOLBARLIST_GETINFO with info and keeps the
// messages 1003, 1005, 1006 and 1596 with their parameters (texts copied).
class HostWnd : public CWnd {
 public:
  struct Seen {
    UINT message;
    std::string text;
    LPARAM lParam;
  };
  HostWnd();
  ~HostWnd() override;
  int Count(UINT message) const;
  std::vector<Seen> seen;
  TOOLBAR_INFO* info = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The main window: answers the message boxes of ScreenMsgBox with answer and keeps their
// string ids.
class MainWnd : public CWnd {
 public:
  MainWnd();
  ~MainWnd() override;
  std::vector<UINT> messages;
  int answer = IDOK;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class ListPagesTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  static void Pump();
  // A capture into screenshots/terminal/bars/settings/ of the program folder.
  static void Shot(HWND hWnd, const std::string& name);
  // The screen point of a client point.
  static CPoint ScreenPoint(CWnd* pWnd, CPoint pt);
  static void ClickAt(CWnd* pWnd, CPoint ptClient);
  static std::string ReadFile(const std::string& path);

  std::unique_ptr<HostWnd> host_;
  std::unique_ptr<MainWnd> main_;
};

}  // namespace listpages
