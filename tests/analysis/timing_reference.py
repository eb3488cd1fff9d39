#!/usr/bin/python3
"""Reference values for timing_test.cpp, computed once with numpy and scipy (Debian's
python3-numpy, python3-scipy) and written to timing_reference.h.

1. Simulated eclipses with known minima: a Gaussian dip in magnitudes, sampled densely or
   sparsely with jitter, the noise drawn from the same integer generator the test uses (12
   uniforms summed) and larger on one branch than on the other. Each is timed by a
   straightforward numpy implementation of the method of Kwee and van Woerden written from the
   1956 paper's description: interpolation to equal steps, reflection about trial times, sums of
   squared differences, a parabola through three trial sums, sigma^2 = (4AC - B^2) /
   (4A^2 (Z - 1)) with Z = N/4 independent pairs.
2. Timings of primary and secondary minima with errors, fitted with a linear and a quadratic
   ephemeris by weighted least squares: numpy's lstsq on the weighted design, checked against
   scipy.optimize.curve_fit (sigma, absolute_sigma=False).
"""
import math

import numpy as np
from scipy.optimize import curve_fit


def lcg(seed):
    state = seed
    while True:
        state = (1103515245 * state + 12345) % 2**31
        yield state / 2**31


def normal(gen):
    return sum(next(gen) for _ in range(12)) - 6.0


# name, points, minimum, window start, window end, jitter, sigma before, sigma after, seed
ECLIPSES = [
    ("dense_quiet", 400, 2459000.3012, 2459000.2500, 2459000.3500, 0.3, 0.001, 0.001, 11),
    ("dense_asymmetric", 400, 2459000.3012, 2459000.2500, 2459000.3500, 0.3, 0.002, 0.008, 12),
    ("dense_offcentre", 300, 2459000.3105, 2459000.2500, 2459000.3500, 0.5, 0.004, 0.004, 13),
    ("sparse_quiet", 25, 2459000.3012, 2459000.2500, 2459000.3500, 0.4, 0.002, 0.002, 14),
    ("sparse_asymmetric", 25, 2459000.2987, 2459000.2500, 2459000.3500, 0.4, 0.003, 0.012, 15),
    ("sparse_noisy", 15, 2459000.3012, 2459000.2500, 2459000.3500, 0.2, 0.010, 0.010, 16),
]
DEPTH, WIDTH = 0.8, 0.012


def eclipse(points, minimum, start, end, jitter, before, after, seed):
    gen = lcg(seed)
    step = (end - start) / points
    times, values = [], []
    for i in range(points):
        t = start + (i + 0.5 + jitter * (next(gen) - 0.5)) * step
        sigma = before if t < minimum else after
        x = (t - minimum) / WIDTH
        values.append(10.0 + DEPTH * math.exp(-0.5 * x * x) + sigma * normal(gen))
        times.append(t)
    return np.array(times), np.array(values)


