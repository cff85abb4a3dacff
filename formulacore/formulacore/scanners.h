#pragma once
// The scanners of both formula dialects, each in its statement form (whole formulas and user
// functions) and its expression form (input values). A scanner reads the bytes of one text in
// the system code page (GB18030) up to its first NUL byte and hands its parser one token at a
// time: the grammar's token code, a value record (formulacore/records.h) and the token's
// place. Lines and columns count from 1, columns and offsets count bytes; a two- or four-byte
// character is one letter of a name and one character of a string or comment.
//
// Matching: the longest match wins, and of two rules of equal length the earlier one.
// Keywords are found without regard to case. Context flags, set by the parser's actions in
// the LexState, change how the next tokens read:
//   0x01|0x02  a name is being declared: a keyword or numbered name other than Value, Var and
//              Condition numbers gives message 135 and reads as TNAME (statement forms)
//   0x08       the next `(` opens a call (TFPAREN)
//   0x10       the next `(` opens an order's name (TEPAREN) when a `"` follows it (statement
//              form, dialect Other)
//   0x20       the next `(` opens a data number's price (TDPAREN) (dialect Q)
//   0x40       the next string names a price (TCONSTSTR_PRICE) (dialect Q)
//   0x80       inside an order's price, `Or` is TPRICEOR (statement form, dialect Other)
// After each token it returns a scanner clears its one-token flags (0x08 and 0x10, or 0x08,
// 0x20 and 0x40); `;`, `End` and (dialect Q) `}` clear every flag and both depths.
//
// All state is in the LexState and in its stack of buffers, so any number of compiles may
// scan at once, each with its own LexState, and a nested compile may push a buffer of its
// own onto a LexState and switch back afterwards.
#include <cstdint>

#include "formulacore/containers.h"

struct ErrorInfoList;
struct SemanticValue;
struct ScanBuffer;

// The four scanners: the dialect by its selector (Q, or any other byte) and the form.
enum FormulaScanner {
  kScanOtherStatement = 0,
  kScanOtherExpression = 1,
  kScanQStatement = 2,
  kScanQExpression = 3,
};

// Token codes of the four grammars: 0 the end of the text, 256 error, 257 the undefined
// token, then the named tokens from 258 in the grammar's order. The parsers declare their
// tokens in these orders.
#define FORMULA_TOKEN_ENUMERATOR(name) name,
// Token codes of the statement grammar of the dialect that any selector but Q chooses.
#define FORMULA_OTHER_STATEMENT_TOKENS(X) \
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
  X(TPERCENTSTOP)
// Token codes of the expression grammar (input values) of that dialect.
#define FORMULA_OTHER_EXPRESSION_TOKENS(X) \
  X(TSKIPWORD) X(TNEWLINE) X(TINDEX) X(TSDATE) X(TSTIME) X(TDATE) X(TTIME) X(TCLOSE) \
  X(TOPEN) X(THIGH) X(TLOW) X(TVOLUME) X(TAMOUNT) X(TOPENINTEREST) X(TBID) X(TASK) X(TTICK) \
  X(TDOWNTICK) X(TUPTICK) X(TUPVOLUME) X(TDOWNVOLUME) X(TBASEPRICE) X(TBDATE) X(TDATANN) \
  X(TCONSTNUM) X(TCONSTSTR) X(TCONSTTRUE) X(TCONSTFALSE) X(TNAME) X(TFPAREN) X(TLPAREN) \
  X(TRPAREN) X(TLBRACKET) X(TRBRACKET) X(TOR) X(TAND) X(TCROSS) X(TABOVE) X(TOVER) X(TUP) \
  X(TBELOW) X(TUNDER) X(TDOWN) X(TEQ) X(TNEQ) X(TGEQ) X(TLEQ) X(TLT) X(TGT) X(TSUB) X(TADD) \
  X(TMOD) X(TDIV) X(TMUL) X(TPOW) X(TNOT) X(TUMINUS) X(TCOMMA) X(TTHIS) X(TNEXT) X(TBAR) \
  X(TDAY) X(TAGO) X(TTOMORROW) X(TTODAY) X(TTICKSMP) X(TPOINT) X(TIFF) X(TCURRENTBAR) \
  X(TMAXBARSBACK) X(TGLOBALBARINDEX) X(TBARINDEX) X(TDATACOMPRESSION) X(TDATAINTERVAL) \
  X(TBIGPOINTVALUE) X(TPRICESCALE) X(TDELIVERYMONTH) X(TDELIVERYYEAR) X(TEXPIRATIONDATE) \
  X(TPOINTVALUE) X(TDEFAULT) X(TBLACK) X(TBLUE) X(TCYAN) X(TGREEN) X(TMAGENTA) X(TRED) \
  X(TYELLOW) X(TWHITE) X(TDARKBLUE) X(TDARKCYAN) X(TDARKGREEN) X(TDARKMAGENTA) X(TDARKRED) \
  X(TDARKBROWN) X(TDARKGRAY) X(TLIGHTGRAY)
