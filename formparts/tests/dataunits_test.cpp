// The data-unit predicates, the up/down colours and the sorted pointer array.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formparts/dataunits.h"
#include "formparts/sortedarray.h"
#include "platform/afxcoll.h"

namespace formparts {
namespace {

// Every code from 0 to 15 against every predicate: exactly one code answers each.
TEST(DataUnitsTest, EachPredicateAnswersItsOwnCodeOnly) {
  // Code 12 stands in the table twice, for IsSPREQUnit and IsOCurPrice, so a code may satisfy two
  // predicates. Codes 0 and 15 belong to none and must get 0 from every row. The answer is
  // compared with 1 itself, not just with non-zero.
  struct {
    const char* name;
    int (*test)(WORD);
    WORD code;
  } predicates[] = {
      {"IsPriceUnit", CDataCTRLMan::IsPriceUnit, 1},         {"IsVolUnit", CDataCTRLMan::IsVolUnit, 2},
      {"IsMoneyUnit", CDataCTRLMan::IsMoneyUnit, 3},         {"IsLoopUnit", CDataCTRLMan::IsLoopUnit, 4},
      {"IsCodeUnit", CDataCTRLMan::IsCodeUnit, 5},           {"IsColorUnit", CDataCTRLMan::IsColorUnit, 6},
      {"IsUPDNUnit", CDataCTRLMan::IsUPDNUnit, 7},           {"IsDataLoadUnit", CDataCTRLMan::IsDataLoadUnit, 8},
      {"IsNextUnit", CDataCTRLMan::IsNextUnit, 9},           {"IsNextKeyUnit", CDataCTRLMan::IsNextKeyUnit, 10},
      {"IsShortCodeUnit", CDataCTRLMan::IsShortCodeUnit, 11}, {"IsSPREQUnit", CDataCTRLMan::IsSPREQUnit, 12},
      {"IsOCurPrice", CDataCTRLMan::IsOCurPrice, 12},        {"IsDelayData", CDataCTRLMan::IsDelayData, 13},
      {"IsMoneyUnitT", CDataCTRLMan::IsMoneyUnitT, 14},
  };
  for (const auto& p : predicates) {
    for (WORD code = 0; code <= 15; ++code)
      EXPECT_EQ(p.test(code), code == p.code ? 1 : 0) << p.name << " of " << code;
    // Adding 0x100 keeps the low byte: code 1 becomes 0x101. A predicate that narrowed its
    // argument to a byte would still answer 1 here.
    EXPECT_EQ(p.test(static_cast<WORD>(p.code + 0x100)), 0) << p.name << ": all 16 bits count";
  }
}

TEST(DataUnitsTest, UpDownColourByTheFirstCharacter) {
  // This colour is in no expected result, so a write to the output shows even when the function
  // returns 0. The "2x" row needs the returned 1 as well, since its colour is plain black.
  const COLORREF unchanged = RGB(9, 9, 9);
  struct {
    const char* text;
    int result;
    COLORREF colour;
  } cases[] = {
      {"1.5", 1, RGB(254, 0, 2)}, {"2x", 1, RGB(0, 0, 0)}, {"3", 1, RGB(2, 60, 186)},
      {"", 0, unchanged},         {"4", 0, unchanged},     {" 1", 0, unchanged},
      {nullptr, 0, unchanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    COLORREF colour = unchanged;
    EXPECT_EQ(CDataCTRLMan::GetColor(c.text, colour), c.result);
    EXPECT_EQ(colour, c.colour);
  }
}

// A string comparison in the way of the Windows one: 1 less, 2 equal, 3 greater.
int calls = 0;
// The element comes first and the key second; swapping them would reverse the order of the array.
// strcmp promises only the sign of its result, so the sign is mapped to 1, 2 or 3.
int CompareText(void* element, void* key) {
  ++calls;
  const int order = std::strcmp(static_cast<const char*>(element), static_cast<const char*>(key));
  return order < 0 ? 1 : order > 0 ? 3 : 2;
}

// Copies the texts out so that arrays are compared by content; the array itself holds bare
// pointers to the callers' buffers.
std::vector<std::string> Texts(CPtrArray& array) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) out.push_back(static_cast<const char*>(array.GetAt(i)));
  return out;
}

TEST(SortedArrayTest, SearchingAnEmptyArrayAsksNothing) {
  CPtrArray array;
  char key[] = "a";
  // The counter is shared by the tests of this file and the insertions of the next one raise it,
  // so it is reset before it is checked.
  calls = 0;
  EXPECT_EQ(baseSearch(&array, key, CompareText), nullptr);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(baseSearch(nullptr, key, CompareText), nullptr);
  EXPECT_EQ(baseAddData(nullptr, key, CompareText), 0);
  EXPECT_EQ(calls, 0);
}

TEST(SortedArrayTest, ItemsGoInDescendingOrderAndEqualsGoFirst) {
  char b[] = "b", a[] = "a", c[] = "c", d[] = "d", b2[] = "b";
  CPtrArray array;
  // "b" goes in first, "a" is less and lands behind it, "c" is greater and lands in front.
  for (char* item : {b, a, c}) EXPECT_EQ(baseAddData(&array, item, CompareText), 1);
  EXPECT_EQ(Texts(array), (std::vector<std::string>{"c", "b", "a"}));
  // An item equal to an element goes before that element.
  EXPECT_EQ(baseAddData(&array, b2, CompareText), 1);
  EXPECT_EQ(Texts(array), (std::vector<std::string>{"c", "b", "b", "a"}));
  // The two "b" texts look alike, so only the address tells that the newer one stands in front.
  EXPECT_EQ(array.GetAt(1), b2);
  baseAddData(&array, d, CompareText);
  EXPECT_EQ(Texts(array), (std::vector<std::string>{"d", "c", "b", "b", "a"}));

  // key is a separate buffer with the text of c, so getting c back shows that the stored element
  // is returned and not the key. "bb" misses between "c" and "b", "0" below the last element and
  // "z" above the first.
  char key[] = "c", missing[] = "bb", low[] = "0", high[] = "z";
  EXPECT_EQ(baseSearch(&array, key, CompareText), c);
  EXPECT_EQ(baseSearch(&array, a, CompareText), a);
  EXPECT_EQ(baseSearch(&array, d, CompareText), d);
  for (char* absent : {missing, low, high}) EXPECT_EQ(baseSearch(&array, absent, CompareText), nullptr) << absent;
}

}  // namespace
}  // namespace formparts
