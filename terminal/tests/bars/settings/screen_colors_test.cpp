// The screen colour styles: the list of the resources, the colour pop-up, the style combo,
// the settings page and the style previews over the delivered pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bars/settings/screen_colors.h"
#include "bars/settings/style_preview.h"
#include "core/protocol/window_messages.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace screen_colors_test {

namespace fs = std::filesystem;

// Taken at static initialisation, before a fixture runs. SetUp copies the pictures from this path
// to a relative one, so the two must not be the same folder: copying a file onto itself is an
// error.
const fs::path g_distDir = fs::current_path();

// The main window of the test: answers 9991 with a set value and keeps the styles.
class StyleRecorder : public CWnd {
 public:
  std::vector<WPARAM> styles;
  // Non-zero stands for agreement and 0 for refusal; a test changes it between clicks.
  LRESULT answer = 1;
  // Created without WS_VISIBLE, so the window takes messages but does not appear in the
  // screenshots.
  StyleRecorder() { CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~StyleRecorder() override { DestroyWindow(); }

 protected:
  // The style is stored before the answer is returned, so a refused request is recorded as well.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_SET_SETUP_VALUE) {
      styles.push_back(wParam);
      return answer;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ScreenColorsTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    // A fatal failure in the base SetUp ends only that function, so it must be asked for here
    // before files are copied into the current folder.
    if (HasFatalFailure()) return;
    // The delivered pictures.
    fs::create_directories("SysFiles/Default/Image");
    for (const auto& entry : fs::directory_iterator(g_distDir / "SysFiles/Default/Image"))
      fs::copy_file(entry.path(), fs::path("SysFiles/Default/Image") / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
    main_ = std::make_unique<StyleRecorder>();
    // The tests hand no frame to the controls; a style request can reach the recorder only through
    // this pointer.
    AfxGetApp()->m_pMainWnd = main_.get();
  }
  // The reverse of SetUp: the application's pointer is cleared before the window it names goes
  // away, and the base fixture goes last. After a SetUp that returned early main_ is still null,
  // and reset does nothing.
  void TearDown() override {
    AfxGetApp()->m_pMainWnd = nullptr;
    main_.reset();
    MainFrameTest::TearDown();
  }
  static void Shot(HWND hWnd, const std::string& name) {
    // Waiting paint messages are handled first, so that the picture shows the finished window.
    platform::test::PumpMessages();
    const fs::path dir = g_distDir / "screenshots/terminal/bars";
    fs::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / (name + ".png")).string())) << name;
  }
  // A pixel of the preview's picture.
  static COLORREF PicturePixel(CScPreviewWnd& preview, CPoint pt) {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    // GDI lets a bitmap be selected into one device context at a time, so the preview's picture is
    // borrowed here and must be given back before the context is destroyed.
    CBitmap* pOld = mem.SelectObject(preview.GetPicture());
    const COLORREF clr = mem.GetPixel(pt);
    mem.SelectObject(pOld);
    return clr;
  }

  std::unique_ptr<StyleRecorder> main_;
};

