# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installation into the usual freedesktop places (cmake --install, honouring the prefix and
# DESTDIR), the checks of the installed tree, and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

set(GLYPHARY_APP_ID io.github.glyphary.Glyphary)
set(GLYPHARY_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(GLYPHARY_ICON_DIR ${PROJECT_SOURCE_DIR}/data/icons)
set(GLYPHARY_MAN_PAGE ${CMAKE_BINARY_DIR}/packaging/glyx.1.gz)

install(TARGETS glyx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The thumbnailer and the file types it covers come with glyx.
install(FILES ${GLYPHARY_PACKAGING_DIR}/glyphary.thumbnailer
        DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(FILES ${GLYPHARY_PACKAGING_DIR}/glyphary-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME glyphary.xml)

add_custom_command(OUTPUT ${GLYPHARY_MAN_PAGE}
                   COMMAND gzip -9n -c ${GLYPHARY_PACKAGING_DIR}/glyx.1 > ${GLYPHARY_MAN_PAGE}
                   DEPENDS ${GLYPHARY_PACKAGING_DIR}/glyx.1
                   COMMENT "Compressing the man page of glyx")
add_custom_target(glyx_man_page ALL DEPENDS ${GLYPHARY_MAN_PAGE})
install(FILES ${GLYPHARY_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The licence, in the machine-readable form Debian packages carry.
install(FILES ${GLYPHARY_PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glyphary)

if(TARGET glyphary)
  install(TARGETS glyphary RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${GLYPHARY_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/glyphary/translations)
  install(FILES ${GLYPHARY_PACKAGING_DIR}/${GLYPHARY_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${GLYPHARY_PACKAGING_DIR}/${GLYPHARY_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${GLYPHARY_ICON_DIR}/glyphary-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${GLYPHARY_APP_ID}.png)
  endforeach()
  install(FILES ${GLYPHARY_ICON_DIR}/glyphary.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${GLYPHARY_APP_ID}.svg)

  if(GLYX_TESTS)
    add_test(NAME InstalledTree
             COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/check_install.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(InstalledTree PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glyphary)
set(CPACK_PACKAGE_VENDOR Orvanta)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "find, show and extract the icons of icon files and Windows programs")
set(CPACK_PACKAGE_DESCRIPTION
    "Glyphary finds, shows and extracts the icons of Windows icon files (.ico), cursors (.cur) and
programs and libraries (.exe, .dll, .ocx, .icl), saves them as ICO, BMP and PNG files and builds
icon libraries. The package holds the desktop program, the command-line tool glyx and a
thumbnailer that shows these files' icons in file managers.")
set(GLYPHARY_MAINTAINER "Glyphary developers <glyphary@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${GLYPHARY_MAINTAINER})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The update check loads these at run time, so the linker's list does not name them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libssl3")
# The window runs natively on Wayland desktops with Qt's Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
