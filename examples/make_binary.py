#!/usr/bin/env python3
"""Writes examples/binary.dat: eight nights of CCD photometry of an eclipsing binary, deterministic.

Channel 1 is an Algol-type binary (period 0.61837 d, primary minimum 0.62 mag deep at
JD 2460310.41275, secondary 0.18 mag at phase 0.5, a little ellipsoidal light change); channels 2-4
are comparison stars. Times are JD(UTC) of mid-exposure, one frame every 120 s while the star is up.
"""
import math
import random
import sys

PERIOD = 0.61837
EPOCH = 2460310.41275
CADENCE = 120.0 / 86400.0
# Evening start (JD) and length (hours) of each night.
NIGHTS = [(2460310.27, 6.5), (2460312.25, 7.0), (2460315.31, 5.5), (2460318.26, 7.5),
          (2460323.29, 6.0), (2460327.24, 7.0), (2460334.30, 6.5), (2460341.27, 7.0)]
COMPARISONS = [(11.214, 0.004), (11.978, 0.006), (12.655, 0.009)]


def eclipse(dphase, depth, half_width):
    x = abs(dphase) / half_width
    return depth * (1.0 - x * x) ** 1.5 if x < 1.0 else 0.0


def binary(t):
    phase = (t - EPOCH) / PERIOD
    phase -= math.floor(phase)
    primary = eclipse(min(phase, 1.0 - phase), 0.62, 0.055)
    secondary = eclipse(phase - 0.5, 0.18, 0.055)
    return 12.05 + primary + secondary + 0.015 * (1 - math.cos(4 * math.pi * phase))


def main(path):
    rng = random.Random(20240117)
    lines = ["JD(UTC)        V          C1       C2       C3"]
    for start, hours in NIGHTS:
        frames = int(hours * 3600 / 120)
        for frame in range(frames):
            t = start + frame * CADENCE
            extinction = 0.12 * (frame / frames - 0.5) ** 2 + rng.gauss(0, 0.006)
            values = [binary(t) + extinction + rng.gauss(0, 0.005)]
            values += [m + extinction + rng.gauss(0, s) for m, s in COMPARISONS]
            lines.append("%13.5f " % t + " ".join("%8.4f" % v for v in values))
    with open(path, "w", newline="\r\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "examples/binary.dat")
