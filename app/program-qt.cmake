# The Linux program: install rules, desktop entry, AppStream metadata,
# hicolor icons, man pages and the .deb package. QM_APP_ID comes from
# forms/qt, QM_PRODUCT_URL and QM_MAINTAINER from the top level.
include(GNUInstallDirs)

# Settings a distributor sets for their own package (QM_MAINTAINER is set
# at the top level).
set(QM_SCREENSHOT_URL "https://example.com/quillmoss/screenshot-linux.png" CACHE STRING
  "web address of docs/screenshot-linux.png, for the AppStream metadata")

set(QM_LINUX_DIR ${CMAKE_CURRENT_BINARY_DIR}/linux)
set(QM_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quillmoss)

# The screenshot's size, from its PNG header.
file(READ ${PROJECT_SOURCE_DIR}/docs/screenshot-linux.png _ihdr OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING "${_ihdr}" 0 8 _w)
string(SUBSTRING "${_ihdr}" 8 8 _h)
math(EXPR QM_SCREENSHOT_WIDTH "0x${_w}")
math(EXPR QM_SCREENSHOT_HEIGHT "0x${_h}")

# The changelog's date, in the form Debian wants.
execute_process(COMMAND env LC_ALL=C date -u -R -d "${QM_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE QM_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/linux/quillmoss.desktop.in
  ${QM_LINUX_DIR}/${QM_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/linux/quillmoss.metainfo.xml.in
  ${QM_LINUX_DIR}/${QM_APP_ID}.metainfo.xml @ONLY)

# The copyright file in Debian's machine-readable form, its licence text
# taken from LICENSE below the copyright line.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE _licence)
set(_body "")
set(_in_body OFF)
foreach(line IN LISTS _licence)
  if(_in_body)
    if(line STREQUAL "")
      string(APPEND _body " .\n")
    else()
      string(APPEND _body " ${line}\n")
    endif()
  elseif(line MATCHES "^Copyright \\(c\\) (.*)$")
    set(_holder "${CMAKE_MATCH_1}")
    set(_in_body ON)
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" _body "${_body}")
file(WRITE ${QM_LINUX_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Quillmoss

Files: *
Copyright: ${_holder}
License: MIT

License: MIT
${_body}")

# Man pages and the changelog, compressed as Debian wants them.
set(_gz)
foreach(doc quillmoss.1 quillmoss-run.1 changelog)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/linux/${doc}.in ${QM_LINUX_DIR}/${doc} @ONLY)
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
