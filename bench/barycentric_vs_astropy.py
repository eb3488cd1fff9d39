#!/usr/bin/python3
"""The barycentric correction of zet-batch against astropy (whose ephemeris is ERFA's epv00).

For a few stars, times every 7.3 days over 1990-2040 are converted by `zet-batch barycentric`
with the short series and with --precise, and compared with astropy at the geocentre:
  short series:  the light travel time  t.light_travel_time(star)        (both in UTC)
  --precise:     BJD_TDB - JD_UTC = (t.tdb - t) + t.light_travel_time(star)
The script prints the largest and the RMS difference per star in milliseconds.

Usage: bench/barycentric_vs_astropy.py [ZET_BATCH]
Run with Debian's python3 (python3-astropy).
"""
import os
import subprocess
import sys
import tempfile
import warnings

import numpy as np
import astropy.units as u
from astropy.coordinates import EarthLocation, SkyCoord
from astropy.time import Time

warnings.simplefilter("ignore")

STARS = [  # (name, "HH:MM:SS", "+DD:MM:SS")
    ("north ecliptic pole", "18:00:00", "+66:33:36"),
    ("in the ecliptic", "06:00:00", "+23:26:24"),
    ("Orion", "05:35:17.3", "-05:23:28"),
    ("southern", "20:00:00", "-60:00:00"),
]


def hours(text):
    sign = -1.0 if text.startswith("-") else 1.0
    h, m, s = (abs(float(x)) for x in text.split(":"))
    return sign * (h + (m + s / 60) / 60)


def run(zet_batch, data, ra, dec, precise):
    args = [zet_batch, "barycentric", data, "--ra", ra, "--dec", dec, "--print-times"]
    if precise:
        args.append("--precise")
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    return np.array([float(line) for line in out.split()])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    zet_batch = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "src", "cli", "zet-batch")
    # Rounded as the data file writes them, so both sides convert the same times.
    jd = np.round(np.arange(Time("1990-01-01").jd, Time("2040-12-31").jd, 7.3), 6)
    geocentre = EarthLocation.from_geocentric(0 * u.m, 0 * u.m, 0 * u.m)
    with tempfile.TemporaryDirectory() as folder:
        data = os.path.join(folder, "times.dat")
        with open(data, "w") as f:
            for t in jd:
                f.write(f"{t:.6f} 1.0\n")
        # Two-part dates from the same decimal text: a double of a whole JD would be off by up
        # to 2e-10 days (20 us), more than the precise mode's own error.
        texts = [f"{t:.6f}" for t in jd]
        whole = np.array([float(s.split(".")[0]) for s in texts])
        fraction = np.array([float("0." + s.split(".")[1]) for s in texts])
        times = Time(whole, fraction, format="jd", scale="utc", location=geocentre)
        tdb = times.tdb
        scales = ((tdb.jd1 - times.jd1) + (tdb.jd2 - times.jd2)) * 86400.0
        print(f"{len(jd)} times from 1990 to 2040; differences zet - astropy in ms")
        print(f"{'star':22s} {'series max':>10s} {'rms':>8s} {'precise max':>12s} {'rms':>10s}")
        for name, ra, dec in STARS:
            star = SkyCoord(hours(ra) * 15 * u.deg, hours(dec) * u.deg, frame="icrs")
            ltt = times.light_travel_time(star, kind="barycentric").to_value(u.s)
            series = ((run(zet_batch, data, ra, dec, False) - (whole - 2400000.0)) - fraction) * 86400.0 - ltt
            precise = ((run(zet_batch, data, ra, dec, True) - (whole - 2400000.0)) - fraction) * 86400.0 - (scales + ltt)
            print(f"{name:22s} {np.abs(series).max() * 1e3:10.2f} {np.sqrt(np.mean(series ** 2)) * 1e3:8.2f}"
                  f" {np.abs(precise).max() * 1e3:12.6f} {np.sqrt(np.mean(precise ** 2)) * 1e3:10.6f}")


if __name__ == "__main__":
    main()
