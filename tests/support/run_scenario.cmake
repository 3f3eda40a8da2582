# Runs one scenario script in a fresh save folder; fails when the game exits non-zero.
# A script line "#! ARGS" adds command-line arguments (for example settings) to the run.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/save)
file(STRINGS ${SCRIPT} arg_lines REGEX "^#! ")
set(extra)
foreach(line ${arg_lines})
  string(SUBSTRING "${line}" 3 -1 rest)
  separate_arguments(parts UNIX_COMMAND "${rest}")
  list(APPEND extra ${parts})
endforeach()
# Scenarios run seeded, so a failure replays; a script may choose its own seed.
if(NOT "--seed" IN_LIST extra)
  list(APPEND extra --seed 1)
endif()
execute_process(COMMAND ${GAME} --headless --data ${DATA} --save-dir ${WORK}/save ${extra} --script ${SCRIPT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  set(log "")
  if(EXISTS ${WORK}/save/idlerpg.log)
    file(READ ${WORK}/save/idlerpg.log log)
  endif()
  message(FATAL_ERROR "scenario failed (${rc})\n--- stdout\n${out}\n--- stderr\n${err}\n--- idlerpg.log\n${log}")
endif()
