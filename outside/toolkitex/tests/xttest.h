#pragma once
// Shared fixture of the toolkit's tests: one application object, a host window that
// records what its children tell it, input helpers and screenshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "toolkitex.h"

namespace xttest {

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A top-level window at (100, 100) that records WM_COMMAND, WM_NOTIFY and every message
// from WM_USER on.
class Host : public CWnd {
 public:
  explicit Host(int width = 600, int height = 400, DWORD extraStyle = 0);
  ~Host() override;
  std::vector<Received> received;
  // The recorded messages with that number.
  std::vector<Received> Of(UINT message) const;
  void Clear() { received.clear(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Runs the calling thread's messages until none is waiting.
void Pump();
// Removes every queued message.
void Drain();
// A screen point of a window's client point.
CPoint ScreenPoint(CWnd* wnd, int x, int y);
void Click(CWnd* wnd, int x, int y);
void MoveMouse(CWnd* wnd, int x, int y);
// Writes the window (or a screen area) to screenshots/toolkits/<name>.png.
void Shot(HWND hwnd, const std::string& name);
void ShotArea(const RECT& area, const std::string& name);
// The colour of a client pixel as the window shows on the screen.
COLORREF ClientPixel(CWnd* wnd, int x, int y);

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace xttest
