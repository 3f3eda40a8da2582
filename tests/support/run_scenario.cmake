# Runs one scenario script in a fresh save folder; fails when the game exits non-zero.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/save)
execute_process(COMMAND ${GAME} --headless --data ${DATA} --save-dir ${WORK}/save --script ${SCRIPT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario failed (${rc})\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
