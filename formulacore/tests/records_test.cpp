/*
 * Checks that each record factory returns a record in its starting state and appends it to the
 * list it is given, and that a refused allocation leaves that list alone. The last test ties
 * opcode numbers to names, which code indexed by number depends on.
 */
#include "formulacore/opcodes.h"
#include "formulacore/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool FailAll(size_t) { return true; }

TEST(Records, FactoriesStartAsDescribed) {
  PtrList list = {};
  SemanticValue* value = NewSemanticValue(&list);
  ASSERT_NE(nullptr, value);
  EXPECT_EQ('V', value->type);
  EXPECT_EQ(nullptr, value->code);
  CodeNode* node = NewCodeNode(&list);
  ASSERT_NE(nullptr, node);
  EXPECT_EQ(XA_CDOP_ERR, node->opcode);
  EXPECT_EQ(0, node->operandKind);
  EXPECT_EQ('e', node->dataSet);
  OrderRecord* order = NewOrderRecord(&list);
  ASSERT_NE(nullptr, order);
  EXPECT_EQ(0, order->declared);
  ASSERT_NE(nullptr, NewPositionItem(&order->references));
  ASSERT_NE(nullptr, NewPtrCell(&order->referenceCells));
  // The value, the node and the order; the position item and the cell went into the order's own
  // lists.
  EXPECT_EQ(3, list.count);
  // The order goes into its own list so its inner lists are released with it.
  list.items[--list.count] = nullptr;
  PtrList orders = {};
  PushPtrListItem(&orders, order);
  FreeOrderRecords(&orders);
  EXPECT_EQ(0, orders.count);
  EXPECT_EQ(nullptr, orders.items);
  FreePtrList(&list);
}

TEST(Records, FactoriesFailWithoutTouchingTheList) {
  PtrList list = {};
  PushPtrListItem(&list, FcNewObject(4));
  SetFcAllocFailHook(FailAll);
  errno = 0;
  EXPECT_EQ(nullptr, NewSemanticValue(&list));
  EXPECT_EQ(nullptr, NewCodeNode(&list));
  EXPECT_EQ(nullptr, NewSymbolRecord(&list));
  EXPECT_EQ(nullptr, NewOrderRecord(&list));
  EXPECT_EQ(nullptr, NewPositionItem(&list));
  EXPECT_EQ(nullptr, NewPtrCell(&list));
  EXPECT_EQ(ENOMEM, errno);
  SetFcAllocFailHook(nullptr);
  // The one entry is the object pushed before the hook was set, so none of the failed factories
  // added a null.
  EXPECT_EQ(1, list.count);
  FreePtrList(&list);
}

TEST(Opcodes, NumberingFollowsTheNameOrder) {
  std::vector<std::string> names;
  for (int n = 0; n <= 168; ++n)
    names.push_back(GetOpcodeName(n));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_STREQ("ADDASS_NUM", GetOpcodeName(0));
  EXPECT_STREQ("UMINUS", GetOpcodeName(168));
  EXPECT_STREQ("NOPLOT", GetOpcodeName(XA_CDOP_NOPLOT));
  // NOPLOT would sort before UMINUS at 168, so the sorted check stops there.
  EXPECT_EQ(169, XA_CDOP_NOPLOT);
  EXPECT_EQ(170, XA_CDOP_PLOTPAINTBAR);
  EXPECT_EQ(43, XA_CDOP_ERR);
  EXPECT_EQ(142, XA_CDOP_SKIP);
  // These numbers have an empty name, whereas null marks a number outside the table.
  for (int n = 171; n <= 176; ++n)
    EXPECT_STREQ("", GetOpcodeName(n));
  EXPECT_EQ(nullptr, GetOpcodeName(177));
  EXPECT_EQ(nullptr, GetOpcodeName(-1));
}

}  // namespace
