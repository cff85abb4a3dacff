"""What the two table writers share: the check of the double-arithmetic evaluation against
the exact function at random points, and the C++ source that holds the tables."""
import random
import sys


def report_worst(evaluate, exact, draw, count, span):
    """Prints to standard error the worst relative error of evaluate over count points that
    draw gives (seeded alike on every run); span names their interval."""
    random.seed(7)
    worst = 0.0
    for _ in range(count):
        x = draw()
        worst = max(worst, abs(evaluate(x) / exact(x) - 1))
    print(f" worst relative error over {count:,} points in {span}: {float(worst):.2e}", file=sys.stderr)


def print_pieces(declaration, pieces):
    """One table of per-piece coefficients, highest power first."""
    print(declaration + " = {")
    for p in pieces:
        print("    {" + ", ".join(repr(c) for c in p) + "},")
    print("};")


def print_source(comment, header, tables):
    """The written file: its opening comment, its header, then what tables prints, inside the
    greeks::detail namespace."""
    print(comment + f'#include "{header}"\n\nnamespace greeks::detail {{\n')
    tables()
    print("\n}  // namespace greeks::detail")
