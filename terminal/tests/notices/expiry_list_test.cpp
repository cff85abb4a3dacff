// The expiry list: which positions it lists, the account-by-account queries with their
// time-out, answers that belong to nobody, and the column widths kept between runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit/passwordstore.h"
#include "basekit/screenmsg.h"
#include "core/mainframe/mainframe.h"
#include "gateway/commdef.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;

namespace {

const std::string g_distDir = fs::current_path().string();

// The local time of a day at noon, in the zone the test sets.
time_t Noon(int y, int m, int d) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}


TEST(NoticeExpiry, SevenDaysBeforeExpiryAndAfter) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "Asia/Shanghai", 1);
  tzset();
  const time_t now = Noon(2026, 12, 15);
  const struct {
    int date;
    BOOL listed;
  } cases[] = {
      {20261222, TRUE},   // exactly seven days on
      {20261223, FALSE},  // eight days on
      {20261215, TRUE},   {20261201, TRUE},  // expires today; expired
      {20270105, FALSE},  {18991231, FALSE}, {20261301, FALSE}, {20261232, FALSE}, {20261200, FALSE}, {0, FALSE},
  };
  for (const auto& c : cases) EXPECT_EQ(notice::IsExpiryListed(c.date, now), c.listed) << c.date;
  // Across the turn of the year and at the last second of a day.
  EXPECT_TRUE(notice::IsExpiryListed(20270103, Noon(2026, 12, 27)));
  EXPECT_FALSE(notice::IsExpiryListed(20270103, Noon(2026, 12, 26) + 11 * 3600 + 59 * 60 + 59));
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}


constexpr int kHeadSize = 87;
constexpr int kEntrySize = 328;

struct Position {
  const char* symbol;
  char dir;
  int qty;
};

