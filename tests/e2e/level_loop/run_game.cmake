# Runs the game headless with a console script and checks what it printed.
#   cmake -DGAME=<binary> -DDATA_DIR=<dir> -DFRESH=ON|OFF [-DSEED=<n>] -DEXEC=<script> -DEXPECT=<regex;regex...>
#         [-DARGS=<option;option...>] [-DNOT_EXPECT=<regex>] -P run_game.cmake
# FRESH starts from an empty data folder. Every EXPECT pattern must appear, in the given order,
# NOT_EXPECT nowhere, the game must exit with 0 and no error line may be printed. ARGS are more
# options of the command line; without EXEC no script runs.
if(FRESH)
  file(REMOVE_RECURSE ${DATA_DIR})
endif()
# The run starts past the terms-of-use consent, as a returning player's does (unless CONSENT is
# ON); the consent has its own runs.
if(NOT CONSENT)
  set(EXEC "prefs.set LicenseAccept 1; ${EXEC}")
endif()
set(seed "")
if(SEED)
  set(seed --seed ${SEED})
endif()
if(EXEC)
  execute_process(
    COMMAND ${GAME} --headless ${seed} --data-dir ${DATA_DIR} --exec "${EXEC}" ${ARGS}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code TIMEOUT 60)
else()
  execute_process(
    COMMAND ${GAME} --headless ${seed} --data-dir ${DATA_DIR} ${ARGS}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code TIMEOUT 60)
endif()
set(all "${out}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the game exited with ${code}:\n${all}")
endif()
if(all MATCHES "\\[error\\][^\n]*")
  message(FATAL_ERROR "the game printed an error: ${CMAKE_MATCH_0}\n${all}")
endif()
if(NOT_EXPECT AND all MATCHES "${NOT_EXPECT}")
  message(FATAL_ERROR "did not expect '${CMAKE_MATCH_0}' in:\n${all}")
endif()
set(rest "${all}")
foreach(pattern IN LISTS EXPECT)
  string(REGEX MATCH "${pattern}" found "${rest}")
  if(NOT found)
    message(FATAL_ERROR "expected '${pattern}' (in this order) in:\n${all}")
  endif()
  string(FIND "${rest}" "${found}" at)
  string(LENGTH "${found}" length)
  math(EXPR from "${at} + ${length}")
  string(SUBSTRING "${rest}" ${from} -1 rest)
endforeach()
