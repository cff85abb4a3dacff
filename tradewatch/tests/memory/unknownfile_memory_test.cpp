// The unknown orders' file read with memory running out at each of its allocations: those
// of the standard containers and streams (through this program's operator new) and those
// of the platform's strings and collections (through its allocation hook). Each failure
// ends in a clear answer, adds no order and leaves nothing allocated.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "platform/faults.h"
#include "tradewatch/pendingorders.h"

namespace {

// This thread's allocations while a run is armed: the Nth fails, and the blocks still
// held are counted.
struct MemoryRun {
  bool armed = false;
  long seen = 0;
  long nth = 0;
  bool failed = false;
  long held = 0;  // blocks allocated minus blocks freed on this thread
};
thread_local MemoryRun t_run;

bool FailsNow() {
  MemoryRun& r = t_run;
  if (!r.armed || ++r.seen != r.nth) return false;
  r.failed = true;
  return true;
}

void* Allocate(size_t bytes) {
  if (FailsNow()) throw std::bad_alloc();
  void* p = std::malloc(bytes != 0 ? bytes : 1);
  if (p == nullptr) throw std::bad_alloc();
  ++t_run.held;
  return p;
}

void Free(void* p) {
  if (p == nullptr) return;
  --t_run.held;
  std::free(p);
}

bool PlatformAllocationFails(size_t) { return FailsNow(); }

}  // namespace

// The program's operator new and delete (this program holds these tests alone): unarmed
// they are malloc and free.
void* operator new(size_t bytes) { return Allocate(bytes); }
void* operator new[](size_t bytes) { return Allocate(bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return Allocate(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t bytes, const std::nothrow_t& tag) noexcept { return operator new(bytes, tag); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

namespace unknownfile_memory_cases {

using pendingorders::CPendingOrders;
using FileRead = CPendingOrders::FileRead;

class UnknownFileMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "unknownfilememory.XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    path_ = dir_ + "/UnknownOrders.dat";
    std::ofstream(path_, std::ios::binary) << "unknown-order|5|6001|3|4|9999|8001|123|IF2701|2|100.2|0\n"
                                              "unknown-order|6|6001|3|4|9999|8001|124|IF2701|1|100.4|1\r\n"
                                              "not an order\n"
                                              "unknown-order|7|6002|3|4|9999|8002|125|rb2705|3|3601|0\n";
  }
  void TearDown() override {
    t_run = MemoryRun{};
    platform::SetAllocationFaultHook(nullptr);
    ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0);
  }

  std::string dir_, path_;
};

TEST_F(UnknownFileMemoryTest, AReadThatRunsOutOfMemoryAnywhereAddsNothingAndHoldsNothing) {
  {
    CPendingOrders warm;  // the symbol table and the streams' first use keep what they load
    int read = 0, bad = 0;
    ASSERT_EQ(warm.LoadUnknownFile(path_, read, bad), FileRead::kRead);
  }
  long runs = 0;
  for (long n = 1; n < 10000; ++n) {
    CPendingOrders pending;
    int kept = 0;
    ASSERT_EQ(pending.LoadUnknown("unknown-order|1|6000|3|4|9999|8001|100|IF2701|1|99|0\n", kept), 1);
    int read = -1, bad = -1;
    const long heldBefore = t_run.held;
    t_run.armed = true;
    t_run.seen = 0;
    t_run.nth = n;
    t_run.failed = false;
    platform::SetAllocationFaultHook(&PlatformAllocationFails);
    const FileRead result = pending.LoadUnknownFile(path_, read, bad);
    platform::SetAllocationFaultHook(nullptr);
    t_run.armed = false;
    if (!t_run.failed) {
      EXPECT_EQ(result, FileRead::kRead);
      EXPECT_EQ(read, 3);
      EXPECT_EQ(bad, 1);
      ASSERT_EQ(pending.Count(), 4);
      EXPECT_EQ(pending.Orders()[3].instrument, "rb2705");
      EXPECT_TRUE(pending.Orders()[3].bUnknown);
      break;
    }
    ++runs;
    EXPECT_TRUE(result == FileRead::kNoMemory || result == FileRead::kUnreadable)
        << "allocation " << n << " answered " << static_cast<int>(result);
    EXPECT_EQ(read, 0) << n;
    ASSERT_EQ(pending.Count(), 1) << "no order of the file is added at allocation " << n;
    EXPECT_EQ(pending.Orders()[0].ref, "100");
    EXPECT_EQ(t_run.held, heldBefore) << "the read holds no block after failing at allocation " << n;
  }
  EXPECT_GT(runs, 10) << "the stream, the text, the lines, their fields and the orders";
  std::ifstream in(path_, std::ios::binary);
  EXPECT_TRUE(in.good()) << "the file is only read";
}

}  // namespace unknownfile_memory_cases
