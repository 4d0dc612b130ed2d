# Fails when the program PROGRAM needs a toolkit or sound library at its start (a DT_NEEDED entry
# naming Qt, SDL or the X client libraries): the commands without a window must start as a small
# program does. Run with cmake -DPROGRAM=... -DREADELF=... -P no_toolkit_check.cmake.
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "${PROGRAM} names no shared library: not a dynamic program?")
endif()
foreach(entry ${needed})
  if(entry MATCHES "Qt|SDL|libX|xcb|fluidsynth|pulse|asound")
    message(FATAL_ERROR "${PROGRAM} loads ${entry} at its start")
  endif()
endforeach()
