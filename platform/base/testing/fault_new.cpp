// Plain new and new[] of a test program that links this ask the allocation hook
// (platform/faults.h) first, so a test that fails its Nth allocation reaches the standard
// containers and every plain new too; failed, they throw std::bad_alloc (or answer null),
// as on a machine out of memory.
#include <cstdlib>
#include <new>

#include "platform/faults.h"

namespace {

void* Allocate(size_t bytes) noexcept {
  if (platform::detail::AllocationFails(bytes)) return nullptr;
  return std::malloc(bytes != 0 ? bytes : 1);
}

void* AllocateOrThrow(size_t bytes) {
  void* p = Allocate(bytes);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(size_t bytes) { return AllocateOrThrow(bytes); }
void* operator new[](size_t bytes) { return AllocateOrThrow(bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
