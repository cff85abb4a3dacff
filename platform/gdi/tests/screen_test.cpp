// The virtual screen: windows paint into it through the DC provider, clipped by their
// visible regions; XOR drawing on the desktop DC; damage; captures to PNG.
#include <chrono>
#include <thread>

#include "gditest.h"
#include "platform/detail/gdi.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace {

// Runs this thread's messages until none is waiting.
void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

class Screen : public ::testing::Test {
 protected:
  void TearDown() override {
    for (HWND h : windows_) DestroyWindow(h);
    gditest::ThePaint() = nullptr;
    Pump();
  }
  HWND Make(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE, HWND parent = nullptr) {
    HWND hwnd = CreateWindowEx(0, gditest::PaintClass(), "t", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
    windows_.push_back(hwnd);
    return hwnd;
  }
  std::vector<HWND> windows_;
};

TEST_F(Screen, WindowsPaintIntoTheSurfaceClippedBySiblings) {
  gditest::ThePaint() = [](HWND hwnd, HDC dc, const RECT& client) {
    HBRUSH b = CreateSolidBrush(GetWindowLongPtr(hwnd, GWLP_USERDATA) ? RGB(255, 0, 0) : RGB(0, 0, 255));
    FillRect(dc, &client, b);
    DeleteObject(b);
  };
  HWND back = Make(100, 100, 50, 50);
  SetWindowLongPtr(back, GWLP_USERDATA, 1);
  HWND front = Make(120, 120, 50, 50);
  SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Pump();
  EXPECT_EQ(platform::test::ReadPixel(105, 105), RGB(255, 0, 0));
  EXPECT_EQ(platform::test::ReadPixel(125, 125), RGB(0, 0, 255));
  // Repainting the back window does not touch the front one.
  InvalidateRect(back, nullptr, TRUE);
  UpdateWindow(back);
  EXPECT_EQ(platform::test::ReadPixel(130, 130), RGB(0, 0, 255));
  EXPECT_EQ(platform::test::ReadPixel(110, 110), RGB(255, 0, 0));
  auto damage = platform::TakeDamage();
  bool covered = false;
  for (const RECT& r : damage)
    if (r.left <= 105 && r.top <= 105 && r.right > 105 && r.bottom > 105) covered = true;
  EXPECT_TRUE(covered);
  EXPECT_TRUE(platform::TakeDamage().empty());
}

TEST_F(Screen, XorRubberBandDrawnTwiceLeavesTheScreenUnchanged) {
  HDC dc = GetDC(nullptr);
  ASSERT_NE(dc, nullptr);
  for (int i = 0; i < 10; ++i) {
    RECT r{300 + 10 * i, 300, 310 + 10 * i, 400};
    HBRUSH b = CreateSolidBrush(RGB(20 * i, 255 - 20 * i, 7 * i));
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  std::vector<COLORREF> before;
  for (int y = 290; y < 410; ++y)
    for (int x = 290; x < 410; ++x) before.push_back(platform::test::ReadPixel(x, y));
  auto band = [&] {
    int old = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 305, 310, 395, 390);
    MoveToEx(dc, 295, 350, nullptr);  // cross-hair
    LineTo(dc, 405, 350);
    MoveToEx(dc, 350, 295, nullptr);
    LineTo(dc, 350, 405);
    SelectObject(dc, oldBrush);
    SetROP2(dc, old);
  };
  band();
  EXPECT_NE(platform::test::ReadPixel(305, 310), before[(310 - 290) * 120 + (305 - 290)]);
  band();
  size_t i = 0;
  for (int y = 290; y < 410; ++y)
    for (int x = 290; x < 410; ++x, ++i) ASSERT_EQ(platform::test::ReadPixel(x, y), before[i]) << x << "," << y;
  ReleaseDC(nullptr, dc);
}

TEST_F(Screen, DefaultFrameAndCaptureToPng) {
  gditest::ThePaint() = [](HWND, HDC dc, const RECT& client) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  };
  HWND w = Make(400, 200, 200, 150, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL);
  Pump();
  RECT wr, cr;
  GetWindowRect(w, &wr);
  GetClientRect(w, &cr);
  POINT o{0, 0};
  ClientToScreen(w, &o);
  // The caption shows one of the caption colours near its left end.
  COLORREF cap = platform::test::ReadPixel(wr.left + 6, wr.top + 6);
  EXPECT_TRUE(cap == GetSysColor(COLOR_ACTIVECAPTION) || cap == GetSysColor(COLOR_INACTIVECAPTION) ||
              GetRValue(cap) + GetGValue(cap) + GetBValue(cap) < 3 * 200)
      << std::hex << cap;
  EXPECT_EQ(platform::test::ReadPixel(o.x + 5, o.y + 5), RGB(255, 255, 255));
  // Scroll bar arrows are button-faced.
  EXPECT_EQ(platform::test::ReadPixel(o.x + cr.right + 8, o.y + 2), GetSysColor(COLOR_BTNFACE));
  gditest::TempDir tmp;
  ASSERT_TRUE(platform::test::CaptureWindowToPng(w, tmp.File("w.png")));
  std::string png = gditest::ReadAll(tmp.File("w.png"));
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  HBITMAP shot = static_cast<HBITMAP>(LoadImage(nullptr, tmp.File("w.png").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  BITMAP bm{};
  GetObject(shot, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, wr.right - wr.left);
  EXPECT_EQ(bm.bmHeight, wr.bottom - wr.top);
  DeleteObject(shot);
  ASSERT_TRUE(platform::test::CaptureScreenToPng(tmp.File("s.png")));
  // PrintWindow into a memory DC gives the same client pixels.
  gditest::Canvas c(wr.right - wr.left, wr.bottom - wr.top, RGB(1, 2, 3));
  ASSERT_TRUE(PrintWindow(w, c.dc(), PW_CLIENTONLY));
  EXPECT_EQ(c.At(5, 5), RGB(255, 255, 255));
}

TEST_F(Screen, WindowFromDCNamesTheWindowOfItsDC) {
  HWND w = Make(10, 10, 40, 40);
  HDC dc = GetDC(w);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(WindowFromDC(dc), w);
  ReleaseDC(w, dc);
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(WindowFromDC(memory), nullptr);
  DeleteDC(memory);
}

TEST_F(Screen, RegionsCrossToTheWindowManager) {
  HWND w = Make(50, 50, 40, 40);
  Pump();
  HRGN part = CreateRectRgn(5, 5, 15, 10);
  ASSERT_TRUE(InvalidateRgn(w, part, FALSE));
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(w, got, FALSE), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(got, part));
  // A window region shapes what the window paints.
  gditest::ThePaint() = [](HWND, HDC dc, const RECT& client) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  };
  SetWindowRgn(w, CreateEllipticRgn(0, 0, 40, 40), TRUE);
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  EXPECT_EQ(platform::test::ReadPixel(70, 70), RGB(0, 0, 0));
  EXPECT_NE(platform::test::ReadPixel(51, 51), RGB(0, 0, 0));
  DeleteObject(part);
  DeleteObject(got);
}

