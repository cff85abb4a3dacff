// The main frame and the order settings: 1611 opens the settings dialog modally and never
// a second one while it is open, and a basket whose frames leave the choice to the user's
// settings is confirmed only when "EnterWnd" asks for it.
#include <gtest/gtest.h>

#include <cstring>

#include "core/mainframe/mainframe.h"
#include "dealpad/confirm.h"
#include "dealpad/orderset.h"
#include "platform/testing/display.h"
#include "support/mainframe_fixture.h"
#include "symboltable/symboltable.h"

namespace {

template <class T>
HWND FindOwnDialog() {
  HWND found = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM lParam) -> BOOL {
        if (dynamic_cast<T*>(CWnd::FromHandlePermanent(hwnd)) == nullptr) return TRUE;
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

struct SetupScript {
  HWND frame = nullptr;
  int opened = 0;
  int createdDuring = 0;
  bool basketShown = false;
};
SetupScript* g_setupScript = nullptr;

void CALLBACK SetupTick(HWND, UINT, UINT_PTR, DWORD) {
  if (g_setupScript == nullptr) return;
  if (HWND hBasket = FindOwnDialog<COrderPackageConfirm>()) {
    g_setupScript->basketShown = true;
    ::SendMessage(hBasket, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  HWND hDlg = FindOwnDialog<COrderSetupDlg>();
  if (hDlg == nullptr || !::IsWindowVisible(hDlg)) return;
  ++g_setupScript->opened;
  g_setupScript->createdDuring = COrderSetupDlg::m_bCreate;
  // A second request while the dialog is open opens nothing and returns at once.
  ::SendMessage(g_setupScript->frame, WM_TIV_OPEN_ORDER_SETUP, 0, 0);
  ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
}

class OrderSetupTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    ASSERT_TRUE(::IsWindow(frameWnd_));
    platform::test::PumpMessages();
    script_.frame = frameWnd_;
    g_setupScript = &script_;
    timer_ = ::SetTimer(nullptr, 0, 20, SetupTick);
  }
  void TearDown() override {
    ::KillTimer(nullptr, timer_);
    g_setupScript = nullptr;
    MainFrameTest::TearDown();
  }

  termtest::NoGreeksFrame* frame_ = nullptr;
  SetupScript script_;
  UINT_PTR timer_ = 0;
};

TEST_F(OrderSetupTest, OpensOneModalDialogAtATime) {
  EXPECT_EQ(::SendMessage(frameWnd_, WM_TIV_OPEN_ORDER_SETUP, 0, 0), 0);
  EXPECT_EQ(script_.opened, 1);
  EXPECT_EQ(script_.createdDuring, 1);
  EXPECT_EQ(COrderSetupDlg::m_bCreate, 0);
  ORDERSET_COMMON set{};
  set.nEnterWnd = 7;
  COrderSetupDlg::LoadCommonSetting(set);
  EXPECT_EQ(set.nEnterWnd, 1) << "OK wrote the shown values";
  EXPECT_EQ(::GetPrivateProfileInt("Order Info", "Tab Page", -1, ".\\SysFiles\\user\\OrderSet.ini"), 0);
}

TEST_F(OrderSetupTest, BasketAsksOnlyWhenTheSettingsSaySo) {
  CODE_TABLE code;
  std::memset(&code, 0, sizeof code);
  std::strcpy(code.szCode, "IF2701");
  code.cInstKind = '4';
  code.cTickDecimals = '1';
  code.nMaxLimitOrderVolume = 10;
  ORDER_COMMONFRAME first, second;
  CPtrArray orders;
  for (ORDER_COMMONFRAME* f : {&first, &second}) {
    f->Init();
    f->nOrderKind = ORDERKIND_BUY_OPEN;
    f->cConfirmMode = '1';  // as the user's settings say
    f->nQty = 1;
    f->pCodeTable = &code;
    orders.Add(f);
  }
  // No settings file: "EnterWnd" falls back to 1 and the basket is shown.
  EXPECT_EQ(::SendMessage(frameWnd_, WM_TIV_SEND_ORDER_LIST, 0, reinterpret_cast<LPARAM>(&orders)), 0);
  EXPECT_TRUE(script_.basketShown);

  script_.basketShown = false;
  dealpad::PrepareSettingsFolder(dealpad::OrderSetUserPath());
  ASSERT_TRUE(::WritePrivateProfileString("Order Info", "EnterWnd", "0", ".\\SysFiles\\user\\OrderSet.ini"));
  EXPECT_EQ(::SendMessage(frameWnd_, WM_TIV_SEND_ORDER_LIST, 0, reinterpret_cast<LPARAM>(&orders)), 1);
  EXPECT_FALSE(script_.basketShown);
  EXPECT_EQ(first.cConfirmMode, '0') << "sent without asking";
}

}  // namespace
