#include "formulacore/catalogue.h"
#include "formulacore/messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct MessageList : ::testing::Test {
  ErrorInfoList list = {};
  void TearDown() override { FreeErrorInfoList(&list); }
  std::string Text(int i) const { return list.records[i].text; }
};

TEST_F(MessageList, UnplacedMessagesSortFirstInTheirOrder) {
  ASSERT_EQ(0, AddErrorInfoAt(&list, 3, 5, 1, "w %d", 1));
  ASSERT_EQ(0, AddErrorInfo(&list, 0, "first"));
  ASSERT_EQ(0, AddErrorInfoAt(&list, 3, 5, 0, "e %s", "x"));
  ASSERT_EQ(0, AddErrorInfo(&list, 1, "second"));
  ASSERT_EQ(0, AddErrorInfoAt(&list, 1, 9, 7, "other"));
  EXPECT_EQ(0, list.records[1].line);
  EXPECT_EQ(2, list.records[1].column);
  EXPECT_EQ(2, list.errors);
  EXPECT_EQ(2, list.warnings);
  EXPECT_EQ(1, list.others);
  SortErrorInfoList(&list);
  const char* expected[] = {"first", "second", "other", "e x", "w 1"};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(expected[i], Text(i));
}

TEST_F(MessageList, GrowsBy64AndClears) {
  for (int i = 0; i < 65; ++i)
    ASSERT_EQ(0, AddErrorInfo(&list, 0, "%d", i));
  EXPECT_EQ(128, list.capacity);
  EXPECT_EQ("64", Text(64));
  ClearErrorInfoList(&list);
  EXPECT_EQ(0, list.count);
  EXPECT_EQ(0, list.errors);
  EXPECT_EQ(128, list.capacity);
}

TEST_F(MessageList, OverlongTextIsDroppedWithAnError) {
  ASSERT_EQ(0, AddErrorInfo(&list, 0, "kept"));
  std::string longText(65536, 'a');
  EXPECT_NE(0, AddErrorInfo(&list, 0, "%s", longText.c_str()));
  EXPECT_EQ(1, list.count);
  EXPECT_EQ(1, list.errors);
  longText.resize(65535);
  EXPECT_EQ(0, AddErrorInfoAt(&list, 1, 1, 0, "%s", longText.c_str()));
}

TEST(Catalogue, EndsAndLanguages) {
  const int languages[] = {kFormulaLangEnglish, kFormulaLangChinese, kFormulaLangJapanese,
                           kFormulaLangKorean};
  for (int language : languages) {
    SetFormulaLanguage(language);
    ASSERT_NE(nullptr, GetLangMessage(0));
    ASSERT_NE(nullptr, GetLangMessage(180));
    EXPECT_EQ(nullptr, GetLangMessage(181));
    EXPECT_EQ(nullptr, GetLangMessage(-1));
  }
  SetFormulaLanguage(kFormulaLangEnglish);
  EXPECT_STREQ("No Error", GetLangMessage(0));
  EXPECT_STREQ("The number of Plot/PlotBaseLines cannot exceed 99 in a formula.",
               GetLangMessage(180));
  EXPECT_STREQ("System Error:%s(%d).", GetLangMessage(137));
  // Chinese texts are stored in the code page: two bytes a character.
  EXPECT_EQ(6u, strlen(GetLangMessageIn(kFormulaLangChinese, 0)));
  EXPECT_EQ('\xCE', GetLangMessageIn(kFormulaLangChinese, 0)[0]);
  // Every language has its own texts.
  for (int other : {kFormulaLangJapanese, kFormulaLangKorean, kFormulaLangChinese})
    for (int n : {0, 170, 180})
      EXPECT_STRNE(GetLangMessageIn(kFormulaLangEnglish, n), GetLangMessageIn(other, n));
}

std::string Placeholders(const char* text) {
  std::string found;
  for (const char* p = text; *p; ++p)
    if (p[0] == '%' && p[1]) {
      found += p[1];
      ++p;
    }
  return found;
}

