# The zip for Windows users, from the mingw build:
#
#   cmake --build --preset mingw --target package    -> build/mingw/idle-1.00-win64.zip
#
# One folder with the programs, stripped, a short text on how to run them and the example
# scenario file.
install(TARGETS idle idle_com substitute RUNTIME DESTINATION .)
# The text with Windows' line ends, for every editor there.
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows_zip_readme.txt ${PROJECT_BINARY_DIR}/README.txt
               @ONLY NEWLINE_STYLE WIN32)
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
# A scenario file to start from, for --scenario.
install(FILES ${PROJECT_SOURCE_DIR}/examples/scenario.json DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME idle)
set(CPACK_PACKAGE_VERSION 1.00)
set(CPACK_PACKAGE_FILE_NAME idle-${CPACK_PACKAGE_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)

# For programmers, a second zip beside it, idle-1.00-win64-dev.zip: the headers, the static
# libraries and the CMake package for mingw-w64, the install's "development" component
# (cmake/package.cmake). Its folder is the programs' folder: unzipped beside them, include/ and
# lib/ join idle.exe there, and a program's build finds the package with CMAKE_PREFIX_PATH at
# that folder. What has no component of its own stays in the programs' zip, under its name.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENTS_ALL Unspecified development)
set(CPACK_ARCHIVE_UNSPECIFIED_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
set(CPACK_ARCHIVE_DEVELOPMENT_FILE_NAME ${CPACK_PACKAGE_FILE_NAME}-dev)

include(CPack)
