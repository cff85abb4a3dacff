#pragma once
// Containers and records that the formula compiler and the formula runtime share: pointer
// lists, block lists, byte buffers, code-record arrays, string pools and the small records
// the runtime builds its run units from. Every factory appends its record to a pointer list
// that then owns it. Allocation failures set errno to 12 (ENOMEM) and give null or 12,
// never an exception.
#include <cstddef>
#include <cstdint>
#include "platform/export.h"

#ifndef FORMULACORE_API
#define FORMULACORE_API PLATFORM_EXPORT
#endif

// Records in pointer lists are allocated with FcNewObject and released with FcDeleteObject;
// blocks of block lists with FcAlloc/free. A test hook that answers true makes the next
// allocation of that size fail (null hook: no failures).
typedef bool (*FcAllocFailHook)(size_t size);
FORMULACORE_API void SetFcAllocFailHook(FcAllocFailHook hook);
FORMULACORE_API void* FcAlloc(size_t size);  // zeroed; null and errno 12 on failure
FORMULACORE_API void* FcNewObject(size_t size);  // zeroed; null and errno 12 on failure
FORMULACORE_API void FcDeleteObject(void* object);

struct PtrList {
  int32_t count;
  int32_t capacity;
  void** items;
  // items[count, spareEnd) are records PopToLastItem kept for NewPtrListRecord to reuse.
  int32_t spareEnd;
  // The size of every record in the list when NewPtrListRecord made them all since the list
  // was last empty; -1 when it holds other items too; 0 while empty.
  int32_t recordSize;
};

struct BlockList {
  int32_t count;
  int32_t capacity;
  void** items;
};

struct ByteBuffer {
  int32_t length;
  int32_t capacity;
  uint8_t* data;
};

// Code records of a unit, 15 bytes each.
enum { kCodeRecordSize = 15 };
struct CodeRecordArray {
  int32_t length;
  int32_t capacity;
  uint8_t* data;
};

// Strings that code records refer to by offset; one heap block, grown as needed.
struct StringPool {
  int32_t used;
  int32_t capacity;
  char* data;
};

// Pointer lists grow by 256 slots, block lists by 1024, byte buffers by 64 KB, code-record
// arrays by 1024 records; they grow only when full.
FORMULACORE_API int GrowPtrList(PtrList* list);
FORMULACORE_API int PushPtrListItem(PtrList* list, void* item);
FORMULACORE_API int PushPtrListItemAt(PtrList* list, void* item, int32_t* index);
// Deletes every item and sets the count to 0; the slots stay.
FORMULACORE_API void FreePtrListItems(PtrList* list);
FORMULACORE_API void FreePtrList(PtrList* list);
// Keeps only the most recent item; the others are deleted, or kept for reuse when
// NewPtrListRecord made every item of the list.
FORMULACORE_API void PopToLastItem(PtrList* list);
// A zeroed record of `size` bytes appended to the list: one PopToLastItem kept when there is
// one of that size, else a new one; null and errno 12 on failure (the list is unchanged).
FORMULACORE_API void* NewPtrListRecord(PtrList* list, size_t size);
// A new zeroed object of `size` bytes (never a kept one) appended to the list; null and
// errno 12 on failure (the list is unchanged).
FORMULACORE_API void* NewPushedObject(PtrList* list, size_t size);
template <typename T>
T* NewPushedRecord(PtrList* list) {
  return static_cast<T*>(NewPushedObject(list, sizeof(T)));
}

FORMULACORE_API int GrowBlockList(BlockList* list);
// Appends the block; when the list cannot grow the block is released and null returned.
FORMULACORE_API void* PushBlockListItem(BlockList* list, void* block);
// A copy of the text appended to the list, or null.
FORMULACORE_API char* AddStringCopy(const char* text, BlockList* list);
FORMULACORE_API void FreeBlockListItems(BlockList* list);
FORMULACORE_API void FreeBlockList(BlockList* list);

FORMULACORE_API int InitByteBuffer(ByteBuffer* buffer);
FORMULACORE_API int AppendBytes(ByteBuffer* buffer, const void* bytes, size_t size);
FORMULACORE_API void FreeByteBuffer(ByteBuffer* buffer);

// Room for `more` further records; 0 or errno.
FORMULACORE_API int ReserveCodeRecords(CodeRecordArray* codes, int32_t more);
FORMULACORE_API void FreeCodeRecords(CodeRecordArray* codes);

// Clears the pool and gives it a zeroed block of `size` bytes; 1 when it cannot be had.
FORMULACORE_API int InitStringPool(StringPool* pool, int32_t size);
// Copies the text and its NUL; answers the copy's offset, or -1 with errno 12 only when
// memory runs out (the pool grows as needed).
FORMULACORE_API int32_t AppendToStringPool(int32_t length, StringPool* pool, const char* text);
FORMULACORE_API void FreeStringPool(StringPool* pool);

// The runtime's empty numeric value, a quiet NaN.
FORMULACORE_API double FcEmptyValue();

struct StringItem {
  int32_t length;
  int32_t capacity;
  char* text;
};

