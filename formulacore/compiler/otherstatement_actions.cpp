// Actions that only the other dialect's statement grammar has, its parse entry and its
// registration.
#include "otherstatement_actions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "formulacore/builtins.h"
#include "formulacore/catalogue.h"
#include "formulacore/messages.h"
#include "formulacore/opcodes.h"
#include "formulacore/scanners.h"
#include "orders.h"
#include "qstatement_actions.h"

namespace {

enum {
  kLexDeclareName = 0x02,
  kLexNameRead = 0x08,
  kLexOrderParen = 0x10,
  kLexOrderPrice = 0x80,
  kParsePlotWord = 0x100,  // set by the shared plot-word action
};

QStatementReduceHook g_reduceHook = nullptr;

void Message(ParseContext* context, const SemanticValue* at, int number, int value = 0) {
  qs::NoteFailure(context, AddErrorInfoAt(context->messages, at->line, at->column, 0,
                                          GetLangMessage(number), value));
}

uint8_t ByType(char type, uint8_t b, uint8_t n, uint8_t s) {
  return type == kTypeBool ? b : type == kTypeStr ? s : n;
}

// The Q statement grammar's code of each of this grammar's tokens, by name.
struct QCodes {
  uint16_t code[OtherStatementTokens::kTokenEnd];
  QCodes() {
    for (int other = 258; other < OtherStatementTokens::kTokenEnd; ++other) {
      code[other] = uint16_t(other);
      const char* name = FormulaTokenName(kScanOtherStatement, other);
      for (int q = 258; name && q < QStatementTokens::kTokenEnd; ++q) {
        const char* qName = FormulaTokenName(kScanQStatement, q);
        if (qName && strcmp(name, qName) == 0) {
          code[other] = uint16_t(q);
          break;
        }
      }
    }
  }
};

}  // namespace

