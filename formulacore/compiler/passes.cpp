// The passes that end a parse: whole-program checks, binding references to slots, the
// unit's frame code, numbering, and the expression checks and queries of the actions.
#include "formulacore/compiler.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "formulacore/catalogue.h"
#include "formulacore/opcodes.h"

namespace {

bool ReturnsValue(char returnType) {
  return returnType == kTypeBool || returnType == kTypeNum || returnType == kTypeStr;
}

int ErrorAt(ParseContext* context, int line, int column, int message) {
  AddErrorInfoAt(context->messages, line, column, 0, "%s", GetLangMessage(message));
  return EINVAL;
}

void PositionOf(const CompiledCode& code, int* line, int* column) {
  const PositionItem* place = static_cast<const PositionItem*>(code.refA);
  *line = place ? place->line : 0;
  *column = place ? place->column : 0;
}

bool IsPlotRead(const CompiledCode& code) {
  if (code.operandKind != 18)
    return false;
  switch (code.opcode) {
    case XA_CDOP_PLOTNN: case XA_CDOP_PLOTNN_HST: case XA_CDOP_PLOT_NUM:
    case XA_CDOP_PLOT_NUM_HST: case XA_CDOP_PLOT_STR: case XA_CDOP_PLOT_STR_HST:
      return true;
    default:
      return false;
  }
}

bool IsPlotByName(const CompiledCode& code) {
  return code.opcode == XA_CDOP_PLOT_STR || code.opcode == XA_CDOP_PLOT_STR_HST;
}

// Number n of a plot (1..99) or base line (101..199) when its table declares it.
bool PlotDeclared(const ParseContext* context, int32_t n) {
  if (n >= 1 && n < kPlotNumbers)
    return context->plots.declared[n] != 0;
  if (n >= 101 && n < 100 + kPlotNumbers)
    return context->baselines.declared[n - 100] != 0;
  return false;
}

int32_t FindPlotByName(const ParseContext* context, const char* name) {
  if (!name)
    return -1;
  for (int n = 1; n < kPlotNumbers; ++n) {
    const PlotTable& plots = context->plots;
    if (plots.declared[n] && plots.named[n] && plots.names[n] >= 0 &&
        plots.names[n] < context->pool.used &&
        SameFormulaName(context->pool.data + plots.names[n], INT32_MAX, name))
      return n;
  }
  return -1;
}

// Points the plot reads of one list at their numbers. An unknown plot is reported with its
// number (164) or name (165) in the body, and as 163 in the initial values.
bool ResolvePlotReads(ParseContext* context, CodeList* list, bool body) {
  bool ok = true;
  for (int32_t i = 0; i < list->length; ++i) {
    CompiledCode& code = list->codes[i];
    if (!IsPlotRead(code))
      continue;
    int line = 0, column = 0;
    PositionOf(code, &line, &column);
    if (IsPlotByName(code)) {
      const char* name = static_cast<const char*>(code.refB);
      int32_t n = FindPlotByName(context, name);
      if (n > 0) {
        code.a = n;
      } else {
        ok = false;
        if (body)
          AddErrorInfoAt(context->messages, line, column, 0, GetLangMessage(165),
                         name ? name : "");
        else
          ErrorAt(context, line, column, 163);
      }
    } else if (PlotDeclared(context, code.b)) {
      code.a = code.b;
    } else {
      ok = false;
      if (body)
        AddErrorInfoAt(context->messages, line, column, 0, GetLangMessage(164), code.b);
      else
        ErrorAt(context, line, column, 163);
    }
  }
  return ok;
}

void RenumberPlots(CodeList* list, const int32_t* slotOf) {
  for (int32_t i = 0; i < list->length; ++i) {
    CompiledCode& code = list->codes[i];
    if (code.operandKind == 18 && code.a >= 1 && code.a < 200 && slotOf[code.a] >= 0)
      code.a = slotOf[code.a];
  }
}

int AppendFrame(CodeList* list, uint8_t opcode, uint8_t kind, int32_t a, void* ref,
                bool isFunction) {
  CompiledCode code = {};
  code.opcode = opcode;
  code.operandKind = kind;
  code.dataSet = isFunction ? 0 : 100;
  code.a = a;
  code.refA = ref;
  return AppendCompiledCode(list, code);
}

uint8_t InputFetch(const SymbolRecord* input, bool function) {
  if (function && (input->typeFlags & (kSymbolRef | kSymbolArray)))
    return XA_CDOP_INPUT_ADDR_ARRORREF;
  if (function && (input->typeFlags & kSymbolSeries))
    return XA_CDOP_INPUT_ADDR_SER;
  switch (input->typeFlags & kSymbolTypeMask) {
    case 2: return XA_CDOP_INPUT_BOOL;
    case 8: return XA_CDOP_INPUT_STR;
    default: return XA_CDOP_INPUT_NUM;
  }
}

template <typename Visit>
void ForEachNode(SemanticValue* value, Visit visit) {
  if (!value || !value->code)
    return;
  CodeNode* head = value->code;
  CodeNode* node = head->opcode == XA_CDOP_SKIP ? head->first : head;
  CodeNode* last = head->opcode == XA_CDOP_SKIP ? head->last : nullptr;
  for (; node; node = node == last ? nullptr : node->next)
    visit(node);
}

CodeList* Lists(ParseContext* context, int i) {
  CodeList* lists[] = {&context->code1, &context->code2, &context->code3};
  return lists[i];
}

}  // namespace

