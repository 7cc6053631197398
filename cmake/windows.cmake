# What building for Windows changes (included from CMakeLists.txt when WIN32).

# SDL's pkg-config file makes every program a windowed one entered through SDL's own main
# (-Dmain=SDL_main, SDL2main, -mwindows). Each program here handles its own main, and only the
# game is a windowed program (WIN32_EXECUTABLE): the probe and the tests are console programs.
get_target_property(sdl_libs PkgConfig::SDL2 INTERFACE_LINK_LIBRARIES)
list(FILTER sdl_libs EXCLUDE REGEX "(mingw32|SDL2main)")
get_target_property(sdl_link_options PkgConfig::SDL2 INTERFACE_LINK_OPTIONS)
list(FILTER sdl_link_options EXCLUDE REGEX "^-mwindows$")
get_target_property(sdl_compile_options PkgConfig::SDL2 INTERFACE_COMPILE_OPTIONS)
list(FILTER sdl_compile_options EXCLUDE REGEX "^-Dmain=SDL_main$")
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_LINK_LIBRARIES "${sdl_libs}"
  INTERFACE_LINK_OPTIONS "${sdl_link_options}"
  INTERFACE_COMPILE_OPTIONS "${sdl_compile_options}"
  INTERFACE_COMPILE_DEFINITIONS SDL_MAIN_HANDLED)

# Cross-built programs run under Wine (the tests: each program once, cmake/whole_test_programs.cmake),
# with the libraries' DLLs and MinGW's own found on WINEPATH.
if(CMAKE_CROSSCOMPILING)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE gcc_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(VOLKRANE_GCC_DLL_DIR ${gcc_dll} DIRECTORY)
  set(VOLKRANE_DLL_DIRS ${VOLKRANE_WINDOWS_PREFIX}/bin ${VOLKRANE_GCC_DLL_DIR} /usr/x86_64-w64-mingw32/lib)
  string(JOIN " " VOLKRANE_DLL_DIRS_SH ${VOLKRANE_DLL_DIRS})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()

# nlohmann-json is a header in the prefix (copied from Debian's package, whose CMake files would
# put the build machine's /usr/include on the path): a package of its own, found as on Linux.
if(VOLKRANE_WINDOWS_PREFIX AND EXISTS ${VOLKRANE_WINDOWS_PREFIX}/include/nlohmann/json.hpp)
  file(GLOB json_headers ${VOLKRANE_WINDOWS_PREFIX}/include/nlohmann/json.hpp
    ${VOLKRANE_WINDOWS_PREFIX}/include/nlohmann/detail/abi_macros.hpp)
  set(json_version_lines)
  foreach(h IN LISTS json_headers)
    file(STRINGS ${h} lines REGEX "#define NLOHMANN_JSON_VERSION_(MAJOR|MINOR|PATCH) +[0-9]+")
    list(APPEND json_version_lines ${lines})
  endforeach()
  string(REGEX REPLACE "[^0-9]+([0-9]+)[^0-9]+([0-9]+)[^0-9]+([0-9]+).*" "\\1.\\2.\\3" json_version
    "${json_version_lines}")
  set(json_config ${CMAKE_BINARY_DIR}/cmake/nlohmann_json)
  file(WRITE ${json_config}/nlohmann_jsonConfig.cmake
    "if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES \"${VOLKRANE_WINDOWS_PREFIX}/include\")
endif()\n")
  file(WRITE ${json_config}/nlohmann_jsonConfigVersion.cmake
    "set(PACKAGE_VERSION ${json_version})
if(PACKAGE_FIND_VERSION_MAJOR EQUAL 3 AND NOT PACKAGE_VERSION VERSION_LESS PACKAGE_FIND_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()\n")
  set(nlohmann_json_DIR ${json_config} CACHE PATH "" FORCE)
endif()
