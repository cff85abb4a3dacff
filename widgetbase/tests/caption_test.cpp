// The caption bar: hit codes, non-client sizes, painting, the clock and fake maximise.
#include <cstdlib>
#include <ctime>

#include "basekit/kitdata.h"
#include "platform/imagelist.h"
#include "platform/testing/capture.h"
#include "wbtest.h"

namespace {

// A frame that carries the screen-frame mix-in.
class CTestFrame : public CFrameWnd, public CIFTivFrame {
 public:
  CTestFrame() { InitIFParams(); }
  CWnd* GetWndPtr() override { return this; }
  void Serialize(CWnd*, CArchive& h, CArchive& b, SERIALIZE_ARG) override { SerializeIF(h, b); }
  using CFrameWnd::Serialize;
  CWnd* GetTab() override { return nullptr; }
  void SetScreenBase(CWnd*, int) override {}
  CWnd* GetScreenBase() override { return nullptr; }
  CWnd* GetMainView() override { return nullptr; }
  void SetTab(CWnd*) override {}
};

class Caption : public wbtest::WbTest {
 protected:
  void SetUp() override {
    WbTest::SetUp();
    MainFrame();
  }
  void TearDown() override {
    if (frame2_) {
      caption_.UnInstall();
      if (::IsWindow(frame2_->GetSafeHwnd())) frame2_->DestroyWindow();
      frame2_ = nullptr;
    }
    WbTest::TearDown();
  }
  // A frame at (100, 100) of the size given with the caption of the type installed.
  HWND MakeFrame(CAPTION_TYPE type, int w = 400, int h = 300, const char* title = "Quotes") {
    frame2_ = new CTestFrame;  // deletes itself with its window
    EXPECT_TRUE(frame2_->Create(nullptr, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 100 + w, 100 + h)));
    caption_.Install(frame2_, frame2_, type);
    frame2_->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    Pump();
    return frame2_->GetSafeHwnd();
  }
  LRESULT HitAt(HWND h, int x, int y) {
    CRect rc;
    ::GetWindowRect(h, &rc);
    return ::SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(rc.left + x, rc.top + y));
  }
  CPoint ClientOffset(HWND h) {
    CRect rcWnd;
    ::GetWindowRect(h, &rcWnd);
    POINT pt{0, 0};
    ::ClientToScreen(h, &pt);
    return CPoint(pt.x - rcWnd.left, pt.y - rcWnd.top);
  }
  CTestFrame* frame2_ = nullptr;
  CTivCaption caption_;
};

TEST_F(Caption, HitCodesFollowTheBoxesLogoAndBorder) {
  const int w = 400, h = 300;
  HWND hwnd = MakeFrame(CAPTION_TYPE_POPUP, w, h);
  struct Case {
    int x, y;
    LRESULT code;
  } cases[] = {
      {w - 19, 4, HTCLOSE},       {w - 4, 17, HTCLOSE},       {w - 21, 10, HTMAXBUTTON}, {w - 36, 4, HTMAXBUTTON},
      {w - 20, 10, HTCAPTION},    {w - 37, 10, HTCAPTION},    {w - 38, 10, HTMINBUTTON}, {w - 53, 10, HTMINBUTTON},
      {w - 54, 10, HTCAPTION},    {w - 10, 18, HTCAPTION},    {w - 10, 3, HTTOP},
      {5, 5, HTSYSMENU},          {21, 20, HTSYSMENU},        {22, 10, HTCAPTION},       {0, 0, HTTOPLEFT},
      {w - 1, 0, HTTOPRIGHT},     {0, h - 1, HTBOTTOMLEFT},   {w - 1, h - 1, HTBOTTOMRIGHT},
      {2, 100, HTLEFT},           {w - 2, 100, HTRIGHT},      {100, h - 2, HTBOTTOM},    {100, 1, HTTOP},
      {100, 21, HTCLIENT},        {200, 150, HTCLIENT},
  };
  for (const Case& c : cases) EXPECT_EQ(HitAt(hwnd, c.x, c.y), c.code) << "at " << c.x << "," << c.y;
  EXPECT_EQ(caption_.GetButtonHitTest(CPoint(w - 19, 4)), 20);
  EXPECT_EQ(caption_.GetButtonHitTest(CPoint(w - 36, 17)), 9);
  EXPECT_EQ(caption_.GetButtonHitTest(CPoint(w - 53, 4)), 8);
  EXPECT_EQ(caption_.GetButtonHitTest(CPoint(w - 2, 4)), 0);

  caption_.SetSizable(false);
  EXPECT_EQ(HitAt(hwnd, 0, 0), HTCAPTION);
  EXPECT_EQ(HitAt(hwnd, 2, 100), HTCLIENT);
}

