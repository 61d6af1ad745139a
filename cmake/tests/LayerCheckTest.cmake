# The layer check's own test: runs cmake/CheckLayers.cmake over copies of the
# fixture tree in cmake/tests/data/layers, each case adding one arrow, and
# expects it to pass or to fail with the message that names the arrow.
#   cmake -DWORK_DIR=<scratch folder> -P cmake/tests/LayerCheckTest.cmake
cmake_minimum_required(VERSION 3.25)
set(_fixture ${CMAKE_CURRENT_LIST_DIR}/data/layers)
set(_checker ${CMAKE_CURRENT_LIST_DIR}/../CheckLayers.cmake)
if(NOT WORK_DIR)
  message(FATAL_ERROR "LayerCheckTest.cmake: WORK_DIR is not set")
endif()
set(_failed)

# layer_case(<name> PASS|FAIL <regex the output must match>
#            [FILE <path> <content>] [LIST <lines>]
#            [LINKS <target> <link>...] [SOURCES <target> <file>...]
#            [LIBRARIES <target>...])
# FILE adds a source file, LIST lines to the layer list; LINKS and SOURCES
# replace one target's link list or source list, LIBRARIES the list of the
# project's libraries.
function(layer_case name expect regex)
  cmake_parse_arguments(ARG "" "LIST" "FILE;LINKS;SOURCES;LIBRARIES" ${ARGN})
  set(_dir ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${_dir})
  file(COPY ${_fixture}/ DESTINATION ${_dir})
  if(ARG_FILE)
    list(GET ARG_FILE 0 _path)
    list(GET ARG_FILE 1 _content)
    file(WRITE ${_dir}/${_path} "${_content}\n")
  endif()
  file(APPEND ${_dir}/Layers.cmake "${ARG_LIST}\n")
  if(ARG_LINKS)
    list(POP_FRONT ARG_LINKS _target)
    file(APPEND ${_dir}/links.cmake "set(CORVANTA_LINKS_${_target} \"${ARG_LINKS}\")\n")
  endif()
  if(ARG_SOURCES)
    list(POP_FRONT ARG_SOURCES _target)
    file(APPEND ${_dir}/links.cmake "set(CORVANTA_SOURCES_${_target} \"${ARG_SOURCES}\")\n")
  endif()
  if(ARG_LIBRARIES)
    file(APPEND ${_dir}/links.cmake "set(CORVANTA_PROJECT_LIBRARIES \"${ARG_LIBRARIES}\")\n")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${_dir} -DLINKS_FILE=${_dir}/links.cmake
            -DLAYERS_FILE=${_dir}/Layers.cmake -DQT_INCLUDE_ROOT=${_dir}/fakeqt -DDOCS=layers.md
            -P ${_checker}
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  set(_problem)
  if(expect STREQUAL "PASS" AND NOT _rc EQUAL 0)
    set(_problem "expected to pass, failed")
  elseif(expect STREQUAL "FAIL" AND _rc EQUAL 0)
    set(_problem "expected to fail, passed")
  elseif(NOT _out MATCHES "${regex}")
    set(_problem "the output does not match \"${regex}\"")
  endif()
  if(_problem)
    message(STATUS "FAILED ${name}: ${_problem}:\n${_out}")
    set(_failed ${_failed} ${name} PARENT_SCOPE)
  else()
    message(STATUS "ok ${name}")
  endif()
endfunction()

# The clean tree: transitive uses (top includes low through sub and mid),
# a folder inside another layer's folder (mid/sub), Qt by module path, a
# test that includes upward, links outside the project, and the tables of
# layers.md (by layer and by folder, beside a table of another kind) are all
# fine.
layer_case(clean PASS "Layers: 5 layers, 6 files, 11 links; 0 listed exceptions")

# Includes.
layer_case(upward-include FAIL "low/Bad.cpp: includes \"mid/Mid.h\": layer low may not use mid"
  FILE low/Bad.cpp "#include \"mid/Mid.h\"")
