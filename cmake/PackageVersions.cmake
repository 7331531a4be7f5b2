# carvella_write_package_versions(FILE): writes one JSON object naming every library the game links
# and its version, as CMake found them: our own libraries at the project's version, the Debian
# packages at the versions their find modules report, and the compiler. The remote log client adds
# these lines to its reports when asked to.
function(carvella_write_package_versions file)
  set(json "{}")
  macro(_carvella_add_version name version)
    if(NOT "${version}" STREQUAL "")
      string(JSON json SET "${json}" "${name}" "\"${version}\"")
    endif()
  endmacro()

  _carvella_add_version("Carvella" "${PROJECT_VERSION}")
  _carvella_add_version("Tessel" "${PROJECT_VERSION}")
  _carvella_add_version("Vanta" "${PROJECT_VERSION}")

  find_package(nlohmann_json 3 QUIET)
  _carvella_add_version("nlohmann_json" "${nlohmann_json_VERSION}")
  find_package(CURL QUIET)
  _carvella_add_version("libcurl" "${CURL_VERSION_STRING}")
  find_package(SQLite3 QUIET)
  _carvella_add_version("SQLite" "${SQLite3_VERSION}")
  find_package(PNG QUIET)
  _carvella_add_version("libpng" "${PNG_VERSION_STRING}")
  find_package(simdjson QUIET)
  _carvella_add_version("simdjson" "${simdjson_VERSION}")
  find_package(SDL2 QUIET)
  _carvella_add_version("SDL2" "${SDL2_VERSION}")
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(_carvella_ttf QUIET SDL2_ttf)
    _carvella_add_version("SDL2_ttf" "${_carvella_ttf_VERSION}")
  endif()
  _carvella_add_version("${CMAKE_CXX_COMPILER_ID} C++" "${CMAKE_CXX_COMPILER_VERSION}")

  file(CONFIGURE OUTPUT "${file}" CONTENT "${json}\n")
endfunction()