TEST(Catalogue, EveryLanguageHasTheEnglishPlaceholders) {
  const int languages[] = {kFormulaLangChinese, kFormulaLangJapanese, kFormulaLangKorean};
  for (int n = 0; n < kFormulaMessageCount; ++n) {
    std::string english = Placeholders(GetLangMessageIn(kFormulaLangEnglish, n));
    for (char c : english)
      ASSERT_TRUE(c == 'd' || c == 's') << n;
    for (int language : languages)
      EXPECT_EQ(english, Placeholders(GetLangMessageIn(language, n))) << n << " " << language;
  }
}

struct SyntaxReport : MessageList {
  std::string Report(const TokenDisplay* table, const char* text) {
    EXPECT_EQ(0, ReportSyntaxError(&list, table, 4, 7, text));
    const ErrorInfo& last = list.records[list.count - 1];
    EXPECT_EQ(0, last.kind);
    EXPECT_EQ(4, last.line);
    EXPECT_EQ(7, last.column);
    return last.text;
  }
};

TEST_F(SyntaxReport, ParserTextsBecomeCatalogueMessages) {
  SetFormulaLanguage(kFormulaLangEnglish);
  const std::string m171 = GetLangMessage(171), m172 = GetLangMessage(172);
  const TokenDisplay* d1 = Dialect1TokenDisplay();
  const TokenDisplay* d2 = Dialect2TokenDisplay();
  const struct {
    const TokenDisplay* table;
    const char* text;
    std::string expected;
  } cases[] = {
      {d1, "syntax error, unexpected TTHEN, expecting TSEMICOLON or TELSE",
       m171 + "`Then`" + m172 + "`;` `Else`"},
      {d1, "syntax error, unexpected TMOD", m171 + "`%`"},
      {d1, "syntax error, unexpected TNOSUCH, expecting TBDATE, TADD",
       m171 + "`TNOSUCH`" + m172 + "`BDate\t` `Add`"},
      {d2, "syntax error, unexpected TSTIME, expecting TINDEX", m171 + "`TSTIME`" + m172 + "`Index`"},
      {d2, "syntax error, unexpected TOPENINTEREST", m171 + "`OpenInt`"},
      {d1, "syntax error", GetLangMessage(173)},
      {d1, "", GetLangMessage(170)},
      {d1, nullptr, GetLangMessage(170)},
      {d1, "memory exhausted", "memory exhausted"},
      {d1, "100% odd %s %n", "100% odd %s %n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, Report(c.table, c.text)) << (c.text ? c.text : "(null)");
}

TEST(TokenList, AppendsBehindExistingText) {
  char out[32] = "head:";
  TranslateTokenList("TLPAREN or TRPAREN", Dialect1TokenDisplay(), out, sizeof out);
  EXPECT_STREQ("head:`(` `)`", out);
  char small[8] = "";
  TranslateTokenList("TADD TADD TADD", Dialect1TokenDisplay(), small, sizeof small);
  EXPECT_STREQ("`Add` `", small);
}

}  // namespace

namespace {

TEST(TokenNames, QuotesAreStrippedOnlyFromPlainQuotedNames) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"\"then\"", "then"},        {"\"a\\\\b\"", "a\\b"},      {"TTHEN", "TTHEN"},
      {"\"it's\"", "\"it's\""},    {"\"a,b\"", "\"a,b\""},      {"\"a\\nb\"", "\"a\\nb\""},
      {"\"open", "\"open"},        {"", ""},                    {"\"\"", ""},
  };
  for (const auto& c : cases) {
    char out[32];
    memset(out, 'Z', sizeof out);
    size_t length = StripTokenQuotes(c.name, out);
    EXPECT_STREQ(c.expected, out) << c.name;
    EXPECT_EQ(strlen(c.expected), length) << c.name;
    EXPECT_EQ(length, StripTokenQuotes(c.name, nullptr)) << c.name;
  }
}

}  // namespace
