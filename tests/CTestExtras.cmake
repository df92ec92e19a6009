# Checks that are not unit tests: CMake scripts run by CTest.

# Includes follow the allowed arrows between folders (the table is in the script); only
# src/engine/sdl includes SDL.
set(MAHJONG_ARROW_CHECK ${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckIncludeArrows.cmake)
add_test(NAME IncludesFollowTheAllowedArrows
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${MAHJONG_ARROW_CHECK})

# The check itself, on small trees that each break one arrow: it must name the file and the
# arrow. Pairs of fixture folder and the report expected.
set(MAHJONG_ARROW_CASES
  board-includes-engine     "src/board/Bad.h: \"engine/World.h\" \\(board -> engine\\)"
  scene-includes-registry   "src/play/Bad.h: \"scenes/SceneRegistry.h\" \\(play -> scenes\\)"
  game-includes-backend     "src/ui/Bad.h: \"engine/sdl/SdlPlatform.h\" \\(ui -> engine/sdl\\)"
  test-includes-backend     "tests/engine/Bad.h: \"engine/sdl/SdlPlatform.h\" \\(tests -> engine/sdl\\)"
  sdl-outside-backend       "src/engine/Bad.h: <SDL2/SDL.h> \\(SDL belongs to"
  sqlite-outside-engine     "src/data/Bad.h: <sqlite3.h> \\(sqlite belongs to"
  folder-without-row        "src/newthing/Bad.h: no row for its folder")
while(MAHJONG_ARROW_CASES)
  list(POP_FRONT MAHJONG_ARROW_CASES fixture expected)
  add_test(NAME IncludeArrowCheckCatches.${fixture}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/cmake/fixtures/arrows/${fixture}
            -P ${MAHJONG_ARROW_CHECK})
  set_tests_properties(IncludeArrowCheckCatches.${fixture} PROPERTIES
    PASS_REGULAR_EXPRESSION "${expected}")
endwhile()

# The shipped levels pass the level tool's own check: 1,000 seeded deals per level, each of which
# must succeed and reach every tile.
add_test(NAME ShippedLevelsPassTheLevelCheck
  COMMAND mahjong-levels check ${MAHJONG_CONTENT_DIR}/Puzzles --deals 1000 --seed 1)

# The idle measurement sums threads' CPU nanoseconds past 2^31 without clamping them.
add_test(NAME MeasuringSumsCpuTimePastTwoSeconds
  COMMAND bash -c "source scripts/measure-common.sh && printf '3000000000 1 1\\n2147483648 1 1\\n' | sum_ns"
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(MeasuringSumsCpuTimePastTwoSeconds PROPERTIES
  PASS_REGULAR_EXPRESSION "^5147483648\n$")
