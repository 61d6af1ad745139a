# The tests that hold the tree to the allowed build arrows of
# cmake/Layers.cmake (docs/architecture.md):
#   cmake.LayerArrows               every include and link of the tree
#   cmake.LayerCheckFindsWrongArrows the check itself, on a fixture tree
# The link lists the check reads are written at the end of the configure
# step into <build>/layers/links.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/LayerRules.cmake)
set(_corvanta_layer_links ${CMAKE_BINARY_DIR}/layers/links.cmake)
corvanta_write_layer_links(${_corvanta_layer_links})

add_test(NAME cmake.LayerArrows
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DLINKS_FILE=${_corvanta_layer_links}
          -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake)
add_test(NAME cmake.LayerCheckFindsWrongArrows
  COMMAND ${CMAKE_COMMAND} -DWORK_DIR=${CMAKE_BINARY_DIR}/layers/cases
          -P ${CMAKE_CURRENT_LIST_DIR}/tests/LayerCheckTest.cmake)
set_tests_properties(cmake.LayerArrows cmake.LayerCheckFindsWrongArrows PROPERTIES LABELS cmake TIMEOUT 120)
