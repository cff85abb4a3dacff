// The multi-column combo box: rows built column by column, lookups, drawing of missing
// entries, and the title tip over a row whose text does not fit.
#include <gtest/gtest.h>

#include <filesystem>

#include "basekit/kitdata.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "widgetplus/combos.h"
#include "mainframe_fixture.h"

namespace {

constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;

class MultiColTest : public wptest::WpTest {
 protected:
  CMultiColComboBox* Make(int width, int columns, UINT listStyle, int check = 0) {
    combo_ = std::make_unique<CMultiColComboBox>();
    EXPECT_TRUE(combo_->Create(kStyle, CRect(10, 10, 10 + width, 200), Host(), 500));
    combo_->SetFont(&TIV_AFX_DATA::GetData().fontNormal);
    combo_->FormatList(columns, DT_LEFT, check, listStyle, 0);
    return combo_.get();
  }
  void AddRow(const char* a, const char* b, const char* c) {
    combo_->AddItem(a, 0);
    combo_->AddItem(b, 1);
    combo_->AddItem(c, 2);
  }
  // Draws one item into a memory DC as the list would.
  void DrawRow(int item, bool selected, int width = 300) {
    CClientDC screen(combo_.get());
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, width, 20);
    CBitmap* old = mem.SelectObject(&bmp);
    CFont* oldFont = mem.SelectObject(combo_->GetFont());
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = (UINT)item;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = selected ? ODS_SELECTED : 0;
    dis.hwndItem = combo_->GetSafeHwnd();
    dis.hDC = mem.GetSafeHdc();
    dis.rcItem = CRect(0, 0, width, 20);
    dis.itemData = (ULONG_PTR)combo_->GetItemData(item);
    combo_->DrawItem(&dis);
    mem.SelectObject(oldFont);
    mem.SelectObject(old);
  }
  void TearDown() override {
    if (combo_ && ::IsWindow(combo_->GetSafeHwnd())) combo_->DestroyWindow();
    combo_.reset();
    WpTest::TearDown();
  }

  std::unique_ptr<CMultiColComboBox> combo_;
};

TEST_F(MultiColTest, RowsAreBuiltColumnByColumn) {
  Make(200, 3, MCCB_STYLE_GRID);
  AddRow("IF2612", "沪深300", "3950.2");
  AddRow("IH2612", "上证50", "2710.4");
  ASSERT_EQ(combo_->GetCount(), 2);  // only the bound column makes combo items
  EXPECT_EQ(combo_->GetRowCount(), 2);
  CString s;
  combo_->GetLBText(1, s);
  EXPECT_EQ(s, CString("IH2612"));
  EXPECT_EQ(combo_->GetLBText(0, s, 1), CString("沪深300").GetLength());
  EXPECT_EQ(s, CString("沪深300"));
  EXPECT_EQ(combo_->GetItemDataString(1, 2), CString("2710.4"));
  EXPECT_EQ(combo_->GetItemDataString(-1, 0), CString(""));
  EXPECT_EQ(combo_->GetItemDataString(7, 0), CString(""));

  // A column-1 text ahead of its row's column-0 text fills the previous row's record.
  combo_->AddItem("中证500", 1);
  combo_->AddItem("IC2612", 0);
  EXPECT_EQ(combo_->GetItemDataString(1, 1), CString("中证500"));
  EXPECT_EQ(combo_->GetItemDataString(2, 0), CString("IC2612"));
  EXPECT_EQ(combo_->GetItemDataString(2, 1), CString(""));
}

TEST_F(MultiColTest, SelectStringMatchesExactlyInAnyColumn) {
  Make(200, 3, MCCB_STYLE_TABBED);
  AddRow("IF2612", "沪深300", "a");
  AddRow("IH2612", "上证50", "A");
  AddRow("IC2612", "中证500", "A");
  struct Case {
    const char* text;
    int row;
    int expected;
  } cases[] = {
      {"IH2612", -1, 1}, {"上证50", -1, 1}, {"A", -1, 1},   {"a", -1, 0},  {"ih2612", -1, -1},
      {"上证", -1, -1},  {"A", 2, 2},       {"IF2612", 1, -1}, {"中证500", 2, 2},
  };
  for (const Case& c : cases) {
    combo_->SetCurSel(-1);
    EXPECT_EQ(combo_->SelectString(c.text, c.row), c.expected) << c.text << " row " << c.row;
    if (c.expected >= 0) {
      EXPECT_EQ(combo_->GetCurSel(), c.expected);
    }
  }
}

TEST_F(MultiColTest, ItemHeightFollowsTheListStyle) {
  Make(200, 2, MCCB_STYLE_GRID);
  MEASUREITEMSTRUCT mis{};
  combo_->MeasureItem(&mis);
  EXPECT_EQ(mis.itemHeight, 20u);
  EXPECT_EQ(combo_->GetItemHeight(0), 20);
  combo_->ResetContent(2, DT_LEFT, 0, MCCB_STYLE_TABBED, 0);
  combo_->MeasureItem(&mis);
  EXPECT_EQ(mis.itemHeight, 16u);
  EXPECT_EQ(combo_->GetItemHeight(0), 16);
  EXPECT_EQ(combo_->GetCount(), 0);
  EXPECT_EQ(combo_->GetCurrentRecord(), nullptr);
  combo_->AddItem("孤立", 1);  // a later column with no row to fill
  EXPECT_EQ(combo_->GetRowCount(), 0);
  EXPECT_EQ(combo_->GetCurrentRecord(), nullptr);
}

