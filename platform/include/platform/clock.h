#pragma once
// The layer's clock. Every time function, timer and wait time-out reads it; a test may
// install a manual clock and advance it, so long time-outs are tested without waiting.
#include <cstdint>
#include <functional>

#include "platform/export.h"

namespace platform {

class PLATFORM_BASE_API Clock {
 public:
  virtual ~Clock();
  // Steady time in nanoseconds; only differences matter.
  virtual int64_t MonotonicNanos() = 0;
  // Wall-clock time in nanoseconds since 1970-01-01 UTC.
  virtual int64_t UnixNanos() = 0;
  virtual bool IsManual() const { return false; }
};

// The clock in use: the real one unless a test installed another.
PLATFORM_BASE_API Clock& CurrentClock();

// A clock that stands still until advanced. Constructing one installs it; destroying it
// puts the real clock back. Advancing wakes every wait and timer so they look again.
class PLATFORM_BASE_API ManualClock : public Clock {
 public:
  // Starts at the given wall-clock time (default 2026-01-05 01:00:00 UTC, a Monday,
  // 09:00 in China Standard Time).
  explicit ManualClock(int64_t unixNanos = 1767574800LL * 1000000000LL);
  ~ManualClock() override;
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  int64_t MonotonicNanos() override;
  int64_t UnixNanos() override;
  bool IsManual() const override { return true; }

  void AdvanceMs(int64_t ms) { AdvanceNanos(ms * 1000000); }
  void AdvanceNanos(int64_t ns);
  // Moves the wall clock only (as a user changing the system time would).
  void SetUnixNanos(int64_t ns);

 private:
  int64_t mono_;
  int64_t unix_;
  Clock* previous_;
};

// Called (on the advancing thread) whenever a manual clock moves. Returns an id for removal.
PLATFORM_BASE_API int AddClockListener(std::function<void()> listener);
PLATFORM_BASE_API void RemoveClockListener(int id);

}  // namespace platform
