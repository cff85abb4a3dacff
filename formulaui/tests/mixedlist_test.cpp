// The list of plot lines: fitted texts, the colour swatch and the line sample, on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formulaui/controls.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace mixedlist_tests {

namespace fs = std::filesystem;

const fs::path g_startDir = fs::current_path();

class Host : public CWnd {
 public:
  Host() { CreateEx(0, AfxRegisterWndClass(0), "lines", WS_POPUP | WS_VISIBLE, 100, 100, 380, 90, nullptr, nullptr); }
  ~Host() override { DestroyWindow(); }
};

COLORREF Pixel(CWnd& wnd, int x, int y) {
  platform::test::PumpMessages();
  CPoint pt(x, y);
  wnd.ClientToScreen(&pt);
  return platform::test::ReadPixel(pt.x, pt.y);
}

TEST(MixedListBox, TextsAreFittedToElevenCharacters) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"RSI", "RSI        "}, {"ABCDEFGHIJ", "ABCDEFGHIJ "}, {"ABCDEFGHIJK", "ABCDEFGH..."},
               {"ABCDEFG\xd6\xd0\xce\xc4", "ABCDEFG..."}, {"ABCDEF\xd6\xd0\xce\xc4\xce\xc4", "ABCDEF\xd6\xd0..."}};
  for (const auto& c : cases) EXPECT_EQ(std::string(CMixedListBox::FitText(c.in)), c.out) << c.in;
}

TEST(MixedListBox, RowShowsSwatchAndLineOfItsWidth) {
  Host host;
  CMixedListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_SORT, CRect(0, 0, 360, 70), &host, 1));
  EXPECT_EQ(list.GetStyle() & LBS_SORT, 0u) << "rows keep their order";
  list.AddString("RSI|1|Line|255|2");
  list.AddString("Average|2|Line|16711680|15");
  list.AddString("Volume|3|Bar|65280|0");
  EXPECT_EQ(list.GetItemHeight(0), CMixedListBox::kItemHeight);
  list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  CRect row;
  list.GetItemRect(0, &row);
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), white = ::GetSysColor(COLOR_WINDOW);
  const int middle = (row.top + row.bottom) / 2;
  EXPECT_EQ(Pixel(list, 257, middle), red) << "the swatch";
  EXPECT_EQ(Pixel(list, 225, middle), white) << "left of the swatch";
  int lineRows = 0;
  for (int y = row.top; y < row.bottom; ++y) lineRows += Pixel(list, 315, y) == red ? 1 : 0;
  EXPECT_EQ(lineRows, 3) << "width 2 is three one-pixel lines";
  EXPECT_EQ(Pixel(list, 291, middle), white) << "5 pixels in";
  list.GetItemRect(1, &row);
  lineRows = 0;
  for (int y = row.top; y < row.bottom; ++y) lineRows += Pixel(list, 315, y) == blue ? 1 : 0;
  EXPECT_EQ(lineRows, 15) << "width 15 is the thick line";
  EXPECT_EQ(Pixel(list, 295, (row.top + row.bottom) / 2), white) << "10 pixels in";

  const fs::path dir = g_startDir / "screenshots" / "formulaui";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host.GetSafeHwnd(), (dir / "mixedlistbox.png").string()));
}

}  // namespace mixedlist_tests
