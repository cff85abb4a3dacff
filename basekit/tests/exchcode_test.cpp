// Symbol keys and the exchange tests of order screens.
#include <cstring>
#include <string>

#include "kittest.h"

namespace kittest {
namespace {

TEST(ExchangeCodeTest, KeysRoundTripInBothOrders) {
  for (int codeFirst : {1, 0}) {
    const CString key = MergeJongExchangeCode("ag2506", "SHFE", codeFirst);
    ASSERT_EQ(key.GetLength(), JONG_KEY_LENGTH);
    if (codeFirst)
      EXPECT_EQ(std::string(key.GetString()), std::string("ag2506") + std::string(25, ' ') + "SHFE     ");
    else
      EXPECT_EQ(std::string(key.GetString()), std::string("SHFE     ") + "ag2506" + std::string(25, ' '));
    CString code, exchange;
    EXPECT_TRUE(SeparateJongExchangeCode(key, code, exchange, codeFirst));
    EXPECT_EQ(code, "ag2506");
    EXPECT_EQ(exchange, "SHFE");
  }
}

TEST(ExchangeCodeTest, FieldsAreCutToTheirWidthsAndShortKeysRefused) {
  const CString key = MergeJongExchangeCode("c", "ABCDEFGHIJ", 1);
  CString code, exchange;
  ASSERT_TRUE(SeparateJongExchangeCode(key, code, exchange, 1));
  EXPECT_EQ(exchange, "ABCDEFGHI");
  const CString longCode = MergeJongExchangeCode(std::string(40, 'x').c_str(), nullptr, 1);
  ASSERT_EQ(longCode.GetLength(), JONG_KEY_LENGTH);
  SeparateJongExchangeCode(longCode, code, exchange, 1);
  EXPECT_EQ(code.GetLength(), JONG_KEY_CODE_LENGTH);
  EXPECT_TRUE(exchange.IsEmpty());  // nine blanks
  // A double-byte character that would straddle the end of the field is left out whole.
  const std::string wide = std::string(30, 'x') + "中";
  const CString cut = MergeJongExchangeCode(wide.c_str(), "DCE", 1);
  EXPECT_EQ(cut[30], ' ');
  EXPECT_EQ(std::string(cut.GetString()).substr(31, 3), "DCE");

  code = "old";
  exchange = "old";
  EXPECT_FALSE(SeparateJongExchangeCode(std::string(39, 'k').c_str(), code, exchange, 1));
  EXPECT_TRUE(code.IsEmpty());
  EXPECT_TRUE(exchange.IsEmpty());
  EXPECT_FALSE(SeparateJongExchangeCode(nullptr, code, exchange, 1));
  EXPECT_FALSE(SeparateJongExchangeCode(MergeJongExchangeCode("", "SHFE", 1), code, exchange, 1));
  EXPECT_EQ(exchange, "SHFE");
}

TEST(ExchangeCodeTest, OnlyTheTwoShanghaiExchangesAreShanghaiType) {
  struct {
    const char* exchange;
    BOOL shanghai;
  } cases[] = {{"SHFE", TRUE}, {"INE", TRUE},  {"SHFE     ", TRUE}, {" INE ", TRUE}, {"", FALSE},
               {"SH", FALSE},  {"S", FALSE},   {"IN", FALSE},       {"DCE", FALSE}, {"CZCE", FALSE},
               {"SHFEX", FALSE}, {"shfe", FALSE}, {"GFEX", FALSE},  {"   ", FALSE}};
  for (const auto& c : cases) EXPECT_EQ(IsShanghaiType(c.exchange), c.shanghai) << "'" << c.exchange << "'";
  EXPECT_FALSE(IsShanghaiType(nullptr));
}

TEST(ExchangeCodeTest, OrderModificationAndPriceSteppingDependOnTheExchange) {
  struct {
    const char* exchange;
    BOOL modify, step;
  } cases[] = {{"SHFE", TRUE, FALSE}, {"SSE_", FALSE, TRUE}, {"szse", FALSE, TRUE}, {"SSE_     ", FALSE, TRUE},
               {"", FALSE, TRUE},     {"         ", FALSE, TRUE}, {"XSTC", TRUE, TRUE}, {"hstc", TRUE, TRUE},
               {"XJKT", TRUE, TRUE},  {"CFFEX", TRUE, FALSE}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsAbleModifyOrderItem(c.exchange), c.modify) << c.exchange;
    EXPECT_EQ(IsAbleUpDownPrice(c.exchange, nullptr), c.step) << c.exchange;
  }
}

TEST(ExchangeCodeTest, ASymbolRecordDecidesPriceStepping) {
  // The symbol master's instrument record: exchange at 62 (9 bytes), instrument kind at 420.
  char record[553];
  auto fill = [&](const char* exchange, char kind) {
    std::memset(record, ' ', sizeof(record));
    std::memset(record + 62, 0, 9);
    std::memcpy(record + 62, exchange, std::strlen(exchange));
    record[420] = kind;
  };
  fill("SZSE", '4');
  EXPECT_TRUE(IsAbleUpDownPrice("SHFE", record));  // the record's exchange counts
  fill("SHFE", '6');
  EXPECT_FALSE(IsAbleUpDownPrice("SSE_", record));
  fill("", 'L');
  EXPECT_FALSE(IsAbleUpDownPrice("SSE_", record));
  fill("", '5');
  EXPECT_FALSE(IsAbleUpDownPrice("", record));
  fill("", '4');
  EXPECT_TRUE(IsAbleUpDownPrice("SHFE", record));
}

TEST(ExchangeCodeTest, OrderNumbersCompareByValue) {
  char a[] = "0000012345xx";
  char b[] = "12345";
  char c[] = "123456";
  EXPECT_TRUE(IsSameOrderNo(a, 10, b, 5));
  EXPECT_TRUE(IsSameOrderNo(a, 12, b, 5));
  EXPECT_FALSE(IsSameOrderNo(a, 10, c, 6));
  EXPECT_TRUE(IsSameOrderNo(a, 10, c, 5));  // only the first bytes count
  EXPECT_TRUE(IsSameOrderNo(a, 0, nullptr, 3));
  EXPECT_EQ(GetOrderNumStr(-42), "-42");
}

}  // namespace
}  // namespace kittest
