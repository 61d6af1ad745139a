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
  set_property(GLOBAL APPEND PROPERTY CORVANTA_PCH_LIBRARIES ${name})
endfunction()

# corvanta_test(<folder> SOURCES ... [DEPS ...] [OWN_MAIN] [TIMEOUT s])
# One GoogleTest program per folder, registered with CTest under the folder's
# label. Each test case is a CTest test so that ctest -j spreads them.
# OWN_MAIN: the sources define main() (for a QCoreApplication, say).
function(corvanta_test folder)
  cmake_parse_arguments(ARG "OWN_MAIN" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  set(target ${folder}_tests)
  # The outside tools a test starts run on one thread (cmake/TestToolThreads.cpp).
  add_executable(${target} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/TestToolThreads.cpp)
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
  # Listing the cases when ctest starts rather than after each link keeps
  # the build's job slots for compiling.
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${folder} TIMEOUT ${ARG_TIMEOUT}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
  if(CORVANTA_TEST_OPTIMIZE)
    # The test files only: the libraries they test keep the build type's
    # optimisation. The floating-point options are the same at every level.
    target_compile_options(${target} PRIVATE ${CORVANTA_TEST_OPTIMIZE})
  endif()
  if(CORVANTA_UNITY)
    # Compiled in batches: the files of a batch are included one after the
    # other into one translation unit, so GoogleTest, Qt and our headers are
    # parsed and their inline code compiled once per batch, not per file.
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CORVANTA_UNITY_BATCH})
    # A fixture class in an included file whose base lives in that file's
    # anonymous namespace is legal here (each file is included once).
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  set_property(GLOBAL APPEND PROPERTY CORVANTA_PCH_TESTS ${target})
endfunction()

# Every GoogleTest program of the tree, made by corvanta_test() or by an
# add_executable() of its own, gets cmake/TestTempGuard.cpp: a test program
# that leaves anything in the temporary folder, running or listing its
# tests, fails (docs/ci.md). Given out once every folder has been read.
function(_corvanta_test_programs dir out)
  set(_found)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    get_target_property(_libs ${_t} LINK_LIBRARIES)
    if(_type STREQUAL "EXECUTABLE" AND _libs AND "GTest::gtest" IN_LIST _libs)
      list(APPEND _found ${_t})
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d IN LISTS _subdirs)
    _corvanta_test_programs(${_d} _below)
    list(APPEND _found ${_below})
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

