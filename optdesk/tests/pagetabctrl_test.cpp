// The page tab control: a bound placeholder hides itself and lays the sheet of its pages
// over its rectangle, the sheet tells its parent of the user's tab changes and paints its
// background in the skin colour, and the page block lays the page records back to back.
#include <cstring>
#include <functional>

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "odtest.h"
#include "optdesk/pagetabctrl.h"
#include "optdesk/profitchart.h"
#include "platform/testing/display.h"

namespace pagetabtest {

using odtest::OptdeskTest;

// Whether fn threw the invalid-argument exception (which it deletes).
bool ThrowsInvalidArg(const std::function<void()>& fn) {
  try {
    fn();
  } catch (CInvalidArgException* e) {
    e->Delete();
    return true;
  }
  return false;
}

// The dialog the placeholder sits on; counts the sheet's tab-change notices.
class CPageHost : public CWnd {
 public:
  int notices = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TABSHEET_SELCHANGE && wParam == 0 && lParam == 0) ++notices;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A sheet whose page list the test fills directly.
class CTestSheet : public CTivNotifySheet {
 public:
  CPtrArray& Pages() { return m_pages; }
};

class PageTabCtrlTest : public OptdeskTest {
 protected:
  void SetUp() override {
    OptdeskTest::SetUp();
    ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                               CRect(0, 0, 420, 320), &Host(), 100));
  }
  void TearDown() override {
    if (host_.GetSafeHwnd() != nullptr) host_.DestroyWindow();
    OptdeskTest::TearDown();
  }
  // Binds the control to a plain tab control of the host, as a dialog binds its item.
  void Bind(CTivPageTabCtrl& ctrl) {
    HWND placeholder = ::CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20, 30, 300,
                                        240, host_.GetSafeHwnd(), reinterpret_cast<HMENU>(1001), nullptr, nullptr);
    ASSERT_NE(placeholder, nullptr);
    ASSERT_TRUE(ctrl.SubclassWindow(placeholder));
  }
  static CRect Placed(CWnd* wnd) {
    CRect rc;
    wnd->GetWindowRect(&rc);
    wnd->GetParent()->ScreenToClient(&rc);
    return rc;
  }
  CPageHost host_;
};

