# GoogleTest for the Windows build, built from the sources that Debian's googletest package
# installs. The toolchain file hides the system's include folders from the cross build, so
# GoogleTest comes in as a part of the build, with its own include folder, and nothing else of
# the system's does.
set(IDLE_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources for the Windows build")
if(NOT EXISTS ${IDLE_GOOGLETEST_SOURCE_DIR}/googletest/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${IDLE_GOOGLETEST_SOURCE_DIR} "
                      "(tools/setup installs googletest), or configure with -DIDLE_BUILD_TESTS=OFF")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# GoogleTest uses the threads of Windows on Windows.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${IDLE_GOOGLETEST_SOURCE_DIR}/googletest ${PROJECT_BINARY_DIR}/googletest
                 EXCLUDE_FROM_ALL SYSTEM)
