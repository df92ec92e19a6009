# Fails when a source includes a header of a folder it may not depend on, or a third-party
# library's header outside the folders that wrap that library. Run with
# -DSOURCE_DIR=<repository root>.
#
# Every folder of src/ has a row, so a new folder must say what it stands on. A file is judged
# by the longest row that holds it (src/app/main.cpp, the program, may include what src/app may
# not). Arrows point down: a folder never includes one above it, and only the program and the
# SDL backend's tests see the backend.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not set")
endif()

# ---------------------------------------------------------------- the table

set(rows "")
macro(allow from)
  list(APPEND rows ${from})
  set("allowed_${from}" ${ARGN})
endmacro()

# The scene folders are one library (mj_game) and may call each other.
set(GAME app ui play menu results tutorials gametools)
set(BELOW_GAME assets/art assets/sound audio data localization board engine base)

allow(src/base)
allow(src/engine             base engine/headless)
allow(src/engine/headless    engine base)
allow(src/engine/sdl         engine engine/headless base)
allow(src/engine/web         engine engine/headless base)
allow(src/board              base)
allow(src/data               board engine base)
allow(src/localization       engine base)
allow(src/assets/sound       base)
allow(src/assets/art         engine base)
allow(src/audio              assets/sound data engine base)
foreach(folder ${GAME})
  allow(src/${folder}        ${GAME} ${BELOW_GAME})
endforeach()
allow(src/scenes             ${GAME} ${BELOW_GAME})
allow(src/app/main.cpp       scenes ${GAME} ${BELOW_GAME} engine/headless engine/sdl)
allow(src/web                scenes ${GAME} ${BELOW_GAME} engine/web)
allow(tools/mahjong-levels   board engine base)
allow(tools/contact-sheet    assets/art engine base)
allow(tools/sound-preview    assets/sound base)
set(ANY_BUT_BACKEND scenes ${GAME} ${BELOW_GAME} engine/headless tools/mahjong-levels)
allow(tests                  ${ANY_BUT_BACKEND})
allow(tests/sdl              ${ANY_BUT_BACKEND} engine/sdl)
allow(tests/screenshot       ${ANY_BUT_BACKEND} engine/sdl)
allow(bench                  ${ANY_BUT_BACKEND})
allow(fuzz                   ${ANY_BUT_BACKEND})

# Third-party headers, by the rows that may include them: each library has its wrapper.
set(libraries SDL sqlite cairo freetype pugixml)
set(pattern_SDL "^(SDL2/)?SDL[A-Za-z0-9_]*\\.h$")
set(users_SDL src/engine/sdl tests/sdl)
set(pattern_sqlite "^sqlite3\\.h$")
set(users_sqlite src/engine tests)
set(pattern_cairo "^cairo[./-]")
set(users_cairo src/assets/art tests tools/contact-sheet)
set(pattern_freetype "^(ft2build\\.h|freetype/)")
set(users_freetype src/assets/art)
set(pattern_pugixml "^pugixml\\.hpp$")
set(users_pugixml src/engine src/board tests)

# ---------------------------------------------------------------- the check

# The row a path belongs to: the longest row that is the path or a folder above it.
function(row_of path out)
  set(best "")
  set(best_length 0)
  foreach(row ${rows})
    string(FIND "${path}/" "${row}/" position)
    string(LENGTH "${row}" length)
    if(position EQUAL 0 AND length GREATER best_length)
      set(best ${row})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources
  ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.hpp ${SOURCE_DIR}/src/*.cpp
  ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/tools/*.hpp ${SOURCE_DIR}/tools/*.cpp
  ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp
  ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.cpp
  ${SOURCE_DIR}/fuzz/*.h ${SOURCE_DIR}/fuzz/*.cpp)
set(offenders "")
foreach(file ${sources})
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
  if(rel MATCHES "^tests/cmake/fixtures/")
    continue()  # the check's own bad examples
  endif()
  row_of(${rel} from)
  if(from STREQUAL "")
    list(APPEND offenders "${rel}: no row for its folder in CheckIncludeArrows.cmake")
    continue()
  endif()
  string(REGEX REPLACE "^src/" "" from_folder ${from})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
  foreach(line ${lines})
    string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" quoted "${line}")
    set(header ${CMAKE_MATCH_1})
    if(quoted MATCHES "^<")
      foreach(library ${libraries})
        if(header MATCHES "${pattern_${library}}")
          list(FIND users_${library} ${from} found)
          if(found EQUAL -1)
            list(JOIN users_${library} ", " users)
            list(APPEND offenders "${rel}: <${header}> (${library} belongs to ${users})")
          endif()
        endif()
      endforeach()
      continue()
    endif()
    # A quoted header names its folder from src/, or a tool's folder from tools/.
    row_of(src/${header} to)
    if(to STREQUAL "" OR to MATCHES "\\.cpp$")
      string(REGEX MATCH "^[^/]+/" tool "${header}")
      string(REGEX REPLACE "/$" "" tool "${tool}")
      list(FIND rows tools/${tool} tool_row)
      if(tool AND NOT tool_row EQUAL -1)
        set(to tools/${tool})
      elseif(from MATCHES "^(tests|bench|fuzz)")
        continue()  # test helpers next to the test
      else()
        list(APPEND offenders "${rel}: \"${header}\" is in no folder of the table")
        continue()
      endif()
    endif()
    string(REGEX REPLACE "^src/" "" to_folder ${to})
    if(to_folder STREQUAL from_folder)
      continue()
    endif()
    list(FIND allowed_${from} ${to_folder} found)
    if(found EQUAL -1)
      list(APPEND offenders "${rel}: \"${header}\" (${from_folder} -> ${to_folder})")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "Includes against the allowed arrows between folders:\n  ${text}")
endif()
