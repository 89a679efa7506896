# The Linux programs: install rules, desktop entry, AppStream metadata,
# hicolor icons, man pages and the .deb package. QM_APP_ID, QM_PRODUCT_URL,
# QM_MAINTAINER, QM_COPYRIGHT and the release date come from the top level.
include(GNUInstallDirs)

# Settings a distributor sets for their own package (QM_MAINTAINER is set
# at the top level).
set(QM_SCREENSHOT_URL "https://example.com/quillmoss/screenshot-linux.png" CACHE STRING
  "web address of docs/screenshot-linux.png, for the AppStream metadata")

set(QM_LINUX_DIR ${CMAKE_CURRENT_BINARY_DIR}/linux)
set(QM_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quillmoss)

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/linux/quillmoss.desktop.in
  ${QM_LINUX_DIR}/${QM_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/linux/quillmoss.metainfo.xml.in
  ${QM_LINUX_DIR}/${QM_APP_ID}.metainfo.xml @ONLY)

# The copyright file in Debian's machine-readable form; the package test
# checks that its licence text is LICENSE's.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/linux/copyright.in ${QM_LINUX_DIR}/copyright @ONLY)

# Man pages and the changelog, compressed as Debian wants them.
set(_gz)
foreach(template man/quillmoss.1 man/quillmoss-run.1 linux/changelog)
  get_filename_component(doc ${template} NAME)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${template}.in ${QM_LINUX_DIR}/${doc} @ONLY)
  add_custom_command(OUTPUT ${QM_LINUX_DIR}/${doc}.gz
    COMMAND gzip -9nkf ${doc}
    WORKING_DIRECTORY ${QM_LINUX_DIR}
    DEPENDS ${QM_LINUX_DIR}/${doc}
    VERBATIM)
  list(APPEND _gz ${QM_LINUX_DIR}/${doc}.gz)
endforeach()
add_custom_target(quillmoss_linux_docs ALL DEPENDS ${_gz})

install(TARGETS quillmoss quillmoss-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) also drops the sections that only
# name the compiler, as Debian's own strip step does.
install(CODE "set(QM_STRIP \"${CMAKE_STRIP}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program quillmoss quillmoss-run)
      execute_process(COMMAND ${QM_STRIP} --remove-section=.comment --remove-section=.note
        "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/${program}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
]])
install(FILES ${QM_LINUX_DIR}/quillmoss.1.gz ${QM_LINUX_DIR}/quillmoss-run.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QM_LINUX_DIR}/${QM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QM_LINUX_DIR}/${QM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QM_LINUX_DIR}/copyright ${QM_LINUX_DIR}/changelog.gz DESTINATION ${QM_DOC_DIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/linux/quillmoss.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillmoss)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/res/aaa-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${QM_APP_ID}.png)
endforeach()

# Every file of the package dated SOURCE_DATE_EPOCH, which CPack takes
# from its environment: the project file that cpack reads sets it.
set(_cpack_epoch ${CMAKE_CURRENT_BINARY_DIR}/linux/cpack-epoch.cmake)
file(WRITE ${_cpack_epoch} "set(ENV{SOURCE_DATE_EPOCH} ${QM_SOURCE_DATE_EPOCH})\n")
set(CPACK_PROJECT_CONFIG_FILE ${_cpack_epoch})
# Its folders and archive members with fixed modes whatever the builder's
# umask.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/linux/cpack-modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/linux/cpack-modes.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmoss)
set(CPACK_PACKAGE_VENDOR "The Quillmoss developers")
set(CPACK_PACKAGE_VERSION ${QM_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "merges the text articles of a folder into one master file")
set(CPACK_PACKAGE_DESCRIPTION "Quillmoss takes every *.txt article of an input folder, in name order,
and appends it to one master file, each non-blank line as an HTML
paragraph and each article closed by a separator line. Lines end with
CR LF; a lone LF stays inside its line, and all other bytes pass through
unchanged. The command quillmoss-run does the same run without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QM_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QM_PRODUCT_URL}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform plugins are loaded at run time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# DejaVu Sans Condensed stands in for Tahoma; xdg-open opens files and pages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-extra, xdg-utils")
include(CPack)
