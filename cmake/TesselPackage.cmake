# The SDK as a CMake package for other games: `cmake --install` puts the headers, the static
# libraries, the package-version asset and TesselConfig.cmake with one imported target per library
# (Tessel::tasks, Tessel::logging, ..., Tessel::vexil, Tessel::analytics) and the platform
# libraries they stand on (Tessel::vanta_core, Tessel::vanta_net, Tessel::vanta_engine).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TESSEL_PACKAGE_LIBRARIES
  vanta_core vanta_net vanta_engine
  tessel_utils tessel_utils_engine tessel_serialization tessel_progress tessel_tasks tessel_logging tessel_http
  tessel_vexil tessel_analytics)

function(carvella_install_tessel_package)
  foreach(target IN LISTS TESSEL_PACKAGE_LIBRARIES)
    # The tree's root is the include root while building; once installed it is include/.
    get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(dirs)
      list(TRANSFORM dirs REPLACE "^${PROJECT_SOURCE_DIR}$"
           "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>;$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
      set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${dirs}")
    endif()
    string(REGEX REPLACE "^tessel_" "" export_name ${target})
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
  endforeach()

  install(TARGETS ${TESSEL_PACKAGE_LIBRARIES} EXPORT TesselTargets COMPONENT Tessel
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  foreach(folder platform/core platform/net platform/engine sdk/utils sdk/serialization sdk/tasks sdk/logging
                 sdk/http sdk/vexil sdk/analytics)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder}
            COMPONENT Tessel FILES_MATCHING PATTERN "*.h")
  endforeach()
  install(FILES ${TESSEL_PACKAGE_VERSIONS_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessel/assets COMPONENT Tessel)

  set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Tessel)
  install(EXPORT TesselTargets NAMESPACE Tessel:: DESTINATION ${config_dir} COMPONENT Tessel)
  file(WRITE ${PROJECT_BINARY_DIR}/TesselConfig.cmake.in [=[
@PACKAGE_INIT@
include(CMakeFindDependencyMacro)
find_dependency(nlohmann_json 3)
# Private links of the static libraries, needed when a game links them.
find_dependency(PNG)
find_dependency(simdjson)
include("${CMAKE_CURRENT_LIST_DIR}/TesselTargets.cmake")
# Where the package-version asset lives, for games that ship it with their resources.
set_and_check(Tessel_ASSETS_DIR "@PACKAGE_CMAKE_INSTALL_DATADIR@/tessel/assets")
check_required_components(Tessel)
]=])
  configure_package_config_file(${PROJECT_BINARY_DIR}/TesselConfig.cmake.in ${PROJECT_BINARY_DIR}/TesselConfig.cmake
                                INSTALL_DESTINATION ${config_dir} PATH_VARS CMAKE_INSTALL_DATADIR)
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/TesselConfigVersion.cmake VERSION ${PROJECT_VERSION}
                                   COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/TesselConfig.cmake ${PROJECT_BINARY_DIR}/TesselConfigVersion.cmake
          DESTINATION ${config_dir} COMPONENT Tessel)
endfunction()
