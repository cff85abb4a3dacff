// Global and local memory: one table of blocks. A fixed block's handle is its address;
// a movable block has a small handle value (fitting in 32 bits) and a lock count.
#include "platform/winglobal.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/winkernel.h"

namespace {

struct Block {
  void* data;
  size_t size;
  UINT flags;
  int locks = 0;
};

struct Table {
  std::mutex lock;
  std::unordered_map<uintptr_t, Block> byHandle;
  std::unordered_map<uintptr_t, uintptr_t> handleOfData;  // movable blocks only
  uintptr_t nextHandle = 0x20000;
};
Table& Blocks() {
  static Table* t = new Table;
  return *t;
}

uintptr_t Key(HGLOBAL h) { return reinterpret_cast<uintptr_t>(h); }

Block* Find(Table& t, HGLOBAL h) {
  auto it = t.byHandle.find(Key(h));
  if (it == t.byHandle.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &it->second;
}

void* Allocate(size_t bytes, bool zero) {
  size_t n = bytes ? bytes : 1;
  return zero ? std::calloc(1, n) : std::malloc(n);
}

}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (bytes > (SIZE_T(1) << 40)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* data = Allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Table& t = Blocks();
  std::lock_guard<std::mutex> g(t.lock);
  uintptr_t handle;
  if (flags & GMEM_MOVEABLE) {
    do {
      t.nextHandle += 8;
      if (t.nextHandle >= 0x7fff0000) t.nextHandle = 0x20000;
    } while (t.byHandle.count(t.nextHandle));
    handle = t.nextHandle;
    t.handleOfData[reinterpret_cast<uintptr_t>(data)] = handle;
  } else {
    handle = reinterpret_cast<uintptr_t>(data);
  }
  t.byHandle[handle] = Block{data, bytes, flags & (GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_DISCARDABLE)};
  return reinterpret_cast<HGLOBAL>(handle);
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, mem);
  if (!b) return nullptr;
  if (flags & GMEM_MODIFY) {
    b->flags = (b->flags & GMEM_MOVEABLE) | (flags & (GMEM_DDESHARE | GMEM_DISCARDABLE));
    return mem;
  }
  bool movable = (b->flags & GMEM_MOVEABLE) != 0;
  if (!movable && bytes > b->size && !(flags & GMEM_MOVEABLE)) {
    // A fixed block may not move unless the caller allows it.
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (movable && b->locks > 0 && bytes > b->size && !(flags & GMEM_MOVEABLE)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);  // locked: its address must stay
    return nullptr;
  }
  if (bytes <= b->size) {
    b->size = bytes;
    return mem;
  }
  void* grown = std::realloc(b->data, bytes);
  if (!grown) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (flags & GMEM_ZEROINIT) std::memset(static_cast<char*>(grown) + b->size, 0, bytes - b->size);
  Block moved = *b;
  moved.data = grown;
  moved.size = bytes;
  if (movable) {
    t.handleOfData.erase(reinterpret_cast<uintptr_t>(b->data));
    t.handleOfData[reinterpret_cast<uintptr_t>(grown)] = Key(mem);
    *b = moved;
    return mem;
  }
  t.byHandle.erase(Key(mem));
  t.byHandle[reinterpret_cast<uintptr_t>(grown)] = moved;
  return reinterpret_cast<HGLOBAL>(grown);
}

HGLOBAL WINAPI GlobalFree(HGLOBAL mem) {
  if (!mem) return nullptr;
  Table& t = Blocks();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, mem);
  if (!b) return mem;
  if (b->flags & GMEM_MOVEABLE) t.handleOfData.erase(reinterpret_cast<uintptr_t>(b->data));
  std::free(b->data);
  t.byHandle.erase(Key(mem));
  return nullptr;
}

LPVOID WINAPI GlobalLock(HGLOBAL mem) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, mem);
  if (!b) return nullptr;
  if ((b->flags & GMEM_MOVEABLE) && b->locks < GMEM_LOCKCOUNT) ++b->locks;
  return b->data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL mem) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, mem);
  if (!b) return FALSE;
  if (!(b->flags & GMEM_MOVEABLE)) return TRUE;
  if (b->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--b->locks > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

SIZE_T WINAPI GlobalSize(HGLOBAL mem) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, mem);
  return b ? b->size : 0;
}

HGLOBAL WINAPI GlobalHandle(LPCVOID address) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> g(t.lock);
  uintptr_t a = reinterpret_cast<uintptr_t>(address);
  auto it = t.handleOfData.find(a);
  if (it != t.handleOfData.end()) return reinterpret_cast<HGLOBAL>(it->second);
  if (t.byHandle.count(a)) return const_cast<void*>(address);
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

UINT WINAPI GlobalFlags(HGLOBAL mem) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, mem);
  if (!b) return GMEM_INVALID_HANDLE;
  return static_cast<UINT>(b->locks) | (b->flags & (GMEM_DDESHARE | GMEM_DISCARDABLE));
}

HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) { return GlobalAlloc(flags & (LMEM_MOVEABLE | LMEM_ZEROINIT), bytes); }
HLOCAL WINAPI LocalReAlloc(HLOCAL mem, SIZE_T bytes, UINT flags) {
  return GlobalReAlloc(mem, bytes, flags & (LMEM_MOVEABLE | LMEM_ZEROINIT | LMEM_MODIFY));
}
HLOCAL WINAPI LocalFree(HLOCAL mem) { return GlobalFree(mem); }
LPVOID WINAPI LocalLock(HLOCAL mem) { return GlobalLock(mem); }
BOOL WINAPI LocalUnlock(HLOCAL mem) { return GlobalUnlock(mem); }
SIZE_T WINAPI LocalSize(HLOCAL mem) { return GlobalSize(mem); }
HLOCAL WINAPI LocalHandle(LPCVOID address) { return GlobalHandle(address); }
UINT WINAPI LocalFlags(HLOCAL mem) { return GlobalFlags(mem); }
