# Tests that only the Qt backend has.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(window_tests_qt PRIVATE Qt6::Test)
