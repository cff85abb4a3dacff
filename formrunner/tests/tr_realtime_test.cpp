// Real-time TRs: registration following the symbols the replies show, pushes matched to
// the symbol by its whole code, the first quote's kind, batches coalesced per symbol, and
// the screen's real-time thread.
#include "tr_test_support.h"

namespace {

using trtest::CTrControl;
using trtest::Field;
using trtest::TrTest;

class TrRealtimeTest : public TrTest {
 protected:
  void SetUp() override {
    TrTest::SetUp();
    // TR 2: two symbol codes outside groups and a price.
    Table("T0002.tbl",
          "<TR Type='0' Server='1' Encryption='0' Transmission='1130'><O Kind='Out'>"
          "<Data ID='1' Unique='1' type='1' Size='13' perUnit='5'/>"
          "<Data ID='1' Unique='2' type='1' Size='13' perUnit='5'/>"
          "<Data ID='902' Unique='3' type='1' Size='8' perUnit='1'/></O></TR>");
    // The quote kind: a head, the 31-character code and a price text.
    Table("A50000.tbl",
          "<TR Type='0' Server='3' Encryption='0' Transmission='1'><O Kind='Out'>"
          "<Data ID='900' Unique='1' type='1' Size='8' perUnit='0'/>"
          "<Data ID='901' Unique='2' type='1' Size='31' perUnit='5'/>"
          "<Data ID='902' Unique='3' type='6' Size='16' perUnit='1'/></O></TR>");
    host_.symbols = {{"cu2701", "SHFE", 2, 0}, {"ag2712", "SHFE", 0, 0}, {"IO2501-C-4000", "CFFEX", 1, 0},
                     {"IO2501", "CFFEX", 1, 0}};
  }
  BOOL Show(CBaseTRManager& manager, const std::string& a, const std::string& b, const std::string& price = "1") {
    const std::string reply = Field(a, 13) + Field(b, 13) + Field(price, 8);
    return manager.ReceiveData(1130, reinterpret_cast<const BYTE*>(reply.data()), static_cast<int>(reply.size()),
                               FALSE);
  }
  static std::string Push(const std::string& code, const std::string& price) {
    return Field("RT", 8) + Field(code, 31) + Field(price, 16);
  }
  static BOOL Apply(CBaseTRManager& manager, const std::string& record, int nTR = 50000) {
    formrunner::AUTO_RCV_INFO head{0, nTR, reinterpret_cast<BYTE*>(const_cast<char*>(record.data()))};
    return manager.ReceiveAutoRecord(&head, static_cast<int>(record.size()));
  }
  static CRealDataThread::Record* Queued(const std::string& record, int nTR = 50000) {
    auto* queued = new CRealDataThread::Record;
    queued->data.assign(record.begin(), record.end());
    queued->head = {0, nTR, queued->data.data()};
    return queued;
  }
  static std::string Key(const std::string& exchange, const std::string& code) {
    return Field(exchange, 9) + Field(code, 31) + " ";
  }
};

TEST_F(TrRealtimeTest, RegistrationFollowsTheSymbolsShown) {
  CBaseTRManager manager(&screen_);
  manager.AddAutoTR(50000);
  CTrControl price(2, 0, 3, 902);
  manager.AddControl(&price);
  ASSERT_TRUE(Show(manager, "ag2712", "cu2701"));
  ASSERT_EQ(host_.registrations.size(), 1u);
  EXPECT_TRUE(host_.registrations[0].on);
  EXPECT_EQ(host_.registrations[0].keys, (std::vector<std::string>{Key("SHFE", "ag2712"), Key("SHFE", "cu2701")}));
  EXPECT_EQ(host_.registrations[0].masks, (std::vector<DWORD>{1, 1})) << "transmission code 1: the gateway's quote bit";
  EXPECT_EQ(host_.registrations[0].mode, 3) << "the first real-time TR's Server";

  // A and B after B and C: C goes, A comes, B stays.
  host_.registrations.clear();
  ASSERT_TRUE(Show(manager, "IO2501", "ag2712"));
  ASSERT_EQ(host_.registrations.size(), 2u);
  EXPECT_FALSE(host_.registrations[0].on);
  EXPECT_EQ(host_.registrations[0].keys, std::vector<std::string>{Key("SHFE", "cu2701")});
  EXPECT_TRUE(host_.registrations[1].on);
  EXPECT_EQ(host_.registrations[1].keys, std::vector<std::string>{Key("CFFEX", "IO2501")});

  host_.registrations.clear();
  manager.UnregisterAll();
  ASSERT_EQ(host_.registrations.size(), 1u);
  EXPECT_EQ(host_.registrations[0].keys.size(), 2u);

  // Without a real-time TR the keys are dropped without calling the host.
  host_.registrations.clear();
  CBaseTRManager plain(&screen_);
  CTrControl other(2, 0, 3);
  CBaseTREntity* entity = plain.AddControl(&other);
  ASSERT_TRUE(Show(plain, "ag2712", "cu2701"));
  entity->InitOutput("", TRUE);
  plain.UnregisterAll();
  EXPECT_TRUE(host_.registrations.empty());
}

TEST_F(TrRealtimeTest, PushesMatchTheWholeCode) {
  CBaseTRManager manager(&screen_);
  manager.AddAutoTR(50000);
  CTrControl price(2, 0, 3, 902);
  manager.AddControl(&price);
  ASSERT_TRUE(Show(manager, "IO2501-C-4000", "cu2701"));
  EXPECT_TRUE(Apply(manager, Push("cu2701", "74230")));
  EXPECT_EQ(price.Text(), "74230.00");
  // "IO2501" is not "IO2501-C-4000": no shown symbol takes it, no value reaches the control.
  EXPECT_TRUE(Apply(manager, Push("IO2501", "1.5")));
  EXPECT_EQ(price.Text(), "74230.00");
  EXPECT_EQ(price.GetAutoRow(), -1);
  EXPECT_TRUE(Apply(manager, Push("IO2501-C-4000", "88.5")));
  EXPECT_EQ(price.Text(), "88.5");
  // The first quote after a registration comes as 50002 and goes to the quote TR.
  EXPECT_TRUE(Apply(manager, Push("cu2701", "74240"), formrunner::kRealtimeFirstQuoteTR));
  EXPECT_EQ(price.Text(), "74240.00");
  EXPECT_FALSE(Apply(manager, Push("cu2701", "1"), 50003)) << "no entity takes it";
  // The script keeps a record from every control.
  screen_.autoUpdateAnswer = 1;
  screen_.events.clear();
  Apply(manager, Push("cu2701", "99999"));
  EXPECT_EQ(price.Text(), "74240.00");
  EXPECT_EQ(screen_.events, std::vector<std::string>{"AutoUpdate 50000"});
}

TEST_F(TrRealtimeTest, BatchesSpreadTheNewestRecordPerSymbol) {
  CBaseTRManager manager(&screen_);
  manager.AddAutoTR(50000);
  CTrControl price(2, 0, 3, 902);
  manager.AddControl(&price);
  ASSERT_TRUE(Show(manager, "ag2712", "cu2701"));
  std::vector<std::string> spreadPrices;
  screen_.onFinished = [&](int nTR) {
    if (nTR == 50000) spreadPrices.push_back(price.Text());
  };
  std::vector<CRealDataThread::Record*> batch = {Queued(Push("cu2701", "10")), Queued(Push("ag2712", "5")),
                                                 Queued(Push("cu2701", "11")), Queued(Push("cu2701", "12"))};
  manager.ProcessQueuedRecords(batch);
  EXPECT_TRUE(batch.empty());
  EXPECT_EQ(spreadPrices, (std::vector<std::string>{"12.00", "5"})) << "newest first, one per symbol";

  // The next batch starts with no keys seen; a record shorter than its table is not read
  // past its copy and spreads nothing.
  spreadPrices.clear();
  std::vector<CRealDataThread::Record*> next = {Queued(Push("cu2701", "13")),
                                                Queued(Push("cu2701", "14").substr(0, 20))};
  manager.ProcessQueuedRecords(next);
  EXPECT_EQ(spreadPrices, std::vector<std::string>{"13.00"});
}

// A window that answers the real-time thread's message as the screen manager does.
class CRealtimeWindow : public CWnd {
 public:
  CBaseTRManager* manager = nullptr;
  int messages = 0;
  bool sent = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_REALDATA_READY) {
      ++messages;
      sent = ::InSendMessage() != FALSE;
      return manager != nullptr ? manager->OnRealDataReady() : 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class TrThreadTest : public TrRealtimeTest {};

TEST_F(TrThreadTest, TheThreadDeliversBatches) {
  CBaseTRManager manager(&screen_);
  manager.AddAutoTR(50000);
  CTrControl price(2, 0, 3, 902);
  manager.AddControl(&price);
  ASSERT_TRUE(Show(manager, "ag2712", "cu2701"));
  CRealtimeWindow window;
  window.manager = &manager;
  ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "realtime", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(manager.StartRealtimeThread(window.GetSafeHwnd(), 1));
  CRealDataThread* thread = manager.GetRealtimeThread();
  std::vector<std::string> spread;
  bool nestedTried = false;
  screen_.onFinished = [&](int nTR) {
    if (nTR != 50000) return;
    spread.push_back(price.Text());
    window.PostMessage(WM_APP);  // wakes the loop below
    if (nestedTried) return;
    // A second message while a batch is delivered is ignored; its record waits.
    nestedTried = true;
    const std::string late = Push("cu2701", "20");
    formrunner::AUTO_RCV_INFO head{0, 50000, reinterpret_cast<BYTE*>(const_cast<char*>(late.data()))};
    ASSERT_TRUE(manager.ReceivePush(&head, static_cast<int>(late.size())));
    manager.OnRealDataReady();
    EXPECT_EQ(thread->QueuedCount(), 1u);
  };
  thread->SetRunning(FALSE);
  for (const char* p : {"10", "11", "12"}) {
    const std::string record = Push("cu2701", p);
    formrunner::AUTO_RCV_INFO head{0, 50000, reinterpret_cast<BYTE*>(const_cast<char*>(record.data()))};
    ASSERT_TRUE(manager.ReceivePush(&head, static_cast<int>(record.size())));
  }
  EXPECT_EQ(price.Text(), "1") << "queued, not applied";
  thread->SetRunning(TRUE);
  MSG msg;
  while (spread.size() < 2 && ::GetMessage(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  EXPECT_EQ(spread, (std::vector<std::string>{"12.00", "20.00"}));
  EXPECT_TRUE(window.sent) << "sent by the thread, answered at once";

  // Stopped while it waits: the thread ends and no message reaches the window.
  manager.StopRealtimeThread();
  ASSERT_TRUE(manager.StartRealtimeThread(window.GetSafeHwnd(), 600000));
  const std::string record = Push("cu2701", "30");
  formrunner::AUTO_RCV_INFO head{0, 50000, reinterpret_cast<BYTE*>(const_cast<char*>(record.data()))};
  ASSERT_TRUE(manager.ReceivePush(&head, static_cast<int>(record.size())));
  const int before = window.messages;
  HANDLE ended = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
  manager.StopRealtimeThread(ended);
  EXPECT_EQ(::WaitForSingleObject(ended, INFINITE), WAIT_OBJECT_0);
  ::CloseHandle(ended);
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  EXPECT_EQ(window.messages, before);
  EXPECT_EQ(price.Text(), "20.00");
  window.DestroyWindow();
}

}  // namespace
