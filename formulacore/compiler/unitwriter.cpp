// Code lists of a compile, flattening code chains into them, and writing the compiled unit
// in the layout of formulacore/codeunit.h.
#include "formulacore/compiler.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "formulacore/codeunit.h"
#include "formulacore/opcodes.h"

namespace {

const int32_t kCodeListStep = 1024;

int32_t Padded(int32_t length) { return (length + 1 + 3) & ~3; }

// Operand kinds whose operand A names a record until the passes replace it by a slot.
bool KindNamesRecord(uint8_t kind, uint8_t opcode) {
  switch (kind) {
    case 5: case 6: case 7: case 8: case 9: case 11: case 20:
      return true;
    case 18:  // a plot read; a plot statement carries its number instead
      return opcode == XA_CDOP_PLOTNN || opcode == XA_CDOP_PLOTNN_HST ||
             opcode == XA_CDOP_PLOT_NUM || opcode == XA_CDOP_PLOT_NUM_HST ||
             opcode == XA_CDOP_PLOT_STR || opcode == XA_CDOP_PLOT_STR_HST;
    default:
      return false;
  }
}

// Little-endian words into a byte buffer; the first failure sticks.
class UnitBytes {
 public:
  explicit UnitBytes(ByteBuffer* buffer) : buffer_(buffer) {}
  void Int(int32_t value) {
    uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                        uint8_t(value >> 24)};
    Bytes(bytes, 4);
  }
  void Bytes(const void* bytes, size_t size) {
    if (!rc_)
      rc_ = AppendBytes(buffer_, bytes, size);
  }
  // The text and its NUL, zero-filled to the padded length, after that length.
  void Text(const char* text, int32_t length) {
    static const uint8_t kZeros[4] = {};
    int32_t padded = Padded(length);
    Int(padded);
    Bytes(text, size_t(length));
    Bytes(kZeros, size_t(padded - length));
  }
  int rc() const { return rc_; }

 private:
  ByteBuffer* buffer_;
  int rc_ = 0;
};

void PutInt(ByteBuffer* buffer, int32_t at, int32_t value) {
  uint8_t* p = buffer->data + at;
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
  p[2] = uint8_t(value >> 16);
  p[3] = uint8_t(value >> 24);
}

int32_t NameLength(const SymbolRecord* symbol) {
  return symbol->name ? int32_t(strnlen(symbol->name, size_t(symbol->nameLength))) : 0;
}

// Writes a table as count, byte size and entries; `entry` writes entry i into a work block.
template <typename EntryWriter>
int WriteTable(ByteBuffer* out, int32_t count, EntryWriter entry) {
  UnitBytes bytes(out);
  bytes.Int(count);
  if (count == 0) {
    bytes.Int(0);
    return bytes.rc();
  }
  ByteBuffer work = {};
  int rc = 0;
  for (int32_t i = 0; i < count && !rc; ++i) {
    int32_t start = work.length;
    UnitBytes entryBytes(&work);
    entryBytes.Int(0);
    entry(entryBytes, i);
    rc = entryBytes.rc();
    if (!rc)
      PutInt(&work, start, work.length - start - 4);
  }
  if (!rc) {
    bytes.Int(work.length);
    bytes.Bytes(work.data, size_t(work.length));
    rc = bytes.rc();
  }
  FreeByteBuffer(&work);
  return rc;
}

void Collect(const PtrList& symbols, uint8_t kind, PtrList* out, int* rc) {
  for (int32_t i = 0; i < symbols.count && !*rc; ++i) {
    SymbolRecord* symbol = static_cast<SymbolRecord*>(symbols.items[i]);
    if (symbol && symbol->kind == kind)
      *rc = PushPtrListItem(out, symbol);
  }
}

int WriteUnitHeader(ParseContext* context, ByteBuffer* out) {
  UnitBytes bytes(out);
  bytes.Int(context->mode);
  uint32_t flags = 1;
  if (context->mode == kModeFunction) {
    if (context->functionSymbol) {
      context->functionSymbol->typeFlags |= kSymbolUnitWritten;
      flags = context->functionSymbol->typeFlags;
    } else {
      flags = kSymbolUnitWritten | 1;
    }
  }
  bytes.Int(int32_t(flags));
  const char* name = context->name ? context->name : "";
  bytes.Text(name, int32_t(strnlen(name, kMaxFormulaName)));
  if (context->mode != kModeFunction)
    context->dataUsage[2] |= context->dataUsage[1];
  for (int32_t word : context->dataUsage)
    bytes.Int(word);
  return bytes.rc();
}