bool SameFormulaName(const char* a, int32_t length, const char* b) {
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  bool trail = false;  // the byte after a code-page lead byte may look like a letter
  int32_t i = 0;
  for (; i < length && a[i] && b[i]; ++i) {
    if (trail ? a[i] != b[i] : fold(a[i]) != fold(b[i]))
      return false;
    unsigned char byte = static_cast<unsigned char>(a[i]);
    trail = !trail && byte >= 0x81 && byte <= 0xFE;
  }
  return (i == length || !a[i]) && !b[i];
}

namespace {

// A hash of the name as SameFormulaName compares it: letters folded, the byte after a
// code-page lead byte kept.
uint32_t FoldedNameHash(const char* name, int32_t length) {
  uint32_t hash = 2166136261u;
  bool trail = false;
  for (int32_t i = 0; i < length && name[i]; ++i) {
    unsigned char byte = static_cast<unsigned char>(name[i]);
    if (!trail && byte >= 'A' && byte <= 'Z')
      byte = static_cast<unsigned char>(byte - 'A' + 'a');
    hash = (hash ^ byte) * 16777619u;
    trail = !trail && byte >= 0x81 && byte <= 0xFE;
  }
  return hash;
}

SymbolRecord* SymbolAt(const ParseContext* context, int32_t i) {
  return static_cast<SymbolRecord*>(context->symbols.items[i]);
}

int32_t KeyLength(const char* name, int32_t length) {
  int32_t n = 0;
  while (n < length && name[n])
    ++n;
  return n;
}

// Whether the first n bytes match as SameFormulaName compares them.
bool SameKey(const char* a, const char* b, int32_t n) {
  bool trail = false;
  for (int32_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (!trail) {
      x = x >= 'A' && x <= 'Z' ? static_cast<unsigned char>(x - 'A' + 'a') : x;
      y = y >= 'A' && y <= 'Z' ? static_cast<unsigned char>(y - 'A' + 'a') : y;
    }
    if (x != y)
      return false;
    trail = !trail && x >= 0x81 && x <= 0xFE;
  }
  return true;
}

// The slot of the first indexed symbol whose name is name[0, length) (or up to its NUL), or
// the empty slot where it would go.
int32_t* NameSlot(ParseContext* context, const char* name, int32_t length) {
  int32_t key = KeyLength(name, length);
  uint32_t mask = uint32_t(context->symbolSlotCount - 1);
  for (uint32_t at = FoldedNameHash(name, key) & mask;; at = (at + 1) & mask) {
    int32_t* slot = &context->symbolSlots[at];
    if (*slot == 0)
      return slot;
    const SymbolRecord* symbol = SymbolAt(context, *slot - 1);
    if (KeyLength(symbol->name, symbol->nameLength) == key && SameKey(symbol->name, name, key))
      return slot;
  }
}

// Slots for twice the names the index will hold; false when they cannot be had (the index
// then stays as it was and lookups read the rest of the list in order).
bool GrowSymbolSlots(ParseContext* context) {
  int32_t count = context->symbolSlotCount ? context->symbolSlotCount * 2 : 64;
  if (count > (1 << 24))
    return false;
  int32_t* slots = static_cast<int32_t*>(FcAlloc(sizeof(int32_t) * size_t(count)));
  if (!slots || !PushBlockListItem(&context->strings, slots))
    return false;
  int32_t* old = context->symbolSlots;
  int32_t oldCount = context->symbolSlotCount;
  context->symbolSlots = slots;
  context->symbolSlotCount = count;
  for (int32_t i = 0; i < oldCount; ++i) {
    if (old[i]) {
      const SymbolRecord* symbol = SymbolAt(context, old[i] - 1);
      *NameSlot(context, symbol->name, symbol->nameLength) = old[i];
    }
  }
  return true;
}

// Indexes the symbols appended since the last lookup, up to the first without a name.
void IndexNewSymbols(ParseContext* context) {
  if (context->symbolsIndexed > context->symbols.count) {  // the list was emptied
    if (context->symbolSlotCount)
      memset(context->symbolSlots, 0, sizeof(int32_t) * size_t(context->symbolSlotCount));
    context->symbolNamesIndexed = 0;
    context->symbolsIndexed = 0;
  }
  while (context->symbolsIndexed < context->symbols.count) {
    const SymbolRecord* symbol = SymbolAt(context, context->symbolsIndexed);
    if (!symbol || !symbol->name)
      return;
    if ((context->symbolNamesIndexed + 1) * 2 > context->symbolSlotCount &&
        !GrowSymbolSlots(context))
      return;
    int32_t* slot = NameSlot(context, symbol->name, symbol->nameLength);
    if (*slot == 0) {
      *slot = context->symbolsIndexed + 1;
      ++context->symbolNamesIndexed;
    }
    ++context->symbolsIndexed;
  }
}

}  // namespace

