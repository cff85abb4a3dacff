/*
 * Checks the tables that describe the built-in functions, without running the functions
 * themselves. The library and host tables are arrays ended by a record with a null name, and the
 * helpers and loops walk them up to that end. Some tests pin order, counts, kind masks and data
 * request bits to fixed values; others check rules across records, such as argument letters and
 * shared handlers. The name lookup is tested against the same tables, so an added, moved or
 * renamed record can fail several tests at once.
 */
#include "formulacore/builtins.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Exact, case-sensitive search with the library table first. It does not go through
// LookupBuiltinName, so the other tests do not depend on that function.
const BuiltinDef* Find(const char* name) {
  for (const BuiltinDef* table : {LibraryBuiltins(), HostBuiltins()})
    for (const BuiltinDef* def = table; def->name; ++def)
      if (strcmp(def->name, name) == 0)
        return def;
  return nullptr;
}

int Count(const BuiltinDef* table) {
  int count = 0;
  while (table[count].name)
    ++count;
  return count;
}

TEST(Builtins, LibraryTableOrderAndCount) {
  const BuiltinDef* table = LibraryBuiltins();
  const int count = Count(table);
  EXPECT_EQ(kLibraryBuiltinCount, count);
  // Positions are stored in compiled code.
  const std::map<int, std::string> positions = {
      {0, "ACos"}, {3, "Abs"}, {16, "DayHigh"}, {32, "iff"}, {67, "Pos"}, {97, "UpperStr"},
      {98, "GetAccount"}, {109, "GetUnclearedDeposits"}};
  // A record put in ahead of one of these would shift it, and code compiled earlier would then
  // call a different function.
  for (const auto& p : positions)
    EXPECT_EQ(p.second, table[p.first].name);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(kKindAll, table[i].kindMask) << table[i].name;
    EXPECT_LE(table[i].minArgs, table[i].maxArgs) << table[i].name;
    if (table[i].argMode == kArgsFixed) {
      EXPECT_EQ(table[i].minArgs, table[i].maxArgs) << table[i].name;
    }
    if (table[i].maxArgs == 0) {
      EXPECT_STREQ("V", table[i].argTypes) << table[i].name;
    }
  }
}

TEST(Builtins, DataRequestBitsOfTheDailyAndTimeWindowFunctions) {
  // The Day rows share 0x0A and the Time rows 0x1E; each row adds one more bit, such as 0x20 for
  // both opens: 0x2A and 0x3E.
  const struct {
    const char* name;
    uint32_t bits;
  } cases[] = {
      {"DayOpen", 0x2A},      {"DayHigh", 0x4A},      {"DayLow", 0x8A},
      {"DayClose", 0x10A},    {"DayVolume", 0x20A},   {"DayOi", 0x80A},
      {"TimeOpen", 0x3E},     {"TimeOpenEx", 0x3E},   {"TimeHigh", 0x5E},
      {"TimeHighEx", 0x5E},   {"TimeLow", 0x9E},      {"TimeLowEx", 0x9E},
      {"TimeClose", 0x11E},   {"TimeCloseEx", 0x11E}, {"Highest", 0},
  };
  int withBits = 0;
  // Adds 1 for each record with bits. The total of 14 equals the rows above that are not 0, so no
  // further library record may have bits.
  for (const BuiltinDef* def = LibraryBuiltins(); def->name; ++def)
    withBits += def->dataRequest != 0;
  EXPECT_EQ(14, withBits);
  for (const auto& c : cases) {
    const BuiltinDef* def = Find(c.name);
    ASSERT_NE(nullptr, def) << c.name;
    EXPECT_EQ(c.bits, def->dataRequest) << c.name;
  }
}

TEST(Builtins, ArgumentsBeyondTheLettersTakeTheLastOne) {
  const struct {
    const char* name;
    int index;
    char letter;
  } cases[] = {
      {"Round", 1, 'N'},   {"Max", 199, 'N'},   {"Highest", 0, 'n'}, {"Highest", 1, 'N'},
      {"Highest", 5, 'N'}, {"NthHighest", 1, 'n'}, {"iff", 2, 'X'},  {"GetPositionSymbol", 1, 'S'},
      {"NaN", 0, 'V'},     {"LeftStr", 0, 'S'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.letter, BuiltinArgLetter(Find(c.name), c.index)) << c.name << " " << c.index;
  // A hand-made record with eight letters: index 7 is the last letter itself, and index 100 falls
  // back on it.
  BuiltinDef eight = {"Eight", 'N', kArgsVariable, 1, 256, "NNNNNNNS", kKindAll, 0};
  EXPECT_EQ('S', BuiltinArgLetter(&eight, 7));
  EXPECT_EQ('S', BuiltinArgLetter(&eight, 100));
}

}  // namespace

