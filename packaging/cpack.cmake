# One package of the whole suite: the programs, their manual pages, the
# desktop entries and icons, the README and the licences.
# `cpack -G DEB` in the build folder makes the Debian package; its runtime
# dependencies are worked out by dpkg-shlibdeps from the programs' libraries.
# In a Windows build `cpack -G ZIP` makes fieldplan-suite-VERSION-win64.zip
# and `cpack -G NSIS` the installer fieldplan-suite-VERSION-win64.exe, both
# of the same files: the .exe files, makesamples.exe and the sample data,
# the Windows README and LICENSE.txt, and in licences/ the font's licence and
# those of the C and C++ runtimes, zlib and libpng linked into the .exe files
# (packaging/windows/CMakeLists.txt installs the Windows-only ones).

if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/toolkit/FONT-LICENSE DESTINATION licences RENAME font.txt)
  foreach(notice "mingw-w64-common;mingw-w64-runtime" "gcc-mingw-w64-base;gcc-runtime-libraries"
                 "libz-mingw-w64-dev;zlib")
    list(GET notice 0 package)
    list(GET notice 1 name)
    if(EXISTS /usr/share/doc/${package}/copyright)
      install(FILES /usr/share/doc/${package}/copyright DESTINATION licences RENAME ${name}.txt)
    endif()
  endforeach()
  # libpng's licence sits at the top of the prefix windows_libpng.sh made.
  get_filename_component(png_prefix "${PNG_PNG_INCLUDE_DIR}" DIRECTORY)
  if(EXISTS ${png_prefix}/LICENSE)
    install(FILES ${png_prefix}/LICENSE DESTINATION licences RENAME libpng.txt)
  endif()
  set(CPACK_SYSTEM_NAME win64)
  # The zip holds the programs with no folder around them: unpacked into a
  # folder of the user's choice, they are at its top, as the README says.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # The installer's own script (per user, Start menu, PATH, uninstaller).
  list(APPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY fieldplan-suite)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY fieldplan-suite)
  set(CPACK_NSIS_DISPLAY_NAME "fieldplan suite")
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/fieldplan.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/packaging/windows/fieldplan.ico)
else()
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fieldplan-suite)
endif()

set(CPACK_PACKAGE_NAME fieldplan-suite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the fieldplan team")
set(CPACK_PACKAGE_CONTACT "the fieldplan team <maintainers@fieldplan.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scenario editor, map viewer and map tools for the game Korvath")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "fieldplan edits Korvath scenarios, tilescope pages through the maps of the"
    "game archive, and the command-line tools carry a map from the archive into"
    "a scenario and back: archlist lists the archive's index, plotshot draws a"
    "map as a PNG picture, plotlift and plotdrop copy a map out of a scenario"
    "and into it, and archswap writes a map back into the archive.")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
# The Windows programs are stripped when linked (CMakeLists.txt), so that
# the zip, the installer and the build folder hold the same files.
if(NOT WIN32)
  set(CPACK_STRIP_FILES ON)
endif()
if(NOT CPACK_GENERATOR)
  if(WIN32)
    set(CPACK_GENERATOR ZIP)
  else()
    set(CPACK_GENERATOR TGZ)
  endif()
endif()

# Debian: name_version_arch.deb, dependencies from dpkg-shlibdeps.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)  # tools for a game's data, no game
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