SymbolRecord* FindSymbol(ParseContext* context, const char* name) {
  if (!name)
    return nullptr;
  IndexNewSymbols(context);
  if (context->symbolSlotCount) {
    if (int32_t at = *NameSlot(context, name, INT32_MAX))
      return SymbolAt(context, at - 1);
  }
  for (int32_t i = context->symbolsIndexed; i < context->symbols.count; ++i) {
    SymbolRecord* symbol = SymbolAt(context, i);
    if (symbol && symbol->name && SameFormulaName(symbol->name, symbol->nameLength, name))
      return symbol;
  }
  return nullptr;
}

int CheckFunctionReturn(ParseContext* context) {
  if (context->mode != kModeFunction || !ReturnsValue(context->returnType))
    return 0;
  if (!context->name || !*context->name)
    return ErrorAt(context, 0, 0, 160);
  if (!context->functionSymbol)
    return ErrorAt(context, 0, 0, 161);
  if (context->functionSymbol->ownAssignments < 1)
    return ErrorAt(context, 0, 0, 162);
  return 0;
}

int ResolvePlotReferences(ParseContext* context) {
  if (context->mode != kModeIndicator)
    return 0;
  bool initOk = ResolvePlotReads(context, &context->code2, false);
  bool bodyOk = ResolvePlotReads(context, &context->code3, true);
  if (!initOk || !bodyOk)
    return EINVAL;
  int rc = 0;
  int32_t slotOf[200];
  for (int32_t& slot : slotOf)
    slot = -1;
  int32_t slots = 0;
  for (int n = 1; n < kPlotNumbers; ++n)
    if (context->plots.declared[n])
      slotOf[n] = slots++;
  if (slots != context->plots.count)
    rc = ErrorAt(context, 0, 0, 166);
  for (int n = 0; n < kPlotNumbers; ++n)
    context->plots.slotMap[n] =
        uint8_t(n > 0 && slotOf[n] >= 0 && slotOf[n] < kNoPlotSlot ? slotOf[n] : kNoPlotSlot);
  int32_t baselineSlots = 0;
  for (int n = 1; n < kPlotNumbers; ++n)
    if (context->baselines.declared[n]) {
      slotOf[100 + n] = slots + baselineSlots;
      ++baselineSlots;
    }
  if (baselineSlots != context->baselines.count)
    rc = ErrorAt(context, 0, 0, 167);
  if (slots + baselineSlots > kMaxPlotSlots)
    rc = ErrorAt(context, 0, 0, 180);
  for (int i = 0; i < 3; ++i)
    RenumberPlots(Lists(context, i), slotOf);
  return rc;
}

