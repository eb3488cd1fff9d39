#!/usr/bin/env python3
"""Writes the timings benchmark's input: a TESS-like light curve of 1,000,001 rows (a two-minute
cadence from BJD 2458325, a BTJD-like series of an eclipsing binary of P = 0.926 d with primary
minima at 2458325.3 + 0.926 E and secondaries half a cycle later, about 3,000 eclipses), time
11:6 and one magnitude 7:5 per line. The same path gives the same bytes on every run.

Usage: make_eclipse_file.py OUTPUT [LINES]
Then: zet-batch extrema OUTPUT --around-ephemeris --secondary --epoch 2458325.3 --period 0.926
      --timings timings.ecsv  (bench/timings_command.sh times it)
"""
import math
import random
import sys

PERIOD, EPOCH, CADENCE = 0.926, 2458325.3, 2.0 / 1440


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 1000001
    rng = random.Random(28)
    with open(sys.argv[1], "w", newline="") as out:
        for i in range(lines):
            t = 2458325 + i * CADENCE
            phase = ((t - EPOCH) / PERIOD) % 1.0
            p, s = min(phase, 1 - phase), abs(phase - 0.5)
            m = 10 + 0.6 * math.exp(-0.5 * p * p / 0.0004) + 0.25 * math.exp(-0.5 * s * s / 0.0004)
            out.write("%11.6f %7.5f\r\n" % (t, m + rng.gauss(0, 0.001)))


if __name__ == "__main__":
    main()
