#!/usr/bin/env python3
"""Writes the reader benchmark's input: 1,000,001 lines of a time and 10 channels, laid out as the
table writer lays them out (time 11:5, each cell a blank, the value 7:4 and a blank, about 1% of
the cells " r "). The same path gives the same bytes on every run.

Usage: make_big_file.py OUTPUT [LINES] [CHANNELS]
"""
import random
import sys


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    path = sys.argv[1]
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 1000001
    channels = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    rng = random.Random(20231020)
    base = [10.0 + 0.5 * c for c in range(channels)]
    with open(path, "w", newline="") as out:
        chunk = []
        for i in range(lines):
            # Five-minute cadence: every time is distinct at five decimals.
            parts = ["%11.5f" % (2455000.0 + i * 0.00347)]
            for c in range(channels):
                if rng.random() < 0.01:
                    parts.append(" r ")
                else:
                    parts.append(" %7.4f " % (base[c] + rng.gauss(0.0, 0.05)))
            chunk.append("".join(parts))
            if len(chunk) == 10000:
                out.write("\r\n".join(chunk) + "\r\n")
                chunk = []
        if chunk:
            out.write("\r\n".join(chunk) + "\r\n")


if __name__ == "__main__":
    main()