int ResolveOrderReferences(ParseContext* context) {
  if (context->mode != kModeSystem || context->orders.count == 0)
    return 0;
  bool missing = false;
  for (int32_t i = context->orders.count - 1; i >= 0; --i) {
    OrderRecord* order = static_cast<OrderRecord*>(context->orders.items[i]);
    if (!order->referenced || order->declared)
      continue;
    missing = true;
    for (int32_t k = 0; k < order->references.count; ++k) {
      const PositionItem* place = static_cast<const PositionItem*>(order->references.items[k]);
      const PtrCell* cell = k < order->referenceCells.count
                                ? static_cast<const PtrCell*>(order->referenceCells.items[k])
                                : nullptr;
      int message = cell && (cell->value & kOrderExitLong) ? 168 : 169;
      AddErrorInfoAt(context->messages, place ? place->line : 0, place ? place->column : 0, 0,
                     GetLangMessage(message), order->name ? order->name : "");
    }
    FreePtrList(&order->references);
    FreePtrList(&order->referenceCells);
  }
  if (missing)
    return EBADF;
  for (int32_t i = 0; i < context->orders.count; ++i) {
    OrderRecord* order = static_cast<OrderRecord*>(context->orders.items[i]);
    order->index = i;
    order->entryIndex = -1;
    const char* name = order->name ? order->name : "";
    order->nameOffset = AppendToStringPool(int32_t(strlen(name)), &context->pool, name);
    if (order->nameOffset < 0) {
      AddErrorInfo(context->messages, 0, "%s", GetLangMessage(174));
      return ENOMEM;
    }
  }
  for (int32_t i = 0; i < context->orders.count; ++i) {
    OrderRecord* order = static_cast<OrderRecord*>(context->orders.items[i]);
    if ((order->flags & kOrderNamesEntry) && order->entry)
      order->entryIndex = order->entry->nameOffset;
  }
  CodeList& body = context->code3;
  for (int32_t i = 0; i < body.length; ++i)
    if (body.codes[i].operandKind == 20 && body.codes[i].refA)
      body.codes[i].a = static_cast<const OrderRecord*>(body.codes[i].refA)->index;
  return 0;
}

int EmitUnitFrame(ParseContext* context) {
  bool function = context->mode == kModeFunction;
  int rc = 0;
  if (function && ReturnsValue(context->returnType) && context->functionSymbol) {
    uint8_t load = context->returnType == kTypeBool  ? XA_CDOP_LOAD_BOOL
                   : context->returnType == kTypeStr ? XA_CDOP_LOAD_STR
                                                     : XA_CDOP_LOAD_NUM;
    rc = AppendFrame(&context->code3, load, 5, 0, context->functionSymbol, true);
  }
  if (!rc)
    rc = AppendFrame(&context->code3, XA_CDOP_HALT, 0, 0, nullptr, function);
  for (int32_t i = context->symbols.count - 1; i >= 0 && !rc; --i) {
    SymbolRecord* input = static_cast<SymbolRecord*>(context->symbols.items[i]);
    if (input && input->kind == kSymbolInput)
      rc = AppendFrame(&context->code1, InputFetch(input, function), 6, 0, input, function);
  }
  if (!rc && context->code2.length > 0) {
    rc = AppendFrame(&context->code2, XA_CDOP_HALT, 0, 0, nullptr, function);
    if (!rc)
      rc = AppendFrame(&context->code1, XA_CDOP_CALLINITVAR, 17, context->code3.length + 1,
                       nullptr, function);
  }
  return rc;
}

