// Own and class DCs: one DC per window (CS_OWNDC) or per class (CS_CLASSDC) keeps its
// selected objects and attributes between GetDC/ReleaseDC and through BeginPaint.
#include "gditest.h"
#include "platform/testing/capture.h"

namespace {

// Drains the thread's queue without waiting, so that messages caused by creating, moving or
// destroying a window are handled before the test goes on.
void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

struct PaintSeen {
  HDC dc = nullptr;
  COLORREF text = 0;
  int mapMode = 0;
  HGDIOBJ font = nullptr;
  RECT clip{};
};
// Written by KeptProc during WM_PAINT and read by the test afterwards; the test clears it first,
// so stale values cannot pass.
PaintSeen g_paint;

LRESULT CALLBACK KeptProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    g_paint.dc = dc;
    g_paint.text = GetTextColor(dc);
    g_paint.mapMode = GetMapMode(dc);
    g_paint.font = GetCurrentObject(dc, OBJ_FONT);
    // Read before EndPaint, because the clip to the update region holds only between BeginPaint
    // and EndPaint.
    GetClipBox(dc, &g_paint.clip);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

// Returns the given name so that the registration can stand inside the call to Make; further
// windows of the class pass the name alone.
const char* ClassWith(UINT style, const char* name) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = KeptProc;
  wc.lpszClassName = name;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClass(&wc);
  return name;
}

class KeptDC : public ::testing::Test {
 protected:
  // The windows go first, because an own DC may still have font_ selected when the test ends.
  void TearDown() override {
    for (HWND h : windows_) DestroyWindow(h);
    if (font_) DeleteObject(font_);
    Pump();
  }
  HWND Make(const char* cls, int x) {
    HWND h = CreateWindowEx(0, cls, "k", WS_POPUP | WS_VISIBLE, x, 50, 80, 60, nullptr, nullptr, nullptr, nullptr);
    windows_.push_back(h);
    Pump();
    return h;
  }
  std::vector<HWND> windows_;
  HFONT font_ = CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
};

TEST_F(KeptDC, OwnDCKeepsItsStateAcrossGetDCAndBeginPaint) {
  HWND w = Make(ClassWith(CS_OWNDC, "GdiOwnDC"), 40);
  HDC dc = GetDC(w);
  SelectObject(dc, font_);
  SetTextColor(dc, RGB(1, 2, 3));
  SetMapMode(dc, MM_LOMETRIC);
  // In MM_LOMETRIC y grows upwards, so the bottom is -10. This narrow clip is left set on purpose:
  // the paint below must not inherit it.
  IntersectClipRect(dc, 0, 0, 10, -10);
  EXPECT_EQ(ReleaseDC(w, dc), 1);

  HDC again = GetDC(w);
  EXPECT_EQ(again, dc);
  EXPECT_EQ(GetTextColor(again), RGB(1, 2, 3));
  EXPECT_EQ(GetCurrentObject(again, OBJ_FONT), font_);
  EXPECT_EQ(GetMapMode(again), MM_LOMETRIC);
  // Back to pixels, since the mode is kept too: the clip box in KeptProc and the SetPixel after
  // the move are both in logical units.
  SetMapMode(again, MM_TEXT);
  ReleaseDC(w, again);

  // BeginPaint hands out the same DC: attributes kept, the clip region made afresh.
  g_paint = {};
  InvalidateRect(w, nullptr, TRUE);
  // Sends WM_PAINT straight to KeptProc, so g_paint is filled when this returns.
  UpdateWindow(w);
  EXPECT_EQ(g_paint.dc, dc);
  EXPECT_EQ(g_paint.text, RGB(1, 2, 3));
  EXPECT_EQ(g_paint.font, font_);
  EXPECT_EQ(g_paint.clip.right - g_paint.clip.left, 80);
  EXPECT_EQ(g_paint.clip.bottom - g_paint.clip.top, 60);

  // The DC still draws where the window is after it moves.
  SetWindowPos(w, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Pump();
  HDC moved = GetDC(w);
  EXPECT_EQ(moved, dc);
  SetPixel(moved, 5, 5, RGB(0, 200, 0));
  ReleaseDC(w, moved);
  // A popup without a frame has its client origin at the window corner: 300 + 5, 200 + 5.
  EXPECT_EQ(platform::test::ReadPixel(305, 205), RGB(0, 200, 0));

  // Another window of the class has its own.
  HWND other = Make("GdiOwnDC", 200);
  HDC second = GetDC(other);
  EXPECT_NE(second, dc);
  EXPECT_EQ(GetTextColor(second), RGB(0, 0, 0));
  ReleaseDC(other, second);
}

TEST_F(KeptDC, ClassDCIsSharedAndCommonDCsStartAfresh) {
  HWND a = Make(ClassWith(CS_CLASSDC, "GdiClassDC"), 40);
  HWND b = Make("GdiClassDC", 200);
  HDC da = GetDC(a);
  SetTextColor(da, RGB(9, 9, 9));
  ReleaseDC(a, da);
  HDC db = GetDC(b);
  EXPECT_EQ(db, da);
  EXPECT_EQ(GetTextColor(db), RGB(9, 9, 9));
  // It draws into the window it was last taken for.
  SetPixel(db, 1, 1, RGB(200, 0, 0));
  ReleaseDC(b, db);
  // Window b stands at (200, 50), so its pixel (1, 1) is (201, 51) on the screen, although the DC
  // was first taken for a.
  EXPECT_EQ(platform::test::ReadPixel(201, 51), RGB(200, 0, 0));

  HWND plain = Make(ClassWith(0, "GdiCommonDC"), 300);
  HDC p = GetDC(plain);
  SetTextColor(p, RGB(7, 7, 7));
  ReleaseDC(plain, p);
  HDC q = GetDC(plain);
  // Without either class style the attributes go back to their defaults on release, so the text is
  // black again.
  EXPECT_EQ(GetTextColor(q), RGB(0, 0, 0));
  ReleaseDC(plain, q);
}

}  // namespace
