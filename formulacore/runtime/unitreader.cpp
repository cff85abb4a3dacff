#include "formulacore/codeunit.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Reads the body front to back; every read checks the bytes that remain first.
class BodyReader {
 public:
  BodyReader(const uint8_t* data, int32_t length) : data_(data), length_(length) {}

  bool Int(int32_t* value) {
    if (length_ - offset_ < 4)
      return false;
    const uint8_t* p = data_ + offset_;
    *value = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                     uint32_t(p[3]) << 24);
    offset_ += 4;
    return true;
  }
  bool Count(int32_t* value) { return Int(value) && *value >= 0; }
  // A padded text: its length (a multiple of 4, at least 4) and the bytes, NUL-terminated.
  bool Text(const char** text) {
    int32_t length = 0;
    if (!Int(&length) || length < 4 || length % 4 != 0 || length > length_ - offset_)
      return false;
    const char* start = reinterpret_cast<const char*>(data_ + offset_);
    if (!memchr(start, '\0', size_t(length)))
      return false;
    *text = start;
    offset_ += length;
    return true;
  }
  bool Bytes(int32_t length, const uint8_t** bytes) {
    if (length < 0 || length > length_ - offset_)
      return false;
    *bytes = data_ + offset_;
    offset_ += length;
    return true;
  }
  int32_t offset() const { return offset_; }
  int32_t remaining() const { return length_ - offset_; }

 private:
  const uint8_t* data_;
  int32_t length_;
  int32_t offset_ = 0;
};

const int kBad = EBADF;

// A table head: count, then its byte size (both zero when empty). The entries must fill
// exactly that size, which `end` marks.
bool TableHead(BodyReader& reader, int32_t* count, int32_t* end) {
  int32_t size = 0;
  if (!reader.Count(count) || !reader.Count(&size))
    return false;
  if ((*count == 0) != (size == 0) || size > reader.remaining())
    return false;
  *end = reader.offset() + size;
  return true;
}

// An entry's leading length word must equal the bytes that follow it up to its end.
bool EntryEnds(BodyReader& reader, int32_t start, int32_t declared) {
  return reader.offset() - start == declared;
}

void* AllocTable(int32_t count, size_t size) {
  return FcAlloc(size * size_t(count > 0 ? count : 1));
}

bool OffsetInPool(int32_t offset, int32_t poolSize) {
  return offset == -1 || (offset >= 0 && offset < poolSize);
}

int ReadInputs(BodyReader& reader, CodeUnit* unit) {
  int32_t count = 0, end = 0;
  if (!TableHead(reader, &count, &end) || count > reader.remaining() / 16)
    return kBad;
  unit->inputCount = count;
  unit->inputs = static_cast<UnitInput*>(AllocTable(count, sizeof(UnitInput)));
  if (!unit->inputs)
    return ENOMEM;
  for (int32_t i = 0; i < count; ++i) {
    UnitInput& input = unit->inputs[i];
    int32_t length = 0, flags = 0;
    if (!reader.Int(&length))
      return kBad;
    int32_t start = reader.offset();
    if (!reader.Text(&input.name) || !reader.Int(&flags))
      return kBad;
    input.typeFlags = uint32_t(flags);
    input.defaultText = "";
    if (unit->mode == 3) {
      if (!reader.Count(&input.dimensionCount))
        return kBad;
    } else if (!reader.Text(&input.defaultText)) {
      return kBad;
    }
    if (!EntryEnds(reader, start, length) || reader.offset() > end)
      return kBad;
  }
  return reader.offset() == end ? 0 : kBad;
}

