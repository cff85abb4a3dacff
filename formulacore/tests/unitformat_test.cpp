// Writing compiled units and reading them back.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>

#include "parse_fixture.h"

namespace {

// Reads 4 bytes in the machine's own byte order. memcpy is used because a field may start at any
// byte: code records are 15 bytes long, so what follows them need not be aligned. Nothing checks
// the range, so at + 4 must not pass the end of body.
int32_t Word(const std::vector<uint8_t>& body, size_t at) {
  int32_t value = 0;
  memcpy(&value, body.data() + at, 4);
  return value;
}

// Header size for a name of that padded length: mode, flags, P, name, data count, masks.
size_t HeaderSize(size_t padded) { return 4 + 4 + 4 + padded + 4 + 400; }

// Each case builds a fresh fixture, optionally changes its context, writes the unit, reads it back
// and then checks the raw bytes, the parsed unit or both. The raw offsets are sums of the
// preceding fields, so a field added to or removed from the format shifts the later ones.
TEST(UnitWriter, LayoutCases) {
  struct Case {
    const char* what;
    uint8_t mode;
    const char* name;
    // May be null, in which case the context is written just as the fixture built it.
    std::function<void(ParseFixture&)> fill;
    // Gets the fixture for the parsed unit in f.read, and the written bytes for the layout.
    std::function<void(ParseFixture&, const std::vector<uint8_t>&)> check;
  };
  const Case cases[] = {
      {"three empty tables are six zero integers", kModeSearch, "Abc", nullptr,
       [](ParseFixture&, const std::vector<uint8_t>& body) {
         // Three tables, each with a count and a byte size, give 6 * 4 = 24 bytes. The later cases
         // skip them with "+ 24".
         for (int i = 0; i < 6; ++i)
           EXPECT_EQ(0, Word(body, HeaderSize(4) + 4 * size_t(i))) << i;
       }},
      {"a name of 3 characters takes 4 bytes", kModeSearch, "Abc", nullptr,
       [](ParseFixture&, const std::vector<uint8_t>& body) {
         // The stored length includes the terminating zero and is rounded up to a multiple of 4: 3
         // + 1 = 4 here, while a name of 4 characters needs 5 and so takes 8.
         EXPECT_EQ(4, Word(body, 8));
         EXPECT_EQ(0, memcmp(body.data() + 12, "Abc\0", 4));
       }},
      {"a name of 4 characters takes 8 bytes", kModeSearch, "Abcd", nullptr,
       [](ParseFixture&, const std::vector<uint8_t>& body) {
         EXPECT_EQ(8, Word(body, 8));
         EXPECT_EQ(0, memcmp(body.data() + 12, "Abcd\0\0\0\0", 8));
       }},
      {"mode 0 without plots writes a count of 0 and no map", kModeIndicator, "Abc", nullptr,
       [](ParseFixture&, const std::vector<uint8_t>& body) {
         // tables, cross slots, pool size 0, plot count, guard count, code count
         size_t at = HeaderSize(4) + 24 + 4 + 4;
         EXPECT_EQ(0, Word(body, at));
         // Only three words remain from the plot count on, so a plot map written for zero plots
         // would make the body longer than this.
         EXPECT_EQ(at + 12, body.size());
       }},
      {"mode 2 without orders writes a count of 0", kModeSystem, "Abc", nullptr,
       [](ParseFixture&, const std::vector<uint8_t>& body) {
         size_t at = HeaderSize(4) + 24 + 4 + 4;
         EXPECT_EQ(0, Word(body, at));
         EXPECT_EQ(at + 12, body.size());
       }},
      {"a paint bar writes one name for all its price values", kModePaintBar, "Abc",
       [](ParseFixture& f) {
         f.DeclarePlot(&f.context->plots, 1, "Bar");
         // One declared plot stands for four values, so the writer has a single name to store
         // while the count stays 4.
         f.context->plots.count = 4;
       },
       [](ParseFixture& f, const std::vector<uint8_t>& body) {
         // The last 4 bytes are the string pool, which here holds "Bar" and its terminating zero.
         size_t at = HeaderSize(4) + 24 + 4 + 4 + 4;
         EXPECT_EQ(4, Word(body, at));
         // After the count comes the 100-byte plot map, then the one name as an offset into the
         // pool. It is 0 because "Bar" is the first string there.
         EXPECT_EQ(0, Word(body, at + 4 + 100));
         EXPECT_EQ(at + 4 + 100 + 4 + 8, body.size());
         ASSERT_EQ(4, f.read.plotCount);
         // The reader spreads the one stored offset over all four plots, so code that indexes
         // plots by value finds a name for each.
         for (int i = 0; i < 4; ++i)
           EXPECT_STREQ("Bar", f.read.pool + f.read.plots[i]);
         EXPECT_EQ(0, f.read.plotMap[1]);
       }},
      {"a search with Find statements sets its flag", kModeSearch, "Abc",
       [](ParseFixture& f) { f.context->findCounter = 2; },
       [](ParseFixture& f, const std::vector<uint8_t>& body) {
         // The flag sits where other modes keep their plot or order count. It is 1 for any use of
         // Find, not the counter's 2.
         EXPECT_EQ(1, Word(body, HeaderSize(4) + 24 + 4 + 4));
         EXPECT_EQ(1, f.read.searchFlag);
       }},
      {"mask 1 is ORed into mask 2 outside mode 3", kModeIndicator, "Abc",
       [](ParseFixture& f) {
         // Entry 0 is the data count, and mask n is read back as dataMasks[n - 1]. So 0x100 | 0x20
         // gives 0x120 in dataMasks[1], while dataMasks[0] keeps 0x100.
         f.context->dataUsage[0] = 1;
         f.context->dataUsage[1] = 0x100;
         f.context->dataUsage[2] = 0x20;
       },
       [](ParseFixture& f, const std::vector<uint8_t>&) {
         EXPECT_EQ(1, f.read.dataCount);
         EXPECT_EQ(0x100, f.read.dataMasks[0]);
         EXPECT_EQ(0x120, f.read.dataMasks[1]);
       }},
      {"mask 1 stays apart in mode 3", kModeFunction, "Abc",
       [](ParseFixture& f) {
         f.context->returnType = 'V';
         f.context->dataUsage[1] = 0x100;
         f.context->dataUsage[2] = 0x20;
       },
       [](ParseFixture& f, const std::vector<uint8_t>&) {
         EXPECT_EQ(0x100, f.read.dataMasks[0]);
         EXPECT_EQ(0x20, f.read.dataMasks[1]);
         EXPECT_EQ(uint32_t(1 | kSymbolUnitWritten), f.read.typeFlags);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParseFixture f(c.mode, 'N', c.name);
    if (c.fill)
      c.fill(f);
    // An empty list means that no code records follow the counts, which keeps the sizes expected
    // above exact.
    PtrList none = {};
    ASSERT_EQ(0, WriteCodeUnit(f.context, &none));
    // Must run before the check, which may look at f.read. It also makes each layout case a test
    // of the reader.
    ASSERT_EQ(0, f.ReadBack());
    c.check(f, f.Body());
  }
}

// Links the items in the given order under a new head node, whose opcode is itself a skip. The
// nodes belong to the PtrList, so they live until FreePtrList.
CodeNode* Chain(PtrList* nodes, std::vector<CodeNode*> items) {
  CodeNode* head = NewCodeNode(nodes);
  head->opcode = XA_CDOP_SKIP;
  for (CodeNode* node : items) {
    if (head->last)
      head->last->next = node;
    else
      head->first = node;
    head->last = node;
    ++head->count;
  }
  return head;
}

TEST(UnitWriter, FlatteningSetsTheDefaultDataSetAndKeepsConstants) {
  PtrList nodes = {};
  CodeNode* plain = NewCodeNode(&nodes);
  plain->opcode = XA_CDOP_ADD_NUM;
  CodeNode* data2 = NewCodeNode(&nodes);
  data2->opcode = XA_CDOP_EXTDATA;
  data2->dataSet = 2;
  CodeNode* constant = NewCodeNode(&nodes);
  constant->opcode = XA_CDOP_CONST_NUM;
  constant->operandKind = 2;
  constant->operandA.number = 2.5;
  CodeNode* skip = NewCodeNode(&nodes);
  skip->opcode = XA_CDOP_SKIP;
  CodeNode* head = Chain(&nodes, {plain, skip, data2, constant});
  // Both passes flatten the same nodes. A default data set written back into a node by the first
  // pass would show up as 100 instead of 0 in the second.
  for (bool function : {false, true}) {
    CodeList list = {};
    ASSERT_EQ(0, FlattenCodeNodes(&list, head, function));
    // Four nodes give three codes, because the skip node is dropped.
    ASSERT_EQ(3, list.length);
    EXPECT_EQ(function ? 0 : 100, list.codes[0].dataSet);
    EXPECT_EQ(2, list.codes[1].dataSet);
    // A constant's double is split over the two operands, low half in a and high half in b. For
    // 2.5, whose bits are 0x4004000000000000, a is 0 and b is 0x40040000.
    uint64_t bits = uint64_t(uint32_t(list.codes[2].a)) | uint64_t(uint32_t(list.codes[2].b)) << 32;
    double value = 0;
    memcpy(&value, &bits, sizeof value);
    EXPECT_EQ(2.5, value);
    // The list is still filled from the first call, and flattening into it again does not return
    // 0.
    EXPECT_EQ(3, FlattenCodeNodes(&list, head, function));
    FreeCodeList(&list);
  }
  FreePtrList(&nodes);
}

// A system formula with everything its unit can hold, for the round trip.
void FillSystem(ParseFixture& f, UserFunctionRef** called) {
  f.context->dataUsage[0] = 2;
  f.context->dataUsage[3] = 0x1e0;
  f.context->crossCounter = 3;
  f.context->guardCounter = 2;
  // Declaration order fixes the slots checked later: Length is input 0 and Tag is 1, Average is
  // variable 0 and Table is 1, buy is order 0 and exit is 1.
  SymbolRecord* length = f.Input("Length", 4, "14");
  SymbolRecord* name = f.Input("Tag", 8, "\"x\"");
  SymbolRecord* average = f.Symbol("Average", kSymbolVariable, 4 | kSymbolSeries);
  average->dataNumber = 2;
  SymbolRecord* table = f.Symbol("Table", kSymbolVariable, 4 | kSymbolArray);
  table->dimensionCount = 2;
  table->dimensions[0].size = 5;
  table->dimensions[1].size = 7;
  table->firstInitIndex = 1;
  *called = f.Ref("Smooth", {4, 8 | kSymbolRef});
  OrderRecord* buy = NewOrderRecord(&f.context->orders);
  buy->flags = kOrderBuy | kOrderNamed;
  buy->name = AddStringCopy("Entry", &f.context->strings);
  buy->declared = 1;
  OrderRecord* exit = NewOrderRecord(&f.context->orders);
  exit->flags = kOrderExitLong | kOrderNamesEntry;
  exit->name = AddStringCopy("_ExitLongNo1", &f.context->strings);
  // In the written unit this link becomes the pool offset of the entry's name, the same offset
  // that the buy order has as its own name.
  exit->entry = buy;
  exit->declared = 1;
  // Only the body (code3) and the initialization (code2) are filled here. The input fetches,
  // CALLINITVAR and both HALT records found in the unit are added by FinishCompile.
  f.Code(&f.context->code3, XA_CDOP_LOAD_NUM, 6, 0, length);
  f.Code(&f.context->code3, XA_CDOP_LOAD_STR, 6, 0, name);
  f.Code(&f.context->code3, XA_CDOP_EXTFUNC, 11, 0, *called, 2);
  f.Code(&f.context->code3, XA_CDOP_STORE_NUM_POP, 7, 0, average);
  f.Code(&f.context->code3, XA_CDOP_ORDER, 20, 0, exit);
  f.Code(&f.context->code2, XA_CDOP_CONST_NUM, 2, 0);
  f.Code(&f.context->code2, XA_CDOP_INIT_NUM_ARR, 7, 0, table);
}

TEST(UnitWriter, EveryWrittenTableReadsBack) {
  ParseFixture f(kModeSystem, 'N', "RoundTrip");
  UserFunctionRef* called = nullptr;
  FillSystem(f, &called);
  ASSERT_EQ(0, FinishCompile(f.context));
  ASSERT_EQ(0, f.ReadBack());
  const CodeUnit& u = f.read;
  EXPECT_EQ(kModeSystem, u.mode);
  EXPECT_EQ(1u, u.typeFlags);
  EXPECT_STREQ("RoundTrip", u.name);
  EXPECT_EQ(2, u.dataCount);
  EXPECT_EQ(0x1e0, u.dataMasks[2]);
  ASSERT_EQ(2, u.inputCount);
  EXPECT_STREQ("Length", u.inputs[0].name);
  EXPECT_EQ(4u, u.inputs[0].typeFlags);
  EXPECT_STREQ("14", u.inputs[0].defaultText);
  EXPECT_STREQ("\"x\"", u.inputs[1].defaultText);
  ASSERT_EQ(1, u.functionCount);
  EXPECT_STREQ("Smooth", u.functions[0].name);
  ASSERT_EQ(2, u.functions[0].argCount);
  EXPECT_EQ(8 | kSymbolRef, u.functions[0].argTypes[1]);
  EXPECT_EQ(1, u.functions[0].argDimensions[1]);
  ASSERT_EQ(2, u.variableCount);
  EXPECT_EQ(2, u.variables[0].dataNumber);
  EXPECT_EQ(uint32_t(4 | kSymbolArray), u.variables[1].typeFlags);
  EXPECT_EQ(2, u.variables[1].dimensionCount);
  EXPECT_EQ(7, u.variables[1].dimensions[1]);
  EXPECT_EQ(0, u.variables[1].dimensions[2]);
  EXPECT_EQ(1, u.variables[1].firstInit);
  EXPECT_EQ(3, u.crossSlots);
  ASSERT_EQ(2, u.orderCount);
  EXPECT_STREQ("Entry", u.pool + u.orders[0].nameOffset);
  // An order that names no entry has -1, since 0 is a valid pool offset.
  EXPECT_EQ(-1, u.orders[0].entryOffset);
  EXPECT_EQ(u.orders[0].nameOffset, u.orders[1].entryOffset);
  EXPECT_EQ(uint32_t(kOrderExitLong | kOrderNamesEntry), u.orders[1].flags);
  EXPECT_EQ(2, u.guardCount);
  // list 1: fetches of Tag, Length, CALLINITVAR; list 3: body and HALT; list 2: init, HALT
  std::vector<int> expected = {XA_CDOP_INPUT_STR, XA_CDOP_INPUT_NUM, XA_CDOP_CALLINITVAR,
                               XA_CDOP_LOAD_NUM, XA_CDOP_LOAD_STR, XA_CDOP_EXTFUNC,
                               XA_CDOP_STORE_NUM_POP, XA_CDOP_ORDER, XA_CDOP_HALT,
                               XA_CDOP_CONST_NUM, XA_CDOP_INIT_NUM_ARR, XA_CDOP_HALT};
  EXPECT_EQ(expected, f.Opcodes());
  for (int32_t i = 0; i < u.codeCount; ++i)
    EXPECT_EQ(i, u.codes[i].sequence);
  // The fetches come out in reverse order of declaration, so the last input is fetched first.
  EXPECT_EQ(1, u.codes[0].a);  // Tag
  EXPECT_EQ(0, u.codes[1].a);  // Length
  // The operand is relative to the instruction: record 2 + 7 = 9 is CONST_NUM, the first
  // initialization record, just past the body's HALT.
  EXPECT_EQ(7, u.codes[2].a);  // CALLINITVAR: 6 body records + 1
  EXPECT_EQ(0, u.codes[5].a);  // the called function's slot
  EXPECT_EQ(2, u.codes[5].b);  // its data count stays
  EXPECT_EQ(0, u.codes[6].a);  // Average
  EXPECT_EQ(1, u.codes[7].a);  // the exit order's index
  EXPECT_EQ(1, u.codes[10].a);  // Table
}

// Damages one intact unit in one place at a time. Offsets near the front are counted from the
// header, those near the end back from the body's size, so a change to FillSystem can move them.
TEST(UnitReader, DamagedUnitsAreRejected) {
  ParseFixture f(kModeSystem, 'N', "RoundTrip");
  UserFunctionRef* called = nullptr;
  FillSystem(f, &called);
  ASSERT_EQ(0, FinishCompile(f.context));
  std::vector<uint8_t> body = f.Body();
  // Offsets of the input table's count and size.
  size_t inputs = HeaderSize(12);
  // Guards the offset: "RoundTrip" needs 10 bytes and is padded to 12, and the two inputs must be
  // counted there.
  ASSERT_EQ(2, Word(body, inputs));
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  auto setWord = [](std::vector<uint8_t>& b, size_t at, int32_t value) {
    memcpy(b.data() + at, &value, 4);
  };
  const Case cases[] = {
      {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
      {"one byte too long", [](std::vector<uint8_t>& b) { b.push_back(0); }},
      {"input table size too small",
       [&](std::vector<uint8_t>& b) { setWord(b, inputs + 4, Word(b, inputs + 4) - 4); }},
      {"input table size too large",
       [&](std::vector<uint8_t>& b) { setWord(b, inputs + 4, Word(b, inputs + 4) + 4); }},
      {"input count without entries", [&](std::vector<uint8_t>& b) { setWord(b, inputs, 3); }},
      {"negative count", [&](std::vector<uint8_t>& b) { setWord(b, inputs, -1); }},
      {"name length past the body", [&](std::vector<uint8_t>& b) { setWord(b, 8, 1 << 20); }},
      {"a code record out of sequence",
       [&](std::vector<uint8_t>& b) { setWord(b, b.size() - 4, 99); }},
      {"an order name outside the pool",
       [&](std::vector<uint8_t>& b) {
         // the order table ends 8 bytes before the code count and the records
         size_t orders = b.size() - 12 * 15 - 8 - 2 * 12;
         // Counting back: 12 code records of 15 bytes, 8 bytes for the guard and code counts, then
         // two orders of 12 bytes. This is the first order's name offset, set to 65536.
         setWord(b, orders, 1 << 16);
       }},
      {"mode out of range", [&](std::vector<uint8_t>& b) { setWord(b, 0, 5); }},
  };
  CodeUnit unit = {};
  // The undamaged body has to parse first, otherwise the rejections below would prove nothing
  // about the damage.
  ASSERT_EQ(0, ParseCodeUnit(int32_t(body.size()), body.data(), &unit));
  // Covers every shorter length, the empty body included, so a cut inside any field must be
  // noticed.
  for (size_t length = 0; length < body.size(); ++length)
    ASSERT_EQ(EBADF, ParseCodeUnit(int32_t(length), body.data(), &unit)) << length;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> damaged = body;
    c.damage(damaged);
    // Earlier rejections may have left EBADF behind, which would hide a reader that returns the
    // error without setting errno.
    errno = 0;
    EXPECT_EQ(EBADF, ParseCodeUnit(int32_t(damaged.size()), damaged.data(), &unit));
    EXPECT_EQ(EBADF, errno);
    // A failed parse must leave no body or code pointer in the unit, even though the same unit is
    // reused from call to call.
    EXPECT_EQ(nullptr, unit.body);
    EXPECT_EQ(nullptr, unit.codes);
  }
  FreeCodeUnit(&unit);
}

}  // namespace
