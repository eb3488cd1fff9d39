#!/usr/bin/python3
"""Sparse survey light curves: zet-batch periodogram on one thread against astropy's exact
LombScargle (method "cython"), whole processes on the same grid, in the same run.

N points over 3,000 days, periods 0.2 to 100 days with the frequency count that D_phi = 0.1
allows (about 150,000 frequencies). Each command runs RUNS times, all in turn, and the
medians of the wall times are compared; the largest theta difference is checked as well.
ZET_BATCH may name several builds separated by commas (an older one first, say): each gets
its own columns, and all are timed in the same turns. The load average is printed before and
after, since other work on the machine slows every command.

Usage: bench/periodogram_sparse_vs_astropy.py [ZET_BATCH[,ZET_BATCH...]] [N,N,...] [RUNS]
Run with Debian's python3 (python3-astropy).
"""
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

PMIN, PMAX, SPAN = 0.2, 100.0, 3000.0

ASTROPY = """
import sys
import numpy as np
from astropy.timeseries import LombScargle
data = np.loadtxt(sys.argv[1])
pmin, pmax, nf = float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
low, high = 2 * np.pi / pmax, 2 * np.pi / pmin
nu = (low + np.arange(nf + 1) * (high - low) / nf) / (2 * np.pi)
power = LombScargle(data[:, 0], data[:, 1], nterms=1).power(nu, method="cython")
np.savetxt(sys.argv[5], power)
"""


def timed(args):
    start = time.perf_counter()
    subprocess.run(args, capture_output=True, check=True)
    return time.perf_counter() - start


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    zets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "build", "src", "cli", "zet-batch")
    zets = [os.path.abspath(zet) for zet in zets.split(",")]
    sizes = [int(n) for n in (sys.argv[2] if len(sys.argv) > 2 else "60,300,1000").split(",")]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    rng = np.random.default_rng(20261221)
    for index, zet in enumerate(zets):
        print(f"zet {index + 1}: {zet}")
    print("load average: %.2f %.2f %.2f" % os.getloadavg())
    columns = "".join(f" {f'zet {i + 1} s':>9} {f'zet {i + 1}/astropy':>15}" for i in range(len(zets)))
    print(f"{'N':>5} {'freqs':>7} {'astropy s':>10}{columns} {'max |dtheta|':>13}")
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "astropy_ls.py")
        with open(script, "w") as out:
            out.write(ASTROPY)
        for n in sizes:
            t = 2455000.0 + np.sort(rng.uniform(0.0, SPAN, n))
            y = 12.0 + 0.2 * np.sin(2 * np.pi * t / 0.731 + 0.3) + 0.05 * rng.normal(size=n)
            data = os.path.join(work, f"sparse{n}.dat")
            with open(data, "w") as out:
                for ti, yi in zip(t, y):
                    out.write(f"{ti!r} {yi!r}\n")
            nf = math.ceil((t[-1] - t[0]) * (1 / PMIN - 1 / PMAX) / 0.1)
            power_file = os.path.join(work, "power.txt")
            astropy = [sys.executable, script, data, str(PMIN), str(PMAX), str(nf), power_file]
            ours = [[zet, "periodogram", data, "--pmin", str(PMIN), "--pmax", str(PMAX),
                     "--trend", "0", "--harmonics", "1", "--frequencies", str(nf), "--threads",
                     "1"] for zet in zets]
            timed(astropy)  # warm-up
            for command in ours:
                timed(command)
            a, z = [], [[] for _ in zets]
            for _ in range(runs):
                a.append(timed(astropy))
                for command, times in zip(ours, z):
                    times.append(timed(command))
            power = np.loadtxt(power_file)
            theta = np.loadtxt(os.path.join(work, f"sparse{n}p0t1.dat"))[:, 1]
            a_median = statistics.median(a)
            cells = ""
            for times in z:
                z_median = statistics.median(times)
                cells += f" {z_median:>9.3f} {z_median / a_median:>15.3f}"
            print(f"{n:>5} {nf + 1:>7} {a_median:>10.3f}{cells} "
                  f"{np.max(np.abs(theta - power)):>13.2e}", flush=True)
    print("load average: %.2f %.2f %.2f" % os.getloadavg())


if __name__ == "__main__":
    main()