// Token codes of the statement grammar of the dialect that the selector Q chooses.
#define FORMULA_Q_STATEMENT_TOKENS(X) \
  X(TINDEX) X(TSDATE) X(TSTIME) X(TDATE) X(TTIME) X(TCLOSE) X(TOPEN) X(THIGH) X(TLOW) \
  X(TVOLUME) X(TAMOUNT) X(TOPENINTEREST) X(TBID) X(TASK) X(TTICK) X(TDOWNTICK) X(TUPTICK) \
  X(TUPVOLUME) X(TDOWNVOLUME) X(TBASEPRICE) X(TBDATE) X(TDATANN) X(TTRUEFALSE) \
  X(TTRUEFALSEARRAY) X(TTRUEFALSEARRAYREF) X(TTRUEFALSEREF) X(TTRUEFALSESERIES) \
  X(TTRUEFALSESIMPLE) X(TNUMERIC) X(TNUMERICARRAY) X(TNUMERICARRAYREF) X(TNUMERICREF) \
  X(TNUMERICSERIES) X(TNUMERICSIMPLE) X(TSTRING) X(TSTRINGARRAY) X(TSTRINGARRAYREF) \
  X(TSTRINGREF) X(TSTRINGSERIES) X(TSTRINGSIMPLE) X(TCONSTNUM) X(TCONSTSTR) X(TCONSTTRUE) \
  X(TCONSTFALSE) X(TCONSTSTR_PRICE) X(TVALUENN) X(TVARNN) X(TCONDITIONNN) X(TNAME) \
  X(TASSIGN) X(TOR) X(TAND) X(TEQ) X(TNEQ) X(TGEQ) X(TLEQ) X(TLT) X(TGT) X(TSUB) X(TADD) \
  X(TMOD) X(TDIV) X(TMUL) X(TPOW) X(TNOT) X(TUMINUS) X(TIF) X(TFOR) X(TTO) X(TDOWNTO) \
  X(TSTEP) X(TWHILE) X(TTHEN) X(TELSE) X(TDPAREN) X(TFPAREN) X(TLPAREN) X(TRPAREN) \
  X(TLBRACKET) X(TRBRACKET) X(TLBRACE) X(TRBRACE) X(TBEGIN) X(TEND) X(TCOLON) X(TCOMMA) \
  X(TSEMICOLON) X(TINPUT) X(TVARIABLE) X(TARRAY) X(TIFF) X(TCROSSUP) X(TCROSSDOWN) X(TPLOT) \
  X(TPLOTNN) X(TPLOTBASELINENN) X(TFOUND) X(TNOPLOT) X(TPLOTPAINTBAR) X(TBUY) X(TSELL) \
  X(TEXITLONG) X(TEXITSHORT) X(TONCLOSE) X(TATMARKET) X(TATLIMIT) X(TATSTOP) X(TCURRENTBAR) \
  X(TMAXBARSBACK) X(TGLOBALBARINDEX) X(TBARINDEX) X(TDATACOMPRESSION) X(TDATAINTERVAL) \
  X(TBIGPOINTVALUE) X(TPRICESCALE) X(TDELIVERYMONTH) X(TDELIVERYYEAR) X(TEXPIRATIONDATE) \
  X(TPOINTVALUE) X(TDEFAULT) X(TBLACK) X(TBLUE) X(TCYAN) X(TGREEN) X(TMAGENTA) X(TRED) \
  X(TYELLOW) X(TWHITE) X(TLBLUE) X(TLCYAN) X(TLGREEN) X(TLMAGENTA) X(TPINK) X(TLYELLOW) \
  X(TGRAY) X(TBWHITE) X(TPOINTSTOP) X(TPERCENTSTOP)
