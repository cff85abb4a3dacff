// Black-Scholes price and greeks of one option. Built twice (GREEKS_FMA_CLONES); every caller
// takes the same build, so a price is the same whichever call asks for it.
#include "bsmath.h"

namespace greeks::detail {

GREEKS_FMA_CLONES double BsPrice(const BsTerms& t, double s, bool bCall) {
  const double sd = s * t.sqrtT;
  const double d1 = (t.logMoneyness + (t.r + 0.5 * s * s) * t.T) / sd;
  const double d2 = d1 - sd;
  const BsNormals n = MakeBsNormals(t, d1, d2);
  return bCall ? t.S * n.n1 - t.Kd * n.n2 : t.Kd * n.m2 - t.S * n.m1;
}

GREEKS_FMA_CLONES void BsAll(const BsTerms& t, double s, bool bCall, BsResult& out) {
  const double S = t.S, T = t.T, r = t.r, sqrtT = t.sqrtT, Kd = t.Kd;
  const double sd = s * sqrtT;
  const double d1 = (t.logMoneyness + (r + 0.5 * s * s) * T) / sd;
  const double d2 = d1 - sd;
  const BsNormals n = MakeBsNormals(t, d1, d2);
  const double pdf = n.pdf;
  const double decay = -S * s * pdf / (2.0 * sqrtT);
  out.dGamma = pdf / (S * sd);
  out.dVega = S * sqrtT * pdf * 0.01;
  if (bCall) {
    out.dPrice = S * n.n1 - Kd * n.n2;
    out.dDelta = n.n1;
    out.dTheta = (decay - r * Kd * n.n2) / 365.0;
    out.dRho = T * Kd * n.n2 * 0.01;
  } else {
    out.dPrice = Kd * n.m2 - S * n.m1;
    out.dDelta = -n.m1;
    out.dTheta = (decay + r * Kd * n.m2) / 365.0;
    out.dRho = -T * Kd * n.m2 * 0.01;
  }
}

}  // namespace greeks::detail
