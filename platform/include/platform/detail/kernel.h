#pragma once
// Kernel objects behind HANDLEs: one table, one dispatcher for waiting.
// Used by the platform libraries, not by the system's code.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform {

struct Waiter;

class PLATFORM_BASE_API KernelObject : public std::enable_shared_from_this<KernelObject> {
 public:
  virtual ~KernelObject();
  virtual const char* TypeName() const = 0;

  // Waiting; both are called with the dispatcher lock held.
  virtual bool IsWaitable() const { return false; }
  virtual bool IsSignaled(DWORD threadId) const { return false; }
  // Consumes the signal for the thread a wait was satisfied for (auto-reset event,
  // semaphore count, mutex ownership). Returns true if a mutex was abandoned.
  virtual bool Acquire(DWORD threadId) { return false; }

  // I/O for file-like objects. The defaults fail with ERROR_INVALID_HANDLE.
  virtual BOOL Read(void* buffer, DWORD size, DWORD* done);
  virtual BOOL Write(const void* buffer, DWORD size, DWORD* done);
  virtual BOOL Flush();

  // The last handle to the object was closed.
  virtual void OnLastHandleClosed() {}

  // Wakes the threads waiting on this object so they look again.
  // Call with the dispatcher lock held, after changing the signal state.
  void WakeWaiters();
  size_t WaiterCount() const { return waiters_.size(); }

  // A session-wide claim on the object's name (see ClaimSystemName), held as long as
  // the object lives.
  std::shared_ptr<void> nameClaim;

 private:
  friend struct KernelAccess;
  std::vector<Waiter*> waiters_;
  int handleCount_ = 0;
};

// The one lock over every waitable object's signal state.
PLATFORM_BASE_API std::mutex& DispatcherLock();

// Handle table. Values are small multiples of 4 and are not reused soon.
PLATFORM_BASE_API HANDLE AllocHandle(std::shared_ptr<KernelObject> object);
PLATFORM_BASE_API std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}
PLATFORM_BASE_API BOOL ReleaseHandle(HANDLE handle);
PLATFORM_BASE_API HANDLE DuplicateObjectHandle(HANDLE handle);

// Waits until one (or all) of the objects is signaled, the time-out passes on the
// layer's clock, or *interrupt (checked under the dispatcher lock) becomes true.
// Returns WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i, WAIT_TIMEOUT, WAIT_FAILED, or
// WAIT_IO_COMPLETION when interrupted.
PLATFORM_BASE_API DWORD WaitForObjects(const std::vector<std::shared_ptr<KernelObject>>& objects,
                                       bool waitAll, DWORD timeoutMs, bool* interrupt = nullptr);
// The same until a time of the layer's clock (MonotonicNanos; INT64_MAX: no limit). A wait
// whose deadline the clock passed before it began ends at once, so a manual clock moved
// between reading the clock and waiting is not missed.
PLATFORM_BASE_API DWORD WaitForObjectsUntil(const std::vector<std::shared_ptr<KernelObject>>& objects,
                                            bool waitAll, int64_t deadlineNs, bool* interrupt = nullptr);
// Wakes every waiting thread (used when the clock moves or an interrupt flag is set).
PLATFORM_BASE_API void WakeAllWaiters();

// Named objects of this process (events, mutexes, semaphores, mappings).
// Returns the existing object of that name, or registers the new one.
PLATFORM_BASE_API std::shared_ptr<KernelObject> FindOrRegisterNamed(const std::string& name,
                                                                   std::shared_ptr<KernelObject> created,
                                                                   bool* existed);
PLATFORM_BASE_API std::shared_ptr<KernelObject> FindNamed(const std::string& name);

// Event object, also used by other platform libraries for internal wake-ups.
class PLATFORM_BASE_API EventObject : public KernelObject {
 public:
  EventObject(bool manualReset, bool initialState) : manual_(manualReset), state_(initialState) {}
  const char* TypeName() const override { return "Event"; }
  bool IsWaitable() const override { return true; }
  bool IsSignaled(DWORD) const override { return state_; }
  bool Acquire(DWORD) override;
  void Set();
  void Reset();
  void Pulse();
  bool ManualReset() const { return manual_; }

 private:
  bool manual_;
  bool state_;
  size_t pulsePending_ = 0;  // waiters a pulse of a manual-reset event still releases
};

}  // namespace platform
