#!/usr/bin/python3
"""Reference air masses for tests/astro/air_mass_test.cpp: sec z from astropy's AltAz frame
(no refraction), for stars given at the mean equinox of the date so that precession, which the
simple formula leaves out, does not enter the comparison. Prints one C++ initialiser per case."""
import warnings

import astropy.units as u
from astropy.coordinates import AltAz, EarthLocation, FK5, SkyCoord
from astropy.time import Time
from astropy.utils import iers

iers.conf.auto_download = False
warnings.simplefilter("ignore")

# (site longitude hours east, latitude degrees), (R.A. hours, Dec. degrees), UTC Julian date
CASES = [
    ((0.19772, 39.64388), (19.2318333333, 12.3006388889), 2455785.40),
    ((0.19772, 39.64388), (19.2318333333, 12.3006388889), 2455785.55),
    ((-7.4, 31.96), (5.5, -5.4), 2458850.80),  # Kitt Peak, Orion
    ((-7.4, 31.96), (12.0, 60.0), 2458850.95),
    ((9.5, -31.0), (14.6, -60.8), 2459000.30),  # southern site
    ((2.2, 58.0), (2.5, 89.2), 2451545.10),  # near the pole
    ((-4.5, 19.8), (20.7, 45.3), 2460100.75),
]

for (lon, lat), (ra, dec), jd in CASES:
    t = Time(jd, format="jd", scale="utc")
    site = EarthLocation(lon=lon * 15 * u.deg, lat=lat * u.deg, height=0 * u.m)
    star = SkyCoord(ra=ra * 15 * u.deg, dec=dec * u.deg, frame=FK5(equinox=t))
    altaz = star.transform_to(AltAz(obstime=t, location=site, pressure=0))
    print(f"    {{{lon}L, {lat}L, {ra}L, {dec}L, {jd - 2400000:.2f}L, "
          f"{altaz.secz.value:.6f}L}},  // altitude {altaz.alt.deg:.2f}")
