#pragma once
// What the four formula scanners share inside the library: one list of every token they can
// return, independent of the grammar, its code in each grammar, and the keyword tables.
#include <cstdint>

#include "formulacore/scanners.h"

namespace scanrules {

// Every named token of the four grammars.
#define FORMULA_ALL_TOKENS(X) \
  X(TSKIPWORD) X(TNEWLINE) X(TINDEX) X(TSDATE) X(TSTIME) X(TDATE) X(TTIME) X(TCLOSE) \
  X(TOPEN) X(THIGH) X(TLOW) X(TVOLUME) X(TAMOUNT) X(TOPENINTEREST) X(TBID) X(TASK) X(TTICK) \
  X(TDOWNTICK) X(TUPTICK) X(TUPVOLUME) X(TDOWNVOLUME) X(TBASEPRICE) X(TBDATE) X(TDATANN) \
  X(TTRUEFALSE) X(TTRUEFALSEARRAY) X(TTRUEFALSEARRAYREF) X(TTRUEFALSEREF) \
  X(TTRUEFALSESERIES) X(TTRUEFALSESIMPLE) X(TNUMERIC) X(TNUMERICARRAY) X(TNUMERICARRAYREF) \
  X(TNUMERICREF) X(TNUMERICSERIES) X(TNUMERICSIMPLE) X(TSTRING) X(TSTRINGARRAY) \
  X(TSTRINGARRAYREF) X(TSTRINGREF) X(TSTRINGSERIES) X(TSTRINGSIMPLE) X(TCONSTNUM) \
  X(TCONSTSTR) X(TCONSTTRUE) X(TCONSTFALSE) X(TVALUENN) X(TVARNN) X(TCONDITIONNN) X(TNAME) \
  X(TASSIGN) X(TOR) X(TAND) X(TCROSS) X(TABOVE) X(TOVER) X(TUP) X(TBELOW) X(TUNDER) \
  X(TDOWN) X(TEQ) X(TNEQ) X(TGEQ) X(TLEQ) X(TLT) X(TGT) X(TSUB) X(TADD) X(TMOD) X(TDIV) \
  X(TMUL) X(TPOW) X(TNOT) X(TUMINUS) X(TCOLON) X(TCOMMA) X(TSEMICOLON) X(TINPUT) \
  X(TVARIABLE) X(TARRAY) X(TIF) X(TTHEN) X(TELSE) X(TFOR) X(TTO) X(TDOWNTO) X(TSTEP) \
  X(TWHILE) X(TBEGIN) X(TEND) X(TEPAREN) X(TFPAREN) X(TLPAREN) X(TRPAREN) X(TLBRACKET) \
  X(TRBRACKET) X(TTHIS) X(TNEXT) X(TBAR) X(TDAY) X(TAGO) X(TTOMORROW) X(TTODAY) X(TALL) \
  X(TTOTAL) X(TPRICEOR) X(TLOWER) X(THIGHER) X(TCONTRACT) X(TSHARE) X(TTICKSMP) X(TPOINT) \
  X(TIFF) X(TPLOT) X(TPLOTNN) X(TPLOTBASELINENN) X(TFOUND) X(TNOPLOT) X(TPLOTPAINTBAR) \
  X(TBUY) X(TSELL) X(TEXITLONG) X(TEXITSHORT) X(TENTRY) X(TMARKET) X(TLIMIT) X(TSTOP) \
  X(TCURRENTBAR) X(TMAXBARSBACK) X(TGLOBALBARINDEX) X(TBARINDEX) X(TDATACOMPRESSION) \
  X(TDATAINTERVAL) X(TBIGPOINTVALUE) X(TPRICESCALE) X(TDELIVERYMONTH) X(TDELIVERYYEAR) \
  X(TEXPIRATIONDATE) X(TPOINTVALUE) X(TDEFAULT) X(TBLACK) X(TBLUE) X(TCYAN) X(TGREEN) \
  X(TMAGENTA) X(TRED) X(TYELLOW) X(TWHITE) X(TDARKBLUE) X(TDARKCYAN) X(TDARKGREEN) \
  X(TDARKMAGENTA) X(TDARKRED) X(TDARKBROWN) X(TDARKGRAY) X(TLIGHTGRAY) X(TPOINTSTOP) \
  X(TPERCENTSTOP) X(TCONSTSTR_PRICE) X(TDPAREN) X(TLBRACE) X(TRBRACE) X(TCROSSUP) \
  X(TCROSSDOWN) X(TONCLOSE) X(TATMARKET) X(TATLIMIT) X(TATSTOP) X(TLBLUE) X(TLCYAN) \
  X(TLGREEN) X(TLMAGENTA) X(TPINK) X(TLYELLOW) X(TGRAY) X(TBWHITE)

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