// Token codes of the expression grammar (input values) of that dialect.
#define FORMULA_Q_EXPRESSION_TOKENS(X) \
  X(TINDEX) X(TSDATE) X(TSTIME) X(TDATE) X(TTIME) X(TCLOSE) X(TOPEN) X(THIGH) X(TLOW) \
  X(TVOLUME) X(TAMOUNT) X(TOPENINTEREST) X(TBID) X(TASK) X(TTICK) X(TDOWNTICK) X(TUPTICK) \
  X(TUPVOLUME) X(TDOWNVOLUME) X(TBASEPRICE) X(TBDATE) X(TDATANN) X(TCONSTNUM) X(TCONSTSTR) \
  X(TCONSTTRUE) X(TCONSTFALSE) X(TCONSTSTR_PRICE) X(TNAME) X(TOR) X(TAND) X(TEQ) X(TNEQ) \
  X(TGEQ) X(TLEQ) X(TLT) X(TGT) X(TSUB) X(TADD) X(TMOD) X(TDIV) X(TMUL) X(TPOW) X(TNOT) \
  X(TUMINUS) X(TDPAREN) X(TFPAREN) X(TLPAREN) X(TRPAREN) X(TLBRACKET) X(TRBRACKET) \
  X(TCOMMA) X(TIFF) X(TCROSSUP) X(TCROSSDOWN) X(TCURRENTBAR) X(TMAXBARSBACK) \
  X(TGLOBALBARINDEX) X(TBARINDEX) X(TDATACOMPRESSION) X(TDATAINTERVAL) X(TBIGPOINTVALUE) \
  X(TPRICESCALE) X(TDELIVERYMONTH) X(TDELIVERYYEAR) X(TEXPIRATIONDATE) X(TPOINTVALUE) \
  X(TDEFAULT) X(TBLACK) X(TBLUE) X(TCYAN) X(TGREEN) X(TMAGENTA) X(TRED) X(TYELLOW) \
  X(TWHITE) X(TLBLUE) X(TLCYAN) X(TLGREEN) X(TLMAGENTA) X(TPINK) X(TLYELLOW) X(TGRAY) \
  X(TBWHITE)
namespace OtherStatementTokens {
enum : uint16_t {
  kUndefinedToken = 257,
  FORMULA_OTHER_STATEMENT_TOKENS(FORMULA_TOKEN_ENUMERATOR) kTokenEnd
};
}
namespace OtherExpressionTokens {
enum : uint16_t {
  kUndefinedToken = 257,
  FORMULA_OTHER_EXPRESSION_TOKENS(FORMULA_TOKEN_ENUMERATOR) kTokenEnd
};
}
namespace QStatementTokens {
enum : uint16_t {
  kUndefinedToken = 257,
  FORMULA_Q_STATEMENT_TOKENS(FORMULA_TOKEN_ENUMERATOR) kTokenEnd
};
}
namespace QExpressionTokens {
enum : uint16_t {
  kUndefinedToken = 257,
  FORMULA_Q_EXPRESSION_TOKENS(FORMULA_TOKEN_ENUMERATOR) kTokenEnd
};
}