// Type in the low five bits of flags: 2 true/false, 4 numeric, 8 string. The runtime adds
// its fields behind.
struct VarDescriptor {
  uint32_t flags;
  uint8_t dataSet;
  void* history;  // BoolHistory, NumHistory or StrHistory by the type
  int32_t dimensionCount;  // an array's dimensions (an input array's are its caller's)
  int32_t dimensions[10];
  int64_t elementCount;
  // The evaluator's: bars behind the current one, an array's element histories (one per
  // element, row-major), and a parameter's binding to its caller's variable.
  int32_t barsAvailable;
  void** elements;
  VarDescriptor* source;
  uint8_t bound;
  // The initialisation run's: the value's look-back, the deepest read (NaN when a count was
  // unknown) and that depth in bars.
  double lookBack;
  double depth;
  int32_t depthBars;
};

enum { kHistorySlots = 2048, kHistoryStart = 1024 };

struct BoolHistory {
  uint8_t* window;
  uint8_t* cursor;
  uint8_t current;
  int32_t lastBar;
  int32_t capacity;
  uint8_t* begin;
  uint8_t* end;
};

struct NumHistory {
  double* window;
  double* cursor;
  double current;
  int32_t lastBar;
  int32_t capacity;
  double* begin;
  double* end;
};

struct StrHistory {
  StringItem** window;
  StringItem** cursor;
  StringItem* current;
  int32_t lastBar;
  int32_t capacity;
  StringItem** begin;
  StringItem** end;
  PtrList strings;  // owns the window's string items and the current one
};

// Filled by the runtime.
struct BuiltinDef;
struct RunContext;
struct CodeUnit;
// One call site of a built-in (formulacore/builtins.h).
struct ValueCell {
  uint32_t flags;
  const BuiltinDef* builtin;
  RunContext* run;
  uint8_t dataSet;
  uint8_t preparing;  // 1 while the preparation run calls it
  int32_t bar;  // the bar being computed, -1 in the preparation run
  int32_t firstBar;  // the first bar at which the call has a value
  double lookBack;  // the largest look-back seen for the call
  void* state;  // made by the link callback, owned by the run context's blocks
};
struct RunUnit {
  uint32_t flags;
  CodeUnit* unit;
  uint8_t dataSet;
  uintptr_t* bindings;  // one slot per code record
  VarDescriptor** variables;  // one per variable of the unit
  VarDescriptor** inputs;  // one per input of the unit
  VarDescriptor* result;  // a function's result, null without one
  void* slots;  // plot slots (modes 0 and 4) or order slots (mode 2), runcontext.h
  NumHistory* search;  // a search's result, null without one
  void** crosses;  // one CrossSite per cross slot
  int32_t regionCount;
  int32_t* regionList;  // entries 1..count: region numbers in order of their BEGIN records
  int32_t* regionStarts;  // by region number: the BEGIN record's index
  uint8_t* regionsRun;  // by region number: run on this bar
  // The initialisation run's: the unit's look-back and MaxBarsBack index, and those of a
  // search's result.
  double lookBack;
  int32_t maxBarsBack;
  double searchLookBack;
  int32_t searchFirstBar;
};

// One compiled unit as the runtime's reader splits it (formulacore/codeunit.h); owns the body
// copy and six tables, all released by FreeCodeUnit. Texts point into the body copy.
struct UnitInput;
struct UnitFunction;
struct UnitVariable;
struct UnitOrder;
struct UnitCode;
struct CodeUnit {
  int32_t kind;
  uint8_t* body;
  UnitInput* inputs;
  UnitFunction* functions;  // the argument words follow the entries in the same block
  UnitVariable* variables;
  int32_t* plots;  // name offset of each plot slot in the pool, -1 for none
  UnitOrder* orders;
  UnitCode* codes;
  int32_t bodyLength;
  int32_t mode;
  uint32_t typeFlags;
  const char* name;
  int32_t dataCount;
  int32_t dataMasks[100];  // mask k for data number k (0: a reference without a number)
  int32_t inputCount;
  int32_t functionCount;
  int32_t variableCount;
  int32_t crossSlots;
  int32_t poolSize;
  const char* pool;
  int32_t plotCount;
  uint8_t plotMap[100];  // plot number to slot, 255 for none
  int32_t searchFlag;
  int32_t orderCount;
  int32_t guardCount;
  int32_t codeCount;
};

FORMULACORE_API StringItem* NewStringItem(PtrList* list);
FORMULACORE_API VarDescriptor* NewVarDescriptor(PtrList* list);
// The three history factories append their record even when its window cannot be had
// (window null, capacity 0).
FORMULACORE_API BoolHistory* NewBoolHistory(PtrList* list);
FORMULACORE_API NumHistory* NewNumHistory(PtrList* list);
FORMULACORE_API StrHistory* NewStrHistory(PtrList* list);
FORMULACORE_API ValueCell* NewValueCell(PtrList* list);
FORMULACORE_API RunUnit* NewRunUnit(PtrList* list);
FORMULACORE_API CodeUnit* NewCodeUnit(PtrList* list);

// Releases each item's text and the item; the slots stay with count 0.
FORMULACORE_API void FreeStringItems(PtrList* list);
FORMULACORE_API void FreeStringList(PtrList* list);
// Releases the string history's items; the record stays in its list.
FORMULACORE_API void FreeStrHistoryItems(StrHistory* history);
FORMULACORE_API void FreeCodeUnit(CodeUnit* unit);
