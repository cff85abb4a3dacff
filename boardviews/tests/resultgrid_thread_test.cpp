// The result grid's receiver under threads: quotes pushed from another thread, as the main
// frame's drain does, while the receiver's worker announces them and the grid draws them
// on the caller's thread, which reads the rows. Run under ThreadSanitizer on the thread road.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "basekit/rtreceiver.h"
#include "resultgrid_fixture.h"

namespace resultgridtest {
namespace {

struct PushRun {
  CIFAutoCommRcv* receiver;
  std::vector<RT_TICK> ticks;
  int refused = 0;
};

DWORD WINAPI PushAll(LPVOID p) {
  auto* run = static_cast<PushRun*>(p);
  for (RT_TICK& t : run->ticks) {
    RT_PUSH head{1, 0, 0, TIV_PUSH_TICK, reinterpret_cast<BYTE*>(&t)};
    if (run->receiver->RcvAutoUpdateData(basekit::kRtPushHeadLen + static_cast<LONG>(sizeof t),
                                         reinterpret_cast<BYTE*>(&head)) != 1)
      ++run->refused;
    ::Sleep(1);
  }
  return 0;
}

class ResultGridThreadTest : public ResultGridTest {
 protected:
  static void Pump() {
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
  }
};

// Two rows' quotes, rising, pushed from another thread: the caller reads the rows while the
// grid draws, and each row ends with its last price.
TEST_F(ResultGridThreadTest, QuotesPushedFromAnotherThreadEndWithEachRowsLastPrice) {
  grid_->SetCodeList(Codes(2), TRUE, "");
  ASSERT_NE(frame_->receiver, nullptr);
  constexpr int kCount = 150;
  PushRun run{frame_->receiver, {}};
  for (int i = 1; i <= kCount; ++i)
    for (int row = 0; row < 2; ++row) {
      const std::string price = std::to_string(70000 + 10 * i + row);
      run.ticks.push_back(Tick(Code(row), 20270105, 931000000u + 100u * unsigned(i), price.c_str(), "100"));
    }
  HANDLE thread = ::CreateThread(nullptr, 0, PushAll, &run, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  const std::string last0 = "71,500", last1 = "71,501";
  std::string text0, text1;
  int reads = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool ended = false;
  while (std::chrono::steady_clock::now() < end) {
    Pump();
    text0 = grid_->Text(1, 0);
    text1 = grid_->Text(1, 1);
    ++reads;
    ended = ended || ::WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    if (ended && text0 == last0 && text1 == last1) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  while (::WaitForSingleObject(thread, 0) != WAIT_OBJECT_0) Pump();
  ::CloseHandle(thread);
  EXPECT_EQ(run.refused, 0);
  EXPECT_GT(reads, 1);
  EXPECT_EQ(text0, last0);
  EXPECT_EQ(text1, last1);
}

}  // namespace
}  // namespace resultgridtest
