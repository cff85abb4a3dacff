// Geometry: non-client sizes and hit codes, SetWindowPos and ShowWindow messages,
// minimised and maximised states, mapping, hit windows, placement, moving and sizing
// with the mouse, monitors, metrics, work area and the task bar.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "wintest.h"

using namespace wintest;
using platform::test::Button;

namespace {

class Geometry : public WinTest {};

// A style combination and the width of the frame it must give on each side. The insets reuse RECT
// as four distances, not as a rectangle on the screen.
struct FrameCase {
  DWORD style;
  DWORD ex;
  RECT insets;  // left, top, right, bottom
};

TEST_F(Geometry, ClientAreaFollowsTheStyles) {
  // The insets are sums. WS_OVERLAPPEDWINDOW has a frame of 4 and a caption of 19, so 23 at the
  // top. The last row adds a client edge of 2 and a scroll bar of 16: 4 + 2 = 6 on the left, 4 +
  // 19 + 2 = 25 at the top and 6 + 16 = 22 on the right.
  const FrameCase cases[] = {
      {WS_POPUP, 0, {0, 0, 0, 0}},
      {WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
      {WS_POPUP | WS_DLGFRAME, 0, {3, 3, 3, 3}},
      {WS_POPUP | WS_CAPTION, 0, {3, 22, 3, 3}},
      {WS_OVERLAPPEDWINDOW, 0, {4, 23, 4, 4}},
      {WS_POPUP | WS_THICKFRAME, 0, {3, 3, 3, 3}},
      {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW, {3, 19, 3, 3}},
      {WS_POPUP, WS_EX_DLGMODALFRAME, {3, 3, 3, 3}},
      {WS_POPUP, WS_EX_STATICEDGE, {1, 1, 1, 1}},
      {WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, {3, 3, 3, 3}},
      {WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 16, 16}},
      {WS_OVERLAPPEDWINDOW | WS_VSCROLL, WS_EX_CLIENTEDGE, {6, 25, 22, 6}},
  };
  for (const FrameCase& c : cases) {
    HWND h = Make(c.style, 100, 50, 300, 200, nullptr, c.ex);
    ASSERT_NE(h, nullptr);
    RECT wr, cr;
    GetWindowRect(h, &wr);
    GetClientRect(h, &cr);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    // The client rectangle starts at (0,0), so its right and bottom are sizes. Adding the client
    // origin in screen coordinates gives the far edges, and the window's edges minus those give
    // the right and bottom insets.
    RECT got{origin.x - wr.left, origin.y - wr.top, wr.right - (origin.x + cr.right),
             wr.bottom - (origin.y + cr.bottom)};
    EXPECT_TRUE(EqualRect(&got, &c.insets)) << "style " << std::hex << c.style << " ex " << c.ex << ": " << std::dec
                                            << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    // AdjustWindowRectEx is the inverse.
    RECT adj{0, 0, 100, 100};
    AdjustWindowRectEx(&adj, c.style, FALSE, c.ex);
    // Growing a client rectangle at 0 moves its left edge to minus the inset. Only left and top
    // are compared, because AdjustWindowRectEx leaves out scroll bars, which lie on the other two
    // sides.
    EXPECT_EQ(-adj.left, c.insets.left);
    EXPECT_EQ(-adj.top, c.insets.top);
    DestroyWindow(h);
  }
}

// The window covers (100,100) to (400,300). With a frame of 4 and a caption of 19 its client area
// starts at (104,123), so the child at (10,10) starts at (114,133), the first border point tested.
// Corners reach further along the edge than the frame is thick: (395,102) is still the top-right
// one.
TEST_F(Geometry, HitTestCodes) {
  HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  HWND child = Make(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 10, 10, 100, 80, h);
  struct {
    HWND hwnd;
    POINT pt;
    LRESULT hit;
  } const cases[] = {
      {h, {50, 50}, HTNOWHERE},        {h, {101, 200}, HTLEFT},        {h, {398, 200}, HTRIGHT},
      {h, {250, 101}, HTTOP},          {h, {250, 298}, HTBOTTOM},      {h, {101, 101}, HTTOPLEFT},
      {h, {398, 298}, HTBOTTOMRIGHT},  {h, {101, 290}, HTBOTTOMLEFT},  {h, {395, 102}, HTTOPRIGHT},
      {h, {250, 110}, HTCAPTION},      {h, {390, 110}, HTCLOSE},       {h, {375, 110}, HTMAXBUTTON},
      {h, {355, 110}, HTMINBUTTON},    {h, {110, 110}, HTSYSMENU},     {h, {250, 250}, HTCLIENT},
      {child, {114, 133}, HTBORDER},   {child, {200, 170}, HTVSCROLL}, {child, {150, 170}, HTCLIENT},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SendMessage(c.hwnd, WM_NCHITTEST, 0, MAKELPARAM(c.pt.x, c.pt.y)), c.hit)
        << c.pt.x << "," << c.pt.y;
}

TEST_F(Geometry, SetWindowPosMessagesAndCoordinates) {
  HWND parent = Make(WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
  HWND child = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 50, 50, parent);
  TheLog().Clear();
  // The new place is in the parent's client coordinates. The parent has no frame and is at
  // (100,100), so (20,30) becomes (120,130) on the screen.
  SetWindowPos(child, nullptr, 20, 30, 60, 70, SWP_NOZORDER);
  auto recs = TheLog().Take();
  // The order matters: the window may change the position first, then the client area is worked
  // out, and WM_MOVE and WM_SIZE come after WM_WINDOWPOSCHANGED.
  EXPECT_EQ(Only(recs, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}, child),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
  for (const Rec& r : recs) {
    if (r.hwnd != child) continue;
    if (r.msg == WM_MOVE) {
      EXPECT_EQ(r.lParam, MAKELPARAM(21, 31));  // client origin in the parent's client area
    }
    if (r.msg == WM_SIZE) {
      // The size of the client area, without the border of 1 on each side: 60 - 2 and 70 - 2.
      EXPECT_EQ(r.lParam, MAKELPARAM(58, 68));
    }
  }
  RECT wr;
  GetWindowRect(child, &wr);
  EXPECT_EQ(wr.left, 120);
  EXPECT_EQ(wr.top, 130);
  // A move alone recalculates nothing and sends no WM_SIZE.
  SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  EXPECT_EQ(Only(TheLog().Take(), {WM_NCCALCSIZE, WM_MOVE, WM_SIZE}, child), (std::vector<UINT>{WM_MOVE}));
  // SWP_FRAMECHANGED asks for the client area again, even without a size change.
  SetWindowLong(child, GWL_STYLE, GetWindowLong(child, GWL_STYLE) & ~WS_BORDER);
  TheLog().Clear();
  // The window itself stays put, but without its border the client area starts one pixel further
  // up and left and grows from 58 by 68 to 60 by 70. Hence both WM_MOVE and WM_SIZE.
  SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
  EXPECT_EQ(Only(TheLog().Take(), {WM_NCCALCSIZE, WM_MOVE, WM_SIZE}, child),
            (std::vector<UINT>{WM_NCCALCSIZE, WM_MOVE, WM_SIZE}));
  RECT cr;
  GetClientRect(child, &cr);
  EXPECT_EQ(cr.right, 60);
  // A WM_WINDOWPOSCHANGING handler may change the position.
  SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
    // Changes x alone and returns false so that normal handling goes on. The child lands at 100 +
    // 5 = 105 across and 100 + 40 = 140 down, not at the 40 asked for across.
    if (hwnd == child && msg == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lParam)->x = 5;
    return false;
  });
  MoveWindow(child, 40, 40, 60, 70, TRUE);
  GetWindowRect(child, &wr);
  EXPECT_EQ(wr.left, 105);
  EXPECT_EQ(wr.top, 140);
}

