#pragma once
// Calls of single built-ins on an evaluation's value stack: arguments pushed as the compiled
// code pushes them, the call made through the table's calling convention, the result read
// back and the stack checked to hold exactly that result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "formulacore/builtins.h"
#include "formulacore/machine.h"
#include "formulacore/runcontext.h"

namespace builtin_test {

const double kNaN = std::nan("");

struct TextCell {
  uint64_t kind;
  const char* text;
};

inline const BuiltinDef* Def(const char* name) {
  int inLibrary;
  return LookupBuiltinName(name, true, &inLibrary);
}

// A numeric series with one value per bar; At(bar) makes that bar the current one.
struct Series {
  explicit Series(std::vector<double> v) : values(std::move(v)) {
    history.window = values.data();
    history.capacity = int32_t(values.size());
    descriptor.flags = 4;
    descriptor.history = &history;
    At(0);
  }
  void At(int32_t bar) {
    history.cursor = history.window + bar;
    descriptor.barsAvailable = bar;
  }
  std::vector<double> values;
  NumHistory history{};
  VarDescriptor descriptor{};
};

struct Stack {
  Stack() {
    eval = NewMachineEval(nullptr, nullptr, nullptr);
    InitRunContext(&run);
    base = eval->top;
    temps = eval->temps;
  }
  ~Stack() {
    FreeMachineEval(eval);
    FreeRunContext(&run);
  }
  Stack(const Stack&) = delete;
  Stack& operator=(const Stack&) = delete;

  template <class T>
  void Push(T v) {
    memcpy(eval->top, &v, sizeof v);
    eval->top += sizeof v;
  }
  void Num(double v) { Push(v); }
  void Bool(bool v) { Push(int32_t(v ? 1 : 0)); }
  void Int(int32_t v) { Push(v); }
  void Ref(Series* s) { Push(&s->descriptor); }
  // A text as a temporary of the temporary-string stack, the way expressions leave them.
  void Text(const char* text) {
    StringItem* item = *eval->temps++;
    size_t length = strlen(text);
    item->text = static_cast<char*>(realloc(item->text, length + 16));
    memcpy(item->text, text, length + 1);
    item->length = int32_t(length);
    item->capacity = int32_t(length + 16);
    Push(TextCell{1, item->text});
  }

  // A call record of the built-in, linked into the run.
  ValueCell* Call(const char* name) {
    cells.emplace_back();
    ValueCell& cell = cells.back();
    cell = ValueCell{};
    cell.builtin = Def(name);
    cell.run = &run;
    EXPECT_NE(nullptr, cell.builtin) << name;
    if (cell.builtin) {
      EXPECT_EQ(0, BuiltinLinkCall(&run, &cell)) << name;
    }
    return &cell;
  }

  // Runs the call on the bar; the stack must then hold exactly one cell of `size` bytes.
  void Run(ValueCell* cell, int32_t bar, size_t size) {
    ASSERT_EQ(0, BuiltinCall(eval, cell, bar)) << cell->builtin->name;
    ASSERT_EQ(base + size, eval->top) << cell->builtin->name;
  }
  double RunNum(ValueCell* cell, int32_t bar = 0) {
    Run(cell, bar, 8);
    double v;
    eval->top -= 8;
    memcpy(&v, eval->top, 8);
    return v;
  }
  bool RunBool(ValueCell* cell, int32_t bar = 0) {
    Run(cell, bar, 4);
    int32_t v;
    eval->top -= 4;
    memcpy(&v, eval->top, 4);
    return v != 0;
  }
  std::string RunText(ValueCell* cell, int32_t bar = 0) {
    Run(cell, bar, 16);
    TextCell v;
    eval->top -= 16;
    memcpy(&v, eval->top, 16);
    EXPECT_EQ(1u, v.kind) << "a text result is a temporary";
    EXPECT_EQ(temps + 1, eval->temps) << "one temporary for the result";
    if (v.kind == 1)
      --eval->temps;
    return v.text;
  }

  // A numeric built-in over numbers, with the count pushed when its argument mode says so.
  double Of(const char* name, std::vector<double> args) {
    ValueCell* cell = Call(name);
    for (double a : args)
      Num(a);
    if (cell->builtin && cell->builtin->argMode != kArgsFixed)
      Int(int32_t(args.size()));
    return RunNum(cell);
  }

  MachineEval* eval;
  RunContext run;
  uint8_t* base;
  StringItem** temps;
  std::deque<ValueCell> cells;
};

// Doubles equal, or both NaN.
inline bool Same(double expected, double actual) {
  return std::isnan(expected) ? std::isnan(actual) : expected == actual;
}

}  // namespace builtin_test