// Each colour takes three characters and atol reads each group by itself: "12x045abc" splits into
// "12x", "045" and "abc", giving 12, 45 and 0. Values past 255 lose their high bits, so
// "300256999" gives 44, 0 and 231.
TEST(ColorStyleText, DigitsGiveRedGreenAndBlue) {
  struct Case {
    const char* text;
    COLORREF colour;
  } cases[] = {
      {"165192217", RGB(165, 192, 217)},
      {"205204204", RGB(205, 204, 204)},
      {"000255001", RGB(0, 255, 1)},
      {"300256999", RGB(300 & 0xFF, 0, 999 & 0xFF)},  // kept to 8 bits
      {"16519", RGB(165, 19, 0)},                     // short: what atol reads, the rest 0
      {"", RGB(0, 0, 0)},
      {"12x045abc", RGB(12, 45, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorStyleColor(c.text), c.colour) << c.text;
}

TEST_F(ScreenColorsTest, TheResourcesHoldFourStyles) {
  EXPECT_EQ(GetColorStyleCount(), 4);
  CStringArray styles;
  // Each entry is the style's name, a bar and the nine digits of its colour. The position in the
  // list is the style number used throughout, so the order matters as much as the text.
  ReadColorStyles(styles);
  ASSERT_EQ(styles.GetSize(), 4);
  EXPECT_EQ(styles[0], CString("银色|205204204"));
  EXPECT_EQ(styles[1], CString("蓝色|165192217"));
  EXPECT_EQ(styles[2], CString("象牙色|241242223"));
  EXPECT_EQ(styles[3], CString("黑色|178178178"));
  EXPECT_EQ(ColorStyleColorOf(1), RGB(165, 192, 217));
}

TEST_F(ScreenColorsTest, PopupRowsApplyAStyleAndCloseOnlyWhenTheFrameAgrees) {
  CScreenColorGridWnd* pPopup = nullptr;
  // The pop-up gets the address of the very pointer that holds it and sets it to null when it
  // closes. The test therefore does not delete it, and must not use the pointer after a close
  // without looking at it.
  pPopup = new CScreenColorGridWnd(&pPopup);
  // Four rows of 22 pixels and 2 more make a height of 90.
  ASSERT_TRUE(pPopup->Create(nullptr, CRect(100, 100, 260, 100 + 4 * 22 + 2)));
  CScreenColorGrid& grid = pPopup->Grid();
  ASSERT_EQ(grid.GetNumberRows(), 4);
  ASSERT_EQ(grid.GetNumberCols(), 2);
  const char* names[] = {"银色", "蓝色", "象牙色", "黑色"};
  const COLORREF colours[] = {RGB(205, 204, 204), RGB(165, 192, 217), RGB(241, 242, 223), RGB(178, 178, 178)};
  // Column 0 carries the colour as the cell's background, column 1 the name.
  for (LONG r = 0; r < 4; ++r) {
    EXPECT_EQ(CString(grid.QuickGetText(1, r)), CString(names[r])) << r;
    CUGCell cell;
    grid.GetCell(0, r, &cell);
    EXPECT_EQ(cell.GetBackColor(), colours[r]) << r;
  }
  EXPECT_EQ(grid.GetCurrentRow(), 0);
  Shot(pPopup->GetSafeHwnd(), "color_popup");

  RECT rc{};
  POINT pt{};
  // The heading row changes nothing.
  grid.OnLClicked(0, -1, 1, &rc, &pt, 0);
  EXPECT_TRUE(main_->styles.empty());
  // A refusal keeps the pop-up.
  main_->answer = 0;
  // The row is the style number and the column does not matter: this click on the name in row 2
  // asks for style 2, the later one on the swatch in row 3 for style 3.
  grid.OnLClicked(1, 2, 1, &rc, &pt, 0);
  // A close that was merely posted would take effect here, so the checks below also cover a late
  // one.
  platform::test::PumpMessages();
  ASSERT_EQ(main_->styles, (std::vector<WPARAM>{2}));
  ASSERT_NE(pPopup, nullptr);
  EXPECT_TRUE(::IsWindow(pPopup->GetSafeHwnd()));
  // Agreement closes it; the opener's pointer is cleared.
  main_->answer = 1;
  grid.OnLClicked(0, 3, 1, &rc, &pt, 0);
  platform::test::PumpMessages();
  EXPECT_EQ(main_->styles, (std::vector<WPARAM>{2, 3}));
  EXPECT_EQ(pPopup, nullptr);
}

TEST_F(ScreenColorsTest, PopupClosesOnEscape) {
  CScreenColorGridWnd* pPopup = nullptr;
  pPopup = new CScreenColorGridWnd(&pPopup);
  ASSERT_TRUE(pPopup->Create(nullptr, CRect(100, 100, 260, 190)));
  MSG msg{};
  // The key is addressed to the grid, which has the focus in use, yet it is the pop-up's own
  // PreTranslateMessage that must catch it.
  msg.hwnd = pPopup->Grid().GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_ESCAPE;
  EXPECT_TRUE(pPopup->PreTranslateMessage(&msg));
  platform::test::PumpMessages();
  EXPECT_EQ(pPopup, nullptr);
}

TEST_F(ScreenColorsTest, PreviewsFollowTheStyleAndRefuseBadPictures) {
  CScPreviewWnd preview;
  struct Case {
    int style;
    const char* file;
  } cases[] = {
      {0, "preview_silver_china.bmp"}, {1, "preview_blue_china.bmp"}, {2, "preview_brown_china.bmp"},
      {3, "preview_black_china.bmp"},  {10, "preview_blue_china.bmp"}, {11, "mdi_blue_china.bmp"},
      {-1, "preview_blue_china.bmp"},
  };
  // Names are worked out without a window. Styles 10 and 11 lie outside the four of the resources
  // but have pictures of their own choosing, and -1 falls back to the blue one.
  for (const Case& c : cases) EXPECT_EQ(preview.GetImageName(c.style), CString(c.file)) << c.style;
  EXPECT_TRUE(preview.HasPicture()) << "style 0 from the start";

  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 480, 300, nullptr, nullptr));
  ASSERT_TRUE(preview.Create(0, WS_CHILD | WS_VISIBLE, CRect(0, 0, 458, 275), &host));
  for (int style : {0, 1, 2, 3, 10, 11}) {
    EXPECT_EQ(preview.SetStyle(style), 1) << style;
    EXPECT_EQ(preview.GetStyle(), style);
  }
  // Styles 1 and 10 show the same picture.
  preview.SetStyle(1);
  // The point lies on the menu bar of the picture, in the bitmap's own coordinates. Its colour
  // must equal the one the resources give: 165192217 for style 1, and 205204204 for style 0 below.
  const COLORREF blueAt = PicturePixel(preview, CPoint(100, 22));
  EXPECT_EQ(blueAt, RGB(165, 192, 217)) << "the menu bar in the blue style's colour";
  preview.SetStyle(10);
  EXPECT_EQ(PicturePixel(preview, CPoint(100, 22)), blueAt);
  preview.SetStyle(0);
  EXPECT_EQ(PicturePixel(preview, CPoint(100, 22)), RGB(205, 204, 204));
  BITMAP bm{};
  preview.GetPicture()->GetBitmap(&bm);
  // The picture is exactly as large as the preview window created above, 458 by 275.
  EXPECT_EQ(bm.bmWidth, 458);
  EXPECT_EQ(bm.bmHeight, 275);

  // A missing picture, then one with a broken header: 0, no picture, the style kept.
  fs::remove("SysFiles/Default/Image/preview_black_china.bmp");
  // The last style that loaded was 0, so a kept style reads 0 here although 3 was asked for.
  EXPECT_EQ(preview.SetStyle(3), 0);
  EXPECT_FALSE(preview.HasPicture());
  EXPECT_EQ(preview.GetStyle(), 0);
  std::ofstream("SysFiles/Default/Image/preview_brown_china.bmp", std::ios::binary) << "BM\x10\0\0\0garbage";
  EXPECT_EQ(preview.SetStyle(2), 0);
  EXPECT_FALSE(preview.HasPicture());
  host.DestroyWindow();
}

