# Shows that library_includes.cmake fails on a tree whose library files break the rule, naming
# each of them however its include is spaced, and names no file that keeps it (one of the
# library that includes testing/, one of the panel's Qt front end).
#
#   cmake -DIDLE_PROBE_DIR=<an empty folder to fill> -P library_includes_probe.cmake

if(NOT IDLE_PROBE_DIR)
  message(FATAL_ERROR "library_includes_probe.cmake needs -DIDLE_PROBE_DIR=<a folder>")
endif()

file(REMOVE_RECURSE ${IDLE_PROBE_DIR})
file(WRITE ${IDLE_PROBE_DIR}/aol/core/probe_test.cpp
     "#include \"platform/api.h\"\n#include \"substitute/scenario.h\"\n"
     "#include \"idle/platform/win32/desktop_win32.h\"\n")
file(WRITE ${IDLE_PROBE_DIR}/util/probe_benchmark.cpp "  #  include <platform/posix/profile.h>\n")
file(WRITE ${IDLE_PROBE_DIR}/text/probe.h "#pragma once\n#include <Windows.h>\n")
file(WRITE ${IDLE_PROBE_DIR}/panel/probe.cpp "#include <QWidget>\n")
file(WRITE ${IDLE_PROBE_DIR}/util/fine.cpp
     "#include \"platform/system.h\"\n#include \"testing/real_system.h\"\n"
     "#include \"idle/platform/api.h\"\n#include \"idle/testing/simulated_client.h\"\n")
file(WRITE ${IDLE_PROBE_DIR}/panel/qt/front.cpp
     "#include <QWidget>\n#include \"platform/sim/sim_desktop.h\"\n")

execute_process(
  COMMAND ${CMAKE_COMMAND} -DIDLE_SOURCE_DIR=${IDLE_PROBE_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/library_includes.cmake
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

set(failures)
if(result EQUAL 0)
  list(APPEND failures "the check passed a tree that breaks the rule")
endif()
foreach(named
        "aol/core/probe_test.cpp: #include \"substitute/scenario.h\""
        "aol/core/probe_test.cpp: #include \"idle/platform/win32/desktop_win32.h\""
        "util/probe_benchmark.cpp: #  include <platform/posix/profile.h>"
        "text/probe.h: #include <Windows.h>" "panel/probe.cpp: #include <QWidget>")
  string(FIND "${output}" "${named}" at)
  if(at EQUAL -1)
    list(APPEND failures "the check did not name ${named}")
  endif()
endforeach()
foreach(kept "platform/api.h" "util/fine.cpp" "panel/qt/")
  string(FIND "${output}" "${kept}" at)
  if(NOT at EQUAL -1)
    list(APPEND failures "the check named ${kept}, which keeps the rule")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${text}\nwhat the check said:\n${output}")
endif()
