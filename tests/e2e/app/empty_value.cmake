# Runs GAME --headless OPTION "" (an empty value, which a list of arguments cannot carry) and
# checks that it is a usage error (exit code 2) that says the value is empty.
execute_process(COMMAND ${GAME} --headless ${OPTION} "" RESULT_VARIABLE code
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 2 OR NOT "${out}${err}" MATCHES "${OPTION} '': empty")
  message(FATAL_ERROR "expected exit code 2 and \"${OPTION} '': empty\", got ${code}\n${out}${err}")
endif()
