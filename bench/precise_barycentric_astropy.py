#!/usr/bin/python3
"""The peer of `zet-batch barycentric --precise` for timing whole processes: reads the times of
a data file (the first column), converts JD_UTC to BJD_TDB at the geocentre with astropy (its
ephemeris and time scales are ERFA's, as zet-batch's are) and writes the times with 5 decimals.

Usage: bench/precise_barycentric_astropy.py INPUT OUTPUT [--to-geocentric]
  e.g. bench/make_big_file.py big.dat 1000001 1, then against
       zet-batch barycentric big.dat --ra 05:35:17.3 --dec -05:23:28 --precise -o OUT
--to-geocentric converts back by the same fixed-point steps zet-batch takes.
Run with Debian's python3 (python3-astropy).
"""
import sys
import warnings

import numpy as np
import astropy.units as u
from astropy.coordinates import EarthLocation, SkyCoord
from astropy.time import Time

warnings.simplefilter("ignore")


def offset(jd, star):
    geocentre = EarthLocation.from_geocentric(0 * u.m, 0 * u.m, 0 * u.m)
    t = Time(jd, format="jd", scale="utc", location=geocentre)
    tdb = t.tdb
    return (tdb.jd1 - t.jd1) + (tdb.jd2 - t.jd2) + t.light_travel_time(star).to_value(u.day)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    jd = np.loadtxt(sys.argv[1], usecols=0)
    star = SkyCoord("05h35m17.3s", "-05d23m28s", frame="icrs")
    if "--to-geocentric" in sys.argv[3:]:
        t = jd - offset(jd, star)
        for _ in range(2):
            t = jd - offset(t, star)
        out = t
    else:
        out = jd + offset(jd, star) - 2400000
    np.savetxt(sys.argv[2], out, fmt="%.5f")


if __name__ == "__main__":
    main()
