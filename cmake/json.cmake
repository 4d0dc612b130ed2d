# The JSON library (header-only) as the target idle_json. Linux builds take the system's package.
# The Windows cross build searches only the mingw sysroot, which has no copy of it: there the
# headers are found on the build machine, and a folder of the build tree that holds a link to
# them alone goes on the include path, so that no other header of the build machine's does.
if(IDLE_WINDOWS)
  find_path(IDLE_JSON_INCLUDE_DIR nlohmann/json.hpp NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(idle_json_dir ${PROJECT_BINARY_DIR}/json-include)
  file(MAKE_DIRECTORY ${idle_json_dir})
  file(CREATE_LINK ${IDLE_JSON_INCLUDE_DIR}/nlohmann ${idle_json_dir}/nlohmann SYMBOLIC
       COPY_ON_ERROR)
  add_library(idle_json INTERFACE)
  target_include_directories(idle_json SYSTEM INTERFACE ${idle_json_dir})
else()
  find_package(nlohmann_json 3 REQUIRED)
  add_library(idle_json INTERFACE)
  target_link_libraries(idle_json INTERFACE nlohmann_json::nlohmann_json)
endif()
