// The parallel loop: an OpenMP team in ordinary builds; under ThreadSanitizer, which cannot
// see into the OpenMP runtime, a team of the layer's own threads with the same scheduling.
#include "platform/parallel.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>

#if defined(__SANITIZE_THREAD__)
#include <thread>
#include <vector>
#else
#include <omp.h>
#endif

namespace platform {
namespace {

std::atomic<int> g_teamSize{0};

// The first exception of a loop, kept for the calling thread.
struct Failure {
  std::mutex lock;
  std::exception_ptr first;
  void Keep(std::exception_ptr e) {
    std::lock_guard<std::mutex> hold(lock);
    if (!first) first = e;
  }
};

void RunOne(ParallelBody body, void* context, int i, Failure& failure) {
  try {
    body(context, i);
  } catch (...) {
    failure.Keep(std::current_exception());
  }
}

#if !defined(__SANITIZE_THREAD__)
// The threads of a team that are done, each asleep until all are.
class Arrivals {
 public:
  void ArriveAndWait(int team) {
    std::unique_lock<std::mutex> hold(m_lock);
    if (++m_arrived >= team) {
      m_allDone.notify_all();
      return;
    }
    m_allDone.wait(hold, [&] { return m_arrived >= team; });
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_allDone;
  int m_arrived = 0;
};
#endif

int DefaultTeam() {
#if defined(__SANITIZE_THREAD__)
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
#else
  return omp_get_max_threads();
#endif
}

}  // namespace

void SetParallelTeamSize(int nThreads) { g_teamSize = nThreads > 0 ? nThreads : 0; }

int GetParallelTeamSize() {
  const int set = g_teamSize.load();
  return set > 0 ? set : DefaultTeam();
}

void ParallelFor(int nCount, ParallelBody pBody, void* pContext) {
  if (nCount < 1 || pBody == nullptr) return;
  Failure failure;
  const int team = GetParallelTeamSize();
#if defined(__SANITIZE_THREAD__)
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next++; i < nCount; i = next++) RunOne(pBody, pContext, i, failure);
  };
  std::vector<std::thread> helpers;
  const int extra = (team < nCount ? team : nCount) - 1;
  for (int t = 0; t < extra; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();
#else
  // Dynamic scheduling in chunks of one from a shared counter. A thread out of numbers
  // sleeps until the last one ends, so that the closing barrier does not spin through the
  // loop's tail; the team's threads leave after the loop rather than spin waiting for the
  // next one (a loop is long: the threads' start is small beside it).
  std::atomic<int> next{0};
  Arrivals arrivals;
#pragma omp parallel num_threads(team)
  {
    for (int i = next++; i < nCount; i = next++) RunOne(pBody, pContext, i, failure);
    arrivals.ArriveAndWait(omp_get_num_threads());
  }
  omp_pause_resource_all(omp_pause_soft);
#endif
  if (failure.first) std::rethrow_exception(failure.first);
}

}  // namespace platform
