# Feeds `letterlanes --headless --console -` the commands of INPUT on standard input and checks that
# each ran in order and printed what it logged; bad lines are reported and the game goes on.
file(REMOVE_RECURSE ${DATA_DIR})
execute_process(
  COMMAND ${GAME} --headless --frames 240 --data-dir ${DATA_DIR} --console -
  INPUT_FILE ${INPUT}
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 120)
set(printed "${output}${errors}")
message("${printed}")
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "the game exited with ${exit_code}")
endif()
string(REGEX MATCH "usage: giveDiamonds <addDiamondsAmount:int>.*Diamonds: 7.*Start letter must be a single character\\..*unknown command 'teleport'.*Auto-Correct has been disabled.*Ran 240 frames"
       in_order "${printed}")
if(in_order STREQUAL "")
  message(FATAL_ERROR "the commands did not all run in order, printing what they logged")
endif()
