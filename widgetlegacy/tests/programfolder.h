#pragma once
// Shared pieces of the library's tests: a program folder of their own with the Chinese
// language and the resource library, a host window that records what its children
// send, input helpers and screenshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "widgetlegacy/widgetlegacy.h"

namespace wltest {

// The folder the tests started in (the build's program folder).
const std::string& StartDir();
// The temporary program folder the tests run in (the current directory).
const std::string& TempDir();

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A top-level window at (100, 100) that records WM_COMMAND and every message from
// WM_USER on; commands are answered with commandResult.
class Host : public CWnd {
 public:
  explicit Host(int width = 600, int height = 400);
  ~Host() override;
  std::vector<Received> received;
  LRESULT commandResult = 0;
  std::vector<Received> Of(UINT message) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

void Pump();
void Drain();
// Committed text through the input path to the focused window, then the messages run.
void TypeText(const char* ascii);
void Key(UINT vk);
void Click(CWnd* wnd, int x, int y);
void DoubleClick(CWnd* wnd, int x, int y);
CString TextOf(CWnd* wnd);
int CaretOf(CEdit* edit);
// Writes the window to screenshots/widgetlegacy/<name>.png in the start folder.
void Shot(HWND hwnd, const std::string& name);
// Writes a screen area (for drop-down lists) the same way.
void ShotArea(const RECT& area, const std::string& name);
COLORREF ClientPixel(CWnd* wnd, int x, int y);

class LegacyTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace wltest
