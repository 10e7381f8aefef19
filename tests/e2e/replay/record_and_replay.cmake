# Records GAME running SCRIPT headless on a copy of the content (SOURCE) in WORK, then, by MODE:
#   same     replays it as it is
#   bot      records the autoplay bot playing level 2 instead, and replays it without the bot
#   changed  replays it after the first sword's damage was raised (refused: other content)
#   anyway   the same with --replay-anyway (the replay names what differs)
#   damaged  replays a recording whose first line was overwritten
# and checks the replay's exit code EXPECT_CODE and that its output matches EXPECT; or
#   error    runs a failing command first and checks the recording run's output against EXPECT
#            (it must say where the recording is).
file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE}/ DESTINATION ${WORK}/content)
set(recording ${WORK}/run.rec)
set(script "${SCRIPT}")
set(bot "")
if(MODE STREQUAL "bot")
  set(script "prefs.set LicenseAccept 1; prefs.set TutorialShown 1")
  set(bot --autoplay --levels 1 --start-level 2)
elseif(MODE STREQUAL "error")
  set(script "unit.kill Nobody; ${SCRIPT}")
endif()
execute_process(COMMAND ${GAME} --headless --seed 5 --data-dir ${WORK}/data --content ${WORK}/content
                        --record ${recording} --exec "${script}" ${bot}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT "${out}${err}" MATCHES "recorded [0-9]+ frames to")
  message(FATAL_ERROR "the recording run failed (exit ${code}):\n${out}${err}")
endif()
if(MODE STREQUAL "error")
  if(NOT "${out}${err}" MATCHES "${EXPECT}")
    message(FATAL_ERROR "the output does not match '${EXPECT}':\n${out}${err}")
  endif()
  return()
endif()

set(extra "")
if(MODE STREQUAL "changed" OR MODE STREQUAL "anyway")
  set(weapon ${WORK}/content/Resources/Weapons/Sword1.json)
  file(READ ${weapon} text)
  string(REGEX REPLACE "\"Damage\": *[0-9.]+" "\"Damage\": 60" changed "${text}")
  if(changed STREQUAL text)
    message(FATAL_ERROR "no \"Damage\" to change in ${weapon}:\n${text}")
  endif()
  file(WRITE ${weapon} "${changed}")
  if(MODE STREQUAL "anyway")
    set(extra --replay-anyway)
  endif()
elseif(MODE STREQUAL "damaged")
  file(READ ${recording} text)
  string(REGEX REPLACE "^merge-arena recording" "merge-arena garbage" damaged "${text}")
  file(WRITE ${recording} "${damaged}")
endif()

execute_process(COMMAND ${GAME} --headless --content ${WORK}/content --replay ${recording} ${extra}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECT_CODE)
  message(FATAL_ERROR "expected exit code ${EXPECT_CODE}, got ${code}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output does not match '${EXPECT}':\n${out}${err}")
endif()
message(STATUS "${out}${err}")
