# Scene scripts: each tests/scripts/*.txt is a CTest that plays the real scenes headless, in a
# data folder of its own, emptied before every run. clear-level.txt.in becomes one script per
# shipped level.
if(NOT TARGET mahjong)
  return()
endif()

set(MAHJONG_SCRIPT_RUNNER ${CMAKE_CURRENT_LIST_DIR}/RunScript.cmake)
set(MAHJONG_SCRIPT_DATA ${CMAKE_CURRENT_BINARY_DIR}/script-data)

function(mahjong_script_test name script)
  add_test(NAME Script.${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:mahjong> -DSCRIPT=${script}
            -DDATA=${MAHJONG_SCRIPT_DATA}/${name} -P ${MAHJONG_SCRIPT_RUNNER})
  set_tests_properties(Script.${name} PROPERTIES TIMEOUT 120 LABELS script)
endfunction()

file(GLOB MAHJONG_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.txt)
foreach(script ${MAHJONG_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  mahjong_script_test(${name} ${script})
endforeach()

foreach(LEVEL RANGE 1 63)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/scripts/clear-level-${LEVEL}.txt)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/clear-level.txt.in ${script} @ONLY)
  mahjong_script_test(clear-level-${LEVEL} ${script})
endforeach()
