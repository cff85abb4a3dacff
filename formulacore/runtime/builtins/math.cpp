// Numeric built-ins: angles in degrees with the circle constant 3.141592, logarithms and
// powers, rounding, signs, colour packing, random numbers and the conditional value.
#include <cstdlib>

#include "formulacore/engine.h"
#include "formulacore/syslang.h"
#include "runtime/builtins/callframe.h"
#include "runtime/wideloops.h"

namespace builtins {

namespace {

// The constant stops at six decimals, so results differ slightly from those with a full pi: the
// sine of 180 degrees comes out near 0.00000065 instead of 0. MathPie pushes this same constant,
// which keeps a formula's own angle arithmetic in step with Degrees.
constexpr double kCircle = 3.141592;

inline double Degrees(double x) { return x * kCircle / 180; }

// Swaps the number on top of the stack for f of it, so a handler built on this leaves the stack
// depth as it was. f receives NaN like other values and has to deal with it itself.
template <class F>
inline void Unary(MachineEval* e, F f) {
  PushNum(e, f(PopNum(e)));
}

}  // namespace

BUILTIN_HANDLER(MathSin) { Unary(eval, [](double x) { return std::sin(Degrees(x)); }); }
BUILTIN_HANDLER(MathCos) { Unary(eval, [](double x) { return std::cos(Degrees(x)); }); }
BUILTIN_HANDLER(MathTan) { Unary(eval, [](double x) { return std::tan(Degrees(x)); }); }
BUILTIN_HANDLER(MathSinH) { Unary(eval, [](double x) { return std::sinh(Degrees(x)); }); }
BUILTIN_HANDLER(MathCosH) { Unary(eval, [](double x) { return std::cosh(Degrees(x)); }); }
BUILTIN_HANDLER(MathTanH) { Unary(eval, [](double x) { return std::tanh(Degrees(x)); }); }
BUILTIN_HANDLER(MathASin) { Unary(eval, [](double x) { return std::asin(x); }); }
BUILTIN_HANDLER(MathACos) { Unary(eval, [](double x) { return std::acos(x); }); }
BUILTIN_HANDLER(MathATan) { Unary(eval, [](double x) { return std::atan(x); }); }
BUILTIN_HANDLER(MathExp) { Unary(eval, [](double x) { return std::exp(x); }); }
BUILTIN_HANDLER(MathCotangent) {
  Unary(eval, [](double x) {
    // Zero is refused before the tangent is taken; the second test catches a tangent that is
    // itself zero or NaN, so 1 / t does not divide by zero.
    if (std::isnan(x) || x == 0)
      return kNaN;
    double t = std::tan(Degrees(x));
    return std::isnan(t) || t == 0 ? kNaN : 1 / t;
  });
}
BUILTIN_HANDLER(MathLog) {
  // x < 0 is false for NaN, hence the separate test. Zero is let through and gives minus infinity.
  Unary(eval, [](double x) { return std::isnan(x) || x < 0 ? kNaN : std::log(x); });
}
BUILTIN_HANDLER(MathLog10) {
  Unary(eval, [](double x) { return std::isnan(x) || x < 0 ? kNaN : std::log10(x); });
}
BUILTIN_HANDLER(MathSqRt) {
  Unary(eval, [](double x) { return std::isnan(x) || x < 0 ? kNaN : std::sqrt(x); });
}
BUILTIN_HANDLER(MathSquare) { Unary(eval, [](double x) { return x * x; }); }
BUILTIN_HANDLER(MathAbs) { Unary(eval, [](double x) { return x < 0 ? -x : x; }); }
// Gives the negative magnitude, not a change of sign: 5 becomes -5, and -5 stays -5.
BUILTIN_HANDLER(MathNeg) { Unary(eval, [](double x) { return x > 0 ? -x : x; }); }
BUILTIN_HANDLER(MathSign) {
  // NaN has to be tested first: both comparisons are false for it, and it would otherwise come out
  // as 0.
  Unary(eval, [](double x) { return std::isnan(x) ? kNaN : x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; });
}
BUILTIN_HANDLER(MathInt) {
  Unary(eval, [](double x) {
    double whole;
    // modf cuts toward zero, so -2.7 gives -2 here while MathFloor gives -3.
    std::modf(x, &whole);
    return whole;
  });
}
BUILTIN_HANDLER(MathFracPortion) {
  Unary(eval, [](double x) {
    double whole;
    // The fraction keeps the sign of x: -2.7 gives about -0.7, and adding MathInt of the same
    // value restores x.
    return std::modf(x, &whole);
  });
}
BUILTIN_HANDLER(MathFloor) { Unary(eval, [](double x) { return std::floor(x); }); }
BUILTIN_HANDLER(MathCeiling) { Unary(eval, [](double x) { return std::ceil(x); }); }
BUILTIN_HANDLER(MathRandom) {
  (void)call;
  double x = PopNum(eval);
  // Leaving before the draw means that a NaN argument does not advance the random sequence.
  if (std::isnan(x)) {
    PushNum(eval, kNaN);
    return;
  }
  // A 15-bit draw, from the engine's own generator when the run has an engine, so the
  // result runs from 0 to x inclusive.
  const auto* machine = static_cast<const XA_MACHINE_S*>(eval->owner);
  auto* engine = machine ? static_cast<CSysLang*>(machine->owner) : nullptr;
  // The mask keeps 15 bits of rand() whatever the library's RAND_MAX is, so both sources share the
  // same scale.
  double draw = engine ? std::floor(engine->NextRandom() * 32768) : double(rand() & 0x7FFF);
  // Dividing by 32767, the largest draw, is what makes x reachable: with x = 10 a draw of 32767
  // gives 10 and a draw of 0 gives 0. A negative x gives results from x up to 0.
  PushNum(eval, draw * (x / 32767));
}
BUILTIN_HANDLER(MathIsNaN) { PushBool(eval, std::isnan(PopNum(eval))); }
BUILTIN_HANDLER(MathNaN) { PushNum(eval, kNaN); }
BUILTIN_HANDLER(MathPie) { PushNum(eval, kCircle); }

BUILTIN_HANDLER(MathPow) {
  // The last argument lies on top of the stack, so y comes off before x.
  double y = PopNum(eval), x = PopNum(eval);
  // std::pow returns 1 for a NaN raised to 0 and for 1 raised to NaN; the explicit test keeps NaN
  // in both cases.
  PushNum(eval, std::isnan(x) || std::isnan(y) ? kNaN : std::pow(x, y));
}

BUILTIN_HANDLER(MathFMod) {
  double y = PopNum(eval), x = PopNum(eval);
  // The result takes the sign of x: -7 and 3 give -1.
  PushNum(eval, std::isnan(y) || y == 0 ? kNaN : std::fmod(x, y));
}

BUILTIN_HANDLER(MathRound) {
  double digits = PopNum(eval), x = PopNum(eval);
  if (std::isnan(x) || std::isnan(digits)) {
    PushNum(eval, kNaN);
    return;
  }
  // Negative digits count as 0, so 1234 with -2 digits stays 1234 and is not rounded to hundreds.
  double scale = std::pow(10.0, digits < 0 ? 0 : digits);
  // Halves go away from zero on both sides: with 0 digits 2.5 gives 3 and -2.5 gives -3. A single
  // floor for both signs would turn -2.5 into -2.
  PushNum(eval, x >= 0 ? std::floor(x * scale + 0.5) / scale : std::ceil(x * scale - 0.5) / scale);
}

BUILTIN_HANDLER(MathRGB) {
  int32_t b = ToInt(PopNum(eval)), g = ToInt(PopNum(eval)), r = ToInt(PopNum(eval));
  // Red takes the lowest byte: 255, 128, 0 packs to 255 + 128 * 256 = 33023. The masks stop an
  // oversized part from spilling into its neighbour, so 256 counts as 0.
  PushNum(eval, double((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16));
}

BUILTIN_HANDLER(MathIff) {
  // The argument count lies above the values and must come off first, though its value is not
  // needed.
  PopCount(eval);
  double no = PopAnyAsNumber(eval), yes = PopAnyAsNumber(eval);
  double condition = PopAnyAsNumber(eval);
  // A NaN condition is not zero and therefore selects the yes value.
  bool zero = !std::isnan(condition) && std::fabs(condition) <= kTolerance;
  PushNum(eval, zero ? no : yes);
}

WIDE_LOOPS BUILTIN_EACH(MathAbsEach) {
  (void)argc;
  const double* x = args[0];
  // A step of 0 means one value shared by all bars; other steps are read as one value per bar.
  if (steps[0] == 0) {
    for (int32_t b = 0; b < count; ++b)
      out[b] = x[0] < 0 ? -x[0] : x[0];
    return;
  }
  for (int32_t b = 0; b < count; ++b)
    out[b] = x[b] < 0 ? -x[b] : x[b];
}

namespace {

// iff over the bars, each argument one value per bar (true) or one for all (false): the
// steps known to the compiler, so that the loop is vectorised.
template <bool c, bool y, bool n>
WIDE_LOOP_PART void IffOver(const double* condition, const double* yes, const double* no,
                            int32_t count, double* out) {
  for (int32_t b = 0; b < count; ++b) {
    const double v = condition[c ? b : 0], ifYes = yes[y ? b : 0], ifNo = no[n ? b : 0];
    // The single & evaluates both sides and so adds no branch to the loop. The result matches
    // MathIff, NaN included.
    const bool zero = !std::isnan(v) & (std::fabs(v) <= kTolerance);
    out[b] = zero ? ifNo : ifYes;
  }
}

}  // namespace

WIDE_LOOPS BUILTIN_EACH(MathIffEach) {
  (void)argc;
  if ((steps[0] == 0 || steps[0] == 1) && (steps[1] == 0 || steps[1] == 1) &&
      (steps[2] == 0 || steps[2] == 1)) {
    const double *c = args[0], *y = args[1], *n = args[2];
    // The three steps form a binary number with the condition as its highest bit: steps 1, 0, 1
    // give 5, which is a condition and a no value per bar with one shared yes value.
    switch (steps[0] * 4 + steps[1] * 2 + steps[2]) {
      case 0: IffOver<false, false, false>(c, y, n, count, out); return;
      case 1: IffOver<false, false, true>(c, y, n, count, out); return;
      case 2: IffOver<false, true, false>(c, y, n, count, out); return;
      case 3: IffOver<false, true, true>(c, y, n, count, out); return;
      case 4: IffOver<true, false, false>(c, y, n, count, out); return;
      case 5: IffOver<true, false, true>(c, y, n, count, out); return;
      case 6: IffOver<true, true, false>(c, y, n, count, out); return;
      default: IffOver<true, true, true>(c, y, n, count, out); return;
    }
  }
  // Steps other than 0 and 1 take this general loop, which multiplies the bar by each argument's
  // step and applies the same zero test.
  for (int32_t b = 0; b < count; ++b) {
    double condition = args[0][size_t(b) * size_t(steps[0])];
    bool zero = !std::isnan(condition) && std::fabs(condition) <= kTolerance;
    out[b] = zero ? args[2][size_t(b) * size_t(steps[2])] : args[1][size_t(b) * size_t(steps[1])];
  }
}

}  // namespace builtins
