// Number and text conversions.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "kittest.h"

namespace kittest {
namespace {

using ConvertTest = KitTest;

TEST_F(ConvertTest, DoublesToText) {
  struct {
    double x;
    int decimals, grouped;
    const char* text;
  } cases[] = {
      {2.675, 2, 0, "2.67"},  // the nearest double lies just below 2.675
      {2.6751, 2, 0, "2.68"},
      {-0.001, 2, 0, "-0.00"},
      {1234567.5, 0, 1, "1,234,568"},
      {1234567.5, 0, 0, "1234568"},
      {-1234567.891, 2, 1, "-1,234,567.89"},
      {999.999, 2, 1, "1,000.00"},
      {999.994, 2, 1, "999.99"},
      {0.5, 0, 0, "1"},
      {-2.5, 0, 0, "-3"},
      {3.14159, 4, 0, "3.1416"},
      {0.000001, 6, 0, "0.000001"},
      {12.0, -1, 0, "12"},
      {1e20, 0, 1, "100,000,000,000,000,000,000"},
      {1e18, 0, 1, "1,000,000,000,000,000,000"},
      {123456789012345678.0, 0, 1, "123,456,789,012,345,680"},  // the nearest double
      {0.5, 20, 0, "0.50000000000000000000"},  // zeros past the 17th digit
      {std::numeric_limits<double>::quiet_NaN(), 2, 0, "0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(ConvertDoubleToString(c.x, c.decimals, c.grouped), c.text) << c.x;
    EXPECT_STREQ(GetDisplayPriceString(c.x, c.decimals, c.grouped), c.text) << c.x;
  }
  EXPECT_STREQ(ConvComma(1234567.5), "1,234,568");
  EXPECT_STREQ(ConvLongToString(123456789, 2), "1,234,567.89");
  EXPECT_STREQ(ConvLongToString(-5, 3), "-0.005");
  EXPECT_STREQ(CvtDblValidValueToStr(12.5, 4), "12.5");
  EXPECT_STREQ(CvtDblValidValueToStr(12.0, 4), "12");
  EXPECT_STREQ(CvtDblValidValueToStr(120.0, 0), "120");
}

TEST_F(ConvertTest, NumberTextsRegrouped) {
  struct {
    const char* text;
    int decimals;
    const char* grouped;
  } texts[] = {
      {"1234567.891", 2, "1,234,567.89"}, {"-1234.5", 0, "-1,235"}, {" 12 ", 1, "12.0"},
      {"1,234", 0, "1,234"},             {"+99", 0, "99"},          {"abc", 2, "abc"},
  };
  for (const auto& c : texts) EXPECT_STREQ(ConvComma(CString(c.text), c.decimals), c.grouped) << c.text;

  struct {
    const char* field;
    int length, keepSign;
    const char* grouped;
  } fields[] = {
      {"  1234567.25  ", 14, 0, "1,234,567.25"}, {"-0012345", 8, 1, "-12,345"}, {"-0012345", 8, 0, "12,345"},
      {"+1234xxxx", 5, 1, "+1,234"},             {"12345\0" "999", 9, 0, "12,345"},
  };
  for (const auto& c : fields) {
    char buffer[32];
    std::memcpy(buffer, c.field, static_cast<size_t>(c.length));
    EXPECT_STREQ(ConvComma(buffer, c.length, c.keepSign), c.grouped) << c.field;
  }
  EXPECT_STREQ(ReConvComma("1,234,567.5"), "1234567.5");
}

TEST_F(ConvertTest, FixedWidthNumbers) {
  struct {
    LONG value;
    UINT width, zeros;
    const char* text;
  } longs[] = {{12, 5, 1, "00120"}, {123456, 4, 0, "3456"}, {-5, 4, 0, "00-5"}, {7, 3, 9, "000"}, {0, 0, 0, ""}};
  for (const auto& c : longs) EXPECT_STREQ(GetNumberString(c.value, c.width, c.zeros), c.text) << c.value;

  struct {
    double x;
    UINT width, decimals;
    int keepPoint;
    const char* text;
  } doubles[] = {
      {-12, 5, 0, 0, "-0012"}, {12.346, 6, 2, 1, "012.35"}, {12.346, 6, 2, 0, "001235"},
      {2.675, 5, 2, 1, "02.67"},  // half a unit added, then cut: as ConvertDoubleToString
      {12345.6, 4, 1, 0, ""},  {0.5, 3, 0, 0, "001"},
  };
  for (const auto& c : doubles)
    EXPECT_STREQ(GetNumberString(c.x, c.width, c.decimals, c.keepPoint), c.text) << c.x;

  struct {
    LONG value;
    UINT width;
    int showPlus;
    const char* text;
  } signs[] = {{-12, 5, 0, "-0012"}, {12, 5, 1, "+0012"}, {12, 5, 0, "00012"}, {0, 3, 1, "000"}, {5, 0, 1, ""}};
  for (const auto& c : signs) EXPECT_STREQ(GetLongSignString(c.value, c.width, c.showPlus), c.text) << c.value;

  struct {
    double x;
    UINT intWidth, decimals;
    int showPlus;
    const char* text;
  } signed_[] = {{3.14159, 3, 2, 1, "+003.14"}, {-3.14159, 3, 2, 1, "-003.14"}, {3.5, 2, 0, 0, "04"},
                 {1234.5, 2, 1, 0, "1234.5"}};
  for (const auto& c : signed_) EXPECT_STREQ(GetSignString(c.x, c.intWidth, c.decimals, c.showPlus), c.text) << c.x;
  EXPECT_STREQ(GetErrSignString(3, 2, 1), "+000.00");
  EXPECT_STREQ(GetErrSignString(2, 0, 0), "00.");

  EXPECT_DOUBLE_EQ(CalcDoubleValidNumber(1.23456), 1.235);
  EXPECT_DOUBLE_EQ(CalcDoubleValidNumber(-1.23456), -1.235);
  EXPECT_DOUBLE_EQ(CalcDoubleValidNumberN(1.23456, 2), 1.235);
  EXPECT_DOUBLE_EQ(CalcDoubleValidNumberN(1.23456, 0), 1.2);
}

TEST_F(ConvertTest, UnitsFromTheLanguageResources) {
  struct {
    double x;
    STRING_UNIT unit;
    const char* text;
  } uint[] = {
      {2.5e9, STRUNIT_HUNDRED_MILLION, "25亿"}, {5e8, STRUNIT_HUNDRED_MILLION, "500,000,000"},
      {3.4e7, STRUNIT_MILLION, "34百万"},       {2e6, STRUNIT_TEN_THOUSAND, "200万"},
      {2e6, STRUNIT_THOUSAND, "2,000千"},       {1500, STRUNIT_SHARE, "1,500股"},
      {12.346, STRUNIT_PERCENT, "12.35%"},      {99, STRUNIT_CURRENCY, "99元"},
      {1, STRUNIT_AUTO, ""},
  };
  for (const auto& c : uint) EXPECT_STREQ(GetStringUint(c.x, c.unit, 1), c.text) << c.x;
  struct {
    double x;
    STRING_UNIT unit;
    const char* text;
  } display[] = {
      {-2.5e9, STRUNIT_AUTO, "-25亿"}, {5e7, STRUNIT_AUTO, "50百万"}, {5e5, STRUNIT_AUTO, "50万"},
      {5e4, STRUNIT_AUTO, "50千"},     {5000, STRUNIT_AUTO, "5,000"},  {5000, STRUNIT_THOUSAND, "5千"},
      {999, STRUNIT_THOUSAND, "999"},  {5e9, STRUNIT_SHARE, "5,000,000,000"},
  };
  for (const auto& c : display) EXPECT_STREQ(GetDisplayUnitString(c.x, c.unit, 1), c.text) << c.x;
  EXPECT_STREQ(GetCallCenter(), "400-820-8888");
  EXPECT_STREQ(GetExtractSubString(61156, 2, '|'), "万");
  EXPECT_STREQ(GetExtractSubString(61156, 9, '|'), "");

  AfxSetResourceHandle(nullptr);  // without resources the delivered Chinese units
  EXPECT_STREQ(GetStringUint(2.5e9, STRUNIT_HUNDRED_MILLION, 0), "25亿");
}

TEST_F(ConvertTest, TextsToNumbers) {
  const double q = static_cast<double>(0.1f);
  struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},          {".5", 5},              {"1,234.5", 1234 + 5 * q},  {"-12", -12},
      {"+12", 12},      {" 42 ", 42},           {"1a2", 102},              {"1.2.3", 1 + 2 * q + 3 * q * q},
      {"-0.25", -(2 * q + 5 * q * q)},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ConvertStringToDouble(c.text), c.value) << c.text;
  char field[] = "  12.5xx";
  EXPECT_DOUBLE_EQ(ConvertTrimStrToDouble(field, 6), 12 + 5 * q);

