/* The input-value expression grammar of dialect Q: one expression of an input value,
   compiled into the evaluator's code list. */
%require "3.8"
%define api.pure full
%define api.prefix {qi}
%define api.value.type {SemanticValue*}
%define api.location.type {TokenLocation}
%define parse.error custom
%locations
%expect 0
%parse-param {InputParseContext* context} {int* result} {inx::Scope* scope}
%lex-param {InputParseContext* context}

%code requires {
#include "formulacore/inputs.h"
#include "formulacore/records.h"
#include "formulacore/scanners.h"
namespace inx {
struct Scope;
}
}

%code {
#include <cerrno>
#include <cstdlib>
#include "formulacore/messages.h"
#include "input_actions.h"

#define YYINITDEPTH 2000
#define YYMAXDEPTH 2000
#define QILTYPE_IS_TRIVIAL 1
#define QISTYPE_IS_TRIVIAL 1

// Every reduction sets the location (the error token's place aside), so this is where the
// rule hook hears of it (the parser numbers the rules from 1 above the report).
#define YYLLOC_DEFAULT(Current, Rhs, N)                                      \
  do {                                                                       \
    if (&(Rhs)[0] != &yyerror_range[0])                                      \
      inx::NoteRule(1, yyn - 1);                                              \
    if (N) {                                                                 \
      (Current).firstLine = YYRHSLOC(Rhs, 1).firstLine;                      \
      (Current).firstColumn = YYRHSLOC(Rhs, 1).firstColumn;                  \
      (Current).firstOffset = YYRHSLOC(Rhs, 1).firstOffset;                  \
      (Current).lastLine = YYRHSLOC(Rhs, N).lastLine;                        \
      (Current).lastColumn = YYRHSLOC(Rhs, N).lastColumn;                    \
      (Current).lastOffset = YYRHSLOC(Rhs, N).lastOffset;                    \
    } else {                                                                 \
      (Current).firstLine = (Current).lastLine = YYRHSLOC(Rhs, 0).lastLine;  \
      (Current).firstColumn = (Current).lastColumn =                         \
          YYRHSLOC(Rhs, 0).lastColumn;                                       \
      (Current).firstOffset = (Current).lastOffset =                         \
          YYRHSLOC(Rhs, 0).lastOffset;                                       \
    }                                                                        \
  } while (0)

static int qilex(QISTYPE* value, QILTYPE* location, InputParseContext* context) {
  int code = ScanQExpression(value, location, &context->lex);
  if (code == 0 && context->lex.stop)
    context->actionFlags |= inx::kOutOfMemory;
  return code;
}

static void qierror(QILTYPE*, InputParseContext* context, int*, inx::Scope*, const char* text) {
  if (ReportSyntaxError(context->messages, Dialect2TokenDisplay(), context->lex.lastLine,
                        context->lex.lastColumn, text))
    context->actionFlags |= inx::kOutOfMemory;
}

#define NEED(expr)                                 \
  do {                                             \
    if (!((yyval) = (expr)) || inx::OutOfMemory(context)) { \
      *result = errno ? errno : ENOMEM;            \
      YYABORT;                                     \
    }                                              \
  } while (0)
}

%token TINDEX 258 TSDATE 259 TSTIME 260 TDATE 261 TTIME 262 TCLOSE 263 TOPEN 264 THIGH 265
%token TLOW 266 TVOLUME 267 TAMOUNT 268 TOPENINTEREST 269 TBID 270 TASK 271 TTICK 272
%token TDOWNTICK 273 TUPTICK 274 TUPVOLUME 275 TDOWNVOLUME 276 TBASEPRICE 277 TBDATE 278
%token TDATANN 279 TCONSTNUM 280 TCONSTSTR 281 TCONSTTRUE 282 TCONSTFALSE 283
%token TCONSTSTR_PRICE 284 TNAME 285 TOR 286 TAND 287 TEQ 288 TNEQ 289 TGEQ 290 TLEQ 291 TLT 292
%token TGT 293 TSUB 294 TADD 295 TMOD 296 TDIV 297 TMUL 298 TPOW 299 TNOT 300 TUMINUS 301
%token TDPAREN 302 TFPAREN 303 TLPAREN 304 TRPAREN 305 TLBRACKET 306 TRBRACKET 307 TCOMMA 308
%token TIFF 309 TCROSSUP 310 TCROSSDOWN 311 TCURRENTBAR 312 TMAXBARSBACK 313 TGLOBALBARINDEX 314
%token TBARINDEX 315 TDATACOMPRESSION 316 TDATAINTERVAL 317 TBIGPOINTVALUE 318 TPRICESCALE 319
%token TDELIVERYMONTH 320 TDELIVERYYEAR 321 TEXPIRATIONDATE 322 TPOINTVALUE 323 TDEFAULT 324
%token TBLACK 325 TBLUE 326 TCYAN 327 TGREEN 328 TMAGENTA 329 TRED 330 TYELLOW 331 TWHITE 332
%token TLBLUE 333 TLCYAN 334 TLGREEN 335 TLMAGENTA 336 TPINK 337 TLYELLOW 338 TGRAY 339
%token TBWHITE 340
%start input_expression

