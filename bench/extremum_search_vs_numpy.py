#!/usr/bin/python3
"""The windows of "search extremum" computed by numpy in double against zet's own search.

numpy does what a vectorised double search would: for every window length w = 3..N div 2 it
carries the sums of all start rows at once (about each window's first point), fits every
window's parabola, and marks the candidates (usable matrix, vertex inside, |C3| > 3 sigma(C3)).
That is timed in-process on one thread; zet's candidates of the same kind of data on one thread
are timed in-process by extrema_bench (BM_SearchNoise10000RowsOneThread), and the two are run in
turn, five times each, and the medians compared. The data, the same doubles in both: a constant
star with a Gaussian scatter of 0.05 (xorshift64 and Box-Muller) every 0.00347 d.

Usage: bench/extremum_search_vs_numpy.py EXTREMA_BENCH [ROWS] [RUNS]
(EXTREMA_BENCH: build with -DZET_BENCH=ON; ROWS must be 10000 for the benchmark's figure.)
Run with Debian's python3 (python3-numpy).
"""
import math
import re
import statistics
import subprocess
import sys
import time

import numpy as np


def noise(rows):
    """The benchmark's readings, bit for bit (the same libm under math and C++)."""
    state = 20231020
    mask = (1 << 64) - 1

    def uniform():
        nonlocal state
        state ^= (state << 13) & mask
        state ^= state >> 7
        state ^= (state << 17) & mask
        return ((state >> 11) + 1) * 2.0 ** -53

    t = np.empty(rows)
    y = np.empty(rows)
    for r in range(rows):
        u1, u2 = uniform(), uniform()
        z = math.sqrt(-2 * math.log(u1)) * math.cos(2 * 3.141592653589793 * u2)
        t[r] = 2455000.0 + r * 0.00347
        y[r] = 10 + 0.05 * z
    return t, y


def numpy_windows(t, y):
    """Candidates of every window, all start rows of a length at once; returns their count."""
    n_rows = len(t)
    count = 0
    s = np.zeros((8, n_rows))  # s1 s2 s3 s4 y0 y1 y2 yy, by start row
    for w in range(0, n_rows // 2 + 1):
        starts = n_rows - w
        u = t[w:] - t[:starts]
        v = y[w:] - y[:starts]
        u2 = u * u
        s = s[:, :starts]
        s[0] += u
        s[1] += u2
        s[2] += u2 * u
        s[3] += u2 * u2
        s[4] += v
        s[5] += v * u
        s[6] += v * u2
        s[7] += v * v
        if w < 3:
            continue
        n = w + 1.0
        s1, s2, s3, s4, y0, y1, y2, yy = s
        m = s1 / n
        m2 = m * m
        c2 = s2 - m * s1
        c3 = s3 - 3 * m * s2 + 3 * m2 * s1 - m2 * m * n
        c4 = s4 - 4 * m * s3 + 6 * m2 * s2 - 4 * m2 * m * s1 + m2 * m2 * n
        b2 = y1 - m * y0
        b3 = y2 - 2 * m * y1 + m2 * y0
        k1 = c2 * c4 - c3 * c3
        det = n * k1 - c2 * c2 * c2
        diag = n * c2 * c4
        with np.errstate(divide="ignore", invalid="ignore"):
            usable = (diag != 0) & (det / diag > 1e-15)
            inv = 1 / det
            C1 = (k1 * y0 + c2 * c3 * b2 - c2 * c2 * b3) * inv
            C2 = (c2 * c3 * y0 + (n * c4 - c2 * c2) * b2 - n * c3 * b3) * inv
            C3 = (n * c2 * b3 - c2 * c2 * y0 - n * c3 * b2) * inv
            residual = yy - (C1 * y0 + C2 * b2 + C3 * b3)
            sigma0 = np.sqrt(np.maximum(residual, 0) / (n - 3))
            sigma_c3 = sigma0 * np.sqrt(np.maximum(n * c2 * inv, 0))
            x = -C2 / (2 * C3)
            z = m + x
        inside = (z > 0) & (z < u)
        significant = (sigma_c3 > 0) & (np.abs(C3) > 3 * sigma_c3)
        count += int(np.count_nonzero(usable & (C3 != 0) & inside & significant))
    return count


def zet_run(bench):
    out = subprocess.run([bench, "--benchmark_filter=BM_SearchNoise10000RowsOneThread/",
                          "--benchmark_min_time=1"], capture_output=True, text=True,
                         check=True).stdout
    line = next(l for l in out.splitlines() if l.startswith("BM_SearchNoise10000RowsOneThread"))
    seconds = float(line.split()[1]) / 1000  # the time column is in ms
    candidates = re.search(r"candidates=([0-9.]+)k", line)
    return seconds, float(candidates.group(1)) * 1000 if candidates else None


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    bench = sys.argv[1]
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    t, y = noise(rows)
    windows = sum(rows - w for w in range(3, rows // 2 + 1))
    numpy_times, zet_times = [], []
    for _ in range(runs):
        start = time.perf_counter()
        found = numpy_windows(t, y)
        numpy_times.append(time.perf_counter() - start)
        seconds, zet_found = zet_run(bench)
        zet_times.append(seconds)
    a, b = statistics.median(zet_times), statistics.median(numpy_times)
    print(f"{rows} rows, {windows} windows; numpy marks {found} candidates, zet "
          f"{zet_found:.0f}")
    print(f"numpy (double, one thread): median {b:.3f} s, {b / windows * 1e9:.2f} ns/window")
    print(f"zet   (screened, one thread): median {a:.3f} s, {a / windows * 1e9:.2f} ns/window")
    print(f"zet / numpy = {a / b:.3f}")


if __name__ == "__main__":
    main()
