# Cross-building for 64-bit Windows with Debian's MinGW-w64 (posix threads: the game uses
# std::thread and std::async). VOLKRANE_WINDOWS_PREFIX is the folder the libraries were built
# into (scripts/windows-deps.sh prints it); it is searched before MinGW's own folder (zlib).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_AR ${triplet}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${triplet}-ranlib CACHE FILEPATH "")

if(NOT VOLKRANE_WINDOWS_PREFIX AND DEFINED ENV{VOLKRANE_WINDOWS_PREFIX})
  set(VOLKRANE_WINDOWS_PREFIX $ENV{VOLKRANE_WINDOWS_PREFIX})
endif()
# try_compile projects see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VOLKRANE_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH ${VOLKRANE_WINDOWS_PREFIX} /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers for the target only.
if(VOLKRANE_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${VOLKRANE_WINDOWS_PREFIX}/lib/pkgconfig:/usr/${triplet}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
