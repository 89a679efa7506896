# The Windows zip: the program, the command-line tool, a short read-me and
# the licence, each text with CR LF line ends, as Windows editors expect.
set(QM_ZIP_NAME quillmoss-${QM_VERSION_TEXT}-win32)
set(QM_ZIP_DIR ${CMAKE_CURRENT_BINARY_DIR}/zip/${QM_ZIP_NAME})
set(QM_ZIP ${CMAKE_BINARY_DIR}/${QM_ZIP_NAME}.zip)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/win32/README.txt.in ${CMAKE_CURRENT_BINARY_DIR}/zip/README.txt
  @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/zip/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${QM_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QM_ZIP_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_ZIP_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quillmoss> ${QM_ZIP_DIR}/quillmoss.exe
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quillmoss-run> ${QM_ZIP_DIR}/quillmoss-run.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/zip/README.txt ${QM_ZIP_DIR}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/zip/LICENSE.txt ${QM_ZIP_DIR}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E rm -f ${QM_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${QM_ZIP} --format=zip ${QM_ZIP_NAME}
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/zip
  DEPENDS quillmoss quillmoss-run ${CMAKE_CURRENT_BINARY_DIR}/zip/README.txt ${CMAKE_CURRENT_BINARY_DIR}/zip/LICENSE.txt
  COMMENT "Packing ${QM_ZIP_NAME}.zip"
  VERBATIM)
add_custom_target(quillmoss_zip ALL DEPENDS ${QM_ZIP})
set_target_properties(quillmoss_zip PROPERTIES QM_ZIP_FILE ${QM_ZIP})
