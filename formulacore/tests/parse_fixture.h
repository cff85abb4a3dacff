#pragma once
// A parse context filled by hand, as a statement parser's actions would, for the tests of
// the passes and the unit writer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formulacore/codeunit.h"
#include "formulacore/compiler.h"
#include "formulacore/opcodes.h"

struct ParseFixture {
  explicit ParseFixture(uint8_t mode, char returnType = 'N', const char* name = "Fx") {
    context = static_cast<ParseContext*>(calloc(1, sizeof(ParseContext)));
    context->mode = mode;
    context->returnType = returnType;
    context->name = name;
    context->messages = &messages;
    context->unitBuffer = &unit;
    InitStringPool(&context->pool, 4096);
  }
  ~ParseFixture() {
    FreeCodeUnit(&read);
    FreeStringPool(&context->pool);
    FreeCodeList(&context->code1);
    FreeCodeList(&context->code2);
    FreeCodeList(&context->code3);
    FreeOrderRecords(&context->orders);
    FreePtrList(&context->symbols);
    FreePtrList(&context->positions);
    FreeBlockList(&context->strings);
    FreePtrList(&refs);
    FreeErrorInfoList(&messages);
    FreeByteBuffer(&unit);
    free(context);
  }

  SymbolRecord* Symbol(const char* name, uint8_t kind, uint32_t flags) {
    SymbolRecord* symbol = NewSymbolRecord(&context->symbols);
    symbol->name = AddStringCopy(name, &context->strings);
    symbol->nameLength = int32_t(strlen(name));
    symbol->kind = kind;
    symbol->typeFlags = flags;
    return symbol;
  }
  SymbolRecord* Function() {
    context->functionSymbol = Symbol(context->name, kSymbolFunction, 4);
    return context->functionSymbol;
  }
  SymbolRecord* Input(const char* name, uint32_t flags = 4, const char* text = "0") {
    SymbolRecord* input = Symbol(name, kSymbolInput, flags);
    input->defaultText = AddStringCopy(text, &context->strings);
    input->defaultLength = int32_t(strlen(text));
    return input;
  }
  PositionItem* Place(int line, int column) {
    PositionItem* place = NewPositionItem(&context->positions);
    place->line = line;
    place->column = column;
    return place;
  }
  UserFunctionRef* Ref(const char* name, std::vector<int32_t> types) {
    size_t size = sizeof(UserFunctionRef) + 8 * types.size() + strlen(name) + 1;
    UserFunctionRef* ref = static_cast<UserFunctionRef*>(FcNewObject(size));
    ref->argTypes = reinterpret_cast<int32_t*>(ref + 1);
    ref->argDimensions = ref->argTypes + types.size();
    ref->name = reinterpret_cast<char*>(ref->argDimensions + types.size());
    strcpy(ref->name, name);
    ref->typeFlags = 4 | kSymbolUnitWritten;
    ref->argCount = int32_t(types.size());
    for (size_t i = 0; i < types.size(); ++i) {
      ref->argTypes[i] = types[i];
      ref->argDimensions[i] = int32_t(i);
    }
    PushPtrListItem(&refs, ref);
    return ref;
  }
  CompiledCode& Code(CodeList* list, uint8_t opcode, uint8_t kind = 0, int32_t a = 0,
                     void* refA = nullptr, int32_t b = 0, void* refB = nullptr) {
    CompiledCode code = {};
    code.opcode = opcode;
    code.operandKind = kind;
    code.dataSet = 100;
    code.a = a;
    code.b = b;
    code.refA = refA;
    code.refB = refB;
    AppendCompiledCode(list, code);
    return list->codes[list->length - 1];
  }
  int32_t Pool(const char* text) {
    return AppendToStringPool(int32_t(strlen(text)), &context->pool, text);
  }
  void DeclarePlot(PlotTable* table, int n, const char* name = nullptr) {
    table->declared[n] = 1;
    ++table->count;
    if (name) {
      table->named[n] = 1;
      table->names[n] = Pool(name);
    }
  }

  // Reads the written unit back; 0 or the reader's result.
  int ReadBack() {
    if (unit.length < 4)
      return -1;
    int32_t length = 0;
    memcpy(&length, unit.data, 4);
    EXPECT_EQ(unit.length - 4, length);
    return ParseCodeUnit(length, unit.data + 4, &read);
  }
  std::vector<uint8_t> Body() const {
    return std::vector<uint8_t>(unit.data + 4, unit.data + unit.length);
  }

  std::vector<int> Opcodes() const {
    std::vector<int> opcodes;
    for (int32_t i = 0; i < read.codeCount; ++i)
      opcodes.push_back(read.codes[i].opcode);
    return opcodes;
  }
  std::string Message(int i) const {
    return i < messages.count ? messages.records[i].text : std::string("<none>");
  }

  ParseContext* context = nullptr;
  ErrorInfoList messages = {};
  ByteBuffer unit = {};
  PtrList refs = {};
  CodeUnit read = {};
};
