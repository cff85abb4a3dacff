#pragma once
// What the four formula scanners share inside the library: one list of every token they can
// return, independent of the grammar, its code in each grammar, and the keyword tables.
#include <cstdint>

#include "formulacore/scanners.h"

namespace scanrules {

// Every named token of the four grammars: those of the other dialect's statement grammar,
// then those only dialect Q's grammars have.
#define FORMULA_ALL_TOKENS(X) \
  FORMULA_OTHER_STATEMENT_TOKENS(X) \
  X(TCONSTSTR_PRICE) X(TDPAREN) X(TLBRACE) X(TRBRACE) X(TCROSSUP) X(TCROSSDOWN) X(TONCLOSE) \
  X(TATMARKET) X(TATLIMIT) X(TATSTOP) X(TLBLUE) X(TLCYAN) X(TLGREEN) X(TLMAGENTA) X(TPINK) \
  X(TLYELLOW) X(TGRAY) X(TBWHITE)

enum Token : uint16_t {
  kNoToken = 0,
  FORMULA_ALL_TOKENS(FORMULA_TOKEN_ENUMERATOR) kTokenCount
};

// The token's code in the scanner's grammar; 0 when the grammar has no such token.
uint16_t TokenCode(FormulaScanner scanner, Token token);

// Keyword subtypes of the statement position (dialect Other): 0 leaves it, 1 sets "inside a
// statement", 2 "at the start of one", 3 "inside" while no parenthesis or bracket is open.
struct Keyword {
  Token token;
  uint8_t subtype;
};

// The keyword the scanner knows by this text (any letter case); null when there is none.
const Keyword* FindKeyword(FormulaScanner scanner, const char* text, int32_t length);

}  // namespace scanrules

// One text being scanned: a copy of its bytes followed by two NULs, and the place where
// scanning stands while another buffer of the stack is active.
struct ScanBuffer {
  char* data;
  int32_t length;
  uint8_t ended;  // the end of the text was answered; it is answered again
  int32_t offset;
  int32_t line;
  int32_t column;
  int32_t lastLine;
  int32_t lastColumn;
  int32_t openLine;
  int32_t openColumn;
};
