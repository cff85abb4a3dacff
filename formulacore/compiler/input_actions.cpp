// Actions of the input-value expression grammars of both dialects.
#include "input_actions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "formulacore/builtins.h"
#include "formulacore/catalogue.h"
#include "formulacore/messages.h"
#include "formulacore/opcodes.h"
#include "qstatement_actions.h"

namespace inx {
namespace {

// Builds postfix code chains and checks types for input values and, where noted, for statements,
// while a parser reduces its rules. A Scope gathers pointers into the parse context, and its
// statement pointer, null for an input, selects statement behaviour; the q argument selects the
// second expression dialect. Actions take semantic values, append their nodes to a result chain
// and hand the result on. Type faults become messages and usually an error type, so parsing
// continues, while a null return means that a step could not be completed. Finish runs last: it
// sorts the messages, checks the result, collects data usage and flattens the chain.
enum {
  kKindBuiltin = 6,
  kLexNameRead = 0x08,
  kLexDataWord = 0x20,
  kLexDataParen = 0x40,
  kMaxArguments = 256,
  kMaxIndexes = 10,
  kMixedDataSet = 100,
  kKindData = 12,
  kKindSimpleData = 13,
  kKindCall = 10,
  kKindTemporary = 7,
  kKindUserCall = 11,
  kKindGuard = 21,
};

// A nonzero result from the message list counts as lack of memory. The flag stays set, so callers
// need not test each message; Finish and ParseResult turn it into ENOMEM.
void Note(C* c, int rc) {
  if (rc)
    *c->flags |= kOutOfMemory;
}
// The catalogue text goes through "%s", so a percent sign in it is printed as it stands.
// MessageInt and MessageText use the catalogue text itself as the format, so their numbers must
// name texts whose placeholders fit the arguments. This is also the one of the three that accepts
// a null position.
void Message(C* c, const V* at, int number, int kind = 0) {
  Note(c, AddErrorInfoAt(c->messages, at ? at->line : 0, at ? at->column : 0, kind, "%s",
                         GetLangMessage(number)));
}
void MessageInt(C* c, const V* at, int number, int a, int b = 0) {
  Note(c, AddErrorInfoAt(c->messages, at->line, at->column, 0, GetLangMessage(number), a, b));
}
void MessageText(C* c, const V* at, int number, const char* text) {
  Note(c, AddErrorInfoAt(c->messages, at->line, at->column, 0, GetLangMessage(number), text));
}

CodeNode* NewNode(C* c, uint8_t opcode, uint8_t kind) {
  CodeNode* node = NewCodeNode(c->nodes);
  if (!node) {
    *c->flags |= kOutOfMemory;
    return nullptr;
  }
  node->opcode = opcode;
  node->operandKind = kind;
  return node;
}
// The chain header is itself a code node; its first, last and count fields describe the list, and
// its own opcode is a skip.
CodeNode* NewChain(C* c) { return NewNode(c, XA_CDOP_SKIP, 0); }

// Returns the last node, not the first. Code is postfix, so the last node is the operation that
// yields the value, and its data set stands for the whole expression.
CodeNode* Head(const V* v) { return v && v->code ? v->code->last : nullptr; }
uint8_t DataSetOf(const V* v) {
  CodeNode* head = Head(v);
  return head ? head->dataSet : uint8_t(kDefaultDataSet);
}
// The default data set is neutral and gives way to the other operand. Two different sets become
// mixed: 2 with default gives 2, 2 with 3 gives 100, and 100 with 2 stays 100.
uint8_t Merge(uint8_t a, uint8_t b) {
  if (a == kDefaultDataSet)
    return b;
  if (b == kDefaultDataSet)
    return a;
  return a == b ? a : uint8_t(kMixedDataSet);
}
// Gives the value a fresh empty chain and drops its pointer to the old one. A caller that still
// needs the old code must save it first, as Call does. Nodes are registered in c->nodes, so a
// dropped chain is still released with that list.
bool Reset(C* c, V* v) { return (v->code = NewChain(c)) != nullptr; }
V* NewValue(C* c) {
  V* v = NewSemanticValue(c->values);
  if (!v || !Reset(c, v)) {
    *c->flags |= kOutOfMemory;
    return nullptr;
  }
  v->type = kTypeVoid;
  return v;
}
// Replaces the value's code with one node, where Append adds to what is there. The data set is
// left for the caller to fill in.
CodeNode* Single(C* c, V* v, uint8_t opcode, uint8_t kind) {
  CodeNode* node = NewNode(c, opcode, kind);
  if (!node || !Reset(c, v))
    return nullptr;
  node->owner = v;
  AppendCodeNode(v->code, node);
  return node;
}
CodeNode* Append(C* c, V* v, uint8_t opcode, uint8_t kind, uint8_t dataSet) {
  CodeNode* node = NewNode(c, opcode, kind);
  if (!node)
    return nullptr;
  node->dataSet = dataSet;
  node->owner = v;
  AppendCodeNode(v->code, node);
  return node;
}
// Anything that is neither boolean nor text is given the number bit; ByType falls back to the
// number opcode in the same way.
uint8_t TypeBit(char type) {
  return type == kTypeBool ? 2 : type == kTypeStr ? 8 : 4;
}
uint8_t ByType(char type, uint8_t b, uint8_t n, uint8_t s) {
  return type == kTypeBool ? b : type == kTypeStr ? s : n;
}
// Element 0 of dataUsage holds the highest data number needed so far. The elements after it hold
// request bits for each data set.
void Raise(C* c, int32_t n) {
  if (c->dataUsage[0] < n)
    c->dataUsage[0] = n;
}
// Returns true without change for types other than number, so true does not prove that the value
// is boolean; false means only that the node could not be added.
bool ToBool(C* c, V* v) {
  if (v->type != kTypeNum)
    return true;
  if (!Append(c, v, XA_CDOP_NUMTOBOOL, 0, DataSetOf(v)))
    return false;
  v->type = kTypeBool;
  return true;
}
bool Require(C* c, V* v, char type, int number) {
  if (v->type == type)
    return true;
  // An operand already of error type has been reported, so it fails silently and one mistake does
  // not set off a message at each enclosing operator.
  if (v->type != kTypeError)
    Message(c, v, number);
  return false;
}

// Left, right, operator node, in the operator's record placed at the left operand.
V* Combine(C* c, V* left, V* op, V* right, uint8_t opcode, char type, bool ok, bool keepOnError) {
  uint8_t dataSet = Merge(DataSetOf(left), DataSetOf(right));
  if (!Reset(c, op))
    return nullptr;
  // From here the operator's record carries the left operand's position. A message meant to point
  // at the operator itself, such as 8, must therefore go out before Combine is called.
  op->line = left->line;
  op->column = left->column;
  op->isConstant = left->isConstant && right->isConstant;
  op->type = ok ? type : char(kTypeError);
  // Without keepOnError a failed operator comes back with the error type and an empty chain. With
  // it, the code is still built, but the type is the error type all the same.
  if (!ok && !keepOnError)
    return op;
  AppendCodeChain(op->code, left->code);
  AppendCodeChain(op->code, right->code);
  return Append(c, op, opcode, 0, dataSet) ? op : nullptr;
}

// Store, pop, the shift's code and the history load of a temporary series.
bool ComputedHistory(C* c, V* v, V* shift) {
  // This test must come first: StatementScope leaves tempSeriesCounter null, so a statement must
  // not reach the slot counter below.
  if (c->statement)
    return qs::KeepInGeneratedVariable(c->statement, v, shift);
  int32_t slot = (*c->tempSeriesCounter)++;
  uint8_t dataSet = DataSetOf(v);
  if (dataSet == kDefaultDataSet)
    dataSet = kMixedDataSet;
  char type = v->type;
  // The low bits give the type, so a number has 0x704. The 0x400 bit within 0x700 is what DataSet
  // finds with its 0xC00 mask when it looks for temporaries.
  int32_t bits = 0x700 | TypeBit(type);
  CodeNode* store = Append(c, v, ByType(type, XA_CDOP_STORE_BOOL, XA_CDOP_STORE_NUM,
                                        XA_CDOP_STORE_STR), kKindTemporary, dataSet);
  if (!store)
    return false;
  store->operandA.value = slot;
  store->operandB.value = bits;
  if (!Append(c, v, ByType(type, XA_CDOP_POP_BOOL, XA_CDOP_POP_NUM, XA_CDOP_POP_STR), 0,
              kDefaultDataSet))
    return false;
  // For (Close + Open)[3] the chain reads: Close, Open, add, store in the slot, pop, constant 3,
  // history load from the same slot. The value has to be stored on the current bar before an
  // earlier one can be fetched, and the shift has to be evaluated just before the load that uses
  // it.
  AppendCodeChain(v->code, shift->code);
  CodeNode* load = Append(c, v, ByType(type, XA_CDOP_LOAD_BOOL_HST, XA_CDOP_LOAD_NUM_HST,
                                       XA_CDOP_LOAD_STR_HST), kKindTemporary, dataSet);
  if (!load)
    return false;
  load->operandA.value = slot;
  load->operandB.value = bits;
  return true;
}

// Upper and lower case give the same type here; the difference between plain and series arguments
// is made in CheckArgument. Letters such as V and X have no fixed type and give void.
char TypeOfLetter(char letter) {
  switch (letter) {
    case 'B': case 'b': return kTypeBool;
    case 'N': case 'n': return kTypeNum;
    case 'S': case 's': return kTypeStr;
    default: return kTypeVoid;
  }
}

// Message 21 or 22 for a built-in used without its arguments; true when one went out.
bool BareBuiltinMessage(C* c, V* name) {
  auto* def = static_cast<const BuiltinDef*>(name->reference);
  if (def->minArgs <= 0)
    return false;
  MessageInt(c, name, def->argMode == kArgsFixed ? 22 : 21, def->minArgs);
  return true;
}
// CONST_INT_CTRL 0 before the call of a variable built-in used bare.
bool BareBuiltinCode(C* c, V* name) {
  auto* def = static_cast<const BuiltinDef*>(name->reference);
  if (def->argMode == kArgsFixed || def->minArgs != 0)
    return true;
  // The node is linked in at the front by hand because the call must stay last, where Head looks
  // for it. A fixed built-in gets no count, just as Call pushes none for it.
  CodeNode* control = NewNode(c, XA_CDOP_CONST_INT_CTRL, 4);
  if (!control)
    return false;
  control->operandA.value = 0;
  control->next = name->code->first;
  name->code->first = control;
  ++name->code->count;
  return true;
}
// Name type check of the named productions: V gives message 6 and E.
bool UsableName(C* c, V* name) {
  // Turning void into an error after message 6 keeps the enclosing operators from reporting the
  // same name again.
  if (name->type == kTypeVoid) {
    Message(c, name, 6);
    name->type = kTypeError;
  }
  return name->valueKind == kKindBuiltin && name->type != kTypeError;
}

// One argument checked against its letter; false only when memory ran out.
bool CheckArgument(C* c, V* name, V* argument, char letter, uint8_t* seriesSet, int* series) {
  if (argument->type == kTypeError)
    return true;
  char want = TypeOfLetter(letter);
  switch (letter) {
    case 'B': case 'N': case 'S':
      Require(c, argument, want, want == kTypeBool ? 1 : want == kTypeNum ? 2 : 3);
      return true;
    case 'V':
      MessageText(c, name, 47, static_cast<const BuiltinDef*>(name->reference)->name);
      return true;
    case 'X': {
      CodeNode* tag = Append(c, argument, XA_CDOP_CONST_INT_CTRL, 4, kDefaultDataSet);
      if (tag)
        tag->operandA.value = argument->type;
      return tag != nullptr;
    }
    case 'b': case 'n': case 's': case 'x': {
      char type = want;
      if (letter == 'x')
        type = argument->type == kTypeBool ? kTypeBool
               : argument->type == kTypeStr ? kTypeStr : kTypeNum;
      else if (!Require(c, argument, want, want == kTypeBool ? 1 : want == kTypeNum ? 2 : 3))
        return true;
      // A series argument is passed by address: its value is stored in a slot of its own and the
      // slot's address is loaded. Store and load must carry the same slot and bits; for a number
      // the bits are 0xB04, whose 0x800 bit marks it as a temporary for DataSet.
      int32_t slot = (*c->tempSeriesCounter)++;
      uint8_t dataSet = DataSetOf(argument);
      if (dataSet == kDefaultDataSet)
        dataSet = kMixedDataSet;
      int32_t bits = 0xB00 | TypeBit(type);
      CodeNode* store = Append(c, argument, ByType(type, XA_CDOP_STORE_BOOL_POP,
                                                   XA_CDOP_STORE_NUM_POP, XA_CDOP_STORE_STR_POP),
                               kKindTemporary, dataSet);
      CodeNode* load = store ? Append(c, argument, XA_CDOP_LOAD_ADDR_INFNC, kKindTemporary,
                                      dataSet) : nullptr;
      if (!load)
        return false;
      store->operandA.value = load->operandA.value = slot;
      store->operandB.value = load->operandB.value = bits;
      *seriesSet = (*series)++ ? (*seriesSet == dataSet ? dataSet : uint8_t(kMixedDataSet))
                               : dataSet;
      if (letter == 'x') {
        CodeNode* tag = Append(c, argument, XA_CDOP_CONST_INT_CTRL, 4, kDefaultDataSet);
        if (!tag)
          return false;
        tag->operandA.value = argument->type;
      }
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

namespace {

// The parts an input and a statement parse context both have, by the same names.
template <class X>
Scope SharedScope(X* x) {
  // The empty initialiser matters: whatever the two callers do not set stays null, and a null
  // statement is how the actions recognise an input. The scope holds pointers into the context, so
  // the context must outlive it.
  Scope s = {};
  s.mode = x->mode;
  s.crossCounter = &x->crossCounter;
  s.dataUsage = x->dataUsage;
  s.values = &x->values;
  s.nodes = &x->nodes;
  s.strings = &x->strings;
  s.pool = &x->pool;
  s.messages = x->messages;
  return s;
}

// Both operands numbers or texts; message 5 on each that is neither (unless already an error).
bool NumbersOrTexts(C* c, V* left, V* right) {
  bool ok = true;
  // Both operands are visited even after the first fails, so one pass reports both.
  for (V* v : {left, right})
    if (v->type != kTypeNum && v->type != kTypeStr) {
      if (v->type != kTypeError)
        Message(c, v, 5);
      ok = false;
    }
  return ok;
}

}  // namespace

Scope InputScope(InputParseContext* x) {
  Scope s = SharedScope(x);
  s.flags = &x->actionFlags;
  s.lex = &x->lex;
  s.tempSeriesCounter = &x->tempSeriesCounter;
  return s;
}

// The lexer is already a pointer here, unlike in an input context. Setting statement switches the
// token numbering, history handling and guards used by the shared actions.
Scope StatementScope(ParseContext* x) {
  Scope s = SharedScope(x);
  s.flags = &x->flags;
  s.lex = x->lex;
  s.statement = x;
  return s;
}

V* Logical(C* c, V* left, V* op, V* right, bool isAnd, bool q) {
  bool ok = true;
  for (V* v : {left, right}) {
    // In the q dialect a number may stand as a condition. Its conversion is appended to the
    // operand's own chain, so it runs before the other operand and the operator.
    if (q && v->type == kTypeNum) {
      if (!ToBool(c, v))
        return nullptr;
    } else if (v->type != kTypeBool) {
      if (v->type != kTypeError)
        Message(c, v, q ? 4 : 1);
      ok = false;
    }
  }
  return Combine(c, left, op, right, isAnd ? XA_CDOP_AND : XA_CDOP_OR, kTypeBool, ok, true);
}

V* Equality(C* c, V* left, V* op, V* right, bool equal, bool q) {
  bool ok = left->type != kTypeError && right->type != kTypeError;
  for (V* v : {left, right})
    if (v->type == kTypeVoid) {
      Message(c, v, 6);
      ok = false;
    }
  // Only a number paired with a boolean is reconciled, by converting the number. A text against
  // either still differs in type and gets message 8 below.
  if (ok && q && left->type != right->type) {
    V* number = left->type == kTypeNum && right->type == kTypeBool   ? left
                : right->type == kTypeNum && left->type == kTypeBool ? right
                                                                     : nullptr;
    if (number && !ToBool(c, number))
      return nullptr;
  }
  if (ok && left->type != right->type) {
    Message(c, op, 8);
    ok = false;
  }
  // Must be read after the conversion above: for a number on the left and a boolean on the right,
  // the left type is now boolean, so the boolean comparison is chosen.
  char type = left->type;
  return Combine(c, left, op, right,
                 equal ? ByType(type, XA_CDOP_EQ_BOOL, XA_CDOP_EQ_NUM, XA_CDOP_EQ_STR)
                       : ByType(type, XA_CDOP_NEQ_BOOL, XA_CDOP_NEQ_NUM, XA_CDOP_NEQ_STR),
                 kTypeBool, ok, false);
}

V* Compare(C* c, V* left, V* op, V* right, uint8_t numOp, uint8_t strOp) {
  bool ok = NumbersOrTexts(c, left, right);
  // The types are compared even when the check above failed, so a boolean against a number gives
  // message 5 on the boolean and message 8 on the operator. Add reports the mismatch only if both
  // operands passed.
  if (left->type != right->type && left->type != kTypeError && right->type != kTypeError) {
    Message(c, op, 8);
    ok = false;
  }
  return Combine(c, left, op, right, left->type == kTypeStr ? strOp : numOp, kTypeBool, ok,
                 false);
}

V* Add(C* c, V* left, V* op, V* right) {
  bool ok = NumbersOrTexts(c, left, right);
  if (ok && left->type != right->type) {
    Message(c, op, 8);
    ok = false;
  }
  char type = left->type;
  return Combine(c, left, op, right, type == kTypeStr ? XA_CDOP_ADD_STR : XA_CDOP_ADD_NUM,
                 type, ok, false);
}

V* Arith(C* c, V* left, V* op, V* right, uint8_t opcode) {
  bool ok = Require(c, left, kTypeNum, 2);
  // Require stands before the && so that the right operand is checked and reported even when the
  // left one has failed.
  ok = Require(c, right, kTypeNum, 2) && ok;
  return Combine(c, left, op, right, opcode, kTypeNum, ok, true);
}

V* Negate(C* c, V* op, V* operand) {
  bool ok = Require(c, operand, kTypeNum, 2);
  if (!Reset(c, op))
    return nullptr;
  op->type = ok ? char(kTypeNum) : char(kTypeError);
  op->isConstant = operand->isConstant;
  AppendCodeChain(op->code, operand->code);
  return Append(c, op, XA_CDOP_UMINUS, 0, DataSetOf(operand)) ? op : nullptr;
}

V* Not(C* c, V* op, V* operand, bool q) {
  bool ok;
  if (q) {
    if (operand->type == kTypeNum && !ToBool(c, operand))
      return nullptr;
    ok = operand->type == kTypeBool;
    if (!ok && operand->type != kTypeError)
      Message(c, operand, 4);
  } else {
    ok = Require(c, operand, kTypeBool, 1);
  }
  if (!Reset(c, op))
    return nullptr;
  op->type = ok ? char(kTypeBool) : char(kTypeError);
  op->isConstant = operand->isConstant;
  AppendCodeChain(op->code, operand->code);
  return Append(c, op, XA_CDOP_NOT, 0, DataSetOf(operand)) ? op : nullptr;
}

// The direction travels in memberCount: 2 is over, 3 is under and any other value is a cross
// either way. Without a token a new value is made to carry it.
V* CrossDirection(C* c, V* token, int direction) {
  V* v = token ? token : NewValue(c);
  if (v)
    v->memberCount = direction;
  return v;
}

static V* CrossNode(C* c, V* result, V* left, V* right, uint8_t opcode) {
  bool ok = Require(c, left, kTypeNum, 2);
  ok = Require(c, right, kTypeNum, 2) && ok;
  uint8_t dataSet = Merge(DataSetOf(left), DataSetOf(right));
  if (!Reset(c, result))
    return nullptr;
  // The result is boolean even when an operand is wrong. The operand has its message already, and
  // the boolean type keeps the surrounding condition from adding another.
  result->type = kTypeBool;
  result->isConstant = left->isConstant && right->isConstant;
  if (!ok)
    return result;
  AppendCodeChain(result->code, left->code);
  AppendCodeChain(result->code, right->code);
  CodeNode* node = Append(c, result, opcode, 16, dataSet);
  if (!node)
    return nullptr;
  // Each cross takes its own number from the counter, so two crosses in one formula do not share
  // an operand.
  node->operandA.value = (*c->crossCounter)++;
  // A statement guards a cross inside a conditional, unless it is the outermost one's own
  // condition or an enclosing series call's pair covers it.
  if (ParseContext* p = c->statement) {
    // In a condition the required depth is 2, so the outermost conditional's own condition, at
    // depth 1, gets no guard, while a cross in its body at depth 1 does. GuardPair is called only
    // after the cross is in the chain.
    int32_t depth = (p->flags & kParseInCondition) ? 2 : 1;
    if (qs::InGuardedRegion(p) && p->conditionalDepth >= depth && p->pendingSeriesCalls == 0 &&
        !qs::GuardPair(p, result, 2))
      return nullptr;
  }
  return result;
}

V* Cross(C* c, V* left, V* op, V* direction, V* right) {
  uint8_t opcode = direction->memberCount == 2   ? XA_CDOP_CROSS_OVER
                   : direction->memberCount == 3 ? XA_CDOP_CROSS_UNDER
                                                 : XA_CDOP_CROSS;
  return CrossNode(c, op, left, right, opcode);
}

V* CrossCall(C* c, V* word, V* first, V* second) {
  bool up = word->token == QExpressionTokens::TCROSSUP;
  return CrossNode(c, word, first, second, up ? XA_CDOP_CROSS_OVER : XA_CDOP_CROSS_UNDER);
}

V* DataWord(C* c, V* token, bool q) {
  const char* text = token->text ? token->text : "";
  // The number starts at the fifth character: "Data12" gives 12, and a bare "Data" gives 0.
  token->memberCount = strlen(text) > 4 ? atoi(text + 4) : 0;
  if (q)
    c->lex->flags |= kLexDataWord;
  return token;
}

V* DataParen(C* c, V* token) {
  c->lex->flags |= kLexDataParen;
  return token;
}

V* PriceName(C* c, V* token) {
  static const struct {
    const char* name;
    int member;
  } kPrices[] = {
      {"Amount", 10}, {"Asks", 13}, {"BP", 19}, {"BasePrice", 19}, {"BDate", 20}, {"Bids", 12},
      {"C", 8}, {"Close", 8}, {"Date", 3}, {"DownTicks", 16}, {"DownVol", 18}, {"H", 6},
      {"High", 6}, {"Index", 0}, {"L", 7}, {"Low", 7}, {"M", 10}, {"Money", 10}, {"O", 5},
      {"OI", 11}, {"Open", 5}, {"OpenInterest", 11}, {"SDate", 1}, {"STime", 2}, {"Ticks", 14},
      {"Time", 4}, {"UpTicks", 15}, {"UpVol", 17}, {"V", 9}, {"VOLUME", 9},
  };
  // Long and short names share a member number, and the lookup ignores case. Data set 0 is only
  // provisional: a later DataSet call may replace it, because the node is not yet marked as fixed.
  const char* text = token->text ? token->text : "";
  for (const auto& price : kPrices) {
    if (strcasecmp(price.name, text) != 0)
      continue;
    token->memberCount = price.member;
    token->type = kTypeNum;
    token->isConstant = 0;
    Raise(c, 1);
    CodeNode* node = Single(c, token, XA_CDOP_EXTDATA, kKindData);
    if (!node)
      return nullptr;
    node->dataSet = 0;
    node->operandA.value = 0;
    node->operandB.value = price.member;
    // The member is also kept as a request bit, which DataSet and Finish collect: Close is member
    // 8, so its bit is 0x100.
    node->operandC = 1 << price.member;
    return token;
  }
  // An unknown name keeps an empty chain and the error type, so the operators around it can go on.
  Message(c, token, 15);
  token->type = kTypeError;
  return Reset(c, token) ? token : nullptr;
}

V* DataSet(C* c, V* expression, V* word, int warning) {
  int32_t n = word->memberCount;
  ParseContext* statement = c->statement;
  // A function's statements keep Data1 as 1.
  uint8_t v = uint8_t(n == 1 && !(statement && c->mode == kModeFunction) ? 0 : n);
  uint32_t usage = 0;
  bool hasCall = false, hasTemporary = false, hasGuard = false;
  CodeNode* chain = expression->code;
  // The walk stops at chain->last instead of waiting for a null next pointer.
  for (CodeNode* node = chain->first; node; node = node == chain->last ? nullptr : node->next) {
    if (node->operandKind == kKindGuard)
      hasGuard = true;
    // The innermost choice wins. In (Close of Data2 + Open) of Data3, Close and its bits stay with
    // set 2, while Open and the addition are given set 3.
    if (node->flags & kNodeDataSetFixed)
      continue;
    node->dataSet = v;
    node->flags |= kNodeDataSetFixed;
    // Request bits sit in a different operand for different node kinds, so the right one must be
    // read for each. Data nodes also carry the set number in operandA, which has to change along
    // with dataSet.
    if (node->operandKind == kKindData) {
      node->operandA.value = v;
      usage |= uint32_t(node->operandC);
    } else if (node->operandKind == kKindSimpleData) {
      node->operandA.value = v;
      usage |= uint32_t(node->operandB.value);
    } else if (node->operandKind == kKindCall) {
      usage |= uint32_t(node->operandC);
      hasCall = true;
    } else if (statement && node->operandKind == kKindUserCall) {
      usage |= uint32_t(node->operandB.value);
      hasCall = true;
    } else if (statement && node->operandKind == kKindTemporary) {
      if (node->symbol && (node->symbol->typeFlags & 0xC00)) {
        node->symbol->dataNumber = v;
        hasTemporary = true;
      }
    } else if (node->operandKind == kKindTemporary && (node->operandB.value & 0xC00)) {
      hasTemporary = true;
    }
  }
  if (expression->type == kTypeError)
    return expression;
  // Nothing in the expression depends on a data set, so naming one has no effect. The message has
  // kind 1 and the expression is returned without usage or switch nodes.
  if (chain->count == 0 || (!hasCall && !hasTemporary && usage == 0)) {
    Note(c, AddErrorInfoAt(c->messages, word->line, word->column, 1, "%s",
                           GetLangMessage(warning)));
    return expression;
  }
  usage |= 0x100000;
  Raise(c, v);
  // Usage is stored one place above the set number: Data1, held as 0, goes to element 1 and Data3
  // to element 4. In a function's statements Data1 stays 1 and goes to element 2.
  c->dataUsage[v + 1] |= int32_t(usage);
  if (hasCall) {
    CodeNode* open = NewNode(c, XA_CDOP_DATASET_SWITCH, 14);
    CodeNode* close = open ? NewNode(c, XA_CDOP_DATASET_RESTORE, 0) : nullptr;
    if (!close)
      return nullptr;
    open->operandA.value = v;
    // This is the distance from the switch to the restore node: with three nodes between them it
    // is 4. It must be taken before the count is raised for the switch.
    open->operandB.value = chain->count + 1;
    open->dataSet = close->dataSet = v;
    open->next = chain->first;
    chain->first = open;
    ++chain->count;
    // The restore node becomes the last node, so its data set is the one that DataSetOf reports
    // for the whole expression; that is why it is set above.
    AppendCodeNode(chain, close);
    if (statement && hasGuard && qs::InGuardedRegion(statement) &&
        statement->pendingSeriesCalls == 0) {
      char type = expression->type;
      int32_t bits = type == kTypeBool ? 2 : type == kTypeNum ? 4 : type == kTypeStr ? 8 : 0;
      if (!qs::GuardPair(statement, expression, bits))
        return nullptr;
    }
  }
  return expression;
}

V* TickPoint(C* c, V* expression, V* token) {
  Raise(c, 1);
  expression->isConstant = 0;
  // A wrong type is reported but the node is still appended, so the chain keeps its usual shape.
  Require(c, expression, kTypeNum, 2);
  bool tick = token->token == (c->statement ? uint16_t(OtherStatementTokens::TTICKSMP)
                                             : uint16_t(OtherExpressionTokens::TTICKSMP));
  CodeNode* node = Append(c, expression, tick ? XA_CDOP_EXTDATA_SMP_TICK
                                              : XA_CDOP_EXTDATA_SMP_POINT, kKindSimpleData, 0);
  if (!node)
    return nullptr;
  node->operandA.value = 0;
  node->operandB.value = tick ? 0x200000 : 0x400000;
  return expression;
}

V* Keyword(C* c, V* token, bool q) {
  namespace O = OtherExpressionTokens;
  namespace Q = QExpressionTokens;
  // Offset of the token within the keyword run: both grammars list the twelve in one order.
  int index = q             ? token->token - Q::TCURRENTBAR
              : c->statement ? token->token - OtherStatementTokens::TCURRENTBAR
                             : token->token - O::TCURRENTBAR;
  static const uint8_t kOps[] = {XA_CDOP_CURRENTBAR, XA_CDOP_MAXBARSBACK,
                                 XA_CDOP_GLOBALBARINDEX, XA_CDOP_BARINDEX,
                                 XA_CDOP_EXTDATA_SMP_COMPRESSION, XA_CDOP_EXTDATA_SMP_INTERVAL,
                                 171, 172, 173, 174, 175, 176};
  // An offset outside the run falls back to the first keyword, which keeps the table lookup in
  // bounds.
  if (index < 0 || index >= 12)
    index = 0;
  token->type = kTypeNum;
  token->isConstant = 0;
  CodeNode* node = Single(c, token, kOps[index], index < 4 ? 0 : kKindSimpleData);
  if (!node)
    return nullptr;
  // The first four keywords are bar counters without a data request. The rest are simple data
  // nodes whose request bits lie in operandB, where DataSet and Finish read them.
  if (index >= 4) {
    Raise(c, 1);
    node->operandA.value = 0;
    node->operandB.value = index == 4 ? 0x800000 : index == 5 ? 0x1000000 : 0x2000000;
    node->dataSet = index < 6 || q || c->statement ? 0 : uint8_t(kDefaultDataSet);
  }
  return token;
}

// Token order is not member order, hence the table: offset 5 gives member 8 and offset 15 gives
// 16. Only the number is set here; ExternalData makes the code.
V* Member(C* c, V* token, bool q) {
  (void)c;
  // Index SDate STime Date Time Close Open High Low Volume Amount OpenInterest Bid Ask Tick
  // DownTick UpTick UpVolume DownVolume BasePrice BDate, in token order.
  static const int8_t kMembers[] = {0, 1, 2, 3, 4, 8, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 15,
                                    17, 18, 19, 20};
  int first = q ? int(QExpressionTokens::TINDEX) : int(OtherExpressionTokens::TINDEX);
  int index = token->token - first;
  token->memberCount = index >= 0 && index < 21 ? kMembers[index] : 0;
  return token;
}

V* ExternalData(C* c, V* member, V* shift) {
  member->type = kTypeNum;
  member->isConstant = 0;
  Raise(c, 1);
  CodeNode* node = NewNode(c, shift->hasShift ? XA_CDOP_EXTDATA_HST : XA_CDOP_EXTDATA, kKindData);
  if (!node || !Reset(c, member))
    return nullptr;
  node->dataSet = 0;
  node->operandA.value = 0;
  node->operandB.value = member->memberCount;
  node->operandC = 1 << member->memberCount;
  node->owner = member;
  // A statement may read only the open of a future bar.
  CodeNode* by = shift->hasShift ? shift->code : nullptr;
  // Only a shift made of a single constant node is examined, such as the -1 from NextShift. Member
  // 5 is the open, as in PriceName's table.
  if (c->statement && by && by->count == 1 && by->first->opcode == XA_CDOP_CONST_NUM &&
      by->first->operandA.number < 0 && member->memberCount != 5)
    Message(c, member, 133);
  // The shift goes in before the data node, since the history read uses the value that the shift
  // leaves.
  if (shift->hasShift)
    AppendCodeChain(member->code, shift->code);
  AppendCodeNode(member->code, node);
  return member;
}

V* Parenthesised(C* c, V* expression, V* shift) {
  if (!shift->hasShift || expression->type == kTypeError)
    return expression;
  if (expression->type == kTypeVoid) {
    Message(c, expression, 11);
    return expression;
  }
  // A constant is the same on every bar, so the shift is dropped after a message of kind 1 and the
  // constant is returned as it is.
  if (expression->isConstant) {
    Message(c, expression, 12, 1);
    return expression;
  }
  return ComputedHistory(c, expression, shift) ? expression : nullptr;
}

// Callers read hasShift without testing for null, so the absence of a shift is represented by a
// value too.
V* NoShift(C* c) { return NewValue(c); }

V* ElementShift(C* c, V* expression) {
  Require(c, expression, kTypeNum, 2);
  expression->hasShift = 1;
  return expression;
}

// With hasShift at 0 the current bar is read by the plain opcode and no history code is made.
V* ThisShift(C* c, V* token) {
  token->isConstant = 1;
  token->hasShift = 0;
  return Reset(c, token) ? token : nullptr;
}

V* NextShift(C* c, V* token) {
  token->type = kTypeNum;
  token->isConstant = 1;
  token->hasShift = 1;
  CodeNode* node = Single(c, token, XA_CDOP_CONST_NUM, 2);
  if (!node)
    return nullptr;
  node->operandA.number = -1;
  return token;
}

V* AgoShift(C* c, V* primary) {
  Require(c, primary, kTypeNum, 2);
  primary->hasShift = 1;
  return primary;
}

V* BoolConstant(C* c, V* token, int value) {
  token->type = kTypeBool;
  token->isConstant = 1;
  CodeNode* node = Single(c, token, XA_CDOP_CONST_BOOL, 1);
  if (!node)
    return nullptr;
  node->operandA.value = value;
  return token;
}

V* NumberConstant(C* c, V* token) {
  double number = atof(token->text ? token->text : "0");
  // Despite its name, Colour builds any numeric constant, and it keeps the number both on the
  // token and in the node.
  return Colour(c, token, number);
}

V* Colour(C* c, V* token, double value) {
  token->type = kTypeNum;
  token->isConstant = 1;
  token->number = value;
  CodeNode* node = Single(c, token, XA_CDOP_CONST_NUM, 2);
  if (!node)
    return nullptr;
  node->operandA.number = value;
  return token;
}

static V* PooledString(C* c, V* token, const char* text, int32_t length) {
  token->type = kTypeStr;
  token->isConstant = 1;
  // The node stores the text's offset in the pool. The length is passed separately, and a negative
  // offset means that the text could not be added.
  int32_t offset = AppendToStringPool(length, c->pool, text);
  if (offset < 0) {
    errno = ENOMEM;
    *c->flags |= kOutOfMemory;
    return nullptr;
  }
  CodeNode* node = Single(c, token, XA_CDOP_CONST_STR, 3);
  if (!node)
    return nullptr;
  node->operandA.value = offset;
  return token;
}

V* StringConstant(C* c, V* token) {
  return PooledString(c, token, token->text ? token->text : "", token->textLength);
}

V* NewLineConstant(C* c, V* token) { return PooledString(c, token, "\n", 1); }

V* NamedId(C* c, V* token) {
  c->lex->flags |= kLexNameRead;
  int inLibrary = 0;
  const BuiltinDef* def = LookupBuiltinName(token->text ? token->text : "", false, &inLibrary);
  if (!def) {
    // Clearing the kind makes UsableName and Call turn the name away without a second lookup.
    token->valueKind = 0;
    token->type = kTypeError;
    MessageText(c, token, 60, token->text ? token->text : "");
    return Reset(c, token) ? token : nullptr;
  }
  static const struct {
    uint8_t mode;
    uint8_t bit;
    int message;
  } kModes[] = {{kModeIndicator, kKindIndicator, 39}, {kModeSearch, kKindSearch, 40},
                {kModeSystem, kKindSystem, 41}, {kModePaintBar, kKindPaintBar, 42}};
  for (const auto& m : kModes)
    if (c->mode == m.mode && !(def->kindMask & m.bit))
      MessageText(c, token, m.message, def->name);
  token->valueKind = kKindBuiltin;
  token->reference = const_cast<BuiltinDef*>(def);
  token->type = TypeOfLetter(def->returnType);
  token->isConstant = 0;
  CodeNode* node = Single(c, token, XA_CDOP_INTFUNC, kKindCall);
  if (!node)
    return nullptr;
  node->dataSet = kMixedDataSet;
  node->operandA.value = 1;
  // The built-in is identified by its position in the library table, so def must point into that
  // table: its third entry gives 2.
  node->operandB.value = int32_t(def - LibraryBuiltins());
  node->operandC = int32_t(def->dataRequest);
  if (def->dataRequest)
    Raise(c, 1);
  return token;
}

V* Named(C* c, V* name) {
  if (!UsableName(c, name))
    return name;
  // When a message has gone out, the count node is skipped because arguments are missing anyway.
  // Null is returned only if that node could not be made.
  if (!BareBuiltinMessage(c, name) && !BareBuiltinCode(c, name))
    return nullptr;
  return name;
}

V* NamedShift(C* c, V* name, V* shift) {
  if (!UsableName(c, name) || BareBuiltinMessage(c, name))
    return name;
  if (!BareBuiltinCode(c, name))
    return nullptr;
  // The zero count is already in front of the call at this point, so the history store follows the
  // complete call.
  if (shift->hasShift && !ComputedHistory(c, name, shift))
    return nullptr;
  return name;
}

V* NamedElement(C* c, V* name, V* bracket, V* indexes, V* extra) {
  if (!UsableName(c, name))
    return name;
  bool reported = BareBuiltinMessage(c, name);
  // A built-in's result has one history dimension, so more than one index is refused. The checks
  // before this one do not return early, which lets several messages appear together.
  if (indexes->memberCount > 1) {
    Message(c, bracket, 31);
    reported = true;
  }
  if (extra) {
    Message(c, indexes, 37);
    return name;
  }
  if (reported)
    return name;
  if (!BareBuiltinCode(c, name))
    return nullptr;
  // The single index now serves as the shift that ComputedHistory appends.
  indexes->hasShift = 1;
  return ComputedHistory(c, name, indexes) ? name : nullptr;
}

V* Call(C* c, V* name, V* paren, V* arguments, V* shift) {
  if (name->valueKind != kKindBuiltin) {
    if (name->type == kTypeVoid) {
      Message(c, name, 6);
      name->type = kTypeError;
    }
    return name;  // the arguments' code is dropped
  }
  auto* def = static_cast<const BuiltinDef*>(name->reference);
  // A wrong count is reported, but the arguments are still checked. The loops below are therefore
  // limited to the smaller of the supplied and declared numbers.
  int n = arguments->memberCount;
  int min = def->minArgs, max = def->maxArgs;
  if (def->argMode == kArgsVariable && n < min)
    MessageInt(c, paren, 21, min);
  else if (def->argMode == kArgsOptional && (n < min || n > max))
    MessageInt(c, paren, 23, min, max);
  else if (def->argMode == kArgsFixed && n != min) {
    if (min == 0)
      Message(c, paren, 179);
    else
      MessageInt(c, paren, 22, min);
  }
  // Collects the data set of the series arguments: the first on set 2 gives 2, and a second on set
  // 3 turns it into 100. With no series the call gets set 0.
  uint8_t seriesSet = 0;
  int series = 0;
  auto check = [&](int i, char letter) {
    return CheckArgument(c, name, arguments->members[i], letter, &seriesSet, &series);
  };
  // Fixed built-ins are checked from first to last, the other modes from last to first for the
  // declared part. The order decides which temporary slot each series gets and the order in which
  // messages are added. From the eighth argument on, the eighth letter is reused.
  if (def->argMode == kArgsOptional) {
    for (int i = (n < max ? n : max) - 1; i >= 0; --i)
      if (!check(i, def->argTypes[i < 8 ? i : 7]))
        return nullptr;
  } else if (def->argMode == kArgsFixed) {
    for (int i = 0; i < (n < min ? n : min); ++i)
      if (!check(i, def->argTypes[i < 8 ? i : 7]))
        return nullptr;
  } else {
    for (int i = (n < min ? n : min) - 1; i >= 0; --i)
      if (!check(i, def->argTypes[i < 8 ? i : 7]))
        return nullptr;
    if (n >= min) {
      // The letter after the required ones governs all further arguments: with min 2, arguments 0
      // and 1 use letters 0 and 1, and the rest use letter 2.
      char further = def->argTypes[min < 8 ? min : 7];
      if (further == 'V' && n > min)
        MessageText(c, name, 47, def->name);
      else
        for (int i = min; i < n; ++i)
          if (!check(i, further))
            return nullptr;
    }
  }
  CodeNode* call = name->code->last;
  if (call)
    call->dataSet = series ? seriesSet : 0;
  // The call's own code is set aside before Reset so that the arguments can go in front of it. The
  // finished order is arguments, count unless the mode is fixed, then the call.
  CodeNode* own = name->code;
  if (!Reset(c, name))
    return nullptr;
  for (int i = 0; i < n; ++i)
    AppendCodeChain(name->code, arguments->members[i]->code);
  if (def->argMode != kArgsFixed) {
    CodeNode* count = Append(c, name, XA_CDOP_CONST_INT_CTRL, 4, kDefaultDataSet);
    if (!count)
      return nullptr;
    count->operandA.value = n;
  }
  if (shift->hasShift) {
    // The copy lets the history code be added to the call alone, with the arguments kept outside
    // it. The chain is read back from the copy because the helper works through the copy's code
    // pointer.
    V callValue = *name;
    callValue.code = own;
    if (!ComputedHistory(c, &callValue, shift))
      return nullptr;
    own = callValue.code;
  }
  AppendCodeChain(name->code, own);
  return name;
}

V* NoArguments(C* c) { return NewValue(c); }

V* FirstArgument(C* c, V* argument) {
  V* list = NewValue(c);
  if (!list)
    return nullptr;
  list->line = argument->line;
  list->column = argument->column;
  // Room for the largest allowed list is allocated at once and handed to the strings list, so
  // NextArgument can store without growing it.
  list->members = static_cast<V**>(
      PushBlockListItem(c->strings, FcAlloc(sizeof(V*) * kMaxArguments)));
  if (!list->members) {
    *c->flags |= kOutOfMemory;
    return nullptr;
  }
  list->members[0] = argument;
  list->memberCount = 1;
  return list;
}

V* NextArgument(C* c, V* list, V* argument) {
  // Argument 257 is reported and dropped; the count stays at 256, so the array is not overrun.
  if (list->memberCount >= kMaxArguments) {
    MessageInt(c, argument, 54, kMaxArguments);
    return list;
  }
  list->members[list->memberCount++] = argument;
  return list;
}

V* Argument(C* c, V* e) {
  if (e->type == kTypeVoid) {
    Message(c, e, 6);
    e->type = kTypeError;
  }
  return e;
}

// The first index value itself becomes the list: its code is extended by NextIndex and its
// memberCount counts the indexes.
V* FirstIndex(C* c, V* index) {
  (void)c;
  index->memberCount = 1;
  return index;
}

V* NextIndex(C* c, V* list, V* index) {
  AppendCodeChain(list->code, index->code);
  // An index beyond the tenth is reported but still appended and counted.
  if (++list->memberCount > kMaxIndexes)
    MessageInt(c, index, 52, kMaxIndexes);
  return list;
}

V* ElementIndex(C* c, V* e) {
  Require(c, e, kTypeNum, 2);
  return e;
}

int Finish(InputParseContext* input, C* c, V* e) {
  SortErrorInfoList(c->messages);
  // Return codes are 0 for success, 1 for a formula that was turned down with messages, and an
  // errno value when memory or flattening failed.
  if (c->messages->errors)
    return 1;
  if (!e->code || e->code->count == 0) {
    Note(c, AddErrorInfoAt(c->messages, 0, 0, 0, "%s", GetLangMessage(131)));
    SortErrorInfoList(c->messages);
    return OutOfMemory(input) ? ENOMEM : 1;
  }
  switch (input->expectedType) {
    case kTypeBool: Require(c, e, kTypeBool, 1); break;
    case kTypeNum: Require(c, e, kTypeNum, 2); break;
    case kTypeStr: Require(c, e, kTypeStr, 3); break;
    default:
      Note(c, AddErrorInfoAt(c->messages, 0, 0, 0, "%s", GetLangMessage(132)));
      return OutOfMemory(input) ? ENOMEM : 1;
  }
  uint32_t usage = 0;
  CodeNode* chain = e->code;
  for (CodeNode* node = chain->first; node; node = node == chain->last ? nullptr : node->next) {
    uint8_t kind = node->operandKind;
    // Nodes already fixed were counted by DataSet. The rest belong to the first data set: in Close
    // of Data2 + High, only High, member 6, adds its bit 0x40 here.
    if ((kind != kKindCall && kind != kKindData && kind != kKindSimpleData) ||
        (node->flags & kNodeDataSetFixed))
      continue;
    node->flags |= kNodeDataSetFixed;
    usage |= kind == kKindSimpleData ? uint32_t(node->operandB.value) : uint32_t(node->operandC);
  }
  if (usage) {
    Raise(c, 1);
    c->dataUsage[1] |= int32_t(usage);
  }
  c->dataUsage[2] |= c->dataUsage[1];
  // Flattening reads the nodes, so it must be finished before the lists that hold the values and
  // nodes are emptied below.
  if (FlattenCodeNodes(&input->output, chain, false) < 0)
    return errno ? errno : ENOMEM;
  FreePtrListItems(c->values);
  FreePtrListItems(c->nodes);
  return OutOfMemory(input) ? ENOMEM : 0;
}

}  // namespace inx

namespace inx {

bool ReportSyntax(InputParseContext* c, const TokenDisplay* table, const char* unexpected,
                  const char* const* expected, int count) {
  return ReportSyntaxAt(c->messages, &c->lex, &c->actionFlags, table, unexpected, expected,
                        count);
}

bool ReportSyntaxAt(ErrorInfoList* messages, const LexState* lex, uint32_t* flags,
                    const TokenDisplay* table, const char* unexpected,
                    const char* const* expected, int count) {
  auto note = [flags](int rc) {
    if (rc)
      *flags |= kOutOfMemory;
  };
  // The 64 covers the fixed wording and the terminator, and each expected name gets 8 more for its
  // separator. An unexpected name of 10 characters with two expected names of 5 needs 64 + 10 + 13
  // + 13 = 100, which fits the local buffer.
  size_t need = 64 + strlen(unexpected);
  for (int i = 0; i < count; ++i)
    need += strlen(expected[i]) + 8;
  char local[128];
  char* text = need <= sizeof local ? local : static_cast<char*>(malloc(need * 2));
  if (!text) {
    // Without a buffer the position is still reported, with the short text only, and false tells
    // the caller that the detailed message was not made.
    note(ReportSyntaxError(messages, table, lex->lastLine, lex->lastColumn, "syntax error"));
    return false;
  }
  size_t capacity = text == local ? sizeof local : need * 2;
  size_t length = size_t(snprintf(text, capacity, "syntax error, unexpected %s", unexpected));
  // Adding up the snprintf results is right only because nothing is cut off, which the size
  // computed above ensures.
  for (int i = 0; i < count; ++i)
    length += size_t(snprintf(text + length, capacity - length, "%s%s",
                              i == 0 ? ", expecting " : " or ", expected[i]));
  note(ReportSyntaxError(messages, table, lex->lastLine, lex->lastColumn, text));
  if (text != local)
    free(text);
  return true;
}

// One hook serves every parse in the process; while it is null, NoteRule does nothing.
static InputRuleHook g_ruleHook = nullptr;

void NoteRule(int dialect, int rule) {
  if (g_ruleHook)
    g_ruleHook(dialect, rule);
}

int ParseResult(InputParseContext* c, int parsed, int result) {
  if (OutOfMemory(c)) {
    // Lack of memory outranks both other results. The flag is cleared once it has been turned into
    // errno, so it does not carry over into a later use of the context.
    c->actionFlags &= ~kOutOfMemory;
    return errno = ENOMEM;
  }
  if (parsed == 0)
    return result;
  // The action's own code wins over the parser's: parsed 1 with result 0 gives 1, and parsed 1
  // with result 12 gives 12.
  return result ? result : parsed;
}

}  // namespace inx

void SetInputRuleHook(InputRuleHook hook) { inx::g_ruleHook = hook; }
