# Fails, naming each file and what it includes, when a file of the library's folders (aol/,
# util/, text/, and panel/ but for its toolkit front ends panel/qt and panel/win32) includes the
# substitute client, a concrete backend of the platform (platform/sim, platform/posix,
# platform/win32), Qt or <windows.h>. The library knows only the platform's interfaces, its own
# headers and, in its tests and benchmarks, testing/; its tests, benchmarks, fixtures and fuzz
# targets count as much as the rest. An include may name the library first (idle/platform/...).
#
#   cmake -DIDLE_SOURCE_DIR=<tree> -P library_includes.cmake

if(NOT IDLE_SOURCE_DIR)
  message(FATAL_ERROR "library_includes.cmake needs -DIDLE_SOURCE_DIR=<the source tree>")
endif()

set(folders aol util text panel)
set(front_ends "^panel/(qt|win32)/")
set(forbidden
    "^[ \t]*#[ \t]*include[ \t]*[\"<](idle/)?(substitute|platform/(sim|posix|win32))/"
    "^[ \t]*#[ \t]*include[ \t]*<[Ww]indows\\.h>"
    "^[ \t]*#[ \t]*include[ \t]*<Q[A-Za-z]*(/|>)")

set(files)
foreach(folder ${folders})
  file(GLOB_RECURSE found RELATIVE ${IDLE_SOURCE_DIR} ${IDLE_SOURCE_DIR}/${folder}/*.h
       ${IDLE_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND files ${found})
endforeach()
if(NOT files)
  message(FATAL_ERROR "no file of the library's folders under ${IDLE_SOURCE_DIR}")
endif()

set(offenders)
set(count 0)
foreach(file ${files})
  if(file MATCHES "${front_ends}")
    continue()
  endif()
  math(EXPR count "${count} + 1")
  file(STRINGS ${IDLE_SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    foreach(pattern ${forbidden})
      if(line MATCHES "${pattern}")
        string(STRIP "${line}" line)
        list(APPEND offenders "  ${file}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR
          "these files of the library include what it must not know (the substitute client, "
          "a concrete backend of the platform, Qt, <windows.h>):\n${text}")
endif()
message(STATUS "${count} files of the library's folders include only what they may")
