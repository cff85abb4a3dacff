// The main frame and the trade notice list: message 4156 opens the list, activated and
// without its auto-hide, and the order settings dialog is followed by the list's options.
#include <gtest/gtest.h>

#include "core/mainframe/mainframe.h"
#include "dealpad/orderset.h"
#include "notices/noticelistgrid.h"
#include "platform/testing/display.h"
#include "support/mainframe_fixture.h"
#include "tradewatch/notices.h"

namespace {

// Presses OK in the order settings dialog once it shows.
void CALLBACK CloseSettings(HWND, UINT, UINT_PTR, DWORD) {
  HWND found = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM lParam) -> BOOL {
        if (dynamic_cast<COrderSetupDlg*>(CWnd::FromHandlePermanent(hwnd)) == nullptr || !::IsWindowVisible(hwnd))
          return TRUE;
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  if (found != nullptr) ::SendMessage(found, WM_COMMAND, IDOK, 0);
}

class TradeNoticeViewTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    ASSERT_TRUE(::IsWindow(frameWnd_));
    AfxGetApp()->m_pMainWnd = frame_;
    platform::test::PumpMessages();
  }
  void TearDown() override {
    if (CTradeNotifyListViewWnd::s_pWnd != nullptr) CTradeNotifyListViewWnd::s_pWnd->DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
    MainFrameTest::TearDown();
  }

  termtest::NoGreeksFrame* frame_ = nullptr;
};

TEST_F(TradeNoticeViewTest, TheMenuMessageOpensTheListAndTheSettingsDialogAppliesItsOptions) {
  ::SendMessage(frameWnd_, WM_TIV_SHOW_TRADE_NOTIFY_VIEW, 0, 0);
  CTradeNotifyListViewWnd* list = CTradeNotifyListViewWnd::s_pWnd;
  ASSERT_NE(nullptr, list);
  EXPECT_TRUE(list->IsWindowVisible());
  EXPECT_EQ(list->GetSafeHwnd(), ::GetActiveWindow());
  EXPECT_EQ(0u, list->GetHideTimer());
  EXPECT_EQ(1, list->GetKejaMode());

  ::SendMessage(frameWnd_, WM_TIV_SHOW_TRADE_NOTIFY_VIEW, 0, 0);  // the same window again
  EXPECT_EQ(list, CTradeNotifyListViewWnd::s_pWnd);

  dealpad::PrepareSettingsFolder(dealpad::OrderSetUserPath());
  ASSERT_TRUE(::WritePrivateProfileString("Order Info", "ViewKejaInfo", "0", ".\\SysFiles\\user\\OrderSet.ini"));
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, CloseSettings);
  ::SendMessage(frameWnd_, WM_TIV_OPEN_ORDER_SETUP, 0, 0);
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(0, list->GetKejaMode());
  EXPECT_EQ(6, list->GetGrid()->GetNumberCols());
}

}  // namespace