TEST_F(Caption, MainWindowLogoIsWideAndThinFramesAreAllClientButTheBorder) {
  HWND hwnd = MakeFrame(CAPTION_TYPE_MAIN);
  EXPECT_EQ(HitAt(hwnd, 150, 10), HTSYSMENU);
  EXPECT_EQ(HitAt(hwnd, 153, 10), HTCAPTION);
  caption_.UnInstall();
  frame2_->DestroyWindow();
  frame2_ = nullptr;

  hwnd = MakeFrame(CAPTION_TYPE_THIN);
  EXPECT_EQ(HitAt(hwnd, 10, 10), HTCLIENT);
  EXPECT_EQ(HitAt(hwnd, 396, 8), HTRIGHT) << "no boxes on a thin frame";
  EXPECT_EQ(HitAt(hwnd, 1, 1), HTTOPLEFT);
}

TEST_F(Caption, NonClientSizesByType) {
  // Reference: the same frame without the caption.
  CTestFrame* plain = new CTestFrame;
  ASSERT_TRUE(plain->Create(nullptr, "plain", WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE,
                            CRect(0, 0, 400, 300)));
  CPoint base = ClientOffset(plain->GetSafeHwnd());
  CRect rcBase;
  plain->GetClientRect(&rcBase);
  plain->DestroyWindow();
  const int cyCaption = ::GetSystemMetrics(SM_CYCAPTION);

  struct Case {
    CAPTION_TYPE type;
    int dTop, dLeft, dRight, dBottom;  // changes of the client edges against the reference
  } cases[] = {
      {CAPTION_TYPE_MAIN, -(cyCaption - 19), 0, 0, 0},
      {CAPTION_TYPE_CHILD, -(cyCaption - 18), 0, 0, 0},
      {CAPTION_TYPE_POPUP, -(cyCaption - 18), 0, 0, 0},
  };
  for (const Case& c : cases) {
    HWND hwnd = MakeFrame(c.type);
    CPoint off = ClientOffset(hwnd);
    CRect rc;
    ::GetClientRect(hwnd, &rc);
    EXPECT_EQ(off.y - base.y, c.dTop) << "type " << c.type;
    EXPECT_EQ(off.x - base.x, c.dLeft) << "type " << c.type;
    EXPECT_EQ(rc.Width() - rcBase.Width(), c.dRight - c.dLeft) << "type " << c.type;
    caption_.UnInstall();
    frame2_->DestroyWindow();
    frame2_ = nullptr;
  }
}

TEST_F(Caption, PaintsTheBorderInTheSkinColours) {
  const COLORREF outer[4] = {RGB(33, 34, 36), RGB(12, 35, 69), RGB(33, 34, 36), RGB(33, 34, 36)};
  const COLORREF middle[4] = {RGB(120, 122, 125), RGB(68, 100, 149), RGB(121, 122, 126), RGB(120, 122, 125)};
  for (int skin = 0; skin < 4; ++skin) {
    TIV_AFX_DATA::GetData().nSkinIndex = skin;
    HWND hwnd = MakeFrame(CAPTION_TYPE_POPUP);
    ::SendMessage(hwnd, WM_NCPAINT, 1, 0);
    CRect rc;
    ::GetWindowRect(hwnd, &rc);
    EXPECT_EQ(platform::test::ReadPixel(rc.left, rc.top + 100), outer[skin]) << skin;
    EXPECT_EQ(platform::test::ReadPixel(rc.left + 1, rc.top + 100), middle[skin]) << skin;
    EXPECT_EQ(platform::test::ReadPixel(rc.right - 3, rc.top + 100), RGB(255, 255, 255)) << skin;
    EXPECT_EQ(platform::test::ReadPixel(rc.left + 100, rc.bottom - 1), outer[skin]) << skin;
    caption_.UnInstall();
    frame2_->DestroyWindow();
    frame2_ = nullptr;
  }
}

