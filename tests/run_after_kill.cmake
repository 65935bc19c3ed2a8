# Plays a scenario that ends with the game killed (`app kill`), then a second scenario that checks what
# the next launch finds. With MAIN_FILE_ONLY the second run gets a copy of prefs.db alone, without the
# store's journal files, as a backup tool or a file copied to a new phone would.
file(REMOVE_RECURSE ${DATA})
set(env env -u DISPLAY -u WAYLAND_DISPLAY)
execute_process(COMMAND ${env} ${EXE} --headless --scenario ${KILLED} --data-dir ${DATA}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status MATCHES "[Kk]illed")
  message(FATAL_ERROR "the first run should end killed, it ended with ${status}")
endif()

set(next ${DATA})
if(MAIN_FILE_ONLY)
  set(next ${DATA}-copy)
  file(REMOVE_RECURSE ${next})
  file(MAKE_DIRECTORY ${next})
  file(COPY ${DATA}/prefs.db DESTINATION ${next})
endif()
execute_process(COMMAND ${env} ${EXE} --headless --scenario ${CHECK} --data-dir ${next}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0 OR NOT out MATCHES "[0-9]+ passed, 0 failed")
  message(FATAL_ERROR "the launch after the kill did not find what was saved (exit status ${status})")
endif()
