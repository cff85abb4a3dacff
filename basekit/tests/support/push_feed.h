#pragma once
// A pusher on a thread of its own, standing in for the greeks service (or for the main
// frame's drain moved off the window thread): it hands records to the receivers a window
// registered, in turn, while the test's thread serves the window, reads it, paints it and
// closes it. A receiver comes in with its registration (the receiver as wParam, a request
// in lParam) and goes with its removal of everything (lParam NULL), both under the lock
// each push holds, as a registration table does: a window may close while records flow
// and no push reaches a receiver that has stopped.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "basekit/rtreceiver.h"
#include "standin_frame.h"

namespace testframe {

// One pushed record: its kind (TIV_PUSH_*) and its body's bytes.
struct PushRecord {
  int kind;
  std::string body;
};

class CPushFeed {
 public:
  enum class Head { Realtime, Greeks };  // RT_PUSH or GREEKS_PUSH heads
  explicit CPushFeed(Head head);
  // As above, and the frame's answers to message go through Track first, then to the
  // answer the frame had (1 without one), which the frame gets back at the end.
  CPushFeed(Head head, CStandInMainFrame& frame, UINT message);
  ~CPushFeed();  // waits for the thread
  CPushFeed(const CPushFeed&) = delete;
  CPushFeed& operator=(const CPushFeed&) = delete;

  // A registration message's wParam and lParam, from a frame's answer.
  void Track(WPARAM wParam, LPARAM lParam);
  int Receivers();  // registered now

  // Pushes the records to every registered receiver, the whole list rounds times, a
  // millisecond of real time between records (a manual clock of the test holds neither
  // the pushes nor ServeUntil); the thread ends after the last.
  void Start(std::vector<PushRecord> records, int rounds = 1);
  bool Ended() const { return ended_.load(); }
  int Queued() const { return queued_.load(); }    // records a receiver took
  int Refused() const { return refused_.load(); }  // records a receiver refused

  // Serves the window thread's messages, calling step() between, until done() holds;
  // false after a minute (a bound for a hang, far above what ThreadSanitizer takes).
  bool ServeUntil(const std::function<void()>& step, const std::function<bool()>& done);

 private:
  static DWORD WINAPI Run(LPVOID self);
  void Wait();

  Head head_;
  CStandInMainFrame* frame_ = nullptr;
  UINT message_ = 0;
  CStandInMainFrame::Handler previous_;
  std::mutex lock_;
  std::vector<CIFAutoCommRcv*> receivers_;
  std::vector<PushRecord> records_;
  int rounds_ = 0;
  HANDLE thread_ = nullptr;
  std::atomic<bool> ended_{true};
  std::atomic<int> queued_{0}, refused_{0};
};

}  // namespace testframe
