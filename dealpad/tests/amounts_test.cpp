// Trading units, amounts, the in-place formatters and symbol classification.
#include <cstring>
#include <string>

#include "dptest.h"

namespace {

using dptest::DealpadTest;
using dptest::Symbol;

// A stock-like record: the stock fields lie in the span the master leaves blank.
CODE_TABLE Stock(char cMarket, char cUnitClass, char cOrderClass = ' ') {
  CODE_TABLE c = Symbol(cMarket, "005930", 0, 1, 1);
  c.szReserved3[23] = cUnitClass;
  c.szReserved3[12] = cOrderClass;
  return c;
}

TEST(Amounts, TradingUnitBySymbol) {
  CODE_TABLE future = Symbol('4');
  CODE_TABLE g = Symbol('G');
  std::memset(g.szReserved3 + 31, ' ', 15);  // a blank unit text
  CODE_TABLE g25 = Symbol('G');
  std::memcpy(g25.szReserved3 + 31, "  25", 4);
  CODE_TABLE s3 = Stock('1', '3'), s4 = Stock('2', '4'), s1 = Stock('9', '1'), sOther = Stock('8', 'x');
  struct Case {
    const char* name;
    CODE_TABLE* code;
    int want;
  } const cases[] = {{"no symbol", nullptr, 10},      {"futures", &future, 1}, {"G with a blank unit", &g, 1},
                     {"G with 25", &g25, 25},          {"class 3", &s3, 100},   {"class 4", &s4, 1000},
                     {"class 1", &s1, 1},              {"other class", &sOther, 10}};
  for (const Case& c : cases) EXPECT_EQ(GetTradeUnit(c.code), c.want) << c.name;
}

TEST(Amounts, TradedAmountAndValuation) {
  CODE_TABLE index = Symbol('4', "IF2701", 1, 0.2, 300);
  CODE_TABLE option = Symbol('6', "IO2701", 1, 0.2, 100);
  CODE_TABLE stock = Stock('1', '1');
  CODE_TABLE stockFuture = Symbol('S');
  EXPECT_DOUBLE_EQ(GetTradePrice(&index, 3500.2, 2, 0, 0), 2100120);
  EXPECT_DOUBLE_EQ(GetTradePrice(nullptr, 3500.2, 2, 0, 0), 7000.4);
  EXPECT_DOUBLE_EQ(GetTradePrice(&stockFuture, 10, 3, 0, 0), 30) << "the master knows no underlying";
  EXPECT_DOUBLE_EQ(GetTradePrice(&stock, 100, 10, 0, 0), 1000);
  EXPECT_DOUBLE_EQ(GetTradePrice(&stock, 100, 10, 1, 300), 700);
  EXPECT_DOUBLE_EQ(GetTradePrice(&stock, 100, 10, 1, 0), 500) << "no loan: half the value";

  EXPECT_DOUBLE_EQ(GetPyungkaPrice(&option, 12.5, 10, 3, 0, 0, "", ""), 750);
  EXPECT_DOUBLE_EQ(GetPyungkaPrice(&index, 3500, 3510, 1, 0, 0, "", ""), -3000);
  EXPECT_DOUBLE_EQ(GetPyungkaPrice(&stock, 110, 100, 10, 0, 0, "01", "05"), -100) << "short sale: reversed";
  EXPECT_DOUBLE_EQ(GetPyungkaPrice(&stock, 110, 100, 10, 0, 0, "01", "03"), 100);
  EXPECT_DOUBLE_EQ(GetPyungkaPrice(&stock, 110, 100, 10, 1, 200, "", ""), 1100 - 200 - 200);
}

TEST(Formatters, InPlaceResults) {
  struct Case {
    const char* name;
    int (*fn)(char*, int);
    const char* input;
    const char* want;
  } const cases[] = {
      {"comma: three digits stay", InsertComma, "999", "999"},
      {"comma: a minus sign is kept", InsertComma, "-1000", "-1,000"},
      {"comma: rounded, then grouped", InsertComma, "1234567.6", "1,234,568"},
      {"comma: -1234", InsertComma, "-1234", "-1,234"},
      {"dot: hundredths", InsertDot, "12345", "123.45"},
      {"dot: 7", InsertDot, "7", "0.07"},
      {"dot: negative", InsertDot, "-5", "-0.05"},
      {"dot: -12345", InsertDot, "-12345", "-123.45"},
  };
  for (const Case& c : cases) {
    char buf[32];
    std::strcpy(buf, c.input);
    EXPECT_EQ(c.fn(buf, sizeof buf), static_cast<int>(std::strlen(c.want))) << c.name;
    EXPECT_STREQ(buf, c.want) << c.name;
  }

  char count[32] = "1.15";
  EXPECT_EQ(GetJumunCount(count, sizeof count, 2), 115) << "through the text, not the double's truncation";
  EXPECT_STREQ(count, "115.000000");
  char grouped[32] = "1,234";
  EXPECT_EQ(GetJumunCount(grouped, sizeof grouped, 0), 1234);

  struct Nine {
    int value, width;
    const char* want;
  } const nines[] = {{123, 6, "000123"}, {-123, 6, "-00123"}, {0, 3, "000"}, {-7, 2, "-7"}};
  for (const Nine& n : nines) {
    char out[16];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(Get9Mode(out, n.value, n.width), n.width);
    EXPECT_EQ(std::string(out, n.width + 1), std::string(n.want) + "#") << "no terminator";
  }
}

TEST(Formatters, ResultsThatDoNotFitLeaveTheBufferUnchanged) {
  // The buffers sit inside a larger block, so a write past them would show.
  char block[16];
  auto reset = [&](const char* text, size_t capacity) {
    std::memset(block, '#', sizeof block);
    std::memcpy(block, text, std::strlen(text) + 1);
    return capacity;
  };
  int cap = static_cast<int>(reset("1234567", 8));
  EXPECT_EQ(InsertComma(block, cap), -1) << "\"1,234,567\" needs 10 bytes";
  EXPECT_EQ(std::string(block, sizeof block), std::string("1234567\0########", 16));
  cap = static_cast<int>(reset("7", 2));
  EXPECT_EQ(InsertDot(block, cap), -1);
  EXPECT_EQ(std::string(block, 4), std::string("7\0##", 4));
  cap = static_cast<int>(reset("1.5", 4));
  EXPECT_EQ(GetJumunCount(block, cap, 2), -1);
  EXPECT_EQ(std::string(block, 5), std::string("1.5\0#", 5));
  std::memset(block, '#', sizeof block);
  EXPECT_EQ(Get9Mode(block, 12345, 4), -1);
  EXPECT_EQ(Get9Mode(block, -123, 3), -1) << "the sign needs its own place";
  EXPECT_EQ(std::string(block, sizeof block), std::string(16, '#'));
  // An unterminated text is read no further than the capacity.
  std::memset(block, '9', sizeof block);
  EXPECT_EQ(InsertComma(block, 4), -1);
  EXPECT_EQ(std::string(block, sizeof block), std::string(16, '9'));
}

TEST(Formatters, SignMovesBeforeTheFirstDigit) {
  struct Case {
    const char* field;
    int pos;
    int want;
    const char* after;
  } const cases[] = {
      {"   123-", 6, 2, "  -123 "},
      {"   123 ", 6, 6, "   123 "},   // no sign: the position comes back
      {"      -", 6, 7, "       "},   // nothing else in the field
      {"123456-", 6, -1, "123456-"},  // no blank before the digits: unchanged
      {"   123-", 9, -1, "   123-"},  // a position outside the field
  };
  for (const Case& c : cases) {
    char field[8];
    std::memcpy(field, c.field, 8);
    EXPECT_EQ(ConvertSign(field, 7, c.pos), c.want) << c.field;
    EXPECT_EQ(std::string(field, 7), c.after) << c.field;
  }
}

TEST_F(DealpadTest, LookedUpSymbolsAndTheirNames) {
  LoadMaster();
  CODE_TABLE* future = CCodeTableMan::GetCodeRecord("IF2701", 1);
  ASSERT_NE(future, nullptr);
  char code[32] = "IF2701";
  char unknown[32] = "zz9999      ";
  char kind = 0;
  EXPECT_EQ(GetCategory("IF2701", kind), 1);
  EXPECT_EQ(kind, '4');
  EXPECT_EQ(GetCategory("zz9999", kind), 0);
  ASSERT_EQ(Frame().boxes.size(), 1u);
  EXPECT_EQ(Frame().boxes[0].text, "请输入商品代码.");
  EXPECT_EQ(Frame().boxes[0].style, static_cast<UINT>(MB_ICONSTOP | MB_TOPMOST));

  EXPECT_STREQ(GetJongmokName_Code(code), "IF2701 (IF2701)");
  EXPECT_STREQ(GetJongmokName_Code(unknown), "zz9999      ") << "the code itself, blanks kept";
  EXPECT_STREQ(GetJongmokName_CodeByShortCode(unknown), "zz9999");

  // Market kind '8': the record form accepts it, the looked-up form does not.
  const char saved = future->cInstKind;
  future->cInstKind = '8';
  EXPECT_EQ(IsIOCFOKJong(future), 1);
  EXPECT_EQ(IsIOCFOKJong(code), 0);
  future->cInstKind = '2';
  future->szReserved3[12] = '3';
  EXPECT_EQ(IsIOCFOKJong(future), 1);
  EXPECT_EQ(IsIOCFOKJong(code), 1);
  future->szReserved3[12] = '2';
  EXPECT_EQ(IsIOCFOKJong(code), 0);
  future->cInstKind = saved;
  future->szReserved3[12] = 0;
  EXPECT_EQ(IsIOCFOKJong(future), 0);
  EXPECT_EQ(IsIOCFOKJong(unknown), 0);
}

}  // namespace
