# Helpers shared by every folder: one static library per folder, one test executable per folder.

set(LANES_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-missing-field-initializers)
if(LANES_WERROR)
  list(APPEND LANES_WARNINGS -Werror)
endif()
if(LANES_SANITIZE)
  # GCC's instrumented code makes this one report values that are always set (std::regex, std::function).
  list(APPEND LANES_WARNINGS -Wno-maybe-uninitialized)
endif()

# Adds the given child folders of the current folder, in the given order. A listed folder without a
# CMakeLists.txt stops the configure: a folder left out by mistake must not pass silently.
function(lanes_add_subdirectories)
  foreach(sub ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${sub} is listed but has no CMakeLists.txt")
    endif()
    add_subdirectory(${sub})
  endforeach()
endfunction()

# lanes_library(<target> [DEPS <targets>...]): a static library of the folder's .cpp files.
function(lanes_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_options(${target} PRIVATE ${LANES_WARNINGS})
endfunction()

# lanes_test(<target> [DEPS <targets>...]): a GoogleTest executable of the folder's .cpp files.
function(lanes_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  target_compile_options(${target} PRIVATE ${LANES_WARNINGS})
  target_compile_definitions(${target} PRIVATE LANES_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               LANES_PACKAGE_DIR="${LANES_PACKAGE_DIR}")
  if(LANES_TEST_ENVIRONMENT)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         PROPERTIES ENVIRONMENT "${LANES_TEST_ENVIRONMENT}")
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()

# lanes_bench(<target> [DEPS <targets>...]): a Google Benchmark executable of the folder's .cpp files.
function(lanes_bench target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_options(${target} PRIVATE ${LANES_WARNINGS})
  target_compile_definitions(${target} PRIVATE LANES_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               LANES_PACKAGE_DIR="${LANES_PACKAGE_DIR}")
endfunction()

# Gives the tests added with add_test in the calling folder the sanitizer build's environment (the
# GoogleTest suites of lanes_test get it when they are discovered). Call it after the add_test lines.
function(lanes_set_test_environment)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(LANES_TEST_ENVIRONMENT AND tests)
    set_tests_properties(${tests} PROPERTIES ENVIRONMENT "${LANES_TEST_ENVIRONMENT}")
  endif()
endfunction()
