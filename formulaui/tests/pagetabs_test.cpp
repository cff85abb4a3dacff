// The embedded sheet: it takes the placeholder's place, tells its parent about tab changes,
// and without pages shows neither the placeholder nor a sheet.
#include <gtest/gtest.h>

#include <filesystem>

#include "formulaui/controls.h"
#include "formulaui/dialogs.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace pagetabs_tests {

namespace fs = std::filesystem;

const fs::path g_startDir = fs::current_path();

class Host : public CWnd {
 public:
  int tabChanges = 0;
  Host() { CreateEx(0, AfxRegisterWndClass(0), "sheet", WS_POPUP | WS_VISIBLE, 100, 100, 460, 300, nullptr, nullptr); }
  ~Host() override { DestroyWindow(); }

 protected:
  // Only counts; the message still goes on to CWnd, and so does everything else.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SHEET_TAB_CHANGED) ++tabChanges;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(PageTabs, SheetTakesThePlaceholdersPlaceAndReportsTabChanges) {
  Host host;
  CTabCtrl placeholder;
  ASSERT_TRUE(placeholder.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 450, 290), &host, 7));
  // Detach leaves the window alive without a C++ object, so that SubclassWindow can attach the
  // page tab control to the same handle.
  HWND hwnd = placeholder.Detach();
  CResrcSwitcher switcher;  // the pages' templates are the manager's
  CPropertyPage first(IDD_SIGNAL_OPTIMIZE), second(IDD_FILL_STYLE);
  CQNPageTabCtrl tabs;
  // The pages have to be added before SubclassWindow, because that call creates the sheet and
  // creates none while the page list is empty.
  tabs.m_sheet.AddPage(&first);
  tabs.m_sheet.AddPage(&second);
  ASSERT_TRUE(tabs.SubclassWindow(hwnd));
  EXPECT_FALSE(tabs.IsWindowVisible());
  EXPECT_FALSE(tabs.IsWindowEnabled());
  ASSERT_NE(tabs.m_sheet.GetSafeHwnd(), nullptr);
  EXPECT_TRUE(tabs.m_sheet.GetStyle() & WS_CHILD);
  EXPECT_EQ(tabs.m_sheet.GetParent(), &host);
  CRect rect;
  tabs.m_sheet.GetWindowRect(&rect);
  host.ScreenToClient(&rect);
  EXPECT_EQ(rect, CRect(10, 10, 450, 290));
  EXPECT_EQ(tabs.m_sheet.GetActiveIndex(), 0);

  CTabCtrl* sheetTabs = tabs.m_sheet.GetTabControl();
  ASSERT_NE(sheetTabs, nullptr);
  // A hand-made notice: no tab moves, so only the sheet's answer to the notification code is
  // tested.
  NMHDR notice = {sheetTabs->GetSafeHwnd(), static_cast<UINT_PTR>(sheetTabs->GetDlgCtrlID()), static_cast<UINT>(TCN_SELCHANGE)};
  tabs.m_sheet.SendMessage(WM_NOTIFY, notice.idFrom, reinterpret_cast<LPARAM>(&notice));
  EXPECT_EQ(host.tabChanges, 1);
  notice.code = static_cast<UINT>(TCN_SELCHANGING);
  tabs.m_sheet.SendMessage(WM_NOTIFY, notice.idFrom, reinterpret_cast<LPARAM>(&notice));
  EXPECT_EQ(host.tabChanges, 1) << "other notices say nothing";

  // A click on the second tab changes the page and tells the host.
  CRect tab;
  sheetTabs = tabs.m_sheet.GetTabControl();  // a temporary object: taken again
  ASSERT_EQ(sheetTabs->GetItemCount(), 2);
  ASSERT_TRUE(sheetTabs->GetItemRect(1, &tab));
  const LPARAM at = MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y);
  // The page change frees temporary window objects, so the click goes to the handle.
  const HWND tabsWnd = sheetTabs->GetSafeHwnd();
  ::SendMessage(tabsWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessage(tabsWnd, WM_LBUTTONUP, 0, at);
  platform::test::PumpMessages();
  EXPECT_EQ(tabs.m_sheet.GetActiveIndex(), 1);
  // One from the hand-made notice and one from the click.
  EXPECT_EQ(host.tabChanges, 2);

  host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const fs::path dir = g_startDir / "screenshots" / "formulaui";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host.GetSafeHwnd(), (dir / "pagetabs.png").string()));
  tabs.m_sheet.DestroyWindow();
  tabs.DestroyWindow();
}

