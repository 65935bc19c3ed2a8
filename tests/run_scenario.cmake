# Runs one scenario in a fresh data folder and checks its exit status (0 unless the test expects a
# failure) and its closing line.
file(REMOVE_RECURSE ${DATA})
set(args --headless --scenario ${SCENARIO} --data-dir ${DATA})
if(CONTENT)
  list(APPEND args --content ${CONTENT})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${EXE} ${args}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(err)
  message("${err}")
endif()
if(NOT status EQUAL EXPECTED)
  message(FATAL_ERROR "expected exit status ${EXPECTED}, got ${status}")
endif()
if(NOT out MATCHES "[0-9]+ passed, [0-9]+ failed")
  message(FATAL_ERROR "the closing line 'N passed, N failed' is missing")
endif()
