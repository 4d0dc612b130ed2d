# The include path of the build, as a program's include path sees the installed headers: every
# include of the project names the library first, #include "idle/platform/api.h". The build
# folder include/ holds idle/ with a link to each folder of the sources, so that the sources stay
# where they are; the headers a program starts from (idle/idle.h, idle/testing.h) are in the
# source folder include/idle. IDLE_INCLUDE_ROOTS is the two folders, for the project's targets.
#
# The folders are those whose includes tools/prefix-includes rewrites; a new folder of the
# sources joins both lists.
set(IDLE_SOURCE_FOLDERS aol apps panel platform substitute testing text tools util viewer)

set(IDLE_INCLUDE_ROOTS ${PROJECT_SOURCE_DIR}/include ${PROJECT_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/include/idle)
foreach(folder ${IDLE_SOURCE_FOLDERS})
  # A link to the folder as it stands: a copy would go stale at the first edit.
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${PROJECT_BINARY_DIR}/include/idle/${folder}
       SYMBOLIC)
endforeach()
