// A basket sent with 3526 that asks for confirmation: the main frame shows the basket
// confirmation of order entry and sends the orders only when the user accepts.
#include <gtest/gtest.h>

#include <cstring>

#include "core/mainframe/mainframe.h"
#include "dealpad/confirm.h"
#include "platform/testing/display.h"
#include "support/mainframe_fixture.h"
#include "symboltable/symboltable.h"

namespace {

struct BasketScript {
  bool accept = false;
  int rows = -1;
  bool sawDialog = false;
};
BasketScript* g_basketScript = nullptr;

BOOL CALLBACK FindBasket(HWND hwnd, LPARAM lParam) {
  if (dynamic_cast<COrderPackageConfirm*>(CWnd::FromHandlePermanent(hwnd)) != nullptr) {
    *reinterpret_cast<HWND*>(lParam) = hwnd;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK BasketTick(HWND, UINT, UINT_PTR, DWORD) {
  HWND hDlg = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindBasket, reinterpret_cast<LPARAM>(&hDlg));
  if (hDlg == nullptr || g_basketScript == nullptr || g_basketScript->sawDialog) return;
  g_basketScript->sawDialog = true;
  auto* dlg = dynamic_cast<COrderPackageConfirm*>(CWnd::FromHandlePermanent(hDlg));
  g_basketScript->rows = static_cast<int>(dlg->Grid().GetNumberRows());
  ::SendMessage(hDlg, WM_COMMAND, g_basketScript->accept ? IDOK : IDCANCEL, 0);
}

class OrderListConfirmTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    ASSERT_TRUE(::IsWindow(frameWnd_));
    platform::test::PumpMessages();
    std::memset(&code_, 0, sizeof code_);
    std::strcpy(code_.szCode, "IF2701");
    std::strcpy(code_.szName, "IF2701");
    code_.cInstKind = '4';
    code_.cTickDecimals = '1';
    code_.nMaxLimitOrderVolume = 10;
    for (ORDER_COMMONFRAME* f : {&first_, &second_}) {
      f->Init();
      f->nOrderKind = ORDERKIND_BUY_OPEN;
      f->cConfirmMode = '2';  // always confirm
      std::memcpy(f->szAccountNo, "12345", 5);
      f->nQty = 15;
      f->pCodeTable = &code_;
      orders_.Add(f);
    }
  }
  LRESULT SendList(BasketScript& script) {
    g_basketScript = &script;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, BasketTick);
    const LRESULT result = ::SendMessage(frameWnd_, WM_TIV_SEND_ORDER_LIST, 0, reinterpret_cast<LPARAM>(&orders_));
    ::KillTimer(nullptr, timer);
    g_basketScript = nullptr;
    return result;
  }

  termtest::NoGreeksFrame* frame_ = nullptr;
  CODE_TABLE code_;
  ORDER_COMMONFRAME first_, second_;
  CPtrArray orders_;
};

TEST_F(OrderListConfirmTest, DeclinedBasketIsNotSentAndAcceptedOneIs) {
  BasketScript decline;
  EXPECT_EQ(SendList(decline), 0);
  EXPECT_TRUE(decline.sawDialog);
  EXPECT_EQ(decline.rows, 4) << "15 at a maximum of 10, twice";
  EXPECT_EQ(first_.cConfirmMode, '2') << "nothing was sent";

  BasketScript accept;
  accept.accept = true;
  EXPECT_EQ(SendList(accept), 1);
  EXPECT_TRUE(accept.sawDialog);
  EXPECT_EQ(first_.cConfirmMode, '0') << "sent without asking again";
  EXPECT_EQ(second_.cConfirmMode, '0');
}

}  // namespace