void RewriteReturnValueOps(ParseContext* context) {
  if (context->mode != kModeFunction)
    return;
  static const struct {
    uint8_t from, to;
  } kRewrites[] = {
      {XA_CDOP_LOAD_BOOL_HST, XA_CDOP_LOAD_RET_BOOL_HST},
      {XA_CDOP_LOAD_NUM_HST, XA_CDOP_LOAD_RET_NUM_HST},
      {XA_CDOP_LOAD_STR_HST, XA_CDOP_LOAD_RET_STR_HST},
      {XA_CDOP_STORE_BOOL, XA_CDOP_STORE_RET_BOOL},
      {XA_CDOP_STORE_BOOL_POP, XA_CDOP_STORE_RET_BOOL_POP},
      {XA_CDOP_STORE_NUM, XA_CDOP_STORE_RET_NUM},
      {XA_CDOP_STORE_NUM_POP, XA_CDOP_STORE_RET_NUM_POP},
      {XA_CDOP_STORE_STR, XA_CDOP_STORE_RET_STR},
      {XA_CDOP_STORE_STR_POP, XA_CDOP_STORE_RET_STR_POP},
  };
  CodeList& body = context->code3;
  for (int32_t i = 0; i < body.length; ++i) {
    CompiledCode& code = body.codes[i];
    if (code.operandKind != 5)
      continue;
    for (const auto& rewrite : kRewrites)
      if (code.opcode == rewrite.from) {
        code.opcode = rewrite.to;
        break;
      }
  }
}

void NumberCodeRecords(ParseContext* context) {
  int32_t sequence = 0;
  for (CodeList* list : {&context->code1, &context->code3, &context->code2})
    for (int32_t i = 0; i < list->length; ++i)
      list->codes[i].sequence = sequence++;
}

int CollectCalledFunctions(ParseContext* context, PtrList* functions) {
  for (int l = 0; l < 3; ++l) {
    CodeList* list = Lists(context, l);
    for (int32_t i = 0; i < list->length; ++i) {
      const CompiledCode& code = list->codes[i];
      if (code.operandKind != 11 || !code.refA)
        continue;
      bool seen = false;
      for (int32_t k = 0; k < functions->count && !seen; ++k)
        seen = functions->items[k] == code.refA;
      if (!seen) {
        int rc = PushPtrListItem(functions, code.refA);
        if (rc)
          return rc;
      }
    }
  }
  return 0;
}

void AssignSlots(ParseContext* context, PtrList* functions) {
  // Record named by an operand -> {slot, element index}.
  std::unordered_map<const void*, std::pair<int32_t, int32_t>> inputs, elements, variables,
      called;
  int32_t inputSlot = 0, variableSlot = 0;
  for (int32_t i = 0; i < context->symbols.count; ++i) {
    const SymbolRecord* symbol = static_cast<const SymbolRecord*>(context->symbols.items[i]);
    if (!symbol)
      continue;
    if (symbol->kind == kSymbolInput) {
      inputs.emplace(symbol, std::make_pair(inputSlot, 0));
      for (int32_t k = 0; k < symbol->dimensionCount && k < kMaxDimensions; ++k)
        if (symbol->dimensions[k].name)
          elements.emplace(symbol->dimensions[k].name, std::make_pair(inputSlot, k));
      ++inputSlot;
    } else if (symbol->kind == kSymbolVariable) {
      variables.emplace(symbol, std::make_pair(variableSlot++, 0));
    }
  }
  for (int32_t i = 0; i < functions->count; ++i)
    called.emplace(functions->items[i], std::make_pair(i, 0));
  for (int l = 0; l < 3; ++l) {
    CodeList* list = Lists(context, l);
    for (int32_t i = 0; i < list->length; ++i) {
      CompiledCode& code = list->codes[i];
      const std::unordered_map<const void*, std::pair<int32_t, int32_t>>* map = nullptr;
      switch (code.operandKind) {
        case 6: map = &inputs; break;
        case 8: map = &elements; break;
        case 7: case 9: map = &variables; break;
        case 11: map = &called; break;
        default: continue;
      }
      auto found = map->find(code.refA);
      if (found == map->end())
        continue;
      code.a = found->second.first;
      if (code.operandKind == 8)
        code.b = found->second.second;
    }
  }
}