int ReadFunctions(BodyReader& reader, CodeUnit* unit) {
  int32_t count = 0, end = 0;
  if (!TableHead(reader, &count, &end) || count > reader.remaining() / 20)
    return kBad;
  // The argument words take at most the table's bytes; they follow the entries.
  int32_t words = (end - reader.offset()) / 4;
  size_t size = sizeof(UnitFunction) * size_t(count) + sizeof(int32_t) * size_t(words);
  void* block = FcAlloc(size);
  if (!block)
    return ENOMEM;
  unit->functionCount = count;
  unit->functions = static_cast<UnitFunction*>(block);
  int32_t* argWords = reinterpret_cast<int32_t*>(unit->functions + count);
  for (int32_t i = 0; i < count; ++i) {
    UnitFunction& function = unit->functions[i];
    int32_t length = 0, flags = 0;
    if (!reader.Int(&length))
      return kBad;
    int32_t start = reader.offset();
    if (!reader.Text(&function.name) || !reader.Int(&flags) || !reader.Count(&function.argCount))
      return kBad;
    function.typeFlags = uint32_t(flags);
    if (function.argCount > (end - reader.offset()) / 8)
      return kBad;
    int32_t* types = argWords;
    int32_t* dims = argWords + function.argCount;
    for (int32_t k = 0; k < function.argCount * 2; ++k)
      if (!reader.Int(&argWords[k]))
        return kBad;
    argWords += function.argCount * 2;
    function.argTypes = types;
    function.argDimensions = dims;
    if (!EntryEnds(reader, start, length) || reader.offset() > end)
      return kBad;
  }
  return reader.offset() == end ? 0 : kBad;
}

int ReadVariables(BodyReader& reader, CodeUnit* unit) {
  int32_t count = 0, end = 0;
  if (!TableHead(reader, &count, &end))
    return kBad;
  if (int64_t(count) * kUnitVariableSize != int64_t(end - reader.offset()))
    return kBad;
  unit->variableCount = count;
  unit->variables = static_cast<UnitVariable*>(AllocTable(count, sizeof(UnitVariable)));
  if (!unit->variables)
    return ENOMEM;
  for (int32_t i = 0; i < count; ++i) {
    UnitVariable& variable = unit->variables[i];
    int32_t length = 0, flags = 0;
    if (!reader.Int(&length) || length != kUnitVariableSize - 4 || !reader.Int(&flags) ||
        !reader.Int(&variable.dataNumber) || !reader.Count(&variable.dimensionCount))
      return kBad;
    variable.typeFlags = uint32_t(flags);
    if (variable.dataNumber < 0 || variable.dataNumber > 99 || variable.dimensionCount > 10)
      return kBad;
    for (int32_t& size : variable.dimensions)
      if (!reader.Int(&size))
        return kBad;
    if (!reader.Int(&variable.firstInit))
      return kBad;
  }
  return 0;
}

int ReadKindPart(BodyReader& reader, CodeUnit* unit) {
  if (unit->mode == 0 || unit->mode == 4) {
    // Plots and base lines take at most 99 slots.
    if (!reader.Count(&unit->plotCount) || unit->plotCount > 99)
      return kBad;
    memset(unit->plotMap, 255, sizeof unit->plotMap);
    unit->plots = static_cast<int32_t*>(AllocTable(unit->plotCount, sizeof(int32_t)));
    if (!unit->plots)
      return ENOMEM;
    if (unit->plotCount == 0)
      return 0;
    const uint8_t* map = nullptr;
    if (!reader.Bytes(100, &map))
      return kBad;
    memcpy(unit->plotMap, map, sizeof unit->plotMap);
    int32_t offsets = unit->mode == 0 ? unit->plotCount : 1;
    for (int32_t i = 0; i < offsets; ++i)
      if (!reader.Int(&unit->plots[i]) || !OffsetInPool(unit->plots[i], unit->poolSize))
        return kBad;
    for (int32_t i = offsets; i < unit->plotCount; ++i)
      unit->plots[i] = unit->plots[0];
  } else if (unit->mode == 1) {
    if (!reader.Int(&unit->searchFlag))
      return kBad;
  } else if (unit->mode == 2) {
    if (!reader.Count(&unit->orderCount) || unit->orderCount > reader.remaining() / 12)
      return kBad;
    unit->orders = static_cast<UnitOrder*>(AllocTable(unit->orderCount, sizeof(UnitOrder)));
    if (!unit->orders)
      return ENOMEM;
    for (int32_t i = 0; i < unit->orderCount; ++i) {
      UnitOrder& order = unit->orders[i];
      int32_t flags = 0;
      if (!reader.Int(&order.nameOffset) || !reader.Int(&flags) ||
          !reader.Int(&order.entryOffset))
        return kBad;
      order.flags = uint32_t(flags);
      if (!OffsetInPool(order.nameOffset, unit->poolSize) ||
          !OffsetInPool(order.entryOffset, unit->poolSize))
        return kBad;
    }
  }
  return 0;
}

