#!/usr/bin/python3
"""Many small light curves in one run: FILES files of 100 points over 3,000 days, periods PMIN
to 100 days on the grid that D_phi = 0.1 allows for the longest span, scanned by one zet-batch
process on one thread and on every core (whole processes, wall time). Prints the speed-up
against the number of cores.

Usage: bench/periodogram_many_files.py [ZET_BATCH] [FILES] [PMIN]
"""
import math
import os
import random
import subprocess
import sys
import tempfile
import time


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    zet = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "build", "src", "cli", "zet-batch"))
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    pmin = float(sys.argv[3]) if len(sys.argv) > 3 else 0.2
    cores = os.cpu_count() or 1
    with tempfile.TemporaryDirectory() as work:
        names, span = [], 0.0
        for s in range(1, count + 1):
            rng = random.Random(s)
            period = 0.3 + 5 * rng.random()
            times = sorted(2455000 + 3000 * rng.random() for _ in range(100))
            span = max(span, times[-1] - times[0])
            name = os.path.join(work, f"star{s}.dat")
            with open(name, "w") as out:
                for t in times:
                    y = 12 + 0.2 * math.sin(2 * math.pi * t / period) + 0.05 * rng.random()
                    out.write(f"{t:.6f} {y:.5f}\n")
            names.append(name)
        nf = math.ceil(span * (1 / pmin - 1 / 100) / 0.1)

        def run(threads):
            args = [zet, "periodogram", *names, "--pmin", str(pmin), "--pmax", "100", "--trend",
                    "0", "--harmonics", "1", "--frequencies", str(nf), "--threads", str(threads),
                    "--progress", "60", "--summary", os.path.join(work, "summary.txt")]
            start = time.perf_counter()
            subprocess.run(args, capture_output=True, check=True)
            return time.perf_counter() - start

        one = run(1)
        every = run(cores)
        print(f"{count} files of 100 points, {nf + 1} frequencies")
        print(f"one thread {one:.2f} s, {cores} threads {every:.2f} s: speed-up {one / every:.2f}, "
              f"{one / every / cores:.2f} x cores")


if __name__ == "__main__":
    main()
