#pragma once
// A parallel loop over the numbers 0 to n - 1: dynamic scheduling in chunks of one, the
// calling thread takes part, and the call returns after every number has been run (a
// closing barrier). An exception raised by the body on any thread is carried out: the
// other numbers still run, and the first exception caught is raised again on the calling
// thread after the loop.
#include "platform/export.h"

namespace platform {

using ParallelBody = void (*)(void* pContext, int nIndex);

PLATFORM_BASE_API void ParallelFor(int nCount, ParallelBody pBody, void* pContext);

// Any callable taking an int.
template <class Body>
void ParallelFor(int nCount, Body&& body) {
  ParallelFor(
      nCount, [](void* p, int i) { (*static_cast<Body*>(p))(i); }, static_cast<void*>(&body));
}

// The team size of later loops; 0 (the start) is the runtime's default. For tests.
PLATFORM_BASE_API void SetParallelTeamSize(int nThreads);
// The size a loop's team has now.
PLATFORM_BASE_API int GetParallelTeamSize();

}  // namespace platform
