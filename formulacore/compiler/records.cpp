#include "formulacore/records.h"

#include <cerrno>
#include <cstdlib>

#include "formulacore/opcodes.h"

SemanticValue* NewSemanticValue(PtrList* list) {
  SemanticValue* value =
      static_cast<SemanticValue*>(NewPtrListRecord(list, sizeof(SemanticValue)));
  if (value)
    value->type = kTypeVoid;
  return value;
}

CodeNode* NewCodeNode(PtrList* list) {
  CodeNode* node = static_cast<CodeNode*>(NewPtrListRecord(list, sizeof(CodeNode)));
  if (node) {
    node->opcode = XA_CDOP_ERR;
    node->dataSet = kDefaultDataSet;
  }
  return node;
}

void AppendCodeNode(CodeNode* chain, CodeNode* node) {
  node->next = nullptr;
  if (chain->last)
    chain->last->next = node;
  else
    chain->first = node;
  chain->last = node;
  ++chain->count;
}

void AppendCodeChain(CodeNode* chain, CodeNode* more) {
  if (!more || !more->first || more == chain)
    return;
  if (chain->last)
    chain->last->next = more->first;
  else
    chain->first = more->first;
  chain->last = more->last;
  chain->count += more->count;
}

SymbolRecord* NewSymbolRecord(PtrList* list) { return NewPushedRecord<SymbolRecord>(list); }
OrderRecord* NewOrderRecord(PtrList* list) { return NewPushedRecord<OrderRecord>(list); }
PositionItem* NewPositionItem(PtrList* list) { return NewPushedRecord<PositionItem>(list); }
PtrCell* NewPtrCell(PtrList* list) { return NewPushedRecord<PtrCell>(list); }

void FreeOrderRecords(PtrList* list) {
  for (int32_t i = 0; i < list->count; ++i) {
    OrderRecord* order = static_cast<OrderRecord*>(list->items[i]);
    if (order) {
      FreePtrList(&order->references);
      FreePtrList(&order->referenceCells);
    }
    FcDeleteObject(order);
    list->items[i] = nullptr;
  }
  list->count = 0;
  free(list->items);
  list->items = nullptr;
  list->capacity = 0;
}
