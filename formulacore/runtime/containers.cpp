#include "formulacore/containers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

FcAllocFailHook g_failHook = nullptr;
const double g_emptyValue = std::numeric_limits<double>::quiet_NaN();

const int32_t kPtrListStep = 256;
const int32_t kBlockListStep = 1024;
const int32_t kByteBufferStep = 64 * 1024;
const int32_t kCodeRecordStep = 1024;
const int32_t kStringPoolStep = 4096;
const int32_t kStringItemSize = 16;

}  // namespace

void SetFcAllocFailHook(FcAllocFailHook hook) { g_failHook = hook; }

void* FcAlloc(size_t size) {
  if (g_failHook && g_failHook(size)) {
    errno = ENOMEM;
    return nullptr;
  }
  void* block = calloc(1, size ? size : 1);
  if (!block)
    errno = ENOMEM;
  return block;
}

void* FcNewObject(size_t size) { return FcAlloc(size); }
void FcDeleteObject(void* object) { free(object); }

namespace {

int32_t UsedSlots(const PtrList* list) {
  return list->spareEnd > list->count ? list->spareEnd : list->count;
}

void DeleteSpares(PtrList* list) {
  for (int32_t i = list->count; i < list->spareEnd; ++i) {
    FcDeleteObject(list->items[i]);
    list->items[i] = nullptr;
  }
  list->spareEnd = 0;
}

}  // namespace

int GrowPtrList(PtrList* list) {
  if (list->capacity > INT32_MAX - kPtrListStep)
    return errno = ENOMEM;
  int32_t capacity = list->capacity + kPtrListStep;
  void** items = static_cast<void**>(FcAlloc(sizeof(void*) * size_t(capacity)));
  if (!items)
    return ENOMEM;
  if (UsedSlots(list))
    memcpy(items, list->items, sizeof(void*) * size_t(UsedSlots(list)));
  free(list->items);
  list->items = items;
  list->capacity = capacity;
  return 0;
}

int PushPtrListItemAt(PtrList* list, void* item, int32_t* index) {
  if (list->count >= list->capacity) {
    int rc = GrowPtrList(list);
    if (rc)
      return rc;
  }
  if (list->count < list->spareEnd) {  // the slot holds a kept record
    FcDeleteObject(list->items[list->count]);
  }
  if (list->recordSize > 0)
    list->recordSize = -1;
  if (index)
    *index = list->count;
  list->items[list->count++] = item;
  return 0;
}

void* NewPushedObject(PtrList* list, size_t size) {
  void* record = FcNewObject(size);
  if (!record)
    return nullptr;
  if (PushPtrListItem(list, record) != 0) {
    FcDeleteObject(record);
    errno = ENOMEM;
    return nullptr;
  }
  return record;
}

void* NewPtrListRecord(PtrList* list, size_t size) {
  if (size == 0 || size > size_t(INT32_MAX)) {
    errno = ENOMEM;
    return nullptr;
  }
  if (list->count == 0 && list->spareEnd == 0)
    list->recordSize = int32_t(size);
  else if (list->recordSize != int32_t(size))
    list->recordSize = -1;
  if (list->recordSize > 0 && list->count < list->spareEnd) {
    void* record = list->items[list->count++];
    memset(record, 0, size);
    return record;
  }
  int32_t kept = list->recordSize;
  void* record = NewPushedObject(list, size);
  if (record)
    list->recordSize = kept;
  return record;
}

int PushPtrListItem(PtrList* list, void* item) { return PushPtrListItemAt(list, item, nullptr); }

void FreePtrListItems(PtrList* list) {
  DeleteSpares(list);
  for (int32_t i = 0; i < list->count; ++i) {
    FcDeleteObject(list->items[i]);
    list->items[i] = nullptr;
  }
  list->count = 0;
  list->recordSize = 0;
}

void FreePtrList(PtrList* list) {
  FreePtrListItems(list);
  free(list->items);
  list->items = nullptr;
  list->capacity = 0;
}

void PopToLastItem(PtrList* list) {
  if (list->count == 0)
    return;
  int32_t count = list->count;
  void* last = list->items[count - 1];
  if (list->recordSize > 0) {
    list->items[count - 1] = list->items[0];
    list->items[0] = last;
    if (list->spareEnd < count)
      list->spareEnd = count;
    list->count = 1;
    return;
  }
  DeleteSpares(list);
  for (int32_t i = 0; i < count - 1; ++i)
    FcDeleteObject(list->items[i]);
  memset(list->items, 0, sizeof(void*) * size_t(count));
  list->items[0] = last;
  list->count = 1;
}

