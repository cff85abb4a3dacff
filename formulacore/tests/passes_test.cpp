// The passes that end a parse, on parse contexts filled by hand.
#include <cerrno>

#include "formulacore/catalogue.h"
#include "parse_fixture.h"

namespace {

TEST(FinishCompile, FunctionWithoutReturnAssignment) {
  ParseFixture f(kModeFunction, 'N');
  f.Function();
  EXPECT_EQ(EINVAL, FinishCompile(f.context));
  ASSERT_EQ(1, f.messages.count);
  EXPECT_EQ(GetLangMessage(162), f.Message(0));
  EXPECT_EQ(0, f.messages.records[0].line);
  EXPECT_EQ(0, f.messages.records[0].column);
  EXPECT_EQ(0, f.unit.length);

  ParseFixture assigned(kModeFunction, 'N');
  assigned.Function()->ownAssignments = 1;
  EXPECT_EQ(0, FinishCompile(assigned.context));
  ASSERT_EQ(0, assigned.ReadBack());
  EXPECT_EQ((std::vector<int>{XA_CDOP_LOAD_NUM, XA_CDOP_HALT}), assigned.Opcodes());
  EXPECT_EQ(5, assigned.read.codes[0].operandKind);
  EXPECT_EQ(0, assigned.read.codes[0].dataSet);
  EXPECT_EQ(uint32_t(4 | kSymbolUnitWritten), assigned.read.typeFlags);

  // A void function is not checked and loads no return value.
  ParseFixture none(kModeFunction, 'V');
  none.Function();
  EXPECT_EQ(0, FinishCompile(none.context));
  ASSERT_EQ(0, none.ReadBack());
  EXPECT_EQ(std::vector<int>{XA_CDOP_HALT}, none.Opcodes());
  EXPECT_EQ(0, none.messages.count);
}

TEST(FinishCompile, MissingFunctionRecordOrName) {
  ParseFixture unnamed(kModeFunction, 'B', "");
  EXPECT_EQ(EINVAL, FinishCompile(unnamed.context));
  EXPECT_EQ(GetLangMessage(160), unnamed.Message(0));
  ParseFixture unrecorded(kModeFunction, 'S');
  EXPECT_EQ(EINVAL, FinishCompile(unrecorded.context));
  EXPECT_EQ(GetLangMessage(161), unrecorded.Message(0));
}

TEST(FinishCompile, UndeclaredPlotsAreReportedByList) {
  ParseFixture f(kModeIndicator);
  f.DeclarePlot(&f.context->plots, 1, "Fast");
  f.Code(&f.context->code3, XA_CDOP_PLOT_NUM, 18, 0, f.Place(4, 9), 3);
  f.Code(&f.context->code2, XA_CDOP_PLOT_NUM, 18, 0, f.Place(2, 5), 3);
  f.Code(&f.context->code3, XA_CDOP_PLOT_STR_HST, 18, 0, f.Place(5, 1), 0,
         const_cast<char*>("Slow"));
  f.Code(&f.context->code3, XA_CDOP_PLOT_STR, 18, 0, f.Place(6, 1), 0,
         const_cast<char*>("fast"));
  EXPECT_EQ(EINVAL, FinishCompile(f.context));
  SortErrorInfoList(&f.messages);
  ASSERT_EQ(3, f.messages.count);
  EXPECT_EQ(GetLangMessage(163), f.Message(0));
  EXPECT_EQ(2, f.messages.records[0].line);
  EXPECT_EQ("Plot`3` does not exist.", f.Message(1));
  EXPECT_EQ(9, f.messages.records[1].column);
  EXPECT_EQ("Cannot find the plot by the name of `Slow`.", f.Message(2));
}

TEST(FinishCompile, PlotsAndBaseLinesGetSlotsInNumberOrder) {
  ParseFixture f(kModeIndicator);
  f.DeclarePlot(&f.context->plots, 7, "Slow");
  f.DeclarePlot(&f.context->plots, 2);
  f.DeclarePlot(&f.context->baselines, 1, "Zero");
  f.Code(&f.context->code3, XA_CDOP_PLOTNN_1, 18, 7);
  f.Code(&f.context->code3, XA_CDOP_PLOTNN_1, 18, 2);
  f.Code(&f.context->code3, XA_CDOP_PLOTNN_1, 18, 101);
  f.Code(&f.context->code3, XA_CDOP_PLOT_STR, 18, 0, f.Place(3, 3), 0,
         const_cast<char*>("SLOW"));
  f.Code(&f.context->code2, XA_CDOP_PLOTNN_HST, 18, 0, f.Place(1, 1), 2);
  ASSERT_EQ(0, FinishCompile(f.context));
  ASSERT_EQ(0, f.ReadBack());
  for (int n = 0; n < 100; ++n)
    EXPECT_EQ(n == 2 ? 0 : n == 7 ? 1 : 255, f.read.plotMap[n]) << n;
  ASSERT_EQ(3, f.read.plotCount);
  EXPECT_EQ(-1, f.read.plots[0]);
  EXPECT_STREQ("Slow", f.read.pool + f.read.plots[1]);
  EXPECT_STREQ("Zero", f.read.pool + f.read.plots[2]);
  // CALLINITVAR; plot 7, plot 2, base line 1, the read by name, HALT; the initial value
  const int32_t slots[] = {1, 0, 2, 1};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(slots[i], f.read.codes[1 + i].a) << i;
  EXPECT_EQ(0, f.read.codes[4].b);  // the name never reaches the unit
  EXPECT_EQ(XA_CDOP_PLOTNN_HST, f.read.codes[6].opcode);
  EXPECT_EQ(0, f.read.codes[6].a);
}

TEST(FinishCompile, SlotCountsMustMatchTheTables) {
  ParseFixture f(kModeIndicator);
  f.DeclarePlot(&f.context->plots, 4);
  f.context->plots.count = 2;
  f.DeclarePlot(&f.context->baselines, 3);
  f.context->baselines.count = 0;
  EXPECT_EQ(EINVAL, FinishCompile(f.context));
  ASSERT_EQ(2, f.messages.count);
  EXPECT_EQ(GetLangMessage(166), f.Message(0));
  EXPECT_EQ(GetLangMessage(167), f.Message(1));

  ParseFixture many(kModeIndicator);
  for (int n = 1; n < 100; ++n)
    many.DeclarePlot(&many.context->plots, n);
  many.DeclarePlot(&many.context->baselines, 1);
  EXPECT_EQ(EINVAL, FinishCompile(many.context));
  EXPECT_EQ(GetLangMessage(180), many.Message(0));
}

TEST(FinishCompile, InputsAreFetchedLastFirstAndSlottedInOrder) {
  ParseFixture f(kModeIndicator);
  SymbolRecord* a = f.Input("A", 4);
  SymbolRecord* b = f.Input("B", 2);
  SymbolRecord* c = f.Input("C", 8);
  SymbolRecord* v = f.Symbol("V", kSymbolVariable, 4);
  f.Code(&f.context->code3, XA_CDOP_LOAD_NUM, 6, 0, a);
  f.Code(&f.context->code3, XA_CDOP_LOAD_STR, 6, 0, c);
  f.Code(&f.context->code3, XA_CDOP_LOAD_BOOL, 6, 0, b);
  f.Code(&f.context->code2, XA_CDOP_CONST_NUM, 2);
  f.Code(&f.context->code2, XA_CDOP_INIT_NUM, 7, 0, v);
  ASSERT_EQ(0, FinishCompile(f.context));
  ASSERT_EQ(0, f.ReadBack());
  std::vector<int> expected = {XA_CDOP_INPUT_STR, XA_CDOP_INPUT_BOOL, XA_CDOP_INPUT_NUM,
                               XA_CDOP_CALLINITVAR, XA_CDOP_LOAD_NUM, XA_CDOP_LOAD_STR,
                               XA_CDOP_LOAD_BOOL, XA_CDOP_HALT, XA_CDOP_CONST_NUM,
                               XA_CDOP_INIT_NUM, XA_CDOP_HALT};
  EXPECT_EQ(expected, f.Opcodes());
  const int32_t a_operands[] = {2, 1, 0, 5, 0, 2, 1};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(a_operands[i], f.read.codes[i].a) << i;
  EXPECT_EQ(17, f.read.codes[3].operandKind);
  // CALLINITVAR jumps to the first initialisation record.
  EXPECT_EQ(XA_CDOP_CONST_NUM, f.read.codes[3 + f.read.codes[3].a].opcode);
}

TEST(FinishCompile, FunctionInputsFetchByTheirKind) {
  ParseFixture f(kModeFunction, 'V');
  f.Function();
  f.Input("Series", 4 | kSymbolSeries);
  f.Input("Ref", 4 | kSymbolRef);
  f.Input("Table", 4 | kSymbolArray);
  f.Input("Plain", 8);
  ASSERT_EQ(0, FinishCompile(f.context));
  ASSERT_EQ(0, f.ReadBack());
  std::vector<int> expected = {XA_CDOP_INPUT_STR, XA_CDOP_INPUT_ADDR_ARRORREF,
                               XA_CDOP_INPUT_ADDR_ARRORREF, XA_CDOP_INPUT_ADDR_SER,
                               XA_CDOP_HALT};
  EXPECT_EQ(expected, f.Opcodes());
  EXPECT_STREQ("", f.read.inputs[0].defaultText);
}

TEST(FinishCompile, ArrayInputElementsTakeTheInputSlot) {
  ParseFixture f(kModeFunction, 'V');
  f.Function();
  f.Input("First");
  SymbolRecord* table = f.Input("Table", 4 | kSymbolArray);
  SymbolRecord* rows = f.Symbol("Rows", kSymbolDimensionName, 4);
  SymbolRecord* columns = f.Symbol("Columns", kSymbolDimensionName, 4);
  table->dimensionCount = 2;
  table->dimensions[0].name = rows;
  table->dimensions[1].name = columns;
  f.Code(&f.context->code3, XA_CDOP_LOAD_NUM, 8, 0, columns);
  ASSERT_EQ(0, FinishCompile(f.context));
  ASSERT_EQ(0, f.ReadBack());
  EXPECT_EQ(2, f.read.inputs[1].dimensionCount);
  const UnitCode& element = f.read.codes[2];
  EXPECT_EQ(8, element.operandKind);
  EXPECT_EQ(1, element.a);
  EXPECT_EQ(1, element.b);
}

TEST(FinishCompile, UndeclaredEntryOrdersReportEveryReference) {
  ParseFixture f(kModeSystem);
  OrderRecord* missing = NewOrderRecord(&f.context->orders);
  missing->name = AddStringCopy("Breakout", &f.context->strings);
  missing->referenced = 1;
  const struct {
    int line;
    intptr_t cell;
  } references[] = {{3, 4}, {5, 8}, {7, 4}};
  for (const auto& reference : references) {
    PositionItem* place = NewPositionItem(&missing->references);
    place->line = reference.line;
    place->column = 2;
    NewPtrCell(&missing->referenceCells)->value = reference.cell;
  }
  OrderRecord* declared = NewOrderRecord(&f.context->orders);
  declared->name = AddStringCopy("Other", &f.context->strings);
  declared->declared = declared->referenced = 1;
  EXPECT_EQ(EBADF, FinishCompile(f.context));
  ASSERT_EQ(3, f.messages.count);
  EXPECT_EQ("Cannot find the `Buy` order by the name of `Breakout`.", f.Message(0));
  EXPECT_EQ("Cannot find the `Sell` order by the name of `Breakout`.", f.Message(1));
  EXPECT_EQ("Cannot find the `Buy` order by the name of `Breakout`.", f.Message(2));
  EXPECT_EQ(7, f.messages.records[2].line);
  EXPECT_EQ(0, missing->references.count);
  EXPECT_EQ(0, f.unit.length);
}

TEST(FinishCompile, ReturnValueOpsAreRewrittenInTheBody) {
  const struct {
    uint8_t from, to;
  } cases[] = {
      {XA_CDOP_LOAD_BOOL_HST, XA_CDOP_LOAD_RET_BOOL_HST},
      {XA_CDOP_LOAD_NUM_HST, XA_CDOP_LOAD_RET_NUM_HST},
      {XA_CDOP_LOAD_STR_HST, XA_CDOP_LOAD_RET_STR_HST},
      {XA_CDOP_STORE_BOOL, XA_CDOP_STORE_RET_BOOL},
      {XA_CDOP_STORE_BOOL_POP, XA_CDOP_STORE_RET_BOOL_POP},
      {XA_CDOP_STORE_NUM, XA_CDOP_STORE_RET_NUM},
      {XA_CDOP_STORE_NUM_POP, XA_CDOP_STORE_RET_NUM_POP},
      {XA_CDOP_STORE_STR, XA_CDOP_STORE_RET_STR},
      {XA_CDOP_STORE_STR_POP, XA_CDOP_STORE_RET_STR_POP},
      {XA_CDOP_LOAD_NUM, XA_CDOP_LOAD_NUM},
      {XA_CDOP_STORE_NUM_ARR, XA_CDOP_STORE_NUM_ARR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(GetOpcodeName(c.from));
    ParseFixture f(kModeFunction, 'V');
    SymbolRecord* self = f.Function();
    SymbolRecord* other = f.Symbol("Other", kSymbolVariable, 4);
    f.Code(&f.context->code3, c.from, 5, 0, self);
    f.Code(&f.context->code3, c.from, 7, 0, other);  // not the return value
    f.Code(&f.context->code2, c.from, 5, 0, self);  // not in the body
    ASSERT_EQ(0, FinishCompile(f.context));
    ASSERT_EQ(0, f.ReadBack());
    // CALLINITVAR, the two body records, HALT, the initial value, HALT
    EXPECT_EQ(c.to, f.read.codes[1].opcode);
    EXPECT_EQ(c.from, f.read.codes[2].opcode);
    EXPECT_EQ(c.from, f.read.codes[4].opcode);

    ParseFixture indicator(kModeIndicator);
    SymbolRecord* symbol = indicator.Symbol("Self", kSymbolVariable, 4);
    indicator.Code(&indicator.context->code3, c.from, 5, 0, symbol);
    ASSERT_EQ(0, FinishCompile(indicator.context));
    ASSERT_EQ(0, indicator.ReadBack());
    EXPECT_EQ(c.from, indicator.read.codes[0].opcode);
  }
}

TEST(FinishCompile, CalledFunctionsTakeSlotsInOrderOfFirstUse) {
  ParseFixture f(kModeIndicator);
  UserFunctionRef* first = f.Ref("InBody", {});
  UserFunctionRef* second = f.Ref("InInit", {4});
  f.Code(&f.context->code3, XA_CDOP_EXTFUNC, 11, 0, first);
  f.Code(&f.context->code3, XA_CDOP_EXTFUNC, 11, 0, second);
  f.Code(&f.context->code2, XA_CDOP_EXTFUNC, 11, 0, second);
  ASSERT_EQ(0, FinishCompile(f.context));
  ASSERT_EQ(0, f.ReadBack());
  ASSERT_EQ(2, f.read.functionCount);
  // list 2 is searched before list 3
  EXPECT_STREQ("InInit", f.read.functions[0].name);
  EXPECT_STREQ("InBody", f.read.functions[1].name);
  EXPECT_EQ(1, f.read.codes[1].a);
  EXPECT_EQ(0, f.read.codes[2].a);
}

// Expression checks and queries on one value's code.
struct ValueFixture {
  ValueFixture() {
    value = NewSemanticValue(&values);
    value->line = 6;
    value->column = 4;
  }
  ~ValueFixture() {
    FreePtrList(&nodes);
    FreePtrList(&values);
  }
  CodeNode* Add(uint8_t opcode, uint8_t kind = 0, uint32_t flags = 0) {
    if (!value->code) {
      value->code = NewCodeNode(&nodes);
      value->code->opcode = XA_CDOP_SKIP;
    }
    CodeNode* node = NewCodeNode(&nodes);
    node->opcode = opcode;
    node->operandKind = kind;
    node->flags = flags;
    node->owner = value;
    CodeNode* head = value->code;
    if (head->last)
      head->last->next = node;
    else
      head->first = node;
    head->last = node;
    ++head->count;
    return node;
  }
  PtrList nodes = {};
  PtrList values = {};
  SemanticValue* value = nullptr;
};

TEST(ExpressionChecks, ArrayNamesAndOwnValueReads) {
  ParseFixture f(kModeFunction);
  ValueFixture v;
  CodeNode* input = v.Add(XA_CDOP_LOAD_ADDR_EXFNC, 6, kNodeArrayAsValue);
  CodeNode* other = v.Add(XA_CDOP_LOAD_ADDR_EXFNC, 9, kNodeArrayAsValue);
  CodeNode* quiet = v.Add(XA_CDOP_LOAD_NUM, 7, kNodeArrayAsValue);
  CodeNode* own = v.Add(XA_CDOP_LOAD_NUM, 5, kNodeOwnValueRead);
  CodeNode* past = v.Add(XA_CDOP_LOAD_NUM_HST, 5, kNodeOwnValueRead);
  EXPECT_EQ(1, CheckArrayNameUse(f.context, v.value));
  EXPECT_EQ(0u, input->flags | other->flags | quiet->flags);
  ASSERT_EQ(2, f.messages.count);
  EXPECT_EQ(GetLangMessage(157), f.Message(0));
  EXPECT_EQ(GetLangMessage(158), f.Message(1));
  EXPECT_EQ(6, f.messages.records[0].line);
  EXPECT_EQ(0, CheckArrayNameUse(f.context, v.value));
  EXPECT_EQ(-1, CheckReturnValueRead(v.value, f.context));
  EXPECT_EQ(0u, own->flags | past->flags);
  EXPECT_EQ(3, f.messages.count);
  EXPECT_EQ(GetLangMessage(159), f.Message(2));

  ParseFixture indicator(kModeIndicator);
  ValueFixture w;
  CodeNode* kept = w.Add(XA_CDOP_LOAD_NUM, 5, kNodeOwnValueRead);
  EXPECT_EQ(0, CheckReturnValueRead(w.value, indicator.context));
  EXPECT_EQ(uint32_t(kNodeOwnValueRead), kept->flags);
}

TEST(ExpressionChecks, CodeQueries) {
  ParseFixture f(kModeIndicator);
  ValueFixture v;
  EXPECT_EQ(0, HasIntFuncZero(v.value));
  EXPECT_EQ(0, CountCrazyCalls(v.value));
  v.Add(XA_CDOP_INTFUNC)->operandA.value = 1;
  EXPECT_EQ(0, HasIntFuncZero(v.value));
  v.Add(XA_CDOP_INTFUNC)->operandA.value = 0;
  EXPECT_EQ(1, HasIntFuncZero(v.value));
  v.Add(XA_CDOP_CRAZY_FNCCALL_BEGIN);
  v.Add(XA_CDOP_CRAZY_FNCCALL_END);
  v.Add(XA_CDOP_CRAZY_FNCCALL_BEGIN);
  EXPECT_EQ(2, CountCrazyCalls(v.value));

  EXPECT_EQ(0, CallsRefArgFunction(v.value));
  ValueFixture call;
  call.value->valueKind = 5;
  call.value->reference = f.Ref("ByValue", {4, 8});
  call.Add(XA_CDOP_EXTFUNC, 11);
  EXPECT_EQ(0, CallsRefArgFunction(call.value));
  call.value->reference = f.Ref("ByRef", {4, 4 | kSymbolRef});
  EXPECT_EQ(1, CallsRefArgFunction(call.value));
}

TEST(ExpressionChecks, FindSymbolIgnoresCase) {
  ParseFixture f(kModeIndicator);
  SymbolRecord* average = f.Symbol("Average", kSymbolVariable, 4);
  f.Symbol("AVERAGE", kSymbolVariable, 4);
  EXPECT_EQ(average, FindSymbol(f.context, "aVERAGE"));
  EXPECT_EQ(nullptr, FindSymbol(f.context, "Averag"));
  EXPECT_EQ(nullptr, FindSymbol(f.context, "Averages"));
  // Two-byte characters whose trail bytes are 'A' and 'a' are different characters.
  SymbolRecord* upper = f.Symbol("ma\x81\x41", kSymbolVariable, 4);
  SymbolRecord* lower = f.Symbol("ma\x81\x61", kSymbolVariable, 4);
  EXPECT_EQ(upper, FindSymbol(f.context, "MA\x81\x41"));
  EXPECT_EQ(lower, FindSymbol(f.context, "MA\x81\x61"));
  EXPECT_TRUE(SameFormulaName("\x81\x30\x81\x30" "Ab", INT32_MAX, "\x81\x30\x81\x30" "aB"));
  EXPECT_TRUE(SameFormulaName("Average", 3, "AVE"));
}

// Lookups interleaved with many declarations, as a long formula makes them: the first
// symbol of a name wins, and a name cut short by its length is found by its short form.
TEST(ExpressionChecks, FindSymbolAmongManySymbols) {
  ParseFixture f(kModeIndicator);
  std::vector<SymbolRecord*> named;
  for (int i = 0; i < 300; ++i) {
    f.Symbol("__hidden__", kSymbolVariable, 4);
    named.push_back(f.Symbol(("Value" + std::to_string(i)).c_str(), kSymbolVariable, 4));
    if (i % 7 == 0) {
      ASSERT_EQ(named[i / 2], FindSymbol(f.context, ("VALUE" + std::to_string(i / 2)).c_str()));
    }
  }
  SymbolRecord* hidden = static_cast<SymbolRecord*>(f.context->symbols.items[0]);
  EXPECT_EQ(hidden, FindSymbol(f.context, "__HIDDEN__"));
  f.Symbol("value17", kSymbolVariable, 4);
  EXPECT_EQ(named[17], FindSymbol(f.context, "Value17"));
  SymbolRecord* cut = f.Symbol("Length(10)", kSymbolInput, 4);
  cut->nameLength = 6;
  EXPECT_EQ(cut, FindSymbol(f.context, "length"));
  EXPECT_EQ(nullptr, FindSymbol(f.context, "Length(10)"));
  EXPECT_EQ(nullptr, FindSymbol(f.context, "Value300"));
}

}  // namespace
