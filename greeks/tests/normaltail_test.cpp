// The scaled complementary error function of the implied-volatility solver: reference
// values across its pieces and the tail, and the normal distribution built from it
// against the library maths' erfc.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "normalmodel.h"
#include "normaltail.h"

namespace {

using greeks::detail::GaussFactor;
using greeks::detail::NormalInverse;
using greeks::detail::ScaledErfc;

constexpr double kEps = std::numeric_limits<double>::epsilon();

TEST(NormalTailTest, ScaledErfcMatchesReferenceValues) {
  // e^(z^2) erfc(z) to 20 digits: both ends of a piece, the switch to the tail at 7,
  // and far into the tail.
  const struct {
    double z, value;
  } rows[] = {
      {0, 1.0},
      {0.1, 0.89645697996912664193},
      {0.2499, 0.77042087416616856024},
      {0.25, 0.77034654773099674392},
      {1, 0.42758357615580700441},
      {3.3, 0.16400729757293262294},
      {6.99, 0.079911993728505523108},
      {7, 0.07980005432915293349},
      {10, 0.056140992743822585858},
      {26, 0.021683584850562906616},
      {1000, 0.0005641893014533876542},
  };
  for (const auto& row : rows) EXPECT_NEAR(ScaledErfc(row.z), row.value, 4 * kEps * row.value) << "z " << row.z;
  EXPECT_EQ(ScaledErfc(std::numeric_limits<double>::infinity()), 0.0);
  EXPECT_TRUE(std::isnan(ScaledErfc(std::numeric_limits<double>::quiet_NaN())));
}

TEST(NormalTailTest, LowerTailAgreesWithErfcDownToUnderflow) {
  // N(d) = erfcx(-d / sqrt 2) e^(-d^2/2) / 2 for d < 0. erfc's argument is rounded once
  // more, which moves its answer by about d^2 ulps.
  for (double d = -38.0; d < 0.0; d += 0.01713) {
    const double mine = 0.5 * ScaledErfc(-d * 0.70710678118654752440) * GaussFactor(d);
    const double libm = 0.5 * std::erfc(-d * 0.70710678118654752440);
    if (libm < std::numeric_limits<double>::min()) break;
    EXPECT_NEAR(mine, libm, (8 + d * d) * kEps * libm) << "d " << d;
  }
  EXPECT_EQ(GaussFactor(40.0), 0.0);
  EXPECT_EQ(GaussFactor(std::numeric_limits<double>::infinity()), 0.0);
}

// The inverse of the normal model's price over its whole range, pieces' ends included: z
// from eta = ln(z / B(z)), B(z) = n(z) - z N(-z) from the library maths' erfc.
TEST(NormalTailTest, NormalModelInverseRoundTrips) {
  auto eta = [](double z) {
    const double b = std::exp(-0.5 * z * z) * 0.39894228040143267794 - z * 0.5 * std::erfc(z * 0.70710678118654752440);
    return std::log(z / b);
  };
  int checked = 0;
  for (double z = 0.008; z < 6.5; z *= 1.013) {
    const double e = eta(z);
    if (!(e >= greeks::detail::kNormalInverseBottom && e < greeks::detail::kNormalInverseTop)) continue;
    // B(z) itself loses digits to cancellation as z grows: about z^2 ulps of the price.
    EXPECT_NEAR(NormalInverse(e), z, (2e-8 + 64 * z * z * kEps) * z) << "z " << z;
    ++checked;
  }
  EXPECT_GT(checked, 500);
  for (double e = greeks::detail::kNormalInverseBottom; e < greeks::detail::kNormalInverseTop; e += 1.0)
    EXPECT_LT(NormalInverse(e), NormalInverse(std::nextafter(e + 1.0, e))) << "eta " << e;
}

}  // namespace