def kvw(times, values):
    n = len(times)
    step = (times[-1] - times[0]) / (n - 1)
    grid_t = times[0] + step * np.arange(n)
    grid_t[-1] = times[-1]
    grid = np.interp(grid_t, times, values)

    def pairs(j):
        return min(j, n - 1 - j)

    def s(j, k):
        left = grid[j - np.arange(1, k + 1)]
        right = grid[j + np.arange(1, k + 1)]
        return float(np.sum((left - right) ** 2))

    fewest = max(1, pairs((n - 1) // 2) // 2)
    candidates = [j for j in range(2, n - 2) if pairs(j) >= fewest]
    centre = min(candidates, key=lambda j: s(j, pairs(j)) / pairs(j))
    for _ in range(n):
        k = min(pairs(centre - 1), pairs(centre + 1))
        trial = np.array([-1.0, 0.0, 1.0])
        sums = np.array([s(centre - 1, k), s(centre, k), s(centre + 1, k)])
        a, b, c = np.polyfit(trial, sums, 2)
        x = -b / (2 * a)
        if x > 1 and centre + 1 <= n - 3:
            centre += 1
            continue
        if x < -1 and centre - 1 >= 2:
            centre -= 1
            continue
        t_centre = times[0] + centre * step
        reach = (k + 1) * step
        used = int(np.sum((times >= t_centre - reach) & (times <= t_centre + reach)))
        z = used / 4.0
        # The parabola in time: A = a / step^2, B and C follow; 4AC - B^2 = 4 a S_min / step^2.
        s_min = max(c - b * b / (4 * a), 0.0)
        sigma = math.sqrt(s_min * step * step / (a * (z - 1)))
        return t_centre + x * step, sigma, used, k
    raise RuntimeError("no time of symmetry")


# The timings: (epoch, error) with T = T0 + P E + Q E^2 plus noise of about the error.
T0, P, Q = 2455000.2, 0.8, 2.5e-9
TIMING_SEED = 21
FUTURE = 7000.5


def timings():
    gen = lcg(TIMING_SEED)
    rows = []
    for k in range(24):
        epoch = -3000 + k * 400 + (0.5 if k % 3 == 2 else 0.0)
        error = 0.0002 + 0.0006 * next(gen)
        time = T0 + P * epoch + Q * epoch * epoch + error * normal(gen)
        rows.append((epoch, error, time))
    return rows


def weighted_fit(rows, degree):
    epoch = np.array([r[0] for r in rows])
    error = np.array([r[1] for r in rows])
    time = np.array([r[2] for r in rows])
    reference = time[0]
    y = time - reference
    # Epochs scaled to at most 1 keep the normal matrix well conditioned in double precision.
    scale = np.max(np.abs(epoch))
    e = epoch / scale
    design = np.vstack([e**k for k in range(degree + 1)]).T
    w = 1 / error
    coef, *_ = np.linalg.lstsq(design * w[:, None], y * w, rcond=None)
    residual = y - design @ coef
    chi2 = float(np.sum((residual * w) ** 2) / (len(rows) - degree - 1))
    cov = np.linalg.inv((design * (w**2)[:, None]).T @ design) * chi2
    model = (lambda e, a, b: a + b * e) if degree == 1 else (lambda e, a, b, c: a + b * e + c * e * e)
    jac = lambda e, *p: design
    popt, pcov = curve_fit(model, e, y, p0=coef, sigma=error, absolute_sigma=False, jac=jac)
    assert np.allclose(popt, coef, rtol=1e-7, atol=1e-12), (popt, coef)
    assert np.allclose(np.sqrt(np.diag(pcov)), np.sqrt(np.diag(cov)), rtol=1e-5)
    unscale = scale ** -np.arange(degree + 1.0)
    coef = coef * unscale
    cov = cov * np.outer(unscale, unscale)
    coef[0] += reference
    return coef, np.sqrt(np.diag(cov)), chi2, cov


def main():
    out = ["// Written by timing_reference.py (numpy and scipy); do not edit.", "#pragma once",
           "// clang-format off", "",
           "namespace zet::analysis::reference {", "",
           "struct EclipseCase {", "  const char* Name;", "  int Points;",
           "  double Minimum, Start, End, Jitter, Before, After;", "  unsigned Seed;",
           "  double Time, Sigma;", "  int Used, Pairs;", "};",
           "constexpr double Depth = %r, Width = %r;" % (DEPTH, WIDTH),
           "inline constexpr EclipseCase Eclipses[] = {"]
    for name, points, minimum, start, end, jitter, before, after, seed in ECLIPSES:
        t, v = eclipse(points, minimum, start, end, jitter, before, after, seed)
        time, sigma, used, pairs = kvw(t, v)
        out.append("    {\"%s\", %d, %r, %r, %r, %r, %r, %r, %du, %r, %r, %d, %d}," %
                   (name, points, minimum, start, end, jitter, before, after, seed, time, sigma,
                    used, pairs))
    out.append("};")
    out.append("")
    out.append("constexpr double TimingT0 = %r, TimingP = %r, TimingQ = %r;" % (T0, P, Q))
    out.append("constexpr unsigned TimingSeed = %du;" % TIMING_SEED)
    out.append("constexpr double FutureEpoch = %r;" % FUTURE)
    out.append("struct EphemerisCase {")
    out.append("  bool Quadratic;")
    out.append("  double T0, P, Q, SigmaT0, SigmaP, SigmaQ, Chi2, CovT0P;")
    out.append("  double SigmaAtFuture;  // the propagated error of the time at E = FutureEpoch")
    out.append("};")
    out.append("inline constexpr EphemerisCase Ephemerides[] = {")
    for degree in (1, 2):
        coef, sigma, chi2, cov = weighted_fit(timings(), degree)
        q = coef[2] if degree == 2 else 0.0
        sq = sigma[2] if degree == 2 else 0.0
        f = np.array([FUTURE ** k for k in range(degree + 1)])
        future = math.sqrt(f @ cov @ f)
        out.append("    {%s, %r, %r, %r, %r, %r, %r, %r, %r, %r}," %
                   ("true" if degree == 2 else "false", float(coef[0]), float(coef[1]), float(q),
                    float(sigma[0]), float(sigma[1]), float(sq), chi2, float(cov[0][1]), future))
    out.append("};")
    out.append("")
    out.append("}  // namespace zet::analysis::reference")
    out.append("// clang-format on")
    with open("timing_reference.h", "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
