# Runs GAME with ARGS (a list) and checks that it exits with EXPECT_CODE.
execute_process(COMMAND ${GAME} --data-dir ${DATA} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECT_CODE)
  message(FATAL_ERROR "expected exit code ${EXPECT_CODE}, got ${code}\n${out}${err}")
endif()
