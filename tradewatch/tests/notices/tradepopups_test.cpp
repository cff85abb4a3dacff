// The trade notices' pop-ups: the builder of each kind, its rows and texts, and one trade
// pop-up at a time stacked over the terminal's.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "tradewatch/notices.h"

namespace tradepopups_cases {

using namespace tradenotices;

TRADE_NOTIFY_ITEM Item(int kind) {
  TRADE_NOTIFY_ITEM item;
  item.nNoticeKind = kind;
  item.strOrderNo = "000123";
  std::memcpy(item.szSymbolName, "rb2705   ", 9);
  item.strAccount = "8001234";
  item.strAccountName = "一个很长很长很长的账户名称";
  item.strQty = "3";
  item.strPrice = "3,510.0";
  item.strKindText = "买入成交";
  item.clrKind = 0x0000FF;
  item.strMessage = "资金不足";
  return item;
}

std::vector<CString> Captions(CTivPopupControl* p) {
  std::vector<CString> out;
  for (int i = 2; i < p->GetItemCount(); ++i) out.push_back(p->GetItem(i)->GetCaption());  // past the title bar
  return out;
}

// The owner of the pop-ups: hands their notifications to the list, as the main frame does.
class COwner : public CWnd {
 public:
  COwner() { EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)); }
  ~COwner() override {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == XTPWM_POPUPCONTROL_NOTIFY) return CTivPopupControl::OnTivPopupControlNotify(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class TradePopups : public ::testing::Test {
 protected:
  void TearDown() override {
    CTivPopupControl::DelAllPopupControl();
    if (AfxGetApp() != nullptr) AfxGetApp()->m_pMainWnd = nullptr;
  }
};

TEST_F(TradePopups, EachKindGetsItsBuilder) {
  std::unique_ptr<CTradeNotifyPopupControl> accepted(CreateAcceptGoodNotifyPopup(Item(100)));
  EXPECT_EQ(CSize(220, 136), accepted->GetPopupSize());
  EXPECT_EQ(5, accepted->GetCellRowCount());
  EXPECT_DOUBLE_EQ(0.3499999940395355, accepted->GetColumn1Ratio());
  const std::vector<CString> a = Captions(accepted.get());
  ASSERT_EQ(8u, a.size());  // three labelled values and two notes
  EXPECT_STREQ("下单号 ", a[0]);
  EXPECT_STREQ("000123", a[1]);
  EXPECT_STREQ("8001234 一个很长很长很...", a[3]);  // 22 bytes
  EXPECT_STREQ("rb2705", a[5]);
  EXPECT_STREQ("传送完毕.", a[6]);
  EXPECT_EQ(0xFF0000u, accepted->GetItem(8)->GetTextColor());

  std::unique_ptr<CTradeNotifyPopupControl> exercise(CreateExecAcceptNotifyPopup(Item(106)));
  EXPECT_EQ(CSize(220, 121), exercise->GetPopupSize());
  EXPECT_EQ(0xFAB624u, exercise->GetItem(exercise->GetItemCount() - 1)->GetTextColor());

  std::unique_ptr<CTradeNotifyPopupControl> refused(CreateAcceptFailNotifyPopup(Item(202)));
  const std::vector<CString> r = Captions(refused.get());
  ASSERT_EQ(2u, r.size());
  EXPECT_STREQ("[取消订单接收错误]", r[0]);
  EXPECT_STREQ("资金不足", r[1]);
  EXPECT_EQ(81, refused->GetPopupSize().cy);
  EXPECT_GT(refused->GetPopupSize().cx, 20);

  TRADE_NOTIFY_ITEM empty = Item(300);
  empty.strQty.Empty();
  std::unique_ptr<CTradeNotifyPopupControl> fill(CreateContractNotifyPopup(empty));
  EXPECT_EQ(CSize(220, 157), fill->GetPopupSize());
  const std::vector<CString> f = Captions(fill.get());
  ASSERT_EQ(12u, f.size());  // every value, even an empty one
  EXPECT_STREQ("处理区分", f[6]);
  EXPECT_STREQ("买入成交", f[7]);
  EXPECT_EQ(0x0000FFu, fill->GetItem(2 + 7)->GetTextColor());
  EXPECT_STREQ("", f[9]);
}

TEST_F(TradePopups, OneTradePopupStackedOverOthers) {
  static bool app = [] {
    if (AfxGetApp() == nullptr) {
      static CWinApp* s_app = new CWinApp("TradePopupTest");  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      s_app->InitApplication();
    }
    return true;
  }();
  (void)app;
  COwner owner;
  AfxGetApp()->m_pMainWnd = &owner;
  auto* comm = new CTivPopupControl(101, CSize(300, 101), 1);
  CTivPopupControl::AddPopupControl(comm);
  TRADE_NOTIFY_ITEM first = Item(100), second = Item(101);
  ShowTradeNotifyPopup(&first);
  ShowTradeNotifyPopup(&second);
  ShowTradeNotifyPopup(nullptr);
  CPtrArray& list = *CTivPopupControl::GetPopupControlList();
  int trade = 0;
  CTivPopupControl* pTrade = nullptr;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    auto* p = static_cast<CTivPopupControl*>(list[i]);
    if (p->GetPopupControlKind() == kTradeNotifyPopupKind && p->GetPopupState() != xtpPopupStateClosed) {
      ++trade;
      pTrade = p;
    }
  }
  EXPECT_EQ(1, trade);
  ASSERT_NE(nullptr, pTrade);
  EXPECT_EQ(comm->GetAnchorRect().top, pTrade->GetPopupPos().y);
}

TEST_F(TradePopups, HeldWhileTheHostDefers) {
  std::vector<std::function<void()>> held;
  bool locked = true;
  SetPopupDeferral([&](std::function<void()> fn) {
    if (!locked) return false;
    held.push_back(std::move(fn));
    return true;
  });
  TRADE_NOTIFY_ITEM fill = Item(300);
  ShowTradeNotifyPopup(&fill);
  EXPECT_EQ(0, CTivPopupControl::GetPopupControlList()->GetSize());
  ASSERT_EQ(1u, held.size());
  locked = false;
  held[0]();
  ASSERT_EQ(1, CTivPopupControl::GetPopupControlList()->GetSize());
  EXPECT_EQ(kTradeNotifyPopupKind,
            static_cast<CTivPopupControl*>(CTivPopupControl::GetPopupControlList()->GetAt(0))->GetPopupControlKind());
  SetPopupDeferral({});
}

}  // namespace tradepopups_cases
