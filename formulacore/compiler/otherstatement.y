/* The statement grammar of the dialect that any selector but Q chooses: a pure LALR(1)
   parser over that dialect's statement scanner. Expressions take the rules that its
   input-value grammar uses (input_actions.cpp); names, calls, statements and declarations
   take the statement rules shared with dialect Q (qstatement_actions.cpp), and
   otherstatement_actions.cpp holds what only this dialect has. */
%require "3.8"
%define api.pure full
%define api.prefix {os}
%define api.value.type {SemanticValue*}
%define api.location.type {TokenLocation}
%define parse.error custom
%locations
%expect 1
%parse-param {ParseContext* context} {int* result} {inx::Scope* scope}
%lex-param {ParseContext* context}

%code requires {
#include "formulacore/compiler.h"
#include "formulacore/records.h"
#include "formulacore/scanners.h"
namespace inx {
struct Scope;
}
}

%code {
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "formulacore/messages.h"
#include "input_actions.h"
#include "otherstatement_actions.h"
#include "qstatement_actions.h"

// The stacks start small on the heap and stop at 2000 entries.
#define YYINITDEPTH 64
#define YYMAXDEPTH 2000
#define OSLTYPE_IS_TRIVIAL 1
#define OSSTYPE_IS_TRIVIAL 1
#define YYLTYPE_IS_TRIVIAL 1
#define YYSTYPE_IS_TRIVIAL 1

// A reduced symbol spans its first to its last right-hand symbol; an empty one sits at the
// end of the symbol below it. A reduction (not the error token's place) is also reported
// to the reduction hook, by its number in the grammar report.
#define YYLLOC_DEFAULT(Current, Rhs, N)                                      \
  do {                                                                       \
    if (&(Rhs)[0] != &yyerror_range[0])                                      \
      os::NoteReduction(yyn - 1);                                            \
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

// A scanner that stopped for lack of memory ends the text early: the parse fails.
static int oslex(OSSTYPE* value, OSLTYPE* location, ParseContext* context) {
  int code = ScanOtherStatement(value, location, context->lex);
  if (code == 0 && context->lex->stop)
    context->flags |= qs::kParseOutOfMemory;
  return code;
}

static void oserror(OSLTYPE*, ParseContext* context, int*, inx::Scope*, const char* text) {
  qs::NoteFailure(context, ReportSyntaxError(context->messages, Dialect1TokenDisplay(),
                                             context->lex->lastLine, context->lex->lastColumn,
                                             text));
}

// An action's record, or the end of the parse with the action's errno.
#define NEED(expr)                                         \
  do {                                                     \
    if (!((yyval) = (expr)) || qs::OutOfMemory(context)) { \
      *result = errno ? errno : ENOMEM;                    \
      YYABORT;                                             \
    }                                                      \
  } while (0)
#define STEP(expr)      \
  do {                  \
    int step_ = (expr); \
    if (step_) {        \
      *result = step_;  \
      YYABORT;          \
    }                   \
  } while (0)
}

%token TSKIPWORD 258 TNEWLINE 259 TINDEX 260 TSDATE 261 TSTIME 262 TDATE 263 TTIME 264
%token TCLOSE 265 TOPEN 266 THIGH 267 TLOW 268 TVOLUME 269 TAMOUNT 270 TOPENINTEREST 271
%token TBID 272 TASK 273 TTICK 274 TDOWNTICK 275 TUPTICK 276 TUPVOLUME 277 TDOWNVOLUME 278
%token TBASEPRICE 279 TBDATE 280 TDATANN 281 TTRUEFALSE 282 TTRUEFALSEARRAY 283
%token TTRUEFALSEARRAYREF 284 TTRUEFALSEREF 285 TTRUEFALSESERIES 286 TTRUEFALSESIMPLE 287
%token TNUMERIC 288 TNUMERICARRAY 289 TNUMERICARRAYREF 290 TNUMERICREF 291 TNUMERICSERIES 292
%token TNUMERICSIMPLE 293 TSTRING 294 TSTRINGARRAY 295 TSTRINGARRAYREF 296 TSTRINGREF 297
%token TSTRINGSERIES 298 TSTRINGSIMPLE 299 TCONSTNUM 300 TCONSTSTR 301 TCONSTTRUE 302
%token TCONSTFALSE 303 TVALUENN 304 TVARNN 305 TCONDITIONNN 306 TNAME 307 TASSIGN 308 TOR 309
%token TAND 310 TCROSS 311 TABOVE 312 TOVER 313 TUP 314 TBELOW 315 TUNDER 316 TDOWN 317 TEQ 318
%token TNEQ 319 TGEQ 320 TLEQ 321 TLT 322 TGT 323 TSUB 324 TADD 325 TMOD 326 TDIV 327 TMUL 328
%token TPOW 329 TNOT 330 TUMINUS 331 TCOLON 332 TCOMMA 333 TSEMICOLON 334 TINPUT 335
%token TVARIABLE 336 TARRAY 337 TIF 338 TTHEN 339 TELSE 340 TFOR 341 TTO 342 TDOWNTO 343
%token TSTEP 344 TWHILE 345 TBEGIN 346 TEND 347 TEPAREN 348 TFPAREN 349 TLPAREN 350 TRPAREN 351
%token TLBRACKET 352 TRBRACKET 353 TTHIS 354 TNEXT 355 TBAR 356 TDAY 357 TAGO 358 TTOMORROW 359
%token TTODAY 360 TALL 361 TTOTAL 362 TPRICEOR 363 TLOWER 364 THIGHER 365 TCONTRACT 366
%token TSHARE 367 TTICKSMP 368 TPOINT 369 TIFF 370 TPLOT 371 TPLOTNN 372 TPLOTBASELINENN 373
%token TFOUND 374 TNOPLOT 375 TPLOTPAINTBAR 376 TBUY 377 TSELL 378 TEXITLONG 379 TEXITSHORT 380
%token TENTRY 381 TMARKET 382 TLIMIT 383 TSTOP 384 TCURRENTBAR 385 TMAXBARSBACK 386
%token TGLOBALBARINDEX 387 TBARINDEX 388 TDATACOMPRESSION 389 TDATAINTERVAL 390
%token TBIGPOINTVALUE 391 TPRICESCALE 392 TDELIVERYMONTH 393 TDELIVERYYEAR 394
%token TEXPIRATIONDATE 395 TPOINTVALUE 396 TDEFAULT 397 TBLACK 398 TBLUE 399 TCYAN 400
%token TGREEN 401 TMAGENTA 402 TRED 403 TYELLOW 404 TWHITE 405 TDARKBLUE 406 TDARKCYAN 407
%token TDARKGREEN 408 TDARKMAGENTA 409 TDARKRED 410 TDARKBROWN 411 TDARKGRAY 412 TLIGHTGRAY 413
%token TPOINTSTOP 414 TPERCENTSTOP 415

%start trade_language

%%

trade_language
  : statements { STEP(qs::EndProgram(context, result)); YYACCEPT; }
  ;
statements
  : statement { NEED(qs::FlushStatement(context, $1, yychar != OSEMPTY)); }
  | statements statement { NEED(qs::AppendStatement(context, $1, $2, yychar != OSEMPTY)); }
  ;
statement
  : simple_statement { NEED(qs::SimpleStatement(context, $1)); }
  | compound_statement
  ;
simple_statement
  : blank_statement
  | inputs_declaration_statement
  | variables_declaration_statement
  | arrays_declaration_statement
  | expression_statement
  | if_statement
  | iteration_statement
  | plot_statement
  | plotbaseline_statement
  | plotpaintbar_statement
  | noplot_statement
  | found_statement
  | order_statement
  ;
compound_statement
  : compound_clause TSEMICOLON
  ;
clause
  : %empty { NEED(qs::Empty(context, nullptr)); }
  | simple_clause
  | compound_clause
  ;
simple_clause
  : statement_expression
  | inputs_declaration_clause { NEED(qs::DeclarationEnd(context, $1)); }
  | variables_declaration_clause { NEED(qs::DeclarationEnd(context, $1)); }
  | arrays_declaration_clause { NEED(qs::DeclarationEnd(context, $1)); }
  | if_clause
  | iteration_clause
  | plot_clause
  | plotpaintbar_clause
  | plotbaseline_clause
  | found_clause
  | order_clause
  ;
compound_clause
  : tkn_begin TEND { NEED(qs::CloseBlock(context, $1, nullptr)); }
  | tkn_begin statements TEND { NEED(qs::CloseBlock(context, $1, $2)); }
  | tkn_begin error TEND { NEED(qs::CloseBlock(context, $1, nullptr)); }
  ;
tkn_begin
  : TBEGIN { $$ = qs::OpenBlock(context, $1); }
  ;
blank_statement
  : TSEMICOLON { NEED(qs::EmptyStatement(context, $1)); }
  ;
expression_statement
  : statement_expression TSEMICOLON
  | error TSEMICOLON { NEED(qs::EmptyStatement(context, $2)); }
  ;
statement_expression
  : expression { NEED(os::StatementExpression(context, $1)); }
  ;
expression
  : assignment_expression
  ;
assignment_expression
  : or_expression
  | or_expression assignment_symbols or_expression { NEED(os::Assign(context, $1, $2, $3)); }
  ;
assignment_symbols
  : TASSIGN
  ;
or_expression
  : and_expression
  | or_expression TOR and_expression { NEED(inx::Logical(scope, $1, $2, $3, false, false)); }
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
  : TDATANN { NEED(os::DataNumber(inx::DataWord(scope, $1, false))); }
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
  | plot_retrieving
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
  | numeric_defines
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
  : tkn_tiff TLPAREN iff_switch_expression TCOMMA expression TCOMMA expression TRPAREN { $$ = $1; }
  ;
tkn_tiff
  : TIFF
  ;
iff_switch_expression
  : expression
  ;
plot_retrieving
  : tkn_plot TFPAREN plot_id TRPAREN historical_index
      { NEED(os::PlotByIdentifier(context, $1, $3, $5)); }
  | tkn_plotnn historical_index { NEED(os::PlotByWord(context, $1, $2)); }
  ;
plot_id
  : tkn_conststr
  | tkn_constnum { $$ = os::WithQCode($1); }
  ;
tkn_plot
  : TPLOT { $$ = qs::PlotWord(context, $1); }
  ;
named
  : named_id { NEED(qs::PlainName(context, $1)); }
  | named_id historical_word_index { NEED(os::NamedWordShift(context, $1, $2)); }
  | named_id TLBRACKET element_indexes TRBRACKET { NEED(qs::Element(context, $1, $2, $3)); }
  | named_id TLBRACKET element_indexes TRBRACKET historical_filled_index
      { NEED(qs::ElementHistory(context, $1, $2, $3, $5)); }
  | named_id TFPAREN arguments TRPAREN historical_index
      { NEED(qs::Call(context, $1, $2, $3, $5)); }
  ;
named_id
  : tkn_name { NEED(qs::ResolveName(context, $1)); }
  | tkn_valuenn { NEED(qs::ResolveNumbered(context, $1, kTypeNum)); }
  | tkn_conditionnn { NEED(qs::ResolveNumbered(context, $1, kTypeBool)); }
  ;
element_indexes
  : element_index { NEED(qs::FirstIndex(context, $1)); }
  | element_indexes TCOMMA element_index { NEED(qs::NextIndex(context, $1, $3)); }
  ;
element_index
  : expression { NEED(qs::NumericIndex(context, $1)); }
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
shift_index
  : shift_voidable_index
  ;
shift_voidable_index
  : %empty { NEED(inx::NoShift(scope)); }
  | shift_filled_index
  ;
shift_filled_index
  : shift_elem_index
  | shift_word_index
  ;
shift_elem_index
  : TLBRACKET expression TRBRACKET { NEED(os::ShiftEnd(context, inx::ElementShift(scope, $2))); }
  ;
shift_word_index
  : TTHIS bar_keywords { NEED(os::ShiftEnd(context, inx::ThisShift(scope, $1))); }
  | TTODAY { NEED(os::ShiftEnd(context, inx::ThisShift(scope, $1))); }
  | TNEXT bar_keywords { NEED(os::ShiftEnd(context, inx::NextShift(scope, $1))); }
  | TTOMORROW { NEED(os::ShiftEnd(context, inx::NextShift(scope, $1))); }
  | primary bar_keywords TAGO { NEED(os::ShiftEnd(context, inx::AgoShift(scope, $1))); }
  ;
bar_keywords
  : TBAR
  | TDAY
  ;
arguments
  : %empty { NEED(qs::Empty(context, nullptr)); }
  | argument_list
  ;
argument_list
  : argument { NEED(qs::FirstArgument(context, $1)); }
  | argument_list TCOMMA argument { NEED(qs::NextArgument(context, $1, $3)); }
  ;
argument
  : expression { NEED(qs::Argument(context, $1)); }
  ;
if_statement
  : if_clause TSEMICOLON
  ;
if_clause
  : tkn_if if_switch_expression TTHEN clause { NEED(qs::IfThen(context, $2, $4)); }
  | tkn_if if_switch_expression TTHEN clause TELSE clause
      { NEED(qs::IfThenElse(context, $2, $4, $6)); }
  ;
tkn_if
  : TIF { $$ = qs::OpenConditional(context, $1, true); }
  ;
if_switch_expression
  : expression { NEED(qs::Condition(context, $1)); }
  ;
iteration_statement
  : iteration_clause TSEMICOLON
  ;
iteration_clause
  : for_clause
  | while_clause
  ;
for_clause
  : tkn_for expression for_direction expression for_step compound_clause
      { NEED(qs::For(context, $2, $3, $4, $5, $6, true)); }
  ;
tkn_for
  : TFOR { $$ = qs::OpenConditional(context, $1, false); }
  ;
for_direction
  : TTO { $$ = os::WithQCode($1); }
  | TDOWNTO { $$ = os::WithQCode($1); }
  ;
for_step
  : %empty { NEED(qs::DefaultStep(context)); }
  | TSTEP expression { NEED(qs::Step(context, $2)); }
  ;
while_clause
  : tkn_while while_switch_expression compound_clause { NEED(qs::While(context, $2, $3)); }
  ;
tkn_while
  : TWHILE { $$ = qs::OpenConditional(context, $1, true); }
  ;
while_switch_expression
  : expression { NEED(qs::Condition(context, $1)); }
  ;
plot_statement
  : plot_clause TSEMICOLON
  ;
plot_clause
  : tkn_plotnn shift_index TFPAREN plot_arguments TRPAREN
      { NEED(qs::Plot(context, $1, $2, $4)); }
  ;
plot_arguments
  : argument { NEED(qs::FirstArgument(context, $1)); }
  | plot_arguments TCOMMA argument { NEED(qs::NextArgument(context, $1, $3)); }
  ;
tkn_plotnn
  : TPLOTNN { $$ = qs::PlotNumberWord(context, $1, 4); }
  ;
plotbaseline_statement
  : plotbaseline_clause TSEMICOLON
  ;
plotbaseline_clause
  : tkn_plotbaselinenn shift_index TFPAREN plot_arguments TRPAREN
      { NEED(qs::PlotBaseLine(context, $1, $2, $4, true)); }
  ;
tkn_plotbaselinenn
  : TPLOTBASELINENN { $$ = qs::PlotNumberWord(context, $1, 12); }
  ;
plotpaintbar_statement
  : plotpaintbar_clause TSEMICOLON
  ;
plotpaintbar_clause
  : tkn_plotpaintbar shift_index TFPAREN plotpaintbar_arguments TRPAREN
      { NEED(qs::PlotPaintBar(context, $1, $2, $4)); }
  ;
plotpaintbar_arguments
  : argument { NEED(qs::FirstArgument(context, $1)); }
  | plotpaintbar_arguments TCOMMA argument { NEED(qs::NextArgument(context, $1, $3)); }
  ;
tkn_plotpaintbar
  : TPLOTPAINTBAR { $$ = qs::PaintBarWord(context, $1); }
  ;
noplot_statement
  : noplot_clause TSEMICOLON
  ;
noplot_clause
  : tkn_noplot TFPAREN argument TRPAREN { NEED(qs::NoPlot(context, $1, $3)); }
  ;
tkn_noplot
  : TNOPLOT { $$ = qs::NoPlotWord(context, $1); }
  ;
found_statement
  : found_clause TSEMICOLON
  ;
found_clause
  : tkn_found TFPAREN argument TRPAREN { NEED(qs::Find(context, $1, $3)); }
  ;
tkn_found
  : TFOUND { $$ = qs::FindWord(context, $1); }
  ;
order_statement
  : order_clause TSEMICOLON { NEED(os::OrderEnd(context, $1)); }
  ;
order_clause
  : entry_order_clause
  | exit_order_clause
  ;
entry_order_clause
  : entry_order_decl entry_order_condition { NEED(os::OrderClause(context, $1, $2)); }
  ;
entry_order_decl
  : tkn_buy_or_sell { NEED(os::OrderDeclaration(context, $1, nullptr)); }
  | tkn_buy_or_sell TEPAREN tkn_conststr TRPAREN { NEED(os::OrderDeclaration(context, $1, $3)); }
  ;
tkn_buy_or_sell
  : TBUY { $$ = os::OrderWord(context, $1); }
  | TSELL { $$ = os::OrderWord(context, $1); }
  ;
entry_order_condition
  : %empty { NEED(os::NoOrderCondition(context)); }
  | entry_quantity
  | quotation_type
  | entry_quantity quotation_type { NEED(os::JoinConditions(context, $1, $2)); }
  ;
entry_quantity
  : expression order_unit { NEED(os::Quantity(context, $1, nullptr)); }
  ;
order_unit
  : TSHARE
  | TCONTRACT
  ;
quotation_type
  : quotation_position { NEED(os::PositionAlone(context, $1, @1.lastLine, @1.lastColumn + 1)); }
  | quotation_type_list
  | quotation_position quotation_type_list { NEED(os::PositionAndType(context, $1, $2)); }
  ;
quotation_position
  : quotation_position_current
  | quotation_position_next
  ;
quotation_position_current
  : TTODAY { NEED(os::BarPosition(context, $1, 0x1)); }
  | TTHIS bar_keywords { NEED(os::BarPosition(context, $1, 0x1)); }
  ;
quotation_position_next
  : TTOMORROW { NEED(os::BarPosition(context, $1, 0x2)); }
  | TNEXT bar_keywords { NEED(os::BarPosition(context, $1, 0x2)); }
  ;
quotation_type_list
  : TCLOSE { NEED(os::PriceType(context, $1, nullptr, 0x8010)); }
  | TMARKET { NEED(os::PriceType(context, $1, nullptr, 0x8020)); }
  | expression TSTOP { NEED(os::PriceType(context, $2, $1, 0x2008040)); }
  | expression TLIMIT { NEED(os::PriceType(context, $2, $1, 0x2008080)); }
  | expression TPRICEOR TLOWER { NEED(os::PriceType(context, $2, $1, 0x2008100)); }
  | expression TPRICEOR THIGHER { NEED(os::PriceType(context, $2, $1, 0x2008200)); }
  ;
exit_order_clause
  : exit_order_decl exit_order_condition { NEED(os::OrderClause(context, $1, $2)); }
  ;
exit_order_decl
  : tkn_exitlong_or_exitshort { NEED(os::OrderDeclaration(context, $1, nullptr)); }
  | tkn_exitlong_or_exitshort TEPAREN tkn_conststr TRPAREN
      { NEED(os::OrderDeclaration(context, $1, $3)); }
  ;
tkn_exitlong_or_exitshort
  : TEXITLONG { $$ = os::OrderWord(context, $1); }
  | TEXITSHORT { $$ = os::OrderWord(context, $1); }
  ;
exit_order_condition
  : %empty { NEED(os::NoOrderCondition(context)); }
  | exit_quantity
  | exit_base
  | quotation_type
  | exit_quantity exit_base { NEED(os::JoinConditions(context, $1, $2)); }
  | exit_quantity quotation_type { NEED(os::JoinConditions(context, $1, $2)); }
  | exit_base exit_quantity { NEED(os::JoinConditions(context, $1, $2)); }
  | exit_base quotation_type { NEED(os::JoinConditions(context, $1, $2)); }
  | exit_quantity exit_base quotation_type
      { NEED(os::JoinConditions(context, os::JoinConditions(context, $1, $2), $3)); }
  | exit_base exit_quantity quotation_type
      { NEED(os::JoinConditions(context, os::JoinConditions(context, $1, $2), $3)); }
  ;
exit_quantity
  : TALL order_unit { NEED(os::AllQuantity(context, $1)); }
  | expression order_unit exit_quantity_total { NEED(os::Quantity(context, $1, $3)); }
  ;
exit_quantity_total
  : %empty { NEED(qs::Empty(context, nullptr)); }
  | TTOTAL
  ;
exit_base
  : TENTRY TLPAREN tkn_conststr TRPAREN { NEED(os::EntryBase(context, $1, $3)); }
  ;
inputs_declaration_statement
  : inputs_declaration_clause TSEMICOLON { NEED(qs::DeclarationEnd(context, $2)); }
  | tkn_inputdecl error TSEMICOLON
      { NEED(qs::DeclarationError(context, nullptr, @2.firstLine, @2.firstColumn, 115, 115)); }
  | tkn_inputdecl TCOLON error TSEMICOLON
      { NEED(qs::DeclarationError(context, nullptr, @3.firstLine, @3.firstColumn, 116, 117)); }
  ;
inputs_declaration_clause
  : tkn_inputdecl TCOLON inputs_declaration
  ;
tkn_inputdecl
  : TINPUT { $$ = qs::DeclarationKeyword(context, $1); }
  ;
inputs_declaration
  : %empty { NEED(qs::Empty(context, nullptr)); }
  | input_declaration { $$ = qs::DeclarationItem(context, $1); }
  | inputs_declaration TCOMMA input_declaration { $$ = qs::DeclarationItem(context, $1); }
  ;
input_declaration
  : id_declaration TLPAREN { qs::InputDefaultBegins(context); } input_init_value TRPAREN
      { NEED(qs::Input(context, $1, $4, @4)); }
  | id_declaration TLBRACKET { qs::DimensionNamesBegin(context); } array_input_elements
      { qs::DimensionNamesEnd(context); } TRBRACKET TLPAREN { qs::InputDefaultBegins(context); }
      input_init_value TRPAREN
      { NEED(qs::ArrayInput(context, $1, $4, $9)); }
  | id_declaration TLPAREN error TRPAREN
      { NEED(qs::DeclarationError(context, $1, 0, 0, 120, 121)); }
  | id_declaration error TRPAREN
      { NEED(qs::DeclarationError(context, $1, 0, 0, 122, 117)); }
  ;
array_input_elements
  : id_declaration { NEED(os::DeclareNext(context, qs::FirstDimensionName(context, $1))); }
  | array_input_elements TCOMMA id_declaration
      { NEED(os::DeclareNext(context, qs::NextDimensionName(context, $1, $3))); }
  ;
input_init_value
  : non_func_input_init_value
  | func_non_array_input_init_value { $$ = os::WithQCode($1); }
  | func_array_input_init_value { $$ = os::WithQCode($1); }
  ;
func_non_array_input_init_value
  : TNUMERIC | TNUMERICREF | TNUMERICSERIES | TNUMERICSIMPLE | TSTRING | TSTRINGREF
  | TSTRINGSERIES | TSTRINGSIMPLE | TTRUEFALSE | TTRUEFALSEREF | TTRUEFALSESERIES
  | TTRUEFALSESIMPLE
  ;
func_array_input_init_value
  : TTRUEFALSEARRAY | TTRUEFALSEARRAYREF | TNUMERICARRAY | TNUMERICARRAYREF | TSTRINGARRAY
  | TSTRINGARRAYREF
  ;
non_func_input_init_value
  : expression
  ;
variables_declaration_statement
  : variables_declaration_clause TSEMICOLON { NEED(qs::DeclarationEnd(context, $2)); }
  | tkn_vardecl TCOLON error TSEMICOLON
      { NEED(qs::DeclarationError(context, nullptr, @3.firstLine, @3.firstColumn, 123, 123)); }
  | tkn_vardecl error TSEMICOLON
      { NEED(qs::DeclarationError(context, nullptr, @2.firstLine, @2.firstColumn, 124, 124)); }
  ;
variables_declaration_clause
  : tkn_vardecl TCOLON variables_declaration
  ;
tkn_vardecl
  : TVARIABLE { $$ = qs::DeclarationKeyword(context, $1); }
  ;
variables_declaration
  : %empty { NEED(qs::Empty(context, nullptr)); }
  | variable_declaration { $$ = qs::DeclarationItem(context, $1); }
  | variables_declaration TCOMMA variable_declaration { $$ = qs::DeclarationItem(context, $1); }
  ;
variable_declaration
  : id_declaration TLPAREN variable_init_value TRPAREN { NEED(qs::Variable(context, $1, $3)); }
  | id_declaration error TRPAREN
      { NEED(qs::DeclarationError(context, nullptr, @3.firstLine, @3.firstColumn, 123, 123)); }
  ;
variable_init_value
  : expression { NEED(qs::InitValue(context, $1, nullptr)); }
  | expression TCOMMA external_dataset { NEED(qs::InitValue(context, $1, $3)); }
  ;
arrays_declaration_statement
  : arrays_declaration_clause TSEMICOLON { NEED(qs::DeclarationEnd(context, $2)); }
  | tkn_arraydecl error TSEMICOLON
      { NEED(qs::DeclarationError(context, nullptr, @2.firstLine, @2.firstColumn, 125, 125)); }
  | tkn_arraydecl TCOLON error TSEMICOLON
      { NEED(qs::DeclarationError(context, nullptr, @3.firstLine, @3.firstColumn, 126, 126)); }
  ;
arrays_declaration_clause
  : tkn_arraydecl TCOLON arrays_declaration
  ;
tkn_arraydecl
  : TARRAY { $$ = qs::DeclarationKeyword(context, $1); }
  ;
arrays_declaration
  : %empty { NEED(qs::Empty(context, nullptr)); }
  | array_declaration { $$ = qs::DeclarationItem(context, $1); }
  | arrays_declaration TCOMMA array_declaration { $$ = qs::DeclarationItem(context, $1); }
  ;
array_declaration
  : id_declaration TLBRACKET array_dimension_declaration TRBRACKET TLPAREN array_init_value
      TRPAREN { NEED(qs::Array(context, $1, $3, $6)); }
  | id_declaration error TRPAREN { NEED(qs::DeclarationError(context, $1, 0, 0, 126, 126)); }
  ;
array_dimension_declaration
  : array_size_declaration { NEED(qs::FirstSize(context, $1)); }
  | array_dimension_declaration TCOMMA array_size_declaration
      { NEED(qs::NextSize(context, $1, $3)); }
  ;
array_size_declaration
  : tkn_constnum { NEED(qs::ArraySize(context, $1)); }
  ;
array_init_value
  : expression { NEED(qs::InitValue(context, $1, nullptr)); }
  | expression TCOMMA external_dataset { NEED(qs::InitValue(context, $1, $3)); }
  ;
id_declaration
  : declarable_ids { NEED(qs::DeclareName(context, $1)); }
  ;
declarable_ids
  : tkn_name
  | tkn_valuenn
  | tkn_conditionnn
  ;
tkn_name
  : TNAME
  ;
tkn_valuenn
  : TVALUENN
  | TVARNN
  ;
tkn_conditionnn
  : TCONDITIONNN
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
  : TCONSTSTR { NEED(os::WithQCode(inx::StringConstant(scope, $1))); }
  | TNEWLINE { NEED(inx::NewLineConstant(scope, $1)); }
  ;
numeric_defines
  : numerics_defined
  ;
numerics_defined
  : TPERCENTSTOP { NEED(inx::Colour(scope, $1, 0)); }
  | TPOINTSTOP { NEED(inx::Colour(scope, $1, 1)); }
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

// The grammar's names of the end and of an undefined token, as the display table knows them.
static const char* GrammarName(yysymbol_kind_t kind) {
  if (kind == YYSYMBOL_YYEOF)
    return "$end";
  if (kind == YYSYMBOL_YYUNDEF)
    return "$undefined";
  return yysymbol_name(kind);
}

// "syntax error, unexpected X, expecting A or B ..." with up to four expected tokens.
static int yyreport_syntax_error(const yypcontext_t* parse, ParseContext* context, int*,
                                 inx::Scope*) {
  yysymbol_kind_t token = yypcontext_token(parse);
  if (token == YYSYMBOL_YYEMPTY) {
    oserror(nullptr, context, nullptr, nullptr, "syntax error");
    return 0;
  }
  yysymbol_kind_t expected[4];
  int count = yypcontext_expected_tokens(parse, expected, 4);
  if (count < 0)
    return count;
  const char* names[4];
  for (int i = 0; i < count; ++i)
    names[i] = GrammarName(expected[i]);
  if (!inx::ReportSyntaxAt(context->messages, context->lex, &context->flags,
                           Dialect1TokenDisplay(), GrammarName(token), names, count))
    return YYENOMEM;
  return 0;
}

int ParseOtherStatements(int, ParseContext* context) {
  inx::Scope scope = inx::StatementScope(context);
  int result = 0;
  int parsed = osparse(context, &result, &scope);
  // A message that could not be added ends the parse as a lack of memory.
  if (qs::OutOfMemory(context)) {
    context->flags &= ~uint32_t(qs::kParseOutOfMemory);
    return errno = ENOMEM;
  }
  if (parsed == 0)
    return result;
  return result ? result : parsed;
}
