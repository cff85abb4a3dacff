#!/usr/bin/env python3
"""Writes normaltail.cpp to standard output: the coefficient tables of the scaled complementary error function
erfcx(z) = e^(z^2) erfc(z) for z >= 0: one polynomial in t on each quarter of [0, 7)
(t = 8 z - (2k + 1) in [-1, 1] on [k/4, (k+1)/4)), and above 7 one polynomial in
u = 1 / z^2 of sqrt(pi) z erfcx(z). Chebyshev fits in 40-digit arithmetic (mpmath),
checked in double arithmetic with the evaluation order of normaltail.h; the worst
relative error seen goes to standard error.

    python3 greeks/tools/fitnormaltail.py > greeks/normaltail.cpp"""
import random

import mpmath as mp

import chebytables

mp.mp.dps = 40
TERMS, TAIL_TERMS, WIDTH, TOP = 12, 10, mp.mpf(1) / 4, 7


def erfcx(z):
    return mp.exp(z * z) * mp.erfc(z)


def tail(u):
    if u == 0:
        return mp.mpf(1)
    z = 1 / mp.sqrt(u)
    return mp.sqrt(mp.pi) * z * erfcx(z)


def fit(f, lo, hi, terms):
    coeffs, _ = mp.chebyfit(f, [lo, hi], terms, error=True)
    return [float(c) for c in coeffs]  # highest power first


pieces = []
for k in range(int(TOP / WIDTH)):
    a, b = k * WIDTH, (k + 1) * WIDTH
    pieces.append(fit(lambda t: erfcx((a + b) / 2 + (b - a) / 2 * t), -1, 1, TERMS))
tail_coeffs = fit(tail, 0, mp.mpf(1) / (TOP * TOP), TAIL_TERMS)


def horner(cs, t):
    acc = 0.0
    for c in cs:
        acc = acc * t + c
    return acc


def estrin(cs, t):
    a = cs[::-1]  # lowest power first
    t2 = t * t
    t4 = t2 * t2
    q = [a[i] + a[i + 1] * t for i in range(0, 12, 2)]
    r = [q[0] + q[1] * t2, q[2] + q[3] * t2, q[4] + q[5] * t2]
    return (r[0] + r[1] * t4) + r[2] * (t4 * t4)


def evaluate(z):
    if z < TOP:
        k = int(z * 4)
        return estrin(pieces[k], z * 8 - (2 * k + 1))
    return horner(tail_coeffs, 1 / (z * z)) / (float(mp.sqrt(mp.pi)) * z)


def tables():
    chebytables.print_pieces("const double kScaledErfcPieces[%d][kScaledErfcTerms]" % len(pieces), pieces)
    print("const double kScaledErfcTail[kScaledErfcTailTerms] = {")
    print("    " + ", ".join(repr(c) for c in tail_coeffs) + "};")


chebytables.report_worst(evaluate, lambda z: erfcx(mp.mpf(z)), lambda: random.uniform(0, 30), 100000, "[0, 30)")
chebytables.print_source(
    """// Coefficients of the scaled complementary error function (normaltail.h), written by
// tools/fitnormaltail.py: Chebyshev fits in 40-digit arithmetic, converted to powers.
""", "normaltail.h", tables)
