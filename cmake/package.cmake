# The Debian package: `cpack -G DEB` in a build folder (scripts/package) makes
# zet_<version>_<arch>.deb of what `cmake --install` installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ZET developers <zet@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "variable-star photometry: light curves, periods, extrema")
set(CPACK_PACKAGE_DESCRIPTION
    "ZET opens tables of CCD photometry, cleans them, builds an artificial comparison star, fits\n"
    "trends and periodic models, searches periods, times maxima and minima and folds phase\n"
    "curves. zet-batch runs the same computations from a shell.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries the programs link (Qt 6, libjpeg-turbo, ERFA, cfitsio, ...) as dpkg-shlibdeps
# finds their packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# JPEG pictures are written through a Qt plugin, which no program links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libjpeg62-turbo")
# The labels of the pictures are drawn in DejaVu wherever it is installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
