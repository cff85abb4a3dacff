#pragma once
// What each instruction of the formula stack machine takes and leaves: the operand its
// record must name, the storage it reads or writes, and the value-stack cells it pops and
// pushes. One row per opcode, in opcode order; the code check runs its abstract stack from
// these rows and the evaluator reads its cell counts from them.
#include <cstdint>

#include "formulacore/opcodes.h"

// Kinds of value-stack cells. A temporary string is a string whose text holds a temporary
// slot; an address is a variable's storage for a user function, a descriptor a variable's
// descriptor for a built-in; an integer is a count or type code for the call after it.
enum StackCell : char {
  kCellNum = 'n',  // 8 bytes
  kCellBool = 'b',  // 4 bytes
  kCellStr = 's',  // 16 bytes
  kCellTemp = 't',  // 16 bytes
  kCellInt = 'i',  // 4 bytes
  kCellAddr = 'a',  // 8 bytes
  kCellDesc = 'd',  // 8 bytes
};

// In a row's cells taken: the indexes of the addressed array, one number per dimension.
constexpr char kCellIndexes = '#';
// As a row's cell left: the last cell taken, pushed back as it came.
constexpr char kCellSame = '=';

// Bytes a cell takes on the evaluator's value stack.
constexpr int32_t StackCellBytes(char kind) {
  switch (kind) {
    case kCellNum: case kCellAddr: case kCellDesc: return 8;
    case kCellStr: case kCellTemp: return 16;
    default: return 4;
  }
}

// What operand C of a record must be; the numbers are the record's operand kinds.
enum OperandNeed : uint8_t {
  kNeedNothing,  // 0
  kNeedVariable,  // an input, a variable or the function's result (6, 7, 5)
  kNeedResult,  // the function's result (5)
  kNeedInput,  // an input (6)
  kNeedDimension,  // a dimension of an input array (8)
  kNeedElement,  // an element binding of a variable (9)
  kNeedText,  // a pool text (3)
  kNeedBuiltin,  // a built-in call record (10)
  kNeedFunction,  // a called function's run unit (11)
  kNeedDataView,  // a data-set view (12, 13)
  kNeedSwitch,  // the slot of the matching DATASET_RESTORE (14)
  kNeedCross,  // a cross-site record (16)
  kNeedPlot,  // a plot slot (18)
  kNeedSearch,  // the search result (19)
  kNeedOrder,  // an order slot (20)
  kNeedRegion,  // a crazy-call region (21)
  kNeedPlots,  // the plot slot array (22)
  kNeedConstBool,  // 0 or 1
  kNeedConstNum,  // 0 or 2
  kNeedConstInt,  // 0 or 4
  kNeedJump,  // 0 or 15
  kNeedInitCall,  // 0 or 17
};

// How a row's stack effect is given.
enum StackEffect : uint8_t {
  kEffectCells,  // the row's cells taken and left
  kEffectConstant,  // as kEffectCells; the cell left holds the record's constant
  kEffectBuiltin,  // the called built-in's arguments and result
  kEffectFunction,  // the called function's arguments and result
  kEffectPaintBar,  // counts on top say what lies below; the statement's cells are dropped
  kEffectHalt,  // ends the run
  kEffectRefused,  // no run accepts it
};

struct OpcodeInfo {
  uint8_t opcode;  // the row's own opcode, checked against its place
  OperandNeed operand;
  char storage;  // the variable's type: 'n', 'b' or 's'; 0 for any
  int8_t array;  // the variable addressed: 1 an element, 0 the whole, -1 either
  const char* taken;  // cells popped, top first
  char left;  // the cell pushed, kCellSame, or 0 for none
  StackEffect effect;
};

