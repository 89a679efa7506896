# The Windows packages: the zip (the program, the command-line tool, a short
# read-me and the licence, each text with CR LF line ends, as Windows
# editors expect) and an installer of the same four files. Both are dated
# QM_SOURCE_DATE_EPOCH and packed by scripts of their own, so that one
# source gives the same bytes everywhere.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(QM_WIXL wixl)
if(NOT QM_WIXL)
  message(FATAL_ERROR "wixl is missing: it builds the installer; as root run: bash scripts/install-deps.sh windows")
endif()

set(QM_ZIP_NAME quillmoss-${QM_VERSION_TEXT}-win32)
set(QM_ZIP ${CMAKE_BINARY_DIR}/${QM_ZIP_NAME}.zip)
set(QM_MSI ${CMAKE_BINARY_DIR}/${QM_ZIP_NAME}.msi)
set(_texts ${CMAKE_CURRENT_BINARY_DIR}/zip)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/win32/README.txt.in ${_texts}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${_texts}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
set(_payload $<TARGET_FILE:quillmoss> $<TARGET_FILE:quillmoss-run> ${_texts}/README.txt ${_texts}/LICENSE.txt)

add_custom_command(OUTPUT ${QM_ZIP}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/win32/make_zip.py ${QM_ZIP} ${QM_SOURCE_DATE_EPOCH}
          ${QM_ZIP_NAME} ${_payload}
  DEPENDS quillmoss quillmoss-run ${_texts}/README.txt ${_texts}/LICENSE.txt ${CMAKE_CURRENT_SOURCE_DIR}/win32/make_zip.py
  COMMENT "Packing ${QM_ZIP_NAME}.zip"
  VERBATIM)
add_custom_target(quillmoss_zip ALL DEPENDS ${QM_ZIP})
set_target_properties(quillmoss_zip PROPERTIES QM_ZIP_FILE ${QM_ZIP})

# The installer; make_msi.py gives each version its own product code. The
# publisher is the maintainer's name, the contact their address. The
# upgrade test packs an older version with the same command.
string(REGEX REPLACE " *<.*$" "" QM_PUBLISHER "${QM_MAINTAINER}")
set(_msi_command ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/win32/make_msi.py)
set(_msi_inputs ${CMAKE_CURRENT_SOURCE_DIR}/win32/quillmoss.wxs ${QM_SOURCE_DATE_EPOCH})
set(_msi_settings "${QM_PUBLISHER}" "${QM_BUG_ADDRESS}" "${QM_PRODUCT_URL}" ${PROJECT_SOURCE_DIR}/res/app.ico)
set(_msi_depends quillmoss quillmoss-run ${_texts}/README.txt ${_texts}/LICENSE.txt ${PROJECT_SOURCE_DIR}/res/app.ico
  ${CMAKE_CURRENT_SOURCE_DIR}/win32/make_msi.py ${CMAKE_CURRENT_SOURCE_DIR}/win32/quillmoss.wxs)
add_custom_command(OUTPUT ${QM_MSI}
  COMMAND ${_msi_command} ${QM_MSI} ${_msi_inputs} ${QM_VERSION} ${_msi_settings} ${_payload}
  DEPENDS ${_msi_depends}
  COMMENT "Building ${QM_ZIP_NAME}.msi"
  VERBATIM)
add_custom_target(quillmoss_msi ALL DEPENDS ${QM_MSI})
set_target_properties(quillmoss_msi PROPERTIES QM_MSI_FILE ${QM_MSI} QM_PUBLISHER "${QM_PUBLISHER}"
  QM_MSI_COMMAND "${_msi_command};OUT;${_msi_inputs};VERSION;${_msi_settings};${_payload}"
  QM_MSI_DEPENDS "${_msi_depends}")
