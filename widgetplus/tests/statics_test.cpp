// Coloured, picture, ticker and panel statics and the tool-bar separator.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"
#include "mainframe_fixture.h"

namespace {

// Records the presses its children hand over.
class CDragHost : public CWnd {
 public:
  // Each entry is a (wParam, lParam) pair. The list is public so that a test can empty it between
  // cases and compare exact values.
  std::vector<std::pair<WPARAM, LPARAM>> presses;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Recording only looks at the message, which still goes on to CWnd below, so default handling
    // of the press is unchanged.
    if (message == WM_LBUTTONDOWN) presses.emplace_back(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The colour checks read pixels back from the screen, so a window has to be painted with Paint
// before PixelAt means anything. Getter values are checked separately, because a stored colour
// does not prove that it was drawn.
class StaticsTest : public wptest::WpTest {
 protected:
  // The screen colour at a client point of a window.
  static COLORREF PixelAt(CWnd* w, int x, int y) {
    // ReadPixel takes screen coordinates. Client point (50, 15) of a child placed at (10, 10) is
    // point (60, 25) of its host, and the host's own screen position is added to that.
    CPoint p(x, y);
    w->ClientToScreen(&p);
    return platform::test::ReadPixel(p.x, p.y);
  }
  static void Paint(CWnd* w) {
    // RDW_UPDATENOW paints before the call returns, and RDW_ALLCHILDREN is needed because tests
    // pass the host but read pixels of its children.
    w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
  }
};

TEST_F(StaticsTest, ColorStaticPaintsOnItsOwnOrTheSharedBrush) {
  wptest::CHostWnd* host = Host(300, 120);
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  CColorStatic label;
  // The label has no text, so a pixel inside it shows the background brush and never a glyph.
  ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 10, 110, 40), host, 7501));

  // No brush of its own, and a null brush given: the shared background brush.
  EXPECT_EQ(label.GetBrush(), data.hbrScreenBack);
  label.SetBrush(nullptr);
  EXPECT_EQ(label.GetBrush(), data.hbrScreenBack);
  EXPECT_FALSE(label.OwnsBrush());
  Paint(host);
  EXPECT_EQ(PixelAt(&label, 50, 15), data.clrScreenBack);

  // A colour, unlike a brush handle, makes the label hold a brush of its own. The ownership flag
  // must turn on and the handle must differ from the shared one.
  label.SetBkColor(RGB(200, 30, 40));
  EXPECT_TRUE(label.OwnsBrush());
  EXPECT_NE(label.GetBrush(), data.hbrScreenBack);
  Paint(host);
  EXPECT_EQ(PixelAt(&label, 50, 15), RGB(200, 30, 40));
  CColorStatic caption;
  // The caption is here for the picture only; no pixel of it is checked.
  ASSERT_TRUE(caption.Create("成交量 12,345", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE,
                             CRect(120, 10, 290, 40), host, 7510));
  caption.SetBkColor(RGB(255, 255, 220));
  caption.SetTextColor(RGB(220, 0, 0));
  Shot(host, "wv_colorstatic");

  // A borrowed brush is the caller's: switching away must not delete it.
  HBRUSH mine = ::CreateSolidBrush(RGB(10, 150, 20));
  // The label owns the brush from SetBkColor at this point, so taking a foreign handle must also
  // clear the ownership flag. If it stayed set, the next switch would delete the caller's brush.
  label.SetBrush(mine);
  EXPECT_FALSE(label.OwnsBrush());
  Paint(host);
  EXPECT_EQ(PixelAt(&label, 50, 15), RGB(10, 150, 20));
  label.SetBrush(nullptr);
  LOGBRUSH lb{};
  // GetObject returns 0 for a handle that no longer exists, so any other result shows that the
  // brush is still alive. The test then deletes it as its owner.
  EXPECT_NE(::GetObject(mine, sizeof(lb), &lb), 0) << "the borrowed brush was deleted";
  ::DeleteObject(mine);
}

