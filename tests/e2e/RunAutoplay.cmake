# Runs `letterlanes --headless --autoplay --seed SEED [--skill SKILL] [--tournaments TOURNAMENTS]` in a
# fresh data dir and checks that it exits with 0 after playing whole tournaments and printing their
# summary. With BONUS_STAGE the player must have advanced and the view must print the bonus stage it
# played.
file(REMOVE_RECURSE ${DATA_DIR})
if(NOT DEFINED TOURNAMENTS)
  set(TOURNAMENTS 1)
endif()
set(skill_option)
if(SKILL)
  set(skill_option --skill ${SKILL})
endif()
execute_process(
  COMMAND ${GAME} --headless --autoplay --seed ${SEED} ${skill_option} --tournaments ${TOURNAMENTS}
          --data-dir ${DATA_DIR} --report ${DATA_DIR}/report.json
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 600)
message("${output}")
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "autoplay exited with ${exit_code}\n${errors}")
endif()
if(TOURNAMENTS EQUAL 1)
  # One tournament prints every race as it goes.
  set(expected_lines "=== Are you ready\\?" "Letter [A-Z], [0-9] walls: " "GO!"
                     "You +crossed the finish line: [0-9]+(st|nd|rd|th)")
else()
  set(expected_lines "Tournament ${TOURNAMENTS} of ${TOURNAMENTS} played")
endif()
list(APPEND expected_lines "=== Tournaments ===")
foreach(index RANGE 1 ${TOURNAMENTS})
  list(APPEND expected_lines
       " ${index}\\. [A-Za-z]+ League: ([0-9]+(st|nd|rd|th)|no place)[^,]*, rounds won [0-9]+, lost [0-9]+, diamonds \\+[0-9]+, skins [^,]+(, [^,]+)*, leagues [^,]+(, [^,]+)*, answers [0-9]+ accepted, [0-9]+ rejected")
endforeach()
set(expected_events "\"roundStarted:00001\"" "\"wallCompleted:01:01\"" "\"totalWallsCompleted:00000\"")
if(BONUS_STAGE)
  list(APPEND expected_lines "You +Bonus stage: [0-9]+ letter blocks?, landed on (x[0-9]+|no cylinder)")
  list(APPEND expected_events "\"endFlow:00001:1_BonusStart\"" ":2_EndScreenShown\"")
endif()
foreach(expected ${expected_lines})
  if(NOT output MATCHES "${expected}")
    message(FATAL_ERROR "the autoplay output lacks a line matching \"${expected}\"")
  endif()
endforeach()
if(NOT EXISTS ${DATA_DIR}/analytics/gameanalytics.jsonl)
  message(FATAL_ERROR "no analytics file was written")
endif()
file(READ ${DATA_DIR}/analytics/gameanalytics.jsonl analytics)
foreach(expected ${expected_events})
  string(FIND "${analytics}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "gameanalytics.jsonl lacks ${expected}")
  endif()
endforeach()
if(BONUS_STAGE AND NOT analytics MATCHES "\"platformReached:(x[0-9][0-9]|NONE)\"")
  message(FATAL_ERROR "gameanalytics.jsonl lacks the bonus stage's platformReached event")
endif()
file(READ ${DATA_DIR}/report.json report)
string(JSON played LENGTH "${report}" tournaments)
if(NOT played EQUAL TOURNAMENTS)
  message(FATAL_ERROR "the report holds ${played} tournaments, not ${TOURNAMENTS}")
endif()
