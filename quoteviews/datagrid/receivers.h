#pragma once
// The end of a quote window's receiver thread.

namespace quoteviews {

// Takes the thread from its owner's pointer, then stops it: registrations off, delivery
// held and the queue dropped; the worker ends by itself (StopThread never waits for it).
template <class Thread>
void StopReceiver(Thread*& pThread) {
  if (Thread* p = pThread) {
    pThread = nullptr;
    p->StopThread();
  }
}

}  // namespace quoteviews