  struct {
    const char* text;
    BOOL numeric, floating;
    double value;
  } checks[] = {
      {"+12.5", FALSE, TRUE, 12.5}, {" -42 ", TRUE, TRUE, -42}, {"123", TRUE, TRUE, 123},
      {"1.2.3", FALSE, FALSE, 0},   {"-", FALSE, FALSE, 0},     {".", FALSE, FALSE, 0},
      {".5", FALSE, FALSE, 0},      {"5.", FALSE, TRUE, 5},      {"1e5", FALSE, FALSE, 0},
      {"", FALSE, FALSE, 0},        {"99999999999", TRUE, TRUE, 99999999999.0},
  };
  for (const auto& c : checks) {
    double out = -1;
    EXPECT_EQ(CheckMinusNumeric(c.text, out), c.numeric) << c.text;
    if (c.numeric) {
      EXPECT_DOUBLE_EQ(out, c.value) << c.text;
    } else {
      EXPECT_EQ(out, -1) << "untouched: " << c.text;
    }
    out = -1;
    EXPECT_EQ(CheckMinusFloat(c.text, out), c.floating) << c.text;
    if (c.floating) {
      EXPECT_DOUBLE_EQ(out, std::fmin(c.value, 1e10)) << c.text;
    }
  }
  double out = 0;
  EXPECT_TRUE(CheckMinusFloat("-99999999999.5", out));
  EXPECT_EQ(out, -1e10);
}

// A field read in place gives what the conversion of its trimmed text gives, to the bit,
// for padded, signed, malformed and overlong fields alike.
TEST_F(ConvertTest, FieldsReadInPlaceAsTheirTrimmedText) {
  const double q = static_cast<double>(0.1f);
  const std::string nines(400, '9');
  struct {
    std::string field;
    int width;
    double value;
  } cases[] = {
      {"", 0, 0},
      {"        ", 8, 0},
      {"  42    ", 8, 42},
      {"\t-12\r\n", 6, -12},
      {"+12", 3, 12},
      {"- 12", 4, -12},                            // blanks after the sign
      {"-", 1, -0.0},
      {"  -   ", 6, -0.0},
      {"1e5", 3, 105},                             // no exponents: a letter is a 0
      {"1.5e-3", 6, 1 + 5 * q + 3 * q * q * q * q},
      {"abc", 3, 0},
      {"12 34", 5, 12034},                         // a blank inside is a 0
      {".5", 2, 5},                                // the first byte is taken for a sign
      {"1,234.5", 7, 1234 + 5 * q},
      {"1..2", 4, 1 + 2 * q},
      {std::string("12\0 99", 6), 6, 12},          // a terminator ends the field
      {"12345", 3, 123},                           // the width ends it
      {"\xb6\xfe" "12", 4, 12},                    // double-byte text: the lead byte is a sign
      {"70010.5         ", 16, 70010 + 5 * q},
      {"12345678901234567890", 20, 12345678901234567890.0},
      {"0.00000000000000000001", 22, std::pow(q, 20)},
      {nines, 400, std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : cases) {
    const double got = ConvertFieldToDouble(c.field.data(), c.width);
    std::string text(c.field.data(), ::strnlen(c.field.data(), static_cast<size_t>(c.width)));
    const size_t begin = text.find_first_not_of(" \t\n\v\f\r");
    text = begin == std::string::npos ? "" : text.substr(begin, text.find_last_not_of(" \t\n\v\f\r") - begin + 1);
    const double viaText = ConvertStringToDouble(CString(text.c_str()));
    EXPECT_EQ(std::memcmp(&got, &viaText, sizeof got), 0) << c.field << ": " << got << " against " << viaText;
    EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << c.field;
    if (std::isinf(c.value)) EXPECT_EQ(got, c.value) << c.field;
    else EXPECT_NEAR(got, c.value, std::fabs(c.value) * 1e-12) << c.field;
  }
  EXPECT_EQ(ConvertFieldToDouble(nullptr, 8), 0);
  EXPECT_EQ(ConvertFieldToDouble("12", -1), 0);
}

TEST_F(ConvertTest, FixedWidthFields) {
  char a[] = " -123xyz";
  char b[] = "0000012345";
  char c[] = "12 45";
  char d[] = "99999999999";
  EXPECT_EQ(atoin(a, 5), -123);
  EXPECT_EQ(atoin(b, 7), 12);
  EXPECT_EQ(atoin(d, 11), 2147483647);
  EXPECT_EQ(atouln(b, 10), 12345u);
  EXPECT_EQ(atouln(c, 5), 0u);  // not all digits
  EXPECT_EQ(atouln(c, 2), 12u);

  struct {
    LONG value;
    short n;
    const char* digits;
  } cases[] = {{123, 5, "00123"}, {123456, 3, "456"}, {0, 2, "00"}, {-42, 5, "-0042"}};
  for (const auto& t : cases) {
    char out[8];
    std::memset(out, '#', sizeof(out));
    itoan(t.value, out, t.n);
    EXPECT_EQ(std::string(out, t.n), t.digits) << t.value;
    EXPECT_EQ(out[t.n], '#') << "no terminator is written";
    EXPECT_EQ(atoin(out, t.n), t.value % static_cast<LONG>(std::pow(10, t.n)));
  }
  char out[6] = "#####";
  ultoan(4000000000u, out, 4);
  EXPECT_EQ(std::string(out, 5), "0000#");

  EXPECT_EQ(HexToDec("1aF", 3), 0x1AF);
  EXPECT_EQ(HexToDec("-ff", 3), -255);
  EXPECT_EQ(HexToDec("10zz", 4), 16);
  EXPECT_EQ(HexToDec("ffff", 2), 255);

  EXPECT_TRUE(IsDoubleNormal2(1.5));
  EXPECT_FALSE(IsDoubleNormal2(DBL_MAX));
  EXPECT_FALSE(IsDoubleNormal2(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(IsDoubleNormal2(std::numeric_limits<double>::quiet_NaN()));
}

TEST_F(ConvertTest, ComparisonsWithinTheTolerance) {
  struct {
    double a, b;
    int decimals;
    BOOL equal, greater, less;
  } cases[] = {
      {1.0, 1.001, 2, FALSE, TRUE, FALSE},  {1.0, 1.0004, 2, TRUE, FALSE, FALSE},
      {1.0, 0.999, 2, FALSE, FALSE, TRUE},  {1.0, 1.00004, 3, TRUE, FALSE, FALSE},
      {1.0, 1.00006, 3, FALSE, TRUE, FALSE}, {1.0, 1.000004, 4, TRUE, FALSE, FALSE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gIsEqual(c.a, c.b, c.decimals), c.equal) << c.b;
    EXPECT_EQ(gIsGreaterThan(c.a, c.b, c.decimals), c.greater) << c.b;
    EXPECT_EQ(gIsLessThan(c.a, c.b, c.decimals), c.less) << c.b;
    EXPECT_EQ(gIsGreaterThanEqual(c.a, c.b, c.decimals), c.greater || c.equal) << c.b;
    EXPECT_EQ(gIsLessThanEqual(c.a, c.b, c.decimals), c.less || c.equal) << c.b;
  }
}

TEST_F(ConvertTest, FieldTextByTrimRule) {
  using T = FieldTrim;
  const std::string mixed(" a b \t\0zz", 9);  // blanks at both ends, a NUL before the width
  const std::string padded("ab \0c  ", 7);    // a NUL inside, blanks after it
  struct {
    std::string field;
    int width;
    FieldTrim trim;
    std::string text;
  } cases[] = {
      {mixed, 9, T::None, " a b \t"},
      {mixed, 9, T::TrailingSpaces, " a b \t"},  // the tab ends the cut
      {mixed, 9, T::TrailingWhiteSpace, " a b"},
      {mixed, 9, T::Spaces, "a b \t"},
      {mixed, 9, T::WhiteSpace, "a b"},
      {mixed, 9, T::TrailingPadding, mixed},  // it reads past a NUL to the width
      {padded, 7, T::TrailingSpaces, "ab"},
      {padded, 7, T::TrailingPadding, std::string("ab \0c", 5)},
      {std::string("ab  \0\0", 6), 6, T::TrailingPadding, "ab"},
      {"abcdef", 3, T::None, "abc"},  // no NUL: the width ends it
      {"abc  ", 4, T::TrailingSpaces, "abc"},
      {"    ", 4, T::Spaces, ""},
      {"    ", 4, T::TrailingPadding, ""},
      {"\xd5\xc5\xc8\xfd  ", 6, T::TrailingSpaces, "\xd5\xc5\xc8\xfd"},
      {"abc", 0, T::None, ""},
      {"abc", -1, T::WhiteSpace, ""},
  };
  for (const auto& c : cases) {
    const CString text = FieldText(c.field.data(), c.width, c.trim);
    EXPECT_EQ(std::string(text.GetString(), static_cast<size_t>(text.GetLength())), c.text)
        << "rule " << static_cast<int>(c.trim) << " width " << c.width;
  }
  EXPECT_STREQ(FieldText(nullptr, 8, T::Spaces), "");
}

TEST_F(ConvertTest, Trimming) {
  EXPECT_STREQ(LeftTrim("  ab "), "ab ");
  EXPECT_STREQ(RightTrim("  ab "), "  ab");
  EXPECT_STREQ(LeftTrim("   "), "   ");
  EXPECT_STREQ(RightTrim("   "), "   ");
  EXPECT_STREQ(GetTrimString("ab \t\r\n"), "ab");

  struct {
    const char* text;
    BYTE ch;
    const char* left;
    const char* right;
    const char* all;
  } cases[] = {
      {"00120300", '0', "120300", "001203", "123"},
      // 0x81 0x40 is one character whose trail byte is '@': it stays whole.
      {"@\x81@x@", '@', "\x81@x@", "@\x81@x", "\x81@x"},
      {"\xA1\xA1x\xA1", 0xA1, "x\xA1", "\xA1\xA1x", "x"},
  };
  for (const auto& c : cases) {
    CString left(c.text), right(c.text), all(c.text);
    TrimLeft(left, c.ch);
    TrimRight(right, c.ch);
    TrimAll(all, c.ch);
    EXPECT_STREQ(left, c.left) << c.text;
    EXPECT_STREQ(right, c.right) << c.text;
    EXPECT_STREQ(all, c.all) << c.text;
  }

  struct {
    const char* text;
    const char* all;
    const char* left;
    const char* right;
  } spaces[] = {
      {"　中　文　", "中文", "中　文　", "　中　文"},
      // One ASCII character first: the full-width spaces are still found as characters.
      {"a　b　", "ab", "a　b　", "a　b"},
      // 0xA1 0xA2 (、) shares its lead byte with the space and is kept.
      {"　、　", "、", "、　", "　、"},
  };
  for (const auto& c : spaces) {
    CString all(c.text), left(c.text), right(c.text);
    TrimKoreanSpaceAll(all);
    TrimKoreanSpaceLeft(left);
    TrimKoreanSpaceRight(right);
    EXPECT_STREQ(all, c.all) << c.text;
    EXPECT_STREQ(left, c.left) << c.text;
    EXPECT_STREQ(right, c.right) << c.text;
  }
}

TEST_F(ConvertTest, TextShapes) {
  EXPECT_TRUE(IsStringAvailable(" \t x"));
  EXPECT_FALSE(IsStringAvailable(" \t "));
  EXPECT_FALSE(IsStringAvailable(nullptr));
  EXPECT_TRUE(IsKoreanString("ab中", 0));
  EXPECT_FALSE(IsKoreanString("ab中", 2));
  EXPECT_FALSE(IsKoreanString("abc", 0));

  struct {
    const char* text;
    UINT max;
    int ellipsis;
    const char* shortened;
  } shorts[] = {{"abcdef", 10, 1, "abcdef"}, {"abcdef", 6, 1, "abcdef"}, {"abcdef", 4, 1, "abcd..."},
                {"abcdef", 4, 0, "abcd"},    {"中文字", 3, 1, "中..."},    {"中文字", 4, 0, "中文"}};
  for (const auto& c : shorts) EXPECT_STREQ(GetShortString(c.text, c.max, c.ellipsis), c.shortened) << c.text;

  struct {
    const char* text;
    UINT width;
    const char* fitted;
  } widths[] = {{"abcdefgh", 6, "abc..."}, {"ab", 4, "ab  "}, {"abcd", 4, "a..."}, {"中文字", 6, "中..."},
                {"中文字典", 7, "中文..."}, {"abc", 2, "..."}};
  for (const auto& c : widths) EXPECT_STREQ(GetNString(c.text, c.width), c.fitted) << c.text;

  struct {
    const char* digits;
    const char* dashed;
  } phones[] = {{"1", "1"},
                {"12", "1-2"},
                {"1234", "1-2-34"},
                {"1234567", "1-23-4567"},
                {"021234567", "02-123-4567"},
                {"0212345678", "02-1234-5678"},
                {"01012345678", "010-1234-5678"}};
  for (const auto& c : phones) EXPECT_STREQ(GetTelNoString(c.digits), c.dashed) << c.digits;

  CString account("12345");
  EXPECT_EQ(InsertDash(account), 5);
  EXPECT_STREQ(account, "12345");

  // 0x81 0x61 is one character whose trail byte is 'a': case changes leave it alone.
  CString mixed("ab\x81" "aCd中");
  TivMakeUpper(mixed);
  EXPECT_STREQ(mixed, "AB\x81" "aCD中");
  TivMakeLower(mixed);
  EXPECT_STREQ(mixed, "ab\x81" "acd中");

  EXPECT_EQ(GetLongChar(345), '3');
  EXPECT_EQ(GetLongChar(-3), ' ');
  EXPECT_STREQ(GetOrderNumStr(-17), "-17");
  struct {
    const char* price;
    int decimals;
  } prices[] = {{"12.345  ", 3}, {"12", 0}, {"0.5", 1}, {"1.", 0}, {"", 0}};
  for (const auto& c : prices) EXPECT_EQ(GetDecimalByPrice(c.price), c.decimals) << c.price;
  EXPECT_EQ(GetDecimalByPrice(nullptr), 0);
}

}  // namespace
}  // namespace kittest
