# Runs `letterlanes --headless --autoplay --seed SEED [--skill SKILL]` in a fresh data dir and checks
# that it exits with 0 after the player's character has crossed the finish line. With BONUS_STAGE the
# player must have advanced and the view must print the bonus stage it played.
file(REMOVE_RECURSE ${DATA_DIR})
set(skill_option)
if(SKILL)
  set(skill_option --skill ${SKILL})
endif()
execute_process(
  COMMAND ${GAME} --headless --autoplay --seed ${SEED} ${skill_option} --data-dir ${DATA_DIR}
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 300)
message("${output}")
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "autoplay exited with ${exit_code}\n${errors}")
endif()
set(expected_lines "=== Are you ready\\?" "Letter [A-Z], [0-9] walls: " "GO!"
                   "You +crossed the finish line: [0-9]+(st|nd|rd|th)" "=== Result ===")
set(expected_events "roundStarted:00001" "wallCompleted:01:01" "totalWallsCompleted:00000")
if(BONUS_STAGE)
  list(APPEND expected_lines "You +Bonus stage: [0-9]+ letter blocks?, landed on (x[0-9]+|no cylinder)")
  list(APPEND expected_events "endFlow:00001:1_BonusStart")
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
  string(FIND "${analytics}" "\"${expected}\"" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "gameanalytics.jsonl lacks \"${expected}\"")
  endif()
endforeach()
if(BONUS_STAGE AND NOT analytics MATCHES "\"platformReached:(x[0-9][0-9]|NONE)\"")
  message(FATAL_ERROR "gameanalytics.jsonl lacks the bonus stage's platformReached event")
endif()
