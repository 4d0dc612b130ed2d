# The library as a package, for programs of their own:
#
#   idle::idle     the library (client access, rooms, mail, text, files, settings, sound) over the
#                  platform, with the backend a program has without set-up: on Windows the real
#                  platform, on Linux the machine's files, settings and sound (the window calls
#                  need a desktop there, which idle::testing gives)
#   idle::testing  the simulated client: a simulated desktop with the substitute client of a
#                  scenario, on the virtual clock or the real one
#
# The same names inside a build that adds this project with add_subdirectory or FetchContent,
# and after find_package(idle CONFIG) of an installed copy (IDLE_INSTALL): headers under
# include/idle/, static libraries and the package in the library folder (lib/cmake/idle/),
# the sound module in lib/idle/.

include(CMakePackageConfigHelpers)

if(IDLE_WINDOWS)
  set(idle_platform_backend idle_win32)
else()
  set(idle_platform_backend idle_posix)
endif()

# The parts, exported as idle::platform, idle::text, ...; a program names idle::idle.
set(idle_library_parts idle_platform idle_text idle_util idle_aol_core idle_aol_rooms
                       idle_aol_mail ${idle_platform_backend})
set(idle_testing_parts idle_sim idle_substitute idle_scenario)
foreach(part ${idle_library_parts} ${idle_testing_parts} idle_default_backend)
  string(REGEX REPLACE "^idle_" "" name ${part})
  set_target_properties(${part} PROPERTIES EXPORT_NAME ${name})
endforeach()

# The default backend is an object file: a static library's member that nothing calls would
# never be linked, and its set-up before main would never run. An object library's objects
# reach a program only when it links them itself, so idle::idle names them, in the build and
# in the installed package alike.
add_library(idle_idle INTERFACE)
target_link_libraries(idle_idle INTERFACE
  ${idle_library_parts}
  $<BUILD_INTERFACE:$<TARGET_OBJECTS:idle_default_backend>>
  $<INSTALL_INTERFACE:$<TARGET_OBJECTS:idle::default_backend>>)
add_dependencies(idle_idle idle_default_backend)
set_target_properties(idle_idle PROPERTIES EXPORT_NAME idle)
add_library(idle::idle ALIAS idle_idle)

# idle::testing brings idle::idle. The project's own tests link idle_testing itself, which
# installs nothing before main: each test sets up what it needs.
add_library(idle_testing_package INTERFACE)
target_link_libraries(idle_testing_package INTERFACE idle_testing idle_idle)
set_target_properties(idle_testing PROPERTIES EXPORT_NAME simulated_client)
set_target_properties(idle_testing_package PROPERTIES EXPORT_NAME testing)
add_library(idle::testing ALIAS idle_testing_package)

if(NOT IDLE_INSTALL)
  return()
endif()

# Headers: the two a program starts from, and every folder's that the parts declare. The
# headers of the tests' own helpers (properties, references, fixtures) stay out.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/idle DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT development)
set(idle_header_folders platform text util aol/core aol/rooms aol/mail platform/sim substitute
                        testing)
if(IDLE_WINDOWS)
  list(APPEND idle_header_folders platform/win32)
endif()
foreach(folder ${idle_header_folders})
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  list(FILTER headers EXCLUDE REGEX "_(properties|reference|fixture)\\.h$")
  # The machine's real system for tests is the project's own (idle_testing_real_system).
  list(FILTER headers EXCLUDE REGEX "/testing/real_system\\.h$")
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/idle/${folder}
          COMPONENT development)
endforeach()

install(TARGETS ${idle_library_parts} ${idle_testing_parts} idle_default_backend idle_idle
                idle_testing idle_testing_package
        EXPORT idleTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/idle COMPONENT development)
if(TARGET idle_sdl_sound)
  install(TARGETS idle_sdl_sound LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/idle
          COMPONENT development)
endif()

set(idle_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/idle)
install(EXPORT idleTargets NAMESPACE idle:: DESTINATION ${idle_package_dir}
        FILE idleTargets.cmake COMPONENT development)
set(IDLE_SOUND_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/idle)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/idleConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/idleConfig.cmake
                              INSTALL_DESTINATION ${idle_package_dir}
                              PATH_VARS IDLE_SOUND_MODULE_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/idleConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/idleConfig.cmake ${PROJECT_BINARY_DIR}/idleConfigVersion.cmake
        DESTINATION ${idle_package_dir} COMPONENT development)

# The programs, where they are built: idle and the panel program it becomes, which find the
# sound module from their folder.
if(NOT IDLE_WINDOWS AND TARGET idle AND TARGET idle-panel)
  install(TARGETS idle idle-panel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
