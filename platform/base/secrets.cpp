/*
 * Hands out whole pages for secrets, locked in RAM where the system allows and left out of core
 * dumps, and wipes them before unmapping.
 */
#include "platform/secrets.h"

#include <string.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

// The system calls themselves: a sanitizer's run-time answers mlock without locking, and
// the caller is told whether the pages are locked.
bool LockPages(void* p, size_t size) { return syscall(SYS_mlock, p, size) == 0; }
void UnlockPages(void* p, size_t size) { syscall(SYS_munlock, p, size); }

size_t WholePages(size_t n) {
  const long page = sysconf(_SC_PAGESIZE);
  const size_t size = page > 0 ? static_cast<size_t>(page) : 4096;
  // With 4096-byte pages, 5000 gives 9095 / 4096 = 2 pages, 8192 bytes.
  return (n + size - 1) / size * size;
}

}  // namespace

void SecureWipe(void* p, size_t n) {
  if (p != nullptr && n > 0) explicit_bzero(p, n);
}

bool KeepOutOfCoreFiles() { return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0; }

// A failed lock still returns usable memory; only *pLocked tells.
void* AllocSecretMemory(size_t n, bool* pLocked) {
  if (pLocked != nullptr) *pLocked = false;
  if (n == 0) return nullptr;
  const size_t size = WholePages(n);
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  madvise(p, size, MADV_DONTDUMP);
  const bool locked = LockPages(p, size);
  if (pLocked != nullptr) *pLocked = locked;
  return p;
}

// Pass the n given at allocation: the mapped length is worked out from it again.
void FreeSecretMemory(void* p, size_t n) {
  if (p == nullptr || n == 0) return;
  const size_t size = WholePages(n);
  // Wiped before unlocking, as unlocked pages may be swapped out with their contents.
  explicit_bzero(p, size);
  UnlockPages(p, size);
  munmap(p, size);
}

}  // namespace platform