// clang-format off
inline constexpr OpcodeInfo kOpcodeInfo[] = {
  {XA_CDOP_ADDASS_NUM,              kNeedVariable,   'n',  0, "n",     'n', kEffectCells},
  {XA_CDOP_ADDASS_NUM_ARR,          kNeedVariable,   'n',  1, "#n",    'n', kEffectCells},
  {XA_CDOP_ADDASS_NUM_ARR_POP,      kNeedVariable,   'n',  1, "#n",    0,   kEffectCells},
  {XA_CDOP_ADDASS_NUM_POP,          kNeedVariable,   'n',  0, "n",     0,   kEffectCells},
  {XA_CDOP_ADDASS_STR,              kNeedVariable,   's',  0, "s",     's', kEffectCells},
  // Outside the array it leaves a new temporary.
  {XA_CDOP_ADDASS_STR_ARR,          kNeedVariable,   's',  1, "#s",    't', kEffectCells},
  {XA_CDOP_ADDASS_STR_ARR_POP,      kNeedVariable,   's',  1, "#s",    0,   kEffectCells},
  {XA_CDOP_ADDASS_STR_POP,          kNeedVariable,   's',  0, "s",     0,   kEffectCells},
  {XA_CDOP_ADD_NUM,                 kNeedNothing,    0,   -1, "nn",    'n', kEffectCells},
  {XA_CDOP_ADD_STR,                 kNeedNothing,    0,   -1, "ss",    't', kEffectCells},
  {XA_CDOP_AND,                     kNeedNothing,    0,   -1, "bb",    'b', kEffectCells},
  {XA_CDOP_ARRELEMVAR,              kNeedDimension,  0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_BARINDEX,                kNeedNothing,    0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_BARINDEX_RESTORE,        kNeedNothing,    0,   -1, "",      0,   kEffectRefused},
  {XA_CDOP_BARINDEX_SWITCH,         kNeedNothing,    0,   -1, "",      0,   kEffectRefused},
  {XA_CDOP_BARINTERVAL,             kNeedNothing,    0,   -1, "",      0,   kEffectRefused},
  {XA_CDOP_BOOLTONUM,               kNeedNothing,    0,   -1, "b",     'n', kEffectCells},
  {XA_CDOP_BOOLTOSTR,               kNeedNothing,    0,   -1, "",      0,   kEffectRefused},
  {XA_CDOP_CALLINITVAR,             kNeedInitCall,   0,   -1, "",      0,   kEffectCells},
  {XA_CDOP_CONST_BOOL,              kNeedConstBool,  0,   -1, "",      'b', kEffectCells},
  {XA_CDOP_CONST_INT,               kNeedConstInt,   0,   -1, "",      'i', kEffectConstant},
  {XA_CDOP_CONST_INT_CTRL,          kNeedConstInt,   0,   -1, "",      'i', kEffectConstant},
  {XA_CDOP_CONST_NUM,               kNeedConstNum,   0,   -1, "",      'n', kEffectConstant},
  {XA_CDOP_CONST_NUM_CTRL,          kNeedConstNum,   0,   -1, "",      'n', kEffectConstant},
  {XA_CDOP_CONST_STR,               kNeedText,       0,   -1, "",      's', kEffectCells},
  {XA_CDOP_CRAZY_FNCCALL_BEGIN,     kNeedRegion,     0,   -1, "",      0,   kEffectCells},
  {XA_CDOP_CRAZY_FNCCALL_END,       kNeedRegion,     0,   -1, "",      0,   kEffectCells},
  {XA_CDOP_CROSS,                   kNeedCross,      0,   -1, "nn",    'b', kEffectCells},
  {XA_CDOP_CROSS_OVER,              kNeedCross,      0,   -1, "nn",    'b', kEffectCells},
  {XA_CDOP_CROSS_UNDER,             kNeedCross,      0,   -1, "nn",    'b', kEffectCells},
  {XA_CDOP_CURRENTBAR,              kNeedNothing,    0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_DATASET_RESTORE,         kNeedNothing,    0,   -1, "",      0,   kEffectCells},
  {XA_CDOP_DATASET_SWITCH,          kNeedSwitch,     0,   -1, "",      0,   kEffectCells},
  {XA_CDOP_DEC_NUM,                 kNeedVariable,   'n',  0, "",      'n', kEffectCells},
  {XA_CDOP_DEC_NUM_ARR,             kNeedVariable,   'n',  1, "#",     'n', kEffectCells},
  {XA_CDOP_DIV,                     kNeedNothing,    0,   -1, "nn",    'n', kEffectCells},
  {XA_CDOP_DIVASS_NUM,              kNeedVariable,   'n',  0, "n",     'n', kEffectCells},
  {XA_CDOP_DIVASS_NUM_ARR,          kNeedVariable,   'n',  1, "#n",    'n', kEffectCells},
  {XA_CDOP_DIVASS_NUM_ARR_POP,      kNeedVariable,   'n',  1, "#n",    0,   kEffectCells},
  {XA_CDOP_DIVASS_NUM_POP,          kNeedVariable,   'n',  0, "n",     0,   kEffectCells},
  {XA_CDOP_EQ_BOOL,                 kNeedNothing,    0,   -1, "bb",    'b', kEffectCells},
  {XA_CDOP_EQ_NUM,                  kNeedNothing,    0,   -1, "nn",    'b', kEffectCells},
  {XA_CDOP_EQ_STR,                  kNeedNothing,    0,   -1, "ss",    'b', kEffectCells},
  {XA_CDOP_ERR,                     kNeedNothing,    0,   -1, "",      0,   kEffectRefused},
  {XA_CDOP_EXTDATA,                 kNeedDataView,   0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_EXTDATA_HST,             kNeedDataView,   0,   -1, "n",     'n', kEffectCells},
  {XA_CDOP_EXTDATA_SMP_COMPRESSION, kNeedDataView,   0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_EXTDATA_SMP_INTERVAL,    kNeedDataView,   0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_EXTDATA_SMP_POINT,       kNeedDataView,   0,   -1, "n",     'n', kEffectCells},
  {XA_CDOP_EXTDATA_SMP_TICK,        kNeedDataView,   0,   -1, "n",     'n', kEffectCells},
  {XA_CDOP_EXTFUNC,                 kNeedFunction,   0,   -1, "",      0,   kEffectFunction},
  {XA_CDOP_FOUND,                   kNeedSearch,     0,   -1, "n",     0,   kEffectCells},
  {XA_CDOP_GEQ_NUM,                 kNeedNothing,    0,   -1, "nn",    'b', kEffectCells},
  {XA_CDOP_GEQ_STR,                 kNeedNothing,    0,   -1, "ss",    'b', kEffectCells},
  {XA_CDOP_GLOBALBARINDEX,          kNeedNothing,    0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_GT_NUM,                  kNeedNothing,    0,   -1, "nn",    'b', kEffectCells},
  {XA_CDOP_GT_STR,                  kNeedNothing,    0,   -1, "ss",    'b', kEffectCells},
  {XA_CDOP_HALT,                    kNeedNothing,    0,   -1, "",      0,   kEffectHalt},
  {XA_CDOP_INC_NUM,                 kNeedVariable,   'n',  0, "",      'n', kEffectCells},
  {XA_CDOP_INC_NUM_ARR,             kNeedVariable,   'n',  1, "#",     'n', kEffectCells},
  // An array's initial value goes to every element.
  {XA_CDOP_INIT_BOOL,               kNeedVariable,   'b',  0, "b",     0,   kEffectCells},
  {XA_CDOP_INIT_BOOL_ARR,           kNeedVariable,   'b',  1, "b",     0,   kEffectCells},
  {XA_CDOP_INIT_NUM,                kNeedVariable,   'n',  0, "n",     0,   kEffectCells},
  {XA_CDOP_INIT_NUM_ARR,            kNeedVariable,   'n',  1, "n",     0,   kEffectCells},
  {XA_CDOP_INIT_STR,                kNeedVariable,   's',  0, "s",     0,   kEffectCells},
  {XA_CDOP_INIT_STR_ARR,            kNeedVariable,   's',  1, "s",     0,   kEffectCells},
  {XA_CDOP_INPUT_ADDR_ARRORREF,     kNeedInput,      0,   -1, "a",     0,   kEffectCells},
  {XA_CDOP_INPUT_ADDR_SER,          kNeedInput,      0,   -1, "a",     0,   kEffectCells},
  {XA_CDOP_INPUT_BOOL,              kNeedInput,      'b',  0, "b",     0,   kEffectCells},
  {XA_CDOP_INPUT_NUM,               kNeedInput,      'n',  0, "n",     0,   kEffectCells},
  {XA_CDOP_INPUT_STR,               kNeedInput,      's',  0, "s",     0,   kEffectCells},
  {XA_CDOP_INTFUNC,                 kNeedBuiltin,    0,   -1, "",      0,   kEffectBuiltin},
  {XA_CDOP_JUMP,                    kNeedJump,       0,   -1, "",      0,   kEffectCells},
  {XA_CDOP_JUMP_FALSE,              kNeedJump,       0,   -1, "b",     0,   kEffectCells},
  {XA_CDOP_JUMP_TRUE,               kNeedJump,       0,   -1, "b",     0,   kEffectCells},
  {XA_CDOP_LEQ_NUM,                 kNeedNothing,    0,   -1, "nn",    'b', kEffectCells},
  {XA_CDOP_LEQ_STR,                 kNeedNothing,    0,   -1, "ss",    'b', kEffectCells},
  {XA_CDOP_LOAD_ADDR_EXFNC,         kNeedVariable,   0,   -1, "",      'a', kEffectCells},
  {XA_CDOP_LOAD_ADDR_INFNC,         kNeedVariable,   0,   -1, "",      'd', kEffectCells},
  {XA_CDOP_LOAD_BOOL,               kNeedVariable,   'b',  0, "",      'b', kEffectCells},
  {XA_CDOP_LOAD_BOOL_ARR,           kNeedVariable,   'b',  1, "#",     'b', kEffectCells},
  {XA_CDOP_LOAD_BOOL_ARR_HST,       kNeedVariable,   'b',  1, "n#",    'b', kEffectCells},
  {XA_CDOP_LOAD_BOOL_HST,           kNeedVariable,   'b',  0, "n",     'b', kEffectCells},
  {XA_CDOP_LOAD_ELEM_ADDR_EXFNC,    kNeedElement,    0,    1, "#",     'a', kEffectCells},
  {XA_CDOP_LOAD_ELEM_ADDR_INFNC,    kNeedElement,    0,    1, "#",     'd', kEffectCells},
  {XA_CDOP_LOAD_NUM,                kNeedVariable,   'n',  0, "",      'n', kEffectCells},
  {XA_CDOP_LOAD_NUM_ARR,            kNeedVariable,   'n',  1, "#",     'n', kEffectCells},
  {XA_CDOP_LOAD_NUM_ARR_HST,        kNeedVariable,   'n',  1, "n#",    'n', kEffectCells},
  {XA_CDOP_LOAD_NUM_HST,            kNeedVariable,   'n',  0, "n",     'n', kEffectCells},
  {XA_CDOP_LOAD_RET_BOOL_HST,       kNeedResult,     'b',  0, "n",     'b', kEffectCells},
  {XA_CDOP_LOAD_RET_NUM_HST,        kNeedResult,     'n',  0, "n",     'n', kEffectCells},
  {XA_CDOP_LOAD_RET_STR_HST,        kNeedResult,     's',  0, "n",     's', kEffectCells},
  {XA_CDOP_LOAD_STR,                kNeedVariable,   's',  0, "",      's', kEffectCells},
  {XA_CDOP_LOAD_STR_ARR,            kNeedVariable,   's',  1, "#",     's', kEffectCells},
  {XA_CDOP_LOAD_STR_ARR_HST,        kNeedVariable,   's',  1, "n#",    's', kEffectCells},
  {XA_CDOP_LOAD_STR_HST,            kNeedVariable,   's',  0, "n",     's', kEffectCells},
  {XA_CDOP_LT_NUM,                  kNeedNothing,    0,   -1, "nn",    'b', kEffectCells},
  {XA_CDOP_LT_STR,                  kNeedNothing,    0,   -1, "ss",    'b', kEffectCells},
  {XA_CDOP_MAXBARSBACK,             kNeedNothing,    0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_MOD,                     kNeedNothing,    0,   -1, "nn",    'n', kEffectCells},
  {XA_CDOP_MODASS_NUM,              kNeedVariable,   'n',  0, "n",     'n', kEffectCells},
  {XA_CDOP_MODASS_NUM_ARR,          kNeedVariable,   'n',  1, "#n",    'n', kEffectCells},
  {XA_CDOP_MODASS_NUM_ARR_POP,      kNeedVariable,   'n',  1, "#n",    0,   kEffectCells},
  {XA_CDOP_MODASS_NUM_POP,          kNeedVariable,   'n',  0, "n",     0,   kEffectCells},
  {XA_CDOP_MUL,                     kNeedNothing,    0,   -1, "nn",    'n', kEffectCells},
  {XA_CDOP_MULASS_NUM,              kNeedVariable,   'n',  0, "n",     'n', kEffectCells},
  {XA_CDOP_MULASS_NUM_ARR,          kNeedVariable,   'n',  1, "#n",    'n', kEffectCells},
  {XA_CDOP_MULASS_NUM_ARR_POP,      kNeedVariable,   'n',  1, "#n",    0,   kEffectCells},
  {XA_CDOP_MULASS_NUM_POP,          kNeedVariable,   'n',  0, "n",     0,   kEffectCells},
  {XA_CDOP_NEQ_BOOL,                kNeedNothing,    0,   -1, "bb",    'b', kEffectCells},
  {XA_CDOP_NEQ_NUM,                 kNeedNothing,    0,   -1, "nn",    'b', kEffectCells},
  {XA_CDOP_NEQ_STR,                 kNeedNothing,    0,   -1, "ss",    'b', kEffectCells},
  {XA_CDOP_NOT,                     kNeedNothing,    0,   -1, "b",     'b', kEffectCells},
  {XA_CDOP_NUMTOBOOL,               kNeedNothing,    0,   -1, "n",     'b', kEffectCells},
  {XA_CDOP_NUMTOSTR,                kNeedNothing,    0,   -1, "",      0,   kEffectRefused},
  {XA_CDOP_OR,                      kNeedNothing,    0,   -1, "bb",    'b', kEffectCells},
  // An order takes its price above its quantity.
  {XA_CDOP_ORDER,                   kNeedOrder,      0,   -1, "",      0,   kEffectCells},
  {XA_CDOP_ORDER_PRC,               kNeedOrder,      0,   -1, "n",     0,   kEffectCells},
  {XA_CDOP_ORDER_QTY,               kNeedOrder,      0,   -1, "n",     0,   kEffectCells},
  {XA_CDOP_ORDER_QTY_PRC,           kNeedOrder,      0,   -1, "nn",    0,   kEffectCells},
  // A plot setter takes its style values above the value, and a position below it.
  {XA_CDOP_PLOTNN,                  kNeedPlot,       0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_PLOTNN_1,                kNeedPlot,       0,   -1, "n",     0,   kEffectCells},
  {XA_CDOP_PLOTNN_1_POS,            kNeedPlot,       0,   -1, "nn",    0,   kEffectCells},
  {XA_CDOP_PLOTNN_2,                kNeedPlot,       0,   -1, "nn",    0,   kEffectCells},
  {XA_CDOP_PLOTNN_2_POS,            kNeedPlot,       0,   -1, "nnn",   0,   kEffectCells},
  {XA_CDOP_PLOTNN_3,                kNeedPlot,       0,   -1, "nnn",   0,   kEffectCells},
  {XA_CDOP_PLOTNN_3_POS,            kNeedPlot,       0,   -1, "nnnn",  0,   kEffectCells},
  {XA_CDOP_PLOTNN_4,                kNeedPlot,       0,   -1, "nnnn",  0,   kEffectCells},
  {XA_CDOP_PLOTNN_4_POS,            kNeedPlot,       0,   -1, "nnnnn", 0,   kEffectCells},
  {XA_CDOP_PLOTNN_HST,              kNeedPlot,       0,   -1, "n",     'n', kEffectCells},
  {XA_CDOP_PLOT_NUM,                kNeedPlot,       0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_PLOT_NUM_HST,            kNeedPlot,       0,   -1, "n",     'n', kEffectCells},
  {XA_CDOP_PLOT_STR,                kNeedPlot,       0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_PLOT_STR_HST,            kNeedPlot,       0,   -1, "n",     'n', kEffectCells},
  {XA_CDOP_POP_BOOL,                kNeedNothing,    0,   -1, "b",     0,   kEffectCells},
  {XA_CDOP_POP_NUM,                 kNeedNothing,    0,   -1, "n",     0,   kEffectCells},
  {XA_CDOP_POP_STR,                 kNeedNothing,    0,   -1, "s",     0,   kEffectCells},
  {XA_CDOP_POW,                     kNeedNothing,    0,   -1, "nn",    'n', kEffectCells},
  {XA_CDOP_SHARP_ALERT,             kNeedNothing,    0,   -1, "",      0,   kEffectRefused},
  {XA_CDOP_SHARP_CMTRY,             kNeedNothing,    0,   -1, "",      0,   kEffectRefused},
  {XA_CDOP_SHARP_CMTRYALERT,        kNeedNothing,    0,   -1, "",      0,   kEffectRefused},
  {XA_CDOP_SHARP_DEBUG,             kNeedNothing,    0,   -1, "",      0,   kEffectRefused},
  {XA_CDOP_SKIP,                    kNeedNothing,    0,   -1, "",      0,   kEffectCells},
  // A store that leaves its value leaves a number as a new cell, other kinds as they came.
  {XA_CDOP_STORE_BOOL,              kNeedVariable,   'b',  0, "b",     '=', kEffectCells},
  {XA_CDOP_STORE_BOOL_ARR,          kNeedVariable,   'b',  1, "#b",    '=', kEffectCells},
  {XA_CDOP_STORE_BOOL_ARR_POP,      kNeedVariable,   'b',  1, "#b",    0,   kEffectCells},
  {XA_CDOP_STORE_BOOL_POP,          kNeedVariable,   'b',  0, "b",     0,   kEffectCells},
  {XA_CDOP_STORE_NUM,               kNeedVariable,   'n',  0, "n",     'n', kEffectCells},
  {XA_CDOP_STORE_NUM_ARR,           kNeedVariable,   'n',  1, "#n",    'n', kEffectCells},
  {XA_CDOP_STORE_NUM_ARR_POP,       kNeedVariable,   'n',  1, "#n",    0,   kEffectCells},
  {XA_CDOP_STORE_NUM_POP,           kNeedVariable,   'n',  0, "n",     0,   kEffectCells},
  {XA_CDOP_STORE_RET_BOOL,          kNeedResult,     'b',  0, "b",     '=', kEffectCells},
  {XA_CDOP_STORE_RET_BOOL_POP,      kNeedResult,     'b',  0, "b",     0,   kEffectCells},
  {XA_CDOP_STORE_RET_NUM,           kNeedResult,     'n',  0, "n",     'n', kEffectCells},
  {XA_CDOP_STORE_RET_NUM_POP,       kNeedResult,     'n',  0, "n",     0,   kEffectCells},
  {XA_CDOP_STORE_RET_STR,           kNeedResult,     's',  0, "s",     '=', kEffectCells},
  {XA_CDOP_STORE_RET_STR_POP,       kNeedResult,     's',  0, "s",     0,   kEffectCells},
  {XA_CDOP_STORE_STR,               kNeedVariable,   's',  0, "s",     '=', kEffectCells},
  {XA_CDOP_STORE_STR_ARR,           kNeedVariable,   's',  1, "#s",    '=', kEffectCells},
  {XA_CDOP_STORE_STR_ARR_POP,       kNeedVariable,   's',  1, "#s",    0,   kEffectCells},
  {XA_CDOP_STORE_STR_POP,           kNeedVariable,   's',  0, "s",     0,   kEffectCells},
  {XA_CDOP_STRTOBOOL,               kNeedNothing,    0,   -1, "",      0,   kEffectRefused},
  {XA_CDOP_STRTONUM,                kNeedNothing,    0,   -1, "",      0,   kEffectRefused},
  {XA_CDOP_SUB,                     kNeedNothing,    0,   -1, "nn",    'n', kEffectCells},
  {XA_CDOP_SUBASS_NUM,              kNeedVariable,   'n',  0, "n",     'n', kEffectCells},
  {XA_CDOP_SUBASS_NUM_ARR,          kNeedVariable,   'n',  1, "#n",    'n', kEffectCells},
  {XA_CDOP_SUBASS_NUM_ARR_POP,      kNeedVariable,   'n',  1, "#n",    0,   kEffectCells},
  {XA_CDOP_SUBASS_NUM_POP,          kNeedVariable,   'n',  0, "n",     0,   kEffectCells},
  {XA_CDOP_UMINUS,                  kNeedNothing,    0,   -1, "n",     'n', kEffectCells},
  {XA_CDOP_NOPLOT,                  kNeedPlot,       0,   -1, "n",     0,   kEffectCells},
  {XA_CDOP_PLOTPAINTBAR,            kNeedPlots,      0,   -1, "",      0,   kEffectPaintBar},
  {XA_CDOP_BIGPOINTVALUE,           kNeedDataView,   0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_PRICESCALE,              kNeedDataView,   0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_DELIVERYMONTH,           kNeedDataView,   0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_DELIVERYYEAR,            kNeedDataView,   0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_EXPIRATIONDATE,          kNeedDataView,   0,   -1, "",      'n', kEffectCells},
  {XA_CDOP_POINTVALUE,              kNeedDataView,   0,   -1, "",      'n', kEffectCells},
};
// clang-format on

