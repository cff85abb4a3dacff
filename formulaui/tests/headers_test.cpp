// The sortable header: the arrow on the sort column, frozen columns that keep their width
// and the arrow cursor; the centred combo drawn grey when disabled.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "formulaui/controls.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace headers_tests {

namespace fs = std::filesystem;

const fs::path g_startDir = fs::current_path();

class Host : public CWnd {
 public:
  Host() { CreateEx(0, AfxRegisterWndClass(0), "header", WS_POPUP | WS_VISIBLE, 100, 100, 320, 80, nullptr, nullptr); }
  ~Host() override { DestroyWindow(); }
};

void Shot(CWnd& wnd, const char* name) {
  wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = g_startDir / "screenshots" / "formulaui";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(wnd.GetSafeHwnd(), (dir / name).string())) << name;
}

class Header : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(header_.Create(WS_CHILD | WS_VISIBLE | HDS_HORZ, CRect(0, 0, 300, 24), &host_, 1));
    const char* names[] = {"Name", "Kind", "Modified"};
    for (int i = 0; i < 3; ++i) {
      HDITEM item = {};
      item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
      item.pszText = const_cast<char*>(names[i]);
      item.cxy = 100;
      item.fmt = HDF_LEFT | HDF_STRING;
      header_.InsertItem(i, &item);
    }
  }
  int Width(int col) {
    HDITEM item = {};
    item.mask = HDI_WIDTH;
    header_.GetItem(col, &item);
    return item.cxy;
  }
  bool SetWidth(int col, int width) {
    HDITEM item = {};
    item.mask = HDI_WIDTH;
    item.cxy = width;
    header_.SetItem(col, &item);
    return Width(col) == width;
  }
  // Whether the cursor test at a client point keeps the arrow.
  bool ArrowAt(int x) {
    CPoint pt(x, 12);
    header_.ClientToScreen(&pt);
    ::SetCursorPos(pt.x, pt.y);
    ::SetCursor(nullptr);
    header_.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(header_.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return ::GetCursor() == ::LoadCursor(nullptr, IDC_ARROW);
  }
  // Drags the divider at x by 40 pixels with the mouse.
  void Drag(int x) {
    header_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 12));
    header_.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 40, 12));
    header_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x + 40, 12));
  }
  Host host_;
  AdvHeaderCtrl header_;
};

TEST_F(Header, FrozenColumnsKeepTheirWidthAndTheArrowCursor) {
  CList<int, int> frozen;
  frozen.AddTail(0);
  header_.SetFrozenCols(frozen);
  EXPECT_TRUE(SetWidth(0, 120)) << "freezing is off";
  EXPECT_TRUE(SetWidth(0, 100));
  header_.EnableFreeze(true);
  EXPECT_FALSE(SetWidth(0, 130)) << "a frozen column keeps its width";
  Drag(100);
  EXPECT_EQ(Width(0), 100) << "dragging the divider right of column 0 is refused";
  EXPECT_TRUE(ArrowAt(50)) << "over the frozen column";
  EXPECT_TRUE(ArrowAt(110)) << "the left half of column 1";
  EXPECT_TRUE(ArrowAt(150)) << "the middle counts as that half";
  EXPECT_FALSE(ArrowAt(197)) << "near the divider of column 1";
  EXPECT_TRUE(SetWidth(1, 80)) << "other columns resize";
  Drag(180);
  EXPECT_EQ(Width(1), 120) << "and can be dragged";
  header_.EnableFreeze(false);
  EXPECT_FALSE(ArrowAt(101));
}

TEST_F(Header, SortImageMovesAndFlips) {
  EXPECT_EQ(header_.SetSortImage(1, TRUE), -1);
  HDITEM item = {};
  item.mask = HDI_FORMAT;
  header_.GetItem(1, &item);
  EXPECT_TRUE(item.fmt & HDF_OWNERDRAW);
  EXPECT_TRUE(item.fmt & HDF_STRING) << "other format bits are kept";
  Shot(host_, "header_ascending.png");
  EXPECT_EQ(header_.SetSortImage(2, TRUE), 1);
  EXPECT_EQ(header_.SetSortImage(2, FALSE), 2);
  EXPECT_FALSE(header_.IsSortAscending());
  item.mask = HDI_FORMAT;
  header_.GetItem(1, &item);
  EXPECT_TRUE(item.fmt & HDF_OWNERDRAW) << "a column once sorted stays owner-drawn";
  SetWidth(2, 40);
  Shot(host_, "header_descending_narrow.png");
}

