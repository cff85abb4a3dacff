// The price band, the quantity limit, the password comparison and the refusal wording.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "symboltable.h"
#include "tradewatch/ordercheck.h"

namespace ordercheck_cases {

using namespace ordercheck;

TEST(OrderPriceBand, FiveStepsOfTwoTenthsAroundOneHundred) {
  CODE_TABLE code;
  std::memset(&code, 0, sizeof code);
  code.dPriceTick = 0.2;
  code.cTickDecimals = '1';
  struct {
    int kind;
    double price;
    int allowed;
  } cases[] = {
      {4, 101.0, 1}, {4, 101.2, 0}, {0, 101.2, 0}, {7, 100.0, 1}, {4, 90.0, 1},
      {6, 99.0, 1},  {6, 98.8, 0},  {1, 98.8, 0},  {5, 110.0, 1}, {8, 150.0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.price));
    EXPECT_EQ(IsEnableOrderPrice(&code, 100.0, c.price, c.kind, 5), c.allowed);
  }
  EXPECT_EQ(IsEnableOrderPrice(&code, 100.0, 100.0, 4, -1), 0);  // a negative step count refuses
}

TEST(OrderQuantityLimit, ByMarketKind) {
  const QTY_LIMIT on{TRUE, 20}, off{FALSE, 20};
  struct {
    char market;
    int qty;
    QTY_LIMIT limit;
    int allowed;
  } cases[] = {
      {'4', 20, on, 1}, {'4', 21, on, 0}, {'4', 500, off, 1}, {'6', 500, on, 1}, {'L', 9, on, 1},
      {'S', 9, on, 1},  {'7', 1, on, 0},  {'7', 0, on, 1},    {'4', 0, {TRUE, -1}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.market) + " " + std::to_string(c.qty));
    EXPECT_EQ(IsEnableOrderQty(c.market, c.qty, c.limit), c.allowed);
  }
}

TEST(AccountPassword, RightWrongAndEmpty) {
  char stored[40] = {};
  std::memcpy(stored, "pa55word", 8);
  char full[40];
  std::memset(full, 'x', sizeof full);  // unterminated at its width
  struct {
    const char* given;
    int width;
    BOOL match;
  } cases[] = {
      {"pa55word", 9, TRUE}, {"pa55wore", 9, FALSE}, {"pa55wor", 8, FALSE}, {"pa55word!", 10, FALSE}, {"", 1, FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(PasswordMatches(stored, 40, c.given, c.width), c.match);
  }
  char empty[40] = {};
  EXPECT_FALSE(PasswordMatches(empty, 40, empty, 40));  // an empty password never matches
  EXPECT_TRUE(PasswordMatches(full, 40, full, 40));
  char other[40];
  std::memcpy(other, full, 40);
  other[39] = 'y';
  EXPECT_FALSE(PasswordMatches(full, 40, other, 40));
}

TEST(MisOrderRefusal, RepeatWordingFromTwo) {
  const CString base("refused.");
  EXPECT_EQ(std::string(MisOrderRefusalText(1, base).GetString()), "refused.");
  EXPECT_EQ(std::string(MisOrderRefusalText(3, base).GetString()), "3회반복 주문이 refused.");
}

}  // namespace ordercheck_cases
