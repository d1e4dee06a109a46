# Runs COMMAND (its words separated by "|") and fails unless it exits with
# status EXPECTED.
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} RESULT_VARIABLE status)
if(NOT status STREQUAL "${EXPECTED}")
  message(FATAL_ERROR "${COMMAND}: exit status ${status}, expected ${EXPECTED}")
endif()
