# Fails when a module of the game rules or the plain data includes a platform library.
# Run by ctest as: cmake -DROOT=<source dir> -P check_boundaries.cmake
set(forbidden "SDL|epoxy/|GL/|cairo|ft2build|freetype|harfbuzz|hb\\.h|hb-|webp/")
file(GLOB_RECURSE sources
  ${ROOT}/data/*.h ${ROOT}/data/*.cpp
  ${ROOT}/sim/*.h ${ROOT}/sim/*.cpp
  ${ROOT}/ui/*.h ${ROOT}/ui/*.cpp
  ${ROOT}/audio/*.h ${ROOT}/audio/*.cpp
  ${ROOT}/gfx/scene/*.h ${ROOT}/gfx/scene/*.cpp)
set(bad "")
foreach(f IN LISTS sources)
  if(f MATCHES "/ui/draw/")
    continue()
  endif()
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${forbidden})")
  foreach(l IN LISTS lines)
    string(APPEND bad "\n  ${f}: ${l}")
  endforeach()
endforeach()
list(LENGTH sources n)
if(n EQUAL 0)
  message(FATAL_ERROR "no sources found under ${ROOT}")
endif()
if(bad)
  message(FATAL_ERROR "the rules must not include platform libraries:${bad}")
endif()
message(STATUS "${n} rule and data sources include no platform library")
