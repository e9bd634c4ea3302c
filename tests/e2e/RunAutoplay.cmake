# Runs `letterlanes --headless --autoplay --seed SEED` in a fresh data dir and checks that it exits
# with 0 after the player's character has crossed the finish line.
file(REMOVE_RECURSE ${DATA_DIR})
execute_process(
  COMMAND ${GAME} --headless --autoplay --seed ${SEED} --data-dir ${DATA_DIR}
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 300)
message("${output}")
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "autoplay exited with ${exit_code}\n${errors}")
endif()
foreach(expected "=== Are you ready\\?" "Letter [A-Z], [0-9] walls: " "GO!" "You +crossed the finish line: [0-9]+(st|nd|rd|th)"
                 "=== Result ===")
  if(NOT output MATCHES "${expected}")
    message(FATAL_ERROR "the autoplay output lacks a line matching \"${expected}\"")
  endif()
endforeach()
if(NOT EXISTS ${DATA_DIR}/analytics/gameanalytics.jsonl)
  message(FATAL_ERROR "no analytics file was written")
endif()
file(READ ${DATA_DIR}/analytics/gameanalytics.jsonl analytics)
foreach(expected "roundStarted:00001" "wallCompleted:01:01" "totalWallsCompleted:00000")
  string(FIND "${analytics}" "\"${expected}\"" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "gameanalytics.jsonl lacks \"${expected}\"")
  endif()
endforeach()