// Answers the account table and takes the position queries (optionally answering one
// inside the request, as the trade manager's ledger may).
class FakeFrame : public CWnd {
 public:
  struct Query {
    int nReqWnd, nTr, nBodyLen;
    std::string broker, user, body;
  };
  std::vector<Query> queries;
  ACCOUNT_TABLE table{0, nullptr};
  std::vector<ACCOUNT_RECORD> records;
  LRESULT nAnswer = 3;
  std::vector<Position> answerInside;  // non-empty: answer the next query at once
  std::vector<int> registrations;      // data of each request code 6
  FakeFrame() { CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 100, 100, 800, 500, nullptr, nullptr); }
  ~FakeFrame() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  void AddAccount(const char* acc, const char* name, const char* password, const char* broker) {
    ACCOUNT_RECORD r;
    r.Init();
    std::memcpy(r.szAccNo, acc, std::strlen(acc));
    std::memcpy(r.szAccName, name, std::strlen(name));
    passwordstore::Set(passwordstore::AccountName(acc), password, std::strlen(password));  // as the terminal keeps it
    std::memcpy(r.szBrokerID, broker, std::strlen(broker));
    records.push_back(r);
    table.nCount = (int)records.size();
    table.pRecords = records.data();
  }
  static std::vector<BYTE> Head(HWND hReq, int nTr, int nResult, int nFlag, const char* broker, const char* investor,
                                int nLen) {
    std::vector<BYTE> h(kHeadSize, 0);
    const int wnd = gateway::HandleToInt(hReq);
    std::memcpy(&h[24], &wnd, 4);
    std::memcpy(&h[36], &nFlag, 4);
    std::memcpy(&h[40], &nTr, 4);
    std::memcpy(&h[48], &nResult, 4);
    std::memcpy(&h[56], broker, std::strlen(broker));
    std::memcpy(&h[67], investor, std::strlen(investor));
    std::memcpy(&h[83], &nLen, 4);
    return h;
  }
  static std::vector<BYTE> Data(const std::vector<Position>& list) {
    std::vector<BYTE> d(4 + list.size() * kEntrySize, 0);
    const int n = (int)list.size();
    std::memcpy(d.data(), &n, 4);
    for (size_t i = 0; i < list.size(); ++i) {
      BYTE* e = &d[4 + i * kEntrySize];
      std::memcpy(e, list[i].symbol, std::strlen(list[i].symbol));
      e[55] = (BYTE)list[i].dir;
      std::memcpy(e + 64, &list[i].qty, 4);
    }
    return d;
  }
  static LRESULT Answer(HWND hWnd, const char* broker, const char* investor, const std::vector<Position>& list,
                        int nResult = 0, int nFlag = 0, int nTr = 52001, HWND hReq = nullptr) {
    auto data = Data(list);
    auto head = Head(hReq ? hReq : hWnd, nTr, nResult, nFlag, broker, investor, (int)data.size());
    return ::SendMessage(hWnd, WM_TIV_NOTIFY_TRADE, (WPARAM)head.data(), (LPARAM)data.data());
  }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_GET_ACCOUNT_TABLE) return (LRESULT)&table;
    if (nMsg == WM_TIV_MAINFRAME_REQUEST) {
      auto* pReq = reinterpret_cast<MAINFRAME_REQUEST*>(lParam);
      if (pReq->nRequestCode == 6 && pReq->pData != nullptr) registrations.push_back(*(int*)pReq->pData);
      return 1;
    }
    if (nMsg == WM_TIV_SEND_ORDER) {
      auto* req = reinterpret_cast<REQ_TRADE*>(lParam);
      queries.push_back({req->nReqWnd, req->nTrCode, req->nBodyLen,
                         std::string(req->szBrokerID, strnlen(req->szBrokerID, sizeof req->szBrokerID)),
                         std::string(req->szUserID, strnlen(req->szUserID, sizeof req->szUserID)),
                         std::string((const char*)req->pBody, (size_t)req->nBodyLen)});
      if (!answerInside.empty()) {
        std::vector<Position> list;
        list.swap(answerInside);
        Answer(gateway::IntToHandle(req->nReqWnd), req->szBrokerID, req->szUserID, list);
      }
      return nAnswer;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

class TestExpWnd : public CExpNotifyWnd {
 public:
  using CExpNotifyWnd::CExpNotifyWnd;
  time_t tNow = 0;
  time_t Now() const override { return tNow; }
};

class NoticeExpiryTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    const char* old = std::getenv("TZ");
    hadZone_ = old != nullptr;
    zone_ = old ? old : "";
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    const fs::path tables = fs::path(g_distDir) / "Table";
    if (!fs::exists(tables / "CFFEX.mst")) GTEST_SKIP() << "the demo code tables are not built (instrument_tables)";
    fs::copy(tables, folder_->File("Table"), fs::copy_options::recursive);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
    frame_.AddAccount("800123", "张三", "secret", "9999");
    frame_.AddAccount("800456", "李四", "", "9999");  // no saved password: not asked
    frame_.AddAccount("800789", "王五", "pw", "8888");
  }
  void TearDown() override {
    if (CExpNotifyWnd::s_pWnd != nullptr) CExpNotifyWnd::s_pWnd->DestroyWindow();
    CCodeTableMan::ResetCodeTableOnMemory();
    if (hadZone_)
      setenv("TZ", zone_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    MainFrameTest::TearDown();
  }
  TestExpWnd* Make(time_t now) {
    auto* p = new TestExpWnd(&frame_);
    p->tNow = now;
    CExpNotifyWnd::s_pWnd = p;
    EXPECT_TRUE(p->CreateWnd());
    return p;
  }
  FakeFrame frame_;
  bool hadZone_ = false;
  std::string zone_;
};