constexpr bool OpcodeRowsInOrder() {
  for (int op = 0; op < kFormulaOpcodeCount; ++op)
    if (kOpcodeInfo[op].opcode != op)
      return false;
  return true;
}
static_assert(sizeof kOpcodeInfo / sizeof kOpcodeInfo[0] == kFormulaOpcodeCount,
              "one row per opcode");
static_assert(OpcodeRowsInOrder(), "the rows follow the opcode numbers");

// What the evaluator reads per opcode, worked out from the rows when compiling.
struct OpcodeShape {
  uint8_t cells;  // cells popped besides an array's indexes
  bool indexes;  // pops the indexes of the addressed array
  bool leaves;  // pushes a cell
};

constexpr OpcodeShape ShapeOfRow(const OpcodeInfo& row) {
  OpcodeShape shape{0, false, row.left != 0};
  for (const char* k = row.taken; *k; ++k) {
    if (*k == kCellIndexes)
      shape.indexes = true;
    else
      ++shape.cells;
  }
  return shape;
}

struct OpcodeShapes {
  OpcodeShape rows[kFormulaOpcodeCount];
  constexpr OpcodeShapes() : rows() {
    for (int op = 0; op < kFormulaOpcodeCount; ++op)
      rows[op] = ShapeOfRow(kOpcodeInfo[op]);
  }
};
inline constexpr OpcodeShapes kOpcodeShapes;