// Lays out the sheet's page records as it would for its window.
class RecordSheet : public CQNTabNotifySheet {
 public:
  // Makes the protected page array visible without creating a window. The reference points into
  // the sheet and stays good as long as the sheet does.
  const PROPSHEETHEADER& Build() {
    BuildPropPageArray();
    return m_psh;
  }
};

TEST(PageTabs, PageRecordsKeepTheirSizeAndTakeTheirHeaderTexts) {
  CResrcSwitcher switcher;
  // A version 1 record ends before the header fields, so its title has nowhere to go; the version
  // 2 record has both fields.
  CPropertyPage small(IDD_SIGNAL_OPTIMIZE, 0, PROPSHEETPAGE_V1_SIZE);
  CPropertyPage titled(IDD_FILL_STYLE), plain(IDD_SIGNAL_OPTIMIZE), subtitled(IDD_FILL_STYLE, 0, PROPSHEETPAGE_V2_SIZE);
  small.m_strHeaderTitle = "not in its record";
  titled.m_strHeaderTitle = "Title";
  titled.m_strHeaderSubTitle = "Subtitle";
  subtitled.m_strHeaderSubTitle = "Only a subtitle";
  RecordSheet sheet;
  for (CPropertyPage* page : {&small, &titled, &plain, &subtitled}) sheet.AddPage(page);
  const PROPSHEETHEADER& header = sheet.Build();
  ASSERT_EQ(header.nPages, 4u);
  // The records lie one after another, each as long as its own dwSize. Indexing header.ppsp as an
  // array would use one fixed size and land inside a record after the shorter first one, so the
  // walk goes by bytes.
  const auto* at = reinterpret_cast<const unsigned char*>(header.ppsp);
  const PROPSHEETPAGE* records[4];
  for (int i = 0; i < 4; ++i) {
    records[i] = reinterpret_cast<const PROPSHEETPAGE*>(at);
    EXPECT_EQ(records[i]->dwSize, sheet.GetPage(i)->m_psp.dwSize) << i;
    at += records[i]->dwSize;
  }
  const DWORD headerFlags = PSP_USEHEADERTITLE | PSP_USEHEADERSUBTITLE;
  EXPECT_EQ(records[0]->dwFlags & headerFlags, 0u) << "a first-form record has no header fields";
  EXPECT_EQ(records[1]->dwFlags & headerFlags, headerFlags);
  EXPECT_STREQ(records[1]->pszHeaderTitle, "Title");
  EXPECT_STREQ(records[1]->pszHeaderSubTitle, "Subtitle");
  EXPECT_EQ(records[2]->dwFlags & headerFlags, 0u) << "empty texts set nothing";
  // Each text raises its own flag only.
  EXPECT_EQ(records[3]->dwFlags & headerFlags, static_cast<DWORD>(PSP_USEHEADERSUBTITLE));
  EXPECT_STREQ(records[3]->pszHeaderSubTitle, "Only a subtitle");
  EXPECT_EQ(records[3]->pszTemplate, MAKEINTRESOURCE(IDD_FILL_STYLE));

  // Records of both sizes make pages of one embedded sheet.
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "sheet", WS_POPUP | WS_VISIBLE, 100, 100, 460, 300, nullptr, nullptr));
  RecordSheet shown;
  // These pages may be added again because the first sheet only laid out their records and never
  // created their windows.
  shown.AddPage(&small);
  shown.AddPage(&titled);
  ASSERT_TRUE(shown.Create(&host, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT));
  EXPECT_EQ(shown.GetTabControl()->GetItemCount(), 2);
  // A sheet creates a page's window when the page is first activated, so the second page is
  // activated before its handle is checked.
  EXPECT_TRUE(shown.SetActivePage(1));
  EXPECT_NE(titled.GetSafeHwnd(), nullptr);
  // The windows go before the page and sheet objects they belong to, which are locals of this
  // test.
  shown.DestroyWindow();
  host.DestroyWindow();
}

TEST(PageTabs, WithoutPagesNothingShows) {
  Host host;
  CTabCtrl placeholder;
  ASSERT_TRUE(placeholder.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 450, 290), &host, 7));
  HWND hwnd = placeholder.Detach();
  CQNPageTabCtrl tabs;
  // Subclassing succeeds without pages too; the placeholder is hidden all the same and no sheet is
  // created, which leaves m_sheet without a handle.
  ASSERT_TRUE(tabs.SubclassWindow(hwnd));
  EXPECT_FALSE(tabs.IsWindowVisible());
  EXPECT_EQ(tabs.m_sheet.GetSafeHwnd(), nullptr);
  tabs.DestroyWindow();
}

}  // namespace pagetabs_tests