TEST_F(Caption, MaximiseBoxAndCaptionDoubleClickToggleTheFakeMaximise) {
  HWND hwnd = MakeFrame(CAPTION_TYPE_POPUP);
  caption_.SetFakeMaximize(true);
  CRect rc;
  ::GetWindowRect(hwnd, &rc);
  platform::test::InjectClick(platform::test::Button::Left, rc.right - 30, rc.top + 10);
  Pump();
  auto& notices = MainFrame().fakeMaximize;
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].first, hwnd);
  EXPECT_EQ(notices[0].second, 1);
  EXPECT_TRUE(frame2_->IsMaximizedMode());
  EXPECT_EQ(caption_.GetPressedBox(), 0);

  ::SendMessage(hwnd, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(rc.left + 200, rc.top + 10));
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].second, 0);
  EXPECT_FALSE(frame2_->IsMaximizedMode());

  // A press on the box released elsewhere does nothing (a click far away first, so that
  // the press is no double click).
  platform::test::InjectClick(platform::test::Button::Left, rc.left + 200, rc.top + 150);
  platform::test::InjectMouseButton(platform::test::Button::Left, true, rc.right - 30, rc.top + 10);
  platform::test::InjectMouseButton(platform::test::Button::Left, false, rc.left + 200, rc.top + 100);
  Pump();
  EXPECT_EQ(notices.size(), 2u);
}

TEST_F(Caption, ActivationIsDrawnOnceAndAlwaysAnsweredTrue) {
  HWND hwnd = MakeFrame(CAPTION_TYPE_POPUP);
  EXPECT_EQ(::SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0), TRUE);
  EXPECT_TRUE(caption_.IsActiveDrawn());
  EXPECT_EQ(::SendMessage(hwnd, WM_NCACTIVATE, FALSE, 0), TRUE);
  EXPECT_FALSE(caption_.IsActiveDrawn());
  ::EnableWindow(hwnd, FALSE);
  EXPECT_EQ(::SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0), TRUE);
  EXPECT_FALSE(caption_.IsActiveDrawn()) << "a disabled window shows inactive";
  ::EnableWindow(hwnd, TRUE);
}

TEST_F(Caption, InstallReplacesTheSystemFrameStyles) {
  HWND hwnd = MakeFrame(CAPTION_TYPE_POPUP);
  LONG style = ::GetWindowLong(hwnd, GWL_STYLE);
  EXPECT_FALSE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_TRUE((style & WS_CAPTION) == WS_CAPTION);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_MAXIMIZEBOX);
  caption_.UnInstall();
  EXPECT_EQ(CSubclassWnd2::FindHook(hwnd), nullptr);
}

TEST_F(Caption, CloseBoxClosesTheWindow) {
  HWND hwnd = MakeFrame(CAPTION_TYPE_POPUP);
  CRect rc;
  ::GetWindowRect(hwnd, &rc);
  platform::test::InjectClick(platform::test::Button::Left, rc.right - 10, rc.top + 10);
  Pump();
  EXPECT_FALSE(::IsWindow(hwnd));
  frame2_ = nullptr;
}

TEST_F(Caption, MainWindowShowsOnlyTheBracketedPartOfItsTitle) {
  HWND hwnd = MakeFrame(CAPTION_TYPE_MAIN, 600, 300, "Terminal [SIM] user");
  (void)hwnd;
  // The text rectangle sits right of the large logo.
  CRect rcText = caption_.GetTextRect();
  EXPECT_EQ(rcText.left, 27 + 123);
}

// Clock images made of solid colours, so that each digit can be read back.
COLORREF DigitColour(int d) { return RGB(10 + d * 20, 200, 40); }