constexpr int OpcodeCellsTaken(uint8_t op) { return kOpcodeShapes.rows[op].cells; }
constexpr bool OpcodeTakesIndexes(uint8_t op) { return kOpcodeShapes.rows[op].indexes; }
constexpr bool OpcodeLeavesCell(uint8_t op) { return kOpcodeShapes.rows[op].leaves; }

// How the series evaluator (formulacore/seriesrun.h) takes an opcode. Element-wise: each bar's
// result depends on that bar's operands alone. Window: it reads earlier bars of an operand
// (a history read, a cross test). Built-in: as the called built-in's own kind says
// (BuiltinSeriesUse). Masked: a forward jump of an If statement, an order or the guard pair
// around a call in a condition, taken as a mask over the bars where the statement's shape
// allows it (seriesrun.cpp says which). Per bar: it
// loops, calls a user function, works on texts or arrays, or has an effect outside its cells
// (paint bars, data-set switches), so only the stack machine runs it.
enum SeriesUse : uint8_t {
  kSeriesElementWise,
  kSeriesWindow,
  kSeriesBuiltin,
  kSeriesMasked,
  kSeriesPerBar,
};

constexpr SeriesUse OpcodeSeriesUse(uint8_t op) {
  switch (op) {
    case XA_CDOP_CONST_BOOL:
    case XA_CDOP_CONST_INT:
    case XA_CDOP_CONST_INT_CTRL:
    case XA_CDOP_CONST_NUM:
    case XA_CDOP_CONST_NUM_CTRL:
    case XA_CDOP_POP_BOOL:
    case XA_CDOP_POP_NUM:
    case XA_CDOP_SKIP:
    case XA_CDOP_ADD_NUM:
    case XA_CDOP_SUB:
    case XA_CDOP_MUL:
    case XA_CDOP_DIV:
    case XA_CDOP_MOD:
    case XA_CDOP_POW:
    case XA_CDOP_UMINUS:
    case XA_CDOP_EQ_NUM:
    case XA_CDOP_NEQ_NUM:
    case XA_CDOP_LT_NUM:
    case XA_CDOP_GT_NUM:
    case XA_CDOP_LEQ_NUM:
    case XA_CDOP_GEQ_NUM:
    case XA_CDOP_NUMTOBOOL:
    case XA_CDOP_BOOLTONUM:
    case XA_CDOP_AND:
    case XA_CDOP_OR:
    case XA_CDOP_NOT:
    case XA_CDOP_EQ_BOOL:
    case XA_CDOP_NEQ_BOOL:
    case XA_CDOP_LOAD_NUM:
    case XA_CDOP_LOAD_BOOL:
    case XA_CDOP_LOAD_ADDR_INFNC:
    case XA_CDOP_STORE_NUM:
    case XA_CDOP_STORE_NUM_POP:
    case XA_CDOP_STORE_BOOL:
    case XA_CDOP_STORE_BOOL_POP:
    case XA_CDOP_INPUT_NUM:
    case XA_CDOP_INPUT_BOOL:
    case XA_CDOP_EXTDATA:
    case XA_CDOP_BARINDEX:
    case XA_CDOP_CURRENTBAR:
    case XA_CDOP_GLOBALBARINDEX:
    case XA_CDOP_MAXBARSBACK:
    case XA_CDOP_PLOTNN_1:
    case XA_CDOP_PLOTNN_1_POS:
    case XA_CDOP_PLOTNN_2:
    case XA_CDOP_PLOTNN_2_POS:
    case XA_CDOP_PLOTNN_3:
    case XA_CDOP_PLOTNN_3_POS:
    case XA_CDOP_PLOTNN_4:
    case XA_CDOP_PLOTNN_4_POS:
    // The initialisation subroutine runs on the first bar only, where the stack machine
    // computes it.
    case XA_CDOP_CALLINITVAR:
    case XA_CDOP_HALT:
      return kSeriesElementWise;
    case XA_CDOP_LOAD_NUM_HST:
    case XA_CDOP_LOAD_BOOL_HST:
    case XA_CDOP_EXTDATA_HST:
    case XA_CDOP_CROSS:
    case XA_CDOP_CROSS_OVER:
    case XA_CDOP_CROSS_UNDER:
      return kSeriesWindow;
    case XA_CDOP_INTFUNC:
      return kSeriesBuiltin;
    case XA_CDOP_JUMP:
    case XA_CDOP_JUMP_FALSE:
    case XA_CDOP_ORDER:
    case XA_CDOP_ORDER_PRC:
    case XA_CDOP_ORDER_QTY:
    case XA_CDOP_ORDER_QTY_PRC:
    case XA_CDOP_CRAZY_FNCCALL_BEGIN:
    case XA_CDOP_CRAZY_FNCCALL_END:
      return kSeriesMasked;
    default:
      return kSeriesPerBar;
  }
}
