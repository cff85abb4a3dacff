// The tree grid as the studio's panes use it: building a tree with columns, inserting after
// an item, deleting, data per cell, checks, expanding and the rows shown, the selection, and
// the notifications that reach the message sender from mouse and keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hierview.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace treegrid_tests {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("TreeGridTest") {}
};

void EnsureApp() {
  static TestApp* app = [] {
    auto* a = new TestApp;  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    a->InitApplication();
    return a;
  }();
  (void)app;
}

void Pump() {
  platform::test::PumpMessages();
  platform::test::PumpMessages();
}

struct Notice {
  UINT code;
  CTreeGridItem* item;
  int column;
  int check;
};

// A top-level window that records the grid's notifications.
class Host : public CWnd {
 public:
  explicit Host(int x = 100) {
    CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE)),
             "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, 100, 520, 320, nullptr, nullptr);
  }
  ~Host() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  std::vector<Notice> notices;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* nm = reinterpret_cast<const NMTREEGRID*>(lParam);
      if (nm->hdr.code == TGN_SELCHANGED || nm->hdr.code == TGN_DBLCLK || nm->hdr.code == TGN_CHECKCHANGED)
        notices.push_back({nm->hdr.code, nm->pItem, nm->nColumn, nm->nCheck});
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class TreeGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    platform::test::InjectMouseMove(1900, 1060);
    Pump();
  }
  void TearDown() override {
    Pump();
    CWnd::DeleteTempMap();
  }
  // The texts of column 0 of the rows shown, in order.
  static std::vector<std::string> Shown(const CTreeGridCtrl& grid) {
    std::vector<std::string> out;
    for (CTreeGridItem* p = grid.GetNextVisibleItem(nullptr); p != nullptr; p = grid.GetNextVisibleItem(p))
      out.emplace_back(const_cast<CTreeGridCtrl&>(grid).GetItemText(p, 0).GetString());
    return out;
  }
  static void ClickCell(CTreeGridCtrl& grid, CTreeGridItem* item, int column, int dx, bool twice = false) {
    CRect cell;
    ASSERT_TRUE(grid.GetItemRect(item, column, &cell));
    CPoint pt(cell.left + dx, cell.CenterPoint().y);
    grid.ClientToScreen(&pt);
    platform::test::InjectClick(platform::test::Button::Left, pt.x, pt.y);
    if (twice) platform::test::InjectClick(platform::test::Button::Left, pt.x, pt.y);
    Pump();
  }
};

