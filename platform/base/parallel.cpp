// The parallel loop: OpenMP in ordinary builds; under ThreadSanitizer, which cannot see
// into the OpenMP runtime, a team of the layer's own threads with the same scheduling.
#include "platform/parallel.h"

#include <atomic>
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
#pragma omp parallel for schedule(dynamic, 1) num_threads(team)
  for (int i = 0; i < nCount; ++i) RunOne(pBody, pContext, i, failure);
#endif
  if (failure.first) std::rethrow_exception(failure.first);
}

}  // namespace platform