TEST_F(Geometry, MinimiseMaximiseRestoreAndPlacement) {
  // The task bar takes 40 pixels at the bottom, which makes the work area differ from the screen.
  // A window maximised to the whole screen would then fail the test.
  platform::test::DisplayLayout layout;
  layout.taskBar = true;
  layout.taskBarEdge = ABE_BOTTOM;
  layout.taskBarSize = 40;
  platform::test::ConfigureDisplay(layout);
  HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
  TheLog().Clear();
  ShowWindow(h, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(h));
  RECT wr;
  GetWindowRect(h, &wr);
  // The frame lies outside the work area (1920x1040).
  RECT expect{-4, -4, 1924, 1044};
  // The frame of 4 is pushed outside the work area on each side: 0 - 4, 1920 + 4 and 1040 + 4.
  EXPECT_TRUE(EqualRect(&wr, &expect)) << wr.left << "," << wr.top << "," << wr.right << "," << wr.bottom;
  auto recs = TheLog().Take();
  bool sawMax = false;
  for (const Rec& r : recs)
    if (r.hwnd == h && r.msg == WM_SIZE && r.wParam == SIZE_MAXIMIZED) sawMax = true;
  EXPECT_TRUE(sawMax);
  EXPECT_FALSE(Only(recs, {WM_GETMINMAXINFO}, h).empty());
  WINDOWPLACEMENT wp{sizeof(wp)};
  GetWindowPlacement(h, &wp);
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  // The placement remembers the rectangle from before maximising: (100,100) with size 400 by 300.
  // The work area starts at (0,0), so placement and screen coordinates agree.
  RECT normal{100, 100, 500, 400};
  EXPECT_TRUE(EqualRect(&wp.rcNormalPosition, &normal));
  ShowWindow(h, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(h));
  // A minimised window does not count as maximised, even if it was before; that memory is kept in
  // WPF_RESTORETOMAXIMIZED, checked below.
  EXPECT_FALSE(IsZoomed(h));
  GetWindowPlacement(h, &wp);
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  EXPECT_EQ(wp.flags & WPF_RESTORETOMAXIMIZED, static_cast<UINT>(WPF_RESTORETOMAXIMIZED));
  // Restoring a window minimised from maximised brings it back maximised, then normal.
  ShowWindow(h, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(h));
  ShowWindow(h, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(h));
  GetWindowRect(h, &wr);
  EXPECT_TRUE(EqualRect(&wr, &normal));
  // SetWindowPlacement moves the normal position.
  wp.showCmd = SW_SHOWNORMAL;
  wp.flags = 0;
  wp.rcNormalPosition = RECT{10, 20, 210, 220};
  SetWindowPlacement(h, &wp);
  GetWindowRect(h, &wr);
  EXPECT_EQ(wr.left, 10);
  EXPECT_EQ(wr.bottom, 220);
}

