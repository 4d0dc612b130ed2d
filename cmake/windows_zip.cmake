# The zip for Windows users, from the mingw build:
#
#   cmake --build --preset mingw --target package    -> build/mingw/idle-1.00-win64.zip
#
# One folder with the programs, stripped, a short text on how to run them and the example
# scenario file.
install(TARGETS idle idle_com substitute RUNTIME DESTINATION .)
# The text with Windows' line ends, for every editor there.
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows_zip_readme.txt ${CMAKE_BINARY_DIR}/README.txt
               @ONLY NEWLINE_STYLE WIN32)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
# A scenario file to start from, for --scenario.
install(FILES ${CMAKE_SOURCE_DIR}/examples/scenario.json DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME idle)
set(CPACK_PACKAGE_VERSION 1.00)
set(CPACK_PACKAGE_FILE_NAME idle-${CPACK_PACKAGE_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
