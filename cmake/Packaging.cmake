# The Debian package: `cpack -G DEB` in the build directory (or the `package`
# target) packs whatever the tree's install() rules install, laid out under /usr.
#
# The executables find their instruction files beside them
# (<bin>/../share/sorvata2/help) wherever they are installed; the directory
# compiled in as SORVATA_HELP_INSTALL_DIR is a second place they look, and it
# names the package's directory when the build is configured with
# -DCMAKE_INSTALL_PREFIX=/usr (as the README's packaging steps do).

set(SORVATA_PACKAGE_CONTACT "sorvata2 maintainers <maintainers@users.noreply.c-seed-b31da193.example>"
    CACHE STRING "The maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME sorvata2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${SORVATA_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "operations-research suite for the text console")
# The extended description, in lines that a terminal shows whole (Debian asks for
# at most 80 characters).
set(CPACK_PACKAGE_DESCRIPTION
    "A suite of five operations-research programs for an 80x25 colour text\n"
    "screen, keyboard only, with all dialogue in Russian: linear programming\n"
    "with integer variables (two-phase revised simplex with Gomory cuts), the\n"
    "transport problem, matrix games, a communications network (maximum flow,\n"
    "routes, distances, an animated map) and queueing systems.\n"
    "\n"
    "Besides the suite (sorvata2) the package holds the standalone network\n"
    "program trasset, the earlier LP edition planika and fixora, a small tool\n"
    "that writes a corrected copy of an executable. The programs also solve a\n"
    "directive's problem as a batch command, without the screen.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package's executables carry no debugging information, whatever the build type.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # sorvata2_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The architecture is dpkg's (CPack asks `dpkg --print-architecture`).
# The libraries the executables are linked with (ncursesw, tinfo, the C and C++
# runtimes) are found by dpkg-shlibdeps (package dpkg-dev); the executables call
# nothing in libpng (only the tests write pictures), so a release build does not
# need it. SDL2 is loaded only when a window is first opened (dlopen), so the
# linker never sees it: it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
