# The Linux program: install rules, desktop entry, AppStream metadata,
# hicolor icons and the .deb package. QM_APP_ID comes from forms/qt.
include(GNUInstallDirs)

set(QM_LINUX_DIR ${CMAKE_CURRENT_BINARY_DIR}/linux)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/linux/quillmoss.desktop.in
  ${QM_LINUX_DIR}/${QM_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/linux/quillmoss.metainfo.xml.in
  ${QM_LINUX_DIR}/${QM_APP_ID}.metainfo.xml @ONLY)

install(TARGETS quillmoss RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QM_LINUX_DIR}/${QM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QM_LINUX_DIR}/${QM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmoss RENAME copyright)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/res/aaa-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${QM_APP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmoss)
set(CPACK_PACKAGE_VENDOR "The Quillmoss developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "merges the text articles of a folder into one master file")
set(CPACK_PACKAGE_DESCRIPTION "Quillmoss takes every *.txt article of an input folder, in name order,
and appends it to one master file, each non-blank line as an HTML
paragraph and each article closed by a separator line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quillmoss developers <maintainers@example.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform plugins are loaded at run time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# DejaVu Sans Condensed stands in for Tahoma; xdg-open opens files and pages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-extra, xdg-utils")
include(CPack)
