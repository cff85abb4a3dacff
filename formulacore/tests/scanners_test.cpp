/*
 * Runs the formula scanner over short texts in its four grammars and compares the results as plain
 * strings. A ScanRun owns the scanner state and the lists it fills: Run opens a text and calls
 * Step until the code is 0, Step records each token with its place, and Tokens(), Places() and
 * Messages() join what was collected. Tables of ScanCase rows go through RunCases, which gives
 * each row a fresh ScanRun so that no flag or depth carries over. Other tests call Step
 * themselves, to switch texts, set the stop flag or change flags between tokens.
 */
#include "formulacore/scanners.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formulacore/catalogue.h"
#include "formulacore/messages.h"
#include "formulacore/records.h"

namespace {

// One text scanned to its end: its tokens as "NAME(text)" and their places as
// "line,column-line,column/offset-offset", its messages as "number@line,column" (a warning
// with a leading w).
struct ScanRun {
  ErrorInfoList messages = {};
  BlockList strings = {};
  PtrList values = {};
  LexState lex;
  std::vector<std::string> tokens;
  std::vector<std::string> places;
  std::vector<int> codes;

  // The lex state goes on writing into these members through pointers, so a ScanRun must not be
  // copied: the copy would report into the first object's lists, and both destructors would free
  // the same memory.
  ScanRun() { InitLexState(&lex, &messages, &strings, &values); }
  // Texts still open are released here, so a test that only calls Run has no buffer to delete.
  ~ScanRun() {
    FreeScanBuffers(&lex);
    FreePtrList(&values);
    FreeBlockList(&strings);
    FreeErrorInfoList(&messages);
  }

  // Scans to the end; `flags` are set before the first token only.
  void Run(FormulaScanner scanner, const std::string& text, uint32_t flags = 0) {
    // The length takes in the NUL that c_str() adds. A failed ASSERT leaves only Run, and the
    // calling test goes on to its comparisons.
    ASSERT_NE(nullptr, ScanBytes(&lex, text.c_str(), int32_t(text.size()) + 1));
    lex.flags = flags;
    // A token takes at least one byte, so n bytes give at most n tokens and then the end. For "x
    // b", n is 3 and five steps are allowed where three are needed; a scanner stuck in one place
    // fails here instead of looping forever.
    for (int guard = 0; guard <= int(text.size()) + 1; ++guard)
      if (!Step(scanner))
        return;
    FAIL() << "the scanner does not reach the end";
  }

  // Adds `flags` to those already set, scans one token and records it. False means code 0, which a
  // stopped scan gives as well as the end of the text.
  bool Step(FormulaScanner scanner, uint32_t flags = 0) {
    lex.flags |= flags;
    // A pointer that no record can have: if the scanner left the value untouched at the end, the
    // null check below would fail.
    SemanticValue* value = reinterpret_cast<SemanticValue*>(1);
    TokenLocation at = {};
    int code = ScanFormulaToken(scanner, &value, &at, &lex);
    if (code == 0) {
      EXPECT_EQ(nullptr, value);
      return false;
    }
    EXPECT_EQ(code, value->token);
    EXPECT_EQ(at.firstLine, value->line);
    EXPECT_EQ(at.firstColumn, value->column);
    const char* name = FormulaTokenName(scanner, code);
    std::string token = name ? name : "?" + std::to_string(code);
    // A token without text shows its bare name, while an empty string shows as TCONSTSTR(), so the
    // two cases stay apart in the expected strings.
    if (value->text)
      token += "(" + std::string(value->text, size_t(value->textLength)) + ")";
    tokens.push_back(token);
    codes.push_back(code);
    // Six numbers of at most 11 characters, five separators and the NUL come to 72 bytes, so a
    // place always fits.
    char place[80];
    snprintf(place, sizeof place, "%d,%d-%d,%d/%d-%d", at.firstLine, at.firstColumn, at.lastLine,
             at.lastColumn, at.firstOffset, at.lastOffset);
    places.push_back(place);
    return true;
  }

  std::string Tokens() const { return Join(tokens); }
  std::string Places() const { return Join(places); }

  std::string Messages() const {
    std::vector<std::string> out;
    for (int i = 0; i < messages.count; ++i) {
      const ErrorInfo& m = messages.records[i];
      out.push_back((m.kind == 1 ? "w" : "") + std::to_string(MessageNumber(m.text)) + "@" +
                    std::to_string(m.line) + "," + std::to_string(m.column));
    }
    return Join(out);
  }

