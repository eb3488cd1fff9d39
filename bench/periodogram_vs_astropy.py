#!/usr/bin/python3
"""The periodogram of zet-batch against astropy's LombScargle on the same data.

Trend 0 and one harmonic with a floating mean is the generalised Lomb-Scargle periodogram, which
astropy computes exactly with method "cython": theta and astropy's standard power must agree.
For each N the script writes a data file, runs astropy, then `zet-batch periodogram` on one
thread and on every core, and prints the largest theta difference and the timings.

Usage: bench/periodogram_vs_astropy.py [ZET_BATCH] [N,N,...]
Run with Debian's python3 (python3-astropy).
"""
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from astropy.timeseries import LombScargle

PMIN, PMAX, NF = 0.1, 1.0, 4500  # 4,501 frequencies from 1 to 10 cycles per day


def make_data(n, rng):
    # Uneven sampling over 50 days (D_phi = 50 * 9 / 4500 = 0.1), a 0.37-day sinusoid and noise.
    t = 2459000.0 + np.sort(rng.uniform(0.0, 50.0, n))
    y = 12.0 + 0.2 * np.sin(2 * np.pi * t / 0.37 + 0.3) + 0.05 * rng.normal(size=n)
    return t, y


def run_zet(zet, data, threads):
    args = [zet, "periodogram", data, "--pmin", str(PMIN), "--pmax", str(PMAX), "--trend", "0",
            "--harmonics", "1", "--frequencies", str(NF)]
    if threads:
        args += ["--threads", str(threads)]
    start = time.perf_counter()
    done = subprocess.run(args, capture_output=True, text=True, check=True)
    wall = time.perf_counter() - start
    scan = float(done.stderr.split()[0])  # "S.ssss seconds passed"
    return wall, scan


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    zet = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "build-analysis-bench", "src", "cli", "zet-batch")
    sizes = [int(n) for n in (sys.argv[2] if len(sys.argv) > 2 else "1000,10000,100000").split(",")]
    cores = os.cpu_count() or 1
    rng = np.random.default_rng(20261220)
    nu = (2 * np.pi / PMAX + np.arange(NF + 1) * (2 * np.pi / PMIN - 2 * np.pi / PMAX) / NF) / (2 * np.pi)
    print(f"{'N':>7} {'astropy s':>10} {'zet 1 thr s':>12} {'speed-up':>9} {'ns/pt/freq':>11} "
          f"{'zet all s':>10} {'cores':>6} {'all/one':>8} {'max |dtheta|':>13}")
    with tempfile.TemporaryDirectory() as work:
        for n in sizes:
            t, y = make_data(n, rng)
            data = os.path.join(work, f"ls{n}.dat")
            with open(data, "w") as out:
                for ti, yi in zip(t, y):
                    out.write(f"{ti!r} {yi!r}\n")
            # astropy reads the same decimal text back, so both see identical numbers.
            table = np.loadtxt(data)
            start = time.perf_counter()
            power = LombScargle(table[:, 0], table[:, 1]).power(nu, method="cython")
            astropy_seconds = time.perf_counter() - start

            _, one = run_zet(zet, data, 1)
            _, many = run_zet(zet, data, 0)
            result = np.loadtxt(os.path.join(work, f"ls{n}p0t1.dat"))
            frequency_error = np.max(np.abs(result[:, 0] - nu))
            theta_error = np.max(np.abs(result[:, 1] - power))
            assert frequency_error < 1e-12, frequency_error
            print(f"{n:>7} {astropy_seconds:>10.3f} {one:>12.4f} {astropy_seconds / one:>9.1f} "
                  f"{one / n / (NF + 1) * 1e9:>11.2f} {many:>10.4f} {cores:>6} {one / many:>8.1f} "
                  f"{theta_error:>13.2e}")
            if theta_error > 1e-9:
                print("  theta differs from astropy by more than 1e-9", file=sys.stderr)
                sys.exit(1)


if __name__ == "__main__":
    main()
