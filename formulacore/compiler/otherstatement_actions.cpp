// Actions that only the other dialect's statement grammar has, its parse entry and its
// registration.
#include "otherstatement_actions.h"

#include <cerrno>
#include <cstring>

#include "formulacore/builtins.h"
#include "formulacore/catalogue.h"
#include "formulacore/messages.h"
#include "formulacore/opcodes.h"
#include "formulacore/scanners.h"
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
  if (name->type == kTypeVoid && name->valueKind != 5 && name->valueKind != 6) {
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

SemanticValue* OrderWord(ParseContext* context, SemanticValue* token) {
  context->lex->flags |= kLexOrderParen | kLexOrderPrice;
  return token;
}

SemanticValue* OrderName(ParseContext*, SemanticValue* word, SemanticValue*) { return word; }

SemanticValue* OrderParts(ParseContext*, SemanticValue* first, SemanticValue*) { return first; }

SemanticValue* Order(ParseContext* context, SemanticValue* word, SemanticValue*) {
  return qs::EmptyStatement(context, word);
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