int GrowBlockList(BlockList* list) {
  if (list->count > INT32_MAX - kBlockListStep)
    return errno = ENOMEM;
  int32_t capacity = list->count + kBlockListStep;
  void** items = static_cast<void**>(FcAlloc(sizeof(void*) * size_t(capacity)));
  if (!items)
    return ENOMEM;
  if (list->count)
    memcpy(items, list->items, sizeof(void*) * size_t(list->count));
  free(list->items);
  list->items = items;
  list->capacity = capacity;
  return 0;
}

void* PushBlockListItem(BlockList* list, void* block) {
  if (list->count >= list->capacity && GrowBlockList(list) != 0) {
    free(block);
    errno = ENOMEM;
    return nullptr;
  }
  list->items[list->count++] = block;
  return block;
}

char* AddStringCopy(const char* text, BlockList* list) {
  size_t length = strlen(text);
  char* copy = static_cast<char*>(FcAlloc(length + 1));
  if (!copy)
    return nullptr;
  memcpy(copy, text, length);
  return static_cast<char*>(PushBlockListItem(list, copy));
}

void FreeBlockListItems(BlockList* list) {
  for (int32_t i = 0; i < list->count; ++i) {
    free(list->items[i]);
    list->items[i] = nullptr;
  }
  list->count = 0;
}

void FreeBlockList(BlockList* list) {
  FreeBlockListItems(list);
  free(list->items);
  list->items = nullptr;
  list->capacity = 0;
}

int InitByteBuffer(ByteBuffer* buffer) {
  buffer->data = static_cast<uint8_t*>(FcAlloc(kByteBufferStep));
  buffer->length = 0;
  buffer->capacity = buffer->data ? kByteBufferStep : 0;
  return buffer->data ? 0 : ENOMEM;
}

int AppendBytes(ByteBuffer* buffer, const void* bytes, size_t size) {
  size_t needed = size_t(buffer->length) + size;
  if (needed > size_t(INT32_MAX))
    return errno = ENOMEM;
  if (needed > size_t(buffer->capacity)) {
    size_t capacity = size_t(buffer->capacity);
    while (capacity < needed)
      capacity += kByteBufferStep;
    if (capacity > size_t(INT32_MAX))
      return errno = ENOMEM;
    uint8_t* data = static_cast<uint8_t*>(FcAlloc(capacity));
    if (!data)
      return ENOMEM;
    if (buffer->length)
      memcpy(data, buffer->data, size_t(buffer->length));
    free(buffer->data);
    buffer->data = data;
    buffer->capacity = int32_t(capacity);
  }
  if (size)
    memcpy(buffer->data + buffer->length, bytes, size);
  buffer->length = int32_t(needed);
  return 0;
}

void FreeByteBuffer(ByteBuffer* buffer) {
  free(buffer->data);
  buffer->data = nullptr;
  buffer->length = 0;
  buffer->capacity = 0;
}

int ReserveCodeRecords(CodeRecordArray* codes, int32_t more) {
  if (more < 0 || codes->length > INT32_MAX / kCodeRecordSize - more)
    return errno = EINVAL;
  int32_t needed = codes->length + more;
  if (needed <= codes->capacity)
    return 0;
  int64_t capacity = codes->capacity;
  while (capacity < needed)
    capacity += kCodeRecordStep;
  if (capacity > INT32_MAX / kCodeRecordSize)
    return errno = ENOMEM;
  uint8_t* data = static_cast<uint8_t*>(FcAlloc(size_t(capacity) * kCodeRecordSize));
  if (!data)
    return ENOMEM;
  if (codes->length)
    memcpy(data, codes->data, size_t(codes->length) * kCodeRecordSize);
  free(codes->data);
  codes->data = data;
  codes->capacity = int32_t(capacity);
  return 0;
}

void FreeCodeRecords(CodeRecordArray* codes) {
  free(codes->data);
  codes->data = nullptr;
  codes->length = 0;
  codes->capacity = 0;
}

int InitStringPool(StringPool* pool, int32_t size) {
  FreeStringPool(pool);
  if (size < 0)
    return 1;
  pool->data = static_cast<char*>(FcAlloc(size_t(size)));
  if (!pool->data)
    return 1;
  pool->capacity = size;
  return 0;
}

int32_t AppendToStringPool(int32_t length, StringPool* pool, const char* text) {
  if (length < 0 || pool->used > INT32_MAX - kStringPoolStep - length - 1) {
    errno = ENOMEM;
    return -1;
  }
  int32_t needed = pool->used + length + 1;
  if (!pool->data || needed > pool->capacity) {
    int64_t capacity = pool->capacity;
    if (!pool->data || capacity == 0)
      capacity += kStringPoolStep;
    while (capacity < needed)
      capacity = capacity * 2 > INT32_MAX ? INT32_MAX : capacity * 2;
    char* data = static_cast<char*>(FcAlloc(size_t(capacity)));
    if (!data) {
      errno = ENOMEM;
      return -1;
    }
    if (pool->used)
      memcpy(data, pool->data, size_t(pool->used));
    free(pool->data);
    pool->data = data;
    pool->capacity = int32_t(capacity);
  }
  int32_t offset = pool->used;
  if (length)
    memcpy(pool->data + offset, text, size_t(length));
  pool->data[offset + length] = '\0';
  pool->used = needed;
  return offset;
}

