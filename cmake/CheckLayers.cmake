# Checks the tree against the list of allowed build arrows:
#   cmake -DSOURCE_DIR=<source root> -DLINKS_FILE=<build>/layers/links.cmake
#         [-DLAYERS_FILE=<list>] [-DQT_INCLUDE_ROOT=<dir>] [-DDOCS=<files>]
#         -P cmake/CheckLayers.cmake
# LINKS_FILE is written by the configure step; LAYERS_FILE defaults to
# cmake/Layers.cmake under SOURCE_DIR; QT_INCLUDE_ROOT overrides the Qt
# include folder found at configure time; DOCS (";"-separated, relative to
# SOURCE_DIR, default README.md and docs/architecture.md) are the documents
# whose tables describe the list. Exits with an error naming every wrong
# arrow (file and include, or target and link) and every table row that
# says otherwise than the list.
cmake_minimum_required(VERSION 3.25)
foreach(_v SOURCE_DIR LINKS_FILE)
  if(NOT ${_v})
    message(FATAL_ERROR "CheckLayers.cmake: ${_v} is not set")
  endif()
endforeach()
if(NOT DEFINED DOCS)
  set(DOCS README.md docs/architecture.md)
endif()
if(NOT LAYERS_FILE)
  set(LAYERS_FILE ${SOURCE_DIR}/cmake/Layers.cmake)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/LayerRules.cmake)
include(${LAYERS_FILE})
corvanta_check_layers(SOURCE_DIR ${SOURCE_DIR} LINKS_FILE ${LINKS_FILE} QT_INCLUDE_ROOT "${QT_INCLUDE_ROOT}"
  DOCS ${DOCS})