TEST_F(Screen, SetCursorMessageSelectsTheClassCursor) {
  static const HCURSOR beam = LoadCursor(nullptr, IDC_IBEAM);
  WNDCLASSEX wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "GdiTestCursor";
  wc.hCursor = beam;
  RegisterClassEx(&wc);
  HWND w = CreateWindowEx(0, "GdiTestCursor", "", WS_POPUP | WS_VISIBLE, 10, 10, 20, 20, nullptr, nullptr, nullptr,
                          nullptr);
  windows_.push_back(w);
  SetCursor(nullptr);
  EXPECT_TRUE(SendMessage(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(GetCursor(), beam);
  SendMessage(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), MAKELPARAM(HTLEFT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZEWE));
}

// A window dragged by its caption follows the mouse exactly and shows at its new place,
// and what it uncovered shows what lies beneath: another window or the desktop.
TEST_F(Screen, ADraggedWindowFollowsTheMouseAndRepaintsWhereItLands) {
  gditest::ThePaint() = [](HWND hwnd, HDC dc, const RECT& client) {
    HBRUSH b = CreateSolidBrush(GetWindowLongPtr(hwnd, GWLP_USERDATA) ? RGB(0, 0, 255) : RGB(255, 255, 0));
    FillRect(dc, &client, b);
    DeleteObject(b);
  };
  const RECT backRect{0, 0, 450, 600};
  HWND back = Make(backRect.left, backRect.top, backRect.right, backRect.bottom);
  SetWindowLongPtr(back, GWLP_USERDATA, 1);
  HWND front = Make(100, 100, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Pump();
  struct Drag {
    int dx, dy;
    int steps;
  } drags[] = {{100, 0, 1}, {100, 0, 10}, {-40, 60, 4}, {150, 130, 25}};
  for (const Drag& d : drags) {
    RECT before;
    GetWindowRect(front, &before);
    SCOPED_TRACE(testing::Message() << "drag by " << d.dx << "," << d.dy << " in " << d.steps << " steps from "
                                    << before.left << "," << before.top);
    const int x = before.left + 150, y = before.top + 10;  // on the caption
    platform::test::InjectMouseButton(platform::test::Button::Left, true, x, y);
    for (int i = 1; i <= d.steps; ++i) platform::test::InjectMouseMove(x + d.dx * i / d.steps, y + d.dy * i / d.steps);
    platform::test::InjectMouseButton(platform::test::Button::Left, false, x + d.dx, y + d.dy);
    Pump();
    RECT after;
    GetWindowRect(front, &after);
    EXPECT_EQ(after.left - before.left, d.dx);
    EXPECT_EQ(after.top - before.top, d.dy);
    EXPECT_EQ(after.right - after.left, 300);
    POINT o{0, 0};
    ClientToScreen(front, &o);
    RECT c;
    GetClientRect(front, &c);
    // The client area at the new place, all four corners.
    for (POINT p : {POINT{o.x + 1, o.y + 1}, POINT{o.x + c.right - 2, o.y + 1}, POINT{o.x + 1, o.y + c.bottom - 2},
                    POINT{o.x + c.right - 2, o.y + c.bottom - 2}})
      EXPECT_EQ(platform::test::ReadPixel(p.x, p.y), RGB(255, 255, 0)) << "at " << p.x << "," << p.y;
    // Where it was and no longer is.
    for (int yy = before.top; yy < before.bottom; yy += 7) {
      for (int xx = before.left; xx < before.right; xx += 7) {
        if (PtInRect(&after, POINT{xx, yy})) continue;
        COLORREF beneath = PtInRect(&backRect, POINT{xx, yy}) ? RGB(0, 0, 255) : GetSysColor(COLOR_BACKGROUND);
        ASSERT_EQ(platform::test::ReadPixel(xx, yy), beneath) << "uncovered " << xx << "," << yy;
      }
    }
  }
  EXPECT_EQ(GetCapture(), nullptr);
}

// A floating window owned by the main window, a menu over both: activating the main window
// (a click on its menu bar) keeps the floating window in front of it, and once the menu
// closes, the floating window shows again where the menu was and its later paints show.
TEST_F(Screen, WhatAClosedMenuUncoveredShowsTheFloatingWindowBeneathStillPainting) {
  gditest::ThePaint() = [](HWND hwnd, HDC dc, const RECT& client) {
    HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
    FillRect(dc, &client, b);
    DeleteObject(b);
  };
  HWND main = Make(0, 0, 600, 400);
  SetWindowLongPtr(main, GWLP_USERDATA, RGB(128, 128, 128));
  HWND floating = Make(100, 100, 300, 200, WS_POPUP | WS_VISIBLE, main);
  SetWindowLongPtr(floating, GWLP_USERDATA, RGB(0, 0, 255));
  SetActiveWindow(floating);
  Pump();
  ASSERT_EQ(platform::test::ReadPixel(200, 150), RGB(0, 0, 255));
  HWND menu = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, gditest::PaintClass(), "", WS_POPUP, 150, 50, 100, 150,
                             nullptr, nullptr, nullptr, nullptr);
  SetWindowLongPtr(menu, GWLP_USERDATA, RGB(255, 255, 255));
  SetWindowPos(menu, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SetActiveWindow(main);
  Pump();
  EXPECT_EQ(platform::test::ReadPixel(200, 150), RGB(255, 255, 255));
  EXPECT_EQ(platform::test::ReadPixel(350, 150), RGB(0, 0, 255)) << "the main window came forward over its floating one";
  DestroyWindow(menu);
  Pump();
  EXPECT_EQ(platform::test::ReadPixel(200, 150), RGB(0, 0, 255)) << "where the menu was";
  EXPECT_EQ(platform::test::ReadPixel(200, 80), RGB(128, 128, 128));
  SetWindowLongPtr(floating, GWLP_USERDATA, RGB(0, 160, 0));  // a quote changes
  InvalidateRect(floating, nullptr, TRUE);
  Pump();
  EXPECT_EQ(platform::test::ReadPixel(200, 150), RGB(0, 160, 0));
  EXPECT_EQ(platform::test::ReadPixel(390, 290), RGB(0, 160, 0));
}

// A window that only moves takes its pixels along: only what another window hid from it
// paints again, and the place it left shows the desktop.
TEST_F(Screen, AMovedWindowCarriesItsPixelsAndPaintsOnlyWhatWasHidden) {
  static std::vector<RECT> painted;
  painted.clear();
  static HWND front = nullptr;
  gditest::ThePaint() = [](HWND hwnd, HDC dc, const RECT& client) {
    if (hwnd != front) {
      FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      return;
    }
    RECT box;
    GetClipBox(dc, &box);
    painted.push_back(box);
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) SetPixelV(dc, x, y, RGB(x * 3 % 256, y * 5 % 256, 9));
  };
  front = Make(100, 100, 200, 100);
  HWND cover = Make(250, 100, 100, 100);
  SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Pump();
  painted.clear();
  SetWindowPos(front, nullptr, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  for (int y = 0; y < 100; y += 3)
    for (int x = 0; x < 200; x += 3)
      ASSERT_EQ(platform::test::ReadPixel(400 + x, 300 + y), RGB(x * 3 % 256, y * 5 % 256, 9)) << x << "," << y;
  ASSERT_FALSE(painted.empty());
  for (const RECT& r : painted) EXPECT_GE(r.left, 150) << "repainted from x " << r.left;
  EXPECT_EQ(platform::test::ReadPixel(120, 150), GetSysColor(COLOR_BACKGROUND));
  EXPECT_EQ(platform::test::ReadPixel(260, 150), RGB(0, 0, 0));  // the cover stays
  front = nullptr;
}

}  // namespace

namespace {

// The caret inverts its rectangle on the screen, moves and hides without leaving marks,
// steps aside while its window paints and blinks on its timer.
TEST_F(Screen, CaretInvertsItsRectangleAndLeavesNoTrace) {
  gditest::ThePaint() = [](HWND, HDC dc, const RECT& client) { FillRect(dc, &client, (HBRUSH)GetStockObject(WHITE_BRUSH)); };
  HWND w = Make(200, 200, 60, 40);
  Pump();
  using platform::test::ReadPixel;
  ASSERT_EQ(ReadPixel(205, 205), RGB(255, 255, 255));
  ASSERT_TRUE(CreateCaret(w, nullptr, 2, 10));
  SetCaretPos(5, 5);
  EXPECT_EQ(ReadPixel(205, 205), RGB(255, 255, 255));  // created hidden
  ShowCaret(w);
  EXPECT_EQ(ReadPixel(205, 205), RGB(0, 0, 0));
  EXPECT_EQ(ReadPixel(206, 214), RGB(0, 0, 0));
  EXPECT_EQ(ReadPixel(207, 205), RGB(255, 255, 255));  // two pixels wide
  SetCaretPos(20, 5);
  EXPECT_EQ(ReadPixel(205, 205), RGB(255, 255, 255));
  EXPECT_EQ(ReadPixel(220, 205), RGB(0, 0, 0));
  POINT p{};
  ASSERT_TRUE(GetCaretPos(&p));
  EXPECT_EQ(p.x, 20);

  // A repaint of the window does not leave a stale inverted caret behind.
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  EXPECT_EQ(ReadPixel(220, 205), RGB(0, 0, 0));
  EXPECT_EQ(ReadPixel(205, 205), RGB(255, 255, 255));

  HideCaret(w);
  HideCaret(w);
  ShowCaret(w);
  EXPECT_EQ(ReadPixel(220, 205), RGB(255, 255, 255));  // hidden twice, shown once
  ShowCaret(w);
  EXPECT_EQ(ReadPixel(220, 205), RGB(0, 0, 0));

  UINT blink = GetCaretBlinkTime();
  SetCaretBlinkTime(10);
  SetCaretPos(20, 5);  // restarts the blink on the new period
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  Pump();
  SetCaretBlinkTime(blink);
  DestroyCaret();
  EXPECT_EQ(ReadPixel(220, 205), RGB(255, 255, 255));
  EXPECT_FALSE(GetCaretPos(&p));
}

}  // namespace