// Raises the minimum to 200 by 150 and lowers the maximum to 500 by 400, then asks for sizes
// beyond both. The handler is set before the window is made, because the creation size is limited
// too.
TEST_F(Geometry, MinMaxInfoLimitsTheSize) {
  SetHandler([](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
    if (msg == WM_GETMINMAXINFO) {
      auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
      mmi->ptMinTrackSize = POINT{200, 150};
      mmi->ptMaxTrackSize = POINT{500, 400};
    }
    return false;
  });
  HWND h = Make(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 150);
  // 900 by 900 is cut to the maximum in each direction separately.
  SetWindowPos(h, nullptr, 0, 0, 900, 900, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, 500);
  EXPECT_EQ(r.bottom - r.top, 400);
}

// The top window's border of 1 puts its client area at (101,101). From there a starts at
// (111,111), inner at (116,116), hidden at (301,111) and b at (301,251), all on the screen.
TEST_F(Geometry, MappingAndWindowFromPoint) {
  HWND top = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 100, 400, 300);
  HWND a = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top);
  HWND inner = Make(WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, a);
  HWND hidden = Make(WS_CHILD, 200, 10, 50, 50, top);
  HWND b = Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, 200, 150, 50, 50, top);
  POINT p{0, 0};
  ClientToScreen(inner, &p);
  EXPECT_EQ(p.x, 116);
  EXPECT_EQ(p.y, 116);
  ScreenToClient(a, &p);
  // 116 on the screen minus 111, the left of a, gives back inner's own offset of 5.
  EXPECT_EQ(p.x, 5);
  POINT pts[2] = {{0, 0}, {1, 2}};
  int delta = MapWindowPoints(inner, b, pts, 2);
  // In top's client area inner starts at (15,15) and b at (200,150). The point (0,0) moves by 15 -
  // 200 across, and (1,2) ends at 2 + 15 - 150 down.
  EXPECT_EQ(pts[0].x, 15 - 200);
  EXPECT_EQ(pts[1].y, 17 - 150);
  // The returned shift is packed as two words, across in the low one. The cast restores the sign
  // of -185.
  EXPECT_EQ(static_cast<SHORT>(LOWORD(delta)), -185);
  MapWindowPoints(nullptr, top, pts, 0);
  EXPECT_EQ(WindowFromPoint(POINT{120, 120}), inner);
  EXPECT_EQ(WindowFromPoint(POINT{150, 150}), a);
  EXPECT_EQ(WindowFromPoint(POINT{310, 120}), top);  // the hidden child does not count
  EXPECT_EQ(WindowFromPoint(POINT{320, 270}), top);  // a disabled child lets its parent answer
  EXPECT_EQ(WindowFromPoint(POINT{5, 5}), nullptr);
  // Unlike WindowFromPoint, this takes client coordinates of the parent and counts hidden and
  // disabled children unless a flag skips them. With the child skipped the parent itself is the
  // answer.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{210, 20}), hidden);
  EXPECT_EQ(ChildWindowFromPointEx(top, POINT{210, 20}, CWP_SKIPINVISIBLE), top);
  EXPECT_EQ(ChildWindowFromPointEx(top, POINT{220, 160}, CWP_SKIPDISABLED), top);
  // The point also lies in inner, which covers (15,15) to (35,35) here, but only direct children
  // are looked at.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{20, 20}), a);  // one level only
  // A point outside the parent's client area gives null, not the parent.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{-5, 20}), nullptr);
}

