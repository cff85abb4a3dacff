#include "formulacore/scanners.h"

// The scanner state of one parse and its stack of buffers. The position fields of the
// LexState always describe the active buffer, the last one of the stack; a buffer that
// stops being active keeps a copy of them, which comes back when it is active again.

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "scanner_rules.h"

namespace {

ScanBuffer* ActiveBuffer(const LexState* lex) {
  const PtrList& stack = lex->buffers;
  return stack.count > 0 ? static_cast<ScanBuffer*>(stack.items[stack.count - 1]) : nullptr;
}

void SavePlace(const LexState* lex, ScanBuffer* buffer) {
  buffer->offset = lex->offset;
  buffer->line = lex->line;
  buffer->column = lex->column;
  buffer->lastLine = lex->lastLine;
  buffer->lastColumn = lex->lastColumn;
  buffer->openLine = lex->openLine;
  buffer->openColumn = lex->openColumn;
}

void RestorePlace(LexState* lex, const ScanBuffer* buffer) {
  lex->source = buffer ? buffer->data : nullptr;
  if (!buffer)
    return;
  lex->offset = buffer->offset;
  lex->line = buffer->line;
  lex->column = buffer->column;
  lex->lastLine = buffer->lastLine;
  lex->lastColumn = buffer->lastColumn;
  lex->openLine = buffer->openLine;
  lex->openColumn = buffer->openColumn;
}

int32_t FindBuffer(const LexState* lex, const ScanBuffer* buffer) {
  for (int32_t i = lex->buffers.count - 1; i >= 0; --i)
    if (lex->buffers.items[i] == buffer)
      return i;
  return -1;
}

void ReleaseBuffer(ScanBuffer* buffer) {
  free(buffer->data);
  free(buffer);
}

void RemoveSlot(PtrList* stack, int32_t index) {
  memmove(stack->items + index, stack->items + index + 1,
          sizeof(void*) * size_t(stack->count - index - 1));
  --stack->count;
  if (stack->count == 0) {
    free(stack->items);
    stack->items = nullptr;
    stack->capacity = 0;
  }
}

}  // namespace

void InitLexState(LexState* lex, ErrorInfoList* messages, BlockList* strings, PtrList* values) {
  memset(lex, 0, sizeof *lex);
  lex->line = lex->column = 1;
  lex->lastLine = lex->lastColumn = 1;
  lex->statementPosition = 2;
  lex->messages = messages;
  lex->strings = strings;
  lex->values = values;
}

ScanBuffer* CurrentScanBuffer(const LexState* lex) { return ActiveBuffer(lex); }

ScanBuffer* ScanBytes(LexState* lex, const char* bytes, int32_t length) {
  if (length < 0 || (length > 0 && !bytes)) {
    errno = EINVAL;
    return nullptr;
  }
  ScanBuffer* buffer = static_cast<ScanBuffer*>(FcAlloc(sizeof(ScanBuffer)));
  if (!buffer)
    return nullptr;
  buffer->data = static_cast<char*>(length <= INT32_MAX - 2 ? FcAlloc(size_t(length) + 2) : nullptr);
  if (!buffer->data) {
    free(buffer);
    errno = ENOMEM;
    return nullptr;
  }
  if (length > 0)
    memcpy(buffer->data, bytes, size_t(length));
  buffer->length = length;
  buffer->line = buffer->column = 1;
  buffer->lastLine = buffer->lastColumn = 1;
  ScanBuffer* previous = ActiveBuffer(lex);
  if (PushPtrListItem(&lex->buffers, buffer) != 0) {
    ReleaseBuffer(buffer);
    errno = ENOMEM;
    return nullptr;
  }
  if (previous)
    SavePlace(lex, previous);
  RestorePlace(lex, buffer);
  return buffer;
}

void DeleteScanBuffer(LexState* lex, ScanBuffer* buffer) {
  int32_t index = buffer ? FindBuffer(lex, buffer) : -1;
  if (index < 0)
    return;
  bool wasActive = index == lex->buffers.count - 1;
  RemoveSlot(&lex->buffers, index);
  ReleaseBuffer(buffer);
  if (wasActive)
    RestorePlace(lex, ActiveBuffer(lex));
}

void SwitchToScanBuffer(LexState* lex, ScanBuffer* buffer) {
  int32_t index = buffer ? FindBuffer(lex, buffer) : -1;
  ScanBuffer* active = ActiveBuffer(lex);
  if (index < 0 || buffer == active)
    return;
  SavePlace(lex, active);
  PtrList& stack = lex->buffers;
  memmove(stack.items + index, stack.items + index + 1, sizeof(void*) * size_t(stack.count - index - 1));
  stack.items[stack.count - 1] = buffer;
  RestorePlace(lex, buffer);
}

void FreeScanBuffers(LexState* lex) {
  for (int32_t i = 0; i < lex->buffers.count; ++i)
    ReleaseBuffer(static_cast<ScanBuffer*>(lex->buffers.items[i]));
  free(lex->buffers.items);
  lex->buffers = PtrList{};
  lex->source = nullptr;
}
