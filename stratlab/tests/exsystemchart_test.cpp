// The chart proxy driving charts in the chart host program, started as a real child
// process, with the strategy test host as the container.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "chart_fixture.h"
#include "stratlab/shell/pipes/chart_pipe.h"
#include "stratlab/shell/sidebartrees/interestgroups.h"
#include "platform/testing/display.h"
#include "platform/winkernel.h"
#include "platform/winpipe.h"
#include "platform/winprocess.h"
#include "stratlab/shell/exsystemchart.h"
#include "stratlab/shell/pipeprotocol.h"
#include "stratlab/shell/systemchart.h"

namespace {

std::atomic<int> g_containerBoxes{0};
int CountContainerBox(HWND, LPCSTR, LPCSTR, UINT) {
  ++g_containerBoxes;
  return IDOK;
}

// The container: the test host, with every extended action recorded.
class Container : public charttest::TestChartHost {
 public:
  std::vector<int> actions;
  long TivSetEXTAction(int nAction, void* pData) override {
    actions.push_back(nAction);
    return TestChartHost::TivSetEXTAction(nAction, pData);
  }
};

class ExSystemChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    CEXSystemChart::s_strHostProgram = TIVCHART_PROGRAM;
    oldHook_ = AfxSetMessageBoxHook(CountContainerBox);
    g_containerBoxes = 0;
    parent_.CreateEx(0, AfxRegisterWndClass(0), "container", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr);
  }
  void TearDown() override {
    for (CEXSystemChart* chart : {&a_, &b_})
      if (chart->GetPipe()) chart->DestroyWnd();
    while (CEXSystemChart::m_pipeArray.GetSize() > 0)
      CEXSystemChart::RemovePipe(static_cast<CChartPipe*>(CEXSystemChart::m_pipeArray[0]));
    parent_.DestroyWindow();
    AfxSetMessageBoxHook(oldHook_);
    CEXSystemChart::s_strHostProgram.Empty();
  }
  // Pumps this thread's messages until done() or 10 s.
  static bool PumpUntil(const std::function<bool()>& done) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
      if (::GetTickCount() - start > 10000) return false;
      platform::test::PumpMessages();
      ::Sleep(2);
    }
    return true;
  }
  int Create(CEXSystemChart& chart, Container& host, int mode = 2) {
    return chart.Create(parent_.GetSafeHwnd(), &host, CRect(0, 0, 640, 480), mode, 0);
  }
  // Answers the bar requests the host's chart made, through SetData as a container does,
  // and those the answers raise.
  int DeliverBars(CEXSystemChart& chart, Container& host) {
    int pages = 0;
    for (;;) {
      // A value query returns once the host has run what came before, and the requests
      // that raised reached this thread's queue.
      chart.GetResponseWaitMode();
      platform::test::PumpMessages();
      if (host.pending.empty()) break;
      const charttest::TestChartHost::Request r = host.pending.front();
      host.pending.pop_front();
      if (r.kind != REQKIND_BARS) continue;
      std::vector<std::vector<BAR_RECORD>> all = host.Pages(r.bars);
      for (size_t i = 0; i < all.size(); ++i) {
        BAR_REPLY_HEADER header{};
        header.request = r.bars;
        header.morePages = i + 1 == all.size() ? '0' : '1';
        header.count = static_cast<int32_t>(all[i].size());
        header.records = all[i].data();
        REQUEST_RECORD packet{r.hWnd, REQKIND_BARS, &header};
        chart.SetData(&packet, sizeof header);
        ++pages;
      }
    }
    return pages;
  }

  CWnd parent_;
  Container hostA_, hostB_;
  CEXSystemChart a_, b_;
  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
};

TEST_F(ExSystemChartTest, TwoChartsShareOneHostAndItsLink) {
  ASSERT_EQ(1, Create(a_, hostA_));
  ASSERT_EQ(1, Create(b_, hostB_));
  ASSERT_NE(nullptr, a_.GetPipe());
  EXPECT_EQ(a_.GetPipe(), b_.GetPipe());
  EXPECT_EQ(1, CEXSystemChart::m_pipeArray.GetSize());
  EXPECT_EQ(2, a_.GetPipe()->m_nChartCount);
  EXPECT_GT(a_.GetChartID(), 0);
  EXPECT_GT(b_.GetChartID(), 0);
  EXPECT_NE(a_.GetChartID(), b_.GetChartID());
  EXPECT_NE(a_.GetToken(), b_.GetToken());
  EXPECT_NE(nullptr, a_.GetOpenHandle());
  // A chart that is not the last keeps the link for the other.
  CChartPipe* link = a_.GetPipe();
  a_.DestroyWnd();
  EXPECT_EQ(nullptr, a_.GetPipe());
  EXPECT_EQ(0, CEXSystemChart::GetPipeIndex(link));
  EXPECT_EQ(1, link->m_nChartCount);
  EXPECT_EQ(0, a_.GetStockCnt());  // a destroyed chart sends nothing
}