// Each gesture is injected whole and then handled by Drain, so the moving and sizing loops find
// their button release waiting. The positions follow from one step to the next.
TEST_F(Geometry, MovingAndSizingWithTheMouse) {
  HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  Drain();
  TheLog().Clear();
  // Drag by the caption.
  platform::test::InjectMouseButton(Button::Left, true, 250, 110);
  platform::test::InjectMouseMove(300, 160);
  // The release is 100 to the right of the press and 100 below it, so the window goes from
  // (100,100) to (200,200). The move before it is halfway; the release point decides the end.
  platform::test::InjectMouseButton(Button::Left, false, 350, 210);
  Drain();
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.top, 200);
  EXPECT_EQ(r.right - r.left, 300);
  auto recs = TheLog().Take();
  auto seen = Only(recs, {WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}, h);
  // The press on the caption becomes a system command, and that command runs the moving loop
  // between the enter and exit messages.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
  // The loop holds the mouse capture and has to give it back.
  EXPECT_EQ(GetCapture(), nullptr);
  // Size by the bottom-right corner.
  platform::test::InjectMouseButton(Button::Left, true, 498, 398);
  // The press at (498,398) is two pixels inside the corner at (500,400). Moving by 50 and 20 makes
  // the size 350 by 220, with the top-left corner fixed.
  platform::test::InjectMouseButton(Button::Left, false, 548, 418);
  Drain();
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, 350);
  EXPECT_EQ(r.bottom - r.top, 220);
  EXPECT_EQ(r.left, 200);
  // The close button closes.
  platform::test::InjectClick(Button::Left, 200 + 350 - 10, 210);
  Drain();
  EXPECT_FALSE(IsWindow(h));
}

