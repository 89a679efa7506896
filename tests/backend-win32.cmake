# The Win32 backend's tests: the window suite on the real controls, the call
# sequences of the picker and the icons, the program's resources and zip,
# and the DLL search. The window tests link the program's resources, so
# that pictures, cursor and manifest are the program's own.
qm_require_targets(qm_forms_win32 qm_program_res qm_dll_search quillmoss quillmoss-run quillmoss_zip quillmoss_msi)

qm_add_test(window_tests_win32 SOURCES window/window_suite.cpp window/driver_win32.cpp
  LIBS qm_app qm_forms_win32 qm_program_res oleacc)
target_include_directories(window_tests_win32 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/window)
set_property(TEST window_tests_win32 APPEND PROPERTY ENVIRONMENT LANG=C.UTF-8 LC_ALL=C.UTF-8)

# The call sequences of the picker and the icons, against a fake of the
# calls.
qm_add_test(win32_shell_tests SOURCES test_shell_win32.cpp LIBS qm_forms_win32)

# The native details of the window, against the same driver.
qm_add_test(win32_window_tests SOURCES test_window_win32.cpp window/driver_win32.cpp
  LIBS qm_app qm_forms_win32 qm_program_res oleacc)
target_include_directories(win32_window_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/window)
# Two window suites at once in one Wine desktop take each other's focus,
# and a folder picker then loses the folder it was told to select.
set_tests_properties(window_tests_win32 win32_window_tests PROPERTIES RESOURCE_LOCK wine_desktop)

# The pictures on a 144 DPI screen, in a prefix of its own.
set(_prefix144 ${CMAKE_BINARY_DIR}/wineprefix-144)
add_test(NAME wine_prefix_144dpi
  COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${_prefix144} QM_WINE_DPI=144
          sh ${PROJECT_SOURCE_DIR}/scripts/wine-prefix.sh)
set_tests_properties(wine_prefix_144dpi PROPERTIES FIXTURES_SETUP wine144 TIMEOUT 300)
add_test(NAME win32_window_144dpi
  COMMAND win32_window_tests --gtest_filter=Win32Window.PicturesBlendTheirArtOverTheBackground)
set_tests_properties(win32_window_144dpi PROPERTIES FIXTURES_REQUIRED wine144 TIMEOUT 300
  PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\."
  ENVIRONMENT "QM_WINEPREFIX=${_prefix144};QM_TEST_DPI=144;LC_ALL=C.UTF-8;LANG=C.UTF-8")

# The resources of the built program, read back under Wine, and the
# program, the tool and the zip checked from the Linux side.
qm_add_test(win32_resource_tests SOURCES test_resources_win32.cpp LIBS version)
add_dependencies(win32_resource_tests quillmoss quillmoss-run)
set_property(TEST win32_resource_tests APPEND PROPERTY ENVIRONMENT
  "QM_PROGRAM=$<TARGET_FILE:quillmoss>" "QM_TOOL=$<TARGET_FILE:quillmoss-run>" "QM_RES_DIR=${PROJECT_SOURCE_DIR}/res")
add_test(NAME quillmoss_exe_and_zip
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DEXE=$<TARGET_FILE:quillmoss>
          -DTOOL=$<TARGET_FILE:quillmoss-run>
          -DZIP=$<TARGET_PROPERTY:quillmoss_zip,QM_ZIP_FILE> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/zip-check
          -P ${CMAKE_CURRENT_SOURCE_DIR}/check_exe_win32.cmake)

# The installer under Wine, with an older version of it packed by the same
# command, to upgrade from and to refuse as a downgrade.
set(_older ${CMAKE_CURRENT_BINARY_DIR}/msi-older/quillmoss-0.90-win32.msi)
get_target_property(_msi_command quillmoss_msi QM_MSI_COMMAND)
list(TRANSFORM _msi_command REPLACE "^OUT$" ${_older})
list(TRANSFORM _msi_command REPLACE "^VERSION$" 0.9.0)
get_target_property(_msi_depends quillmoss_msi QM_MSI_DEPENDS)
add_custom_command(OUTPUT ${_older}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/msi-older
  COMMAND ${_msi_command}
  DEPENDS ${_msi_depends}
  COMMENT "Building an older installer for the upgrade test"
  VERBATIM)
add_custom_target(quillmoss_msi_older ALL DEPENDS ${_older})
get_target_property(_publisher quillmoss_msi QM_PUBLISHER)
add_test(NAME quillmoss_msi
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/msi_win32.sh $<TARGET_PROPERTY:quillmoss_msi,QM_MSI_FILE> ${_older}
    $<TARGET_PROPERTY:quillmoss_zip,QM_ZIP_FILE> ${PROJECT_SOURCE_DIR}/res/app.ico ${QM_VERSION} ${_publisher}
    ${QM_PRODUCT_URL} ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(quillmoss_msi PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 ENVIRONMENT "${QM_WINE_ENV}")

# Planted msimg32.dll and oleacc.dll in a folder of their own, beside a
# test that starts as the programs do and a control that does not; Wine is
# told to prefer a DLL found on the search path, as Windows does for a DLL
# that is no KnownDLL.
set(_planted ${CMAKE_CURRENT_BINARY_DIR}/planted)
foreach(dll msimg32 oleacc)
  add_library(planted_${dll} SHARED planted_dll.cpp)
  target_compile_definitions(planted_${dll} PRIVATE QM_PLANTED_NAME=L\"${dll}\")
  set_target_properties(planted_${dll} PROPERTIES PREFIX "" OUTPUT_NAME ${dll}
    RUNTIME_OUTPUT_DIRECTORY ${_planted})
endforeach()
qm_add_test(dll_search_tests SOURCES test_dll_search_win32.cpp LIBS qm_forms_win32 qm_dll_search)
qm_add_test(dll_search_control SOURCES test_dll_search_control_win32.cpp LIBS qm_forms_win32)
foreach(t dll_search_tests dll_search_control)
  set_target_properties(${t} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${_planted})
  add_dependencies(${t} planted_msimg32 planted_oleacc)
  set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT
    "WINEDLLOVERRIDES=mscoree,mshtml=\;msimg32,oleacc=n,b" LANG=C.UTF-8 LC_ALL=C.UTF-8)
endforeach()
