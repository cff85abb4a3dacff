// Actions of the Q statement grammar: statements, expressions, names and calls.
#include "qstatement_actions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "formulacore/builtins.h"
#include "formulacore/catalogue.h"
#include "formulacore/messages.h"
#include "formulacore/opcodes.h"
#include "formulacore/scanners.h"
#include "orders.h"

namespace {

namespace T = QStatementTokens;

// ResolveName copies symbol->kind straight into valueKind, so the categories 1 to 4 have to keep
// the numbers of the symbol kinds. The operand kind of such a name's node is the kind plus 4, for
// example 3 + 4 = 7 for a variable.
enum {
  kCategoryNone = 0,
  kCategoryOwnName = 1,
  kCategoryInput = 2,
  kCategoryVariable = 3,
  kCategoryDimension = 4,
  kCategoryUserFunction = 5,
  kCategoryBuiltin = 6,
  // Marks a node whose data reference has been bound to a data set or counted. DataSetValue and
  // CountAssignedData both skip marked nodes, so an inner binding is kept and nothing is counted
  // twice.
  kNodeDataAssigned = 0x40,
  // Set on a symbol once it is read with a history index, or when its address is passed for a
  // series argument.
  kSymbolHistoryRead = 0x100,
  kLexNameRead = 0x08,
  kLexDataWord = 0x20,
  kLexDataParen = 0x40,
  kLexInputDefault = 0x04,
  kParsePlotWord = 0x100,  // a plot statement's word waits for its parenthesis
  kMaxArguments = 256,
  kMaxIndexes = 10,
};

const char kHiddenName[] = "__Parser_Generated__";

// The position falls back to 0, 0 when there is no record. The message text is passed through
// "%s", so a percent sign in it is printed as it stands.
void Message(ParseContext* context, const SemanticValue* at, int number, int kind = 0) {
  qs::NoteFailure(context, AddErrorInfoAt(context->messages, at ? at->line : 0,
                                          at ? at->column : 0, kind, "%s",
                                          GetLangMessage(number)));
}
// Here the language text is itself the format, so it has to take one integer. Unlike Message, this
// needs a record in at.
void MessageInt(ParseContext* context, const SemanticValue* at, int number, int value) {
  qs::NoteFailure(context, AddErrorInfoAt(context->messages, at->line, at->column, 0,
                                          GetLangMessage(number), value));
}
void MessageText(ParseContext* context, const SemanticValue* at, int number, const char* text) {
  qs::NoteFailure(context, AddErrorInfoAt(context->messages, at->line, at->column, 0,
                                          GetLangMessage(number), text));
}

CodeNode* NewNode(ParseContext* context, uint8_t opcode, uint8_t kind) {
  CodeNode* node = NewCodeNode(&context->nodes);
  if (node) {
    node->opcode = opcode;
    node->operandKind = kind;
  }
  return node;
}

// An empty chain: a SKIP head whose first and last are the chain's nodes.
CodeNode* NewChain(ParseContext* context) { return NewNode(context, XA_CDOP_SKIP, 0); }

// The count has to follow every insertion, because jump distances and the span of a data set
// switch are computed from it.
void PrependNode(CodeNode* chain, CodeNode* node) {
  node->next = chain->first;
  chain->first = node;
  if (!chain->last)
    chain->last = node;
  ++chain->count;
}

// The value's operator or load node: the last of its chain.
CodeNode* Head(const SemanticValue* value) {
  // Null for an empty chain too, so callers test the result before they use it.
  return value && value->code ? value->code->last : nullptr;
}

// Reads the last node, so a node appended to a chain must be given the data set of the value it
// closes, or the value's data set is lost to later merges.
uint8_t DataSetOf(const SemanticValue* value) {
  CodeNode* head = Head(value);
  return head ? head->dataSet : uint8_t(kDefaultDataSet);
}

// The default data set is neutral, equal sets stay, and two different ones give 100. So 2 with the
// default gives 2, 2 with 2 gives 2, and 2 with 3 gives 100, which stays 100 when more sets are
// merged in.
uint8_t MergeDataSets(uint8_t a, uint8_t b) {
  if (b == kDefaultDataSet)
    return a;
  if (a == kDefaultDataSet)
    return b;
  return a == b ? a : 100;
}

bool ResetChain(ParseContext* context, SemanticValue* value) {
  // The old chain is dropped from the value but its nodes are not released here. A caller that
  // still needs the code takes the old pointer first and appends it to the new chain.
  value->code = NewChain(context);
  return value->code != nullptr;
}

// Copies the place and the token of at, but not its type, its number or its code; the new value
// starts with an empty chain.
SemanticValue* NewValue(ParseContext* context, const SemanticValue* at) {
  SemanticValue* value = NewSemanticValue(&context->values);
  if (!value)
    return nullptr;
  if (at) {
    value->line = at->line;
    value->column = at->column;
    value->token = at->token;
  }
  return ResetChain(context, value) ? value : nullptr;
}

// A list record whose members are kept in the string blocks.
SemanticValue* NewList(ParseContext* context, SemanticValue* first, int32_t capacity) {
  SemanticValue* list = NewValue(context, first);
  if (!list)
    return nullptr;
  // Room for the full capacity is taken at once, so members are added without moving the array.
  // The first member is stored without a check, which needs a capacity of at least 1.
  list->members = static_cast<SemanticValue**>(
      PushBlockListItem(&context->strings, FcAlloc(sizeof(SemanticValue*) * size_t(capacity))));
  if (!list->members)
    return nullptr;
  list->members[0] = first;
  list->memberCount = 1;
  return list;
}

// Appends a member to a list made by NewList; a full list takes the message with its capacity
// and keeps its members.
bool AddMember(ParseContext* context, SemanticValue* list, SemanticValue* member, int32_t capacity,
               int message) {
  if (list->memberCount >= capacity) {
    MessageInt(context, member, message, capacity);
    return false;
  }
  list->members[list->memberCount++] = member;
  return true;
}

// Gives the value one node of its own; false when memory ran out.
CodeNode* SetSingle(ParseContext* context, SemanticValue* value, uint8_t opcode, uint8_t kind) {
  // Whatever code the value had is replaced, so this suits records that stand for one fresh load
  // or constant.
  CodeNode* node = NewNode(context, opcode, kind);
  if (!node || !ResetChain(context, value))
    return nullptr;
  node->owner = value;
  AppendCodeNode(value->code, node);
  return node;
}

// One bit for each type: void 1, bool 2, number 4, string 8. Any other type letter, the error type
// included, falls to the void bit.
uint8_t TypeBit(char type) {
  switch (type) {
    case kTypeBool: return 2;
    case kTypeNum: return 4;
    case kTypeStr: return 8;
    default: return 1;
  }
}

// The reverse of TypeBit. A mask that is not exactly one of the four bits gives the error type;
// Call relies on this and tests the value 16 by itself.
char TypeOfBits(uint32_t bits) {
  switch (bits & kSymbolTypeMask) {
    case 1: return kTypeVoid;
    case 2: return kTypeBool;
    case 4: return kTypeNum;
    case 8: return kTypeStr;
    default: return kTypeError;
  }
}

// Anything that is neither bool nor string takes the numeric opcode, so void and error values get
// one as well. Callers report those types separately.
uint8_t ByType(char type, uint8_t boolOp, uint8_t numOp, uint8_t strOp) {
  return type == kTypeBool ? boolOp : type == kTypeStr ? strOp : numOp;
}

// Slot 0 of dataUsage holds the highest count asked for. The slots after it hold field masks, slot
// n + 1 for data set n.
bool RaiseDataCount(ParseContext* context, int32_t count) {
  if (context->dataUsage[0] < count)
    context->dataUsage[0] = count;
  return true;
}

// Appends a NUMTOBOOL to a numeric operand.
bool ToBool(ParseContext* context, SemanticValue* value) {
  // Other types pass through unchanged and still return true, so the caller has to refuse strings
  // and void values itself.
  if (value->type != kTypeNum)
    return true;
  CodeNode* node = NewNode(context, XA_CDOP_NUMTOBOOL, 0);
  if (!node)
    return false;
  // The new node becomes the head of the value, and DataSetOf reads the head, so it has to carry
  // on the operand's data set.
  node->dataSet = DataSetOf(value);
  AppendCodeNode(value->code, node);
  value->type = kTypeBool;
  return true;
}

// The operator node at the end of the result's chain; null when no node is left.
SemanticValue* AppendOperator(ParseContext* context, SemanticValue* op, uint8_t opcode, uint8_t dataSet) {
  CodeNode* node = NewNode(context, opcode, 0);
  if (!node)
    return nullptr;
  node->dataSet = dataSet;
  node->owner = op;
  AppendCodeNode(op->code, node);
  return op;
}

// The operator's record as the result: left chain, right chain, then the operator node.
SemanticValue* Combine(ParseContext* context, SemanticValue* left, SemanticValue* op,
                       SemanticValue* right, uint8_t opcode, char type, bool keepNode) {
  // The data sets are read while both operands still have their own chains. For a + b the record
  // of the plus sign ends up with the code of a, the code of b and then ADD_NUM, marked with the
  // merged set.
  uint8_t dataSet = MergeDataSets(DataSetOf(left), DataSetOf(right));
  if (!ResetChain(context, op))
    return nullptr;
  // The result stands where its first operand begins.
  op->line = left->line;
  op->column = left->column;
  op->isConstant = left->isConstant && right->isConstant;
  op->type = type;
  // A refused operation keeps an empty chain with its type set, so later actions find no
  // half-built code in it.
  if (!keepNode)
    return op;
  AppendCodeChain(op->code, left->code);
  AppendCodeChain(op->code, right->code);
  return AppendOperator(context, op, opcode, dataSet);
}

bool IsError(const SemanticValue* v) { return v->type == kTypeError; }

// A hidden variable that keeps a value for reading it back with a history index.
// init and then store, which stores into the symbol, flattened into the initialisation code
// as the symbol's two records; false when they cannot be kept.
bool KeepInitCode(ParseContext* context, SymbolRecord* symbol, CodeNode* chain, CodeNode* init,
                  CodeNode* store, bool function) {
  store->operandA.record = symbol;
  AppendCodeNode(chain, init);
  AppendCodeNode(chain, store);
  // Initialisation code goes to code list 2, apart from the statements, which FlushStatement puts
  // into list 3.
  int32_t first = FlattenCodeNodes(&context->code2, chain, function);
  if (first < 0)
    return false;
  symbol->firstInitIndex = first;
  // Two, for the constant and the store appended above; FlattenInit has to compute its count
  // because an initial expression can be longer.
  symbol->initCount = 2;
  return true;
}

// All hidden variables share one name and are made without a lookup. Each call yields a new
// symbol, which generated code reaches through the record's pointer and not by its name.
SymbolRecord* HiddenVariable(ParseContext* context, char type, uint8_t dataSet, uint32_t flags) {
  SymbolRecord* symbol = NewSymbolRecord(&context->symbols);
  if (!symbol)
    return nullptr;
  symbol->name = AddStringCopy(kHiddenName, &context->strings);
  if (!symbol->name)
    return nullptr;
  bool function = context->mode == kModeFunction;
  symbol->nameLength = int32_t(sizeof kHiddenName - 1);
  symbol->kind = kSymbolVariable;
  symbol->typeFlags = flags | TypeBit(type);
  // The default data set turns into 0 in a function and 100 elsewhere, as DataNumberOf does with
  // 0.
  symbol->dataNumber = dataSet == kDefaultDataSet ? (function ? 0 : 100) : dataSet;
  // The store and the load of a hidden variable are generated directly and don't pass through
  // ResolveName or Assign, where reads and writes are otherwise counted, so both counts are set
  // here.
  symbol->reads = 1;
  symbol->writes = 1;
  CodeNode* chain = NewChain(context);
  CodeNode* init = NewNode(context, ByType(type, XA_CDOP_CONST_BOOL, XA_CDOP_CONST_NUM,
                                           XA_CDOP_CONST_STR),
                           uint8_t(type == kTypeBool ? 1 : type == kTypeStr ? 3 : 2));
  CodeNode* store = NewNode(context, ByType(type, XA_CDOP_INIT_BOOL, XA_CDOP_INIT_NUM,
                                            XA_CDOP_INIT_STR), 7);
  if (!chain || !init || !store)
    return nullptr;
  if (type == kTypeStr) {
    // Even an empty initial string needs a pool entry, since the constant refers to its text by
    // offset.
    int32_t offset = AppendToStringPool(0, &context->pool, "");
    if (offset < 0)
      return nullptr;
    init->operandA.value = offset;
  } else if (type == kTypeNum) {
    init->operandA.number = 0.0;
  }
  store->symbol = symbol;
  if (!KeepInitCode(context, symbol, chain, init, store, function))
    return nullptr;
  return symbol;
}

// value: code, STORE, POP, index code, LOAD_HST of a hidden variable.
bool ThroughHidden(ParseContext* context, SemanticValue* value, SemanticValue* index) {
  char type = value->type;
  // For (a + b)[3] the chain grows from a, b, ADD_NUM to a, b, ADD_NUM, STORE_NUM, POP_NUM, 3,
  // LOAD_NUM_HST. The flags 0x700 include the history bit, and 0x400, by which DataSetValue
  // recognises the symbol.
  SymbolRecord* symbol = HiddenVariable(context, type, DataSetOf(value), 0x700);
  if (!symbol)
    return false;
  const uint8_t ops[] = {
      ByType(type, XA_CDOP_STORE_BOOL, XA_CDOP_STORE_NUM, XA_CDOP_STORE_STR),
      ByType(type, XA_CDOP_POP_BOOL, XA_CDOP_POP_NUM, XA_CDOP_POP_STR),
      ByType(type, XA_CDOP_LOAD_BOOL_HST, XA_CDOP_LOAD_NUM_HST, XA_CDOP_LOAD_STR_HST)};
  for (int i = 0; i < 3; ++i) {
    // The index code belongs between the pop and the load, so that its value is what the history
    // load finds on the stack.
    if (i == 2)
      AppendCodeChain(value->code, index->code);
    CodeNode* node = NewNode(context, ops[i], i == 1 ? 0 : 7);
    if (!node)
      return false;
    if (i != 1) {
      node->operandA.record = symbol;
      node->symbol = symbol;
    }
    node->owner = value;
    AppendCodeNode(value->code, node);
  }
  return true;
}

// The numbers are bit positions in the data-usage mask as well as field numbers, so they stay
// below 32 and have to agree with kPriceNames.
int PriceField(uint16_t token) {
  switch (token) {
    case T::TINDEX: return 0;
    case T::TSDATE: return 1;
    case T::TSTIME: return 2;
    case T::TDATE: return 3;
    case T::TTIME: return 4;
    case T::TOPEN: return 5;
    case T::THIGH: return 6;
    case T::TLOW: return 7;
    case T::TCLOSE: return 8;
    case T::TVOLUME: return 9;
    case T::TAMOUNT: return 10;
    case T::TOPENINTEREST: return 11;
    case T::TBID: return 12;
    case T::TASK: return 13;
    case T::TTICK: return 14;
    case T::TUPTICK: return 15;
    case T::TDOWNTICK: return 16;
    case T::TUPVOLUME: return 17;
    case T::TDOWNVOLUME: return 18;
    case T::TBASEPRICE: return 19;
    case T::TBDATE: return 20;
    default: return -1;
  }
}

struct PriceNameEntry {
  const char* name;
  int field;
};
// The same field numbers as in PriceField; several names may lead to one field, such as C and
// Close to 8.
const PriceNameEntry kPriceNames[] = {
    {"Amount", 10}, {"Asks", 13}, {"BP", 19}, {"BasePrice", 19}, {"BDate", 20},
    {"Bids", 12}, {"C", 8}, {"Close", 8}, {"Date", 3}, {"DownTicks", 16}, {"DownVol", 18},
    {"H", 6}, {"High", 6}, {"Index", 0}, {"L", 7}, {"Low", 7}, {"M", 10}, {"Money", 10},
    {"O", 5}, {"OI", 11}, {"Open", 5}, {"OpenInterest", 11}, {"SDate", 1}, {"STime", 2},
    {"Ticks", 14}, {"Time", 4}, {"UpTicks", 15}, {"UpVol", 17}, {"V", 9}, {"VOLUME", 9}};

bool SameText(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// One EXTDATA node of a price field into the value.
CodeNode* PriceNode(ParseContext* context, SemanticValue* value, int field, bool history) {
  // The node is returned without being appended, because a history read needs its shift code in
  // the chain first. Close is field 8, so operandB is 8 and operandC is the mask 1 << 8 = 0x100.
  CodeNode* node = NewNode(context, history ? XA_CDOP_EXTDATA_HST : XA_CDOP_EXTDATA, 12);
  if (!node)
    return nullptr;
  node->dataSet = 0;
  node->operandA.value = 0;
  node->operandB.value = field;
  node->operandC = int32_t(1u << field);
  node->owner = value;
  value->type = kTypeNum;
  RaiseDataCount(context, 1);
  return node;
}

// Data-usage mask of a node of kinds 10 to 13.
int32_t NodeMask(const CodeNode* node) {
  // Kinds 10 and 12 keep the mask in operandC because their operandB is taken, by the index of a
  // built-in or the number of a price field. Kinds 11 and 13 have it in operandB.
  if (node->operandKind == 10 || node->operandKind == 12)
    return node->operandC;
  if (node->operandKind == 11 || node->operandKind == 13)
    return node->operandB.value;
  return 0;
}

template <typename Visit>
void ForEach(CodeNode* chain, Visit visit) {
  if (!chain)
    return;
  // The walk ends at the chain's last node and not just at a null next, so nodes linked behind the
  // chain are not visited.
  for (CodeNode* node = chain->first; node; node = node == chain->last ? nullptr : node->next)
    visit(node);
}

// A lower-case letter stands for a series; b, n and s fix its type and x leaves it open.
bool IsSeriesLetter(char c) { return c == 'b' || c == 'n' || c == 's' || c == 'x'; }

// Inside a conditional, outside an input's default.
bool InConditional(const ParseContext* context) {
  return context->conditionalDepth > 0 && !(context->lex->flags & kLexInputDefault);
}

// Encloses the value's code in a guard pair; false when memory ran out.
bool Guard(ParseContext* context, SemanticValue* value, int32_t typeBits) {
  // Both nodes carry the same new number, which pairs them. They enclose the whole chain and make
  // it two nodes longer, so a guard has to be in place before the distance of a jump across this
  // code is computed.
  CodeNode* begin = NewNode(context, XA_CDOP_CRAZY_FNCCALL_BEGIN, 21);
  CodeNode* end = NewNode(context, XA_CDOP_CRAZY_FNCCALL_END, 21);
  if (!begin || !end)
    return false;
  ++context->guardCounter;
  begin->operandA.value = end->operandA.value = context->guardCounter;
  begin->operandB.value = end->operandB.value = typeBits;
  PrependNode(value->code, begin);
  AppendCodeNode(value->code, end);
  return true;
}

// A built-in returns a series when its return letter is lower case, a user function when its flags
// have 0x1000. Kinds 6 and 5 are the built-in and user function categories.
bool IsSeriesCall(const SemanticValue* value) {
  if (value->valueKind == 6) {
    char r = static_cast<const BuiltinDef*>(value->reference)->returnType;
    return r == 'b' || r == 'n' || r == 's';
  }
  if (value->valueKind == 5)
    return (static_cast<const UserFunctionRef*>(value->reference)->typeFlags & 0x1000) != 0;
  return false;
}

// A built-in read without parentheses: its minimum-argument message, or the count 0 in
// front of a built-in of an open list.
bool BuiltinWithoutArguments(ParseContext* context, SemanticValue* name) {
  const BuiltinDef* def = static_cast<const BuiltinDef*>(name->reference);
  if (def->minArgs > 0) {
    MessageInt(context, name, def->argMode == kArgsFixed ? 22 : 21, def->minArgs);
  } else if (def->argMode != kArgsFixed) {
    CodeNode* count = NewNode(context, XA_CDOP_CONST_INT_CTRL, 4);
    if (!count)
      return false;
    // The call node is already in the chain at this point, so the count is put in front of it.
    // This matches Call, where the count comes after the arguments and before the call.
    PrependNode(name->code, count);
  }
  return true;
}

// The end of a series call in a conditional: only the outermost one gets a guard pair.
bool CloseSeriesCall(ParseContext* context, SemanticValue* value) {
  if (!IsSeriesCall(value) || !InConditional(context))
    return true;
  // ResolveCallable raised the counter when it met the name. For f(g(x)), both series calls, the
  // counter goes to 2; closing g finds 2 and adds nothing, closing f finds 1 and adds the guard
  // around both.
  if (context->pendingSeriesCalls-- != 1)
    return true;
  // For a user function the bits come from its declared flags, for a built-in from the type of the
  // value.
  int32_t bits = value->valueKind == 5
                     ? int32_t(static_cast<const UserFunctionRef*>(value->reference)->typeFlags &
                               kSymbolTypeMask)
                     : TypeBit(value->type);
  return Guard(context, value, bits);
}

// The data references of the chain (operand kinds 10 to 13) not yet counted are marked and
// counted in the second data usage set.
void CountAssignedData(ParseContext* context, CodeNode* code) {
  int32_t mask = 0;
  ForEach(code, [&](CodeNode* node) {
    // Nodes that DataSetValue bound to a numbered data set are already marked and counted in that
    // set's slot. What is left refers to data set 0, whose mask is slot 1.
    if (node->operandKind < 10 || node->operandKind > 13 || (node->flags & kNodeDataAssigned))
      return;
    node->flags |= kNodeDataAssigned;
    mask |= NodeMask(node);
  });
  if (mask) {
    context->dataUsage[1] |= mask;
    RaiseDataCount(context, 1);
  }
}

enum class PlotStart { kNoMemory, kRefused, kGo };

// A plot's word reset to an empty numeric chain; outside an indicator it becomes an error
// (message 16) and the plot is refused.
PlotStart StartPlot(ParseContext* context, SemanticValue* word) {
  if (!ResetChain(context, word))
    return PlotStart::kNoMemory;
  word->type = kTypeNum;
  if (context->mode != kModeIndicator) {
    Message(context, word, 16);
    word->type = kTypeError;
    return PlotStart::kRefused;
  }
  return PlotStart::kGo;
}

}  // namespace

namespace qs {

// The wrappers make helpers of the unnamed namespace callable from outside it.
bool KeepInGeneratedVariable(ParseContext* context, SemanticValue* value, SemanticValue* shift) {
  return ThroughHidden(context, value, shift);
}
bool GuardPair(ParseContext* context, SemanticValue* value, int32_t typeBits) {
  return Guard(context, value, typeBits);
}
bool InGuardedRegion(const ParseContext* context) { return InConditional(context); }
bool CloseSeriesCallOf(ParseContext* context, SemanticValue* call) {
  return CloseSeriesCall(context, call);
}

// The message helpers return nothing, so a failed message is recorded as a flag and the parse can
// go on until the flag is looked at.
void NoteFailure(ParseContext* context, int rc) {
  if (rc)
    context->flags |= kParseOutOfMemory;
}

SemanticValue* Empty(ParseContext* context, SemanticValue* at) { return NewValue(context, at); }

// The return value is 0 on each path; the outcome goes into result. It is 1 when there are errors
// or when no statement left any code (message 9), otherwise what FinishCompile returned.
int EndProgram(ParseContext* context, int* result) {
  ErrorInfoList* messages = context->messages;
  if (messages->errors > 0) {
    SortErrorInfoList(messages);
    *result = 1;
    return 0;
  }
  if (context->code3.length == 0) {
    NoteFailure(context, AddErrorInfoAt(messages, 0, 0, 0, "%s", GetLangMessage(9)));
    SortErrorInfoList(messages);
    *result = 1;
    return 0;
  }
  // FinishCompile can add errors while returning something else, so the count from before is
  // compared with the one after it and a rise forces the result 1.
  int errors = messages->errors;
  int rc = FinishCompile(context);
  if (messages->count > 1)
    SortErrorInfoList(messages);
  *result = messages->errors > errors ? 1 : rc;
  return 0;
}

// Inside a block the statement is handed back untouched, since the enclosing statement still needs
// its nodes. At the outer level its code is moved to code list 3 and an empty record takes its
// place.
SemanticValue* FlushStatement(ParseContext* context, SemanticValue* statement, bool lookahead) {
  if (context->lex->blockDepth > 0)
    return statement;
  CountAssignedData(context, statement->code);
  // After the first error no more code is flattened, but parsing goes on so that further messages
  // can be found.
  if (context->messages->errors == 0 &&
      FlattenCodeNodes(&context->code3, statement->code, context->mode == kModeFunction) < 0)
    return nullptr;
  // A look-ahead token's record is still to be used, so the pools are kept then.
  if (!lookahead) {
    PopToLastItem(&context->values);
    PopToLastItem(&context->nodes);
  }
  // Made after the pools are popped; a record made before that would go with them.
  return NewValue(context, nullptr);
}

// Statements are gathered in the list's chain. At the outer level the list is flushed after each
// statement, inside a block it grows until the block's own statement is complete.
SemanticValue* AppendStatement(ParseContext* context, SemanticValue* list,
                               SemanticValue* statement, bool lookahead) {
  AppendCodeChain(list->code, statement->code);
  if (context->lex->blockDepth > 0)
    return list;
  return FlushStatement(context, list, lookahead);
}

// PlainName raises the two flags when it meets a function's own name or a bare array name. Whether
// that use is allowed shows when the whole statement is known, so the checks run here and the
// flags are cleared for the next statement.
SemanticValue* SimpleStatement(ParseContext* context, SemanticValue* statement) {
  if (context->flags & kParseOwnValueCheckPending)
    CheckReturnValueRead(statement, context);
  if (context->flags & kParseArrayCheckPending)
    CheckArrayNameUse(context, statement);
  context->flags &= ~uint32_t(kParseOwnValueCheckPending | kParseArrayCheckPending);
  return statement;
}

// While the depth is above zero AppendStatement and FlushStatement hold the code back.
SemanticValue* OpenBlock(ParseContext* context, SemanticValue* token) {
  ++context->lex->blockDepth;
  return token;
}

SemanticValue* CloseBlock(ParseContext* context, SemanticValue* open, SemanticValue* body) {
  // Lowered before the block's code reaches the enclosing list, so that a block at the outer level
  // is flushed there. An empty block has no body and answers with its opening token and no code.
  --context->lex->blockDepth;
  if (body)
    return body;
  return ResetChain(context, open) ? open : nullptr;
}

// The chain is made empty and not left null, because AppendStatement reads it without a test.
SemanticValue* EmptyStatement(ParseContext* context, SemanticValue* token) {
  return ResetChain(context, token) ? token : nullptr;
}

SemanticValue* StatementExpression(ParseContext* context, SemanticValue* e) {
  // A void call leaves no value behind, so its code is kept as it is with no pop.
  if (e->type == kTypeVoid)
    return e;
  CodeNode* head = Head(e);
  // An expression is kept for its effect: it stores something, or one of the two call checks finds
  // a call that matters. Its value is then popped to leave the stack as it was; any other
  // expression is dropped whole.
  bool keep = (head && (head->flags & kNodeStores)) ||
              (context->mode != kModeFunction && HasIntFuncZero(e)) || CallsRefArgFunction(e);
  if (keep && e->type != kTypeError) {
    CodeNode* pop =
        NewNode(context, ByType(e->type, XA_CDOP_POP_BOOL, XA_CDOP_POP_NUM, XA_CDOP_POP_STR), 0);
    if (!pop)
      return nullptr;
    AppendCodeNode(e->code, pop);
    return e;
  }
  // Guard raised the counter for pairs inside the code that is dropped here, so their number is
  // taken off again.
  context->guardCounter -= CountCrazyCalls(e);
  return ResetChain(context, e) ? e : nullptr;
}

namespace {
// The checks an assignment runs on both sides before it clears their flags.
void PendingChecks(ParseContext* context, SemanticValue* left, SemanticValue* right) {
  if (context->flags & kParseOwnValueCheckPending) {
    CheckReturnValueRead(left, context);
    CheckReturnValueRead(right, context);
  }
  if (context->flags & kParseArrayCheckPending) {
    CheckArrayNameUse(context, left);
    CheckArrayNameUse(context, right);
  }
  context->flags &= ~uint32_t(kParseOwnValueCheckPending | kParseArrayCheckPending);
}
}  // namespace

SemanticValue* Assign(ParseContext* context, SemanticValue* left, SemanticValue* op,
                      SemanticValue* right) {
  // A target is assignable when PlainName or Element marked its head node. The result is the
  // record of the operator, with the right side's code first, then the index code of the target
  // and its node turned into a store: x[i] = v becomes v, i, STORE_NUM_ARR.
  CodeNode* head = Head(left);
  if (!head || !(head->flags & kNodeAssignable)) {
    // A target that is already an error had its message, so no second one is given. The statement
    // goes on with an empty chain.
    if (!IsError(left))
      Message(context, left, 10);
    PendingChecks(context, left, right);
    return ResetChain(context, left) ? left : nullptr;
  }
  // Cleared before the checks run, so that assigning to the function's own name doesn't count as
  // reading its value.
  head->flags &= ~uint32_t(kNodeOwnValueRead);
  PendingChecks(context, left, right);
  head->flags |= kNodeStores;
  // Remembers the target's nodes by themselves, index code included, before they are linked into
  // the larger chain. For copies them to build the increment of its loop variable.
  head->savedTarget.count = left->code->count;
  head->savedTarget.first = left->code->first;
  head->savedTarget.last = left->code->last;
  if (head->symbol) {
    // ResolveName counted this name as a read when it was met; the assignment turns that read into
    // a write.
    ++head->symbol->writes;
    --head->symbol->reads;
    if (head->symbol->kind == kSymbolFunction)
      ++head->symbol->ownAssignments;
  }
  // In a = b = 1 the right side is itself a store to b whose value is used again, so b gets a
  // read.
  CodeNode* rightHead = Head(right);
  if (rightHead && (rightHead->flags & kNodeStores) && rightHead->symbol)
    ++rightHead->symbol->reads;
  CodeNode* leftChain = left->code;
  if (!ResetChain(context, op))
    return nullptr;
  AppendCodeChain(op->code, right->code);
  AppendCodeChain(op->code, leftChain);
  op->type = left->type;
  op->valueKind = left->valueKind;
  op->reference = left->reference;
  bool bad = false;
  if (left->type == kTypeVoid) {
    Message(context, left, 6);
    bad = true;
  }
  if (right->type == kTypeVoid) {
    Message(context, right, 6);
    bad = true;
  }
  // Types have to be equal; unlike Equality, an assignment doesn't convert a number to a bool.
  if (!bad && !IsError(left) && !IsError(right) && left->type != right->type) {
    Message(context, op, 8);
    bad = true;
  }
  if (bad || IsError(right))
    op->type = kTypeError;
  op->line = left->line;
  op->column = left->column;
  // The same node changes from load to store, so its symbol, operands and flags stay. It is the
  // last node of the result, which is how StatementExpression and For recognise an assignment.
  // Opcodes outside the list stay as they are.
  switch (head->opcode) {
    case XA_CDOP_LOAD_BOOL: head->opcode = XA_CDOP_STORE_BOOL; break;
    case XA_CDOP_LOAD_BOOL_ARR: head->opcode = XA_CDOP_STORE_BOOL_ARR; break;
    case XA_CDOP_LOAD_NUM: head->opcode = XA_CDOP_STORE_NUM; break;
    case XA_CDOP_LOAD_NUM_ARR: head->opcode = XA_CDOP_STORE_NUM_ARR; break;
    case XA_CDOP_LOAD_STR: head->opcode = XA_CDOP_STORE_STR; break;
    case XA_CDOP_LOAD_STR_ARR: head->opcode = XA_CDOP_STORE_STR_ARR; break;
    default: break;
  }
  return op;
}

SemanticValue* Logical(ParseContext* context, SemanticValue* left, SemanticValue* op,
                       SemanticValue* right) {
  bool error = false;
  // Both sides are looked at even after the first is refused, so one pass reports each wrong
  // operand. Numbers are converted to bool in their own chains before the chains are joined.
  for (SemanticValue* side : {left, right}) {
    if (IsError(side)) {
      error = true;
    } else if (side->type != kTypeBool && side->type != kTypeNum) {
      Message(context, side, 4);
      error = true;
    } else if (!ToBool(context, side)) {
      return nullptr;
    }
  }
  uint8_t opcode = op->token == T::TOR ? XA_CDOP_OR : XA_CDOP_AND;
  return Combine(context, left, op, right, opcode, error ? kTypeError : kTypeBool, true);
}

SemanticValue* Equality(ParseContext* context, SemanticValue* left, SemanticValue* op,
                        SemanticValue* right) {
  bool error = IsError(left) || IsError(right);
  if (left->type == kTypeVoid) {
    Message(context, left, 6);
    error = true;
  }
  if (right->type == kTypeVoid) {
    Message(context, right, 6);
    error = true;
  }
  if (!error) {
    // A number compared with a bool is converted to bool, on whichever side it stands. Other mixed
    // pairs, such as a bool and a string, give message 8 at the operator.
    if (left->type == kTypeNum && right->type == kTypeBool) {
      if (!ToBool(context, left))
        return nullptr;
    } else if (left->type == kTypeBool && right->type == kTypeNum) {
      if (!ToBool(context, right))
        return nullptr;
    }
    if (left->type != right->type) {
      Message(context, op, 8);
      error = true;
    }
  }
  bool eq = op->token == T::TEQ;
  // The opcode depends on the left type after the conversion, so it has to be chosen here and not
  // earlier: for 1 = true the left side is bool by now and EQ_BOOL results.
  uint8_t opcode = ByType(left->type, eq ? XA_CDOP_EQ_BOOL : XA_CDOP_NEQ_BOOL,
                          eq ? XA_CDOP_EQ_NUM : XA_CDOP_NEQ_NUM,
                          eq ? XA_CDOP_EQ_STR : XA_CDOP_NEQ_STR);
  return Combine(context, left, op, right, opcode, error ? kTypeError : kTypeBool, !error);
}

namespace {

// The sides of a comparison or a sum: numbers or strings, both of one type. Message 5 for a
// side of another type, 8 at the operator for two types; true when a side is in error.
bool PairError(ParseContext* context, SemanticValue* left, SemanticValue* op, SemanticValue* right) {
  bool error = IsError(left) || IsError(right);
  for (SemanticValue* side : {left, right})
    if (!IsError(side) && side->type != kTypeNum && side->type != kTypeStr) {
      Message(context, side, 5);
      error = true;
    }
  if (!error && left->type != right->type) {
    Message(context, op, 8);
    error = true;
  }
  return error;
}

}  // namespace

SemanticValue* Compare(ParseContext* context, SemanticValue* left, SemanticValue* op,
                       SemanticValue* right) {
  const bool error = PairError(context, left, op, right);
  // PairError has made sure that both sides have one type, so the left one decides for both. In
  // the error case Combine drops the operator, and the opcode has no effect.
  bool str = left->type == kTypeStr;
  uint8_t opcode = 0;
  switch (op->token) {
    case T::TGT: opcode = str ? XA_CDOP_GT_STR : XA_CDOP_GT_NUM; break;
    case T::TGEQ: opcode = str ? XA_CDOP_GEQ_STR : XA_CDOP_GEQ_NUM; break;
    case T::TLT: opcode = str ? XA_CDOP_LT_STR : XA_CDOP_LT_NUM; break;
    default: opcode = str ? XA_CDOP_LEQ_STR : XA_CDOP_LEQ_NUM; break;
  }
  return Combine(context, left, op, right, opcode, error ? kTypeError : kTypeBool, !error);
}

SemanticValue* Add(ParseContext* context, SemanticValue* left, SemanticValue* op,
                   SemanticValue* right) {
  const bool error = PairError(context, left, op, right);
  uint8_t opcode = left->type == kTypeStr ? XA_CDOP_ADD_STR : XA_CDOP_ADD_NUM;
  // The sum has the type of its sides, so two strings give a string through ADD_STR.
  return Combine(context, left, op, right, opcode, error ? char(kTypeError) : left->type, !error);
}

SemanticValue* Arith(ParseContext* context, SemanticValue* left, SemanticValue* op,
                     SemanticValue* right) {
  bool error = IsError(left) || IsError(right);
  for (SemanticValue* side : {left, right})
    if (!IsError(side) && side->type != kTypeNum) {
      Message(context, side, 2);
      error = true;
    }
  // Subtraction is the starting value, and any operator token outside the switch keeps it.
  uint8_t opcode = XA_CDOP_SUB;
  switch (op->token) {
    case T::TMUL: opcode = XA_CDOP_MUL; break;
    case T::TDIV: opcode = XA_CDOP_DIV; break;
    case T::TMOD: opcode = XA_CDOP_MOD; break;
    case T::TPOW: opcode = XA_CDOP_POW; break;
    default: break;
  }
  return Combine(context, left, op, right, opcode, error ? kTypeError : kTypeNum, true);
}

SemanticValue* Negate(ParseContext* context, SemanticValue* op, SemanticValue* operand) {
  if (!ResetChain(context, op))
    return nullptr;
  // The record of the minus sign becomes the result and takes over whether the operand is
  // constant, as Combine does for two operands.
  op->isConstant = operand->isConstant;
  op->type = kTypeNum;
  if (!IsError(operand) && operand->type != kTypeNum) {
    Message(context, operand, 2);
    op->type = kTypeError;
  } else if (IsError(operand)) {
    op->type = kTypeError;
  }
  uint8_t dataSet = DataSetOf(operand);
  AppendCodeChain(op->code, operand->code);
  return AppendOperator(context, op, XA_CDOP_UMINUS, dataSet);
}

SemanticValue* Not(ParseContext* context, SemanticValue* op, SemanticValue* operand) {
  if (!ResetChain(context, op))
    return nullptr;
  op->isConstant = operand->isConstant;
  op->type = kTypeBool;
  if (IsError(operand)) {
    op->type = kTypeError;
  } else if (operand->type != kTypeBool && operand->type != kTypeNum) {
    Message(context, operand, 4);
    // The operand is converted first, so that NOT works on a bool; the data set is read afterwards
    // from the conversion node, which carries the operand's set.
    op->type = kTypeError;
  } else if (!ToBool(context, operand)) {
    return nullptr;
  }
  uint8_t dataSet = DataSetOf(operand);
  AppendCodeChain(op->code, operand->code);
  return AppendOperator(context, op, XA_CDOP_NOT, dataSet);
}

SemanticValue* Condition(ParseContext* context, SemanticValue* e) {
  // The condition ends here, and code after it belongs to the body. OpenConditional set the flag,
  // and Cross uses it to decide on a guard.
  context->flags &= ~uint32_t(kParseInCondition);
  if (IsError(e))
    return e;
  if (e->type != kTypeBool && e->type != kTypeNum) {
    Message(context, e, 4);
    e->type = kTypeError;
    return e;
  }
  return ToBool(context, e) ? e : nullptr;
}

SemanticValue* BoolConstant(ParseContext* context, SemanticValue* token, int value) {
  CodeNode* node = SetSingle(context, token, XA_CDOP_CONST_BOOL, 1);
  if (!node)
    return nullptr;
  node->operandA.value = value;
  token->type = kTypeBool;
  token->isConstant = 1;
  // The value is kept on the token as well as in the node, so that other actions can read a
  // constant without looking into its code.
  token->number = value;
  return token;
}

SemanticValue* NumberConstant(ParseContext* context, SemanticValue* token) {
  CodeNode* node = SetSingle(context, token, XA_CDOP_CONST_NUM, 2);
  if (!node)
    return nullptr;
  // The number on the token is what Step's loop test, array sizes, plot numbers and order totals
  // read later.
  token->number = token->text ? atof(token->text) : 0.0;
  node->operandA.number = token->number;
  token->type = kTypeNum;
  token->isConstant = 1;
  return token;
}

SemanticValue* StringConstant(ParseContext* context, SemanticValue* token) {
  CodeNode* node = SetSingle(context, token, XA_CDOP_CONST_STR, 3);
  if (!node)
    return nullptr;
  const char* text = token->text ? token->text : "";
  // The node stores an offset and not a pointer, because the pool can move when it grows. Readers
  // add pool.data to the offset at the moment of use.
  int32_t offset = AppendToStringPool(int32_t(strlen(text)), &context->pool, text);
  if (offset < 0) {
    // The pool grows; only a lack of memory stops it, and that ends the parse.
    AddErrorInfoAt(context->messages, token->line, token->column, 0, GetLangMessage(174));
    errno = ENOMEM;
    return nullptr;
  }
  node->operandA.value = offset;
  token->type = kTypeStr;
  token->isConstant = 1;
  return token;
}

SemanticValue* NamedConstant(ParseContext* context, SemanticValue* token) {
  // Colours hold red in the lowest byte, green in the middle one and blue in the highest, so TRED
  // is 0x0000FF and TBLUE is 0xFF0000.
  double value = 0;
  switch (token->token) {
    case T::TDEFAULT: value = -1; break;
    case T::TBLACK: value = 0; break;
    case T::TBLUE: value = 0xFF0000; break;
    case T::TCYAN: value = 0xFFFF00; break;
    case T::TGREEN: value = 0x00FF00; break;
    case T::TMAGENTA: value = 0xFF00FF; break;
    case T::TRED: value = 0x0000FF; break;
    case T::TYELLOW: value = 0x00FFFF; break;
    case T::TWHITE: value = 0xFFFFFF; break;
    case T::TLBLUE: value = 0x800000; break;
    case T::TLCYAN: value = 0x808000; break;
    case T::TLGREEN: value = 0x008000; break;
    case T::TLMAGENTA: value = 0x800080; break;
    case T::TPINK: value = 0x000080; break;
    case T::TLYELLOW: value = 0x008080; break;
    case T::TGRAY: value = 0xC0C0C0; break;
    case T::TBWHITE: value = 0x808080; break;
    case T::TPERCENTSTOP: value = 0; break;
    case T::TPOINTSTOP: value = 1; break;
    default: break;
  }
  CodeNode* node = SetSingle(context, token, XA_CDOP_CONST_NUM, 2);
  if (!node)
    return nullptr;
  node->operandA.number = value;
  token->number = value;
  token->type = kTypeNum;
  token->isConstant = 1;
  return token;
}

SemanticValue* Keyword(ParseContext* context, SemanticValue* token) {
  uint8_t opcode = 0;
  // Words that depend on data have a mask. They get operand kind 13 with the mask in operandB,
  // where NodeMask looks for it; the others get kind 0 and count as no data use.
  int32_t mask = 0;
  switch (token->token) {
    case T::TCURRENTBAR: opcode = XA_CDOP_CURRENTBAR; break;
    case T::TMAXBARSBACK: opcode = XA_CDOP_MAXBARSBACK; break;
    case T::TGLOBALBARINDEX: opcode = XA_CDOP_GLOBALBARINDEX; break;
    case T::TBARINDEX: opcode = XA_CDOP_BARINDEX; break;
    case T::TDATACOMPRESSION: opcode = XA_CDOP_EXTDATA_SMP_COMPRESSION; mask = 0x00800000; break;
    case T::TDATAINTERVAL: opcode = XA_CDOP_EXTDATA_SMP_INTERVAL; mask = 0x01000000; break;
    case T::TBIGPOINTVALUE: opcode = XA_CDOP_BIGPOINTVALUE; mask = 0x02000000; break;
    case T::TPRICESCALE: opcode = XA_CDOP_PRICESCALE; mask = 0x02000000; break;
    case T::TDELIVERYMONTH: opcode = XA_CDOP_DELIVERYMONTH; mask = 0x02000000; break;
    case T::TDELIVERYYEAR: opcode = XA_CDOP_DELIVERYYEAR; mask = 0x02000000; break;
    case T::TEXPIRATIONDATE: opcode = XA_CDOP_EXPIRATIONDATE; mask = 0x02000000; break;
    default: opcode = XA_CDOP_POINTVALUE; mask = 0x02000000; break;
  }
  CodeNode* node = SetSingle(context, token, opcode, mask ? 13 : 0);
  if (!node)
    return nullptr;
  if (mask) {
    node->dataSet = 0;
    node->operandB.value = mask;
    RaiseDataCount(context, 1);
  }
  token->type = kTypeNum;
  return token;
}

SemanticValue* PriceData(ParseContext* context, SemanticValue* word, SemanticValue* index) {
  // For Close[1] the chain is the code of 1 and then EXTDATA_HST with field 8. Without a shift it
  // is the one EXTDATA node.
  int field = PriceField(word->token);
  if (!ResetChain(context, word))
    return nullptr;
  if (index->hasShift)
    AppendCodeChain(word->code, index->code);
  CodeNode* node = PriceNode(context, word, field, index->hasShift);
  if (!node)
    return nullptr;
  AppendCodeNode(word->code, node);
  return word;
}

SemanticValue* ShiftIndex(ParseContext* context, SemanticValue* e) {
  if (!IsError(e) && e->type != kTypeNum) {
    Message(context, e, 2);
    e->type = kTypeError;
  }
  // Set for a wrong index too, so that the callers still treat the brackets as given.
  e->hasShift = 1;
  // Behind a plot word's shift index comes the statement's parenthesis.
  if (context->flags & kParsePlotWord)
    context->lex->flags |= kLexNameRead;
  return e;
}

SemanticValue* DataWord(ParseContext* context, SemanticValue* token) {
  // The digits start behind a word of four letters, so "data12" gives 12. With nothing behind the
  // word the number is 0.
  token->number = token->text && strlen(token->text) > 4 ? atoi(token->text + 4) : 0;
  context->lex->flags |= kLexDataWord;
  return token;
}

SemanticValue* DataParen(ParseContext* context, SemanticValue* token) {
  context->lex->flags |= kLexDataParen;
  return token;
}

SemanticValue* PriceName(ParseContext* context, SemanticValue* token) {
  int field = -1;
  // Names are compared without regard to case. The whole table is walked, and field stays -1 when
  // nothing matches, which gives message 15.
  for (const PriceNameEntry& entry : kPriceNames)
    if (token->text && SameText(entry.name, token->text))
      field = entry.field;
  if (!ResetChain(context, token))
    return nullptr;
  if (field < 0) {
    Message(context, token, 15);
    token->type = kTypeError;
    return token;
  }
  CodeNode* node = PriceNode(context, token, field, false);
  if (!node)
    return nullptr;
  AppendCodeNode(token->code, node);
  return token;
}

SemanticValue* DataSet(ParseContext* context, SemanticValue* word, SemanticValue* member) {
  SemanticValue* result = DataSetValue(context, word, member);
  if (result) {
    // The result begins at the data word and not at the member, so messages about the whole
    // expression point to its start.
    result->line = word->line;
    result->column = word->column;
  }
  return result;
}

SemanticValue* DataSetValue(ParseContext* context, SemanticValue* word, SemanticValue* member) {
  int32_t n = int32_t(word->number);
  // Outside a function data 1 is the same as data set 0, the one unmarked references use; data 2
  // stays 2.
  if (n == 1 && context->mode != kModeFunction)
    n = 0;
  // Numbers out of range are brought to 99, the highest set, so n + 1 below stays at 100 or less.
  if (n < 0 || n > 99)
    n = 99;
  bool call = false;
  bool bound = false;
  bool guarded = false;
  int32_t mask = 0;
  ForEach(member->code, [&](CodeNode* node) {
    if (node->operandKind == 21)
      guarded = true;
    // A reference already bound by an inner data word keeps its own set when an outer one encloses
    // it.
    if (node->flags & kNodeDataAssigned)
      return;
    node->flags |= kNodeDataAssigned;
    node->dataSet = uint8_t(n);
    switch (node->operandKind) {
      case 7:
        // The mask 0xC00 matches both forms of hidden variable: 0x700 from ThroughHidden has the
        // bit 0x400, and 0xB00 from PassByAddress has 0x800. Their history has to follow the data
        // set of the value they keep.
        if (node->symbol && (node->symbol->typeFlags & 0xC00)) {
          node->symbol->dataNumber = uint8_t(n);
          bound = true;
        }
        break;
      case 10:
      case 11:
        call = true;
        mask |= NodeMask(node);
        break;
      case 12:
      case 13:
        // A price or data keyword carries the set number in its own node. Calls, kinds 10 and 11,
        // have none there and need the switch nodes added below.
        node->operandA.value = n;
        mask |= NodeMask(node);
        break;
      default:
        break;
    }
  });
  // Nothing in the member refers to data, so the data word has no effect. That gets message 13 and
  // the member is used as it is.
  if (!call && !bound && !mask) {
    if (!IsError(member))
      Message(context, word, 13, 1);
    return member;
  }
  RaiseDataCount(context, n);
  context->dataUsage[n + 1] |= mask | 0x100000;
  if (call) {
    CodeNode* begin = NewNode(context, XA_CDOP_DATASET_SWITCH, 14);
    CodeNode* end = NewNode(context, XA_CDOP_DATASET_RESTORE, 0);
    if (!begin || !end)
      return nullptr;
    begin->operandA.value = n;
    // Counted before the two nodes are added. A member of 4 nodes gives 5, the distance from the
    // switch node to the restore node behind the member.
    begin->operandB.value = member->code->count + 1;
    begin->dataSet = end->dataSet = uint8_t(n);
    PrependNode(member->code, begin);
    AppendCodeNode(member->code, end);
    // A guard inside the member now lies within the switch pair. When no outer series call is
    // still open to add one, a further guard is put around the switch pair too.
    if (guarded && InConditional(context) && context->pendingSeriesCalls == 0 &&
        !Guard(context, member, TypeBit(member->type)))
      return nullptr;
  }
  return member;
}

SemanticValue* Cross(ParseContext* context, SemanticValue* word, SemanticValue* first,
                     SemanticValue* second) {
  bool error = IsError(first) || IsError(second);
  for (SemanticValue* side : {first, second})
    if (!IsError(side) && side->type != kTypeNum) {
      Message(context, side, 2);
      error = true;
    }
  uint8_t opcode = word->token == T::TCROSSUP ? XA_CDOP_CROSS_OVER : XA_CDOP_CROSS_UNDER;
  if (!Combine(context, first, word, second, opcode, error ? kTypeError : kTypeBool, !error))
    return nullptr;
  if (!error) {
    // Each crossing gets a number of its own from the counter, which tells it apart from the
    // others.
    CodeNode* node = Head(word);
    node->operandKind = 16;
    node->operandA.value = context->crossCounter++;
  }
  // The condition of the outermost conditional has depth 1 with the condition flag set, and it
  // isn't itself inside a branch, so it needs no guard. A condition nested deeper, or a crossing
  // in a branch, gets one unless an open series call will provide it.
  bool guarded = InConditional(context) && context->pendingSeriesCalls == 0 &&
                 (!(context->flags & kParseInCondition) || context->conditionalDepth > 1);
  if (guarded && !Guard(context, word, 2))
    return nullptr;
  return word;
}

SemanticValue* Parenthesised(ParseContext* context, SemanticValue* paren, SemanticValue* e,
                             SemanticValue* index) {
  SemanticValue* result = ParenthesisedValue(context, e, index);
  if (result) {
    result->line = paren->line;
    result->column = paren->column;
  }
  return result;
}

SemanticValue* ParenthesisedValue(ParseContext* context, SemanticValue* e,
                                  SemanticValue* index) {
  // Without an index the parentheses add nothing and the expression is returned as it is. With
  // one, its value has to be kept on each evaluation to be read back later, so it goes through a
  // hidden variable.
  if (!index->hasShift)
    return e;
  if (e->type == kTypeVoid) {
    Message(context, e, 11);
    return e;
  }
  // A constant has no history worth keeping; message 12 is given and the index is ignored.
  if (e->isConstant) {
    Message(context, e, 12, 1);
    return e;
  }
  if (IsError(e) || IsError(index))
    return e;
  return ThroughHidden(context, e, index) ? e : nullptr;
}

SemanticValue* PlotWord(ParseContext* context, SemanticValue* token) {
  token->type = kTypeNum;
  context->lex->flags |= kLexNameRead;
  return token;
}

SemanticValue* PlotByIdentifier(ParseContext* context, SemanticValue* word, SemanticValue* id,
                                SemanticValue* index) {
  switch (StartPlot(context, word)) {
    case PlotStart::kNoMemory: return nullptr;
    case PlotStart::kRefused: return word;
    case PlotStart::kGo: break;
  }
  bool history = index->hasShift;
  CodeNode* node = nullptr;
  // A plot can be named by a number or by a string, and each has its own opcode. The record of the
  // plot word becomes the value, with the shift code in front when there is one.
  if (id->token == T::TCONSTNUM) {
    int32_t n = int32_t(id->number);
    if (n < 1 || n > kMaxPlotSlots) {
      MessageInt(context, id, 17, kMaxPlotSlots);
      word->type = kTypeError;
      return word;
    }
    // The range was checked just above, which keeps this index inside the table.
    context->plots.referred[n] = 1;
    node = NewNode(context, history ? XA_CDOP_PLOT_NUM_HST : XA_CDOP_PLOT_NUM, 18);
    if (!node)
      return nullptr;
    node->operandB.value = n;
  } else if (id->token == T::TCONSTSTR) {
    node = NewNode(context, history ? XA_CDOP_PLOT_STR_HST : XA_CDOP_PLOT_STR, 18);
    if (!node)
      return nullptr;
    node->operandB.record = id->text;
  } else {
    Message(context, id, 18);
    word->type = kTypeError;
    return word;
  }
  // The node carries the place of the identifier, so a message about this plot can be given after
  // the parser's records are gone.
  PositionItem* place = NewPositionItem(&context->positions);
  if (!place)
    return nullptr;
  place->line = id->line;
  place->column = id->column;
  node->operandA.record = place;
  node->owner = word;
  if (history)
    AppendCodeChain(word->code, index->code);
  AppendCodeNode(word->code, node);
  return word;
}

SemanticValue* PlotByWord(ParseContext* context, SemanticValue* word, SemanticValue* index) {
  context->flags &= ~uint32_t(kParsePlotWord);
  switch (StartPlot(context, word)) {
    case PlotStart::kNoMemory: return nullptr;
    case PlotStart::kRefused: return word;
    case PlotStart::kGo: break;
  }
  int32_t n = word->text && strlen(word->text) > 4 ? atoi(word->text + 4) : 0;
  // The bounds protect the table. The node below still gets n when it lies outside, so the number
  // isn't lost.
  if (n >= 0 && n < kPlotNumbers)
    context->plots.referred[n] = 1;
  PositionItem* place = NewPositionItem(&context->positions);
  CodeNode* node = NewNode(context, index->hasShift ? XA_CDOP_PLOTNN_HST : XA_CDOP_PLOTNN, 18);
  if (!place || !node)
    return nullptr;
  place->line = word->line;
  place->column = word->column;
  node->operandA.record = place;
  node->operandB.value = n;
  node->owner = word;
  if (index->hasShift)
    AppendCodeChain(word->code, index->code);
  AppendCodeNode(word->code, node);
  return word;
}

}  // namespace qs

namespace {

// Steps 2 and 3 of resolving a name: a built-in, else a user function. 1 when found, 0 when
// not, -1 when memory ran out.
int ResolveCallable(ParseContext* context, SemanticValue* token, uint8_t* recursion) {
  const char* name = token->text ? token->text : "";
  int inLibrary = 0;
  if (const BuiltinDef* def = LookupBuiltinName(name, true, &inLibrary)) {
    // Indexed by the mode, with an unused 0 in the function's place because functions are exempt
    // from the check. A built-in of the wrong mode is reported but still resolved, so the rest of
    // the call is checked as usual.
    static const uint8_t kModeBits[] = {kKindIndicator, kKindSearch, kKindSystem, 0,
                                        kKindPaintBar};
    static const int kModeMessages[] = {39, 40, 41, 0, 42};
    uint8_t mode = context->mode;
    if (mode <= kModePaintBar && mode != kModeFunction && !(def->kindMask & kModeBits[mode]))
      MessageText(context, token, kModeMessages[mode], def->name);
    token->valueKind = kCategoryBuiltin;
    token->reference = const_cast<BuiltinDef*>(def);
    char r = def->returnType;
    token->type = (r == 'B' || r == 'b')   ? kTypeBool
                  : (r == 'N' || r == 'n') ? kTypeNum
                  : (r == 'S' || r == 's') ? kTypeStr
                                           : kTypeVoid;
    CodeNode* node = SetSingle(context, token, XA_CDOP_INTFUNC, 10);
    if (!node)
      return -1;
    // Counted as soon as the name is met, before its arguments are parsed, so that inner series
    // calls see the outer one as open.
    if (IsSeriesCall(token) && InConditional(context))
      ++context->pendingSeriesCalls;
    const BuiltinDef* table = inLibrary ? LibraryBuiltins() : HostBuiltins();
    node->dataSet = 0;
    node->operandA.value = inLibrary ? 1 : 0;
    // The index counts from the start of the table the definition came from, and operandA tells
    // which table that is, so the two have to be set together.
    node->operandB.value = int32_t(def - table);
    if (def->dataRequest) {
      node->operandC = int32_t(def->dataRequest);
      RaiseDataCount(context, 1);
    }
    return 1;
  }
  // An input's default may call built-ins but not user functions.
  if (context->lex->flags & kLexInputDefault)
    return 0;
  // A null answer has two meanings. With errno cleared first, a value in it afterwards means that
  // resolving failed, while 0 means that there is no such function.
  errno = 0;
  UserFunctionRef* ref = ResolveUserFunction(context, name, token->line, token->column, recursion);
  if (!ref)
    return errno ? -1 : 0;
  token->valueKind = kCategoryUserFunction;
  token->reference = ref;
  token->type = TypeOfBits(ref->typeFlags);
  CodeNode* node = SetSingle(context, token, XA_CDOP_EXTFUNC, 11);
  if (!node)
    return -1;
  if (IsSeriesCall(token) && InConditional(context))
    ++context->pendingSeriesCalls;
  node->dataSet = 0;
  node->operandA.record = ref;
  if (ref->dataCount) {
    node->operandB.value = ref->dataCount;
    RaiseDataCount(context, 1);
  }
  return 1;
}

}  // namespace

namespace qs {

SemanticValue* ResolveName(ParseContext* context, SemanticValue* token) {
  // Names are looked up in a fixed order: declared symbols, then built-ins, then user functions.
  // So a declared name hides a built-in of the same name, except where Call finds parentheses
  // behind it.
  context->lex->flags |= kLexNameRead;
  if (!ResetChain(context, token))
    return nullptr;
  const char* name = token->text ? token->text : "";
  SymbolRecord* symbol = FindSymbol(context, name);
  if (symbol && symbol->kind >= kSymbolFunction && symbol->kind <= kSymbolDimensionName) {
    // Each mention counts as a read at first. Assign turns it into a write and Call takes it back
    // when the name proves to be a function.
    ++symbol->reads;
    token->valueKind = symbol->kind;
    token->reference = symbol;
    token->type = TypeOfBits(symbol->typeFlags);
    // XA_CDOP_ERR holds the place of the real opcode. PlainName, Element, ElementHistory or Assign
    // fill it in when what follows the name is known.
    CodeNode* node = SetSingle(context, token, XA_CDOP_ERR, uint8_t(symbol->kind + 4));
    if (!node)
      return nullptr;
    node->operandA.record = symbol;
    node->symbol = symbol;
    return token;
  }
  uint8_t recursion = 0;
  int found = ResolveCallable(context, token, &recursion);
  if (found < 0)
    return nullptr;
  if (found)
    return token;
  token->valueKind = kCategoryNone;
  token->type = kTypeError;
  MessageText(context, token, recursion ? 43 : 60, name);
  return token;
}

// Declares a numbered variable at its first use; later uses find the symbol and go the way of any
// other name. The type is bool or numeric, and it decides the constant and the store of the
// initial value.
SemanticValue* ResolveNumbered(ParseContext* context, SemanticValue* token, char type) {
  const char* name = token->text ? token->text : "";
  if (FindSymbol(context, name))
    return ResolveName(context, token);
  context->lex->flags |= kLexNameRead;
  bool function = context->mode == kModeFunction;
  SymbolRecord* symbol = NewSymbolRecord(&context->symbols);
  if (!symbol)
    return nullptr;
  symbol->name = AddStringCopy(name, &context->strings);
  if (!symbol->name)
    return nullptr;
  symbol->nameLength = int32_t(strlen(name));
  symbol->kind = kSymbolVariable;
  // The first use doesn't pass through ResolveName, so its read is counted here.
  symbol->reads = 1;
  symbol->typeFlags = TypeBit(type);
  symbol->dataNumber = function ? 0 : 100;
  CodeNode* chain = NewChain(context);
  CodeNode* init = NewNode(context, type == kTypeBool ? XA_CDOP_CONST_BOOL : XA_CDOP_CONST_NUM,
                           type == kTypeBool ? 1 : 2);
  CodeNode* store = NewNode(context, type == kTypeBool ? XA_CDOP_INIT_BOOL : XA_CDOP_INIT_NUM, 7);
  if (!chain || !init || !store)
    return nullptr;
  if (!KeepInitCode(context, symbol, chain, init, store, function))
    return nullptr;
  token->valueKind = kCategoryVariable;
  token->reference = symbol;
  token->type = type;
  CodeNode* node = SetSingle(context, token, XA_CDOP_ERR, 7);
  if (!node)
    return nullptr;
  node->operandA.record = symbol;
  node->symbol = symbol;
  return token;
}

SemanticValue* PlainName(ParseContext* context, SemanticValue* name) {
  // Decides what a name without brackets or parentheses means, by replacing the placeholder opcode
  // and setting the flags that Assign and Call test.
  CodeNode* node = Head(name);
  if (!node)
    return name;
  SymbolRecord* symbol = node->symbol;
  char type = name->type;
  switch (name->valueKind) {
    case kCategoryOwnName:
      if (type == kTypeVoid) {
        Message(context, name, 19);
        break;
      }
      // The name of the function can be assigned to, but reading it is subject to a check. Both
      // are marked now, and Assign removes the read mark when the name is a target.
      node->flags |= kNodeAssignable | kNodeOwnValueRead;
      node->opcode = ByType(type, XA_CDOP_LOAD_BOOL, XA_CDOP_LOAD_NUM, XA_CDOP_LOAD_STR);
      context->flags |= kParseOwnValueCheckPending;
      break;
    case kCategoryInput:
    case kCategoryVariable:
      // Lets PassByAddress hand over the symbol itself in place of a copy. Simple inputs don't get
      // the mark and so go through a hidden variable.
      if (name->valueKind == kCategoryVariable || !(symbol->typeFlags & kSymbolSimple))
        node->flags |= kNodePlainLoad;
      if (symbol->typeFlags & kSymbolArray) {
        // A bare array name loads an address and not a value. It makes sense as an argument, so a
        // check is left pending for the other uses.
        node->opcode = XA_CDOP_LOAD_ADDR_EXFNC;
        node->flags |= kNodeArrayAsValue;
        context->flags |= kParseArrayCheckPending;
      } else {
        node->opcode = ByType(type, XA_CDOP_LOAD_BOOL, XA_CDOP_LOAD_NUM, XA_CDOP_LOAD_STR);
        // Variables can be assigned to, inputs just when they are passed by reference.
        if (name->valueKind == kCategoryVariable || (symbol->typeFlags & kSymbolRef))
          node->flags |= kNodeAssignable;
      }
      break;
    case kCategoryDimension:
      node->opcode = XA_CDOP_ARRELEMVAR;
      break;
    case kCategoryUserFunction: {
      const UserFunctionRef* ref = static_cast<const UserFunctionRef*>(name->reference);
      if (ref->argCount > 0)
        MessageInt(context, name, 20, ref->argCount);
      if (!CloseSeriesCall(context, name))
        return nullptr;
      break;
    }
    case kCategoryBuiltin:
      if (!BuiltinWithoutArguments(context, name) || !CloseSeriesCall(context, name))
        return nullptr;
      break;
    default:
      break;
  }
  return name;
}

SemanticValue* FirstIndex(ParseContext* context, SemanticValue* index) {
  // Collects the code of all indexes in one chain and counts them, without keeping the members:
  // a[i, j] gives the code of i, the code of j and the count 2.
  SemanticValue* list = NewValue(context, index);
  if (!list)
    return nullptr;
  list->memberCount = 1;
  list->type = index->type;
  AppendCodeChain(list->code, index->code);
  return list;
}

SemanticValue* NextIndex(ParseContext* context, SemanticValue* list, SemanticValue* index) {
  // The count goes on rising past the limit, so each index too many is reported at its own place.
  if (++list->memberCount > kMaxIndexes)
    MessageInt(context, index, 52, kMaxIndexes);
  if (IsError(index))
    list->type = kTypeError;
  AppendCodeChain(list->code, index->code);
  return list;
}

SemanticValue* NumericIndex(ParseContext* context, SemanticValue* e) {
  if (!IsError(e) && e->type != kTypeNum) {
    Message(context, e, 2);
    e->type = kTypeError;
  }
  return e;
}

// The head node of a name taking indexes; null (the name as it is answers) without one, or
// for a name of no value (message 6, the name an error).
CodeNode* IndexedHead(ParseContext* context, SemanticValue* name) {
  CodeNode* node = Head(name);
  if (!node)
    return nullptr;
  if (name->type == kTypeVoid) {
    Message(context, name, 6);
    name->type = kTypeError;
    return nullptr;
  }
  return node;
}

SemanticValue* Element(ParseContext* context, SemanticValue* name, SemanticValue* bracket,
                       SemanticValue* indexes) {
  CodeNode* node = IndexedHead(context, name);
  if (!node)
    return name;
  SymbolRecord* symbol = node->symbol;
  char type = name->type;
  int32_t count = indexes->memberCount;
  // The name's chain is kept aside so that the index code can be put before it, and the load finds
  // the index values on the stack.
  CodeNode* nameChain = name->code;
  if (!ResetChain(context, name))
    return nullptr;
  AppendCodeChain(name->code, indexes->code);
  AppendCodeChain(name->code, nameChain);
  switch (name->valueKind) {
    case kCategoryInput:
    case kCategoryVariable: {
      bool input = name->valueKind == kCategoryInput;
      // Brackets mean two things: elements of an array, where the count has to match the
      // dimensions, or the history of a plain variable, where one index is allowed.
      if (symbol->typeFlags & kSymbolArray) {
        if (symbol->dimensionCount != count) {
          MessageInt(context, bracket, input ? 25 : 28, symbol->dimensionCount);
          name->type = kTypeError;
          break;
        }
        node->opcode =
            ByType(type, XA_CDOP_LOAD_BOOL_ARR, XA_CDOP_LOAD_NUM_ARR, XA_CDOP_LOAD_STR_ARR);
        node->flags |= kNodePlainLoad;
        if (!input || (symbol->typeFlags & kSymbolRef))
          node->flags |= kNodeAssignable;
      } else if (count > 1) {
        Message(context, bracket, input ? 26 : 29);
        name->type = kTypeError;
      } else if (input && (symbol->typeFlags & kSymbolSimple)) {
        Message(context, bracket, 27);
        name->type = kTypeError;
      } else {
        // Tells the later stages that earlier values of this symbol are read.
        symbol->typeFlags |= kSymbolHistoryRead;
        node->opcode =
            ByType(type, XA_CDOP_LOAD_BOOL_HST, XA_CDOP_LOAD_NUM_HST, XA_CDOP_LOAD_STR_HST);
      }
      break;
    }
    case kCategoryOwnName:
      if (count > 1) {
        Message(context, bracket, 24);
        name->type = kTypeError;
        break;
      }
      symbol->typeFlags |= kSymbolHistoryRead;
      node->opcode =
          ByType(type, XA_CDOP_LOAD_BOOL_HST, XA_CDOP_LOAD_NUM_HST, XA_CDOP_LOAD_STR_HST);
      break;
    case kCategoryDimension:
      // A dimension name has neither elements nor history, so each use with brackets is an error;
      // the number of indexes just picks the message.
      Message(context, bracket, count > 1 ? 26 : 27);
      name->type = kTypeError;
      break;
    case kCategoryUserFunction:
    case kCategoryBuiltin: {
      bool builtin = name->valueKind == kCategoryBuiltin;
      if (!builtin) {
        const UserFunctionRef* ref = static_cast<const UserFunctionRef*>(name->reference);
        if (ref->argCount > 0)
          MessageInt(context, name, 20, ref->argCount);
      }
      // The order built above, index before name, is wrong for a call, whose value has to be
      // stored before it is read back. The chain is started again with the call alone.
      if (!ResetChain(context, name))
        return nullptr;
      AppendCodeChain(name->code, nameChain);
      if (builtin && !BuiltinWithoutArguments(context, name))
        return nullptr;
      if (count > 1) {
        Message(context, bracket, builtin ? 31 : 30);
        name->type = kTypeError;
        break;
      }
      // Read back through a hidden variable: the call, then the index.
      SemanticValue index = {};
      index.code = indexes->code;
      if (!ThroughHidden(context, name, &index) || (builtin && !CloseSeriesCall(context, name)))
        return nullptr;
      break;
    }
    default:
      break;
  }
  return name;
}

SemanticValue* ElementHistory(ParseContext* context, SemanticValue* name,
                              SemanticValue* bracket, SemanticValue* indexes,
                              SemanticValue* history) {
  CodeNode* node = IndexedHead(context, name);
  // Handles name[indexes][history]. Arrays of inputs and variables can have both brackets; the
  // other kinds of name end with the error type.
  if (!node)
    return name;
  SymbolRecord* symbol = node->symbol;
  int32_t count = indexes->memberCount;
  switch (name->valueKind) {
    case kCategoryOwnName:
      Message(context, name, 32);
      Message(context, indexes, 33);
      name->type = kTypeError;
      return name;
    case kCategoryInput:
    case kCategoryVariable: {
      bool input = name->valueKind == kCategoryInput;
      if (!(symbol->typeFlags & kSymbolArray)) {
        Message(context, bracket, input ? 34 : 35);
        name->type = kTypeError;
        return name;
      }
      if (symbol->dimensionCount != count) {
        MessageInt(context, bracket, input ? 25 : 28, symbol->dimensionCount);
        name->type = kTypeError;
        return name;
      }
      CodeNode* nameChain = name->code;
      if (!ResetChain(context, name))
        return nullptr;
      // For x[i][2] the chain is i, 2 and then LOAD_NUM_ARR_HST. The node isn't marked assignable,
      // so an earlier value can't be the target of an assignment.
      AppendCodeChain(name->code, indexes->code);
      AppendCodeChain(name->code, history->code);
      AppendCodeChain(name->code, nameChain);
      symbol->typeFlags |= kSymbolHistoryRead;
      node->opcode = ByType(name->type, XA_CDOP_LOAD_BOOL_ARR_HST, XA_CDOP_LOAD_NUM_ARR_HST,
                            XA_CDOP_LOAD_STR_ARR_HST);
      return name;
    }
    case kCategoryDimension:
      Message(context, bracket, 26);
      break;
    case kCategoryUserFunction: {
      const UserFunctionRef* ref = static_cast<const UserFunctionRef*>(name->reference);
      if (ref->argCount > 0)
        MessageInt(context, name, 20, ref->argCount);
      if (count > 1)
        Message(context, bracket, 30);
      Message(context, bracket, 36);
      break;
    }
    case kCategoryBuiltin: {
      const BuiltinDef* def = static_cast<const BuiltinDef*>(name->reference);
      if (def->minArgs > 0)
        MessageInt(context, name, def->argMode == kArgsFixed ? 22 : 21, def->minArgs);
      if (count > 1)
        Message(context, bracket, 31);
      Message(context, bracket, 37);
      break;
    }
    default:
      return name;
  }
  name->type = kTypeError;
  return name;
}

SemanticValue* FirstArgument(ParseContext* context, SemanticValue* argument) {
  // The arguments stay separate records, because Call checks and changes them one by one before it
  // joins their code.
  return NewList(context, argument, kMaxArguments);
}

SemanticValue* NextArgument(ParseContext* context, SemanticValue* list,
                            SemanticValue* argument) {
  // A list that is full keeps its members and drops the new argument, after message 54.
  AddMember(context, list, argument, kMaxArguments, 54);
  return list;
}

SemanticValue* Argument(ParseContext* context, SemanticValue* e) {
  // An argument has to have a value. It is made an error after the message, so the checks in Call
  // don't report it again.
  if (e->type == kTypeVoid) {
    Message(context, e, 6);
    e->type = kTypeError;
  }
  return e;
}

namespace {

bool TypeMatches(ParseContext* context, SemanticValue* argument, char letter) {
  // An argument already in error counts as matching, which avoids a second message for one
  // mistake.
  if (IsError(argument))
    return true;
  // Lower-case letters ask for the same types as the upper-case ones. Letters without a type of
  // their own, such as X, x and V, accept anything. Comparing with want needs the type constants
  // to be these letters.
  char want = letter == 'b' ? 'B' : letter == 'n' ? 'N' : letter == 's' ? 'S' : letter;
  int message = want == 'B' ? 1 : want == 'N' ? 2 : want == 'S' ? 3 : 0;
  if (!message || argument->type == want)
    return true;
  Message(context, argument, message);
  return false;
}

// A series argument passed by address, directly or through a hidden variable.
bool PassByAddress(ParseContext* context, SemanticValue* argument, bool builtin,
                   uint32_t hiddenFlags) {
  CodeNode* head = Head(argument);
  // A plain load is changed in place: its opcode becomes the matching address load, for an element
  // or for the symbol as a whole, and built-ins and user functions have different ones.
  if (head && (head->flags & kNodePlainLoad) && head->symbol) {
    bool element = head->opcode == XA_CDOP_LOAD_BOOL_ARR || head->opcode == XA_CDOP_LOAD_NUM_ARR ||
                   head->opcode == XA_CDOP_LOAD_STR_ARR;
    if (!(head->symbol->typeFlags & kSymbolSimple))
      head->symbol->typeFlags |= kSymbolHistoryRead;
    if (element) {
      head->opcode = builtin ? XA_CDOP_LOAD_ELEM_ADDR_INFNC : XA_CDOP_LOAD_ELEM_ADDR_EXFNC;
      head->operandKind = 9;
    } else {
      head->opcode = builtin ? XA_CDOP_LOAD_ADDR_INFNC : XA_CDOP_LOAD_ADDR_EXFNC;
    }
    // The node no longer stands for an array used as a value or for a target, so the pending array
    // check and Assign must not find these marks.
    head->flags &= ~uint32_t(kNodeArrayAsValue | kNodeAssignable);
    return true;
  }
  // Any other expression has no address. Its value is stored in a hidden variable at the point of
  // the call and that variable's address is loaded: value, STORE_NUM_POP, LOAD_ADDR.
  char type = argument->type;
  SymbolRecord* symbol = HiddenVariable(context, type, DataSetOf(argument), hiddenFlags);
  if (!symbol)
    return false;
  CodeNode* store = NewNode(context, ByType(type, XA_CDOP_STORE_BOOL_POP, XA_CDOP_STORE_NUM_POP,
                                            XA_CDOP_STORE_STR_POP), 7);
  CodeNode* load =
      NewNode(context, builtin ? XA_CDOP_LOAD_ADDR_INFNC : XA_CDOP_LOAD_ADDR_EXFNC, 7);
  if (!store || !load)
    return false;
  store->operandA.record = load->operandA.record = symbol;
  store->symbol = load->symbol = symbol;
  AppendCodeNode(argument->code, store);
  AppendCodeNode(argument->code, load);
  return true;
}

}  // namespace

SemanticValue* Call(ParseContext* context, SemanticValue* name, SemanticValue* paren,
                    SemanticValue* arguments, SemanticValue* index) {
  // An unknown name had its message in ResolveName.
  if (name->valueKind == kCategoryNone)
    return name;
  if (name->valueKind >= kCategoryOwnName && name->valueKind <= kCategoryDimension) {
    // A declared name with parentheses calls the built-in or user function of that name.
    if (SymbolRecord* symbol = static_cast<SymbolRecord*>(name->reference))
      --symbol->reads;
    uint8_t recursion = 0;
    int found = ResolveCallable(context, name, &recursion);
    if (found < 0)
      return nullptr;
    if (!found) {
      if (recursion)
        MessageText(context, name, 43, name->text ? name->text : "");
      Message(context, paren, 44);
      return name;
    }
  }
  int32_t count = arguments->memberCount;
  int32_t kept = count > kMaxArguments ? kMaxArguments : count;
  bool history = index->hasShift;
  if (history && name->type == kTypeVoid) {
    Message(context, name, 6);
    name->type = kTypeError;
    return name;
  }
  CodeNode* callChain = name->code;
  // The node of the call is taken out first and appended last, behind the code of its arguments
  // and their count.
  CodeNode* call = callChain->last;
  if (!ResetChain(context, name))
    return nullptr;
  uint8_t dataSet = kDefaultDataSet;
  bool anySeries = false;
  if (name->valueKind == kCategoryUserFunction) {
    const UserFunctionRef* ref = static_cast<const UserFunctionRef*>(name->reference);
    if (count != ref->argCount) {
      if (ref->argCount == 0)
        Message(context, paren, 179);
      else
        MessageInt(context, paren, 20, ref->argCount);
    }
    // Arguments beyond the declared ones were reported by the count and are not checked, but their
    // code still goes into the chain.
    int32_t checked = kept < ref->argCount ? kept : ref->argCount;
    for (int32_t i = 0; i < kept; ++i) {
      SemanticValue* argument = arguments->members[i];
      if (i < checked) {
        uint32_t flags = uint32_t(ref->argTypes[i]);
        char want = TypeOfBits(flags);
        // TypeOfBits gives the error type for 16, so that case is tested by itself before the
        // error type is let through without a check.
        if (want == kTypeVoid)
          MessageText(context, argument, 45, ref->name);
        else if ((flags & kSymbolTypeMask) == 16)
          MessageText(context, argument, 46, ref->name);
        else if (want != kTypeError)
          TypeMatches(context, argument, want);
        if (flags & (kSymbolRef | kSymbolArray)) {
          CodeNode* head = Head(argument);
          SymbolRecord* symbol = head ? head->symbol : nullptr;
          bool arrayName = head && head->opcode == XA_CDOP_LOAD_ADDR_EXFNC && symbol &&
                           (symbol->typeFlags & kSymbolArray);
          // Passing by reference needs a symbol behind the argument. An expression such as a + b
          // has none and gets message 49.
          if (!head || !(head->flags & kNodePlainLoad) || !symbol) {
            if (!IsError(argument))
              Message(context, argument, 49);
          } else if (flags & kSymbolArray) {
            // An array goes to an array parameter whole, so the number of dimensions has to be the
            // same on both sides.
            if (!arrayName || symbol->dimensionCount != ref->argDimensions[i])
              MessageInt(context, argument, 50, ref->argDimensions[i]);
            else if (!PassByAddress(context, argument, false, 0))
              return nullptr;
          } else if (arrayName) {
            Message(context, argument, 51);
          } else if (!(head->flags & kNodeAssignable)) {
            Message(context, argument, 62);
          } else {
            // The function can both read and change the variable, so the call counts as one of
            // each.
            ++symbol->writes;
            ++symbol->reads;
            if (!PassByAddress(context, argument, false, 0))
              return nullptr;
          }
        } else if (flags & kSymbolSeries) {
          // A series argument may be any expression, since PassByAddress keeps it in a hidden
          // variable where needed. The data sets of the series arguments are merged, because they
          // decide in which set the call runs.
          anySeries = true;
          dataSet = MergeDataSets(dataSet, DataSetOf(argument));
          if (!PassByAddress(context, argument, false, 0xB00))
            return nullptr;
        }
      }
      AppendCodeChain(name->code, argument->code);
    }
  } else {
    // Built-ins check the count by mode: an open list has a minimum, an optional one a minimum and
    // a maximum, a fixed one an exact number.
    const BuiltinDef* def = static_cast<const BuiltinDef*>(name->reference);
    if (def->argMode == kArgsVariable && count < def->minArgs)
      MessageInt(context, paren, 21, def->minArgs);
    else if (def->argMode == kArgsOptional && (count < def->minArgs || count > def->maxArgs))
      NoteFailure(context, AddErrorInfoAt(context->messages, paren->line, paren->column, 0,
                                          GetLangMessage(23), def->minArgs, def->maxArgs));
    else if (def->argMode == kArgsFixed && count != def->minArgs) {
      if (def->minArgs == 0)
        Message(context, paren, 179);
      else
        MessageInt(context, paren, 22, def->minArgs);
    }
    bool voidReported = false;
    // How many arguments have a type letter to be checked against: the maximum, the fixed number,
    // or all of them for an open list.
    int32_t limit = def->argMode == kArgsOptional ? def->maxArgs
                    : def->argMode == kArgsFixed  ? def->minArgs
                                                  : kept;
    for (int32_t i = 0; i < kept; ++i) {
      SemanticValue* argument = arguments->members[i];
      if (i < limit) {
        char letter = BuiltinArgLetter(def, i);
        bool beyond = def->argMode == kArgsVariable && i >= def->minArgs;
        if (letter == 'V') {
          // Past the fixed letters of an open list, reported once, at the name.
          if (!beyond)
            MessageText(context, argument, 47, def->name);
          else if (!voidReported)
            MessageText(context, name, 47, def->name);
          voidReported = voidReported || beyond;
        } else {
          TypeMatches(context, argument, letter);
        }
        if (IsSeriesLetter(letter) && !IsError(argument)) {
          anySeries = true;
          dataSet = MergeDataSets(dataSet, DataSetOf(argument));
          uint32_t flags = letter == 'b' ? 0xB02 : letter == 'n' ? 0xB04 : letter == 's' ? 0xB08
                                                                                        : 0xB00;
          if (!PassByAddress(context, argument, true, flags))
            return nullptr;
        }
        AppendCodeChain(name->code, argument->code);
        // The letter X accepts any type, so the type is passed along as a control constant
        // directly behind the value.
        if (letter == 'X') {
          CodeNode* control = NewNode(context, XA_CDOP_CONST_INT_CTRL, 4);
          if (!control)
            return nullptr;
          control->operandA.value = argument->type;
          AppendCodeNode(name->code, control);
        }
      } else {
        AppendCodeChain(name->code, argument->code);
      }
    }
    // A built-in without a fixed count gets the number of arguments as the last value before the
    // call node.
    if (def->argMode != kArgsFixed) {
      CodeNode* countNode = NewNode(context, XA_CDOP_CONST_INT_CTRL, 4);
      if (!countNode)
        return nullptr;
      countNode->operandA.value = kept;
      AppendCodeNode(name->code, countNode);
    }
  }
  // Without series arguments the call runs in data set 0, and so it does when they all have the
  // default one. Series from sets 2 and 3 give 100.
  call->dataSet = anySeries ? (dataSet == kDefaultDataSet ? 0 : dataSet) : 0;
  AppendCodeNode(name->code, call);
  // An index behind the call reads its earlier results, so the finished call goes through a hidden
  // variable. Closing comes last, so that a guard encloses the store and the load too.
  if (history && !IsError(name))
    if (!ThroughHidden(context, name, index))
      return nullptr;
  return CloseSeriesCall(context, name) ? name : nullptr;
}

}  // namespace qs

namespace {

enum : uint32_t {
  // Flags that steer the scanner during a declaration; the name flag is raised before a name to be
  // declared and DeclareName lowers it.
  kLexDeclaring = 0x01,
  kLexDeclareName = 0x02,
  kDuplicateName = 1,  // valueKind of a declared name whose declaration is ignored
  kMaxArraySize = 0x7FFFFFFF,
};

// Flags of a parameter type word, or 0 for anything else.
uint32_t ParameterTypeFlags(const SemanticValue* value) {
  // Each value is a type bit, 2, 4 or 8, with 0x20 for the reference words, 0x40 for arrays, 0x80
  // for simple and 0x100 for series. TNUMERICARRAYREF is 4 + 0x20 + 0x40 = 0x64.
  switch (value->token) {
    case T::TTRUEFALSE: return 0x02;
    case T::TTRUEFALSEREF: return 0x22;
    case T::TTRUEFALSESERIES: return 0x102;
    case T::TTRUEFALSESIMPLE: return 0x82;
    case T::TNUMERIC: return 0x04;
    case T::TNUMERICREF: return 0x24;
    case T::TNUMERICSERIES: return 0x104;
    case T::TNUMERICSIMPLE: return 0x84;
    case T::TSTRING: return 0x08;
    case T::TSTRINGREF: return 0x28;
    case T::TSTRINGSERIES: return 0x108;
    case T::TSTRINGSIMPLE: return 0x88;
    case T::TTRUEFALSEARRAY: return 0x42;
    case T::TTRUEFALSEARRAYREF: return 0x62;
    case T::TNUMERICARRAY: return 0x44;
    case T::TNUMERICARRAYREF: return 0x64;
    case T::TSTRINGARRAY: return 0x48;
    case T::TSTRINGARRAYREF: return 0x68;
    default: return 0;
  }
}

// For a duplicate, reference points to the earlier symbol. Null is returned in its place so that
// the ignored declaration can't overwrite that symbol.
SymbolRecord* DeclaredSymbol(const SemanticValue* name) {
  return name->valueKind == kDuplicateName ? nullptr
                                           : static_cast<SymbolRecord*>(name->reference);
}

// A declared dimension name takes its place in the dimension list.
void MarkDimensionName(const SemanticValue* name, int32_t index) {
  if (SymbolRecord* symbol = DeclaredSymbol(name)) {
    symbol->kind = kSymbolDimensionName;
    // The flags of a simple number, the same as for TNUMERICSIMPLE.
    symbol->typeFlags = 0x84;
    symbol->actionValue = index;
  }
}

// A copy of length bytes in the parse's string blocks, or null.
char* CopyText(ParseContext* context, const char* text, int32_t length) {
  char* copy = static_cast<char*>(FcAlloc(size_t(length) + 1));
  if (!copy)
    return nullptr;
  memcpy(copy, text, size_t(length));
  copy[length] = '\0';
  return static_cast<char*>(PushBlockListItem(&context->strings, copy));
}

// Appends the INIT node, collects the data-usage masks and flattens the chain into code
// list 2; false when memory ran out.
bool FlattenInit(ParseContext* context, SymbolRecord* symbol, SemanticValue* init, bool array) {
  char type = init->type;
  uint8_t opcode = array ? ByType(type, XA_CDOP_INIT_BOOL_ARR, XA_CDOP_INIT_NUM_ARR,
                                  XA_CDOP_INIT_STR_ARR)
                         : ByType(type, XA_CDOP_INIT_BOOL, XA_CDOP_INIT_NUM, XA_CDOP_INIT_STR);
  CodeNode* node = NewNode(context, opcode, 7);
  if (!node)
    return false;
  node->operandA.record = symbol;
  node->symbol = symbol;
  AppendCodeNode(init->code, node);
  // The masks are collected before flattening, while the nodes can still be walked as a chain.
  CountAssignedData(context, init->code);
  int32_t first = FlattenCodeNodes(&context->code2, init->code, context->mode == kModeFunction);
  if (first < 0)
    return false;
  symbol->firstInitIndex = first;
  // Initial expressions have different lengths, so the count is what code list 2 has grown by.
  symbol->initCount = context->code2.length - first;
  return true;
}

// Outside a function 0 is stored as 100; other numbers, and 0 in a function, stay as they are.
uint8_t DataNumberOf(const ParseContext* context, int32_t n) {
  return uint8_t(n == 0 && context->mode != kModeFunction ? 100 : n);
}

// A copy of the chain's nodes, SKIP nodes left out.
bool CopyNodes(ParseContext* context, const CodeChainSave& from, CodeNode* into) {
  CodeNode* node = from.first;
  // The saved nodes have since been linked into a longer chain, so next leads on past them. The
  // count and the last node both limit the walk.
  for (int32_t i = 0; node && i < from.count; ++i, node = node->next) {
    if (node->opcode == XA_CDOP_SKIP)
      continue;
    CodeNode* copy = NewCodeNode(&context->nodes);
    if (!copy)
      return false;
    *copy = *node;
    // The copied links still point at the original's neighbours and have to be cleared before the
    // copy joins another chain.
    copy->first = copy->last = copy->next = nullptr;
    copy->count = 0;
    AppendCodeNode(into, copy);
    if (node == from.last)
      break;
  }
  return true;
}

// Distances count nodes from the jump itself: 1 is the next node, and a negative number leads
// back.
CodeNode* JumpNode(ParseContext* context, uint8_t opcode, int32_t distance, int32_t mark) {
  CodeNode* node = NewNode(context, opcode, 15);
  if (node) {
    node->operandA.value = distance;
    node->operandB.value = mark;
  }
  return node;
}

int32_t CountOf(const SemanticValue* value) {
  return value && value->code ? value->code->count : 0;
}

}  // namespace

namespace qs {

SemanticValue* DeclarationKeyword(ParseContext* context, SemanticValue* token) {
  context->lex->flags |= kLexDeclaring | kLexDeclareName;
  return token;
}

SemanticValue* DeclarationItem(ParseContext* context, SemanticValue* list) {
  context->lex->flags |= kLexDeclareName;
  return list;
}

SemanticValue* DeclarationEnd(ParseContext* context, SemanticValue* at) {
  context->lex->flags &= ~(uint32_t(kLexDeclareName) | uint32_t(kLexInputDefault));
  return NewValue(context, at);
}

// While this flag is set, user functions are not looked up and InConditional answers no.
void InputDefaultBegins(ParseContext* context) { context->lex->flags |= kLexInputDefault; }
void DimensionNamesBegin(ParseContext* context) { context->lex->flags |= kLexDeclareName; }
void DimensionNamesEnd(ParseContext* context) { context->lex->flags &= ~uint32_t(kLexDeclareName); }

SemanticValue* DeclareName(ParseContext* context, SemanticValue* token) {
  // The flag covers one name, so that the tokens after it, such as the initial value, are resolved
  // in the ordinary way.
  context->lex->flags &= ~uint32_t(kLexDeclareName);
  const char* name = token->text ? token->text : "";
  if (SymbolRecord* existing = FindSymbol(context, name)) {
    Message(context, token, existing == context->functionSymbol ? 129 : 130);
    // The token keeps the earlier symbol but is marked as a duplicate, so the declaration can be
    // parsed to its end without effect.
    token->reference = existing;
    token->valueKind = kDuplicateName;
    return token;
  }
  SymbolRecord* symbol = NewSymbolRecord(&context->symbols);
  if (!symbol)
    return nullptr;
  // The symbol uses the token's text without a copy, so that text has to live as long as the
  // symbol.
  symbol->name = token->text;
  symbol->nameLength = token->textLength > 0 ? token->textLength : int32_t(strlen(name));
  token->reference = symbol;
  token->valueKind = 0;
  return token;
}

SemanticValue* Input(ParseContext* context, SemanticValue* name, SemanticValue* value,
                     const TokenLocation& where) {
  context->lex->flags &= ~uint32_t(kLexInputDefault);
  SymbolRecord* symbol = DeclaredSymbol(name);
  if (!symbol)
    return name;
  uint32_t flags = ParameterTypeFlags(value);
  // In a function the value behind an input is a type word, elsewhere it is a default expression.
  // A function's input of an array type is refused here because ArrayInput handles those.
  if (context->mode == kModeFunction) {
    bool plain = flags && !(flags & kSymbolArray);
    if (!flags)
      Message(context, value, 55);
    if (!plain)
      Message(context, value, 118);
    symbol->kind = kSymbolInput;
    symbol->typeFlags = plain ? flags : 0;
    return name;
  }
  if (flags) {
    Message(context, value, 56);
    return name;
  }
  if (IsError(value))
    return name;
  symbol->kind = kSymbolInput;
  symbol->typeFlags = TypeBit(value->type);
  const char* source = context->lex->source;
  // Both offsets are inclusive: 10 to 12 is 3 characters. The default is kept as source text.
  int32_t length = where.lastOffset - where.firstOffset + 1;
  if (source && where.firstOffset >= 0 && length > 0) {
    symbol->defaultText = CopyText(context, source + where.firstOffset, length);
    if (!symbol->defaultText)
      return nullptr;
    symbol->defaultLength = length;
  }
  return name;
}

SemanticValue* FirstDimensionName(ParseContext* context, SemanticValue* name) {
  SemanticValue* list = NewList(context, name, kMaxDimensions);
  if (!list)
    return nullptr;
  MarkDimensionName(name, 0);
  return list;
}

SemanticValue* NextDimensionName(ParseContext* context, SemanticValue* list,
                                 SemanticValue* name) {
  // Taken before the name is added, so it is the name's position from 0: the second name gets 1.
  const int32_t index = list->memberCount;
  if (!AddMember(context, list, name, kMaxDimensions, 52))
    return list;
  MarkDimensionName(name, index);
  // DeclareName has lowered the flag for this name, and another name may follow.
  context->lex->flags |= kLexDeclareName;
  return list;
}

SemanticValue* ArrayInput(ParseContext* context, SemanticValue* name, SemanticValue* names,
                          SemanticValue* type) {
  context->lex->flags &= ~uint32_t(kLexInputDefault);
  uint32_t flags = ParameterTypeFlags(type);
  if (context->mode != kModeFunction) {
    if (flags)
      Message(context, type, 56);
    return name;
  }
  if (!(flags & kSymbolArray)) {
    Message(context, type, 119);
    return name;
  }
  SymbolRecord* symbol = DeclaredSymbol(name);
  if (!symbol)
    return name;
  symbol->kind = kSymbolInput;
  symbol->typeFlags = flags;
  symbol->dimensionCount = names->memberCount;
  // The dimensions of an array parameter are names and not sizes. A duplicate name leaves a null
  // entry here.
  for (int32_t i = 0; i < names->memberCount; ++i)
    symbol->dimensions[i].name = DeclaredSymbol(names->members[i]);
  return name;
}

SemanticValue* InitValue(ParseContext* context, SemanticValue* e, SemanticValue* dataWord) {
  SemanticValue* init = NewValue(context, e);
  if (!init)
    return nullptr;
  init->type = e->type;
  // Shares the chain of the expression without copying it, so FlattenInit later appends its store
  // to the same chain.
  init->code = e->code;
  if (e->type == kTypeVoid) {
    Message(context, e, 6);
    init->type = kTypeError;
  }
  int32_t n = dataWord ? int32_t(dataWord->number) : 0;
  if (n < 0 || n > 99)
    n = 99;
  if (n > 0) {
    RaiseDataCount(context, n);
    context->dataUsage[n + 1] |= 0x100000;
  }
  // The data set number travels in the number field, where Variable and Array read it.
  init->number = n;
  return init;
}

SemanticValue* Variable(ParseContext* context, SemanticValue* name, SemanticValue* init) {
  SymbolRecord* symbol = DeclaredSymbol(name);
  // After an error the name is still returned, so that the remaining declarations are parsed; null
  // is kept for a lack of memory.
  if (!symbol || IsError(init))
    return name;
  symbol->kind = kSymbolVariable;
  symbol->typeFlags = TypeBit(init->type);
  symbol->dataNumber = DataNumberOf(context, int32_t(init->number));
  return FlattenInit(context, symbol, init, false) ? name : nullptr;
}

SemanticValue* ArraySize(ParseContext* context, SemanticValue* size) {
  double value = size->number;
  // Sizes that would not convert to an int, or would not leave room for the extra element.
  if (!(value >= 1.0) || !(value < double(kMaxArraySize))) {
    Message(context, size, 127);
    size->number = -1;
    return size;
  }
  double whole = double(int64_t(value));
  if (whole != value)
    Message(context, size, 128, 1);
  // One more than the size given, so that both index 0 and the size itself are elements: 10 gives
  // 11. A fraction is cut first, so 2.7 gives message 128 and then 3.
  size->number = whole + 1;
  return size;
}

SemanticValue* FirstSize(ParseContext* context, SemanticValue* size) {
  return NewList(context, size, kMaxDimensions);
}

SemanticValue* NextSize(ParseContext* context, SemanticValue* list, SemanticValue* size) {
  AddMember(context, list, size, kMaxDimensions, 52);
  return list;
}

SemanticValue* Array(ParseContext* context, SemanticValue* name, SemanticValue* sizes,
                     SemanticValue* init) {
  bool valid = !IsError(sizes);
  int64_t product = 1;
  for (int32_t i = 0; i < sizes->memberCount; ++i) {
    SemanticValue* size = sizes->members[i];
    if (size->number < 0)
      valid = false;
    if (!valid)
      continue;
    // Both factors are at most 0x7FFFFFFF, the product because it is checked after each step, so
    // the 64-bit multiplication can't overflow.
    product *= int64_t(size->number);
    // The message goes to the size that takes the total over the limit, and the sizes after it are
    // skipped.
    if (valid && product > kMaxArraySize) {
      Message(context, size, 127);
      valid = false;
      product = 1;
    }
  }
  SymbolRecord* symbol = DeclaredSymbol(name);
  if (!symbol || !valid || IsError(init))
    return name;
  symbol->kind = kSymbolVariable;
  symbol->typeFlags = kSymbolArray | TypeBit(init->type);
  symbol->dataNumber = DataNumberOf(context, int32_t(init->number));
  symbol->dimensionCount = sizes->memberCount;
  for (int32_t i = 0; i < sizes->memberCount; ++i)
    symbol->dimensions[i].size = int32_t(sizes->members[i]->number);
  return FlattenInit(context, symbol, init, true) ? name : nullptr;
}

SemanticValue* DeclarationError(ParseContext* context, SemanticValue* at, int line, int column,
                                int functionMessage, int otherMessage) {
  // Stands in for a record when the parser has none, so the message still gets a line and a
  // column.
  SemanticValue place = {};
  place.line = line;
  place.column = column;
  Message(context, at ? at : &place,
          context->mode == kModeFunction ? functionMessage : otherMessage);
  context->lex->flags &= ~(uint32_t(kLexDeclareName) | uint32_t(kLexInputDefault));
  return NewValue(context, at);
}

SemanticValue* OpenConditional(ParseContext* context, SemanticValue* token, bool condition) {
  // Raising the block depth holds the code of the branches back until the whole statement is
  // built, since the jumps need their node counts. The conditional depth is what makes series
  // calls inside get guards.
  ++context->lex->blockDepth;
  ++context->conditionalDepth;
  if (condition)
    context->flags |= kParseInCondition;
  return token;
}

namespace {
// Undoes both counts of OpenConditional, before the finished statement goes to the enclosing list.
void CloseConditional(ParseContext* context) {
  --context->lex->blockDepth;
  --context->conditionalDepth;
}
}  // namespace

SemanticValue* IfThen(ParseContext* context, SemanticValue* c, SemanticValue* then) {
  CloseConditional(context);
  CodeNode* condition = c->code;
  // One more than the branch, to land behind it: for 3 nodes the distance is 4.
  CodeNode* jump = JumpNode(context, XA_CDOP_JUMP_FALSE, CountOf(then) + 1, 1);
  if (!jump || !ResetChain(context, c))
    return nullptr;
  AppendCodeChain(c->code, condition);
  AppendCodeNode(c->code, jump);
  AppendCodeChain(c->code, then->code);
  return c;
}

SemanticValue* IfThenElse(ParseContext* context, SemanticValue* c, SemanticValue* then,
                          SemanticValue* otherwise) {
  CloseConditional(context);
  CodeNode* condition = c->code;
  // The false jump also has to pass the jump that ends the first branch, hence 2. With branches of
  // 3 and 2 nodes the distances are 5 and 3.
  CodeNode* jumpFalse = JumpNode(context, XA_CDOP_JUMP_FALSE, CountOf(then) + 2, 1);
  CodeNode* jump = JumpNode(context, XA_CDOP_JUMP, CountOf(otherwise) + 1, 1);
  if (!jumpFalse || !jump || !ResetChain(context, c))
    return nullptr;
  AppendCodeChain(c->code, condition);
  AppendCodeNode(c->code, jumpFalse);
  AppendCodeChain(c->code, then->code);
  AppendCodeNode(c->code, jump);
  AppendCodeChain(c->code, otherwise->code);
  return c;
}

SemanticValue* While(ParseContext* context, SemanticValue* c, SemanticValue* body) {
  CloseConditional(context);
  CodeNode* condition = c->code;
  int32_t conditionCount = CountOf(c);
  // With a condition of 3 nodes and a body of 5, the false jump is node 3 and goes 7 ahead to node
  // 10, just behind the loop. The jump back is node 9 and goes 9 back to node 0, so the condition
  // is evaluated again.
  CodeNode* jumpFalse = JumpNode(context, XA_CDOP_JUMP_FALSE, CountOf(body) + 2, 0);
  CodeNode* jump =
      JumpNode(context, XA_CDOP_JUMP, -(conditionCount + 1 + CountOf(body)), 0);
  if (!jumpFalse || !jump || !ResetChain(context, c))
    return nullptr;
  AppendCodeChain(c->code, condition);
  AppendCodeNode(c->code, jumpFalse);
  AppendCodeChain(c->code, body->code);
  AppendCodeNode(c->code, jump);
  return c;
}

SemanticValue* DefaultStep(ParseContext* context) {
  SemanticValue* step = NewValue(context, nullptr);
  if (!step)
    return nullptr;
  // A single constant node with the number 1, which is the form For looks for to use the increment
  // opcodes.
  CodeNode* node = SetSingle(context, step, XA_CDOP_CONST_NUM, 2);
  if (!node)
    return nullptr;
  node->operandA.number = 1.0;
  step->number = 1.0;
  step->type = kTypeNum;
  step->isConstant = 1;
  return step;
}

// A loop's step is numeric as an index is (message 2).
SemanticValue* Step(ParseContext* context, SemanticValue* e) { return NumericIndex(context, e); }

SemanticValue* For(ParseContext* context, SemanticValue* init, SemanticValue* direction,
                   SemanticValue* limit, SemanticValue* step, SemanticValue* body,
                   bool unitSteps) {
  CloseConditional(context);
  CodeNode* target = Head(init);
  // The start of the loop has to be an assignment, because the variable to be stepped is taken
  // from its saved target.
  if (!target || !(target->flags & kNodeStores) || !target->savedTarget.first) {
    if (!IsError(init))
      Message(context, init, 61);
    return ResetChain(context, init) ? init : nullptr;
  }
  bool bad = false;
  for (SemanticValue* side : {init, limit}) {
    if (IsError(side)) {
      bad = true;
    } else if (side->type != kTypeNum) {
      Message(context, side, 2);
      bad = true;
    }
  }
  // With a wrong start, limit or step the loop is dropped whole, its body included, and an empty
  // statement remains.
  if (bad || IsError(step))
    return ResetChain(context, init) ? init : nullptr;
  if (target->symbol)
    ++target->symbol->reads;
  bool up = direction->token == T::TTO;
  // The step reuses a copy of the target's nodes with its store opcode exchanged, so the index of
  // an array element is evaluated again in each round.
  CodeNode* increment = NewChain(context);
  if (!increment || !CopyNodes(context, target->savedTarget, increment))
    return nullptr;
  // A constant step of 1 with a single node needs no step code, as the increment and decrement
  // opcodes take none. Otherwise the step's value is left on the stack for the add or subtract
  // opcode.
  bool byOne = unitSteps && step->isConstant && step->number == 1.0 && CountOf(step) == 1;
  if (CodeNode* store = increment->last) {
    if (store->opcode == XA_CDOP_STORE_NUM)
      store->opcode = byOne ? (up ? XA_CDOP_INC_NUM : XA_CDOP_DEC_NUM)
                            : (up ? XA_CDOP_ADDASS_NUM : XA_CDOP_SUBASS_NUM);
    else if (store->opcode == XA_CDOP_STORE_NUM_ARR)
      store->opcode = byOne ? (up ? XA_CDOP_INC_NUM_ARR : XA_CDOP_DEC_NUM_ARR)
                            : (up ? XA_CDOP_ADDASS_NUM_ARR : XA_CDOP_SUBASS_NUM_ARR);
  }
  // With a body of 4 nodes, step 1 and a limit of 1 node, loop is 4 + 1 = 5. The false jump goes 7
  // ahead and the jump back 8. After a start of 2 nodes these are nodes 4 and 10, which lead to
  // node 11 behind the loop and to node 2, the limit.
  int32_t loop = CountOf(body) + (byOne ? 0 : CountOf(step)) + increment->count;
  int32_t limitCount = CountOf(limit);
  CodeNode* compare = NewNode(context, up ? XA_CDOP_LEQ_NUM : XA_CDOP_GEQ_NUM, 0);
  CodeNode* jumpFalse = JumpNode(context, XA_CDOP_JUMP_FALSE, loop + 2, 0);
  CodeNode* jump = JumpNode(context, XA_CDOP_JUMP, -(limitCount + 2 + loop), 0);
  CodeNode* chain = init->code;
  if (!compare || !jumpFalse || !jump || !ResetChain(context, init))
    return nullptr;
  // No pop follows the start or the increment, so the variable's new value stays on the stack as
  // the left side of the comparison. That is why the jump back goes to the limit and not to a load
  // of the variable.
  AppendCodeChain(init->code, chain);
  AppendCodeChain(init->code, limit->code);
  AppendCodeNode(init->code, compare);
  AppendCodeNode(init->code, jumpFalse);
  AppendCodeChain(init->code, body->code);
  if (!byOne)
    AppendCodeChain(init->code, step->code);
  AppendCodeChain(init->code, increment);
  AppendCodeNode(init->code, jump);
  return init;
}

}  // namespace qs

namespace {

enum : uint32_t {
  kOrderOnClose = 0x8010,
  kOrderAtMarket = 0x8020,
  kOrderAtStop = 0x8040,
  kOrderAtLimit = 0x8080,
  kOrderTypeBits = 0x80F0,
  kOrderTotal1 = 0x20000,
  kOrderTotal2 = 0x40000,
  // Includes the bits of kOrderQuantityBit and kOrderPrice, so an order with a quantity also
  // counts as one with a price.
  kOrderQuantity = 0x3004000,
  kOrderQuantityBit = 0x1000000,
  kOrderPrice = 0x2000000,
};

// The parts of an order condition the statement needs after the list.
struct OrderParts {
  uint32_t flags;
  const char* name;  // null or empty: unnamed
  SemanticValue* at;  // the name's record, for messages at the condition
  OrderRecord* base;
  SemanticValue* baseAt;
  // Where ExitOrder notes which kind of entry it expects; null when no entry was named.
  PtrCell* baseCell;
};

bool IsStringConstant(const SemanticValue* value) {
  // The token test limits this to a literal: a sum of two literals is constant as well but has the
  // token of its operator.
  return value->token == T::TCONSTSTR && value->isConstant && value->type == kTypeStr;
}

// True means that nothing had to be reported, which includes values already in error. A caller
// that goes on to use the value has to test for an error as well.
bool NumericOr(ParseContext* context, SemanticValue* value, int number) {
  if (IsError(value) || value->type == kTypeNum)
    return true;
  Message(context, value, number);
  return false;
}

int32_t PoolText(ParseContext* context, const char* prefix, int n) {
  char text[48];
  // For the prefix "_PlotNo" and 3 the text is "_PlotNo3".
  snprintf(text, sizeof text, "%s%d", prefix, n);
  return AppendToStringPool(int32_t(strlen(text)), &context->pool, text);
}

// The pool offset of a string constant's text.
int32_t ConstantOffset(const SemanticValue* value) {
  CodeNode* head = Head(value);
  return head ? head->operandA.value : -1;
}

// The plot statement's node after the shift code and the given argument chains.
CodeNode* PlotNode(ParseContext* context, SemanticValue* word, SemanticValue* shift,
                   int32_t count, int32_t number) {
  bool shifted = shift && shift->hasShift;
  static const uint8_t kPlain[] = {XA_CDOP_PLOTNN_1, XA_CDOP_PLOTNN_1, XA_CDOP_PLOTNN_2,
                                   XA_CDOP_PLOTNN_3, XA_CDOP_PLOTNN_4};
  static const uint8_t kShifted[] = {XA_CDOP_PLOTNN_1_POS, XA_CDOP_PLOTNN_1_POS,
                                     XA_CDOP_PLOTNN_2_POS, XA_CDOP_PLOTNN_3_POS,
                                     XA_CDOP_PLOTNN_4_POS};
  // The second argument is the name and yields no code, so one and two arguments share the first
  // opcode. Three arguments take the one for 2 values, and five the one for 4.
  int32_t index = count < 1 ? 0 : count > 5 ? 4 : count - 1;
  CodeNode* node = NewNode(context, shifted ? kShifted[index] : kPlain[index], 18);
  if (node) {
    node->operandA.value = number;
    node->owner = word;
  }
  return node;
}

// The chain: shift code, data, line colour, background, line width, then the node.
bool PlotChain(ParseContext* context, SemanticValue* word, SemanticValue* shift,
               SemanticValue* arguments, CodeNode* node) {
  if (!ResetChain(context, word))
    return false;
  if (shift && shift->hasShift)
    AppendCodeChain(word->code, shift->code);
  for (int32_t i = 0; i < arguments->memberCount && i < 5; ++i)
    if (i != 1)
      AppendCodeChain(word->code, arguments->members[i]->code);
  AppendCodeNode(word->code, node);
  return true;
}

// The record an order statement declares: named or with the next generated name. The
// references of an undeclared record it takes over are checked: kinds that want the other
// entry raise `wrongFor4` (kind 4) or `wrongFor8` (kind 8); 0 checks nothing.
OrderRecord* DeclareOrder(ParseContext* context, const OrderParts& parts, uint32_t bit,
                          const char* prefix, int32_t* counter, int wrongFor4, int wrongFor8) {
  bool named = parts.name && *parts.name;
  OrderRecord* order = nullptr;
  if (named) {
    OrderRecord* found = FindOrder(context, parts.name);
    // A second declaration of the same name is reported, with a message for a name that was
    // written and one for a generated name. It then gets a record of its own, so the first order
    // isn't changed.
    if (found && found->declared) {
      MessageText(context, parts.at, (found->flags & kOrderNamed) ? 111 : 112, parts.name);
    } else if (found) {
      for (int32_t k = 0; k < found->references.count; ++k) {
        const PtrCell* cell = k < found->referenceCells.count
                                  ? static_cast<const PtrCell*>(found->referenceCells.items[k])
                                  : nullptr;
        // ExitOrder wrote 4 for a long exit and 8 for a short one. If a long exit named "A" before
        // a sell order declares "A", the cell holds 4 and message 94 is given at the place of that
        // exit.
        int number = !cell ? 0 : cell->value == 4 ? wrongFor4 : cell->value == 8 ? wrongFor8 : 0;
        if (!number)
          continue;
        const PositionItem* place = static_cast<const PositionItem*>(found->references.items[k]);
        SemanticValue at = {};
        at.line = place->line;
        at.column = place->column;
        Message(context, &at, number);
      }
      // The waiting references have been checked against the declaration and aren't needed again.
      FreePtrList(&found->references);
      FreePtrList(&found->referenceCells);
      order = found;
    }
    if (!order && !(order = NewOrder(context, parts.name)))
      return nullptr;
    order->flags |= kOrderNamed;
  } else {
    char name[48];
    // The counter is raised first, so generated names start at 1, for example "_BuyNo1".
    snprintf(name, sizeof name, "%s%d", prefix, ++*counter);
    if (!(order = NewOrder(context, name)))
      return nullptr;
  }
  order->declared = 1;
  order->flags |= bit | parts.flags;
  return order;
}

SemanticValue* OrderStatement(ParseContext* context, SemanticValue* word,
                              SemanticValue* condition, OrderRecord* order) {
  uint32_t flags = order->flags;
  // The quantity has to be tested before the price, since its flags include the price bit.
  uint8_t opcode = (flags & kOrderQuantityBit) ? XA_CDOP_ORDER_QTY_PRC
                   : (flags & kOrderPrice)     ? XA_CDOP_ORDER_PRC
                                               : XA_CDOP_ORDER;
  CodeNode* node = NewNode(context, opcode, 20);
  if (!node || !ResetChain(context, word))
    return nullptr;
  node->operandA.record = order;
  node->owner = word;
  AppendCodeChain(word->code, condition->code);
  AppendCodeNode(word->code, node);
  // An order leaves no value, so nothing has to be popped behind it.
  word->type = kTypeVoid;
  return word;
}

}  // namespace

namespace qs {

SemanticValue* PlotNumberWord(ParseContext* context, SemanticValue* token, int prefix) {
  context->lex->flags |= kLexNameRead;
  context->flags |= kParsePlotWord;
  token->type = kTypeNum;
  // The number begins behind prefix characters: "Plot12" with the prefix 4 gives 12, and a bare
  // word gives 0.
  token->number =
      token->text && int(strlen(token->text)) > prefix ? atoi(token->text + prefix) : 0;
  return token;
}

SemanticValue* PaintBarWord(ParseContext* context, SemanticValue* token) {
  context->lex->flags |= kLexNameRead;
  context->flags |= kParsePlotWord;
  if (context->mode != kModePaintBar)
    Message(context, token, 82);
  return token;
}

SemanticValue* NoPlotWord(ParseContext* context, SemanticValue* token) {
  context->lex->flags |= kLexNameRead;
  if (context->mode != kModeIndicator && context->mode != kModePaintBar)
    Message(context, token, 91);
  return token;
}

SemanticValue* FindWord(ParseContext* context, SemanticValue* token) {
  context->lex->flags |= kLexNameRead;
  ++context->findCounter;
  if (context->mode != kModeSearch)
    Message(context, token, 92);
  return token;
}


// The checks a plot and a base line share: outside an indicator nModeMessage; without one to
// five arguments nCountMessage; the fifth, fourth and third argument numeric, else
// nCountMessage + 1, + 2 and + 3.
void CheckPlotArguments(ParseContext* context, SemanticValue* word, int32_t count, SemanticValue** a,
                        int nModeMessage, int nCountMessage) {
  // Each check reports by itself and none stops the statement, so several messages can come from
  // one plot.
  if (context->mode != kModeIndicator)
    Message(context, word, nModeMessage);
  if (count < 1 || count > 5)
    Message(context, word, nCountMessage);
  if (count >= 5)
    NumericOr(context, a[4], nCountMessage + 1);
  if (count >= 4)
    NumericOr(context, a[3], nCountMessage + 2);
  if (count >= 3)
    NumericOr(context, a[2], nCountMessage + 3);
}

SemanticValue* Plot(ParseContext* context, SemanticValue* word, SemanticValue* shift,
                    SemanticValue* arguments) {
  context->flags &= ~uint32_t(kParsePlotWord);
  int32_t n = int32_t(word->number);
  int32_t count = arguments->memberCount;
  SemanticValue** a = arguments->members;
  CheckPlotArguments(context, word, count, a, 63, 65);
  bool hasName = false;
  // The name has to be a literal that isn't empty. Otherwise hasName stays false and the plot is
  // treated as one without a name.
  if (count >= 2 && !IsError(a[1])) {
    if (!IsStringConstant(a[1]))
      Message(context, a[1], 69);
    else if (!a[1]->text || !*a[1]->text)
      Message(context, a[1], 70);
    else
      hasName = true;
  }
  PlotTable& plots = context->plots;
  if (n >= 1 && n < kPlotNumbers) {
    // A plot number can appear in several statements, and the first one fixes its name. Later ones
    // may repeat that name or leave it out, but can't change it (message 71) or name a plot that
    // began without a name (72).
    if (plots.declared[n]) {
      if (hasName && plots.named[n] == 1) {
        const char* earlier = context->pool.data + plots.names[n];
        if (!SameFormulaName(earlier, INT32_MAX, a[1]->text))
          MessageText(context, a[1], 71, earlier);
      } else if (hasName) {
        Message(context, a[1], 72);
      }
    } else {
      int32_t offset = hasName ? ConstantOffset(a[1]) : PoolText(context, "_PlotNo", n);
      if (offset < 0)
        return nullptr;
      plots.names[n] = offset;
      // 1 is a name from the source, 2 a generated one.
      plots.named[n] = hasName ? 1 : 2;
      plots.declared[n] = 1;
      ++plots.count;
    }
  }
  if (count >= 1)
    NumericOr(context, a[0], 73);
  CodeNode* node = PlotNode(context, word, shift, count, n);
  return node && PlotChain(context, word, shift, arguments, node) ? word : nullptr;
}

SemanticValue* PlotBaseLine(ParseContext* context, SemanticValue* word, SemanticValue* shift,
                            SemanticValue* arguments, bool generatedClashes) {
  context->flags &= ~uint32_t(kParsePlotWord);
  int32_t n = int32_t(word->number);
  int32_t count = arguments->memberCount;
  SemanticValue** a = arguments->members;
  PlotTable& lines = context->baselines;
  bool valid = n >= 1 && n < kPlotNumbers;
  // Read before the line is marked as declared, because the name checks further down have to know
  // whether this is its first statement.
  bool known = valid && lines.declared[n];
  if (valid && !known) {
    lines.declared[n] = 1;
    ++lines.count;
  }
  CheckPlotArguments(context, word, count, a, 74, 75);
  bool hasName = false;
  if (count >= 2 && !IsError(a[1])) {
    if (!IsStringConstant(a[1]))
      Message(context, a[1], 79);
    else
      hasName = true;
  }
  if (valid) {
    if (known) {
      if (hasName) {
        const char* earlier =
            lines.named[n] == 1 ? context->pool.data + lines.names[n] : nullptr;
        if (!earlier || !SameFormulaName(earlier, INT32_MAX, a[1]->text))
          Message(context, a[1], 80);
      } else if (count == 1 && (lines.named[n] == 1 || (generatedClashes && lines.named[n]))) {
        Message(context, a[0], 80);
      }
    } else {
      int32_t offset = hasName ? ConstantOffset(a[1]) : PoolText(context, "_PlotBaseLineNo", n);
      if (offset < 0)
        return nullptr;
      lines.names[n] = offset;
      lines.named[n] = hasName ? 1 : 2;
    }
  }
  if (count >= 1)
    NumericOr(context, a[0], 81);
  CodeNode* node = PlotNode(context, word, shift, count, n + 100);
  return node && PlotChain(context, word, shift, arguments, node) ? word : nullptr;
}

SemanticValue* PlotPaintBar(ParseContext* context, SemanticValue* word, SemanticValue* shift,
                            SemanticValue* arguments) {
  context->flags &= ~uint32_t(kParsePlotWord);
  int32_t count = arguments->memberCount;
  SemanticValue** a = arguments->members;
  if (count < 2 || count > 8)
    Message(context, word, 83);
  PlotTable& plots = context->plots;
  int32_t prices = count < 2 ? count : 2;
  for (int32_t i = 0; i < prices; ++i)
    NumericOr(context, a[i], 62);
  if (count >= 2 && plots.count < 2)
    plots.count = 2;
  // A numeric third argument means that more prices follow; otherwise the third is the name. With
  // seven arguments and a numeric third there are four prices, then the name, the colour and the
  // width.
  if (count >= 3 && a[2]->type == kTypeNum) {
    prices = count >= 4 ? 4 : 3;
    if (count >= 4)
      NumericOr(context, a[3], 62);
    if (plots.count < 4)
      plots.count += 2;
  }
  SemanticValue* name = count > prices ? a[prices] : nullptr;
  SemanticValue* colour = count > prices + 1 ? a[prices + 1] : nullptr;
  SemanticValue* width = count > prices + 2 ? a[prices + 2] : nullptr;
  bool hasName = false;
  if (name && !IsError(name)) {
    if (!IsStringConstant(name))
      Message(context, name, 84);
    else if (!name->text || !*name->text)
      Message(context, name, 85);
    else
      hasName = true;
  }
  // Colour and width give code just when they are numbers, so a refused one isn't appended to the
  // chain.
  bool colourOk = colour && NumericOr(context, colour, 88) && !IsError(colour);
  bool widthOk = width && NumericOr(context, width, 89) && !IsError(width);
  // A paint bar takes its name from slot 1 of the plot table, under the same rules as a plot: the
  // first statement fixes it, later ones may repeat it.
  if (plots.declared[1]) {
    if (hasName && plots.named[1] == 1) {
      const char* earlier = context->pool.data + plots.names[1];
      if (!SameFormulaName(earlier, INT32_MAX, name->text))
        MessageText(context, name, 86, earlier);
    } else if (hasName) {
      Message(context, name, 87);
    }
  } else {
    int32_t offset = hasName ? ConstantOffset(name)
                             : AppendToStringPool(7, &context->pool, "_PlotNo");
    if (offset < 0)
      return nullptr;
    plots.names[1] = offset;
    plots.named[1] = hasName ? 1 : 2;
    plots.declared[1] = 1;
  }
  if (!ResetChain(context, word))
    return nullptr;
  if (shift && shift->hasShift)
    AppendCodeChain(word->code, shift->code);
  for (int32_t i = 0; i < prices && i < count; ++i)
    AppendCodeChain(word->code, a[i]->code);
  if (colourOk)
    AppendCodeChain(word->code, colour->code);
  if (widthOk)
    AppendCodeChain(word->code, width->code);
  CodeNode* countNode = NewNode(context, XA_CDOP_CONST_NUM, 2);
  CodeNode* nameNode = NewNode(context, XA_CDOP_CONST_NUM, 2);
  CodeNode* node = NewNode(context, XA_CDOP_PLOTPAINTBAR, 22);
  if (!countNode || !nameNode || !node)
    return nullptr;
  // The count is that of the arguments as written, the name included though it yields no code. The
  // second constant is the position of the name counted from 1, so 5 behind four prices, or 0
  // without a name.
  countNode->operandA.number = count;
  nameNode->operandA.number = name ? prices + 1 : 0;
  node->owner = word;
  AppendCodeNode(word->code, countNode);
  AppendCodeNode(word->code, nameNode);
  AppendCodeNode(word->code, node);
  return word;
}

SemanticValue* NoPlot(ParseContext* context, SemanticValue* word, SemanticValue* argument) {
  if (!IsError(argument) && argument->type != kTypeNum)
    Message(context, word, 90);
  // The bounds are tested on the double before the conversion, since a large value wouldn't fit an
  // int. Whatever isn't a constant in range turns into 0 and gets message 64.
  int32_t n = argument->isConstant && argument->type == kTypeNum &&
                      argument->number > -1.0 && argument->number < 100.0
                  ? int32_t(argument->number)
                  : 0;
  if (n < 1 || n > kMaxPlotSlots)
    MessageInt(context, argument, 64, kMaxPlotSlots);
  CodeNode* node = NewNode(context, XA_CDOP_NOPLOT, 18);
  if (!node)
    return nullptr;
  node->operandA.value = n;
  node->owner = argument;
  AppendCodeNode(argument->code, node);
  return argument;
}

SemanticValue* Find(ParseContext* context, SemanticValue* word, SemanticValue* argument) {
  (void)word;
  if (!IsError(argument) && argument->type != kTypeBool && argument->type != kTypeNum) {
    Message(context, argument, 4);
    argument->type = kTypeError;
  }
  // The node that follows takes a number, so a bool condition is converted; a numeric one goes in
  // as it is.
  if (argument->type == kTypeBool) {
    CodeNode* convert = NewNode(context, XA_CDOP_BOOLTONUM, 0);
    if (!convert)
      return nullptr;
    convert->dataSet = DataSetOf(argument);
    AppendCodeNode(argument->code, convert);
  }
  CodeNode* node = NewNode(context, XA_CDOP_FOUND, 19);
  if (!node)
    return nullptr;
  node->owner = argument;
  AppendCodeNode(argument->code, node);
  return argument;
}

SemanticValue* OrderWord(ParseContext* context, SemanticValue* token) {
  int number = 0;
  switch (token->token) {
    case T::TBUY: number = 95; break;
    case T::TSELL: number = 96; break;
    case T::TEXITLONG: number = 97; break;
    case T::TEXITSHORT: number = 98; break;
    default: break;
  }
  // The message is given and the token returned, so the order is still parsed and its other
  // mistakes are found.
  if (context->mode != kModeSystem && number)
    Message(context, token, number);
  return token;
}

SemanticValue* OrderCondition(ParseContext* context, SemanticValue* name, SemanticValue* type,
                              SemanticValue* price, SemanticValue* base,
                              SemanticValue* quantity, SemanticValue* total, bool exit) {
  SemanticValue* condition = NewValue(context, name);
  OrderParts* parts = static_cast<OrderParts*>(
      PushBlockListItem(&context->strings, FcAlloc(sizeof(OrderParts))));
  if (!condition || !parts)
    return nullptr;
  // The fields that the condition doesn't set have to read as zero or null, which is how the later
  // steps see that something is absent.
  memset(parts, 0, sizeof *parts);
  condition->reference = parts;
  parts->at = condition;
  if (name && name->token == T::TCONSTSTR && name->text && *name->text) {
    parts->flags |= kOrderNamed;
    parts->name = name->text;
  }
  if (type) {
    switch (type->token) {
      case T::TONCLOSE: parts->flags |= kOrderOnClose; break;
      case T::TATMARKET: parts->flags |= kOrderAtMarket; break;
      case T::TATSTOP: parts->flags |= kOrderAtStop; break;
      case T::TATLIMIT: parts->flags |= kOrderAtLimit; break;
      default: break;
    }
  }
  if (price) {
    parts->flags |= kOrderPrice;
    NumericOr(context, price, 2);
  }
  // The word for the default on its own counts as no quantity, so the order keeps the opcode
  // without one.
  bool quantityGiven = quantity && !(quantity->token == T::TDEFAULT && CountOf(quantity) == 1);
  if (quantityGiven) {
    parts->flags |= kOrderQuantity;
    NumericOr(context, quantity, 2);
  }
  // The order opcodes pop the price, then the quantity below it.
  if (quantityGiven)
    AppendCodeChain(condition->code, quantity->code);
  if (price)
    AppendCodeChain(condition->code, price->code);
  if (total && total->token == T::TCONSTNUM) {
    double value = total->number;
    if (value != 0.0 && value != 1.0 && value != 2.0)
      Message(context, total, 114);
    else if (value == 1.0)
      parts->flags |= kOrderTotal1;
    else if (value == 2.0)
      parts->flags |= kOrderTotal2;
  }
  if (type && !price) {
    // Stop and limit orders need a price. The type constants share the bit 0x8000, so the masked
    // values are compared whole.
    if ((parts->flags & kOrderTypeBits) == (kOrderAtStop & kOrderTypeBits))
      Message(context, type, 102);
    else if ((parts->flags & kOrderTypeBits) == (kOrderAtLimit & kOrderTypeBits))
      Message(context, type, 103);
  }
  // For an exit, a total has a meaning just together with a quantity.
  if (exit && (parts->flags & (kOrderTotal1 | kOrderTotal2)) && !quantityGiven)
    Message(context, quantity ? quantity : total, 113);
  if (base && base->token == T::TCONSTSTR && base->text && *base->text) {
    // The entry can be named before it is declared. A record is then made for it without the
    // declared mark, and DeclareOrder takes it over later.
    OrderRecord* entry = FindOrder(context, base->text);
    if (!entry && !(entry = NewOrder(context, base->text)))
      return nullptr;
    // The place and the cell go into two lists with the same index, and DeclareOrder reads them as
    // pairs, so both have to be added together.
    PositionItem* place = NewPositionItem(&entry->references);
    PtrCell* cell = NewPtrCell(&entry->referenceCells);
    if (!place || !cell)
      return nullptr;
    place->line = base->line;
    place->column = base->column;
    entry->referenced = 1;
    parts->flags |= kOrderNamesEntry;
    parts->base = entry;
    parts->baseAt = base;
    parts->baseCell = cell;
  }
  return condition;
}

SemanticValue* EntryOrder(ParseContext* context, SemanticValue* word, SemanticValue* condition) {
  const OrderParts& parts = *static_cast<const OrderParts*>(condition->reference);
  bool buy = word->token == T::TBUY;
  OrderRecord* order =
      buy ? DeclareOrder(context, parts, kOrderBuy, "_BuyNo", &context->buyCounter, 0, 93)
          : DeclareOrder(context, parts, kOrderSell, "_SellNo", &context->sellCounter, 94, 0);
  return order ? OrderStatement(context, word, condition, order) : nullptr;
}

SemanticValue* ExitOrder(ParseContext* context, SemanticValue* word, SemanticValue* condition) {
  const OrderParts& parts = *static_cast<const OrderParts*>(condition->reference);
  bool isLong = word->token == T::TEXITLONG;
  // An exit that takes over a name used as an entry clashes with either kind of reference, so both
  // messages are passed.
  OrderRecord* order =
      isLong ? DeclareOrder(context, parts, kOrderExitLong, "_ExitLongNo",
                            &context->exitLongCounter, 94, 93)
             : DeclareOrder(context, parts, kOrderExitShort, "_ExitShortNo",
                            &context->exitShortCounter, 94, 93);
  if (!order)
    return nullptr;
  if (OrderRecord* entry = parts.base) {
    order->entry = entry;
    // An entry that is already declared can be checked at once: a long exit needs a buy order, a
    // short one a sell order.
    if (entry->declared) {
      if (isLong && !(entry->flags & kOrderBuy))
        Message(context, parts.baseAt, 94);
      else if (!isLong && !(entry->flags & kOrderSell))
        Message(context, parts.baseAt, 93);
    }
    // For an entry that is still undeclared, this is what lets DeclareOrder run the same check
    // when the declaration comes.
    parts.baseCell->value = isLong ? 4 : 8;
  }
  return OrderStatement(context, word, condition, order);
}

}  // namespace qs

namespace {
// The constructor of this static object registers the parser for the dialect during program start,
// with no explicit call.
struct RegisterQParser {
  RegisterQParser() { SetStatementParser(DialectQ, ParseQStatements); }
} g_registerQParser;
}  // namespace
