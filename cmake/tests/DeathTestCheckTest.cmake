# The death test check's own test: runs cmake/CheckDeathTests.cmake over small
# trees written here, and expects it to pass, or to fail naming each file and
# line that sets the threadsafe style itself and nothing else.
#   cmake -DWORK_DIR=<scratch folder> -P cmake/tests/DeathTestCheckTest.cmake
cmake_minimum_required(VERSION 3.25)
set(_checker ${CMAKE_CURRENT_LIST_DIR}/../CheckDeathTests.cmake)
if(NOT WORK_DIR)
  message(FATAL_ERROR "DeathTestCheckTest.cmake: WORK_DIR is not set")
endif()
set(_failed)

set(_helper_text "GTEST_FLAG_SET(death_test_style, \"threadsafe\");")
set(_good_text "TEST(A, B) {\n    const CorvantaTest::DeathTestChildren children;\n    EXPECT_DEATH(f(), \"x\");\n}")
set(_set_text "TEST(A, B) {\n    int a = 1; int b = 2;\n    GTEST_FLAG_SET(death_test_style, \"threadsafe\");\n}")
set(_flag_text "// one\n::testing::FLAGS_gtest_death_test_style = \"threadsafe\";")
set(_fast_text "::testing::FLAGS_gtest_death_test_style = \"fast\";")

# check_case(<name> PASS|FAIL [MATCH <regexes the output must match>]
#            [NOT <regexes it must not match>] FILES <path> <variable> ...)
# Each file is written with the text of the variable named beside it (the
# texts hold ";", which a list would split).
function(check_case name expect)
  cmake_parse_arguments(ARG "" "" "MATCH;NOT;FILES" ${ARGN})
  set(_dir ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${_dir})
  file(WRITE ${_dir}/base/tests/DeathTestChildren.h "${_helper_text}\n")
  while(ARG_FILES)
    list(POP_FRONT ARG_FILES _path _variable)
    file(WRITE ${_dir}/${_path} "${${_variable}}\n")
  endwhile()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${_dir} -P ${_checker}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  set(_all "${_out}${_err}")
  if(expect STREQUAL "PASS" AND NOT _rc EQUAL 0)
    set(_failed "${_failed}\n${name}: failed where it should pass:\n${_all}" PARENT_SCOPE)
    return()
  endif()
  if(expect STREQUAL "FAIL" AND _rc EQUAL 0)
    set(_failed "${_failed}\n${name}: passed where it should fail:\n${_all}" PARENT_SCOPE)
    return()
  endif()
  foreach(_re IN LISTS ARG_MATCH)
    if(NOT _all MATCHES "${_re}")
      set(_failed "${_failed}\n${name}: the output does not match '${_re}':\n${_all}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  foreach(_re IN LISTS ARG_NOT)
    if(_all MATCHES "${_re}")
      set(_failed "${_failed}\n${name}: the output matches '${_re}':\n${_all}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# The helper alone, and a test that holds it.
check_case(through-the-helper PASS
  MATCH "1 test files, none sets"
  FILES a/tests/Good.cpp _good_text)
# Each spelling of the setting, named with its line; the sound file and the
# build folder's copy are not named; a "fast" style is no child of its own.
check_case(set-by-the-test FAIL
  MATCH "a/tests/Set\\.cpp:3: GTEST_FLAG_SET\\(death_test_style, \"threadsafe\"\\)"
        "b/c/tests/Flag\\.h:2: ::testing::FLAGS_gtest_death_test_style = \"threadsafe\""
  NOT "Good\\.cpp" "Fast\\.cpp" "Ignored" "DeathTestChildren\\.h:"
  FILES a/tests/Good.cpp _good_text
        a/tests/Set.cpp _set_text
        b/c/tests/Flag.h _flag_text
        a/tests/Fast.cpp _fast_text
        build-x/a/tests/Ignored.cpp _set_text)
# Outside a tests/ folder the tree's code is not a test.
check_case(not-a-test PASS
  FILES a/Library.cpp _set_text)

if(_failed)
  message(FATAL_ERROR "DeathTestCheckTest:${_failed}")
endif()
message(STATUS "DeathTestCheckTest: 3 cases as expected")
