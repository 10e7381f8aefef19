# Copies SOURCE (the content folder) to WORK, writes TEXT over FILE in the copy, runs GAME
# headless on the copy for a few frames and checks the exit code EXPECT_CODE and that the output
# matches EXPECT.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE}/ DESTINATION ${WORK}/content)
file(WRITE ${WORK}/content/${FILE} "${TEXT}")
# Past the terms-of-use consent (a returning player), so the damaged file is reached.
execute_process(COMMAND ${GAME} --headless --frames 120 --data-dir ${WORK}/data
                        --content ${WORK}/content --exec "prefs.set LicenseAccept 1"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECT_CODE)
  message(FATAL_ERROR "expected exit code ${EXPECT_CODE}, got ${code}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output does not match '${EXPECT}':\n${out}${err}")
endif()
