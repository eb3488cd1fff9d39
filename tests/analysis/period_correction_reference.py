#!/usr/bin/python3
"""Reference values for period_correction_test.cpp: the same synthetic light curves fitted by
scipy.optimize.curve_fit (a non-linear least-squares fit of trend, harmonics and periods
together, independent of the differential correction). Run once with Debian's python3-scipy;
the printed values are the constants of the test."""
import numpy as np
from scipy.optimize import curve_fit


def lcg(count, seed=12345):
    state = seed
    for _ in range(count):
        state = (1103515245 * state + 12345) % 2**31
        yield state


def light_curve(count, periods, terms, trend, noise, sigma_of=None):
    draws = list(lcg(3 * count))
    t = np.array([2450000 + i / 64 + (draws[3 * i] >> 15) / 2**26 for i in range(count)])
    x = t - 2450000
    y = 12.0 + trend * x
    for period, (amplitudes, phases) in zip(periods, terms):
        for j, (a, ph) in enumerate(zip(amplitudes, phases), start=1):
            y = y + a * np.sin(2 * np.pi * j * x / period + ph)
    y = y + noise * (np.array([draws[3 * i + 1] for i in range(count)]) / 2**31 - 0.5)
    sigma = None
    if sigma_of:
        sigma = np.array([sigma_of(draws[3 * i + 2]) for i in range(count)])
    return t, y, sigma


def model(harmonics, degree, t_mean):
    def f(t, *p):
        dt = t - t_mean
        value = np.zeros_like(t)
        for k in range(degree + 1):
            value = value + p[k] * dt**k
        at = degree + 1
        periods = p[-len(harmonics):]
        for period, m in zip(periods, harmonics):
            w = 2 * np.pi / period
            for j in range(1, m + 1):
                value = value + p[at] * np.sin(j * w * dt) + p[at + 1] * np.cos(j * w * dt)
                at += 2
        return value
    return f


def refine(name, t, y, sigma, harmonics, degree, starts):
    t_mean = t.mean()
    n = degree + 1 + 2 * sum(harmonics)
    p0 = [y.mean()] + [0.0] * (n - 1) + list(starts)
    # Start the coefficients from a linear fit at the start periods, as the correction does.
    f = model(harmonics, degree, t_mean)
    basis = []
    for k in range(n):
        e = [0.0] * n
        e[k] = 1.0
        basis.append(f(t, *(e + list(starts))))
    a = np.array(basis).T
    w = 1 / sigma**2 if sigma is not None else np.ones_like(t)
    coef = np.linalg.lstsq(a * np.sqrt(w)[:, None], y * np.sqrt(w), rcond=None)[0]
    p0 = list(coef) + list(starts)
    p, cov = curve_fit(f, t, y, p0=p0, sigma=sigma, absolute_sigma=False, ftol=1e-15, xtol=1e-15,
                       gtol=1e-15, maxfev=100000)
    print(name, "N =", len(t), "n =", n)
    for q, period in enumerate(p[-len(harmonics):]):
        print("  period %.17g  sigma %.17g" % (period, np.sqrt(cov[n + q, n + q])))


t, y, _ = light_curve(800, [0.3721], [([0.3, 0.1], [0.4, 1.1])], 0.01, 0.02)
refine("one period", t, y, None, [2], 1, [0.375])

t, y, _ = light_curve(800, [0.3721, 1.737], [([0.3, 0.1], [0.4, 1.1]), ([0.15, 0.05], [2.0, 0.3])],
                      0.01, 0.02)
refine("two periods", t, y, None, [2, 2], 2, [0.373, 1.75])

t, y, s = light_curve(800, [0.3721], [([0.3, 0.1], [0.4, 1.1])], 0.01, 0.02,
                      lambda d: 0.005 + 0.01 * (d % 7) / 7)
refine("weighted", t, y, s, [2], 1, [0.375])