int WriteInputTable(ParseContext* context, ByteBuffer* out) {
  PtrList inputs = {};
  int rc = 0;
  Collect(context->symbols, kSymbolInput, &inputs, &rc);
  if (!rc) {
    bool function = context->mode == kModeFunction;
    rc = WriteTable(out, inputs.count, [&](UnitBytes& bytes, int32_t i) {
      SymbolRecord* input = static_cast<SymbolRecord*>(inputs.items[i]);
      bytes.Text(input->name ? input->name : "", NameLength(input));
      bytes.Int(int32_t(input->typeFlags));
      if (function) {
        bytes.Int(input->dimensionCount);
      } else {
        const char* text = input->defaultText ? input->defaultText : "";
        int32_t length = input->defaultText ? input->defaultLength : 0;
        bytes.Text(text, int32_t(strnlen(text, size_t(length))));
      }
    });
  }
  free(inputs.items);
  return rc;
}

int WriteCalledFunctionTable(ByteBuffer* out, PtrList* functions) {
  return WriteTable(out, functions->count, [&](UnitBytes& bytes, int32_t i) {
    UserFunctionRef* function = static_cast<UserFunctionRef*>(functions->items[i]);
    const char* name = function->name ? function->name : "";
    bytes.Text(name, int32_t(strlen(name)));
    bytes.Int(int32_t(function->typeFlags));
    bytes.Int(function->argCount);
    for (int32_t k = 0; k < function->argCount; ++k)
      bytes.Int(function->argTypes[k]);
    for (int32_t k = 0; k < function->argCount; ++k)
      bytes.Int(function->argDimensions[k]);
  });
}

int WriteArrayTable(ParseContext* context, ByteBuffer* out) {
  PtrList variables = {};
  int rc = 0;
  Collect(context->symbols, kSymbolVariable, &variables, &rc);
  if (!rc) {
    rc = WriteTable(out, variables.count, [&](UnitBytes& bytes, int32_t i) {
      SymbolRecord* variable = static_cast<SymbolRecord*>(variables.items[i]);
      bytes.Int(int32_t(variable->typeFlags));
      // 100, the unit's own data outside functions, is stored as 0: no data number.
      bytes.Int(variable->dataNumber > 99 ? 0 : variable->dataNumber);
      bytes.Int(variable->dimensionCount);
      for (int32_t k = 0; k < kMaxDimensions; ++k)
        bytes.Int(k < variable->dimensionCount ? variable->dimensions[k].size : 0);
      bytes.Int(variable->firstInitIndex);
    });
  }
  free(variables.items);
  return rc;
}

void WritePlotNames(UnitBytes& bytes, const PlotTable& table) {
  for (int n = 1; n < kPlotNumbers; ++n)
    if (table.declared[n])
      bytes.Int(table.named[n] ? table.names[n] : -1);
}

void WriteCodeRecords(UnitBytes& bytes, const CodeList& list) {
  for (int32_t i = 0; i < list.length; ++i) {
    const CompiledCode& code = list.codes[i];
    uint8_t head[3] = {code.opcode, code.operandKind, code.dataSet};
    bytes.Bytes(head, 3);
    bytes.Int(code.a);
    bytes.Int(code.b);
    bytes.Int(code.sequence);
  }
}

