# Checks that every death test that runs its statement in a fresh run of the
# program (the "threadsafe" style) does so through
# CorvantaTest::DeathTestChildren (base/tests/DeathTestChildren.h), which
# gives those children a temporary folder of their own and removes it with
# what they leave when they die (their swap file, their fixture's folders):
#   cmake -DSOURCE_DIR=<source root> [-DTEST_SOURCES=<list>] -P cmake/CheckDeathTests.cmake
# Every C++ file of the tree's tests/ folders (folders whose name starts
# with "build" or "." at the top are not the tree's), and every file of the
# list TEST_SOURCES names (the build writes it: each source file of the tree
# a test program compiles, corvanta-test-sources.txt), that names the style
# in any other way than reading it (GTEST_FLAG_GET(death_test_style)) or
# setting it to the literal "fast" fails the check, named with its line:
# whatever the spelling (GTEST_FLAG_SET(death_test_style, ...),
# GTEST_FLAG(death_test_style) = ..., FLAGS_gtest_death_test_style = ...,
# with or without testing::, spaces or line breaks anywhere, in upper or
# lower case: the variable GTEST_DEATH_TEST_STYLE, the option
# --gtest_death_test_style=...) and whatever the value (a variable may hold
# "threadsafe"). The helper is the one place that sets it. A child of a fork
# (the default "fast" style) shares its parent's files and makes none of its
# own. The text is read a statement at a time (up to its ";"), with the
# comments after "//" left out.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckDeathTests.cmake: SOURCE_DIR is not set")
endif()
set(_helper "base/tests/DeathTestChildren.h")

file(GLOB _top RELATIVE ${SOURCE_DIR} LIST_DIRECTORIES true ${SOURCE_DIR}/*)
set(_files)
foreach(_d IN LISTS _top)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${_d} OR _d MATCHES "^(build|\\.)")
    continue()
  endif()
  file(GLOB_RECURSE _found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${_d}/*.cpp ${SOURCE_DIR}/${_d}/*.h)
  list(APPEND _files ${_found})
endforeach()
list(FILTER _files INCLUDE REGEX "(^|/)tests/")
# With TEST_SOURCES (the build's list of every source file of the tree a
# test program compiles, relative to SOURCE_DIR, one a line), those too:
# test code outside a tests/ folder (cmake/TestTempGuard.cpp, given to
# every program) is checked as well.
if(TEST_SOURCES)
  if(NOT EXISTS ${TEST_SOURCES})
    message(FATAL_ERROR "CheckDeathTests.cmake: TEST_SOURCES names no file: ${TEST_SOURCES} (configure the build)")
  endif()
  file(STRINGS ${TEST_SOURCES} _listed)
  foreach(_f IN LISTS _listed)
    if(EXISTS ${SOURCE_DIR}/${_f})
      list(APPEND _files ${_f})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _files)
endif()
list(SORT _files)

# Within one statement, lower case and without blanks: the reads and the
# sets to "fast" are taken out; any name of the style left is a setting of
# another value, or one the check cannot tell from it.
set(_name "death_test_style")
set(_read "gtest_flag_get\\(death_test_style\\)")
set(_fast "(gtest_flag_set\\(death_test_style,\"fast\"\\)|(flags_gtest_death_test_style|gtest_flag\\(death_test_style\\))=\"fast\"([^=]|$))")
set(_wrong)
set(_checked 0)
foreach(_f IN LISTS _files)
  if(_f STREQUAL _helper)
    continue()
  endif()
  math(EXPR _checked "${_checked} + 1")
  file(READ ${SOURCE_DIR}/${_f} _content)
  string(TOLOWER "${_content}" _lower)
  if(NOT _lower MATCHES "${_name}")
    continue()
  endif()
  # One element a line (a ";" of the code kept out of the list), for the
  # line numbers of the message.
  string(REPLACE ";" "<semicolon>" _content "${_content}")
  string(REPLACE "\n" ";" _all "${_content}")
  set(_n 0)
  set(_statement "")
  set(_first 0)
  set(_firstText "")
  foreach(_line IN LISTS _all)
    math(EXPR _n "${_n} + 1")
    string(REGEX REPLACE "//.*$" "" _code "${_line}")
    string(TOLOWER "${_code}" _code)
    string(REGEX REPLACE "[ \t\r]" "" _code "${_code}")
    # The statements this line ends, and the start of the one it leaves open.
    string(REPLACE "<semicolon>" ";" _pieces "${_code}<semicolon>")
    list(LENGTH _pieces _count)
    set(_i 0)
    foreach(_piece IN LISTS _pieces)
      math(EXPR _i "${_i} + 1")
      if(_first EQUAL 0 AND _piece MATCHES "${_name}")
        set(_first ${_n})
        string(STRIP "${_line}" _firstText)
      endif()
      string(APPEND _statement "${_piece}")
      if(_i LESS _count)
        string(REGEX REPLACE "${_read}" "" _left "${_statement}")
        string(REGEX REPLACE "${_fast}" "" _left "${_left}")
        if(_left MATCHES "${_name}")
          list(APPEND _wrong "  ${_f}:${_first}: ${_firstText}")
        endif()
        set(_statement "")
        set(_first 0)
      endif()
    endforeach()
  endforeach()
  if(_statement MATCHES "${_name}")
    string(REGEX REPLACE "${_read}" "" _left "${_statement}")
    string(REGEX REPLACE "${_fast}" "" _left "${_left}")
    if(_left MATCHES "${_name}")
      list(APPEND _wrong "  ${_f}:${_first}: ${_firstText}")
    endif()
  endif()
endforeach()

if(_wrong)
  list(JOIN _wrong "\n" _text)
  string(REPLACE "<semicolon>" ";" _text "${_text}")
  message(FATAL_ERROR
    "Death tests that set their style themselves (other than to \"fast\"); hold a CorvantaTest::DeathTestChildren "
    "(${_helper}) instead, so that what their children leave goes:\n${_text}")
endif()
message(STATUS "CheckDeathTests: ${_checked} test files, none sets the death test style itself but to \"fast\"")