// Two labels get the same system colour message. The one without a colour of its own must take the
// new value, the other must keep what SetTextColor gave it.
TEST_F(StaticsTest, ColorStaticTextColourFollowsTheSystemUntilSet) {
  wptest::CHostWnd* host = Host();
  CColorStatic followed, fixed;
  ASSERT_TRUE(followed.Create("跟随", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), host, 7502));
  ASSERT_TRUE(fixed.Create("固定", WS_CHILD | WS_VISIBLE, CRect(0, 30, 80, 50), host, 7503));
  fixed.SetTextColor(RGB(1, 2, 3));

  // System colours are shared with other windows, so the old value is kept here and put back after
  // the checks.
  const COLORREF before = ::GetSysColor(COLOR_BTNTEXT);
  INT index = COLOR_BTNTEXT;
  COLORREF changed = RGB(90, 10, 160);
  ::SetSysColors(1, &index, &changed);
  // Windows sends this message to top-level windows only. Sending it straight to the labels keeps
  // the test independent of any forwarding by the host.
  followed.SendMessage(WM_SYSCOLORCHANGE);
  fixed.SendMessage(WM_SYSCOLORCHANGE);
  EXPECT_EQ(followed.GetTextColor(), changed);
  EXPECT_EQ(fixed.GetTextColor(), RGB(1, 2, 3));
  ::SetSysColors(1, &index, &before);

  // A skin change only repaints.
  EXPECT_EQ(fixed.SendMessage(WM_TIV_SKIN_CHANGED, 1, 0), 0);
  EXPECT_EQ(fixed.GetTextColor(), RGB(1, 2, 3));
}

TEST_F(StaticsTest, ColorStaticHandsADragToItsParentPastTwoPixels) {
  CDragHost host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "drag", WS_POPUP | WS_VISIBLE, 40, 40, 300, 100, nullptr,
                            nullptr));
  CColorStatic label;
  ASSERT_TRUE(label.Create("拖动", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 110, 40), &host, 7504));

  // dx and dy are offsets from the press point (20, 12), and handed tells whether the parent must
  // receive a press. A move of 2 on either axis is still a click and 3 is a drag, in both
  // directions. The flags must be the left button alone: with Shift added, or with no button, even
  // (5, 5) is ignored.
  struct Move {
    BOOL drag;
    UINT flags;
    int dx, dy;
    bool handed;
  } cases[] = {
      {TRUE, MK_LBUTTON, 2, 0, false},  {TRUE, MK_LBUTTON, 0, -2, false}, {TRUE, MK_LBUTTON, 3, 0, true},
      {TRUE, MK_LBUTTON, 0, -3, true},  {TRUE, MK_LBUTTON | MK_SHIFT, 5, 5, false},
      {TRUE, 0, 5, 5, false},           {FALSE, MK_LBUTTON, 8, 8, false},
  };
  for (const Move& c : cases) {
    host.presses.clear();
    label.SetUseDragDrop(c.drag);
    label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 12));
    // The list is emptied again after the press, so that only what the following move hands over
    // is counted.
    host.presses.clear();
    label.SendMessage(WM_MOUSEMOVE, c.flags, MAKELPARAM(20 + c.dx, 12 + c.dy));
    if (c.handed) {
      // The size is asserted first because the next lines index the list, which would be invalid
      // on an empty one.
      ASSERT_EQ(host.presses.size(), 1u) << c.dx << "," << c.dy;
      EXPECT_EQ(host.presses[0].first, (WPARAM)MK_LBUTTON);
      // The handed-on press carries position 0, not the point where the drag began.
      EXPECT_EQ(host.presses[0].second, 0);
    } else {
      EXPECT_TRUE(host.presses.empty()) << c.dx << "," << c.dy << " flags " << c.flags;
    }
  }
  label.DestroyWindow();
  host.DestroyWindow();
}

