#include "formulacore/containers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Allocations fail from the n-th one on (counted from 0), or only those of one size.
int g_allocsLeft = -1;
size_t g_failSize = 0;
bool FailHook(size_t size) {
  if (g_failSize)
    return size == g_failSize;
  if (g_allocsLeft < 0)
    return false;
  if (g_allocsLeft == 0)
    return true;
  --g_allocsLeft;
  return false;
}

struct AllocFailures : ::testing::Test {
  void SetUp() override { SetFcAllocFailHook(FailHook); }
  void TearDown() override {
    SetFcAllocFailHook(nullptr);
    g_allocsLeft = -1;
    g_failSize = 0;
  }
};

TEST(Containers, FullListsGrowByTheirSteps) {
  PtrList list = {};
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(0, PushPtrListItem(&list, FcNewObject(8)));
  EXPECT_EQ(256, list.capacity);
  int32_t index = -1;
  ASSERT_EQ(0, PushPtrListItemAt(&list, FcNewObject(8), &index));
  EXPECT_EQ(256, index);
  EXPECT_EQ(512, list.capacity);
  FreePtrList(&list);
  EXPECT_EQ(0, list.count);
  EXPECT_EQ(nullptr, list.items);

  BlockList blocks = {};
  for (int i = 0; i < 1024; ++i)
    ASSERT_NE(nullptr, AddStringCopy("x", &blocks));
  EXPECT_EQ(1024, blocks.capacity);
  char* copy = AddStringCopy("last", &blocks);
  ASSERT_NE(nullptr, copy);
  EXPECT_STREQ("last", copy);
  EXPECT_EQ(2048, blocks.capacity);
  EXPECT_EQ(1025, blocks.count);
  FreeBlockList(&blocks);

  CodeRecordArray codes = {};
  ASSERT_EQ(0, ReserveCodeRecords(&codes, 1));
  EXPECT_EQ(1024, codes.capacity);
  codes.length = 1024;
  codes.data[1023 * kCodeRecordSize + 14] = 7;
  ASSERT_EQ(0, ReserveCodeRecords(&codes, 1025));
  EXPECT_EQ(3072, codes.capacity);
  EXPECT_EQ(7, codes.data[1023 * kCodeRecordSize + 14]);
  EXPECT_EQ(0, codes.data[3071 * kCodeRecordSize + 14]);
  EXPECT_NE(0, ReserveCodeRecords(&codes, -1));
  FreeCodeRecords(&codes);
}

TEST(Containers, ByteBufferGrowsInOneCallTo128K) {
  ByteBuffer buffer = {};
  ASSERT_EQ(0, InitByteBuffer(&buffer));
  EXPECT_EQ(65536, buffer.capacity);
  std::vector<uint8_t> bytes(70000, 0x5A);
  ASSERT_EQ(0, AppendBytes(&buffer, bytes.data(), bytes.size()));
  EXPECT_EQ(131072, buffer.capacity);
  EXPECT_EQ(70000, buffer.length);
  EXPECT_EQ(0x5A, buffer.data[69999]);
  EXPECT_EQ(0, buffer.data[70000]);
  FreeByteBuffer(&buffer);
  EXPECT_EQ(0, buffer.capacity);
}

TEST(Containers, PopToLastItemKeepsTheNewest) {
  PtrList list = {};
  PopToLastItem(&list);
  EXPECT_EQ(0, list.count);
  void* items[3];
  for (void*& item : items) {
    item = FcNewObject(4);
    PushPtrListItem(&list, item);
  }
  PopToLastItem(&list);
  ASSERT_EQ(1, list.count);
  EXPECT_EQ(items[2], list.items[0]);
  EXPECT_EQ(nullptr, list.items[1]);
  FreePtrList(&list);
}

// Records made by NewPtrListRecord are kept by PopToLastItem and handed out again zeroed;
// a list that also holds other items deletes them as before. The sanitizer run checks that
// kept records are released with the list.
TEST(Containers, PoppedRecordsAreReusedZeroed) {
  PtrList list = {};
  int32_t* first[4];
  for (int32_t*& record : first) {
    record = static_cast<int32_t*>(NewPtrListRecord(&list, sizeof(int32_t) * 4));
    ASSERT_NE(nullptr, record);
    record[3] = 7;
  }
  PopToLastItem(&list);
  ASSERT_EQ(1, list.count);
  EXPECT_EQ(first[3], list.items[0]);
  for (int i = 0; i < 3; ++i) {
    int32_t* again = static_cast<int32_t*>(NewPtrListRecord(&list, sizeof(int32_t) * 4));
    EXPECT_TRUE(again == first[0] || again == first[1] || again == first[2]);
    EXPECT_EQ(0, again[3]);
  }
  EXPECT_EQ(4, list.count);
  void* fresh = NewPtrListRecord(&list, sizeof(int32_t) * 4);
  EXPECT_NE(nullptr, fresh);
  PopToLastItem(&list);
  ASSERT_EQ(0, PushPtrListItem(&list, FcNewObject(4)));  // takes a kept record's slot
  PopToLastItem(&list);  // a mixed list deletes its records
  EXPECT_EQ(1, list.count);
  EXPECT_EQ(nullptr, list.items[1]);
  FreePtrList(&list);
  EXPECT_EQ(0, list.count);
  EXPECT_EQ(nullptr, list.items);

  PtrList kept = {};
  for (int i = 0; i < 600; ++i)  // grows past two steps of slots
    ASSERT_NE(nullptr, NewPtrListRecord(&kept, 24));
  PopToLastItem(&kept);
  for (int i = 0; i < 300; ++i)
    ASSERT_NE(nullptr, NewPtrListRecord(&kept, 24));
  FreePtrListItems(&kept);
  EXPECT_EQ(0, kept.count);
  FreePtrList(&kept);
}

