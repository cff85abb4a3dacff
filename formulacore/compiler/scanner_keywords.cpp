#include "scanner_rules.h"

// The keyword tables of both dialects, the token codes of the four grammars and their names.
// A keyword row names the forms that know it: the statement scanner, the expression scanner
// or both.

namespace scanrules {
namespace {

enum : uint8_t { kStatement = 1, kExpression = 2, kBoth = 3 };

struct KeywordRow {
  const char* text;
  Keyword keyword;
  uint8_t forms;
};

// Dialect Other. The expression scanner reads `And` and `Or` by rules of their own.
constexpr KeywordRow kOtherKeywords[] = {
    {"A", {TSKIPWORD, 0}, kBoth},
    {"An", {TSKIPWORD, 0}, kBoth},
    {"At", {TSKIPWORD, 0}, kBoth},
    {"Based", {TSKIPWORD, 0}, kBoth},
    {"By", {TSKIPWORD, 0}, kBoth},
    {"Does", {TSKIPWORD, 0}, kBoth},
    {"From", {TSKIPWORD, 0}, kBoth},
    {"Is", {TSKIPWORD, 0}, kBoth},
    {"Of", {TSKIPWORD, 0}, kBoth},
    {"On", {TSKIPWORD, 0}, kBoth},
    {"Place", {TSKIPWORD, 0}, kBoth},
    {"The", {TSKIPWORD, 0}, kBoth},
    {"Was", {TSKIPWORD, 0}, kBoth},

    {"Above", {TABOVE, 0}, kBoth},
    {"Ago", {TAGO, 0}, kBoth},
    {"All", {TALL, 0}, kStatement},
    {"Bar", {TBAR, 0}, kBoth},
    {"Bars", {TBAR, 0}, kBoth},
    {"Below", {TBELOW, 0}, kBoth},
    {"Buy", {TBUY, 0}, kStatement},
    {"Contract", {TCONTRACT, 0}, kStatement},
    {"Contracts", {TCONTRACT, 0}, kStatement},
    {"Cross", {TCROSS, 0}, kBoth},
    {"Crosses", {TCROSS, 0}, kBoth},
    {"Day", {TDAY, 0}, kBoth},
    {"Days", {TDAY, 0}, kBoth},
    {"End", {TEND, 0}, kStatement},
    {"Entry", {TENTRY, 0}, kStatement},
    {"ExitLong", {TEXITLONG, 0}, kStatement},
    {"ExitShort", {TEXITSHORT, 0}, kStatement},
    {"Limit", {TLIMIT, 0}, kStatement},
    {"Market", {TMARKET, 0}, kStatement},
    {"NewLine", {TNEWLINE, 0}, kBoth},
    {"Next", {TNEXT, 0}, kBoth},
    {"Over", {TOVER, 0}, kBoth},
    {"Point", {TPOINT, 0}, kBoth},
    {"Points", {TPOINT, 0}, kBoth},
    {"Sell", {TSELL, 0}, kStatement},
    {"Share", {TSHARE, 0}, kStatement},
    {"Shares", {TSHARE, 0}, kStatement},
    {"Stop", {TSTOP, 0}, kStatement},
    {"This", {TTHIS, 0}, kBoth},
    {"Today", {TTODAY, 0}, kBoth},
    {"Tomorrow", {TTOMORROW, 0}, kBoth},
    {"Total", {TTOTAL, 0}, kStatement},
    {"Under", {TUNDER, 0}, kBoth},

    {"Numeric", {TNUMERIC, 0}, kStatement},
    {"NumericArray", {TNUMERICARRAY, 0}, kStatement},
    {"NumericArrayRef", {TNUMERICARRAYREF, 0}, kStatement},
    {"NumericRef", {TNUMERICREF, 0}, kStatement},
    {"NumericSeries", {TNUMERICSERIES, 0}, kStatement},
    {"NumericSimple", {TNUMERICSIMPLE, 0}, kStatement},
    {"String", {TSTRING, 0}, kStatement},
    {"StringArray", {TSTRINGARRAY, 0}, kStatement},
    {"StringArrayRef", {TSTRINGARRAYREF, 0}, kStatement},
    {"StringRef", {TSTRINGREF, 0}, kStatement},
    {"StringSeries", {TSTRINGSERIES, 0}, kStatement},
    {"StringSimple", {TSTRINGSIMPLE, 0}, kStatement},
    {"TrueFalse", {TTRUEFALSE, 0}, kStatement},
    {"TrueFalseArray", {TTRUEFALSEARRAY, 0}, kStatement},
    {"TrueFalseArrayRef", {TTRUEFALSEARRAYREF, 0}, kStatement},
    {"TrueFalseRef", {TTRUEFALSEREF, 0}, kStatement},
    {"TrueFalseSeries", {TTRUEFALSESERIES, 0}, kStatement},
    {"TrueFalseSimple", {TTRUEFALSESIMPLE, 0}, kStatement},

    {"Array", {TARRAY, 1}, kStatement},
    {"Arrays", {TARRAY, 1}, kStatement},
    {"DownTo", {TDOWNTO, 1}, kStatement},
    {"Find", {TFOUND, 1}, kStatement},
    {"Found", {TFOUND, 1}, kStatement},
    {"If", {TIF, 1}, kStatement},
    {"Input", {TINPUT, 1}, kStatement},
    {"Inputs", {TINPUT, 1}, kStatement},
    {"Step", {TSTEP, 1}, kStatement},
    {"To", {TTO, 1}, kStatement},
    {"Var", {TVARIABLE, 1}, kStatement},
    {"Variable", {TVARIABLE, 1}, kStatement},
    {"Variables", {TVARIABLE, 1}, kStatement},
    {"Vars", {TVARIABLE, 1}, kStatement},
    {"While", {TWHILE, 1}, kStatement},

    {"Begin", {TBEGIN, 2}, kStatement},
    {"Else", {TELSE, 2}, kStatement},
    {"For", {TFOR, 2}, kStatement},
    {"Then", {TTHEN, 2}, kStatement},

    {"Amount", {TAMOUNT, 3}, kBoth},
    {"M", {TAMOUNT, 3}, kBoth},
    {"Money", {TAMOUNT, 3}, kBoth},
    {"Asks", {TASK, 3}, kBoth},
    {"BasePrice", {TBASEPRICE, 3}, kBoth},
    {"BP", {TBASEPRICE, 3}, kBoth},
    {"BDate", {TBDATE, 3}, kBoth},
    {"Bids", {TBID, 3}, kBoth},
    {"C", {TCLOSE, 3}, kBoth},
    {"Close", {TCLOSE, 3}, kBoth},
    {"D", {TDATE, 3}, kBoth},
    {"Date", {TDATE, 3}, kBoth},
    {"DownTicks", {TDOWNTICK, 3}, kBoth},
    {"DownVol", {TDOWNVOLUME, 3}, kBoth},
    {"H", {THIGH, 3}, kBoth},
    {"High", {THIGH, 3}, kBoth},
    {"Index", {TINDEX, 3}, kBoth},
    {"L", {TLOW, 3}, kBoth},
    {"Low", {TLOW, 3}, kBoth},
    {"O", {TOPEN, 3}, kBoth},
    {"Open", {TOPEN, 3}, kBoth},
    {"I", {TOPENINTEREST, 3}, kBoth},
    {"OI", {TOPENINTEREST, 3}, kBoth},
    {"OpenInt", {TOPENINTEREST, 3}, kBoth},
    {"OpenInterest", {TOPENINTEREST, 3}, kBoth},
    {"SDate", {TSDATE, 3}, kBoth},
    {"STime", {TSTIME, 3}, kBoth},
    {"T", {TTIME, 3}, kBoth},
    {"Time", {TTIME, 3}, kBoth},
    {"Tick", {TTICKSMP, 3}, kBoth},
    {"Ticks", {TTICK, 3}, kBoth},
    {"UpTicks", {TUPTICK, 3}, kBoth},
    {"UpVol", {TUPVOLUME, 3}, kBoth},
    {"V", {TVOLUME, 3}, kBoth},
    {"Vol", {TVOLUME, 3}, kBoth},
    {"Volume", {TVOLUME, 3}, kBoth},

    {"BarIndex", {TBARINDEX, 3}, kBoth},
    {"BarInterval", {TDATAINTERVAL, 3}, kBoth},
    {"Interval", {TDATAINTERVAL, 3}, kBoth},
    {"BigPointValue", {TBIGPOINTVALUE, 3}, kBoth},
    {"CurrentBar", {TCURRENTBAR, 3}, kBoth},
    {"DataCompression", {TDATACOMPRESSION, 3}, kBoth},
    {"DeliveryMonth", {TDELIVERYMONTH, 3}, kBoth},
    {"DeliveryYear", {TDELIVERYYEAR, 3}, kBoth},
    {"ExpirationDate", {TEXPIRATIONDATE, 3}, kBoth},
    {"GlobalBarIndex", {TGLOBALBARINDEX, 3}, kBoth},
    {"MaxBarsBack", {TMAXBARSBACK, 3}, kBoth},
    {"PointValue", {TPOINTVALUE, 3}, kBoth},
    {"PriceScale", {TPRICESCALE, 3}, kBoth},

    {"And", {TAND, 3}, kStatement},
    {"Or", {TOR, 3}, kStatement},
    {"Down", {TDOWN, 3}, kBoth},
    {"Up", {TUP, 3}, kBoth},
    {"False", {TCONSTFALSE, 3}, kBoth},
    {"True", {TCONSTTRUE, 3}, kBoth},
    {"Higher", {THIGHER, 3}, kStatement},
    {"Lower", {TLOWER, 3}, kStatement},
    {"NoPlot", {TNOPLOT, 3}, kStatement},
    {"Plot", {TPLOT, 3}, kStatement},
    {"PlotPaintBar", {TPLOTPAINTBAR, 3}, kStatement},
    {"PlotPB", {TPLOTPAINTBAR, 3}, kStatement},
    {"PercentStop", {TPERCENTSTOP, 3}, kStatement},
    {"PointStop", {TPOINTSTOP, 3}, kStatement},
    {"Default", {TDEFAULT, 3}, kBoth},

    {"Black", {TBLACK, 3}, kBoth},
    {"Blue", {TBLUE, 3}, kBoth},
    {"Cyan", {TCYAN, 3}, kBoth},
    {"Green", {TGREEN, 3}, kBoth},
    {"Magenta", {TMAGENTA, 3}, kBoth},
    {"Red", {TRED, 3}, kBoth},
    {"Yellow", {TYELLOW, 3}, kBoth},
    {"White", {TWHITE, 3}, kBoth},
    {"DarkBlue", {TDARKBLUE, 3}, kBoth},
    {"DarkBrown", {TDARKBROWN, 3}, kBoth},
    {"DarkCyan", {TDARKCYAN, 3}, kBoth},
    {"DarkGray", {TDARKGRAY, 3}, kBoth},
    {"DarkGreen", {TDARKGREEN, 3}, kBoth},
    {"DarkMagenta", {TDARKMAGENTA, 3}, kBoth},
    {"DarkRed", {TDARKRED, 3}, kBoth},
    {"LightGray", {TLIGHTGRAY, 3}, kBoth},
    {"Tool_Black", {TBLACK, 3}, kBoth},
    {"Tool_Blue", {TBLUE, 3}, kBoth},
    {"Tool_Cyan", {TCYAN, 3}, kBoth},
    {"Tool_Green", {TGREEN, 3}, kBoth},
    {"Tool_Magenta", {TMAGENTA, 3}, kBoth},
    {"Tool_Red", {TRED, 3}, kBoth},
    {"Tool_Yellow", {TYELLOW, 3}, kBoth},
    {"Tool_White", {TWHITE, 3}, kBoth},
    {"Tool_DarkBlue", {TDARKBLUE, 3}, kBoth},
    {"Tool_DarkBrown", {TDARKBROWN, 3}, kBoth},
    {"Tool_DarkCyan", {TDARKCYAN, 3}, kBoth},
    {"Tool_DarkGray", {TDARKGRAY, 3}, kBoth},
    {"Tool_DarkGreen", {TDARKGREEN, 3}, kBoth},
    {"Tool_DarkMagenta", {TDARKMAGENTA, 3}, kBoth},
    {"Tool_DarkRed", {TDARKRED, 3}, kBoth},
    {"Tool_LightGray", {TLIGHTGRAY, 3}, kBoth},
};

// Dialect Q: the common table of both forms first, then the statement table, whose rows
// marked for both forms are the expression scanner's second table. Subtypes are unused.
constexpr KeywordRow kQKeywords[] = {
    {"Amount", {TAMOUNT, 0}, kBoth},
    {"M", {TAMOUNT, 0}, kBoth},
    {"Money", {TAMOUNT, 0}, kBoth},
    {"Asks", {TASK, 0}, kBoth},
    {"BP", {TBASEPRICE, 0}, kBoth},
    {"BasePrice", {TBASEPRICE, 0}, kBoth},
    {"BDate", {TBDATE, 0}, kBoth},
    {"Bids", {TBID, 0}, kBoth},
    {"C", {TCLOSE, 0}, kBoth},
    {"Close", {TCLOSE, 0}, kBoth},
    {"Date", {TDATE, 0}, kBoth},
    {"DownTicks", {TDOWNTICK, 0}, kBoth},
    {"DownVol", {TDOWNVOLUME, 0}, kBoth},
    {"H", {THIGH, 0}, kBoth},
    {"High", {THIGH, 0}, kBoth},
    {"Index", {TINDEX, 0}, kBoth},
    {"L", {TLOW, 0}, kBoth},
    {"Low", {TLOW, 0}, kBoth},
    {"O", {TOPEN, 0}, kBoth},
    {"Open", {TOPEN, 0}, kBoth},
    {"OI", {TOPENINTEREST, 0}, kBoth},
    {"OpenInterest", {TOPENINTEREST, 0}, kBoth},
    {"SDate", {TSDATE, 0}, kBoth},
    {"STime", {TSTIME, 0}, kBoth},
    {"Ticks", {TTICK, 0}, kBoth},
    {"Time", {TTIME, 0}, kBoth},
    {"UpTicks", {TUPTICK, 0}, kBoth},
    {"UpVol", {TUPVOLUME, 0}, kBoth},
    {"V", {TVOLUME, 0}, kBoth},
    {"VOLUME", {TVOLUME, 0}, kBoth},

    {"And", {TAND, 0}, kBoth},
    {"Or", {TOR, 0}, kBoth},
    {"True", {TCONSTTRUE, 0}, kBoth},
    {"False", {TCONSTFALSE, 0}, kBoth},
    {"CrossUp", {TCROSSUP, 0}, kBoth},
    {"CrossDown", {TCROSSDOWN, 0}, kBoth},

    {"If", {TIF, 0}, kStatement},
    {"Then", {TTHEN, 0}, kStatement},
    {"Else", {TELSE, 0}, kStatement},
    {"For", {TFOR, 0}, kStatement},
    {"To", {TTO, 0}, kStatement},
    {"DownTo", {TDOWNTO, 0}, kStatement},
    {"Step", {TSTEP, 0}, kStatement},
    {"While", {TWHILE, 0}, kStatement},
    {"Begin", {TBEGIN, 0}, kStatement},
    {"End", {TEND, 0}, kStatement},

    {"Input", {TINPUT, 0}, kStatement},
    {"Inputs", {TINPUT, 0}, kStatement},
    {"Var", {TVARIABLE, 0}, kStatement},
    {"Vars", {TVARIABLE, 0}, kStatement},
    {"Variable", {TVARIABLE, 0}, kStatement},
    {"Variables", {TVARIABLE, 0}, kStatement},
    {"Array", {TARRAY, 0}, kStatement},
    {"Arrays", {TARRAY, 0}, kStatement},

    {"Numeric", {TNUMERIC, 0}, kStatement},
    {"NumericArray", {TNUMERICARRAY, 0}, kStatement},
    {"NumericArrayRef", {TNUMERICARRAYREF, 0}, kStatement},
    {"NumericRef", {TNUMERICREF, 0}, kStatement},
    {"NumericSeries", {TNUMERICSERIES, 0}, kStatement},
    {"NumericSimple", {TNUMERICSIMPLE, 0}, kStatement},
    {"String", {TSTRING, 0}, kStatement},
    {"StringArray", {TSTRINGARRAY, 0}, kStatement},
    {"StringArrayRef", {TSTRINGARRAYREF, 0}, kStatement},
    {"StringRef", {TSTRINGREF, 0}, kStatement},
    {"StringSeries", {TSTRINGSERIES, 0}, kStatement},
    {"StringSimple", {TSTRINGSIMPLE, 0}, kStatement},
    {"TrueFalse", {TTRUEFALSE, 0}, kStatement},
    {"TrueFalseArray", {TTRUEFALSEARRAY, 0}, kStatement},
    {"TrueFalseArrayRef", {TTRUEFALSEARRAYREF, 0}, kStatement},
    {"TrueFalseRef", {TTRUEFALSEREF, 0}, kStatement},
    {"TrueFalseSeries", {TTRUEFALSESERIES, 0}, kStatement},
    {"TrueFalseSimple", {TTRUEFALSESIMPLE, 0}, kStatement},
    {"Logical", {TTRUEFALSE, 0}, kStatement},
    {"LogicalArray", {TTRUEFALSEARRAY, 0}, kStatement},
    {"LogicalArrayRef", {TTRUEFALSEARRAYREF, 0}, kStatement},
    {"LogicalRef", {TTRUEFALSEREF, 0}, kStatement},
    {"LogicalSeries", {TTRUEFALSESERIES, 0}, kStatement},
    {"LogicalSimple", {TTRUEFALSESIMPLE, 0}, kStatement},

    {"Plot", {TPLOT, 0}, kStatement},
    {"PlotPaintBar", {TPLOTPAINTBAR, 0}, kStatement},
    {"PlotPB", {TPLOTPAINTBAR, 0}, kStatement},
    {"NoPlot", {TNOPLOT, 0}, kStatement},
    {"Find", {TFOUND, 0}, kStatement},

    {"Buy", {TBUY, 0}, kStatement},
    {"Sell", {TSELL, 0}, kStatement},
    {"ExitLong", {TEXITLONG, 0}, kStatement},
    {"ExitShort", {TEXITSHORT, 0}, kStatement},
    {"OnClose", {TONCLOSE, 0}, kStatement},
    {"AtMarket", {TATMARKET, 0}, kStatement},
    {"AtStop", {TATSTOP, 0}, kStatement},
    {"AtLimit", {TATLIMIT, 0}, kStatement},
    {"PointStop", {TPOINTSTOP, 0}, kStatement},
    {"PercentStop", {TPERCENTSTOP, 0}, kStatement},

    {"BarIndex", {TBARINDEX, 0}, kBoth},
    {"BarInterval", {TDATAINTERVAL, 0}, kBoth},
    {"Interval", {TDATAINTERVAL, 0}, kBoth},
    {"BigPointValue", {TBIGPOINTVALUE, 0}, kBoth},
    {"CurrentBar", {TCURRENTBAR, 0}, kBoth},
    {"DataCompress", {TDATACOMPRESSION, 0}, kBoth},
    {"DeliveryMonth", {TDELIVERYMONTH, 0}, kBoth},
    {"DeliveryYear", {TDELIVERYYEAR, 0}, kBoth},
    {"ExpirationDate", {TEXPIRATIONDATE, 0}, kBoth},
    {"GlobalBarIndex", {TGLOBALBARINDEX, 0}, kBoth},
    {"MaxBarsBack", {TMAXBARSBACK, 0}, kBoth},
    {"PointValue", {TPOINTVALUE, 0}, kBoth},
    {"PriceScale", {TPRICESCALE, 0}, kBoth},

    {"Def", {TDEFAULT, 0}, kBoth},
    {"Black", {TBLACK, 0}, kBoth},
    {"Blue", {TBLUE, 0}, kBoth},
    {"Cyan", {TCYAN, 0}, kBoth},
    {"Green", {TGREEN, 0}, kBoth},
    {"Magenta", {TMAGENTA, 0}, kBoth},
    {"Red", {TRED, 0}, kBoth},
    {"Yellow", {TYELLOW, 0}, kBoth},
    {"White", {TWHITE, 0}, kBoth},
    {"Gray", {TGRAY, 0}, kBoth},
    {"Pink", {TPINK, 0}, kBoth},
    {"BWhite", {TBWHITE, 0}, kBoth},
    {"LBlue", {TLBLUE, 0}, kBoth},
    {"LCyan", {TLCYAN, 0}, kBoth},
    {"LGreen", {TLGREEN, 0}, kBoth},
    {"LMagenta", {TLMAGENTA, 0}, kBoth},
    {"LYellow", {TLYELLOW, 0}, kBoth},
};

// Codes of every token in each grammar, built from the grammars' lists.
struct CodeMap {
  uint16_t code[kTokenCount];
};

#define FORMULA_MAP_CODE(name) map.code[name] = Grammar::name;

constexpr CodeMap OtherStatementCodes() {
  CodeMap map{};
  namespace Grammar = OtherStatementTokens;
  FORMULA_OTHER_STATEMENT_TOKENS(FORMULA_MAP_CODE)
  return map;
}
constexpr CodeMap OtherExpressionCodes() {
  CodeMap map{};
  namespace Grammar = OtherExpressionTokens;
  FORMULA_OTHER_EXPRESSION_TOKENS(FORMULA_MAP_CODE)
  return map;
}
constexpr CodeMap QStatementCodes() {
  CodeMap map{};
  namespace Grammar = QStatementTokens;
  FORMULA_Q_STATEMENT_TOKENS(FORMULA_MAP_CODE)
  return map;
}
constexpr CodeMap QExpressionCodes() {
  CodeMap map{};
  namespace Grammar = QExpressionTokens;
  FORMULA_Q_EXPRESSION_TOKENS(FORMULA_MAP_CODE)
  return map;
}

#undef FORMULA_MAP_CODE

constexpr CodeMap kCodes[4] = {OtherStatementCodes(), OtherExpressionCodes(), QStatementCodes(),
                               QExpressionCodes()};

// Every keyword has a code in the grammar of each form that knows it, and the tables hold as
// many rows for each form as the lexical rules list.
template <size_t N>
constexpr bool AllCoded(const KeywordRow (&rows)[N], FormulaScanner statement,
                        FormulaScanner expression) {
  for (const KeywordRow& row : rows) {
    if ((row.forms & kStatement) && kCodes[statement].code[row.keyword.token] == 0)
      return false;
    if ((row.forms & kExpression) && kCodes[expression].code[row.keyword.token] == 0)
      return false;
  }
  return true;
}
template <size_t N>
constexpr int CountForm(const KeywordRow (&rows)[N], uint8_t form) {
  int count = 0;
  for (const KeywordRow& row : rows)
    count += (row.forms & form) != 0;
  return count;
}
static_assert(AllCoded(kOtherKeywords, kScanOtherStatement, kScanOtherExpression));
static_assert(AllCoded(kQKeywords, kScanQStatement, kScanQExpression));
static_assert(CountForm(kOtherKeywords, kExpression) == 117);
static_assert(CountForm(kQKeywords, kExpression) == 30 + 36);

#define FORMULA_TOKEN_TEXT(name) #name,
const char* const kOtherStatementNames[] = {FORMULA_OTHER_STATEMENT_TOKENS(FORMULA_TOKEN_TEXT)};
const char* const kOtherExpressionNames[] = {FORMULA_OTHER_EXPRESSION_TOKENS(FORMULA_TOKEN_TEXT)};
const char* const kQStatementNames[] = {FORMULA_Q_STATEMENT_TOKENS(FORMULA_TOKEN_TEXT)};
const char* const kQExpressionNames[] = {FORMULA_Q_EXPRESSION_TOKENS(FORMULA_TOKEN_TEXT)};
#undef FORMULA_TOKEN_TEXT

struct NameTable {
  const char* const* names;
  int count;
};
const NameTable kNames[4] = {
    {kOtherStatementNames, int(sizeof kOtherStatementNames / sizeof *kOtherStatementNames)},
    {kOtherExpressionNames, int(sizeof kOtherExpressionNames / sizeof *kOtherExpressionNames)},
    {kQStatementNames, int(sizeof kQStatementNames / sizeof *kQStatementNames)},
    {kQExpressionNames, int(sizeof kQExpressionNames / sizeof *kQExpressionNames)},
};

constexpr char FoldCase(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

constexpr bool SameText(const char* keyword, const char* text, int32_t length) {
  for (int32_t i = 0; i < length; ++i)
    if (keyword[i] == '\0' || FoldCase(keyword[i]) != FoldCase(text[i]))
      return false;
  return keyword[length] == '\0';
}

// Keywords are found through an open-addressed table per keyword table and form, built at
// compile time: slots hold a row's index + 1, keyed by the letter-case-folded text.
constexpr int32_t kKeywordSlots = 1024;  // a power of two, well over twice the rows
constexpr int32_t kLongestKeyword = 24;

constexpr uint32_t FoldedHash(const char* text, int32_t length) {
  uint32_t hash = 2166136261u;
  for (int32_t i = 0; i < length; ++i)
    hash = (hash ^ uint8_t(FoldCase(text[i]))) * 16777619u;
  return hash;
}

constexpr int32_t TextLength(const char* text) {
  int32_t length = 0;
  while (text[length])
    ++length;
  return length;
}

struct KeywordIndex {
  int16_t slot[kKeywordSlots];
};

template <size_t N>
constexpr KeywordIndex BuildIndex(const KeywordRow (&rows)[N], uint8_t form) {
  KeywordIndex index{};
  for (size_t row = 0; row < N; ++row) {
    if (!(rows[row].forms & form))
      continue;
    int32_t length = TextLength(rows[row].text);
    uint32_t at = FoldedHash(rows[row].text, length) & (kKeywordSlots - 1);
    bool known = false;
    while (index.slot[at] && !known) {
      known = SameText(rows[index.slot[at] - 1].text, rows[row].text, length);
      at = (at + 1) & (kKeywordSlots - 1);
    }
    if (!known)  // the first row of a text wins
      index.slot[at] = int16_t(row + 1);
  }
  return index;
}

template <size_t N>
constexpr bool FitsIndex(const KeywordRow (&rows)[N]) {
  for (const KeywordRow& row : rows)
    if (TextLength(row.text) > kLongestKeyword)
      return false;
  return N * 2 < kKeywordSlots;
}
static_assert(FitsIndex(kOtherKeywords) && FitsIndex(kQKeywords));

constexpr KeywordIndex kOtherStatementIndex = BuildIndex(kOtherKeywords, kStatement);
constexpr KeywordIndex kOtherExpressionIndex = BuildIndex(kOtherKeywords, kExpression);
constexpr KeywordIndex kQStatementIndex = BuildIndex(kQKeywords, kStatement);
constexpr KeywordIndex kQExpressionIndex = BuildIndex(kQKeywords, kExpression);

template <size_t N>
const Keyword* Find(const KeywordRow (&rows)[N], const KeywordIndex& index, const char* text,
                    int32_t length) {
  if (length <= 0 || length > kLongestKeyword)
    return nullptr;
  uint32_t at = FoldedHash(text, length) & (kKeywordSlots - 1);
  for (; index.slot[at]; at = (at + 1) & (kKeywordSlots - 1)) {
    const KeywordRow& row = rows[index.slot[at] - 1];
    if (SameText(row.text, text, length))
      return &row.keyword;
  }
  return nullptr;
}

}  // namespace

uint16_t TokenCode(FormulaScanner scanner, Token token) {
  return token < kTokenCount ? kCodes[scanner & 3].code[token] : 0;
}

const Keyword* FindKeyword(FormulaScanner scanner, const char* text, int32_t length) {
  switch (scanner) {
    case kScanOtherStatement: return Find(kOtherKeywords, kOtherStatementIndex, text, length);
    case kScanOtherExpression: return Find(kOtherKeywords, kOtherExpressionIndex, text, length);
    case kScanQExpression: return Find(kQKeywords, kQExpressionIndex, text, length);
    default: return Find(kQKeywords, kQStatementIndex, text, length);
  }
}

}  // namespace scanrules

const char* FormulaTokenName(FormulaScanner scanner, int code) {
  if (code == 0)
    return "$end";
  if (code == 256)
    return "error";
  if (code == 257)
    return "$undefined";
  const scanrules::NameTable& table = scanrules::kNames[scanner & 3];
  if (code < 258 || code >= 258 + table.count)
    return nullptr;
  return table.names[code - 258];
}
