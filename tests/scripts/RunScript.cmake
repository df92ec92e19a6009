# Runs one scene script headless in a fresh data folder; fails when the program does not exit 0.
#   -DPROGRAM=... -DSCRIPT=... -DDATA=...
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${PROGRAM} --headless --script ${SCRIPT} --data-dir ${DATA}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${status}")
endif()