TEST_F(PageTabCtrlTest, BoundControlHostsItsPagesAndReportsUserTabChanges) {
  CPropertyPage grid(IDD_OPT_CHART_GRID_PAGE), show(IDD_OPT_CHART_DISP_PAGE);
  CTivPageTabCtrl ctrl;
  ctrl.AddPage(&grid);
  ctrl.AddPage(&show);

  // Before the sheet: pages are kept, queries answer -1, 0 or none, operations do nothing.
  EXPECT_EQ(ctrl.GetSheet()->GetAddedCount(), 2);
  EXPECT_EQ(ctrl.GetPageCount(), 0);
  EXPECT_EQ(ctrl.GetActiveIndex(), -1);
  EXPECT_EQ(ctrl.GetPageIndex(&show), -1);
  EXPECT_EQ(ctrl.GetPage(0), nullptr);
  EXPECT_EQ(ctrl.GetActivePage(), nullptr);
  EXPECT_EQ(ctrl.GetTabControl(), nullptr);
  EXPECT_FALSE(ctrl.SetActivePage(1));
  EXPECT_FALSE(ctrl.SetActivePage(&show));
  EXPECT_FALSE(ctrl.ModifyTabStyle(0, TCS_BOTTOM));
  EXPECT_FALSE(ctrl.PressButton(PSBTN_FINISH));
  ctrl.RemovePage(0);
  ctrl.RemovePage(&show);
  ctrl.SetTitle("x");
  ctrl.SetWizardMode();
  ctrl.SetFinishText("x");
  ctrl.SetWizardButtons(PSWIZB_FINISH);
  ctrl.EndDialog(IDOK);
  EXPECT_EQ(ctrl.GetSheet()->GetAddedCount(), 2);
  EXPECT_EQ(ctrl.GetSheet()->m_psh.dwFlags & PSH_WIZARD, 0u);

  Bind(ctrl);
  Pump();
  CTivNotifySheet* sheet = ctrl.GetSheet();
  ASSERT_NE(sheet->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(ctrl.IsWindowVisible());
  EXPECT_FALSE(ctrl.IsWindowEnabled());
  EXPECT_EQ(sheet->GetParent(), &host_);
  EXPECT_TRUE(sheet->IsWindowVisible());
  EXPECT_EQ(sheet->GetExStyle() & (WS_EX_CONTROLPARENT | WS_EX_TRANSPARENT),
            static_cast<DWORD>(WS_EX_CONTROLPARENT | WS_EX_TRANSPARENT));
  EXPECT_TRUE(sheet->GetStyle() & WS_TABSTOP);
  EXPECT_EQ(Placed(sheet), Placed(&ctrl));
  EXPECT_EQ(Placed(sheet), CRect(20, 30, 320, 270));

  CTabCtrl* tabs = ctrl.GetTabControl();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(Placed(tabs), CRect(0, 0, 300, 240));
  EXPECT_EQ(ctrl.GetPageCount(), 2);
  EXPECT_EQ(ctrl.GetActiveIndex(), 0);
  EXPECT_EQ(ctrl.GetActivePage(), &grid);
  EXPECT_EQ(ctrl.GetPageIndex(&show), 1);
  EXPECT_EQ(ctrl.GetPage(1), &show);
  EXPECT_TRUE(ThrowsInvalidArg([&] { ctrl.GetPage(2); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { ctrl.GetPage(-1); }));

  // The user's click on the second tab: one notice; a change by program: none.
  CRect item;
  ASSERT_TRUE(tabs->GetItemRect(1, &item));
  CPoint at = item.CenterPoint();
  tabs->ClientToScreen(&at);
  platform::test::InjectClick(platform::test::Button::Left, at.x, at.y);
  Pump();
  EXPECT_EQ(host_.notices, 1);
  EXPECT_EQ(ctrl.GetActivePage(), &show);
  Shot(&host_, "page-tab-second-page");
  EXPECT_TRUE(ctrl.SetActivePage(0));
  Pump();
  EXPECT_EQ(host_.notices, 1);
  EXPECT_EQ(ctrl.GetActiveIndex(), 0);

  EXPECT_TRUE(ctrl.ModifyTabStyle(0, TCS_BUTTONS));
  EXPECT_TRUE(ctrl.GetTabControl()->GetStyle() & TCS_BUTTONS);
  ctrl.RemovePage(&show);
  EXPECT_EQ(ctrl.GetPageCount(), 1);

  // Bound again (a second dialog item): the sheet stays where it is.
  ctrl.UnsubclassWindow();
  ctrl.SubclassWindow(::GetDlgItem(host_.GetSafeHwnd(), 1001));
  EXPECT_EQ(Placed(sheet), CRect(20, 30, 320, 270));
  ctrl.DestroyWindow();
}

TEST_F(PageTabCtrlTest, WithoutPagesTheControlStaysHiddenAndMakesNoSheet) {
  CTivPageTabCtrl ctrl;
  Bind(ctrl);
  Pump();
  EXPECT_FALSE(ctrl.IsWindowVisible());
  EXPECT_FALSE(ctrl.IsWindowEnabled());
  EXPECT_EQ(ctrl.GetSheet()->GetSafeHwnd(), nullptr);
  EXPECT_EQ(ctrl.GetPageCount(), 0);
  EXPECT_EQ(ctrl.GetActivePage(), nullptr);
  EXPECT_EQ(ctrl.GetTabControl(), nullptr);
  EXPECT_EQ(::GetWindow(host_.GetSafeHwnd(), GW_CHILD), ctrl.GetSafeHwnd());
  EXPECT_EQ(::GetWindow(ctrl.GetSafeHwnd(), GW_HWNDNEXT), nullptr);
  ctrl.DestroyWindow();
}

TEST_F(PageTabCtrlTest, TheSheetBackgroundIsTheSkinColourOutsideItsTabs) {
  CPropertyPage grid(IDD_OPT_CHART_GRID_PAGE);
  CTivPageTabCtrl ctrl;
  ctrl.AddPage(&grid);
  Bind(ctrl);
  CTivNotifySheet* sheet = ctrl.GetSheet();
  ASSERT_NE(sheet->GetSafeHwnd(), nullptr);
  // The tabs leave a strip on the right and below.
  ctrl.GetTabControl()->SetWindowPos(nullptr, 0, 0, 260, 200, SWP_NOZORDER | SWP_NOACTIVATE);

  const COLORREF skin = TIV_AFX_DATA::GetData().clrScreenBack, mark = RGB(1, 2, 3);
  ASSERT_NE(skin, mark);
  CClientDC screen(sheet);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 300, 240));
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, 300, 240, mark);
  EXPECT_EQ(sheet->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0), 1);
  EXPECT_EQ(dc.GetPixel(100, 100), mark);  // under the tabs: left alone
  EXPECT_EQ(dc.GetPixel(280, 100), skin);
  EXPECT_EQ(dc.GetPixel(100, 220), skin);
  EXPECT_EQ(dc.GetPixel(299, 239), skin);
  dc.SelectObject(old);
  Shot(&host_, "page-tab-skin-background");
  ctrl.DestroyWindow();
}

