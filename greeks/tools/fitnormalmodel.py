#!/usr/bin/env python3
"""Writes normalmodel.cpp to standard output: the inverse of the normal model's price of an
out-of-the-money option, for the implied-volatility search's first guess. With the strike
gap m > 0 and the normal volatility u, the price is u B(m/u), B(z) = n(z) - z N(-z); the
table gives z as a function of eta = ln(m / price) = ln(z / B(z)): one polynomial in
t = 2 (eta - a) - 1 in [-1, 1] on each unit piece [a, a + 1) of [BOTTOM, BOTTOM + PIECES).
Chebyshev fits in 40-digit arithmetic (mpmath), checked in double arithmetic with the
evaluation order of normalmodel.h; the worst relative error seen goes to standard error.

    python3 greeks/tools/fitnormalmodel.py > greeks/normalmodel.cpp"""
import random

import mpmath as mp

import chebytables

mp.mp.dps = 40
TERMS, PIECES, BOTTOM = 8, 32, -4


def price(z):
    return mp.npdf(z) - z * mp.ncdf(-z)


def inverse(eta):
    # Newton's method on ln z, where ln(z / B(z)) rises with slope 1 + z N(-z) / B(z) >= 1.
    t = mp.mpf(eta) + mp.log(mp.npdf(0))
    if eta > 1:
        t = mp.log(mp.sqrt(2 * eta))
    for _ in range(200):
        z = mp.exp(t)
        b = price(z)
        h = t - mp.log(b) - eta
        step = h / (1 + z * mp.ncdf(-z) / b)
        t -= step
        if abs(step) < mp.mpf(10) ** -35:
            break
    return mp.exp(t)


def fit(a):
    coeffs = mp.chebyfit(lambda t: inverse(a + (t + 1) / 2), [-1, 1], TERMS)
    return [float(c) for c in coeffs]  # highest power first


def estrin(cs, t):
    a = cs[::-1]  # lowest power first
    t2 = t * t
    t4 = t2 * t2
    q = [a[i] + a[i + 1] * t for i in range(0, 8, 2)]
    return (q[0] + q[1] * t2) + (q[2] + q[3] * t2) * t4


pieces = [fit(BOTTOM + k) for k in range(PIECES)]


def evaluate(eta):
    k = int(eta - BOTTOM)
    return estrin(pieces[k], 2 * (eta - (BOTTOM + k)) - 1)


chebytables.report_worst(evaluate, inverse, lambda: random.uniform(BOTTOM, BOTTOM + PIECES - 1e-9), 20000,
                         f"[{BOTTOM}, {BOTTOM + PIECES})")
chebytables.print_source(
    """// The inverse of the normal model's out-of-the-money price (normalmodel.h), written by
// tools/fitnormalmodel.py: Chebyshev fits in 40-digit arithmetic, converted to powers.
""", "normalmodel.h",
    lambda: chebytables.print_pieces("const double kNormalInversePieces[%d][kNormalInverseTerms]" % len(pieces),
                                     pieces))
