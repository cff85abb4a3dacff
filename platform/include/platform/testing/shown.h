#pragma once
// What a window shows on the virtual screen, for tests: pixels of a colour in a rectangle,
// the box the ink (pixels unlike the background) takes, and children that leave their
// parent's client area or cover a sibling.
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/capture.h"
#include "platform/winuser.h"

namespace platform::test {

// Pixels of the colour within the screen rectangle.
inline int CountShown(const RECT& area, COLORREF colour) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) n += ReadPixel(x, y) == colour;
  return n;
}

// The smallest screen rectangle holding every pixel of the area whose colour meets the test
// (empty when there is none).
template <class Test>
RECT BoxOfPixels(const RECT& area, Test meets) {
  RECT box{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (meets(ReadPixel(x, y))) {
        if (x < box.left) box.left = x;
        if (x >= box.right) box.right = x + 1;
        if (y < box.top) box.top = y;
        if (y >= box.bottom) box.bottom = y + 1;
      }
  if (box.left >= box.right) box = RECT{0, 0, 0, 0};
  return box;
}

// The box of every pixel unlike the background.
inline RECT InkBox(const RECT& area, COLORREF background) {
  return BoxOfPixels(area, [background](COLORREF c) { return c != background; });
}

// The box of every pixel of the colour.
inline RECT ColourBox(const RECT& area, COLORREF colour) {
  return BoxOfPixels(area, [colour](COLORREF c) { return c == colour; });
}

// The window's client area in screen coordinates.
inline RECT ClientOnScreen(HWND hwnd) {
  RECT rc{};
  ::GetClientRect(hwnd, &rc);
  POINT tl{rc.left, rc.top}, br{rc.right, rc.bottom};
  ::ClientToScreen(hwnd, &tl);
  ::ClientToScreen(hwnd, &br);
  return RECT{tl.x, tl.y, br.x, br.y};
}

// Each visible child of the window that does not lie whole in the window's client area
// and (unless told otherwise: a group box holds its controls) each pair of visible
// children that overlap, named by their control ids: empty when every child shows whole
// and apart.
inline std::vector<std::string> ChildrenOutOfPlace(HWND parent, bool apart = true) {
  const RECT client = ClientOnScreen(parent);
  std::vector<std::pair<int, RECT>> shown;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    RECT r{};
    ::GetWindowRect(child, &r);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    shown.emplace_back(::GetDlgCtrlID(child), r);
  }
  std::vector<std::string> out;
  for (size_t i = 0; i < shown.size(); ++i) {
    const RECT& r = shown[i].second;
    if (r.left < client.left || r.top < client.top || r.right > client.right || r.bottom > client.bottom)
      out.push_back("control " + std::to_string(shown[i].first) + " leaves the client area");
    for (size_t j = i + 1; apart && j < shown.size(); ++j) {
      RECT both{};
      if (::IntersectRect(&both, &r, &shown[j].second))
        out.push_back("controls " + std::to_string(shown[i].first) + " and " + std::to_string(shown[j].first) +
                      " overlap");
    }
  }
  return out;
}

}  // namespace platform::test