void FreeStringPool(StringPool* pool) {
  free(pool->data);
  pool->data = nullptr;
  pool->used = 0;
  pool->capacity = 0;
}

double FcEmptyValue() { return g_emptyValue; }

StringItem* NewStringItem(PtrList* list) {
  StringItem* item = NewPushedRecord<StringItem>(list);
  if (!item)
    return nullptr;
  item->text = static_cast<char*>(FcAlloc(kStringItemSize));
  item->capacity = item->text ? kStringItemSize : 0;
  return item;
}

VarDescriptor* NewVarDescriptor(PtrList* list) { return NewPushedRecord<VarDescriptor>(list); }
ValueCell* NewValueCell(PtrList* list) { return NewPushedRecord<ValueCell>(list); }
RunUnit* NewRunUnit(PtrList* list) { return NewPushedRecord<RunUnit>(list); }

CodeUnit* NewCodeUnit(PtrList* list) {
  CodeUnit* unit = NewPushedRecord<CodeUnit>(list);
  if (unit)
    unit->kind = 3;
  return unit;
}

BoolHistory* NewBoolHistory(PtrList* list) {
  BoolHistory* history = NewPushedRecord<BoolHistory>(list);
  if (!history)
    return nullptr;
  history->lastBar = -1;
  history->window = static_cast<uint8_t*>(FcAlloc(kHistorySlots));
  if (history->window) {
    history->capacity = kHistorySlots;
    history->cursor = history->window + kHistoryStart;
    history->begin = history->window;
    history->end = history->window + kHistorySlots - 1;
  }
  return history;
}

NumHistory* NewNumHistory(PtrList* list) {
  NumHistory* history = NewPushedRecord<NumHistory>(list);
  if (!history)
    return nullptr;
  history->lastBar = -1;
  history->current = g_emptyValue;
  history->window = static_cast<double*>(FcAlloc(sizeof(double) * kHistorySlots));
  if (history->window) {
    for (int i = 0; i < kHistorySlots; ++i)
      history->window[i] = g_emptyValue;
    history->capacity = kHistorySlots;
    history->cursor = history->window + kHistoryStart;
    history->begin = history->window;
    history->end = history->window + kHistorySlots - 1;
  }
  return history;
}

StrHistory* NewStrHistory(PtrList* list) {
  StrHistory* history = NewPushedRecord<StrHistory>(list);
  if (!history)
    return nullptr;
  history->lastBar = -1;
  history->window = static_cast<StringItem**>(FcAlloc(sizeof(StringItem*) * kHistorySlots));
  bool complete = history->window != nullptr;
  for (int i = 0; complete && i < kHistorySlots; ++i) {
    history->window[i] = NewStringItem(&history->strings);
    complete = history->window[i] != nullptr;
  }
  if (complete) {
    history->current = NewStringItem(&history->strings);
    complete = history->current != nullptr;
  }
  if (!complete) {
    FreeStrHistoryItems(history);
    errno = ENOMEM;
    return history;
  }
  history->capacity = kHistorySlots;
  history->cursor = history->window + kHistoryStart;
  history->begin = history->window;
  history->end = history->window + kHistorySlots - 1;
  return history;
}

void FreeStringItems(PtrList* list) {
  for (int32_t i = 0; i < list->count; ++i) {
    StringItem* item = static_cast<StringItem*>(list->items[i]);
    if (item)
      free(item->text);
    FcDeleteObject(item);
    list->items[i] = nullptr;
  }
  list->count = 0;
}

void FreeStringList(PtrList* list) {
  FreeStringItems(list);
  free(list->items);
  list->items = nullptr;
  list->capacity = 0;
}

void FreeStrHistoryItems(StrHistory* history) {
  FreeStringList(&history->strings);
  free(history->window);
  history->window = history->cursor = history->begin = history->end = nullptr;
  history->current = nullptr;
  history->capacity = 0;
}

void FreeCodeUnit(CodeUnit* unit) {
  free(unit->body);
  free(unit->inputs);
  free(unit->functions);
  free(unit->variables);
  free(unit->plots);
  free(unit->orders);
  free(unit->codes);
  unit->body = nullptr;
  unit->inputs = nullptr;
  unit->functions = nullptr;
  unit->variables = nullptr;
  unit->plots = nullptr;
  unit->orders = nullptr;
  unit->codes = nullptr;
}
