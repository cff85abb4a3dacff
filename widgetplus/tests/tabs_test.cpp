// The order tab's section colours, and the page tab turning its template placeholder
// into a child property sheet that tells its dialog of the user's tab changes.
#include <gtest/gtest.h>

#include <memory>

#include "basekit/basekit.h"
#include "data/forms_ids.h"
#include "platform/testing/display.h"
#include "widgetplus/widgetplus.h"
#include "mainframe_fixture.h"
#include "dialogbundle.h"

namespace {

COLORREF PenColour(CPen* pen) {
  LOGPEN lp{};
  pen->GetLogPen(&lp);
  return lp.lopnColor;
}

using OrderTabTest = wptest::WpTest;

TEST_F(OrderTabTest, SectionIsStoredFirstAndAppliedLater) {
  CTabCtrlOrder tab;
  const COLORREF back = TIV_AFX_DATA::GetData().clrScreenBack;
  ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 120), Host(), 10));
  tab.InsertItem(0, "买入");
  tab.InsertItem(1, "卖出");
  EXPECT_EQ(tab.GetTabBkColor(), back);

  tab.SetJumunSection(1, false);
  int n = 0;
  COLORREF* grad = tab.GetSelectColorGradient(n);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(grad[0], RGB(57, 165, 234));
  EXPECT_EQ(tab.GetSelectColorBkGnd(), back);
  EXPECT_EQ(PenColour(tab.GetSelectPenBorder()), back);

  const struct {
    UINT section;
    COLORREF tabBk, border, first;
  } table[] = {{0, RGB(254, 212, 213), RGB(217, 13, 14), RGB(213, 76, 76)},
               {1, RGB(200, 228, 249), RGB(11, 112, 184), RGB(57, 165, 234)},
               {2, RGB(217, 244, 187), RGB(0, 100, 48), RGB(18, 144, 78)},
               {3, RGB(217, 244, 187), RGB(0, 100, 48), RGB(18, 144, 78)}};
  for (const auto& row : table) {
    tab.SetJumunSection(row.section, true);
    EXPECT_EQ(tab.GetBodyBoxColorBkGnd(), row.tabBk) << row.section;
    EXPECT_EQ(PenColour(tab.GetBodyBoxPenBorder()), row.border) << row.section;
    EXPECT_EQ(tab.GetSelectColorGradient(n)[0], row.first) << row.section;
  }
  tab.SetJumunSection(1, true);
  Shot(Host(), "tab_order_blue");

  tab.SetJumunSection(4, true);  // out of the table: ignored
  tab.SetJumunSection(200, false);
  EXPECT_EQ(tab.GetJumunSection(), 1u);
  EXPECT_EQ(tab.GetTabBkColor(), RGB(200, 228, 249));
}

// A dialog whose placeholder becomes the page tab; counts the sheet's notices.
class CPageHostDlg : public CDialog {
 public:
  CPageHostDlg() : CDialog(IDD_WQ_HOST) {}
  CXTPageTabCtrl pages;
  int notices = 0;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    pages.SubclassDlgItem(IDC_WQ_HOLDER, this);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TABSHEET_SELCHANGE) ++notices;
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

class PageTabTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    bundle_ = std::make_unique<wqtest::BundleScope>();
    if (!bundle_->ok()) GTEST_SKIP() << "test dialogs not built (wqtest bundle)";
  }
  void TearDown() override {
    WpTest::TearDown();
    bundle_.reset();
  }
  std::unique_ptr<wqtest::BundleScope> bundle_;
};

TEST_F(PageTabTest, SheetTakesThePlaceholderAndReportsUserTabChanges) {
  CPropertyPage buy(IDD_WQ_PAGE_A), sell(IDD_WQ_PAGE_B);
  CPageHostDlg dlg;
  dlg.pages.AddPage(&buy);
  dlg.pages.AddPage(&sell);
  EXPECT_EQ(dlg.pages.GetPageCount(), 0);  // no sheet window yet
  EXPECT_EQ(dlg.pages.GetActiveIndex(), -1);
  ASSERT_TRUE(dlg.Create(IDD_WQ_HOST, Host(520, 420)));
  dlg.ShowWindow(SW_SHOW);
  Pump();

  CTabNotifySheet* sheet = dlg.pages.GetPropertySheet();
  ASSERT_TRUE(sheet->GetSafeHwnd());
  EXPECT_FALSE(dlg.pages.IsWindowVisible());
  EXPECT_FALSE(dlg.pages.IsWindowEnabled());
  EXPECT_EQ(sheet->GetParent(), &dlg);
  EXPECT_TRUE(sheet->GetExStyle() & WS_EX_CONTROLPARENT);
  CRect placeholder, sheetRect;
  dlg.pages.GetWindowRect(&placeholder);
  sheet->GetWindowRect(&sheetRect);
  EXPECT_EQ(sheetRect, placeholder);
  EXPECT_EQ(dlg.pages.GetPageCount(), 2);
  EXPECT_EQ(dlg.pages.GetActiveIndex(), 0);
  EXPECT_EQ(dlg.pages.GetPage(1), &sell);
  EXPECT_EQ(dlg.pages.GetPage(5), nullptr);

  CTabCtrl* tab = dlg.pages.GetTabControl();
  ASSERT_NE(tab, nullptr);
  CRect item;
  ASSERT_TRUE(tab->GetItemRect(1, &item));
  CPoint at = wqtest::ScreenPt(tab, item.CenterPoint().x, item.CenterPoint().y);
  platform::test::InjectClick(platform::test::Button::Left, at.x, at.y);
  Pump();
  EXPECT_EQ(dlg.notices, 1);
  EXPECT_EQ(dlg.pages.GetActivePage(), &sell);
  Shot(&dlg, "page_tab_second_page");

  dlg.pages.SetActivePage(0);  // by program: no notice
  Pump();
  EXPECT_EQ(dlg.notices, 1);
  EXPECT_EQ(dlg.pages.GetActiveIndex(), 0);
  dlg.DestroyWindow();
}

TEST_F(PageTabTest, PlaceholderWithoutPagesShowsNothing) {
  CPageHostDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_WQ_HOST, Host(520, 420)));
  dlg.ShowWindow(SW_SHOW);
  Pump();
  EXPECT_FALSE(dlg.pages.IsWindowVisible());
  EXPECT_EQ(dlg.pages.GetPropertySheet()->GetSafeHwnd(), nullptr);
  EXPECT_EQ(dlg.pages.GetPageCount(), 0);
  EXPECT_EQ(dlg.pages.GetActivePage(), nullptr);
  EXPECT_EQ(dlg.pages.GetTabControl(), nullptr);
  dlg.DestroyWindow();
}

}  // namespace
