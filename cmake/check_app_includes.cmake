# Checks that no program under apps/ includes another program's folder: a file of apps/X may
# include apps/X/... and apps/operations/... (the room the programs share), nothing else of
# apps/, with or without the library's name first (idle/apps/...). Run as a script: cmake -DSOURCE_DIR=<the tree> -P check_app_includes.cmake. Fails
# naming every file that breaks the rule and what it includes.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_app_includes: give the tree as -DSOURCE_DIR=...")
endif()

# Known exceptions, as "FILE -> HEADER", each with its reason. idle.exe's test under Wine
# starts substitute.exe through the test support that is built beside substitute.exe.
set(allowed "apps/idle/idle_exe_test.cpp -> apps/substitute/substitute_process.h")

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/apps/*.h ${SOURCE_DIR}/apps/*.cpp)
if(NOT files)
  message(FATAL_ERROR "check_app_includes: no sources under ${SOURCE_DIR}/apps")
endif()

set(offences "")
foreach(file ${files})
  string(REGEX MATCH "^apps/([^/]+)/" _ ${file})
  set(own ${CMAKE_MATCH_1})
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](idle/)?apps/")
  foreach(line ${lines})
    string(REGEX MATCH "[\"<](idle/)?(apps/([^/\">]+)/[^\">]*)" _ "${line}")
    set(header ${CMAKE_MATCH_2})
    set(folder ${CMAKE_MATCH_3})
    if(folder STREQUAL own OR folder STREQUAL "operations")
      continue()
    endif()
    if("${file} -> ${header}" IN_LIST allowed)
      continue()
    endif()
    string(APPEND offences "\n  ${file} includes ${header}")
  endforeach()
endforeach()

if(offences)
  message(FATAL_ERROR "A program under apps/ includes another program's folder (what two "
                      "programs share belongs in apps/operations):${offences}")
endif()
list(LENGTH files count)
list(LENGTH allowed exceptions)
message(STATUS "${count} files under apps/: none includes another program's folder "
               "(known exceptions: ${exceptions})")
