# Runs the resource compiler on SCRIPT and fails unless it exits non-zero,
# writes no OUTPUT, and says EXPECTED (after the script's directory).
execute_process(COMMAND ${RC} -I ${INCLUDE} --module FAULT -o ${OUTPUT} ${SCRIPT}
                RESULT_VARIABLE status ERROR_VARIABLE message OUTPUT_QUIET)
string(STRIP "${message}" message)
get_filename_component(dir ${SCRIPT} DIRECTORY)
if(status EQUAL 0)
  message(FATAL_ERROR "rc accepted ${SCRIPT}")
endif()
if(EXISTS ${OUTPUT})
  message(FATAL_ERROR "rc left ${OUTPUT} behind")
endif()
if(NOT message STREQUAL "${dir}/${EXPECTED}")
  message(FATAL_ERROR "rc said:\n  ${message}\nexpected:\n  ${dir}/${EXPECTED}")
endif()