TEST_F(NoticeExpiryTest, AccountsAreAskedOneAfterTheOtherAndNearExpiriesListed) {
  TestExpWnd* pWnd = Make(Noon(2026, 12, 11));
  const HWND hWnd = pWnd->GetSafeHwnd();
  ASSERT_EQ(frame_.queries.size(), 1u);
  const auto& q = frame_.queries[0];
  EXPECT_EQ(q.nTr, 52001);
  EXPECT_EQ(q.nReqWnd, gateway::HandleToInt(hWnd));
  EXPECT_EQ(q.nBodyLen, 55);
  EXPECT_EQ(q.broker, "9999");
  EXPECT_EQ(q.user, "800123");
  EXPECT_EQ(q.body, std::string("9999", 4) + std::string(7, '\0') + "800123" + std::string(55 - 17, '\0'));
  EXPECT_EQ(pWnd->GetTimerID(), kExpNotifyTimer);
  EXPECT_FALSE(pWnd->RefreshButton().IsWindowEnabled());
  EXPECT_FALSE(pWnd->IsWindowVisible());

  // An answer for another window, and one of another transaction, change nothing.
  EXPECT_EQ(FakeFrame::Answer(hWnd, "9999", "800123", {{"IF2612", '2', 2}}, 0, 0, 52001, frame_.GetSafeHwnd()), 0);
  EXPECT_EQ(pWnd->GetQueueLength(), 2);
  // The head's answer: IF2612 (7 days on) listed, cu2702 (far) not, a zero position not.
  FakeFrame::Answer(hWnd, "9999", "800123", {{"IF2612", '2', 2}, {"cu2702", '3', 5}, {"IC2612", '3', 0}, {"zz999", '2', 1}});
  ASSERT_EQ(pWnd->GetRowCount(), 1);
  EXPECT_EQ(pWnd->GetRow(0).strSymbol, "300股指2612");
  EXPECT_EQ(pWnd->GetRow(0).nExpiry, 20261218);
  ASSERT_EQ(frame_.queries.size(), 2u);
  EXPECT_EQ(frame_.queries[1].user, "800789");
  EXPECT_EQ(frame_.queries[1].broker, "8888");

  // A second answer for the first account no longer matches the head: ignored, but the
  // time-out of the head's query stops with it.
  EXPECT_EQ(FakeFrame::Answer(hWnd, "9999", "800123", {{"IH2612", '3', 4}}), 0);
  EXPECT_EQ(pWnd->GetRowCount(), 1);
  EXPECT_EQ(pWnd->GetQueueLength(), 1);
  EXPECT_EQ(pWnd->GetTimerID(), 0u);
  // A refusal with the flag word 1 keeps the head waiting; the time-out drops it.
  EXPECT_EQ(FakeFrame::Answer(hWnd, "8888", "800789", {}, 90, 1), 1);
  EXPECT_EQ(pWnd->GetQueueLength(), 1);
  pWnd->SendMessage(WM_TIMER, kExpNotifyTimer, 0);
  EXPECT_EQ(pWnd->GetQueueLength(), 0);
  EXPECT_TRUE(pWnd->IsWindowVisible());  // it has a row
  EXPECT_TRUE(pWnd->RefreshButton().IsWindowEnabled());

  CExpNotifyGrid& grid = pWnd->Grid();
  ASSERT_EQ(grid.GetNumberRows(), 1);
  EXPECT_STREQ(grid.QuickGetText(1, 0), "张三");
  EXPECT_STREQ(grid.QuickGetText(2, 0), "300股指2612");
  EXPECT_STREQ(grid.QuickGetText(3, 0), "买入");
  EXPECT_STREQ(grid.QuickGetText(5, 0), "2026/12/18");
  EXPECT_STREQ(grid.QuickGetText(6, 0), "CFFEX");

  // One day earlier the same position is eight days from expiry.
  pWnd->tNow = Noon(2026, 12, 10);
  pWnd->Restart();
  EXPECT_EQ(pWnd->GetRowCount(), 0);
  FakeFrame::Answer(hWnd, "9999", "800123", {{"IF2612", '2', 2}});
  EXPECT_EQ(pWnd->GetRowCount(), 0);
}

