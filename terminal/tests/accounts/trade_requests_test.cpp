// The trade-request path of the main window (3574): to the connection thread when the
// connection is up, otherwise a local refusal that comes back through the trade drain.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/accounts/account_data.h"
#include "core/connection/connection_list.h"
#include "core/connection/poll_routing.h"
#include "gateway/commthread.h"
#include "support/mainframe_fixture.h"

namespace {

class IdleThread : public CCommThread {
 public:
  IdleThread() : CCommThread(CONN_KIND_CTPAPI, 1) {
    m_pDataMan = new CCommDataDataMan;
    m_pAutoMan = new CCommAutoDataMan;
    m_pTradeMan = new CCommTradeDataMan;
  }
  std::vector<int> sent;  // TR codes handed to the thread
  int SendTradePacket(const REQ_TRADE* pFrame, int) override {
    sent.push_back(pFrame->nTrCode);
    return 1;
  }
};

class DrainFrame : public termtest::NoGreeksFrame {
 public:
  struct Trade {
    RCV_TRADE rec;
    std::string body;
  };
  std::vector<Trade> trades;

 protected:
  LRESULT OnRcvTrade(WPARAM wParam, LPARAM) {
    Trade t;
    std::memcpy(&t.rec, reinterpret_cast<void*>(wParam), sizeof t.rec);
    t.body.assign(reinterpret_cast<char*>(t.rec.pBody), t.rec.nBodyLen);
    trades.push_back(t);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DrainFrame, termtest::NoGreeksFrame)
  ON_MESSAGE(WM_TIV_RCV_TRADE, &DrainFrame::OnRcvTrade)
END_MESSAGE_MAP()

class AcctTradePathTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new DrainFrame;
    Load(frame_);
    entry_ = new CONNECTION_ENTRY;
    entry_->nKind = CONN_KIND_CTPAPI;
    entry_->nDeviceNo = 1;
    entry_->pThread = &thread_;
    if (entry_->pTrayIcon != nullptr) entry_->pTrayIcon->m_strName = "交易";
    frame_->m_ConnList.Add(entry_);
  }
  void TearDown() override {
    entry_->pThread = nullptr;
    MainFrameTest::TearDown();
  }
  IdleThread thread_;
  DrainFrame* frame_ = nullptr;
  CONNECTION_ENTRY* entry_ = nullptr;
};

TEST_F(AcctTradePathTest, RequestsGoToTheThreadOrAreRefusedLocally) {
  struct Case {
    int nState;
    char cQuoteOnly;
    LRESULT nAnswer;
    bool bToThread;
    int nLocalCode;  // 0: none
    const char* text;
  };
  const Case cases[] = {
      {CONN_CONNECTED, 'N', 1, true, 0, ""},
      {CONN_PASSWORD_EXPIRED, 'N', 1, true, 0, ""},
      {CONN_CONNECTED, 'Y', 1, false, 1000005, "在行情模式无法下单或账号检查."},
      {CONN_LOST, 'N', 1, false, 1000100, "未连接交易服务器."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nState);
    entry_->nState = c.nState;
    frame_->m_LoginInfo.cQuoteOnly = c.cQuoteOnly;
    thread_.sent.clear();
    frame_->trades.clear();
    REQ_TRADE req;
    BYTE body[118];
    ACCT_CHECK_FIELDS f;
    f.strBroker = "9999";
    f.strAccount = "acc1";
    BuildAccountCheck(req, body, '0', reinterpret_cast<HWND>(0x42), frame_->GetSafeHwnd(), 3, f, "pw", 110);
    EXPECT_EQ(frame_->SendMessage(WM_TIV_SEND_TRADE, reinterpret_cast<WPARAM>(&req), 0), c.nAnswer);
    EXPECT_EQ(thread_.sent.size(), c.bToThread ? 1u : 0u);
    frame_->OnPollTick();
    if (c.nLocalCode == 0) {
      EXPECT_TRUE(frame_->trades.empty());
      continue;
    }
    ASSERT_EQ(frame_->trades.size(), 1u);
    const RCV_TRADE& r = frame_->trades[0].rec;
    EXPECT_EQ(r.nResult, c.nLocalCode);
    EXPECT_EQ(r.nTrCode, 52010);
    EXPECT_EQ(r.nValue3, 3) << "the row comes back";
    EXPECT_EQ(std::string(r.szReqTag, 9), "000000042");
    EXPECT_EQ(frame_->trades[0].body, c.text);
  }
  // A kind without a connection is not taken.
  REQ_TRADE other;
  InitTradeRequest(other);
  std::memset(other.szHead0, 0, 4);
  EXPECT_EQ(frame_->SendMessage(WM_TIV_SEND_TRADE, reinterpret_cast<WPARAM>(&other), 0), 0);
}

}  // namespace