  static std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
      out += (out.empty() ? "" : " ") + item;
    return out;
  }

  // Whether the text is the catalogue text with its %s and %d filled.
  static bool Fills(const char* pattern, const char* text) {
    if (*pattern == '\0')
      return *text == '\0';
    if (pattern[0] == '%' && (pattern[1] == 's' || pattern[1] == 'd')) {
      // Tries each length the filled-in part can have, from empty upwards, and goes on when the
      // rest does not match. With "%s b" against "x b", the empty fill fails at x and the fill "x"
      // succeeds. For %d the search ends at the first character that is not a digit.
      for (const char* t = text;; ++t) {
        if (Fills(pattern + 2, t))
          return true;
        if (*t == '\0' || (pattern[1] == 'd' && (*t < '0' || *t > '9')))
          return false;
      }
    }
    // The pattern has not ended here, so a text that has ended differs from it and the recursion
    // stops before reading past the NUL.
    return *pattern == *text && Fills(pattern + 1, text + 1);
  }
  // Finds the number of a message by its text. The lowest number whose pattern fits wins, so a
  // catalogue text general enough to fit another message would hide a later one; -1 means that
  // none fits.
  static int MessageNumber(const char* text) {
    for (int n = 1; n < kFormulaMessageCount; ++n)
      if (Fills(GetLangMessage(n), text))
        return n;
    return -1;
  }
};

struct ScanCase {
  const char* what;
  FormulaScanner scanner;
  const char* text;
  // Expected tokens and messages are separated by single blanks, as Join writes them; an empty
  // string means there are none.
  const char* tokens;
  const char* messages;
  uint32_t flags;
};

void RunCases(const ScanCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const ScanCase& c = cases[i];
    SCOPED_TRACE(c.what);
    ScanRun run;
    run.Run(c.scanner, c.text, c.flags);
    // One side is a std::string, so this compares characters, not pointers.
    EXPECT_EQ(c.tokens, run.Tokens());
    EXPECT_EQ(c.messages, run.Messages());
  }
}

constexpr FormulaScanner kOS = kScanOtherStatement;
constexpr FormulaScanner kOE = kScanOtherExpression;
constexpr FormulaScanner kQS = kScanQStatement;
constexpr FormulaScanner kQE = kScanQExpression;

