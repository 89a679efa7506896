# One helper for every test executable: GoogleTest, linked to the given
# libraries; native trees list each case, cross trees run the whole
# executable under Wine after the prefix fixture.
if(CMAKE_CROSSCOMPILING)
  if(NOT TARGET gtest)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()
  set(QM_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  # Every test under Wine: the prefix, and a UTF-8 locale that glibc always
  # has, whatever the machine's (a fresh one has none).
  set(QM_WINE_ENV "QM_WINEPREFIX=${QM_WINEPREFIX}" "LC_ALL=C.UTF-8" "LANG=C.UTF-8")
  add_test(NAME wine_prefix
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${QM_WINEPREFIX}
            sh ${CMAKE_SOURCE_DIR}/scripts/wine-prefix.sh)
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

add_library(qm_test_main STATIC ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
target_link_libraries(qm_test_main PUBLIC GTest::gtest GTest::gmock)
if(CMAKE_CROSSCOMPILING)
  target_link_libraries(qm_test_main PUBLIC gtest gmock)
endif()

function(qm_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE qm_test_main ${T_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
      FIXTURES_REQUIRED wine
      ENVIRONMENT "${QM_WINE_ENV}"
      TIMEOUT 300 LABELS "${T_LABELS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 120 LABELS "${T_LABELS}")
  endif()
endfunction()

# Stops the configure when a target that tests need is missing, so that no
# test drops out unnoticed when the tree is rearranged.
function(qm_require_targets)
  foreach(t IN LISTS ARGN)
    if(NOT TARGET ${t})
      message(FATAL_ERROR "tests need the target ${t}, which this tree does not define")
    endif()
  endforeach()
endfunction()