TEST_F(TreeGridTest, ColumnsItemsAndCellsAsThePanesUseThem) {
  Host host;
  CTreeGridCtrl grid;
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 300), &host, 1000));
  EXPECT_EQ(grid.SetStyle(0xE7FDE9), 0u);
  EXPECT_EQ(grid.SetStyle(0x80FDE9), 0xE7FDE9u) << "the previous style";
  EXPECT_EQ(grid.InsertColumn("策略名", 0x104144, 100), 0);
  EXPECT_EQ(grid.InsertColumn("行号", 0x104244, 60), 1);
  EXPECT_EQ(grid.InsertColumn("结果", 0x104444, 100), 2);
  EXPECT_EQ(grid.GetColumnCount(), 3);
  EXPECT_EQ(grid.GetColumnWidth(1), 60);
  EXPECT_EQ(grid.GetColumnFormat(2), 0x104444u);

  CTreeGridItem* a = grid.InsertItem("a");
  CTreeGridItem* c = grid.InsertItem("c");
  CTreeGridItem* b = grid.InsertItem("b", nullptr, a);  // after a
  CTreeGridItem* first = grid.InsertItem("0", nullptr, TGI_FIRST);
  CTreeGridItem* a1 = grid.InsertItem("a1", 1, 2, a);
  CTreeGridItem* a2 = grid.InsertItem("a2", a);
  CTreeGridItem* a11 = grid.InsertItem("a11", a1);
  ASSERT_NE(a11, nullptr);
  struct Case {
    const char* what;
    bool ok;
  } refused[] = {
      {"a parent that is no item", grid.InsertItem("x", reinterpret_cast<CTreeGridItem*>(&host)) == nullptr},
      {"after an item of another parent", grid.InsertItem("x", nullptr, a1) == nullptr},
      {"text of a column that does not exist", !grid.SetItemText(a, "x", 3)},
      {"data of a column that does not exist", !grid.SetItemData(a, 5, 1)},
  };
  for (const Case& k : refused) EXPECT_TRUE(k.ok) << k.what;
  EXPECT_EQ(grid.GetCount(), 7);

  // Top level in order; children hidden until their parent expands.
  EXPECT_EQ(Shown(grid), (std::vector<std::string>{"0", "a", "b", "c"}));
  EXPECT_TRUE(grid.Expand(a, TVE_EXPAND));
  EXPECT_EQ(Shown(grid), (std::vector<std::string>{"0", "a", "a1", "a2", "b", "c"}));
  EXPECT_TRUE(grid.Expand(a, TVE_EXPAND, TRUE));
  EXPECT_EQ(grid.GetVisibleCount(), 7);
  EXPECT_TRUE(grid.Expand(a, TVE_TOGGLE));
  EXPECT_EQ(grid.GetVisibleCount(), 4);
  EXPECT_EQ(grid.GetItemState(a, TVIS_EXPANDED), 0u);

  // Navigation.
  EXPECT_EQ(grid.GetRootItem(), first);
  EXPECT_EQ(grid.GetNextSiblingItem(a), b);
  EXPECT_EQ(grid.GetPrevSiblingItem(b), a);
  EXPECT_EQ(grid.GetNextSiblingItem(c), nullptr);
  EXPECT_EQ(grid.GetChildItem(a), a1);
  EXPECT_EQ(grid.GetNextSiblingItem(a1), a2);
  EXPECT_EQ(grid.GetParentItem(a11), a1);
  EXPECT_EQ(grid.GetParentItem(a), nullptr);
  EXPECT_TRUE(grid.ItemHasChildren(a1));

  // Text, data, colour and bold per cell; data per item besides.
  ASSERT_TRUE(grid.SetItemText(b, "12", 1));
  ASSERT_TRUE(grid.SetItemData(b, 0xABCDu));
  ASSERT_TRUE(grid.SetItemData(b, 2, 77));
  ASSERT_TRUE(grid.SetItemTextColor(b, 1, RGB(255, 0, 0)));
  ASSERT_TRUE(grid.SetItemTextBold(b, 2, TRUE));
  EXPECT_EQ(grid.GetItemText(b, 1), "12");
  EXPECT_EQ(grid.GetItemText(b, 2), "");
  EXPECT_EQ(grid.GetItemData(b), 0xABCDu);
  EXPECT_EQ(grid.GetItemData(b, 2), 77u);
  EXPECT_EQ(grid.GetItemData(b, 1), 0u);
  EXPECT_EQ(grid.GetItemTextColor(b, 1), RGB(255, 0, 0));
  EXPECT_EQ(grid.GetItemTextColor(b, 0), CLR_DEFAULT);
  EXPECT_TRUE(grid.GetItemTextBold(b, 2));
  int image = 0, selected = 0;
  ASSERT_TRUE(grid.GetItemImage(a1, image, selected));
  EXPECT_EQ(image * 10 + selected, 12);

  // Checks.
  EXPECT_EQ(grid.GetCheck(c), 0);
  EXPECT_TRUE(grid.SetCheck(c, 1));
  EXPECT_EQ(grid.GetCheck(c), 1);
  EXPECT_TRUE(grid.SetCheck(c, 0));
  EXPECT_EQ(grid.GetCheck(c), 0);

  // Selection: the item alone, its parents opened; the positions walk the selection.
  ASSERT_TRUE(grid.SelectItem(a11));
  EXPECT_EQ(grid.GetSelectedItem(), a11);
  EXPECT_NE(grid.GetItemState(a1, TVIS_EXPANDED), 0u) << "a selected item is shown";
  EXPECT_TRUE(grid.SelectItem(b));
  POSITION pos = grid.GetFirstSelectedItemPosition();
  ASSERT_NE(pos, nullptr);
  EXPECT_EQ(grid.GetNextSelectedItem(pos), b);
  EXPECT_EQ(pos, nullptr) << "one grid selects one item";
  grid.SetStyle(grid.GetGridStyle() | TGS_MULTISELECT);
  grid.SelectItem(a2, TRUE);
  pos = grid.GetFirstSelectedItemPosition();
  std::vector<CTreeGridItem*> walked;
  while (pos != nullptr) walked.push_back(grid.GetNextSelectedItem(pos));
  EXPECT_EQ(walked, (std::vector<CTreeGridItem*>{a2, b})) << "in tree order";

  // Deleting takes the subtree; its handles are no items any more.
  ASSERT_TRUE(grid.DeleteItem(a1));
  EXPECT_FALSE(grid.IsItem(a11));
  EXPECT_FALSE(grid.DeleteItem(a11));
  EXPECT_EQ(grid.GetItemText(a11, 0), "");
  EXPECT_EQ(grid.GetChildItem(a), a2);
  EXPECT_EQ(grid.GetCount(), 5);

  // Fitted widths: wide enough for the widest text (and the title with -2).
  grid.SetItemText(c, "a much longer text than the others", 2);
  ASSERT_TRUE(grid.SetColumnWidth(2, -2));
  CClientDC dc(&grid);
  dc.SelectObject(grid.GetFont() != nullptr ? grid.GetFont() : CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
  EXPECT_GE(grid.GetColumnWidth(2), dc.GetTextExtent(CString("a much longer text than the others")).cx);
  grid.SetItemText(c, "", 2);
  grid.SetItemText(b, "", 1);
  ASSERT_TRUE(grid.SetColumnWidth(1, -2));
  EXPECT_GE(grid.GetColumnWidth(1), dc.GetTextExtent(CString("行号")).cx) << "the title counts";

  // Deleting a column moves the later cells down.
  grid.SetItemText(b, "third", 2);
  ASSERT_TRUE(grid.DeleteColumn(1));
  EXPECT_EQ(grid.GetColumnCount(), 2);
  EXPECT_EQ(grid.GetItemText(b, 1), "third");
  EXPECT_EQ(grid.GetItemData(b, 1), 77u);
  EXPECT_FALSE(grid.DeleteColumn(2));

  ASSERT_TRUE(grid.DeleteAllItems());
  EXPECT_EQ(grid.GetCount(), 0);
  EXPECT_EQ(grid.GetRootItem(), nullptr);
  EXPECT_EQ(grid.GetSelectedItem(), nullptr);
}