// The grammar's name of a token code ("TNAME"; "$end" for 0, "error", "$undefined"), or null
// for a code the grammar does not have.
FORMULACORE_API const char* FormulaTokenName(FormulaScanner scanner, int code);

// A token's place: first line and column, last line and column (of its last byte), the
// offsets of its first and last bytes.
struct TokenLocation {
  int32_t firstLine;
  int32_t firstColumn;
  int32_t lastLine;
  int32_t lastColumn;
  int32_t firstOffset;
  int32_t lastOffset;
};

// The scanner state of one parse. The position fields belong to the active buffer: they are
// kept with a buffer while another one is active and come back when it is switched to.
struct LexState {
  uint8_t stop;  // while set, every call answers the end of the text
  const char* source;  // the active buffer's bytes
  int32_t offset;  // of the next byte to read
  int32_t line;
  int32_t column;
  int32_t lastLine;  // place of the last token returned
  int32_t lastColumn;
  int32_t openLine;  // where the open string or comment began
  int32_t openColumn;
  uint32_t flags;  // context flags, above
  uint8_t statementPosition;  // 2 at the start of a statement, 1 inside one
  int32_t parenDepth;
  int32_t bracketDepth;
  int32_t blockDepth;  // kept by the parser's actions
  ErrorInfoList* messages;  // may be null
  BlockList* strings;  // receives the token texts
  PtrList* values;  // receives the value records
  PtrList buffers;  // the buffer stack; the last one is active
};

// Zeroes the state, sets line, column and the last place to 1, the statement position to 2
// and the three lists. The value list and the string blocks must not be null.
FORMULACORE_API void InitLexState(LexState* lex, ErrorInfoList* messages, BlockList* strings,
                                  PtrList* values);

// Buffer operations. ScanBytes copies the bytes into a new buffer, pushes it and makes it
// active at line 1, column 1; it answers null with errno 12 (no memory) or 22 (negative
// length). DeleteScanBuffer releases a buffer of the stack; when it was active, the one
// below it becomes active again where it stood. SwitchToScanBuffer makes a buffer of the
// stack active where it stood. FreeScanBuffers releases the whole stack.
FORMULACORE_API ScanBuffer* CurrentScanBuffer(const LexState* lex);
FORMULACORE_API ScanBuffer* ScanBytes(LexState* lex, const char* bytes, int32_t length);
FORMULACORE_API void DeleteScanBuffer(LexState* lex, ScanBuffer* buffer);
FORMULACORE_API void SwitchToScanBuffer(LexState* lex, ScanBuffer* buffer);
FORMULACORE_API void FreeScanBuffers(LexState* lex);

// Reads the next token of the active buffer and answers its code in the scanner's grammar, 0
// at the end of the text. For every other token a value record is appended to the value
// list and stored in *value (token code, line, column; the text of numbers, strings without
// their quotes, names, numbered names and data numbers, copied into the string blocks); at
// the end *value is null. Messages 135, 175, 176, 177 and the warning 178 go to the message
// list. When memory runs out, message 137 is added, the stop flag set, errno is 12 and the
// answer is 0. value and location may be null.
FORMULACORE_API int ScanFormulaToken(FormulaScanner scanner, SemanticValue** value,
                                     TokenLocation* location, LexState* lex);
// The same for one scanner each, in the form the parsers call.
FORMULACORE_API int ScanOtherStatement(SemanticValue** value, TokenLocation* location,
                                       LexState* lex);
FORMULACORE_API int ScanOtherExpression(SemanticValue** value, TokenLocation* location,
                                        LexState* lex);
FORMULACORE_API int ScanQStatement(SemanticValue** value, TokenLocation* location, LexState* lex);
FORMULACORE_API int ScanQExpression(SemanticValue** value, TokenLocation* location, LexState* lex);