%%

input_expression
  : expression { int r = inx::Finish(context, scope, $1); if (r) { *result = r; YYABORT; } }
  ;
expression
  : and_expression
  | expression TOR and_expression { NEED(inx::Logical(scope, $1, $2, $3, false, true)); }
  ;
and_expression
  : relational_expression
  | and_expression TAND relational_expression { NEED(inx::Logical(scope, $1, $2, $3, true, true)); }
  ;
relational_expression
  : additive_expression
  | additive_expression TEQ additive_expression { NEED(inx::Equality(scope, $1, $2, $3, true, true)); }
  | additive_expression TNEQ additive_expression { NEED(inx::Equality(scope, $1, $2, $3, false, true)); }
  | additive_expression TGT additive_expression { NEED(inx::Compare(scope, $1, $2, $3, 55, 56)); }
  | additive_expression TGEQ additive_expression { NEED(inx::Compare(scope, $1, $2, $3, 52, 53)); }
  | additive_expression TLT additive_expression { NEED(inx::Compare(scope, $1, $2, $3, 96, 97)); }
  | additive_expression TLEQ additive_expression { NEED(inx::Compare(scope, $1, $2, $3, 75, 76)); }
  ;
additive_expression
  : multiplicative_expression
  | additive_expression TADD multiplicative_expression { NEED(inx::Add(scope, $1, $2, $3)); }
  | additive_expression TSUB multiplicative_expression { NEED(inx::Arith(scope, $1, $2, $3, 163)); }
  ;
multiplicative_expression
  : power_expression
  | multiplicative_expression TMUL power_expression { NEED(inx::Arith(scope, $1, $2, $3, 104)); }
  | multiplicative_expression TDIV power_expression { NEED(inx::Arith(scope, $1, $2, $3, 35)); }
  | multiplicative_expression TMOD power_expression { NEED(inx::Arith(scope, $1, $2, $3, 99)); }
  ;
power_expression
  : unary_expression
  | unary_expression TPOW power_expression { NEED(inx::Arith(scope, $1, $2, $3, 137)); }
  ;
unary_expression
  : primary
  | TSUB primary { NEED(inx::Negate(scope, $1, $2)); }
  | TNOT primary { NEED(inx::Not(scope, $1, $2, true)); }
  ;
dataset_expression
  : external_dataset tkn_dparen dataset_member_expression TRPAREN { NEED(inx::DataSet(scope, $3, $1, 13)); }
  ;
external_dataset
  : TDATANN { NEED(inx::DataWord(scope, $1, true)); }
  ;
tkn_dparen
  : TDPAREN { NEED(inx::DataParen(scope, $1)); }
  ;
dataset_member_expression
  : tkn_constprice
  | expression
  ;
tkn_constprice
  : TCONSTSTR_PRICE { NEED(inx::PriceName(scope, $1)); }
  ;
primary
  : constant
  | external_data
  | named
  | keyword_variable
  | special_functions
  | dataset_expression
  | combined_expression
  ;
constant
  : boolean_constant
  | numeric_constant
  | string_constant
  ;
boolean_constant
  : tkn_consttrue
  | tkn_constfalse
  ;
numeric_constant
  : tkn_constnum
  | colors
  ;
string_constant
  : tkn_conststr
  ;
