# Checks that every death test that runs its statement in a fresh run of the
# program (the "threadsafe" style) does so through
# CorvantaTest::DeathTestChildren (base/tests/DeathTestChildren.h), which
# gives those children a temporary folder of their own and removes it with
# what they leave when they die (their swap file, their fixture's folders):
#   cmake -DSOURCE_DIR=<source root> -P cmake/CheckDeathTests.cmake
# Every C++ file of the tree's tests/ folders (folders whose name starts
# with "build" or "." at the top are not the tree's) that sets that style
# itself (GTEST_FLAG_SET(death_test_style, "threadsafe") or
# FLAGS_gtest_death_test_style = "threadsafe") fails the check, named with
# its line; the helper is the one place that sets it. A child of a fork (the default
# "fast" style) shares its parent's files and makes none of its own.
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
list(SORT _files)

set(_pattern "(GTEST_FLAG_SET\\(death_test_style,|FLAGS_gtest_death_test_style[ ]*=)[ ]*\"threadsafe\"")
set(_wrong)
set(_checked 0)
foreach(_f IN LISTS _files)
  if(_f STREQUAL _helper)
    continue()
  endif()
  math(EXPR _checked "${_checked} + 1")
  file(READ ${SOURCE_DIR}/${_f} _content)
  if(NOT _content MATCHES "${_pattern}")
    continue()
  endif()
  # One element a line (a ";" of the code kept out of the list), for the
  # line numbers of the message.
  string(REPLACE ";" "<semicolon>" _content "${_content}")
  string(REPLACE "\n" ";" _all "${_content}")
  set(_n 0)
  foreach(_line IN LISTS _all)
    math(EXPR _n "${_n} + 1")
    if(_line MATCHES "${_pattern}")
      string(STRIP "${_line}" _text)
      list(APPEND _wrong "  ${_f}:${_n}: ${_text}")
    endif()
  endforeach()
endforeach()

if(_wrong)
  list(JOIN _wrong "\n" _text)
  string(REPLACE "<semicolon>" ";" _text "${_text}")
  message(FATAL_ERROR
    "Death tests that set the threadsafe style themselves; hold a CorvantaTest::DeathTestChildren "
    "(${_helper}) instead, so that what their children leave goes:\n${_text}")
endif()
message(STATUS "CheckDeathTests: ${_checked} test files, none sets the threadsafe death test style itself")
