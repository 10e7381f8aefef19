# Runs GAME with ARGS (a list) and checks that it exits with EXPECT_CODE and, when EXPECT is
# given, that its output matches that regular expression. INPUT, when given, is a file fed to
# standard input.
if(INPUT)
  set(input_option INPUT_FILE ${INPUT})
endif()
execute_process(COMMAND ${GAME} --data-dir ${DATA} ${ARGS} ${input_option}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECT_CODE)
  message(FATAL_ERROR "expected exit code ${EXPECT_CODE}, got ${code}\n${out}${err}")
endif()
if(DEFINED EXPECT AND NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output does not match '${EXPECT}':\n${out}${err}")
endif()