TEST_F(TreeGridTest, MouseAndKeysNotifyTheMessageSender) {
  Host host;
  Host sender(800);
  CTreeGridCtrl grid;
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 300), &host, 1000));
  grid.SetStyle(0xE7FDE9 | TGS_CHECKBOXES);
  grid.SetMsgSender(&sender);
  grid.InsertColumn("名称", 0x104144, 160);
  grid.InsertColumn("说明", 0x104144, 200);
  CTreeGridItem* group = grid.InsertItem("函数对象");
  CTreeGridItem* module = grid.InsertItem("MyModule", group);
  grid.SetItemText(module, "说明一", 1);
  CTreeGridItem* other = grid.InsertItem("函数");
  Pump();

  // A click on the button opens the group, and says nothing.
  CRect cell;
  ASSERT_TRUE(grid.GetItemRect(group, 0, &cell));
  ClickCell(grid, group, 0, 8);
  EXPECT_EQ(grid.GetVisibleCount(), 3);
  EXPECT_TRUE(sender.notices.empty());

  // A click on a cell selects the row; on its box it checks it.
  ClickCell(grid, module, 1, 20);
  ASSERT_EQ(sender.notices.size(), 1u);
  EXPECT_EQ(sender.notices[0].code, TGN_SELCHANGED);
  EXPECT_EQ(sender.notices[0].item, module);
  EXPECT_EQ(grid.GetSelectedItem(), module);
  // The box of a child: past two indents (the root's buttons and the level).
  ClickCell(grid, module, 0, 2 * 16 + 2 + 6);
  ASSERT_EQ(sender.notices.size(), 2u);
  EXPECT_EQ(sender.notices[1].code, TGN_CHECKCHANGED);
  EXPECT_EQ(sender.notices[1].check, 1);
  EXPECT_EQ(grid.GetCheck(module), 1);
  EXPECT_TRUE(host.notices.empty()) << "the parent hears nothing while a sender is set";

  // A double click names the cell.
  sender.notices.clear();
  ClickCell(grid, module, 1, 30, true);
  ASSERT_FALSE(sender.notices.empty());
  EXPECT_EQ(sender.notices.back().code, TGN_DBLCLK);
  EXPECT_EQ(sender.notices.back().item, module);
  EXPECT_EQ(sender.notices.back().column, 1);

  // Keys: down to the next row, space checks, Return acts as a double click, Left goes up.
  sender.notices.clear();
  grid.SetFocus();
  platform::test::InjectKeyPress(VK_DOWN);
  Pump();
  EXPECT_EQ(grid.GetSelectedItem(), other);
  platform::test::InjectKeyPress(VK_SPACE);
  platform::test::InjectKeyPress(VK_RETURN);
  platform::test::InjectKeyPress(VK_UP);
  platform::test::InjectKeyPress(VK_LEFT);
  Pump();
  ASSERT_EQ(sender.notices.size(), 5u);
  EXPECT_EQ(sender.notices[0].code, TGN_SELCHANGED);
  EXPECT_EQ(sender.notices[1].code, TGN_CHECKCHANGED);
  EXPECT_EQ(sender.notices[1].item, other);
  EXPECT_EQ(sender.notices[2].code, TGN_DBLCLK);
  EXPECT_EQ(sender.notices[3].item, module);
  EXPECT_EQ(sender.notices[4].item, group);

  std::filesystem::create_directories("screenshots/hierview");
  grid.SelectItem(module);
  grid.SetItemTextBold(group, 0, TRUE);
  grid.SetItemTextColor(module, 1, RGB(200, 0, 0));
  Pump();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host.m_hWnd, "screenshots/hierview/treegrid.png"));
}

}  // namespace treegrid_tests