// SendMessage runs the command before it returns, so the state can be checked at once. Even
// closing has destroyed the window by then, without a Drain.
TEST_F(Geometry, SystemCommands) {
  HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  EXPECT_NE(GetSystemMenu(h, FALSE), nullptr);
  SendMessage(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(h));
  SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(h));
  SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(h));
  SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(h));
}

// Appends each monitor's rectangle to the vector whose address is passed in lp. Returning TRUE
// keeps the enumeration going.
BOOL CALLBACK CountMonitor(HMONITOR, HDC, LPRECT r, LPARAM lp) {
  reinterpret_cast<std::vector<RECT>*>(lp)->push_back(*r);
  return TRUE;
}

TEST_F(Geometry, MonitorsMetricsAndWorkArea) {
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  RECT screen{0, 0, 1920, 1080};
  // Without a task bar the work area is the whole screen; the fixture starts with one monitor of
  // 1920 by 1080.
  EXPECT_TRUE(EqualRect(&work, &screen));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
  EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
  EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 3);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);

  platform::test::DisplayLayout layout;
  // The second monitor lies to the left of the primary, so the virtual screen starts at -1280 and
  // is 1280 + 1920 = 3200 wide. Code that takes screen coordinates as positive would fail here.
  layout.monitors = {RECT{0, 0, 1920, 1080}, RECT{-1280, 0, 0, 1024}};
  layout.taskBar = true;
  layout.taskBarEdge = ABE_TOP;
  layout.taskBarSize = 30;
  platform::test::ConfigureDisplay(layout);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), -1280);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
  std::vector<RECT> mons;
  EnumDisplayMonitors(nullptr, nullptr, CountMonitor, reinterpret_cast<LPARAM>(&mons));
  ASSERT_EQ(mons.size(), 2u);
  EXPECT_EQ(mons[1].left, -1280);
  HMONITOR second = MonitorFromPoint(POINT{-10, 10}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(second, nullptr);
  // The size field has to be filled in before the call, as GetMonitorInfo checks it.
  MONITORINFO mi{sizeof(mi)};
  ASSERT_TRUE(GetMonitorInfo(second, &mi));
  EXPECT_EQ(mi.dwFlags, 0u);
  EXPECT_EQ(mi.rcWork.top, 0);  // the task bar is on the primary monitor only
  HMONITOR primary = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL);
  GetMonitorInfo(primary, &mi);
  EXPECT_EQ(mi.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
  EXPECT_EQ(mi.rcWork.top, 30);
  // The point is on no monitor, so the flag decides: null here, the closest monitor on the next
  // line.
  EXPECT_EQ(MonitorFromPoint(POINT{5000, 5000}, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromPoint(POINT{5000, 10}, MONITOR_DEFAULTTONEAREST), primary);
  // 600 of the 700 pixels across lie left of 0, so the monitor with the larger share wins, not the
  // one with the right edge.
  RECT mostlyLeft{-600, 100, 100, 200};
  EXPECT_EQ(MonitorFromRect(&mostlyLeft, MONITOR_DEFAULTTONULL), second);
  // The window is not visible; its position alone decides the monitor.
  HWND w = Make(WS_POPUP, -500, 100, 100, 100);
  EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), second);

  HWND tray = FindWindow("Shell_TrayWnd", nullptr);
  ASSERT_NE(tray, nullptr);
  APPBARDATA abd{sizeof(abd)};
  EXPECT_TRUE(SHAppBarMessage(ABM_GETTASKBARPOS, &abd));
  EXPECT_EQ(abd.uEdge, static_cast<UINT>(ABE_TOP));
  EXPECT_EQ(abd.rc.bottom, 30);
  EXPECT_EQ(SHAppBarMessage(ABM_GETSTATE, &abd) & ABS_AUTOHIDE, 0u);
  RECT tr;
  GetWindowRect(tray, &tr);
  // The task bar is a window that can be found by its class, and its rectangle must agree with
  // what SHAppBarMessage reports.
  EXPECT_TRUE(EqualRect(&tr, &abd.rc));

  // An auto-hidden bar leaves the whole screen as work area.
  layout.taskBarAutoHide = true;
  layout.taskBarEdge = ABE_BOTTOM;
  platform::test::ConfigureDisplay(layout);
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_TRUE(EqualRect(&work, &screen));
  EXPECT_EQ(SHAppBarMessage(ABM_GETSTATE, &abd) & ABS_AUTOHIDE, static_cast<UINT_PTR>(ABS_AUTOHIDE));
  // An auto-hiding bar is asked for by edge, so the edge is filled in first.
  abd.uEdge = ABE_BOTTOM;
  EXPECT_EQ(reinterpret_cast<HWND>(SHAppBarMessage(ABM_GETAUTOHIDEBAR, &abd)), tray);
}

