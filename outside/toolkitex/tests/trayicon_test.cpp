// CXTTrayIcon: the entry of the notification area, shown or hidden, its tool tip and its
// animation through a list of icons; clicks reach the notify window.
#include "platform/clock.h"
#include "xttest.h"

namespace {

using namespace xttest;

// Makes a 16 x 16 icon of one colour, so that tests can tell icons apart by handle; the caller
// owns the result.
HICON ColourIcon(COLORREF clr) {
  HDC screen = ::GetDC(nullptr);
  HBITMAP color = ::CreateCompatibleBitmap(screen, 16, 16);
  HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  // The previous bitmap is kept so that it can be selected back before the DC is deleted, which
  // also frees color for use in the icon.
  HGDIOBJ old = ::SelectObject(mem, color);
  RECT r{0, 0, 16, 16};
  HBRUSH b = ::CreateSolidBrush(clr);
  ::FillRect(mem, &r, b);
  ::DeleteObject(b);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
  ICONINFO info{TRUE, 0, 0, mask, color};
  // The system copies both bitmaps into the icon, so they can be deleted straight afterwards.
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(color);
  ::DeleteObject(mask);
  return icon;
}

// A tray icon whose animation pictures are given as handles.
class TestTrayIcon : public CXTTrayIcon {
 public:
  void SetFrames(std::initializer_list<HICON> icons) {
    for (HICON h : icons) m_arAnimIcons.Add(h);
  }
};

class TrayTest : public ToolkitTest {};

TEST_F(TrayTest, EntryShowsHidesAndGoesWithItsObject) {
  Host host;
  // Counts are compared with this starting value, which is also the index the new entry gets: with
  // 2 icons before, the new one is found at index 2.
  int before = CXTTrayIcon::GetTrayIconCount();
  {
    CXTTrayIcon icon;
    ASSERT_TRUE(icon.Create("交易系统", 0, &host, 5000));
    EXPECT_EQ(CXTTrayIcon::GetTrayIconCount(), before + 1);
    EXPECT_EQ(CXTTrayIcon::GetTrayIcon(before), &icon);
    EXPECT_FALSE(icon.IsVisible()) << "created hidden without WS_VISIBLE";
    EXPECT_TRUE(icon.ShowIcon());
    EXPECT_TRUE(icon.IsVisible());
    EXPECT_EQ(icon.GetTooltipText(), CString("交易系统"));
    CString longTip('x', 200);
    icon.SetTooltipText(longTip);
    // The tip field of the shell's notification data holds 128 characters with the terminating
    // zero, so 127 of the 200 remain.
    EXPECT_EQ(icon.GetTooltipText().GetLength(), 127);
    icon.HideIcon();
    EXPECT_FALSE(icon.IsVisible());
    // Hiding keeps the entry registered; RemoveIcon is what takes it out of the count.
    EXPECT_TRUE(icon.IsAdded());
    icon.RemoveIcon();
    EXPECT_EQ(CXTTrayIcon::GetTrayIconCount(), before);
    // Added once more so that the destructor at the end of the block has an entry to remove, as
    // the last count checks.
    icon.AddIcon();
  }
  EXPECT_EQ(CXTTrayIcon::GetTrayIconCount(), before);
}

TEST_F(TrayTest, AnimationCyclesAndStopsOnTheFirstIcon) {
  platform::ManualClock clock;
  Host host;
  TestTrayIcon icon;
  ASSERT_TRUE(icon.Create("Brevanto", WS_VISIBLE, &host, 5000));
  HICON normal = ColourIcon(RGB(0, 128, 0));
  HICON red = ColourIcon(RGB(255, 0, 0)), blue = ColourIcon(RGB(0, 0, 255));
  icon.SetIcon(normal);
  icon.SetFrames({red, blue});
  icon.StartAnimation(250);
  EXPECT_TRUE(icon.IsAnimating());
  EXPECT_EQ(icon.GetIcon(), red);
  // 260 ms is just past one 250 ms period, so the animation moves one frame, from red to blue. The
  // next step reaches 520 ms, past the second period, and wraps round to red.
  clock.AdvanceMs(260);
  Pump();
  EXPECT_EQ(icon.GetIcon(), blue);
  clock.AdvanceMs(260);
  Pump();
  EXPECT_EQ(icon.GetIcon(), red);
  icon.StopAnimation();
  EXPECT_FALSE(icon.IsAnimating());
  // Stopping goes back to the icon given to SetIcon, whichever frame was showing.
  EXPECT_EQ(icon.GetIcon(), normal);
  ::DestroyIcon(normal);
}

TEST_F(TrayTest, MouseMessagesReachTheNotifyWindow) {
  Host host;
  CXTTrayIcon icon;
  ASSERT_TRUE(icon.Create("tip", WS_VISIBLE, &host, 5001));
  host.Clear();
  // The handler is called directly, in place of a real click in the notification area. The host
  // gets the icon's id in wParam and the mouse message in lParam.
  icon.OnTrayNotify(WM_LBUTTONDBLCLK);
  auto got = host.Of(WM_XT_TRAYICONNOTIFY);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].wParam, 5001u);
  EXPECT_EQ(got[0].lParam, WM_LBUTTONDBLCLK);
  icon.SetCallbackMessage(WM_APP + 7);
  icon.OnTrayNotify(WM_RBUTTONUP);
  EXPECT_EQ(host.Of(WM_APP + 7).size(), 1u);
}

}  // namespace
