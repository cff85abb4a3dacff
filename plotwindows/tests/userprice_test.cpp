// The user price settings dialog as the chart window opens it for a strategy's user-defined
// price kind: the half of the order block it edits, the controls in the grid's cells and
// their enabled states, the tick edit's range, OK and Cancel. The modal loop is the dialog's
// own: a message posted before it opens runs the test's script inside it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "basekit/convert.h"
#include "hostfixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "plotwindows/chartwindow.h"
#include "plotwindows/userprice.h"

namespace userpricetest {

namespace fs = std::filesystem;
using Dlg = CUserOrderSettingDlg;

// Runs a script on the modal dialog that opens next, from inside its loop.
class ModalScript : public CWnd {
 public:
  std::function<void(Dlg&)> script;
  int runs = 0;

  ModalScript() { CreateEx(0, AfxRegisterWndClass(0), "modal script", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~ModalScript() override { DestroyWindow(); }
  void Arm(std::function<void(Dlg&)> s) {
    script = std::move(s);
    PostMessage(kRun);
  }

 protected:
  static constexpr UINT kRun = WM_APP + 73;
  static BOOL CALLBACK FindModal(HWND hwnd, LPARAM lParam) {
    auto* dlg = dynamic_cast<Dlg*>(CWnd::FromHandlePermanent(hwnd));
    if (dlg == nullptr || !dlg->ContinueModal()) return TRUE;
    *reinterpret_cast<Dlg**>(lParam) = dlg;
    return FALSE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRun) return CWnd::WindowProc(message, wParam, lParam);
    Dlg* dlg = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindModal, reinterpret_cast<LPARAM>(&dlg));
    if (dlg == nullptr) {  // not open yet: the loop takes the message again
      PostMessage(kRun);
      return 0;
    }
    ++runs;
    if (script) script(*dlg);
    if (dlg->ContinueModal()) dlg->EndDialog(IDABORT);  // the script left it open
    return 0;
  }
};

bool Enabled(CWnd& w) { return w.IsWindowEnabled() != FALSE; }

int SelectedData(CComboBox& combo) {
  const int sel = combo.GetCurSel();
  return sel == CB_ERR ? -1 : static_cast<int>(combo.GetItemData(sel));
}

std::string Text(CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text.GetString();
}

std::string Cell(CUGCtrl& grid, int col, LONG row) {
  CString text;
  grid.QuickGetText(col, row, &text);
  return text.GetString();
}

COLORREF CellBack(CUGCtrl& grid, int col, LONG row) {
  CUGCell cell;
  grid.GetCell(col, row, &cell);
  return cell.GetBackColor();
}

// Chooses a combo's item by its data as the user does: the selection, then its notice.
void Choose(CComboBox& combo, int data) {
  for (int i = 0; i < combo.GetCount(); ++i)
    if (static_cast<int>(combo.GetItemData(i)) == data) combo.SetCurSel(i);
  combo.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(combo.m_hWnd));
}

// Types into an edit over its whole text.
void Type(CEdit& edit, const char* keys) {
  edit.SetSel(0, -1);
  for (const char* p = keys; *p; ++p) edit.SendMessage(WM_CHAR, static_cast<BYTE>(*p), 1);
}

void Shoot(Dlg& d, const char* name) {
  d.ShowWindow(SW_SHOW);  // the loop would show it when first idle
  d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = PLOTWINDOWS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(d.GetSafeHwnd(), (dir / (std::string(name) + ".png")).string()));
}

ORDER_SETTING Make(int flag, int kind, int ticks) { return ORDER_SETTING{flag, kind, ticks}; }

class UserPriceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::StartProgram();
    std::memset(&block_, 0, sizeof block_);
    block_.Entry.Buy.Setting[0] = Make(0, 6, 0);
    block_.Entry.Buy.Setting[1] = Make(0, 0, 3);
    block_.Entry.Buy.Setting[2] = Make(0, 5, 0);  // a price kind the dialog does not offer
    block_.Entry.Sell.Setting[0] = Make(0, 12, 0);
    block_.Entry.Sell.Setting[1] = Make(0, 17, 0);
    block_.Entry.Sell.Setting[2] = Make(0, 0, -2);
    block_.Exit.Buy.Setting[0] = Make(0, 0, 1);
    block_.Exit.Sell.Setting[1] = Make(0, 0, 15);
    block_.Setting.DelaySeconds = 5;
  }

  TRADE_EXTEND_INFO block_{};
  ModalScript modal_;
};