TEST_F(StaticsTest, NewsTickerRunsOnlyWhenTheTextIsTooWide) {
  // Time moves only when the test advances this clock. It is declared before the controls so that
  // it is in place when they are created.
  platform::ManualClock clock;
  wptest::CHostWnd* host = Host(400, 120);
  CNewsStatic shortNews, longNews;
  // The text to run is set in the member before the first paint; the window text passed to Create
  // stays empty.
  shortNews.m_strText = "短";
  longNews.m_strText = "上期所铜期货主力合约今日收涨百分之二，成交量较上一交易日明显放大";
  ASSERT_TRUE(shortNews.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 22), host, 7505));
  ASSERT_TRUE(longNews.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 40, 300, 62), host, 7506));
  Paint(host);
  // Measuring happens while painting, so the width is known only after Paint. It must exceed the
  // control's 300 pixels, or the ticker would have no reason to move.
  ASSERT_FALSE(longNews.m_bNeedMeasure);
  ASSERT_GT(longNews.m_nTextWidth, 300);
  EXPECT_GT(longNews.m_nTextHeight, 0);
  Shot(host, "wv_news_start");

  // One step takes 500 ms and moves the text 10 pixels left: nothing at 499 ms, then from 5 to -5
  // one millisecond later.
  clock.AdvanceMs(499);
  Pump();
  EXPECT_EQ(longNews.m_nXPos, 5);
  clock.AdvanceMs(1);
  Pump();
  EXPECT_EQ(longNews.m_nXPos, -5);
  // The clock advances one period at a time with a Pump after each, so that every step is handled
  // singly. Three steps lead from -5 to -35.
  for (int i = 0; i < 3; ++i) {
    clock.AdvanceMs(500);
    Pump();
  }
  EXPECT_EQ(longNews.m_nXPos, -35);
  EXPECT_EQ(shortNews.m_nXPos, 5);
  Shot(host, "wv_news_running");

  // Once it has run out on the left it comes back 100 pixels left of the right edge.
  const int ticks = (longNews.m_nTextWidth - 35) / 10 + 1;
  // For a text 400 pixels wide, ticks is (400 - 35) / 10 + 1 = 37. After 36 steps the text stands
  // at -395 with 5 pixels still showing; the next would reach -405, past its width, and puts it at
  // 200 instead.
  for (int i = 0; i < ticks; ++i) {
    clock.AdvanceMs(500);
    Pump();
  }
  EXPECT_EQ(longNews.m_nXPos, 300 - 100);
  EXPECT_EQ(shortNews.m_nXPos, 5);
}

TEST_F(StaticsTest, PanelColourFollowsItsDesignArea) {
  wptest::CHostWnd* host = Host();
  const TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  CStaticControlWnd panel;
  // The default colour is already set by the constructor, before there is a window.
  EXPECT_EQ(panel.GetBkColor(), data.clrScreenBack);
  ASSERT_TRUE(panel.Create(CRect(10, 10, 90, 60), host, 7507));
  // Create takes no style argument here, so the panel must add both of these styles itself.
  EXPECT_TRUE(panel.GetStyle() & SS_NOTIFY);
  EXPECT_TRUE(panel.GetStyle() & WS_CLIPCHILDREN);

  struct Area {
    int type;
    COLORREF expected;
  } areas[] = {{2, data.clrSubBack}, {1, data.clrScreenBack}, {2, data.clrSubBack}, {3, data.clrScreenBack}};
  // Area 2 comes before 1 and again before 3, so each step has to switch the colour back; an area
  // that did nothing would leave the sub colour and fail.
  for (const Area& a : areas) {
    panel.SetDesignArea(a.type);
    EXPECT_EQ(panel.GetBkColor(), a.expected) << a.type;
  }
  panel.SetBkColor(RGB(5, 6, 7));
  panel.SetDesignArea(0);  // an unknown area keeps the colour
  EXPECT_EQ(panel.GetBkColor(), RGB(5, 6, 7));
  Paint(host);
  EXPECT_EQ(PixelAt(&panel, 40, 25), RGB(5, 6, 7));

  // A skin change with an area sets it first; area -1 is the owner's colour.
  EXPECT_EQ(panel.SendMessage(WM_TIV_SKIN_CHANGED, 2, 0), 1);
  // The message's wParam becomes the design area, and the colour follows from it.
  EXPECT_EQ(panel.GetDesignArea(), 2);
  EXPECT_EQ(panel.GetBkColor(), data.clrSubBack);
  panel.SetDesignArea(-1);
  panel.SetBkColor(RGB(9, 9, 9));
  // With area -1 the same message is still answered with 1, but neither the area nor the owner's
  // colour may change.
  EXPECT_EQ(panel.SendMessage(WM_TIV_SKIN_CHANGED, 1, 0), 1);
  EXPECT_EQ(panel.GetDesignArea(), -1);
  EXPECT_EQ(panel.GetBkColor(), RGB(9, 9, 9));

  panel.OnChangeCode("cu2601");
  EXPECT_EQ(panel.GetCode(), "cu2601");
}