// The arrow's pixels on the screen, in one column's item: the row with most pixels of each
// pen, the rows each pen reaches, and the columns of both.
struct Arrow {
  int lightRow = -1, lightCount = 0, lightTop = 1000, lightBottom = -1;
  int darkRow = -1, darkCount = 0, darkTop = 1000, darkBottom = -1;
  int left = 1000, right = -1;
};

Arrow ReadArrow(AdvHeaderCtrl& header, int col) {
  header.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  platform::test::PumpMessages();
  CRect item;
  header.GetItemRect(col, &item);
  const COLORREF light = ::GetSysColor(COLOR_3DHILIGHT), dark = ::GetSysColor(COLOR_3DDKSHADOW);
  Arrow a;
  // Inside the item's edges.
  for (int y = item.top + 2; y < item.bottom - 2; ++y) {
    int lights = 0, darks = 0;
    for (int x = item.left + 2; x < item.right - 2; ++x) {
      CPoint pt(x, y);
      header.ClientToScreen(&pt);
      const COLORREF c = platform::test::ReadPixel(pt.x, pt.y);
      if (c != light && c != dark) continue;
      (c == light ? lights : darks)++;
      a.left = std::min(a.left, x - item.left);
      a.right = std::max(a.right, x - item.left);
      if (c == light) {
        a.lightTop = std::min(a.lightTop, y);
        a.lightBottom = y;
      } else {
        a.darkTop = std::min(a.darkTop, y);
        a.darkBottom = y;
      }
    }
    if (lights > a.lightCount) a.lightCount = lights, a.lightRow = y;
    if (darks > a.darkCount) a.darkCount = darks, a.darkRow = y;
  }
  return a;
}

TEST_F(Header, SortArrowsPointTheirWayAndShift) {
  header_.SetSortImage(1, TRUE);
  const Arrow up = ReadArrow(header_, 1);
  ASSERT_GE(up.lightCount, 6) << "the base of the up arrow";
  EXPECT_EQ(up.lightRow, up.lightBottom) << "at the bottom";
  EXPECT_LT(up.darkTop, up.lightRow) << "the point above it";
  EXPECT_EQ(ReadArrow(header_, 0).right, -1) << "no arrow on other columns";

  header_.SetSortImage(1, FALSE);
  const Arrow down = ReadArrow(header_, 1);
  ASSERT_GE(down.darkCount, 6) << "the base of the down arrow";
  EXPECT_EQ(down.darkRow, down.darkTop) << "at the top";
  EXPECT_GT(down.lightBottom, down.darkRow) << "the point below it";

  header_.SetSortFlag(0);
  const Arrow unshifted = ReadArrow(header_, 1);
  EXPECT_EQ(down.left - unshifted.left, 5) << "a roomy column's arrow moves 5 right";
  SetWidth(1, 36);  // less than the text's width and 15
  const Arrow narrowUnshifted = ReadArrow(header_, 1);
  header_.SetSortFlag(1);
  const Arrow narrow = ReadArrow(header_, 1);
  EXPECT_EQ(narrow.left - narrowUnshifted.left, 9) << "a narrow one's 9";
}

TEST(CenteredCombo, DisabledItemsAreGrey) {
  Host host;
  CCenteredComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(10, 10, 110, 120), &host, 2));
  combo.AddString("<");
  combo.AddString(">");
  combo.SetCurSel(1);
  MEASUREITEMSTRUCT mis = {};
  mis.itemID = 0;
  combo.MeasureItem(&mis);
  CClientDC dc(&combo);
  CFont* old = dc.SelectObject(combo.GetFont());
  EXPECT_EQ(mis.itemHeight, 2u * dc.GetTextExtent("Xg", 2).cy);
  dc.SelectObject(old);
  Shot(host, "centeredcombo.png");
  combo.EnableWindow(FALSE);
  Shot(host, "centeredcombo_disabled.png");
  CBitmap bitmap;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  bitmap.CreateCompatibleBitmap(&dc, 100, 30);
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_COMBOBOX;
  dis.itemID = 1;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = ODS_SELECTED;
  dis.hDC = memory.GetSafeHdc();
  dis.rcItem = CRect(0, 0, 100, 30);
  combo.DrawItem(&dis);
  bool grey = false, highlight = false;
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 30; ++y) {
      const COLORREF c = memory.GetPixel(x, y);
      grey |= c == RGB(128, 128, 128);
      highlight |= c == ::GetSysColor(COLOR_HIGHLIGHT);
    }
  EXPECT_TRUE(grey) << "the text of a disabled combo";
  EXPECT_FALSE(highlight) << "no highlight while disabled";
  memory.SelectObject(oldBitmap);
}

}  // namespace headers_tests
