# Helpers shared by every folder's CMakeLists.txt.

set(CORVANTA_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# corvanta_library(<name> SOURCES ... [DEPS ...] [QT])
# A static library with the folder as its include root's parent, so that code
# includes "datastorage/PixelPlane.h" and the like.
function(corvanta_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_compile_options(${name} PRIVATE ${CORVANTA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  if(CORVANTA_FUZZ)
    # In the fuzz build every library carries coverage instrumentation, so
    # that a fuzz target sees the code it drives whichever library holds it;
    # the fuzz programs themselves add -fsanitize=fuzzer.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# corvanta_test(<folder> SOURCES ... [DEPS ...] [OWN_MAIN] [TIMEOUT s])
# One GoogleTest program per folder, registered with CTest under the folder's
# label. Each test case is a CTest test so that ctest -j spreads them.
# OWN_MAIN: the sources define main() (for a QCoreApplication, say).
function(corvanta_test folder)
  cmake_parse_arguments(ARG "OWN_MAIN" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  set(target ${folder}_tests)
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${CORVANTA_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock Threads::Threads)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${target} PRIVATE
    CORVANTA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    CORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${folder} TIMEOUT ${ARG_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()

# corvanta_bench(<name> SOURCES ... [DEPS ...])
function(corvanta_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${CORVANTA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark Threads::Threads)
endfunction()
