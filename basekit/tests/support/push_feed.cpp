#include "push_feed.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/testing/display.h"

namespace testframe {

CPushFeed::CPushFeed(Head head) : head_(head) {}

CPushFeed::CPushFeed(Head head, CStandInMainFrame& frame, UINT message)
    : head_(head), frame_(&frame), message_(message), previous_(frame.AnswerOf(message)) {
  frame.Answer(message, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    Track(wParam, lParam);
    return previous_ ? previous_(wParam, lParam) : 1;
  });
}

CPushFeed::~CPushFeed() {
  Wait();
  if (frame_ != nullptr) frame_->Answer(message_, previous_);
}

void CPushFeed::Track(WPARAM wParam, LPARAM lParam) {
  auto* receiver = reinterpret_cast<CIFAutoCommRcv*>(wParam);
  if (receiver == nullptr) return;
  std::lock_guard<std::mutex> hold(lock_);
  const auto at = std::find(receivers_.begin(), receivers_.end(), receiver);
  if (lParam == 0) {
    if (at != receivers_.end()) receivers_.erase(at);
  } else if (at == receivers_.end()) {
    receivers_.push_back(receiver);
  }
}

int CPushFeed::Receivers() {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<int>(receivers_.size());
}

void CPushFeed::Start(std::vector<PushRecord> records, int rounds) {
  Wait();
  records_ = std::move(records);
  rounds_ = rounds;
  ended_ = false;
  thread_ = ::CreateThread(nullptr, 0, &CPushFeed::Run, this, 0, nullptr);
  if (thread_ == nullptr) ended_ = true;
}

void CPushFeed::Wait() {
  if (thread_ == nullptr) return;
  // The receivers' notices are sent to this thread: serve them while the pushes end.
  while (::MsgWaitForMultipleObjects(1, &thread_, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0)
    platform::test::PumpMessages();
  ::CloseHandle(thread_);
  thread_ = nullptr;
}

DWORD WINAPI CPushFeed::Run(LPVOID self) {
  auto* feed = static_cast<CPushFeed*>(self);
  for (int round = 0; round < feed->rounds_; ++round) {
    for (const PushRecord& record : feed->records_) {
      {
        std::lock_guard<std::mutex> hold(feed->lock_);
        for (CIFAutoCommRcv* receiver : feed->receivers_) {
          // Each receiver gets a body of its own, as each push of a table is a fresh copy.
          std::string body = record.body;
          BYTE* bytes = reinterpret_cast<BYTE*>(body.data());
          int taken;
          if (feed->head_ == Head::Realtime) {
            RT_PUSH head{1, 0, 0, record.kind, bytes, 0};
            taken = receiver->RcvAutoUpdateData(basekit::kRtPushHeadLen + static_cast<LONG>(body.size()),
                                                reinterpret_cast<BYTE*>(&head));
          } else {
            GREEKS_PUSH head{record.kind, bytes, 0};
            taken = receiver->RcvAutoUpdateData(basekit::kGreeksPushHeadLen + static_cast<LONG>(body.size()),
                                                reinterpret_cast<BYTE*>(&head));
          }
          ++(taken == 1 ? feed->queued_ : feed->refused_);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // real time, whatever clock the test installed
    }
  }
  feed->ended_ = true;
  return 0;
}

bool CPushFeed::ServeUntil(const std::function<void()>& step, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    platform::test::PumpMessages();
    step();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace testframe
