include(GoogleTest)

# hx_add_test(<name> SOURCES ... [LIBS ...] [APP none|core|gui|widgets] [LABEL unit|integration] [TIMEOUT s]
#             [FIXTURES name...])
# APP selects which Qt application object the test main creates (offscreen platform);
# FIXTURES names the ctest fixtures (FIXTURES_SETUP tests) every test of the binary needs.
function(hx_add_test name)
  cmake_parse_arguments(T "" "APP;LABEL;TIMEOUT" "SOURCES;LIBS;FIXTURES" ${ARGN})
  if(NOT T_APP)
    set(T_APP core)
  endif()
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE hx_test_libs hxtest_main_${T_APP} ${T_LIBS})
  target_compile_definitions(${name} PRIVATE HX_TEST_SRCDIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS ${T_LABEL}
      TIMEOUT ${T_TIMEOUT}
      FIXTURES_REQUIRED "${T_FIXTURES}"
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endfunction()
