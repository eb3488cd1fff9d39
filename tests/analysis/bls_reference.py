#!/usr/bin/python3
"""Reference values for bls_test.cpp: astropy's BoxLeastSquares (method "fast", objective
"likelihood", oversample 10) on two synthetic light curves over the trial periods of the scan's
frequency grid. Run once with Debian's python3-astropy; writes bls_reference.h, the constants of
the test.

astropy's fast method writes the first phase bins over the last one before the boxes that run
over the end of the period are tried, so that the points of that bin are lost; the scan keeps
them. The curves are therefore drawn without points in the phase bins that such boxes reach at
any trial period (and with one point of negligible weight at the earliest time, which fixes the
phase origin): there both forms try the same boxes.
"""
import numpy as np
from astropy.timeseries import BoxLeastSquares

TWO_PI = np.longdouble("6.283185307179586477")
OVERSAMPLE = 10


def lcg(count, seed):
    state = seed
    for _ in range(count):
        state = (1103515245 * state + 12345) % 2**31
        yield state / 2**31


def periods(pmin, pmax, nf):
    # The grid of the periodogram, in extended precision as the scan computes it.
    pmin, pmax = np.longdouble(pmin), np.longdouble(pmax)
    omega_min = TWO_PI / pmax
    delta = (TWO_PI / pmin - omega_min) / nf
    nu = [(omega_min + k * delta) / TWO_PI for k in range(nf + 1)]
    return np.array([float(1 / v) for v in nu])


def reachable(dt, period, durations):
    # Whether a point lies in the bins next to the end of the period that boxes over it reach.
    b = min(durations) / OVERSAMPLE
    full = int(np.ceil(period / b))
    widest = max(int(round(d / b)) for d in durations)
    phase = dt - period * np.floor(dt / period)
    return phase < (OVERSAMPLE + 1) * b or phase >= (full - widest - 1) * b


def curve(name, count, seed, span, shape, durations, grid, noise, with_errors):
    u = list(lcg(4 * count, seed))
    t0 = 2455000.0
    t = np.sort(np.array([t0 + 0.05 + span * u[4 * i] for i in range(count)]))
    y = np.array([shape(ti - t0) for ti in t]) + noise * (np.array(u[1::4][:count]) - 0.5)
    dy = np.array([noise * (0.5 + u[4 * i + 2]) for i in range(count)])
    keep = np.ones(count, bool)
    for p in grid:
        keep &= ~np.array([reachable(ti - t0, p, durations) for ti in t])
    # The anchor: the earliest time, with a weight 1e-20 and the median value.
    t = np.concatenate([[t0], t[keep]])
    y = np.concatenate([[np.median(y[keep])], y[keep]])
    dy = np.concatenate([[1e10], dy[keep]])
    if not with_errors:
        dy[1:] = 1.0
    return name, t, y, dy


def transit(x):
    # A flux transit of depth 0.01 and 0.12 days every 2.7 days, mid-transit at 1.3.
    phase = (x - 1.3 + 1.35) % 2.7 - 1.35
    return 1.0 - (0.01 if abs(phase) < 0.06 else 0.0)


def eclipses(x):
    # Magnitudes: a primary eclipse of 0.3 and a secondary of 0.1 every 1.37 days, both 0.08
    # long, and a small ellipsoidal wave.
    phase = ((x - 0.4) / 1.37) % 1.0
    m = 11.0 + 0.01 * np.cos(4 * np.pi * phase)
    if min(phase, 1 - phase) * 1.37 < 0.04:
        m += 0.3
    if abs(phase - 0.5) * 1.37 < 0.04:
        m += 0.1
    return m


def main():
    cases = [
        ("transit", 1000, 20241, 30.0, transit, [0.08, 0.12, 0.16], (2.5, 2.7, 11), 0.002, True,
         False),
        ("eclipses", 1000, 777, 20.0, eclipses, [0.05, 0.08, 0.1], (1.3, 1.4, 11), 0.02, False,
         True),
    ]
    out = ["// Written by bls_reference.py from astropy " + __import__("astropy").__version__ +
           "'s BoxLeastSquares; do not edit.", "#pragma once", "",
           "namespace zet::analysis::bls_reference {", "",
           "struct Point {", "  double Time, Value, Error;", "};",
           "struct Best {", "  double Power, Depth, DepthError, Duration, MidTime, DepthSnr;", "};",
           ""]
    for name, count, seed, span, shape, durations, (pmin, pmax, nf), noise, errors, mags in cases:
        grid = periods(pmin, pmax, nf)
        name, t, y, dy = curve(name, count, seed, span, shape, durations, grid, noise, errors)
        # A dip in magnitudes is a rise of the value: astropy sees the values turned over.
        model = BoxLeastSquares(t, -y if mags else y, dy)
        r = model.power(grid, durations, objective="likelihood", method="fast",
                        oversample=OVERSAMPLE)
        ident = name.capitalize()
        out.append(f"// {name}: {len(t)} points, periods {pmin} to {pmax} in {nf} steps, durations "
                   + ", ".join(map(str, durations)) + (", magnitudes" if mags else ", fluxes"))
        out.append(f"constexpr double {ident}MinPeriod = {pmin!r}, {ident}MaxPeriod = {pmax!r};")
        out.append(f"constexpr int {ident}Steps = {nf};")
        out.append(f"constexpr double {ident}Durations[] = {{" + ", ".join(map(repr, durations)) +
                   "};")
        out.append(f"constexpr Point {ident}Points[] = {{")
        for ti, yi, ei in zip(t, y, dy):
            out.append(f"    {{{ti!r}, {yi!r}, {ei!r}}},")
        out.append("};")
        out.append(f"constexpr Best {ident}Best[] = {{")
        for k in range(len(grid)):
            out.append("    {" + ", ".join(repr(float(v[k])) for v in (
                r.power, r.depth, r.depth_err, r.duration, r.transit_time, r.depth_snr)) + "},")
        out.append("};")
        out.append("")
    out.append("}  // namespace zet::analysis::bls_reference")
    with open(__file__.replace(".py", ".h"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
