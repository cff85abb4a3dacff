/*
 * Types a tag into a chart through mouse and key messages, as a user would. The canvas is searched
 * among the child windows, the tag button is found by watching where the cursor turns into a hand,
 * and the text goes to the edit that takes the focus after the click. The result is an empty
 * string on success, otherwise the step that failed.
 */
#include "support/chart_tag.h"

#include <cstring>

// Stops at the first child whose runtime class is CCanvas; null when there is none.
HWND ChartCanvasUnder(HWND hParent) {
  struct Search {
    HWND found = nullptr;
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM lParam) {
      CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
      if (wnd == nullptr || std::strcmp(wnd->GetRuntimeClass()->m_lpszClassName, "CCanvas") != 0) return TRUE;
      reinterpret_cast<Search*>(lParam)->found = hwnd;
      return FALSE;
    }
  } search;
  ::EnumChildWindows(hParent, Search::Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

namespace {

// True when the mouse moved to the point shows the hand the canvas sets over its buttons.
bool HandShownAt(HWND hCanvas, int x, int y) {
  // The arrow is set first so that a hand left from an earlier point does not count.
  const HCURSOR hand = ::LoadCursor(nullptr, IDC_HAND);
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  ::SendMessage(hCanvas, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  return ::GetCursor() == hand;
}

}  // namespace

// On the lowest row that shows the hand near the right edge, the second run of hand points
// from the right (the box is the first).
bool FindChartTagButton(HWND hCanvas, POINT& at) {
  RECT client{};
  ::GetClientRect(hCanvas, &client);
  for (int y = client.bottom - 2; y > client.bottom - 120 && y > client.top; y -= 2) {
    bool row = false;
    // Steps of 8 pixels are enough to tell whether the row touches a button at all.
    for (int x = client.right - 2; x > client.right - 120 && !row; x -= 8) row = HandShownAt(hCanvas, x, y);
    if (!row) continue;
    int runs = 0, start = 0;
    bool inHand = false;
    for (int x = client.right - 1; x > client.right - 300 && x >= client.left; --x) {
      const bool hand = HandShownAt(hCanvas, x, y);
      // Moving left, a run is entered at its right end, kept in start.
      if (hand && !inHand && ++runs == 2) start = x;
      if (!hand && inHand && runs == 2) {
        // x is one point beyond the run: start 180 and x 159 mean points 160 to 180, middle 170.
        at = POINT{(start + x + 1) / 2, y};
        return true;
      }
      inHand = hand;
    }
  }
  return false;
}

const char* TypeChartTag(HWND hChartWindow, const char* lpszTag) {
  const HWND canvas = ChartCanvasUnder(hChartWindow);
  POINT at{};
  if (canvas == nullptr) return "no canvas";
  if (!FindChartTagButton(canvas, at)) return "no tag button";
  ::SendMessage(canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ::SendMessage(canvas, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  const HWND edit = ::GetFocus();
  if (edit == nullptr || edit == canvas || !::IsChild(hChartWindow, edit)) return "the tag edit did not open";
  for (const char* c = lpszTag; *c != '\0'; ++c) ::SendMessage(edit, WM_CHAR, static_cast<WPARAM>(*c), 1);
  ::SendMessage(edit, WM_KEYDOWN, VK_RETURN, 1);
  ::SendMessage(edit, WM_KEYUP, VK_RETURN, 1);
  return "";
}
