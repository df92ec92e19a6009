# Checks that are not unit tests: CMake scripts run by CTest.

# Game code, tools and the engine's neutral layer never include SDL; only src/engine/sdl does.
add_test(NAME SdlHeadersOnlyInBackend
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckSdlIncludes.cmake)

# The shipped levels pass the level tool's own check: 1,000 seeded deals per level, each of which
# must succeed and reach every tile.
if(TARGET mahjong-levels)
  add_test(NAME ShippedLevelsPassTheLevelCheck
    COMMAND mahjong-levels check ${MAHJONG_CONTENT_DIR}/Puzzles --deals 1000 --seed 1)
endif()