keyword_variable
  : TCURRENTBAR { NEED(inx::Keyword(scope, $1, true)); }
  | TMAXBARSBACK { NEED(inx::Keyword(scope, $1, true)); }
  | TGLOBALBARINDEX { NEED(inx::Keyword(scope, $1, true)); }
  | TBARINDEX { NEED(inx::Keyword(scope, $1, true)); }
  | TDATACOMPRESSION { NEED(inx::Keyword(scope, $1, true)); }
  | TDATAINTERVAL { NEED(inx::Keyword(scope, $1, true)); }
  | TBIGPOINTVALUE { NEED(inx::Keyword(scope, $1, true)); }
  | TPOINTVALUE { NEED(inx::Keyword(scope, $1, true)); }
  | TPRICESCALE { NEED(inx::Keyword(scope, $1, true)); }
  | TDELIVERYMONTH { NEED(inx::Keyword(scope, $1, true)); }
  | TDELIVERYYEAR { NEED(inx::Keyword(scope, $1, true)); }
  | TEXPIRATIONDATE { NEED(inx::Keyword(scope, $1, true)); }
  ;
combined_expression
  : TLPAREN expression TRPAREN historical_index { NEED(inx::Parenthesised(scope, $2, $4)); }
  ;
external_data
  : external_data_member historical_index { NEED(inx::ExternalData(scope, $1, $2)); }
  ;
external_data_member
  : TINDEX { NEED(inx::Member(scope, $1, true)); }
  | TSDATE { NEED(inx::Member(scope, $1, true)); }
  | TSTIME { NEED(inx::Member(scope, $1, true)); }
  | TDATE { NEED(inx::Member(scope, $1, true)); }
  | TTIME { NEED(inx::Member(scope, $1, true)); }
  | TCLOSE { NEED(inx::Member(scope, $1, true)); }
  | TOPEN { NEED(inx::Member(scope, $1, true)); }
  | THIGH { NEED(inx::Member(scope, $1, true)); }
  | TLOW { NEED(inx::Member(scope, $1, true)); }
  | TVOLUME { NEED(inx::Member(scope, $1, true)); }
  | TAMOUNT { NEED(inx::Member(scope, $1, true)); }
  | TOPENINTEREST { NEED(inx::Member(scope, $1, true)); }
  | TBID { NEED(inx::Member(scope, $1, true)); }
  | TASK { NEED(inx::Member(scope, $1, true)); }
  | TTICK { NEED(inx::Member(scope, $1, true)); }
  | TDOWNTICK { NEED(inx::Member(scope, $1, true)); }
  | TUPTICK { NEED(inx::Member(scope, $1, true)); }
  | TDOWNVOLUME { NEED(inx::Member(scope, $1, true)); }
  | TUPVOLUME { NEED(inx::Member(scope, $1, true)); }
  | TBASEPRICE { NEED(inx::Member(scope, $1, true)); }
  | TBDATE { NEED(inx::Member(scope, $1, true)); }
  ;
special_functions
  : iff_function
  | cross_function
  ;
cross_function
  : cross_decl TLPAREN expression TCOMMA expression TRPAREN { NEED(inx::CrossCall(scope, $1, $3, $5)); }
  ;
cross_decl
  : TCROSSUP
  | TCROSSDOWN
  ;
iff_function
  : tkn_iff TLPAREN iff_switch_expression TCOMMA expression TCOMMA expression TRPAREN { $$ = $1; }
  ;
tkn_iff
  : TIFF
  ;
iff_switch_expression
  : expression
  ;
named
  : named_id { NEED(inx::Named(scope, $1)); }
  | named_id TLBRACKET element_indexes TRBRACKET { NEED(inx::NamedElement(scope, $1, $2, $3, nullptr)); }
  | named_id TLBRACKET element_indexes TRBRACKET historical_filled_index { NEED(inx::NamedElement(scope, $1, $2, $3, $5)); }
  | named_id TFPAREN arguments TRPAREN historical_index { NEED(inx::Call(scope, $1, $2, $3, $5)); }
  ;
named_id
  : tkn_name { NEED(inx::NamedId(scope, $1)); }
  ;
