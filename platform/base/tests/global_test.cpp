/*
 * Checks the Global and Local heap calls from the caller's side: lock counts, last-error codes,
 * handle identity, resizing and freeing. One test follows a movable block, reached through
 * GlobalLock, and the other a fixed block, whose handle is itself the data pointer.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/winglobal.h"
#include "platform/winkernel.h"

namespace {

TEST(GlobalMemory, MovableBlocksLockAndUnlock) {
  HGLOBAL h = GlobalAlloc(GHND, 100);
  ASSERT_NE(nullptr, h);
  EXPECT_LE(reinterpret_cast<uintptr_t>(h), uintptr_t(0xFFFFFFFF));  // fits a 32-bit field
  EXPECT_EQ(100u, GlobalSize(h));
  char* p = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(nullptr, p);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(0, p[i]);
  EXPECT_EQ(p, GlobalLock(h));
  EXPECT_EQ(2u, GlobalFlags(h) & GMEM_LOCKCOUNT);
  EXPECT_EQ(h, GlobalHandle(p));
  EXPECT_TRUE(GlobalUnlock(h));  // still locked once
  // Seeding 1234 proves that the unlock itself writes NO_ERROR. The count goes 2, 1, 0: the first
  // unlock returns TRUE, the second returns FALSE with NO_ERROR, and the third returns FALSE with
  // ERROR_NOT_LOCKED.
  SetLastError(1234);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(DWORD(NO_ERROR), GetLastError());
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(DWORD(ERROR_NOT_LOCKED), GetLastError());

  // Growing keeps the handle and the contents, and zero-fills when asked.
  p = static_cast<char*>(GlobalLock(h));
  std::strcpy(p, "grid rows");
  GlobalUnlock(h);
  ASSERT_EQ(h, GlobalReAlloc(h, 100000, GMEM_MOVEABLE | GMEM_ZEROINIT));
  EXPECT_EQ(100000u, GlobalSize(h));
  // Lock again after the resize, because the old pointer may no longer address the block.
  p = static_cast<char*>(GlobalLock(h));
  EXPECT_STREQ("grid rows", p);
  EXPECT_EQ(0, p[99999]);
  GlobalUnlock(h);
  EXPECT_EQ(nullptr, GlobalFree(h));
  EXPECT_EQ(h, GlobalFree(h));  // a second free fails
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_EQ(nullptr, GlobalLock(h));
  EXPECT_EQ(0u, GlobalSize(h));
}

TEST(GlobalMemory, FixedBlocksAreTheirAddress) {
  HGLOBAL h = GlobalAlloc(GPTR, 16);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(h, GlobalLock(h));
  EXPECT_TRUE(GlobalUnlock(h));
  EXPECT_EQ(h, GlobalHandle(h));
  // Without GMEM_MOVEABLE a fixed block cannot move to grow.
  EXPECT_EQ(nullptr, GlobalReAlloc(h, 1 << 20, 0));
  // The refused resize left h intact, so it can be retried here. From now on only moved may be
  // used.
  HGLOBAL moved = GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE);
  ASSERT_NE(nullptr, moved);
  EXPECT_EQ(SIZE_T(1) << 20, GlobalSize(moved));
  EXPECT_EQ(nullptr, GlobalFree(moved));

  HLOCAL l = LocalAlloc(LPTR, 8);
  ASSERT_NE(nullptr, l);
  EXPECT_EQ(8u, LocalSize(l));
  EXPECT_EQ(nullptr, LocalFree(l));
  EXPECT_EQ(nullptr, LocalFree(nullptr));
}

}  // namespace