int WriteCodeTables(ParseContext* context, ByteBuffer* out) {
  UnitBytes bytes(out);
  static const uint8_t kZeros[4] = {};
  int32_t used = context->pool.data ? context->pool.used : 0;
  int32_t poolSize = (used + 3) & ~3;
  bytes.Int(poolSize);
  bytes.Bytes(context->pool.data, size_t(used));
  bytes.Bytes(kZeros, size_t(poolSize - used));
  if (context->mode == kModeIndicator) {
    int32_t count = context->plots.count + context->baselines.count;
    bytes.Int(count);
    if (count > 0) {
      bytes.Bytes(context->plots.slotMap, kPlotNumbers);
      WritePlotNames(bytes, context->plots);
      WritePlotNames(bytes, context->baselines);
    }
  } else if (context->mode == kModePaintBar) {
    // The reader takes one name for every slot: that of the paint bar, plot 1.
    bytes.Int(context->plots.count);
    if (context->plots.count > 0) {
      bytes.Bytes(context->plots.slotMap, kPlotNumbers);
      int32_t name = -1;
      for (int n = 1; n < kPlotNumbers; ++n)
        if (context->plots.declared[n]) {
          name = context->plots.named[n] ? context->plots.names[n] : -1;
          break;
        }
      bytes.Int(name);
    }
  } else if (context->mode == kModeSearch) {
    bytes.Int(context->findCounter > 0 ? 1 : 0);
  } else if (context->mode == kModeSystem) {
    bytes.Int(context->orders.count);
    for (int32_t i = 0; i < context->orders.count; ++i) {
      const OrderRecord* order = static_cast<const OrderRecord*>(context->orders.items[i]);
      bytes.Int(order->nameOffset);
      bytes.Int(int32_t(order->flags));
      bytes.Int(order->entryIndex);
    }
  }
  bytes.Int(context->guardCounter);
  bytes.Int(context->code1.length + context->code2.length + context->code3.length);
  WriteCodeRecords(bytes, context->code1);
  WriteCodeRecords(bytes, context->code3);
  WriteCodeRecords(bytes, context->code2);
  return bytes.rc();
}

}  // namespace

int AppendCompiledCode(CodeList* list, const CompiledCode& code) {
  if (list->length >= list->capacity) {
    const int32_t most = INT32_MAX / int32_t(sizeof(CompiledCode));
    if (list->capacity >= most)
      return errno = ENOMEM;
    int32_t capacity = list->capacity < kCodeListStep      ? kCodeListStep
                       : list->capacity > most - list->capacity ? most
                                                               : list->capacity * 2;
    CompiledCode* codes =
        static_cast<CompiledCode*>(FcAlloc(sizeof(CompiledCode) * size_t(capacity)));
    if (!codes)
      return ENOMEM;
    if (list->length)
      memcpy(codes, list->codes, sizeof(CompiledCode) * size_t(list->length));
    free(list->codes);
    list->codes = codes;
    list->capacity = capacity;
  }
  list->codes[list->length++] = code;
  return 0;
}

void FreeCodeList(CodeList* list) {
  free(list->codes);
  list->codes = nullptr;
  list->length = 0;
  list->capacity = 0;
}

int32_t FlattenCodeNodes(CodeList* list, CodeNode* head, bool isFunction) {
  int32_t first = list->length;
  if (!head)
    return first;
  CodeNode* node = head->opcode == XA_CDOP_SKIP ? head->first : head;
  CodeNode* last = head->opcode == XA_CDOP_SKIP ? head->last : nullptr;
  for (; node; node = node == last ? nullptr : node->next) {
    if (node->opcode == XA_CDOP_SKIP)
      continue;
    CompiledCode code = {};
    code.opcode = node->opcode;
    code.operandKind = node->operandKind;
    code.dataSet = node->dataSet == kDefaultDataSet ? (isFunction ? 0 : 100) : node->dataSet;
    if (node->operandKind == 2) {
      uint64_t bits = 0;
      memcpy(&bits, &node->operandA.number, sizeof bits);
      code.a = int32_t(uint32_t(bits));
      code.b = int32_t(uint32_t(bits >> 32));
    } else {
      if (KindNamesRecord(node->operandKind, node->opcode))
        code.refA = node->operandA.record;
      else
        code.a = node->operandA.value;
      if (node->opcode == XA_CDOP_PLOT_STR || node->opcode == XA_CDOP_PLOT_STR_HST)
        code.refB = node->operandB.record;
      else
        code.b = node->operandB.value;
    }
    if (AppendCompiledCode(list, code) != 0) {
      list->length = first;
      errno = ENOMEM;
      return -1;
    }
  }
  return first;
}

int WriteCodeUnit(ParseContext* context, PtrList* functions) {
  ByteBuffer* out = context->unitBuffer;
  out->length = 0;
  UnitBytes start(out);
  start.Int(0);
  int rc = start.rc();
  if (!rc)
    rc = WriteUnitHeader(context, out);
  if (!rc)
    rc = WriteInputTable(context, out);
  if (!rc)
    rc = WriteCalledFunctionTable(out, functions);
  if (!rc)
    rc = WriteArrayTable(context, out);
  if (!rc) {
    UnitBytes cross(out);
    cross.Int(context->crossCounter);
    rc = cross.rc();
  }
  if (!rc)
    rc = WriteCodeTables(context, out);
  if (!rc)
    PutInt(out, 0, out->length - 4);
  return rc;
}