namespace os {

void NoteReduction(int rule) {
  if (g_reduceHook)
    g_reduceHook(rule);
}

SemanticValue* WithQCode(SemanticValue* token) {
  static const QCodes codes;
  if (token && token->token >= 258 && token->token < OtherStatementTokens::kTokenEnd)
    token->token = codes.code[token->token];
  return token;
}

SemanticValue* DeclareNext(ParseContext* context, SemanticValue* list) {
  if (list)
    context->lex->flags |= kLexDeclareName;
  return list;
}

SemanticValue* DataNumber(SemanticValue* word) {
  if (word)
    word->number = word->memberCount;
  return word;
}

SemanticValue* StatementExpression(ParseContext* context, SemanticValue* expression) {
  if (context->flags & kParseArrayCheckPending) {
    CheckArrayNameUse(context, expression);
    context->flags &= ~uint32_t(kParseArrayCheckPending);
  }
  return qs::StatementExpression(context, expression);
}

SemanticValue* Assign(ParseContext* context, SemanticValue* left, SemanticValue* op,
                      SemanticValue* right) {
  CodeNode* head = left->code ? left->code->last : nullptr;
  bool assignable = head && (head->flags & kNodeAssignable);
  if (!assignable && left->type == kTypeError && left->valueKind != 0)
    Message(context, left, 10);
  return qs::Assign(context, left, op, right);
}

SemanticValue* NamedWordShift(ParseContext* context, SemanticValue* name,
                              SemanticValue* shift) {
  CodeNode* node = name->code ? name->code->last : nullptr;
  if (!node || name->type == kTypeError)
    return name;
  if (name->type == kTypeVoid) {
    Message(context, name, 6);
    name->type = kTypeError;
    return name;
  }
  SymbolRecord* symbol = node->symbol;
  char type = name->type;
  bool shifted = shift->hasShift != 0;
  // A declared name's read: shift first, then the history load; without a shift a load.
  auto read = [&]() {
    if (shifted) {
      symbol->typeFlags |= kSymbolSeries;
      CodeNode* load = node;
      load->opcode = ByType(type, XA_CDOP_LOAD_BOOL_HST, XA_CDOP_LOAD_NUM_HST,
                            XA_CDOP_LOAD_STR_HST);
      CodeNode* chain = name->code;
      name->code = shift->code;
      AppendCodeChain(name->code, chain);
    } else {
      node->opcode = ByType(type, XA_CDOP_LOAD_BOOL, XA_CDOP_LOAD_NUM, XA_CDOP_LOAD_STR);
    }
  };
  switch (name->valueKind) {
    case kSymbolFunction:
      if (shifted)
        read();
      else
        Message(context, name, 134);
      break;
    case kSymbolInput:
      if (symbol->typeFlags & kSymbolArray)
        Message(context, name, 25, symbol->dimensionCount);
      else if (symbol->typeFlags & kSymbolSimple)
        Message(context, name, 27);
      else
        read();
      break;
    case kSymbolVariable:
      if (symbol->typeFlags & kSymbolArray)
        Message(context, name, 28, symbol->dimensionCount);
      else
        read();
      break;
    case kSymbolDimensionName:
      Message(context, name, 27);
      break;
    case 5: {
      const UserFunctionRef* ref = static_cast<const UserFunctionRef*>(name->reference);
      if (ref->argCount > 0)
        Message(context, name, 20, ref->argCount);
      else if (shifted && !qs::KeepInGeneratedVariable(context, name, shift))
        return nullptr;
      if (!qs::CloseSeriesCallOf(context, name))
        return nullptr;
      break;
    }
    case 6: {
      const BuiltinDef* def = static_cast<const BuiltinDef*>(name->reference);
      if (def->minArgs > 0) {
        Message(context, name, def->argMode == kArgsFixed ? 22 : 21, def->minArgs);
      } else {
        if (def->argMode != kArgsFixed) {
          CodeNode* count = NewCodeNode(&context->nodes);
          if (!count)
            return nullptr;
          count->opcode = XA_CDOP_CONST_INT_CTRL;
          count->operandKind = 4;
          count->next = name->code->first;
          name->code->first = count;
          ++name->code->count;
        }
        if (shifted && !qs::KeepInGeneratedVariable(context, name, shift))
          return nullptr;
      }
      if (!qs::CloseSeriesCallOf(context, name))
        return nullptr;
      break;
    }
    default:
      break;
  }
  return name;
}

SemanticValue* ShiftEnd(ParseContext* context, SemanticValue* shift) {
  if (shift && (context->flags & kParsePlotWord))
    context->lex->flags |= kLexNameRead;
  return shift;
}

namespace {

// The read of plot number or name `b`: the shift's code first, then the node, placed at `at`.
SemanticValue* PlotRead(ParseContext* context, SemanticValue* word, const SemanticValue* at,
                        SemanticValue* shift, uint8_t opcode, CodeOperand b) {
  PositionItem* place = NewPositionItem(&context->positions);
  CodeNode* chain = NewCodeNode(&context->nodes);
  CodeNode* node = NewCodeNode(&context->nodes);
  if (!place || !chain || !node)
    return nullptr;
  place->line = at->line;
  place->column = at->column;
  chain->opcode = XA_CDOP_SKIP;
  node->opcode = opcode;
  node->operandKind = 18;
  node->operandA.record = place;
  node->operandB = b;
  node->owner = word;
  word->code = chain;
  if (shift->hasShift)
    AppendCodeChain(chain, shift->code);
  AppendCodeNode(chain, node);
  return word;
}

}  // namespace

SemanticValue* PlotByIdentifier(ParseContext* context, SemanticValue* word, SemanticValue* id,
                                SemanticValue* shift) {
  namespace Q = QStatementTokens;
  word->type = kTypeNum;
  word->isConstant = 0;
  if (context->mode != kModeIndicator)
    Message(context, word, 16);
  bool history = shift->hasShift != 0;
  CodeOperand b = {};
  if (id->token == Q::TCONSTNUM && id->type == kTypeNum) {
    double number = id->number;
    if (!(number >= 1 && number < kMaxPlotSlots + 1)) {
      Message(context, id, 17, kMaxPlotSlots);
      word->type = kTypeError;
      return qs::EmptyStatement(context, word);
    }
    b.value = int32_t(number);
    context->plots.referred[b.value] = 1;
    return PlotRead(context, word, id, shift,
                    history ? XA_CDOP_PLOT_NUM_HST : XA_CDOP_PLOT_NUM, b);
  }
  if (id->token == Q::TCONSTSTR && id->type == kTypeStr) {
    b.record = id->text;
    return PlotRead(context, word, id, shift,
                    history ? XA_CDOP_PLOT_STR_HST : XA_CDOP_PLOT_STR, b);
  }
  Message(context, id, 18);
  word->type = kTypeError;
  return qs::EmptyStatement(context, word);
}

SemanticValue* PlotByWord(ParseContext* context, SemanticValue* word, SemanticValue* shift) {
  context->flags &= ~uint32_t(kParsePlotWord);
  word->type = kTypeNum;
  word->isConstant = 0;
  if (context->mode != kModeIndicator)
    Message(context, word, 63);
  CodeOperand b = {};
  b.value = int32_t(word->number);
  if (b.value >= 0 && b.value < kPlotNumbers)
    context->plots.referred[b.value] = 1;
  return PlotRead(context, word, word, shift,
                  shift->hasShift ? XA_CDOP_PLOTNN_HST : XA_CDOP_PLOTNN, b);
}

namespace {

namespace T = OtherStatementTokens;

enum : uint32_t {
  kCurrentBar = 0x1,
  kNextBar = 0x2,
  kPriceTypeBits = 0x3F0,  // Close, Market, Stop, Limit, Or Lower, Or Higher
  kEntryNamed = 0x2000,
  kQuantityWritten = 0x4000,
  kQuantityValue = 0x1000000,
  kPriceValue = 0x2000000,
  kTotal = 0x20000,
};

// What a condition record refers to: its bits and its Entry(...) reference.
struct OrderCondition {
  uint32_t bits;
  OrderRecord* entry;
  PositionItem* entryAt;
  PtrCell* entryCell;
};

SemanticValue* NewRecord(ParseContext* context, const SemanticValue* at) {
  SemanticValue* value = NewSemanticValue(&context->values);
  CodeNode* chain = value ? NewCodeNode(&context->nodes) : nullptr;
  if (!chain)
    return nullptr;
  chain->opcode = XA_CDOP_SKIP;
  value->code = chain;
  value->type = kTypeVoid;
  if (at) {
    value->line = at->line;
    value->column = at->column;
  }
  return value;
}

// A condition record, placed at `at`, with the code of `code` when given.
SemanticValue* NewCondition(ParseContext* context, const SemanticValue* at, uint32_t bits,
                            SemanticValue* code = nullptr) {
  SemanticValue* value = NewRecord(context, at);
  void* block = value ? PushBlockListItem(&context->strings, FcAlloc(sizeof(OrderCondition)))
                      : nullptr;
  if (!block)
    return nullptr;
  memset(block, 0, sizeof(OrderCondition));
  static_cast<OrderCondition*>(block)->bits = bits;
  value->reference = block;
  if (code)
    AppendCodeChain(value->code, code->code);
  return value;
}

OrderCondition* ConditionOf(SemanticValue* value) {
  return static_cast<OrderCondition*>(value->reference);
}

bool Numeric(ParseContext* context, SemanticValue* value, int number) {
  if (value->type == kTypeNum || value->type == kTypeError)
    return true;
  Message(context, value, number);
  return false;
}

void MessageName(ParseContext* context, const SemanticValue* at, int number, const char* name) {
  qs::NoteFailure(context, AddErrorInfoAt(context->messages, at->line, at->column, 0,
                                          GetLangMessage(number), name));
}

uint32_t KindBit(uint16_t token) {
  switch (token) {
    case T::TBUY: return kOrderBuy;
    case T::TSELL: return kOrderSell;
    case T::TEXITLONG: return kOrderExitLong;
    default: return kOrderExitShort;
  }
}

// The message an earlier Entry(...) reference raises against the order now declared, or 0.
int ReferenceMessage(uint32_t kind, intptr_t cell) {
  if (kind == kOrderBuy)
    return cell == 4 ? 0 : cell == 8 ? 93 : 48;
  if (kind == kOrderSell)
    return cell == 8 ? 0 : cell == 4 ? 94 : 48;
  return cell == 4 ? 94 : 93;
}

}  // namespace

SemanticValue* OrderWord(ParseContext* context, SemanticValue* token) {
  context->lex->flags |= kLexOrderParen | kLexOrderPrice;
  if (context->mode != kModeSystem) {
    uint32_t bit = KindBit(token->token);
    Message(context, token, bit == kOrderBuy ? 95 : bit == kOrderSell ? 96
                            : bit == kOrderExitLong ? 97 : 98);
  }
  return token;
}

SemanticValue* OrderDeclaration(ParseContext* context, SemanticValue* word,
                                SemanticValue* name) {
  uint32_t kind = KindBit(word->token);
  static const char* const kPrefixes[] = {"_BuyNo", "_SellNo", "_ExitLongNo", "_ExitShortNo"};
  int index = kind == kOrderBuy ? 0 : kind == kOrderSell ? 1 : kind == kOrderExitLong ? 2 : 3;
  int32_t* counters[] = {&context->buyCounter, &context->sellCounter,
                         &context->exitLongCounter, &context->exitShortCounter};
  const char* text = name && name->text ? name->text : "";
  if (name && !*text)
    Message(context, name, 110);
  OrderRecord* order = nullptr;
  if (*text) {
    OrderRecord* found = FindOrder(context, text);
    if (found && found->declared) {
      MessageName(context, name, (found->flags & kOrderNamed) ? 111 : 112, text);
      order = found;
    } else if (found) {
      for (int32_t k = found->references.count - 1; k >= 0; --k) {
        auto* cell = k < found->referenceCells.count
                         ? static_cast<const PtrCell*>(found->referenceCells.items[k])
                         : nullptr;
        int number = ReferenceMessage(kind, cell ? cell->value : 0);
        if (!number)
          continue;
        auto* place = static_cast<const PositionItem*>(found->references.items[k]);
        SemanticValue at = {};
        at.line = place->line;
        at.column = place->column;
        Message(context, &at, number);
      }
      FreePtrListItems(&found->references);
      FreePtrListItems(&found->referenceCells);
      order = found;
    } else if (!(order = NewOrder(context, text))) {
      return nullptr;
    }
    order->flags |= kOrderNamed;
  } else {
    char generated[48];
    snprintf(generated, sizeof generated, "%s%d", kPrefixes[index], ++*counters[index]);
    if (!(order = NewOrder(context, generated)))
      return nullptr;
  }
  order->declared = 1;
  order->flags |= kind;
  word->reference = order;
  return word;
}

SemanticValue* NoOrderCondition(ParseContext* context) {
  return NewCondition(context, nullptr, 0);
}

SemanticValue* Quantity(ParseContext* context, SemanticValue* e, SemanticValue* total) {
  Numeric(context, e, 2);
  uint32_t bits = kQuantityWritten | kQuantityValue;
  if (total && total->token == T::TTOTAL)
    bits |= kTotal;
  return NewCondition(context, e, bits, e);
}

SemanticValue* AllQuantity(ParseContext* context, SemanticValue* token) {
  return NewCondition(context, token, kQuantityWritten | 0x10000);
}

SemanticValue* BarPosition(ParseContext* context, SemanticValue* token, uint32_t bit) {
  return NewCondition(context, token, bit);
}

SemanticValue* PositionAlone(ParseContext* context, SemanticValue* position, int line,
                             int column) {
  if (ConditionOf(position)->bits & kNextBar) {
    SemanticValue at = {};
    at.line = line;
    at.column = column;
    Message(context, &at, 99);
  }
  return position;
}

SemanticValue* PriceType(ParseContext* context, SemanticValue* token, SemanticValue* price,
                         uint32_t bits) {
  if (price)
    Numeric(context, price, 2);
  return NewCondition(context, price ? price : token, bits, price);
}

SemanticValue* PositionAndType(ParseContext* context, SemanticValue* position,
                               SemanticValue* type) {
  bool next = (ConditionOf(position)->bits & kNextBar) != 0;
  uint32_t bits = ConditionOf(type)->bits & kPriceTypeBits;
  int number = 0;
  if (next)
    number = bits == 0x10 ? 104 : 0;
  else
    number = bits == 0x20 ? 105 : bits == 0x40 ? 106 : bits == 0x80 ? 107
             : bits == 0x100 ? 108 : bits == 0x200 ? 109 : 0;
  if (number)
    Message(context, position, number);
  return type;
}

SemanticValue* EntryBase(ParseContext* context, SemanticValue* entry, SemanticValue* name) {
  SemanticValue* value = NewCondition(context, entry, 0);
  if (!value)
    return nullptr;
  OrderCondition* condition = ConditionOf(value);
  const char* text = name->text ? name->text : "";
  if (!*text) {
    Message(context, name, 110);
    return value;
  }
  OrderRecord* order = FindOrder(context, text);
  if (!order && !(order = NewOrder(context, text)))
    return nullptr;
  PositionItem* place = NewPositionItem(&order->references);
  PtrCell* cell = place ? NewPtrCell(&order->referenceCells) : nullptr;
  if (!cell)
    return nullptr;
  place->line = name->line;
  place->column = name->column;
  order->referenced = 1;
  condition->bits = kEntryNamed;
  condition->entry = order;
  condition->entryAt = place;
  condition->entryCell = cell;
  return value;
}

SemanticValue* JoinConditions(ParseContext* context, SemanticValue* first,
                              SemanticValue* second) {
  OrderCondition* a = ConditionOf(first);
  OrderCondition* b = ConditionOf(second);
  // The quantity's code comes first, then the price's; an Entry(...) has none.
  bool secondFirst = (b->bits & kQuantityValue) && !(a->bits & kQuantityValue);
  SemanticValue* into = secondFirst ? second : first;
  SemanticValue* from = secondFirst ? first : second;
  OrderCondition* to = ConditionOf(into);
  OrderCondition* other = ConditionOf(from);
  to->bits |= other->bits;
  if (other->entry) {
    to->entry = other->entry;
    to->entryAt = other->entryAt;
    to->entryCell = other->entryCell;
  }
  AppendCodeChain(into->code, from->code);
  return into;
}

SemanticValue* OrderClause(ParseContext* context, SemanticValue* declaration,
                           SemanticValue* condition) {
  auto* order = static_cast<OrderRecord*>(declaration->reference);
  OrderCondition* parts = ConditionOf(condition);
  if (!order || !parts)
    return condition;
  order->flags |= parts->bits & ~uint32_t(kCurrentBar | kNextBar);
  if (OrderRecord* entry = parts->entry) {
    bool isLong = (order->flags & kOrderExitLong) != 0;
    order->entry = entry;
    if (entry->declared) {
      SemanticValue at = {};
      at.line = parts->entryAt->line;
      at.column = parts->entryAt->column;
      if (isLong && !(entry->flags & kOrderBuy))
        Message(context, &at, 94);
      else if (!isLong && !(entry->flags & kOrderSell))
        Message(context, &at, 93);
    }
    parts->entryCell->value |= isLong ? 4 : 8;
  }
  uint32_t bits = parts->bits;
  uint8_t opcode = (bits & kQuantityValue) && (bits & kPriceValue) ? XA_CDOP_ORDER_QTY_PRC
                   : (bits & kQuantityValue)                        ? XA_CDOP_ORDER_QTY
                   : (bits & kPriceValue)                           ? XA_CDOP_ORDER_PRC
                                                                    : XA_CDOP_ORDER;
  CodeNode* node = NewCodeNode(&context->nodes);
  SemanticValue* result = node ? NewRecord(context, declaration) : nullptr;
  if (!result)
    return nullptr;
  node->opcode = opcode;
  node->operandKind = 20;
  node->operandA.record = order;
  node->owner = result;
  AppendCodeChain(result->code, condition->code);
  AppendCodeNode(result->code, node);
  return result;
}

SemanticValue* OrderEnd(ParseContext* context, SemanticValue* order) {
  context->lex->flags &= ~uint32_t(kLexOrderPrice);
  return order;
}

}  // namespace os

void SetOtherStatementReduceHook(QStatementReduceHook hook) { g_reduceHook = hook; }

namespace {
struct RegisterOtherParser {
  RegisterOtherParser() { SetStatementParser(DialectOther, ParseOtherStatements); }
} g_registerOtherParser;
}  // namespace
