/* The statement grammar of dialect Q: a pure LALR(1) parser over the Q statement scanner.
   The actions are thin calls into qstatement_actions.cpp. */
%require "3.8"
%define api.pure full
%define api.prefix {qs}
%define api.value.type {SemanticValue*}
%define api.location.type {TokenLocation}
%define parse.error custom
%locations
%expect 1
%parse-param {ParseContext* context} {int* result}
%lex-param {ParseContext* context}

%code requires {
#include "formulacore/compiler.h"
#include "formulacore/records.h"
#include "formulacore/scanners.h"
}

%code {
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "formulacore/messages.h"
#include "qstatement_actions.h"

// The stacks start small on the heap and stop at 2000 entries.
#define YYINITDEPTH 64
#define YYMAXDEPTH 2000
#define QSLTYPE_IS_TRIVIAL 1
#define QSSTYPE_IS_TRIVIAL 1
#define YYLTYPE_IS_TRIVIAL 1
#define YYSTYPE_IS_TRIVIAL 1

static QStatementReduceHook g_reduceHook = nullptr;

// A reduced symbol spans its first to its last right-hand symbol; an empty one sits at the
// end of the symbol below it.
// A reduction (not the error token's place) is also reported to the reduction hook, by
// its number in the grammar report (the tables count the accepting rule as 1).
#define YYLLOC_DEFAULT(Current, Rhs, N)                                      \
  do {                                                                       \
    if (g_reduceHook && &(Rhs)[0] != &yyerror_range[0])                        \
      g_reduceHook(yyn - 1);                                                 \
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
static int qslex(QSSTYPE* value, QSLTYPE* location, ParseContext* context) {
  int code = ScanQStatement(value, location, context->lex);
  if (code == 0 && context->lex->stop)
    context->flags |= qs::kParseOutOfMemory;
  return code;
}

static void qserror(QSLTYPE*, ParseContext* context, int*, const char* text) {
  qs::NoteFailure(context, ReportSyntaxError(context->messages, Dialect2TokenDisplay(),
                                             context->lex->lastLine, context->lex->lastColumn,
                                             text));
}

// An action's record, or the end of the parse with the action's errno.
#define NEED(expr)                                             \
  do {                                                         \
    if (!((yyval) = (expr)) || qs::OutOfMemory(context)) {     \
      *result = errno ? errno : ENOMEM;    \
      YYABORT;                             \
    }                                      \
  } while (0)
#define STEP(expr)                         \
  do {                                     \
    int step_ = (expr);                    \
    if (step_) {                           \
      *result = step_;                     \
      YYABORT;                             \
    }                                      \
  } while (0)
}

%token TINDEX 258 TSDATE 259 TSTIME 260 TDATE 261 TTIME 262 TCLOSE 263 TOPEN 264 THIGH 265
%token TLOW 266 TVOLUME 267 TAMOUNT 268 TOPENINTEREST 269 TBID 270 TASK 271 TTICK 272
%token TDOWNTICK 273 TUPTICK 274 TUPVOLUME 275 TDOWNVOLUME 276 TBASEPRICE 277 TBDATE 278
%token TDATANN 279 TTRUEFALSE 280 TTRUEFALSEARRAY 281 TTRUEFALSEARRAYREF 282 TTRUEFALSEREF 283
%token TTRUEFALSESERIES 284 TTRUEFALSESIMPLE 285 TNUMERIC 286 TNUMERICARRAY 287
%token TNUMERICARRAYREF 288 TNUMERICREF 289 TNUMERICSERIES 290 TNUMERICSIMPLE 291 TSTRING 292
%token TSTRINGARRAY 293 TSTRINGARRAYREF 294 TSTRINGREF 295 TSTRINGSERIES 296 TSTRINGSIMPLE 297
%token TCONSTNUM 298 TCONSTSTR 299 TCONSTTRUE 300 TCONSTFALSE 301 TCONSTSTR_PRICE 302
%token TVALUENN 303 TVARNN 304 TCONDITIONNN 305 TNAME 306 TASSIGN 307 TOR 308 TAND 309 TEQ 310
%token TNEQ 311 TGEQ 312 TLEQ 313 TLT 314 TGT 315 TSUB 316 TADD 317 TMOD 318 TDIV 319 TMUL 320
%token TPOW 321 TNOT 322 TUMINUS 323 TIF 324 TFOR 325 TTO 326 TDOWNTO 327 TSTEP 328 TWHILE 329
%token TTHEN 330 TELSE 331 TDPAREN 332 TFPAREN 333 TLPAREN 334 TRPAREN 335 TLBRACKET 336
%token TRBRACKET 337 TLBRACE 338 TRBRACE 339 TBEGIN 340 TEND 341 TCOLON 342 TCOMMA 343
%token TSEMICOLON 344 TINPUT 345 TVARIABLE 346 TARRAY 347 TIFF 348 TCROSSUP 349 TCROSSDOWN 350
%token TPLOT 351 TPLOTNN 352 TPLOTBASELINENN 353 TFOUND 354 TNOPLOT 355 TPLOTPAINTBAR 356
%token TBUY 357 TSELL 358 TEXITLONG 359 TEXITSHORT 360 TONCLOSE 361 TATMARKET 362 TATLIMIT 363
%token TATSTOP 364 TCURRENTBAR 365 TMAXBARSBACK 366 TGLOBALBARINDEX 367 TBARINDEX 368
%token TDATACOMPRESSION 369 TDATAINTERVAL 370 TBIGPOINTVALUE 371 TPRICESCALE 372
%token TDELIVERYMONTH 373 TDELIVERYYEAR 374 TEXPIRATIONDATE 375 TPOINTVALUE 376 TDEFAULT 377
%token TBLACK 378 TBLUE 379 TCYAN 380 TGREEN 381 TMAGENTA 382 TRED 383 TYELLOW 384 TWHITE 385
%token TLBLUE 386 TLCYAN 387 TLGREEN 388 TLMAGENTA 389 TPINK 390 TLYELLOW 391 TGRAY 392
%token TBWHITE 393 TPOINTSTOP 394 TPERCENTSTOP 395

// A `-` behind a While condition continues the condition (a shift), so that only the Else
// conflict is left to %expect. The tables are those of shifting in every case.
%precedence TEQ TNEQ TGEQ TLEQ TLT TGT
%precedence TSUB

%start trade_language

%%

trade_language
  : statements { STEP(qs::EndProgram(context, result)); YYACCEPT; }
  ;
statements
  : statement { NEED(qs::FlushStatement(context, $1, yychar != QSEMPTY)); }
  | statements statement { NEED(qs::AppendStatement(context, $1, $2, yychar != QSEMPTY)); }
  ;
statement
  : simple_statement { NEED(qs::SimpleStatement(context, $1)); }
  | compound_statement { $$ = $1; }
  ;
simple_statement
  : inputs_declaration_statement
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
  : tkn_begin TEND { NEED(qs::CloseBlock(context, $1, nullptr)); }
  | tkn_left_brace TRBRACE { NEED(qs::CloseBlock(context, $1, nullptr)); }
  | tkn_begin statements TEND { NEED(qs::CloseBlock(context, $1, $2)); }
  | tkn_left_brace statements TRBRACE { NEED(qs::CloseBlock(context, $1, $2)); }
  ;
tkn_begin
  : TBEGIN { $$ = qs::OpenBlock(context, $1); }
  ;
tkn_left_brace
  : TLBRACE { $$ = qs::OpenBlock(context, $1); }
  ;
expression_statement
  : TSEMICOLON { NEED(qs::EmptyStatement(context, $1)); }
  | statement_expression TSEMICOLON { $$ = $1; }
  | error TSEMICOLON { NEED(qs::EmptyStatement(context, $2)); }
  ;
statement_expression
  : expression { NEED(qs::StatementExpression(context, $1)); }
  ;
expression
  : assignment_expression
  ;
assignment_expression
  : or_expression
  | or_expression assignment_symbols or_expression { NEED(qs::Assign(context, $1, $2, $3)); }
  ;
assignment_symbols
  : TASSIGN
  ;
or_expression
  : and_expression
  | or_expression TOR and_expression { NEED(qs::Logical(context, $1, $2, $3)); }
  ;
and_expression
  : relational_expression
  | and_expression TAND relational_expression { NEED(qs::Logical(context, $1, $2, $3)); }
  ;
relational_expression
  : additive_expression %prec TEQ
  | additive_expression TEQ additive_expression { NEED(qs::Equality(context, $1, $2, $3)); }
  | additive_expression TNEQ additive_expression { NEED(qs::Equality(context, $1, $2, $3)); }
  | additive_expression TGT additive_expression { NEED(qs::Compare(context, $1, $2, $3)); }
  | additive_expression TGEQ additive_expression { NEED(qs::Compare(context, $1, $2, $3)); }
  | additive_expression TLT additive_expression { NEED(qs::Compare(context, $1, $2, $3)); }
  | additive_expression TLEQ additive_expression { NEED(qs::Compare(context, $1, $2, $3)); }
  ;
additive_expression
  : multiplicative_expression
  | additive_expression TADD multiplicative_expression { NEED(qs::Add(context, $1, $2, $3)); }
  | additive_expression TSUB multiplicative_expression { NEED(qs::Arith(context, $1, $2, $3)); }
  ;
multiplicative_expression
  : power_expression
  | multiplicative_expression TMUL power_expression { NEED(qs::Arith(context, $1, $2, $3)); }
  | multiplicative_expression TDIV power_expression { NEED(qs::Arith(context, $1, $2, $3)); }
  | multiplicative_expression TMOD power_expression { NEED(qs::Arith(context, $1, $2, $3)); }
  ;
power_expression
  : unary_expression
  | unary_expression TPOW power_expression { NEED(qs::Arith(context, $1, $2, $3)); }
  ;
unary_expression
  : primary
  | TSUB primary { NEED(qs::Negate(context, $1, $2)); }
  | TNOT primary { NEED(qs::Not(context, $1, $2)); }
  ;
primary
  : constant
  | external_data
  | named
  | plot_retrieving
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
  | numeric_defines
  ;
string_constant
  : tkn_conststr { NEED(qs::StringConstant(context, $1)); }
  ;
keyword_variable
  : TCURRENTBAR { NEED(qs::Keyword(context, $1)); }
  | TMAXBARSBACK { NEED(qs::Keyword(context, $1)); }
  | TGLOBALBARINDEX { NEED(qs::Keyword(context, $1)); }
  | TBARINDEX { NEED(qs::Keyword(context, $1)); }
  | TDATACOMPRESSION { NEED(qs::Keyword(context, $1)); }
  | TDATAINTERVAL { NEED(qs::Keyword(context, $1)); }
  | TBIGPOINTVALUE { NEED(qs::Keyword(context, $1)); }
  | TPOINTVALUE { NEED(qs::Keyword(context, $1)); }
  | TPRICESCALE { NEED(qs::Keyword(context, $1)); }
  | TDELIVERYMONTH { NEED(qs::Keyword(context, $1)); }
  | TDELIVERYYEAR { NEED(qs::Keyword(context, $1)); }
  | TEXPIRATIONDATE { NEED(qs::Keyword(context, $1)); }
  ;
dataset_expression
  : external_dataset tkn_dparen dataset_member_expression TRPAREN
      { NEED(qs::DataSet(context, $1, $3)); }
  ;
external_dataset
  : TDATANN { $$ = qs::DataWord(context, $1); }
  ;
tkn_dparen
  : TDPAREN { $$ = qs::DataParen(context, $1); }
  ;
dataset_member_expression
  : tkn_constprice
  | or_expression
  ;
tkn_constprice
  : TCONSTSTR_PRICE { NEED(qs::PriceName(context, $1)); }
  ;
special_functions
  : iff_function
  | cross_function
  ;
iff_function
  : tkn_iff TLPAREN iff_switch_expression TCOMMA expression TCOMMA expression TRPAREN
      { NEED(qs::Empty(context, $1)); }
  ;
tkn_iff
  : TIFF
  ;
iff_switch_expression
  : expression { NEED(qs::Condition(context, $1)); }
  ;
cross_function
  : cross_decl TLPAREN expression TCOMMA expression TRPAREN
      { NEED(qs::Cross(context, $1, $3, $5)); }
  ;
cross_decl
  : TCROSSUP
  | TCROSSDOWN
  ;
combined_expression
  : TLPAREN expression TRPAREN historical_index { NEED(qs::Parenthesised(context, $1, $2, $4)); }
  ;
external_data
  : external_data_member historical_index { NEED(qs::PriceData(context, $1, $2)); }
  ;
external_data_member
  : TINDEX | TSDATE | TSTIME | TDATE | TTIME | TCLOSE | TOPEN | THIGH | TLOW | TVOLUME
  | TAMOUNT | TOPENINTEREST | TBID | TASK | TTICK | TDOWNTICK | TUPTICK | TDOWNVOLUME
  | TUPVOLUME | TBASEPRICE | TBDATE
  ;
plot_retrieving
  : tkn_plot TFPAREN plot_id TRPAREN historical_index
      { NEED(qs::PlotByIdentifier(context, $1, $3, $5)); }
  | tkn_plotnn historical_index { NEED(qs::PlotByWord(context, $1, $2)); }
  ;
plot_id
  : tkn_conststr
  | tkn_constnum
  ;
tkn_plot
  : TPLOT { $$ = qs::PlotWord(context, $1); }
  ;
named
  : named_id { NEED(qs::PlainName(context, $1)); }
  | named_id TLBRACKET element_indexes TRBRACKET
      { NEED(qs::Element(context, $1, $2, $3)); }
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
  : %empty { NEED(qs::Empty(context, nullptr)); }
  | historical_filled_index
  ;
historical_filled_index
  : historical_elem_index
  ;
historical_elem_index
  : shift_elem_index
  ;
shift_index
  : shift_voidable_index
  ;
shift_voidable_index
  : %empty { NEED(qs::Empty(context, nullptr)); }
  | shift_filled_index
  ;
shift_filled_index
  : shift_elem_index
  ;
shift_elem_index
  : TLBRACKET expression TRBRACKET { NEED(qs::ShiftIndex(context, $2)); }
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
  : tkn_if if_switch_expression TTHEN statement { NEED(qs::IfThen(context, $2, $4)); }
  | tkn_if if_switch_expression TTHEN statement TELSE statement
      { NEED(qs::IfThenElse(context, $2, $4, $6)); }
  ;
tkn_if
  : TIF { $$ = qs::OpenConditional(context, $1, true); }
  ;
if_switch_expression
  : expression { NEED(qs::Condition(context, $1)); }
  ;
iteration_statement
  : for_statement
  | while_statement
  ;
for_statement
  : tkn_for expression for_direction expression for_step statement
      { NEED(qs::For(context, $2, $3, $4, $5, $6)); }
  ;
tkn_for
  : TFOR { $$ = qs::OpenConditional(context, $1, false); }
  ;
for_direction
  : TTO
  | TDOWNTO
  ;
for_step
  : %empty { NEED(qs::DefaultStep(context)); }
  | TSTEP expression { NEED(qs::Step(context, $2)); }
  ;
while_statement
  : tkn_while while_switch_expression statement { NEED(qs::While(context, $2, $3)); }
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
      { NEED(qs::PlotBaseLine(context, $1, $2, $4)); }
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
  : order_clause TSEMICOLON
  ;
order_clause
  : entry_order_clause
  | exit_order_clause
  ;
entry_order_clause
  : tkn_buy_or_sell TLPAREN entry_order_condition TRPAREN
      { NEED(qs::EntryOrder(context, $1, $3)); }
  ;
tkn_buy_or_sell
  : TBUY { $$ = qs::OrderWord(context, $1); }
  | TSELL { $$ = qs::OrderWord(context, $1); }
  ;
entry_order_condition
  : entry_order_condition_list
  ;
entry_order_condition_list
  : %empty
      { NEED(qs::OrderCondition(context, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                false)); }
  | entry_name
      { NEED(qs::OrderCondition(context, $1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                false)); }
  | entry_name TCOMMA quote_type
      { NEED(qs::OrderCondition(context, $1, $3, nullptr, nullptr, nullptr, nullptr, false)); }
  | entry_name TCOMMA quote_type TCOMMA quote_price
      { NEED(qs::OrderCondition(context, $1, $3, $5, nullptr, nullptr, nullptr, false)); }
  | entry_name TCOMMA quote_type TCOMMA quote_price TCOMMA quote_quantity
      { NEED(qs::OrderCondition(context, $1, $3, $5, nullptr, $7, nullptr, false)); }
  ;
entry_name
  : TDEFAULT
  | tkn_conststr
  ;
quote_type
  : TDEFAULT
  | TONCLOSE
  | TATMARKET
  | TATSTOP
  | TATLIMIT
  ;
quote_price
  : expression
  ;
quote_quantity
  : expression
  ;
exit_order_clause
  : tkn_exitlong_or_exitshort TLPAREN exit_order_condition TRPAREN
      { NEED(qs::ExitOrder(context, $1, $3)); }
  ;
tkn_exitlong_or_exitshort
  : TEXITLONG { $$ = qs::OrderWord(context, $1); }
  | TEXITSHORT { $$ = qs::OrderWord(context, $1); }
  ;
exit_order_condition
  : exit_order_condition_list
  ;
exit_order_condition_list
  : %empty
      { NEED(qs::OrderCondition(context, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                true)); }
  | entry_name
      { NEED(qs::OrderCondition(context, $1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                true)); }
  | entry_name TCOMMA quote_type
      { NEED(qs::OrderCondition(context, $1, $3, nullptr, nullptr, nullptr, nullptr, true)); }
  | entry_name TCOMMA quote_type TCOMMA quote_price
      { NEED(qs::OrderCondition(context, $1, $3, $5, nullptr, nullptr, nullptr, true)); }
  | entry_name TCOMMA quote_type TCOMMA quote_price TCOMMA exit_base
      { NEED(qs::OrderCondition(context, $1, $3, $5, $7, nullptr, nullptr, true)); }
  | entry_name TCOMMA quote_type TCOMMA quote_price TCOMMA exit_base TCOMMA quote_quantity
      { NEED(qs::OrderCondition(context, $1, $3, $5, $7, $9, nullptr, true)); }
  | entry_name TCOMMA quote_type TCOMMA quote_price TCOMMA exit_base TCOMMA quote_quantity
      TCOMMA exit_total
      { NEED(qs::OrderCondition(context, $1, $3, $5, $7, $9, $11, true)); }
  ;
exit_base
  : TDEFAULT
  | tkn_conststr
  ;
exit_total
  : TDEFAULT
  | tkn_constnum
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
  : id_declaration { NEED(qs::FirstDimensionName(context, $1)); }
  | array_input_elements TCOMMA id_declaration { NEED(qs::NextDimensionName(context, $1, $3)); }
  ;
input_init_value
  : non_func_input_init_value
  | func_non_array_input_init_value
  | func_array_input_init_value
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
  | id_declaration error TRPAREN
      { NEED(qs::DeclarationError(context, nullptr, @2.firstLine, @2.firstColumn, 126, 126)); }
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
  : TCONSTTRUE { NEED(qs::BoolConstant(context, $1, 1)); }
  ;
tkn_constfalse
  : TCONSTFALSE { NEED(qs::BoolConstant(context, $1, 0)); }
  ;
tkn_constnum
  : TCONSTNUM { NEED(qs::NumberConstant(context, $1)); }
  ;
tkn_conststr
  : TCONSTSTR
  ;
numeric_defines
  : numerics_defined { NEED(qs::NamedConstant(context, $1)); }
  ;
numerics_defined
  : TPERCENTSTOP
  | TPOINTSTOP
  ;
colors
  : color_defines { NEED(qs::NamedConstant(context, $1)); }
  ;
color_defines
  : TDEFAULT | TBLACK | TBLUE | TCYAN | TGREEN | TMAGENTA | TRED | TYELLOW | TWHITE | TLBLUE
  | TLCYAN | TLGREEN | TLMAGENTA | TPINK | TLYELLOW | TGRAY | TBWHITE
  ;

%%

namespace {

const char* GrammarName(yysymbol_kind_t kind) {
  if (kind == YYSYMBOL_YYEOF)
    return "$end";
  if (kind == YYSYMBOL_YYUNDEF)
    return "$undefined";
  return yysymbol_name(kind);
}

// Appends a token's name without quotes; false when the buffer cannot grow.
bool AppendName(char** text, size_t* capacity, size_t* length, char* local,
                yysymbol_kind_t kind) {
  const char* name = GrammarName(kind);
  size_t size = StripTokenQuotes(name, nullptr);
  if (*length + size + 1 > *capacity) {
    size_t wanted = 2 * (*length + size + 1);
    char* grown = static_cast<char*>(malloc(wanted));
    if (!grown)
      return false;
    memcpy(grown, *text, *length);
    if (*text != local)
      free(*text);
    *text = grown;
    *capacity = wanted;
  }
  StripTokenQuotes(name, *text + *length);
  *length += size;
  return true;
}

bool AppendText(char** text, size_t* capacity, size_t* length, char* local, const char* part) {
  size_t size = strlen(part);
  if (*length + size + 1 > *capacity) {
    size_t wanted = 2 * (*length + size + 1);
    char* grown = static_cast<char*>(malloc(wanted));
    if (!grown)
      return false;
    memcpy(grown, *text, *length);
    if (*text != local)
      free(*text);
    *text = grown;
    *capacity = wanted;
  }
  memcpy(*text + *length, part, size + 1);
  *length += size;
  return true;
}

}  // namespace

// "syntax error, unexpected X, expecting A or B ..." with up to four expected tokens.
static int yyreport_syntax_error(const yypcontext_t* parse, ParseContext* context, int*) {
  yysymbol_kind_t token = yypcontext_token(parse);
  if (token == YYSYMBOL_YYEMPTY) {
    qserror(nullptr, context, nullptr, "syntax error");
    return 0;
  }
  yysymbol_kind_t expected[4];
  int count = yypcontext_expected_tokens(parse, expected, 4);
  if (count < 0)
    return count;
  char local[128];
  char* text = local;
  size_t capacity = sizeof local;
  size_t length = 0;
  local[0] = '\0';
  bool fits = AppendText(&text, &capacity, &length, local, "syntax error, unexpected ") &&
              AppendName(&text, &capacity, &length, local, token);
  for (int i = 0; fits && i < count; ++i)
    fits = AppendText(&text, &capacity, &length, local, i == 0 ? ", expecting " : " or ") &&
           AppendName(&text, &capacity, &length, local, expected[i]);
  if (!fits) {
    if (text != local)
      free(text);
    qserror(nullptr, context, nullptr, "syntax error");
    return YYENOMEM;
  }
  qserror(nullptr, context, nullptr, text);
  if (text != local)
    free(text);
  return 0;
}

void SetQStatementReduceHook(QStatementReduceHook hook) { g_reduceHook = hook; }

int ParseQStatements(int, ParseContext* context) {
  int result = 0;
  int parsed = qsparse(context, &result);
  // A message that could not be added ends the parse as a lack of memory.
  if (qs::OutOfMemory(context)) {
    context->flags &= ~uint32_t(qs::kParseOutOfMemory);
    return errno = ENOMEM;
  }
  if (parsed == 0)
    return result;
  return result ? result : parsed;
}