TEST_F(MultiColTest, MissingEntriesAndRecordsDrawEmpty) {
  Make(300, 3, MCCB_STYLE_GRID, 1);
  AddRow("IF2612", "沪深300", "3950.2");
  combo_->AddItem("IH2612", 0);  // a row without its other columns
  combo_->CComboBox::AddString("外来");  // an item without any record
  combo_->SetCurSel(2);

  DrawRow(0, false);
  EXPECT_GT(combo_->GetColumnWidth(1), 14);
  DrawRow(1, true);  // its column 1 is missing: the column collapses in that row
  EXPECT_EQ(combo_->GetColumnWidth(1), 0);
  EXPECT_GT(combo_->GetColumnWidth(0), 14);
  DrawRow(2, true);  // no record and no column entries
  EXPECT_EQ(combo_->GetColumnWidth(0), 0);
  DrawRow(-1, true);  // an empty list's focus item
  EXPECT_EQ(combo_->GetItemDataString(2, 0), CString(""));
  EXPECT_EQ(combo_->GetStoredSel(), 2);
}

TEST_F(MultiColTest, ColumnWidthIsTheWidestEntrySoFar) {
  Make(300, 2, MCCB_STYLE_GRID);
  combo_->AddItem("A", 0);
  combo_->AddItem("x", 1);
  combo_->AddItem("BBBBBBBBBB", 0);
  combo_->AddItem("y", 1);
  DrawRow(0, false);
  int narrow = combo_->GetColumnWidth(0);
  DrawRow(1, false);
  int wide = combo_->GetColumnWidth(0);
  EXPECT_GT(wide, narrow);
  DrawRow(0, false);  // row 0 counts only the entries up to row 0
  EXPECT_EQ(combo_->GetColumnWidth(0), narrow);
  CClientDC dc(combo_.get());
  CFont* old = dc.SelectObject(combo_->GetFont());
  EXPECT_EQ(wide, dc.GetTextExtent("BBBBBBBBBB").cx + 14);
  dc.SelectObject(old);
}

TEST_F(MultiColTest, TitleTipShowsOnlyTextThatDoesNotFit) {
  Make(90, 1, MCCB_STYLE_TABBED);
  combo_->AddItem("短", 0);
  combo_->AddItem("IF2612 沪深300股指期货 2026年12月合约", 0);
  combo_->SetFocus();
  CTitleTip& tip = combo_->GetTitleTip();
  ASSERT_TRUE(::IsWindow(tip.GetSafeHwnd()));
  CString cls;
  ::GetClassName(tip.GetSafeHwnd(), cls.GetBuffer(64), 64);
  cls.ReleaseBuffer();
  EXPECT_EQ(cls, CString("MULTICOLCOMBO_TITTILETIP"));

  tip.Enable(TRUE);
  tip.Show(CRect(0, 0, 90, 16), "IF2612 沪深300股指期货 2026年12月合约", 10);
  EXPECT_TRUE(tip.IsWindowVisible());
  EXPECT_EQ(tip.GetTipText(), CString("IF2612 沪深300股指期货 2026年12月合约  "));
  CRect rc;
  tip.GetWindowRect(&rc);
  CPoint origin(0, 0);
  combo_->ClientToScreen(&origin);
  EXPECT_EQ(rc.left, origin.x + 10 - 4);
  EXPECT_EQ(rc.top, origin.y + 24);
  EXPECT_EQ(rc.bottom, origin.y + 16 + 25);

  tip.Show(CRect(0, 0, 90, 16), "短", 10);  // fits: hidden
  EXPECT_FALSE(tip.IsWindowVisible());
  tip.Show(CRect(0, 0, 90, 16), "IF2612 沪深300股指期货 2026年12月合约", 10);
  EXPECT_TRUE(tip.IsWindowVisible());
  tip.Enable(FALSE);
  tip.Show(CRect(0, 0, 90, 16), "IF2612 沪深300股指期货 2026年12月合约", 10);
  EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(MultiColTest, DroppedListWithTitleTipScreenshot) {
  Make(150, 3, MCCB_STYLE_TABBED);
  AddRow("IF2612\t沪深300股指期货", "", "");
  AddRow("IH2612\t上证50股指期货 2026年12月合约", "", "");
  AddRow("IC2612\t中证500", "", "");
  combo_->SetCurSel(1);
  combo_->SetFocus();
  Pump();
  combo_->ShowDropDown(TRUE);
  Pump();
  ASSERT_TRUE(combo_->GetDroppedState());
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(combo_->GetComboBoxInfo(&info));
  ::RedrawWindow(info.hwndList, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump();
  CTitleTip& tip = combo_->GetTitleTip();
  EXPECT_TRUE(tip.IsWindowVisible());
  EXPECT_EQ(tip.GetTipText(), CString("IH2612\t上证50股指期货 2026年12月合约  "));

  std::filesystem::create_directories("screenshots/widgetplus");
  CRect area;
  Host()->GetWindowRect(&area);
  CRect rcTip;
  tip.GetWindowRect(&rcTip);
  area.UnionRect(&area, &rcTip);
  area.bottom = std::max(area.bottom, rcTip.bottom + 90);
  EXPECT_TRUE(platform::test::CaptureScreenToPng("screenshots/widgetplus/multicol_titletip.png", &area));

  // Closing the list takes the tip away and keeps the choice.
  combo_->ShowDropDown(FALSE);
  Pump();
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_FALSE(tip.IsEnabled());
  EXPECT_EQ(combo_->GetStoredSel(), 1);
}

}  // namespace
