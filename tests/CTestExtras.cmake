# Checks that are not unit tests: CMake scripts run by CTest.

# Game code, tools and the engine's neutral layer never include SDL; only src/engine/sdl does.
add_test(NAME SdlHeadersOnlyInBackend
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckSdlIncludes.cmake)
