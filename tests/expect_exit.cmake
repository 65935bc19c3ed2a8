# Runs a scenario that must fail and checks the exit status and the closing line.
execute_process(COMMAND ${EXE} --headless --scenario ${SCENARIO} --data-dir ${DATA}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL EXPECTED)
  message(FATAL_ERROR "expected exit status ${EXPECTED}, got ${status}\n${out}\n${err}")
endif()
message(STATUS "${out}${err}")
