# The Qt backend's tests: the window suite on the real widgets, the widgets
# themselves, the screen's DPI, message boxes, the program's loop, and the
# Linux package.
qm_require_targets(qm_forms_qt quillmoss quillmoss-run)
find_package(Qt6 REQUIRED COMPONENTS Test)

qm_add_test(window_tests_qt SOURCES window/window_suite.cpp window/driver_qt.cpp
  LIBS qm_app qm_forms_qt Qt6::Test)
target_include_directories(window_tests_qt PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/window)

qm_add_test(qt_backend_tests SOURCES qt/test_qt_backend.cpp window/driver_qt.cpp
  LIBS qm_app qm_forms_qt Qt6::Test)
target_include_directories(qt_backend_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/window)

# The window and its icons on a 144 DPI screen, once scaled by Qt and once
# by the backend alone.
set(_screen144 ${CMAKE_CURRENT_BINARY_DIR}/screen-144dpi.json)
file(WRITE ${_screen144} [=[{"screens": [{"name": "dpi144", "x": 0, "y": 0, "width": 1600, "height": 1200,
  "logicalDpi": 144, "logicalBaseDpi": 96, "dpr": 1}]}
]=])
foreach(scaling 1 0)
  add_test(NAME qt_window_144dpi_scaling_${scaling}
    COMMAND qt_backend_tests --gtest_filter=QtWindow.ScalesWithTheScreensDpi:QtWindow.IconsFollowTheScreensScale:QtWindow.PicturesFollowTheScreensScale)
  set_tests_properties(qt_window_144dpi_scaling_${scaling} PROPERTIES TIMEOUT 120
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 3 tests\\."
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${_screen144};QT_ENABLE_HIGHDPI_SCALING=${scaling};QM_TEST_DPI_SCALE=1.5")
endforeach()

# The program started without a display.
add_test(NAME quillmoss_without_display
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/qt/no_display.sh $<TARGET_FILE:quillmoss>)
set_tests_properties(quillmoss_without_display PROPERTIES TIMEOUT 120)

add_test(NAME linux_package
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/qt/package_check.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${QM_APP_ID}
    $<TARGET_FILE:quillmoss-run>)
set_tests_properties(linux_package PROPERTIES TIMEOUT 300)
