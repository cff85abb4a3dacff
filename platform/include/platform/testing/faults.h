#pragma once
// Tests of what a reader or writer does when memory or the disk fails part-way, over the
// platform's fault hooks (platform/faults.h): a run with the Nth allocation (or the Nth file
// call of the kinds chosen) failing, for N = 1, 2, ... until a run in which the Nth never
// came, so that every allocation or call of the operation is failed once.
//
//   const long runs = platform::test::ForEachAllocationFailure(
//       [&] { return ReadTheFile(); },            // one attempt; its result
//       [&](long n, bool result) { ... },         // after a run whose Nth allocation failed
//       [&](bool result) { ... });                // after the run that met no failure
//
// A CMemoryException or CFileException that leaves the attempt counts as its result false
// (the exception is deleted), as does a std::bad_alloc of plain new (in a program that
// links platform_fault_new). Only the calls of the thread that runs the attempt are counted
// and failed: another thread of the program allocating meanwhile is let through. The hooks
// are unset again when a run ends.
#include <cerrno>
#include <new>
#include <thread>

#include "platform/afxobj.h"
#include "platform/faults.h"

namespace platform::test {

namespace detail {

struct FaultCounter {
  long seen = 0;
  long nth = 0;
  bool failed = false;
  unsigned calls = 0;  // for file calls: a bit per FileCall
  int error = EIO;
  std::thread::id thread = std::this_thread::get_id();  // the attempt's
};

inline FaultCounter& Counter() {
  static FaultCounter counter;
  return counter;
}

inline bool CountAllocation(size_t) {
  FaultCounter& c = Counter();
  if (std::this_thread::get_id() != c.thread || ++c.seen != c.nth) return false;
  c.failed = true;
  return true;
}

inline int CountFileCall(FileCall call) {
  FaultCounter& c = Counter();
  if (std::this_thread::get_id() != c.thread || !(c.calls & (1u << static_cast<unsigned>(call)))) return 0;
  if (++c.seen != c.nth) return 0;
  c.failed = true;
  return c.error;
}

template <class Attempt>
bool RunOnce(Attempt& attempt) {
  try {
    return attempt();
  } catch (CException* e) {
    e->Delete();
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace detail

// The file calls a run may fail.
constexpr unsigned Calls(FileCall call) { return 1u << static_cast<unsigned>(call); }
constexpr unsigned kEveryFileCall = Calls(FileCall::kRead) | Calls(FileCall::kWrite) | Calls(FileCall::kFlush) |
                                    Calls(FileCall::kRename) | Calls(FileCall::kSync);

// Runs attempt with its 1st, 2nd, ... allocation failing; answers the number of
// allocations of the run that met no failure. limit bounds the runs (an operation that never
// finishes fails the test through afterFailure seeing n reach it). With a step above 1 only
// the 1st, (1+step)th, (1+2*step)th ... fail, for an operation of many thousands.
template <class Attempt, class AfterFailure, class AfterSuccess>
long ForEachAllocationFailure(Attempt attempt, AfterFailure afterFailure, AfterSuccess afterSuccess,
                              long limit = 100000, long step = 1) {
  for (long n = 1; n <= limit; n += step) {
    detail::Counter() = detail::FaultCounter{0, n};
    SetAllocationFaultHook(&detail::CountAllocation);
    const bool result = detail::RunOnce(attempt);
    SetAllocationFaultHook(nullptr);
    if (!detail::Counter().failed) {
      afterSuccess(result);
      return detail::Counter().seen;
    }
    afterFailure(n, result);
  }
  return limit;
}

// Runs attempt with its 1st, 2nd, ... file call of the kinds in calls failing with error.
template <class Attempt, class AfterFailure, class AfterSuccess>
long ForEachFileFailure(unsigned calls, int error, Attempt attempt, AfterFailure afterFailure,
                        AfterSuccess afterSuccess, long limit = 100000) {
  for (long n = 1; n <= limit; ++n) {
    detail::Counter() = detail::FaultCounter{0, n, false, calls, error};
    SetFileFaultHook(&detail::CountFileCall);
    const bool result = detail::RunOnce(attempt);
    SetFileFaultHook(nullptr);
    if (!detail::Counter().failed) {
      afterSuccess(result);
      return n - 1;
    }
    afterFailure(n, result);
  }
  return limit;
}

}  // namespace platform::test
