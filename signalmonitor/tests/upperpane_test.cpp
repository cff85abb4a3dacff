// The upper pane: which controls each tab shows, the filter combos' counts, the account
// filter with its totals, and the order messages.
#include "monitor_fixture.h"

#include <filesystem>

#include "basekit/kitdata.h"

namespace fs = std::filesystem;

namespace {

using namespace monitortest;

class UpperPaneTest : public MonitorTest {};

// Reads the control's own WS_VISIBLE style bit. IsWindowVisible would also ask the parents, and
// would answer false for a control that its tab shows while the frame is hidden.
bool Shown(CWnd& wnd) { return (wnd.GetStyle() & WS_VISIBLE) != 0; }

std::string Text(CWnd& wnd) {
  CString text;
  wnd.GetWindowText(text);
  return std::string(text.GetString());
}

TEST_F(UpperPaneTest, EachTabShowsItsListItsLabelsAndItsCombos) {
  CSystemMonitor* pScreen = OpenMonitor();
  CSignalInfoWnd& pane = *pScreen->GetInfoPane();
  ASSERT_EQ(3, pane.m_Tab.GetItemCount());
  struct Expect {
    int tab;
    bool strategies, signals, messages, label1, filters, account;
    const char* label1Text;
  };
  // Tab 2 still names a caption for the first label although the label is hidden there: the text
  // is checked apart from the visibility.
  const Expect cases[] = {
      {0, true, false, false, true, false, true, "账号"},
      {1, false, true, false, true, true, false, "适用区分"},
      {2, false, false, true, false, false, false, "适用区分"},
  };
  for (const Expect& e : cases) {
    pane.SelectTab(e.tab);
    EXPECT_EQ(e.strategies, Shown(pane.m_StrategyGrid)) << e.tab;
    EXPECT_EQ(e.signals, Shown(pane.m_SignalGrid)) << e.tab;
    EXPECT_EQ(e.messages, Shown(pane.m_OrderMsgGrid)) << e.tab;
    EXPECT_EQ(e.label1, Shown(pane.m_Label1)) << e.tab;
    // The two labels and three combos share one expected flag, so they must appear and vanish
    // together: shown on tab 1, hidden on tabs 0 and 2.
    for (CWnd* pWnd : {static_cast<CWnd*>(&pane.m_Label2), static_cast<CWnd*>(&pane.m_Label3),
                       static_cast<CWnd*>(&pane.m_ApplyCombo), static_cast<CWnd*>(&pane.m_DisplayCombo),
                       static_cast<CWnd*>(&pane.m_ModeCombo)})
      EXPECT_EQ(e.filters, Shown(*pWnd)) << e.tab;
    EXPECT_EQ(e.account, Shown(pane.m_AccountCombo)) << e.tab;
    EXPECT_EQ(e.account, Shown(pane.m_Totals)) << e.tab;
    EXPECT_EQ(e.label1Text, Text(pane.m_Label1)) << e.tab;
  }
  CString tab;
  TCITEM item{};
  char buffer[32] = {};
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  std::vector<std::string> tabs;
  for (int i = 0; i < 3; ++i) {
    pane.m_Tab.GetItem(i, &item);
    tabs.emplace_back(buffer);
  }
  EXPECT_EQ((std::vector<std::string>{"策略", "产生信号", "下单信息"}), tabs);
}

TEST_F(UpperPaneTest, FilterItemsCountTheStrategiesThatGaveThem) {
  CSystemMonitor* pScreen = OpenMonitor();
  CComboBox& combo = pScreen->GetInfoPane()->m_DisplayCombo;
  struct Step {
    const char* op;  // "+" add, "-" remove, "s" select
    const char* text;
    int result;      // of a removal
    int count;       // the items afterwards
    int selected;
    bool enabled;
  };
  combo.ResetContent();
  // The item data counts the strategies that gave the item. "全部" starts at 0 because no strategy
  // gives it, and the selection checks below rely on it standing at index 0.
  combo.SetItemData(combo.AddString("全部"), 0);
  // Adding "IF" twice makes one item with count 2, and the empty text adds nothing, so "IC" lands
  // at index 2. Removing "IF" twice drops its item and shifts the selected "IC" to index 1. A
  // removal answers 0 when the selection falls back to "全部", and 1 otherwise, also for a text that
  // is not found.
  const Step steps[] = {
      {"+", "IF", 0, 2, -1, true},
      {"+", "IF", 0, 2, -1, true},
      {"+", "", 0, 2, -1, true},
      {"+", "IC", 0, 3, -1, true},
      {"s", "IC", 0, 3, 2, true},
      {"-", "IF", 1, 3, 2, true},      // count 2 -> 1
      {"-", "IF", 1, 2, 1, true},      // deleted; the selection follows its text
      {"-", "IC", 0, 1, 0, false},     // the selected item deleted: "全部", disabled at one item
      {"-", "IC", 1, 1, 0, false},     // not found
  };
  for (const Step& s : steps) {
    int result = 0;
    if (s.op[0] == '+') CSignalInfoWnd::AddFilterItem(combo, s.text);
    else if (s.op[0] == 's') combo.SetCurSel(combo.FindStringExact(-1, s.text));
    else result = CSignalInfoWnd::RemoveFilterItem(combo, s.text);
    if (s.op[0] == '-') {
      EXPECT_EQ(s.result, result) << s.op << s.text;
    }
    EXPECT_EQ(s.count, combo.GetCount()) << s.op << s.text;
    EXPECT_EQ(s.selected, combo.GetCurSel()) << s.op << s.text;
    EXPECT_EQ(s.enabled, combo.IsWindowEnabled() != FALSE) << s.op << s.text;
  }
  // Unselected, removing the last user of an item selects "全部" and answers 0.
  CSignalInfoWnd::AddFilterItem(combo, "IH");
  // An index of -1 clears the selection, so the removed item is not the selected one here.
  combo.SetCurSel(-1);
  EXPECT_EQ(0, CSignalInfoWnd::RemoveFilterItem(combo, "IH"));
  EXPECT_EQ(0, combo.GetCurSel());
}

TEST_F(UpperPaneTest, TheAccountFilterListsTheMatchingStrategiesAndTheirTotals) {
  MakeManager();
  CSystemMonitor* pScreen = OpenMonitor();
  CSignalInfoWnd& pane = *pScreen->GetInfoPane();
  // The handles are plain distinct numbers, not created windows. Two strategies share demo01, one
  // long and one short, so the filter has both sides to add up.
  Strategy a(&chart_, reinterpret_cast<HWND>(0x1001), "alpha", "demo01", 2);
  Strategy b(&chart_, reinterpret_cast<HWND>(0x1002), "beta", "demo02", -1);
  Strategy c(&chart_, reinterpret_cast<HWND>(0x1003), "gamma", "demo01", -3);
  Strategy none(&chart_, reinterpret_cast<HWND>(0x1004), "delta", "", 0);
  Strategy several(&chart_, reinterpret_cast<HWND>(0x1005), "omega", "demo09", 0);
  several.info.MultiAccount = 1;
  for (Strategy* s : {&a, &b, &c, &none, &several}) man_->SetSystemApplyInfo(&s->info);
  pane.FillStrategyList(TRUE);
  ASSERT_EQ(5, pane.m_StrategyGrid.GetNumberRows());
  // Longs and shorts add up apart, without netting: 2 from alpha on one side, -1 from beta and -3
  // from gamma on the other.
  EXPECT_EQ(2, pane.m_Totals.GetLong());
  EXPECT_EQ(-4, pane.m_Totals.GetShort());
  // "全部" and the two accounts: neither the empty nor the multi-account one.
  ASSERT_EQ(3, pane.m_AccountCombo.GetCount());
  pane.m_AccountCombo.SetCurSel(pane.m_AccountCombo.FindStringExact(-1, "demo01"));
  // SetCurSel sends no CBN_SELCHANGE, so the test sends the notification that a user's choice
  // would cause; without it the pane would not learn of the new account.
  pane.SendMessage(WM_COMMAND, MAKEWPARAM(kIdAccountCombo, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(pane.m_AccountCombo.GetSafeHwnd()));
  EXPECT_EQ((std::vector<std::string>{"alpha", "gamma"}), Column(pane.m_StrategyGrid, 2));
  // The totals follow the listed rows: beta's -1 drops out, which turns -4 into -3.
  EXPECT_EQ(2, pane.m_Totals.GetLong());
  EXPECT_EQ(-3, pane.m_Totals.GetShort());
}

TEST_F(UpperPaneTest, TwoStrategiesOfOneSymbolShareOneDisplayItem) {
  MakeManager();
  CSystemMonitor* pScreen = OpenMonitor();
  CSignalInfoWnd& pane = *pScreen->GetInfoPane();
  // The apply choice is made and notified before the strategies arrive, so their display items are
  // added under that choice.
  pane.m_ApplyCombo.SetCurSel(1);
  pane.SendMessage(WM_COMMAND, MAKEWPARAM(kIdApplyCombo, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(pane.m_ApplyCombo.GetSafeHwnd()));
  Strategy a(&chart_, reinterpret_cast<HWND>(0x1001), "alpha", "demo01", 1);
  Strategy b(&chart_, reinterpret_cast<HWND>(0x1002), "beta", "demo01", 1);
  man_->SetSystemApplyInfo(&a.info);
  man_->SetSystemApplyInfo(&b.info);
  ASSERT_EQ(2, pane.m_DisplayCombo.GetCount());
  const int item = 1;
  CString label;
  pane.m_DisplayCombo.GetLBText(item, label);
  EXPECT_EQ(std::string(pane.GetFilterLabel(a.info).GetString()), std::string(label.GetString()));
  // One item stands for both strategies, and its item data is the count 2.
  EXPECT_EQ(2u, pane.m_DisplayCombo.GetItemData(item));
  pane.m_DisplayCombo.SetCurSel(item);
  // Both removals name index 0, as the remaining strategy stands there after the first. The first
  // only lowers the count from 2 to 1, so the item and the selection stay; the second deletes the
  // item and the selection returns to "全部".
  man_->RemoveSystemInfo(0);
  EXPECT_EQ(2, pane.m_DisplayCombo.GetCount());
  EXPECT_EQ(1, pane.m_DisplayCombo.GetCurSel());
  man_->RemoveSystemInfo(0);
  EXPECT_EQ(1, pane.m_DisplayCombo.GetCount());
  EXPECT_EQ(0, pane.m_DisplayCombo.GetCurSel());
}

TEST_F(UpperPaneTest, OrderMessagesComeNewestFirstWithoutLineEndsAndOddCountsTakeTheAlternateColour) {
  // The log is filled before the monitor opens, because the pane takes over the existing messages
  // while opening. Later ones come through AddOrderMessage.
  OrderLog() = {"first order\r\n", "second\n order", "third"};
  CSystemMonitor* pScreen = OpenMonitor();
  COrderMsgGrid& grid = pScreen->GetInfoPane()->m_OrderMsgGrid;
  EXPECT_EQ((std::vector<std::string>{"third", "second order", "first order"}), Column(grid, 0));
  pScreen->GetInfoPane()->AddOrderMessage("fourth\r\n");
  EXPECT_EQ("fourth", Cell(grid, 0, 0));
  CUGCell cell;
  grid.GetCell(0, 0, &cell);
  EXPECT_NE(grid.GetVirtualFillColor(), cell.GetBackColor());  // four rows: even
  pScreen->GetInfoPane()->AddOrderMessage("fifth");
  // The cell still holds what the earlier call read, so the new top row has to be fetched again.
  // With five rows the count is odd and the alternate colour is due.
  grid.GetCell(0, 0, &cell);
  EXPECT_EQ(grid.GetVirtualFillColor(), cell.GetBackColor());
}

}  // namespace

namespace {

using namespace monitortest;

class TotalsStripTest : public MonitorTest {};

TEST_F(TotalsStripTest, TheStripWidensToItsThreeGroupsAndTakesTheSkinColour) {
  CSystemMonitor* pScreen = OpenMonitor();
  CSignalInfoWnd& pane = *pScreen->GetInfoPane();
  pane.SelectTab(0);
  pane.SetPositionTotals(12, -3456);
  pane.m_Totals.UpdateWindow();
  Pump();
  CClientDC dc(&pane.m_Totals);
  // The expected width depends on the kit's font, so a digit is measured in that font. The old
  // font goes back before the device context is destroyed.
  CFont* pOld = dc.SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
  const int digit = dc.GetTextExtent("9", 1).cx;
  dc.SelectObject(pOld);
  // Each group: its label of four bytes, a field of eight digits and 11 pixels of gaps and lines.
  CRect rc;
  pane.m_Totals.GetClientRect(&rc);
  // Three groups of 4 + 8 characters make 36 digit widths; 32 is one pixel less than three times
  // 11.
  EXPECT_EQ(36 * digit + 32, rc.Width());
  EXPECT_EQ(20, rc.Height());
  const fs::path dir = SIGNALMONITOR_SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(pane.m_Totals.GetSafeHwnd(), (dir / "totals_strip.png").string()));

  TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  // The kit data is shared by the whole process, so the colour is kept and put back for the tests
  // that follow. The check in between is an EXPECT, which lets a failure still reach the restoring
  // line.
  const COLORREF before = kit.clrScreenBack;
  kit.clrScreenBack = RGB(10, 20, 30);
  pane.SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
  EXPECT_EQ(RGB(10, 20, 30), pane.m_Totals.GetBackColor());
  kit.clrScreenBack = before;
}

}  // namespace