TEST_F(ExSystemChartTest, TheHostsChartAsksTheContainerAndLoadsTheBarsItIsSent) {
  ASSERT_EQ(1, Create(a_, hostA_));
  EXPECT_EQ(0, a_.GetStockCnt());
  ASSERT_EQ(1, a_.SetCodeInfo("cu2701", 0, 0));
  // The chart asks for the code record on the link's thread and for the bars on the GUI thread.
  ASSERT_TRUE(PumpUntil([&] { return !hostA_.pending.empty(); }));
  EXPECT_GE(hostA_.userInfoCalls, 1);
  EXPECT_EQ(REQKIND_BARS, hostA_.requests.front().kind);
  EXPECT_STREQ("cu2701", std::string(hostA_.requests.front().bars.code, 6).c_str());
  EXPECT_GT(DeliverBars(a_, hostA_), 0);
  EXPECT_EQ(1, a_.GetStockCnt());
  CString code;
  a_.GetMainStockFullCode(code);
  EXPECT_EQ(CString("cu2701"), code.Left(6));
  // Data of a kind the link does not carry is not sent.
  REQUEST_RECORD other{nullptr, 90, &code};
  a_.SetData(&other, 4);
  EXPECT_EQ(1, a_.GetStockCnt());
  // A watch-list group with more items than the wire takes reaches the host's chart cut.
  INTEREST_GROUP group;
  group.name = const_cast<char*>("Metals");
  group.nameLength = 6;
  std::vector<INTEREST_ITEM> items(120);
  for (INTEREST_ITEM& item : items) {
    std::memset(&item, ' ', sizeof item);
    std::memcpy(item.code, "cu2701", 7);
    group.items.Add(&item);
  }
  a_.ReceiveInterestItemsByGroup(&group, 0);
  group.name = nullptr;
  group.items.RemoveAll();
  EXPECT_EQ(1, a_.GetStockCnt());
  EXPECT_EQ(0, g_containerBoxes);
}

TEST_F(ExSystemChartTest, ThePeriodAndTheStoredChartComeBack) {
  ASSERT_EQ(1, Create(a_, hostA_, 0));
  ASSERT_EQ(1, a_.SetCodeInfo("cu2701", 0, 0));
  ASSERT_TRUE(PumpUntil([&] { return !hostA_.pending.empty(); }));
  DeliverBars(a_, hostA_);
  a_.SetRequestPeriod(1, 250, 0, 0);
  int kind = -1, count = -1, start = -1, end = -1;
  a_.GetRequestPeriod(kind, count, start, end);
  EXPECT_NE(0, kind);
  EXPECT_EQ(250, count);
  EXPECT_EQ(0, start);
  EXPECT_EQ(0, end);

  // Stored by the host, loaded here by an in-process chart, which deletes the file.
  char folder[MAX_PATH];
  ::GetCurrentDirectory(sizeof folder, folder);
  const std::string file = std::string(folder) + "\\exchart.tmp";
  a_.Serialize(0, file.c_str());
  a_.GetStockCnt();  // a value query: the host has run the store before it answers
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributes(file.c_str()));
  Container local;
  CSystemChart inProcess;
  ASSERT_NE(0, inProcess.Create(parent_.GetSafeHwnd(), &local, CRect(0, 0, 640, 480), 0, 0));
  inProcess.Serialize(1, file.c_str());
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributes(file.c_str()));
  inProcess.DestroyWnd();
}

TEST_F(ExSystemChartTest, TheLastChartClosesItsHostAndTheLink) {
  ASSERT_EQ(1, Create(a_, hostA_));
  CChartPipe* link = a_.GetPipe();
  ASSERT_NE(nullptr, link);
  HANDLE process = nullptr;
  ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), link->m_hProcess, ::GetCurrentProcess(), &process, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
  a_.DestroyWnd();
  EXPECT_EQ(0, CEXSystemChart::m_pipeArray.GetSize());
  EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(process, 10000));
  DWORD code = 99;
  ::GetExitCodeProcess(process, &code);
  EXPECT_EQ(0u, code);
  ::CloseHandle(process);
  EXPECT_EQ(0, g_containerBoxes);
}