// A NoPlot's slot must lie in the plot table the run gives the formula: one of a plot the
// formula does not draw is refused here, as the unit's code check would refuse it at load.
int CheckNoPlotSlots(ParseContext* context) {
  if (context->mode != kModeIndicator && context->mode != kModePaintBar)
    return 0;
  const int32_t slots = context->plots.count + context->baselines.count;
  for (int i = 0; i < 3; ++i) {
    const CodeList* list = Lists(context, i);
    for (int32_t k = 0; k < list->length; ++k) {
      const CompiledCode& code = list->codes[k];
      if (code.opcode == XA_CDOP_NOPLOT && (code.a < 0 || code.a >= slots))
        return ErrorAt(context, 0, 0, 90);
    }
  }
  return 0;
}

int FinishCompile(ParseContext* context) {
  int rc = CheckFunctionReturn(context);
  if (!rc)
    rc = ResolvePlotReferences(context);
  if (!rc)
    rc = CheckNoPlotSlots(context);
  if (!rc)
    rc = ResolveOrderReferences(context);
  if (!rc)
    rc = EmitUnitFrame(context);
  if (rc)
    return rc;
  RewriteReturnValueOps(context);
  NumberCodeRecords(context);
  PtrList functions = {};
  rc = CollectCalledFunctions(context, &functions);
  if (!rc) {
    AssignSlots(context, &functions);
    rc = WriteCodeUnit(context, &functions);
  }
  free(functions.items);
  return rc;
}

int CheckArrayNameUse(ParseContext* context, SemanticValue* value) {
  int reported = 0;
  ForEachNode(value, [&](CodeNode* node) {
    if (!(node->flags & kNodeArrayAsValue))
      return;
    node->flags &= ~uint32_t(kNodeArrayAsValue);
    if (node->opcode != XA_CDOP_LOAD_ADDR_EXFNC)
      return;
    int message = node->operandKind == 6 || node->operandKind == 7 ? 157 : 158;
    ErrorAt(context, value->line, value->column, message);
    reported = 1;
  });
  return reported;
}

int CheckReturnValueRead(SemanticValue* value, ParseContext* context) {
  if (context->mode != kModeFunction)
    return 0;
  int reported = 0;
  ForEachNode(value, [&](CodeNode* node) {
    if (!(node->flags & kNodeOwnValueRead))
      return;
    node->flags &= ~uint32_t(kNodeOwnValueRead);
    if (node->operandKind == 5 &&
        (node->opcode == XA_CDOP_LOAD_BOOL || node->opcode == XA_CDOP_LOAD_NUM ||
         node->opcode == XA_CDOP_LOAD_STR)) {
      ErrorAt(context, value->line, value->column, 159);
      reported = -1;
    }
  });
  return reported;
}

int CallsRefArgFunction(SemanticValue* value) {
  int found = 0;
  ForEachNode(value, [&](CodeNode* node) {
    const SemanticValue* owner = node->owner;
    if (found || !owner || owner->valueKind != 5 || !owner->reference)
      return;
    const UserFunctionRef* function = static_cast<const UserFunctionRef*>(owner->reference);
    for (int32_t i = 0; i < function->argCount; ++i)
      if (function->argTypes[i] & kSymbolRef)
        found = 1;
  });
  return found;
}

int HasIntFuncZero(SemanticValue* value) {
  int found = 0;
  ForEachNode(value, [&](CodeNode* node) {
    if (node->opcode == XA_CDOP_INTFUNC && node->operandA.value == 0)
      found = 1;
  });
  return found;
}

int CountCrazyCalls(SemanticValue* value) {
  int count = 0;
  ForEachNode(value, [&](CodeNode* node) {
    if (node->opcode == XA_CDOP_CRAZY_FNCCALL_BEGIN)
      ++count;
  });
  return count;
}
