// A trade notice delivered to the listeners and the requesting window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "tradewatch/tradeconvert.h"

namespace delivery_cases {

using namespace tradeconvert;

class CNoticeWnd : public CWnd {
 public:
  CNoticeWnd() { EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "listener", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)); }
  ~CNoticeWnd() override {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
  }
  std::vector<int> results;
  std::vector<std::string> texts;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_TIV_NOTIFY_TRADE) return CWnd::WindowProc(message, wParam, lParam);
    const auto* h = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
    results.push_back(int{h->nResult});
    texts.emplace_back(reinterpret_cast<const char*>(lParam), static_cast<size_t>(h->nDataLen));
    return 1;
  }
};

TEST(NoticeDelivery, RefusalGoesPreparedToTheRequesterAndNormalToTheOthers) {
  CNoticeWnd a, req, b;
  TRADE_NOTIFY_HEADER head{};
  head.nReqWnd = gateway::HandleToInt(req.GetSafeHwnd());
  const char data[] = "RECORD";
  head.nDataLen = 6;
  const std::vector<HWND> listeners = {a.GetSafeHwnd(), req.GetSafeHwnd(), b.GetSafeHwnd(), req.GetSafeHwnd()};
  EXPECT_EQ(DeliverNotice(listeners, nullptr, head, data, TRUE, "refused: margin"), 3);
  ASSERT_EQ(req.results.size(), 1u);
  EXPECT_EQ(req.results[0], -1);
  EXPECT_EQ(req.texts[0], "refused: margin");
  ASSERT_EQ(b.results.size(), 1u);  // the delivery goes on after the requester
  EXPECT_EQ(b.texts[0], "RECORD");
  EXPECT_EQ(a.texts[0], "RECORD");
}

TEST(NoticeDelivery, RequesterOutsideTheListGoneWindowsAndTheOwnWindow) {
  auto gone = std::make_unique<CNoticeWnd>();
  const HWND hGone = gone->GetSafeHwnd();
  gone.reset();
  CNoticeWnd self, req, other;
  TRADE_NOTIFY_HEADER head{};
  head.nReqWnd = gateway::HandleToInt(req.GetSafeHwnd());
  head.nResult = 1;
  head.nDataLen = 2;
  EXPECT_EQ(DeliverNotice({hGone, self.GetSafeHwnd(), other.GetSafeHwnd()}, self.GetSafeHwnd(), head, "ok", FALSE, ""),
            2);
  EXPECT_TRUE(self.results.empty());
  ASSERT_EQ(req.results.size(), 1u);  // afterwards, as it was no listener
  EXPECT_EQ(req.texts[0], "ok");
  EXPECT_EQ(other.results.size(), 1u);

  req.DestroyWindow();  // a requester that has gone: the listeners still get it
  EXPECT_EQ(DeliverNotice({self.GetSafeHwnd(), other.GetSafeHwnd()}, self.GetSafeHwnd(), head, "ok", TRUE, "x"), 2);
  EXPECT_EQ(self.results.size(), 1u);
}

}  // namespace delivery_cases
