#!/usr/bin/env python3
"""Writes examples/night.dat: one night of CCD photometry, deterministic.

Channel 1 is a high-amplitude delta Scuti star (period 0.0712 d, two harmonics); channels 2-6 are
comparison stars of different brightness whose scatter grows as they get fainter. A few cells are
"r" (measurement lost to a cosmic ray or the frame edge), and the file ends with "END".
"""
import math
import random
import sys

PERIOD = 0.0712
START = 2460301.28125
CADENCE = 90.0 / 86400.0  # one frame every 90 s
FRAMES = 300
COMPARISONS = [(11.842, 0.004), (12.517, 0.006), (13.105, 0.009), (13.660, 0.014), (14.232, 0.022)]


def main(path):
    rng = random.Random(20231020)

    def noise(sigma):
        u1, u2 = rng.random(), rng.random()
        return sigma * math.sqrt(-2.0 * math.log(1.0 - u1)) * math.cos(2.0 * math.pi * u2)

    lines = ["JD(UTC)        V          C1       C2       C3       C4       C5"]
    for frame in range(FRAMES):
        t = START + frame * CADENCE
        # Transparency changes shift every star of a frame alike; differential photometry removes it.
        extinction = 0.08 * math.sin(2 * math.pi * frame / FRAMES) + noise(0.01)
        phase = 2 * math.pi * (t - START) / PERIOD
        variable = 12.30 - 0.25 * math.cos(phase) - 0.08 * math.cos(2 * phase + 0.6)
        values = [variable + extinction + noise(0.005)]
        values += [m + extinction + noise(s) for m, s in COMPARISONS]
        cells = []
        for channel, value in enumerate(values):
            lost = (frame * 7 + channel * 13) % 97 == 0
            cells.append("    r   " if lost else "%8.4f" % value)
        lines.append("%13.5f " % t + " ".join(cells))
    lines.append("END")
    with open(path, "w", newline="\r\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "examples/night.dat")