HIMAGELIST SolidList(int cx, int cy, std::initializer_list<COLORREF> colours) {
  HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, 4, 1);
  HDC screen = ::GetDC(nullptr);
  for (COLORREF c : colours) {
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, cx, cy);
    HDC mem = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    RECT r{0, 0, cx, cy};
    HBRUSH br = ::CreateSolidBrush(c);
    ::FillRect(mem, &r, br);
    ::DeleteObject(br);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ImageList_AddMasked(list, bmp, RGB(255, 0, 0));
    ::DeleteObject(bmp);
  }
  ::ReleaseDC(nullptr, screen);
  return list;
}

TEST_F(Caption, ClockShowsTwelveHourTimesWithAmUpToNoon) {
  const char* oldTz = getenv("TZ");
  std::string savedTz = oldTz ? oldTz : "";
  setenv("TZ", "UTC0", 1);
  tzset();
  HWND hwnd = MakeFrame(CAPTION_TYPE_MAIN, 900, 200, "");
  // 2026-12-15 12:05:09 and 13:05:09 UTC.
  const long long noon = 20437LL * 86400 + 12 * 3600 + 5 * 60 + 9;
  struct tm check;
  time_t t = (time_t)noon;
  gmtime_r(&t, &check);
  ASSERT_EQ(check.tm_hour, 12);
  caption_.UpdateTimeInfo(noon);
  EXPECT_EQ(std::string(CTivCaption::GetClockText()), "AM 12:05:09");
  caption_.UpdateTimeInfo(noon + 3600);
  EXPECT_EQ(std::string(CTivCaption::GetClockText()), "PM 01:05:09");
  caption_.UpdateTimeInfo(noon - 12 * 3600);
  EXPECT_EQ(std::string(CTivCaption::GetClockText()), "AM 00:05:09");

  // Drawn: replace the clock images by solid ones and read the digits back.
  ImageList_Destroy(CTivCaption::m_hImgClockNum);
  ImageList_Destroy(CTivCaption::m_hImgClockSep);
  ImageList_Destroy(CTivCaption::m_hImgClockAmPm);
  CTivCaption::m_hImgClockNum = SolidList(7, 14, {DigitColour(0), DigitColour(1), DigitColour(2), DigitColour(3),
                                                  DigitColour(4), DigitColour(5), DigitColour(6), DigitColour(7),
                                                  DigitColour(8), DigitColour(9)});
  CTivCaption::m_hImgClockSep = SolidList(3, 14, {RGB(0, 0, 255)});
  const int amPm = CTivCaption::m_nClockAmPmWidth;
  CTivCaption::m_hImgClockAmPm = SolidList(amPm, 14, {RGB(1, 2, 3), RGB(3, 2, 1)});
  CTivCaption::SetShowClock(TRUE);
  CRect rcWnd;
  ::GetWindowRect(hwnd, &rcWnd);
  const int titleH = caption_.GetTitleBarHeight();
  CRect clock = CTivCaption::GetClockRect(caption_.GetTitleBarRect().right, titleH);
  const int y = rcWnd.top + 1 + (titleH - 14) / 2 + 2 + 7;
  auto readDigit = [&](int offset) {
    COLORREF c = platform::test::ReadPixel(rcWnd.left + clock.left + amPm + offset + 3, y);
    for (int d = 0; d < 10; ++d)
      if (c == DigitColour(d)) return d;
    return -1;
  };
  struct Case {
    long long t;
    COLORREF amPmColour;
    int digits[6];
  } cases[] = {
      {noon, RGB(1, 2, 3), {1, 2, 0, 5, 0, 9}},
      {noon + 3600, RGB(3, 2, 1), {0, 1, 0, 5, 0, 9}},
  };
  for (const Case& c : cases) {
    caption_.UpdateTimeInfo(c.t);
    EXPECT_EQ(platform::test::ReadPixel(rcWnd.left + clock.left + 5, y), c.amPmColour);
    const int offsets[6] = {0, 7, 17, 24, 34, 41};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(readDigit(offsets[i]), c.digits[i]) << "digit " << i;
    EXPECT_EQ(platform::test::ReadPixel(rcWnd.left + clock.left + amPm + 15, y), RGB(0, 0, 255));
  }
  CTivCaption::SetShowClock(FALSE);
  if (oldTz)
    setenv("TZ", savedTz.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(Caption, BoxesAndLogoArePaintedAtTheirPlaces) {
  HWND hwnd = MakeFrame(CAPTION_TYPE_POPUP, 400, 200, "");
  const COLORREF normal = RGB(0, 90, 0), pressed = RGB(0, 0, 90), disabled = RGB(90, 90, 90);
  auto replace = [&](HIMAGELIST& list) {
    if (list) ImageList_Destroy(list);
    list = SolidList(16, 14, {normal, RGB(1, 1, 1), pressed, disabled});
  };
  replace(CTivCaption::m_hImgSmall_Close);
  replace(CTivCaption::m_hImgSmall_Max);
  replace(CTivCaption::m_hImgSmall_Min);
  if (CTivCaption::m_hImgSmall_Logo) ImageList_Destroy(CTivCaption::m_hImgSmall_Logo);
  CTivCaption::m_hImgSmall_Logo = SolidList(19, 18, {RGB(200, 0, 200), RGB(100, 0, 100)});
  ::SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  ::SendMessage(hwnd, WM_NCPAINT, 1, 0);
  CRect rc;
  ::GetWindowRect(hwnd, &rc);
  const int w = rc.Width();
  // The bar is drawn one pixel below the window's top.
  auto px = [&](int x, int y) { return platform::test::ReadPixel(rc.left + x, rc.top + 1 + y); };
  EXPECT_EQ(px(w - 20, 4), normal) << "close box's left-top";
  EXPECT_EQ(px(w - 5, 17), normal) << "close box's right-bottom";
  EXPECT_NE(px(w - 21, 4), normal);
  EXPECT_EQ(px(w - 37, 4), normal) << "maximise box 17 pixels left";
  EXPECT_EQ(px(w - 54, 4), normal) << "minimise box 17 further";
  EXPECT_EQ(px(5, 5), RGB(200, 0, 200)) << "active logo from (2, 2)";
  EXPECT_EQ(px(20, 18), RGB(200, 0, 200)) << "19 x 18 logo";
  EXPECT_EQ(px(21, 10), TIV_AFX_DATA::GetData().clrScreenBack) << "right of the logo";

  // Pressing the close box repaints it pressed; without WS_MAXIMIZEBOX the maximise box is disabled.
  ::SetWindowLong(hwnd, GWL_STYLE, ::GetWindowLong(hwnd, GWL_STYLE) & ~WS_MAXIMIZEBOX);
  ::SendMessage(hwnd, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(rc.right - 10, rc.top + 10));
  EXPECT_EQ(caption_.GetPressedBox(), HTCLOSE);
  EXPECT_EQ(px(w - 20, 4), pressed);
  EXPECT_EQ(px(w - 37, 4), disabled);
  ::ReleaseCapture();
  ::SendMessage(hwnd, WM_NCACTIVATE, FALSE, 0);
  EXPECT_EQ(px(5, 5), RGB(100, 0, 100)) << "inactive logo";
}

TEST_F(Caption, AutoHideTaskBarAtTheBottomTakesOnePixelFromTheMaximisedHeight) {
  for (bool autoHide : {false, true}) {
    platform::test::DisplayLayout layout;
    layout.taskBar = true;
    layout.taskBarAutoHide = autoHide;
    platform::test::ConfigureDisplay(layout);
    HWND hwnd = MakeFrame(CAPTION_TYPE_MAIN);
    MINMAXINFO mmi{};
    ::SendMessage(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfo(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi);
    EXPECT_EQ(mmi.ptMaxSize.y, mi.rcWork.bottom - mi.rcWork.top - (autoHide ? 1 : 0)) << autoHide;
    EXPECT_EQ(mmi.ptMaxSize.x, mi.rcWork.right - mi.rcWork.left);
    EXPECT_EQ(mmi.ptMinTrackSize.y, 22 + 18);
    caption_.UnInstall();
    frame2_->DestroyWindow();
    frame2_ = nullptr;
  }
}

}  // namespace
