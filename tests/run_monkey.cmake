# Plays one random session (busline --headless --monkey SEED --steps N) in a fresh data folder and checks
# that the game held every rule (exit status 0) and that the session reached the driving sequences it is
# there for: a line "== monkey: ..." naming a stop.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${EXE} --headless
    --monkey ${SEED} --steps ${STEPS} --data-dir ${DATA} --monkey-out ${OUT}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(err)
  message("${err}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the random session found a fault (exit status ${status}); its scenario is in ${OUT}")
endif()
if(NOT out MATCHES "== monkey: [^\n]*reached: [^\n]*stop")
  message(FATAL_ERROR "the random session never reached a bus stop: pick seeds that drive")
endif()