TEST_F(ExSystemChartTest, AKilledHostLetsEveryChartGoOnce) {
  ASSERT_EQ(1, Create(a_, hostA_));
  ASSERT_EQ(1, Create(b_, hostB_));
  ::TerminateProcess(a_.GetPipe()->m_hProcess, 9);
  ASSERT_TRUE(PumpUntil([&] { return CEXSystemChart::m_pipeArray.GetSize() == 0; }));
  EXPECT_EQ(1, g_containerBoxes);
  // The host's first chart asked its container for the time zones when it was made.
  EXPECT_EQ((std::vector<int>{102, 5}), hostA_.actions);
  EXPECT_EQ((std::vector<int>{5}), hostB_.actions);
  EXPECT_EQ(nullptr, a_.GetPipe());
  EXPECT_EQ(nullptr, b_.GetOpenHandle());
  const DWORD start = ::GetTickCount();
  EXPECT_EQ(0, a_.GetStockCnt());  // skipped, not waited for
  EXPECT_LT(::GetTickCount() - start, 100u);
}

TEST_F(ExSystemChartTest, AHostThatNeverAnswersLeavesAChartWithoutALink) {
  // A program that ends at once without a pipe.
  CEXSystemChart::s_strHostProgram = "/bin/true";
  const DWORD start = ::GetTickCount();
  ASSERT_EQ(1, Create(a_, hostA_));
  EXPECT_LT(::GetTickCount() - start, 5000u);
  EXPECT_EQ(0, a_.GetChartID());
  EXPECT_EQ(nullptr, a_.GetOpenHandle());
  EXPECT_EQ(0, a_.GetStockCnt());
  a_.DestroyWnd();  // stops a listener whose peer never came
  EXPECT_EQ(0, CEXSystemChart::m_pipeArray.GetSize());
}

TEST_F(ExSystemChartTest, AStrangerThatConnectsFirstIsRefused) {
  // The callback pipe is named by the proxy's address: a stranger (this process, not the
  // host) waits for it and connects before the host can.
  CString name;
  name.Format("\\\\.\\PIPE\\%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&a_)));
  std::atomic<bool> refused{false}, stop{false};
  std::thread stranger([&] {
    while (!stop) {
      HANDLE h = ::CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      if (h == INVALID_HANDLE_VALUE) {
        ::Sleep(1);
        continue;
      }
      DWORD mode = PIPE_READMODE_MESSAGE;
      ::SetNamedPipeHandleState(h, &mode, nullptr, nullptr);
      const int32_t sub = PIPEHQ_USER_INFO;
      char* reply = SendPipeRequest(h, PIPEREQ_QUERY, 1, 4, &sub, nullptr, 3000, nullptr);
      refused = reply == nullptr;
      delete[] reply;
      ::CloseHandle(h);
      break;
    }
  });
  ASSERT_EQ(1, Create(a_, hostA_));
  stop = true;
  stranger.join();
  EXPECT_TRUE(refused);
  EXPECT_GT(a_.GetChartID(), 0);  // the host got through after the stranger
  EXPECT_EQ(0, hostA_.userInfoCalls);
}

TEST_F(ExSystemChartTest, TheHostsChartWindowShowsItsBars) {
  char folder[MAX_PATH];
  ::GetCurrentDirectory(sizeof folder, folder);
  const std::string dir = std::string(folder) + "/tivchart_capture";
  ::CreateDirectory(dir.c_str(), nullptr);
  setenv("TIVCHART_CAPTURE_DIR", dir.c_str(), 1);
  a_.SetAxisMode(0);  // a plain time axis: the value travels in the create command
  ASSERT_EQ(1, Create(a_, hostA_, 0));
  unsetenv("TIVCHART_CAPTURE_DIR");
  ASSERT_EQ(1, a_.SetCodeInfo("cu2701", 0, 0));
  ASSERT_TRUE(PumpUntil([&] { return !hostA_.pending.empty(); }));
  DeliverBars(a_, hostA_);
  // The host's chart lays itself out on its own timers; each query after that captures it.
  for (int i = 0; i < 5; ++i) {
    ::Sleep(100);
    a_.GetResponseWaitMode();
  }
  EXPECT_EQ(1, a_.GetStockCnt());
  const std::string png = dir + "/tivchart_chart" + std::to_string(a_.GetChartID()) + ".png";
  std::ifstream in(png, std::ios::binary);
  ASSERT_TRUE(in.good()) << png;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream out(std::string(SCREENSHOT_DIR) + "/tivchart_chart.png", std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_GT(bytes.size(), 100u);
}

}  // namespace