TEST(FormulaScanner, PlacesCountBytesLinesAndOffsets) {
  struct {
    FormulaScanner scanner;
    const char* text;
    const char* places;
  } cases[] = {
      {kOS, "x = 5;", "1,1-1,1/0-0 1,3-1,3/2-2 1,5-1,5/4-4 1,6-1,6/5-5"},
      // Every newline form counts once; a tab is one column.
      {kQS, "ab\r\nc\rd\n\tee", "1,1-1,2/0-1 2,1-2,1/4-4 3,1-3,1/6-6 4,2-4,3/9-10"},
      // An empty string and a string read on to the next line span their quotes.
      {kOS, "\"\" \"a\nb\" 1e+5", "1,1-1,2/0-1 1,4-2,2/3-7 2,4-2,7/9-12"},
      // A double-byte letter is two columns.
      {kQS, "\xb6\xe0 := x", "1,1-1,2/0-1 1,4-1,4/3-3 1,5-1,5/4-4 1,7-1,7/6-6"},
      {kOS, "/* a\nb */ x { c\n } y", "2,6-2,6/10-10 3,4-3,4/19-19"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ScanRun run;
    run.Run(c.scanner, c.text);
    EXPECT_EQ(c.places, run.Places());
  }
}

// Here = assigns at the start of a statement and compares elsewhere, so its token depends on the
// tokens before it. Then, For, Begin and Else bring the start back and = ends it. In x[k = 1] = 2
// the first = compares because it is inside the brackets, and since it also ended the start, the
// second one compares too.
TEST(FormulaScanner, OtherDialectStatements) {
  // The last number of a row is the flags before the first token. 0x80 turns Or into TPRICEOR
  // until a semicolon, 0x08 makes only the next parenthesis a TFPAREN, and 0x10 gives TEPAREN only
  // if a string follows the parenthesis.
  const ScanCase cases[] = {
      {"assignment at the start of a statement", kOS, "x = 5;",
       "TNAME(x) TASSIGN TCONSTNUM(5) TSEMICOLON", "", 0},
      {"comparison after If, assignment after Then", kOS, "If x = 5 Then y = 1;",
       "TIF TNAME(x) TEQ TCONSTNUM(5) TTHEN TNAME(y) TASSIGN TCONSTNUM(1) TSEMICOLON", "", 0},
      {"brackets leave the position; an open parenthesis makes = a comparison", kOS,
       "x[1] = 1; f(b = 2);",
       "TNAME(x) TLBRACKET TCONSTNUM(1) TRBRACKET TASSIGN TCONSTNUM(1) TSEMICOLON TNAME(f) "
       "TLPAREN TNAME(b) TEQ TCONSTNUM(2) TRPAREN TSEMICOLON",
       "", 0},
      {"= always leaves the start of a statement", kOS, "x[k = 1] = 2;",
       "TNAME(x) TLBRACKET TNAME(k) TEQ TCONSTNUM(1) TRBRACKET TEQ TCONSTNUM(2) TSEMICOLON", "",
       0},
      {"For, Begin and Else start a statement", kOS, "For k = 1 To 2 Begin x = 1 Else b = 2 End",
       "TFOR TNAME(k) TASSIGN TCONSTNUM(1) TTO TCONSTNUM(2) TBEGIN TNAME(x) TASSIGN TCONSTNUM(1) "
       "TELSE TNAME(b) TASSIGN TCONSTNUM(2) TEND",
       "", 0},
      {"operators, longest first", kOS, "! ** ^ * / % + - == <> != > < >= <= && || : , := ) [ ] ;",
       "TNOT TPOW TPOW TMUL TDIV TMOD TADD TSUB TEQ TNEQ TNEQ TGT TLT TGEQ TLEQ TAND TOR TCOLON "
       "TCOMMA TASSIGN TRPAREN TLBRACKET TRBRACKET TSEMICOLON",
       "", 0},
      {"numbered names", kOS,
       "value7 Value0 Value01 Value100 VALUE99 Data2 Data0 Var3 Condition12 Plot1 PlotBaseLine99 "
       "Plot",
       "TVALUENN(value7) TNAME(Value0) TNAME(Value01) TNAME(Value100) TVALUENN(VALUE99) "
       "TDATANN(Data2) TNAME(Data0) TVARNN(Var3) TCONDITIONNN(Condition12) TPLOTNN(Plot1) "
       "TPLOTBASELINENN(PlotBaseLine99) TPLOT",
       "", 0},
      {"numbers", kOS, "1. .5 1e+5 1e 2.5E-3x 3..4",
       "TCONSTNUM(1.) TCONSTNUM(.5) TCONSTNUM(1e+5) TCONSTNUM(1) TNAME(e) TCONSTNUM(2.5E-3) "
       "TNAME(x) TCONSTNUM(3.) TCONSTNUM(.4)",
       "", 0},
      {"strings", kOS, "\"\" \"a b\" \"", "TCONSTSTR() TCONSTSTR(a b)", "175@1,10", 0},
      {"a string over a line: 177 once, its text empty", kOS, "s = \"ab\ncd\ne\";",
       "TNAME(s) TASSIGN TCONSTSTR() TSEMICOLON", "177@1,5", 0},
      {"a string open at the end", kOS, "s = \"ab\ncd", "TNAME(s) TASSIGN", "177@1,5 175@1,5", 0},
      {"brace comment, then one left open", kOS, "{ c } x {open\n;",
       "TNAME(x)", "w178@1,10", 0},
      {"block comment left open", kOS, "x /* a", "TNAME(x)", "w178@1,5", 0},
      {"line comment", kOS, "x // y\nz", "TNAME(x) TNAME(z)", "", 0},
      {"skip words", kOS, "The Close Of Data2", "TCLOSE TDATANN(Data2)", "", 0},
      {"keywords in any case", kOS, "cLoSe tool_darkred VARS tRuE",
       "TCLOSE TDARKRED TVARIABLE TCONSTTRUE", "", 0},
      {"Or inside an order's price", kOS, "Or And", "TPRICEOR TAND", "", 0x80},
      {"Or elsewhere, and after ;", kOS, "; Or", "TSEMICOLON TOR", "", 0x80},
      {"unknown characters are skipped silently", kOS, "x # @ & | } b", "TNAME(x) TNAME(b)", "",
       0},
      {"a name with dots and double-byte letters", kOS, "a.b\xb6\xe0\xcd\xb7.c1 .x",
       "TNAME(a.b\xb6\xe0\xcd\xb7.c1) TNAME(x)", "", 0},
      {"declaring: reserved words become names with 135", kOS, "Close",
       "TNAME(Close)", "135@1,1", 3},
      {"call parenthesis, then a plain one", kOS, "( (", "TFPAREN TLPAREN", "", 0x08},
      {"order parenthesis before a string", kOS, "( \"a\")", "TEPAREN TCONSTSTR(a) TRPAREN", "",
       0x10},
      {"order flag without a string", kOS, "(x", "TLPAREN TNAME(x)", "", 0x10},
  };
  RunCases(cases, std::size(cases));
}

TEST(FormulaScanner, DeclaringKeepsOnlyNamesAndValueNumbers) {
  ScanRun run;
  std::string text = "Close x Value1 Var2 Condition3 Plot4 Data5 The End ;";
  ASSERT_NE(nullptr, ScanBytes(&run.lex, text.c_str(), int32_t(text.size()) + 1));
  // The flags are added again before each of the ten tokens, where Run would set them once. The
  // loop ends after the semicolon without asking for the end of the text.
  for (int i = 0; i < 10 && run.Step(kOS, 0x03); ++i) {
  }
  EXPECT_EQ("TNAME(Close) TNAME(x) TVALUENN(Value1) TVARNN(Var2) TCONDITIONNN(Condition3) "
            "TNAME(Plot4) TNAME(Data5) TNAME(The) TNAME(End) TSEMICOLON",
            run.Tokens());
  // Message 135 marks the reserved words that became names: Close at column 1, Plot4 at 32, Data5
  // at 38, The at 44 and End at 48. The plain name x gives none, nor do Value1, Var2 and
  // Condition3, which keep their own tokens.
  EXPECT_EQ("135@1,1 135@1,32 135@1,38 135@1,44 135@1,48", run.Messages());
}

TEST(FormulaScanner, OtherDialectExpressions) {
  // There is no statement start to follow, so = and == both give TEQ. In "x; b := z" the := falls
  // apart: the colon at column 6 gives message 176 and the = after it is a comparison.
  const ScanCase cases[] = {
      {"= is a comparison", kOE, "x = 1 == 2", "TNAME(x) TEQ TCONSTNUM(1) TEQ TCONSTNUM(2)", "", 0},
      {"; : and := are no tokens", kOE, "x; b := z",
       "TNAME(x) TNAME(b) TEQ TNAME(z)", "176@1,2 176@1,6", 0},
      {"AND and OR in any case", kOE, "and OR Or && ||", "TAND TOR TOR TAND TOR", "", 0},
      {"only data numbers", kOE, "Value1 Data2 Plot3", "TNAME(Value1) TDATANN(Data2) TNAME(Plot3)",
       "", 0},
      {"statement words are names", kOE, "Buy If Close Ago Tool_Red",
       "TNAME(Buy) TNAME(If) TCLOSE TAGO TRED", "", 0},
      {"no order parenthesis", kOE, "( (", "TLPAREN TLPAREN", "", 0x10},
      {"call parenthesis", kOE, "(", "TFPAREN", "", 0x08},
      {"declaring flags do nothing", kOE, "Close", "TCLOSE", "", 0x03},
      {"brace comments", kOE, "{ c } x", "TNAME(x)", "", 0},
  };
  RunCases(cases, std::size(cases));
}

TEST(FormulaScanner, QDialect) {
  // In statements = assigns and == compares whatever stands before them; in expressions a single =
  // is dropped with message 176. Flags 0x20 and 0x40 affect only the first parenthesis or string,
  // as the rows with two of them show.
  const ScanCase cases[] = {
      {"= assigns wherever it stands", kQS, "If x = 1 Then y == 2;",
       "TIF TNAME(x) TASSIGN TCONSTNUM(1) TTHEN TNAME(y) TEQ TCONSTNUM(2) TSEMICOLON", "", 0},
      {"# comment to the line's end", kQS, "# c = 1\nx = 1;",
       "TNAME(x) TASSIGN TCONSTNUM(1) TSEMICOLON", "", 0},
      {"Logical and TrueFalse", kQS, "Logical TrueFalse logicalArrayRef",
       "TTRUEFALSE TTRUEFALSE TTRUEFALSEARRAYREF", "", 0},
      {"** and :=", kQS, "a ** b := 1", "TNAME(a) TMUL TMUL TNAME(b) TCOLON TASSIGN TCONSTNUM(1)",
       "", 0},
      {"braces are blocks", kQS, "{ x } { y", "TLBRACE TNAME(x) TRBRACE TLBRACE TNAME(y)", "", 0},
      {"a price string, then a plain one", kQS, "\"Close\" \"Open\"",
       "TCONSTSTR_PRICE(Close) TCONSTSTR(Open)", "", 0x40},
      {"data parenthesis", kQS, "( (", "TDPAREN TLPAREN", "", 0x20},
      {"unknown characters give 176", kQS, "a @ & | . b", "TNAME(a) TNAME(b)",
       "176@1,3 176@1,5 176@1,7 176@1,9", 0},
      {"no skip words; Q's own keywords", kQS, "The Def OnClose AtMarket DataCompress VOLUME I",
       "TNAME(The) TDEFAULT TONCLOSE TATMARKET TDATACOMPRESSION TVOLUME TNAME(I)", "", 0},
      {"numbered names", kQS, "Plot7 PlotBaseLine1 Value99 Var0 Data100",
       "TPLOTNN(Plot7) TPLOTBASELINENN(PlotBaseLine1) TVALUENN(Value99) TNAME(Var0) "
       "TNAME(Data100)",
       "", 0},
      {"declaring", kQS, "Buy Value1", "TNAME(Buy) TVALUENN(Value1)", "135@1,1", 0x03},
      {"a single = in an expression", kQE, "x = b == z", "TNAME(x) TNAME(b) TEQ TNAME(z)",
       "176@1,3", 0},
      {"no block or statement characters in an expression", kQE, "{x; b: z}",
       "TNAME(x) TNAME(b) TNAME(z)", "176@1,1 176@1,3 176@1,6 176@1,9", 0},
      {"expression keywords", kQE, "CrossUp Def LYellow Close If Value1 Data1",
       "TCROSSUP TDEFAULT TLYELLOW TCLOSE TNAME(If) TNAME(Value1) TDATANN(Data1)", "", 0},
      {"a price string in an expression", kQE, "\"C\" \"C\"", "TCONSTSTR_PRICE(C) TCONSTSTR(C)",
       "", 0x40},
  };
  RunCases(cases, std::size(cases));
}

TEST(FormulaScanner, ResetsOfFlagsAndDepths) {
  struct {
    FormulaScanner scanner;
    const char* text;
    int paren;
    int bracket;
    uint32_t flags;
  } cases[] = {
      {kQS, "( [", 1, 1, 0x190},
      {kQS, "( [ }", 0, 0, 0},
      {kQS, "( [ ;", 0, 0, 0},
      {kQS, "( [ End", 0, 0, 0},
      {kOS, "( ( ) [", 1, 1, 0x1E0},
      {kOS, "( [ ;", 0, 0, 0},
      {kOS, "( [ end", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ScanRun run;
    // 0x1F8 sets every bit from 0x08 to 0x100, so what remains shows what the tokens cleared. In
    // Q, ( [ clears 0x08, 0x20 and 0x40 and leaves 0x190; in the other dialect, ( ( ) [ clears
    // 0x08 and 0x10 and leaves 0x1E0. A semicolon, End and, in Q, a closing brace set the flags
    // and both depths to 0 even with brackets still open.
    run.Run(c.scanner, c.text, 0x1F8);
    EXPECT_EQ(c.paren, run.lex.parenDepth);
    EXPECT_EQ(c.bracket, run.lex.bracketDepth);
    EXPECT_EQ(c.flags, run.lex.flags);
  }
}

TEST(FormulaScanner, GrammarCodes) {
  // The same name has each grammar's own code.
  const FormulaScanner scanners[] = {kOS, kOE, kQS, kQE};
  // A name is 307, 286, 306 or 285 depending on the grammar, while Close has one code per dialect.
  // A code means something only together with its scanner, so the two must be passed on as a pair.
  const int names[] = {307, 286, 306, 285};
  const int closes[] = {265, 265, 263, 263};
  for (int i = 0; i < 4; ++i) {
    ScanRun run;
    run.Run(scanners[i], "x Close");
    ASSERT_EQ(2u, run.codes.size());
    EXPECT_EQ(names[i], run.codes[0]);
    EXPECT_EQ(closes[i], run.codes[1]);
  }
  EXPECT_STREQ("TPERCENTSTOP", FormulaTokenName(kOS, 415));
  EXPECT_STREQ("TLIGHTGRAY", FormulaTokenName(kOE, 354));
  EXPECT_STREQ("TPERCENTSTOP", FormulaTokenName(kQS, 395));
  EXPECT_STREQ("TBWHITE", FormulaTokenName(kQE, 340));
  // 340 is the last code of this grammar, and a code past the table has a null name, which Step
  // prints as a question mark and the number.
  EXPECT_EQ(nullptr, FormulaTokenName(kQE, 341));
  EXPECT_STREQ("$end", FormulaTokenName(kQE, 0));
}

// The second byte of a character can equal an ASCII sign such as { or }, and four-byte characters
// contain digit bytes, so the scanner must take characters whole. In the brace comment row, the
// first } is the second byte of a character and only the next one closes the comment.
TEST(FormulaScanner, CodePageCharactersStayWhole) {
  const ScanCase cases[] = {
      // Trail bytes { ] } | of two-byte characters inside names.
      {"trail bytes in a name", kQS, "a\x81{b\x81]c\x81}d\x81|e = 1;",
       "TNAME(a\x81{b\x81]c\x81}d\x81|e) TASSIGN TCONSTNUM(1) TSEMICOLON", "", 0},
      {"trail bytes in a name, dialect Other", kOS, "\x81{\x81}x = 1;",
       "TNAME(\x81{\x81}x) TASSIGN TCONSTNUM(1) TSEMICOLON", "", 0},
      {"trail bytes that no rule takes", kQS, "\x81@\x81\\\x81`\x81^ x",
       "TNAME(\x81@\x81\\\x81`\x81^) TNAME(x)", "", 0},
      {"a } trail byte does not end a brace comment", kOS, "{ \x81} } x", "TNAME(x)", "", 0},
      {"four-byte characters", kQS,
       "\x81\x30\x81\x30x\x95\x32\x82\x36 \"\x81\x30\x81\x30\" /* \x81\x30\x81\x30 */ y",
       "TNAME(\x81\x30\x81\x30x\x95\x32\x82\x36) TCONSTSTR(\x81\x30\x81\x30) TNAME(y)", "", 0},
      {"a lone lead byte is a letter", kOS, "a\x81", "TNAME(a\x81)", "", 0},
      {"bytes 0x80 and 0xFF are no letters", kQS, "\x80x\xff", "TNAME(x)", "176@1,1 176@1,3", 0},
  };
  RunCases(cases, std::size(cases));
}

TEST(FormulaScanner, NestedScanLeavesTheOuterTextAsItWas) {
  const char* outer = "x b\n  y z";
  ScanRun whole;
  // Scanned without interruption, as the measure for the places of y and z below.
  whole.Run(kOS, outer);

  ScanRun run;
  ScanBuffer* first = ScanBytes(&run.lex, outer, int32_t(strlen(outer)) + 1);
  ASSERT_NE(nullptr, first);
  ASSERT_TRUE(run.Step(kOS));
  ASSERT_TRUE(run.Step(kOS));
  // Fetched before the inner text is opened, because ScanBytes makes its new buffer the active
  // one.
  ScanBuffer* saved = CurrentScanBuffer(&run.lex);
  EXPECT_EQ(first, saved);
  ScanBuffer* inner = ScanBytes(&run.lex, "k\nn", 4);
  ASSERT_NE(nullptr, inner);
  EXPECT_EQ(inner, CurrentScanBuffer(&run.lex));
  // The inner text is read to its end with another grammar on the same lex state, so the scanner
  // choice belongs to the call and not to the buffer.
  while (run.Step(kQS)) {
  }
  DeleteScanBuffer(&run.lex, inner);
  SwitchToScanBuffer(&run.lex, saved);
  while (run.Step(kOS)) {
  }
  EXPECT_EQ("TNAME(x) TNAME(b) TNAME(k) TNAME(n) TNAME(y) TNAME(z)", run.Tokens());
  EXPECT_EQ("1,1-1,1/0-0 1,3-1,3/2-2 1,1-1,1/0-0 2,1-2,1/2-2 2,3-2,3/6-6 2,5-2,5/8-8",
            run.Places());
  EXPECT_EQ(whole.Places(), "1,1-1,1/0-0 1,3-1,3/2-2 2,3-2,3/6-6 2,5-2,5/8-8");
  DeleteScanBuffer(&run.lex, saved);
  EXPECT_EQ(nullptr, CurrentScanBuffer(&run.lex));
  // With no active buffer the answer is 0, and the null value and location pointers are accepted.
  EXPECT_EQ(0, ScanFormulaToken(kOS, nullptr, nullptr, &run.lex));
}

TEST(FormulaScanner, SwitchingBetweenTwoOpenTexts) {
  ScanRun run;
  ScanBuffer* one = ScanBytes(&run.lex, "a b", 3);
  // Opened last, this is the active text, so the first Step reads x. A length of 3 leaves out the
  // NUL, and each text ends with its buffer.
  ScanBuffer* two = ScanBytes(&run.lex, "x\ny", 3);
  ASSERT_TRUE(one && two);
  ASSERT_TRUE(run.Step(kQS));  // x
  SwitchToScanBuffer(&run.lex, one);
  ASSERT_TRUE(run.Step(kQS));  // a
  SwitchToScanBuffer(&run.lex, two);
  ASSERT_TRUE(run.Step(kQS));  // y
  // Reaching the end does not bring the other text back; that happens only when the active buffer
  // is deleted.
  EXPECT_FALSE(run.Step(kQS));
  DeleteScanBuffer(&run.lex, two);  // the active one: one is active again
  ASSERT_TRUE(run.Step(kQS));  // b
  EXPECT_FALSE(run.Step(kQS));
  EXPECT_EQ("TNAME(x) TNAME(a) TNAME(y) TNAME(b)", run.Tokens());
  EXPECT_EQ("1,1-1,1/0-0 1,1-1,1/0-0 2,1-2,1/2-2 1,3-1,3/2-2", run.Places());
}

TEST(FormulaScanner, EndStopAndBadArguments) {
  ScanRun run;
  EXPECT_EQ(0, ScanFormulaToken(kQS, nullptr, nullptr, &run.lex));  // no buffer
  errno = 0;
  EXPECT_EQ(nullptr, ScanBytes(&run.lex, "x", -1));
  EXPECT_EQ(EINVAL, errno);
  // Without a NUL the buffer's end is the text's end; the end is answered again.
  ASSERT_NE(nullptr, ScanBytes(&run.lex, "x \"b", 4));
  EXPECT_TRUE(run.Step(kOS));
  EXPECT_FALSE(run.Step(kOS));
  EXPECT_FALSE(run.Step(kOS));
  // The end was asked for twice, but the open string is reported once.
  EXPECT_EQ("175@1,3", run.Messages());

  ScanRun stopped;
  ASSERT_NE(nullptr, ScanBytes(&stopped.lex, "x b", 4));
  // A scan with the stop flag set answers 0 as if the text had ended; once it is cleared, the same
  // buffer delivers tokens again.
  stopped.lex.stop = 1;
  EXPECT_FALSE(stopped.Step(kOS));
  stopped.lex.stop = 0;
  EXPECT_TRUE(stopped.Step(kOS));
}

// The hook receives only the size of a request, so the test hands over the size to refuse through
// this global; requests of other sizes succeed.
size_t g_scannerFailSize = 0;
bool FailScannerAllocation(size_t size) { return size == g_scannerFailSize; }

TEST(FormulaScanner, OutOfMemoryStopsTheScanWithMessage137) {
  const size_t sizes[] = {sizeof(SemanticValue), 5};  // a value record, the copy of "name"
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    ScanRun run;
    ASSERT_NE(nullptr, ScanBytes(&run.lex, "name x", 7));
    g_scannerFailSize = size;
    // Set only after ScanBytes, so that opening the text succeeds and the refusal falls within the
    // token scan.
    SetFcAllocFailHook(FailScannerAllocation);
    errno = 0;
    SemanticValue* value = nullptr;
    EXPECT_EQ(0, ScanFormulaToken(kQS, &value, nullptr, &run.lex));
    EXPECT_EQ(ENOMEM, errno);
    // Left in place, the hook would go on refusing this size in later tests.
    SetFcAllocFailHook(nullptr);
    EXPECT_EQ(nullptr, value);
    EXPECT_EQ(1, run.lex.stop);
    EXPECT_EQ("137@0,1", run.Messages());
    // Memory is available again, yet the scan stays stopped: the flag remains set until someone
    // clears it.
    EXPECT_EQ(0, ScanFormulaToken(kQS, &value, nullptr, &run.lex));
  }
}

}  // namespace