static_assert(sizeof(USER_ORDER) == 72, "one half of the block is 72 bytes");

TEST_F(UserPriceTest, EntrySettingsAreEditedAndOkCopiesThemBack) {
  const TRADE_EXTEND_INFO before = block_;
  modal_.Arm([&](Dlg& d) {
    EXPECT_EQ(Text(d), GetExtractSubString(8415, 0, '|').GetString());
    CUserOrderGrid& g = d.m_grid;
    EXPECT_EQ(Cell(g, 1, 0), GetExtractSubString(8414, 1, '|').GetString()) << "entry headings";
    EXPECT_EQ(Cell(g, 0, 2), "OnClose/AtMarket");
    EXPECT_EQ(Cell(g, 0, 4), "AtLimit");
    EXPECT_EQ(CellBack(g, 6, 1), RGB(209, 210, 254));

    // What the settings select; a kind the dialog does not offer selects nothing.
    EXPECT_EQ(SelectedData(d.m_comboType[Dlg::kBuy][0]), 0);
    EXPECT_EQ(SelectedData(d.m_comboBase[Dlg::kBuy][0]), 6);
    EXPECT_EQ(SelectedData(d.m_comboBase[Dlg::kBuy][1]), 0);
    EXPECT_EQ(SelectedData(d.m_comboBase[Dlg::kBuy][2]), -1);
    EXPECT_EQ(SelectedData(d.m_comboBase[Dlg::kSell][0]), 12);
    EXPECT_EQ(SelectedData(d.m_comboBase[Dlg::kSell][1]), 17);
    EXPECT_EQ(Text(d.m_editTicks[Dlg::kBuy][1]), "3");
    EXPECT_EQ(Text(d.m_editTicks[Dlg::kSell][2]), "-2");
    EXPECT_EQ(d.m_comboBase[Dlg::kBuy][0].GetCount(), 4);
    EXPECT_EQ(d.m_comboType[Dlg::kBuy][0].GetCount(), 1) << "only the designated price";

    // Entry settings of a one-direction strategy: the sell column is out of use.
    d.SendMessage(WM_KICKIDLE);
    EXPECT_TRUE(Enabled(d.m_comboType[Dlg::kBuy][0]));
    EXPECT_FALSE(Enabled(d.m_comboType[Dlg::kSell][0]));
    EXPECT_FALSE(Enabled(d.m_editTicks[Dlg::kSell][2]));
    // Ticks only on the current price.
    EXPECT_FALSE(Enabled(d.m_editTicks[Dlg::kBuy][0])) << "signal price";
    EXPECT_EQ(CellBack(g, 3, 2), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(Enabled(d.m_editTicks[Dlg::kBuy][1]));
    EXPECT_TRUE(Enabled(d.m_spinTicks[Dlg::kBuy][1]));
    EXPECT_EQ(CellBack(g, 3, 3), ::GetSysColor(COLOR_WINDOW));

    // The range: a typed number past a bound becomes the bound, selected.
    CIntNumEditEX& ticks = d.m_editTicks[Dlg::kBuy][1];
    Type(ticks, "15");
    EXPECT_EQ(Text(ticks), "10");
    int start = -1, end = -1;
    ticks.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    Type(ticks, "-12");
    EXPECT_EQ(Text(ticks), "-10");
    Type(ticks, "4x");
    EXPECT_EQ(Text(ticks), "4") << "only digits and the sign pass";
    Shoot(d, "user_price_entry");

    // The signal price as base price takes the ticks away.
    Choose(d.m_comboBase[Dlg::kBuy][1], 6);
    EXPECT_FALSE(Enabled(ticks));
    EXPECT_FALSE(Enabled(d.m_spinTicks[Dlg::kBuy][1]));
    EXPECT_EQ(CellBack(g, 3, 3), ::GetSysColor(COLOR_BTNFACE));
    Choose(d.m_comboBase[Dlg::kBuy][0], 0);
    d.SendMessage(WM_KICKIDLE);
    EXPECT_TRUE(Enabled(d.m_editTicks[Dlg::kBuy][0]));
    d.SendMessage(WM_COMMAND, IDOK);
  });
  CTivChartWindow::EditUserPriceSetup(&block_, 1, 0);
  EXPECT_EQ(modal_.runs, 1);

  const ORDER_SETTING* buy = block_.Entry.Buy.Setting;
  EXPECT_EQ(buy[0].PriceKind, 0);
  EXPECT_EQ(buy[1].PriceKind, 6);
  EXPECT_EQ(buy[1].Ticks, 4);
  EXPECT_EQ(buy[2].PriceKind, 5) << "an unselected combo keeps its value";
  EXPECT_EQ(std::memcmp(&block_.Entry.Sell, &before.Entry.Sell, sizeof block_.Entry.Sell), 0);
  EXPECT_EQ(std::memcmp(&block_.Exit, &before.Exit, sizeof(USER_ORDER) + sizeof block_.Setting), 0)
      << "only the entry half is copied back";
}

TEST_F(UserPriceTest, ExitSettingsOfOneDirectionKeepTheBuyColumnOffAndCancelChangesNothing) {
  const TRADE_EXTEND_INFO before = block_;
  modal_.Arm([&](Dlg& d) {
    EXPECT_EQ(Text(d), GetExtractSubString(8415, 1, '|').GetString());
    EXPECT_EQ(Cell(d.m_grid, 1, 0), GetExtractSubString(8414, 3, '|').GetString()) << "exit headings";
    d.SendMessage(WM_KICKIDLE);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(Enabled(d.m_comboType[Dlg::kBuy][i])) << i;
      EXPECT_FALSE(Enabled(d.m_comboBase[Dlg::kBuy][i])) << i;
      EXPECT_FALSE(Enabled(d.m_editTicks[Dlg::kBuy][i])) << i;
      EXPECT_TRUE(Enabled(d.m_comboType[Dlg::kSell][i])) << i;
    }
    EXPECT_EQ(Text(d.m_editTicks[Dlg::kSell][1]), "10") << "ticks held within -10..10";
    Shoot(d, "user_price_exit");
    Choose(d.m_comboBase[Dlg::kSell][1], 17);
    Type(d.m_editTicks[Dlg::kSell][0], "7");
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
  CTivChartWindow::EditUserPriceSetup(&block_, 0, 0);
  EXPECT_EQ(modal_.runs, 1);
  EXPECT_EQ(std::memcmp(&block_, &before, sizeof block_), 0);
}

TEST_F(UserPriceTest, BothDirectionsOpenBothColumns) {
  modal_.Arm([&](Dlg& d) {
    d.SendMessage(WM_KICKIDLE);
    EXPECT_TRUE(Enabled(d.m_comboType[Dlg::kBuy][0]));
    EXPECT_TRUE(Enabled(d.m_comboType[Dlg::kSell][0]));
    d.SendMessage(WM_COMMAND, IDOK);
  });
  CTivChartWindow::EditUserPriceSetup(&block_, 0, 1);
  EXPECT_EQ(block_.Exit.Sell.Setting[1].Ticks, 10) << "OK stores the held value";
}

TEST(TickEdit, ReadsSignedNumbersWithinTheRange) {
  struct Case {
    const char* text;
    int code;
    int value;
  } cases[] = {
      {"", WPNUM_NOT_A_NUMBER, 0},  {"-", WPNUM_VALID, 0},       {"7", WPNUM_VALID, 7},
      {"-7", WPNUM_VALID, -7},      {"7-", WPNUM_VALID, -7},     {"10", WPNUM_VALID, 10},
      {"11", WPNUM_OUT_OF_RANGE, 11}, {"-11", WPNUM_OUT_OF_RANGE, -11}, {"3a", WPNUM_NOT_A_NUMBER, 3},
      {"a", WPNUM_NOT_A_NUMBER, 0},
  };
  for (const Case& c : cases) {
    int value = 0;
    EXPECT_EQ(CIntNumEditEX::Check(c.text, -10, 10, &value), c.code) << '"' << c.text << '"';
    if (c.code != WPNUM_NOT_A_NUMBER || c.value != 0) EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

}  // namespace userpricetest
