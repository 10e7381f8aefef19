# Runs GAME headless with the console commands of SCRIPT (one per line, '#' starts a comment)
# and checks that it exits 0 and prints EXPECT.
file(STRINGS ${SCRIPT} lines REGEX "^[^#]")
list(JOIN lines "\n" commands)
# Past the terms-of-use consent, as a returning player.
set(commands "prefs.set LicenseAccept 1\n${commands}")
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${GAME} --headless --seed 5 --data-dir ${DATA} --exec "${commands}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output lacks '${EXPECT}'\n${out}${err}")
endif()