TEST_F(ScreenColorsTest, PageShowsTheRecordsStyleWithItsPreview) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "设置", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 520, 420,
                            nullptr, nullptr));
  CSetupScreenColor page;
  ASSERT_TRUE(page.Create(CRect(0, 0, 500, 380), &host, 1));
  ASSERT_NE(page.Combo().GetSafeHwnd(), nullptr);
  EXPECT_EQ(page.Combo().GetCount(), 4);
  EXPECT_EQ(page.Combo().GetCurSel(), 0);
  ASSERT_NE(page.Preview().GetSafeHwnd(), nullptr);
  EXPECT_TRUE(page.Preview().HasPicture());

  // A record holding 7 shows style 0 and holds 0 afterwards.
  int style = 7;
  // The record is passed by address because the page corrects it in place when the style is out of
  // range.
  page.SetColorStyle(&style);
  EXPECT_EQ(style, 0);
  EXPECT_EQ(page.Combo().GetCurSel(), 0);
  // Starting from -5, a value no style has, shows that the call really writes its result.
  int got = -5;
  EXPECT_EQ(page.GetColorStyle(&got), 0);
  EXPECT_EQ(got, 0);

  // A valid style is selected and previewed; a negative one leaves the selection.
  style = 1;
  page.SetColorStyle(&style);
  EXPECT_EQ(page.GetColorStyle(&got), 1);
  EXPECT_EQ(page.Preview().GetStyle(), 1);
  style = -1;
  page.SetColorStyle(&style);
  EXPECT_EQ(style, -1);
  // The argument is optional: with null the style comes back as the return value alone.
  EXPECT_EQ(page.GetColorStyle(nullptr), 1);

  // A new choice in the combo changes the preview.
  page.Combo().SetCurSel(3);
  // SetCurSel sends no CBN_SELCHANGE to the parent, so the notification that a user's choice would
  // cause is sent by hand.
  page.SendMessage(WM_COMMAND, MAKEWPARAM(kSetupScreenColorCombo, CBN_SELCHANGE), (LPARAM)page.Combo().GetSafeHwnd());
  EXPECT_EQ(page.Preview().GetStyle(), 3);

  // Item k draws style k's swatch whatever the sorted list stores there.
  CClientDC screen(&page);
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  // Made compatible with the screen: a new memory context holds a monochrome bitmap, and one made
  // to match it could not keep the colours compared below.
  bitmap.CreateCompatibleBitmap(&screen, 200, 20);
  CBitmap* pOld = mem.SelectObject(&bitmap);
  for (int k = 0; k < 4; ++k) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = (UINT)k;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hDC = mem.GetSafeHdc();
    dis.rcItem = CRect(0, 0, 200, 20);
    // Drawing is called directly with a hand-filled structure, so each item can be checked without
    // opening the list.
    page.Combo().DrawItem(&dis);
    EXPECT_EQ(mem.GetPixel(10, 10), ColorStyleColorOf(k)) << k;
  }
  // The bitmap must be out of the context before both are destroyed at the end of the test.
  mem.SelectObject(pOld);

  page.Combo().SetCurSel(1);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(kSetupScreenColorCombo, CBN_SELCHANGE), (LPARAM)page.Combo().GetSafeHwnd());
  Shot(host.GetSafeHwnd(), "color_page");
  // The child page is destroyed before its host, while both C++ objects still exist.
  page.DestroyWindow();
  host.DestroyWindow();
}

}  // namespace screen_colors_test