layer_case(sideways-include FAIL "plain/Side.cpp: includes \"low/Low.h\": layer plain may not use low"
  FILE plain/Side.cpp "#include \"low/Low.h\"")
layer_case(inner-folder-include FAIL "mid/Up.cpp: includes \"mid/sub/Sub.h\": layer mid may not use sub"
  FILE mid/Up.cpp "#include \"mid/sub/Sub.h\"")
layer_case(include-with-spaces FAIL "low/Spaced.h: includes \"top/Top.h\": layer low may not use top"
  FILE low/Spaced.h "  #  include   \"top/Top.h\"")
layer_case(climbing-include FAIL "low/Climb.cpp: includes \"../top/Top.h\": name the folder from the source root instead"
  FILE low/Climb.cpp "#include \"../top/Top.h\"")
layer_case(qt-in-a-layer-without-qt FAIL "plain/Qt.cpp: includes <QString>: layer plain may not use Qt5::Core"
  FILE plain/Qt.cpp "#include <QString>")
layer_case(qt-module-path FAIL "mid/W.cpp: includes <QtWidgets/QWidget>: layer mid may not use Qt5::Widgets"
  FILE mid/W.cpp "#include <QtWidgets/QWidget>")
layer_case(qt-class-header FAIL "mid/sub/W.h: includes <QWidget>: layer sub may not use Qt5::Widgets"
  FILE mid/sub/W.h "#include <QWidget>")

# Links and compiled sources.
layer_case(upward-link FAIL "target low: links top: layer low may not use top"
  LINKS low Qt5::Core top)
layer_case(qt-link FAIL "target low: links Qt5::Widgets: layer low may not use Qt5::Widgets"
  LINKS low Qt5::Core Qt5::Widgets)
layer_case(foreign-source FAIL "target low: compiles top/main.cpp \\(top\\): layer low compiles only its own folder"
  SOURCES low low/Low.h top/main.cpp)
layer_case(inner-folder-source FAIL "target mid: compiles mid/sub/Sub.h \\(sub\\): layer mid compiles only its own folder"
  SOURCES mid mid/Mid.h mid/sub/Sub.h)
layer_case(library-in-no-layer FAIL "target stray: a library in no layer"
  LIBRARIES plain low mid sub top stray)

# Exceptions.
layer_case(listed-exception PASS "1 listed exceptions"
  FILE low/Bad.cpp "#include \"mid/Mid.h\""
  LIST "corvanta_layer_exception(low mid \"the fixture's reason\")")
layer_case(stale-exception FAIL "the exception low -> mid is no longer needed"
  LIST "corvanta_layer_exception(low mid \"the fixture's reason\")")
layer_case(exception-of-no-layer FAIL "the exception low -> nowhere names no layer"
  LIST "corvanta_layer_exception(low nowhere \"the fixture's reason\")")

# The tables that describe the list.
set(_table "| layer | uses | Qt |\n|---|---|---|")
layer_case(doc-uses-differ FAIL "layers.md: the row of top says it uses \"sub\", the list \"plain, sub\""
  FILE layers.md "${_table}\n| `top` | `sub` | Core, Widgets |")
layer_case(doc-qt-differs FAIL "layers.md: the row of mid gives the Qt modules \"Core, Gui\", the list \"Core\""
  FILE layers.md "${_table}\n| `mid` | `low` | Core, Gui |")
layer_case(doc-row-by-folder FAIL "layers.md: the row of sub says it uses \"low\", the list \"mid\""
  FILE layers.md "| folder | uses |\n|---|---|\n| `mid/sub/` | `low` |")

# The list itself.
layer_case(cycle FAIL "the layers form a cycle: (loop1 -> loop2 -> loop1|loop2 -> loop1 -> loop2)"
  LIST "corvanta_layer(loop1 USES loop2)\ncorvanta_layer(loop2 USES loop1)")
layer_case(use-of-no-layer FAIL "layer orphan uses nowhere, which is no layer"
  LIST "corvanta_layer(orphan USES nowhere)")

if(_failed)
  message(FATAL_ERROR "layer check cases failed: ${_failed}")
endif()
