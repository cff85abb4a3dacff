#pragma once
// Records of one parse: value records (one per token or built construct), code nodes and
// code chains, declared names and named orders. They live in the parse's pointer lists;
// their texts live in its block lists and are never owned by a record.
#include <cstdint>
#include "formulacore/containers.h"

struct CodeNode;
struct SymbolRecord;

// Type letters of values.
enum : char {
  kTypeBool = 'B',
  kTypeNum = 'N',
  kTypeStr = 'S',
  kTypeVoid = 'V',
  kTypeError = 'E',
};

struct SemanticValue {
  uint16_t token;
  int32_t line;
  int32_t column;
  uint8_t valueKind;
  void* reference;  // the symbol record or other record the value names
  char type;
  uint8_t isConstant;
  uint8_t hasShift;
  int32_t textLength;
  char* text;
  // Fields of the grammar actions go here.
  CodeNode* code;  // head node of the value's code chain
  double number;  // a numeric constant's value
  int32_t memberCount;  // an index or argument list: its members
  SemanticValue** members;  // an argument list's records, in order
};

// Operand A: a number or index, a record or text the node names, or (operand kind 2) a
// numeric constant. Operand B: a number, or the name text of a plot read by name.
union CodeOperand {
  int32_t value;
  void* record;
  double number;
};

enum {
  kDefaultDataSet = 'e',
  // flags
  kNodeAssignable = 0x01,
  kNodeStores = 0x02,
  kNodePlainLoad = 0x04,
  kNodeArrayAsValue = 0x08,
  kNodeOwnValueRead = 0x10,
  kNodeDataSetFixed = 0x20,
};

struct CodeChainSave {
  int32_t count;
  CodeNode* first;
  CodeNode* last;
};

struct CodeNode {
  uint8_t opcode;
  uint8_t operandKind;
  uint8_t dataSet;
  CodeOperand operandA;
  CodeOperand operandB;
  int32_t operandC;
  int32_t count;  // head node: number of nodes in the chain
  CodeNode* first;
  CodeNode* last;
  CodeNode* next;
  CodeChainSave savedTarget;
  SymbolRecord* symbol;
  uint32_t flags;
  SemanticValue* owner;
};

// Symbol kinds and type flags.
enum {
  kSymbolIncomplete = 0,
  kSymbolFunction = 1,
  kSymbolInput = 2,
  kSymbolVariable = 3,
  kSymbolDimensionName = 4,
  kSymbolTypeMask = 0x1F,
  kSymbolRef = 0x20,
  kSymbolArray = 0x40,
  kSymbolSimple = 0x80,
  kSymbolSeries = 0x100,
  kSymbolUnitWritten = 0x1000,
  kMaxDimensions = 10,
};

union SymbolDimension {
  int32_t size;
  SymbolRecord* name;  // dimension name of an array input
};

struct SymbolRecord {
  char* name;
  int32_t nameLength;
  uint8_t kind;
  uint32_t typeFlags;
  uint8_t dataNumber;
  int32_t dimensionCount;
  SymbolDimension dimensions[kMaxDimensions];
  // Fields of the declaration actions go here.
  int32_t ownAssignments;  // the function's own record: assignments to its name
  char* defaultText;
  int32_t defaultLength;
  int32_t actionValue;
  int32_t firstInitIndex;
  int32_t reads;
  int32_t writes;
  int32_t initCount;  // records of its initialisation in code list 2
};

enum {
  kOrderBuy = 0x1,
  kOrderSell = 0x2,
  kOrderExitLong = 0x4,
  kOrderExitShort = 0x8,
  kOrderNamed = 0x1000,
  kOrderNamesEntry = 0x2000,
};

struct OrderRecord {
  uint32_t flags;
  char* name;
  OrderRecord* entry;
  int32_t index;
  int32_t nameOffset;
  int32_t entryIndex;
  uint8_t referenced;
  uint8_t declared;
  PtrList references;  // PositionItem, one per reference before the declaration
  PtrList referenceCells;  // PtrCell: 4 from an ExitLong (looks for a Buy), 8 from an ExitShort
};

struct PositionItem {
  int32_t line;
  int32_t column;
};

struct PtrCell {
  intptr_t value;
};

FORMULACORE_API SemanticValue* NewSemanticValue(PtrList* list);
// Opcode ERR, operand kind 0, the default data set.
FORMULACORE_API CodeNode* NewCodeNode(PtrList* list);
// A chain of code is a SKIP head whose first and last name its nodes and whose count counts
// them. Adds one node at the end.
FORMULACORE_API void AppendCodeNode(CodeNode* chain, CodeNode* node);
// Moves the nodes of another chain to the end (nothing for an empty or the same chain).
FORMULACORE_API void AppendCodeChain(CodeNode* chain, CodeNode* more);
FORMULACORE_API SymbolRecord* NewSymbolRecord(PtrList* list);
FORMULACORE_API OrderRecord* NewOrderRecord(PtrList* list);
FORMULACORE_API PositionItem* NewPositionItem(PtrList* list);
FORMULACORE_API PtrCell* NewPtrCell(PtrList* list);
// Releases each order record with its two lists, then the list's slots.
FORMULACORE_API void FreeOrderRecords(PtrList* list);
