// The removal dialog of a chart's formula objects (its grid, and what OK and Cancel leave in
// the list) and the help dialog of the built-in trading signals, with screenshots of both.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "legacykit.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/removeformuladlg.h"
#include "stratlab/objects/tivsignalhlpdlg.h"

namespace formula_object_dialogs_test {
namespace {

namespace fs = std::filesystem;

// Kept outside the entries, since it is read after they have been deleted.
int g_freed = 0;

// An entry that counts its freeing.
struct CountedItem : REMOVE_FORMULA_ITEM {
  CountedItem(int nKind, const char* lpszName) {
    kind = nKind;
    name = lpszName;
  }
  // Overrides a virtual destructor, so deleting through a REMOVE_FORMULA_ITEM pointer is counted
  // as well.
  ~CountedItem() override { ++g_freed; }
};

// Owns the parent window and the entries that the dialogs work on. The dialogs get a pointer to
// `items_`, so what OK does to the list is visible here afterwards.
class FormulaObjectDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    savedResources_ = data.hResourceDll;
    // Loads the resource library from the program's folder only when no other one is set; the
    // dialogs take their templates and texts from it. TearDown puts the earlier handle back.
    if (!data.hResourceDll) {
      const std::string library = fs::path(TIVCHART_PROGRAM).parent_path().string() + "/kitres.dll";
      data.hResourceDll = ::LoadLibrary(library.c_str());
    }
    ASSERT_NE(data.hResourceDll, nullptr);
    parent_.CreateEx(0, AfxRegisterWndClass(0), "dialog parent", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                     nullptr);
    g_freed = 0;
  }
  void TearDown() override {
    // Frees what a test left in the list, so a dialog that frees an entry must also take it out,
    // or it would be deleted twice.
    for (INT_PTR i = 0; i < items_.GetSize(); ++i) delete static_cast<REMOVE_FORMULA_ITEM*>(items_[i]);
    parent_.DestroyWindow();
    legacykit::TIV_AFX_DATA::GetData().hResourceDll = savedResources_;
  }
  // The entries come from the heap because the dialog may delete them. The third has a kind for
  // which the grid shows an empty name.
  void ThreeEntries() {
    items_.Add(new CountedItem(FORMULA_OBJECT_SIMULATION, "Cross(3,8)"));
    items_.Add(new CountedItem(FORMULA_OBJECT_INDICATOR, "MACD"));
    items_.Add(new CountedItem(FORMULA_OBJECT_PROFITCHART, "策略盈利"));
  }
  // Shows the dialog as its modal loop would and writes its picture.
  static bool Shoot(CWnd& dialog, const char* lpszName) {
    dialog.ShowWindow(SW_SHOW);
    // MFC's modal loop sends this message when idle; a dialog opened with Create gets it only from
    // here.
    dialog.SendMessage(WM_KICKIDLE);
    // Paints the window and its children before the call returns, so the picture doesn't depend on
    // later paint messages.
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    const fs::path dir = fs::path(SCREENSHOT_DIR) / "dialogs";
    fs::create_directories(dir);
    return platform::test::CaptureWindowToPng(dialog.GetSafeHwnd(), (dir / lpszName).string());
  }

  CWnd parent_;
  CPtrArray items_;
  HINSTANCE savedResources_ = nullptr;
};

TEST_F(FormulaObjectDialogsTest, TheRemovalGridShowsOneRowPerEntryWithItsKindName) {
  ThreeEntries();
  CRemoveFormulaDlg dialog(&items_, &parent_);
  // Create returns at once, unlike DoModal, so the test can inspect the open dialog and press its
  // buttons by message.
  ASSERT_TRUE(dialog.Create(CRemoveFormulaDlg::IDD, &parent_));
  CString title;
  dialog.GetWindowText(title);
  EXPECT_STREQ(title, "删除全部个体");
  CFormulaObjectGrid& grid = dialog.GetGrid();
  ASSERT_NE(grid.GetSafeHwnd(), nullptr);
  ASSERT_EQ(grid.GetNumberRows(), 3);
  ASSERT_EQ(grid.GetNumberCols(), 3);
  EXPECT_STREQ(grid.QuickGetText(1, -1), "类型");
  EXPECT_STREQ(grid.QuickGetText(2, -1), "目录");
  const char* kinds[] = {"策略", "指标", ""};
  const char* names[] = {"Cross(3,8)", "MACD", "策略盈利"};
  for (LONG row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_STREQ(grid.QuickGetText(1, row), kinds[row]);
    EXPECT_STREQ(grid.QuickGetText(2, row), names[row]);
    EXPECT_EQ(grid.GetCheck(row), 0);
    CUGCell cell;
    grid.GetCell(2, row, &cell);
    // Each row's name cell carries the pointer to its entry, which ties the row to the list item
    // and not just to its text.
    EXPECT_EQ(cell.GetParam(), reinterpret_cast<LONG_PTR>(items_[row]));
  }
  EXPECT_STREQ(CFormulaObjectGrid::GetKindName(FORMULA_OBJECT_STRATEGY), "策略");
  EXPECT_STREQ(CFormulaObjectGrid::GetKindName(FORMULA_OBJECT_SHOWME), "搜索");
  EXPECT_STREQ(CFormulaObjectGrid::GetKindName(FORMULA_OBJECT_PAINTBAR), "强调");
  // The widths keep the proportions 800, 2000 and 6200.
  const RECT& area = grid.m_GI->m_gridRect;
  // Shares are in ten-thousandths of the grid's width: at 500 pixels the columns get 40, 100 and
  // 310. The tolerance of one pixel allows for rounding.
  const int width = area.right - area.left;
  ASSERT_GT(width, 100);
  for (int col = 0; col < 3; ++col)
    EXPECT_NEAR(grid.GetColWidth(col), width * CFormulaObjectGrid::kColumnShares[col] / 10000.0, 1.0) << col;
  grid.SetCheck(0, 1);
  grid.RedrawAll();
  EXPECT_TRUE(Shoot(dialog, "remove_formula_objects.png"));
  dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
  // There is no modal loop to destroy the window after the button, so the test does it before
  // `dialog` goes out of scope.
  dialog.DestroyWindow();
}

