#!/usr/bin/python3
"""Box least squares of zet-batch against astropy's BoxLeastSquares on the same grid.

A 27.8-day light curve of 20,000 points at a 2-minute cadence with a 0.4% transit of 0.11 days
every 3.5217 days, 10,000 trial periods from 0.5 to 10 days (the periodogram's grid: even steps
in frequency) and 5 durations of 1 to 4 hours, objective "likelihood", one thread.

  bench/bls_vs_astropy.py data FILE            writes the light curve
  bench/bls_vs_astropy.py astropy FILE         astropy's BLS of it (the process to time)
  bench/bls_vs_astropy.py compare FILE BLSDAT  astropy against zet-batch's FILEbls.dat

Time the two as whole processes, e.g. with /usr/bin/time or hyperfine, zet-batch as
  zet-batch periodogram FILE --method bls --durations 0.04,0.06,0.08,0.12,0.16 --fluxes
            --pmin 0.5 --pmax 10 --frequencies 9999 --threads 1
and astropy with OMP_NUM_THREADS=1. Run with Debian's python3 (python3-astropy).
"""
import os
import sys
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")
import numpy as np  # noqa: E402

DURATIONS = [0.04, 0.06, 0.08, 0.12, 0.16]
PMIN, PMAX, NF = "0.5", "10", 9999
TWO_PI = np.longdouble("6.283185307179586477")


def periods():
    omega_min = TWO_PI / np.longdouble(PMAX)
    delta = (TWO_PI / np.longdouble(PMIN) - omega_min) / NF
    k = np.arange(NF + 1, dtype=np.longdouble)
    return (1 / ((omega_min + k * delta) / TWO_PI)).astype(np.float64)


def write_data(name):
    n = 20000
    i = np.arange(n)
    t = 2459000 + i * (2 / 1440)
    phase = np.fmod(t - 2459000.3, 3.5217)
    y = 1 - np.where(phase < 0.11, 0.004, 0) + 0.001 * np.sin(i * 12.9898)
    with open(name, "w") as out:
        for ti, yi in zip(t, y):
            out.write(f"{ti!r} {yi!r}\n")


def astropy_power(name):
    from astropy.timeseries import BoxLeastSquares
    # The times as zet-batch holds them: read in extended precision, then relative to the
    # earliest in double (read as doubles, the times of 2459000 lose 1e-10 d, which moves
    # points that lie that close to the edge of a phase bin into the next one).
    table = np.loadtxt(name, dtype=np.longdouble)
    t0 = table[:, 0].min()
    t = (table[:, 0] - t0).astype(np.float64)
    start = time.perf_counter()
    result = BoxLeastSquares(t, table[:, 1].astype(np.float64)).power(
        periods(), DURATIONS, objective="likelihood")
    seconds = time.perf_counter() - start
    result.transit_time = (result.transit_time + t0).astype(np.float64)
    return result, seconds


def main():
    mode, name = sys.argv[1], sys.argv[2]
    if mode == "data":
        write_data(name)
    elif mode == "astropy":
        result, seconds = astropy_power(name)
        best = np.argmax(result.power)
        print(f"astropy: {seconds:.3f} s in power(), best period {result.period[best]:.6f}")
    elif mode == "compare":
        result, _ = astropy_power(name)
        zet = np.genfromtxt(sys.argv[3], missing_values="r")
        power, depth, mid = zet[:, 1], zet[:, 2], zet[:, 5]
        relative = np.abs(power - result.power) / np.abs(result.power)
        same = relative < 1e-9
        print(f"periods: {len(power)}, power within 1e-9 of astropy's: {same.sum()}")
        print(f"largest relative power difference: {relative.max():.2e}")
        print(f"depth within 1e-9 where the power is: "
              f"{(np.abs(depth - result.depth)[same] <= 1e-9 * np.abs(result.depth[same])).all()}")
        # The file has 15 digits: 1e-8 d for the mid-times of 2459000.
        print(f"mid-time within 1e-8 d where the power is: "
              f"{(np.abs(mid - result.transit_time)[same] <= 1e-8).all()}")
        print(f"best period: zet {result.period[np.argmax(power)]:.6f}, "
              f"astropy {result.period[np.argmax(result.power)]:.6f}")


if __name__ == "__main__":
    main()
