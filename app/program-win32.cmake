# The Windows program: a GUI executable with its resources (artwork,
# version record, manifest), linked statically, and a zip to hand out.

set(QM_RES_OUT ${CMAKE_CURRENT_BINARY_DIR}/res)
# The .rc names the configured manifest by its full path: the template in
# res/ bears the same name.
set(QM_MANIFEST ${QM_RES_OUT}/quillmoss.manifest)
configure_file(${PROJECT_SOURCE_DIR}/res/quillmoss.manifest ${QM_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/res/quillmoss.rc.in ${QM_RES_OUT}/quillmoss.rc @ONLY)

# One object for every executable that shows the window, so that the
# window tests load the same pictures, cursor and manifest.
add_library(qm_program_res OBJECT ${QM_RES_OUT}/quillmoss.rc)
target_include_directories(qm_program_res PRIVATE ${PROJECT_SOURCE_DIR}/res ${QM_VERSION_RC_DIR})
file(GLOB _art CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/*.bmp ${PROJECT_SOURCE_DIR}/res/*.ico
     ${PROJECT_SOURCE_DIR}/res/*.cur)
set_source_files_properties(${QM_RES_OUT}/quillmoss.rc PROPERTIES
  OBJECT_DEPENDS "${_art};${PROJECT_SOURCE_DIR}/res/art.rc;${QM_MANIFEST};${QM_VERSION_RC_DIR}/version.rc")

set_target_properties(quillmoss PROPERTIES WIN32_EXECUTABLE ON)
target_link_libraries(quillmoss PRIVATE qm_program_res qm_dll_search)
target_link_options(quillmoss PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)

# The zip: the program, the command-line tool, a short read-me and the
# licence.
set(QM_ZIP_NAME quillmoss-${QM_VERSION_TEXT}-win32)
set(QM_ZIP_DIR ${CMAKE_CURRENT_BINARY_DIR}/zip/${QM_ZIP_NAME})
set(QM_ZIP ${CMAKE_BINARY_DIR}/${QM_ZIP_NAME}.zip)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/zip/README.txt NEWLINE_STYLE CRLF @ONLY CONTENT
"Quillmoss @QM_VERSION_TEXT@

Quillmoss merges the plain-text articles (*.txt) of an input folder into
one master file in a target folder. Every line that holds more than spaces
becomes <p>line</p>, blank lines stay empty, and each article ends with a
separator line (%BREAK% unless you type another).

Lines end with CR LF; a lone LF stays inside its line. All other bytes
pass through unchanged.

Start quillmoss.exe; it needs no installation and no other files. Pick or
type the input and target folders, change the master file name or the
separator if you like, and click Process. If the master file exists, you
choose between overwriting it, appending to it and cancelling.

quillmoss-run.exe does the same run from the command prompt:

    quillmoss-run [OPTION]... INPUT_FOLDER TARGET_FOLDER

\"quillmoss-run --help\" lists the options, the lines it prints and its
exit codes. In a console window its text shows in the letters of the
system's language whatever the console's code page; redirected to a file
or a pipe, it is written in the system's ANSI code page, as the folder and
file names are typed.

Both programs run on Windows 7, 8, 8.1, 10 and 11, 32-bit or 64-bit.

Quillmoss stores no settings and writes nothing but the master file.
See LICENSE.txt for the licence. Home page: @QM_PRODUCT_URL@
")
# The licence with CR LF line ends, as Windows editors expect.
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