TEST_F(NoticeExpiryTest, AnAnswerInsideTheRequestIsKeptBeforeTheGridExists) {
  frame_.answerInside = {{"cu2612", '3', 7}};
  TestExpWnd* pWnd = Make(Noon(2026, 12, 15));
  // The first account was answered inside its request, the second asked right after.
  ASSERT_EQ(frame_.queries.size(), 2u);
  ASSERT_EQ(pWnd->GetRowCount(), 1);
  ASSERT_EQ(pWnd->Grid().GetNumberRows(), 1);
  EXPECT_STREQ(pWnd->Grid().QuickGetText(3, 0), "卖出");
  EXPECT_EQ(pWnd->GetTimerID(), kExpNotifyTimer);  // the second account's query runs
}

TEST_F(NoticeExpiryTest, NoSavedPasswordMeansNoQueryAndTheCommandShowsTheEmptyList) {
  frame_.records.clear();
  frame_.AddAccount("800456", "李四", "", "9999");
  TestExpWnd* pWnd = Make(Noon(2026, 12, 15));
  EXPECT_TRUE(frame_.queries.empty());
  EXPECT_EQ(pWnd->GetTimerID(), 0u);
  EXPECT_FALSE(pWnd->IsWindowVisible());
  pWnd->SetShownOnDemand(1);
  pWnd->Restart();
  EXPECT_TRUE(pWnd->IsWindowVisible());
}

TEST_F(NoticeExpiryTest, ColumnWidthsAndTheOnTopChoiceComeBackAfterARestart) {
  TestExpWnd* pWnd = Make(Noon(2026, 12, 15));
  EXPECT_EQ(pWnd->Grid().GetColWidth(2), 100);
  EXPECT_TRUE(pWnd->GetExStyle() & WS_EX_TOPMOST);
  pWnd->Grid().SetColWidth(2, 150);
  pWnd->DestroyWindow();
  EXPECT_EQ(CExpNotifyWnd::s_pWnd, nullptr);
  EXPECT_EQ(frame_.registrations, (std::vector<int>{1, 0}));  // in the frame's window list while it lives
  const std::string ini = folder_->Read("SysFiles/User/ExpNotify.ini");
  EXPECT_NE(ini.find("newWidth2=150"), std::string::npos) << ini;
  EXPECT_NE(ini.find("ViewWndTopMost=1"), std::string::npos) << ini;
  std::string off = ini;
  off.replace(off.find("ViewWndTopMost=1"), 16, "ViewWndTopMost=0");
  folder_->Write("SysFiles/User/ExpNotify.ini", off);
  pWnd = Make(Noon(2026, 12, 15));
  EXPECT_EQ(pWnd->Grid().GetColWidth(2), 150);
  EXPECT_FALSE(pWnd->GetExStyle() & WS_EX_TOPMOST);
}

TEST_F(NoticeExpiryTest, ScreenshotOfTheDemoInstrumentsNearExpiry) {
  TestExpWnd* pWnd = Make(Noon(2026, 12, 15));
  const HWND hWnd = pWnd->GetSafeHwnd();
  FakeFrame::Answer(hWnd, "9999", "800123", {{"IF2612", '2', 2}, {"cu2612", '3', 5}, {"sc2701", '2', 1}, {"cu2702", '2', 9}});
  FakeFrame::Answer(hWnd, "8888", "800789", {{"nr2612", '3', 3}, {"IH2612", '2', 1}});
  // sc2701 (16 days on) and cu2702 are not near expiry.
  ASSERT_EQ(pWnd->GetRowCount(), 4);
  EXPECT_TRUE(pWnd->IsWindowVisible());
  // Its bottom-right corner at the bottom-right of the frame's client area.
  CRect client, rc;
  frame_.GetClientRect(&client);
  frame_.ClientToScreen(&client);
  pWnd->GetWindowRect(&rc);
  EXPECT_EQ(rc.BottomRight(), client.BottomRight());
  platform::test::PumpMessages();
  const std::string dir = g_distDir + "/screenshots/terminal/notices";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, dir + "/expiry_list.png"));
}


}  // namespace
