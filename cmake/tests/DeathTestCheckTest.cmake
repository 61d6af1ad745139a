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
# The other spellings of a setting: the older macro, a value held in a
# variable, blanks and line breaks inside the call, no blanks at all, the
# variable and the option GoogleTest reads at its start, two statements on
# a line.
set(_old_macro_text "GTEST_FLAG(death_test_style) = \"threadsafe\";")
set(_old_macro_variable_text "int x = 0;\n::testing::GTEST_FLAG(death_test_style) = style;")
set(_set_variable_text "const char* style = \"threadsafe\";\nGTEST_FLAG_SET(death_test_style, style);")
set(_spaced_text "GTEST_FLAG_SET( death_test_style , \"threadsafe\" );")
set(_broken_text "void f() {\n  GTEST_FLAG_SET(\n      death_test_style,\n      \"threadsafe\");\n}")
set(_tight_text "testing::FLAGS_gtest_death_test_style=\"threadsafe\";")
set(_environment_text "::setenv(\"GTEST_DEATH_TEST_STYLE\", \"threadsafe\", 1);")
set(_option_text "const char* argv[] = {\"x\", \"--gtest_death_test_style=threadsafe\"};")
set(_two_text "int a = 1; GTEST_FLAG(death_test_style) = \"threadsafe\";")
# What is no setting of the threadsafe style: a read, "fast" in each
# spelling, a comment.
set(_read_text "const std::string s = GTEST_FLAG_GET(death_test_style);\nEXPECT_EQ(GTEST_FLAG_GET( death_test_style ), s);")
set(_fast_spellings_text "GTEST_FLAG_SET(death_test_style, \"fast\");\n::testing::GTEST_FLAG(death_test_style) = \"fast\";\nFLAGS_gtest_death_test_style=\"fast\";")
set(_comment_text "// GTEST_FLAG_SET(death_test_style, \"threadsafe\") is the helper's alone\nint a = 1;")

# check_case(<name> PASS|FAIL [MATCH <regexes the output must match>]
#            [NOT <regexes it must not match>] FILES <path> <variable> ...)
# Each file is written with the text of the variable named beside it (the
# texts hold ";", which a list would split).
function(check_case name expect)
  cmake_parse_arguments(ARG "" "LIST" "MATCH;NOT;FILES" ${ARGN})
  set(_dir ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${_dir})
  file(WRITE ${_dir}/base/tests/DeathTestChildren.h "${_helper_text}\n")
  while(ARG_FILES)
    list(POP_FRONT ARG_FILES _path _variable)
    file(WRITE ${_dir}/${_path} "${${_variable}}\n")
  endwhile()
  set(_list_option)
  if(ARG_LIST)
    file(WRITE ${_dir}.sources.txt "${${ARG_LIST}}\n")
    set(_list_option -DTEST_SOURCES=${_dir}.sources.txt)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${_dir} ${_list_option} -P ${_checker}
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
# Every other spelling and value, each named with the line of the style's
# name; a read, "fast" in each spelling and a comment are not named.
check_case(every-spelling FAIL
  MATCH "a/tests/OldMacro\\.cpp:1: GTEST_FLAG\\(death_test_style\\) = \"threadsafe\""
        "a/tests/OldMacroVariable\\.cpp:2: ::testing::GTEST_FLAG\\(death_test_style\\) = style"
        "a/tests/SetVariable\\.cpp:2: GTEST_FLAG_SET\\(death_test_style, style\\)"
        "a/tests/Spaced\\.cpp:1: GTEST_FLAG_SET\\( death_test_style , \"threadsafe\" \\)"
        "a/tests/Broken\\.cpp:3: death_test_style,"
        "a/tests/Tight\\.h:1: testing::FLAGS_gtest_death_test_style=\"threadsafe\""
        "a/tests/Environment\\.cpp:1: ::setenv\\(\"GTEST_DEATH_TEST_STYLE\""
        "a/tests/Option\\.cpp:1: const char\\* argv"
        "a/tests/Two\\.cpp:1: int a = 1"
  NOT "Read\\.cpp" "FastSpellings\\.cpp" "Comment\\.cpp" "DeathTestChildren\\.h:"
  FILES a/tests/OldMacro.cpp _old_macro_text
        a/tests/OldMacroVariable.cpp _old_macro_variable_text
        a/tests/SetVariable.cpp _set_variable_text
        a/tests/Spaced.cpp _spaced_text
        a/tests/Broken.cpp _broken_text
        a/tests/Tight.h _tight_text
        a/tests/Environment.cpp _environment_text
        a/tests/Option.cpp _option_text
        a/tests/Two.cpp _two_text
        a/tests/Read.cpp _read_text
        a/tests/FastSpellings.cpp _fast_spellings_text
        a/tests/Comment.cpp _comment_text)
# Each spelling alone fails the check (no other file carries it through).
foreach(_spelling old_macro old_macro_variable set_variable spaced broken tight environment option two)
  check_case(alone-${_spelling} FAIL
    MATCH "a/tests/Alone\\.cpp:[0-9]+: "
    FILES a/tests/Alone.cpp _${_spelling}_text)
endforeach()
# A read, "fast" in each spelling and a comment pass.
check_case(no-setting PASS
  MATCH "3 test files, none sets"
  FILES a/tests/Read.cpp _read_text
        a/tests/FastSpellings.cpp _fast_spellings_text
        a/tests/Comment.cpp _comment_text)
# Outside a tests/ folder the tree's code is not a test.
check_case(not-a-test PASS
  FILES a/Library.cpp _set_text)
# But a file the build's list names as a test program's source is, wherever
# it lies (cmake/TestTempGuard.cpp is given to every program); a file of the
# list that is no longer there is passed over.
set(_list_text "cmake/TestGuard.cpp\na/tests/Good.cpp\ngone/Old.cpp")
check_case(listed-test-source FAIL
  LIST _list_text
  MATCH "cmake/TestGuard\\.cpp:3: GTEST_FLAG_SET\\(death_test_style, \"threadsafe\"\\)"
  NOT "Library\\.cpp" "Good\\.cpp"
  FILES cmake/TestGuard.cpp _set_text
        a/Library.cpp _set_text
        a/tests/Good.cpp _good_text)
check_case(listed-and-sound PASS
  LIST _list_text
  MATCH "2 test files, none sets"
  FILES cmake/TestGuard.cpp _good_text
        a/tests/Good.cpp _good_text)

if(_failed)
  message(FATAL_ERROR "DeathTestCheckTest:${_failed}")
endif()
message(STATUS "DeathTestCheckTest: 16 cases as expected")
