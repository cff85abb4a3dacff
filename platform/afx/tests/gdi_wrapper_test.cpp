// The device-context and GDI-object wrappers over a memory DC with a 32-bit DIB section.
#include <gtest/gtest.h>

#include "afxtest.h"

namespace {

class MemoryDC : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = kSize;
    bi.bmiHeader.biHeight = -kSize;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP h = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(h);
    bitmap.Attach(h);
    pixels = static_cast<DWORD*>(bits);
    old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, kSize, kSize, RGB(255, 255, 255));
  }
  void TearDown() override { dc.SelectObject(old); }
  COLORREF At(int x, int y) { return dc.GetPixel(x, y); }

  static constexpr int kSize = 20;
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
  DWORD* pixels = nullptr;
};

TEST_F(MemoryDC, Draw3dRectPaintsOnePixelEdgesInsideTheRectangle) {
  dc.Draw3dRect(2, 2, 10, 6, RGB(255, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(At(2, 2), RGB(255, 0, 0));    // top-left corner: top-left colour
  EXPECT_EQ(At(10, 2), RGB(255, 0, 0));   // top edge up to the last-but-one column
  EXPECT_EQ(At(11, 2), RGB(0, 0, 255));   // right edge owns its top pixel
  EXPECT_EQ(At(2, 7), RGB(0, 0, 255));    // bottom edge owns its left pixel
  EXPECT_EQ(At(11, 7), RGB(0, 0, 255));
  EXPECT_EQ(At(12, 2), RGB(255, 255, 255));
  EXPECT_EQ(At(2, 8), RGB(255, 255, 255));
  EXPECT_EQ(At(5, 5), RGB(255, 255, 255));
}

TEST_F(MemoryDC, DrawDragRectTwiceRestoresThePixels) {
  std::vector<DWORD> before(pixels, pixels + kSize * kSize);
  CRect r(3, 3, 15, 12);
  dc.DrawDragRect(&r, CSize(2, 2), nullptr, CSize(0, 0));
  EXPECT_NE(std::vector<DWORD>(pixels, pixels + kSize * kSize), before);
  // Moving the frame erases the old one; erasing the last one restores everything.
  CRect moved(5, 4, 17, 13);
  dc.DrawDragRect(&moved, CSize(2, 2), &r, CSize(2, 2));
  dc.DrawDragRect(&moved, CSize(2, 2), nullptr, CSize(0, 0));
  EXPECT_EQ(std::vector<DWORD>(pixels, pixels + kSize * kSize), before);
}

TEST_F(MemoryDC, SelectObjectAnswersThePreviousObjectsWrapper) {
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
  CPen* first = dc.SelectObject(&red);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(dc.SelectObject(&blue), &red);  // the permanent wrapper, not a temporary one
  dc.MoveTo(0, 10);
  dc.LineTo(5, 10);
  EXPECT_EQ(At(4, 10), RGB(0, 0, 255));
  EXPECT_EQ(At(5, 10), RGB(255, 255, 255));  // the end point is not drawn
  EXPECT_EQ(dc.GetCurrentPosition(), CPoint(5, 10));
  dc.SelectObject(first);
}

TEST_F(MemoryDC, SizesConvertAsVectorsBetweenMappingModes) {
  dc.SetMapMode(MM_LOMETRIC);  // 0.1 mm, y up
  dc.SetViewportOrg(7, 9);     // origins do not move a size
  CSize sz(96, 96);
  dc.DPtoLP(&sz);
  EXPECT_EQ(sz.cx, 254);
  EXPECT_EQ(sz.cy, -254);
  CSize hm(96, 96);
  dc.DPtoHIMETRIC(&hm);
  EXPECT_EQ(hm, CSize(2540, 2540));
}

TEST(GdiObjects, DestructorsDeleteWhatTheyHoldAndDetachKeepsIt) {
  HGDIOBJ kept;
  HGDIOBJ deleted;
  {
    CBrush a(RGB(1, 2, 3));
    CBrush b(RGB(4, 5, 6));
    deleted = a.m_hObject;
    kept = b.Detach();
  }
  EXPECT_EQ(::GetObjectType(deleted), 0u);
  EXPECT_EQ(::GetObjectType(kept), static_cast<DWORD>(OBJ_BRUSH));
  ::DeleteObject(kept);

  // A temporary wrapper never deletes: stock objects survive the idle-time clean-up.
  HGDIOBJ stock = ::GetStockObject(BLACK_PEN);
  CPen* temp = CPen::FromHandle((HPEN)stock);
  EXPECT_EQ(CPen::FromHandle((HPEN)stock), temp);
  CGdiObject::DeleteTempMap();
  EXPECT_EQ(::GetObjectType(stock), static_cast<DWORD>(OBJ_PEN));
}

TEST(GdiObjects, PointFontHeightFollowsTheScreenResolution) {
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, "SimSun"));
  LOGFONT lf{};
  ASSERT_EQ(font.GetLogFont(&lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -12);  // 9 points at 96 pixels per inch
  EXPECT_STREQ(lf.lfFaceName, "SimSun");
}

TEST(Menus, WrapperBuildsAndReadsAMenu) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 100, "&Open");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING | MF_GRAYED, 101, "中文");
  EXPECT_EQ(menu.GetMenuItemCount(), 3u);
  CString text;
  menu.GetMenuString(101, text, MF_BYCOMMAND);
  EXPECT_EQ(text, CString("中文"));
  EXPECT_EQ(menu.GetMenuState(101, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  menu.CheckMenuItem(100, MF_CHECKED);
  EXPECT_EQ(menu.GetMenuState(100, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  HMENU h = menu.m_hMenu;
  menu.DestroyMenu();
  EXPECT_FALSE(::IsMenu(h));
}

}  // namespace
