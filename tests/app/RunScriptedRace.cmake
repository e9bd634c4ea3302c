# Runs `letterlanes --headless --autoplay` with a console script that forces the start letter B and
# four categories, and checks that the race the player plays is that race, to its finish.
file(REMOVE_RECURSE ${DATA_DIR})
execute_process(
  COMMAND ${GAME} --headless --autoplay --seed 3 --data-dir ${DATA_DIR}
          --console "setStartLetterAndCategories B 1 3 17 14"
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 300)
message("${output}")
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "the scripted race exited with ${exit_code}\n${errors}")
endif()
if(errors MATCHES "error:|not supported|unknown command")
  message(FATAL_ERROR "the script was refused:\n${errors}")
endif()
foreach(expected "Letter B, 4 walls: [A-Za-z]" "reached wall 4: [A-Za-z ]+ with B"
                 "You +crossed the finish line: [0-9]+(st|nd|rd|th)")
  if(NOT output MATCHES "${expected}")
    message(FATAL_ERROR "the scripted race's output lacks a line matching \"${expected}\"")
  endif()
endforeach()
# Category 1 is the fruits; every wall of the race asks for the letter B.
file(READ ${DATA_DIR}/analytics/gameanalytics.jsonl analytics)
string(FIND "${analytics}" "categoryShown:fruits:B" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the forced category 1 was not shown with B")
endif()
