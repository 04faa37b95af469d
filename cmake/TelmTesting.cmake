# Test helpers. Every test binary is a GoogleTest program whose cases ctest
# discovers at test time; labels group them by area.
find_package(GTest REQUIRED)
include(GoogleTest)

# Most of a cold build is the test programs' own sources, each parsing GoogleTest, Qt and json
# again. The files of one program are compiled as one unit (a unity build), and without
# optimisation: the code under test keeps the build type's flags, the test code only asserts.
# Line tables stay so that a failing test's back trace still names file and line.
set(TELM_TEST_UNITY_BATCH 16 CACHE STRING "Test sources compiled together as one unit (0: all of a program)")
set(TELM_TEST_OPTIMIZE -O0 CACHE STRING "Optimisation of the test programs' own sources")
function(telm_speed_up_test_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TELM_TEST_UNITY_BATCH})
  target_compile_options(${target} PRIVATE ${TELM_TEST_OPTIMIZE})
endfunction()

# telm_add_gtest(<name> LABEL <area> SOURCES ... [QT] [LIBS ...] [LOCKS ...] [ENV ...] [TIMEOUT s])
#   QT: the test main creates a QApplication first (offscreen), for widget tests.
#   LOCKS: ctest resource locks (e.g. a fixed port the tests bind).
#   ENV: variables (NAME=value) of the tests' environment.
# Every test process runs with a temporary HOME of its own (tests/support/scratch_home.cpp).
function(telm_add_gtest name)
  cmake_parse_arguments(T "QT" "LABEL;TIMEOUT" "SOURCES;LIBS;LOCKS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  telm_speed_up_test_build(${name})
  telm_link_scratch_home(${name})
  if(T_QT)
    set(test_main telm_qt_test_main)
  else()
    set(test_main GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock ${test_main})
  if(TELM_SANITIZE)
    if(NOT TARGET telm_lsan_defaults)
      add_library(telm_lsan_defaults OBJECT ${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan_defaults.cpp)
      target_compile_definitions(telm_lsan_defaults PRIVATE
        TELM_LSAN_OPTIONS="${TELM_LSAN_OPTIONS}")
    endif()
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:telm_lsan_defaults>)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_LIST ${name}_TESTS
    PROPERTIES LABELS "${T_LABEL}" TIMEOUT ${T_TIMEOUT})
  # Properties whose values are lists are set after discovery: passed through PROPERTIES above,
  # a list loses all but its first element (and shifts the properties after it).
  set(env QT_QPA_PLATFORM=offscreen ${TELM_SANITIZER_ENV} ${T_ENV})
  set(list_props "ENVIRONMENT [==[${env}]==]")
  if(T_LOCKS)
    string(APPEND list_props " RESOURCE_LOCK [==[${T_LOCKS}]==]")
  endif()
  set(props_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_list_properties.cmake")
  file(WRITE "${props_file}"
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ${list_props})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${props_file}")
endfunction()
