#pragma once
// Test controls of the headless display: screen layout, task bar, and synthesised input
// that takes the same path as a display back end's events.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/winuser.h"

namespace platform::test {

struct DisplayLayout {
  // Monitor rectangles in virtual-screen coordinates; the first is the primary monitor
  // and must contain (0,0).
  std::vector<RECT> monitors{RECT{0, 0, 1920, 1080}};
  bool taskBar = false;      // a task bar on the primary monitor
  UINT taskBarEdge = ABE_BOTTOM;
  int taskBarSize = 30;
  bool taskBarAutoHide = false;
};

// Replaces the layout (default: one 1920x1080 monitor, no task bar). Windows keep their
// positions; WM_DISPLAYCHANGE is not sent.
PLATFORM_WIN_API void ConfigureDisplay(const DisplayLayout& layout);
PLATFORM_WIN_API DisplayLayout CurrentDisplay();

enum class Button { Left, Right, Middle };

// Mouse: moves the cursor to the screen point first.
PLATFORM_WIN_API void InjectMouseMove(int x, int y);
PLATFORM_WIN_API void InjectMouseButton(Button button, bool down, int x, int y);
PLATFORM_WIN_API void InjectClick(Button button, int x, int y);
PLATFORM_WIN_API void InjectWheel(int delta, int x, int y);
// Called with the message of each raw input event on the thread that routes it, after it
// was taken from the raw list and before it reaches its window's queue; empty: none. Set
// while no input is under way.
PLATFORM_WIN_API void SetInputRouteHook(std::function<void(UINT)> hook);
// Keyboard: a key going down or up (with the key states it implies).
PLATFORM_WIN_API void InjectKey(UINT vk, bool down);
PLATFORM_WIN_API void InjectKeyPress(UINT vk);
// Committed text (UTF-8), as an input method delivers it: WM_CHAR per code-page byte.
PLATFORM_WIN_API void InjectText(std::string_view utf8);

// Runs the calling thread's loop until no message is waiting (sent, posted, input,
// paint); timers that are due are dispatched once. Returns the number dispatched.
PLATFORM_WIN_API int PumpMessages();

}  // namespace platform::test
