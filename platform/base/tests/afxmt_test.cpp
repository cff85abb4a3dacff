/*
 * Checks the lock wrappers on mutexes, events, semaphores and critical sections, using zero
 * timeouts so that an unavailable object shows as a failed lock instead of a hang.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/afxmt.h"

namespace {

TEST(SyncClasses, SingleLockReleasesOnScopeExit) {
  CMutex mutex;
  {
    CSingleLock lock(&mutex, TRUE);
    EXPECT_TRUE(lock.IsLocked());
    // Needs a second thread, since a mutex lets its owner lock it again.
    std::thread other([&] {
      CSingleLock inner(&mutex);
      EXPECT_FALSE(inner.Lock(0));
    });
    other.join();
  }
  std::thread after([&] {
    CSingleLock inner(&mutex);
    EXPECT_TRUE(inner.Lock(0));
  });
  after.join();
}

TEST(SyncClasses, EventAndSemaphoreThroughMultiLock) {
  CEvent event(FALSE, TRUE);
  CSemaphore semaphore(1, 2);
  CSyncObject* objects[] = {&event, &semaphore};
  CMultiLock lock(objects, 2);
  // The event starts unset, so waiting for both times out, while waiting for either takes the
  // semaphore at index 1.
  EXPECT_EQ(lock.Lock(0, TRUE), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(lock.Lock(0, FALSE), WAIT_OBJECT_0 + 1);
  EXPECT_TRUE(lock.IsLocked(1));
  lock.Unlock();
  event.SetEvent();
  EXPECT_EQ(lock.Lock(0, TRUE), WAIT_OBJECT_0);
  EXPECT_TRUE(lock.IsLocked(0));
  EXPECT_TRUE(lock.IsLocked(1));
}

TEST(SyncClasses, CriticalSectionIsKindOfSyncObject) {
  CCriticalSection cs;
  EXPECT_TRUE(cs.IsKindOf(RUNTIME_CLASS(CSyncObject)));
  CSingleLock lock(&cs, TRUE);
  EXPECT_TRUE(lock.IsLocked());
  EXPECT_TRUE(lock.Unlock());
  EXPECT_FALSE(lock.IsLocked());
}

}  // namespace