namespace {

TEST(Builtins, HostTableOrderAndKindMasks) {
  const BuiltinDef* host = HostBuiltins();
  ASSERT_EQ(kHostBuiltinCount, Count(host));
  EXPECT_STREQ("Alert", host[0].name);
  EXPECT_STREQ("MarketPosition", host[33].name);
  EXPECT_STREQ("LatestExitName", host[111].name);
  // Tallies both tables by mask: 162 + 57 + 3 = 222 records under three masks, so one new record
  // breaks a count here.
  std::map<int, int> masks;
  for (const BuiltinDef* table : {LibraryBuiltins(), HostBuiltins()})
    for (const BuiltinDef* def = table; def->name; ++def)
      ++masks[def->kindMask];
  EXPECT_EQ(3u, masks.size());
  EXPECT_EQ(162, masks[0x1F]);
  EXPECT_EQ(57, masks[0x08]);
  EXPECT_EQ(3, masks[0x02]);
  for (const char* name : {"SetPlotColor", "SetPlotBGColor", "SetPlotWidth"})
    EXPECT_EQ(kKindIndicator, Find(name)->kindMask) << name;
  for (const char* name : {"MarketPosition", "SetStopLoss", "NetProfit", "EntryCommission"})
    EXPECT_EQ(kKindSystem, Find(name)->kindMask) << name;
  for (const BuiltinDef* def = host; def->name; ++def)
    EXPECT_EQ(0u, def->dataRequest) << def->name;
}

}  // namespace

namespace {

TEST(Builtins, LookupIgnoresCaseAndSearchesTheHostTableOnRequest) {
  // Starts at -1, so a 0 or 1 seen later must have been written by the lookup.
  int inLibrary = -1;
  const BuiltinDef* abs = LookupBuiltinName("Abs", false, &inLibrary);
  ASSERT_NE(nullptr, abs);
  EXPECT_EQ(1, inLibrary);
  EXPECT_EQ(abs, LookupBuiltinName("abs", false, nullptr));
  EXPECT_EQ(abs, LookupBuiltinName("ABS", true, nullptr));
  // A host name stays unknown unless the host table is asked for.
  EXPECT_EQ(nullptr, LookupBuiltinName("MarketPosition", false, &inLibrary));
  const BuiltinDef* position = LookupBuiltinName("marketposition", true, &inLibrary);
  ASSERT_NE(nullptr, position);
  EXPECT_EQ(0, inLibrary);
  EXPECT_STREQ("MarketPosition", position->name);
  EXPECT_EQ(nullptr, LookupBuiltinName("NoSuchFunction", true, &inLibrary));
  EXPECT_EQ(nullptr, LookupBuiltinName("", true, &inLibrary));
}

}  // namespace

namespace {

TEST(Builtins, AliasesShareOneHandler) {
  const std::vector<std::vector<const char*>> groups = {
      {"Abs", "AbsValue", "Pos"}, {"ATan", "ArcTangent"}, {"Avg", "AvgList"},
      {"Cos", "Cosine"},          {"Exp", "ExpValue"},    {"FMod", "Mod"},
      {"FracPortion", "ModF"},    {"Int", "IntPortion"},  {"Max", "MaxList"},
      {"Min", "MinList"},         {"NaN", "NoValue"},     {"Pow", "Power"},
      {"Sin", "Sine"},            {"SqRt", "SquareRoot"}, {"Tan", "Tangent"},
  };
  std::map<BuiltinHandler, std::string> owners;
  for (const auto& group : groups) {
    const BuiltinDef* first = Find(group[0]);
    ASSERT_NE(nullptr, first->handler) << group[0];
    for (const char* name : group)
      EXPECT_EQ(first->handler, Find(name)->handler) << name;
    // If two groups had one handler, the later name would replace the earlier one here, and the
    // check below would fail for the earlier group's names.
    owners[first->handler] = group[0];
  }
  // No other record shares a group's handler.
  for (const BuiltinDef* def = LibraryBuiltins(); def->name; ++def) {
    // Handlers outside the groups are passed over; for the rest the record's own name must stand
    // in the owner's group.
    auto owner = owners.find(def->handler);
    if (owner == owners.end())
      continue;
    bool inGroup = false;
    for (const auto& group : groups)
      if (owner->second == group[0])
        for (const char* name : group)
          inGroup |= strcmp(name, def->name) == 0;
    EXPECT_TRUE(inGroup) << def->name << " shares " << owner->second << "'s handler";
  }
  // Every record of both tables has its handler.
  for (const BuiltinDef* table : {LibraryBuiltins(), HostBuiltins()})
    for (const BuiltinDef* def = table; def->name; ++def)
      EXPECT_NE(nullptr, def->handler) << def->name;
}

TEST(Builtins, VariableCountsTypeTheirFurtherArgumentsByTheLastLetter) {
  int checked = 0;
  for (const BuiltinDef* table : {LibraryBuiltins(), HostBuiltins()})
    for (const BuiltinDef* def = table; def->name; ++def) {
      if (def->argMode != kArgsVariable)
        continue;
      size_t letters = strnlen(def->argTypes, 8);
      ASSERT_GT(letters, 0u) << def->name;
      // Counted from 0, minArgs is the index of the first argument past the required ones, so it
      // must already take the last letter.
      EXPECT_EQ(def->argTypes[letters - 1], BuiltinArgLetter(def, def->minArgs)) << def->name;
      ++checked;
    }
  // Fails too if the loop found no such record at all.
  EXPECT_EQ(17, checked);
}

}  // namespace
