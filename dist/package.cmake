# The Debian package (./build.sh package): what `cmake --install` installs, plus the manual
# page of the application, the udev rule of the programming cables and the files Debian
# wants in every package, built by CPack's DEB generator as build/korva77_<version>_<arch>.deb.
set(korva_dist ${PROJECT_SOURCE_DIR}/dist)

install(FILES ${korva_dist}/korva77.1 DESTINATION share/man/man1)
install(FILES ${korva_dist}/70-korva77.rules DESTINATION lib/udev/rules.d)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korva77)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Zorvek)
set(CPACK_PACKAGE_CONTACT "Zorvek <korva77@zorvek.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "programmer for the KORVA-77 hand-held FM radio")
set(CPACK_PACKAGE_DESCRIPTION
    "Reads the memory of the KORVA-77 hand-held FM radio over its USB
programming cable, edits its sixteen channels, the function setup and the
two side keys, keeps the result in data files and writes it back to the
radio, in English or Chinese. Channel plans move in and out as CSV.
.
The package holds the window program korva77, the command-line program
korva77-cli for scripts and benches with several cables, and a udev rule
that lets the person at the desktop open the usual programming cables
(PL2303, CH340, CP210x, FTDI) without joining a group and keeps
ModemManager away from them.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zorvek.com/korva77")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${korva_dist}/postinst ${korva_dist}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian's own files go in after the install into the staging folder, so that
# `cmake --install` keeps installing what it always did: compressed manual pages, the
# copyright, the changelog and the lintian overrides.
configure_file(${korva_dist}/changelog.in ${PROJECT_BINARY_DIR}/dist/changelog @ONLY)
configure_file(${korva_dist}/package_tree.cmake.in ${PROJECT_BINARY_DIR}/dist/package_tree.cmake
               @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/dist/package_tree.cmake)

include(CPack)

if(BUILD_TESTING)
  # Builds, checks, installs, runs and purges the package; needs root (skipped otherwise).
  # Only the plain build is packaged: a sanitizer build's programs are not for installing.
  if(NOT KORVA_SANITIZE)
    add_test(NAME package
      COMMAND ${korva_dist}/check_package.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
    set_tests_properties(package PROPERTIES LABELS package SKIP_RETURN_CODE 77 TIMEOUT 300
                         RUN_SERIAL TRUE)
  endif()
  add_test(NAME udev_rule COMMAND ${korva_dist}/check_udev_rule.sh ${korva_dist}/70-korva77.rules)
  set_tests_properties(udev_rule PROPERTIES LABELS package)
endif()