// A tool pop-up of the desktop window (a drop-down list) is made topmost and shown without
// taking the activation or the focus from the window being typed in.
TEST_F(Geometry, DesktopPopupShownAndRaisedWithoutActivation) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
  HWND edit = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, frame);
  SetActiveWindow(frame);
  SetFocus(edit);
  // Made with the desktop window as its parent, which for a pop-up counts as no parent and no
  // owner; both are checked below.
  HWND list = Make(WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU, 0, 0, 0, 0, GetDesktopWindow(), WS_EX_TOOLWINDOW);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetParent(list), nullptr);
  EXPECT_EQ(GetWindow(list, GW_OWNER), nullptr);
  TheLog().Clear();

  // SWP_NOACTIVATE and, on the next line, SW_SHOWNOACTIVATE are both needed, since raising and
  // showing could each activate the window.
  EXPECT_TRUE(SetWindowPos(list, HWND_TOPMOST, 120, 150, 180, 156, SWP_NOACTIVATE));
  ShowWindow(list, SW_SHOWNOACTIVATE);
  auto recs = TheLog().Take();
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_NE(GetWindowLong(list, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_TRUE(Only(recs, {WM_ACTIVATE, WM_NCACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}).empty());
  RECT rc;
  GetWindowRect(list, &rc);
  EXPECT_EQ(rc.left, 120);
  EXPECT_EQ(rc.bottom, 150 + 156);
  // The point lies inside the frame as well as the list, so the answer shows which of them is in
  // front.
  EXPECT_EQ(WindowFromPoint(POINT{130, 160}), list) << "above the frame";

  // Raising the frame leaves the topmost list above it; giving up topmost and hiding do
  // not activate anything either.
  SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint(POINT{130, 160}), list);
  // Cleared so that the last check covers just the steps that follow: giving up topmost and
  // hiding.
  TheLog().Clear();
  SetWindowPos(list, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(list, SW_HIDE);
  EXPECT_EQ(GetWindowLong(list, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_TRUE(Only(TheLog().Take(), {WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}).empty());
}

// Windows in front-to-back order among the given ones.
std::vector<HWND> FrontToBack(std::initializer_list<HWND> among) {
  std::vector<HWND> out;
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
    if (std::find(among.begin(), among.end(), h) != among.end()) out.push_back(h);
  return out;
}

// Owned windows stay in front of their owner however the owner or they move in z-order, as
// floating screens over the main window and a dialog over a floating screen do.
TEST_F(Geometry, OwnedWindowsStayInFrontOfTheirOwner) {
  // main owns first and second, first owns dialog, and other belongs to nobody. Ownership is thus
  // two levels deep, and dialog has to stay in front of main as well.
  HWND main = Make(WS_POPUP | WS_VISIBLE, 0, 0, 800, 600);
  HWND first = Make(WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, main);
  HWND second = Make(WS_POPUP | WS_VISIBLE, 80, 80, 300, 200, main);
  HWND dialog = Make(WS_POPUP | WS_VISIBLE, 100, 100, 100, 100, first);
  HWND other = Make(WS_POPUP | WS_VISIBLE, 500, 400, 100, 100);
  ASSERT_EQ(GetWindow(dialog, GW_OWNER), first);
  // Each new window starts in front, so the order is the reverse of creation.
  EXPECT_EQ(FrontToBack({main, first, second, dialog, other}), (std::vector<HWND>{other, dialog, second, first, main}));
  SetActiveWindow(main);  // the owner comes forward with what it owns, in their order
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(FrontToBack({main, first, second, dialog, other}), (std::vector<HWND>{dialog, second, first, main, other}));
  SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Raising first takes its dialog along and puts both before second, which keeps its place in
  // front of main.
  EXPECT_EQ(FrontToBack({main, first, second, dialog}), (std::vector<HWND>{dialog, first, second, main}));
  SetWindowPos(first, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Sent to the back, first stops just in front of its owner main. Its dialog need not move, being
  // in front already.
  EXPECT_EQ(FrontToBack({main, first, second, dialog}), (std::vector<HWND>{dialog, second, first, main}));
  SetWindowPos(main, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Only main goes behind other; the windows it owns keep their places in front.
  EXPECT_EQ(FrontToBack({main, first, second, dialog, other}), (std::vector<HWND>{dialog, second, first, other, main}));
}

// A change of z-order alone repaints what it shows: the part of the window in front now that
// the other covered; no more.
TEST_F(Geometry, AChangeOfZOrderPaintsWhatItShows) {
  struct Case {
    const char* what;
    bool children;
    bool raiseBack;  // else lower the front one
    bool already;    // the window is at that end already
  } cases[] = {
      {"top-level raised", false, true, false},
      {"top-level lowered", false, false, false},
      {"top-level raised where it is", false, true, true},
      {"clipping children raised", true, true, false},
      {"clipping children lowered", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND parent = c.children ? Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 400) : nullptr;
    // WS_CLIPSIBLINGS keeps overlapping children from drawing over each other, so the covered part
    // is known for children as it is for top-level windows.
    const DWORD style = c.children ? WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS : WS_POPUP | WS_VISIBLE;
    HWND back = Make(style, 10, 10, 100, 100, parent);
    HWND front = Make(style, 60, 70, 100, 100, parent);
    // Sets the starting order explicitly, so that it does not depend on where creation places a
    // window or a child.
    SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (c.already) SetWindowPos(back, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Empties the update regions left from creation; what is dirty later comes from the change of
    // order alone.
    for (HWND h : {back, front}) ValidateRect(h, nullptr);
    if (parent) ValidateRect(parent, nullptr);
    // Raising the back window and lowering the front one lead to the same order, so both kinds of
    // case share the checks below.
    SetWindowPos(c.raiseBack ? back : front, c.raiseBack ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT dirty{};
    // Destroys the children before their parent, as destroying the parent first would already take
    // them with it.
    auto gone = [&] {
      for (HWND h : {back, front, parent})
        if (h) DestroyWindow(h);
    };
    // The window is in front already, so nothing new is shown and neither window may need
    // painting.
    if (c.already) {
      EXPECT_FALSE(GetUpdateRect(back, &dirty, FALSE));
      EXPECT_FALSE(GetUpdateRect(front, &dirty, FALSE));
      gone();
      continue;
    }
    // Either way the back window is in front now. Its client area is at (10,10); the
    // overlap is (60,70)-(110,110) in the parent.
    const RECT overlap{50, 60, 100, 100};
    ASSERT_TRUE(GetUpdateRect(back, &dirty, FALSE));
    EXPECT_TRUE(EqualRect(&dirty, &overlap)) << dirty.left << "," << dirty.top << "," << dirty.right << "," << dirty.bottom;
    // The window now behind has only lost visible area, so it has nothing to paint.
    EXPECT_FALSE(GetUpdateRect(front, &dirty, FALSE));
    if (parent) {
      // The parent clips its children, and the area under both is covered before and after, so it
      // needs no painting either.
      EXPECT_FALSE(GetUpdateRect(parent, &dirty, FALSE));
    }
    gone();
  }
}

}  // namespace
