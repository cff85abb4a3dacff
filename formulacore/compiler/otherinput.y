/* The input-value expression grammar of the dialect that any selector but Q chooses: one
   expression of an input value, compiled into the evaluator's code list. */
%require "3.8"
%define api.pure full
%define api.prefix {oi}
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
#define OILTYPE_IS_TRIVIAL 1
#define OISTYPE_IS_TRIVIAL 1

// Every reduction sets the location (the error token's place aside), so this is where the
// rule hook hears of it (the parser numbers the rules from 1 above the report).
#define YYLLOC_DEFAULT(Current, Rhs, N)                                      \
  do {                                                                       \
    if (&(Rhs)[0] != &yyerror_range[0])                                      \
      inx::NoteRule(0, yyn - 1);                                              \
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

static int oilex(OISTYPE* value, OILTYPE* location, InputParseContext* context) {
  int code = ScanOtherExpression(value, location, &context->lex);
  if (code == 0 && context->lex.stop)
    context->actionFlags |= inx::kOutOfMemory;
  return code;
}

static void oierror(OILTYPE*, InputParseContext* context, int*, inx::Scope*, const char* text) {
  if (ReportSyntaxError(context->messages, Dialect1TokenDisplay(), context->lex.lastLine,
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

%token TSKIPWORD 258 TNEWLINE 259 TINDEX 260 TSDATE 261 TSTIME 262 TDATE 263 TTIME 264
%token TCLOSE 265 TOPEN 266 THIGH 267 TLOW 268 TVOLUME 269 TAMOUNT 270 TOPENINTEREST 271
%token TBID 272 TASK 273 TTICK 274 TDOWNTICK 275 TUPTICK 276 TUPVOLUME 277 TDOWNVOLUME 278
%token TBASEPRICE 279 TBDATE 280 TDATANN 281 TCONSTNUM 282 TCONSTSTR 283 TCONSTTRUE 284
%token TCONSTFALSE 285 TNAME 286 TFPAREN 287 TLPAREN 288 TRPAREN 289 TLBRACKET 290 TRBRACKET 291
%token TOR 292 TAND 293 TCROSS 294 TABOVE 295 TOVER 296 TUP 297 TBELOW 298 TUNDER 299 TDOWN 300
%token TEQ 301 TNEQ 302 TGEQ 303 TLEQ 304 TLT 305 TGT 306 TSUB 307 TADD 308 TMOD 309 TDIV 310
%token TMUL 311 TPOW 312 TNOT 313 TUMINUS 314 TCOMMA 315 TTHIS 316 TNEXT 317 TBAR 318 TDAY 319
%token TAGO 320 TTOMORROW 321 TTODAY 322 TTICKSMP 323 TPOINT 324 TIFF 325 TCURRENTBAR 326
%token TMAXBARSBACK 327 TGLOBALBARINDEX 328 TBARINDEX 329 TDATACOMPRESSION 330 TDATAINTERVAL 331
%token TBIGPOINTVALUE 332 TPRICESCALE 333 TDELIVERYMONTH 334 TDELIVERYYEAR 335
%token TEXPIRATIONDATE 336 TPOINTVALUE 337 TDEFAULT 338 TBLACK 339 TBLUE 340 TCYAN 341
%token TGREEN 342 TMAGENTA 343 TRED 344 TYELLOW 345 TWHITE 346 TDARKBLUE 347 TDARKCYAN 348
%token TDARKGREEN 349 TDARKMAGENTA 350 TDARKRED 351 TDARKBROWN 352 TDARKGRAY 353 TLIGHTGRAY 354
%start input_expression

%%

input_expression
  : expression { int r = inx::Finish(context, scope, $1); if (r) { *result = r; YYABORT; } }
  ;
expression
  : and_expression
  | expression TOR and_expression { NEED(inx::Logical(scope, $1, $2, $3, false, false)); }
  ;
and_expression
  : relational_expression
  | and_expression TAND relational_expression { NEED(inx::Logical(scope, $1, $2, $3, true, false)); }
  ;
relational_expression
  : additive_expression
  | additive_expression TEQ additive_expression { NEED(inx::Equality(scope, $1, $2, $3, true, false)); }
  | additive_expression TNEQ additive_expression { NEED(inx::Equality(scope, $1, $2, $3, false, false)); }
  | additive_expression TGT additive_expression { NEED(inx::Compare(scope, $1, $2, $3, 55, 56)); }
  | additive_expression TGEQ additive_expression { NEED(inx::Compare(scope, $1, $2, $3, 52, 53)); }
  | additive_expression TLT additive_expression { NEED(inx::Compare(scope, $1, $2, $3, 96, 97)); }
  | additive_expression TLEQ additive_expression { NEED(inx::Compare(scope, $1, $2, $3, 75, 76)); }
  | additive_expression TCROSS cross_direction additive_expression { NEED(inx::Cross(scope, $1, $2, $3, $4)); }
  ;
cross_direction
  : %empty { NEED(inx::CrossDirection(scope, nullptr, 1)); }
  | cross_direction_over
  | cross_direction_under
  ;
cross_direction_over
  : TOVER { NEED(inx::CrossDirection(scope, $1, 2)); }
  | TABOVE { NEED(inx::CrossDirection(scope, $1, 2)); }
  | TUP { NEED(inx::CrossDirection(scope, $1, 2)); }
  ;
cross_direction_under
  : TUNDER { NEED(inx::CrossDirection(scope, $1, 3)); }
  | TBELOW { NEED(inx::CrossDirection(scope, $1, 3)); }
  | TDOWN { NEED(inx::CrossDirection(scope, $1, 3)); }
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
  : dataset_expression
  | TSUB dataset_expression { NEED(inx::Negate(scope, $1, $2)); }
  | TNOT dataset_expression { NEED(inx::Not(scope, $1, $2, false)); }
  ;
dataset_expression
  : tick_point_expression
  | tick_point_expression external_dataset { NEED(inx::DataSet(scope, $1, $2, 14)); }
  ;
external_dataset
  : TDATANN { NEED(inx::DataWord(scope, $1, false)); }
  ;
tick_point_expression
  : primary
  | tick_point_expression tkn_tick_or_point { NEED(inx::TickPoint(scope, $1, $2)); }
  ;
tkn_tick_or_point
  : TTICKSMP
  | TPOINT
  ;
primary
  : constant
  | external_data
  | named
  | keyword_variable
  | special_functions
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
  : TCURRENTBAR { NEED(inx::Keyword(scope, $1, false)); }
  | TMAXBARSBACK { NEED(inx::Keyword(scope, $1, false)); }
  | TGLOBALBARINDEX { NEED(inx::Keyword(scope, $1, false)); }
  | TBARINDEX { NEED(inx::Keyword(scope, $1, false)); }
  | TDATACOMPRESSION { NEED(inx::Keyword(scope, $1, false)); }
  | TDATAINTERVAL { NEED(inx::Keyword(scope, $1, false)); }
  | TBIGPOINTVALUE { NEED(inx::Keyword(scope, $1, false)); }
  | TPOINTVALUE { NEED(inx::Keyword(scope, $1, false)); }
  | TPRICESCALE { NEED(inx::Keyword(scope, $1, false)); }
  | TDELIVERYMONTH { NEED(inx::Keyword(scope, $1, false)); }
  | TDELIVERYYEAR { NEED(inx::Keyword(scope, $1, false)); }
  | TEXPIRATIONDATE { NEED(inx::Keyword(scope, $1, false)); }
  ;
combined_expression
  : TLPAREN expression TRPAREN historical_index { NEED(inx::Parenthesised(scope, $2, $4)); }
  ;
external_data
  : external_data_member historical_index { NEED(inx::ExternalData(scope, $1, $2)); }
  ;
external_data_member
  : TINDEX { NEED(inx::Member(scope, $1, false)); }
  | TSDATE { NEED(inx::Member(scope, $1, false)); }
  | TSTIME { NEED(inx::Member(scope, $1, false)); }
  | TDATE { NEED(inx::Member(scope, $1, false)); }
  | TTIME { NEED(inx::Member(scope, $1, false)); }
  | TCLOSE { NEED(inx::Member(scope, $1, false)); }
  | TOPEN { NEED(inx::Member(scope, $1, false)); }
  | THIGH { NEED(inx::Member(scope, $1, false)); }
  | TLOW { NEED(inx::Member(scope, $1, false)); }
  | TVOLUME { NEED(inx::Member(scope, $1, false)); }
  | TAMOUNT { NEED(inx::Member(scope, $1, false)); }
  | TOPENINTEREST { NEED(inx::Member(scope, $1, false)); }
  | TBID { NEED(inx::Member(scope, $1, false)); }
  | TASK { NEED(inx::Member(scope, $1, false)); }
  | TTICK { NEED(inx::Member(scope, $1, false)); }
  | TDOWNTICK { NEED(inx::Member(scope, $1, false)); }
  | TUPTICK { NEED(inx::Member(scope, $1, false)); }
  | TDOWNVOLUME { NEED(inx::Member(scope, $1, false)); }
  | TUPVOLUME { NEED(inx::Member(scope, $1, false)); }
  | TBASEPRICE { NEED(inx::Member(scope, $1, false)); }
  | TBDATE { NEED(inx::Member(scope, $1, false)); }
  ;
special_functions
  : iff_function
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
  | named_id historical_word_index { NEED(inx::NamedShift(scope, $1, $2)); }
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
  | historical_word_index
  ;
historical_elem_index
  : shift_elem_index
  ;
historical_word_index
  : shift_word_index
  ;
shift_elem_index
  : TLBRACKET expression TRBRACKET { NEED(inx::ElementShift(scope, $2)); }
  ;
shift_word_index
  : TTHIS bar_keywords { NEED(inx::ThisShift(scope, $1)); }
  | TTODAY { NEED(inx::ThisShift(scope, $1)); }
  | TNEXT bar_keywords { NEED(inx::NextShift(scope, $1)); }
  | TTOMORROW { NEED(inx::NextShift(scope, $1)); }
  | primary bar_keywords TAGO { NEED(inx::AgoShift(scope, $1)); }
  ;
bar_keywords
  : TBAR
  | TDAY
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
  | TNEWLINE { NEED(inx::NewLineConstant(scope, $1)); }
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
  | TDARKBLUE { NEED(inx::Colour(scope, $1, 8388608)); }
  | TDARKCYAN { NEED(inx::Colour(scope, $1, 8421376)); }
  | TDARKGREEN { NEED(inx::Colour(scope, $1, 32768)); }
  | TDARKMAGENTA { NEED(inx::Colour(scope, $1, 8388736)); }
  | TDARKRED { NEED(inx::Colour(scope, $1, 128)); }
  | TDARKBROWN { NEED(inx::Colour(scope, $1, 3358812)); }
  | TDARKGRAY { NEED(inx::Colour(scope, $1, 8421504)); }
  | TLIGHTGRAY { NEED(inx::Colour(scope, $1, 12632256)); }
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
  if (!inx::ReportSyntax(context, Dialect1TokenDisplay(), GrammarName(token), names, count))
    return YYENOMEM;
  return 0;
}

int ParseOtherInput(int, InputParseContext* context) {
  int result = 0;
  inx::Scope scope = inx::InputScope(context);
  int parsed = oiparse(context, &result, &scope);
  return inx::ParseResult(context, parsed, result);
}