element_indexes
  : element_index { NEED(inx::FirstIndex(scope, $1)); }
  | element_indexes TCOMMA element_index { NEED(inx::NextIndex(scope, $1, $3)); }
  ;
element_index
  : expression { NEED(inx::ElementIndex(scope, $1)); }
  ;
historical_index
  : historical_voidable_index
  ;
historical_voidable_index
  : %empty { NEED(inx::NoShift(scope)); }
  | historical_filled_index
  ;
historical_filled_index
  : historical_elem_index
  ;
historical_elem_index
  : shift_elem_index
  ;
shift_elem_index
  : TLBRACKET expression TRBRACKET { NEED(inx::ElementShift(scope, $2)); }
  ;
arguments
  : %empty { NEED(inx::NoArguments(scope)); }
  | argument_list
  ;
argument_list
  : argument { NEED(inx::FirstArgument(scope, $1)); }
  | argument_list TCOMMA argument { NEED(inx::NextArgument(scope, $1, $3)); }
  ;
argument
  : expression { NEED(inx::Argument(scope, $1)); }
  ;
tkn_name
  : TNAME
  ;
tkn_consttrue
  : TCONSTTRUE { NEED(inx::BoolConstant(scope, $1, 1)); }
  ;
tkn_constfalse
  : TCONSTFALSE { NEED(inx::BoolConstant(scope, $1, 0)); }
  ;
tkn_constnum
  : TCONSTNUM { NEED(inx::NumberConstant(scope, $1)); }
  ;
tkn_conststr
  : TCONSTSTR { NEED(inx::StringConstant(scope, $1)); }
  ;
colors
  : color_defines
  ;
color_defines
  : TDEFAULT { NEED(inx::Colour(scope, $1, -1)); }
  | TBLACK { NEED(inx::Colour(scope, $1, 0)); }
  | TBLUE { NEED(inx::Colour(scope, $1, 16711680)); }
  | TCYAN { NEED(inx::Colour(scope, $1, 16776960)); }
  | TGREEN { NEED(inx::Colour(scope, $1, 65280)); }
  | TMAGENTA { NEED(inx::Colour(scope, $1, 16711935)); }
  | TRED { NEED(inx::Colour(scope, $1, 255)); }
  | TYELLOW { NEED(inx::Colour(scope, $1, 65535)); }
  | TWHITE { NEED(inx::Colour(scope, $1, 16777215)); }
  | TLBLUE { NEED(inx::Colour(scope, $1, 8388608)); }
  | TLCYAN { NEED(inx::Colour(scope, $1, 8421376)); }
  | TLGREEN { NEED(inx::Colour(scope, $1, 32768)); }
  | TLMAGENTA { NEED(inx::Colour(scope, $1, 8388736)); }
  | TPINK { NEED(inx::Colour(scope, $1, 128)); }
  | TLYELLOW { NEED(inx::Colour(scope, $1, 32896)); }
  | TGRAY { NEED(inx::Colour(scope, $1, 12632256)); }
  | TBWHITE { NEED(inx::Colour(scope, $1, 8421504)); }
  ;
%%

// The grammar's names of the end and of an undefined token, as the display tables know them.
static const char* GrammarName(yysymbol_kind_t kind) {
  if (kind == YYSYMBOL_YYEOF)
    return "$end";
  if (kind == YYSYMBOL_YYUNDEF)
    return "$undefined";
  return yysymbol_name(kind);
}

static int yyreport_syntax_error(const yypcontext_t* parse, InputParseContext* context, int*,
                                 inx::Scope*) {
  yysymbol_kind_t token = yypcontext_token(parse);
  yysymbol_kind_t expected[4];
  int count = yypcontext_expected_tokens(parse, expected, 4);
  if (count < 0)
    return count;
  const char* names[4];
  for (int i = 0; i < count; ++i)
    names[i] = GrammarName(expected[i]);
  if (!inx::ReportSyntax(context, Dialect2TokenDisplay(), GrammarName(token), names, count))
    return YYENOMEM;
  return 0;
}

int ParseQInput(int, InputParseContext* context) {
  int result = 0;
  inx::Scope scope = inx::InputScope(context);
  int parsed = qiparse(context, &result, &scope);
  return inx::ParseResult(context, parsed, result);
}