// A tick means keep, not remove. Ticking row 2 and then row 0 still leaves "Cross(3,8)" before
// "策略盈利", and only "MACD" is freed. Cancel ignores the ticks and frees nothing.
TEST_F(FormulaObjectDialogsTest, OkKeepsTheTickedEntriesInRowOrderAndFreesTheOthers) {
  const struct {
    const char* what;
    std::vector<LONG> ticked;
    UINT button;
    std::vector<std::string> kept;
    int freed;
  } cases[] = {
      {"nothing ticked", {}, IDOK, {}, 3},
      {"two ticked", {2, 0}, IDOK, {"Cross(3,8)", "策略盈利"}, 1},
      {"cancel", {1}, IDCANCEL, {"Cross(3,8)", "MACD", "策略盈利"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ThreeEntries();
    // The clean-up at the end of the previous round also raises the counter, so each case starts
    // again from 0.
    g_freed = 0;
    CRemoveFormulaDlg dialog(&items_, &parent_);
    ASSERT_TRUE(dialog.Create(CRemoveFormulaDlg::IDD, &parent_));
    for (LONG row : c.ticked) dialog.GetGrid().SetCheck(row, 1);
    dialog.SendMessage(WM_COMMAND, c.button, 0);
    dialog.DestroyWindow();
    std::vector<std::string> kept;
    for (INT_PTR i = 0; i < items_.GetSize(); ++i)
      kept.emplace_back(static_cast<REMOVE_FORMULA_ITEM*>(items_[i])->name.GetString());
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(g_freed, c.freed);
    // Both steps are needed: without RemoveAll the next round would append to dangling pointers,
    // and TearDown would delete the last ones again.
    for (INT_PTR i = 0; i < items_.GetSize(); ++i) delete static_cast<REMOVE_FORMULA_ITEM*>(items_[i]);
    items_.RemoveAll();
  }
}

// Covers a null list: the grid must open empty, and OK must get through without touching a list.
TEST_F(FormulaObjectDialogsTest, WithoutAListTheGridHasNoRowsAndOkCollectsNothing) {
  CRemoveFormulaDlg dialog(nullptr, &parent_);
  ASSERT_TRUE(dialog.Create(CRemoveFormulaDlg::IDD, &parent_));
  EXPECT_EQ(dialog.GetGrid().GetNumberRows(), 0);
  dialog.SendMessage(WM_COMMAND, IDOK, 0);
  dialog.DestroyWindow();
}

TEST_F(FormulaObjectDialogsTest, TheSignalHelpShowsItsRedHeadingAndItsThreeTexts) {
  CTivSignalHlpDlg dialog(&parent_);
  ASSERT_TRUE(dialog.Create(CTivSignalHlpDlg::IDD, &parent_));
  CString text;
  dialog.GetWindowText(text);
  EXPECT_STREQ(text, "TIV买卖信号帮助");
  // The heading object must be attached to the dialog's own control 364, not to a second window.
  EXPECT_EQ(dialog.GetHeading().GetSafeHwnd(), dialog.GetDlgItem(364)->GetSafeHwnd());
  EXPECT_EQ(dialog.GetHeading().GetTextColor(), RGB(255, 0, 0));
  dialog.GetHeading().GetWindowText(text);
  EXPECT_STREQ(text, "TIV买卖信号帮助");
  const char* starts[] = {"\"TIV买卖信号\"是由", "1. \"TIV买卖信号\"是用于", "TIV买卖信号提供买卖信号"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    dialog.GetDlgItemText(CTivSignalHlpDlg::kTextControls[i], text);
    EXPECT_STREQ(text, legacykit::LoadResString(CTivSignalHlpDlg::kTextStrings[i]));
    // Comparing with the resource alone would also pass if both texts were empty; the expected
    // beginning rules that out.
    EXPECT_EQ(text.Find(starts[i]), 0) << text.GetString();
  }
  dialog.GetDlgItemText(10293, text);
  // Find gives -1 when nothing matches. The leading line break in the search text checks that the
  // numbered points start on lines of their own.
  EXPECT_NE(text.Find("\n2.策略目录"), -1);
  EXPECT_NE(text.Find("\n4. \"TIV买卖信号\"每六个月自动更新一次."), -1);
  EXPECT_TRUE(Shoot(dialog, "signal_help.png"));
  dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
  dialog.DestroyWindow();
}

}  // namespace
}  // namespace formula_object_dialogs_test