function(_corvanta_guard_temp)
  _corvanta_test_programs(${PROJECT_SOURCE_DIR} _programs)
  foreach(_t IN LISTS _programs)
    # The programs its tests start get the default signal dispositions,
    # also under nohup or as a background job (cmake/TestChildSignals.cpp).
    target_sources(${_t} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/TestTempGuard.cpp
                                 ${PROJECT_SOURCE_DIR}/cmake/TestChildSignals.cpp)
    # The temporary and runtime folders by the rule of platform/Places.h.
    target_link_libraries(${_t} PRIVATE platform)
  endforeach()
  set_property(GLOBAL PROPERTY CORVANTA_TEMP_GUARDED ${_programs})
  # Every source file of the tree that a test program compiles, one a line
  # (cmake/CheckDeathTests.cmake reads it beside the tests/ folders: the
  # files above, given to every program, are test code outside them).
  set(_sources)
  foreach(_t IN LISTS _programs)
    get_target_property(_dir ${_t} SOURCE_DIR)
    get_target_property(_list ${_t} SOURCES)
    foreach(_s IN LISTS _list)
      if(_s MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY ${_dir} NORMALIZE OUTPUT_VARIABLE _abs)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${_abs}" NORMALIZE _inside)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${_abs}" NORMALIZE _built)
      if(_inside AND NOT _built AND _abs MATCHES "\\.(cpp|h)$")
        cmake_path(RELATIVE_PATH _abs BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE _rel)
        list(APPEND _sources ${_rel})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _sources)
  list(SORT _sources)
  list(JOIN _sources "\n" _text)
  file(WRITE ${PROJECT_BINARY_DIR}/corvanta-test-sources.txt "${_text}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _corvanta_guard_temp)

# corvanta_bench(<name> SOURCES ... [DEPS ...])
function(corvanta_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  # Every benchmark settles the variables that name a place before main
  # (bench/BenchPlaces.cpp), so QDir::temp() and the tools it starts see
  # them by the rule of platform/Places.h.
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/bench/BenchPlaces.cpp)
  target_compile_options(${name} PRIVATE ${CORVANTA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} platform benchmark::benchmark Threads::Threads)
endfunction()

# ---- Precompiled headers (CORVANTA_PCH, docs/build.md) ----
# Every library and test program made by the helpers above gets one of four
# precompiled headers (cmake/pch/):
#   qt.h       libraries whose link closure holds Qt5::Widgets
#   qt_test.h  test programs whose link closure holds Qt5::Widgets
#   std.h      libraries without Qt (RPC, the plug-in) of three files or more
#   std_test.h test programs without Qt of three files or more
# The resource libraries (Qt Core only, generated data) get none.
# The two Qt headers are compiled once, by the targets corvanta_pch_qt and
# corvanta_pch_qt_test, and reused by every target of their kind: all of them
# compile with the same options (-fPIC through Qt, the same warnings, the
# same optimisation). The targets without Qt build their own, since a program
# compiles with -fPIE and a library with -fPIC, and GCC refuses a header
# precompiled with the other. A precompiled header that GCC refuses is
# reported by -Winvalid-pch and the headers are read as text: the result is
# the same, only slower.
# Which kind a target is depends on libraries that may be defined after it,
# so the headers are given out once every folder has been read.
if(CORVANTA_PCH)
  foreach(_kind qt qt_test)
    add_library(corvanta_pch_${_kind} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/donor.cpp)
    target_compile_options(corvanta_pch_${_kind} PRIVATE ${CORVANTA_WARNINGS})
    target_link_libraries(corvanta_pch_${_kind} PRIVATE Qt5::Core Qt5::Gui Qt5::Widgets Threads::Threads)
    target_precompile_headers(corvanta_pch_${_kind} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${_kind}.h)
  endforeach()
  target_link_libraries(corvanta_pch_qt_test PRIVATE GTest::gtest)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _corvanta_give_pch)
endif()

# _corvanta_links(<target> <wanted> <out>): whether <wanted> is in the link
# closure of <target>, through LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES.
function(_corvanta_links target wanted out)
  set(_seen)
  set(_queue ${target})
  while(_queue)
    list(POP_FRONT _queue _t)
    if(_t STREQUAL wanted)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${_t} OR _t IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_libs ${_t} INTERFACE_LINK_LIBRARIES)
    if(_t STREQUAL target)
      get_target_property(_own ${_t} LINK_LIBRARIES)
      list(APPEND _libs ${_own})
    endif()
    foreach(_l IN LISTS _libs)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _l "${_l}")
      if(_l AND NOT _l MATCHES "NOTFOUND$" AND NOT _l MATCHES "^\\$<")
        list(APPEND _queue ${_l})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(_corvanta_give_pch)
  get_property(_libraries GLOBAL PROPERTY CORVANTA_PCH_LIBRARIES)
  get_property(_tests GLOBAL PROPERTY CORVANTA_PCH_TESTS)
  foreach(_t IN LISTS _libraries _tests)
    set(_suffix "")
    if(_t IN_LIST _tests)
      set(_suffix _test)
    endif()
    _corvanta_links(${_t} Qt5::Widgets _widgets)
    _corvanta_links(${_t} Qt5::Core _qt)
    # Compiling a header of its own pays only from a few files up.
    get_target_property(_sources ${_t} SOURCES)
    list(FILTER _sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH _sources _count)
    if(_widgets)
      target_precompile_headers(${_t} REUSE_FROM corvanta_pch_qt${_suffix})
    elseif(NOT _qt AND _count GREATER_EQUAL 3)
      target_precompile_headers(${_t} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/std${_suffix}.h)
    endif()
    # The file that gathers a target's moc output is empty in half of the
    # targets and includes only Qt's object headers in the rest: loading the
    # precompiled header costs it more than it saves.
    get_target_property(_automoc ${_t} AUTOMOC)
    if(_automoc)
      get_target_property(_bin ${_t} BINARY_DIR)
      set_source_files_properties(${_bin}/${_t}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${_t} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