TEST_F(StaticsTest, GroupBarIsAnEtchedLine) {
  wptest::CHostWnd* host = Host();
  CToolBarGroupBar bar;
  ASSERT_TRUE(bar.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 5, 24, 45), host, 7508));
  Paint(host);
  // The line is two pixel columns side by side, dark then white, which gives the etched look. Row
  // 20 is halfway down the 40-pixel bar.
  EXPECT_EQ(PixelAt(&bar, 0, 20), RGB(0x7B, 0x7D, 0x7B));
  EXPECT_EQ(PixelAt(&bar, 1, 20), RGB(255, 255, 255));
}

// A 4 x 2 24-bit bottom-up bitmap file: top-left red, the rest blue.
void WriteBitmapFile(const std::string& path) {
  // Bitmap rows are padded to a multiple of 4 bytes. Four pixels of 3 bytes make exactly 12; a
  // width of 5 would need 16 instead of 15, and the loop's offsets rely on this stride.
  const int w = 4, h = 2, stride = 12;
  // The 54 bytes are a 14-byte file header and a 40-byte info header, followed by 24 bytes of
  // pixels. Fields not written below stay zero, which also means no compression.
  unsigned char file[54 + stride * h] = {};
  // memcpy copes with unaligned offsets such as 2. It writes in the machine's byte order, so this
  // relies on a little-endian host, as the format is little-endian.
  auto put32 = [&](int at, uint32_t v) { std::memcpy(file + at, &v, 4); };
  auto put16 = [&](int at, uint16_t v) { std::memcpy(file + at, &v, 2); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, sizeof(file));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  // A positive height marks the rows as stored bottom-up.
  put32(22, h);
  put16(26, 1);
  put16(28, 24);
  put32(34, stride * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* px = file + 54 + y * stride + x * 3;  // row 0 is the bottom row
      // The top row is the last one stored, so the red pixel lands at byte 54 + 12 = 66.
      bool topLeft = (y == h - 1 && x == 0);
      px[0] = topLeft ? 0 : 255;  // blue
      px[2] = topLeft ? 255 : 0;  // red
    }
  FILE* f = std::fopen(path.c_str(), "wb");
  // A fatal assertion needs a void function and leaves only this helper, not the calling test.
  ASSERT_NE(f, nullptr);
  std::fwrite(file, 1, sizeof(file), f);
  std::fclose(f);
}

COLORREF BitmapPixel(HBITMAP bmp, int x, int y) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // A bitmap can be selected into only one context at a time, so it is taken out again before
  // returning and the next reader can select it.
  HGDIOBJ old = ::SelectObject(dc.m_hDC, bmp);
  COLORREF c = ::GetPixel(dc.m_hDC, x, y);
  ::SelectObject(dc.m_hDC, old);
  return c;
}