TEST_F(PageTabCtrlTest, PageRecordsOfDifferentSizesLieBackToBack) {
  CPropertyPage first(IDD_OPT_CHART_GRID_PAGE, 0, PROPSHEETPAGE_V1_SIZE);
  CPropertyPage second(IDD_OPT_CHART_DISP_PAGE);
  CPropertyPage third(IDD_OPT_CHART_BK_PAGE, 0, PROPSHEETPAGE_V1_SIZE + 8);
  // A record declared longer than the page's own: zeros past it.
  CPropertyPage fourth(IDD_OPT_CHART_FONT_PAGE, 0, sizeof(PROPSHEETPAGE) + 16);
  CTestSheet sheet;
  const struct {
    CPropertyPage* page;
    UINT id;
  } rows[] = {{&first, IDD_OPT_CHART_GRID_PAGE},
              {&second, IDD_OPT_CHART_DISP_PAGE},
              {&third, IDD_OPT_CHART_BK_PAGE},
              {&fourth, IDD_OPT_CHART_FONT_PAGE}};
  for (const auto& row : rows) sheet.AddPage(row.page);
  sheet.BuildPages();
  ASSERT_EQ(sheet.m_psh.nPages, 4u);
  const auto* at = reinterpret_cast<const unsigned char*>(sheet.m_psh.ppsp);
  for (const auto& row : rows) {
    const auto* psp = reinterpret_cast<const PROPSHEETPAGE*>(at);
    EXPECT_EQ(psp->dwSize, row.page->m_psp.dwSize) << row.id;
    EXPECT_EQ(psp->pszTemplate, MAKEINTRESOURCE(row.id)) << row.id;
    EXPECT_TRUE(::FindResource(psp->hInstance, psp->pszTemplate, RT_DIALOG)) << row.id;
    at += psp->dwSize;
  }
  at -= 16;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(at[i], 0) << i;

  // A missing page: the invalid-argument exception, the last block kept.
  const PROPSHEETPAGE* before = sheet.m_psh.ppsp;
  sheet.Pages().Add(nullptr);
  EXPECT_TRUE(ThrowsInvalidArg([&] { sheet.BuildPages(); }));
  EXPECT_EQ(sheet.m_psh.ppsp, before);
  EXPECT_EQ(sheet.m_psh.nPages, 4u);
  sheet.Pages().RemoveAt(4);

  // No pages: an empty block.
  sheet.Pages().RemoveAll();
  sheet.BuildPages();
  EXPECT_EQ(sheet.m_psh.nPages, 0u);
  EXPECT_NE(sheet.m_psh.ppsp, nullptr);
}

}  // namespace pagetabtest