int ReadCode(BodyReader& reader, CodeUnit* unit) {
  if (!reader.Count(&unit->guardCount) || !reader.Count(&unit->codeCount))
    return kBad;
  if (int64_t(unit->codeCount) * kUnitCodeSize != int64_t(reader.remaining()))
    return kBad;
  unit->codes = static_cast<UnitCode*>(AllocTable(unit->codeCount, sizeof(UnitCode)));
  if (!unit->codes)
    return ENOMEM;
  for (int32_t i = 0; i < unit->codeCount; ++i) {
    UnitCode& code = unit->codes[i];
    const uint8_t* head = nullptr;
    if (!reader.Bytes(3, &head) || !reader.Int(&code.a) || !reader.Int(&code.b) ||
        !reader.Int(&code.sequence))
      return kBad;
    code.opcode = head[0];
    code.operandKind = head[1];
    code.dataSet = head[2];
    if (code.sequence != i)
      return kBad;
  }
  return 0;
}

int ReadBody(BodyReader& reader, CodeUnit* unit) {
  int32_t flags = 0;
  if (!reader.Int(&unit->mode) || unit->mode < 0 || unit->mode > 4 || !reader.Int(&flags) ||
      !reader.Text(&unit->name) || !reader.Int(&unit->dataCount) || unit->dataCount < 0 ||
      unit->dataCount > 99)
    return kBad;
  unit->typeFlags = uint32_t(flags);
  for (int32_t& mask : unit->dataMasks)
    if (!reader.Int(&mask))
      return kBad;
  int rc = ReadInputs(reader, unit);
  if (!rc)
    rc = ReadFunctions(reader, unit);
  if (!rc)
    rc = ReadVariables(reader, unit);
  if (rc)
    return rc;
  const uint8_t* pool = nullptr;
  if (!reader.Count(&unit->crossSlots) || !reader.Count(&unit->poolSize) ||
      unit->poolSize % 4 != 0 || !reader.Bytes(unit->poolSize, &pool))
    return kBad;
  // Every text of the pool is terminated inside it.
  if (unit->poolSize > 0 && pool[unit->poolSize - 1] != 0)
    return kBad;
  unit->pool = reinterpret_cast<const char*>(pool);
  rc = ReadKindPart(reader, unit);
  return rc ? rc : ReadCode(reader, unit);
}

}  // namespace

int ParseCodeUnit(int32_t bodyLength, const uint8_t* body, CodeUnit* unit) {
  int32_t kind = unit->kind ? unit->kind : 3;
  FreeCodeUnit(unit);
  memset(unit, 0, sizeof *unit);
  unit->kind = kind;
  if (bodyLength < 0 || (bodyLength > 0 && !body))
    return errno = kBad;
  unit->body = static_cast<uint8_t*>(FcAlloc(size_t(bodyLength)));
  if (!unit->body)
    return errno = ENOMEM;
  if (bodyLength)
    memcpy(unit->body, body, size_t(bodyLength));
  unit->bodyLength = bodyLength;
  BodyReader reader(unit->body, bodyLength);
  int rc = ReadBody(reader, unit);
  if (rc) {
    FreeCodeUnit(unit);
    memset(unit, 0, sizeof *unit);
    unit->kind = kind;
    errno = rc;
  }
  return rc;
}