TEST_F(StaticsTest, ImageStaticOwnsWhatItShows) {
  // mkdtemp writes the final name over the X characters, so this has to be a writable array.
  char tmpl[] = "/tmp/wvimgXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string path = std::string(tmpl) + "/pic.bmp";
  WriteBitmapFile(path);

  wptest::CHostWnd* host = Host();
  CImageStatic image;
  ASSERT_TRUE(image.Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(10, 10, 60, 60), host, 7509));
  image.SetImageInfo(path.c_str());
  // The raw handle is kept so that the test can ask later whether the bitmap behind it still
  // exists.
  HBITMAP shown = image.GetBitmap();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(BitmapPixel(shown, 0, 0), RGB(255, 0, 0));
  // The opposite corner is checked too, so a picture loaded upside down or in one colour would not
  // pass.
  EXPECT_EQ(BitmapPixel(shown, 3, 1), RGB(0, 0, 255));

  // A missing file still removes (and deletes) the old picture.
  image.SetImageInfo((path + ".none").c_str());
  EXPECT_EQ(image.GetBitmap(), nullptr);
  BITMAP bm{};
  EXPECT_EQ(::GetObject(shown, sizeof(bm), &bm), 0) << "the replaced bitmap was not deleted";

  // From the library's resources, with the top-left colour replaced.
  HINSTANCE kit = ::LoadLibrary("kitres.dll");
  ASSERT_NE(kit, nullptr);
  // The numeric form looks its bitmap up through the current resource handle. The old handle must
  // be back in place before the library is freed.
  HINSTANCE old = AfxGetResourceHandle();
  AfxSetResourceHandle(kit);
  image.SetImageInfo(569);
  HBITMAP plain = image.GetBitmap();
  ASSERT_NE(plain, nullptr);
  const COLORREF key = BitmapPixel(plain, 0, 0);
  // The replacement must differ from the colour already there, or the check would pass without any
  // recolouring.
  const COLORREF repl = key == RGB(1, 200, 3) ? RGB(4, 5, 200) : RGB(1, 200, 3);
  image.SetImageInfo(569, repl);
  HBITMAP recoloured = image.GetBitmap();
  ASSERT_NE(recoloured, nullptr);
  EXPECT_EQ(BitmapPixel(recoloured, 0, 0), repl);
  image.SetImageInfo(59999);  // no such bitmap
  EXPECT_EQ(image.GetBitmap(), nullptr);
  AfxSetResourceHandle(old);
  ::FreeLibrary(kit);

  // A picture is loaded again because the missing resource has just removed the last one, and
  // destroying the window needs something to delete.
  image.SetImageInfo(path.c_str());
  shown = image.GetBitmap();
  image.DestroyWindow();
  EXPECT_EQ(::GetObject(shown, sizeof(bm), &bm), 0) << "destroying the static keeps its bitmap";
  std::filesystem::remove_all(tmpl);
}

}  // namespace

namespace {

// The off-screen context draws nothing on the target until it goes out of scope, then
// copies its rectangle; the full form starts from the target's background colour.
TEST(MemDcTest, CopiesItsRectangleBackAtTheEnd) {
  CDC target;
  ASSERT_TRUE(target.CreateCompatibleDC(nullptr));
  CBitmap bmp;
  CClientDC screen(nullptr);
  // The bitmap is made compatible with the screen, not with the target: a new memory context holds
  // a monochrome bitmap and would yield another one.
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 40, 30));
  CBitmap* old = target.SelectObject(&bmp);
  target.FillSolidRect(0, 0, 40, 30, RGB(0, 0, 0));
  // The background colour is set after the fill, so the fill cannot leave a different one behind.
  target.SetBkColor(RGB(250, 240, 10));
  {
    const CRect area(10, 5, 30, 25);
    CMemDC mem(&target, &area);
    EXPECT_TRUE(mem.IsMemDC());
    // The square covers x 12 to 15 and y 7 to 10, so the probe at (13, 8) lies inside it and
    // inside the area.
    mem.FillSolidRect(12, 7, 4, 4, RGB(0, 200, 0));  // target coordinates
    EXPECT_EQ(target.GetPixel(13, 8), RGB(0, 0, 0)) << "drawn before the copy";
  }
  EXPECT_EQ(target.GetPixel(13, 8), RGB(0, 200, 0));
  EXPECT_EQ(target.GetPixel(20, 20), RGB(250, 240, 10));  // filled with the background colour
  EXPECT_EQ(target.GetPixel(5, 5), RGB(0, 0, 0));         // outside the rectangle
  {
    // The simple form covers the clip box; its owner paints all of it.
    CMemDC mem(&target);
    // The whole 40 x 30 target is copied back at the end, including anything left unpainted, so
    // the fill comes first.
    mem.FillSolidRect(0, 0, 40, 30, RGB(255, 255, 255));
    mem.FillSolidRect(38, 28, 2, 2, RGB(9, 9, 200));
    // Black is what the first block left here, as (39, 29) lies outside its area.
    EXPECT_EQ(target.GetPixel(39, 29), RGB(0, 0, 0));
  }
  EXPECT_EQ(target.GetPixel(39, 29), RGB(9, 9, 200));
  EXPECT_EQ(target.GetPixel(13, 8), RGB(255, 255, 255));
  // The old bitmap goes back in because bmp is destroyed before target, and a bitmap still
  // selected into a context cannot be deleted.
  target.SelectObject(old);
}

}  // namespace
