#pragma once
// Plain round trips the message and order benchmarks measure themselves against in the same
// run: a frame over loopback TCP to an echoing thread and back, and a hand-off between two
// threads through a mutex and a condition variable (round_trip_references.cpp, which uses
// sockets and threads directly, as these stand for what the machine does without the
// platform layer).
#include <cstddef>
#include <memory>
#include <vector>

namespace benchref {

// The median and the 99th percentile of a set of latencies (sorted in place).
struct Spread {
  double median = 0;
  double p99 = 0;
};
Spread SpreadOf(std::vector<double>& v);

// A connected loopback TCP pair with a thread echoing every frame of the given size; each
// RoundTripMicros writes one frame and waits for it to come back, both ends blocking.
class LoopbackEcho {
 public:
  explicit LoopbackEcho(size_t frameBytes);
  ~LoopbackEcho();
  LoopbackEcho(const LoopbackEcho&) = delete;
  LoopbackEcho& operator=(const LoopbackEcho&) = delete;

  bool ok() const;
  // One frame there and back in microseconds; negative when the connection failed.
  double RoundTripMicros();

 private:
  struct Ends;
  std::unique_ptr<Ends> ends_;
};

// A thread that answers each value handed to it through a mutex and a condition variable
// with the value + 1, as a plain cross-thread call; both sides sleep while they wait.
class ConditionPingPong {
 public:
  ConditionPingPong();
  ~ConditionPingPong();
  ConditionPingPong(const ConditionPingPong&) = delete;
  ConditionPingPong& operator=(const ConditionPingPong&) = delete;

  long Call(long value);

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
};

}  // namespace benchref
