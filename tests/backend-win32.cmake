# Tests that only the Win32 build has. The window tests link the program's
# resources, so that pictures, cursor and manifest are the program's own.
if(TARGET window_tests_win32 AND TARGET qm_program_res)
  target_link_libraries(window_tests_win32 PRIVATE qm_program_res)
endif()

# The native details of the window, against the same driver.
if(TARGET qm_forms_win32 AND TARGET qm_program_res)
  qm_add_test(win32_window_tests SOURCES test_window_win32.cpp window/driver_win32.cpp
    LIBS qm_app qm_forms_win32 qm_program_res)
  target_include_directories(win32_window_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/window)
endif()
