# `make package`: a Debian package of what `cmake --install` puts in place,
# pixora_<version>_<arch>.deb. The shared libraries' packages (Qt, SQLCipher,
# FFmpeg, ...) are found by dpkg-shlibdeps; what the programs load without
# linking it is named here.
set(PIXORA_PACKAGE_MAINTAINER "Pixora developers" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pixora)
set(CPACK_PACKAGE_CONTACT "${PIXORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "designer for LED pixel installations and their SD-card shows")
set(CPACK_PACKAGE_DESCRIPTION
    "Pixora lays out the lamps of LED pixel installations on a grid, wires them to the\
 ports of stand-alone SD-card pixel controllers, captures shows from Flash effects,\
 videos, the screen, text and colour sweeps, previews them on the layout and writes the\
 data files the controllers play from their SD cards. pixora-cli runs the same jobs\
 from scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins and a font with the Chinese interface texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)
