# A value written through the console in one run is read back by the next run.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${GAME} --headless --data-dir ${DATA} --exec "prefs.set e2eKey 42; quit 0"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "first run failed (${code})\n${out}${err}")
endif()
execute_process(COMMAND ${GAME} --headless --data-dir ${DATA} --exec "prefs.get e2eKey; quit 0"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT "${out}${err}" MATCHES "e2eKey: int 42")
  message(FATAL_ERROR "the second run did not read the value back\n${out}${err}")
endif()