TEST(Containers, StringPoolGrowsInsteadOfFailing) {
  StringPool pool = {};
  EXPECT_EQ(0, AppendToStringPool(3, &pool, "abc"));
  EXPECT_EQ(4096, pool.capacity);
  std::string big(10000, 'q');
  EXPECT_EQ(4, AppendToStringPool(int32_t(big.size()), &pool, big.c_str()));
  EXPECT_GE(pool.capacity, pool.used);
  EXPECT_STREQ("abc", pool.data);
  EXPECT_EQ(big, std::string(pool.data + 4));
  ASSERT_EQ(0, InitStringPool(&pool, 16));
  EXPECT_EQ(0, pool.used);
  EXPECT_EQ(0, AppendToStringPool(20, &pool, "01234567890123456789"));
  EXPECT_EQ(21, pool.used);
  FreeStringPool(&pool);
}

TEST(Containers, FactoriesStartAsDescribed) {
  PtrList list = {};
  NumHistory* num = NewNumHistory(&list);
  ASSERT_NE(nullptr, num);
  EXPECT_EQ(2048, num->capacity);
  EXPECT_EQ(num->window + 1024, num->cursor);
  EXPECT_EQ(num->window + 2047, num->end);
  EXPECT_EQ(-1, num->lastBar);
  EXPECT_TRUE(std::isnan(num->current));
  EXPECT_TRUE(std::isnan(num->window[0]));
  BoolHistory* flags = NewBoolHistory(&list);
  ASSERT_NE(nullptr, flags);
  EXPECT_EQ(flags->window + 1024, flags->cursor);
  StrHistory* texts = NewStrHistory(&list);
  ASSERT_NE(nullptr, texts);
  EXPECT_EQ(2049, texts->strings.count);
  EXPECT_EQ(16, texts->window[5]->capacity);
  EXPECT_STREQ("", texts->current->text);
  EXPECT_EQ(3, NewCodeUnit(&list)->kind);
  EXPECT_EQ(4, list.count);
  free(num->window);
  free(flags->window);
  FreeStrHistoryItems(texts);
  FreePtrList(&list);
}

TEST_F(AllocFailures, FactoriesGiveNullAndLeaveTheListUnchanged) {
  PtrList list = {};
  PushPtrListItem(&list, FcNewObject(4));
  typedef void* (*Factory)(PtrList*);
  Factory factories[] = {
      [](PtrList* l) -> void* { return NewStringItem(l); },
      [](PtrList* l) -> void* { return NewVarDescriptor(l); },
      [](PtrList* l) -> void* { return NewValueCell(l); },
      [](PtrList* l) -> void* { return NewRunUnit(l); },
      [](PtrList* l) -> void* { return NewCodeUnit(l); },
  };
  g_allocsLeft = 0;
  for (Factory factory : factories) {
    errno = 0;
    EXPECT_EQ(nullptr, factory(&list));
    EXPECT_EQ(ENOMEM, errno);
    EXPECT_EQ(1, list.count);
  }
  // A full list that cannot grow: the new record is released, the list stays.
  g_allocsLeft = -1;
  while (list.count < list.capacity)
    PushPtrListItem(&list, FcNewObject(4));
  g_failSize = sizeof(void*) * 512;
  errno = 0;
  EXPECT_EQ(nullptr, NewValueCell(&list));
  EXPECT_EQ(ENOMEM, errno);
  EXPECT_EQ(256, list.count);
  EXPECT_EQ(256, list.capacity);
  FreePtrList(&list);
}

TEST_F(AllocFailures, HistoriesAreAppendedWithCapacityZero) {
  PtrList list = {};
  g_allocsLeft = 2;  // the record and the list's slots, then nothing
  NumHistory* num = NewNumHistory(&list);
  g_allocsLeft = 1;
  BoolHistory* flags = NewBoolHistory(&list);
  g_allocsLeft = 100;  // the window and some of its strings
  StrHistory* texts = NewStrHistory(&list);
  ASSERT_TRUE(num && flags && texts);
  EXPECT_EQ(3, list.count);
  EXPECT_EQ(0, num->capacity);
  EXPECT_EQ(nullptr, num->window);
  EXPECT_EQ(0, flags->capacity);
  EXPECT_EQ(0, texts->capacity);
  EXPECT_EQ(nullptr, texts->window);
  EXPECT_EQ(0, texts->strings.count);
  FreePtrList(&list);
}

TEST_F(AllocFailures, BuffersAndStringCopiesReportAndKeepTheirContents) {
  ByteBuffer buffer = {};
  ASSERT_EQ(0, InitByteBuffer(&buffer));
  g_allocsLeft = 0;
  std::vector<uint8_t> bytes(70000, 1);
  EXPECT_EQ(ENOMEM, AppendBytes(&buffer, bytes.data(), bytes.size()));
  EXPECT_EQ(0, buffer.length);
  EXPECT_EQ(65536, buffer.capacity);
  FreeByteBuffer(&buffer);

  BlockList blocks = {};
  EXPECT_EQ(nullptr, AddStringCopy("abc", &blocks));
  EXPECT_EQ(0, blocks.count);
  StringPool pool = {};
  errno = 0;
  EXPECT_EQ(-1, AppendToStringPool(3, &pool, "abc"));
  EXPECT_EQ(ENOMEM, errno);
  EXPECT_EQ(0, pool.used);
}

}  // namespace
